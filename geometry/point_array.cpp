/*
 * Stores a 2D polyline in blocks of growing size and measures, searches, sorts, thins, saves and
 * interpolates it; free functions at the end intersect two segments. Each new block is twice as
 * large as the one before and old blocks stay put, so appending never moves a point. Inserting,
 * removing and copying drop the cached curve, which BuildSplineCache fills when SplineYAtX asks
 * for it. For that, CSplineSystem finds tangents at the points and CHermiteSegment samples each
 * span into the cache.
 */
#include "geometry/point_array.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "geometry/spline_system.h"
#include "platform/byte_stream.h"
#include "platform/settings_file.h"
#include "platform/text.h"

CPointArray::CPointArray() = default;

CPointArray::CPointArray(const CPointArray& other) { Copy(other); }

CPointArray& CPointArray::operator=(const CPointArray& other) {
  if (this != &other) Copy(other);
  return *this;
}

CPointArray::~CPointArray() = default;

CPointBlocks::Head* CPointBlocks::NewHead(size_t firstCount) {
  // Rounds firstCount up to a power of two, 100 to 128, unless kMinShift asks for more. firstCount
  // must be at least 1, as 0 - 1 would wrap around.
  const int shift = std::max(kMinShift, static_cast<int>(std::bit_width(firstCount - 1)));
  const size_t count = size_t{1} << shift;
  // The first block lives in the head's own allocation.
  void* raw = ::operator new(sizeof(Head) + count * sizeof(CPoint2D));
  Head* h = ::new (raw) Head;
  h->shift = shift;
  h->blocks = 1;
  h->capacity = count;
  h->block[0] = reinterpret_cast<CPoint2D*>(reinterpret_cast<std::byte*>(raw) + sizeof(Head));
  return h;
}

void CPointBlocks::Grow() {
  // With shift 4 and one block of 16, the new block takes 32 points and the capacity becomes 48.
  const size_t count = size_t{1} << (h_->shift + h_->blocks);
  h_->block[h_->blocks] = static_cast<CPoint2D*>(::operator new(count * sizeof(CPoint2D)));
  ++h_->blocks;
  h_->capacity += count;
}

void CPointBlocks::SetTail() {
  if (h_->size == h_->capacity) {
    tail_ = tailEnd_ = nullptr;
    return;
  }
  // Block k starts at index (2^k - 1) << shift. With shift 4 and size 20, (20 >> 4) + 1 is 2, so k
  // is 1, and block 1 covers 16 to 47.
  const int k = std::bit_width((h_->size >> h_->shift) + 1) - 1;
  tail_ = Locate(h_->size);
  tailEnd_ = h_->block[k] + (size_t{1} << (h_->shift + k));
}

// The order matters: a head must exist before its size is read, and room must exist before the
// tail can be placed. p may lie in this store, because growing moves nothing.
void CPointBlocks::PushSlow(const CPoint2D& p) {
  if (!h_) h_ = NewHead(1);
  if (h_->size == h_->capacity) Grow();
  SetTail();
  ::new (static_cast<void*>(tail_++)) CPoint2D(p);
  ++h_->size;
}

void CPointBlocks::clear() {
  tail_ = tailEnd_ = nullptr;
  if (!h_) return;
  // Starts at 1 because block 0 is part of the head's allocation. CPoint2D needs no destructor
  // call, so the points are just dropped.
  for (int k = 1; k < h_->blocks; ++k) ::operator delete(h_->block[k]);
  h_->~Head();
  ::operator delete(static_cast<void*>(h_));
  h_ = nullptr;
}

void CPointBlocks::Append(const CPointBlocks& other) {
  if (other.empty()) return;
  if (!h_) h_ = NewHead(other.size());
  // Block by block: the runs of room here and of points there.
  const auto runFrom = [](const Head* h, size_t i) {
    // Counts the slots from i to the end of its block: with shift 4 and i = 20, k is 1 and (3 <<
    // 4) - 20 = 28.
    const int k = std::bit_width((i >> h->shift) + 1) - 1;
    return (((size_t{2} << k) - 1) << h->shift) - i;
  };
  const size_t n = other.size();
  for (size_t from = 0; from < n;) {
    if (h_->size == h_->capacity) Grow();
    const size_t take = std::min({runFrom(h_, h_->size), runFrom(other.h_, from), n - from});
    std::uninitialized_copy_n(other.Locate(from), take, Locate(h_->size));
    h_->size += take;
    from += take;
  }
  SetTail();
}

