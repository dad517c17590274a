// The host's core model driven through its API: groups, macro objects,
// frames, iterators, cursor processes, messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "gdraft5.h"
#include "hostdriver.h"
#include "hostmodel.h"

namespace {

// Starts every test with a reset host and one model document. Most checks go through the API;
// where it can't show a result, such as group members or macro parts, the tests read the host
// model directly.
class HostCore : public ::testing::Test {
 protected:
  void SetUp() override {
    hostdrv::Reset();
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  }
  // Counts the current layer's own list, where a macro is one object however many parts it has. It
  // follows the active document and its current layer, so switching either changes what is
  // counted.
  int LayerObjectCount() {
    return static_cast<int>(host::TheModel()
                                .layers[HostGetCurrent(HOST_CURRENT_LAYER)]
                                .objects.size());
  }
  HostRef doc = 0;
};

TEST_F(HostCore, TemporaryGroupVanishesUnlessCommitted) {
  // What is drawn between opening and closing goes to the group and not to the layer. Releasing
  // such a group destroys its uncommitted objects along with it.
  HostRef g = HostOpenGroup(1);
  HostRef line = HostDrawLine(0, 0, 10, 0, 1);
  HostCloseGroup();
  EXPECT_EQ(HostGroupCount(g), 1);
  EXPECT_EQ(LayerObjectCount(), 0) << "uncommitted objects are not drawn";
  HostReleaseGroup(g);
  EXPECT_FALSE(HostObjectExists(line));
  EXPECT_FALSE(HostObjectExists(g));

  g = HostOpenGroup(1);
  line = HostDrawLine(0, 0, 10, 0, 1);
  HostCloseGroup();
  // The commit has to come before the release: it moves the line onto the layer, and the release
  // then drops only the group.
  HostCommitGroup(g);
  HostReleaseGroup(g);
  EXPECT_TRUE(HostObjectExists(line)) << "committed objects stay";
  EXPECT_EQ(LayerObjectCount(), 1);
}

TEST_F(HostCore, ReleasingANamedSelectionKeepsTheObjects) {
  HostRef a = HostDrawLine(0, 0, 1, 1, 1);
  HostRef b = HostDrawCircle(5, 5, 1, 1);
  hostdrv::SetSelection({a, b});
  EXPECT_EQ(HostGroupCount(0), 2);
  // Group 0 is the current selection. Naming it gives it a handle that can be looked up again by
  // "+"; releasing that handle removes the name, but the objects were already on the layer and
  // stay.
  HostNameGroup(0, "+");
  HostRef g = HostNamedGroup("+");
  ASSERT_NE(g, 0);
  EXPECT_EQ(HostGroupCount(g), 2);
  HostReleaseGroup(g);
  EXPECT_TRUE(HostObjectExists(a));
  EXPECT_TRUE(HostObjectExists(b));
  EXPECT_EQ(HostNamedGroup("+"), 0);
}

TEST_F(HostCore, MacroKeepsItsBlockOwnerAndPlacement) {
  HostBeginMacro(0);
  HostDrawLine(0, 0, 100, 0, 1);
  HostDrawLine(0, 0, 0, 50, 1);
  HostRef m = HostEndCompound();
  ASSERT_NE(m, 0);
  EXPECT_EQ(HostGetObjParams(m, nullptr, 0, 0), HOK_MACRO);

  // Bytes that wrap past 255, with a zero and a 0xFF set near the front, show that the block is
  // kept as raw data and not cut like a string.
  std::vector<uint8_t> block(100);
  for (size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<uint8_t>(i * 7);
  block[3] = 0;
  block[4] = 0xFF;
  HostWriteMacroDataEx(m, block.data(), 100, "Brisora\\Brisora.rtw", "title", 1,
                       4);
  HostPlaceMacro(m, 1000, 2000, 90, 0);

  EXPECT_EQ(HostMacroDataSize(m), 100);
  std::vector<uint8_t> back(120, 0xAB);
  // The result is the block's own size, 100, and not the 120 offered.
  EXPECT_EQ(HostReadMacroData(m, back.data(), 120), 100);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), back.begin()));
  EXPECT_EQ(back[100], 0xAB) << "a shorter block leaves the rest";

  char path[255], name[80];
  int number = 0;
  ASSERT_TRUE(HostGetMacroOwner(m, path, 255, name, 80, &number));
  EXPECT_STREQ(path, "Brisora\\Brisora.rtw");
  EXPECT_STREQ(name, "title");
  EXPECT_EQ(number, 1);

  double x, y, a;
  HostGetMacroPlacement(m, &x, &y, &a);
  EXPECT_DOUBLE_EQ(x, 1000);
  EXPECT_DOUBLE_EQ(y, 2000);
  EXPECT_NEAR(a, 90, 1e-9);
  // The placement carries the drawing: the 100 mm line now runs up.
  double x0, y0, x1, y1;
  ASSERT_TRUE(HostGetBoundingBox(m, &x0, &y0, &x1, &y1));
  // Turned by 90 degrees, (100, 0) becomes (0, 100) and (0, 50) becomes (-50, 0). Moved by (1000,
  // 2000), the drawing spans x 950 to 1000 and y 2000 to 2100, and the pick at (1000, 2050) falls
  // on the longer line.
  EXPECT_NEAR(x0, 950, 1e-6);
  EXPECT_NEAR(y1, 2100, 1e-6);
  // The macro is what a pick finds, not its parts.
  EXPECT_EQ(HostFindObjectAt(1000, 2050, 5), m);
}

