/*
 * Lets the user edit a print area through a tabbed Qt sheet, and the default tiling overlaps
 * through a separate dialog. The pages share one context and write straight into the same print
 * area data, so what one page stores the next one shows. The sheet keeps track of the current page
 * and calls its Leave before the Enter of the page that follows; accepting the sheet calls Leave
 * on the last one. The flags on the general page decide which other tabs exist, and changing them
 * rebuilds the tabs. The tiling dialog is independent of this and keeps its values in the settings
 * file.
 */
#include "app/print_layout_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <numbers>

#include "app/paper_formats.h"
#include "app/printing.h"
#include "app/raster_print.h"
#include "controls/decimal_edits.h"
#include "drawing/print_area.h"
#include "drawing/qvx_curve.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

QString Q(const std::string& s) { return QString::fromStdString(s); }

template <class W>
W* Named(W* w, int id) {
  // An id of 1002 becomes the object name "id1002". Several pages reuse the same ids, such as 1141
  // and 1142, so a lookup by name has to start from the page and not from the sheet.
  w->setObjectName(QStringLiteral("id%1").arg(id));
  return w;
}

QCheckBox* Check(int id, const std::string& text) { return Named(new QCheckBox(QString::fromStdString(text)), id); }

void SetChecked(QCheckBox* box, uint8_t flag) { box->setChecked(flag != 0); }
uint8_t Flag(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

}  // namespace

// Null when there is no area or when the area carries no print data. The sheet tests this once and
// then creates either all its pages or none.
CPrintAreaData* StampaContext::Data() const { return area ? area->GetPrintAreaData() : nullptr; }

// Replaces the whole content with signals blocked, so that slots tied to the combo's index do not
// run on a half-filled list. Signals are switched on again unconditionally at the end, even if the
// caller had blocked them before.
void FillComboBox(QComboBox* combo, const ComboEntries& entries) {
  combo->blockSignals(true);
  combo->clear();
  for (const ComboEntry& e : entries.items) combo->addItem(Q(e.text), e.data);
  // Qt selects the first item by itself when an empty combo receives one, so the wanted index has
  // to be set after filling; -1 leaves nothing selected.
  combo->setCurrentIndex(entries.selected);
  combo->blockSignals(false);
}

// Takes a copy of the combo's items and selection, so the paper format and raster type lists can
// work on plain data. Changes to the copy reach the widget only through FillComboBox or an
// explicit index change.
ComboEntries ComboEntriesOf(const QComboBox* combo) {
  ComboEntries entries;
  for (int i = 0; i < combo->count(); ++i) entries.items.push_back({combo->itemText(i).toStdString(), combo->itemData(i).toInt()});
  entries.selected = combo->currentIndex();
  return entries;
}

// ------------------------------------------------------------------ pages

CStampaPage::CStampaPage(StampaPage page, int captionId, const StampaContext& context, CStampaSheet* sheet)
    : CContextPropertyPage(static_cast<int>(page), captionId), context_(context), sheet_(sheet), kind_(page) {}

// Dereferences without a test, so a page may exist only while the context has print area data. The
// sheet's constructor keeps this rule by creating no pages otherwise.
CPrintAreaData& CStampaPage::Data() const { return *context_.Data(); }

CStampaPage1::CStampaPage1(const StampaContext& c, CStampaSheet* sheet) : CStampaPage(StampaPage::General, 0, c, sheet) {
  auto* form = new QFormLayout(this);
  auto* name = Named(new QLineEdit(Q(Data().name)), 1002);
  auto* description = Named(new QLineEdit(Q(Data().description)), 1342);
  // Name and description are for display only; no code on this page writes them back.
  name->setEnabled(false);
  description->setEnabled(false);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetName)), name);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetDescription)), description);
  scale_ = new CEditDoublePos(this, 1707);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetScale1)), scale_);
  full_ = Check(1141, platform::LoadText(platform::text_id::kSheetPrintFullDrawing));
  raster_ = Check(1143, platform::LoadText(platform::text_id::kSheetPrintOnRasterFile));
  centred_ = Check(1142, platform::LoadText(platform::text_id::kSheetPrintCentered));
  black_ = Check(1144, platform::LoadText(platform::text_id::kSheetForceLineColorToBlack));
  fullPage_ = Named(new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kSheetScaleToFullPage))), 2230);
  for (QWidget* w : std::initializer_list<QWidget*>{full_, raster_, centred_, black_, fullPage_}) form->addRow(w);
  // The clicked signal comes from the user and not from setChecked, so filling the boxes does not
  // rebuild the tabs. Store has to run first because UpdatePages reads the flags from the data and
  // not from the boxes.
  connect(full_, &QCheckBox::clicked, this, [this] {
    Store();
    sheet_->UpdatePages();
  });
  connect(raster_, &QCheckBox::clicked, this, [this] {
    Store();
    Enable();
    sheet_->UpdatePages();
  });
  connect(fullPage_, &QPushButton::clicked, this, [this] { ScaleToFullPage(); });
}