void CPointBlocks::InsertAt(size_t i, const CPoint2D& p) {
  const CPoint2D value = p;  // p may be one of ours, about to move
  // Adds one slot at the end, whose content the shift below overwrites. Inserting X at 1 into A B
  // C gives A B C X, then A B B C, and at last A X B C.
  push_back(value);
  const size_t n = h_->size;
  // While everything fits in block 0 the points are contiguous and one copy does; across blocks
  // each is moved by index, from the back so that none is overwritten early.
  if (n <= (size_t{1} << h_->shift)) {
    CPoint2D* first = h_->block[0];
    std::copy_backward(first + i, first + n - 1, first + n);
  } else {
    for (size_t j = n - 1; j > i; --j) (*this)[j] = (*this)[j - 1];
  }
  (*this)[i] = value;
}

void CPointBlocks::EraseAt(size_t i) {
  const size_t n = h_->size;
  if (n <= (size_t{1} << h_->shift)) {
    CPoint2D* first = h_->block[0];
    std::copy(first + i + 1, first + n, first + i);
  } else {
    for (size_t j = i; j + 1 < n; ++j) (*this)[j] = (*this)[j + 1];
  }
  // The size may fall back into an earlier block, so the tail is placed anew; emptied blocks stay
  // allocated for later pushes.
  --h_->size;
  SetTail();
}

// Returns how many points came from other, not the new size: appending 3 to 5 returns 3.
int CPointArray::Copy(const CPointArray& other, bool append) {
  if (&other == this) {
    // Appending to itself must not read what it is writing.
    if (append) {
      const CPointArray snapshot(other);
      return Copy(snapshot, true);
    }
    return GetSize();
  }
  if (!append) RemoveAll();
  DropSplineCache();
  if (other.IsEmpty()) return 0;
  Pts().Append(other.Pts());
  return other.GetSize();
}

void CPointArray::RemoveAll() {
  DropSplineCache();
  store_.clear();
}

void CPointArray::RemoveAt(int i) {
  DropSplineCache();
  Pts().EraseAt(static_cast<size_t>(i));
}


void CPointArray::InsertAt(int i, const CPoint2D& point) {
  DropSplineCache();
  Pts().InsertAt(static_cast<size_t>(i), point);
}


void CPointArray::InsertPoint(int i, double x, double y, bool pen) { InsertAt(i, CPoint2D(x, y, pen)); }

int CPointArray::AddTaggedPoint(double x, double y, int tag) {
  CPoint2D p(x, y);
  p.tag = tag;
  return Add(p);
}

CPoint2D* CPointArray::GetLast() { return Pts().empty() ? nullptr : &Pts().back(); }
const CPoint2D* CPointArray::GetLast() const { return Pts().empty() ? nullptr : &Pts().back(); }

bool CPointArray::FindNearest(const CPoint2D& target, CPoint2D& out) const {
  const CPoint2D* best = nullptr;
  double bestDist = 0;
  for (const auto& p : Pts()) {
    // Squared distances order the points as the distances do.
    const double dx = p.x - target.x, dy = p.y - target.y;
    const double d = dx * dx + dy * dy;
    if (!best || d < bestDist) {
      best = &p;
      bestDist = d;
    }
  }
  if (!best) return false;
  out = *best;
  return true;
}

namespace {
// The first point that beats every earlier one by `better`, among those `eligible`.
template <typename Points, typename Eligible, typename Better>
const CPoint2D* Extreme(const Points& points, Eligible eligible, Better better) {
  const CPoint2D* best = nullptr;
  for (const auto& p : points) {
    if (!eligible(p)) continue;
    if (!best || better(p, *best)) best = &p;
  }
  return best;
}
}  // namespace

// Points with y at 99999 or above are never chosen, so the result can be null for a list that is
// not empty.
const CPoint2D* CPointArray::GetLowestPoint() const {
  return Extreme(Pts(), [](const CPoint2D& p) { return p.y < 99999; },
                 [](const CPoint2D& a, const CPoint2D& b) { return a.y < b.y; });
}

