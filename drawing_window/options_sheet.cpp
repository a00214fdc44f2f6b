/*
 * Builds option pages from tables of OptionField entries and carries their values between
 * controls, the shared settings record and the open drawings. Each entry pairs a control id with a
 * settings member and a rule; the rule picks the control in the OptionsPage constructor and the
 * conversion in Load and Store. Pages write straight into TheCadCamSettings, so OptionsSheet takes
 * a backup before running and turns to it on Cancel. OptionsSheet stores the page being left on
 * every tab change, which is why OK and Apply need to store only the current one before
 * ApplyOptionsToDrawings passes the settings on.
 */
#include "drawing_window/options_sheet.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "drawing_view/ui/command_line_pane.h"
#include "controls/decimal_edits.h"
#include "controls/edit_rules.h"
#include "controls/filter_edits.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "styles/ui/style_pictures.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace drawing_window {
using namespace drawing_view;

namespace {

using S = CadCamSettings;

// Converting a double outside the int32 range is undefined in C++, so the value is clamped before
// the cast: 3e9 gives 2147483647, -2.7 gives -2, and infinity or NaN gives 0.
int32_t ToInt32(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(v), static_cast<double>(std::numeric_limits<int32_t>::min()),
                                         static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// clang-format off
constexpr OptionField kCadViewSwatches[] = {
    {.id = 2112, .labelText = tid::kCadOptionCADWindowBackground, .rule = OptionRule::Swatch, .colour = &S::cadBackgroundColour},
    {.id = 2115, .labelText = tid::kCadOptionConstructionLinesAndRays, .rule = OptionRule::Swatch, .colour = &S::constructionLineColour},
    {.id = 2113, .labelText = tid::kCadOptionCADCommandLineBackground, .rule = OptionRule::Swatch, .colour = &S::cadCommandBackgroundColour},
    {.id = 2114, .labelText = tid::kCadOptionCADCommandLineText, .rule = OptionRule::Swatch, .colour = &S::cadCommandTextColour},
};

// Ids need to be unique only within one page, as controls are looked up by id there. 2118 is used
// here and in kCursorSizeFields, so those two tables cannot share a page.
constexpr OptionField kSharedViewFields[] = {
    {.id = 1895, .labelText = tid::kCadOptionFontName, .rule = OptionRule::FontName, .text = &S::commandFontName},
    {.id = 1896, .labelText = tid::kCadOptionFontStyle, .rule = OptionRule::Choice, .integer = &S::commandFontStyle, .firstTextId = 63422, .choiceCount = 4},
    {.id = 1897, .labelText = tid::kCadOptionFontHeight, .rule = OptionRule::Truncated2, .integer = &S::commandFontHeight},
    {.id = 1141, .labelText = tid::kCadOptionApplyHighlightingForObjectsUnderMouseSelection, .rule = OptionRule::Check, .integer = &S::blinkUnderSelection},
    {.id = 1142, .labelText = tid::kCadOptionShowEditingReferenceLines, .rule = OptionRule::Check, .integer = &S::showReferenceLines},
    {.id = 1143, .labelText = tid::kCadOptionShowEditingCursorTooltip, .rule = OptionRule::Check, .integer = &S::showCursorTooltip},
    {.id = 2116, .labelText = tid::kCadOptionStandardPointSize, .rule = OptionRule::HalfSize, .integer = &S::pointHalfSize, .minimum = 0},
    {.id = 2118, .labelText = tid::kCadOptionMinimalAreaForRegionRendering, .rule = OptionRule::AtLeast, .integer = &S::minAreaRegionHatchPixels, .minimum = 0},
};

constexpr OptionField kCadViewTail[] = {
    {.id = 2117, .labelText = tid::kCadOptionDefaultTextHeight, .rule = OptionRule::Decimal2, .real = &S::defaultTextHeight},
};

// For HalfSize the minimum applies to the stored half, so a minimum of 1 means the smallest size
// shown is 2.
constexpr OptionField kCursorSizeFields[] = {
    {.id = 2117, .labelText = tid::kCadOptionCrosshairSize, .rule = OptionRule::HalfSize, .integer = &S::lenLineeCursor, .minimum = 1},
    {.id = 2118, .labelText = tid::kCadOptionSelectionSquareSize, .rule = OptionRule::HalfSize, .integer = &S::pickBoxSizePixel, .minimum = 1},
    {.id = 2119, .labelText = tid::kCadOptionSnapSquareSize, .rule = OptionRule::HalfSize, .integer = &S::aperturSizePixel, .minimum = 1},
};

constexpr OptionField kCadCursorTail[] = {
    {.id = 2120, .labelText = tid::kCadOptionGripsSize, .rule = OptionRule::HalfSize, .integer = &S::gripSizePixel, .minimum = 2},
    {.id = 2125, .labelText = tid::kCadOptionGripsType4Size, .rule = OptionRule::HalfSize, .integer = &S::gripSizePixelT4, .minimum = 2},
    {.id = 2121, .labelText = tid::kCadOptionMaxNumberOfVerticesInPolylineTo, .rule = OptionRule::AtLeast, .integer = &S::midpointGripLimit, .minimum = 0},
    {.id = 1141, .labelText = tid::kCadOptionShowGripsIndex, .rule = OptionRule::Check, .integer = &S::showVertexIndices},
    {.id = 2122, .labelText = tid::kCadOptionGripsType1, .rule = OptionRule::Swatch, .colour = &S::gripColourT1},
    {.id = 2123, .labelText = tid::kCadOptionGripsType2, .rule = OptionRule::Swatch, .colour = &S::gripColourT2},
    {.id = 2124, .labelText = tid::kCadOptionGripsType3, .rule = OptionRule::Swatch, .colour = &S::gripColourT3},
    {.id = 2126, .labelText = tid::kCadOptionGripsType4, .rule = OptionRule::Swatch, .colour = &S::gripColourT4},
    {.id = 2127, .labelText = tid::kCadOptionSnappedGrips, .rule = OptionRule::Swatch, .colour = &S::gripHoverColour},
    {.id = 2128, .labelText = tid::kCadOptionSelectedGrips, .rule = OptionRule::Swatch, .colour = &S::gripSnappedColour},
};

constexpr OptionField kSnapsPage[] = {
    {.id = 2123, .labelText = tid::kCadOptionSize, .rule = OptionRule::HalfSize, .integer = &S::autosnapmarkerSizePixel, .minimum = 3},
    {.id = 2124, .labelText = tid::kCadOptionColor, .rule = OptionRule::Swatch, .colour = &S::osnapColour},
    {.id = 2125, .labelText = tid::kCadOptionLifetime, .rule = OptionRule::Integer, .integer = &S::osnapLifeSeconds},
    {.id = 2126, .labelText = tid::kCadOptionExtendedLifetime, .rule = OptionRule::AtLeast, .integer = &S::osnapLifeSecondsFar, .minimum = 2},
    {.id = 1141, .labelText = tid::kCadOptionShowMultiplePointsForTheSameObject, .rule = OptionRule::Check, .integer = &S::multiOSnap},
    {.id = 2127, .labelText = tid::kCadOptionSize, .rule = OptionRule::HalfSize, .integer = &S::snapmarkerSizePixel, .minimum = 2},
    {.id = 2128, .labelText = tid::kCadOptionColor, .rule = OptionRule::Swatch, .colour = &S::orthoMarkerColour},
    {.id = 2129, .labelText = tid::kCadOptionSize, .rule = OptionRule::HalfSize, .integer = &S::smartSnapmarkerSizePixel, .minimum = 2},
    {.id = 2130, .labelText = tid::kCadOptionColor, .rule = OptionRule::Swatch, .colour = &S::smartMarkerColour},
};

// One entry makes two radio buttons: id is the first, secondId the second. The delay field names
// the second in enabledBy, so it can be edited only while that button is checked.
constexpr OptionField kRightButtonFields[] = {
    {.id = 2127, .labelText = tid::kCadOptionAlwaysOpenContextualMenu, .rule = OptionRule::RightButton, .integer = &S::rightClickEnter, .secondId = 2128},
    {.id = 2129, .labelText = tid::kCadOptionMilliseconds, .rule = OptionRule::AtLeast, .integer = &S::popupMenuDelayMs, .minimum = 0, .enabledBy = 2128},
};

constexpr OptionField kBandingField[] = {
    {.id = 1144, .labelText = tid::kCadOptionForceVectorialOutputForPrinting, .rule = OptionRule::Check, .integer = &S::bandingDisabled},
};

constexpr OptionField kCadMoreMiddle[] = {
    {.id = 1822, .labelText = tid::kCadOptionGlobalLinePatternLength, .rule = OptionRule::LinePattern},
    {.id = 1143, .labelText = tid::kCadOptionApplyTextReversalWhenMirroring, .rule = OptionRule::Check, .integer = &S::mirrorText},
};
// clang-format on

OptionColourChooser& ColourChooser() {
  // The colour is packed with red in the lowest byte: red 255, green 128, blue 0 becomes 255 + 128
  // * 256 = 33023. QColorDialog returns an invalid colour on Cancel, which becomes an empty result
  // so that callers keep the old colour.
  static OptionColourChooser chooser = [](ColorRef initial, QWidget* parent) -> std::optional<ColorRef> {
    const QColor c = QColorDialog::getColor(styles::ui::ToQColor(initial), parent);
    if (!c.isValid()) return std::nullopt;
    return static_cast<ColorRef>(c.red() | (c.green() << 8) | (c.blue() << 16));
  };
  return chooser;
}

// Until the palette chooser of the drawing styles offers an index-picking
// mode, the index is typed.
OptionPaletteChooser& PaletteChooser() {
  static OptionPaletteChooser chooser = [](CDialColor&, int initial, QWidget* parent) -> std::optional<int> {
    bool ok = false;
    const int index = QInputDialog::getInt(parent, QString::fromStdString(platform::LoadText(platform::text_id::kCadSelectColorTitle)), QString::fromStdString(platform::LoadText(platform::text_id::kCadColorIndexLabel)),
                                           initial, 0, 255, 1, &ok);
    if (!ok) return std::nullopt;
    return index;
  };
  return chooser;
}

}  // namespace

// Replaces the chooser for every page at once, since they all reach it through the same static
// function object.
void SetOptionColourChooser(OptionColourChooser chooser) { ColourChooser() = std::move(chooser); }

// Copies the entries in the order given, which is also the order of the rows on the page. The
// result owns its entries and does not depend on the spans passed in.
std::vector<OptionField> JoinFields(std::initializer_list<std::span<const OptionField>> parts) {
  std::vector<OptionField> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::span<const OptionField> SharedViewFields() { return kSharedViewFields; }
std::span<const OptionField> CursorSizeFields() { return kCursorSizeFields; }
std::span<const OptionField> RightButtonFields() { return kRightButtonFields; }
std::span<const OptionField> BandingField() { return kBandingField; }

std::vector<OptionField> CadViewPageFields() { return JoinFields({kCadViewSwatches, kSharedViewFields, kCadViewTail}); }
std::vector<OptionField> CadCursorPageFields() { return JoinFields({kCursorSizeFields, kCadCursorTail}); }
std::vector<OptionField> SnapsPageFields() { return JoinFields({kSnapsPage}); }
std::vector<OptionField> CadMorePageFields() { return JoinFields({kRightButtonFields, kCadMoreMiddle, kBandingField}); }

// A non-finite reading counts as 0, and the field's own minimum then applies: an AtLeast field
// with minimum 2 would store 2.
double ReadOptionNumber(std::string_view text) {
  const double v = controls::ReadDecimalText(text, controls::DecimalSeparator());
  return std::isfinite(v) ? v : 0.0;
}

std::string ShownText(const CadCamSettings& s, const OptionField& f) {
  switch (f.rule) {
    case OptionRule::HalfSize:
      // Doubled in 64 bits, because twice a large int32 value would overflow.
      return std::to_string(2LL * (s.*f.integer));
    case OptionRule::Integer:
    case OptionRule::AtLeast:
      return std::to_string(s.*f.integer);
    case OptionRule::Decimal2:
      return controls::FormatDecimalsPositive(s.*f.real, 2);
    case OptionRule::Truncated2:
      return controls::FormatDecimalsPositive(s.*f.integer, 2);
    default:
      // The remaining rules have no number to show as text; Load handles their controls itself.
      return {};
  }
}

// The inverse of ShownText, with the limits applied on the way in. For HalfSize, integer division
// drops the odd pixel: with minimum 3, typing 9 stores 4 and shows 8, while typing 5 gives 2, is
// raised to 3 and shows 6.
void StoreText(CadCamSettings& s, const OptionField& f, std::string_view text) {
  const double v = ReadOptionNumber(text);
  switch (f.rule) {
    case OptionRule::HalfSize:
      s.*f.integer = std::max(f.minimum, ToInt32(v) / 2);
      break;
    case OptionRule::Integer:
      s.*f.integer = ToInt32(v);
      break;
    case OptionRule::AtLeast:
      s.*f.integer = std::max(f.minimum, ToInt32(v));
      break;
    case OptionRule::Decimal2:
      s.*f.real = std::max(0.0, v);
      break;
    case OptionRule::Truncated2:
      // The fraction is cut, not rounded: 12.7 is stored as 12. Negative input becomes 0.
      s.*f.integer = std::max(0, ToInt32(v));
      break;
    default:
      break;
  }
}

std::string ShownLinePattern(const CQvxCurves& collection) {
  return controls::FormatDecimalsPositive(collection.GlobalLinePatternLength, 4);
}

void StoreLinePattern(CQvxCurves& collection, std::string_view text) {
  const double length = std::max(kMinimumLinePattern, ReadOptionNumber(text));
  // Store runs on each tab change as well as on OK and Apply, so an equal length returns early and
  // spares the drawing a full regeneration.
  if (length == collection.GlobalLinePatternLength) return;
  collection.GlobalLinePatternLength = length;
  // Dashes and hatches are cached at the old length.
  collection.RegenerateAll();
}

// The comparison must come before the copy, which makes both records equal. After it the backup
// holds the applied values, so a second Apply without edits reports no change of the undo limit,
// and a Cancel after Apply goes back to the applied state, not to the one the sheet opened with.
bool OptionsBackup::TakeForApply() {
  const bool changed = record_.maxNumUndo != backup_.maxNumUndo;
  backup_ = record_;
  return changed;
}

void ApplyOptionsToDrawings(const std::vector<OpenOptionsDrawing>& drawings, const CadCamSettings& s,
                            bool undoLimitChanged, bool camMaterialBlock) {
  // The display layer keeps its own copy of the sizes and grip colours.
  ApplyCadCamSettingsToDisplay(s);
  // A drawing's views are refreshed last, once its undo limit, entities and material block colours
  // have been updated. Entries without a drawing are skipped entirely, including their refresh
  // callback.
  for (const OpenOptionsDrawing& d : drawings) {
    if (!d.drawing) continue;
    if (undoLimitChanged) d.drawing->GetUndo().SetLimit(s.maxNumUndo);
    CQvxCurves* c = d.drawing->GetCollection();
    if (c) c->RegenerateAll();
    if (camMaterialBlock && c && c->GetCount() > 0) {
      // The entity at index 0 is taken to be the material block, so the flag should be set only
      // for drawings laid out that way. The colour is limited to -2..255, which keeps by-layer
      // (-1) and by-block (-2) usable, and the transparency to 0..100.
      CQvxCurve& block = *c->GetAt(0);
      block.SetRegionFillColor(static_cast<int16_t>(std::clamp(s.camMaterialBlockColour, -2, 255)));
      block.SetRegionTransparency(static_cast<uint8_t>(std::clamp(s.camMaterialBlockTransparency, 0, 100)));
    }
    if (d.refreshViews) d.refreshViews(s);
  }
}

namespace {

QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

// A framed colour: its inside filled with the colour, a click edits it.
class Swatch : public QFrame {
 public:
  // The colour comes from a callback asked at every paint, so the widget keeps no copy and a plain
  // update() is enough after the setting changes.
  Swatch(std::function<ColorRef()> colour, std::function<void()> clicked, QWidget* parent)
      : QFrame(parent), colour_(std::move(colour)), clicked_(std::move(clicked)) {
    setFrameShape(QFrame::Box);
    setMinimumSize(40, 18);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    QPainter p(this);
    // The fill is inset by one pixel on each side to leave the frame line visible; at the minimum
    // size of 40 by 18 it covers 38 by 16.
    p.fillRect(rect().adjusted(1, 1, -1, -1), styles::ui::ToQColor(colour_()));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Acts on release, and only inside the widget, so a press can be abandoned by dragging the
    // pointer away.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) clicked_();
  }

 private:
  std::function<ColorRef()> colour_;
  std::function<void()> clicked_;
};

QString Caption(const OptionField& f) {
  // A text id of 0 means the entry carries a literal UTF-8 label instead of a string table entry.
  return f.labelText ? QString::fromStdString(platform::LoadText(f.labelText)) : QString::fromUtf8(f.label);
}

}  // namespace

// Makes one control per field and registers it under the field's id. Load and Store later cast the
// controls by rule without checking, so the control made here must match the cast there, and a new
// rule needs a case in this switch or control stays null and is dereferenced after it.
OptionsPage::OptionsPage(int templateId, QString title, std::vector<OptionField> fields,
                         OptionsPageContext context, std::function<void(CadCamSettings&)> reset, QWidget* parent)
    : CContextPropertyPage(templateId, 0, parent),
      title_(std::move(title)),
      fields_(std::move(fields)),
      context_(context),
      reset_(std::move(reset)) {
  auto* form = new QFormLayout;
  // Iterates the member fields_, as the parameter has been moved from. Several handlers below keep
  // a pointer to their entry, so fields_ must not be resized or replaced while the page lives.
  for (const OptionField& f : fields_) {
    QWidget* control = nullptr;
    switch (f.rule) {
      case OptionRule::Swatch:
      case OptionRule::PaletteSwatch: {
        const OptionField* field = &f;
        auto colour = [this, field]() -> ColorRef {
          CadCamSettings& s = TheCadCamSettings();
          if (field->rule == OptionRule::Swatch) return s.*field->colour;
          return context_.palette ? context_.palette->GetPaletteColor(s.*field->integer) : 0;
        };
        control = new Swatch(colour, [this, field] { OnSwatchClicked(*field); }, this);
        form->addRow(Caption(f), control);
        break;
      }
      case OptionRule::Check: {
        control = new QCheckBox(Caption(f), this);
        form->addRow(control);
        break;
      }
      case OptionRule::Choice:
      case OptionRule::Transparency:
      case OptionRule::FontName: {
        auto* combo = new QComboBox(this);
        if (f.rule == OptionRule::Choice) {
          // The texts have consecutive ids: for the font style, 63422 to 63425. The position in
          // the combo is itself the stored value.
          for (int i = 0; i < f.choiceCount; ++i) combo->addItem(ToQ(platform::LoadText(f.firstTextId + i)), i);
        } else if (f.rule == OptionRule::Transparency) {
          for (int v = 0; v <= 100; v += 5) combo->addItem(QString::number(v), v);
          const OptionField* field = &f;
          // The activated signal comes only from the user's choice, not from setCurrentIndex, so
          // Load can set the combo without writing to the settings. The font combo below relies on
          // this too.
          connect(combo, &QComboBox::activated, this, [combo, field](int index) {
            if (index >= 0) TheCadCamSettings().*field->integer = combo->itemData(index).toInt();
          });
        } else {
          combo->addItems(QFontDatabase::families());
          const OptionField* field = &f;
          connect(combo, &QComboBox::activated, this, [combo, field](int index) {
            if (index >= 0) TheCadCamSettings().*field->text = FromQ(combo->itemText(index));
          });
        }
        control = combo;
        form->addRow(Caption(f), control);
        break;
      }
      case OptionRule::RightButton: {
        auto* group = new QButtonGroup(this);
        auto* first = new QRadioButton(Caption(f), this);
        auto* second = new QRadioButton(QString::fromStdString(platform::LoadText(platform::text_id::kCadOptionEnterIfLonger)), this);
        second->setObjectName(IdName(f.secondId));
        group->addButton(first, 0);
        group->addButton(second, 1);
        // The second button is registered by hand, as the code after the switch stores only the
        // control of the field's own id.
        controls_[f.secondId] = second;
        connect(group, &QButtonGroup::idClicked, this, [this] { UpdateEnabled(); });
        control = first;
        form->addRow(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kCadOptionRightButtonAction)), this));
        form->addRow(first);
        form->addRow(second);
        break;
      }
      case OptionRule::LinePattern:
      case OptionRule::Decimal2:
      case OptionRule::Truncated2:
        control = new CEditDoublePos(this, f.id);
        form->addRow(Caption(f), control);
        break;
      case OptionRule::HalfSize:
        control = new CEditIntPos(this, f.id);
        form->addRow(Caption(f), control);
        break;
      case OptionRule::Integer:
      case OptionRule::AtLeast:
        control = new CEditInt(this, f.id);
        form->addRow(Caption(f), control);
        break;
    }
    control->setObjectName(IdName(f.id));
    controls_[f.id] = control;
    if (f.rule == OptionRule::Check && f.id) {
      // Any check box may be what another field names in enabledBy, so each click re-evaluates the
      // whole page.
      connect(static_cast<QCheckBox*>(control), &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
    }
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  if (reset_) {
    auto* button = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kCadOptionReset)), this);
    button->setObjectName(IdName(1336));
    connect(button, &QPushButton::clicked, this, &OptionsPage::Reset);
    layout->addWidget(button, 0, Qt::AlignLeft);
  }
  layout->addStretch(1);
  // Runs once all controls exist, because Load looks up every field and UpdateEnabled may refer to
  // a control made later than the one it governs.
  Load();
  OnInitDialog();
}

