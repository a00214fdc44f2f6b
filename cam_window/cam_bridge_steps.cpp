// The clicked steps of the CAM window: the start point and the sense of
// rotation of a machined curve, the bridges a user adds, moves, deletes and
// selects by hand, and the origin moved to a point. Each click works on the
// entity under it and leaves the step running until Enter or Esc.

#include <algorithm>
#include <cmath>
#include <memory>

#include "cam/bridges.h"
#include "cam/cam_geometry.h"
#include "cam_window/cam_commands.h"
#include "cam_window/cam_dialogs.h"
#include "cam_window/cam_toolpath_ops.h"
#include "drawing/cam_data.h"
#include "drawing/cam_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/interactive_view.h"
#include "drawing_view/registered_command.h"
#include "drawing_view/view_command_host.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace {
namespace stid = platform::text_id;

// The cast is unchecked. It holds because the steps in this file are registered by
// CViewCamCommands itself, in RegisterCamSteps; registering one with another commands class would
// make every use of this undefined.
CViewCamCommands& CamOf(drawing_view::CDrawingCommands& c) { return static_cast<CViewCamCommands&>(c); }

// A region with CAM data: what the bridge steps work on.
bool IsBridgeRegion(const CQvxCurve* e) {
  // Null counts as no, so the result of a failed FindById can be passed straight in. A region
  // without CAM data is refused as well, which lets callers use GetCamData(false) afterwards
  // without a test.
  return e && e->GetKind() == drawing::kKindRegion && e->GetCamData() != nullptr;
}

// The generated toolpath geometry a bridge change makes stale.
void DropBridgedGeometry(CQvxCurve& region) {
  // What depends on the bridges goes. The list cam::kPaths is left alone, because the contour
  // itself has not changed; CurveEditStep, which changes the contour, drops all three lists.
  cam::RemoveCamGeometry(region, cam::kBridgedPieces, -1);
  cam::RemoveCamGeometry(region, cam::kPreDrillPoints, -1);
}

// One change of a region's bridges as one undo step of kind 18.
bool EditRegionBridges(CCamDrawing& drawing, CQvxCurve& region, int undoLabel, const std::function<bool()>& edit) {
  cam_window::CamEditStep step(drawing, CUndoStep::kBridges);
  // The region's bridges are saved into the undo step before the edit runs; saved afterwards, undo
  // would bring back the changed bridges.
  step.State().SaveBridges(region);
  drawing.GetCurrentStep()->AddEntityId(region.GetId());
  bool done = false;
  {
    const CCadDrawing::EditLock lock(drawing);
    done = edit();
  }
  // The edit callback tells by its result whether anything changed. On false the function leaves
  // before Commit, so a click that did nothing keeps the region's generated geometry and gets no
  // label in the undo list.
  if (!done) return false;
  DropBridgedGeometry(region);
  step.Commit(platform::LoadText(undoLabel));
  return true;
}

// The steps share the end of every click: a redraw, and no base point or
// tracking rays for the next one.
bool AfterClick(drawing_view::CDrawingCommands& c) {
  c.pointStage = 0;
  if (auto* host = dynamic_cast<drawing_view::ViewCommandHost*>(&CamOf(c).Host())) host->View().Tracking().RemoveAll();
  CamOf(c).Document().Redraw(false);
  return true;
}

// Enter ends a CAM step; every other word goes on to the interpreter.
bool EndOnEnter(drawing_view::CDrawingCommands& c, const std::string& word) {
  // Enter arrives as an empty word. Returning false for any other word marks it as not handled
  // here.
  if (!word.empty()) return false;
  c.EndCommand(false, true, false, true);
  return true;
}

enum class CurveStep { Pick };

