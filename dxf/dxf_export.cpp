/*
 * Writes a drawing as a DXF file. WriteDxf stores the linetypes, text styles, dimension styles and
 * layers in a CDxfDrawing, then the block definitions, then the model space entities, and saves
 * it; later tables look up records of earlier ones, so that order is fixed. WriteDxfEntity writes
 * one entity by its kind and is entered again for the pieces of a dimension. The current block,
 * layer, colour, lineweight and linetype live in the CDxfDrawing and are shared by the helpers, so
 * one that switches the block switches back before it places a reference. What the file has no
 * entity for goes out as the lines, arcs and characters it draws.
 */
#include "dxf/dxf_export.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>

#include "dimensions/angular_dimension.h"
#include "dimensions/arc_length_dimension.h"
#include "dimensions/arrowheads.h"
#include "dimensions/dimension_entity.h"
#include "dimensions/leader.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/ordinate_dimension.h"
#include "dimensions/radial_dimension.h"
#include "dimensions/tolerance_frame.h"
#include "display/display_list.h"
#include "display/drawing_context.h"
#include "display/linetype_drawing.h"
#include "display/region_drawing.h"
#include "display/text_entity.h"
#include "drawing/block_reference.h"
#include "drawing/block_table.h"
#include "drawing/cam_data.h"
#include "drawing/dimension_style.h"
#include "drawing/entity_payloads.h"
#include "drawing/linetype.h"
#include "drawing/polyline_pieces.h"
#include "dxf/dxf_dim_variables.h"
#include "dxf/dxf_import.h"
#include "dxf/dxf_writer.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve.h"
#include "platform/text.h"

using namespace drawing;