TEST_F(HostCore, PicksFollowMovesErasuresAndHiddenLayers) {
  // Lines across cell borders of the pick index (every 1000 mm, and 0).
  HostRef a = HostDrawLine(-10, 995, 10, 995, 1);
  HostRef b = HostDrawLine(-10, 1003, 10, 1003, 1);
  // At cells of 1000 mm this line is about 5e9 cells out, more than a 32-bit cell number can hold.
  HostRef far = HostDrawLine(5e12, 0, 5e12 + 10, 0, 1);
  // From y 1000 line b is 3 away and line a is 5, though they lie on opposite sides of the border
  // at 1000. From y 998 with radius 4 only a, 3 away, is in reach.
  EXPECT_EQ(HostFindObjectAt(0, 1000, 10), b) << "the nearer, across a border";
  EXPECT_EQ(HostFindObjectAt(0, 998, 4), a);
  EXPECT_EQ(HostFindObjectAt(5e12 + 5, 1, 2), far);
  // Equally near: the later one in the layer.
  HostRef c = HostDrawLine(-10, 1005, 10, 1005, 1);
  // Lines b and c are both 1 away from y 1004, so the layer order decides.
  EXPECT_EQ(HostFindObjectAt(0, 1004, 10), c);
  // Line b goes from y 1003 to -2997 and x 2990 to 3010. At its old place a is 7 and c is 3 away,
  // both outside the radius of 2; at the new place the pick is 1 away.
  ASSERT_TRUE(HostMoveObject(b, 3000, -4000));
  EXPECT_EQ(HostFindObjectAt(0, 1002, 2), 0) << "not at the old place";
  EXPECT_EQ(HostFindObjectAt(3000, -2996, 2), b);
  ASSERT_TRUE(HostDeleteObject(c));
  EXPECT_EQ(HostFindObjectAt(0, 1004, 2), 0);
  EXPECT_EQ(HostFindObjectAt(0, 1004, 1e9), a) << "searched without cells";
  HostLayerRecord rec{};
  HostRef layer = HostGetCurrent(HOST_CURRENT_LAYER);
  // The whole record is read, one field changed and all of it written back, so the layer's other
  // settings survive.
  HostGetObjParams(layer, &rec, sizeof rec, -1);
  rec.state = 2;
  HostSetObjParams(layer, &rec, sizeof rec, -1);
  EXPECT_EQ(HostFindObjectAt(0, 999, 4), 0) << "a hidden layer";
}

// A rectangle of lines as a block (a duct in plan), turned by `angle`
// about its first corner.
HostRef Block(double x, double y, double w, double h, double angle = 0) {
  // The lines are drawn from the origin and placed afterwards, which makes (0, 0), the first
  // corner, the point the block turns about.
  HostBeginMacro(0);
  HostDrawLine(0, 0, w, 0, 1);
  HostDrawLine(w, 0, w, h, 1);
  HostDrawLine(w, h, 0, h, 1);
  HostDrawLine(0, h, 0, 0, 1);
  HostDrawLine(0, h / 2, w, h / 2, 3);  // the axis
  HostRef m = HostEndCompound();
  HostPlaceMacro(m, x, y, angle, 0);
  return m;
}

