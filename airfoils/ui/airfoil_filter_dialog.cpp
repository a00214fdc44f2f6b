/*
 * Lets the user edit the conditions of the advanced airfoil filter on a working copy. The
 * constructor copies the caller's record and ToControls shows it; FromControls reads the fields
 * back when OK is pressed, and accept() then updates the caller's record and saves it to the
 * settings. Cancel therefore leaves both as they were. Erase resets only the copy and shows it
 * again. The caller's record is held by reference and must outlive the dialog.
 */
#include "airfoils/ui/airfoil_filter_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// Value and tolerance pairs in field order.
double* Field(AdvancedFilterValues& v, int i) {
  // Even positions are values and odd ones their tolerances, so i % 2 tells them apart elsewhere.
  // Position i belongs to control 1022 + i; for example 4 is MaxCamber in control 1026. i must be
  // 0 to 7.
  double* fields[8] = {&v.MaxWidth,  &v.MaxWidthPM,  &v.MaxWidthCorda,  &v.MaxWidthCordaPM,
                       &v.MaxCamber, &v.MaxCamberPM, &v.MaxCamberCorda, &v.MaxCamberCordaPM};
  return fields[i];
}

}  // namespace

// settings may be null; accept() then uses a settings file of its own.
CDialAdvancedFilter::CDialAdvancedFilter(AdvancedFilterValues& values, CSettingsFile* settings, QWidget* parent)
    : QDialog(parent), values_(values), working_(values), settings_(settings) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kAdvancedFiltering)));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kShow)), this), 0, 0);
  library_ = new QComboBox(this);
  controls::SetControlId(library_, 1198);
  // Read from the shared library connection, so the choices are those of the library open at this
  // moment.
  entries_ = AdvancedFilterLibraryEntries(LibraryDatabase());
  for (const LibraryComboEntry& e : entries_) library_->addItem(ToQ(e.text), e.code);
  grid->addWidget(library_, 0, 1, 1, 4);

  grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kWhoseName)), this), 1, 0);
  nameMode_ = new QComboBox(this);
  controls::SetControlId(nameMode_, 1111);
  nameMode_->addItems({platform::qt::ToQ(platform::LoadText(platform::text_id::kBeginsWith)),
                       platform::qt::ToQ(platform::LoadText(platform::text_id::kIncludes))});
  grid->addWidget(nameMode_, 1, 1);
  text_ = new QLineEdit(this);
  controls::SetControlId(text_, 1021);
  grid->addWidget(text_, 1, 2, 1, 3);

  const QString captions[4] = {platform::qt::ToQ(platform::LoadText(platform::text_id::kWithAMaxPercentualTHICKNESS)),
                               platform::qt::ToQ(platform::LoadText(platform::text_id::kPlacedAtThe)),
                               platform::qt::ToQ(platform::LoadText(platform::text_id::kAndWithAPercentualCAMBER)),
                               platform::qt::ToQ(platform::LoadText(platform::text_id::kPlacedAtThe))};
  // All eight are created in field order before they are placed, which ties each control number to
  // its position in Field() and lets Tab go through them in that order.
  for (int i = 0; i < 8; ++i) {
    fields_[i] = new CEditDouble(this, 1022 + i);
  }
  for (int row = 0; row < 4; ++row) {
    const int r = 2 + row;
    grid->addWidget(new QLabel(captions[row], this), r, 0);
    grid->addWidget(fields_[2 * row], r, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("\u00b1"), this), r, 2);
    grid->addWidget(fields_[2 * row + 1], r, 3);
    // Rows 1 and 3 hold positions along the chord, so only they get the closing words.
    if (row % 2 == 1)
      grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kOfTheChord)), this), r, 4);
  }

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QDialogButtonBox::Ok);
  auto* erase = buttons->addButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kEraseFiltering)),
                                   QDialogButtonBox::ResetRole);
  auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  controls::SetControlId(ok, 1);
  controls::SetControlId(erase, 1110);
  controls::SetControlId(cancel, 2);
  platform::qt::UseProgramButtonTexts(*buttons);
  controls::SetControlId(
      buttons->addButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kHelpButton)), QDialogButtonBox::HelpRole),
      9);
  controls::help::InstallDialogHelp(this, kDialogId);
  connect(ok, &QPushButton::clicked, this, &CDialAdvancedFilter::accept);
  connect(cancel, &QPushButton::clicked, this, &CDialAdvancedFilter::reject);
  connect(erase, &QPushButton::clicked, this, &CDialAdvancedFilter::OnEraseFilter);
  layout->addWidget(buttons);
  // Last, because it fills controls that must all exist by now.
  ToControls();
}

void CDialAdvancedFilter::ToControls() {
  // The record keeps the position in the box. One that the current library does not have, such as
  // 5 with four entries, falls back to the first entry.
  library_->setCurrentIndex(working_.Libreria >= 0 && working_.Libreria < library_->count() ? working_.Libreria : 0);
  nameMode_->setCurrentIndex(working_.TipoNome == 1 ? 1 : 0);
  text_->setText(ToQ(working_.Testo));
  for (int i = 0; i < 8; ++i) {
    const double v = *Field(working_, i);
    // A value below 0 is "not used": an empty field. Tolerances always show.
    if (i % 2 == 0 && v < 0.0) fields_[i]->setText(QString());
    else fields_[i]->SetValue(v, 2);
  }
}

void CDialAdvancedFilter::FromControls() {
  working_.Libreria = library_->currentIndex() < 0 ? 0 : library_->currentIndex();
  working_.TipoNome = nameMode_->currentIndex() == 1 ? 1 : 0;
  working_.Testo = FromQ(text_->text());
  for (int i = 0; i < 8; ++i) {
    // An empty value field becomes -1, "not used", while a typed 0 stays a real condition.
    // Tolerances have no such state and are read as they are.
    const bool empty = fields_[i]->text().trimmed().isEmpty();
    *Field(working_, i) = i % 2 == 0 && empty ? -1.0 : fields_[i]->GetValue();
  }
}

// The caller's record changes only if OK follows, so Cancel still undoes an erase.
void CDialAdvancedFilter::OnEraseFilter() {
  EraseFilter();
  ToControls();
}

void CDialAdvancedFilter::accept() {
  FromControls();
  values_ = working_;
  // Declared outside the if so that a settings file created here lives until Save has finished.
  std::unique_ptr<CSettingsFile> own;
  CSettingsFile* file = settings_;
  if (!file) {
    own = std::make_unique<CSettingsFile>();
    file = own.get();
  }
  values_.Save(*file);
  QDialog::accept();
}
