// Command 108: floor plans.  A plan is a new drawing holding a copy of a
// floor's base layer, the system's elements with their fittings
// regenerated, the designations of the flagged elements, the sheet and its
// title block; it is saved in the project folder and closed or left open.
#include "floorplan.h"

#include <string>
#include <vector>

#include "cdic.h"
#include "convert.h"
#include "doccontext.h"
#include "docmarks.h"
#include "docsheet.h"
#include "docspec.h"
#include "docvent.h"
#include "drawjournal.h"
#include "element.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "listallbd.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"
#include "vcl/sysutils.h"

namespace {

constexpr int kFloorPlanKind = 1;

// A layer's number and its state word, kept for the whole command.
struct CLayer {
  int32_t number;
  // Held wider than the host's state word; SetStateWord narrows it again when BuildFloorPlans
  // restores the layers.
  int32_t state;
};

std::string Metres(double mm) {
  vcl::AnsiString text;
  MmToMetreText(&text, mm);
  return text.c_str();
}

// A null layer yields an all-zero record, so a caller needs no check of its own before reading a
// field.
HostLayerRecord LayerRecordOf(HostRef layer) {
  HostLayerRecord rec{};
  if (layer) HostGetObjParams(layer, &rec, sizeof rec, -1);
  return rec;
}

// Reads the whole record and changes one field, so the layer's other properties survive the write.
// A number with no layer is ignored.
void SetStateWord(int number, int16_t state) {
  const HostRef layer = HostLayerByNumber(number);
  if (!layer) return;
  HostLayerRecord rec = LayerRecordOf(layer);
  rec.state = state;
  HostSetObjParams(layer, &rec, sizeof rec, -1);
}

// Where the copied drawing went on the sheet: from its centre to the sheet
// point, both in the view's coordinates.
struct SheetShift {
  double cx = 0, cy = 0, sx = 0, sy = 0;
};

// A new plan document from the model's record and view with the buffered
// drawing pasted onto the sheet; 0 when the host made no document.
HostRef NewPlanDocument(HostDocumentRecord record, uint8_t format,
                        uint8_t landscape, double sx, double sy,
                        SheetShift* shift) {
  // Must be read before HostCreateDocument, while the model's view is still the current one. Only
  // the origin is reset; the other view settings carry over to the plan.
  HostViewRecord view{};
  if (HostRef v = HostGetCurrent(HOST_CURRENT_VIEW))
    HostGetObjParams(v, &view, sizeof view, -1);
  view.x = 0;
  view.y = 0;
  const LibraryConfig& lib = GlobalVent->LibConfig();
  record.hidden = lib.visibleDocs ? 0 : 1;
  // The record was read from the model, so its path is cleared; the plan gets its own name when
  // FinishPlanDocument saves it.
  record.path[0] = 0;
  CopyText(record.styleLibrary, lib.styleLibrary);
  record.stampStyle = TitleBlockStyleCode();
  record.sheetFormat = format;
  record.landscape = landscape;
  const HostRef doc = HostCreateDocument(&record);
  if (!doc) return 0;
  HostCreateView(&view, nullptr);
  // Takes whatever the caller last put in the buffer, so HostGroupToBuffer must have run before
  // this function is called.
  const HostRef pasted = HostGroupFromBuffer();
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  HostGetBoundingBox(pasted, &x0, &y0, &x1, &y1);
  // Centre of the pasted drawing: edges at 100 and 500 give 300.
  shift->cx = x0 + (x1 - x0) * 0.5;
  shift->cy = y0 + (y1 - y0) * 0.5;
  shift->sx = sx;
  shift->sy = sy;
  // Both points are converted before they are subtracted, since a shift between points in
  // different coordinates would be meaningless. FinishPlanDocument later uses the same converted
  // values.
  HostConvertViewPoint(&shift->sx, &shift->sy);
  HostConvertViewPoint(&shift->cx, &shift->cy);
  MoveDrawingObject(pasted, shift->sx - shift->cx, shift->sy - shift->cy);
  CommitDrawingGroup(pasted);
  HostReleaseGroup(pasted);
  return doc;
}

// Document kind with the shift, the database list, save, then close or
// redraw; the model becomes active again.  False when it was not saved.
bool FinishPlanDocument(DocContext* context, HostRef doc, const SheetShift& s,
                        const std::string& path) {
  DocKindAttr kind{};
  kind.kind = kFloorPlanKind;
  // The shift is stored in polar form: from (0, 0) to (300, 400) the length is 500, with the angle
  // of that line beside it.
  kind.angle = static_cast<float>(HostLineAngle(s.cx, s.cy, s.sx, s.sy));
  kind.length = static_cast<float>(HostDistance(s.cx, s.cy, s.sx, s.sy));
  if (GlobalVent->CreateDocKindType(doc))
    GlobalVent->AccessDocKind(&kind, false);
  // The document kind and this list are written before the save, so that the file on disk holds
  // them.
  if (ListAllBD) ListAllBD->WriteToDocument();
  const bool saved = HostSaveDocumentAs(doc, path.c_str()) != 0;
  if (!saved) ShowDocumentNotSaved(path);
  if (!GlobalVent->LibConfig().visibleDocs)
    HostCloseDocument(doc);
  else
    HostRedraw(2);
  // Later steps look layers up by number in the active document, so the model has to be in front
  // again before the next plan starts.
  if (context->document && HostObjectExists(context->document))
    HostSetObjParams(context->document, nullptr, 0, 1);
  return saved;
}

// The glue goes in only once some text is present, so the result never starts with it: "A" and "B"
// with "_" give "A_B", and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts, const char* glue) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : glue) + p;
  return out;
}

}  // namespace

