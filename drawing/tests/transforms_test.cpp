/*
 * Applies the move, rotate, scale, separate-factor scale and mirror functions to entities and
 * compares the outcome with the same map applied to a bare point. Transforms pairs an entity
 * function with its point function, and Probe names the point to follow for a given kind, so one
 * loop can run the kinds through the five transforms, with a short table for the exceptions. The
 * later tests pin down rules that one point cannot show: CAM paths, region loops, text style, box
 * angles, polylines split into pieces, and erased entities. Entities are changed in place, so
 * expected values are taken before a transform runs. The last test goes through a drawing, where
 * an undo must bring back what a scale destroyed.
 */
#include "drawing/entity_transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "drawing/linear_tolerance.h"
#include "drawing/tests/drawing_test_support.h"
#include "geometry/kernel/geo_curve_query.h"

namespace {

using namespace drawing;
using namespace drawing::testing;
constexpr double kEps = 1e-6;

// The point of an entity that each transform must carry along like a plain
// point: the payload's own point where the kind has one, else a point of its
// curve that the map keeps in place on the curve.
CPoint2D Probe(const CQvxCurve& e) {
  CPoint2D p;
  switch (e.GetKind()) {
    case kKindCircle:
    case kKindEllipse:
      return e.GetExtents().Center();  // the centre
    case kKindSpline:
      return e.GetSplineData()->points[0];
    case kKindText:
      return e.GetTextData()->insertion;
    case kKindAttribute:
      return e.GetAttributeData()->insertion;
    case kKindRichText:
      // The cast result is used unchecked here, so an entity's payload must match its kind.
      return dynamic_cast<const CRichTextData*>(e.GetPayload())->centre;
    case kKindRaster:
      return dynamic_cast<const CRasterData*>(e.GetPayload())->centre;
    case kKindPrintArea:
      return e.GetPrintAreaData()->centre;
    case kKindBlockRef:
    case kKindXref: {
      const CMatrix2D& m = e.GetKind() == kKindBlockRef ? e.GetBlockRefData()->transform : e.GetXrefData()->transform;
      // A point off the origin also shows a turn or a scale in the matrix; the origin would show
      // the shift alone.
      double x = 1, y = 2;  // any point of the reference's own space
      m.TransformXY(x, y);
      return CPoint2D(x, y);
    }
    case kKindRegion:
      return CPoint2D(e.GetRegionData()->seedX, e.GetRegionData()->seedY);
    default:
      break;
  }
  e.GetEndPoint(0, p);
  return p;
}

CPoint2D EndOf(const CQvxCurve& e) {
  CPoint2D p;
  e.GetEndPoint(1, p);
  return p;
}

// The two functions must use the same numbers, since map supplies the value that the result of
// apply is checked against.
struct Transform {
  const char* name;
  std::function<void(CQvxCurve&)> apply;
  std::function<void(CPoint2D&)> map;
};

// The base lies off the origin and the mirror line is slanted, so a transform that ignores its
// base or swaps x and y gives a visibly different point.
const CPoint2D kBase(1, 2);
const CPoint2D kLineA(0, 1), kLineB(3, 2);

std::vector<Transform> Transforms() {
  // The scale-xy factors differ on purpose: equal ones would leave circles and arcs as they are
  // and miss the change of kind.
  return {
      {"move", [](CQvxCurve& e) { TranslateEntity(e, 3, -2); },
       [](CPoint2D& p) { p.x += 3, p.y -= 2; }},
      {"rotate", [](CQvxCurve& e) { RotateEntity(e, kBase, 0.7); },
       [](CPoint2D& p) { RotatePointAbout(kBase, 0.7, p); }},
      {"scale", [](CQvxCurve& e) { ScaleEntity(e, kBase, 2.5); },
       [](CPoint2D& p) { ScalePointAbout(kBase, 2.5, p); }},
      {"scale-xy", [](CQvxCurve& e) { ScaleXYEntity(e, kBase, 2, 1.5); },
       [](CPoint2D& p) { ScalePointXY(kBase, 2, 1.5, p); }},
      {"mirror", [](CQvxCurve& e) { MirrorEntity(e, kLineA, kLineB); },
       [](CPoint2D& p) { MirrorPointAbout(kLineA, kLineB, p); }},
  };
}

// Every kind under every transform: the probe point follows the map (or
// stays, where the kind has no step), the id, style and erased mark stay,
// the entity is marked changed, and the kind changes only where it must.
TEST(EntityTransformTest, EveryKindFollowsEveryTransform) {
  // A row describes one departure from the normal case; a kind and transform without a row must
  // follow the map and keep its kind.
  struct Expect {
    int kind;
    const char* transform;
    bool stays = false;      // the probe does not move
    int kindAfter = 0;       // 0: unchanged
    bool fromEnd = false;    // the new start is the image of the old end
  };
  // An elliptical arc runs counter-clockwise, and a mirror reverses its direction, so the image of
  // the old end becomes the new start.
  const Expect special[] = {
      {kKindPrintArea, "rotate", true},       {kKindPrintArea, "scale", true},
      {kKindPrintArea, "scale-xy", true},     {kKindPrintArea, "mirror", true},
      {kKindSmartShape, "rotate", false, kKindPolyline},
      {kKindSmartShape, "mirror", false, kKindPolyline},
      {kKindCircle, "scale-xy", false, kKindEllipse},
      {kKindArc, "scale-xy", false, kKindEllipticalArc},
      {kKindEllipticalArc, "mirror", false, 0, true},
  };
  for (const Transform& t : Transforms()) {
    // Filled anew for each transform, because apply changes the entities in place.
    CQvxCurves c;
    AddEveryKind(c, "Outer");
    for (int i = 0; i < c.GetCount(); ++i) {
      CQvxCurve& e = *c.GetAt(i);
      const int kind = e.GetKind();
      SCOPED_TRACE(std::string(t.name) + " kind " + std::to_string(kind));
      const Expect* x = nullptr;
      for (const Expect& s : special)
        if (s.kind == kind && std::string(s.transform) == t.name) x = &s;
      // Must be read before apply runs: afterwards the old position is gone, and the entity may be
      // of another kind.
      CPoint2D expected = (x && x->fromEnd) ? EndOf(e) : Probe(e);
      if (!(x && x->stays)) t.map(expected);
      const int32_t id = e.GetId();
      const int16_t colour = e.GetColor(), layer = e.GetLayer();
      // Cleared first, so that the changed mark found below can only come from the transform. It
      // is expected even where the probe point stays.
      e.SetChanged(false);
      e.SetErasedMark(0);

      t.apply(e);

      EXPECT_EQ(e.GetKind(), x && x->kindAfter ? x->kindAfter : kind);
      const CPoint2D got = Probe(e);
      EXPECT_NEAR(got.x, expected.x, kEps);
      EXPECT_NEAR(got.y, expected.y, kEps);
      EXPECT_EQ(e.GetId(), id);
      EXPECT_EQ(e.GetColor(), colour);
      EXPECT_EQ(e.GetLayer(), layer);
      EXPECT_FALSE(e.IsErased());
      EXPECT_TRUE(e.IsChanged());
    }
  }
}

// A rebuilt entity keeps its selection, its erased mark and its CAM data.
TEST(EntityTransformTest, RebuildKeepsSelectionErasureAndCamData) {
  for (const Transform& t : Transforms()) {
    SCOPED_TRACE(t.name);
    CQvxCurve e(5);
    // A circle is used because scale-xy has to turn it into an ellipse, which puts these
    // attributes through a change of kind.
    e.MakeCircle(CPoint2D(0, 0), 2);
    CQvxCurve::SelectEntity(e, true, 1);
    e.SetErasedMark(-3);
    // Passing true makes the CAM data when the entity has none yet; the plain call used below may
    // give null.
    e.GetCamData(true)->arcFitted = 7;
    t.apply(e);
    EXPECT_TRUE(e.IsGripSelected());
    EXPECT_EQ(e.GetErasedMark(), -3);
    ASSERT_NE(e.GetCamData(), nullptr);
    EXPECT_EQ(e.GetCamData()->arcFitted, 7);
  }
}

// Traces one generated line that starts at x = 0. A move by 5 takes it to 5 and a mirror about x =
// -1 to -2. A uniform scale drops the path. A separate-factor scale leaves it alone: about x = -1
// with factor 2 it would otherwise land on 1, not 0.
TEST(EntityTransformTest, CamGeometryMovesIsDroppedOrStays) {
  struct Case {
    const char* name;
    std::function<void(CQvxCurve&)> apply;
    int countAfter;
    double xAfter;  // start of the generated line
  } cases[] = {
      {"move", [](CQvxCurve& e) { TranslateEntity(e, 5, 0); }, 1, 5},
      {"rotate", [](CQvxCurve& e) { RotateEntity(e, CPoint2D(0, 0), std::numbers::pi); }, 1, 0},
      {"scale", [](CQvxCurve& e) { ScaleEntity(e, CPoint2D(0, 0), 2); }, 0, 0},
      {"scale-xy", [](CQvxCurve& e) { ScaleXYEntity(e, CPoint2D(-1, 0), 2, 2); }, 1, 0},
      {"mirror", [](CQvxCurve& e) { MirrorEntity(e, CPoint2D(-1, 0), CPoint2D(-1, 1)); }, 1, -2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CQvxCurve e;
    e.SetKind(kKindLine);
    e.SetAsLine(CPoint2D(0, 0), CPoint2D(10, 0));
    // The reference is used again after the transform, so the entity must keep the same path
    // collection, even when it empties it.
    CQvxCurves& path = e.GetCamData(true)->Paths(0);
    CQvxCurve& cut = *path.GetAt(path.AddNew());
    cut.SetKind(kKindLine);
    cut.SetAsLine(CPoint2D(0, 0), CPoint2D(0, 1));
    k.apply(e);
    ASSERT_EQ(path.GetCount(), k.countAfter);
    // A dropped path has no entity left to probe.
    if (k.countAfter) {
      EXPECT_NEAR(Probe(*path.GetAt(0)).x, k.xAfter, kEps);
    }
  }
}

// The kind is set but no geometry follows, so there is no curve to move. The call must report
// false before it marks the entity or shifts its CAM path, or the two would drift apart.
TEST(EntityTransformTest, TranslatingWithoutCurveTouchesNothing) {
  CQvxCurve e;
  e.SetKind(kKindLine);
  CQvxCurves& path = e.GetCamData(true)->Paths(0);
  CQvxCurve& cut = *path.GetAt(path.AddNew());
  cut.SetKind(kKindLine);
  cut.SetAsLine(CPoint2D(0, 0), CPoint2D(0, 1));
  EXPECT_FALSE(TranslateEntity(e, 1, 1));
  EXPECT_FALSE(e.IsChanged());
  EXPECT_NEAR(Probe(cut).x, 0, kEps);
}

TEST(EntityTransformTest, CollapsingScalesGivePointEntities) {
  CQvxCurve spline;
  spline.MakeSplineFromPoints(Points({{0, 0}, {5, 5}, {10, 0}}));
  // Factor 0 sends the whole spline to the base point, so the point that replaces it sits at (2,
  // 3), with a size of 5.
  ScaleEntity(spline, CPoint2D(2, 3), 0);
  ASSERT_EQ(spline.GetKind(), kKindPoint);
  EXPECT_DOUBLE_EQ(spline.GetPointSize(), 5.0);
  EXPECT_NEAR(Probe(spline).x, 2, kEps);
  EXPECT_NEAR(Probe(spline).y, 3, kEps);

  CQvxCurves c;
  CQvxCurve& xy = *c.GetAt(c.AddNew());
  xy.MakeSpline(Points({{0, 0}, {5, 5}, {10, 0}}), CPoint2D(1, 0), CPoint2D(0, -1));
  ScaleXYEntity(xy, CPoint2D(4, 4), 0, 0, &c);
  EXPECT_EQ(xy.GetKind(), kKindPoint);

  CQvxCurve line;
  line.SetKind(kKindConstructionLine);
  line.SetAsLine(CPoint2D(1, 1), CPoint2D(2, 3));
  // The two defining points end up about 2e-9 apart, too close to give a direction, so even an
  // endless line becomes a point.
  ScaleEntity(line, CPoint2D(0, 0), 1e-9);
  EXPECT_EQ(line.GetKind(), kKindPoint);

  CQvxCurve point;
  point.MakePoint(CPoint2D(2, 0), 1, 0, 1.5, "", 0);
  ScaleEntity(point, CPoint2D(0, 0), 3);
  EXPECT_NEAR(Probe(point).x, 6, kEps);
  // Scaling moves a point entity but does not change its size: x goes from 2 to 6 while 1.5 stays.
  EXPECT_DOUBLE_EQ(point.GetPointSize(), 1.5);
}

// The base point lies on the circle, not at its centre. The centre moves from 5 to 10 and the
// radius doubles to 10, so the circle still passes through the origin.
TEST(EntityTransformTest, CircleThroughBasePointScalesAboutIt) {
  CQvxCurve e;
  e.MakeCircle(CPoint2D(5, 0), 5);
  ScaleEntity(e, CPoint2D(0, 0), 2);
  GeoPoint c{};
  double r = 0;
  ASSERT_TRUE(QueryArcCurve(e.GetCurve(), &c, &r, nullptr, nullptr, nullptr));
  EXPECT_NEAR(c.x, 10, kEps);
  EXPECT_NEAR(r, 10, kEps);
}

TEST(EntityTransformTest, RegionLoopsFollowTheirRegion) {
  CQvxCurves c;
  AddEveryKind(c, "Outer");
  CQvxCurve* region = nullptr;
  for (int i = 0; i < c.GetCount(); ++i)
    if (c.GetAt(i)->GetKind() == kKindRegion) region = c.GetAt(i);
  ASSERT_NE(region, nullptr);
  // The loop belongs to the region. This reference and those to its CAM line are read after the
  // transforms, so the loop must be changed in place and not rebuilt.
  CQvxCurve& loop = *region->GetRegionLoop(0);
  CQvxCurves& cut = loop.GetCamData(true)->Paths(0);
  CQvxCurve& line = *cut.GetAt(cut.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(5, 5), CPoint2D(6, 5));

  // A move takes the loops whole, their CAM data included.
  TranslateEntity(*region, 10, 0);
  EXPECT_NEAR(Probe(loop).x, 15, kEps);
  EXPECT_NEAR(Probe(line).x, 15, kEps);
  // A rotation turns the loops' curves only.
  RotateEntity(*region, CPoint2D(0, 0), std::numbers::pi);
  EXPECT_NEAR(Probe(loop).x, -15, kEps);
  EXPECT_NEAR(Probe(line).x, 15, kEps);
  // The seed starts at x = 1, goes to 11 with the move and to -11 with the half turn.
  EXPECT_NEAR(Probe(*region).x, -11, kEps);  // the seed
}

TEST(EntityTransformTest, RotationsKeepEllipticalArcParametersAndBoxAngles) {
  CQvxCurve arc;
  arc.MakeEllipticalArc(CPoint2D(3, 4), 5, 2, 0.5, 0.25, 2.0, true, true);
  RotateEntity(arc, CPoint2D(1, 1), 1.1);
  // Start and end are measured from the ellipse's own first axis, so a rotation turns the axis and
  // leaves both numbers alone.
  EXPECT_NEAR(arc.GetEllipticalArcData()->start, 0.25, kEps);
  EXPECT_NEAR(arc.GetEllipticalArcData()->end, 2.0, kEps);

  for (bool identity : {true, false}) {
    SCOPED_TRACE(identity);
    CQvxCurve box;
    SetBoxOutline(box, 0, 0, 2);
    box.SetKind(kKindRichText);
    auto rich = std::make_unique<CRichTextData>();
    rich->centre = CPoint2D(1, 1);
    rich->width = rich->height = 2;
    // With a matrix other than identity the angle must stay 0; with the identity matrix the angle
    // takes the full 0.4.
    if (!identity) rich->transform.SetCoefficient(0, 1, 0.5);
    box.SetPayload(std::move(rich));
    RotateEntity(box, CPoint2D(0, 0), 0.4);
    const auto* r = dynamic_cast<const CRichTextData*>(box.GetPayload());
    EXPECT_NEAR(r->angle, identity ? 0.4 : 0.0, kEps);
    EXPECT_EQ(r->transform.IsIdentity(), identity);
  }
}

// ------------------------------------------------------- separate factors

TEST(ScaleXYTest, CirclesBecomeEllipsesUnlessTheFactorsMatch) {
  struct Case {
    double sx, sy;
    int kind;
    double r1, r2;
  } cases[] = {{2, 1, kKindEllipse, 20, 10}, {-2, 2, kKindCircle, 20, 20}, {1, 3, kKindEllipse, 10, 30}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sx);
    CQvxCurve e;
    e.MakeCircle(CPoint2D(5, 5), 10);
    ScaleXYEntity(e, CPoint2D(5, 5), k.sx, k.sy);
    ASSERT_EQ(e.GetKind(), k.kind);
    const CRectD box = e.GetExtents();
    EXPECT_NEAR(box.Width(), 2 * k.r1, 1e-3);
    EXPECT_NEAR(box.Height(), 2 * k.r2, 1e-3);
  }
}

TEST(ScaleXYTest, ReflectedArcRunsCounterClockwiseFromTheImageOfItsEnd) {
  CQvxCurve e;
  e.MakeArcEntity(CPoint2D(0, 0), 10, 0, std::numbers::pi / 2, 1);  // (10, 0) to (0, 10)
  ScaleXYEntity(e, CPoint2D(0, 0), 2, -1);
  ASSERT_EQ(e.GetKind(), kKindEllipticalArc);
  CPoint2D s, t;
  ASSERT_TRUE(e.GetEndPoint(0, s));
  ASSERT_TRUE(e.GetEndPoint(1, t));
  EXPECT_NEAR(s.x, 0, 1e-3);  // image of the end (0, 10)
  EXPECT_NEAR(s.y, -10, 1e-3);
  EXPECT_NEAR(t.x, 20, 1e-3);  // image of the start (10, 0)
  EXPECT_NEAR(t.y, 0, 1e-3);
  // The arc must not wrap past zero: its end parameter stays above its start after the two have
  // changed places.
  EXPECT_LT(e.GetEllipticalArcData()->start, e.GetEllipticalArcData()->end);
}

TEST(ScaleXYTest, PolylineWithArcsSplitsIntoPiecesOnlyForUnequalFactors) {
  // Four segments: one straight, a half circle, then two straight. Unequal factors turn the half
  // circle into an elliptical arc, which a polyline bulge cannot hold, so the outline has to be
  // cut there.
  auto build = [](CQvxCurves& c) -> CQvxCurve& {
    CQvxCurve& e = AddPolyline(c, {{0, 0}, {10, 0}});
    e.SetColor(4);
    e.AddVertexWithBulge(20, 0, 1.0);  // half circle over (10,0)-(20,0)
    e.AddVertex(CPoint2D(20, 10));
    e.AddVertex(CPoint2D(30, 10));
    return e;
  };
  {
    CQvxCurves c;
    CQvxCurve& e = build(c);
    ASSERT_EQ(c.GetCount(), 1);
    // The original stays in slot 0 marked as erased and the three pieces follow it. The reference
    // e is read after the collection has grown, so adding entities must not move those already
    // there.
    ScaleXYEntity(e, CPoint2D(0, 0), 1, 2, &c);
    EXPECT_TRUE(e.IsErased());
    ASSERT_EQ(c.GetCount(), 4);
    const int kinds[] = {kKindPolyline, kKindEllipticalArc, kKindPolyline};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const CQvxCurve& piece = *c.GetAt(i + 1);
      EXPECT_EQ(piece.GetKind(), kinds[i]);
      EXPECT_EQ(piece.GetColor(), 4);
      EXPECT_FALSE(piece.IsErased());
    }
    // The two straight segments after the arc stay together in one piece.
    EXPECT_EQ(c.GetAt(3)->GetSegmentCount(), 2);
    CPoint2D end;
    c.GetAt(3)->GetEndPoint(1, end);
    EXPECT_NEAR(end.y, 20, kEps);  // scaled once, not twice
  }
  {
    CQvxCurves c;
    CQvxCurve& e = build(c);
    ScaleXYEntity(e, CPoint2D(0, 0), 2, 2, &c);
    EXPECT_FALSE(e.IsErased());
    EXPECT_EQ(c.GetCount(), 1);
    // Equal factors keep circular arcs circular, so the polyline is scaled as it is: 30 * 2 = 60.
    EXPECT_NEAR(EndOf(e).x, 60, kEps);
  }
  {
    // Without a collection the polyline stays one entity, flattened.
    CQvxCurves c;
    CQvxCurve& e = build(c);
    ScaleXYEntity(e, CPoint2D(0, 0), 1, 2);
    EXPECT_FALSE(e.IsErased());
    EXPECT_EQ(c.GetCount(), 1);
    EXPECT_TRUE(CQvxCurve::HasOnlyStraightSegments(e.GetCurve()));
    EXPECT_NEAR(EndOf(e).y, 20, kEps);
  }
}

