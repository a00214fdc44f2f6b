#pragma once

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_types.h"

// Samplers that turn a curve into points whose chords stay within a chord
// tolerance, written into a caller's fixed-size arrays chunk by chunk. Every
// sampler appends at *count (and moves it), writes params when given, and
// returns true when the whole range was written; false when the arrays
// filled first, *resume then telling where the next call continues. The
// range runs from t0 to t1: forward t0 < t1, backward t0 > t1.

// The two end points (P0 / P1 exactly at t 0 / 1); span 1.
bool FlattenLine(const GeoLine& line, double t0, double t1, GeoPoint* points, GeoParam* params, int capacity,
                 int* count, double* resume);

// One bulge segment over local [lo, hi] (lo <= hi, inside [0, 1]); index is
// added to every parameter written and used as their span. Forward writes
// from lo to hi, backward from hi to lo.
bool FlattenArcSegment(const GeoArc& segment, double lo, double hi, int index, double tol, bool forward,
                       GeoPoint* points, GeoParam* params, int capacity, int* count, double* resume);

// An arc curve's geometry over t0 -> t1 in 0 .. 2 (above 1 the complement).
bool FlattenArcCurve(const GeoArc& arc, double t0, double t1, double tol, bool forward, GeoPoint* points,
                     GeoParam* params, int capacity, int* count, double* resume);

// One chunk of a polyline whose first vertex has polyline parameter offset;
// t0, t1 are polyline parameters. The joint of two segments is written once.
bool FlattenVertexArray(const GeoVertexArray& array, double offset, double t0, double t1, double tol, bool forward,
                        GeoPoint* points, GeoParam* params, int capacity, int* count, double* resume);
// All chunks in order. Forward, the vertex shared by two chunks is written
// twice (last of one, first of the next); backward, once.
bool FlattenPolyline(const GeoPolyline& polyline, double t0, double t1, double tol, bool forward, GeoPoint* points,
                     GeoParam* params, int capacity, int* count, double* resume);

// Splines, span by span. to defaults to the curve's end (forward) or start
// (backward). The resume parameter carries the span index.
bool FlattenSpline(const GeoCurve* curve, const GeoParam& from, const GeoParam* to, double tol, bool forward,
                   GeoPoint* points, GeoParam* params, int capacity, int* count, GeoParam* resume);
// Locates the spans of from and to, then FlattenSplineSpans.
bool FlattenSplineRange(const GeoSpline& spline, const GeoParam& from, const GeoParam& to, double tol, bool forward,
                        GeoPoint* points, GeoParam* params, int capacity, int* count, GeoParam* resume);
// from and to located (span holds t).
bool FlattenSplineSpans(const GeoSpline& spline, const GeoParam& from, const GeoParam& to, double tol, bool forward,
                        GeoPoint* points, GeoParam* params, int capacity, int* count, GeoParam* resume);

// The number of pieces the arc sampler cuts a whole segment into.
int ArcSegmentPieceCount(const GeoArc& segment, double tol);
