#pragma once
// The "Linetype setting" dialog: name, description, scale, lineweight, the
// solid and adjust switches, the pen elements and the symbols of one
// linetype, with a live preview. It works on the linetype it is given (the
// Linetypes manager hands it a copy).

#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>
#include <string>

#include "drawing/linetype.h"

namespace drawing {
class ShapeLibrary;
}
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace styles::ui {

// The first element is where the pattern starts: it never moves.
void ApplyElementFields(drawing::Linetype& linetype, int row, double x, double y, bool pen);
// A typed scale factor below 0.01 means the default 1.
double LinetypeScaleFromField(double value);

// What OK finds, in the order it checks.
enum class LinetypeCheck { kOk, kNameMissing, kNameExists, kSymbolScaleZero, kSymbolSpacingZero, kPatternLengthNull };
// kPatternLengthNull asks the user; the others refuse. The name is compared
// with the library only when it differs (without regard to case) from the
// name on entry.
LinetypeCheck CheckLinetype(const drawing::Linetype& linetype, const std::string& nameOnEntry,
                            const drawing::LinetypeTable* library, double linearTolerance);

class LinetypeSettingDialog : public QDialog {
 public:
  // The symbol chosen by the user, or nullopt when cancelled.
  using SymbolChooser = std::function<std::optional<std::string>()>;

  // isNew replaces the elements by a plain 5-unit dash. library: the
  // program's linetypes (duplicate names); symbols: the program's symbols.
  LinetypeSettingDialog(drawing::Linetype& linetype, bool isNew, const drawing::LinetypeTable* library,
                        const drawing::ShapeLibrary* symbols, QWidget* parent = nullptr);

  void SetNameEditable(bool editable);
  void SetPreviewScale(double scale);
  void SetSymbolChooser(SymbolChooser chooser) { chooser_ = std::move(chooser); }
  void accept() override;

  const QImage& Preview() const { return preview_; }
  void SelectElement(int row);
  void SelectSymbol(int row);

 private:
  void FillElementList(int select);
  void FillSymbolList(int select);
  void UpdateEnabling();
  void UpdatePatternLabel();
  void ApplyElement();
  void ApplySymbol();
  void OnElementSelected();
  void OnSymbolSelected();
  void AddElement();
  void RemoveElement();
  void AddSymbol();
  void RemoveSymbol();
  void ChooseSymbol();
  void UpdatePreview();
  int SelectedRow(const QTreeWidget* list) const;

  drawing::Linetype& linetype_;
  const drawing::LinetypeTable* library_;
  const drawing::ShapeLibrary* symbols_;
  std::string nameOnEntry_;
  double previewScale_ = 1.0;
  SymbolChooser chooser_;
  bool fillingElement_ = false;
  bool fillingSymbol_ = false;
  QLineEdit* name_ = nullptr;
  QLineEdit* description_ = nullptr;
  QLineEdit* scale_ = nullptr;
  QLineEdit* lineweight_ = nullptr;
  QCheckBox* solid_ = nullptr;
  QCheckBox* adjust_ = nullptr;
  QTreeWidget* elements_ = nullptr;
  QLabel* patternLength_ = nullptr;
  QPushButton* addElement_ = nullptr;
  QPushButton* removeElement_ = nullptr;
  QCheckBox* pen_ = nullptr;
  QLineEdit* x_ = nullptr;
  QLineEdit* y_ = nullptr;
  QTreeWidget* symbolList_ = nullptr;
  QPushButton* addSymbol_ = nullptr;
  QPushButton* removeSymbol_ = nullptr;
  QLabel* symbolName_ = nullptr;
  QLineEdit* symbolScale_ = nullptr;
  QLineEdit* symbolOffset_ = nullptr;
  QLineEdit* symbolSpacing_ = nullptr;
  QLineEdit* symbolAngle_ = nullptr;
  QCheckBox* align_ = nullptr;
  QLabel* thumbnail_ = nullptr;
  QLabel* frame_ = nullptr;
  QImage preview_;
};

}  // namespace styles::ui
