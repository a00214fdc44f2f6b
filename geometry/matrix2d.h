#pragma once
// The 2D affine transform: x' = a·x + b·y + c, y' = d·x + e·y + f. Every
// composing operation acts after what is already composed.

#include <cstdint>

#include "geometry/point2d.h"

struct GeoCurve;

namespace platform {
class ByteWriter;
class ByteReader;
}  // namespace platform

// The world transform of a device (y running down), as a drawing surface
// takes it.
struct WorldTransform {
  double eM11;
  double eM12;
  double eM21;
  double eM22;
  double eDx;
  double eDy;
};

// A drawing surface that accepts a world transform.
class WorldTransformTarget {
 public:
  virtual ~WorldTransformTarget() = default;
  virtual bool SetWorldTransform(const WorldTransform& transform) = 0;
};

class CMatrix2D {
 public:
  CMatrix2D() = default;
  virtual ~CMatrix2D() = default;
  CMatrix2D(const CMatrix2D&) = default;
  CMatrix2D& operator=(const CMatrix2D&) = default;

  void SetIdentity();
  // Row 0 is a, b, c; row 1 is d, e, f. Other indices are ignored.
  void SetCoefficient(int row, int column, double value);
  // 1.0 for indices out of range.
  double GetCoefficient(int row, int column) const;

  // One byte (1 for the identity), then a..f as doubles unless identity.
  void Write(platform::ByteWriter& file) const;
  // False, with the transform unchanged, on short data.
  bool Read(platform::ByteReader& file);

  // This becomes this followed by t.
  void Multiply(const CMatrix2D& t);
  void Translate(double dx, double dy);
  void Rotate(double angle);
  void RotateAbout(const CPoint2D& centre, double angle);
  void ScaleAbout(const CPoint2D& centre, double sx, double sy);
  // Shear along x in proportion to the height above y = y0; the angle is
  // clamped to +-88.2 degrees and the one used returned.
  double ShearX(double y0, double angle);
  double ShearY(double x0, double angle);
  // Reflection in the line through p1 and p2 (the identity when they coincide).
  void MirrorAbout(const CPoint2D& p1, const CPoint2D& p2);

  // The record becomes a new point at the image (defaults of a new point).
  void TransformPoint(CPoint2D& point) const;
  void TransformXY(double& x, double& y) const;
  void TransformVector(double& x, double& y) const;
  void TransformAngle(double& angle) const;
  void TransformPolar(double& angle, double& length) const;
  // The kernel's affine map of the curve, in place; its result.
  GeoCurve* TransformCurve(GeoCurve* curve) const;
  WorldTransform GetWorldTransform() const;
  bool ApplyToDC(WorldTransformTarget& dc) const;

  bool IsIdentity() const;
  bool IsTranslation() const;
  double Determinant() const;
  bool PreservesOrientation() const;
  // Uniform scale without rotation (a mirror in y allowed); cached.
  bool IsUnrotatedSimilarity() const;

  static constexpr double kMaxShearAngle = 1.5393804002589986;

 private:
  void Changed() { shapeFlag_ = orientationFlag_ = 255; }

  double a_ = 1, b_ = 0, c_ = 0;
  double d_ = 0, e_ = 1, f_ = 0;
  mutable std::uint8_t shapeFlag_ = 1;
  mutable std::uint8_t orientationFlag_ = 1;
};
