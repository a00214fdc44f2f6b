// Export of a drawing to DXF: the file opens in another project's DXF
// library, reads back through our reader as the same geometry, and keeps the
// renaming, lineweight and text rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "dimensions/angular_dimension.h"
#include "dimensions/arc_length_dimension.h"
#include "dimensions/arrowheads.h"
#include "dimensions/leader.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/radial_dimension.h"
#include "dimensions/tolerance_frame.h"
#include "display/drawing_context.h"
#include "display/text_entity.h"
#include "drawing/block_reference.h"
#include "drawing/block_table.h"
#include "drawing/cam_data.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/hatch_style.h"
#include "drawing/linetype.h"
#include "dxf/dxf_drawing.h"
#include "dxf/dxf_export.h"
#include "dxf/dxf_import.h"
#include "dxf/dxf_reader.h"
#include "dxf/tests/outside_python.h"
#include "styles/layer_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using namespace drawing;
// The build passes this directory in as a macro. The Python scripts lie one level above it, hence
// the "/../" in their paths.
const std::string kData = VELKOR_TEST_DATA_DIR;

bool HaveOutsideReader() { return dxf::testing::RunPython({"-c", "import ezdxf"}, "/dev/null") == 0; }

// Binary mode keeps the CR LF line ends that the searches below look for. A file that cannot be
// opened gives an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Shares the way out and the way back: Export writes a drawing to the temporary directory, Load
// reads the file into a store that can be searched by layer, block and entity.
class DxfExportTest : public ::testing::Test {
 protected:
  // The drawing is not const because the export may rename its layers. EXPECT is used since a
  // function that returns a value cannot hold an ASSERT; the path comes back even when the write
  // failed.
  std::string Export(CQvxCurves& c, const std::string& name) {
    display::CDrawingContext dc;
    const std::string path = dir_.File(name);
    EXPECT_EQ(WriteDxf(c, path, dc), 1);
    return path;
  }
  DxfStorePtr Load(const std::string& path) {
    DxfStorePtr s = DxfStoreCreate();
    EXPECT_EQ(DxfLoadDrawing(s.get(), 0, path, nullptr), 1);
    return s;
  }
  platform::testing::TempDir dir_;
  platform::testing::RecordingUserInteraction ui_;
};

// A drawing of every kind the export writes as itself or as a polyline.
std::unique_ptr<CQvxCurves> SampleDrawing() {
  auto c = std::make_unique<CQvxCurves>();
  auto add = [&]() -> CQvxCurve& { return *c->GetAt(c->AddNewWithCurve(0, 3, -1, 50, 1.0f, nullptr)); };
  add().MakeSegment(CPoint2D(-120.5, 3.25), CPoint2D(410, 77.125), 1);
  add().MakeArcEntity(CPoint2D(40, 40), 12.5, 0.3, 2.1, 1);
  add().MakeCircle(CPoint2D(-30, 90), 7.75);
  CQvxCurve& pl = add();
  pl.StartPolyline(CPoint2D(0, 0));
  pl.AddVertexWithBulge(50, 0, 0.0);
  // The bulge shapes the segment that reaches this vertex, from (50, 0) to (50, 25). It is the
  // tangent of a quarter of the arc's angle: tan(90 / 4 degrees) = 0.41421356, a quarter circle.
  pl.AddVertexWithBulge(50, 25, 0.4142135623730951);
  pl.AddVertexWithBulge(0, 25, 0.0);
  pl.UpdateBounds();
  add().MakePoint(CPoint2D(300, -40), 0, 0, 5.0, "", 0.0);
  CPointArray pts;
  for (auto [x, y] : {std::pair{100.0, 0.0}, {120.0, 30.0}, {150.0, 10.0}, {180.0, 40.0}}) pts.AddPoint(x, y);
  add().MakeSplineFromPoints(pts);
  add().MakeEllipse(CPoint2D(200, 200), 30, 10, 0.5);
  CBlockDefinition* def = c->GetBlocks()->Add(*c, "RIB MARK");
  // The base point is not the origin, so an export that dropped it would shift the reference's
  // extents.
  def->basePoint = CPoint2D(1, 1);
  def->entities->GetAt(def->entities->AddNew())->MakeCircle(CPoint2D(1, 1), 2);
  MakeBlockReference(add(), *def, nullptr, *c, CPoint2D(60, -60), 1, 1, 2, 2, 0.25);
  return c;
}

// Gives the scale for tolerances: the longer side of the extents, which are recomputed first so
// that they cover the entities as they now are.
double ModelSize(CQvxCurves& c) {
  c.RecomputeExtents(false);
  const CRectD r = c.GetExtents(false);
  return std::max(r.Width(), r.Height());
}

