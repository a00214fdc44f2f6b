/*
 * Lets the user choose which entity kinds a pick may take, and which one of several candidates is
 * meant. The filter dialog turns a bit mask into check boxes and back, and the collection gets the
 * new mask only on OK. The single-choice dialog passes row selections and timer ticks to
 * SingleObjectChoice, which blinks a copy of the candidate through the callbacks of a
 * CandidateView. Views and candidates have to be set before OnInitDialog, which fills the list,
 * selects the first row and starts the timer.
 */
#include "drawing_window/selection_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "drawing/cad_drawing.h"
#include "drawing_view/interactive_view.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

using platform::qt::ToQ;

namespace drawing_window {
using namespace drawing_view;

SelectableKindChecks ChecksFromMask(uint32_t mask) {
  SelectableKindChecks checks{};
  for (size_t i = 0; i < kSelectableKindBoxes.size(); ++i) checks[i] = (mask & kSelectableKindBoxes[i].bits) != 0;
  return checks;
}

// A checked box adds its whole group of bits, so a partly set group comes back full: 0x1000 checks
// the 0x7000 box and returns as 0x4007000, the print-area bit included.
uint32_t MaskFromChecks(const SelectableKindChecks& checks) {
  uint32_t mask = kPrintAreaKindBit;
  for (size_t i = 0; i < kSelectableKindBoxes.size(); ++i)
    if (checks[i]) mask |= kSelectableKindBoxes[i].bits;
  return mask;
}

// An absent view gets no slot, so the loops over views_ meet only the views that were given.
void SingleObjectChoice::SetViews(std::optional<CandidateView> cadView, std::optional<CandidateView> camView) {
  views_.clear();
  for (auto* v : {&cadView, &camView})
    if (*v) views_.push_back({std::move(**v), nullptr});
}

// The kinds are cut or padded with 0 to the number of ids, so that Rows can index both lists with
// one counter. Three ids with the single kind 5 give the kinds 5, 0, 0.
void SingleObjectChoice::SetCandidates(std::vector<int32_t> ids, std::vector<int> kinds) {
  kinds.resize(ids.size(), 0);
  ids_ = std::move(ids);
  kinds_ = std::move(kinds);
}

std::vector<SingleObjectChoice::Row> SingleObjectChoice::Rows() const {
  std::vector<Row> rows;
  rows.reserve(ids_.size());
  for (size_t i = 0; i < ids_.size(); ++i)
    rows.push_back({drawing::GetEntityKindName(kinds_[i]), std::to_string(ids_[i]), static_cast<int>(i)});
  return rows;
}

// An index outside the candidates leaves the choice and the blinking copies as they were.
// Otherwise each view is repainted to remove the old copy and then keeps a new one, provided its
// drawing has an entity with that id.
void SingleObjectChoice::OnSelectionChanged(int index) {
  if (index < 0 || static_cast<size_t>(index) >= ids_.size()) return;
  chosen = index;
  for (Slot& s : views_) {
    // Cleared before keep replaces the copy it points to. It stays null when the view does not
    // find the candidate, and OnTick then skips drawing in that view.
    s.highlight = nullptr;
    if (s.view.repaintNow) s.view.repaintNow();
    const CQvxCurve* candidate = s.view.find ? s.view.find(ids_[static_cast<size_t>(index)]) : nullptr;
    if (!candidate || !s.view.keep) continue;
    // A copy blinks instead of the entity, so the selected flag that OnTick flips is not the one
    // in the drawing.
    auto copy = CQvxCurve::ConstructTemp();
    copy->CopyFrom(*candidate);
    s.highlight = s.view.keep(std::move(copy));
  }
  blinkCounter = 0;
}

void SingleObjectChoice::OnTick() {
  // The erase of the copy drawn last is the repaint of the view.
  for (Slot& s : views_)
    if (s.view.repaintNow) s.view.repaintNow();
  // After a new selection the counter starts at 0, so the first tick makes it 1 and draws green,
  // the second makes it 2 and draws red.
  ++blinkCounter;
  const ColorRef colour = blinkCounter % 2 == 0 ? kCandidateBlinkEven : kCandidateBlinkOdd;
  for (Slot& s : views_) {
    if (!s.highlight) continue;
    if (s.view.drawNow) s.view.drawNow(*s.highlight, colour);
    CQvxCurve::SelectEntity(*s.highlight, !s.highlight->IsSelected(), 0);
  }
}

void SingleObjectChoice::RepaintViews() {
  for (Slot& s : views_)
    if (s.view.repaintNow) s.view.repaintNow();
}

// The pointers are dropped before keep(nullptr) makes the view let go of the copies behind them.
void SingleObjectChoice::ClearHighlights() {
  for (Slot& s : views_) {
    s.highlight = nullptr;
    if (s.view.keep) s.view.keep(nullptr);
  }
}

}  // namespace drawing_window

