#pragma once
// What the drawing-view tests share: a host that records what the view asks
// of its window, and a program INI file of the test's own.

#include <functional>
#include <string>
#include <vector>

#include "drawing_view/interactive_view.h"
#include "drawing_view/view_shell.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"

namespace drawing_view::testing {

// The installed shell with the single-object choice of the test's own, for
// as long as the object lives; everything else goes to the shell it replaced.
class ChoosingShell : public ViewShell {
 public:
  using Choice = std::function<int(const std::vector<int32_t>& ids, const std::vector<int>& kinds)>;
  explicit ChoosingShell(Choice c) : choose(std::move(c)), next_(Shell()) { InstallShell(this); }
  ~ChoosingShell() override { InstallShell(&next_); }
  ChoosingShell(const ChoosingShell&) = delete;
  ChoosingShell& operator=(const ChoosingShell&) = delete;

  CQvxCurves* SnapMarkerShapes() override { return next_.SnapMarkerShapes(); }
  void IdleCommandUpdate() override { next_.IdleCommandUpdate(); }
  void ReportException(const std::string& label, const std::exception& e) override { next_.ReportException(label, e); }
  int CheckLayerPermissions(CCadDrawing& drawing, const std::string& word, int command) override {
    return next_.CheckLayerPermissions(drawing, word, command);
  }
  int32_t& FullUndoScriptSwitch() override { return next_.FullUndoScriptSwitch(); }
  std::string ScratchFilePath() override { return next_.ScratchFilePath(); }
  int ChooseSingleObject(CDrawingView&, const std::vector<int32_t>& ids, const std::vector<int>& kinds) override {
    return choose ? choose(ids, kinds) : 0;
  }

  Choice choose;

 private:
  ViewShell& next_;
};

class FakeHost : public DrawingViewHost {
 public:
  void RepaintNow() override { ++repaints; }
  void InvalidateDrawing() override { ++invalidations; }
  void ScrollStateChanged() override { ++scrollChanges; }
  double NowSeconds() const override { return now; }
  bool ShiftDown() const override { return shift; }
  bool ControlDown() const override { return control; }
  void StartWorker(std::function<void()> work) override {
    ++workers;
    work();
  }
  void DrawEntityNow(const CQvxCurve&, ColorRef colour) override { blinkColours.push_back(colour); }

  int repaints = 0, invalidations = 0, scrollChanges = 0, workers = 0;
  double now = 100.0;
  bool shift = false, control = false;
  std::vector<ColorRef> blinkColours;
};

// The program INI file is a file of the test's own while it lives.
class ScopedProgramIni {
 public:
  explicit ScopedProgramIni(const std::string& content = {}) : saved_(CSettingsFile::DefaultFileName()) {
    path_ = content.empty() ? dir_.File("VelkorFoam.INI") : dir_.Write("VelkorFoam.INI", content);
    CSettingsFile::SetDefaultFileName(path_);
  }
  ~ScopedProgramIni() { CSettingsFile::SetDefaultFileName(saved_); }
  ScopedProgramIni(const ScopedProgramIni&) = delete;
  ScopedProgramIni& operator=(const ScopedProgramIni&) = delete;
  const std::string& Path() const { return path_; }
  std::string Text() const { return dir_.Read("VelkorFoam.INI"); }
  const platform::testing::TempDir& Dir() const { return dir_; }

 private:
  platform::testing::TempDir dir_;
  std::string saved_;
  std::string path_;
};

}  // namespace drawing_view::testing
