/*
 * Reads the version text of a small record and decides whether the record may be read on. A text
 * that cannot be read fails silently, while one that sorts after the newest known is reported to
 * the user first.
 */
#include "drawing/record_version.h"

#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace drawing {
namespace {
// Version texts are a handful of bytes; anything long is damage.
constexpr size_t kMaxVersionLength = 256;
}  // namespace

std::string_view GetCurrentRecordVersion() { return kRecordVersion101; }

bool IsVersionNewer(std::string_view version, std::string_view than) { return version.compare(than) > 0; }

void ReportNewerVersion(std::string_view filePath) {
  platform::ShowError(platform::FormatText(platform::text_id::kNewerVersion, filePath));
}

bool ReadRecordVersion(platform::ByteReader& in, std::string_view newestKnown, std::string_view filePath,
                       std::string& version) {
  if (!in.ReadRawString(version, kMaxVersionLength)) return false;
  // Cut before comparing: "v1.01" stored with a trailing zero byte is longer than the plain text
  // and would otherwise sort as newer.
  if (const auto zero = version.find('\0'); zero != std::string::npos) version.resize(zero);
  if (IsVersionNewer(version, newestKnown)) {
    ReportNewerVersion(filePath);
    return false;
  }
  return true;
}

}  // namespace drawing
