#pragma once
// The small settings records saved with each drawing: the base point that
// external references to the drawing place at their insertion point, the
// drawing's linear tolerance and, for CAM projects, the stock block.

#include <cstdint>
#include <string_view>

#include "geometry/point2d.h"
#include "platform/byte_stream.h"

class CDrawingSettings {
 public:
  CDrawingSettings();
  virtual ~CDrawingSettings() = default;

  // Version "v1.01": base point, tolerance.
  void Write(platform::ByteWriter& out) const;
  // Refuses versions above "v1.01" (message kNewerVersion naming filePath); a "v1.00"
  // record has no tolerance and takes the current linear tolerance.
  bool Read(platform::ByteReader& in, std::string_view filePath = {});

  CPoint2D basePoint;  // only x and y are stored
  double tolerance;
};

class CCamDrawingSettings {
 public:
  CCamDrawingSettings();
  virtual ~CCamDrawingSettings() = default;

  // Version "v1.00".
  void Write(platform::ByteWriter& out) const;
  // Refuses versions above "v1.00" (message kNewerVersion naming filePath).
  bool Read(platform::ByteReader& in, std::string_view filePath = {});

  CPoint2D basePoint;  // only x and y are stored
  double stockX = 300.0;          // millimetres
  double stockY = 200.0;          // millimetres
  double stockThickness = 20.0;   // millimetres
  int32_t stockOption = 0;
  double tolerance;
};
