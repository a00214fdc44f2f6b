#pragma once
// Version texts of the small versioned records ("v1.00", "v1.01"), compared
// byte-wise as texts. A reader refuses a record newer than it knows.

#include <string>
#include <string_view>

#include "platform/byte_stream.h"

namespace drawing {

inline constexpr std::string_view kRecordVersion100 = "v1.00";
inline constexpr std::string_view kRecordVersion101 = "v1.01";

// The version the newest small records are written with ("v1.01").
std::string_view GetCurrentRecordVersion();

// Byte-wise comparison of version texts.
bool IsVersionNewer(std::string_view version, std::string_view than);

// Shows message kNewerVersion naming the file, as an error box.
void ReportNewerVersion(std::string_view filePath);

// Reads a record's version text (bytes as stored) into version. Returns
// false when it cannot be read, or, after reporting message kNewerVersion with
// filePath (empty for memory streams), when it is newer than newestKnown.
bool ReadRecordVersion(platform::ByteReader& in, std::string_view newestKnown, std::string_view filePath,
                       std::string& version);

}  // namespace drawing
