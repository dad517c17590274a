/*
 * Collects the priced items of one system or of all systems and writes them as a text estimate
 * with '#' between the fields. ExportEstimate settles the systems and reads the materials first,
 * since duct names look them up later. WriteEstimateFile then walks the elements; each one that
 * reads is passed on as ductwork, a fan or another element, and all three ways end in
 * AddEstimateItem, which adds equal items up in the command's per-category lists. EstimateFileText
 * turns the filled lists into numbered lines, so it has to run after the walk.
 */
#include "smetavent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cdic.h"
#include "dlg.h"
#include "doclayers.h"
#include "docmaterials.h"
#include "docsheet.h"
#include "docspec.h"
#include "docvent.h"
#include "element.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "nativepath.h"
#include "servisv.h"
#include "stopfire.h"
#include "storedcode.h"
#include "strids.h"
#include "textbuf.h"
#include "vcl/sysutils.h"
#include "ventcnl.h"
#include "ventos.h"
#include "ventrad.h"
#include "ventroof.h"
#include "wholefile.h"

namespace {

constexpr int kFirstDriveText = ids::kManualText;
constexpr int kLastDrive = 4;  // 1606 "ручной" .. 1610 "ниппель"
constexpr int kLastPurpose = 12;  // 1850 .. 1862 "Дымовые"
// Designs are printed as numbers, counts added up: beyond these a stored
// value is no design or count of a catalogue.
constexpr int kLastDesign = 9999;
constexpr int kLastCount = 9999;
// Each duct shape has four categories in a row: 3 to 6 are round and 7 to 10 rectangular, the last
// of each four for materials outside the standard ones.
constexpr int kFirstRoundCategory = 3;
constexpr int kFirstRectCategory = 7;

// A text of this file's source (UTF-8) as the library's bytes.
std::string W(const char* utf8) { return FormText(utf8).c_str(); }

// What the file writes for a category.
struct EstimateCategory {
  const char* code;
  const char* unit;
  const char* group;  // the group line after its first three fields
  const char* note;
};

constexpr const char* kRoundGroup =
    "Воздуховод круглого сечения#  #0#0#Изготовитель, Диаметр и высота "
    "установки#*";
constexpr const char* kRectGroup =
    "Воздуховод прямоугольного сечения#  #0#0#Изготовитель, Периметр и высота "
    "установки#*";

// The row index is the category number passed to AddEstimateItem, so rows cannot be reordered
// alone. Rows 0 and 1 are filled by AddFanItems, 3 to 10 by the ducts.
constexpr EstimateCategory kCategories[CSmetaVent::kCategories] = {
    {"31020001", "шт",
     "Вентилятор#  #0#0#Изготовитель,Конструкция и способ установки#*", ""},
    {"31130003", "шт", "Виброизолятор#  #0#0#Изготовитель,Тип#*", ""},
    {"31130003", "шт",
     "Вставка гибкая#  #0#0#Изготовитель,Тип и номер вентилятора#*", ""},
    {"31040001", "м2", kRoundGroup, ""},
    {"31040002", "м2", kRoundGroup, ""},
    {"31040003", "м2", kRoundGroup, ""},
    {"00000000", "м2", kRoundGroup,
     "вентиляция и кондиционирование воздуха, воздуховоды круглого сечения, "
     "нетиповой материал"},
    {"31040005", "м2", kRectGroup, ""},
    {"31040006", "м2", kRectGroup, ""},
    {"31040007", "м2", kRectGroup, ""},
    {"00000000", "м2", kRectGroup,
     "вентиляция и кондиционирование воздуха, воздуховоды прямоугольного "
     "сечения, нетиповой материал"},
    {"31090001", "шт",
     "Заслонка,клапан воздушный регулирующий#  #0#0#Изготовитель,Тип и высота "
     "установки#*",
     ""},
    {"31060001", "шт",
     "Воздухораспределитель#  #0#0#Изготовитель,Тип и высота установки#*", ""},
    {"31070001", "шт",
     "Воздухораспределитель.Решетка#  #0#0#Изготовитель,Тип и высота "
     "установки#*",
     ""},
    {"3107XXXX", "шт",
     "Шумоглушитель#  #0#0#Изготовитель,Тип и высота установки#*", ""},
    {"", "", "", ""},
};

bool NonStandardCategory(int c) { return c == 6 || c == 10; }

// Millimetres rounded for a size or height class; a value no drawing holds
// (not finite, or beyond a thousand kilometres) is taken as the largest.
long RoundedMm(double v) {
  constexpr double kLimit = 1e9;
  // Written as a negated comparison so that a NaN also takes this way out; converting it or a
  // value too large for long would be undefined.
  if (!(v < kLimit)) return static_cast<long>(kLimit);
  if (v < -kLimit) return -static_cast<long>(kLimit);
  return static_cast<long>(v + 0.5);
}

// The drive of a control damper by its stored code; none outside the list.
std::string ControlDamperDrive(int code) {
  return StoredCode(code, 0, kLastDrive) < 0
             ? std::string()
             : DicString(kFirstDriveText + code);
}

// "Изготовитель=<catalogue title>, ".
std::string MakerText(CSmetaVent* command, const ElementParams& record) {
  // Names built on this prefix keep the same article from two catalogues on separate rows.
  return W("Изготовитель=") +
         DatabaseTitle(&command->Context(),
                       FieldText(record.database).c_str()) +
         ", ";
}

// The sizes of end 1 as the dampers and silencers give them.
std::string SectionSumText(double a1, double b1) {
  return W(b1 >= 0.1 ? ", Периметр=" : ", Диаметр=") +
         PrintfText("%.0f", a1 + b1) + W("мм");
}

// The fan values of an element of the fan types built so far; false for
// another type.
bool ReadFanEstimate(CElement* e, int type, FanEstimate* fan) {
  // Copies what the estimate needs out of the element, so the element can be deleted before the
  // item is made. A purpose outside its range becomes a negative code, which AddFanItems prints as
  // an empty text; a bad isolator count becomes 0 and gives no isolator row.
  fan->type = type;
  if (type == kRadialFan) {
    // The radial fan keeps its selection in the element itself.
    const RadialFanData& f = static_cast<CVentRad*>(e)->Fan();
    const int16_t design = f.design, purpose = f.purpose, count = f.isolators;
    fan->design = StoredCode(design, 0, kLastDesign);
    fan->purpose = StoredCode(purpose, 0, kLastPurpose);
    fan->height = static_cast<CVentRad*>(e)->GetMountingHeight();
    fan->isolator = FieldText(f.isolator);
    fan->isolators = StoredCode(count, 0, kLastCount, 0);
    return true;
  }
  if (type == kAxialFan) {
    auto* v = static_cast<CVentOs*>(e);
    const CDtaOsVent& row = v->Row();
    const float design = row.kIsp, purpose = row.kNazn, count = row.kol_vizol;
    fan->design = StoredCode(design, 0, kLastDesign);
    fan->purpose = StoredCode(purpose, 0, kLastPurpose);
    fan->height = v->GetMountingHeight();
    fan->isolator = FieldText(row.tip_vizol);
    fan->isolators = StoredCode(count, 0, kLastCount, 0);
    return true;
  }
  if (type == kRoofFan) {
    auto* v = static_cast<CVentRoof*>(e);
    // A roof fan's design is its discharge.
    const float design = v->Row().Vbros, purpose = v->Row().kNazn;
    fan->design = StoredCode(design, 0, kLastDesign);
    fan->purpose = StoredCode(purpose, 0, kLastPurpose);
    fan->height = v->GetMountingHeight();
    return true;
  }
  if (type == kRectDuctFan) {
    auto* v = static_cast<CVentCnl*>(e);
    // The purpose the dialog chose by: the table's Orient column, the
    // row's second number (its first, kNazn, is the design).
    const float purpose = v->Row().kNazn;
    fan->purpose = StoredCode(purpose, 0, kLastPurpose);
    fan->height = v->GetMountingHeight();
    return true;
  }
  if (type == kRoundDuctFan) {
    auto* v = static_cast<CVentCnl2*>(e);
    const float purpose = v->Row().kNazn;
    fan->purpose = StoredCode(purpose, 0, kLastPurpose);
    fan->height = v->GetMountingHeight();
    return true;
  }
  return false;
}

// One library element of the walk; false when its data block does not
// read.
bool AddObjectItems(CSmetaVent* command, HostRef object, int type,
                    double floor) {
  // Fans need more than the record: their selection sits in the element, which is therefore
  // created and filled from the object. Other types manage with the record alone. False means only
  // that the data block did not read; an element that yields no item still returns true.
  ElementParams record;
  if (!IsFanType(type)) {
    bool read = false;
    GlobalVent->ReadElementParams(type, object, &record, true, true, &read);
    if (!read) return false;
    AddElementItems(command, type, record, floor);
    return true;
  }
  CElement* e = GlobalVent->CreateElement(static_cast<uint32_t>(type));
  if (!e) return true;  // a fan kind without its element yet
  const bool read =
      ReadElementFromObject(&record, e, object, true, true) != nullptr;
  FanEstimate fan;
  const bool known = read && ReadFanEstimate(e, type, &fan);
  delete e;
  if (!read) return false;
  if (known) AddFanItems(command, fan, record);
  return true;
}

}  // namespace

