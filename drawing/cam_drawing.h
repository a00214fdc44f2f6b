#pragma once
// One CAM project: the drawing data of a CAD drawing with the CAM settings
// record in place of the file history and the settings, and the toolpath
// list after the saved view. Reads and writes the ".kv2" file.

#include <cstdint>
#include <vector>

#include "drawing/cad_drawing.h"

class CCamDrawing : public CCadDrawing {
 public:
  static constexpr std::string_view kHeader = "kv2V0.03";

  std::string_view FileTag() const override { return "kv2"; }

  // Value times the unit factor over scale (the collection's unit scale when
  // scale is negative); 1.0 without a collection.
  double ToMillimetres(double value, double scale) const;
  // Minus the left and minus the bottom of the extents of the entity with id
  // 1, the origin of the machine's coordinates; (0, 0) without it.
  CPoint2D GetMachiningOrigin() const;

  CCamDrawingSettings camSettings;
  // The toolpath list section as it was read; until toolpaths are known to
  // the model it is written back byte for byte, and an empty list when none
  // was read.
  std::vector<uint8_t> toolpathSection;

 protected:
  bool ReadSettingsSections(platform::ByteReader& in, const std::string& version,
                            std::string_view sourcePath) override;
  void WriteSettingsSections(platform::ByteWriter& out) const override;
  void ReadTrailingSections(platform::ByteReader& in, std::string_view sourcePath) override;
  void WriteTrailingSections(platform::ByteWriter& out) const override;
};
