// The entity record: common header, snapshot-only erased mark, CAM block and
// the kind data. Every count, length and index read is checked; a value that
// cannot be right fails the stream, which fails the collection read.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "drawing/cam_data.h"
#include "drawing/polyline_pieces.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "drawing/memory_file.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

using namespace drawing;
using platform::ByteReader;
using platform::ByteWriter;

namespace {

constexpr size_t kVertexListMinSize = 16 + 4 + 32;

// Fixed fields gathered on the stack and appended to the stream at once.
template <size_t N>
class RecordBytes {
 public:
  template <typename T>
  RecordBytes& Put(T v) {
    std::memcpy(bytes_ + size_, &v, sizeof v);
    size_ += sizeof v;
    return *this;
  }
  void WriteTo(ByteWriter& out) const { out.WriteBytes(bytes_, size_); }

 private:
  uint8_t bytes_[N];
  size_t size_ = 0;
};

// From 0 up to, not including, a full turn.
double NormalisedAngle(double a) {
  constexpr double kTwoPi = 2 * 3.14159265358979323846;
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  return a >= kTwoPi ? 0.0 : a;
}

// Centre, radii and rotation of an ellipse as the record stores them. When
// poles 0 and 2 are the ends of perpendicular semi-axes, as the kernel builds
// an ellipse, they give back the values it was built from exactly, so a read
// and a write keep the stored bytes; any other conic (an ellipse mapped
// unevenly) asks the kernel's conic query.
bool StoredEllipse(const GeoCurve* curve, GeoPoint& centre, double& r1, double& r2, double& rotation) {
  const GeoSpline* s = curve && curve->kind == GeoKindConic ? CurveSpline(curve) : nullptr;
  if (s && s->n == 9 && s->order == 3) {
    auto pole = [&](int i) {
      const double* p = s->poles + 3 * i;
      return GeoPoint{p[0] / p[2], p[1] / p[2]};
    };
    const GeoPoint p0 = pole(0), p2 = pole(2), p4 = pole(4);
    const GeoPoint c{(p0.x + p4.x) / 2, (p0.y + p4.y) / 2};
    const GeoPoint u{p0.x - c.x, p0.y - c.y}, v{p2.x - c.x, p2.y - c.y};
    const double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
    // Perpendicular up to the rounding of building the poles.
    constexpr double kAxisCosine = 1e-9;
    if (lu > 0 && lv > 0 && std::fabs(u.x * v.x + u.y * v.y) <= kAxisCosine * lu * lv) {
      centre = c;
      r1 = lu;
      r2 = lv;
      rotation = NormalisedAngle(std::atan2(u.y, u.x));
      return true;
    }
  }
  if (!::QuerySplineCurve(curve, &centre, &r1, &r2, &rotation)) return false;
  rotation = NormalisedAngle(rotation);
  return true;
}

bool Refuse(ByteReader& in) {
  in.Fail();
  return false;
}

// A transform whose coefficients are not all finite fails the stream.
bool ReadTransform(ByteReader& in, CMatrix2D& transform) {
  CMatrix2D read;
  if (!read.Read(in)) return Refuse(in);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column)
      if (!std::isfinite(read.GetCoefficient(row, column))) return Refuse(in);
  transform = read;
  return true;
}

bool ReadFinite(ByteReader& in, double& v) { return in.ReadF64(v) && (std::isfinite(v) || Refuse(in)); }

bool ReadPoint(ByteReader& in, double& x, double& y) { return ReadFinite(in, x) && ReadFinite(in, y); }
bool ReadPoint(ByteReader& in, CPoint2D& p) { return ReadPoint(in, p.x, p.y); }
void WritePoint(ByteWriter& out, double x, double y) {
  out.WriteF64(x);
  out.WriteF64(y);
}
void WritePoint(ByteWriter& out, const CPoint2D& p) { WritePoint(out, p.x, p.y); }

// Fixed fields taken from the stream in one read, when all of them are
// there; a caller that gets false reads them one by one instead, so that a
// short record fails at the field a field-by-field read fails at.
class RecordFields {
 public:
  bool Take(ByteReader& in, size_t size) { return (bytes_ = in.TakeIfThere(size)) != nullptr; }
  template <typename T>
  RecordFields& Get(T& v) {
    std::memcpy(&v, bytes_ + at_, sizeof v);
    at_ += sizeof v;
    return *this;
  }

 private:
  const uint8_t* bytes_ = nullptr;
  size_t at_ = 0;
};

// Two stored doubles' bits side by side, handled in one step.
typedef uint64_t RecordBitsPair __attribute__((vector_size(16)));

