// Saving documents to JSON and opening them again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "hostdriver.h"
#include "hostmodel.h"
#include "wholefile.h"

namespace fs = std::filesystem;
using namespace host;

namespace {

#ifdef HOST_TEST_FIXTURES
// Tests saving and opening through hostdrv on the one global model. BuildRichDocument fills a
// document, a save writes it, and opening the file adds a second document beside the first;
// Describe turns each into text so the two can be compared. For refused files, Census is taken
// before and after to show that the model stayed as it was. The fixture class gives each test a
// reset model and a folder of its own, while the damaged files come from the fixtures folder named
// here.
const fs::path kFixtures = fs::path(HOST_TEST_FIXTURES) / "persist";
#else
// Without the macro the folder is found beside this source file. If the compiler was given a
// relative path, this one is relative too and depends on the working directory.
const fs::path kFixtures =
    fs::path(__FILE__).parent_path() / "fixtures" / "persist";
#endif

// "Воздуховод Ø200" and the like, as Windows-1251 bytes.
const std::string kDuct1251 = "\xC2\xEE\xE7\xE4\xF3\xF5\xEE\xE2\xEE\xE4";
// The same word with two bytes to a letter. The format test looks for this form in the file and
// checks that the one-byte form is absent.
const std::string kDuctUtf8 =
    "\xD0\x92\xD0\xBE\xD0\xB7\xD0\xB4\xD1\x83\xD1\x85\xD0\xBE\xD0\xB2\xD0\xBE"
    "\xD0\xB4";

// Binary, so the bytes arrive unchanged. A file that cannot be opened gives an empty string rather
// than an exception, and the comparison at the caller then fails.
std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string Bytes(const void* p, size_t n) {
  std::string s;
  char buf[3];
  for (size_t i = 0; i < n; ++i) {
    // Read as unsigned: through a signed char 0x80 would print as ffffff80 and be cut to "ff" by
    // the three-byte buffer, which holds two digits and the final zero.
    std::snprintf(buf, sizeof buf, "%02x", static_cast<const uint8_t*>(p)[i]);
    s += buf;
  }
  return s;
}
std::string Bytes(const std::vector<uint8_t>& v) {
  return Bytes(v.data(), v.size());
}
std::string Bytes(const std::string& s) { return Bytes(s.data(), s.size()); }

// Doubles are compared bit for bit.
std::string D(double v) {
  // Taking the bits tells 0.0 from -0.0 and lets a NaN equal itself, which == would not. 1.0
  // becomes 3ff0000000000000.
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, bits);
  return buf;
}

// Font and text go out as hex, so a comma or bracket inside a text cannot be taken for the
// separators printed here.
void Items(std::ostream& os, const std::vector<TextItem>& items) {
  for (const TextItem& t : items)
    os << " item(" << t.kind << "," << t.sign << "," << D(t.height) << ","
       << Bytes(t.font) << "," << Bytes(t.text) << ")";
}

// Searches the attributes of the whole model for those of one target, which may be a document or
// an object. The attribute's own reference is left out, because it differs between a document and
// its reopened copy.
void Attrs(std::ostream& os, HostRef target) {
  for (const auto& [ref, a] : TheModel().attributes)
    if (a.target == target) {
      os << " attr(" << D(a.type) << "," << a.key[0] << "," << a.key[1] << ","
         << a.key[2] << "," << a.key[3] << "," << a.rowSize << ","
         << Bytes(a.flags) << "," << Bytes(a.title);
      // Rows are printed one by one, each rowSize bytes long, so the same bytes split into rows
      // differently would not compare equal. An attribute without rows prints none.
      for (int r = 0; r < a.rowCount; ++r)
        os << ",row " << Bytes(a.Row(r), static_cast<size_t>(a.rowSize));
      os << ")";
    }
}

