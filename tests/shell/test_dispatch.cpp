// Entry points and the command dispatcher: which command object each
// command makes, and that none is left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brisora.h"
#include "hostdriver.h"
#include "lifetime.h"
#include "mainvent.h"
#include "shellfixture.h"

namespace {

class Dispatch : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    hostdrv::NewDocument(HOST_DOC_MODEL);
    // Attaching has already logged the creation of the global objects; clearing here leaves only
    // what a test itself causes.
    LifetimeLog().clear();
  }
};

class Lifetime : public ShellTest {
 protected:
  // Set in the constructor because that runs before SetUp; the test then attaches and detaches by
  // itself.
  Lifetime() { attach = false; }
};

TEST(EntryPoints, IdAndTitleAreFixed) {
  EXPECT_EQ(LIBRARYID(), 828);
  EXPECT_EQ(hostdrv::ToUtf8(LIBRARYNAME()),
            "Библиотека проектирования систем вентиляции");
}

TEST_F(Lifetime, AttachCreatesAndDetachDestroysInOrder) {
  LifetimeLog().clear();
  ProcessAttach();
  ProcessDetach();
  // Destruction is not the reverse of creation: CGlobalVent is created third but goes first, while
  // CMoveVent, created last, also goes last.
  EXPECT_EQ(LifetimeLog(),
            (std::vector<std::string>{"+CDic", "+CListAllBD", "+CGlobalVent",
                                      "+CMoveVent", "-CGlobalVent", "-CDic",
                                      "-CListAllBD", "-CMoveVent"}));
}

struct Case {
  int command;
  std::vector<std::string> log;  // what lived during the call
};

TEST_F(Dispatch, EachCommandMakesItsObjectAndLeavesNone) {
  // Entries nest: what is logged last on creation is logged first on destruction.
  const std::vector<std::string> main = {"+CMainVent", "-CMainVent"};
  const std::vector<std::string> doc = {"+CMainVent", "+CDocVent", "-CDocVent",
                                        "-CMainVent"};
  const std::vector<Case> cases = {
      {101, {}},
      {110, {}},
      {102, main},
      {103, main},
      {104, main},
      {105, doc},
      {106, {"+CMainVent", "+CPlanVent", "-CPlanVent", "-CMainVent"}},
      {107, doc},
      {108, doc},
      {109, doc},
      {111, doc},
      {112, doc},
      {113, doc},
      {114, doc},
      {115, doc},
      {116,
       {"+CMainVent", "+CDocVent", "+CSmetaVent", "-CSmetaVent", "-CDocVent",
        "-CMainVent"}},
      {117, doc},
      // Numbers outside 101..117 are element type codes.
      {7, main},
      {100, main},
      {118, main},
  };
  for (const auto& c : cases) {
    // Each case compares the whole log, so entries of the previous command must be gone.
    LifetimeLog().clear();
    LIBRARYENTRY(c.command);
    EXPECT_EQ(LifetimeLog(), c.log) << "command " << c.command;
    EXPECT_EQ(CurrentCommand, nullptr) << "command " << c.command;
    EXPECT_EQ(DialogOwner(), nullptr) << "command " << c.command;
  }
}

TEST_F(Dispatch, ALeftOverCommandObjectIsDeletedByTheNextCall) {
  // The entry point deletes what it finds in CurrentCommand, so the object has to come from new
  // and must not be deleted here.
  CurrentCommand = new CMainVent();
  // Cleared after the object is made, so its creation is not in the log. Command 101 creates no
  // command object, which leaves the deletion as the single entry.
  LifetimeLog().clear();
  LIBRARYENTRY(101);
  EXPECT_EQ(LifetimeLog(), (std::vector<std::string>{"-CMainVent"}));
  EXPECT_EQ(CurrentCommand, nullptr);
}

}  // namespace
