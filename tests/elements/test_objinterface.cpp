// The object interface the host asks for and calls when the library's
// macro objects change, and an edit of a placed element through the host.
#include <cstring>
#include <memory>

#include "cattr.h"
#include "constduct.h"
#include "dialogdriver.h"
#include "factory.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "libobject.h"
#include "macroexp.h"
#include "mainvent.h"
#include "movevent.h"
#include "shellfixture.h"

namespace {

// Only the first end is given a section here. Ducts from this helper differ in length alone, so a
// test that changes L can tell the old record from the new one.
ElementParams Duct(double L) {
  ElementParams p;
  p.end[0].A = 500;
  p.end[0].B = 300;
  p.L = L;
  p.bindPoint = 1;
  p.mat.thickness = 0.7f;
  p.mat.density = 7.85f;
  return p;
}

// The tests compare two things that can drift apart: where the host has placed an object, and the
// insertion point kept in that object's data block. Place makes a duct, Stored reads the block
// back, and Macros counts the elements left in the drawing.
class ObjInterface : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  }
  // The insertion x goes both into the record and to CreateObject, so the block and the placement
  // agree from the start. Ducts are laid along x: one of length 1000 placed at 0 meets the next
  // one placed at 1000.
  HostRef Place(double x, double L) {
    CConstRect duct;
    ElementParams p = Duct(L);
    p.x = x;
    duct.SetParams(p);
    return duct.CreateObject(0, x, 0, 0);
  }
  // The insertion point kept in the data block.
  void Stored(HostRef o, double* x, double* y) {
    ElementParams p;
    GlobalVent->ReadElementParams(1, o, &p, false, true);
    *x = p.x;
    *y = p.y;
  }
  // Counts only top-level, permanent macros of this test's document. Nested macros and temporary
  // objects are left out, so the result is the number of placed elements.
  int Macros() {
    int n = 0;
    for (auto& [r, o] : host::TheModel().objects)
      if (o.doc == doc && !o.parent && !o.temporary && o.kind == HOK_MACRO) ++n;
    return n;
  }
  HostRef doc = 0;
};

TEST_F(ObjInterface, EntryGivesACountedObjectForKindTwoOnly) {
  // A marker address that is never dereferenced. If the entry wrote anything for a refused kind,
  // even null, out would no longer equal it.
  ILibExternalObject* keep = reinterpret_cast<ILibExternalObject*>(0x1234);
  for (int kind : {0, 1, 3}) {
    ILibExternalObject* out = keep;
    LibObjInterfaceEntry(kind, 0, &out);
    EXPECT_EQ(out, keep) << "kind " << kind;
  }
  LibObjInterfaceEntry(2, 0, nullptr);  // no crash, nothing made
  ILibExternalObject* a = nullptr;
  ILibExternalObject* b = nullptr;
  LibObjInterfaceEntry(2, 0, &a);
  LibObjInterfaceEntry(2, 0, &b);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b) << "a new object at every call";
  // The count is read through the concrete class. The caller starts with one reference and must
  // release it.
  EXPECT_EQ(static_cast<MacroExp*>(a)->RefCount(), 1);

  void* same = nullptr;
  // A successful query adds a reference, taking the count from 1 to 2. That is why AddRef below
  // returns 3 and three releases are needed to reach 0.
  EXPECT_EQ(a->QueryInterface(&kLibExternalObjectId, &same), 0);
  EXPECT_EQ(same, a);
  LibInterfaceId other = kLibExternalObjectId;
  // One flipped bit in byte 15 makes a different identifier, so a comparison that stopped earlier
  // would wrongly accept it.
  other.bytes[15] ^= 1;
  // Starts non-null to show that a failed query clears the output. It also adds no reference, or
  // the AddRef below would return 4.
  void* none = a;
  EXPECT_EQ(a->QueryInterface(&other, &none), kLibNoInterface);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(a->AddRef(), 3);
  EXPECT_EQ(a->Release(), 2);
  EXPECT_EQ(a->Release(), 1);
  EXPECT_EQ(a->Release(), 0);  // freed
  EXPECT_EQ(b->Release(), 0);
}

TEST_F(ObjInterface, ChangeOperationsRewriteTheBlockFromThePlacement) {
  ILibExternalObject* lib = nullptr;
  LibObjInterfaceEntry(2, 0, &lib);
  ASSERT_NE(lib, nullptr);
  using Op = int32_t (ILibExternalObject::*)();
  // Pairs each operation with whether it copies the host placement into the data block. OnChange6
  // is the one that leaves the block as it was.
  struct Case {
    Op op;
    bool rewrites;
  } cases[] = {{&ILibExternalObject::OnChange4, true},
               {&ILibExternalObject::OnChange5, true},
               {&ILibExternalObject::OnChange6, false},
               {&ILibExternalObject::OnChange7, true},
               {&ILibExternalObject::OnChange8, true},
               {&ILibExternalObject::OnChange9, true}};
  double dx = 0;
  for (const Case& c : cases) {
    HostRef d = Place(0, 1000);
    // Each pass uses its own x, from 100 up to 600, so a value left over from an earlier case
    // cannot satisfy the check.
    dx += 100;
    HostMoveObject(d, dx, 50);
    // The operations take no arguments and find their object through the host's edited macro. It
    // must be set before the call and is cleared afterwards so that the next case starts clean.
    hostdrv::SetEditedMacro(d);
    // The result is 1 whether or not the block is rewritten, so only the stored point tells the
    // cases apart.
    EXPECT_EQ((lib->*c.op)(), 1);
    hostdrv::SetEditedMacro(0);
    double x, y;
    Stored(d, &x, &y);
    // The move goes from (0, 0) to (dx, 50). Without a rewrite the block still holds the zeros
    // from creation.
    EXPECT_NEAR(x, c.rewrites ? dx : 0, 1e-9);
    EXPECT_NEAR(y, c.rewrites ? 50 : 0, 1e-9);
  }
  // Something that is not the library's object is left alone.
  HostRef line = HostDrawLine(0, 0, 10, 10, 1);
  hostdrv::SetEditedMacro(line);
  EXPECT_EQ(lib->OnChange4(), 1);
  hostdrv::SetEditedMacro(0);
  EXPECT_TRUE(HostObjectExists(line));
  lib->Release();
}