// A description of a document that names no reference, so two documents
// compare equal when everything in them is the same.  Objects carry their
// rank among the document's references (the order they were made in).
std::string Describe(HostRef docRef) {
  const Document* d = FindDocument(docRef);
  if (!d) return "no document";
  std::vector<HostRef> refs;
  for (const auto& [r, o] : TheModel().objects)
    if (o.doc == docRef) refs.push_back(r);
  // Turns a reference into its position among this document's objects: with refs 12, 15 and 20,
  // object 15 becomes 1. A reopened document has other references but must give the same
  // positions.
  auto rank = [&](HostRef r) {
    return std::find(refs.begin(), refs.end(), r) - refs.begin();
  };
  std::ostringstream os;
  // The record is compared byte for byte, its reserved bytes included. The separate path member of
  // Document is not printed, since a save changes it and the descriptions must still match.
  os << "doc " << Bytes(&d->rec, sizeof d->rec) << "\n";
  Attrs(os, docRef);
  // A std::function, because the lambda calls itself for parts. Layer and parent are what the walk
  // expects at this place; they are compared with the object's own links below, so a part that is
  // listed correctly but points elsewhere still shows up.
  std::function<void(HostRef, HostRef, HostRef, int)> obj =
      [&](HostRef r, HostRef layer, HostRef parent, int depth) {
        const Object* o = FindObject(r);
        // A dangling reference becomes a line of text, so it shows as a difference instead of
        // crashing the test.
        if (!o) {
          os << "missing object\n";
          return;
        }
        os << std::string(depth * 2, ' ') << "obj#" << rank(r) << " k"
           << o->kind << " s" << o->style << " n" << o->number << " g";
        for (double v : o->g) os << " " << D(v);
        os << " text " << Bytes(o->text);
        Items(os, o->items);
        for (const auto& b : o->branches) {
          os << " branch";
          for (double v : b) os << " " << D(v);
        }
        os << " place " << D(o->px) << " " << D(o->py) << " " << D(o->pangle)
           << " data " << Bytes(o->data) << " owner " << o->hasOwner << " "
           << Bytes(o->ownerPath) << " " << Bytes(o->ownerTitle) << " "
           << o->ownerNumber << " flags " << o->dataFlags << " rec "
           << Bytes(o->record);
        // Links must agree with where the object was found.
        os << " links " << (o->doc == docRef) << (o->layer == layer)
           << (o->parent == parent) << (o->temporary ? "T" : "");
        Attrs(os, r);
        os << "\n";
        // A part keeps the layer of its container and has that container as its parent, however
        // deep it is nested.
        for (HostRef p : o->parts) obj(p, layer, r, depth + 1);
      };
  for (HostRef vr : d->views) {
    const View* v = FindView(vr);
    os << "view " << v->number << " " << Bytes(&v->rec, sizeof v->rec)
       << (vr == d->currentView ? " current" : "") << (v->doc == docRef)
       << "\n";
    for (HostRef lr : v->layers) {
      const Layer* l = FindLayer(lr);
      os << " layer " << l->number << " " << Bytes(&l->rec, sizeof l->rec)
         << (lr == v->currentLayer ? " current" : "") << (l->doc == docRef)
         << (l->view == vr) << "\n";
      // Parent 0 stands for an object that lies directly on the layer.
      for (HostRef o : l->objects) obj(o, lr, 0, 2);
    }
  }
  for (const auto& [cell, c] : d->stamp) {
    os << "cell " << cell;
    Items(os, c.lines);
    os << "\n";
  }
  for (const SpecRow& r : d->specRows) {
    os << "row " << r.style << " " << r.section;
    for (const auto& [c, t] : r.columns) os << " " << c << "=" << Bytes(t);
    os << "\n";
  }
  for (const auto& s : d->textStyles) os << "text style " << Bytes(s) << "\n";
  for (const auto& s : d->lineStyles) os << "line style " << Bytes(s) << "\n";
  return os.str();
}

// The model's size, to see that a refused file changed nothing.
std::string Census() {
  // nextRef is compared along with the sizes, so a refused file must not even move the reference
  // counter. The active document is included, as opening a file normally changes it.
  const Model& m = TheModel();
  std::ostringstream os;
  os << m.nextRef << " " << m.documents.size() << " " << m.views.size() << " "
     << m.layers.size() << " " << m.objects.size() << " " << m.attributes.size()
     << " " << m.activeDoc << " " << m.docOrder.size();
  return os.str();
}

class PersistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before and after each test: the model is global, and documents left by one test would
    // change the counts and references seen by the next.
    hostdrv::Reset();
    std::string tmpl = (fs::temp_directory_path() / "persist-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
    // dir_ is set once the folder exists.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // With an error code remove_all reports failure without throwing, so the Reset below still
    // runs.
    std::error_code ec;
    fs::remove_all(dir_, ec);
    hostdrv::Reset();
  }

  // Stores a copy of the object under a new reference and lists it in exactly one place: the
  // parent's parts, or the layer's objects when there is no parent. A part still records its
  // layer. The layer of a top-level object must exist, and a parent must have been added first,
  // because the index operator would otherwise create an empty object for it.
  HostRef Add(Object o, HostRef doc, HostRef layer, HostRef parent = 0) {
    Model& m = TheModel();
    o.ref = m.NewRef();
    o.doc = doc;
    o.layer = layer;
    o.parent = parent;
    m.objects[o.ref] = o;
    if (parent)
      m.objects[parent].parts.push_back(o.ref);
    else
      FindLayer(layer)->objects.push_back(o.ref);
    return o.ref;
  }
  static Object Prim(int kind, std::vector<double> g, int style = 1) {
    Object o;
    o.kind = kind;
    o.g = std::move(g);
    o.style = style;
    return o;
  }
  // Makes an attribute with fixed key, flags and title; the caller chooses the target, type and
  // rows. A row size of 0 with no rows is allowed.
  static HostRef Attr(HostRef target, double type, int32_t rowSize,
                      std::vector<std::vector<uint8_t>> rows) {
    Model& m = TheModel();
    Attribute a;
    a.ref = m.NewRef();
    a.target = target;
    a.type = type;
    a.key = {10, 20, 30, 0};
    a.rowSize = rowSize;
    a.flags = std::vector<uint8_t>(12, 1);
    a.title = kDuct1251;
    for (const std::vector<uint8_t>& r : rows) {
      // InsertRow receives a bare pointer, so the length is compared here with the row size the
      // attribute was given.
      EXPECT_EQ(r.size(), static_cast<size_t>(rowSize));
      a.InsertRow(a.rowCount, r.data());
    }
    m.attributes[a.ref] = a;
    return a.ref;
  }

  // A fragment holding something of every kind the model knows.
  HostRef BuildRichDocument() {
    HostDocumentRecord rec{};
    rec.type = HOST_DOC_FRAGMENT;
    std::strcpy(rec.path, "C:\\Projects\\a.frw");
    std::strcpy(rec.styleLibrary, ("lib\\" + kDuct1251 + ".lyt").c_str());
    rec.stampStyle = 103;
    rec.sheetFormat = 2;
    rec.landscape = 1;
    // A non-zero reserved byte: if the file kept just the named fields, Describe would show the
    // loss.
    rec.reserved2[12] = 0xFF;
    Document& d = CreateDocumentModel(rec);
    HostRef doc = d.ref;
    TheModel().activeDoc = doc;
    View& v0 = *FindView(d.views[0]);
    HostRef l0 = EnsureLayer(v0, 0).ref;

    // A second view with three layers, the current one in the middle.
    Model& m = TheModel();
    View v;
    v.ref = m.NewRef();
    v.doc = doc;
    v.number = 2;
    v.rec.state = 1;
    v.rec.x = 420.5;
    v.rec.y = -12.25;
    v.rec.scale = 0.01;
    v.rec.angle = 30;
    v.rec.number = 2;
    std::strcpy(v.rec.name, kDuct1251.c_str());
    m.views[v.ref] = v;
    // Storing the view in the model is not enough. Describe reaches views through the document's
    // list, so the reference has to be entered there as well.
    FindDocument(doc)->views.push_back(v.ref);
    FindDocument(doc)->currentView = v.ref;
    // The map holds a copy of v, so from here on changes must go through this reference; setting v
    // itself would no longer reach the model.
    View& v2 = m.views[v.ref];
    HostRef l5 = EnsureLayer(v2, 5).ref;
    HostRef l7 = EnsureLayer(v2, 7).ref;
    HostRef l9 = EnsureLayer(v2, 9).ref;
    v2.currentLayer = l7;
    FindLayer(l5)->rec.state = 2;
    FindLayer(l7)->rec.state = 3;
    FindLayer(l7)->rec.colour = 0x00FF8000;
    std::strcpy(FindLayer(l7)->rec.name, kDuct1251.c_str());
    (void)l9;  // an empty layer

    Add(Prim(HOK_LINE, {0, 0, 100.125, 1e-9}, 3), doc, l0);
    Add(Prim(HOK_ARC, {5, 5, 2.5, 350, 10}, 2), doc, l0);
    // 1/3 has no exact binary or short decimal form, so a writer that cuts digits would change its
    // bits and fail the comparison.
    Add(Prim(HOK_CIRCLE, {1.0 / 3, 2, 7}), doc, l5);
    Object text = Prim(HOK_TEXT, {1, 2, 3.5, 90, 0.8});
    text.text = kDuct1251 + " @2~200 &2 \x98";  // 0x98 has no UTF-8 twin
    Add(text, doc, l5);
    Add(Prim(HOK_POINT, {-4, 4}, 5), doc, l7);
    Add(Prim(HOK_ELLIPSE, {0, 0, 6, 3, 15}, 4), doc, l7);
    Add(Prim(HOK_ELLIPSE_ARC, {0, 0, 6, 3, 15, 30, 300}, 5), doc, l7);
    Add(Prim(HOK_AUX_LINE, {1, 1, 45}), doc, l7);
    Object para = Prim(HOK_PARAGRAPH, {0, 10, 0, 8});
    para.items = {{1, 0, 8, "GOST type A", "d"}, {0, 0, 8, "Arial", "200"}};
    Add(para, doc, l7);
    Object leader = Prim(HOK_LEADER, {10, 20}, 2);
    leader.items = {{0, 3, 2.5, "", kDuct1251}, {0, 0, 2.5, "", "L=5"}};
    // Two branches of different length, four numbers and two, so the file has to keep where each
    // one ends.
    leader.branches = {{0, 0, 1, 1}, {5, 5}};
    leader.record = std::vector<uint8_t>(35, 0xAB);
    Add(leader, doc, l7);
    Object mark = Prim(HOK_LEVEL_MARK, {1, 1, 5, 6}, 2);
    mark.text = "+3,200";
    // All zeros, yet 64 bytes long: it has to come back at that length and not as an empty record.
    mark.record = std::vector<uint8_t>(64, 0);
    Add(mark, doc, l7);
    Object dim = Prim(HOK_RADIAL_DIM, {0, 0, 50, 45}, 2);
    dim.items = {{0, 0, 3.5, "", "R50"}};
    dim.record = std::vector<uint8_t>(57, 7);
    HostRef dimRef = Add(dim, doc, l7);

    // A macro with a data block, an owner and parts, one of them a macro.
    Object macro;
    macro.kind = HOK_MACRO;
    macro.px = 1500.75;
    macro.py = -20;
    macro.pangle = 271.5;
    // Zero bytes at the start, in the middle and at the end: code that treated the block as a C
    // string would see nothing at all. The format test looks for these bytes as 00ff100080ff00.
    macro.data = {0x00, 0xFF, 0x10, 0x00, 0x80, 0xFF, 0x00};
    macro.hasOwner = true;
    macro.ownerPath = "Brisora\\Brisora.rtw";
    macro.ownerTitle = kDuct1251;
    macro.ownerNumber = 12;
    macro.dataFlags = 4;
    macro.number = 7;
    // The macro is added before its parts, since each part needs its reference. Add copied the
    // object, so the local variable does not see the parts that follow.
    HostRef mref = Add(macro, doc, l0);
    Add(Prim(HOK_LINE, {0, 0, 10, 0}), doc, l0, mref);
    Object inner;
    inner.kind = HOK_MACRO;
    inner.px = 3;
    inner.data = {0xFF};
    // The inner macro gets a part of its own, which makes three levels: macro, macro, circle. A
    // walk that stopped at the first level of parts would lose the circle.
    HostRef iref = Add(inner, doc, l0, mref);
    Add(Prim(HOK_CIRCLE, {0, 0, 1}), doc, l0, iref);
    Object compound;
    compound.kind = HOK_COMPOUND;
    HostRef cref = Add(compound, doc, l0, mref);
    Add(Prim(HOK_LINE, {1, 1, 2, 2}, 7), doc, l0, cref);

    // Attributes on three kinds of target: the document, a macro and a dimension. The first type
    // is above 4294967296 and so does not fit in 32 bits, the rows contain zero bytes, and the
    // last attribute has no rows at all.
    Attr(doc, 122144853040.0, 4, {{0, 0xFF, 0, 1}, {0, 0, 0, 0}});
    Attr(mref, 275373833049.0, 3, {{0xFF, 0x00, 0x41}});
    Attr(dimRef, 0.5, 0, {});

    Document& dd = *FindDocument(doc);
    // The cells used are 2 and 250, so the numbers must be kept and not replaced by positions. The
    // second line has an empty text and must survive as a line.
    dd.stamp[2].lines = {{0, 0, 5, "", kDuct1251}, {1, 0, 0, "Arial", ""}};
    dd.stamp[250].lines = {{0, 0, 3.5, "", "x"}};
    SpecRow row;
    row.style = 300;
    row.section = 5;
    row.columns = {{1, "A"}, {5, kDuct1251}};
    // The second row is entirely default. It has to come back as a row of its own and not be
    // dropped for being empty.
    dd.specRows = {row, SpecRow{}};
    dd.textStyles.push_back(std::vector<uint8_t>(328, 0x33));
    dd.lineStyles.push_back(std::vector<uint8_t>(260, 0x00));
    return doc;
  }

  // Builds a name inside the test's folder; it creates nothing.
  std::string Path(const std::string& name) { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(PersistTest, SaveThenOpenGivesTheSameDocument) {
  HostRef doc = BuildRichDocument();
  // Described before the save, so the same text serves twice: for the document after saving and
  // for the one opened from the file.
  std::string before = Describe(doc);
  // The extension decides nothing: a fragment saved under .spw stays one.
  std::string path = Path("fragment.spw");
  std::string error;
  ASSERT_TRUE(hostdrv::SaveDocument(doc, path, &error)) << error;
  EXPECT_EQ(FindDocument(doc)->path, path);
  EXPECT_EQ(Describe(doc), before) << "saving changed the document";

  // The first document is still in the model, so the opened one gets other references. That is why
  // the comparison depends on Describe leaving them out.
  HostRef opened = hostdrv::OpenDocument(path, &error);
  ASSERT_NE(opened, 0) << error;
  EXPECT_NE(opened, doc);
  EXPECT_EQ(TheModel().activeDoc, opened);
  EXPECT_EQ(TheModel().docOrder.back(), opened);
  EXPECT_EQ(FindDocument(opened)->path, path);
  EXPECT_EQ(FindDocument(opened)->rec.type, HOST_DOC_FRAGMENT);
  EXPECT_EQ(Describe(opened), before);
}

TEST_F(PersistTest, FileIsVersionedJsonWithUtf8Texts) {
  HostRef doc = BuildRichDocument();
  std::string path = Path("a.frw"), error;
  ASSERT_TRUE(hostdrv::SaveDocument(doc, path, &error)) << error;
  // The raw text is kept beside the parsed JSON because the encoding checks search the bytes as
  // they stand in the file.
  std::string text = ReadFile(path);
  nlohmann::json j = nlohmann::json::parse(text);
  EXPECT_EQ(j["format"], "sketra-document");
  EXPECT_EQ(j["version"], 1);
  EXPECT_NE(text.find(kDuctUtf8), std::string::npos);
  EXPECT_EQ(text.find(kDuct1251), std::string::npos);
  // The attribute type keeps all its digits.
  EXPECT_EQ(j["attributes"][0]["type"].get<double>(), 122144853040.0);
  // Data blocks are bytes, never texts.
  bool found = false;
  // Many objects have no data block, and reading a missing key from a const JSON object is not
  // allowed, so contains has to be asked first.
  for (const auto& o : j["objects"])
    if (o.contains("data") && o["data"] == "00ff100080ff00") found = true;
  EXPECT_TRUE(found);
  // Nothing else is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

TEST_F(PersistTest, FailedSaveLeavesNoFileBehind) {
  HostRef doc = BuildRichDocument();
  std::string error;
  EXPECT_FALSE(hostdrv::SaveDocument(doc, Path("missing/a.cdw"), &error));
  EXPECT_NE(error.find("missing/a.cdw"), std::string::npos) << error;

  // A folder in the way: refused, the folder and the old file untouched.
  fs::create_directory(dir_ / "taken.cdw");
  // Cleared because the failed save above filled it; the check below must see a message from this
  // call.
  error.clear();
  EXPECT_FALSE(hostdrv::SaveDocument(doc, Path("taken.cdw"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir_ / "taken.cdw"));
  // The one entry is the folder taken.cdw itself, so no temporary file remains from either failed
  // save.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);

  // A reference no document has: the save must fail before a file appears.
  EXPECT_FALSE(hostdrv::SaveDocument(doc + 1000, Path("x.cdw"), &error));
  EXPECT_FALSE(fs::exists(dir_ / "x.cdw"));
}

// A save killed half-way leaves its temporary file beside the drawing; the
// next save of that drawing removes it, and one an older save left, and
// leaves every other file: another drawing's temporary file, names that
// only look alike, a folder and a link of the pattern, and the temporary
// file of a save of the same drawing still being written.
TEST_F(PersistTest, NextSaveRemovesTheTemporaryFilesKilledSavesLeft) {
  HostRef doc = BuildRichDocument();
  std::string error;
  ASSERT_TRUE(hostdrv::SaveDocument(doc, Path("a.cdw"), &error)) << error;
  const std::string saved = ReadFile(Path("a.cdw"));

  // The save is killed in a child process, which works on its own copy of the model. The parent
  // then finds what a dead program leaves on the disk.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Set in the child alone, so later saves in the parent run normally. SIGKILL cannot be caught,
    // so no clean-up code gets to run.
    WholeFileWriteFault = [](const std::string&) {
      raise(SIGKILL);
      return 0;
    };
    hostdrv::SaveDocument(doc, Path("a.cdw"), nullptr);
    // Reached just when the hook did not kill the child. _exit skips the exit handlers copied from
    // the test program, and the normal exit makes the WIFSIGNALED check below fail.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::vector<fs::path> killed;
  // Picks the names that begin with the prefix. The rest of the name is not known beforehand, so
  // the folder has to be searched.
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().filename().string().rfind("a.cdw.tmp-", 0) == 0)
      killed.push_back(e.path());
  ASSERT_EQ(killed.size(), 1u) << "the killed save left no temporary file";
  // The interrupted save went to the temporary file, so the drawing still holds the last complete
  // one.
  EXPECT_EQ(ReadFile(Path("a.cdw")), saved);

  // Each name misses the pattern "a.cdw.tmp-" plus six letters or digits in one respect: another
  // drawing's name, four or seven characters, a dot among the six, something after them, or
  // capitals in the prefix.
  const std::vector<std::string> others = {
      "b.cdw.tmp-Q1w2e3",  "xa.cdw.tmp-Q1w2e3", "a.cdw.tmp-Q1w2",
      "a.cdw.tmp-Q1w2e3x", "a.cdw.tmp-Q1w.e3",  "a.cdw.tmp-Q1w2e3.bak",
      "a.cdw.bak",         "a.cdw.tmp-",        "a.cdw.TMP-Q1w2e3"};
  // One an older save left, without a lock on it.
  std::ofstream(Path("a.cdw.tmp-Old012")) << "{\"format\": ";
  for (const std::string& name : others) std::ofstream(Path(name)) << "x";
  // "Folder" and "Link01" are six characters long, so both names fit the pattern and just the kind
  // of entry can keep them. The link's target is checked too, in case the link were followed.
  fs::create_directory(Path("a.cdw.tmp-Folder"));
  std::ofstream(Path("elsewhere")) << "kept";
  fs::create_symlink(Path("elsewhere"), Path("a.cdw.tmp-Link01"));
  // A save of the same drawing by another program, not yet renamed.
  const int busy = open(Path("a.cdw.tmp-Busy01").c_str(),
                        O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  ASSERT_GE(busy, 0);
  // A flock belongs to the opened file, not to the process, so a second open of it within this
  // same process is refused the lock. The test can therefore play the other program itself.
  ASSERT_EQ(flock(busy, LOCK_EX), 0);

  ASSERT_TRUE(hostdrv::SaveDocument(doc, Path("a.cdw"), &error)) << error;
  EXPECT_FALSE(fs::exists(killed[0]));
  EXPECT_FALSE(fs::exists(Path("a.cdw.tmp-Old012")));
  // The document has not changed since the first save, so the bytes must be the same again.
  EXPECT_EQ(ReadFile(Path("a.cdw")), saved);
  for (const std::string& name : others)
    EXPECT_TRUE(fs::exists(Path(name))) << name;
  EXPECT_TRUE(fs::is_directory(Path("a.cdw.tmp-Folder")));
  EXPECT_TRUE(fs::is_symlink(Path("a.cdw.tmp-Link01")));
  EXPECT_EQ(ReadFile(Path("elsewhere")), "kept");
  EXPECT_TRUE(fs::exists(Path("a.cdw.tmp-Busy01")));
  // Closing the one descriptor releases the lock but leaves the file, which is the state a
  // finished or dead writer leaves.
  close(busy);
  // Once its writer is gone, the next save takes it too.
  ASSERT_TRUE(hostdrv::SaveDocument(doc, Path("a.cdw"), &error)) << error;
  EXPECT_FALSE(fs::exists(Path("a.cdw.tmp-Busy01")));
}

// The peak memory of the process so far, in bytes.
size_t PeakMemory() {
  // ru_maxrss is counted in kilobytes on Linux, hence the 1024. It is a high-water mark and does
  // not fall when memory is freed, so callers compare two readings.
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<size_t>(u.ru_maxrss) * 1024;
}

// Values nested past what a drawing holds are refused while the file is
// read: a deep value before more keys (which the reader would otherwise
// copy, recursively, as its key list grows) ends nothing, and a file of
// unclosed "[" costs about its own size.
TEST_F(PersistTest, DeepNestingIsRefusedAsDamageWhileReading) {
  BuildRichDocument();
  const std::string before = Census();
  const size_t depth = 200000;
  // Apart from its depth this is a well-formed document with the right format and version, so the
  // nesting is what has to cause the refusal. The keys stand after the deep value to make the key
  // list grow once it has been read.
  const std::string deep = "{\"x\": " + std::string(depth, '[') +
                           std::string(depth, ']') +
                           ", \"format\": \"sketra-document\", "
                           "\"version\": 1}";
  std::string error;
  EXPECT_EQ(hostdrv::OpenDocumentText(deep, "deep.cdw", &error), 0);
  EXPECT_NE(error.find("cannot open deep.cdw: the file is damaged: values "
                       "nested deeper than 16 levels"),
            std::string::npos)
      << error;
  EXPECT_EQ(Census(), before);

  const size_t size = 16u << 20;
  {
    // The inner block closes the stream, so all 16 MiB are on the disk before the file is opened
    // for reading.
    std::ofstream f(Path("unclosed.cdw"), std::ios::binary);
    f << std::string(size, '[');
  }
  // Taken just before the open, so the difference is what reading adds. The limit is 48 MiB for a
  // 16 MiB file; a tree spending even 16 bytes on each bracket would need 256 MiB.
  const size_t peak = PeakMemory();
  EXPECT_EQ(hostdrv::OpenDocument(Path("unclosed.cdw"), &error), 0);
  EXPECT_NE(error.find("nested deeper than 16 levels"), std::string::npos)
      << error;
  // The file's text is held once while it is read.
  EXPECT_LT(PeakMemory() - std::min(peak, PeakMemory()), 3 * size);
  EXPECT_EQ(Census(), before);
}

// The scales a view can have are the same to the writer and the reader: a
// drawing saved at the largest and the smallest reopens at it, one outside
// them is not written (and the file it would replace is kept).
TEST_F(PersistTest, ViewScalesSaveAndReopenWithinTheRangeOnly) {
  // Both ends of the range belong to it. 1/3 lies inside and needs all its digits, as the reopened
  // scale is compared exactly.
  for (double scale : {1e6, 1e-6, 1.0 / 3}) {
    hostdrv::Reset();
    HostRef doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    FindView(FindDocument(doc)->views[0])->rec.scale = scale;
    std::string error;
    ASSERT_TRUE(hostdrv::SaveDocument(doc, Path("a.cdw"), &error)) << error;
    HostRef again = hostdrv::OpenDocument(Path("a.cdw"), &error);
    ASSERT_NE(again, 0) << error;
    const double reopened = FindView(FindDocument(again)->views[0])->rec.scale;
    EXPECT_EQ(reopened, scale);
  }
  struct Outside {
    double scale;
    const char* message;
  };
  // Scales above 1 are reported as N:1 and those below as 1:N, so 1e-7 reads 1:10000000. The
  // nextafter cases are the closest doubles outside each end, and their messages must carry enough
  // digits to differ from it. A NaN is neither below nor above a limit, so a plain range
  // comparison would not notice it.
  for (const Outside& o :
       {Outside{1e7,
                "view 0: the view's scale 10000000:1 is outside the scales "
                "a view can have, 1:1000000 to 1000000:1"},
        Outside{1e-7, "view 0: the view's scale 1:10000000 is outside"},
        // Just beyond an end: shown as it is, not as the end it rounds to.
        Outside{1 / 1000000.0001,
                "view 0: the view's scale 1:1000000.0001 is outside"},
        Outside{1 / 1000001.0, "view 0: the view's scale 1:1000001 is outside"},
        Outside{1000000.00001,
                "view 0: the view's scale 1000000.00001:1 is outside"},
        Outside{std::nextafter(1e-6, 0.0),
                "view 0: the view's scale 1:1000000.0000000002 is outside"},
        Outside{std::nextafter(1e6, 2e6),
                "view 0: the view's scale 1000000.0000000001:1 is outside"},
        Outside{std::nan(""), "view 0: the view's scale is not a positive"},
        Outside{-1, "view 0: the view's scale is not a positive"}}) {
    hostdrv::Reset();
    HostRef doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    FindView(FindDocument(doc)->views[0])->rec.scale = o.scale;
    std::string error;
    EXPECT_FALSE(hostdrv::SaveDocument(doc, Path("a.cdw"), &error));
    EXPECT_NE(error.find(o.message), std::string::npos) << error;
    // The loop above left a valid a.cdw in the folder. That it still opens after each refused save
    // shows that the old file was not replaced.
    EXPECT_NE(hostdrv::OpenDocument(Path("a.cdw"), &error), 0) << error;
  }
}

TEST_F(PersistTest, ValidFixtureOpens) {
  std::string error;
  HostRef doc =
      hostdrv::OpenDocument((kFixtures / "valid.cdw").string(), &error);
  ASSERT_NE(doc, 0) << error;
  const Layer* l = CurrentLayer(FindDocument(doc));
  // An assertion that stops the test, as is the one on the size: the lines below dereference the
  // layer and its first object.
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->objects.size(), 1u);
  EXPECT_EQ(FindObject(l->objects[0])->kind, HOK_LINE);
  EXPECT_EQ(FindObject(l->objects[0])->style, 1);
}

// A fixture file and a part of the error it must give. The part is searched for within the
// message, so the text around it may change.
struct DamagedCase {
  const char* file;
  const char* message;
};

class PersistDamagedTest : public PersistTest,
                           public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PersistDamagedTest, RefusedWithItsMessageAndNothingChanges) {
  // The model is filled first, so there are existing documents, objects and attributes that a
  // half-finished load could disturb.
  BuildRichDocument();
  std::string before = Census();
  std::string error;
  HostRef doc =
      hostdrv::OpenDocument((kFixtures / GetParam().file).string(), &error);
  EXPECT_EQ(doc, 0);
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  // The message has to name the file as well as the fault.
  EXPECT_NE(error.find(GetParam().file), std::string::npos) << error;
  EXPECT_EQ(Census(), before);
  // A newer file is not called damaged.
  if (std::string(GetParam().message).find("newer") != std::string::npos) {
    // A file from a later version may be perfectly sound, so the user must not be told that it is
    // broken.
    EXPECT_EQ(error.find("damaged"), std::string::npos) << error;
  }
}

// Many of the expected parts name the place in the file, such as views[0].layers[0].record, so a
// case fails if the right fault is reported at the wrong place. A new case needs a file name not
// used before, because the test's name is made from it.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, PersistDamagedTest,
    ::testing::Values(
        DamagedCase{"not_json.cdw", "damaged: not valid JSON"},
        DamagedCase{"empty.cdw", "damaged: not valid JSON"},
        DamagedCase{"top_level_array.cdw", "not a sketra document"},
        DamagedCase{"wrong_format.cdw", "not a sketra document"},
        DamagedCase{"no_version.cdw", "damaged: \"version\" is missing"},
        DamagedCase{"fractional_version.cdw", "damaged: \"version\""},
        DamagedCase{"newer_version.cdw",
                    "written by a newer version of sketra (file version 2"},
        DamagedCase{"missing_views.cdw", "missing \"views\""},
        DamagedCase{"no_views.cdw", "at least one view"},
        DamagedCase{"short_record.cdw",
                    "record: document record must be 788 bytes"},
        DamagedCase{"long_layer_record.cdw",
                    "views[0].layers[0].record: layer record must be 134"},
        DamagedCase{"bad_hex.cdw", "views[0].record: not a hex string"},
        DamagedCase{"string_for_number.cdw",
                    "currentView: expected a whole number"},
        DamagedCase{"current_view_out_of_range.cdw", "no such view index"},
        DamagedCase{"negative_scale.cdw",
                    "views[0].record: the view's scale is not a positive "
                    "number (a view's scale is 1:1000000 to 1000000:1)"},
        DamagedCase{"type_mismatch.spw", "type: does not match"},
        DamagedCase{"missing_part.frw", "object id 99 does not exist"},
        DamagedCase{"unknown_object.cdw", "object id 5 does not exist"},
        DamagedCase{"shared_part.frw",
                    "object id 3 is held by more than one container"},
        DamagedCase{"part_of_itself.frw",
                    "object id 1 is held by more than one container"},
        DamagedCase{"nested_too_deep.cdw", "nested deeper than 64"},
        DamagedCase{"orphan_object.cdw",
                    "object id 2 is on no layer and in no container"},
        DamagedCase{"short_geometry.cdw", "kind 1 needs 4 numbers, found 3"},
        DamagedCase{"unknown_kind.cdw", "unknown object kind 99"},
        DamagedCase{"attribute_on_missing_object.cdw",
                    "attributes[0].object: object id 42 does not exist"},
        DamagedCase{"text_not_1251.cdw",
                    "objects[0].text: text cannot be written in "
                    "Windows-1251"},
        // Numbers no double holds are damage, not a crash of the host.
        DamagedCase{"number_too_large.cdw", "damaged: not valid JSON"},
        DamagedCase{"integer_400_digits.cdw", "damaged: not valid JSON"},
        // An attribute's rows all have its row size (an insert allocates
        // by it).
        DamagedCase{"attribute_row_size_huge.cdw",
                    "attributes[0].rowSize: row size 2147483647 is outside"},
        DamagedCase{"attribute_row_shorter.cdw",
                    "attributes[0].rows[1]: a row of 4 bytes in an attribute "
                    "of 8-byte rows"},
        DamagedCase{"no_such_file.cdw", "No such file"}),
    [](const auto& info) {
      // Test names may hold just letters, digits and underscores, so bad_hex.cdw becomes
      // bad_hex_cdw. The cast is needed because isalnum is undefined for negative char values.
      std::string n = info.param.file;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

}  // namespace
