#pragma once
// The edit commands every drawing window shares, each a command of its own
// registered on the window's interpreter: move, copy, rotate, scale,
// mirror, erase, and copy and paste through the scratch file.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "drawing_view/drawing_commands.h"
#include "platform/string_table.h"

namespace drawing_view {

// What a window chooses for the edit commands it shares.
struct EditPolicy {
  // Whether many objects may be deleted for good (the CAM window always
  // keeps them for undo).
  bool offersDefinitiveErase = true;
  // Copies carry where they come from: a CAM window marks its copies.
  bool writesCamCopies = false;
  // Makes pasted objects fit the window; when unset a copy from a CAM
  // window loses its machining data.
  std::function<void(CQvxCurves& pasted, bool fromCam)> convertPasted;
};

// The edits of the selection and the scratch file the edit commands share;
// a window's own commands call them too.
class EditOperations {
 public:
  EditOperations(CDrawingCommands& commands, EditPolicy policy);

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
  void PlaceMovingCopiesAt(const CPoint2D& point);
  // Empty: the program's shared scratch file.
  std::string scratchFilePath;

 private:
  bool CommitMovingCopies(int doneId, int undoId);
  std::string ScratchPath() const;
  CDrawingCommands& c_;
  EditPolicy policy_;
};

// Registers MOVE, COPY, ROTATE, SCALE, MIRROR, ERASE, COPYCLIP, CUTCLIP,
// COPYBASE, PASTECLIP and PASTEORIG; the operations they share.
std::shared_ptr<EditOperations> RegisterEditCommands(CDrawingCommands& commands, EditPolicy policy = {});

// The selected objects the edits take: all but print areas.
int CountEditableSelected(const CQvxCurves& all);

// The registered command of word as the class it is; null when it is none.
template <class Command>
Command* FindCommand(const CDrawingCommands& commands, const std::string& word) {
  return dynamic_cast<Command*>(commands.FindRegistered(word));
}

// A shared edit command: its steps, and the operations of its window.
template <class Step>
class EditCommand : public SteppedCommand<Step> {
 public:
  EditCommand(const char* word, int code, int firstState, std::shared_ptr<EditOperations> edits)
      : SteppedCommand<Step>(word, {}, code, firstState), edits_(std::move(edits)) {}
  bool OnWord(CDrawingCommands& c, const std::string& word) override { return c.ConfirmOnEnter(word); }

 protected:
  // Asks for a selection first when there is none; else for the first step.
  void StartOnSelection(CDrawingCommands& c, Step first, int promptId, int actionId);
  EditOperations& Edits() { return *edits_; }

 private:
  std::shared_ptr<EditOperations> edits_;
};

// Ends a running command; false (the user sent to select objects for the
// word) when nothing is selected.
bool BeginOnSelection(CDrawingCommands& c, const std::string& word, int actionId);

template <class Step>
void EditCommand<Step>::StartOnSelection(CDrawingCommands& c, Step first, int promptId, int actionId) {
  if (BeginOnSelection(c, this->Word(), actionId)) this->Ask(c, first, platform::LoadText(promptId));
}

// MOVE: a base point and a second point, or a displacement.
enum class MoveStep { BasePoint, Displacement, SecondPoint };
class MoveCommand : public EditCommand<MoveStep> {
 public:
  explicit MoveCommand(std::shared_ptr<EditOperations> edits);
  void Start(CDrawingCommands& c) override;
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
  std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override;

 private:
  // The command ends when the selection moved; else the step asks again.
  void MoveOrAskAgain(CDrawingCommands& c, double dx, double dy);
  CPoint2D base_;
  // Kept for the next MOVE's Enter.
  double dx_ = 0.0, dy_ = 0.0;
};

// COPY: a base point and second points, once or (Multiple) many times.
enum class CopyStep { BasePoint, SecondPoint };
class CopyCommand : public EditCommand<CopyStep> {
 public:
  explicit CopyCommand(std::shared_ptr<EditOperations> edits);
  void Start(CDrawingCommands& c) override;
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
  std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override;
  bool Multiple() const { return multiple_; }

 private:
  void CopyBy(CDrawingCommands& c, double dx, double dy);
  CPoint2D base_;
  bool multiple_ = false;
};

// ROTATE: a centre, then an angle typed or pointed, against a reference
// angle or between two points.
enum class RotateStep { Centre, Angle, ReferenceAngle, FirstPoint, SecondPoint };
class RotateCommand : public EditCommand<RotateStep> {
 public:
  explicit RotateCommand(std::shared_ptr<EditOperations> edits);
  void Start(CDrawingCommands& c) override;
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
  std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override;

 private:
  void RotateBy(CDrawingCommands& c, double angle);
  CPoint2D centre_, first_;
  bool copy_ = false;
  // Kept from one ROTATE to the next: the angle and the reference angle.
  double angle_ = 0.0, referenceAngle_ = 0.0;
  bool referenceSet_ = false, firstReferenceSet_ = false;
};

// SCALE: a base point, then a factor typed or pointed, or a reference
// length and the new length (typed, or between two points).
enum class ScaleStep { BasePoint, Factor, ReferenceLength, ReferenceSecondPoint, NewLength, NewFirstPoint, NewSecondPoint };
class ScaleCommand : public EditCommand<ScaleStep> {
 public:
  explicit ScaleCommand(std::shared_ptr<EditOperations> edits);
  void Start(CDrawingCommands& c) override;
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
  std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override;
  // The factor of the last scale, offered by the next.
  double Factor() const { return factor_; }

 private:
  void ScaleBy(CDrawingCommands& c, double factor);
  // The factor shown with the cursor at this point.
  double ShownFactor(CDrawingCommands& c, const CPoint2D& cursor);
  CPoint2D centre_, first_;
  bool copy_ = false;
  double factor_ = 1.0, referenceLength_ = 1.0, newLength_ = 1.0;
};

// MIRROR: two points of the mirror line, then whether to keep the objects.
enum class MirrorStep { FirstPoint, SecondPoint, KeepObjects };
class MirrorCommand : public EditCommand<MirrorStep> {
 public:
  explicit MirrorCommand(std::shared_ptr<EditOperations> edits);
  void Start(CDrawingCommands& c) override;
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
  std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override;
  // The answer the last question offers: the objects kept (a copy).
  bool Copy() const { return copy_; }
  void SetCopy(bool copy) { copy_ = copy; }

 private:
  CPoint2D first_, second_;
  bool copy_ = false;
};

// COPYBASE: the selection copied with the base point given.
enum class CopyBaseStep { BasePoint };
class CopyBaseCommand : public EditCommand<CopyBaseStep> {
 public:
  explicit CopyBaseCommand(std::shared_ptr<EditOperations> edits);
  void Start(CDrawingCommands& c) override;
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
};

// PASTECLIP follows the cursor to its insertion point; PASTEORIG pastes
// where the objects were.
enum class PasteStep { InsertionPoint };
class PasteCommand : public EditCommand<PasteStep> {
 public:
  PasteCommand(const char* word, std::shared_ptr<EditOperations> edits);
  void Start(CDrawingCommands& c) override;
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
  std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override;
};

}  // namespace drawing_view