// The pieces of the split polyline land at the end of the collection being walked, so the walk
// must not scale them again: the first piece ends at 10 * 3 = 30, where a second pass would give
// 90. The erased polyline keeps its end at 1.
TEST(ScaleXYTest, WholeCollectionScalesNewPiecesOnceAndSkipsErased) {
  CQvxCurves c;
  CQvxCurve& e = AddPolyline(c, {{0, 0}, {10, 0}});
  e.AddVertexWithBulge(20, 0, 1.0);
  CQvxCurve& gone = AddPolyline(c, {{0, 0}, {1, 0}});
  gone.SetErasedMark(2);
  c.ScaleXYAll(CPoint2D(0, 0), 3, 1);
  EXPECT_TRUE(e.IsErased());
  ASSERT_EQ(c.GetCount(), 4);
  EXPECT_NEAR(EndOf(*c.GetAt(2)).x, 30, kEps);
  EXPECT_NEAR(EndOf(gone).x, 1, kEps);
}

TEST(ScaleXYTest, PointsAndRegionSeedsFollowTheMap) {
  CQvxCurve point;
  point.MakePoint(CPoint2D(2, 3), 0, 0, 1.0, "", 0);
  ScaleXYEntity(point, CPoint2D(0, 0), 2, -1);
  EXPECT_NEAR(Probe(point).x, 4, kEps);
  EXPECT_NEAR(Probe(point).y, -3, kEps);

  CQvxCurves c;
  CQvxCurve& square = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  CQvxCurve& region = *c.GetAt(c.AddNew());
  ASSERT_TRUE(region.MakeRegion(square, true, false, 0));
  ASSERT_TRUE(region.SetRegionSeed(CPoint2D(2, 2), true));
  ScaleXYEntity(region, CPoint2D(0, 0), 3, 2, &c);
  EXPECT_NEAR(region.GetRegionData()->seedX, 6, kEps);
  EXPECT_NEAR(region.GetRegionData()->seedY, 4, kEps);
  // Has to be checked before GetRegionSeed is called, since that call brings the seed up to date
  // and sets the flag to 1.
  EXPECT_EQ(region.GetRegionData()->seedFlag, 255);  // out of date until asked for again
  CPoint2D seed;
  ASSERT_TRUE(region.GetRegionSeed(seed));
  EXPECT_TRUE(region.IsInsideRegion(seed));
  EXPECT_EQ(region.GetRegionData()->seedFlag, 1);
}

