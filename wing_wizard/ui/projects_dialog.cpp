/*
 * Shows the project archive as a list of folders and projects with a preview, and runs the
 * commands on the selected entry. A button click or double click goes through RunCommand, which
 * refuses work while a child window is open or the command's button is disabled, and then calls
 * the matching handler. Handlers act on a copy of the selected entry and, after changing the
 * archive, call FillList to read the folder again. current_ holds the folder shown, and
 * childRunning_ blocks commands, preview updates and closing. Closing goes through reject, which
 * stores the view and restores the drawing tolerance.
 */
#include "wing_wizard/ui/projects_dialog.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/buttons.h"
#include "controls/dialog_help.h"
#include "controls/input_dialogs.h"
#include "drawing/cad_drawing.h"
#include "drawing/linear_tolerance.h"
#include "foam_cutting/foam_project_file.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing/ui/material_dialogs.h"
#include "wing/ui/panel_import_dialog.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "project/preview_pages.h"
#include "foam_cutting/ui/foam_cutting_wizard.h"
#include "wing_wizard/ui/export_wizard.h"
#include "cam_export/ui/export_cam_wizard.h"
#include "wing_wizard/ui/project_sheet.h"

using platform::qt::FromQ;
using platform::qt::ToQ;
using platform::text::StrFormat;
using namespace wing_wizard;
namespace tid = platform::text_id;

namespace {

// The folder project files were exported to or imported from last.
constexpr const char* kProjectFileKind = "vrfp";

constexpr int kKindRole = Qt::UserRole;
// Position of the row's entry in entries_, which Selected() uses to get back from a row to its
// data.
constexpr int kIndexRole = Qt::UserRole + 1;

struct ButtonText {
  int id;
  int text;
};
// Drives both the creation of the buttons, in this order, and their enabling. A new command also
// needs a case in RunCommand, or its button does nothing.
constexpr ButtonText kButtons[] = {
    {CDialProjects::kNewProject, tid::kNewProjectButton},
    {CDialProjects::kModify, tid::kModifyProjectButton},
    {CDialProjects::kDelete, tid::kDeleteProjectButton},
    {CDialProjects::kClone, tid::kCloneProjectButton},
    {CDialProjects::kCopy, tid::kCopyProjectButton},
    {CDialProjects::kPaste, tid::kPasteProjectButton},
    {CDialProjects::kExport, tid::kExportProjectButton},
    {CDialProjects::kImport, tid::kImportProjectButton},
    {CDialProjects::kImportPan, tid::kImportPanCaption},
    {CDialProjects::kNewFolder, tid::kNewFolderButton},
    {CDialProjects::kEnterFolder, tid::kEnterFolderButton},
    {CDialProjects::kView3D, tid::kView3DAllButton},
    {CDialProjects::kDrawExport, tid::kDrawExportPartsButton},
    {CDialProjects::kCamExport, tid::kCncMillingButton},
    {CDialProjects::kNewFoamCutting, tid::kNewFoamCuttingButton},
    {CDialProjects::kLoadFoamCutting, tid::kLoadFoamCuttingButton},
    {CDialProjects::kMaterials, tid::kMaterialDatabaseButton},
    {CDialProjects::kBrundel, tid::kBrundelFilesButton},
};

std::string Text(int id) { return platform::LoadText(id); }

// Marks a window running above the archive for as long as it lives.
class ChildRun {
 public:
  // The destructor clears the flag on early returns too. It writes false rather than the earlier
  // value, so these must not be nested: the end of the inner one would unblock the dialog while
  // the outer window still runs.
  explicit ChildRun(bool& flag) : flag_(flag) { flag_ = true; }
  ~ChildRun() { flag_ = false; }
  // A copy would clear the flag at its own end, while the window is still open.
  ChildRun(const ChildRun&) = delete;
  ChildRun& operator=(const ChildRun&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// Builds the whole dialog and fills the list, so it is ready to run once constructed.
CDialProjects::CDialProjects(ProjectsArchiveSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)) {
  LogTrace("CDialProjects::OnInitDialog()");
  setObjectName(QStringLiteral("id%1").arg(kDialogId));
  setWindowTitle(ToQ(Text(tid::kProjectsManagementTitle)));
  // Comes before the settings and the start folder are read, as both are given this form of the
  // root.
  setup_.root = platform::paths::WithTrailingSlash(setup_.root);
  settings_ = ArchiveSettings::Load(setup_.root);
  current_ = ArchiveStartFolder(settings_.currentFolder, setup_.root);
  // New drawings made from here (the wizards' ones) start from the default.
  savedTolerance_ = drawing::CurrentLinearTolerance();
  // The tolerance is shared beyond this dialog. The value saved above goes back in reject, unless
  // a finished export wizard has replaced it.
  drawing::SetCurrentLinearTolerance(drawing::kDefaultLinearTolerance);

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("id%1").arg(kListLabel));
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("id%1").arg(kList));
  list_->setColumnCount(2);
  list_->setHeaderLabels({ToQ(Text(tid::kNameLabel)), ToQ(Text(tid::kDescriptionLabel))});
  list_->header()->resizeSection(0, 150);
  list_->header()->resizeSection(1, 200);
  list_->setRootIsDecorated(false);
  list_->setMinimumWidth(370);  // both columns in view
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  left->addWidget(label_);
  left->addWidget(list_, 1);
  showPreview_ = new QCheckBox(ToQ(Text(tid::kShowPreviewBox)), this);
  showPreview_->setObjectName(QStringLiteral("id%1").arg(kShowPreview));
  showPreview_->setChecked(settings_.showPreview != 0);
  left->addWidget(showPreview_);
  layout->addLayout(left, 2);