namespace dxf {
namespace {

// Angles are radians in the program's entities and degrees in the calls that write arcs, texts and
// references.
constexpr double kToDegrees = 180.0 / std::numbers::pi;
// The import takes 1.2 times a TEXT's height: the export divides by as much,
// so that heights survive a round trip.
constexpr double kTextHeightToDxf = 1.0 / 1.2;
// An MTEXT came in at 1.5 times its height: it goes out at the height it had.
constexpr double kMTextHeightToDxf = 1.0 / 1.5;
// A circle smaller than this has no place in the file (the import would
// refuse it).
constexpr double kSmallestCircle = 1e-9;
// Program lineweights are five times the DXF hundredths of a millimetre.
constexpr int kLineweightFactor = 5;
// A pattern element offset across the line beyond this leaves the line.
constexpr double kOnLine = 1e-7;
// A region this transparent draws no fill.
constexpr int kFullTransparency = 100;

// Makes the keys of the text style map, so that styles are found whatever the case of their names.
// The cast to unsigned char is needed because toupper is undefined for the negative values a
// signed char gives for bytes from 0x80 up.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Stands in for an empty name. The index is the record's place in its table, so two unnamed
// records of one table get different names.
std::string Unnamed(int index) { return "FromOrmalt_Unnamed_" + std::to_string(index); }

// Tells whether a pattern can be written as dash and gap lengths alone. Symbols rule it out, and
// so does one element whose y is more than kOnLine from the line; a linetype with neither elements
// nor symbols passes.
bool StaysOnLine(const Linetype& lt) {
  if (!lt.symbols.empty()) return false;
  return std::all_of(lt.elements.begin(), lt.elements.end(), [](const CPoint2D& p) { return std::fabs(p.y) <= kOnLine; });
}

// Gives each linetype a record, also one the file cannot hold: that one keeps its name and
// description but no elements, and entities that use it are drawn out or set to Continuous
// elsewhere.
void AddLinetypes(CQvxCurves& drawing, CDxfDrawing& dxf) {
  bool haveSolid = false;
  if (const LinetypeTable* table = drawing.GetLinetypes()) {
    for (int i = 0; i < table->GetCount(); ++i) {
      const Linetype* lt = table->GetAt(i);
      if (!lt) continue;
      DxfLinetypeRecord r;
      r.name = lt->name.empty() ? Unnamed(i) : lt->name;
      r.description = lt->description;
      if (!lt->solid && StaysOnLine(*lt)) {
        const int n = std::min(static_cast<int>(lt->elements.size()), kMaxLinetypeElements);
        // Element 0 is passed over and element k fills slot k - 1. The sign tells dash from gap:
        // elements with x of 0, 5 and 2, the second with the pen down and the third with it up,
        // give 5 and -2.
        for (int k = 1; k < n; ++k) {
          const CPoint2D& e = lt->elements[static_cast<size_t>(k)];
          r.elements[static_cast<size_t>(k - 1)] = e.pen ? std::fabs(e.x) : -std::fabs(e.x);
        }
        // An empty element list makes n - 1 equal to -1, which the max turns into a count of 0.
        r.elementCount = static_cast<int16_t>(std::max(n - 1, 0));
        r.patternLength = lt->patternLength;
      }
      if (lt->solid && lt->symbols.empty()) haveSolid = true;
      dxf.AddLinetype(r);
    }
  }
  // Also reached when the drawing has no linetype table. AddLayers needs a record without elements
  // as the default of its layers, so one is added when the table gave no solid line.
  if (!haveSolid) {
    DxfLinetypeRecord r;
    r.name = "Continuous";
    r.description = "Solid line";
    dxf.AddLinetype(r);
  }
}

// Returns the ids of the stored styles by upper-case name, for AddDimStyles to link to. The map is
// empty when the drawing has no text style table.
std::map<std::string, uint32_t> AddTextStyles(CQvxCurves& drawing, CDxfDrawing& dxf) {
  std::map<std::string, uint32_t> ids;
  const TextStyleTable* table = drawing.GetTextStyles();
  if (!table) return ids;
  for (int i = 0; i < table->GetCount(); ++i) {
    const TextStyle* s = table->GetAt(i);
    if (!s) continue;
    DxfTextStyleRecord r;
    r.name = s->name.empty() ? Unnamed(i) : s->name;
    r.fontFile = s->font;
    r.obliqueAngle = s->obliqueAngle * kToDegrees;
    // Bit values of the DXF text generation flags: 2 is backwards and 4 upside down, so a style
    // that is both gets 6.
    r.generationFlags = static_cast<uint8_t>((s->backwards ? 2 : 0) + (s->upsideDown ? 4 : 0));
    r.widthFactor = s->widthFactor;
    r.height = r.lastHeight = s->height;
    // An id of 0 means that the style was not stored, so its name stays out of the map and no
    // dimension style can point to it.
    if (const uint32_t id = dxf.AddTextStyle(r)) ids[Upper(r.name)] = id;
  }
  return ids;
}

// Needs the map made by AddTextStyles. A dimension style names its text style, the file's record
// wants an id, and a name that is not in the map gives id 0.
void AddDimStyles(CQvxCurves& drawing, CDxfDrawing& dxf, const std::map<std::string, uint32_t>& textStyles) {
  const CDimensionStyleTable* table = drawing.GetDimStyles();
  if (!table) return;
  for (int i = 0; i < table->GetCount(); ++i) {
    const CDimensionStyle* s = table->GetAt(i);
    if (!s) continue;
    DxfDimStyleRecord r;
    r.name = s->name.empty() ? Unnamed(i) : s->name;
    const auto it = textStyles.find(Upper(s->textStyle.name));
    r.textStyleId = it == textStyles.end() ? 0 : it->second;
    FillDimStyleValues(*s, r);
    dxf.AddDimStyle(r);
  }
}

// Renames the program layer when the file cannot hold its name.
std::string ExportLayerName(LayerTable& layers, int index) {
  // The pointer is used untested: the index must be one that holds a layer, which AddLayers checks
  // with Peek before it calls.
  Layer* layer = layers.GetAt(index);
  // An unnamed layer gets a placeholder for the file only; the program's layer keeps its empty
  // name.
  if (layer->name.empty()) return Unnamed(index);
  const std::string clean = CleanLayerName(layer->name);
  if (clean == layer->name) return clean;
  std::string candidate = clean;
  // Counts up until no layer has the name. With layers "A/B" and "A_B" in the drawing, the first
  // is cleaned to "A_B", which is taken, and so becomes "A_B_1".
  for (int k = 1; layers.FindByName(candidate) >= 0; ++k) candidate = clean + "_" + std::to_string(k);
  // The layer is renamed in the drawing itself, because WriteDxfEntity later takes the name from
  // there and must pass the one stored in the file. The name map is rebuilt so that the search for
  // the next layer's name sees this one.
  layer->name = candidate;
  layers.RebuildNameMap();
  return candidate;
}

// Runs after AddLinetypes, as it looks for its linetypes among the records already stored.
void AddLayers(CQvxCurves& drawing, CDxfDrawing& dxf) {
  LayerTable* layers = drawing.GetLayers();
  const LinetypeTable* linetypes = drawing.GetLinetypes();
  if (!layers) return;
  // The first stored linetype without elements serves as the default of the layers below.
  const DxfLinetypeRecord* solid = nullptr;
  for (int i = 0; const DxfLinetypeRecord* r = DxfStoreLinetypeAt(dxf.GetStore(), i); ++i)
    if (r->elementCount == 0) {
      solid = r;
      break;
    }
  for (int i = 0; i < layers->GetSize(); ++i) {
    if (!layers->Peek(i)) continue;
    DxfLayerRecord r;
    r.name = ExportLayerName(*layers, i);
    const Layer* layer = layers->Peek(i);
    r.colour = static_cast<int16_t>(layer->color);
    // The same units as the entities': the import multiplies by five again.
    r.lineweight = static_cast<int16_t>(layer->lineweight > 0 ? layer->lineweight / kLineweightFactor : 0);
    // The file's on state carries the program's print setting of the layer.
    r.on = layer->print ? 1 : 0;
    // The default stands unless the layer's linetype index leads to a linetype and a record of
    // that name is in the store.
    r.linetypeId = solid ? solid->id : 0;
    if (layer->linetype >= 0 && linetypes)
      if (const Linetype* lt = linetypes->GetAt(layer->linetype))
        if (const DxfLinetypeRecord* found = DxfStoreLinetypeByName(dxf.GetStore(), lt->name)) r.linetypeId = found->id;
    dxf.AddLayer(r);
  }
}

// Vertices of a curve: each with the bulge of the segment that starts there.
// The vertices of the curve's segments as its segment list gives them, the
// bulge of an arc the tangent of a quarter of its sweep, straight from the
// displayed curve's vertices: an arc's centre and angles are not needed.
std::vector<DxfVertex> CurveVertices(const CQvxCurve& entity) {
  std::vector<DxfVertex> v;
  const GeoCurve* curve = entity.GetDisplayCurve();
  // Without a curve the list stays empty and the fallback below takes over, as it does for other
  // curve kinds and for arrays with fewer than two vertices.
  if (!curve) {
  } else if (curve->kind == GeoKindLine) {
    if (const GeoLine* l = CurveLine(curve)) v = {{l->x0, l->y0, 0, 0}, {l->x1, l->y1, 0, 0}};
  } else if (const GeoVertexArray* a = PolylineVertices(curve); a && a->count >= 2) {
    v.reserve(static_cast<size_t>(a->count));
    for (int i = 0; i + 1 < a->count; ++i) {
      const GeoVertex& p = a->verts[i];
      // A bulge in the file is the tangent of a quarter of the sweep: a half circle, with a sweep
      // of pi, gives tan(pi / 4) = 1, and a quarter circle about 0.414. Straight segments get
      // exactly 0.
      v.push_back({p.x, p.y, 0, BulgeIsStraight(p.bulge) ? 0.0 : std::tan(BulgeToSweep(p.bulge) / 4)});
    }
    // The last vertex starts no segment, so the loop stops before it and its bulge is 0.
    v.push_back({a->verts[a->count - 1].x, a->verts[a->count - 1].y, 0, 0});
  }
  if (v.empty())
    if (CPoint2D only; entity.GetEndPoint(0, only)) v.push_back({only.x, only.y, 0, 0});  // a one-vertex polyline
  return v;
}

// Wraps a bare curve in a temporary entity so that CurveVertices can read its display curve. This
// is how splines, ellipses and smart shapes become polylines. A missing curve, or one the entity
// does not take, gives an empty list.
std::vector<DxfVertex> GeoCurveVertices(const GeoCurve* curve) {
  if (!curve) return {};
  auto temp = CQvxCurve::ConstructTemp();
  if (!temp->SetPolylineCurve(curve)) return {};
  return CurveVertices(*temp);
}

// An empty vertex list writes nothing, so callers can pass on the result of CurveVertices without
// a test.
void WritePolyline(CDxfDrawing& dxf, std::vector<DxfVertex> v) {
  if (!v.empty()) dxf.AddPolyline(std::move(v), 0, 0);
}

// Passes on -1 and -2, which in DXF mean by layer and by block, and makes other negative values 0.
// The rest is divided by five without rounding: 125 gives 25, 127 also 25, and anything below 5
// gives 0.
int ExportLineweight(int lineweight) {
  if (lineweight == -1 || lineweight == -2) return lineweight;
  if (lineweight < 0) return 0;
  return lineweight / kLineweightFactor;
}

DxfPoint3 P3(const CPoint2D& p) { return {p.x, p.y, 0}; }

// Chord error of the arcs of a machine move written as a 3D polyline.
constexpr double kMoveChordError = 0.005;

// A machine move (an entity with move heights: a point a vertical move, a
// line or path an XY move) as a 3D polyline, its height running from the
// start height to the end height along its length. False for other entities.
bool WriteMove3d(const CQvxCurve& e, CDxfDrawing& dxf) {
  const CQvxCurveCamData* cam = e.GetCamData();
  // False sends the caller on to its normal writing of the entity. From here on the result is true
  // even when no points are found, because a move must not be written a second time as a flat
  // entity.
  if (!cam || !cam->moveInfoValid) return false;
  const double z0 = cam->moveStartHeight, z1 = cam->moveEndHeight;
  std::vector<DxfVertex> v;
  if (e.GetKind() == kKindPoint) {
    CPoint2D p;
    if (!e.GetEndPoint(0, p)) return true;
    // A vertical move has one place in the plane, so its polyline is two vertices at the same x
    // and y, one at each height.
    v = {{p.x, p.y, z0, 0}, {p.x, p.y, z1, 0}};
  } else {
    std::vector<CPathSegment> segments;
    e.GetSegments(segments, true);
    std::vector<CPoint2D> points;
    for (const CPathSegment& s : segments) {
      // Only the first segment adds its start. Each later one is taken to begin where the one
      // before ended, so a shared point is not doubled.
      if (points.empty()) points.emplace_back(s.sx, s.sy);
      int n = 1;
      if (s.arc && s.radius > kMoveChordError) {
        // A chord over the angle s lies at most r * (1 - cos(s / 2)) from its arc, and this solves
        // that for s. Radius 10 gives a step of about 0.0632, so a quarter circle takes 25 chords.
        // The test above keeps the argument of acos between 0 and 1; an arc with a smaller radius
        // becomes one chord.
        const double step = 2 * std::acos(1 - kMoveChordError / s.radius);
        n = std::clamp(static_cast<int>(std::ceil(std::fabs(s.sweep) / step)), 1, 3600);
      }
      // Only the points between the ends are computed. The end comes from the segment itself, so
      // rounding of the angles opens no gap to the next segment.
      for (int k = 1; k < n; ++k) {
        const double a = s.startAngle + s.sweep * k / n;
        points.emplace_back(s.cx + s.radius * std::cos(a), s.cy + s.radius * std::sin(a));
      }
      points.emplace_back(s.ex, s.ey);
    }
    if (points.empty()) return true;
    // The whole length must be known before a height can be given out, hence two passes over the
    // points.
    double total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    double along = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      if (i > 0) along += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
      // The height follows the distance covered: from 5 down to 1, a point halfway along gets 3.
      // When all points coincide the length is 0 and the end height is taken, which avoids a
      // division by zero.
      const double z = total > 0 ? z0 + (z1 - z0) * along / total : z1;
      v.push_back({points[i].x, points[i].y, z, 0});
    }
  }
  dxf.AddPolyline(std::move(v), kDxfPolyline3d, 0);
  return true;
}

// What a dimension draws, built as its draw builds it: the line lists and
// the text parts. Kinds whose draw keeps neither give nothing.
struct DrawnDimension {
  // These pointers own nothing. They lead into the dimension's own data or to the list held by own
  // below, so they hold as long as both the entity and this struct do. Moving the struct leaves
  // them valid, since the list itself stays where it is.
  std::vector<const display::CDisplayList*> lists;
  CQvxCurves* texts = nullptr;
  std::unique_ptr<display::CDisplayList> own;  // for kinds whose draw keeps no list
  std::unique_ptr<CQvxCurves> ownTexts;        // nor text parts
};

// The arcs, extension lines and straight leader of an angle or arc-length
// dimension, and its texts made from the layout.
void KeepArcDimension(DrawnDimension& out, const CQvxCurve& e, const dimensions::ArcDimensionParts& parts,
                      const CPoint2D& centre, double radius, double textAngle, const TextStyle& style) {
  // Both the list and the texts are made here and owned by the result, so they outlast the parts,
  // which are local to the caller.
  out.own = std::make_unique<display::CDisplayList>();
  for (const dimensions::ArcPiece& piece : parts.dimensionLine)
    out.own->AddArc(centre.x, centre.y, radius, piece.start, piece.sweep, display::kEntityColour);
  for (const auto& line : parts.extensionLines)
    if (line) out.own->AddLine(line->start.x, line->start.y, line->end.x, line->end.y, display::kEntityColour);
  if (parts.leader.present) {
    // The leader either runs on along the dimension's circle, and is then an arc of the same
    // centre and radius, or is a straight line.
    if (parts.leader.onCircle)
      out.own->AddArc(centre.x, centre.y, radius, parts.leader.arc.start, parts.leader.arc.sweep,
                      display::kEntityColour);
    else
      out.own->AddLine(parts.leader.start.x, parts.leader.start.y, parts.leader.end.x, parts.leader.end.y,
                       display::kEntityColour);
  }
  out.lists = {out.own.get()};
  out.ownTexts = std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{});
  for (const dimensions::TextPartPlacement& t : parts.texts) {
    // The text is built in place in a part already added to the list, so a part for which MakeText
    // fails has to be taken off again.
    CQvxCurve& part = *out.ownTexts->GetAt(out.ownTexts->AddNew());
    if (!display::MakeText(part, parts.pieces[static_cast<size_t>(t.piece)], t.position, textAngle, 0.0, t.height,
                           static_cast<int>(t.alignment), style))
      out.ownTexts->RemoveLast();
  }
  dimensions::RecolorDimensionText(e, *out.ownTexts);
  out.texts = out.ownTexts.get();
}

