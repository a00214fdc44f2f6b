#include "dxf/dxf_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "dimensions/angular_dimension.h"
#include "dimensions/leader.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/ordinate_dimension.h"
#include "dimensions/radial_dimension.h"
#include "display/text_entity.h"
#include "drawing/block_reference.h"
#include "drawing/block_table.h"
#include "drawing/dimension_style.h"
#include "drawing/entity_payloads.h"
#include "drawing/linetype.h"
#include "drawing/polyline_pieces.h"
#include "dxf/dxf_dim_variables.h"
#include "dxf/dxf_mtext.h"
#include "dxf/dxf_text_painter.h"
#include "geometry/kernel/geo_curve_build.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

using drawing::CDimensionStyle;

namespace dxf {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// Lengths and angles at or below this are no geometry (the file's noise).
constexpr double kImportTiny = 1e-7;
// Program lineweights are five times the DXF hundredths of a millimetre.
constexpr int kLineweightFactor = 5;
// The text box of the program is this much taller than the DXF cap height.
constexpr double kTextHeightFactor = 1.2;
constexpr double kMTextHeightFactor = 1.5;
// Distance of MTEXT lines in DXF text heights (the default spacing 1.0).
constexpr double kMTextLineSpacing = 5.0 / 3.0;
// Horizontal justifications (group 72) that run a TEXT between its two points.
constexpr int kDxfAligned = 3, kDxfFit = 5;
// Deeper nesting than this is a cycle of blocks or a broken file.
constexpr int kMaxBlockNesting = 50;

struct Progress {
  platform::Progress* window = nullptr;
  int last = 0;
  size_t done = 0, total = 0;
};
Progress& ImportProgress() {
  static Progress progress;
  return progress;
}

struct Common {
  int16_t layer = 0, colour = -1, linetype = 0, lineweight = -1;
  float scale = 1.0f;
  bool hidden = false;  // the store layer is off or frozen
};

bool LayerHidden(const DxfStore* store, uint32_t layerId) {
  const DxfLayerRecord* layer = DxfStoreLayerById(store, layerId);
  return layer && ((layer->flags & 1) != 0 || layer->on == 0);
}

}  // namespace

// The program's layer and linetype of a store layer (and linetype), as the
// name lookups give them.
struct LayerLookup {
  int16_t layer = 0, linetype = 0;
  bool hidden = false;  // store records never change once added
};

namespace {

LayerLookup LookUpLayer(const DxfStore* store, const CQvxCurves& target, uint32_t layerId, uint32_t linetypeId) {
  LayerLookup found;
  const DxfLayerRecord* layer = DxfStoreLayerById(store, layerId);
  found.hidden = LayerHidden(store, layerId);
  if (layer && target.GetLayers())
    found.layer = static_cast<int16_t>(std::max(0, target.GetLayers()->FindByName(layer->name)));
  const uint32_t effective = linetypeId != 0 ? linetypeId : (layer ? layer->linetypeId : 0);
  if (const DxfLinetypeRecord* lt = DxfStoreLinetypeById(store, effective); lt && target.GetLinetypes())
    found.linetype = static_cast<int16_t>(std::max(0, target.GetLinetypes()->FindByName(lt->name)));
  return found;
}

}  // namespace

