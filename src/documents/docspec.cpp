/*
 * Makes the bill of materials of one system, or the summary of all systems, and saves it as a host
 * specification document. The path and the overwrite question are settled first; then each element
 * found is turned into a name text and a second text, and elements with equal texts are merged
 * into rows of a table. The document is created only after that, filled row by row, given its
 * title block and saved. Since rows are matched by their printed text, a change in the wording of
 * a name also changes which elements are counted together. Catalogue titles and materials come
 * from the command's context, where the titles are cached.
 */
#include "docspec.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "cdic.h"
#include "convert.h"
#include "cutrect.h"
#include "dlg.h"
#include "doccontext.h"
#include "doclayers.h"
#include "docmaterials.h"
#include "docsheet.h"
#include "docvent.h"
#include "element.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "nativepath.h"
#include "servisv.h"
#include "storedcode.h"
#include "strids.h"
#include "textbuf.h"

namespace {

constexpr int kColumns = 15;
constexpr int kEquipmentSection = 5;
// Equal to kColumns in value only: this one goes into the section argument of HostBeginSpecRow,
// kColumns into the argument before it, so either may change alone.
constexpr int kOtherSection = 15;
constexpr int kTitleColumn = 22;  // the title starts at the 23rd character
constexpr size_t kLineLength = 254;

// How the bill lists a type's elements (nothing special for a number that
// is no type).
const ElemSpecFacts& SpecOf(int type) { return ElemTypeFacts(type).spec; }

// The section a type's rows are written in.
int SectionOf(int type) {
  return SpecOf(type).equipmentSection ? kEquipmentSection : kOtherSection;
}

std::string Grouped(double value) { return FormatGroupedNumber(value).c_str(); }

// One row of the bill.
struct SpecRow {
  // Type, texts and title come from the element that opened the row; elements merged into it later
  // change only the amounts.
  int type;
  std::string name, second, title;
  // Running metres for types counted by length, otherwise pieces.
  double quantity;
  // Mass of one metre or of one piece. WriteRows multiplies it by the whole metres for a metre
  // type and prints it as it stands for a piece.
  double mass;
  // Sum over every element merged into the row, unlike the mass.
  double area;
};

// The rows of one document, in order of first appearance.
class SpecTable {
 public:
  explicit SpecTable(bool summary) : summary_(summary) {}

  // Opens a row for a new name or adds to the one Find returns. Lengths are divided by 1000, so
  // 1250 and 2300 under one name give 3.55 metres, which WriteRows rounds up to 4. The fraction is
  // kept here on purpose of the sum: rounding each element first would give 2 + 3 = 5.
  void Add(DocContext* context, int type, const ElementParams& p,
           const std::string& name, const std::string& second) {
    const bool metres = SpecOf(type).metres;
    const double length = p.L;
    const float mass = p.mass, area = p.area;
    SpecRow* row = Find(name, second);
    if (!row) {
      // The size before push_back is the index of the new row. try_emplace leaves an existing
      // entry alone, so the index stays at the first row of a name when a summary opens further
      // rows for it.
      firstOfName_.try_emplace(NameKey(name), rows_.size());
      rows_.push_back({type, name, second,
                       DatabaseTitle(context, FieldText(p.database).c_str()),
                       metres ? length / 1000.0 : 1.0, mass, area});
      return;
    }
    if (metres) {
      row->quantity += length / 1000.0;
      row->mass = mass;
    } else {
      row->quantity += 1;
    }
    row->area += area;
  }

  bool Empty() const { return rows_.empty(); }
  // Rows by type code, within a type in table order.
  std::vector<const SpecRow*> ByType() const {
    // The pointers lead into rows_, so the list is good only until the next Add, which may move
    // the rows.
    std::vector<const SpecRow*> out;
    std::vector<std::vector<const SpecRow*>> byType(kLastTypeCode + 1);
    // A row whose type is no element type is left out of the list and so never reaches the
    // document; the test also keeps the index within byType.
    for (const SpecRow& r : rows_)
      if (IsElementType(r.type)) byType[r.type].push_back(&r);
    for (auto& list : byType) out.insert(out.end(), list.begin(), list.end());
    return out;
  }