void CStampaPage1::Initialise() {
  // Printing to a raster file is not offered here: the box stays off.
  raster_->setEnabled(false);
  raster_->setChecked(false);
  // Cleared before Enable runs, since Enable reads this flag to decide whether centring and
  // full-page scaling are available.
  Data().rasterFile = 0;
  SetChecked(full_, Data().fullDrawing);
  SetChecked(centred_, Data().centred);
  SetChecked(black_, Data().blackLines);
  Enable();
}

void CStampaPage1::Enable() {
  centred_->setEnabled(Data().rasterFile == 0);
  fullPage_->setEnabled(Data().rasterFile == 0);
}

// Copies the four check boxes only. The scale is left to the callers, which accept it only when it
// is positive.
void CStampaPage1::Store() {
  Data().fullDrawing = Flag(full_);
  Data().rasterFile = Flag(raster_);
  Data().centred = Flag(centred_);
  Data().blackLines = Flag(black_);
}

// Centring is shown afresh on each entry because the printer page edits the same flag.
void CStampaPage1::Enter() {
  scale_->SetValue(Data().scale, 6);
  SetChecked(centred_, Data().centred);
}

void CStampaPage1::Leave() {
  Store();
  // A zero or negative entry is dropped and the previous scale stays, because the scale is used as
  // a divisor when drawing coordinates are mapped to pixels.
  if (scale_->GetValue() > 0) Data().scale = scale_->GetValue();
  CStampaPage2* area = sheet_->AreaPage();
  // Presets a custom size and graphical picking for an area page that has not been opened yet. The
  // preset lasts only until that page is first entered, since its Initialise sets both values
  // again.
  if (Data().fullDrawing == 0 && area && !area->initialised && context_.interactive) {
    area->formatKind = 1;
    area->pickGraphically = 1;
  }
  // Comes after the new flags and scale are stored, so that the refresh works from them.
  context_.area->RefreshPrintArea(context_.collection, context_.documentExtents);
}

// Stores the page's current input first, so the fit starts from what the user sees and not from
// what was last saved. Without a printer callback or a valid printer it stops there, with the
// input stored and the area refreshed but the scale not fitted.
void CStampaPage1::ScaleToFullPage() {
  Store();
  if (scale_->GetValue() > 0) Data().scale = scale_->GetValue();
  context_.area->RefreshPrintArea(context_.collection, context_.documentExtents);
  if (!context_.printer) return;
  QPrinter& printer = context_.printer();
  if (!printer.isValid()) return;
  double w = 0, h = 0;
  bool landscape = false;
  printing::PrintableSize(printer, w, h, landscape);
  // The leading colons pick the free function; without them the name would find this member, which
  // takes no arguments. The edit is updated only on success, and it must be, because Leave reads
  // the scale back from it.
  if (::ScaleToFullPage(Data(), w, h)) scale_->SetValue(Data().scale, 6);
}

CStampaPage2::CStampaPage2(const StampaContext& c, CStampaSheet* sheet)
    : CStampaPage(StampaPage::PrintingArea, 0, c, sheet) {
  auto* grid = new QGridLayout(this);
  standard_ = Named(new QRadioButton(QString::fromStdString(platform::LoadText(platform::text_id::kSheetSelectAStandardFormat))), 2096);
  custom_ = Named(new QRadioButton(QString::fromStdString(platform::LoadText(platform::text_id::kSheetSpecifyACustomFormat))), 2098);
  formats_ = Named(new QComboBox, 2097);
  common_ = Check(1141, platform::LoadText(platform::text_id::kSheetShowMostCommonlyUsed));
  width_ = new CEditDoublePos(this, 1753);
  height_ = new CEditDoublePos(this, 1754);
  cx_ = new CEditDouble(this, 1924);
  cy_ = new CEditDouble(this, 1925);
  angle_ = new CEditDouble(this, 1755);
  clipping_ = Check(1143, platform::LoadText(platform::text_id::kSheetApplyClippingDrawOnlyInsidePrinting));
  pick_ = Check(1142, platform::LoadText(platform::text_id::kSheetPickGraphicallyThePrintingArea));
  int row = 0;
  grid->addWidget(standard_, row++, 0, 1, 2);
  // The row counter is not advanced here, so the format list and the check box beside it share a
  // row.
  grid->addWidget(formats_, row, 0);
  grid->addWidget(common_, row++, 1);
  grid->addWidget(custom_, row++, 0, 1, 2);
  const std::pair<std::string, QWidget*> edits[] = {{platform::LoadText(platform::text_id::kSheetWidth), width_},
                                                    {platform::LoadText(platform::text_id::kSheetHeight), height_},
                                                    {platform::LoadText(platform::text_id::kSheetXCentralPoint), cx_},
                                                    {platform::LoadText(platform::text_id::kSheetYCentralPoint), cy_},
                                                    {platform::LoadText(platform::text_id::kSheetRotationAngle), angle_}};
  for (const auto& [label, edit] : edits) {
    grid->addWidget(new QLabel(QString::fromStdString(label)), row, 0);
    grid->addWidget(edit, row++, 1);
  }
  grid->addWidget(clipping_, row++, 0, 1, 2);
  grid->addWidget(pick_, row++, 0, 1, 2);
  // The activated signal is sent only for a choice made by the user. Refilling the combo or
  // setting its index in code therefore never applies a format by itself.
  connect(formats_, &QComboBox::activated, this, [this] { OnFormatChosen(); });
  connect(standard_, &QRadioButton::clicked, this, [this] { OnStandard(); });
  connect(custom_, &QRadioButton::clicked, this, [this] {
    formatKind = 1;
    Enable();
  });
  connect(pick_, &QCheckBox::clicked, this, [this] {
    pickGraphically = Flag(pick_);
    Enable();
  });
  // Rebuilds the list from the stored format and size and leaves the area itself untouched, so
  // showing more or fewer formats does not change the chosen one in the data.
  connect(common_, &QCheckBox::clicked, this, [this] {
    showCommon = Flag(common_);
    ComboEntries entries = ComboEntriesOf(formats_);
    CPaperFormatList().FillCombo(entries, showCommon != 0, Data().paperFormat, Data().width, Data().height);
    FillComboBox(formats_, entries);
  });
}

