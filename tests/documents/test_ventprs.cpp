// The aerodynamic network of command 115: the nodes made of each element,
// the links where their points meet (taps splitting or joining straight
// ducts), the node file, what the Vent_PRS stand-in receives, and how the
// record, the array and the module are let go.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "aksondoc.h"
#include "buildfixture.h"
#include "constduct.h"
#include "docvent.h"
#include "elemtypes.h"
#include "hostmodel.h"
#include "ventprs.h"
#include "wholefile.h"

namespace {

struct P3 {
  double x, y, z;
};

// A record whose ends (and fourth point) lie at the given points.
ElementParams Record(P3 e1, P3 e2, double a = 500, double b = 400) {
  ElementParams p;
  const P3 ends[2] = {e1, e2};
  for (int i = 0; i < 2; ++i) {
    p.end[i].x = ends[i].x;
    p.end[i].y = ends[i].y;
    p.end[i].z = ends[i].z;
    p.end[i].A = a;
    p.end[i].B = b;
  }
  return p;
}
void SetEnd3(ElementParams* p, P3 e, double a = 0) {
  p->end[2].x = e.x;
  p->end[2].y = e.y;
  p->end[2].z = e.z;
  p->end[2].A = a;
}
void SetFourth(ElementParams* p, P3 e) {
  p->x4 = e.x;
  p->y4 = e.y;
  p->z4 = e.z;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The links of one point of a node as "element/part.end" texts.
std::string Links(const CVentPRS& n, int point) {
  std::string s;
  for (int k = 0; k < 3; ++k) {
    const int32_t e = n.linkElement[point][k], p = n.linkPart[point][k],
                  end = n.linkEnd[point][k];
    if (e == 0) continue;
    if (!s.empty()) s += " ";
    s +=
        std::to_string(e) + "/" + std::to_string(p) + "." + std::to_string(end);
  }
  return s;
}

class PrsNetwork : public BuildTest {
 protected:
  void SetUp() override {
    BuildTest::SetUp();
    fs::create_directories(root / "Projects");
    CopyText(GlobalVent->ProjConfig().folder,
             (root / "Projects").string().c_str());
    GlobalVent->LibConfig().visibleDocs = 1;
    GlobalVent->LibConfig().allSystems = 0;
    MakeFloor(1, "Floor", 0);
    MakeSystemLayer(2, 1, 1, 1, 2500);  // П1
    HostSetCurrentLayer(2);
    docs = std::make_unique<CDocVent>();
    nodeFile = (root / "Projects" / "Test_PRS_П1.txt").string();
    report = root / "Projects" / "Test_PRS_П1_Vent_PRS.txt";
  }
  void TearDown() override {
    docs.reset();
    BuildTest::TearDown();
  }
  // A macro object on the current layer for an element's nodes.
  static HostRef Object() {
    HostBeginMacro(0);
    HostDrawLine(0, 0, 10, 10, 1);
    return HostEndCompound();
  }
  // The nodes of every part of one element; its number is the next one.
  int Element(int type, const ElementParams& p) {
    const HostRef o = Object();
    objects.push_back(o);
    ++number;
    int made = 0;
    for (short part = 1; part <= 3; ++part)
      made += ElementToPrsNode(&docs->Context(), type, part, number, o, p, 2,
                               &elements, &taps, false);
    count += made;
    return made;
  }
  CallPRS Call() const {
    CallPRS call;
    CopyText(call.rec.nodeFile, hostdrv::To1251(nodeFile).c_str());
    call.rec.nodeCount = count;
    return call;
  }
  bool Build() {
    return BuildPrsNetwork(&docs->Context(), Call(), elements, taps, false);
  }
  // The node file read back, a node a line.
  std::vector<CVentPRS> FileNodes() const {
    std::vector<CVentPRS> out;
    std::istringstream in(ReadFile(nodeFile));
    std::string line;
    while (std::getline(in, line)) {
      CVentPRS n;
      std::istringstream f(line);
      float terminal, material;
      int32_t head[5];
      f >> head[0] >> head[1] >> head[2] >> terminal >> material >> head[3] >>
          head[4];
      n.element = head[0], n.part = head[1], n.type = head[2], n.a = head[3],
      n.b = head[4];
      float c[6];
      for (float& v : c) f >> v;
      n.x1 = c[0], n.x2 = c[1], n.y1 = c[2], n.y2 = c[3], n.z1 = c[4],
      n.z2 = c[5];
      int32_t v[20];
      for (int32_t& i : v) f >> i;
      n.expected[0] = v[0], n.expected[1] = v[1];
      for (int e = 0; e < 2; ++e)
        for (int s = 0; s < 3; ++s) {
          n.linkElement[e][s] = v[2 + e * 3 + s];
          n.linkPart[e][s] = v[8 + e * 3 + s];
          n.linkEnd[e][s] = v[14 + e * 3 + s];
        }
      out.push_back(n);
    }
    return out;
  }
  static const CVentPRS* Find(const std::vector<CVentPRS>& nodes, int element,
                              int part) {
    for (const CVentPRS& n : nodes)
      if (n.element == element && n.part == part) return &n;
    return nullptr;
  }
  // The rows of an object's node attribute as "element/part/type".
  std::vector<std::string> AttrRows(HostRef object) {
    std::vector<std::string> out;
    const int attr = FindPrsNodeAttr(&docs->Context(), object, false);
    if (attr <= 0) return out;
    int rows = 0, columns = 0;
    HostAttrRowCount(attr, &rows, &columns);
    for (int i = 0; i < rows; ++i) {
      PrsNodeRow r{};
      HostAttrReadRow(attr, i, nullptr, &r, sizeof r);
      const int32_t e = r.element, p = r.part, t = r.type;
      out.push_back(std::to_string(e) + "/" + std::to_string(p) + "/" +
                    std::to_string(t));
    }
    return out;
  }
  std::string Messages(const std::string& kind) const {
    std::string s;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == kind) s += e.text + "\n";
    return s;
  }

  // A radial fan: inlet round 250, outlet 200 x 150, its corner between.
  void FanAt(P3 inlet, P3 corner, P3 outlet) {
    ElementParams f = Record(inlet, outlet, 250, 0);
    f.end[1].A = 200;
    f.end[1].B = 150;
    SetEnd3(&f, corner);
    f.mat.code = 5;
    Element(kRadialFan, f);
  }
  // One turning from x to y at (-500 0 1000), its outlet at
  // (-500 500 1000).
  void Fan() { FanAt({-1000, 0, 1000}, {-500, 0, 1000}, {-500, 500, 1000}); }
  // A straight duct along x at elevation 0.
  void DuctX(double x1, double x2) {
    Element(kRectDuct, Record({x1, 0, 0}, {x2, 0, 0}));
  }
  // A rectangular tap whose point on the duct is (x, y, 0), its outlet
  // 500 along y.
  void Tap(double x, double y = 0) {
    ElementParams t = Record({x - 100, 250, 0}, {x, 500, 0}, 200, 200);
    SetFourth(&t, {x, y, 0});
    Element(kRectTap, t);
  }

  std::unique_ptr<CDocVent> docs;
  PrsNodeList elements, taps;
  std::vector<HostRef> objects;
  int number = 0, count = 0;
  std::string nodeFile;
  fs::path report;
};

// ---------------------------------------------------------------------------
// Nodes of the elements
// ---------------------------------------------------------------------------

TEST_F(PrsNetwork, PartsOfEachType) {
  // Elbows, transitions and the radial fan have two parts, tees three,
  // every other type one.
  for (int type = kFirstType; type <= kLastTypeCode; ++type) {
    if (!IsElementType(type)) continue;
    PrsNodeList e, t;
    int parts = 0;
    for (short part = 1; part <= 4; ++part)
      parts +=
          ElementToPrsNode(&docs->Context(), type, part, type, Object(),
                           Record({0, 0, 0}, {100, 0, 0}), 2, &e, &t, false);
    int want = 1;
    if (type == kRectTee || type == kRoundTee) want = 3;
    for (int two : {2, 4, 5, 7, 9, 13, 14, 15})
      if (type == two) want = 2;
    EXPECT_EQ(parts, want) << "type " << type;
    EXPECT_EQ((IsTap(type) ? t : e).size(), static_cast<size_t>(want));
  }
}

TEST_F(PrsNetwork, DuctGrilleElbowTeeTapAndTransition) {
  docs->Context().materials.resize(1);
  docs->Context().materials[0].code = 7;
  docs->Context().materials[0].value4 = 0.15f;
  ElementParams duct = Record({0, 0, 2700}, {3000, 0, 2700});
  duct.mat.code = 7;
  ASSERT_EQ(Element(kRectDuct, duct), 1);
  ElementParams grille = Record({3000, 0, 2700}, {3000, 0, 2500}, 600, 200);
  SetEnd3(&grille, {0, 0, 0}, 600);
  ASSERT_EQ(Element(kGrille, grille), 1);
  ElementParams elbow = Record({0, 0, 0}, {500, 500, 0}, 250, 0);
  SetEnd3(&elbow, {500, 0, 0});
  ASSERT_EQ(Element(kRoundElbow90, elbow), 2);
  ElementParams tee = Record({0, 0, 0}, {1000, 0, 0});
  SetEnd3(&tee, {500, 400, 0});
  SetFourth(&tee, {500, 0, 0});
  ASSERT_EQ(Element(kRectTee, tee), 3);
  Tap(700);
  ElementParams transition = Record({0, 0, 0}, {400, 0, 100}, 500, 400);
  transition.end[1].A = 300.9;
  transition.end[1].B = 200;
  ASSERT_EQ(Element(kRectTransition, transition), 2);
  ASSERT_EQ(elements.size(), 9u);
  ASSERT_EQ(taps.size(), 1u);

  struct Want {
    int element, part;
    P3 first, second;
    int expected1, expected2;
    const char *links1, *links2;
    int a, b;
  } wants[] = {
      {1, 1, {0, 0, 2700}, {3000, 0, 2700}, 1, 1, "", "", 500, 400},
      {2, 1, {3000, 0, 2700}, {3000, 0, 2500}, 1, 0, "", "", 600, 200},
      {3, 1, {0, 0, 0}, {500, 0, 0}, 1, 1, "", "3/2.2", 250, 0},
      {3, 2, {500, 0, 0}, {500, 500, 0}, 1, 1, "3/1.1", "", 250, 0},
      {4, 1, {0, 0, 0}, {500, 0, 0}, 1, 2, "", "4/2.2 4/3.2", 500, 400},
      {4, 2, {500, 0, 0}, {1000, 0, 0}, 2, 1, "4/1.1 4/3.2", "", 500, 400},
      {4, 3, {500, 0, 0}, {500, 400, 0}, 2, 1, "4/1.1 4/2.2", "", 500, 400},
      // The transition's corner is the middle of its ends.
      {6, 1, {0, 0, 0}, {200, 0, 50}, 1, 1, "", "6/2.2", 500, 400},
      {6, 2, {200, 0, 50}, {400, 0, 100}, 1, 1, "6/1.1", "", 300, 200},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(std::to_string(w.element) + "/" + std::to_string(w.part));
    const CVentPRS* n = Find(elements, w.element, w.part);
    ASSERT_NE(n, nullptr);
    const float x1 = n->x1, y1 = n->y1, z1 = n->z1, x2 = n->x2, y2 = n->y2,
                z2 = n->z2;
    EXPECT_NEAR(x1, w.first.x, 1e-3);
    EXPECT_NEAR(y1, w.first.y, 1e-3);
    EXPECT_NEAR(z1, w.first.z, 1e-3);
    EXPECT_NEAR(x2, w.second.x, 1e-3);
    EXPECT_NEAR(y2, w.second.y, 1e-3);
    EXPECT_NEAR(z2, w.second.z, 1e-3);
    const int32_t e1 = n->expected[0], e2 = n->expected[1], a = n->a, b = n->b,
                  layer = n->layer;
    EXPECT_EQ(e1, w.expected1);
    EXPECT_EQ(e2, w.expected2);
    EXPECT_EQ(Links(*n, 0), w.links1);
    EXPECT_EQ(Links(*n, 1), w.links2);
    EXPECT_EQ(a, w.a);
    EXPECT_EQ(b, w.b);
    EXPECT_EQ(layer, 2);
  }
  const float material = elements[0].material, none = elements[2].material,
              terminal = elements[1].terminal,
              noTerminal = elements[0].terminal;
  EXPECT_FLOAT_EQ(material, 0.15f);
  EXPECT_FLOAT_EQ(none, 0.0f);
  EXPECT_FLOAT_EQ(terminal, 600.0f);
  EXPECT_FLOAT_EQ(noTerminal, 0.0f);
  // The tap starts at its fourth point and expects two links there.
  const float tx = taps[0].x1, ty = taps[0].y1;
  const int32_t te = taps[0].expected[0];
  EXPECT_FLOAT_EQ(tx, 700);
  EXPECT_FLOAT_EQ(ty, 0);
  EXPECT_EQ(te, 2);
  // Each object lists the nodes made of it.
  EXPECT_EQ(AttrRows(objects[0]), (std::vector<std::string>{"1/1/1"}));
  EXPECT_EQ(AttrRows(objects[3]),
            (std::vector<std::string>{"4/1/3", "4/2/3", "4/3/3"}));
  EXPECT_EQ(AttrRows(objects[4]), (std::vector<std::string>{"5/1/18"}));
  EXPECT_EQ(CountJournal("error", -1), 0);
}

// ---------------------------------------------------------------------------
// The network
// ---------------------------------------------------------------------------

TEST_F(PrsNetwork, NodeFileByteForByteCompleteNodesFirst) {
  docs->Context().materials.resize(1);
  docs->Context().materials[0].code = 5;
  docs->Context().materials[0].value4 = 0.1f;
  Fan();
  ElementParams duct = Record({-500, 500, 1000}, {-500, 2500, 1000}, 250, 0);
  Element(kRoundDuct, duct);
  ElementParams grille =
      Record({-500, 2500, 1000}, {-500, 2600, 1000}, 400, 200);
  SetEnd3(&grille, {0, 0, 0}, 400);
  Element(kGrille, grille);
  ASSERT_TRUE(Build());
  // The fan's outlet part, the duct and the grille have every link they
  // expect; the fan's inlet part, open at the inlet, comes last.
  const std::string o[3] = {std::to_string(objects[0]),
                            std::to_string(objects[1]),
                            std::to_string(objects[2])};
  const std::string want =
      "1  2   15   0  0.10   200  150    -500.00  -500.00   0.00  500.00   "
      "1000.00  1000.00   1  1   1 0 0  2 0 0  1 0 0  1 0 0  1 0 0  2 0 0  "
      "2 " +
      o[0] +
      "\r\n"
      "2  1   6   0  0.00   250  0    -500.00  -500.00   500.00  2500.00   "
      "1000.00  1000.00   1  1   1 0 0  3 0 0  2 0 0  1 0 0  1 0 0  2 0 0  "
      "2 " +
      o[1] +
      "\r\n"
      "3  1   21   400  0.00   400  200    -500.00  -500.00   2500.00  "
      "2600.00   1000.00  1000.00   1  0   2 0 0  0 0 0  1 0 0  0 0 0  "
      "1 0 0  0 0 0  2 " +
      o[2] +
      "\r\n"
      "1  1   15   0  0.10   250  0    -1000.00  -500.00   0.00  0.00   "
      "1000.00  1000.00   1  1   0 0 0  1 0 0  0 0 0  2 0 0  0 0 0  2 0 0  "
      "2 " +
      o[0] + "\r\n";
  EXPECT_EQ(ReadFile(nodeFile), want);
  // The stand-in took it: four nodes, started at the fan.
  const std::string got = hostdrv::ToUtf8(ReadFile(report));
  EXPECT_NE(got.find("Узлов в записи: 4, в массиве: 4"), std::string::npos)
      << got;
  EXPECT_NE(got.find("Начальный узел: элемент 1, объект " + o[0]),
            std::string::npos);
  EXPECT_NE(got.find("замечаний 0"), std::string::npos) << got;
  // What came back is told once, every item in the one message.
  int told = 0;
  for (const auto& e : hostdrv::Journal())
    if (e.kind == "error" &&
        e.text.find("Brisora.rtw Принял из дин. массива от Vent_PRS.dll :") ==
            0) {
      ++told;
      EXPECT_NE(e.text.find("\n 1 2   15  \n 0  0.10  \n 200   150 \n "
                            "-500.00  0.00  1000.00 \n -500.00  500.00  "
                            "1000.00"),
                std::string::npos)
          << e.text;
    }
  EXPECT_EQ(told, 1);
  // The array went with the record: its four nodes released once each.
  EXPECT_EQ(hostdrv::ReleasedArrayItems(), 4);
}

TEST_F(PrsNetwork, TapOnADuctSplitsItJoinsItsEndOrIsLeftOut) {
  struct Case {
    const char* name;
    double x, y;
    // The duct's nodes after, the tap's links at its first point.
    int ductParts;
    const char* tapLinks;
    bool tapInFile;
  } cases[] = {
      {"a third along splits", 1000, 0, 2, "1/1.1 1/2.2", true},
      {"at the end joins", 3000.05, 0, 1, "1/1.1", true},
      {"at the start joins", 0.05, 0, 1, "1/1.2", true},
      {"off by 2.5 in the sum is out", 3001.25, 0, 1, "", false},
      {"beside the duct is out", 1500, 200, 1, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    elements.clear();
    taps.clear();
    number = count = 0;
    objects.clear();
    DuctX(0, 3000);
    Tap(c.x, c.y);
    EXPECT_FALSE(Build());  // no fan
    const std::vector<CVentPRS> nodes = FileNodes();
    int parts = 0;
    for (const CVentPRS& n : nodes) parts += n.element == 1;
    EXPECT_EQ(parts, c.ductParts);
    const CVentPRS* tap = Find(nodes, 2, 1);
    ASSERT_EQ(tap != nullptr, c.tapInFile);
    if (tap) {
      EXPECT_EQ(Links(*tap, 0), c.tapLinks);
    }
    if (c.ductParts == 2) {
      const CVentPRS* d1 = Find(nodes, 1, 1);
      const CVentPRS* d2 = Find(nodes, 1, 2);
      ASSERT_TRUE(d1 && d2);
      const float end1 = d1->x2, start2 = d2->x1, end2 = d2->x2;
      EXPECT_FLOAT_EQ(end1, 1000);
      EXPECT_FLOAT_EQ(start2, 1000);
      EXPECT_FLOAT_EQ(end2, 3000);
      EXPECT_EQ(Links(*d1, 1), "1/2.2 2/1.2");
      EXPECT_EQ(Links(*d2, 0), "1/1.1 2/1.2");
      // The duct's object lists the new part too.
      EXPECT_EQ(AttrRows(objects[0]),
                (std::vector<std::string>{"1/1/1", "1/2/1"}));
    }
  }
}

TEST_F(PrsNetwork, TwoTapsOnOneDuctLinkBothWays) {
  // The farther tap comes first: the nearer one splits the part that
  // already ends at the farther one.
  FanAt({-1500, 0, 0}, {-1000, 0, 0}, {-500, 0, 0});
  DuctX(-500, 3000);  // element 2
  Tap(2000);          // element 3
  Tap(1000);          // element 4
  ASSERT_TRUE(Build());
  const std::vector<CVentPRS> nodes = FileNodes();
  ASSERT_EQ(nodes.size(), 7u);
  const CVentPRS *d1 = Find(nodes, 2, 1), *d2 = Find(nodes, 2, 2),
                 *d3 = Find(nodes, 2, 3);
  ASSERT_TRUE(d1 && d2 && d3);
  // 2/1 up to the nearer tap, 2/3 between the taps, 2/2 on to the end.
  const float a = d1->x2, b1 = d3->x1, b2 = d3->x2, c = d2->x1;
  EXPECT_FLOAT_EQ(a, 1000);
  EXPECT_FLOAT_EQ(b1, 1000);
  EXPECT_FLOAT_EQ(b2, 2000);
  EXPECT_FLOAT_EQ(c, 2000);
  EXPECT_EQ(Links(*Find(nodes, 3, 1), 0), "2/3.1 2/2.2");
  EXPECT_EQ(Links(*d2, 0), "2/3.1 3/1.2");
  EXPECT_EQ(Links(*d3, 1), "2/2.2 3/1.2");
  // Every link links back: the stand-in finds nothing wrong.
  const std::string got = hostdrv::ToUtf8(ReadFile(report));
  EXPECT_NE(got.find("замечаний 0"), std::string::npos) << got;
  EXPECT_NE(got.find("отделено от воздуховодов: 2, не вошло в сеть: 0"),
            std::string::npos)
      << got;
  // The only error box is the one that lists what the module handed back.
  EXPECT_EQ(CountJournal("error", -1), 1);
  EXPECT_EQ(Messages("error").rfind("Brisora.rtw Принял из дин. массива", 0),
            0u);
}

TEST_F(PrsNetwork, PointsMeetWithinFiveMillimetres) {
  struct Case {
    P3 start;
    bool linked;
  } cases[] = {
      {{1004.9, 4.9, -4.9}, true},
      {{1005, 0, 0}, false},
      {{1000, 0, 5}, false},
  };
  for (const Case& c : cases) {
    elements.clear();
    number = count = 0;
    DuctX(0, 1000);
    Element(kRectDuct, Record(c.start, {2000, 0, 0}));
    EXPECT_FALSE(Build());
    const std::vector<CVentPRS> nodes = FileNodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(Links(*Find(nodes, 1, 1), 1), c.linked ? "2/1.2" : "");
    EXPECT_EQ(Links(*Find(nodes, 2, 1), 0), c.linked ? "1/1.1" : "");
  }
}

TEST_F(PrsNetwork, NoRadialFanNoHandOver) {
  // Axial and duct fans do not start a network.
  Element(kAxialFan, Record({0, 0, 0}, {600, 0, 0}));
  Element(kRectDuctFan, Record({600, 0, 0}, {1200, 0, 0}));
  DuctX(1200, 3000);
  hostdrv::ClearJournal();
  EXPECT_FALSE(Build());
  EXPECT_EQ(CountJournal("error", 1843), 1);
  // The node file keeps every line; nothing reached the module.
  EXPECT_EQ(FileNodes().size(), 3u);
  EXPECT_FALSE(fs::exists(report));
  EXPECT_EQ(Messages("info"), "");
  EXPECT_EQ(hostdrv::ReleasedArrayItems(), 3);
}

// A node file that cannot be written is named, and the module is not
// called: it would read the old file, or none.
TEST_F(PrsNetwork, NodeFileThatCannotBeWrittenIsToldAndNotHandedOver) {
  Fan();
  // A full disk under an old node file: the old file stays as it was.
  fs::create_directories(root / "Projects");
  std::ofstream(nodeFile, std::ios::binary) << "old nodes\r\n";
  WholeFileWriteFault = [](const std::string&) { return ENOSPC; };
  const bool built = Build();
  WholeFileWriteFault = nullptr;
  EXPECT_FALSE(built);
  EXPECT_NE(Messages("error").find("Не удалось записать файл " + nodeFile),
            std::string::npos)
      << Messages("error");
  EXPECT_EQ(ReadFile(nodeFile), "old nodes\r\n");
  EXPECT_FALSE(fs::exists(report)) << "the module was called";
  EXPECT_EQ(Messages("info"), "");
  size_t files = 0;
  for ([[maybe_unused]] const auto& e :
       fs::directory_iterator(root / "Projects"))
    ++files;
  EXPECT_EQ(files, 1u) << "no temporary file left";
  // A folder that is not there: the same.
  hostdrv::ClearJournal();
  nodeFile = (root / "missing" / "Test_PRS_П1.txt").string();
  EXPECT_FALSE(Build());
  EXPECT_NE(Messages("error").find("Не удалось записать файл " + nodeFile),
            std::string::npos);
  EXPECT_EQ(Messages("error").find("файл узлов не читается"),
            std::string::npos);
}

// ---------------------------------------------------------------------------
// The record, the array and the module
// ---------------------------------------------------------------------------

TEST_F(PrsNetwork, RecordMovesAndFreesItsArrayOnce) {
  static_assert(!std::is_copy_constructible_v<CallPRS>);
  static_assert(!std::is_copy_assignable_v<CallPRS>);
  static_assert(std::is_nothrow_move_constructible_v<CallPRS>);
  HostRef first = 0, second = 0;
  {
    CallPRS a;
    first = a.rec.nodes = HostArrayCreate(6, DelUserFunc2);
    for (int i = 0; i < 2; ++i) {
      CVentPRS n;
      AppendPrsNode(&docs->Context(), n, nullptr, first, false);
    }
    CallPRS b(std::move(a));
    const HostRef left = a.rec.nodes;
    EXPECT_EQ(left, 0);
    CallPRS c;
    second = c.rec.nodes = HostArrayCreate(6, DelUserFunc2);
    AppendPrsNode(&docs->Context(), CVentPRS(), nullptr, second, false);
    c = std::move(b);  // c's own array goes now
    EXPECT_FALSE(HostObjectExists(second));
    EXPECT_EQ(hostdrv::ReleasedArrayItems(), 1);
    EXPECT_TRUE(HostObjectExists(first));
  }
  EXPECT_FALSE(HostObjectExists(first));
  EXPECT_EQ(hostdrv::ReleasedArrayItems(), 3);
}

TEST_F(PrsNetwork, ModulesAreFoundOutsideTheCurrentFolderAndLetGo) {
  CallPRS call;
  call.rec.nodes = HostArrayCreate(6, DelUserFunc2);
  // Not found anywhere: the message names it.
  CallPrsModuleFile(&docs->Context(), &call, "Vent_PRS_missing.dll");
  EXPECT_NE(Messages("error").find(
                "Ошибка подключения библиотеки Vent_PRS_missing.dll"),
            std::string::npos);
  // A module in the current folder only is not taken.
  const fs::path here = fs::current_path();
  fs::create_directories(root / "cwd");
  fs::copy_file(VENT_PRS_PATH, root / "cwd" / "Prs_here.dll");
  fs::current_path(root / "cwd");
  hostdrv::ClearJournal();
  CallPrsModuleFile(&docs->Context(), &call, "Prs_here.dll");
  fs::current_path(here);
  EXPECT_NE(Messages("error").find("Prs_here.dll"), std::string::npos);
  EXPECT_EQ(Messages("info"), "");
  // In the host's library folder it is; a module without the export is
  // refused and let go.
  fs::copy_file(DVIGRA_PATH, root / "Libs" / "NoPrs.dll");
  hostdrv::ClearJournal();
  CallPrsModuleFile(&docs->Context(), &call, "NoPrs.dll");
  EXPECT_NE(Messages("error").find("Ошибка подключения библиотеки"),
            std::string::npos);
  EXPECT_EQ(
      dlopen((root / "Libs" / "NoPrs.dll").c_str(), RTLD_NOW | RTLD_NOLOAD),
      nullptr);
  // The real one is called once and let go.
  hostdrv::ClearJournal();
  CallPrsModule(&docs->Context(), &call);
  EXPECT_NE(Messages("error").find("Vent_PRS: принята сеть из 0 узлов"),
            std::string::npos)
      << Messages("error");
  EXPECT_EQ(dlopen(VENT_PRS_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// ---------------------------------------------------------------------------
// Command 115 on a model
// ---------------------------------------------------------------------------

class PrsCommand : public PrsNetwork {
 protected:
  HostRef Duct(double x1, double x2) {
    HostSetCurrentLayer(2);
    ElementParams p;
    p.end[0].A = p.end[1].A = 500;
    p.end[0].B = p.end[1].B = 400;
    p.x = x1;
    p.y = 0;
    p.z = 2700;
    p.angle = 0;
    p.L = x2 - x1;
    p.bindPoint = 1;
    CConstRect d;
    return d.PlaceWithParams(p);
  }
  int Run() {
    ParamView view;
    view.kind = 1;
    view.number = 1;
    return BuildAxonometricDiagram(&docs->Context(), view, 115);
  }
};

TEST_F(PrsCommand, NodesOfTheSystemRenewedEachRun) {
  const HostRef d1 = Duct(0, 1000);
  Duct(1000, 2000);
  Duct(2000, 3000);
  const HostRef model = host::TheModel().activeDoc;
  for (int run = 0; run < 2; ++run) {
    hostdrv::ClearJournal();
    EXPECT_EQ(Run(), 1);
    // Without a radial fan: told, saved, closed, the model active again.
    EXPECT_EQ(CountJournal("error", 1843), 1);
    EXPECT_TRUE(fs::exists(root / "Projects" / "Cхема_системы_для_PRS_П1.cdw"));
    EXPECT_EQ(host::TheModel().activeDoc, model);
    EXPECT_EQ(FileNodes().size(), 3u);
    EXPECT_EQ(AttrRows(d1).size(), 1u) << "run " << run;
  }
}

// The diagram and the node file beside it go together: when the node file
// cannot be written (a full disk) the old diagram is not saved over.
TEST_F(PrsCommand, NodeFileThatCannotBeWrittenKeepsTheOldDiagram) {
  Duct(0, 1000);
  const fs::path diagram = root / "Projects" / "Cхема_системы_для_PRS_П1.cdw";
  ASSERT_EQ(Run(), 1);
  ASSERT_TRUE(fs::exists(diagram));
  // Marked, to tell the old diagram from any new one.
  const std::string oldDiagram = "old diagram\r\n";
  std::ofstream(diagram, std::ios::binary | std::ios::trunc) << oldDiagram;
  const std::string oldNodes = ReadFile(nodeFile);
  Duct(1000, 2000);
  const size_t documents = host::TheModel().documents.size();
  const HostRef model = host::TheModel().activeDoc;
  hostdrv::ClearJournal();
  WholeFileWriteFault = [](const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".txt") == 0
               ? ENOSPC
               : 0;
  };
  const int built = Run();
  WholeFileWriteFault = nullptr;
  EXPECT_EQ(built, 0);
  EXPECT_EQ(Messages("error"), "Не удалось записать файл " + nodeFile + "\n");
  EXPECT_EQ(Messages("info"), "");
  EXPECT_EQ(ReadFile(diagram), oldDiagram) << "the diagram was saved over";
  EXPECT_EQ(ReadFile(nodeFile), oldNodes);
  EXPECT_EQ(host::TheModel().documents.size(), documents);
  EXPECT_EQ(host::TheModel().activeDoc, model);
  EXPECT_FALSE(fs::exists(report)) << "the module was called";
  // The disk has room again: both are written anew.
  EXPECT_EQ(Run(), 1);
  EXPECT_NE(ReadFile(diagram), oldDiagram);
  EXPECT_EQ(FileNodes().size(), 2u);
}

TEST_F(PrsCommand, NodeFilePathTooLongHandsNothingOver) {
  const std::string folder = (root / std::string(190, 'p')).string();
  fs::create_directories(folder);
  CopyText(GlobalVent->ProjConfig().folder, folder.c_str());
  Duct(0, 1000);
  const size_t documents = host::TheModel().documents.size();
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(Messages("error").find("Путь длиннее 254 символов"),
            std::string::npos);
  EXPECT_EQ(host::TheModel().documents.size(), documents);
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
