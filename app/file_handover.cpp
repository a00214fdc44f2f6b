/*
 * Passes a file path between two programs through a named shared block, and builds and parses the
 * short socket lines that announce it. Sender and receiver meet only if both use the same block
 * name, which is held in one process-wide string that a scope guard can swap. The last functions
 * look up the companion program and the path of its socket.
 */
#include "app/file_handover.h"

#include <charconv>
#include <cstdlib>

#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/string_table.h"

namespace {
std::string& BlockName() {
  static std::string name = kHandOverBlockName;
  return name;
}
}  // namespace

const std::string& HandOverBlockName() { return BlockName(); }

// Guards nest: each puts back the name it found, so they must end in the reverse order of their
// creation.
ScopedHandOverBlockName::ScopedHandOverBlockName(std::string name) : saved_(std::move(BlockName())) {
  BlockName() = std::move(name);
}

ScopedHandOverBlockName::~ScopedHandOverBlockName() { BlockName() = std::move(saved_); }

bool CreateHandOverBlock(SharedMemoryBlock& block, const std::string& path) {
  std::vector<uint8_t> bytes(path.begin(), path.end());
  bytes.push_back(0);
  return block.Create(HandOverBlockName(), bytes) == SharedMemoryBlock::Result::Ok;
}

std::optional<std::string> ReadHandOverPath(std::string* error) {
  std::vector<uint8_t> data;
  if (!ReadSharedMemoryBlock(HandOverBlockName(), data, error)) return std::nullopt;
  // The first zero ends the path and anything after it is ignored; a block that starts with zero
  // gives an empty path, not nullopt.
  for (size_t i = 0; i < data.size(); ++i)
    if (data[i] == 0) return std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(i));
  if (error) *error = platform::LoadText(platform::text_id::kAppTheHandOverBlockHoldsNo);
  return std::nullopt;
}

std::string WindowMessageBytes(int message) {
  std::string bytes(1, '@');
  bytes += std::to_string(message);
  bytes += '\n';
  return bytes;
}

bool IsWindowMessage(std::string_view bytes) { return !bytes.empty() && bytes.front() == '@'; }

std::optional<int> ParseWindowMessage(std::string_view bytes) {
  if (!IsWindowMessage(bytes)) return std::nullopt;
  const size_t end = bytes.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(bytes.data() + 1, bytes.data() + end, value);
  // The whole text between '@' and the newline must be a number: "@1025\n" gives 1025, "@10x\n"
  // gives nullopt.
  if (ec != std::errc() || ptr != bytes.data() + end) return std::nullopt;
  return value;
}

std::string CompanionExecutable() {
  for (const char* edition : {"OrmaltCamPro", "OrmaltPro", "OrmaltLe"}) {
    const platform::ProfileStore profile("OrmaltTeam software", edition);
    std::string exe = profile.GetString("Installazione", "ExeFileName", "");
    if (!exe.empty()) return exe;
  }
  return {};
}

std::string CompanionSocketPath() {
  std::string folder;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    folder = platform::paths::Join(runtime, "Ormalt");
  else
    folder = platform::paths::ProgramTempFolder("Ormalt");
  return platform::paths::Join(folder, "Ormalt.sock");
}