// Runs once, on the first Enter. Later visits keep the user's choice between standard and custom
// size and the state of graphical picking.
void CStampaPage2::Initialise() {
  pickGraphically = context_.interactive;
  pick_->setEnabled(context_.interactive != 0);
  const CPaperFormatList list;
  double w = 0, h = 0;
  int common = 0;
  list.Find(Data().paperFormat, w, h, &common);
  showCommon = common;
  // An empty format name stands for a custom size. Leave keeps to the same convention by clearing
  // the name when the custom button is chosen.
  formatKind = Data().paperFormat.empty() ? 1 : 0;
  ComboEntries entries;
  list.FillCombo(entries, showCommon != 0, Data().paperFormat, Data().width, Data().height);
  FillComboBox(formats_, entries);
  initialised = 1;
}

// Brings the buttons and edits in line with formatKind and pickGraphically. Width and height can
// be typed only for a custom size that is not picked graphically, while centre and angle depend on
// picking alone. Setting the buttons here sends no clicked signal, so the handlers that call this
// method are not entered again.
void CStampaPage2::Enable() {
  standard_->setChecked(formatKind == 0);
  custom_->setChecked(formatKind == 1);
  SetChecked(common_, static_cast<uint8_t>(showCommon));
  SetChecked(pick_, static_cast<uint8_t>(pickGraphically));
  formats_->setEnabled(formatKind == 0);
  common_->setEnabled(formatKind == 0);
  width_->setEnabled(formatKind == 1 && !pickGraphically);
  height_->setEnabled(formatKind == 1 && !pickGraphically);
  cx_->setEnabled(!pickGraphically);
  cy_->setEnabled(!pickGraphically);
  angle_->setEnabled(!pickGraphically);
}

void CStampaPage2::ShowSize() {
  width_->SetValue(Data().width, 2);
  height_->SetValue(Data().height, 2);
}

void CStampaPage2::Enter() {
  if (!initialised) Initialise();
  ShowSize();
  cx_->SetValue(Data().centre.x, 4);
  cy_->SetValue(Data().centre.y, 4);
  // The data holds radians and the edit shows degrees, so a stored 0.785398 appears as 45; Leave
  // converts back.
  angle_->SetValue(Data().angle * kDegreesPerRadian, 4);
  SetChecked(clipping_, Data().clipping);
  Enable();
}

void CStampaPage2::OnFormatChosen() {
  std::string name;
  double w = 0, h = 0;
  int rotated = 0;
  // With no usable selection the area keeps its format and size.
  if (!CPaperFormatList().GetSelection(ComboEntriesOf(formats_), name, w, h, rotated)) return;
  ApplyPaperFormat(Data(), name, w, h, rotated);
  // The edits must show the new size at once, because Leave copies them into the data and would
  // otherwise put the old size back over the chosen format.
  ShowSize();
}

