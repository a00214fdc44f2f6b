#include "geometry/kernel/geo_contour_join.h"

#include <cmath>

#include "geometry/kernel/geo_arc_build.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_line_arc_intersect.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {

// Near and far parameters of a curve used with the given sense, seen from
// the joint: for the first curve the joint is its end, for the second its start.
void JointParams(const GeoCurve* c, int sense, bool jointAtEnd, double* nearT, double* farT) {
  bool stored = (sense >= 0) == jointAtEnd;
  *nearT = stored ? c->end.t : c->start.t;
  *farT = stored ? c->start.t : c->end.t;
}

// Moves the joint end of an arc curve (whose range lies within one half) to P,
// keeping its other end and passing near its old middle.
void MoveArcJoint(GeoCurve* c, int sense, bool jointAtEnd, const GeoPoint& P) {
  GeoArc* arc = CurveArc(c);
  if (!arc || arc->isPoint || c->end.t > 1 + GeoEps) return;
  GeoPoint s{}, e{}, m{};
  GetCurveStartPoint(c, &s);
  GetCurveEndPoint(c, &e);
  GetCurveMidPoint(c, &m);
  bool moveStoredEnd = (sense >= 0) == jointAtEnd;
  if (moveStoredEnd)
    e = P;
  else
    s = P;
  GeoArc next{};
  ArcThroughPoint(s, m, e, &next);
  next.isPoint = 0;
  *arc = next;
  c->start.t = 0;
  c->start.span = 0;
  c->end.t = 1;
  c->end.span = 0;
}

}  // namespace

void SetLineByParams(GeoLine* line, const GeoPoint& A, const GeoPoint& B, double a, double b) {
  double d = b - a;
  if (std::fabs(d) <= GeoEps) return;
  line->x0 = (b * A.x - a * B.x) / d;
  line->y0 = (b * A.y - a * B.y) / d;
  line->x1 = ((1 - a) * B.x - (1 - b) * A.x) / d;
  line->y1 = ((1 - a) * B.y - (1 - b) * A.y) / d;
}

void JoinCurveEnds(GeoCurve* c1, int s1, GeoCurve* c2, int s2) {
  if (!c1 || !c2 || !c1->geom || !c2->geom) return;
  bool l1 = c1->kind == GeoKindLine, l2 = c2->kind == GeoKindLine;
  bool a1 = c1->kind == GeoKindArc, a2 = c2->kind == GeoKindArc;
  if (!(l1 || a1) || !(l2 || a2)) return;
  double n1, f1, n2, f2;
  JointParams(c1, s1, true, &n1, &f1);
  JointParams(c2, s2, false, &n2, &f2);
  GeoPoint A{}, B{}, C{}, D{};
  GetCurvePoint(c1, {f1, 0, 0}, &A);
  GetCurvePoint(c1, {n1, 0, 0}, &B);
  GetCurvePoint(c2, {n2, 0, 0}, &C);
  GetCurvePoint(c2, {f2, 0, 0}, &D);
  GeoPoint M{};
  MidPoint(B, C, &M);
  if (l1 && l2) {
    GeoPoint u1{}, u2{}, d1{B.x - A.x, B.y - A.y}, d2{D.x - C.x, D.y - C.y};
    bool ok1 = NormalizeVector(d1, &u1), ok2 = NormalizeVector(d2, &u2);
    double s = std::fabs(CrossProduct(u1, u2));
    if (ok1 && ok2 && !(s <= GeoEps && DotProduct(u1, u2) < 0)) {
      double t1[1], t2[1];
      GeoPoint pts[1];
      int orders[1];
      int n = s > 0.001 ? IntersectLineLine(*CurveLine(c1), *CurveLine(c2), t1, t2, pts, orders, nullptr) : 0;
      if (n == 1) {
        M = pts[0];
      } else {
        double la = PointDistance(A, B), lc = PointDistance(C, D);
        double w = la + lc > 0 ? la / (la + lc) : 0.5;
        M = {(1 - w) * A.x + w * D.x, (1 - w) * A.y + w * D.y};
      }
    }
  } else if (l1 != l2) {
    // A line and an arc: keep the line's direction and meet on the line.
    const GeoLine& line = l1 ? *CurveLine(c1) : *CurveLine(c2);
    GeoPoint lp = l1 ? B : C;
    GeoPoint ap = l1 ? C : B;
    GeoPoint p0{line.x0, line.y0}, p1{line.x1, line.y1};
    if (PointDistance(p0, p1) > GeoAbsTol) {
      GeoPoint foot{};
      ProjectPointOnSegment(p0, p1, ap, &foot);
      M = PointDistance(foot, lp) < PointDistance(ap, lp) ? foot : lp;
      if (PointDistance(ap, lp) <= PointDistance(foot, lp)) M = lp;
    }
  }
  if (l1) {
    SetLineByParams(CurveLine(c1), s1 >= 0 ? A : M, s1 >= 0 ? M : A, c1->start.t, c1->end.t);
  } else {
    MoveArcJoint(c1, s1, true, M);
  }
  if (l2) {
    SetLineByParams(CurveLine(c2), s2 >= 0 ? M : D, s2 >= 0 ? D : M, c2->start.t, c2->end.t);
  } else {
    MoveArcJoint(c2, s2, false, M);
  }
  UpdateCurveBounds(c1);
  UpdateCurveBounds(c2);
}