TEST_F(ObjInterface, AGroupTouchingNothingIsOnlyRewrittenWhereItWasPut) {
  HostRef a = Place(0, 1000);
  HostRef b = Place(1000, 1000);  // joined to a inside the group
  HostRef apart = Place(5000, 1000);
  std::string err;
  // Only a and b move. The third duct stands 3000 beyond the end of b, so the group meets nothing
  // stationary before or after the move.
  ASSERT_TRUE(hostdrv::MoveObjects({a, b}, 0, 700, &err)) << err;
  double x, y;
  Stored(a, &x, &y);
  EXPECT_NEAR(y, 700, 1e-9) << "not pulled back: it had no connection";
  Stored(b, &x, &y);
  EXPECT_NEAR(x, 1000, 1e-9);
  EXPECT_NEAR(y, 700, 1e-9);
  CAttr id;
  // A value above 1 marks a stamped object and one below 1 an unstamped object. Both members must
  // carry the same stamp, which is what ties them together as a group.
  EXPECT_GT(id.ReadId(a), 1) << "group stamp";
  EXPECT_EQ(id.ReadId(b), id.ReadId(a));
  EXPECT_LT(id.ReadId(apart), 1) << "no stationary object is stamped";
  // The move's bookkeeping must be back to zero here, or the next move would start with the
  // members of this one.
  EXPECT_EQ(MoveVent->groupCount, 0);
  EXPECT_EQ(MoveVent->handledCount, 0);
  EXPECT_EQ(MoveVent->HandledCount(), 0);
  EXPECT_EQ(HostGroupCount(0), 2) << "the moved group stays selected";
  EXPECT_EQ(Macros(), 3);
}

TEST_F(ObjInterface, TheHostRefusesBadMovesAndEdits) {
  std::string err;
  // An empty list is refused as well as a reference that names no object. Neither case may pass as
  // a move of nothing.
  EXPECT_FALSE(hostdrv::MoveObjects({}, 1, 1, &err));
  EXPECT_FALSE(hostdrv::MoveObjects({987654}, 1, 1, &err));
  EXPECT_FALSE(err.empty());
  HostRef line = HostDrawLine(0, 0, 10, 10, 1);
  EXPECT_FALSE(hostdrv::EditObject(line, &err));
  EXPECT_TRUE(HostObjectExists(line));
}

// Adds what an edit through the host needs on top of the placed ducts. The command object lives
// only during SetUp, so the tests rely on the configuration it leaves behind.
class Edit : public ObjInterface {
 protected:
  void SetUp() override {
    ObjInterface::SetUp();
    // The drawing has its project configuration, so the edit asks nothing
    // else.
    CMainVent command;
    ASSERT_TRUE(command.CreateProjectConfigType());
    GlobalVent->LibConfig().askNewPosition = 0;
  }
};

TEST_F(Edit, AnEditedDuctStaysOneObjectWithItsNewLength) {
  HostRef d = Place(200, 1000);
  // The number and the identifier are marks put on the object before the edit, to show that both
  // are carried over to the result.
  HostSetObjectNumber(d, 17);
  CAttr id;
  ASSERT_EQ(id.WriteId(d, 12345.0), 1);
  // The duct dialog, answered with a new length.
  FormScript script({Lines({"set pEditL 1500", "click pButtonOk"})});
  std::string err;
  ASSERT_TRUE(hostdrv::EditObject(d, &err)) << err;
  EXPECT_EQ(script.shown, std::vector<std::string>{"ConRectDlg"});
  ASSERT_EQ(Macros(), 1) << "one object for the element";
  // The edit may leave the element under another reference, so the object is looked up again and d
  // is not used after this point. The count of one checked above makes the match unambiguous.
  HostRef now = 0;
  for (auto& [r, o] : host::TheModel().objects)
    if (o.doc == doc && !o.parent && o.kind == HOK_MACRO) now = r;
  ElementParams p;
  GlobalVent->ReadElementParams(1, now, &p, true, true);
  EXPECT_NEAR(p.L, 1500, 1e-9);
  EXPECT_NEAR(p.x, 200, 1e-9);
  EXPECT_EQ(host::FindObject(now)->number, 17);
  EXPECT_NEAR(id.ReadId(now), 12345.0, 1e-9) << "its identifier stays";
  // The host must no longer name an edited macro once the edit is over, since the change
  // operations act on whatever it names.
  EXPECT_EQ(HostEditedMacro(), 0);
}

TEST_F(Edit, ACancelledEditKeepsTheObject) {
  HostRef d = Place(200, 1000);
  FormScript script({Lines({"click pButtonCancel"})});
  std::string err;
  // Cancelling is not a failure: the call still returns true, and the unchanged length shows that
  // nothing was applied.
  ASSERT_TRUE(hostdrv::EditObject(d, &err)) << err;
  EXPECT_EQ(Macros(), 1);
  // Here the original reference itself must survive, unlike after an accepted edit, where the
  // object is searched for again.
  EXPECT_TRUE(HostObjectExists(d));
  ElementParams p;
  GlobalVent->ReadElementParams(1, d, &p, true, true);
  EXPECT_NEAR(p.L, 1000, 1e-9);
}

}  // namespace
