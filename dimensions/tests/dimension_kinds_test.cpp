/*
 * Makes one annotation entity of each of seven kinds and takes the set through saving and
 * reopening, a cut-off read, five geometric transforms, drawing and the arrowhead query. The
 * fixture sets up the display services and the folders before each test body, and AddDimensions
 * fills a collection in a fixed order that the tests index by number: 0 linear, 1 ordinate, 2
 * radial, 3 angular, 4 arc length, 5 tolerance frame, 6 leader. A new kind belongs at the end of
 * that list, or the indexes below point at the wrong entities.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "dimensions/angular_dimension.h"
#include "dimensions/arc_length_dimension.h"
#include "dimensions/dimension_entity.h"
#include "dimensions/dimension_kinds.h"
#include "dimensions/leader.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/ordinate_dimension.h"
#include "dimensions/radial_dimension.h"
#include "dimensions/tests/dimension_test_support.h"
#include "dimensions/tests/recording_painter.h"
#include "dimensions/tolerance_frame.h"
#include "display/drawing_context.h"
#include "display/entity_drawing.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "platform/atomic_file.h"
#include "platform/byte_stream.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace dimensions {
namespace {

using drawing::CDimensionStyle;

// The drawing model reaches the kinds only through what is installed here.
class DimensionKindsTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so dir_ already exists when its paths are
  // handed to the drawing class.
  DimensionKindsTest() {
    testing::InstallDimensionKinds();
    CCadDrawing::SetFolders(dir_.File("docs"), dir_.File("tmp"));
  }
  // The folder setting is static and outlives the fixture. It is cleared here while dir_ still
  // exists, so the next test does not start with paths into a removed directory.
  ~DimensionKindsTest() override { CCadDrawing::SetFolders({}, {}); }

  // One dimension of each kind, with a text override, a user text position
  // and a style of their own, so that every field of their records is set.
  static void AddDimensions(CQvxCurves& c) {
    // The name and the arrow size are read back by later tests: "Ribs" after reopening, and 2.5 as
    // the size of the arrowheads on the arcs.
    CDimensionStyle style;
    style.name = "Ribs";
    style.arrowSize = 2.5f;
    // The override holds a special code, so the round trip also covers its conversion to text.
    // Orientation 1 is horizontal, which makes the measured length 100.
    MakeLinearDimension(*c.GetAt(c.AddNew()), {{0, 0}, {100, 50}, {50, 80}, 0.0, 1, 0.0, false, "%%c span"}, style);
    MakeOrdinateDimension(*c.GetAt(c.AddNew()), {{0, 0}, {40, 10}, {40, 60}, OrdinateDatum::Automatic}, style);
    MakeRadialDimension(*c.GetAt(c.AddNew()), {{200, 0}, {210, 0}, {240, 30}, 0.0, false, true}, style);
    // Two lines through (0, 100) at 0 and 60 degrees; the complement of the
    // sector the arc point picks.
    MakeTwoLineAngularDimension(*c.GetAt(c.AddNew()), {{10, 100}, {50, 100}},
                                {{5, 100 + 5 * std::sqrt(3.0)}, {20, 100 + 20 * std::sqrt(3.0)}}, {30, 110}, true,
                                "", style);
    MakeArcLengthDimension(*c.GetAt(c.AddNew()), {300, 0}, 0.25, 2.0, 8.0, {300, 14}, 0.3, true, "arc", style);
    CToleranceFrame frame;
    frame.tolerance[0][0] = "0.1";
    frame.datum[0][0] = "A";
    MakeToleranceFrame(*c.GetAt(c.AddNew()), {400, 0}, 0.2, frame, style);
    MakeLeader(*c.GetAt(c.AddNew()), {{500, 0}, {520, 20}, {540, 20}}, false, style, LeaderSettings{});
  }

  // Comparing written records covers every stored field of any kind without a comparison function
  // for each.
  static std::vector<uint8_t> RecordOf(const CQvxCurve& e) {
    platform::ByteWriter out;
    EXPECT_TRUE(e.Write(out, false));
    return out.Buffer();
  }

  static std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    platform::ReadWholeFile(path, bytes);
    return bytes;
  }

  // The round trip expects no message here, so a save or open that succeeds but complains still
  // fails the test.
  platform::testing::RecordingUserInteraction ui_;
  platform::testing::TempDir dir_;
};

// Entities go from memory to a file, into a second drawing and out to a second file. The records
// are compared after the read, and the two files after the second save.
TEST_F(DimensionKindsTest, DrawingWithEachKindReadsBackToTheSameRecordsAndBytes) {
  CCadDrawing first;
  auto dims = std::make_unique<CQvxCurves>();
  AddDimensions(*dims);
  // Ownership of the collection moves into the drawing, so dims is empty from here on and the
  // entities are reached through GetCollection.
  first.Initialize({}, std::move(dims));
  const std::string path = dir_.File("dims.kv1"), again = dir_.File("again.kv1");
  ASSERT_EQ(first.Save(path, false), 1);

  CCadDrawing read;
  ASSERT_EQ(read.Open(path, true, false), 1);
  const CQvxCurves& a = *first.GetCollection();
  const CQvxCurves& b = *read.GetCollection();
  ASSERT_EQ(b.GetCount(), a.GetCount());
  for (int i = 0; i < a.GetCount(); ++i) {
    SCOPED_TRACE(a.GetAt(i)->GetKind());
    EXPECT_EQ(b.GetAt(i)->GetKind(), a.GetAt(i)->GetKind());
    // EXPECT_TRUE around the comparison keeps a failure short; EXPECT_EQ would print both byte
    // vectors.
    EXPECT_TRUE(RecordOf(*b.GetAt(i)) == RecordOf(*a.GetAt(i)));
  }
  // The special code became UTF-8, which the file keeps as it is.
  EXPECT_EQ(GetLinearDimension(*b.GetAt(0))->textOverride, "\u00D8 span");
  EXPECT_EQ(GetRadialDimension(*b.GetAt(2))->style.name, "Ribs");
  ASSERT_EQ(read.Save(again, false), 1);
  const std::vector<uint8_t> bytes = FileBytes(path);
  // Without this check two files that both came back empty would compare equal.
  ASSERT_FALSE(bytes.empty());
  EXPECT_TRUE(FileBytes(again) == bytes);
  EXPECT_TRUE(ui_.messages.empty());
}

// The collection is written on its own, without a drawing file around it, then shortened so that
// its data runs out before the read is done. Read has to report this by returning false.
TEST_F(DimensionKindsTest, DamagedDimensionRecordFailsTheRead) {
  CQvxCurves c(CQvxCurves::ChildTag{});
  AddDimensions(c);
  platform::ByteWriter out;
  ASSERT_TRUE(c.Write(out, false));
  std::vector<uint8_t> bytes = out.Buffer();
  bytes.resize(bytes.size() - 40);  // the radial record ends early
  platform::ByteReader in{std::span<const uint8_t>(bytes)};
  CQvxCurves back(CQvxCurves::ChildTag{});
  EXPECT_FALSE(back.Read(in, {}));
}

// One geometric change in two forms: apply runs it on an entity, map runs it on a bare point. The
// expected points thus come from the point functions and not from the dimension code under test.
struct Transform {
  const char* name;
  std::function<void(CQvxCurve&)> apply;
  std::function<void(CPoint2D&)> map;
  // The factor by which lengths grow, expected as the style's overall scale afterwards. The value
  // 4.0 also marks the unequal scaling, for which some checks are skipped, so a uniform scaling by
  // 4 added to the list would lose those checks too.
  double lengthFactor;
};

std::vector<Transform> Transforms() {
  // The base point is captured by value because the functions outlive this call. For the point
  // (100, 50) the maps give (105, 43) moved, (-20, 110) rotated, (190, 80) scaled, (50, 100)
  // mirrored and (190, 260) scaled by 2 and 8. That last case has the length factor sqrt(2 x 8) =
  // 4.
  const CPoint2D o(10, 20);
  return {
      {"move", [](CQvxCurve& e) { drawing::TranslateEntity(e, 5, -7); },
       [](CPoint2D& p) { p = CPoint2D(p.x + 5, p.y - 7); }, 1.0},
      {"rotate", [o](CQvxCurve& e) { drawing::RotateEntity(e, o, std::numbers::pi / 2); },
       [o](CPoint2D& p) { drawing::RotatePointAbout(o, std::numbers::pi / 2, p); }, 1.0},
      {"scale", [o](CQvxCurve& e) { drawing::ScaleEntity(e, o, 2); },
       [o](CPoint2D& p) { drawing::ScalePointAbout(o, 2, p); }, 2.0},
      {"mirror", [](CQvxCurve& e) { drawing::MirrorEntity(e, CPoint2D(0, 0), CPoint2D(1, 1)); },
       [](CPoint2D& p) { drawing::MirrorPointAbout(CPoint2D(0, 0), CPoint2D(1, 1), p); }, 1.0},
      {"scale-xy", [o](CQvxCurve& e) { drawing::ScaleXYEntity(e, o, 2, 8); },
       [o](CPoint2D& p) { drawing::ScalePointXY(o, 2, 8, p); }, 4.0},
  };
}

// Reads the start from the curve itself and not from the dimension's data, which shows whether the
// curve was rebuilt along with the definition points.
CPoint2D CurveStart(const CQvxCurve& e) {
  GeoPoint p{};
  ::GetCurveStartPoint(e.GetCurve(), &p);
  return CPoint2D(p.x, p.y);
}

void ExpectNear(const CPoint2D& p, const CPoint2D& q, const char* what) {
  EXPECT_NEAR(p.x, q.x, 1e-7) << what;
  EXPECT_NEAR(p.y, q.y, 1e-7) << what;
}

// The definition points follow the map, the kind's layout runs again (its
// curve is built from the mapped points, the measured value follows), the
// style's sizes follow the scale and the built parts are dropped.
TEST_F(DimensionKindsTest, TransformedDimensionsMapTheirDefinitionAndLayOutAgain) {
  // The context holds plain pointers to these three objects, so they have to live as long as it is
  // used.
  testing::RecordingPainter painter;
  CViewMapping mapping;
  CDialColor palette;
  display::CDrawingContext dc;
  dc.painter = &painter;
  dc.mapping = &mapping;
  dc.palette = &palette;
  for (const Transform& t : Transforms()) {
    SCOPED_TRACE(t.name);
    // Each transform starts from a fresh set, so the maps do not add up.
    CQvxCurves c;
    AddDimensions(c);
    CQvxCurve& linear = *c.GetAt(0);
    CQvxCurve& ordinate = *c.GetAt(1);
    CQvxCurve& radial = *c.GetAt(2);
    // Everything is drawn once before the change. Otherwise the text boxes would be missing anyway
    // and the checks that they were dropped would prove nothing.
    for (int i = 0; i < c.GetCount(); ++i) ASSERT_TRUE(DrawDimension(*c.GetAt(i), dc));

    // These points are copies taken before the transform; references would change along with the
    // entities.
    CPoint2D first = GetLinearDimension(linear)->first, second = GetLinearDimension(linear)->second;
    CPoint2D feature = GetOrdinateDimension(ordinate)->feature;
    CPoint2D centre = GetRadialDimension(radial)->centre, onCircle = RadialDimDefPoint(radial);
    CQvxCurve& angular = *c.GetAt(3);
    CQvxCurve& arc = *c.GetAt(4);
    CQvxCurve& frame = *c.GetAt(5);
    CQvxCurve& leader = *c.GetAt(6);
    const double angle = GetAngularDimension(angular)->measuredValue;
    CPoint2D vertex = AngularDimVertex(angular), arcCentre = GetArcLengthDimension(arc)->centre;
    CPoint2D insertion = GetToleranceInsertionPoint(frame), leaderStart = GetLeader(leader)->leaderPoints.front();
    // The copies become the expected positions, mapped independently of the entities.
    for (CPoint2D* p : {&first, &second, &feature, &centre, &onCircle, &vertex, &arcCentre, &insertion, &leaderStart})
      t.map(*p);
    for (int i = 0; i < c.GetCount(); ++i) t.apply(*c.GetAt(i));

    const CLinearDimData& l = *GetLinearDimension(linear);
    ExpectNear(l.first, first, "first point");
    ExpectNear(l.second, second, "second point");
    ExpectNear(CurveStart(linear), first, "linear outline");
    // The stored value has to agree with the ends as laid out after the map, which a value kept
    // from before a scaling would not.
    EXPECT_NEAR(l.measuredValue, Distance(l.end1, l.end2), 1e-9);
    EXPECT_FALSE(l.textBox);
    // The style made in AddDimensions leaves the overall scale at its default, so the factor
    // itself is expected: 2 after the scaling, 4 after the unequal one.
    EXPECT_NEAR(l.style.overallScale, t.lengthFactor, 1e-6);

    const COrdinateDimData& o = *GetOrdinateDimension(ordinate);
    ExpectNear(o.feature, feature, "feature point");
    EXPECT_NEAR(o.measuredValue, OrdinateDimValue(ordinate), 1e-9);
    EXPECT_FALSE(o.textBox);

    const CRadialDimData& r = *GetRadialDimension(radial);
    ExpectNear(r.centre, centre, "centre");
    // Scaling by 2 and 8 turns a circle into an ellipse, so a mapped point on it no longer gives a
    // radius. Only the centre is checked in that case.
    if (t.lengthFactor != 4.0) {
      ExpectNear(RadialDimDefPoint(radial), onCircle, "point on the circle");
      // The measured value is the diameter, twice the distance from the centre.
      EXPECT_NEAR(r.measuredValue, 2 * Distance(centre, onCircle), 1e-9);
    }
    ExpectNear(CurveStart(radial), RadialDimDefPoint(radial), "radial line");
    EXPECT_FALSE(r.textBox);

    // The two-line form keeps its stored complement choice through every map.
    ExpectNear(AngularDimVertex(angular), vertex, "angular vertex");
    EXPECT_TRUE(GetAngularDimension(angular)->measureComplement);
    // Moving, turning, mirroring and uniform scaling keep angles. Scaling by 2 and 8 does not: the
    // 60 degree line's slope of 1.73 becomes 1.73 x 8 / 2 = 6.93, about 82 degrees.
    if (t.lengthFactor != 4.0) {
      EXPECT_NEAR(GetAngularDimension(angular)->measuredValue, angle, 1e-9);
      ExpectNear(GetArcLengthDimension(arc)->centre, arcCentre, "arc centre");
    }
    ExpectNear(GetToleranceInsertionPoint(frame), insertion, "frame insertion");
    ExpectNear(GetLeader(leader)->leaderPoints.front(), leaderStart, "leader start");
  }
}

// DrawEntity is the general entry point and is given no hint of the kind, so this passes only if
// the installed services lead it to the linear dimension's drawing code.
TEST_F(DimensionKindsTest, EntityDrawingDrawsADimensionThroughItsKind) {
  testing::RecordingPainter painter;
  CViewMapping mapping;
  CDialColor palette;
  display::CDrawingContext dc;
  dc.painter = &painter;
  dc.mapping = &mapping;
  dc.palette = &palette;
  CQvxCurves c;
  AddDimensions(c);
  CQvxCurve& linear = *c.GetAt(0);
  display::DrawEntity(linear, dc);
  EXPECT_FALSE(painter.runs.empty());
  // The text box exists only while a build is held, so it serves as the sign of one here.
  ASSERT_TRUE(GetLinearDimension(linear)->textBox);
  // A geometry change drops the build; the next draw makes it again.
  linear.InvalidateCaches();
  EXPECT_FALSE(GetLinearDimension(linear)->textBox);
  display::DrawEntity(linear, dc);
  EXPECT_TRUE(GetLinearDimension(linear)->textBox);
}

// The exchange reads every kind's arrowheads through one call: the arc kinds
// put theirs on the dimension arc, a leader one at its first vertex, a
// tolerance frame none.
TEST_F(DimensionKindsTest, ArrowheadsOfTheArcKindsLeadersAndFrames) {
  CQvxCurves c;
  AddDimensions(c);
  const CQvxCurve& angular = *c.GetAt(3);
  const CQvxCurve& arcLength = *c.GetAt(4);
  struct ArcCase {
    const char* name;
    const CQvxCurve* entity;
    CPoint2D centre;
    double radius;
  } const arcs[] = {
      {"arc length", &arcLength, GetArcLengthDimension(arcLength)->centre, GetArcLengthDimension(arcLength)->arcRadius},
      {"angular", &angular, GetAngularDimension(angular)->vertex, GetAngularDimension(angular)->arcRadius},
  };
  for (const ArcCase& a : arcs) {
    SCOPED_TRACE(a.name);
    const DimensionArrowheads heads = GetDimensionArrowheads(*a.entity);
    // Both slots are checked, so an arc kind that filled only one of them would fail on the kind.
    for (const ArrowheadPlacement& h : heads) {
      EXPECT_EQ(h.kind, static_cast<int>(drawing::ArrowheadKind::ClosedFilled));
      EXPECT_NEAR(h.size, 2.5, 1e-6);
      EXPECT_NEAR(std::hypot(h.tip.x - a.centre.x, h.tip.y - a.centre.y), a.radius, 1e-9);
    }
    // Two heads on the same end of the arc would pass the radius check, so their tips must also
    // lie apart.
    EXPECT_GT(std::hypot(heads[0].tip.x - heads[1].tip.x, heads[0].tip.y - heads[1].tip.y), 1.0);
  }

  const DimensionArrowheads frame = GetDimensionArrowheads(*c.GetAt(5));
  // The result has a fixed pair of slots, and kind -1 marks one without an arrowhead.
  EXPECT_EQ(frame[0].kind, -1);
  EXPECT_EQ(frame[1].kind, -1);

  const DimensionArrowheads leader = GetDimensionArrowheads(*c.GetAt(6));
  EXPECT_EQ(leader[0].kind, static_cast<int>(GetLeader(*c.GetAt(6))->style.leaderArrowhead));
  ExpectNear(leader[0].tip, {500, 0}, "leader tip");
  // The remainder brings the difference into -pi to pi, so -135 and 225 degrees count as the same
  // direction.
  EXPECT_NEAR(std::remainder(leader[0].angle - std::atan2(-20.0, -20.0), 2 * std::numbers::pi), 0.0, 1e-9);  // back along the first segment
  EXPECT_EQ(leader[1].kind, -1);
}

}  // namespace
}  // namespace dimensions
