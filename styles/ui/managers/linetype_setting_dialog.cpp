/*
 * Edits one linetype: its general fields, its pattern elements and its symbols, with a preview of
 * three sample curves. An edit in a field goes through ApplyElement or ApplySymbol into linetype_,
 * from which the list, the pattern length and the preview are then renewed. Selecting a row runs
 * the other way, from the row into the fields. The flags fillingElement_ and fillingSymbol_ keep
 * the two directions from triggering each other. Name, description and lineweight are read only in
 * accept, where CheckLinetype decides whether the dialog may close.
 */
#include "styles/ui/managers/linetype_setting_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "display/qt/qt_painter.h"
#include "display/style_previews.h"
#include "display/symbol_drawing.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "drawing/shape_symbol.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "styles/ui/dialog_fields.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace styles::ui {

using drawing::Linetype;
using drawing::LinetypeSymbol;
using drawing::LinetypeTable;

namespace {





// Fixed notation with four decimals, 2.5 as "2.5000". QString::number writes a decimal point
// whatever the locale.
QString Fixed4(double v) { return QString::number(v, 'f', 4); }

// Below these a symbol's scale or spacing counts as zero, and the pattern as
// null when ten times the drawing tolerance exceeds its length.
constexpr double kLeastSymbolValue = 1e-7;
constexpr double kNullPatternFactor = 10.0;
// Lower limit for the scale factor field, applied in LinetypeScaleFromField.
constexpr double kLeastScaleFactor = 0.01;
constexpr int kPreviewWidth = 420, kPreviewHeight = 160, kThumbnailSide = 48;
// Symbol angles are stored in radians and shown in degrees: multiply by this to store, divide to
// show. A typed 45 is stored as about 0.7854.
constexpr double kDegree = std::numbers::pi / 180.0;

// Pen down is a thick solid black line, pen up a thin dotted gray one.
QPixmap PenIcon(bool down) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setPen(QPen(down ? Qt::black : Qt::gray, down ? 3 : 1, down ? Qt::SolidLine : Qt::DotLine));
  painter.drawLine(2, 8, 14, 8);
  return p;
}

// Takes over the bitmap, which is destroyed on return, hence the deep copy of its image. A null
// bitmap or one of another class gives a null QImage, which the thumbnail code tests for.
QImage ToImage(std::unique_ptr<display::Bitmap> bitmap) {
  auto* qtBitmap = dynamic_cast<display::qt::QtBitmap*>(bitmap.get());
  return qtBitmap ? qtBitmap->Image().copy() : QImage();
}

}  // namespace

// Writes the fields into one element and ignores a row outside the list. The first element's x
// stays 0 whatever was typed. The others keep the magnitude, so -5 becomes 5, while y keeps its
// sign.
void ApplyElementFields(Linetype& linetype, int row, double x, double y, bool pen) {
  if (row < 0 || row >= static_cast<int>(linetype.elements.size())) return;
  CPoint2D& e = linetype.elements[static_cast<size_t>(row)];
  e.x = row == 0 ? 0.0 : std::fabs(x);
  e.y = y;
  e.pen = pen;
}

// Too small a value falls back to 1, not to the limit: 0.005, 0 and -2 all give 1.0, while 0.01 is
// kept.
double LinetypeScaleFromField(double value) { return value < kLeastScaleFactor ? 1.0 : value; }

