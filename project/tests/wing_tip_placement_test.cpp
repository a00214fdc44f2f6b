// The wing tip's plan curves, flat part and 3D shape, and the bending and
// placing of preview objects at stations.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "drawing/region_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_tip_placement.h"

namespace {

// About 0.1745 rad. Its cosine gives the factor 1.01543 = 1 / cos(10 degrees) used for the true
// span of a tilted tip.
constexpr double kTenDegrees = 10.0 * std::numbers::pi / 180.0;

// Tests either call Build, or add a lone tip themselves. The body and tip pointers refer to panels
// held by the project's list, so they must not be used after the project is gone, and tip stays
// null unless a tip was asked for.
class WingTipTest : public ::testing::Test {
 protected:
  CPannelli& Panels() { return project->Pannelli; }
  // A swept, tapered body panel (root chord 250) and, when asked, a wing tip.
  void Build(bool withTip, double tipLength = 60.0) {
    // The body ends at x = 300 with its trailing edge at y = 40 and its leading edge at y = 210.
    // The tip added after it starts there, so its root chord is 210 - 40 = 170.
    body = Panels().AddNew();
    body->LunghezzaMM = 300.0;
    body->yTEFineMM = 40.0;
    body->yLEFineMM = 210.0;
    for (double mm : {0.0, 150.0, 300.0}) body->Centine.AddCentina()->SetPosition(mm);
    if (withTip) {
      tip = Panels().AddNew();
      tip->LunghezzaMM = tipLength;
      tip->IS_WINGTIP = 1;
    }
    Panels().UpdatePanelPositions(0);
    Panels().BuildPlanLines();
    Panels().ValidateCentine();
  }
  // There is no range check: Build must have run, and i must be 0 to 2 for the stations at 0, 150
  // and 300.
  CCentina& Station(int i) { return *body->Centine.items[static_cast<size_t>(i)]; }