// While an import scope lives, each pair of store layer and linetype is
// looked up once: the names go through the program tables' case folding,
// which would otherwise run for every entity.
struct LookupCache {
  const DxfStore* store = nullptr;
  const LayerTable* layers = nullptr;
  const drawing::LinetypeTable* linetypes = nullptr;
  std::unordered_map<uint64_t, LayerLookup> found;
  // The last few pairs met, compared before the map is asked.
  struct Recent {
    uint64_t key = UINT64_MAX;  // no pair of ids has this key
    LayerLookup found;
  };
  std::array<Recent, 4> recent;
  size_t nextRecent = 0;
};
namespace {

LookupCache*& ActiveLookup() {
  static LookupCache* active = nullptr;
  return active;
}

[[gnu::always_inline]] inline Common CommonProperties(const DxfStore* store, const CQvxCurves& target,
                                                      const DxfEntityHeader& h) {
  Common c;
  LayerLookup found;
  if (LookupCache* cache = ActiveLookup()) {
    if (cache->store != store || cache->layers != target.GetLayers() || cache->linetypes != target.GetLinetypes()) {
      cache->found.clear();
      cache->recent = {};
      cache->store = store;
      cache->layers = target.GetLayers();
      cache->linetypes = target.GetLinetypes();
    }
    const uint64_t key = (static_cast<uint64_t>(h.layerId) << 32) | h.linetypeId;
    const LookupCache::Recent* recent = nullptr;
    for (const LookupCache::Recent& r : cache->recent)
      if (r.key == key) {
        recent = &r;
        break;
      }
    if (recent) {
      found = recent->found;
    } else {
      auto it = cache->found.find(key);
      if (it == cache->found.end())
        it = cache->found.emplace(key, LookUpLayer(store, target, h.layerId, h.linetypeId)).first;
      found = it->second;
      cache->recent[cache->nextRecent++ % cache->recent.size()] = {key, found};
    }
  } else {
    found = LookUpLayer(store, target, h.layerId, h.linetypeId);
  }
  c.layer = found.layer;
  c.linetype = found.linetype;
  c.hidden = found.hidden;
  c.colour = ImportColour(h.colour);
  c.lineweight = static_cast<int16_t>(h.lineweight > 0 ? h.lineweight * kLineweightFactor : -1);
  const double s = std::fabs(h.linetypeScale);
  c.scale = static_cast<float>(s > 0.001 ? s : 0.001);
  return c;
}

[[gnu::always_inline]] inline CQvxCurve* AddEntity(CQvxCurves& target, const Common& c) {
  CQvxCurve* e = target.GetAt(target.AddNewInArena());
  e->SetLayer(c.layer);
  e->SetColor(c.colour);
  e->SetLinetype(c.linetype);
  e->SetLineweight(c.lineweight);
  e->SetLinetypeScale(c.scale);
  return e;
}

CPoint2D P(const DxfPoint3& p) { return {p.x, p.y}; }

// The vertices in file order, whichever way the store holds them.
template <typename V>
std::vector<V> InFileOrder(const std::vector<V>& list, const DxfEntityHeader& h) {
  std::vector<V> out(list);
  if (h.fileOrder) std::reverse(out.begin(), out.end());
  return out;
}

void ImportPolyline(CQvxCurve& e, const DxfPolylineData& pl, const DxfEntityHeader& h) {
  const std::vector<DxfVertex>& list = pl.vertices;
  if (list.empty()) return;
  // Vertex i in file order, read in place whichever way the store holds them.
  const size_t stored = list.size();
  auto vertexAt = [&](size_t i) -> const DxfVertex& { return list[h.fileOrder ? stored - 1 - i : i]; };
  // A polyface mesh: its second to fourth vertices are no outline.
  const bool polyface = pl.flags == 64 && stored > 4;
  const size_t count = polyface ? stored - 3 : stored;
  auto at = [&](size_t i) -> const DxfVertex& { return vertexAt(polyface && i > 0 ? i + 3 : i); };
  // Compared in double: a steep bulge would overflow an int.
  auto bulgeOf = [](double bulge) { return !std::isfinite(bulge) || std::fabs(bulge) < 1e-4 ? 0.0 : bulge; };
  const bool closed = (pl.flags & 1) != 0;
  const size_t total = count + (closed ? 1 : 0);
  // The curve is built whole and handed over once: a polyline read from a
  // file keeps no working source points, as one opened from a drawing.
  // Room for one vertex more than the file's, as the curve always had.
  const int capacity = static_cast<int>(count) + 1;
  GeoCurvePtr curve;
  if (total < 2) {
    curve = NewPolylineWithCapacity(GeoPoint{at(0).x, at(0).y}, capacity);
  } else if ((curve = NewPolylineCurveRaw(capacity, static_cast<int>(total)))) {
    // The vertices written in place: their bounds are worked out once, below,
    // not segment by segment on the way as well.
    GeoVertex* v = CurvePolyline(curve.get())->first.verts;
    for (size_t i = 0; i < count; ++i) v[i] = GeoVertex{at(i).x, at(i).y, i + 1 < total ? bulgeOf(at(i).bulge) : 0.0};
    if (closed) v[count] = GeoVertex{at(0).x, at(0).y, 0.0};
    curve->bounds = GeoBox{v[0].x, v[0].y, v[0].x, v[0].y};
  }
  if (!curve) return;
  e.SetPolylineCurve(std::move(curve));
  e.UpdateBounds();
}

void ImportSpline(CQvxCurve& e, const DxfSplineData& s, const DxfEntityHeader& h) {
  const bool closed = (s.flags & 1) != 0;
  if (!s.fitPoints.empty()) {
    std::vector<DxfPoint3> fit = InFileOrder(s.fitPoints, h);
    if (closed && fit.size() > 2) fit.pop_back();
    if (fit.size() < 2) return;
    CPointArray points;
    for (const auto& p : fit) points.AddPoint(p.x, p.y);
    if (closed) {
      e.MakeClosedSpline(points);
      return;
    }
    auto tangentScale = [](const DxfPoint3& a, const DxfPoint3& b) {
      const double d = std::hypot(b.x - a.x, b.y - a.y);
      return std::isinf(d) ? std::numeric_limits<double>::infinity() : d;
    };
    const double d0 = tangentScale(fit[0], fit[1]), d1 = tangentScale(fit[fit.size() - 2], fit.back());
    const CPoint2D t0(s.startTangent.x * d0, s.startTangent.y * d0), t1(s.endTangent.x * d1, s.endTangent.y * d1);
    if (std::hypot(t0.x, t0.y) > 0 && std::hypot(t1.x, t1.y) > 0)
      e.MakeSpline(points, t0, t1);
    else
      e.MakeSplineFromPoints(points);
    return;
  }
  const std::vector<DxfPoint3> control = InFileOrder(s.controlPoints, h);
  if (control.size() < 2) return;
  CPointArray points;
  for (const auto& p : control) points.AddPoint(p.x, p.y);
  const std::vector<double> knots = InFileOrder(s.knots, h), weights = InFileOrder(s.weights, h);
  // Knots that do not fit the points are no knots: the clamped uniform ones.
  const bool knotsFit = knots.size() == control.size() + static_cast<size_t>(std::max<int>(0, s.degree)) + 1;
  e.MakeFromBSpline(points, weights, knotsFit ? std::span<const double>(knots) : std::span<const double>(), s.degree,
                    s.flags);
}

bool LineCrossing(const CPoint2D& a1, const CPoint2D& a2, const CPoint2D& b1, const CPoint2D& b2, CPoint2D& out) {
  const double dx1 = a2.x - a1.x, dy1 = a2.y - a1.y, dx2 = b2.x - b1.x, dy2 = b2.y - b1.y;
  const double d = dx1 * dy2 - dy1 * dx2;
  if (std::fabs(d) < kImportTiny) return false;
  const double t = ((b1.x - a1.x) * dy2 - (b1.y - a1.y) * dx2) / d;
  out = CPoint2D(a1.x + t * dx1, a1.y + t * dy1);
  return true;
}

// Mode of a linear dimension: 1 horizontal, 2 vertical, 3 aligned, 4 rotated.
int LinearMode(uint32_t type, double rotation) {
  if ((type & 7) == 1) return 3;
  const double r = std::remainder(rotation, std::numbers::pi);
  if (std::fabs(r) <= kImportTiny) return 1;
  if (std::fabs(std::fabs(r) - std::numbers::pi / 2) <= kImportTiny) return 2;
  return 4;
}

void ImportDimension(const DxfStore* store, CQvxCurves& target, CQvxCurve& e, const DxfDimensionData& d) {
  CDimensionStyle style;
  if (drawing::CDimensionStyleTable* table = target.GetDimStyles(); table && table->GetCount() > 0) {
    const CDimensionStyle* s = table->FindByName(d.dimStyleName);
    if (!s) s = table->GetAt(0);
    if (s) style = *s;
  }
  // The file's style of that name wins over a program style that had the
  // name first (a new drawing's "Standard").
  if (const DxfDimStyleRecord* record = DxfStoreDimStyleById(store, d.dimStyleId))
    ApplyDimStyleRecord(*record, style);
  ApplyDimOverrides(d, style);
  const CPoint2D p10 = P(d.definition), p11 = P(d.points[0]), p13 = P(d.points[2]), p14 = P(d.points[3]),
                 p15 = P(d.points[4]), p16 = P(d.points[5]);
  const double rotation = d.rotation * kDegree, textAngle = d.textRotation * kDegree;
  const bool textAngleFixed = std::fabs(d.textRotation) > kImportTiny;
  // The kind comes from the low bits; 32 (block used), 64 (x ordinate) and
  // 128 (user text position) are flags.
  switch (d.type & 7) {
    case 0:
    case 1: {
      dimensions::LinearDimDefinition def;
      def.first = p13;
      def.second = p14;
      def.dimLinePoint = p10;
      const int mode = LinearMode(d.type, rotation);
      def.orientation = static_cast<int16_t>(mode);
      def.dimLineAngle = mode == 3 ? std::atan2(p14.y - p13.y, p14.x - p13.x) : rotation;
      def.textAngle = textAngle;
      def.textAngleFixed = textAngleFixed;
      def.text = d.textOverride;
      dimensions::MakeLinearDimension(e, def, style);
      break;
    }
    case 2: {
      // Two lines: 13-14 and 15-10, the arc through 16.
      CPoint2D vertex;
      if (!LineCrossing(p13, p14, p15, p10, vertex)) return;
      dimensions::MakeTwoLineAngularDimension(e, {p13, p14}, {p15, p10}, p16, false, d.textOverride, style);
      break;
    }
    case 5:
      dimensions::MakeAngularDimension(e, p15, p13, p14, p10, textAngle, textAngleFixed, d.textOverride, style);
      break;
    case 3:
    case 4: {
      const bool diameter = (d.type & 7) == 3;
      dimensions::RadialDimDefinition def;
      def.centre = diameter ? CPoint2D((p10.x + p15.x) / 2, (p10.y + p15.y) / 2) : p10;
      if (std::hypot(p15.x - def.centre.x, p15.y - def.centre.y) <= kImportTiny) return;
      def.circlePoint = p15;
      def.textPosition = p11;
      def.textAngle = textAngle;
      def.textAngleFixed = textAngleFixed;
      def.diameter = diameter;
      def.text = d.textOverride;
      dimensions::MakeRadialDimension(e, def, style);
      break;
    }
    case 6: {
      dimensions::OrdinateDimDefinition def;
      def.origin = p10;
      def.feature = p13;
      def.textPosition = p14;
      def.datum = (d.type & 64) ? dimensions::OrdinateDatum::X : dimensions::OrdinateDatum::Y;
      def.textAngle = textAngle;
      def.textAngleFixed = textAngleFixed;
      def.text = d.textOverride;
      dimensions::MakeOrdinateDimension(e, def, style);
      break;
    }
    default:
      break;
  }
}

void ImportLeader(DxfStore* store, CQvxCurve& e, const DxfLeaderData& leader, const DxfEntityHeader& h) {
  const std::vector<DxfVertex> vertices = InFileOrder(leader.vertices, h);
  const double arrow = leader.arrowSize > 1e-6 ? leader.arrowSize : DxfStoreDimAsz(store);
  if (vertices.size() < 2 || arrow < 1e-6) return;
  CDimensionStyle style;
  style.arrowSize = static_cast<float>(arrow);
  style.leaderArrowhead = drawing::ArrowheadKind::ClosedBlank;
  std::vector<CPoint2D> points;
  for (const auto& p : vertices) points.emplace_back(p.x, p.y);
  dimensions::MakeLeader(e, points, false, style, dimensions::LeaderSettings{});
}

void ImportSolid(CQvxCurve& e, const DxfSolidData& s) {
  auto temp = CQvxCurve::ConstructTemp();
  const auto& c = s.corners;
  temp->StartPolyline(P(c[0]));
  for (const DxfPoint3& p : {c[1], c[3], c[2], c[0]}) temp->AddVertex(P(p));
  e.MakeRegion(*temp, false, false, 0);
}

// The ATTRIBs of an INSERT become the reference's attributes, their values
// entered. The file places them in the drawing; the reference holds them in
// its block's coordinates.
void ImportAttributes(CQvxCurve& ref, const DxfInsertData& ins) {
  CBlockRefData* b = ref.GetBlockRefData();
  if (!b || !b->attributes) return;
  const CMatrix2D m = drawing::GetBlockRefMatrix(ref);
  const double a = m.GetCoefficient(0, 0), bb = m.GetCoefficient(0, 1), c = m.GetCoefficient(0, 2);
  const double d = m.GetCoefficient(1, 0), ee = m.GetCoefficient(1, 1), f = m.GetCoefficient(1, 2);
  const double det = a * ee - bb * d;
  if (std::fabs(det) < 1e-300) return;
  auto toBlock = [&](const DxfPoint3& p) {
    const double x = p.x - c, y = p.y - f;
    return CPoint2D((ee * x - bb * y) / det, (-d * x + a * y) / det);
  };
  const double scale = std::sqrt(std::fabs(det));
  for (const DxfAttribValue& v : ins.attributes) {
    CQvxCurve* at = b->attributes->GetAt(b->attributes->AddNew());
    if (!at) continue;
    at->SetKind(drawing::kKindAttribute);
    auto data = std::make_unique<CAttributeData>();
    data->tag = v.tag;
    data->value = v.value;
    data->instance = 1;
    data->hidden = (v.flags & 1) ? 1 : 0;
    data->fixed = (v.flags & 2) ? 1 : 0;
    const int code = dxf::TextAlignmentCode(v.alignment);
    // As a TEXT: placed by its first point when left-aligned, else by its second.
    data->alignment = code < 0 || code == 2 ? toBlock(v.insertion) : toBlock(v.alignPoint);
    data->insertion = data->alignment;
    data->alignCode = code < 0 ? 2 : code;
    data->rotation = (v.rotation - ins.rotation) * kDegree;
    data->style.name = "FromDxf";
    data->style.font = "Arial";
    data->style.height = static_cast<float>(kTextHeightFactor * v.height / scale);
    data->style.widthFactor = v.widthFactor > 0.0001 ? static_cast<float>(v.widthFactor) : 1.0f;
    at->SetCurve(drawing::NewPolylineFromXY(data->insertion.x, data->insertion.y));
    at->SetPayload(std::move(data));
    // Its outline and width, so that the value is drawn at its size; the
    // file's alignment point stays what the export writes back.
    const CPoint2D alignment = at->GetAttributeData()->alignment;
    display::UpdateTextGeometry(*at);
    at->GetAttributeData()->alignment = alignment;
  }
  drawing::RegenBlockRef(ref);
}

void ImportInsert(DxfStore* store, CQvxCurves& target, CQvxCurves& top, CQvxCurve& e, const DxfInsertData& ins,
                  const Common& common) {
  const int index = ins.blockId >= 0 ? DxfStoreBlockIndex(store, static_cast<uint32_t>(ins.blockId))
                                     : DxfStoreBlockIndexByName(store, ins.blockName);
  const DxfBlockRecord* block = DxfStoreBlockAt(store, index);
  const DxfEntityList* entities = DxfStoreEntities(store, index);
  if (!block || !entities || entities->empty() || !top.GetBlocks()) return;
  CBlockDefinition* def = top.GetBlocks()->Find(block->name);
  if (!def) {
    static int nesting = 0;
    if (nesting >= kMaxBlockNesting) return;
    def = top.GetBlocks()->Add(top, block->name);
    if (!def) return;
    def->basePoint = P(block->base);
    def->text1 = block->description;
    ++nesting;
    for (const DxfStoredEntity& entity : *entities) {
      DxfEntityHeader h = entity.header;
      if (h.colour == 0) h.colour = static_cast<int16_t>(ExportColour(common.colour));
      ImportDxfDrawing(store, *def->entities, top, h, entity.payload);
    }
    --nesting;
  }
  // Offset 0: the definition's base point lands on the insertion point.
  drawing::MakeBlockReference(e, *def, nullptr, target, P(ins.insertion), 0, 0, ins.scaleX, ins.scaleY,
                              ins.rotation * kDegree);
  if (!ins.attributes.empty()) ImportAttributes(e, ins);
}

TextStyle TextStyleOf(const DxfStore* store, const DxfTextData& t, double factor, bool full) {
  TextStyle style;
  style.name = "FromDxf";
  style.font = "Arial";
  style.height = static_cast<float>(factor * t.height);
  style.widthFactor = static_cast<float>(full && t.widthFactor > 0.0001 ? t.widthFactor : 1.0);
  if (const DxfTextStyleRecord* s = DxfStoreTextStyleById(store, t.textStyleId)) {
    if (t.height <= 0) style.height = static_cast<float>(factor * s->lastHeight);
    if (full && !s->name.empty()) style.name = s->name;
    if (const std::string font = FontNameOfFile(s->fontFile); !font.empty()) style.font = font;
    style.obliqueAngle = static_cast<float>(s->obliqueAngle * kDegree);
    style.widthFactor = static_cast<float>(s->widthFactor > 0.0001 ? s->widthFactor : 1.0);
    if (full) {
      style.backwards = (s->generationFlags & 2) ? 1 : 0;
      style.upsideDown = (s->generationFlags & 4) ? 1 : 0;
    }
  }
  return style;
}

// The DXF name of a store kind, as the summary names it.
std::string_view KindName(DxfStoreKind kind) {
  switch (kind) {
    case DxfStoreKind::Line: return "LINE";
    case DxfStoreKind::Point: return "POINT";
    case DxfStoreKind::Circle: return "CIRCLE";
    case DxfStoreKind::Ellipse: return "ELLIPSE";
    case DxfStoreKind::Spline: return "SPLINE";
    case DxfStoreKind::Text: return "TEXT";
    case DxfStoreKind::Arc: return "ARC";
    case DxfStoreKind::Solid: return "SOLID";
    case DxfStoreKind::Insert: return "INSERT";
    case DxfStoreKind::Polyline: return "POLYLINE";
    case DxfStoreKind::Dimension: return "DIMENSION";
    case DxfStoreKind::MText: return "MTEXT";
    case DxfStoreKind::Leader: return "LEADER";
    default: return "?";
  }
}

void ReportProgress() {
  Progress& p = ImportProgress();
  if (!p.window || p.total == 0) return;
  const int percent = static_cast<int>(p.done * 100 / p.total);
  if (percent > p.last) {
    p.last = percent;
    p.window->SetPosition(percent);
  }
}

}  // namespace

