// Kerf compensation of a block's external surfaces: trailing-edge
// lengthening, the kerf and skin offset, the joins at both ends, the X cut.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "foam_blocks/foam_block.h"
#include "foam_blocks/kerf.h"
#include "geometry/kernel/geo_offset_convexity.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "wing/entity_geometry.h"
#include "wing/station.h"

namespace {

// Position flag of a point on the wing surface or a cut line.
constexpr int32_t kSurfaceFlag = 1;
// A last segment shorter than this gives no direction to lengthen along.
constexpr double kNoDirection = 1e-7;
// Each retry of a failed offset asks for this share of the distance before.
constexpr double kOffsetRetryFactor = 0.75;
// Retries stop when the distance has shrunk to this many tolerances.
constexpr double kOffsetRetryFloor = 2.0;

bool ToPolyline(const CPointArray& points, CQvxCurve& curve) {
  curve.Reset(false, false);
  if (points.GetSize() < 2) return false;
  // Room for every point at once; a point on the last one kept adds nothing,
  // as the entity's own vertex append decides.
  curve.StartPolylineReserve(points[0], points.GetSize());
  CPoint2D last = points[0];
  for (int i = 1; i < points.GetSize(); ++i) {
    const CPoint2D& p = points[i];
    if (std::fabs(last.x - p.x) <= GeoAbsTol && std::fabs(last.y - p.y) <= GeoAbsTol) continue;
    curve.AddVertexReserved(p.x, p.y);
    last = p;
  }
  return true;
}

// For every input point the nearest vertex of the offset curve, so the
// kerfed list keeps the input's count and words. A vertex closer than the
// distance means the kernel handed back something that is no offset (a
// degenerate input comes back as it was): that is a failure, never a kerf.
bool MatchToVertices(const CPointArray& input, const std::vector<CPoint2D>& vertices, double distance,
                     double tolerance, CPointArray& out) {
  out.RemoveAll();
  if (vertices.empty()) return false;
  // The vertices sorted by x, searched outward from the input's x: the same
  // nearest vertex as a scan of all (the first of equally near ones), without
  // a scan of all for every input point.
  struct Vertex {
    double x, y;
    int index;
  };
  std::vector<Vertex> byX;
  byX.reserve(vertices.size());
  bool numbers = true;
  for (size_t k = 0; k < vertices.size(); ++k) {
    byX.push_back({vertices[k].x, vertices[k].y, static_cast<int>(k)});
    numbers = numbers && std::isfinite(vertices[k].x) && std::isfinite(vertices[k].y);
  }
  const int n = input.GetSize();
  std::vector<const CPoint2D*> points(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const CPoint2D* q = &input[i];
    points[static_cast<size_t>(i)] = q;
    numbers = numbers && std::isfinite(q->x) && std::isfinite(q->y);
  }
  const auto byXOrder = [](const Vertex& a, const Vertex& b) { return a.x < b.x; };
  if (numbers) {
    // An offset runs mostly one way in x: its vertices come nearly in order,
    // and the few out of place move by insertion. Where equal x meet, either
    // order finds the same vertex.
    const size_t m = byX.size();
    size_t moves = 0;
    for (size_t i = 1; i < m && moves <= 4 * m; ++i) {
      if (byX[i - 1].x <= byX[i].x) continue;
      const Vertex v = byX[i];
      size_t j = i;
      for (; j > 0 && byX[j - 1].x > v.x; --j) byX[j] = byX[j - 1];
      byX[j] = v;
      moves += i - j;
    }
    if (moves > 4 * m) std::sort(byX.begin(), byX.end(), byXOrder);
  } else {
    // A point that is no number takes the first vertex of this order.
    std::sort(byX.begin(), byX.end(), byXOrder);
  }
  const Vertex* const first = byX.data();
  const Vertex* const last = first + byX.size();
  // Where the search starts, moved on from the last point's: the input runs
  // along the vertices.
  const Vertex* hint = first;
  for (int i = 0; i < n; ++i) {
    const CPoint2D& q = *points[static_cast<size_t>(i)];
    const Vertex* best = nullptr;
    double bestDist = 0.0;
    const auto consider = [&](const Vertex& v) {
      const double dx = v.x - q.x, dy = v.y - q.y;
      const double d = dx * dx + dy * dy;
      if (!best || d < bestDist || (d == bestDist && v.index < best->index)) {
        best = &v;
        bestDist = d;
      }
    };
    const Vertex* at = first;  // no order to search by: every vertex is looked at
    if (std::isfinite(q.x) && std::isfinite(q.y)) {
      // The first vertex not left of q, as std::lower_bound finds it.
      if (numbers) {
        while (hint != first && (hint - 1)->x >= q.x) --hint;
        while (hint != last && hint->x < q.x) ++hint;
        at = hint;
      } else {
        at = std::lower_bound(first, last, q.x, [](const Vertex& v, double x) { return v.x < x; });
      }
    }
    for (const Vertex* r = at; r != last; ++r) {
      const double dx = r->x - q.x;
      if (best && dx * dx > bestDist) break;
      consider(*r);
    }
    for (const Vertex* l = at; l != first;) {
      --l;
      const double dx = l->x - q.x;
      if (best && dx * dx > bestDist) break;
      consider(*l);
    }
    if (!best) return false;
    const CPoint2D nearest(best->x, best->y);
    if (GeoHypot(nearest.x - q.x, nearest.y - q.y) < std::abs(distance) - tolerance) return false;
    CPoint2D p = q;
    p.x = nearest.x;
    p.y = nearest.y;
    out.Add(p);
  }
  return true;
}

// How far inside the offset a chord between two of its points may come.
constexpr double kArcChordDepthMM = 0.75e-3;
// An offset point this close to the offset distance lies on a round join.
constexpr double kOnArcMM = 1e-6;

// Round a convex turn the offset is an arc about the input vertex, and a
// single point there leaves chords that come inside the kerf. Such a vertex
// becomes the midpoints of equal pieces of its arc, as many on both faces so
// the root and tip lists stay in step; a face that does not turn there waits
// at its point. A gentle turn keeps one point, at the middle of its arc.
void RoundConvexTurns(const CPointArray* const in[2], CPointArray* const out[2], const double d[2]) {
  const int n = in[0]->GetSize();
  if (n < 3 || n != in[1]->GetSize() || n != out[0]->GetSize() || n != out[1]->GetSize()) return;
  struct Arc {
    bool round = false;
    double nx = 0.0, ny = 0.0, sweep = 0.0;  // unit normal where the arc starts, signed angle
  };
  std::vector<std::array<Arc, 2>> arcs(static_cast<size_t>(n));
  std::vector<int> pieces(static_cast<size_t>(n), 1);
  // Half the angle of an arc piece whose chord keeps within the depth, per face.
  double halfPiece[2] = {};
  for (int s = 0; s < 2; ++s) {
    const double r = std::abs(d[s]);
    if (r >= CElementGeometry::kNoOffsetMM) halfPiece[s] = std::acos(1.0 - std::min(1.0, kArcChordDepthMM / r));
  }
  bool any = false;
  for (int i = 1; i + 1 < n; ++i) {
    const auto& here = arcs[static_cast<size_t>(i)];
    for (int s = 0; s < 2; ++s) {
      const double r = std::abs(d[s]);
      if (r < CElementGeometry::kNoOffsetMM) continue;
      const CPointArray& p = *in[s];
      double ax = p[i].x - p[i - 1].x, ay = p[i].y - p[i - 1].y, bx = p[i + 1].x - p[i].x, by = p[i + 1].y - p[i].y;
      const double la = GeoHypot(ax, ay), lb = GeoHypot(bx, by);
      if (la < 1e-12 || lb < 1e-12) continue;
      ax /= la, ay /= la, bx /= lb, by /= lb;
      const double sweep = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
      // The side of the offset, from where the kernel put the point: on the
      // arc it lies half the kerf away; farther, the offset lines met there.
      const CPoint2D& o = (*out[s])[i];
      if (std::abs(GeoHypot(o.x - p[i].x, o.y - p[i].y) - r) > kOnArcMM) continue;
      const double side = (o.x - p[i].x) * (-ay - by) + (o.y - p[i].y) * (ax + bx) >= 0.0 ? 1.0 : -1.0;
      if (side * sweep >= 0.0) continue;  // the offset lines meet inside the turn
      const double half = halfPiece[s];
      auto& arc = arcs[static_cast<size_t>(i)][static_cast<size_t>(s)];
      arc = {true, -side * ay, side * ax, sweep};
      pieces[static_cast<size_t>(i)] =
          std::max(pieces[static_cast<size_t>(i)], static_cast<int>(std::ceil(std::abs(sweep) / (2.0 * half))));
    }
    any = any || here[0].round || here[1].round;
  }
  if (!any) return;
  for (int s = 0; s < 2; ++s) {
    const double r = std::abs(d[s]);
    CPointArray rounded;
    for (int i = 0; i < n; ++i) {
      const CPoint2D& o = (*out[s])[i];
      const int m = pieces[static_cast<size_t>(i)];
      const Arc& arc = arcs[static_cast<size_t>(i)][static_cast<size_t>(s)];
      for (int j = 0; j < m; ++j) {
        CPoint2D q = o;
        if (arc.round) {
          const double t = arc.sweep * (j + 0.5) / m, c = std::cos(t), sn = std::sin(t);
          q.x = (*in[s])[i].x + r * (c * arc.nx - sn * arc.ny);
          q.y = (*in[s])[i].y + r * (sn * arc.nx + c * arc.ny);
        }
        rounded.Add(q);
      }
    }
    *out[s] = rounded;
  }
}

std::unique_ptr<platform::Progress> OpenProgress(bool show, int title, const std::string& name, int steps) {
  if (!show) return nullptr;
  // A display may give no progress (no window to show it in).
  auto progress = platform::UI().BeginProgress(platform::FormatText(title, name), false);
  if (progress) progress->SetRange(0, steps);
  return progress;
}

}  // namespace

