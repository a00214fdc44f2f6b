/*
 * Builds the entities, styles, tables and whole drawings that the tests write, read and compare.
 * The small builders feed the larger ones: the star symbol goes into the dashed linetype, that
 * into the hatch and dimension styles, and FillDrawing puts tables and entities together into one
 * drawing. Values are mostly off their defaults and differ from each other, so a field that is
 * lost or swapped on the way shows up. Further helpers turn collections and drawings into bytes
 * and back, and a fixture gives file tests a folder of their own.
 */
#pragma once
// Builders shared by the entity, record and collection tests.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "drawing/block_table.h"
#include "drawing/cad_drawing.h"
#include "drawing/cam_data.h"
#include "drawing/dimension_style.h"
#include "drawing/linetype.h"
#include "drawing/memory_file.h"
#include "drawing/qvx_curves.h"
#include "drawing/shape_symbol.h"
#include "geometry/kernel/geo_curve_build.h"
#include "platform/atomic_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace drawing::testing {

// Gathers the coordinate pairs in the order given, which is the order a spline passes through
// them.
inline CPointArray Points(std::initializer_list<std::pair<double, double>> xy) {
  CPointArray points;
  for (auto [x, y] : xy) points.AddPoint(x, y);
  return points;
}

// Adds the vertices with straight segments and sets the kind last. The outline is closed only if
// the caller repeats the first point. The reference is to the entity held by c, so a caller can go
// on changing it, as AddEveryKind does with a bulged closing vertex.
inline CQvxCurve& AddPolyline(CQvxCurves& c, std::initializer_list<std::pair<double, double>> xy, int kind = kKindPolyline) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  for (auto [x, y] : xy) e.AddVertex(CPoint2D(x, y));
  e.SetKind(kind);
  return e;
}

// Gives the entity a square outline, as the kinds drawn inside a box have.
// What AddEveryKind adds: kinds 1 to 28 but 24 and the dimensions (17 to 23).
inline constexpr int kEveryKindCount = 20;

// Drops any curve the entity has, then adds five vertices, the last repeating the first to close
// the square. (x, y) is the corner with the smallest coordinates: 30, 0, 4 gives (30,0), (34,0),
// (34,4), (30,4), (30,0).
inline void SetBoxOutline(CQvxCurve& e, double x, double y, double size) {
  e.SetCurve(nullptr);
  for (auto [dx, dy] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}, {0.0, 0.0}})
    e.AddVertexWithBulge(x + dx, y + dy, 0.0);
}