const CPoint2D* CPointArray::GetHighestPoint() const {
  return Extreme(Pts(), [](const CPoint2D& p) { return p.y > -99999; },
                 [](const CPoint2D& a, const CPoint2D& b) { return a.y > b.y; });
}

const CPoint2D* CPointArray::GetLeftmostPoint() const {
  return Extreme(Pts(), [](const CPoint2D&) { return true; },
                 [](const CPoint2D& a, const CPoint2D& b) { return a.x < b.x; });
}

const CPoint2D* CPointArray::GetRightmostPoint() const {
  return Extreme(Pts(), [](const CPoint2D&) { return true; },
                 [](const CPoint2D& a, const CPoint2D& b) { return a.x > b.x; });
}

double CPointArray::XAtHighestY() const {
  // The limit is tighter than in GetHighestPoint: with every y at -20000 that finds a point, while
  // this returns 0.
  const CPoint2D* p = Extreme(Pts(), [](const CPoint2D& q) { return q.y > -9999; },
                              [](const CPoint2D& a, const CPoint2D& b) { return a.y > b.y; });
  return p ? p->x : 0.0;
}

double CPointArray::XAtLowestY() const {
  const CPoint2D* p = Extreme(Pts(), [](const CPoint2D& q) { return q.y < 9999; },
                              [](const CPoint2D& a, const CPoint2D& b) { return a.y < b.y; });
  return p ? p->x : 0.0;
}

// Positive for a clockwise outline with y up: the unit square (0, 0), (1, 0), (1, 1), (0, 1) sums
// to -2 and gives -1. The modulo closes the outline, and an empty list never reaches it.
double CPointArray::SignedArea() const {
  const size_t n = Pts().size();
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const CPoint2D& s = Pts()[i];
    const CPoint2D& e = Pts()[(i + 1) % n];
    sum += s.y * e.x - s.x * e.y;
  }
  return sum / 2;
}

double CPointArray::Length() const {
  double len = 0;
  for (size_t i = 1; i < Pts().size(); ++i) {
    const double dx = Pts()[i].x - Pts()[i - 1].x, dy = Pts()[i].y - Pts()[i - 1].y;
    len += std::sqrt(dx * dx + dy * dy);
  }
  return len;
}

CRectD CPointArray::BoundsWhere(int mask, bool matching) const {
  CRectD r;
  bool any = false;
  for (const auto& p : Pts()) {
    // Comparing with matching lets one test serve both callers. Mask 0 matches no point, so the
    // unmasked variant then takes them all.
    if (((p.classWord & mask) != 0) != matching) continue;
    if (!any) {
      r.left = r.right = p.x;
      r.top = r.bottom = p.y;
      any = true;
      continue;
    }
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
    r.top = std::max(r.top, p.y);
    r.bottom = std::min(r.bottom, p.y);
  }
  return r;
}

CRectD CPointArray::GetBounds() const {
  CRectD r;
  if (Pts().empty()) return r;
  r.left = r.right = Pts()[0].x;
  r.top = r.bottom = Pts()[0].y;
  for (const auto& p : Pts()) {
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
    r.top = std::max(r.top, p.y);
    r.bottom = std::min(r.bottom, p.y);
  }
  return r;
}

CRectD CPointArray::GetBoundsMasked(int mask) const { return BoundsWhere(mask, true); }

CRectD CPointArray::GetBoundsUnmasked(int mask) const { return BoundsWhere(mask, false); }

// Expects x to rise along the list, as the first point at or beyond x decides. Outside the range
// the nearest end's y is returned; between (0, 0) and (10, 20), x = 4 gives 0 + 4 * 20 / 10 = 8.
double CPointArray::InterpolateYAtX(double x) const {
  if (Pts().empty()) return 0.0;
  for (size_t i = 0; i < Pts().size(); ++i) {
    const CPoint2D& p = Pts()[i];
    if (std::fabs(p.x - x) <= 0.001) return p.y;
    if (p.x > x) {
      if (i == 0) return p.y;
      const CPoint2D& q = Pts()[i - 1];
      if (std::fabs(p.x - q.x) < 0.001) return q.y;
      return q.y + (x - q.x) * (p.y - q.y) / (p.x - q.x);
    }
  }
  return Pts().back().y;
}

