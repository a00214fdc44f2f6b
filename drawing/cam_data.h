#pragma once
// Machining data attached to an entity: its saved display style, arc-fit
// values, bridges, move info and three lists of generated geometry. The
// record is stored inside the entity record.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/byte_stream.h"

class CQvxCurves;

// Bridges of an entity. Bridge records are not known here yet: the list
// carries its value and refuses a stored list that holds bridges.
class CBridgeList {
 public:
  int GetCount() const { return 0; }
  double value = 1.0;
  void Write(platform::ByteWriter& out) const;
  bool Read(platform::ByteReader& in, std::string_view sourcePath);
};

class CQvxCurveCamData {
 public:
  CQvxCurveCamData();
  ~CQvxCurveCamData();
  CQvxCurveCamData(const CQvxCurveCamData&) = delete;
  CQvxCurveCamData& operator=(const CQvxCurveCamData&) = delete;

  // Generated geometry is never copied; the lists keep only the units.
  void CopyFrom(const CQvxCurveCamData& other);
  // Writes the presence byte 1 first.
  void Write(platform::ByteWriter& out, bool snapshot) const;
  // Reads after the presence byte.
  bool Read(platform::ByteReader& in, bool snapshot, std::string_view sourcePath);
  void DropGeneratedCaches();

  int16_t savedLayer = 0, savedLinetype = -1, savedLineweight = -1, savedColour = -1;
  float savedLinetypeScale = 1.0f;
  int16_t savedFillColour = -1;
  uint8_t savedFillFlag = 0;
  uint8_t savedTransparency = 0;
  int16_t savedHatchStyle = -1;
  double savedDisplay[2] = {1.0, 0.0};
  int32_t arcFitted = 0;
  double arcFitTolerance = 0.0;
  std::unique_ptr<CQvxCurves> paths[3];
  CBridgeList bridges;
  double moveStartHeight = 0.0, moveEndHeight = 0.0;
  uint8_t fast = 0, home = 0, moveInfoValid = 0;
};
