#pragma once
// What the drawing-view tests share: a host that records what the view asks
// of its window, and a program INI file of the test's own.

#include <functional>
#include <string>
#include <vector>

#include "drawing_view/interactive_view.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"

namespace drawing_view::testing {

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
