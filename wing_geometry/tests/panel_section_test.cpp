// Panel sections built from the panels' airfoils: end sections, the
// stations' interpolated sections, their outlines, tilts and washout.

#include <gtest/gtest.h>

#include <cmath>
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
        CQvxCurve loop;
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

}  // namespace
