/*
 * Reads and writes the simulator's data by handing the byte layout to the base packet, and turns a
 * refused read into a message that names the file. Open and ReceiveFromMapping differ in where the
 * bytes come from and meet in Read; Save goes the other way through Write.
 */
#include "simulators/pralto/data/sim_data3.h"

#include "platform/byte_stream.h"
#include "platform/string_table.h"
#include "simulators/shell/data/sim_file.h"

bool CSimData3::Read(platform::ByteReader& file, const std::string& filePath) {
  using Failure = CSimulationPacket::ReadFailure;
  // loaded_ is set on success and not cleared on failure, so an object that held data before a
  // refused read still counts as loaded.
  switch (CSimulationPacket::Read(file)) {
    case Failure::None: loaded_ = true; return true;
    case Failure::NewerVersion: sim::ReportNewerVersion(filePath); return false;
    case Failure::NoVersion: sim::ReportDamaged(filePath, platform::LoadText(platform::text_id::kSim3NoVersion)); return false;
    case Failure::StockEnds: sim::ReportDamaged(filePath, platform::LoadText(platform::text_id::kSim3StockEnds)); return false;
    case Failure::PathPastEnd:
      sim::ReportDamaged(filePath, platform::LoadText(platform::text_id::kSim3PathPastEnd));
      return false;
    case Failure::StopsPastEnd:
      sim::ReportDamaged(filePath, platform::LoadText(platform::text_id::kSim3StopsPastEnd));
      return false;
    case Failure::StopPastPath: sim::ReportDamaged(filePath, platform::LoadText(platform::text_id::kSim3StopPastPath)); return false;
    case Failure::GridDamaged:
      sim::ReportDamaged(filePath, platform::LoadText(platform::text_id::kSim3GridDamaged));
      return false;
  }
  return false;
}

// The base reports success as 1; any other result becomes false.
bool CSimData3::Write(platform::ByteWriter& file) const { return CSimulationPacket::Write(file) == 1; }

bool CSimData3::Open(const std::string& filePath) {
  auto file = sim::OpenForReading(filePath);
  // A file that can't be opened ends here with false, before Read.
  return file && Read(*file, filePath);
}

bool CSimData3::Save(const std::string& filePath) const {
  platform::ByteWriter bytes;
  Write(bytes);
  return sim::SaveBytes(filePath, bytes);
}

bool CSimData3::ReceiveFromMapping(const std::string& blockName) {
  std::vector<uint8_t> bytes;
  if (!sim::ReceiveBlock(blockName, bytes)) return false;
  platform::ByteReader file(bytes);
  Read(file);
  return true;
}
