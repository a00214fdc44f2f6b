#pragma once
// The CAD window's option sheet on the shared option pages.

#include <vector>

#include "drawing_window/options_sheet.h"

class CViewCad;

namespace cad_window {
// The open CAD windows' drawings.
std::vector<drawing_window::OpenOptionsDrawing> OpenCadDrawings();
}  // namespace cad_window

class COpzioniSheet : public drawing_window::OptionsSheet {
  Q_OBJECT
 public:
  // view may be null (no drawing for the line pattern length).
  explicit COpzioniSheet(CViewCad* view, QWidget* parent = nullptr);
  std::vector<drawing_window::OpenOptionsDrawing> OpenDrawings() const override;

 private:
  CViewCad* view_;
};

namespace cad_window {
// The OPTIONS command of a CAD view: the sheet over parent, feedback off
// while it runs; the sheet's result.
int RunCadOptions(CViewCad* view, QWidget* parent);
}  // namespace cad_window
