// Command 108 in the level mode: what the plan holds and what the model
// keeps (objects, layer states, the current layer, a user's leader).
#include <set>

#include "buildfixture.h"
#include "cdic.h"
#include "constduct.h"
#include "dialogdriver.h"
#include "docmarks.h"
#include "docvent.h"
#include "hostmodel.h"
#include "reshetkas.h"

namespace {

class FloorPlans : public BuildTest {
 protected:
  void SetUp() override {
    BuildTest::SetUp();
    CopyText(GlobalVent->ProjConfig().folder,
             (root / "Plans").string().c_str());
    fs::create_directories(root / "Plans");
    GlobalVent->LibConfig().visibleDocs = 0;
    MakeFloor(0, "Floor", 3000);
    {
      HostRef l = HostLayerByNumber(0);
      HostLayerRecord rec = LayerRecord(0);
      CopyText(rec.name, "Floor");
      HostSetObjParams(l, &rec, sizeof rec, -1);
    }
    HostDrawLine(-1000, -1000, 5000, -1000, 1);  // a wall of the floor
    MakeSystemLayer(1, 1, 1, 0, 5500);
    duct = Duct(0, 500);
    Duct(3000, 500);
  }
  static HostRef Duct(double x, double A) {
    ElementParams p;
    p.end[0].A = A;
    p.end[0].B = 400;
    p.L = 2000;
    p.x = x;
    p.bindPoint = 1;
    CConstRect d;
    return CreateDuctObject(&d, p, 0);
  }
  // A rectangular duct standing upright at (x, y): both its ends are free
  // and vertical.
  static HostRef Riser(double x, double y) {
    ElementParams p;
    p.end[0].A = 400;
    p.end[0].B = 300;
    p.L = 1500;
    p.x = x;
    p.y = y;
    p.bindPoint = 1;
    p.binding = 1;
    CConstRect d;
    d.SetParams(p);
    d.SetCurrentPoint(x, y);
    const HostRef group = HostOpenGroup(1);
    HostBeginMacro(0);
    d.Draw(0);
    const HostRef object = HostEndCompound();
    HostCloseGroup();
    HostPlaceMacro(object, x, y, 0, 0);
    HostCommitGroup(group);
    HostReleaseGroup(group);
    d.SaveToObject(object);
    return object;
  }
  static int Objects(HostRef doc) {
    int n = 0;
    host::Document* d = host::FindDocument(doc);
    for (HostRef v : d->views)
      for (HostRef l : host::FindView(v)->layers)
        n += static_cast<int>(host::FindLayer(l)->objects.size());
    return n;
  }
  HostRef duct = 0;
};

TEST_F(FloorPlans, LevelPlanHoldsTheFloorTheSystemAndItsDesignations) {
  // A leader of the user's on the system layer stays where it is.
  CDocVent other;
  ElementParams damper;
  CopyText(damper.mat.name, "RK");
  const HostRef users =
      DrawDesignation(&other.Context(), 11, damper, kOnFloorPlan, 0);
  ASSERT_NE(users, 0);
  SetLayerState(HostLayerByNumber(0), 1);
  SetLayerState(HostLayerByNumber(1), 3);
  const int objects = Objects(doc);

  FormScript form({Lines({"page pPageControl 1", "check pCheckListBoxVent 0:1",
                          "click pButtonOk"})});
  Pick(1000, 200);  // the first duct gets its designation
  Command(3);
  CDocVent command;
  ASSERT_TRUE(command.MakeFloorPlans());
  EXPECT_TRUE(hostdrv::PendingInput().empty());

  // The model: the same objects, the user's leader, the duct flagged, the
  // states and the current layer as they were.
  EXPECT_EQ(HostActiveDocument(1), doc);
  EXPECT_EQ(Objects(doc), objects);
  EXPECT_TRUE(HostObjectExists(users));
  EXPECT_EQ(LayerRecord(0).state, 1);
  EXPECT_EQ(LayerRecord(1).state, 3);
  EXPECT_EQ(CurrentLayer(), 1);
  ElementParams record;
  GlobalVent->ReadElementParams(1, duct, &record, true, true);
  EXPECT_TRUE(HasDesignation(record));
  EXPECT_FALSE(host::FindObject(duct)->highlighted);

  // The plan: saved under the level's name, the wall on the floor's layer,
  // the ducts and one designation on the system's layer, the kind with the
  // shift that moved it onto the sheet.
  // The host keeps the file under its name in UTF-8.
  const fs::path file =
      root / "Plans" / "План_системы_П1_на_отметке_3.000_(Floor).cdw";
  ASSERT_TRUE(fs::exists(file)) << file;
  std::string error;
  const HostRef plan = hostdrv::OpenDocument(file.string(), &error);
  ASSERT_NE(plan, 0) << error;
  int walls = 0, macros = 0, leaders = 0;
  for (HostRef v : host::FindDocument(plan)->views)
    for (HostRef l : host::FindView(v)->layers) {
      const host::Layer* layer = host::FindLayer(l);
      for (HostRef o : layer->objects) {
        const int kind = host::FindObject(o)->kind;
        if (layer->number == 0 && kind == HOK_LINE) ++walls;
        if (layer->number == 1 && kind == HOK_MACRO) ++macros;
        if (layer->number == 1 && kind == HOK_LEADER) ++leaders;
      }
    }
  EXPECT_EQ(walls, 1);
  EXPECT_EQ(macros, 2);
  EXPECT_EQ(leaders, 2);  // the user's copy and the duct's designation
  DocKindAttr kind{};
  EXPECT_EQ(GlobalVent->AccessDocKind(&kind, true), 1);
  const float length = kind.length;
  EXPECT_GT(length, 0.0f);
}

// The marking pass before the plan: moving the cursor keeps the duct
// request going; the frame is asked corner by corner, each request naming
// its step, and the ducts inside take the answer to the question.
TEST_F(FloorPlans, MarkingPassByFrameAsksTheCornersInTwoSteps) {
  FormScript form({Lines({"page pPageControl 1", "check pCheckListBoxVent 0:1",
                          "click pButtonOk"})});
  Push(K::Move, 4000, 900);
  Push(K::Move, 1000, 200);
  Command(2);
  Pick(-500, -600);
  Pick(2500, 600);
  K yes;
  yes.kind = K::Answer;
  yes.text = "yes";
  hostdrv::PushInput(yes);
  Command(3);
  const size_t before = host::TheModel().requests.size();
  CDocVent command;
  ASSERT_TRUE(command.MakeFloorPlans());
  EXPECT_TRUE(hostdrv::PendingInput().empty());
  EXPECT_TRUE(hostdrv::ScriptErrors().empty());
  ElementParams record;
  GlobalVent->ReadElementParams(1, duct, &record, true, true);
  EXPECT_TRUE(HasDesignation(record));
  int asked = 0;
  for (const auto& e : hostdrv::Journal())
    asked += e.kind == "question" && e.id == 633;
  EXPECT_EQ(asked, 1);

  struct Step {
    int menu, prompt;
  } const want[] = {{829, 572}, {632, 573}, {574, 575}, {829, 572}};
  const auto& requests = host::TheModel().requests;
  ASSERT_EQ(requests.size() - before, std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    const auto& r = requests[before + i];
    EXPECT_EQ(r.title, Dic->GetText(571).c_str());
    EXPECT_EQ(r.menu, want[i].menu);
    EXPECT_EQ(r.prompt, Dic->GetText(want[i].prompt).c_str());
  }
}

TEST_F(FloorPlans, LevelPlanMarksTheRisersFreeEndsOnly) {
  // The two ducts of the fixture end free in the plan (at x 0, 2000, 3000
  // and 5000); a riser stands free at (8000, 1000).
  HostSetCurrentLayer(1);
  const HostRef riser = Riser(8000, 1000);
  ElementParams before;
  GlobalVent->ReadElementParams(1, riser, &before, true, true);
  const int16_t low = before.end[0].dirCode, high = before.end[1].dirCode;
  ASSERT_EQ(low, -1);
  ASSERT_EQ(high, 1);
  const int objects = Objects(doc);

  FormScript form({Lines({"page pPageControl 1", "check pCheckListBoxVent 0:1",
                          "click pButtonOk"})});
  Command(3);
  CDocVent command;
  ASSERT_TRUE(command.MakeFloorPlans());
  EXPECT_TRUE(hostdrv::PendingInput().empty());

  // The model: nothing drawn into it, the riser as it was, the registry of
  // the command object off again.
  EXPECT_EQ(HostActiveDocument(1), doc);
  EXPECT_EQ(Objects(doc), objects);
  for (HostRef l : host::FindView(host::FindDocument(doc)->views[0])->layers)
    for (HostRef o : host::FindLayer(l)->objects)
      EXPECT_NE(host::FindObject(o)->kind, HOK_COMPOUND)
          << "a mark in the model";
  ElementParams after;
  GlobalVent->ReadElementParams(1, riser, &after, true, true);
  const double x = after.x, y = after.y, L = after.L;
  EXPECT_EQ(x, 8000);
  EXPECT_EQ(y, 1000);
  EXPECT_EQ(L, 1500);
  const int16_t binding = after.binding;
  EXPECT_EQ(binding, 1);
  EXPECT_FALSE(command.ConnectionsActive());

  // The plan: marks on the system's layer, every one of them centred on the
  // riser (wherever the sheet moved it), none at a horizontal end.
  const fs::path file =
      root / "Plans" / "План_системы_П1_на_отметке_3.000_(Floor).cdw";
  ASSERT_TRUE(fs::exists(file)) << file;
  std::string error;
  const HostRef plan = hostdrv::OpenDocument(file.string(), &error);
  ASSERT_NE(plan, 0) << error;
  std::vector<const host::Object*> ducts, marks;
  for (HostRef v : host::FindDocument(plan)->views)
    for (HostRef l : host::FindView(v)->layers) {
      const host::Layer* layer = host::FindLayer(l);
      if (layer->number != 1) continue;
      for (HostRef o : layer->objects) {
        const host::Object* object = host::FindObject(o);
        if (object->kind == HOK_MACRO) ducts.push_back(object);
        if (object->kind == HOK_COMPOUND) marks.push_back(object);
      }
    }
  ASSERT_EQ(ducts.size(), 3u);
  // The riser is the macro placed apart from the two ducts on one line.
  const host::Object* up = ducts[0];
  for (const host::Object* d : ducts)
    if (d->py != ducts[0]->py || d->px > up->px) up = d;
  ASSERT_FALSE(marks.empty()) << "no free-end mark at the riser";
  for (const host::Object* m : marks) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (HostRef part : m->parts) {
      const host::Object* line = host::FindObject(part);
      ASSERT_EQ(line->kind, HOK_LINE);
      for (int i : {0, 2}) {
        x0 = std::min(x0, line->g[i]);
        x1 = std::max(x1, line->g[i]);
        y0 = std::min(y0, line->g[i + 1]);
        y1 = std::max(y1, line->g[i + 1]);
      }
    }
    EXPECT_NEAR((x0 + x1) / 2, up->px, 1e-6);
    EXPECT_NEAR((y0 + y1) / 2, up->py, 1e-6);
    EXPECT_NEAR(x1 - x0, 300, 1e-6);
    EXPECT_NEAR(y1 - y0, 400, 1e-6);
  }
}