 private:
  // Names compare with letter case ignored.
  static std::string NameKey(const std::string& name) {
    // Folding serves the lookup only; the row prints the spelling of the element that opened it.
    return vcl::AnsiString(name).UpperCase().c_str();
  }

  // The first row of the same name.  In a summary an element whose second
  // text differs from that row's opens a row of its own, even when a later
  // row of that name has the same second text.
  SpecRow* Find(const std::string& name, const std::string& second) {
    const auto first = firstOfName_.find(NameKey(name));
    if (first == firstOfName_.end()) return nullptr;
    SpecRow& r = rows_[first->second];
    // Outside a summary the second text is not compared, so equal names merge whatever it holds.
    if (summary_ && r.second != second) return nullptr;
    return &r;
  }

  bool summary_;
  std::vector<SpecRow> rows_;
  // Upper-cased name -> index of the first row with that name.
  std::unordered_map<std::string, size_t> firstOfName_;
};

// Writes the table into the document just created. The column numbers depend on the layout: a
// summary has columns for mark, title and unit that the specification of one system leaves
// unwritten.
void WriteRows(const SpecTable& table, bool summary, bool own) {
  const LibraryConfig& lib = GlobalVent->LibConfig();
  const std::string library = FieldText(lib.styleLibrary);
  const int colName = summary ? 2 : 3, colQuantity = summary ? 7 : 4,
            colMass = summary ? 8 : 5, colNote = summary ? 9 : 6;
  int32_t position = 0;
  for (const SpecRow* r : table.ByType()) {
    // A row the host refuses is skipped before the position is raised, so the printed numbers stay
    // consecutive.
    if (!HostBeginSpecRow(library.c_str(), lib.specStyle, kColumns,
                          SectionOf(r->type), 0, 0, 0))
      continue;
    ++position;
    // The second argument tells the host how to read the pointer: 4 goes with the int32_t here, 8
    // with the texts below.
    HostSpecColumnValue(1, 4, &position);
    const ElemSpecFacts& t = SpecOf(r->type);
    if (summary) {
      // For a type with a kind text the printed name moves to the mark column and the dictionary's
      // kind takes the name column, followed by the second text where the type asks for it. Other
      // types keep the second text as their mark.
      std::string name = r->name, mark = r->second;
      if (t.kindText) {
        mark = r->name;
        name = DicString(t.kindText);
        if (t.withSecond) name += r->second;
      }
      HostSpecColumnValue(3, 8, mark.c_str());
      HostSpecColumnValue(colName, 8, name.c_str());
      HostSpecColumnValue(5, 8, r->title.c_str());
      HostSpecColumnValue(
          6, 8,
          DicString(t.metres ? ids::kMetresText : ids::kPiecesText).c_str());
    } else {
      HostSpecColumnValue(colName, 8, r->name.c_str());
    }
    // Metre types are billed in whole metres, and the mass follows the billed figure: 3.55 m at
    // 2.0 per metre prints 4 and 8.00, not 7.10.
    double quantity = r->quantity, mass = r->mass;
    if (t.metres) {
      const int n = WholeMetres(quantity);
      quantity = n;
      mass = r->mass * n;
    }
    HostSpecColumnValue(colQuantity, 8,
                        PrintfText("%.0f", std::trunc(quantity)).c_str());
    // With the program's own style library numbers are printed grouped, otherwise with two plain
    // decimals; the area note below follows the same choice.
    HostSpecColumnValue(
        colMass, 8, (own ? Grouped(mass) : PrintfText("%.2f", mass)).c_str());
    if (!IsEquipmentType(nullptr, r->type) && lib.showUnfoldArea) {
      const std::string note =
          own ? Grouped(r->area) + " " + DicString(ids::kSquareMetresText)
              : PrintfText("%.2f %s", r->area,
                           DicString(ids::kSquareMetresText).c_str());
      HostSpecColumnValue(colNote, 8, note.c_str());
    }
    HostEndSpecRow();
  }
}

// The texts of one element of the drawing; false when its block does not
// read.
bool ElementTexts(DocContext* context, int type, HostRef object, bool summary,
                  bool own, ElementParams* record, std::string* name,
                  std::string* second) {
  char n[255] = {}, s[255] = {};
  // Fans describe themselves through their element object; the other types are worded by
  // SpecificationRowText.
  if (IsFanType(type)) {
    CElement* e = GlobalVent->CreateElement(static_cast<uint32_t>(type));
    if (!e) return false;
    const bool read =
        ReadElementFromObject(record, e, object, true, true) != nullptr;
    if (read) {
      // These two hide the output parameters of the same names. Their texts leave through n and s,
      // cut to 254 bytes, which the end of the function copies out.
      std::string name, second;
      e->SpecificationText(*record, &name, &second, summary, own);
      std::snprintf(n, sizeof n, "%s", name.c_str());
      std::snprintf(s, sizeof s, "%s", second.c_str());
    }
    // Freed before the result is tested, so that a failed read releases the element too.
    delete e;
    if (!read) return false;
  } else {
    bool read = false;
    GlobalVent->ReadElementParams(type, object, record, true, true, &read);
    if (!read) return false;
    SpecificationRowText(context, type, *record, n, s, summary);
  }
  n[254] = s[254] = 0;
  *name = n;
  *second = s;
  return true;
}

// The specification's file path; "" when it does not fit its field.
std::string SpecificationPath(int kind, int number, bool summary) {
  std::string path = ProjectFolderPart();
  if (summary) {
    path += SafeFileName(DicString(ids::kSummaryFileText));
  } else {
    // Starts empty because SystemDesignation writes nothing for a negative kind or number.
    char designation[255] = {};
    SystemDesignation(nullptr, designation, kind, number);
    path += SafeFileName(DicString(ids::kSystemFileText) + designation);
  }
  // Returned whatever its length; BuildSpecification tests it with DocumentPathTooLong before
  // using it. Only the name part went through SafeFileName, which would otherwise replace the
  // folder's separators.
  return path + ".spw";
}

}  // namespace