CSmetaVent::CSmetaVent() {
  LifetimeLog().push_back("+CSmetaVent");
  for (int c = 0; c < kCategories; ++c) {
    names[c] = new vcl::TStringList();
    quantities[c] = new vcl::TStringList();
    prices[c] = new vcl::TStringList();
  }
}

CSmetaVent::~CSmetaVent() {
  CSmetaVent::Finish();
  LifetimeLog().push_back("-CSmetaVent");
}

void CSmetaVent::Finish() {
  CDocVent::Finish();
  for (int c = 0; c < kCategories; ++c) {
    delete names[c];
    delete quantities[c];
    delete prices[c];
    // The pointers are cleared after deletion, so the destructor's call after an explicit Finish
    // frees no list twice; AddEstimateItem and EstimateFileText skip a category whose name list is
    // null.
    names[c] = quantities[c] = prices[c] = nullptr;
    sums[c].clear();
    keys[c].clear();
  }
}

void CSmetaVent::ExportEstimate() {
  if (!HostActiveDocument(1)) return;
  if (!CheckDocumentKind(0, true)) return;
  if (!ChooseDocumentSystems(this, 116)) return;
  ReadMaterials(&Context());
  if (GlobalVent->LibConfig().allSystems) {
    if (systems_.empty()) return;
    currentSystem_ = systems_.front();
    WriteEstimateFile(this, currentSystem_.kind, currentSystem_.number, true);
  } else {
    uint32_t state = 0;
    ParamView view;
    ReadLayerAttr(HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER)), &state,
                  &view);
    if (state == 0 || static_cast<int32_t>(state) == -1) {
      ShowLibraryMessage(ids::kNoSystemText);
      return;
    }
    currentSystem_.kind = view.kind;
    currentSystem_.number = view.number;
    WriteEstimateFile(this, view.kind, view.number, false);
  }
  // Covers the ways out of WriteEstimateFile before its own report, such as a refusal to
  // overwrite.
  Context().ReportUnreadable();
}