QWidget* OptionsPage::Control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// Fills the controls from the settings and changes no setting itself, so it can be called again at
// any time, as Store, Reset and the sheet do.
void OptionsPage::Load() {
  const CadCamSettings& s = TheCadCamSettings();
  for (const OptionField& f : fields_) {
    QWidget* control = Control(f.id);
    switch (f.rule) {
      case OptionRule::Check:
        static_cast<QCheckBox*>(control)->setChecked(s.*f.integer != 0);
        break;
      case OptionRule::Choice:
        // A value past the end shows the last choice: 9 with four choices selects index 3.
        // Anything below 0 selects nothing, and Store then leaves the setting untouched.
        static_cast<QComboBox*>(control)->setCurrentIndex(std::clamp(s.*f.integer, -1, f.choiceCount - 1));
        break;
      case OptionRule::Transparency: {
        auto* combo = static_cast<QComboBox*>(control);
        // Matched by text, so a value that is not a multiple of 5, such as 33, shows an empty
        // combo; the setting keeps 33 until the user picks an item.
        combo->setCurrentIndex(combo->findText(QString::number(s.*f.integer)));
        break;
      }
      case OptionRule::FontName: {
        auto* combo = static_cast<QComboBox*>(control);
        const QString name = ToQ(s.*f.text);
        int at = combo->findText(name);
        if (at < 0 && !name.isEmpty()) {
          // A font that is not installed stays the stored choice.
          combo->addItem(name);
          at = combo->count() - 1;
        }
        combo->setCurrentIndex(at);
        break;
      }
      case OptionRule::RightButton:
        // Only the value 1 selects the second button; any other value selects the first.
        static_cast<QRadioButton*>(s.*f.integer == 1 ? Control(f.secondId) : control)->setChecked(true);
        break;
      case OptionRule::LinePattern:
        static_cast<QLineEdit*>(control)->setText(context_.collection ? ToQ(ShownLinePattern(*context_.collection))
                                                                      : QString());
        // The pattern length belongs to a drawing, not to the settings, so without a collection
        // the field is empty and disabled.
        control->setEnabled(context_.collection != nullptr);
        break;
      case OptionRule::Swatch:
      case OptionRule::PaletteSwatch:
        control->update();
        break;
      default:
        static_cast<QLineEdit*>(control)->setText(ToQ(ShownText(s, f)));
        break;
    }
  }
  // Setting a button's state from code does not emit clicked, so the dependent controls must be
  // updated here explicitly.
  UpdateEnabled();
}