  auto* grid = new QGridLayout;
  int row = 0;
  for (const ButtonText& b : kButtons) {
    auto* button = new CIconButton(this, b.id);
    button->setObjectName(QStringLiteral("id%1").arg(b.id));
    button->setText(ToQ(Text(b.text)));
    button->SetFlat(true, false);
    const int id = b.id;
    connect(button, &QPushButton::clicked, this, [this, id] { RunCommand(id); });
    // Fills two columns from left to right: the fifth button, row 4, goes to grid row 2, column 0.
    // The eighteen commands end in grid row 8, so Close and Help share row 9.
    grid->addWidget(button, row / 2, row % 2);
    buttons_.push_back(button);
    ++row;
  }
  // Kept out of kButtons, so UpdateButtons does not disable them and they do not pass through
  // RunCommand.
  for (const auto& [id, text] : {std::pair{kClose, tid::kArchiveCloseButton}, std::pair{kHelp, tid::kHelpButton}}) {
    auto* button = new QPushButton(ToQ(Text(text)), this);
    button->setObjectName(QStringLiteral("id%1").arg(id));
    grid->addWidget(button, row / 2, row % 2);
    buttons_.push_back(button);
    ++row;
  }
  connect(Button(kClose), &QPushButton::clicked, this, &CDialProjects::reject);
  controls::help::InstallDialogHelp(this, kDialogId);
  layout->addLayout(grid, 2);

  auto* placeholder = new QLabel(this);
  placeholder->setObjectName(QStringLiteral("id%1").arg(kPlaceholder));
  placeholder->hide();
  viewer_ = new CChildCadViewerWidget(this);
  viewer_->setObjectName(QStringLiteral("id%1").arg(CChildCadViewerWidget::kControlId));
  viewer_->setMinimumSize(240, 240);
  layout->addWidget(viewer_, 3);

  // A mouse click moves the current row before it selects it: both changes
  // decide what the buttons act on.
  const auto follow = [this] {
    UpdateButtons();
    UpdatePreview();
  };
  connect(list_, &QTreeWidget::currentItemChanged, this, follow);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, follow);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnDoubleClick(); });
  connect(showPreview_, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
  resize(1100, 640);
  // After resize, so the caller's placement has the last word.
  if (setup_.place) setup_.place(this);
  // Last, because it uses the list, the buttons, the label and the viewer.
  FillList({});
}

