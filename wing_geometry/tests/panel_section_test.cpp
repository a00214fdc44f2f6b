// Panel sections built from the panels' airfoils: end sections, the
// stations' interpolated sections, their outlines, tilts and washout.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "airfoils/tests/airfoil_test_support.h"
#include "wing/progetto.h"
#include "wing/tests/wing_test_env.h"
#include "wing/wing_panel.h"
#include "wing_geometry/panel_section.h"
#include "wing_geometry/tests/wing_fixture.h"

namespace {

// Two tapered panels, 300 and 250 mm, chords 250 -> 200 -> 150.
const std::vector<PanelPlan> kTwoPanels = {{300.0, 20.0, 220.0, 0.05, {0.0, 100.0, 200.0, 300.0}},
                                           {250.0, 50.0, 200.0, 0.15, {0.0, 125.0, 250.0}}};

// The checks are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value. A failed read therefore still returns an airfoil, and a caller that needs points has to
// check their number itself.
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

  // Declared before the project, which is built with the environment's archive: members are
  // destroyed in reverse order, so the project goes first and the archive outlives it.
  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};

// Positive signed area of the outline's vertices: clockwise with y up.
double OutlineSignedArea(const CQvxCurve& region) {
  CPointArray v;
  region.GetVertexPoints(v);
  return v.SignedArea();
}