void AddLines(display::CDisplayList& list, const std::vector<dimensions::Segment2D>& lines) {
  for (const auto& l : lines) list.AddLine(l.start.x, l.start.y, l.end.x, l.end.y, display::kEntityColour);
}

// Joins neighbouring points only and does not close the path: n points give n - 1 lines, and fewer
// than two give none.
void AddPath(display::CDisplayList& list, const std::vector<CPoint2D>& points) {
  for (size_t i = 1; i < points.size(); ++i)
    list.AddLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, display::kEntityColour);
}

// Adds one text entity, or none when the text is empty or cannot be made: the entity is added
// first and removed again on failure.
void AddText(CQvxCurves& texts, std::string_view text, const CPoint2D& at, double angle, double height,
             display::TextAlignment alignment, const TextStyle& style) {
  if (text.empty()) return;
  CQvxCurve& part = *texts.GetAt(texts.AddNew());
  if (!display::MakeText(part, text, at, angle, 0.0, height, static_cast<int>(alignment), style)) texts.RemoveLast();
}

// The cells of a tolerance frame: symbols in the symbol font.
void AddFrameTexts(CQvxCurves& texts, const std::vector<dimensions::ToleranceFramePart>& parts,
                   const CDimensionStyle& style, double angle) {
  // A copy of the style with only the font changed, so symbol cells keep the other text settings
  // of the frame.
  TextStyle symbolStyle = style.textStyle;
  symbolStyle.font = std::string(dimensions::kToleranceSymbolFont);
  for (const dimensions::ToleranceFramePart& p : parts)
    AddText(texts, p.text, p.position, angle, style.Scaled(style.textHeight), display::TextAlignment::MiddleLeft,
            p.symbol ? symbolStyle : style.textStyle);
}

// Builds what one dimension draws, chosen by kind: 17 linear, 18 arc length, 19 ordinate, 20
// angular, 21 radial, 22 tolerance frame, 23 leader. The first, third and fifth lend the lists or
// texts kept in the entity; the others fill own and ownTexts. A kind outside these, or a build
// that fails, gives an empty result.
DrawnDimension BuildDrawnDimension(CQvxCurve& e, display::CDrawingContext& dc) {
  DrawnDimension out;
  switch (e.GetKind()) {
    case 17:
      if (dimensions::BuildLinearDimension(e, dc)) {
        const auto* l = dimensions::GetLinearDimension(e);
        out.lists = {l->dimLineList.get(), l->extLineList.get()};
        out.texts = l->parts.get();
      }
      break;
    case 18: {
      dimensions::ArcDimensionParts parts;
      const auto* a = dimensions::GetArcLengthDimension(e);
      if (a && dimensions::BuildArcLengthDimension(e, parts))
        KeepArcDimension(out, e, parts, a->centre, a->arcRadius, a->placement.textAngle, a->style.textStyle);
      break;
    }
    case 19:
      // Only texts are given here. With no line lists, WriteDimensionBlock writes the lines from
      // the entity's curve.
      if (dimensions::BuildOrdinateDimension(e, dc)) out.texts = dimensions::GetOrdinateDimension(e)->parts.get();
      break;
    case 20: {
      // Built afresh by each draw: kept here.
      dimensions::ArcDimensionParts parts;
      const auto* a = dimensions::GetAngularDimension(e);
      if (a && dimensions::BuildAngularDimension(e, parts))
        KeepArcDimension(out, e, parts, a->vertex, a->arcRadius, a->placement.textAngle, a->style.textStyle);
      break;
    }
    case 21:
      if (dimensions::BuildRadialDimension(e, dc)) {
        const auto* r = dimensions::GetRadialDimension(e);
        out.lists = {r->dimLineList.get(), r->centreMarkList.get()};
        out.texts = r->parts.get();
      }
      break;
    case 22: {
      const auto* t = dimensions::GetToleranceFrame(e);
      if (!t) break;
      const dimensions::ToleranceFrameLayout layout =
          dimensions::LayoutToleranceFrame(t->frame, t->style, t->insertion, dimensions::FontEngineTextExtent);
      out.own = std::make_unique<display::CDisplayList>();
      AddLines(*out.own, dimensions::ToleranceFrameLines(layout, t->insertion, t->rotation));
      out.lists = {out.own.get()};
      out.ownTexts = std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{});
      AddFrameTexts(*out.ownTexts, t->parts, t->style, t->rotation);
      dimensions::RecolorDimensionText(e, *out.ownTexts);
      out.texts = out.ownTexts.get();
      break;
    }
    case 23: {
      const auto* d = dimensions::GetLeader(e);
      dimensions::LeaderParts parts;
      if (!d || !dimensions::BuildLeader(e, parts)) break;
      out.own = std::make_unique<display::CDisplayList>();
      // The frame around the text is drawn only with this setting; the lines of a tolerance frame
      // follow in any case.
      if (d->settings.frameText == 1) AddPath(*out.own, d->textFrame);
      AddLines(*out.own, parts.frameLines);
      out.lists = {out.own.get()};
      out.ownTexts = std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{});
      for (const dimensions::LeaderTextLine& line : parts.lines)
        AddText(*out.ownTexts, line.text, line.position, parts.textAngle, line.height, line.alignment,
                d->style.textStyle);
      AddFrameTexts(*out.ownTexts, parts.frameParts, d->style, parts.textAngle);
      dimensions::RecolorDimensionText(e, *out.ownTexts);
      out.texts = out.ownTexts.get();
      break;
    }
    default:
      break;
  }
  return out;
}