// Returns the first problem found. The pattern length has to be tested last: accept lets the user
// override that result alone, and a Yes there would otherwise skip the tests that follow it.
LinetypeCheck CheckLinetype(const Linetype& linetype, const std::string& nameOnEntry, const LinetypeTable* library,
                            double linearTolerance) {
  if (linetype.name.empty()) return LinetypeCheck::kNameMissing;
  // A name equal to the one on entry, apart from case, is not looked up, because the library may
  // already hold this very linetype under it. "Dash" can thus become "dash". Without a library no
  // duplicate is reported.
  if (!platform::text::EqualsNoCase(linetype.name, nameOnEntry) && library && library->FindByName(linetype.name) >= 0)
    return LinetypeCheck::kNameExists;
  // Negative values fail here as well as zero. All scales are tested before the first spacing, so
  // with both wrong the scale is reported.
  for (const LinetypeSymbol& s : linetype.symbols)
    if (s.scale < kLeastSymbolValue) return LinetypeCheck::kSymbolScaleZero;
  for (const LinetypeSymbol& s : linetype.symbols)
    if (s.spacing < kLeastSymbolValue) return LinetypeCheck::kSymbolSpacingZero;
  // Solid lines and linetypes without elements need no pattern length. With a tolerance of 0.001
  // the limit is 0.01, so a length of 0.005 counts as null and 0.02 passes.
  if (!linetype.solid && !linetype.elements.empty() && kNullPatternFactor * linearTolerance > linetype.patternLength)
    return LinetypeCheck::kPatternLengthNull;
  return LinetypeCheck::kOk;
}

