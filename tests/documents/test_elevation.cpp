// Command 105: the layer's own elevation follows its elements only when the
// whole layer was raised, never for a selection.
#include "buildfixture.h"
#include "constduct.h"
#include "dialogdriver.h"
#include "docvent.h"

namespace {

class Elevation : public BuildTest {
 protected:
  void SetUp() override {
    BuildTest::SetUp();
    MakeFloor(0, "1", 0);
    MakeSystemLayer(1, 1, 1, 0, 2500);
  }
  static HostRef Duct(double y) {
    ElementParams p;
    p.end[0].A = 500;
    p.end[0].B = 400;
    p.L = 1000;
    p.y = y;
    p.bindPoint = 1;
    CConstRect d;
    return CreateDuctObject(&d, p, 0);
  }
  static void Answer(const char* text) {
    K i;
    i.kind = K::Answer;
    i.text = text;
    hostdrv::PushInput(i);
  }
  static int Raise(const char* metres) {
    FormScript form(
        {Lines({std::string("set pEdit ") + metres, "click pButtonOk"})});
    CDocVent command;
    return command.ChangeElevation();
  }
};

TEST_F(Elevation, OnlyTheWholeLayerRaisesTheLayer) {
  const HostRef first = Duct(0);
  Duct(2000);
  ASSERT_EQ(Descriptor(1).value, 2500);
  // The selected duct only: the layer stays where it was.
  hostdrv::SetSelection({first});
  Answer("yes");
  EXPECT_EQ(Raise("1"), 1);
  EXPECT_EQ(Descriptor(1).value, 2500);
  // No to the question: the whole layer, which goes up with its elements.
  hostdrv::SetSelection({first});
  Answer("no");
  EXPECT_EQ(Raise("0.5"), 1);
  EXPECT_EQ(Descriptor(1).value, 3000);
  // Without a selection the same; nothing changed, nothing raised.
  hostdrv::SetSelection({});
  EXPECT_EQ(Raise("-1.5"), 1);
  EXPECT_EQ(Descriptor(1).value, 1500);
  EXPECT_EQ(Raise("0"), 0);
  EXPECT_EQ(Descriptor(1).value, 1500);
  EXPECT_TRUE(hostdrv::PendingInput().empty());
}

}  // namespace
