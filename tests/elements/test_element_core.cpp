// The element core: cursor process, data block, factory, reading back and
// rebuilding, driven through the host stand-in.
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "commandfixture.h"
#include "constduct.h"
#include "element.h"
#include "elemtypes.h"
#include "factory.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "mainvent.h"
#include "textbuf.h"

namespace {

class Elements : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    CopyText(GlobalVent->ProjConfig().database,
             (fs::path(DATA_DIR) / "DBase" / "Typical").c_str());
  }
  static ElementParams Duct(double A, double B, double L) {
    return DuctRecord(A, B, L);
  }
  int Macros() {
    int n = 0;
    for (auto& [r, o] : host::TheModel().objects)
      if (o.doc == doc && !o.parent && !o.temporary && o.kind == HOK_MACRO) ++n;
    return n;
  }
  void Push(hostdrv::ScriptItem::Kind k, double x = 0, double y = 0) {
    hostdrv::ScriptItem i;
    i.kind = k;
    i.x = x;
    i.y = y;
    hostdrv::PushInput(i);
  }
};

TEST_F(Elements, FactoryKnowsTheStraightDuctsAndNothingOutsideTheCodes) {
  for (int t : {0, int{kDuctRun}, kLastTypeCode + 1, 100})
    EXPECT_EQ(GlobalVent->CreateElement(static_cast<uint32_t>(t)), nullptr);
  CElement* e = GlobalVent->CreateElement(6);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Type(), 6u);
  EXPECT_EQ(hostdrv::ToUtf8(e->DisplayName()),
            "Прямой воздуховод круглого сечения");
  delete e;
  EXPECT_TRUE(IsFanType(15));
  EXPECT_TRUE(IsFanType(26));
  EXPECT_FALSE(IsFanType(27));
}

// The type table: a row for every code, each built class carrying the code
// of its row and a block of the row's size; the duct-run marker has a row
// but no element and no element block.
TEST_F(Elements, TypeTableRowsMatchTheirClasses) {
  EXPECT_EQ(ElemTypeInfo(0), nullptr);
  EXPECT_EQ(ElemTypeInfo(kLastTypeCode + 1), nullptr);
  int built = 0, elements = 0;
  for (int t = kFirstType; t <= kLastTypeCode; ++t) {
    const ElemTypeRow* row = ElemTypeInfo(t);
    ASSERT_NE(row, nullptr) << t;
    elements += IsElementType(t);
    EXPECT_EQ(row->code, t);
    EXPECT_GT(row->blockSize, 0) << t;
    std::unique_ptr<CElement> e(
        GlobalVent->CreateElement(static_cast<uint32_t>(t)));
    EXPECT_EQ(e != nullptr, row->make != nullptr && IsElementType(t)) << t;
    if (!e) continue;
    ++built;
    EXPECT_EQ(e->Type(), static_cast<uint32_t>(t));
    EXPECT_EQ(ElementBlockSize(t), row->blockSize);
    char name[256];
    EXPECT_STREQ(e->DisplayName(), command->GetTypeName(t, name)) << t;
  }
  EXPECT_EQ(built, elements);
  EXPECT_EQ(ElementBlockSize(kDuctRun), 0);
  EXPECT_EQ(ElementShortBlockSize(kCeilingDiffuser), 138);
  for (int t : {kRadialFan, kAxialFan, kRoofFan, kRectDuctFan, kRoundDuctFan})
    EXPECT_TRUE(IsFanType(static_cast<uint32_t>(t))) << t;
  EXPECT_FALSE(IsFanType(kDuctRun));
}

