#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "drawing/cam_data.h"
#include "drawing/polyline_pieces.h"
#include "drawing/linear_tolerance.h"
#include "drawing/tests/drawing_test_support.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/matrix2d.h"
#include "platform/testing/recording_user_interaction.h"

namespace {

using namespace drawing;
using namespace drawing::testing;

// A child collection section (no tables) built byte by byte.
class SectionBuilder {
 public:
  explicit SectionBuilder(const char* version, int32_t count) {
    out_.WriteBytes("zqk", 3);
    out_.WriteBytes(version, 5);
    out_.WriteU8(0);
    out_.WriteF64(1.0);
    out_.WriteString("millimeter");
    out_.WriteString("mm");
    out_.WriteF64(1.0);
    out_.WriteF64(1.0);
    out_.WriteI32(count);
  }
  // id, kind, layer, linetype, lineweight, colour, reserved.
  SectionBuilder& Header(int32_t id, int16_t kind, int16_t colour) {
    out_.WriteI32(id);
    for (int16_t v : {kind, int16_t{0}, int16_t{-1}, int16_t{-1}, colour, int16_t{0}}) out_.WriteI16(v);
    return *this;
  }
  platform::ByteWriter& out() { return out_; }
  bool ReadInto(CQvxCurves& c) {
    platform::ByteReader in{std::span<const uint8_t>(out_.Buffer())};
    return c.Read(in, {}) && in.AtEnd();
  }

