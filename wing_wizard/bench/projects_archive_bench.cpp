// The projects archive on a folder of 300 projects: filling the list, and a
// selection change that loads the project's plan drawing into the preview.

#include <QApplication>
#include <QCheckBox>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"
#include "wing_wizard/ui/projects_dialog.h"

namespace {

constexpr int kProjects = 300;
constexpr int kPlanLines = 400;  // about the entities of a simple wing's plan drawing

// Setup shared by both benchmarks. The destructor body runs before the members are destroyed, so
// the default settings name is reset while dir still exists.
struct Archive {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  std::string root;
  Archive() {
    CSettingsFile::SetDefaultFileName(dir.File("program.ini"));
    root = dir.File("Projects") + "/";
    // The plan is drawn and saved once and its bytes are copied into the project folders, which
    // keeps the setup to a single save.
    CCadDrawing plan;
    plan.Initialize({}, nullptr);
    // Short, nearly upright lines side by side: i = 10 gives (10, 0) to (10.5, 103), since 10 % 7
    // is 3.
    for (int i = 0; i < kPlanLines; ++i)
      plan.GetCollection()->GetAt(plan.GetCollection()->AddNew())->MakeSegment(
          CPoint2D(i, 0), CPoint2D(i + 0.5, 100.0 + i % 7), drawing::kKindLine);
    const std::string first = dir.File("plan.kv1");
    plan.Save(first, false);
    const std::string bytes = dir.Read("plan.kv1");
    for (int i = 0; i < kProjects; ++i) {
      // Three digits keep the names in numeric order when sorted as text; i runs from 0 to 299, so
      // "Wing 150" exists.
      const std::string name = platform::text::StrFormat("Projects/Wing %03d/", i);
      dir.Write(name + "Settings.ini", platform::text::StrFormat("[Gen]\nDescrizione=wing %d<BR>test\n", i));
      dir.Write(name + "WingPlan1.kv1", bytes);
    }
  }
  ~Archive() { CSettingsFile::SetDefaultFileName({}); }
};

void BM_FillListOf300Projects(benchmark::State& state) {
  Archive archive;
  CDialProjects dialog({archive.root, archive.dir.File("scratch"), archive.dir.File("copy.vrfp"), {}});
  for (auto _ : state) dialog.FillList("Wing 150");
  state.counters["rows"] = dialog.List()->topLevelItemCount();
}
BENCHMARK(BM_FillListOf300Projects)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectionChangeWithPreview(benchmark::State& state) {
  Archive archive;
  CDialProjects dialog({archive.root, archive.dir.File("scratch"), archive.dir.File("copy.vrfp"), {}});
  // Switched on before the loop, so the click itself is not timed.
  dialog.findChild<QCheckBox*>("id1153")->setChecked(true);
  int row = 0;
  for (auto _ : state) {
    // The row moves on with each pass, because Qt reports no change when the current item is set
    // again. After row 299 it returns to 0.
    dialog.List()->setCurrentItem(dialog.List()->topLevelItem(row));
    row = (row + 1) % kProjects;
  }
  state.counters["entities"] = dialog.PreviewDrawing()->GetCollection()->GetCount();
}
BENCHMARK(BM_SelectionChangeWithPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // QApplication picks its platform while it is constructed, so the variable must be set before
  // that. A value the caller has set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
