/*
 * Checks airfoil shape measurement, reshaping, normalising, validation, settings storage and
 * repanelling against sections whose figures are known in advance. Most cases build a section from
 * the four-digit closed form through FourDigitAirfoil, run one operation and compare the point
 * lists or the derived figures. Tolerances are used where a result is resampled, fitted or stored,
 * and exact comparison where an operation must leave the points alone. Coordinates are in percent
 * of chord, while MeasureShape and ApplyShape work in fractions of it, so 12.0 and 0.12 are the
 * same thickness.
 */
#include "airfoils/airfoil.h"

#include <gtest/gtest.h>

#include <cmath>

#include "airfoils/airfoil_geometry_engine.h"
#include "airfoils/tests/airfoil_test_support.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

// Compares with no tolerance, so it suits checks that nothing was recomputed: a round trip through
// scaling that shifts a last digit already counts as a difference.
bool SamePoints(const CPointArray& a, const CPointArray& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (int i = 0; i < a.GetSize(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  }
  return true;
}

TEST(AirfoilShapeTest, GeneratedFourDigitSectionMeasuresItsFigures) {
  CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12);
  a.ComputeMaxima();
  EXPECT_NEAR(a.MaxSpessore, 12.0, 0.15);
  EXPECT_NEAR(a.MaxSpessoreSuCorda, 30.0, 2.5);
  EXPECT_NEAR(a.MaxCamber, 2.0, 0.05);
  EXPECT_NEAR(a.MaxCamberSuCorda, 40.0, 2.5);

  // The six figures come back in the order ApplyShape takes them: thickness and its position,
  // camber and its position, nose radius, trailing edge gap.
  double t, tPos, c, cPos, r, gap;
  a.MeasureShape(t, tPos, c, cPos, r, gap);
  EXPECT_NEAR(t, 0.12, 0.002);
  EXPECT_NEAR(tPos, 0.30, 0.02);
  // Camber counts from the leftmost point, a little above the chord line.
  EXPECT_NEAR(c, 0.02, 0.002);
  EXPECT_NEAR(cPos, 0.40, 0.02);
  // The closed-form nose radius is 1.1019 t², here 0.0159 of the chord; LeadingEdgeRadius gives
  // the same quantity in percent, about 1.59.
  EXPECT_NEAR(r, 1.1019 * 0.12 * 0.12, 0.004);
  EXPECT_NEAR(gap, 0.0, 1e-9);
  EXPECT_NEAR(a.LeadingEdgeRadius(), 100 * 1.1019 * 0.12 * 0.12, 0.5);

  // Without positive camber the camber figures are 0 at 0; a single lower point leaves the defaults.
  CAirfoil sym = FourDigitAirfoil(0.0, 0.4, 0.12);
  // A flat upper surface over a lower one at or below -0.01 puts the mean line below zero along
  // the whole chord.
  for (int i = 0; i < sym.XYSup.GetSize(); ++i) sym.XYSup[i].y = 0.0;
  for (int i = 0; i < sym.XYInf.GetSize(); ++i) sym.XYInf[i].y = -std::fabs(sym.XYInf[i].y) - 0.01;
  sym.ComputeMaxima();
  EXPECT_EQ(sym.MaxCamber, 0.0);
  EXPECT_EQ(sym.MaxCamberSuCorda, 0.0);
  CAirfoil one = FourDigitAirfoil(0.02, 0.4, 0.12);
  one.XYInf.RemoveAll();
  one.XYInf.AddPoint(50, -3);
  // A stale value, so the zero expected below proves that ComputeMaxima resets the field even when
  // it has too few points to measure.
  one.MaxSpessore = 7;
  one.ComputeMaxima();
  EXPECT_EQ(one.MaxSpessore, 0.0);
  EXPECT_EQ(one.MaxSpessoreSuCorda, 30.0);
  EXPECT_EQ(one.MaxCamberSuCorda, 30.0);
}