// MOVE_START_POINT and INVERT_ROT: a curve clicked is changed in place.
class CurveEditStep : public drawing_view::SteppedCommand<CurveStep> {
 public:
  CurveEditStep(const char* word, int code, int state, int prompt, int done, int undoLabel, bool startPoint)
      : SteppedCommand(word, {}, code, state), prompt_(prompt), done_(done), undoLabel_(undoLabel),
        startPoint_(startPoint) {}
  void Start(drawing_view::CDrawingCommands& c) override {
    CViewCamCommands& cam = CamOf(c);
    cam.DeselectAll(false);
    // The start points have to be visible before the first click; a redraw is needed only when
    // they were hidden.
    if (!cam.display.startPoints) {
      cam.display.startPoints = true;
      cam.Document().Redraw(false);
    }
    Ask(c, CurveStep::Pick, platform::LoadText(prompt_), startPoint_);
  }
  bool OnPoint(drawing_view::CDrawingCommands& c, const CPoint2D& p) override {
    CViewCamCommands& cam = CamOf(c);
    CCamDrawing& drawing = cam.CamDrawing();
    int32_t id = -1;
    bool done = false;
    if (cam.PickForStep(p, id) == 1) {
      CQvxCurves& entities = *drawing.GetCollection();
      const double tolerance = drawing.settings.tolerance;
      done = drawing_view::EditEntitiesInPlace(drawing, {id}, [&] {
        CQvxCurve* e = entities.FindById(id);
        if (!e) return false;
        const CCadDrawing::EditLock lock(drawing);
        const bool changed = startPoint_ ? cam::SetStartPoint(*e, p, tolerance) : cam::ReverseDirection(*e, p);
        // The paths made from the curve as it was are made again from the new one.
        if (changed)
          for (cam::PathList list : {cam::kPaths, cam::kBridgedPieces, cam::kPreDrillPoints})
            cam::RemoveCamGeometry(*e, list, -1);
        return changed;
      });
      if (CQvxCurve* e = entities.FindById(id)) CQvxCurve::SelectEntity(*e, false, 0);
      if (done) {
        // This renames the latest undo step, so it must stay inside the success branch: after a
        // failed edit it would relabel an earlier command.
        drawing.GetUndo().SetLastDescription(platform::LoadText(undoLabel_));
        cam.WriteMessage(done_);
      }
    }
    if (!done) cam.WriteMessage(stid::kCommandImpossible);
    Ask(c, CurveStep::Pick, platform::LoadText(prompt_), startPoint_);
    return AfterClick(c);
  }
  bool OnWord(drawing_view::CDrawingCommands& c, const std::string& word) override { return EndOnEnter(c, word); }
  // The start point shown under the cursor is the feedback: no snap tip over it.
  bool DrawsOwnFeedback() const override { return startPoint_; }

 private:
  int prompt_, done_, undoLabel_;
  bool startPoint_;
};

enum class AddBridgeStep { Pick, Length, Height };