// What the documents take from the type table: every family is drawn on
// the diagram, and the estimate counts it one way only (as duct, as a fan
// of a named kind, or by its own line); the duct-run marker is in none.
TEST_F(Elements, EveryFamilyRowTellsTheDocumentsHowToTakeIt) {
  for (int t = kFirstType; t <= kLastTypeCode; ++t) {
    if (!IsElementType(t)) continue;
    const ElemTypeRow& row = ElemTypeFacts(t);
    EXPECT_NE(row.axonometry, AxonDrawer::kNone) << t;
    const bool duct = ElemTypeHas(t, kDuctworkType);
    const bool fan = IsFanType(t);
    const bool line = row.estimate.line != EstimateLine::kNone;
    EXPECT_EQ(duct + fan + line, 1) << t;
    EXPECT_EQ(fan, *row.estimate.fanKind != '\0') << t;
    EXPECT_EQ(line, row.estimate.category >= 0) << t;
  }
  const ElemTypeRow& marker = ElemTypeFacts(kDuctRun);
  EXPECT_EQ(marker.axonometry, AxonDrawer::kNone);
  EXPECT_EQ(marker.estimate.line, EstimateLine::kNone);
  EXPECT_EQ(ElemTypeFacts(0).designation, DesignationRule::kNone);
}

// Every row states every fact of its type.  The rows are written in order,
// so a row that names its menu group has written every field before it; the
// few-valued facts have no value a row could leave by omission (kUnset).
// Element types also have a class, a dialog, a name and a place of their own
// in the element menu; the run marker is in no menu and is no element.
TEST_F(Elements, EveryTypeRowStatesEveryFact) {
  std::set<std::pair<MenuGroup, int>> places;
  for (int t = kFirstType; t <= kLastTypeCode; ++t) {
    SCOPED_TRACE("type " + std::to_string(t));
    const ElemTypeRow* row = ElemTypeInfo(t);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->code, t);
    EXPECT_GT(row->blockSize, 0);
    EXPECT_NE(row->placing, Placing::kUnset);
    EXPECT_NE(row->turning, Turning::kUnset);
    EXPECT_NE(row->schemeMarks, SchemeMarks::kUnset);
    EXPECT_NE(row->airFlow, AirFlowText::kUnset);
    EXPECT_NE(row->unfold, UnfoldKind::kUnset);
    EXPECT_NE(row->menu.group, MenuGroup::kUnset);
    EXPECT_EQ(StoredElemType(t).has_value(), IsElementType(t));
    if (!IsElementType(t)) {
      EXPECT_EQ(row->menu.group, MenuGroup::kNone);
      continue;
    }
    EXPECT_EQ(StoredElemType(t), std::optional<ElemType>(row->code));
    EXPECT_NE(row->make, nullptr);
    EXPECT_NE(row->dialog, nullptr);
    EXPECT_NE(row->nameId, 0);
    EXPECT_NE(row->menu.group, MenuGroup::kNone);
    EXPECT_GE(row->menu.place, 1);
    EXPECT_NE(row->menu.text, 0);
    EXPECT_TRUE(places.insert({row->menu.group, row->menu.place}).second);
  }
  // The run marker and the numbers around the table are no element types.
  for (int number : {-1, 0, int{kDuctRun}, kLastTypeCode + 1, 1000}) {
    EXPECT_FALSE(IsElementType(number)) << number;
    EXPECT_FALSE(StoredElemType(number)) << number;
  }
  EXPECT_EQ(ElemTypeFacts(kLastTypeCode + 1).placing, Placing::kUnset);
}

// The bare cursor process: a two-point pick commits at the second point.
class LineCursor : public CCursor {
 public:
  int Draw(int) override {
    HostDrawLine(0, 0, 100, 0, 1);
    return 1;
  }
};

