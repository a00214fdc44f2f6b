/*
 * Shows the panels of a chosen edition and passes import requests to CDialImportPan. Changing the
 * edition sets it in the importer and rebuilds the list, and the selection then decides whether
 * the import button is enabled. An import by button or double click hands over the name in the
 * first column. Leaving the dialog goes through reject, which informs the importer first.
 */
#include "wing/ui/panel_import_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/dialog_help.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {
// Forms the object name from the control number, so 220 gives "id220".
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }
}  // namespace

CDialImportPanWindow::CDialImportPanWindow(const std::string& archiveFolder, QWidget* parent)
    : QDialog(parent), import_(archiveFolder) {
  setObjectName(IdName(kDialogId));
  setWindowTitle(ToQ(platform::LoadText(platform::text_id::kImportPanCaption)));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kListPanelsOf)), this));
  edition_ = new QComboBox(this);
  edition_->setObjectName(IdName(kEditionCombo));
  // Items are added in the order of kEditionNames, because the combo index is used directly as the
  // edition number.
  for (const char* name : CDialImportPan::kEditionNames) edition_->addItem(ToQ(name));
  // Set before the change signal is connected, so the list is not filled while its widget is still
  // missing. The call at the end of the constructor does the first fill.
  edition_->setCurrentIndex(import_.GetEdition());
  top->addWidget(edition_, 1);
  layout->addLayout(top);

  list_ = new QTreeWidget(this);
  list_->setObjectName(IdName(kList));
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setHeaderLabels({ToQ(platform::LoadText(platform::text_id::kColumnName)), ToQ(platform::LoadText(platform::text_id::kColumnType)),
                          ToQ(platform::LoadText(platform::text_id::kPanelNoteColumn))});
  list_->header()->resizeSection(0, 180);
  list_->header()->resizeSection(1, 100);
  list_->header()->resizeSection(2, 290);
  layout->addWidget(list_, 1);

  auto* buttons = new QHBoxLayout;
  importSelected_ = new QPushButton(ToQ(platform::LoadText(platform::text_id::kImportSelectedPanel)), this);
  importSelected_->setObjectName(IdName(kImportSelected));
  auto* fromFile = new QPushButton(ToQ(platform::LoadText(platform::text_id::kImportPanelFromFile)), this);
  fromFile->setObjectName(IdName(kImportFromFile));
  auto* exit = new QPushButton(ToQ(platform::LoadText(platform::text_id::kPanelImportExit)), this);
  // Exit has the number 2, the one the other dialogs give to Cancel, and it likewise leads to
  // reject.
  exit->setObjectName(IdName(2));
  auto* help = new QPushButton(ToQ(platform::LoadText(platform::text_id::kPanelImportHelp)), this);
  help->setObjectName(IdName(9));
  for (QPushButton* b : {importSelected_, fromFile, exit, help}) buttons->addWidget(b);
  controls::help::InstallDialogHelp(this, kDialogId);
  layout->addLayout(buttons);

  connect(edition_, &QComboBox::currentIndexChanged, this, [this] { FillPanelList(); });
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateImportButton(); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    // Makes the clicked row current so that OnImportSelected finds it in the selection.
    list_->setCurrentItem(item);
    OnImportSelected();
  });
  connect(importSelected_, &QPushButton::clicked, this, [this] { OnImportSelected(); });
  connect(fromFile, &QPushButton::clicked, this, [this] { OnImportFromFile(); });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  FillPanelList();
}

// The edition must be set before the rows are requested, as the importer lists the panels of its
// current edition. An edition without panels leaves the list empty and the import button disabled.
void CDialImportPanWindow::FillPanelList() {
  import_.SetEdition(edition_->currentIndex());
  list_->clear();
  for (const PanelListRow& row : import_.FillPanelList())
    new QTreeWidgetItem(list_, {ToQ(row.name), ToQ(row.type), ToQ(row.note)});
  // Called explicitly so that the button is also correct when no selection signal arrives, as on
  // the first fill with nothing selected.
  UpdateImportButton();
}

void CDialImportPanWindow::UpdateImportButton() { importSelected_->setEnabled(!list_->selectedItems().isEmpty()); }

// Returns quietly when nothing is selected. Otherwise the text of column 0 identifies the panel,
// so that column must keep showing the name exactly as the importer supplied it.
void CDialImportPanWindow::OnImportSelected() {
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return;
  import_.OnImportSelected(FromQ(selected.front()->text(0)));
}

void CDialImportPanWindow::OnImportFromFile() { import_.OnImportFromFile(); }

// Reached by the Exit button and, through QDialog, also by Escape and by closing the window. The
// importer is told before the base class ends the dialog.
void CDialImportPanWindow::reject() {
  import_.OnCancel();
  QDialog::reject();
}
