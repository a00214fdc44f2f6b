#pragma once
// The CAM window's changes of the machining data, in plain C++: the
// toolpath tree's rows, toggling, deleting and reordering toolpaths and
// their items, bridges along region contours, the material setup and the
// undo state of the toolpath list and bridges that those changes record.

#include "cam/new_cam_project_logic.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cam_window/cam_document.h"
#include "drawing/cam_data.h"
#include "drawing/undo_manager.h"
#include "geometry/point2d.h"
#include "geometry/rect_d.h"

class CCamDrawing;
class CQvxCurve;
class CQvxCurves;
class CToolpath;
class CToolpathList;

namespace cam_window {

// The stock outline: the first entity of every CAM drawing.
inline constexpr int32_t kStockEntityId = 1;

// What a toolpath step undoes: the toolpath list as it was before and after,
// and the bridges of the regions it changed. Generated geometry is dropped
// on the way; the next paint makes it again.
class CamUndoState : public CUndoExtra {
 public:
  explicit CamUndoState(CCamDrawing& drawing);
  // The entity's bridges before the change (once per entity).
  void SaveBridges(const CQvxCurve& entity);
  // Takes the states after the change; called when the step is committed.
  void Finish();
  bool Undo(CQvxCurves& collection) override;
  bool Redo(CQvxCurves& collection) override;

 private:
  bool Apply(CQvxCurves& collection, bool before);
  struct Bridges {
    int32_t id = 0;
    CBridgeList before, after;
  };
  CCamDrawing& drawing_;
  std::vector<uint8_t> listBefore_, listAfter_;
  std::vector<Bridges> bridges_;
};

// One change of the machining data as one undo step (kind 18 bridges or 19
// toolpath list): begun with the state before, committed with its
// description, or discarded (also when it goes out of scope uncommitted).
class CamEditStep {
 public:
  CamEditStep(CCamDrawing& drawing, int kind);
  ~CamEditStep();
  CamEditStep(const CamEditStep&) = delete;
  CamEditStep& operator=(const CamEditStep&) = delete;
  CamUndoState& State() { return *state_; }
  void Commit(const std::string& description);
  void Discard();

 private:
  CCamDrawing& drawing_;
  CamUndoState* state_ = nullptr;  // owned by the drawing's pending step
  bool open_ = true;
};

CToolpathList* ToolpathsOf(CCamDrawing& drawing);
// The live entities of a kind mask (bit k - 1 for kind k); the stock counts.
int CountLiveOfKinds(const CQvxCurves& collection, uint32_t mask);

// The rows of the toolpath tree: the toolpaths in list order, each with the
// live entities it machines, numbered by their position in its list.
struct TreeChildRow {
  int32_t entityId = 0;
  std::string text;
};
struct TreeToolpathRow {
  int index = 0;
  std::string name;
  int image = 0, childImage = 0;
  std::vector<TreeChildRow> children;
};
// 2 to 9 by kind (1 contour ... 4 drilling) and state.
int ToolpathImage(int kind, bool enabled);
std::vector<TreeToolpathRow> BuildTreeRows(CCamDrawing& drawing);

// Reorders inside the toolpath list; false (nothing changed) when the
// positions are not valid. A toolpath goes where the target was; an item
// dropped on another item of its toolpath takes its place, on the toolpath
// itself (targetId < 0) it goes last.
bool MoveToolpath(CToolpathList& list, int from, int to);
bool MoveToolpathItem(CToolpath& toolpath, int32_t sourceId, int32_t targetId);

// The bridges of one contour: n by the values (a fixed number, or the
// contour's length over the spacing raised to the minimum and cut to the
// maximum), at the odd points of the contour divided into 2 n equal parts.
// Lengths in drawing units. Returns the number placed.
int BridgeCountFor(double contourLength, const CamBridgeValues& values);
int AddBridgesToContour(CQvxCurve& region, const CQvxCurve& contour, int32_t owner, const CamBridgeValues& values);
// ADD_BRIDGES on the drawing's regions (the stock never): their bridges
// replaced, one undo step; the number of regions changed (0 leaves no step).
struct BridgeCommandValues {
  // The dialog's values; which regions: applyTo 1 only the selected ones,
  // existing 1 also those that have bridges already.
  CamBridgeValues bridges;
  // What the dialog is shown: the drawing's unit and the selected regions.
  bool inch = false;
  std::string unitAbbreviation;
  int selectedRegions = 0;
  // False until the dialog first gave its own initial values.
  bool dialogInitialised = false;
};
// Deselects everything but regions (the stock too) and counts the selected regions.
int KeepOnlyRegionsSelected(CQvxCurves& collection);
int AddBridgesToRegions(CCamDrawing& drawing, const BridgeCommandValues& values, std::string& shown);

// The stock of the material setup, as the new-project dialog shows it
// locked: the drawing's unit, the stock, its origin choices (0 corner, 1
// centre, 2 far corner of each axis; level 1 the top face) and tolerance.
using MaterialValues = NewCamProjectValues;
MaterialValues ReadMaterial(CCamDrawing& drawing);
// Applies the values; moves every entity when the origin choices move the
// stock's lower-left corner. True when the entities moved; zWarning tells
// whether toolpaths exist and a Z value changed.
bool ApplyMaterial(CCamDrawing& drawing, const MaterialValues& values, bool& zWarning);

}  // namespace cam_window