// Adds one entity of every kind from 1 to 28 (24 is not a kind) to c; the
// block reference names blockName. The golden drawing files are written
// from these builders: changing them means writing those files anew.
inline void AddEveryKind(CQvxCurves& c, const std::string& blockName) {
  const double pi = std::numbers::pi;
  {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    e.SetKind(kKindLine);
    e.SetAsLine(CPoint2D(0, 0), CPoint2D(10, 5));
    e.SetColor(3);
    e.SetLinetype(0);
    e.SetLinetypeScale(2.5f);
  }
  for (int kind : {kKindConstructionLine, kKindRay}) {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    e.SetKind(kind);
    e.SetAsLine(CPoint2D(1, 1), CPoint2D(2, 3));
  }
  {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    e.AddVertex(CPoint2D(10, 0));
    // A bulge is the tangent of a quarter of the arc's angle, so pi / 8 makes a 90 degree arc.
    // Between (10,0) and (0,10) that is a quarter circle of radius 10.
    e.AddVertexWithBulge(0, 10, std::tan(pi / 8));
    e.SetKind(kKindArc);
  }
  c.GetAt(c.AddNew())->MakeCircle(CPoint2D(5, 5), 3);
  {
    CQvxCurve& e = AddPolyline(c, {{0, 0}, {4, 0}, {4, 4}});
    // Closes the polyline with an arc of 4 * atan(0.5), about 106 degrees, so that it holds both
    // straight and curved segments.
    e.AddVertexWithBulge(0, 0, 0.5);
  }
  c.GetAt(c.AddNew())->MakeSpline(Points({{0, 0}, {5, 5}, {10, 0}}), CPoint2D(1, 0), CPoint2D(0, -1));
  c.GetAt(c.AddNew())->MakeEllipse(CPoint2D(3, 4), 5, 2, 0.5);
  c.GetAt(c.AddNew())->MakeEllipticalArc(CPoint2D(3, 4), 5, 2, 0.5, 0.25, 2.0, true, true);
  // Refers to its symbol by the name MakeStarSymbol gives. This function does not add that symbol;
  // FillDrawing does.
  c.GetAt(c.AddNew())->MakePoint(CPoint2D(7, 8), 1, 2, 1.5, "Star", 0.75);
  {
    CSmartShapeData shape;
    shape.style = 3;
    shape.corners = {CPoint2D(0, 0), CPoint2D(6, 0), CPoint2D(6, 3), CPoint2D(0, 3)};
    // Eight different values from 0 to 1.75 in exact binary steps, so that a value read into the
    // wrong place is noticed and equality needs no tolerance.
    for (int i = 0; i < 8; ++i) shape.cornerValues[i] = 0.25 * i;
    c.GetAt(c.AddNew())->MakeSmartShape(shape);
  }
  {
    CQvxCurve& e = AddPolyline(c, {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}}, kKindRegion);
    auto region = std::make_unique<CRegionData>();
    region->seedX = 1;
    region->seedY = 2;
    region->fillColour = 4;
    region->transparency = 40;
    region->hatchStyle = 0;
    region->hatchScale = 2;
    // The loop belongs to the region's payload and never enters c, so it does not count towards
    // kEveryKindCount.
    auto loop = std::make_unique<CQvxCurve>(-1);
    for (auto [x, y] : {std::pair{5.0, 5.0}, {8.0, 5.0}, {8.0, 8.0}, {5.0, 5.0}}) loop->AddVertex(CPoint2D(x, y));
    loop->SetKind(kKindPolyline);
    region->loops.push_back(std::move(loop));
    e.SetPayload(std::move(region));
  }
  for (int kind : {kKindText, kKindCurveText}) {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    SetBoxOutline(e, 30, 0, 4);
    e.SetKind(kind);
    auto text = std::make_unique<CTextData>();
    // The kind number in the text tells the two entities of this loop apart.
    text->text = "Wing rib " + std::to_string(kind);
    text->insertion = CPoint2D(30, 0);
    text->rotation = 0.3;
    text->width = 12;
    text->alignCode = 4;
    text->style.name = "Standard";
    e.SetPayload(std::move(text));
  }
  {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    SetBoxOutline(e, 40, 0, 5);
    e.SetKind(kKindRichText);
    auto rich = std::make_unique<CRichTextData>();
    rich->rtf = {'{', '\\', 'r', 't', 'f', '1', '}'};
    // The centre and size repeat the box outline set above: 42.5 with a width of 5 spans 40 to 45.
    // The raster below agrees in the same way, 52.5 spanning 50 to 55. Change both together.
    rich->centre = CPoint2D(42.5, 2.5);
    rich->width = 5;
    rich->height = 5;
    rich->opaque = 1;
    rich->transform.SetCoefficient(0, 1, 0.5);
    e.SetPayload(std::move(rich));
    e.UpdateRichTextOutline();
  }
  {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    SetBoxOutline(e, 50, 0, 5);
    e.SetKind(kKindRaster);
    auto raster = std::make_unique<CRasterData>();
    raster->path = "plan.png";
    raster->embedded = 1;
    raster->pictureBytes = {0x89, 'P', 'N', 'G'};
    raster->width = 5;
    raster->height = 5;
    raster->centre = CPoint2D(52.5, 2.5);
    e.SetPayload(std::move(raster));
    e.UpdateRasterOutline();
  }
  // Dimensions are written by their kinds (dimensions/), tested there.
  {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    SetBoxOutline(e, 100, 0, 2);
    e.SetKind(kKindBlockRef);
    auto ref = std::make_unique<CBlockRefData>(&c);
    ref->blockName = blockName;
    ref->transform.SetCoefficient(0, 2, 100);
    // This attribute lives in the reference's own collection, not in c, so the block adds a single
    // entity to c. It has to be filled in through ref before ref is moved into the payload.
    CQvxCurve& attr = *ref->attributes->GetAt(ref->attributes->AddNew());
    SetBoxOutline(attr, 100, 0, 1);
    attr.SetKind(kKindAttribute);
    auto data = std::make_unique<CAttributeData>();
    data->tag = "PART";
    data->value = "R1";
    attr.SetPayload(std::move(data));
    e.SetPayload(std::move(ref));
  }
  {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    SetBoxOutline(e, 110, 0, 2);
    e.SetKind(kKindAttribute);
    auto data = std::make_unique<CAttributeData>();
    data->tag = "TAG";
    data->prompt = "Value?";
    data->value = "12.5";
    data->valueType = 2;
    data->fixed = 1;
    data->style.height = 2.5f;
    e.SetPayload(std::move(data));
  }
  {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    SetBoxOutline(e, 120, 0, 2);
    e.SetKind(kKindXref);
    auto xref = std::make_unique<CXrefData>();
    xref->fileName = "parts/a.kv1";
    xref->pathMode = 1;
    xref->unitScale = 2;
    xref->layerStates.Add(Layer("Ribs"));
    e.SetPayload(std::move(xref));
  }
  {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    SetBoxOutline(e, 130, 0, 2);
    e.SetKind(kKindPrintArea);
    auto area = std::make_unique<CPrintAreaData>();
    area->name = "Sheet A";
    area->paperFormat = "A4";
    area->width = 210;
    area->height = 297;
    // Half of 210 by 297, so the area has its lower left corner at the origin.
    area->centre = CPoint2D(105, 148.5);
    area->printerSettings[0] = 'P';
    area->rasterResolution = 300;
    e.SetPayload(std::move(area));
  }
}

