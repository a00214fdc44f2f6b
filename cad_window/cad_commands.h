#pragma once
// The command side of a CAD view: the drawing-view core's interpreter and
// commands, and the CAD window's own edits on top (mirror, erase, and copy
// and paste through the scratch file) with the words and states that drive
// them.

#include <string>

#include "drawing_view/drawing_commands.h"

namespace cad_window {

using drawing_view::CommandHost;

class CViewCadCommands : public drawing_view::CDrawingCommands {
 public:
  CViewCadCommands(CommandHost& host, CadCamSettings& settings);

  bool MirrorSelection(const CPoint2D& first, const CPoint2D& second, bool copy);
  // Erases the selected objects other than print areas, as one undo step;
  // from kEraseQuestionCount on the user may delete them for good instead.
  // Returns the number erased.
  static constexpr int kEraseQuestionCount = 1001;
  int EraseSelection();
  // The scratch file of copy and paste: the selection and the copy base
  // point written, or read into the moving copies in this drawing's units.
  bool CopyCurvesMapFile();
  bool ClipboardMapFileToCurveDin();
  // Adds the moving copies to the drawing as one undo step.
  bool InsertPastedCurves();
  bool MergeGeneratedEntities(int doneId, int undoId);
  // Moves the moving copies so that their lower-left corner plus the copy
  // base point lies at point (the paste follows the cursor with this).
  void PlaceMovingCopiesAt(const CPoint2D& point) override;
  std::string scratchFilePath;

 protected:
  bool OwnWord(const std::string& word) override;
  bool OwnStatePoint(const CPoint2D& p) override;
  bool OwnStateWord(const std::string& word) override;

 private:
  bool CommitMovingCopies(int doneId, int undoId);
};

}  // namespace cad_window
