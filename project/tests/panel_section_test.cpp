// Panel sections built from the panels' airfoils: end sections, the
// stations' interpolated sections, their outlines, tilts and washout.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "airfoils/tests/airfoil_test_support.h"
#include "project/progetto.h"
#include "project/tests/wing_fixture.h"
#include "project/tests/wing_test_env.h"
#include "wing/panel_section.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"

namespace {

// Two tapered panels, 300 and 250 mm, chords 250 -> 200 -> 150.
const std::vector<PanelPlan> kTwoPanels = {{300.0, 20.0, 220.0, 0.05, {0.0, 100.0, 200.0, 300.0}},
                                           {250.0, 50.0, 200.0, 0.15, {0.0, 125.0, 250.0}}};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// read the airfoil is returned all the same, so a caller that depends on the points checks their
// number itself.
CAirfoil ReadTestAirfoil(const std::string& file) {
  CAirfoil a;
  const std::string path = TestdataAirfoil(file);
  EXPECT_TRUE(FixtureExists(path));
  EXPECT_EQ(a.ReadDat(path, false, true, false), 1) << path;
  return a;
}

class PanelSectionsTest : public ::testing::Test {
 protected:
  CPannelli& Panels() { return project->Pannelli; }
  CPanelSection& Station(int panel, int station) { return Panels().items[panel]->Centine.items[station]->Section; }

