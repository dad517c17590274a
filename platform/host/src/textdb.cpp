// textdb.cpp - text-database tables ("TXT_DB").
//
// A table file is Windows-1251 text, one row a line (LF or CRLF, the last
// line may lack its newline), columns separated by a TAB and counted from 1.
// A line that is empty (or holds only blanks) or starts with ';' is not a
// row; neither is a line longer than kMaxLine bytes (damage).  Bytes are copied
// as they stand.
//
// A relation declares fields; a row is the fields packed in declaration
// order: double 8 bytes, float 4, char[width].  A text longer than its
// field is cut to width-1 bytes; the rest of the field is zero-filled.  A
// number field takes the whole column text as a number ('.' or ',' as the
// decimal point, blanks around ignored); anything else, or a column the row
// lacks, reads as 0.
//
// The column list of HostDbOpenQuery names the file column of each field in
// order ("2 3 4"); a field past the end of the list, or a column 0, reads as
// 0 / "".  "" gives fields the columns 1, 2, ...  A list with anything but
// blank-separated non-negative integers is refused.
//
// A relation belongs to the source it was begun on and is deleted with it.
// Fields are added to the relation begun last until HostDbEndRelation.
// A query streams the file, so it never holds more than one line; closing
// it and opening it again reads from the first row.
#include "textdb.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hostmodel.h"
#include "textfile.h"

namespace host {
namespace {

constexpr size_t kMaxLine = 65536;
constexpr int kMaxWidth = 65536;

struct Field {
  std::string name;
  int type = 0;  // 'd' double, 'f' float, 'c' char[width]
  int width = 0;
};

struct Relation {
  HostRef source = 0;
  std::vector<Field> fields;
  bool ended = false;
  std::vector<int> columns;  // file column per field (0 = none)
  std::unique_ptr<LineReader> query;
};

struct Source {
  std::string path;  // attached file, "" when none
  std::vector<HostRef> relations;
};

struct State {
  std::map<HostRef, Source> sources;
  std::map<HostRef, Relation> relations;
  HostRef declaring = 0;  // relation taking fields
};

State& S() {
  static State s;
  return s;
}

bool IsHandle(HostRef ref, int kind) {
  auto& handles = TheModel().handles;
  auto h = handles.find(ref);
  return h != handles.end() && h->second == kind;
}

Source* FindSource(HostRef ref) {
  if (!IsHandle(ref, HOK_DB_SOURCE)) return nullptr;
  auto it = S().sources.find(ref);
  return it == S().sources.end() ? nullptr : &it->second;
}

Relation* FindRelation(HostRef ref) {
  if (!IsHandle(ref, HOK_DB_RELATION)) return nullptr;
  auto it = S().relations.find(ref);
  return it == S().relations.end() ? nullptr : &it->second;
}

Relation* Declaring() {
  Relation* r = FindRelation(S().declaring);
  return (r && !r->ended) ? r : nullptr;
}

int AddField(const char* name, int type, int width) {
  Relation* r = Declaring();
  if (!r || r->query) return 0;
  r->fields.push_back(Field{name ? name : "", type, width});
  return 1;
}

bool ParseColumns(const char* list, size_t fields, std::vector<int>& out) {
  out.clear();
  if (!list || !*list) {
    for (size_t i = 0; i < fields; ++i) out.push_back(static_cast<int>(i) + 1);
    return true;
  }
  for (const char* p = list; *p;) {
    if (*p == ' ' || *p == '\t') {
      ++p;
      continue;
    }
    long long v = 0;
    const char* start = p;
    while (*p >= '0' && *p <= '9') {
      if (v < 1000000) v = v * 10 + (*p - '0');
      ++p;
    }
    if (p == start || (*p && *p != ' ' && *p != '\t')) return false;
    out.push_back(static_cast<int>(v));
  }
  return true;
}

void CloseQuery(Relation& r) { r.query.reset(); }

// Packs one line into the row buffer.
void FillRow(const Relation& r, std::string_view line, uint8_t* row) {
  std::vector<std::string_view> cols;
  SplitTabs(line, cols);
  size_t off = 0;
  for (size_t i = 0; i < r.fields.size(); ++i) {
    const Field& f = r.fields[i];
    int c = i < r.columns.size() ? r.columns[i] : 0;
    std::string_view text;
    if (c >= 1 && static_cast<size_t>(c) <= cols.size()) text = cols[c - 1];
    if (f.type == 'c') {
      size_t n = std::min(text.size(), static_cast<size_t>(f.width - 1));
      std::memset(row + off, 0, f.width);
      if (n) std::memcpy(row + off, text.data(), n);
      off += f.width;
    } else {
      double v = 0;
      if (!ParseDouble(text, v)) v = 0;
      if (f.type == 'd') {
        std::memcpy(row + off, &v, 8);
        off += 8;
      } else {
        float fv = static_cast<float>(v);
        if (!std::isfinite(fv)) fv = 0;
        std::memcpy(row + off, &fv, 4);
        off += 4;
      }
    }
  }
}

void DeleteRelation(HostRef ref) {
  auto it = S().relations.find(ref);
  if (it == S().relations.end()) return;
  S().relations.erase(it);
  if (IsHandle(ref, HOK_DB_RELATION)) TheModel().handles.erase(ref);
  if (S().declaring == ref) S().declaring = 0;
}

}  // namespace

void ResetTextDb() {
  auto& s = S();
  std::vector<HostRef> refs;
  for (auto& [ref, src] : s.sources) refs.push_back(ref);
  for (auto& [ref, rel] : s.relations) refs.push_back(ref);
  for (HostRef ref : refs) {
    auto h = TheModel().handles.find(ref);
    if (h != TheModel().handles.end() &&
        (h->second == HOK_DB_SOURCE || h->second == HOK_DB_RELATION))
      TheModel().handles.erase(h);
  }
  s.sources.clear();
  s.relations.clear();
  s.declaring = 0;
}

}  // namespace host

