/*
 * Lets property rows edit their values with real Qt widgets laid over the value area of the tree's
 * pane. A row must be in a PropertyTreeCtrl before its Create method runs, since the widget
 * becomes a child of that control's canvas. AdoptWindow hooks a watcher onto the widget, which
 * reports focus and keys back to the row. For combos and edit boxes, OnActivate shows the widget;
 * Commit, reached through Enter, a choice or lost focus, hides it again, and DrawAttribute then
 * paints the value as text. Buttons and tables stay shown while their branch is open.
 */
#include "controls/property_items.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/color_ctrl.h"
#include "controls/combo_box_super.h"
#include "controls/edit_rules.h"
#include "controls/report_list.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/text.h"
#include "styles/ui/style_pictures.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace controls {

class PropertyControlWatcher final : public QObject {
 public:
  // The parent is the watched control, so the watcher is deleted with it. item_ is a plain
  // pointer, which is why OnDestroyWindow removes the filter before the row goes.
  PropertyControlWatcher(PropertyWindowItem* item, QObject* parent) : QObject(parent), item_(item) {}

  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::FocusIn: item_->OnFocusIn(); break;
      case QEvent::FocusOut: item_->OnFocusOut(); break;
      case QEvent::KeyPress:
        // Returning true stops the key here, so the control does not see it.
        if (item_->OnControlKey(static_cast<QKeyEvent*>(e))) return true;
        break;
      default: break;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  PropertyWindowItem* item_;
};

}  // namespace controls

namespace {
// A null w gives false, and a widget counts as inside itself.
bool IsInside(const QWidget* w, const QWidget* ancestor) {
  for (; w; w = w->parentWidget())
    if (w == ancestor) return true;
  return false;
}
}  // namespace

// ---- shared ---------------------------------------------------------------------

PropertyWindowItem::~PropertyWindowItem() { OnDestroyWindow(); }

// The filters go onto the inner widgets that exist at this moment, so the control must be set up
// before it is adopted.
bool PropertyWindowItem::AdoptWindow(QWidget* w) {
  window_ = w;
  controls::SetControlId(w, GetId());
  w->setFont(GetControl()->NormalFont());
  watcher_ = new controls::PropertyControlWatcher(this, w);
  w->installEventFilter(watcher_);
  // Inner widgets (the line edit of a combo, the viewport of a text box) report focus too.
  for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(watcher_);
  return true;
}

// The rectangle comes from the last layout, so the move, refresh and draw hooks call this again.
void PropertyWindowItem::PlaceWindow(int extraHeight) {
  if (!window_) return;
  const QRect r = ValueRect();
  window_->setGeometry(r.x(), r.y(), r.width(), r.height() + 1 + extraHeight);
}

// Runs when the tree drops the row and again from the destructor; the null pointers left at the
// end make the second run harmless.
void PropertyWindowItem::OnDestroyWindow() {
  // No focus events from a window on its way out.
  if (window_ && watcher_) {
    window_->removeEventFilter(watcher_);
    for (QWidget* child : window_->findChildren<QWidget*>()) child->removeEventFilter(watcher_);
  }
  if (window_ && GetControl() && GetControl()->IsNotifying()) {
    // The window may be the one whose event is being handled right now.
    window_->hide();
    // deleteLater keeps the widget alive until control is back in the event loop, while hide takes
    // it off the pane at once.
    window_->deleteLater();
  } else {
    delete window_;
  }
  window_ = nullptr;
  watcher_ = nullptr;
}

void PropertyWindowItem::OnFocusIn() { hasFocus_ = true; }

void PropertyWindowItem::OnFocusOut() {
  // Focus going to the dialog's own buttons keeps the value open.
  const QWidget* now = QApplication::focusWidget();
  if (window_ && now && IsInside(now, window_)) return;
  // With no focus widget in the application, or one outside the tree, the row stays open and
  // hasFocus_ stays true. Focus moving elsewhere in the tree, such as to the pane, commits the
  // row.
  if (!GetControl() || !IsInside(now, GetControl())) return;
  hasFocus_ = false;
  Commit();
}