// One system gives a name ending in its designation, such as "_П1.txt"; all systems share one file
// without it. Both texts are made fit for a file name before they are joined, so the folder part
// is left as it is.
std::string EstimateFilePath(int kind, int number, bool all) {
  std::string path =
      ProjectFolderPart() + SafeFileName(DicString(ids::kEstimateFileText));
  if (!all) {
    char designation[255] = {};
    SystemDesignation(nullptr, designation, kind, number);
    path += "_" + SafeFileName(designation);
  }
  return path + ".txt";
}

// The walk comes before the question about overwriting, so a system without elements never asks
// it. Items are added to what the lists already hold, so the command must arrive with empty lists.
// Elements that do not read are noted and left out, and the file is still written.
void WriteEstimateFile(CSmetaVent* command, int kind, int number, bool all) {
  if (!command->Context().document) {
    ShowLibraryMessage(ids::kNoDocumentText);
    return;
  }
  const std::string path = EstimateFilePath(kind, number, all);
  int elements = 0;
  HostRef floorLayer = 0;
  double floor = 0;
  WalkSystemElements(kind, number, all,
                     [&](HostRef layer, HostRef o, int type) {
                       // Unreadable elements count too, so a system made up only of those is not
                       // reported as not built.
                       ++elements;
                       if (layer != floorLayer) {
                         ParamView view;
                         ReadLayerSystem(HostLayerNumber(layer), &view);
                         floor = static_cast<float>(LinkedFloorElevation(view));
                         floorLayer = layer;
                       }
                       if (!AddObjectItems(command, o, type, floor))
                         command->Context().NoteUnreadable(type, o);
                     });
  if (elements == 0) {
    ShowLibraryMessage(ids::kNotBuiltText);
    return;
  }
  const std::string native = NativeFilePath(path);
  if (vcl::FileExists(path.c_str())) {
    const std::string question = DicString(ids::kFileText) + " \"" + path +
                                 "\" " + DicString(ids::kExistsText) + "\n" +
                                 DicString(ids::kOverwriteQuestion);
    if (!AskYesNo(question.c_str())) return;
  }
  // The file is replaced whole: a failed write keeps the old one, names
  // the path and the system's reason and ends the export without saying
  // it is done.
  const int failed = WriteWholeFile(native, EstimateFileText(command));
  if (failed)
    HostErrorMessage((DicString(ids::kWriteErrorText) + " " + path + ": " +
                      SystemErrorText(failed))
                         .c_str());
  // The skipped elements are told before the file is said to be done.
  command->Context().ReportUnreadable();
  if (!failed) ShowLibraryInfo(ids::kEstimateDoneText);
}

