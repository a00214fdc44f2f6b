#pragma once
// The tool database dialogs: the database tree (513), a group's name and
// notes (514) and one tool (515). What they decide lives in
// cam/tool_database.h.

#include <QDialog>
#include <QWidget>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "cam/cam_tool.h"
#include "cam/tool_database.h"
#include "geometry/point2d.h"

class CEditDouble;
class CEditDoublePos;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;


// A tool's profile fitted into the control with a 10-pixel margin.
class CToolProfileView : public QWidget {
 public:
  CToolProfileView(QWidget* parent, int id);
  void SetTool(const CCamTool* tool);
  bool IsEmpty() const { return lines_.empty(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<std::vector<CPoint2D>> lines_;
};

class CDialToolGroup : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 514, kName = 1002, kNotes = 1342;
  CDialToolGroup(const std::string& name, const std::string& notes, QWidget* parent = nullptr);
  // The name and notes as typed (after OK).
  std::string Name() const;
  std::string Notes() const;

 private:
  QLineEdit* name_;
  QPlainTextEdit* notes_;
  QPushButton* ok_;
};

class CDialEditTool : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 515;
  static constexpr int kDescription = 1106, kType = 2169, kNumber = 1031, kUnits = 2171, kRateUnits = 2172,
                       kNotes = 1149, kTypePicture = 1102, kProfile = 1038, kDiameter = 2173, kStepdown = 2174,
                       kStepover = 2179, kSpindle = 2180, kFeed = 2181, kFeedLabel = 1059, kPlunge = 2182,
                       kPlungeLabel = 1013;
  static constexpr int kRowLabels[4] = {1011, 1052, 1053, 1012};
  static constexpr int kRowEdits[4] = {2175, 2176, 2177, 2178};

  // Works on a copy of tool; Tool() is the edited one after OK.
  explicit CDialEditTool(const CCamTool& tool, QWidget* parent = nullptr);
  const CCamTool& Tool() const { return tool_; }
  void accept() override;

 private:
  void ShowRows();
  void SetUnits();
  void Fill(const QWidget* keep = nullptr);
  void ReadBack();
  void OnValueEdited(QWidget* typing);
  void UpdateOk();

  CCamTool tool_;
  // The text each edit was last filled with: an edit still showing it keeps
  // the stored value, so a rounded display never rounds the tool.
  std::map<const QWidget*, QString> written_;
  int filling_ = 0;
  int lengthDecimals_ = 2, rateDecimals_ = 3;
  std::vector<cam::ToolShapeRow> rows_;
  QLineEdit* description_;
  QComboBox* type_;
  QLineEdit* number_;
  QComboBox* units_;
  QComboBox* rateUnits_;
  QPlainTextEdit* notes_;
  QLabel* typePicture_;
  CToolProfileView* profile_;
  CEditDoublePos* diameter_;
  CEditDoublePos* stepdown_;
  CEditDoublePos* stepover_;
  CEditDoublePos* spindle_;
  CEditDoublePos* feed_;
  CEditDoublePos* plunge_;
  QLabel* feedLabel_;
  QLabel* plungeLabel_;
  QLabel* rowLabels_[4];
  CEditDoublePos* rowEdits_[4];
  QPushButton* ok_;
};

class CDialToolDatabase : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 513;
  static constexpr int kTree = 2160, kAddGroup = 2161, kAddTool = 2162, kEdit = 1021, kDelete = 1106, kCopy = 2165,
                       kBrowse = 2166, kImport = 2167, kSaveAs = 2168, kPath = 2183, kProfile = 1010,
                       kFirstPanelValue = 2184;
  // The panel's value labels: description, notes, type, number, diameter,
  // stepdown, stepover, spindle, feed, plunge.
  static constexpr int kPanelValues = 10;

  // Opens the current database; in selection mode OK picks a tool.
  explicit CDialToolDatabase(QWidget* parent = nullptr, bool selectionMode = false);
  cam::ToolDatabase& Database() { return database_; }
  const CCamTool& SelectedTool() const { return selectedTool_; }
  QTreeWidget* Tree() const { return tree_; }
  void accept() override;

  void OnAddGroup();
  void OnAddTool();
  void OnEdit();
  void OnCopy();
  void OnDelete();
  void OnBrowse();
  void OnImport();
  void OnSaveAs();

 private:
  void FillTree();
  QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, CCamTool* record, QTreeWidgetItem** selected);
  static CCamTool* RecordOf(const QTreeWidgetItem* item);
  void DecorateItem(QTreeWidgetItem* item, const CCamTool& record);
  void ShowPanel();
  void UpdateButtons();
  void OnDoubleClick(QTreeWidgetItem* item);

  cam::ToolDatabase database_;
  bool selectionMode_;
  bool initialised_ = false;
  CCamTool selectedTool_;
  QTreeWidget* tree_;
  QLabel* path_;
  QLabel* panel_[kPanelValues];
  void FitPanelValues();
  CToolProfileView* profile_;
  QPushButton* addGroup_;
  QPushButton* addTool_;
  QPushButton* edit_;
  QPushButton* delete_;
  QPushButton* copy_;
  QPushButton* ok_;
};

// The management dialog of the CAM window's "Tool database" command.
void RunToolDatabase(QWidget* parent);
// The database in selection mode: on OK the chosen tool is copied into tool.
bool PickToolFromDatabase(QWidget* parent, CCamTool& tool);
// "Edit Tool" on a copy of tool; kept on OK (its child list untouched).
bool EditTool(QWidget* parent, CCamTool& tool);
