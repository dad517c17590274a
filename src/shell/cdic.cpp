/*
 * Translates texts through quoted key and value pairs, kept in two parallel lists where one index
 * links a key to its translation. A lookup by id takes the string-table text as the key and hands
 * that text back unchanged when no entry matches. Lookup and TranslateComponent load the
 * dictionary on first use, while Find, TranslateText and TranslateColumns search only what is
 * already loaded. Find passes its hit on in first_, which the translating methods read right after
 * it.
 */
#include "cdic.h"

#include <cstdio>

#include "gdraft5.h"
#include "lifetime.h"
#include "nativepath.h"
#include "servisv.h"
#include "strtable.h"
#include "textbuf.h"
#include "vcl/controls.h"

namespace {
constexpr char kFileName[] = "Brisora.dic";
constexpr size_t kMaxLine = 1019;  // longer lines are cut, the rest skipped
}  // namespace

CDic::CDic() { LifetimeLog().push_back("+CDic"); }
CDic::~CDic() { LifetimeLog().push_back("-CDic"); }

// Needs at least three quotes: "a" = "b" gives a and b, and with the last quote missing the value
// runs to the end of the line. The outputs are untouched when the line is refused.
bool ParseDictionaryLine(const std::string& line, std::string& key,
                         std::string& value) {
  size_t q1 = line.find('"');
  if (q1 == std::string::npos) return false;
  size_t q2 = line.find('"', q1 + 1);
  if (q2 == std::string::npos) return false;
  size_t q3 = line.find('"', q2 + 1);
  if (q3 == std::string::npos) return false;
  size_t q4 = line.find('"', q3 + 1);
  key = line.substr(q1 + 1, q2 - q1 - 1);
  value = line.substr(
      q3 + 1, q4 == std::string::npos ? std::string::npos : q4 - q3 - 1);
  // A line read with its end-of-line mark keeps no CR in the value.
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n'))
    value.pop_back();
  return true;
}

bool CDic::ReadFile(const char* path) {
  FILE* f = std::fopen(NativeFilePath(path).c_str(), "rb");
  if (!f) return false;
  // The lists are emptied only once the file is open, so a file that can't be opened leaves the
  // earlier entries in place.
  keys_.Clear();
  values_.Clear();
  std::string line;
  bool cut = false;
  for (int c = std::fgetc(f);; c = std::fgetc(f)) {
    // End of file counts as a line end, so a last line without a newline is still parsed before
    // the loop stops.
    if (c == EOF || c == '\n') {
      std::string key, value;
      if (ParseDictionaryLine(line, key, value)) {
        keys_.Add(vcl::AnsiString(key));
        values_.Add(vcl::AnsiString(value));
      }
      line.clear();
      cut = false;
      if (c == EOF) break;
      continue;
    }
    if (line.size() < kMaxLine)
      line += static_cast<char>(c);
    else
      cut = true;  // the rest of an over-long line is skipped
  }
  (void)cut;
  std::fclose(f);
  hasEntries_ = keys_.Count() > 0 ? 1 : 0;
  return true;
}

void CDic::Load() {
  const char* candidates[] = {"Brisora\\", "Brisora\\Dic\\"};
  loadResult_ = 0;
  for (const char* folder : candidates) {
    char name[255];
    if (!ComposeText(name, sizeof name, {folder, kFileName})) continue;
    if (!HostFolderFilePath(name, buffer_, sizeof buffer_,
                            HOST_FOLDER_LIBRARIES))
      continue;
    if (ReadFile(buffer_)) {
      CopyText(path_, buffer_);
      loadResult_ = 1;
      return;
    }
  }
}

void CDic::EnsureLoaded() {
  if (loaded_) return;
  // Set before loading, so a dictionary that wasn't found is not searched for again at each
  // lookup.
  loaded_ = 1;
  Load();
}

bool CDic::Find(const char* text) {
  int i = keys_.IndexOf(vcl::AnsiString(text ? text : ""));
  if (i < 0) {
    // A miss empties first_, so an earlier hit can't be taken for this one.
    first_ = "";
    return false;
  }
  first_ = values_[i];
  return true;
}

vcl::AnsiString CDic::Lookup(int id) {
  EnsureLoaded();
  vcl::AnsiString text = StringTableText(id);
  if (hasEntries_) {
    int i = keys_.IndexOf(text);
    if (i >= 0) return values_[i];
  }
  return text;
}

vcl::AnsiString CDic::GetText(int id) {
  first_ = Lookup(id);
  return first_;
}

vcl::AnsiString CDic::GetTextAlt(int id) {
  second_ = Lookup(id);
  return second_;
}

char* CDic::GetStr(int id) {
  vcl::AnsiString text = Lookup(id);
  // Copied only after Lookup, because loading the dictionary uses buffer_ for the file path.
  // TranslateComponent writes there too, so it also ends the life of the returned text.
  CopyText(buffer_, text.c_str());
  last_ = buffer_;
  return last_;
}

void CDic::TranslateText(vcl::AnsiString& text) {
  if (Find(text.c_str())) text = first_;
}

// Column captions are not components, so TranslateComponent doesn't reach them. Find doesn't load
// the dictionary, so that must have happened before.
void CDic::TranslateColumns(vcl::TListView* view) {
  if (!view) return;
  vcl::TListColumns* columns = view->Columns();
  for (int i = 0; i < columns->Count(); ++i) {
    vcl::TListColumn* c = columns->Items(i);
    if (Find(c->Caption.c_str())) c->Caption = first_;
  }
}

void CDic::TranslateComponent(vcl::TComponent* component) {
  EnsureLoaded();
  if (!hasEntries_ || !component) return;
  if (auto* control = dynamic_cast<vcl::TControl*>(component)) {
    if (!control->Hint().IsEmpty() && Find(control->Hint().c_str()))
      control->SetHint(first_);
    // The text as a control hands it out: at most 254 characters.
    CopyText(buffer_, control->Text().c_str());
    if (buffer_[0] && Find(buffer_)) control->SetText(first_);
  }
  for (int i = 0; i < component->ComponentCount(); ++i)
    TranslateComponent(component->Components(i));
}

std::string DicString(int id) {
  return Dic ? std::string(Dic->GetText(id).c_str()) : std::string();
}