TEST_F(HostCore, PicksInsideABlocksOutlineFindIt) {
  // A duct 4000 x 800 and, inserted 200 mm beyond the pick, a damper.
  HostRef duct = Block(0, -400, 4000, 800);
  HostRef damper = Block(1650, -400, 250, 800);
  // Both blocks span y -400 to 400 with an axis at y 0. The damper starts at x 1650, 200 from the
  // pick, while the duct's axis passes through it; at y 100 the axis is still nearer, 100 against
  // 200.
  EXPECT_EQ(HostFindObjectAt(1450, 0, 300), duct) << "on the axis";
  EXPECT_EQ(HostFindObjectAt(1450, 100, 300), duct);
  // The damper's left side is 50 away and the duct's axis 100, so the smaller block wins.
  EXPECT_EQ(HostFindObjectAt(1700, 100, 300), damper)
      << "inside both: the nearer lines";
  // The duct's top line is 200 away; the damper's corner at (1650, 400) is within reach too, but
  // about 283 away. At y 800 the nearest line is 400 off, beyond the radius of 300.
  EXPECT_EQ(HostFindObjectAt(1450, 600, 300), duct) << "outside: by its lines";
  EXPECT_EQ(HostFindObjectAt(1450, 800, 300), 0);
  // Turned by 30 degrees: inside its outline, not only inside its extent.
  HostRef turned = Block(0, 10000, 2000, 400, 30);
  // In the block's own axes the point is at about (1204, 86): 86 from the bottom line and 114 from
  // the axis. No line is within 50, so only lying inside the outline can find it.
  EXPECT_EQ(HostFindObjectAt(1000, 10000 + 577 + 100, 50), turned);
  // In the block's own axes this is about (573, 593), above its height of 400, though the upright
  // box around the turned block does contain the point.
  EXPECT_EQ(HostFindObjectAt(200, 10800, 50), 0) << "in its extent only";
  // An L of lines: its bay is outside.
  HostBeginMacro(0);
  // Each line starts where the one before ended and the last returns to the start, so the six
  // close an outline 200 wide in both arms.
  for (auto [x1, y1, x2, y2] : {std::array<double, 4>{0, 0, 1000, 0},
                                {1000, 0, 1000, 200},
                                {1000, 200, 200, 200},
                                {200, 200, 200, 1000},
                                {200, 1000, 0, 1000},
                                {0, 1000, 0, 0}})
    HostDrawLine(x1, y1, x2, y2, 1);
  HostRef ell = HostEndCompound();
  HostPlaceMacro(ell, 20000, 0, 0, 0);
  // In the middle of the upright arm, 100 from either side, so again found only as inside. The
  // point in the bay is 400 from the nearest lines.
  EXPECT_EQ(HostFindObjectAt(20100, 500, 50), ell);
  EXPECT_EQ(HostFindObjectAt(20600, 600, 50), 0) << "in the bay";
}

TEST_F(HostCore, LocalFramesNestAndConvertPoints) {
  HostBeginLocalFrame(100, 0, 90, 1.0);
  HostBeginLocalFrame(10, 0, 0, 2.0);
  HostRef l = HostDrawLine(0, 0, 5, 0, 1);
  double px = 5, py = 0;
  // Converts the point in place and needs both frames still open, so it comes before they are
  // ended.
  HostPointFromLocal(&px, &py);
  HostEndLocalFrame();
  HostEndLocalFrame();
  const auto& g = host::TheModel().objects[l].g;
  // The inner frame acts first: (5, 0) doubles to (10, 0) and shifts to (20, 0); the outer one
  // turns that to (0, 20) and shifts it to (100, 20). The start (0, 0) goes by (10, 0) to (100,
  // 10). The converted point must match the line's end.
  EXPECT_NEAR(g[0], 100, 1e-9);
  EXPECT_NEAR(g[1], 10, 1e-9);
  EXPECT_NEAR(g[2], 100, 1e-9);
  EXPECT_NEAR(g[3], 20, 1e-9);
  EXPECT_NEAR(px, 100, 1e-9);
  EXPECT_NEAR(py, 20, 1e-9);
}

TEST_F(HostCore, PhantomFilledFromGroupCommitsAsOneMacro) {
  // The element's own drawing, then an empty macro filled from it.
  HostRef own = HostOpenGroup(1);
  HostDrawLine(0, 0, 50, 0, 1);
  HostCloseGroup();
  HostRef phantom = HostOpenGroup(1);
  HostBeginMacro(0);
  // Nothing is drawn between begin and end, so the macro starts without parts; it belongs to the
  // phantom group that was open meanwhile.
  HostRef m = HostEndCompound();
  HostCloseGroup();
  HostFillMacroFromGroup(m, own);
  // The source group joins the phantom as well, yet its line must not reach the layer a second
  // time: after the commit the layer holds the macro and the line is the macro's single part.
  HostAddToGroup(phantom, own);
  HostPlaceMacro(m, 10, 10, 0, 0);
  HostCommitGroup(phantom);
  HostReleaseGroup(phantom);
  HostReleaseGroup(own);
  EXPECT_TRUE(HostObjectExists(m));
  EXPECT_EQ(LayerObjectCount(), 1) << "exactly the macro";
  EXPECT_EQ(host::TheModel().objects[m].parts.size(), 1u);
}

