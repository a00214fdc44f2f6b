// Panel volumes against closed forms: a cone frustum lofted through circular
// sections, rib pieces between facing sides, a pointed wing tip.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "drawing/region_build.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing/station.h"
#include "wing/wing_panel.h"

namespace {

void Region(CQvxCurve& region, std::initializer_list<CPoint2D> pts) {
  auto it = pts.begin();
  GeoCurvePtr c = drawing::NewPolylineFromXY(it->x, it->y);
  for (++it; it != pts.end(); ++it) drawing::PolylineAddXY(c.get(), it->x, it->y);
  drawing::PolylineAddXY(c.get(), pts.begin()->x, pts.begin()->y);
  ASSERT_TRUE(drawing::MakeRegionFromOutline(region, std::move(c)));
}

void Square(CQvxCurve& region, double side) { Region(region, {{0, 0}, {side, 0}, {side, side}, {0, side}}); }

void Disc(CQvxCurve& region, double radius) {
  CQvxCurve circle;
  ASSERT_TRUE(circle.MakeCircle(CPoint2D(0, 0), radius));
  ASSERT_TRUE(drawing::MakeRegionFromOutline(region, CopyCurve(circle.GetCurve())));
}

class PanelVolumeTest : public ::testing::Test {
 protected:
  CPannello* AddBody(double length, std::initializer_list<double> stationsMM) {
    CPannello* p = project->Pannelli.AddNew();
    p->LunghezzaMM = length;
    p->yTEFineMM = 0.0;
    p->yLEFineMM = 100.0;
    for (double mm : stationsMM) p->Centine.AddCentina()->SetPosition(mm);
    return p;
  }
  void Place() {
    project->Pannelli.UpdatePanelPositions(0);
    project->Pannelli.BuildPlanLines();
    project->Pannelli.ValidateCentine();
  }

  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};

TEST_F(PanelVolumeTest, CircularSectionsLoftIntoAConeFrustum) {
  CPannello* body = AddBody(300.0, {0.0, 120.0, 300.0});
  Place();
  // The radius falls linearly from 20 to 10 over the span.
  for (auto& s : body->Centine.items) {
    s->Section.PositionMM = s->PosizioneApplicataMM;
    Disc(s->Section.Outline, 20.0 - s->PosizioneApplicataMM / 30.0);
  }
  const double exact = std::numbers::pi / 3 * 300.0 * (20.0 * 20.0 + 20.0 * 10.0 + 10.0 * 10.0);
  EXPECT_NEAR(body->GetVolume(), exact, 1e-6 * exact);

  CPannello* single = AddBody(100.0, {50.0});
  Place();
  Disc(single->Centine.items[0]->Section.Outline, 5.0);
  EXPECT_EQ(single->GetVolume(), 0.0) << "a single station holds no volume";
}

TEST_F(PanelVolumeTest, CoreVolumeLoftsFacingRibPiecesOnly) {
  CPannello* body = AddBody(200.0, {0.0, 40.0});
  Place();
  SectionListPair& from = body->Centine.items[0]->Section.HoleOutlines;
  SectionListPair& to = body->Centine.items[1]->Section.HoleOutlines;
  Square(*from[1].GetAt(from[1].AddNew()), 10.0);
  Square(*from[1].GetAt(from[1].AddNew()), 4.0);  // no partner on the other side
  Square(*to[0].GetAt(to[0].AddNew()), 6.0);
  Square(*from[0].GetAt(from[0].AddNew()), 50.0);  // faces away from the bay
  EXPECT_NEAR(body->GetCoreVolume(), (100.0 + 36.0 + 60.0) * 40.0 / 3.0, 1e-9);
}

TEST_F(PanelVolumeTest, PointedWingTipSlicesAsSimilarSections) {
  CPannello* body = AddBody(300.0, {0.0, 300.0});
  CPannello* tip = project->Pannelli.AddNew();
  tip->IS_WINGTIP = 1;
  tip->LunghezzaMM = 60.0;
  Place();
  // The last body rib: 1000 mm2 at a 100 mm chord.
  Region(body->CentineCopy.AddCentina()->Section.Outline, {{0, 0}, {100, 0}, {100, 10}, {0, 10}});
  // A triangle: the chord falls linearly to nothing at the tip.
  Region(tip->PlanOutline, {{300, 0}, {360, 50}, {300, 100}});
  ASSERT_NEAR(tip->GetRootChord(), 100.0, 1e-12);
  // Slices stop before the tip (the last at 350): k c0^2 times the integral
  // of (1 - x/60)^2 from 0 to 50.
  const double expected = 1000.0 * 20.0 * (1.0 - 1.0 / 216.0);
  EXPECT_NEAR(tip->GetVolume(), expected, 1e-6);
  EXPECT_EQ(tip->GetCoreVolume(), 0.0);
  tip->PlanOutline.Reset(false, false);
  EXPECT_EQ(tip->GetVolume(), 0.0);
}

}  // namespace
