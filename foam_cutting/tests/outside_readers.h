#pragma once
// Runs the outside readers of the machine files: LinuxCNC's rs274 and ezdxf.

#include <array>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "project/tests/job_fixture.h"
#include "foam_cutting/gcode_format.h"
#include "platform/testing/outside_program.h"

namespace foam_test {

inline bool HaveRs274() { return platform::testing::HaveOutsideProgram("rs274"); }
inline std::string SystemPython() { return VELKOR_PYTHON; }
inline bool HaveEzdxf() {
  return platform::testing::RunOutsideProgram({SystemPython(), "-c", "import ezdxf"}, "/dev/null") == 0;
}

struct Rs274Result {
  bool ok = false;
  std::string log;
  // HL, VL, HR, VR of every straight feed, in the file's unit.
  std::vector<std::array<double, 4>> moves;
};

// The interpreter knows the axes X Y Z A B C only: U and V become A and B
// outside comments first.
inline std::string MapUVToAB(const std::string& text) {
  std::string out;
  bool inParens = false, inLineComment = false;
  for (const char c : text) {
    if (c == '\n') inLineComment = false;
    if (!inLineComment && c == '(') inParens = true;
    if (!inParens && c == ';') inLineComment = true;
    const bool code = !inParens && !inLineComment;
    out += code && c == 'U' ? 'A' : code && c == 'V' ? 'B' : c;
    if (c == ')') inParens = false;
  }
  return out;
}

inline Rs274Result RunRs274(const std::string& path, const CDialGCode4Assi& format, const std::string& work) {
  Rs274Result r;
  const std::string ngc = work + ".ngc", canon = work + ".canon", log = work + ".log";
  std::ofstream(ngc, std::ios::binary) << MapUVToAB(ReadBytes(path));
  const int rc = platform::testing::RunRs274(ngc, canon, log);
  r.log = ReadBytes(log);
  const std::string out = ReadBytes(canon);
  // Which of the printed six axes each of ours is.
  const auto slot = [](const std::string& name) {
    const std::map<std::string, int> axisSlots{{"X", 0}, {"Y", 1}, {"Z", 2}, {"A", 3}, {"B", 4},
                                           {"C", 5}, {"U", 3}, {"V", 4}};
    return axisSlots.at(name);
  };
  const int axisSlots[4] = {slot(format.NomeAsseHL), slot(format.NomeAsseVL), slot(format.NomeAsseHR),
                        slot(format.NomeAsseVR)};
  const std::regex feed(R"(STRAIGHT_FEED\(([^)]*)\))");
  for (std::sregex_iterator m(out.begin(), out.end(), feed), e; m != e; ++m) {
    std::stringstream values((*m)[1].str());
    std::array<double, 6> six{};
    char comma = 0;
    for (int i = 0; i < 6; ++i) {
      values >> six[static_cast<size_t>(i)];
      if (i < 5) values >> comma;
    }
    r.moves.push_back({six[axisSlots[0]], six[axisSlots[1]], six[axisSlots[2]], six[axisSlots[3]]});
  }
  // Only "executing" may stand beside the canonical calls: anything else is an error text.
  bool clean = true;
  std::stringstream lines(r.log);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line != "executing") clean = false;
  r.ok = rc == 0 && clean && out.find("PROGRAM_END") != std::string::npos;
  r.log += "\n" + out;
  return r;
}

// "TYPE colour points" of every model-space entity, counted; empty when the
// file does not open or fails the audit.
inline std::map<std::string, int> EzdxfSummary(const std::string& dxf, const std::string& out, std::string& log) {
  const std::string script = std::string(VELKOR_TEST_DATA_DIR) + "/dxf_path_summary.py";
  const int rc = platform::testing::RunOutsideProgram({SystemPython(), script, dxf}, out);
  log = ReadBytes(out);
  std::map<std::string, int> counts;
  if (rc != 0) return counts;
  std::stringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) ++counts[line];
  return counts;
}

}  // namespace foam_test
