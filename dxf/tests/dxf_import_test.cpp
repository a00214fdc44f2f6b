// DXF import into entities: files written by another project's DXF library
// (data/make_import_files.py) and small stores that show one rule each.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <numbers>

#include "drawing/block_table.h"
#include "drawing/entity_payloads.h"
#include "drawing/linetype.h"
#include "drawing/polyline_pieces.h"
#include "dxf/dxf_drawing.h"
#include "dimensions/angular_dimension.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/radial_dimension.h"
#include "dxf/dxf_import.h"
#include "dxf/dxf_mtext.h"
#include "dxf/tests/dxf_test_support.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "display/text_entity.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using namespace drawing;
using dxf::testing::EntitiesFile;
using dxf::testing::Pairs;
constexpr double kDeg = std::numbers::pi / 180.0;

const std::string kData = VELKOR_TEST_DATA_DIR;

std::map<int, int> KindCounts(const CQvxCurves& c) {
  std::map<int, int> counts;
  for (int i = 0; i < c.GetCount(); ++i) ++counts[c.GetAt(i)->GetKind()];
  return counts;
}

std::vector<CQvxCurve*> OfKind(const CQvxCurves& c, int kind) {
  std::vector<CQvxCurve*> out;
  for (int i = 0; i < c.GetCount(); ++i)
    if (c.GetAt(i)->GetKind() == kind) out.push_back(c.GetAt(i));
  return out;
}

std::unique_ptr<CQvxCurves> ImportFixture(const std::string& name) {
  const std::string path = kData + "/" + name;
  if (!std::filesystem::exists(path)) {
    ADD_FAILURE() << "fixture missing: " << path;
    return nullptr;
  }
  auto c = std::make_unique<CQvxCurves>();
  if (!dxf::ImportDxfFile(path, *c, nullptr)) {
    ADD_FAILURE() << "cannot import " << path;
    return nullptr;
  }
  return c;
}

// Counts per program kind of the same drawing in four DXF versions; R12 has
// no ellipse, spline, LWPOLYLINE, MTEXT, HATCH or angular dimension. Of the
// lines, one without length and those on a frozen and an off layer give
// nothing; HATCH is not imported; the MTEXT gives one text per line; the two
// splines of control points come in as the polylines of their pieces.
TEST(DxfImportFiles, CountsPerKind) {
  const std::map<int, int> r12 = {{kKindLine, 2},     {kKindArc, 1},        {kKindCircle, 1},
                                  {kKindPolyline, 1}, {kKindText, 2},       {17, 3},
                                  {21, 2},            {kKindBlockRef, 2}};
  std::map<int, int> modern = r12;
  modern[kKindPolyline] = 4;
  modern[kKindEllipse] = 1;
  modern[kKindEllipticalArc] = 1;
  modern[kKindText] = 5;
  modern[20] = 1;
  const struct {
    const char* file;
    const std::map<int, int>& counts;
  } cases[] = {{"import_r12.dxf", r12},
               {"import_r2000.dxf", modern},
               {"import_r2010.dxf", modern},
               {"import_r2018.dxf", modern}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto drawing = ImportFixture(c.file);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(KindCounts(*drawing), c.counts);
  }
}

TEST(DxfImportFiles, LayersColoursLinetypesAndLineweights) {
  for (const char* file : {"import_r12.dxf", "import_r2018.dxf"}) {
    SCOPED_TRACE(file);
    const bool modern = std::string(file) != "import_r12.dxf";
    auto d = ImportFixture(file);
    ASSERT_TRUE(d);
    const int parts = d->GetLayers()->FindByName("PARTS");
    ASSERT_GT(parts, 0);
    const Layer* layer = d->GetLayerRecord(parts);
    EXPECT_EQ(layer->color, 3);
    EXPECT_EQ(layer->linetype, d->GetLinetypes()->FindByName("DASHED"));
    const auto lines = OfKind(*d, kKindLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->GetLayer(), parts);
    EXPECT_EQ(lines[0]->GetColor(), -1);
    // By layer in the file: the layer's linetype, looked up by name.
    EXPECT_EQ(lines[0]->GetLinetype(), d->GetLinetypes()->FindByName("DASHED"));
    EXPECT_EQ(lines[0]->GetLineweight(), modern ? 35 * 5 : -1);
    EXPECT_EQ(lines[1]->GetColor(), 5);
    EXPECT_EQ(lines[1]->GetLinetype(), d->GetLinetypes()->FindByName("CENTER"));
    // Texts carry the common properties like every other entity.
    const auto texts = OfKind(*d, kKindText);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(display::GetText(*texts[0]), "Rib 3");
    EXPECT_EQ(texts[0]->GetLayer(), parts);
    EXPECT_EQ(texts[0]->GetColor(), 6);
    const int holes = d->GetLayers()->FindByName("HOLES");
    EXPECT_EQ(OfKind(*d, kKindCircle).at(0)->GetLayer(), holes);
  }
}