// ADD_BRIDGE: a click on a region's contour adds a bridge of the hand
// length and height there; L and H type new ones.
class AddBridgeCommand : public drawing_view::SteppedCommand<AddBridgeStep> {
 public:
  AddBridgeCommand() : SteppedCommand("ADD_BRIDGE", {}, CViewCamCommands::kCodeAddBridge, 431) {}
  void Start(drawing_view::CDrawingCommands& c) override {
    CViewCamCommands& cam = CamOf(c);
    cam.DeselectAll(false);
    cam.display.bridges = true;
    AskPick(c);
  }
  bool OnPoint(drawing_view::CDrawingCommands& c, const CPoint2D& p) override {
    // Waiting for a typed size, a click adds nothing.
    if (CurrentStep(c) != AddBridgeStep::Pick) return false;
    CViewCamCommands& cam = CamOf(c);
    CCamDrawing& drawing = cam.CamDrawing();
    int32_t id = -1;
    bool done = false;
    if (cam.PickForStep(p, id) == 1) {
      CQvxCurve* region = drawing.GetCollection()->FindById(id);
      if (IsBridgeRegion(region)) {
        const CViewCamCommands::HandBridge& size = cam.handBridge;
        // A click that adds no bridge makes the callback false, so no undo step is committed and
        // the message below reports it as impossible.
        done = EditRegionBridges(drawing, *region, stid::kCamAddingBridge,
                                 [&] { return cam::AddBridgeAt(*region, p, size.length, size.height); });
        CQvxCurve::SelectEntity(*region, false, 0);
      }
    }
    cam.WriteMessage(done ? stid::kCamBridgeAdded : stid::kCommandImpossible);
    cam.Document().Redraw(false);
    AskPick(c);
    return AfterClick(c);
  }
  bool OnWord(drawing_view::CDrawingCommands& c, const std::string& word) override {
    CViewCamCommands& cam = CamOf(c);
    CViewCamCommands::HandBridge& size = cam.handBridge;
    switch (CurrentStep(c)) {
      case AddBridgeStep::Pick:
        if (word == "L")
          return Ask(c, AddBridgeStep::Length,
                     platform::FormatText(stid::kCamBridgeLengthPrompt, cam.FormatBridgeSize(size.length)), false);
        if (word == "H")
          return Ask(c, AddBridgeStep::Height,
                     platform::FormatText(stid::kCamBridgeHeightPrompt, cam.FormatBridgeSize(size.height)), false);
        return EndOnEnter(c, word);
      case AddBridgeStep::Length:
      case AddBridgeStep::Height: {
        const bool length = CurrentStep(c) == AddBridgeStep::Length;
        // Starts from the current size, so plain Enter keeps it and goes back to picking.
        double value = length ? size.length : size.height;
        // A value the parser refuses keeps the one before.
        if (!word.empty() && !cam.ParseLength(word, value)) value = length ? size.length : size.height;
        // Sizes below the minimum are raised to it, not refused: with a minimum length of 0.02 a
        // typed 0.01 is stored as 0.02. The value stays in handBridge, so later bridges use it
        // too.
        if (length)
          size.length = std::max(value, size.minLength);
        else
          size.height = std::max(value, size.minHeight);
        AskPick(c);
        return true;
      }
    }
    return false;
  }

 private:
  // The prompt is built anew each time because it shows the current length and height, which L and
  // H may just have changed.
  void AskPick(drawing_view::CDrawingCommands& c) { Ask(c, AddBridgeStep::Pick, CamOf(c).AddBridgePrompt()); }
};

enum class MoveBridgeStep { Bridge, Target };

// MOVE_BRIDGE: the bridge clicked, then a point on a contour of its region.
class MoveBridgeCommand : public drawing_view::SteppedCommand<MoveBridgeStep> {
 public:
  MoveBridgeCommand() : SteppedCommand("MOVE_BRIDGE", {}, CViewCamCommands::kCodeMoveBridge, 434) {}
  void Start(drawing_view::CDrawingCommands& c) override {
    CViewCamCommands& cam = CamOf(c);
    cam.DeselectAll(false);
    cam.display.bridges = true;
    AskBridge(c);
  }
  bool OnPoint(drawing_view::CDrawingCommands& c, const CPoint2D& p) override {
    CViewCamCommands& cam = CamOf(c);
    CCamDrawing& drawing = cam.CamDrawing();
    CQvxCurves& entities = *drawing.GetCollection();
    int32_t id = -1;
    const bool hit = cam.PickForStep(p, id) == 1;
    CQvxCurve* picked = hit ? entities.FindById(id) : nullptr;
    if (CurrentStep(c) == MoveBridgeStep::Bridge) {
      // Forgets the bridge of an earlier click first, so that a miss is not taken for a hit below.
      cam.selectedBridge = -1;
      if (picked) {
        cam.selectedBridge = cam.BridgeUnder(*picked, p);
        CQvxCurve::SelectEntity(*picked, false, 0);
      }
      if (cam.selectedBridge >= 0) {
        // selectedBridge is just an index into one region's list, so the region's id is kept with
        // it for the second click. Index 2 in another region would be a different bridge.
        cam.bridgeRegionId = id;
        Ask(c, MoveBridgeStep::Target, platform::LoadText(stid::kCamMoveBridgeTargetPrompt));
      } else {
        cam.WriteMessage(stid::kCamNoBridgeSelected);
        AskBridge(c);
      }
      return AfterClick(c);
    }
    bool done = false;
    if (IsBridgeRegion(picked)) {
      // The bridge stays on its own region: regions are compared by id.
      if (id != cam.bridgeRegionId) {
        cam.WriteMessage(stid::kCamBridgeOtherRegion);
      } else {
        const int bridge = cam.selectedBridge;
        done = EditRegionBridges(drawing, *picked, stid::kCamMovingBridge, [&] {
          if (!cam::MoveBridge(*picked, p, bridge)) return false;
          picked->GetCamData(false)->bridges.SelectAll(false);
          return true;
        });
      }
    }
    if (picked) CQvxCurve::SelectEntity(*picked, false, 0);
    // Success goes back to asking for a bridge. After a failure the step stays on the target, and
    // the bridge index and region id are kept, so the user can click again without picking the
    // bridge once more.
    if (done) {
      cam.WriteMessage(stid::kCamBridgeMoved);
      AskBridge(c);
    } else {
      cam.WriteMessage(stid::kCommandImpossible);
      Ask(c, MoveBridgeStep::Target, platform::LoadText(stid::kCamMoveBridgeTargetPrompt));
    }
    return AfterClick(c);
  }
  bool OnWord(drawing_view::CDrawingCommands& c, const std::string& word) override { return EndOnEnter(c, word); }

