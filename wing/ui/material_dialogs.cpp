/*
 * Builds the materials library dialog and the properties dialog for a single record, and leaves
 * decisions to their models. In the library dialog, a handler takes the selected row, changes the
 * model and then refills the list, so the row number must agree with the position in the model's
 * library. Editing goes through the replaceable editMaterial callback, which works on a copy of
 * the record. The library is loaded in the constructor and saved only in accept.
 */
#include "wing/ui/material_dialogs.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {
// Builds the object name from a control number, so 216 gives "id216".
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

// Creates the OK, Cancel and Help row shared by both dialogs, with the dialog as its parent. OK
// and Cancel are connected to virtual methods, so an accept override can refuse and keep its
// dialog open.
QDialogButtonBox* StandardButtons(QDialog* dialog) {
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
  platform::qt::UseProgramButtonTexts(*buttons);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(IdName(1));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(IdName(2));
  QPushButton* help = buttons->button(QDialogButtonBox::Help);
  help->setObjectName(IdName(9));
  controls::help::InstallDialogHelp(dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}
}  // namespace

void FillWeightTypeCombo(QComboBox* combo) {
  if (!combo) return;
  combo->clear();
  // The three texts must have consecutive ids starting at kWeightRatioOptions. Item data equals
  // the row index, which lets the index serve as the kind.
  for (int i = 0; i < 3; ++i) combo->addItem(ToQ(platform::LoadText(platform::text_id::kWeightRatioOptions + i)), i);
}

void FillMaterialComboBox(QComboBox* combo, const CMaterial& current, const CMaterialList& library, int kindMask,
                          const CMaterial* defaultMaterial) {
  if (!combo) return;
  // The model works out rows and selection together, so the index set at the end refers to exactly
  // these rows in this order. Sorting or filtering them here would select another material.
  const MaterialComboContent content = FillMaterialCombo(current, library, kindMask, defaultMaterial);
  combo->clear();
  // The data is stored as a qlonglong, so code that reads it back should convert from that type.
  for (const auto& row : content.rows) combo->addItem(ToQ(row.text), QVariant::fromValue<qlonglong>(row.data));
  combo->setCurrentIndex(content.selection);
}

// ---- properties ---------------------------------------------------------------

CDialMaterialProperties::CDialMaterialProperties(const CMaterial& record, const std::vector<std::string>& takenNames,
                                                 QWidget* parent)
    : QDialog(parent), model_(record, takenNames) {
  setObjectName(IdName(kDialogId));
  setWindowTitle(ToQ(platform::LoadText(platform::text_id::kMaterialPropertiesTitle)));
  id_ = new QLineEdit(ToQ(model_.IdText()), this);
  id_->setObjectName(IdName(kIdEdit));
  id_->setReadOnly(true);
  name_ = new QLineEdit(ToQ(record.Nome), this);
  name_->setObjectName(IdName(kNameEdit));
  description_ = new QLineEdit(ToQ(record.Descrizione), this);
  description_->setObjectName(IdName(kDescriptionEdit));
  kind_ = new QComboBox(this);
  kind_->setObjectName(IdName(kKindCombo));
  // The combo is filled and set before its change signal is connected. Otherwise OnKindChanged
  // would run during construction, when the weight edit and the unit label do not exist yet.
  FillWeightTypeCombo(kind_);
  kind_->setCurrentIndex(record.GetKindIndex());
  weight_ = new CEditDoublePos(this, kWeightEdit);
  weight_->SetValue(record.GetDisplayWeight(), 4);
  unit_ = new QLabel(ToQ(record.GetUnitText()), this);
  unit_->setObjectName(IdName(kUnitLabel));
  connect(kind_, &QComboBox::currentIndexChanged, this, [this] { OnKindChanged(); });

  auto* form = new QFormLayout;
  form->addRow(ToQ(platform::LoadText(platform::text_id::kMaterialIdLabel)), id_);
  form->addRow(ToQ(platform::LoadText(platform::text_id::kMaterialNameLabel)), name_);
  form->addRow(ToQ(platform::LoadText(platform::text_id::kMaterialDescriptionLabel)), description_);
  form->addRow(ToQ(platform::LoadText(platform::text_id::kMaterialWeightTypeLabel)), kind_);
  auto* weightRow = new QHBoxLayout;
  weightRow->addWidget(weight_);
  weightRow->addWidget(unit_);
  form->addRow(ToQ(platform::LoadText(platform::text_id::kMaterialWeightValueLabel)), weightRow);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(StandardButtons(this));
}

// Passes all editable fields to the model in one call. The id is left out because its edit is
// read-only.
bool CDialMaterialProperties::ReadBack() {
  return model_.ReadBack(FromQ(name_->text()), FromQ(description_->text()), kind_->currentIndex(),
                         weight_->GetValue());
}

// The fields are read first so that the model's record has the new kind when its unit text is
// requested. Only the label is updated, and the number in the weight edit stays as typed.
void CDialMaterialProperties::OnKindChanged() {
  ReadBack();
  unit_->setText(ToQ(model_.Record().GetUnitText()));
}

// The name is confirmed after reading back, so the check applies to what is in the edit now. If it
// is refused, the dialog stays open with the input intact.
void CDialMaterialProperties::accept() {
  ReadBack();
  if (!model_.ConfirmName()) return;
  QDialog::accept();
}

// ---- library ---------------------------------------------------------------------