bool CBlocco::LengthenTrailingEdge(const CPointArray& sectionPoints, const CQvxCurve* sectionCurve,
                                   CPointArray& points, CQvxCurve& curve, const CQvxCurve* meanLine,
                                   TrailingEdgeExtension type, double length, int steps, bool apply) {
  points = sectionPoints;
  curve.Reset(false, false);
  if (sectionCurve) curve.CopyFrom(*sectionCurve);
  if (!apply) return true;
  if (points.GetSize() < 2 || steps < 1) return false;
  const CPoint2D last = points[points.GetSize() - 1];
  double dx = 1.0, dy = 0.0;
  const auto direction = [&](const CPoint2D& a, const CPoint2D& b) {
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    if (l < kNoDirection) return;  // a vanishing segment lengthens along the chord
    dx = (b.x - a.x) / l;
    dy = (b.y - a.y) / l;
  };
  if (type == TrailingEdgeExtension::AlongSurface) {
    direction(points[points.GetSize() - 2], last);
  } else if (type == TrailingEdgeExtension::AlongMeanLine) {
    CPointArray mean;
    if (!meanLine || !meanLine->GetVertexPoints(mean) || mean.GetSize() < 2) return false;
    direction(mean[mean.GetSize() - 2], mean[mean.GetSize() - 1]);
  }
  const CPoint2D end(last.x + length * dx, last.y + length * dy);
  for (int i = 1; i <= steps; ++i) {
    const double f = static_cast<double>(i) / steps;
    CPoint2D p(last.x + f * (end.x - last.x), last.y + f * (end.y - last.y));
    p.classWord = kSurfaceFlag;
    points.Add(p);
  }
  if (!curve.GetCurve()) return true;
  return curve.GetKind() == drawing::kKindPolyline && curve.AddVertex(end);
}

