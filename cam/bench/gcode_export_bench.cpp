// The G-code export of the milling road's job, a 100 x 60 part with a
// 40 x 20 hole profiled by a 3 mm tool in two passes with 4 bridges through
// the shipped LinuxCNC definition, laid out 20 x 20 times so the file is
// large enough to time; beside it the same numbers written with to_chars
// and fwrite, the floor any writer of the text has, and the same again
// synced and renamed into place, the floor of a writer that never leaves a
// partial file.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cam/bridges.h"
#include "cam/paths.h"
#include "cam/post_processor.h"
#include "cam/toolpath.h"
#include "cam/toolpath_moves.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "drawing/region_build.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/testing/temp_dir.h"

namespace {

constexpr int kRoadPartsAcross = 20;

void AddRoadLoop(CQvxCurve& e, double x0, double y0, double w, double h) {
  for (const auto& [x, y] : {std::pair{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}, {x0, y0}})
    e.AddVertex(CPoint2D(x, y));
  e.SetKind(drawing::kKindPolyline);
}

// The road's part at (x0, y0): outline, hole and a bridge on each side.
int32_t AddRoadPart(CQvxCurves& c, double x0, double y0) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  AddRoadLoop(e, x0, y0, 100, 60);
  drawing::MakeRegionFromOutline(e, e.DetachCurve());
  CQvxCurve hole(-1);
  AddRoadLoop(hole, x0 + 30, y0 + 20, 40, 20);
  e.AddRegionLoop(hole, true, false, 0);
  e.GetCamData(true);
  for (const CPoint2D& at : {CPoint2D(x0 + 50, y0 - 2), CPoint2D(x0 + 102, y0 + 30), CPoint2D(x0 + 50, y0 + 62),
                             CPoint2D(x0 - 2, y0 + 30)})
    cam::AddBridgeAt(e, at, 5, 2);
  return e.GetId();
}

struct RoadJob {
  drawing::ScopedLinearTolerance linear{0.01};
  ScopedGeoTolerance kernel;
  platform::testing::TempDir dir;
  CQvxCurves drawing;
  CToolpathList list;
  cam::StockBlock stock;
  std::string definition = VELKOR_INSTALL_DATA_DIR "/InstPostProcessor/linuxcnc_mm.con";
  std::string out = dir.File("road.ngc");

  RoadJob() {
    drawing.SetUnits("millimeter", "mm", 1.0);
    CToolpath& t = *list.AddNew();
    t.name = "Contour";
    t.kind = CToolpath::kProfile;
    t.tool.type = CCamTool::kSlotDrill;
    t.tool.description = "3 mm slot";
    t.tool.D = 3;
    t.tool.stepdown = 5;
    t.tool.stepover = 1.2;
    t.tool.feedRate = 20, t.tool.plungeRate = 5, t.tool.spindleSpeed = 18000;
    t.finalDepth = 10, t.tolerance = 0.01, t.safeZ = 5;
    for (int i = 0; i < kRoadPartsAcross; ++i)
      for (int j = 0; j < kRoadPartsAcross; ++j) t.entityIds.push_back(AddRoadPart(drawing, i * 120.0, j * 80.0));
    stock.rect = CRectD(-20, kRoadPartsAcross * 80.0, kRoadPartsAcross * 120.0, -20);
    stock.thickness = 10;
    stock.originOnTop = true;
  }
  bool Export() {
    CPostProcessor post(false);
    if (post.Load(definition) != 1) return false;
    return cam::ExportGCode(drawing, list, post, out, stock, cam::GCodeChoice{}) == 1;
  }
};

// A word of a written line: its letter and number (with its decimals), or
// text as it stands.
struct RoadWord {
  std::string text;
  double value = 0;
  int decimals = -1;
};

std::vector<std::vector<RoadWord>> RoadWords(const std::string& path) {
  std::vector<std::vector<RoadWord>> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::vector<RoadWord>& words = lines.emplace_back();
    std::istringstream split(line);
    for (std::string w; split >> w;) {
      RoadWord word{w};
      const size_t dot = w.find('.');
      if (w.size() > 1 && w[0] >= 'A' && w[0] <= 'Z' && w[0] != 'M' && dot != std::string::npos) {
        const char* end = w.data() + w.size();
        if (std::from_chars(w.data() + 1, end, word.value).ptr == end) {
          word.text = w.substr(0, 1);
          word.decimals = static_cast<int>(w.size() - dot - 1);
        }
      }
      words.push_back(word);
    }
  }
  return lines;
}

void RoadGCodeExport(benchmark::State& state) {
  RoadJob job;
  if (!job.Export()) state.SkipWithError("the road's job was not written");  // also makes its geometry
  for (auto _ : state)
    if (!job.Export()) state.SkipWithError("the road's job was not written");
  std::ifstream in(job.out, std::ios::binary | std::ios::ate);
  state.counters["bytes"] = static_cast<double>(in.tellg());
  state.counters["lines"] = static_cast<double>(RoadWords(job.out).size());
}

// The road's numbers written with to_chars and fwrite into path; with
// synced, into a temporary file beside it that is synced and renamed over
// it, as any writer that never leaves a half-written program must.
void WriteRoadNumbers(benchmark::State& state, bool synced) {
  RoadJob job;
  if (!job.Export()) state.SkipWithError("the road's job was not written");
  const std::vector<std::vector<RoadWord>> lines = RoadWords(job.out);
  const std::string floor = job.dir.File("floor.ngc");
  std::string temporary = floor;
  temporary += ".tmp";
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    std::FILE* f = std::fopen((synced ? temporary : floor).c_str(), "wb");
    if (!f) state.SkipWithError("no file");
    size_t used = 0;
    for (const std::vector<RoadWord>& words : lines) {
      if (used + 256 > buffer.size()) used -= std::fwrite(buffer.data(), 1, used, f);
      for (size_t k = 0; k < words.size(); ++k) {
        if (k > 0) buffer[used++] = ' ';
        const RoadWord& w = words[k];
        for (char ch : w.text) buffer[used++] = ch;
        if (w.decimals >= 0)
          used = static_cast<size_t>(std::to_chars(buffer.data() + used, buffer.data() + buffer.size(), w.value,
                                                   std::chars_format::fixed, w.decimals)
                                         .ptr -
                                     buffer.data());
      }
      buffer[used++] = '\n';
    }
    std::fwrite(buffer.data(), 1, used, f);
    if (synced) {
      std::fflush(f);
      ::fsync(::fileno(f));
    }
    std::fclose(f);
    if (synced) std::rename(temporary.c_str(), floor.c_str());
  }
}

void RoadNumbersToCharsFwrite(benchmark::State& state) { WriteRoadNumbers(state, false); }
void RoadNumbersToCharsFwriteSynced(benchmark::State& state) { WriteRoadNumbers(state, true); }

}  // namespace

BENCHMARK(RoadGCodeExport)->Unit(benchmark::kMillisecond);
BENCHMARK(RoadNumbersToCharsFwrite)->Unit(benchmark::kMillisecond);
BENCHMARK(RoadNumbersToCharsFwriteSynced)->Unit(benchmark::kMillisecond);