void CStampaPage2::OnStandard() {
  formatKind = 0;
  Enable();
  // An existing selection is kept as it is, and an empty list has nothing to search. Only a filled
  // list with no selection goes on to the default format.
  if (formats_->currentIndex() >= 0 || formats_->count() == 0) return;
  // The combo's prefix search: from the second item on, wrapping round to the first.
  for (int k = 1; k <= formats_->count(); ++k) {
    // With three items the order of visits is 1, 2, 0, so the first item is tried last.
    const int i = k % formats_->count();
    if (formats_->itemText(i).startsWith(QStringLiteral("A4"), Qt::CaseInsensitive)) {
      formats_->setCurrentIndex(i);
      // Setting the index in code sends no activated signal, so the format has to be applied by an
      // explicit call.
      OnFormatChosen();
      return;
    }
  }
}

// Copies every edit, including disabled ones, so the edits must match the data whenever the data
// changes while this page is open. The angle goes back to radians.
void CStampaPage2::Leave() {
  Data().width = width_->GetValue();
  Data().height = height_->GetValue();
  Data().centre.x = cx_->GetValue();
  Data().centre.y = cy_->GetValue();
  Data().angle = angle_->GetValue() * kRadiansPerDegree;
  Data().clipping = Flag(clipping_);
  if (formatKind == 1) {
    Data().paperFormat.clear();
  } else {
    double w = 0, h = 0;
    int common = 0;
    // For a standard format the check box is set again from the list's entry for the stored name,
    // replacing what the user last ticked.
    CPaperFormatList().Find(Data().paperFormat, w, h, &common);
    showCommon = common;
    SetChecked(common_, static_cast<uint8_t>(showCommon));
  }
}

CStampaPage3::CStampaPage3(const StampaContext& c, CStampaSheet* sheet) : CStampaPage(StampaPage::Printer, 0, c, sheet) {
  auto* form = new QFormLayout(this);
  name_ = Named(new QLabel, 2086);
  format_ = Named(new QLabel, 2087);
  resolution_ = Named(new QLabel, 2088);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetName2)), name_);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetFormat)), format_);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetResolution)), resolution_);
  auto* icons = new QHBoxLayout;
  portrait_ = Named(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kSheetPortrait))), 2090);
  landscape_ = Named(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kSheetLandscape))), 2091);
  mono_ = Named(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kSheetMonochrome))), 2093);
  colour_ = Named(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kSheetColour))), 2092);
  // All four labels are created here; RefreshPrinterTexts then leaves one of each pair visible.
  for (QLabel* l : {portrait_, landscape_, mono_, colour_}) icons->addWidget(l);
  form->addRow(icons);
  auto* setting = Named(new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kSheetPrinterSetting))), 2089);
  form->addRow(setting);
  centred_ = Check(1142, platform::LoadText(platform::text_id::kSheetPrintCentered));
  form->addRow(centred_);
  left_ = new CEditDoublePos(this, 2095);
  bottom_ = new CEditDoublePos(this, 2096);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetLeftMargin)), left_);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetBottomMargin)), bottom_);
  connect(setting, &QPushButton::clicked, this, [this] { OnPrinterSetting(); });
  // Centring is written on the click itself, which is why Leave stores only the margins. The
  // margins have no effect on a centred print, so their edits are disabled with it.
  connect(centred_, &QCheckBox::clicked, this, [this] {
    Data().centred = Flag(centred_);
    left_->setEnabled(Data().centred == 0);
    bottom_->setEnabled(Data().centred == 0);
  });
}

// Combines two sources: the device name, form, quality, orientation and colour come from the
// stored printer record, while the paper size is asked of the live printer. The name is set before
// the validity test, so it is shown even when the printer cannot be used and the other texts stay
// as they were.
void CStampaPage3::RefreshPrinterTexts() {
  const drawing::PrinterRecord r = drawing::PrinterRecord::Decode(Data().printerSettings);
  name_->setText(Q(r.deviceName));
  QPrinter* printer = context_.printer ? &context_.printer() : nullptr;
  if (!printer || !printer->isValid()) {
    platform::ShowError(platform::LoadText(platform::text_id::kPrintDriverProblem));
    return;
  }
  double w = 0, h = 0;
  bool landscape = false;
  printing::PrintableSize(*printer, w, h, landscape);
  // The casts cut off the fraction, so a printable width of 209.9 is shown as 209.
  format_->setText(Q(PrinterFormatText(r.formName, static_cast<int>(w), static_cast<int>(h))));
  resolution_->setText(Q(PrintQualityText(r.printQuality)));
  portrait_->setVisible(r.orientation == drawing::PrinterRecord::kPortrait);
  // Whatever is not portrait counts as landscape, so exactly one of the two labels shows; the
  // colour pair works the same way.
  landscape_->setVisible(r.orientation != drawing::PrinterRecord::kPortrait);
  mono_->setVisible(r.colour == drawing::PrinterRecord::kMonochrome);
  colour_->setVisible(r.colour != drawing::PrinterRecord::kMonochrome);
}