// The points a dimension measures from, as its draw marks them.
std::vector<CPoint2D> DefinitionPoints(const CQvxCurve& e) {
  // Radial dimensions, tolerance frames and leaders have no case here, so no points are written
  // for them.
  switch (e.GetKind()) {
    case 17:
      if (const auto* l = dimensions::GetLinearDimension(e)) return {l->first, l->second};
      break;
    case 18:
      if (const auto* a = dimensions::GetArcLengthDimension(e))
        return {a->centre, dimensions::ArcDimDefPoint1(e), dimensions::ArcDimDefPoint2(e)};
      break;
    case 19:
      if (const auto* o = dimensions::GetOrdinateDimension(e)) return {o->feature};
      break;
    case 20:
      if (const auto* a = dimensions::GetAngularDimension(e))
        return {a->vertex, dimensions::AngularDimDefPoint1(e), dimensions::AngularDimDefPoint2(e)};
      break;
    default:
      break;
  }
  return {};
}

// Writes entities of a scratch list, each as itself.
void WriteScratch(CQvxCurves& scratch, CDxfDrawing& dxf, const CQvxCurves& drawing, display::CDrawingContext& dc) {
  // The parts go back through WriteDxfEntity. Their layer indices are looked up in the drawing
  // that is passed along, so they must be indices of that drawing's layers.
  for (int i = 0; i < scratch.GetCount(); ++i) {
    CQvxCurve* part = scratch.GetAt(i);
    if (part && !part->IsErased()) WriteDxfEntity(*part, dxf, drawing, dc);
  }
}

// The block of a dimension: its lines, its texts in a block of their own,
// its arrowheads as references to the arrowhead blocks; the curve of the
// kinds without built lists.
void WriteDimensionBlock(CQvxCurve& e, CDxfDrawing& dxf, const CQvxCurves& drawing, display::CDrawingContext& dc) {
  // Has to stay alive to the end of the function, as the lists and texts used below may be owned
  // by it.
  const DrawnDimension drawn = BuildDrawnDimension(e, dc);
  const std::string layer = drawing.GetLayerName(e.GetLayer());
  bool wroteLines = false;
  for (const display::CDisplayList* list : drawn.lists) {
    if (!list) continue;
    CQvxCurves pieces(CQvxCurves::ChildTag{}, drawing);
    list->ExplodeToEntities(pieces, e.GetColor(), e.GetLayer(), e.GetLineweight());
    for (int i = 0; i < pieces.GetCount(); ++i) pieces.GetAt(i)->SetLinetype(-3);
    WriteScratch(pieces, dxf, drawing, dc);
    wroteLines = wroteLines || pieces.GetCount() > 0;
  }
  const int kind = e.GetKind();
  // The curve is written when the lists gave no entity, and for ordinate dimensions and leaders in
  // any case. The layer and colour are set again first, because writing the pieces may have
  // changed them.
  if (!wroteLines || kind == 19 || kind == 23) {
    dxf.SetLayer(layer);
    dxf.SetColor(ExportColour(e.GetColor()));
    WritePolyline(dxf, CurveVertices(e));
  }
  if (drawn.texts && drawn.texts->GetCount() > 0) {
    // Remembered because the texts get a block of their own, and the reference to that block
    // belongs in this one.
    const uint32_t dimensionBlock = dxf.GetCurrentBlock();
    dxf.SetLayer(layer);
    DxfBlockRecord texts;
    texts.name = dxf.UniqueBlockName("B");
    texts.flags = 1;
    texts.layerId = dxf.GetCurrentLayer();
    if (const uint32_t id = dxf.CreateBlock(texts, nullptr); id && dxf.SetCurrentBlock(id)) {
      for (int i = 0; i < drawn.texts->GetCount(); ++i) {
        const CQvxCurve* part = drawn.texts->GetAt(i);
        if (!part || part->IsErased()) continue;
        // The layer is set on a copy, so the parts kept by the dimension stay as they were built.
        CQvxCurve copy(-1);
        copy.CopyFrom(*part);
        copy.SetLayer(e.GetLayer());
        WriteDxfEntity(copy, dxf, drawing, dc);
      }
      // The switch back comes before the insert; otherwise the text block would hold a reference
      // to itself.
      dxf.SetCurrentBlock(dimensionBlock);
      dxf.SetLayer(layer);
      // The text block keeps its default base point and the texts their drawing coordinates, so
      // the reference sits at 0, 0 with scale 1.
      dxf.AddInsertByName(texts.name, 0, 0, 1, 1, 0);
    } else {
      // CreateBlock or SetCurrentBlock failed: the dimension's block is made current again so that
      // the arrowheads and points below still land in it.
      dxf.SetCurrentBlock(dimensionBlock);
    }
  }
  static const dimensions::CArrowheadNames names;
  dxf.SetLayer(layer);
  dxf.SetColor(ExportColour(e.GetColor()));
  for (const dimensions::ArrowheadPlacement& a : dimensions::GetDimensionArrowheads(e)) {
    // A negative kind draws no arrowhead. Written as a negated test, the size check turns away NaN
    // as well as zero and negative sizes.
    if (a.kind < 0 || !(a.size > 0)) continue;
    // The size serves as the scale in both directions, so the block's own drawing decides the
    // shape and this only the extent.
    dxf.AddInsertByName("_" + names.ExchangeName(a.kind), a.tip.x, a.tip.y, a.size, a.size, a.angle * kToDegrees);
  }
  for (const CPoint2D& p : DefinitionPoints(e)) dxf.AddPoint(p.x, p.y);
}

