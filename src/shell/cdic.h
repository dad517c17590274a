// Translation dictionary: replaces string-table texts and form texts by
// the entries of the text file Brisora.dic.  Nothing is read until the
// first lookup that asks for it.
#pragma once

#include <string>

#include "vcl/sysutils.h"

namespace vcl {
class TComponent;
class TListView;
}  // namespace vcl

class CDic {
 public:
  CDic();
  virtual ~CDic();

  // Reads Brisora.dic from the host's libraries folder (Brisora\, then
  // Brisora\Dic\).
  virtual void Load();
  void EnsureLoaded();
  // Looks a text up among the keys, without regard to letter case; does not
  // load the dictionary.
  bool Find(const char* text);
  vcl::AnsiString GetText(int id);
  vcl::AnsiString GetTextAlt(int id);
  // Into the object's own buffer (at most 254 characters), valid until the
  // next call.
  char* GetStr(int id);
  void TranslateText(vcl::AnsiString& text);
  void TranslateColumns(vcl::TListView* view);
  void TranslateComponent(vcl::TComponent* component);

  bool HasEntries() const { return hasEntries_ != 0; }
  // Reads entries from a dictionary file (Windows-1251 lines).
  bool ReadFile(const char* path);

 private:
  vcl::AnsiString Lookup(int id);

  uint8_t loaded_ = 0;
  uint8_t hasEntries_ = 0;
  uint8_t loadResult_ = 0;
  char buffer_[255] = {};
  char* last_ = nullptr;
  vcl::AnsiString first_;
  vcl::AnsiString second_;
  vcl::TStringList keys_;
  vcl::TStringList values_;
  char path_[255] = {};
};

// Parses one dictionary line: a quoted key, anything, a quoted value.
bool ParseDictionaryLine(const std::string& line, std::string& key,
                         std::string& value);

// The dictionary text of a string id (ids::k...Text); empty when no
// dictionary is loaded.
std::string DicString(int id);
