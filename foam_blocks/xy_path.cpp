// The block's two matched 2D wire paths, pass by pass: every point appended
// to side 0 is appended to side 1 at the same index.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "foam_blocks/block_owner.h"
#include "foam_blocks/foam_block.h"
#include "foam_blocks/mean_line_samples.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "wing/entity_geometry.h"
#include "wing/station.h"
#include "wing/wing_settings.h"

namespace {

using namespace path_flag;
namespace tid = platform::text_id;

// Entry/exit modes (resolved) that the passes read, one bit each.
enum ModeBit : int32_t {
  kFromAboveBefore = 2,   // b
  kFromAboveAfter = 4,    // c
  kFromBelowBefore = 8,   // d
  kFromBelowAfter = 16,   // e
  kDuringUpper = 32,      // f
  kDuringLower = 64,      // g
  kFromLeadingEdge = 128, // h
  kFromTrailingEdge = 256 // i
};

using namespace block_path;
enum SplitSide { kNoSplit = 0, kAbove = 1, kBelow = 2, kByPosition = 3 };

// Points this close to the split line belong to neither piece.
constexpr double kOnSplitLine = 1e-7;

// A cut made from a surface of a split block may reach across the split
// line: each of its points goes with the piece it lies in.
int CutSide(const CBlocco& b, int surfaceSide) {
  return b.SplitApplied && !b.Strategy.ApplyShellMode ? kByPosition : surfaceSide;
}

const CProjectFoamValues& FoamOf(const CBlockOwner* project) {
  static const CProjectFoamValues kNone;
  return project ? project->FoamValues : kNone;
}

double UpperLine(const CBlocco& b) {
  const CRectD r0 = b.UpperPoints[0].GetBounds(), r1 = b.UpperPoints[1].GetBounds();
  return std::max(r0.top, r1.top) + b.Strategy.UpperSpaceMM;
}

double LowerLine(const CBlocco& b) {
  const CRectD r0 = b.LowerPoints[0].GetBounds(), r1 = b.LowerPoints[1].GetBounds();
  return std::min(r0.bottom, r1.bottom) - b.Strategy.LowerSpaceMM;
}

bool ShapingAtFaces(const CBlocco& b) {
  return b.Strategy.effectiveShapingType == 1 && FoamOf(b.project).TipoLE_TE_Shaping >= 1;
}

bool ShapingAtSurfaces(const CBlocco& b) {
  return b.Strategy.effectiveShapingType == 2 && FoamOf(b.project).TipoLE_TE_Shaping > 0;
}

bool HasFlag(const CPointArray& path, int flag) {
  return !path.IsEmpty() && (path.GetLast()->classWord & flag) != 0;
}

}  // namespace

// ---- support ------------------------------------------------------------------------

int CBlocco::AddPathLabel(int value, int flag, int blockIndex, int textId, const std::string& blockName) {
  if (!project) return -1;
  PathLabel label;
  label.text = platform::FormatText(textId, blockName);
  label.value = value;
  label.flag = flag;
  label.blockIndex = blockIndex;
  return project->PathLabels.Add(label);
}

void CBlocco::AppendPathPoint(CPointArray& path, const CPoint2D& point, int speed, int flags, int splitSide,
                              int label) {
  CPoint2D p = point;
  p.tag = speed;
  p.classWord = flags;
  p.tag2 = splitSide;
  p.reference = label;
  path.Add(p);
}

int CBlocco::CountCutsWithMode(int32_t modeMask) const {
  if (Strategy.ApplyShellMode) return 0;
  int n = 0;
  for (const auto& cut : Tagli.items)
    if (cut->Modo.resolvedMode > 0 && (cut->Modo.resolvedMode & modeMask)) ++n;
  return n;
}

CPoint2D CBlocco::EndMidPoint(int side, bool trailingEnd) const {
  const CPointArray& up = KerfUpperPoints[static_cast<size_t>(side)];
  const CPointArray& lo = KerfLowerPoints[static_cast<size_t>(side)];
  CPoint2D p;
  if (up.GetSize() < 2 || lo.GetSize() < 1) return p;
  const CPoint2D& u = trailingEnd ? up[up.GetSize() - 1] : up[0];
  const CPoint2D& l = trailingEnd ? lo[lo.GetSize() - 1] : lo[0];
  p = u;
  p.y = (u.y + l.y) / 2.0;
  return p;
}

namespace {

// The direction of the pass about to start and the end markers.
void PrepareDirection(CBlocco& b) {
  b.StartAtTE = b.Strategy.TipoCutDir == 1 ? !b.CurrentEnd : b.CurrentEnd;
  b.StartMarker = b.CurrentEnd == 1 ? kHomeEnd : kFarEnd;
  b.EndMarker = b.CurrentEnd == 1 ? kFarEnd : kHomeEnd;
}

}  // namespace

void CBlocco::SetCorners(double height) {
  PrepareDirection(*this);
  for (int s = 0; s < 2; ++s) {
    const CPointArray& k = KerfUpperPoints[static_cast<size_t>(s)];
    CPoint2D first, last;
    if (k.GetSize() >= 2) {
      first = k[0];
      last = k[k.GetSize() - 1];
    }
    StartCorner[s] = StartAtTE ? last : first;
    EndCorner[s] = StartAtTE ? first : last;
    StartCorner[s].y = EndCorner[s].y = height;
  }
}

void CBlocco::SetCornersAtEnds() {
  PrepareDirection(*this);
  for (int s = 0; s < 2; ++s) {
    StartCorner[s] = EndMidPoint(s, StartAtTE != 0);
    EndCorner[s] = EndMidPoint(s, StartAtTE == 0);
  }
}

void CBlocco::SetCornersForSurface(bool /*upper*/) { SetCornersAtEnds(); }

double CBlocco::GetShapingX(int side, bool trailingEdge) const {
  if (Strategy.effectiveShapingType == 4) return 0.0;
  const double k = KerfMM[static_cast<size_t>(side)];
  return trailingEdge ? GetChord(side) + k / 2.0 + Strategy.TE_ShapingDistanceMM[static_cast<size_t>(side)]
                      : -(k / 2.0 + Strategy.LE_ShapingDistanceMM[static_cast<size_t>(side)]);
}

bool CBlocco::BuildSplitLine(bool withCuts) {
  for (auto& l : SplitPoints) l.RemoveAll();
  const bool chord = Strategy.ModoTaglio == static_cast<int32_t>(CuttingMode::ChordSingleCut) ||
                     Strategy.ModoTaglio == static_cast<int32_t>(CuttingMode::ChordDoubleCut);
  const CCentina* stations[2] = {GetSection(0), GetSection(1)};
  if (!stations[0] || !stations[1]) return false;
  // Both lines are measured along their own run; the longer sets the count.
  const auto lineY = [&](int s, double x) {
    return chord ? 0.0 : ScopedMeanLineSamples::YAt(stations[s]->Section, x);
  };
  double longest = 0.0;
  for (int s = 0; s < 2; ++s) {
    const double c = GetChord(s);
    double len = 0.0, px = 0.0, py = lineY(s, 0.0);
    for (int i = 1; i <= 50; ++i) {
      const double x = c * i / 50.0, y = lineY(s, x);
      len += std::hypot(x - px, y - py);
      px = x;
      py = y;
    }
    longest = std::max(longest, len);
  }
  int n[2];
  for (int s = 0; s < 2; ++s) {
    if (withCuts) {
      const double step = std::max(2.0, CurrentWingSettings().MaxLenTrattoCutElementoMM);
      n[s] = std::max(20, static_cast<int>(longest / step));
    } else {
      n[s] = longest > 1.0 ? 20 : 2;
    }
  }
  if (n[0] != n[1] || n[0] == 0) return false;
  for (int s = 0; s < 2; ++s) {
    const double c = GetChord(s);
    for (int i = 0; i < n[s]; ++i) {
      const double x = c * i / (n[s] - 1);
      SplitPoints[static_cast<size_t>(s)].AddPoint(x, lineY(s, x));
    }
  }
  return true;
}

// ---- cuts from the faces ---------------------------------------------------------------

bool CTaglio::AppendLoop(CBlocco& block, int entry, int firstLabel, int lastLabel, int splitSide) const {
  const CPointArray& k0 = KerfPoints[0];
  const CPointArray& k1 = KerfPoints[1];
  const int n = k0.GetSize();
  if (n != k1.GetSize() || entry < 0 || entry >= n) return false;
  // The closed outline repeats its first point last: walk it once round.
  std::vector<int> order;
  for (int i = entry; i < n - 1; ++i) order.push_back(i);
  for (int i = 0; i <= entry; ++i) order.push_back(i);
  for (size_t j = 0; j < order.size(); ++j) {
    const int label = j == 0 ? firstLabel : (j + 1 == order.size() ? lastLabel : -1);
    CBlocco::AppendPathPoint(block.XYPath[0], k0[order[j]], kSpeed1, kSurface, splitSide, label);
    CBlocco::AppendPathPoint(block.XYPath[1], k1[order[j]], kSpeed1, kSurface, splitSide, label);
  }
  return true;
}

void CTaglio::AddCutLabels(CBlocco& block, int blockIndex, int& start, int& end) const {
  start = end = -1;
  if (!block.project) return;
  const std::string name = block.GetDisplayName(blockIndex);
  PathLabel label;
  label.value = 1;
  label.flag = 1;
  label.blockIndex = blockIndex;
  label.text = platform::FormatText(platform::FormatText(tid::kLabelStartCut, name), GetLabel());
  start = block.project->PathLabels.Add(label);
  label.value = label.flag = 0;
  label.text = platform::FormatText(platform::FormatText(tid::kLabelEndCut, name), GetLabel());
  end = block.project->PathLabels.Add(label);
}

bool CTaglio::CutStraight(CBlocco& block, int blockIndex, double level, bool followed, bool fromAbove) const {
  if (KerfPoints[0].GetSize() != KerfPoints[1].GetSize() || KerfPoints[0].GetSize() < 2) return false;
  int start = -1, end = -1;
  AddCutLabels(block, blockIndex, start, end);
  const int entry = fromAbove ? FindHighest(KerfPoints[0]) : FindLowest(KerfPoints[0]);
  const int line = fromAbove ? kUpperLine : kLowerLine;
  const int side = fromAbove ? kAbove : kBelow;
  const bool fast = followed && FoamOf(block.project).FORCE_UPPER_AFTER_SPEED_TO_FAST;
  CPoint2D approach[2];
  for (int s = 0; s < 2; ++s) {
    const CCentina* station = block.GetSection(s);
    // The straight approach leans with the station's twist.
    const double t = station ? std::tan(station->Section.WashoutAngle) : 0.0;
    const CPoint2D& e = KerfPoints[static_cast<size_t>(s)][entry];
    approach[s] = CPoint2D(e.x - e.y * t, level);
    CBlocco::AppendPathPoint(block.XYPath[s], approach[s], fast ? kFast : kSpeed1, line, side, start);
  }
  if (!AppendLoop(block, entry, -1, -1)) return false;
  for (int s = 0; s < 2; ++s) CBlocco::AppendPathPoint(block.XYPath[s], approach[s], kSpeed2, line, side, end);
  return true;
}

bool CTaglio::CutFromAboveStraight(CBlocco& block, int blockIndex, double level, bool followed) const {
  return CutStraight(block, blockIndex, level, followed, true);
}

bool CTaglio::CutFromBelowStraight(CBlocco& block, int blockIndex, double level, bool followed) const {
  return CutStraight(block, blockIndex, level, followed, false);
}

// ---- cuts met by the wire along a line -------------------------------------------------

namespace {

// A point of a polyline at t (index plus fraction), clamped to its ends.
CPoint2D PointAlong(const CPointArray& list, double t) {
  const int n = list.GetSize();
  if (t <= 0.0 || n < 2) return list[0];
  if (t >= n - 1) return list[n - 1];
  const int i = static_cast<int>(std::floor(t));
  const double u = t - i;
  CPoint2D p = list[i];
  p.x += u * (list[i + 1].x - list[i].x);
  p.y += u * (list[i + 1].y - list[i].y);
  return p;
}

// A line is lengthened by this (mm) at both ends when it misses an outline.
constexpr double kLineExtensionMM = 20.0;

// Segments a run of a flat polyline holds.
constexpr int kRunSegments = 16;

// A polyline's coordinates side by side, with the box of each run of
// kRunSegments segments, so that a search passes over the runs their boxes
// rule out. A list that a pass searches many times is copied once.
class FlatPolyline {
 public:
  struct Point {
    double x, y;
  };
  // A run with a coordinate that is no number has a box without bounds: it
  // is never passed over.
  struct Run {
    double left, right, bottom, top;
    double scale;  // the largest magnitude in the box
  };

