/*
 * Places spars across a wing's stations and turns them into cut-outs in the ribs and hot-wire cuts
 * in the foam blocks. ApplyAll drives the work: Compute settles a spar's two end values,
 * interpolates between them at each station and bay side, and leaves a tagged section outline and
 * clip outline there. Those tagged shapes link the steps: ApplySpars copies them into the sections
 * as regions, and MakeCuts pairs the facing sides of neighbouring stations into one wire cut. The
 * order matters, since the later steps read what Compute left in the spar.
 */
#include "wing_geometry/spar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numbers>

#include "drawing/entity_list_operations.h"
#include "drawing/entity_offset.h"
#include "drawing/linear_tolerance.h"
#include "foam_blocks/foam_block.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "wing/section_pickers.h"
#include "wing/station.h"
#include "wing/stored_ids.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"
#include "wing_geometry/bay_shapes.h"
#include "wing_geometry/wing_parts.h"

namespace {

constexpr double kTinyValue = 1e-7;
constexpr double kMaxAngle = 1.0471975511965976;  // 60 degrees, for rotations and sweeps
constexpr double kSmallestSizeMM = 0.5;
constexpr double kLeastHeightFraction = 0.05, kMostHeightFraction = 0.9;
constexpr double kShortestChordMM = 0.1;
// Below this span between root and tip the sweep cannot be measured.
constexpr double kShortestSweepSpanMM = 5.0;
// A shaped spar where the snap outline is not crossed.
constexpr double kShapedFallbackHeightMM = 2.0;
// The clip is opened up to the outline grown by the entry distance plus this.
constexpr double kClipClearanceMM = 2.0;
constexpr int kPieceFill = 5, kPhantomFill = 151, kPhantomLine = 253, kPhantomTransparency = 90;
constexpr int kPhantomSlot = 4;  // working integer of the phantom mark

// A rib crosses a swept spar at an angle, so x distances from about grow by 1 / cos(sweep): 5 mm
// becomes 10 at 60 degrees.
double Stretch(double x, double about, double sweep) { return about + (x - about) / std::cos(sweep); }

CPoint2D Rotate(const CPoint2D& p, const CPoint2D& about, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = p.x - about.x, dy = p.y - about.y;
  return CPoint2D(about.x + c * dx - s * dy, about.y + s * dx + c * dy);
}

CCentina* StationAt(const CPannelli& panels, int panel, int station) {
  if (panel < 0 || panel >= panels.GetSize()) return nullptr;
  const CCentine& list = panels.items[static_cast<size_t>(panel)]->Centine;
  if (station < 0 || station >= list.GetSize()) return nullptr;
  return list.items[static_cast<size_t>(station)].get();
}

void Polyline(CQvxCurve& entity, const std::vector<CPoint2D>& points) {
  entity.Reset(false, false);
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0) entity.StartPolyline(points[i]);
    else entity.AddVertex(points[i]);
  }
}

// A stored value that is infinite or not a number is ignored, and the present one stays.
void ReadDouble(CSettingsFile& file, const std::string& section, const char* key, double& value) {
  const double read = file.GetDouble(section, key, value);
  if (std::isfinite(read)) value = read;
}

// The tag lets MakeCuts and ApplySpars find the outline again by panel, station and side. The
// builders call this anew whenever they have redrawn a clip.
void MarkOutline(CQvxCurve& e, const CPannello& panel, const CCentina& station, int side, bool phantom) {
  TagEntityWithStation(e, panel, station, side);
  e.Work().workInts[kPhantomSlot] = phantom ? 1 : 0;
}

// While a list applies its spars the sections stand still, so a station's
// outline grown by one distance is the same for every spar and both sides:
// it is offset once per application.
struct GrownOutline {
  // largest points into pieces. The list sits on the heap, so the pointer stays valid when this
  // struct is moved into the cache. A null largest records that the outline could not be grown.
  std::unique_ptr<CQvxCurves> pieces;
  const CQvxCurve* largest = nullptr;
};
using GrownOutlineCache = std::map<std::pair<const CQvxCurve*, double>, GrownOutline>;
thread_local GrownOutlineCache* activeGrownOutlines = nullptr;

// Puts its own cache in force for this thread and brings back the earlier one at the end. Copying
// is barred because activeGrownOutlines holds the address of cache_.
class GrownOutlineScope {
 public:
  GrownOutlineScope() : previous_(activeGrownOutlines) { activeGrownOutlines = &cache_; }
  ~GrownOutlineScope() { activeGrownOutlines = previous_; }
  GrownOutlineScope(const GrownOutlineScope&) = delete;
  GrownOutlineScope& operator=(const GrownOutlineScope&) = delete;

 private:
  GrownOutlineCache cache_;
  GrownOutlineCache* previous_;
};

GrownOutline GrowOutline(const CQvxCurve& outline, double grow) {
  GrownOutline g;
  g.pieces = std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{});
  if (!drawing::OffsetRegion(outline, *g.pieces, grow, false) || g.pieces->GetCount() == 0) return g;
  g.largest = g.pieces->GetAt(0);
  for (int i = 1; i < g.pieces->GetCount(); ++i)
    if (g.pieces->GetAt(i)->GetArea() > g.largest->GetArea()) g.largest = g.pieces->GetAt(i);
  return g;
}

