/*
 * Checks TransformEntity and TransformAllEntities, which apply a 2D matrix to entities and change
 * an entity's kind where the map calls for it. A polyline with arcs may split: its pieces are
 * appended to the list passed in, and the source stays there marked as erased, with the mark taken
 * from the undo step if one is given. Dimensions are passed on to a handler installed in the
 * global services, and a print area keeps its geometry. Many expected points are found by running
 * the same matrix over the original points.
 */
#include "drawing/entity_map_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drawing/drawing_services.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"
#include "geometry/kernel/geo_curve_query.h"

namespace drawing {
namespace {


CMatrix2D Rotation(double angle) {
  CMatrix2D m;
  m.RotateAbout(CPoint2D(0, 0), angle);
  return m;
}
CMatrix2D Scale(double sx, double sy) {
  CMatrix2D m;
  m.ScaleAbout(CPoint2D(0, 0), sx, sy);
  return m;
}
// Row 0 gives x' = a x + b y + c and row 1 gives y' = d x + e y + f.
CMatrix2D Coefficients(double a, double b, double c, double d, double e, double f) {
  CMatrix2D m;
  const double v[2][3] = {{a, b, c}, {d, e, f}};
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 3; ++k) m.SetCoefficient(r, k, v[r][k]);
  return m;
}

// The map's form decides the kind, not the shape of the image: a turned circle is still round, yet
// it becomes an ellipse with semi-axes 3 and 3. The uniform scale by 2 keeps the kind and takes
// the radius from 3 to 6.
TEST(EntityMapTransform, CirclesStayCirclesOnlyUnderUnrotatedSimilarities) {
  struct Case {
    const char* name;
    CMatrix2D map;
    int kind;
    double a, b;  // radius, or the ellipse's semi-axes
  };
  CMatrix2D rotatedStretch = Rotation(std::numbers::pi / 6);
  rotatedStretch.Multiply(Scale(2, 1));
  CMatrix2D doubled;
  doubled.ScaleAbout(CPoint2D(7, -3), 2, 2);
  const Case cases[] = {
      {"uniform scale about any point", doubled, kKindCircle, 6, 6},
      {"rotation by 30 degrees", Rotation(std::numbers::pi / 6), kKindEllipse, 3, 3},
      {"rotation then stretch", rotatedStretch, kKindEllipse, 6, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve e(1);
    ASSERT_TRUE(e.MakeCircle(CPoint2D(1, 2), 3));
    e.SetLayer(2);
    e.SetColor(4);
    TransformEntity(e, c.map);
    ASSERT_EQ(e.GetKind(), c.kind);
    EXPECT_EQ(e.GetColor(), 4);
    EXPECT_EQ(e.GetLayer(), 2);
    EXPECT_TRUE(e.IsChanged());
    CPoint2D centre(1, 2);
    c.map.TransformXY(centre.x, centre.y);
    GeoPoint g{};
    if (c.kind == kKindCircle) {
      double r = 0;
      ASSERT_TRUE(QueryArcCurve(e.GetCurve(), &g, &r, nullptr, nullptr, nullptr));
      EXPECT_NEAR(r, c.a, 1e-9);
    } else {
      double a = 0, b = 0, rot = 0;
      ASSERT_TRUE(QuerySplineCurve(e.GetCurve(), &g, &a, &b, &rot));
      // Neither the order nor the sign of the semi-axes is relied on; sorting the magnitudes makes
      // the comparison independent of both.
      EXPECT_NEAR(std::max(std::fabs(a), std::fabs(b)), c.a, 1e-6);
      EXPECT_NEAR(std::min(std::fabs(a), std::fabs(b)), c.b, 1e-6);
    }
    EXPECT_NEAR(g.x, centre.x, 1e-9);
    EXPECT_NEAR(g.y, centre.y, 1e-9);
  }
}

TEST(EntityMapTransform, ArcMirroredInTheYAxisRunsFromTheImageOfItsStart) {
  CQvxCurve e(1);
  ASSERT_TRUE(e.MakeArcEntity(CPoint2D(0, 0), 2, 0, std::numbers::pi / 2, 1));  // (2,0) to (0,2)
  TransformEntity(e, Coefficients(-1, 0, 0, 0, 1, 0));
  ASSERT_EQ(e.GetKind(), kKindEllipticalArc);
  CPoint2D s, t;
  ASSERT_TRUE(e.GetEndPoint(0, s));
  ASSERT_TRUE(e.GetEndPoint(1, t));
  // The image runs clockwise from (-2,0) to (0,2): counter-clockwise it is
  // stored from (0,2) to (-2,0), a quarter turn.
  EXPECT_NEAR(s.x, 0, 1e-6);
  EXPECT_NEAR(s.y, 2, 1e-6);
  EXPECT_NEAR(t.x, -2, 1e-6);
  EXPECT_NEAR(t.y, 0, 1e-6);
  // A quarter of a circle of radius 2 is pi long; had the complementary arc been stored, the
  // length would be 3 pi.
  EXPECT_NEAR(e.GetLength(), std::numbers::pi, 1e-3);
}

// Two straight segments, an arc and a straight segment.
CQvxCurve& AddPolylineWithArc(CQvxCurves& c) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  // The bulge belongs to the segment that arrives at the vertex and is the tangent of a quarter of
  // its angle, so 0 is straight and 1 is 180 degrees.
  e.AddVertex(CPoint2D(0, 0));
  e.AddVertex(CPoint2D(4, 0));
  e.AddVertexWithBulge(4, 4, 0);
  e.AddVertexWithBulge(8, 4, 1.0);  // a half circle from (4,4) to (8,4)
  e.AddVertexWithBulge(8, 0, 0);
  e.SetKind(kKindPolyline);
  // Each property gets its own value, so a piece that lost one or mixed two up is noticed.
  e.SetLayer(3);
  e.SetColor(5);
  e.SetLinetype(2);
  e.SetLineweight(35);
  e.SetLinetypeScale(1.5f);
  return e;
}

TEST(EntityMapTransform, RotatedPolylineWithAnArcSplitsIntoPiecesAndIsErased) {
  CQvxCurves c;
  CQvxCurve& source = AddPolylineWithArc(c);
  const int32_t id = source.GetId();
  const double length = source.GetLength();
  TransformEntity(source, Rotation(std::numbers::pi / 5), &c);
  // The erased source stays at index 0 and three pieces follow it: both leading straight segments
  // in one polyline, the half circle, and the last segment.
  ASSERT_EQ(c.GetCount(), 4);
  CQvxCurve* erased = c.FindById(id);
  ASSERT_TRUE(erased->IsErased());
  // Without an undo step the mark belongs to no step, so no undo revives it.
  EXPECT_EQ(erased->GetErasedMark(), kErasedWithoutUndo);
  const int kinds[] = {kKindPolyline, kKindEllipticalArc, kKindPolyline};
  double total = 0;
  for (int i = 0; i < 3; ++i) {
    const CQvxCurve& piece = *c.GetAt(i + 1);
    EXPECT_EQ(piece.GetKind(), kinds[i]) << i;
    EXPECT_EQ(piece.GetLayer(), 3);
    EXPECT_EQ(piece.GetColor(), 5);
    EXPECT_EQ(piece.GetLinetype(), 2);
    EXPECT_EQ(piece.GetLineweight(), 35);
    EXPECT_FLOAT_EQ(piece.GetLinetypeScale(), 1.5f);
    total += piece.GetLength();
  }
  EXPECT_NEAR(total, length, 1e-3);  // a rotation keeps lengths
  CPoint2D end;
  ASSERT_TRUE(c.GetAt(3)->GetEndPoint(1, end));
  CPoint2D expected(8, 0);
  Rotation(std::numbers::pi / 5).TransformXY(expected.x, expected.y);
  EXPECT_NEAR(end.x, expected.x, 1e-9);
  EXPECT_NEAR(end.y, expected.y, 1e-9);
}

TEST(EntityMapTransform, SplitSourceIsErasedThroughTheUndoStep) {
  CQvxCurves c;
  CQvxCurve& source = AddPolylineWithArc(c);
  CUndoStep step;
  step.group = 7;
  TransformEntity(source, Rotation(0.3), &c, &step, 1);
  // The mark is the step's group number, which ties the erasure to that step.
  EXPECT_EQ(source.GetErasedMark(), 7);
}

TEST(EntityMapTransform, CollectionMapSkipsErasedEntitiesAndSplitsOnlyForMoreThanATranslation) {
  CQvxCurves c;
  AddPolylineWithArc(c);
  CQvxCurve& erased = *c.GetAt(c.AddNew());
  erased.SetKind(kKindLine);
  ASSERT_TRUE(erased.SetAsLine(CPoint2D(0, 0), CPoint2D(1, 0)));
  erased.SetErasedMark(3);
  TransformAllEntities(c, Coefficients(1, 0, 5, 0, 1, 0));
  EXPECT_EQ(c.GetCount(), 2);  // a translation splits nothing
  TransformAllEntities(c, Rotation(0.4));
  // The source is erased in place and three pieces are appended: 2 + 3 = 5, with the first piece
  // at index 2, behind the erased line.
  EXPECT_EQ(c.GetCount(), 5);
  CPoint2D end;
  ASSERT_TRUE(erased.GetEndPoint(1, end));
  EXPECT_DOUBLE_EQ(end.x, 1);
  EXPECT_DOUBLE_EQ(end.y, 0);
  // The pieces start where the translated, then rotated, polyline started.
  CPoint2D start, expected(5, 0);
  Rotation(0.4).TransformXY(expected.x, expected.y);
  ASSERT_TRUE(c.GetAt(2)->GetEndPoint(0, start));
  EXPECT_NEAR(start.x, expected.x, 1e-9);
  EXPECT_NEAR(start.y, expected.y, 1e-9);
}

TEST(EntityMapTransform, PolylineWithArcsWithoutPiecesStaysOneMappedEntity) {
  CQvxCurves c;
  CQvxCurve& source = AddPolylineWithArc(c);
  // Without a list there is nowhere to put pieces, so the source keeps its kind and is mapped as
  // one entity.
  TransformEntity(source, Rotation(0.3), nullptr);
  EXPECT_EQ(c.GetCount(), 1);
  EXPECT_FALSE(source.IsErased());
  EXPECT_EQ(source.GetKind(), kKindPolyline);
  CPoint2D end, expected(8, 0);
  Rotation(0.3).TransformXY(expected.x, expected.y);
  ASSERT_TRUE(source.GetEndPoint(1, end));
  EXPECT_NEAR(end.x, expected.x, 1e-9);
  EXPECT_NEAR(end.y, expected.y, 1e-9);
}

TEST(EntityMapTransform, TextsUnderShearsAndMirrors) {
  const double k = 0.4;
  struct Case {
    const char* name;
    CMatrix2D map;
    double oblique;
    int backwards, upsideDown;
  };
  // The shear leaves the baseline on the x axis and leans the upright (0,1) to (k,1), an angle of
  // atan(0.4), about 0.38 radians. The mirrors show up as flags instead of a rotation or a changed
  // height.
  const Case cases[] = {
      {"shear x' = x + k y", Coefficients(1, k, 0, 0, 1, 0), std::atan(k), 0, 0},
      {"mirror in the y axis", Coefficients(-1, 0, 0, 0, 1, 0), 0, 1, 0},
      {"mirror in the x axis", Coefficients(1, 0, 0, 0, -1, 0), 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve e(1);
    e.SetKind(kKindText);
    e.SetCurve(NewPolylineFromXY(0, 0));
    auto payload = std::make_unique<CTextData>();
    payload->text = "Rib";
    payload->width = 12;
    payload->style.height = 2.5f;
    e.SetPayload(std::move(payload));
    TransformEntity(e, c.map);
    const CTextData* t = e.GetTextData();
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->rotation, 0, 1e-9);
    EXPECT_NEAR(t->style.height, 2.5, 1e-6);
    EXPECT_NEAR(std::fabs(t->width), 12, 1e-9);
    EXPECT_NEAR(t->style.obliqueAngle, c.oblique, 1e-6);
    EXPECT_EQ(t->style.backwards, c.backwards);
    EXPECT_EQ(t->style.upsideDown, c.upsideDown);
  }
}

TEST(EntityMapTransform, LineMappedOntoOnePointBecomesAPoint) {
  CQvxCurve e(1);
  e.SetKind(kKindLine);
  ASSERT_TRUE(e.SetAsLine(CPoint2D(0, 0), CPoint2D(0, 5)));
  // x' = x + 2 and y' = 3, so (0,0) and (0,5) both land on (2,3).
  TransformEntity(e, Coefficients(1, 0, 2, 0, 0, 3));  // y collapses
  EXPECT_EQ(e.GetKind(), kKindPoint);
}

// Records the maps the kind's handler is given; the dimensions library
// installs the real ones.
class RecordingDimensionKind {
 public:
  explicit RecordingDimensionKind(int kind) : kind_(kind) {
    DimensionKindHandlers h;
    // A kind counts as installed with its record functions.
    h.write = [](platform::ByteWriter&, const CDimensionData&) { return true; };
    h.read = [](platform::ByteReader&, std::string_view, std::string*) { return std::unique_ptr<CDimensionData>(); };
    // The handler captures this, so the object has to stay at its address while installed. It
    // counts and moves nothing: the end points checked in the test are moved by TransformEntity
    // itself.
    h.transform = [this](CQvxCurve&, const CMatrix2D&) { ++calls; };
    Services services = before_;
    services.SetDimensionKind(kind_, std::move(h));
    InstallServices(std::move(services));
  }
  // Without this, the services would go on holding a handler that points into a dead object.
  ~RecordingDimensionKind() { InstallServices(before_); }
  int calls = 0;

