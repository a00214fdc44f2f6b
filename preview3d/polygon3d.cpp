/*
 * Holds 3D polygons, cuts them into triangles and mends triangle meshes. Polygon3D caches bounds,
 * normal and centroid, so code that changes its points has to reset those caches.
 * TriangulatePolygon3D tries a fan inside a known triangle, then SplitConvex where it applies,
 * then the GLU tessellator, whose callbacks gather points in a Tessellation. SplitConvex cuts
 * polygons along diagonals until TriangulateFan accepts the pieces. TriangleList::Repair uses the
 * edge map to flip turned triangles and to find holes, which CloseHoles fills.
 */
#include "preview3d/polygon3d.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <deque>
#include <numbers>

#include "platform/byte_stream.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"

namespace {
using preview3d::kSamePoint;

// A turn normal this far from the polygon's normal turns the other way.
constexpr double kTurnMismatch = 0.5;
// A diagonal this close to straight on would split off a needle.
constexpr double kMostDiagonalValue = 3.132866007329821;
// Points this far apart can make a flat corner.
constexpr double kFlatCornerSpacing = 0.1;
// Triangle corners that must match polygon points.
constexpr double kCornerMatch = 1e-10;

CPoint3D Sub(const CPoint3D& a, const CPoint3D& b) { return CPoint3D(a.x - b.x, a.y - b.y, a.z - b.z); }
CPoint3D CrossOf(const CPoint3D& a, const CPoint3D& b) {
  return CPoint3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
double Dot(const CPoint3D& a, const CPoint3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const CPoint3D& a) { return std::sqrt(Dot(a, a)); }
// Unit vector, or false when it is shorter than 1e-7.
bool Unit(CPoint3D v, CPoint3D& out) {
  const double len = Length(v);
  if (len < 1e-7) return false;
  out = CPoint3D(v.x / len, v.y / len, v.z / len);
  return true;
}
double Difference(const CPoint3D& a, const CPoint3D& b) { return Length(Sub(a, b)); }

// The two coordinates a polygon of this normal is flattened into.
void Project(const CPoint3D& p, const CPoint3D& n, double& a, double& b) {
  const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  // The largest component of the normal is dropped, which keeps the flattened polygon from
  // collapsing to a line. The pairs xy, zx and yz are cyclic, so a polygon that runs
  // counter-clockwise about the dropped axis keeps a positive area.
  if (az >= ax && az >= ay) {
    a = p.x, b = p.y;
  } else if (ay >= ax) {
    a = p.z, b = p.x;
  } else {
    a = p.y, b = p.z;
  }
}

// Proper crossing of segments p0p1 and q0q1 in the polygon's plane; shared
// end points do not count.
bool SegmentsCross(const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& q0, const CPoint3D& q1,
                   const CPoint3D& n) {
  double a0, b0, a1, b1, c0, d0, c1, d1;
  Project(p0, n, a0, b0);
  Project(p1, n, a1, b1);
  Project(q0, n, c0, d0);
  Project(q1, n, c1, d1);
  auto orient = [](double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  };
  const double o1 = orient(a0, b0, a1, b1, c0, d0), o2 = orient(a0, b0, a1, b1, c1, d1);
  const double o3 = orient(c0, d0, c1, d1, a0, b0), o4 = orient(c0, d0, c1, d1, a1, b1);
  const double scale = std::max({std::fabs(a1 - a0), std::fabs(b1 - b0), std::fabs(c1 - c0), std::fabs(d1 - d0)});
  // The cross products grow with the square of the lengths, and so does the tolerance: segments
  // spanning 1000 get 1e-6.
  const double eps = 1e-12 * scale * scale;
  if (std::fabs(o1) <= eps || std::fabs(o2) <= eps || std::fabs(o3) <= eps || std::fabs(o4) <= eps) {
    // Touching or collinear: a diagonal through another vertex is refused too.
    auto within = [&](double px, double py, double ax, double ay, double bx, double by, double o) {
      return std::fabs(o) <= eps && std::min(ax, bx) - 1e-9 <= px && px <= std::max(ax, bx) + 1e-9 &&
             std::min(ay, by) - 1e-9 <= py && py <= std::max(ay, by) + 1e-9;
    };
    const bool sharedEnd = p0.ManhattanDistance(q0) < kSamePoint || p0.ManhattanDistance(q1) < kSamePoint ||
                           p1.ManhattanDistance(q0) < kSamePoint || p1.ManhattanDistance(q1) < kSamePoint;
    if (sharedEnd) return false;
    return within(c0, d0, a0, b0, a1, b1, o1) || within(c1, d1, a0, b0, a1, b1, o2) ||
           within(a0, b0, c0, d0, c1, d1, o3) || within(a1, b1, c0, d0, c1, d1, o4);
  }
  return (o1 > 0) != (o2 > 0) && (o3 > 0) != (o4 > 0);
}

// Unit normal of the turn p0 -> p1 -> p2; false when it vanishes.
bool TurnNormal(const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& p2, CPoint3D& out) {
  return Unit(CrossOf(Sub(p1, p0), Sub(p2, p1)), out);
}
}  // namespace

// A closed polygon repeats its first point at the end, so a square stored as 5 points counts 4;
// the loops that wrap with % rely on this.
int Polygon3D::OpenCount() const {
  const int n = points_.GetSize();
  return IsClosed() ? n - 1 : n;
}

bool Polygon3D::IsClosed() const {
  const int n = points_.GetSize();
  return n >= 2 && points_[0].ManhattanDistance(points_[n - 1]) < kSamePoint;
}

const CBox3D& Polygon3D::GetExtents() const {
  if (!boxValid_) {
    box_ = points_.GetBounds();
    boxValid_ = true;
  }
  return box_;
}

bool Polygon3D::GetNormal(CPoint3D& out) const {
  if (!normalValid_) {
    // Set before the work, so a polygon without a normal is remembered as such and not computed
    // again until the caches are reset.
    normalValid_ = true;
    hasNormal_ = false;
    const int n = points_.GetSize();
    if (n < 4) return false;
    CPoint3D sum;
    if (n == 4) {
      sum = CrossOf(Sub(points_[1], points_[0]), Sub(points_[2], points_[1]));
    } else {
      // Newell's sum over all edges also holds for concave and slightly warped outlines. A unit
      // square run counter-clockwise in xy adds up to (0, 0, 2): the length is twice the area.
      const int m = OpenCount();
      for (int i = 0; i < m; ++i) {
        const CPoint3D& a = points_[i];
        const CPoint3D& b = points_[(i + 1) % m];
        sum.x += (a.z + b.z) * (a.y - b.y);
        sum.y += (a.z - b.z) * (b.x + a.x);
        sum.z += (b.y + a.y) * (a.x - b.x);
      }
    }
    const double len = Length(sum);
    if (len > 1e-7) {
      normal_ = CPoint3D(sum.x / len, sum.y / len, sum.z / len);
      hasNormal_ = true;
    }
  }
  if (hasNormal_) out = normal_;
  return hasNormal_;
}

// Area-weighted centre, found in the flattened plane and lifted back onto the polygon's own plane
// through its first point. Without a normal or an area the first point stands in, and an empty
// polygon gives a default point.
CPoint3D Polygon3D::GetCentroid() const {
  if (centroidValid_) return centroid_;
  centroidValid_ = true;
  CPoint3D n;
  if (points_.GetSize() < 3 || !GetNormal(n)) {
    centroid_ = points_.IsEmpty() ? CPoint3D() : points_[0];
    return centroid_;
  }
  const int m = OpenCount();
  double area2 = 0.0, sa = 0.0, sb = 0.0;
  for (int i = 0; i < m; ++i) {
    double a0, b0, a1, b1;
    Project(points_[i], n, a0, b0);
    Project(points_[(i + 1) % m], n, a1, b1);
    const double c = a0 * b1 - a1 * b0;
    area2 += c;
    sa += c * (a0 + a1);
    sb += c * (b0 + b1);
  }
  const CPoint3D& p0 = points_[0];
  if (std::fabs(area2) < 1e-300) {
    centroid_ = p0;
    return centroid_;
  }
  // area2 is twice the area, so 3 * area2 is the usual six areas: a unit square at the origin has
  // sa = 3 and area2 = 2, giving 3 / 6 = 0.5.
  const double ca = sa / (3.0 * area2), cb = sb / (3.0 * area2);
  const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  // The three cases must match those in Project, since ca and cb stand for different axes in each.
  // The divisor is the largest normal component and therefore not zero.
  if (az >= ax && az >= ay)
    centroid_ = CPoint3D(ca, cb, p0.z - (n.x * (ca - p0.x) + n.y * (cb - p0.y)) / n.z);
  else if (ay >= ax)
    centroid_ = CPoint3D(cb, p0.y - (n.z * (ca - p0.z) + n.x * (cb - p0.x)) / n.y, ca);
  else
    centroid_ = CPoint3D(p0.x - (n.y * (ca - p0.y) + n.z * (cb - p0.z)) / n.x, ca, cb);
  return centroid_;
}

// Shoelace sum of the polygon's shadow on the plane. The sign follows the direction of the points:
// in XY, counter-clockwise seen from +z is positive.
double Polygon3D::ProjectedArea(ProjectionPlane plane) const {
  if (points_.GetSize() < 3) return 0.0;
  auto ab = [plane](const CPoint3D& p, double& a, double& b) {
    switch (plane) {
      case ProjectionPlane::XY: a = p.x, b = p.y; break;
      case ProjectionPlane::XZ: a = p.x, b = p.z; break;
      case ProjectionPlane::YZ: a = p.y, b = p.z; break;
    }
  };
  const int m = OpenCount();
  double sum = 0.0;
  for (int i = 0; i < m; ++i) {
    double a0 = 0, b0 = 0, a1 = 0, b1 = 0;
    ab(points_[i], a0, b0);
    ab(points_[(i + 1) % m], a1, b1);
    sum += a0 * b1 - a1 * b0;
  }
  return sum / 2.0;
}

void Polygon3D::Reverse() {
  CPoint3DArray reversed;
  for (int i = points_.GetSize() - 1; i >= 0; --i) reversed.Add(points_[i]);
  points_ = reversed;
  ResetCaches();
}

void Polygon3D::Close() {
  const int n = points_.GetSize();
  if (n > 0 && points_[n - 1].ManhattanDistance(points_[0]) >= kSamePoint) {
    points_.Add(CPoint3D(points_[0].x, points_[0].y, points_[0].z));
    ResetCaches();
  }
}

void Polygon3D::RemoveNearPoints(double tolerance) {
  for (int i = points_.GetSize() - 1; i >= 1; --i)
    if (points_[i].DistanceTo(points_[i - 1]) < tolerance) points_.RemoveAt(i);
  ResetCaches();
}

bool Polygon3D::HasFlatCorner() const {
  const int m = OpenCount();
  if (m < 3) return false;
  for (int i = 0; i < m; ++i) {
    const CPoint3D& a = points_[(i + m - 1) % m];
    const CPoint3D& b = points_[i];
    const CPoint3D& c = points_[(i + 1) % m];
    if (a.DistanceTo(b) < kFlatCornerSpacing || b.DistanceTo(c) < kFlatCornerSpacing ||
        a.DistanceTo(c) < kFlatCornerSpacing)
      continue;
    // Distance of b from the line through a and c, as parallelogram area over base length; the
    // spacing test above keeps the divisor from being zero.
    const double off = Length(CrossOf(Sub(c, a), Sub(b, a))) / a.DistanceTo(c);
    if (off < 1e-7) return true;
  }
  return false;
}

// Joins each edge to the centroid, or gives one triangle when the polygon has 3 or 4 points. With
// check, a triangle whose normal is off by more than kTurnMismatch refuses the polygon before
// anything is added; a concave outline passes if its centroid sees all edges from inside.
bool Polygon3D::TriangulateFan(TriangleList& out, bool check) const {
  const int n = points_.GetSize();
  if (n < 3) return false;
  if (n <= 4) {
    out.Add(points_[0], points_[1], points_[2]);
    return true;
  }
  const CPoint3D c = GetCentroid();
  const int m = OpenCount();
  if (check) {
    CPoint3D normal;
    if (!GetNormal(normal)) return false;
    for (int i = 0; i < m; ++i) {
      CPoint3D turn;
      const CPoint3D& p = points_[i];
      const CPoint3D& q = points_[(i + 1) % m];
      // Unit normals differ by 0 when equal and by 2 when opposite; 0.5 is about 29 degrees. A
      // triangle without area is let through.
      if (Unit(CrossOf(Sub(q, p), Sub(c, q)), turn) && Difference(turn, normal) > kTurnMismatch) return false;
    }
  }
  for (int i = 0; i < m; ++i) out.Add(points_[i], points_[(i + 1) % m], c);
  return true;
}

// The list owns the polygon; the pointer survives further additions because the items are held by
// unique_ptr, but not the polygon's removal.
Polygon3D* Polygon3DList::AddPolygon() {
  items_.push_back(std::make_unique<Polygon3D>());
  return items_.back().get();
}

Polygon3D* Polygon3DList::AddCopy(const CPoint3DArray& points) {
  items_.push_back(std::make_unique<Polygon3D>(points));
  return items_.back().get();
}

void Polygon3DList::Transform(const CMatrix3D& matrix) {
  for (auto& p : items_) p->EditPoints().Transform(matrix);
}

// Works through items_ as a queue: a polygon that fans is emitted and removed, others are cut at a
// reflex corner where a diagonal fits, and the two pieces go to the end. On success the list is
// empty. False, with out empty, comes from an empty list, a polygon without a normal or too many
// rotations.
bool Polygon3DList::SplitConvex(TriangleList& out) {
  out.RemoveAll();
  if (items_.empty()) return false;
  const int rotationLimit = items_.front()->GetSize();
  int rotations = 0;
  size_t i = 0;
  while (i < items_.size()) {
    Polygon3D& poly = *items_[i];
    poly.Close();
    TriangleList fan;
    if (poly.TriangulateFan(fan, true)) {
      out.Append(fan);
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    CPoint3D normal;
    if (!poly.GetNormal(normal)) {
      out.RemoveAll();
      return false;
    }
    const CPoint3DArray& p = poly.Points();
    const int n = p.GetSize() - 1;  // p[n] repeats p[0]
    int reflex = -1;
    // The corner at index 0 is not tested, so a polygon turned to start at a failed corner yields
    // the next one.
    for (int k = 1; k < n && reflex < 0; ++k) {
      CPoint3D turn;
      if (TurnNormal(p[k - 1], p[k], p[k + 1], turn) && Difference(turn, normal) > kTurnMismatch) reflex = k;
    }
    if (reflex < 0) {
      ++i;
      continue;
    }
    CPoint3DArray r;
    // r starts at the reflex corner, so the diagonals tried below leave from r[0]. It is a copy
    // because poly and p refer to an item that is erased or replaced later in this pass.
    for (int k = 0; k < n; ++k) r.Add(p[(reflex + k) % n]);
    r.Add(r[0]);
    int best = -1;
    double bestValue = kMostDiagonalValue;
    // r[1] and r[n - 1] are already joined to r[0] by edges, so with n = 6 the candidates are 2, 3
    // and 4.
    for (int j = 2; j <= n - 2; ++j) {
      CPoint3D turn;
      if (!TurnNormal(r[0], r[1], r[j], turn) || Difference(turn, normal) >= kTurnMismatch) continue;
      const CPoint3D u = Sub(r[1], r[0]), v = Sub(r[j], r[1]);
      double theta = std::acos(std::clamp(Dot(u, v) / (Length(u) * Length(v)), -1.0, 1.0));
      // value is the angle at r[1] in the triangle r[0], r[1], r[j]: straight on gives pi, a right
      // angle pi / 2. The smallest one whose diagonal crosses nothing wins.
      const double value = std::numbers::pi - theta;
      if (value >= bestValue) continue;
      bool crosses = false;
      for (int e = 0; e < n && !crosses; ++e) {
        if (e == 0 || e == n - 1 || e == j - 1 || e == j) continue;  // edges meeting the diagonal's ends
        crosses = SegmentsCross(r[0], r[j], r[e], r[e + 1], normal);
      }
      if (crosses) continue;
      best = j;
      bestValue = value;
    }
    auto piece = [&](int from, int to) {
      auto poly2 = std::make_unique<Polygon3D>();
      for (int k = from; k <= to; ++k) poly2->Add(r[k]);
      poly2->Close();
      return poly2;
    };
    if (best > 0) {
      // Both pieces contain the diagonal and keep the direction of the outline: n = 6 and best = 3
      // give points 0 1 2 3 and 3 4 5 0, each closed to 5 points.
      auto a = piece(0, best), b = piece(best, n);
      if (a->GetSize() > 3 && b->GetSize() > 3) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        items_.push_back(std::move(a));
        items_.push_back(std::move(b));
        continue;
      }
    }
    // No diagonal fits from this corner. The turned copy is kept so the next pass starts with
    // another reflex corner, and the count stops a polygon that never splits from turning for
    // ever.
    items_[i] = std::make_unique<Polygon3D>(r);
    if (++rotations > rotationLimit) {
      out.RemoveAll();
      return false;
    }
  }
  for (auto& left : items_) left->TriangulateFan(out, false);
  items_.clear();
  return true;
}

bool Polygon3DList::SaveFile(const std::string& path) const {
  platform::ByteWriter file;
  file.WriteI32(GetSize());
  for (const auto& poly : items_) {
    const CPoint3DArray& pts = poly->Points();
    file.WriteString("v1.00");
    file.WriteI32(pts.GetSize());
    for (int i = 0; i < pts.GetSize(); ++i) {
      file.WriteF64(pts[i].x);
      file.WriteF64(pts[i].y);
      file.WriteF64(pts[i].z);
    }
  }
  // Cleared first, so an old error is not reported as the cause of this failure.
  errno = 0;
  if (!file.SaveToFile(path)) {
    ReportFileException(path, errno ? FileErrorCauseFromErrno(errno)
                                              : FileErrorCause::Generic);
    return false;
  }
  return true;
}

namespace {

// One run of the GLU tessellator over a single contour.
struct Tessellation {
  TriangleList* out = nullptr;
  Polygon3DList* loops = nullptr;
  GLenum kind = GL_TRIANGLES;
  std::vector<CPoint3D> primitive;
  std::deque<CPoint3D> combined;  // stable addresses handed to GLU