  // closeRing: a list whose last point is not its first gets its first
  // point again at the end, as a closed outline.
  explicit FlatPolyline(const CPointArray& list, bool closeRing = false) : list_(list) {
    const int count = list.GetSize();
    const bool close =
        closeRing && count > 0 && (list[0].x != list[count - 1].x || list[0].y != list[count - 1].y);
    const int n = count + (close ? 1 : 0);
    points_.resize(static_cast<size_t>(n));
    Point* const q = points_.data();
    // Zero for numbers, not a number once any coordinate is none.
    double probe = 0.0;
    for (int i = 0; i < count; ++i) {
      const CPoint2D& p = list[i];
      q[i] = {p.x, p.y};
      probe += p.x * 0.0 + p.y * 0.0;
    }
    if (close) q[count] = q[0];
    const bool finite = probe == 0.0;
    runs_.reserve(static_cast<size_t>(n / kRunSegments + 1));
    for (int first = 0; first + 1 < n; first += kRunSegments) {
      const int last = std::min(first + kRunSegments, n - 1);
      Run r{q[first].x, q[first].x, q[first].y, q[first].y, 0.0};
      for (int i = first; i <= last; ++i) {
        r.left = std::min(r.left, q[i].x);
        r.right = std::max(r.right, q[i].x);
        r.bottom = std::min(r.bottom, q[i].y);
        r.top = std::max(r.top, q[i].y);
      }
      bool runFinite = true;
      for (int i = first; i <= last && !finite; ++i)
        runFinite = runFinite && std::isfinite(q[i].x) && std::isfinite(q[i].y);
      constexpr double kInf = std::numeric_limits<double>::infinity();
      if (runFinite)
        r.scale = std::max({std::abs(r.left), std::abs(r.right), std::abs(r.bottom), std::abs(r.top)});
      else
        r = {-kInf, kInf, -kInf, kInf, kInf};
      runs_.push_back(r);
    }
    // The list's own bounds: the runs' boxes, which hold every point in
    // order, give the same where all are numbers (the point appended to
    // close a ring repeats the first).
    if (!finite || runs_.empty()) {
      bounds_ = list.GetBounds();
    } else {
      bounds_.left = bounds_.right = q[0].x;
      bounds_.top = bounds_.bottom = q[0].y;
      for (const Run& r : runs_) {
        bounds_.left = std::min(bounds_.left, r.left);
        bounds_.right = std::max(bounds_.right, r.right);
        bounds_.top = std::max(bounds_.top, r.top);
        bounds_.bottom = std::min(bounds_.bottom, r.bottom);
      }
    }
  }
  FlatPolyline(const FlatPolyline&) = delete;
  FlatPolyline& operator=(const FlatPolyline&) = delete;

  // The list it was copied from.
  const CPointArray& List() const { return list_; }
  int Size() const { return static_cast<int>(points_.size()); }
  const Point* Points() const { return points_.data(); }
  const CRectD& Bounds() const { return bounds_; }
  int Runs() const { return static_cast<int>(runs_.size()); }
  const Run& RunAt(int r) const { return runs_.data()[r]; }

 private:
  const CPointArray& list_;
  CRectD bounds_;
  std::vector<Point> points_;
  std::vector<Run> runs_;
};

// A list's flat copy, made when first asked for.
class LazyFlatPolyline {
 public:
  explicit LazyFlatPolyline(const CPointArray& list, bool closeRing = false) : list_(list), closeRing_(closeRing) {}
  const CPointArray& List() const { return list_; }
  const FlatPolyline& Get() {
    if (!flat_) flat_.emplace(list_, closeRing_);
    return *flat_;
  }

 private:
  const CPointArray& list_;
  bool closeRing_;
  std::optional<FlatPolyline> flat_;
};

// The lists of one side pair searched many times over: a pass's surfaces
// and kerfed surfaces, or a cut's kerfed loops and closed outlines.
struct FlatPair {
  FlatPair(const CPointArray& side0, const CPointArray& side1, bool closeRing)
      : side{LazyFlatPolyline(side0, closeRing), LazyFlatPolyline(side1, closeRing)} {}
  FlatPair(const std::array<CPointArray, 2>& lists, bool closeRing) : FlatPair(lists[0], lists[1], closeRing) {}
  LazyFlatPolyline side[2];
};

struct CutFlats {
  explicit CutFlats(const CTaglio& cut) : kerf(cut.KerfPoints, false), ring(cut.OutlinePoints, true) {}
  FlatPair kerf, ring;
};

// Every crossing of the open polyline with the closed one, as (position
// along line, position along outline), ordered along the line.
std::vector<std::pair<double, double>> Crossings(const FlatPolyline& lineList, const FlatPolyline& outlineList) {
  std::vector<std::pair<double, double>> out;
  const CRectD& box = outlineList.Bounds();
  const FlatPolyline::Point* const line = lineList.Points();
  const FlatPolyline::Point* const outline = outlineList.Points();
  const int lineCount = lineList.Size(), outlineCount = outlineList.Size();
  for (int run = 0; run < lineList.Runs(); ++run) {
    // A run beside the outline's box has no segment that reaches it.
    const FlatPolyline::Run& lr = lineList.RunAt(run);
    if (lr.right < box.left || lr.left > box.right || lr.top < box.bottom || lr.bottom > box.top) continue;
    const int runEnd = std::min(run * kRunSegments + kRunSegments, lineCount - 1);
    for (int i = run * kRunSegments; i < runEnd; ++i) {
      const FlatPolyline::Point &a = line[i], &b = line[i + 1];
      if (std::max(a.x, b.x) < box.left || std::min(a.x, b.x) > box.right || std::max(a.y, b.y) < box.bottom ||
          std::min(a.y, b.y) > box.top)
        continue;
      const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
      const double minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
      for (int orun = 0; orun < outlineList.Runs(); ++orun) {
        const FlatPolyline::Run& o = outlineList.RunAt(orun);
        if (o.right < minX || o.left > maxX || o.top < minY || o.bottom > maxY) continue;
        const int orunEnd = std::min(orun * kRunSegments + kRunSegments, outlineCount - 1);
        for (int k = orun * kRunSegments; k < orunEnd; ++k) {
          const FlatPolyline::Point &c = outline[k], &d = outline[k + 1];
          // Segments whose boxes are apart cannot cross.
          if ((c.x < minX && d.x < minX) || (c.x > maxX && d.x > maxX) || (c.y < minY && d.y < minY) ||
              (c.y > maxY && d.y > maxY))
            continue;
          const double ex = b.x - a.x, ey = b.y - a.y, fx = d.x - c.x, fy = d.y - c.y;
          const double det = ex * fy - ey * fx;
          if (std::abs(det) < 1e-18) continue;
          const double gx = c.x - a.x, gy = c.y - a.y;
          const double s = (gx * fy - gy * fx) / det, r = (gx * ey - gy * ex) / det;
          if (s < 0.0 || s > 1.0 || r < 0.0 || r > 1.0) continue;
          out.emplace_back(i + s, k + r);
        }
      }
    }
  }
  std::sort(out.begin(), out.end());
  // A crossing at a shared vertex is found on both segments; an outline that
  // runs there and back along a line (a slot's) is crossed twice at one place,
  // once each way.
  const double ring = outlineCount - 1.0;
  const auto sameVertex = [ring](double a, double b) {
    const double d = std::abs(a - b);
    return d < 1e-9 || std::abs(d - ring) < 1e-9;
  };
  out.erase(std::unique(out.begin(), out.end(),
                        [&](const auto& p, const auto& q) {
                          return std::abs(p.first - q.first) < 1e-9 && sameVertex(p.second, q.second);
                        }),
            out.end());
  return out;
}

std::vector<std::pair<double, double>> Crossings(const CPointArray& lineList, const CPointArray& outlineList) {
  return Crossings(FlatPolyline(lineList), FlatPolyline(outlineList));
}

// Position along a polyline of its first point straight above or below x.
double PositionAtX(const CPointArray& line, double x) {
  for (int i = 0; i + 1 < line.GetSize(); ++i) {
    const double a = line[i].x, b = line[i + 1].x;
    if ((x - a) * (x - b) <= 0.0) return std::abs(b - a) < 1e-12 ? i : i + (x - a) / (b - a);
  }
  return line.GetSize() > 0 && x > line[line.GetSize() - 1].x ? line.GetSize() - 1 : 0.0;
}

}  // namespace

namespace {

// CTaglio::MeetLine on the flat copies of the line and of the cut's kerfed loops.
bool MeetLineWith(const CTaglio& cut, FlatPair& lines, FlatPair& loops, CTaglio::LineMeeting& m, int partSide) {
  const std::array<CPointArray, 2>& kerf = cut.KerfPoints;
  const struct {
    FlatPair& pair;
    const CPointArray& operator[](int s) const { return pair.side[s].List(); }
  } line{lines};
  m = CTaglio::LineMeeting{};
  if (kerf[0].GetSize() != kerf[1].GetSize() || kerf[0].GetSize() < 3) return false;
  if (line[0].GetSize() < 2 || line[1].GetSize() < 2) return false;
  std::vector<std::pair<double, double>> found[2];
  for (int s = 0; s < 2; ++s) found[s] = Crossings(lines.side[s].Get(), loops.side[s].Get());
  m.crossed = found[0].size() >= 2 && found[1].size() >= 2;
  if (!m.crossed) {
    // A line that stops short of the outline is tried again lengthened at
    // both ends; positions before its start come out negative.
    CPointArray longer[2];
    for (int s = 0; s < 2; ++s) {
      const CPointArray& l = line[s];
      const int n = l.GetSize();
      const auto beyond = [](const CPoint2D& from, const CPoint2D& to) {
        const double len = std::hypot(to.x - from.x, to.y - from.y);
        return len < 1e-12 ? to
                           : CPoint2D(to.x + (to.x - from.x) * kLineExtensionMM / len,
                                      to.y + (to.y - from.y) * kLineExtensionMM / len);
      };
      longer[s].Add(beyond(l[1], l[0]));
      for (int i = 0; i < n; ++i) longer[s].Add(l[i]);
      longer[s].Add(beyond(l[n - 2], l[n - 1]));
      found[s] = Crossings(FlatPolyline(longer[s]), loops.side[s].Get());
    }
    m.crossed = found[0].size() >= 2 && found[1].size() >= 2;
    if (m.crossed) {
      for (int s = 0; s < 2; ++s) {
        m.in[s] = PointAlong(longer[s], found[s].front().first);
        m.out[s] = PointAlong(longer[s], found[s].back().first);
        m.lineIn[s] = found[s].front().first - 1.0;
        m.outlineIn[s] = found[s].front().second;
        m.lineOut[s] = found[s].back().first - 1.0;
        m.outlineOut[s] = found[s].back().second;
      }
      return true;
    }
  }
  if (m.crossed) {
    for (int s = 0; s < 2; ++s) {
      m.lineIn[s] = found[s].front().first;
      m.outlineIn[s] = found[s].front().second;
      m.lineOut[s] = found[s].back().first;
      m.outlineOut[s] = found[s].back().second;
      m.in[s] = PointAlong(line[s], m.lineIn[s]);
      m.out[s] = PointAlong(line[s], m.lineOut[s]);
    }
    return true;
  }
  // The line misses: the loop is entered from straight above or below.
  const int highest = CTaglio::FindHighest(kerf[0]), lowest = CTaglio::FindLowest(kerf[0]);
  const double x = kerf[0][highest].x;
  const bool lineAbove = PointAlong(line[0], PositionAtX(line[0], x)).y > kerf[0][highest].y;
  m.fallback = lineAbove ? lowest : highest;
  // On a side where the line does cross, the cut opens onto it: that side
  // comes along the line to the first crossing, follows the outline inside
  // the part and leaves at the last, so the loop starts beyond the line
  // there (the other side is entered straight below or above that start).
  bool anyOpen = false;
  for (int s = 0; s < 2 && partSide != 0; ++s) {
    const CPointArray& k = kerf[static_cast<size_t>(s)];
    const auto open = Crossings(lines.side[s].Get(), loops.side[s].Get());
    if (open.size() < 2) continue;
    const double N = k.GetSize() - 1;
    const double c1 = open.front().second, c2 = open.back().second;
    const auto middle = [&](double a, double b) {
      if (b < a) b += N;
      return std::fmod((a + b) / 2.0, N);
    };
    const auto beyond = [&](double t) {
      const CPoint2D p = PointAlong(k, t);
      return partSide * (p.y - PointAlong(line[s], PositionAtX(line[s], p.x)).y) < 0.0;
    };
    const double one = middle(c1, c2), other = middle(c2, c1);
    const double start = beyond(one) ? one : other;
    if (!beyond(start)) continue;
    m.opened[s] = true;
    m.lineIn[s] = open.front().first;
    m.outlineIn[s] = c1;
    m.lineOut[s] = open.back().first;
    m.outlineOut[s] = c2;
    m.in[s] = PointAlong(line[s], m.lineIn[s]);
    m.out[s] = PointAlong(line[s], m.lineOut[s]);
    if (!anyOpen) m.fallback = static_cast<int>(std::lround(start)) % static_cast<int>(N);
    anyOpen = true;
  }
  for (int s = 0; s < 2; ++s) {
    if (m.opened[s]) continue;
    const double t = PositionAtX(line[s], kerf[static_cast<size_t>(s)][m.fallback].x);
    m.lineIn[s] = m.lineOut[s] = t;
    m.outlineIn[s] = m.outlineOut[s] = m.fallback;
    m.in[s] = m.out[s] = PointAlong(line[s], t);
  }
  return true;
}

}  // namespace

bool CTaglio::MeetLine(const CPointArray line[2], LineMeeting& m, int partSide) const {
  FlatPair lines(line[0], line[1], false), loops(KerfPoints[0], KerfPoints[1], false);
  return MeetLineWith(*this, lines, loops, m, partSide);
}

