#pragma once
// Hand-over of data to the simulators: the shared-memory block, and the
// scrambled copy of a G-code file for the cutting simulator.

#include <cstdint>
#include <string>

#include "platform/shared_memory.h"

// The byte the cutting simulator mixes in besides the file's key character.
inline constexpr uint8_t kScrambleConstant = 0x5A;

// Each byte of the copy is the source byte XOR (key XOR kScrambleConstant).
// Every read and write is checked; the source is deleted (when asked) only
// after the whole copy was written and closed. A failed copy is removed.
bool ScrambleCopyFile(const std::string& source, const std::string& target, bool deleteSource, char key);

// "E" + base name + extension in the folder of the G-code file, and the key:
// the last character of the base name (0 when the name is empty).
std::string ScrambledCopyPath(const std::string& gcodePath);
char ScrambleKey(const std::string& gcodePath);