// .kv1 -> .dxf -> entities: every entity comes back with its length and
// extents within 1e-9 of the model's size.
TEST_F(DxfExportTest, RoundTripThroughAFileOfOurOwn) {
  const std::string kv1 = dir_.File("sample.kv1");
  {
    // The block scope ends this drawing before the file is opened again, so the comparison starts
    // from what was saved and not from the objects in memory.
    CCadDrawing d;
    d.Initialize("", SampleDrawing());
    ASSERT_EQ(d.Save(kv1, false), 1);
  }
  CCadDrawing saved;
  ASSERT_EQ(saved.Open(kv1, true, false), 1);
  CQvxCurves& model = *saved.GetCollection();
  const std::string path = Export(model, "round.dxf");
  CQvxCurves back;
  ASSERT_TRUE(dxf::ImportDxfFile(path, back, nullptr));
  ASSERT_EQ(back.GetCount(), model.GetCount());
  // The sample runs from x = -120.5 to 410, so its size is about 530 and the tolerance about
  // 5.3e-7.
  const double tolerance = 1e-9 * ModelSize(model);
  // Curves that the file holds as polylines come back as polylines.
  const std::map<int, int> asWritten = {{kKindArc, kKindPolyline},      {kKindSpline, kKindPolyline},
                                        {kKindEllipse, kKindPolyline}, {kKindLine, kKindLine},
                                        {kKindCircle, kKindCircle},    {kKindPolyline, kKindPolyline},
                                        {kKindPoint, kKindPoint},      {kKindBlockRef, kKindBlockRef}};
  for (int i = 0; i < model.GetCount(); ++i) {
    CQvxCurve& a = *model.GetAt(i);
    CQvxCurve& b = *back.GetAt(i);
    SCOPED_TRACE(i);
    // at() throws for a kind missing from the table, so a kind added to the sample needs a row
    // there.
    EXPECT_EQ(b.GetKind(), asWritten.at(a.GetKind()));
    EXPECT_EQ(b.GetColor(), a.GetColor());
    // A bulge holds an arc exactly, so arcs keep the tight tolerance. Splines and ellipses come
    // back as approximations: their length is not compared and their extents may be off by a
    // hundredth of the model's size, about 5.3.
    const bool flattened = a.GetKind() == kKindSpline || a.GetKind() == kKindEllipse;
    if (!flattened) {
      EXPECT_NEAR(b.GetLength(), a.GetLength(), tolerance);
    }
    const CRectD ea = a.GetExtents(), eb = b.GetExtents();
    const double t = flattened ? 1e-2 * ModelSize(model) : tolerance;
    EXPECT_NEAR(ea.left, eb.left, t);
    EXPECT_NEAR(ea.right, eb.right, t);
    EXPECT_NEAR(ea.bottom, eb.bottom, t);
    EXPECT_NEAR(ea.top, eb.top, t);
  }
}

