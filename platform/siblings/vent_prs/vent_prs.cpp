// vent_prs.cpp - Vent_PRS.dll: the aerodynamic-calculation module's
// stand-in.  One export, PRS, taking the node network (CallPRS, siblings.h).
//
// It computes nothing: it accepts the network, checks it and reports what
// it received.  The nodes are read from the host array with bounded copies
// (HostArrayGet, 140 bytes each, at most kMaxNodes), never through the
// record's node count, which is only compared with what the array holds.
// It leaves the items as they are.
//
// Checks: the array exists; the record's node count agrees with the array
// (the array holds the caller's nodes less the taps that joined no duct,
// plus the parts split off straight ducts, types 1 and 6 with a part above
// 1); the node file holds one line per node; every item is a whole 140-byte
// node with a positive element number, a part 1..3, a type 1..30, 0..3 expected
// links a point, finite points and sizes; no two nodes share an element number
// and part; every link names a node of the network with a part 1..3 and an end
// 1 or 2, and that node links back; the start node is a radial fan (type 15) of
// the network; every node is reached from the start through the links.  It
// also counts the links, the nodes still missing expected links (open ends of
// the network), the nodes with no link at all and the nodes reached from the
// start.
//
// The report goes into the host journal (an information message when the
// network is sound, an error message naming the first faults otherwise)
// and into a text file next to the node file: the node file's name with
// "_Vent_PRS" before its extension (Windows-1251, CR LF lines), written to
// a temporary file and renamed.  The node file's path is the host's
// (Windows-1251, backslashes between folders): it is opened as the host opens
// its files, in UTF-8 with '/'.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gdraft5.h"
#include "siblings.h"
#include "sibtext.h"
#include "wholefile.h"