bool CBlocco::OffsetCurveSafe(const CQvxCurve& curve, CQvxCurve& result, double& d, const KerfOptions& options) {
  result.Reset(false, false);
  if (curve.GetKind() != drawing::kKindPolyline) return false;
  while (true) {
    if (CElementGeometry::OffsetPolylineLongest(curve, result, d) && result.GetCurve()) return true;
    // A retry never goes below the distance that the entity offset answers
    // with a plain copy: that would hand the curve back uncompensated.
    const double floor = std::max(kOffsetRetryFloor * options.tolerance, CElementGeometry::kNoOffsetMM);
    if (std::abs(kOffsetRetryFactor * d) <= floor) return false;
    d *= kOffsetRetryFactor;
  }
}

bool CBlocco::OffsetSurfacePair(const CPointArray& points0, const CPointArray& points1, CPointArray& out0,
                                CPointArray& out1, double d0, double d1, const KerfOptions& options,
                                std::string* error) {
  if (std::abs(d0) < options.tolerance / 2 && std::abs(d1) < options.tolerance / 2) {
    out0 = points0;
    out1 = points1;
    return true;
  }
  const CPointArray* in[2] = {&points0, &points1};
  CPointArray* out[2] = {&out0, &out1};
  double d[2] = {d0, d1};
  for (int s = 0; s < 2; ++s) {
    out[s]->RemoveAll();
    // The surfaces are straight segments: worked out segment by segment where
    // that gives what the general offset gives, by the general offset elsewhere.
    std::vector<CPoint2D> vertices;
    if (!kerf::StraightOffsetVertices(*in[s], d[s], vertices)) {
      CQvxCurve curve, offset;
      CPointArray points;
      if (!ToPolyline(*in[s], curve) || !OffsetCurveSafe(curve, offset, d[s], options)) {
        if (error) *error = platform::LoadText(s == 0 ? platform::text_id::kKerfRootNotOffset : platform::text_id::kKerfTipNotOffset);
        return false;
      }
      if (offset.GetVertexPoints(points))
        for (int k = 0; k < points.GetSize(); ++k) vertices.push_back(points[k]);
    }
    // Below the entity offset's own threshold it copies; no distance to check.
    const double checked = std::abs(d[s]) < CElementGeometry::kNoOffsetMM ? 0.0 : d[s];
    if (!MatchToVertices(*in[s], vertices, checked, options.tolerance, *out[s])) {
      out[s]->RemoveAll();
      if (error) *error =
            platform::LoadText(s == 0 ? platform::text_id::kKerfRootOffsetShort : platform::text_id::kKerfTipOffsetShort);
      return false;
    }
  }
  RoundConvexTurns(in, out, d);
  return true;
}