// A symbol "Star": a line through the origin and a small circle.
inline ShapeSymbol MakeStarSymbol() {
  ShapeSymbol star;
  star.name = "Star";
  // A workbench that ends with the function; AddEntity is given each entity once its geometry is
  // complete.
  CQvxCurves scratch;
  CQvxCurve& line = *scratch.GetAt(scratch.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(-1, -1), CPoint2D(1, 1));
  star.AddEntity(line);
  CQvxCurve& circle = *scratch.GetAt(scratch.AddNew());
  circle.MakeCircle(CPoint2D(2, 2), 0.5);
  star.AddEntity(circle);
  return star;
}

// A dashed linetype with the star every 4 units.
inline Linetype MakeDashedWithStar() {
  Linetype dashed("Dashed");
  dashed.description = "dash, gap and a star";
  dashed.solid = 0;
  dashed.elements = {{0.0, 0.0, 0}, {2.0, 0.0, 1}, {1.0, 0.0, 0}};
  // The new symbol entry already owns a shape to write to, so the star is assigned through the
  // pointer instead of being allocated here.
  LinetypeSymbol star;
  *star.symbol = MakeStarSymbol();
  star.scale = 0.5;
  star.offset = 1.0;
  star.spacing = 4.0;
  star.angle = 0.25;
  star.align = 0;
  dashed.symbols.push_back(star);
  // Has to come after the elements are assigned, since the pattern length depends on them.
  dashed.UpdatePatternLength();
  return dashed;
}

// A hatch style with one dashed line family and one grid of stars.
inline HatchStyle MakeRibsHatch() {
  HatchStyle hatch;
  hatch.name = "Ribs";
  hatch.comment = "ribs and stars";
  hatch.family = "Wood";
  hatch.backgroundFill = 1;
  hatch.fillColour = 4;
  hatch.fillTransparency = 30;
  // Filled by position, so these numbers must follow the order of HatchPatternLine; a field added
  // in the middle would shift the ones behind it.
  hatch.lines.push_back(HatchPatternLine{MakeDashedWithStar(), 3, 1, 0.5, 0.0, 2.0, 0.0, 0.0});
  HatchSymbolPattern stars;
  *stars.symbol = MakeStarSymbol();
  stars.colour = 2;
  stars.lineweight = 35;
  stars.scale = 0.75;
  stars.rotation = 0.1;
  stars.gridAngle = 0.2;
  stars.skewAngle = 0.3;
  stars.spacing = 5.0;
  stars.rowDistance = 6.0;
  stars.originX = 1.0;
  stars.originY = 2.0;
  hatch.symbolPatterns.push_back(stars);
  return hatch;
}

