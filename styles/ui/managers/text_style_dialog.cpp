/*
 * Edits one text style through a working copy. ReadFields collects the widgets,
 * ApplyTextStyleFields limits the values and writes them into working_, and Working ties the two
 * together. The preview and accept both go through Working, so the limits seen in the picture are
 * the ones that get stored. The caller's style is written at a single place, the end of accept,
 * after CheckTextStyleName has let the name pass.
 */
#include "styles/ui/managers/text_style_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/combo_box_super.h"
#include "display/qt/qt_painter.h"
#include "display/style_previews.h"
#include "display/text_entity.h"
#include "drawing/qvx_curves.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "styles/ui/dialog_fields.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace styles::ui {

namespace {





// Matches the 16 x 16 pictures made by FontIcon.
constexpr int kFontItemHeight = 16;
constexpr int kPreviewWidth = 360, kPreviewHeight = 120;
// Images of the font list: 0 outline fonts, 2 engraving fonts (1 unused).
constexpr int kOutlineFontImage = 0, kEngravingFontImage = 2;

QPixmap FontIcon(const QString& letters, const QColor& colour) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setPen(colour);
  QFont f = painter.font();
  f.setPixelSize(10);
  f.setBold(true);
  painter.setFont(f);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letters);
  return p;
}

}  // namespace

void ApplyTextStyleFields(const TextStyleFields& f, TextStyle& style) {
  style.name = f.name;
  // No font item selected means the style keeps the font it has.
  if (!f.font.empty()) style.font = f.font;
  style.fontStyle = static_cast<uint8_t>(std::clamp(f.fontStyle, 0, 3));
  style.height = static_cast<float>(std::fabs(f.height));
  style.widthFactor = static_cast<float>(std::clamp(f.widthFactor, kLeastWidthFactor, kMostWidthFactor));
  const double degrees = std::clamp(f.obliqueDegrees, -kMostObliqueDegrees, kMostObliqueDegrees);
  style.obliqueAngle = static_cast<float>(degrees * std::numbers::pi / 180.0);
  style.backwards = f.backwards ? 1 : 0;
  style.upsideDown = f.upsideDown ? 1 : 0;
}

// The comparison with the name on entry comes before the lookup, so a style that is itself in the
// library can keep its name or change only its case, as from "Notes" to "NOTES". An empty name is
// refused even if the style came in without one. With a null library only the empty name is
// refused.
int CheckTextStyleName(const std::string& name, const std::string& nameOnEntry, const TextStyleTable* library) {
  if (name.empty()) return platform::text_id::kTextStyleNameRequired;
  if (!platform::text::EqualsNoCase(name, nameOnEntry) && library && library->FindByName(name) >= 0)
    return platform::text_id::kTextStyleExists;
  return 0;
}

