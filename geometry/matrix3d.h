#pragma once
// The 3D affine transform. Every composing operation says whether the new
// elementary transform acts before (prepend) or after what is composed.

#include "geometry/point3d.h"

namespace platform {
class ByteWriter;
class ByteReader;
}  // namespace platform

class CMatrix3D {
 public:
  CMatrix3D() { SetIdentity(); }
  virtual ~CMatrix3D() = default;
  CMatrix3D(const CMatrix3D&) = default;
  CMatrix3D& operator=(const CMatrix3D&) = default;

  void SetIdentity();
  // Row 0..2, column 0..3 (column 3 is the translation).
  double Get(int row, int column) const { return m_[row][column]; }
  void Set(int row, int column, double value) { m_[row][column] = value; }

  // Version text, then the twelve values row by row (105 bytes in all).
  bool Write(platform::ByteWriter* file) const;
  // The stream back; false, with the transform unchanged, on a wrong
  // version text or short data.
  bool Read(platform::ByteReader& file);

  // prepend: this becomes this·t (t acts first); otherwise t·this.
  void Multiply(const CMatrix3D& t, bool prepend);
  void Translate(double dx, double dy, double dz, bool prepend);
  void RotateX(double angle, bool prepend);
  void RotateY(double angle, bool prepend);
  void RotateZ(double angle, bool prepend);
  void RotateXAbout(double angle, const CPoint3D& centre, bool prepend);
  void RotateYAbout(double angle, const CPoint3D& centre, bool prepend);
  void RotateZAbout(double angle, const CPoint3D& centre, bool prepend);
  void RotateAboutAxis(double ax, double ay, double az, double angle, bool prepend);
  void RotateAboutAxisThrough(double ax, double ay, double az, double angle, const CPoint3D& point, bool prepend);
  // Reflection in the plane y = 0; the offset is not used.
  void MirrorY(double offset, bool prepend);
  void ShearYZ(double angle, bool prepend);

  // The record becomes a new point at the image (flag cleared).
  void TransformPoint(CPoint3D& point) const;
  // Only x, y and z change.
  CPoint3D& TransformXYZ(CPoint3D& point) const;

 private:
  void RotateAbout(const CMatrix3D& rotation, const CPoint3D& centre, bool prepend);

  double m_[3][4];
};

// out = b - a.
void Subtract(CPoint3D& out, const CPoint3D& a, const CPoint3D& b);
void Cross(CPoint3D& out, const CPoint3D& a, const CPoint3D& b);
// False, and the vector unchanged, when its length is below 1e-7.
bool Normalize(CPoint3D& vector);
bool NormalizeAxis(double& x, double& y, double& z);
void TriangleNormal(CPoint3D& out, const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& p2);