struct WingCase {
  const char* name;
  // Kept as functions so that the airfoils are made inside the running test. Reading the files
  // while the table itself is initialised would run the EXPECT checks outside any test.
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
    // Stops here when an airfoil file gave no usable points, before the wing is built from it.
    ASSERT_GE(root.XYSup.GetSize(), 2);
    ASSERT_GE(tip.XYSup.GetSize(), 2);
    BuildWing(*project, kTwoPanels, root, tip);
    ASSERT_EQ(Panels().CreateSections(), 1);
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
        // The region's boundary is copied into a polyline entity, on which the test for a closed
        // outline that does not cross itself is made.
        CQvxCurve loop;
        loop.SetPolylineCurve(s.Outline.GetCurve());
        EXPECT_TRUE(loop.IsSimpleClosedOutline());
        // Chord: from the nose at 0 to the trailing edge at the planform chord.
        const CRectD box = s.Outline.GetExtents();
        // The tolerance grows with the chord: at 250 mm it is 0.05 * 2.5 + 0.05 = 0.175 mm.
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
  // Tilts are relative to the panel, so a rib that stands vertical in a panel of dihedral 0.05 has
  // -0.05. At the joint the dihedrals 0.05 and 0.15 have their bisector at 0.10, which is +0.05
  // seen from the first panel and -0.05 seen from the second.
  const Case cases[] = {
      {0, {{0, 0, 0, 0}, {0, 0, 0}}},
      {1, {{-0.05, -0.05, -0.05, -0.05}, {-0.15, -0.15, -0.15}}},
      // The root rib stands vertical in the fuselage; the joint ribs bisect the break.
      {2, {{-0.05, 0, 0, 0.05}, {-0.05, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("joining type " + std::to_string(c.joining));
    // Has to be set before CreateSections, which works out the tilts. BuildWing drops the previous
    // case's panels, so no tilt carries over.
    project->JoiningType = c.joining;
    BuildWing(*project, kTwoPanels, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"),
              FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
    ASSERT_EQ(Panels().CreateSections(), 1);
    for (size_t i = 0; i < c.tilts.size(); ++i) {
      for (size_t j = 0; j < c.tilts[i].size(); ++j) {
        const CPanelSection& s = Station(static_cast<int>(i), static_cast<int>(j));
        const double v = c.tilts[i][j];
        EXPECT_NEAR(s.VerticalAngle, v, 1e-12) << i << "/" << j;
        // The plane's normal is a unit vector turned by the tilt from the span axis: a tilt of
        // 0.05 gives x = 0.99875 and z = 0.04998.
        EXPECT_NEAR(s.PlaneNormal.x, std::cos(v), 1e-12);
        EXPECT_NEAR(s.PlaneNormal.z, std::sin(v), 1e-12);
        if (v == 0.0) EXPECT_EQ(s.IsTilted, 0) << i << "/" << j;
      }
    }
  }
}

TEST_F(PanelSectionsTest, TiltedJointRibIsLoftedInItsOwnPlane) {
  project->JoiningType = 2;
  BuildWing(*project, kTwoPanels, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"),
            FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
  ASSERT_EQ(Panels().CreateSections(), 1);
  // The last of the first panel's four stations, on the break, where joining type 2 gives a tilt
  // of 0.05.
  const CPanelSection& joint = Station(0, 3);
  ASSERT_EQ(joint.IsTilted, 1);
  ASSERT_EQ(joint.TiltedOutline.GetKind(), drawing::kKindRegion);
  // Measured along the tilted plane the rib is a little taller, never shorter.
  const CRectD flat = joint.Outline.GetExtents(), tilted = joint.TiltedOutline.GetExtents();
  EXPECT_NEAR(tilted.right - tilted.left, flat.right - flat.left, 0.5);
  EXPECT_GE(tilted.Height(), flat.Height() - 0.05);
  // 1 / cos(0.05) is about 1.00125, so a rib 30 mm high grows by less than 0.04 mm. The allowance
  // of 0.5 mm is much larger than the effect itself.
  EXPECT_LE(tilted.Height(), flat.Height() / std::cos(0.05) + 0.5);
  // The loft points are working data of the build and must be gone from every station afterwards,
  // tilted or not.
  for (const auto& p : Panels().items)
    for (const auto& c : p->Centine.items) EXPECT_TRUE(c->Section.LoftPoints.IsEmpty());
}

TEST_F(PanelSectionsTest, WashoutTransitionKeepsItsQuantityLinearAlongTheSpan) {
  // One tapered panel washed out from 0 to -3 degrees.
  const double washout = -3.0 * 3.14159265358979 / 180.0;
  // Read once and captured by value in the second lambda. It is the share of the chord ahead of
  // the washout's axis, so the trailing edge lies (1 - p) chords behind it.
  const double p = project->WashoutApplicationPerc;
  struct Case {
    WashoutTransition kind;
    const char* what;
    std::function<double(const CPanelSection&)> quantity;
  };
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
    // Set after BuildWing, which replaces the panels, and before CreateSections, which reads it.
    panel.WashoutAngoloFine = washout;
    panel.WashoutTransitionKind = c.kind;
    ASSERT_EQ(Panels().CreateSections(), 1);
    const double atRoot = c.quantity(panel.RootSection), atTip = c.quantity(panel.TipSection);
    // With equal ends a constant quantity would pass the check below without proving a transition.
    ASSERT_NE(atRoot, atTip);
    for (const auto& station : panel.Centine.items) {
      const CPanelSection& s = station->Section;
      // The taper keeps the two kinds apart. The chord falls from 250 to 120, so at mid-span it is
      // 185. An angle of -1.5 degrees there moves the trailing edge by about 4.84 * (1 - p), while
      // a linear rise needs half the tip's 6.28, or 3.14 * (1 - p). A panel built with the wrong
      // kind fails.
      EXPECT_NEAR(c.quantity(s), atRoot + (atTip - atRoot) * s.PositionMM / panel.LunghezzaMM, 1e-9)
          << "at " << s.PositionMM;
    }
  }
}

bool SamePoints(const CPointArray& a, const CPointArray& b) {
  if (a.GetSize() != b.GetSize()) return false;
  // Compared exactly, without a tolerance: the stored points must be the very same numbers, not
  // merely close ones.
  for (int i = 0; i < a.GetSize(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

TEST_F(PanelSectionsTest, BuildingTheSectionsLeavesThePanelsAirfoilsAsStored) {
  const CAirfoil root = ReadTestAirfoil("RG-15.dat"), tip = ReadTestAirfoil("HN-354.dat");
  BuildWing(*project, kTwoPanels, root, tip);
  ASSERT_EQ(Panels().CreateSections(), 1);
  // BuildWing puts the root airfoil at the start of the first panel and the tip airfoil at the end
  // of the last, so these are the two to compare with what was passed in.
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
  ASSERT_EQ(Panels().CreateSections(), 1);
  const CPannello& panel = *Panels().items[0];
  const double t0 = panel.RootSection.GetMaxThickness(), t1 = panel.TipSection.GetMaxThickness();
  for (const auto& station : panel.Centine.items) {
    const CPanelSection& s = station->Section;
    // A division by the zero chord difference would show up as infinite or NaN coordinates, so
    // each point is tested before the thickness is.
    for (const CPointArray* surface : {&s.Upper, &s.Lower})
      for (int i = 0; i < surface->GetSize(); ++i)
        ASSERT_TRUE(std::isfinite((*surface)[i].x) && std::isfinite((*surface)[i].y)) << s.PositionMM;
    // The airfoils are 15 % and 9 % of 200 mm, about 30 and 18 mm thick, so the station at 100 mm
    // should be near 30 - 12 * 100 / 400 = 27 mm.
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
    ASSERT_EQ(Panels().CreateSections(), 1);
    CPannello& panel = *Panels().items[0];
    ASSERT_EQ(panel.BuildSpacedNoseTemplates(0), 1);
    const auto& stations = panel.CentineNoseTemplates.items;
    ASSERT_EQ(static_cast<int>(stations.size()), c.templates);
    // 340 mm at a spacing of 50 gives 6 inner stations and 2 ends, so 8 templates with 7 gaps of
    // 48.6 mm. 40 mm is shorter than one spacing and keeps just its two ends, 40 mm apart.
    const double step = c.length / (c.templates - 1);
    EXPECT_LE(step, c.spacing + 1e-9);
    for (size_t k = 0; k < stations.size(); ++k) {
      const CPanelSection& s = stations[k]->Section;
      EXPECT_NEAR(s.PositionMM, step * k, 1e-6);
      ASSERT_EQ(s.NoseTemplate.GetKind(), drawing::kKindRegion) << k;
      EXPECT_EQ(s.NoseTemplate.GetRegionFillColor(), 83);
      // The template wraps the nose from outside: in front of it, never inside the rib.
      const CRectD box = s.Outline.GetExtents();
      EXPECT_TRUE(s.NoseTemplate.IsInsideRegion(CPoint2D(-0.1 * s.ChordMM, 0.0))) << k;
      // Points inside the rib are taken on the mean line, because with a cambered airfoil a point
      // at height 0 this close to the nose need not be within the section.
      EXPECT_FALSE(s.NoseTemplate.IsInsideRegion(CPoint2D(0.1 * s.MaxThicknessX, s.MeanLineYAt(0.1 * s.MaxThicknessX))));
      EXPECT_FALSE(s.NoseTemplate.IsInsideRegion(CPoint2D(0.5 * s.MaxThicknessX, s.MeanLineYAt(0.5 * s.MaxThicknessX))));
      // The template must end ahead of the trailing edge and not wrap the whole rib.
      EXPECT_LT(s.NoseTemplate.GetExtents().right, box.right);
    }
  }
}

}  // namespace
