/*
 * Holds a 2D affine map as six numbers and builds it up step by step. The composing operations
 * each fill a temporary map and hand it to Multiply, which applies it after what is already there,
 * so the order of calls matters. Two answers, on orientation and shape, are worked out when first
 * asked for and kept in flags, where 255 means not known; code that changes a coefficient must
 * reset them through Changed().
 */
#include "geometry/matrix2d.h"

#include <algorithm>
#include <cmath>

#include "geometry/kernel/geo_curve_transform.h"
#include "geometry/kernel/geo_vector.h"
#include "platform/byte_stream.h"

// A default map also brings flags of 1, which are true of the identity, so no reset is needed.
void CMatrix2D::SetIdentity() { *this = CMatrix2D(); }

void CMatrix2D::SetCoefficient(int row, int column, double value) {
  if (row < 0 || row > 1 || column < 0 || column > 2) return;
  double* rows[2][3] = {{&a_, &b_, &c_}, {&d_, &e_, &f_}};
  *rows[row][column] = value;
  Changed();
}

double CMatrix2D::GetCoefficient(int row, int column) const {
  if (row < 0 || row > 1 || column < 0 || column > 2) return 1.0;
  const double rows[2][3] = {{a_, b_, c_}, {d_, e_, f_}};
  return rows[row][column];
}

void CMatrix2D::Write(platform::ByteWriter& file) const {
  // The test has a tolerance, so a map within 1e-7 of the identity is stored as the exact
  // identity.
  if (IsIdentity()) {
    file.WriteU8(1);
    return;
  }
  file.WriteU8(0);
  for (double v : {a_, b_, c_, d_, e_, f_}) file.WriteF64(v);
}

bool CMatrix2D::Read(platform::ByteReader& file) {
  std::uint8_t identity = 0;
  if (!file.ReadU8(identity)) return false;
  if (identity != 0) {
    SetIdentity();
    return true;
  }
  // Read into a local array first, so that data ending halfway leaves the members alone.
  double v[6];
  for (double& x : v)
    if (!file.ReadF64(x)) return false;
  a_ = v[0], b_ = v[1], c_ = v[2], d_ = v[3], e_ = v[4], f_ = v[5];
  Changed();
  return true;
}

void CMatrix2D::Multiply(const CMatrix2D& t) {
  // All six products are formed before a member is written, since they need the old values; this
  // also lets t be the map itself.
  const double na = t.a_ * a_ + t.b_ * d_, nb = t.a_ * b_ + t.b_ * e_, nc = t.a_ * c_ + t.b_ * f_ + t.c_;
  const double nd = t.d_ * a_ + t.e_ * d_, ne = t.d_ * b_ + t.e_ * e_, nf = t.d_ * c_ + t.e_ * f_ + t.f_;
  a_ = na, b_ = nb, c_ = nc, d_ = nd, e_ = ne, f_ = nf;
  Changed();
}

void CMatrix2D::Translate(double dx, double dy) {
  CMatrix2D t;
  t.c_ = dx;
  t.f_ = dy;
  Multiply(t);
}

void CMatrix2D::Rotate(double angle) {
  CMatrix2D t;
  const double cs = std::cos(angle), sn = std::sin(angle);
  t.a_ = cs, t.b_ = -sn, t.d_ = sn, t.e_ = cs;
  Multiply(t);
}

void CMatrix2D::RotateAbout(const CPoint2D& centre, double angle) {
  CMatrix2D t;
  const double cs = std::cos(angle), sn = std::sin(angle);
  t.a_ = cs, t.b_ = -sn, t.d_ = sn, t.e_ = cs;
  // The offset keeps the centre in place: for (1, 0) and 90 degrees it is (1, -1), and the turned
  // point (0, 1) comes back to (1, 0).
  t.c_ = (1 - cs) * centre.x + sn * centre.y;
  t.f_ = centre.y - (sn * centre.x + cs * centre.y);
  Multiply(t);
}

void CMatrix2D::ScaleAbout(const CPoint2D& centre, double sx, double sy) {
  CMatrix2D t;
  t.a_ = sx, t.c_ = (1 - sx) * centre.x;
  t.e_ = sy, t.f_ = (1 - sy) * centre.y;
  Multiply(t);
}

double CMatrix2D::ShearX(double y0, double angle) {
  angle = std::clamp(angle, -kMaxShearAngle, kMaxShearAngle);
  // Moving y0 to 0 and back keeps the points at that height fixed. A positive angle leans to -x:
  // at 45 degrees a point 1 above y0 moves 1 to the left.
  Translate(0, -y0);
  CMatrix2D t;
  t.b_ = -std::tan(angle);
  Multiply(t);
  Translate(0, y0);
  return angle;
}