TEST_F(FloorPlans, LevelPlanDesignatesTerminalsWhateverTheirSecondFlag) {
  // Two free grilles, the byte that flags a duct's designation 0 in the
  // record of one and 1 in the other's: both are designated; the ducts,
  // left unflagged, are not.
  HostSetCurrentLayer(1);
  for (int i = 0; i < 2; ++i) {
    ElementParams p;
    p.bindPoint = 1;
    p.x = 8000;
    p.y = 1000.0 * i;
    p.end[0].A = 400;
    p.end[0].B = 200;
    p.end[1].A = 450;
    p.end[1].B = 250;
    p.L = 60;
    p.end[2].A = 500;
    p.mounting = static_cast<uint8_t>(i);
    CopyText(p.mat.name, i ? "ARS 400x150" : "ARS 400x200");
    CReshetka grille;
    grille.SetParams(p);
    ASSERT_NE(grille.PlaceWithParams(p), 0);
  }
  FormScript form({Lines({"page pPageControl 1", "check pCheckListBoxVent 0:1",
                          "click pButtonOk"})});
  Command(3);
  CDocVent command;
  ASSERT_TRUE(command.MakeFloorPlans());

  const fs::path file =
      root / "Plans" / "План_системы_П1_на_отметке_3.000_(Floor).cdw";
  std::string error;
  const HostRef plan = hostdrv::OpenDocument(file.string(), &error);
  ASSERT_NE(plan, 0) << error;
  std::multiset<std::string> first;
  for (HostRef v : host::FindDocument(plan)->views)
    for (HostRef l : host::FindView(v)->layers)
      for (HostRef o : host::FindLayer(l)->objects) {
        const host::Object* object = host::FindObject(o);
        if (object->kind == HOK_LEADER && !object->items.empty())
          first.insert(object->items[0].text);
      }
  EXPECT_EQ(first, (std::multiset<std::string>{"ARS 400x150", "ARS 400x200"}));
}

}  // namespace