TEST_F(HostCore, RedrawIntoBufferedMacroReplacesItsDrawingInPlace) {
  HostBeginMacro(0);
  HostDrawLine(0, 0, 10, 0, 1);
  HostRef m = HostEndCompound();
  HostPlaceMacro(m, 100, 0, 0, 0);
  uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  HostWriteMacroDataEx(m, block, 8, "p", "t", 6, 4);

  HostRef g = HostOpenGroup(0);
  HostDrawCircle(0, 0, 0.1, 1);
  HostCloseGroup();
  // The circle only gives the group something to start with. Once the macro has been added the
  // circle is deleted, which leaves the macro as the one member that goes to the buffer.
  HostRef circle = host::TheModel().groups[g].members[0];
  HostAddToGroup(g, m);
  HostDeleteObject(circle);
  HostRef kept = HostGroupFromBuffer();
  HostGroupToBuffer(g, 0);
  (void)kept;

  HostRef t = HostOpenGroup(1);
  // The new line is drawn in a frame set at the macro's position, so in the drawing it runs from x
  // 100 to 140.
  HostBeginLocalFrame(100, 0, 0, 1.0);
  HostDrawLine(0, 0, 40, 0, 1);
  HostEndLocalFrame();
  HostCloseGroup();
  // With 0 as the destination the copy goes into the buffered group. The macro there takes over
  // the line as its drawing and stays the same object, as the members read back show.
  HostCopyGroupInto(0, t, 1);
  HostRef back = HostGroupFromBuffer();
  EXPECT_EQ(host::TheModel().groups[back].members.ToVector(),
            std::vector<HostRef>{m});
  HostCommitGroup(back);
  HostReleaseGroup(t);

  EXPECT_EQ(LayerObjectCount(), 1) << "still one object for the element";
  double x0, y0, x1, y1;
  HostGetBoundingBox(m, &x0, &y0, &x1, &y1);
  // The old drawing ended at 110. A right edge of 140 shows that the new one replaced it and that
  // the macro's shift of 100 wasn't applied again, which would give 240.
  EXPECT_NEAR(x1, 140, 1e-9);
  uint8_t read[8] = {};
  HostReadMacroData(m, read, 8);
  EXPECT_EQ(read[7], 8) << "the block is kept";
}

TEST_F(HostCore, BufferPastesCopiesIntoAnotherDocument) {
  HostDrawLine(0, 0, 10, 0, 1);
  // Opened and closed at once, this is an empty group for the selection to fill.
  HostRef g = HostOpenGroup(0);
  HostCloseGroup();
  // Mode 2 takes what isn't wholly inside the frame, so a tiny frame at the origin selects the
  // whole drawing.
  HostSelectByFrame(g, 2, 0, 0, 0.0001, 0.0001);
  EXPECT_EQ(HostGroupCount(g), 1);
  // The buffer must not depend on this group, which is released before the paste.
  HostGroupToBuffer(g, 1);
  HostReleaseGroup(g);
  HostDocumentRecord rec{};
  rec.type = HOST_DOC_FRAGMENT;
  HostRef other = HostCreateDocument(&rec);
  EXPECT_EQ(HostActiveDocument(1), other);
  HostRef pasted = HostGroupFromBuffer();
  ASSERT_NE(pasted, 0);
  // The paste is moved while still uncommitted; it is a copy, so the line in the model isn't
  // touched.
  HostMoveObject(pasted, 5, 5);
  HostCommitGroup(pasted);
  EXPECT_EQ(LayerObjectCount(), 1);
  // Makes the model the active document again, without passing a record. The count that follows is
  // therefore of the model's layer and not of the fragment's.
  HostSetObjParams(doc, nullptr, 0, 1);
  EXPECT_EQ(HostActiveDocument(0), doc);
  EXPECT_EQ(LayerObjectCount(), 1) << "the model keeps its own line";
}

TEST_F(HostCore, FrameSelectionTakesOnlySelectableLayers) {
  HostDrawLine(0, 0, 10, 0, 1);
  HostRef hidden = HostSetCurrentLayer(5);
  HostDrawLine(0, 5, 10, 5, 1);
  HostLayerRecord rec{};
  HostGetObjParams(hidden, &rec, sizeof rec, -1);
  rec.state = 2;
  HostSetObjParams(hidden, &rec, sizeof rec, -1);
  HostRef g = HostOpenGroup(0);
  HostCloseGroup();
  // Both lines lie outside this tiny frame, so mode 2 would take both; the state of the second
  // one's layer leaves just the first.
  HostSelectByFrame(g, 2, 0, 0, 0.0001, 0.0001);
  EXPECT_EQ(HostGroupCount(g), 1);
}