// The crossings of the provisional clip with the external outline grown by
// the given distance, in order of x.
bool GrownOutlineCrossings(const CQvxCurve& outline, const CQvxCurve& clip, double grow, CPointArray& hits) {
  GrownOutline own;
  // Points at the local result or at a cache node. Nodes of a std::map do not move, so later
  // insertions leave the pointer valid.
  const GrownOutline* grown = &own;
  if (activeGrownOutlines) {
    const auto key = std::make_pair(&outline, grow);
    auto found = activeGrownOutlines->find(key);
    if (found == activeGrownOutlines->end()) found = activeGrownOutlines->emplace(key, GrowOutline(outline, grow)).first;
    grown = &found->second;
  } else {
    own = GrowOutline(outline, grow);
  }
  if (!grown->largest) return false;
  hits.RemoveAll();
  clip.Intersect(*grown->largest, hits, false);
  // An open clip should leave the grown outline through its two long sides, once each. Another
  // count means the opening does not reach out cleanly, and the builder reports failure. Callers
  // rely on hits[0] having the smaller x.
  if (hits.GetSize() != 2) return false;
  if (hits[0].x > hits[1].x) std::swap(hits[0], hits[1]);
  return true;
}

}  // namespace

bool IsPhantomOutline(const CQvxCurve& entity) {
  const CEntityWork* w = entity.FindWork();
  return w && w->workInts[kPhantomSlot] != 0;
}

// The builders store 2 * (w + h) here, the perimeter of the spar's own box and not the length of
// the opened clip.
double ClipPerimeterValue(const CQvxCurve& entity) {
  const CEntityWork* w = entity.FindWork();
  return w ? w->workValue1 : 0.0;
}

// The inverse of the switch in ComputeEndX; the two must change together. With a chord of 200, x =
// 150 is 50 from the trailing edge, and 90 from a greatest thickness at 60.
double SparDxFromX(int tipoPosX, double x, const CCentina& station) {
  const CPanelSection& s = station.Section;
  switch (static_cast<SparPosX>(tipoPosX)) {
    case SparPosX::TrailingEdge: return s.ChordMM - x;
    case SparPosX::MaxThickness: return x - s.MaxThicknessX;
    case SparPosX::Highest: return x - s.UpperTop.x;
    case SparPosX::Lowest: return x - s.LowerBottom.x;
    default: return x;
  }
}

// ---- CSpar: records -------------------------------------------------------------

CSpar::CSpar() : Nome(platform::LoadText(platform::text_id::kUnnamed)) {}

void CSpar::CopyFrom(const CSpar& o) {
  static_cast<CRangeElement&>(*this) = o;
  Nome = o.Nome, Sigla = o.Sigla, IdWizard = o.IdWizard;
  TipoPosX = o.TipoPosX, TipoPosY = o.TipoPosY, TipoAngle = o.TipoAngle, TipoShape = o.TipoShape;
  TAPERED = o.TAPERED, LEFT_AND_RIGHT = o.LEFT_AND_RIGHT, LARGE_CLIP = o.LARGE_CLIP, DX_PERC = o.DX_PERC;
  STRAIGHT_X = o.STRAIGHT_X, STRAIGHT_Y = o.STRAIGHT_Y, ASSUMES_WASHOUT_ANGLE = o.ASSUMES_WASHOUT_ANGLE;
  PHANTOM = o.PHANTOM, SPLITS_HOLES = o.SPLITS_HOLES, USE_SWEEP_ANGLE = o.USE_SWEEP_ANGLE, EXTENDED = o.EXTENDED;
  xSizeMM0 = o.xSizeMM0, xSizeMM1 = o.xSizeMM1, ySizeMM0 = o.ySizeMM0, ySizeMM1 = o.ySizeMM1;
  ySizePerc0 = o.ySizePerc0, ySizePerc1 = o.ySizePerc1, dxPerc0 = o.dxPerc0, dxPerc1 = o.dxPerc1;
  dxMM0 = o.dxMM0, dxMM1 = o.dxMM1, dyMM0 = o.dyMM0, dyMM1 = o.dyMM1, Angle0 = o.Angle0, Angle1 = o.Angle1;
  SweepAngle = o.SweepAngle, APPLY_TO_CENTINE = o.APPLY_TO_CENTINE;
  ModoInOut.CopyFrom(o.ModoInOut);
  Material.CopyFrom(o.Material);
  // The lists are emptied before they are refilled, so o must be another spar.
  for (auto [to, from] : {std::pair{&SectionOutlines, &o.SectionOutlines}, std::pair{&ClipOutlines, &o.ClipOutlines}}) {
    to->RemoveAll();
    for (int i = 0; i < from->GetCount(); ++i) to->AddCopy(*from->GetAt(i), nullptr, -999);
  }
  ends_ = o.ends_;
  Id = o.Id;
}

std::string CSpar::SectionName(const std::string& prefix, int index) {
  return prefix + platform::text::StrFormat("Spar_#%i", index);
}