namespace {

// How far inside the arc a chord between two of its points may come.
constexpr double kMouthChordDepthMM = 0.75e-3;
// Two distances this close are one radius; a meeting this much farther out
// than the radius is a pointed turn round the corner.
constexpr double kMouthSameMM = 1e-6;
// A pointed turn lies at most this many radii from its corner (a corner of
// some 11 degrees); a crossing farther off belongs to no corner.
constexpr double kMouthReach = 10.0;

// Where a closed side's loop, walked from start in dir, goes out beyond a
// far surface: the two corners of that opening, the loop's positions
// (counted from start) nearest each, and the arcs of half a kerf round them
// from the loop to the kerfed surface.
struct FarMouth {
  bool found = false;
  double foot[2]{};
  CPoint2D centre[2];
  double radius = 0.0, start[2]{}, sweep[2]{};
  int pieces[2]{};
  CPoint2D Arc(int corner, int i) const {
    const double angle = start[corner] + sweep[corner] * i / pieces[corner];
    return {centre[corner].x + radius * std::cos(angle), centre[corner].y + radius * std::sin(angle)};
  }
};

// The position (index plus fraction) of the polyline's point nearest p, the
// first of equally near ones.
double NearestPositionOnPolyline(const FlatPolyline& line, const CPoint2D& p, CPoint2D* point) {
  double best = 1e300, at = 0.0;
  const int n = line.Size();
  const FlatPolyline::Point* const q = line.Points();
  // Squared distances order the candidates as the distances do.
  const auto distance = [&](int i, double& t) {
    const FlatPolyline::Point &a = q[i], &z = q[i + 1];
    const double dx = z.x - a.x, dy = z.y - a.y, l2 = dx * dx + dy * dy;
    t = l2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    const double ox = a.x + t * dx - p.x, oy = a.y + t * dy - p.y;
    return ox * ox + oy * oy;
  };
  // Below the squared distance of p to a run's box: every point the scan
  // works out on the run's segments lies in the box but for a few units in
  // the last place of the box's coordinates, which the slack covers.
  const bool bounded = std::isfinite(p.x) && std::isfinite(p.y);
  const auto below = [&](const FlatPolyline::Run& r) {
    const double slack = 1e-12 * (1.0 + r.scale + std::abs(p.x) + std::abs(p.y));
    const double gx = std::max({r.left - p.x, p.x - r.right, 0.0}) - slack;
    const double gy = std::max({r.bottom - p.y, p.y - r.top, 0.0}) - slack;
    const double lx = std::max(gx, 0.0), ly = std::max(gy, 0.0);
    return lx * lx + ly * ly;
  };
  // A bound on the nearest distance from the run whose box comes nearest;
  // runs all farther than it cannot hold the nearest point.
  double bound = 1e300;
  if (bounded && line.Runs() > 1) {
    int nearest = 0;
    double nearestBelow = 1e300;
    for (int r = 0; r < line.Runs(); ++r) {
      const double b = below(line.RunAt(r));
      if (b < nearestBelow) nearestBelow = b, nearest = r;
    }
    const int end = std::min(nearest * kRunSegments + kRunSegments, n - 1);
    for (int i = nearest * kRunSegments; i < end; ++i) {
      double t;
      bound = std::min(bound, distance(i, t));
    }
  }
  for (int r = 0; r < line.Runs(); ++r) {
    if (bounded && below(line.RunAt(r)) > std::min(bound, best)) continue;
    const int end = std::min(r * kRunSegments + kRunSegments, n - 1);
    for (int i = r * kRunSegments; i < end; ++i) {
      double t;
      const double d = distance(i, t);
      if (d < best) {
        const FlatPolyline::Point& a = q[i];
        const FlatPolyline::Point& z = q[i + 1];
        best = d, at = i + t, *point = CPoint2D(a.x + t * (z.x - a.x), a.y + t * (z.y - a.y));
      }
    }
  }
  return at;
}

double NearestPositionOnPolyline(const CPointArray& line, const CPoint2D& p, CPoint2D* point) {
  return NearestPositionOnPolyline(FlatPolyline(line), p, point);
}

// ring: the cut's closed outline; loop: its kerfed loop.
FarMouth FindFarMouth(LazyFlatPolyline& surfaceFlat, LazyFlatPolyline& kerfSurfaceFlat, LazyFlatPolyline& ring,
                      LazyFlatPolyline& loopFlat, int start, int dir, int partSide) {
  FarMouth mouth;
  const CPointArray& loop = loopFlat.List();
  const int N = loop.GetSize() - 1;
  if (surfaceFlat.List().GetSize() < 2 || kerfSurfaceFlat.List().GetSize() < 2 || ring.List().GetSize() < 3 || N < 2)
    return mouth;
  const CPointArray &surface = surfaceFlat.List(), &kerfSurface = kerfSurfaceFlat.List();
  const auto rel = [&](double t) { return std::fmod(std::fmod(dir * (t - start), N) + 2.0 * N, N); };
  std::vector<double> out;
  for (const auto& [along, around] : Crossings(kerfSurfaceFlat.Get(), loopFlat.Get())) {
    (void)along;
    out.push_back(rel(around));
  }
  if (out.size() != 2) return mouth;
  std::sort(out.begin(), out.end());
  // Only a loop that goes out beyond the surface between the two crossings.
  const double w = std::fmod(std::fmod(start + dir * (out[0] + out[1]) / 2.0, N) + N, N);
  const CPoint2D middle = PointAlong(loop, w);
  if (partSide * (middle.y - kerfSurface.InterpolateYAtX(middle.x)) >= 0.0) return mouth;
  const auto corners = Crossings(surfaceFlat.Get(), ring.Get());
  if (corners.size() != 2) return mouth;
  double radius[2]{};
  for (int e = 0; e < 2; ++e) {
    const CPoint2D meeting = PointAlong(loop, std::fmod(std::fmod(start + dir * out[static_cast<size_t>(e)], N) + N, N));
    // The corner nearer this crossing.
    CPoint2D c = PointAlong(surface, corners[0].first);
    const CPoint2D other = PointAlong(surface, corners[1].first);
    if (std::hypot(other.x - meeting.x, other.y - meeting.y) < std::hypot(c.x - meeting.x, c.y - meeting.y)) c = other;
    CPoint2D onLoop, onSurface;
    const double at = NearestPositionOnPolyline(loopFlat.Get(), c, &onLoop);
    NearestPositionOnPolyline(kerfSurfaceFlat.Get(), c, &onSurface);
    const double rl = std::hypot(onLoop.x - c.x, onLoop.y - c.y), rs = std::hypot(onSurface.x - c.x, onSurface.y - c.y);
    if (std::abs(rl - rs) > kMouthSameMM || rl < CElementGeometry::kNoOffsetMM) return mouth;
    mouth.foot[e] = rel(at);
    mouth.centre[e] = c;
    radius[e] = rl;
    // Out of the loop round the corner to the surface, on the crossing's side.
    mouth.start[e] = std::atan2(onLoop.y - c.y, onLoop.x - c.x);
    mouth.sweep[e] = std::remainder(std::atan2(onSurface.y - c.y, onSurface.x - c.x) - mouth.start[e], 2.0 * std::numbers::pi);
    const double mid = mouth.start[e] + mouth.sweep[e] / 2.0;
    if (std::cos(mid) * (meeting.x - c.x) + std::sin(mid) * (meeting.y - c.y) <= 0.0) return mouth;
    const double half = std::acos(1.0 - std::min(1.0, kMouthChordDepthMM / rl));
    mouth.pieces[e] = std::max(1, static_cast<int>(std::ceil(std::abs(mouth.sweep[e]) / (2.0 * half))));
  }
  if (std::abs(radius[0] - radius[1]) > kMouthSameMM || !(mouth.foot[0] < out[0] && out[1] < mouth.foot[1]))
    return mouth;
  mouth.radius = radius[0];
  mouth.found = true;
  return mouth;
}

// Where a split block's cut meets the split line, each piece has a corner
// half the kerf off the line (the split moves the pieces apart by the kerf).
// The wire on the line turns round that corner on an arc of half a kerf to
// the cut's kerfed outline, and back at the other end of the half. The walk
// is given and kept in the piece's own frame: its points go with the piece,
// the wire on the line lying half a kerf beyond the piece's face there.
// A side whose corner gives no arc drops from the line straight to the half.
// A cut may cross the line at a slant as flat as a few degrees: its kerfed
// outline then meets the line this many half kerfs from the corner.
constexpr double kSplitMouthReach = 40.0;

// Where the arc of radius r about the corner c first meets the straight
// continuation, beyond the half's end, of one of the half's kerfed edges, the
// nearest such edge to the end (from index end, stepping dir into the half).
// The meeting must keep half a kerf from the piece: from the outline on the
// piece's side of the line, and from the line past the corner.
bool MeetContinuation(const CPointArray& ext, const CPointArray& ring, const CPointArray& line, const CPoint2D& c,
                      const CPoint2D& p, double r, double toward, int end, int dir, CPoint2D& foot, double& at) {
  const double fx = c.x - p.x, fy = c.y - p.y;  // the piece's face runs on from the corner this way
  const FlatPolyline lineFlat(line);
  const auto side = [&](const CPoint2D& q) {
    CPoint2D near;
    NearestPositionOnPolyline(lineFlat, q, &near);
    return toward * (q.y - near.y);
  };
  const auto clear = [&](const CPoint2D& q) {
    if ((q.x - c.x) * fx + (q.y - c.y) * fy > kMouthSameMM) return false;
    for (int i = 0; i + 1 < ring.GetSize(); ++i) {
      CPoint2D a = ring[i], b = ring[i + 1];
      const double ga = side(a), gb = side(b);
      if (ga < 0.0 && gb < 0.0) continue;
      if (ga < 0.0 || gb < 0.0) {
        const double f = ga / (ga - gb);
        const CPoint2D cut(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
        (ga < 0.0 ? a : b) = cut;
      }
      const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
      const double t = l2 > 0.0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
      if (std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy) < r - kMouthSameMM) return false;
    }
    return true;
  };
  const int m = ext.GetSize();
  double run = 0.0;
  for (int j = end; j + dir >= 0 && j + dir < m && run < kSplitMouthReach * r; j += dir) {
    // The edge from ext[j + dir] to ext[j], run on beyond ext[j].
    const CPoint2D &a = ext[j + dir], &b = ext[j];
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    run += l;
    if (l < kMouthSameMM) continue;
    const double ux = dx / l, uy = dy / l;
    const double bx = b.x - c.x, by = b.y - c.y;
    const double half = bx * ux + by * uy, rest = bx * bx + by * by - r * r;
    const double disc = half * half - rest;
    if (disc < 0.0) continue;
    const double u = -half - std::sqrt(disc);  // the first meeting along the run
    if (u < 0.0 || u > 2.0 * r) continue;
    const CPoint2D q(b.x + u * ux, b.y + u * uy);
    if (!clear(q)) continue;
    foot = q;
    at = j;
    return true;
  }
  return false;
}

void RoundSplitMouths(const CBlocco& block, const CPointArray outline[2], std::vector<std::array<CPoint2D, 2>>& walk,
                      bool lowerHalf, const std::vector<CPoint2D> before[2], const std::vector<CPoint2D> after[2]) {
  if (walk.size() < 2) return;
  const double toward = lowerHalf ? -1.0 : 1.0;
  std::vector<CPoint2D> head[2], tail[2];
  size_t headPieces = 0, tailPieces = 0;
  std::vector<std::array<CPoint2D, 2>> body = walk;
  for (int s = 0; s < 2; ++s) {
    const size_t z = static_cast<size_t>(s);
    const double r = block.KerfMM[z] / 2.0;
    const CPointArray& line = block.SplitPoints[z];
    CPointArray ring = outline[s];
    if (ring.GetSize() >= 2 && (ring[0].x != ring[ring.GetSize() - 1].x || ring[0].y != ring[ring.GetSize() - 1].y))
      ring.Add(outline[s][0]);
    const auto corners = line.GetSize() >= 2 && ring.GetSize() >= 3 ? Crossings(line, ring)
                                                                     : std::vector<std::pair<double, double>>{};
    // The half with the outline beyond both its ends: where the cut meets
    // the line at a slant, the piece's corner lies beside the outline past
    // the meeting.
    const int n = static_cast<int>(walk.size());
    const int lead = static_cast<int>(before[s].size());
    CPointArray ext;
    for (auto it = before[s].rbegin(); it != before[s].rend(); ++it) ext.Add(*it);
    for (const auto& w : walk) ext.Add(w[z]);
    for (const CPoint2D& q : after[s]) ext.Add(q);
    const int m = ext.GetSize();
    for (int e = 0; e < 2; ++e) {
      const CPoint2D& p = e == 0 ? walk.front()[z] : walk.back()[z];
      std::vector<CPoint2D>& arc = e == 0 ? head[s] : tail[s];
      // The wire on the line, in the piece's frame.
      const CPoint2D onLine(p.x, p.y - toward * r);
      bool round = !corners.empty() && r >= CElementGeometry::kNoOffsetMM;
      CPoint2D c, foot;
      double at = 0.0;
      if (round) {
        c = PointAlong(line, corners[0].first);
        for (const auto& [along, around] : corners) {
          (void)around;
          const CPoint2D q = PointAlong(line, along);
          if (std::hypot(q.x - p.x, q.y - p.y) < std::hypot(c.x - p.x, c.y - p.y)) c = q;
        }
        at = NearestPositionOnPolyline(ext, c, &foot);
        // The corner's foot lies near this end of the half: the walk there
        // runs about straight from the meeting, by the corner.
        const double end = e == 0 ? lead : lead + n - 1.0;
        double run = 0.0;
        const int from = static_cast<int>(std::floor(std::min(at, end)));
        const int to = std::min(m - 1, static_cast<int>(std::ceil(std::max(at, end))));
        for (int k = std::max(0, from); k < to; ++k) run += std::hypot(ext[k + 1].x - ext[k].x, ext[k + 1].y - ext[k].y);
        round = std::abs(std::hypot(foot.x - c.x, foot.y - c.y) - r) < kMouthSameMM &&
                std::hypot(c.x - p.x, c.y - p.y) < kSplitMouthReach * r &&
                run < std::hypot(c.x - p.x, c.y - p.y) + 2.0 * r;
        // A blunt end shorter than the kerf where the line crosses it: the
        // kerfed outline there keeps farther than half a kerf from the corner.
        // The arc then meets the straight continuation of the kerfed edge
        // that arrives at the half's end.
        if (!round && std::hypot(foot.x - c.x, foot.y - c.y) > r + kMouthSameMM &&
            std::hypot(c.x - p.x, c.y - p.y) < kSplitMouthReach * r)
          round = MeetContinuation(ext, ring, line, c, p, r, toward, e == 0 ? lead : lead + n - 1, e == 0 ? 1 : -1,
                                   foot, at);
      }
      if (!round) {
        arc = {onLine};
        continue;
      }
      const CPoint2D start(c.x, c.y - toward * r);
      const double a0 = std::atan2(start.y - c.y, start.x - c.x);
      const double sweep = std::remainder(std::atan2(foot.y - c.y, foot.x - c.x) - a0, 2.0 * std::numbers::pi);
      const double halfPiece = std::acos(1.0 - std::min(1.0, kMouthChordDepthMM / r));
      const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (2.0 * halfPiece))));
      for (int j = 0; j <= pieces; ++j) {
        const double a = a0 + sweep * j / pieces;
        arc.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
      }
      arc.back() = foot;
      const double inHalf = at - lead;  // the foot's position along the half
      if (e == 0) {
        // The outline from the foot to the half's start, or the half's points
        // behind the foot waiting there.
        for (int k = static_cast<int>(std::floor(at)) + 1; k < lead; ++k) arc.push_back(ext[k]);
        for (int k = 0; inHalf >= 0.0 && k <= std::min(n - 1, static_cast<int>(std::floor(inHalf))); ++k)
          body[static_cast<size_t>(k)][z] = foot;
      } else {
        for (int k = static_cast<int>(std::ceil(at)) - 1; k > lead + n - 1; --k) arc.push_back(ext[k]);
        std::reverse(arc.begin(), arc.end());
        for (int k = std::max(0, static_cast<int>(std::ceil(inHalf))); inHalf <= n - 1.0 && k < n; ++k)
          body[static_cast<size_t>(k)][z] = foot;
      }
    }
    headPieces = std::max(headPieces, head[s].size());
    tailPieces = std::max(tailPieces, tail[s].size());
  }
  std::vector<std::array<CPoint2D, 2>> rounded;
  for (size_t j = 0; j < headPieces; ++j) {
    std::array<CPoint2D, 2> step;
    // A side with the shorter turn starts it later, on the line.
    for (int s = 0; s < 2; ++s) {
      const auto& arc = head[s];
      const size_t lag = headPieces - arc.size();
      step[static_cast<size_t>(s)] = arc[j < lag ? 0 : j - lag];
    }
    rounded.push_back(step);
  }
  for (const auto& w : body) rounded.push_back(w);
  for (size_t j = 0; j < tailPieces; ++j) {
    std::array<CPoint2D, 2> step;
    for (int s = 0; s < 2; ++s) {
      const auto& arc = tail[s];
      step[static_cast<size_t>(s)] = arc[std::min(j, arc.size() - 1)];
    }
    rounded.push_back(step);
  }
  walk = std::move(rounded);
}

}  // namespace

