/*
 * Lets the user fill in a block's attribute values page by page and writes them back into the
 * attribute entities. The model works out which entries belong to a page and converts between
 * stored values and row views, while the dialog only shows those rows and reads them back. Rows
 * travel from PageRows through ShowPage into the widgets, and from ReadRows through KeepPage into
 * the attributes. Both directions depend on the model's current page, so a page must be kept
 * before the page number changes.
 */
#include "cad_window/block_attributes_dialog.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "controls/edit_rules.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "platform/string_table.h"

namespace cad_window {
using namespace drawing_window;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Null stands both for a missing entry and for one without attribute data. PageRows and KeepPage
// ask for indexes beyond the list on a partly filled last page and count on null there.
CAttributeData* DataAt(CQvxCurves& list, int index) {
  CQvxCurve* e = list.GetAt(index);
  return e ? e->GetAttributeData() : nullptr;
}

CalendarDate FromQDate(const QDate& d) { return {d.year(), d.month(), d.day()}; }
QDate ToQDate(const CalendarDate& d) { return QDate(d.year, d.month, d.day); }

}  // namespace

std::string AttributeLabel(std::string_view prompt) {
  std::string label(prompt);
  if (!label.empty() && label.back() != ':') label += ':';
  return label;
}

// The "-" test looks at what was kept so far, not at the position in the input: for a real with
// separator ",", "a-1-2,5" becomes "-12,5", as the dropped "a" leaves the first "-" in front. An
// integer loses its sign.
std::string FilterAttributeText(int valueType, std::string_view text, char separator) {
  std::string kept;
  for (char c : text) {
    if (valueType == kAttributeInteger) {
      if (IsDigit(c)) kept += c;
    } else if (valueType == kAttributeReal) {
      if (IsDigit(c) || c == '.' || c == separator || (c == '-' && kept.empty())) kept += c;
    } else {
      kept += c;
    }
  }
  return kept;
}

// With "," as separator a real "2,5" is turned into "2.5" before it is read, and the result is
// written with six decimals. Text that is neither integer nor real comes back unchanged.
std::string StoredAttributeValue(int valueType, std::string_view text, char separator) {
  char buffer[64];
  if (valueType == kAttributeInteger) {
    std::snprintf(buffer, sizeof buffer, "%li", controls::ReadLongText(text));
    return buffer;
  }
  if (valueType == kAttributeReal) {
    // The user's separator is read as the decimal point whatever it is.
    std::string number(text);
    std::replace(number.begin(), number.end(), separator, '.');
    std::snprintf(buffer, sizeof buffer, "%lf", controls::ReadDecimalText(number, '.'));
    return buffer;
  }
  return std::string(text);
}

// ---- model ----------------------------------------------------------------------

AttributeValuesModel::AttributeValuesModel(std::string blockName, CQvxCurves& attributes,
                                           CalendarDate today, char separator)
    : blockName_(std::move(blockName)), attributes_(attributes), separator_(separator) {
  const int count = attributes_.GetCount();
  for (int i = 0; i < count; ++i) {
    const CAttributeData* a = DataAt(attributes_, i);
    if (a && a->fixed != 1) {
      first_ = i;
      break;
    }
  }
  // Pages run from the first attribute that asks for input to the end of the list, and later
  // entries count even when their fixed is 1. The division rounds up: 23 entries with first_ 2
  // leave 21, and (21 + 9) / 10 gives 3 pages.
  pageCount_ = first_ < 0 ? 0 : (count - first_ + kAttributeRowsPerPage - 1) / kAttributeRowsPerPage;
  // One date for each row position, not for each attribute; the pages share them.
  dates_.assign(kAttributeRowsPerPage, today);
}

