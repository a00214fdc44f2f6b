/*
 * Runs the CAM words and toolpath commands of a view: each one reads the drawing and the tree
 * selection, usually asks a dialog, changes the toolpath list inside an undo step, then writes a
 * message and refills the tree. A dialog may send the user off to pick objects; the command is
 * then started again under the same word and continues with values kept in members. While picking
 * lasts, the collection's kind filter is narrowed, so the ways out of a command have to widen it
 * again. The exports and the simulation share one description of the stock and one translation of
 * the dialog's choice, and leave the toolpath list's order and entries alone.
 */
#include "cam_window/cam_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string_view>

#include "drawing_window/cad_shell.h"
#include "cam/cam_preparation.h"
#include "cam/output_dialogs_logic.h"
#include "cam/paths.h"
#include "cam/post_processor.h"
#include "cam_window/cam_dialogs.h"
#include "cam_window/cam_toolpath_ops.h"
#include "display/drawing_context.h"
#include "drawing/cam_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/registered_command.h"
#include "dxf/dxf_export.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace tid = platform::text_id;

namespace cam_window {
using namespace drawing_window;
// One instance serves every caller and is built on the first call. The commands test the dialog
// entry they need before using it, so an entry that was not set makes the command return without
// doing its work.
CamDialogs& TheCamDialogs() {
  static CamDialogs dialogs;
  return dialogs;
}

namespace {
// Used in drawing units both as a length, when two rectangles are compared, and as an area, below
// which there is nothing to simulate.
constexpr double kEps = 1e-7;

std::string Format(int id, const std::string& name) { return platform::FormatText(id, name); }

// A CAM word whose whole work is one call (a display switch).
class CamWord : public drawing_view::RegisteredCommand {
 public:
  // run is called on every Start, so whatever it captures must live as long as the registered
  // word.
  CamWord(std::string word, int code, std::function<void()> run)
      : RegisteredCommand(std::move(word), {}, code), run_(std::move(run)) {}
  void Start(drawing_view::CDrawingCommands&) override { run_(); }
  bool OnPoint(drawing_view::CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(drawing_view::CDrawingCommands&, const std::string&) override { return false; }

 private:
  std::function<void()> run_;
};
}  // namespace
}  // namespace cam_window

using namespace cam_window;

// abandoned may be left empty; OnPickAbandoned tests it before calling.
CamDialogCommand::CamDialogCommand(std::string word, int code, std::function<bool(bool back)> run,
                                   std::function<void()> abandoned)
    : RegisteredCommand(std::move(word), {}, code), run_(std::move(run)), abandoned_(std::move(abandoned)) {}

// Only a pick that this command itself started is undone. In the Dialog state nothing is waiting,
// so the call does nothing and a filter set elsewhere is not overwritten.
void CamDialogCommand::OnPickAbandoned(drawing_view::CDrawingCommands&) {
  if (step_ != Step::BackFromSelecting) return;
  step_ = Step::Dialog;
  if (abandoned_) abandoned_();
}

// The same word serves as first start and as return from picking; step_ alone tells them apart.
// Example: the first Start passes back = false, run_ sends the user to pick and returns true, so
// the next Start passes back = true.
void CamDialogCommand::Start(drawing_view::CDrawingCommands&) {
  const bool back = step_ == Step::BackFromSelecting;
  // Reset before run_ is called: if run_ throws, the next start is a fresh one, and an
  // OnPickAbandoned arriving while run_ is working finds no pick to undo.
  step_ = Step::Dialog;
  if (run_(back)) step_ = Step::BackFromSelecting;
}

// The paste callback, like the words registered in the body, captures this, so the callbacks are
// valid only while this object lives at the same address.
CViewCamCommands::CViewCamCommands(drawing_view::CommandHost& host, CadCamSettings& settings)
    : CDrawingCommands(host, settings),
      edits_(drawing_view::RegisterEditCommands(
          *this, {.offersDefinitiveErase = false,
                  .writesCamCopies = true,
                  .convertPasted = [this](CQvxCurves& pasted, bool fromCam) { ConvertPasted(pasted, fromCam); }})) {
  // The stock is never selected; SELMODE0, SELMODE1, REGEN and LWEIGHT_T are CAD words only.
  SetWindowRules({.neverSelected = [](const CQvxCurve& entity) { return entity.GetId() == kStockId; },
                  .lacksWord =
                      [](const std::string& word) {
                        static constexpr std::array<std::string_view, 4> kCadOnly{"SELMODE0", "SELMODE1", "REGEN",
                                                                                  "LWEIGHT_T"};
                        for (std::string_view w : kCadOnly)
                          if (word == w) return true;
                        return false;
                      }});
  drawing_window::InstallCadShell();
  RegisterCamWords();
  RegisterCamSteps();
  SetHandBridgeUnit(CamDrawing().IsInch());
}

// The cast is to a reference, so a document holding another kind of drawing raises std::bad_cast
// here instead of giving a null to test.
CCamDrawing& CViewCamCommands::CamDrawing() { return dynamic_cast<CCamDrawing&>(Document().Drawing()); }

// The result can be null, and the commands check it before touching the list.
CToolpathList* CViewCamCommands::Toolpaths() { return ToolpathsOf(CamDrawing()); }

void CViewCamCommands::RegisterCamWords() {
  // Esc while picking gives back the kinds that could be picked before, as the dialog's Cancel does.
  const auto allKinds = [this] {
    if (CQvxCurves* c = CamDrawing().GetCollection()) c->kindFilter = kAllKinds;
  };
  Register(std::make_unique<CamDialogCommand>(
      "ADD_BRIDGES", kCodeAddBridges, [this](bool back) { return AddBridgesToRegions(back); },
      [this] {
        // Unlike the toolpath words, this one puts back the filter saved when the command was
        // first started, which need not be all kinds.
        if (CQvxCurves* c = CamDrawing().GetCollection()) c->kindFilter = savedKindFilter_;
      }));
  Register(std::make_unique<CamDialogCommand>(
      "ADD_AMPERLANG_TP", 0, [this](bool back) { return CreateToolpath(CToolpath::kProfile, back); }, allKinds));
  Register(std::make_unique<CamDialogCommand>(
      "ADD_MACHINE_ALONG_VECTOR_TP", 0, [this](bool back) { return CreateToolpath(CToolpath::kAlongVector, back); },
      allKinds));
  Register(std::make_unique<CamDialogCommand>(
      "MOD_TP", kCodeModifyToolpath, [this](bool back) { return ModifyToolpath(back); }, allKinds));
  // Takes a pointer to member, so one lambda builds the action for any of the switches; the inner
  // lambda copies flag because it runs long after this function has returned.
  const auto toggle = [this](bool CamDisplaySwitches::*flag) {
    return [this, flag] {
      display.*flag = !(display.*flag);
      EndCommand(false, true, false, true);
    };
  };
  Register(std::make_unique<CamWord>("SHOW_START_POINT", 0, toggle(&CamDisplaySwitches::startPoints)));
  Register(std::make_unique<CamWord>("SHOW_VERTICES", 0, toggle(&CamDisplaySwitches::vertices)));
  Register(std::make_unique<CamWord>("SHOW_BRIDGES", 0, toggle(&CamDisplaySwitches::bridges)));
}

// ---------------------------------------------------------------- toolpath list

bool CViewCamCommands::EditToolpathList(int32_t toolpathId, const std::function<bool()>& edit,
                                        const std::string& description, const std::string& shown, int select) {
  CCamDrawing& drawing = CamDrawing();
  // The step is opened before the edit so that the change falls inside it, and toolpathId is then
  // set on the step that has just become current.
  CamEditStep step(drawing, CUndoStep::kToolpaths);
  drawing.GetCurrentStep()->toolpathId = toolpathId;
  bool changed = false;
  {
    // The lock covers the edit alone and is released before the commit, the message and the tree
    // refill.
    const CCadDrawing::EditLock lock(drawing);
    changed = edit();
  }
  // Leaving here skips Commit, so a refused edit gives no message and no tree refill either.
  if (!changed) return false;
  step.Commit(description);
  WriteMessage(shown);
  FillTree(select);
  EndCommand(false, true, false, true);
  return true;
}

bool CViewCamCommands::ToggleToolpath(int index) {
  CToolpathList* list = Toolpaths();
  CToolpath* t = list ? list->GetAt(index) : nullptr;
  if (!t) return false;
  const std::string text = Format(tid::kCamToggleToolpath, t->name);
  // The comma expression makes the lambda return true whatever the new value is. Returning the
  // assigned value instead would report a switch to 0 as no change, and disabling would never be
  // committed.
  return EditToolpathList(t->id, [t] { return t->enabled = t->enabled ? 0 : 1, true; }, text, text, -1);
}

bool CViewCamCommands::DeleteSelectedToolpath() {
  const int index = SelectedToolpath(false);
  CToolpathList* list = Toolpaths();
  CToolpath* t = list ? list->GetAt(index) : nullptr;
  if (!t) return false;
  const int32_t id = t->id;
  // Both texts are built from t->name before the edit runs, since t must not be used after
  // RemoveAt. The row above is selected next: deleting index 3 selects 2, and deleting index 0
  // stays at 0.
  return EditToolpathList(
      id,
      [&] {
        // The pieces are found by toolpath id, so they are removed along with the entry; otherwise
        // they would stay in the drawing with an id that no longer has a toolpath.
        cam::RemoveToolpathPieces(*CamDrawing().GetCollection(), id);
        list->RemoveAt(index);
        return true;
      },
      Format(tid::kCamDeletingToolpath, t->name), Format(tid::kCamDeletedToolpath, t->name), std::max(0, index - 1));
}

bool CViewCamCommands::DropToolpath(int from, int to) {
  CToolpathList* list = Toolpaths();
  // No single toolpath is concerned, so the step carries -1 as its id. A negative to selects the
  // last row: with 4 toolpaths, row 3.
  if (!list) return false;
  // The toolpath the user dragged stays selected at its new place.
  return EditToolpathList(-1, [&] { return MoveToolpath(*list, from, to); }, platform::LoadText(tid::kCamModifyingOrder),
                          platform::LoadText(tid::kCamModifiedOrder), to < 0 ? list->GetCount() - 1 : to);
}

bool CViewCamCommands::DropToolpathItem(int toolpath, int32_t sourceId, int32_t targetId) {
  CToolpathList* list = Toolpaths();
  CToolpath* t = list ? list->GetAt(toolpath) : nullptr;
  if (!t) return false;
  return EditToolpathList(
      t->id,
      [&] {
        // A move that changes nothing leaves before the pieces are removed, so paths already made
        // are kept.
        if (!MoveToolpathItem(*t, sourceId, targetId)) return false;
        // A contour machines its items in list order: its paths are made again.
        cam::RemoveToolpathPieces(*CamDrawing().GetCollection(), t->id);
        return true;
      },
      platform::LoadText(tid::kCamModifyingOrder), platform::LoadText(tid::kCamModifiedOrder), -1);
}

bool CViewCamCommands::SortSelectedToolpath(cam::ItemOrder order) {
  CToolpathList* list = Toolpaths();
  // SelectedToolpath gives -1 when no tree is connected, so this relies on GetAt answering null
  // for that index.
  CToolpath* t = list ? list->GetAt(SelectedToolpath(false)) : nullptr;
  if (!t) return false;
  // Inner first is accepted for profile toolpaths only; the other orders go on for any kind.
  if (order == cam::ItemOrder::InnerFirst && t->kind != CToolpath::kProfile) return false;
  CCamDrawing& drawing = CamDrawing();
  // Written out here instead of going through EditToolpathList because the outcome has three or
  // more cases and the command must also be ended when nothing was sorted.
  CamEditStep step(drawing, CUndoStep::kToolpaths);
  drawing.GetCurrentStep()->toolpathId = t->id;
  CToolpath::SortResult result;
  {
    const CCadDrawing::EditLock lock(drawing);
    // The model reports the outcome (sorted, too few items, already sorted).
    result = cam::SortToolpathItems(*t, *drawing.GetCollection(), order);
  }
  if (result != CToolpath::SortResult::Changed) {
    // Too few items or an order already right must not leave an undo step, so the open step is
    // dropped explicitly.
    step.Discard();
    EndCommand(false, false, false, true);
    return false;
  }
  step.Commit(Format(tid::kCamSortingToolpath, t->name));
  WriteMessage(Format(tid::kCamSorted, t->name));
  FillTree(-1);
  EndCommand(false, true, false, true);
  return true;
}

// ---------------------------------------------------------------- material

bool CViewCamCommands::MaterialSetup() {
  const CamDialogs& dialogs = TheCamDialogs();
  if (!dialogs.material) return false;
  CCamDrawing& drawing = CamDrawing();
  MaterialValues values = ReadMaterial(drawing);
  // Cancel returns before ApplyMaterial, so the drawing keeps its values; the dialog worked on a
  // copy.
  if (!dialogs.material(values)) return false;
  bool zWarning = false;
  // The view is zoomed only when ApplyMaterial returns true, while zWarning comes back separately,
  // so either can happen without the other.
  if (ApplyMaterial(drawing, values, zWarning)) Zooming().ZoomExtents();
  if (zWarning) platform::ShowWarning(platform::LoadText(tid::kCamZSettingsChanged));
  EndCommand(true, true, false, true);
  return true;
}

// ---------------------------------------------------------------- bridges and toolpaths

bool CViewCamCommands::AddBridgesToRegions(bool returning) {
  // The return value tells CamDialogCommand whether a pick was started, not whether bridges were
  // added: a successful OK also returns false.
  const CamDialogs& dialogs = TheCamDialogs();
  EndCommand(false, false, false, false);
  CQvxCurves* c = CamDrawing().GetCollection();
  if (!dialogs.bridges || !c) return false;
  // Only regions can be picked while the command runs.
  if (!returning) savedKindFilter_ = c->kindFilter;
  // The previous filter is saved on the first entry only. Saving on return as well would store the
  // regions mask set here, and the restore below would leave nothing but regions selectable.
  c->kindFilter = static_cast<int32_t>(kRegionsMask);
  BridgeCommandValues& values = bridgeValues_;
  values.inch = CamDrawing().IsInch();
  values.unitAbbreviation = c->unitAbbreviation;
  values.selectedRegions = KeepOnlyRegionsSelected(*c);
  const DialogAnswer answer = dialogs.bridges(values);
  if (answer == DialogAnswer::Select) {
    // The word must match the registered one, as it is run again after the pick. The filter stays
    // narrowed on this path; either the return to the dialog or the abandoned callback restores
    // it.
    SelectObjectsForCommand("ADD_BRIDGES", tid::kCamAddingBridgesAction);
    return true;
  }
  c->kindFilter = savedKindFilter_;
  if (answer == DialogAnswer::Cancel) return false;
  std::string shown;
  if (cam_window::AddBridgesToRegions(CamDrawing(), values, shown) > 0) WriteMessage(shown);
  // Bridges are switched on after OK even when none was added, so existing ones become visible
  // too.
  display.bridges = true;
  EndCommand(false, true, false, true);
  return false;
}

bool CViewCamCommands::CreateToolpath(int kind, bool returning) {
  const CamDialogs& dialogs = TheCamDialogs();
  // Slot 0 is for contours, slot 1 for any other kind. Being a reference to a member, p keeps the
  // dialog's values through a pick and as the starting values of the next toolpath.
  CToolpath& p = newToolpaths_[kind == CToolpath::kProfile ? 0 : 1];
  EndCommand(false, false, false, false);
  CToolpathList* list = Toolpaths();
  CQvxCurves* c = CamDrawing().GetCollection();
  if (!dialogs.toolpath || !list || !c) return false;
  p.kind = kind;
  c->kindFilter = static_cast<int32_t>(kind == CToolpath::kProfile ? kRegionsMask : kAlongVectorMask);
  // The last argument is true on the first start and false on the return from picking.
  const DialogAnswer answer = dialogs.toolpath(CamDrawing(), p, !returning);
  if (answer == DialogAnswer::Select) {
    SelectObjectsForCommand(kind == CToolpath::kProfile ? "ADD_AMPERLANG_TP" : "ADD_MACHINE_ALONG_VECTOR_TP",
                            tid::kCamRegions);
    return true;
  }
  c->kindFilter = kAllKinds;
  if (answer == DialogAnswer::Cancel) return false;
  CCamDrawing& drawing = CamDrawing();
  CamEditStep step(drawing, CUndoStep::kToolpaths);
  int index = -1;
  {
    const CCadDrawing::EditLock lock(drawing);
    // The list gets its own copy, so later changes to p do not reach the toolpath just made.
    index = list->AddCopy(p);
  }
  const CToolpath& made = *list->GetAt(index);
  // Read from the stored entry and not from p, so the id can be recorded only after the copy
  // exists.
  drawing.GetCurrentStep()->toolpathId = made.id;
  step.Commit(Format(tid::kCamCreatingToolpath, made.name));
  WriteMessage(Format(tid::kCamCreatedToolpath, made.name));
  FillTree(index);
  EndCommand(true, true, false, true);
  return false;
}

bool CViewCamCommands::ModifyToolpath(bool returning) {
  const CamDialogs& dialogs = TheCamDialogs();
  CToolpathList* list = Toolpaths();
  if (!list) return false;
  CCamDrawing& drawing = CamDrawing();
  CQvxCurves& c = *drawing.GetCollection();
  if (!returning) {
    const CToolpath* t = list->GetAt(SelectedToolpath(false));
    if (!t) {
      EndCommand(false, false, false, true);
      return false;
    }
    // Remembered by id and not by pointer, because the list may change while the user is picking;
    // the toolpath is looked up again below on each entry.
    modifiedToolpathId = t->id;
    // The toolpath's own entities become the selection the dialog opens with. This is done on the
    // first entry only, as a return must keep what the user has just picked.
    c.SelectAll(false, 0);
    for (int32_t id : t->entityIds)
      if (CQvxCurve* e = c.FindById(id); e && !e->IsErased()) CQvxCurve::SelectEntity(*e, true, 0);
  }
  EndCommand(false, false, false, false);
  CToolpath* t = list->FindById(modifiedToolpathId);
  if (!t || !dialogs.toolpath || (t->kind != CToolpath::kProfile && t->kind != CToolpath::kAlongVector)) return false;
  // The filter follows the kind of the stored toolpath: regions for a contour, the wider vector
  // kinds for the other.
  c.kindFilter = static_cast<int32_t>(t->kind == CToolpath::kProfile ? kRegionsMask : kAlongVectorMask);
  // Back from selecting, the dialog goes on with the values it read.
  if (!returning) modifiedToolpath_ = *t;
  // The dialog edits this copy, so Cancel leaves the toolpath in the list as it was.
  CToolpath& edited = modifiedToolpath_;
  const DialogAnswer answer = dialogs.toolpath(drawing, edited, false);
  if (answer == DialogAnswer::Select) {
    SelectObjectsForCommand("MOD_TP", tid::kCamRegions);
    return true;
  }
  c.kindFilter = kAllKinds;
  if (answer == DialogAnswer::Cancel) return false;
  CamEditStep step(drawing, CUndoStep::kToolpaths);
  drawing.GetCurrentStep()->toolpathId = t->id;
  {
    const CCadDrawing::EditLock lock(drawing);
    // The assignment below overwrites every field, the id included, so the id is saved and written
    // back; pieces and undo steps refer to the toolpath by it.
    const int32_t id = t->id;
    *t = edited;
    t->id = id;
    // The pieces were made from the former values, so they are dropped together with the change.
    cam::RemoveToolpathPieces(c, id);
  }
  step.Commit(Format(tid::kCamModifyingToolpath, t->name));
  WriteMessage(Format(tid::kCamModifiedToolpath, t->name));
  FillTree(-1);
  EndCommand(true, true, false, true);
  return false;
}

// ---------------------------------------------------------------- paste

void CViewCamCommands::ConvertPasted(CQvxCurves& pasted, bool fromCam) {
  // Objects from a CAM project are already prepared and lose only their toolpath pieces; anything
  // else goes through the preparation with this drawing's tolerance.
  if (fromCam) {
    // Toolpath ids belong to the other project.
    cam::RemoveToolpathPieces(pasted, -1);
    return;
  }
  cam::CamImportOptions options;
  options.tolerance = CamDrawing().settings.tolerance;
  cam::PrepareForCam(pasted, options);
}

// ---------------------------------------------------------------- outputs

cam::StockBlock CViewCamCommands::Stock() {
  CCamDrawing& drawing = CamDrawing();
  cam::StockBlock stock;
  // With no collection or no stock entity, rect keeps its default value while thickness and origin
  // are still filled in.
  if (const CQvxCurve* e = drawing.GetCollection() ? drawing.GetCollection()->FindById(kStockId) : nullptr) {
    const CRectD box = e->GetExtents();
    // Puts the corners in order whatever way the extents run, with top as the larger y: left 100,
    // right 0, top 0, bottom 50 becomes left 0, top 50, right 100, bottom 0.
    stock.rect = CRectD(std::min(box.left, box.right), std::max(box.top, box.bottom), std::max(box.left, box.right),
                        std::min(box.top, box.bottom));
  }
  stock.thickness = drawing.camSettings.stockThickness;
  stock.originOnTop = drawing.camSettings.stockOption == 1;
  return stock;
}

// Any which other than 1 or 2 admits all toolpaths. For what, 0 gives both passes, 1 the main pass
// and 2 the pre-drilling; another value gives neither.
cam::GCodeChoice CViewCamCommands::ChoiceOf(int which, int what) const {
  cam::GCodeChoice choice;
  choice.admit = which == 1   ? cam::GCodeChoice::Admit::Enabled
                 : which == 2 ? cam::GCodeChoice::Admit::Selected
                              : cam::GCodeChoice::Admit::All;
  choice.selected = SelectedToolpath(false);
  choice.preDrillPass = what == 0 || what == 2;
  choice.mainPass = what == 0 || what == 1;
  return choice;
}

int CViewCamCommands::ExportToolpathTo3dDXF() {
  try {
    const CamDialogs& dialogs = TheCamDialogs();
    OutputChoice out;
    CToolpathList* list = Toolpaths();
    // The tests run left to right, so the dialog opens only when it is set and there is a list to
    // export.
    if (!dialogs.export3dDxf || !list || !dialogs.export3dDxf(out)) return 0;
    const platform::WaitCursor wait;
    CCamDrawing& drawing = CamDrawing();
    CQvxCurves& project = *drawing.GetCollection();
    // The moves go into a collection of their own, so they are not added to the project; it takes
    // the project's units so that the lengths keep their meaning.
    CQvxCurves moves;
    moves.SetUnits(project.unitName, project.unitAbbreviation, project.unitFactor);
    const cam::StockBlock stock = Stock();
    const cam::GCodeChoice choice = ChoiceOf(out.which, out.what);
    // With the origin on top of a stock 18 thick the shift is 18, otherwise 0.
    const double shift = stock.originOnTop ? stock.thickness : 0.0;
    int number = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
      const CToolpath& t = *list->GetAt(i);
      // Checked before the tools are validated, so a faulty toolpath outside the user's choice
      // does not stop the export.
      if (!choice.Admits(t.enabled, i)) continue;
      // As the G-code export: a toolpath whose moves cannot be made refuses
      // the whole file, so no file short of a toolpath is taken as the job.
      std::string why = t.ValidateTools();
      // Geometry is updated only after the tools have passed, and the first reason found is the
      // one shown.
      if (why.empty()) why = cam::UpdateToolpathGeometry(t, project, false);
      if (!why.empty()) {
        platform::ShowError(platform::FormatText(tid::kCamPostCannotCreate, out.path) + "\n" +
                            platform::FormatText(tid::kCamGCodeToolpathRefused, t.name) + "\n" + why);
        // The file is written after the loop, so leaving here means WriteDxf has not been called.
        return 0;
      }
      // number advances for exported toolpaths only: if indexes 0 and 2 are admitted, they get 0
      // and 1.
      t.GenerateMoves(project, moves, stock.thickness, shift, number++, choice.preDrillPass, choice.mainPass);
    }
    display::CDrawingContext dc;
    const int written = WriteDxf(moves, out.path, dc);
    platform::ShowInfo(platform::FormatText(written ? tid::kCamPostFileCreated : tid::kCamPostCannotCreate, out.path));
    return written;
  } catch (const std::exception& e) {
    ReportException("CViewCam::ExportToolpathTo3dDXF", e);
    return 0;
  }
}