LinetypeSettingDialog::LinetypeSettingDialog(Linetype& linetype, bool isNew, const LinetypeTable* library,
                                             const drawing::ShapeLibrary* symbols, QWidget* parent)
    : QDialog(parent), linetype_(linetype), library_(library), symbols_(symbols), nameOnEntry_(linetype.name) {
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypeSettingTitle)));
  setObjectName("id316");
  // A new linetype starts with a point at 0 and two steps of 5, the first with the pen down and
  // the second with it up. Elements already present are replaced.
  if (isNew) linetype_.elements = {CPoint2D(0, 0, false), CPoint2D(5, 0, true), CPoint2D(5, 0, false)};
  // This default chooses nothing, so ChooseSymbol can call chooser_ without testing it and then
  // simply returns.
  chooser_ = [] { return std::optional<std::string>(); };

  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  name_ = Named(new QLineEdit(platform::qt::ToQ(linetype.name), this), 1002);
  name_->setMaxLength(80);
  description_ = Named(new QLineEdit(platform::qt::ToQ(linetype.description), this), 1342);
  description_->setMaxLength(120);
  // The field shows two decimals, but the stored scale keeps its full precision until the user
  // types here, since only textEdited writes it back.
  scale_ = Named(new QLineEdit(QString::number(linetype.scale, 'f', 2), this), 1823);
  lineweight_ = Named(new QLineEdit(QString::number(linetype.lineweight, 'f', 2), this), 1005);
  top->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypeNameLabel)), this), 0, 0);
  top->addWidget(name_, 0, 1);
  top->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypeDescriptionLabel)), this), 1, 0);
  top->addWidget(description_, 1, 1);
  top->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypeScaleFactorLabel)), this), 2, 0);
  top->addWidget(scale_, 2, 1);
  top->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypeLineweightLabel)), this), 3, 0);
  auto* weightRow = new QHBoxLayout;
  weightRow->addWidget(lineweight_);
  weightRow->addWidget(new QLabel("mm", this));
  top->addLayout(weightRow, 3, 1);
  layout->addLayout(top);

  auto* pattern = new QGroupBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypePatternGroup)), this);
  auto* pl = new QGridLayout(pattern);
  solid_ = Named(new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kSolidLine)), pattern), 1141);
  solid_->setChecked(linetype.solid != 0);
  adjust_ = Named(new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypeAdjustPattern)), pattern), 1144);
  adjust_->setChecked(linetype.adjustPatternLength != 0);
  elements_ = Named(new QTreeWidget(pattern), 1780);
  elements_->setColumnCount(3);
  elements_->setHeaderLabels({LoadQText(platform::text_id::kColumnPen), LoadQText(platform::text_id::kColumnX), LoadQText(platform::text_id::kColumnY)});
  elements_->setColumnWidth(0, 100);
  elements_->setColumnWidth(1, 80);
  elements_->setColumnWidth(2, 80);
  elements_->setRootIsDecorated(false);
  elements_->setSelectionBehavior(QAbstractItemView::SelectRows);
  patternLength_ = Named(new QLabel(pattern), 1792);
  pen_ = Named(new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kPenDown)), pattern), 1142);
  x_ = Named(new QLineEdit(pattern), 1782);
  y_ = Named(new QLineEdit(pattern), 1783);
  addElement_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kStylesButtonAdd)), pattern), 1579);
  removeElement_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kStylesButtonRemove)), pattern), 1580);
  pl->addWidget(solid_, 0, 0);
  pl->addWidget(adjust_, 0, 1);
  pl->addWidget(elements_, 1, 0, 1, 4);
  pl->addWidget(patternLength_, 2, 0, 1, 4);
  pl->addWidget(pen_, 3, 0);
  pl->addWidget(new QLabel("X :", pattern), 3, 1);
  pl->addWidget(x_, 3, 2);
  pl->addWidget(new QLabel("Y :", pattern), 4, 1);
  pl->addWidget(y_, 4, 2);
  pl->addWidget(addElement_, 5, 0);
  pl->addWidget(removeElement_, 5, 1);
  layout->addWidget(pattern);

  auto* symbolBox = new QGroupBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypeSymbolsGroup)), this);
  auto* sl = new QGridLayout(symbolBox);
  symbolList_ = Named(new QTreeWidget(symbolBox), 1781);
  symbolList_->setColumnCount(6);
  symbolList_->setHeaderLabels({LoadQText(platform::text_id::kColumnSymbol), LoadQText(platform::text_id::kColumnScale), LoadQText(platform::text_id::kColumnSpacing), LoadQText(platform::text_id::kColumnOffset), LoadQText(platform::text_id::kColumnAngle), LoadQText(platform::text_id::kColumnAlign)});
  symbolList_->setRootIsDecorated(false);
  symbolList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  symbolName_ = Named(new QLabel(symbolBox), 1791);
  auto* select = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypeSelectSymbol)), symbolBox), 1785);
  thumbnail_ = Named(new QLabel(symbolBox), 1787);
  thumbnail_->setFixedSize(kThumbnailSide, kThumbnailSide);
  symbolScale_ = Named(new QLineEdit(symbolBox), 1707);
  symbolOffset_ = Named(new QLineEdit(symbolBox), 1786);
  symbolSpacing_ = Named(new QLineEdit(symbolBox), 1784);
  symbolAngle_ = Named(new QLineEdit(symbolBox), 1124);
  align_ = Named(new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypeAlignSymbol)), symbolBox), 1143);
  addSymbol_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kStylesButtonAdd)), symbolBox), 1581);
  removeSymbol_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kStylesButtonRemove)), symbolBox), 1582);
  sl->addWidget(symbolList_, 0, 0, 1, 4);
  sl->addWidget(select, 1, 0);
  sl->addWidget(symbolName_, 1, 1);
  sl->addWidget(thumbnail_, 1, 2, 2, 1);
  sl->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypeSymbolScale)), symbolBox), 3, 0);
  sl->addWidget(symbolScale_, 3, 1);
  sl->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypeSymbolOffset)), symbolBox), 4, 0);
  sl->addWidget(symbolOffset_, 4, 1);
  sl->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypeSymbolDelta)), symbolBox), 5, 0);
  sl->addWidget(symbolSpacing_, 5, 1);
  sl->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypeSymbolAngle)), symbolBox), 6, 0);
  sl->addWidget(symbolAngle_, 6, 1);
  sl->addWidget(align_, 7, 0, 1, 2);
  sl->addWidget(addSymbol_, 8, 0);
  sl->addWidget(removeSymbol_, 8, 1);
  layout->addWidget(symbolBox);

  frame_ = Named(new QLabel(this), 1789);
  frame_->setFixedSize(kPreviewWidth, kPreviewHeight);
  layout->addWidget(frame_);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  platform::qt::UseProgramButtonTexts(*box);
  Named(box->button(QDialogButtonBox::Ok), 1);
  Named(box->button(QDialogButtonBox::Cancel), 2);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &LinetypeSettingDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &LinetypeSettingDialog::reject);

  // Without symbols there is no row to load the fields from, so they get starting values for the
  // first Add. Scale 1 and spacing 10 both pass CheckLinetype.
  if (linetype_.symbols.empty()) {
    symbolAngle_->setText(Fixed4(0));
    symbolOffset_->setText(Fixed4(0));
    symbolSpacing_->setText(Fixed4(10.0));
    symbolScale_->setText(Fixed4(1.0));
    align_->setChecked(true);
  }
  // The lists are filled before their signals are connected, so building the dialog does not run
  // the selection handlers.
  FillElementList(0);
  FillSymbolList(-1);
  UpdatePatternLabel();

  connect(elements_, &QTreeWidget::itemSelectionChanged, this, &LinetypeSettingDialog::OnElementSelected);
  connect(symbolList_, &QTreeWidget::itemSelectionChanged, this, &LinetypeSettingDialog::OnSymbolSelected);
  // textEdited and clicked report user actions only. setText and setChecked, used when a row is
  // loaded into the fields, do not emit them, so loading never writes back into the linetype.
  for (QLineEdit* e : {x_, y_}) connect(e, &QLineEdit::textEdited, this, &LinetypeSettingDialog::ApplyElement);
  connect(pen_, &QCheckBox::clicked, this, &LinetypeSettingDialog::ApplyElement);
  connect(adjust_, &QCheckBox::clicked, this, &LinetypeSettingDialog::ApplyElement);
  // Solid decides which pattern widgets are usable, so enabling is renewed before the flag is
  // stored and the preview redrawn.
  connect(solid_, &QCheckBox::clicked, this, [this] {
    UpdateEnabling();
    ApplyElement();
  });
  connect(addElement_, &QPushButton::clicked, this, &LinetypeSettingDialog::AddElement);
  connect(removeElement_, &QPushButton::clicked, this, &LinetypeSettingDialog::RemoveElement);
  for (QLineEdit* e : {symbolScale_, symbolOffset_, symbolSpacing_, symbolAngle_})
    connect(e, &QLineEdit::textEdited, this, &LinetypeSettingDialog::ApplySymbol);
  connect(align_, &QCheckBox::clicked, this, &LinetypeSettingDialog::ApplySymbol);
  connect(addSymbol_, &QPushButton::clicked, this, &LinetypeSettingDialog::AddSymbol);
  connect(removeSymbol_, &QPushButton::clicked, this, &LinetypeSettingDialog::RemoveSymbol);
  connect(select, &QPushButton::clicked, this, &LinetypeSettingDialog::ChooseSymbol);
  connect(scale_, &QLineEdit::textEdited, this, [this] {
    linetype_.scale = LinetypeScaleFromField(FieldNumber(scale_));
    UpdatePreview();
  });
  UpdateEnabling();
  UpdatePreview();
}