TEST_F(Elements, TwoPointPickCommitsOneStoredMacroObject) {
  LineCursor cursor;
  Push(hostdrv::ScriptItem::Move, 10, 10);
  Push(hostdrv::ScriptItem::Pick, 100, 100);
  Push(hostdrv::ScriptItem::Move, 600, 100);
  Push(hostdrv::ScriptItem::Pick, 1100, 100);
  Push(hostdrv::ScriptItem::Cancel);
  EXPECT_EQ(cursor.StartPlacement("t", 0, "p"), 0);
  EXPECT_EQ(Macros(), 1);
  // No temporary group is left behind.
  for (auto& [r, g] : host::TheModel().groups)
    EXPECT_FALSE(g.temporary) << "group " << r;
  HostRef it = HostCreateIterator(HIK_MACROS, 0);
  HostRef m = HostIteratorNext(it, 'F');
  HostDeleteIterator(it);
  double x, y, a;
  HostGetMacroPlacement(m, &x, &y, &a);
  EXPECT_DOUBLE_EQ(x, 1100);
  EXPECT_NEAR(a, 0, 1e-9) << "the direction from the first point";
}

TEST_F(Elements, DataBlockRoundTripsInsulatedSizes) {
  CConstRect duct;
  ElementParams p = Duct(500, 300, 2000);
  duct.SetParams(p);
  duct.SetInsulation(20, 1);
  HostRef m = duct.CreateObject(0, 1200, 50, 0);
  ElementDataHeader head;
  HostReadMacroData(m, &head, sizeof head);
  EXPECT_FLOAT_EQ(head.A, -500.02f);
  EXPECT_FLOAT_EQ(head.B, 300.01f);
  char path[255], title[80];
  int number = 0;
  ASSERT_TRUE(HostGetMacroOwner(m, path, 255, title, 80, &number));
  EXPECT_STREQ(path, "Brisora\\Brisora.rtw");
  EXPECT_EQ(hostdrv::ToUtf8(title),
            "Библиотека проектирования систем вентиляции");
  EXPECT_EQ(number, 1);

  ElementParams back;
  EXPECT_TRUE(GlobalVent->ReadElementParams(1, m, &back, true, false))
      << "insulated";
  EXPECT_EQ(back.end[0].A, 500);
  EXPECT_EQ(back.end[0].B, 300);
  EXPECT_EQ(back.L, 2000);
  EXPECT_NEAR(back.end[1].x - back.end[0].x, 2000, 1e-6);
  // Written again and read again: still 500 x 300.
  GlobalVent->WriteElementParams(1, m, back, false);
  GlobalVent->ReadElementParams(1, m, &back, true, false);
  EXPECT_EQ(back.end[0].A, 500);
  EXPECT_NEAR(back.area, 3.2, 1e-5);
}

TEST_F(Elements, AreaAndMassPerMetre) {
  ElementParams p = Duct(500, 300, 2000);
  CConstRect rect;
  rect.CalcAreaMass(&p);
  EXPECT_NEAR(p.area, 3.2, 1e-6);
  EXPECT_NEAR(p.mass, 8.792, 1e-4);
  ElementParams r = Duct(200, 0, 1000);
  CConstCir round;
  round.CalcAreaMass(&r);
  EXPECT_NEAR(r.area, 0.62832, 1e-6);
}

TEST_F(Elements, ShortForeignAndUnownedBlocksAreNotReadable) {
  struct Case {
    const char* name;
    int size;
    const char* path;
    int number;
  };
  const Case cases[] = {
      {"short block", 60, "Brisora\\Brisora.rtw", 1},
      {"other library", 100, "Other\\Other.rtw", 1},
      {"other letter case", 100, "Brisora\\BRISORA.RTW", 1},
      {"routing marker", 16, "Brisora\\Brisora.rtw", 31},
      {"type out of range", 100, "Brisora\\Brisora.rtw", 77},
  };
  for (const auto& c : cases) {
    HostBeginMacro(0);
    HostDrawLine(0, 0, 1, 0, 1);
    HostRef m = HostEndCompound();
    std::vector<uint8_t> junk(c.size, 0x5A);
    HostWriteMacroDataEx(m, junk.data(), c.size, c.path, "x", c.number, 4);
    CConstRect duct;
    EXPECT_FALSE(duct.LoadFromObject(m)) << c.name;
    EXPECT_EQ(duct.Params().end[0].A, 0) << c.name;
  }
  // A block of the right size whose head holds no sizes a duct can have.
  {
    HostBeginMacro(0);
    HostDrawLine(0, 0, 1, 0, 1);
    HostRef m = HostEndCompound();
    std::vector<uint8_t> block(100, 0);
    ElementDataHeader head;
    head.A = std::nanf("");
    std::memcpy(block.data(), &head, sizeof head);
    HostWriteMacroDataEx(m, block.data(), 100, "Brisora\\Brisora.rtw", "x", 1,
                         4);
    CConstRect duct;
    EXPECT_FALSE(duct.LoadFromObject(m)) << "damaged head";
  }
  // A macro whose owner the host cannot report is nobody's element.
  HostBeginMacro(0);
  HostRef bare = HostEndCompound();
  EXPECT_EQ(OwnMacroObjectType(bare), 0);
  EXPECT_EQ(OwnMacroObjectType(HostDrawLine(0, 0, 1, 1, 1)), 0);
}

