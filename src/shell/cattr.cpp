/*
 * Keeps one number per object in a host attribute of a set type, and finds or makes attributes on
 * the active document. Reading and writing a value both go through Find, which leaves the
 * attribute's handle in attr_ for the row call that follows. WriteId makes a missing attribute
 * before it writes, and Create looks up the library file that the new attribute is based on.
 */
#include "cattr.h"

#include <cstring>

#include "configrec.h"
#include "globalvent.h"
#include "lifetime.h"
#include "servisv.h"
#include "textbuf.h"

namespace {
const uint8_t kOneFlag[1] = {1};
const double kZero = 0.0;
}  // namespace

CAttr::CAttr() : CAttr(kAttrElementId) {}

CAttr::CAttr(double type) { SetType(type); }

void CAttr::SetType(double type) {
  type_ = type;
  descriptor_ = AttrDescriptor{};
}

bool CAttr::FindLibrary() {
  std::string candidates[3];
  if (GlobalVent)
    candidates[0] = FieldText(GlobalVent->LibConfig().attrLibrary);
  char buf[255];
  if (HostFolderFilePath("Brisora.lat", buf, sizeof buf, HOST_FOLDER_SYSTEM))
    candidates[1] = buf;
  if (HostFolderFilePath("Brisora\\Brisora.lat", buf, sizeof buf,
                         HOST_FOLDER_LIBRARIES))
    candidates[2] = buf;
  // An empty candidate means its source gave no path; the first one whose file is present wins.
  for (const auto& c : candidates)
    if (!c.empty() && FileIsPresent(c.c_str())) {
      CopyText(library_, c.c_str());
      return true;
    }
  return false;
}

int16_t CAttr::Find(HostRef target) {
  if (!HostObjectExists(target)) return -2;
  search_ = HostFindAttributes(target, 0, 0, 0, 0, type_);
  if (!search_) return -1;
  attr_ = HostAttrFirst(search_, 'F', 0);
  return attr_ ? 1 : 0;
}

bool CAttr::Create(HostRef target) {
  descriptor_ = AttrDescriptor{};
  descriptor_.flags = kOneFlag;
  descriptor_.defaultRow = &kZero;
  descriptor_.rowSize = 8;
  FindLibrary();
  return HostCreateAttribute(target, &descriptor_, type_, library_) != 0;
}

double CAttr::ReadWriteValue(HostRef target, double value, bool write) {
  if (Find(target) != 1) return -1.0;
  if (write) {
    HostAttrWriteRow(attr_, 0, kOneFlag, &value, 8, "");
    return value;
  }
  double v = -1.0;
  if (!HostAttrReadRow(attr_, 0, kOneFlag, &v, 8)) return -1.0;
  return v;
}

int16_t CAttr::WriteId(HostRef target, double id) {
  int16_t r = Find(target);
  // After a successful Create r is still 0, so control runs on to ReadWriteValue, whose own Find
  // reaches the new attribute.
  if (r == 0 && !Create(target)) return 0;
  if (r < 0) return r;
  // The written id comes back as the result, so an id has to be above zero to be reported as 1.
  return ReadWriteValue(target, id, true) > 0 ? 1 : 0;
}

double CAttr::ReadId(HostRef target) {
  return ReadWriteValue(target, 0.0, false);
}

double CAttr::NewId() { return DateTimeNumber(); }

HostRef FindOrCreateDocAttr(double type, const AttrDescriptor& d, bool create) {
  HostRef doc = HostActiveDocument(1);
  if (!doc) return 0;
  auto find = [&]() -> HostRef {
    HostRef search =
        HostFindAttributes(doc, d.key[0], d.key[1], d.key[2], 0, type);
    return search ? HostAttrFirst(search, 'F', 0) : 0;
  };
  HostRef attr = find();
  if (attr || !create) return attr;
  char lib[255];
  CopyText(lib, GlobalVent->LibConfig().attrLibrary);
  if (!GlobalVent->LocateFile(lib)) {
    ShowLibraryMessage(669);
    return 0;
  }
  GlobalVent->SetAttrLibrary(lib);
  if (!HostCreateAttribute(doc, &d, type, lib)) return 0;
  // Creation is used only as success or failure; the attribute's handle comes from this second
  // search.
  return find();
}
