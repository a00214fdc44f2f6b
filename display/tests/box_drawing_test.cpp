#include "display/box_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "display/display_services.h"
#include "display/background_drawing.h"
#include "display/entity_drawing.h"
#include "display/grip_markers.h"
#include "display/tests/recording_painter.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"

namespace {

using namespace display;
using display::testing::RecordingPainter;
using drawing::kKindRaster;
using drawing::kKindRichText;

// A view of `scale` pixels per unit, y up, the origin at the device origin.
struct View {
  explicit View(double scale) {
    mapping.scaleX = scale;
    mapping.scaleY = -scale;
    dc.painter = &painter;
    dc.mapping = &mapping;
  }
  RecordingPainter painter;
  CViewMapping mapping;
  CDrawingContext dc;
};

TEST(BackgroundDrawing, AHugeZoomIsDrawnInBandsThatLeaveNoGap) {
  // 4000 x 3000 pixels zoomed to 40000 device pixels wide: 40 columns.
  const DeviceBox huge{0, 0, 40000, 30000};
  const auto blits = BackgroundBlits(4000, 3000, huge, geometry::DeviceRect{0, 0, 40000, 30000});
  std::set<int> columns, rows;
  for (const PictureBlit& b : blits) {
    columns.insert(b.sourceX);
    rows.insert(b.sourceY);
    // No single copy much past the band size.
    EXPECT_LE(b.width, kBandSize + 10);
    EXPECT_LE(b.height, kBandSize + 10);
  }
  EXPECT_EQ(columns.size(), 40u);
  EXPECT_EQ(rows.size(), 30u);
  ASSERT_EQ(blits.size(), 40u * 30u);
  // Each band starts where its left neighbour ends, or before.
  for (size_t j = 1; j < 40; ++j) {
    EXPECT_LE(blits[j].left, blits[j - 1].left + blits[j - 1].width);
    EXPECT_EQ(blits[j].sourceX, blits[j - 1].sourceX + 100);
  }
  EXPECT_GE(blits.back().left + blits.back().width, 40000);
  EXPECT_GE(blits.back().top + blits.back().height, 30000);

  // Below the limit it is one copy of the whole picture.
  const auto one = BackgroundBlits(4000, 3000, DeviceBox{10, 20, 4010, 3020}, geometry::DeviceRect{0, 0, 1000, 1000});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], (PictureBlit{0, 0, 4000, 3000, 10, 20, 4000, 3000}));
}

TEST(BackgroundDrawing, TheDrawingDrawsItsFadedPictureOverThePlacement) {
  CCadDrawing d;
  d.Initialize({}, nullptr);
  imaging::Image plan(4000, 3000, 8);
  ASSERT_TRUE(plan.IsValid());
  plan.Palette() = {{10, 20, 30, 0}, {200, 200, 200, 0}};
  d.background.placement = CRectD{0, 3000, 4000, 0};
  d.background.SetPicture(std::make_shared<const imaging::Image>(std::move(plan)));
  View view(10.0);
  view.mapping.originY = 3000;  // the picture's top at the device top
  view.painter.width = 40000;
  view.painter.height = 30000;
  DrawBackground(d, view.dc, 255);
  std::set<int> columns;
  for (const PictureBlit& b : view.painter.blits) columns.insert(b.sourceX);
  EXPECT_EQ(columns.size(), 40u);
  EXPECT_EQ(d.background.drawnFadeLevel, 255);
  EXPECT_EQ(d.background.FadedPicture(255)->Palette()[0].red, 255);
}

