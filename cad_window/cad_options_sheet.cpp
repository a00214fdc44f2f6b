/*
 * Builds the four-page options dialog of the CAD window and finds the open CAD drawings it applies
 * to. RunCadOptions shows it modally, and OpenDrawings gives the base sheet one entry for each CAD
 * frame, with a callback that brings new settings to that frame's command line and view.
 */
#include "cad_window/cad_options_sheet.h"

#include <QApplication>

#include "cad_window/cad_document.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_pane.h"
#include "drawing_view/interactive_view.h"
#include "drawing_view/ui/command_line_pane.h"
#include "platform/string_table.h"

namespace cad_window {
using namespace drawing_window;

// Finds the frames by scanning all widgets of the application, so no separate list has to be kept.
// The entries hold plain pointers to frame and drawing and must not be used after a frame has
// closed.
std::vector<OpenOptionsDrawing> OpenCadDrawings() {
  std::vector<OpenOptionsDrawing> out;
  for (QWidget* w : QApplication::allWidgets()) {
    auto* frame = qobject_cast<CChildFrameCad*>(w);
    if (!frame) continue;
    out.push_back({&frame->Document().Drawing(), [frame](const CadCamSettings& s) {
                     if (frame->CommandLine()) frame->CommandLine()->UpdateFontAndBrush(s);
                     if (frame->View()) frame->View()->View().RedrawDrawing(true);
                   }});
  }
  return out;
}

}  // namespace cad_window

COpzioniSheet::COpzioniSheet(CViewCad* view, QWidget* parent) : OptionsSheet(parent), view_(view) {
  using namespace cad_window;
  OptionsPageContext context;
  // Without a view the pages get a context with no collection set.
  if (view_) context.collection = view_->GetViewDrawing().GetCollection();
  AddOptionsPage(new OptionsPage(540, QString::fromStdString(platform::LoadText(platform::text_id::kCadOptionsPageView)), CadViewPageFields(), context));
  AddOptionsPage(new OptionsPage(539, QString::fromStdString(platform::LoadText(platform::text_id::kCadOptionsPageCursor)), CadCursorPageFields(), context));
  AddOptionsPage(new OptionsPage(538, QString::fromStdString(platform::LoadText(platform::text_id::kCadOptionsPageSnaps)), SnapsPageFields(), context));
  AddOptionsPage(new OptionsPage(537, QString::fromStdString(platform::LoadText(platform::text_id::kCadOptionsPageMore)), CadMorePageFields(), context));
}

std::vector<drawing_window::OpenOptionsDrawing> COpzioniSheet::OpenDrawings() const { return cad_window::OpenCadDrawings(); }

namespace cad_window {
int RunCadOptions(CViewCad* view, QWidget* parent) {
  // Lasts until the modal dialog has returned.
  const ScopedFeedbackOff noFeedback;
  if (view) view->RedrawDrawing(true);
  COpzioniSheet sheet(view, parent);
  return sheet.DoModal();
}
}  // namespace cad_window
