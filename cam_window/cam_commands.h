#pragma once
// The command side of a CAM view: the core's interpreter and its shared
// edit commands, with the CAM rule that the stock is never selected, the
// CAM words (bridges, toolpaths, the display switches) and the toolpath
// commands of the menus and the toolpath tree.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cam/simulation_packet.h"
#include "cam/toolpath.h"
#include "cam/toolpath_dialog.h"
#include "cam_window/cam_toolpath_ops.h"
#include "drawing_view/edit_commands.h"
#include "geometry/rect_d.h"

class CCamDrawing;
class CQvxCurve;
class CQvxCurves;

// The CAM marks the view draws and prints.
struct CamDisplaySwitches {
  bool startPoints = false, vertices = false, bridges = false;
  bool mainToolpath = true, preDrilling = true;
};

// A CAM command run through its dialog, which may send the user to pick
// objects: the word run again brings the user back to the dialog, which goes
// on with the values it had.
class CamDialogCommand : public drawing_view::RegisteredCommand {
 public:
  enum class Step { Dialog, BackFromSelecting };
  // run does the dialog's work, told whether the user comes back from
  // picking; true when it sent the user to pick.
  // abandoned undoes what the dialog set up for the pick (the kinds that can be picked).
  CamDialogCommand(std::string word, int code, std::function<bool(bool back)> run,
                   std::function<void()> abandoned = {});
  void Start(drawing_view::CDrawingCommands& c) override;
  void OnPickAbandoned(drawing_view::CDrawingCommands& c) override;
  bool OnPoint(drawing_view::CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(drawing_view::CDrawingCommands&, const std::string&) override { return false; }
  Step CurrentStep() const { return step_; }

 private:
  std::function<bool(bool back)> run_;
  std::function<void()> abandoned_;
  Step step_ = Step::Dialog;
};

class CViewCamCommands : public drawing_view::CDrawingCommands {
 public:
  // The stock region is always the drawing's first entity.
  static constexpr int32_t kStockId = 1;
  // The codes a command that sent the user to pick objects runs again under.
  static constexpr int kCodeAddBridges = 119, kCodeModifyToolpath = 124;
  // The clicked CAM steps: their codes and first states.
  static constexpr int kCodeMoveOrigin = 93, kCodeMoveStartPoint = 117, kCodeInvertRotation = 118,
                       kCodeAddBridge = 120, kCodeMoveBridge = 121, kCodeDeleteBridge = 122,
                       kCodeBridgeParameters = 123;
  // Selectable kinds: regions; lines, arcs, polylines and regions; all.
  static constexpr uint32_t kRegionsMask = cam::kRegionKinds, kAlongVectorMask = cam::kVectorKinds;
  static constexpr int32_t kAllKinds = -1;
  // What the along-vector and drilling commands may act on (with the stock).
  static constexpr uint32_t kAlongVectorEnableMask = 2089, kDrillingEnableMask = 2601;

  CViewCamCommands(drawing_view::CommandHost& host, CadCamSettings& settings);

  // The edits and the scratch file of the shared edit commands: erasing
  // asks nothing (the objects stay for undo), the copies are marked as CAM
  // copies, and pasted objects are prepared for machining.
  drawing_view::EditOperations& Edits() { return *edits_; }

  CCamDrawing& CamDrawing();
  drawing_view::CommandHost& Host() { return host_; }
  CToolpathList* Toolpaths();

  // The toolpath tree of the frame: the selected toolpath (with child items
  // counted when allowChild), the selected child's entity id, a refill.
  std::function<int(bool allowChild)> selectedToolpath;
  std::function<int32_t()> selectedItem;
  std::function<void(int select)> fillTree;
  int SelectedToolpath(bool allowChild) const { return selectedToolpath ? selectedToolpath(allowChild) : -1; }
  void FillTree(int select) {
    if (fillTree) fillTree(select);
  }

  CamDisplaySwitches display;

  // The toolpath commands, each one undo step; false when nothing changed.
  bool ToggleToolpath(int index);
  bool DeleteSelectedToolpath();
  bool DropToolpath(int from, int to);
  bool DropToolpathItem(int toolpath, int32_t sourceId, int32_t targetId);
  // Inner first, nearest next and by id on the selected toolpath.
  bool SortSelectedToolpath(cam::ItemOrder order);
  // Material setup through its dialog; true when OK was pressed.
  bool MaterialSetup();
  // The outputs; 1 when the file was written (or the simulation handed over).
  int ExportToolpathTo3dDXF();
  int ExportToolpathToGCode();
  // visible: the part of the drawing the view shows.
  int SimulateToolpaths(const CRectD& visible, const CSimulationPacket::ViewerRunner& run);
  // The stock as the outputs see it (rectangle, thickness, Z origin).
  cam::StockBlock Stock();

  // The registered CAM words run through their dialogs; back tells that the
  // user comes back from picking objects. True when the dialog sent the user
  // to pick.
  bool AddBridgesToRegions(bool back);
  bool CreateToolpath(int kind, bool back);
  bool ModifyToolpath(bool back);
  int32_t modifiedToolpathId = -1;

  // The bridge a user adds by hand, its lower bounds and the decimals it
  // is shown with, all in drawing units (set for the drawing's unit).
  struct HandBridge {
    double length = 5.0, height = 2.0, minLength = 0.5, minHeight = 0.1;
    int decimals = 1;
  } handBridge;
  void SetHandBridgeUnit(bool inch);
  std::string FormatBridgeSize(double value) const;
  // The prompt of ADD_BRIDGE with the present length and height.
  std::string AddBridgePrompt() const;
  // The pick of the CAM steps: 1 one entity picked (its id), 0 nothing,
  // -1 the choice was cancelled.
  int PickForStep(const CPoint2D& point, int32_t& id);
  // Drawing units of the pick box (the half "Selection square size" + 1 pixel).
  double PickTolerance() const;
  // The bridge of the region under the point selected (toggled with
  // Shift); its index, -1 when none is there.
  int BridgeUnder(CQvxCurve& region, const CPoint2D& point);
  // The drawing's origin moves to the point (one undo step); false when it is the origin already.
  bool MoveOrigin(const CPoint2D& point);
  // BRIDGES_PAR on Enter: the length and height of the selected bridges
  // through the dialog; the number of bridges changed.
  int ApplyBridgeParameters();
  // The text shown while the cursor rests on an entity ("Region: Id=4",
  // with the bridge's size when bridges are shown); empty on nothing.
  std::string HoverText(const CPoint2D& point, double tolerance);

  // MOVE_BRIDGE: the region of the bridge chosen, and the bridge.
  int32_t bridgeRegionId = -1;
  int selectedBridge = -1;
  // BRIDGES_PAR: the corners of its rectangle.
  CPoint2D firstStepPoint, secondStepPoint;

 private:
  void ConvertPasted(CQvxCurves& pasted, bool fromCam);
  std::shared_ptr<drawing_view::EditOperations> edits_;
  void RegisterCamWords();
  void RegisterCamSteps();
  int32_t savedKindFilter_ = kAllKinds;
  // What the dialogs showed last, kept for the view's life as its dialogs keep them.
  cam_window::BridgeCommandValues bridgeValues_;
  CToolpath newToolpaths_[2];  // contour, along vector
  CToolpath modifiedToolpath_;  // the dialog's values while the user selects
  // One change of the toolpath list as one undo step, then the tree refilled
  // with select; false (no step) when edit changed nothing.
  bool EditToolpathList(int32_t toolpathId, const std::function<bool()>& edit, const std::string& description,
                        const std::string& shown, int select);
  cam::GCodeChoice ChoiceOf(int which, int what) const;
};
