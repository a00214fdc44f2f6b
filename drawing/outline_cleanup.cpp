#include "drawing/outline_cleanup.h"

#include <cmath>
#include <numbers>

#include "drawing/linear_tolerance.h"

using namespace drawing;

namespace {

constexpr double kCoincident = 1e-7;
// A turn this close to a half turn retraces the path.
constexpr double kCuspAngle = 0.005;
// Outlines enclosing less than this many squared tolerances are specks, not letters.
constexpr double kSpeckAreas = 10;

double StartDirection(const CPathSegment& s) {
  if (!s.arc) return std::atan2(s.ey - s.sy, s.ex - s.sx);
  return s.startAngle + (s.sweep < 0 ? -1 : 1) * std::numbers::pi / 2;
}

double EndDirection(const CPathSegment& s) {
  if (!s.arc) return std::atan2(s.ey - s.sy, s.ex - s.sx);
  return s.startAngle + s.sweep + (s.sweep < 0 ? -1 : 1) * std::numbers::pi / 2;
}

bool SameExtents(const CRectD& a, const CRectD& b) {
  return std::fabs(a.left - b.left) <= kCoincident && std::fabs(a.right - b.right) <= kCoincident &&
         std::fabs(a.top - b.top) <= kCoincident && std::fabs(a.bottom - b.bottom) <= kCoincident;
}

}  // namespace

void drawing::AddOutlineAsPolyline(CQvxCurves& target, const CQvxCurve& entity) {
  const GeoCurve* display = entity.GetDisplayCurve();
  if (!display) return;
  CQvxCurve& e = *target.GetAt(target.AddCopy(entity, nullptr, -999));
  e.Reset(false, false);
  e.SetKind(kKindPolyline);
  e.SetCurve(CopyCurve(display));
  e.FitArcs(CurrentLinearTolerance());
  e.UpdateBounds();
}

void drawing::MergeCoincidentOutlines(CQvxCurves& outlines, CQvxCurves& target) {
  if (outlines.GetCount() < 2) return;
  const double t = CurrentLinearTolerance();
  std::vector<int32_t> candidates;
  for (int i = 0; i < outlines.GetCount(); ++i)
    if (outlines.GetAt(i)->GetArea() > kSpeckAreas * t * t) candidates.push_back(outlines.GetAt(i)->GetId());
  for (size_t i = 0; i < candidates.size(); ++i) {
    CQvxCurve* a = outlines.FindById(candidates[i]);
    if (!a) continue;
    for (size_t j = i + 1; j < candidates.size(); ++j) {
      CQvxCurve* b = outlines.FindById(candidates[j]);
      if (!b || !SameExtents(a->GetExtents(), b->GetExtents())) continue;
      outlines.RemoveById(candidates[j]);
      AddOutlineAsPolyline(target, *a);
      outlines.RemoveById(candidates[i]);
      break;
    }
  }
}

std::vector<int> drawing::FindCusps(const std::vector<CPathSegment>& segments) {
  std::vector<int> out;
  const int n = static_cast<int>(segments.size());
  if (n < 2) return out;
  for (int i = 0; i < n; ++i) {
    const CPathSegment& before = segments[static_cast<size_t>(i == 0 ? n - 1 : i - 1)];
    double d = StartDirection(segments[static_cast<size_t>(i)]) - (EndDirection(before) + std::numbers::pi);
    d = std::remainder(d, 2 * std::numbers::pi);
    if (std::fabs(d) < kCuspAngle) out.push_back(i);
  }
  return out;
}

void drawing::OpenRetracedOutlines(CQvxCurves& outlines, CQvxCurves& target) {
  for (int i = 0; i < outlines.GetCount();) {
    const CQvxCurve& e = *outlines.GetAt(i);
    std::vector<CPathSegment> segments;
    e.GetSegments(segments, true);
    bool taken = false;
    if (segments.size() == 2) {
      CQvxCurve& line = *target.GetAt(target.AddCopy(e, nullptr, -999));
      line.StartPolyline(CPoint2D(segments[0].sx, segments[0].sy));
      line.AddVertex(CPoint2D(segments[0].ex, segments[0].ey));
      taken = true;
    } else if (const std::vector<int> cusps = FindCusps(segments); cusps.size() == 2) {
      const int j = cusps[0], k = cusps[1];
      CQvxCurve& path = *target.GetAt(target.AddCopy(e, nullptr, -999));
      path.StartPolylineReserve(CPoint2D(segments[static_cast<size_t>(j)].sx, segments[static_cast<size_t>(j)].sy),
                                k - j + 2);
      for (int s = j + 1; s <= k; ++s)
        path.AddVertexReserved(segments[static_cast<size_t>(s)].sx, segments[static_cast<size_t>(s)].sy);
      path.UpdateBounds();
      path.FitArcs(CurrentLinearTolerance());
      taken = true;
    }
    if (taken)
      outlines.RemoveAt(i);
    else
      ++i;
  }
}
