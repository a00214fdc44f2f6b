/*
 * Feeds raw bytes to the program's readers of outside data and, for several of them, carries what
 * was read on into the code that uses it, such as G-code export, simulation scenes or wing
 * sections. A table at the end ties each name to an entry function and its seed files, and
 * FindTarget searches it. Readers that take a path get the bytes through a file in a per-process
 * temporary folder, the others through a stream or a view. Messages and returned refusals collect
 * in one shared list, which BeginRun empties, so it has to run before each input.
 */
#include "fuzz/fuzz_targets.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

#include "airfoils/airfoil.h"
#include "airfoils/airfoil_database.h"
#include "cam/cam_tool.h"
#include "cam/paths.h"
#include "cam/post_processor.h"
#include "cam/simulation_packet.h"
#include "cam/toolpath.h"
#include "cam/toolpath_dialog.h"
#include "cam/toolpath_moves.h"
#include "drawing/cad_drawing.h"
#include "drawing/cam_drawing.h"
#include "drawing/dimension_style.h"
#include "drawing/hatch_style.h"
#include "drawing/linear_tolerance.h"
#include "drawing/linetype.h"
#include "drawing/qvx_curves.h"
#include "drawing/region_build.h"
#include "drawing/shape_symbol.h"
#include "drawing/zip_archive.h"
#include "dxf/dxf_drawing.h"
#include "foam_blocks/foam_block.h"
#include "foam_cutting/foam_project_file.h"
#include "imaging/image.h"
#include "platform/byte_stream.h"
#include "platform/ini_file.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "project/panel_import.h"
#include "project/progetto.h"
#include "project/project_folder.h"
#include "simulators/pralto/data/mill_scene.h"
#include "simulators/pralto/data/sim_data3.h"
#include "simulators/pralto4/data/cut_scene.h"
#include "simulators/pralto4/data/sim_data4.h"
#include "styles/color_palette.h"
#include "styles/layer_table.h"
#include "styles/lineweight_table.h"
#include "styles/rtf_document.h"
#include "styles/text_style.h"
#include "wing/wing_settings.h"
#include "wing_wizard/projects_archive.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::span<const uint8_t>;

std::vector<std::string>& FuzzMessages() {
  static std::vector<std::string> messages;
  return messages;
}

// An airfoil a reader asks the user for (empty: the user cancels).
std::string& FuzzAirfoilAnswer() {
  // FuzzPanelImport fills this and ChooseFilesToOpen reads it back, since the importer's call
  // leaves no other way to hand the path over.
  static std::string path;
  return path;
}