int MakeSpecification(DocContext* context, int kind, int number, bool summary) {
  if (!context->command.DocumentKindIs(0, true)) return 0;
  return BuildSpecification(context, kind, number, summary);
}

// Returns 1 only when the document was saved. The tests that can end the command come in order of
// cost, so a path that is too long or a user who keeps the open document stops it before the
// drawing is walked.
int BuildSpecification(DocContext* context, int kind, int number,
                       bool summary) {
  const bool own = GlobalVent->CheckStyleLibrary();
  const HostRef model = HostActiveDocument(1);
  if (!model) {
    ShowLibraryMessage(ids::kNoDocumentText);
    return 0;
  }
  const std::string path = SpecificationPath(kind, number, summary);
  if (DocumentPathTooLong(path)) {
    ShowDocumentNotSaved(path);
    return 0;
  }
  if (!ConfirmDocumentOverwrite(nullptr, path.c_str())) return 0;

  SpecTable table(summary);
  int elements = 0;
  // An element that does not read is noted in the context and left out, while the others are still
  // billed; the caller reports the notes after the command.
  WalkSystemElements(kind, number, summary, [&](HostRef, HostRef o, int type) {
    ElementParams record;
    std::string name, second;
    if (!ElementTexts(context, type, o, summary, own, &record, &name,
                      &second)) {
      context->NoteUnreadable(type, o);
      return;
    }
    ++elements;
    table.Add(context, type, record, name, second);
  });
  if (elements == 0) {
    ShowLibraryMessage(ids::kNotBuiltText);
    return 0;
  }

  LibraryConfig& lib = GlobalVent->LibConfig();
  // The search gets a copy, so the configured name is still there for the message and the document
  // record. A library that is not found is reported once per context and does not stop the
  // document.
  char located[255];
  CopyText(located, lib.styleLibrary);
  if (!GlobalVent->LocateFile(located) && !context->styleLibraryReported) {
    context->styleLibraryReported = true;
    std::string file = FieldText(lib.styleLibrary);
    // Only the file name is shown: "C:\libs\a.b" becomes "a.b". A name without a separator stays
    // whole.
    const size_t slash = file.find_last_of("\\/");
    if (slash != std::string::npos) file = file.substr(slash + 1);
    HostErrorMessage(
        (DicString(ids::kNoStyleLibraryText) + " " + file + "!").c_str());
  }
  HostDocumentRecord rec{};
  rec.hidden = lib.visibleDocs ? 0 : 1;
  rec.type = HOST_DOC_SPEC;
  CopyText(rec.styleLibrary, lib.styleLibrary);
  GlobalVent->CheckStyleLibrary();
  rec.stampStyle = summary ? lib.specStyle2 : lib.specStyle;
  const HostRef spec = HostCreateDocument(&rec);
  if (!spec) {
    ShowDocumentNotSaved(path);
    return 0;
  }
  WriteRows(table, summary, own);
  // FillTitleBlock works on the active document, so it must follow the creation and precede the
  // close. A summary belongs to no single system and passes an empty designation.
  char designation[255] = {};
  if (!summary) SystemDesignation(nullptr, designation, kind, number);
  FillTitleBlock(nullptr, designation, kTitleSpec, 0.0);
  const bool saved = HostSaveDocumentAs(spec, path.c_str()) != 0;
  if (!saved) ShowDocumentNotSaved(path);
  // A document created hidden is closed whether or not it was saved; otherwise it would stay open
  // where the user cannot see it.
  if (!lib.visibleDocs) HostCloseDocument(spec);
  if (lib.allSystems && HostObjectExists(model))
    HostSetObjParams(model, nullptr, 0, 1);
  return saved ? 1 : 0;
}