// Each read passes the present value as its default, so a missing key keeps what the spar already
// had. Id is the exception and becomes 0.
void CSpar::Load(CSettingsFile& f, int index, const std::string& prefix) {
  const std::string s = SectionName(prefix, index);
  Id = f.GetInt(s, "Id", 0);
  f.GetString(Nome, s, "Nome", Nome);
  f.GetString(Sigla, s, "Sigla", Sigla);
  IdWizard = f.GetInt(s, "IdWizard", IdWizard);
  CRangeElement::Load(f, s);
  TipoPosX = f.GetInt(s, "TipoPosX", TipoPosX);
  TipoPosY = f.GetInt(s, "TipoPosY", TipoPosY);
  TipoAngle = f.GetInt(s, "TipoAngle", TipoAngle);
  // Caps a stored number above the last known shape.
  TipoShape = std::min(f.GetInt(s, "TipoShape", TipoShape), static_cast<int>(SparShape::Shaped));
  // Flags and keys are matched by position, as are the values and their keys below. An entry added
  // to one array needs its partner at the same place, and the same key in Save.
  int* flags[] = {&TAPERED, &LEFT_AND_RIGHT, &LARGE_CLIP, &DX_PERC, &STRAIGHT_X, &STRAIGHT_Y,
                  &ASSUMES_WASHOUT_ANGLE, &PHANTOM, &SPLITS_HOLES, &USE_SWEEP_ANGLE, &EXTENDED};
  const char* flagKeys[] = {"TAPERED", "LEFT_AND_RIGHT", "LARGE_CLIP", "DX_PERC", "STRAIGHT_X", "STRAIGHT_Y",
                            "ASSUMES_WASHOUT_ANGLE", "PHANTOM", "SPLITS_HOLES", "USE_SWEEP_ANGLE", "EXTENDED"};
  for (size_t i = 0; i < std::size(flags); ++i) *flags[i] = f.GetInt(s, flagKeys[i], *flags[i]) ? 1 : 0;
  double* values[] = {&xSizeMM0, &xSizeMM1, &ySizeMM0, &ySizeMM1, &ySizePerc0, &ySizePerc1, &dxPerc0, &dxPerc1,
                      &dxMM0,    &dxMM1,    &dyMM0,    &dyMM1,    &Angle0,     &Angle1,     &SweepAngle};
  const char* valueKeys[] = {"xSizeMM0", "xSizeMM1", "ySizeMM0", "ySizeMM1", "ySizePerc0", "ySizePerc1",
                             "dxPerc0",  "dxPerc1",  "dxMM0",    "dxMM1",    "dyMM0",      "dyMM1",
                             "Angle0",   "Angle1",   "SweepAngle"};
  for (size_t i = 0; i < std::size(values); ++i) ReadDouble(f, s, valueKeys[i], *values[i]);
  APPLY_TO_CENTINE = f.GetInt(s, "APPLY_TO_CENTINE", APPLY_TO_CENTINE);
  ModoInOut.Load(f, s);
  Material.Load(f, 0, s);
}

void CSpar::Save(CSettingsFile& f, int index, const std::string& prefix) const {
  const std::string s = SectionName(prefix, index);
  f.WriteInt(s, "Id", Id);
  f.WriteString(s, "Nome", Nome);
  f.WriteString(s, "Sigla", Sigla);
  f.WriteInt(s, "IdWizard", IdWizard);
  CRangeElement::Save(f, s);
  f.WriteInt(s, "TipoPosX", TipoPosX);
  f.WriteInt(s, "TipoPosY", TipoPosY);
  f.WriteInt(s, "TipoAngle", TipoAngle);
  f.WriteInt(s, "TipoShape", TipoShape);
  const std::pair<const char*, int> flags[] = {
      {"TAPERED", TAPERED},       {"LEFT_AND_RIGHT", LEFT_AND_RIGHT},
      {"LARGE_CLIP", LARGE_CLIP}, {"DX_PERC", DX_PERC},
      {"STRAIGHT_X", STRAIGHT_X}, {"STRAIGHT_Y", STRAIGHT_Y},
      {"ASSUMES_WASHOUT_ANGLE", ASSUMES_WASHOUT_ANGLE}, {"PHANTOM", PHANTOM},
      {"SPLITS_HOLES", SPLITS_HOLES}, {"USE_SWEEP_ANGLE", USE_SWEEP_ANGLE},
      {"EXTENDED", EXTENDED}};
  for (const auto& [key, v] : flags) f.WriteInt(s, key, v);
  const std::pair<const char*, double> values[] = {
      {"xSizeMM0", xSizeMM0},     {"xSizeMM1", xSizeMM1},     {"ySizeMM0", ySizeMM0}, {"ySizeMM1", ySizeMM1},
      {"ySizePerc0", ySizePerc0}, {"ySizePerc1", ySizePerc1}, {"dxPerc0", dxPerc0},   {"dxPerc1", dxPerc1},
      {"dxMM0", dxMM0},           {"dxMM1", dxMM1},           {"dyMM0", dyMM0},       {"dyMM1", dyMM1},
      {"Angle0", Angle0},         {"Angle1", Angle1},         {"SweepAngle", SweepAngle}};
  for (const auto& [key, v] : values) f.WriteDouble(s, key, v);
  f.WriteInt(s, "APPLY_TO_CENTINE", APPLY_TO_CENTINE);
  ModoInOut.Save(f, s);
  Material.Save(f, 0, s);
}

CCentina* CSpar::GetRootStation(const CPannelli& panels) const {
  return StationAt(panels, IndPannelloFrom, IndCentinaFrom);
}

CCentina* CSpar::GetTipStation(const CPannelli& panels) const { return StationAt(panels, IndPannelloTo, IndCentinaTo); }

bool CSpar::IsRound() const {
  return TipoShape == static_cast<int>(SparShape::Circle) || TipoShape == static_cast<int>(SparShape::Ellipse);
}

// ---- CSpar: ends ------------------------------------------------------------------

