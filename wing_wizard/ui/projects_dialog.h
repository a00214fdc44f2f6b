#pragma once
// "Projects management" (dialog 130): the projects archive, also the
// program's start screen. Every decision is made by the plain functions of
// wing_wizard/projects_archive.h; this shows them and asks the user.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wing_wizard/projects_archive.h"

class CCadDrawing;
class CChildCadViewerWidget;
class CProgetto;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// Where the archive works; the program fills it from its folders.
struct ProjectsArchiveSetup {
  std::string root;       // the archive root
  std::string scratch;    // scratch copies of an export
  std::string copyFile;   // "~CopyPaste~.vrfp", kept from one run to the next
  std::function<void(QWidget*)> place;  // the dialog's place on screen
};

class CDialProjects : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 130;
  static constexpr int kList = 1000, kListLabel = 1918, kShowPreview = 1153, kPlaceholder = 1010;
  enum Command {
    kNewProject = 1001, kModify = 1002, kDelete = 1106, kClone = 1107, kCopy = 1441, kPaste = 1443,
    kExport = 1020, kImport = 2175, kImportPan = 2176, kNewFolder = 1003, kEnterFolder = 1108, kView3D = 1079,
    kDrawExport = 1151, kCamExport = 1152, kNewFoamCutting = 1154, kLoadFoamCutting = 1155, kMaterials = 1922,
    kBrundel = 1084, kClose = 2, kHelp = 9
  };

  explicit CDialProjects(ProjectsArchiveSetup setup, QWidget* parent = nullptr);
  ~CDialProjects() override;

  void FillList(const std::string& select);
  void UpdateButtons();
  void UpdatePreview();
  void RunCommand(int command);

  const std::string& CurrentFolder() const { return current_; }
  const std::vector<wing_wizard::ArchiveEntry>& Entries() const { return entries_; }
  // The selected row; kind None when nothing is selected.
  wing_wizard::ArchiveEntry Selected() const;
  QTreeWidget* List() const { return list_; }
  QPushButton* Button(int command) const;
  CChildCadViewerWidget* Preview() const { return viewer_; }
  const CCadDrawing* PreviewDrawing() const { return preview_.get(); }
  bool IsChildRunning() const { return childRunning_; }
  // Asks a folder name (default: the name dialog); nothing when cancelled.
  // Replaceable so scripted sessions can answer it.
  std::function<std::optional<std::string>(const std::string& value)> askFolderName;

 public slots:
  void reject() override;

 private:
  void OnNewProject();
  void OnModify();
  void OnDelete();
  void OnClone();
  void OnCopy();
  void OnPaste();
  void OnExport();
  void OnImport();
  void OnImportPan();
  void OnNewFolder();
  void OnEnterFolder();
  void OnView3D();
  void OnBrundelExchange();
  void OnMaterials();
  // The sheet run on the project; the list follows when it changed it.
  void RunSheet(CProgetto& project);
  // A project the wing code can open, else a message and null.
  std::unique_ptr<CProgetto> OpenSelectedProject();
  // The copy file imported (Paste) or a chosen file (Import) under name.
  void ImportFile(const std::string& file, std::string name);
  std::string AskFolderName(const std::string& value);
  void OnDoubleClick();

  ProjectsArchiveSetup setup_;
  wing_wizard::ArchiveSettings settings_;
  std::string current_;
  std::vector<wing_wizard::ArchiveEntry> entries_;
  double savedTolerance_ = 0.0;
  bool childRunning_ = false;
  std::unique_ptr<CCadDrawing> preview_;
  QTreeWidget* list_ = nullptr;
  QLabel* label_ = nullptr;
  QCheckBox* showPreview_ = nullptr;
  CChildCadViewerWidget* viewer_ = nullptr;
  std::vector<QPushButton*> buttons_;
};
