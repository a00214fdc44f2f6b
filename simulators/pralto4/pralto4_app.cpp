#include "simulators/pralto4/pralto4_app.h"

#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace tid = platform::text_id;

int Pralto4Scene::PlaybackCount() const { return doc_.data.left.GetSize(); }

// The whole cut is shown again after a size change.
bool Pralto4Scene::Resized() { return true; }

sim::SceneFrame Pralto4Scene::Frame(int position, const std::map<int, bool>& switches,
                                    const sim::SimColours& colours) {
  auto on = [&](int id) { const auto it = switches.find(id); return it != switches.end() && it->second; };
  CCutScene::Switches s;
  s.block = on(CPralto4App::kMaterialBlock);
  s.paths = on(CPralto4App::kCuttingPaths);
  s.surface = on(CPralto4App::kCuttingSurface);
  s.axes = on(CPralto4App::kAxis);
  s.cncAreas = on(CPralto4App::kCncAreas);
  return scene_.Render(position, s, colours.background);
}

CPralto4App::CPralto4App(std::string iniPath) {
  if (iniPath.empty()) iniPath = sim::SimulatorSettingsPath("Pralto4");
  sim::SimProgram program;
  program.title = QStringLiteral("VelkorSim4");
  program.fileDescription = QString::fromStdString(platform::LoadText(platform::text_id::kSim4FileDescription));
  program.extension = ".vrs4";
  program.aboutCaption = QString::fromStdString(platform::LoadText(platform::text_id::kSim4AboutCaption));
  program.aboutText = QString::fromStdString(platform::LoadText(platform::text_id::kSim4AboutText));
  program.helpFile = "brundelfoam_help.chm";
  program.switches = {{kMaterialBlock, QString::fromStdString(platform::LoadText(platform::text_id::kSim4MaterialBlock)), true},
                      {kCuttingPaths, QString::fromStdString(platform::LoadText(platform::text_id::kSim4CuttingPaths)), true},
                      {kCuttingSurface, QString::fromStdString(platform::LoadText(platform::text_id::kSim4CuttingSurface)), true},
                      {kAxis, QString::fromStdString(platform::LoadText(platform::text_id::kSimAxis)), true},
                      {kCncAreas, QString::fromStdString(platform::LoadText(platform::text_id::kSim4CncAreas)), true}};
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
  const std::string unit = d.units == 0 ? std::string("mm") : platform::LoadText(tid::kSimInches);
  QStringList lines;
  for (auto [id, value] : {std::pair{tid::kFoamBlockLength, d.blockLength}, {tid::kFoamBlockWidth, d.blockWidth},
                           {tid::kFoamBlockHeight, d.blockHeight}, {tid::kFoamBlockOffsetX, d.offsetX},
                           {tid::kFoamBlockOffsetY, d.offsetY}, {tid::kFoamBlockLeftDistance, d.leftDistance},
                           {tid::kFoamBlockRightDistance, d.rightDistance}}) {
    lines << QString::fromStdString(
        platform::text::StrFormat(platform::LoadText(id).c_str(), static_cast<double>(value), unit.c_str()));
  }
  return lines;
}