namespace {

// Where the wire turns round a trailing edge that is not lengthened: at the
// crossing of the two kerfed surfaces carried on, so that its kerf just
// touches the tip; a crossing farther than this many half kerfs from the tip
// (surfaces all but parallel) gives way to the point half a kerf behind the
// tip on the bisector.
constexpr double kTrailingEdgeMiterLimit = 40.0;

bool TrailingEdgeMiter(const CPointArray& upper, const CPointArray& lower, const CPoint2D& tip, double halfKerf,
                       CPoint2D& join) {
  const int n = upper.GetSize(), nl = lower.GetSize();
  if (n < 2 || nl < 2 || halfKerf <= 0.0) return false;
  const CPoint2D &a = upper[n - 1], &b = lower[nl - 1];
  double ux = a.x - upper[n - 2].x, uy = a.y - upper[n - 2].y, lx = b.x - lower[nl - 2].x, ly = b.y - lower[nl - 2].y;
  const double lu = std::hypot(ux, uy), ll = std::hypot(lx, ly);
  if (lu < 1e-12 || ll < 1e-12) return false;
  ux /= lu, uy /= lu, lx /= ll, ly /= ll;
  const double det = ux * (-ly) - uy * (-lx);
  const double gx = b.x - a.x, gy = b.y - a.y;
  bool crossed = std::abs(det) > 1e-12;
  double su = 0.0, sl = 0.0;
  if (crossed) {
    su = (gx * (-ly) - gy * (-lx)) / det;
    sl = (ux * gy - uy * gx) / det;
    // Surfaces that already meet before their ends (a skin thicker than the
    // half kerf) keep the plain join.
    if (su < 0.0 || sl < 0.0) return false;
    join = CPoint2D(a.x + su * ux, a.y + su * uy);
    crossed = std::hypot(join.x - tip.x, join.y - tip.y) <= kTrailingEdgeMiterLimit * halfKerf;
  }
  if (!crossed) {
    double bx = ux + lx, by = uy + ly;
    const double lb = std::hypot(bx, by);
    if (lb < 1e-12) return false;
    join = CPoint2D(tip.x + halfKerf * bx / lb, tip.y + halfKerf * by / lb);
  }
  return true;
}

}  // namespace

void CBlocco::JoinSurfaces(CPointArray& upper, CPointArray& lower, bool correctCrossings, int side) const {
  // The two surfaces may differ in count where convex turns were rounded.
  const int n = upper.GetSize(), nl = lower.GetSize();
  if (n < 2 || nl < 2) return;
  CPoint2D le((upper[0].x + lower[0].x) / 2.0, 0.0);
  CPoint2D te((upper[n - 1].x + lower[nl - 1].x) / 2.0,
              Strategy.ApplicaAllungaTE ? (upper[n - 1].y + lower[nl - 1].y) / 2.0 : 0.0);
  const CPointArray& up = UpperPoints[static_cast<size_t>(side)];
  const CPointArray& low = LowerPoints[static_cast<size_t>(side)];
  if (!Strategy.ApplicaAllungaTE && !Strategy.ApplyShellMode && up.GetSize() > 0 && low.GetSize() > 0) {
    const CPoint2D tip((up.GetLast()->x + low.GetLast()->x) / 2.0, (up.GetLast()->y + low.GetLast()->y) / 2.0);
    CPoint2D miter;
    if (TrailingEdgeMiter(upper, lower, tip, KerfMM[static_cast<size_t>(side)] / 2.0, miter)) te = miter;
  }
  upper.InsertAt(0, le);
  lower.InsertAt(0, le);
  upper.Add(te);
  lower.Add(te);
  if (!correctCrossings || Strategy.CutWhat != 0) return;
  // Paired from the trailing end, where the counts agree.
  const int nu = upper.GetSize(), nw = lower.GetSize();
  for (int j = 0; j < std::min(nu, nw) - nu / 2; ++j) {
    CPoint2D &u = upper[nu - 1 - j], &l = lower[nw - 1 - j];
    if (u.y < l.y) u.y = l.y = (u.y + l.y) / 2.0;
  }
}

bool CBlocco::ApplyXCut(int side, const KerfOptions& options) {
  XCutPointCount = 0;
  if (!Strategy.ApplicaXCu) return true;
  CPointArray* lists[2] = {&KerfUpperPoints[side], &KerfLowerPoints[side]};
  if (lists[0]->IsEmpty() || lists[1]->IsEmpty()) return false;
  const double k = KerfMM[side];
  const double length = Strategy.XCutLengthMM[side];
  const int m = std::max(1, options.pointsPerCut / 4);
  for (int which = 0; which < 2; ++which) {
    CPointArray& list = *lists[which];
    const CPoint2D p = list[0];
    CPoint2D q;
    if (which == 0) {
      const double c = -(Strategy.XCutBetaHeightMM[side] - k / 2.0);
      q = CPoint2D(p.x + std::tan(Strategy.XCutBetaAngle[side]) * c, p.y + c);
    } else {
      const double g = Strategy.XCutAlphaHeightMM[side] - k / 2.0;
      q = CPoint2D(p.x - std::tan(Strategy.XCutAlphaAngle[side]) * g, p.y + g);
    }
    CPointArray front;
    front.AddPoint(p.x - length, p.y);
    front.AddPoint(p.x - length, q.y);
    if (Strategy.TipoXCut == 0) {
      front.Add(q);
    } else {
      for (int i = m; i >= 0; --i) {
        const double a = (std::numbers::pi / 2.0) * i / m;
        front.AddPoint(q.x + (p.x - q.x) * std::cos(a), p.y + (q.y - p.y) * std::sin(a));
      }
    }
    for (int i = 0; i < front.GetSize(); ++i) front[i].classWord = kSurfaceFlag;
    XCutPointCount = front.GetSize();
    front.Copy(list, true);
    list = front;
  }
  return true;
}

