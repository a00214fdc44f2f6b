/*
 * Prepares a picture for measuring: it loads, crops, turns and flips it, and records two points
 * along x that give its scale. Start chooses a task, and Click then carries it through its two
 * points by moving the mode on, returning to Idle after the second. Points are in pixels of the
 * current picture, so a crop shifts them, while a turn or a flip drops the calibration. Text ids
 * tell the caller which prompt or refusal to show, with 0 meaning nothing to report.
 */
#include "wing_editors/picture_calibration.h"

#include <cmath>
#include <numbers>

#include "imaging/image_ops.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

namespace wing_editors {

namespace id = platform::text_id;

namespace {
// Points this close along x cannot give a scale.
constexpr int kMinCalibrationSpanPixels = 4;
}  // namespace

// The old picture, calibration and task go first, so a picture that is refused leaves the object
// with none. The picture is kept in 8-bit indexed form, and the size is checked on that form.
bool CPictureCalibration::SetPicture(imaging::Image picture) {
  picture_ = imaging::Image();
  calibrated_ = false;
  mode_ = CalibrationMode::Idle;
  imaging::Image indexed = imaging::ToIndexed8(picture);
  if (!indexed.IsValid() || indexed.Width() < kMinCalibrationPictureSide || indexed.Height() < kMinCalibrationPictureSide)
    return false;
  picture_ = std::move(indexed);
  // A negative value means not yet set; a transparency chosen earlier carries over to the next
  // picture.
  if (transparency < 0) transparency = 128;
  return true;
}

// The pixel limit is handed to the decoder. The error pointer may be null when the picture turns
// out too small.
bool CPictureCalibration::LoadFile(const std::string& path, std::string* error) {
  imaging::DecodeOptions options;
  options.maxPixels = kMaxCalibrationPixels;
  std::optional<imaging::Image> loaded = imaging::LoadFile(path, error, options);
  if (!loaded) {
    picture_ = imaging::Image();
    return false;
  }
  if (!SetPicture(std::move(*loaded))) {
    if (error) *error = platform::LoadText(platform::text_id::kThePictureIsSmallerThan10);
    return false;
  }
  return true;
}

void CPictureCalibration::HalvePicture() {
  if (picture_.IsValid()) picture_ = imaging::Halve(picture_);
}

// Without a picture the request is ignored and the mode stays as it is.
void CPictureCalibration::Start(CalibrationMode mode) {
  if (picture_.IsValid()) mode_ = mode;
}

// The result tells the caller whether there was a task to stop, so the same key can otherwise
// serve another purpose.
bool CPictureCalibration::Abandon() {
  const bool active = mode_ != CalibrationMode::Idle;
  mode_ = CalibrationMode::Idle;
  return active;
}

// The turn that brings the line from trailing to leading edge parallel to y, leading edge at the
// smaller y. From (100,300) to (100,100) the arc tangent is -90 degrees and the result 0. From
// (300,50) to (100,50) it is 180, giving -270, the same as a quarter turn of 90.
double CPictureCalibration::RibRotation(PixelPoint te, PixelPoint le) {
  const double dx = le.x - te.x, dy = le.y - te.y;
  return -std::atan2(dy, dx) * 180.0 / std::numbers::pi - 90.0;
}

// The final click of a task sets Idle before doing its work, so a refusal also ends the task and
// the user has to start it again.
int CPictureCalibration::Click(PixelPoint p) {
  switch (mode_) {
    case CalibrationMode::Idle: return 0;
    case CalibrationMode::CropFirst:
      cropCorner_ = p;
      mode_ = CalibrationMode::CropSecond;
      return 0;
    case CalibrationMode::CropSecond: {
      mode_ = CalibrationMode::Idle;
      // The corners may be clicked in any order, and one beyond the left or top edge counts as the
      // edge. Corners (-5,20) and (200,120) give 0 and 20, so a point at (50,60) moves to (50,40).
      const int left = std::max(std::min(cropCorner_.x, p.x), 0), top = std::max(std::min(cropCorner_.y, p.y), 0);
      imaging::Image cropped = imaging::Crop(picture_, cropCorner_.x, cropCorner_.y, p.x, p.y);
      if (!cropped.IsValid() || cropped.Width() < kMinCalibrationPictureSide ||
          cropped.Height() < kMinCalibrationPictureSide)
        return id::kCannotOpenImage;  // the picture stays as it was
      picture_ = std::move(cropped);
      // The points stay on the same features of the picture.
      for (PixelPoint* q : {&first_, &second_}) {
        q->x -= left;
        q->y -= top;
      }
      return 0;
    }
    case CalibrationMode::CalibrationFirst:
      first_ = p;
      mode_ = CalibrationMode::CalibrationSecond;
      return 0;
    case CalibrationMode::CalibrationSecond:
      second_ = p;
      mode_ = CalibrationMode::Idle;
      // The first point has to lie left of the second; equal x is refused as well.
      if (first_.x < second_.x) {
        calibrated_ = true;
        return 0;
      }
      return id::kCalibrationNeedsRightHalf;
    case CalibrationMode::RibTrailingEdge:
      ribTrailingEdge_ = p;
      mode_ = CalibrationMode::RibLeadingEdge;
      return 0;
    case CalibrationMode::RibLeadingEdge:
      mode_ = CalibrationMode::Idle;
      Rotate(RibRotation(ribTrailingEdge_, p));
      return 0;
  }
  return 0;
}

// The calibration points are not turned with the picture, so they no longer mark the same features
// and must be clicked again.
void CPictureCalibration::Rotate(double degrees) {
  if (!picture_.IsValid()) return;
  imaging::Image turned = imaging::Rotate(picture_, degrees);
  if (turned.IsValid()) picture_ = std::move(turned);
  calibrated_ = false;
}

// Mirroring moves the features away from the stored points, hence the calibration is dropped.
void CPictureCalibration::FlipHorizontal() {
  if (!picture_.IsValid()) return;
  picture_ = imaging::FlipHorizontal(picture_);
  calibrated_ = false;
}

void CPictureCalibration::FlipVertical() {
  if (!picture_.IsValid()) return;
  picture_ = imaging::FlipVertical(picture_);
  calibrated_ = false;
}

// Idle has two texts, depending on whether a calibration is in force.
int CPictureCalibration::StatusTextId() const {
  switch (mode_) {
    case CalibrationMode::Idle: return calibrated_ ? id::kCalibrationReady : id::kCalibrateBeforeOk;
    case CalibrationMode::CropFirst: return id::kCropFirstCornerPrompt;
    case CalibrationMode::CropSecond: return id::kCropSecondCornerPrompt;
    case CalibrationMode::CalibrationFirst: return id::kCalibrationRootPrompt;
    case CalibrationMode::CalibrationSecond: return id::kCalibrationTipPrompt;
    case CalibrationMode::RibTrailingEdge: return id::kRibTrailingEdgePrompt;
    case CalibrationMode::RibLeadingEdge: return id::kRibLeadingEdgePrompt;
  }
  return 0;
}

// The scale comes from x alone, so y is not looked at. With the first point at 10, a second at 14
// is still too near and 15 passes. Points in reverse order give a negative span and fail too.
int CPictureCalibration::CheckPoints() const {
  return second_.x - first_.x > kMinCalibrationSpanPixels ? 0 : id::kCalibrationPointsTooNear;
}

// The format follows from the path, and one that cannot be encoded is refused before any writing
// starts.
bool CPictureCalibration::Save(const std::string& path, std::string* error) const {
  if (!picture_.IsValid()) {
    if (error) *error = platform::LoadText(platform::text_id::kThereIsNoPicture);
    return false;
  }
  const imaging::ImageType type = imaging::TypeFromPath(path);
  if (!imaging::CanEncode(type)) {
    if (error) *error = platform::LoadText(platform::text_id::kPicturesCannotBeWrittenInThis);
    return false;
  }
  return imaging::SaveFile(picture_, path, type, error);
}

}  // namespace wing_editors