// Lines are numbered from the header's 1. A group line has the header as parent, an item line the
// number of its group: with one fan and one round duct item the group lines are 2 and 4 and the
// items 3 and 5, pointing to 2 and 4.
std::string EstimateFileText(const CSmetaVent* command) {
  std::string out = W("1#0#0#Проект#  #0#0#Tolbuxom#*") + "\r\n";
  int line = 1, group = 0;
  bool roundGroup = false, rectGroup = false;
  for (int c = 0; c < CSmetaVent::kCategories; ++c) {
    const vcl::TStringList* names = command->names[c];
    if (!names || names->Count() == 0) continue;
    const EstimateCategory& cat = kCategories[c];
    // The four round categories share one group line and so do the rectangular ones; only the
    // first filled one writes it. This works because the categories of a shape follow each other,
    // so group still holds their number.
    bool due = true;
    if (c >= kFirstRoundCategory && c < kFirstRectCategory) {
      due = !roundGroup;
      roundGroup = true;
    } else if (c >= kFirstRectCategory && c <= 10) {
      due = !rectGroup;
      rectGroup = true;
    }
    if (due) {
      group = ++line;
      out += std::to_string(group) + "#1#0#" + W(cat.group) + "\r\n";
    }
    for (int j = 0; j < names->Count(); ++j) {
      ++line;
      out += std::to_string(line) + "#" + std::to_string(group) + "#" +
             (NonStandardCategory(c) ? "6" : "5") + "#" + cat.code + "#" +
             W(cat.unit) + "#" + command->quantities[c]->Strings(j).c_str() +
             "#" + command->prices[c]->Strings(j).c_str() + "#" +
             names->Strings(j).c_str() + "#" + W(cat.note) + "*\r\n";
    }
  }
  return out;
}