// Entities on layers met again after several others each land on their own.
TEST(DxfImportFiles, EachEntityLandsOnItsOwnLayerWhicheverCameBefore) {
  platform::testing::RecordingUserInteraction ui;
  platform::testing::TempDir dir;
  Pairs entities;
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) {
    names.push_back("L" + std::to_string(i % 7 < 3 ? i % 7 : (i * 5) % 9));
    entities.insert(entities.end(), {{0, "LINE"}, {8, names.back()}, {10, std::to_string(i)}, {11, "100"}});
  }
  CQvxCurves c;
  ASSERT_TRUE(dxf::ImportDxfFile(dir.Write("layers.dxf", EntitiesFile(entities)), c, nullptr));
  ASSERT_EQ(c.GetCount(), static_cast<int>(names.size()));
  for (int i = 0; i < c.GetCount(); ++i)
    EXPECT_EQ(c.GetLayers()->GetAt(c.GetAt(i)->GetLayer())->name, names[static_cast<size_t>(i)]) << i;
}

TEST(DxfImportFiles, MTextKeepsEveryLineWithOnlyTheCodesRemoved) {
  auto d = ImportFixture("import_r2010.dxf");
  ASSERT_TRUE(d);
  std::vector<std::string> got;
  for (CQvxCurve* t : OfKind(*d, kKindText))
    if (t->GetLayer() == d->GetLayers()->FindByName("HOLES")) got.push_back(display::GetText(*t));
  EXPECT_EQ(got, (std::vector<std::string>{"Wing root", "Spar at 25%", "end"}));
}

TEST(DxfImportFiles, NestedBlocksBecomeDefinitionsAndReferences) {
  auto d = ImportFixture("import_r2000.dxf");
  ASSERT_TRUE(d);
  const CBlockDefinition* mark = d->GetBlocks()->Find("MARK");
  const CBlockDefinition* dot = d->GetBlocks()->Find("DOT");
  ASSERT_TRUE(mark && dot);
  EXPECT_EQ(KindCounts(*mark->entities), (std::map<int, int>{{kKindLine, 2}, {kKindBlockRef, 1}}));
  EXPECT_EQ(KindCounts(*dot->entities), (std::map<int, int>{{kKindCircle, 1}}));
  EXPECT_EQ(dot->entities->GetAt(0)->GetColor(), -2);  // by block, as in the file
  const auto refs = OfKind(*d, kKindBlockRef);
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(refs[0]->GetBlockName(), "MARK");
  EXPECT_EQ(refs[0]->GetColor(), 1);
  // Scaled by 2 about (70, 70): the box around the cross and the dot.
  const CRectD box = refs[0]->GetExtents();
  EXPECT_NEAR(box.Width(), 4.0, 1e-9);
  EXPECT_NEAR(box.Height(), 4.0, 1e-9);
}