void CStampaPage3::OnPrinterSetting() {
  if (!context_.printer) return;
  // A copy and not a reference, because the stored settings may be replaced below and are needed
  // again if the new printer turns out invalid.
  const printing::PrinterSettings kept = Data().printerSettings;
  QPrinter& printer = context_.printer();
  printing::SelectPrinter(printer, Data().printerSettings, true);
  // When the setup callback reports false, the record is not rewritten and the texts are not
  // refreshed. Without a callback the printer is taken as selected above.
  if (context_.printSetup && !context_.printSetup(printer)) return;
  if (!printer.isValid()) {
    // Puts back both halves of the state, the stored settings and the selected printer, so that
    // they keep describing the same device.
    Data().printerSettings = kept;
    printing::SelectPrinter(printer, kept, false);
  } else {
    printing::RecordOfPrinter(printer).EncodeInto(Data().printerSettings);
  }
  RefreshPrinterTexts();
}

void CStampaPage3::Enter() {
  RefreshPrinterTexts();
  SetChecked(centred_, Data().centred);
  left_->SetValue(Data().leftMargin, 2);
  bottom_->SetValue(Data().bottomMargin, 2);
  // The centring flag may have changed on the general page since the last visit, so the margin
  // edits are enabled anew on each entry.
  left_->setEnabled(Data().centred == 0);
  bottom_->setEnabled(Data().centred == 0);
}

void CStampaPage3::Leave() {
  Data().leftMargin = left_->GetValue();
  Data().bottomMargin = bottom_->GetValue();
}

CStampaPage4::CStampaPage4(const StampaContext& c, CStampaSheet* sheet) : CStampaPage(StampaPage::Tiling, 0, c, sheet) {
  auto* form = new QFormLayout(this);
  form->addRow(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kTilingAppliesNote))));
  overlapX_ = new CEditDoublePos(this, 2094);
  overlapY_ = new CEditDoublePos(this, 2095);
  form->addRow(QStringLiteral("X = "), overlapX_);
  form->addRow(QStringLiteral("Y = "), overlapY_);
  fanfold_ = Check(1141, platform::LoadText(platform::text_id::kSheetOptimizeForFanfoldPrinter));
  markers_ = Check(1142, platform::LoadText(platform::text_id::kSheetDrawMarkersToHelpTheGrid));
  firstCell_ = Check(1143, platform::LoadText(platform::text_id::kSheetFirstTilingGridCellAtTop));
  topLeft_ = Named(new QLabel(QStringLiteral("1 2 3 / 4 5 6")), 2101);
  bottomLeft_ = Named(new QLabel(QStringLiteral("4 5 6 / 1 2 3")), 2102);
  for (QWidget* w : std::initializer_list<QWidget*>{fanfold_, markers_, firstCell_, topLeft_, bottomLeft_})
    form->addRow(w);
  // The box only switches the numbering picture here; the flag reaches the data in Leave.
  connect(firstCell_, &QCheckBox::clicked, this, [this] { ShowNumbering(); });
}

// Shows one of two small pictures of the sheet order: counting from the top row when the box is
// ticked, from the bottom row otherwise.
void CStampaPage4::ShowNumbering() {
  topLeft_->setVisible(firstCell_->isChecked());
  bottomLeft_->setVisible(!firstCell_->isChecked());
}

void CStampaPage4::Enter() {
  overlapX_->SetValue(Data().overlapX, 2);
  overlapY_->SetValue(Data().overlapY, 2);
  SetChecked(fanfold_, Data().fanfold);
  SetChecked(markers_, Data().markers);
  SetChecked(firstCell_, Data().firstCell);
  ShowNumbering();
}

void CStampaPage4::Leave() {
  Data().overlapX = overlapX_->GetValue();
  Data().overlapY = overlapY_->GetValue();
  Data().fanfold = Flag(fanfold_);
  Data().markers = Flag(markers_);
  Data().firstCell = Flag(firstCell_);
}