// Frame modes: 1 wholly inside, 2 not wholly inside, 3 touching.  The
// macro's last part alone leaves the frame, the line crosses it with both
// ends outside.
TEST_F(HostCore, FrameSelectionModesJudgeWholeObjects) {
  HostBeginMacro(0);
  HostDrawLine(1, 1, 2, 2, 1);
  HostDrawLine(2, 2, 3, 3, 1);
  HostDrawLine(3, 3, 30, 3, 1);
  HostRef macro = HostEndCompound();
  HostRef inside = HostDrawLine(4, 4, 5, 5, 1);
  // Neither end is in the frame, so a test of end points alone would miss that the line crosses
  // it.
  HostRef crossing = HostDrawLine(-5, 8, 25, 8, 1);
  HostRef apart = HostDrawLine(50, 50, 60, 60, 1);
  auto select = [](int mode) {
    HostRef g = HostOpenGroup(0);
    HostCloseGroup();
    // The upper corner is given first, so the corners have to work in either order.
    HostSelectByFrame(g, mode, 10, 10, 0, 0);
    std::vector<HostRef> got = host::TheModel().groups[g].members.ToVector();
    HostReleaseGroup(g);
    // Makes the result independent of the order found. The expected lists are in order of
    // creation, so the comparison relies on later objects having greater refs.
    std::sort(got.begin(), got.end());
    return got;
  };
  EXPECT_EQ(select(1), std::vector<HostRef>{inside});
  // The line far away counts too: "not wholly inside" includes objects wholly outside. That line
  // is what mode 3 leaves out.
  EXPECT_EQ(select(2), (std::vector<HostRef>{macro, crossing, apart}));
  EXPECT_EQ(select(3), (std::vector<HostRef>{macro, inside, crossing}));
}

TEST_F(HostCore, IteratorsWalkLayersAndMacrosAndSkipDeleted) {
  HostSetCurrentLayer(3);
  HostBeginMacro(0);
  HostDrawLine(0, 0, 1, 0, 1);
  HostRef m1 = HostEndCompound();
  HostBeginMacro(0);
  HostDrawLine(0, 0, 1, 0, 1);
  HostRef m2 = HostEndCompound();
  HostDrawLine(5, 5, 6, 6, 1);

  HostRef it = HostCreateIterator(HIK_LAYERS, 0);
  std::vector<int> numbers;
  // The walk ends when the iterator returns a ref that isn't a live object.
  for (HostRef l = HostIteratorNext(it, 'F'); HostObjectExists(l);
       l = HostIteratorNext(it, 'N'))
    numbers.push_back(HostLayerNumber(l));
  HostDeleteIterator(it);
  // Layer 0 is there although nothing was drawn on it; layer 3 came with being made current.
  EXPECT_EQ(numbers, (std::vector<int>{0, 3}));

  it = HostCreateIterator(HIK_MACROS, HostGetCurrent(HOST_CURRENT_LAYER));
  EXPECT_EQ(HostIteratorNext(it, 'F'), m1);
  // Deleted while the iterator stands on the first macro, so the next step has to notice a change
  // made during the walk. The plain line on the same layer isn't returned either.
  HostDeleteObject(m2);
  EXPECT_EQ(HostIteratorNext(it, 'N'), 0) << "a deleted macro is skipped";
  HostDeleteIterator(it);
  EXPECT_FALSE(HostObjectExists(it));
}

TEST_F(HostCore, DocumentLayerAndViewRecordsRoundTrip) {
  HostLayerRecord l{};
  HostRef layer = HostSetCurrentLayer(7);
  EXPECT_EQ(HostLayerByNumber(7), layer);
  EXPECT_EQ(HostLayerByNumber(8), 0);
  l.state = 3;
  l.colour = 0x00FF00;
  // The name is split because a hex escape takes in every hex digit that follows: joined, the 1
  // would be read as part of \xcf.
  std::strcpy(l.name,
              "\xcf"
              "1 - 1");
  HostSetObjParams(layer, &l, sizeof l, -1);
  HostLayerRecord back{};
  HostGetObjParams(layer, &back, sizeof back, -1);
  EXPECT_EQ(back.state, 3);
  EXPECT_EQ(back.colour, 0x00FF00);
  EXPECT_STREQ(back.name, l.name);

  HostDocumentRecord d{};
  HostGetObjParams(doc, &d, sizeof d, -1);
  EXPECT_EQ(d.type, HOST_DOC_MODEL);
  // Without a buffer and with index 0, the call returns the object's kind.
  EXPECT_EQ(HostGetObjParams(doc, nullptr, 0, 0), HOK_DOCUMENT);
}

// Cursor processes: the order of callback events for a script.
struct Recorder {
  std::vector<std::string> events;
  int stopAfterPicks = 2;
  int picks = 0;
};

int Callback(int command, double* x, double* y, RequestInfo* info, void*,
             int dynamic) {
  auto* r = static_cast<Recorder*>(info->user);
  // A move and a command can carry the same number, so the prefix tells them apart. Coordinates
  // are cut to whole numbers.
  r->events.push_back((dynamic ? "move " : "cmd ") + std::to_string(command) +
                      " " + std::to_string(static_cast<int>(*x)) + "," +
                      std::to_string(static_cast<int>(*y)));
  // Non-zero keeps the request going and 0 ends it. With stopAfterPicks at 2, the first pick gives
  // 1 < 2 and goes on, the second 2 < 2 and stops.
  if (!dynamic && command == -1) return ++r->picks < r->stopAfterPicks;
  if (!dynamic && command == 7) return 1;
  return 1;
}

