/*
 * Edits a working copy of the grid and background settings and applies it to the model on Apply or
 * OK. The constructor fills values_ from the model, then ShowValues and ReadControls carry data
 * between values_ and the widgets, one in each direction. Apply reads the controls, hands values_
 * to preview3d::ApplyGridSettings and emits the background it returns. OnZUnderParts takes a
 * shorter way and writes the check boxes straight to the model. Picked colours are kept in values_
 * alone until Apply, and the swatches merely show them.
 */
#include "preview3d/ui/grid_settings_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"

namespace {

template <class W>
W* Named(W* w, int id) {
  controls::SetControlId(w, id);
  return w;
}

// Colorref keeps red in the low byte and blue in the third, so 0x0000FF becomes QColor(255, 0, 0)
// and 0x800000 becomes QColor(0, 0, 128). The default chooser packs its result in the same order.
QColor ToQColor(Colorref c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

// One function-local static is handed out by reference, so a chooser assigned through it stays in
// force for later dialogs too. A replacement must return nullopt for a cancelled choice, because
// PickColour then leaves the colour as it was.
CDialGridSettings::ColourChooser& CDialGridSettings::Chooser() {
  static ColourChooser chooser = [](Colorref initial, QWidget* parent) -> std::optional<Colorref> {
    const QColor c = QColorDialog::getColor(ToQColor(initial), parent);
    if (!c.isValid()) return std::nullopt;
    return static_cast<Colorref>(c.red() | (c.green() << 8) | (c.blue() << 16));
  };
  return chooser;
}

CDialGridSettings::CDialGridSettings(CDati3DView& model, uint32_t windowBackground, CSettingsFile* settings,
                                     QWidget* parent)
    : QDialog(parent), model_(model), settings_(settings),
      values_(preview3d::ReadGridSettings(model, windowBackground)) {
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kGridSettingsTitle)));
  controls::SetControlId(this, kDialogId);
  auto* grid = new QGridLayout;
  const int showTexts[3] = {platform::text_id::kShowXYGrid, platform::text_id::kShowXZGrid,
                            platform::text_id::kShowYZGrid};
  const int colourTexts[3] = {platform::text_id::kXYGridColor, platform::text_id::kXZGridColor,
                              platform::text_id::kYZGridColor};
  // The order XY, XZ, YZ is shared by the text tables, the id arrays, show_, swatches_ and
  // values_, so one index serves them all.
  for (int g = 0; g < 3; ++g) {
    show_[g] = Named(new QCheckBox(platform::qt::ToQ(platform::LoadText(showTexts[g])), this), kShow[g]);
    grid->addWidget(show_[g], g, 0);
    grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(colourTexts[g])), this), g, 1);
    swatches_[g] = Named(new QPushButton(this), kSwatch[g]);
    grid->addWidget(swatches_[g], g, 2);
  }
  const QString unit = platform::qt::ToQ(g_pUnits()->LengthUnitAbbrev());
  grid->addWidget(new QLabel(QStringLiteral("X:"), this), 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Y:"), this), 3, 2);
  grid->addWidget(new QLabel(QStringLiteral("Z:"), this), 3, 3);
  grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kAxisSteps)), this), 4, 0);
  grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kAxisOffsets)), this), 5, 0);
  for (int a = 0; a < 3; ++a) {
    // Ids run on from the base in axis order: steps take 1798 to 1800 and offsets 1801 to 1803.
    steps_[a] = new CEditDoubleUMPos(this, kSteps + a);
    offsets_[a] = new CEditDoubleUM(this, kOffsets + a);
    grid->addWidget(steps_[a], 4, 1 + a);
    grid->addWidget(offsets_[a], 5, 1 + a);
  }
  grid->addWidget(Named(new QLabel(unit, this), kUnitLabels), 4, 4);
  grid->addWidget(Named(new QLabel(unit, this), kUnitLabels + 1), 5, 4);
  zUnderParts_ = Named(
      new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kZOffsetUnderParts)), this), kZUnderParts);
  linkPlan_ = Named(new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kRasterBelowXYGrid)), this),
                    kLinkPlan);
  grid->addWidget(zUnderParts_, 6, 0, 1, 5);
  grid->addWidget(linkPlan_, 7, 0, 1, 5);
  grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kBackgroundColorLabel)), this), 8,
                  0);
  swatches_[3] = Named(new QPushButton(this), kBackground);
  grid->addWidget(swatches_[3], 8, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  controls::SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  controls::SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  controls::SetControlId(buttons->button(QDialogButtonBox::Apply), kApply);
  platform::qt::UseProgramButtonTexts(*buttons);
  controls::SetControlId(
      buttons->addButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kHelpButton)), QDialogButtonBox::HelpRole),
      9);
  controls::help::InstallDialogHelp(this, kDialogId);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &CDialGridSettings::Apply);
  for (int s = 0; s < 4; ++s) connect(swatches_[s], &QPushButton::clicked, this, [this, s] { PickColour(s); });
  // The clicked signal comes from the user only. ShowValues calls setChecked on this box, and with
  // toggled that would write to the model while the dialog is still filling itself.
  connect(zUnderParts_, &QCheckBox::clicked, this, &CDialGridSettings::OnZUnderParts);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  ShowValues();
}