// "Iso": a dimension style with a setting off its default in every group
// of fields, and a dashed dimension line.
inline CDimensionStyle MakeIsoDimensionStyle() {
  CDimensionStyle s;
  s.name = "Iso";
  s.description = "ISO 129";
  s.dimLineColor = 3;
  s.dimLineLinetypeMode = 0;
  s.dimLineLinetype = MakeDashedWithStar();
  // Sets only a name. FillTables puts "Dashed" but no "Hidden" into the linetype table, so the
  // style itself has to carry this one.
  s.extLine2Linetype.name = "Hidden";
  s.suppressExtLine2 = 1;
  s.extLineOffset = 0.5f;
  s.arrowhead2 = ArrowheadKind::Dot;
  s.arrowSize = 3.0f;
  s.textStyle.font = "DejaVu Sans";
  s.textStyle.widthFactor = 0.8f;
  s.textBackground = kDimTextBackgroundView;
  s.textHeight = 3.5f;
  s.linearFormat = LinearUnitFormat::Architectural;
  s.decimalSeparator = ',';
  s.rounding = 0.25;
  s.prefix = "~";
  s.suffix = " mm";
  s.zeros.trailing = 1;
  s.angleFormat = AngleUnitFormat::DegreesMinutesSeconds;
  s.alternateUnits = 1;
  s.alternateSuffix = "in";
  s.alternateZeros.zeroFeet = 0;
  s.toleranceMethod = ToleranceMethod::Deviation;
  s.upperDeviation = 0.1;
  s.lowerDeviation = 0.05;
  s.toleranceVerticalPosition = ToleranceVerticalPosition::Top;
  s.alternateToleranceZeros.zeroInches = 0;
  return s;
}

// Fills the tables of a top-level collection: a linetype with a symbol, a
// hatch style with a symbol grid, a text style, a dimension style, a layer
// and two nested blocks ("Inner" inside "Outer"); the golden drawing files
// hold them too.
inline void FillTables(CQvxCurves& c) {
  c.GetLinetypes()->Add(MakeDashedWithStar());
  c.GetHatchStyles()->Add(MakeRibsHatch());
  c.GetDimStyles()->AddCopy(MakeIsoDimensionStyle());
  TextStyle style;
  style.name = "Title";
  style.height = 7.0f;
  c.GetTextStyles()->Add(style);
  Layer ribs("Ribs");
  ribs.color = 5;
  c.GetLayers()->Add(ribs);

  // Inner is added and completed before Outer, so the block that Outer refers to exists by then,
  // and the pointer to Inner is not used again after the second Add.
  CBlockDefinition* inner = c.GetBlocks()->Add(c, "Inner");
  inner->basePoint = CPoint2D(1, 1);
  CQvxCurve& line = *inner->entities->GetAt(inner->entities->AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(1, 1));
  line.SetLayer(1);
  CBlockDefinition* outer = c.GetBlocks()->Add(c, "Outer");
  outer->text3 = "Outer block";
  CQvxCurve& ref = *outer->entities->GetAt(outer->entities->AddNew());
  SetBoxOutline(ref, 0, 0, 1);
  ref.SetKind(kKindBlockRef);
  // The payload gets the collection the reference sits in: the block's entities here, c itself in
  // AddEveryKind.
  auto data = std::make_unique<CBlockRefData>(outer->entities.get());
  data->blockName = "Inner";
  ref.SetPayload(std::move(data));
}

// A drawing with every kind, filled tables and non-default sections.
inline void FillDrawing(CCadDrawing& d) {
  auto c = std::make_unique<CQvxCurves>();
  // The tables come first, so that the block "Outer" exists when AddEveryKind adds a reference to
  // it. Both must run before Initialize, because c is empty once it has been moved into the
  // drawing.
  FillTables(*c);
  AddEveryKind(*c, "Outer");
  d.Initialize({}, std::move(c));
  const ShapeSymbol star = MakeStarSymbol();
  d.symbols.AddCopy(&star);
  d.namedViews["Wing"] = CRectD{1, 2, 3, 4};
  d.palette.SetPaletteColor(7, MakeRgb(1, 2, 3));
  d.savedView = CRectD{-1, 5, 6, -2};
  d.savedViewSet = 1;
  LayerCategory& ribs = d.layerCategories.AddNew();
  ribs.name = "Ribs";
  ribs.autoSelect = 1;
  ribs.rows.AddNew().layerName = "Rib*";
  d.settings.tolerance = 0.05;
  // Bytes that decode to no picture are kept and written back as they were.
  platform::ByteWriter section;
  section.WriteI32(1);
  CRectD{0, 100, 50, 0}.Save(section);
  section.WriteU32(0);
  // The number of bytes that follow; it must change with the list in the loop below.
  section.WriteI32(5);
  for (uint8_t b : {1, 2, 3, 4, 5}) section.WriteU8(b);
  platform::ByteReader in(section.Buffer());
  d.background.Read(in);
}

