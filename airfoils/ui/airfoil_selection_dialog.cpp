#include "airfoils/ui/airfoil_selection_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "airfoils/ui/airfoil_filter_dialog.h"
#include "airfoils/ui/airfoil_preview_dialog.h"
#include "controls/color_ctrl.h"
#include "controls/dialog_help.h"
#include "controls/report_list.h"
#include "platform/command_ids.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

namespace cid = platform::command_id;

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

QPushButton* Button(QWidget* parent, int id, const QString& text) {
  auto* b = new QPushButton(text, parent);
  controls::SetControlId(b, id);
  return b;
}

}  // namespace

CDialSelectAirfoil::CDialSelectAirfoil(int mode, QWidget* parent, CSettingsFile* settings)
    : QDialog(parent), model_(mode, settings) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kSelectAnAirfoil)));
  auto* layout = new QVBoxLayout(this);

  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QAction* datAction = bar->addAction(platform::qt::ToQ(platform::LoadText(platform::text_id::kSelectADATFile)));
  datAction->setObjectName(QStringLiteral("id1687"));
  QMenu* library = bar->addMenu(platform::qt::ToQ(platform::LoadText(platform::text_id::kLibrary)));
  connect(AddAction(library, cid::kAirfoilChangeLibrary,
                    platform::qt::ToQ(platform::LoadText(platform::text_id::kChangeWorkingLibrary))),
          &QAction::triggered, this, &CDialSelectAirfoil::OnChangeLibrary);
  connect(AddAction(library, cid::kAirfoilDefaultLibrary,
                    platform::qt::ToQ(platform::LoadText(platform::text_id::kBackToTheDefaultLibraryOf))),
          &QAction::triggered, this, &CDialSelectAirfoil::OnDefaultLibrary);
  QAction* deleteAction = AddAction(library, cid::kAirfoilDelete,
                                    platform::qt::ToQ(platform::LoadText(platform::text_id::kDeleteSelectedAirfoil)));
  connect(deleteAction, &QAction::triggered, this, &CDialSelectAirfoil::OnDeleteAirfoil);
  QMenu* import = bar->addMenu(platform::qt::ToQ(platform::LoadText(platform::text_id::kImport)));
  struct ImportItem {
    int id;
    QString text;
    AirfoilFileKind kind;
  } imports[] = {
      {cid::kAirfoilImportPro, platform::qt::ToQ(platform::LoadText(platform::text_id::kImportAirfoilFromAPROFile)),
       AirfoilFileKind::Pro},
      {cid::kAirfoilImportDat, platform::qt::ToQ(platform::LoadText(platform::text_id::kImportAirfoilFromADATFile)),
       AirfoilFileKind::Dat},
      {cid::kAirfoilImportCor, platform::qt::ToQ(platform::LoadText(platform::text_id::kImportAirfoilFromACORFile)),
       AirfoilFileKind::Cor},
      {cid::kAirfoilImportKoo, platform::qt::ToQ(platform::LoadText(platform::text_id::kImportAirfoilFromAKOO)),
       AirfoilFileKind::Koo}};
  for (const ImportItem& item : imports) {
    QAction* a = AddAction(import, item.id, item.text);
    const AirfoilFileKind kind = item.kind;
    connect(a, &QAction::triggered, this, [this, kind] { OnImport(kind); });
    libraryActions_.push_back(a);
  }
  libraryActions_.push_back(deleteAction);
  import->addSeparator();
  normaliseAction_ =
      AddAction(import, cid::kAirfoilNormaliseOnImport,
                platform::qt::ToQ(platform::LoadText(platform::text_id::kApplyCoordinatesAdjustmentDuringImportation)));
  normaliseAction_->setCheckable(true);
  connect(normaliseAction_, &QAction::triggered, this, &CDialSelectAirfoil::OnToggleNormalise);
  adjustAction_ = AddAction(
      bar->addMenu(platform::qt::ToQ(platform::LoadText(platform::text_id::kProcess))), cid::kAirfoilAdjustCoordinates,
      platform::qt::ToQ(platform::LoadText(platform::text_id::kAdjustCoordinatesForSelectedAirfoilWhose)));
  connect(adjustAction_, &QAction::triggered, this, &CDialSelectAirfoil::OnAdjustCoordinates);

  datButton_ = Button(this, 1687, platform::qt::ToQ(platform::LoadText(platform::text_id::kJustSelectAnAirfoilFromA)));
  connect(datButton_, &QPushButton::clicked, this, &CDialSelectAirfoil::OnSelectDatFile);
  connect(datAction, &QAction::triggered, this, &CDialSelectAirfoil::OnSelectDatFile);
  layout->addWidget(datButton_);
  // Without a caller's airfoil there is nothing to hand a file to.
  if (mode == AirfoilSelection::kBrowse) {
    datButton_->hide();
    datAction->setVisible(false);
  }

  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kCurrentLibrary)), this));
  libraryPath_ = new QLineEdit(this);
  libraryPath_->setReadOnly(true);
  controls::SetControlId(libraryPath_, 1276);
  pathRow->addWidget(libraryPath_, 1);
  layout->addLayout(pathRow);

  auto* grid = new QGridLayout;
  layout->addLayout(grid, 1);
  grid->addWidget(
      new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kListOfAirfoilsFoundInCurrent)), this), 0, 0,
      1, 2);
  list_ = new ReportList(this, 1000);
  list_->InsertColumn(0, platform::LoadText(platform::text_id::kName3), controls::ColumnAlign::Left, 200);
  list_->InsertColumn(1, platform::LoadText(platform::text_id::kNote2), controls::ColumnAlign::Left, 220);
  list_->setMinimumSize(440, 260);
  list_->installEventFilter(this);
  grid->addWidget(list_, 1, 0, 1, 2);
  sort_ = new QComboBox(this);
  controls::SetControlId(sort_, 1487);
  sort_->addItems({platform::qt::ToQ(platform::LoadText(platform::text_id::kSortingOptions)),
                   platform::qt::ToQ(platform::LoadText(platform::text_id::kChronologicalSorting))});
  sort_->setCurrentIndex(model_.settings.Ordine == 1 ? 1 : 0);
  grid->addWidget(sort_, 2, 0);
  count_ = new QLabel(this);
  count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  controls::SetControlId(count_, 1021);
  grid->addWidget(count_, 2, 1);

  auto* filterRow = new QHBoxLayout;
  auto* byName = Button(this, 1019, platform::qt::ToQ(platform::LoadText(platform::text_id::kFilterByName)));
  byName->setDefault(true);
  byName->setAutoDefault(true);
  nameFilter_ = new QLineEdit(this);
  controls::SetControlId(nameFilter_, 1020);
  filterRow->addWidget(byName);
  filterRow->addWidget(nameFilter_, 1);
  grid->addLayout(filterRow, 3, 0, 1, 2);
  auto* advanced =
      Button(this, 1109, platform::qt::ToQ(platform::LoadText(platform::text_id::kFilterByParametersAdvanced)));
  grid->addWidget(advanced, 4, 0, 1, 2);

  auto* side = new QVBoxLayout;
  preview_ = Button(this, 1003, platform::qt::ToQ(platform::LoadText(platform::text_id::kPreviewSelectedAirfoil)));
  side->addWidget(preview_);
  side->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kSelectedAirfoil)), this));
  smallPreview_ = new AirfoilPreviewFrame(this, 1010, 1, 5);
  smallPreview_->setMinimumSize(260, 90);
  side->addWidget(smallPreview_);
  figures_ = new QLabel(this);
  controls::SetControlId(figures_, 1108);
  side->addWidget(figures_);
  side->addStretch(1);
  grid->addLayout(side, 1, 2, 4, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = Button(this, 1, platform::qt::ToQ(platform::LoadText(platform::text_id::kOK)));
  cancel_ = Button(this, 2, platform::qt::ToQ(platform::LoadText(platform::text_id::kCancel)));
  auto* help = Button(this, 9, platform::qt::ToQ(platform::LoadText(platform::text_id::kHelpButton)));
  ok_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  help->setAutoDefault(false);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addWidget(help);
  controls::help::InstallDialogHelp(this, kDialogId);
  layout->addLayout(buttons);
  if (mode == AirfoilSelection::kBrowse) {
    ok_->hide();
    cancel_->setText(platform::qt::ToQ(platform::LoadText(platform::text_id::kExit2)));
  }

  connect(ok_, &QPushButton::clicked, this, &CDialSelectAirfoil::accept);
  connect(cancel_, &QPushButton::clicked, this, &CDialSelectAirfoil::reject);
  connect(byName, &QPushButton::clicked, this, &CDialSelectAirfoil::FilterByName);
  connect(advanced, &QPushButton::clicked, this, &CDialSelectAirfoil::RunAdvancedFilter);
  connect(preview_, &QPushButton::clicked, this, &CDialSelectAirfoil::OnPreview);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &CDialSelectAirfoil::UpdateSelectionState);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (model_.mode() != AirfoilSelection::kBrowse) accept();
  });
  connect(sort_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (filling_) return;
    model_.settings.Ordine = index == 1 ? 1 : 0;
    model_.Refill();
    ShowList();
  });

  nameFilter_->setText(ToQ(model_.settings.Filtro));
  model_.Open();
  ShowList();
}

