#pragma once
// What the milling simulator plays back: the stock, the tool path, the
// playback stops along it and the height grid of the machined stock. The
// simulation packet of the main program, the hand-over block and the ".prl"
// file carry exactly these bytes.

#include <string>

#include "cam/simulation_packet.h"

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

// The shared-memory block another program hands the data over in.
inline constexpr const char* kSim3BlockName = CSimulationPacket::kMappingName;

// The packet's layout is the one record; the simulator adds its files, the
// hand-over and the messages that name them.
class CSimData3 : public CSimulationPacket {
 public:
  static constexpr const char* kBlockName = kSim3BlockName;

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