void CBlocco::ClearKerfLists() {
  for (int s = 0; s < 2; ++s) {
    KerfUpperPoints[s].RemoveAll();
    KerfLowerPoints[s].RemoveAll();
    KerfUpperPath[s].RemoveAll();
    KerfLowerPath[s].RemoveAll();
    UpperPoints[s].RemoveAll();
    LowerPoints[s].RemoveAll();
    UpperCurve[s].Reset(false, false);
    LowerCurve[s].Reset(false, false);
  }
  for (auto& k : kerfCurves_) {
    k.pending = false;
    k.curve.Reset(false, false);
  }
  XCutPointCount = 0;
}

const CQvxCurve& CBlocco::KerfCurve(int side, bool upper) const {
  static const CQvxCurve none;
  if (side < 0 || side > 1) return none;
  PendingKerfCurve& k = kerfCurves_[static_cast<size_t>((upper ? 0 : 2) + side)];
  if (k.pending) {
    k.pending = false;
    const CQvxCurve& source = upper ? UpperCurve[static_cast<size_t>(side)] : LowerCurve[static_cast<size_t>(side)];
    CQvxCurve offset;
    if (source.GetCurve() && CElementGeometry::OffsetPolylineLongest(source, offset, k.distance))
      k.curve.CopyFrom(offset);
  }
  return k.curve;
}

bool CBlocco::ApplyKerfToSurfaces(const std::array<KerfSurfaceSource, 2>& sides, const KerfOptions& options) {
  ClearKerfLists();
  kerfError_.clear();
  const auto fail = [this](std::string why) {
    ClearKerfLists();
    kerfError_ = std::move(why);
    return false;
  };
  for (const auto& src : sides)
    if (!src.upper || !src.lower) return fail(platform::LoadText(platform::text_id::kKerfSectionNoSurfaces));

  const bool lengthen = Strategy.ApplicaAllungaTE != 0;
  const double step = options.maxStepMM > 0.0 ? options.maxStepMM : 1.0;
  const int steps = static_cast<int>(std::max(Strategy.AllungaTEMM[0], Strategy.AllungaTEMM[1]) / step) + 1;
  for (int s = 0; s < 2; ++s) {
    const auto& src = sides[s];
    if (!LengthenTrailingEdge(*src.upper, src.upperCurve, UpperPoints[s], UpperCurve[s], src.meanLine,
                              static_cast<TrailingEdgeExtension>(Strategy.TipoAllungaTEUpper[s]),
                              Strategy.AllungaTEMM[s], steps, lengthen) ||
        !LengthenTrailingEdge(*src.lower, src.lowerCurve, LowerPoints[s], LowerCurve[s], src.meanLine,
                              static_cast<TrailingEdgeExtension>(Strategy.TipoAllungaTELower[s]),
                              Strategy.AllungaTEMM[s], steps, lengthen))
      return fail(platform::LoadText(platform::text_id::kKerfTrailingEdgeNotLengthened));
  }

  // Outwards by half the kerf, inwards by the skin the foam core leaves to it.
  double d[2];
  for (int s = 0; s < 2; ++s)
    d[s] = Strategy.ApplyShellMode ? KerfMM[s] / 2.0 : sides[s].skinMM - KerfMM[s] / 2.0;

  std::string why;
  if (!OffsetSurfacePair(UpperPoints[0], UpperPoints[1], KerfUpperPoints[0], KerfUpperPoints[1], d[0], d[1],
                         options, &why))
    return fail(platform::FormatText(platform::text_id::kKerfUpperSurfaceFailed, why));
  if (!OffsetSurfacePair(LowerPoints[0], LowerPoints[1], KerfLowerPoints[0], KerfLowerPoints[1], -d[0], -d[1],
                         options, &why))
    return fail(platform::FormatText(platform::text_id::kKerfLowerSurfaceFailed, why));
  for (int s = 0; s < 2; ++s) {
    SectionToPath(KerfUpperPoints[s], sides[s].spanX, sides[s].planLEY, KerfUpperPath[s]);
    SectionToPath(KerfLowerPoints[s], sides[s].spanX, sides[s].planLEY, KerfLowerPath[s]);
  }

  for (int s = 0; s < 2; ++s)
    JoinSurfaces(KerfUpperPoints[s], KerfLowerPoints[s], Strategy.CorreggiIncrociAllungaTE[s], s);
  for (int s = 0; s < 2; ++s)
    if (!ApplyXCut(s, options)) return fail(platform::LoadText(platform::text_id::kKerfXCutNoSurface));
  for (auto* pair : {&KerfUpperPoints, &KerfLowerPoints})
    for (auto& list : *pair)
      for (int i = 0; i < list.GetSize(); ++i) list[i].classWord |= kSurfaceFlag;

  for (int s = 0; s < 2; ++s) {
    kerfCurves_[static_cast<size_t>(s)].pending = true;
    kerfCurves_[static_cast<size_t>(s)].distance = d[s];
    kerfCurves_[static_cast<size_t>(2 + s)].pending = true;
    kerfCurves_[static_cast<size_t>(2 + s)].distance = -d[s];
  }
  return true;
}