using namespace host;

extern "C" {

HOSTAPI HostRef HostDbCreateSource(const char* kind) {
  if (!kind || std::strcmp(kind, "TXT_DB") != 0) return 0;
  HostRef ref = TheModel().NewRef();
  S().sources[ref] = Source{};
  TheModel().handles[ref] = HOK_DB_SOURCE;
  return ref;
}

// Attaching replaces an attached file and ends the source's queries.  The
// file must be readable now.
HOSTAPI int HostDbAttachFile(HostRef source, const char* path) {
  Source* s = FindSource(source);
  if (!s) return 0;
  for (HostRef r : s->relations)
    if (Relation* rel = FindRelation(r)) CloseQuery(*rel);
  s->path.clear();
  std::string p = MachinePath(path);
  if (p.empty() || !LineReader(p).IsOpen()) return 0;
  s->path = p;
  return 1;
}

HOSTAPI HostRef HostDbBeginRelation(HostRef source) {
  Source* s = FindSource(source);
  if (!s) return 0;
  HostRef ref = TheModel().NewRef();
  Relation r;
  r.source = source;
  S().relations[ref] = std::move(r);
  TheModel().handles[ref] = HOK_DB_RELATION;
  s->relations.push_back(ref);
  S().declaring = ref;
  return ref;
}

HOSTAPI int HostDbCharField(const char* name, int width, int /*flags*/) {
  if (width < 1 || width > kMaxWidth) return 0;
  return AddField(name, 'c', width);
}

HOSTAPI int HostDbDoubleField(const char* name) {
  return AddField(name, 'd', 8);
}

HOSTAPI int HostDbFloatField(const char* name) {
  return AddField(name, 'f', 4);
}

HOSTAPI int HostDbEndRelation() {
  Relation* r = Declaring();
  S().declaring = 0;
  if (!r) return 0;
  r->ended = true;
  return 1;
}

// Opens (or reopens from the first row) the query of a relation over the
// source's attached file.  A relation still taking fields is ended here.
HOSTAPI int HostDbOpenQuery(HostRef source, HostRef relation,
                            const char* columns) {
  Source* s = FindSource(source);
  Relation* r = FindRelation(relation);
  if (!s || !r || r->source != source) return 0;
  CloseQuery(*r);
  if (S().declaring == relation) HostDbEndRelation();
  if (s->path.empty()) return 0;
  std::vector<int> cols;
  if (!ParseColumns(columns, r->fields.size(), cols)) return 0;
  auto reader = std::make_unique<LineReader>(s->path, kMaxLine);
  if (!reader->IsOpen()) return 0;
  r->columns = std::move(cols);
  r->query = std::move(reader);
  return 1;
}

HOSTAPI int HostDbNextRecord(HostRef source, HostRef relation, void* row) {
  Relation* r = FindRelation(relation);
  if (!r || r->source != source || !r->query || !row) return 0;
  std::string line;
  bool tooLong = false;
  while (r->query->Next(line, tooLong)) {
    if (tooLong || line.empty() || line[0] == ';' ||
        line.find_first_not_of(" \t") == std::string::npos)
      continue;
    FillRow(*r, line, static_cast<uint8_t*>(row));
    return 1;
  }
  return 0;
}

HOSTAPI int HostDbCloseQuery(HostRef source, HostRef relation, int /*flags*/) {
  Relation* r = FindRelation(relation);
  if (!r || r->source != source) return 0;
  CloseQuery(*r);
  return 1;
}

HOSTAPI int HostDbDetachFile(HostRef source) {
  Source* s = FindSource(source);
  if (!s) return 0;
  for (HostRef r : s->relations)
    if (Relation* rel = FindRelation(r)) CloseQuery(*rel);
  s->path.clear();
  return 1;
}

HOSTAPI int HostDbDeleteSource(HostRef source) {
  Source* s = FindSource(source);
  if (!s) return 0;
  std::vector<HostRef> rels = s->relations;
  for (HostRef r : rels) DeleteRelation(r);
  S().sources.erase(source);
  TheModel().handles.erase(source);
  return 1;
}

}  // extern "C"
