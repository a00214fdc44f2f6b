#include "display/display_services.h"

#include <gtest/gtest.h>

#include "display/box_drawing.h"
#include "display/painter.h"
#include "display/text_entity.h"
#include "drawing/entity_explode.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "styles/text_style.h"

namespace display {
namespace {

class CountingMeasurer : public TextMeasurer {
 public:
  TextMeasure Measure(const std::string&, int, double h, std::string_view text) override {
    ++calls;
    // Sizes follow from the height and the byte count alone: "AB" at height 10 gives 20, 8 and 2.
    return {h * static_cast<double>(text.size()), 0.8 * h, 0.2 * h};
  }
  int calls = 0;
};

// One record installed once reaches the display's readers and the drawing
// model's: a text is measured by its measurer and exploded by its exploder,
// a dimension kind is found by its handlers.
TEST(DisplayServices, OneRecordReachesTheDisplayAndTheDrawingModel) {
  CountingMeasurer measurer;
  int explodes = 0;
  Services services;
  services.textMeasurer = &measurer;
  services.drawing.textExploder = [&explodes](const CQvxCurve&, CQvxCurves& target) {
    ++explodes;
    CQvxCurve& piece = *target.GetAt(target.AddNew());
    piece.MakeSegment({0, 0}, {1, 0}, drawing::kKindLine);
    return true;
  };
  drawing::DimensionKindHandlers kind;
  kind.write = [](platform::ByteWriter&, const CDimensionData&) { return true; };
  kind.read = [](platform::ByteReader&, std::string_view, std::string*) { return std::unique_ptr<CDimensionData>(); };
  services.drawing.SetDimensionKind(drawing::kKindDimensionFirst, kind);
  // Declared after the measurer and the counter, so it is destroyed first and the record is taken
  // out while they still exist.
  const ScopedServices scoped(services);

  EXPECT_EQ(GetTextMeasurer(), &measurer);
  EXPECT_EQ(GetBitmapFactory(), nullptr);
  EXPECT_EQ(GetRichTextRenderer(), nullptr);
  ASSERT_NE(drawing::GetDimensionKindHandlers(drawing::kKindDimensionFirst), nullptr);
  // Handlers are held per kind: registering one leaves its neighbour without any.
  EXPECT_EQ(drawing::GetDimensionKindHandlers(drawing::kKindDimensionFirst + 1), nullptr);

  TextStyle style;
  style.name = "Standard";
  CQvxCurves c;
  CQvxCurve& text = *c.GetAt(c.AddNew());
  ASSERT_TRUE(MakeText(text, "AB", CPoint2D(0, 0), 0.0, 0.0, 10.0, 0, style));
  // Only some call is required, so MakeText may measure as often as it needs.
  EXPECT_GT(measurer.calls, 0);
  CQvxCurves pieces;
  EXPECT_EQ(drawing::Explode(text, pieces, nullptr, 0), drawing::ExplodeResult::kPieces);
  EXPECT_EQ(explodes, 1);
  EXPECT_EQ(pieces.GetCount(), 1);
}

// A record installed for a scope puts back the one before, the drawing
// model's part with it.
TEST(DisplayServices, AScopedRecordPutsTheOneBeforeBack) {
  CountingMeasurer outer, inner;
  Services first;
  first.textMeasurer = &outer;
  first.drawing.pixelCalibration = [](const std::string&, double size) { return 2 * size; };
  const ScopedServices installed(first);
  {
    // Starts from the installed record, so the two records differ only in the fields changed
    // below.
    Services second = CurrentServices();
    second.textMeasurer = &inner;
    // Emptied on purpose: the inner scope must show no calibration at all, not fall back to the
    // outer one.
    second.drawing.pixelCalibration = {};
    const ScopedServices scoped(second);
    EXPECT_EQ(GetTextMeasurer(), &inner);
    EXPECT_FALSE(drawing::GetServices().pixelCalibration);
  }
  EXPECT_EQ(GetTextMeasurer(), &outer);
  ASSERT_TRUE(drawing::GetServices().pixelCalibration);
  // The outer function doubles its size argument, 2 * 0.5 = 1.0, which shows that the same
  // function is back.
  EXPECT_EQ(drawing::GetServices().pixelCalibration("picture.png", 0.5), 1.0);
}

}  // namespace
}  // namespace display