std::string FloorPlanFileName(const std::string& designation, double elevation,
                              const std::string& label) {
  // Only the name part passes through SafeFileName; the folder is joined outside it so that its
  // separators are not treated as part of a file name.
  return ProjectFolderPart() +
         SafeFileName(DicString(ids::kPlanFileText) + designation +
                      DicString(ids::kAtElevationText) + Metres(elevation) +
                      "_(" + label + ")") +
         ".cdw";
}

std::string LevelPlanFileName(const std::string& level,
                              const std::vector<std::string>& designations) {
  return ProjectFolderPart() +
         SafeFileName(level + "_" + DicString(ids::kPlanFileText) +
                      Joined(designations, "_")) +
         ".cdw";
}

// The wording is singular for exactly one system and plural otherwise.
std::string LevelPlanTitle(const std::string& level,
                           const std::vector<std::string>& designations) {
  const int id =
      designations.size() == 1 ? ids::kSystemPlanText : ids::kSystemsPlanText;
  return level + ". " + DicString(id) + " " + Joined(designations, ", ") + ".";
}

// Picks one of three jobs: with levels listed, a plan for each chosen level; otherwise, with
// allSystems set, a plan for each plan layer; otherwise the current layer alone. The model's
// layers serve as working space, so their states are recorded first and put back after the first
// two jobs.
void BuildFloorPlans(DocContext* context) {
  const int current = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
  const LibraryConfig& lib = GlobalVent->LibConfig();
  std::vector<CLayer> saved;
  std::vector<int> planLayers;
  for (HostRef layer : DocumentLayers()) {
    const int number = HostLayerNumber(layer);
    uint32_t state = 0;
    ParamView row;
    ReadLayerAttr(number, &state, &row);
    if (state == 1 && row.section == 0) planLayers.push_back(number);
    HostLayerRecord rec = LayerRecordOf(layer);
    // The original state is recorded before the allSystems branch overwrites it; in the other
    // order the restore at the end would write back 2.
    saved.push_back({number, rec.state});
    if (lib.allSystems) {
      rec.state = 2;
      HostSetObjParams(layer, &rec, sizeof rec, -1);
    }
  }
  // Remembered before a plan is created, because each new document takes over as the active one
  // and FinishPlanDocument needs this reference to return.
  context->document = HostActiveDocument(1);
  HostDocumentRecord record{};
  HostGetObjParams(context->document, &record, sizeof record, -1);
  const std::vector<CListLayerLev>& levels = context->levels;
  HostRef last = 0;
  if (!levels.empty()) {
    for (size_t i = 0; i < levels.size(); ++i)
      if (levels[i].chosen) last = BuildLevelFloorPlan(context, i, record);
  } else if (lib.allSystems) {
    for (int number : planLayers) {
      HostSetCurrentLayer(number);
      BuildViewFloorPlan(context, number, record);
    }
  } else {
    // Without allSystems the loop above changed no layer, so this path leaves without the restore.
    BuildViewFloorPlan(context, current, record);
    return;
  }
  for (const CLayer& l : saved)
    SetStateWord(l.number, static_cast<int16_t>(l.state));
  HostSetCurrentLayer(current);
  // A single level's plan is brought to the front. The existence check matters because plans are
  // closed after saving when visibleDocs is off.
  if (levels.size() == 1 && last && HostObjectExists(last))
    HostSetObjParams(last, nullptr, 0, 1);
}