TEST(DxfImportFiles, DimensionsKeepTheirKindsAndDefinitionPoints) {
  auto d = ImportFixture("import_r2018.dxf");
  ASSERT_TRUE(d);
  const auto linear = OfKind(*d, 17);
  ASSERT_EQ(linear.size(), 3u);
  // Horizontal, rotated by 30 degrees, and aligned, which the file holds as
  // rotated along its points: the angles are kept.
  const auto* h = dimensions::GetLinearDimension(*linear[0]);
  const auto* r30 = dimensions::GetLinearDimension(*linear[1]);
  const auto* along = dimensions::GetLinearDimension(*linear[2]);
  ASSERT_TRUE(h && r30 && along);
  EXPECT_EQ(h->orientation, 1);
  EXPECT_EQ(r30->orientation, 4);
  EXPECT_NEAR(r30->dimLineAngle, 30 * kDeg, 1e-12);
  EXPECT_EQ(along->orientation, 4);
  EXPECT_NEAR(along->dimLineAngle, std::atan2(40.0, 30.0), 1e-12);
  EXPECT_NEAR(h->first.x, 0.0, 1e-12);
  EXPECT_NEAR(h->second.x, 100.0, 1e-12);
  EXPECT_NEAR(h->measuredValue, 100.0, 1e-9);
  const auto radial = OfKind(*d, 21);
  ASSERT_EQ(radial.size(), 2u);
  const auto* radius = dimensions::GetRadialDimension(*radial[0]);
  const auto* diameter = dimensions::GetRadialDimension(*radial[1]);
  ASSERT_TRUE(radius && diameter);
  EXPECT_NEAR(radius->radius, 5.0, 1e-9);
  EXPECT_EQ(radius->diameter, 0);
  EXPECT_NEAR(diameter->radius, 5.0, 1e-9);
  EXPECT_EQ(diameter->diameter, 1);
  EXPECT_NEAR(diameter->centre.x, 20.0, 1e-9);
  const auto angular = OfKind(*d, 20);
  ASSERT_EQ(angular.size(), 1u);
  const auto* a = dimensions::GetAngularDimension(*angular[0]);
  ASSERT_TRUE(a);
  EXPECT_NEAR(a->vertex.x, 50.0, 1e-9);
  EXPECT_NEAR(a->vertex.y, 25.0, 1e-9);
}

// Stores built by hand, one rule each.
class DxfImportStore : public ::testing::Test {
 protected:
  DxfImportStore() : store_(DxfStoreCreate()) {
    DxfLinetypeRecord lt;
    lt.name = "Continuous";
    continuous_ = DxfStoreAddTableRecord(store_.get(), DxfTableKind::Linetype, lt);
    DxfLayerRecord layer;
    layer.name = "0";
    layer.linetypeId = continuous_;
    layer0_ = DxfStoreAddTableRecord(store_.get(), DxfTableKind::Layer, layer);
  }
  uint32_t Add(uint32_t block, DxfStoreKind kind, DxfPayload payload) {
    DxfEntityHeader h;
    h.kind = kind;
    h.layerId = layer0_;
    return DxfStoreAddEntity(store_.get(), block, h, payload);
  }
  // A block holding one line, as a dimension's drawn parts.
  uint32_t PartsBlock() {
    DxfBlockRecord b;
    b.name = "*D" + std::to_string(++blocks_);
    b.flags = 1;
    const uint32_t id = DxfStoreAddBlock(store_.get(), b);
    Add(id, DxfStoreKind::Line, DxfLineData{{0, 0, 0}, {1, 0, 0}});
    return id;
  }
  DxfDimensionData Dimension(uint32_t type, double rotation) {
    DxfDimensionData d;
    d.type = type;
    d.rotation = rotation;
    d.blockId = PartsBlock();
    d.definition = {50, 80, 0};
    d.points[0] = {50, 85, 0};   // 11 text
    d.points[2] = {0, 0, 0};     // 13
    d.points[3] = {100, 50, 0};  // 14
    d.points[4] = {40, 30, 0};   // 15
    return d;
  }
  DxfStorePtr store_;
  uint32_t continuous_ = 0, layer0_ = 0;
  int blocks_ = 0;
  CQvxCurves drawing_;
};

