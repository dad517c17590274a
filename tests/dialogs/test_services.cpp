// Services of the dialog base: grid values, size lists, the material and
// mass display, the result record and the straight ducts' preview sketch.
#include "basedlg.h"
#include "concird.h"
#include "conrectd.h"
#include "constduct.h"
#include "dialogfixture.h"
#include "drawcheck.h"

namespace {

class Services : public DialogTest {};

// Counts the sketches it is asked to draw.
class CountingDlg : public TConRectDlg {
 public:
  using TConRectDlg::TConRectDlg;
  void DrawPreview() override { ++drawn; }
  int drawn = 0;
};

TEST_F(Services, GridNumbersShowADashForNothing) {
  ElementParams rec = RectRecord(500, 300, 1000);
  TConRectDlg d(nullptr, 1, &rec);
  for (auto [in, out] : std::vector<std::pair<const char*, const char*>>{
           {"0", "-"}, {"0.0001", "-"}, {"abc", "-"}, {"0.01", "0.01"}}) {
    d.SetGridNumber(0, in);
    EXPECT_EQ(d.pGrid->Cells(0, 1).str(), out) << in;
  }
  d.SetGridRange(1, "100", "200");
  EXPECT_EQ(d.pGrid->Cells(1, 1).str(), "100 - 200");
  d.SetGridRange(1, "0", "200");
  EXPECT_EQ(d.pGrid->Cells(1, 1).str(), "-");
}

TEST_F(Services, SizeListsSortDescending) {
  ElementParams rec = RectRecord(500, 300, 1000);
  TConRectDlg d(nullptr, 1, &rec);
  vcl::TComboBox* box = d.pComboBoxS1;
  for (const char* s : {"500", "1000", "500", "250"}) box->Items()->Add(s);
  TBaseDlg::SortComboDescending(box);
  std::vector<std::string> got;
  for (int i = 0; i < box->Items()->Count(); ++i)
    got.push_back(box->Items()->Strings(i).str());
  EXPECT_EQ(got, (std::vector<std::string>{"1000", "500", "500", "250"}));

  vcl::TStringList list;
  for (const char* s : {"200", "400", "315"}) list.Add(s);
  double v = 250;
  TBaseDlg::FillSortedCombo(&list, box, &v);
  EXPECT_DOUBLE_EQ(v, 400);
  EXPECT_EQ(box->Text().str(), "400");
  v = 315.7;
  TBaseDlg::FillSortedCombo(&list, box, &v);
  EXPECT_DOUBLE_EQ(v, 315);

  int n = 7;
  box->Items()->Clear();
  EXPECT_EQ(TBaseDlg::SelectComboValue(box, &n), -1);
  EXPECT_EQ(n, 7);  // an empty list keeps the value
}

TEST_F(Services, UnchangedMassAndAreaRedrawOnce) {
  ElementParams rec = RectRecord(500, 300, 1000);
  rec.mass = 5;
  rec.area = 1.6f;
  rec.mat.density = 7.85f;
  CountingDlg d(nullptr, 1, &rec);
  d.ShowMaterialAndMass(0, 1, 0);
  d.ShowMaterialAndMass(0, 1, 0);
  EXPECT_EQ(d.drawn, 1);
  EXPECT_EQ(d.pGrid->Cells(0, 1).str(), "5.00");
  EXPECT_EQ(d.pGrid->Cells(1, 1).str(), "1.60");
}

TEST_F(Services, ResultRecordFollowsValidity) {
  ElementParams in = RectRecord(500, 300, 1000);
  TConRectDlg d(nullptr, 1, &in);
  d.Params.L = 3000;
  ElementParams out;
  d.GetParams(&out);
  EXPECT_DOUBLE_EQ(out.L, 3000);
  d.SetInputValid(false);
  d.GetParams(&out);
  EXPECT_DOUBLE_EQ(out.L, 1000);
  // Left invalid on the way to Cancel, then closed with OK.
  d.SetInputValid(true);
  d.SetCheckSuspension(0);
  d.SetModalResult(vcl::mrOk);
  d.GetParams(&out);
  EXPECT_DOUBLE_EQ(out.L, 1000);
}

// 500 x 300 x 50 000: scale 0.05 gives a 25 x 15 section and a length of
// 2500, shown 57.5 long with break marks; the long sides stop at them.
TEST_F(Services, LongRectDuctSketchIsBroken) {
  CConstRect duct;
  HostRef g = duct.BuildPreview(RectRecord(500, 300, 50000));
  ASSERT_TRUE(host::TheModel().groups.count(g));
  EXPECT_TRUE(host::TheModel().groups[g].temporary);
  const double m1 = 57.5 / 2 - 0.03 * 57.5;
  EXPECT_TRUE(drawcheck::HasLine(0, 12.5, m1, 12.5, 1, 1e-4));
  EXPECT_TRUE(drawcheck::HasLine(57.5, -12.5, 57.5, 12.5, 1, 1e-4));
  EXPECT_FALSE(drawcheck::HasLine(0, 12.5, 57.5, 12.5, 1, 1e-4));
  // The section beside it, 15 wide and 25 high.
  const double sx = -1.33 * 25;
  EXPECT_TRUE(drawcheck::HasLine(sx + 15, 12.5, sx + 15, 0, 1, 1e-9));
  HostReleaseGroup(g);
}

TEST_F(Services, ShortRectDuctAndRisers) {
  CConstRect duct;
  ElementParams rec = RectRecord(500, 300, 600);
  HostRef g = duct.BuildPreview(rec);
  // 600 * 0.05 = 30 < 57.5: whole.
  // 600 * 0.05 = 30 < 57.5: whole; the plan shows side A (25).
  EXPECT_TRUE(drawcheck::HasLine(0, 12.5, 30, 12.5, 1, 1e-6));
  HostReleaseGroup(g);

  CConstCir round;
  ElementParams r;
  r.end[0].A = 200;
  r.L = 1000;
  r.binding = 1;
  g = round.BuildPreview(r);
  bool circle = false;
  for (const auto& o : drawcheck::Drawn(HOK_CIRCLE))
    if (drawcheck::Near(o.g[1], 6.25) && drawcheck::Near(o.g[2], 12.5))
      circle = true;
  EXPECT_TRUE(circle);
  HostReleaseGroup(g);

  // No section: the plain mark, no division by zero.
  g = duct.BuildPreview(ElementParams());
  EXPECT_TRUE(host::TheModel().groups.count(g));
  HostReleaseGroup(g);
}

}  // namespace