// Writes the controls into the live settings record. Swatches, fonts and transparency are left out
// because their handlers wrote the choice when it was made.
void OptionsPage::Store() {
  CadCamSettings& s = TheCadCamSettings();
  for (const OptionField& f : fields_) {
    QWidget* control = Control(f.id);
    switch (f.rule) {
      case OptionRule::Check:
        s.*f.integer = static_cast<QCheckBox*>(control)->isChecked() ? 1 : 0;
        break;
      case OptionRule::Choice: {
        const int index = static_cast<QComboBox*>(control)->currentIndex();
        if (index >= 0) s.*f.integer = index;
        break;
      }
      case OptionRule::RightButton:
        s.*f.integer = static_cast<QRadioButton*>(Control(f.secondId))->isChecked() ? 1 : 0;
        break;
      case OptionRule::LinePattern:
        if (context_.collection) StoreLinePattern(*context_.collection, FromQ(static_cast<QLineEdit*>(control)->text()));
        break;
      case OptionRule::Swatch:
      case OptionRule::PaletteSwatch:
      case OptionRule::Transparency:
      case OptionRule::FontName:
        break;  // stored when chosen
      default:
        StoreText(s, f, FromQ(static_cast<QLineEdit*>(control)->text()));
        break;
    }
  }
  // What was typed shows as stored the next time.
  Load();
}