  void Emit(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c) {
    if (a.ManhattanDistance(b) < kSamePoint || b.ManhattanDistance(c) < kSamePoint ||
        c.ManhattanDistance(a) < kSamePoint)
      return;
    out->Add(a, b, c);
  }
  void End() {
    const auto& p = primitive;
    const size_t n = p.size();
    switch (kind) {
      case GL_TRIANGLES:
        for (size_t k = 0; k + 2 < n; k += 3) Emit(p[k], p[k + 1], p[k + 2]);
        break;
      case GL_TRIANGLE_STRIP:
        // Strips alternate direction, so odd triangles swap their first two points: i = 3 gives p2
        // p1 p3.
        for (size_t i = 2; i < n; ++i) {
          if (i % 2)
            Emit(p[i - 1], p[i - 2], p[i]);
          else
            Emit(p[i - 2], p[i - 1], p[i]);
        }
        break;
      case GL_TRIANGLE_FAN:
        for (size_t i = 2; i < n; ++i) Emit(p[0], p[i - 1], p[i]);
        break;
      case GL_LINE_LOOP:
        if (n > 2 && loops) {
          Polygon3D* loop = loops->AddPolygon();
          for (const auto& q : p) loop->Add(q);
          loop->Close();
        }
        break;
      default:
        break;
    }
    primitive.clear();
  }
};

void GLAPIENTRY OnBegin(GLenum kind, void* data) { static_cast<Tessellation*>(data)->kind = kind; }
void GLAPIENTRY OnVertex(void* vertex, void* data) {
  static_cast<Tessellation*>(data)->primitive.push_back(*static_cast<const CPoint3D*>(vertex));
}
void GLAPIENTRY OnEnd(void* data) { static_cast<Tessellation*>(data)->End(); }
void GLAPIENTRY OnError(GLenum, void*) {
  platform::ShowError(platform::LoadText(platform::text_id::kTessellationError));
}
void GLAPIENTRY OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
  auto* t = static_cast<Tessellation*>(data);
  t->combined.emplace_back(coords[0], coords[1], coords[2]);
  *out = &t->combined.back();
}

bool Tessellate(const Polygon3D& polygon, TriangleList& out) {
  GLUtesselator* tess = gluNewTess();
  if (!tess) return false;
  Tessellation state;
  state.out = &out;
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(OnBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(OnVertex));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(OnEnd));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(OnError));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(OnCombine));
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
  const CPoint3DArray& pts = polygon.Points();
  // GLU closes a contour itself, so the repeated point is left out.
  const int n = polygon.IsClosed() ? pts.GetSize() - 1 : pts.GetSize();
  std::vector<std::array<GLdouble, 3>> coords(static_cast<size_t>(std::max(n, 0)));
  // Sized in advance because GLU keeps pointers to these elements until gluTessEndPolygon.
  std::vector<CPoint3D> vertices(coords.size());
  gluTessBeginPolygon(tess, &state);
  gluTessBeginContour(tess);
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<size_t>(i);
    coords[k] = {pts[i].x, pts[i].y, pts[i].z};
    vertices[k] = CPoint3D(pts[i].x, pts[i].y, pts[i].z);
    gluTessVertex(tess, coords[k].data(), &vertices[k]);
  }
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  out.RemoveSlivers();
  return !out.IsEmpty();
}

}  // namespace

