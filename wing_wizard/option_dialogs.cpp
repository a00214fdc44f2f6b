/*
 * Builds three modal dialogs in code and moves their data between controls, public members and the
 * program INI file. They share one cycle: the constructor creates the controls, exec() calls
 * Prepare() to copy Name or Choice into them, and accept() copies them back before closing. A
 * caller can therefore change the public members between construction and exec(). The two settings
 * dialogs read the INI file in the constructor and write it only in accept(), so Cancel changes
 * neither the file nor Choice. Radio buttons carry two numbers: a control id, and a zero-based
 * group id that is the stored value.
 */
#include "wing_wizard/option_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "controls/filter_edits.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"

namespace {

using controls::SetControlId;
using platform::qt::FromQ;
using platform::qt::ToQ;

QString Text(int id) { return ToQ(platform::LoadText(id)); }

// OK, Cancel and Help (the dialog's topic, its id named before this).
QDialogButtonBox* StandardButtons(QDialog* dialog) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
  platform::qt::UseProgramButtonTexts(*box);
  SetControlId(box->button(QDialogButtonBox::Ok), 1);
  SetControlId(box->button(QDialogButtonBox::Cancel), 2);
  QPushButton* help = box->button(QDialogButtonBox::Help);
  SetControlId(help, 9);
  controls::help::InstallDialogHelp(dialog);
  // QDialog::accept is virtual, so the connection reaches the dialog's own accept(), which stores
  // the values or refuses to close.
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

QRadioButton* Radio(QWidget* parent, int id, int text) {
  auto* b = new QRadioButton(Text(text), parent);
  SetControlId(b, id);
  return b;
}

// A group has no button for an unknown index and returns null; the current selection then stays as
// it is.
void CheckIndex(QButtonGroup* group, int index) {
  if (QAbstractButton* b = group->button(index)) b->setChecked(true);
}

}  // namespace

// ---- new project name -------------------------------------------------------

CDialNewProjectName::CDialNewProjectName(std::string folder, QWidget* parent)
    : QDialog(parent), folder_(std::move(folder)) {
  SetControlId(this, kTemplateId);
  setWindowTitle(Text(platform::text_id::kNewProjectNameTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Text(platform::text_id::kProjectNameLabel), this));
  edit_ = new QLineEdit(this);
  SetControlId(edit_, kNameId);
  layout->addWidget(edit_);
  layout->addWidget(new QLabel(Text(platform::text_id::kActualProjectsListLabel), this));
  list_ = new QTreeWidget(this);
  SetControlId(list_, kListId);
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setHeaderLabels({Text(platform::text_id::kNameLabel), Text(platform::text_id::kDescriptionLabel)});
  list_->setColumnWidth(0, 150);
  list_->setColumnWidth(1, 200);
  layout->addWidget(list_, 1);
  layout->addWidget(StandardButtons(this));
  // A double click only copies the row's name into the edit. The user still has to press OK, which
  // sends the name through the check in accept().
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OnDoubleClick(item); });
}

// The list items are added in the order of rows_, so an index found in rows_ is also the index of
// the tree item. Sorting only one of the two would select the wrong project.
void CDialNewProjectName::Prepare() {
  list_->clear();
  rows_ = wing_wizard::ListArchiveProjects(folder_);
  for (const auto& row : rows_) list_->addTopLevelItem(new QTreeWidgetItem({ToQ(row.name), ToQ(row.description)}));
  edit_->setText(ToQ(Name));
  edit_->selectAll();
  edit_->setFocus();
  const int row = wing_wizard::FindProjectRow(rows_, Name);
  // topLevelItem() returns null for an index outside the list, so an empty folder leaves nothing
  // selected.
  if (QTreeWidgetItem* item = list_->topLevelItem(row)) {
    list_->setCurrentItem(item);
    list_->scrollToItem(item);
  }
}

int CDialNewProjectName::exec() {
  Prepare();
  return QDialog::exec();
}

void CDialNewProjectName::OnDoubleClick(QTreeWidgetItem* item) {
  if (!item) return;
  list_->setCurrentItem(item);
  edit_->setText(item->text(0));
}

// A refused name returns before anything is stored: the dialog stays open and Name keeps its
// earlier value.
void CDialNewProjectName::accept() {
  const std::string typed = FromQ(edit_->text());
  if (!wing_wizard::AcceptProjectName(typed)) return;
  // The save cleans the name again when it builds the folder.
  Name = typed;
  QDialog::accept();
}

