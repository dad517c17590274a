// The catalogue databases the user has worked with (full paths without
// ".pbd" and their file names), and the copy of that list that a drawing
// keeps in a document attribute.
#pragma once

#include "vcl/sysutils.h"

class CListAllBD {
 public:
  CListAllBD();
  ~CListAllBD();

  // -1 when the path is empty or its ".pbd" file does not exist.
  int Add(const vcl::AnsiString& path);
  void SetPath(const vcl::AnsiString& path, int index);
  int Count() const { return paths_.Count(); }
  void Delete(int index);
  void Remove(const vcl::AnsiString& name);
  // The full path of an entry; "" (and the entry dropped) when its file is
  // gone; "" when its file name is listed at another index.
  vcl::AnsiString GetPath(int index);
  int IndexOfPath(const vcl::AnsiString& path) const;
  int IndexOfName(const vcl::AnsiString& name) const;
  const vcl::AnsiString& NameAt(int index) const { return names_[index]; }

  // The document's list (active document).
  bool CreateDocumentType();
  // -3 no document, -2 search failed, -1 no attribute; 1 found/registered,
  // 0 nothing found in lookup mode.  path: in/out, 255 bytes.
  int16_t FindInDocument(const char* name, char* path, bool lookup);
  void WriteToDocument();
  int16_t ReadFromDocument();

 private:
  vcl::TStringList paths_;
  vcl::TStringList names_;
};

// "<path>.pbd" exists.
bool DatabaseFileExists(const vcl::AnsiString& path);