 private:
  platform::ByteWriter out_;
};

TEST(EntityRecordTest, OldRecordVersionsRead) {
  // V0.01: 18-byte header whose last two bytes are the low half of the scale; no CAM block.
  SectionBuilder v1("V0.01", 2);
  v1.Header(3, kKindLine, 2).out().WriteU16(0);
  for (double v : {0.0, 0.0, 4.0, 3.0}) v1.out().WriteF64(v);
  v1.Header(4, kKindLine, 2).out().WriteU16(0x0001);
  for (double v : {1.0, 1.0, 2.0, 2.0}) v1.out().WriteF64(v);
  CQvxCurves c1(CQvxCurves::ChildTag{});
  ASSERT_TRUE(v1.ReadInto(c1));
  ASSERT_EQ(c1.GetCount(), 2);
  EXPECT_EQ(c1.GetAt(0)->GetLinetypeScale(), 1.0f);
  EXPECT_EQ(c1.GetAt(0)->GetColor(), 2);
  CPoint2D end;
  ASSERT_TRUE(c1.GetAt(0)->GetEndPoint(1, end));
  EXPECT_EQ(end.x, 4.0);
  EXPECT_EQ(end.y, 3.0);
  EXPECT_NE(c1.GetAt(1)->GetLinetypeScale(), 1.0f);
  EXPECT_NEAR(c1.GetAt(1)->GetLinetypeScale(), 1.0f, 1e-6);
  EXPECT_EQ(c1.GetVersion(), "V0.03");  // set back when the read ends

  // V0.02: 20-byte header, still no CAM block; a polyline vertex list.
  SectionBuilder v2("V0.02", 1);
  v2.Header(7, kKindPolyline, 1).out().WriteF32(2.0f);
  platform::ByteWriter& o = v2.out();
  o.WriteF64(0);
  o.WriteF64(0);
  o.WriteI32(3);
  for (double v : {0.0, 0.0, 0.0, 5.0, 0.0, 0.0, 5.0, 5.0, 0.0}) o.WriteF64(v);
  for (double v : {0.0, 5.0, 5.0, 0.0}) o.WriteF64(v);
  CQvxCurves c2(CQvxCurves::ChildTag{});
  ASSERT_TRUE(v2.ReadInto(c2));
  ASSERT_EQ(c2.GetCount(), 1);
  EXPECT_EQ(c2.GetAt(0)->GetLinetypeScale(), 2.0f);
  EXPECT_EQ(c2.GetAt(0)->GetSegmentCount(), 2);
  EXPECT_EQ(c2.GetIdCounter(), 7);

  // V0.03: CAM block (here a single 0) before the kind data; a circle
  // stored with direction 0 reads back in the kernel's direction 1.
  SectionBuilder v3("V0.03", 1);
  v3.Header(1, kKindCircle, -1).out().WriteF32(1.0f);
  v3.out().WriteU8(0);
  for (double v : {2.0, 3.0, 4.0, 0.0, 2 * 3.141592653589793}) v3.out().WriteF64(v);
  v3.out().WriteI32(0);
  CQvxCurves c3(CQvxCurves::ChildTag{});
  ASSERT_TRUE(v3.ReadInto(c3));
  ASSERT_EQ(c3.GetCount(), 1);
  GeoPoint centre{};
  double radius = 0, sweep = 0;
  int direction = 0;
  ASSERT_TRUE(QueryArcCurve(c3.GetAt(0)->GetCurve(), &centre, &radius, nullptr, &sweep, &direction));
  EXPECT_EQ(direction, 1);
  EXPECT_EQ(centre.x, 2.0);
  EXPECT_EQ(radius, 4.0);
  EXPECT_TRUE(c3.GetAt(0)->IsClosed());
}

// An ellipse mapped unevenly keeps no pole at an axis end: the record must
// still store its true axes, or the ellipse read back is another one.
// A value that is not finite anywhere in a vertex list fails the read, and
// the stream stops just past that value.
TEST(EntityRecordTest, NonFiniteVertexValueFailsPastItself) {
  const double bad = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    int index;  // of the value among x, y, bulge of the three vertices, then the four bounds; -2, -1 the start
    double value;
  };
  for (const Case& k : {Case{-2, bad}, Case{-1, inf}, Case{0, bad}, Case{4, inf}, Case{5, -inf}, Case{8, bad},
                        Case{9, inf}, Case{12, bad}}) {
    SCOPED_TRACE(k.index);
    SectionBuilder b("V0.03", 1);
    b.Header(1, kKindPolyline, 2).out().WriteF32(1.0f);
    b.out().WriteU8(0);  // no CAM block
    const size_t startAt = b.out().Size();
    for (int i = -2; i < 0; ++i) b.out().WriteF64(i == k.index ? k.value : 0.0);
    b.out().WriteI32(3);
    const size_t first = b.out().Size();
    const double bounds[4] = {0.0, 4.0, 4.0, 0.0};
    for (int i = 0; i < 13; ++i) b.out().WriteF64(i == k.index ? k.value : i < 9 ? i * 0.5 : bounds[i - 9]);
    platform::ByteReader in{std::span<const uint8_t>(b.out().Buffer())};
    CQvxCurves c(CQvxCurves::ChildTag{});
    EXPECT_FALSE(c.Read(in, {}));
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(c.GetCount(), 0);
    // Remaining() is 0 once failed; the position tells where reading stopped.
    if (k.index < 0)
      EXPECT_EQ(in.Position(), startAt + 8 * static_cast<size_t>(k.index + 3));
    else
      EXPECT_EQ(in.Position(), first + 8 * static_cast<size_t>(k.index + 1));
  }
}