// Objects and their types are gathered first and regenerated in a second pass, so the layer is not
// being searched while its elements are rebuilt. The result is 1 whenever the layer holds macros,
// even if none is of the five types, and 0 for an empty layer.
int RegenerateViewDucts(HostRef layer) {
  const std::vector<HostRef> macros = ObjectsOf(HIK_MACROS, layer);
  if (macros.empty()) return 0;
  std::vector<std::pair<HostRef, int32_t>> regenerated;
  for (HostRef o : macros) {
    const int32_t type = GlobalVent->GetElementType(o);
    if (type == kRectElbow90 || type == kRectTee || type == kRoundDuct ||
        type == kRoundElbow90 || type == kRoundTee)
      regenerated.emplace_back(o, type);
  }
  for (const auto& [object, type] : regenerated) {
    CElement* e = GlobalVent->CreateElement(static_cast<uint32_t>(type));
    if (!e) continue;
    e->RegenerateFromObject(object);
    // The element object is only a helper for the one regeneration and belongs to this loop.
    delete e;
  }
  return 1;
}

// Draws the designations in the model itself, on the system's own layer, which is why that layer
// is made current first. BuildLevelFloorPlan copies the result to the buffer and then removes the
// leaders again.
bool CopySystemToPlan(DocContext* context, int number) {
  HostSetCurrentLayer(number);
  const HostRef layer = HostLayerByNumber(number);
  RegenerateViewDucts(layer);
  // Listed only after the regeneration, so the loop works on the elements as they stand now.
  const std::vector<HostRef> macros = ObjectsOf(HIK_MACROS, layer);
  if (macros.empty()) {
    ShowLibraryMessage(ids::kNotBuiltText);
    return false;
  }
  for (HostRef o : macros) {
    const int32_t type = GlobalVent->GetElementType(o);
    if (type <= 0) continue;
    ElementParams record;
    bool read = false;
    GlobalVent->ReadElementParams(type, o, &record, true, true, &read);
    if (!read) {
      // One unreadable element is noted and skipped; the rest of the system is still drawn.
      context->NoteUnreadable(type, o);
      continue;
    }
    // Only a straight duct's flag says whether it is designated: the same
    // byte means "on a chamber" to a grille and "no flexible inserts" to a
    // fan, so the other elements are left to DrawDesignation by type.
    if (IsStraightDuct(type) && !HasDesignation(record)) continue;
    HostHighlight(o, 0);
    DrawDesignation(context, type, record, kOnFloorPlan, 0);
  }
  return true;
}

