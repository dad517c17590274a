// The axonometric diagram document of one system.
#include "aksondoc.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "akson.h"
#include "cdic.h"
#include "dlg.h"
#include "doccontext.h"
#include "docmarks.h"
#include "docmaterials.h"
#include "docsheet.h"
#include "docspec.h"
#include "docvent.h"
#include "drawjournal.h"
#include "elemdata.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "listallbd.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"
#include "ventprs.h"

namespace {

// Size of the path field with its terminator, so the longest path let through has 254 characters.
constexpr size_t kPathField = 255;
constexpr int kInsulationStyleNumber = 5;
constexpr const char* kInsulationStyleFile = "brisora.lcs";

// A line style of a style library, as the host loads it.
struct __attribute__((packed)) LibraryStyleRef {
  char library[255];  // 0
  int32_t number;     // 255
  uint8_t flag;       // 259
};
static_assert(sizeof(LibraryStyleRef) == 260);

// The line style of insulated elements: style 5 of "brisora.lcs", or 1
// when the library is not found or does not give it.
short InsulationStyle() {
  LibraryStyleRef ref{};
  CopyText(ref.library, kInsulationStyleFile);
  if (!GlobalVent->LocateFile(ref.library)) return 1;
  ref.number = kInsulationStyleNumber;
  ref.flag = 1;
  HostLoadLibraryStyle(1, &ref, sizeof ref, 1);
  const int style = HostAddStyle(1, &ref, sizeof ref, 1);
  return style > 0 ? static_cast<short>(style) : 1;
}

// Collects the references before returning, so a caller may change or create objects in its loop
// without an iterator still being open. No iterator gives an empty list.
std::vector<HostRef> Walk(int kind, HostRef owner) {
  std::vector<HostRef> out;
  HostRef it = HostCreateIterator(kind, owner);
  if (!it) return out;
  for (HostRef o = HostIteratorNext(it, 'F'); HostObjectExists(o);
       o = HostIteratorNext(it, 'N'))
    out.push_back(o);
  HostDeleteIterator(it);
  return out;
}

// One element of the system as the walk hands it over: its record read
// (into model coordinates from a section layer) and whether it is
// insulated.
using SystemElementVisit =
    std::function<void(HostRef object, int type, ElementParams* record,
                       int layer, bool insulated)>;

// Walks the elements of the system's layers, hidden layers opened for the
// walk; an element whose block does not read is counted in the context and
// passed over.
void WalkSystemLayers(DocContext* context, int kind, int number,
                      const SystemElementVisit& visit) {
  for (HostRef layer : Walk(HIK_LAYERS, 0)) {
    HostLayerRecord rec{};
    HostGetObjParams(layer, &rec, sizeof rec, -1);
    const int16_t state = rec.state;
    const bool hidden = state == 1 || state == 2;
    // The saved state is written back after the layer's elements have been visited, so the model
    // looks the same afterwards. This is done for hidden layers of other systems too, since the
    // system is checked only below.
    if (hidden) {
      rec.state = 0;
      HostSetObjParams(layer, &rec, sizeof rec, -1);
    }
    int k = -1, n = -1;
    short section = 0;
    double angle = 0;
    const int layerNumber = HostLayerNumber(layer);
    // A layer counts only when it belongs to a system and both kind and number match; one system
    // may be spread over several layers.
    if (GetLayerSystem(layerNumber, &k, &n, &section, &angle) && k == kind &&
        n == number) {
      for (HostRef object : Walk(HIK_MACROS, layer)) {
        const int32_t type = GlobalVent->GetElementType(object);
        if (!IsElementType(type)) continue;
        ElementParams record;
        bool read = false;
        const bool insulated = GlobalVent->ReadElementParams(
            type, object, &record, true, true, &read);
        // Without this check a record that was not filled would be drawn or turned into nodes.
        if (!read) {
          context->NoteUnreadable(type, object);
          continue;
        }
        // Section layers hold sheet coordinates; the visitor expects model coordinates from either
        // sort of layer.
        if (section == 1) SectionToModel(&record, angle);
        visit(object, type, &record, layerNumber, insulated);
      }
    }
    if (hidden) {
      rec.state = state;
      HostSetObjParams(layer, &rec, sizeof rec, -1);
    }
  }
}

// 107: each element drawn into a macro object of its own that keeps the
// record as drawn, with its designation.
void DrawSystem(DocContext* context, int kind, int number, short style) {
  // Shared by the whole walk, so a mark designated on one layer is not repeated on another.
  std::set<std::string> marks;
  WalkSystemLayers(
      context, kind, number,
      [&](HostRef, int type, ElementParams* record, int, bool insulated) {
        HostBeginMacro(1);
        const bool store = DrawElementAxonometry(context, type, record, kind,
                                                 insulated ? style : 1);
        // The macro has to be closed before the early return, or the next element would be opened
        // inside it.
        const HostRef macro = HostEndCompound();
        if (!store || !macro) return;
        // The record goes into the macro after drawing, with the lowered elevations and moved
        // points. Anything that reads the diagram's macros gets the geometry as drawn, not the
        // model's.
        GlobalVent->GetDatabaseName(record->database);
        const std::string title = DicString(ids::kLibraryTitleText);
        HostWriteMacroData(macro, record, sizeof *record, kLibraryPath,
                           title.c_str(), type);
        // Comes after the macro is closed, so the designation is not part of the element's macro.
        DesignateDiagramElement(context, type, *record, &marks);
      });
}

// 115: the calculation nodes of every element, each element's node
// attribute renewed; the number of nodes made.
int MakeSystemNodes(DocContext* context, int kind, int number,
                    PrsNodeList* elements, PrsNodeList* taps) {
  // The two counts differ: an element that yields two nodes adds 2 to `made` but 1 to `counter`,
  // and its parts share one counter value.
  int made = 0, counter = 1;
  WalkSystemLayers(
      context, kind, number,
      [&](HostRef object, int type, ElementParams* record, int layer, bool) {
        HostBeginMacro(1);
        FindPrsNodeAttr(context, object, true);
        // Each element is offered as parts 1 to 3, and only the parts that give a node are
        // counted.
        for (short part = 1; part <= 3; ++part)
          if (ElementToPrsNode(context, type, part, counter, object, *record,
                               layer, elements, taps, true))
            ++made;
        ++counter;
        HostEndCompound();
      });
  return made;
}

void ShowNotSaved(const std::string& path) {
  HostErrorMessage(
      (DicString(ids::kDocumentNotSavedText) + " " + path).c_str());
}

}  // namespace