ImportLookupScope::ImportLookupScope() : cache_(std::make_unique<LookupCache>()), outer_(ActiveLookup()) {
  ActiveLookup() = cache_.get();
}

ImportLookupScope::~ImportLookupScope() { ActiveLookup() = outer_; }

int TextAlignmentCode(uint16_t word) {
  const int h = word & 0xFF, v = word >> 8;
  struct Row {
    int h, v, code;
  };
  static constexpr Row kTable[] = {{0, 0, 2},  {1, 0, 3},  {2, 0, 5},  {4, 0, 4},  {0, 1, 13},
                                   {1, 1, 14}, {2, 1, 15}, {0, 2, 10}, {1, 2, 11}, {2, 2, 12},
                                   {0, 3, 7},  {1, 3, 8},  {2, 3, 9}};
  for (const Row& r : kTable)
    if (r.h == h && r.v == v) return r.code;
  return -1;
}

uint16_t TextAlignmentWord(int code) {
  struct Row {
    int code, h, v;
  };
  static constexpr Row kTable[] = {{3, 1, 0},  {4, 4, 0},  {5, 2, 0},  {7, 0, 3},  {8, 1, 3},
                                   {9, 2, 3},  {10, 0, 2}, {11, 1, 2}, {12, 2, 2}, {13, 0, 1},
                                   {14, 1, 1}, {15, 2, 1}};
  for (const Row& r : kTable)
    if (r.code == code) return static_cast<uint16_t>(r.h | (r.v << 8));
  return 0;
}