// The viewer holds a plain pointer to the drawing that preview_ owns. Members are destroyed before
// Qt deletes child widgets, so the viewer outlives the drawing and must let go of it here.
CDialProjects::~CDialProjects() {
  // The viewer may paint while the dialog goes.
  if (viewer_) viewer_->Viewer().Drawing = nullptr;
}

// Finds a button by the object name set in the constructor, for example "id" followed by the
// command number, and gives null for an unknown one.
QPushButton* CDialProjects::Button(int command) const {
  for (QPushButton* b : buttons_)
    if (b->objectName() == QStringLiteral("id%1").arg(command)) return b;
  return nullptr;
}

// Returns a copy, which stays valid when a handler calls FillList and entries_ is replaced. The
// row must be both current and selected; otherwise a default entry comes back.
ArchiveEntry CDialProjects::Selected() const {
  const QTreeWidgetItem* item = list_->currentItem();
  if (!item || !item->isSelected()) return {};
  const int index = item->data(0, kIndexRole).toInt();
  return index >= 0 && index < static_cast<int>(entries_.size()) ? entries_[static_cast<size_t>(index)] : ArchiveEntry{};
}

// Reads the current folder again and rebuilds the rows, selecting the entry with the given name.
// An empty name, or one not found, leaves nothing selected.
void CDialProjects::FillList(const std::string& select) {
  entries_ = ListArchiveFolder(current_, setup_.root);
  // Holds to the end of the function, so the rebuild does not trigger updates on a half-filled
  // list. The buttons and preview are therefore updated by hand below.
  const QSignalBlocker block(list_);
  list_->clear();
  QStyle* style = QApplication::style();
  const QIcon folderIcon = style->standardIcon(QStyle::SP_DirIcon);
  const QIcon projectIcon = style->standardIcon(QStyle::SP_FileIcon);
  const QIcon exchangeIcon = style->standardIcon(QStyle::SP_FileLinkIcon);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const ArchiveEntry& e = entries_[i];
    auto* item = new QTreeWidgetItem(list_, {ToQ(e.name), ToQ(e.description)});
    item->setData(0, kKindRole, static_cast<int>(e.kind));
    item->setData(0, kIndexRole, static_cast<int>(i));
    // Anything that is not a project, the root and parent rows included, gets the folder icon.
    item->setIcon(0, e.kind != ArchiveEntryKind::Project ? folderIcon : e.exchangeFiles ? exchangeIcon : projectIcon);
  }
  if (const int found = FindRowByName(entries_, select); found >= 0 && !select.empty()) {
    QTreeWidgetItem* item = list_->topLevelItem(found);
    list_->setCurrentItem(item);
    // Selected() needs the row to be selected as well as current.
    item->setSelected(true);
    list_->scrollToItem(item);
  } else {
    list_->setCurrentItem(nullptr);
  }
  UpdateButtons();
  UpdatePreview();
  label_->setText(ToQ(ArchiveListCaption(Text(tid::kProjectsListLabel), current_, setup_.root)));
}

// Looks for the copy file on disk each time, because the commands offered depend on it as well as
// on the kind of entry. Button() cannot return null here: the constructor made one for each row of
// the table.
void CDialProjects::UpdateButtons() {
  const ArchiveEntryKind kind = Selected().kind;
  const bool copyFile = platform::paths::FileExists(setup_.copyFile);
  for (const ButtonText& b : kButtons) Button(b.id)->setEnabled(ArchiveCommandEnabled(b.id, kind, copyFile));
}