// Records what a reader tells the user; every question takes its default.
class QuietFuzzInteraction final : public platform::UserInteraction {
 public:
  platform::Answer ShowMessage(const platform::MessageRequest& request) override {
    // Texts past the first 100 are dropped, so an input that raises a message per record can't
    // grow the list without bound; the reader gets its answer either way.
    if (FuzzMessages().size() < 100) FuzzMessages().push_back(request.text);
    return request.defaultAnswer;
  }
  std::vector<std::string> ChooseFilesToOpen(const platform::FileRequest&) override {
    if (FuzzAirfoilAnswer().empty()) return {};
    return {FuzzAirfoilAnswer()};
  }
  // No path is offered, so a reader that asks where to save has to go on without one.
  std::optional<std::string> ChooseFileToSave(const platform::FileRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
  std::unique_ptr<platform::Progress> BeginProgress(std::string_view caption, bool cancellable) override {
    return headless_.BeginProgress(caption, cancellable);
  }
  void SetWaitCursor(bool) override {}

 private:
  platform::PassingUserInteraction headless_;
};

// A reader that returns its reason rather than showing it.
void NoteFuzzRefusal(const std::string& reason) {
  // An empty reason is left out because the corpus test only checks that the list is not empty: a
  // blank entry would pass for a proper report.
  if (!reason.empty()) FuzzMessages().push_back(reason);
}

// A folder of this process for the readers that take a path.
const fs::path& FuzzFolder() {
  // The process id keeps fuzzers that run side by side from overwriting each other's files. The
  // static creates the folder once and later calls return the same path.
  static const fs::path folder = [] {
    fs::path p = fs::temp_directory_path() / ("velkor-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
  }();
  return folder;
}

// Truncating matters because names are reused: 10 bytes written over an old file of 500 must leave
// 10, not 500. The stream flushes and closes as it goes out of scope on return, so the reader
// opens a finished file.
std::string WriteFuzzFile(Bytes bytes, std::string_view name) {
  const fs::path path = FuzzFolder() / std::string(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// The span belongs to the caller and is read-only, so the bytes are copied into a vector for the
// reader.
platform::ByteReader ReaderOf(Bytes bytes) { return platform::ByteReader(std::vector<uint8_t>(bytes.begin(), bytes.end())); }

// A 60 x 40 region and a circle in a 100 x 80 x 20 stock: enough for every
// kind of toolpath to make its paths and moves.
struct FuzzJob {
  CQvxCurves drawing;
  // The region's id, then the circle's; Run gives both to the toolpath as the entities to machine.
  std::vector<int32_t> ids;
  cam::StockBlock stock;

  FuzzJob() {
    CQvxCurve& region = *drawing.GetAt(drawing.AddNew());
    // The first corner is repeated at the end, so five vertices close the four sides of the
    // outline.
    for (auto [x, y] : std::array<std::pair<double, double>, 5>{{{0, 0}, {60, 0}, {60, 40}, {0, 40}, {0, 0}}})
      region.AddVertex(CPoint2D(x, y));
    region.SetKind(drawing::kKindPolyline);
    // The curve is detached from the entity and passed back as the outline, so the same entity
    // turns from a polyline into a region and keeps its place in the drawing.
    drawing::MakeRegionFromOutline(region, region.DetachCurve());
    region.GetCamData(true);
    ids.push_back(region.GetId());
    CQvxCurve& circle = *drawing.GetAt(drawing.AddNew());
    // Radius 5 around the middle of the region spans x 25 to 35 and y 15 to 25, so the circle
    // stays clear of the outline on every side.
    circle.MakeCircle(CPoint2D(30, 20), 5);
    circle.GetCamData(true);
    ids.push_back(circle.GetId());
    // Left, top, right, bottom: x from -20 to 80 and y from -20 to 60 make the 100 x 80 stock,
    // with a margin of 20 around the region.
    stock.rect = CRectD{-20, 60, 80, -20};
    stock.thickness = 20;
    stock.originOnTop = true;
  }

  // The paths, the G-code through the shipped definition and the simulation.
  void Run(const CToolpath& toolpath) {
    CToolpathList list;
    // The caller's toolpath stays as it was; entity ids and geometry go to the copy in the list,
    // so one toolpath can be run again.
    list.AddCopy(toolpath);
    CToolpath& t = *list.GetAt(0);
    t.entityIds = ids;
    // A non-empty result ends the run here, so export and simulation only get a toolpath whose
    // geometry was made without complaint.
    if (!cam::UpdateToolpathGeometry(t, drawing, true).empty()) return;
    CPostProcessor post(false);
    // Export depends on the shipped definition loading with result 1; the simulation below runs
    // whether it did or not.
    if (post.Load(VELKOR_FUZZ_DEFINITION) == 1)
      cam::ExportGCode(drawing, list, post, (FuzzFolder() / "job.nc").string(), stock, {});
    CSimulationPacket packet;
    cam::SimulationChoice choice;
    cam::BuildSimulationPacket(packet, drawing, list, stock, choice);
  }
};

void FuzzPicture(Bytes bytes) {
  std::string error;
  if (!imaging::Decode(bytes, &error)) NoteFuzzRefusal(error);
}

// One body serves both drawing formats, CCadDrawing for drawing_kv1 and CCamDrawing for
// drawing_kv2. It adds no message itself, so a refusal is recorded only if the reader shows it
// through the interaction.
template <class Drawing>
void FuzzDrawingFile(Bytes bytes) {
  Drawing d;
  platform::ByteReader in = ReaderOf(bytes);
  d.Read(in, false, "fuzz");
}

void FuzzDxf(Bytes bytes) {
  CQvxCurves into;
  std::string refusal;
  if (!dxf::ImportDxfFile(WriteFuzzFile(bytes, "fuzz.dxf"), into, nullptr, &refusal)) NoteFuzzRefusal(refusal);
}

// What the undo manager and the clipboard keep: the collection's own stream.
void FuzzSnapshot(Bytes bytes) {
  CQvxCurves collection;
  platform::ByteReader in = ReaderOf(bytes);
  CQvxCurves::ReadOptions options;
  options.snapshot = true;
  options.resolveReferences = true;
  // Only a label: the bytes come from memory and no file of this name is written.
  options.sourcePath = "snapshot";
  collection.Read(in, options);
}

void FuzzSettingsFile(Bytes bytes) {
  CSettingsFile settings(WriteFuzzFile(bytes, "Settings.ini"), true);
  // Content the cache refuses ends the run; otherwise a string and an integer are looked up too,
  // so odd values meet the lookups as well as the loader.
  if (!settings.LoadCache()) return;
  std::string value;
  settings.GetString(value, "General", "Name", "");
  (void)settings.GetInt("Panels", "Count", 0);
}

void FuzzCatalogue(Bytes bytes) {
  std::string error;
  if (!platform::LoadCatalogue(WriteFuzzFile(bytes, "strings_de.tsv"), &error)) NoteFuzzRefusal(error);
  // The catalogue belongs to the process, not to an object here, so it is cleared after each
  // input; otherwise one input's strings would still be in place while the next one runs.
  platform::ClearCatalogue();
}

void FuzzZip(Bytes bytes) {
  std::string error;
  if (!drawing::zip::ReadAllEntries(bytes, drawing::zip::ArchiveLimits{}, &error)) NoteFuzzRefusal(error);
}

// The view takes its length from the span, so a zero byte in the middle of the input does not cut
// the text short.
void FuzzIni(Bytes bytes) {
  (void)platform::IniDocument::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void FuzzRtf(Bytes bytes) {
  styles::rtf::Document document;
  std::string error;
  if (!styles::rtf::ReadRtf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), document,
                            &error))
    NoteFuzzRefusal(error);
}

void FuzzToolDatabase(Bytes bytes) {
  CCamToolList tools;
  platform::ByteReader in = ReaderOf(bytes);
  tools.Read(in, "fuzz.too");
  // Every tool that a path would take cuts the fixture job.
  FuzzJob job;
  // At most the first four entries are looked at, which bounds the work for a large database. A
  // skipped group still counts as one of them, so a list that begins with four groups cuts
  // nothing.
  for (int i = 0; i < tools.GetCount() && i < 4; ++i) {
    const CCamTool& tool = *tools.GetAt(i);
    if (tool.type == CCamTool::kGroup) continue;
    CToolpath t;
    t.id = 1;
    t.kind = CToolpath::kProfile;
    t.tool = tool;
    // All but the tool is fixed: a profile 3 deep in stock 20 thick, so whatever differs between
    // these runs comes from the tool that was read.
    t.finalDepth = 3;
    t.tolerance = 0.01;
    t.safeZ = 5;
    job.Run(t);
  }
}

void FuzzCamTemplate(Bytes bytes) {
  // The same bytes are tried as a template of each kind from kProfile through kDrilling, under a
  // file name that ends in the kind's number. A refusal for one kind does not stop the next from
  // being tried.
  for (int kind = CToolpath::kProfile; kind <= CToolpath::kDrilling; ++kind) {
    CToolpath t;
    t.id = 1;
    t.kind = kind;
    const std::string name = "fuzz.pt" + std::to_string(kind);
    if (!cam::LoadToolpathTemplate(t, WriteFuzzFile(bytes, name))) continue;
    // Built anew for each accepted kind, so none works on a drawing that an earlier toolpath has
    // been through.
    FuzzJob job;
    job.Run(t);
  }
}

// The reverse of FuzzJob::Run: here the job is fixed and the definition is the input. That is why
// the steps are spelled out instead of calling Run, which would load the shipped definition.
void FuzzPostProcessor(Bytes bytes) {
  CPostProcessor post(false);
  if (post.Load(WriteFuzzFile(bytes, "fuzz.con")) != 1) return;
  FuzzJob job;
  CToolpathList list;
  CToolpath& t = *list.AddNew();
  t.id = 1;
  t.kind = CToolpath::kProfile;
  t.tool.type = CCamTool::kSlotDrill;
  t.tool.D = 3, t.tool.stepdown = 1, t.tool.stepover = 1.2;
  t.finalDepth = 2, t.tolerance = 0.01, t.safeZ = 5;
  t.entityIds = job.ids;
  if (cam::UpdateToolpathGeometry(t, job.drawing, true).empty())
    cam::ExportGCode(job.drawing, list, post, (FuzzFolder() / "job.nc").string(), job.stock, {});
}

void FuzzMillingSimulator(Bytes bytes) {
  CSimData3 data;
  platform::ByteReader in = ReaderOf(bytes);
  if (!data.Read(in, "fuzz.prl")) return;
  // The scene is constructed from data, so data is declared first and, with locals destroyed in
  // reverse order, outlives it.
  CMillScene scene(data);
  scene.RebuildScene(0x808080);
}

void FuzzCuttingSimulator(Bytes bytes) {
  CSimData4 data;
  platform::ByteReader in = ReaderOf(bytes);
  // Refused data ends the run before a scene exists, as in FuzzMillingSimulator.
  if (!data.Read(in, "fuzz.vrs4")) return;
  CCutScene scene(data);
  scene.RebuildScene(0x808080);
}

void FuzzAirfoilFile(Bytes bytes) {
  CAirfoil airfoil;
  airfoil.ReadDat(WriteFuzzFile(bytes, "fuzz.dat"), false, true, false);
}

// One style file of each library, read as its manager loads it.
template <class Style>
void FuzzStyleFile(Bytes bytes, std::string_view name) {
  // All the template asks of a class is a default constructor and a LoadFile that takes a path, so
  // another style needs just a wrapper and a row in the table.
  Style style;
  style.LoadFile(WriteFuzzFile(bytes, name));
}

// Each wrapper fixes the class and the file name, which leaves the one-argument signature that
// TargetEntry requires.
void FuzzLinetype(Bytes bytes) { FuzzStyleFile<drawing::Linetype>(bytes, "Fuzz.lnp"); }
void FuzzHatchStyle(Bytes bytes) { FuzzStyleFile<drawing::HatchStyle>(bytes, "Fuzz.hst"); }
void FuzzTextStyle(Bytes bytes) { FuzzStyleFile<TextStyle>(bytes, "Fuzz.tst"); }
void FuzzLayers(Bytes bytes) { FuzzStyleFile<LayerTable>(bytes, "Fuzz.lay"); }
void FuzzLineweights(Bytes bytes) { FuzzStyleFile<LineweightTable>(bytes, "Fuzz.lwt"); }
void FuzzSymbol(Bytes bytes) { FuzzStyleFile<drawing::ShapeSymbol>(bytes, "Fuzz.dcs"); }
void FuzzDimensionStyle(Bytes bytes) { FuzzStyleFile<drawing::CDimensionStyle>(bytes, "Fuzz.dms"); }

// Kept apart from FuzzStyleFile because the palette is loaded through LoadPaletteFile rather than
// LoadFile.
void FuzzPalette(Bytes bytes) {
  CDialColor palette;
  palette.LoadPaletteFile(WriteFuzzFile(bytes, "Fuzz.pal"));
}

// The airfoil library: opened, listed, and its first airfoils read whole.
void FuzzAirfoilLibrary(Bytes bytes) {
  const std::string path = WriteFuzzFile(bytes, "fuzz.db");
  CAirfoilDatabase database;
  if (!database.Open(path)) return;
  std::vector<AirfoilListItem> list;
  CAirfoil::FillListByName(list, "", &database, true);
  // Names come from the listing just made, and four full loads are the limit however many rows the
  // library holds.
  for (size_t i = 0; i < list.size() && i < 4; ++i) {
    CAirfoil airfoil;
    airfoil.LoadFromLibrary(list[i].name, false, &database);
  }
}

// A fresh program INI file, working folder and projects archive per run,
// as the program has them when a project is opened.
class FuzzWingFolders {
 public:
  FuzzWingFolders() : root_(FuzzFolder() / "wing") {
    std::error_code ec;
    // Removing the whole tree first means a project imported from one input can't be found by the
    // next. The error code keeps a failed removal from throwing.
    fs::remove_all(root_, ec);
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "archive");
    CSettingsFile::SetDefaultFileName((root_ / "program.ini").string());
    SetWorkingFolder((root_ / "work").string());
    // The INI file name, the working folder and the current wing settings are shared by the whole
    // process, which is why the destructor has to reset all three.
    InstallCurrentWingSettings(CWingSettings());
  }
  ~FuzzWingFolders() {
    // Undone in the reverse of the constructor's order, so the wing settings are replaced while
    // the working folder and INI file name still hold.
    InstallCurrentWingSettings(CWingSettings());
    SetWorkingFolder({});
    CSettingsFile::SetDefaultFileName({});
  }
  // A copy would reset the shared settings when it was destroyed, while the other object still
  // relied on them.
  FuzzWingFolders(const FuzzWingFolders&) = delete;
  FuzzWingFolders& operator=(const FuzzWingFolders&) = delete;
  // The path's own string has no slash at its end, so one is added for the callers that take the
  // archive as a prefix.
  std::string Archive() const { return (root_ / "archive").string() + "/"; }

 private:
  fs::path root_;
  // Set up before the constructor's body and released after the destructor's, so both installs of
  // the wing settings fall within its scope.
  drawing::ScopedLinearTolerance tolerance_{drawing::kDefaultLinearTolerance};
};

// A ".vrfp" imported into the archive, then opened as a project and its
// wing built.
void FuzzProjectArchive(Bytes bytes) {
  // Declared before the project, so it is destroyed after it: the project goes away while its
  // folders and settings are still in place.
  FuzzWingFolders folders;
  // A variable rather than a literal, because the same string goes through the import and then
  // opens the project under whatever name it holds by then.
  std::string name = "Fuzz";
  std::string error;
  if (!wing_wizard::ImportProjectFile(WriteFuzzFile(bytes, "fuzz.vrfp"), name, folders.Archive(), folders.Archive(),
                                      error)) {
    NoteFuzzRefusal(error);
    return;
  }
  auto project = std::make_unique<CProgetto>(folders.Archive(), name, 1);
  CreateSections(project->Pannelli);
}

void FuzzFoamProject(Bytes bytes) {
  FuzzWingFolders folders;
  // Unlike FuzzProjectArchive, nothing is imported into the archive first. The opener receives the
  // unique_ptr itself, not just the project it owns.
  auto project = std::make_unique<CProgetto>(folders.Archive(), "", 1);
  OpenFoamCuttingProjectFile(project, WriteFuzzFile(bytes, "fuzz.vrfc"));
}

// A ".pan" panel description imported as a new project of the archive.
void FuzzPanelImport(Bytes bytes) {
  FuzzWingFolders folders;
  // The panel's airfoils are asked for: each answer is one airfoil file.
  FuzzAirfoilAnswer() = VELKOR_FUZZ_AIRFOIL;
  CDialImportPan import(folders.Archive());
  import.ImportPanelFile(WriteFuzzFile(bytes, "Fuzz.pan"), "");
  // Other targets can follow in the same process, as in the corpus test, and must find the file
  // question cancelled again.
  FuzzAirfoilAnswer().clear();
}

// The project's own fixtures that seed the readers besides their corpus folders.
constexpr Seed kKv1Seeds[] = {{"drawing/tests/data/golden/every_kind.kv1"},
                              {"drawing/tests/data/golden/every_kind_zipped.kv1"},
                              {"drawing/tests/data/bad-input/large-smart-shape.kv1"}};
// The second value sets reported, so the corpus test demands a message for this input; seeds
// without it only have to end in time and let no exception out.
constexpr Seed kKv2Seeds[] = {{"drawing/tests/data/bad-input/embedded-mng-overflow.kv2", true}};
constexpr Seed kDxfSeeds[] = {{"dxf/tests/data/golden/small.dxf"},
                              {"dxf/tests/data/ezdxf_r12_binary.dxf"},
                              {"dxf/tests/data/import_r2000.dxf"}};
constexpr Seed kIniSeeds[] = {{"apps/velkorfoam/data/PSize.ini"}};
constexpr Seed kSettingsSeeds[] = {{"project/tests/data/golden/Settings.ini"},
                                   {"project/tests/data/bad-input/settings-panel-id-max.ini"}};
constexpr Seed kToolSeeds[] = {{"apps/velkorfoam/data/InstToolsDB/Default.too"}};
constexpr Seed kPostSeeds[] = {{"apps/velkorfoam/data/InstPostProcessor/linuxcnc_mm.con"}};
constexpr Seed kMillingSeeds[] = {{"simulators/pralto/data/tests/data/square_job.prl"}};
constexpr Seed kAirfoilSeeds[] = {{"testdata/airfoils/clarky_norm.dat"}};
constexpr Seed kLinetypeSeeds[] = {{"apps/velkorfoam/data/LinePatterns/DashDot.lnp"},
                                   {"apps/velkorfoam/data/LinePatterns/Center2.lnp"}};
constexpr Seed kHatchSeeds[] = {{"apps/velkorfoam/data/HatchStyles/Brick.hst"},
                                {"apps/velkorfoam/data/HatchStyles/Cross45.hst"}};
constexpr Seed kLayerSeeds[] = {{"styles/tests/data/golden/layers.lay"}};
constexpr Seed kAirfoilLibrarySeeds[] = {{"airfoils/tests/data/bad-input/real-in-integer-column.db"}};
constexpr Seed kFoamProjectSeeds[] = {{"foam_cutting/tests/data/far_airfoil.vrfc", true}};
// The same fixture as for foam projects, here written under a .vrfp name and given to the archive
// importer; both runs must end with a message.
constexpr Seed kProjectArchiveSeeds[] = {{"foam_cutting/tests/data/far_airfoil.vrfc", true}};

// Names have to be unique, since the search stops at the first match, and each is also the name of
// a corpus folder. A row without seeds depends on files in that folder: the corpus test fails for
// a target that has neither.
constexpr std::array kFuzzTargets = {
    Target{"picture", FuzzPicture},
    Target{"drawing_kv1", FuzzDrawingFile<CCadDrawing>, kKv1Seeds},
    Target{"drawing_kv2", FuzzDrawingFile<CCamDrawing>, kKv2Seeds},
    Target{"snapshot", FuzzSnapshot},
    Target{"dxf", FuzzDxf, kDxfSeeds},
    Target{"zip", FuzzZip},
    Target{"ini", FuzzIni, kIniSeeds},
    Target{"settings_file", FuzzSettingsFile, kSettingsSeeds},
    Target{"catalogue", FuzzCatalogue},
    Target{"rtf", FuzzRtf},
    Target{"tool_database", FuzzToolDatabase, kToolSeeds},
    Target{"cam_template", FuzzCamTemplate},
    Target{"post_processor", FuzzPostProcessor, kPostSeeds},
    Target{"milling_simulator", FuzzMillingSimulator, kMillingSeeds},
    Target{"cutting_simulator", FuzzCuttingSimulator},
    Target{"airfoil_file", FuzzAirfoilFile, kAirfoilSeeds},
    Target{"linetype", FuzzLinetype, kLinetypeSeeds},
    Target{"hatch_style", FuzzHatchStyle, kHatchSeeds},
    Target{"text_style", FuzzTextStyle},
    Target{"layers", FuzzLayers, kLayerSeeds},
    Target{"lineweights", FuzzLineweights},
    Target{"palette", FuzzPalette},
    Target{"symbol", FuzzSymbol},
    Target{"dimension_style", FuzzDimensionStyle},
    Target{"airfoil_library", FuzzAirfoilLibrary, kAirfoilLibrarySeeds},
    Target{"project_archive", FuzzProjectArchive, kProjectArchiveSeeds},
    Target{"foam_project", FuzzFoamProject, kFoamProjectSeeds},
    Target{"panel_import", FuzzPanelImport},
};

}  // namespace

// The table is constexpr at namespace scope, so this span and the pointers from FindTarget stay
// valid for the whole program.
std::span<const Target> AllTargets() { return kFuzzTargets; }

const Target* FindTarget(std::string_view name) {
  // Names must match in full and in case: "drawing" finds neither drawing_kv1 nor drawing_kv2. The
  // null result makes the fuzzer abort and the corpus test fail on a stray folder.
  for (const Target& t : kFuzzTargets)
    if (t.name == name) return &t;
  return nullptr;
}

// Refers to the live list, not a copy, so it has to be read before the next BeginRun empties it.
const std::vector<std::string>& LastMessages() { return FuzzMessages(); }

void BeginRun() {
  static QuietFuzzInteraction quiet;
  // The comma expression exists to run the installation inside a static's initializer, which
  // happens on the first call alone. Only an address is passed, so the interaction is static as
  // well; the clearing below stays outside and runs on every call.
  static const bool installed = (platform::SetUserInteraction(&quiet), true);
  (void)installed;
  FuzzMessages().clear();
}

}  // namespace fuzz