// Builds one plan for all ticked systems of a level: choose the systems, settle the file name, set
// layer states, mark, draw designations, copy to the buffer, then let SetupFloorPlanSheet make the
// document. Returns 0 when nothing is ticked, the name is refused, marking is declined or no
// document is made.
HostRef BuildLevelFloorPlan(DocContext* context, size_t index,
                            HostDocumentRecord record) {
  const CListLayerLev level = context->levels[index];
  const int32_t key = level.layer;
  const std::string levelName = FieldText(level.name);
  vcl::TStringList layerList;
  std::vector<int> numbers;
  std::vector<std::string> designations;
  for (const CListLayerVent& s : context->systemLayers) {
    const int32_t of = s.level;
    // A system belongs to the level when its level field equals the level's layer number. The
    // three lists grow together, so equal indexes mean the same system.
    if (of != key || !s.note.ticked) continue;
    const int32_t number = s.note.layer;
    numbers.push_back(number);
    layerList.Add(std::to_string(number).c_str());
    designations.push_back(FieldText(s.note.designation));
  }
  if (numbers.empty()) return 0;
  const float elevation = level.elevation;
  const std::string path =
      designations.size() == 1
          ? FloorPlanFileName(designations[0], elevation, levelName)
          : LevelPlanFileName(levelName, designations);
  // The path and overwrite checks come before the first layer change, so a refusal here leaves the
  // model as it was.
  if (DocumentPathTooLong(path)) {
    ShowDocumentNotSaved(path);
    return 0;
  }
  if (!ConfirmDocumentOverwrite(nullptr, path.c_str())) return 0;
  auto listed = [&numbers](int n) {
    for (int m : numbers)
      if (m == n) return true;
    return false;
  };
  for (HostRef layer : DocumentLayers()) {
    const int n = HostLayerNumber(layer);
    // With level layer 3 and systems on 5 and 7, layers 5 and 7 get state 0, layer 3 gets 1 and
    // the others 2. BuildFloorPlans restores the saved states afterwards.
    SetLayerState(layer, listed(n) ? 0 : n == key ? 1 : 2);
  }
  const int scratch = NextFreeLayer();
  HostSetCurrentLayer(scratch);
  const bool build = MarkFloorPlanViews(context, &layerList);
  for (int n : numbers) SetDuctMarks(context, HostLayerByNumber(n), -1, 0);
  HostSetCurrentLayer(key);
  // The scratch layer is deleted only after the level's layer has become current, and before build
  // is tested, so declining the marks does not leave it behind.
  if (HostRef made = HostLayerByNumber(scratch)) DeleteDrawingObject(made);
  if (!build) return 0;
  for (int n : numbers) CopySystemToPlan(context, n);

  const HostRef group = HostOpenGroup(0);
  const HostRef line = HostDrawLine(0, 0, 0.01, 0.02, 1);
  HostCloseGroup();
  HostSetCurrentLayer(key);
  // The helper line has to go before the selection, or it would be copied to the plan with the
  // drawing.
  DeleteDrawingObject(line);
  HostSelectByFrame(group, 2, 0, 0, 0.0001, 0.0001);
  HostGroupToBuffer(group, 1);
  // Runs after the copy to the buffer: the plan keeps the leaders while the model loses them.
  for (int n : numbers) DeleteLayerLeaders(context, HostLayerByNumber(n));
  return SetupFloorPlanSheet(context, group, record, path,
                             LevelPlanTitle(levelName, designations),
                             kTitleOther, elevation, &layerList);
}

// Expects the drawing to be in the buffer already; group serves only to measure it for the sheet
// format and is released here. The document is returned even if saving failed or it was closed
// again, so a caller must check that it exists before using it.
HostRef SetupFloorPlanSheet(DocContext* context, HostRef group,
                            HostDocumentRecord record, const std::string& path,
                            const std::string& title, int16_t kind,
                            double elevation, vcl::TStringList* layers) {
  uint8_t format = 0, landscape = 0;
  double sx = 0, sy = 0;
  ChooseSheetFormat(nullptr, group, &format, &landscape, &sx, &sy);
  HostReleaseGroup(group);
  SheetShift shift;
  const HostRef doc =
      NewPlanDocument(record, format, landscape, sx, sy, &shift);
  if (!doc) {
    ShowDocumentNotSaved(path);
    return 0;
  }
  FillTitleBlock(nullptr, title.c_str(), kind, elevation);
  const int before = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
  // Layer numbers arrive as text written by BuildLevelFloorPlan. MarkFreeEndsNow takes no layer
  // argument, so each layer is made current before the call; a null list skips the step.
  for (int i = 0; layers && i < layers->Count(); ++i) {
    HostSetCurrentLayer(std::atoi(layers->Strings(i).c_str()));
    context->command.MarkFreeEndsNow();
  }
  HostSetCurrentLayer(before);
  FinishPlanDocument(context, doc, shift, path);
  return doc;
}

