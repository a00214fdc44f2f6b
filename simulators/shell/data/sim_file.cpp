#include "simulators/shell/data/sim_file.h"

#include "platform/byte_stream.h"
#include "platform/file_utilities.h"
#include "platform/shared_memory.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"

namespace sim {
namespace tid = platform::text_id;

std::string_view SimDataVersion() { return "v1.00"; }

VersionCheck ReadVersion(platform::ByteReader& file) {
  std::string version;
  if (!ReadStringFromFile(file, version)) return VersionCheck::Damaged;
  return SimDataVersion() < version ? VersionCheck::Newer : VersionCheck::Readable;
}

void ReportNewerVersion(const std::string& path) {
  platform::ShowError(platform::FormatText(tid::kNewerSimulatorVersion, path));
}

void ReportDamaged(const std::string& path, std::string_view what) {
  platform::ShowError(platform::text::StrFormat(platform::LoadText(tid::kDamagedSimulatorFile).c_str(), path.c_str(),
                                                std::string(what).c_str()));
}

bool ReceiveBlock(const std::string& name, std::vector<uint8_t>& bytes) {
  return ReadSharedMemoryBlock(name, bytes);
}

std::optional<platform::ByteReader> OpenForReading(const std::string& path) {
  std::string error;
  auto reader = platform::ByteReader::FromFile(path, &error);
  if (!reader) platform::ShowError(FileExceptionText(path, FileErrorCause::None) + error);
  return reader;
}

bool SaveBytes(const std::string& path, const platform::ByteWriter& bytes) {
  std::string error;
  if (bytes.SaveToFile(path, &error)) return true;
  platform::ShowError(FileExceptionText(path, FileErrorCause::None) + error);
  return false;
}

}  // namespace sim
