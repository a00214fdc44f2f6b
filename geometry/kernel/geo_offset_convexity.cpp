/*
 * Decides whether the joint between two consecutive edges bulges, runs smooth or turns inward on
 * the side a positive offset goes to. The unit tangents at the joint settle the case by their
 * cross and dot products, and only a near reversal falls back on the curvatures of both edges. The
 * classifying entry points share one path that writes a dump first if a stream is set, then stores
 * the verdict in the arriving edge, while JointConvexityOf gives the same verdict without changing
 * either edge.
 */
#include "geometry/kernel/geo_offset_convexity.h"

#include <cmath>
#include <cstdint>

#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_offset_curve.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

std::FILE* GeoConvexityDumpStream = nullptr;

namespace {

// The -99 values lie outside the classes -1, 0 and 1, so a dump showing them means the tangents
// decided and no curvature was worked out.
struct JointAnalysis {
  GeoPoint t1{0, 0};
  GeoPoint t2{0, 0};
  double s = 0;
  double c = 0;
  double k1 = -99, k2 = -99;
  int c1 = -99, c2 = -99;
  int value = kJointTangent;
  int reason = 11;
};

// Parameter of an edge's end (atEnd) or start in its direction of travel.
GeoParam EdgeJointParam(const GeoEdge* e, bool atEnd) {
  // With a negative sense and atEnd true, the comparison gives false and the curve's start is
  // taken, since travel ends there.
  bool curveEnd = (e->sense >= 0) == atEnd;
  return curveEnd ? e->curve->end : e->curve->start;
}

// The unit the line offsets take (OffsetUnit), so that a line's unit from
// its joint offsets it as OffsetLineGeom does.
inline void Unit(const GeoPoint& v, GeoPoint* out) { OffsetUnit(v.x, v.y, out); }

// A line's tangent as GetCurvePointAndTangent gives it (the same at both
// ends), without the call.
inline bool LineTangent(const GeoEdge* e, GeoPoint* t) {
  const GeoLine* line = e->curve ? CurveLine(e->curve) : nullptr;
  // False leaves t as it was and sends the caller to the general tangent evaluation.
  if (!line) return false;
  *t = {line->x1 - line->x0, line->y1 - line->y0};
  if (e->sense < 0) *t = {-t->x, -t->y};
  return true;
}

// Times GeoEps: the cross product of two straight tangents above this is
// their turn, not rounding.
constexpr double kHairpinTurn = 10;

// Writes only to r, so the dump and the classification can each run it on the same joint.
[[gnu::always_inline]] inline void Analyse(const GeoEdge* a, const GeoEdge* b, const GeoPoint* unitT1, JointAnalysis* r) {
  GeoPoint t1{}, t2{};
  if (unitT1) {
    // Used as given: it must already have unit length, or the thresholds on s below lose their
    // meaning.
    r->t1 = *unitT1;
  } else {
    if (!LineTangent(a, &t1)) EdgeEndTangent(a, &t1);
    Unit(t1, &r->t1);
  }
  if (!LineTangent(b, &t2)) EdgeStartTangent(b, &t2);
  Unit(t2, &r->t2);
  // For unit tangents s is the sine and c the cosine of the turn. East (1, 0) followed by north
  // (0, 1) gives s = 1 and c = 0, a convex left turn.
  r->s = CrossProduct(r->t1, r->t2);
  r->c = DotProduct(r->t1, r->t2);
  const double th = kJointTangentAngle;
  if (r->s > th) {
    r->value = kJointConvex;
    r->reason = 2;
  } else if (r->s < -th) {
    r->value = kJointConcave;
    r->reason = 10;
  } else if (std::fabs(r->s) == th || r->c >= 0) {
    r->value = kJointTangent;
    r->reason = 11;
  } else {
    // A cusp: the tangents say nothing, the curvatures decide.
    EdgeCurvatureSign(a, EdgeJointParam(a, true), &r->k1, &r->c1);
    EdgeCurvatureSign(b, EdgeJointParam(b, false), &r->k2, &r->c2);
    double m1 = std::fabs(r->k1), m2 = std::fabs(r->k2);
    if (r->c1 == 0 && r->c2 == 0 && std::fabs(r->s) > kHairpinTurn * GeoEps) {
      // Both straight at the joint: a hairpin keeps the side its tangents
      // turn to, however narrow; only a true reversal stays concave.
      r->value = r->s > 0 ? kJointConvex : kJointConcave;
      r->reason = r->s > 0 ? 2 : 10;
    } else if (r->c1 == -1) {
      // The arriving edge bends clockwise here. Unless the leaving one bends the other way, the
      // joint is convex; otherwise the tighter bend decides, so k1 = -0.5 with k2 = 0.2 is convex
      // for reason 9.
      if (r->c2 != 1) {
        r->value = kJointConvex;
        r->reason = 7;
      } else {
        bool convex = m1 >= m2;
        r->value = convex ? kJointConvex : kJointConcave;
        r->reason = convex ? 9 : 8;
      }
    } else if (r->c2 != -1) {
      r->value = kJointConcave;
      r->reason = 4;
    } else {
      // Equal bends count as convex here, as they do in the opposite pairing above.
      bool concave = m1 > m2;
      r->value = concave ? kJointConcave : kJointConvex;
      r->reason = concave ? 5 : 6;
    }
  }
}

}  // namespace