std::string EstimatePrice(double value) {
  return vcl::FormatFloat("#,###0.00", value).c_str();
}

// The separators follow the regional settings, so AddEstimateItem keeps running areas as numbers
// in sums and does not read this text back.
std::string EstimateArea(double value) {
  return vcl::FormatFloat("#,###0.000", value).c_str();
}

// Adds to the row with the same key and the same name, ignoring case, or appends a row. Names,
// quantities, prices, sums and keys are parallel, so an append must touch all five. The price of
// the first item stays; later ones add only their quantity. Areas 1.250 and 0.750 add up to 2.000.
void AddEstimateItem(CSmetaVent* command, int category, const std::string& name,
                     const std::string& quantity, bool whole,
                     const std::string& price, int key) {
  if (category < 0 || category >= CSmetaVent::kCategories) return;
  vcl::TStringList* names = command->names[category];
  vcl::TStringList* quantities = command->quantities[category];
  std::vector<double>& sums = command->sums[category];
  std::vector<int>& keys = command->keys[category];
  if (!names) return;
  // Areas come as "%.3f" texts: read with '.'.
  const double area = whole ? 0.0 : std::strtod(quantity.c_str(), nullptr);
  const vcl::AnsiString wanted = name.c_str();
  int row = -1;
  for (int j = 0; j < names->Count(); ++j) {
    if (keys[static_cast<size_t>(j)] == key &&
        vcl::SameText(names->Strings(j), wanted)) {
      row = j;
      break;
    }
  }
  if (row < 0) {
    names->Add(wanted);
    quantities->Add(whole ? quantity.c_str() : EstimateArea(area).c_str());
    command->prices[category]->Add(price.c_str());
    sums.push_back(area);
    keys.push_back(key);
    return;
  }
  const size_t r = static_cast<size_t>(row);
  if (whole) {
    const int sum = vcl::StrToIntDef(quantities->Strings(row), 0) +
                    vcl::StrToIntDef(quantity.c_str(), 0);
    quantities->SetStrings(row, std::to_string(sum).c_str());
  } else {
    sums[r] += area;
    quantities->SetStrings(row, EstimateArea(sums[r]).c_str());
  }
}

// Returns the first bound, in tonnes, that the mass does not exceed; the sign tells AddFanItems
// which word to print. 100 kg is 0.1 t and gives 0.12 ("до"), 7000 kg gives -6.5 ("свыше").
float MassCategoryBound(float massKg) {
  static constexpr float kBounds[] = {0.05f, 0.12f, 0.4f, 0.6f,
                                      1.1f,  2.5f,  3.5f, 6.5f};
  const double tonnes = massKg * 0.001;
  for (float b : kBounds)
    if (tonnes <= static_cast<double>(b)) return b;
  return -6.5f;
}

// Takes the higher of two heights in millimetres, less the floor when relative is set; a limit
// belongs to the lower class. Heights of 5500 and 6200 with a floor at 3000 give 3200, which is
// "от 3 до 5".
std::string HeightClassText(double floor, double a, double b, bool relative) {
  double h = std::max(a, b);
  if (relative) h -= floor;
  const long mm = RoundedMm(h);
  const char* cls = mm <= 3000    ? "до 3"
                    : mm <= 5000  ? "от 3 до 5"
                    : mm <= 8000  ? "от 5 до 8"
                    : mm <= 10000 ? "от 8 до 10"
                                  : "свыше 10";
  return W("Высота установки= ") + W(cls) + W(" метров");
}

