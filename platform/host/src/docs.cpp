// Documents, views, layers, object records, iterators and the context.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "hostinternal.h"

using namespace host;

namespace {

// Answers the host's C calls about documents, views, layers, object records and iterators.
// References are looked up afresh in the shared model on each call, and calls that name no
// document work on the active one, which creating, activating and closing documents change.
// Erasing goes down the tree from document to view to layer to object; a view or layer takes
// itself out of its parent's list and hands on the role of current one. Iterators hold a snapshot
// of references taken at creation, so objects may be deleted while a walk is under way.
struct Iterator {
  std::vector<HostRef> items;
  size_t pos = 0;
};

// Keyed by the same reference that HostCreateIterator enters in the model's handles, so creating
// and deleting an iterator must change both tables.
std::map<HostRef, Iterator>& Iterators() {
  static std::map<HostRef, Iterator> its;
  return its;
}

void Activate(HostRef doc) { TheModel().activeDoc = doc; }

// `strays`: look for the objects on the layer that it does not list (still
// under construction or temporary); a document that closes looks for them
// once, after all its layers.
void EraseLayer(HostRef ref, bool strays = true) {
  Layer* l = FindLayer(ref);
  if (!l) return;
  // Walks a copy of the list, so erasing objects cannot disturb the loop.
  for (HostRef r : std::vector<HostRef>(l->objects)) EraseObject(r);
  // Strays are collected first and erased afterwards: erasing inside the walk over the model's
  // objects could invalidate the walk's position.
  std::vector<HostRef> left;
  if (strays)
    for (auto& [r, o] : TheModel().objects)
      if (o.layer == ref && !o.parent) left.push_back(r);
  for (HostRef r : left) EraseObject(r);
  if (View* v = FindView(l->view)) {
    v->layers.erase(std::remove(v->layers.begin(), v->layers.end(), ref),
                    v->layers.end());
    // When the current layer goes, the first one left takes its place, or 0 when none is left.
    if (v->currentLayer == ref)
      v->currentLayer = v->layers.empty() ? 0 : v->layers.front();
  }
  // Comes last because l points into the entry that is erased here and l->view is still read
  // above.
  TheModel().layers.erase(ref);
}

void EraseView(HostRef ref, bool strays = true) {
  View* v = FindView(ref);
  if (!v) return;
  // The copy is needed: EraseLayer takes the layer out of v->layers while this loop runs.
  for (HostRef l : std::vector<HostRef>(v->layers)) EraseLayer(l, strays);
  if (Document* d = FindDocument(v->doc)) {
    d->views.erase(std::remove(d->views.begin(), d->views.end(), ref),
                   d->views.end());
    // The first remaining view becomes current, as with layers; another current view stays as it
    // is.
    if (d->currentView == ref)
      d->currentView = d->views.empty() ? 0 : d->views.front();
  }
  TheModel().views.erase(ref);
}

}  // namespace

namespace hostdrv {

// The type is cut to one byte and passed on as it is; a type of 0 is not replaced here, unlike in
// HostCreateDocument.
HostRef NewDocument(int type) {
  HostDocumentRecord rec{};
  rec.type = static_cast<uint8_t>(type);
  Document& d = CreateDocumentModel(rec);
  Activate(d.ref);
  return d.ref;
}

bool CloseDocument(HostRef doc) { return HostCloseDocument(doc) != 0; }

void SetEditedMacro(HostRef macro) { TheModel().editedMacro = macro; }

}  // namespace hostdrv

