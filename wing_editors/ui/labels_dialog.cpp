/*
 * Lets the user edit labels directly in the caller's drawing, with undo and redo, and can bring
 * back the state from before the dialog. The constructor writes the drawing's collection into a
 * byte buffer and then restarts the undo history, so anything that can be undone was done here.
 * Canvas messages keep the prompt and the undo buttons current. OK purges erased entities, while
 * Cancel reads the buffer back.
 */
#include "wing_editors/ui/labels_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/buttons.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/byte_stream.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "wing_editors/ui/canvas_widget.h"

namespace {
namespace tid = platform::text_id;
using platform::qt::ToQ;
// The undo history of the dialog's own edits.
constexpr int kUndoLimit = 100;
}  // namespace

CDialLabels::CDialLabels(CCadDrawing& drawing, QWidget* parent)
    : CCanvasDialog(kDialogId,
                    platform::qt::ToQ(platform::LoadText(platform::text_id::kAdjustTheLabelsPositionOrRemove)), false,
                    parent),
      drawing_(drawing) {
  LogTrace("CDialLabels::OnInitDialog()");
  auto* top = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  top->addLayout(tools);
  canvas_ = new CCanvasWidget(999, [](wing_editors::CanvasHost& h) -> std::unique_ptr<CChildViewCanvas> {
    return std::make_unique<CChildViewLabels>(h);
  }, this);
  // The ids given here are looked up again below with at(), which throws if one is missing, so
  // both places must change together.
  std::vector<Tool> toolList = {
      {1025, "&Z", tid::kTipUndoButton, [this] { Canvas().Undo(); UpdateUndoState(); }},
      {1026, "&Y", tid::kTipRedoButton, [this] { Canvas().Redo(); UpdateUndoState(); }},
      {1027, "&D", tid::kTipDeleteLabel, [this] { Canvas().StartDeleteLabel(); }}};
  for (const Tool& t : ZoomTools([this] { return std::vector<CChildViewCanvas*>{&canvas_->Canvas()}; }))
    toolList.push_back(t);
  const auto made = AddTools(tools, toolList);
  undo_ = made.at(1025);
  redo_ = made.at(1026);
  tools->addStretch(1);
  canvas_->setMinimumSize(500, 350);
  top->addWidget(canvas_, 1);
  status_ = wing_editors::WithId(new QLabel(this), 1007);
  top->addWidget(status_);
  // Set after undo_ and redo_ are known, since a state message uses both buttons.
  canvas_->onMessage = [this](int m) {
    if (m == wing_editors::kCanvasPromptChanged)
      status_->setText(ToQ(Canvas().Prompt()));
    else if (m == wing_editors::kCanvasStateChanged)
      UpdateUndoState();
  };
  AddOkCancelHelp(top);

  if (CQvxCurves* c = drawing_.GetCollection()) {
    platform::ByteWriter out;
    // opening_ is filled on a successful write only; reject() takes an empty buffer as nothing to
    // restore.
    if (c->Write(out, false, true)) opening_ = out.Buffer();
  }
  Canvas().drawing = &drawing_;
  Canvas().ResetInteraction(false, false, false);
  drawing_.RestartUndo(kUndoLimit);
  UpdateUndoState();
}

// The cast holds because the factory in the constructor creates no other kind of canvas.
CChildViewLabels& CDialLabels::Canvas() { return static_cast<CChildViewLabels&>(canvas_->Canvas()); }

void CDialLabels::UpdateUndoState() {
  undo_->setEnabled(drawing_.GetUndo().CanUndo());
  redo_->setEnabled(drawing_.GetUndo().CanRedo());
}

void CDialLabels::CancelCanvasOperation() { Canvas().CancelOperation(); }

void CDialLabels::accept() {
  if (CQvxCurves* c = drawing_.GetCollection()) {
    // Erased labels stay in the collection until now, so OK is the point where deletions become
    // final.
    c->PurgeErased();
    c->SelectAll(false, 0);
  }
  QDialog::accept();
}

void CDialLabels::reject() {
  // Undoing all edits makes CanUndo() false again, and Cancel then closes without a question.
  if (!MayDiscard(drawing_.GetUndo().CanUndo())) return;
  if (CQvxCurves* c = drawing_.GetCollection(); c && !opening_.empty()) {
    platform::ByteReader in{std::span<const uint8_t>(opening_)};
    CQvxCurves::ReadOptions options;
    // The buffer was written by the constructor, and is read back as a snapshot into the same
    // collection object, so the drawing's other users keep their pointer to it.
    options.snapshot = true;
    c->Read(in, options);
    c->SelectAll(false, 0);
  }
  QDialog::reject();
}

namespace wing_editors {

bool EditLabels(CCadDrawing& drawing, QWidget* parent) {
  CDialLabels dialog(drawing, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace wing_editors
