#pragma once

#include <cstdio>

#include "geometry/kernel/geo_contour.h"

// Convexity of the joint between an arriving and a leaving edge, seen from
// the right of the direction of travel (the side a positive offset goes to).

enum JointConvexity : int {
  kJointUnclassified = 0,
  kJointConvex = 1,
  kJointTangent = 2,
  kJointConcave = 3,
};

// Cross product of unit tangents below which a joint counts as tangent (0.01 degree).
constexpr double kJointTangentAngle = 0.000174532925199433;

// Developer aid: when set, every classification first writes its dump here.
extern std::FILE* GeoConvexityDumpStream;

// Stored in a->joint too; the unit tangents are written to the outputs given
// (untouched for a zero arc).
int ClassifyJoint(GeoEdge* a, const GeoEdge* b, GeoPoint* endTangentA, GeoPoint* startTangentB);
// The same with a's unit end tangent given (as a line's start tangent, from
// the joint before), saving its evaluation.
int ClassifyJointFrom(GeoEdge* a, const GeoEdge* b, const GeoPoint& unitEndTangentA, GeoPoint* endTangentA,
                      GeoPoint* startTangentB);
// ClassifyJoint of edges shaped like a and b, a's joint left alone and
// nothing dumped; unitEndTangentA as for ClassifyJointFrom, or null.
int JointConvexityOf(const GeoEdge* a, const GeoEdge* b, const GeoPoint* unitEndTangentA, GeoPoint* endTangentA,
                     GeoPoint* startTangentB);
// Signed curvature in the edge's direction and its class (+1, -1, 0 within GeoAbsTol).
void EdgeCurvatureSign(const GeoEdge* edge, const GeoParam& param, double* curvature, int* sign);
const char* ConvexityName(int value);
const char* ConvexityReasonName(int code);
void DumpJointConvexity(const GeoEdge* a, const GeoEdge* b);