// What the export writes opens in the other library and passes its auditor:
// a drawing of ours and the imported fixture with its dimensions and blocks.
TEST_F(DxfExportTest, ExportPassesTheOutsideAuditor) {
  if (!HaveOutsideReader()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string script = kData + "/../ezdxf_audit.py";
  ASSERT_TRUE(std::filesystem::exists(script)) << "missing " << script;
  auto sample = SampleDrawing();
  CQvxCurves imported;
  ASSERT_TRUE(dxf::ImportDxfFile(kData + "/import_r2018.dxf", imported, nullptr));
  for (auto [drawing, name] : {std::pair{sample.get(), "sample.dxf"}, {&imported, "imported.dxf"}}) {
    const std::string path = Export(*drawing, name);
    const std::string log = dir_.File(std::string(name) + ".log");
    const int rc = dxf::testing::RunPython({script, path}, log);
    EXPECT_EQ(rc, 0) << name << ": " << ReadText(log);
  }
}

// Every kind on a layer of its own colour and lineweight, with colours and
// lineweights of their own too, and two dimensions; the file passes the
// outside auditor and reads back there entity by entity, and each
// dimension's block holds its lines, its arrowheads and its text.
TEST_F(DxfExportTest, ExportReadsBackInTheOutsideLibraryEntityByEntity) {
  if (!dxf::testing::HaveEzdxf(dir_.File("probe.log"))) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string script = kData + "/../export_summary.py";
  ASSERT_TRUE(std::filesystem::exists(script)) << "missing " << script;
  // Arrowhead blocks of every exchange name, as the shipped file holds them.
  const std::string arrows = dir_.File("arrows.dxf");
  {
    CDxfDrawing a;
    ASSERT_TRUE(a.Create());
    const dimensions::CArrowheadNames names;
    for (const std::string& name : names.ExchangeNames()) {
      DxfBlockRecord r;
      r.name = "_" + name;
      const uint32_t id = a.CreateBlock(r, nullptr);
      ASSERT_TRUE(id && a.SetCurrentBlock(id)) << name;
      // Two lines make up each head, so the summary shows a reference to one as INSERT:LINE+LINE,
      // the text searched for further down.
      a.AddLine(0, 0, -1, 0.15);
      a.AddLine(-1, 0.15, -1, -0.15);
    }
    a.SetCurrentBlock(0);
    ASSERT_EQ(a.Save(arrows, nullptr), 1);
    a.Destroy();
  }
  auto c = SampleDrawing();
  Layer parts("PARTS");
  parts.color = 3;
  parts.lineweight = 175;
  const auto onParts = static_cast<int16_t>(c->GetLayers()->Add(parts));
  for (int i = 0; i < c->GetCount(); ++i) {
    CQvxCurve& e = *c->GetAt(i);
    // Alternately by layer and of their own.
    e.SetLayer(i % 2 ? onParts : int16_t{0});
    // Odd entities take -1, by layer. Entity 4, for example, gets colour 1 + 4 % 6 = 5 and
    // lineweight own[4 % 3] = 250, which the file holds as 250 / 5 = 50.
    e.SetColor(static_cast<int16_t>(i % 2 ? -1 : 1 + i % 6));
    // Five times lineweights of the file: 0.25, 0.50 and 0.35 mm.
    const int16_t own[] = {125, 250, 175};
    e.SetLineweight(i % 2 ? int16_t{-1} : own[i % 3]);
  }
  CDimensionStyle style;
  style.name = "Standard";
  style.arrowSize = 2.5f;
  // The order from here on matters: later checks find these entities from the end, the linear
  // dimension at count - 7, the angular one at count - 5, the arc length at count - 4 and the
  // region last.
  dimensions::MakeLinearDimension(*c->GetAt(c->AddNew()), {{0, -20}, {100, -20}, {50, -40}, 0.0, 1}, style);
  dimensions::MakeRadialDimension(*c->GetAt(c->AddNew()), {{-30, 90}, {-22.25, 90}, {0, 110}, 0.0, false, true},
                                  style);
  ASSERT_TRUE(dimensions::MakeAngularDimension(*c->GetAt(c->AddNew()), {150, -50}, {190, -50}, {150, -10},
                                               {180, -20}, 0.0, false, "", style));
  const int dimensions = 3;
  // Written as references to anonymous blocks: an arc length, a tolerance
  // frame, a framed leader, and a solid-filled square with a square island.
  ASSERT_TRUE(dimensions::MakeArcLengthDimension(*c->GetAt(c->AddNew()), {300, 0}, 0.25, 2.0, 8.0, {300, 14}, 0.3,
                                                 true, "", style));
  dimensions::CToleranceFrame frame;
  frame.characteristic[0] = 'a';
  frame.tolerance[0][0] = "0.1";
  frame.datum[0][0] = "A";
  ASSERT_TRUE(dimensions::MakeToleranceFrame(*c->GetAt(c->AddNew()), {400, 0}, 0.2, frame, style));
  dimensions::LeaderSettings framed;
  framed.frameText = 1;
  CQvxCurve& leader = *c->GetAt(c->AddNew());
  ASSERT_TRUE(dimensions::MakeLeader(leader, {{500, 0}, {520, 20}, {540, 20}}, false, style, framed));
  ASSERT_TRUE(dimensions::SetLeaderAnnotation(leader, {"RIB 4"}, std::nullopt, 0.0));
  CQvxCurves scratch;
  // Outlines are built in a collection that is not exported, so they do not add to the entity
  // count. The fifth vertex repeats the first and closes the square.
  auto square = [&scratch](double x, double y, double size) -> CQvxCurve& {
    CQvxCurve& e = *scratch.GetAt(scratch.AddNew());
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}, {0.0, 0.0}})
      e.AddVertex(CPoint2D(x + dx, y + dy));
    e.SetKind(kKindPolyline);
    return e;
  };
  CQvxCurve& region = *c->GetAt(c->AddNewWithCurve(0, 2, -3, -1, 1.0f, nullptr));
  ASSERT_TRUE(region.MakeRegion(square(600, 0, 40), true, false, 0));
  ASSERT_TRUE(region.AddRegionLoop(square(610, 10, 10), true, false, 0));
  // -1 asks for a solid fill instead of a hatch style's index.
  region.SetRegionHatchStyle(-1);
  display::CDrawingContext dc;
  const std::string path = dir_.File("every.dxf");
  ASSERT_EQ(WriteDxf(*c, path, dc, dxf::ExportOptions{arrows}), 1);

  const std::string summary = dir_.File("every.txt");
  ASSERT_EQ(dxf::testing::RunPython({script, path}, summary), 0) << ReadText(summary);
  std::istringstream lines(ReadText(summary));
  struct Read {
    std::string type, layer;
    int colour = 0, lineweight = 0;
    std::string linetype;
  };
  std::vector<Read> read;
  std::vector<std::vector<double>> geometry;
  std::vector<std::string> dimensionBlocks, anonymousBlocks;
  // The POINTs and the SOLIDs' total area of each block, in file order.
  std::vector<std::vector<CPoint2D>> points;
  std::vector<double> solidArea;
  std::map<std::string, std::pair<int, int>> layersRead;
  // Starts at -1 so that a summary without an AUDIT line fails the check for 0 errors.
  int auditErrors = -1;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream w(line);
    std::string tag;
    w >> tag;
    if (tag == "AUDIT") w >> auditErrors;
    if (tag == "E") {
      Read r;
      // Fields are split at white space, so a layer name with a space in it would push the rest
      // out of place.
      w >> r.type >> r.layer >> r.colour >> r.linetype >> r.lineweight;
      read.push_back(r);
    }
    if (tag == "L" || tag == "C") {
      // Reads numbers until none is left: x and y of both ends for a line, centre and radius for a
      // circle.
      std::vector<double> v;
      for (double x; w >> x;) v.push_back(x);
      geometry.push_back(v);
    }
    if (tag == "D") dimensionBlocks.push_back(line.substr(2));
    if (tag == "A") anonymousBlocks.push_back(line.substr(2));
    // Both lists get one entry per block line, and the P and S lines after it add to the last
    // entry. A P or S line ahead of the first block line would have no entry to go to.
    if (tag == "D" || tag == "A") {
      points.emplace_back();
      solidArea.push_back(0);
    }
    if (tag == "P") {
      CPoint2D p;
      w >> p.x >> p.y;
      points.back().push_back(p);
    }
    if (tag == "S") {
      double area = 0;
      w >> area;
      solidArea.back() += area;
    }
    if (tag == "Y") {
      std::string name;
      int colour = 0, lineweight = 0;
      w >> name >> colour >> lineweight;
      layersRead[name] = {colour, lineweight};
    }
  }
  // Layers keep their colour and lineweight (0.35 mm is 175 in the drawing).
  EXPECT_EQ(layersRead["PARTS"], (std::pair<int, int>{3, 35}));
  EXPECT_EQ(auditErrors, 0) << ReadText(summary);
  // Kinds the file holds as polylines: arcs, splines, ellipses.
  const std::map<int, std::string> asWritten = {
      {kKindLine, "LINE"},         {kKindArc, "POLYLINE"},    {kKindCircle, "CIRCLE"},
      {kKindPolyline, "POLYLINE"}, {kKindPoint, "POINT"},     {kKindSpline, "POLYLINE"},
      {kKindEllipse, "POLYLINE"},  {kKindBlockRef, "INSERT"}, {17, "DIMENSION"},
      {20, "DIMENSION"},           {21, "DIMENSION"},         {18, "INSERT"},
      {22, "INSERT"},              {23, "INSERT"},            {kKindRegion, "INSERT"}};
  ASSERT_EQ(read.size(), static_cast<size_t>(c->GetCount())) << ReadText(summary);
  // g runs through geometry on its own, moving on at lines and circles alone, because other kinds
  // give no L or C line.
  size_t g = 0;
  for (int i = 0; i < c->GetCount(); ++i) {
    const CQvxCurve& e = *c->GetAt(i);
    const Read& r = read[static_cast<size_t>(i)];
    SCOPED_TRACE(i);
    EXPECT_EQ(r.type, asWritten.at(e.GetKind()));
    EXPECT_EQ(r.layer, c->GetLayerName(e.GetLayer()));
    // 256 is DXF's colour number for by layer, which the drawing holds as -1. Lineweights are
    // divided by five, 125 giving 25, but -1 passes unchanged.
    EXPECT_EQ(r.colour, e.GetColor() == -1 ? 256 : e.GetColor());
    EXPECT_EQ(r.lineweight, e.GetLineweight() == -1 ? -1 : e.GetLineweight() / 5);
    if (e.GetKind() != kKindRegion) {
      EXPECT_EQ(r.linetype, "Continuous");
    }
    CPoint2D a, b;
    if (e.GetKind() == kKindLine && e.GetEndPoint(0, a) && e.GetEndPoint(1, b)) {
      ASSERT_LT(g, geometry.size());
      const std::vector<double> want{a.x, a.y, b.x, b.y};
      for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(geometry[g][k], want[k], 1e-9);
      ++g;
    } else if (e.GetKind() == kKindCircle && e.GetCentre(0, a)) {
      ASSERT_LT(g, geometry.size());
      EXPECT_NEAR(geometry[g][0], a.x, 1e-9);
      EXPECT_NEAR(geometry[g][1], a.y, 1e-9);
      // The radius comes from the circumference: a length of 48.69 over 2 pi is 7.75.
      EXPECT_NEAR(geometry[g][2], e.GetLength() / (2 * std::numbers::pi), 1e-9);
      ++g;
    }
  }
  ASSERT_EQ(dimensionBlocks.size(), static_cast<size_t>(dimensions));
  for (size_t i = 0; i < dimensionBlocks.size(); ++i) {
    const std::string& holds = dimensionBlocks[i];
    SCOPED_TRACE(holds);
    std::istringstream tokens(holds);
    std::map<std::string, int> count;
    // A nested reference is a single word such as INSERT:LINE+LINE, so its lines do not count
    // towards LINE here.
    for (std::string t; tokens >> t;) ++count[t];
    EXPECT_GE(count["LINE"], 1) << "its dimension or extension lines";
    if (i == 2) {
      EXPECT_GE(count["POLYLINE"], 1) << "the angle's arc";
    }
    EXPECT_NE(holds.find("INSERT:LINE+LINE"), std::string::npos) << "an arrowhead";
    EXPECT_NE(holds.find("INSERT:TEXT"), std::string::npos) << "its text";
  }
  // Each kind's definition points, as POINTs of its block: the linear's two
  // feet, none for the radial, the angle's vertex and its two ends.
  const auto* linear = dimensions::GetLinearDimension(*c->GetAt(c->GetCount() - 7));
  ASSERT_NE(linear, nullptr);
  const CQvxCurve& angle = *c->GetAt(c->GetCount() - 5);
  const std::vector<std::vector<CPoint2D>> wantPoints = {
      {linear->first, linear->second},
      {},
      {{150, -50}, dimensions::AngularDimDefPoint1(angle), dimensions::AngularDimDefPoint2(angle)}};
  // points also holds the entries of the anonymous blocks, so it may be longer; the dimensions'
  // entries are expected at its front.
  ASSERT_GE(points.size(), wantPoints.size());
  for (size_t i = 0; i < wantPoints.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(points[i].size(), wantPoints[i].size());
    for (size_t k = 0; k < wantPoints[i].size(); ++k) {
      EXPECT_NEAR(points[i][k].x, wantPoints[i][k].x, 1e-9);
      EXPECT_NEAR(points[i][k].y, wantPoints[i][k].y, 1e-9);
    }
  }
  // The anonymous references follow the sample's block references: the arc
  // length, the tolerance frame, the leader, the region.
  ASSERT_GE(anonymousBlocks.size(), 4u);
  const size_t first = anonymousBlocks.size() - 4;
  // Line and polyline counts are lower bounds and the POINT count is exact, while texts and
  // arrowhead just tell whether such a reference is there. The region's two polylines are its
  // outline and its island.
  struct WantBlock {
    const char* what;
    int leastLines, leastPolylines, points, texts;
    bool arrowhead;
  } const wantBlocks[] = {
      {"arc length", 0, 1, 3, 1, true},  // its arcs as polylines
      {"tolerance frame", 6, 0, 0, 1, false},
      {"leader", 4, 1, 0, 1, true},
      {"region", 0, 2, 0, 0, false},
  };
  for (size_t i = 0; i < 4; ++i) {
    const std::string& holds = anonymousBlocks[first + i];
    SCOPED_TRACE(std::string(wantBlocks[i].what) + ": " + holds);
    std::istringstream tokens(holds);
    std::map<std::string, int> count;
    for (std::string t; tokens >> t;) ++count[t];
    EXPECT_GE(count["LINE"], wantBlocks[i].leastLines);
    EXPECT_GE(count["POLYLINE"], wantBlocks[i].leastPolylines);
    EXPECT_EQ(count["POINT"], wantBlocks[i].points);
    EXPECT_EQ(holds.find("INSERT:TEXT") != std::string::npos, wantBlocks[i].texts > 0);
    EXPECT_EQ(holds.find("INSERT:LINE+LINE") != std::string::npos, wantBlocks[i].arrowhead);
  }
  // The arc length block is the first of the last four, so its points stand fourth from the end:
  // the arc's centre and its two definition points.
  const size_t arcLength = points.size() - 4;
  ASSERT_EQ(points[arcLength].size(), 3u);
  const CQvxCurve& arc = *c->GetAt(c->GetCount() - 4);
  const CPoint2D wantArc[] = {{300, 0}, dimensions::ArcDimDefPoint1(arc), dimensions::ArcDimDefPoint2(arc)};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(points[arcLength][k].x, wantArc[k].x, 1e-9);
    EXPECT_NEAR(points[arcLength][k].y, wantArc[k].y, 1e-9);
  }
  // The solid fill covers the square less its island, exactly.
  EXPECT_NEAR(solidArea.back(), 40.0 * 40.0 - 10.0 * 10.0, 1e-9);
}