bool TriangulatePolygon3D(const Polygon3D& polygon, const Triangle3D* triangle, bool force, TriangleList& out) {
  out.RemoveAll();
  const CPoint3DArray& pts = polygon.Points();
  if (pts.GetSize() < 3) return false;
  if (triangle) {
    bool cornersMatch = true;
    for (int c = 0; c < 3 && cornersMatch; ++c) {
      bool found = false;
      for (int i = 0; i < pts.GetSize() && !found; ++i)
        found = pts[i].ManhattanDistance(triangle->Vertex(c)) < kCornerMatch;
      cornersMatch = found;
    }
    // A triangle with extra points on its edges is fanned around its own centroid: 3 corners and 2
    // edge points, stored closed as 6, give 5 triangles.
    bool allOnEdges = cornersMatch;
    for (int i = 0; i < pts.GetSize() && allOnEdges; ++i) allOnEdges = triangle->HasPointOnEdge(pts[i]);
    if (allOnEdges) {
      const CPoint3D c = triangle->GetCentroid();
      for (int i = 0; i + 1 < pts.GetSize(); ++i) out.Add(pts[i], pts[i + 1], c);
      if (!polygon.IsClosed()) out.Add(pts[pts.GetSize() - 1], pts[0], c);
      return true;
    }
  }
  if (polygon.HasFlatCorner() || force) {
    // SplitConvex empties the list it works on, so it gets a copy of the points.
    Polygon3DList list;
    list.AddCopy(pts);
    if (list.SplitConvex(out)) return true;
  }
  out.RemoveAll();
  if (!Tessellate(polygon, out)) {
    out.RemoveAll();
    return false;
  }
  return true;
}