// The record comes by value, so moving the fourth point here places the designation without
// touching the record already stored in the macro. False means that nothing was designated.
bool DesignateDiagramElement(DocContext* context, int type, ElementParams p,
                             std::set<std::string>* marks) {
  const DesignationRule rule = ElemTypeFacts(type).designation;
  switch (rule) {
    case DesignationRule::kDuct:
      if (!HasDesignation(p)) return false;
      break;
    case DesignationRule::kAtPoint:
      break;
    case DesignationRule::kFanMiddle: {
      CPointXYZ m;
      PointAlongSegmentRec(p.end[0].x, p.end[0].y, p.end[0].z, p.end[1].x,
                           p.end[1].y, p.end[1].z, &m, p.L / 2);
      p.x4 = m.x;
      p.y4 = m.y;
      p.z4 = m.z;
      break;
    }
    case DesignationRule::kGrille:
    case DesignationRule::kByMark: {
      if (rule == DesignationRule::kGrille) {
        // The distance is fixed on paper: at a view scale of 0.02 it is 1.75 / 0.02 = 87.5 from
        // end 1.
        const double scale =
            context && context->viewScale > 0 ? context->viewScale : 1.0;
        CPointXYZ m;
        PointAlongSegmentRec(p.end[0].x, p.end[0].y, p.end[0].z, p.end[1].x,
                             p.end[1].y, p.end[1].z, &m, 1.75 / scale);
        p.x4 = m.x;
        p.y4 = m.y;
        p.z4 = m.z;
      }
      // One designation for each mark.
      if (!marks || !marks->insert(FieldText(p.mat.name)).second) return false;
      break;
    }
    case DesignationRule::kNone:
      return false;
  }
  return DrawDesignation(context, type, p, kOnAxonometric, 0) != 0;
}