void SpecificationRowText(DocContext* context, int type, ElementParams p,
                          char* nameOut, char* secondOut, bool summary) {
  double A1 = p.end[0].A, B1 = p.end[0].B, A2 = p.end[1].A, B2 = p.end[1].B;
  const double A3 = p.end[2].A, B3 = p.end[2].B;
  int v = p.variant;
  // The larger side is put first, so ducts of 200 x 400 and 400 x 200 both read "400 x 200" and
  // share a row. A second side of 0.1 or less is taken as absent and nothing is exchanged.
  if (B1 > 0.1) {
    if (A1 < B1) std::swap(A1, B1);
    if (A2 < B2) std::swap(A2, B2);
  }
  const std::string s = summary ? "" : FormText(", l=1м.п.").c_str();
  const std::string m = FieldText(p.mat.name);
  // Gives the leading words of a name, or nothing in a summary, where the tail is dropped along
  // with them.
  auto prefix = [&](int id, const char* tail = "") {
    return summary ? std::string() : DicString(id) + tail;
  };
  // Stays a single blank for a type that no case below handles.
  std::string name = " ";
  switch (static_cast<ElemType>(type)) {
    case kRectDuct:
      name = PrintfText("%s %.0f x %.0f%s", DicString(634).c_str(), A1, B1,
                        s.c_str());
      break;
    case kRectElbow90:
    case kRectElbow45:
    case kRectSOffset:
      // A variant above 180 carries the angle plus 180 and means exchanged sides: 270 with 400 x
      // 200 prints angle 90 and "200 x 400". This undoes the ordering above deliberately, keeping
      // the two positions in separate rows.
      if (v > 180) {
        v -= 180;
        std::swap(A1, B1);
      }
      name = type == kRectSOffset
                 ? PrintfText("%s %.0f x %.0f", DicString(3004).c_str(), A1, B1)
                 : PrintfText("%s%i@1 %.0f x %.0f", DicString(592).c_str(), v,
                              A1, B1);
      break;
    case kRectTee: {
      double a, b, c, d;
      // Two square sections have no side to turn, so they are printed as stored.
      if (std::fabs(A1 - B1) < 0.1 && std::fabs(A2 - B2) < 0.1) {
        a = A1, b = B1, c = A2, d = B2;
      } else if (v == 0 || v == 20) {
        // The order is chosen so that a side common to both sections stands second in each. With
        // 400 x 200 and 300 x 200 this prints "400 x 200 / 300 x 200".
        a = A1, b = B1;
        if (std::fabs(B1 - B2) < 0.1)
          c = A2, d = B2;
        else
          c = B2, d = A2;
      } else {
        // The other variants start from the turned first section: 400 x 200 with 400 x 300 prints
        // "200 x 400 / 300 x 400", again with the common side second.
        a = B1, b = A1;
        if (std::fabs(A1 - A2) < 0.1)
          c = B2, d = A2;
        else
          c = A2, d = B2;
      }
      name = PrintfText("%s %.0f x %.0f / %.0f x %.0f", DicString(593).c_str(),
                        a, b, c, d);
      break;
    }
    case kRectTransition:
      // Variants are stored from 0 and printed from 1.
      name = PrintfText("%s %.0f x %.0f / %.0f x %.0f %s%i",
                        DicString(594).c_str(), A1, B1, A2, B2,
                        DicString(595).c_str(), v + 1);
      break;
    case kRectRoundTransition:
      name = PrintfText("%s %.0f x %.0f / @2~%.0f %s%i", DicString(594).c_str(),
                        A1, B1, A2, DicString(595).c_str(), v + 1);
      break;
    case kRoundDuct:
      name = PrintfText("%s @2~%.0f%s", DicString(634).c_str(), A1, s.c_str());
      break;
    case kRoundElbow90:
    case kRoundElbow45:
      // A variant of 0 holds no angle; the type supplies it.
      if (v == 0) v = type == kRoundElbow90 ? 90 : 45;
      name = PrintfText("%s%i@1 @2~%.0f", DicString(592).c_str(), v, A1);
      break;
    case kRoundTee:
      name = PrintfText("%s @2~%.0f / @2~%.0f", DicString(593).c_str(), A1, A2);
      break;
    case kRoundTransition:
      name = PrintfText("%s %s @2~%.0f / @2~%.0f", DicString(594).c_str(),
                        DicString(v == 3 ? 596 : 597).c_str(), A1, A2);
      break;
    case kCeilingDiffuser:
      name = prefix(598) + " " + m;
      break;
    case kRectDamper:
    case kRoundDamper:
      name = prefix(599) + " " + m;
      break;
    case kRectInsert:
      name = PrintfText("%s, %.0f x %.0f %s", DicString(507).c_str(), A1, B1,
                        m.c_str());
      break;
    case kRoundInsert:
      name = PrintfText("%s @2~%.0f %s", DicString(507).c_str(), A1, m.c_str());
      break;
    case kRectTap:
    case kRoundTap: {
      int16_t a = 0, b = 0, c = 0;
      // A nonzero third part of the code means a rectangular opening, printed with both sides of
      // the third end; zero means a round one, for which A3 alone is printed.
      UnpackExecutionCode(p.variant, &a, &b, &c);
      const std::string opening =
          c ? PrintfText("%.0f x %.0f", B3, A3) : PrintfText("@2~%.0f", A3);
      name = type == kRectTap
                 ? PrintfText("%s %.0f x %.0f / %s", DicString(2356).c_str(),
                              A1, B1, opening.c_str())
                 : PrintfText("%s @2~%.0f / %s", DicString(2356).c_str(), A1,
                              opening.c_str());
      break;
    }
    case kGrille:
      name = prefix(2493) + " " + m;
      break;
    case kPlenumChamber:
      name = prefix(2525) + " " + m;
      // In a summary the connection goes into the second text instead, further down.
      if (!summary) name += "\r\n" + ConnectionText(nullptr, p.variant);
      break;
    case kRectFireDamper:
    case kRoundFireDamper:
      name = prefix(2604, "\r\n") + m;
      break;
    case kRectSilencer:
    case kRoundSilencer:
      name = prefix(2652, "\r\n") + m;
      break;
    case kRadialFan:
    case kAxialFan:
    case kRoofFan:
    case kRectDuctFan:
    case kRoundDuctFan:
    case kDuctRun:
      // The fans' real texts come from the element object in ElementTexts, not from here.
      name = " ";
      break;
  }
  std::string second;
  const bool noMaterial = SpecOf(type).noMaterial;
  const int32_t code = p.mat.code;
  // Materials are looked up only for a summary, and context->materials must have been read before;
  // MakeDocuments does so for command 114. Without a match the second text stays empty.
  const int index =
      summary && !noMaterial && code != 0 ? FindMaterial(context, code) : -1;
  if (index >= 0) {
    const CParamMat& mat = context->materials[static_cast<size_t>(index)];
    const std::string matName = FieldText(mat.name);
    second = "\r\n";
    if (type == kGrille) {
      second = "\r\n" + matName;
    } else if (type == kPlenumChamber) {
      second += ConnectionText(nullptr, p.variant) + "\r\n" + matName;
    } else {
      const float thickness = p.mat.thickness, density = p.mat.density;
      // Both values must be present for the name to carry the thickness, though the density itself
      // is not printed. Otherwise only the material's name is added. Either way the material
      // becomes part of the name and keeps rows of different materials apart.
      if (thickness > 0.001f && density > 0.001f) {
        second += FieldText(mat.text2);
        const bool own = GlobalVent->CheckStyleLibrary();
        name +=
            own ? PrintfText("\r\n%s, %s %s %s", matName.c_str(),
                             DicString(600).c_str(), Grouped(thickness).c_str(),
                             DicString(601).c_str())
                : PrintfText("\r\n%s, %s %.2f %s", matName.c_str(),
                             DicString(600).c_str(), thickness,
                             DicString(601).c_str());
      } else {
        name += "\r\n" + matName;
      }
    }
  }
  CopyText(nameOut, 255, name.c_str());
  CopyText(secondOut, 255, second.c_str());
}

