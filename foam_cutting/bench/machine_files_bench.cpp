// The machine files of the four-panel, 40-station wing's job against their
// floor: the same bytes, each number put by std::to_chars and the whole
// written by fwrite, run beside ours in this process.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foam_cutting/gcode_file.h"
#include "foam_cutting/gcode_format.h"
#include "foam_cutting/job_paths.h"
#include "foam_cutting/machine_files.h"
#include "platform/atomic_file.h"
#include "project/bench/bench_wing.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::string text;
  platform::ReadTextFile(path, text);
  return text;
}

// A file as runs of fixed text and numbers with their decimals; a number
// whose own text to_chars would not give back stays text.
struct Token {
  // Stays empty for a number, whose characters are made again from value and decimals.
  std::string text;
  double value = 0.0;
  int decimals = -1;  // -1: text
};

// Splits so that writing the tokens in order gives back the same bytes: "G1 X-12.50" becomes text
// "G", 1 with no decimals, text " X" and -12.5 with 2 decimals.
std::vector<Token> Tokenise(const std::string& bytes) {
  std::vector<Token> tokens;
  auto text = [&](std::string_view t) {
    // Neighbouring text is joined into one token, so the floor copies long runs rather than single
    // characters.
    if (tokens.empty() || tokens.back().decimals >= 0) tokens.push_back({});
    tokens.back().text += t;
  };
  size_t i = 0;
  while (i < bytes.size()) {
    size_t j = i;
    if (bytes[j] == '-') ++j;
    const size_t digits = j;
    while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9') ++j;
    // No digit here, so one character goes in as text. A lone minus sign ends up here as well, and
    // the scan resumes right after it.
    if (j == digits) {
      text(std::string_view(bytes).substr(i, 1));
      ++i;
      continue;
    }
    int decimals = 0;
    // A point counts as decimal only with a digit behind it; in "5." the 5 is a number and the
    // point becomes text.
    if (j + 1 < bytes.size() && bytes[j] == '.' && bytes[j + 1] >= '0' && bytes[j + 1] <= '9') {
      ++j;
      while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9') ++j, ++decimals;
    }
    const std::string_view number = std::string_view(bytes).substr(i, j - i);
    double v = 0.0;
    std::from_chars(number.data(), number.data() + number.size(), v);
    // Printing the value again shows whether it can stand for its text: "007" would come back as
    // "7", so it is kept as text.
    char again[64];
    const auto r = std::to_chars(again, again + sizeof again, v, std::chars_format::fixed, decimals);
    if (std::string_view(again, r.ptr - again) == number) tokens.push_back({{}, v, decimals});
    else text(number);
    i = j;
  }
  return tokens;
}