double CPointArray::SplineYAtX(double x, bool rebuild) {
  // BuildSplineCache keeps a cache that exists, so without rebuild an earlier curve is reused.
  if (rebuild) DropSplineCache();
  BuildSplineCache(1000);
  return cache_->InterpolateYAtX(x);
}

void CPointArray::Translate(double dx, double dy) {
  for (auto& p : Pts()) {
    p.x += dx;
    p.y += dy;
  }
}

// Sorts with a shrinking gap: passes at one gap repeat until none swaps, then the gap halves. Ten
// points use gaps 5, 2 and 1, and the last pass at gap 1 without a swap proves the order. Whole
// points are swapped, so pen and class word travel along, and equal keys may change their relative
// order.
template <typename Key>
void CPointArray::GapSort(bool ascending, Key key) {
  const size_t c = Pts().size();
  if (c < 2) return;
  size_t gap = c / 2;
  for (;;) {
    bool swapped = false;
    for (size_t i = 0; i + gap < c; ++i) {
      const double k1 = key(Pts()[i]);
      const double k2 = key(Pts()[i + gap]);
      // The comparison must be strict, since swapping equal keys would keep the pass repeating for
      // ever.
      if (ascending ? k1 > k2 : k1 < k2) {
        std::swap(Pts()[i], Pts()[i + gap]);
        swapped = true;
      }
    }
    if (swapped) continue;
    if (gap < 2) break;
    gap /= 2;
  }
}

void CPointArray::SortByX(bool ascending) {
  GapSort(ascending, [](const CPoint2D& p) { return p.x; });
}

void CPointArray::SortByY(bool ascending) {
  GapSort(ascending, [](const CPoint2D& p) { return p.y; });
}

// from is read throughout the sort, so it must not be a point of this list, which the swaps would
// change.
void CPointArray::SortByDistance(const CPoint2D& from, bool ascending) {
  GapSort(ascending, [&from](const CPoint2D& p) {
    const double dx = p.x - from.x, dy = p.y - from.y;
    return dx * dx + dy * dy;
  });
}

// Measures each point against the last one kept, not its neighbour: with distance 1 and x at 0,
// 0.6, 1.2, the middle point goes and 1.2 stays. The first point always stays; the last may go.
void CPointArray::RemoveCloserThan(double distance) {
  if (Pts().size() < 2) return;
  size_t kept = 0;
  for (size_t i = 1; i < Pts().size();) {
    if (std::hypot(Pts()[i].x - Pts()[kept].x, Pts()[i].y - Pts()[kept].y) < distance) {
      // i stays put, as the next point slides into its place.
      RemoveAt(static_cast<int>(i));
    } else {
      kept = i++;
    }
  }
}

void CPointArray::Thin(int n) {
  const int c = GetSize();
  // n below 1 would divide by zero; the ends always stay.
  if (n < 1 || c < n) return;
  // Ten points with n = 5 give step 3, q 4 and k 5. Two points go at index 4, then two at index 1,
  // which leaves six, so n is approached rather than met.
  const int step = c / n + 1;
  int q = c - step - 3;
  int k = c - step - 2;
  while (k > 0 && GetSize() >= n) {
    for (int j = 0; j < step - 1; ++j) {
      if (GetSize() <= 2) return;
      // Held between 1 and the last but one, which protects both ends.
      int index = std::min(q, GetSize() - 2);
      if (index < 1) index = 1;
      RemoveAt(index);
    }
    q -= step;
    k -= step;
  }
}