bool CTaglio::CutAlongSplitLine(CBlocco& block, int blockIndex, const LineMeeting& m, bool lowerHalf, int splitSide,
                                bool reversed, bool atSplit) const {
  const CPointArray* k[2] = {&KerfPoints[0], &KerfPoints[1]};
  const int n = k[0]->GetSize();
  if (n != k[1]->GetSize() || n < 3) return false;
  int start = -1, end = -1;
  AddCutLabels(block, blockIndex, start, end);
  std::vector<std::array<CPoint2D, 2>> walk;
  std::vector<CPoint2D> beyondIn[2], beyondOut[2];
  walk.push_back({m.in[0], m.in[1]});
  if (!m.crossed && (m.opened[0] || m.opened[1])) {
    // Once round from the start beyond the line, in the way that meets an
    // open side's first crossing first; an open side waits at its crossings
    // while the loop runs outside the part.
    const int N = n - 1;
    if (m.fallback < 0 || m.fallback >= N) return false;
    const int o = m.opened[0] ? 0 : 1;
    const auto rel = [&](double t, int dir) { return std::fmod(std::fmod(dir * (t - m.fallback), N) + 2.0 * N, N); };
    const int dir = rel(m.outlineIn[o], 1) <= rel(m.outlineOut[o], 1) ? 1 : -1;
    const auto at = [&](int s, double t) {
      if (m.opened[s]) {
        if (t <= rel(m.outlineIn[s], dir)) return m.in[s];
        if (t >= rel(m.outlineOut[s], dir)) return m.out[s];
      }
      const double w = std::fmod(std::fmod(m.fallback + dir * t, N) + N, N);
      return t == std::floor(t) ? (*k[s])[static_cast<int>(w)] : PointAlong(*k[s], w);
    };
    // A closed side whose loop opens onto the far surface goes round each
    // corner there and back, never across the mouth.
    const std::array<CPointArray, 2>& farKerf = lowerHalf ? block.KerfLowerPoints : block.KerfUpperPoints;
    const std::array<CPointArray, 2>& farSurface = lowerHalf ? block.LowerPoints : block.UpperPoints;
    const int c = m.opened[0] ? 1 : 0;
    FarMouth mouth;
    if (!m.opened[c]) {
      FlatPair surfaces(farSurface, false), kerfs(farKerf, false);
      CutFlats cut(*this);
      mouth = FindFarMouth(surfaces.side[c], kerfs.side[c], cut.ring.side[c], cut.kerf.side[c], m.fallback, dir,
                           lowerHalf ? 1 : -1);
    }
    const auto both = [&](double t) { walk.push_back({at(0, t), at(1, t)}); };
    const auto closedOn = [&](const CPoint2D& p, double t) {
      std::array<CPoint2D, 2> step{at(0, t), at(1, t)};
      step[static_cast<size_t>(c)] = p;
      walk.push_back(step);
    };
    if (!mouth.found) {
      for (int j = 0; j <= N; ++j) both(j);
    } else {
      const double A = mouth.foot[0], B = mouth.foot[1];
      for (int j = 0; j < A; ++j) both(j);
      both(A);
      for (int i = 1; i <= mouth.pieces[0]; ++i) closedOn(mouth.Arc(0, i), A);
      const CPoint2D first = mouth.Arc(0, mouth.pieces[0]);
      for (int j = static_cast<int>(std::floor(A)) + 1; j < B; ++j) closedOn(first, j);
      for (int i = mouth.pieces[0]; i >= 0; --i) closedOn(mouth.Arc(0, i), B);
      // Back down the cut side and up the other, while the open side waits.
      for (int j = static_cast<int>(std::ceil(A)) - 1; j >= 0; --j) closedOn(at(c, j), B);
      for (int j = N - 1; j > B; --j) closedOn(at(c, j), B);
      for (int i = 0; i <= mouth.pieces[1]; ++i) closedOn(mouth.Arc(1, i), B);
      for (int i = mouth.pieces[1] - 1; i >= 0; --i) closedOn(mouth.Arc(1, i), B);
      for (int j = static_cast<int>(std::floor(B)) + 1; j <= N; ++j) both(j);
    }
  } else if (!m.crossed) {
    const int before = block.XYPath[0].GetSize();
    if (!AppendLoop(block, m.fallback, -1, -1, splitSide)) return false;
    for (int i = before; i < block.XYPath[0].GetSize(); ++i) walk.push_back({block.XYPath[0][i], block.XYPath[1][i]});
    for (auto& path : block.XYPath)
      while (path.GetSize() > before) path.RemoveAt(path.GetSize() - 1);
  } else {
    // Of the two ways round between the meeting points, the one on the
    // asked side; side 1 goes the same way as side 0.
    const double N = n - 1;
    const auto wayDepth = [&](int dir) {
      double a = m.outlineIn[0], b = m.outlineOut[0];
      if (dir > 0 && b < a) b += N;
      if (dir < 0 && b > a) b -= N;
      double extreme = lowerHalf ? 1e300 : -1e300;
      const auto see = [&](double t) {
        const double w = std::fmod(std::fmod(t, N) + N, N);
        const double y = PointAlong(*k[0], w).y;
        extreme = lowerHalf ? std::min(extreme, y) : std::max(extreme, y);
      };
      see((a + b) / 2.0);
      for (double v = std::ceil(std::min(a, b)); v <= std::floor(std::max(a, b)); v += 1.0) see(v);
      return extreme;
    };
    const double fwd = wayDepth(1), back = wayDepth(-1);
    const int dir = lowerHalf ? (fwd <= back ? 1 : -1) : (fwd >= back ? 1 : -1);
    // Positions unwrapped in the walking direction, side 1 next to side 0.
    double a[2], b[2];
    for (int s = 0; s < 2; ++s) {
      a[s] = dir * m.outlineIn[s];
      b[s] = dir * m.outlineOut[s];
      while (b[s] < a[s]) b[s] += N;
    }
    while (a[1] - a[0] > N / 2) a[1] -= N, b[1] -= N;
    while (a[0] - a[1] > N / 2) a[1] += N, b[1] += N;
    // The outline beyond the meetings, a little way each, for the turns
    // round the pieces' corners at the split line.
    if (atSplit)
      for (int s = 0; s < 2; ++s) {
        const double reach = kSplitMouthReach * block.KerfMM[static_cast<size_t>(s)] / 2.0;
        const auto loopAt = [&](double v) { return (*k[s])[static_cast<int>(std::fmod(std::fmod(dir * v, N) + N, N))]; };
        double length = 0.0;
        CPoint2D last = m.in[s];
        for (double v = std::ceil(a[s]) - 1.0; v > a[s] - N && length < reach; v -= 1.0) {
          const CPoint2D q = loopAt(v);
          length += std::hypot(q.x - last.x, q.y - last.y);
          beyondIn[s].push_back(q);
          last = q;
        }
        length = 0.0;
        last = m.out[s];
        for (double v = std::floor(b[s]) + 1.0; v < b[s] + N && length < reach; v += 1.0) {
          const CPoint2D q = loopAt(v);
          length += std::hypot(q.x - last.x, q.y - last.y);
          beyondOut[s].push_back(q);
          last = q;
        }
      }
    for (double v = std::floor(std::min(a[0], a[1])) + 1.0; v < std::max(b[0], b[1]); v += 1.0) {
      std::array<CPoint2D, 2> step;
      for (int s = 0; s < 2; ++s) {
        const int index = static_cast<int>(std::fmod(std::fmod(dir * v, N) + N, N));
        step[static_cast<size_t>(s)] = v <= a[s] ? m.in[s] : (v >= b[s] ? m.out[s] : (*k[s])[index]);
      }
      walk.push_back(step);
    }
  }
  walk.push_back({m.out[0], m.out[1]});
  int side = splitSide;
  if (atSplit && m.crossed && !block.Strategy.ApplyShellMode) {
    RoundSplitMouths(block, OutlinePoints.data(), walk, lowerHalf, beyondIn, beyondOut);
    side = lowerHalf ? kBelow : kAbove;
  }
  if (reversed) std::reverse(walk.begin(), walk.end());
  for (size_t j = 0; j < walk.size(); ++j) {
    const int label = j == 0 ? start : (j + 1 == walk.size() ? end : -1);
    for (int s = 0; s < 2; ++s)
      CBlocco::AppendPathPoint(block.XYPath[s], walk[j][static_cast<size_t>(s)], kSpeed1, kSurface, side, label);
  }
  return true;
}

bool CTaglio::CutDuringSurface(CBlocco& block, int blockIndex, const CPoint2D current[2], bool upper) const {
  if (KerfPoints[0].GetSize() != KerfPoints[1].GetSize() || KerfPoints[0].GetSize() < 2) return false;
  int start = -1, end = -1;
  AddCutLabels(block, blockIndex, start, end);
  const int entry = upper ? FindHighest(KerfPoints[0]) : FindLowest(KerfPoints[0]);
  const int side = CutSide(block, upper ? kAbove : kBelow);
  const double lift = (upper ? 1.0 : -1.0) * Modo.DistanzaMM;
  const std::array<CPointArray, 2>& surface = upper ? block.KerfUpperPoints : block.KerfLowerPoints;
  const bool resynch = Modo.DistanzaMM > kNoShift;
  CPoint2D raised[2], over[2];
  for (int s = 0; s < 2; ++s) {
    raised[s] = CPoint2D(current[s].x, current[s].y + lift);
    const double x = KerfPoints[static_cast<size_t>(s)][entry].x;
    over[s] = CPoint2D(x, surface[static_cast<size_t>(s)].InterpolateYAtX(x) + lift);
    if (resynch) {
      CBlocco::AppendPathPoint(block.XYPath[s], raised[s], kSpeed1, kSurface, side, start);
      CBlocco::AppendPathPoint(block.XYPath[s], over[s], kSpeed1, kSurface, side, -1);
    }
  }
  if (!AppendLoop(block, entry, resynch ? -1 : start, -1, side)) return false;
  for (int s = 0; s < 2; ++s) {
    if (resynch) {
      CBlocco::AppendPathPoint(block.XYPath[s], over[s], kSpeed2, kSurface, side, -1);
      CBlocco::AppendPathPoint(block.XYPath[s], raised[s], kSpeed2, kSurface, side, -1);
    }
    CBlocco::AppendPathPoint(block.XYPath[s], current[s], kSpeed2, kSurface, side, end);
  }
  return true;
}

bool CTaglio::CutDuringUpperSurface(CBlocco& block, int blockIndex, const CPoint2D current[2]) const {
  return CutDuringSurface(block, blockIndex, current, true);
}

bool CTaglio::CutDuringLowerSurface(CBlocco& block, int blockIndex, const CPoint2D current[2]) const {
  return CutDuringSurface(block, blockIndex, current, false);
}