// The dialog owns the program-wide library while it lives, also when it
// goes without OK or Cancel.
CDialSelectAirfoil::~CDialSelectAirfoil() { CloseLibraryDatabase(); }

QAction* CDialSelectAirfoil::AddAction(QMenu* menu, int id, const QString& text) {
  QAction* a = menu->addAction(text);
  a->setObjectName(QStringLiteral("id%1").arg(id));
  return a;
}

void CDialSelectAirfoil::ShowList() {
  filling_ = true;
  libraryPath_->setText(ToQ(model_.settings.LibreriaAttuale));
  nameFilter_->setText(ToQ(model_.settings.Filtro));
  const std::string keep = model_.SelectedName();
  list_->setUpdatesEnabled(false);
  list_->DeleteAllItems();
  int selectRow = -1;
  const std::vector<AirfoilListItem>& rows = model_.List();
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = list_->InsertItem(static_cast<int>(i), rows[i].name);
    if (!rows[i].note.empty()) list_->SetItemText(row, 1, rows[i].note);
    if (selectRow < 0 && !keep.empty() && rows[i].name == keep) selectRow = row;
  }
  list_->setUpdatesEnabled(true);
  count_->setText(ToQ(model_.CountText()));
  filling_ = false;
  if (selectRow >= 0) {
    list_->SelectRow(selectRow, true);
    list_->scrollToItem(list_->topLevelItem(selectRow));
  }
  UpdateSelectionState();
}