// Shows the selected project's preview drawing, or an empty one for other entries, for a cleared
// box or for a file that does not open.
void CDialProjects::UpdatePreview() {
  // A child window may be using the application's drawing state; the handlers that refill the list
  // end their ChildRun first, or this would skip the new selection.
  if (childRunning_) return;
  platform::WaitCursor wait;
  const ArchiveEntry selected = Selected();
  const bool show = showPreview_->isChecked() && selected.kind == ArchiveEntryKind::Project;
  const std::string path = show ? ArchivePreviewDrawing(selected) : std::string();
  const bool holdsEntities = preview_ && preview_->GetCollection() && preview_->GetCollection()->GetCount() > 0;
  // A new drawing is made to show a project, to remove one still shown, or on the first call.
  // Moving between folders with an empty preview reuses the drawing.
  if (show || holdsEntities || !preview_) {
    auto fresh = std::make_unique<CCadDrawing>();
    if (path.empty() || !fresh->Open(path, true, false)) fresh->Initialize({}, nullptr);
    // The viewer is moved to the new drawing before the assignment below destroys the old one.
    viewer_->Viewer().Drawing = fresh.get();
    preview_ = std::move(fresh);
  }
  viewer_->Viewer().Drawing = preview_.get();
  viewer_->Viewer().ZoomFit();
}

// The single entry point for commands, whether from a button or a double click.
void CDialProjects::RunCommand(int command) {
  if (childRunning_) {
    QApplication::beep();
    return;
  }
  const QPushButton* button = Button(command);
  // Needed for the double click, which names a command without regard to its button's state.
  if (button && !button->isEnabled()) return;
  switch (command) {
    case kNewProject: OnNewProject(); break;
    case kModify: OnModify(); break;
    case kDelete: OnDelete(); break;
    case kClone: OnClone(); break;
    case kCopy: OnCopy(); break;
    case kPaste: OnPaste(); break;
    case kExport: OnExport(); break;
    case kImport: OnImport(); break;
    case kImportPan: OnImportPan(); break;
    case kNewFolder: OnNewFolder(); break;
    case kEnterFolder: OnEnterFolder(); break;
    case kView3D: OnView3D(); break;
    case kMaterials: OnMaterials(); break;
    case kBrundel: OnBrundelExchange(); break;
    case kDrawExport:
    case kNewFoamCutting: {
      platform::WaitCursor wait;
      auto project = OpenSelectedProject();
      if (!project) break;
      // Marks the stages as outdated so that validation rebuilds them from the stored data. If
      // validation fails, the command ends before a wizard opens.
      project->SetAllPagesDirty();
      if (!project->ValidateAllPages()) break;
      ChildRun child(childRunning_);
      // The cutting wizard's result is not used, and the archive stays open afterwards.
      if (command == kNewFoamCutting) {
        RunFoamCuttingWizard(*project, this);
        break;
      }
      if (RunDrawExportWizard(*project, this) == CWizardSheet::kIdWizFinish) {
        // The new drawings keep what the wizard set; the archive makes way for them.
        savedTolerance_ = drawing::CurrentLinearTolerance();
        // reject() returns at once while the flag is set, so it is cleared by hand; the ChildRun
        // clears it again on leaving, without effect. The tolerance has to be saved before
        // reject(), which makes the saved value current.
        childRunning_ = false;
        reject();
      }
      break;
    }
    case kCamExport: {
      platform::WaitCursor wait;
      auto project = OpenSelectedProject();
      if (!project) break;
      project->SetAllPagesDirty();
      if (!project->ValidateAllPages()) break;
      ChildRun child(childRunning_);
      // This wizard reports success with 1, not with kIdWizFinish as the drawing export does.
      if (RunExportCamWizard(*project, this) == 1) {
        // The new CAM windows keep what the wizard set; the archive makes way for them.
        savedTolerance_ = drawing::CurrentLinearTolerance();
        childRunning_ = false;
        reject();
      }
      break;
    }
    case kLoadFoamCutting: {
      // A ".vrfc" the user picks; one that cannot be opened never opens the wizard.
      ChildRun child(childRunning_);
      RunFoamCuttingProjectFile(current_, "", this);
      break;
    }
    default: break;
  }
}