TEST(AirfoilShapeTest, ApplyShapeReachesTheNewFigures) {
  CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12);
  double t, tPos, c, cPos, r, gap;
  a.MeasureShape(t, tPos, c, cPos, r, gap);
  // Feeding the measured figures straight back must leave the upper points bit for bit the same,
  // so a figure that already matches may not trigger a rescale.
  CAirfoil same = a;
  same.ApplyShape(t, tPos, c, cPos, r, gap);
  EXPECT_TRUE(SamePoints(same.XYSup, a.XYSup)) << "nothing to change";

  // Thickness, camber and gap change together while both positions and the radius are passed
  // through, which shows that one adjustment does not undo another.
  a.ApplyShape(0.10, tPos, 0.03, cPos, r, 0.01);
  double t2, tPos2, c2, cPos2, r2, gap2;
  a.MeasureShape(t2, tPos2, c2, cPos2, r2, gap2);
  EXPECT_NEAR(t2, 0.10, 0.003);
  EXPECT_NEAR(c2, 0.03, 0.002);
  EXPECT_NEAR(gap2, 0.01, 0.001);
  EXPECT_NEAR(a.XYSup[0].x, a.XYInf[0].x, 1e-12) << "surfaces share the leading edge";
}

TEST(AirfoilShapeTest, NormaliseMovesScalesAndShearsTheChord) {
  CAirfoil a;
  a.Nome = "skew";
  const double pts[][2] = {{10, 2}, {20, 4}, {40, 6}, {60, 7}};
  for (auto& p : pts) a.XYSup.AddPoint(p[0], p[1] + 1);
  for (auto& p : pts) a.XYInf.AddPoint(p[0], p[1] - 1);
  // The ±1 offset above separates the surfaces; the ends are joined again so that the chord runs
  // from (10, 2) to (60, 7).
  a.XYSup[0].y = a.XYInf[0].y = 2;
  a.XYSup[3].y = a.XYInf[3].y = 7;
  EXPECT_FALSE(a.IsNormalised());
  a.Normalise();
  EXPECT_TRUE(a.IsNormalised());
  EXPECT_NEAR(a.XYSup[0].x, 0, 1e-12);
  EXPECT_NEAR(a.XYSup[0].y, 0, 1e-12);
  EXPECT_NEAR(a.XYInf[3].x, 100, 1e-12);
  EXPECT_NEAR(a.XYInf[3].y, 0, 1e-12);
  EXPECT_NEAR(a.XYSup[1].x, 20, 1e-12);
  // The chord is 50 long, so the scale is 2. At x = 20 the chord line is at 0.8·2 + 0.2·7 = 3 and
  // the upper point at 5, giving (5 - 3)·2 = 4. The offset is taken vertically, a shear and not a
  // rotation.
  EXPECT_NEAR(a.XYSup[1].y, 2 * (5 - (0.8 * 2 + 0.2 * 7)), 1e-12);

  const CAirfoil before = a;
  a.Normalise();
  EXPECT_TRUE(SamePoints(a.XYSup, before.XYSup));
  EXPECT_TRUE(SamePoints(a.XYInf, before.XYInf));
}

TEST(AirfoilShapeTest, ValidateReportsEachProblem) {
  RecordingUserInteraction ui;
  // One row per outcome: hard marks an empty name or too few points, while misplaced ends fail
  // softly and only when checkEnds is set.
  struct Case {
    const char* name;
    int upper, lower;
    bool shiftEnds;
    bool checkEnds;
    int result;
    bool hard;
    size_t messages;
  } cases[] = {
      {"ok", 5, 5, false, true, 1, false, 0},  {"", 5, 5, false, true, 0, true, 1},
      {"few", 2, 5, false, true, 0, true, 1},  {"few", 2, 1, false, true, 0, true, 2},
      {"ends", 5, 5, true, true, 0, false, 4}, {"ends", 5, 5, true, false, 1, false, 0},
  };
  for (const Case& c : cases) {
    CAirfoil a;
    a.Nome = c.name;
    // The divisor is held at 1 or more because a one-point surface would otherwise compute 0/0.
    // With shiftEnds the x values run from 1 to 101, so both ends of both surfaces are off, hence
    // four messages.
    for (int i = 0; i < c.upper; ++i) a.XYSup.AddPoint(100.0 * i / std::max(1, c.upper - 1) + (c.shiftEnds ? 1 : 0), 1);
    for (int i = 0; i < c.lower; ++i) a.XYInf.AddPoint(100.0 * i / std::max(1, c.lower - 1) + (c.shiftEnds ? 1 : 0), -1);
    ui.messages.clear();
    // Starts as true so that the rows expecting false prove Validate writes the flag.
    bool hard = true;
    EXPECT_EQ(a.Validate(hard, c.checkEnds), c.result) << c.name;
    EXPECT_EQ(hard, c.hard) << c.name;
    EXPECT_EQ(ui.messages.size(), c.messages) << c.name;
    if (c.messages == 4) {
      EXPECT_TRUE(ui.Saw("Last X lower coordinate  not equal to 100."));
    }
  }
}

