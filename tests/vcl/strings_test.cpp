// Strings, string lists, numbers and file names of the class-library
// stand-in.  Texts are written in UTF-8 here and converted, so the Windows-1251
// bytes under test are the real ones.
#include <gtest/gtest.h>

#include "vcl.h"

namespace {

AnsiString W(const char* utf8) { return Utf8ToCp1251(utf8); }

TEST(StringList, IndexOfIgnoresCaseOfLatinAndCyrillicLetters) {
  TStringList l;
  l.Add(W("Воздуховод"));
  l.Add(W("ёлка"));
  l.Add("Brisora");
  l.Add(W("ЯЩИК"));
  l.Add(W("Воздуховод"));  // a second copy: the first one is found
  // The table also fixes what must not match: a trailing space counts, and the empty string is not
  // found in a list without one.
  struct Case {
    const char* text;
    int index;
  } cases[] = {
      {"ВОЗДУХОВОД", 0},   {"воздуховод", 0}, {"ЁЛКА", 1},
      {"Ёлка", 1},         {"BRISORA", 2},    {"brisora", 2},
      {"ящик", 3},         {"Ящик", 3},       {"елка", -1},  // Е is not Ё
      {"Воздуховод ", -1}, {"", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(l.IndexOf(W(c.text)), c.index) << c.text;
  // Unsorted: the order of adding stays.
  EXPECT_EQ(l.Strings(1), W("ёлка"));
  // The list holds five strings, so 5 is the first index past the end.
  EXPECT_THROW(l.Strings(5), EStringListError);
}

TEST(StringList, EveryCyrillicLetterFoldsToItsPair) {
  // The capitals А to Я fill 0xC0 to 0xDF, with each small letter 32 higher. Ё lies outside this
  // run, with its pair only 16 away, and so needs its own check below.
  for (int c = 0xC0; c <= 0xDF; ++c) {
    // The cast to unsigned char is needed because these bytes are negative where char is signed.
    EXPECT_EQ((unsigned char)LoCase1251((char)c), c + 32);
    EXPECT_EQ((unsigned char)UpCase1251((char)(c + 32)), c);
  }
  EXPECT_EQ((unsigned char)UpCase1251('\xB8'), 0xA8);  // ё -> Ё
  EXPECT_EQ(UpCase1251('1'), '1');
  EXPECT_TRUE(SameText(W("Ёж"), W("ёЖ")));
}

TEST(LookAlikeLetters, LatinLettersDrawnLikeCyrillicMatchThem) {
  // Capital K is drawn alike in both alphabets but small k is not, so "k" and "к" must differ.
  // Folding the case before comparing shapes would wrongly make them equal.
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Kлапан", "Клапан", true},  // Latin K
      {"Oceвой", "Осевой", true},  // Latin O, c, e
      {"oceвой", "ОСЕВОЙ", true},  // and case ignored
      {"ABEKMHOPCTX", "АВЕКМНОРСТХ", true},
      {"aeopcyx", "аеорсух", true},
      {"Y", "У", false},  // not drawn alike
      {"k", "к", false},
      {"Клапан", "Клапаны", false},
  };
  for (const Case& c : cases) {
    // Checked in both directions, since either side may hold the Latin letters.
    EXPECT_EQ(SameTextLookAlike(W(c.a), W(c.b)), c.same) << c.a << " " << c.b;
    EXPECT_EQ(SameTextLookAlike(W(c.b), W(c.a)), c.same) << c.b << " " << c.a;
  }
  EXPECT_FALSE(SameText(W("Kлапан"), W("Клапан")));
}

TEST(LookAlikeLetters, MenuFindsTheExactCaptionBeforeALookAlike) {
  TPopupMenu menu(nullptr);
  TMenuItem* latin = new TMenuItem(&menu);
  latin->SetCaption(W("Kлапан"));  // Latin K
  menu.Items()->Add(latin);
  // With no exact caption in the menu, the look-alike is accepted.
  EXPECT_EQ(menu.FindPath(W("Клапан")), latin);
  TMenuItem* cyrillic = new TMenuItem(&menu);
  cyrillic->SetCaption(W("Клапан"));
  menu.Items()->Add(cyrillic);
  // The exact caption wins although it was added later, so an exact search has to cover all items
  // before look-alikes are tried.
  EXPECT_EQ(menu.FindPath(W("Клапан")), cyrillic);
  EXPECT_EQ(menu.FindPath(W("Kлапан")), latin);
  EXPECT_EQ(menu.FindPath(W("Клапаны")), nullptr);
}

TEST(StringList, SortedListOrdersByAlphabetWithYoAfterYe) {
  TStringList l;
  // Set before the strings are added, so each Add puts its string in its place.
  l.SetSorted(true);
  // By byte value ё would not fall between Е and Ж, so this order fails if the list compares raw
  // bytes.
  for (const char* s : {"Жук", "ёж", "Еда", "apple", "Банан"}) l.Add(W(s));
  std::vector<std::string> got;
  for (int i = 0; i < l.Count(); ++i) got.push_back(Cp1251ToUtf8(l[i].str()));
  EXPECT_EQ(got,
            (std::vector<std::string>{"apple", "Банан", "Еда", "ёж", "Жук"}));
}

TEST(StringList, TextSplitsAndJoinsWithCrLf) {
  TStringList l;
  // Both line endings split the text on input; Text joins with CR LF and also ends the last line
  // with it.
  l.SetText("a\r\nb\nc");
  ASSERT_EQ(l.Count(), 3);
  EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\n");
  l.Delete(1);
  l.Insert(0, "z");
  EXPECT_EQ(l.CommaText(), "z,a,c");
}

TEST(AnsiString, OneBasedPartsAndNumbers) {
  AnsiString s = "Brisora.rtw";
  // Positions count from 1: "Brisora" takes 1 to 7 and the dot is at 8.
  EXPECT_EQ(s.Pos(".rtw"), 8);
  EXPECT_EQ(s.SubString(1, 7), "Brisora");
  // A count past the end is cut to what is there, and a start past the end gives an empty string.
  EXPECT_EQ(s.SubString(9, 100), "rtw");
  EXPECT_EQ(s.SubString(50, 2), "");
  EXPECT_EQ(AnsiString(" x ").Trim(), "x");
  EXPECT_EQ(W("Сообщение").UpperCase(), W("СООБЩЕНИЕ"));
  EXPECT_EQ(AnsiString("42").ToInt(), 42);
  EXPECT_THROW(AnsiString("4x").ToInt(), EConvertError);
  EXPECT_EQ(AnsiString("4x").ToIntDef(-1), -1);
  // Comma and point are both read as the decimal sign, but FloatToStr writes only the comma.
  EXPECT_DOUBLE_EQ(StrToFloat("12,5"), 12.5);
  EXPECT_DOUBLE_EQ(StrToFloat("12.5"), 12.5);
  EXPECT_THROW(StrToFloat("nan"), EConvertError);
  EXPECT_EQ(FloatToStr(2.5), "2,5");
  AnsiString f;
  f.sprintf("%s %i ... %i ", "x", 10, 20);
  EXPECT_EQ(f, "x 10 ... 20 ");
}

TEST(FormatFloat, RussianConventions) {
  // Halves round away from zero: 2.5 gives 3, -2.5 gives -3 and 1.125 gives 1,13, where printf
  // would round these exact halves to even. A # after the decimal sign drops zeros that 0 would
  // keep, and sections split by semicolons serve positive, negative and zero values.
  struct Case {
    const char* fmt;
    double v;
    const char* utf8;
  } cases[] = {
      {"#,##0.00", 1234567.891,
       "1\u00A0"
       "234\u00A0"
       "567,89"},
      {"#,##0.00", 0.5, "0,50"},
      {"#,##0.00", -1234.5,
       "-1\u00A0"
       "234,50"},
      {"#,##0.00", 999.999,
       "1\u00A0"
       "000,00"},
      {"0.0", 3.14159, "3,1"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0.00", 1.125, "1,13"},
      {"#0.###", 1.5, "1,5"},
      {"#0.###", 2.0, "2"},
      {"0.00", 0.0, "0,00"},
      {"0.0 \"m\"", 12.34, "12,3 m"},
      {"0.00E+00", 12345, "1,23E+04"},
      {"0.0;(0.0);zero", -2.0, "(2,0)"},
      {"0.0;(0.0);\"zero\"", 0.0, "zero"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cp1251ToUtf8(FormatFloat(c.fmt, c.v).str()), c.utf8) << c.fmt;
  // The thousands separator is the no-break space byte of Windows-1251.
  EXPECT_EQ(FormatFloat("#,##0", 1000).str(),
            "1\xA0"
            "000");
}

TEST(FileNames, LibraryAndMachineSeparators) {
  EXPECT_EQ(ExtractFileName("C:\\libs\\Brisora\\Brisora.rtw"), "Brisora.rtw");
  // A drive's colon ends the path part just as a slash or backslash does.
  EXPECT_EQ(ExtractFileName("C:Brisora.rtw"), "Brisora.rtw");
  EXPECT_EQ(ExtractFileName("/opt/libs/Brisora.rtw"), "Brisora.rtw");
  EXPECT_EQ(ExtractFilePath("/opt/libs/Brisora.rtw"), "/opt/libs/");
  EXPECT_EQ(ExtractFileDir("/opt/libs/Brisora.rtw"), "/opt/libs");
  // The dot belongs to the directory name, so the file has no extension.
  EXPECT_EQ(ExtractFileExt("a.b/c"), "");
  EXPECT_EQ(ExtractFileExt("pic.JPG"), ".JPG");
  EXPECT_EQ(ChangeFileExt("a/b.cfg", ".bak"), "a/b.bak");
}

TEST(Text, Utf8AndWindows1251RoundTrip) {
  const char* u = "Сообщение библиотеки: «Ёж» № 5 — 10 °C";
  std::string c = Utf8ToCp1251(u);
  // One byte for each character, although several of them take two or three bytes in UTF-8.
  EXPECT_EQ(c.size(), 38u);
  EXPECT_EQ(Cp1251ToUtf8(c), u);
  // A character that Windows-1251 lacks becomes one question mark, not one for each of its UTF-8
  // bytes.
  EXPECT_EQ(Utf8ToCp1251("日"), "?");
  EXPECT_EQ(Utf8ToCp1251("\xD0"), "?");  // cut sequence
}

}  // namespace