// The result has ten rows whatever the page holds; positions without an attribute stay at shown
// false, so callers can index rows and widgets alike.
std::vector<AttributeRowView> AttributeValuesModel::PageRows() const {
  std::vector<AttributeRowView> rows(kAttributeRowsPerPage);
  if (first_ < 0) return rows;
  for (int r = 0; r < kAttributeRowsPerPage; ++r) {
    // With first_ 2, page_ 1 and r 3 this reads entry 2 + 10 + 3 = 15.
    const CAttributeData* a = DataAt(attributes_, first_ + kAttributeRowsPerPage * page_ + r);
    if (!a) continue;
    AttributeRowView& row = rows[static_cast<size_t>(r)];
    row.shown = true;
    row.label = AttributeLabel(a->prompt);
    row.valueType = a->valueType;
    row.maxLength = a->optionWord > 0 ? a->optionWord : 0;
    row.date = dates_[static_cast<size_t>(r)];
    if (a->valueType == kAttributeDate) {
      // A value that does not parse as a date leaves the row on the date last kept at this
      // position, or on today if none was.
      if (const auto d = ParseDateString(a->value)) row.date = *d;
    } else {
      row.text = a->value;
    }
  }
  return rows;
}

// Finds its targets through page_, so the rows must come from the page that is current now. In an
// integer attribute with optionWord 3, "12a45" is filtered to "1245", cut to "124" and stored as
// that.
void AttributeValuesModel::KeepPage(const std::vector<AttributeRowView>& rows) {
  if (first_ < 0) return;
  for (int r = 0; r < kAttributeRowsPerPage && r < static_cast<int>(rows.size()); ++r) {
    CAttributeData* a = DataAt(attributes_, first_ + kAttributeRowsPerPage * page_ + r);
    const AttributeRowView& row = rows[static_cast<size_t>(r)];
    if (!a || !row.shown) continue;
    if (a->valueType == kAttributeDate) {
      dates_[static_cast<size_t>(r)] = row.date;
      a->value = FormatDateString(row.date);
    } else {
      std::string text = FilterAttributeText(a->valueType, row.text, separator_);
      // The limit applies to the typed text, before conversion; a real stored with six decimals
      // can be longer than optionWord.
      if (a->optionWord > 0 && static_cast<int>(text.size()) > a->optionWord) text.resize(static_cast<size_t>(a->optionWord));
      a->value = StoredAttributeValue(a->valueType, text, separator_);
    }
  }
}

// The rows are kept even on the last page, where page_ stays as it is.
void AttributeValuesModel::NextPage(const std::vector<AttributeRowView>& rows) {
  KeepPage(rows);
  if (CanGoOn()) ++page_;
}

void AttributeValuesModel::PreviousPage(const std::vector<AttributeRowView>& rows) {
  KeepPage(rows);
  if (CanGoBack()) --page_;
}

// Only the current page needs keeping, since turning a page has already stored the others. The
// mark goes to the whole list, including attributes that were not shown.
void AttributeValuesModel::Ok(const std::vector<AttributeRowView>& rows) {
  KeepPage(rows);
  for (int i = 0; i < attributes_.GetCount(); ++i)
    if (CAttributeData* a = DataAt(attributes_, i)) a->instance = 1;
}

// ---- widget ---------------------------------------------------------------------