// A file's whole contents; empty when it cannot be read.
// The spline entity's curve is the kernel's interpolation through its
// defining points: open, closed, or with its two end derivatives.
inline ::testing::AssertionResult IsKernelSplineOfItsPoints(const CQvxCurve& e) {
  const CSplineData* data = e.GetSplineData();
  const GeoCurve* curve = e.GetCurve();
  if (!data || !curve || curve->kind != GeoKindSpline) return ::testing::AssertionFailure() << "no spline curve";
  std::vector<GeoPoint> pts;
  for (int i = 0; i < data->points.GetSize(); ++i) pts.push_back({data->points[i].x, data->points[i].y});
  const int m = static_cast<int>(pts.size());
  // Taken from the data in every case, but used only when the spline has end tangents.
  const GeoPoint t0{data->startTx, data->startTy}, t1{data->endTx, data->endTy};
  // End tangents are looked at first, so a spline with both flags is rebuilt from its tangents and
  // not as a closed one.
  GeoCurvePtr kernel = data->endTangents ? NewInterpolatingSplineEx(pts.data(), m, 0, &t0, 1, &t1, 1)
                       : data->closed    ? NewSplineThroughPointsClosed(pts.data(), m, 0)
                                         : NewInterpolatingSpline(pts.data(), m);
  if (!kernel) return ::testing::AssertionFailure() << "the kernel builds no curve";
  const GeoSpline* a = CurveSpline(curve);
  const GeoSpline* b = CurveSpline(kernel.get());
  // Must come before the loops: they index both curves by the sizes of a, and would run past the
  // arrays of a smaller b.
  if (a->n != b->n || a->order != b->order)
    return ::testing::AssertionFailure() << a->n << " poles of order " << a->order << " against " << b->n << " of order "
                                         << b->order;
  // A spline has as many knots as poles plus order, for example 9 for 5 poles of order 4. The
  // comparison is exact on purpose: the same construction from the same points has to give the
  // same numbers.
  for (int i = 0; i < a->n + a->order; ++i)
    if (a->knots[i] != b->knots[i]) return ::testing::AssertionFailure() << "knot " << i;
  // Each pole takes three values, so 5 poles are compared as 15 numbers.
  for (int i = 0; i < 3 * a->n; ++i)
    if (a->poles[i] != b->poles[i]) return ::testing::AssertionFailure() << "pole value " << i;
  if (curve->start.t != kernel->start.t || curve->end.t != kernel->end.t)
    return ::testing::AssertionFailure() << "parameter range";
  return ::testing::AssertionSuccess();
}

// A failed read is not reported: the caller gets the same empty vector as for an empty file.
inline std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  platform::ReadWholeFile(path, bytes);
  return bytes;
}

// Writes c either as a snapshot or as the image stored on disk. ReadImage must be given the same
// flag to read the bytes back.
inline std::vector<uint8_t> WriteImage(CQvxCurves& c, bool snapshot) {
  CRuvMemFile file;
  file.SetDiskImage(snapshot ? 0 : 1);
  c.Write(file, false);
  return file.TakeBuffer();
}

// Succeeds only if the read also uses up every byte, so a reader that stops short of what the
// writer produced fails the test even when Read itself returns true.
inline bool ReadImage(CQvxCurves& c, const std::vector<uint8_t>& bytes, bool snapshot) {
  platform::ByteReader in{std::span<const uint8_t>(bytes)};
  CQvxCurves::ReadOptions options;
  options.snapshot = snapshot;
  options.sourcePath = "test.kv1";
  return c.Read(in, options) && in.AtEnd();
}

// The saved image of a drawing.
inline std::vector<uint8_t> DrawingImage(const CCadDrawing& d) {
  platform::ByteWriter out;
  d.Write(out, false);
  return out.TakeBuffer();
}

// Drawings that save, back up and open files in a temporary folder of their
// own, with the user's answers recorded.
class DrawingFilesTest : public ::testing::Test {
 protected:
  // The members are ready before this body runs, so dir_ can already name the folders. Only "docs"
  // is created here; "tmp" is just named.
  DrawingFilesTest() {
    CCadDrawing::SetFolders(dir_.File("docs"), dir_.File("tmp"));
    std::filesystem::create_directories(dir_.File("docs"));
  }
  // Runs before dir_ is destroyed, so the static folders stop pointing into the directory before
  // it goes. Without the reset they would carry over to later tests in the same process.
  ~DrawingFilesTest() override { CCadDrawing::SetFolders({}, {}); }

  platform::testing::RecordingUserInteraction ui_;
  platform::testing::TempDir dir_;
};

}  // namespace drawing::testing