// The kind comes from type & 7: bits 32, 64 and 128 are flags.
TEST_F(DxfImportStore, DimensionKindFromTheLowBitsOfItsType) {
  const struct {
    uint32_t type;
    int kind;
  } cases[] = {{0, 17}, {32, 17}, {33, 17}, {160, 17}, {37, 20}, {34, 20}, {163, 21},
               {164, 21}, {3, 21}, {38, 19}, {102, 19}, {7, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    CQvxCurves d;
    DxfEntityHeader h;
    h.kind = DxfStoreKind::Dimension;
    h.layerId = layer0_;
    ImportDxfDrawing(store_.get(), d, d, h, DxfBox<DxfDimensionData>(Dimension(c.type, 0)));
    if (c.kind < 0) {
      EXPECT_EQ(d.GetCount(), 0);
    } else {
      ASSERT_EQ(d.GetCount(), 1);
      EXPECT_EQ(d.GetAt(0)->GetKind(), c.kind);
    }
  }
}

TEST_F(DxfImportStore, LinearDimensionKeepsItsRotation) {
  const struct {
    double rotation;
    double mode;
  } cases[] = {{0, 1}, {90, 2}, {30, 4}, {-45, 4}, {180, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotation);
    CQvxCurves d;
    DxfEntityHeader h;
    h.kind = DxfStoreKind::Dimension;
    ImportDxfDrawing(store_.get(), d, d, h, DxfBox<DxfDimensionData>(Dimension(32, c.rotation)));
    ASSERT_EQ(d.GetCount(), 1);
    const auto* l = dimensions::GetLinearDimension(*d.GetAt(0));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->orientation, c.mode);
    EXPECT_NEAR(l->dimLineAngle, c.mode == 2 ? 90 * kDeg : c.mode == 1 ? 0.0 : c.rotation * kDeg, 1e-12);
  }
}

TEST_F(DxfImportStore, DimensionWithoutPartsGivesNothing) {
  DxfDimensionData dim = Dimension(32, 0);
  DxfBlockRecord empty;
  empty.name = "*D99";
  dim.blockId = DxfStoreAddBlock(store_.get(), empty);
  DxfEntityHeader h;
  h.kind = DxfStoreKind::Dimension;
  ImportDxfDrawing(store_.get(), drawing_, drawing_, h, DxfBox<DxfDimensionData>(dim));
  EXPECT_EQ(drawing_.GetCount(), 0);
}

// The final check looks at what this call added; an earlier entity without
// a curve (a text being edited, say) stays.
TEST_F(DxfImportStore, FinalCheckLeavesEarlierEntitiesAlone) {
  drawing_.AddNew();
  ASSERT_EQ(drawing_.GetAt(0)->GetCurve(1), nullptr);
  DxfEntityHeader h;
  h.kind = DxfStoreKind::Line;
  ImportDxfDrawing(store_.get(), drawing_, drawing_, h, DxfLineData{{1, 1, 0}, {1, 1, 0}});  // no length
  h.kind = DxfStoreKind::Arc;
  ImportDxfDrawing(store_.get(), drawing_, drawing_, h, DxfArcData{{0, 0, 0}, 5, 0, 360});  // no sweep
  DxfTextData blanks;
  blanks.text = "   ";
  h.kind = DxfStoreKind::Text;
  ImportDxfDrawing(store_.get(), drawing_, drawing_, h, blanks);  // adds nothing
  h.kind = DxfStoreKind::MText;
  ImportDxfDrawing(store_.get(), drawing_, drawing_, h, blanks);
  EXPECT_EQ(drawing_.GetCount(), 1);
  h.kind = DxfStoreKind::Arc;
  ImportDxfDrawing(store_.get(), drawing_, drawing_, h, DxfArcData{{0, 0, 0}, 5, 350, 10});
  ASSERT_EQ(drawing_.GetCount(), 2);
  EXPECT_EQ(drawing_.GetAt(1)->GetKind(), kKindArc);
  EXPECT_NEAR(drawing_.GetAt(1)->GetLength(), 5 * 20 * kDeg, 1e-9);
}