// A text gets the direction, height and flags that fill its mapped box.
TEST(ScaleXYTest, TextRule) {
  struct Case {
    double rotation, height, sx, sy;
    double rotationAfter, heightAfter;
    uint8_t backwards, upsideDown;
    double oblique, widthFactor;
  } cases[] = {
      // The sheared up vector leans the glyphs: U = 2.67795 - 0.46365 - pi/2.
      {std::numbers::pi / 4, 1, 2, 1, 0.46365, 1.26491, 0, 0, -0.64350, -1},
      {0, 2, -1, 1, 0, 2, 1, 0, 0, 1},
      {0, 2, 1, -1, 0, 2, 0, 1, 0, 1},
      {0, 2, 2, 1, 0, 2, 0, 0, 0, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rotation + k.sx * 10 + k.sy * 100);
    CQvxCurve e;
    SetBoxOutline(e, 0, 0, 1);
    e.SetKind(kKindText);
    auto text = std::make_unique<CTextData>();
    text->text = "Rib";
    text->rotation = k.rotation;
    text->width = 6;
    text->style.height = static_cast<float>(k.height);
    e.SetPayload(std::move(text));
    // The base lies away from the origin, but the values checked here are directions and sizes,
    // which do not depend on it.
    ScaleXYEntity(e, CPoint2D(7, -3), k.sx, k.sy);
    const CTextData& t = *e.GetTextData();
    EXPECT_NEAR(t.rotation, k.rotationAfter, 1e-5);
    EXPECT_NEAR(t.style.height, k.heightAfter, 1e-5);
    EXPECT_EQ(t.style.backwards, k.backwards);
    EXPECT_EQ(t.style.upsideDown, k.upsideDown);
    EXPECT_NEAR(t.style.obliqueAngle, k.oblique, 1e-5);
    // The -1 in the table marks a row whose width factor is not compared.
    if (k.widthFactor > 0) {
      EXPECT_NEAR(t.style.widthFactor, k.widthFactor, 1e-6);
    }
  }

  CQvxCurve curveText;
  SetBoxOutline(curveText, 0, 0, 1);
  curveText.SetKind(kKindCurveText);
  auto text = std::make_unique<CTextData>();
  text->style.height = 3;
  curveText.SetPayload(std::move(text));
  ScaleXYEntity(curveText, CPoint2D(0, 0), 4, 1);
  // Text along a curve has no single direction to stretch in; its height grows from 3 to 6, which
  // is 3 times the square root of 4 * 1.
  EXPECT_NEAR(curveText.GetTextData()->style.height, 6, 1e-6);
}