double CMatrix2D::ShearY(double x0, double angle) {
  angle = std::clamp(angle, -kMaxShearAngle, kMaxShearAngle);
  Translate(-x0, 0);
  CMatrix2D t;
  t.d_ = std::tan(angle);
  Multiply(t);
  Translate(x0, 0);
  return angle;
}

void CMatrix2D::MirrorAbout(const CPoint2D& p1, const CPoint2D& p2) {
  GeoPoint n{0, 0};
  // For coinciding points n stays (0, 0), and the terms below then give the identity.
  NormalizeVector({p2.y - p1.y, p1.x - p2.x}, &n);
  const double s = n.x * p1.x + n.y * p1.y;
  CMatrix2D t;
  t.a_ = 1 - 2 * n.x * n.x;
  t.b_ = t.d_ = -2 * n.x * n.y;
  t.e_ = 1 - 2 * n.y * n.y;
  t.c_ = 2 * s * n.x;
  t.f_ = 2 * s * n.y;
  Multiply(t);
}

void CMatrix2D::TransformPoint(CPoint2D& point) const {
  point = CPoint2D(a_ * point.x + b_ * point.y + c_, d_ * point.x + e_ * point.y + f_);
}

void CMatrix2D::TransformXY(double& x, double& y) const {
  // y still needs the old x, so the new one waits in nx.
  const double nx = a_ * x + b_ * y + c_;
  y = d_ * x + e_ * y + f_;
  x = nx;
}

void CMatrix2D::TransformVector(double& x, double& y) const {
  const double nx = a_ * x + b_ * y;
  y = d_ * x + e_ * y;
  x = nx;
}

// Maps the origin and a unit step and takes the direction between the images, which cancels the
// translation.
void CMatrix2D::TransformAngle(double& angle) const {
  double ox = 0, oy = 0, px = std::cos(angle), py = std::sin(angle);
  TransformXY(ox, oy);
  TransformXY(px, py);
  angle = std::atan2(py - oy, px - ox);
}

void CMatrix2D::TransformPolar(double& angle, double& length) const {
  double ox = 0, oy = 0, px = length * std::cos(angle), py = length * std::sin(angle);
  TransformXY(ox, oy);
  TransformXY(px, py);
  angle = std::atan2(py - oy, px - ox);
  length = std::hypot(px - ox, py - oy);
}

GeoCurve* CMatrix2D::TransformCurve(GeoCurve* curve) const {
  return TransformCurveAffine(curve, GeoAffine{a_, b_, c_, d_, e_, f_});
}

// Device y runs down, which reverses the sense of a turn, so the two cross terms change sign.
WorldTransform CMatrix2D::GetWorldTransform() const { return {a_, -d_, -b_, e_, c_, f_}; }

bool CMatrix2D::ApplyToDC(WorldTransformTarget& dc) const { return dc.SetWorldTransform(GetWorldTransform()); }

bool CMatrix2D::IsIdentity() const {
  return std::fabs(a_ - 1) + std::fabs(e_ - 1) + std::fabs(b_) + std::fabs(c_) + std::fabs(d_) + std::fabs(f_) < 1e-7;
}

bool CMatrix2D::IsTranslation() const {
  return std::fabs(a_ - 1) < 1e-7 && std::fabs(e_ - 1) < 1e-7 && std::fabs(b_) < 1e-7 && std::fabs(d_) < 1e-7;
}

double CMatrix2D::Determinant() const { return a_ * e_ - d_ * b_; }

bool CMatrix2D::PreservesOrientation() const {
  // A determinant of zero counts as not preserving.
  if (orientationFlag_ == 255) orientationFlag_ = Determinant() > 0 ? 1 : 0;
  return orientationFlag_ == 1;
}

bool CMatrix2D::IsUnrotatedSimilarity() const {
  if (shapeFlag_ == 255)
    shapeFlag_ = (std::fabs((a_ * a_ + b_ * b_) - (d_ * d_ + e_ * e_)) < 1e-7 && std::fabs(a_ * b_ + d_ * e_) < 1e-7)
                     ? 1
                     : 0;
  if (shapeFlag_ == 1) {
    // The angle of the mapped x axis rules out rotation. A mirror in y leaves it at 0 and passes;
    // a mirror in x gives pi and fails.
    double angle = 0;
    TransformAngle(angle);
    if (std::fabs(angle) >= 1e-7) shapeFlag_ = 0;
  }
  return shapeFlag_ == 1;
}
