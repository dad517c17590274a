// Breaking a straight duct for an in-line element.
#include <algorithm>
#include <cmath>

#include "cattr.h"
#include "commandfixture.h"
#include "constduct.h"
#include "globalvent.h"
#include "mainvent.h"

namespace {

// An in-line element of a given length (as a damper would be).
class Inline : public CConstRect {
 public:
  Inline() { type_ = kRectDamper; }
  // Asks for a gap as long as the element itself, so a 300 mm element at 400 in a 1000 mm duct
  // leaves pieces of 400 and 1000 - 400 - 300 = 300.
  bool BreakDuctAt(double x, double y) override {
    return InsertIntoDuct(x, y, 2, 0, params_.L, 0, 0);
  }
};

class DuctBreak : public CommandTest {
 protected:
  static ElementParams Rect(double A, double B, double L) {
    return DuctRecord(A, B, L);
  }
  HostRef Duct(double A, double B, double L, double id) {
    CConstRect d;
    d.SetParams(Rect(A, B, L));
    HostRef o = d.CreateObject(0, 0, 0, 0);
    // An id of 0 skips the write, so the duct keeps whatever CreateObject gave it.
    if (id > 0) CAttr().WriteId(o, id);
    return o;
  }
  // Lengths of the straight ducts in the drawing, sorted.
  std::vector<double> Lengths(std::vector<double>* ids = nullptr) {
    std::vector<double> out;
    HostRef it = HostCreateIterator(HIK_MACROS, 0);
    for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
         m = HostIteratorNext(it, 'N')) {
      ElementParams p;
      GlobalVent->ReadElementParams(GlobalVent->GetElementType(m), m, &p, true,
                                    false);
      // Rounding to 0.1 lets the tests compare whole vectors with ==. The ids are collected in
      // drawing order and only the lengths are sorted, so the two lists must not be paired by
      // index.
      out.push_back(std::round(p.L * 10) / 10);
      if (ids) ids->push_back(CAttr().ReadId(m));
    }
    HostDeleteIterator(it);
    std::sort(out.begin(), out.end());
    return out;
  }
  // The duct starts at the origin and runs along x, so footX is also the length left before the
  // cut. The default y of 20 puts the point off the centreline but still inside the duct.
  bool Insert(Inline& e, double footX, double y = 20) {
    e.Params().inDuct = 1;
    e.SetCurrentPoint(footX, y);
    return e.BreakDuctAt(footX, y);
  }
};

TEST_F(DuctBreak, PiecesOutsideTheElementAreDrawnAgain) {
  struct Case {
    double foot;
    bool ok;
    std::vector<double> lengths;
  };
  const Case cases[] = {
      {400, true, {300, 400}},
      {1.5, true, {698.5}},  // a piece of 2.1 or less is dropped
      {702, true, {702}},    // cut 2 beyond the duct's end: accepted
      {703, false, {1000}},  // 3 beyond: refused, duct untouched
  };
  for (const auto& c : cases) {
    // A new document for each case keeps pieces of the previous cut out of Lengths, which reads
    // every macro it finds.
    hostdrv::Reset();
    hostdrv::SetFolder(HOST_FOLDER_LIBRARIES, (root / "Libs").string());
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    Duct(500, 300, 1000, 261215185742.0);
    Inline e;
    e.SetParams(Rect(500, 300, 300));
    EXPECT_EQ(Insert(e, c.foot), c.ok) << c.foot;
    std::vector<double> ids;
    EXPECT_EQ(Lengths(&ids), c.lengths) << c.foot;
    for (double id : ids) EXPECT_EQ(id, 261215185742.0) << "identifier kept";
    EXPECT_EQ(CountJournal("error", 712), c.ok ? 0 : 1) << c.foot;
  }
}

TEST_F(DuctBreak, WrongDuctsAreRefusedWithTheirMessages) {
  Duct(500, 300, 1000, 0);
  Inline round;
  round.SetParams(Rect(200, 0, 300));
  // Near the duct's side, where a narrow element finds it.
  EXPECT_FALSE(Insert(round, 400, 200));
  EXPECT_EQ(CountJournal("error", 712), 1)
      << "a round element on a rectangular duct";
  Inline nowhere;
  nowhere.SetParams(Rect(200, 0, 300));
  nowhere.Params().inDuct = 1;
  nowhere.SetCurrentPoint(5000, 5000);
  EXPECT_FALSE(nowhere.BreakDuctAt(5000, 5000));
  EXPECT_EQ(CountJournal("error", 715), 1) << "no duct under the element";
  Inline riser;
  riser.SetParams(Rect(500, 300, 300));
  // Size and foot are those of a cut that succeeds in the test above, so only the binding can
  // cause the refusal. The single length of 1000 then shows that none of the three attempts
  // touched the duct.
  riser.Params().binding = 1;
  EXPECT_FALSE(Insert(riser, 400));
  EXPECT_EQ(Lengths(), std::vector<double>{1000});
}

}  // namespace
