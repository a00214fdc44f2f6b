/*
 * Shows a lineweight table as a list of widths and a list of colours with their widths, and writes
 * each edit straight into the caller's table. The button handlers change the table first and then
 * refill the lists from it, so the controls hold no state of their own beyond selections. List
 * items carry values or colour indices instead of table positions, because positions shift when
 * widths are inserted or removed. Cancel undoes the edits by reading back the bytes taken in the
 * constructor; OK has only the picked width left to record.
 */
#include "styles/ui/lineweight_manager_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "controls/input_dialogs.h"
#include "platform/qt/button_texts.h"
#include "platform/paths.h"
#include "platform/qt/qt_user_interaction.h"
#include "styles/ui/dialog_fields.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "styles/color_palette.h"
#include "styles/style_file.h"
#include "styles/ui/style_pictures.h"

namespace styles::ui {

// Keeps a reference to the table, which must outlive the dialog. The controls are created and
// connected before the closing RefreshAll, since that call touches nearly all of them.
LineweightManagerDialog::LineweightManagerDialog(LineweightTable& table, QWidget* parent)
    : QDialog(parent), table_(table) {
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kLineweightManagerTitle)));
  setObjectName("id329");
  // The copy is taken before any control exists that could change the table, so reject() returns
  // to the state at opening.
  platform::ByteWriter copy;
  table.Write(copy);
  snapshot_ = copy.TakeBuffer();
  // The default way to ask for a number is a modal input dialog. SetValueInput replaces it, and
  // AskValue works with either because both return nullopt for a cancelled question.
  input_ = [this](const std::string& prompt, const std::string& unit, int decimals,
                  double initial) -> std::optional<double> {
    CDialInputValue ask(this);
    ask.SetTexts(prompt, unit);
    ask.Value = initial;
    ask.Decimals = decimals;
    if (ask.exec() != QDialog::Accepted) return std::nullopt;
    return ask.Value;
  };

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLineweightListLabel)), this));
  values_ = Named(new QListWidget(this), 1843);
  values_->setIconSize(QSize(64, 16));
  left->addWidget(values_);
  auto* buttons = new QGridLayout;
  auto* add = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLineweightNew)), this), 1001);
  modify_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLineweightModify)), this), 1002);
  remove_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLineweightRemove)), this), 1193);
  setDefault_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLineweightSetDefault)), this), 1844);
  buttons->addWidget(add, 0, 0);
  buttons->addWidget(modify_, 0, 1);
  buttons->addWidget(remove_, 1, 0);
  buttons->addWidget(setDefault_, 1, 1);
  left->addLayout(buttons);
  auto* units = new QHBoxLayout;
  mm_ = Named(new QRadioButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLineweightMillimeters)), this), 1706);
  inches_ = Named(new QRadioButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLineweightInches)), this), 1707);
  units->addWidget(mm_);
  units->addWidget(inches_);
  left->addLayout(units);
  screen_ = Named(new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kLineweightApplyToScreen)), this), 1141);
  printing_ = Named(new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kLineweightApplyWhenPrinting)), this), 1142);
  left->addWidget(screen_);
  left->addWidget(printing_);
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLineweightAssociations)), this));
  colors_ = Named(new QTreeWidget(this), 1845);
  colors_->setColumnCount(2);
  colors_->setHeaderLabels({LoadQText(platform::text_id::kColor), LoadQText(platform::text_id::kLineweight)});
  colors_->setColumnWidth(0, 100);
  colors_->setColumnWidth(1, 100);
  colors_->setRootIsDecorated(false);
  colors_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  colors_->setSelectionBehavior(QAbstractItemView::SelectRows);
  colors_->setIconSize(QSize(16, 16));
  right->addWidget(colors_);
  auto* selectRow = new QHBoxLayout;
  auto* all = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kStylesSelectAll)), this), 1611);
  auto* none = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kStylesUnselectAll)), this), 1610);
  selectRow->addWidget(all);
  selectRow->addWidget(none);
  right->addLayout(selectRow);
  auto* applyRow = new QHBoxLayout;
  apply_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLineweightApplyToSelected)), this), 1026);
  applyCombo_ = Named(new QComboBox(this), 1846);
  applyCombo_->setIconSize(QSize(64, 16));
  applyRow->addWidget(apply_);
  applyRow->addWidget(applyCombo_);
  right->addLayout(applyRow);
  auto* files = new QHBoxLayout;
  auto* save = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kStylesButtonSave)), this), 1208);
  auto* load = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kStylesButtonLoad)), this), 1209);
  files->addWidget(save);
  files->addWidget(load);
  right->addLayout(files);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  platform::qt::UseProgramButtonTexts(*box);
  Named(box->button(QDialogButtonBox::Ok), 1);
  Named(box->button(QDialogButtonBox::Cancel), 2);
  right->addWidget(box);
  layout->addLayout(right);

  // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press
  // whichever of these has the focus instead of OK.
  for (auto* b : {add, modify_, remove_, setDefault_, all, none, apply_, save, load}) b->setAutoDefault(false);

  connect(values_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(colors_, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(applyCombo_, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
  connect(add, &QPushButton::clicked, this, [this] {
    // The new width is not selected afterwards: RefreshAll rebuilds the list and leaves it without
    // a current row.
    if (auto v = AskValue(0.0)) {
      table_.InsertSorted(*v);
      RefreshAll();
    }
  });
  connect(modify_, &QPushButton::clicked, this, [this] {
    const int pos = SelectedPosition();
    if (!table_.CanModify(pos)) return;
    const int old = table_.GetValue(pos);
    // The offered value lies just under half a step of the last decimal below the displayed one.
    // In millimetres 0.25 becomes 0.2451, which still rounds to 0.25 at two decimals; inches use
    // three decimals and thus a tenth of the offset.
    if (auto v = AskValue(table_.ToDisplayValue(old) - (table_.unit == 1 ? 0.00049 : 0.0049))) {
      // The position is looked up again by value after the prompt has closed. The old width goes
      // first and the new one is then inserted at its sorted place, which may be a different row.
      const int now = table_.FindValue(old);
      table_.RemoveLineweight(now);
      table_.InsertSorted(*v);
      RefreshAll();
      SelectValue(*v);
    }
  });
  connect(remove_, &QPushButton::clicked, this, [this] {
    if (table_.RemoveLineweight(SelectedPosition())) RefreshAll();
  });
  connect(setDefault_, &QPushButton::clicked, this, [this] {
    // The value is read before the change because the refresh clears the list's selection;
    // SelectValue needs it to find the row again.
    const int value = table_.GetValue(SelectedPosition());
    if (table_.SetDefaultAt(SelectedPosition())) {
      RefreshAll();
      SelectValue(value);
    }
  });
  // Switching units toggles both radio buttons, one off and one on. Acting on the one that goes
  // on, and only if the unit differs, gives a single refresh per switch.
  connect(mm_, &QRadioButton::toggled, this, [this](bool on) {
    if (on && table_.unit != 0) {
      table_.SetUnit(0);
      RefreshAll();
    }
  });
  connect(inches_, &QRadioButton::toggled, this, [this](bool on) {
    if (on && table_.unit != 1) {
      table_.SetUnit(1);
      RefreshAll();
    }
  });
  connect(screen_, &QCheckBox::toggled, this, [this](bool on) { table_.applyToScreen = on ? 1 : 0; });
  connect(printing_, &QCheckBox::toggled, this, [this](bool on) { table_.colorWeightsWhenPrinting = on ? 1 : 0; });
  connect(all, &QPushButton::clicked, colors_, &QTreeWidget::selectAll);
  connect(none, &QPushButton::clicked, colors_, &QTreeWidget::clearSelection);
  connect(apply_, &QPushButton::clicked, this, [this] {
    if (applyCombo_->currentIndex() < 0) return;
    std::vector<int> selected;
    // The colour index is stored in column 0 of the row, so it doesn't have to be derived from the
    // row number.
    for (auto* item : colors_->selectedItems()) selected.push_back(item->data(0, Qt::UserRole).toInt());
    table_.ApplyToColors(selected, applyCombo_->currentData().toInt());
    // Refilling deletes the rows and with them the selection, so the same colours are selected
    // again from the saved indices. That lets the user apply another width to them at once.
    FillColorList();
    SelectColors(selected);
  });
  connect(save, &QPushButton::clicked, this, [this] {
    platform::FileRequest request;
    request.folder = platform::paths::ProgramDataFolder("VelkorFoam");
    request.filters = ParseFileFilterText(platform::LoadText(platform::text_id::kLineweightsFilter));
    request.defaultExtension = ".lwe";
    if (const auto path = platform::UI().ChooseFileToSave(request)) table_.SaveFile(*path);
  });
  connect(load, &QPushButton::clicked, this, [this] {
    platform::FileRequest request;
    request.folder = platform::paths::ProgramDataFolder("VelkorFoam");
    request.filters = ParseFileFilterText(platform::LoadText(platform::text_id::kLineweightsFilter));
    const auto paths = platform::UI().ChooseFilesToOpen(request);
    // A cancelled file choice gives an empty list, and a failed load skips the refresh. If several
    // files come back, the first is used.
    if (!paths.empty() && table_.LoadFile(paths.front())) RefreshAll();
  });
  connect(box, &QDialogButtonBox::accepted, this, &LineweightManagerDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &LineweightManagerDialog::reject);

  RefreshAll();
}

// Brings all controls in line with the table after a change that may affect more than one of them.
// The fill methods block the signals of their widgets, so UpdateButtons must be called explicitly,
// and last, when the selections are settled.
void LineweightManagerDialog::RefreshAll() {
  // Without the blockers, setting the radio buttons and check boxes would run their toggled
  // handlers, which write to the table and can call RefreshAll again.
  const QSignalBlocker b1(mm_), b2(inches_), b3(screen_), b4(printing_);
  (table_.unit == 1 ? inches_ : mm_)->setChecked(true);
  screen_->setChecked(table_.applyToScreen != 0);
  printing_->setChecked(table_.colorWeightsWhenPrinting != 0);
  FillValueList();
  FillColorList();
  FillApplyCombo();
  UpdateButtons();
}

void LineweightManagerDialog::FillValueList() {
  const QSignalBlocker block(values_);
  values_->clear();
  for (const int pos : table_.ManagerRows()) {
    // Passing the list as parent appends the item and gives the list ownership of it, so clear()
    // deletes it on the next fill.
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(DrawLineweightPreview(table_.GetValue(pos), 64, 16))),
                                     platform::qt::ToQ("  " + table_.GetText(pos)), values_);
    item->setData(Qt::UserRole, table_.GetValue(pos));
  }
}

