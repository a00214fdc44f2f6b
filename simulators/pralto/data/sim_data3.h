#pragma once
// What the milling simulator plays back: the stock, the tool path, the
// playback stops along it and the height grid of the machined stock. The
// simulation packet of the main program, the hand-over block and the ".prl"
// file carry exactly these bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "cam/height_grid.h"
#include "geometry/point3d.h"

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

// The shared-memory block another program hands the data over in.
inline constexpr const char* kSim3BlockName = "ClipboardOrmaltSim";

class CSimData3 {
 public:
  static constexpr const char* kBlockName = kSim3BlockName;

  // Lengths in the unit of the milling job.
  float stockWidth = 0;
  float stockLength = 0;
  float stockThickness = 0;
  // Added to every path and grid position so that the stock's centre is at 0.
  float offsetX = 0;
  float offsetY = 0;
  // Height of the machining origin.
  float zReference = 0;

  // Kind 1 is drawn in one colour, every other kind in another.
  CPoint3DArray path;
  // Stop k draws the path up to point index stops[k].
  std::vector<int32_t> stops;
  CHeightGrid grid;

  bool IsLoaded() const { return loaded_; }

  // path names the file in messages ("" for the hand-over block). All or
  // nothing: a newer version of any record, a count past the data or a stop
  // past the points leave the object as it was.
  bool Read(platform::ByteReader& file, const std::string& filePath = {});
  bool Write(platform::ByteWriter& file) const;
  bool Open(const std::string& filePath);
  bool Save(const std::string& filePath) const;
  // Reads the block left under the name; true when there was one, whether or
  // not its data read (a refused one is reported and changes nothing).
  bool ReceiveFromMapping(const std::string& blockName = kSim3BlockName);

 private:
  bool loaded_ = false;
};