bool CSpar::PrepareEnds(const CPannelli& panels) {
  // Works out ends_ from the stored settings without changing those. ends_ is filled before
  // ComputeEndX is called because that works in it, and the root comes before the tip because the
  // tip's position may depend on the root's. Missing stations or a chord under kShortestChordMM
  // give false.
  if (!IdsFromIndexes(panels)) return false;
  const CCentina* ends[2] = {GetRootStation(panels), GetTipStation(panels)};
  if (!ends[0] || !ends[1]) return false;
  if (ends[0]->Section.ChordMM < kShortestChordMM || ends[1]->Section.ChordMM < kShortestChordMM) return false;
  CSparEnds e;
  e.leftAndRight = LEFT_AND_RIGHT && TipoShape == static_cast<int>(SparShape::Shaped) && IndPannelloFrom == 0 &&
                   IndCentinaFrom == 0;
  const bool tapered = TAPERED != 0;
  e.width[0] = xSizeMM0, e.width[1] = tapered ? xSizeMM1 : xSizeMM0;
  e.height[0] = ySizeMM0, e.height[1] = tapered ? ySizeMM1 : ySizeMM0;
  e.heightFraction[0] = ySizePerc0, e.heightFraction[1] = tapered ? ySizePerc1 : ySizePerc0;
  e.dxMM[0] = dxMM0, e.dxMM[1] = dxMM1, e.dxPerc[0] = dxPerc0, e.dxPerc[1] = dxPerc1;
  e.dy[0] = dyMM0, e.dy[1] = dyMM1;
  const double storedAngle[2] = {Angle0, Angle1};
  e.sweep = SweepAngle;
  const bool squareOrCircle =
      TipoShape == static_cast<int>(SparShape::Square) || TipoShape == static_cast<int>(SparShape::Circle);
  for (int i = 0; i < 2; ++i) {
    // Copied before the lower limit is applied, so a square stays square: a width of 0.3 gives 0.3
    // by 0.3, then 0.5 by 0.5.
    if (squareOrCircle) e.height[i] = e.width[i];
    e.width[i] = std::max(e.width[i], kSmallestSizeMM);
    e.height[i] = std::max(e.height[i], kSmallestSizeMM);
    e.heightFraction[i] = std::clamp(e.heightFraction[i], kLeastHeightFraction, kMostHeightFraction);
  }
  ends_ = e;
  for (int i = 0; i < 2; ++i) {
    double x = 0.0;
    if (!ComputeEndX(panels, *ends[i], i, x)) return false;
    CPoint2D mean;
    const CPanelSection& s = ends[i]->Section;
    switch (static_cast<SparPosY>(TipoPosY)) {
      case SparPosY::MeanLine:
        ends_.y[i] = PointAtX(s.MeanLine, x, mean) ? mean.y + ends_.dy[i] : ends_.dy[i];
        break;
      case SparPosY::ChordLine: ends_.y[i] = ends_.dy[i]; break;
      // Spars that follow a surface have no end height here; Compute finds theirs at each station.
      default: ends_.y[i] = 0.0; break;
    }
    double a = 0.0;
    if (TipoAngle == static_cast<int>(SparAngle::Given)) {
      a = std::clamp(storedAngle[i], -kMaxAngle, kMaxAngle);
      if (ASSUMES_WASHOUT_ANGLE) a -= s.WashoutAngle;
    }
    ends_.angle[i] = a;
  }
  return true;
}

// DX_PERC decides which of the two distances is the source and which is derived: with a chord of
// 200, a fraction of 0.25 becomes 50 mm, and 50 mm becomes 0.25. For the tip, the root must have
// been computed first, since ends_.x[0] is read.
bool CSpar::ComputeEndX(const CPannelli& panels, const CCentina& station, int end, double& x) {
  const CPanelSection& s = station.Section;
  const double chord = s.ChordMM;
  if (!(chord > 0.0)) return false;
  // Always from the stored values, so that the editors and wizards may call it alone.
  double& dxMM = ends_.dxMM[end];
  double& dxPerc = ends_.dxPerc[end];
  dxMM = end == 0 ? dxMM0 : dxMM1;
  dxPerc = end == 0 ? dxPerc0 : dxPerc1;
  if (end == 1) ends_.sweep = SweepAngle;
  if (DX_PERC) dxMM = chord * dxPerc;
  else dxPerc = dxMM / chord;
  switch (static_cast<SparPosX>(TipoPosX)) {
    case SparPosX::TrailingEdge: x = chord - dxMM; break;
    case SparPosX::MaxThickness: x = dxMM + s.MaxThicknessX; break;
    case SparPosX::Highest: x = dxMM + s.UpperTop.x; break;
    case SparPosX::Lowest: x = dxMM + s.LowerBottom.x; break;
    default: x = dxMM; break;
  }
  if (end == 1) {
    const CCentina* root = GetRootStation(panels);
    if (!root) return false;
    const double span = station.GetSpanPosition(false) - root->GetSpanPosition(false);
    const double x0 = ends_.x[0];
    const double planShift = station.PuntoLE.y - root->PuntoLE.y;
    // Either the sweep gives the tip's x or x gives the sweep. With the tip's leading edge 20
    // higher in plan, x0 = 50 and a span of 400, no sweep puts the tip at x = 70; a given x of 60
    // measures atan2(10, 400), about 1.4 degrees. In the first case the distances are derived back
    // from x.
    if (USE_SWEEP_ANGLE) {
      x = planShift + x0 - span * std::tan(ends_.sweep);
      dxMM = SparDxFromX(TipoPosX, x, station);
      dxPerc = dxMM / chord;
    } else {
      ends_.sweep = span > kShortestSweepSpanMM ? std::atan2(planShift + x0 - x, span) : 0.0;
    }
  }
  ends_.sweep = std::clamp(ends_.sweep, -kMaxAngle, kMaxAngle);
  ends_.x[end] = x;
  return true;
}

// ---- CSpar: outlines --------------------------------------------------------------

bool CSpar::OpensUpwards(const CCentina& station, const CPoint2D& p) const {
  switch (static_cast<SparPosY>(TipoPosY)) {
    case SparPosY::InnerLower:
    case SparPosY::ExternalLower: return false;
    case SparPosY::InnerUpper:
    case SparPosY::ExternalUpper: return true;
    default: {
      CPoint2D mean;
      // A spar on the mean line, or where there is no mean line, opens upwards.
      return !(PointAtX(station.Section.MeanLine, p.x, mean) && p.y <= mean.y - kTinyValue);
    }
  }
}