// A disabled field still has its text read in accept; the unchanged name then passes the duplicate
// test.
void LinetypeSettingDialog::SetNameEditable(bool editable) { name_->setEnabled(editable); }

void LinetypeSettingDialog::SetPreviewScale(double scale) {
  previewScale_ = scale;
  UpdatePreview();
}

// Gives -1 unless exactly one row is selected, so callers treat none and several alike.
int LinetypeSettingDialog::SelectedRow(const QTreeWidget* list) const {
  const QList<QTreeWidgetItem*> selected = list->selectedItems();
  return selected.size() == 1 ? list->indexOfTopLevelItem(selected.front()) : -1;
}

// A row outside the list yields no item and leaves the selection alone. The old selection is
// cleared first, since SelectedRow accepts a single selected row only.
void LinetypeSettingDialog::SelectElement(int row) {
  if (QTreeWidgetItem* item = elements_->topLevelItem(row)) {
    elements_->clearSelection();
    item->setSelected(true);
    elements_->setCurrentItem(item);
  }
}

void LinetypeSettingDialog::SelectSymbol(int row) {
  if (QTreeWidgetItem* item = symbolList_->topLevelItem(row)) {
    symbolList_->clearSelection();
    item->setSelected(true);
    symbolList_->setCurrentItem(item);
  }
}

