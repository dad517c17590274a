// Host attributes: the element identifier kept on macro objects, and the
// find-or-create protocol of the library's document attributes.
#pragma once

#include <cstdint>

#include "gdraft5.h"

class CAttr {
 public:
  CAttr();
  explicit CAttr(double type);
  virtual ~CAttr() = default;

  void SetType(double type);
  // The attribute library file: the configured path, Brisora.lat in the
  // host's system folder, Brisora\Brisora.lat in its libraries folder.
  virtual bool FindLibrary();
  // -2 no such object, -1 search failed, 1 found, 0 none.
  int16_t Find(HostRef target);
  bool Create(HostRef target);
  double ReadWriteValue(HostRef target, double value, bool write);
  int16_t WriteId(HostRef target, double id);
  double ReadId(HostRef target);
  static double NewId();

 private:
  char library_[256] = {};
  double type_;
  AttrDescriptor descriptor_{};
  HostRef search_ = 0;
  HostRef attr_ = 0;
};

// A document attribute of the active document with its descriptor: finds
// it, creating it once when missing (message 669 when the attribute library
// is not found).  0 when there is none.
HostRef FindOrCreateDocAttr(double type, const AttrDescriptor& d, bool create);