int16_t ImportColour(int dxfColour) {
  if (dxfColour == 256) return -1;
  if (dxfColour == 0) return -2;
  return static_cast<int16_t>(dxfColour);
}

int ExportColour(int colour) {
  if (colour == -2) return 0;
  if (colour == -1) return 256;
  return colour;
}

std::string FontNameOfFile(std::string_view fontFile) {
  return std::string(fontFile.substr(0, fontFile.find('.')));
}

ImportLeftOut& ImportLeftOutCount() {
  static ImportLeftOut count;
  return count;
}

void ResetImportLeftOut() { ImportLeftOutCount() = ImportLeftOut{}; }

std::vector<std::string> ImportLeftOutSummary(const ImportLeftOut& count) {
  using platform::text::StrFormat;
  std::vector<std::string> lines;
  auto line = [&](int n, int id) {
    if (n > 0) lines.push_back(StrFormat(platform::LoadText(id).c_str(), n));
  };
  line(count.zeroLines, platform::text_id::kDxfImportZeroLines);
  line(count.hiddenLayer, platform::text_id::kDxfImportHiddenLayers);
  line(count.emptyTexts, platform::text_id::kDxfImportEmptyTexts);
  line(count.noBlock, platform::text_id::kDxfImportNoBlock);
  if (!count.notMade.empty()) {
    int total = 0;
    std::string kinds;
    for (const auto& [name, n] : count.notMade) {
      total += n;
      if (!kinds.empty()) kinds += ", ";
      kinds += name + ' ' + std::to_string(n);
    }
    lines.push_back(StrFormat(platform::LoadText(platform::text_id::kDxfImportNotMade).c_str(), total, kinds.c_str()));
  }
  line(count.attributes, platform::text_id::kDxfImportAttributes);
  return lines;
}

}  // namespace dxf