void PropertyWindowItem::DrawWindowText(QPainter& p, const QRect& r, const QString& text, bool multiLine) {
  PropertyTreeCtrl* c = GetControl();
  const bool grey = IsReadOnly() || !c->isEnabled();
  p.setFont(c->NormalFont());
  p.setPen(grey ? c->palette().color(QPalette::Disabled, QPalette::Text) : valueText_);
  const int flags = multiLine ? (Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)
                              : (Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
  p.drawText(r, flags, text);
}

// ---- combo ----------------------------------------------------------------------

bool PropertyComboItem::CreateComboBox() {
  if (!GetControl() || window_) return false;
  auto* combo = new QComboBox(GetControl()->Canvas());
  combo->setEditable(false);
  AdoptWindow(combo);
  PlaceWindow();
  combo->hide();
  // activated comes from a choice by the user and not from setCurrentIndex, so presetting the
  // value does not commit. With the combo as context object, the connection ends when the combo is
  // deleted.
  QObject::connect(combo, &QComboBox::activated, combo, [this](int) { Commit(); });
  return true;
}

QComboBox* PropertyComboItem::Combo() const { return static_cast<QComboBox*>(window_); }

void PropertyComboItem::DrawAttribute(QPainter& p, const QRect& r) {
  // While the row has the focus, the combo itself shows the value.
  if (!window_ || hasFocus_) return;
  PlaceWindow();
  DrawWindowText(p, r, Combo()->currentText(), false);
}

void PropertyComboItem::OnActivate() {
  if (!window_) return;
  PlaceWindow();
  // The height is turned into entries of 20 pixels: the default 100 gives 5, and a height below 20
  // still gives 1.
  Combo()->setMaxVisibleItems(std::max(1, dropDownHeight_ / 20));
  window_->show();
  window_->setFocus(Qt::OtherFocusReason);
}

// Runs after each layout, so an open combo follows its row while one without focus is hidden.
void PropertyComboItem::OnRefresh() {
  PlaceWindow();
  if (window_ && !hasFocus_) window_->hide();
}

void PropertyComboItem::OnCommit() {
  if (window_) window_->hide();
}

// Calls OnCommit and not Commit: the combo is hidden, but this step itself sends no notification.
void PropertyComboItem::OnDeselect() { OnCommit(); }

// ---- owner-drawn combo ------------------------------------------------------------

bool PropertySuperComboItem::CreateComboBox() {
  if (!GetControl() || window_) return false;
  auto* combo = new CComboBoxSuper(GetControl()->Canvas());
  combo->SetItemHeight(20);
  AdoptWindow(combo);
  PlaceWindow();
  combo->hide();
  QObject::connect(combo, &QComboBox::activated, combo, [this](int) { Commit(); });
  return true;
}

CComboBoxSuper* PropertySuperComboItem::Combo() const { return static_cast<CComboBoxSuper*>(window_); }

void PropertySuperComboItem::SetSelectionHeight(int h) {
  if (window_) window_->setMinimumHeight(h);
}

void PropertySuperComboItem::DrawAttribute(QPainter& p, const QRect& r) {
  if (!window_ || hasFocus_) return;
  PlaceWindow();
  CComboBoxSuper* combo = Combo();
  const int index = combo->currentIndex();
  // With nothing chosen there is no entry record to recolour, so plain text is drawn.
  if (index < 0) {
    DrawWindowText(p, r, combo->currentText(), false);
    return;
  }
  const bool grey = IsReadOnly() || !GetControl()->isEnabled();
  const QColor color = grey ? GetControl()->palette().color(QPalette::Disabled, QPalette::Text) : valueText_;
  controls::ComboItemRecord* record = combo->GetItemRecord(index);
  // The entry's own colour comes back after drawing; only the row shows the value colour.
  const uint32_t own = record->color;
  // The record is changed just for this painting, so no return may be added before the restore
  // below, or the list would keep the row's colour.
  record->color = styles::ui::FromQColor(color);
  p.setFont(GetControl()->NormalFont());
  combo->DrawItem(p, r, index, false);
  record->color = own;
}

void PropertySuperComboItem::OnActivate() {
  if (!window_) return;
  PlaceWindow();
  Combo()->setMaxVisibleItems(std::max(1, dropDownHeight_ / 20));
  window_->show();
  window_->setFocus(Qt::OtherFocusReason);
}

void PropertySuperComboItem::OnRefresh() {
  PlaceWindow();
  if (window_ && !hasFocus_) window_->hide();
}

void PropertySuperComboItem::OnCommit() {
  if (window_) window_->hide();
}

void PropertySuperComboItem::OnDeselect() { OnCommit(); }

// ---- edit -----------------------------------------------------------------------

bool PropertyEditItem::CreateEditBox(int valueFlags, int extraStyle) {
  if (!GetControl() || window_) return false;
  valueFlags_ = valueFlags;
  extraStyle_ = extraStyle;
  QWidget* parent = GetControl()->Canvas();
  if (valueFlags & controls::kEditMultiLine) {
    auto* box = new QPlainTextEdit(parent);
    box->setFrameShape(QFrame::StyledPanel);
    box->setFrameShadow(QFrame::Sunken);
    SetHeight(75);
    AdoptWindow(box);
  } else {
    auto* box = new QLineEdit(parent);
    if (valueFlags & controls::kEditPassword) box->setEchoMode(QLineEdit::Password);
    box->setCursorPosition(0);
    AdoptWindow(box);
  }
  PlaceWindow();
  window_->hide();
  return true;
}

// The cast gives null for the other widget class and for no widget, so callers can try both and
// use the one that fits.
QLineEdit* PropertyEditItem::LineEdit() const { return qobject_cast<QLineEdit*>(window_); }
QPlainTextEdit* PropertyEditItem::TextEdit() const { return qobject_cast<QPlainTextEdit*>(window_); }

std::string PropertyEditItem::GetText() const {
  if (QLineEdit* e = LineEdit()) return FromQ(e->text());
  if (QPlainTextEdit* e = TextEdit()) return FromQ(e->toPlainText());
  return {};
}

void PropertyEditItem::SetText(const std::string& text) {
  if (QLineEdit* e = LineEdit()) e->setText(ToQ(text));
  if (QPlainTextEdit* e = TextEdit()) e->setPlainText(ToQ(text));
  // A closed row is painted from the widget's text, so the canvas must be repainted for the new
  // text to show.
  if (GetControl()) GetControl()->Canvas()->update();
}

void PropertyEditItem::SetValueReal(double value, int decimals) {
  SetText(platform::text::FormatFixed(value, std::max(decimals, 0)));
}
void PropertyEditItem::SetValueInt(int n) { SetText(std::to_string(n)); }
void PropertyEditItem::SetValueLong(long n) { SetText(std::to_string(n)); }

bool PropertyEditItem::GetValueReal(double& out) const {
  out = 0;
  // An integer box may also be read as a real, but GetValueInt refuses a box that has kEditReal
  // alone.
  if (!window_ || !(valueFlags_ & (controls::kEditInteger | controls::kEditReal))) return false;
  return controls::ReadPropertyReal(GetText(), out);
}

bool PropertyEditItem::GetValueInt(int& out) const {
  out = 0;
  if (!window_ || !(valueFlags_ & controls::kEditInteger)) return false;
  return controls::ReadPropertyInt(GetText(), out);
}

void PropertyEditItem::DrawAttribute(QPainter& p, const QRect& r) {
  if (!window_ || hasFocus_) return;
  PlaceWindow();
  QString text = ToQ(GetText());
  if (valueFlags_ & controls::kEditPassword) text = QString(text.size(), QLatin1Char('*'));
  DrawWindowText(p, r, text, (valueFlags_ & controls::kEditMultiLine) != 0);
}

void PropertyEditItem::OnActivate() {
  if (!window_) return;
  // Kept for Escape, which puts this text back.
  savedText_ = GetText();
  window_->show();
  if (QLineEdit* e = LineEdit()) e->selectAll();
  if (QPlainTextEdit* e = TextEdit()) {
    e->selectAll();
    e->ensureCursorVisible();
  }
  PlaceWindow();
  window_->setFocus(Qt::OtherFocusReason);
}

void PropertyEditItem::OnRefresh() {
  PlaceWindow();
  if (window_ && !hasFocus_) window_->hide();
}

void PropertyEditItem::OnCommit() {
  if (window_) window_->hide();
}

void PropertyEditItem::OnDeselect() { OnCommit(); }

// Runs before the widget sees the key. Command keys are dealt with first, then typed characters
// are checked against the number rules.
bool PropertyEditItem::OnControlKey(QKeyEvent* e) {
  const bool multiLine = (valueFlags_ & controls::kEditMultiLine) != 0;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // With kEditWantReturn a multi-line box gets the key and starts a new line; otherwise Enter
      // closes the row.
      if (multiLine && (extraStyle_ & controls::kEditWantReturn)) return false;
      Commit();
      return true;
    case Qt::Key_Tab:
    // Swallowed, so Tab neither leaves the box nor inserts a tab character.
    case Qt::Key_Backtab: return true;
    case Qt::Key_Escape:
      // The old text goes back before the commit, so a listener that reads the row then gets the
      // restored value.
      SetText(savedText_);
      Commit();
      return true;
    default: break;
  }
  const QString typed = e->text();
  // Arrow keys bring no text, and Ctrl or Alt combinations are shortcuts, so both are left to the
  // widget.
  if (typed.isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
  const char32_t c = typed.toUcs4().value(0);
  // Real is tested before integer, so a box with both flags follows the real-number rule.
  if (valueFlags_ & controls::kEditReal) {
    // The rule needs the place where the character will land: the start of the selection it
    // replaces, or else the cursor.
    int selectionStart = 0;
    if (QLineEdit* le = LineEdit())
      selectionStart = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    else if (QPlainTextEdit* te = TextEdit())
      selectionStart = te->textCursor().selectionStart();
    const std::u32string text = controls::DecodeUtf8(GetText());
    // The rule says whether to accept and the filter whether to consume, hence the negation.
    return !controls::AcceptRealNumberChar(c, text, selectionStart);
  }
  // Control characters below 0x20 pass, so Backspace (0x08) works; 7 passes and x is consumed.
  if (valueFlags_ & controls::kEditInteger) return !(c < 0x20 || (c >= U'0' && c <= U'9'));
  return false;
}

// ---- button ---------------------------------------------------------------------

bool PropertyButtonItem::CreateButton(int value) {
  if (!GetControl() || window_) return false;
  auto* button = new QPushButton(GetControl()->Canvas());
  AdoptWindow(button);
  value_ = value;
  PlaceWindow();
  button->show();
  // The members are read at click time, so a later SetCommand takes effect without reconnecting;
  // with no target set, a click does nothing.
  QObject::connect(button, &QPushButton::clicked, button, [this] {
    if (target_) target_(commandId_, parameter_);
  });
  return true;
}

QPushButton* PropertyButtonItem::Button() const { return static_cast<QPushButton*>(window_); }

void PropertyButtonItem::SetCommand(CommandTarget target, int commandId, int parameter) {
  target_ = std::move(target);
  commandId_ = commandId;
  parameter_ = parameter;
}

void PropertyButtonItem::OnActivate() {
  if (!window_) return;
  window_->show();
  PlaceWindow();
  window_->setFocus(Qt::OtherFocusReason);
}

// The button stays shown between activations, so closing its branch has to hide it here.
void PropertyButtonItem::OnShow(bool visible) {
  if (window_) window_->setVisible(visible);
}

// ---- table ----------------------------------------------------------------------

bool PropertyListItem::CreateList(int value) {
  if (!GetControl() || window_) return false;
  auto* list = new ReportList(GetControl()->Canvas());
  list->SetGridLines(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  AdoptWindow(list);
  value_ = value;
  PlaceWindow();
  list->show();
  return true;
}

ReportList* PropertyListItem::List() const { return static_cast<ReportList*>(window_); }

void PropertyListItem::OnActivate() {
  if (!window_) return;
  window_->show();
  PlaceWindow();
  window_->setFocus(Qt::OtherFocusReason);
}

void PropertyListItem::OnShow(bool visible) {
  if (window_) window_->setVisible(visible);
}