void CDialSelectAirfoil::FilterByName() {
  model_.FilterByName(FromQ(nameFilter_->text()));
  ShowList();
}

void CDialSelectAirfoil::FilterAdvanced() {
  model_.FilterAdvanced();
  ShowList();
}

void CDialSelectAirfoil::RunAdvancedFilter() {
  CDialAdvancedFilter dialog(model_.filter, model_.SettingsFile(), this);
  if (dialog.exec() == QDialog::Accepted) FilterAdvanced();
}

std::string CDialSelectAirfoil::SelectedName() const {
  const std::vector<int> rows = list_->SelectedRows();
  return rows.empty() ? std::string() : list_->GetItemText(rows.front(), 0);
}

void CDialSelectAirfoil::UpdateSelectionState() {
  if (filling_) return;
  const std::string name = SelectedName();
  if (name != model_.SelectedName()) model_.Select(name);
  const bool selected = !list_->SelectedRows().empty();
  preview_->setEnabled(selected);
  ok_->setEnabled(selected);
  const CAirfoil* airfoil = selected ? model_.SelectedAirfoil() : nullptr;
  smallPreview_->SetAirfoil(airfoil);
  figures_->setText(airfoil ? ToQ(model_.SelectedFigures()) : QString());
  normaliseAction_->setChecked(model_.settings.Normalizza);
  adjustAction_->setEnabled(selected && model_.CanAdjustSelected());
  const bool open = model_.LibraryOpen();
  for (QAction* a : libraryActions_) a->setEnabled(open);
}

void CDialSelectAirfoil::OnPreview() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  CDialAirfoilPreview dialog(name, LibraryDatabase(), this);
  dialog.exec();
  list_->setFocus();
}

void CDialSelectAirfoil::OnImport(AirfoilFileKind kind) {
  if (!model_.LibraryOpen()) return;
  const std::vector<std::string> files = platform::UI().ChooseFilesToOpen(ImportFileRequest(kind));
  if (files.empty()) return;
  // One file shows the new airfoil; several refill the list as it was filtered.
  const ImportResult r = model_.Import(kind, files);
  if (r.imported > 0) ShowList();
}

void CDialSelectAirfoil::OnToggleNormalise() {
  model_.settings.Normalizza = !model_.settings.Normalizza;
  UpdateSelectionState();
}

void CDialSelectAirfoil::OnAdjustCoordinates() {
  if (SelectedName().empty()) return;
  model_.AdjustSelected();
  ShowList();
}

void CDialSelectAirfoil::OnDeleteAirfoil() {
  std::vector<std::string> names;
  for (int row : list_->SelectedRows()) names.push_back(list_->GetItemText(row, 0));
  if (names.empty()) return;
  model_.DeleteNames(names);
  ShowList();
}

void CDialSelectAirfoil::AfterLibraryChange(bool changed) {
  if (changed) ShowList();
}

void CDialSelectAirfoil::OnChangeLibrary() {
  const std::vector<std::string> files = platform::UI().ChooseFilesToOpen(LibraryFileRequest());
  if (files.empty()) return;
  AfterLibraryChange(model_.ChangeLibrary(files.front()));
}

void CDialSelectAirfoil::OnDefaultLibrary() { AfterLibraryChange(model_.BackToDefaultLibrary()); }

void CDialSelectAirfoil::OnSelectDatFile() {
  if (model_.mode() == AirfoilSelection::kBrowse) return;
  platform::FileRequest request = ImportFileRequest(AirfoilFileKind::Dat);
  request.multiple = false;
  const std::vector<std::string> files = platform::UI().ChooseFilesToOpen(request);
  if (files.empty()) return;
  if (model_.AcceptDatFile(files.front(), target_)) QDialog::accept();
}

void CDialSelectAirfoil::accept() {
  model_.Select(SelectedName());
  // A failed load keeps the dialog open (the model said why).
  if (model_.Accept(target_)) QDialog::accept();
}

void CDialSelectAirfoil::reject() {
  model_.SaveSettings();
  QDialog::reject();
}

bool CDialSelectAirfoil::eventFilter(QObject* watched, QEvent* e) {
  if (watched == list_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    OnDeleteAirfoil();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}