void CDialGridSettings::ShowValues() {
  for (int g = 0; g < 3; ++g) show_[g]->setChecked(values_.show[g] != 0);
  zUnderParts_->setChecked(values_.zOffsetUnderParts != 0);
  linkPlan_->setChecked(values_.linkWingPlanToXYGrid != 0);
  for (int a = 0; a < 3; ++a) {
    steps_[a]->SetValue(values_.step[a]);
    offsets_[a]->SetValue(values_.offset[a]);
  }
  // Index 2 is Z. Its field follows the rule in ZOffsetEditable, so it must be set again whenever
  // values_ changes.
  offsets_[2]->setEnabled(preview3d::ZOffsetEditable(values_));
  PaintSwatches();
}

void CDialGridSettings::ReadControls() {
  for (int g = 0; g < 3; ++g) values_.show[g] = show_[g]->isChecked() ? 1 : 0;
  values_.zOffsetUnderParts = zUnderParts_->isChecked() ? 1 : 0;
  values_.linkWingPlanToXYGrid = linkPlan_->isChecked() ? 1 : 0;
  for (int a = 0; a < 3; ++a) {
    values_.step[a] = steps_[a]->GetValue();
    values_.offset[a] = offsets_[a]->GetValue();
  }
}

void CDialGridSettings::OnZUnderParts() {
  ReadControls();
  // The check boxes reach the model at once; Cancel does not take them back.
  model_.showXY = values_.show[0];
  model_.showXZ = values_.show[1];
  model_.showYZ = values_.show[2];
  model_.zOffsetUnderParts = values_.zOffsetUnderParts;
  model_.linkWingPlanToXYGrid = values_.linkWingPlanToXYGrid;
  offsets_[2]->setEnabled(preview3d::ZOffsetEditable(values_));
  // Shows the offset taken from the model's view extents. values_.offset[2] still holds the
  // earlier number until the next ReadControls picks this one up from the field.
  if (values_.zOffsetUnderParts) offsets_[2]->SetValue(model_.viewExtents[4]);
}

void CDialGridSettings::PickColour(int swatch) {
  // Swatches 0 to 2 are the grids and 3 is the background. The reference lets a single assignment
  // below reach whichever field was chosen.
  Colorref& target = swatch < 3 ? values_.colour[swatch] : values_.background;
  if (const auto c = Chooser()(target, this)) {
    target = *c;
    PaintSwatches();
  }
}

void CDialGridSettings::PaintSwatches() {
  const Colorref colours[4] = {values_.colour[0], values_.colour[1], values_.colour[2], values_.background};
  for (int s = 0; s < 4; ++s)
    swatches_[s]->setStyleSheet(QStringLiteral("background-color: %1; min-width: 40px;").arg(ToQColor(colours[s]).name()));
}

void CDialGridSettings::Apply() {
  // Must come first: text typed into the edits is not in values_ until it is read here.
  ReadControls();
  const uint32_t window = preview3d::ApplyGridSettings(model_, values_, settings_);
  emit applied(window);
  // Puts values_ back into the widgets, which also refreshes whether the Z offset can be edited.
  ShowValues();
}

void CDialGridSettings::accept() {
  // OK is Apply followed by closing, so applied is emitted before exec() returns to the caller.
  Apply();
  QDialog::accept();
}
