/*
 * Checks ordinate dimensions, which measure one coordinate of a feature point and lead a jogged
 * line to the text. The tests build a CQvxCurve with a fixed-pitch text measurer, so that the
 * leader points can be worked out by hand, and read the result through GetOrdinateDimension.
 * Further tests send the data through its byte record and back, patch the datum code inside those
 * bytes, and call the accessors on a plain segment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "dimensions/ordinate_dimension.h"
#include "drawing/polyline_pieces.h"

namespace dimensions {
namespace {

using drawing::CDimensionStyle;

// Every character is 60 wide and 100 high at the measuring height.
TextExtent FixedPitch(const TextStyle&, std::string_view text) {
  // "30" measures 120 x 100 here, which at text height 5 scales to 6 x 5.
  return {60.0 * static_cast<double>(text.size()), 100.0};
}

const DimensionLayoutContext kContext{FixedPitch, 0.02};

CDimensionStyle PlainStyle() {
  CDimensionStyle s;
  s.linearPrecision = 0;  // two digits: 6 wide and 5 high, gap 2, arrowhead 2, offset 1
  return s;
}

struct LeaderCase {
  const char* name;
  CPoint2D textPosition;
  OrdinateDatum datum;
  bool fixed;
  // Takes effect when fixed is set: the other cases pass 0, yet those with an X datum still end at
  // pi/2.
  double fixedAngle;
  // The stored code once Automatic is resolved: 1 measures x, 2 measures y.
  int32_t datumAfter;
  double value;
  double textAngle;
  std::array<CPoint2D, 4> leader;  // start, end of the run, jog end, box edge
};

TEST(OrdinateDimensionTest, DatumValueAndLeaderFromTheDefinitionPoints) {
  const CPoint2D feature(30, 20);
  // The leader is worked out back from the text. For text at (30, 60), half the width 3 and the
  // gap 2 put the box edge at 55; one arrowhead length back the jog ends at 53, another back the
  // run ends at 51. With the text at x = 50 the run keeps to x = 30 and the sideways step falls
  // between 51 and 53.
  const LeaderCase cases[] = {
      {"automatic above: X datum", {30, 60}, OrdinateDatum::Automatic, false, 0, 1, 30, std::numbers::pi / 2,
       {{{30, 21}, {30, 51}, {30, 53}, {30, 55}}}},
      {"automatic beside: Y datum", {70, 20}, OrdinateDatum::Automatic, false, 0, 2, 20, 0,
       {{{31, 20}, {61, 20}, {63, 20}, {65, 20}}}},
      {"X datum below points down", {30, -40}, OrdinateDatum::X, false, 0, 1, 30, std::numbers::pi / 2,
       {{{30, 19}, {30, -31}, {30, -33}, {30, -35}}}},
      {"text aside: a jog", {50, 60}, OrdinateDatum::Automatic, false, 0, 1, 30, std::numbers::pi / 2,
       {{{30, 21}, {30, 51}, {50, 53}, {50, 55}}}},
      {"fixed angle at the range end", {30, 60}, OrdinateDatum::X, true, -std::numbers::pi / 2, 1, 30, -std::numbers::pi / 2,
       {{{30, 21}, {30, 51}, {30, 53}, {30, 55}}}},
      {"Y datum to the left", {-20, 20}, OrdinateDatum::Y, false, 0, 2, 20, 0,
       {{{29, 20}, {-11, 20}, {-13, 20}, {-15, 20}}}},
  };
  for (const LeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve dim;
    MakeOrdinateDimension(dim, {{0, 0}, feature, c.textPosition, c.datum, c.fixedAngle, c.fixed}, PlainStyle(),
                          kContext);
    const COrdinateDimData* d = GetOrdinateDimension(dim);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->datum, c.datumAfter);
    EXPECT_DOUBLE_EQ(d->measuredValue, c.value);
    EXPECT_NEAR(d->textAngle, c.textAngle, 1e-12);
    const GeoVertexArray* v = drawing::PolylineVertices(dim.GetCurve());
    ASSERT_NE(v, nullptr);
    // Must be fatal, since the loop indexes four vertices.
    ASSERT_EQ(v->count, 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(v->verts[i].x, c.leader[i].x, 1e-9) << "vertex " << i;
      EXPECT_NEAR(v->verts[i].y, c.leader[i].y, 1e-9) << "vertex " << i;
    }
  }
}

COrdinateDimData Sample() {
  CQvxCurve dim;
  CDimensionStyle style = PlainStyle();
  style.name = "Ordinates";
  MakeOrdinateDimension(dim, {{1, 2}, {30, 20}, {30, 60}, OrdinateDatum::Automatic, 0.5, true, "H7"}, style,
                        kContext);
  COrdinateDimData d = *GetOrdinateDimension(dim);
  // Non-zero, so that a record which dropped the reserved integers would show.
  d.reserved = {5, 6};
  return d;
}

TEST(OrdinateDimensionTest, RecordReadsBackIdentically) {
  const COrdinateDimData d = Sample();
  platform::ByteWriter out;
  WriteOrdinateDimRecord(out, d);
  platform::ByteReader in(out.Buffer());
  std::string error;
  const auto back = ReadOrdinateDimRecord(in, {}, &error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_TRUE(in.AtEnd());
  platform::ByteWriter again;
  WriteOrdinateDimRecord(again, *back);
  // Equal bytes alone would not reveal a field that both writer and reader skip, hence the single
  // values checked below.
  EXPECT_EQ(again.Buffer(), out.Buffer());
  EXPECT_EQ(back->datum, 1);
  EXPECT_EQ(back->textOverride, "H7");
  EXPECT_EQ(back->style.name, "Ordinates");
  EXPECT_EQ(back->reserved[1], 6);
}

// The datum follows the three points (48 bytes) and two reserved integers.
constexpr size_t kDatumOffset = 56;

TEST(OrdinateDimensionTest, DatumCodesOutOfRangeAreRefused) {
  platform::ByteWriter out;
  WriteOrdinateDimRecord(out, Sample());
  for (const int32_t datum : {0, 1, 2, 3, -1, 7}) {
    SCOPED_TRACE(datum);
    std::vector<uint8_t> bytes = out.Buffer();
    // Patches a fresh copy on each pass, so one bad code cannot affect the next.
    std::memcpy(bytes.data() + kDatumOffset, &datum, sizeof datum);
    platform::ByteReader in(bytes);
    std::string error;
    const auto back = ReadOrdinateDimRecord(in, "plan.kv2", &error);
    // Code 0 is valid in a record and comes back as 0; reading does not resolve it to 1 or 2.
    if (datum >= 0 && datum <= 2) {
      ASSERT_NE(back, nullptr) << error;
      EXPECT_EQ(back->datum, datum);
    } else {
      EXPECT_EQ(back, nullptr);
      EXPECT_TRUE(in.Failed());
      // None of the refused codes 3, -1 and 7 occurs in "plan.kv2", so the source name cannot
      // satisfy this check.
      EXPECT_NE(error.find(std::to_string(datum)), std::string::npos) << error;
      EXPECT_NE(error.find("plan.kv2"), std::string::npos) << error;
    }
  }
}

TEST(OrdinateDimensionTest, OtherKindsAnswerWithDefaults) {
  CQvxCurve line;
  line.MakeSegment(CPoint2D(0, 0), CPoint2D(1, 1), 2);
  EXPECT_EQ(GetOrdinateDimension(line), nullptr);
  EXPECT_EQ(OrdinateDimValue(line), 0.0);
  EXPECT_EQ(OrdinateDimFeaturePoint(line).x, 0.0);
  UpdateOrdinateDimension(line, kContext);  // no effect, no crash
  EXPECT_EQ(line.GetKind(), 2);
}

}  // namespace
}  // namespace dimensions