void SectionToModel(ElementParams* p, double angle) {
  // Slot 0 is the insertion point, 1 to 3 the ends and 4 the fourth point, hence the i + 1 when
  // they are written back.
  double x[5] = {p->x, p->end[0].x, p->end[1].x, p->end[2].x, p->x4};
  double y[5] = {p->y, p->end[0].y, p->end[1].y, p->end[2].y, p->y4};
  double z[5] = {p->z, p->end[0].z, p->end[1].z, p->end[2].z, p->z4};
  for (int i = 0; i < 5; ++i) {
    // On a section the sheet's y is the height and z the depth, so they change places before the
    // plan rotation. At angle 0 the point (100, 3000, 50) becomes (100, 50, 3000). From 90 degrees
    // up, x is negated first as well.
    std::swap(y[i], z[i]);
    if (angle >= 90) x[i] = -x[i];
  }
  // The local frame is used only for its rotation: origin at zero and scale 1. It has to be ended
  // before other host drawing, which would otherwise be turned too.
  HostBeginLocalFrame(0, 0, angle, 1.0);
  for (int i = 0; i < 5; ++i) HostPointFromLocal(&x[i], &y[i]);
  HostEndLocalFrame();
  p->x = x[0];
  p->y = y[0];
  p->z = z[0];
  for (int i = 0; i < 3; ++i) {
    p->end[i].x = x[i + 1];
    p->end[i].y = y[i + 1];
    p->end[i].z = z[i + 1];
  }
  p->x4 = x[4];
  p->y4 = y[4];
  p->z4 = z[4];
}

std::string AxonometricDiagramPath(int kind, int number, bool fragment) {
  std::string path = ProjectFolderPart();
  char designation[255] = {};
  SystemDesignation(nullptr, designation, kind, number);
  // Only the file name is cleaned; the folder part in front is left as it stands.
  path += SafeFileName(DicString(ids::kDiagramFileText) + designation);
  return path + (fragment ? ".frw" : ".cdw");
}