// Does nothing when a cache exists; a list of n or more points is cached as it is, without a
// spline.
void CPointArray::BuildSplineCache(int n) {
  if (cache_) return;
  auto cache = std::make_unique<CPointArray>();
  if (GetSize() >= n) {
    cache->Copy(*this);
    cache_ = std::move(cache);
    return;
  }
  // Near-duplicates would give zero chords; they are skipped in a private
  // copy so the caller's points stay as they are.
  std::vector<double> px, py;
  px.reserve(Pts().size());
  py.reserve(Pts().size());
  for (const auto& p : Pts()) {
    if (!px.empty() && std::fabs(p.x - px.back()) < 1e-6 && std::fabs(p.y - py.back()) < 1e-6) continue;
    px.push_back(p.x);
    py.push_back(p.y);
  }
  const int m = static_cast<int>(px.size());
  if (m < 2) {
    // No curve through fewer than two distinct points: the cache holds them as they are.
    for (int i = 0; i < m; ++i) cache->AddPoint(px[static_cast<size_t>(i)], py[static_cast<size_t>(i)]);
    cache_ = std::move(cache);
    return;
  }
  CSplineSystem system;
  system.Build(px, py);
  system.Solve();
  // Samples per span: n = 1000 and m = 4 give 251, so three spans and the first point make 754 in
  // all.
  const int count = n / m + 1;
  for (int k = 0; k + 1 < m; ++k) {
    const size_t i = static_cast<size_t>(k);
    CHermiteSegment segment;
    segment.chordX = system.chordX[i];
    segment.chordY = system.chordY[i];
    segment.startTangentX = system.tangentX[i];
    segment.startTangentY = system.tangentY[i];
    segment.endTangentX = system.endTangentX[i];
    segment.endTangentY = system.endTangentY[i];
    segment.sampleCount = count;
    segment.Sample(px[i], py[i], *cache);
  }
  system.Free();
  cache_ = std::move(cache);
}

void CHermiteSegment::Sample(double startX, double startY, CPointArray& target) const {
  const int count = sampleCount == 0 ? 1 : sampleCount;
  const CPoint2D* last = target.GetLast();
  // Neighbouring spans share a knot, so a start that the previous span has already written is not
  // added again.
  if (!last || std::fabs(last->x - startX) >= 1e-8 || std::fabs(last->y - startY) >= 1e-8)
    target.AddPoint(startX, startY);
  for (int i = 1; i <= count; ++i) {
    const double t = static_cast<double>(i) / count;
    // Cubic Hermite weights. The fourth, for the start point, is not needed because it and h01 sum
    // to 1, which leaves start + h01 * chord. At t = 0.5 the three are 0.5, 0.125 and -0.125.
    const double h01 = t * t * (3 - 2 * t);
    const double h10 = t * (t - 1) * (t - 1);
    const double h11 = t * t * (t - 1);
    target.AddPoint(startX + h01 * chordX + h10 * startTangentX + h11 * endTangentX,
                    startY + h01 * chordY + h10 * startTangentY + h11 * endTangentY);
  }
}

// Must run before Solve, which writes into these arrays by index and relies on their size.
void CSplineSystem::Build(const std::vector<double>& px, const std::vector<double>& py) {
  n = static_cast<int>(px.size());
  const size_t m = px.size();
  x = px;
  y = py;
  for (auto* v : {&chordX, &chordY, &tangentX, &tangentY, &endTangentX, &endTangentY, &ratio, &sub, &diag, &super})
    v->assign(m, 0.0);
}

