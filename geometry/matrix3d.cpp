/*
 * Builds, composes, stores and applies 3D affine maps held as three rows of four, with a few
 * vector helpers beside them. Each rotation, shift, mirror or shear first becomes a small matrix
 * of its own, and Multiply then folds it into the current one on the side that prepend picks.
 * Turns about a centre or about an axis through a point pass through RotateAbout, which wraps the
 * rotation in two translations. Angles are in radians.
 */
#include "geometry/matrix3d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/services/style_file_version.h"
#include "platform/byte_stream.h"

namespace {
constexpr double kMaxShear = 1.5393804002589986;  // 88.2 degrees

CMatrix3D Elementary(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                     double m21, double m22) {
  CMatrix3D t;
  const double v[3][3] = {{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) t.Set(r, c, v[r][c]);
  return t;
}
}  // namespace

void CMatrix3D::SetIdentity() {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) m_[r][c] = r == c ? 1.0 : 0.0;
}

bool CMatrix3D::Write(platform::ByteWriter* file) const {
  if (!file) return false;
  file->WriteString(geometry::StyleFileVersion());
  for (const auto& row : m_)
    for (double v : row) file->WriteF64(v);
  return true;
}

bool CMatrix3D::Read(platform::ByteReader& file) {
  std::string version;
  if (!file.ReadRawString(version, 64)) return false;
  // The text must match exactly, whereas CPoint3DArray::Read also takes older ones.
  if (version != geometry::StyleFileVersion()) {
    file.Fail();
    return false;
  }
  // Read aside first, since the stream may end after some of the twelve values; m_ changes once
  // all are in.
  double v[3][4];
  for (auto& row : v)
    for (double& d : row)
      if (!file.ReadF64(d)) return false;
  std::copy(&v[0][0], &v[0][0] + 12, &m_[0][0]);
  return true;
}

void CMatrix3D::Multiply(const CMatrix3D& t, bool prepend) {
  // left·right of two affine maps with the implicit last row (0, 0, 0, 1).
  const double(&l)[3][4] = prepend ? m_ : t.m_;
  const double(&r)[3][4] = prepend ? t.m_ : m_;
  // One operand is m_ itself, and t may be this very object, so the product is gathered apart from
  // both.
  double out[3][4];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      // The implicit last row of r adds l's own translation to column 3. Shifts of 5 and 2 along x
      // give 5 + 1 * 2 = 7.
      double s = j == 3 ? l[i][3] : 0.0;
      for (int k = 0; k < 3; ++k) s += l[i][k] * r[k][j];
      out[i][j] = s;
    }
  }
  std::copy(&out[0][0], &out[0][0] + 12, &m_[0][0]);
}

void CMatrix3D::Translate(double dx, double dy, double dz, bool prepend) {
  CMatrix3D t;
  t.m_[0][3] = dx;
  t.m_[1][3] = dy;
  t.m_[2][3] = dz;
  Multiply(t, prepend);
}

void CMatrix3D::RotateX(double angle, bool prepend) {
  const double c = std::cos(angle), s = std::sin(angle);
  Multiply(Elementary(1, 0, 0, 0, c, -s, 0, s, c), prepend);
}

void CMatrix3D::RotateY(double angle, bool prepend) {
  const double c = std::cos(angle), s = std::sin(angle);
  Multiply(Elementary(c, 0, s, 0, 1, 0, -s, 0, c), prepend);
}

void CMatrix3D::RotateZ(double angle, bool prepend) {
  const double c = std::cos(angle), s = std::sin(angle);
  Multiply(Elementary(c, -s, 0, s, c, 0, 0, 0, 1), prepend);
}

void CMatrix3D::RotateAbout(const CMatrix3D& rotation, const CPoint3D& centre, bool prepend) {
  CMatrix3D scratch;
  // With prepend false each step acts after those before it. For a quarter turn about z and centre
  // (1, 0, 0), the point (2, 0, 0) goes to (1, 0, 0), then (0, 1, 0), and at last (1, 1, 0).
  scratch.Translate(-centre.x, -centre.y, -centre.z, false);
  scratch.Multiply(rotation, false);
  scratch.Translate(centre.x, centre.y, centre.z, false);
  Multiply(scratch, prepend);
}