// ---- new splits ------------------------------------------------------------

CDialNewSplits::CDialNewSplits(QWidget* parent) : QDialog(parent) {
  SetControlId(this, kTemplateId);
  setWindowTitle(Text(platform::text_id::kCreateNewSplitsTitle));
  CSettingsFile ini;
  Choice = wing_wizard::NewSplitsChoice::Read(ini);
  Choice.OnlySelectedPanel = 0;

  const QString unit = ToQ(g_pUnits()->LengthUnitAbbrev());
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  modes_ = new QButtonGroup(this);
  const int modeTexts[3] = {platform::text_id::kAddSplitsSpacedBy, platform::text_id::kAddSplitsNumber,
                            platform::text_id::kAddSplitsTolerance};
  // The loop index becomes the group id, which Prepare(), EnableByMode() and accept() use as the
  // SplitsAddMode value, so modeTexts and kModeIds must keep the enum's order. The modes take grid
  // rows 0, 2 and 4, leaving row 1 for the placement list and row 3 for the note on even spacing.
  for (int i = 0; i < 3; ++i) {
    QRadioButton* b = Radio(this, kModeIds[i], modeTexts[i]);
    modes_->addButton(b, i);
    grid->addWidget(b, i * 2, 0);
  }
  spacing_ = new CEditDoubleUMPos(this, kSpacingId);
  grid->addWidget(spacing_, 0, 1);
  auto* spacingUnit = new QLabel(unit, this);
  SetControlId(spacingUnit, 1299);
  grid->addWidget(spacingUnit, 0, 2);
  placement_ = new QComboBox(this);
  SetControlId(placement_, kPlacementId);
  grid->addWidget(placement_, 1, 0, 1, 3);
  number_ = new CEditIntPos(this, kNumberId);
  grid->addWidget(number_, 2, 1);
  grid->addWidget(new QLabel(Text(platform::text_id::kEvenlySpacedSplits), this), 3, 0, 1, 3);
  tolerance_ = new CEditDoubleUMPos(this, kToleranceId);
  grid->addWidget(tolerance_, 4, 1);
  auto* toleranceUnit = new QLabel(unit, this);
  SetControlId(toleranceUnit, 1300);
  grid->addWidget(toleranceUnit, 4, 2);
  layout->addLayout(grid);
  onlySelected_ = new QCheckBox(Text(platform::text_id::kApplyOnlySelectedPanel), this);
  SetControlId(onlySelected_, kOnlySelectedId);
  layout->addWidget(onlySelected_);
  layout->addWidget(StandardButtons(this));
  // The ranges are keyed by control id (1332, 1334, 1336), so this comes after the three edits
  // have been created with those ids.
  controls::ApplyFieldRanges(*this, wing_wizard::NewSplitsRanges());
  // idClicked reports clicks, not setChecked() calls, which is why Prepare() has to call
  // EnableByMode() itself.
  connect(modes_, &QButtonGroup::idClicked, this, [this] { EnableByMode(); });
}

void CDialNewSplits::Prepare() {
  placement_->clear();
  // Loads four consecutive string ids. The position in the list is cast straight to
  // SplitsPlacement, so the strings must stay consecutive and in the order of the enum.
  for (int id = platform::text_id::kSetAlignmentOptions; id < platform::text_id::kSetAlignmentOptions + 4; ++id)
    placement_->addItem(Text(id));
  placement_->setCurrentIndex(static_cast<int>(Choice.TipoSpaced));
  CheckIndex(modes_, static_cast<int>(Choice.TipoAdd));
  onlySelected_->setChecked(Choice.OnlySelectedPanel != 0);
  // Without a given position the placing of the window is left to Qt.
  if (HasPosition) move(Position);
  number_->setText(QString::number(Choice.NumRibs));
  tolerance_->SetValue(Choice.MaxToleranceMM);
  spacing_->SetValue(Choice.RibsSpaceMM);
  EnableByMode();
}

int CDialNewSplits::exec() {
  Prepare();
  return QDialog::exec();
}

// With no mode checked, checkedId() is -1 and all four fields are disabled. Disabling keeps a
// field's content, and accept() reads the fields of the unused modes too, so their values are kept
// for the next time.
void CDialNewSplits::EnableByMode() {
  const int mode = modes_->checkedId();
  spacing_->setEnabled(mode == 0);
  placement_->setEnabled(mode == 0);
  number_->setEnabled(mode == 1);
  tolerance_->setEnabled(mode == 2);
}

