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

CDialLabels::CDialLabels(CCadDrawing& drawing, QWidget* parent) : QDialog(parent), drawing_(drawing) {
  LogTrace("CDialLabels::OnInitDialog()");
  setObjectName(QStringLiteral("id%1").arg(kDialogId));
  setWindowTitle(QStringLiteral("Adjust the Labels position or remove some of them"));
  setSizeGripEnabled(true);
  auto* top = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  top->addLayout(tools);
  canvas_ = new CCanvasWidget(999, [](wing_editors::CanvasHost& h) -> std::unique_ptr<CChildViewCanvas> {
    return std::make_unique<CChildViewLabels>(h);
  }, this);
  struct Tool {
    int id;
    const char* text;
    int tip;
    std::function<void()> run;
  };
  const Tool toolButtons[] = {
      {1025, "&Z", tid::kTipUndoButton, [this] { Canvas().Undo(); UpdateUndoState(); }},
      {1026, "&Y", tid::kTipRedoButton, [this] { Canvas().Redo(); UpdateUndoState(); }},
      {1027, "&D", tid::kTipDeleteLabel, [this] { Canvas().StartDeleteLabel(); }},
      {1016, "&F", tid::kTipZoomFitButton, [this] { Canvas().ZoomFit(); }},
      {1017, "&E", tid::kTipZoomInButton, [this] { Canvas().ZoomBy(1.5, false); }},
      {1018, "&O", tid::kTipZoomOutButton, [this] { Canvas().ZoomBy(0.66666666, false); }},
      {1019, "&Q", tid::kTipMeasureButton, [this] { Canvas().StartMeasure(); }}};
  for (const Tool& t : toolButtons) {
    auto* b = new CHoverButton(this, t.id);
    b->setObjectName(QStringLiteral("id%1").arg(t.id));
    b->setText(QString::fromUtf8(t.text));
    b->SetToolTipText(ToQ(platform::LoadText(t.tip)), true);
    tools->addWidget(b);
    connect(b, &QPushButton::clicked, this, t.run);
    if (t.id == 1025) undo_ = b;
    if (t.id == 1026) redo_ = b;
  }
  tools->addStretch(1);
  canvas_->setMinimumSize(500, 350);
  top->addWidget(canvas_, 1);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("id1007"));
  top->addWidget(status_);
  canvas_->onMessage = [this](int m) {
    if (m == wing_editors::kCanvasPromptChanged)
      status_->setText(ToQ(Canvas().Prompt()));
    else if (m == wing_editors::kCanvasStateChanged)
      UpdateUndoState();
  };
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("id1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("id2"));
  buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
  buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("id9"));
  top->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDialLabels::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDialLabels::reject);

  if (CQvxCurves* c = drawing_.GetCollection()) {
    platform::ByteWriter out;
    if (c->Write(out, false, true)) opening_ = out.Buffer();
  }
  Canvas().drawing = &drawing_;
  Canvas().ResetInteraction(false, false, false);
  drawing_.RestartUndo(kUndoLimit);
  UpdateUndoState();
}

CChildViewLabels& CDialLabels::Canvas() { return static_cast<CChildViewLabels&>(canvas_->Canvas()); }

void CDialLabels::UpdateUndoState() {
  undo_->setEnabled(drawing_.GetUndo().CanUndo());
  redo_->setEnabled(drawing_.GetUndo().CanRedo());
}

void CDialLabels::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Canvas().CancelOperation();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CDialLabels::accept() {
  if (CQvxCurves* c = drawing_.GetCollection()) {
    c->PurgeErased();
    c->SelectAll(false, 0);
  }
  QDialog::accept();
}

void CDialLabels::reject() {
  if (drawing_.GetUndo().CanUndo() &&
      platform::Ask(platform::LoadText(tid::kCanvasExitUnsaved), platform::Buttons::YesNo, platform::Answer::No) !=
          platform::Answer::Yes)
    return;
  if (CQvxCurves* c = drawing_.GetCollection(); c && !opening_.empty()) {
    platform::ByteReader in{std::span<const uint8_t>(opening_)};
    CQvxCurves::ReadOptions options;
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