 private:
  int kind_;
  // Initialised before the constructor's body runs, so it holds the services as they were without
  // this handler.
  const Services before_ = GetServices();
};

TEST(EntityMapTransform, ArcLengthDimensionFollowsEverySimilarityThroughItsKind) {
  constexpr int kArcLength = 18;
  RecordingDimensionKind handler(kArcLength);
  CMatrix2D mirror;
  mirror.MirrorAbout(CPoint2D(0, 0), CPoint2D(1, 1));
  struct Case {
    const char* name;
    CMatrix2D map;
    bool follows;
    float scale;
  };
  const Case cases[] = {
      {"rotation", Rotation(std::numbers::pi / 2), true, 1.0f},
      {"rotation with a uniform scale", [] {
         CMatrix2D m = Rotation(0.7);
         m.Multiply(Scale(3, 3));
         return m;
       }(), true, 3.0f},
      {"mirror", mirror, true, 1.0f},
      {"stretch", Scale(2, 1), false, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve e(1);
    e.SetKind(kArcLength);
    e.SetCurve(NewPolylineFromXY(1, 0));
    PolylineAddXY(e.GetCurve(), 2, 0);
    e.SetPayload(std::make_unique<CDimensionData>());
    const int before = handler.calls;
    TransformEntity(e, c.map);
    EXPECT_EQ(handler.calls - before, c.follows ? 1 : 0);
    EXPECT_NEAR(dynamic_cast<CDimensionData*>(e.GetPayload())->style.overallScale, c.scale, 1e-6);
    // For the stretch, the end stays at (2,0) and the scale at 1: a map that is not a similarity
    // leaves the dimension alone.
    CPoint2D end, expected(2, 0);
    if (c.follows) c.map.TransformXY(expected.x, expected.y);
    ASSERT_TRUE(e.GetEndPoint(1, end));
    EXPECT_NEAR(end.x, expected.x, 1e-9);
    EXPECT_NEAR(end.y, expected.y, 1e-9);
  }
}

TEST(EntityMapTransform, PrintAreaIsOnlyMarkedChanged) {
  CQvxCurves c;
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.SetKind(kKindPrintArea);
  e.SetCurve(NewPolylineFromXY(1, 1));
  PolylineAddXY(e.GetCurve(), 5, 1);
  e.SetPayload(std::make_unique<CPrintAreaData>());
  CUndoStep step;
  // The rotation would take (5,1) to about (1.86,4.75); the point stays, although the entity is
  // flagged as changed.
  TransformEntity(e, Rotation(1.0), &c, &step, 1);
  CPoint2D end;
  ASSERT_TRUE(e.GetEndPoint(1, end));
  EXPECT_DOUBLE_EQ(end.x, 5);
  EXPECT_DOUBLE_EQ(end.y, 1);
  EXPECT_TRUE(e.IsChanged());
}

}  // namespace
}  // namespace drawing