// ---- passes ---------------------------------------------------------------------------

bool CBlocco::ComeBackSafeY(int blockIndex, int targetEnd) {
  if (targetEnd == CurrentEnd) return true;
  const std::string name = GetDisplayName(blockIndex);
  const int start = AddPathLabel(1, 1, blockIndex, tid::kLabelStartComeBack, name);
  const int end = AddPathLabel(0, 0, blockIndex, tid::kLabelEndComeBack, name);
  const double safe = UpperLine(*this) + CurrentWingSettings().SafeYTemporaneoMM;
  const bool homeAtTE = Strategy.TipoCutDir == 0;
  CPoint2D homeSafe[2], farSafe[2], homeMid[2], farMid[2];
  for (int s = 0; s < 2; ++s) {
    const CPointArray& k = KerfUpperPoints[static_cast<size_t>(s)];
    const double firstX = k.GetSize() >= 2 ? k[0].x : 0.0, lastX = k.GetSize() >= 2 ? k[k.GetSize() - 1].x : 0.0;
    homeSafe[s] = CPoint2D(homeAtTE ? lastX : firstX, safe);
    farSafe[s] = CPoint2D(homeAtTE ? firstX : lastX, safe);
    homeMid[s] = EndMidPoint(s, homeAtTE);
    farMid[s] = EndMidPoint(s, !homeAtTE);
  }
  const int leaving = targetEnd == 1 ? kFarEnd : kHomeEnd;
  if (!XYPath[0].IsEmpty() && !HasFlag(XYPath[0], leaving))
    for (int s = 0; s < 2; ++s) AppendPathPoint(XYPath[s], *XYPath[s].GetLast(), kSpeed1, leaving, kNoSplit, start);
  const CPoint2D* first = targetEnd == 1 ? farSafe : homeSafe;
  const CPoint2D* second = targetEnd == 1 ? homeSafe : farSafe;
  const CPoint2D* arrival = targetEnd == 1 ? homeMid : farMid;
  const int firstFlag = targetEnd == 1 ? kFarEnd : kHomeEnd, secondFlag = targetEnd == 1 ? kHomeEnd : kFarEnd;
  for (int s = 0; s < 2; ++s) {
    AppendPathPoint(XYPath[s], first[s], kFast, kSafeHeight | firstFlag, kAbove, start);
    AppendPathPoint(XYPath[s], second[s], kFast, kSafeHeight | secondFlag, kAbove, end);
    AppendPathPoint(XYPath[s], arrival[s], kFast, secondFlag, kAbove, end);
  }
  CurrentEnd = targetEnd;
  return true;
}

namespace {

enum class FacePass { UpperBefore, UpperAfter, LowerBefore, LowerAfter };

// Three points at the shaping x: along the upper line, down to the lower
// line, back up.
void AppendShapingCut(CBlocco& b, bool trailingEdge) {
  for (int s = 0; s < 2; ++s) {
    const CPoint2D p(b.GetShapingX(s, trailingEdge), 0.0);
    CBlocco::AppendPathPoint(b.XYPath[s], p, kSpeed1, kUpperLine, kNoSplit, -1);
    CBlocco::AppendPathPoint(b.XYPath[s], p, kSpeed1, kLowerLine, kNoSplit, -1);
    CBlocco::AppendPathPoint(b.XYPath[s], p, kSpeed2, kUpperLine, kNoSplit, -1);
  }
}

bool RunFacePass(CBlocco& b, int blockIndex, FacePass pass) {
  const bool upper = pass == FacePass::UpperBefore || pass == FacePass::UpperAfter;
  const bool after = pass == FacePass::UpperAfter || pass == FacePass::LowerAfter;
  const int32_t mask = pass == FacePass::UpperBefore   ? kFromAboveBefore
                       : pass == FacePass::UpperAfter  ? kFromAboveAfter
                       : pass == FacePass::LowerBefore ? kFromBelowBefore
                                                       : kFromBelowAfter;
  const int count = b.CountCutsWithMode(mask);
  const bool shaping = pass == FacePass::UpperBefore && ShapingAtFaces(b);
  bool runs = count > 0;
  if (pass == FacePass::UpperBefore) runs = runs || b.Strategy.CutShellHor || shaping;
  if (pass == FacePass::LowerBefore) runs = runs || (b.Strategy.CutShellHor && b.TOP_DOWN);
  if (pass == FacePass::UpperBefore && b.Strategy.ApplyShellMode && b.Strategy.AddFrontExitCut) b.SplitApplied = 1;
  if (pass == FacePass::LowerAfter) b.LowerAfterIndex = b.XYPath[0].GetSize();
  if (!runs) return true;

  const std::string name = b.GetDisplayName(blockIndex);
  const int start = b.AddPathLabel(1, 1, blockIndex, after ? tid::kLabelStartUpperAfter : tid::kLabelStartUpperBefore,
                                   name);
  const int end = b.AddPathLabel(0, 0, blockIndex, after ? tid::kLabelEndUpperAfter : tid::kLabelEndUpperBefore, name);
  const double level = upper ? UpperLine(b) : LowerLine(b);
  const int line = upper ? kUpperLine : kLowerLine;
  const int side = upper ? kAbove : kBelow;
  b.SetCorners(level);
  if (!b.XYPath[0].IsEmpty() && b.XYPath[0].GetLast()->classWord != b.StartMarker)
    for (int s = 0; s < 2; ++s) {
      CPoint2D p = b.StartCorner[s];
      p.y = 0.0;
      CBlocco::AppendPathPoint(b.XYPath[s], p, kSpeed1, b.StartMarker, kNoSplit, -1);
    }
  for (int s = 0; s < 2; ++s)
    CBlocco::AppendPathPoint(b.XYPath[s], b.StartCorner[s], kFast, b.StartMarker | line, side, start);
  if (shaping) AppendShapingCut(b, b.StartAtTE != 0);

  const bool descending = pass == FacePass::LowerAfter ? b.CurrentEnd == 1 : b.StartAtTE == 0;
  const int key = upper ? static_cast<int>(CTagli::OrderKey::HighestX) : static_cast<int>(CTagli::OrderKey::LowestX);
  const std::vector<int> order = b.Strategy.ApplyShellMode ? std::vector<int>{} : b.Tagli.SelectByMode(mask, key, descending);
  bool ok = true;
  const bool forceFast = after && FoamOf(b.project).FORCE_UPPER_AFTER_SPEED_TO_FAST;
  for (size_t n = 0; n < order.size(); ++n) {
    CTaglio& cut = *b.Tagli.GetAt(order[n]);
    const bool followed = n + 1 < order.size();
    ok = (upper ? cut.CutFromAboveStraight(b, blockIndex, level, followed)
                : cut.CutFromBelowStraight(b, blockIndex, level, followed)) &&
         ok;
  }
  if (shaping) AppendShapingCut(b, b.StartAtTE == 0);

  bool crossing = !upper || (pass == FacePass::UpperBefore && (b.Strategy.CutShellHor || shaping));
  if (pass == FacePass::UpperAfter && !b.XYPath[0].IsEmpty()) {
    const double x = b.XYPath[0].GetLast()->x;
    crossing = std::abs(x - b.StartCorner[0].x) > std::abs(x - b.EndCorner[0].x);
  }
  if (crossing) {
    const int speed = after && forceFast ? kFast : kSpeed1;
    for (int s = 0; s < 2; ++s)
      CBlocco::AppendPathPoint(b.XYPath[s], b.EndCorner[s], speed, b.EndMarker | line, side, -1);
    for (int s = 0; s < 2; ++s) b.EndCorner[s].y = 0.0;
    b.CurrentEnd = !b.CurrentEnd;
    for (int s = 0; s < 2; ++s) CBlocco::AppendPathPoint(b.XYPath[s], b.EndCorner[s], kFast, b.EndMarker, side, -1);
  } else {
    const int speed = forceFast ? kFast : kSpeed2;
    for (int s = 0; s < 2; ++s)
      CBlocco::AppendPathPoint(b.XYPath[s], b.StartCorner[s], speed, b.StartMarker | kUpperLine, kAbove, end);
    for (int s = 0; s < 2; ++s) {
      b.StartCorner[s].y = 0.0;
      CBlocco::AppendPathPoint(b.XYPath[s], b.StartCorner[s], kFast, b.StartMarker, kAbove, -1);
    }
  }
  if (pass == FacePass::LowerBefore) {
    b.LowerBeforeCuts = !order.empty();
    b.LowerBeforeIndex = b.XYPath[0].GetSize();
  }
  if (pass == FacePass::LowerAfter) b.LowerAfterCuts = !order.empty();
  return ok;
}

}  // namespace

bool CBlocco::CutUpperSideBefore(int blockIndex) { return RunFacePass(*this, blockIndex, FacePass::UpperBefore); }
bool CBlocco::CutUpperSideAfter(int blockIndex) { return RunFacePass(*this, blockIndex, FacePass::UpperAfter); }
bool CBlocco::CutLowerSideBefore(int blockIndex) { return RunFacePass(*this, blockIndex, FacePass::LowerBefore); }
bool CBlocco::CutLowerSideAfter(int blockIndex) { return RunFacePass(*this, blockIndex, FacePass::LowerAfter); }

namespace {

// The points of a matched pair of lines from one position to another on
// each side (index plus fraction, either way along), in step: a side that
// reaches its end first waits there.
void AppendLineRun(CBlocco& b, const std::array<CPointArray, 2>& line, const double from[2], const double to[2],
                   int speed) {
  const double d = to[0] + to[1] >= from[0] + from[1] ? 1.0 : -1.0;
  const double lo = std::min(d * from[0], d * from[1]), hi = std::max(d * to[0], d * to[1]);
  for (double j = std::floor(lo) + 1.0; j < hi; j += 1.0)
    for (int s = 0; s < 2; ++s) {
      const double a = d * from[s], c = d * to[s];
      const double t = d * std::clamp(j, std::min(a, c), std::max(a, c));
      CBlocco::AppendPathPoint(b.XYPath[s], PointAlong(line[static_cast<size_t>(s)], t), speed, kSurface, kNoSplit, -1);
    }
  for (int s = 0; s < 2; ++s)
    CBlocco::AppendPathPoint(b.XYPath[s], PointAlong(line[static_cast<size_t>(s)], to[s]), speed, kSurface, kNoSplit,
                             -1);
}

// An element met along the split or mean line.
struct LineStop {
  const CTaglio* cut = nullptr;
  CTaglio::LineMeeting meeting;
  double in[2]{}, out[2]{};  // on the line: the meeting nearer the start end, the farther one
};

// The cuts of the mode mask where the block's split line meets them, in the
// order the wire walking from the start end meets them.
bool CollectLineStops(const CBlocco& b, int32_t mask, std::vector<LineStop>& stops) {
  const bool fromTE = b.StartAtTE != 0;
  bool ok = true;
  stops.clear();
  if (b.CountCutsWithMode(mask) == 0) return true;
  for (int index : b.Tagli.SelectByMode(mask, fromTE ? 2 : 0, !fromTE)) {
    LineStop stop;
    stop.cut = b.Tagli.GetAt(index);
    if (!stop.cut->MeetLine(b.SplitPoints.data(), stop.meeting)) {
      ok = false;
      continue;
    }
    for (int s = 0; s < 2; ++s) {
      stop.in[s] = fromTE ? stop.meeting.lineOut[s] : stop.meeting.lineIn[s];
      stop.out[s] = fromTE ? stop.meeting.lineIn[s] : stop.meeting.lineOut[s];
    }
    stops.push_back(stop);
  }
  std::stable_sort(stops.begin(), stops.end(), [fromTE](const LineStop& p, const LineStop& q) {
    return fromTE ? p.in[0] > q.in[0] : p.in[0] < q.in[0];
  });
  return ok;
}

// Whether a position on the split line lies before the line's start end
// (an element over that end is met there).
bool BeforeLineStart(const CBlocco& b, const double at[2]) {
  const double n = b.SplitPoints[0].GetSize();
  return b.StartAtTE ? std::max(at[0], at[1]) > n - 1 : std::min(at[0], at[1]) < 0.0;
}

}  // namespace

bool CBlocco::CutLeadingEdgeElements(int blockIndex) {
  if (Strategy.ModoTaglio != static_cast<int32_t>(CuttingMode::OnePiece)) return true;
  SetCornersAtEnds();
  const bool fromTE = StartAtTE != 0;
  const int32_t mask = fromTE ? kFromTrailingEdge : kFromLeadingEdge;
  if (CountCutsWithMode(mask) == 0) return true;
  if (XYPath[0].IsEmpty() || Strategy.CutWhat == 2)
    for (int s = 0; s < 2; ++s) AppendPathPoint(XYPath[s], StartCorner[s], kFast, StartMarker, kNoSplit, -1);
  (fromTE ? TrailingEndOpen : LeadingEndOpen) = 1;
  const std::string name = GetDisplayName(blockIndex);
  const int start = AddPathLabel(1, 1, blockIndex, tid::kLabelStartLEElements, name);
  const int end = AddPathLabel(0, 0, blockIndex, tid::kLabelEndLEElements, name);
  if (!BuildSplitLine(true)) return false;
  const int n = SplitPoints[0].GetSize();
  std::vector<LineStop> stops;
  bool ok = CollectLineStops(*this, mask, stops);
  // In from the start end, each element's one side on the way; back, its other side.
  const double home = fromTE ? n - 1.0 : 0.0;
  const double origin[2] = {home, home};
  // An element over the line's start end is met before the line begins:
  // the wire goes straight to it, not through it to the line.
  const auto beforeHome = [&](const double at[2]) { return BeforeLineStart(*this, at); };
  const bool lineFromHome = stops.empty() || !beforeHome(stops.front().in);
  for (int s = 0; s < 2; ++s)
    AppendPathPoint(XYPath[s], lineFromHome ? SplitPoints[s][static_cast<int>(home)] : StartCorner[s], kSpeed1,
                    kSurface, kNoSplit, start);
  const double* at = origin;
  for (const LineStop& stop : stops) {
    if (!beforeHome(stop.in)) AppendLineRun(*this, SplitPoints, at, stop.in, kSpeed1);
    ok = stop.cut->CutAlongSplitLine(*this, blockIndex, stop.meeting, false, kNoSplit, fromTE) && ok;
    at = stop.out;
  }
  for (auto it = stops.rbegin(); it != stops.rend(); ++it) {
    AppendLineRun(*this, SplitPoints, at, it->out, kSpeed2);
    ok = it->cut->CutAlongSplitLine(*this, blockIndex, it->meeting, true, kNoSplit, !fromTE) && ok;
    at = it->in;
  }
  if (lineFromHome) AppendLineRun(*this, SplitPoints, at, origin, kSpeed2);
  for (int s = 0; s < 2; ++s) AppendPathPoint(XYPath[s], StartCorner[s], kSpeed2, kSurface, kNoSplit, end);
  return ok;
}