// The primitives of a display list as DXF entities: lines, arcs, circles and
// one TEXT a character (in the style given, when there is one).
void WriteListPrimitives(const display::CDisplayList& list, CDxfDrawing& dxf, int colour, const TextStyle* style) {
  using display::PrimitiveType;
  // Coordinates in the list are relative to its origin, so the origin is added to each. The pen
  // starts there too, for a LineTo that comes before any line.
  const double ox = list.OriginX(), oy = list.OriginY();
  double penX = ox, penY = oy;
  for (int i = 0; i < list.GetCount(); ++i) {
    const display::DisplayPrimitive& p = list.GetAt(i);
    const double x1 = ox + p.x1, y1 = oy + p.y1, x2 = ox + p.x2, y2 = oy + p.y2;
    // A colour of its own is set and the entity colour marker brings back the entity's; for other
    // values the colour last set stays in force.
    if (p.colour >= 0 && p.colour != display::kKeepPen) dxf.SetColor(p.colour);
    else if (p.colour == display::kEntityColour) dxf.SetColor(colour);
    switch (p.Type()) {
      case PrimitiveType::Line:
      case PrimitiveType::BoundaryLine:
        dxf.AddLine(x1, y1, x2, y2);
        penX = x2;
        penY = y2;
        break;
      // Continues from the end of the last line written. Arcs, circles and characters leave the
      // pen where it is.
      case PrimitiveType::LineTo:
        dxf.AddLine(penX, penY, x2, y2);
        penX = x2;
        penY = y2;
        break;
      // Here x2 is the start angle and y2 the sweep. A clockwise arc is written from its end to
      // its start: start 90 degrees with sweep -30 becomes an arc from 60 to 90.
      case PrimitiveType::Arc:
      case PrimitiveType::BoundaryArc: {
        // The file's arcs run counter-clockwise.
        const double from = p.y2 < 0 ? p.x2 + p.y2 : p.x2, to = p.y2 < 0 ? p.x2 : p.x2 + p.y2;
        dxf.AddArc(x1, y1, p.v, from * kToDegrees, to * kToDegrees);
        break;
      }
      case PrimitiveType::Circle:
        if (p.v > kSmallestCircle) dxf.AddCircle(x1, y1, p.v);
        break;
      // For a character the type itself is the character code and v its angle, where arcs and
      // circles keep their radius in v. Without a style there is no height to write, so the
      // character is left out.
      case PrimitiveType::FirstCharacter:
        if (style) {
          dxf.AddText(std::string(1, static_cast<char>(p.type)), x1, y1, x1, y1, style->height * kTextHeightToDxf, 0,
                      p.v * kToDegrees, style->widthFactor);
        }
        break;
      default:
        break;
    }
  }
  // Primitives may have set colours of their own; what is written next expects the entity's.
  dxf.SetColor(colour);
}

// Drawn geometry: in block mode an anonymous block at the list's reference
// point and a reference to it there; else straight into the current section.
void WriteDrawnGeometry(const display::CDisplayList& list, CDxfDrawing& dxf, const display::CDrawingContext& dc,
                        int colour, const TextStyle* style = nullptr) {
  // Returning early keeps an empty list from leaving an empty block behind.
  if (list.GetCount() == 0) return;
  if (!dc.exportFlag) {
    WriteListPrimitives(list, dxf, colour, style);
    return;
  }
  const uint32_t previous = dxf.GetCurrentBlock();
  DxfBlockRecord block;
  block.name = dxf.UniqueBlockName("B");
  block.flags = 1;
  block.layerId = dxf.GetCurrentLayer();
  // The base point and the insertion point below are the same, so the reference moves nothing:
  // with both at (10, 5), a point at (12, 5) in the block shows at (12, 5).
  block.base = {list.OriginX(), list.OriginY(), 0};
  const uint32_t id = dxf.CreateBlock(block, nullptr);
  // Without a usable block the geometry is still written, straight into what is current.
  if (!id || !dxf.SetCurrentBlock(id)) {
    WriteListPrimitives(list, dxf, colour, style);
    return;
  }
  WriteListPrimitives(list, dxf, colour, style);
  // The reference must go where the entity belongs and not into the block just filled, so the
  // switch comes first.
  dxf.SetCurrentBlock(previous);
  dxf.AddInsertByName(block.name, list.OriginX(), list.OriginY(), 1, 1, 0);
}

// A ring of the curve's vertices, its arcs flattened to chords of at most
// 5 degrees.
std::vector<CPoint2D> FlatRing(const CQvxCurve& entity) {
  std::vector<CPathSegment> segments;
  entity.GetSegments(segments, true);
  std::vector<CPoint2D> ring;
  for (const CPathSegment& s : segments) {
    // Only the start of each segment is added. The end is the start of the next, and
    // WriteSolidFill joins the last point to the first.
    ring.emplace_back(s.sx, s.sy);
    if (!s.arc) continue;
    // An arc of 47 degrees takes 10 steps, as 47 / 5 = 9.4 is rounded up. At least two steps are
    // made, so even a small arc keeps a point off its chord.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(s.sweep) / (std::numbers::pi / 36))));
    for (int k = 1; k < steps; ++k) {
      const double t = s.startAngle + s.sweep * k / steps;
      ring.emplace_back(s.cx + s.radius * std::cos(t), s.cy + s.radius * std::sin(t));
    }
  }
  return ring;
}

// A solid fill as SOLIDs: the rings cut into horizontal bands at every
// vertex, each band filled between edge pairs by the odd-even rule, so
// the islands stay open.
void WriteSolidFill(const std::vector<std::vector<CPoint2D>>& rings, CDxfDrawing& dxf) {
  // An edge that is not horizontal, turned so that a has the smaller y. XAt divides by the
  // difference in height, which is why horizontal edges are never stored.
  struct Edge {
    CPoint2D a, b;  // a below b
    double XAt(double y) const { return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y); }
  };
  std::vector<Edge> edges;
  std::vector<double> ys;
  for (const auto& ring : rings) {
    // Fewer than three points enclose nothing.
    if (ring.size() < 3) continue;
    for (size_t i = 0; i < ring.size(); ++i) {
      const CPoint2D& p = ring[i];
      const CPoint2D& q = ring[(i + 1) % ring.size()];
      // The height is noted before horizontal edges are dropped, so their ends still cut the
      // bands.
      ys.push_back(p.y);
      if (p.y == q.y) continue;
      edges.push_back(p.y < q.y ? Edge{p, q} : Edge{q, p});
    }
  }
  // Sorted first, because unique removes only equal neighbours.
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<const Edge*> band;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    const double y0 = ys[k], y1 = ys[k + 1], mid = (y0 + y1) / 2;
    band.clear();
    // No edge starts or ends inside a band, since each vertex height is a cut. An edge therefore
    // crosses a band fully or not at all, and this test finds those that cross it.
    for (const Edge& edge : edges)
      if (edge.a.y <= y0 && edge.b.y >= y1) band.push_back(&edge);
    // Edges may meet at a band's top or bottom, where their x would be equal; halfway up, their
    // order is clear.
    std::sort(band.begin(), band.end(), [mid](const Edge* l, const Edge* r) { return l->XAt(mid) < r->XAt(mid); });
    // Fills between the first and second edge, the third and fourth, and so on. Where an island
    // from x 4 to 6 lies in an outline from 0 to 10, the edges 0, 4, 6, 10 give fills 0 to 4 and 6
    // to 10. A last edge without a partner is passed over.
    for (size_t i = 0; i + 1 < band.size(); i += 2) {
      const Edge& l = *band[i];
      const Edge& r = *band[i + 1];
      // The file's corner order runs 1-2 along one side, 3-4 along the other.
      dxf.AddSolid({DxfPoint3{l.XAt(y0), y0, 0}, DxfPoint3{r.XAt(y0), y0, 0}, DxfPoint3{l.XAt(y1), y1, 0},
                    DxfPoint3{r.XAt(y1), y1, 0}});
    }
  }
}