// Finds tangents that make the second derivative continuous at the inner points and zero at both
// ends, with chord length as the parameter. Each tangent is scaled by the chord that follows its
// point. Neighbouring points must differ, or a ratio divides by zero.
void CSplineSystem::Solve() {
  const size_t m = static_cast<size_t>(n);
  if (m < 2) return;
  std::vector<double> len(m - 1);
  for (size_t k = 0; k + 1 < m; ++k) {
    chordX[k] = x[k + 1] - x[k];
    chordY[k] = y[k + 1] - y[k];
    len[k] = std::hypot(chordX[k], chordY[k]);
  }
  for (size_t k = 0; k + 2 < m; ++k) ratio[k] = len[k] / len[k + 1];
  // The last point has no following chord; 1 puts its tangent in the scale of the chord before.
  ratio[m - 2] = 1.0;

  // Right-hand sides go into the tangent arrays, as the rows are built.
  diag[0] = 2.0;
  super[0] = ratio[0];
  tangentX[0] = 3 * chordX[0];
  tangentY[0] = 3 * chordY[0];
  // With equal chords r is 1 and the row reads 1, 4, 1 against three times the sum of the two
  // chords.
  for (size_t i = 1; i + 1 < m; ++i) {
    const double r = ratio[i - 1];
    sub[i] = 1.0;
    diag[i] = 2 * r * (r + 1);
    super[i] = r * r * ratio[i];
    tangentX[i] = 3 * (r * r * chordX[i] + chordX[i - 1]);
    tangentY[i] = 3 * (r * r * chordY[i] + chordY[i - 1]);
  }
  sub[m - 1] = 1.0;
  diag[m - 1] = 2 * ratio[m - 2];
  super[m - 1] = 0.0;
  tangentX[m - 1] = 3 * chordX[m - 2];
  tangentY[m - 1] = 3 * chordY[m - 2];

  // Forward elimination, then back substitution, for x and y together.
  std::vector<double> c(m);
  c[0] = super[0] / diag[0];
  tangentX[0] /= diag[0];
  tangentY[0] /= diag[0];
  for (size_t i = 1; i < m; ++i) {
    const double denom = diag[i] - sub[i] * c[i - 1];
    c[i] = super[i] / denom;
    tangentX[i] = (tangentX[i] - sub[i] * tangentX[i - 1]) / denom;
    tangentY[i] = (tangentY[i] - sub[i] * tangentY[i - 1]) / denom;
  }
  // The test comes before the decrement, so the unsigned i runs from m - 2 down to 0 without
  // wrapping.
  for (size_t i = m - 1; i-- > 0;) {
    tangentX[i] -= c[i] * tangentX[i + 1];
    tangentY[i] -= c[i] * tangentY[i + 1];
  }
  for (size_t k = 0; k + 1 < m; ++k) {
    // Rescales the next point's tangent to this chord: lengths 2 and 4 give ratio 0.5, so (4, 0)
    // becomes (2, 0).
    endTangentX[k] = ratio[k] * tangentX[k + 1];
    endTangentY[k] = ratio[k] * tangentY[k + 1];
  }
}

void CSplineSystem::Free() {
  for (auto* v : {&x, &y, &chordX, &chordY, &tangentX, &tangentY, &endTangentX, &endTangentY, &ratio, &sub, &diag,
                  &super}) {
    v->clear();
    v->shrink_to_fit();
  }
  n = 0;
}

// True means that the list is not empty; the indices remain -1 when no point carries a mask bit,
// so they need a check before use.
bool CPointArray::GetExtremeIndices(int mask, int& minX, int& maxX, int& minY, int& maxY) const {
  minX = maxX = minY = maxY = -1;
  if (Pts().empty()) return false;
  for (int i = 0; i < GetSize(); ++i) {
    const CPoint2D& p = Pts()[static_cast<size_t>(i)];
    if ((p.classWord & mask) == 0) continue;
    if (minX < 0 || p.x < (*this)[minX].x) minX = i;
    if (maxX < 0 || p.x > (*this)[maxX].x) maxX = i;
    if (minY < 0 || p.y < (*this)[minY].y) minY = i;
    if (maxY < 0 || p.y > (*this)[maxY].y) maxY = i;
  }
  return true;
}

void CPointArray::SetXMasked(double value, int mask, bool add) {
  for (auto& p : Pts())
    if ((p.classWord & mask) != 0) p.x = add ? p.x + value : value;
}

void CPointArray::SetYMasked(double value, int mask, bool add) {
  for (auto& p : Pts())
    if ((p.classWord & mask) != 0) p.y = add ? p.y + value : value;
}

double CPointArray::AverageXMasked(int mask, bool firstOnly) const {
  double sum = 0;
  int count = 0;
  for (const auto& p : Pts()) {
    if ((p.classWord & mask) == 0) continue;
    if (firstOnly) return p.x;
    sum += p.x;
    ++count;
  }
  return count ? sum / count : 0.0;
}

namespace {
std::string PointKey(std::string_view prefix, int i, const char* axis) {
  return platform::text::StrFormat("%s_#%i", std::string(prefix).c_str(), i) + axis;
}
}  // namespace

bool CPointArray::SaveSettings(CSettingsFile& file, std::string_view section, std::string_view prefix) const {
  bool ok = file.WriteInt(section, std::string(prefix) + "_NumItems", GetSize());
  for (int i = 0; i < GetSize(); ++i) {
    // The write stands before && ok, so a failure does not stop the later writes but still shows
    // in the result.
    ok = file.WriteDouble(section, PointKey(prefix, i, "_x"), (*this)[i].x) && ok;
    ok = file.WriteDouble(section, PointKey(prefix, i, "_y"), (*this)[i].y) && ok;
  }
  return ok;
}