// Besides returning the text it writes record->area from the chosen end's size and record->L, so L
// has to be the length of the piece before the call and AddDuctEstimateItem has to come after it.
// A 400 x 200 end has a perimeter of 1200, class "от 1000 мм до 1800 мм"; with L = 2500 the area
// is 1.2 * 2.5 = 3 square metres.
std::string DuctSizeClassText(CSmetaVent* command, bool round,
                              ElementParams* record, int end, double floor,
                              double a, double b) {
  const EndParams& e = record->end[end == 2 ? 1 : 0];
  const double A = e.A, B = e.B;
  std::string text;
  double perimeter = 0;
  if (round) {
    const long d = RoundedMm(A);
    static constexpr struct {
      long upTo;
      const char* text;
    } kClasses[] = {{160, "до 160 мм,"},
                    {315, "от 160 мм до 315 мм,"},
                    {500, "от 315 мм до 500 мм,"},
                    {630, "от 500 мм до 630 мм,"},
                    {900, "от 630 мм до 900 мм,"},
                    {1400, "от 900 мм до 1400 мм,"},
                    {1600, "от 1400 мм до 1600 мм,"}};
    const char* cls = "свыше 1600 мм,";
    // The limits rise, so the first one that is not exceeded is the class; 160 still falls under
    // "до 160 мм".
    for (const auto& k : kClasses) {
      if (d <= k.upTo) {
        cls = k.text;
        break;
      }
    }
    text = W("Диаметр ") + W(cls);
    perimeter = A * 3.1416 * 0.001;
  } else {
    const long p = RoundedMm(2 * A + 2 * B);
    static constexpr struct {
      long upTo;
      const char* text;
    } kClasses[] = {{520, "до 520 мм,"},
                    {1000, "от 520 мм до 1000 мм,"},
                    {1800, "от 1000 мм до 1800 мм,"},
                    {2000, "от 1800 мм до 2000 мм,"},
                    {3600, "от 2000 мм до 3600 мм,"},
                    {4500, "от 3600 мм до 4500 мм,"},
                    {5200, "от 4500 мм до 5200 мм,"},
                    {6000, "от 5200 мм до 6000 мм,"},
                    {7200, "от 6000 мм до 7200 мм,"}};
    const char* cls = "свыше 7200 мм,";
    for (const auto& k : kClasses) {
      if (p <= k.upTo) {
        cls = k.text;
        break;
      }
    }
    text = W("Периметр ") + W(cls);
    perimeter = (2 * A + 2 * B) * 0.001;
  }
  const double length = record->L;
  record->area = static_cast<float>(perimeter * length * 0.001);
  text += " " + W("Материал=");
  const int32_t code = record->mat.code;
  const int index = FindMaterial(&command->Context(), code);
  // A code missing from the material list leaves the material text empty. Thickness is printed
  // only when both it and the density exceed 0.001, and being part of the name it keeps sheets of
  // different printed thickness on separate rows.
  if (index >= 0) {
    const std::string name = FieldText(
        command->Context().materials[static_cast<size_t>(index)].name);
    const float thickness = record->mat.thickness,
                density = record->mat.density;
    if (thickness > 0.001f && density > 0.001f)
      text +=
          PrintfText("%s, %s=%.2f, ", name.c_str(),
                     DicString(ids::kSheetThicknessText).c_str(), thickness);
    else
      text += name + ", ";
  }
  return text + HeightClassText(floor, a, b, true);
}

// The shape comes from the first end: a B of 0.1 or more means rectangular. Material codes 1, 2
// and 15 share the first category of the shape, 3 has the second and 13 the third. Any other goes
// to the fourth with its code as key, so equal names of different materials are not added up.
// Round with code 3 gives category 4, rectangular with code 7 gives 10.
void AddDuctEstimateItem(CSmetaVent* command, const std::string& name,
                         ElementParams record) {
  const double b1 = record.end[0].B;
  const int first = b1 >= 0.1 ? kFirstRectCategory : kFirstRoundCategory;
  const int32_t code = record.mat.code;
  int category = first + 3;
  int key = code;
  if (code == 1 || code == 2 || code == 15) {
    category = first;
    key = 0;
  } else if (code == 3) {
    category = first + 1;
    key = 0;
  } else if (code == 13) {
    category = first + 2;
    key = 0;
  }
  const float area = record.area;
  AddEstimateItem(command, category, name, PrintfText("%.3f", area), false,
                  W("0,00"), key);
}