// What the file cannot hold as itself goes out as what the drawing draws,
// each in an anonymous block referenced where it lies: a hatched region
// (outline, island and hatch lines) and a line whose linetype leaves the line.
TEST_F(DxfExportTest, HatchesAndOffLinePatternsGoOutAsTheirDrawnGeometry) {
  CQvxCurves c;
  drawing::HatchStyle hatch;
  hatch.name = "Ribs";
  drawing::HatchPatternLine family;
  // At 45 degrees the square measures 40 * sqrt(2), about 56.6, across the rows. At 2 apart that
  // makes some 28 rows, so the ten lines wanted below are a loose floor.
  family.angle = std::numbers::pi / 4;
  family.rowDistance = 2.0;
  hatch.lines.push_back(family);
  ASSERT_GE(c.GetHatchStyles()->Add(hatch), 0);
  Linetype zigzag("Zigzag");
  zigzag.solid = 0;
  // Each element is a step with its pen state. After a pen-up start of no length, the pattern
  // rises 0.5 and falls back over a length of 2, so a line of 40 holds 20 repeats of two strokes,
  // the 40 lines wanted below.
  zigzag.elements = {CPoint2D(0, 0, false), CPoint2D(1, 0.5, true), CPoint2D(1, -0.5, true)};
  // Needed after the elements are set by hand, because the pattern length is derived from them.
  zigzag.UpdatePatternLength();
  const int zig = c.GetLinetypes()->Add(zigzag);
  ASSERT_GE(zig, 0);
  auto square = [](CQvxCurves& into, double x, double y, double size) -> CQvxCurve& {
    CQvxCurve& e = *into.GetAt(into.AddNew());
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}, {0.0, 0.0}})
      e.AddVertex(CPoint2D(x + dx, y + dy));
    e.SetKind(kKindPolyline);
    return e;
  };
  CQvxCurves scratch;
  CQvxCurve& region = *c.GetAt(c.AddNewWithCurve(0, 2, -3, -1, 1.0f, nullptr));
  ASSERT_TRUE(region.MakeRegion(square(scratch, 5, 5, 40), true, false, 0));
  ASSERT_TRUE(region.AddRegionLoop(square(scratch, 10, 10, 10), true, false, 0));
  region.SetRegionHatchStyle(0);
  CQvxCurve& line = *c.GetAt(c.AddNewWithCurve(0, 4, static_cast<int16_t>(zig), -1, 1.0f, nullptr));
  line.MakeSegment(CPoint2D(0, 60), CPoint2D(40, 60), 1);

  const DxfStorePtr s = Load(Export(c, "drawn.dxf"));
  const DxfEntityList* model = DxfStoreEntities(s.get(), -1);
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->size(), 2u) << "one reference each";
  struct Want {
    CPoint2D at;
    int polylines;
    int leastLines;
  } const wants[] = {{{5, 5}, 2, 10}, {{0, 60}, 0, 40}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto* ins = std::get_if<DxfInsertData>(&(*model)[i].payload);
    ASSERT_NE(ins, nullptr);
    EXPECT_NEAR(ins->insertion.x, wants[i].at.x, 1e-6);
    EXPECT_NEAR(ins->insertion.y, wants[i].at.y, 1e-6);
    const int block = DxfStoreBlockIndexByName(s.get(), ins->blockName);
    const DxfBlockRecord* record = DxfStoreBlockAt(s.get(), block);
    ASSERT_NE(record, nullptr);
    // With base and insertion at the same point the two cancel, p - base + insertion = p, so the
    // block can hold its geometry in the drawing's own coordinates.
    EXPECT_NEAR(record->base.x, wants[i].at.x, 1e-6);
    EXPECT_NEAR(record->base.y, wants[i].at.y, 1e-6);
    int polylines = 0, lines = 0;
    for (const auto& e : *DxfStoreEntities(s.get(), block)) {
      polylines += e.header.kind == DxfStoreKind::Polyline;
      lines += e.header.kind == DxfStoreKind::Line;
    }
    EXPECT_EQ(polylines, wants[i].polylines);
    EXPECT_GE(lines, wants[i].leastLines);
  }
}