// A record cut short fails where a field-by-field read of it fails: just
// past its last whole field (a vertex count that cannot be there fails once
// read), whichever fields are taken in one go.
TEST(EntityRecordTest, RecordCutShortStopsPastItsLastWholeField) {
  const std::vector<size_t> header = {4, 2, 2, 2, 2, 2, 2, 4, 1};
  struct Case {
    const char* name;
    int16_t kind;
    std::vector<size_t> fields;  // after the header
    size_t countEnd;             // 0, or where a vertex count ends
    size_t vertexBytes;
  };
  const std::vector<Case> cases = {
      {"line", kKindLine, {8, 8, 8, 8}, 0, 0},
      {"polyline", kKindPolyline, {8, 8, 4, 72, 8, 8, 8, 8}, 21 + 20, 72},
  };
  for (const Case& k : cases) {
    SectionBuilder whole("V0.03", 1);
    whole.Header(1, k.kind, 2).out().WriteF32(1.0f);
    whole.out().WriteU8(0);
    if (k.kind == kKindLine) {
      for (double v : {1.0, 2.0, 3.0, 4.0}) whole.out().WriteF64(v);
    } else {
      for (double v : {1.0, 1.0}) whole.out().WriteF64(v);
      whole.out().WriteI32(3);
      for (int i = 0; i < 9; ++i) whole.out().WriteF64(1.0 + i);
      for (double v : {1.0, 9.0, 7.0, 2.0}) whole.out().WriteF64(v);
    }
    const std::vector<uint8_t> bytes = whole.out().Buffer();
    std::vector<size_t> ends;
    size_t at = 0;
    for (size_t f : header) ends.push_back(at += f);
    for (size_t f : k.fields) ends.push_back(at += f);
    const size_t recordSize = at;
    const size_t start = bytes.size() - recordSize;
    for (size_t cut = 18; cut < recordSize; ++cut) {
      SCOPED_TRACE(std::string(k.name) + " cut at " + std::to_string(cut));
      const std::vector<uint8_t> shortened(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start + cut));
      platform::ByteReader in{std::span<const uint8_t>(shortened)};
      CQvxCurves c(CQvxCurves::ChildTag{});
      EXPECT_FALSE(c.Read(in, {}));
      EXPECT_TRUE(in.Failed());
      size_t expected = 0;
      for (size_t e : ends)
        if (e <= cut) expected = e;
      if (k.countEnd && cut >= k.countEnd && cut < k.countEnd + k.vertexBytes) expected = k.countEnd;
      EXPECT_EQ(in.Position(), start + expected);
    }
  }
}

// The bounds a read gives are those of the geometry read, to the bit,
// whatever bounds the file stores: lines, arcs and polylines, straight or
// bulged, with coordinates on an axis, of one vertex or many.
TEST(EntityRecordTest, ReadBoundsAreTheGeometrysWhateverTheFileStores) {
  struct Case {
    const char* name;
    int16_t kind;
    std::vector<GeoVertex> verts;  // a line's two ends, bulges unused
  };
  const std::vector<Case> cases = {
      {"line", kKindLine, {{3, 1, 0}, {-2, 7, 0}}},
      {"line through zero", kKindLine, {{-0.0, 0, 0}, {0, -3, 0}}},
      {"arc", kKindArc, {{3, 6, 0.4}, {5, 6, 0}}},
      {"arc from zero", kKindArc, {{0, -0.0, -0.7}, {2, 3, 0}}},
      {"straight polyline", kKindPolyline, {{3, 0.84, 0}, {3.25, 0.91, 0}, {3.5, 0.14, 0}, {3.75, -0.76, 0}}},
      {"polyline on an axis", kKindPolyline, {{0, 1, 0}, {2, 0, 0}, {-0.0, 3, 0}, {4, -2, 0}}},
      {"bulged polyline", kKindPolyline, {{1, 1, 0.4}, {3, 1, 0}, {3, 4, -1}, {1, 4, 0}}},
      {"bulge on the last vertex", kKindPolyline, {{1, 1, 0}, {2, 3, 0}, {4, 2, 0.5}}},
      {"one vertex", kKindPolyline, {{3, 4, 0}}},
  };
  SectionBuilder b("V0.03", static_cast<int32_t>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& k = cases[i];
    b.Header(static_cast<int32_t>(i + 1), k.kind, 2).out().WriteF32(1.0f);
    b.out().WriteU8(0);  // no CAM block
    if (k.kind == kKindLine) {
      for (double v : {k.verts[0].x, k.verts[0].y, k.verts[1].x, k.verts[1].y}) b.out().WriteF64(v);
      continue;
    }
    b.out().WriteF64(k.verts[0].x);
    b.out().WriteF64(k.verts[0].y);
    b.out().WriteI32(static_cast<int32_t>(k.verts.size()));
    for (const GeoVertex& v : k.verts)
      for (double d : {v.x, v.y, v.bulge}) b.out().WriteF64(d);
    for (double v : {-1e9, 1e9, 1e9, -1e9}) b.out().WriteF64(v);  // bounds no geometry has
  }
  CQvxCurves c(CQvxCurves::ChildTag{});
  ASSERT_TRUE(b.ReadInto(c));
  ASSERT_EQ(c.GetCount(), static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& k = cases[i];
    SCOPED_TRACE(k.name);
    const GeoCurve* read = c.GetAt(static_cast<int>(i))->GetCurve();
    ASSERT_TRUE(read);
    const int n = static_cast<int>(k.verts.size());
    GeoCurvePtr made = k.kind == kKindLine ? NewLine({k.verts[0].x, k.verts[0].y}, {k.verts[1].x, k.verts[1].y})
                                           : NewPolylineCurveRaw(n, n);
    ASSERT_TRUE(made);
    if (k.kind != kKindLine) {
      std::copy(k.verts.begin(), k.verts.end(), CurvePolyline(made.get())->first.verts);
      if (n == 1) made->end.span = 0;
      UpdateCurveBounds(made.get());
    }
    EXPECT_EQ(std::memcmp(&read->bounds, &made->bounds, sizeof(GeoBox)), 0)
        << read->bounds.xmin << " " << read->bounds.ymin << " " << read->bounds.xmax << " " << read->bounds.ymax
        << " against " << made->bounds.xmin << " " << made->bounds.ymin << " " << made->bounds.xmax << " "
        << made->bounds.ymax;
  }
}