void CDialNewSplits::accept() {
  // Both Qt calls return -1 when nothing is chosen; max() turns that into the first entry.
  Choice.TipoAdd = static_cast<wing_wizard::SplitsAddMode>(std::max(modes_->checkedId(), 0));
  Choice.TipoSpaced = static_cast<wing_wizard::SplitsPlacement>(std::max(placement_->currentIndex(), 0));
  // toInt() gives 0 for an empty or unreadable text, which Clamp() below raises to 1.
  Choice.NumRibs = number_->text().trimmed().toInt();
  Choice.RibsSpaceMM = spacing_->GetValue();
  Choice.MaxToleranceMM = tolerance_->GetValue();
  Choice.OnlySelectedPanel = onlySelected_->isChecked() ? 1 : 0;
  // Clamping before the write gives the caller and the INI file the same values: a spacing typed
  // as 0.2 mm is returned and stored as 1.0 mm.
  Choice.Clamp();
  CSettingsFile ini;
  Choice.Write(ini);
  QDialog::accept();
}

// ---- how to apply panel settings ---------------------------------------------

CDialApplyPanelSettings::CDialApplyPanelSettings(QWidget* parent) : QDialog(parent) {
  SetControlId(this, kTemplateId);
  setWindowTitle(Text(platform::text_id::kApplyPanelSettingsTitle));
  CSettingsFile ini;
  Choice = wing_wizard::ApplyPanelSettingsChoice::Read(ini);

  struct Option {
    int id;
    int text;
  };
  struct GroupText {
    int title;
    std::vector<Option> options;
  };
  // The order of the groups is the order of groups_, on which Prepare() and accept() rely. Within
  // a group the position of an option, not its control id, is the value stored: in the chord group
  // 1304, 1305 and 1308 give 0, 1 and 2. Reordering options would change the meaning of INI files
  // already written.
  const GroupText groups[4] = {
      {platform::text_id::kModifyLengthGroup,
       {{1299, platform::text_id::kAdjustHalfPanelLength},
        {1300, platform::text_id::kKeepLengthAdjustNext},
        {1301, platform::text_id::kKeepLengthAdjustPrevious}}},
      {platform::text_id::kModifyLeadingEdgeGroup,
       {{1302, platform::text_id::kKeepLocalChord}, {1303, platform::text_id::kKeepTrailingEdgeY}}},
      {platform::text_id::kModifyChordGroup,
       {{1304, platform::text_id::kKeepLeadingEdgeY},
        {1305, platform::text_id::kKeepTrailingEdgeY},
        {1308, platform::text_id::kMoveBothSameValue}}},
      {platform::text_id::kModifyTrailingEdgeGroup,
       {{1306, platform::text_id::kKeepLocalChord}, {1307, platform::text_id::kKeepLeadingEdgeY}}},
  };
  auto* layout = new QVBoxLayout(this);
  for (int g = 0; g < 4; ++g) {
    auto* box = new QGroupBox(Text(groups[g].title), this);
    auto* column = new QVBoxLayout(box);
    groups_[g] = new QButtonGroup(this);
    // Restarts at 0 for each group, so the group ids match the ranges that
    // ApplyPanelSettingsChoice::Read() accepts.
    int index = 0;
    for (const Option& o : groups[g].options) {
      QRadioButton* b = Radio(box, o.id, o.text);
      groups_[g]->addButton(b, index++);
      column->addWidget(b);
    }
    layout->addWidget(box);
  }
  layout->addWidget(StandardButtons(this));
}

void CDialApplyPanelSettings::Prepare() {
  CheckIndex(groups_[0], Choice.TipoModLength);
  CheckIndex(groups_[1], Choice.TipoModLE);
  CheckIndex(groups_[2], Choice.TipoModChord);
  CheckIndex(groups_[3], Choice.TipoModTE);
}

int CDialApplyPanelSettings::exec() {
  Prepare();
  return QDialog::exec();
}

void CDialApplyPanelSettings::accept() {
  // These pointers must follow the same order as groups_.
  int* values[4] = {&Choice.TipoModLength, &Choice.TipoModLE, &Choice.TipoModChord, &Choice.TipoModTE};
  // A group with nothing checked reports -1; its earlier value is then kept rather than
  // overwritten.
  for (int g = 0; g < 4; ++g)
    if (groups_[g]->checkedId() >= 0) *values[g] = groups_[g]->checkedId();
  CSettingsFile ini;
  Choice.Write(ini);
  QDialog::accept();
}
