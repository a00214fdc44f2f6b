/*
 * Gives dialogs built around a canvas their common key handling, painting and button rows. A
 * derived dialog passes the list from ZoomTools, or its own, to AddTools, and each click then runs
 * the tool's function. Widgets are named "id" plus their number, which is how other code finds
 * them with findChild. Escape is routed to the derived class through CancelCanvasOperation, and
 * MayDiscard only answers whether closing is allowed; it closes nothing itself.
 */
#include "wing_editors/ui/canvas_dialog.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include "controls/buttons.h"
#include "controls/dialog_help.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "wing_editors/canvas_view.h"

namespace wing_editors {
QString UiText(int id) { return platform::qt::ToQ(platform::LoadText(id)); }
}  // namespace wing_editors

CCanvasDialog::CCanvasDialog(int dialogId, const QString& caption, bool greenStrip, QWidget* parent)
    : QDialog(parent), greenStrip_(greenStrip) {
  setObjectName(QStringLiteral("id%1").arg(dialogId));
  setWindowTitle(caption);
  setSizeGripEnabled(true);
}

// QDialog answers Escape with reject, so the key must be stopped before it reaches the base class.
// Other keys, Enter among them, keep their usual dialog meaning.
void CCanvasDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    CancelCanvasOperation();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CCanvasDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (!greenStrip_) return;
  QPainter p(this);
  p.fillRect(QRect(0, 0, width(), 3), QColor(0, 255, 0));
}

// Buttons appear in the order of the list. Ids must be unique: with a repeated id both buttons are
// shown, but the returned map holds only the later one.
std::map<int, CHoverButton*> CCanvasDialog::AddTools(QBoxLayout* into, const std::vector<Tool>& tools) {
  std::map<int, CHoverButton*> made;
  for (const Tool& t : tools) {
    auto* b = wing_editors::WithId(new CHoverButton(this, t.id), t.id);
    b->setText(QString::fromUtf8(t.text));
    b->SetToolTipText(wing_editors::UiText(t.tip), true);
    into->addWidget(b);
    // The connection stores a copy of the function, so the list of tools may be a temporary.
    connect(b, &QPushButton::clicked, this, t.run);
    made[t.id] = b;
  }
  return made;
}

std::vector<CCanvasDialog::Tool> CCanvasDialog::ZoomTools(
    const std::function<std::vector<CChildViewCanvas*>()>& canvases) {
  namespace tid = platform::text_id;
  // The canvas list is captured by value and called at each click, not when the tools are built.
  // Whatever it refers to must therefore live as long as the buttons.
  const auto each = [canvases](std::function<void(CChildViewCanvas&)> run) {
    return [canvases, run] {
      for (CChildViewCanvas* c : canvases()) run(*c);
    };
  };
  // The two zoom factors are nearly inverse, 1.5 x 0.66666666 = 0.99999999, so zooming in and then
  // out comes back to almost the same scale.
  return {{1016, "&F", tid::kTipZoomFitButton, each([](CChildViewCanvas& c) { c.ZoomFit(); })},
          {1017, "&E", tid::kTipZoomInButton, each([](CChildViewCanvas& c) { c.ZoomBy(1.5, false); })},
          {1018, "&O", tid::kTipZoomOutButton, each([](CChildViewCanvas& c) { c.ZoomBy(0.66666666, false); })},
          {1019, "&Q", tid::kTipMeasureButton, each([](CChildViewCanvas& c) { c.StartMeasure(); })}};
}

QDialogButtonBox* CCanvasDialog::AddOkCancelHelp(QBoxLayout* into) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  platform::qt::UseProgramButtonTexts(*buttons);
  wing_editors::WithId(buttons->button(QDialogButtonBox::Ok), 1);
  wing_editors::WithId(buttons->button(QDialogButtonBox::Cancel), 2);
  // Set after UseProgramButtonTexts, so this is the text that stays on the button.
  buttons->button(QDialogButtonBox::Help)->setText(platform::qt::ToQ(platform::LoadText(platform::text_id::kHelp)));
  wing_editors::WithId(buttons->button(QDialogButtonBox::Help), 9);
  controls::help::InstallDialogHelp(this);
  into->addWidget(buttons);
  // accept and reject are virtual, so a derived dialog's override runs here. Help triggers neither
  // signal.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  return buttons;
}

// With nothing changed the question is skipped and the answer is true. Otherwise only Yes lets the
// dialog go.
bool CCanvasDialog::MayDiscard(bool changed) {
  return !changed || platform::Ask(platform::LoadText(platform::text_id::kExitWithoutSavingQuestion), platform::Buttons::YesNo,
                                   platform::Answer::No) == platform::Answer::Yes;
}
