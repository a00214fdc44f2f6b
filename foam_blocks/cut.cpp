/*
 * Prepares the internal cuts of a foam block, from their source outlines to kerf-compensated
 * paths, and keeps them in an owning list. A cut takes points or vertices from the element's
 * curves at both ends, then its outline, then limits interpolated to the block's stations.
 * ApplyKerf turns the outline into 3D paths and offset versions, and ResetForPaths settles how the
 * wire enters and leaves. The list can then pick and order cuts by that mode, which relies on both
 * results. Index 0 is the block's root side and index 1 its tip side throughout.
 */
#include "foam_blocks/cut.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing/entity_transforms.h"
#include "foam_blocks/block_owner.h"
#include "foam_blocks/foam_block.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "wing/element_lookup.h"
#include "wing/entity_geometry.h"
#include "wing/section_pickers.h"
#include "wing/station.h"
#include "wing/wing_settings.h"

namespace {

// Stations closer together than this count as standing at the same span position, which keeps the
// interpolation from dividing by almost nothing.
constexpr double kNoSpan = 1e-7;

bool BuildPolyline(const CPointArray& points, CQvxCurve& curve) {
  // The curve is emptied first, so fewer than two points leave an empty curve and not the previous
  // one.
  curve.Reset(false, false);
  if (points.GetSize() < 2) return false;
  curve.StartPolyline(points[0]);
  for (int i = 1; i < points.GetSize(); ++i) curve.AddVertex(points[i]);
  return true;
}

// Turns a length that is not a number into infinity, so that it wins in std::max whichever side it
// comes from. Otherwise the result would depend on the order of the arguments.
double SegmentLength(const CPoint2D& a, const CPoint2D& b) {
  const double l = std::hypot(b.x - a.x, b.y - a.y);
  return std::isnan(l) ? std::numeric_limits<double>::infinity() : l;
}

// Span positions of the stations an element's ends stand at, and of the block's.
bool SpanPositions(const CBlocco& block, int firstPanel, int firstStation, int lastPanel, int lastStation,
                   double& p, double& q, double& r, double& t) {
  const CBlockOwner* project = block.project;
  if (!project) return false;
  // Gives null for a panel or station index out of range, so stale element references end in a
  // false return.
  const auto station = [project](int panel, int index) -> const CCentina* {
    const auto& panels = project->Pannelli.items;
    if (panel < 0 || panel >= static_cast<int>(panels.size())) return nullptr;
    const auto& stations = panels[static_cast<size_t>(panel)]->Centine.items;
    if (index < 0 || index >= static_cast<int>(stations.size())) return nullptr;
    return stations[static_cast<size_t>(index)].get();
  };
  const CCentina* a = station(firstPanel, firstStation);
  const CCentina* b = station(lastPanel, lastStation);
  const CCentina* root = block.GetSection(0);
  const CCentina* tip = block.GetSection(1);
  // The four positions are written only once all stations are known; on false the caller's
  // variables stay unset and must not be read.
  if (!a || !b || !root || !tip) return false;
  p = a->GetNominalSpanPosition();
  q = b->GetNominalSpanPosition();
  r = root->GetNominalSpanPosition();
  t = tip->GetNominalSpanPosition();
  return true;
}

// Replaces values given at the element's ends p and q by those at the block's ends r and t. Both
// old values are read first because the first result overwrites one of them. With p 100, q 500,
// values 2 and 4, and a block from 200 to 300, the pair becomes 2.5 and 3.
void InterpolatePair(std::array<double, 2>& pair, double p, double q, double r, double t) {
  const double a = pair[0], b = pair[1];
  pair[0] = InterpolateAlongSpan(q - p, r - p, a, b);
  pair[1] = InterpolateAlongSpan(q - p, t - p, a, b);
}

}  // namespace

// Linear value at distance d from the first end. Coincident ends give the mean. The distance is
// not limited to the span, so a d outside it extrapolates.
double InterpolateAlongSpan(double span, double d, double a, double b) {
  if (std::abs(span) < kNoSpan) return (a + b) / 2.0;
  return a + (b - a) * d / span;
}