TEST_F(HostCore, CursorProcessFeedsMovesPicksAndMenuCommands) {
  using K = hostdrv::ScriptItem;
  auto push = [](K::Kind k, double x, double y, int n = 0) {
    K item;
    item.kind = k;
    item.x = x;
    item.y = y;
    item.number = n;
    hostdrv::PushInput(item);
  };
  push(K::Move, 1, 2);
  push(K::Menu, 0, 0, 7);
  push(K::Pick, 10, 20);
  push(K::Pick, 30, 40);
  Recorder r;
  RequestInfo info{};
  info.callback = Callback;
  info.user = &r;
  info.menu = 836;
  double x = 0, y = 0;
  int result = HostCursorProcess(&info, &x, &y, nullptr);
  // The request returns the command that ended it, -1 for a pick, and leaves that pick's point in
  // x and y.
  EXPECT_EQ(result, -1);
  // Each pick is preceded by a move to its point. The menu command comes with the cursor's last
  // place, 1,2, and not the 0,0 of its script item.
  EXPECT_EQ(r.events, (std::vector<std::string>{
                          "move -1 1,2", "cmd 7 1,2", "move -1 10,20",
                          "cmd -1 10,20", "move -1 30,40", "cmd -1 30,40"}));
  EXPECT_DOUBLE_EQ(x, 30);
  EXPECT_DOUBLE_EQ(y, 40);

  // An exhausted script cancels.
  r.events.clear();
  EXPECT_EQ(HostCursorProcess(&info, &x, &y, nullptr), 0);
  EXPECT_TRUE(r.events.empty());

  // Without a callback the request ends at the first point.
  push(K::Pick, 5, 6);
  push(K::Pick, 7, 8);
  RequestInfo bare{};
  EXPECT_EQ(HostCursorProcess(&bare, &x, &y, nullptr), -1);
  EXPECT_DOUBLE_EQ(x, 5);
  // The second pick isn't consumed; it waits in the queue for a later request.
  EXPECT_EQ(hostdrv::PendingInput().size(), 1u);
}

// Takes a pick by what its point is: x 1 draws a line, x 2 changes the
// prompt, x 3 writes a message; any other point is ignored.
int PickTaker(int command, double* x, double*, RequestInfo* info, void*,
              int dynamic) {
  // Returning 1 throughout means that no pick ends the request; it goes on until the script runs
  // out.
  if (dynamic || command != -1) return 1;
  if (*x == 1) HostDrawLine(0, 0, 10, 0, 1);
  if (*x == 2) info->prompt = "\xd3\xea\xe0\xe6\xe8\xf2\xe5";  // Укажите
  if (*x == 3) HostErrorMessage("!");
  return 1;
}

TEST_F(HostCore, APickThatChangesNothingIsNotedAtItsLine) {
  using K = hostdrv::ScriptItem;
  int line = 10;
  for (double x : {0, 1, 2, 3, 4}) {
    K item;
    item.kind = K::Pick;
    item.x = x;
    item.line = line++;
    hostdrv::PushInput(item);
  }
  RequestInfo info{};
  info.callback = PickTaker;
  info.prompt = "p";
  double x = 0, y = 0;
  EXPECT_EQ(HostCursorProcess(&info, &x, &y, nullptr), 0);
  EXPECT_EQ(hostdrv::ScriptNotes(),
            (std::vector<std::string>{
                "line 10: the pick at 0 0 took nothing; the cursor request "
                "still asks: \"p\"",
                "line 14: the pick at 4 0 took nothing; the cursor request "
                "still asks: \"Укажите\""}));
}

// Where a callback finds the cursor (HostGetCursorPos), per event.
int CursorPosCallback(int, double*, double*, RequestInfo* info, void*,
                      int dynamic) {
  // Starting from -1 makes a position that was never filled in show up as -1,-1.
  double x = -1, y = -1;
  HostGetCursorPos(&x, &y, 0);
  static_cast<std::vector<std::string>*>(info->user)
      ->push_back(std::to_string(static_cast<int>(x)) + "," +
                  std::to_string(static_cast<int>(y)));
  // Goes on after a move and ends the request at the pick.
  return dynamic ? 1 : 0;
}