std::string ConnectionText(void*, short variant) {
  // A stored code outside the three connections reads as unknown.
  const int code = StoredCode(variant, 0, 2);
  // Code 1 gives text 2533 followed by text 2531; an unknown code leaves just a blank and text
  // 2531.
  return (code < 0 ? std::string() : DicString(2532 + code)) + " " +
         DicString(2531);
}

// Names and titles are parallel lists joined by index, so an entry must be added to both or
// neither. A database that is not found is cached with its " " as well, and is not searched for
// again.
std::string DatabaseTitle(DocContext* context, const char* database) {
  const vcl::AnsiString name = database ? database : "";
  vcl::TStringList& names = context->databaseNames;
  vcl::TStringList& titles = context->databaseTitles;
  const int i = names.IndexOf(name);
  if (i >= 0 && i < titles.Count()) return titles.Strings(i).c_str();
  std::string title = " ";
  char path[255] = {};
  if (GlobalVent->FindDatabase(name.c_str(), path))
    title = ReadDatabaseTitle(std::string(path) + ".pbd");
  names.Add(name);
  titles.Add(title.c_str());
  return title;
}

int WholeMetres(double quantity) {
  // Lengths no drawing holds (damaged records) count as the most an int
  // holds rather than overflow it.
  constexpr double kMost = std::numeric_limits<int>::max();
  // Written as a negation so that a NaN, which fails every comparison, also ends here and never
  // reaches the cast.
  if (!(quantity < kMost)) return std::numeric_limits<int>::max();
  if (quantity < 0.5) return 1;
  double n = std::floor(quantity);
  // 3.005 stays 3, while 3.4 becomes 4; 3.995 also becomes 4, because it is measured against the
  // whole below it.
  if (std::fabs(n - quantity) > 0.01) n = std::floor(quantity + 1);
  return static_cast<int>(std::min(n, kMost));
}

std::string ReadDatabaseTitle(const std::string& pbdPath) {
  std::ifstream in(NativeFilePath(pbdPath), std::ios::binary);
  std::string line;
  if (!in) return " ";
  // The line is taken up to its first 254 characters only.
  char c = 0;
  while (line.size() < kLineLength && in.get(c) && c != '\n') line += c;
  // The file is read in binary mode, so the carriage return of a Windows line end is still there.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const size_t end = line.find('\0');
  if (end != std::string::npos) line.resize(end);
  // A title needs at least one character after the first 22: a line of 25 gives its last 3, a line
  // of 22 gives " ".
  if (line.size() < kTitleColumn + 1) return " ";
  return line.substr(kTitleColumn);
}

std::string PrintfText(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Reads another flag than SectionOf does, so the section of a row and its area note are decided
// independently.
bool IsEquipmentType(void*, int type) { return SpecOf(type).noUnfold; }

std::string SafeFileName(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    // Without the unsigned value, letters above 127 would be negative where char is signed, count
    // as control characters and turn into '_'.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || std::strchr("\\/:*?\"<>|", c)) c = '_';
  }
  return out;
}