CDialAttributeValues::CDialAttributeValues(AttributeValuesModel& model, QWidget* parent)
    : ContextDialog(463, parent), model_(model) {
  setWindowTitle(QString::fromStdString(platform::LoadText(platform::text_id::kAttributeValuesTitle)));
  auto* layout = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kAttributeBlockName)), this));
  auto* name = new QLabel(QString::fromStdString(model_.BlockName()), this);
  name->setObjectName("id2037");
  head->addWidget(name, 1);
  layout->addLayout(head);
  auto* grid = new QGridLayout;
  for (int i = 0; i < kAttributeRowsPerPage; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("id%1").arg(2063 + 3 * i));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("id%1").arg(2064 + 3 * i));
    auto* date = new QDateEdit(this);
    date->setObjectName(QStringLiteral("id%1").arg(2065 + 3 * i));
    date->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    grid->addWidget(label, i, 0);
    grid->addWidget(edit, i, 1);
    // Editor and date picker share one grid cell; ShowPage makes at most one of them visible.
    grid->addWidget(date, i, 1);
    // Typing and pasting alike pass the row's character rule.
    connect(edit, &QLineEdit::textEdited, this, [this, i, edit](const QString& text) {
      // types_ is read when the user types, so the rule follows the page then shown. textEdited is
      // not emitted by setText, so the correction below does not call this handler again.
      const std::string kept =
          FilterAttributeText(types_[static_cast<size_t>(i)], text.toStdString(), controls::DecimalSeparator());
      if (kept == text.toStdString()) return;
      // Moves the cursor back by the number of characters dropped: "12a" with the cursor at 3
      // becomes "12" with the cursor at 2.
      const int cursor = edit->cursorPosition() - static_cast<int>(text.size() - kept.size());
      edit->setText(QString::fromStdString(kept));
      edit->setCursorPosition(std::max(0, cursor));
    });
    labels_.push_back(label);
    edits_.push_back(edit);
    dates_.push_back(date);
  }
  // Must have its ten entries before ShowPage, which assigns to them by index.
  types_.assign(kAttributeRowsPerPage, kAttributeText);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  previous_ = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kAttributePreviousPage)), this);
  previous_->setObjectName("id2062");
  next_ = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kAttributeNextPage)), this);
  next_->setObjectName("id1008");
  auto* ok = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kCadButtonOk)), this);
  ok->setObjectName("id1");
  ok->setDefault(true);
  auto* help = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kCadButtonHelp)), this);
  help->setObjectName("id9");
  buttons->addWidget(previous_);
  buttons->addWidget(next_);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(previous_, &QPushButton::clicked, this, [this] {
    // ReadRows has to run before the page turns, because it takes the row types and visibility
    // from the model's current page.
    model_.PreviousPage(ReadRows());
    ShowPage();
  });
  connect(next_, &QPushButton::clicked, this, [this] {
    model_.NextPage(ReadRows());
    ShowPage();
  });
  connect(ok, &QPushButton::clicked, this, &CDialAttributeValues::accept);
  connect(help, &QPushButton::clicked, this, &ContextDialog::OnHelpButton);
  if (model_.PageCount() < 2) {
    previous_->hide();
    next_->hide();
  }
  ShowPage();
  OnInitDialog();
}

// Values from pages already turned are in the attributes by now; this adds the current page and
// the marks.
void CDialAttributeValues::accept() {
  model_.Ok(ReadRows());
  ContextDialog::accept();
}

void CDialAttributeValues::ShowPage() {
  previous_->setEnabled(model_.CanGoBack());
  next_->setEnabled(model_.CanGoOn());
  const std::vector<AttributeRowView> rows = model_.PageRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const AttributeRowView& row = rows[i];
    types_[i] = row.valueType;
    labels_[i]->setVisible(row.shown);
    labels_[i]->setText(QString::fromStdString(row.label));
    const bool date = row.shown && row.valueType == kAttributeDate;
    edits_[i]->setVisible(row.shown && !date);
    dates_[i]->setVisible(date);
    // The limit is set before the text, or the previous page's shorter limit could cut the new
    // value. 32767 is QLineEdit's own default and serves as no limit.
    edits_[i]->setMaxLength(row.maxLength > 0 ? row.maxLength : 32767);
    edits_[i]->setText(QString::fromStdString(row.text));
    dates_[i]->setDate(ToQDate(row.date));
  }
}

// Starts from the model's rows to get label, type and visibility, then overlays what the widgets
// hold. Both text and date are filled in for each row; KeepPage picks the one that fits the type.
std::vector<AttributeRowView> CDialAttributeValues::ReadRows() const {
  std::vector<AttributeRowView> rows = model_.PageRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].text = edits_[i]->text().toStdString();
    rows[i].date = FromQDate(dates_[i]->date());
  }
  return rows;
}

// True means that the dialog ran, however it was closed. The dialog keeps a reference to the
// model, so the model is declared first and outlives it.
bool RunAttributeValuesDialog(const std::string& blockName, CQvxCurves& attributes, QWidget* parent) {
  AttributeValuesModel model(blockName, attributes, FromQDate(QDate::currentDate()), controls::DecimalSeparator());
  if (model.FirstShown() < 0) return false;
  CDialAttributeValues dialog(model, parent);
  dialog.exec();
  return true;
}

}  // namespace cad_window