namespace {

// The object name a control is found by: 9 gives "id9", the pattern the tests' Find looks for.
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

// The dialog owns the button box as its Qt parent. OK and Cancel are connected to the virtual
// accept and reject, so the overrides of the dialogs here run.
QDialogButtonBox* OkCancelHelp(ContextDialog* dialog, const QString& okText) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
  platform::qt::UseProgramButtonTexts(*buttons);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setText(okText);
  ok->setObjectName(IdName(1));
  ok->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdString(platform::LoadText(platform::text_id::kCadButtonCancel)));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(IdName(2));
  QPushButton* help = buttons->button(QDialogButtonBox::Help);
  help->setText(QString::fromStdString(platform::LoadText(platform::text_id::kCadButtonHelp)));
  help->setObjectName(IdName(9));
  QObject::connect(help, &QPushButton::clicked, dialog, &ContextDialog::OnHelpButton);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

CDialSelectableFilter::CDialSelectableFilter(uint32_t mask, QWidget* parent)
    : ContextDialog(kDialogId, parent), mask_(mask) {
  setWindowTitle(QString::fromStdString(platform::LoadText(platform::text_id::kSelectableFilterTitle)));
  auto* grid = new QGridLayout;
  const drawing_window::SelectableKindChecks checks = drawing_window::ChecksFromMask(mask);
  // Rounded up, so an odd count would put the extra box in the first column. With 18 boxes a
  // column holds 9, and index 10 lands in row 1 of column 1.
  const int perColumn = (drawing_window::kSelectableKindBoxCount + 1) / 2;
  for (int i = 0; i < drawing_window::kSelectableKindBoxCount; ++i) {
    const auto& box = drawing_window::kSelectableKindBoxes[static_cast<size_t>(i)];
    auto* check = new QCheckBox(QString::fromStdString(platform::LoadText(box.caption)), this);
    check->setObjectName(IdName(box.id));
    check->setChecked(checks[static_cast<size_t>(i)]);
    grid->addWidget(check, i % perColumn, i / perColumn);
    boxes_[static_cast<size_t>(i)] = check;
  }
  auto* enableAll = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kSelectableEnableAll)), this);
  enableAll->setObjectName(IdName(kEnableAllId));
  auto* disableAll = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kSelectableDisableAll)), this);
  disableAll->setObjectName(IdName(kDisableAllId));
  connect(enableAll, &QPushButton::clicked, this, [this] { EnableAll(true); });
  connect(disableAll, &QPushButton::clicked, this, [this] { EnableAll(false); });
  auto* allRow = new QHBoxLayout;
  allRow->addWidget(enableAll);
  allRow->addWidget(disableAll);
  allRow->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kSelectableFilterLabel)), this));
  layout->addLayout(grid);
  layout->addLayout(allRow);
  layout->addWidget(OkCancelHelp(this, QString::fromStdString(platform::LoadText(platform::text_id::kSelectableFilterOk))));
  // Runs once the controls exist. CDialSelectSingle leaves this call to its caller instead,
  // because its candidates arrive after construction.
  OnInitDialog();
}

// Only the boxes change; mask_ keeps its old value until accept.
void CDialSelectableFilter::EnableAll(bool on) {
  for (QCheckBox* b : boxes_) b->setChecked(on);
}

// The mask is rebuilt before the base class ends the run, so Mask() is up to date when exec
// returns.
void CDialSelectableFilter::accept() {
  drawing_window::SelectableKindChecks checks{};
  for (size_t i = 0; i < boxes_.size(); ++i) checks[i] = boxes_[i]->isChecked();
  mask_ = drawing_window::MaskFromChecks(checks);
  ContextDialog::accept();
}

CDialSelectSingle::CDialSelectSingle(QWidget* parent) : ContextDialog(kDialogId, parent) {
  setWindowTitle(QString::fromStdString(platform::LoadText(platform::text_id::kSelectSingleTitle)));
  list_ = new QTreeWidget(this);
  list_->setObjectName(IdName(kListId));
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setHeaderLabels({ToQ(platform::LoadText(platform::text_id::kElementTypeColumn)),
                          ToQ(platform::LoadText(platform::text_id::kElementIdColumn))});
  list_->setColumnWidth(0, 120);
  list_->setColumnWidth(1, 100);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kSelectSingleManyObjects)), this));
  layout->addWidget(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kSelectSingleChoose)), this));
  layout->addWidget(list_, 1);
  layout->addWidget(OkCancelHelp(this, QString::fromStdString(platform::LoadText(platform::text_id::kCadButtonOk))));
  resize(334, 372);
  timer_.setInterval(kBlinkMs);
  connect(&timer_, &QTimer::timeout, this, [this] { choice_.OnTick(); });
}

