/*
 * Reads single named values out of an element's binary block and lists where each field lies. The
 * layouts are ordered tables of name and kind: a field's offset is the sum of the sizes before it,
 * so there are no stored offsets to keep in step. A block is normally a common head followed by
 * the fields of its type's family; a diagram's record has one layout for all types and is told
 * apart by its length alone. ReadBlockField picks the layout, demands an exact length and decodes
 * one value, which BlockValueIs compares with a wanted text and BlockValueText prints.
 */
#include "blockfields.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "hostdriver.h"

namespace sketra {

namespace {

// One field: its name and kind ('d' double, 'f' float, 'i' int16, 'l'
// int32, 'u' uint32, 'b' byte, 'c' characters of `size` bytes).
struct BlockField {
  // Matched by exact spelling, case included: the roof fan has both "D" and "d", at different
  // offsets.
  const char* name;
  char kind;
  // Needed for kind 'c' only; the other kinds take their size from the letter and leave this 0.
  int size = 0;
};

// Gives the packed size, with no padding for alignment. Offsets and block lengths are all summed
// from it, so a new kind needs a case here and one in ReadBlockField's switch.
int FieldSize(const BlockField& f) {
  switch (f.kind) {
    case 'd':
      return 8;
    case 'f':
    case 'l':
    case 'u':
      return 4;
    case 'i':
      return 2;
    case 'b':
      return 1;
    default:
      // A letter without a case of its own also lands here, and with no size given it counts as 0
      // bytes, which puts the next field at the same offset.
      return f.size;
  }
}

// The head every element block starts with, 84 bytes.
const std::vector<BlockField> kHead = {
    {"x", 'd'},        {"y", 'd'},         {"z", 'd'},
    {"angle", 'f'},    {"A", 'f'},         {"B", 'f'},
    {"zero", 'u'},     {"placeMode", 'b'}, {"rotation", 'i'},
    {"side", 'i'},     {"binding", 'i'},   {"bindPoint", 'i'},
    {"mounting", 'b'}, {"matCode", 'i'},   {"thickness", 'f'},
    {"mass", 'f'},     {"p", 'f'},         {"database", 'c', 20}};

// What follows the head, per element family (a family without the head
// lists its whole block).
struct BlockFamily {
  // Element type numbers that share this layout.
  std::vector<int> types;
  // Used only in the wording of error messages.
  const char* what;
  std::vector<BlockField> fields;
  // When false, kHead is neither counted nor searched, so "head." names find nothing in such a
  // block.
  bool head = true;
};

// The order of the fields is the layout: inserting, removing or resizing one moves those after it
// and changes the block length that ReadBlockField accepts. Types 1 to 30 each stand in one
// family. A straight duct's block is 84 bytes of head and four floats, 100 bytes, with "A3" at 84
// and "L" at 88.
const std::vector<BlockFamily> kFamilies = {
    {{1, 6},
     "straight duct",
     {{"A3", 'f'}, {"L", 'f'}, {"thickness", 'f'}, {"density", 'f'}}},
    {{2, 7, 13, 14},
     "elbow",
     {{"angleCode", 'i'}, {"R", 'f'}, {"thickness", 'f'}, {"density", 'f'}}},
    {{3, 8},
     "tee",
     {{"execution", 'i'},
      {"branch", 'f'},
      {"L", 'f'},
      {"R", 'f'},
      {"thickness", 'f'},
      {"density", 'f'}}},
    {{4, 5, 9, 20},
     "transition or S-offset",
     {{"variant", 'i'},
      {"A2", 'f'},
      {"B2", 'f'},
      {"L", 'f'},
      {"thickness", 'f'},
      {"density", 'f'}}},
    {{11, 12},
     "control damper",
     {{"designation", 'c', 40}, {"execution", 'i'}, {"L", 'f'}}},
    {{16, 17},
     "flexible insert",
     {{"designation", 'c', 40},
      {"fanNumber", 'i'},
      {"airFlow", 'f'},
      {"L", 'f'}}},
    {{23}, "axial fan", {{"flow", 'f'},        {"pressure", 'f'},
                         {"MK_VENT", 'c', 40}, {"kIsp", 'f'},
                         {"kNazn", 'f'},       {"Mat", 'f'},
                         {"N_Vent", 'f'},      {"N_lop", 'f'},
                         {"t0", 'f'},          {"MK_Motor", 'c', 40},
                         {"P", 'f'},           {"n", 'f'},
                         {"Min_Work", 'f'},    {"Max_Work", 'f'},
                         {"Min_Pres", 'f'},    {"Max_Pres", 'f'},
                         {"m", 'f'},           {"tip_vizol", 'c', 40},
                         {"kol_vizol", 'f'},   {"H", 'f'},
                         {"D", 'f'},           {"L", 'f'},
                         {"B", 'f'},           {"price", 'f'},
                         {"JPG", 'c', 255}}},
    {{24},
     "roof fan",
     {{"flow", 'f'},         {"pressure", 'f'}, {"MK_VENT", 'c', 40},
      {"Vbros", 'f'},        {"kNazn", 'f'},    {"Mat", 'f'},
      {"N_Vent", 'f'},       {"N_lop", 'f'},    {"t0", 'f'},
      {"MK_Motor", 'c', 40}, {"P", 'f'},        {"n", 'f'},
      {"Min_Work", 'f'},     {"Max_Work", 'f'}, {"Min_Pres", 'f'},
      {"Max_Pres", 'f'},     {"m", 'f'},        {"H", 'f'},
      {"H2", 'f'},           {"H1", 'f'},       {"D", 'f'},
      {"D1", 'f'},           {"D2", 'f'},       {"d", 'f'},
      {"price", 'f'},        {"JPG", 'c', 255}}},
    {{25}, "rectangular duct fan", {{"flow", 'f'},        {"pressure", 'f'},
                                    {"MK_VENT", 'c', 40}, {"kNazn", 'f'},
                                    {"Orient", 'f'},      {"Mat", 'f'},
                                    {"N_Vent", 'f'},      {"N_lop", 'f'},
                                    {"t0", 'f'},          {"MK_Motor", 'c', 40},
                                    {"P", 'f'},           {"n", 'f'},
                                    {"Min_Work", 'f'},    {"Max_Work", 'f'},
                                    {"Min_Pres", 'f'},    {"Max_Pres", 'f'},
                                    {"m", 'f'},           {"L", 'f'},
                                    {"A", 'f'},           {"B", 'f'},
                                    {"price", 'f'},       {"JPG", 'c', 255}}},
    {{26},
     "round duct fan",
     {{"flow", 'f'},
      {"pressure", 'f'},
      {"MK_VENT", 'c', 40},
      {"kNazn", 'f'},
      {"Set", 'f'},
      {"Orient", 'f'},
      {"Mat", 'f'},
      {"N_Vent", 'f'},
      {"N_lop", 'f'},
      {"t0", 'f'},
      {"MK_Motor", 'c', 40},
      {"P", 'f'},
      {"n", 'f'},
      {"Min_Work", 'f'},
      {"Max_Work", 'f'},
      {"Min_Pres", 'f'},
      {"Max_Pres", 'f'},
      {"m", 'f'},
      {"L", 'f'},
      {"L1", 'f'},
      {"L2", 'f'},
      {"L3", 'f'},
      {"L4", 'f'},
      {"d", 'f'},
      {"D", 'f'},
      {"A", 'f'},
      {"price", 'f'},
      {"JPG", 'c', 255}}},
    {{27, 28},
     "fire damper",
     {{"fireLimit", 'l'}, {"flow", 'l'},        {"loss", 'f'},
      {"position", 'l'},  {"MK_STOP", 'c', 40}, {"nIsp", 'f'},
      {"nSet", 'f'},      {"nFire025", 'f'},    {"nFire05", 'f'},
      {"nFire1", 'f'},    {"nFire2", 'f'},      {"To", 'c', 40},
      {"Mat", 'f'},       {"nMotor", 'f'},      {"MK_Motor", 'c', 80},
      {"Min_Work", 'f'},  {"Max_Work", 'f'},    {"Min_Less", 'f'},
      {"Max_Less", 'f'},  {"m", 'f'},           {"size1", 'f'},
      {"size2", 'f'},     {"A", 'f'},           {"B", 'f'},
      {"L", 'f'},         {"L1", 'f'},          {"price", 'f'},
      {"JPG", 'c', 255}}},
    {{29, 30},
     "silencer",
     {{"MK", 'c', 40},   {"IspNaz", 'l'}, {"IspKon", 'l'}, {"Isp", 'l'},
      {"IdMt", 'l'},     {"M", 'f'},      {"Qmin", 'f'},   {"Qmax", 'f'},
      {"dL", 'f'},       {"dL2", 'f'},    {"s", 'f'},      {"h", 'f'},
      {"s3", 'f'},       {"h3", 'f'},     {"dAr", 'f'},    {"p", 'f'},
      {"JPG", 'c', 255}, {"flow", 'd'},   {"speed", 'l'},  {"zero", 'c', 9}}},
    {{15},
     "radial fan",
     {{"x", 'd'},
      {"y", 'd'},
      {"z", 'd'},
      {"angle", 'f'},
      {"rotation", 'i'},
      {"binding", 'i'},
      {"bindPoint", 'i'},
      {"database", 'c', 20},
      {"p", 'f'},
      {"mass", 'f'},
      {"mark", 'c', 40},
      {"design", 'i'},
      {"purpose", 'i'},
      {"material", 'i'},
      {"fanNumber", 'f'},
      {"motor", 'c', 40},
      {"power", 'f'},
      {"speed", 'f'},
      {"flow", 'l'},
      {"pressure", 'l'},
      {"isolator", 'c', 40},
      {"isolators", 'i'},
      {"rotationByte", 'b'},
      {"casingAngle", 'i'},
      {"support", 'f'},
      {"end1x", 'f'},
      {"end1y", 'f'},
      {"installHeight", 'f'},
      {"d", 'f'},
      {"s2", 'f'},
      {"h2", 'f'},
      {"h", 'f'},
      {"_H", 'f'},
      {"D", 'f'},
      {"a1", 'f'},
      {"b1", 'f'},
      {"L", 'f'},
      {"geometry", 'c', 164}},
     false},
    {{18, 19},
     "tap",
     {{"A2", 'f'},
      {"B2", 'f'},
      {"A3", 'f'},
      {"B3", 'f'},
      {"R", 'f'},
      {"L", 'f'},
      {"code", 'i'},
      {"thickness", 'f'},
      {"density", 'f'}}},
    {{10},
     "ceiling diffuser",
     {{"designation", 'c', 40},
      {"mode", 'i'},
      {"A2", 'f'},
      {"B2", 'f'},
      {"L", 'f'},
      {"flowOfOne", 'f'},
      {"chamber", 'c', 25},
      {"totalFlow", 'f'},
      {"count", 'l'},
      {"pressure", 'f'},
      {"relPressure", 'f'},
      {"area", 'f'},
      {"regulator", 'i'}}},
    {{21},
     "grille",
     {{"designation", 'c', 25},
      {"A2", 'f'},
      {"B2", 'f'},
      {"faceWidth", 'f'},
      {"faceHeight", 'f'},
      {"L", 'f'},
      {"flowOfOne", 'f'},
      {"chamber", 'c', 25},
      {"totalFlow", 'f'},
      {"count", 'u'},
      {"pressure", 'f'},
      {"relPressure", 'f'},
      {"area", 'f'},
      {"mode", 'i'},
      {"regulator", 'i'}}},
    {{22},
     "plenum chamber",
     {{"designation", 'c', 30},
      {"execution", 'i'},
      {"inletSpigot", 'f'},
      {"A2", 'f'},
      {"B2", 'f'},
      {"outletSpigot", 'f'},
      {"A3", 'f'},
      {"B3", 'f'},
      {"L", 'f'},
      {"flow", 'f'},
      {"loss", 'f'},
      {"material", 'i'},
      {"regulator", 'i'}}},
};

// The whole element record an axonometric diagram's object keeps, 1065
// bytes, whatever its type.
const std::vector<BlockField> kSchemeRecord = [] {
  // These six fields take 2 + 5 * 8 = 42 bytes, so the first end begins at offset 42.
  std::vector<BlockField> f = {{"variant", 'i'}, {"x", 'd'},
                               {"y", 'd'},       {"z", 'd'},
                               {"angle", 'd'},   {"reserved", 'd'}};
  static const char* const kEnd[3][7] = {
      {"A1", "B1", "x1", "y1", "z1", "angle1", "dir1"},
      {"A2", "B2", "x2", "y2", "z2", "angle2", "dir2"},
      {"A3", "B3", "x3", "y3", "z3", "angle3", "dir3"}};
  // Six doubles and an int16 make 50 bytes for an end: "A1" lies at 42, "A2" at 92, "A3" at 142,
  // and the fields after the ends start at 192.
  for (const auto& end : kEnd) {
    for (int i = 0; i < 6; ++i) f.push_back({end[i], 'd'});
    f.push_back({end[6], 'i'});
  }
  const std::vector<BlockField> rest = {{"x4", 'd'},
                                        {"y4", 'd'},
                                        {"z4", 'd'},
                                        {"binding", 'i'},
                                        {"bindPoint", 'i'},
                                        {"endCount", 'i'},
                                        {"rotation", 'i'},
                                        {"side", 'i'},
                                        {"placeMode", 'b'},
                                        {"mounting", 'b'},
                                        {"L", 'd'},
                                        {"R", 'd'},
                                        {"L3", 'd'},
                                        {"inDuct", 'b'},
                                        {"database", 'c', 255},
                                        {"ratio", 'f'},
                                        {"p", 'f'},
                                        {"area", 'f'},
                                        {"massFromCat", 'b'},
                                        {"mass", 'f'},
                                        {"catMass", 'f'},
                                        {"catThickness", 'f'},
                                        {"catDensity", 'f'},
                                        {"mark", 'i'},
                                        {"matCode", 'u'},
                                        {"matName", 'c', 255},
                                        {"matText2", 'c', 255},
                                        {"matValue4", 'f'},
                                        {"matDensity", 'f'},
                                        {"matThickness", 'f'}};
  f.insert(f.end(), rest.begin(), rest.end());
  return f;
}();
// Equals the sum of the table above: 42 bytes before the ends, 150 for the three ends and 873 for
// the rest. The two must change together, or a record recognised by this length would then fail
// the length check in ReadBlockField.
constexpr size_t kSchemeRecordSize = 1065;

// The result points into the constant table, so it stays valid and must not be freed. It is null
// for a type that no family lists.
const BlockFamily* FamilyOf(int type) {
  for (const BlockFamily& f : kFamilies)
    for (int t : f.types)
      if (t == type) return &f;
  return nullptr;
}

int Size(const std::vector<BlockField>& fields) {
  int n = 0;
  for (const BlockField& f : fields) n += FieldSize(f);
  return n;
}

// Offset of `name` in `fields` (from `base`), -1 when it is not there.
int Find(const std::vector<BlockField>& fields, const std::string& name,
         int base, const BlockField** field) {
  // The offset returned already includes the base; for fields behind the head the caller passes
  // the head's size, 84.
  int at = base;
  for (const BlockField& f : fields) {
    // The first match wins, and *field is set only on a match, so a failed search leaves the
    // caller's pointer as it was.
    if (name == f.name) {
      *field = &f;
      return at;
    }
    at += FieldSize(f);
  }
  return -1;
}

// Copies the bytes out instead of casting the pointer, because packed fields may lie at unaligned
// offsets: the head's "rotation" starts at byte 41. A double holds each of the integer and float
// kinds used here exactly.
template <typename T>
double Get(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return static_cast<double>(v);
}

void AddPlaces(const std::vector<BlockField>& fields, const char* prefix,
               std::vector<BlockFieldPlace>* places) {
  // Carries on behind the last place already listed, so the calls must follow the order of the
  // block. After the head, whose last field is 20 bytes at offset 64, the family's first field
  // comes at 84.
  int at = places->empty() ? 0 : places->back().offset + places->back().size;
  for (const BlockField& f : fields) {
    places->push_back({prefix + std::string(f.name), at, FieldSize(f)});
    at += FieldSize(f);
  }
}

}  // namespace

// Gives the places for a type's ordinary block, in block order, or an empty list for a type
// without a family. Head fields get the prefix "head.", the form ReadBlockField takes to tell them
// from family fields of the same name.
std::vector<BlockFieldPlace> BlockFieldPlaces(int type) {
  std::vector<BlockFieldPlace> places;
  const BlockFamily* family = FamilyOf(type);
  if (!family) return places;
  if (family->head) AddPlaces(kHead, "head.", &places);
  AddPlaces(family->fields, "", &places);
  return places;
}

// Takes no type, since the record's layout is the same for each; the names carry no prefix because
// the record has no separate head.
std::vector<BlockFieldPlace> DiagramRecordPlaces() {
  std::vector<BlockFieldPlace> places;
  AddPlaces(kSchemeRecord, "", &places);
  return places;
}

// Value and error must both be valid pointers. On failure the value stays at its default and the
// error says why; on success the error is left untouched.
bool ReadBlockField(int type, const std::vector<uint8_t>& block,
                    const std::string& name, BlockValue* value,
                    std::string* error) {
  *value = BlockValue();
  // The type comes from the caller and not from the block, so it is answered before the block is
  // looked at, even if that is empty.
  if (name == "type") {
    value->number = type;
    return true;
  }
  // Must outlive the family pointer, which may be set to it below. Its head flag keeps the default
  // true, so it is onDiagram that keeps the common head out of the layout.
  const BlockFamily scheme{{type}, "diagram element", kSchemeRecord};
  // Tested before the type is looked up, so a diagram's record can be read even for a type that
  // has no family.
  const bool onDiagram = block.size() == kSchemeRecordSize;
  const BlockFamily* family = onDiagram ? &scheme : FamilyOf(type);
  if (!family) {
    *error = "no field table for element type " + std::to_string(type);
    return false;
  }
  const std::vector<BlockField> none;
  // Both choices are lvalues of the same const type, so the reference binds to one of them without
  // a copy; this is why the empty list is a named variable.
  const std::vector<BlockField>& head =
      onDiagram || !family->head ? none : kHead;
  int size = Size(head) + Size(family->fields);
  // The length must match exactly, shorter or longer is refused. The decoding below relies on
  // this: each offset plus its field's size then lies within the block.
  if (static_cast<int>(block.size()) != size) {
    *error = "the block of the " + std::string(family->what) + " (type " +
             std::to_string(type) + ") holds " + std::to_string(block.size()) +
             " bytes, its field table " + std::to_string(size);
    return false;
  }
  const BlockField* field = nullptr;
  int at = -1;
  // A plain name tries the family first and then the head. For a straight duct "thickness" is the
  // family's, at 84 + 8 = 92, "head.thickness" is the head's, at 52, and "x" falls through to the
  // head at 0.
  if (name.rfind("head.", 0) == 0)
    at = Find(head, name.substr(5), 0, &field);
  else if ((at = Find(family->fields, name, Size(head), &field)) < 0)
    at = Find(head, name, 0, &field);
  if (at < 0) {
    // Starts with "type", which is answered above but stands in no table. Head names are listed
    // without their prefix, so one that the family also has appears twice.
    std::string known = "type";
    for (const BlockField& f : head) known += std::string(" ") + f.name;
    for (const BlockField& f : family->fields)
      known += std::string(" ") + f.name;
    *error = "the block of the " + std::string(family->what) +
             " has no field " + name + " (fields: " + known + ")";
    return false;
  }
  const uint8_t* p = block.data() + at;
  switch (field->kind) {
    case 'd':
      value->number = Get<double>(p);
      break;
    case 'f':
      value->number = Get<float>(p);
      break;
    case 'u':
      value->number = Get<uint32_t>(p);
      break;
    case 'l':
      value->number = Get<int32_t>(p);
      break;
    case 'i':
      value->number = Get<int16_t>(p);
      break;
    case 'b':
      // Read as unsigned, 0 to 255, unlike kind 'i', which keeps its sign.
      value->number = *p;
      break;
    default: {
      value->isText = true;
      std::string raw(reinterpret_cast<const char*>(p), field->size);
      // Cuts the text at its first zero byte, so leftovers behind it are neither converted nor
      // compared. A field filled to its end has no zero of its own; the string's own terminator
      // then stops strlen, and all its characters are kept.
      raw.resize(std::strlen(raw.c_str()));
      value->text = hostdrv::ToUtf8(raw);
    }
  }
  return true;
}

// Text must match exactly, in UTF-8 as ReadBlockField returns it. Numbers may differ by up to
// 0.01, so a stored 0.5 matches "0.505" but not "0.52".
bool BlockValueIs(const BlockValue& got, const std::string& want) {
  if (got.isText) return got.text == want;
  try {
    size_t used = 0;
    double w = std::stod(want, &used);
    // The whole text must be a number: for "12mm" stod stops after 2 of 4 characters, so the
    // answer is false even when the value is 12.
    return used == want.size() && std::fabs(got.number - w) <= 0.01;
  } catch (...) {
    // stod throws on text that does not begin with a number, an empty one included, and on a
    // number out of range; these count as no match.
    return false;
  }
}

std::string BlockValueText(const BlockValue& v) {
  if (v.isText) return "\"" + v.text + "\"";
  char buf[64];
  // Ten significant digits print the largest uint32, 4294967295, in full, while 2.5 stays "2.5". A
  // float shows its rounding: a stored 0.1 prints as 0.1000000015.
  std::snprintf(buf, sizeof buf, "%.10g", v.number);
  return buf;
}

}  // namespace sketra
