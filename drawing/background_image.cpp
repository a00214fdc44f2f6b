/*
 * Holds a drawing's background picture, reads and writes its file section, and prepares the
 * recoloured, faded copy used for painting. Read ends in SetPicture, or keeps the raw bytes when
 * decoding fails, and Write turns either back into a section. FadedPicture builds its result on
 * demand and caches it; resetting drawnFadeLevel to -1 is what makes it build again.
 */
#include "drawing/background_image.h"
#include "platform/string_table.h"

#include <algorithm>

namespace {

// The section's pictures are refused past this many pixels before decoding.
constexpr uint64_t kMaxBackgroundPixels = imaging::kDefaultMaxPixels;

}  // namespace

void CBackgroundImage::Write(platform::ByteWriter& out) const {
  std::vector<uint8_t> encoded;
  const std::vector<uint8_t>* bytes = &undecodedBytes;
  // The picture itself never carries the fade (that lives in the cache), so
  // it is written with its own colours.
  if (picture && imaging::Encode(*picture, kSectionType, encoded)) bytes = &encoded;
  // With no bytes to store, the section is just the flag 0, which Read accepts as a drawing
  // without a picture.
  if (!IsPresent() || bytes->empty()) {
    out.WriteI32(0);
    return;
  }
  out.WriteI32(1);
  placement.Save(out);
  out.WriteU32(fadeColour);
  out.WriteI32(static_cast<int32_t>(bytes->size()));
  out.WriteBytes(bytes->data(), bytes->size());
}

bool CBackgroundImage::Read(platform::ByteReader& in, std::string* error) {
  Clear();
  int32_t flag = 0;
  if (!in.ReadI32(flag)) return false;
  if (flag == 0) return true;
  int32_t size = 0;
  CRectD place;
  uint32_t fade = 0;
  std::vector<uint8_t> bytes;
  // Values go into locals first, so a section that ends early leaves the members as Clear left
  // them.
  if (!place.Load(in) || !in.ReadU32(fade) || !in.ReadI32(size)) return false;
  if (size < 0 || !in.CheckCount(size, 1) || !in.ReadBytes(bytes, static_cast<size_t>(size))) {
    in.Fail();
    return false;
  }
  // The placement must be set before SetPicture, which builds the pixel mapping from it.
  placement = place;
  fadeColour = fade;
  imaging::DecodeOptions options;
  options.maxPixels = kMaxBackgroundPixels;
  std::string reason;
  if (auto image = imaging::Decode(bytes, &reason, options)) {
    SetPicture(std::make_shared<const imaging::Image>(std::move(*image)));
  } else {
    undecodedBytes = std::move(bytes);
    if (error) *error = platform::FormatText(platform::text_id::kBackgroundNotShown, reason);
  }
  return true;
}

void CBackgroundImage::SetPicture(std::shared_ptr<const imaging::Image> image) {
  picture = std::move(image);
  undecodedBytes.clear();
  faded_.reset();
  drawnFadeLevel = -1;
  pixelRect = {};
  if (!picture) return;
  pixelRect = {0, 0, picture->Width(), picture->Height()};
  placementCopy = placement;
  mapping.FitRect(pixelRect, placement, false, 0);
}

void CBackgroundImage::Clear() {
  picture.reset();
  undecodedBytes.clear();
  path.clear();
  placementCopy.SetNull();
  fadeColour = 0;
  lineColour_ = -1;
  faded_.reset();
  drawnFadeLevel = -1;
  pixelRect = {};
}

void CBackgroundImage::FadePalette(std::vector<RgbQuad>& palette, uint32_t colour) {
  const int r = static_cast<int>(colour & 0xff), g = static_cast<int>((colour >> 8) & 0xff),
            b = static_cast<int>((colour >> 16) & 0xff);
  // In whole numbers, so that the truncation is exact: 255 - (255 - c)(255 - f) / 255.
  auto fade = [](uint8_t c, int f) { return static_cast<uint8_t>((255 * 255 - (255 - c) * (255 - f)) / 255); };
  for (RgbQuad& q : palette) {
    q.red = fade(q.red, r);
    q.green = fade(q.green, g);
    q.blue = fade(q.blue, b);
  }
}

void CBackgroundImage::SetLineColour(int64_t colour) {
  // Every negative value is stored as -1, and bits above the three colour bytes are dropped.
  lineColour_ = colour < 0 ? -1 : (colour & 0xFFFFFF);
  drawnFadeLevel = -1;
}

void CBackgroundImage::RecolourLines(std::vector<RgbQuad>& palette, uint32_t colour) {
  const int r = static_cast<int>(colour & 0xff), g = static_cast<int>((colour >> 8) & 0xff),
            b = static_cast<int>((colour >> 16) & 0xff);
  // For c = 100 and l = 200 this is 200 + 55 * 100 / 255 = 221.
  auto tint = [](uint8_t c, int l) { return static_cast<uint8_t>(l + (255 - l) * c / 255); };
  for (RgbQuad& q : palette) {
    q.red = tint(q.red, r);
    q.green = tint(q.green, g);
    q.blue = tint(q.blue, b);
  }
}

std::shared_ptr<const imaging::Image> CBackgroundImage::FadedPicture(int greyLevel) {
  if (!picture) return nullptr;
  greyLevel = std::clamp(greyLevel, 0, 255);
  if (faded_ && greyLevel == drawnFadeLevel) return faded_;
  drawnFadeLevel = greyLevel;
  // Without a palette, or with nothing to change, the cache shares the original instead of copying
  // its pixels.
  if (picture->PaletteSize() == 0 || (greyLevel == 0 && lineColour_ < 0)) {
    faded_ = picture;
    return faded_;
  }
  // The picture is shared and const, so the palette changes go into a copy.
  auto copy = std::make_shared<imaging::Image>(*picture);
  if (lineColour_ >= 0) RecolourLines(copy->Palette(), static_cast<uint32_t>(lineColour_));
  // The multiplication repeats the level in all three components: 128 becomes 0x808080. The line
  // colour is faded along with the other entries.
  FadePalette(copy->Palette(), static_cast<uint32_t>(greyLevel) * 0x010101u);
  faded_ = std::move(copy);
  return faded_;
}