 private:
  void AskBridge(drawing_view::CDrawingCommands& c) {
    Ask(c, MoveBridgeStep::Bridge, platform::LoadText(stid::kCamMoveBridgePrompt), false);
  }
};

enum class DeleteBridgeStep { Bridge };

// DEL_BRIDGE: the bridge clicked goes.
class DeleteBridgeCommand : public drawing_view::SteppedCommand<DeleteBridgeStep> {
 public:
  DeleteBridgeCommand() : SteppedCommand("DEL_BRIDGE", {}, CViewCamCommands::kCodeDeleteBridge, 436) {}
  void Start(drawing_view::CDrawingCommands& c) override {
    CViewCamCommands& cam = CamOf(c);
    cam.DeselectAll(false);
    cam.display.bridges = true;
    Ask(c, DeleteBridgeStep::Bridge, platform::LoadText(stid::kCamDeleteBridgePrompt), false);
  }
  bool OnPoint(drawing_view::CDrawingCommands& c, const CPoint2D& p) override {
    CViewCamCommands& cam = CamOf(c);
    CCamDrawing& drawing = cam.CamDrawing();
    int32_t id = -1;
    cam.selectedBridge = -1;
    if (cam.PickForStep(p, id) == 1) {
      CQvxCurve* region = drawing.GetCollection()->FindById(id);
      if (region) {
        cam.selectedBridge = cam.BridgeUnder(*region, p);
        CQvxCurve::SelectEntity(*region, false, 0);
      }
      // A click that picks no entity does not get here and passes without a message; this one is
      // for an entity hit away from its bridges, or one that cannot have bridges.
      if (cam.selectedBridge < 0) {
        cam.WriteMessage(stid::kCamNoBridgeSelected);
      } else {
        const int bridge = cam.selectedBridge;
        if (EditRegionBridges(drawing, *region, stid::kCamDeletingBridge, [&] {
              // The data cannot be null here: BridgeUnder gives an index of 0 or more only for a
              // region that passed IsBridgeRegion. Removal can shift the later bridges, so the
              // index is good for this one call; the next click picks anew.
              region->GetCamData(false)->bridges.RemoveAt(bridge);
              return true;
            }))
          cam.WriteMessage(stid::kCamBridgeDeleted);
      }
    }
    Ask(c, DeleteBridgeStep::Bridge, platform::LoadText(stid::kCamDeleteBridgePrompt), false);
    return AfterClick(c);
  }
  bool OnWord(drawing_view::CDrawingCommands& c, const std::string& word) override { return EndOnEnter(c, word); }
};

enum class BridgeSelectStep { Pick, OppositeCorner };