extern "C" {

HostRef HostActiveDocument(int mode) {
  (void)mode;
  Document* d = ActiveDocument();
  return d ? d->ref : 0;
}

// The remembered reference can outlive its macro, so it is looked up before it is handed out.
HostRef HostEditedMacro() {
  HostRef r = TheModel().editedMacro;
  return FindObject(r) ? r : 0;
}

HostRef HostGetCurrent(int what) {
  Document* d = ActiveDocument();
  if (!d) return 0;
  if (what == HOST_CURRENT_VIEW) {
    View* v = CurrentView(d);
    return v ? v->ref : 0;
  }
  if (what == HOST_CURRENT_LAYER) {
    Layer* l = CurrentLayer(d);
    return l ? l->ref : 0;
  }
  return 0;
}

// A drawn object counts only while it belongs to a document. The exchange buffer's copies are made
// with document 0, so they do not exist for a caller although the model holds them.
int HostObjectExists(HostRef ref) {
  if (ref == 0) return 0;
  Model& m = TheModel();
  if (FindDocument(ref) || FindView(ref) || FindLayer(ref) ||
      FindAttribute(ref) || m.groups.count(ref) || m.handles.count(ref))
    return 1;
  Object* o = FindObject(ref);
  return (o && o->doc != 0) ? 1 : 0;
}

// Without a buffer and with mode 0 the answer is the kind of the reference, or 0 when it is
// unknown. With a buffer the record is copied and the answer is 1.
int HostGetObjParams(HostRef obj, void* rec, int size, int mode) {
  if (!rec) {
    if (mode != 0) return 0;
    if (Object* o = FindObject(obj)) return o->kind;
    if (FindDocument(obj)) return HOK_DOCUMENT;
    if (FindView(obj)) return HOK_VIEW;
    if (FindLayer(obj)) return HOK_LAYER;
    if (FindAttribute(obj)) return HOK_ATTRIBUTE;
    if (TheModel().groups.count(obj)) return HOK_GROUP;
    auto it = TheModel().handles.find(obj);
    return it == TheModel().handles.end() ? 0 : it->second;
  }
  if (size <= 0) return 0;
  // Copies the shorter of the record and the caller's buffer: a size of 8 gets the first 8 bytes
  // and still returns 1.
  auto copy = [&](const void* src, size_t n) {
    std::memcpy(rec, src, std::min<size_t>(n, static_cast<size_t>(size)));
    return 1;
  };
  if (Document* d = FindDocument(obj)) return copy(&d->rec, sizeof d->rec);
  if (View* v = FindView(obj)) {
    // View::number is the one that counts; the record's field is set from it before the copy goes
    // out.
    v->rec.number = v->number;
    return copy(&v->rec, sizeof v->rec);
  }
  if (Layer* l = FindLayer(obj)) return copy(&l->rec, sizeof l->rec);
  if (Object* o = FindObject(obj)) {
    // A point's record is built on the spot from its geometry. A point that is a part holds its
    // parent's coordinates, so it goes through the parent's placement first.
    if (o->kind == HOK_POINT && o->g.size() >= 2) {
      HostPointRecord p{};
      double x = o->g[0], y = o->g[1];
      if (Object* parent = FindObject(o->parent))
        PlacementOf(*parent).Apply(x, y);
      p.x = x;
      p.y = y;
      p.style = static_cast<int16_t>(o->style);
      return copy(&p, sizeof p);
    }
    if (!o->record.empty()) return copy(o->record.data(), o->record.size());
  }
  return 0;
}

int HostSetObjParams(HostRef obj, const void* rec, int size, int mode) {
  // Mode 1 without a record activates the document and changes nothing else.
  if (mode == 1 && !rec) {
    if (!FindDocument(obj)) return 0;
    Activate(obj);
    return 1;
  }
  if (!rec || size <= 0) return 0;
  // Overwrites the first size bytes at most; the rest of the stored record keeps its values.
  auto take = [&](void* dst, size_t n) {
    std::memcpy(dst, rec, std::min<size_t>(n, static_cast<size_t>(size)));
    return 1;
  };
  if (Document* d = FindDocument(obj)) return take(&d->rec, sizeof d->rec);
  if (View* v = FindView(obj)) {
    take(&v->rec, sizeof v->rec);
    // Puts the view's number back, so a caller's record cannot renumber the view.
    v->rec.number = v->number;
    return 1;
  }
  if (Layer* l = FindLayer(obj)) return take(&l->rec, sizeof l->rec);
  return 0;
}

// Finds out by lookup what the reference is: a group is released, a layer or view is erased with
// its contents, anything else is tried as an object. Documents are not looked up here;
// HostCloseDocument ends them.
int HostDeleteObject(HostRef obj) {
  Model& m = TheModel();
  if (m.groups.count(obj)) {
    // The group itself; uncommitted objects go with it.
    return HostReleaseGroup(obj);
  }
  if (FindLayer(obj)) {
    EraseLayer(obj);
    return 1;
  }
  if (FindView(obj)) {
    EraseView(obj);
    return 1;
  }
  Object* o = FindObject(obj);
  if (!o) return 0;
  EraseObject(obj);
  return 1;
}

// ---------------------------------------------------------------------------
// Documents
// ---------------------------------------------------------------------------
HostRef HostCreateDocument(const void* record) {
  // A null record gives a model document with an empty path. Otherwise the caller must supply the
  // whole record, since its full size is copied.
  HostDocumentRecord rec{};
  if (record) std::memcpy(&rec, record, sizeof rec);
  if (rec.type == 0) rec.type = HOST_DOC_MODEL;
  // Ends the path even when the caller's bytes fill the field without a terminating zero.
  rec.path[sizeof rec.path - 1] = 0;
  Document& d = CreateDocumentModel(rec);
  Activate(d.ref);
  return d.ref;
}

int HostCloseDocument(HostRef doc) {
  Model& m = TheModel();
  Document* d = FindDocument(doc);
  if (!d) return 0;
  // The layers' objects, then in one walk what no layer lists.
  for (HostRef v : std::vector<HostRef>(d->views)) EraseView(v, false);
  // Objects are gathered by document and not by layer, which also finds those whose layer has just
  // been erased.
  std::vector<HostRef> left;
  for (auto& [r, o] : m.objects)
    if (o.doc == doc && !o.parent) left.push_back(r);
  for (HostRef r : left) EraseObject(r);
  DropAttributesOf(doc);
  m.documents.erase(doc);
  m.docOrder.erase(std::remove(m.docOrder.begin(), m.docOrder.end(), doc),
                   m.docOrder.end());
  // Only closing the active document moves the activity, to the last one in docOrder: with A, B, C
  // listed and C active, closing C activates B.
  if (m.activeDoc == doc)
    m.activeDoc = m.docOrder.empty() ? 0 : m.docOrder.back();
  return 1;
}

int HostSaveDocumentAs(HostRef doc, const char* path) {
  if (!path || !FindDocument(doc)) return 0;
  std::string error;
  bool ok = hostdrv::SaveDocument(doc, NativePath(path), &error);
  if (!ok) {
    hostdrv::AddScriptError("saving a document failed: " + error);
    return 0;
  }
  // The record names the file as the library gave it.
  Document* d = FindDocument(doc);
  // The field is cleared and at most its size less one is copied, so the path stays
  // zero-terminated and a longer one is cut.
  std::memset(d->rec.path, 0, sizeof d->rec.path);
  std::strncpy(d->rec.path, path, sizeof d->rec.path - 1);
  return 1;
}

// ---------------------------------------------------------------------------
// Views and layers
// ---------------------------------------------------------------------------
int HostFreeViewNumber() {
  // Counts up from 1 until no view of the active document has the number: views 1, 2 and 4 give 3.
  Document* d = ActiveDocument();
  if (!d) return 0;
  int n = 1;
  for (;;) {
    bool used = false;
    for (HostRef v : d->views)
      if (View* vv = FindView(v); vv && vv->number == n) used = true;
    if (!used) return n;
    ++n;
  }
}

// A positive *number is used as given; a null pointer, zero or a negative value asks for the
// smallest free number. The number chosen is written back, and the new view becomes current.
HostRef HostCreateView(const void* record, int* number) {
  Document* d = ActiveDocument();
  if (!d) return 0;
  Model& m = TheModel();
  View v;
  v.ref = m.NewRef();
  v.doc = d->ref;
  if (record) std::memcpy(&v.rec, record, sizeof v.rec);
  if (v.rec.scale == 0) v.rec.scale = 1.0;
  // The free number is sought before the view joins d->views, so the view does not count itself.
  v.number = (number && *number > 0) ? *number : HostFreeViewNumber();
  if (number) *number = v.number;
  v.rec.number = v.number;
  d->views.push_back(v.ref);
  d->currentView = v.ref;
  m.views[v.ref] = v;
  // Layer 0 is made on the stored view, not on the local v, which is dropped on return.
  EnsureLayer(m.views[v.ref], 0);
  return v.ref;
}

int HostSetCurrentView(int number) {
  Document* d = ActiveDocument();
  if (!d) return 0;
  for (HostRef v : d->views)
    if (View* vv = FindView(v); vv && vv->number == number) {
      d->currentView = v;
      return 1;
    }
  return 0;
}

int HostViewNumber(HostRef view) {
  View* v = FindView(view);
  return v ? v->number : 0;
}

HostRef HostLayerByNumber(int number) {
  View* v = CurrentView(ActiveDocument());
  if (!v) return 0;
  for (HostRef r : v->layers)
    if (Layer* l = FindLayer(r); l && l->number == number) return r;
  return 0;
}

// An unknown layer gives -1, because 0 is a real number: HostCreateView gives a view layer 0.
int HostLayerNumber(HostRef layer) {
  Layer* l = FindLayer(layer);
  return l ? l->number : -1;
}

// Makes the layer in the current view when it is lacking, then makes it current. Negative numbers
// are refused.
HostRef HostSetCurrentLayer(int number) {
  View* v = CurrentView(ActiveDocument());
  if (!v || number < 0) return 0;
  Layer& l = EnsureLayer(*v, number);
  v->currentLayer = l.ref;
  return l.ref;
}

int HostConvertViewPoint(double* x, double* y) {
  View* v = CurrentView(ActiveDocument());
  if (!v || !x || !y) return 0;
  // From the sheet into the view's own coordinates.
  SheetPlacement(*v).Inverse().Apply(*x, *y);
  return 1;
}

double HostGetZoom() { return TheModel().zoom; }

// Redraws and zooms change nothing in the drawing; they are journaled so
// that a script sees what the window was asked to show.
int HostRedraw(int mode) {
  hostdrv::JournalEntry e;
  e.kind = "redraw";
  e.text = "mode " + std::to_string(mode);
  hostdrv::AddJournal(e);
  return 1;
}

int HostRefreshDrawing() { return 1; }

int HostZoomToRect(double x1, double y1, double x2, double y2) {
  // NaN and infinity are refused before anything is journaled.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) ||
      !std::isfinite(y2))
    return 0;
  char text[160];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f", x1, y1, x2, y2);
  hostdrv::JournalEntry e;
  e.kind = "zoom";
  e.text = text;
  hostdrv::AddJournal(e);
  return 1;
}