// Creates one row for each colour from 1 to 255 in ascending order. SelectColors relies on this,
// taking row c - 1 for colour c.
void LineweightManagerDialog::FillColorList() {
  const QSignalBlocker block(colors_);
  colors_->clear();
  // A table without a palette still gets swatches, drawn from a default-constructed one that lives
  // until the rows are built.
  CDialColor fallback;
  const CDialColor& palette = table_.palette ? *table_.palette : fallback;
  for (int c = 1; c <= 255; ++c) {
    auto* item = new QTreeWidgetItem(colors_);
    item->setIcon(0, QIcon(QPixmap::fromImage(DrawColorSwatch(palette, c, 16, 16, 1, true))));
    item->setText(0, platform::qt::ToQ(CDialColor::GetColorName(c)));
    item->setText(1, platform::qt::ToQ(table_.FormatValue(table_.GetByColor(c))));
    item->setData(0, Qt::UserRole, c);
  }
}

void LineweightManagerDialog::FillApplyCombo() {
  const QSignalBlocker block(applyCombo_);
  // The selected width is read before clear() and found again by value, since its index may have
  // changed. If the width is gone, findData gives -1, nothing stays selected and the apply button
  // goes off. On the first fill there is nothing to keep, and Qt selects the first item added.
  const QVariant keep = applyCombo_->currentData();
  applyCombo_->clear();
  const auto contents = table_.FillLineweightCombo(true, 0, 0, 0);
  for (const auto& item : contents.items) {
    // An item's image is an index into imageValues, which holds the width to draw. Without a valid
    // index the item's own value is drawn.
    const int image = item.image >= 0 && item.image < static_cast<int>(contents.imageValues.size())
                          ? contents.imageValues[static_cast<size_t>(item.image)]
                          : item.value;
    applyCombo_->addItem(QIcon(QPixmap::fromImage(DrawLineweightPreview(image, 64, 16))),
                         platform::qt::ToQ(item.text), item.value);
  }
  if (keep.isValid()) applyCombo_->setCurrentIndex(applyCombo_->findData(keep));
}