bool CBlocco::ApplyKerfExternal(int blockIndex, bool showProgress) {
  auto progress = OpenProgress(showProgress, platform::text_id::kKerfProgressExternal, GetDisplayName(blockIndex), 4);
  const CCentina* stations[2] = {GetSection(0), GetSection(1)};
  if (!stations[0] || !stations[1]) {
    ClearKerfLists();
    kerfError_ = platform::LoadText(platform::text_id::kKerfStationMissing);
    return false;
  }
  std::array<KerfSurfaceSource, 2> sides;
  for (int s = 0; s < 2; ++s) {
    const CPanelSection& section = stations[s]->Section;
    auto& src = sides[s];
    src.upper = &section.Upper;
    src.lower = &section.Lower;
    src.upperCurve = section.UpperCurve.GetCurve() ? &section.UpperCurve : nullptr;
    src.lowerCurve = section.LowerCurve.GetCurve() ? &section.LowerCurve : nullptr;
    src.meanLine = section.MeanLine.GetCurve() ? &section.MeanLine : nullptr;
    // The upper skin of the bay inside the block: towards the next station
    // at the root, towards the previous one at the tip.
    src.skinMM = section.SheetingThicknessMM[s == 0 ? 1 : 0];
    src.spanX = stations[s]->GetNominalSpanPosition();
    src.planLEY = stations[s]->PuntoLE.y;
  }
  if (progress) progress->SetPosition(2);
  const bool ok = ApplyKerfToSurfaces(sides, KerfOptions::Current());
  if (progress) progress->SetPosition(4);
  return ok;
}

bool CBlocco::ApplyKerf(int blockIndex, bool showProgress) {
  if (!ApplyKerfExternal(blockIndex, showProgress)) {
    // The cuts' own lists would not match the failed surfaces either.
    for (const auto& c : Tagli.items)
      for (int s = 0; s < 2; ++s) {
        c->KerfPoints[s].RemoveAll();
        c->KerfPath[s].RemoveAll();
      }
    return false;
  }
  auto progress = OpenProgress(showProgress && Tagli.GetSize() > 0, platform::text_id::kKerfProgressCuts,
                               GetDisplayName(blockIndex), Tagli.GetSize());
  bool ok = true;
  for (int i = 0; i < Tagli.GetSize(); ++i) {
    std::string why;
    if (!Tagli.GetAt(i)->ApplyKerf(*this, false, &why)) {
      if (ok) kerfError_ = platform::text::StrFormat(platform::LoadText(platform::text_id::kKerfInternalCutFailed).c_str(),
                                                      Tagli.GetAt(i)->GetLabel().c_str(), why.c_str());
      ok = false;
    }
    if (progress) progress->SetPosition(i + 1);
  }
  return ok;
}