// Adds points to both sides in step, so that point i on one side keeps its partner on the other.
// False means unequal counts or fewer than two points.
bool DensifyMatched(CPointArray& side0, CPointArray& side1, double step, int maxCountForDensify) {
  const int n = side0.GetSize();
  if (n != side1.GetSize() || n < 2) return false;
  // Lists already above the limit, or a step that is not positive, are accepted unchanged. The
  // negated comparison also catches a step that is not a number.
  if (n > maxCountForDensify || !(step > 0.0)) return true;
  CPointArray out0, out1;
  out0.Add(side0[0]);
  out1.Add(side1[0]);
  for (int k = 0; k + 1 < n; ++k) {
    const CPoint2D &a0 = side0[k], &b0 = side0[k + 1], &a1 = side1[k], &b1 = side1[k + 1];
    // The longer of the two partner segments decides the division for both. With a step of 2 and
    // lengths 5 and 3, both are cut into three parts.
    const double longer = std::max(SegmentLength(a0, b0), SegmentLength(a1, b1));
    if (longer < step) {
      out0.Add(b0);
      out1.Add(b1);
      continue;
    }
    // An infinite length (a point that is not a number) is left undivided.
    const int m = std::isfinite(longer) ? static_cast<int>(std::floor(longer / step)) + 1 : 1;
    // Starts at 1 because the segment's first point was already added as the end of the one
    // before.
    for (int j = 1; j <= m; ++j) {
      const double f = static_cast<double>(j) / m;
      out0.AddPoint(a0.x + f * (b0.x - a0.x), a0.y + f * (b0.y - a0.y));
      out1.AddPoint(a1.x + f * (b1.x - a1.x), a1.y + f * (b1.y - a1.y));
    }
  }
  // The sides are replaced only now, since the loop reads them through references.
  side0 = out0;
  side1 = out1;
  return side0.GetSize() == side1.GetSize();
}

// ---- CTaglio --------------------------------------------------------------------

void CTaglio::CopyFrom(const CTaglio& o) {
  Kind = o.Kind;
  ElementId = o.ElementId;
  Name = o.Name;
  ElementIndex = o.ElementIndex;
  MaxKerfMM = o.MaxKerfMM;
  RefLengthMM = o.RefLengthMM;
  Modo.CopyFrom(o.Modo);
  // The copy refers to the same project, where its label and spar facts are looked up.
  project = o.project;
  SourcePoints = o.SourcePoints;
  SourceVertices = o.SourceVertices;
  OutlinePoints = o.OutlinePoints;
  KerfMM = o.KerfMM;
  kdxKerf = o.kdxKerf;
  kdyKerf = o.kdyKerf;
  Path = o.Path;
  KerfPoints = o.KerfPoints;
  KerfPath = o.KerfPath;
  for (int s = 0; s < 2; ++s) {
    Outline[s].CopyFrom(o.Outline[s]);
    KerfOutline[s].CopyFrom(o.KerfOutline[s]);
  }
  TreeItem = o.TreeItem;
}

// The index is appended to the caller's prefix: a list prefix of "B1Tagli" and index 2 give
// "B1TagliTaglio_#2".
std::string CTaglio::SectionName(const std::string& prefix, int index) {
  return prefix + platform::text::StrFormat("Taglio_#%i", index);
}

// Stores the kerf settings, the mode and the cut's identity. The outlines, paths and MaxKerfMM are
// not written, so they have to be rebuilt from the wing.
void CTaglio::Save(CSettingsFile& file, int index, const std::string& prefix) const {
  const std::string s = SectionName(prefix, index);
  file.WriteDouble(s, "KerfMM0", KerfMM[0]);
  file.WriteDouble(s, "KerfMM1", KerfMM[1]);
  file.WriteDouble(s, "kdxKerf0", kdxKerf[0]);
  file.WriteDouble(s, "kdxKerf1", kdxKerf[1]);
  file.WriteDouble(s, "kdyKerf0", kdyKerf[0]);
  file.WriteDouble(s, "kdyKerf1", kdyKerf[1]);
  // Which cut these values belong to, so a load never hands them to another.
  file.WriteInt(s, "Kind", static_cast<int>(Kind));
  file.WriteInt(s, "ElementId", ElementId);
  file.WriteInt(s, "ElementIndex", ElementIndex);
  Modo.Save(file, s);
}