// The dialog holds a reference to the style and a plain pointer to the library, so both must
// outlive it. nameOnEntry_ is a copy, since the name check needs the old name after the field has
// been edited.
TextStyleDialog::TextStyleDialog(TextStyle& style, const TextStyleTable* library, QWidget* parent)
    : QDialog(parent), style_(style), working_(style), library_(library), nameOnEntry_(style.name) {
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kTextStyleTitle)));
  setObjectName("id364");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int row = 0;
  // Puts label and widget side by side and moves row on, so the order of the calls is the order on
  // screen.
  const auto addRow = [&](const QString& label, QWidget* w) {
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(w, row++, 1);
  };
  name_ = Named(new QLineEdit(platform::qt::ToQ(style.name), this), 1002);
  // The style called exactly "Standard" cannot be renamed. ReadFields still reads the disabled
  // field, so the name passes through unchanged.
  name_->setEnabled(style.name != "Standard");
  addRow(platform::qt::ToQ(platform::LoadText(platform::text_id::kTextStyleNameLabel)), name_);
  font_ = new CComboBoxSuper(this, 1895);
  Named(font_, 1895);
  font_->SetItemHeight(kFontItemHeight);
  // The order of these three calls fixes the image numbers 0, 1 and 2 that kOutlineFontImage and
  // kEngravingFontImage refer to. Taking out the middle one would shift the engraving picture to
  // 1.
  font_->imageList.Add(FontIcon("T", Qt::darkBlue));
  font_->imageList.Add(FontIcon("S", Qt::darkGray));
  font_->imageList.Add(FontIcon("E", Qt::darkRed));
  addRow(platform::qt::ToQ(platform::LoadText(platform::text_id::kTextStyleFontLabel)), font_);
  fontStyle_ = Named(new QComboBox(this), 1896);
  addRow(platform::qt::ToQ(platform::LoadText(platform::text_id::kTextStyleFontStyleLabel)), fontStyle_);
  height_ = Named(new QLineEdit(QString::number(style.height, 'f', 2), this), 1897);
  addRow(platform::qt::ToQ(platform::LoadText(platform::text_id::kTextStyleHeightLabel)), height_);
  widthFactor_ = Named(new QLineEdit(QString::number(style.widthFactor, 'f', 2), this), 1898);
  addRow(platform::qt::ToQ(platform::LoadText(platform::text_id::kTextStyleWidthFactor)), widthFactor_);
  // Shown in degrees but stored in radians; ApplyTextStyleFields converts back.
  oblique_ = Named(new QLineEdit(QString::number(style.obliqueAngle * 180.0 / std::numbers::pi, 'f', 1), this), 1899);
  addRow(platform::qt::ToQ(platform::LoadText(platform::text_id::kTextStyleObliqueAngle)), oblique_);
  upsideDown_ = Named(new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kTextStyleUpsideDown)), this), 1141);
  upsideDown_->setChecked(style.upsideDown != 0);
  backwards_ = Named(new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kTextStyleBackwards)), this), 1142);
  backwards_->setChecked(style.backwards != 0);
  grid->addWidget(upsideDown_, row, 0);
  grid->addWidget(backwards_, row++, 1);
  layout->addLayout(grid);

  auto* previewRow = new QHBoxLayout;
  sample_ = Named(new QLineEdit("Aa%%uBcCc%%uDdEeFf 012", this), 1900);
  auto* update = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kTextStyleUpdatePreview)), this), 1003);
  previewRow->addWidget(sample_);
  previewRow->addWidget(update);
  layout->addLayout(previewRow);
  frame_ = Named(new QLabel(this), 1010);
  frame_->setFixedSize(kPreviewWidth, kPreviewHeight);
  layout->addWidget(frame_);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  platform::qt::UseProgramButtonTexts(*box);
  Named(box->button(QDialogButtonBox::Ok), 1);
  Named(box->button(QDialogButtonBox::Cancel), 2);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &TextStyleDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &TextStyleDialog::reject);

  // The lists are filled before the signals are connected, because filling changes the current
  // index and would repaint the preview along the way. One UpdatePreview at the end draws the
  // first picture, once all the widgets it reads exist.
  FillFontCombo();
  FillFontStyleCombo();
  const auto repaint = [this] { UpdatePreview(); };
  connect(font_, &QComboBox::currentIndexChanged, this, repaint);
  connect(fontStyle_, &QComboBox::currentIndexChanged, this, repaint);
  // The height field is not connected because the preview uses a fixed height. A changed sample
  // text shows at the next repaint, which the update button can force.
  connect(widthFactor_, &QLineEdit::textChanged, this, repaint);
  connect(oblique_, &QLineEdit::textChanged, this, repaint);
  connect(upsideDown_, &QCheckBox::clicked, this, repaint);
  connect(backwards_, &QCheckBox::clicked, this, repaint);
  connect(update, &QPushButton::clicked, this, repaint);
  UpdatePreview();
}

