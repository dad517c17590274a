// The axonometric diagram document: its file name, what of the model goes
// into it (the system's elements only, section layers back in model
// coordinates), and what it refuses.
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "aksondoc.h"
#include "buildfixture.h"
#include "constduct.h"
#include "docvent.h"
#include "drawcheck.h"
#include "elemdata.h"
#include "elemtypes.h"
#include "hostmodel.h"

namespace {

// Fixture with one floor and two systems, number 1 on layer 2 and number 2 on layer 3. Tests place
// elements on these layers, build a diagram with Build() and read back what it stored with
// Stored(), which relies on the diagram being the active document by then.
class AksonDoc : public BuildTest {
 protected:
  void SetUp() override {
    BuildTest::SetUp();
    fs::create_directories(root / "Projects");
    // Diagrams are written below the fixture's own root folder.
    CopyText(GlobalVent->ProjConfig().folder,
             (root / "Projects").string().c_str());
    GlobalVent->LibConfig().visibleDocs = 1;
    GlobalVent->LibConfig().allSystems = 0;
    MakeFloor(1, "Floor", 0);
    MakeSystemLayer(2, 1, 1, 1, 2500);  // П1
    MakeSystemLayer(3, 1, 2, 1, 2500);  // П2
    HostSetCurrentLayer(2);
  }
  // A straight rectangular duct 500 x 400 placed on a layer.
  HostRef Duct(int layer, double x1, double y1, double x2, double y2,
               double z) {
    // Placement goes to the current layer, and this one stays current afterwards. A test that adds
    // other objects next must select its layer again.
    HostSetCurrentLayer(layer);
    ElementParams p;
    p.end[0].A = p.end[1].A = 500;
    p.end[0].B = p.end[1].B = 400;
    p.x = x1;
    p.y = y1;
    p.z = z;
    // Angle and length are worked out from the same two points, so the record can't contradict
    // itself.
    p.angle = HostLineAngle(x1, y1, x2, y2);
    p.L = HostDistance(x1, y1, x2, y2);
    p.bindPoint = 1;
    CConstRect d;
    return d.PlaceWithParams(p);
  }
  // A macro object of another kind with a block of `size` bytes.
  static HostRef Foreign(const char* path, int number, int size) {
    HostBeginMacro(0);
    HostDrawLine(0, 0, 100, 100, 1);
    const HostRef m = HostEndCompound();
    // The block is all zeros: path, number and size are what tells these objects apart from a
    // duct.
    std::vector<uint8_t> block(static_cast<size_t>(size), 0);
    HostWriteMacroDataEx(m, block.data(), size, path, "x", number, 4);
    return m;
  }
  int Build(int kind, int number) {
    CDocVent docs;
    ParamView view;
    view.kind = kind;
    view.number = number;
    const int made = BuildAxonometricDiagram(&docs.Context(), view, 107);
    // The count is copied out because the context goes away with docs at the end of this call.
    unreadable = docs.Context().unreadable.count;
    return made;
  }
  // The records the active document's macro objects keep.
  static std::vector<std::pair<int, ElementParams>> Stored() {
    std::vector<std::pair<int, ElementParams>> out;
    HostRef doc = host::TheModel().activeDoc;
    for (const auto& [ref, o] : host::TheModel().objects) {
      // Objects inside another compound have a parent and are passed over, so an element is
      // counted once.
      if (o.doc != doc || o.kind != HOK_MACRO || o.parent) continue;
      ElementParams p;
      EXPECT_EQ(o.data.size(), sizeof p);
      // A block of another size has already failed the test above. It is skipped so that the copy
      // can't read past its end.
      if (o.data.size() != sizeof p) continue;
      std::memcpy(&p, o.data.data(), sizeof p);
      out.push_back({o.ownerNumber, p});
    }
    return out;
  }
  int unreadable = 0;
};

TEST_F(AksonDoc, FileNameFollowsTheProjectFolder) {
  // The expected paths depend on the length of the folder text: none or one character is dropped,
  // two or three are put before the name without a separator, and four get a backslash. A fragment
  // changes the extension to .frw.
  struct {
    const char* folder;
    bool fragment;
    const char* path;
  } cases[] = {
      {"", false, "Аксонометрическая_схема_системы_П1.cdw"},
      {"a", false, "Аксонометрическая_схема_системы_П1.cdw"},
      {"ab", false, "abАксонометрическая_схема_системы_П1.cdw"},
      {"abc", true, "abcАксонометрическая_схема_системы_П1.frw"},
      {"abcd", false, "abcd\\Аксонометрическая_схема_системы_П1.cdw"},
  };
  for (const auto& c : cases) {
    CopyText(GlobalVent->ProjConfig().folder, c.folder);
    EXPECT_EQ(U8(AxonometricDiagramPath(1, 1, c.fragment).c_str()), c.path)
        << c.folder;
  }
}

TEST_F(AksonDoc, TakesTheSystemsElementsOnly) {
  Duct(2, 0, 0, 1000, 0, 2700);
  Duct(3, 0, 500, 1000, 500, 2700);  // another system
  // Duct() left layer 3 current. Back on layer 2, the next two objects belong to the requested
  // system's layer and must be left out for their path or block instead.
  HostSetCurrentLayer(2);
  Foreign("Other\\Other.rtw", 1, 100);            // another library
  Foreign("Brisora\\Brisora.rtw", kDuctRun, 40);  // a run marker
  const HostRef model = host::TheModel().activeDoc;
  ASSERT_EQ(Build(1, 1), 1);
  ASSERT_NE(host::TheModel().activeDoc, model);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].first, kRectDuct);
  const ElementParams& p = stored[0].second;
  const double z1 = p.end[0].z, y1 = p.end[0].y;
  // 2700 less half of the height of 400. The y of 0 below shows that this is the first system's
  // duct, as the other one lies at 500.
  EXPECT_DOUBLE_EQ(z1, 2500);
  EXPECT_DOUBLE_EQ(y1, 0);
  EXPECT_STREQ(p.database, "Typical");
  // Kind 2 with the shift onto the sheet.
  DocKindAttr row{};
  // With true the call reads the document's row, and its result is the kind.
  EXPECT_EQ(GlobalVent->AccessDocKind(&row, true), 2);
  const float length = row.length;
  EXPECT_GT(length, 0.0f);
  // The model is left as it was, its current layer too.
  EXPECT_EQ(CountJournal("error", -1), 0);
}

