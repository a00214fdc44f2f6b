/*
 * Adds the word LWEIGHT to the shared edit commands of a CAD view; the word calls back into the
 * window and then ends with a new prompt.
 */
#include "cad_window/cad_edit_commands.h"

#include <memory>

#include "drawing_window/cad_shell.h"
#include "drawing_view/registered_command.h"

namespace cad_window {
using namespace drawing_window;

namespace {

// A CAD word that opens a dialog of the window and ends with a new prompt.
class CadDialogWord : public RegisteredCommand {
 public:
  CadDialogWord(std::string word, const std::function<void()>& open)
      : RegisteredCommand(std::move(word)), open_(open) {}
  void Start(drawing_view::CDrawingCommands& c) override {
    if (open_) open_();
    c.EndCommand(false, true, false, true);
  }
  bool OnPoint(drawing_view::CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(drawing_view::CDrawingCommands&, const std::string&) override { return false; }

 private:
  // A reference, because the word is registered in the constructor, before the frame assigns
  // openLineweightManager. A copy would stay empty and Start would skip the dialog.
  const std::function<void()>& open_;
};

}  // namespace

CViewCadCommands::CViewCadCommands(CommandHost& host, CadCamSettings& settings)
    : CDrawingCommands(host, settings), edits_(drawing_view::RegisterEditCommands(*this)) {
  InstallCadShell();
  Register(std::make_unique<CadDialogWord>("LWEIGHT", openLineweightManager));
}

}  // namespace cad_window
