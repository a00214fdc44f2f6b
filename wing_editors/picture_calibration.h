#pragma once
// Preparing a plan picture for the wing's background: crop, quarter turns,
// a rib made vertical, flips, and the two calibration points (the root of
// the trailing edge and the rightmost point of the right half panel), in
// picture pixels. Every picture is held with 8 bits per pixel.

#include <optional>
#include <string>

#include "imaging/image.h"

namespace wing_editors {

enum class CalibrationMode { Idle = 0, CropFirst, CropSecond, CalibrationFirst, CalibrationSecond, RibTrailingEdge, RibLeadingEdge };

struct PixelPoint {
  int x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// Pictures narrower or lower than this cannot be calibrated.
inline constexpr int kMinCalibrationPictureSide = 10;
// A scan of a whole plan may be larger than the default decode cap.
inline constexpr uint64_t kMaxCalibrationPixels = 150'000'000ull;
// Drawings are rendered to about this many pixels whatever their size.
inline constexpr double kDrawingRenderPixels = 4'000'000.0;

class CPictureCalibration {
 public:
  // False (no picture kept) for an invalid or too small picture.
  bool SetPicture(imaging::Image picture);
  // A picture file; false with the reason when it cannot be read or is too small.
  bool LoadFile(const std::string& path, std::string* error);
  bool HasPicture() const { return picture_.IsValid(); }
  const imaging::Image& Picture() const { return picture_; }
  // Replaces the picture by one of half its size (a bitmap could not be made).
  void HalvePicture();

  CalibrationMode Mode() const { return mode_; }
  void Start(CalibrationMode mode);
  // Back to idle from any mode; true when a mode was active.
  bool Abandon();
  // A click in picture pixels. The text id of a message to show, or 0.
  int Click(PixelPoint p);

  void Rotate(double degrees);
  void FlipHorizontal();
  void FlipVertical();
  // The turn that makes the rib from the trailing-edge point to the
  // leading-edge point vertical (0 for one already going straight up).
  static double RibRotation(PixelPoint trailingEdge, PixelPoint leadingEdge);

  bool Calibrated() const { return calibrated_; }
  PixelPoint First() const { return first_; }
  PixelPoint Second() const { return second_; }
  PixelPoint CropCorner() const { return cropCorner_; }
  PixelPoint RibTrailingEdge() const { return ribTrailingEdge_; }
  int StatusTextId() const;
  bool OkEnabled() const { return mode_ == CalibrationMode::Idle && calibrated_; }
  // The text id refusing the points at OK, or 0.
  int CheckPoints() const;
  // Written in the format of the path's extension, through a temporary
  // file; false with the reason.
  bool Save(const std::string& path, std::string* error) const;

  int transparency = -1;  // fade towards white, 0 to 255

 private:
  imaging::Image picture_;
  CalibrationMode mode_ = CalibrationMode::Idle;
  PixelPoint cropCorner_, ribTrailingEdge_, first_, second_;
  bool calibrated_ = false;
};

}  // namespace wing_editors