int HostShowInWindow(void* window, HostRef group) {
  (void)window;
  // The condition reads as (group or object) ? 1 : 0, since || binds tighter than the question
  // mark.
  return TheModel().groups.count(group) || FindObject(group) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Iterators
// ---------------------------------------------------------------------------
HostRef HostCreateIterator(int kind, HostRef owner) {
  Model& m = TheModel();
  Iterator it;
  // A negative want takes every kind; references that no longer resolve are left out.
  auto objectsOf = [&](const auto& src, int want) {
    for (HostRef r : src)
      if (Object* o = FindObject(r); o && (want < 0 || o->kind == want))
        it.items.push_back(r);
  };
  // Tries the owner as a layer, then as a group, then as a document, where 0 means the active one.
  // A document gives the objects of all its views' layers.
  auto layerObjects = [&](HostRef owner, int want) -> bool {
    if (Layer* l = FindLayer(owner)) {
      objectsOf(l->objects, want);
      return true;
    }
    if (m.groups.count(owner)) {
      objectsOf(m.groups[owner].members, want);
      return true;
    }
    if (owner == 0 || FindDocument(owner)) {
      Document* d = owner ? FindDocument(owner) : ActiveDocument();
      if (!d) return false;
      for (HostRef v : d->views)
        if (View* vv = FindView(v))
          for (HostRef l : vv->layers)
            if (Layer* ll = FindLayer(l)) objectsOf(ll->objects, want);
      return true;
    }
    return false;
  };
  switch (kind) {
    case HIK_LAYER_OBJECTS:
      if (!layerObjects(owner, -1)) return 0;
      break;
    case HIK_LEADERS:
      if (!layerObjects(owner, HOK_LEADER)) return 0;
      break;
    case HIK_MACROS:
      if (!layerObjects(owner, HOK_MACRO)) return 0;
      break;
    case HIK_LAYERS: {
      Document* d = owner ? FindDocument(owner) : ActiveDocument();
      if (!d) return 0;
      View* v = CurrentView(d);
      // Lists the layers of the current view alone; without a current view the iterator is made
      // but is empty.
      if (v) it.items = v->layers;
      break;
    }
    case HIK_DRAWINGS:
    case HIK_SPECS:
      for (HostRef r : m.docOrder)
        if (Document* d = FindDocument(r)) {
          bool spec = d->rec.type == HOST_DOC_SPEC;
          // The equality serves both kinds: specifications match HIK_SPECS, and documents of any
          // other type match HIK_DRAWINGS.
          if ((kind == HIK_SPECS) == spec) it.items.push_back(r);
        }
      break;
    default:
      return 0;
  }
  HostRef ref = m.NewRef();
  m.handles[ref] = HOK_ITERATOR;
  Iterators()[ref] = std::move(it);
  return ref;
}

// The answer comes from the iterator table, so a second delete of the same reference returns 0.
int HostDeleteIterator(HostRef it) {
  TheModel().handles.erase(it);
  return Iterators().erase(it) ? 1 : 0;
}

HostRef HostIteratorNext(HostRef iter, int mode) {
  auto f = Iterators().find(iter);
  if (f == Iterators().end()) return 0;
  Iterator& it = f->second;
  // Mode 'F' starts again from the first item; any other mode goes on from where the last call
  // stopped.
  if (mode == 'F') it.pos = 0;
  // Skips what was deleted since the walk began.
  while (it.pos < it.items.size()) {
    // The position moves on before the check, so a deleted item is passed once: with 5, 7, 9 and 7
    // deleted, the calls give 5, 9, then 0.
    HostRef r = it.items[it.pos++];
    if (HostObjectExists(r)) return r;
  }
  return 0;
}

}  // extern "C"
