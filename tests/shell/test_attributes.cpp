// Attributes kept in drawings: element identifiers, layer descriptors, the
// document kind, the project configuration and the database list; and that
// they survive a save and reopen.
#include <cstring>

#include "cattr.h"
#include "cdic.h"
#include "globalvent.h"
#include "layerattr.h"
#include "listallbd.h"
#include "mainvent.h"
#include "servisv.h"
#include "shellfixture.h"
#include "textbuf.h"

namespace {

// Each test starts with a fresh model document in doc. What is written through the attribute
// functions is read back at once and, where it must last, again after Reopen.
class Attributes : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  }
  // Saves, closes and opens the document again, so that later reads come from the file. doc gets a
  // new handle, and references taken before the call belong to the closed document.
  HostRef Reopen() {
    std::string path = (root / "model.cdw").string(), err;
    EXPECT_TRUE(hostdrv::SaveDocument(doc, path, &err)) << err;
    hostdrv::CloseDocument(doc);
    doc = hostdrv::OpenDocument(path, &err);
    EXPECT_NE(doc, 0) << err;
    return doc;
  }
  // The record holds the name in code page 1251; it is turned into UTF-8 to compare with the
  // literals in this source.
  std::string LayerName(int number) {
    HostLayerRecord rec{};
    HostGetObjParams(HostLayerByNumber(number), &rec, sizeof rec, -1);
    return hostdrv::ToUtf8(FieldText(rec.name));
  }
  HostRef doc = 0;
};

TEST_F(Attributes, ElementIdentifierIsCreatedOnFirstWrite) {
  // A macro holding one line serves as the element that carries the identifier.
  HostBeginMacro(0);
  HostDrawLine(0, 0, 1, 0, 1);
  HostRef m = HostEndCompound();
  CAttr attr;
  EXPECT_EQ(attr.ReadId(m), -1.0);
  EXPECT_EQ(attr.WriteId(m, 261215185742.0), 1);
  EXPECT_EQ(attr.ReadId(m), 261215185742.0);
  // The result follows the value written: 1 for a real identifier, 0 when the value itself is 0. A
  // missing object is told apart by -2.
  EXPECT_EQ(attr.WriteId(m, 0.0), 0) << "stored, reported 0";
  EXPECT_EQ(attr.WriteId(999999, 5.0), -2) << "no such object";
  double a = CAttr::NewId(), b = CAttr::NewId();
  EXPECT_GT(b, a) << "identifiers of one run never repeat";
  EXPECT_GT(a, 1e10);
  // A stamp made a few units ahead of the clock (a move's neighbour stamp)
  // is not made again by a later group.
  const double ahead = DateTimeNumber() + 5.0;
  // The stamp lies 5 above a number just taken, so the clock alone could still give a number at or
  // below it. Reserving moves the next number past it.
  ReserveDateTimeNumbers(ahead);
  EXPECT_GT(DateTimeNumber(), ahead);
}