int CViewCamCommands::ExportToolpathToGCode() {
  try {
    const CamDialogs& dialogs = TheCamDialogs();
    OutputChoice out;
    CToolpathList* list = Toolpaths();
    if (!dialogs.exportGCode || !list || !dialogs.exportGCode(out)) return 0;
    const platform::WaitCursor wait;
    CCamDrawing& drawing = CamDrawing();
    CPostProcessor post(drawing.IsInch());
    // The definition must load before the export is called; any result other than 1 ends the
    // command with 0.
    if (post.Load(out.definition) != 1) return 0;
    // The export reports the file created only when every write and the close succeeded.
    return cam::ExportGCode(*drawing.GetCollection(), *list, post, out.path, Stock(), ChoiceOf(out.which, out.what));
  } catch (const std::exception& e) {
    ReportException("CViewCam::ExportToolpathToGCode", e);
    return 0;
  }
}

int CViewCamCommands::SimulateToolpaths(const CRectD& visible, const CSimulationPacket::ViewerRunner& run) {
  const CamDialogs& dialogs = TheCamDialogs();
  CToolpathList* list = Toolpaths();
  if (!dialogs.simulate || !list) return 0;
  CCamDrawing& drawing = CamDrawing();
  const cam::StockBlock stock = Stock();
  CRectD part = stock.rect;
  // part becomes the overlap of stock and view. When they do not meet, the result is false and the
  // area below is set to 0 instead of being computed from part.
  const bool inView = part.SetIntersection(stock.rect.left, stock.rect.top, stock.rect.right, stock.rect.bottom, visible.left, visible.top,
                       visible.right, visible.bottom);
  // The absolute value is needed because the rectangle has its top above its bottom, and the
  // height may come out negative depending on how it is subtracted.
  const double stockArea = std::fabs(stock.rect.Width() * stock.rect.Height());
  const double partArea = inView ? std::fabs(part.Width() * part.Height()) : 0.0;
  SimulationDialogValues values;
  values.stockArea = stockArea;
  values.visibleArea = partArea;
  values.inch = drawing.IsInch();
  // Centre and size together decide whether the view cuts the stock. A stock 100 by 50 seen only
  // in its left half gives a part 50 by 50 whose centre is 25 away, so it differs; a view holding
  // the whole stock does not.
  const bool differs = std::fabs(part.Center().x - stock.rect.Center().x) >= kEps ||
                       std::fabs(part.Center().y - stock.rect.Center().y) >= kEps ||
                       std::fabs(part.Width() - stock.rect.Width()) >= kEps ||
                       std::fabs(part.Height() - stock.rect.Height()) >= kEps;
  // With no stock in view there is no part to simulate (and no area to divide by).
  values.visibleOnlyAllowed = differs && partArea > kEps;
  if (!dialogs.simulate(values)) return 0;
  // The permission is applied again after the dialog, so a ticked option cannot select a part that
  // was not allowed.
  const bool onlyVisible = values.onlyVisible && values.visibleOnlyAllowed;
  const double area = onlyVisible ? partArea : stockArea;
  // Written as a negated comparison so that a NaN area is refused along with zero and tiny ones.
  if (!(area > kEps)) return 0;
  CSimulationPacket packet;
  cam::SimulationChoice choice;
  choice.toolpaths = ChoiceOf(values.choice.which, values.choice.what);
  // Density depends on the area really simulated: in the half-stock example that is 2500 instead
  // of 5000.
  choice.gridDensity = cam::SimulationGridDensity(values.resolution, area);
  choice.onlyVisible = onlyVisible;
  choice.visible = visible;
  {
    // The block ends the wait cursor before the simulator is launched.
    const platform::WaitCursor wait;
    cam::BuildSimulationPacket(packet, *drawing.GetCollection(), *list, stock, choice);
  }
  return packet.LaunchMachiningSimulator(run);
}