bool CPointArray::LoadSettings(CSettingsFile& file, std::string_view section, std::string_view prefix) {
  // A value no stored number reads as, to tell a missing key from a stored 0.
  static constexpr std::string_view kMissing = "\x01missing";
  // A missing count reads as 0, which empties the list and counts as success.
  const int count = file.GetInt(section, std::string(prefix) + "_NumItems", 0);
  CPointArray loaded;
  for (int i = 0; i < count; ++i) {
    const std::string sx = file.GetString(section, PointKey(prefix, i, "_x"), kMissing);
    const std::string sy = file.GetString(section, PointKey(prefix, i, "_y"), kMissing);
    const bool hasX = sx != kMissing, hasY = sy != kMissing;
    if (!hasX && !hasY) return false;  // the count runs past the stored points
    loaded.AddPoint(hasX ? platform::text::ParseDoublePrefix(sx) : 0.0,
                    hasY ? platform::text::ParseDoublePrefix(sy) : 0.0);
  }
  // Needed for the spline cache too, which moving the store alone would leave behind.
  RemoveAll();
  store_ = std::move(loaded.store_);
  return true;
}

void CPointArray::Write(platform::ByteWriter& file) const {
  file.WriteI32(GetSize());
  for (const auto& p : Pts()) {
    file.WriteF64(p.x);
    file.WriteF64(p.y);
  }
}

bool CPointArray::Read(platform::ByteReader& file) {
  int32_t count = 0;
  if (!file.ReadI32(count)) return false;
  if (count < 0 || !file.CheckCount(count, 16)) {
    file.Fail();
    return false;
  }
  CPointArray loaded;
  for (int32_t i = 0; i < count; ++i) {
    double x = 0, y = 0;
    if (!file.ReadF64(x) || !file.ReadF64(y)) return false;
    loaded.AddPoint(x, y);
  }
  RemoveAll();
  store_ = std::move(loaded.store_);
  return true;
}

// ---- Segment intersection ----

namespace {
constexpr double kEps = 1e-5;
constexpr double kBoundTol = 1e-6;
// Pull-backs move end points by kEps; this many passes is far more than any
// real pair of segments needs.
constexpr int kMaxPasses = 64;

bool IsDegenerate(const CPoint2D s[2]) {
  return std::fabs(s[1].x - s[0].x) < kEps && std::fabs(s[1].y - s[0].y) < kEps;
}

// Middle of the overlap of [a0, a1] and [b0, b1]; false when they are apart.
bool OverlapMiddle(double a0, double a1, double b0, double b1, double& mid) {
  const double minA = std::min(a0, a1), maxA = std::max(a0, a1);
  const double minB = std::min(b0, b1), maxB = std::max(b0, b1);
  if (!(minB - kEps <= maxA && minA <= maxB + kEps)) return false;
  // [0, 4] and [2, 10] overlap from 2 to 4, so mid is 3.
  mid = (std::max(minA, minB) + std::min(maxA, maxB)) / 2;
  return true;
}

// The crossing of the lines through a and b.
bool LineCrossing(const CPoint2D a[2], const CPoint2D b[2], bool allowCollinear, double& x, double& y) {
  const double dxA = a[1].x - a[0].x, dyA = a[1].y - a[0].y;
  const double dxB = b[1].x - b[0].x, dyB = b[1].y - b[0].y;
  // Matching class words at the same end veto the collinear case, which then yields no point.
  const bool sameClass = a[0].classWord == b[0].classWord || a[1].classWord == b[1].classWord;
  if (std::fabs(dxA) > kEps && std::fabs(dxB) > kEps) {
    const double mA = dyA / dxA, mB = dyB / dxB;
    const double cA = a[0].y - mA * a[0].x, cB = b[0].y - mB * b[0].x;
    if (std::fabs(mA - mB) >= kEps) {
      x = (cB - cA) / (mA - mB);
      y = (mA * cB - cA * mB) / (mA - mB);
      return true;
    }
    if (!allowCollinear || std::fabs(cA - cB) >= kEps || sameClass) return false;
    if (!OverlapMiddle(a[0].x, a[1].x, b[0].x, b[1].x, x)) return false;
    y = cA + mA * x;
    return true;
  }
  // Reached when a line is close to vertical; writing x as a function of y keeps the slopes
  // finite.
  if (std::fabs(dyA) > kEps && std::fabs(dyB) > kEps) {
    const double iA = dxA / dyA, iB = dxB / dyB;
    const double kA = a[0].x - a[0].y * iA, kB = b[0].x - b[0].y * iB;
    if (std::fabs(iA - iB) >= kEps) {
      y = (kB - kA) / (iA - iB);
      x = (iA * kB - kA * iB) / (iA - iB);
      return true;
    }
    // Collinear steep or vertical lines: the same overlap rule along y.
    if (!allowCollinear || std::fabs(kA - kB) >= kEps || sameClass) return false;
    if (!OverlapMiddle(a[0].y, a[1].y, b[0].y, b[1].y, y)) return false;
    x = kA + iA * y;
    return true;
  }
  // One vertical, the other horizontal.
  const bool aVertical = std::fabs(dxA) <= kEps;
  const CPoint2D* vertical = aVertical ? a : b;
  const CPoint2D* horizontal = aVertical ? b : a;
  x = vertical[0].x;
  y = horizontal[0].y;
  return true;
}

bool WithinRange(double v, double e0, double e1) {
  return v >= std::min(e0, e1) - kBoundTol && v <= std::max(e0, e1) + kBoundTol;
}

// Moves p toward other by distance.
void PullToward(CPoint2D& p, const CPoint2D& other, double distance) {
  const double dx = p.x - other.x, dy = p.y - other.y;
  const double len = std::hypot(dx, dy);
  if (len == 0) return;
  p.x -= dx / len * distance;
  p.y -= dy / len * distance;
}
}  // namespace

