#include "simulators/pralto4/pralto4_app.h"

#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "simulators/shell/sim_plan.h"

namespace tid = platform::text_id;

int Pralto4Scene::PlaybackCount() const { return doc_.data.left.GetSize(); }

void Pralto4Scene::Paint(QPainter& painter, const QRect& area, int position, const std::map<int, bool>& switches,
                         const sim::SimColours& colours) const {
  const CSimData4& d = doc_.data;
  if (!d.IsLoaded()) return;
  auto on = [&](int id) { const auto it = switches.find(id); return it != switches.end() && it->second; };
  std::vector<sim::PlanLine> lines;
  if (on(CPralto4App::kMaterialBlock)) {
    const double x0 = d.offsetX, y0 = double{d.offsetY} + d.baseHeight;
    const int c = colours.block;
    lines.push_back({{{x0, y0}, {x0 + d.blockLength, y0}, {x0 + d.blockLength, y0 + d.blockHeight},
                      {x0, y0 + d.blockHeight}, {x0, y0}},
                     sim::ToQColor(c)});
  }
  if (on(CPralto4App::kCuttingPaths) && d.left.GetSize() == d.right.GetSize()) {
    const int last = std::min(position, d.left.GetSize() - 1);
    for (const auto* path : {&d.left, &d.right}) {
      sim::PlanLine line{{}, path == &d.left ? QColor(Qt::red) : QColor(Qt::cyan)};
      for (int i = 0; i <= last; ++i) line.points.emplace_back(path->points[i].x, path->points[i].y);
      lines.push_back(std::move(line));
    }
  }
  sim::PaintPlan(painter, area, lines);
}

CPralto4App::CPralto4App(std::string iniPath) {
  if (iniPath.empty()) iniPath = sim::SimulatorSettingsPath("Pralto4");
  sim::SimProgram program;
  program.title = QStringLiteral("VelkorSim4");
  program.fileDescription = QStringLiteral("VelkorSim4 file");
  program.extension = ".vrs4";
  program.aboutCaption = QStringLiteral("About VelkorSim4");
  program.aboutText = QStringLiteral("VelkorSim4 Version 1.00");
  program.switches = {{kMaterialBlock, QStringLiteral("Material Block"), true},
                      {kCuttingPaths, QStringLiteral("Cutting Paths"), true},
                      {32814, QStringLiteral("Cutting Surface"), true},
                      {32799, QStringLiteral("Axis"), true},
                      {32818, QStringLiteral("Available CNC Path Areas"), true}};
  program.pathsSwitch = kCuttingPaths;
  program.newDocument = [this] { doc_.OnNewDocument(); };
  program.openDocument = [this](const std::string& path) {
    bool read = false;
    if (!doc_.OnOpenDocument(path, read)) return false;
    // The whole cut is shown after an open.
    if (read) window_->View().SetPosition(doc_.data.left.GetSize() - 1);
    return true;
  };
  program.saveDocument = [this](const std::string& path) { return doc_.OnSaveDocument(path); };
  program.documentPath = [this] { return doc_.Path(); };
  program.blockInfo = [this] { return BlockInfo(); };
  program.blockInfoEnabled = [this] { return doc_.data.IsLoaded(); };
  window_ = std::make_unique<sim::CSimWindow>(std::move(program), scene_, iniPath);
}

CPralto4App::~CPralto4App() = default;

void CPralto4App::Start(const std::vector<std::string>& arguments) { window_->Start(arguments); }

QStringList CPralto4App::BlockInfo() const {
  const CSimData4& d = doc_.data;
  const char* unit = d.units == 0 ? "mm" : "inches";
  QStringList lines;
  for (auto [id, value] : {std::pair{tid::kFoamBlockLength, d.blockLength}, {tid::kFoamBlockWidth, d.blockWidth},
                           {tid::kFoamBlockHeight, d.blockHeight}, {tid::kFoamBlockOffsetX, d.offsetX},
                           {tid::kFoamBlockOffsetY, d.offsetY}, {tid::kFoamBlockLeftDistance, d.leftDistance},
                           {tid::kFoamBlockRightDistance, d.rightDistance}}) {
    lines << QString::fromStdString(
        platform::text::StrFormat(platform::LoadText(id).c_str(), static_cast<double>(value), unit));
  }
  return lines;
}
