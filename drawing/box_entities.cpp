// Rich-text boxes (kind 15) and raster images (kind 16): their outlines,
// the box made from a text, and the picture of an image.

#include <cmath>

#include "platform/string_table.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curve.h"
#include "platform/paths.h"

namespace {

using drawing::CurrentLinearTolerance;
using drawing::NewPolylineFromXY;
using drawing::PolylineAddXY;

// Angles and sizes below this count as zero.
constexpr double kZero = 1e-7;

// Builds a closed polyline of five points, the last repeating the first. Each corner is rotated,
// then transformed, and only then moved by the centre, so rotation and transform act on offsets
// from the centre. With w 4, h 2, a quarter turn, an identity transform and centre (10, 5), the
// corner (-2, 1) becomes (-1, -2) and ends at (9, 3).
void SetBoxOutline(CQvxCurve& e, const CPoint2D& centre, double w, double h, double angle, const CMatrix2D& transform) {
  // A box of no size still gets an outline that can be seen and picked.
  if (std::fabs(w) < kZero) w = 10 * CurrentLinearTolerance();
  if (std::fabs(h) < kZero) h = 10 * CurrentLinearTolerance();
  const bool rotated = std::fabs(angle) > kZero;
  const double c = std::cos(angle), s = std::sin(angle);
  const std::pair<double, double> corners[] = {{-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2},
                                               {-w / 2, h / 2}};
  GeoCurvePtr outline;
  for (auto [x, y] : corners) {
    if (rotated) {
      // Kept apart because the next line still needs the unrotated x.
      const double rx = x * c - y * s;
      y = x * s + y * c;
      x = rx;
    }
    transform.TransformXY(x, y);
    x += centre.x;
    y += centre.y;
    if (!outline)
      outline = NewPolylineFromXY(x, y);
    else
      PolylineAddXY(outline.get(), x, y);
  }
  e.SetCurve(std::move(outline));
}

}  // namespace

// Null without a payload or with one of another type; the outline updates below rely on this to do
// nothing for other entities.
CRichTextData* CQvxCurve::GetRichText() const { return dynamic_cast<CRichTextData*>(payload_.get()); }
CRasterData* CQvxCurve::GetRaster() const { return dynamic_cast<CRasterData*>(payload_.get()); }

void CQvxCurve::UpdateRichTextOutline() {
  if (const CRichTextData* r = GetRichText()) SetBoxOutline(*this, r->centre, r->width, r->height, r->angle, r->transform);
}

void CQvxCurve::UpdateRasterOutline() {
  if (const CRasterData* r = GetRaster()) SetBoxOutline(*this, r->centre, r->width, r->height, r->angle, r->transform);
}

// The transform in values is not taken over, so the box starts with the default one. Payload and
// kind are set before the outline is updated, since the update finds the box through the payload.
void CQvxCurve::MakeRichText(std::span<const uint8_t> rtf, const CRichTextData& values) {
  ClearGeometry();
  auto box = std::make_unique<CRichTextData>();
  box->rtf.assign(rtf.begin(), rtf.end());
  box->centre = values.centre;
  box->width = values.width;
  box->height = values.height;
  box->angle = values.angle;
  box->textScale = values.textScale;
  box->margin = values.margin;
  box->opaque = values.opaque;
  payload_ = std::move(box);
  kind_ = drawing::kKindRichText;
  UpdateRichTextOutline();
  SetChanged(true);
  InvalidateCaches();
}

// Picture and aspect are reset first, so a failure leaves no picture and an aspect of 1. The error
// text is written only on failure, and a null pointer is accepted.
void CRasterData::LoadPicture(std::string* error) {
  picture.reset();
  aspect = 1.0;
  std::optional<imaging::Image> image;
  std::string reason;
  if (embedded != 0) {
    // The name the picture was embedded from says whether it is camera raw.
    imaging::DecodeOptions options;
    options.cameraRaw = imaging::TypeFromPath(path) == imaging::ImageType::Raw;
    image = imaging::Decode(pictureBytes, &reason, options);
  } else if (!path.empty() && platform::paths::FileExists(path)) {
    image = imaging::LoadFile(path, &reason);
  } else {
    reason = path.empty() ? platform::LoadText(platform::text_id::kImageNamesNoFile) : platform::FormatText(platform::text_id::kImageFileMissing, path);
  }
  if (!image || !image->IsValid()) {
    if (error) *error = reason;
    return;
  }
  // Taken before the image is moved away below; 800 by 400 pixels give 2.
  aspect = static_cast<double>(image->Width()) / image->Height();
  picture = std::make_shared<const imaging::Image>(std::move(*image));
}

// Stored bytes are returned unchanged; only a picture without them is encoded, in the type its
// path suggests. The result is empty when there is no picture or that type cannot be encoded.
std::vector<uint8_t> CRasterData::EncodedPicture() const {
  if (!pictureBytes.empty() || !HasPicture()) return pictureBytes;
  std::vector<uint8_t> bytes;
  const imaging::ImageType type = imaging::TypeFromPath(path);
  if (imaging::CanEncode(type)) imaging::Encode(*picture, type, bytes);
  return bytes;
}
