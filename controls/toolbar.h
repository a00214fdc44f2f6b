#pragma once
// The customisable toolbars of the main window: buttons with three text
// options and two image sizes, a button layout and both options kept in the
// profile, a context menu of the related toolbars, controls in button slots
// (hidden while the bar is docked on the left or right), and a bar docked on
// the left or right laid out as a block of several buttons per row, at most
// 200 pixels wide. Toolbars are numbered in the order they are made; a saved
// state belongs to the toolbar of its number.

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QToolBar>
#include <map>
#include <string>
#include <vector>

#include "controls/toolbar_rules.h"
#include "platform/command_ids.h"

class QComboBox;
class QListWidget;
class QMainWindow;
class QMenu;
class QWidgetAction;

namespace platform {
class ProfileStore;
}

// One button as the program defines it.
struct ToolBarButton {
  ToolBarButton() = default;
  ToolBarButton(int c, std::string text, QImage picture = {}, QIcon themed = {})
      : command(c), commandText(std::move(text)), image(std::move(picture)), icon(std::move(themed)) {}

  int command = 0;          // 0: a separator
  std::string commandText;  // "description\ntooltip"; the part after the last break names the button
  QImage image;             // drawn in the classic greys, which follow the user's colours
  QIcon icon;               // used as it is when there is no classic image
};

struct ToolButtonRecord {
  int command = 0;
  int image = -1;
  std::string text;
  bool initiallyVisible = true;
};

class CToolBarEx : public QToolBar {
  Q_OBJECT
 public:
  // What a slot control is made as.
  enum class SlotKind { LayerPicker, LayerPickerCam, SuperCombo, Combo, Edit, Button, Window };

  explicit CToolBarEx(QWidget* parent = nullptr);
  ~CToolBarEx() override;

  // Numbers start again at 1 for the toolbars of a new main window.
  static void ResetNumbering();
  int Number() const { return number_; }
  // "ToolBarEx<number>", the name of the bar's record in the profile.
  std::string ProfileValueName() const;
  // Null: the program's profile.
  void SetProfile(platform::ProfileStore* profile) { profile_ = profile; }

  // Remembers the id (also the bar's id) and makes the buttons.
  bool LoadToolBarResource(int resourceId, const std::vector<ToolBarButton>& buttons);
  int ResourceId() const { return resourceId_; }
  void SetRelatedTitles(std::vector<std::string> titles) { related_ = std::move(titles); }
  const std::vector<std::string>& RelatedTitles() const { return related_; }

  void InitCustomization(bool redraw);
  void ApplyTextOption(int option, bool redraw);
  void ApplyIconOption(int option, bool redraw);
  int GetTextOption() const { return textOption_; }
  int GetIconOption() const { return iconOption_; }
  bool SaveBarState();
  // A missing, damaged or foreign record leaves the bar as built.
  bool RestoreBarState();
  // The buttons of the customise dialog's Reset: the initial ones, no text labels, small icons.
  void Reset();
  void Customize();

  // Buttons in order, 0 for separators.
  const std::vector<int>& ButtonLayout() const { return layout_; }
  void SetButtonLayout(const std::vector<int>& commands);
  const std::vector<ToolButtonRecord>& Records() const { return records_; }
  bool HasCommand(int command) const;
  QAction* ActionFor(int command) const;

  // Slot controls.
  QWidget* CreateToolbarCombo(SlotKind kind, const QString& text, QSize size, int command);
  void PlaceControl(QWidget* control, QSize size, int command);
  QWidget* SlotControl(int command) const;
  void SetHideControlsWhenVertical(bool on);
  bool IsDockedVertically() const;
  // Width of the block the bar becomes when docked on the left or right.
  int BlockWidth() const { return blockWidth_; }
  int BlockColumns() const { return blockColumns_; }

  // The context menu (caller owns it): the related toolbars, a separator and
  // the bar's "Customize..." entry (IsCustomizeEntry).
  QMenu* CreateBarsMenu(QWidget* parent);
  static bool IsCustomizeEntry(const QAction* action);

 signals:
  void commandTriggered(int command);

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
  void changeEvent(QEvent* e) override;
  // Runs the customise dialog modally.
  virtual void RunCustomizeDialog(QDialog& dialog);

 private:
  void Rebuild();
  void ReleaseBlock();
  void ReloadImages();
  QMainWindow* Frame() const;
  int FloatingWidth() const;

  bool hideControlsWhenVertical_ = true;
  int textOption_ = -1;
  int iconOption_ = -1;
  int number_;
  int resourceId_ = 0;
  platform::ProfileStore* profile_ = nullptr;
  std::vector<ToolButtonRecord> records_;
  std::vector<QImage> images_;
  std::map<int, QAction*> actions_;
  std::map<int, QWidget*> controls_;
  std::map<int, QWidgetAction*> slotActions_;
  std::vector<int> layout_;
  std::vector<std::string> related_;
  QWidgetAction* blockAction_ = nullptr;
  int blockWidth_ = 0;
  int blockColumns_ = 0;
  bool rebuilding_ = false;
};

// The customise dialog: the bar's buttons (checked ones shown, in order), the
// text option and Reset. Changes apply to the bar at once.
class CCustomizeDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTextOptionsCombo = 1000;
  explicit CCustomizeDialog(CToolBarEx& bar, QWidget* parent = nullptr);

  QListWidget* ButtonList() const { return list_; }
  QComboBox* TextOptions() const { return textCombo_; }
  int GetTextOption() const { return textOption_; }
  int GetIconOption() const { return iconOption_; }
  void SetButtonShown(int row, bool shown);
  void MoveButton(int row, int delta);
  void ResetBar();

 private:
  void Fill();
  void ApplyList();

  CToolBarEx& bar_;
  QListWidget* list_;
  QComboBox* textCombo_;
  int textOption_;
  int iconOption_;
  bool filling_ = false;
};

namespace controls {
// Command ids of the format toolbars' slots.
inline constexpr int kLayerPickerSlot = platform::command_id::kLayerPickerSlot;
inline constexpr int kLineColorSlot = platform::command_id::kLineColorSlot;
inline constexpr int kHatchColorSlot = platform::command_id::kHatchColorSlot;
inline constexpr int kHatchTransparencySlot = platform::command_id::kHatchTransparencySlot;
// The slot controls of a format toolbar: the layer picker (the CAM one for a
// CAM bar), the line colour combo and, on the CAD bar, the hatch fill colour
// and transparency combos; narrower below a screen width of 1024.
void CreateFormatToolbarControls(CToolBarEx& bar, bool cad, int screenWidth);

// The frame's toolbar of that id: shows (1), records as hidden (2), toggles
// (-1), hides (0), restores the recorded state (-2) or hides without
// recording (-3). Returns the bar, null when there is none.
CToolBarEx* ShowFrameToolBar(QMainWindow& frame, int id, int mode);
CToolBarEx* FindFrameToolBar(QMainWindow& frame, int id);
// The docking of the frame's toolbars, in the profile.
bool SaveFrameToolBarLayout(QMainWindow& frame, platform::ProfileStore* profile = nullptr);
bool RestoreFrameToolBarLayout(QMainWindow& frame, platform::ProfileStore* profile = nullptr);
}  // namespace controls
