#pragma once
// The option sheets of the CAD and CAM windows edit the program-wide
// CadCamSettings in place: a page writes into the record when it is left
// (colours at once), the sheet keeps a backup it restores on Cancel, and OK
// and Apply push the record to every open drawing of the sheet's kind.
// Here: the page tables and rules, the backup and the apply step, the
// generic page and sheet; each window adds its own sheet.

#include <QPointer>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/context_dialog.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing/qvx_curves.h"

class CCadDrawing;
class CDialColor;
class CQvxCurves;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace drawing_window {

enum class OptionRule {
  Swatch,         // a colour, edited at once by the colour dialog
  PaletteSwatch,  // a palette index of the view's drawing
  HalfSize,       // pixels: shown twice the stored value, stored halved, at least minimum
  Integer,        // stored as typed
  AtLeast,        // stored as typed, at least minimum
  Check,          // a check box
  Decimal2,       // a positive number with 2 decimals
  Truncated2,     // a positive number with 2 decimals, stored as an integer
  Choice,         // a drop-down list of firstTextId.. (choiceCount items): the index
  Transparency,   // a drop-down list of the multiples of 5 up to 100: the number
  FontName,       // the installed fonts
  RightButton,    // the two radio buttons id and secondId: the index
  LinePattern,    // the view's drawing's global line pattern length, 4 decimals, at least 0.01
};

// One control of a page and the field it edits.
struct OptionField {
  int id = 0;
  const char* label = "";
  int labelText = 0;  // the label in the string table, in place of label
  OptionRule rule = OptionRule::Integer;
  int32_t CadCamSettings::*integer = nullptr;
  ColorRef CadCamSettings::*colour = nullptr;
  double CadCamSettings::*real = nullptr;
  std::string CadCamSettings::*text = nullptr;
  int minimum = 0;
  int firstTextId = 0, choiceCount = 0;
  int secondId = 0;
  // The control is enabled only while this check box (or, for the right
  // button's delay, its second radio button) is on.
  int enabledBy = 0;
};

// A global line pattern length below this is stored as this.
inline constexpr double kMinimumLinePattern = CQvxCurves::kLeastLinePatternLength;

// Typed text as a number: the user's decimal separator; not a number reads as 0.
double ReadOptionNumber(std::string_view text);
// What the control of an edit rule shows for the record.
std::string ShownText(const CadCamSettings& s, const OptionField& f);
// Stores what was typed by the field's rule; never refuses.
void StoreText(CadCamSettings& s, const OptionField& f, std::string_view text);
std::string ShownLinePattern(const CQvxCurves& collection);
void StoreLinePattern(CQvxCurves& collection, std::string_view text);

// The pages, control by control, and the rows the CAD and CAM pages share.
std::vector<OptionField> JoinFields(std::initializer_list<std::span<const OptionField>> parts);
std::span<const OptionField> SharedViewFields();   // command-line font, display switches and sizes
std::span<const OptionField> CursorSizeFields();   // cross-hair, pick box, aperture
std::span<const OptionField> RightButtonFields();  // right button action and its delay
std::span<const OptionField> BandingField();
std::vector<OptionField> CadViewPageFields();
std::vector<OptionField> CadCursorPageFields();
std::vector<OptionField> SnapsPageFields();  // CAD and CAM
std::vector<OptionField> CadMorePageFields();

// The backup of a sheet.
class OptionsBackup {
 public:
  explicit OptionsBackup(CadCamSettings& record) : record_(record), backup_(record) {}
  void Take() { backup_ = record_; }
  // Takes the backup again; true when "MaxNumUndo" changed since the last.
  bool TakeForApply();
  void Restore() { record_ = backup_; }
  const CadCamSettings& Backup() const { return backup_; }

 private:
  CadCamSettings& record_;
  CadCamSettings backup_;
};

// One open drawing the apply step reaches, and what refreshes its views
// (command line brush and font, redraw).
struct OpenOptionsDrawing {
  CCadDrawing* drawing = nullptr;
  std::function<void(const CadCamSettings&)> refreshViews;
};

// The apply step on open drawings: the undo limit when it changed, every
// entity regenerated, the views refreshed. The CAM sheet also gives each
// drawing's first entity, the material block, its fill colour and
// transparency.
void ApplyOptionsToDrawings(const std::vector<OpenOptionsDrawing>& drawings, const CadCamSettings& s,
                            bool undoLimitChanged, bool camMaterialBlock);

// Picks a colour (nullopt when cancelled); tests replace the standard dialog.
using OptionColourChooser = std::function<std::optional<ColorRef>(ColorRef initial, QWidget* parent)>;
// Picks a palette index of a drawing's palette.
using OptionPaletteChooser = std::function<std::optional<int>(CDialColor& palette, int initial, QWidget* parent)>;
void SetOptionColourChooser(OptionColourChooser chooser);

// What a page works on besides the record.
struct OptionsPageContext {
  CQvxCurves* collection = nullptr;  // the line pattern length
  CDialColor* palette = nullptr;     // palette swatches
};

class OptionsSheet;

// A page built from its table.
class OptionsPage : public CContextPropertyPage {
  Q_OBJECT
 public:
  OptionsPage(int templateId, QString title, std::vector<OptionField> fields, OptionsPageContext context,
              std::function<void(CadCamSettings&)> reset = {}, QWidget* parent = nullptr);
  const QString& Title() const { return title_; }
  // Controls from the record.
  void Load();
  // The controls into the record (leaving the page).
  void Store();
  // The page's "Reset" (id 1336).
  void Reset();
  // Repaints swatches.
  void RefreshSwatches();
  void OnSwatchClicked(const OptionField& f);
  void SetSheet(OptionsSheet* sheet) { sheet_ = sheet; }

 private:
  void UpdateEnabled();
  QWidget* Control(int id) const;

  QString title_;
  std::vector<OptionField> fields_;
  OptionsPageContext context_;
  std::function<void(CadCamSettings&)> reset_;
  std::map<int, QWidget*> controls_;
  OptionsSheet* sheet_ = nullptr;
};

// A sheet of option pages with OK, Cancel, Apply and Help.
class OptionsSheet : public CContextPropertySheet {
  Q_OBJECT
 public:
  static constexpr int kCaptionId = 488;

  explicit OptionsSheet(QWidget* parent = nullptr);
  void AddOptionsPage(OptionsPage* page);
  OptionsPage* Page(int index) const;
  // Backup, run, apply on OK, restore otherwise.
  int DoModal();
  // The sheet's apply step (the Apply button, and OK).
  void ApplyToOpenDrawings();
  // What ApplyToOpenDrawings reaches; set by the sheet of each kind.
  virtual std::vector<OpenOptionsDrawing> OpenDrawings() const = 0;
  virtual bool AppliesMaterialBlock() const { return false; }
  void OnApply();
  void accept() override;
  void reject() override;
  OptionsBackup& Backup() { return backup_; }

 private:
  void OnCurrentChanged(int index);
  std::vector<OptionsPage*> pages_;
  QPointer<OptionsPage> current_;
  OptionsBackup backup_;
  bool running_ = false;
};

}  // namespace drawing_window