// The callback puts its defaults into the live settings, and the controls are then reloaded from
// them. Open drawings are not touched until Apply or OK.
void OptionsPage::Reset() {
  if (!reset_) return;
  reset_(TheCadCamSettings());
  Load();
  RefreshSwatches();
}

void OptionsPage::RefreshSwatches() {
  for (const OptionField& f : fields_)
    if (f.rule == OptionRule::Swatch || f.rule == OptionRule::PaletteSwatch) Control(f.id)->update();
}

// The chooser starts from the stored value, and an empty result, meaning Cancel, leaves that value
// alone. A palette swatch stores an index rather than a colour, and without a palette its click
// does nothing.
void OptionsPage::OnSwatchClicked(const OptionField& f) {
  CadCamSettings& s = TheCadCamSettings();
  if (f.rule == OptionRule::Swatch) {
    if (auto c = ColourChooser()(s.*f.colour, this)) s.*f.colour = *c;
  } else if (context_.palette) {
    if (auto index = PaletteChooser()(*context_.palette, s.*f.integer, this)) s.*f.integer = *index;
  }
  RefreshSwatches();
}

void OptionsPage::UpdateEnabled() {
  for (const OptionField& f : fields_) {
    if (!f.enabledBy) continue;
    // The cast to QAbstractButton accepts both check boxes and radio buttons. If the governing id
    // is not on this page or is not a button, the field keeps its enabled state.
    auto* by = qobject_cast<QAbstractButton*>(Control(f.enabledBy));
    if (by) Control(f.id)->setEnabled(by->isChecked());
  }
}