using namespace dxf;

int ImportDxfEntities(DxfStore* store, CQvxCurves& collection, platform::Progress* window) {
  if (!store) return 0;
  Progress& p = ImportProgress();
  p = Progress{};
  p.window = window;
  if (window) window->SetPosition(0);
  const DxfEntityList* entities = DxfStoreEntities(store, -1);
  if (!entities) return 1;
  p.total = entities->size();
  const ImportLookupScope lookups;
  for (const DxfStoredEntity& entity : *entities) {
    const bool stop = window && window->Cancelled();
    ImportDxfDrawing(store, collection, collection, entity.header, entity.payload);
    ++p.done;
    if (stop) break;
  }
  p.window = nullptr;
  return 1;
}

void ImportDxfDrawing(DxfStore* store, CQvxCurves& target, CQvxCurves& top, const DxfEntityHeader& h,
                      const DxfPayload& payload) {
  const bool topLevel = &target == &top;
  if (topLevel) ReportProgress();
  // Paper space is left out of the model, as the preview leaves it out.
  if (h.deleted || h.paperSpace >= 1) return;
  // Only the model's own entities are counted: a block's are met once for
  // all its references, a dimension's drawn parts are rebuilt anyway.
  ImportLeftOut* count = topLevel ? &ImportLeftOutCount() : nullptr;
  // Hidden layers are told by the looked-up properties, once per layer.
  const Common common = CommonProperties(store, target, h);
  if (common.hidden) {
    if (count) ++count->hiddenLayer;
    return;
  }
  const int before = target.GetCount();
  int* cause = nullptr;  // why nothing was added, when not for want of geometry
  switch (h.kind) {
    case DxfStoreKind::Line: {
      const auto* l = DxfPayloadIf<DxfLineData>(payload);
      if (l && std::fabs(l->end.x - l->start.x) + std::fabs(l->end.y - l->start.y) <= kImportTiny) {
        if (count) cause = &count->zeroLines;
        break;
      }
      if (l) AddEntity(target, common)->MakeSegment(P(l->start), P(l->end), 1);
      break;
    }
    case DxfStoreKind::Arc: {
      const auto* a = DxfPayloadIf<DxfArcData>(payload);
      if (!a) break;
      const double a1 = a->startAngle * kDegree;
      double a2 = a->endAngle * kDegree;
      while (a2 < a1) a2 += 2 * std::numbers::pi;
      CQvxCurve* e = AddEntity(target, common);
      if (a->radius > kImportTiny && a2 - a1 > kImportTiny && a2 - a1 < 2 * std::numbers::pi - kImportTiny)
        e->MakeArcEntity(P(a->centre), a->radius, a1, a2 - a1, 1);
      break;
    }
    case DxfStoreKind::Circle: {
      const auto* c = DxfPayloadIf<DxfCircleData>(payload);
      // The reader leaves out circles without a radius; none is made here either.
      if (c && c->radius > kImportTiny) AddEntity(target, common)->MakeCircle(P(c->centre), c->radius);
      break;
    }
    case DxfStoreKind::Point: {
      const auto* pt = DxfPayloadIf<DxfPointData>(payload);
      if (pt) AddEntity(target, common)->MakePoint(P(pt->point), 0, 0, 5.0, "", 0.0);
      break;
    }
    case DxfStoreKind::Ellipse: {
      const auto* el = DxfPayloadIf<DxfEllipseData>(payload);
      if (!el) break;
      const double major = std::hypot(el->majorAxis.x, el->majorAxis.y);
      const double minor = major * el->ratio, angle = std::atan2(el->majorAxis.y, el->majorAxis.x);
      CQvxCurve* e = AddEntity(target, common);
      if (std::fabs(el->startParam) <= kImportTiny && std::fabs(el->endParam - 2 * std::numbers::pi) <= kImportTiny)
        e->MakeEllipse(P(el->centre), major, minor, angle);
      else
        e->MakeEllipticalArc(P(el->centre), major, minor, angle, el->startParam, el->endParam, true, true);
      break;
    }
    case DxfStoreKind::Polyline: {
      const auto* pl = DxfPayloadIf<DxfPolylineData>(payload);
      if (pl && !pl->vertices.empty()) ImportPolyline(*AddEntity(target, common), *pl, h);
      break;
    }
    case DxfStoreKind::Spline: {
      const auto* s = DxfPayloadIf<DxfSplineData>(payload);
      if (s) ImportSpline(*AddEntity(target, common), *s, h);
      break;
    }
    case DxfStoreKind::Text:
    case DxfStoreKind::MText:
      if (const auto* t = DxfPayloadIf<DxfTextData>(payload)) {
        if (h.kind == DxfStoreKind::Text)
          ImportDxfText(store, target, h, *t);
        else
          ImportDxfMText(store, target, h, *t);
        if (count && target.GetCount() == before && t->text.find_first_not_of(" \t\r\n") == std::string::npos)
          cause = &count->emptyTexts;
      }
      break;
    case DxfStoreKind::Solid:
      if (const auto* s = DxfPayloadIf<DxfSolidData>(payload)) ImportSolid(*AddEntity(target, common), *s);
      break;
    case DxfStoreKind::Insert:
      if (const auto* ins = DxfPayloadIf<DxfInsertData>(payload)) {
        // The block's own entities go in first: add the reference after them.
        const int index = ins->blockId >= 0 ? DxfStoreBlockIndex(store, static_cast<uint32_t>(ins->blockId))
                                            : DxfStoreBlockIndexByName(store, ins->blockName);
        const DxfEntityList* list = DxfStoreEntities(store, index);
        if (!list || list->empty()) {
          if (count) cause = &count->noBlock;
          break;
        }
        ImportInsert(store, target, top, *AddEntity(target, common), *ins, common);
        if (count && target.GetCount() > before) count->attributes += static_cast<int>(ins->attributes.size());
      }
      break;
    case DxfStoreKind::Dimension:
      if (const auto* d = DxfPayloadIf<DxfDimensionData>(payload)) {
        const int index = DxfStoreBlockIndex(store, d->blockId);
        const DxfEntityList* list = DxfStoreEntities(store, index);
        if (!list || list->empty()) {
          if (count) cause = &count->noBlock;
          break;
        }
        ImportDimension(store, target, *AddEntity(target, common), *d);
      }
      break;
    case DxfStoreKind::Leader:
      if (const auto* l = DxfPayloadIf<DxfLeaderData>(payload)) ImportLeader(store, *AddEntity(target, common), *l, h);
      break;
    default:
      break;
  }
  // Only what this call added is checked: an entity that was there before stays.
  if (target.GetCount() > before) {
    CQvxCurve* last = target.GetAt(target.GetCount() - 1);
    if (last && !last->GetCurve()) target.RemoveLast();
  }
  if (!count || target.GetCount() > before) return;
  if (cause) {
    ++*cause;
    return;
  }
  const std::string kind(KindName(h.kind));
  auto it = std::find_if(count->notMade.begin(), count->notMade.end(), [&](const auto& k) { return k.first == kind; });
  if (it == count->notMade.end())
    count->notMade.emplace_back(kind, 1);
  else
    ++it->second;
}

