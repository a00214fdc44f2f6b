#include "simulators/pralto/data/sim_data3.h"

#include <utility>

#include "platform/byte_stream.h"
#include "simulators/shell/data/sim_file.h"

bool CSimData3::Read(platform::ByteReader& file, const std::string& filePath) {
  auto versionReadable = [&] {
    switch (sim::ReadVersion(file)) {
      case sim::VersionCheck::Newer: sim::ReportNewerVersion(filePath); return false;
      case sim::VersionCheck::Damaged: sim::ReportDamaged(filePath, "a version text is missing"); return false;
      case sim::VersionCheck::Readable: return true;
    }
    return false;
  };
  if (!versionReadable()) return false;
  CSimData3 read;
  for (float* v : {&read.stockWidth, &read.stockLength, &read.stockThickness, &read.offsetX, &read.offsetY,
                   &read.zReference}) {
    if (!file.ReadF32(*v)) {
      sim::ReportDamaged(filePath, "the stock record ends early");
      return false;
    }
  }
  // The point list reads its own version text; it is checked here first so
  // that a newer one gets its own message.
  const size_t pathStart = file.Position();
  if (!versionReadable()) return false;
  if (!file.Seek(pathStart) || !read.path.Read(file, true)) {
    sim::ReportDamaged(filePath, "the tool path holds more points than the file");
    return false;
  }
  int32_t count = 0;
  if (!file.ReadI32(count) || !file.CheckCount(count, sizeof(int32_t))) {
    sim::ReportDamaged(filePath, "the playback stops run past the end of the file");
    return false;
  }
  read.stops.resize(static_cast<size_t>(count));
  for (int32_t& stop : read.stops) {
    if (!file.ReadI32(stop)) return false;
    if (stop < 0 || stop >= read.path.GetSize()) {
      sim::ReportDamaged(filePath, "a playback stop lies past the tool path");
      return false;
    }
  }
  switch (read.grid.Read(file)) {
    case CHeightGrid::ReadResult::Ok: break;
    case CHeightGrid::ReadResult::NewerVersion: sim::ReportNewerVersion(filePath); return false;
    case CHeightGrid::ReadResult::Damaged:
      sim::ReportDamaged(filePath, "the height grid is damaged or larger than the file");
      return false;
  }
  read.loaded_ = true;
  *this = std::move(read);
  return true;
}

bool CSimData3::Write(platform::ByteWriter& file) const {
  file.WriteString(sim::SimDataVersion());
  for (float v : {stockWidth, stockLength, stockThickness, offsetX, offsetY, zReference}) file.WriteF32(v);
  path.Write(&file, true);
  file.WriteI32(static_cast<int32_t>(stops.size()));
  for (int32_t stop : stops) file.WriteI32(stop);
  grid.Write(file);
  return true;
}

bool CSimData3::Open(const std::string& filePath) {
  auto file = sim::OpenForReading(filePath);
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