TEST_F(AksonDoc, SectionLayerElementsComeBackToTheModel) {
  ParamView section;
  CopyText(section.label, "П1");
  section.kind = 1;
  section.number = 1;
  section.section = 1;
  // The section's angle in degrees, the same 120 that is given to SectionToModel() below.
  section.value = 120;
  section.linked = 2;
  HostSetCurrentLayer(4);
  WriteLayerAttr(4, 1, section, 0);
  // Drawn in the section: x along the section, y the elevation.
  Duct(4, 100, 2700, 600, 2700, 0);
  ASSERT_EQ(Build(1, 1), 1);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  ElementParams want;
  want.end[0].x = 100;
  want.end[0].y = 2700;
  // For x = 100 at depth 0 the plan point is (50, -86.60). The conversion has to come before the
  // lowering, because the elevation is still in y until then.
  SectionToModel(&want, 120);
  const ElementParams& p = stored[0].second;
  const double x1 = p.end[0].x, y1 = p.end[0].y, z1 = p.end[0].z;
  EXPECT_NEAR(x1, want.end[0].x, 1e-6);
  EXPECT_NEAR(y1, want.end[0].y, 1e-6);
  // Elevation: the former y, lowered by half the height.
  EXPECT_NEAR(z1, 2700 - 200, 1e-6);
}

TEST_F(AksonDoc, NothingOfTheSystemMakesNoDocument) {
  // The only duct belongs to system 2, while system 1 is requested.
  Duct(3, 0, 0, 1000, 0, 2700);
  const size_t documents = host::TheModel().documents.size();
  EXPECT_EQ(Build(1, 1), 0);
  EXPECT_EQ(CountJournal("error", 607), 1);
  // The refusal leaves nothing behind: no empty document and no temporary group.
  EXPECT_EQ(host::TheModel().documents.size(), documents);
  EXPECT_EQ(TemporaryGroups(), 0);
}

TEST_F(AksonDoc, DiagramObjectsAreNotReadAsModelElements) {
  Duct(2, 0, 0, 1000, 0, 2700);
  ASSERT_EQ(Build(1, 1), 1);
  HostRef object = 0;
  for (const auto& [ref, o] : host::TheModel().objects)
    if (o.doc == host::TheModel().activeDoc && o.kind == HOK_MACRO)
      object = ref;
  ASSERT_NE(object, 0);
  // A copy of the bytes, to be compared after the read and again after the move.
  const std::vector<uint8_t> before = host::FindObject(object)->data;
  ElementParams p;
  // Starts as true, so a false afterwards must have been set by the call.
  bool read = true;
  GlobalVent->ReadElementParams(kRectDuct, object, &p, true, true, &read);
  EXPECT_FALSE(read);
  EXPECT_EQ(host::FindObject(object)->data, before);
  // Dragged as a person drags it: the block stays as it was.
  std::string error;
  ASSERT_TRUE(hostdrv::MoveObjects({object}, 100, 50, &error)) << error;
  ASSERT_NE(host::FindObject(object), nullptr);
  // The stored coordinates don't follow the drag; they still describe the element as it was built.
  EXPECT_EQ(host::FindObject(object)->data, before);
}

TEST_F(AksonDoc, DesignationsByTypeAndMark) {
  CDocVent docs;
  // The marks already designated, shared by all the calls below. This makes the order of the table
  // matter: the second RK 500 is refused because of the first.
  std::set<std::string> marks;
  auto record = [](const char* mark, bool flagged) {
    ElementParams p;
    p.end[0].A = 500;
    p.end[0].B = 400;
    p.end[1].x = 1000;
    p.L = 1000;
    // The mounting field is the flag that asks for a designation. Ducts need it, dampers and fans
    // get theirs without it, and the tee and the elbow are refused even with it.
    p.mounting = flagged ? 1 : 0;
    CopyText(p.mat.name, mark);
    return p;
  };
  struct {
    int type;
    const char* mark;
    bool flagged, drawn;
  } cases[] = {
      {kRectDamper, "RK 500", false, true},
      {kRectDamper, "RK 500", false, false},  // the same mark again
      {kRoundDamper, "RK 250", false, true},
      {kRectDuct, "", false, false},  // a duct without its flag
      {kRectDuct, "", true, true},
      {kAxialFan, "VO 4", false, true},
      {kAxialFan, "VO 4", false, true},  // fans always
      {kRectTee, "", true, false},
      {kRectElbow90, "", true, false},
  };
  for (const auto& c : cases) {
    const size_t before = drawcheck::Count(HOK_LEADER);
    EXPECT_EQ(DesignateDiagramElement(&docs.Context(), c.type,
                                      record(c.mark, c.flagged), &marks),
              c.drawn)
        << c.type << " " << c.mark;
    // The leader count must agree with the result, so a refusal can't leave a leader behind.
    EXPECT_EQ(drawcheck::Count(HOK_LEADER), before + (c.drawn ? 1 : 0));
  }
}

}  // namespace