TEST_F(DxfExportTest, LayersTheFileCannotNameAreRenamedInFileAndDrawing) {
  CQvxCurves c;
  LayerTable& layers = *c.GetLayers();
  // The space and the slash both become underscores, giving Rib_3_left. The next layer has that
  // name already, so this one gets _1 on the end.
  const int odd = layers.Add(Layer("Rib 3/left"));
  layers.Add(Layer("Rib_3_left"));
  // Star and bar become hyphens, the angle brackets underscores: a-b-c_d_.
  const int star = layers.Add(Layer("a*b|c<d>"));
  c.GetAt(c.AddNewWithCurve(static_cast<int16_t>(odd), 1, -1, -1, 1.0f, nullptr))
      ->MakeSegment(CPoint2D(0, 0), CPoint2D(1, 0), 1);
  const DxfStorePtr s = Load(Export(c, "layers.dxf"));
  EXPECT_EQ(layers.Peek(odd)->name, "Rib_3_left_1");
  EXPECT_EQ(layers.Peek(star)->name, "a-b-c_d_");
  // The layer keeps its index under the new name, so entities that refer to it by index need no
  // change.
  EXPECT_EQ(layers.FindByName("Rib_3_left_1"), odd);
  ASSERT_TRUE(DxfStoreLayerByName(s.get(), "Rib_3_left_1"));
  ASSERT_TRUE(DxfStoreLayerByName(s.get(), "Rib_3_left"));
  const auto& line = DxfStoreEntities(s.get(), -1)->front();
  EXPECT_EQ(DxfStoreLayerById(s.get(), line.header.layerId)->name, "Rib_3_left_1");
}

