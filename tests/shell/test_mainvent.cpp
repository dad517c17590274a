// The command object base: type names, catalogue files, document kind, the
// attribute-library check and the project configuration in the drawing.
#include <cstring>
#include <fstream>

#include "cdic.h"
#include "globalvent.h"
#include "layerattr.h"
#include "mainvent.h"
#include "shellfixture.h"
#include "textbuf.h"

namespace {

// Drives the command object against documents of the host and watches its return values, the
// journal and the drawing. Some answers depend on state outside the object: the descriptor row of
// the current layer, the project's database path, and the active document. Dialog answers have to
// be queued before the call that opens the dialog. The last test stores a project configuration in
// one drawing and checks that a second drawing does not get it.
class Command : public ShellTest {};

TEST_F(Command, GrilleNameFollowsTheLayersSystemKind) {
  hostdrv::NewDocument(HOST_DOC_MODEL);
  HostSetCurrentLayer(3);
  CMainVent cmd;
  char name[255];
  // The name is asked for anew each time, since it follows the layer's row at the moment of the
  // call.
  auto grille = [&]() { return hostdrv::ToUtf8(cmd.GetTypeName(21, name)); };
  EXPECT_EQ(grille(), "Решетка вытяжная") << "no descriptor row";
  ParamView row;
  uint32_t state = 0;
  // The row is read first so that the writes below change its kind and leave the rest as the
  // reader gave it.
  ReadLayerAttr(3, &state, &row);
  row.kind = 1;
  WriteLayerAttr(3, 1, row, 0);
  EXPECT_EQ(grille(), "Решетка приточная");
  // State 0 stores the kind as -1, which gives the same name as 1; kind 0 gives the name used when
  // there is no row.
  WriteLayerAttr(3, 0, row, 0);  // kind -1
  EXPECT_EQ(grille(), "Решетка приточная");
  row.kind = 0;
  WriteLayerAttr(3, 1, row, 0);
  EXPECT_EQ(grille(), "Решетка вытяжная");
  EXPECT_EQ(hostdrv::ToUtf8(cmd.GetTypeName(23, name)), "Вентилятор оceвой");
  EXPECT_STREQ(cmd.GetTypeName(31, name), "");
}

// The type number is written with two digits: 9 looks for .l09 and 10 for .l10. A type without a
// file returns false and must leave the caller's buffer alone.
TEST_F(Command, CatalogueFilesAreNamedByType) {
  std::string base = MakeDatabase("Alpha");
  std::ofstream(base + ".l09") << "x";
  std::ofstream(base + ".l10") << "x";
  CopyText(GlobalVent->ProjConfig().database, base.c_str());
  hostdrv::NewDocument(HOST_DOC_MODEL);
  CMainVent cmd;
  char out[255] = "untouched";
  EXPECT_TRUE(cmd.GetCatalogueFile(9, out));
  EXPECT_EQ(std::string(out), base + ".l09");
  EXPECT_TRUE(cmd.GetCatalogueFile(10, out));
  EXPECT_EQ(std::string(out), base + ".l10");
  std::strcpy(out, "untouched");
  EXPECT_FALSE(cmd.GetCatalogueFile(1, out));
  EXPECT_STREQ(out, "untouched");
}

TEST_F(Command, NoDocumentWarnsOncePerCommand) {
  CMainVent cmd;  // its own check runs without warning... and still warns
  EXPECT_FALSE(cmd.CheckDocumentKind(0, true));
  EXPECT_FALSE(cmd.CheckDocumentKind(1, true));
  // Two failed checks but one message: the command remembers that it has already warned.
  EXPECT_EQ(CountJournal("error", 689), 1);
}

TEST_F(Command, DocumentKindWarnings) {
  hostdrv::NewDocument(HOST_DOC_MODEL);
  CMainVent cmd;
  EXPECT_TRUE(cmd.CheckDocumentKind(0, true));
  EXPECT_FALSE(cmd.CheckDocumentKind(1, true));
  // With the second argument false the kind is refused silently, which is why 677 is absent below.
  EXPECT_FALSE(cmd.CheckDocumentKind(2, false));
  EXPECT_EQ(CountJournal("error", 676), 1);
  EXPECT_EQ(CountJournal("error", 677), 0);
}

TEST_F(Command, MissingAttributeLibraryAsksForItAndStopsOnCancel) {
  fs::remove(root / "Libs" / "Brisora" / "Brisora.lat");
  hostdrv::NewDocument(HOST_DOC_MODEL);
  CMainVent cmd;
  // A File item without text plays the user closing the dialog without a choice.
  hostdrv::ScriptItem cancel;
  cancel.kind = hostdrv::ScriptItem::File;
  hostdrv::PushInput(cancel);
  EXPECT_EQ(cmd.CheckAttributeLibrary(), 0);
  ASSERT_GE(hostdrv::Journal().size(), 1u);
  EXPECT_NE(hostdrv::Journal()[0].text.find("Brisora.lat не найден!"),
            std::string::npos)
      << hostdrv::Journal()[0].text;

  // Picked in the dialog: the path is kept in the configuration.
  std::string lat = (root / "System" / "my.lat").string();
  fs::copy_file(DATA_DIR "/Brisora.lat", lat);
  hostdrv::ScriptItem pick;
  pick.kind = hostdrv::ScriptItem::File;
  pick.text = lat;
  hostdrv::PushInput(pick);
  cmd.CheckAttributeLibrary();
  EXPECT_EQ(FieldText(GlobalVent->LibConfig().attrLibrary), lat);
}

TEST_F(Command, ProjectConfigurationGoesBackOnlyToItsOwnDrawing) {
  hostdrv::NewDocument(HOST_DOC_MODEL);
  // A drawing whose configuration attribute exists.
  {
    CMainVent cmd;
    ASSERT_TRUE(cmd.CreateProjectConfigType());
    ASSERT_EQ(cmd.CheckAttributeLibrary(), 1);
    CopyText(GlobalVent->ProjConfig().designation, "A-1");
    cmd.StoreProjectConfig();
  }
  HostRef first = HostActiveDocument(1);
  std::string path = (root / "a.cdw").string(), err;
  ASSERT_TRUE(hostdrv::SaveDocument(first, path, &err)) << err;
  // A second drawing whose check ends with 0 (no dialog answer) must not
  // receive the first one's configuration, nor must the first be touched.
  hostdrv::NewDocument(HOST_DOC_MODEL);
  {
    CMainVent cmd;
    EXPECT_EQ(cmd.CheckAttributeLibrary(), 0);
    cmd.StoreProjectConfig();
  }
  ProjectConfig probe{};
  // One reader serves both drawings below, because the active document is looked up when the call
  // is made.
  CMainVent reader;
  EXPECT_FALSE(reader.AccessProjectConfig(&probe, true))
      << "the second drawing got no configuration";
  hostdrv::CloseDocument(HostActiveDocument(1));
  HostRef reopened = hostdrv::OpenDocument(path, &err);
  ASSERT_NE(reopened, 0) << err;
  // A-1 was stored before the save, so it has to come from the saved drawing itself.
  ASSERT_TRUE(reader.AccessProjectConfig(&probe, true));
  EXPECT_EQ(FieldText(probe.designation), "A-1");
  // The unanswered dialog of the second drawing counts as a script error and is cleared before the
  // test ends.
  hostdrv::ClearScriptErrors();
}

}  // namespace