void LinetypeSettingDialog::FillElementList(int select) {
  // The flag's former value is put back at the end instead of false, so a caller that has already
  // set it stays protected after this call.
  const bool keep = fillingElement_;
  fillingElement_ = true;
  elements_->clear();
  for (const CPoint2D& e : linetype_.elements) {
    auto* item = new QTreeWidgetItem(elements_, {LoadQText(e.pen ? platform::text_id::kPenDown : platform::text_id::kPenUp), Fixed4(e.x), Fixed4(e.y)});
    item->setIcon(0, PenIcon(e.pen));
    // The pen state is kept as a number beside the text, because the text comes from the string
    // table and cannot be relied on when the row is read back.
    item->setData(0, Qt::UserRole, e.pen ? 1 : 0);
    item->setTextAlignment(1, Qt::AlignRight);
    item->setTextAlignment(2, Qt::AlignRight);
  }
  // A row past the end is brought back to the last one: 5 in a list of three selects row 2. An
  // empty list gives -1, which SelectElement ignores, and a negative argument selects nothing.
  if (select >= 0) SelectElement(std::min(select, elements_->topLevelItemCount() - 1));
  fillingElement_ = keep;
  UpdateEnabling();
}

void LinetypeSettingDialog::FillSymbolList(int select) {
  const bool keep = fillingSymbol_;
  fillingSymbol_ = true;
  symbolList_->clear();
  for (const LinetypeSymbol& s : linetype_.symbols) {
    const QString name = s.symbol ? platform::qt::ToQ(s.symbol->name) : QString();
    // OnSymbolSelected copies these column texts into the fields, so their order and units are
    // shared by both methods. The angle is converted to degrees here.
    auto* item = new QTreeWidgetItem(symbolList_, {name, Fixed4(s.scale), Fixed4(s.spacing), Fixed4(s.offset),
                                                   Fixed4(s.angle / kDegree), LoadQText(s.align ? platform::text_id::kAlignYes : platform::text_id::kAlignNo)});
    item->setData(0, Qt::UserRole, s.align);
    // An entry without a figure keeps a blank name and no icon.
    if (s.symbol)
      if (QImage thumb = ToImage(display::DrawThumbnail(*s.symbol, 16, 16, 1)); !thumb.isNull())
        item->setIcon(0, QPixmap::fromImage(thumb));
  }
  if (select >= 0) SelectSymbol(std::min(select, symbolList_->topLevelItemCount() - 1));
  fillingSymbol_ = keep;
  UpdateEnabling();
}

void LinetypeSettingDialog::UpdateEnabling() {
  const bool solid = solid_->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{elements_, addElement_, pen_, x_, y_}) w->setEnabled(!solid);
  const int row = SelectedRow(elements_);
  // Row 0 is the start of the pattern and cannot be removed, hence > 0 and not >= 0.
  removeElement_->setEnabled(!solid && row > 0);
  removeSymbol_->setEnabled(SelectedRow(symbolList_) >= 0);
  // Add depends on the chosen symbol's name, so this has to run again whenever symbolName_
  // changes.
  addSymbol_->setEnabled(!symbolName_->text().isEmpty());
}

