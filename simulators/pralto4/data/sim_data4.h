#pragma once
// Everything the cutting simulator plays back: the foam block and where it
// sits between the two carriages, a few scene settings, the densification
// setting and the two matched carriage paths; the ".vrs4" file and the
// hand-over block carry exactly these bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/rect_d.h"

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

// Kinds 0, 1 and 2 pick the scene's colours; densification uses the step for
// segments that end at a kind 0 point and ten times the step for the others.
struct CSimPathPoint {
  double x = 0.0;  // along the cutting direction
  double y = 0.0;  // height
  uint8_t kind = 0;
};

class CSimPathArray {
 public:
  std::vector<CSimPathPoint> points;

  int GetSize() const { return static_cast<int>(points.size()); }
  // Count, then x, y and kind of each point (17 bytes).
  void Write(platform::ByteWriter& file) const;
  // False, with the array unchanged, on a count past the data left.
  bool Read(platform::ByteReader& file);
};

// The shared-memory block another program hands the data over in.
inline constexpr const char* kSim4BlockName = "VelkorSim4";

class CSimData4 {
 public:
  static constexpr const char* kBlockName = kSim4BlockName;

  // The stored fields, in file order; lengths in the unit of the units field.
  int32_t placementFlag = 1;
  int32_t units = 0;  // 0 millimetres, else inches
  float blockWidth = 0;
  float blockLength = 0;
  float blockHeight = 0;
  float offsetX = 0;
  float offsetY = 0;
  float sceneOffsetX = 0;
  float sceneOffsetY = 0;
  float sceneOffsetZ = 0;
  float leftDistance = 0;
  float rightDistance = 0;
  float reserved = 0;
  float baseHeight = 0;
  float cncTravelX = 0;
  float cncTravelY = 0;
  int32_t densifyFlag = 0;
  float densifyStep = 0;
  int32_t wireDisplay = 1;  // 0 a line, else a tube
  float tubeRadius = 0.5f;
  int32_t tubeSides = 16;

  CSimPathArray left;
  CSimPathArray right;

  // Derived by ComputePlacement: the block in plan view, the wire span between
  // the carriage planes and the block's faces along the wire from its middle.
  CRectD blockRect;
  double wireSpan = 0.0;
  double halfSpan = 0.0;
  double leftFace = 0.0;
  double rightFace = 0.0;

  bool IsLoaded() const { return loaded_; }

  // path names the file in messages ("" for the hand-over block). False, with
  // the object unchanged, for a newer version or a damaged record.
  bool Read(platform::ByteReader& file, const std::string& path = {});
  bool Write(platform::ByteWriter& file) const;
  bool Open(const std::string& path);
  bool Save(const std::string& path) const;
  // Reads the block left under the name; true when there was one, whether or
  // not its data read (a refused one is reported and changes nothing).
  bool ReceiveFromMapping(const std::string& blockName = kSim4BlockName);

  // Both called by Read.
  void ComputePlacement();
  // False, with the paths unchanged, when the densified paths would pass the
  // point cap.
  bool DensifyPaths();

  // Densification that would leave more points than this on a path is
  // refused. The scene keeps about 450 bytes a point (paths, face crossings,
  // both surfaces), so this bounds it near 110 MiB; a wire cut has a few
  // thousand points.
  static constexpr size_t kMaxDensifiedPoints = 250'000;

 private:
  bool loaded_ = false;
};