// Copies count stored doubles to values and gathers what tells whether all
// are finite: a stored double is not finite when all its exponent bits are
// set, then, and only then, adding one to the exponent carries into the top
// bit, which the result keeps. Integer steps on two values at a time.
uint64_t CopyGatheringCarries(const uint8_t* from, double* values, size_t count) {
  constexpr uint64_t kExponent = 0x7FF0000000000000ull, kExponentOne = 0x0010000000000000ull;
  RecordBitsPair carries = {0, 0};
  size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    RecordBitsPair bits;
    std::memcpy(&bits, from + 8 * i, sizeof bits);
    std::memcpy(values + i, &bits, sizeof bits);
    carries |= (bits & kExponent) + kExponentOne;
  }
  uint64_t all = carries[0] | carries[1];
  if (i < count) {
    uint64_t bits;
    std::memcpy(&bits, from + 8 * i, 8);
    std::memcpy(values + i, &bits, 8);
    all |= (bits & kExponent) + kExponentOne;
  }
  return all;
}

bool NoCarry(uint64_t carries) { return (carries >> 63) == 0; }

bool ReadCount(ByteReader& in, size_t itemSize, int32_t& n) {
  if (!in.ReadI32(n)) return false;
  if (n < 0 || !in.CheckCount(n, itemSize)) return Refuse(in);
  return true;
}

bool ReadBlob(ByteReader& in, std::vector<uint8_t>& bytes) {
  int32_t n = 0;
  return ReadCount(in, 1, n) && in.ReadBytes(bytes, static_cast<size_t>(n));
}

void WriteBlob(ByteWriter& out, const std::vector<uint8_t>& bytes) {
  out.WriteI32(static_cast<int32_t>(bytes.size()));
  out.WriteBytes(bytes.data(), bytes.size());
}

// Start point, count, vertices (x, y, bulge), bounds (left, top, right, bottom).
void WriteVertexList(ByteWriter& out, const GeoCurve* curve) {
  GeoCurvePtr plain;
  if (IsTrimmedPolyline(curve)) {
    // The record has no range: store only the part the curve stands for.
    plain = PolylineFromPieces(PolylinePieces(curve));
    curve = plain.get();
  }
  const GeoVertexArray* v = PolylineVertices(curve);
  if (!v || v->count < 1) {
    WritePoint(out, 0.0, 0.0);
    out.WriteI32(0);
    for (int i = 0; i < 4; ++i) out.WriteF64(0.0);
    return;
  }
  // The vertices are stored as they lie in memory: one append for the lot.
  static_assert(sizeof(GeoVertex) == 24 && offsetof(GeoVertex, y) == 8 && offsetof(GeoVertex, bulge) == 16);
  RecordBytes<20> head;
  head.Put(v->verts[0].x).Put(v->verts[0].y).Put(static_cast<int32_t>(v->count));
  head.WriteTo(out);
  out.WriteBytes(v->verts, sizeof(GeoVertex) * static_cast<size_t>(v->count));
  RecordBytes<32> bounds;
  bounds.Put(curve->bounds.xmin).Put(curve->bounds.ymax).Put(curve->bounds.xmax).Put(curve->bounds.ymin);
  bounds.WriteTo(out);
}

// ReadFiniteRun's ways out of the common case, kept out of its way.
[[gnu::cold, gnu::noinline]] bool ReadFiniteOneByOne(ByteReader& in, double* values, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!ReadFinite(in, values[i])) return false;
  return true;
}

[[gnu::cold, gnu::noinline]] bool RefuseNotFinite(ByteReader& in, const double* values, size_t count) {
  const size_t at = in.Position() - 8 * count;
  size_t i = 0;
  while (std::isfinite(values[i])) ++i;
  // The stream stops just past the bad value, as a field-by-field read does.
  in.Seek(at + 8 * (i + 1));
  return Refuse(in);
}

// Reads count doubles, each checked as ReadFinite would: at once when they
// are all there, else one by one.
inline bool ReadFiniteRun(ByteReader& in, double* values, size_t count) {
  const uint8_t* p = in.TakeIfThere(8 * count);
  if (!p) return ReadFiniteOneByOne(in, values, count);
  return NoCarry(CopyGatheringCarries(p, values, count)) || RefuseNotFinite(in, values, count);
}