TEST_F(Attributes, LayerDescriptorRowsAndLayerNames) {
  HostSetCurrentLayer(1);
  HostLayerRecord rec{};
  CopyText(rec.name, hostdrv::To1251("Этаж 1").c_str());
  HostSetObjParams(HostLayerByNumber(1), &rec, sizeof rec, -1);
  HostSetCurrentLayer(2);

  // The state is unsigned, so the -1 of the first read arrives with all bits set and is cast back
  // for the check. The second read finds the row now there and gives its stored 0.
  uint32_t state = 0;
  ParamView row;
  ASSERT_EQ(ReadLayerAttr(2, &state, &row), 1);
  EXPECT_EQ(static_cast<int32_t>(state), -1) << "first read appends a row";
  ASSERT_EQ(ReadLayerAttr(2, &state, &row), 1);
  EXPECT_EQ(state, 0u);

  row.kind = 1;
  row.number = 2;
  CopyText(row.label, hostdrv::To1251("П2").c_str());
  // With linked at 1 the layer's name becomes the label joined to the name of layer 1, which was
  // set above for this.
  row.linked = 1;
  ASSERT_EQ(WriteLayerAttr(2, 1, row, 0), 1);
  EXPECT_EQ(LayerName(2), "П2 - Этаж 1");
  // The section text takes the place of the linked layer's name although linked is still 1. Angle
  // and coefficient are written with two decimals.
  row.section = 1;
  row.value = 90;
  row.coefficient = 1500;
  WriteLayerAttr(2, 1, row, 0);
  EXPECT_EQ(LayerName(2), "П2 - Разрез: Угол 90.00, Коэф. 1500.00");
  WriteLayerAttr(2, 0, row, 0);
  EXPECT_EQ(LayerName(2), "П2") << "no system: the bare label";
  // Plain x is one byte in both encodings, so the size checked below counts characters as well as
  // bytes.
  std::string longLabel(300, 'x');
  CopyText(row.label, longLabel.c_str());
  WriteLayerAttr(2, 1, row, 0);
  EXPECT_EQ(LayerName(2).size(), 127u) << "cut to the layer record";

  ParamView zero;
  ReadLayerAttr(0, &state, &zero);
  // Read twice because a first read may append the row and report -1; the second gives the stored
  // state.
  ReadLayerAttr(0, &state, &zero);
  EXPECT_EQ(state, 0u) << "layer 0 of the system view has no system";

  Reopen();
  ParamView back;
  ASSERT_EQ(ReadLayerAttr(2, &state, &back), 1);
  EXPECT_EQ(state, 1u);
  EXPECT_EQ(back.number, 2);
  EXPECT_DOUBLE_EQ(back.coefficient, 1500);
}

TEST_F(Attributes, AMissingLayerCreatesNoSecondDescriptorAttribute) {
  uint32_t state = 0;
  ParamView row;
  // This read creates the one descriptor attribute the document should have. The failed reads and
  // writes of layer 7 must then not add another, which the search checks by asking for a first and
  // a next match.
  ReadLayerAttr(0, &state, &row);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(ReadLayerAttr(7, &state, &row), 1) << "no such layer";
    EXPECT_NE(WriteLayerAttr(7, 1, row, 0), 1);
  }
  HostRef search = HostFindAttributes(doc, 11, 21, 31, 0, 245630801007.0);
  EXPECT_NE(HostAttrFirst(search, 'F', 0), 0);
  EXPECT_EQ(HostAttrFirst(search, 'N', 0), 0) << "one descriptor attribute";
}

TEST_F(Attributes, SystemMarks) {
  struct Case {
    int kind, number;
    const char* mark;
  };
  // Kind 0 gives В and kind 1 gives П, followed by the number. Other kinds, and a negative number,
  // give an empty mark.
  const Case cases[] = {{0, 12, "В12"}, {1, 3, "П3"}, {2, 1, ""}, {0, -1, ""}};
  for (const auto& c : cases) {
    std::string s;
    SystemMark(&s, c.kind, c.number);
    EXPECT_EQ(hostdrv::ToUtf8(s), c.mark);
  }
}

TEST_F(Attributes, DocumentWithoutKindIsAModel) {
  EXPECT_TRUE(GlobalVent->IsModelDocument());
  ASSERT_TRUE(GlobalVent->CreateDocKindType(doc));
  DocKindAttr row{};
  row.kind = 2;
  // With false the call stores row.kind and also fills in the text of that kind; with true, as
  // after Reopen, it reads the stored row.
  EXPECT_EQ(GlobalVent->AccessDocKind(&row, false), 2);
  EXPECT_EQ(hostdrv::ToUtf8(row.text), "Аксонометрическая схема системы");
  EXPECT_FALSE(GlobalVent->IsModelDocument());
  Reopen();
  // The row starts at zero, so the 2 has to come from the reopened document.
  DocKindAttr back{};
  EXPECT_EQ(GlobalVent->AccessDocKind(&back, true), 2);
}