TEST_F(DxfImportStore, PolylineVerticesBulgesAndClosure) {
  DxfPolylineData closed;
  // Held in reverse file order, as the reader stores them.
  closed.vertices = {{0, 10, 0, 1.0}, {10, 10, 0, 0}, {10, 0, 0, 0}, {0, 0, 0, 0}};
  closed.flags = 1;
  DxfPolylineData mesh;
  mesh.vertices = {{6, 0, 0, 0}, {5, 0, 0, 0}, {4, 0, 0, 0}, {3, 0, 0, 0}, {2, 0, 0, 0}, {1, 0, 0, 0}};
  mesh.flags = 64;
  DxfEntityHeader h;
  h.kind = DxfStoreKind::Polyline;
  h.fileOrder = 1;
  ImportDxfDrawing(store_.get(), drawing_, drawing_, h, closed);
  ImportDxfDrawing(store_.get(), drawing_, drawing_, h, mesh);
  ASSERT_EQ(drawing_.GetCount(), 2);
  CPointArray points;
  drawing_.GetAt(0)->GetVertexPoints(points);
  ASSERT_EQ(points.GetSize(), 5);
  EXPECT_EQ(points[4].x, 0.0);
  EXPECT_EQ(points[4].y, 0.0);
  // The bulge of the last vertex makes the closing segment a half circle.
  EXPECT_NEAR(drawing_.GetAt(0)->GetLength(), 30 + 5 * std::numbers::pi, 1e-9);
  points = CPointArray();
  drawing_.GetAt(1)->GetVertexPoints(points);
  ASSERT_EQ(points.GetSize(), 3);
  EXPECT_EQ(points[0].x, 1.0);
  EXPECT_EQ(points[1].x, 5.0);
}

// A polyline's curve is written in place; it must be the very curve that
// appending the file's vertices one by one gives: every vertex, bulge, end
// and bound to the bit.
TEST_F(DxfImportStore, PolylinesAreTheCurvesAppendingTheirVerticesGives) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    std::vector<DxfVertex> vertices;  // in file order
    int16_t flags;
  } cases[] = {
      {{{0, 0, 0, 0.5}, {10, 0, 0, 0}, {10, 5, 0, -0.25}}, 0},
      {{{0, 0, 0, 0.5}, {10, 0, 0, 0}, {10, 5, 0, -0.25}}, 1},
      {{{-1.5, 2, 0, 1}, {3, -4, 0, 0}}, 1},
      {{{0, 0, 0, -0.0}, {1e-300, 7, 0, 5e-5}, {-0.0, 3, 0, nan}, {2, 2, 0, 2.0}}, 0},
      {{{0, 0, 0, 0.3}}, 1},
      {{{4, 4, 0, 0.3}}, 0},
      {{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0.7}, {2, 0, 0, 0}}, 64},
  };
  DxfEntityHeader h;
  h.kind = DxfStoreKind::Polyline;
  h.fileOrder = 1;
  for (size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    DxfPolylineData pl;
    pl.flags = c.flags;
    pl.vertices.assign(c.vertices.rbegin(), c.vertices.rend());  // held in reverse, as the reader stores them
    drawing_.RemoveAll();
    ImportDxfDrawing(store_.get(), drawing_, drawing_, h, pl);
    ASSERT_EQ(drawing_.GetCount(), 1) << k;
    const GeoCurve* got = drawing_.GetAt(0)->GetCurve();
    // The file's vertices appended one at a time, a polyface mesh without its second to fourth.
    std::vector<DxfVertex> outline = c.vertices;
    if (c.flags == 64) outline.erase(outline.begin() + 1, outline.begin() + 4);
    auto bulge = [](double b) { return !std::isfinite(b) || std::fabs(b) < 1e-4 ? 0.0 : b; };
    GeoCurvePtr want = NewPolylineWithCapacity(GeoPoint{outline[0].x, outline[0].y}, static_cast<int>(outline.size()) + 1);
    for (size_t i = 1; i < outline.size(); ++i)
      drawing::PolylineAppend(want.get(), GeoPoint{outline[i].x, outline[i].y}, bulge(outline[i - 1].bulge));
    if (c.flags & 1) drawing::PolylineAppend(want.get(), GeoPoint{outline[0].x, outline[0].y}, bulge(outline.back().bulge));
    UpdateCurveBounds(want.get());
    const GeoVertexArray* a = PolylineVertices(got);
    const GeoVertexArray* b = PolylineVertices(want.get());
    ASSERT_TRUE(a && b) << k;
    ASSERT_EQ(a->count, b->count) << k;
    auto bits = [](double d) { return std::bit_cast<uint64_t>(d); };
    for (int i = 0; i < a->count; ++i) {
      EXPECT_EQ(bits(a->verts[i].x), bits(b->verts[i].x)) << k << ' ' << i;
      EXPECT_EQ(bits(a->verts[i].y), bits(b->verts[i].y)) << k << ' ' << i;
      EXPECT_EQ(bits(a->verts[i].bulge), bits(b->verts[i].bulge)) << k << ' ' << i;
    }
    EXPECT_EQ(bits(got->start.t), bits(want->start.t)) << k;
    EXPECT_EQ(bits(got->end.t), bits(want->end.t)) << k;
    EXPECT_EQ(got->start.span, want->start.span) << k;
    EXPECT_EQ(got->end.span, want->end.span) << k;
    for (auto [x, y] : {std::pair{got->bounds.xmin, want->bounds.xmin}, {got->bounds.ymin, want->bounds.ymin},
                        {got->bounds.xmax, want->bounds.xmax}, {got->bounds.ymax, want->bounds.ymax}})
      EXPECT_EQ(bits(x), bits(y)) << k;
  }
}

