// dvigra.cpp - Dvigra.rtw: the host family's electric-motor catalogue
// library.  One export, GetDvigra, taking the six texts of a DvigraRequest
// (siblings.h).  It looks the motor up in its motor table and shows the
// motor's data in a host message, with the project texts it was handed.
//
// It shows data only; it does not let the user pick another motor.  The
// request has no field a choice could come back in and the caller reads no
// result, so a pick here could reach nobody; choosing the motor is the fan
// window's business (its motor list).
//
// The motor table is "Dvigra.tbl" next to the module: Windows-1251 text, one
// motor a line, columns separated by a tab, '.' or ',' as the decimal
// sign; a line that is empty or starts with ';' is not a row.  Columns:
// designation, power kW, speed rpm, voltage V, current A, efficiency %,
// power factor, mass kg.  The reader is bounded (file size, line length,
// row count) and takes a damaged table as unreadable: it names the line
// and shows nothing else.
//
// Returns 1 when the motor's data was shown, 0 otherwise.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gdraft5.h"
#include "siblings.h"
#include "sibtext.h"

namespace {

using sib::Num;
using sib::T;

constexpr size_t kMaxFile = 1 << 20;
constexpr size_t kMaxLine = 1024;
constexpr size_t kMaxRows = 10000;
constexpr size_t kMaxName = 63;

struct Motor {
  std::string name;  // Windows-1251
  double power = 0, speed = 0, voltage = 0, current = 0, efficiency = 0,
         powerFactor = 0, mass = 0;
};

std::string ModuleFolder() {
  Dl_info info;
  if (!dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) || !info.dli_fname)
    return ".";
  std::string p = info.dli_fname;
  size_t s = p.find_last_of('/');
  return s == std::string::npos ? "." : p.substr(0, s);
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Letters of Windows-1251 (Latin and Cyrillic) folded to lower case.
std::string Fold(const std::string& s) {
  std::string o = s;
  for (char& ch : o) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z')
      c += 32;
    else if (c >= 0xC0 && c <= 0xDF)
      c += 32;
    else if (c == 0xA8)
      c = 0xB8;  // Ё
    ch = static_cast<char>(c);
  }
  return o;
}

std::optional<double> Number(std::string s) {
  s = Trim(s);
  if (s.empty() || s.size() > 32) return std::nullopt;
  for (char& c : s)
    if (c == ',') c = '.';
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (errno || end != s.c_str() + s.size() || !std::isfinite(v) || v < 0 ||
      v > 1e6)
    return std::nullopt;
  return v;
}

// Reads the table; on damage returns false with `why` (UTF-8).
bool ReadTable(const std::string& path, std::vector<Motor>& out,
               std::string& why) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    why = "нет файла таблицы " + path;
    return false;
  }
  f.seekg(0, std::ios::end);
  std::streamoff size = f.tellg();
  if (size < 0 || static_cast<size_t>(size) > kMaxFile) {
    why = "файл таблицы " + path + " слишком велик";
    return false;
  }
  f.seekg(0);
  std::string data(static_cast<size_t>(size), '\0');
  f.read(data.data(), size);
  if (f.gcount() != size) {
    why = "файл таблицы " + path + " не читается";
    return false;
  }
  size_t pos = 0;
  int lineNo = 0;
  while (pos < data.size()) {
    size_t nl = data.find('\n', pos);
    if (nl == std::string::npos) nl = data.size();
    std::string line = data.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    std::string where = path + ", строка " + std::to_string(lineNo) + ": ";
    if (line.size() > kMaxLine) {
      why = where + "слишком длинная строка";
      return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty() || line[0] == ';') continue;
    std::vector<std::string> cols;
    size_t a = 0;
    while (cols.size() < 9) {
      size_t t = line.find('\t', a);
      cols.push_back(line.substr(a, t == std::string::npos ? t : t - a));
      if (t == std::string::npos) break;
      a = t + 1;
    }
    if (cols.size() != 8) {
      why = where + "ожидается 8 столбцов";
      return false;
    }
    Motor m;
    m.name = Trim(cols[0]);
    if (m.name.empty() || m.name.size() > kMaxName) {
      why = where + "неверное обозначение";
      return false;
    }
    double* fields[] = {&m.power,      &m.speed,       &m.voltage, &m.current,
                        &m.efficiency, &m.powerFactor, &m.mass};
    for (int i = 0; i < 7; ++i) {
      std::optional<double> v = Number(cols[i + 1]);
      if (!v) {
        why = where + "столбец " + std::to_string(i + 2) + " не число";
        return false;
      }
      *fields[i] = *v;
    }
    if (out.size() >= kMaxRows) {
      why = path + ": больше " + std::to_string(kMaxRows) + " строк";
      return false;
    }
    out.push_back(m);
  }
  return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int GetDvigra(
    DvigraRequest* request) {
  if (!request) return 0;
  const std::string motor = Trim(sib::Field(request->motor, 255));
  if (motor.empty()) {
    HostErrorMessage(T("Dvigra: типоразмер двигателя не задан").c_str());
    return 0;
  }
  std::vector<Motor> table;
  std::string why;
  const std::string path = ModuleFolder() + "/Dvigra.tbl";
  if (!ReadTable(path, table, why)) {
    // `why` holds the path, which is this machine's (ASCII or UTF-8).
    HostErrorMessage(
        T("Dvigra: таблица двигателей не читается: " + why).c_str());
    return 0;
  }
  const Motor* found = nullptr;
  for (const Motor& m : table)
    if (Fold(m.name) == Fold(motor)) {
      found = &m;
      break;
    }
  if (!found) {
    HostErrorMessage((T("Dvigra: двигатель «") + motor +
                      T("» в таблице двигателей не найден"))
                         .c_str());
    return 0;
  }
  const Motor& m = *found;
  std::string text =
      T("Электродвигатель ") + m.name + "\n" +
      T("Мощность " + Num(m.power) + " кВт, частота вращения " +
        Num(m.speed, 0) + " об/мин\n" + "Напряжение " + Num(m.voltage, 0) +
        " В, ток " + Num(m.current) + " А\n" + "КПД " + Num(m.efficiency, 1) +
        " %, коэффициент мощности " + Num(m.powerFactor) + "\n" + "Масса " +
        Num(m.mass, 1) + " кг");
  const std::pair<const char*, const char*> extra[] = {
      {"Объект: ", request->object},
      {"Здание: ", request->building},
      {"Организация: ", request->organisation},
      {"Система: ", request->context},
      {"Папка проекта: ", request->folder}};
  for (const auto& [label, field] : extra) {
    std::string v = Trim(sib::Field(field, 255));
    if (!v.empty()) text += "\n" + T(label) + v;
  }
  HostInfoMessage(text.c_str());
  return 1;
}