// The blinking copies are kept by the views and not by the dialog, so they are cleared here
// however the dialog was closed. The views must therefore still exist at this point.
CDialSelectSingle::~CDialSelectSingle() {
  timer_.stop();
  choice_.ClearHighlights();
}

void CDialSelectSingle::OnInitDialog() {
  move(0, 0);
  {
    // Signals are blocked while the rows are rebuilt, so clearing and filling the list does not
    // change the choice.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const auto& row : choice_.Rows()) {
      auto* item = new QTreeWidgetItem(list_, {ToQ(row.kindName), ToQ(row.idText)});
      item->setData(0, Qt::UserRole, row.index);
    }
  }
  // The unique connection keeps a repeated call from connecting the slot twice. It is made before
  // the first row is selected, so that this selection reaches OnListSelection and candidate 0
  // starts to blink.
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &CDialSelectSingle::OnListSelection, Qt::UniqueConnection);
  if (QTreeWidgetItem* first = list_->topLevelItem(0)) {
    list_->setCurrentItem(first);
    first->setSelected(true);
  }
  timer_.start();
  ContextDialog::OnInitDialog();
}

// An empty selection keeps the previous choice and its blinking copy.
void CDialSelectSingle::OnListSelection() {
  const auto selected = list_->selectedItems();
  if (selected.isEmpty()) return;
  choice_.OnSelectionChanged(selected.front()->data(0, Qt::UserRole).toInt());
}

// The row selected at the moment of OK decides; without one the last choice stands.
void CDialSelectSingle::accept() {
  const auto selected = list_->selectedItems();
  if (!selected.isEmpty()) choice_.chosen = selected.front()->data(0, Qt::UserRole).toInt();
  timer_.stop();
  ContextDialog::accept();
}

void CDialSelectSingle::reject() {
  // The first row is selected at the start; a cancelled run chose nothing.
  choice_.chosen = -1;
  timer_.stop();
  ContextDialog::reject();
}

// The repaint erases the blinking copy, and the next tick of the running timer draws it again,
// after about 250 ms at most.
void CDialSelectSingle::moveEvent(QMoveEvent* event) {
  ContextDialog::moveEvent(event);
  choice_.RepaintViews();
}

namespace drawing_window {

// The collection's mask is read once before the run, and an end other than OK returns before the
// store, so the old mask stays.
bool RunSelectableFilter(CQvxCurves& collection, QWidget* parent) {
  const ScopedFeedbackOff noFeedback;
  CDialSelectableFilter dialog(static_cast<uint32_t>(collection.kindFilter), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  collection.kindFilter = static_cast<int32_t>(dialog.Mask());
  return true;
}

// The callbacks hold plain pointers to the widget and its view, so the widget has to outlive them.
// The collection is looked up at each find, and a missing one simply yields no candidate.
CandidateView CandidateViewOf(CDrawingViewWidget& widget) {
  CDrawingView* view = &widget.View();
  CDrawingViewWidget* w = &widget;
  CandidateView v;
  v.find = [view](int32_t id) -> const CQvxCurve* {
    CQvxCurves* c = view->GetViewDrawing().GetCollection();
    return c ? c->FindById(id) : nullptr;
  };
  v.keep = [view](std::unique_ptr<CQvxCurve> copy) {
    view->highlighted = std::move(copy);
    return view->highlighted.get();
  };
  v.drawNow = [w](const CQvxCurve& e, ColorRef colour) { w->DrawEntityNow(e, colour); };
  v.repaintNow = [w] { w->RepaintNow(); };
  return v;
}

// The returned function builds a new dialog for each call and keeps only a pointer to the widget,
// which must still exist then.
std::function<int(const std::vector<int32_t>& ids, const std::vector<int>& kinds)> SingleObjectChooserFor(
    CDrawingViewWidget& widget, bool camView) {
  CDrawingViewWidget* w = &widget;
  return [w, camView](const std::vector<int32_t>& ids, const std::vector<int>& kinds) {
    CDialSelectSingle dialog(w);
    if (camView)
      dialog.SetViews(std::nullopt, CandidateViewOf(*w));
    else
      dialog.SetViews(CandidateViewOf(*w), std::nullopt);
    dialog.SetCandidates(ids, kinds);
    dialog.OnInitDialog();
    const int result = dialog.exec();
    // OK with an empty candidate list also gives -1, since no row ever set the choice.
    return result == QDialog::Accepted ? dialog.Chosen() : -1;
  };
}

}  // namespace drawing_window