// p is the centre, e1 runs along the width and e2 along the height. The plain rectangle becomes
// both section and clip; LARGE_CLIP then redraws the clip with one side open to beyond the
// outline. Both entities are already in their lists when a failed opening returns false.
bool CSpar::BuildRectangular(const CPannello& panel, const CCentina& station, int side, const CPoint2D& p,
                             double angle, double w, double h, double sweep) {
  const CPanelSection& s = station.Section;
  const CPoint2D e1(std::cos(angle), std::sin(angle)), e2(-std::sin(angle), std::cos(angle));
  const auto at = [&](double a, double b) {
    return CPoint2D(Stretch(p.x + a * e1.x + b * e2.x, p.x, sweep), p.y + a * e1.y + b * e2.y);
  };
  const double reach = h + s.ChordMM;
  const CPoint2D c1 = at(w / 2, -h / 2), c2 = at(w / 2, h / 2), c3 = at(-w / 2, h / 2), c4 = at(-w / 2, -h / 2);
  const CPoint2D c2x = at(w / 2, h / 2 + reach), c3x = at(-w / 2, h / 2 + reach);
  const CPoint2D c4x = at(-w / 2, -h / 2 - reach), c1x = at(w / 2, -h / 2 - reach);

  CQvxCurve& section = *SectionOutlines.AddNew(nullptr);
  Polyline(section, {c1, c2, c3, c4, c1});
  MarkOutline(section, panel, station, side, PHANTOM);

  CQvxCurve& clip = *ClipOutlines.AddNew(nullptr);
  clip.CopyFrom(section);
  MarkOutline(clip, panel, station, side, PHANTOM);
  clip.Work().workValue1 = 2.0 * (w + h);
  if (!LARGE_CLIP) return true;
  const bool up = OpensUpwards(station, p);
  // Upwards keeps the lower corners c1 and c4 and moves the upper two out by reach; downwards does
  // the opposite. Redrawing resets the clip, so mark and perimeter value are set again.
  Polyline(clip, up ? std::vector<CPoint2D>{c1, c2x, c3x, c4, c1} : std::vector<CPoint2D>{c1x, c2, c3, c4x, c1x});
  MarkOutline(clip, panel, station, side, PHANTOM);
  clip.Work().workValue1 = 2.0 * (w + h);
  CPointArray hits;
  if (!GrownOutlineCrossings(s.Outline, clip, ModoInOut.DistanzaMM + kClipClearanceMM, hits)) return false;
  // What the wire cuts: the spar's inner faces and the opening out to the
  // grown outline, anticlockwise.
  CPointArray& path = clip.Work().sourcePoints;
  path.RemoveAll();
  if (up) {
    // hits[1], with the larger x, lies on the rear side with c1 and c2, and hits[0] on the front
    // side. Upwards the path is bottom rear, out at the rear, across, down the front and along the
    // bottom.
    for (const CPoint2D& q : {c1, hits[1], hits[0], c4, c1}) path.Add(q);
  } else {
    for (const CPoint2D& q : {hits[1], c2, c3, hits[0], hits[1]}) path.Add(q);
  }
  return true;
}

// Works like BuildRectangular, but on an ellipse: a point is placed by its angle, turned about p
// and only then stretched for the sweep.
bool CSpar::BuildRound(const CPannello& panel, const CCentina& station, int side, const CPoint2D& p, double angle,
                       double w, double h, double sweep) {
  const CPanelSection& s = station.Section;
  const int n = std::max(8, CurrentWingSettings().NumPuntiCutElemento);
  const auto at = [&](double a) {
    const CPoint2D q = Rotate(CPoint2D(p.x + w / 2 * std::cos(a), p.y + h / 2 * std::sin(a)), p, angle);
    return CPoint2D(Stretch(q.x, p.x, sweep), q.y);
  };
  const auto ring = [&](double from, double to, int count) {
    std::vector<CPoint2D> points;
    // Both ends are included, so count points make count - 1 steps: 9 points over a full turn are
    // 45 degrees apart. count must be at least 2.
    for (int k = 0; k < count; ++k) points.push_back(at(from + (to - from) * k / (count - 1)));
    return points;
  };
  CQvxCurve& section = *SectionOutlines.AddNew(nullptr);
  Polyline(section, ring(0.0, 2 * std::numbers::pi, n));
  section.FitArcs(drawing::CurrentLinearTolerance());
  MarkOutline(section, panel, station, side, PHANTOM);

  CQvxCurve& clip = *ClipOutlines.AddNew(nullptr);
  clip.CopyFrom(section);
  MarkOutline(clip, panel, station, side, PHANTOM);
  clip.Work().workValue1 = 2.0 * (w + h);
  CPointArray& path = clip.Work().sourcePoints;
  if (!LARGE_CLIP) {
    path.RemoveAll();
    for (const CPoint2D& q : ring(3 * std::numbers::pi / 2, 3 * std::numbers::pi / 2 + 2 * std::numbers::pi, n)) path.Add(q);
    return true;
  }
  const bool up = OpensUpwards(station, p);
  // Keeps the half of the ring away from the opening, with half the points: the lower half, from
  // 180 to 360 degrees, for a spar that opens upwards.
  std::vector<CPoint2D> arc = up ? ring(std::numbers::pi, 2 * std::numbers::pi, n / 2) : ring(0.0, std::numbers::pi, n / 2);
  // Out across the opening side, back over the arc's width, closed.
  const double reach = h + s.ChordMM;
  const CPoint2D out(-std::sin(angle) * (up ? reach : -reach), std::cos(angle) * (up ? reach : -reach));
  const CPoint2D endOut(arc.back().x + out.x, arc.back().y + out.y);
  const CPoint2D startOut(arc.front().x + out.x, arc.front().y + out.y);
  std::vector<CPoint2D> provisional = arc;
  provisional.push_back(endOut);
  provisional.push_back(startOut);
  provisional.push_back(arc.front());
  Polyline(clip, provisional);
  MarkOutline(clip, panel, station, side, PHANTOM);
  clip.Work().workValue1 = 2.0 * (w + h);
  CPointArray hits;
  if (!GrownOutlineCrossings(s.Outline, clip, ModoInOut.DistanzaMM + kClipClearanceMM, hits)) return false;
  CPointArray& finalPath = clip.Work().sourcePoints;
  finalPath.RemoveAll();
  for (const CPoint2D& q : arc) finalPath.Add(q);
  // The lower arc ends at the rear, so the rear crossing comes next; the upper arc ends at the
  // front, and the order swaps.
  finalPath.Add(up ? hits[1] : hits[0]);
  finalPath.Add(up ? hits[0] : hits[1]);
  finalPath.Add(arc.front());
  return true;
}