TEST(AirfoilShapeTest, TrailingEdgeGapAndTitleLines) {
  CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12);
  a.XYSup[a.XYSup.GetSize() - 1].y = 0.6;
  a.XYInf[a.XYInf.GetSize() - 1].y = -0.4;
  EXPECT_DOUBLE_EQ(a.TrailingEdgeGap(), 1.0);
  EXPECT_DOUBLE_EQ(a.RelativeTrailingEdgeGap(), 0.01);
  CAirfoil empty;
  EXPECT_EQ(empty.TrailingEdgeGap(), -1.0);
  EXPECT_EQ(empty.LeadingEdgeRadius(), -1.0);

  // A minus sign or a letter makes a line a title even where it would parse as a number, as "-1"
  // and "1e-3" show; digits, dots and white space alone do not.
  struct Case {
    const char* line;
    bool title;
  } cases[] = {{"RG-15", true}, {"1.0 0.0", false}, {"  12.5\t3 ", false}, {"-1", true}, {"1e-3", true},
               {"\t. \r", false}};
  for (const Case& c : cases) EXPECT_EQ(CAirfoil::IsTitleLine(c.line), c.title) << c.line;
}

TEST(AirfoilSettingsTest, KeysRoundTrip) {
  TempDir dir;
  // The semicolon, quotes, non-ASCII letter and, in the note, the equals sign are characters that
  // settings syntax could misread.
  CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 21, "Clark; \"Y\" é");
  a.Note = "notes = with equals";
  a.ComputeMaxima();
  {
    // The writer lives in its own scope and the reader below loads the file afresh, so the values
    // compared come from disk and not from the writer's cache.
    CSettingsFile file(dir.File("p.ini"), true);
    file.LoadCache();
    ASSERT_TRUE(a.WriteToSettings(file, "Pannello_#0_ProfiloInizio"));
    ASSERT_TRUE(file.SaveCache());
  }
  CSettingsFile file(dir.File("p.ini"), true);
  ASSERT_TRUE(file.LoadCache());
  EXPECT_EQ(file.GetInt("Pannello_#0_ProfiloInizio", "XYSup_NumItems", 0), 21);
  CAirfoil b;
  b.Id = 17;
  ASSERT_TRUE(b.ReadFromSettings(file, "Pannello_#0_ProfiloInizio"));
  EXPECT_EQ(b.Id, 17) << "not touched";
  EXPECT_EQ(b.Nome, a.Nome);
  EXPECT_EQ(b.Note, a.Note);
  EXPECT_NEAR(b.MaxSpessore, a.MaxSpessore, 1e-8);
  ASSERT_EQ(b.XYInf.GetSize(), a.XYInf.GetSize());
  for (int i = 0; i < a.XYInf.GetSize(); ++i) EXPECT_NEAR(b.XYInf[i].y, a.XYInf[i].y, 1e-8);

  // A missing section still returns true and yields an empty airfoil, so the return value alone
  // does not tell a caller that nothing was stored.
  CAirfoil none;
  ASSERT_TRUE(none.ReadFromSettings(file, "Missing"));
  EXPECT_TRUE(none.Nome.empty());
  EXPECT_EQ(none.XYSup.GetSize(), 0);
}