// The outline, the outlines of the islands and the hatch lines; in block
// mode inside an anonymous block at the outline's first point.
void WriteRegion(CQvxCurve& e, CDxfDrawing& dxf, display::CDrawingContext& dc, int colour) {
  const uint32_t previous = dxf.GetCurrentBlock();
  CPoint2D base;
  bool inBlock = false;
  std::string name;
  // The block needs a first point as its base. Without one, or when the block cannot be made, the
  // region is written directly into the current block or model space.
  if (dc.exportFlag && e.GetEndPoint(0, base)) {
    DxfBlockRecord block;
    block.name = name = dxf.UniqueBlockName("R");
    block.flags = 1;
    block.layerId = dxf.GetCurrentLayer();
    block.base = {base.x, base.y, 0};
    const uint32_t id = dxf.CreateBlock(block, nullptr);
    inBlock = id && dxf.SetCurrentBlock(id);
  }
  WritePolyline(dxf, CurveVertices(e));
  for (int i = 0; i < e.GetRegionLoopCount(); ++i)
    if (const CQvxCurve* loop = e.GetRegionLoop(i)) WritePolyline(dxf, CurveVertices(*loop));
  // A negative hatch style means a solid fill; the other styles take the hatch lines in the branch
  // below.
  if (dc.fillEnabled && e.GetRegionHatchStyle() < 0) {
    const CRegionData* data = e.GetRegionData();
    if (data && data->transparency < kFullTransparency) {
      // The outline and the islands go in together, as the odd-even rule needs all rings at once
      // to leave the islands open.
      std::vector<std::vector<CPoint2D>> rings{FlatRing(e)};
      for (int i = 0; i < e.GetRegionLoopCount(); ++i)
        if (const CQvxCurve* loop = e.GetRegionLoop(i)) rings.push_back(FlatRing(*loop));
      const int16_t fill = e.GetRegionFillColor();
      // A negative fill colour stands for the entity's own. The entity's colour is set again after
      // the fill.
      dxf.SetColor(fill < 0 ? colour : fill);
      WriteSolidFill(rings, dxf);
      dxf.SetColor(colour);
    }
  } else if (dc.fillEnabled) {
    // The lines go in as they are: already inside the region's block.
    if (const display::CDisplayList* hatch = display::RegionHatchList(e, dc)) WriteListPrimitives(*hatch, dxf, colour, nullptr);
  }
  // Outside block mode everything is already in place and no reference is needed.
  if (!inBlock) return;
  dxf.SetCurrentBlock(previous);
  dxf.AddInsertByName(name, base.x, base.y, 1, 1, 0);
}

// Setting the layer resets the linetype: this sets the entity's again.
void SetEntityLinetype(const Linetype* lt, CDxfDrawing& dxf) {
  // Continuous is used when there is no linetype, when it is solid or leaves the line, and when
  // SetLinetype does not accept the name. SetLinetype is tried last, so it is called only for
  // patterns the file can hold.
  if (!lt || lt->solid || !StaysOnLine(*lt) || !dxf.SetLinetype(lt->name.c_str())) dxf.SetLinetype("Continuous");
}
void SetEntityLinetype(const CQvxCurve& e, CDxfDrawing& dxf, display::CDrawingContext& dc) {
  SetEntityLinetype(dc.GetEntityLinetype(e), dxf);
}

// Whether writing the entity may create a block: dimensions, and in block
// mode regions, texts on a path and linetypes written as what they draw.
// drawnLinetypes: whether the context's table holds such a linetype at all.
bool MayAddBlock(const CQvxCurve& e, display::CDrawingContext& dc, bool drawnLinetypes) {
  // The answer decides whether model space is streamed. A wrong no costs a second pass in
  // WriteDxf, while a wrong yes only keeps the entities in memory.
  if (e.IsDimension()) return true;
  if (!dc.exportFlag) return false;
  const int kind = e.GetKind();
  if (kind == kKindRegion || kind == kKindCurveText) return true;
  // Saves the linetype lookup for each entity when the table has none that would be drawn out.
  if (!drawnLinetypes) return false;
  const Linetype* lt = dc.GetEntityLinetype(e);
  return lt && !lt->solid && !StaysOnLine(*lt);
}

// Looks through the table once for a linetype that is neither solid nor on the line; false without
// a table.
bool HasDrawnLinetype(const LinetypeTable* table) {
  for (int i = 0; table && i < table->GetCount(); ++i)
    if (const Linetype* lt = table->GetAt(i); lt && !lt->solid && !StaysOnLine(*lt)) return true;
  return false;
}

void WriteDimension(CQvxCurve& e, CDxfDrawing& dxf, const CQvxCurves& drawing, display::CDrawingContext& dc) {
  const auto* data = dynamic_cast<const CDimensionData*>(e.GetPayload());
  if (!data) return;
  // Without a style name the dimension style current in the file stays as it was.
  if (!data->style.name.empty()) dxf.SetDimStyle(data->style.name);
  // The drawn parts go into an anonymous block that the DIMENSION names; its
  // base point is the origin, where a DIMENSION places its block.
  const uint32_t previous = dxf.GetCurrentBlock();
  const std::string layer = drawing.GetLayerName(e.GetLayer());
  const int colour = ExportColour(e.GetColor());
  const int lineweight = ExportLineweight(e.GetLineweight());
  DxfBlockRecord block;
  block.name = dxf.UniqueBlockName("B");
  block.flags = 1;
  block.layerId = dxf.GetCurrentLayer();
  const uint32_t id = dxf.CreateBlock(block, nullptr);
  if (!id) return;
  dxf.SetCurrentBlock(id);
  WriteDimensionBlock(e, dxf, drawing, dc);
  // Filling the block changed the layer, colour, lineweight and linetype, so all are set again for
  // the entity that follows. The layer comes first because setting it resets the linetype.
  dxf.SetCurrentBlock(previous);
  dxf.SetLayer(layer);
  dxf.SetColor(colour);
  dxf.SetLineweight(lineweight);
  SetEntityLinetype(e, dxf, dc);
  const int kind = e.GetKind();
  // Arc length dimensions, tolerance frames and leaders are written as a plain reference to their
  // block, not as a DIMENSION.
  if (kind == 18 || kind == 22 || kind == 23) {
    dxf.AddInsertByName(block.name, 0, 0, 1, 1, 0);
    return;
  }
  DxfDimensionData d;
  d.textOverride = data->textOverride;
  const auto polar = [](const CPoint2D& c, double r, double a) {
    return CPoint2D(c.x + r * std::cos(a), c.y + r * std::sin(a));
  };
  switch (kind) {
    case 17: {
      const auto* l = dimensions::GetLinearDimension(e);
      if (!l) return;
      const auto orientation = static_cast<dimensions::LinearOrientation>(l->orientation);
      // DXF type 1 is an aligned dimension and 0 a rotated one.
      d.type = orientation == dimensions::LinearOrientation::Aligned ? 1 : 0;
      d.rotation = l->dimLineAngle * kToDegrees;
      d.definition = P3(l->end2);
      // points[0] is where the text sits: the place the user gave it, else the middle of the
      // dimension line.
      d.points[0] = P3(l->userTextPosition ? l->textPosition
                                           : CPoint2D((l->end1.x + l->end2.x) / 2, (l->end1.y + l->end2.y) / 2));
      // points[2] and points[3] are the two points measured, for the linear kind those the
      // extension lines start from.
      d.points[2] = P3(l->first);
      d.points[3] = P3(l->second);
      d.textRotation = l->textAngleFixed ? l->textAngle * kToDegrees : 0.0;
      break;
    }
    case 19: {
      const auto* o = dimensions::GetOrdinateDimension(e);
      if (!o) return;
      // An ordinate dimension is type 6, and adding 64 marks one that measures x, hence 70.
      d.type = o->datum == static_cast<int32_t>(dimensions::OrdinateDatum::X) ? 70 : 6;
      d.definition = P3(o->origin);
      d.points[2] = P3(o->feature);
      d.points[0] = d.points[3] = P3(o->textPosition);
      d.textRotation = o->textAngleFixed ? o->textAngle * kToDegrees : 0.0;
      break;
    }
    case 20: {
      // Written as the three-point form, which every reader takes.
      const auto* a = dimensions::GetAngularDimension(e);
      if (!a) return;
      d.type = 5;
      const double r = a->arcRadius;
      d.points[4] = P3(a->vertex);
      d.points[2] = P3(polar(a->vertex, r, a->firstAngle));
      d.points[3] = P3(polar(a->vertex, r, a->secondAngle));
      // Brings the sweep to zero or above so that the middle falls inside the angle. From 350 to
      // 10 degrees the difference is -340, made 20, and the middle lies at 360; without this it
      // would lie at 180, on the far side.
      double sweep = a->secondAngle - a->firstAngle;
      while (sweep < 0) sweep += 2 * std::numbers::pi;
      d.definition = P3(polar(a->vertex, r, a->firstAngle + sweep / 2));
      d.points[0] = d.definition;
      break;
    }
    case 21: {
      const auto* rd = dimensions::GetRadialDimension(e);
      if (!rd) return;
      const CPoint2D on = polar(rd->centre, rd->radius, rd->angle);
      // Type 3 is a diameter and 4 a radius; both carry 128, the DXF flag for text at a place of
      // its own.
      d.type = rd->diameter ? 131 : 132;
      // A diameter is defined by two opposite points of the circle: with centre (5, 0) and the
      // point (8, 0), the other is (2, 0). A radius is defined by its centre.
      d.definition = rd->diameter ? P3(CPoint2D(2 * rd->centre.x - on.x, 2 * rd->centre.y - on.y)) : P3(rd->centre);
      d.points[4] = P3(on);
      d.points[0] = P3(rd->userTextPosition ? rd->textPosition : on);
      d.textRotation = rd->textAngleFixed ? rd->textAngle * kToDegrees : 0.0;
      break;
    }
    default:
      return;
  }
  // The entity's own style settings are added last, on top of the style named by SetDimStyle.
  FillDimOverrides(data->style, d);
  dxf.AddDimension(std::move(d), block.name);
}


