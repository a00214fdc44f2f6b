#pragma once
// The readers of outside data, each behind one entry that takes any bytes:
// the fuzzers feed them, and a plain test runs every input that once broke
// one through it again.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using TargetEntry = void (*)(std::span<const uint8_t> bytes);

// A fixture the project keeps for its own tests that also seeds a reader.
struct Seed {
  std::string_view path;     // from the source folder
  bool reported = false;     // it once broke the reader: a message must come
};

struct Target {
  std::string_view name;  // the corpus folder's name too
  TargetEntry run;
  std::span<const Seed> seeds = {};
};

std::span<const Target> AllTargets();
const Target* FindTarget(std::string_view name);

// The messages the readers showed during the last run, in order.
const std::vector<std::string>& LastMessages();
// Before each run: installs the quiet interaction (questions get their
// default answer) and clears the messages.
void BeginRun();

}  // namespace fuzz