void LinetypeSettingDialog::UpdatePatternLabel() {
  // Also renews the stored length, not just the label. Methods that change elements or symbols
  // call this before UpdatePreview, which copies linetype_ with the length it then holds.
  linetype_.UpdatePatternLength();
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", linetype_.patternLength);
  // The text holds a printf number, not a "%s".
  QString label = LoadQText(platform::text_id::kPatternLength);
  // The placeholder is replaced as plain text; a loaded string without "%.4f" is shown unchanged.
  label.replace("%.4f", QString::fromLatin1(text));
  patternLength_->setText(label);
}

void LinetypeSettingDialog::ApplyElement() {
  if (fillingElement_) return;
  // The two flags belong to the whole linetype, so they are stored even when no element row is
  // selected.
  linetype_.solid = solid_->isChecked() ? 1 : 0;
  linetype_.adjustPatternLength = adjust_->isChecked() ? 1 : 0;
  const int row = SelectedRow(elements_);
  if (row >= 0) {
    ApplyElementFields(linetype_, row, FieldNumber(x_), FieldNumber(y_), pen_->isChecked());
    // The refill selects the same row again with the guard set, so OnElementSelected does not
    // reload the fields. Otherwise a half-typed "2." would turn into "2.0000" under the user's
    // cursor.
    FillElementList(row);
  }
  UpdatePatternLabel();
  UpdatePreview();
}

void LinetypeSettingDialog::OnElementSelected() {
  // Enabling is renewed even during a refill, ahead of the guard, because the Remove button
  // depends on the selected row.
  UpdateEnabling();
  if (fillingElement_) return;
  const int row = SelectedRow(elements_);
  if (row < 0) return;
  fillingElement_ = true;
  const CPoint2D& e = linetype_.elements[static_cast<size_t>(row)];
  pen_->setChecked(elements_->topLevelItem(row)->data(0, Qt::UserRole).toInt() != 0);
  x_->setText(Fixed4(e.x));
  y_->setText(Fixed4(e.y));
  fillingElement_ = false;
}

void LinetypeSettingDialog::AddElement() {
  // The new element goes to the end, whichever row is selected, and becomes the selected one. Its
  // x is stored as a magnitude, so -3 gives 3.
  linetype_.elements.emplace_back(std::fabs(FieldNumber(x_)), FieldNumber(y_), pen_->isChecked());
  FillElementList(static_cast<int>(linetype_.elements.size()) - 1);
  UpdatePatternLabel();
  UpdatePreview();
}

void LinetypeSettingDialog::RemoveElement() {
  const int row = SelectedRow(elements_);
  // Since row 0 always stays, the list is not emptied here and row - 1 below is a valid row.
  if (row <= 0 || solid_->isChecked()) return;
  linetype_.elements.erase(linetype_.elements.begin() + row);
  FillElementList(row - 1);
  UpdatePatternLabel();
  UpdatePreview();
}

// Stores the number fields and the alignment in the selected symbol. Its figure is left alone: a
// newly chosen name enters the linetype only through AddSymbol.
void LinetypeSettingDialog::ApplySymbol() {
  if (fillingSymbol_) return;
  const int row = SelectedRow(symbolList_);
  if (row < 0) return;
  LinetypeSymbol& s = linetype_.symbols[static_cast<size_t>(row)];
  s.angle = FieldNumber(symbolAngle_) * kDegree;
  s.offset = std::fabs(FieldNumber(symbolOffset_));
  s.spacing = std::fabs(FieldNumber(symbolSpacing_));
  s.scale = std::fabs(FieldNumber(symbolScale_));
  s.align = align_->isChecked() ? 1 : 0;
  // As for elements, the guarded refill keeps the field being typed in from being rewritten.
  FillSymbolList(row);
  UpdatePatternLabel();
  UpdatePreview();
}