// BRIDGES_PAR: bridges selected by click, rectangle, All or None; Enter
// gives the selected ones a new length and height.
class BridgeParametersCommand : public drawing_view::SteppedCommand<BridgeSelectStep> {
 public:
  BridgeParametersCommand()
      : SteppedCommand("BRIDGES_PAR", {}, CViewCamCommands::kCodeBridgeParameters, 437) {}
  void Start(drawing_view::CDrawingCommands& c) override {
    CViewCamCommands& cam = CamOf(c);
    cam.DeselectAll(false);
    cam.display.bridges = true;
    AskPick(c);
  }
  bool OnPoint(drawing_view::CDrawingCommands& c, const CPoint2D& p) override {
    CViewCamCommands& cam = CamOf(c);
    CQvxCurves& entities = *cam.CamDrawing().GetCollection();
    // The second click of a rectangle. It completes the selection and returns to picking, so
    // clicks and rectangles can be mixed before Enter.
    if (CurrentStep(c) == BridgeSelectStep::OppositeCorner) {
      cam.secondStepPoint = p;
      CRectD rect;
      rect.Set(cam.firstStepPoint, cam.secondStepPoint);
      for (int i = 1; i < entities.GetCount(); ++i)
        if (CQvxCurveCamData* data = entities.GetAt(i)->GetCamData(false)) data->bridges.SelectInRect(rect);
      ShowCount(cam);
      AskPick(c);
      cam.Tracking().ResetDynamicElements();
      return AfterClick(c);
    }
    // Stored before the pick is tried, because a click that hits no bridge becomes the rectangle's
    // first corner, at this same point.
    cam.firstStepPoint = p;
    cam.selectedBridge = -1;
    int32_t id = -1;
    if (cam.PickForStep(p, id) == 1) {
      if (CQvxCurve* e = entities.FindById(id)) {
        cam.selectedBridge = cam.BridgeUnder(*e, p);
        CQvxCurve::SelectEntity(*e, false, 0);
      }
    }
    if (cam.selectedBridge >= 0) {
      ShowCount(cam);
      AskPick(c);
    } else {
      Ask(c, BridgeSelectStep::OppositeCorner, platform::LoadText(stid::kCamBridgeRectPrompt), false);
    }
    return AfterClick(c);
  }
  bool OnWord(drawing_view::CDrawingCommands& c, const std::string& word) override {
    CViewCamCommands& cam = CamOf(c);
    // While the second corner is awaited, no word is taken, not even Enter or A and N; false hands
    // them back to the caller.
    if (CurrentStep(c) != BridgeSelectStep::Pick) return false;
    if (word == "A" || word == "N") {
      CQvxCurves& entities = *cam.CamDrawing().GetCollection();
      for (int i = 1; i < entities.GetCount(); ++i)
        if (CQvxCurveCamData* data = entities.GetAt(i)->GetCamData(false)) data->bridges.SelectAll(word == "A");
      ShowCount(cam);
      cam.Document().Redraw(false);
      AskPick(c);
      return true;
    }
    if (!word.empty()) return false;
    // Ends the command itself, also when nothing was selected or the dialog was cancelled, so
    // EndOnEnter is not needed here.
    cam.ApplyBridgeParameters();
    return true;
  }
  // Selection marks live in the drawing's bridges, not in the step, so they would outlast a
  // cancelled command. The Enter path clears them in ApplyBridgeParameters.
  void OnCancel(drawing_view::CDrawingCommands& c) override { DeselectBridges(CamOf(c)); }
  // The rectangle's second corner: a transparent blue box from the first one to the cursor.
  std::optional<drawing_view::CursorLook> OnCursor(drawing_view::CDrawingCommands& c, const CPoint2D& cursor,
                                                   display::SmartTrackList& tracking) override {
    (void)tracking;
    auto* host = dynamic_cast<drawing_view::ViewCommandHost*>(&CamOf(c).Host());
    if (!host || CurrentStep(c) != BridgeSelectStep::OppositeCorner) return std::nullopt;
    const CPoint2D& first = CamOf(c).firstStepPoint;
    const auto box = CQvxCurve::ConstructTemp();
    // MakeRectangle is given the smaller corner and positive sizes, so the box works in whichever
    // direction the cursor goes: from (10, 8) to (4, 12) it starts at (4, 8) and measures 6 by 4.
    box->MakeRectangle(CPoint2D(std::min(first.x, cursor.x), std::min(first.y, cursor.y)),
                       std::fabs(cursor.x - first.x), std::fabs(cursor.y - first.y), 0, 0);
    CQvxCurve& shown = host->View().WindowRectangle();
    if (shown.MakeRegion(*box, false, false, 0)) {
      shown.SetRegionFillColor(5);
      shown.SetColor(7);
      shown.SetRegionTransparency(85);
      CQvxCurve::SelectEntity(shown, false, 1);
    }
    return drawing_view::CursorLook{};
  }