// The attributes of a reference as ATTRIBs, placed in the drawing as the
// reference shows them; the import's 1.2 times group 40 undone.
std::vector<DxfAttribValue> ExportAttributes(const CQvxCurve& ref) {
  std::vector<DxfAttribValue> out;
  const CBlockRefData* b = ref.GetBlockRefData();
  if (!b || !b->attributes) return out;
  const CMatrix2D m = GetBlockRefMatrix(ref);
  // One factor for the text height from the area scale: scales of 2 and 8 have the determinant 16
  // and give 4. The absolute value lets a mirrored reference, with its negative determinant, work
  // as well.
  const double scale = std::sqrt(std::fabs(m.Determinant()));
  const double angle = GetBlockRefAngle(ref) * kToDegrees;
  for (int i = 0; i < b->attributes->GetCount(); ++i) {
    const CAttributeData* a = b->attributes->GetAt(i)->GetAttributeData();
    if (!a) continue;
    DxfAttribValue v;
    v.tag = a->tag;
    // The value is written only when instance is 1; in other cases the tag goes out with an empty
    // value.
    v.value = a->instance == 1 ? a->value : std::string();
    CPoint2D at = a->insertion, align = a->alignment;
    m.TransformXY(at.x, at.y);
    m.TransformXY(align.x, align.y);
    v.insertion = {at.x, at.y, 0};
    // A height of 12 in a reference of scale 2 gives 12 / 1.2 * 2 = 20.
    v.height = a->style.height * kTextHeightToDxf * scale;
    v.rotation = a->rotation * kToDegrees + angle;
    v.widthFactor = a->style.widthFactor;
    // Code 2 is written as alignment 0, and only alignments other than 0 carry an alignment point.
    v.alignment = a->alignCode == 2 ? 0 : TextAlignmentWord(a->alignCode);
    if (v.alignment != 0) v.alignPoint = {align.x, align.y, 0};
    // Bit 1 marks an invisible attribute and bit 2 a constant one, so one that is both gets 3.
    v.flags = static_cast<int16_t>((a->hidden == 1 ? 1 : 0) | (a->fixed == 1 ? 2 : 0));
    out.push_back(std::move(v));
  }
  return out;
}

}  // namespace

// Works by code point, so a character of several bytes is replaced by one "_" and not by one for
// each byte.
std::string CleanLayerName(std::string_view name) {
  std::string out;
  for (const char32_t cp : platform::text::ToCodePoints(name)) {
    if (cp == '*' || cp == '|') {
      out += '-';
    } else if (cp == ' ' || cp == '<' || cp == '>' || cp == '/' || cp == '\\') {
      out += '_';
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      // A name holds no escape: a character the file's code page lacks becomes "_".
      const std::string c = platform::text::FromCodePoint(cp);
      // A character counts as present in the code page when it converts to one byte other than
      // "?". A real question mark never gets here, being below 0x80. What is added is the
      // character as it came, not its converted byte.
      const std::string single = platform::text::ToWindows1252(c);
      out += single.size() == 1 && single != "?" ? c : std::string("_");
    }
  }
  return out;
}

// Used for definitions and references alike, so both arrive at the same name. An asterisk is left
// as it is.
std::string CleanBlockName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (std::string_view(" <>/\\:;?|,+'.").find(c) != std::string_view::npos) c = '_';
  return out;
}

}  // namespace dxf

using namespace dxf;