// Translates the selected row into a table position at the moment of the call, so the result
// should not be kept across an insertion or removal.
int LineweightManagerDialog::SelectedPosition() const {
  const auto* item = values_->currentItem();
  // Qt can have a current item that is not selected, for example after the selection was cleared.
  // That counts as no selection and gives -1.
  if (!item || !item->isSelected()) return -1;
  return table_.FindValue(item->data(Qt::UserRole).toInt());
}

// Position -1 is passed on to the table's own checks, so they decide what is allowed without a
// selection. Applying needs at least one selected colour and a chosen width.
void LineweightManagerDialog::UpdateButtons() {
  const int pos = SelectedPosition();
  modify_->setEnabled(table_.CanModify(pos));
  remove_->setEnabled(table_.CanModify(pos));
  setDefault_->setEnabled(table_.CanSetDefault(pos));
  apply_->setEnabled(!colors_->selectedItems().isEmpty() && applyCombo_->currentIndex() >= 0);
}

bool LineweightManagerDialog::SelectValue(int value) {
  for (int row = 0; row < values_->count(); ++row)
    if (values_->item(row)->data(Qt::UserRole).toInt() == value) {
      values_->setCurrentRow(row);
      values_->item(row)->setSelected(true);
      // Called directly because setCurrentRow emits no signal when the row was already current.
      UpdateButtons();
      return true;
    }
  return false;
}