// A polyline of one vertex is written as one, not dropped.
TEST_F(DxfExportTest, OneVertexPolylineIsKept) {
  CQvxCurves c;
  CQvxCurve& pl = *c.GetAt(c.AddNewWithCurve(0, 3, -1, -1, 1.0f, nullptr));
  pl.StartPolyline(CPoint2D(4.5, -2.25));
  const DxfStorePtr s = Load(Export(c, "one.dxf"));
  const DxfEntityList* entities = DxfStoreEntities(s.get(), -1);
  ASSERT_NE(entities, nullptr);
  ASSERT_EQ(entities->size(), 1u);
  const auto* p = std::get_if<DxfPolylineData>(&entities->front().payload);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->vertices.size(), 1u);
  // Exact comparison works here: 4.5 and -2.25 have short decimal and binary forms, so writing and
  // reading them loses nothing.
  EXPECT_EQ(p->vertices[0].x, 4.5);
  EXPECT_EQ(p->vertices[0].y, -2.25);
}

// The line weight goes out as a lineweight, never as a thickness.
TEST_F(DxfExportTest, LineweightIsNeverAThickness) {
  // Weights above zero are divided by five, 250 to 50; -1 and -2 pass as they are, and the other
  // two negatives, -3 and -5, become 0.
  const struct {
    int16_t program;
    int dxf;
  } cases[] = {{25, 5}, {-1, -1}, {-2, -2}, {-3, 0}, {-5, 0}, {250, 50}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.program);
    CQvxCurves c;
    for (int i = 0; i < 2; ++i) {
      CQvxCurve& e = *c.GetAt(c.AddNewWithCurve(0, 1, -1, k.program, 1.0f, nullptr));
      if (i == 0) e.MakePoint(CPoint2D(1, 1), 0, 0, 5.0, "", 0.0);
      else e.MakeCircle(CPoint2D(0, 0), 3);
    }
    // The entities are written into a drawing in memory, so the headers can be checked before a
    // file is involved.
    CDxfDrawing dxf;
    ASSERT_EQ(dxf.Create(), 1);
    DxfLayerRecord zero;
    zero.name = "0";
    dxf.AddLayer(zero);
    display::CDrawingContext dc;
    for (int i = 0; i < c.GetCount(); ++i) WriteDxfEntity(*c.GetAt(i), dxf, c, dc);
    const DxfEntityList& written = *DxfStoreEntities(dxf.GetStore(), -1);
    ASSERT_EQ(written.size(), 2u);
    for (const auto& e : written) {
      EXPECT_EQ(e.header.thickness, 0.0);
      EXPECT_EQ(e.header.lineweight, k.dxf);
    }
  }
  CQvxCurves c;
  c.GetAt(c.AddNewWithCurve(0, 1, -1, 125, 1.0f, nullptr))->MakePoint(CPoint2D(1, 1), 0, 0, 5.0, "", 0.0);
  EXPECT_EQ(ReadText(Export(c, "weights.dxf")).find("\n 39\r\n"), std::string::npos);
}