CStampaPage5::CStampaPage5(const StampaContext& c, CStampaSheet* sheet)
    : CStampaPage(StampaPage::RasterFile, 0, c, sheet) {
  auto* form = new QFormLayout(this);
  resolution_ = Named(new QComboBox, 1750);
  // Editable, so other resolutions than the four listed can be typed; Store turns the text into a
  // number.
  resolution_->setEditable(true);
  resolution_->addItems({"72", "150", "300", "600"});
  types_ = Named(new QComboBox, 1751);
  colours_ = Named(new QComboBox, 2092);
  file_ = Named(new QLineEdit, 2104);
  auto* browse = Named(new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kSheetBrowse))), 1200);
  marginX_ = new CEditDoublePos(this, 2105);
  marginY_ = new CEditDoublePos(this, 2107);
  estimate_ = Named(new QLabel, 1196);
  auto* test = Named(new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kSheetTestRasterFileCreation))), 2106);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetResolutionDPI)), resolution_);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetFileType)), types_);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetColors)), colours_);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_);
  fileRow->addWidget(browse);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetFileName)), fileRow);
  auto* margins = new QHBoxLayout;
  margins->addWidget(marginX_);
  margins->addWidget(marginY_);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetMarginsXXY)), margins);
  form->addRow(QString::fromStdString(platform::LoadText(platform::text_id::kSheetFileSize)), estimate_);
  form->addRow(test);
  const CRasterFileTypes types;
  ComboEntries entries;
  types.FillTypeCombo(entries);
  FillComboBox(types_, entries);
  // The colour choices depend on the file type, so the type combo has to be filled and have its
  // selection before this call.
  types.FillColorComboFor(entries, types.GetSelectedExtension(ComboEntriesOf(types_)));
  FillComboBox(colours_, entries);
  // Follows the text and not the index, so typed resolutions update the estimate as well.
  connect(resolution_, &QComboBox::currentTextChanged, this, [this] { ShowEstimate(); });
  connect(colours_, &QComboBox::currentIndexChanged, this, [this] { ShowEstimate(); });
  connect(types_, &QComboBox::currentIndexChanged, this, [this] { OnTypeChanged(); });
  // The textEdited signal comes from typing and not from text set in code, so filling the margins
  // does not start an estimate.
  connect(marginX_, &QLineEdit::textEdited, this, [this] { ShowEstimate(); });
  connect(marginY_, &QLineEdit::textEdited, this, [this] { ShowEstimate(); });
  connect(browse, &QPushButton::clicked, this, [this] {
    // Works on a copy of the path, and the edit changes only when the file dialog reports success.
    std::string path = file_->text().toStdString();
    if (CRasterFileTypes().BrowseFor(false, path, Data().rasterExtension)) file_->setText(Q(path));
  });
  connect(test, &QPushButton::clicked, this, [this] {
    // Called for its side effect too: it stores the fields into the data that the test below
    // reads.
    ShowEstimate();
    printing::TestRasterCreation(Data());
  });
}

// Copies all fields of the page into the data. It runs on each estimate as well as on Leave, so
// the data follows the page while the user is still editing.
void CStampaPage5::Store() {
  Data().rasterResolution = RasterResolutionFromText(resolution_->currentText().toStdString());
  Data().rasterExtension = std::string(CRasterFileTypes().GetSelectedExtension(ComboEntriesOf(types_)));
  Data().rasterColourMode = static_cast<int16_t>(CRasterFileTypes::GetSelectedData(ComboEntriesOf(colours_)));
  Data().rasterMarginX = marginX_->GetValue();
  Data().rasterMarginY = marginY_->GetValue();
  Data().rasterFileName = file_->text().toStdString();
}

void CStampaPage5::ShowEstimate() {
  // While the page is being filled the widgets hold a mix of old and new values, and storing them
  // would overwrite the data being shown.
  if (updating_) return;
  Store();
  estimate_->setText(Q(FormatRasterEstimate(EstimateRaster(Data()))));
}

// Offers the colour modes of the new file type, tries to keep the mode that was selected, and
// gives the file name the matching extension.
void CStampaPage5::OnTypeChanged() {
  if (updating_) return;
  // Read before the colour combo is refilled, since refilling discards the old selection.
  const int mode = CRasterFileTypes::GetSelectedData(ComboEntriesOf(colours_));
  const CRasterFileTypes types;
  const std::string extension(types.GetSelectedExtension(ComboEntriesOf(types_)));
  ComboEntries colours;
  types.FillColorComboFor(colours, extension);
  CRasterFileTypes::SelectByData(colours, mode);
  updating_ = true;
  FillComboBox(colours_, colours);
  // An empty name stays empty and does not turn into a bare extension.
  if (!file_->text().isEmpty()) file_->setText(Q(ReplaceExtension(file_->text().toStdString(), extension)));
  updating_ = false;
  ShowEstimate();
}

void CStampaPage5::Enter() {
  // Setting the resolution text or the type index sends signals that lead to Store. Without this
  // flag the first of them would write the page's old contents over the data before the remaining
  // fields were read from it.
  updating_ = true;
  resolution_->setCurrentText(QString::number(Data().rasterResolution));
  const CRasterFileTypes types;
  ComboEntries entries = ComboEntriesOf(types_);
  types.SelectType(entries, Data().rasterExtension);
  // SelectType worked on a copy whose items match the combo, so moving the index is enough and no
  // refill is needed.
  types_->setCurrentIndex(entries.selected);
  ComboEntries colours;
  types.FillColorComboFor(colours, Data().rasterExtension);
  CRasterFileTypes::SelectByData(colours, Data().rasterColourMode);
  FillComboBox(colours_, colours);
  file_->setText(Q(Data().rasterFileName));
  marginX_->SetValue(Data().rasterMarginX, 2);
  marginY_->SetValue(Data().rasterMarginY, 2);
  updating_ = false;
  // Called once the flag is down, so a single estimate is made from the complete set of values.
  ShowEstimate();
}

