// libobject.h - the object interface of a library.  A library that keeps
// data in its macro objects exports
//
//   void LibObjInterfaceEntry(int32_t kind, int32_t value,
//                             ILibExternalObject** out);
//
// by name.  Asked with kind kLibObjectInterfaceKind it stores a new object
// through `out` holding one reference; the host calls the object's
// operations whenever one of the library's macro objects changes in a
// drawing, and Release()s it when done.  Any other kind, or a null `out`,
// leaves `out` untouched.
//
// The layout is the slot order below (a table of virtual operations):
// QueryInterface, AddRef, Release, then the seven operations.  Appending is
// the only change ever made to it.
#pragma once

#include <cstdint>

// A 16-byte interface identifier, compared byte by byte.
struct LibInterfaceId {
  uint8_t bytes[16];
};
static_assert(sizeof(LibInterfaceId) == 16);

// The identifier of ILibExternalObject.
inline constexpr LibInterfaceId kLibExternalObjectId = {
    {0x3c, 0x8e, 0x51, 0xa2, 0x47, 0x0d, 0x4b, 0x19, 0x9a, 0x6e, 0x2f, 0x71,
     0xd0, 0x5b, 0xc4, 0x83}};
// QueryInterface's answer for an identifier the object does not answer to.
inline constexpr int32_t kLibNoInterface = static_cast<int32_t>(0x80004002);
inline constexpr int32_t kLibObjectInterfaceKind = 2;

// The reference-counted base.
class ILibUnknown {
 public:
  // On a known identifier stores the object through `out`, adds one
  // reference and returns 0; otherwise stores null and returns
  // kLibNoInterface.
  virtual int32_t QueryInterface(const LibInterfaceId* id, void** out) = 0;
  // The count after the change; at 0 Release frees the object.
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  ~ILibUnknown() = default;
};

// What the host tells a library about its macro objects.  Each operation
// concerns the object HostEditedMacro() returns during the call and answers
// 1.
class ILibExternalObject : public ILibUnknown {
 public:
  // The object was moved with the current selection (which still holds the
  // moved group); one call for each of the library's objects of the group,
  // one after another.
  virtual int32_t OnGroupMoved() = 0;
  virtual int32_t OnChange4() = 0;  // the object was copied
  virtual int32_t OnChange5() = 0;  // rotated
  virtual int32_t OnChange6() = 0;  // about to be deleted
  virtual int32_t OnChange7() = 0;  // mirrored
  virtual int32_t OnChange8() = 0;  // scaled
  virtual int32_t OnChange9() = 0;  // its placement was edited

 protected:
  ~ILibExternalObject() = default;
};

// The exported entry, as the host finds it with dlsym.
extern "C" typedef void (*LibObjInterfaceEntryFn)(int32_t kind, int32_t value,
                                                  ILibExternalObject** out);
