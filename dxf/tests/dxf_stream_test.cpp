/*
 * Checks reading DXF files as a stream of code and value groups, turning the records into kernel
 * curves, writing a file's section skeleton, and loading snap marker shapes from such a file. Most
 * tests list their groups as Pairs, have the fixture write them to a temporary folder and read
 * them back. Reading follows a fixed order: open, seek to the section, then ask for the next
 * entity until none comes. DxfEntityToCurve takes a single record from there, while DxfReadCurves
 * and LoadSnapMarkerShapes start from a path and cover all the steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>

#include "display/snap_markers.h"
#include "drawing/qvx_curves.h"
#include "dxf/dxf_stream.h"
#include "dxf/snap_marker_shapes.h"
#include "dxf/tests/dxf_test_support.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_curve_query.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using dxf::testing::DxfText;
using dxf::testing::EntitiesFile;
using dxf::testing::Pairs;

const std::string kData = VELKOR_TEST_DATA_DIR;

// A binary DXF file: the sentinel, then groups of one-byte codes.
class BinaryFile {
 public:
  // Assigned with an explicit length, because a plain string assignment would stop at the first
  // zero byte.
  BinaryFile() { bytes_.assign(dxf::kBinarySentinel, sizeof dxf::kBinarySentinel); }
  // A string value runs up to its zero byte, with no length in front. The code takes one byte, so
  // this builder can only write codes up to 255.
  BinaryFile& S(int code, const std::string& s) {
    bytes_ += static_cast<char>(code);
    bytes_ += s;
    bytes_ += '\0';
    return *this;
  }
  // Copies the eight bytes as they lie in memory. Binary DXF stores doubles with the low byte
  // first, so this matches the format on a little-endian machine.
  BinaryFile& R(int code, double d) {
    bytes_ += static_cast<char>(code);
    char b[8];
    std::memcpy(b, &d, 8);
    bytes_.append(b, 8);
    return *this;
  }
  // Low byte first. The value is a 16-bit pattern: 0xFFFF is written as FF FF and reads back as
  // -1.
  BinaryFile& I(int code, uint16_t v) {
    bytes_ += static_cast<char>(code);
    bytes_ += static_cast<char>(v & 0xFF);
    bytes_ += static_cast<char>(v >> 8);
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class DxfStreamTest : public ::testing::Test {
 protected:
  DxfFilePtr Open(const std::string& content) {
    // Files are numbered from s1.dxf in the order they are opened, so a test can name an earlier
    // one by its path. Opening a second file doesn't overwrite the first.
    const std::string path = dir_.Write("s" + std::to_string(++files_) + ".dxf", content);
    DxfFilePtr f = DxfOpen(path, dxf::kOpenRead);
    EXPECT_TRUE(f);
    return f;
  }
  // The one record of an ENTITIES section.
  DxfRecordPtr Only(const Pairs& entity) {
    // Gives null when the file can't be opened, has no ENTITIES section or yields no record. The
    // file handle ends with this function, so the record has to stand on its own afterwards.
    DxfFilePtr f = Open(EntitiesFile(entity));
    if (!f || !DxfSeek(*f, nullptr, 0)) return nullptr;
    DxfRecordPtr r = DxfNextEntity(*f, nullptr);
    EXPECT_TRUE(r);
    return r;
  }
  platform::testing::TempDir dir_;
  // Collects the messages meant for the user, so that a test can check both their text and their
  // absence.
  platform::testing::RecordingUserInteraction ui_;
  int files_ = 0;
};

TEST_F(DxfStreamTest, BinaryFilesAreKnownByTheirSentinel) {
  BinaryFile b;
  b.S(0, "SECTION").S(2, "ENTITIES").S(0, "LINE").S(8, "0").I(62, 0xFFFF).R(10, 1.5).R(20, 2).R(11, 3).R(21, 4);
  b.S(0, "ENDSEC").S(0, "EOF");
  DxfFilePtr f = Open(b.Bytes());
  ASSERT_TRUE(f->Binary());
  ASSERT_TRUE(DxfSeek(*f, nullptr, 0));
  DxfRecordPtr r = DxfNextEntity(*f, nullptr);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Int(62), -1);
  EXPECT_EQ(r->Real(10), 1.5);
  // ENDSEC ends the entities, so the second call gives nothing and doesn't read on into EOF.
  EXPECT_FALSE(DxfNextEntity(*f, nullptr));
  DxfFilePtr text = Open(EntitiesFile({{0, "LINE"}}));
  EXPECT_FALSE(text->Binary());
}

TEST_F(DxfStreamTest, UnknownGroupsPassInTextButFailInBinary) {
  // In a text file each group takes two lines whatever its code, so the groups 100 and 330 can be
  // passed over and the 10 after them still counts.
  DxfRecordPtr r = Only({{0, "LINE"}, {100, "AcDbLine"}, {330, "1F"}, {10, "7"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Real(10), 7);
  BinaryFile b;
  // In a binary file the code decides how many bytes the value takes. After a code the reader
  // doesn't know there is no telling where the next group begins, so the whole entity fails.
  b.S(0, "SECTION").S(2, "ENTITIES").S(0, "LINE").S(100, "AcDbLine").R(10, 7).S(0, "ENDSEC");
  DxfFilePtr f = Open(b.Bytes());
  ASSERT_TRUE(DxfSeek(*f, nullptr, 0));
  EXPECT_FALSE(DxfNextEntity(*f, nullptr));
}

TEST_F(DxfStreamTest, SeekingAMissingSectionLeavesThePosition) {
  DxfFilePtr f = Open(DxfText({{0, "SECTION"}, {2, "HEADER"}, {9, "$X"}, {1, "y"}, {0, "ENDSEC"}, {0, "EOF"}}));
  // Any position other than the start will do: a search that fails has to put the file back where
  // it was, here at byte 10.
  std::fseek(f->file, 10, SEEK_SET);
  EXPECT_FALSE(DxfSeek(*f, nullptr, 0));
  EXPECT_EQ(std::ftell(f->file), 10);
  EXPECT_TRUE(DxfSeek(*f, nullptr, 4));
  // s1.dxf is the file opened above. It has no block "NOPE", so there is no list at all.
  EXPECT_FALSE(DxfReadCurves(dir_.File("s1.dxf"), "NOPE", nullptr, nullptr));
}

TEST_F(DxfStreamTest, ReadingStopsAtTheFirstUnknownKind) {
  const std::string file = EntitiesFile({{0, "LINE"}, {0, "LWPOLYLINE"}, {10, "1"}, {0, "CIRCLE"}, {40, "1"}});
  DxfFilePtr f = Open(file);
  ASSERT_TRUE(DxfSeek(*f, nullptr, 0));
  EXPECT_TRUE(DxfNextEntity(*f, nullptr));
  // The unknown kind stops the reading for good. The second call here doesn't step over it to the
  // CIRCLE, and its position is noted once, not once per call.
  EXPECT_FALSE(DxfNextEntity(*f, nullptr));
  EXPECT_FALSE(DxfNextEntity(*f, nullptr));
  ASSERT_EQ(f->skipped.size(), 1u);
  // The noted offset points at the group's code line, not at its value: "0", "LWPOLYLINE" and
  // their two line ends make 3 + 12 = 15 characters.
  EXPECT_EQ(file.substr(static_cast<size_t>(f->skipped[0]), 15), "0\r\nLWPOLYLINE\r\n");
}

TEST_F(DxfStreamTest, RecordsTakeTheirTemplateDefaults) {
  DxfRecordPtr text = Only({{0, "TEXT"}, {1, "abc"}, {40, "2"}});
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(7), "STANDARD");
  EXPECT_EQ(text->Real(41), 1.0);
  // The record keeps the raw 256, which is DXF's "by layer", while DxfEntityColor turns it into
  // -1. An explicit colour such as the 3 below passes through unchanged.
  EXPECT_EQ(DxfEntityColor(*text), -1);
  EXPECT_EQ(text->Int(62), 256);
  DxfRecordPtr vertexOwner = Only({{0, "POLYLINE"}, {62, "3"}, {0, "VERTEX"}, {10, "1"}, {0, "SEQEND"}});
  ASSERT_TRUE(vertexOwner);
  EXPECT_EQ(DxfEntityColor(*vertexOwner), 3);
  ASSERT_EQ(vertexOwner->subRecords.size(), 1u);
  // A vertex without group 40 reads -1.0, which sets it apart from one that gives 0.
  EXPECT_EQ(vertexOwner->subRecords[0]->Real(40), -1.0);
  // Strings beyond their slot are cut and noted.
  DxfFilePtr f = Open(EntitiesFile({{0, "LINE"}, {8, std::string(40, 'L')}}));
  ASSERT_TRUE(DxfSeek(*f, nullptr, 0));
  DxfRecordPtr line = DxfNextEntity(*f, nullptr);
  ASSERT_TRUE(line);
  EXPECT_EQ(DxfEntityLayer(*line).size(), dxf::kStreamNameChars);
  EXPECT_EQ(f->cutStrings, 1);
}

TEST_F(DxfStreamTest, ViewportRepeatsFillInOrderOfOccurrence) {
  // Repeated codes are counted per code, not by place in the record. Here 1070 comes four times,
  // as 16, 100, 101 and 102, so occurrence 3 is 102 although seven 1040 groups lie in between.
  Pairs vp = {{0, "VIEWPORT"}, {10, "1"}, {1001, "ACAD"}, {1000, "MVIEW"}, {1002, "{"}, {1070, "16"}};
  for (int i = 0; i < 7; ++i) vp.push_back({1040, std::to_string(i)});
  for (int i = 0; i < 3; ++i) vp.push_back({1070, std::to_string(100 + i)});
  DxfRecordPtr r = Only(vp);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kind, dxf::kViewport);
  EXPECT_EQ(r->Slot(1070, 0)->integer, 16);
  EXPECT_EQ(r->Real(1040, 6), 6);
  EXPECT_EQ(r->Slot(1070, 3)->integer, 102);
}

// A truncated entity fails cleanly wherever the file ends.
TEST_F(DxfStreamTest, ATruncatedEntityGivesNothing) {
  // The sequence has no SEQEND, so the polyline is incomplete at every cut. Steps of 7 bytes make
  // the file end within codes and values as well as between groups.
  const std::string full = EntitiesFile({{0, "POLYLINE"}, {0, "VERTEX"}, {10, "1"}, {0, "VERTEX"}, {10, "2"}});
  for (size_t cut = 30; cut < full.size() - 20; cut += 7) {
    DxfFilePtr f = Open(full.substr(0, cut));
    // The shortest cuts may end before the section is found. Then there is no entity to ask for.
    if (DxfSeek(*f, nullptr, 0)) {
      EXPECT_FALSE(DxfNextEntity(*f, nullptr)) << cut;
    }
  }
  DxfFilePtr f = Open(EntitiesFile({{0, "POLYLINE"}, {0, "VERTEX"}, {0, "LINE"}, {0, "SEQEND"}}));
  ASSERT_TRUE(DxfSeek(*f, nullptr, 0));
  EXPECT_FALSE(DxfNextEntity(*f, nullptr));  // a LINE inside the vertex sequence
}

TEST_F(DxfStreamTest, SequencesStopAtTheirBound) {
  Pairs poly = {{0, "POLYLINE"}};
  for (int i = 0; i < 20; ++i) poly.push_back({0, "VERTEX"});
  poly.push_back({0, "SEQEND"});
  DxfFilePtr f = Open(EntitiesFile(poly));
  // The bound is set on the open file before reading. A sequence of 20 vertices against a bound of
  // 10 fails as a whole; it isn't shortened to the first 10.
  f->maxSequence = 10;
  ASSERT_TRUE(DxfSeek(*f, nullptr, 0));
  EXPECT_FALSE(DxfNextEntity(*f, nullptr));
}

TEST_F(DxfStreamTest, FilterPassesKindLayerAndColour) {
  DxfFilePtr f = Open(EntitiesFile({{0, "LINE"}, {8, "0"}, {62, "1"}, {0, "CIRCLE"}, {8, "0"}, {0, "LINE"},
                                    {8, "CLAMPS"}, {0, "LINE"}, {8, "0"}, {10, "5"}}));
  DxfFilterPtr filter = DxfNewFilter(dxf::kLine, "0", dxf::kAnyColour);
  ASSERT_TRUE(DxfSeek(*f, nullptr, 0));
  std::vector<double> xs;
  while (DxfRecordPtr r = DxfNextEntity(*f, filter.get())) xs.push_back(r->Real(10));
  // The circle drops out by kind and the line on CLAMPS by layer. The first line has no group 10
  // and so reads 0, and its colour 1 passes because the filter takes any colour.
  EXPECT_EQ(xs, (std::vector<double>{0, 5}));
  EXPECT_EQ(f->layer, "0");
}

// Conversions against the exact geometry.
TEST_F(DxfStreamTest, EntitiesBecomeKernelCurves) {
  // Null can mean that no record was read or that the record has no curve form.
  auto curve = [&](const Pairs& entity) {
    DxfRecordPtr r = Only(entity);
    return r ? DxfEntityToCurve(*r) : nullptr;
  };
  // Looks at the first chunk only, which holds all the vertices of the short polylines used here.
  auto vertices = [](const GeoCurve* c) {
    std::vector<GeoVertex> v;
    const GeoPolyline* p = CurvePolyline(c);
    if (p) v.assign(p->first.verts, p->first.verts + p->first.count);
    return v;
  };
  // Arcs run counterclockwise from start to end, across zero if need be: 350 to 10 is -340, plus
  // 360 gives 20 degrees. Equal angles mean no sweep, not a full circle.
  struct ArcCase {
    const char* start;
    const char* end;
    double sweepDegrees;
  } arcs[] = {{"350", "10", 20}, {"0", "90", 90}, {"45", "45", 0}};
  for (const ArcCase& a : arcs) {
    GeoCurvePtr c = curve({{0, "ARC"}, {10, "1"}, {20, "2"}, {40, "3"}, {50, a.start}, {51, a.end}});
    ASSERT_TRUE(c) << a.start;
    if (a.sweepDegrees == 0) {
      // No sweep: the arc starts where it ends.
      const GeoArc* arc = CurveArc(c.get());
      ASSERT_TRUE(arc);
      EXPECT_NEAR(arc->x0, arc->x1, 1e-12);
      EXPECT_NEAR(arc->y0, arc->y1, 1e-12);
      continue;
    }
    GeoPoint centre{};
    double radius = 0, start = 0, sweep = 0;
    int direction = 0;
    ASSERT_TRUE(QueryArc(c.get(), &centre, &radius, &start, &sweep, &direction)) << a.start;
    EXPECT_NEAR(sweep, a.sweepDegrees * std::numbers::pi / 180, 1e-9) << a.start;
    EXPECT_NEAR(radius, 3, 1e-12);
    EXPECT_EQ(direction, 1);
  }
  // Corner 13 repeats corner 12 at (0, 1), which makes the solid a triangle: three corners and the
  // first one again, four vertices in all.
  GeoCurvePtr triangle = curve({{0, "SOLID"}, {10, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}, {13, "0"}, {23, "1"}});
  ASSERT_TRUE(triangle);
  EXPECT_EQ(vertices(triangle.get()).size(), 4u);
  // The corners are (0,0), (1,0), (0,1) and (1,1) in code order. Joined in that order they would
  // cross like a bow tie, so the last two change places.
  GeoCurvePtr quad = curve({{0, "SOLID"}, {10, "0"}, {11, "1"}, {12, "0"}, {22, "1"}, {13, "1"}, {23, "1"}});
  const auto q = vertices(quad.get());
  ASSERT_EQ(q.size(), 5u);
  EXPECT_EQ(q[2].x, 1);  // corner 13 before corner 12
  EXPECT_EQ(q[2].y, 1);
  // Group 70 = 1 closes the polyline, so three vertices become four, the last repeating the first.
  // A bulge belongs to the vertex its segment starts from.
  GeoCurvePtr closed = curve({{0, "POLYLINE"}, {70, "1"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}, {42, "0.5"},
                              {0, "VERTEX"}, {10, "1"}, {20, "0"}, {0, "VERTEX"}, {10, "1"}, {20, "1"}, {42, "1"},
                              {0, "SEQEND"}});
  const auto cv = vertices(closed.get());
  ASSERT_EQ(cv.size(), 4u);
  EXPECT_EQ(cv[3].x, 0);
  EXPECT_EQ(cv[2].bulge, 1);  // the last vertex's bulge shapes the closing segment
  EXPECT_EQ(cv[0].bulge, 0.5);
  // Type 6 in group 75 is a cubic B-spline. Only the four vertices flagged 16, the control points,
  // go into the spline; the leading one at x = 9 is left out. Cubic means degree 3, hence order 4.
  Pairs spline = {{0, "POLYLINE"}, {75, "6"}, {0, "VERTEX"}, {10, "9"}, {70, "0"}};
  for (int i = 0; i < 4; ++i) spline = dxf::testing::Pairs(spline), spline.insert(spline.end(), {{0, "VERTEX"}, {10, std::to_string(i)}, {70, "16"}});
  spline.push_back({0, "SEQEND"});
  GeoCurvePtr bspline = curve(spline);
  ASSERT_TRUE(bspline);
  EXPECT_EQ(bspline->kind, GeoKindSpline);
  EXPECT_EQ(CurveSpline(bspline.get())->n, 4);
  EXPECT_EQ(CurveSpline(bspline.get())->order, 4);
  // A polyline without vertices and a text are both valid records, yet neither gives a curve.
  EXPECT_FALSE(curve({{0, "POLYLINE"}, {0, "SEQEND"}}));
  EXPECT_FALSE(curve({{0, "TEXT"}, {1, "x"}}));
}

// Files of another library, text and binary, through DxfReadCurves.
TEST_F(DxfStreamTest, TextAndBinaryFilesGiveTheSameCurves) {
  std::vector<std::vector<int>> kinds;
  for (const char* name : {"ezdxf_r12.dxf", "ezdxf_r12_binary.dxf"}) {
    const std::string path = kData + "/" + name;
    ASSERT_TRUE(std::filesystem::exists(path)) << "missing fixture " << path;
    // Without a block name the curves come from the entities; with one, as below, from that block.
    GeoList* list = DxfReadCurves(path, nullptr, nullptr, nullptr);
    ASSERT_TRUE(list) << name;
    std::vector<int> k;
    // The kernel has circles as arcs, so the circle adds a GeoKindArc just as the arc does.
    for (void* c : GeoListRange(list)) k.push_back(static_cast<GeoCurve*>(c)->kind);
    // The list and its curves belong to the caller, and FreeCurveData is what releases each curve.
    // The kinds are plain numbers copied out beforehand, so they outlast it.
    FreeGeoList(list, FreeCurveData);
    kinds.push_back(k);
    // The block's curves: two lines and a circle.
    GeoList* block = DxfReadCurves(path, "MARK", nullptr, nullptr);
    ASSERT_TRUE(block) << name;
    EXPECT_EQ(block->count, 3) << name;
    FreeGeoList(block, FreeCurveData);
  }
  // Two lines, a circle, an arc, the polyline; the text and insert give none.
  EXPECT_EQ(kinds[0], (std::vector<int>{GeoKindLine, GeoKindLine, GeoKindArc, GeoKindArc, GeoKindPolyline}));
  EXPECT_EQ(kinds[0], kinds[1]);
}

TEST_F(DxfStreamTest, TheWriteSideCompletesItsSkeleton) {
  const std::string path = dir_.File("w.dxf");
  DxfFilePtr f = DxfOpen(path, dxf::kOpenWrite | dxf::kOpenText);
  ASSERT_TRUE(f);
  EXPECT_FALSE(DxfOpen(path, dxf::kOpenWrite));  // neither text nor binary
  // Going straight to the entities first writes the sections that come before them, each one
  // empty, as the expected text below shows.
  ASSERT_TRUE(DxfBeginEntities(*f));
  // Sections can only go forward. The refused call must also write nothing, or the comparison at
  // the end would fail.
  EXPECT_FALSE(DxfBeginTables(*f));  // a later section was begun
  // Codes are padded to three columns: 0, 10 and 100 come out as "  0", " 10" and "100".
  ASSERT_TRUE(DxfWriteGroup(*f, 0, "LINE") && DxfWriteGroup(*f, 10, "1.0") && DxfWriteGroup(*f, 100, "x"));
  // Closing writes the last ENDSEC and the EOF group, so the file is complete only after this
  // call.
  ASSERT_TRUE(DxfClose(std::move(f)));
  EXPECT_EQ(dir_.Read("w.dxf"),
            "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nENDSEC\n"
            "  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1.0\n"
            "100\nx\n  0\nENDSEC\n  0\nEOF\n");
}

// A long polyline is held in chunks; its length and ends are those of the vertices.
TEST_F(DxfStreamTest, LongPolylinesConvertInChunks) {
  Pairs poly = {{0, "POLYLINE"}};
  constexpr int kVertices = 25000;
  // The points zigzag between y = 0 and y = 1 with x rising by 1, so each of the 24999 segments is
  // the square root of 2 long. That gives the expected length without a second calculation.
  for (int i = 0; i < kVertices; ++i)
    poly.insert(poly.end(), {{0, "VERTEX"}, {10, std::to_string(i)}, {20, i % 2 ? "1" : "0"}});
  poly.push_back({0, "SEQEND"});
  DxfRecordPtr r = Only(poly);
  ASSERT_TRUE(r);
  GeoCurvePtr c = DxfEntityToCurve(*r);
  ASSERT_TRUE(c);
  const GeoPolyline* p = CurvePolyline(c.get());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->first.count, dxf::kPolylineChunk);
  // The first chunk sits in the polyline itself and the others in this list, so 25000 vertices
  // take three chunks.
  ASSERT_EQ(p->more->count, 2);
  const auto* last = static_cast<const GeoVertexArray*>(ListLastData(p->more));
  EXPECT_EQ(last->verts[last->count - 1].x, kVertices - 1);
  // The parameter advances by 1 per segment, across chunk borders too, and so ends at 24999.
  EXPECT_EQ(c->end.t, kVertices - 1);
  EXPECT_NEAR(GetCurveLength(c.get()), (kVertices - 1) * std::sqrt(2.0), 1e-6);
  EXPECT_EQ(c->bounds.xmax, kVertices - 1);
}

// A class of its own gives these tests their own suite name, while the temporary folder and the
// message recorder come from the base.
class SnapMarkerTest : public DxfStreamTest {};

TEST_F(SnapMarkerTest, LoadsCurvesOnTheirLayersAndStopsAtAnUnknownKind) {
  const std::string path = dir_.Write(
      "OSMarkers.dxf",
      EntitiesFile({{0, "LINE"}, {8, "END"}, {10, "0"}, {11, "1"}, {0, "TEXT"}, {8, "END"}, {1, "t"}, {0, "LINE"},
                    {8, "END"}, {62, "3"}, {11, "2"}, {0, "ARC"}, {8, "MID"}, {40, "1"}, {50, "0"}, {51, "180"},
                    {0, "CIRCLE"}, {8, "MID"}, {40, "2"}, {0, "SOLID"}, {8, "MID"}, {11, "1"}, {12, "1"}, {22, "1"},
                    {0, "HATCH"}, {0, "LINE"}, {8, "LATE"}}));
  CQvxCurves shapes;
  // Stopping at the HATCH still counts as success. The text gives no shape and the line on LATE is
  // never reached, which leaves five shapes on two layers.
  ASSERT_EQ(LoadSnapMarkerShapes(shapes, path), 1);
  ASSERT_EQ(shapes.GetCount(), 5);
  const int kinds[] = {drawing::kKindLine, drawing::kKindLine, drawing::kKindArc, drawing::kKindCircle,
                       drawing::kKindPolyline};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(shapes.GetAt(i)->GetKind(), kinds[i]) << i;
  ASSERT_EQ(shapes.GetLayers()->GetSize(), 2);
  EXPECT_EQ(shapes.GetLayerName(shapes.GetAt(0)->GetLayer()), "END");
  EXPECT_EQ(shapes.GetLayerName(shapes.GetAt(4)->GetLayer()), "MID");
  // The first line gives no colour and gets -1, as with DxfEntityColor; the second keeps its
  // explicit 3.
  EXPECT_EQ(shapes.GetAt(0)->GetColor(), -1);
  EXPECT_EQ(shapes.GetAt(1)->GetColor(), 3);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(SnapMarkerTest, TheShippedFileHasAShapeForEveryMarkerWithinItsBox) {
  const std::string path = std::string(VELKOR_PROJECT_TESTDATA_DIR) + "/../apps/velkorfoam/data/OSMarkers.dxf";
  CQvxCurves shapes;
  ASSERT_EQ(LoadSnapMarkerShapes(shapes, path), 1) << "the installation's marker shapes " << path;
  // One bit per marker type, from 1 to 0x10000, so 17 types are looked up.
  for (uint32_t bit = 1; bit <= 0x10000; bit <<= 1) {
    const auto shape = display::MarkerShapeOf(shapes, static_cast<display::SnapMode>(bit));
    EXPECT_FALSE(shape.empty()) << "no shape for marker type " << bit;
    for (const CQvxCurve* e : shape) {
      // Shapes are drawn around the origin, so taking the largest absolute side checks that each
      // lies within 5 units in every direction. The 1e-9 allows for rounding.
      const CRectD box = const_cast<CQvxCurve*>(e)->GetExtents();
      EXPECT_LE(std::max({std::fabs(box.left), std::fabs(box.right), std::fabs(box.top), std::fabs(box.bottom)}),
                5.0 + 1e-9)
          << "type " << bit;
    }
  }
  // These four layers are looked up by name rather than by a marker bit. FindByName gives an
  // index, and a negative one means there is no such layer.
  for (const char* name : {"ORTHO", "POLAR", "RADIAL", "ORIGINE"})
    EXPECT_GE(shapes.GetLayers()->FindByName(name), 0) << name;
}

TEST_F(SnapMarkerTest, AMissingFileIsReportedAndKeepsTheShapes) {
  CQvxCurves shapes;
  // One shape is put in beforehand, so that a failed load which cleared the list first would be
  // noticed.
  shapes.AddNew(nullptr)->MakeSegment(CPoint2D(0, 0), CPoint2D(1, 0), drawing::kKindLine);
  EXPECT_EQ(LoadSnapMarkerShapes(shapes, dir_.File("OSMarkers.dxf")), 0);
  EXPECT_EQ(shapes.GetCount(), 1);
  ASSERT_EQ(ui_.messages.size(), 1u);
  // Finding the text at position 0 is a prefix test, which leaves the reason after the path open.
  EXPECT_EQ(ui_.messages[0].text.rfind("Impossible to open file " + dir_.File("OSMarkers.dxf"), 0), 0u);
  // On Linux a folder can be opened for reading like a file and fails only when it is read, so it
  // needs a case apart from the missing file.
  EXPECT_EQ(LoadSnapMarkerShapes(shapes, dir_.Path()), 0);  // a folder of that name
  EXPECT_EQ(ui_.messages.back().text, "Impossible to open file " + dir_.Path() + ": Is a directory");
  EXPECT_EQ(shapes.GetCount(), 1);
}

}  // namespace
