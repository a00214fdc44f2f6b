#pragma once
// What the tool database dialogs decide, without widgets: which file is the
// current database, the tree edits on it, when it may be saved, the texts of
// the description panel and the checks of the tool dialog.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cam/cam_tool.h"
#include "geometry/point2d.h"

class CSettingsFile;

namespace cam {

// The folder of the tool databases ("ToolsDB/" of the user's data). The
// program installs where to find it before start-up has made the folder.
void SetToolDatabaseFolder(std::function<std::string()> folder);
std::string ToolDatabaseFolder();
// "Cam"/"ActualFileNameToolsDB", else "Default.too" in the database folder.
std::string CurrentToolDatabasePath(CSettingsFile& settings);

class ToolDatabase {
 public:
  // Loads the file; a missing one starts an empty database under that path.
  void Open(const std::string& path);
  const std::string& Path() const { return path_; }
  CCamToolList& Top() { return top_; }
  // The list a record's children live in; the top level for null.
  CCamToolList& ChildrenOf(CCamTool* parent) { return parent ? *parent->children : top_; }
  // False when the file existed but could not be read to its end: saving
  // would then drop what was not read.
  bool LoadedWhole() const { return loadedWhole_; }
  bool Changed() const { return changed_; }

  // Appends a copy to the parent's children; returns the stored record.
  CCamTool* Add(CCamTool* parent, const CCamTool& record);
  // Appends a deep copy of the parent's child at index to the same list.
  CCamTool* Copy(CCamTool* parent, int index);
  // Removes the child at index with its own children, after asking when it
  // has any; false when kept.
  bool Remove(CCamTool* parent, int index);
  void MarkChanged() { changed_ = true; }
  // Appends copies of the top level of another database file.
  bool Import(const std::string& path);

  enum class SaveResult { Saved, Declined, Failed };
  // Writes to the current path; a database not read whole is written only
  // when the user says so.
  SaveResult Save();
  // OK of the dialog: the selected record's flag alone set, then saved.
  SaveResult Confirm(CCamTool* selected);
  // Before another database is chosen: asks whether to save the changes
  // (saving on yes); the changes count as dealt with either way.
  void OfferToSaveChanges();
  // Makes path the current database and remembers it in the settings.
  void SwitchTo(const std::string& path, CSettingsFile& settings);

 private:
  std::string path_;
  CCamToolList top_;
  bool loadedWhole_ = true;
  bool changed_ = false;
};

// Group 0, a tool its type + 1, at most 8.
int ToolTreeImage(const CCamTool& record);

// The description panel of a selected tool.
struct ToolPanelTexts {
  std::string description, notes, typeName, number, diameter, stepdown, stepover, spindle, feed, plunge;
};
ToolPanelTexts DescribeTool(const CCamTool& tool);

// The unit names of the two unit combos.
std::vector<std::string> ToolLengthUnitNames();
std::vector<std::string> ToolRateUnitNames();
// Decimals of the tool dialog: lengths 5 in inches else 2; rates 2 for
// "mm/min" and "m/min", 4 for "inch/sec", 3 otherwise.
int ToolLengthDecimals(const CCamTool& tool);
int ToolRateDecimals(const CCamTool& tool);

// One shape-parameter row of the tool dialog.
struct ToolShapeRow {
  int label = 0;                  // string id
  double CCamTool::* field = nullptr;
  bool angle = false;             // degrees, not converted
  bool computed = false;          // the flute length, read-only
};
// The rows of a type, in the dialog's order (at most four).
std::vector<ToolShapeRow> ToolShapeRows(int type);

// The first value of the tool dialog that OK refuses: its message and edit.
struct ToolValueError {
  int message = 0;
  int control = 0;
};
std::optional<ToolValueError> CheckToolValues(const CCamTool& tool);

// The profile as polylines in millimetres (x from the axis, y above the tip);
// empty when the type's parameters give no shape.
std::vector<std::vector<CPoint2D>> ToolProfilePolylines(const CCamTool& tool);

}  // namespace cam