// Compute only adds outlines, so this must run before it is repeated. Settings and end values
// stay.
void CSpar::Clear() {
  SectionOutlines.RemoveAll();
  ClipOutlines.RemoveAll();
  WebPattern.Reset(false, false);
}

// Visits each station from root to tip and, for each bay side, settles x, height, y and angle
// before building the outlines. One failed outline does not stop the rest, so the error is shown
// once at the end. A shaped, visible spar goes on to its web pattern.
bool CSpar::Compute(CWingParts& project) {
  CPannelli& panels = project.Pannelli;
  if (!PrepareEnds(panels)) return false;
  const CCentina& root = *GetRootStation(panels);
  const CCentina& tip = *GetTipStation(panels);
  const double s0 = root.GetSpanPosition(false);
  const double span = tip.GetSpanPosition(false) - s0;
  const double x0 = ends_.x[0], x1 = ends_.x[1];
  const double c0 = root.Section.ChordMM, c1 = tip.Section.ChordMM;
  // Keeps the spar at an interpolated fraction of the chord. From 60 on a chord of 200 to 40 on
  // 100 the fractions are 0.3 and 0.4; halfway, on a chord of 150, x is 0.35 * 150 = 52.5.
  const auto fractionX = [&](const CCentina& st) {
    return st.Section.ChordMM * Interpolate(span, st.GetSpanPosition(false) - s0, x0 / c0, x1 / c1);
  };
  // The ends placed in the front view, for a spar straight there.
  double frontSpan[2], frontHeight[2];
  // Dihedral tilts the section, so an offset y from the chord shifts both span and height. At 30
  // degrees, y = 10 moves the point 5 back in span and 8.66 up.
  for (int i = 0; i < 2; ++i) {
    const CCentina& st = i == 0 ? root : tip;
    const double dihedral = st.Section.DihedralAngle;
    frontSpan[i] = st.GetSpanPosition(false) - std::sin(dihedral) * ends_.y[i];
    frontHeight[i] = st.Section.ChordHeightAt(ends_.x[i]) + std::cos(dihedral) * ends_.y[i];
  }
  const bool lower = TipoPosY == static_cast<int>(SparPosY::InnerLower) ||
                     TipoPosY == static_cast<int>(SparPosY::ExternalLower);
  const bool upper = TipoPosY == static_cast<int>(SparPosY::InnerUpper) ||
                     TipoPosY == static_cast<int>(SparPosY::ExternalUpper);
  const bool external = TipoPosY == static_cast<int>(SparPosY::ExternalUpper) ||
                        TipoPosY == static_cast<int>(SparPosY::ExternalLower);
  bool failed = false;
  for (int p = IndPannelloFrom; p <= IndPannelloTo; ++p) {
    CPannello& panel = *panels.items[static_cast<size_t>(p)];
    const int from = p == IndPannelloFrom ? IndCentinaFrom : 0;
    const int to = p == IndPannelloTo ? IndCentinaTo : panel.Centine.GetSize() - 1;
    for (int j = from; j <= to; ++j) {
      const CCentina& station = *panel.Centine.items[static_cast<size_t>(j)];
      const CPanelSection& s = station.Section;
      const double d = station.GetSpanPosition(false) - s0;
      // Straight in plan means interpolating the leading edge minus x, then turning back to x.
      // Root 0 - 50 and tip -30 - 40 give -60 halfway; a leading edge at -10 there makes x = 50.
      const double x = STRAIGHT_X ? station.PuntoLE.y - Interpolate(span, d, root.PuntoLE.y - x0, tip.PuntoLE.y - x1)
                                  : fractionX(station);
      const double w = Interpolate(span, d, ends_.width[0], ends_.width[1]);
      const double dy = Interpolate(span, d, ends_.dy[0], ends_.dy[1]);
      const double fraction = Interpolate(span, d, ends_.heightFraction[0], ends_.heightFraction[1]);
      const double baseAngle = Interpolate(span, d, ends_.angle[0], ends_.angle[1]);
      const bool isRoot = &station == &root, isTip = &station == &tip;
      double sweep = ends_.sweep;
      // A spar that follows the chord may bend at each station, so its local sweep is measured
      // between the neighbours within the panel. At a panel's end the station itself is one of the
      // two.
      if (!USE_SWEEP_ANGLE && !STRAIGHT_X) {
        const CCentina& prev = *panel.Centine.items[static_cast<size_t>(std::max(j - 1, 0))];
        const CCentina& next = *panel.Centine.items[static_cast<size_t>(std::min(j + 1, panel.Centine.GetSize() - 1))];
        if (&prev != &next)
          sweep = std::atan2(fractionX(next) - fractionX(prev), next.PosizioneApplicataMM - prev.PosizioneApplicataMM);
      }
      // The root has just its outer side, 1, and the tip its inner side, 0; stations between them
      // get both.
      for (int side = isRoot ? 1 : 0; side <= (isTip ? 0 : 1); ++side) {
        // An external spar is placed against the bare outline, an inner one against the outline of
        // this side with its sheeting.
        const CQvxCurve& snap = external ? s.Outline : s.SheetedOutline[side];
        CPoint2D top, bottom;
        const bool crossed = IntersectVerticalAtX(snap, x, top, bottom);
        double h;
        switch (static_cast<SparShape>(TipoShape)) {
          case SparShape::Rectangle:
          case SparShape::Ellipse: h = Interpolate(span, d, ends_.height[0], ends_.height[1]); break;
          // A share of the local thickness: 20 mm at a fraction of 0.8 makes 16 mm.
          case SparShape::Shaped: h = crossed ? std::abs(top.y - bottom.y) * fraction : kShapedFallbackHeightMM; break;
          default: h = w; break;
        }
        double y = 0.0, angle = baseAngle;
        if (!upper && !lower) {
          if (!STRAIGHT_Y || isRoot || isTip) {
            y = isRoot && STRAIGHT_Y ? ends_.y[0] : isTip && STRAIGHT_Y ? ends_.y[1]
                                                                       : Interpolate(span, d, ends_.y[0], ends_.y[1]);
          } else {
            // Reverses the front view step above: the height left over the chord is divided by the
            // cosine of the dihedral, so 8.66 at 30 degrees is y = 10 again.
            const double height = Interpolate(frontSpan[1] - frontSpan[0], d, frontHeight[0], frontHeight[1]);
            y = (height - s.ChordHeightAt(x)) / std::cos(s.DihedralAngle);
          }
        } else if (TipoAngle == static_cast<int>(SparAngle::Aligned)) {
          // The centre h/2 - dy inside the snapped surface (a region shrinks
          // for a positive offset), the spar turned with the surface there.
          CPoint2D u, l, q;
          double ua = 0.0, la = 0.0, qa = 0.0;
          if (OffsetCrossingsAtX(snap, x, h / 2 - dy, u, l, ua, la)) {
            y = upper ? u.y : l.y;
            // If the region cannot be offset, the open surface curve is tried, where the same
            // shift has the opposite sign. Failing that too, the spar lies level at dy from the
            // chord.
            angle = upper ? ua : la;
          } else if (OffsetCurveCrossingAtX(upper ? s.UpperCurve : s.LowerCurve, x, dy - h / 2, q, qa, upper)) {
            y = q.y;
            angle = qa;
          } else {
            y = upper ? dy : -dy;
            angle = 0.0;
          }
        } else if (upper) {
          // A positive dy moves outwards on both surfaces. With top.y = 12, h = 6 and dy = 1 the
          // centre is at 10 and the upper edge at 13, 1 mm beyond the surface; dy = 0 makes it
          // flush.
          y = crossed ? top.y - h / 2 + dy : dy - h / 2;
        } else {
          y = crossed ? bottom.y + h / 2 - dy : h / 2 - dy;
        }
        CPoint2D ref(x, y);
        // Turns the position alone; for a given angle PrepareEnds has already taken the washout
        // off.
        if (ASSUMES_WASHOUT_ANGLE) ref = Rotate(ref, s.WashoutPivot, -s.WashoutAngle);
        const bool ok = IsRound() ? BuildRound(panel, station, side, ref, angle, w, h, sweep)
                                  : BuildRectangular(panel, station, side, ref, angle, w, h, sweep);
        failed = failed || !ok;
      }
    }
  }
  if (failed) {
    platform::ShowError(platform::FormatText(platform::text_id::kWrongSparSettings, Nome));
    return false;
  }
  if (TipoShape == static_cast<int>(SparShape::Shaped) && !PHANTOM && SectionOutlines.GetCount() >= 2)
    return BuildWebPattern(project);
  return true;
}