// A list of count 0 gives no curve.
bool ReadVertexList(ByteReader& in, GeoCurvePtr& curve) {
  curve.reset();
  double start[2] = {0, 0};
  int32_t n = 0;
  // Start and count in one take; anything amiss is read again field by
  // field, which fails where such a read fails.
  const size_t headAt = in.Position();
  const uint8_t* head = in.TakeIfThere(16 + 4);
  if (head && NoCarry(CopyGatheringCarries(head, start, 2))) {
    std::memcpy(&n, head + 16, 4);
    // CheckCount's test without its division: a count below 2^31 times 24
    // cannot overflow.
    if (n < 0 || static_cast<uint64_t>(n) * 24 > in.Remaining()) return Refuse(in);
  } else {
    if (head) in.Seek(headAt);
    if (!ReadFiniteRun(in, start, 2) || !ReadCount(in, 24, n)) return false;
  }
  GeoCurvePtr c;
  // Left, top, right, bottom.
  double stored[4];
  if (n > 0) {
    // The file's vertices fill the whole array, its first the start again.
    c = ::NewPolylineCurveRaw(n, n);
    if (!c) return Refuse(in);
    // ReadCount has checked that the vertices are there.
    static_assert(sizeof(GeoVertex) == 24 && offsetof(GeoVertex, y) == 8 && offsetof(GeoVertex, bulge) == 16);
    // Its one array holds n vertices; its end is n - 1 on the last segment.
    GeoVertex* verts = CurvePolyline(c.get())->first.verts;
    double* values = reinterpret_cast<double*>(verts);
    const size_t count = 3 * static_cast<size_t>(n);
    // The vertices and the bounds after them checked as one run, the
    // vertices' own bounds gathered on the way when that pass can settle
    // them; should any value be missing or not finite, the two are read
    // again apart, which fails where reading them apart fails.
    const size_t at = in.Position();
    const uint8_t* p = in.TakeIfThere(8 * (count + 4));
    bool gathered = false;
    if (!p || !CopyVerticesGatheringBounds(p, verts, n, &c->bounds, &gathered) ||
        !NoCarry(CopyGatheringCarries(p + 8 * count, stored, 4))) {
      gathered = false;
      if (p) in.Seek(at);
      if (!ReadFiniteRun(in, values, count) || !ReadFiniteRun(in, stored, 4)) return false;
    }
    if (n == 1) c->end.span = 0;
    // The file's bounds are never trusted: they are those of the geometry.
    if (!gathered) {
      c->bounds = GeoBox{stored[0], stored[3], stored[2], stored[1]};
      ::UpdateCurveBounds(c.get());
    }
  } else if (!ReadFiniteRun(in, stored, 4)) {
    return false;
  }
  curve = std::move(c);
  return true;
}

void WriteTextStyle(ByteWriter& out, const TextStyle& style) { style.Write(&out, true); }

bool ReadTextStyle(ByteReader& in, TextStyle& style, std::string_view path) {
  return style.Read(in, true, path) || Refuse(in);
}

// A text's placement and the size values of its format: an alignment code
// outside 0..15 or a height or width factor that is zero or not finite
// cannot be laid out, so the record is refused.
bool ReadTextPlacement(ByteReader& in, int32_t& alignCode, TextStyle& style, std::string_view path) {
  constexpr int kAlignmentCodes = 16;
  constexpr float kLeast = 1e-7f;
  if (!in.ReadI32(alignCode) || !ReadTextStyle(in, style, path)) return false;
  if (alignCode < 0 || alignCode >= kAlignmentCodes) return Refuse(in);
  for (float v : {style.height, style.widthFactor}) {
    if (!std::isfinite(v) || std::fabs(v) < kLeast) return Refuse(in);
  }
  if (!std::isfinite(style.obliqueAngle)) return Refuse(in);
  return true;
}

void WriteRegion(ByteWriter& out, const CQvxCurve& e) {
  static const CRegionData kEmpty;
  const CRegionData* r = e.GetRegionData() ? e.GetRegionData() : &kEmpty;
  WritePoint(out, r->seedX, r->seedY);
  out.WriteU8(r->seedFlag);
  out.WriteI16(r->fillColour);
  out.WriteU8(r->transparency);
  out.WriteU8(static_cast<uint8_t>(r->hatchStyle & 0xFF));
  out.WriteI16(r->hatchStyle);
  out.WriteU8(r->outlineFlag);
  out.WriteF64(r->hatchScale);
  out.WriteF64(r->hatchAngle);
  WriteVertexList(out, e.GetCurve());
  out.WriteI32(static_cast<int32_t>(r->loops.size()));
  for (const auto& loop : r->loops) WriteVertexList(out, loop->GetCurve());
}

}  // namespace

void CQvxCurve::FetchAhead(int level) const {
  const GeoCurve* c = curve_.get();
  switch (level) {
    case 0:
      __builtin_prefetch(c);
      __builtin_prefetch(extras_.get());
      break;
    case 1:
      if (c) __builtin_prefetch(c->geom);
      if (extras_) __builtin_prefetch(extras_->cam.get());
      break;
    default:
      if (const GeoPolyline* p = CurvePolyline(c)) {
        const char* v = reinterpret_cast<const char*>(p->first.verts);
        for (int line = 0; line < 3; ++line) __builtin_prefetch(v + 64 * line);
      }
  }
}

bool CQvxCurve::Write(CRuvMemFile& out) const { return Write(out, out.IsSnapshot()); }