// Builds the plan of one system. The caller must have made layer number current, because the
// marking steps take the current layer rather than this argument. Returns 1 only when the plan was
// saved.
int BuildViewFloorPlan(DocContext* context, int number,
                       HostDocumentRecord record) {
  if (!HostActiveDocument(1)) {
    ShowLibraryMessage(ids::kNoDocumentText);
    return 0;
  }
  uint32_t state = 0;
  ParamView row;
  ReadLayerAttr(number, &state, &row);
  // The layer must belong to a system, not be a section, and be linked to a base layer; the linked
  // number is used below to fetch the floor's drawing, elevation and label.
  if (state != 1 || row.section != 0 || row.linked < 0) {
    ShowLibraryMessage(ids::kNotBuiltText);
    return 0;
  }
  const int base = row.linked;
  char designation[255] = {};
  SystemDesignation(nullptr, designation, row.kind, row.number);
  uint32_t baseState = 0;
  ParamView baseRow;
  ReadLayerAttr(base, &baseState, &baseRow);
  const double baseElevation = baseRow.value;
  const std::string path =
      FloorPlanFileName(designation, baseElevation, FieldText(baseRow.label));
  const HostRef layer = HostLayerByNumber(number);
  const bool build = MarkFloorPlanView(context);
  SetDuctMarks(context, HostGetCurrent(HOST_CURRENT_LAYER), -1, 0);
  if (!build) return 0;
  if (DocumentPathTooLong(path)) {
    ShowDocumentNotSaved(path);
    return 0;
  }
  if (!ConfirmDocumentOverwrite(nullptr, path.c_str())) return 0;
  const bool all = GlobalVent->LibConfig().allSystems != 0;
  // Under allSystems every layer was put in state 2, so this floor's base is switched to 1 for the
  // copy and back to 2 once the plan is done.
  if (all) SetStateWord(base, 1);

  const HostRef group = HostOpenGroup(0);
  const HostRef line = HostDrawLine(0, 0, 0.01, 0.02, 1);
  HostCloseGroup();
  HostSetCurrentLayer(base);
  // The base layer's objects are added one by one, so the floor drawing travels in the same group
  // as the system's elements.
  for (HostRef o : ObjectsOf(HIK_LAYER_OBJECTS, HostLayerByNumber(base)))
    HostAddToGroup(group, o);
  HostSetCurrentLayer(number);
  // Has to precede the loop below, which lists the macros afresh and adds them to the group.
  RegenerateViewDucts(layer);
  int counted = 0;
  for (HostRef o : ObjectsOf(HIK_MACROS, layer)) {
    const int32_t type = GlobalVent->GetElementType(o);
    if (type <= 0) continue;
    ElementParams rec;
    bool read = false;
    GlobalVent->ReadElementParams(type, o, &rec, true, true, &read);
    if (!read) {
      context->NoteUnreadable(type, o);
      continue;
    }
    // Counts only elements that could be read: of three macros, one with type 0 and one
    // unreadable, the count is 1. The floor drawing does not count, so a plan with no elements is
    // refused.
    ++counted;
    HostAddToGroup(group, o);
    if (HasDesignation(rec) && IsStraightDuct(type)) {
      HostHighlight(o, 0);
      if (HostRef leader = DrawDesignation(context, type, rec, kOnFloorPlan, 0))
        HostAddToGroup(group, leader);
    }
  }
  // Removed before the sheet is chosen, since a line at the origin could stretch the measured
  // extent of the group.
  DeleteDrawingObject(line);
  if (counted == 0) {
    ShowLibraryMessage(ids::kNotBuiltText);
    HostReleaseGroup(group);
    return 0;
  }
  uint8_t format = 0, landscape = 0;
  double sx = 0, sy = 0;
  ChooseSheetFormat(nullptr, group, &format, &landscape, &sx, &sy);
  HostGroupToBuffer(group, 1);
  HostReleaseGroup(group);
  // Safe for the plan only at this point, because the buffer already holds the leaders.
  DeleteLayerLeaders(context, layer);

  SheetShift shift;
  const HostRef doc =
      NewPlanDocument(record, format, landscape, sx, sy, &shift);
  if (!doc) {
    ShowDocumentNotSaved(path);
    SetStateWord(base, all ? 2 : 1);
    return 0;
  }
  // The plan is the active document now, so this selects the layer of that number there and not in
  // the model.
  HostSetCurrentLayer(number);
  FillTitleBlock(nullptr, designation, kTitleFloorPlan, baseElevation);
  const bool saved = FinishPlanDocument(context, doc, shift, path);
  // Comes after FinishPlanDocument because the layer is looked up by number in the active
  // document, which is the model again by then.
  SetStateWord(base, all ? 2 : 1);
  // For a single system the plan is brought to the front, provided it was left open; under
  // allSystems the model stays active for the next layer.
  if (!all && HostObjectExists(doc)) HostSetObjParams(doc, nullptr, 0, 1);
  return saved ? 1 : 0;
}
