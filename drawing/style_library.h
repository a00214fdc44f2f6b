#pragma once
// Shared by the readers and the library folders of linetypes, hatch styles
// and symbols (not part of the drawing model's interface).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"

namespace drawing::style_library {

// The key of a name in a table's map: upper-cased.
std::string NameKey(std::string_view name);

// A version text that is read and not compared.
bool SkipVersion(platform::ByteReader& in);

// A count of entries that follow, each at least minSize bytes; a negative or
// impossible count fails the stream.
bool ReadCount(platform::ByteReader& in, size_t minSize, int32_t& count);

// The files folder + "*" + extension (not folders), whose titles can be
// record names, in name order so that loading is repeatable.
std::vector<std::string> ListLibraryFiles(const std::string& folder, std::string_view extension);

// Replaces the files of extension in folder by those staged in stagingFolder:
// every staged file is renamed into folder, then the old files of that
// extension that were not replaced are deleted. Other files stay.
bool SwapInLibraryFiles(const std::string& stagingFolder, const std::string& folder, std::string_view extension,
                        std::string* error);

}  // namespace drawing::style_library