TEST(ScaleXYTest, Boxes) {
  CQvxCurve box;
  SetBoxOutline(box, 0, 0, 2);
  box.SetKind(kKindRaster);
  auto raster = std::make_unique<CRasterData>();
  raster->width = 2;
  raster->height = 2;
  raster->angle = 0.3;
  raster->reserved = 9;
  box.SetPayload(std::move(raster));
  ScaleXYEntity(box, CPoint2D(0, 0), 2, 3);
  const auto* r = dynamic_cast<const CRasterData*>(box.GetPayload());
  EXPECT_DOUBLE_EQ(r->angle, 0.3);
  // The value 9 set above must not survive the scale.
  EXPECT_EQ(r->reserved, 0);
  // The width is stretched as a vector along the box's own angle: 2 * hypot(1.911, 0.887) is about
  // 4.21, neither 2 * 2 nor 2 * 3.
  EXPECT_NEAR(r->width, 2 * std::hypot(2 * std::cos(0.3), 3 * std::sin(0.3)), kEps);

}

// ------------------------------------------------------------------ mirror

TEST(MirrorTest, ShortMirrorLineChangesNothing) {
  CQvxCurve e;
  e.SetKind(kKindLine);
  e.SetAsLine(CPoint2D(0, 0), CPoint2D(1, 0));
  // Cleared first, so the check below sees just what the mirror call does.
  e.SetChanged(false);
  // Two equal points give no direction to mirror about, so the call reports false and leaves the
  // entity as it was.
  EXPECT_FALSE(MirrorEntity(e, CPoint2D(2, 2), CPoint2D(2, 2)));
  EXPECT_FALSE(e.IsChanged());
  EXPECT_NEAR(Probe(e).x, 0, kEps);
}