void ImportDxfText(DxfStore* store, CQvxCurves& target, const DxfEntityHeader& h, const DxfTextData& t) {
  std::string text = t.text;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (text.empty() || LayerHidden(store, h.layerId)) return;
  const TextStyle style = TextStyleOf(store, t, kTextHeightFactor, true);
  int code = TextAlignmentCode(t.alignment);
  CPoint2D position = P(t.alignPoint);
  double angle = t.rotation * kDegree, width = 0.0;
  if (code < 0 || code == 2) {
    code = 2;
    position = P(t.insertion);
  }
  // ALIGNED and FIT run from the first point to the second, the height or
  // the width fitted to that length.
  const int horizontal = t.alignment & 0xFF;
  const double run = std::hypot(t.alignPoint.x - t.insertion.x, t.alignPoint.y - t.insertion.y);
  if ((horizontal == kDxfAligned || horizontal == kDxfFit) && (t.alignment >> 8) == 0 && run > kImportTiny) {
    code = static_cast<int>(horizontal == kDxfAligned ? display::TextAlignment::Align : display::TextAlignment::Fit);
    position = P(t.insertion);
    angle = std::atan2(t.alignPoint.y - t.insertion.y, t.alignPoint.x - t.insertion.x);
    width = run;
  }
  const Common common = CommonProperties(store, target, h);
  CQvxCurve* e = AddEntity(target, common);
  display::MakeText(*e, DxfTranslateControlCodes(text), position, angle, width, style.height, code, style);
}