// A bulge steep enough to overflow an int when scaled is still an arc; one
// that is no number is a straight segment.
TEST_F(DxfImportStore, SteepAndNonFiniteBulges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double steep = 677165.0;
  const double radius = 10.0 * (steep * steep + 1) / (4 * steep);
  const struct {
    double bulge;
    double length;
  } cases[] = {{steep, radius * 4 * std::atan(steep)}, {-steep, radius * 4 * std::atan(steep)},
               {nan, 10.0}, {inf, 10.0}, {5e-5, 10.0}};
  DxfEntityHeader h;
  h.kind = DxfStoreKind::Polyline;
  for (const auto& c : cases) {
    DxfPolylineData pl;
    pl.vertices = {{0, 0, 0, c.bulge}, {10, 0, 0, 0}};
    drawing_.RemoveAll();
    ImportDxfDrawing(store_.get(), drawing_, drawing_, h, pl);
    ASSERT_EQ(drawing_.GetCount(), 1) << c.bulge;
    EXPECT_NEAR(drawing_.GetAt(0)->GetLength(), c.length, 1e-6 * c.length) << c.bulge;
  }
}

TEST(DxfMText, SplitRemovesOnlyTheCodes) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"Length \\fArial;25", {"Length 25"}},
      {"Length \\fArial|b1|i0;25\\PWidth \\H2.5;8", {"Length 25", "Width 8"}},
      {"{\\C1;red} and \\Lunder\\l", {"red and under"}},
      {"a\\~b \\\\ c", {"a b \\ c"}},
      {"1\\S1/2;\"", {"11/2\""}},
      {"one\\P\\Pthree", {"one", "", "three"}},
      {"", {}},
      // A colour number without its ";" ends at its last digit.
      {"\\C1Red\\PNext", {"Red", "Next"}},
      {"\\c12345text", {"text"}},
      // An argument that misses its ";" never runs past a paragraph.
      {"\\H2.5xBig\\PSmall;", {"Big", "Small;"}},
      // A column break starts the next column's line.
      {"Column one\\NColumn two", {"Column one", "Column two"}},
  };
  for (const auto& c : cases) EXPECT_EQ(DxfSplitMTextLines(c.text), c.lines) << c.text;
  EXPECT_EQ(DxfTranslateControlCodes("45%%d %%p0.1 %%c8 100%%%"), "45\u00B0 \u00B10.1 \u23008 100%");
}

// The alignment tables of the import and the export are each other's inverse
// where both hold the code.
TEST(DxfTextAlignment, ImportAndExportTables) {
  const struct {
    int h, v, code;
  } rows[] = {{0, 0, 2},  {1, 0, 3},  {2, 0, 5},  {4, 0, 4}, {0, 1, 13}, {1, 1, 14}, {2, 1, 15},
              {0, 2, 10}, {1, 2, 11}, {2, 2, 12}, {0, 3, 7}, {1, 3, 8},  {2, 3, 9}};
  for (const auto& r : rows) {
    const auto word = static_cast<uint16_t>(r.h | (r.v << 8));
    EXPECT_EQ(dxf::TextAlignmentCode(word), r.code) << r.h << "/" << r.v;
    if (r.code != 2) {
      EXPECT_EQ(dxf::TextAlignmentWord(r.code), word) << r.code;
    }
  }
  for (int code : {0, 1, 2, 6, 16, 40}) EXPECT_EQ(dxf::TextAlignmentWord(code), 0) << code;
  EXPECT_EQ(dxf::TextAlignmentCode(3), -1);  // aligned: outside the table
}