// The backup is bound to the shared settings record, the same one the pages edit.
OptionsSheet::OptionsSheet(QWidget* parent) : CContextPropertySheet(kCaptionId, parent), backup_(TheCadCamSettings()) {
  QPushButton* ok = AddButton(1, QString::fromStdString(platform::LoadText(platform::text_id::kCadSheetOk)));
  QPushButton* cancel = AddButton(2, QString::fromStdString(platform::LoadText(platform::text_id::kCadSheetCancel)));
  QPushButton* apply = AddButton(kApply, QString::fromStdString(platform::LoadText(platform::text_id::kCadButtonApply)));
  QPushButton* help = AddButton(9, QString::fromStdString(platform::LoadText(platform::text_id::kCadButtonHelp)));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &OptionsSheet::accept);
  connect(cancel, &QPushButton::clicked, this, &OptionsSheet::reject);
  connect(apply, &QPushButton::clicked, this, &OptionsSheet::OnApply);
  connect(help, &QPushButton::clicked, this, [this] { OnHelpInfo(QPoint(-1, -1)); });
  connect(Tabs(), &QTabWidget::currentChanged, this, &OptionsSheet::OnCurrentChanged);
}

// The page joins pages_ before its tab is added, because QTabWidget emits currentChanged when the
// first tab goes in and OnCurrentChanged must already find it. Tabs and pages_ have to stay in the
// same order, as Page looks pages up by tab index.
void OptionsSheet::AddOptionsPage(OptionsPage* page) {
  page->SetSheet(this);
  pages_.push_back(page);
  AddPage(page, page->Title());
  if (!current_) current_ = page;
}

