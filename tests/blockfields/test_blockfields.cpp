// The scenarios read stored blocks by the names the host program's field
// tables give them.  These tests hold those tables against the library's
// block records, so that a field moved, resized or renamed on either side
// fails here rather than in a scenario that reads the wrong bytes.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "blockfields.h"
#include "cameras.h"
#include "constduct.h"
#include "cutrect.h"
#include "elemdata.h"
#include "elemparams.h"
#include "elemtypes.h"
#include "insert.h"
#include "plaphcir.h"
#include "rectrect.h"
#include "reshetkas.h"
#include "shift.h"
#include "soundstop.h"
#include "stopfire.h"
#include "threerect.h"
#include "turn.h"
#include "ventcnl.h"
#include "ventos.h"
#include "ventrad.h"
#include "ventroof.h"

namespace {

using Places = std::vector<sketra::BlockFieldPlace>;

// The block records the classes keep to themselves.
struct DuctPeek : CConstRect {
  using Block = CConstRect::Block;
};
// Each of these structs derives from an element class so that it can reach the nested Block, and
// republishes it as a public alias. The list functions below can then take offsets from the real
// record instead of a copy. No object of these structs is ever made.
struct ElbowPeek : CTurn {
  using Block = CTurn::Block;
};
struct TeePeek : CThreeRect {
  using Block = CThreeRect::Block;
};
struct TapPeek : CCutRect {
  using Block = CCutRect::Block;
};
struct TransitionPeek : CRectRect {
  using Block = CRectRect::Block;
};

// A member of a record by its name; one under another name; one of a
// record nested at `outer`.
#define AT(S, m) \
  sketra::BlockFieldPlace { #m, offsetof(S, m), sizeof(((S*)nullptr)->m) }
// The path may be dotted, so a member of a nested record gets its offset from the start of the
// outermost one. The null pointer is never followed, because sizeof does not evaluate its operand.
#define AT_AS(name, S, path)                             \
  sketra::BlockFieldPlace {                              \
    name, offsetof(S, path), sizeof(((S*)nullptr)->path) \
  }
// Only the member's own name is kept: AT_IN(B, fan.dims, d) gives the name "d" with the offset of
// fan.dims.d. Two nested members of one name would therefore collide, and AT_AS is the way to tell
// them apart.
#define AT_IN(S, outer, m) AT_AS(#m, S, outer.m)

Places Head() {
  using H = ElementDataHeader;
  Places head = {AT(H, x),        AT(H, y),         AT(H, z),
                 AT(H, angle),    AT(H, A),         AT(H, B),
                 AT(H, zero),     AT(H, placeMode), AT(H, rotation),
                 AT(H, side),     AT(H, binding),   AT(H, bindPoint),
                 AT(H, mounting), AT(H, matCode),   AT(H, thickness),
                 AT(H, mass),     AT(H, p),         AT(H, database)};
  // The prefix separates the head's fields from a block's own fields of the same name: a duct has
  // both "head.thickness" and "thickness".
  for (auto& f : head) f.name = "head." + f.name;
  return head;
}

// The head's offsets are counted from the start of ElementDataHeader and are not shifted here, so
// this fits only blocks that begin with that header. The offsets in `own` must already count from
// the start of the block.
Places WithHead(const Places& own) {
  Places all = Head();
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

// A fan block: the head, the duty point, then its catalogue row as the row
// declares its members.
template <class Block>
Places FanHead() {
  // Works for any block with members named flow and pressure. The catalogue row is left to the
  // caller, since its field list differs from fan to fan.
  return WithHead({AT(Block, flow), AT(Block, pressure)});
}
// Passed to a row's field list, this makes one entry per column, named after the member and not
// after the column's text. It refers to `Block`, so the function that uses it must declare that
// alias first. The trailing comma is allowed in a braced list.
#define FAN_ROW_MEMBER(type, member, name) AT_IN(Block, row, member),

Places AxialFan() {
  using Block = AxialFanUserData;
  Places all = FanHead<Block>();
  Places row = {CDtaOsVent_FIELDS(FAN_ROW_MEMBER)};
  all.insert(all.end(), row.begin(), row.end());
  return all;
}
Places RoofFan() {
  using Block = RoofFanUserData;
  Places all = FanHead<Block>();
  Places row = {CDtaRoofVent_FIELDS(FAN_ROW_MEMBER)};
  all.insert(all.end(), row.begin(), row.end());
  return all;
}
Places RoundDuctFan() {
  using Block = RoundDuctFanUserData;
  Places all = FanHead<Block>();
  Places row = {CDtaCnlVent_FIELDS(FAN_ROW_MEMBER)};
  all.insert(all.end(), row.begin(), row.end());
  return all;
}
// The rectangular duct fan's row is the common fan row, named as its table
// names its fields (the row is built of two parts, so its offsets are taken
// from its field declaration; the block before the row is every fan's).
Places RectDuctFan() {
  // The offsets below are borrowed from the axial fan's block. This holds the rectangular fan's
  // block to the size of a common fan block with only the row exchanged, so a change of size
  // outside the row stops the build.
  static_assert(sizeof(RectDuctFanUserData) == sizeof(FanUserData<CDtaOsVent>) -
                                                   sizeof(CDtaOsVent) +
                                                   sizeof(CDtaComVent));
  Places all = FanHead<AxialFanUserData>();
  // Column offsets count from the start of the row, so the row's own place in the block is added
  // to each. The names come from the field table here, not from the members as for the other fans.
  const int base = offsetof(AxialFanUserData, row);
  const auto& fields = CDtaComVent::kFields;
  for (size_t i = 0; i < std::size(fields); ++i)
    all.push_back({fields[i].name,
                   base + static_cast<int>(CatalogueFieldOffset(fields, i)),
                   static_cast<int>(CatalogueFieldBytes(fields[i]))});
  return all;
}

Places FireDamper() {
  using B = FireDamperUserData;
  // The block's own four values come first and the catalogue record after them, down to JPG. The
  // order counts, because the lists are compared as text in sequence.
  return WithHead({AT(B, fireLimit),
                   AT(B, flow),
                   AT(B, loss),
                   AT(B, position),
                   AT_IN(B, record, MK_STOP),
                   AT_IN(B, record, nIsp),
                   AT_IN(B, record, nSet),
                   AT_IN(B, record, nFire025),
                   AT_IN(B, record, nFire05),
                   AT_IN(B, record, nFire1),
                   AT_IN(B, record, nFire2),
                   AT_IN(B, record, To),
                   AT_IN(B, record, Mat),
                   AT_IN(B, record, nMotor),
                   AT_IN(B, record, MK_Motor),
                   AT_IN(B, record, Min_Work),
                   AT_IN(B, record, Max_Work),
                   AT_IN(B, record, Min_Less),
                   AT_IN(B, record, Max_Less),
                   AT_IN(B, record, m),
                   AT_IN(B, record, size1),
                   AT_IN(B, record, size2),
                   AT_IN(B, record, A),
                   AT_IN(B, record, B),
                   AT_IN(B, record, L),
                   AT_IN(B, record, L1),
                   AT_IN(B, record, price),
                   AT_IN(B, record, JPG)});
}

Places Silencer() {
  using B = SilencerUserData;
  // Here the catalogue record comes first, and flow, speed and zero follow it, the reverse of the
  // fire damper.
  return WithHead({AT_IN(B, record, MK),
                   AT_IN(B, record, IspNaz),
                   AT_IN(B, record, IspKon),
                   AT_IN(B, record, Isp),
                   AT_IN(B, record, IdMt),
                   AT_IN(B, record, M),
                   AT_IN(B, record, Qmin),
                   AT_IN(B, record, Qmax),
                   AT_IN(B, record, dL),
                   AT_IN(B, record, dL2),
                   AT_IN(B, record, s),
                   AT_IN(B, record, h),
                   AT_IN(B, record, s3),
                   AT_IN(B, record, h3),
                   AT_IN(B, record, dAr),
                   AT_IN(B, record, p),
                   AT_IN(B, record, JPG),
                   AT(B, flow),
                   AT(B, speed),
                   AT(B, zero)});
}

// The radial fan's block has no common head; its selection's rotation byte
// and casing angle are named apart from the block's own rotation and angle.
Places RadialFan() {
  using B = RadialFanUserData;
  // Built without WithHead, so x, angle, mass and the others carry no "head." prefix. The
  // dimensions sit two levels down, in fan.dims, and are still listed by their bare names.
  return {AT(B, x),
          AT(B, y),
          AT(B, z),
          AT(B, angle),
          AT(B, rotation),
          AT(B, binding),
          AT(B, bindPoint),
          AT(B, database),
          AT(B, p),
          AT(B, mass),
          AT_IN(B, fan, mark),
          AT_IN(B, fan, design),
          AT_IN(B, fan, purpose),
          AT_IN(B, fan, material),
          AT_IN(B, fan, fanNumber),
          AT_IN(B, fan, motor),
          AT_IN(B, fan, power),
          AT_IN(B, fan, speed),
          AT_IN(B, fan, flow),
          AT_IN(B, fan, pressure),
          AT_IN(B, fan, isolator),
          AT_IN(B, fan, isolators),
          AT_AS("rotationByte", B, fan.rotation),
          AT_AS("casingAngle", B, fan.angle),
          AT_IN(B, fan, support),
          AT_IN(B, fan, end1x),
          AT_IN(B, fan, end1y),
          AT_IN(B, fan, installHeight),
          AT_IN(B, fan.dims, d),
          AT_IN(B, fan.dims, s2),
          AT_IN(B, fan.dims, h2),
          AT_IN(B, fan.dims, h),
          AT_IN(B, fan.dims, _H),
          AT_IN(B, fan.dims, D),
          AT_IN(B, fan.dims, a1),
          AT_IN(B, fan.dims, b1),
          AT_IN(B, fan.dims, L),
          AT(B, geometry)};
}

Places Duct() {
  using B = DuctPeek::Block;
  return WithHead({AT(B, A3), AT(B, L), AT(B, thickness), AT(B, density)});
}
Places Elbow() {
  using B = ElbowPeek::Block;
  return WithHead(
      {AT(B, angleCode), AT(B, R), AT(B, thickness), AT(B, density)});
}
Places Tee() {
  using B = TeePeek::Block;
  return WithHead({AT(B, execution), AT(B, branch), AT(B, L), AT(B, R),
                   AT(B, thickness), AT(B, density)});
}
Places Transition() {
  using B = TransitionPeek::Block;
  return WithHead({AT(B, variant), AT(B, A2), AT(B, B2), AT(B, L),
                   AT(B, thickness), AT(B, density)});
}
Places Tap() {
  using B = TapPeek::Block;
  return WithHead({AT(B, A2), AT(B, B2), AT(B, A3), AT(B, B3), AT(B, R),
                   AT(B, L), AT(B, code), AT(B, thickness), AT(B, density)});
}
Places Damper() {
  using B = DamperBlock;
  return WithHead({AT(B, designation), AT(B, execution), AT(B, L)});
}
Places Insert() {
  using B = InsertBlock;
  return WithHead(
      {AT(B, designation), AT(B, fanNumber), AT(B, airFlow), AT(B, L)});
}
Places Diffuser() {
  using B = DiffuserData;
  // Unlike the grille's block, the mode stands right after the designation and there are no face
  // sizes, so the two lists cannot be exchanged.
  return WithHead({AT(B, designation), AT(B, mode), AT(B, A2), AT(B, B2),
                   AT(B, L), AT(B, flowOfOne), AT(B, chamber), AT(B, totalFlow),
                   AT(B, count), AT(B, pressure), AT(B, relPressure),
                   AT(B, area), AT(B, regulator)});
}
Places Grille() {
  using B = GrilleStoredBlock;
  // The entries begin where the 84-byte head ends: designation at 84 with 25 bytes, then A2 at 109
  // with 4. The last, regulator, at 180 with 2 bytes, ends at 182, the size of the block.
  return WithHead({AT(B, designation), AT(B, A2), AT(B, B2), AT(B, faceWidth),
                   AT(B, faceHeight), AT(B, L), AT(B, flowOfOne),
                   AT(B, chamber), AT(B, totalFlow), AT(B, count),
                   AT(B, pressure), AT(B, relPressure), AT(B, area),
                   AT(B, mode), AT(B, regulator)});
}
Places Chamber() {
  using B = ChamberStoredBlock;
  return WithHead({AT(B, designation), AT(B, execution), AT(B, inletSpigot),
                   AT(B, A2), AT(B, B2), AT(B, outletSpigot), AT(B, A3),
                   AT(B, B3), AT(B, L), AT(B, flow), AT(B, loss),
                   AT(B, material), AT(B, regulator)});
}

// Every type's block record in the library.
Places LibraryBlock(ElemType type) {
  // There is no default label, so a compiler that checks switches over enumerations can report a
  // type added without a case. Types that share a block record share a case.
  switch (type) {
    case kRectDuct:
    case kRoundDuct:
      return Duct();
    case kRectElbow90:
    case kRoundElbow90:
    case kRectElbow45:
    case kRoundElbow45:
      return Elbow();
    case kRectTee:
    case kRoundTee:
      return Tee();
    case kRectTransition:
    case kRectRoundTransition:
    case kRoundTransition:
    case kRectSOffset:
      return Transition();
    case kCeilingDiffuser:
      return Diffuser();
    case kRectDamper:
    case kRoundDamper:
      return Damper();
    case kRadialFan:
      return RadialFan();
    case kRectInsert:
    case kRoundInsert:
      return Insert();
    case kRectTap:
    case kRoundTap:
      return Tap();
    case kGrille:
      return Grille();
    case kPlenumChamber:
      return Chamber();
    case kAxialFan:
      return AxialFan();
    case kRoofFan:
      return RoofFan();
    case kRectDuctFan:
      return RectDuctFan();
    case kRoundDuctFan:
      return RoundDuctFan();
    case kRectFireDamper:
    case kRoundFireDamper:
      return FireDamper();
    case kRectSilencer:
    case kRoundSilencer:
      return Silencer();
    // An empty list can never match in the test, which demands a non-empty host table; a type that
    // ends here passes only if IsElementType leaves it out.
    case kDuctRun:
      return {};
  }
  return {};
}

// Writes each place as name@offset:size, for example "designation@84:25 ". Comparing the texts
// checks names, offsets, sizes and order at once, and a failure prints both layouts in readable
// form.
std::string Describe(const Places& places) {
  std::string text;
  for (const auto& p : places)
    text += p.name + "@" + std::to_string(p.offset) + ":" +
            std::to_string(p.size) + " ";
  return text;
}

TEST(BlockFields, EveryTypesTableIsTheLibrarysBlock) {
  for (int code = kFirstType; code <= kLastTypeCode; ++code) {
    // Codes inside the range that are no element type are skipped before the cast to ElemType.
    if (!IsElementType(code)) continue;
    const auto type = static_cast<ElemType>(code);
    SCOPED_TRACE("type " + std::to_string(code));
    const Places host = sketra::BlockFieldPlaces(code);
    // This has to be an ASSERT, since back() on an empty vector is undefined. It ends the whole
    // test, so later types go unchecked, while the EXPECT lines let the loop go on.
    ASSERT_FALSE(host.empty());
    // The last field must end exactly at the block's size, as 180 + 2 = 182 for the grille; bytes
    // missing from the end of the host table show up here.
    EXPECT_EQ(host.back().offset + host.back().size, ElementBlockSize(code));
    EXPECT_EQ(Describe(host), Describe(LibraryBlock(type)));
  }
}

TEST(BlockFields, DiagramRecordIsTheElementRecord) {
  using R = ElementParams;
  Places lib = {AT(R, variant), AT(R, x),     AT(R, y),
                AT(R, z),       AT(R, angle), AT(R, reserved)};
  // The three ends lie one after another as an array, and the table numbers their fields from 1:
  // the second end's A is "A2", at the start of `end` plus one EndParams plus A's offset within
  // it.
  for (int e = 0; e < 3; ++e) {
    const std::string n = std::to_string(e + 1);
    const int base = offsetof(R, end) + e * sizeof(EndParams);
    for (auto f : {AT(EndParams, A), AT(EndParams, B), AT(EndParams, x),
                   AT(EndParams, y), AT(EndParams, z), AT(EndParams, angle),
                   AT_AS("dir", EndParams, dirCode)})
      lib.push_back({f.name + n, base + f.offset, f.size});
  }
  // The fields after the ends, in record order. Members of the nested material are renamed with a
  // "mat" prefix, as bare names like "code" or "name" would not tell whose they are.
  const Places rest = {AT(R, x4),
                       AT(R, y4),
                       AT(R, z4),
                       AT(R, binding),
                       AT(R, bindPoint),
                       AT(R, endCount),
                       AT(R, rotation),
                       AT(R, side),
                       AT(R, placeMode),
                       AT(R, mounting),
                       AT(R, L),
                       AT(R, R),
                       AT(R, L3),
                       AT(R, inDuct),
                       AT(R, database),
                       AT(R, ratio),
                       AT(R, p),
                       AT(R, area),
                       AT(R, massFromCat),
                       AT(R, mass),
                       AT(R, catMass),
                       AT(R, catThickness),
                       AT(R, catDensity),
                       AT(R, mark),
                       AT_AS("matCode", R, mat.code),
                       AT_AS("matName", R, mat.name),
                       AT_AS("matText2", R, mat.text2),
                       AT_AS("matValue4", R, mat.value4),
                       AT_AS("matDensity", R, mat.density),
                       AT_AS("matThickness", R, mat.thickness)};
  lib.insert(lib.end(), rest.begin(), rest.end());
  EXPECT_EQ(Describe(sketra::DiagramRecordPlaces()), Describe(lib));
  // The list of places cannot show bytes after its last field, so the full size is checked apart.
  // An odd size such as 1065 is possible only with an alignment of 1, so losing the packing would
  // fail here too.
  EXPECT_EQ(sizeof(R), 1065u);
}

}  // namespace
