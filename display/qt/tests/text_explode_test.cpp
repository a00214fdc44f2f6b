// Texts exploded into the outlines of an installed font's glyphs.

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "display/display_services.h"
#include "display/qt/qt_text.h"
#include "display/text_entity.h"
#include "display/text_explode.h"
#include "drawing/entity_explode.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "gtest/gtest.h"

namespace display::testing {
namespace {

constexpr const char* kFace = "DejaVu Sans";

// Installs an exploder that takes its outlines from glyphs_, along with the measurer. Both are
// members the services refer to, so the destructor restores the previous services before they go.
class TextExplode : public ::testing::Test {
 protected:
  TextExplode() {
    Services measured = previous_;
    measured.textMeasurer = &measurer_;
    measured.drawing.textExploder = TextExploderOver(glyphs_);
    InstallServices(measured);
    style.name = "Standard";
    style.font = kFace;
  }
  ~TextExplode() override { InstallServices(previous_); }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a missing font gives one clear
    // message.
    ASSERT_TRUE(QFontDatabase::families().contains(kFace))
        << "the font \"" << kFace << "\" is not installed (package fonts-dejavu-core)";
  }

  // What the pieces add up to: regions are separate filled shapes, loops the holes in them, others
  // anything that is not a region, and extents the box around them all.
  struct Outcome {
    int regions = 0;
    int loops = 0;
    int others = 0;
    CRectD extents;
  };
  // The angle is in radians. Each piece also has to keep the colour of its text, 3.
  Outcome Explode(const std::string& text, const CPoint2D& at, double angle, int alignment) {
    CQvxCurves c;
    CQvxCurve& e = *c.GetAt(c.AddNew());
    EXPECT_TRUE(MakeText(e, text, at, angle, 0.0, 10.0, alignment, style));
    e.SetColor(3);
    e.SetLayer(0);
    CQvxCurves target;
    EXPECT_EQ(drawing::Explode(e, target, nullptr, 0), drawing::ExplodeResult::kPieces) << text;
    Outcome o;
    bool first = true;
    for (int i = 0; i < target.GetCount(); ++i) {
      CQvxCurve& p = *target.GetAt(i);
      EXPECT_EQ(p.GetColor(), 3);
      if (p.GetKind() == drawing::kKindRegion) {
        ++o.regions;
        o.loops += static_cast<int>(p.GetRegionData()->loops.size());
      } else {
        ++o.others;
      }
      // The bounds are brought up to date before the extents are read.
      p.UpdateBounds();
      const CRectD r = p.GetExtents();
      // The first piece sets the box; starting from a default one could stretch it to a place
      // where no piece lies.
      if (first) {
        o.extents = r;
        first = false;
      } else {
        o.extents.left = std::min(o.extents.left, r.left);
        o.extents.right = std::max(o.extents.right, r.right);
        o.extents.bottom = std::min(o.extents.bottom, r.bottom);
        o.extents.top = std::max(o.extents.top, r.top);
      }
    }
    return o;
  }

  TextStyle style;
  qt::QtTextMeasurer measurer_;
  qt::QtGlyphOutlineSource glyphs_;
  const Services previous_ = CurrentServices();
};

TEST_F(TextExplode, CountersBecomeLoopsOfTheirLetter) {
  // A hole belongs to its letter, so B is one region with two loops, while the dot of the i is a
  // shape of its own and makes two regions.
  struct Case {
    const char* text;
    int regions;
    int loops;
  } cases[] = {{"O", 1, 1}, {"l", 1, 0}, {"B", 1, 2}, {"i", 2, 0}, {"OO", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome o = Explode(c.text, CPoint2D(0, 0), 0.0, 2);
    EXPECT_EQ(o.regions, c.regions);
    EXPECT_EQ(o.loops, c.loops);
    EXPECT_EQ(o.others, 0);
  }
}

TEST_F(TextExplode, OutlinesSitWhereTheTextIs) {
  // Left-aligned at (100, 50), height 10: the capital stands on the baseline
  // just right of the insertion point, about one text height tall.
  Outcome o = Explode("H", CPoint2D(100, 50), 0.0, 2);
  // The H has no part below the baseline, so its lower edge is the y of the insertion point. The
  // wide height tolerance allows for capitals from 7.5 to 12.5.
  EXPECT_NEAR(std::min(o.extents.bottom, o.extents.top), 50.0, 0.5);
  EXPECT_NEAR(std::fabs(o.extents.top - o.extents.bottom), 10.0, 2.5);
  EXPECT_GE(std::min(o.extents.left, o.extents.right), 99.5);
  EXPECT_LE(std::max(o.extents.left, o.extents.right), 110.0);
  // Turned a quarter: the letter now rises to the left of the insertion point.
  o = Explode("H", CPoint2D(100, 50), std::acos(0.0), 2);
  // The baseline now runs straight up through x = 100, so the foot of the letter, its right edge,
  // lies there.
  EXPECT_NEAR(std::max(o.extents.left, o.extents.right), 100.0, 0.5);
  EXPECT_GE(std::min(o.extents.bottom, o.extents.top), 49.5);
}

TEST_F(TextExplode, WithoutAnExploderTextsStay) {
  Services services = CurrentServices();
  // An empty exploder is a valid setting: the text yields nothing and the target stays empty. The
  // fixture's destructor undoes the change.
  services.drawing.textExploder = {};
  InstallServices(services);
  CQvxCurves c;
  CQvxCurve& e = *c.GetAt(c.AddNew());
  ASSERT_TRUE(MakeText(e, "O", CPoint2D(0, 0), 0.0, 0.0, 10.0, 2, style));
  CQvxCurves target;
  EXPECT_EQ(drawing::Explode(e, target, nullptr, 0), drawing::ExplodeResult::kNothing);
  EXPECT_EQ(target.GetCount(), 0);
}

}  // namespace
}  // namespace display::testing