OptionsPage* OptionsSheet::Page(int index) const {
  // QTabWidget reports -1 when no tab is left, which gives null here; the callers test for it.
  return index >= 0 && static_cast<size_t>(index) < pages_.size() ? pages_[static_cast<size_t>(index)] : nullptr;
}

// The page being left is stored before the new one loads, so a setting shown on both appears there
// with its latest value.
void OptionsSheet::OnCurrentChanged(int index) {
  if (current_) current_->Store();
  current_ = Page(index);
  if (current_) current_->Load();
}

int OptionsSheet::DoModal() {
  // Taken anew for each run, so Cancel refers to the values at this opening and not to those from
  // when the sheet was constructed.
  backup_.Take();
  running_ = true;
  OnInitDialog();
  const int result = exec();
  running_ = false;
  return result;
}

void OptionsSheet::ApplyToOpenDrawings() {
  // Asked once for all drawings, since the call also renews the backup and a second one would
  // report no change.
  const bool undoChanged = backup_.TakeForApply();
  ApplyOptionsToDrawings(OpenDrawings(), TheCadCamSettings(), undoChanged, AppliesMaterialBlock());
}

void OptionsSheet::OnApply() {
  if (current_) current_->Store();
  ApplyToOpenDrawings();
}

// Stores and applies while the pages are still open, then closes the sheet through the base class.
void OptionsSheet::accept() {
  if (current_) current_->Store();
  ApplyToOpenDrawings();
  CContextPropertySheet::accept();
}

// The current page is not stored, so unsaved typing is dropped. The backup is needed because
// earlier tab changes and swatch, font or transparency choices have already written to the live
// settings.
void OptionsSheet::reject() {
  backup_.Restore();
  CContextPropertySheet::reject();
}

}  // namespace drawing_window