// Entities of a block the store refused stay out of model space.
TEST(DxfImportFile, RefusedBlockEntitiesAreSkipped) {
  platform::testing::RecordingUserInteraction ui;
  platform::testing::TempDir dir;
  const Pairs block = {{0, "BLOCK"}, {2, "A"}, {8, "0"}, {10, "0"}, {20, "0"}, {70, "0"},
                       {0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {0, "ENDBLK"}};
  Pairs all = {{0, "SECTION"}, {2, "BLOCKS"}};
  all.insert(all.end(), block.begin(), block.end());
  all.insert(all.end(), block.begin(), block.end());
  all.insert(all.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"}, {10, "0"},
                         {20, "0"}, {11, "5"}, {21, "0"}, {0, "ENDSEC"}, {0, "EOF"}});
  const std::string path = dir.Write("dup.dxf", dxf::testing::DxfText(all));
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(path, d, nullptr));
  EXPECT_EQ(KindCounts(d), (std::map<int, int>{{kKindLine, 1}}));
  ASSERT_TRUE(d.GetBlocks()->Find("A"));
  EXPECT_EQ(d.GetBlocks()->Find("A")->entities->GetCount(), 1);
}

// Entities go into the drawing as they are read: a layer that only an
// entity names, and a block that comes after the entities that insert it,
// are there all the same, in file order.
TEST(DxfImportFile, EntitiesAheadOfTheirBlockAndLayerKeepFileOrder) {
  platform::testing::RecordingUserInteraction ui;
  platform::testing::TempDir dir;
  const Pairs all = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "NEW"}, {10, "0"}, {20, "0"}, {11, "5"},
                     {21, "0"}, {0, "INSERT"}, {8, "0"}, {2, "LATER"}, {10, "5"}, {20, "5"}, {0, "LINE"}, {8, "0"},
                     {10, "1"}, {20, "1"}, {11, "2"}, {21, "2"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"},
                     {0, "BLOCK"}, {2, "LATER"}, {8, "0"}, {10, "0"}, {20, "0"}, {70, "0"}, {0, "CIRCLE"}, {8, "0"},
                     {10, "0"}, {20, "0"}, {40, "1"}, {0, "ENDBLK"}, {0, "ENDSEC"}, {0, "EOF"}};
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(dir.Write("late.dxf", dxf::testing::DxfText(all)), d, nullptr));
  ASSERT_EQ(d.GetCount(), 3);
  EXPECT_EQ(d.GetAt(0)->GetKind(), kKindLine);
  EXPECT_EQ(d.GetAt(1)->GetKind(), kKindBlockRef);
  EXPECT_EQ(d.GetAt(2)->GetKind(), kKindLine);
  ASSERT_TRUE(d.GetBlocks()->Find("LATER"));
  ASSERT_GE(d.GetLayers()->FindByName("NEW"), 0);
  EXPECT_EQ(d.GetAt(0)->GetLayer(), d.GetLayers()->FindByName("NEW"));
}

// A cancelled import stops after the entity being imported and keeps it.
TEST(DxfImportFile, CancellingKeepsWhatWasImported) {
  struct CancelledWindow : dxf::testing::ProgressLog {
    bool Cancelled() const override { return true; }
  } window;
  platform::testing::TempDir dir;
  Pairs lines;
  for (int i = 0; i < 5; ++i)
    lines.insert(lines.end(), {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, std::to_string(i)}, {11, "5"}, {21, "0"}});
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(dir.Write("lines.dxf", EntitiesFile(lines)), d, &window));
  EXPECT_EQ(d.GetCount(), 1);
}

}  // namespace