void EdgeCurvatureSign(const GeoEdge* edge, const GeoParam& param, double* curvature, int* sign) {
  double k = 0;
  // A missing curve or a failed evaluation counts as straight.
  if (!edge->curve || !GetCurveCurvature(edge->curve, param, &k)) k = 0;
  int c = k > GeoAbsTol ? 1 : (k < -GeoAbsTol ? -1 : 0);
  if (edge->sense < 0) {
    k = -k;
    c = -c;
  }
  *curvature = k;
  *sign = c;
}

namespace {

int Classify(GeoEdge* a, const GeoEdge* b, const GeoPoint* unitT1, GeoPoint* endTangentA, GeoPoint* startTangentB) {
  // The dump runs its own analysis and evaluates a's tangent itself, even when unitT1 is given.
  if (GeoConvexityDumpStream) DumpJointConvexity(a, b);
  const int value = JointConvexityOf(a, b, unitT1, endTangentA, startTangentB);
  a->joint = value;
  return value;
}

}  // namespace

int JointConvexityOf(const GeoEdge* a, const GeoEdge* b, const GeoPoint* unitEndTangentA, GeoPoint* endTangentA,
                     GeoPoint* startTangentB) {
  // Returns before any tangent is worked out, so the outputs keep what the caller had in them.
  if ((a->curve && a->curve->kind == GeoKindCorner) || (b->curve && b->curve->kind == GeoKindCorner))
    return kJointTangent;
  JointAnalysis r;
  Analyse(a, b, unitEndTangentA, &r);
  if (endTangentA) *endTangentA = r.t1;
  if (startTangentB) *startTangentB = r.t2;
  return r.value;
}

int ClassifyJoint(GeoEdge* a, const GeoEdge* b, GeoPoint* endTangentA, GeoPoint* startTangentB) {
  return Classify(a, b, nullptr, endTangentA, startTangentB);
}

int ClassifyJointFrom(GeoEdge* a, const GeoEdge* b, const GeoPoint& unitEndTangentA, GeoPoint* endTangentA,
                      GeoPoint* startTangentB) {
  return Classify(a, b, &unitEndTangentA, endTangentA, startTangentB);
}

const char* ConvexityName(int value) {
  switch (value) {
    case kJointConvex:
      return "Convex";
    case kJointTangent:
      return "Tangent";
    case kJointConcave:
      return "Concave";
    default:
      return "Unknown convexity";
  }
}

const char* ConvexityReasonName(int code) {
  static const char* const names[] = {"Tangent because edges are zero arcs",
                                      "Edges are clearly convex",
                                      "Edges are convex for reason 0",
                                      "Edges are concave for reason 1",
                                      "Edges are concave for reason 2",
                                      "Edges are convex for reason 2",
                                      "Edges are convex for reason 3",
                                      "Edges are concave for reason 4",
                                      "Edges are convex for reason 4",
                                      "Edges are clearly concave",
                                      "Edges are clearly tangent"};
  // Codes start at 1, and the number inside a text is not the code: code 7 reads "convex for
  // reason 3".
  return code >= 1 && code <= 11 ? names[code - 1] : "Unknown reason";
}

void DumpJointConvexity(const GeoEdge* a, const GeoEdge* b) {
  std::FILE* f = GeoConvexityDumpStream;
  if (!f || !a || !b) return;
  JointAnalysis r;
  Analyse(a, b, nullptr, &r);
  GeoPoint p0{}, p1{};
  // Both printed points belong to the arriving edge.
  EdgeStartPoint(a, &p0);
  EdgeEndPoint(a, &p1);
  std::fprintf(f, "\n\n");
  std::fprintf(f, "edge1: %8lx edge2: %8lx\n", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(a)),
               static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(b)));
  std::fprintf(f, "p0: %.15lf %.15lf p1: %.15lf %.15lf\n", p0.x, p0.y, p1.x, p1.y);
  std::fprintf(f, "ttan1: %.15lf %.15lf\n", r.t1.x, r.t1.y);
  std::fprintf(f, "ttan2: %.15lf %.15lf\n", r.t2.x, r.t2.y);
  std::fprintf(f, "s: %.15lf c: %.15lf zero: %lf\n", r.s, r.c, kJointTangentAngle);
  std::fprintf(f, "k1: %.15lf k2: %.15lf\n", r.k1, r.k2);
  std::fprintf(f, "c1: %d c2: %d\n", r.c1, r.c2);
  std::fprintf(f, "convexity: %s\n", ConvexityName(r.value));
  std::fprintf(f, "reason: %s\n", ConvexityReasonName(r.reason));
}