void CTaglio::Load(CSettingsFile& file, int index, const std::string& prefix) {
  const std::string s = SectionName(prefix, index);
  // The present values are passed as defaults, so a missing key leaves a setting as it is. The
  // identity is not read here; IsStoredAs has to confirm it beforehand.
  KerfMM[0] = file.GetDouble(s, "KerfMM0", KerfMM[0]);
  KerfMM[1] = file.GetDouble(s, "KerfMM1", KerfMM[1]);
  kdxKerf[0] = file.GetDouble(s, "kdxKerf0", kdxKerf[0]);
  kdxKerf[1] = file.GetDouble(s, "kdxKerf1", kdxKerf[1]);
  kdyKerf[0] = file.GetDouble(s, "kdyKerf0", kdyKerf[0]);
  kdyKerf[1] = file.GetDouble(s, "kdyKerf1", kdyKerf[1]);
  Modo.Load(file, s);
}

bool CTaglio::IsStoredAs(CSettingsFile& file, int index, const std::string& prefix, int position) const {
  const std::string s = SectionName(prefix, index);
  // A section without a stored kind carries no identity, so it is matched by its place in the list
  // alone.
  if (file.GetString(s, "Kind").empty()) return position == index;
  return file.GetInt(s, "Kind", -1) == static_cast<int>(Kind) && file.GetInt(s, "ElementId", 0) == ElementId &&
         file.GetInt(s, "ElementIndex", -1) == ElementIndex;
}

std::string CTaglio::GetLabel() const {
  const std::string fallback = platform::LoadText(platform::text_id::kInternalCut);
  if (!project) return fallback;
  const auto nameIn = [this, &fallback](WingElementList list) {
    if (ElementIndex < 0 || ElementIndex >= project->ElementCount(list)) return fallback;
    return project->ElementName(list, ElementIndex);
  };
  switch (Kind) {
    case CutKind::LeadingEdge: return nameIn(WingElementList::LeadingEdges);
    case CutKind::TrailingEdge: return nameIn(WingElementList::TrailingEdges);
    case CutKind::Slot: return nameIn(WingElementList::AileronSlots);
    case CutKind::Spar:
      // A spar shows the name held in the cut itself, but only while its index still refers to an
      // existing spar.
      return ElementIndex >= 0 && ElementIndex < project->ElementCount(WingElementList::Spars) ? Name : fallback;
    case CutKind::LighteningHole:
      // Holes are numbered from 1 for the reader, so index 0 is shown as 1. No range check is made
      // for them.
      return platform::text::StrFormat(platform::LoadText(platform::text_id::kLighteningHoleLabel).c_str(),
                                       ElementIndex + 1);
    default: return fallback;
  }
}

int CTaglio::GetImageIndex() const {
  switch (Kind) {
    case CutKind::LeadingEdge: return 2;
    case CutKind::TrailingEdge: return 3;
    case CutKind::Spar: return 4;
    case CutKind::Slot: return 5;
    case CutKind::LighteningHole: return 6;
    default: return 0;
  }
}

