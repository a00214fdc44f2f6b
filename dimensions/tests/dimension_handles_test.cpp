/*
 * Checks the handles of the dimension kinds: the points each reports, where it is hit, what a drag
 * changes and whether a style change can be undone. The Make functions build one entity of each
 * kind, and DrawnDimension installs the kinds and draws the entity once. The tests then go through
 * the general display functions, which reach the code of the kind, and read the result back from
 * the entity's data. Grip points are computed by GetGripPoints into a cache that CachedGripPoints
 * reads, so the first call must come before the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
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
#include "display/entity_grips.h"
#include "display/grip_dragging.h"
#include "display/hit_testing.h"
#include "drawing/cad_drawing.h"
#include "drawing/undo_manager.h"
#include "platform/testing/recording_user_interaction.h"

namespace dimensions {
namespace {

using drawing::CDimensionStyle;

// A failure is reported at these lines and not at the caller's, so the label has to say which
// point was wrong.
void ExpectPoint(const CPoint2D& p, const CPoint2D& want, const char* what) {
  EXPECT_NEAR(p.x, want.x, 1e-9) << what;
  EXPECT_NEAR(p.y, want.y, 1e-9) << what;
}

// One entity of a kind drawn once, so that the kinds that build a text box
// have it.
class DrawnDimension {
 public:
  // The kinds are installed before the entity is made and drawn. This runs for each entity, so
  // installing them has to bear repetition.
  explicit DrawnDimension(const std::function<void(CQvxCurve&)>& make) : entity_(1) {
    testing::InstallDimensionKinds();
    make(entity_);
    dc_.painter = &painter_;
    dc_.mapping = &mapping_;
    dc_.palette = &palette_;
    DrawDimension(entity_, dc_);
  }
  // The reference, and any data pointer taken from it, is good only while this object lives.
  CQvxCurve& Entity() { return entity_; }

 private:
  CQvxCurve entity_;
  testing::RecordingPainter painter_;
  CViewMapping mapping_;
  CDialColor palette_;
  display::CDrawingContext dc_;
};

CDimensionStyle Style() {
  CDimensionStyle s;
  s.linearPrecision = 0;
  return s;
}

// The dimension line is level and passes through (50, 80), so its ends are (0, 80) and (100, 80)
// and it measures 100.
void MakeLinear(CQvxCurve& e) { MakeLinearDimension(e, {{0, 0}, {100, 50}, {50, 80}, 0.0, 1}, Style()); }
void MakeArcLength(CQvxCurve& e) {
  // A quarter arc of radius 8 around (300, 0). The point for the dimension arc lies 10 units from
  // the centre at 45 degrees.
  MakeArcLengthDimension(e, {300, 0}, 0.0, std::numbers::pi / 2, 8.0, {300 + 10 / std::sqrt(2.0), 10 / std::sqrt(2.0)},
                         0.0, false, "", Style());
}
// With the X datum the value is the distance in x from the origin to the feature, here 40.
void MakeOrdinate(CQvxCurve& e) { MakeOrdinateDimension(e, {{0, 0}, {40, 10}, {40, 60}, OrdinateDatum::X}, Style()); }
void MakeAngular(CQvxCurve& e) {
  // A right angle at (0, 0). The given point is 20 units out at 45 degrees, so the dimension arc
  // has radius 20 and ends at (20, 0) and (0, 20).
  MakeAngularDimension(e, {0, 0}, {10, 0}, {0, 10}, {20 / std::sqrt(2.0), 20 / std::sqrt(2.0)}, 0.0, false, "",
                       Style());
}
void MakeRadial(CQvxCurve& e) { MakeRadialDimension(e, {{200, 0}, {210, 0}, {240, 0}}, Style()); }
void MakeTolerance(CQvxCurve& e) {
  CToleranceFrame frame;
  frame.tolerance[0][0] = "0.1";
  frame.datum[0][0] = "A";
  MakeToleranceFrame(e, {400, 0}, 0.0, frame, Style());
}
void MakeTextLeader(CQvxCurve& e) {
  MakeLeader(e, {{500, 0}, {520, 20}, {540, 20}}, false, Style(), LeaderSettings{});
  // The text can only be attached to an existing leader, so this follows MakeLeader.
  SetLeaderAnnotation(e, {"RIB 4"}, std::nullopt, 0.0);
}

struct HandleCase {
  const char* name;
  std::function<void(CQvxCurve&)> make;
  // Leading points of each list, checked exactly; the counts are the whole lists.
  std::vector<CPoint2D> characteristic;
  // May exceed the number of points listed above: the rest are counted but not compared.
  int characteristicCount;
  std::vector<CPoint2D> grips;  // from index 1 on: index 0 is a text or rotation handle
  int gripCount;
};

TEST(DimensionHandlesTest, EachKindGivesItsHandlesInItsNumbering) {
  // The radius MakeArcLength uses; the two must change together.
  const double r = 8.0;
  // The leader's grips are midpoints of its segments: (530, 20) lies between (520, 20) and (540,
  // 20).
  const HandleCase cases[] = {
      {"linear", MakeLinear, {{0, 0}, {100, 50}, {0, 80}, {100, 80}}, 5, {}, 1},
      {"arc length", MakeArcLength, {{300 + r, 0}, {300, r}}, 6, {{300, 0}}, 2},
      {"ordinate", MakeOrdinate, {{40, 10}, {40, 60}}, 2, {{0, 0}}, 2},
      {"angular", MakeAngular, {{10, 0}, {0, 10}, {20, 0}, {0, 20}}, 6, {{0, 0}}, 2},
      {"radial", MakeRadial, {{210, 0}}, 3, {{200, 0}}, 2},
      {"leader with text", MakeTextLeader, {{500, 0}, {520, 20}, {540, 20}}, 3, {{530, 20}}, 3},
  };
  for (const HandleCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnDimension d(c.make);
    CPointArray points;
    display::GetCharacteristicPoints(d.Entity(), points, true);
    // Has to stop the test on a wrong count, because the loop below indexes the list.
    ASSERT_EQ(points.GetSize(), c.characteristicCount);
    for (size_t i = 0; i < c.characteristic.size(); ++i) ExpectPoint(points[static_cast<int>(i)], c.characteristic[i], "characteristic");
    display::GetGripPoints(d.Entity(), nullptr);
    const CPointArray* grips = display::CachedGripPoints(d.Entity());
    ASSERT_NE(grips, nullptr);
    ASSERT_EQ(grips->GetSize(), c.gripCount);
    // The case lists its grips from index 1, hence the shift by one.
    for (size_t i = 0; i < c.grips.size(); ++i) ExpectPoint((*grips)[static_cast<int>(i) + 1], c.grips[i], "grip");
  }
}

// The text handle lies along the text angle, half the box's first side away.
TEST(DimensionHandlesTest, TextAndRotationHandlesFollowTheirAngle) {
  DrawnDimension linear(MakeLinear);
  const CLinearDimData* l = GetLinearDimension(linear.Entity());
  // The handle's distance is taken from the text box, so the check means nothing unless drawing
  // has built one.
  ASSERT_TRUE(l && l->textBox);
  display::GetGripPoints(linear.Entity(), nullptr);
  const CPoint2D handle = (*display::CachedGripPoints(linear.Entity()))[0];
  EXPECT_NEAR(handle.y, l->textPosition.y, 1e-9);  // a horizontal text
  EXPECT_GT(handle.x, l->textPosition.x);
  // The dimension is 100 long, so a handle placed at a fifth of that would be exactly 20 away and
  // fail.
  EXPECT_LT(handle.x - l->textPosition.x, 20.0);  // half a short box, not a fifth of 100

  DrawnDimension frame(MakeTolerance);
  display::GetGripPoints(frame.Entity(), nullptr);
  const CPoint2D turn = (*display::CachedGripPoints(frame.Entity()))[0];
  EXPECT_NEAR(turn.y, 0.0, 1e-9);
  // The frame starts at x = 400 with angle 0, so its rotation handle lies to the right at the same
  // height.
  EXPECT_GT(turn.x, 400.0);
  CPointArray outline;
  display::GetCharacteristicPoints(frame.Entity(), outline, true);
  EXPECT_GE(outline.GetSize(), 4);
}

TEST(DimensionHandlesTest, HitOnTheCentreAndTheTextButNotBeside) {
  struct Case {
    const char* name;
    std::function<void(CQvxCurve&)> make;
    // A function because some of these points, such as a text position, are known only once the
    // entity has been made and drawn.
    std::function<CPoint2D(CQvxCurve&)> inside;  // off the curve, still a hit
  } const cases[] = {
      {"linear text", MakeLinear, [](CQvxCurve& e) { return GetLinearDimension(e)->textPosition; }},
      {"ordinate text", MakeOrdinate, [](CQvxCurve& e) { return GetOrdinateDimension(e)->textPosition; }},
      {"radial centre", MakeRadial, [](CQvxCurve&) { return CPoint2D(200, 0); }},
      {"arc length centre", MakeArcLength, [](CQvxCurve&) { return CPoint2D(300, 0); }},
      {"arc length text", MakeArcLength, [](CQvxCurve& e) { return GetArcLengthDimension(e)->placement.textPosition; }},
      {"angular vertex", MakeAngular, [](CQvxCurve&) { return CPoint2D(0, 0); }},
      {"leader text", MakeTextLeader,
       [](CQvxCurve& e) {
         const auto& f = GetLeader(e)->textFrame;
         // Corners 0 and 2 of the frame are opposite, so their mean is the middle of the text.
         return CPoint2D((f[0].x + f[2].x) / 2, (f[0].y + f[2].y) / 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnDimension d(c.make);
    const CPoint2D p = c.inside(d.Entity());
    EXPECT_TRUE(display::HitTest(d.Entity(), p.x, p.y, 0.01, false));
    // The shift of 1000 in both directions leaves the whole drawn entity far behind.
    EXPECT_FALSE(display::HitTest(d.Entity(), p.x + 1000, p.y + 1000, 0.01, false));
  }
}

// A framed leader text is hit on its frame within the tolerance, just outside it too.
TEST(DimensionHandlesTest, FramedLeaderTextIsHitOnItsFrame) {
  for (const uint8_t framed : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(framed));
    DrawnDimension d([framed](CQvxCurve& e) {
      LeaderSettings settings;
      settings.frameText = framed;
      MakeLeader(e, {{500, 0}, {520, 20}, {540, 20}}, false, Style(), settings);
      SetLeaderAnnotation(e, {"RIB 4"}, std::nullopt, 0.0);
    });
    const auto& f = GetLeader(d.Entity())->textFrame;
    ASSERT_FALSE(f.empty());
    const double top = std::max(f[0].y, f[2].y);
    const double x = (f[0].x + f[2].x) / 2;
    // The point is 0.05 above the top edge with a tolerance of 0.1. A frame is a line that can be
    // hit from outside; without one, the text is not widened by the tolerance.
    EXPECT_EQ(display::HitTest(d.Entity(), x, top + 0.05, 0.1, false), framed == 1);
  }
}

TEST(DimensionGripDragTest, ADimensionTextStaysWhereItWasPlaced) {
  DrawnDimension d(MakeLinear);
  CQvxCurve& e = d.Entity();
  // The two numbers after the target are the characteristic and the grip index, and -1 marks the
  // one not in use. Characteristic point 4 of a linear dimension is its text.
  display::MoveGrip(e, 70, 120, 4, -1, nullptr);
  display::MoveGrip(e, 0, -10, 0, -1, nullptr);  // the first point, which makes the dimension again
  const CLinearDimData* l = GetLinearDimension(e);
  ASSERT_NE(l, nullptr);
  ExpectPoint(l->first, {0, -10}, "first point");
  ExpectPoint(l->textPosition, {70, 120}, "text after the first point");
  // This flag records that the text was placed by hand, which is why making the dimension again
  // left it at (70, 120).
  EXPECT_EQ(l->userTextPosition, 1);

  display::MoveGrip(e, 50, 90, 2, -1, nullptr);  // the dimension line 10 higher: the text follows it
  // Fetched again after the move, since a drag can make the dimension anew and leave the old
  // pointer stale.
  l = GetLinearDimension(e);
  ExpectPoint(l->end1, {0, 90}, "dimension line end 1");
  // The line went from y = 80 to 90, so the text placed by hand moves by the same 10, from 120 to
  // 130.
  ExpectPoint(l->textPosition, {70, 130}, "text after the dimension line");
}

TEST(DimensionGripDragTest, DefinitionPointsMoveByKind) {
  struct Case {
    const char* name;
    std::function<void(CQvxCurve&)> make;
    int characteristic, grip;
    CPoint2D to;
    // Each row drags one point: either the characteristic or the grip index is -1. The first two
    // rows reach 30 from both sides: the feature at 30 with the origin at 0, then the feature at
    // 40 with the origin at 10.
    std::function<void(CQvxCurve&)> check;
  } const cases[] = {
      {"ordinate feature", MakeOrdinate, 0, -1, {30, 5},
       [](CQvxCurve& e) { EXPECT_NEAR(OrdinateDimValue(e), 30.0, 1e-9); }},
      {"ordinate origin", MakeOrdinate, -1, 1, {10, 0},
       [](CQvxCurve& e) { EXPECT_NEAR(OrdinateDimValue(e), 30.0, 1e-9); }},
      {"radial circle point", MakeRadial, 0, -1, {200, 25},
       [](CQvxCurve& e) {
         EXPECT_NEAR(GetRadialDimension(e)->radius, 25.0, 1e-9);
         EXPECT_NEAR(GetRadialDimension(e)->angle, std::numbers::pi / 2, 1e-9);
       }},
      {"angular side 2", MakeAngular, 1, -1, {-10, 0},
       [](CQvxCurve& e) { EXPECT_NEAR(GetMeasuredValue(e), std::numbers::pi, 1e-9); }},
      {"arc length end", MakeArcLength, 1, -1, {300 - 8, 0},
       [](CQvxCurve& e) { EXPECT_NEAR(GetArcLengthDimension(e)->endAngle, std::numbers::pi, 1e-9); }},
      {"leader vertex", MakeTextLeader, 2, -1, {560, 40},
       [](CQvxCurve& e) { ExpectPoint(LeaderEndPoint(e), {560, 40}, "end"); }},
      {"leader segment midpoint", MakeTextLeader, -1, 0, {520, 0},
       [](CQvxCurve& e) {
         // The midpoint goes from (510, 10) to (520, 0), and that shift of (10, -10) is added to
         // both ends of the segment.
         ExpectPoint(GetLeader(e)->leaderPoints[0], {510, -10}, "vertex 0");
         ExpectPoint(GetLeader(e)->leaderPoints[1], {530, 10}, "vertex 1");
       }},
      {"tolerance frame vertex", MakeTolerance, 2, -1, {1000, 1000},
       [](CQvxCurve& e) {
         CPointArray outline;
         display::GetCharacteristicPoints(e, outline, true);
         ExpectPoint(outline[2], {1000, 1000}, "vertex 2");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new entity for each row, so no drag builds on the one before.
    DrawnDimension d(c.make);
    display::MoveGrip(d.Entity(), c.to.x, c.to.y, c.characteristic, c.grip, nullptr);
    c.check(d.Entity());
  }
}

TEST(DimensionGripDragTest, TextHandleFixesTheTextAngle) {
  DrawnDimension d(MakeRadial);
  const CPoint2D at = GetRadialDimension(d.Entity())->textPosition;
  // Grip 0 is dragged to a point straight above the text, so the direction from text to handle,
  // and with it the text angle, becomes 90 degrees.
  display::MoveGrip(d.Entity(), at.x, at.y + 5, -1, 0, nullptr);
  const CRadialDimData* r = GetRadialDimension(d.Entity());
  EXPECT_NEAR(r->textAngle, std::numbers::pi / 2, 1e-9);
  EXPECT_EQ(r->textAngleFixed, 1);
  // Regenerating would otherwise be free to choose the angle again; the fixed flag must keep it.
  RegenRadialDimension(d.Entity());
  EXPECT_NEAR(GetRadialDimension(d.Entity())->textAngle, std::numbers::pi / 2, 1e-9);
}

// A property step's dimension style is undone and redone on a real
// dimension through the hook the kinds install.
TEST(DimensionStyleUndoTest, PropertyStepRestoresAndReappliesTheStyle) {
  platform::testing::RecordingUserInteraction ui;
  testing::InstallDimensionKinds();
  CCadDrawing drawing;
  drawing.Initialize({}, nullptr);
  CQvxCurves& c = *drawing.GetCollection();
  CQvxCurve& e = *c.GetAt(c.AddNew());
  MakeLinear(e);
  // Closes the creation as an edit of its own, so that the Undo below takes back only the style.
  drawing.CommitEdit();
  CDimensionStyle before = *GetDimensionStyle(e);
  CDimensionStyle after = before;
  after.prefix = "L=";

  drawing.BeginUndoStep(CUndoStep::kProperties);
  CUndoStep& step = *drawing.GetCurrentStep();
  AttributeChange old;
  // The old style is kept for each entity by its id, while the new one is stored once for the
  // whole step.
  old.entityId = e.GetId();
  old.dimensionStyle = std::make_unique<CDimensionStyle>(before);
  // Moved because the change owns its style through a unique_ptr and can't be copied.
  step.oldProperties.Add(std::move(old));
  step.AddEntityId(e.GetId());
  step.newProperties.dimensionStyle = std::make_unique<CDimensionStyle>(after);
  // The step only records the two styles, so the change itself still has to be made before the
  // commit.
  ApplyDimensionStyle(e, after);
  drawing.CommitEdit();

  ASSERT_TRUE(drawing.Undo());
  // The entity is fetched from the collection again and not through e, as undoing may have
  // replaced it.
  EXPECT_EQ(GetDimensionStyle(*c.GetAt(0))->prefix, before.prefix);
  ASSERT_TRUE(drawing.Redo());
  EXPECT_EQ(GetDimensionStyle(*c.GetAt(0))->prefix, "L=");
}

}  // namespace
}  // namespace dimensions