// A picture zoomed past the int range, or placed beyond it, makes only the
// bands that meet the view, all of them on it.
TEST(BackgroundDrawing, AZoomPastTheIntRangeDrawsOnlyTheBandsInView) {
  CCadDrawing d;
  d.Initialize({}, nullptr);
  d.background.placement = CRectD{-2000, 1500, 2000, -1500};
  d.background.SetPicture(std::make_shared<const imaging::Image>(4000, 3000, 8));
  struct Case {
    const char* name;
    double scale, originX;
    bool drawn;
  };
  const Case cases[] = {{"huge", 1e6, 0, true}, {"far off", 1.0, -1e12, false}, {"far and huge", 1e9, 1e4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View view(c.scale);
    view.mapping.originX = c.originX;
    DrawBackground(d, view.dc, 0);
    EXPECT_EQ(!view.painter.blits.empty(), c.drawn);
    EXPECT_LE(view.painter.blits.size(), 16u);
    for (const PictureBlit& b : view.painter.blits) {
      EXPECT_LE(b.left, 1000);
      EXPECT_GE(b.left + b.width, 0);
      EXPECT_LE(b.top, 1000);
      EXPECT_GE(b.top + b.height, 0);
    }
  }
}

std::unique_ptr<CQvxCurve> Raster(double w, double h, bool withPicture) {
  auto e = std::make_unique<CQvxCurve>();
  e->SetKind(kKindRaster);
  auto r = std::make_unique<CRasterData>();
  r->centre = CPoint2D(50, -50);
  r->width = w;
  r->height = h;
  if (withPicture) r->picture = std::make_shared<const imaging::Image>(8, 4, 32);
  e->SetPayload(std::move(r));
  e->UpdateRasterOutline();
  return e;
}

TEST(RasterDrawing, PictureHatchAndOutlineByCase) {
  struct Case {
    const char* name;
    double width;
    bool picture, selected;
    size_t blits, inverts;
    bool outline;
  };
  const Case cases[] = {
      {"plain", 20, true, false, 1, 0, false},
      {"selected", 20, true, true, 1, 1, true},
      {"no picture", 20, false, false, 0, 0, true},
      {"ten pixels", 1.0, true, false, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View view(10.0);
    auto e = Raster(c.width, c.width / 2, c.picture);
    if (c.selected) CQvxCurve::SelectEntity(*e, true, 0);
    EXPECT_EQ(DrawRaster(*e, view.dc), 1);
    EXPECT_EQ(view.painter.blits.size(), c.blits);
    EXPECT_EQ(view.painter.inverts.size(), c.inverts);
    EXPECT_EQ(view.painter.lines > 0, c.outline);
    if (c.blits) {
      // Centred on the device point of the centre, 200 x 100 pixels.
      const PictureBlit& b = view.painter.blits[0];
      EXPECT_EQ(b, (PictureBlit{0, 0, 8, 4, 400, 450, 200, 100}));
    }
  }
}

// A box zoomed past the int range keeps its hatch on the drawable range and
// draws its outline in place of the picture; one beyond it draws nothing.
TEST(RasterDrawing, AHugeOrFarOffBoxTakesNoArithmeticPastTheIntRange) {
  struct Case {
    const char* name;
    double scale, originX;
    size_t inverts;
    bool outline;
  };
  const Case cases[] = {{"huge", 1e8, 50, 1, true}, {"far off", 10.0, 1e12, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View view(c.scale);
    view.mapping.originX = c.originX;
    view.mapping.originY = -50;
    auto e = Raster(20, 10, true);
    CQvxCurve::SelectEntity(*e, true, 0);
    EXPECT_EQ(DrawRaster(*e, view.dc), 1);
    EXPECT_TRUE(view.painter.blits.empty());
    ASSERT_EQ(view.painter.inverts.size(), c.inverts);
    if (c.inverts) {
      const std::vector<int>& r = view.painter.inverts[0];
      EXPECT_LT(r[0], 0);
      EXPECT_GT(r[2], 1000);
      EXPECT_LT(r[1], 0);
      EXPECT_GT(r[3], 1000);
    }
    EXPECT_EQ(view.painter.lines > 0, c.outline);
  }
}

// A point or grip far past the view is culled before its marker's offsets
// are added to a device point clamped to the int range.
TEST(MarkerDrawing, PointsBeyondTheIntRangeAreCulled) {
  View view(10.0);
  CQvxCurve far;
  ASSERT_TRUE(far.MakePoint(CPoint2D(1e12, -1e12), 0, 0, 1.0, "", 0.0));
  DrawPointMarker(far, view.dc);
  DrawMarkerRect(view.painter, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 4, 4);
  EXPECT_EQ(view.painter.lines, 0);
  CQvxCurve near;
  ASSERT_TRUE(near.MakePoint(CPoint2D(10, -10), 0, 0, 1.0, "", 0.0));
  DrawPointMarker(near, view.dc);
  EXPECT_GT(view.painter.lines, 0);
}

// Records what the box asked to lay out and where it played it.
class FakeRenderer : public RichTextRenderer {
 public:
  std::shared_ptr<CRichTextRendering> Render(std::span<const uint8_t>, int w, int h) override {
    layouts.push_back({w, h});
    return std::make_shared<CRichTextRendering>();
  }
  void Play(const CRichTextRendering&, Painter&, int l, int t, int r, int b) override { played.push_back({l, t, r, b}); }
  std::vector<std::pair<int, int>> layouts;
  std::vector<std::vector<int>> played;
};

class RichTextDrawingTest : public ::testing::Test {
 protected:
  RichTextDrawingTest() {
    display::Services services = before_;
    services.richText = &renderer_;
    InstallServices(services);
  }
  ~RichTextDrawingTest() override { InstallServices(before_); }

  std::unique_ptr<CQvxCurve> Box(double w, double h, double scale, std::vector<uint8_t> rtf = {'{', '}'}) {
    auto e = std::make_unique<CQvxCurve>();
    CRichTextData values;
    values.centre = CPoint2D(w / 2, -h / 2);
    values.width = w;
    values.height = h;
    values.textScale = scale;
    e->MakeRichText(rtf, values);
    return e;
  }
  FakeRenderer renderer_;
  const display::Services before_ = display::CurrentServices();
};

TEST_F(RichTextDrawingTest, TextScaleTwoIsLaidOutAtHalfSizeAndPlayedIntoTheWholeBox) {
  View view(2.0);  // 100 x 50 mm at 1:1 (a unit is a millimetre) is 200 x 100 pixels
  auto box = Box(100, 50, 2);
  EXPECT_EQ(DrawRichText(*box, view.dc), 1);
  ASSERT_EQ(renderer_.layouts.size(), 1u);
  EXPECT_EQ(renderer_.layouts[0], (std::pair<int, int>{50, 25}));
  // Margin 1 %: 2 pixels off the 200 on each side, 1 off the 100.
  ASSERT_EQ(renderer_.played.size(), 1u);
  EXPECT_EQ(renderer_.played[0], (std::vector<int>{2, 1, 198, 99}));
  // Opaque: filled white first; the text counts as drawn, so no outline.
  EXPECT_EQ(view.painter.fills.size(), 1u);
  EXPECT_EQ(view.painter.lines, 0);

  // A zoom that changes the millimetre size by less than one keeps the layout.
  view.dc.drawingScale = 0.99;
  DrawRichText(*box, view.dc);
  EXPECT_EQ(renderer_.layouts.size(), 1u);
  view.dc.drawingScale = 0.5;
  DrawRichText(*box, view.dc);
  ASSERT_EQ(renderer_.layouts.size(), 2u);
  EXPECT_EQ(renderer_.layouts[1], (std::pair<int, int>{100, 50}));
}

TEST_F(RichTextDrawingTest, AHugeBoxFillsTheDrawableRangeAndPlaysNothing) {
  View view(1e8);
  auto box = Box(100, 50, 1);
  view.mapping.originX = 50;
  view.mapping.originY = -25;
  EXPECT_EQ(DrawRichText(*box, view.dc), 1);
  EXPECT_TRUE(renderer_.played.empty());
  ASSERT_EQ(view.painter.fills.size(), 1u);
  EXPECT_LT(view.painter.fills[0][0], 0);
  EXPECT_GT(view.painter.fills[0][2], 1000);
  EXPECT_GT(view.painter.lines, 0);
}

TEST_F(RichTextDrawingTest, TinyOrEmptyBoxesDrawFillAndOutlineAsTheyMust) {
  {
    View view(1.0);
    auto tiny = Box(5, 5, 1);
    DrawRichText(*tiny, view.dc);
    EXPECT_TRUE(renderer_.layouts.empty());
    EXPECT_EQ(view.painter.fills.size(), 1u);
    EXPECT_GT(view.painter.lines, 0);
  }
  {
    View view(2.0);
    auto empty = Box(100, 50, 1, {});
    DrawRichText(*empty, view.dc);
    EXPECT_TRUE(renderer_.played.empty());
    EXPECT_EQ(view.painter.fills.size(), 1u);
    EXPECT_EQ(view.painter.lines, 0);
    CQvxCurve::SelectEntity(*empty, true, 0);
    DrawRichText(*empty, view.dc);
    EXPECT_EQ(view.painter.inverts.size(), 1u);
    EXPECT_GT(view.painter.lines, 0);
  }
}

TEST(BoxTransform, ARotatedBoxMapsItsCornersThroughTheWorldTransform) {
  View view(10.0);
  CMatrix2D identity;
  BeginEntityTransform(view.dc, std::acos(-1.0) / 2, identity, CPoint2D(5, -5));
  const WorldTransform& t = view.painter.transform;
  // The box's right (+x pixels) turns to the drawing's +y, which is up on screen.
  const double x = 10 * t.eM11 + 0 * t.eM21 + t.eDx, y = 10 * t.eM12 + 0 * t.eM22 + t.eDy;
  EXPECT_NEAR(x, 50, 1e-9);
  EXPECT_NEAR(y, 40, 1e-9);
  EndEntityTransform(view.dc);
}

}  // namespace
