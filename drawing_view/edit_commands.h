#pragma once
// The edit commands every drawing window shares, registered on the
// interpreter: move, copy, rotate, scale, mirror, erase, and copy and paste
// through the scratch file.

#include <optional>
#include <string>

#include "drawing_view/drawing_commands.h"

namespace drawing_view {

class CEditCommands : public CDrawingCommands {
 public:
  CEditCommands(CommandHost& host, CadCamSettings& settings);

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
  // Whether many objects may be deleted for good (the CAM window always keeps them for undo).
  virtual bool OffersDefinitiveErase() const { return true; }
  // The scratch file of copy and paste: the selection and the copy base
  // point written, or read into the moving copies in this drawing's units.
  bool CopyCurvesMapFile();
  bool ClipboardMapFileToCurveDin();
  // Adds the moving copies to the drawing as one undo step.
  bool InsertPastedCurves();
  bool MergeGeneratedEntities(int doneId, int undoId);
  // Moves the moving copies so that their lower-left corner plus the copy
  // base point lies at point (the paste follows the cursor with this).
  void PlaceMovingCopiesAt(const CPoint2D& point);
  std::string scratchFilePath;
  // Copies carry where they come from: a CAM window marks its copies.
  virtual bool WritesCamCopies() const { return false; }
  // Makes pasted objects fit this window; by default a copy from a CAM
  // window loses its machining data.
  virtual void ConvertPasted(CQvxCurves& pasted, bool fromCam);

  // What an edit command runs here: its start, and its steps'
  // points, words and cursor look (a null step handler leaves the input to
  // the interpreter).
  struct CommandHandlers {
    void (CEditCommands::*start)(RegisteredCommand& command);
    bool (CEditCommands::*point)(const CPoint2D& p);
    bool (CEditCommands::*word)(const std::string& word);
    std::optional<CursorLook> (CEditCommands::*look)(const CPoint2D& cursor, display::SmartTrackList& tracking);
  };
  // Asks for a selection first when there is none; else the command's first step.
  void StartSelectionCommand(RegisteredCommand& command, int firstState, int promptId, int actionId);

 private:
  // The shared edit commands.
  void RegisterOwnCommands();
  // MOVE, COPY, ROTATE and SCALE.
  void StartMove(RegisteredCommand& command);
  void StartCopy(RegisteredCommand& command);
  void StartRotate(RegisteredCommand& command);
  void StartScale(RegisteredCommand& command);
  bool MovePoint(const CPoint2D& p);
  bool MoveWord(const std::string& word);
  std::optional<CursorLook> TranslatedSelectionLook(int followingState, const CPoint2D& cursor);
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
  // MOVE's last step: the command ends when the selection moved.
  void MoveOrAskAgain(double dx, double dy);
  void ScaleBy(double factor);
  // The factor SCALE shows with the cursor at this point.
  double ShownScaleFactor(const CPoint2D& cursor);
  // A typed value the step cannot take: told, and the same value asked again.
  void RefuseValue(const std::string& word, int refusedId);
  // MIRROR, ERASE, and copy and paste through the scratch file.
  void StartMirror(RegisteredCommand& command);
  bool MirrorPoint(const CPoint2D& p);
  bool MirrorWord(const std::string& word);
  std::optional<CursorLook> MirrorLook(const CPoint2D& cursor, display::SmartTrackList& tracking);
  void StartErase(RegisteredCommand& command);
  void StartClipboardCopy(RegisteredCommand& command);
  void StartCopyBase(RegisteredCommand& command);
  bool CopyBaseStep(const CPoint2D& p);
  void StartPaste(RegisteredCommand& command);
  bool PasteStep(const CPoint2D& p);
  std::optional<CursorLook> PasteLook(const CPoint2D& cursor, display::SmartTrackList& tracking);
  bool CommitMovingCopies(int doneId, int undoId);
};

}  // namespace drawing_view