TEST(EntityRecordTest, UnevenlyMappedEllipseIsStoredByItsAxes) {
  CQvxCurves c;
  CQvxCurve& e = *c.GetAt(c.AddNew());
  ASSERT_TRUE(e.MakeEllipse(CPoint2D(1, 2), 4, 2, 0.7));
  CMatrix2D stretch;
  stretch.ScaleAbout(CPoint2D(0, 0), 2, 1);
  GeoCurvePtr mapped = CopyCurve(e.GetCurve());
  stretch.TransformCurve(mapped.get());
  const GeoCurvePtr expected = CopyCurve(mapped.get());
  e.SetCurve(std::move(mapped));

  CQvxCurves back;
  ASSERT_TRUE(ReadImage(back, WriteImage(c, false), false));
  ASSERT_EQ(back.GetCount(), 1);
  const GeoCurve* read = back.GetAt(0)->GetCurve();
  ASSERT_NE(read, nullptr);
  for (double t = 0; t < 2; t += 0.125) {
    GeoParam param{};
    MakeGeoParam(t, 0, 0, &param);
    GeoPoint p{};
    ASSERT_TRUE(GetCurvePoint(read, param, &p));
    GeoParam on{};
    double distance = 1;
    EXPECT_TRUE(IsPointOnCurve(expected.get(), p, 1e-9, &on, &distance)) << t << " off by " << distance;
  }
}