// Divides both curves into the same number of points, so the two ends can be joined point by
// point. Two missing curves count as nothing to do and leave the points alone; only one missing is
// a failure.
bool CTaglio::SetSourceFromDivision(const CQvxCurve* root, const CQvxCurve* tip, int count) {
  if (!root && !tip) return true;
  if (!root || !tip) return false;
  const CQvxCurve* e[2] = {root, tip};
  for (int s = 0; s < 2; ++s) {
    SourcePoints[s].RemoveAll();
    const double length = e[s]->GetLength();
    if (count < 2 || !(length > 0.0)) return false;
    CPointArray vertices;
    if (!e[s]->GetVertexPoints(vertices) || vertices.GetSize() < 2) return false;
    // Equal arc-length steps along the vertex polyline.
    double walked = 0.0;
    int seg = 0;
    for (int i = 0; i < count; ++i) {
      // The targets include both ends, hence count - 1 intervals: a length of 100 with 5 points
      // gives 0, 25, 50, 75 and 100.
      const double target = length * i / (count - 1);
      // Targets only grow, so the segment and the length walked carry over from point to point.
      // The first condition stops at the last segment, keeping seg + 1 a valid vertex.
      while (seg + 1 < vertices.GetSize() - 1 &&
             walked + SegmentLength(vertices[seg], vertices[seg + 1]) < target) {
        walked += SegmentLength(vertices[seg], vertices[seg + 1]);
        ++seg;
      }
      const CPoint2D& a = vertices[seg];
      const CPoint2D& b = vertices[seg + 1];
      const double l = SegmentLength(a, b);
      // The clamp keeps the point on its segment when the curve's length and the sum of its
      // segments differ a little. A segment of zero length yields its start point.
      const double f = l > 0.0 ? std::clamp((target - walked) / l, 0.0, 1.0) : 0.0;
      SourcePoints[s].AddPoint(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
    }
  }
  return true;
}

// Follows the same rule for missing curves as the division, but takes the vertices as they are,
// without making the two counts equal.
bool CTaglio::SetSourceFromVertices(const CQvxCurve* root, const CQvxCurve* tip) {
  if (!root && !tip) return true;
  if (!root || !tip) return false;
  SourceVertices[0].RemoveAll();
  SourceVertices[1].RemoveAll();
  return root->GetVertexPoints(SourceVertices[0]) && tip->GetVertexPoints(SourceVertices[1]);
}

// Sets the uncompensated outline that ApplyKerf starts from. Both sides are cleared before the
// check, so a missing list leaves no old outline on either side.
bool CTaglio::SetOutline(const CPointArray* root, const CPointArray* tip) {
  for (int s = 0; s < 2; ++s) {
    OutlinePoints[s].RemoveAll();
    Outline[s].Reset(false, false);
  }
  if (!root || !tip) return false;
  OutlinePoints[0] = *root;
  OutlinePoints[1] = *tip;
  bool ok = true;
  // The build stands before ok in the condition, so the second side is still built after the first
  // has failed.
  for (int s = 0; s < 2; ++s) ok = BuildPolyline(OutlinePoints[s], Outline[s]) && ok;
  return ok;
}

// Expects MaxKerfMM to hold the limits at the element's ends and turns them into limits at the
// block's ends. It must run once per set of limits, as a second call would interpolate the results
// again. On false they are unchanged.
bool CTaglio::InterpolateMaxKerf(const CBlocco& block, int firstPanel, int firstStation, int lastPanel,
                                 int lastStation) {
  double p, q, r, t;
  if (!SpanPositions(block, firstPanel, firstStation, lastPanel, lastStation, p, q, r, t)) return false;
  InterpolatePair(MaxKerfMM, p, q, r, t);
  return true;
}

// Converts the x and y shift factors from the element's ends to the block's in the same way, again
// once for each set of values.
bool CTaglio::InterpolateKerfShift(const CBlocco& block, int firstPanel, int firstStation, int lastPanel,
                                   int lastStation) {
  double p, q, r, t;
  if (!SpanPositions(block, firstPanel, firstStation, lastPanel, lastStation, p, q, r, t)) return false;
  InterpolatePair(kdxKerf, p, q, r, t);
  InterpolatePair(kdyKerf, p, q, r, t);
  return true;
}

// The kerf used for offsetting: the wanted value, held below the limit by a margin and never
// negative. With KerfMM 1.2, a limit of 1.0 and a margin of 0.1 the result is 0.9.
double CTaglio::EffectiveKerf(int side) const {
  const double tol = KerfOptions::Current().tolerance;
  return std::max(0.0, std::min(KerfMM[side], MaxKerfMM[side] - kMaxKerfMargin * tol));
}

// Here a limit counts only above the tolerance; a smaller one means no limit. With KerfMM 1.2, a
// limit of 1.0 gives 1.0, while a limit of 0 leaves 1.2.
double CTaglio::LimitedKerf(int side) const {
  const double tol = KerfOptions::Current().tolerance;
  const double m = MaxKerfMM[side];
  return std::max(0.0, (m > tol && m < KerfMM[side]) ? m : KerfMM[side]);
}

// Needs the outlines from SetOutline and the block's two stations. It rebuilds the paths and kerf
// results from scratch, so it can be called again after a setting changes. On failure after the
// stations are found, Path remains but the kerf points and paths are empty.
bool CTaglio::ApplyKerf(CBlocco& block, bool showProgress, std::string* error) {
  for (int s = 0; s < 2; ++s) {
    Path[s].RemoveAll();
    KerfPoints[s].RemoveAll();
    KerfPath[s].RemoveAll();
    KerfOutline[s].Reset(false, false);
  }
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const CCentina* stations[2] = {block.GetSection(0), block.GetSection(1)};
  if (!stations[0] || !stations[1]) return fail(platform::LoadText(platform::text_id::kKerfStationMissing));
  std::unique_ptr<platform::Progress> progress;
  if (showProgress) {
    std::string title = platform::FormatText(platform::text_id::kKerfProgressCut, block.FormatLabel(0));
    title = platform::FormatText(title, GetLabel());
    progress = platform::UI().BeginProgress(title, false);
    // The range matches the six calls to advance below; a step added or removed must change it
    // too.
    if (progress) progress->SetRange(0, 6);
  }
  int step = 0;
  const auto advance = [&] {
    if (progress) progress->SetPosition(++step);
  };
  for (int s = 0; s < 2; ++s)
    CBlocco::SectionToPath(OutlinePoints[s], stations[s]->GetNominalSpanPosition(), stations[s]->PuntoLE.y, Path[s]);
  advance();

  const KerfOptions options = KerfOptions::Current();
  // Half the kerf is the offset distance, with a negative sign: an effective kerf of 1.2 gives
  // -0.6. Each end has its own value, so the offset may vary along the span.
  const double d0 = -EffectiveKerf(0) / 2.0, d1 = -EffectiveKerf(1) / 2.0;
  std::string why;
  bool ok = CBlocco::OffsetSurfacePair(OutlinePoints[0], OutlinePoints[1], KerfPoints[0], KerfPoints[1], d0, d1,
                                       options, &why);
  advance();
  const double step_ = std::min(options.maxStepMM, kMaxDensifyStepMM);
  // Densifying comes before the 3D conversion, so that KerfPoints and KerfPath keep matching
  // indices.
  if (ok && !DensifyMatched(KerfPoints[0], KerfPoints[1], step_, options.pointsPerCut / 2)) {
    ok = false;
    why = platform::LoadText(platform::text_id::kKerfEndsPointCount);
  }
  advance();
  for (int s = 0; s < 2; ++s)
    CBlocco::SectionToPath(KerfPoints[s], stations[s]->GetNominalSpanPosition(), stations[s]->PuntoLE.y,
                           KerfPath[s]);
  advance();
  const double d[2] = {d0, d1};
  // The drawn outline is offset from the curve on its own, not built from KerfPoints, so it keeps
  // the curve's fewer vertices.
  for (int s = 0; s < 2; ++s) CElementGeometry::OffsetPolylineLongest(Outline[s], KerfOutline[s], d[s]);
  advance();
  const bool shifted = std::abs(kdxKerf[0]) >= kNoShift || std::abs(kdxKerf[1]) >= kNoShift ||
                       std::abs(kdyKerf[0]) >= kNoShift || std::abs(kdyKerf[1]) >= kNoShift;
  if (shifted) {
    for (int s = 0; s < 2; ++s) {
      const double dx = KerfMM[s] * kdxKerf[s], dy = KerfMM[s] * kdyKerf[s];
      // Points, path and outline were all made before the shift, so each has to be moved by the
      // same amount. With KerfMM 1.2 and an x factor of 0.5, dx is 0.6 and the path's y falls by
      // 0.6.
      KerfPoints[s].Translate(dx, dy);
      // Block coordinates: y runs against the chord, z is the height.
      for (int i = 0; i < KerfPath[s].GetSize(); ++i) {
        KerfPath[s][i].y -= dx;
        KerfPath[s][i].z += dy;
      }
      if (KerfOutline[s].GetCurve()) drawing::TranslateEntity(KerfOutline[s], dx, dy);
    }
  }
  advance();
  if (!ok) {
    // No stale half-made outline stays behind for the path builders.
    for (int s = 0; s < 2; ++s) {
      KerfPoints[s].RemoveAll();
      KerfPath[s].RemoveAll();
    }
    return fail(why);
  }
  return true;
}

// Chooses the surface through which the wire reaches the spar, and also sets Modo.ApplyResynch.
// Without spar facts it returns -1 and leaves that setting untouched.
int32_t CTaglio::SparAutomaticMode(const CBlocco& block) {
  const auto infinite = std::numeric_limits<double>::infinity();
  CSparCutFacts spar;
  if (!project || !project->GetSparCutFacts(ElementIndex, spar)) return -1;
  int32_t mode;
  switch (spar.side) {
    case SparExitSide::Upper: mode = static_cast<int32_t>(InOutMode::WithUpperSurface); break;
    case SparExitSide::Lower: mode = static_cast<int32_t>(InOutMode::WithLowerSurface); break;
    case SparExitSide::Nearer:
    default: {
      // Out through the nearer surface of the block's root face.
      const CPoint2D ref = spar.rootEnd;
      // Measures to the surface point at the same x as the spar's root end. A surface with no
      // curve or no point there is infinitely far, so the other one is chosen.
      const auto distance = [&](const CQvxCurve& surface) {
        CPoint2D p;
        if (!surface.GetCurve() || !PointOnCurveAtX(ref.x, surface, p)) return infinite;
        const double d = std::hypot(p.x - ref.x, p.y - ref.y);
        return std::isnan(d) ? infinite : d;
      };
      // Equal distances, including two infinite ones, go to the lower surface.
      mode = static_cast<int32_t>(distance(block.UpperCurve[0]) >= distance(block.LowerCurve[0])
                                      ? InOutMode::WithLowerSurface
                                      : InOutMode::WithUpperSurface);
    }
  }
  // Resynchronise the wire ends when the spar runs far from parallel to the chords.
  const CCentina* ends[2] = {spar.rootStation, spar.tipStation};
  if (!ends[0] || !ends[1]) {
    Modo.ApplyResynch = 1;
  } else if (ends[0]->Section.ChordMM < 1.0 || ends[1]->Section.ChordMM < 1.0) {
    Modo.ApplyResynch = 0;
  } else {
    const double r = (spar.rootEnd.x * 100.0 / ends[0]->Section.ChordMM) /
                     (spar.tipEndX * 100.0 / ends[1]->Section.ChordMM);
    Modo.ApplyResynch = std::abs(r) > CurrentWingSettings().MassimoScostamentoPercDaParallPerNonApplicareResynch ? 1 : 0;
  }
  return mode;
}

// Settles resolvedMode, which SelectByMode filters on. A mode other than Automatic is taken as it
// stands, unless FilterOff excludes it.
void CTaglio::ResetForPaths(const CBlocco& block) {
  const auto automatic = [&]() -> int32_t {
    switch (Kind) {
      case CutKind::LeadingEdge: return static_cast<int32_t>(InOutMode::FromLeadingEdge);
      case CutKind::TrailingEdge: return static_cast<int32_t>(InOutMode::FromTrailingEdge);
      case CutKind::Slot:
      case CutKind::LighteningHole:
        return static_cast<int32_t>(block.Strategy.ModoTaglio != 0 ? InOutMode::FromLeadingEdge
                                                                   : InOutMode::WithUpperSurface);
      // This call also updates ApplyResynch, so a spar with a fixed mode that is not filtered off
      // keeps its present setting.
      case CutKind::Spar: return SparAutomaticMode(block);
      default: return -1;
    }
  };
  Modo.resolvedMode = Modo.Modo == static_cast<int32_t>(InOutMode::Automatic) ? automatic() : Modo.Modo;
  // The test for a positive mode matters because -1 has all its bits set and would match whatever
  // FilterOff holds.
  if (Modo.resolvedMode > 0 && (Modo.resolvedMode & Modo.FilterOff)) Modo.resolvedMode = automatic();
}

// Gives the index of the first point with the largest y, or -1 for an empty list, which callers
// must check before indexing.
int CTaglio::FindHighest(const CPointArray& points) {
  int best = -1;
  for (int i = 0; i < points.GetSize(); ++i)
    if (best < 0 || points[i].y > points[best].y) best = i;
  return best;
}

int CTaglio::FindLowest(const CPointArray& points) {
  int best = -1;
  for (int i = 0; i < points.GetSize(); ++i)
    if (best < 0 || points[i].y < points[best].y) best = i;
  return best;
}

// The first of several equally near points wins, and an empty list gives -1.
int CTaglio::FindNearest(const CPointArray& points, const CPoint2D& p) {
  int best = -1;
  double bestDistance = 0.0;
  for (int i = 0; i < points.GetSize(); ++i) {
    const double d = std::hypot(points[i].x - p.x, points[i].y - p.y);
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// ---- CTagli -----------------------------------------------------------------------

std::vector<int> CTagli::SelectByMode(int32_t modeMask, int key, bool descending) const {
  // The sort position is taken from the root side only. It reads the kerf results, so ApplyKerf
  // must have run; without kerf points the highest and lowest keys give 0. An unknown key falls
  // back to the left edge of the uncompensated outline.
  const auto position = [key](const CTaglio& c) {
    const CPointArray& kerfed = c.KerfPoints[0];
    switch (static_cast<OrderKey>(key)) {
      case OrderKey::Left: return c.KerfOutline[0].GetExtents().left;
      case OrderKey::Centre: {
        const CRectD box = c.KerfOutline[0].GetExtents();
        return (box.left + box.right) / 2.0;
      }
      case OrderKey::Right: return c.KerfOutline[0].GetExtents().right;
      case OrderKey::HighestX: {
        const int i = CTaglio::FindHighest(kerfed);
        return i < 0 ? 0.0 : kerfed[i].x;
      }
      case OrderKey::LowestX: {
        const int i = CTaglio::FindLowest(kerfed);
        return i < 0 ? 0.0 : kerfed[i].x;
      }
      default: return c.Outline[0].GetExtents().left;
    }
  };
  std::vector<std::pair<double, int>> keyed;
  for (int i = 0; i < GetSize(); ++i) {
    const int32_t mode = GetAt(i)->Modo.resolvedMode;
    // An unresolved mode of -1 would match any non-zero mask, so only positive modes are tested.
    if (mode > 0 && (mode & modeMask)) keyed.emplace_back(position(*GetAt(i)), i);
  }
  // Cuts with equal positions come out in no guaranteed order.
  std::sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
    return descending ? a.first > b.first : a.first < b.first;
  });
  std::vector<int> out;
  for (const auto& k : keyed) out.push_back(k.second);
  return out;
}

// The list owns the new cut. Each cut is allocated separately, so the returned pointer stays valid
// while the list grows and ends when the cut is removed.
CTaglio* CTagli::AddNew() {
  items.push_back(std::make_unique<CTaglio>());
  return items.back().get();
}

void CTagli::CopyFrom(const CTagli& other) {
  // The present cuts go first, so the other list must not be this one, and pointers to the old
  // cuts become invalid.
  items.clear();
  for (const auto& c : other.items) AddNew()->CopyFrom(*c);
}

// The kinds are used as bits here, so one mask can remove several kinds. The remaining cuts keep
// their order but may change index.
void CTagli::RemoveKinds(int32_t kindMask) {
  std::erase_if(items, [kindMask](const auto& c) { return (static_cast<int32_t>(c->Kind) & kindMask) != 0; });
}

void CTagli::Save(CSettingsFile& file, const std::string& prefix) const {
  file.WriteInt(prefix + "Tagli", "Num", GetSize());
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->Save(file, i, prefix + "Tagli");
}

// Hands stored settings to cuts that already exist and creates none, so the list must be built
// first. A stored section without a matching cut is ignored, and a cut without a section keeps its
// values.
void CTagli::Load(CSettingsFile& file, const std::string& prefix) {
  const std::string listPrefix = prefix + "Tagli";
  // A stored count far beyond any wing is bad data, not a reason to spin.
  const int stored = std::clamp(file.GetInt(listPrefix, "Num", 0), 0, kMaxStoredCuts);
  std::vector<bool> taken(items.size(), false);
  for (int i = 0; i < stored; ++i) {
    for (int k = 0; k < GetSize(); ++k) {
      // Matching by identity lets settings follow a cut whose position has changed: a spar stored
      // at 0 is still found at 1. The taken flags prevent two sections from loading into the same
      // cut.
      if (taken[static_cast<size_t>(k)] || !GetAt(k)->IsStoredAs(file, i, listPrefix, k)) continue;
      taken[static_cast<size_t>(k)] = true;
      GetAt(k)->Load(file, i, listPrefix);
      break;
    }
  }
}
