// A CAM project of 1000 regions with its two toolpaths in a CAM view of
// 1280 x 800 pixels: the first paint of a new window, one timer tick and
// the handling of a mouse move over the parts (with the repaint it asks);
// and a project of 2000 regions with 5 profile toolpaths painted with the
// toolpaths' paths made again, with them made, from the cached picture, and
// with them made and their rapids, plunges and labels shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "cam/cam_preparation.h"
#include "cam/toolpath.h"
#include "cam_window/cam_commands.h"
#include "display/display_services.h"
#include "drawing/cam_drawing.h"
#include "drawing_view/view_command_host.h"
#include "cam_window/cam_document.h"
#include "cam_window/cam_frame.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "display/qt/qt_painter.h"

namespace {

constexpr int kRegions = 1000;
constexpr int kClientWidth = 1280, kClientHeight = 800;

std::unique_ptr<CDocCam> MakeProject() {
  InstallToolpathSection();
  auto doc = std::make_unique<CDocCam>();
  CamHandOver h;
  h.title = "Bench";
  h.collection = std::make_unique<CQvxCurves>();
  CQvxCurves& c = *h.collection;
  c.SetUnits("millimeter", "mm", 1.0);
  for (int i = 0; i < kRegions; ++i) {
    const double x = (i % 40) * 25.0, y = (i / 40) * 25.0;
    CQvxCurve square;
    square.MakeRectangle(CPoint2D(x, y), 20, 20, 0, 0);
    c.GetAt(c.AddNew())->MakeRegion(square, false, false, 0);
  }
  h.wizard.stockWidth = 1000;
  h.wizard.stockHeight = 625;
  h.wizard.originX = h.wizard.originY = 0;
  h.wizard.applyEngraving = true;
  doc->NewFromHandOver(h, false);
  return doc;
}

struct Scene {
  std::unique_ptr<CViewCamWidget> widget;
  explicit Scene(CDocCam& doc) {
    widget = std::make_unique<CViewCamWidget>(doc);
    widget->resize(kClientWidth + 20, kClientHeight + 20);
    widget->show();
    QApplication::processEvents();
    widget->View().OnInitialUpdate();
    widget->View().OnTimer(CDrawingView::kTimerFast);
  }
};

void BM_FirstPaint(benchmark::State& state) {
  auto doc = MakeProject();
  for (auto _ : state) {
    Scene scene(*doc);
    benchmark::DoNotOptimize(scene.widget->viewport()->grab());
  }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TimerTick(benchmark::State& state) {
  auto doc = MakeProject();
  Scene scene(*doc);
  scene.widget->viewport()->grab();
  CDrawingView& view = scene.widget->View();
  int n = 0;
  for (auto _ : state) view.OnTimer(++n % 3 == 0 ? CDrawingView::kTimerSlow : CDrawingView::kTimerFast);
}
BENCHMARK(BM_TimerTick)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HoverMove(benchmark::State& state) {
  auto doc = MakeProject();
  Scene scene(*doc);
  scene.widget->viewport()->grab();
  CDrawingView& view = scene.widget->View();
  int x = 100;
  for (auto _ : state) {
    x = x >= 1200 ? 100 : x + 7;
    view.OnMouse(drawing_view::MouseEvent::Move(0, x, 400));
    benchmark::DoNotOptimize(scene.widget->viewport()->grab());
  }
}
BENCHMARK(BM_HoverMove)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kManyRegions = 2000, kToolpaths = 5;

std::unique_ptr<CDocCam> MakeMachinedProject() {
  InstallToolpathSection();
  auto doc = std::make_unique<CDocCam>();
  NewCamProjectValues v;
  v.width = 2000;
  v.height = 1300;
  v.originX = v.originY = 0;
  doc->NewProject(v);
  CQvxCurves& c = *doc->Drawing().GetCollection();
  std::vector<int32_t> ids;
  for (int i = 0; i < kManyRegions; ++i) {
    const double x = 10 + (i % 50) * 39.0, y = 10 + (i / 50) * 32.0;
    CQvxCurve square;
    square.MakeRectangle(CPoint2D(x, y), 25, 20, 0, 0);
    CQvxCurve& e = *c.GetAt(c.AddNew());
    e.MakeRegion(square, false, false, 0);
    e.GetCamData(true);
    ids.push_back(e.GetId());
  }
  CToolpathList& list = *GetToolpaths(doc->Drawing());
  for (int k = 0; k < kToolpaths; ++k) {
    CToolpath& t = *list.AddNew();
    t.name = "Profile " + std::to_string(k + 1);
    t.kind = CToolpath::kProfile;
    t.tool.type = CCamTool::kSlotDrill;
    t.tool.description = "Slot";
    t.tool.D = 3;
    t.tool.stepdown = 1;
    t.tool.stepover = 1.2;
    t.finalDepth = 3;
    t.tolerance = 0.01;
    for (size_t i = static_cast<size_t>(k); i < ids.size(); i += kToolpaths) t.entityIds.push_back(ids[i]);
  }
  return doc;
}

// The view with its command side, the third toolpath selected in the tree.
struct MachinedScene : Scene {
  drawing_view::ViewCommandHost host;
  CViewCamCommands commands;
  explicit MachinedScene(CDocCam& doc) : Scene(doc), host(widget->View()), commands(host, TheCadCamSettings()) {
    commands.selectedToolpath = [](bool) { return 2; };
    widget->View().AttachCommands(&commands);
  }
  ~MachinedScene() { widget->View().AttachCommands(nullptr); }
  void Paint(bool render) {
    if (render) widget->View().RedrawDrawing(true);
    benchmark::DoNotOptimize(widget->viewport()->grab());
  }
};

// The display options of a paint: modes 3 and 4 show the tool's width, the
// selected toolpath's labels and the rapids and plunges of every toolpath
// (3) or of the selected one, as the options are by default (4); the other
// modes only the paths, thin, as before those were drawn.
struct DisplayOptionsForBench {
  CadCamSettings saved = TheCadCamSettings();
  explicit DisplayOptionsForBench(int mode) {
    CadCamSettings& s = TheCadCamSettings();
    const bool everything = mode >= 3;
    s.camShowRapidMoves = s.camShowPlunge = mode == 3 ? 2 : mode == 4 ? 1 : 0;
    s.camShowElementsNumber = everything ? 1 : 0;
    s.camApplyThickness = everything ? 1 : 0;
    s.camShowPoints = 0;
    s.camDottedRapidMoves = 1;
  }
  ~DisplayOptionsForBench() { TheCadCamSettings() = saved; }
};

void BM_MachinedPaint(benchmark::State& state) {
  // 0 paths made again, 1 paths kept, 2 cached picture, 3 and 4 paths kept with rapids, plunges and labels
  const int mode = static_cast<int>(state.range(0));
  const DisplayOptionsForBench options(mode);
  auto doc = MakeMachinedProject();
  MachinedScene scene(*doc);
  scene.widget->View().PrepareToolpaths();
  scene.Paint(true);
  CQvxCurves& c = *doc->Drawing().GetCollection();
  for (auto _ : state) {
    if (mode == 0) {
      // as a command that changed every toolpath ends: the paths made again, then painted
      cam::RemoveToolpathPieces(c, -1);
      scene.widget->View().PrepareToolpaths();
    }
    scene.Paint(mode != 2);
  }
  static const char* const kLabels[] = {"paths made again", "paths kept", "cached picture",
                                        "paths kept, rapids, plunges and labels of all toolpaths",
                                        "paths kept, rapids, plunges and labels of the selected toolpath"};
  state.SetLabel(kLabels[mode]);
}
BENCHMARK(BM_MachinedPaint)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// What every command end costs when nothing changed: the toolpaths' shapes and
// rapids looked over and made again from the machine moves.
void BM_PrepareToolpaths(benchmark::State& state) {
  const DisplayOptionsForBench options(4);
  auto doc = MakeMachinedProject();
  MachinedScene scene(*doc);
  scene.widget->View().PrepareToolpaths();
  for (auto _ : state) scene.widget->View().PrepareToolpaths();
}
BENCHMARK(BM_PrepareToolpaths)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  display::Services services;  // as the program does at start-up
  services.bitmaps = display::qt::QtBitmaps();
  display::InstallServices(services);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