void WriteDxfEntity(CQvxCurve& e, CDxfDrawing& dxf, const CQvxCurves& drawing, display::CDrawingContext& dc) {
  const Layer* layer = drawing.GetLayerRecord(e.GetLayer());
  // An entity whose layer index has no record passes an empty name.
  dxf.SetLayer(layer ? std::string_view(layer->name) : std::string_view());
  const int colour = ExportColour(e.GetColor());
  dxf.SetColor(colour);
  // The line weight is a lineweight of the file, never its thickness.
  dxf.SetLineweight(ExportLineweight(e.GetLineweight()));
  const Linetype* lt = dc.GetEntityLinetype(e);
  SetEntityLinetype(lt, dxf);
  // Comes before the choice by kind, since points, lines and paths alike can be machine moves.
  if (WriteMove3d(e, dxf)) return;
  // A linetype the file cannot hold (one that leaves the line or places
  // symbols) goes out as the dashes and symbols it draws.
  const bool drawnPattern = lt && !lt->solid && !StaysOnLine(*lt);
  const int kind = e.GetKind();
  const bool curveKind = kind == kKindLine || kind == kKindArc || kind == kKindPolyline || kind == kKindCircle ||
                         (kind >= kKindSpline && kind <= kKindEllipticalArc) || kind == kKindSmartShape;
  if (drawnPattern && curveKind) {
    display::CDisplayList list;
    // When no list can be built, the entity falls through and is written as its own kind.
    if (display::BuildLinetypeList(e, dc, *lt, list)) {
      WriteDrawnGeometry(list, dxf, dc, colour);
      return;
    }
  }
  switch (kind) {
    case kKindLine: {
      CPoint2D a, b;
      if (e.GetEndPoint(0, a) && e.GetEndPoint(1, b)) dxf.AddLine(a.x, a.y, b.x, b.y);
      break;
    }
    case kKindArc:
    case kKindPolyline:
      WritePolyline(dxf, CurveVertices(e));
      break;
    case kKindCircle: {
      CPoint2D centre;
      // The radius is taken from the circumference.
      const double radius = e.GetLength() / (2 * std::numbers::pi);
      if (radius > kSmallestCircle && e.GetCentre(0, centre)) dxf.AddCircle(centre.x, centre.y, radius);
      break;
    }
    case kKindSpline:
    case kKindEllipse:
    case kKindEllipticalArc:
    case kKindSmartShape:
      WritePolyline(dxf, GeoCurveVertices(e.GetCurve(0)));
      break;
    case kKindPoint: {
      CPoint2D p;
      if (e.GetEndPoint(0, p)) dxf.AddPoint(p.x, p.y);
      break;
    }
    case kKindRegion:
      WriteRegion(e, dxf, dc, colour);
      break;
    case kKindCurveText: {
      const CTextData* t = e.GetTextData();
      if (!t) break;
      dxf.SetTextStyle(t->style.name);
      // The text on its path is drawn from the display cache, so it is built when the cache holds
      // no display list. The cache is then asked again, and if there is still none, nothing is
      // written.
      if (!dynamic_cast<display::CDisplayList*>(e.GetDisplayCache())) display::BuildTextOnPath(e);
      if (const auto* list = dynamic_cast<display::CDisplayList*>(e.GetDisplayCache()))
        WriteDrawnGeometry(*list, dxf, dc, colour, &t->style);
      break;
    }
    case kKindText: {
      const CTextData* t = e.GetTextData();
      if (!t) break;
      dxf.SetTextStyle(t->style.name);
      // A text of height 15 that came from an MTEXT goes out as 10; one of height 12 from
      // elsewhere also as 10.
      const double toDxf = t->fromDxfMText ? kMTextHeightToDxf : kTextHeightToDxf;
      dxf.AddText(t->text, t->insertion.x, t->insertion.y, t->insertion.x, t->insertion.y, t->style.height * toDxf,
                  TextAlignmentWord(t->alignCode), t->rotation * kToDegrees,
                  t->style.widthFactor);
      break;
    }
    case kKindBlockRef: {
      double sx = 1, sy = 1;
      GetBlockRefScales(e, sx, sy);
      // The file places the block's base point; a reference with an offset
      // has its reference point elsewhere.
      CPoint2D at = GetBlockRefInsertionPoint(e);
      // With a definition at hand, the place is its base point carried through the reference's
      // matrix; otherwise the insertion point has to do.
      if (const CBlockDefinition* def = GetBlockDefinition(e)) {
        at = def->basePoint;
        GetBlockRefMatrix(e).TransformXY(at.x, at.y);
      }
      dxf.AddInsertByName(CleanBlockName(e.GetBlockName()), at.x, at.y, sx, sy, GetBlockRefAngle(e) * kToDegrees,
                          ExportAttributes(e));
      break;
    }
    default:
      // Any other kind that is not a dimension writes nothing.
      if (e.IsDimension()) WriteDimension(e, dxf, drawing, dc);
      break;
  }
}

namespace {

// mayStream false holds model space until the blocks are known.
int WriteDxfOnce(CQvxCurves& drawing, const std::string& path, display::CDrawingContext& dc,
                 const ExportOptions& options, bool mayStream, bool& refused) {
  CDxfDrawing dxf;
  if (!dxf.Create()) return 0;
  // Fills the gaps in the caller's context from the drawing, which the linetype lookups of the
  // entities rely on. Tables the caller has set are kept.
  if (!dc.linetypes) dc.linetypes = drawing.GetLinetypes();
  if (!dc.layers) dc.layers = drawing.GetLayers();
  if (!dc.hatchStyles) dc.hatchStyles = drawing.GetHatchStyles();
  AddLinetypes(drawing, dxf);
  const auto textStyles = AddTextStyles(drawing, dxf);
  AddDimStyles(drawing, dxf, textStyles);
  AddLayers(drawing, dxf);
  if (CBlockTable* blocks = drawing.GetBlocks()) {
    for (int i = 0; i < blocks->GetCount(); ++i) {
      CBlockDefinition* def = blocks->SafeGetAt(i);
      if (!def) continue;
      DxfBlockRecord r;
      r.name = CleanBlockName(def->name);
      r.description = def->text1;
      r.base = {def->basePoint.x, def->basePoint.y, 0};
      // Flag 1 marks an anonymous block, told by the asterisk its name begins with.
      r.flags = !def->name.empty() && def->name[0] == '*' ? 1 : 0;
      if (const DxfLayerRecord* layer = DxfStoreLayerByName(dxf.GetStore(), drawing.GetLayerName(def->layer)))
        r.layerId = layer->id;
      const uint32_t id = dxf.CreateBlock(r, nullptr);
      // A definition that cannot be stored or made current is skipped with its entities, which
      // would otherwise go into the block that was current before.
      if (!id || !dxf.SetCurrentBlock(id)) continue;
      for (int k = 0; k < def->entities->GetCount(); ++k) {
        CQvxCurve* e = def->entities->GetAt(k);
        if (e && !e->IsErased()) WriteDxfEntity(*e, dxf, drawing, dc);
      }
    }
  }
  if (!options.arrowBlocksFile.empty()) dxf.MergeBlocksFromFile(options.arrowBlocksFile);
  // Block 0 is model space: without this the entities below would be added to the last block
  // filled.
  dxf.SetCurrentBlock(0);
  // Without entities that add blocks the file is written as they come, not
  // held in memory until the blocks are known.
  const bool drawnLinetypes = HasDrawnLinetype(dc.linetypes);
  // The search stops at the first entity that may add a block, as one is enough to rule out
  // streaming.
  bool addsBlocks = false;
  for (int i = 0; i < drawing.GetCount() && !addsBlocks; ++i) {
    const CQvxCurve* e = drawing.GetAt(i);
    addsBlocks = e && !e->IsErased() && MayAddBlock(*e, dc, drawnLinetypes);
  }
  if (!addsBlocks && mayStream) {
    if (!dxf.WriteModelSpaceTo(path, nullptr)) return 0;
  } else {
    dxf.WriteModelSpaceAhead();
  }
  for (int i = 0; i < drawing.GetCount(); ++i) {
    CQvxCurve* e = drawing.GetAt(i);
    if (e && !e->IsErased()) WriteDxfEntity(*e, dxf, drawing, dc);
  }
  const int saved = dxf.Save(path, nullptr);
  // Read before Destroy. It tells WriteDxf whether a failed save came from the stream and is worth
  // a second pass.
  refused = dxf.StreamRefused();
  dxf.Destroy();
  return saved;
}

}  // namespace

int WriteDxf(CQvxCurves& drawing, const std::string& path, display::CDrawingContext& dc,
             const ExportOptions& options) {
  bool refused = false;
  // The first try may stream model space. The second, without streaming, is made only when this
  // one failed and the stream was refused; other failures are returned as they are.
  const int saved = WriteDxfOnce(drawing, path, dc, options, true, refused);
  // An entity that added a block after the file was begun: written again,
  // held until the blocks are known, rather than failing without a word.
  if (!saved && refused) return WriteDxfOnce(drawing, path, dc, options, false, refused);
  return saved;
}

// Exports with a context of default settings, whose tables are then taken from the drawing. Only a
// result of exactly 1 counts as success.
bool ExportDxfFile(CQvxCurves& drawing, const std::string& path, const std::string& arrowBlocksFile) {
  display::CDrawingContext dc;
  ExportOptions options;
  options.arrowBlocksFile = arrowBlocksFile;
  return WriteDxf(drawing, path, dc, options) == 1;
}
