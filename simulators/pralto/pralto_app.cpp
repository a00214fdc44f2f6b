#include "simulators/pralto/pralto_app.h"

#include "simulators/shell/sim_plan.h"

int PraltoScene::PlaybackCount() const { return static_cast<int>(doc_.data.stops.size()); }

void PraltoScene::Paint(QPainter& painter, const QRect& area, int position, const std::map<int, bool>& switches,
                        const sim::SimColours& colours) const {
  const CSimData3& d = doc_.data;
  if (!d.IsLoaded()) return;
  auto on = [&](int id) { const auto it = switches.find(id); return it != switches.end() && it->second; };
  std::vector<sim::PlanLine> lines;
  const double hw = d.stockWidth / 2.0, hl = d.stockLength / 2.0;
  if (on(CPraltoApp::kMolded) || on(CPraltoApp::kWireframe)) {
    const int c = colours.block;
    lines.push_back({{{-hw, -hl}, {hw, -hl}, {hw, hl}, {-hw, hl}, {-hw, -hl}},
                     sim::ToQColor(c)});
  }
  if (on(CPraltoApp::kPaths) && !d.stops.empty()) {
    const int stop = d.stops[static_cast<size_t>(std::clamp(position, 0, PlaybackCount() - 1))];
    sim::PlanLine line{{}, QColor(Qt::green)};
    for (int i = 0; i <= stop && i < d.path.GetSize(); ++i) {
      line.points.emplace_back(d.path[i].x + d.offsetX, d.path[i].y + d.offsetY);
    }
    lines.push_back(std::move(line));
  }
  sim::PaintPlan(painter, area, lines);
}

CPraltoApp::CPraltoApp(std::string iniPath, std::string blockName) {
  doc_.blockName = std::move(blockName);
  if (iniPath.empty()) iniPath = sim::SimulatorSettingsPath("Pralto");
  sim::SimProgram program;
  program.title = QStringLiteral("Pralto");
  program.fileDescription = QStringLiteral("Pralto file");
  program.extension = ".prl";
  program.aboutCaption = QStringLiteral("About Pralto");
  program.aboutText = QStringLiteral("Pralto Version 1.1");
  program.switches = {{kMolded, QStringLiteral("Material Block - Molded"), true},
                      {kWireframe, QStringLiteral("Material Block - Wireframe"), false},
                      {kPaths, QStringLiteral("Paths"), true},
                      {32799, QStringLiteral("Axis"), true}};
  program.pathsSwitch = kPaths;
  program.newDocument = [this] { doc_.OnNewDocument(); };
  // The position stays where it was; the view brings it back within the new stops.
  program.openDocument = [this](const std::string& path) {
    bool read = false;
    return doc_.OnOpenDocument(path, read);
  };
  program.saveDocument = [this](const std::string& path) { return doc_.OnSaveDocument(path); };
  program.documentPath = [this] { return doc_.Path(); };
  window_ = std::make_unique<sim::CSimWindow>(std::move(program), scene_, iniPath);
}

CPraltoApp::~CPraltoApp() = default;

void CPraltoApp::Start(const std::vector<std::string>& arguments) { window_->Start(arguments); }