TEST(AirfoilRepanelTest, GivesTheNodeCountAndKeepsTheEnds) {
  for (int nodes : {140, 260}) {
    CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 81);
    // Copied before Repanel, which replaces the points of both surfaces.
    const CPoint2D teUpper = a.XYSup[a.XYSup.GetSize() - 1];
    const CPoint2D teLower = a.XYInf[a.XYInf.GetSize() - 1];
    ASSERT_TRUE(a.Repanel(nodes, 1.0f, 0.15f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f));
    // No node falls on the leading edge of this cambered section: the
    // nearest node moves onto it, and the surfaces share it.
    EXPECT_EQ(a.XYSup.GetSize() + a.XYInf.GetSize() - 1, nodes) << "the leading edge is shared";
    EXPECT_EQ(a.XYSup[0].x, a.XYInf[0].x);
    EXPECT_EQ(a.XYSup[0].y, a.XYInf[0].y);
    EXPECT_NEAR(a.XYSup[a.XYSup.GetSize() - 1].x, teUpper.x, 1e-9);
    EXPECT_NEAR(a.XYSup[a.XYSup.GetSize() - 1].y, teUpper.y, 1e-9);
    EXPECT_NEAR(a.XYInf[a.XYInf.GetSize() - 1].x, teLower.x, 1e-9);
    EXPECT_NEAR(a.XYInf[a.XYInf.GetSize() - 1].y, teLower.y, 1e-9);
    for (int i = 1; i < a.XYInf.GetSize(); ++i) ASSERT_GT(a.XYInf[i].x, a.XYInf[i - 1].x);
    a.ComputeMaxima();
    EXPECT_NEAR(a.MaxSpessore, 12.0, 0.15);
  }
  // Resample via the engine asks for twice the surface count.
  CAirfoil r = FourDigitAirfoil(0.02, 0.4, 0.12, 81);
  r.Resample(70, true);
  EXPECT_EQ(r.XYSup.GetSize() + r.XYInf.GetSize() - 1, 140);
  // Without the engine each surface is thinned below n.
  CAirfoil t = FourDigitAirfoil(0.02, 0.4, 0.12, 81);
  t.Resample(40, false);
  EXPECT_LT(t.XYSup.GetSize(), 40);
  EXPECT_LT(t.XYInf.GetSize(), 40);
  EXPECT_EQ(t.XYSup[t.XYSup.GetSize() - 1].x, 100.0);
}

TEST(AirfoilRepanelTest, SharpNoseKeepsItsCorner) {
  // A double wedge whose nose is stored twice, the form of a corner.
  CAirfoil a;
  a.Nome = "wedge";
  for (int i = 0; i <= 30; ++i) {
    const double x = 100.0 * i / 30.0;
    // Zero at both ends with a peak of 6 near x = 42, where (x/100)^0.8 is 0.5; the lower surface
    // has half that depth.
    const double t = 6.0 * std::sin(3.14159265358979 * std::pow(x / 100.0, 0.8));
    a.XYSup.AddPoint(x, t);
    a.XYInf.AddPoint(x, -0.5 * t);
  }
  a.XYSup.InsertPoint(0, 0.0, 0.0);
  ASSERT_TRUE(a.Repanel(140, 1.0f, 0.15f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f));
  bool corner = false;
  // Searches the whole upper surface, since the corner need not be its first point, and asks for
  // exactly (0, 0): a node merely close to the nose would have rounded it off.
  for (int i = 0; i < a.XYSup.GetSize(); ++i) corner = corner || (a.XYSup[i].x == 0.0 && a.XYSup[i].y == 0.0);
  EXPECT_TRUE(corner);
  EXPECT_EQ(a.XYInf[0].x, 0.0);
  EXPECT_EQ(a.XYInf[0].y, 0.0);
  EXPECT_EQ(a.XYSup.GetSize() + a.XYInf.GetSize() - 1, 141) << "one node more for the corner";
}

TEST(AirfoilRepanelTest, FailureKeepsTheInputAirfoil) {
  RecordingUserInteraction ui;
  for (int nodes : {301, 2, 0}) {
    // More points a side than the engine loads: the thinning must not stick.
    CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 200);
    const CAirfoil before = a;
    EXPECT_FALSE(a.Repanel(nodes, 1.0f, 0.15f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f)) << nodes;
    EXPECT_TRUE(SamePoints(a.XYSup, before.XYSup)) << nodes;
    EXPECT_TRUE(SamePoints(a.XYInf, before.XYInf)) << nodes;
  }
  // 140 nodes succeed in the tests above, so here the failure comes from the missing points.
  CAirfoil empty;
  EXPECT_FALSE(empty.Repanel(140, 1.0f, 0.15f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(empty.XYSup.GetSize(), 0);
}

}  // namespace