namespace {

struct Vec {
  double x, y;
};

// Segments shorter than this are left to the general offset, which merges
// those below a tenth of it with their neighbours.
constexpr double kLeanShortestSegmentMM = 1e-2;
// A turn whose sine lies this share near the kernel's tangent angle may be
// classed either way by the kernel's own rounding.
constexpr double kLeanTurnMargin = 1e-6;
// Joint ends nearer than this meet as they are, whichever end the kernel keeps.
constexpr double kLeanJointGapMM = 1e-10;
// How near the offset may come to itself or to the source's ends, over the
// depth of its arcs, before the general offset has to trim it.
constexpr double kLeanClearanceMM = 1e-4;

// The unit of v as the kernel's joint analysis makes it, so the turns are
// classed on the same bits.
Vec KernelUnit(double x, double y) {
  const double l1 = std::fabs(x) + std::fabs(y);
  const double wx = x / l1, wy = y / l1;
  const double len = GeoHypot(wx, wy);
  return {wx / len, wy / len};
}

double SegmentDistance2(const Vec& a, const Vec& b, const Vec& p) {
  const double ex = b.x - a.x, ey = b.y - a.y;
  const double l2 = ex * ex + ey * ey;
  double t = l2 > 0.0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / l2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double dx = a.x + t * ex - p.x, dy = a.y + t * ey - p.y;
  return dx * dx + dy * dy;
}

// Squared distance of two segments, or 0 when they cross.
double SegmentsDistance2(const Vec& a, const Vec& b, const Vec& c, const Vec& d) {
  const auto orient = [](const Vec& p, const Vec& q, const Vec& r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  const double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  if (((o1 > 0) != (o2 > 0)) && ((o3 > 0) != (o4 > 0))) return 0.0;
  return std::min({SegmentDistance2(a, b, c), SegmentDistance2(a, b, d), SegmentDistance2(c, d, a),
                   SegmentDistance2(c, d, b)});
}

}  // namespace

namespace {
thread_local int generalOnly = 0;
}  // namespace

kerf::ScopedGeneralOffset::ScopedGeneralOffset() { ++generalOnly; }
kerf::ScopedGeneralOffset::~ScopedGeneralOffset() { --generalOnly; }

bool kerf::StraightOffsetVertices(const CPointArray& points, double d, std::vector<CPoint2D>& vertices) {
  vertices.clear();
  if (generalOnly > 0) return false;
  // The polyline the general offset is given: points on the last one kept dropped.
  std::vector<Vec> kept;
  kept.reserve(static_cast<size_t>(points.GetSize()));
  for (int i = 0; i < points.GetSize(); ++i) {
    const CPoint2D& q = points[i];
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
    if (!kept.empty() && std::fabs(kept.back().x - q.x) <= GeoAbsTol && std::fabs(kept.back().y - q.y) <= GeoAbsTol)
      continue;
    kept.push_back({q.x, q.y});
  }
  const size_t n = kept.size();
  if (n < 2) return false;
  const Vec* const p = kept.data();
  // A polyline that closes, to the kernel's joining tolerance, is offset as an outline.
  if (GeoHypot(p[0].x - p[n - 1].x, p[0].y - p[n - 1].y) < kLeanShortestSegmentMM) return false;
  if (std::abs(d) < CElementGeometry::kNoOffsetMM) {
    // The entity offset copies the curve below its threshold.
    for (const Vec& q : kept) vertices.emplace_back(q.x, q.y);
    return true;
  }
  const double r = std::abs(d);
  // Each segment's unit and the offset that carries it: the offset of
  // segment i runs from p[i] + off to p[i + 1] + off.
  struct Segment {
    Vec u, off;
  };
  std::vector<Segment> segments(n - 1);
  Segment* const seg = segments.data();
  for (size_t i = 0; i + 1 < n; ++i) {
    const double ex = p[i + 1].x - p[i].x, ey = p[i + 1].y - p[i].y;
    if (!(GeoHypot(ex, ey) >= kLeanShortestSegmentMM)) return false;
    const Vec u = KernelUnit(ex, ey);
    seg[i] = {u, {d * u.y, -d * u.x}};
  }
  // The offset's vertices, an arc's two ends in turn: whether one starts an
  // arc, and the depth of that arc below its chord (0 for a line).
  struct Node {
    Vec q;
    bool arcAfter;
    double depth;
  };
  // At most two a point.
  std::vector<Node> nodes(2 * n);
  Node* const v = nodes.data();
  size_t m = 0;
  v[m++] = {{p[0].x + seg[0].off.x, p[0].y + seg[0].off.y}, false, 0.0};
  const double th = kJointTangentAngle;
  // Where the gap at a joint is closed by moving the lines' ends, as the
  // kernel does below this width.
  const double gapCut = 1.1 * r * th;
  // The start of the line before the joint, as its own joint left it.
  Vec lineStart = v[0].q;
  for (size_t i = 1; i + 1 < n; ++i) {
    const Vec& a = seg[i - 1].u;
    const Vec& b = seg[i].u;
    const double s = a.x * b.y - a.y * b.x, c = a.x * b.x + a.y * b.y;
    // The kernel offsets to the right; a left offset is a right one of the reversed polyline.
    const double turn = d > 0 ? s : -s;
    if (std::abs(std::abs(s) - th) <= kLeanTurnMargin * th) return false;
    const Vec oa = seg[i - 1].off, ob = seg[i].off;
    const Vec ae{p[i].x + oa.x, p[i].y + oa.y}, bs{p[i].x + ob.x, p[i].y + ob.y};
    if (turn > th) {
      // An arc about the point from one line's end to the next one's start.
      // The arc's depth below its chord: r (1 - cos(angle / 2)).
      v[m++] = {ae, true, r * (1.0 - std::sqrt(std::max(0.0, (1.0 + c) / 2.0)))};
      v[m++] = {bs, false, 0.0};
      lineStart = bs;
      continue;
    }
    if (turn >= -th && c < 0.0) return false;  // a reversal: the kernel's curvature rules decide
    const double gap = GeoHypot(ae.x - bs.x, ae.y - bs.y);
    Vec at{(ae.x + bs.x) / 2, (ae.y + bs.y) / 2};
    if (turn < -th && gap >= gapCut * (1.0 + kLeanTurnMargin)) {
      // Both lines cut where they cross.
      const double t = ((bs.x - lineStart.x) * b.y - (bs.y - lineStart.y) * b.x) / (a.x * b.y - a.y * b.x);
      at = {lineStart.x + t * a.x, lineStart.y + t * a.y};
    } else if (turn < 0.0 && gap > kLeanJointGapMM) {
      // A nearly straight joint turning towards the offset: the kernel closes
      // its gap by rules of its own (at the crossing, at one line's end).
      return false;
    }
    // A nearly straight joint turning away from the offset meets about
    // halfway; the point is on its round turn, which is worked out anew.
    v[m++] = {at, false, 0.0};
    lineStart = at;
  }
  v[m++] = {{p[n - 1].x + seg[n - 2].off.x, p[n - 1].y + seg[n - 2].off.y}, false, 0.0};

  // Each line keeps its direction after its cuts.
  for (size_t k = 0, line = 0; k + 1 < m; ++k) {
    if (v[k].arcAfter) continue;
    const Vec& dir = seg[line++].u;
    if ((v[k + 1].q.x - v[k].q.x) * dir.x + (v[k + 1].q.y - v[k].q.y) * dir.y <= kLeanClearanceMM) return false;
  }
  // Nothing the general offset would trim: no two pieces that are not
  // neighbours come near each other, none near the caps round the source's ends.
  // An arc's piece is its chord, kept off by the arc's depth besides.
  struct Box {
    double left, right, low, high, keep;
    size_t k;
  };
  std::vector<Box> boxList(m - 1);
  Box* const boxes = boxList.data();
  for (size_t k = 0; k + 1 < m; ++k) {
    const Vec &a = v[k].q, &b = v[k + 1].q;
    const double keep = v[k].depth + kLeanClearanceMM / 2;
    boxes[k] = {std::min(a.x, b.x) - keep, std::max(a.x, b.x) + keep, std::min(a.y, b.y) - keep,
                std::max(a.y, b.y) + keep, keep, k};
  }
  // The caps: half circles about the source's ends, behind the first line's
  // start and past the last one's end.
  const auto nearCap = [&](const Box& b, const Vec& end, const Vec& out) {
    const double reach = r + b.keep;
    if (b.left > end.x + reach || b.right < end.x - reach || b.low > end.y + reach || b.high < end.y - reach)
      return false;
    if (SegmentDistance2(v[b.k].q, v[b.k + 1].q, end) >= reach * reach) return false;
    const auto ahead = [&](const Vec& q) { return (q.x - end.x) * out.x + (q.y - end.y) * out.y; };
    return ahead(v[b.k].q) > -b.keep || ahead(v[b.k + 1].q) > -b.keep;
  };
  // Boxes that come nowhere near a cap's reach fail its first test: each
  // keeps off by at most the largest keep.
  double widest = 0.0;
  for (size_t k = 0; k + 1 < m; ++k) widest = std::max(widest, boxes[k].keep);
  const auto apart = [&](const Box& b, const Vec& end) {
    const double reach = r + widest;
    return b.left > end.x + reach || b.right < end.x - reach || b.low > end.y + reach || b.high < end.y - reach;
  };
  const Vec back{-seg[0].u.x, -seg[0].u.y};
  const Vec& start = p[0];
  const Vec& finish = p[n - 1];
  const Vec& onward = seg[n - 2].u;
  for (size_t k = 1; k + 1 < m; ++k)
    if ((!apart(boxes[k], start) && nearCap(boxes[k], start, back)) ||
        (!apart(boxes[k - 1], finish) && nearCap(boxes[k - 1], finish, onward)))
      return false;
  // By their left sides: a surface runs mostly one way in x, so they come nearly in order.
  for (size_t i = 1; i + 1 < m; ++i) {
    if (boxes[i - 1].left <= boxes[i].left) continue;
    const Box b = boxes[i];
    size_t j = i;
    for (; j > 0 && boxes[j - 1].left > b.left; --j) boxes[j] = boxes[j - 1];
    boxes[j] = b;
  }
  const Box* const end = boxes + (m - 1);
  for (const Box* a = boxes; a != end; ++a)
    for (const Box* b = a + 1; b != end && b->left <= a->right; ++b) {
      if (b->low > a->high || b->high < a->low) continue;
      const size_t lo = std::min(a->k, b->k), hi = std::max(a->k, b->k);
      if (hi == lo + 1 || (hi == lo + 2 && v[lo + 1].arcAfter)) continue;  // neighbours, or across an arc
      const double keep = a->keep + b->keep;
      if (SegmentsDistance2(v[a->k].q, v[a->k + 1].q, v[b->k].q, v[b->k + 1].q) < keep * keep) return false;
    }
  vertices.reserve(m);
  for (size_t k = 0; k < m; ++k) vertices.emplace_back(v[k].q.x, v[k].q.y);
  return true;
}

bool kerf::GeneralOffsetVertices(const CPointArray& points, double d, std::vector<CPoint2D>& vertices) {
  vertices.clear();
  CQvxCurve curve, offset;
  CPointArray found;
  if (!ToPolyline(points, curve) || !CElementGeometry::OffsetPolylineLongest(curve, offset, d) ||
      !offset.GetVertexPoints(found))
    return false;
  for (int k = 0; k < found.GetSize(); ++k) vertices.push_back(found[k]);
  return !vertices.empty();
}
