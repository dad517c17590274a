// A catalogue table that exists but holds no row is named to the user, for
// every family that reads one when its dialog opens (the ducts and fittings
// through their size lists, the terminals, dampers and silencers here): the
// dialog or menu entry never just comes up empty without a word.
#include <string>
#include <vector>

#include "dialogfixture.h"
#include "elemtypes.h"
#include "hostdriver.h"
#include "layerattr.h"
#include "menudlgv.h"
#include "plaphcird2.h"
#include "soundstopd.h"
#include "stopfired.h"

namespace {

class EmptyTable : public DialogTest {
 protected:
  // The errors shown that name the table of `type` as one without rows.
  int EmptyTableMessages(int type) {
    const std::string table = cattables::Path(base, type);
    const std::string name = table.substr(table.find_last_of('/') + 1);
    int n = 0;
    for (const auto& m : hostdrv::Journal())
      if (m.kind == "error" &&
          m.text.find("В таблице каталога нет ни одного размера") !=
              std::string::npos &&
          m.text.find(name) != std::string::npos)
        ++n;
    return n;
  }
};

TEST_F(EmptyTable, IsNamedByEveryFamily) {
  ParamView layer;
  layer.kind = 1;
  layer.number = 1;
  HostSetCurrentLayer(5);
  WriteLayerAttr(5, 1, layer, 0);
  struct Case {
    int type;
    bool (*run)();
  } cases[] = {
      {kGrille,
       [] {
         unsigned type = 1;
         ChooseElementType(&type);
         return type != 0;
       }},
      {kCeilingDiffuser,
       [] {
         ElementParams rec, chamber;
         return RunPlaphCirDialog(1, &rec, &chamber, 1);
       }},
      {kRectFireDamper,
       [] {
         ElementParams rec;
         CRecordSFX row;
         return RunRectFireDamperDialog(1, &rec, &row);
       }},
      {kRoundFireDamper,
       [] {
         ElementParams rec;
         CRecordSFX row;
         return RunRoundFireDamperDialog(1, &rec, &row);
       }},
      {kRectSilencer,
       [] {
         ElementParams rec;
         CSHSoundStopCom row;
         return RunRectSilencerDialog(1, &rec, &row);
       }},
      {kRoundSilencer,
       [] {
         ElementParams rec;
         CSHSoundStopCom row;
         return RunRoundSilencerDialog(1, &rec, &row);
       }},
  };
  for (const Case& c : cases) {
    // Only comments: a file there, no row in it.
    cattables::WriteText(base, c.type, "; no rows yet\r\n");
    hostdrv::ClearJournal();
    FormScript script({[](hostdrv::FormAccess& f) { f.CancelForm(); }});
    EXPECT_FALSE(c.run()) << c.type;
    EXPECT_EQ(EmptyTableMessages(c.type), 1) << c.type;
    cattables::Install(base, c.type, "");
  }
}

}  // namespace