void TextStyleDialog::FillFontCombo() {
  font_->clear();
  for (const QString& family : QFontDatabase::families()) {
    // The count before the insertion is the row the new family gets, which SetItemImage needs
    // below.
    const int index = font_->count();
    font_->addItem(family);
    // Fonts that only come in fixed sizes get no picture.
    if (!QFontDatabase::isScalable(family)) continue;
    font_->SetItemImage(index, GetEngravingFontKind(family.toStdString()) != 0 ? kEngravingFontImage
                                                                               : kOutlineFontImage);
  }
  const QString current = platform::qt::ToQ(style_.font);
  // findText matches the whole text with regard to case, so a font spelled differently from the
  // installed family gets a row of its own.
  int at = font_->findText(current);
  if (at < 0 && !current.isEmpty()) {
    // A font that is not installed stays the style's choice.
    at = font_->count();
    font_->addItem(current);
  }
  // Stays -1 when the style names no font and none matched; ReadFields then leaves the font empty
  // and the style's own is kept.
  font_->setCurrentIndex(at);
}

void TextStyleDialog::FillFontStyleCombo() {
  fontStyle_->clear();
  // The row number is stored as the font style, so these texts must stay in the order of the
  // values 0 to 3.
  for (int id : {63422, 63423, 63424, 63425}) fontStyle_->addItem(LoadQText(id));
  fontStyle_->setCurrentIndex(std::clamp(static_cast<int>(style_.fontStyle), 0, 3));
}

TextStyleFields TextStyleDialog::ReadFields() const {
  TextStyleFields f;
  f.name = platform::qt::FromQ(name_->text());
  if (font_->currentIndex() >= 0) f.font = platform::qt::FromQ(font_->currentText());
  // A list without a selection reports -1, which becomes style 0.
  f.fontStyle = std::max(0, fontStyle_->currentIndex());
  f.height = FieldNumber(height_);
  f.widthFactor = FieldNumber(widthFactor_);
  f.obliqueDegrees = FieldNumber(oblique_);
  f.backwards = backwards_->isChecked();
  f.upsideDown = upsideDown_->isChecked();
  return f;
}

// Rereads the widgets at each call and overwrites working_. The result refers to that member, so a
// later call changes what an earlier caller still holds.
const TextStyle& TextStyleDialog::Working() {
  ApplyTextStyleFields(ReadFields(), working_);
  return working_;
}

void TextStyleDialog::UpdatePreview() {
  const TextStyle& style = Working();
  CQvxCurves sample;
  CQvxCurve& text = *sample.GetAt(sample.AddNew());
  // The fixed height of 10 goes into a second copy, so the picture keeps its scale whatever height
  // was typed and working_ keeps the real one.
  TextStyle shown = style;
  shown.height = 10.0f;
  display::MakeText(text, platform::qt::FromQ(sample_->text()), CPoint2D(10, 10), 0.0, 0.0, 10.0, 2, shown);
  CQvxCurve& point = *sample.GetAt(sample.AddNew());
  // Marks the insertion point of the text, which is placed at the same (10, 10).
  point.MakePoint(CPoint2D(10, 10), 0, 0, 5.0, {}, 0.0);
  std::unique_ptr<display::Bitmap> bitmap =
      display::DrawCollectionPreview(sample, kPreviewWidth, kPreviewHeight, 10.0, 1.0);
  auto* qtBitmap = dynamic_cast<display::qt::QtBitmap*>(bitmap.get());
  // Copied because the bitmap ends with this function. If it is not a Qt bitmap, preview_ becomes
  // a null image and the frame goes empty.
  preview_ = qtBitmap ? qtBitmap->Image().copy() : QImage();
  frame_->setPixmap(QPixmap::fromImage(preview_));
}

void TextStyleDialog::accept() {
  // Reads the fields afresh, so edits made since the last repaint, such as name and height, are
  // included.
  const TextStyle& style = Working();
  if (const int refused = CheckTextStyleName(style.name, nameOnEntry_, library_)) {
    platform::ShowError(platform::LoadText(refused));
    name_->setFocus();
    // Leaves the dialog open and the caller's style untouched, so the name can be corrected.
    return;
  }
  style_ = working_;
  QDialog::accept();
}

}  // namespace styles::ui