TEST(EntityRecordTest, SizesOfRecords) {
  CQvxCurves c;
  CQvxCurve& poly = AddPolyline(c, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  platform::ByteWriter file;
  poly.Write(file);
  EXPECT_EQ(file.Size(), 20u + 1u + (16 + 4 + 24 * 4 + 32));

  CRuvMemFile snapshot;
  poly.Write(snapshot);
  EXPECT_EQ(snapshot.Size(), file.Size() + 2);
  CRuvMemFile image;
  image.SetDiskImage(1);
  poly.Write(image);
  EXPECT_EQ(image.Size(), file.Size());
}

TEST(EntityRecordTest, RegionWritesTheLowByteOfTheHatchStyleTwice) {
  CQvxCurves c;
  CQvxCurve& e = AddPolyline(c, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, kKindRegion);
  auto region = std::make_unique<CRegionData>();
  region->hatchStyle = 5;
  region->transparency = 40;
  e.SetPayload(std::move(region));
  platform::ByteWriter out;
  e.Write(out);
  const uint8_t* kindData = out.Buffer().data() + 21;
  const uint8_t expected[] = {40, 5, 5, 0};
  EXPECT_EQ(std::memcmp(kindData + 16 + 1 + 2, expected, 4), 0);
}

TEST(EntityRecordTest, CollapsedSplineIsDroppedAndTheReadGoesOn) {
  ScopedLinearTolerance tolerance(0.02);
  SectionBuilder s("V0.03", 2);
  s.Header(1, kKindSpline, -1).out().WriteF32(1.0f);
  platform::ByteWriter& o = s.out();
  o.WriteU8(0);
  o.WriteI32(2);
  for (double v : {1.0, 1.0, 1.0, 1.0}) o.WriteF64(v);
  o.WriteI32(0);
  o.WriteI32(0);
  for (int i = 0; i < 4; ++i) o.WriteF64(0);
  s.Header(2, kKindLine, -1).out().WriteF32(1.0f);
  o.WriteU8(0);
  for (double v : {0.0, 0.0, 1.0, 1.0}) o.WriteF64(v);
  CQvxCurves c(CQvxCurves::ChildTag{});
  ASSERT_TRUE(s.ReadInto(c));
  ASSERT_EQ(c.GetCount(), 1);
  EXPECT_EQ(c.GetAt(0)->GetId(), 2);
}

TEST(EntityRecordTest, CamDataRoundTripsAndANewerOneIsRefused) {
  platform::testing::RecordingUserInteraction ui;
  CQvxCurves c;
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.MakeCircle(CPoint2D(0, 0), 5);
  CQvxCurveCamData* cam = e.GetCamData(true);
  cam->savedColour = 4;
  cam->savedTransparency = 75;
  cam->savedFillFlag = 1;
  cam->arcFitTolerance = 0.01;
  cam->moveInfoValid = 1;
  cam->Paths(1).GetAt(cam->Paths(1).AddNew())->MakeCircle(CPoint2D(0, 0), 6);

  CQvxCurves read;
  const std::vector<uint8_t> bytes = WriteImage(c, false);
  ASSERT_TRUE(ReadImage(read, bytes, false));
  const CQvxCurveCamData* back = read.GetAt(0)->GetCamData();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->savedColour, 4);
  EXPECT_EQ(back->savedTransparency, 75);
  EXPECT_EQ(back->savedFillFlag, 1);
  EXPECT_EQ(back->moveInfoValid, 1);
  EXPECT_EQ(back->FindPaths(1)->GetCount(), 1);

  // The CAM record follows the first header: presence byte, then its version text.
  std::vector<uint8_t> newer = bytes;
  const size_t camAt = WriteImage(*std::make_unique<CQvxCurves>(), false).size() + 20;
  ASSERT_EQ(newer[camAt], 1);
  ASSERT_EQ(std::memcmp(&newer[camAt + 5], "v1.00", 5), 0);
  newer[camAt + 9] = '9';
  CQvxCurves refused;
  EXPECT_FALSE(ReadImage(refused, newer, false));
  EXPECT_TRUE(ui.Saw("invalid format version"));
}

}  // namespace