  static void DeselectBridges(CViewCamCommands& cam) {
    CQvxCurves& entities = *cam.CamDrawing().GetCollection();
    for (int i = 0; i < entities.GetCount(); ++i)
      if (CQvxCurveCamData* data = entities.GetAt(i)->GetCamData(false)) data->bridges.SelectAll(false);
  }

 private:
  static void ShowCount(CViewCamCommands& cam) {
    cam.WriteMessage(drawing_view::CDrawingCommands::FormatTextValues(
        stid::kCamBridgesSelected, {static_cast<double>(cam.CamDrawing().GetCollection()->CountSelectedBridges())}));
  }
  void AskPick(drawing_view::CDrawingCommands& c) {
    Ask(c, BridgeSelectStep::Pick, platform::LoadText(stid::kCamBridgeParametersPrompt), false);
  }
};

enum class OriginStep { Point };

// MOVE_UCS_ORIGIN: the drawing's origin moves to the point given.
class MoveOriginCommand : public drawing_view::SteppedCommand<OriginStep> {
 public:
  MoveOriginCommand() : SteppedCommand("MOVE_UCS_ORIGIN", {}, CViewCamCommands::kCodeMoveOrigin, 351) {}
  void Start(drawing_view::CDrawingCommands& c) override {
    Ask(c, OriginStep::Point, platform::LoadText(stid::kCamNewOriginPrompt));
  }
  bool OnPoint(drawing_view::CDrawingCommands& c, const CPoint2D& p) override {
    // Unlike the other steps this one ends after a single click. It ends too when MoveOrigin
    // returns false because the point already is the origin.
    CamOf(c).MoveOrigin(p);
    c.EndCommand(true, true, false, true);
    return true;
  }
  bool OnWord(drawing_view::CDrawingCommands& c, const std::string& word) override { return EndOnEnter(c, word); }
};

}  // namespace

void CViewCamCommands::RegisterCamSteps() {
  Register(std::make_unique<CurveEditStep>("MOVE_START_POINT", kCodeMoveStartPoint, 429, stid::kCamStartPointPrompt,
                                           stid::kCamStartPointMoved, stid::kCamMovingStartPoint, true));
  Register(std::make_unique<CurveEditStep>("INVERT_ROT", kCodeInvertRotation, 430, stid::kCamInvertRotationPrompt,
                                           stid::kCamRotationInverted, stid::kCamInvertingRotation, false));
  Register(std::make_unique<AddBridgeCommand>());
  Register(std::make_unique<MoveBridgeCommand>());
  Register(std::make_unique<DeleteBridgeCommand>());
  Register(std::make_unique<BridgeParametersCommand>());
  Register(std::make_unique<MoveOriginCommand>());
}

void CViewCamCommands::SetHandBridgeUnit(bool inch) {
  // Replaces the whole record, so sizes typed with L and H are lost when the unit is set, together
  // with the minimums and decimals; metric uses the defaults of HandBridge.
  handBridge = inch ? HandBridge{0.2, 0.1, 0.02, 0.004, 3} : HandBridge{};
}