  // Must stay declared before the project. Members are built in this order and destroyed in
  // reverse, and the project's constructor already needs env.Archive().
  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
  CPannello* body = nullptr;
  CPannello* tip = nullptr;
};

// A function that returns a value cannot use ASSERT, so a failed lookup is recorded and the
// default point is returned.
CPoint2D EndPoint(const CQvxCurve& c, int end) {
  CPoint2D p;
  EXPECT_TRUE(c.GetEndPoint(end, p));
  return p;
}

// The tangent of the curve itself, not of its display polyline.
double Direction(CQvxCurve& c, int end) {
  // End 0 takes the start tangent and any other value the end tangent. The result is an angle in
  // radians from +x, so the tangent's length does not matter.
  GeoPoint t{};
  EXPECT_TRUE(end == 0 ? GetCurveStartTangent(c.GetCurve(1), &t) : GetCurveEndTangent(c.GetCurve(1), &t));
  return std::atan2(t.y, t.x);
}

// The plan outline of a rectangular tip: span along x, chord along y.
void RectangleRegion(CQvxCurve& region, double x0, double y0, double x1, double y1) {
  // The starting corner is added again as the last vertex, which closes the outline. A failed
  // ASSERT here leaves this helper alone; the calling test goes on.
  GeoCurvePtr c = drawing::NewPolylineFromXY(x0, y0);
  for (auto [x, y] : {std::pair{x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}) drawing::PolylineAddXY(c.get(), x, y);
  ASSERT_TRUE(drawing::MakeRegionFromOutline(region, std::move(c)));
}

// The point is taken by value because TransformPoint changes it in place; the caller's point stays
// as it was.
CPoint3D Mapped(const CMatrix3D& t, CPoint3D p) {
  t.TransformPoint(p);
  return p;
}

TEST_F(WingTipTest, PlanCurvesMeetAQuarterChordBehindTheRootLeadingEdge) {
  Build(true);  // the panel list's plan pass builds the wing tip's curves too
  ASSERT_EQ(tip->PlanOutline.GetKind(), drawing::kKindRegion);
  EXPECT_GT(tip->PlanOutline.GetArea(), 0.0);
  ASSERT_TRUE(BuildWingTipPlanLines(*tip));
  const double rootChord = tip->GetRootChord();
  ASSERT_NEAR(rootChord, 170.0, 1e-9);
  // With the numbers of Build this is x = 300 + 60 = 360 and y = 40 + 0.75 * 170 = 167.5, which is
  // 42.5 behind the leading edge at 210.
  const CPoint2D meet(tip->xFineMM, tip->yTEInizioMM + 0.75 * rootChord);
  // The trailing-edge curve runs outwards and the leading-edge curve inwards, so the meeting point
  // is end 1 of the first and end 0 of the second. The joint checks below use the opposite ends
  // for the same reason.
  for (const CPoint2D& p : {EndPoint(tip->CurvaTE, 1), EndPoint(tip->CurvaLE, 0)}) {
    EXPECT_NEAR(p.x, meet.x, 1e-9);
    EXPECT_NEAR(p.y, meet.y, 1e-9);
  }
  EXPECT_DOUBLE_EQ(tip->yTEFineMM, meet.y);
  EXPECT_DOUBLE_EQ(tip->yLEFineMM, meet.y);
  // Both curves run straight forward (+y) through the meeting point.
  EXPECT_NEAR(Direction(tip->CurvaTE, 1), std::numbers::pi / 2, 1e-9);
  EXPECT_NEAR(Direction(tip->CurvaLE, 0), std::numbers::pi / 2, 1e-9);
  // At the joint they continue the body panel's edges without a kink.
  const CPoint2D teJoint = EndPoint(tip->CurvaTE, 0), leJoint = EndPoint(tip->CurvaLE, 1);
  EXPECT_NEAR(teJoint.x, 300.0, 1e-9);
  EXPECT_NEAR(teJoint.y, 40.0, 1e-9);
  EXPECT_NEAR(leJoint.y, 210.0, 1e-9);
  EXPECT_NEAR(Direction(tip->CurvaTE, 0), Direction(body->CurvaTE, 1), 1e-9);
  EXPECT_NEAR(Direction(tip->CurvaLE, 1), Direction(body->CurvaLE, 0), 1e-9);
}

TEST_F(WingTipTest, LoneWingTipHasNoCurvesAndOnlyTheQuarterTurn) {
  tip = Panels().AddNew();
  tip->IS_WINGTIP = 1;
  tip->LunghezzaMM = 50.0;
  Panels().UpdatePanelPositions(0);
  EXPECT_FALSE(BuildWingTipPlanLines(*tip));
  EXPECT_EQ(tip->CurvaTE.GetCurve(), nullptr);
  EXPECT_EQ(tip->CurvaLE.GetCurve(), nullptr);
  CMatrix3D t;
  GetWingTipTransform(*tip, t);
  // With no panel to attach to, the transform is a quarter turn about z: (x, y, z) goes to (-y, x,
  // z), so (1, 2, 3) becomes (-2, 1, 3).
  const CPoint3D p = Mapped(t, CPoint3D(1, 2, 3));
  EXPECT_NEAR(p.x, -2, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);
  EXPECT_NEAR(p.z, 3, 1e-12);
  CDati3DView scene(nullptr);
  WingTipFlatPart flat;
  // The outline is set by hand because no plan curves exist. That is enough for the flat part,
  // while the 3D shape still reports 0 and leaves the scene without parts.
  RectangleRegion(tip->PlanOutline, 0, 0, 50, 80);
  ASSERT_TRUE(BuildWingTip(*tip, nullptr, flat));
  EXPECT_EQ(AddWingTip3D(*tip, flat.cut, scene), 0);
  EXPECT_EQ(scene.parts.GetSize(), 0);
}

TEST_F(WingTipTest, FlatPartHasTheTrueSpanOfTheTiltedTip) {
  Build(true);
  struct Case {
    double dihedral, spanFactor;
  };
  // The plan shows the tip's span foreshortened by cos(dihedral), so the flat part must be longer:
  // 60 mm in plan becomes 60 * 1.01543 = 60.93 mm at ten degrees. The chord of 100 - 20 = 80 is
  // not affected.
  for (const Case& c : {Case{0.0, 1.0}, Case{kTenDegrees, 1.0154266118857451}}) {
    // The angle is set on the body, not on the tip. BuildWingTip hands it over, as the check on
    // the tip's own angle shows.
    body->DiedroAngolo = c.dihedral;
    RectangleRegion(tip->PlanOutline, tip->xInizioMM, 20.0, tip->xFineMM, 100.0);
    WingTipFlatPart flat;
    ASSERT_TRUE(BuildWingTip(*tip, nullptr, flat));
    EXPECT_DOUBLE_EQ(tip->DiedroAngolo, c.dihedral);
    const CRectD r = flat.part.GetExtents();
    EXPECT_NEAR(r.left, 0.0, 1e-9);
    EXPECT_NEAR(r.bottom, 0.0, 1e-9);
    EXPECT_NEAR(r.top, 60.0 * c.spanFactor, 1e-9) << "the span runs along y";
    EXPECT_NEAR(r.right, 80.0, 1e-9) << "the chord runs along x";
    EXPECT_EQ(flat.part.GetRegionFillColor(), kWingTipFillColour);
    ASSERT_EQ(flat.cut.GetCount(), 1);
  }
  tip->PlanOutline.Reset(false, false);
  // A plain line is not a region, so the build must fail and leave no cut behind.
  tip->PlanOutline.SetAsLine(CPoint2D(0, 0), CPoint2D(1, 1));
  WingTipFlatPart flat;
  EXPECT_FALSE(BuildWingTip(*tip, nullptr, flat));
  EXPECT_EQ(flat.cut.GetCount(), 0);
}

TEST_F(WingTipTest, ThreeDShapeSpansThePlanLengthAndRisesWithTheDihedral) {
  Build(true);
  project->DistanzaFraSemialiMM = 20.0;
  body->DiedroAngolo = kTenDegrees;
  body->TipSection.PlanLEY = 210.0;
  body->TipSection.ElevationMM = 12.0;
  body->TipSection.WashoutAngle = 0.0;
  tip->ThicknessWingTipMM = 4.0;
  // The front edge lies on PlanLEY = 210. Plan y is negated in space, so the 80 mm chord runs from
  // y = -210 back to y = -130.
  RectangleRegion(tip->PlanOutline, tip->xInizioMM, 130.0, tip->xFineMM, 210.0);
  WingTipFlatPart flat;
  ASSERT_TRUE(BuildWingTip(*tip, nullptr, flat));
  CDati3DView scene(nullptr);
  ASSERT_GT(AddWingTip3D(*tip, flat.cut, scene), 0);
  Part3D* part = scene.parts.FindOrAdd(kWingTipPartName, false);
  ASSERT_NE(part, nullptr);
  CBox3D box;
  ASSERT_TRUE(part->GetExtents(box));
  // Half of the 20 mm gap between the half wings goes to this side, hence x0 = 310. The plate's
  // thickness of 4 is laid 2 mm to either side of the tilted middle plane.
  const double d = kTenDegrees, half = 2.0, x0 = 300.0 + 10.0;
  // The thickness is square to the tilted plate, so the upper face moves inwards by 2 * sin(d) =
  // 0.35 and the lower one outwards by as much. The x limits are therefore 309.65 and 370.35, and
  // the top is 12 + 10.58 + 1.97 = 24.55.
  EXPECT_NEAR(box.xmin, x0 - half * std::sin(d), 1e-9);
  EXPECT_NEAR(box.xmax, x0 + 60.0 + half * std::sin(d), 1e-9);
  EXPECT_NEAR(box.ymin, -210.0, 1e-9);
  EXPECT_NEAR(box.ymax, -210.0 + 80.0, 1e-9);
  EXPECT_NEAR(box.zmin, 12.0 - half * std::cos(d), 1e-9);
  EXPECT_NEAR(box.zmax, 12.0 + 60.0 * std::tan(d) + half * std::cos(d), 1e-9);
  for (int i = 0; i < part->objects.GetSize(); ++i) EXPECT_EQ(part->objects[i].colour, kWingTipColour);
}

TEST_F(WingTipTest, TransformFollowsTheWashedOutLeadingEdge) {
  Build(true);
  project->DistanzaFraSemialiMM = 0.0;
  project->WashoutApplicationPerc = 0.25;
  const double w = 0.05, d = 0.1;
  body->DiedroAngolo = d;
  body->TipSection.WashoutAngle = w;
  body->TipSection.ChordMM = 170.0;
  body->TipSection.PlanLEY = 210.0;
  body->TipSection.ElevationMM = 8.0;
  CMatrix3D t;
  GetWingTipTransform(*tip, t);
  // The tip section's leading edge turned by w about the pivot a quarter
  // chord behind it, then raised.
  const double o = 170.0 * 0.25;
  const CPoint3D le = Mapped(t, CPoint3D(0, 0, 0));
  EXPECT_NEAR(le.x, 300.0, 1e-9);
  EXPECT_NEAR(le.y, -210.0 + o - o * std::cos(w), 1e-9);
  EXPECT_NEAR(le.z, 8.0 - o * std::sin(w), 1e-9);
  // The span (the flat frame's -y after the mirror) tilts up by the dihedral
  // about the washed-out chord.
  const CPoint3D s = Mapped(t, CPoint3D(0, -1, 0));
  // Subtracting the mapped origin removes the translation, leaving the turned direction. The
  // expected components form a unit vector that is square to the chord direction checked below.
  EXPECT_NEAR(s.x - le.x, std::cos(d), 1e-12);
  EXPECT_NEAR(s.y - le.y, -std::sin(d) * std::sin(w), 1e-12);
  EXPECT_NEAR(s.z - le.z, std::sin(d) * std::cos(w), 1e-12);
  // The chord (the flat frame's x) follows the washout.
  const CPoint3D c = Mapped(t, CPoint3D(1, 0, 0));
  EXPECT_NEAR(c.x - le.x, 0.0, 1e-12);
  EXPECT_NEAR(c.y - le.y, std::cos(w), 1e-12);
  EXPECT_NEAR(c.z - le.z, std::sin(w), 1e-12);
}

TEST_F(WingTipTest, BendingTakesStationBFromTheMeanSpanOn) {
  Build(false);
  Part3D part;
  Object3D* o = part.objects.AddObject();
  // Stations at 0 and 150: the mean span position is 75.
  const double m = 75.0;
  // One vertex lies exactly on the mean and one just before it. This pins the boundary: a point at
  // the mean already belongs to station B.
  o->vertices.AddXYZ(m, 30, 20);
  o->vertices.AddXYZ(m - 1e-6, 30, 20);
  o->segmentStarts.AddXYZ(m + 10, 30, 20);
  CCentina& a = Station(0);
  CCentina& b = Station(1);
  b.Section.WashoutPivot = CPoint2D(30, 0);
  b.Section.PlanLEY = 0.0;
  // Tilts alone bend nothing.
  a.Section.VerticalAngle = 0.2;
  b.Section.VerticalAngle = 0.3;
  BendPartAtStations(part, a, b, 0);
  EXPECT_DOUBLE_EQ(o->vertices[0].z, 20.0);
  a.Section.VerticalAngle = b.Section.VerticalAngle = 0.0;
  b.Section.DihedralAngle = 0.1;
  BendPartAtStations(part, a, b, 0);
  // Station B's axis runs along y through (150, 30, 0): a point on the axis'
  // height is turned about it by -0.1.
  auto bent = [](double x, double z) {
    return CPoint3D(150 + (x - 150) * std::cos(0.1) - z * std::sin(0.1), 30, (x - 150) * std::sin(0.1) + z * std::cos(0.1));
  };
  // For x = 75 and z = 20 this gives x = 73.38 and z = 12.41; the segment start at x = 85 ends at
  // z = 13.41.
  const CPoint3D expect0 = bent(m, 20), expectSeg = bent(m + 10, 20);
  EXPECT_NEAR(o->vertices[0].x, expect0.x, 1e-9);
  EXPECT_NEAR(o->vertices[0].z, expect0.z, 1e-9);
  EXPECT_NEAR(o->segmentStarts[0].z, expectSeg.z, 1e-9);
  EXPECT_DOUBLE_EQ(o->vertices[1].z, 20.0) << "station A has no dihedral: points before the mean stay";

  Part3D meshes;
  Mesh3D* mesh = meshes.meshes.AddMesh();
  // The middle vertex lies before the mean and the others do not, so the choice of station is made
  // per vertex and not per triangle. The unmoved vertex at 20 stays the highest point of the mesh.
  mesh->triangles.Add(CPoint3D(m, 30, 20), CPoint3D(0, 30, 20), CPoint3D(m + 10, 30, 20));
  BendTrianglesAtStations(meshes, a, b, 0);
  EXPECT_NEAR(mesh->triangles[0].Vertex(0).z, expect0.z, 1e-9);
  EXPECT_DOUBLE_EQ(mesh->triangles[0].Vertex(1).z, 20.0);
  EXPECT_NEAR(mesh->triangles.GetExtents().zmax, std::max(expectSeg.z, 20.0), 1e-9);
}

TEST_F(WingTipTest, BlockSideIsPlacedAboutTheWashoutPivot) {
  Build(false);
  project->DistanzaFraSemialiMM = 30.0;
  CCentina& s = Station(1);
  const double w = 0.04;
  s.Section.WashoutPivot = CPoint2D(50, 3);
  s.Section.WashoutAngle = w;
  s.Section.ElevationMM = 7.0;
  Part3D part;
  // Placement starts at the object index passed in, here 1, so this object at index 0 must keep
  // its coordinates.
  part.objects.AddObject()->vertices.AddXYZ(-1, -1, -1);  // before first: untouched
  Object3D* o = part.objects.AddObject();
  const CPoint3D pivot(s.PuntoLE.x, 50, 3);
  // The pivot itself is not moved by the washout turn, so it shows the plain shifts: half of the
  // 30 mm gap along x, the leading edge's y taken off, and the elevation of 7 added to z.
  o->vertices.Add(pivot);
  o->vertices.AddXYZ(pivot.x, pivot.y + 10, pivot.z);
  PlaceBlockSectionObjects(part, s, 1);
  EXPECT_DOUBLE_EQ(part.objects[0].vertices[0].x, -1.0);
  const CPoint3D& p0 = o->vertices[0];
  EXPECT_NEAR(p0.x, pivot.x + 15.0, 1e-9);
  EXPECT_NEAR(p0.y, 50 - s.PuntoLE.y, 1e-9);
  EXPECT_NEAR(p0.z, 3 + 7.0, 1e-9);
  const CPoint3D& p1 = o->vertices[1];
  EXPECT_NEAR(p1.y - p0.y, 10 * std::cos(w), 1e-9);
  EXPECT_NEAR(p1.z - p0.z, 10 * std::sin(w), 1e-9);
}

TEST_F(WingTipTest, OnlyTiltedRibsThatWouldCrossAreRemoved) {
  Build(false);
  // A list of its own, so removing stations from it leaves the body's stations alone.
  CCentine copies(body);
  for (double mm : {0.0, 100.0, 101.0}) {
    CCentina* c = copies.AddCentina();
    c->PosizioneNominaleMM = mm;
    RectangleRegion(c->Section.UpperCurve, 0, 0, 200, 20);
    RectangleRegion(c->Section.LowerCurve, 0, -10, 200, 0);
  }
  // 1 mm apart, 20 mm high: a difference of 1e-8 rad never crosses, 0.1 rad does.
  copies.items[1]->Section.VerticalAngle = 0.3;
  copies.items[2]->Section.VerticalAngle = 0.3 + 1e-8;
  EXPECT_EQ(RemoveCrossingTiltedStations(copies), 0);
  EXPECT_EQ(copies.GetSize(), 3);
  // Planes 1 mm apart that differ by 0.1 rad meet about 10 mm away, within the section's height.
  // At 1e-8 rad they would meet some 1e8 mm away.
  copies.items[2]->Section.DihedralAngle = 0.1;
  EXPECT_EQ(RemoveCrossingTiltedStations(copies), 1);
  ASSERT_EQ(copies.GetSize(), 2);
  EXPECT_DOUBLE_EQ(copies.items[1]->PosizioneNominaleMM, 100.0) << "the last station of the crossing pair goes";
}

}  // namespace
