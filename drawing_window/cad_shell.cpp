/*
 * Answers what the drawing views ask of the program by forwarding to the application object, free
 * functions and globals, so the class keeps no data of its own. The views reach it through the
 * ViewShell interface once InstallCadShell has handed over its one instance.
 */
#include "drawing_window/cad_shell.h"

#include "app/app_startup.h"
#include "app/crash_report.h"
#include "app/main_frame.h"
#include "app/velkor_app.h"
#include "app/program_globals.h"
#include "drawing_view/clipboard_scratch.h"
#include "drawing_window/format_toolbar.h"
#include "drawing_window/layer_permissions.h"
#include "drawing_window/selection_dialogs.h"
#include "drawing/cam_drawing.h"
#include "drawing_view/interactive_view.h"
#include "drawing_view/ui/view_widget.h"
#include "drawing_view/view_shell.h"

namespace drawing_window {
using namespace drawing_view;

namespace {
class CadShell : public drawing_view::ViewShell {
 public:
  CQvxCurves* SnapMarkerShapes() override { return &startup::SnapMarkerShapes(); }
  void IdleCommandUpdate() override {
    // Does nothing while there is no application object or no main frame yet.
    if (CVelkorFoamApp* app = CVelkorFoamApp::Instance())
      if (CMainFrame* frame = app->MainFrame()) frame->OnIdleUpdateCmdUI();
  }
  void ReportException(const std::string& label, const std::exception& e) override {
    ReportCaughtException(label, e, nullptr);
  }
  int CheckLayerPermissions(CCadDrawing& drawing, const std::string& word, int command) override {
    return LayerPermissionRefusal(drawing, word, command);
  }
  int32_t& FullUndoScriptSwitch() override { return drawing_window::FullUndoScriptSwitch(); }
  std::string ScratchFilePath() override { return drawing_view::ScratchFilePathIn(SharedFolder); }
  // The single-object dialog over the view's window, the candidates blinking
  // in it as its CAD or CAM view draws them.
  int ChooseSingleObject(CDrawingView& view, const std::vector<int32_t>& ids, const std::vector<int>& kinds) override {
    // A view whose host is not a CDrawingViewWidget has no window to blink in and gets 0 without a
    // dialog. The CAM look follows the type of the drawing, not of the view.
    auto* widget = dynamic_cast<CDrawingViewWidget*>(&view.Host());
    const bool camView = dynamic_cast<const CCamDrawing*>(&view.GetViewDrawing()) != nullptr;
    return widget ? SingleObjectChooserFor(*widget, camView)(ids, kinds) : 0;
  }
};
}  // namespace

void InstallCadShell() {
  // Built at the first call and kept to the end of the program, so the installed pointer stays
  // valid and later calls install the same object.
  static CadShell shell;
  drawing_view::InstallShell(&shell);
}

}  // namespace drawing_window
