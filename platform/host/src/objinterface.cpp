// What a person's edit and group move make the host do with the library's
// macro objects: the library's object interface and its entry are called
// as the host calls them, and the drawing keeps one object per element.
#include <dlfcn.h>

#include <algorithm>
#include <set>

#include "hostdriver.h"
#include "hostinternal.h"
#include "libobject.h"

using namespace host;

namespace {

// A top-level permanent object of the active document.
bool IsPlaced(HostRef ref) {
  Object* o = FindObject(ref);
  Document* doc = ActiveDocument();
  return o && doc && o->doc == doc->ref && !o->parent && !o->temporary;
}

// A macro object that a library keeps data in.
bool IsLibraryMacro(HostRef ref) {
  Object* o = FindObject(ref);
  return o && o->kind == HOK_MACRO && o->hasOwner;
}

std::vector<HostRef> Alive(const std::vector<HostRef>& objects) {
  std::vector<HostRef> out;
  for (HostRef r : objects)
    if (IsPlaced(r)) out.push_back(r);
  return out;
}

std::set<HostRef> PlacedMacros(HostRef doc) {
  std::set<HostRef> out;
  for (auto& [r, o] : TheModel().objects)
    if (o.doc == doc && !o.parent && !o.temporary && o.kind == HOK_MACRO)
      out.insert(r);
  return out;
}

// The library's object interface, null when the module has none.
ILibExternalObject* ObjectInterface() {
  void* module = hostdrv::LibraryModule();
  if (!module) return nullptr;
  auto entry = reinterpret_cast<LibObjInterfaceEntryFn>(
      dlsym(module, "LibObjInterfaceEntry"));
  if (!entry) return nullptr;
  ILibExternalObject* object = nullptr;
  entry(kLibObjectInterfaceKind, 0, &object);
  return object;
}

// The replacement takes what the host kept for the edited object: its
// number and the attributes it does not carry itself.
void HandOver(HostRef from, HostRef to) {
  Object* a = FindObject(from);
  Object* b = FindObject(to);
  if (!a || !b) return;
  if (b->number == -1) b->number = a->number;
  std::set<double> own;
  for (HostRef r : AttributesOf(to)) own.insert(FindAttribute(r)->type);
  for (HostRef r : AttributesOf(from))
    if (!own.count(FindAttribute(r)->type)) RetargetAttribute(r, to);
  auto& sel = Selection();
  std::replace(sel.begin(), sel.end(), from, to);
  SelectionChanged();
}

}  // namespace

namespace hostdrv {

bool MoveObjects(const std::vector<HostRef>& objects, double dx, double dy,
                 std::string* error) {
  if (objects.empty()) {
    if (error) *error = "nothing is selected";
    return false;
  }
  for (HostRef r : objects)
    if (!IsPlaced(r)) {
      if (error)
        *error =
            "object " + std::to_string(r) + " is not in the active drawing";
      return false;
    }
  SetSelection(objects);
  HostMoveObject(0, dx, dy);
  if (ILibExternalObject* lib = ObjectInterface()) {
    // One notification for each of the library's objects, while the
    // selection holds the moved group (what the library removed is gone
    // from it).  The group is filtered again only when an object left the
    // drawing, and given back only when the selection was changed.
    Model& m = TheModel();
    std::vector<HostRef> alive = Alive(objects);
    uint64_t unplaced = m.unplaced;
    HostRef active = m.activeDoc;
    SetSelection(alive);
    uint64_t selected = SelectionVersion();
    for (HostRef r : objects) {
      bool stale = m.unplaced != unplaced || m.activeDoc != active;
      if (stale) {
        alive = Alive(objects);
        unplaced = m.unplaced;
        active = m.activeDoc;
      }
      if (stale || SelectionVersion() != selected) {
        SetSelection(alive);
        selected = SelectionVersion();
      }
      if (!IsPlaced(r) || !IsLibraryMacro(r)) continue;
      SetEditedMacro(r);
      lib->OnGroupMoved();
      SetEditedMacro(0);
    }
    lib->Release();
  }
  SetSelection(Alive(objects));
  return true;
}

bool EditObject(HostRef object, std::string* error) {
  if (!IsPlaced(object) || !IsLibraryMacro(object)) {
    if (error) *error = "no library object to edit there";
    return false;
  }
  void* module = LibraryModule();
  auto entry =
      module ? reinterpret_cast<void (*)(int)>(dlsym(module, "LIBRARYENTRY"))
             : nullptr;
  if (!entry) {
    if (error) *error = "no library is loaded";
    return false;
  }
  Object* o = FindObject(object);
  int type = o->ownerNumber;
  HostRef doc = o->doc;
  std::set<HostRef> before = PlacedMacros(doc);
  SetEditedMacro(object);
  entry(type);
  SetEditedMacro(0);
  // The library either redrew the object in place, or committed its
  // replacement: then the handed-over object goes.
  if (!IsPlaced(object)) return true;
  for (HostRef r : PlacedMacros(doc)) {
    if (before.count(r)) continue;
    Object* n = FindObject(r);
    if (!n->hasOwner || n->ownerNumber != type) continue;
    HandOver(object, r);
    HostDeleteObject(object);
    break;
  }
  return true;
}

}  // namespace hostdrv