// Makes one cut per bay, from side 1 of a station to side 0 of the next, and needs the outlines
// and ends_ from Compute. A missing panel or block ends it with false, while a bay whose cut
// cannot be built is skipped without changing the result.
bool CSpar::MakeCuts(CWingParts& project, int index) {
  CPannelli& panels = project.Pannelli;
  const double tol = drawing::CurrentLinearTolerance();
  const double largest = std::max({ends_.width[0], ends_.width[1], ends_.height[0], ends_.height[1]});
  // Chords of the round outline within the tolerance.
  int parts = 0;
  // A chord over the angle 2 * acos(1 - tol / r) strays from its arc by tol. The largest size is
  // taken as r: 10 mm with a tolerance of 0.01 gives 70 parts. Fewer than 8 are raised to 8 below.
  if (largest > tol) parts = static_cast<int>(std::floor(2 * std::numbers::pi / (2 * std::acos(1 - tol / largest))));
  for (int p = IndPannelloFrom; p <= IndPannelloTo; ++p) {
    if (p < 0 || p >= panels.GetSize()) return false;
    const CPannello& panel = *panels.items[static_cast<size_t>(p)];
    const int from = p == IndPannelloFrom ? IndCentinaFrom : 0;
    const int to = p == IndPannelloTo ? IndCentinaTo : panel.Centine.GetSize() - 1;
    for (int j = from; j < to; ++j) {
      CBlocco* block = project.Blocchi.FindByPanelSplit(p, j);
      if (!block) return false;
      const CCentina& a = *panel.Centine.items[static_cast<size_t>(j)];
      const CCentina& b = *panel.Centine.items[static_cast<size_t>(j + 1)];
      const CQvxCurve* sections[2] = {FindTaggedShape(SectionOutlines, panel, a, 1),
                                      FindTaggedShape(SectionOutlines, panel, b, 0)};
      const CQvxCurve* clips[2] = {FindTaggedShape(ClipOutlines, panel, a, 1), FindTaggedShape(ClipOutlines, panel, b, 0)};
      // The cut enters the block before it is filled. Nothing else is added to that block
      // meanwhile, so pop_back below removes exactly this one on failure.
      CTaglio* cut = block->Tagli.AddNew();
      cut->Kind = CutKind::Spar;
      cut->ElementId = Id;
      cut->Name = platform::text::StrFormat(platform::LoadText(platform::text_id::kSparCutName).c_str(), index + 1,
                                            Nome.c_str());
      cut->ElementIndex = index;
      cut->Modo.CopyFrom(ModoInOut);
      cut->Modo.resolvedMode = -1;
      cut->project = &project;
      // Round outlines are divided into the same number of parts at both ends, so their points
      // pair up; the others are matched by their corners.
      bool made = IsRound() ? cut->SetSourceFromDivision(sections[0], sections[1], std::max(parts, 8))
                            : cut->SetSourceFromVertices(sections[0], sections[1]);
      if (!IsRound()) cut->SourcePoints = cut->SourceVertices;
      made = made && clips[0] && clips[1] &&
             cut->SetOutline(&clips[0]->FindWork()->sourcePoints, &clips[1]->FindWork()->sourcePoints);
      if (made) {
        cut->RefLengthMM = {ClipPerimeterValue(*clips[0]), ClipPerimeterValue(*clips[1])};
        made = cut->InterpolateMaxKerf(*block, IndPannelloFrom, IndCentinaFrom, IndPannelloTo, IndCentinaTo);
      }
      // A cut without both ends' outlines has nothing the wire could follow.
      if (!made) block->Tagli.items.pop_back();
    }
  }
  return true;
}