void LinetypeSettingDialog::OnSymbolSelected() {
  UpdateEnabling();
  if (fillingSymbol_) return;
  const int row = SelectedRow(symbolList_);
  if (row < 0) return;
  fillingSymbol_ = true;
  QTreeWidgetItem* item = symbolList_->topLevelItem(row);
  align_->setChecked(item->data(0, Qt::UserRole).toInt() != 0);
  // Compared before the label is overwritten, since afterwards the two texts would always be
  // equal.
  const bool renamed = symbolName_->text() != item->text(0);
  symbolName_->setText(item->text(0));
  symbolScale_->setText(item->text(1));
  symbolSpacing_->setText(item->text(2));
  symbolOffset_->setText(item->text(3));
  symbolAngle_->setText(item->text(4));
  fillingSymbol_ = false;
  // Needed a second time: the Add button depends on the name label, which was still the old one at
  // the first call.
  UpdateEnabling();
  // Of the two pictures, only the thumbnail depends on the chosen name. The sample curves come
  // from linetype_, which a selection does not change.
  if (renamed) UpdatePreview();
}

void LinetypeSettingDialog::AddSymbol() {
  const std::string name = platform::qt::FromQ(symbolName_->text());
  if (name.empty()) return;
  LinetypeSymbol s;
  // A figure found in the library is copied, so the linetype owns its symbol independently of the
  // library. With no library or no match, an otherwise default symbol still carries the name.
  const drawing::ShapeSymbol* figure = symbols_ ? symbols_->FindByName(name) : nullptr;
  s.symbol = figure ? std::make_unique<drawing::ShapeSymbol>(*figure) : std::make_unique<drawing::ShapeSymbol>();
  if (!figure) s.symbol->name = name;
  s.scale = FieldNumber(symbolScale_);
  s.offset = FieldNumber(symbolOffset_);
  s.spacing = FieldNumber(symbolSpacing_);
  s.angle = FieldNumber(symbolAngle_) * kDegree;
  s.align = align_->isChecked() ? 1 : 0;
  linetype_.symbols.push_back(std::move(s));
  FillSymbolList(static_cast<int>(linetype_.symbols.size()) - 1);
  UpdatePatternLabel();
  UpdatePreview();
}

void LinetypeSettingDialog::RemoveSymbol() {
  const int row = SelectedRow(symbolList_);
  if (row < 0) return;
  linetype_.symbols.erase(linetype_.symbols.begin() + row);
  // Unlike elements, the first symbol may be removed too. Removing row 2 selects row 1; removing
  // row 0 passes -1 and leaves nothing selected.
  FillSymbolList(row - 1);
  UpdatePatternLabel();
  UpdatePreview();
}

void LinetypeSettingDialog::ChooseSymbol() {
  const std::optional<std::string> chosen = chooser_();
  // No value means the choice was cancelled, and the label keeps its former name.
  if (!chosen) return;
  symbolName_->setText(platform::qt::ToQ(*chosen));
  UpdateEnabling();
  ApplySymbol();
  UpdatePreview();
}