// As under a mouse, the cursor is at the event's point while the event is
// handled, a move's as a pick's.
TEST_F(HostCore, CallbacksFindTheCursorAtTheEventsPoint) {
  using K = hostdrv::ScriptItem;
  for (auto [kind, x, y] :
       {std::tuple{K::Move, 100, 200}, std::tuple{K::Pick, 300, 400}}) {
    K item;
    item.kind = kind;
    item.x = x;
    item.y = y;
    hostdrv::PushInput(item);
  }
  std::vector<std::string> seen;
  RequestInfo info{};
  info.callback = CursorPosCallback;
  info.user = &seen;
  double x = 0, y = 0;
  EXPECT_EQ(HostCursorProcess(&info, &x, &y, nullptr), -1);
  // Two script items give three events, as the pick first moves the cursor to its own point.
  EXPECT_EQ(seen, (std::vector<std::string>{"100,200", "300,400", "300,400"}));
}

TEST_F(HostCore, QuestionsTakeScriptedAnswersAndLandInTheJournal) {
  hostdrv::ScriptItem a;
  a.kind = hostdrv::ScriptItem::Answer;
  a.text = "no";
  hostdrv::PushInput(a);
  EXPECT_EQ(HostAskYesNoCancel("?"), 0);
  // With no answer left the question comes back as cancelled, and the script error quotes its text
  // so that the question can be found.
  EXPECT_EQ(HostAskYesNoCancel("again?"), -1) << "unanswered: cancelled";
  ASSERT_EQ(hostdrv::ScriptErrors().size(), 1u);
  EXPECT_NE(hostdrv::ScriptErrors()[0].find("again?"), std::string::npos);
  HostErrorMessage("\xce\xf8\xe8\xe1\xea\xe0");  // "Ошибка"
  const auto& j = hostdrv::Journal();
  // Both questions are recorded, the unanswered one too, and the error comes third with its text
  // turned into UTF-8.
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(j[2].kind, "error");
  EXPECT_EQ(j[2].text, "Ошибка");
}

TEST_F(HostCore, MainWindowDisablesAreCounted) {
  HostEnableMainWindow(0);
  HostEnableMainWindow(0);
  HostEnableMainWindow(1);
  // Two disables less one enable leave 1. Of the two further enables, the second has nothing to
  // undo and the count stays at 0 instead of going negative.
  EXPECT_EQ(hostdrv::MainWindowDisableCount(), 1);
  HostEnableMainWindow(1);
  HostEnableMainWindow(1);
  EXPECT_EQ(hostdrv::MainWindowDisableCount(), 0);
}

TEST_F(HostCore, FolderPathsMapLibrarySeparators) {
  hostdrv::SetFolder(HOST_FOLDER_LIBRARIES, "/opt/libs");
  char buf[255];
  EXPECT_GT(HostFolderFilePath("Brisora\\Brisora.cfg", buf, 255,
                               HOST_FOLDER_LIBRARIES),
            0);
  EXPECT_STREQ(buf, "/opt/libs/Brisora/Brisora.cfg");
  // "/opt/libs/x" needs 12 bytes with its end mark and 5 are offered; the call fails with 0 and
  // doesn't report a shortened path as a success. The last check asks for a folder this test never
  // set.
  EXPECT_EQ(HostFolderFilePath("x", buf, 5, HOST_FOLDER_LIBRARIES), 0)
      << "a buffer too small fails";
  EXPECT_EQ(HostFolderFilePath("x", buf, 255, HOST_FOLDER_SYSTEM), 0);
}

// Frames and picks look in the cells of the drawing that they cover; the
// cells follow every change.  What they find must be what a walk over
// every object of the view finds, in the same order, whatever was drawn,
// moved, redrawn in place or erased since the last look.
std::vector<HostRef> WalkFrame(int mode, double x0, double y0, double x1,
                               double y1) {
  host::Box frame;
  frame.Add(x0, y0);
  frame.Add(x1, y1);
  std::vector<HostRef> out;
  host::View* v = host::CurrentView(host::ActiveDocument());
  for (HostRef lr : v->layers)
    for (HostRef r : host::FindLayer(lr)->objects) {
      // Mode 1 needs the host's judgement of the whole object. Other modes go by the extent alone:
      // a sloping line is taken when its extent meets the frame, even if the line itself passes by
      // a corner. Touching edges count as meeting. The frame must be given lower corner first,
      // since x0 to y1 are compared as passed.
      if (mode == 1) {
        if (host::FitInFrame(r, frame) == host::FrameFit::kInside)
          out.push_back(r);
      } else {
        host::Box b = host::BoundsOf(r);
        if (!b.empty && !(b.x1 < x0 || b.x0 > x1 || b.y1 < y0 || b.y0 > y1))
          out.push_back(r);
      }
    }
  return out;
}

HostRef WalkPick(double x, double y, double radius) {
  HostRef best = 0;
  double bestD = radius;
  host::View* v = host::CurrentView(host::ActiveDocument());
  for (HostRef lr : v->layers)
    for (HostRef r : host::FindLayer(lr)->objects) {
      double d = host::DistanceTo(r, x, y);
      // With <= an object exactly at the radius counts and, of equally near ones, the later in the
      // walk wins, the tie rule that picks follow. When nothing is in reach the result stays 0.
      if (d <= bestD) {
        bestD = d;
        best = r;
      }
    }
  return best;
}

