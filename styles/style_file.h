#pragma once
// Conventions shared by every style record, list and library file: the version
// text that opens them, texts as a 32-bit length plus bytes, and how a reader
// refuses data newer than itself.

#include <string>
#include <string_view>

#include <vector>

#include "platform/byte_stream.h"
#include "platform/user_interaction.h"

namespace styles {

// Version written first by every style record, list and file, and accepted by their readers.
const std::string& StyleFileVersion();
// Current version of the small records of the drawing model (the layer record uses it).
const std::string& GetCurrentRecordVersion();

void WriteStringToFile(platform::ByteWriter& out, std::string_view text);
// False when the stream is short or the length is damaged.
bool ReadStringFromFile(platform::ByteReader& in, std::string& out);

// Plain byte-wise comparison of two version texts (<0, 0, >0).
int CompareVersionText(std::string_view a, std::string_view b);

enum class VersionCheck { Accepted, Newer, Unreadable };
// Reads a version text and compares it with the reader's own. Newer data are
// refused with the format message naming sourcePath (empty for memory streams).
VersionCheck ReadVersion(platform::ByteReader& in, std::string_view ownVersion, std::string_view sourcePath,
                         std::string* storedVersion = nullptr);
// The same, as a plain success flag.
bool ReadAcceptedVersion(platform::ByteReader& in, std::string_view ownVersion, std::string_view sourcePath,
                         std::string* storedVersion = nullptr);

// The message shown for a file whose version is newer than the reader.
std::string NewerVersionMessage(std::string_view path);
// Error box for a file that could not be opened, read or written.
void ReportFileError(std::string_view path, std::string_view reason);

// A record name that is used as a library file title: not empty, no path
// separators, no "..", no ":" and no control characters.
bool IsValidStyleFileName(std::string_view name);
// folder + name + extension, or empty when the name cannot be a file title.
std::string StyleLibraryFilePath(std::string_view folder, std::string_view name, std::string_view extension);

// Reads a whole file into a stream; reports the failure and returns false.
bool OpenStyleFile(const std::string& path, platform::ByteReader& out);
// Saves the written bytes (temporary file renamed over the target); reports failures.
bool SaveStyleFile(const std::string& path, const platform::ByteWriter& data);

// A filter text "Description (*.ext)|*.ext||" as file chooser filters.
std::vector<platform::FileFilter> ParseFileFilterText(std::string_view text);

// Fills the first "%i" of a text with a number.
std::string FillNumber(std::string text, long long value);

}  // namespace styles