namespace {

// Flips the triangles that run against more than one of their three neighbours.
bool FlipConflicting(TriangleList& list, const TriangleEdgeMap& map) {
  // Decided on the map as it stands, then flipped: a flip moves the edge slots.
  std::vector<int> neighbours, sameWay, flips;
  map.CountNeighbours(neighbours, sameWay);
  // A lone turned face conflicts with all 3 neighbours while each of them conflicts once, so it
  // alone is flipped.
  for (int i = 0; i < list.GetSize(); ++i)
    if (neighbours[static_cast<size_t>(i)] == 3 && sameWay[static_cast<size_t>(i)] > 1) flips.push_back(i);
  for (int i : flips) list[i].Flip();
  return !flips.empty();
}

// Chains the open edges into closed loops and fills each with triangles.
void CloseHoles(TriangleList& list, TriangleEdgeMap& map) {
  CPoint3DArray starts, ends;
  map.GetOpenEdges(starts, ends);
  struct Edge {
    CPoint3D s, e;
  };
  std::vector<Edge> open;
  for (int i = 0; i < starts.GetSize(); ++i) open.push_back({starts[i], ends[i]});
  while (!open.empty()) {
    // The edge goes in end first, so the patch runs along it against the direction given by the
    // map, as two faces sharing an edge should.
    std::deque<CPoint3D> chain{open.back().e, open.back().s};
    open.pop_back();
    bool grew = true, closed = false;
    while (grew && !closed) {
      grew = false;
      for (size_t k = 0; k < open.size(); ++k) {
        const Edge& e = open[k];
        if (e.s.ManhattanDistance(chain.front()) < kSamePoint)
          chain.push_front(e.e);
        else if (e.s.ManhattanDistance(chain.back()) < kSamePoint)
          chain.push_back(e.e);
        else if (e.e.ManhattanDistance(chain.front()) < kSamePoint)
          chain.push_front(e.s);
        else if (e.e.ManhattanDistance(chain.back()) < kSamePoint)
          chain.push_back(e.s);
        else
          continue;
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
        grew = true;
        closed = chain.back().ManhattanDistance(chain.front()) < kSamePoint;
        break;
      }
    }
    if (!closed) continue;  // a chain that cannot be closed is dropped
    Polygon3D hole;
    for (const CPoint3D& p : chain) hole.Add(p);
    TriangleList patch;
    // Four points are a closed triangle and need no cutting; a hole that cannot be triangulated
    // stays open.
    if (hole.GetSize() == 4)
      patch.Add(hole.Points()[0], hole.Points()[1], hole.Points()[2]);
    else if (!TriangulatePolygon3D(hole, nullptr, false, patch))
      continue;
    for (int i = 0; i < patch.GetSize(); ++i) {
      list.Add(patch[i].Vertex(0), patch[i].Vertex(1), patch[i].Vertex(2));
      map.AddTriangle(list[list.GetSize() - 1], list.GetSize() - 1);
    }
  }
}

}  // namespace

// Each round flips conflicting faces, fills holes and rebuilds the map, because both steps change
// the triangles it describes. A mesh that passes the check at the start is left as it is and gives
// true.
bool TriangleList::Repair() {
  TriangleEdgeMap map;
  map.Build(*this);
  TriangleEdgeMap::Counts before;
  while (!map.Check(before)) {
    // Flipping keeps the set of edges, so only a hole to close needs the map afresh.
    if (before.conflicting > 0 && FlipConflicting(*this, map) && before.open > 0) map.Build(*this);
    CloseHoles(*this, map);
    map.Build(*this);
    TriangleEdgeMap::Counts after;
    if (map.Check(after)) return true;
    // Another round is made while at least one count falls: open 6 to 0 with conflicting still 2
    // goes on, 6 and 2 unchanged gives up.
    if (after.open >= before.open && after.conflicting >= before.conflicting) return false;
  }
  return true;
}