namespace {

// A block that inserts itself is converted once and referenced without an
// endless expansion.
TEST_F(DxfImportStore, SelfInsertingBlockIsConvertedOnce) {
  DxfBlockRecord self;
  self.name = "SELF";
  const uint32_t id = DxfStoreAddBlock(store_.get(), self);
  Add(id, DxfStoreKind::Line, DxfLineData{{0, 0, 0}, {1, 0, 0}});
  DxfInsertData ins;
  ins.blockId = static_cast<int32_t>(id);
  ins.blockName = "SELF";
  ins.insertion = {5, 0, 0};
  Add(id, DxfStoreKind::Insert, ins);
  Add(0, DxfStoreKind::Insert, ins);
  ASSERT_EQ(ImportDxfEntities(store_.get(), drawing_, nullptr), 1);
  ASSERT_EQ(drawing_.GetCount(), 1);
  EXPECT_EQ(drawing_.GetAt(0)->GetKind(), kKindBlockRef);
  const CBlockDefinition* def = drawing_.GetBlocks()->Find("SELF");
  ASSERT_TRUE(def);
  EXPECT_EQ(KindCounts(*def->entities), (std::map<int, int>{{kKindLine, 1}, {kKindBlockRef, 1}}));
}

}  // namespace

namespace {

TEST_F(DxfImportStore, TextsHeightsStylesAndHiddenLayers) {
  DxfTextStyleRecord style;
  style.name = "NOTES";
  style.fontFile = "isocp.shx";
  style.lastHeight = 2.5;
  const uint32_t notes = DxfStoreAddTableRecord(store_.get(), DxfTableKind::TextStyle, style);
  DxfLayerRecord frozen;
  frozen.name = "FROZEN";
  frozen.flags = 1;
  frozen.linetypeId = continuous_;
  const uint32_t frozenId = DxfStoreAddTableRecord(store_.get(), DxfTableKind::Layer, frozen);
  ASSERT_NE(frozenId, 0u);
  const struct {
    const char* what;
    const char* text;
    double height;
    uint32_t layer;
    double expectHeight;  // 0: no entity
  } cases[] = {
      {"blanks only", "   ", 2, 0, 0},
      {"height 0 takes the style's last height", "Rib", 0, 0, 1.2 * 2.5},
      {"own height", "Rib", 2, 0, 1.2 * 2},
      {"frozen layer", "Rib", 2, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQvxCurves d;
    DxfEntityHeader h;
    h.kind = DxfStoreKind::Text;
    h.layerId = c.layer ? frozenId : layer0_;
    DxfTextData t;
    t.text = c.text;
    t.height = c.height;
    t.textStyleId = notes;
    ImportDxfDrawing(store_.get(), d, d, h, t);
    if (c.expectHeight == 0) {
      EXPECT_EQ(d.GetCount(), 0);
      continue;
    }
    ASSERT_EQ(d.GetCount(), 1);
    const TextStyle* format = display::GetTextFormat(*d.GetAt(0));
    ASSERT_TRUE(format);
    EXPECT_NEAR(format->height, c.expectHeight, 1e-6);
    EXPECT_EQ(format->font, "isocp");
    EXPECT_EQ(format->name, "NOTES");
  }
}

// A block's entities of colour 0 take the colour of the INSERT that converts
// the block; a second INSERT reuses the definition.
TEST_F(DxfImportStore, InsertsConvertTheirBlockOnce) {
  DxfBlockRecord b;
  b.name = "PIN";
  const uint32_t id = DxfStoreAddBlock(store_.get(), b);
  DxfEntityHeader h;
  h.kind = DxfStoreKind::Circle;
  h.layerId = layer0_;
  h.colour = 0;
  DxfStoreAddEntity(store_.get(), id, h, DxfCircleData{{0, 0, 0}, 1});
  DxfInsertData ins;
  ins.blockName = "PIN";
  for (int16_t colour : {3, 5}) {
    DxfEntityHeader r;
    r.kind = DxfStoreKind::Insert;
    r.layerId = layer0_;
    r.colour = colour;
    DxfStoreAddEntity(store_.get(), 0, r, ins);
  }
  ASSERT_EQ(ImportDxfEntities(store_.get(), drawing_, nullptr), 1);
  ASSERT_EQ(drawing_.GetCount(), 2);
  EXPECT_EQ(drawing_.GetBlocks()->GetCount(), 1);
  const CBlockDefinition* pin = drawing_.GetBlocks()->Find("PIN");
  ASSERT_TRUE(pin && pin->entities->GetCount() == 1);
  EXPECT_EQ(pin->entities->GetAt(0)->GetColor(), 3);
  EXPECT_EQ(drawing_.GetAt(1)->GetColor(), 5);
}

}  // namespace
