/*
 * Runs the modal dialog that edits split lines directly in the caller's vertices. Controls, canvas
 * and list do not change each other: a button, a list selection or a canvas drag goes through Run,
 * which copies the controls into the editor, performs one operation and redraws everything from
 * the editor. The editor therefore holds the single current state, and the filling_ flag keeps a
 * list rebuild from counting as a user selection. Cancel puts the backup back before closing,
 * while OK finishes the edit.
 */
#include "wing_editors/ui/split_lines_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/buttons.h"
#include "controls/decimal_edits.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "wing_editors/ui/canvas_widget.h"

namespace {
namespace tid = platform::text_id;
using platform::qt::ToQ;

using wing_editors::UiText;
using wing_editors::WithId;
}  // namespace

CDialSplitLines::CDialSplitLines(CVertices* splits, CQvxCurves* outlines, QWidget* parent)
    : CCanvasDialog(kDialogId,
                    platform::qt::ToQ(platform::LoadText(platform::text_id::kAddingAndManagingPartsSplitting)), true,
                    parent),
      editor_(splits, outlines) {
  LogTrace("CDialSplitLines::OnInitDialog()");
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(6, 9, 6, 6);
  auto* body = new QHBoxLayout;
  top->addLayout(body, 1);
  auto* left = new QVBoxLayout;
  body->addLayout(left);
  list_ = WithId(new QTreeWidget(this), 1188);
  list_->setColumnCount(5);
  list_->setHeaderLabels({QStringLiteral("#"), UiText(tid::kHolesAngleLabel), UiText(tid::kSplitsSlotsColumn),
                          QStringLiteral("(1)"), QStringLiteral("(2)")});
  list_->setRootIsDecorated(false);
  list_->setMinimumWidth(230);
  left->addWidget(list_, 1);
  // Clearing and refilling the list also emits this signal. Without the filling_ test, Refresh
  // would call Run, which calls Refresh again. A row of -1 tells the editor that no item is
  // current.
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
    if (filling_) return;
    const int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
    Run([this, row] { editor_.Select(row); });
  });
  // Creates a button whose click goes through Run. The inner lambda copies run, because the
  // reference parameter is gone by the time the user clicks.
  const auto button = [this](int id, int text, QLayout* into, const std::function<void()>& run) {
    auto* b = WithId(new QPushButton(platform::qt::ToQ(platform::LoadText(text)), this), id);
    into->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, run] { Run(run); });
    return b;
  };
  button(1104, platform::text_id::kAddNewSplittingLine, left, [this] { editor_.Add(); });
  removeSelected_ =
      button(1106, platform::text_id::kRemoveSelectedSplittingLine, left, [this] { editor_.RemoveSelected(); });
  removeAll_ = button(1109, platform::text_id::kRemoveAllSplittingLines, left, [this] { editor_.RemoveAll(); });
  auto* group = WithId(
      new QGroupBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kSelectedSplittingLineSettings)), this),
      1011);
  left->addWidget(group);
  auto* grid = new QGridLayout(group);
  const QString unit = ToQ(g_pUnits()->LengthUnitAbbrev());
  x_ = new CEditDoubleUM(this, 1257);
  y_ = new CEditDoubleUM(this, 1071);
  angle_ = new CEditDouble(this, 1755);
  grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kXPosition2)), this), 0, 0);
  grid->addWidget(x_, 0, 1);
  grid->addWidget(WithId(new QLabel(unit, this), 1643), 0, 2);
  grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kYPosition)), this), 1, 0);
  grid->addWidget(y_, 1, 1);
  grid->addWidget(WithId(new QLabel(unit, this), 1644), 1, 2);
  grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kAngle)), this), 2, 0);
  grid->addWidget(angle_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("\xC2\xB0"), this), 2, 2);
  dovetail_ = WithId(
      new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kUseADovetailShapedCuttingLine)), this),
      1254);
  grid->addWidget(dovetail_, 3, 0, 1, 3);
  connect(dovetail_, &QCheckBox::toggled, this, [this] { UpdateButtons(); });
  slots_ = WithId(new QSpinBox(this), 1255);
  // The spin box clamps what it is given, so a stored count outside this range changes on a round
  // trip: 1200 is shown as 1000, and the next ReadFields hands 1000 to the editor.
  slots_->setRange(-100, 1000);
  grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kWith)), this), 4, 0);
  grid->addWidget(slots_, 4, 1);
  grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kSlots)), this), 4, 2);
  height_ = WithId(new QComboBox(this), 1256);
  // The three texts must have consecutive string ids, in the order of the stored values, because
  // the combo index itself is saved as slotHeight. The rounding list below follows the same rule
  // with four texts.
  for (int i = 0; i < 3; ++i) height_->addItem(UiText(tid::kSizeOptions + i));
  rounding_ = WithId(new QComboBox(this), 1258);
  for (int i = 0; i < 4; ++i) rounding_->addItem(UiText(tid::kRoundingOptions + i));
  grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kSlotsHeight1)), this), 5, 0);
  grid->addWidget(height_, 5, 1, 1, 2);
  grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kSlotsRounding2)), this), 6, 0);
  grid->addWidget(rounding_, 6, 1, 1, 2);
  apply_ = button(1065, platform::text_id::kApplyToSelected, left, [this] { editor_.ApplyToSelected(); });

  auto* right = new QVBoxLayout;
  body->addLayout(right, 1);
  auto* tools = new QHBoxLayout;
  right->addLayout(tools);
  showIndex_ = WithId(
      new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kShowSplittingLineIndex)), this), 1244);
  tools->addWidget(showIndex_);
  // Going through Run matters here: ReadFields copies the check box into editor_.showIndex before
  // RebuildCanvas runs.
  connect(showIndex_, &QCheckBox::toggled, this, [this] { Run([this] { editor_.RebuildCanvas(); }); });
  tools->addStretch(1);
  canvas_ = new CCanvasWidget(999, [](wing_editors::CanvasHost& h) -> std::unique_ptr<CChildViewCanvas> {
    return std::make_unique<CChildViewSplitLines>(h);
  }, this);
  AddTools(tools, ZoomTools([this] { return std::vector<CChildViewCanvas*>{&canvas_->Canvas()}; }));
  // The canvas is pointed at the editor's own drawing, not at a copy, so Refresh just asks it to
  // redraw.
  canvas_->Canvas().drawing = &editor_.CanvasDrawing();
  canvas_->setMinimumSize(400, 300);
  right->addWidget(canvas_, 1);
  status_ = WithId(new QLabel(this), 1007);
  right->addWidget(status_);
  // A prompt change merely updates the status text. A finished move must be taken back into the
  // editor, and Run then refreshes the list and the fields from it.
  canvas_->onMessage = [this](int m) {
    if (m == wing_editors::kCanvasPromptChanged)
      status_->setText(ToQ(canvas_->Canvas().Prompt()));
    else if (m == wing_editors::kCanvasElementsMoved)
      Run([this] { editor_.TakeBackCanvasEdit(); });
  };
  AddOkCancelHelp(top);

  // Opening comes last because Refresh needs the finished widgets. If it fails, the list stays
  // empty, the fields are not filled and the view is not fitted.
  if (!editor_.Open()) return;
  Refresh();
  // Clears any prompt that arrived during set-up, so the dialog starts with an empty status line.
  status_->clear();
  canvas_->Canvas().ZoomFit();
}

