// The element record, the side-ordering rule and the remembered parameters
// of each element type.
#include <cstring>

#include "elemparams.h"
#include "globalvent.h"
#include "shellfixture.h"
#include "textbuf.h"

namespace {

// Pins down the element record and how GlobalVent remembers the last parameters of an element
// type. A new record is all zero bytes, and loading relies on that: zeros mean a fresh element to
// be filled, while a size already present marks one being edited. Stored sizes belong to a
// database name, so the tests set the project's database before storing or loading. Types count
// from one, while the raw records beneath them count from zero.
TEST(ElementRecord, ANewRecordIsAllZero) {
  ElementParams p;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&p);
  for (size_t i = 0; i < sizeof p; ++i) ASSERT_EQ(bytes[i], 0) << i;
  // Fixed offsets guard the binary layout. With mat at 539 and thickness at 522 inside it, the
  // thickness sits at byte 1061 of the record; a field added before it would shift it.
  EXPECT_EQ(offsetof(ElementParams, end), 42u);
  EXPECT_EQ(offsetof(ElementParams, database), 253u);
  EXPECT_EQ(offsetof(ElementParams, mark), 537u);
  EXPECT_EQ(offsetof(ElementParams, mat), 539u);
  EXPECT_EQ(offsetof(CParamMat, thickness), 522u);
}

// Rotations 0 and 2 put the larger side first, 1 and 3 the smaller: 300x500 becomes 500x300 at
// rotation 0. Values outside 0 to 3, such as 4 and -1, leave the sides as they are.
TEST(ElementRecord, SidesAreOrderedByRotation) {
  struct Case {
    int16_t rotation;
    double A, B, a, b;
  };
  const Case cases[] = {
      {0, 300, 500, 500, 300}, {2, 300, 500, 500, 300},
      {1, 500, 300, 300, 500}, {3, 500, 300, 300, 500},
      {0, 50, 0.05, 50, 0.05}, {1, 0.01, 0.05, 0.01, 0.05},
      {4, 300, 500, 300, 500}, {-1, 500, 300, 500, 300},
      {1, 400, 400, 400, 400},
  };
  for (const auto& c : cases) {
    ElementParams p;
    p.rotation = c.rotation;
    p.end[1].A = c.A;
    p.end[1].B = c.B;
    OrderEnd2Sides(&p);
    EXPECT_EQ(p.end[1].A, c.a) << c.rotation << " " << c.A << "x" << c.B;
    EXPECT_EQ(p.end[1].B, c.b);
    float fa = static_cast<float>(c.A), fb = static_cast<float>(c.B);
    // The float version must follow the same rule, so it gets the same starting sides and not the
    // ordered record.
    OrderSectionSides(c.rotation, &fa, &fb);
    EXPECT_FLOAT_EQ(fa, static_cast<float>(c.a));
  }
}

class TypeDefaults : public ShellTest {
 protected:
  // Sets the project's database, by whose name remembered sizes are offered or held back.
  void UseDatabase(const std::string& name) {
    CopyText(GlobalVent->ProjConfig().database, MakeDatabase(name).c_str());
  }
};

TEST_F(TypeDefaults, StoredSizesComeBackForTheSameDatabase) {
  UseDatabase("Alpha");
  ElementParams p;
  p.end[0].A = 500;
  p.end[0].B = 300;
  p.rotation = 1;
  p.mat.code = 3;
  p.mat.thickness = 0.7f;
  CopyText(p.mat.name, "\xd1\xf2\xe0\xeb\xfc");
  GlobalVent->StoreTypeDefaults(1, p);
  // A round end leaves the remembered B as it was.
  p.end[0].A = 400;
  p.end[0].B = 0;
  GlobalVent->StoreTypeDefaults(1, p);

  ElementParams fresh;
  GlobalVent->LoadTypeDefaults(1, &fresh);
  EXPECT_EQ(fresh.end[0].A, 400);
  // A is the 400 of the second store and B the 300 of the first, since a B of 0 did not overwrite
  // it.
  EXPECT_EQ(fresh.end[0].B, 300);
  EXPECT_EQ(fresh.rotation, 1);
  // The stored record had a bind point of 0, yet a fresh element is given 1.
  EXPECT_EQ(fresh.bindPoint, 1);
  EXPECT_EQ(fresh.mat.code, 3);

  ElementParams round;
  GlobalVent->StoreTypeDefaults(6, p);
  GlobalVent->LoadTypeDefaults(6, &round);
  EXPECT_EQ(round.end[0].B, 0) << "round types never take a B";

  ElementParams edited;
  // A size that is already filled in is enough to make the load leave the record alone.
  edited.end[0].A = 250;
  GlobalVent->LoadTypeDefaults(1, &edited);
  EXPECT_EQ(edited.rotation, 0) << "an edited element keeps its own record";
}

TEST_F(TypeDefaults, AnotherDatabaseOffersNoSizesButKeepsTheOrientation) {
  UseDatabase("Alpha");
  ElementParams p;
  p.end[0].A = 500;
  p.end[0].B = 300;
  p.L = 1000;
  p.rotation = 1;
  p.mat.code = 3;
  GlobalVent->StoreTypeDefaults(1, p);
  UseDatabase("alpha");  // the same name in other case counts as the same
  ElementParams same;
  GlobalVent->LoadTypeDefaults(1, &same);
  EXPECT_EQ(same.end[0].A, 500);
  UseDatabase("Beta");
  ElementParams other;
  GlobalVent->LoadTypeDefaults(1, &other);
  // Sizes chosen from one database may not exist in another, so they stay 0, while rotation and
  // material code do not depend on it.
  EXPECT_EQ(other.end[0].A, 0);
  EXPECT_EQ(other.L, 0);
  EXPECT_EQ(other.rotation, 1);
  EXPECT_EQ(other.mat.code, 3);
}

TEST_F(TypeDefaults, FireDamperThicknessIsPackedWithTheDensityFactor) {
  UseDatabase("Alpha");
  ElementParams p;
  p.catDensity = 3.0f;
  p.mat.thickness = 1.5f;
  GlobalVent->StoreTypeDefaults(27, p);
  ParamMac stored;
  // Type 27 lies at index 26, as the raw records count from zero.
  GlobalVent->GetTypeDefaults(26, &stored);
  // The packed value is the factor plus a tenth of the thickness: 3 + 1.5 / 10 = 3.15. Loading
  // splits it again, with a wider tolerance because the float has lost digits by then.
  EXPECT_NEAR(stored.thickness, 3.15f, 1e-5);
  ElementParams back;
  GlobalVent->LoadTypeDefaults(27, &back);
  EXPECT_FLOAT_EQ(back.catDensity, 3.0f);
  EXPECT_NEAR(back.mat.thickness, 1.5f, 1e-4);
  EXPECT_EQ(back.inDuct, 1) << "a new damper starts inserted into a duct";
}

TEST_F(TypeDefaults, DatabaseNamesOf20CharactersAreRefused) {
  UseDatabase("abcdefghijklmnopqrs");  // 19
  char name[20];
  // Nineteen characters and the terminator just fill name[20]; a twentieth would leave no room, so
  // it is refused with a message.
  EXPECT_TRUE(GlobalVent->GetDatabaseName(name));
  UseDatabase("abcdefghijklmnopqrst");  // 20
  EXPECT_FALSE(GlobalVent->GetDatabaseName(name));
  EXPECT_EQ(CountJournal("error", 674), 1);
}

}  // namespace
