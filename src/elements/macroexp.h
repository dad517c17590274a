// The object interface the host calls when the library's macro objects
// change in a drawing: five operations rewrite the handed-over object's
// data from its block and its current placement, one does nothing, and the
// group-move notification runs the move follow-up.
#pragma once

#include <cstdint>
#include <vector>

#include "gdraft5.h"
#include "libexport.h"
#include "libobject.h"

class MacroExp final : public ILibExternalObject {
 public:
  MacroExp() = default;

  int32_t QueryInterface(const LibInterfaceId* id, void** out) override;
  int32_t AddRef() override;
  int32_t Release() override;
  int32_t OnGroupMoved() override;
  int32_t OnChange4() override;
  int32_t OnChange5() override;
  int32_t OnChange6() override;
  int32_t OnChange7() override;
  int32_t OnChange8() override;
  int32_t OnChange9() override;

  int32_t RefCount() const { return refs_; }

 private:
  ~MacroExp() = default;
  int32_t refs_ = 0;
};

// Rebuilds the stored data of one of the library's macro objects from its
// own block and its current placement; other objects are left alone.
void RegenerateMacroObject(HostRef object);
// The same for the object HostEditedMacro() hands over, keeping its stored
// elevation.
void RegenerateEditedObject();
// The current selection saved under `name`, 0 when nothing is selected.
HostRef NameCurrentSelection(const char* name);
// The macro objects of a layer or a group, in its order.
std::vector<HostRef> MacrosOf(HostRef container);
// Takes the macro objects of `source` out of `target`.
void RemoveGroupMacros(HostRef target, HostRef source);

LIBEXPORT void LibObjInterfaceEntry(int32_t kind, int32_t value,
                                    ILibExternalObject** out);