bool CQvxCurve::Write(ByteWriter& out, bool snapshot) const {
  RecordBytes<23> head;
  head.Put(id_).Put(kind_).Put(layer_).Put(linetype_).Put(lineweight_).Put(colour_).Put(int16_t{0});
  head.Put(linetypeScale_);
  if (snapshot) head.Put(erased_);
  const CQvxCurveCamData* cam = CamIfAny();
  if (!cam) head.Put(uint8_t{0});
  head.WriteTo(out);
  if (cam) cam->Write(out, snapshot);
  const GeoCurve* c = curve_.get();
  switch (kind_) {
    case kKindLine:
    case kKindConstructionLine:
    case kKindRay: {
      GeoPoint a{}, b{};
      ::GetCurveStartPoint(c, &a);
      ::GetCurveEndPoint(c, &b);
      RecordBytes<32> ends;
      ends.Put(a.x).Put(a.y).Put(b.x).Put(b.y);
      ends.WriteTo(out);
      break;
    }
    case kKindArc:
    case kKindPolyline:
      WriteVertexList(out, c);
      break;
    case kKindCircle: {
      GeoPoint centre{};
      double radius = 0, start = 0, sweep = 0;
      int direction = 1;
      QueryArcCurve(c, &centre, &radius, &start, &sweep, &direction);
      WritePoint(out, centre.x, centre.y);
      out.WriteF64(radius);
      out.WriteF64(start);
      out.WriteF64(sweep);
      out.WriteI32(direction);
      break;
    }
    case kKindSpline: {
      static const CSplineData kEmpty;
      const CSplineData* s = GetSplineData() ? GetSplineData() : &kEmpty;
      out.WriteI32(s->points.GetSize());
      for (int i = 0; i < s->points.GetSize(); ++i) WritePoint(out, s->points[i]);
      out.WriteI32(s->endTangents);
      out.WriteI32(s->closed);
      WritePoint(out, s->startTx, s->startTy);
      WritePoint(out, s->endTx, s->endTy);
      break;
    }
    case kKindEllipse:
    case kKindEllipticalArc: {
      GeoPoint centre{};
      double r1 = 0, r2 = 0, rot = 0;
      StoredEllipse(c, centre, r1, r2, rot);
      WritePoint(out, centre.x, centre.y);
      out.WriteF64(r1);
      out.WriteF64(r2);
      out.WriteF64(rot);
      if (kind_ == kKindEllipticalArc) {
        const CEllipticalArcData* a = GetEllipticalArcData();
        out.WriteF64(a ? a->start : 0.0);
        out.WriteF64(a ? a->end : 0.0);
      }
      break;
    }
    case kKindPoint: {
      CPoint2D p;
      GetEndPoint(0, p);
      WritePoint(out, p);
      out.WriteI32(GetPointStyle());
      out.WriteI32(GetPointStyle2());
      out.WriteF64(GetPointSize());
      out.WriteF64(GetPointData() ? GetPointData()->further : 0.0);
      out.WriteString(GetPointSymbol());
      break;
    }
    case kKindSmartShape: {
      static const CSmartShapeData kEmpty;
      const CSmartShapeData* s = GetSmartShapeData() ? GetSmartShapeData() : &kEmpty;
      out.WriteI32(s->style);
      for (int i = 0; i < 4; ++i) {
        WritePoint(out, s->corners[i]);
        out.WriteF64(s->cornerValues[2 * i]);
        out.WriteF64(s->cornerValues[2 * i + 1]);
      }
      break;
    }
    case kKindRegion:
      WriteRegion(out, *this);
      break;
    case kKindText:
    case kKindCurveText: {
      WriteVertexList(out, c);
      static const CTextData kEmpty;
      const CTextData* t = GetTextData() ? GetTextData() : &kEmpty;
      out.WriteString(t->text);
      WritePoint(out, t->insertion);
      WritePoint(out, t->alignment);
      out.WriteF64(t->rotation);
      out.WriteF64(t->width);
      out.WriteI32(t->alignCode);
      WriteTextStyle(out, t->style);
      break;
    }
    case kKindRichText: {
      WriteVertexList(out, c);
      static const CRichTextData kEmpty;
      const auto* r = dynamic_cast<const CRichTextData*>(payload_.get());
      if (!r) r = &kEmpty;
      WriteBlob(out, r->rtf);
      WritePoint(out, r->centre);
      for (double v : {r->width, r->height, r->angle, r->textScale, r->margin}) out.WriteF64(v);
      out.WriteI32(r->opaque);
      r->transform.Write(out);
      break;
    }
    case kKindRaster: {
      WriteVertexList(out, c);
      static const CRasterData kEmpty;
      const auto* r = dynamic_cast<const CRasterData*>(payload_.get());
      if (!r) r = &kEmpty;
      WritePoint(out, r->centre);
      for (double v : {r->width, r->height, r->angle}) out.WriteF64(v);
      out.WriteString(r->path);
      out.WriteI32(r->embedded);
      out.WriteI32(r->reserved);
      if (r->embedded != 0) WriteBlob(out, r->EncodedPicture());
      r->transform.Write(out);
      break;
    }
    case kKindBlockRef: {
      WriteVertexList(out, c);
      const CBlockRefData* b = GetBlockRefData();
      out.WriteString(b ? b->blockName : std::string());
      out.WriteF64(b ? b->offsetX : 0.0);
      out.WriteF64(b ? b->offsetY : 0.0);
      out.WriteF64(b ? b->unitScale : 1.0);
      (b ? b->transform : CMatrix2D{}).Write(out);
      if (b && b->attributes) {
        b->attributes->Write(out, false, snapshot);
      } else {
        CQvxCurves(CQvxCurves::ChildTag{}).Write(out, false, snapshot);
      }
      break;
    }
    case kKindAttribute: {
      WriteVertexList(out, c);
      static const CAttributeData kEmpty;
      const CAttributeData* a = GetAttributeData() ? GetAttributeData() : &kEmpty;
      out.WriteString(a->tag);
      out.WriteString(a->prompt);
      out.WriteString(a->value);
      for (uint8_t v : {a->instance, a->hidden, a->fixed, a->reserved, a->option}) out.WriteU8(v);
      out.WriteI16(a->valueType);
      out.WriteI16(a->optionWord);
      WritePoint(out, a->insertion);
      WritePoint(out, a->alignment);
      out.WriteF64(a->rotation);
      out.WriteF64(a->width);
      out.WriteI32(a->alignCode);
      WriteTextStyle(out, a->style);
      break;
    }
    case kKindXref: {
      WriteVertexList(out, c);
      static const CXrefData kEmpty;
      const CXrefData* x = GetXrefData() ? GetXrefData() : &kEmpty;
      out.WriteString(x->fileName);
      out.WriteI16(x->pathMode);
      out.WriteI16(x->overlay);
      for (double v : {x->offsetX, x->offsetY, x->unitScale}) out.WriteF64(v);
      x->transform.Write(out);
      x->layerStates.Write(out);
      break;
    }
    case kKindPrintArea: {
      WriteVertexList(out, c);
      // Backups write on a worker thread: this one never asks the printer.
      static const CPrintAreaData kEmpty{CPrintAreaData::NoPrinter{}};
      const CPrintAreaData* p = GetPrintAreaData() ? GetPrintAreaData() : &kEmpty;
      out.WriteString(p->name);
      out.WriteString(p->description);
      out.WriteU8(p->reserved);
      out.WriteU8(p->fullDrawing);
      out.WriteU8(p->active);
      out.WriteString(p->paperFormat);
      out.WriteU8(p->rotated);
      for (double v : {p->width, p->height, p->centre.x, p->centre.y, p->angle}) out.WriteF64(v);
      out.WriteU8(p->clipping);
      out.WriteU8(p->centred);
      for (double v : {p->leftMargin, p->bottomMargin, p->scale, p->unitFactor, p->overlapX, p->overlapY})
        out.WriteF64(v);
      out.WriteU8(p->fanfold);
      out.WriteU8(p->markers);
      out.WriteU8(p->firstCell);
      out.WriteBytes(p->printerSettings.data(), p->printerSettings.size());
      out.WriteU8(p->rasterFile);
      out.WriteString(p->rasterFileName);
      out.WriteString(p->rasterExtension);
      out.WriteI16(p->rasterColourMode);
      out.WriteI16(p->rasterResolution);
      out.WriteF64(p->rasterMarginX);
      out.WriteF64(p->rasterMarginY);
      out.WriteU8(p->blackLines);
      break;
    }
    default:
      if (IsDimension()) {
        // A dimension is written by its kind alone: without its handlers (or
        // its payload) there is no record that would read back.
        const DimensionKindHandlers* kind = GetDimensionKindHandlers(kind_);
        const auto* d = dynamic_cast<const CDimensionData*>(payload_.get());
        if (!kind || !d) return false;
        WriteVertexList(out, c);
        if (!kind->write(out, *d)) return false;
      }
      break;
  }
  return true;
}