// Entries other than projects are sent to the folder command, which ignores kinds it cannot enter.
void CDialProjects::OnDoubleClick() {
  if (Selected().kind == ArchiveEntryKind::Project)
    RunCommand(kModify);
  else
    RunCommand(kEnterFolder);
}

// Gives null silently when the selection is no project, and after an error message when its folder
// name cannot be opened as one. Callers must test the result.
std::unique_ptr<CProgetto> CDialProjects::OpenSelectedProject() {
  const ArchiveEntry selected = Selected();
  if (selected.kind != ArchiveEntryKind::Project) return nullptr;
  if (!OpensAsProject(selected, current_)) {
    platform::ShowError(StrFormat(Text(tid::kProjectFolderNameUnusable).c_str(), selected.name.c_str()));
    return nullptr;
  }
  return std::make_unique<CProgetto>(current_, selected.name, 1);
}

void CDialProjects::RunSheet(CProgetto& project) {
  int result = 0;
  {
    // The inner block ends the ChildRun before FillList, whose preview update would otherwise be
    // skipped.
    ChildRun child(childRunning_);
    result = RunProjectSheet(project, this);
  }
  // The sheet saves a project it closes with Yes itself.
  const bool changed = result == CWizardSheet::kIdWizFinish || project.IsSaved() || project.GetSaveOnCloseRequest();
  // Selects by the project's present name, which the sheet may have changed. If nothing was saved,
  // the list is left as it is.
  if (changed) FillList(project.GetName());
}

void CDialProjects::OnNewProject() {
  CProgetto project(current_, "", 1);
  RunSheet(project);
}

// Opens the sheet for a project and renames a folder; other entries are ignored.
void CDialProjects::OnModify() {
  const ArchiveEntry selected = Selected();
  if (selected.kind == ArchiveEntryKind::Project) {
    if (auto project = OpenSelectedProject()) RunSheet(*project);
    return;
  }
  if (selected.kind != ArchiveEntryKind::Folder) return;
  std::string name = AskFolderName(selected.name);
  if (name.empty()) return;
  switch (RenameArchiveFolder(selected, name, current_, setup_.root)) {
    case FolderNameResult::Done: FillList({}); break;
    case FolderNameResult::Taken:
      platform::ShowError(StrFormat(Text(tid::kFolderNameTaken).c_str(), name.c_str()));
      break;
    case FolderNameResult::Empty:
    // An empty name and a failed rename share one message, while an unchanged name is passed over
    // silently.
    case FolderNameResult::Failed: platform::ShowError(Text(tid::kFolderNameInvalid)); break;
    case FolderNameResult::Unchanged: break;
  }
}

// Returns an empty string on Cancel, so callers treat a cancelled dialog and an empty name alike.
// A function in askFolderName replaces the dialog.
std::string CDialProjects::AskFolderName(const std::string& value) {
  if (askFolderName) return askFolderName(value).value_or(std::string());
  CDialInputName dialog(this);
  dialog.setWindowTitle(ToQ(Text(tid::kFolderNamePrompt)));
  dialog.SetTexts(Text(tid::kFolderNameLabel));
  dialog.Name = value;
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.Name;
}

void CDialProjects::OnDelete() {
  const ArchiveEntry selected = Selected();
  const bool folder = selected.kind == ArchiveEntryKind::Folder;
  if (!folder && selected.kind != ArchiveEntryKind::Project) return;
  const int folderQuestions[] = {tid::kFolderDeleteQuestion, tid::kFolderDeleteConfirm};
  // Both arrays must keep the same length: the ?: in the loop needs operands of one array type.
  const int projectQuestions[] = {tid::kProjectDeleteQuestion, tid::kProjectDeleteConfirm};
  // Asks twice, with No as the default, and stops at the first answer other than Yes.
  for (int question : folder ? folderQuestions : projectQuestions)
    if (platform::Ask(Text(question), platform::Buttons::YesNo, platform::Answer::No) != platform::Answer::Yes) return;
  if (!DeleteArchiveEntry(selected, setup_.root))
    platform::ShowError(StrFormat(Text(tid::kArchiveDeleteFailed).c_str(), selected.name.c_str()));
  // Also runs after a failed delete, so the list shows what is still on disk.
  FillList({});
}

