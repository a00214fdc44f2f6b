#pragma once
// The picture laid under a CAD drawing (a scanned plan, say): where it lies
// in drawing coordinates, how it maps onto its pixels, and what the drawing
// keeps to paint it quickly. Each drawing holds its own picture in memory;
// its file section carries the picture as TIFF bytes.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "geometry/rect_d.h"
#include "imaging/image.h"
#include "platform/byte_stream.h"

class CBackgroundImage {
 public:
  // Pictures are encoded in the section with this type.
  static constexpr imaging::ImageType kSectionType = imaging::ImageType::Tiff;

  CBackgroundImage() = default;
  CBackgroundImage(const CBackgroundImage&) = delete;
  CBackgroundImage& operator=(const CBackgroundImage&) = delete;

  // A picture is loaded, or a section's picture that could not be decoded
  // is kept to be written back as it was read.
  bool IsPresent() const { return picture != nullptr || !undecodedBytes.empty(); }
  bool HasPicture() const { return picture != nullptr; }

  // The section of the drawing file. Writing never changes the picture, so
  // the backup worker may write while the view paints.
  void Write(platform::ByteWriter& out) const;
  // A picture that cannot be decoded is kept as bytes (reason in error, the
  // read still succeeds); only a short or damaged section fails.
  bool Read(platform::ByteReader& in, std::string* error = nullptr);

  // Takes the picture and lays it out: pixel rectangle, the mapping of the
  // placement onto it, the cached bitmap dropped and a refresh forced.
  void SetPicture(std::shared_ptr<const imaging::Image> image);
  // Frees the picture and forgets the path, the placement copy, the stored
  // fade colour and the cache.
  void Clear();

  // The picture drawn at grey level (0 its own colours, 255 white): palette
  // pictures get their palette faded; full-colour pictures are drawn as
  // they are. Built once per picture and level.
  std::shared_ptr<const imaging::Image> FadedPicture(int greyLevel);

  // The picture's lines (its dark palette entries) drawn in this colour (red
  // in the low byte), negative for the picture's own colours; the next draw
  // recolours.
  void SetLineColour(int64_t colour);
  int64_t LineColour() const { return lineColour_; }
  // Each component c becomes L + (255 - L) x c / 255, truncated: black takes
  // the line colour L, white stays white.
  static void RecolourLines(std::vector<RgbQuad>& palette, uint32_t colour);

  // Fading a palette towards a colour (red in the low byte): each component
  // c becomes 255 - (255 - c) x (1 - C / 255), truncated; 0 keeps it.
  static void FadePalette(std::vector<RgbQuad>& palette, uint32_t colour);

  std::string path;  // the picture's file; empty for one read from a drawing file
  std::shared_ptr<const imaging::Image> picture;
  std::vector<uint8_t> undecodedBytes;
  CRectD placement;
  CRectD placementCopy;
  geometry::DeviceRect pixelRect;
  CViewMapping mapping;
  double sizePerPixel = 1.0;
  double resolution = 0.0;
  uint32_t fadeColour = 0;  // kept with the section
  int drawnFadeLevel = -1;  // -1 forces the next draw to fade

 private:
  int64_t lineColour_ = -1;
  // The cache is made and read by the painting thread only.
  std::shared_ptr<const imaging::Image> faded_;
};
