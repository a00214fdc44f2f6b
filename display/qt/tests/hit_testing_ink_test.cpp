// A text is hit on its ink: inside its outline where a glyph has no ink it
// is missed, whichever form of the point test is asked for.

#include <QFontDatabase>

#include "display/display_services.h"
#include "display/hit_testing.h"
#include "display/qt/qt_text.h"
#include "display/qt/tests/display_test_support.h"
#include "display/text_entity.h"
#include "drawing/qvx_curve.h"

namespace display::testing {
namespace {

constexpr const char* kFace = "DejaVu Sans";

class HitTestingInk : public ImageFixture {};

TEST_F(HitTestingInk, TextsAreHitOnTheirInk) {
  ASSERT_TRUE(QFontDatabase::families().contains(kFace))
      << "the font \"" << kFace << "\" is not installed (package fonts-dejavu-core)";
  qt::QtTextMeasurer measurer;
  const Services previous = CurrentServices();
  Services measured = previous;
  measured.textMeasurer = &measurer;
  InstallServices(measured);
  TextStyle style;
  style.name = "Standard";
  style.font = kFace;
  CQvxCurve text(1);
  ASSERT_TRUE(MakeText(text, "I", CPoint2D(10, 10), 0.0, 0.0, 5.0, 2, style));
  const CRectD box = text.GetExtents();
  const double midX = (box.left + box.right) / 2;
  struct Case {
    const char* name;
    double x, y;
    bool hit;
  } cases[] = {
      {"on the stroke", midX, 12, true},
      {"inside the outline below the baseline", midX, 9.5, false},
      {"far beside the letter", midX + 20, 12, false},
  };
  for (const Case& c : cases)
    for (bool fourPoint : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (fourPoint ? ", four-point" : ""));
      EXPECT_EQ(HitTest(text, c.x, c.y, 0.2, fourPoint), c.hit);
    }
  InstallServices(previous);
}

}  // namespace
}  // namespace display::testing