// name comes back from the clone function and is used to select the new project.
void CDialProjects::OnClone() {
  const ArchiveEntry selected = Selected();
  std::string name, error;
  platform::WaitCursor wait;
  if (!CloneArchiveProject(selected, current_, setup_.root, name, error)) {
    platform::ShowError(StrFormat(Text(tid::kProjectCloneFailed).c_str(), selected.name.c_str(), error.c_str()));
    return;
  }
  FillList(name);
}

// Copying writes the project to the copy file and stores its name in the settings. If the export
// fails, the earlier name stays.
void CDialProjects::OnCopy() {
  const ArchiveEntry selected = Selected();
  std::string error;
  if (!ExportProjectFolder(selected.path, setup_.copyFile, error)) {
    platform::ShowError(StrFormat(Text(tid::kProjectExportFailed).c_str(), setup_.copyFile.c_str(), error.c_str()));
    return;
  }
  settings_.copiedName = selected.name;
  settings_.SaveCopiedName();
  // The copy file may have just come into being, which can enable Paste.
  UpdateButtons();
}

void CDialProjects::OnPaste() {
  if (!platform::paths::FileExists(setup_.copyFile)) return;
  // The name is loaded from the stored settings, not taken from settings_, so a copy made through
  // another instance of this dialog is pasted under its own name.
  ImportFile(setup_.copyFile, ArchiveSettings::Load(setup_.root).copiedName);
}

// Shared by Paste and Import. The name is the caller's proposal, held as a local copy, and serves
// for the message and the new selection.
void CDialProjects::ImportFile(const std::string& file, std::string name) {
  std::string error;
  bool ok = false;
  {
    // The block ends the wait cursor before a message box appears.
    platform::WaitCursor wait;
    ok = ImportProjectFile(file, name, current_, setup_.root, error);
  }
  if (!ok) {
    platform::ShowError(StrFormat(Text(tid::kProjectImportFailed).c_str(), file.c_str(), error.c_str()));
    return;
  }
  platform::ShowInfo(StrFormat(Text(tid::kProjectAddedToArchive).c_str(), name.c_str()));
  FillList(name);
}

void CDialProjects::OnExport() {
  const ArchiveEntry selected = Selected();
  if (selected.kind != ArchiveEntryKind::Project) return;
  bool singleFile = false;
  // The question is put for storage format 1 and up; below that the project is exported as a
  // folder without asking. No also means the folder export, whereas Cancel ends the command.
  if (ProjectStorageFormat(selected) >= 1) {
    const auto answer = platform::Ask(Text(tid::kExportSingleFileQuestion), platform::Buttons::YesNoCancel);
    if (answer == platform::Answer::Cancel) return;
    singleFile = answer == platform::Answer::Yes;
  }
  platform::FileRequest request;
  request.filters = {{platform::LoadText(tid::kFoamProjectFileFilter), {"*.vrfp"}}};
  request.defaultExtension = ".vrfp";
  // Proposes the project's name in the folder used last: a project "Wing" gives "Wing.vrfp".
  request.fileName = platform::InLastFolder(kProjectFileKind, selected.name + ".vrfp");
  const auto chosen = platform::UI().ChooseFileToSave(request);
  if (!chosen) return;
  // Remembered once a file is chosen, even if the export then fails.
  platform::RememberFolderOf(kProjectFileKind, *chosen);
  std::string error;
  bool ok = false;
  {
    platform::WaitCursor wait;
    ok = singleFile ? ExportProjectSingleFile(selected, setup_.scratch, *chosen, error)
                    : ExportProjectFolder(selected.path, *chosen, error);
  }
  if (!ok) platform::ShowError(StrFormat(Text(tid::kProjectExportFailed).c_str(), chosen->c_str(), error.c_str()));
}