TEST_F(Attributes, DatabaseListInMemory) {
  std::string a = MakeDatabase("Alpha");
  std::string moved = (root / "Libs" / "Brisora" / "ALPHA").string();
  // The temporary stream closes at the end of the statement, so the file exists before its path is
  // added. Names match without regard to case: the second Add replaces the path and the count
  // stays 1.
  std::ofstream(moved + ".pbd") << "x";
  EXPECT_EQ(ListAllBD->Add(a.c_str()), 0);
  EXPECT_EQ(ListAllBD->Add(moved.c_str()), 0) << "same name, other case";
  EXPECT_EQ(ListAllBD->Count(), 1);
  EXPECT_EQ(std::string(ListAllBD->GetPath(0).c_str()), moved);
  EXPECT_EQ(ListAllBD->Add("/no/such/base"), -1);
  fs::remove(moved + ".pbd");
  // The file is looked for when the path is asked for. GetPath answers with an empty text, and the
  // entry is gone when Count is called.
  EXPECT_EQ(std::string(ListAllBD->GetPath(0).c_str()), "");
  EXPECT_EQ(ListAllBD->Count(), 0) << "a vanished database is dropped";
}

TEST_F(Attributes, DatabaseListInTheDocument) {
  std::string a = MakeDatabase("Alpha"), b = MakeDatabase("Beta");
  ASSERT_TRUE(ListAllBD->CreateDocumentType());
  char path[255];
  CopyText(path, a.c_str());
  // With false the call registers the path under the name; with true it looks the name up and
  // copies the path out. It gives 1 on success and 0 for an unknown name.
  EXPECT_EQ(ListAllBD->FindInDocument("Alpha", path, false), 1);
  CopyText(path, b.c_str());
  EXPECT_EQ(ListAllBD->FindInDocument("Beta", path, false), 1);
  char found[255] = "junk";
  EXPECT_EQ(ListAllBD->FindInDocument("Beta", found, true), 1);
  EXPECT_EQ(std::string(found), b);
  EXPECT_EQ(ListAllBD->FindInDocument("Gamma", found, true), 0);

  // Beta's row goes stale; registering its new place overwrites that row.
  std::string b2 = (root / "Beta").string();
  // Renaming the file leaves the stored path of Beta pointing at nothing, which is what makes its
  // row stale.
  fs::rename(b + ".pbd", b2 + ".pbd");
  CopyText(path, b2.c_str());
  EXPECT_EQ(ListAllBD->FindInDocument("Beta", path, false), 1);
  // Cleared first, so that a lookup that fails cannot pass on the text left from the one before.
  CopyText(found, "");
  ListAllBD->FindInDocument("Alpha", found, true);
  EXPECT_EQ(std::string(found), a) << "the first row is untouched";
  ListAllBD->FindInDocument("Beta", found, true);
  EXPECT_EQ(std::string(found), b2);

  // Written twice: one attribute, no duplicate rows.
  ListAllBD->Add(a.c_str());
  // The document already holds rows for Alpha and Beta. Writing the list with Alpha in it twice
  // must still end at two rows in one attribute.
  ListAllBD->WriteToDocument();
  ListAllBD->WriteToDocument();
  HostRef search = HostFindAttributes(doc, 12, 22, 32, 0, 208082549576.0);
  HostRef attr = HostAttrFirst(search, 'F', 0);
  EXPECT_EQ(HostAttrFirst(search, 'N', 0), 0) << "one list attribute";
  int rows = 0, cols = 0;
  HostAttrRowCount(attr, &rows, &cols);
  EXPECT_EQ(rows, 2);

  Reopen();
  CopyText(found, "");
  EXPECT_EQ(ListAllBD->FindInDocument("Alpha", found, true), 1);
  EXPECT_EQ(std::string(found), a);
}

}  // namespace