bool CQvxCurve::Read(ByteReader& in, CQvxCurves* collection, const EntityReadContext& ctx) {
  if (kind_ != 0) Reset(false, false);
  SetChanged(true);
  int16_t reserved = 0;
  // The header with its whole scale, the erased mark of a snapshot and the
  // CAM flag, in one take.
  constexpr size_t kHeaderBytes = 20;
  const size_t at = in.Position();
  RecordFields head;
  bool tailTaken = false;
  uint8_t hasCam = 0;
  if (!ctx.halfScale && head.Take(in, kHeaderBytes + (ctx.snapshot ? 2 : 0) + (ctx.camFlag ? 1 : 0))) {
    head.Get(id_).Get(kind_).Get(layer_).Get(linetype_).Get(lineweight_).Get(colour_).Get(reserved);
    head.Get(linetypeScale_);
    if (ctx.snapshot) head.Get(erased_);
    if (ctx.camFlag) head.Get(hasCam);
    tailTaken = true;
    // Refused where a field-by-field read refuses it.
    if (kind_ < 0 || kind_ > kKindLast) {
      in.Seek(at + kHeaderBytes);
      return Refuse(in);
    }
  } else if (!in.ReadI32(id_) || !in.ReadI16(kind_) || !in.ReadI16(layer_) || !in.ReadI16(linetype_) ||
             !in.ReadI16(lineweight_) || !in.ReadI16(colour_) || !in.ReadI16(reserved)) {
    return false;
  } else if (ctx.halfScale) {
    // The old header ends in the low half of the scale; the high half stays 1.0's.
    uint16_t low = 0;
    if (!in.ReadU16(low)) return false;
    uint32_t bits = 0;
    const float one = 1.0f;
    std::memcpy(&bits, &one, 4);
    bits = (bits & 0xFFFF0000u) | low;
    std::memcpy(&linetypeScale_, &bits, 4);
  } else if (!in.ReadF32(linetypeScale_)) {
    return false;
  }
  if (kind_ < 0 || kind_ > kKindLast) return Refuse(in);
  // Style indices outside the tables fall back to the layer's values.
  const EntityReadContext::TableSizes tables = ctx.tables.known ? ctx.tables : EntityReadContext::SizesOf(collection);
  if (tables.layers >= 0 && (layer_ < 0 || layer_ >= tables.layers)) layer_ = 0;
  // -3 is the continuous line, which has no table entry.
  if (linetype_ < -3 || (tables.linetypes >= 0 && linetype_ >= tables.linetypes)) linetype_ = -1;
  if (lineweight_ < -2) lineweight_ = -1;
  if (colour_ < -2 || colour_ > 255) colour_ = 7;
  if (!std::isfinite(linetypeScale_)) linetypeScale_ = 1.0f;
  if (ctx.snapshot && !tailTaken && !in.ReadI16(erased_)) return false;
  if (ctx.camFlag) {
    if (!tailTaken && !in.ReadU8(hasCam)) return false;
    if (hasCam == 1) {
      CamSlot() = std::make_unique<CQvxCurveCamData>();
      // A CAM record that cannot be read leaves no way to find the next field.
      if (!CamIfAny()->Read(in, ctx.snapshot, ctx.sourcePath)) return Refuse(in);
    } else if (hasCam != 0) {
      return Refuse(in);
    }
  }

  switch (kind_) {
    case kKindLine:
    case kKindConstructionLine:
    case kKindRay: {
      double ends[4];
      if (!ReadFiniteRun(in, ends, 4)) return false;
      if (!curve_ && !extras_ && !(flags_ & kIndexed)) {
        // Nothing for the setter to clear or tell: the line alone, as a
        // vertex list is taken.
        curve_ = ::NewLine(GeoPoint{ends[0], ends[1]}, GeoPoint{ends[2], ends[3]});
        return curve_ != nullptr;
      }
      return SetAsLine(CPoint2D(ends[0], ends[1]), CPoint2D(ends[2], ends[3]));
    }
    case kKindArc:
    case kKindPolyline:
      return ReadVertexList(in, curve_);
    default:
      return ReadKindData(in, collection, ctx);
  }
}

