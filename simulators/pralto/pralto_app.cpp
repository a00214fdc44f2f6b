/*
 * Connects the milling simulator's document and scene to the shared window. The window reaches the
 * document through callbacks set up in the constructor, and PraltoScene, handed to it alongside,
 * gives the stops and the frames. Both sides work on the same doc_, which the scene reads by
 * reference.
 */
#include "simulators/pralto/pralto_app.h"

#include "platform/string_table.h"


int PraltoScene::PlaybackCount() const { return static_cast<int>(doc_.data.stops.size()); }

// The position stays; the buffers survive the size change, so the surface is
// not built again (nor its coarsening reported again).
bool PraltoScene::Resized() { return false; }

sim::SceneFrame PraltoScene::Frame(int position, const std::map<int, bool>& switches,
                                   const sim::SimColours& colours) {
  // An id missing from the map counts as off, whatever default CMillScene::Switches gives the
  // field; all four fields are set below.
  auto on = [&](int id) { const auto it = switches.find(id); return it != switches.end() && it->second; };
  CMillScene::Switches s;
  s.solid = on(CPraltoApp::kMolded);
  s.wireframe = on(CPraltoApp::kWireframe);
  s.paths = on(CPraltoApp::kPaths);
  s.axes = on(CPraltoApp::kAxis);
  return scene_.Render(position, s, colours.block, colours.background);
}

CPraltoApp::CPraltoApp(std::string iniPath, std::string blockName) {
  doc_.blockName = std::move(blockName);
  if (iniPath.empty()) iniPath = sim::SimulatorSettingsPath("Pralto");
  sim::SimProgram program;
  program.title = QStringLiteral("Pralto");
  program.fileDescription = QString::fromStdString(platform::LoadText(platform::text_id::kSim3FileDescription));
  program.extension = ".prl";
  program.aboutCaption = QString::fromStdString(platform::LoadText(platform::text_id::kSim3AboutCaption));
  program.aboutText = QString::fromStdString(platform::LoadText(platform::text_id::kSim3AboutText));
  program.helpFile = "tarsel_help.chm";
  // The flags equal the defaults in CMillScene::Switches: wireframe off, the rest on.
  program.switches = {{kMolded, QString::fromStdString(platform::LoadText(platform::text_id::kSim3Molded)), true},
                      {kWireframe, QString::fromStdString(platform::LoadText(platform::text_id::kSim3Wireframe)), false},
                      {kPaths, QString::fromStdString(platform::LoadText(platform::text_id::kSim3Paths)), true},
                      {kAxis, QString::fromStdString(platform::LoadText(platform::text_id::kSimAxis)), true}};
  program.pathsSwitch = kPaths;
  // The callbacks capture this, so the app object must stay at one address as long as window_
  // lives.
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

// Members go in reverse order of declaration: window_ first, while the scene and the document its
// callbacks use still exist.
CPraltoApp::~CPraltoApp() = default;

void CPraltoApp::Start(const std::vector<std::string>& arguments) { window_->Start(arguments); }