void ImportDxfMText(DxfStore* store, CQvxCurves& target, const DxfEntityHeader& h, const DxfTextData& t) {
  if (LayerHidden(store, h.layerId)) return;
  const TextStyle style = TextStyleOf(store, t, kMTextHeightFactor, false);
  int code = TextAlignmentCode(t.alignment);
  if (code < 0) code = 2;
  // Each paragraph wrapped at the reference width, measured in the text's
  // own style as it is drawn.
  std::vector<std::string> lines;
  for (const std::string& paragraph : DxfSplitMTextLines(DxfTranslateControlCodes(t.text))) {
    if (!(t.widthFactor > kImportTiny)) {
      lines.push_back(paragraph);
      continue;
    }
    for (std::string& line : DxfWrapParagraph(paragraph, t.widthFactor, [&](const std::string& s) {
           return display::MeasureText(style, s).width * style.height / display::kTextMeasureHeight * style.widthFactor;
         }))
      lines.push_back(std::move(line));
  }
  const Common common = CommonProperties(store, target, h);
  const double angle = t.rotation * kDegree;
  const double step = kMTextLineSpacing * (style.height / kMTextHeightFactor);
  for (size_t i = 0; i < lines.size(); ++i) {
    // A line of blanks shows nothing, as a TEXT of blanks.
    if (lines[i].find_first_not_of(" \t") == std::string::npos) continue;
    // Each line one spacing below the one before, across the text's direction.
    const double d = step * static_cast<double>(i);
    const CPoint2D at(t.insertion.x + d * std::sin(angle), t.insertion.y - d * std::cos(angle));
    CQvxCurve* e = AddEntity(target, common);
    if (!display::MakeText(*e, lines[i], at, angle, 0.0, style.height, code, style))
      target.RemoveLast();
    else
      e->GetTextData()->fromDxfMText = 1;
  }
}