// Mirrored texts either stay readable (turned and shifted along their
// baseline) or come out as mirror images, as MIRRTEXT says.
TEST(MirrorTest, TextRule) {
  // The text covers 10 to 60, so its image in the y axis covers -60 to -10. Kept readable, a
  // left-aligned text must start at the left end, -60; a true mirror image keeps its start at -10
  // and is flagged backwards. A full turn is expected as 2 pi, not brought back to 0.
  struct Case {
    bool reversal;
    bool verticalLine;
    int alignCode;
    double rotation, x;  // after; the text starts at (10, 0), width 50
    uint8_t backwards, upsideDown;
  } cases[] = {
      {false, true, 0, 2 * std::numbers::pi, -60, 0, 0},  // reflected to (-10, 0), then 50 to the left
      {true, true, 0, 2 * std::numbers::pi, -10, 1, 0},
      {false, false, 0, 0, 10, 0, 0},
      {true, false, 0, 0, 10, 0, 1},
      {false, true, 5, 2 * std::numbers::pi, 40, 0, 0},  // right-aligned: forward along the new baseline
      {false, true, 3, 2 * std::numbers::pi, -10, 0, 0}, // centred: stays
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.reversal) + std::to_string(k.verticalLine) + std::to_string(k.alignCode));
    // The setting is shared state that MirrorEntity is not passed, so it has to be in force before
    // the call; the scoped object lasts for one case.
    const ScopedMirrorTextReversal mirrText(k.reversal);
    CQvxCurve e;
    SetBoxOutline(e, 10, 0, 1);
    e.SetKind(kKindText);
    auto text = std::make_unique<CTextData>();
    text->insertion = CPoint2D(10, 0);
    text->width = 50;
    text->alignCode = k.alignCode;
    e.SetPayload(std::move(text));
    if (k.verticalLine)
      MirrorEntity(e, CPoint2D(0, 0), CPoint2D(0, 1));
    else
      MirrorEntity(e, CPoint2D(0, 0), CPoint2D(1, 0));
    const CTextData& t = *e.GetTextData();
    EXPECT_NEAR(t.rotation, k.rotation, kEps);
    EXPECT_NEAR(t.insertion.x, k.x, kEps);
    EXPECT_NEAR(t.insertion.y, 0, kEps);
    EXPECT_EQ(t.style.backwards, k.backwards);
    EXPECT_EQ(t.style.upsideDown, k.upsideDown);
  }
}