// ---- the section's spar step ---------------------------------------------------------

int ApplySpars(CPanelSection& section, const CSpars& list, int panelId, int stationId) {
  // Rebuilds the section's spar lists for both sides from the tagged outlines. A station outside a
  // spar's range has no shape with its keys, and that spar is passed over. The copies carry the
  // phantom mark again for code that reads the section alone.
  for (int s = 0; s < 2; ++s) {
    section.SparPieces[s].RemoveAll();
    section.SparCuts[s].RemoveAll();
    for (const auto& spar : list.items) {
      const auto copy = [&](const CQvxCurves& from, CQvxCurves& to) {
        const CQvxCurve* shape = drawing::FindByKeys(from, panelId, stationId, s);
        CQvxCurve* e = shape ? AddRegionCopy(*shape, to, spar->Id, spar->PHANTOM ? kPhantomFill : kPieceFill) : nullptr;
        if (!e) return;
        SetHoleObstacle(*e, spar->SPLITS_HOLES != 0);
        e->Work().workInts[kPhantomSlot] = spar->PHANTOM ? 1 : 0;
        if (spar->PHANTOM) {
          e->SetColor(kPhantomLine);
          e->SetRegionTransparency(kPhantomTransparency);
        }
      };
      copy(spar->SectionOutlines, section.SparPieces[s]);
      copy(spar->ClipOutlines, section.SparCuts[s]);
    }
  }
  return section.ApplySpars();
}

// ---- CSpars ----------------------------------------------------------------------------

void CSpars::RemoveById(int id) {
  // Changes the list alone; regions already copied into the sections stay until the spars are
  // applied again.
  std::erase_if(items, [id](const auto& s) { return s->Id == id; });
}

// Rebuilds everything that depends on spars. Old results go first, then all outlines are computed,
// copied into the sections and merged where a section is tilted, and last the foam cuts are
// replaced. Returns false without a project or if a spar fails, but carries on past a failed spar.
bool CSpars::ApplyAll(bool showProgress) {
  if (!project_) return false;
  CPannelli& panels = project_->Pannelli;
  std::unique_ptr<platform::Progress> progress;
  int step = 0;
  if (showProgress && !items.empty()) {
    progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kApplyingSpars), false);
    // One step for each station and two for each spar, for its outlines and its cuts: 10 stations
    // and 3 spars make 16.
    progress->SetRange(0, panels.StationCount() + 2 * GetSize());
  }
  const auto advance = [&] {
    if (progress) progress->SetPosition(++step);
  };
  for (const auto& panel : panels.items)
    for (const auto& station : panel->Centine.items)
      for (int s = 0; s < 2; ++s) {
        CPanelSection& section = station->Section;
        section.SparPieces[s].RemoveAll();
        section.SparCuts[s].RemoveAll();
        section.SparOutlines[s].RemoveAll();
        section.TiltedSparOutlines[s].RemoveAll();
      }
  for (const auto& spar : items) spar->Clear();
  bool result = true;
  {
    // The block ends the cache before the sections are worked on below, since its keys are just an
    // outline's address and a distance.
    GrownOutlineScope grownOnce;
    for (const auto& spar : items) {
      // The call stands left of &&, so it runs even after an earlier spar has failed. The same
      // holds for MakeCuts below.
      result = spar->Compute(*project_) && result;
      advance();
    }
  }
  for (const auto& panel : panels.items)
    for (const auto& station : panel->Centine.items) {
      ApplySpars(station->Section, *this, panel->GetId(), station->GetId());
      advance();
    }
  for (int p = 0; p <= panels.LastBodyPanelIndex(); ++p) {
    CPannello& panel = *panels.items[static_cast<size_t>(p)];
    for (int j = 0; j < panel.Centine.GetSize(); ++j) {
      CPanelSection& section = panel.Centine.items[static_cast<size_t>(j)]->Section;
      // Tilted sections also need the clip shapes of their bay, which exist once all spars have
      // been computed.
      if (!section.Valid || !section.IsTilted) continue;
      SectionListPair collected;
      CollectBayShapes(items, [](const CSpar& s) -> const CQvxCurves& { return s.ClipOutlines; }, panel, j, true,
                       collected);
      section.MergeSpars(p, j, &collected);
    }
  }
  // MakeCuts appends, so the spar cuts of an earlier run must go first or they would double.
  project_->Blocchi.RemoveCutKinds(KindBit(CutKind::Spar));
  for (int i = 0; i < GetSize(); ++i) {
    result = items[static_cast<size_t>(i)]->MakeCuts(*project_, i) && result;
    advance();
  }
  return result;
}
