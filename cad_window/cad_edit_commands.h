#pragma once
// The command side of a CAD view: the drawing-view core's interpreter and
// commands, and the CAD window's own edits on top (mirror, erase, and copy
// and paste through the scratch file) with the words and states that drive
// them.

#include <optional>
#include <string>

#include "drawing_view/drawing_commands.h"

namespace cad_window {

using drawing_view::CommandHost;
using drawing_view::CursorLook;
using drawing_view::RegisteredCommand;

class CViewCadCommands : public drawing_view::CDrawingCommands {
 public:
  CViewCadCommands(CommandHost& host, CadCamSettings& settings);

  // Edits of the selection, each one undo step; a failed edit leaves the
  // drawing as it was.
  bool RotateSelection(const CPoint2D& centre, double angle, bool copy);
  bool ScaleSelection(const CPoint2D& base, double factor, bool copy);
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
  std::optional<StateLook> OwnStateLook(const CPoint2D& cursor, display::SmartTrackList& tracking) override;
  std::string scratchFilePath;

 protected:
  bool OwnWord(const std::string& word) override;
  bool OwnStatePoint(const CPoint2D& p) override;
  std::optional<bool> OwnStateWord(const std::string& word) override;

 public:
  // What a transform command's steps call here.
  struct TransformHandlers {
    void (CViewCadCommands::*reset)();
    bool (CViewCadCommands::*point)(const CPoint2D& p);
    bool (CViewCadCommands::*word)(const std::string& word);
    std::optional<CursorLook> (CViewCadCommands::*look)(const CPoint2D& cursor, display::SmartTrackList& tracking);
  };
  // Asks for a selection first when there is none; else the command's first step.
  void StartSelectionCommand(RegisteredCommand& command, int firstState, int promptId, int actionId);

 private:
  // MOVE, COPY, ROTATE and SCALE (cad_edit_commands.cpp): registered
  // commands whose steps run here.
  void RegisterTransforms();
  void ResetCopy();
  void ResetRotate();
  void ResetScale();
  bool MovePoint(const CPoint2D& p);
  bool MoveWord(const std::string& word);
  std::optional<CursorLook> MoveLook(const CPoint2D& cursor, display::SmartTrackList& tracking);
  bool CopyPoint(const CPoint2D& p);
  bool CopyWord(const std::string& word);
  std::optional<CursorLook> CopyLook(const CPoint2D& cursor, display::SmartTrackList& tracking);
  bool RotatePoint(const CPoint2D& p);
  bool RotateWord(const std::string& word);
  std::optional<CursorLook> RotateLook(const CPoint2D& cursor, display::SmartTrackList& tracking);
  bool ScalePoint(const CPoint2D& p);
  bool ScaleWord(const std::string& word);
  std::optional<CursorLook> ScaleLook(const CPoint2D& cursor, display::SmartTrackList& tracking);
  void CopyBy(double dx, double dy);
  void RotateBy(double angle);
  void ScaleBy(double factor);
  // Mirror, erase, copy and paste (edit_operations.cpp).
  bool EditWord(const std::string& word);
  bool EditStatePoint(const CPoint2D& p);
  bool EditStateWord(const std::string& word);
  bool CommitMovingCopies(int doneId, int undoId);
};

}  // namespace cad_window