TEST(MirrorTest, AnglesOfArcsAndBoxes) {
  CQvxCurve arc;
  arc.MakeEllipticalArc(CPoint2D(0, 0), 5, 2, 0, 0.5, 2.0, true, true);
  MirrorEntity(arc, CPoint2D(0, 0), CPoint2D(1, 0));
  // Mirroring in the first axis turns parameter p into 2 pi - p and swaps the ends, so 0.5 to 2.0
  // becomes about 4.28 to 5.78.
  EXPECT_NEAR(arc.GetEllipticalArcData()->start, 2 * std::numbers::pi - 2.0, kEps);
  EXPECT_NEAR(arc.GetEllipticalArcData()->end, 2 * std::numbers::pi - 0.5, kEps);

  // The two kinds follow different rules: for the same mirror line the rich text's angle comes out
  // half a turn above the raster's.
  struct Box {
    int kind;
    bool verticalLine;
    double angle;
  } boxes[] = {{kKindRichText, false, std::numbers::pi}, {kKindRichText, true, 2 * std::numbers::pi}, {kKindRaster, true, std::numbers::pi},
               {kKindRaster, false, 0}};
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.kind * 10 + b.verticalLine);
    CQvxCurve e;
    SetBoxOutline(e, 0, 0, 1);
    e.SetKind(b.kind);
    if (b.kind == kKindRichText)
      e.SetPayload(std::make_unique<CRichTextData>());
    else
      e.SetPayload(std::make_unique<CRasterData>());
    MirrorEntity(e, CPoint2D(0, 0), b.verticalLine ? CPoint2D(0, 1) : CPoint2D(1, 0));
    const double angle = b.kind == kKindRichText ? dynamic_cast<const CRichTextData*>(e.GetPayload())->angle
                                                 : dynamic_cast<const CRasterData*>(e.GetPayload())->angle;
    EXPECT_NEAR(angle, b.angle, kEps);
  }

}

