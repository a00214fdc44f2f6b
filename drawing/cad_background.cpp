// The background picture of a CAD drawing: loading from a picture file,
// laying it out and clearing it.

#include <cmath>

#include "drawing/cad_drawing.h"
#include "drawing/drawing_services.h"
#include "platform/trace_log.h"

namespace {

// The colour is reset here because the shared picture is const from then on. Null means the load
// failed.
std::shared_ptr<const imaging::Image> LoadPicture(const std::string& path, std::string& error) {
  auto image = imaging::LoadFile(path, &error);
  if (!image) return nullptr;
  // The background is always drawn opaque.
  image->transparentColour.reset();
  return std::make_shared<const imaging::Image>(std::move(*image));
}

}  // namespace

// Placement and picture must be set before this call. The collection gets the rectangle first and
// recomputes its extents afterwards.
void CCadDrawing::LayOutBackground() {
  background.SetPicture(background.picture);
  if (collection_) {
    collection_->backgroundRect = background.placement;
    collection_->RecomputeExtents(false);
  }
}

// 800 by 600 pixels at 0.5 give a right edge of 400 and a top of 300.
void CCadDrawing::PlaceBackgroundAtOrigin(const imaging::Image& picture, double sizePerPixel) {
  background.placement.left = 0;
  background.placement.bottom = 0;
  background.placement.right = picture.Width() * sizePerPixel;
  background.placement.top = picture.Height() * sizePerPixel;
}

// A failed load changes nothing in the background, because the fields are set only after the test.
int CCadDrawing::LoadBackgroundImage(double sizePerPixel) {
  auto picture = LoadPicture(background.path, lastError_);
  if (!picture) return 0;
  PlaceBackgroundAtOrigin(*picture, sizePerPixel);
  background.sizePerPixel = sizePerPixel;
  background.picture = std::move(picture);
  LayOutBackground();
  return 1;
}

int CCadDrawing::LoadBackground(bool newPlacement) {
  auto picture = LoadPicture(background.path, lastError_);
  if (!picture) return 0;
  background.resolution = picture->dpiX;
  // At 254 dpi this gives 0.1, and a unit factor of 10 then makes it 0.01. The calibration sees
  // the value before that division.
  double size = background.resolution > 0 ? 25.4 / background.resolution : 1.0;
  if (const auto& calibration = drawing::GetServices().pixelCalibration) size = calibration(background.path, size);
  if (collection_ && collection_->unitFactor > 0) size /= collection_->unitFactor;
  if (newPlacement) {
    PlaceBackgroundAtOrigin(*picture, size);
  } else {
    // The kept rectangle decides, replacing the size computed above: a width of 400 over 800
    // pixels gives 0.5.
    size = background.placement.Width() / picture->Width();
  }
  background.sizePerPixel = size;
  background.picture = std::move(picture);
  LayOutBackground();
  return 1;
}

void CCadDrawing::ClearBackground() {
  background.Clear();
  rasterLineColour = -1;
  if (collection_) collection_->backgroundRect.SetNull();
}

// The palette index is resolved at the time of the call, so a later change of rasterLineColour
// needs another call; a negative index passes -1.
void CCadDrawing::SetRasterLineColor() {
  background.SetLineColour(rasterLineColour >= 0 ? static_cast<int64_t>(palette.GetPaletteColor(rasterLineColour)) : -1);
}

void CCadDrawing::ReadBackgroundSection(platform::ByteReader& in, bool& ok) {
  std::string problem;
  ok = background.Read(in, &problem);
  if (!problem.empty()) LogTrace(problem);
  if (ok && background.HasPicture()) {
    background.resolution = background.picture->dpiX;
    // Derived from the placement just read, not from the resolution, so the picture keeps its
    // stored width.
    background.sizePerPixel = background.placement.Width() / background.picture->Width();
    LayOutBackground();
  }
}