namespace {

using sib::Num;
using sib::T;

constexpr int kMaxNodes = 100000;
constexpr size_t kShownFaults = 5;

using Key = std::pair<int32_t, int32_t>;  // element number, part

std::string KeyText(const Key& k) {
  return std::to_string(k.first) + "/" + std::to_string(k.second);
}

// A host path (Windows-1251, backslashes between folders) as this machine's.
std::string NativePath(const std::string& hostPath) {
  std::string p = hostdrv::ToUtf8(hostPath);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

// Report file path from the node file path (this machine's); empty when the
// node file names no file.
std::string ReportPath(const std::string& nodeFile) {
  size_t slash = nodeFile.find_last_of('/');
  size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  if (nameAt >= nodeFile.size()) return {};
  size_t dot = nodeFile.find_last_of('.');
  if (dot == std::string::npos || dot < nameAt) dot = nodeFile.size();
  return nodeFile.substr(0, dot) + "_Vent_PRS" + nodeFile.substr(dot);
}

bool WriteWhole(const std::string& path, const std::string& text) {
  return WriteWholeFile(path, text) == 0;
}

std::string NodeLine(const CVentPRS& n) {
  std::string s = KeyText({n.element, n.part}) + "  тип " +
                  std::to_string(n.type) + "  " + std::to_string(n.a) + "x" +
                  std::to_string(n.b) + "  (" + Num(n.x1) + "; " + Num(n.y1) +
                  "; " + Num(n.z1) + ") - (" + Num(n.x2) + "; " + Num(n.y2) +
                  "; " + Num(n.z2) + ")";
  for (int e = 0; e < 2; ++e) {
    s += e == 0 ? "  связи 1:" : "  связи 2:";
    for (int k = 0; k < 3; ++k)
      if (n.linkElement[e][k])
        s += " " + KeyText({n.linkElement[e][k], n.linkPart[e][k]}) + "." +
             std::to_string(n.linkEnd[e][k]);
  }
  return s;
}

// Lines of a text file, -1 when it does not read.
int CountLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  int lines = 0;
  std::string line;
  while (std::getline(in, line)) ++lines;
  return lines;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void PRS(
    CallPRSRecord* call) {
  if (!call) return;
  CallPRSRecord rec;
  std::memcpy(&rec, call, sizeof rec);
  const std::string nodeFile = sib::Field(rec.nodeFile, sizeof rec.nodeFile);

  std::vector<std::string> faults;  // UTF-8
  std::vector<CVentPRS> nodes;
  int arrayCount = HostObjectExists(rec.nodes) ? HostArrayCount(rec.nodes) : -1;
  if (arrayCount < 0) {
    faults.push_back("нет массива узлов");
    arrayCount = 0;
  }
  int readable = std::min(arrayCount, kMaxNodes);
  if (arrayCount > kMaxNodes)
    faults.push_back("больше " + std::to_string(kMaxNodes) +
                     " узлов, проверены первые");
  for (int i = 0; i < readable; ++i) {
    CVentPRS n{};
    int got = HostArrayGet(rec.nodes, i, &n, sizeof n);
    if (got != (int)sizeof n) {
      faults.push_back("элемент массива " + std::to_string(i + 1) + ": " +
                       std::to_string(got) + " байт вместо 140");
      continue;
    }
    nodes.push_back(n);
  }

  // The caller's count: the array less the split parts, and the taps left
  // out, which only the count knows of.
  int splitParts = 0;
  for (const CVentPRS& n : nodes)
    splitParts += (n.type == 1 || n.type == 6) && n.part > 1;
  const int made = arrayCount - splitParts;
  if (rec.nodeCount < made)
    faults.push_back("в записи " + std::to_string(rec.nodeCount) +
                     " узлов, в массиве " + std::to_string(arrayCount));
  const int leftOut = rec.nodeCount > made ? rec.nodeCount - made : 0;
  const std::string nodePath = NativePath(nodeFile);
  const int fileLines = CountLines(nodePath);
  if (fileLines < 0)
    faults.push_back("файл узлов не читается");
  else if (fileLines != arrayCount)
    faults.push_back("в файле узлов " + std::to_string(fileLines) +
                     " строк, в массиве " + std::to_string(arrayCount));

  // Each node on its own.
  std::map<Key, size_t> index;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const CVentPRS& n = nodes[i];
    Key k{n.element, n.part};
    std::string at = "узел " + KeyText(k) + ": ";
    bool finite = true;
    for (float v : {n.x1, n.x2, n.y1, n.y2, n.z1, n.z2, n.terminal, n.material})
      finite = finite && std::isfinite(v);
    if (n.element <= 0 || n.part < 1 || n.part > 3)
      faults.push_back(at + "неверный номер элемента или части");
    if (n.type < 1 || n.type > 30) faults.push_back(at + "неверный тип");
    if (!finite) faults.push_back(at + "координаты не числа");
    if (n.a < 0 || n.b < 0) faults.push_back(at + "отрицательное сечение");
    for (int e = 0; e < 2; ++e)
      if (n.expected[e] < 0 || n.expected[e] > 3)
        faults.push_back(at + "неверное число ожидаемых связей");
    if (!index.emplace(k, i).second) faults.push_back(at + "повторяется");
  }

  // Links, both ways.
  int links = 0, openEnds = 0, unlinked = 0;
  std::map<Key, std::set<Key>> graph;
  for (const CVentPRS& n : nodes) {
    Key k{n.element, n.part};
    bool open = false, linked = false;
    for (int e = 0; e < 2; ++e) {
      int want = std::clamp(n.expected[e], 0, 3);
      for (int s = 0; s < 3; ++s) {
        Key to{n.linkElement[e][s], n.linkPart[e][s]};
        if (to.first == 0) {
          if (s < want) open = true;
          continue;
        }
        ++links;
        linked = true;
        std::string at =
            "узел " + KeyText(k) + ", связь с " + KeyText(to) + ": ";
        int end = n.linkEnd[e][s];
        if (to.second < 1 || to.second > 3 || (end != 1 && end != 2)) {
          faults.push_back(at + "неверная часть или конец");
          continue;
        }
        auto it = index.find(to);
        if (it == index.end()) {
          faults.push_back(at + "такого узла нет");
          continue;
        }
        const CVentPRS& o = nodes[it->second];
        bool back = false;
        for (int oe = 0; oe < 2; ++oe)
          for (int os = 0; os < 3; ++os)
            back = back || (o.linkElement[oe][os] == k.first &&
                            o.linkPart[oe][os] == k.second);
        if (!back) faults.push_back(at + "нет обратной связи");
        graph[k].insert(to);
        graph[to].insert(k);
      }
    }
    openEnds += open;
    unlinked += !linked;
  }

  // The start node and what can be reached from it.
  std::set<Key> reached;
  std::queue<Key> todo;
  bool startFound = false;
  for (const CVentPRS& n : nodes)
    if (rec.startElement != 0 && n.element == rec.startElement) {
      startFound = true;
      if (n.type != 15)
        faults.push_back("начальный узел " + KeyText({n.element, n.part}) +
                         " не радиальный вентилятор");
      if (reached.insert({n.element, n.part}).second)
        todo.push({n.element, n.part});
    }
  if (!startFound)
    faults.push_back("начальный узел " + std::to_string(rec.startElement) +
                     " не найден в сети");
  while (!todo.empty()) {
    Key k = todo.front();
    todo.pop();
    for (const Key& to : graph[k])
      if (reached.insert(to).second) todo.push(to);
  }
  // A node the air from the fan cannot reach has no place in the
  // calculation: each one is a remark.
  if (startFound)
    for (const CVentPRS& n : nodes)
      if (!reached.count({n.element, n.part}))
        faults.push_back("узел " + KeyText({n.element, n.part}) +
                         ": не достижим от вентилятора");

  // The report.
  std::string summary =
      "Vent_PRS: принята сеть из " + std::to_string(nodes.size()) +
      " узлов, связей " + std::to_string(links) + ", открытых концов " +
      std::to_string(openEnds) + ", без связей " + std::to_string(unlinked) +
      ", от вентилятора (элемент " + std::to_string(rec.startElement) +
      ") достижимо " + std::to_string(reached.size()) + " узлов; замечаний " +
      std::to_string(faults.size());
  std::string text = "Vent_PRS: принятая сеть\r\n";
  text += "Файл узлов: " + std::string("\x01") + "\r\n";
  text += "Слова слоя: " + std::to_string(rec.words[0]) + " " +
          std::to_string(rec.words[1]) + " " + std::to_string(rec.words[2]) +
          "\r\n";
  text += "Узлов в записи: " + std::to_string(rec.nodeCount) +
          ", в массиве: " + std::to_string(arrayCount) +
          ", отделено от воздуховодов: " + std::to_string(splitParts) +
          ", не вошло в сеть: " + std::to_string(leftOut) + "\r\n";
  text += "Строк в файле узлов: " +
          (fileLines < 0 ? std::string("-") : std::to_string(fileLines)) +
          "\r\n";
  text += "Начальный узел: элемент " + std::to_string(rec.startElement) +
          ", объект " + std::to_string(rec.startObject) +
          (HostObjectExists(rec.startObject) ? "" : " (не существует)") +
          "\r\n";
  text += summary.substr(std::string("Vent_PRS: ").size()) + "\r\n";
  for (const std::string& f : faults) text += "! " + f + "\r\n";
  text +=
      "Узлы (элемент/часть, тип, сечение, точки, связи "
      "элемент/часть.конец):\r\n";
  for (const CVentPRS& n : nodes) text += NodeLine(n) + "\r\n";
  // The node file path is already Windows-1251: put it in after converting.
  std::string text1251 = T(text);
  size_t mark = text1251.find('\x01');
  if (mark != std::string::npos) text1251.replace(mark, 1, nodeFile);

  std::string reportPath = ReportPath(nodePath);
  std::string where;
  if (reportPath.empty())
    where = T("; отчет не записан: файл узлов не задан");
  else if (WriteWhole(reportPath, text1251))
    where = T("; отчет: ") + T(reportPath);
  else
    where = T("; отчет не записан: ") + T(reportPath);

  std::string message = T(summary) + where;
  for (size_t i = 0; i < faults.size() && i < kShownFaults; ++i)
    message += "\n" + T(faults[i]);
  if (faults.size() > kShownFaults) message += "\n...";
  if (faults.empty())
    HostInfoMessage(message.c_str());
  else
    HostErrorMessage(message.c_str());
}