// Redraws the chosen symbol's thumbnail from the library and the sample curves from linetype_.
// Call it after linetype_ or the symbol name has changed.
void LinetypeSettingDialog::UpdatePreview() {
  // The chosen symbol's thumbnail.
  QImage thumb;
  const std::string symbolName = platform::qt::FromQ(symbolName_->text());
  // The size passed on is 48 / 2 - 4 = 20. A null library, an empty name or an unknown one leaves
  // the image null, and the label is cleared.
  if (const drawing::ShapeSymbol* s = symbols_ && !symbolName.empty() ? symbols_->FindByName(symbolName) : nullptr)
    thumb = ToImage(display::DrawThumbnail(*s, kThumbnailSide / 2 - 4, kThumbnailSide / 2 - 4, 0));
  if (thumb.isNull()) {
    thumbnail_->clear();
  } else {
    QPixmap framed(kThumbnailSide, kThumbnailSide);
    framed.fill(Qt::white);
    QPainter p(&framed);
    // Centres the image in the white square: one 40 pixels wide starts at (48 - 40) / 2 = 4.
    p.drawImage((kThumbnailSide - thumb.width()) / 2, (kThumbnailSide - thumb.height()) / 2, thumb);
    // Painting has to end before the pixmap is handed to the label.
    p.end();
    thumbnail_->setPixmap(framed);
  }
  // Three sample curves in the linetype.
  CQvxCurves sample;
  Linetype copy(linetype_);
  // Only the copy is renamed, so linetype_ keeps its empty name.
  if (copy.name.empty()) copy.name = "Pippo";
  sample.GetLinetypes()->Add(copy);
  // Adds a curve, lets make build its geometry and then assigns the linetype by index, for which
  // the copy must already be in the table. Bounds are computed last because they depend on the
  // finished geometry. The result of make is not used.
  const auto add = [&](const std::function<bool(CQvxCurve&)>& make) {
    CQvxCurve& e = *sample.GetAt(sample.AddNew());
    make(e);
    e.SetLinetype(0);
    e.SetLineweight(0);
    e.UpdateBounds();
  };
  add([](CQvxCurve& e) { return e.MakeCircle(CPoint2D(-50, 100), 90); });
  add([](CQvxCurve& e) {
    // The first corner is repeated as the fifth vertex to close the rectangle, 310 wide and 180
    // high.
    for (auto [x, y] : {std::pair{100.0, 10.0}, {410.0, 10.0}, {410.0, 190.0}, {100.0, 190.0}, {100.0, 10.0}})
      e.AddVertex(CPoint2D(x, y));
    e.SetKind(drawing::kKindPolyline);
    return true;
  });
  // Runs from right to left at mid-height and crosses the rectangle's right side at x = 410.
  add([](CQvxCurve& e) { return e.MakeSegment(CPoint2D(450, 100), CPoint2D(150, 100), drawing::kKindLine); });
  preview_ = ToImage(display::DrawCollectionPreview(sample, kPreviewWidth, kPreviewHeight, 5.0, previewScale_));
  frame_->setPixmap(QPixmap::fromImage(preview_));
}

// Moves the remaining fields into linetype_ before the check, which reads them from there. When a
// check fails the dialog stays open and linetype_ keeps these values.
void LinetypeSettingDialog::accept() {
  linetype_.lineweight = FieldNumber(lineweight_);
  linetype_.description = platform::qt::FromQ(description_->text());
  linetype_.name = platform::qt::FromQ(name_->text());
  linetype_.UpdatePatternLength();
  switch (CheckLinetype(linetype_, nameOnEntry_, library_, drawing::CurrentLinearTolerance())) {
    case LinetypeCheck::kNameMissing:
      // For both name errors the focus returns to the name field, where the user can correct it.
      platform::ShowError(platform::LoadText(platform::text_id::kLinetypeNameMissing));
      name_->setFocus();
      return;
    case LinetypeCheck::kNameExists:
      platform::ShowError(platform::LoadText(platform::text_id::kLinetypeExists));
      name_->setFocus();
      return;
    case LinetypeCheck::kSymbolScaleZero:
      platform::ShowError(platform::LoadText(platform::text_id::kSymbolScaleZero));
      return;
    case LinetypeCheck::kSymbolSpacingZero:
      platform::ShowError(platform::LoadText(platform::text_id::kSymbolSpacingZero));
      return;
    case LinetypeCheck::kPatternLengthNull:
      // A null pattern length is a question and not an error. No is the default, and only an
      // explicit Yes goes on to close the dialog.
      if (platform::Ask(platform::LoadText(platform::text_id::kPatternLengthNull), platform::Buttons::YesNo, platform::Answer::No) !=
          platform::Answer::Yes)
        return;
      break;
    case LinetypeCheck::kOk:
      break;
  }
  QDialog::accept();
}

}  // namespace styles::ui