TEST_F(HostCore, FramesAndPicksFollowEveryChange) {
  // The fixed seed gives the same sequence in every run, so a failing round can be repeated.
  uint32_t seed = 12345;
  auto rnd = [&](double range) {
    // Unsigned arithmetic wraps by definition. The low 8 bits are dropped because in such a
    // generator they repeat after short periods. The fraction is at most 0.999999, so the result
    // stays below range and can serve as an index once cut to a whole number.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % 1000000 / 1000000.0 * range;
  };
  std::vector<HostRef> macros, lines;
  auto drawMacro = [&] {
    double x = rnd(20000), y = rnd(20000);
    HostBeginMacro(0);
    HostDrawLine(0, 0, 300 + rnd(3000), 0, 1);
    HostDrawLine(0, 100, 300, 100, 1);
    HostRef m = HostEndCompound();
    HostPlaceMacro(m, x, y, rnd(360), 0);
    macros.push_back(m);
  };
  // Every fourth object is a free line and the rest are macros, 75 and 225 in all, spread over
  // layers 0 to 2, so later results also depend on the order of layers.
  for (int i = 0; i < 300; ++i) {
    HostSetCurrentLayer(i % 3);
    if (i % 4 == 0)
      lines.push_back(
          HostDrawLine(rnd(20000), rnd(20000), rnd(20000), rnd(20000), 1));
    else
      drawMacro();
  }
  // Five changes come between looks, so the cells must take in several at once, including more
  // than one to the same object.
  for (int round = 0; round < 40; ++round) {
    for (int change = 0; change < 5; ++change) {
      HostRef m = macros[static_cast<size_t>(rnd(macros.size()))];
      // Erased macros stay in the vector and are passed over here, so a round may make fewer than
      // five changes.
      if (!HostObjectExists(m)) continue;
      switch (static_cast<int>(rnd(6))) {
        case 0:
          HostMoveObject(m, rnd(4000) - 2000, rnd(4000) - 2000);
          break;
        case 1:
          HostDeleteObject(m);
          break;
        case 2: {  // redrawn in place, as an element is rebuilt
          // The temporary group holds the new drawing and the second group holds just the macro
          // that takes it over. The line runs from the origin to x 5000 in the drawing, so the
          // macro's extent jumps there from wherever it was and its old cells no longer apply.
          HostRef g = HostOpenGroup(1);
          HostDrawLine(0, 0, 5000, 0, 1);
          HostCloseGroup();
          HostRef into = HostOpenGroup(0);
          HostCloseGroup();
          HostAddToGroup(into, m);
          HostCopyGroupInto(into, g, 1);
          HostReleaseGroup(into);
          HostReleaseGroup(g);
          break;
        }
        case 3:
          // Layer 3 wasn't used at the start, so a layer can first appear in the middle of the
          // rounds. The choice also stays current for what later changes draw.
          HostSetCurrentLayer(static_cast<int>(rnd(4)));
          drawMacro();
          break;
        case 4: {  // drawn and erased between two looks, as a read draws
          HostRef t =
              HostDrawLine(rnd(20000), rnd(20000), rnd(20000), rnd(20000), 1);
          drawMacro();
          HostDeleteObject(t);
          // The last entry is the macro drawn two lines up. Both objects are gone before the next
          // look, so the cells must cope with refs that were added and erased unseen.
          HostDeleteObject(macros.back());
          break;
        }
        default:
          // Unlike the move in case 0, this sets a new position and angle outright, so the extent
          // changes its shape as well as its place.
          HostPlaceMacro(m, rnd(20000), rnd(20000), rnd(360), 0);
      }
    }
    double x = rnd(20000), y = rnd(20000), half = 50 + rnd(3000);
    // Mode 2 is left out because WalkFrame treats every mode but 1 as touching.
    for (int mode : {1, 3}) {
      HostRef g = HostOpenGroup(0);
      HostCloseGroup();
      HostSelectByFrame(g, mode, x - half, y - half, x + half, y + half);
      // Compared without sorting: the group must list its members in the order of the walk, layer
      // by layer.
      EXPECT_EQ(host::TheModel().groups[g].members.ToVector(),
                WalkFrame(mode, x - half, y - half, x + half, y + half))
          << "round " << round << ", mode " << mode;
      HostReleaseGroup(g);
    }
    // The radius runs from 5 to 305, so some picks find nothing, and both sides must then give 0.
    EXPECT_EQ(HostFindObjectAt(x, y, half / 10), WalkPick(x, y, half / 10))
        << "round " << round;
  }
}

}  // namespace
