/*
 * Exercises CAirfoilModification, which edits the thickness, camber, nose radius and trailing edge
 * of an airfoil. A test hands it a section and a chord, calls Initialise, enters values with
 * SetNewFromDisplay and, where the shape matters, runs Preview before reading GetModified. Values
 * are held as fractions of the chord and shown as percent or millimetres. The edited sections are
 * measured again with MeasureShape, so those checks rest on the geometry and not on the number
 * typed in.
 */
#include "project/airfoil_modification.h"

#include <gtest/gtest.h>

#include "airfoils/tests/airfoil_test_support.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/units_of_measure.h"
#include "project/progetto.h"
#include "wing_test_env.h"

namespace {

using V = AirfoilShapeValue;

class AirfoilModificationTest : public ::testing::Test {
 protected:
  WingTestEnv env;
  ScopedProgramUnits mm{CUnitsOfMeasure::WithCode(0)};
};

// A symmetric section scaled to measure exactly 12 %.
CAirfoil TwelvePercent() {
  CAirfoil a = FourDigitAirfoil(0, 0, 0.12, 61, "NACA 0012");
  double t, tp, c, cp, r, g;
  a.MeasureShape(t, tp, c, cp, r, g);
  // One factor for both sides keeps the section symmetric. A measured 0.1198 would give 0.12 /
  // 0.1198 = 1.0017, enough to make the three-decimal texts exact.
  for (CPointArray* side : {&a.XYSup, &a.XYInf})
    for (int i = 0; i < side->GetSize(); ++i) (*side)[i].y *= 0.12 / t;
  return a;
}

TEST_F(AirfoilModificationTest, ShowsThicknessAsPercentOrAsLength) {
  // With a 250 mm chord, 12 % is 0.12 * 250 = 30 mm, the length expected once percentages are off.
  CAirfoilModification m(TwelvePercent(), 250.0);
  m.Initialise(true);
  EXPECT_EQ(m.MeasuredText(V::Thickness), "12.000");
  EXPECT_EQ(m.GetUnitText(), "%");
  m.SetPercentage(false);
  EXPECT_EQ(m.MeasuredText(V::Thickness), "30.000");
  EXPECT_EQ(m.NewText(V::Thickness), "30.000");
  EXPECT_EQ(m.GetUnitText(), "mm");
  EXPECT_EQ(m.GetChordText(), "250.00 mm");
  // A symmetric airfoil keeps its camber at 0 and its camber edits closed.
  EXPECT_FALSE(m.IsCamberEditable());
  EXPECT_EQ(m.Measured(V::Camber), 0.0);
  EXPECT_EQ(m.Measured(V::CamberPosition), m.Measured(V::ThicknessPosition));
}

TEST_F(AirfoilModificationTest, TypedValuesAreClampedIntoTheirRange) {
  CAirfoilModification m(FourDigitAirfoil(0.02, 0.4, 0.12), 250.0);
  m.Initialise(true);
  EXPECT_TRUE(m.IsCamberEditable());
  // The shown values are percentages, the results fractions of the chord. 90 % stops at the upper
  // limit 0.75 and 1 % is raised to 0.05, while the camber of 7 % is in range and is just divided
  // by 100.
  struct Case {
    V value;
    double shown, fraction;
  } cases[] = {{V::NoseRadius, 0.0, 0.001}, {V::Thickness, 90.0, 0.75}, {V::ThicknessPosition, 1.0, 0.05},
               {V::Camber, 7.0, 0.07}, {V::TrailingEdgeThickness, -3.0, 0.0}};
  for (const Case& c : cases) {
    m.SetNewFromDisplay(c.value, c.shown);
    EXPECT_DOUBLE_EQ(m.New(c.value), c.fraction) << c.shown;
  }
  double result = 0;
  EXPECT_TRUE(m.Spin(V::Thickness, 12.0, 1, false, result));
  EXPECT_DOUBLE_EQ(result, 13.0);
  // One camber step is 0.2, so 2.0 goes down to 1.8, while a thickness step is 1.
  EXPECT_TRUE(m.Spin(V::Camber, 2.0, -1, false, result));
  EXPECT_DOUBLE_EQ(result, 1.8);
  EXPECT_FALSE(m.Spin(V::Thickness, 75.0, 1, true, result));  // at its limit: a beep
  EXPECT_DOUBLE_EQ(result, 75.0);
}

// Camber counts from the chord line: a 4415 shows 4.00 % (its surfaces'
// mean is 3.998 % at the top), and a typed 3 % gives a section that
// measures 3 %, its thickness kept.
TEST_F(AirfoilModificationTest, TheCamberShownAndTheCamberMadeAreFromTheChordLine) {
  struct Case {
    double camber, thickness;
    double asked;
  } cases[] = {{0.04, 0.15, 3.0}, {0.02, 0.12, 3.5}, {0.06, 0.09, 4.0}};
  for (const Case& c : cases) {
    CAirfoilModification m(FourDigitAirfoil(c.camber, 0.4, c.thickness, 161), 250.0);
    m.Initialise(true);
    EXPECT_NEAR(m.Measured(V::Camber), c.camber, 5e-5);
    // Taken before the camber is edited, so that the rebuilt section can be compared with the
    // untouched one.
    const double thickness = m.Measured(V::Thickness);
    m.SetNewFromDisplay(V::Camber, c.asked);
    m.Preview();
    CAirfoil made = m.GetModified();
    double t, tp, cam, cp, r, g;
    made.MeasureShape(t, tp, cam, cp, r, g);
    EXPECT_NEAR(cam, c.asked / 100.0, 1e-4) << c.camber;
    EXPECT_NEAR(t, thickness, 1e-4) << c.camber;
  }
}

TEST_F(AirfoilModificationTest, PreviewDrawsBothAirfoilsAndRebuildsFromTheReference) {
  CAirfoilModification m(FourDigitAirfoil(0, 0, 0.12), 250.0);
  m.Initialise(true);
  m.SetNewFromDisplay(V::Thickness, 15.0);
  m.Preview();
  ASSERT_TRUE(m.IsFirstPreviewDone());
  const CQvxCurves& c = *m.GetDrawing().GetCollection();
  ASSERT_EQ(c.GetCount(), 4);
  EXPECT_EQ(c.GetAt(0)->GetColor(), 5);
  EXPECT_EQ(c.GetAt(3)->GetColor(), 1);
  EXPECT_NEAR(c.GetAt(2)->GetExtents().Width(), 250.0, 1.0);  // drawn at the chord length

  // Kept as the base for the second Preview. If that started from its own result, the 0.15 / 0.12
  // = 1.25 scaling would apply twice and give about 18.75 %.
  const CAirfoil first = m.GetModified();
  double t, tp, cb, cp, r, g;
  CAirfoil measured = first;
  measured.MeasureShape(t, tp, cb, cp, r, g);
  EXPECT_NEAR(t, 0.15, 2e-3);
  m.Preview();
  ASSERT_EQ(m.GetModified().XYSup.GetSize(), first.XYSup.GetSize());
  for (int i = 0; i < first.XYSup.GetSize(); ++i) EXPECT_DOUBLE_EQ(m.GetModified().XYSup[i].y, first.XYSup[i].y);
}

TEST_F(AirfoilModificationTest, OkAppendsModOnce) {
  // An existing suffix is not doubled, but a name that is nothing except "-Mod" has no stem before
  // it and gets the suffix again.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"NACA 0012", "NACA 0012-Mod"}, {"RG15-Mod", "RG15-Mod"}, {"-Mod", "-Mod-Mod"}, {"", "-Mod"}};
  for (const Case& c : cases) EXPECT_EQ(WithModSuffix(c.in), c.out);
  CAirfoilModification m(FourDigitAirfoil(0, 0, 0.12, 61, "NACA 0012"), 200.0);
  m.Initialise(true);
  EXPECT_EQ(m.OkResult().Nome, "NACA 0012-Mod");
  EXPECT_EQ(m.ProposedFileName(), "NACA 0012-Mod");
}

TEST_F(AirfoilModificationTest, PreviewLeavesTheOpenProjectAndTheWingOptionsAlone) {
  auto open = std::make_unique<CProgetto>(env.Archive(), "", 1);
  // Written after the project is built, so a missing file at the end points to the modification.
  env.dir.Write("work/Keep.txt", "the open project's file");
  CWingSettings options = CurrentWingSettings();
  options.TollMM = 0.0123;
  InstallCurrentWingSettings(options);
  {
    CAirfoilModification m(FourDigitAirfoil(0, 0, 0.12), 250.0);
    m.Initialise(true);
    m.Preview();
  }
  EXPECT_TRUE(platform::paths::FileExists(env.Work() + "Keep.txt"));
  EXPECT_DOUBLE_EQ(CurrentWingSettings().TollMM, 0.0123);
}

TEST_F(AirfoilModificationTest, SaveNamesTheAirfoilAfterTheFile) {
  CAirfoilModification m(FourDigitAirfoil(0, 0, 0.12), 250.0);
  m.Initialise(true);
  const std::string path = env.dir.File("Thin one.dat");
  ASSERT_EQ(m.SaveDat(path), 1);
  CAirfoil back;
  ASSERT_EQ(back.ReadDat(path, false, false, false), 1);
  // The name is the file name without folder and extension.
  EXPECT_EQ(back.Nome, "Thin one");
}

}  // namespace