void CStampaPage5::Leave() { Store(); }

// ------------------------------------------------------------------ sheet

CStampaSheet::CStampaSheet(StampaContext context, QWidget* parent)
    : CContextPropertySheet(platform::text_id::kPrintLayoutCaption, parent), context_(std::move(context)) {
  CPrintAreaData* data = context_.Data();
  // Only a sheet that is not interactive and prints to a printer selects the stored printer up
  // front.
  if (data && context_.interactive == 0 && data->rasterFile == 0 && context_.printer) {
    printing::SelectPrinter(context_.printer(), data->printerSettings, true);
  }
  // When the whole drawing is printed, the area is updated from the collection before the pages
  // are built and read it.
  if (data && data->fullDrawing == 1) context_.area->UpdatePrintArea(context_.collection, nullptr);
  // The pages need a payload to work on; an entity without one gets none of them.
  page1_ = data ? new CStampaPage1(context_, this) : nullptr;
  page2_ = data ? new CStampaPage2(context_, this) : nullptr;
  page3_ = data ? new CStampaPage3(context_, this) : nullptr;
  page4_ = data ? new CStampaPage4(context_, this) : nullptr;
  page5_ = data ? new CStampaPage5(context_, this) : nullptr;
  QPushButton* ok = AddButton(1, QString::fromStdString(platform::LoadText(platform::text_id::kSheetOK)));
  QPushButton* cancel = AddButton(2, QString::fromStdString(platform::LoadText(platform::text_id::kSheetCancel)));
  QPushButton* apply = AddButton(kApply, QString::fromStdString(platform::LoadText(platform::text_id::kSheetApply)));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &CStampaSheet::accept);
  connect(cancel, &QPushButton::clicked, this, &CStampaSheet::reject);
  // The Apply button remains visible only on a sheet without print data, which also has no pages.
  if (data) apply->hide();
  if (!data) return;
  AddPage(page1_, QString::fromStdString(platform::LoadText(platform::text_id::kSheetGeneral)));
  UpdatePages();
  // Connected after the first tabs are in place, so that building them triggers no Enter or Leave.
  // The general page is therefore made current and entered by hand below.
  connect(Tabs(), &QTabWidget::currentChanged, this, &CStampaSheet::OnCurrentChanged);
  current_ = page1_;
  // The pages follow the stored flags; "General" then clears the raster one.
  page1_->Initialise();
  page1_->Enter();
  // Covers all five pages, including those without a tab at the moment, because a later change of
  // flags can bring them in.
  for (CContextPropertyPage* page : std::initializer_list<CContextPropertyPage*>{page1_, page2_, page3_, page4_, page5_})
    page->OnInitDialog();
  OnInitDialog();
}

// Finds the page object for a kind whether or not it has a tab now. The result is null on a sheet
// without print data and for a value outside the enumeration.
CStampaPage* CStampaSheet::Page(StampaPage kind) const {
  switch (kind) {
    case StampaPage::General: return page1_;
    case StampaPage::PrintingArea: return page2_;
    case StampaPage::Printer: return page3_;
    case StampaPage::Tiling: return page4_;
    case StampaPage::RasterFile: return page5_;
  }
  return nullptr;
}

// Reads the tabs themselves and so reports what is shown, in tab order, and not what the flags ask
// for.
std::vector<StampaPage> CStampaSheet::Pages() const {
  std::vector<StampaPage> pages;
  for (int i = 0; i < Tabs()->count(); ++i) {
    if (auto* p = qobject_cast<CStampaPage*>(Tabs()->widget(i))) pages.push_back(p->Kind());
  }
  return pages;
}

// Rebuilds the tabs from the stored flags, so callers must store their changes first. The general
// page stays at index 0 throughout, and the page objects survive the removal of their tabs and are
// added again with their state.
void CStampaSheet::UpdatePages() {
  CPrintAreaData* data = context_.Data();
  if (!data) return;
  // Removing and adding tabs could change the current one, and each change would run Leave and
  // Enter on pages in passing. The blocker ends the silence when the method returns.
  const QSignalBlocker quiet(Tabs());
  while (Tabs()->count() > 1) Tabs()->removeTab(1);
  namespace tid = platform::text_id;
  // Indexed by distance from the general page: tiling is 482 - 479 = 3. The titles must keep the
  // order of the enumeration, and its numbers must stay consecutive.
  static constexpr int kTitles[] = {tid::kSheetGeneral, tid::kSheetPrintingArea, tid::kSheetPrinterAndPaperFormat,
                                    tid::kSheetTiling, tid::kSheetPrintOnRasterFile2};
  for (StampaPage kind : StampaPageList(*data)) {
    if (kind == StampaPage::General) continue;
    Tabs()->addTab(Page(kind), QString::fromStdString(platform::LoadText(kTitles[static_cast<int>(kind) - static_cast<int>(StampaPage::General)])));
  }
  if (data->fullDrawing == 0) page2_->pickGraphically = 1;
  Tabs()->setCurrentWidget(page1_);
  // Signals are still blocked here, so OnCurrentChanged does not run and the current page has to
  // be recorded by hand.
  current_ = page1_;
}