TEST_F(DxfExportTest, TextHeightAndAlignment) {
  CQvxCurves c;
  TextStyle style;
  style.name = "Standard";
  CQvxCurve& t = *c.GetAt(c.AddNewWithCurve(0, 1, -1, -1, 1.0f, nullptr));
  // The height given here is 6; the file holds 6 / 1.2 = 5.
  ASSERT_TRUE(display::MakeText(t, "Rib 7", CPoint2D(10, 20), 0.0, 0.0, 6.0, 11, style));
  const DxfStorePtr s = Load(Export(c, "text.dxf"));
  const auto& e = DxfStoreEntities(s.get(), -1)->front();
  const auto& text = std::get<DxfTextData>(e.payload);
  EXPECT_EQ(text.text, "Rib 7");
  // The inverse of the import's 1.2 times group 40.
  EXPECT_NEAR(text.height, 5.0, 1e-12);
  // Two codes share one number: the low byte holds the horizontal one, 1 for centre, and the bits
  // above it the vertical one, 2 for middle. Together that is 0x0201.
  EXPECT_EQ(text.alignment & 0xFF, 1);
  EXPECT_EQ(text.alignment >> 8, 2);
}

TEST_F(DxfExportTest, ErasedEntitiesAreNotWrittenAlsoInBlocks) {
  CQvxCurves c;
  // The leading star marks an anonymous block. It survives the export while the space becomes an
  // underscore, and bit 1 of the block's flags is set to match.
  CBlockDefinition* def = c.GetBlocks()->Add(c, "*U 1");
  for (CQvxCurves* into : {&c, def->entities.get()}) {
    for (int i = 0; i < 3; ++i) into->GetAt(into->AddNew())->MakeCircle(CPoint2D(i, 0), 1);
    // Marked as erased, the middle circle stays in its collection, so the writer has to skip it;
    // three circles leave two in each place.
    into->GetAt(1)->SetErasedMark(1);
  }
  const DxfStorePtr s = Load(Export(c, "erased.dxf"));
  EXPECT_EQ(DxfStoreEntityCount(s.get(), nullptr), 2);
  const int block = DxfStoreBlockIndexByName(s.get(), "*U_1");
  ASSERT_GE(block, 0);
  EXPECT_EQ(DxfStoreEntities(s.get(), block)->size(), 2u);
  EXPECT_EQ(DxfStoreBlockAt(s.get(), block)->flags & 1, 1);
}

}  // namespace

// A solid fill follows the region's arcs on their own side: a quarter disc,
// traced both ways round, fills that quarter disc.
TEST_F(DxfExportTest, SolidFillFollowsTheOutlinesArcs) {
  for (const bool counterClockwise : {true, false}) {
    SCOPED_TRACE(counterClockwise);
    CQvxCurves c;
    CQvxCurves scratch;
    CQvxCurve& outline = *scratch.GetAt(scratch.AddNew());
    // A vertex's bulge shapes the segment that reaches it: a quarter circle
    // about the origin, counter-clockwise when positive.
    const double bulge = std::tan(std::numbers::pi / 8);
    outline.AddVertexWithBulge(0, 0, 0);
    // Both ways trace the same quarter disc. Going from (10, 0) to (0, 10) the arc turns left and
    // its bulge is positive; the other way round it turns right and the sign flips.
    if (counterClockwise) {
      outline.AddVertexWithBulge(10, 0, 0);
      outline.AddVertexWithBulge(0, 10, bulge);
    } else {
      outline.AddVertexWithBulge(0, 10, 0);
      outline.AddVertexWithBulge(10, 0, -bulge);
    }
    outline.AddVertexWithBulge(0, 0, 0);
    outline.SetKind(kKindPolyline);
    CQvxCurve& region = *c.GetAt(c.AddNewWithCurve(0, 2, -3, -1, 1.0f, nullptr));
    ASSERT_TRUE(region.MakeRegion(outline, true, false, 0));
    region.SetRegionHatchStyle(-1);
    const DxfStorePtr s = Load(Export(c, counterClockwise ? "ccw.dxf" : "cw.dxf"));
    const DxfEntityList* model = DxfStoreEntities(s.get(), -1);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->size(), 1u);
    const auto* ins = std::get_if<DxfInsertData>(&(*model)[0].payload);
    ASSERT_NE(ins, nullptr);
    double area = 0;
    int solids = 0;
    for (const auto& e : *DxfStoreEntities(s.get(), DxfStoreBlockIndexByName(s.get(), ins->blockName))) {
      const auto* solid = std::get_if<DxfSolidData>(&e.payload);
      if (!solid) continue;
      ++solids;
      const auto& v = solid->corners;
      // A SOLID stores its corners in a zigzag, the fourth beside the second, so the last two are
      // swapped to walk round the edge. In stored order a square would cross itself and its signed
      // area come to 0.
      const DxfPoint3 ring[] = {v[0], v[1], v[3], v[2]};
      // The shoelace sum gives twice the area, signed by direction, hence fabs and the halving. A
      // triangle with a repeated corner works too, as the edge of no length adds 0.
      double twice = 0;
      for (size_t i = 0; i < 4; ++i) {
        twice += ring[i].x * ring[(i + 1) % 4].y - ring[(i + 1) % 4].x * ring[i].y;
        // These bounds catch a fill that bulges outside the quarter disc. An arc bent inwards
        // would stay inside them but cover just 21.5 instead of 78.5, which the area check
        // catches.
        EXPECT_GE(ring[i].x, -1e-9);
        EXPECT_GE(ring[i].y, -1e-9);
        EXPECT_LE(std::hypot(ring[i].x, ring[i].y), 10 + 1e-9);
      }
      area += std::fabs(twice) / 2;
    }
    EXPECT_GT(solids, 10);
    // Chords of 5 degrees leave a tenth of a percent uncovered.
    EXPECT_NEAR(area, std::numbers::pi * 100 / 4, std::numbers::pi * 25 * 2e-3);
  }
}