void CDialProjects::OnImport() {
  platform::FileRequest request;
  request.filters = {{platform::LoadText(tid::kFoamProjectFileFilter), {"*.vrfp"}},
                     {platform::LoadText(tid::kVelkorProjectFileFilter), {"*.vrp"}},
                     {platform::LoadText(tid::kMoldProjectFileFilter), {"*.vrmp"}}};
  request.fileName = "*.vrfp";
  request.folder = platform::LastFolderFor(kProjectFileKind);
  const auto chosen = platform::UI().ChooseFilesToOpen(request);
  if (chosen.empty()) return;
  platform::RememberFolderOf(kProjectFileKind, chosen.front());
  // Takes the first chosen file and proposes its name without folder and extension, so "Wing.vrfp"
  // is imported as "Wing".
  ImportFile(chosen.front(), platform::paths::Stem(chosen.front()));
}

void CDialProjects::OnImportPan() {
  CDialImportPanWindow dialog(current_, this);
  {
    ChildRun child(childRunning_);
    dialog.exec();
  }
  // Goes by the imported name rather than the dialog's result, so an import counts however the
  // dialog was closed.
  if (!dialog.GetLastImportedName().empty()) FillList(dialog.GetLastImportedName());
}

void CDialProjects::OnNewFolder() {
  std::string name = AskFolderName({});
  if (name.empty()) return;
  switch (CreateArchiveFolder(name, current_, setup_.root)) {
    case FolderNameResult::Done: FillList({}); break;
    case FolderNameResult::Taken:
      platform::ShowError(StrFormat(Text(tid::kFolderNameTaken).c_str(), name.c_str()));
      break;
    case FolderNameResult::Failed:
      platform::ShowError(StrFormat(Text(tid::kFolderCreateFailed).c_str(), name.c_str()));
      break;
    // An empty name has already returned above; the remaining results need no message.
    default: break;
  }
}

// Changes current_ and shows that folder with nothing selected; reject stores it as the start
// folder for next time.
void CDialProjects::OnEnterFolder() {
  const ArchiveEntry selected = Selected();
  switch (selected.kind) {
    case ArchiveEntryKind::Root: current_ = setup_.root; break;
    case ArchiveEntryKind::Parent: current_ = ArchiveParentFolder(current_, setup_.root); break;
    case ArchiveEntryKind::Folder:
      // A folder outside the root is not entered, so the list stays within the archive.
      if (!IsInArchive(selected.path, setup_.root)) return;
      current_ = selected.path;
      break;
    default: return;
  }
  FillList({});
}

void CDialProjects::OnView3D() {
  platform::WaitCursor wait;
  auto project = OpenSelectedProject();
  if (!project) return;
  // Every stage runs: the sections and elements are built from the stored data.
  project->SetAllPagesDirty();
  ChildRun child(childRunning_);
  // Runs under the ChildRun, so commands and closing are refused until the preview returns.
  Load3DPreviewCache(*project, 0);
}

void CDialProjects::OnBrundelExchange() {
  auto project = OpenSelectedProject();
  if (!project) return;
  project->SetAllPagesDirty();
  if (!project->ValidateAllPages()) return;
  project->WriteBrundelExchange(0);
  // Refilling reads exchangeFiles again, which can change the project's icon.
  FillList(project->GetName());
}

void CDialProjects::OnMaterials() {
  CDialMaterials dialog(this);
  ChildRun child(childRunning_);
  dialog.exec();
}

// The Close button, Escape and the window's close box all end here. While a child window runs the
// request is ignored, and the view is not stored.
void CDialProjects::reject() {
  if (childRunning_) return;
  LogTrace("CDialProjects::OnCancel()");
  settings_.showPreview = showPreview_->isChecked() ? 1 : 0;
  settings_.currentFolder = current_;
  settings_.SaveView();
  // Restores the tolerance from before the dialog, or the one an export wizard left in
  // savedTolerance_.
  drawing::SetCurrentLinearTolerance(savedTolerance_);
  QDialog::reject();
}
