#pragma once
// What both simulators' documents share: the version text their records are
// stored behind, its check, and the messages of a file that does not read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

namespace sim {

// "v1.00".
std::string_view SimDataVersion();

enum class VersionCheck { Readable, Newer, Damaged };
// Reads a version text; Newer when "v1.00" sorts before it (a later layout).
// Older texts share today's layout and read.
VersionCheck ReadVersion(platform::ByteReader& file);

// The newer-version message naming the file ("" for a handed-over block).
void ReportNewerVersion(const std::string& path);
// The damaged-file message naming the file and what was wrong.
void ReportDamaged(const std::string& path, std::string_view what);

// The document bytes of the block another program left under the name
// (without its length word); false when there is none or its length word
// does not fit the block.
bool ReceiveBlock(const std::string& name, std::vector<uint8_t>& bytes);

// The whole file, or nothing after the reason was reported with the file's name.
std::optional<platform::ByteReader> OpenForReading(const std::string& path);
// Through a temporary file renamed over the target; a failure is reported.
bool SaveBytes(const std::string& path, const platform::ByteWriter& bytes);

}  // namespace sim