namespace {

// A cut made on the way along a surface: where the wire leaves the surface
// and comes back to it on each side, as walking positions (index plus
// fraction counted from the pass's start end).
struct SurfaceStop {
  const CTaglio* cut = nullptr;
  bool outline = false;  // out of the surface and round; else along the crossed part
  CTaglio::LineMeeting meeting;
  double in[2]{}, out[2]{};
  CPoint2D held[2], left[2];  // the points each side waits at before and after
};

// ---- rounding where a cut opens onto a surface ----------------------------------

// A point this close to the straight way from a turn's end to the crossing
// lies on it (the kerfed lines bend a little between the two).
constexpr double kMouthOnWayMM = 1e-2;

CPoint2D NearestOnPolyline(const FlatPolyline& line, const CPoint2D& p) {
  CPoint2D best = line.List()[0];
  NearestPositionOnPolyline(line, p, &best);
  return best;
}

// The turn of one side round the corner where a cut's outline crosses the
// surface: an arc about the corner from the kerfed surface to the cut's
// kerfed outline (into the cut) or back (out of it).
struct MouthTurn {
  bool round = false;
  CPoint2D centre;
  double radius = 0.0, start = 0.0, sweep = 0.0;
  int pieces = 0;
};

// ring: the cut's closed outline; kerfOutline: its kerfed loop.
MouthTurn FindMouthTurn(LazyFlatPolyline& surfaceFlat, LazyFlatPolyline& kerfSurfaceFlat, LazyFlatPolyline& ring,
                        LazyFlatPolyline& kerfOutline, const CPoint2D& meeting, const CPoint2D& passed, bool intoCut) {
  MouthTurn turn;
  const CPointArray& surface = surfaceFlat.List();
  if (surface.GetSize() < 2 || kerfSurfaceFlat.List().GetSize() < 2 || ring.List().GetSize() < 3 ||
      kerfOutline.List().GetSize() < 2)
    return turn;
  // The corner: the crossing of surface and outline nearest the meeting
  // (none for a cut inside the part).
  bool found = false;
  double nearest = 0.0;
  for (const auto& [along, around] : Crossings(surfaceFlat.Get(), ring.Get())) {
    (void)around;
    const CPoint2D c = PointAlong(surface, along);
    const double d = std::hypot(c.x - meeting.x, c.y - meeting.y);
    if (!found || d < nearest) turn.centre = c, nearest = d, found = true;
  }
  if (!found) return turn;
  // Only where the wire crosses from the one kerfed line to the other.
  const auto onLine = [&](const FlatPolyline& line) {
    const CPoint2D q = NearestOnPolyline(line, meeting);
    return std::hypot(q.x - meeting.x, q.y - meeting.y) < kMouthOnWayMM;
  };
  if (!onLine(kerfSurfaceFlat.Get()) || !onLine(kerfOutline.Get())) return turn;
  const CPoint2D& c = turn.centre;
  const CPoint2D a = NearestOnPolyline(kerfSurfaceFlat.Get(), c), b = NearestOnPolyline(kerfOutline.Get(), c);
  const double ra = std::hypot(a.x - c.x, a.y - c.y), rb = std::hypot(b.x - c.x, b.y - c.y);
  // Only a pointed turn outside the corner, with the same kerf on both ways.
  if (std::abs(ra - rb) > kMouthSameMM || ra < CElementGeometry::kNoOffsetMM || nearest > kMouthReach * ra)
    return turn;
  const double reach = std::hypot(meeting.x - c.x, meeting.y - c.y);
  if (reach <= ra + kMouthSameMM) return turn;
  // The wire comes along the surface from beyond the corner (or goes on
  // that way); from across the opening it turns away from the corner.
  if ((passed.x - meeting.x) * (a.x - meeting.x) + (passed.y - meeting.y) * (a.y - meeting.y) <= 0.0) return turn;
  const CPoint2D& from = intoCut ? a : b;
  const CPoint2D& to = intoCut ? b : a;
  turn.radius = ra;
  turn.start = std::atan2(from.y - c.y, from.x - c.x);
  turn.sweep = std::remainder(std::atan2(to.y - c.y, to.x - c.x) - turn.start, 2.0 * std::numbers::pi);
  // The arc goes round on the meeting's side of the corner.
  const double mid = turn.start + turn.sweep / 2.0;
  if (std::cos(mid) * (meeting.x - c.x) + std::sin(mid) * (meeting.y - c.y) <= 0.0) return turn;
  const double half = std::acos(1.0 - std::min(1.0, kMouthChordDepthMM / ra));
  turn.pieces = std::max(1, static_cast<int>(std::ceil(std::abs(turn.sweep) / (2.0 * half))));
  turn.round = true;
  return turn;
}

// A point that lies on the way from a turn's end to the crossing it
// replaced moves to the turn's end; false when the point lies elsewhere.
bool PullToTurnEnd(CPoint2D& p, const CPoint2D& end, const CPoint2D& meeting) {
  const double lx = meeting.x - end.x, ly = meeting.y - end.y, l2 = lx * lx + ly * ly;
  if (l2 <= 0.0) return false;
  // A point already at the turn's end (a side waiting there) stays.
  if (std::hypot(p.x - end.x, p.y - end.y) < kMouthSameMM) return true;
  const double u = ((p.x - end.x) * lx + (p.y - end.y) * ly) / l2;
  const double off = std::abs((p.x - end.x) * ly - (p.y - end.y) * lx) / std::sqrt(l2);
  if (u <= 0.0 || u > 1.0 + kMouthSameMM || off >= kMouthOnWayMM) return false;
  p.x = end.x;
  p.y = end.y;
  return true;
}

// Where a side's turn out of a cut ends and the crossing it replaced, for
// the surface points the walk appends after it.
struct MouthExit {
  int index = -1;  // of the turn's last point
  CPoint2D end[2], meeting[2];
};

// The path point at index, where the wire crosses from the kerfed surface
// into a cut's kerfed outline or back, becomes an arc round the corner, as
// many points on both sides; a side that does not turn there waits at its
// point. Neighbours that lie on the way between the arc's end and the
// crossing move to the arc's end, so the wire never steps back. passed: per
// side, the surface point the wire comes from (into the cut) or goes on to
// (out of it).
void RoundMouth(CBlocco& b, FlatPair& surface, FlatPair& kerfSurface, CutFlats& cut, int index, bool intoCut,
                const CPoint2D passed[2], MouthExit* exit) {
  MouthTurn turns[2];
  int pieces = 0;
  for (int s = 0; s < 2; ++s) {
    if (index < 0 || index >= b.XYPath[s].GetSize()) return;
    turns[s] = FindMouthTurn(surface.side[s], kerfSurface.side[s], cut.ring.side[s], cut.kerf.side[s],
                             b.XYPath[s][index], passed[s], intoCut);
    if (turns[s].round) pieces = std::max(pieces, turns[s].pieces);
  }
  if (pieces == 0) return;
  for (int s = 0; s < 2; ++s) {
    CPointArray& path = b.XYPath[s];
    const CPoint2D meeting = path[index];
    const MouthTurn& t = turns[s];
    const auto onArc = [&](int j) {
      CPoint2D q = meeting;
      if (!t.round) return q;
      const double angle = t.start + t.sweep * j / pieces;
      q.x = t.centre.x + t.radius * std::cos(angle);
      q.y = t.centre.y + t.radius * std::sin(angle);
      q.reference = -1;
      return q;
    };
    const CPoint2D first = onArc(0), last = onArc(pieces);
    // Points a side waited at on the crossing, and the one before them.
    if (t.round)
      for (int k = index - 1; k >= 0 && PullToTurnEnd(path[k], first, meeting); --k) {}
    if (t.round)
      for (int k = index + 1; k < path.GetSize() && PullToTurnEnd(path[k], last, meeting); ++k) {}
    if (exit) {
      exit->index = index + pieces;
      exit->end[s] = last;
      exit->meeting[s] = meeting;
    }
    // The crossing's own words (and label: the entry's on the arc's first
    // point, the exit's on its last) go with the arc.
    for (int j = pieces; j >= 0; --j) {
      CPoint2D q = onArc(j);
      q.tag = meeting.tag;
      q.classWord = meeting.classWord;
      q.tag2 = meeting.tag2;
      q.reference = (intoCut ? j == 0 : j == pieces) ? meeting.reference : -1;
      if (j == 0)
        path[index] = q;
      else
        path.InsertAt(index + 1, q);
    }
  }
}


// Where a cut not made on this walk opens onto the walked surface on one
// side, that side leaves the surface round the mouth's first corner, goes
// down into the (already cut) slot, across it, and up round the other
// corner, instead of passing the corners pointed; the other side waits.
void DetourOverMouths(CBlocco& b, bool upper, int from, FlatPair& surfaceFlat, FlatPair& kerfFlat) {
  const std::array<CPointArray, 2>& kerfSurface = upper ? b.KerfUpperPoints : b.KerfLowerPoints;
  const int32_t mode = upper ? kDuringUpper : kDuringLower;
  std::vector<int> madeHere;
  if (b.CountCutsWithMode(mode) > 0) madeHere = b.Tagli.SelectByMode(mode, upper ? 3 : 4, false);
  for (int i = 0; i < b.Tagli.GetSize(); ++i) {
    if (std::find(madeHere.begin(), madeHere.end(), i) != madeHere.end()) continue;
    const CTaglio& cut = *b.Tagli.GetAt(i);
    CutFlats cutFlats(cut);
    for (int s = 0; s < 2; ++s) {
      const size_t z = static_cast<size_t>(s);
      const CPointArray& loop = cut.KerfPoints[z];
      const int N = loop.GetSize() - 1;
      if (N < 3 || cut.OutlinePoints[z].GetSize() < 3) continue;
      const int start = upper ? CTaglio::FindLowest(loop) : CTaglio::FindHighest(loop);
      const FarMouth mouth = FindFarMouth(surfaceFlat.side[s], kerfFlat.side[s], cutFlats.ring.side[s],
                                          cutFlats.kerf.side[s], start, 1, upper ? -1 : 1);
      if (!mouth.found) continue;
      CPointArray& path = b.XYPath[s];
      CPointArray& other = b.XYPath[1 - s];
      // The walk's points over the mouth, between the corners' feet on the
      // kerfed surface.
      const CPoint2D a0 = mouth.Arc(0, mouth.pieces[0]), a1 = mouth.Arc(1, mouth.pieces[1]);
      const double lo = std::min(a0.x, a1.x), hi = std::max(a0.x, a1.x);
      int k1 = -1, k2 = -1;
      for (int k = std::max(from, 1); k < path.GetSize(); ++k) {
        const bool in = path[k].x > lo && path[k].x < hi &&
                        std::abs(path[k].y - kerfSurface[z].InterpolateYAtX(path[k].x)) < kMouthOnWayMM;
        if (in && k1 < 0) k1 = k;
        if (k1 >= 0 && !in) break;
        if (in) k2 = k;
      }
      if (k1 < 0) continue;
      const auto loopAt = [&](double t) { return PointAlong(loop, std::fmod(std::fmod(start + t, N) + N, N)); };
      const double deep = 1.5 * mouth.radius;
      // From a corner's loop foot down the cut side until deep away.
      const auto down = [&](int e, int step) {
        std::vector<CPoint2D> run;
        const CPoint2D foot = loopAt(mouth.foot[e]);
        for (double t = step < 0 ? std::ceil(mouth.foot[e]) - 1.0 : std::floor(mouth.foot[e]) + 1.0;
             t > mouth.foot[0] - N && t < mouth.foot[1] + N; t += step) {
          run.push_back(loopAt(t));
          if (std::hypot(run.back().x - foot.x, run.back().y - foot.y) >= deep) break;
        }
        return run;
      };
      std::vector<CPoint2D> detour;
      for (int j = mouth.pieces[0]; j >= 0; --j) detour.push_back(mouth.Arc(0, j));
      for (const CPoint2D& p : down(0, -1)) detour.push_back(p);
      const std::vector<CPoint2D> up = down(1, 1);
      for (auto it = up.rbegin(); it != up.rend(); ++it) detour.push_back(*it);
      for (int j = 0; j <= mouth.pieces[1]; ++j) detour.push_back(mouth.Arc(1, j));
      // Walked from the corner the path meets first.
      const CPoint2D& came = path[k1 - 1];
      if (std::hypot(came.x - a1.x, came.y - a1.y) < std::hypot(came.x - a0.x, came.y - a0.y))
        std::reverse(detour.begin(), detour.end());
      const int R = k2 - k1 + 1, M = static_cast<int>(detour.size()), count = std::max(R, M);
      std::vector<CPoint2D> mine, theirs;
      for (int j = 0; j < count; ++j) {
        CPoint2D p = path[k1 + std::min(j, R - 1)];
        const CPoint2D& q = detour[static_cast<size_t>(std::min(j, M - 1))];
        p.x = q.x;
        p.y = q.y;
        if (j >= R) p.reference = -1;
        mine.push_back(p);
        CPoint2D o = other[k1 + std::min(j, R - 1)];
        if (j >= R) o.reference = -1;
        theirs.push_back(o);
      }
      for (int j = 0; j < R; ++j) {
        path.RemoveAt(k1);
        other.RemoveAt(k1);
      }
      for (int j = count - 1; j >= 0; --j) {
        path.InsertAt(k1, mine[static_cast<size_t>(j)]);
        other.InsertAt(k1, theirs[static_cast<size_t>(j)]);
      }
    }
  }
}

// The surface points from the start end, with the cuts of the surface's
// mode made where the wire meets them; both sides always in step.
bool WalkSurface(CBlocco& b, int blockIndex, bool upper, int split, int startLabel, int endLabel,
                 FlatPair& originalFlat, FlatPair& kerfFlat) {
  const std::array<CPointArray, 2>& surface = upper ? b.KerfUpperPoints : b.KerfLowerPoints;
  const int n = surface[0].GetSize();
  const bool fromTE = b.StartAtTE != 0;
  const auto walkAt = [&](double t) { return fromTE ? (n - 1) - t : t; };
  const int tipo = upper ? b.Strategy.TipoResynchUpper : b.Strategy.TipoResynchLower;
  bool ok = true;
  std::vector<SurfaceStop> stops;
  // Each cut's flat copies, for its meeting with the surface and the turns
  // round its corners.
  std::vector<std::pair<const CTaglio*, std::unique_ptr<CutFlats>>> cutFlats;
  const auto flatsOf = [&](const CTaglio* cut) -> CutFlats& {
    for (auto& [c, f] : cutFlats)
      if (c == cut) return *f;
    cutFlats.emplace_back(cut, std::make_unique<CutFlats>(*cut));
    return *cutFlats.back().second;
  };
  for (int index : b.CountCutsWithMode(upper ? kDuringUpper : kDuringLower) > 0
                       ? b.Tagli.SelectByMode(upper ? kDuringUpper : kDuringLower, upper ? 3 : 4, !fromTE)
                       : std::vector<int>{}) {
    SurfaceStop stop;
    stop.cut = b.Tagli.GetAt(index);
    const CTaglio& cut = *stop.cut;
    stop.outline = tipo == 2 || (tipo == 0 && cut.Modo.ApplyResynch);
    if (stop.outline) {
      const int entry = upper ? CTaglio::FindHighest(cut.KerfPoints[0]) : CTaglio::FindLowest(cut.KerfPoints[0]);
      if (entry < 0 || cut.KerfPoints[1].GetSize() <= entry) {
        ok = false;
        continue;
      }
      const int i0 = CTaglio::FindNearest(surface[0], cut.KerfPoints[0][entry]);
      const int i1 = CTaglio::FindNearest(surface[1], cut.KerfPoints[1][entry]);
      const double m = std::floor((walkAt(i0) + walkAt(i1) + 1) / 2.0);
      for (int s = 0; s < 2; ++s) {
        stop.in[s] = stop.out[s] = m;
        stop.held[s] = stop.left[s] = surface[s][static_cast<int>(walkAt(m))];
      }
    } else {
      if (!MeetLineWith(cut, kerfFlat, flatsOf(stop.cut).kerf, stop.meeting, upper ? -1 : 1)) {
        ok = false;
        continue;
      }
      for (int s = 0; s < 2; ++s) {
        const double a = walkAt(stop.meeting.lineIn[s]), c = walkAt(stop.meeting.lineOut[s]);
        stop.in[s] = std::min(a, c);
        stop.out[s] = std::max(a, c);
        stop.held[s] = fromTE ? stop.meeting.out[s] : stop.meeting.in[s];
        stop.left[s] = fromTE ? stop.meeting.in[s] : stop.meeting.out[s];
      }
    }
    stops.push_back(stop);
  }
  // The wire meets the cuts in walking order, whatever the order key says.
  std::stable_sort(stops.begin(), stops.end(), [](const SurfaceStop& p, const SurfaceStop& q) {
    return std::min(p.in[0], p.in[1]) < std::min(q.in[0], q.in[1]);
  });

  std::vector<MouthExit> exits;
  int next = 0;
  double waitUntil[2] = {-1.0, -1.0};
  CPoint2D waitAt[2];
  const auto walkTo = [&](const double until[2], const CPoint2D held[2]) {
    const int last = std::min(n - 1, static_cast<int>(std::floor(std::max(until[0], until[1]) + 1e-9)));
    for (; next <= last; ++next) {
      const int i = fromTE ? n - 1 - next : next;
      const int label = next == 0 ? startLabel : (next == n - 1 ? endLabel : -1);
      for (int s = 0; s < 2; ++s) {
        if (next <= waitUntil[s] + 1e-9)
          CBlocco::AppendPathPoint(b.XYPath[s], waitAt[s], kSpeed1, kSurface, split, label);
        else if (next > until[s] + 1e-9)
          CBlocco::AppendPathPoint(b.XYPath[s], held[s], kSpeed1, kSurface, split, label);
        else
          CBlocco::AppendPathPoint(b.XYPath[s], surface[s][i], kSpeed1, surface[s][i].classWord, split, label);
      }
    }
  };
  for (const SurfaceStop& stop : stops) {
    walkTo(stop.in, stop.held);
    bool made;
    const int before = b.XYPath[0].GetSize();
    if (stop.outline) {
      made = upper ? stop.cut->CutDuringUpperSurface(b, blockIndex, stop.held)
                   : stop.cut->CutDuringLowerSurface(b, blockIndex, stop.held);
    } else {
      made = stop.cut->CutAlongSplitLine(b, blockIndex, stop.meeting, upper, CutSide(b, split), fromTE);
      // Where the cut opens onto the surface the wire goes round the corner.
      const int after = b.XYPath[0].GetSize();
      if (made && before > 0 && after - before >= 2) {
        CPoint2D from[2], onward[2];
        for (int s = 0; s < 2; ++s) {
          // Past the points this side waited at on the crossing.
          const CPoint2D& at = b.XYPath[s][before];
          int k = before - 1;
          while (k > 0 && std::hypot(b.XYPath[s][k].x - at.x, b.XYPath[s][k].y - at.y) < kMouthSameMM) --k;
          from[s] = b.XYPath[s][k];
          const int i = std::min(n - 1, static_cast<int>(std::floor(stop.out[s] + 1e-9)) + 1);
          onward[s] = surface[static_cast<size_t>(s)][fromTE ? n - 1 - i : i];
        }
        MouthExit exit;
        CutFlats& flats = flatsOf(stop.cut);
        RoundMouth(b, originalFlat, kerfFlat, flats, after - 1, false, onward, &exit);
        const int grown = b.XYPath[0].GetSize() - after;
        RoundMouth(b, originalFlat, kerfFlat, flats, before, true, from, nullptr);
        if (exit.index >= 0) {
          exit.index += b.XYPath[0].GetSize() - after - grown;
          exits.push_back(exit);
        }
      }
    }
    ok = made && ok;
    for (int s = 0; s < 2; ++s) {
      waitUntil[s] = stop.out[s];
      // Where the wire left the cut, after any turn round its corner.
      waitAt[s] = made && !stop.outline ? *b.XYPath[s].GetLast() : stop.left[s];
    }
    // The walk goes on from the side that left the cut first: it still has
    // to cut the surface it waited beside while the other side caught up,
    // and the other side holds at its exit until then.
    next = static_cast<int>(std::floor(std::min(stop.out[0], stop.out[1]) + 1e-9)) + 1;
  }
  const double end[2] = {n - 1.0, n - 1.0};
  walkTo(end, waitAt);
  // The surface points after a turn out of a cut that lie back towards the
  // crossing it replaced.
  for (const MouthExit& e : exits)
    for (int s = 0; s < 2; ++s)
      for (int k = e.index + 1;
           k < b.XYPath[s].GetSize() && PullToTurnEnd(b.XYPath[s][k], e.end[s], e.meeting[s]); ++k) {}
  return ok;
}

bool RunSurfacePass(CBlocco& b, int blockIndex, bool upper) {
  const int cutWhat = b.Strategy.CutWhat;
  if ((upper && cutWhat == 2) || (!upper && cutWhat == 1)) return true;
  const std::string name = b.GetDisplayName(blockIndex);
  const int start = b.AddPathLabel(1, 1, blockIndex, upper ? tid::kLabelStartUpperSurface : tid::kLabelStartLowerSurface,
                                   name);
  const int end = b.AddPathLabel(0, 0, blockIndex, upper ? tid::kLabelEndUpperSurface : tid::kLabelEndLowerSurface, name);
  std::array<CPointArray, 2>& surface = upper ? b.KerfUpperPoints : b.KerfLowerPoints;
  if (surface[0].GetSize() != surface[1].GetSize() || surface[0].GetSize() < 2) return false;

  b.SetCornersForSurface(upper);
  if (upper && b.Strategy.ApplicaXCu && b.Strategy.XCutEsciDaFoam) {
    const int flag = b.StartAtTE == b.CurrentEnd ? kFarEnd : kHomeEnd;
    for (auto& list : surface)
      for (int i = 0; i < std::min(2, list.GetSize()); ++i) list[i].classWord = flag;
    b.LeadingEndOpen = 1;
  }
  const bool shaping = ShapingAtSurfaces(b);
  const bool lastIsStart = HasFlag(b.XYPath[0], b.StartMarker);
  const bool bothOpen = b.LeadingEndOpen && b.TrailingEndOpen && (b.XYPath[0].IsEmpty() || lastIsStart);
  if ((!b.TOP_DOWN && !bothOpen) || shaping)
    for (int s = 0; s < 2; ++s)
      CBlocco::AppendPathPoint(b.XYPath[s], b.StartCorner[s], lastIsStart ? kFast : kSpeed1, b.StartMarker, kNoSplit,
                               -1);
  if (shaping) {
    const int flags[5] = {b.StartMarker | kLowerLine, kLowerLine, kUpperLine, b.StartMarker | kUpperLine,
                          b.StartMarker};
    for (int s = 0; s < 2; ++s)
      for (int f : flags)
        CBlocco::AppendPathPoint(b.XYPath[s], CPoint2D(b.GetShapingX(s, b.StartAtTE != 0), 0.0), kSpeed1, f, kNoSplit,
                                 -1);
  }
  const bool firstSurface = upper != (b.TOP_DOWN != 0);
  const int split = upper != (b.TOP_DOWN != 0) ? kAbove : kBelow;
  const int walkFrom = b.XYPath[0].GetSize();
  // The surfaces the walk and the detours search, copied flat once.
  FlatPair originalFlat(upper ? b.UpperPoints : b.LowerPoints, false), kerfFlat(surface, false);
  if (!WalkSurface(b, blockIndex, upper, split, start, end, originalFlat, kerfFlat)) return false;
  DetourOverMouths(b, upper, walkFrom, originalFlat, kerfFlat);
  std::array<CPoint2D, 2> last{*b.XYPath[0].GetLast(), *b.XYPath[1].GetLast()};
  for (int s = 0; s < 2; ++s) CBlocco::AppendPathPoint(b.XYPath[s], last[s], kSpeed1, last[s].classWord, kNoSplit, -1);
  if (shaping) {
    const int flags[6] = {kSurface, kLowerLine, b.EndMarker | kLowerLine, b.EndMarker | kUpperLine, kUpperLine, kSurface};
    for (int s = 0; s < 2; ++s) {
      for (int f : flags)
        CBlocco::AppendPathPoint(b.XYPath[s], CPoint2D(b.GetShapingX(s, b.StartAtTE == 0), 0.0), kSpeed1, f, kNoSplit,
                                 -1);
      CBlocco::AppendPathPoint(b.XYPath[s], last[s], kSpeed2, last[s].classWord, kNoSplit, -1);
    }
  } else if (!firstSurface) {
    for (int s = 0; s < 2; ++s)
      CBlocco::AppendPathPoint(b.XYPath[s], b.EndCorner[s], upper ? kSpeed1 : kSpeed2, b.EndMarker, kNoSplit, -1);
  } else if (b.Strategy.AddFrontExitCut && b.CountCutsWithMode(kFromAboveAfter) == 0) {
    for (int s = 0; s < 2; ++s) {
      CBlocco::AppendPathPoint(b.XYPath[s], b.EndCorner[s], kSpeed1, b.EndMarker, kNoSplit, -1);
      CBlocco::AppendPathPoint(b.XYPath[s], last[s], kSpeed2, last[s].classWord, kNoSplit, -1);
    }
  }
  b.CurrentEnd = !b.CurrentEnd;
  return true;
}

// The split line walked from the start end: to the far end, and with
// returning set back again.
bool RunSplit(CBlocco& b, int blockIndex, bool returning) {
  b.SplitApplied = 1;
  const int32_t mask = kFromLeadingEdge | kFromTrailingEdge;
  const std::string name = b.GetDisplayName(blockIndex);
  const int start = b.AddPathLabel(1, 1, blockIndex, tid::kLabelStartLEElements, name);
  const int end = b.AddPathLabel(0, 0, blockIndex, tid::kLabelEndLEElements, name);
  if (!b.BuildSplitLine(b.CountCutsWithMode(mask) > 0)) return false;
  b.SetCornersAtEnds();
  const bool fromTE = b.StartAtTE != 0;
  std::vector<LineStop> stops;
  bool ok = CollectLineStops(b, mask, stops);
  for (int s = 0; s < 2; ++s) CBlocco::AppendPathPoint(b.XYPath[s], b.StartCorner[s], kFast, kSurface, kNoSplit, start);
  const double n = b.SplitPoints[0].GetSize();
  const double home[2] = {fromTE ? n - 1 : 0.0, fromTE ? n - 1 : 0.0};
  const double far[2] = {fromTE ? 0.0 : n - 1, fromTE ? 0.0 : n - 1};
  const bool lineFromHome = stops.empty() || !BeforeLineStart(b, stops.front().in);
  if (lineFromHome)
    for (int s = 0; s < 2; ++s)
      CBlocco::AppendPathPoint(b.XYPath[s], b.SplitPoints[s][static_cast<int>(home[0])], kSpeed1, kSurface, kNoSplit,
                               -1);
  // Where a cut meets the line the wire turns round the pieces' corners
  // there: the line points between a corner and the kerfed outline's own
  // meeting with the line go to the corner, so the wire never runs on the
  // line inside the cut beside its wall.
  const auto lineAt = [&](int s, double x) {
    const CPointArray& l = b.SplitPoints[static_cast<size_t>(s)];
    return PointAlong(l, PositionAtX(l, x));
  };
  const auto pull = [&](int s, int k, int step, double cornerX, double meetX) {
    const double lo = std::min(cornerX, meetX) - 1e-9, hi = std::max(cornerX, meetX) + 1e-9;
    CPointArray& path = b.XYPath[static_cast<size_t>(s)];
    for (; k >= 0 && k < path.GetSize(); k += step) {
      CPoint2D& p = path[k];
      if (p.tag2 != kNoSplit || p.x < lo || p.x > hi) break;
      const CPoint2D q = lineAt(s, cornerX);
      p.x = q.x;
      p.y = q.y;
    }
  };
  // On arrival: the walk's first point stands over the corner.
  const auto arrive = [&](const LineStop& stop, int walkFrom, const double meet[2]) {
    if (!stop.meeting.crossed || walkFrom <= 0 || walkFrom >= b.XYPath[0].GetSize()) return;
    for (int s = 0; s < 2; ++s)
      pull(s, walkFrom - 1, -1, b.XYPath[s][walkFrom].x, PointAlong(b.SplitPoints[s], meet[s]).x);
  };
  // On leaving: the next run's first points, once it is appended.
  bool leaving = false;
  int leaveFrom = 0;
  double leaveCorner[2]{}, leaveMeet[2]{};
  const auto leave = [&](const LineStop& stop, const double meet[2]) {
    leaving = stop.meeting.crossed;
    leaveFrom = b.XYPath[0].GetSize();
    for (int s = 0; s < 2; ++s) {
      leaveCorner[s] = b.XYPath[s].GetLast()->x;
      leaveMeet[s] = PointAlong(b.SplitPoints[s], meet[s]).x;
    }
  };
  const auto run = [&](const double from[2], const double to[2], int speed) {
    const int first = b.XYPath[0].GetSize();
    AppendLineRun(b, b.SplitPoints, from, to, speed);
    if (leaving)
      for (int s = 0; s < 2; ++s) pull(s, std::max(first, leaveFrom), 1, leaveCorner[s], leaveMeet[s]);
    leaving = false;
  };
  // Going in: each element once round at the line (one cut), or its upper
  // half (two cuts, the lower half on the way back).
  const double* at = home;
  for (const LineStop& stop : stops) {
    if (!BeforeLineStart(b, stop.in)) run(at, stop.in, kSpeed1);
    const int walkFrom = b.XYPath[0].GetSize();
    ok = stop.cut->CutAlongSplitLine(b, blockIndex, stop.meeting, false, kByPosition, fromTE, true) && ok;
    arrive(stop, walkFrom, stop.in);
    if (b.XYPath[0].GetSize() > walkFrom) leave(stop, stop.out);
    if (!returning) {
      const double corner[2] = {leaveCorner[0], leaveCorner[1]};
      ok = stop.cut->CutAlongSplitLine(b, blockIndex, stop.meeting, true, kByPosition, !fromTE, true) && ok;
      // Straight across the freed element to where the line leaves it.
      for (int s = 0; s < 2; ++s) {
        const CPoint2D& meeting = fromTE ? stop.meeting.in[s] : stop.meeting.out[s];
        CBlocco::AppendPathPoint(b.XYPath[s], stop.meeting.crossed ? lineAt(s, corner[s]) : meeting, kFast, kSurface,
                                 kByPosition, -1);
      }
      leave(stop, stop.out);
    }
    at = stop.out;
  }
  run(at, far, kSpeed1);
  if (returning) {
    at = far;
    for (auto it = stops.rbegin(); it != stops.rend(); ++it) {
      run(at, it->out, kSpeed2);
      const int walkFrom = b.XYPath[0].GetSize();
      ok = it->cut->CutAlongSplitLine(b, blockIndex, it->meeting, true, kByPosition, !fromTE, true) && ok;
      arrive(*it, walkFrom, it->out);
      if (b.XYPath[0].GetSize() > walkFrom) leave(*it, it->in);
      at = it->in;
    }
    if (lineFromHome) run(at, home, kSpeed2);
    for (int s = 0; s < 2; ++s) CBlocco::AppendPathPoint(b.XYPath[s], b.StartCorner[s], kSpeed2, kSurface, kNoSplit, end);
  } else {
    for (int s = 0; s < 2; ++s) CBlocco::AppendPathPoint(b.XYPath[s], b.EndCorner[s], kSpeed1, kSurface, kNoSplit, end);
    b.CurrentEnd = !b.CurrentEnd;
  }
  return ok;
}

}  // namespace

