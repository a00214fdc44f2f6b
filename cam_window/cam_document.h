#pragma once
// The document of a CAM window: owns its CAM drawing and decides what
// creating a project (from the new-project values or from the parts the
// export wizard hands over), opening, saving, backing up and closing do.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>

#include "app/document_templates.h"
#include "cam/cam_tool.h"
#include "cam/new_cam_project_logic.h"
#include "cam/output_dialogs_logic.h"
#include "drawing_view/view_document.h"

class CBridgeList;
class CCamDrawing;
class CDrawingList;
class CQvxCurve;
class CQvxCurves;


// The bridge values: those of the bridges dialogs.
using CamBridgeValues = cam::BridgeDialogValues;
// What the export wizard starts from (lengths in millimetres).
inline CamBridgeValues WizardBridgeDefaults() {
  CamBridgeValues v;
  v.count = 8, v.minCount = 4, v.maxCount = 20;
  v.spacing = 40.0, v.length = 5.0, v.height = 3.0;
  return v;
}

// The export wizard's values (lengths in millimetres).
struct CamWizardValues {
  double stockWidth = 300.0, stockHeight = 200.0, stockThickness = 10.0;
  int originX = 1, originY = 1;
  int zOriginTop = 1;
  bool applyBridges = false, applyEngraving = false, cornerOvercut = false;
  CamBridgeValues bridges = WizardBridgeDefaults();
  CCamTool cuttingTool, engravingTool;
  double engravingDepth = 0.5;
  double safeZ = 5.0, homeX = 0.0, homeY = 0.0, homeZ = 20.0;
};

// The parts the export wizard leaves for the next CAM project. Label
// marks are by entity id of the collection: 0 part geometry, non-zero the
// texts placed as engraving labels.
struct CamHandOver {
  std::string title;
  std::unique_ptr<CQvxCurves> collection;  // millimetres
  std::map<int32_t, int32_t> labelMarks;
  CamWizardValues wizard;
};

// The hand-over slot the wizard fills before it asks for a new CAM project.
std::unique_ptr<CamHandOver>& PendingCamHandOver();

class CDocCam : public CMyDocument, public drawing_view::ViewDocument {
 public:
  CDocCam();
  ~CDocCam() override;

  CCamDrawing& Drawing() const { return *drawing_; }

  // A new project from the dialog's values.
  bool NewProject(const NewCamProjectValues& values);
  // A new project from the wizard's parts; the collection is taken over.
  // programInch: the program works in inches.
  bool NewFromHandOver(CamHandOver& handOver, bool programInch);
  // The pending hand-over when there is one (the slot is emptied), else
  // the dialog's values; a dialog cancelled (no values) makes no project.
  bool OnNewDocument(const std::function<std::optional<NewCamProjectValues>()>& askValues);

  // Only ".kv2" (any case) is read; anything else is refused with a message.
  bool OpenDrawingFile(const std::string& path);
  bool OnOpenDocument(const std::string& path);
  // Written through a temporary file: the modified state and the path
  // change only when the file was written.
  bool OnSaveDocument(const std::string& path);
  static std::string ProposedFileName(const std::string& title);
  // The Save As dialog when no path is given; false when cancelled or the
  // save failed (the file on disk is then as it was).
  bool DoSave(const std::string* path, bool replace);
  bool Save() { return DoSave(pathName.empty() ? nullptr : &pathName, true); }
  bool SaveAs() { return DoSave(nullptr, true); }
  // Asks whether to save a modified project; false when the user cancelled
  // or the save failed.
  bool SaveModified();
  // False (after message 63135) while a script runs; otherwise waits for a
  // backup being written and returns true.
  bool OnCloseDocument();

  bool IsModified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  bool lastResult = false;

  // While above 0 a user script runs in the document.
  std::atomic<int> runningScripts{0};

  // The label mark of an entity of the drawing (0 when it has none).
  int32_t LabelMark(int32_t entityId) const;

  // The view timer's backups: none while a script runs ("CAM_BACKUP",
  // "SecondsBetweenBackupsCam" otherwise).
  int BackupIntervalSeconds() const override;
  // Writes the backup unless a script runs (worker thread).
  void BackupDrawing();

  // Appends the bridges of one loop (loopIndex -1 the outline) to bridges;
  // the wizard's lengths are divided by divisor. False, with nothing added,
  // when the values cannot place bridges: a bridge length, the distance of
  // the distance mode or the divisor not above 0, or more division points
  // than an int holds.
  static bool AddBridgesToLoop(const CQvxCurve& loop, CBridgeList& bridges, const CamBridgeValues& values,
                               int loopIndex, double divisor);

  // What its views ask of it.
  CDrawingList& Drawings() override { return *drawingList_; }
  CRectD ViewLimits() const override { return viewRect; }
  size_t ViewCount() const override { return static_cast<size_t>(viewCount); }
  void RedrawAllViews() override {
    if (redrawViews) redrawViews();
  }
  void BackupStep() override { BackupDrawing(); }
  std::function<void()> redrawViews;

 private:
  void AddStockOutline(double width, double height, int originX, int originY);
  void FinishNewProject();

  std::unique_ptr<CCamDrawing> drawing_;
  std::unique_ptr<CDrawingList> drawingList_;
  std::map<int32_t, int32_t> labelMarks_;
  bool modified_ = false;
};