  // The order of these two members matters: project is built from env.Archive(), so env has to
  // exist first and is destroyed last.
  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};

// Positive signed area of the outline's vertices: clockwise with y up.
double OutlineSignedArea(const CQvxCurve& region) {
  CPointArray v;
  region.GetVertexPoints(v);
  return v.SignedArea();
}

// Root and tip are functions and not ready-made airfoils, so that the files are read, and their
// EXPECT checks run, inside the test instead of during static initialisation.
struct WingCase {
  const char* name;
  std::function<CAirfoil()> root, tip;
};

const WingCase kWings[] = {
    {"NACA 2412 / 0012", [] { return FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"); },
     [] { return FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"); }},
    {"RG-15 / HN-354", [] { return ReadTestAirfoil("RG-15.dat"); }, [] { return ReadTestAirfoil("HN-354.dat"); }},
};

TEST_F(PanelSectionsTest, EverySectionIsAClosedClockwiseOutlineInterpolatedFromThePanelEnds) {
  for (const auto& wing : kWings) {
    SCOPED_TRACE(wing.name);
    const CAirfoil root = wing.root(), tip = wing.tip();
    ASSERT_GE(root.XYSup.GetSize(), 2);
    ASSERT_GE(tip.XYSup.GetSize(), 2);
    BuildWing(*project, kTwoPanels, root, tip);
    ASSERT_EQ(CreateSections(Panels()), 1);
    // Every station must have this same number of points on both surfaces, whatever airfoil it
    // came from. Interpolation pairs points by index and fails when the counts differ.
    const int n = project->GetOutlinePointCount();
    for (int i = 0; i < Panels().GetSize(); ++i) {
      const CPannello& p = *Panels().items[i];
      const CPanelSection& a = p.RootSection;
      const CPanelSection& b = p.TipSection;
      ASSERT_TRUE(a.Valid && b.Valid) << "panel " << i;
      for (int j = 0; j < p.Centine.GetSize(); ++j) {
        SCOPED_TRACE("panel " + std::to_string(i) + " station " + std::to_string(j));
        const CPanelSection& s = p.Centine.items[j]->Section;
        ASSERT_EQ(s.Upper.GetSize(), n);
        ASSERT_EQ(s.Lower.GetSize(), n);
        ASSERT_EQ(s.Outline.GetKind(), drawing::kKindRegion);
        EXPECT_TRUE(s.Outline.IsClosed());
        EXPECT_GT(OutlineSignedArea(s.Outline), 0.0);
        CQvxCurve loop;
        // The region's boundary is copied into a plain polyline to ask whether it crosses itself.
        // A closed outline with the right area sign could still have a loop at the nose or the
        // tail.
        loop.SetPolylineCurve(s.Outline.GetCurve());
        EXPECT_TRUE(loop.IsSimpleClosedOutline());
        // Chord: from the nose at 0 to the trailing edge at the planform chord.
        const CRectD box = s.Outline.GetExtents();
        EXPECT_NEAR(box.left, 0.0, 0.05 * s.ChordMM / 100.0 + 0.05);
        EXPECT_NEAR(box.right, s.ChordMM, 0.05);
        // Thickness: the ends' maxima blended by the chord fraction.
        const double f = (s.ChordMM - a.ChordMM) / (b.ChordMM - a.ChordMM);
        const double want = f * b.GetMaxThickness() + (1.0 - f) * a.GetMaxThickness();
        EXPECT_NEAR(s.GetMaxThickness(), want, 0.02 + 1e-3 * want);
      }
    }
  }
}

TEST_F(PanelSectionsTest, JoiningTypeTiltsTheRibs) {
  struct Case {
    int joining;
    std::vector<std::vector<double>> tilts;  // per panel, per station
  };
  // The panels have dihedrals of 0.05 and 0.15 rad, and a tilt is measured from the rib position
  // square to the panel. Type 0 therefore gives 0 and type 1, with upright ribs, gives minus the
  // dihedral. For type 2 the joint takes half the break, (0.15 - 0.05) / 2 = 0.05, positive on the
  // inner panel and negative on the outer one.
  const Case cases[] = {
      {0, {{0, 0, 0, 0}, {0, 0, 0}}},
      {1, {{-0.05, -0.05, -0.05, -0.05}, {-0.15, -0.15, -0.15}}},
      // The root rib stands vertical in the fuselage; the joint ribs bisect the break.
      {2, {{-0.05, 0, 0, 0.05}, {-0.05, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("joining type " + std::to_string(c.joining));
    project->JoiningType = c.joining;
    BuildWing(*project, kTwoPanels, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"),
              FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
    ASSERT_EQ(CreateSections(Panels()), 1);
    for (size_t i = 0; i < c.tilts.size(); ++i) {
      for (size_t j = 0; j < c.tilts[i].size(); ++j) {
        const CPanelSection& s = Station(static_cast<int>(i), static_cast<int>(j));
        const double v = c.tilts[i][j];
        EXPECT_NEAR(s.VerticalAngle, v, 1e-12) << i << "/" << j;
        // An untilted rib has its normal straight along the panel's span, (1, 0). A tilt of 0.05
        // turns it to about (0.99875, 0.04998).
        EXPECT_NEAR(s.PlaneNormal.x, std::cos(v), 1e-12);
        EXPECT_NEAR(s.PlaneNormal.z, std::sin(v), 1e-12);
        // The flag is checked in one direction only: a zero angle must leave it at 0, while this
        // test says nothing about it for other angles.
        if (v == 0.0) {
          EXPECT_EQ(s.IsTilted, 0) << i << "/" << j;
        }
      }
    }
  }
}

TEST_F(PanelSectionsTest, TiltedJointRibIsLoftedInItsOwnPlane) {
  project->JoiningType = 2;
  BuildWing(*project, kTwoPanels, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"),
            FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
  ASSERT_EQ(CreateSections(Panels()), 1);
  // The last station of the first panel, where the rib bisects the dihedral break and so tilts by
  // 0.05 rad.
  const CPanelSection& joint = Station(0, 3);
  ASSERT_EQ(joint.IsTilted, 1);
  ASSERT_EQ(joint.TiltedOutline.GetKind(), drawing::kKindRegion);
  // Measured along the tilted plane the rib is a little taller, never shorter.
  const CRectD flat = joint.Outline.GetExtents(), tilted = joint.TiltedOutline.GetExtents();
  EXPECT_NEAR(tilted.right - tilted.left, flat.right - flat.left, 0.5);
  EXPECT_GE(tilted.Height(), flat.Height() - 0.05);
  // A cut tilted by 0.05 rad is longer by 1 / cos(0.05) = 1.00125, so a rib 24 mm high gains only
  // 0.03 mm. The allowances of 0.05 and 0.5 mm are there for the fitted curves, not for the tilt.
  EXPECT_LE(tilted.Height(), flat.Height() / std::cos(0.05) + 0.5);
  // Lofting a tilted rib works across several stations, so all of them are checked: none may keep
  // loft points once the sections are built.
  for (const auto& p : Panels().items)
    for (const auto& c : p->Centine.items) EXPECT_TRUE(c->Section.LoftPoints.IsEmpty());
}

TEST_F(PanelSectionsTest, WashoutTransitionKeepsItsQuantityLinearAlongTheSpan) {
  // One tapered panel washed out from 0 to -3 degrees.
  const double washout = -3.0 * 3.14159265358979 / 180.0;
  const double p = project->WashoutApplicationPerc;
  struct Case {
    WashoutTransition kind;
    const char* what;
    std::function<double(const CPanelSection&)> quantity;
  };
  // The rise is the height the trailing edge moves when the section turns about a point at
  // fraction p of the chord. With p = 0.25, a chord of 200 mm and -3 degrees it is 0.75 * sin(-3
  // deg) * 200 = -7.85 mm.
  const Case cases[] = {
      {WashoutTransition::Angle, "angle", [](const CPanelSection& s) { return s.WashoutAngle; }},
      {WashoutTransition::TrailingEdgeRise, "trailing-edge rise",
       [p](const CPanelSection& s) { return (1.0 - p) * std::sin(s.WashoutAngle) * s.ChordMM; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BuildWing(*project, {{400.0, 100.0, 220.0, 0.0, EvenStations(400.0, 9)}},
              FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"), FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
    CPannello& panel = *Panels().items[0];
    // Set after BuildWing, which lays out the panel afresh for each case, and before
    // CreateSections, which reads both values.
    panel.WashoutAngoloFine = washout;
    panel.WashoutTransitionKind = c.kind;
    ASSERT_EQ(CreateSections(Panels()), 1);
    const double atRoot = c.quantity(panel.RootSection), atTip = c.quantity(panel.TipSection);
    // With equal ends a constant quantity would meet the linear check below and the test would
    // prove nothing.
    ASSERT_NE(atRoot, atTip);
    for (const auto& station : panel.Centine.items) {
      const CPanelSection& s = station->Section;
      // For the angle kind, a station at 100 of 400 mm must have a quarter of the washout, -0.75
      // degrees. For the rise kind the angle itself is not linear, because the chord shrinks along
      // the span.
      EXPECT_NEAR(c.quantity(s), atRoot + (atTip - atRoot) * s.PositionMM / panel.LunghezzaMM, 1e-9)
          << "at " << s.PositionMM;
    }
  }
}

// Compares without a tolerance: the stored airfoils must be untouched, and even a harmless-looking
// rescale and back would change the last digits.
bool SamePoints(const CPointArray& a, const CPointArray& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (int i = 0; i < a.GetSize(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

TEST_F(PanelSectionsTest, BuildingTheSectionsLeavesThePanelsAirfoilsAsStored) {
  const CAirfoil root = ReadTestAirfoil("RG-15.dat"), tip = ReadTestAirfoil("HN-354.dat");
  BuildWing(*project, kTwoPanels, root, tip);
  ASSERT_EQ(CreateSections(Panels()), 1);
  // Only the wing's outer ends are compared, as these are the two airfoils handed to BuildWing.
  const CAirfoil& storedRoot = Panels().items.front()->ProfiloInizio;
  const CAirfoil& storedTip = Panels().items.back()->ProfiloFine;
  EXPECT_TRUE(SamePoints(storedRoot.XYSup, root.XYSup) && SamePoints(storedRoot.XYInf, root.XYInf));
  EXPECT_TRUE(SamePoints(storedTip.XYSup, tip.XYSup) && SamePoints(storedTip.XYInf, tip.XYInf));
}

TEST_F(PanelSectionsTest, ConstantChordPanelBlendsThicknessBySpan) {
  // Equal end chords give no chord fraction; the thickness follows the span.
  project->CordaRootMM = 200.0;
  BuildWing(*project, {{400.0, 0.0, 200.0, 0.0, {0.0, 100.0, 200.0, 400.0}}},
            FourDigitAirfoil(0.0, 0.0, 0.15, 61, "NACA 0015"), FourDigitAirfoil(0.0, 0.0, 0.09, 61, "NACA 0009"));
  ASSERT_EQ(CreateSections(Panels()), 1);
  const CPannello& panel = *Panels().items[0];
  const double t0 = panel.RootSection.GetMaxThickness(), t1 = panel.TipSection.GetMaxThickness();
  for (const auto& station : panel.Centine.items) {
    const CPanelSection& s = station->Section;
    // A blend by chord would compute 0 / 0 here and fill the surfaces with NaN, so each coordinate
    // is checked before the thickness is.
    for (const CPointArray* surface : {&s.Upper, &s.Lower})
      for (int i = 0; i < surface->GetSize(); ++i)
        ASSERT_TRUE(std::isfinite((*surface)[i].x) && std::isfinite((*surface)[i].y)) << s.PositionMM;
    // The nominal thicknesses are 30 mm at the root and 18 mm at the tip, so the station at 100 mm
    // should have 30 - 12 * 0.25 = 27 mm.
    EXPECT_NEAR(s.GetMaxThickness(), t0 + (t1 - t0) * s.PositionMM / 400.0, 0.02) << s.PositionMM;
  }
}

TEST_F(PanelSectionsTest, SpacedNoseTemplatesStandEvenlyAtMostTheSpacingApart) {
  struct Case {
    double length, spacing;
    int templates;
  };
  // trunc(length / spacing) stations between the first and the last.
  const Case cases[] = {{300.0, 50.0, 8}, {340.0, 50.0, 8}, {40.0, 50.0, 2}};
  project->NTApplyInterpoled = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    project->SpaceInterpoledMM = c.spacing;
    BuildWing(*project, {{c.length, 20.0, 220.0, 0.0, {0.0, c.length / 2, c.length}}},
              FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"), FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
    ASSERT_EQ(CreateSections(Panels()), 1);
    CPannello& panel = *Panels().items[0];
    ASSERT_EQ(panel.BuildSpacedNoseTemplates(0), 1);
    const auto& stations = panel.CentineNoseTemplates.items;
    ASSERT_EQ(static_cast<int>(stations.size()), c.templates);
    // 300 / 50 gives 6 inner stations plus the two ends, 8 in all and a step of 300 / 7 = 42.9 mm.
    // 340 / 50 is cut to 6 as well, with a step of 48.6 mm. 40 / 50 is cut to 0, which leaves only
    // the ends, 40 mm apart.
    const double step = c.length / (c.templates - 1);
    EXPECT_LE(step, c.spacing + 1e-9);
    for (size_t k = 0; k < stations.size(); ++k) {
      const CPanelSection& s = stations[k]->Section;
      EXPECT_NEAR(s.PositionMM, step * k, 1e-6);
      ASSERT_EQ(s.NoseTemplate.GetKind(), drawing::kKindRegion) << k;
      EXPECT_EQ(s.NoseTemplate.GetRegionFillColor(), 83);
      // The template wraps the nose from outside: in front of it, never inside the rib.
      const CRectD box = s.Outline.GetExtents();
      // The first probe lies ahead of the nose and must be in the template. The next two lie on
      // the mean line, well within the rib, and must not be.
      EXPECT_TRUE(s.NoseTemplate.IsInsideRegion(CPoint2D(-0.1 * s.ChordMM, 0.0))) << k;
      EXPECT_FALSE(s.NoseTemplate.IsInsideRegion(CPoint2D(0.1 * s.MaxThicknessX, s.MeanLineYAt(0.1 * s.MaxThicknessX))));
      EXPECT_FALSE(s.NoseTemplate.IsInsideRegion(CPoint2D(0.5 * s.MaxThicknessX, s.MeanLineYAt(0.5 * s.MaxThicknessX))));
      EXPECT_LT(s.NoseTemplate.GetExtents().right, box.right);
    }
  }
}

// A section of the first panel with hand-made surfaces of n points each.
class SectionShapeTest : public PanelSectionsTest {
 protected:
  // Lays out the panel without creating its sections. The tests work on a separate section that
  // only borrows the panel as its owner; the project keeps the ownership.
  void SetUp() override {
    BuildWing(*project, {{300.0, 20.0, 220.0, 0.0, {0.0, 300.0}}}, FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"),
              FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
    section.owner = Panels().items[0].get();
  }
  void MakeLens(int n, double thickness, double teGap) {
    section.Upper.RemoveAll();
    section.Lower.RemoveAll();
    for (int i = 0; i < n; ++i) {
      const double x = 100.0 * i / (n - 1);
      // A sine bulge plus a wedge that opens from 0 at the nose to teGap at x = 100. An odd n puts
      // a point exactly at x = 50, where the sine is 1: with n = 51 that is index 25 and the
      // thickness there is the full value asked for. n must be at least 2 because x divides by n -
      // 1.
      const double half = thickness / 2 * std::sin(3.14159265358979 * x / 100.0) + teGap / 2 * x / 100.0;
      section.Upper.AddPoint(x, half);
      section.Lower.AddPoint(x, -half);
    }
    // Set by hand, since the surfaces did not come from the section's own build.
    section.Valid = 1;
  }
  CPanelSection section;
};

TEST_F(SectionShapeTest, TrailingEdgeThicknessMovesOnlyTheRearThird) {
  MakeLens(50, 10.0, 0.0);
  const CPointArray before = section.Upper;
  ASSERT_EQ(section.SetTEThickness(1.5), 1);
  EXPECT_NEAR(section.Upper[49].y - section.Lower[49].y, 1.5, 1e-9);
  // With 50 points, index 33 lies at x = 67.3 and index 34 at 69.4. The front points must keep
  // their exact values, hence EXPECT_EQ, and the first change shows at index 34.
  for (int i = 0; i <= 33; ++i) EXPECT_EQ(section.Upper[i].y, before[i].y) << i;
  EXPECT_NE(section.Upper[34].y, before[34].y);
  // A crossed trailing edge is refused and left alone.
  section.Upper[49].y = section.Lower[49].y - 0.01;
  const double crossed = section.Upper[49].y;
  EXPECT_EQ(section.SetTEThickness(1.0), 0);
  EXPECT_EQ(section.Upper[49].y, crossed);
}

TEST_F(SectionShapeTest, MaximumThicknessScalesBothSurfacesUnlessWithinTolerance) {
  struct Case {
    double target, want;
  };
  // The last target is only 0.005 mm away from the present 10 mm. That counts as already reached:
  // the call reports success and leaves the thickness at 10.
  const Case cases[] = {{12.0, 12.0}, {5.0, 5.0}, {10.005, 10.0}};
  for (const auto& c : cases) {
    MakeLens(51, 10.0, 0.0);
    ASSERT_EQ(section.SetMaxThickness(c.target), 1);
    int at = -1;
    EXPECT_NEAR(section.GetMaxThickness(&at), c.want, 1e-9) << c.target;
    // Scaling must not move the thickest place, which stays at the middle point of the 51.
    EXPECT_EQ(at, 25);
  }
}

TEST_F(SectionShapeTest, InterpolatingBetweenSectionsOfDifferentCountsFailsAndClearsValid) {
  CPanelSection a, b;
  a.owner = b.owner = section.owner;
  // The fixture's section serves as the workshop: each lens is made in it and then copied out, 40
  // points into a and 41 into b.
  MakeLens(40, 10.0, 0.0);
  a.CopyFrom(section);
  MakeLens(41, 8.0, 0.0);
  b.CopyFrom(section);
  a.PositionMM = 0.0;
  b.PositionMM = 300.0;
  section.PositionMM = 150.0;
  EXPECT_EQ(section.InterpolateSection(&a, &b), 0);
  // MakeLens had left Valid at 1, so a 0 here shows that the failed call cleared it.
  EXPECT_EQ(section.Valid, 0);
}

TEST_F(SectionShapeTest, AirfoilWithoutNameLeavesTheSectionAsItWas) {
  MakeLens(20, 10.0, 0.0);
  CAirfoil unnamed = FourDigitAirfoil(0.0, 0.0, 0.12);
  unnamed.Nome.clear();
  // The call returns 1 although it builds nothing. The position is still set from the fraction,
  // 0.5 * 300 = 150 mm, while the surfaces and Valid stay as MakeLens left them.
  EXPECT_EQ(section.BuildAirfoilOutline(unnamed, 200.0, 0.5), 1);
  EXPECT_EQ(section.Upper.GetSize(), 20);
  EXPECT_EQ(section.Valid, 1);
  EXPECT_DOUBLE_EQ(section.PositionMM, 150.0);
}

TEST_F(SectionShapeTest, MatchLobesPutsTheThicknessPositionOnOneIndex) {
  project->RibsInterpolationType = 1;
  const int n = project->GetOutlinePointCount();
  for (double split : {30.0, 42.0}) {
    SCOPED_TRACE(split);
    CAirfoil airfoil = FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412");
    airfoil.MaxSpessoreSuCorda = split;
    ASSERT_EQ(section.BuildAirfoilOutline(airfoil, 200.0, 0.0), 1);
    ASSERT_EQ(section.Upper.GetSize(), n);
    CAirfoil panelled(airfoil);
    // Repeats the repanelling to learn which points the outline was divided at. The check holds
    // only while these arguments produce the same points as BuildAirfoilOutline does.
    panelled.Repanel(270, 1.0f, 0.15f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f);
    double lastBefore = 0.0;
    for (int i = 0; i < panelled.XYSup.GetSize() && panelled.XYSup[i].x <= split; ++i) lastBefore = panelled.XYSup[i].x;
    // Airfoil x is in percent of the chord, so a 200 mm chord gives the factor 2. If the last
    // point at or before a split of 30 were at 29.1, index n / 2 - 1 would have to lie at 58.2 mm.
    EXPECT_NEAR(section.Upper[n / 2 - 1].x, lastBefore * 2.0, 1e-6);
  }
  // A split before the first point leaves no front part.
  CAirfoil early = FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412");
  early.MaxSpessoreSuCorda = -1.0;
  EXPECT_EQ(section.BuildAirfoilOutline(early, 200.0, 0.0), 0);
}

TEST(Thin3DRowTest, KeepsTheNoseDenseAndTheRearSparse) {
  CPoint3DArray row;
  // Each point carries its own index as x, so the values left afterwards tell which points were
  // kept.
  for (int i = 0; i < 100; ++i) row.AddXYZ(i, 0, 0);
  Thin3DRow(row);
  std::vector<int> kept;
  for (int i = 0; i < row.GetSize(); ++i) kept.push_back(static_cast<int>(row[i].x));
  // Everything is kept up to 10, then every second point up to 22, every third up to 43 and every
  // fourth up to 99. That leaves 38 of 100 points, both ends among them.
  const std::vector<int> want = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 14, 16, 18, 20, 22, 25, 28, 31,
                                 34, 37, 40, 43, 47, 51, 55, 59, 63, 67, 71, 75, 79, 83, 87, 91, 95, 99};
  EXPECT_EQ(kept, want);
}

TEST_F(PanelSectionsTest, ThreeDRowsPlaceTheSectionByWashoutDihedralAndElevation) {
  BuildWing(*project, kTwoPanels, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"),
            FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
  // Gives the second panel a washout that grows towards its tip, so the middle station used below
  // has an angle to turn by.
  Panels().items[1]->WashoutAngoloFine = -0.04;
  ASSERT_EQ(CreateSections(Panels()), 1);
  const CCentina& station = *Panels().items[1]->Centine.items[1];
  CPanelSection s;
  // Build3DPoints runs on a copy, so the station keeps its own section unchanged.
  s.CopyFrom(station.Section);
  // Without a real elevation and washout, the turned and raised cases would give the same points
  // as the plain one and could not fail.
  ASSERT_GT(s.ElevationMM, 1.0);
  ASSERT_LT(s.WashoutAngle, -0.01);
  const CPoint3D offset(5.0, -3.0, 2.0);
  const double span = station.GetSpanPosition(true);
  // The trailing-edge point of the upper surface, placed by hand.
  const CPoint2D te = *s.UpperBase.GetLast();
  struct Case {
    bool turn, raise;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(std::to_string(c.turn) + std::to_string(c.raise));
    ASSERT_EQ(s.Build3DPoints(station, offset, false, c.turn, c.raise, false), 1);
    ASSERT_EQ(s.Upper3D.GetSize(), s.Lower3D.GetSize());
    ASSERT_EQ(s.Mid3D.GetSize(), s.Upper3D.GetSize());
    double x = te.x, y = 0.0, z = te.y;
    if (c.turn) {
      // The order of steps matters. Washout first turns the point in the section's plane about the
      // pivot, then dihedral tips the resulting height out of that plane, and only then is the
      // elevation added. Raising earlier would tip the elevation too and shift the point sideways.
      const double w = s.WashoutAngle, dx = x - s.WashoutPivot.x, dz = z - s.WashoutPivot.y;
      x = s.WashoutPivot.x + dx * std::cos(w) - dz * std::sin(w);
      z = s.WashoutPivot.y + dx * std::sin(w) + dz * std::cos(w);
      const double d = s.DihedralAngle;
      y = -z * std::sin(d);
      z = z * std::cos(d);
    }
    if (c.raise) z += s.ElevationMM;
    // The trailing-edge point is the last but one of the row, as one more point follows it.
    const CPoint3D& got = s.Upper3D[s.Upper3D.GetSize() - 2];
    EXPECT_NEAR(got.x, x - s.PlanLEY + offset.x, 1e-9);
    EXPECT_NEAR(got.y, y + span + offset.y, 1e-9);
    EXPECT_NEAR(got.z, z + offset.z, 1e-9);
  }
}

// Expects x0 < x1 and y0 < y1, as it passes the differences on as width and height. ASSERT needs a
// void function and leaves only this helper, so after a failure the calling test goes on with the
// list unchanged.
void AddRectangleRegion(CQvxCurves& list, double x0, double y0, double x1, double y1) {
  CQvxCurve box, region;
  box.MakeRectangle(CPoint2D(x0, y0), x1 - x0, y1 - y0, 0.0, 0.0);
  ASSERT_TRUE(region.MakeRegion(box, false, false, 0));
  list.AddCopy(region, nullptr, -999);
}

double TotalArea(const CQvxCurves& list) {
  double a = 0.0;
  for (int i = 0; i < list.GetCount(); ++i) a += list.GetAt(i)->GetArea();
  return a;
}

TEST_F(PanelSectionsTest, StageChainCutsEachKindFromThePreviousStage) {
  BuildWing(*project, kTwoPanels, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"),
            FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
  ASSERT_EQ(CreateSections(Panels()), 1);
  CPanelSection& s = Station(0, 1);
  const double full = s.Outline.GetArea();
  const double chord = s.ChordMM;
  // Side 1 loses its nose to a leading edge; side 0 is split by a spar slot
  // whose rear piece is a sliver below the smallest kept area.
  AddRectangleRegion(s.LECuts[1], -5.0, -50.0, 10.0, 50.0);
  // Ends 1 mm before the trailing edge, so the piece left behind the slot is the sliver that has
  // to be dropped.
  AddRectangleRegion(s.SparCuts[0], 80.0, -50.0, chord - 1.0, 50.0);
  // The order is fixed: each stage cuts the outlines the one before it has produced, so every
  // stage is run even where it has no cuts of its own.
  ASSERT_EQ(s.ApplySheetings(), 1);
  ASSERT_EQ(s.ApplyLE(), 1);
  ASSERT_EQ(s.ApplyTE(), 1);
  ASSERT_EQ(s.ApplySpars(), 1);
  ASSERT_EQ(s.ApplySlots(), 1);
  CQvxCurves holes(CQvxCurves::ChildTag{});
  CQvxCurve circle, hole;
  circle.MakeCircle(CPoint2D(40.0, s.MeanLineYAt(40.0)), 4.0);
  ASSERT_TRUE(hole.MakeRegion(circle, false, false, 0));
  holes.AddCopy(hole, nullptr, -999);
  // Side 0 gets one round hole. Side 1 is given no list at all, which must pass its slot outlines
  // through unchanged.
  ASSERT_EQ(s.ApplyHoles(0, &holes), 1);
  ASSERT_EQ(s.ApplyHoles(1, nullptr), 1);

  EXPECT_NEAR(s.SheetedOutline[0].GetArea(), full, 1e-6);
  EXPECT_NEAR(s.LEOutline[0].GetArea(), full, 1e-6);
  EXPECT_LT(s.LEOutline[1].GetArea(), full - 10.0);
  EXPECT_NEAR(s.TEOutline[1].GetArea(), s.LEOutline[1].GetArea(), 1e-6);
  // The slot splits the outline in two. Only the front piece, which ends at 80 mm, is large enough
  // to stay.
  ASSERT_EQ(s.SparOutlines[0].GetCount(), 1);
  EXPECT_LT(s.SparOutlines[0].GetAt(0)->GetExtents().right, 80.0 + 0.1);
  ASSERT_EQ(s.SparOutlines[1].GetCount(), 1);
  // Side 1 has only its nose cut, so the later stages must hand that area on unchanged.
  EXPECT_NEAR(TotalArea(s.SlotOutlines[1]), s.LEOutline[1].GetArea(), 1e-6);
  EXPECT_NEAR(TotalArea(s.HoleOutlines[0]), TotalArea(s.SlotOutlines[0]) - circle.GetArea(), 0.5);
  EXPECT_NEAR(TotalArea(s.HoleOutlines[1]), TotalArea(s.SlotOutlines[1]), 1e-6);
  for (const CQvxCurve* e : {&s.SheetedOutline[0], &s.LEOutline[1], s.SparOutlines[0].GetAt(0), s.HoleOutlines[0].GetAt(0)})
    EXPECT_EQ(e->GetRegionFillColor(), 40);
}

// A side whose source and cuts are those of the other side gets the same
// outline (a cutter's own tags take no part); a side cut elsewhere, or cut
// by the same shape somewhere else, gets its own.
TEST_F(PanelSectionsTest, EachSideIsCutByItsOwnCutsEvenWhenTheyAreAlike) {
  BuildWing(*project, kTwoPanels, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"),
            FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
  ASSERT_EQ(CreateSections(Panels()), 1);
  struct Case {
    const char* name;
    double nose1;   // where side 1's leading-edge cut ends (side 0's at 10 mm)
    double spar1;   // where side 1's spar cut starts (side 0's at 80 mm)
    bool sameOutline;
  } cases[] = {{"alike", 10.0, 80.0, true}, {"other nose", 12.0, 80.0, false}, {"other spar", 10.0, 81.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPanelSection& s = Station(0, 1);
    // The cuts belong to the section and would otherwise pile up from one case to the next.
    for (int k = 0; k < 2; ++k) s.LECuts[k].RemoveAll(), s.SparCuts[k].RemoveAll();
    AddRectangleRegion(s.LECuts[0], -5.0, -50.0, 10.0, 50.0);
    AddRectangleRegion(s.LECuts[1], -5.0, -50.0, c.nose1, 50.0);
    AddRectangleRegion(s.SparCuts[0], 80.0, -50.0, 90.0, 50.0);
    AddRectangleRegion(s.SparCuts[1], c.spar1, -50.0, c.spar1 + 10.0, 50.0);
    // Gives two cutters of the same shape different tags. In the "alike" case the outlines must
    // still come out identical.
    s.LECuts[1].GetAt(0)->Work().elementValue = 1;  // a side tag of its own
    ASSERT_TRUE(s.ApplySheetings() && s.ApplyLE() && s.ApplyTE() && s.ApplySpars() && s.ApplySlots());
    ASSERT_EQ(s.SlotOutlines[0].GetCount(), 2);
    ASSERT_EQ(s.SlotOutlines[1].GetCount(), 2);
    const double noseLoss = s.LEOutline[0].GetArea() - s.LEOutline[1].GetArea();
    // Exact equality is meant: like cuts must give exactly the same area on both sides, while a
    // nose cut at 12 mm instead of 10 must show a difference.
    EXPECT_EQ(noseLoss == 0.0, c.nose1 == 10.0) << noseLoss;
    for (int i = 0; i < 2; ++i) {
      CPointArray a, b;
      ASSERT_TRUE(s.SlotOutlines[0].GetAt(i)->GetVertexPoints(a));
      ASSERT_TRUE(s.SlotOutlines[1].GetAt(i)->GetVertexPoints(b));
      bool same = a.GetSize() == b.GetSize();
      // Vertices are compared bit for bit and in order, so an outline that is merely close does
      // not count as the same.
      for (int k = 0; same && k < a.GetSize(); ++k) same = a[k].x == b[k].x && a[k].y == b[k].y;
      EXPECT_EQ(same, c.sameOutline) << "piece " << i;
    }
  }
}

TEST_F(PanelSectionsTest, VolumesOfSimilarSectionsFollowTheFrustumFormula) {
  // One airfoil at both ends and straight edges: every section is the root
  // scaled by its chord, so the lofted volume is exact.
  const CAirfoil naca = FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012");
  BuildWing(*project, {{300.0, 40.0, 190.0, 0.0, {0.0, 100.0, 300.0}}}, naca, naca);
  ASSERT_EQ(CreateSections(Panels()), 1);
  CPannello& panel = *Panels().items[0];
  const double c0 = 250.0, c1 = 150.0;
  // The area per squared chord is taken from a built section, so the test needs no formula for the
  // airfoil's area. A section of chord c then has the area k * c * c.
  const double k = panel.Centine.items[0]->Section.Outline.GetArea() / (c0 * c0);
  // Frustum volume, length / 3 times the sum of the end areas and their geometric mean: k * (62500
  // + 37500 + 22500) * 100 for these chords.
  const double want = k * (c0 * c0 + c0 * c1 + c1 * c1) * 300.0 / 3.0;
  EXPECT_NEAR(panel.GetVolume(), want, 1e-3 * want);
  for (auto& station : panel.Centine.items) {
    CPanelSection& s = station->Section;
    // The core volume is taken after the whole chain has run. No cuts are present, so each stage
    // passes the full section on and the core must equal the plain volume.
    ASSERT_TRUE(s.ApplySheetings() && s.ApplyLE() && s.ApplyTE() && s.ApplySpars() && s.ApplySlots() &&
                s.ApplyHoles(0, nullptr) && s.ApplyHoles(1, nullptr));
  }
  EXPECT_NEAR(panel.GetCoreVolume(), want, 1e-3 * want);
}

TEST_F(PanelSectionsTest, EndSectionPassesHandleTheirSpecialSettings) {
  const CAirfoil naca = FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012");
  {
    SCOPED_TRACE("a pointed tip takes its section at the last station");
    // The tip chord is half the smallest chord allowed, which makes the panel count as pointed.
    // Its last station is at 240 of 300 mm, so the tip section moves to fraction 0.8 and takes its
    // chord from that station's edge points.
    BuildWing(*project, {{300.0, 120.0, 120.0 + 0.5 * CurrentWingSettings().PannelloMinimalChordMM, 0.0, {0.0, 240.0}}},
              naca, naca);
    ASSERT_EQ(Panels().BuildPanelGeometry(), 1);
    const CPannello& p = *Panels().items[0];
    const CCentina& last = *p.Centine.items.back();
    EXPECT_NEAR(p.TipSection.ChordMM, std::hypot(last.PuntoLE.x - last.PuntoTE.x, last.PuntoLE.y - last.PuntoTE.y), 1e-9);
    EXPECT_DOUBLE_EQ(p.TipSection.Fraction, 0.8);
  }
  {
    SCOPED_TRACE("an interpolated dihedral type is taken as given by angle");
    BuildWing(*project, kTwoPanels, naca, naca);
    Panels().items[1]->DiedroTipo = DihedralType::Interpolated;
    ASSERT_EQ(Panels().BuildPanelGeometry(), 1);
    EXPECT_EQ(Panels().items[1]->DiedroTipo, DihedralType::ByAngle);
    EXPECT_NEAR(Panels().items[1]->DiedroElevazioneMM, std::tan(0.15) * 250.0, 1e-9);
    // Elevations add up along the span: 15.01 mm from the first panel and 37.78 mm from the second
    // make about 52.80 mm.
    EXPECT_NEAR(Panels().items[1]->TipSection.ElevationMM, std::tan(0.05) * 300.0 + std::tan(0.15) * 250.0, 1e-9);
    // The developed length is measured along the tilted first panel, 300 / cos(0.05) = 300.375 mm,
    // not along its projection.
    EXPECT_NEAR(Panels().items[1]->DevelopedStartMM, 300.0 / std::cos(0.05), 1e-9);
  }
  {
    SCOPED_TRACE("the first panel cannot take its root washout from a previous one");
    BuildWing(*project, kTwoPanels, naca, naca);
    Panels().items[0]->WashoutTipoInizio = WashoutType::Interpolated;
    // Refused with 0, since there is no earlier panel whose washout could be taken over.
    EXPECT_EQ(Panels().BuildPanelGeometry(), 0);
  }
}

TEST_F(PanelSectionsTest, TiltedRibMergesCarryTheChainAndCutTheCollectedShapes) {
  project->JoiningType = 2;
  BuildWing(*project, kTwoPanels, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"),
            FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
  ASSERT_EQ(CreateSections(Panels()), 1);
  // The sheetings are applied at all stations first, because merging the joint rib lofts through
  // the outlines of its neighbours.
  for (auto& p : Panels().items)
    for (auto& c : p->Centine.items) ASSERT_EQ(c->Section.ApplySheetings(), 1);
  CPanelSection& joint = Station(0, 3);
  ASSERT_EQ(joint.IsTilted, 1);
  ASSERT_EQ(joint.MergeSheetings(0, 3), 1);
  ASSERT_EQ(joint.TiltedSheetedOutline[0].GetKind(), drawing::kKindRegion);
  EXPECT_NEAR(joint.TiltedSheetedOutline[0].GetArea(), joint.TiltedOutline.GetArea(), 0.02 * joint.TiltedOutline.GetArea());
  // Side 1 of a panel's last station has no bay and stays empty.
  SectionListPair cuts;
  // Only side 0 gets a cut. Its nose loss must show in the tilted leading-edge outline and then be
  // carried through the later merges.
  AddRectangleRegion(cuts[0], -5.0, -50.0, 10.0, 50.0);
  ASSERT_EQ(joint.MergeLE(0, 3, &cuts), 1);
  EXPECT_LT(joint.TiltedLEOutline[0].GetArea(), joint.TiltedSheetedOutline[0].GetArea() - 10.0);
  EXPECT_EQ(joint.TiltedLEOutline[1].GetKind(), 0);
  ASSERT_EQ(joint.MergeTE(0, 3), 1);
  ASSERT_EQ(joint.MergeSpars(0, 3), 1);
  ASSERT_EQ(joint.MergeSlots(0, 3), 1);
  ASSERT_EQ(joint.MergeHoles(0, 3), 1);
  EXPECT_EQ(joint.IsTilted, 1);
  ASSERT_EQ(joint.TiltedHoleOutlines[0].GetCount(), 1);
  // The merges after the leading edge were given no shapes, so the final outline must still have
  // the area of the leading-edge stage.
  EXPECT_NEAR(joint.TiltedHoleOutlines[0].GetAt(0)->GetArea(), joint.TiltedLEOutline[0].GetArea(), 1e-6);
  // A loft without a usable range fails the merge and clears the flag.
  joint.FirstStation = joint.LastStation = 3;
  EXPECT_EQ(joint.MergeSheetings(0, 3), 0);
  EXPECT_EQ(joint.IsTilted, 0);
}

TEST_F(PanelSectionsTest, PlanOutlineClosesTheFittedEdgesOfThePanel) {
  BuildWing(*project, kTwoPanels, FourDigitAirfoil(0.0, 0.0, 0.12), FourDigitAirfoil(0.0, 0.0, 0.12));
  for (int i = 0; i < 2; ++i) {
    const CPannello& p = *Panels().items[i];
    ASSERT_EQ(p.PlanOutline.GetKind(), drawing::kKindRegion) << i;
    // Trapezoid area: (250 + 200) / 2 * 300 = 67500 mm2 for the first panel and (200 + 150) / 2 *
    // 250 = 43750 mm2 for the second.
    const double want = (p.GetRootChord() + p.GetTipChord()) / 2.0 * p.LunghezzaMM;
    EXPECT_NEAR(p.PlanAreaMM2, want, 1e-6 * want) << i;
  }
  // A moved tip edge point: the fitted leading edge keeps its root and reaches the new tip.
  CPannello& a = *Panels().items[0];
  a.yLEFineMM += 12.0;
  // Changing the edge value alone does not move the fitted curve; the outline has to be built
  // again before the checks.
  a.BuildPlanOutline();
  CPoint2D tip, root;
  // The leading-edge curve runs from tip to root, so end 0 is the tip and end 1 the root.
  ASSERT_TRUE(a.CurvaLE.GetEndPoint(0, tip) && a.CurvaLE.GetEndPoint(1, root));
  EXPECT_NEAR(tip.y, a.yLEFineMM, 1e-9);
  EXPECT_NEAR(root.y, a.yLEInizioMM, 1e-9);
  EXPECT_NEAR(root.x, a.xInizioMM, 1e-9);
  EXPECT_NEAR(a.PlanAreaMM2, (a.GetRootChord() + a.GetTipChord()) / 2.0 * a.LunghezzaMM, 1e-3);
}

TEST_F(PanelSectionsTest, BayShapesAreLoftedIntoTheTiltedRibPlane) {
  project->JoiningType = 2;
  BuildWing(*project, kTwoPanels, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"),
            FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
  ASSERT_EQ(CreateSections(Panels()), 1);
  CPannello& a = *Panels().items[0];
  CCentina& before = *a.Centine.items[2];
  CCentina& joint = *a.Centine.items[3];
  ASSERT_NEAR(joint.Section.VerticalAngle, 0.05, 1e-12);
  // A spar slot 10 mm wide and 40 mm high at both ends of the bay.
  CQvxCurve slot;
  slot.MakeRectangle(CPoint2D(60.0, -20.0), 10.0, 40.0, 0.0, 0.0);
  CQvxCurves collected(CQvxCurves::ChildTag{});
  // The same slot is given at both ends of the bay, 200 and 300 mm along the panel, so apart from
  // the tilt and the sweep its cross-section should come out unchanged.
  joint.Section.CollectLoftedShape(&slot, before, &slot, joint, collected);
  ASSERT_EQ(collected.GetCount(), 1);
  const CRectD box = collected.GetAt(0)->GetExtents();
  // The swept leading edge shears the slot a little along the tilted plane:
  // its ends lie +-20 tan(0.05) mm either side of the joint, where the
  // leading edge stands 0.1 mm further forward or back.
  EXPECT_NEAR(box.right - box.left, 10.2, 0.02);
  EXPECT_NEAR(box.left, 60.0, 0.5);
  // Cut along the tilted plane, the height grows to 40 / cos(0.05) = 40.05 mm.
  EXPECT_NEAR(box.Height(), 40.0 / std::cos(0.05), 0.1);
  EXPECT_TRUE(before.Section.LoftPoints.IsEmpty() && joint.Section.LoftPoints.IsEmpty());
  // With the shape missing at one end there is nothing to loft between, so the list must stay at
  // its one entry.
  joint.Section.CollectLoftedShape(&slot, before, nullptr, joint, collected);
  EXPECT_EQ(collected.GetCount(), 1);
}

}  // namespace