// Breaks a fitting into straight pieces and adds each as an area of its own. The record is a copy
// whose L is overwritten for each piece, so the original lengths are taken out first. For the
// elbows the length is the arc of the centre line.
void AddDuctItems(CSmetaVent* command, int type, ElementParams record,
                  double floor) {
  const std::string s = MakerText(command, record);
  const double a1 = record.end[0].A, b1 = record.end[0].B;
  const double m = std::max(a1, b1), r = record.R, l = record.L;
  const double z1 = record.end[0].z, z2 = record.end[1].z, z3 = record.end[2].z,
               z4 = record.z4;
  auto piece = [&](double length, int end, bool round, double a, double b) {
    record.L = length;
    const std::string name =
        s + DuctSizeClassText(command, round, &record, end, floor, a, b);
    AddDuctEstimateItem(command, name, record);
  };
  auto distance = [](double x1, double y1, double zz1, double x2, double y2,
                     double zz2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) +
                     (zz2 - zz1) * (zz2 - zz1));
  };
  constexpr double kTurn = 6.2832;
  switch (static_cast<ElemType>(type)) {
    case kRectDuct:
    case kRectTap:
      piece(l, 1, false, z1, z2);
      break;
    case kRectSOffset:
      // The slanted length: 400 along and 300 across give 500.
      piece(std::sqrt(l * l + r * r), 1, false, z1, z2);
      break;
    case kRectElbow90:
      // A quarter turn at the centre line, half the larger side beyond R: m = 400 and R = 100 give
      // 300 * 6.2832 * 0.25, about 471 mm.
      piece((m * 0.5 + r) * kTurn * 0.25, 1, false, z1, z2);
      break;
    case kRectElbow45:
      piece((m * 0.5 + r) * kTurn * 0.125, 1, false, z1, z2);
      break;
    // The first piece is measured between ends 1 and 2 with the size of end 1, the second from the
    // fourth point to end 2 with the size of end 2.
    case kRectTee: {
      const EndParams e1 = record.end[0], e2 = record.end[1];
      const double x4 = record.x4, y4 = record.y4;
      piece(distance(e1.x, e1.y, e1.z, e2.x, e2.y, e2.z), 1, false, z1, z3);
      piece(distance(x4, y4, z4, e2.x, e2.y, e2.z), 2, false, z4, z2);
      break;
    }
    case kRectTransition:
    case kRectRoundTransition:
      // Each half of the length takes the size of its own end, so the change of section is
      // averaged.
      piece(l * 0.5, 1, false, z1, z2);
      piece(l * 0.5, 2, false, z1, z2);
      break;
    case kRoundDuct:
    case kRoundTap:
      piece(l, 1, true, z1, z2);
      break;
    case kRoundElbow90:
      piece((a1 * 0.5 + r) * kTurn * 0.25, 1, true, z1, z2);
      break;
    case kRoundElbow45:
      piece((a1 * 0.5 + r) * kTurn * 0.125, 1, true, z1, z2);
      break;
    case kRoundTee:
      piece(l, 1, true, z1, z3);
      // R serves as the length of the second piece here, not as a radius.
      piece(r, 2, true, z4, z2);
      break;
    case kRoundTransition:
      piece(l * 0.5, 1, true, z1, z2);
      piece(l * 0.5, 2, true, z1, z2);
      break;
    // These types bring no duct area. They are listed in place of a default so that a compiler
    // checking enum switches can report a type added later.
    case kCeilingDiffuser:
    case kRectDamper:
    case kRoundDamper:
    case kRadialFan:
    case kRectInsert:
    case kRoundInsert:
    case kGrille:
    case kPlenumChamber:
    case kAxialFan:
    case kRoofFan:
    case kRectDuctFan:
    case kRoundDuctFan:
    case kRectFireDamper:
    case kRoundFireDamper:
    case kRectSilencer:
    case kRoundSilencer:
    case kDuctRun:
      break;
  }
}