std::string CViewCamCommands::FormatBridgeSize(double value) const {
  return platform::text::FormatFixed(value, handBridge.decimals);
}

std::string CViewCamCommands::AddBridgePrompt() const {
  // Each call fills one field, so the nesting sets the order: the inner call puts in the length,
  // the outer one the height. Swapping them would swap the numbers in the prompt.
  return platform::FormatText(platform::FormatText(stid::kCamAddBridgePrompt, FormatBridgeSize(handBridge.length)),
                              FormatBridgeSize(handBridge.height));
}

int CViewCamCommands::PickForStep(const CPoint2D& point, int32_t& id) {
  id = -1;
  auto* host = dynamic_cast<drawing_view::ViewCommandHost*>(&host_);
  if (!host) return 0;
  return host->View().SelezionaEx(point, false, 0, &id);
}

double CViewCamCommands::PickTolerance() const {
  auto* host = dynamic_cast<drawing_view::ViewCommandHost*>(&host_);
  if (!host) return drawingTolerance;
  // Turns the pick box, widened by one pixel, into drawing units at the current zoom, so the reach
  // on screen stays the same: a box of 5 pixels at 0.5 units per pixel gives 6 x 0.5 = 3. The
  // absolute value keeps the tolerance positive under a mapping with a negative scale.
  return std::fabs(host->View().Mapping().LengthToWorldX(TheCadCamSettings().pickBoxSizePixel + 1));
}

int CViewCamCommands::BridgeUnder(CQvxCurve& region, const CPoint2D& point) {
  if (!IsBridgeRegion(&region)) return -1;
  // Passes true and the Shift state, where HoverText passes false twice to its search: a click may
  // change which bridges are selected, hovering must not.
  return cam::PickBridge(region, point, PickTolerance(), true, Picking().ShiftDown());
}

bool CViewCamCommands::MoveOrigin(const CPoint2D& point) {
  // A point at the present origin, with absolute coordinates that add up to less than 1e-7,
  // changes nothing: no undo step is begun and the caller gets false.
  if (std::fabs(point.x) + std::fabs(point.y) < 1e-7) return false;
  CCamDrawing& drawing = CamDrawing();
  CQvxCurves& entities = *drawing.GetCollection();
  drawing.BeginUndoStep(CUndoStep::kMoveAll);
  CUndoStep& step = *drawing.GetCurrentStep();
  // Moving the origin to a point means moving everything else the opposite way: for (10, 5) the
  // entities shift by (-10, -5) and the point ends up at (0, 0). The step records the same shift
  // that MoveAll applies, so the two must stay equal.
  step.amount[0] = -point.x;
  step.amount[1] = -point.y;
  {
    const CCadDrawing::EditLock lock(drawing);
    entities.MoveAll(-point.x, -point.y);
  }
  // The stored rectangles of the drawing follow its entities.
  drawing.fileExtents.Offset(-point.x, -point.y);
  // Each stored rectangle needs this same shift; a new one added to the drawing has to join this
  // list, or it would frame the wrong place after the move.
  drawing.savedView.Offset(-point.x, -point.y);
  drawing.viewRect.Offset(-point.x, -point.y);
  for (auto& [name, rect] : drawing.namedViews) rect.Offset(-point.x, -point.y);
  drawing.CommitEdit();
  drawing.GetUndo().SetLastDescription(platform::LoadText(stid::kCamNewOriginPoint));
  if (auto* host = dynamic_cast<drawing_view::ViewCommandHost*>(&host_)) {
    // The window on screen shifts with the drawing, so the picture stands still while the
    // coordinates change. With the origin moved by 10 in x, a view from 0 to 100 becomes -10 to
    // 90.
    const CRectD shown = host->View().GetCurrentViewRect();
    CRectD moved;
    moved.Set(CPoint2D(shown.left - point.x, shown.top - point.y), CPoint2D(shown.right - point.x, shown.bottom - point.y));
    host->View().ZoomToRect(moved, false);
  }
  return true;
}