// Pulled ends are written back into a and b, so the caller's segments may come out shorter. With
// bounded false the endless lines are crossed instead; out changes on success only, and then just
// in x and y.
bool IntersectSegments(CPoint2D a[2], CPoint2D b[2], CPoint2D& out, bool allowCollinear, bool bounded) {
  if (IsDegenerate(a) || IsDegenerate(b)) return false;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    double x = 0, y = 0;
    if (!LineCrossing(a, b, allowCollinear, x, y)) return false;
    if (bounded && !(WithinRange(x, a[0].x, a[1].x) && WithinRange(x, b[0].x, b[1].x) &&
                     WithinRange(y, a[0].y, a[1].y) && WithinRange(y, b[0].y, b[1].y)))
      return false;
    bool moved = false;
    if (bounded && !allowCollinear) {
      // Touching at an end point does not count: pull such ends back and retry.
      for (CPoint2D* s : {a, b}) {
        for (int e = 0; e < 2; ++e) {
          if (std::fabs(s[e].x - x) < kEps && std::fabs(s[e].y - y) < kEps) {
            // kEps is ten times kBoundTol, so the shortened segment no longer reaches the old
            // crossing. A segment from (0, 0) to (1, 0) that touches another on x = 1 shrinks to
            // 0.99999, and the next pass finds x = 1 out of range and returns false.
            PullToward(s[e], s[1 - e], kEps);
            moved = true;
          }
        }
      }
      if (moved && (IsDegenerate(a) || IsDegenerate(b))) return false;
    }
    if (!moved) {
      out.x = x;
      out.y = y;
      return true;
    }
  }
  return false;
}

bool IntersectSegmentsXY(double ax0, double ay0, double ax1, double ay1, double bx0, double by0, double bx1,
                         double by1, CPoint2D& out, bool allowCollinear, bool bounded) {
  CPoint2D a[2] = {CPoint2D(ax0, ay0), CPoint2D(ax1, ay1)};
  CPoint2D b[2] = {CPoint2D(bx0, by0), CPoint2D(bx1, by1)};
  // Distinct class words, so that collinear overlapping lines give a point.
  b[0].classWord = b[1].classWord = 1;
  return IntersectSegments(a, b, out, allowCollinear, bounded);
}