TEST_F(Elements, ElevationRisesByHalfTheHeightAtTheLevel) {
  GlobalVent->elevationSettled = 0;
  GlobalVent->referenceElevation = 0;
  CConstRect duct;
  duct.SetParams(Duct(500, 300, 1000));
  HostRef m = duct.CreateObject(0, 0, 0, 0);
  ElementDataHeader head;
  HostReadMacroData(m, &head, sizeof head);
  EXPECT_DOUBLE_EQ(head.z, 150);
  ElementParams high = Duct(500, 300, 1000);
  high.z = 3000;
  duct.SetParams(high);
  m = duct.CreateObject(0, 0, 0, 0);
  HostReadMacroData(m, &head, sizeof head);
  EXPECT_DOUBLE_EQ(head.z, 3000);
}

TEST_F(Elements, RebuildFindsTheOrientationOfSwappedEnds) {
  CConstRect duct;
  duct.SetParams(Duct(400, 200, 1500));
  HostRef m = duct.CreateObject(0, 100, 200, 90);
  ElementParams read;
  GlobalVent->ReadElementParams(1, m, &read, true, false);
  // The same duct described from its other end.
  ElementParams target = read;
  std::swap(target.end[0], target.end[1]);
  target.x = target.end[0].x;
  target.y = target.end[0].y;
  target.bindPoint = 1;
  CConstRect rebuilt;
  int before = Macros();
  ASSERT_TRUE(rebuilt.RebuildObject(m, &target, true, 7));
  EXPECT_EQ(Macros(), before + 1);
  EXPECT_NEAR(target.end[0].x, read.end[1].x, 10);
  CConstRect none;
  ElementParams t2 = read;
  ASSERT_TRUE(none.RebuildObject(m, &t2, false, -1));
  EXPECT_EQ(Macros(), before + 1) << "not kept: no object left behind";
}

TEST_F(Elements, SavedDrawingReopensWithItsElements) {
  CConstCir duct;
  duct.SetParams(Duct(315, 0, 3000));
  HostRef m = duct.CreateObject(0, 500, 500, 45);
  (void)m;
  std::string path = (root / "d.cdw").string(), err;
  ASSERT_TRUE(hostdrv::SaveDocument(doc, path, &err)) << err;
  hostdrv::CloseDocument(doc);
  doc = hostdrv::OpenDocument(path, &err);
  ASSERT_NE(doc, 0) << err;
  HostRef it = HostCreateIterator(HIK_MACROS, 0);
  HostRef back = HostIteratorNext(it, 'F');
  HostDeleteIterator(it);
  ASSERT_EQ(GlobalVent->GetElementType(back), 6);
  ElementParams p;
  GlobalVent->ReadElementParams(6, back, &p, true, false);
  EXPECT_EQ(p.end[0].A, 315);
  EXPECT_NEAR(p.end[1].x, 500 + 3000 * std::cos(M_PI / 4), 1e-6);
}

}  // namespace