bool CBlocco::CutUpperSurface(int blockIndex) { return RunSurfacePass(*this, blockIndex, true); }
bool CBlocco::CutLowerSurface(int blockIndex) { return RunSurfacePass(*this, blockIndex, false); }

bool CBlocco::CutSingleSplit(int blockIndex) {
  if (Strategy.ModoTaglio != 1 && Strategy.ModoTaglio != 2) return true;
  return RunSplit(*this, blockIndex, false);
}

bool CBlocco::CutDoubleSplit(int blockIndex) {
  if (Strategy.ModoTaglio != 3 && Strategy.ModoTaglio != 4) return true;
  return RunSplit(*this, blockIndex, true);
}

// ---- post-processing --------------------------------------------------------------------

void CBlocco::TurnTopDown() {
  const CRectD box = XYPath[0].GetBounds();
  const CPoint2D c((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
  FlipCentre[0] = FlipCentre[1] = c;
  const CCentina* stations[2] = {GetSection(0), GetSection(1)};
  if (stations[0] && stations[1]) FlipShift -= stations[0]->PuntoLE.y - stations[1]->PuntoLE.y;
  for (auto* pair : {&XYPath, &SplitPoints})
    for (auto& list : *pair)
      for (int i = 0; i < list.GetSize(); ++i) {
        list[i].x = 2.0 * c.x - list[i].x;
        list[i].y = 2.0 * c.y - list[i].y;
      }
}

namespace {

// Where the wire goes from one piece of a split block to the other between
// two points placed by their position, it crosses the split line: the
// crossing is put in twice, once with each piece, so the move keeps its
// line in both pieces once they are moved apart. The other side waits.
void SplitAtLineCrossings(CBlocco& b) {
  if (!b.SplitApplied || b.Strategy.ApplyShellMode) return;
  CPointArray line[2] = {b.SplitPoints[0], b.SplitPoints[1]};
  for (auto& l : line) {
    if (l.IsEmpty()) return;
    l.SortByX(true);
  }
  const auto above = [&](int s, const CPoint2D& p) {
    const double d = p.y - line[s].InterpolateYAtX(p.x);
    return d > kOnSplitLine ? 1 : (d < -kOnSplitLine ? -1 : 0);
  };
  CPointArray& p0 = b.XYPath[0];
  CPointArray& p1 = b.XYPath[1];
  for (int k = 0; k + 1 < p0.GetSize() && k + 1 < p1.GetSize(); ++k) {
    CPoint2D cross[2][2];
    bool any = false;
    for (int s = 0; s < 2; ++s) {
      CPointArray& path = b.XYPath[static_cast<size_t>(s)];
      const CPoint2D a = path[k], z = path[k + 1];
      cross[s][0] = cross[s][1] = a;
      if (a.tag2 != kByPosition || z.tag2 != kByPosition) continue;
      const int sa = above(s, a), sz = above(s, z);
      if (sa == 0 || sz == 0 || sa == sz) continue;
      // Bisect for the crossing: the line is a polyline in x.
      double lo = 0.0, hi = 1.0;
      for (int it = 0; it < 60; ++it) {
        const double t = (lo + hi) / 2.0;
        const CPoint2D q(a.x + t * (z.x - a.x), a.y + t * (z.y - a.y));
        (above(s, q) == sa ? lo : hi) = t;
      }
      CPoint2D q = a;
      q.x = a.x + lo * (z.x - a.x);
      q.y = line[s].InterpolateYAtX(q.x);
      q.reference = -1;
      cross[s][0] = cross[s][1] = q;
      cross[s][0].tag2 = sa > 0 ? kAbove : kBelow;
      cross[s][1].tag2 = sz > 0 ? kAbove : kBelow;
      any = true;
    }
    if (!any) continue;
    for (int s = 0; s < 2; ++s) {
      CPointArray& path = b.XYPath[static_cast<size_t>(s)];
      CPoint2D wait = path[k];
      wait.reference = -1;
      const bool crossed = cross[s][0].tag2 != path[k].tag2 || cross[s][0].x != path[k].x || cross[s][0].y != path[k].y;
      path.InsertAt(k + 1, crossed ? cross[s][1] : wait);
      path.InsertAt(k + 1, crossed ? cross[s][0] : wait);
    }
    k += 2;
  }
}

}  // namespace

void CBlocco::ApplySplitKerf() {
  XYPathKerf = XYPath;
  if (!SplitApplied) return;
  const double sign = Strategy.ApplyShellMode ? -1.0 : 1.0;
  for (int s = 0; s < 2; ++s) {
    const double half = sign * KerfMM[static_cast<size_t>(s)] / 2.0;
    CPointArray& list = XYPathKerf[static_cast<size_t>(s)];
    CPointArray line = SplitPoints[static_cast<size_t>(s)];
    line.SortByX(true);
    for (int i = 0; i < list.GetSize(); ++i) {
      CPoint2D& p = list[i];
      if (p.tag2 == kAbove) p.y += half;
      else if (p.tag2 == kBelow) p.y -= half;
      else if (p.tag2 == kByPosition && !line.IsEmpty()) {
        const double d = p.y - line.InterpolateYAtX(p.x);
        if (d > kOnSplitLine) p.y += half;
        else if (d < -kOnSplitLine) p.y -= half;
      }
    }
  }
}

void CBlocco::ApplyLowerSideKerfDrop() {
  const std::pair<int32_t, int32_t> drops[2] = {{LowerBeforeCuts, LowerBeforeIndex}, {LowerAfterCuts, LowerAfterIndex}};
  for (const auto& [made, from] : drops) {
    if (!made) continue;
    for (int s = 0; s < 2; ++s) {
      CPointArray& list = XYPathKerf[static_cast<size_t>(s)];
      for (int i = std::max(0, from); i < list.GetSize(); ++i) list[i].y -= KerfMM[static_cast<size_t>(s)];
    }
  }
}

// ---- the whole path ---------------------------------------------------------------------

bool CBlocco::BuildXYFullPath(int blockIndex, int currentEnd, int previousEnd, bool lastBlock) {
  for (auto* pair : {&XYPath, &SplitPoints})
    for (auto& list : *pair) list.RemoveAll();
  CurrentEnd = currentEnd;
  OptimisePaths = Strategy.OTTIMIZZA_PERCORSI;
  SplitApplied = LeadingEndOpen = TrailingEndOpen = 0;
  LowerBeforeCuts = LowerAfterCuts = LowerBeforeIndex = LowerAfterIndex = 0;
  if (!Strategy.OTTIMIZZA_PERCORSI && previousEnd == 0) ComeBackSafeY(blockIndex, 1);
  bool ok = CutLowerSideBefore(blockIndex) && CutUpperSideBefore(blockIndex) && CutLeadingEdgeElements(blockIndex);
  ok = ok && (TOP_DOWN ? CutLowerSurface(blockIndex) : CutUpperSurface(blockIndex));
  ok = ok && CutUpperSideAfter(blockIndex) && CutLeadingEdgeElements(blockIndex) && CutSingleSplit(blockIndex) &&
       CutDoubleSplit(blockIndex);
  ok = ok && (TOP_DOWN ? CutUpperSurface(blockIndex) : CutLowerSurface(blockIndex));
  ok = ok && CutLowerSideAfter(blockIndex);
  if (FoamOf(project).FORCE_TO_HOME_SIDE && lastBlock && CurrentEnd == 0) ComeBackSafeY(blockIndex, 1);
  SplitAtLineCrossings(*this);
  if (TOP_DOWN) TurnTopDown();
  ApplySplitKerf();
  ApplyLowerSideKerfDrop();
  if (!ok) {
    for (auto& list : SplitPoints) list.RemoveAll();
    platform::UI().ShowMessage(
        {platform::MessageKind::Error, platform::LoadText(tid::kXYPathError), "", platform::Buttons::Ok});
  }
  return ok;
}
