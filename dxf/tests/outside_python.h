#pragma once
// Runs a script of the system's python (the one python3-ezdxf is installed
// for) with an argument list, its output going to a file.

#include <string>
#include <utility>
#include <vector>

#include "platform/testing/outside_program.h"

namespace dxf::testing {

inline std::string SystemPython() { return VELKOR_PYTHON; }

// The exit status, or -1 when the program could not be started.
inline int RunPython(const std::vector<std::string>& args, const std::string& outputPath) {
  std::vector<std::string> all{SystemPython()};
  all.insert(all.end(), args.begin(), args.end());
  return platform::testing::RunOutsideProgram(std::move(all), outputPath);
}

inline bool HaveEzdxf(const std::string& scratch) { return RunPython({"-c", "import ezdxf"}, scratch) == 0; }

}  // namespace dxf::testing