void LineweightManagerDialog::SelectColors(const std::vector<int>& colors) {
  colors_->clearSelection();
  // Indices outside 1 to 255 have no row: topLevelItem would return null for them and the call on
  // it would crash.
  for (const int c : colors)
    if (c >= 1 && c <= 255) colors_->topLevelItem(c - 1)->setSelected(true);
  UpdateButtons();
}

// Asks in the table's current unit, with three decimals for inches and two for millimetres, and
// hands back the table's own integer value. Callers can therefore insert the result without caring
// about the unit; nullopt means the question was cancelled.
std::optional<int> LineweightManagerDialog::AskValue(double initial) {
  const bool inches = table_.unit == 1;
  const auto typed =
      input_(platform::LoadText(platform::text_id::kLineweightPrompt), inches ? "in" : "mm", inches ? 3 : 2, initial);
  if (!typed) return std::nullopt;
  // A typed sign means nothing for a pen width.
  return table_.ToHundredths(std::fabs(*typed));
}

// The edits are already in the table, so OK only records which width was selected, or
// kNothingPicked when no row is.
void LineweightManagerDialog::accept() {
  const int pos = SelectedPosition();
  table_.picked = static_cast<int16_t>(pos >= 0 ? table_.GetValue(pos) : LineweightTable::kNothingPicked);
  QDialog::accept();
}

// Escape and the window's close button also end up here in a QDialog, so they undo the edits just
// as Cancel does. The reader views snapshot_ directly, which has to stay unchanged until Read is
// done.
void LineweightManagerDialog::reject() {
  platform::ByteReader in{std::span<const uint8_t>(snapshot_)};
  table_.Read(in);
  QDialog::reject();
}

}  // namespace styles::ui