// buffer belongs to the caller and keeps its capacity between runs, so repeated writes need not
// grow it again.
bool WriteFloor(const std::string& path, const std::vector<Token>& tokens, std::string& buffer) {
  buffer.clear();
  char digits[64];
  for (const Token& t : tokens) {
    if (t.decimals < 0) {
      buffer += t.text;
      continue;
    }
    const auto r = std::to_chars(digits, digits + sizeof digits, t.value, std::chars_format::fixed, t.decimals);
    buffer.append(digits, r.ptr);
  }
  // Binary mode keeps line ends as they are; translated ones would break the comparison of bytes.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(buffer.data(), 1, buffer.size(), f) == buffer.size();
  // fclose comes first in the expression so that the file is closed even after a short write, and
  // its own result counts because buffered bytes may reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

// The wing's job computed once for every benchmark.
BenchWing& Wing(std::string& failed) {
  static BenchWing wing("velkor_machine_files_bench");
  // Runs on the first call and keeps its message, so a failed build is reported to each benchmark
  // without being tried again. The wing is declared before it because the lambda works on it.
  static std::string failure = [] {
    std::string f = wing.Build();
    if (!f.empty()) return f;
    CProgetto& p = wing.Project();
    if (!p.BlocchiToCut.ApplyKerfAll()) return std::string("a block's kerf failed");
    CProjectFoamValues& v = p.FoamValues;
    v.DLeftMM = 50.0;
    v.DRightMM = 70.0;
    v.MaxXCarrelloMM = 5000.0;
    v.MaxYCarrelloMM = 5000.0;
    p.FoamJob.IndiciBlocchiToCut.clear();
    for (int i = 0; i < p.BlocchiToCut.GetSize(); ++i) p.FoamJob.IndiciBlocchiToCut.push_back(i);
    p.FoamJob.GCodeStrategy.ResetDefaults();
    p.FoamJob.AdvancedPathSettings.ResetDefaults();
    // Each step needs the one before it, and || stops at the first that fails.
    if (!ComputeCuttingPaths(p) || !ComputeMainJob(p) || !PlaceMainJob(p)) return std::string("the job failed");
    return std::string();
  }();
  failed = failure;
  return wing;
}

// Ours (arg 0) or the floor (arg 1) of one writer.
void RunWriter(benchmark::State& state, const char* name, const std::function<bool(const std::string&)>& write) {
  std::string failed;
  BenchWing& wing = Wing(failed);
  if (!failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  const std::string base(name);
  const std::string ours = wing.File(base + ".ours"), floor = wing.File(base + ".floor");
  // This untimed write supplies the bytes the floor must match, and also triggers work done on
  // first use, such as JobPath's collecting, before the clock starts.
  if (!write(ours)) {
    state.SkipWithError("the writer failed");
    return;
  }
  const std::string bytes = ReadAll(ours);
  const std::vector<Token> tokens = Tokenise(bytes);
  std::string buffer;
  // The floor is a fair measure only if it gives identical bytes, so a difference ends the
  // benchmark.
  if (!WriteFloor(floor, tokens, buffer) || ReadAll(floor) != bytes) {
    state.SkipWithError("the floor does not give the same bytes");
    return;
  }
  const bool floorRun = state.range(0) == 1;
  bool ok = true;
  // The write stands left of &&, so it still runs in every iteration after an earlier one has
  // failed.
  for (auto _ : state) ok = (floorRun ? WriteFloor(floor, tokens, buffer) : write(ours)) && ok;
  if (!ok) state.SkipWithError("a write failed");
  state.counters["MB"] = bytes.size() / 1e6;
  state.SetLabel(floorRun ? "floor: to_chars + fwrite" : "ours");
}

void BM_GCode(benchmark::State& state) {
  RunWriter(state, "job.nc", [](const std::string& path) {
    // The message is not looked at here: RunWriter has already returned if the wing failed.
    std::string failed;
    CProgetto& p = Wing(failed).Project();
    CDialGCode4Assi format;
    format.NomeAsseHR = std::string(1, 'U');  // a literal here trips a false -Wrestrict of GCC 12
    format.NomeAsseVR = std::string(1, 'V');
    format.AddCommenti = 1;
    return WriteGCodeFile(FoamJobOf(p), 0, 0, path, format);
  });
}

// The left carriage's path of the job, as the point files take it.
const CPointArray& JobPath(int side) {
  static CPointArray lists[2];
  static bool done[2] = {false, false};
  // Collected once per side and then kept, so the timed loops measure formatting and writing, not
  // the gathering of points.
  if (!done[side]) {
    std::string failed;
    CollectJobPath(FoamJobOf(Wing(failed).Project()), lists[side], side, 0, true);
    done[side] = true;
  }
  return lists[side];
}

void BM_CutFile(benchmark::State& state) {
  RunWriter(state, "job.cut", [](const std::string& path) {
    CDialGmfcCut cut;
    return cut.WriteCutFile(path, JobPath(0), JobPath(1), nullptr);
  });
}

void BM_PointFile(benchmark::State& state) {
  // The timing covers both building the text and writing it, as the floor's does.
  RunWriter(state, "job.dat", [](const std::string& path) {
    return platform::WriteTextFileAtomically(path, FormatPointFile("Left", JobPath(0)));
  });
}

void BM_Hpgl(benchmark::State& state) {
  RunWriter(state, "job.hgl", [](const std::string& path) {
    return platform::WriteTextFileAtomically(path, FormatHpglFile(JobPath(0)));
  });
}

// Arg 0 times the writer and Arg 1 its floor, so the two appear next to each other in the results.
BENCHMARK(BM_GCode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hpgl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