// Typing in a field triggers nothing by itself; the values wait in the controls until Run calls
// this.
void CDialSplitLines::ReadFields() {
  wing_editors::SplitFields& f = editor_.fields;
  f.x = x_->GetValue();
  f.y = y_->GetValue();
  f.angleDeg = angle_->GetValue();
  f.dovetail = dovetail_->isChecked();
  f.slotCount = slots_->value();
  // A combo with no selection reports -1; the max turns that into the first option, 0.
  f.slotHeight = std::max(0, height_->currentIndex());
  f.slotRounding = std::max(0, rounding_->currentIndex());
  editor_.showIndex = showIndex_->isChecked();
}

void CDialSplitLines::WriteFields() {
  const wing_editors::SplitFields& f = editor_.fields;
  x_->SetValue(f.x);
  y_->SetValue(f.y);
  angle_->SetValue(f.angleDeg, 2);
  // When this changes the box, toggled fires and calls UpdateButtons. That reads state without
  // calling Run, so no loop starts.
  dovetail_->setChecked(f.dovetail);
  slots_->setValue(f.slotCount);
  height_->setCurrentIndex(f.slotHeight);
  rounding_->setCurrentIndex(f.slotRounding);
}

void CDialSplitLines::UpdateButtons() {
  const bool any = editor_.SelectedRow() >= 0;
  removeSelected_->setEnabled(any);
  removeAll_->setEnabled(any);
  apply_->setEnabled(any);
  // The slot controls follow the check box alone, even with no line selected.
  const bool dove = dovetail_->isChecked();
  slots_->setEnabled(dove);
  height_->setEnabled(dove);
  rounding_->setEnabled(dove);
}

// Rebuilds the whole view from the editor. List positions must match the order of Rows(), since
// SelectedRow() is used as a position here and the selection handler passes positions back to
// Select. Sorting the list would break that link.
void CDialSplitLines::Refresh() {
  filling_ = true;
  list_->clear();
  for (const wing_editors::SplitRow& r : editor_.Rows()) {
    auto* item = new QTreeWidgetItem(list_, {ToQ(r.number), ToQ(r.angle), ToQ(r.slotText), ToQ(r.height), ToQ(r.rounding)});
    item->setData(0, Qt::UserRole, r.index);
  }
  if (editor_.SelectedRow() >= 0) list_->setCurrentItem(list_->topLevelItem(editor_.SelectedRow()));
  filling_ = false;
  WriteFields();
  UpdateButtons();
  canvas_->Canvas().Redraw();
}

// The order is fixed. Reading first lets the operation see what the user typed; refreshing
// afterwards overwrites the controls with the editor's values. With Apply, for example, a typed
// angle enters editor_.fields, ApplyToSelected runs, and the row is then built anew. Nothing
// happens while the editor is not open.
void CDialSplitLines::Run(const std::function<void()>& operation) {
  if (!editor_.IsOpen()) return;
  ReadFields();
  operation();
  Refresh();
}

void CDialSplitLines::CancelCanvasOperation() { canvas_->Canvas().CancelOperation(); }

// Does not pass through Run, so values typed but not yet applied stay behind in the controls.
void CDialSplitLines::accept() {
  editor_.Finish();
  QDialog::accept();
}

void CDialSplitLines::reject() {
  // Escape and the window's close button also arrive here. If the user keeps the changes, the
  // function returns and the dialog stays open with the edits intact.
  if (!MayDiscard(editor_.Modified())) return;
  // The lines are edited in place, so the backup must be restored before the caller regains
  // control.
  editor_.RestoreBackup();
  QDialog::reject();
}

namespace wing_editors {

// Blocks until the dialog closes. Both arguments must outlive the call, as the editor works on
// them through pointers.
bool EditSplitLines(CVertices& splits, CQvxCurves& outlines, QWidget* parent) {
  CDialSplitLines dialog(&splits, &outlines, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace wing_editors