// ------------------------------------------------------ collection forms

TEST(CollectionTransformTest, ErasedEntitiesMoveButAreNotMirrored) {
  // The erased polyline starts at 1 and goes to 2, -2 and -4 with the move, the half turn and the
  // scale. Mirroring would take it to 4, as it does the live one, but it stays at -4.
  CQvxCurves c;
  CQvxCurve& live = AddPolyline(c, {{1, 0}, {2, 0}});
  CQvxCurve& erased = AddPolyline(c, {{1, 0}, {2, 0}});
  erased.SetErasedMark(3);
  c.MoveAll(1, 0);
  EXPECT_NEAR(Probe(erased).x, 2, kEps);
  c.RotateAll(CPoint2D(0, 0), std::numbers::pi);
  EXPECT_NEAR(Probe(erased).x, -2, kEps);
  c.ScaleAll(CPoint2D(0, 0), 2);
  EXPECT_NEAR(Probe(erased).x, -4, kEps);
  c.MirrorAll(CPoint2D(0, 0), CPoint2D(0, 1));
  EXPECT_NEAR(Probe(live).x, 4, kEps);
  EXPECT_NEAR(Probe(erased).x, -4, kEps);
}

TEST(CollectionTransformTest, BlockReferenceCarriesItsExpansion) {
  CQvxCurves c;
  CQvxCurve& ref = *c.GetAt(c.AddNew());
  SetBoxOutline(ref, 0, 0, 1);
  ref.SetKind(kKindBlockRef);
  auto data = std::make_unique<CBlockRefData>(&c);
  // Taken before the payload is handed over. It stays valid because moving the unique_ptr passes
  // on the same block data and does not copy the expansion.
  CQvxCurve& part = *data->expansion->GetAt(data->expansion->AddNew());
  part.SetKind(kKindLine);
  part.SetAsLine(CPoint2D(0, 0), CPoint2D(4, 2));
  ref.SetPayload(std::move(data));
  RotateEntity(ref, CPoint2D(0, 0), std::numbers::pi / 2);
  // A quarter turn takes the end (4, 2) to (-2, 4), and the same two numbers are the left and top
  // of the outline below.
  EXPECT_NEAR(EndOf(part).x, -2, kEps);
  // The outline is the box around the turned expansion.
  const CRectD box = ref.GetExtents();
  EXPECT_NEAR(box.left, -2, kEps);
  EXPECT_NEAR(box.top, 4, kEps);
  // Rebuilding the outline must not add attributes to a reference that had none.
  EXPECT_EQ(ref.GetBlockRefData()->attributes->GetCount(), 0);
}

}  // namespace