namespace {

// Machine moves (entities with move heights) go out as 3D polylines: a
// vertical move as its two ends, a feed along an arc as chords at its
// height, no bulges (a 3D polyline has none).
TEST_F(DxfExportTest, MachineMovesAre3dPolylinesAtTheirHeights) {
  CQvxCurves c;
  CQvxCurve& plunge = *c.GetAt(c.AddNewWithCurve(0, 3, -1, -1, 1.0f, nullptr));
  // A point stands for a vertical move: its ends share x and y and differ in height alone, here 20
  // down to -3.
  plunge.MakePoint(CPoint2D(10, 5), 0, 0, 5.0, "", 0.0);
  CQvxCurve& feed = *c.GetAt(c.AddNewWithCurve(0, 3, -1, -1, 1.0f, nullptr));
  feed.StartPolyline(CPoint2D(0, 0));
  feed.AddVertexWithBulge(20, 0, 1.0);  // a half circle of radius 10
  feed.UpdateBounds();
  for (auto [e, from, to] : {std::tuple{&plunge, 20.0, -3.0}, std::tuple{&feed, -3.0, -3.0}}) {
    CQvxCurveCamData& cam = *e->GetCamData(true);
    cam.moveStartHeight = from, cam.moveEndHeight = to, cam.moveInfoValid = 1;
  }
  const std::string path = Export(c, "moves.dxf");
  const DxfStorePtr s = Load(path);
  const DxfEntityList* entities = DxfStoreEntities(s.get(), -1);
  ASSERT_NE(entities, nullptr);
  ASSERT_EQ(entities->size(), 2u);
  std::vector<const DxfPolylineData*> p;
  for (const DxfStoredEntity& e : *entities) p.push_back(std::get_if<DxfPolylineData>(&e.payload));
  // get_if gives null for anything but a polyline, so this check has to come before the loops that
  // dereference.
  ASSERT_TRUE(p[0] && p[1]);
  for (const DxfPolylineData* q : p) {
    EXPECT_EQ(q->flags & 8, 8);
    for (const DxfVertex& v : q->vertices) EXPECT_EQ(v.bulge, 0);
  }
  ASSERT_EQ(p[0]->vertices.size(), 2u);
  std::vector<double> zs{p[0]->vertices[0].z, p[0]->vertices[1].z};
  // Sorted because the order in which the two ends are written is left open.
  std::sort(zs.begin(), zs.end());
  EXPECT_EQ(zs, (std::vector<double>{-3, 20}));
  EXPECT_GT(p[1]->vertices.size(), 10u) << "the arc is not cut into chords";
  for (const DxfVertex& v : p[1]->vertices) {
    EXPECT_EQ(v.z, -3);
    // The arc runs from (0, 0) to (20, 0) about (10, 0), so chord ends must lie 10 from there.
    EXPECT_NEAR(std::hypot(v.x - 10, v.y), 10, 1e-9);
  }
  // Each vertex says it belongs to a 3D polyline.
  const std::string text = ReadText(path);
  size_t vertices = 0;
  for (size_t at = text.find("VERTEX"); at != std::string::npos; at = text.find("VERTEX", at + 1)) ++vertices;
  size_t marked = 0;
  // Group 70 with the value 32 marks a vertex of a 3D polyline. Equal counts mean no vertex went
  // out without the mark.
  const std::string flag = "\n70\r\n32\r\n";
  for (size_t at = text.find(flag); at != std::string::npos; at = text.find(flag, at + 1)) ++marked;
  EXPECT_EQ(marked, vertices);
}

}  // namespace