// Works in two passes: the first finds sizes to offer in the dialog, the second writes the values
// the user confirmed. Returns the number of bridges handled, 0 when nothing was selected or the
// dialog did not confirm.
int CViewCamCommands::ApplyBridgeParameters() {
  CCamDrawing& drawing = CamDrawing();
  CQvxCurves& entities = *drawing.GetCollection();
  cam::BridgeParameterValues values;
  values.length = handBridge.length;
  values.height = handBridge.height;
  bool any = false;
  // The stock (index 0) is never looked at; the last region with a selected bridge gives the sizes.
  for (int i = 1; i < entities.GetCount(); ++i) {
    const CQvxCurveCamData* data = entities.GetAt(i)->GetCamData();
    if (!data) continue;
    for (const CBridge& b : data->bridges.items)
      if (b.selected) {
        values.length = b.width;
        values.height = data->bridges.value;
        any = true;
        // Leaves only the inner loop. The first selected bridge speaks for its region, and a later
        // region overwrites the values of an earlier one.
        break;
      }
  }
  int count = 0;
  const cam_window::CamDialogs& dialogs = cam_window::TheCamDialogs();
  if (!any) {
    WriteMessage(stid::kCamNoBridgesSelected);
  } else if (dialogs.bridgeParameters && dialogs.bridgeParameters(values, drawing.IsInch(), entities.unitAbbreviation)) {
    cam_window::CamEditStep step(drawing, CUndoStep::kBridges);
    {
      const CCadDrawing::EditLock lock(drawing);
      for (int i = 1; i < entities.GetCount(); ++i) {
        CQvxCurve& e = *entities.GetAt(i);
        CQvxCurveCamData* data = e.GetCamData(false);
        if (!data || data->bridges.CountSelected() == 0) continue;
        DropBridgedGeometry(e);
        // Saved before the loop below writes to the bridges, so undo gets the old sizes. The step
        // collects each changed region, so one undo takes back the whole command.
        step.State().SaveBridges(e);
        drawing.GetCurrentStep()->AddEntityId(e.GetId());
        for (CBridge& b : data->bridges.items) {
          if (!b.selected) continue;
          if (values.applyLength) b.width = values.length;
          // Height belongs to the region, not to the single bridge, so this changes the unselected
          // bridges as well: with one of four selected, all four get the new height and count
          // rises by 1.
          if (values.applyHeight) data->bridges.value = values.height;
          b.attached = 0;
          ++count;
        }
      }
    }
    if (count > 0) {
      step.Commit(FormatTextValues(stid::kCamUpdatingBridgeParameters, {static_cast<double>(count)}));
      WriteMessage(FormatTextValues(stid::kCamUpdatedBridgeParameters, {static_cast<double>(count)}));
    }
  }
  // Has to come after the update, which finds its bridges by their selected flag.
  BridgeParametersCommand::DeselectBridges(*this);
  EndCommand(false, true, false, true);
  return count;
}

std::string CViewCamCommands::HoverText(const CPoint2D& point, double tolerance) {
  CQvxCurves* entities = CamDrawing().GetCollection();
  CQvxCurve* e = entities ? entities->FindOnlyEntityAt(point.x, point.y, tolerance) : nullptr;
  if (!e) return {};
  // The kind name fills the text field, the id the number field.
  std::string text = platform::FormatText(stid::kCamHoverEntity, drawing::GetEntityKindName(e->GetKind()));
  text = platform::text::ReplaceAll(text, "%li", std::to_string(e->GetId()));
  if (display.bridges && IsBridgeRegion(e)) {
    CQvxCurveCamData& data = *e->GetCamData(false);
    // A miss needs no test of its own: GetAt is relied on to give null for the index PickNearest
    // returns then, and the text stays without the bridge part.
    const int bridge = data.bridges.PickNearest(point, tolerance, false, false);
    if (const CBridge* b = data.bridges.GetAt(bridge))
      text += platform::FormatText(platform::FormatText(stid::kCamHoverBridge, FormatBridgeSize(b->width)),
                                   FormatBridgeSize(data.bridges.value));
  }
  return text;
}
