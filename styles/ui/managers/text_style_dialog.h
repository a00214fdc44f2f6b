#pragma once
// The "Text style" dialog: name, font, font style, height, mirror switches,
// width factor and oblique angle of one text style, with a preview of a
// sample text. It edits a copy; the style handed in changes only on OK.

#include <QDialog>
#include <QImage>
#include <string>

#include "styles/text_style.h"

class CComboBoxSuper;
class QCheckBox;
class QLabel;
class QLineEdit;
class QComboBox;

namespace styles::ui {

// What the fields hold, as typed.
struct TextStyleFields {
  std::string name;
  std::string font;  // empty: no font item selected (the style keeps its own)
  int fontStyle = 0;
  double height = 0.0;
  double widthFactor = 1.0;
  double obliqueDegrees = 0.0;
  bool backwards = false;
  bool upsideDown = false;
};

inline constexpr double kLeastWidthFactor = 0.1;
inline constexpr double kMostWidthFactor = 20.0;
inline constexpr double kMostObliqueDegrees = 60.0;

// Writes the fields into the style: a negative height taken as positive, the
// width factor limited to 0.1 .. 20, the oblique angle to +-60 degrees.
void ApplyTextStyleFields(const TextStyleFields& fields, TextStyle& style);
// 0 when the name may be kept, else the number of the message that refuses
// it: empty, or new (without regard to case) and already in the library.
int CheckTextStyleName(const std::string& name, const std::string& nameOnEntry, const TextStyleTable* library);

class TextStyleDialog : public QDialog {
 public:
  // library: the program-wide text styles the name is checked against (may be null).
  TextStyleDialog(TextStyle& style, const TextStyleTable* library, QWidget* parent = nullptr);

  void accept() override;
  // The working copy with the fields applied (what the preview shows).
  const TextStyle& Working();
  // The preview picture as last painted.
  const QImage& Preview() const { return preview_; }
  void UpdatePreview();

 private:
  void FillFontCombo();
  void FillFontStyleCombo();
  TextStyleFields ReadFields() const;

  TextStyle& style_;
  TextStyle working_;
  const TextStyleTable* library_;
  std::string nameOnEntry_;
  QLineEdit* name_ = nullptr;
  CComboBoxSuper* font_ = nullptr;
  QComboBox* fontStyle_ = nullptr;
  QLineEdit* height_ = nullptr;
  QLineEdit* widthFactor_ = nullptr;
  QLineEdit* oblique_ = nullptr;
  QLineEdit* sample_ = nullptr;
  QCheckBox* backwards_ = nullptr;
  QCheckBox* upsideDown_ = nullptr;
  QLabel* frame_ = nullptr;
  QImage preview_;
};

}  // namespace styles::ui