namespace {

using namespace drawing;
using namespace drawing::testing;

// A scale that collapses a spline into a point cannot be undone by scaling
// back: the step keeps the spline whole.
TEST(EntityTransformTest, UndoBringsBackASplineThatAScaleCollapsed) {
  CCadDrawing d;
  d.Initialize({}, nullptr);
  CQvxCurves& c = *d.GetCollection();
  CQvxCurve& spline = *c.GetAt(c.AddNew());
  spline.MakeSplineFromPoints(Points({{0, 0}, {5, 5}, {10, 0}}));
  // Closes the step that created the spline, so that the undo below takes back the scale alone.
  d.CommitEdit();
  const int32_t id = spline.GetId();
  // A factor of 1e-4 shrinks the 10 wide spline to 0.001, which is small enough to turn it into a
  // point without a factor of zero.
  ASSERT_TRUE(d.ScaleEntities({id}, CPoint2D(0, 0), 1e-4));
  d.CommitEdit();
  // From here on the entity is looked up by id, so the test does not depend on the scale or the
  // undo keeping the same object.
  ASSERT_EQ(c.FindById(id)->GetKind(), kKindPoint);
  ASSERT_TRUE(d.Undo());
  ASSERT_NE(c.FindById(id), nullptr);
  EXPECT_EQ(c.FindById(id)->GetKind(), kKindSpline);
  // Both ends are compared, so the undo must restore the full extent and not just the kind.
  EXPECT_NEAR(Probe(*c.FindById(id)).x, 0, 1e-9);
  EXPECT_NEAR(EndOf(*c.FindById(id)).x, 10, 1e-6);
}

}  // namespace