// A fan makes one item of quantity 1, so equal fans become a count on one row. The mass category
// and height class are part of the name; the height is used as it stands, with no floor
// subtracted.
void AddFanItems(CSmetaVent* command, const FanEstimate& fan,
                 const ElementParams& record) {
  const char* kind = ElemTypeFacts(fan.type).estimate.fanKind;
  if (*kind == '\0') return;
  const std::string s = MakerText(command, record);
  std::string name = s + W("Вентилятор=") + W(kind);
  if (fan.design != -1)
    name += W(", Конструктивное исполнение=") + std::to_string(fan.design);
  // A purpose code outside the list reads as unknown: no text.
  name +=
      W(", Исполнение по назначению=") +
      (fan.purpose >= 0 ? DicString(ids::kFirstPurposeText + fan.purpose) : "");
  const float mass = record.mass;
  const float bound = MassCategoryBound(mass);
  name += PrintfText(W(", Масса, категория= %s %.3f, ").c_str(),
                     W(bound >= 0 ? "до" : "свыше").c_str(), std::fabs(bound));
  name += HeightClassText(0.0, fan.height, fan.height, false);
  const float price = record.p;
  AddEstimateItem(command, 0, name, "1", true, EstimatePrice(price));
  // Isolators become a row of their own at price zero, with the count stored for the fan, so those
  // of several fans add up when maker and type agree.
  if (fan.isolators != 0)
    AddEstimateItem(command, 1, s + W("Тип=") + fan.isolator,
                    std::to_string(fan.isolators), true, W("0,00"));
}

// Ductwork is passed on to be measured by area; the rest counts as one piece each. The type's
// facts choose the layout of the name and the category, and a type without a line or with a
// negative category gives no item.
void AddElementItems(CSmetaVent* command, int type, ElementParams record,
                     double floor) {
  if (ElemTypeHas(type, kDuctworkType)) {
    AddDuctItems(command, type, record, floor);
    return;
  }
  const std::string s = MakerText(command, record);
  const double z1 = record.end[0].z, z2 = record.end[1].z;
  const double a1 = record.end[0].A, b1 = record.end[0].B;
  const std::string n = FieldText(record.mat.name);
  const std::string h = ", " + HeightClassText(floor, z1, z2, true);
  const float p = record.p;
  const std::string price = EstimatePrice(p);
  int variant = record.variant;
  // Round damper variants above 9 are reduced by 10 before the drive is looked up, so 12 reads as
  // drive 2; unreduced it would fall outside the control damper's drive list.
  if (type == kRoundDamper && variant > 9) variant -= 10;
  const ElemEstimateFacts& facts = ElemTypeFacts(type).estimate;
  std::string name;
  switch (facts.line) {
    case EstimateLine::kTerminal:
      name = s + W("Тип=") + n + h;
      break;
    case EstimateLine::kDamper:
      name = s + W("Тип=") + n + W(", Сечение=") +
             W(b1 > 0.1 ? "прямоугольное, " : "круглое, ") + W("Привод=") +
             (IsFireDamper(type) ? GetDriveName(variant)
                                 : ControlDamperDrive(variant)) +
             SectionSumText(a1, b1) + h;
      break;
    case EstimateLine::kInsert:
      // The variant holds the fan number in hundredths: 630 stands for 6.30.
      name =
          s + W("Тип=") + n + ", " +
          PrintfText(W("Номер вентилятора=%.2f, ").c_str(), variant / 100.0) +
          HeightClassText(floor, z1, z2, true);
      break;
    case EstimateLine::kSilencer:
      name = s + W("Тип=") + n + W(", Сечение=") +
             W(b1 > 0.1 ? "прямоугольное" : "круглое") +
             SectionSumText(a1, b1) + h;
      break;
    case EstimateLine::kNone:
      return;
  }
  const int category = facts.category;
  if (category < 0) return;
  AddEstimateItem(command, category, name, "1", true, price);
}