// Checks and questions come first, then the drawing goes into a group, and only then is the new
// document made. Returns 1 only when the document was saved.
int BuildAxonometricDiagram(DocContext* context, ParamView view,
                            int commandId) {
  if (!context->command.DocumentKindIs(0, true)) return 0;
  const bool network = commandId == 115;
  const int kind = view.kind, number = view.number;
  const HostRef model = HostActiveDocument(1);
  if (!model) {
    ShowLibraryMessage(ids::kNoDocumentText);
    return 0;
  }
  // The model's own record is kept as the template for the new document, which is therefore a
  // fragment or a sheet like the model.
  HostDocumentRecord doc{};
  HostGetObjParams(model, &doc, sizeof doc, -1);
  const bool fragment = doc.type == HOST_DOC_FRAGMENT;
  std::string nodeFile;
  if (network) {
    nodeFile = PrsNodeFilePath(kind, number);
    // The module gets the path in a field of 255 bytes.
    if (nodeFile.size() >= sizeof(CallPRSRecord::nodeFile)) {
      ShowLongPathMessage(nodeFile.c_str());
      return 0;
    }
    ReadMaterials(context);
  }
  const std::string path = network
                               ? PrsSchemePath(kind, number, fragment)
                               : AxonometricDiagramPath(kind, number, fragment);
  if (path.size() >= kPathField) {
    ShowNotSaved(path);
    return 0;
  }
  // Asked before the walk, so a refusal leaves the model and the file on disk untouched.
  if (!ConfirmDocumentOverwrite(nullptr, path.c_str())) return 0;

  PrsNodeList elements, taps;
  int nodes = 0;
  const HostRef current = HostGetCurrent(HOST_CURRENT_LAYER);
  const int currentNumber = current ? HostLayerNumber(current) : 0;
  // The elements are drawn on layer 0 of the model, and the user's current layer is set again once
  // the group is closed.
  HostSetCurrentLayer(0);
  HostRef group = HostOpenGroup(1);
  const short style = InsulationStyle();
  if (network)
    nodes = MakeSystemNodes(context, kind, number, &elements, &taps);
  else
    DrawSystem(context, kind, number, style);
  HostCloseGroup();
  HostSetCurrentLayer(currentNumber);
  // An empty group means that the system gave nothing to draw, and it still has to be released.
  if (HostGroupCount(group) == 0) {
    HostReleaseGroup(group);
    ShowLibraryMessage(ids::kNotBuiltText);
    return 0;
  }
  uint8_t format = 0, landscape = 0;
  double sheetX = 0, sheetY = 0;
  // Chosen from the group's extent while the model is still the current document. sheetX and
  // sheetY are the point the drawing is centred on later.
  ChooseSheetFormat(nullptr, group, &format, &landscape, &sheetX, &sheetY);
  bool handedOver = true;
  if (network) {
    // The network drawing stands for the diagram from here on.
    const HostRef networkGroup = HostOpenGroup(1);
    CallPRS call;
    float words[3] = {view.velocity[0], view.velocity[1], view.velocity[2]};
    std::memcpy(call.rec.words, words, sizeof words);
    CopyText(call.rec.nodeFile, nodeFile.c_str());
    call.rec.nodeCount = nodes;
    bool nodesWritten = true;
    // Two separate results: nodesWritten decides whether the document is made at all, handedOver
    // only whether it stays open at the end.
    handedOver = BuildPrsNetwork(context, std::move(call), elements, taps, true,
                                 &nodesWritten);
    HostCloseGroup();
    HostReleaseGroup(group);
    group = networkGroup;
    // The diagram on disk goes with the node file beside it: without a new
    // node file the old diagram stays as well.
    if (!nodesWritten) {
      HostReleaseGroup(group);
      return 0;
    }
  }
  // The buffer carries the drawing over to the next document, so it must be filled before that
  // document is created; the group itself is then no longer needed.
  HostGroupToBuffer(group, 0);
  HostReleaseGroup(group);

  HostViewRecord viewRec{};
  if (!fragment) {
    // The view is read from the model before the new document takes over as current. Its origin is
    // set to zero and its other settings are carried over to the new view.
    HostGetObjParams(HostGetCurrent(HOST_CURRENT_VIEW), &viewRec,
                     sizeof viewRec, -1);
    viewRec.x = 0;
    viewRec.y = 0;
  }
  const LibraryConfig& lib = GlobalVent->LibConfig();
  const bool visible = lib.visibleDocs != 0;
  // The template still holds the model's path; it is cleared so that the new document does not
  // start under that name.
  doc.path[0] = 0;
  doc.hidden = visible ? 0 : 1;
  CopyText(doc.styleLibrary, lib.styleLibrary);
  doc.stampStyle = TitleBlockStyleCode();
  doc.sheetFormat = format;
  doc.landscape = landscape;
  const HostRef diagram = HostCreateDocument(&doc);
  if (!diagram) {
    ShowNotSaved(path);
    return 0;
  }
  if (!fragment) HostCreateView(&viewRec, nullptr);
  HostSetCurrentLayer(0);
  // The diagram keeps the project's configuration, so that the commands
  // that annotate it run there without asking for one.
  context->command.KeepProjectConfig();
  char designation[255] = {};
  SystemDesignation(nullptr, designation, kind, number);
  FillTitleBlock(nullptr, designation, kTitleAxonometric, 0.0);

  const HostRef pasted = HostGroupFromBuffer();
  CommitDrawingGroup(pasted);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  HostGetBoundingBox(pasted, &x0, &y0, &x1, &y1);
  double cx = x0 + (x1 - x0) * 0.5, cy = y0 + (y1 - y0) * 0.5;
  // Both points go through the same conversion so that their difference is a valid shift. If the
  // box centre becomes (2000, 1000) and the sheet point (5000, 3000), the drawing moves by (3000,
  // 2000).
  HostConvertViewPoint(&sheetX, &sheetY);
  HostConvertViewPoint(&cx, &cy);
  MoveDrawingObject(pasted, sheetX - cx, sheetY - cy);
  HostReleaseGroup(pasted);

  DocKindAttr kindRow{};
  kindRow.kind = 2;
  // Records the shift just made as angle and length: a shift of (300, 400) is stored as about
  // 53.13 degrees and 500.
  kindRow.angle = static_cast<float>(HostLineAngle(cx, cy, sheetX, sheetY));
  kindRow.length = static_cast<float>(HostDistance(cx, cy, sheetX, sheetY));
  if (GlobalVent->CreateDocKindType(diagram))
    GlobalVent->AccessDocKind(&kindRow, false);
  // The attribute and this data have to be written before the save below, or the file would lack
  // them.
  if (ListAllBD) ListAllBD->WriteToDocument();
  const bool saved = HostSaveDocumentAs(diagram, path.c_str()) != 0;
  if (!saved) ShowNotSaved(path);
  // A document made hidden would otherwise stay open unseen. One whose network was not handed over
  // is closed too, though it has been saved if the save succeeded.
  if (!visible || !handedOver) HostCloseDocument(diagram);
  HostRedraw(2);
  if (lib.allSystems && HostObjectExists(model))
    HostSetObjParams(model, nullptr, 0, 1);
  return saved ? 1 : 0;
}
