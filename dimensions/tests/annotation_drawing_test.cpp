/*
 * Draws angular dimensions, leaders and tolerance frames into a painter that records its calls,
 * then checks the recorded fills and runs. Each test builds an entity, draws it through the
 * fixture's shared context and counts what arrived. The recordings add up from one draw to the
 * next, so a test that counts afresh replaces the painter first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dimensions/angular_dimension.h"
#include "dimensions/annotation_drawing.h"
#include "dimensions/leader.h"
#include "dimensions/tests/recording_painter.h"
#include "dimensions/tolerance_frame.h"
#include "styles/layer_table.h"

namespace dimensions {
namespace {

using drawing::CDimensionStyle;

// Ten pixels a drawing unit, y up.
class AnnotationDrawingTest : public ::testing::Test {
 protected:
  // The context keeps pointers to the fixture's own members. Assigning a new value to the painter
  // later therefore needs no new wiring.
  AnnotationDrawingTest() {
    layers.RemoveAll();
    layers.Add(Layer("0"));
    mapping.scaleX = 10.0;
    mapping.scaleY = -10.0;
    dc.painter = &painter;
    dc.mapping = &mapping;
    dc.palette = &palette;
    dc.layers = &layers;
  }

  // Fills whose corners include the device point of p (within a pixel).
  int FillsAt(const CPoint2D& p) const {
    const display::DevicePoint d = dc.ToDevice(p.x, p.y);
    int n = 0;
    for (const auto& fill : painter.fills)
      for (const auto& corner : fill.points)
        if (std::abs(corner.x - d.x) <= 1 && std::abs(corner.y - d.y) <= 1) {
          ++n;
          // One match settles a fill, so an arrowhead with two corners near the point still counts
          // once.
          break;
        }
    return n;
  }

  // Looks at runs only and is true when there are none, so a caller must check separately that
  // something was drawn. At ten pixels a unit the limit is 10,000 drawing units.
  bool AllOnDevice() const {
    for (const auto& run : painter.runs)
      for (const auto& p : run)
        if (std::abs(p.x) > 100000 || std::abs(p.y) > 100000) return false;
    return true;
  }

  testing::RecordingPainter painter;
  CViewMapping mapping;
  CDialColor palette;
  LayerTable layers;
  display::CDrawingContext dc;
};

TEST_F(AnnotationDrawingTest, AnAngularDimensionDrawsItsArrowheadsAtTheArcEnds) {
  CQvxCurve e;
  ASSERT_TRUE(MakeAngularDimension(e, {0, 0}, {100, 0}, {0, 100}, {40, 40}, 0.0, false, "", CDimensionStyle()));
  ASSERT_TRUE(DrawAngularDimension(e, dc));
  EXPECT_EQ(FillsAt(AngularDimArcEnd1(e)), 1);
  EXPECT_EQ(FillsAt(AngularDimArcEnd2(e)), 1);
  EXPECT_FALSE(painter.runs.empty());
  EXPECT_TRUE(AllOnDevice());

  // On the vertex: nothing to divide by, nothing thrown far off.
  painter = testing::RecordingPainter();
  ASSERT_TRUE(MakeAngularDimension(e, {0, 0}, {100, 0}, {0, 100}, {0, 0}, 0.0, false, "", CDimensionStyle()));
  ASSERT_TRUE(DrawAngularDimension(e, dc));
  EXPECT_TRUE(AllOnDevice());

  CQvxCurve line;
  line.SetKind(drawing::kKindLine);
  EXPECT_FALSE(DrawAngularDimension(line, dc));
  // The entity still holds an angular dimension here, so the leader's draw must refuse it.
  EXPECT_FALSE(DrawLeader(e, dc));
}

TEST_F(AnnotationDrawingTest, TheLeaderFramesItsTextOnlyWhenAsked) {
  size_t unframed = 0;
  // The order matters: the unframed pass sets the count that the framed pass builds on.
  for (uint8_t frame : {0, 1}) {
    LeaderSettings settings;
    settings.frameText = frame;
    CQvxCurve e;
    ASSERT_TRUE(MakeLeader(e, {{0, 0}, {50, 20}, {80, 20}}, false, CDimensionStyle(), settings));
    ASSERT_TRUE(SetLeaderAnnotation(e, {"Deburr"}, std::nullopt, 0.0));
    painter = testing::RecordingPainter();
    ASSERT_TRUE(DrawLeader(e, dc));
    EXPECT_EQ(FillsAt({0, 0}), 1);  // the arrowhead on the first vertex
    if (frame == 0) {
      unframed = painter.runs.size();
      EXPECT_EQ(unframed, 2u);  // the two path segments
    } else {
      // One run for each side of the frame: 2 + 4 = 6.
      EXPECT_EQ(painter.runs.size(), unframed + 4);
    }
  }
}

TEST_F(AnnotationDrawingTest, AToleranceFrameDrawsItsOutlineAndDividers) {
  CToleranceFrame f;
  f.characteristic[0] = 'a';
  f.tolerance[0][0] = "0.1";
  CQvxCurve e;
  ASSERT_TRUE(MakeToleranceFrame(e, {10, 10}, 0.0, f, CDimensionStyle()));
  ASSERT_TRUE(DrawToleranceFrame(e, dc));
  EXPECT_EQ(painter.runs.size(), 7u);  // five outline sides, one divider, the bottom edge
}

}  // namespace
}  // namespace dimensions
