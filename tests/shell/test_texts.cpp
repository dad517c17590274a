// Texts and messages: the string table through the dictionary, and the
// message functions landing in the host's journal with their ids.
#include <cmath>
#include <fstream>

#include "cdic.h"
#include "hostmodel.h"
#include "servisv.h"
#include "shellfixture.h"

namespace {

// Checks how texts are looked up and how messages, angles, line picks and data files behave. A
// text starts in the built-in string table and is replaced when a dictionary file holds that text
// as a key. The dictionary is loaded on the first lookup and then kept by its CDic object, so a
// file must be written before that object is first asked. Message and pick tests queue the user's
// input in advance and then read the journal or the host model.
class Texts : public ShellTest {
 protected:
  void TearDown() override {
    // With attach off, the test has called ProcessAttach itself, so it has to be undone here,
    // before the base class takes down its own state.
    if (!attach) ProcessDetach();
    ShellTest::TearDown();
  }
  void WriteDic(const std::string& folder, const std::string& bytes) {
    fs::create_directories(root / "Libs" / folder);
    std::ofstream(root / "Libs" / folder / "Brisora.dic", std::ios::binary)
        << bytes;
  }
  std::string Utf8(const char* s) { return hostdrv::ToUtf8(s); }
};

TEST_F(Texts, StringTableTextsWithoutADictionary) {
  EXPECT_EQ(Utf8(Dic->GetStr(454)), "Сообщение библиотеки");
  EXPECT_EQ(Utf8(Dic->GetStr(1600)),
            "Kлапан воздушный регулирующий прямоугольного сечения");
  EXPECT_STREQ(Dic->GetStr(99999), "") << "an id without a text";
}

class DictionaryFile : public Texts {
 protected:
  // Keeps the fixture from attaching, so that a test can write its dictionary file first.
  DictionaryFile() { attach = false; }
};

TEST_F(DictionaryFile, ReplacesTextsByKeyIgnoringLetterCase) {
  // "сообщение БИБЛИОТЕКИ" -> "Library message"; the value of the second
  // entry runs to the end of its line.
  WriteDic("Brisora",
           hostdrv::To1251("; comment line\n"
                           "x \"сообщение БИБЛИОТЕКИ\" = \"Library message\"\n"
                           "\"Фамилия\" \"Surname\r\n"
                           "\"only one quote\n"
                           "\"Фамилия\" \"second wins not\"\n"));
  ProcessAttach();
  EXPECT_FALSE(Dic->Find("Surname")) << "Find does not load";
  EXPECT_EQ(Utf8(Dic->GetStr(454)), "Library message");
  // The key occurs twice in the file and the first entry holds. The carriage return at the end of
  // its line is not part of the value.
  EXPECT_EQ(Utf8(Dic->GetText(668).c_str()), "Surname");
  EXPECT_TRUE(Dic->Find(hostdrv::To1251("фамилия").c_str()));
}

TEST_F(DictionaryFile, InItsSubfolderAndDamagedOnes) {
  WriteDic("Brisora/Dic", "\"" + hostdrv::To1251("Фамилия") + "\" \"Name\"\n");
  ProcessAttach();
  EXPECT_EQ(Utf8(Dic->GetStr(668)), "Name");

  // A new object has loaded nothing yet, so it reads the file as it is at its first lookup.
  CDic longLines;
  std::string big(5000, 'z');
  WriteDic("Brisora", "\"" + big + "\" \"v\"\n" + std::string(3000, '\xff') +
                          "\n\"" + hostdrv::To1251("Фамилия") + "\" \"" +
                          std::string(400, 'w') + "\"\n");
  // The subfolder file with "Name" still exists, so this result also shows that the Brisora folder
  // comes before its Dic subfolder. Of the 400 characters 254 remain.
  EXPECT_EQ(std::string(longLines.GetStr(668)), std::string(254, 'w'))
      << "cut to the buffer, and the long lines before did not stall it";

  CDic binary;
  // The length is given because the bytes contain zeros, at which a plain literal would end.
  WriteDic("Brisora", std::string("\0\0\"\"\0\"", 6));
  EXPECT_EQ(Utf8(binary.GetStr(454)), "Сообщение библиотеки");
}

// Text outside the quotes is skipped. A value ends at its closing quote or, without one, at the
// end of the line; a line with no quote after the key is no entry.
TEST_F(Texts, ParsingALine) {
  struct Case {
    const char* line;
    bool entry;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"\"k\" \"v\"", true, "k", "v"},
      {"junk \"k\" junk \"v\" rest \"", true, "k", "v"},
      {"\"k\" \"v rest of line", true, "k", "v rest of line"},
      {"\"k\" only", false, "", ""},
      {"no quotes", false, "", ""},
  };
  for (const auto& c : cases) {
    std::string k, v;
    EXPECT_EQ(ParseDictionaryLine(c.line, k, v), c.entry) << c.line;
    if (c.entry) {
      EXPECT_EQ(k, c.key);
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST_F(Texts, MessagesLandInTheJournalWithTheirIds) {
  ShowLibraryMessage(689);
  ShowLibraryInfo(654);
  hostdrv::ScriptItem a;
  a.kind = hostdrv::ScriptItem::Answer;
  a.text = "cancel";
  // The answer must be in the queue before the question is asked; the same item is changed and
  // queued again for the second one.
  hostdrv::PushInput(a);
  EXPECT_EQ(AskLibraryQuestion(591), -1);
  a.text = "yes";
  hostdrv::PushInput(a);
  EXPECT_TRUE(AskYesNoId(591));
  const auto& j = hostdrv::Journal();
  ASSERT_EQ(j.size(), 4u);
  EXPECT_EQ(j[0].kind, "error");
  EXPECT_EQ(j[0].id, 689);
  EXPECT_EQ(j[1].kind, "info");
  EXPECT_EQ(j[1].id, 654);
  EXPECT_EQ(j[2].id, 591);
  EXPECT_EQ(j[2].answer, "cancel");
  EXPECT_EQ(j[3].caption, "Сообщение библиотеки");
  EXPECT_EQ(j[3].answer, "yes");
}

TEST_F(Texts, NormalizeAngleFoldsIntoTheCircle) {
  const double cases[][2] = {{359.95, 0}, {360.05, 0}, {-0.05, 0},
                             {-90, 270},  {725, 5},    {0.05, 0.05},
                             {1e300, -1}, {-1e18, -1}};
  for (const auto& c : cases) {
    double a = c[0];
    NormalizeAngle(&a);
    // An expected -1 stands for huge input, where a double no longer holds single degrees; just
    // the range from 0 up to 360 is checked.
    if (c[1] >= 0)
      EXPECT_NEAR(a, c[1], 1e-9) << c[0];
    else
      EXPECT_TRUE(a >= 0 && a < 360) << c[0];
  }
  double nan = std::nan("");
  NormalizeAngle(&nan);
  EXPECT_EQ(nan, 0);
}

TEST_F(Texts, AuxiliaryLinePickReleasesItsPreviewOnEveryWayOut) {
  hostdrv::NewDocument(HOST_DOC_MODEL);
  auto push = [](hostdrv::ScriptItem::Kind k, double x, double y) {
    hostdrv::ScriptItem i;
    i.kind = k;
    i.x = x;
    i.y = y;
    hostdrv::PushInput(i);
  };
  // The preview lives in a temporary group, which would stay in the model if one way out forgot to
  // remove it.
  auto noTemporaryGroup = [] {
    for (auto& [r, g] : host::TheModel().groups)
      if (g.temporary) return false;
    return true;
  };
  AuxLinePick state;
  double x = 0, y = 0, angle = 0;
  push(hostdrv::ScriptItem::Pick, 10, 10);
  push(hostdrv::ScriptItem::Move, 50, 10);
  push(hostdrv::ScriptItem::Cancel, 0, 0);
  EXPECT_FALSE(PickAuxLine(&state, &x, &y, &angle)) << "cancelled";
  EXPECT_TRUE(noTemporaryGroup());
  // The same state object is used again after the cancel, so a cancelled pick must leave it fit
  // for another.
  push(hostdrv::ScriptItem::Pick, 10, 10);
  push(hostdrv::ScriptItem::Move, 10, 40);
  push(hostdrv::ScriptItem::Pick, 10, 60);
  ASSERT_TRUE(PickAuxLine(&state, &x, &y, &angle));
  EXPECT_DOUBLE_EQ(x, 10);
  // From (10, 10) to (10, 60) the line runs straight up, which makes 90 degrees.
  EXPECT_NEAR(angle, 90, 1e-9);
  EXPECT_TRUE(noTemporaryGroup());
}

TEST_F(Texts, FindDataFileSearchesTheHostFolders) {
  std::ofstream(root / "System" / "Brisora.hlp") << "help";
  // The folder does not exist; the file is found by its name alone, and the buffer is rewritten
  // with the path that was found.
  char name[255] = "Q:\\nowhere\\Brisora.hlp";
  ASSERT_TRUE(FindDataFile(name));
  EXPECT_EQ(std::string(name), (root / "System" / "Brisora.hlp").string());
  char missing[255] = "nothing.here";
  EXPECT_FALSE(LocateDataFile(missing));
  EXPECT_STREQ(missing, "nothing.here");
}

}  // namespace