CDialMaterials::CDialMaterials(QWidget* parent) : QDialog(parent) {
  setObjectName(IdName(kDialogId));
  setWindowTitle(ToQ(platform::LoadText(platform::text_id::kMaterialsManagementTitle)));
  list_ = new QTreeWidget(this);
  list_->setObjectName(IdName(kList));
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setHeaderLabels({ToQ(platform::LoadText(platform::text_id::kMaterialIdColumn)), ToQ(platform::LoadText(platform::text_id::kNameLabel)),
                          ToQ(platform::LoadText(platform::text_id::kWeightTypeLabel)),
                          ToQ(platform::LoadText(platform::text_id::kWeightLabel)),
                          ToQ(platform::LoadText(platform::text_id::kDescriptionLabel))});
  // One width per header column, in the same order. A further column needs an entry here and a
  // higher loop limit.
  const int widths[] = {50, 200, 110, 110, 330};
  for (int i = 0; i < 5; ++i) list_->setColumnWidth(i, widths[i]);

  add_ = new QPushButton(ToQ(platform::LoadText(platform::text_id::kAddCustomMaterial)), this);
  add_->setObjectName(IdName(kAdd));
  modify_ = new QPushButton(ToQ(platform::LoadText(platform::text_id::kModifySelectedMaterial)), this);
  modify_->setObjectName(IdName(kModify));
  remove_ = new QPushButton(ToQ(platform::LoadText(platform::text_id::kRemoveCustomMaterial)), this);
  remove_->setObjectName(IdName(kRemove));
  reset_ = new QPushButton(ToQ(platform::LoadText(platform::text_id::kResetDefaultMaterials)),
                           this);
  reset_->setObjectName(IdName(kReset));
  connect(add_, &QPushButton::clicked, this, &CDialMaterials::OnAdd);
  connect(modify_, &QPushButton::clicked, this, &CDialMaterials::OnModify);
  connect(remove_, &QPushButton::clicked, this, &CDialMaterials::OnRemove);
  connect(reset_, &QPushButton::clicked, this, &CDialMaterials::OnReset);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &CDialMaterials::UpdateButtons);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // Makes the clicked row current first, because OnModify gets its row from Selection.
    list_->setCurrentItem(item);
    OnModify();
  });

  // The default editor runs the properties dialog modally. It writes to the record only after OK,
  // so callers can drop their copy when false comes back.
  editMaterial = [this](CMaterial& record, const std::vector<std::string>& taken) {
    CDialMaterialProperties dialog(record, taken, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    record = dialog.Record();
    return true;
  };

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {add_, modify_, remove_, reset_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  layout->addWidget(StandardButtons(this));

  // Runs after the widgets exist, since Refill fills the list and sets the state of the buttons.
  model_.LoadLibrary();
  Refill();
}

// Gives the row number, or -1 when nothing is selected. Both checks are needed because Qt can keep
// a current item that is no longer selected, for example after clearSelection.
int CDialMaterials::Selection() const {
  const QTreeWidgetItem* item = list_->currentItem();
  return item && item->isSelected() ? list_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

// A position outside the list clears the selection, so -1 can be passed to mean no row. With four
// rows, 0 to 3 select and 4 clears. UpdateButtons is called directly because the selection signal
// is not sent when the selection stays the same.
void CDialMaterials::Select(int position) {
  if (position < 0 || position >= list_->topLevelItemCount()) {
    list_->clearSelection();
    UpdateButtons();
    return;
  }
  QTreeWidgetItem* item = list_->topLevelItem(position);
  list_->setCurrentItem(item);
  item->setSelected(true);
  list_->scrollToItem(item);
  UpdateButtons();
}

void CDialMaterials::Refill() {
  // Must be taken before clear, which deletes the items and the selection with them.
  const int previous = Selection();
  list_->clear();
  for (const auto& row : model_.Rows()) {
    auto* item = new QTreeWidgetItem(list_, {ToQ(row.id), ToQ(row.name), ToQ(row.kindText), ToQ(row.weightText),
                                             ToQ(row.description)});
    // The first column carries two extra values: the row's data under UserRole and its image
    // number in the role after it.
    item->setData(0, Qt::UserRole, row.data);
    item->setData(0, Qt::UserRole + 1, row.image);
  }
  // The model turns the old position into the new one, since the library may have changed size.
  // With no earlier selection, none is made.
  Select(previous < 0 ? -1 : model_.SelectionAfterRefill(previous));
}

// Also runs with -1 when nothing is selected, so the model has to answer for that value too.
void CDialMaterials::UpdateButtons() {
  const int sel = Selection();
  modify_->setEnabled(model_.CanModify(sel));
  remove_->setEnabled(model_.CanRemove(sel));
}

// The new record reaches the library only if the editor returns true. Refill restores the earlier
// selection, and the last row is then selected in its place, so this relies on additions going to
// the end of the list.
void CDialMaterials::OnAdd() {
  CMaterial record = model_.NewRecord();
  if (!editMaterial(record, model_.NamesTakenForNew())) return;
  model_.AddEdited(record);
  Refill();
  Select(list_->topLevelItemCount() - 1);
}

void CDialMaterials::OnModify() {
  const int sel = Selection();
  // Checked here as well as on the button, because a double click gets here even when the button
  // is disabled.
  if (!model_.CanModify(sel)) return;
  // Edits a copy, so cancelling leaves the library entry as it was. The list row is used directly
  // as the library index, which requires both to be in the same order.
  CMaterial record = model_.Library()[sel];
  if (!editMaterial(record, model_.NamesTakenForModify(sel))) return;
  model_.ApplyModified(sel, record);
  Refill();
}

void CDialMaterials::OnRemove() {
  // With nothing selected the model receives -1. The list is rebuilt only when the model reports a
  // removal.
  if (!model_.Remove(Selection())) return;
  Refill();
}

void CDialMaterials::OnReset() {
  // A false result leaves the list and its selection alone.
  if (model_.ResetToDefault()) Refill();
}

void CDialMaterials::accept() {
  // A library that could not be written keeps the dialog and its changes open.
  if (!model_.Save()) return;
  QDialog::accept();
}