EntityReadContext::TableSizes EntityReadContext::SizesOf(const CQvxCurves* collection) {
  TableSizes sizes;
  sizes.known = true;
  if (collection && collection->GetLayers()) sizes.layers = collection->GetLayers()->GetSize();
  if (collection && collection->GetLinetypes()) sizes.linetypes = collection->GetLinetypes()->GetCount();
  return sizes;
}

bool CQvxCurve::ReadKindData(ByteReader& in, CQvxCurves* collection, const EntityReadContext& ctx) {
  switch (kind_) {
    case kKindCircle: {
      CPoint2D c;
      double radius = 0, start = 0, sweep = 0;
      int32_t direction = 0;
      if (!ReadPoint(in, c) || !ReadFinite(in, radius) || !ReadFinite(in, start) || !ReadFinite(in, sweep) ||
          !in.ReadI32(direction))
        return false;
      return SetAsArc(c, radius, start, sweep, direction);
    }
    case kKindSpline: {
      int32_t m = 0;
      if (!ReadCount(in, 16, m)) return false;
      CPointArray points;
      for (int32_t i = 0; i < m; ++i) {
        CPoint2D p;
        if (!ReadPoint(in, p)) return false;
        points.AddPoint(p.x, p.y);
      }
      int32_t endTangents = 0, closed = 0;
      CPoint2D t0, t1;
      if (!in.ReadI32(endTangents) || !in.ReadI32(closed) || !ReadPoint(in, t0) || !ReadPoint(in, t1)) return false;
      kind_ = kKindSpline;
      if (endTangents) return MakeSpline(points, t0, t1);
      if (closed) return MakeClosedSpline(points);
      return MakeSplineFromPoints(points);
    }
    case kKindEllipse:
    case kKindEllipticalArc: {
      CPoint2D c;
      double r1 = 0, r2 = 0, rot = 0, start = 0, end = 0;
      if (!ReadPoint(in, c) || !ReadFinite(in, r1) || !ReadFinite(in, r2) || !ReadFinite(in, rot)) return false;
      if (kind_ == kKindEllipse) return MakeEllipse(c, r1, r2, rot);
      if (!ReadFinite(in, start) || !ReadFinite(in, end)) return false;
      return MakeEllipticalArc(c, r1, r2, rot, start, end, true, true);
    }
    case kKindPoint: {
      CPoint2D p;
      int32_t style = 0, style2 = 0;
      double size = 0, further = 0;
      std::string symbol;
      if (!ReadPoint(in, p) || !in.ReadI32(style) || !in.ReadI32(style2) || !ReadFinite(in, size) ||
          !ReadFinite(in, further) || !in.ReadString(symbol))
        return false;
      return MakePoint(p, style, style2, size, symbol, further);
    }
    case kKindSmartShape: {
      CSmartShapeData shape;
      if (!in.ReadI32(shape.style)) return false;
      for (int i = 0; i < 4; ++i) {
        if (!ReadPoint(in, shape.corners[i]) || !ReadFinite(in, shape.cornerValues[2 * i]) ||
            !ReadFinite(in, shape.cornerValues[2 * i + 1]))
          return false;
      }
      return MakeSmartShape(shape);
    }
    case kKindRegion: {
      auto r = std::make_unique<CRegionData>();
      uint8_t copied = 0;
      int32_t loops = 0;
      if (!ReadPoint(in, r->seedX, r->seedY) || !in.ReadU8(r->seedFlag) || !in.ReadI16(r->fillColour) ||
          !in.ReadU8(r->transparency) || !in.ReadU8(copied) || !in.ReadI16(r->hatchStyle) ||
          !in.ReadU8(r->outlineFlag) || !ReadFinite(in, r->hatchScale) || !ReadFinite(in, r->hatchAngle) ||
          !ReadVertexList(in, curve_) || !ReadCount(in, kVertexListMinSize, loops))
        return false;
      if (r->hatchStyle < -1 ||
          (collection && collection->GetHatchStyles() && r->hatchStyle >= collection->GetHatchStyles()->GetCount()))
        r->hatchStyle = -1;
      for (int32_t i = 0; i < loops; ++i) {
        auto loop = std::make_unique<CQvxCurve>(-1);
        GeoCurvePtr lc;
        if (!ReadVertexList(in, lc)) return false;
        loop->SetKind(kKindPolyline);
        loop->SetCurve(std::move(lc));
        loop->CopyStyle(*this);
        r->loops.push_back(std::move(loop));
      }
      payload_ = std::move(r);
      return true;
    }
    case kKindText:
    case kKindCurveText: {
      if (!ReadVertexList(in, curve_)) return false;
      auto t = std::make_unique<CTextData>();
      if (!in.ReadString(t->text) || !ReadPoint(in, t->insertion) || !ReadPoint(in, t->alignment) ||
          !ReadFinite(in, t->rotation) || !ReadFinite(in, t->width) ||
          !ReadTextPlacement(in, t->alignCode, t->style, ctx.sourcePath))
        return false;
      payload_ = std::move(t);
      return true;
    }
    case kKindRichText: {
      if (!ReadVertexList(in, curve_)) return false;
      auto r = std::make_unique<CRichTextData>();
      if (!ReadBlob(in, r->rtf) || !ReadPoint(in, r->centre) || !ReadFinite(in, r->width) ||
          !ReadFinite(in, r->height) || !ReadFinite(in, r->angle) || !ReadFinite(in, r->textScale) ||
          !ReadFinite(in, r->margin) || !in.ReadI32(r->opaque) || !ReadTransform(in, r->transform))
        return false;
      payload_ = std::move(r);
      UpdateRichTextOutline();
      return true;
    }
    case kKindRaster: {
      if (!ReadVertexList(in, curve_)) return false;
      auto r = std::make_unique<CRasterData>();
      if (!ReadPoint(in, r->centre) || !ReadFinite(in, r->width) || !ReadFinite(in, r->height) ||
          !ReadFinite(in, r->angle) || !in.ReadString(r->path) || !in.ReadI32(r->embedded) || !in.ReadI32(r->reserved))
        return false;
      if (r->embedded != 0 && !ReadBlob(in, r->pictureBytes)) return false;
      if (!ReadTransform(in, r->transform)) return false;
      // A picture that cannot be had draws as its outline.
      r->LoadPicture();
      payload_ = std::move(r);
      UpdateRasterOutline();
      return true;
    }
    case kKindBlockRef: {
      if (!ReadVertexList(in, curve_)) return false;
      auto b = std::make_unique<CBlockRefData>(collection);
      if (!in.ReadString(b->blockName) || !ReadFinite(in, b->offsetX) || !ReadFinite(in, b->offsetY) ||
          !ReadFinite(in, b->unitScale) || !ReadTransform(in, b->transform))
        return false;
      CQvxCurves::ReadOptions options;
      options.snapshot = ctx.snapshot;
      options.sourcePath = std::string(ctx.sourcePath);
      options.resolveReferences = ctx.resolveReferences;
      if (!b->attributes->Read(in, options)) return Refuse(in);
      payload_ = std::move(b);
      return true;
    }
    case kKindAttribute: {
      if (!ReadVertexList(in, curve_)) return false;
      auto a = std::make_unique<CAttributeData>();
      if (!in.ReadString(a->tag) || !in.ReadString(a->prompt) || !in.ReadString(a->value) ||
          !in.ReadU8(a->instance) || !in.ReadU8(a->hidden) || !in.ReadU8(a->fixed) || !in.ReadU8(a->reserved) ||
          !in.ReadU8(a->option) || !in.ReadI16(a->valueType) || !in.ReadI16(a->optionWord) ||
          !ReadPoint(in, a->insertion) || !ReadPoint(in, a->alignment) || !ReadFinite(in, a->rotation) ||
          !ReadFinite(in, a->width) || !ReadTextPlacement(in, a->alignCode, a->style, ctx.sourcePath))
        return false;
      payload_ = std::move(a);
      return true;
    }
    case kKindXref: {
      if (!ReadVertexList(in, curve_)) return false;
      auto x = std::make_unique<CXrefData>();
      if (!in.ReadString(x->fileName) || !in.ReadI16(x->pathMode) || !in.ReadI16(x->overlay) ||
          !ReadFinite(in, x->offsetX) || !ReadFinite(in, x->offsetY) || !ReadFinite(in, x->unitScale) ||
          !ReadTransform(in, x->transform))
        return false;
      if (!x->layerStates.Read(in, ctx.sourcePath)) return Refuse(in);
      payload_ = std::move(x);
      return true;
    }
    case kKindPrintArea: {
      if (!ReadVertexList(in, curve_)) return false;
      auto p = std::make_unique<CPrintAreaData>();
      if (!in.ReadString(p->name) || !in.ReadString(p->description) || !in.ReadU8(p->reserved) ||
          !in.ReadU8(p->fullDrawing) || !in.ReadU8(p->active) || !in.ReadString(p->paperFormat) ||
          !in.ReadU8(p->rotated) || !ReadFinite(in, p->width) || !ReadFinite(in, p->height) ||
          !ReadPoint(in, p->centre) || !ReadFinite(in, p->angle) || !in.ReadU8(p->clipping) ||
          !in.ReadU8(p->centred))
        return false;
      for (double* v : {&p->leftMargin, &p->bottomMargin, &p->scale, &p->unitFactor, &p->overlapX, &p->overlapY})
        if (!ReadFinite(in, *v)) return false;
      if (!in.ReadU8(p->fanfold) || !in.ReadU8(p->markers) || !in.ReadU8(p->firstCell) ||
          !in.ReadBytes(p->printerSettings.data(), p->printerSettings.size()) || !in.ReadU8(p->rasterFile) ||
          !in.ReadString(p->rasterFileName) || !in.ReadString(p->rasterExtension) ||
          !in.ReadI16(p->rasterColourMode) || !in.ReadI16(p->rasterResolution) ||
          !ReadFinite(in, p->rasterMarginX) || !ReadFinite(in, p->rasterMarginY) || !in.ReadU8(p->blackLines))
        return false;
      payload_ = std::move(p);
      return true;
    }
    default:
      break;
  }
  if (IsDimension()) {
    const DimensionKindHandlers* kind = GetDimensionKindHandlers(kind_);
    if (!kind || !ReadVertexList(in, curve_)) return Refuse(in);
    std::unique_ptr<CDimensionData> d = kind->read(in, ctx.sourcePath, nullptr);
    if (!d) return Refuse(in);
    payload_ = std::move(d);
  }
  // Kinds 0 and 24 carry no data.
  return true;
}