void CMatrix3D::RotateXAbout(double angle, const CPoint3D& centre, bool prepend) {
  CMatrix3D r;
  r.RotateX(angle, false);
  RotateAbout(r, centre, prepend);
}

void CMatrix3D::RotateYAbout(double angle, const CPoint3D& centre, bool prepend) {
  CMatrix3D r;
  r.RotateY(angle, false);
  RotateAbout(r, centre, prepend);
}

void CMatrix3D::RotateZAbout(double angle, const CPoint3D& centre, bool prepend) {
  CMatrix3D r;
  r.RotateZ(angle, false);
  RotateAbout(r, centre, prepend);
}

void CMatrix3D::RotateAboutAxis(double ax, double ay, double az, double angle, bool prepend) {
  // An axis shorter than 1e-7 leaves the transform as it is.
  if (!NormalizeAxis(ax, ay, az)) return;
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  const double x = ax, y = ay, z = az;
  // Rodrigues' rotation formula, which needs the unit axis; for (0, 0, 1) it reduces to the matrix
  // of RotateZ.
  Multiply(Elementary(t * x * x + c, t * x * y - s * z, t * x * z + s * y,  //
                      t * x * y + s * z, t * y * y + c, t * y * z - s * x,  //
                      t * x * z - s * y, t * y * z + s * x, t * z * z + c),
           prepend);
}

void CMatrix3D::RotateAboutAxisThrough(double ax, double ay, double az, double angle, const CPoint3D& point,
                                       bool prepend) {
  CMatrix3D r;
  r.RotateAboutAxis(ax, ay, az, angle, false);
  RotateAbout(r, point, prepend);
}

void CMatrix3D::MirrorY(double /*offset*/, bool prepend) { Multiply(Elementary(1, 0, 0, 0, -1, 0, 0, 0, 1), prepend); }

void CMatrix3D::ShearYZ(double angle, bool prepend) {
  // Keeps the tangent finite, at most about 31.8 either way.
  angle = std::clamp(angle, -kMaxShear, kMaxShear);
  Multiply(Elementary(1, 0, 0, 0, 1, std::tan(angle), 0, 0, 1), prepend);
}

void CMatrix3D::TransformPoint(CPoint3D& point) const {
  CPoint3D image = point;
  TransformXYZ(image);
  point = CPoint3D(image.x, image.y, image.z);
}

CPoint3D& CMatrix3D::TransformXYZ(CPoint3D& p) const {
  // The old values are saved because p is overwritten while later rows still need them.
  const double x = p.x, y = p.y, z = p.z;
  p.x = m_[0][0] * x + m_[0][1] * y + m_[0][2] * z + m_[0][3];
  p.y = m_[1][0] * x + m_[1][1] * y + m_[1][2] * z + m_[1][3];
  p.z = m_[2][0] * x + m_[2][1] * y + m_[2][2] * z + m_[2][3];
  return p;
}

// The operands run opposite to CPoint3D::Subtract, which gives a - b.
void Subtract(CPoint3D& out, const CPoint3D& a, const CPoint3D& b) { out = CPoint3D(b.x - a.x, b.y - a.y, b.z - a.z); }

void Cross(CPoint3D& out, const CPoint3D& a, const CPoint3D& b) {
  out = CPoint3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

bool NormalizeAxis(double& x, double& y, double& z) {
  const double len = std::sqrt(x * x + y * y + z * z);
  if (len < 1e-7) return false;
  x /= len;
  y /= len;
  z /= len;
  return true;
}

bool Normalize(CPoint3D& v) { return NormalizeAxis(v.x, v.y, v.z); }

// The normal points to the side from which p0, p1, p2 run counter-clockwise: (0, 0, 0), (1, 0, 0),
// (0, 1, 0) give (0, 0, 1). A triangle with almost no area leaves the tiny raw product, not a unit
// vector.
void TriangleNormal(CPoint3D& out, const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& p2) {
  CPoint3D u, v;
  Subtract(u, p0, p1);
  Subtract(v, p0, p2);
  Cross(out, u, v);
  Normalize(out);
  out.flag = false;
}