// Path lists are made only when asked for: one never made writes, copies
// and reports its units as the empty list it stands for.
TEST(EntityRecordTest, CamPathListsNeverMadeWriteAsEmptyOnes) {
  CQvxCurves inch;
  inch.SetUnits("inch", "in", 25.4);
  const auto recordOf = [](const CQvxCurveCamData& cam) {
    platform::ByteWriter out;
    cam.Write(out, false);
    return out.Buffer();
  };
  CQvxCurveCamData lazy, made;
  lazy.SetPathUnits(inch);
  for (int i = 0; i < 3; ++i) made.Paths(i);
  made.SetPathUnits(inch);
  made.Paths(2).GetAt(made.Paths(2).AddNew())->MakeCircle(CPoint2D(0, 0), 1);
  made.Paths(2).RemoveAll();
  EXPECT_EQ(lazy.FindPaths(0), nullptr);
  EXPECT_EQ(recordOf(lazy), recordOf(made));
  EXPECT_TRUE(lazy.PathsInInches(0));

  CQvxCurveCamData copy, copyOfMade;
  copy.CopyFrom(lazy);
  copyOfMade.CopyFrom(made);
  EXPECT_EQ(recordOf(copy), recordOf(made));
  EXPECT_EQ(recordOf(copyOfMade), recordOf(made));
  EXPECT_EQ(copy.Paths(1).unitAbbreviation, "in");
  EXPECT_TRUE(copy.Paths(1).IsInch());
}

namespace {

// A text or attribute record written with the given placement values.
platform::ByteWriter TextRecord(int kind, int32_t alignCode, float height, float widthFactor) {
  CQvxCurve e;
  SetBoxOutline(e, 0, 0, 4);
  e.SetKind(kind);
  TextStyle style;
  style.name = "Standard";
  style.height = height;
  style.widthFactor = widthFactor;
  if (kind == kKindAttribute) {
    auto a = std::make_unique<CAttributeData>();
    a->tag = "RIB";
    a->alignCode = alignCode;
    a->style = style;
    e.SetPayload(std::move(a));
  } else {
    auto t = std::make_unique<CTextData>();
    t->text = "Rib 4";
    t->alignCode = alignCode;
    t->style = style;
    e.SetPayload(std::move(t));
  }
  platform::ByteWriter out;
  e.Write(out);
  return out;
}

}  // namespace

// Dimension records belong to their kinds: with no kind installed a
// dimension is not written (a record that could not be read back) and a
// stored one is refused, never skipped.
TEST(EntityRecordTest, DimensionWithoutItsKindIsNeitherWrittenNorRead) {
  ASSERT_EQ(GetDimensionKindHandlers(17), nullptr);
  CQvxCurve e;
  SetBoxOutline(e, 0, 0, 1);
  e.SetKind(17);
  platform::ByteWriter out;
  EXPECT_FALSE(e.Write(out, false));

  SectionBuilder s("V0.03", 1);
  s.Header(1, 17, 2).out().WriteF32(1.0f);
  s.out().WriteU8(0);  // no CAM data
  CQvxCurve box;
  SetBoxOutline(box, 0, 0, 1);
  box.SetKind(kKindPolyline);
  ASSERT_TRUE(box.Write(s.out(), false));  // some bytes: refused before they are looked at
  CQvxCurves c(CQvxCurves::ChildTag{});
  EXPECT_FALSE(s.ReadInto(c));
}

TEST(EntityRecordTest, TextPlacementThatCannotBeLaidOutIsRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int32_t alignCode;
    float height, widthFactor;
    bool readable;
  };
  const Case cases[] = {
      {0, 5.0f, 1.0f, true},    {15, 5.0f, -0.5f, true}, {16, 5.0f, 1.0f, false}, {-1, 5.0f, 1.0f, false},
      {2, 0.0f, 1.0f, false},   {2, nan, 1.0f, false},   {2, 5.0f, 0.0f, false},  {2, 5.0f, nan, false},
      {2, -3.0f, 1.0f, true},
  };
  for (int kind : {kKindText, kKindCurveText, kKindAttribute}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << " code " << k.alignCode << " height " << k.height
                                      << " factor " << k.widthFactor);
      const platform::ByteWriter out = TextRecord(kind, k.alignCode, k.height, k.widthFactor);
      platform::ByteReader in{std::span<const uint8_t>(out.Buffer())};
      CQvxCurve read;
      EXPECT_EQ(read.Read(in, nullptr, {}), k.readable);
      EXPECT_EQ(in.Failed(), !k.readable);
    }
  }
}