void CStampaSheet::OnCurrentChanged(int index) {
  // The old page stores before the new one reads; in the other order, values shared by two pages,
  // such as centring, would appear outdated.
  if (current_) current_->Leave();
  // With no tab left the index is -1, the widget is null, and current_ becomes null, which the
  // tests here and in accept allow for.
  current_ = qobject_cast<CStampaPage*>(Tabs()->widget(index));
  if (current_) current_->Enter();
}

void CStampaSheet::accept() {
  // Pages visited earlier stored their values when the user moved on, so only the one now open
  // still has input to save.
  if (current_) current_->Leave();
  CContextPropertySheet::accept();
}

// ------------------------------------------------------------ tiling settings

namespace {
constexpr const char* kTilingSection = "TilingSetting";
}

CTilingSettingsDialog::CTilingSettingsDialog(QWidget* parent) : ContextDialog(280, parent) {
  setWindowTitle(QString::fromStdString(platform::LoadText(platform::text_id::kSheetAdvancedSettingsForPrinting)));
  CSettingsFile settings;
  // Both overlaps fall back to 10 and the fanfold flag to 0 when the settings file has no entry.
  overlapX = settings.GetDouble(kTilingSection, "SovrappX", 10.0);
  overlapY = settings.GetDouble(kTilingSection, "SovrappY", 10.0);
  fanfold = settings.GetInt(kTilingSection, "FoglioContinuo", 0);
  if (const CUnitsOfMeasure* units = g_pUnits()) unitName = units->LengthUnitName();
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QString::fromStdString(
                      platform::LoadText(platform::text_id::kSheetThisSettingsApplyToRasterFile))),
                  0, 0, 1, 3);
  x_ = new CEditDoubleUMPos(this, 1714);
  y_ = new CEditDoubleUMPos(this, 1715);
  unitX_ = Named(new QLabel, 1643);
  unitY_ = Named(new QLabel, 1300);
  fanfold_ = Check(1716, platform::LoadText(platform::text_id::kSheetUseFanfoldDotMatrixPrinters));
  grid->addWidget(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kSheetHorizontalOverlapping))), 1, 0);
  grid->addWidget(x_, 1, 1);
  grid->addWidget(unitX_, 1, 2);
  grid->addWidget(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kSheetVerticalOverlapping))), 2, 0);
  grid->addWidget(y_, 2, 1);
  grid->addWidget(unitY_, 2, 2);
  grid->addWidget(fanfold_, 3, 0, 1, 3);
  auto* ok = Named(new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kSheetOK))), 1);
  auto* cancel = Named(new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kSheetCancel))), 2);
  grid->addWidget(ok, 4, 1);
  grid->addWidget(cancel, 4, 2);
  connect(ok, &QPushButton::clicked, this, &CTilingSettingsDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &CTilingSettingsDialog::reject);
  // Comes last because it writes into the edits and labels created above.
  OnInitDialog();
}

void CTilingSettingsDialog::OnInitDialog() {
  ContextDialog::OnInitDialog();
  // The unit name is read again so that the labels show the unit in force when the dialog is
  // filled; without a units object the earlier name stays.
  if (const CUnitsOfMeasure* units = g_pUnits()) unitName = units->LengthUnitName();
  unitX_->setText(Q(unitName));
  unitY_->setText(Q(unitName));
  x_->SetValue(overlapX, 3);
  y_->SetValue(overlapY, 3);
  fanfold_->setChecked(fanfold != 0);
}

void CTilingSettingsDialog::accept() {
  overlapX = x_->GetValue();
  overlapY = y_->GetValue();
  fanfold = fanfold_->isChecked() ? 1 : 0;
  CSettingsFile settings;
  // The chain stops at the first failed write, so later entries are then not attempted. The user
  // is shown the file name, the dialog still closes as accepted, and the entered values remain in
  // its members.
  const bool written = settings.WriteDouble(kTilingSection, "SovrappX", overlapX) &&
                       settings.WriteDouble(kTilingSection, "SovrappY", overlapY) &&
                       settings.WriteInt(kTilingSection, "FoglioContinuo", fanfold);
  if (!written) platform::ShowError(settings.FileName());
  ContextDialog::accept();
}
