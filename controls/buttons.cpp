/*
 * Paints four kinds of push button by hand on top of QPushButton, which still supplies clicks,
 * focus and the checked state. Event handlers only update flags such as hovering_ and ask for a
 * repaint; the paint handlers turn those flags into a layout or picture number through the button
 * rules and then draw. The icon and gradient buttons also store what the last paint showed, so
 * their rectangle and caption getters are current only after a paint. The hover and mapped buttons
 * keep the strip as loaded and recolour it again when the palette changes.
 */
#include "controls/buttons.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "controls/button_rules.h"
#include "controls/color_ctrl.h"
#include "controls/toolbar_rules.h"

namespace {

// Built from width and height because QRect::right() is left + width - 1, while Box::Right() is
// left + width.
controls::Box ToBox(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }
QRect ToRect(const controls::Box& b) { return QRect(b.left, b.top, b.width, b.height); }
// Gives 0xRRGGBB without alpha, the same order as the low 24 bits of a QRgb.
uint32_t ToRgb(const QColor& c) { return (static_cast<uint32_t>(c.red()) << 16) | (c.green() << 8) | c.blue(); }

// Captions drawn here read "&" as a push button does: the letter after it is
// the key, underlined where the style shows underlines, and "&&" is one "&".
int ButtonMnemonicFlag(const QWidget& button) {
  return button.style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, &button) ? Qt::TextShowMnemonic
                                                                                   : Qt::TextHideMnemonic;
}

// Every pixel that is not white: highlight one pixel right and down, then shadow in place.
void DrawEmbossed(QPainter& p, const QImage& image, QPoint at, const QPalette& pal) {
  QImage mask(image.size(), QImage::Format_ARGB32);
  mask.fill(Qt::transparent);
  const QImage src = image.convertToFormat(QImage::Format_ARGB32);
  auto tinted = [&](QColor c) {
    QImage out = mask;
    for (int y = 0; y < src.height(); ++y)
      for (int x = 0; x < src.width(); ++x) {
        const QRgb px = src.pixel(x, y);
        // Fully transparent pixels are left out as well as white ones, so a bitmap whose
        // background was cleared to 0 casts no shadow there.
        if (qAlpha(px) != 0 && (px & 0xFFFFFF) != 0xFFFFFF) out.setPixel(x, y, c.rgba());
      }
    return out;
  };
  // The light copy goes first, so that the dark one covers it where they overlap and only a light
  // edge remains at the lower right.
  p.drawImage(at + QPoint(1, 1), tinted(pal.color(QPalette::Light)));
  p.drawImage(at, tinted(pal.color(QPalette::Dark)));
}

// Draws the text in the light colour one pixel right and down, then in the given colour in place;
// the reverse order would let the highlight overwrite the text.
void DrawEmbossedText(QPainter& p, const QRect& r, int flags, const QString& text, const QPalette& pal, QColor down) {
  p.setPen(pal.color(QPalette::Light));
  p.drawText(r.translated(1, 1), flags, text);
  p.setPen(down);
  p.drawText(r, flags, text);
}

}  // namespace

namespace controls {

// A pair of markers adds one "&" and skips both, and a single one adds nothing, so "Save && E&xit"
// becomes "Save & Exit". A lone "&" at the very end is dropped too.
QString CaptionWithoutMnemonic(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) {
      shown += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
      shown += caption[i];
      ++i;
    }
  }
  return shown;
}

QImage MapButtonColors(const QImage& image, const QPalette& pal) {
  const ButtonColors colors{ToRgb(pal.color(QPalette::ButtonText)), ToRgb(pal.color(QPalette::Dark)),
                            ToRgb(pal.color(QPalette::Button)), ToRgb(pal.color(QPalette::Light))};
  // The ARGB32 format lets each scan line be read as QRgb values. Writing through scanLine
  // detaches the shared data, so the caller's image keeps its colours.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    // Only the colour bits are mapped; the alpha of the pixel is carried over unchanged.
    for (int x = 0; x < out.width(); ++x) line[x] = (line[x] & 0xFF000000u) | MapSysColor(line[x] & 0xFFFFFF, colors);
  }
  return out;
}

}  // namespace controls

// ---- icon button ------------------------------------------------------------------

CIconButton::CIconButton(QWidget* parent, int id, bool checkBoxMode) : QPushButton(parent), checkBoxMode_(checkBoxMode) {
  controls::SetControlId(this, id);
  setAttribute(Qt::WA_Hover);
  setMouseTracking(true);
  if (checkBoxMode_) setCheckable(true);
}

void CIconButton::SetIcon(const QIcon& first, const QIcon& second, QSize size) {
  first_ = first;
  second_ = second;
  iconSize_ = first.isNull() ? QSize() : size;
  update();
}

void CIconButton::SetFlat(bool flat, bool repaint) {
  flat_ = flat;
  if (repaint) update();
}

// Copies the state both to checked_, which painting reads, and to the base button. Outside
// check-box mode the call does nothing.
void CIconButton::SetCheck(int state) {
  if (!checkBoxMode_) return;
  checked_ = state == 1 || state == 2;
  setChecked(checked_);
  update();
}

// Qt calls this when a click is about to change the state. The base class toggles first, then
// checked_ is copied from it; without the copy the paint would show the old state.
void CIconButton::nextCheckState() {
  QPushButton::nextCheckState();
  checked_ = isChecked();
}

void CIconButton::enterEvent(QEnterEvent* e) {
  QPushButton::enterEvent(e);
  // Hover is tracked only for a flat, enabled button, since the classic 3D frame does not depend
  // on it.
  if (!flat_ || !isEnabled()) return;
  // Without alwaysTrack_ the highlight appears only while one of the application's own windows is
  // active.
  if (alwaysTrack_ || QApplication::activeWindow()) {
    hovering_ = true;
    update();
  }
}

void CIconButton::leaveEvent(QEvent* e) {
  QPushButton::leaveEvent(e);
  hovering_ = false;
  update();
}

// Losing focus drops the highlight even if the pointer is still over the button; it comes back at
// the next enter event.
void CIconButton::focusOutEvent(QFocusEvent* e) {
  QPushButton::focusOutEvent(e);
  hovering_ = false;
  update();
}

void CIconButton::changeEvent(QEvent* e) {
  QPushButton::changeEvent(e);
  // Disabling ends the hover here, because enterEvent only ever sets the flag and would not clear
  // it.
  if (e->type() == QEvent::EnabledChange && !isEnabled()) hovering_ = false;
  if (e->type() == QEvent::PaletteChange || e->type() == QEvent::EnabledChange) update();
}

void CIconButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  // A checked box is drawn as if held down, so this one flag gives it the sunken frame.
  const bool pressed = isDown() || (checkBoxMode_ && checked_);
  const bool focused = hasFocus();
  const bool disabled = !isEnabled();
  QRect r = rect();
  // The black frame takes the outermost pixel of a focused or default button, and r shrinks by one
  // on each side so that face, border and layout fall inside it.
  if (!flat_ && (focused || isDefault())) {
    p.setPen(Qt::black);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1
    // here and in the border rectangle.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
  }
  p.fillRect(r, pal.color(QPalette::Button));
  // Border.
  const QRect b = r.adjusted(0, 0, -1, -1);
  auto frame3d = [&](QColor topLeft, QColor bottomRight, const QRect& f) {
    p.setPen(topLeft);
    p.drawLine(f.topLeft(), f.topRight());
    p.drawLine(f.topLeft(), f.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(f.bottomLeft(), f.bottomRight());
    p.drawLine(f.topRight(), f.bottomRight());
  };
  if (!flat_) {
    if (pressed) {
      p.setPen(pal.color(QPalette::Dark));
      p.drawRect(b);
    } else {
      frame3d(pal.color(QPalette::Light), pal.color(QPalette::Shadow), b);
      frame3d(pal.color(QPalette::Midlight), pal.color(QPalette::Dark), b.adjusted(1, 1, -1, -1));
    }
  } else if (drawBorder_ && (hovering_ || pressed)) {
    // A flat button has no border at rest; hovering raises it and pressing swaps the two colours
    // so that it looks sunken.
    if (pressed)
      frame3d(pal.color(QPalette::Dark), pal.color(QPalette::Light), b);
    else
      frame3d(pal.color(QPalette::Light), pal.color(QPalette::Dark), b);
  }

  const QString caption = text();
  const int mnemonic = ButtonMnemonicFlag(*this);
  shownCaption_ = controls::CaptionWithoutMnemonic(caption);
  const QFontMetrics fm(font());
  // Measured with the same wrapping and marker flags as the drawing below, so the width handed to
  // the layout does not count the "&" markers.
  const QRect measured = fm.boundingRect(r, Qt::TextWordWrap | Qt::AlignCenter | mnemonic, caption);
  // The one-pixel shift is for a held push button only; a checked box would otherwise stay
  // displaced for as long as it is checked.
  const bool shift = pressed && !checkBoxMode_;
  const controls::IconButtonLayout layout = controls::LayOutIconButton(
      ToBox(r), iconSize_.width(), iconSize_.height(), !caption.isEmpty(), measured.width(), shift, 1, 1);
  iconRect_ = first_.isNull() ? QRect() : ToRect(layout.icon);
  captionRect_ = ToRect(layout.caption);
  showsSecond_ = controls::IconButtonUsesSecondIcon(pressed, hovering_, checkBoxMode_, checked_, !second_.isNull());
  if (!first_.isNull()) {
    const QIcon& icon = showsSecond_ ? second_ : first_;
    icon.paint(&p, iconRect_, Qt::AlignCenter, disabled ? QIcon::Disabled : QIcon::Normal);
  }
  if (!caption.isEmpty()) {
    const int kFlags = Qt::TextWordWrap | Qt::AlignCenter | mnemonic;
    if (disabled)
      DrawEmbossedText(p, captionRect_, kFlags, caption, pal, pal.color(QPalette::Dark));
    else {
      p.setPen(pal.color(QPalette::ButtonText));
      p.drawText(captionRect_, kFlags, caption);
    }
  }
  // This test reads the focus alone, so a flat button shows the dotted rectangle only after
  // SetDrawFlatFocus(true).
  if (focused && (!flat_ || drawFlatFocus_)) {
    QStyleOptionFocusRect opt;
    opt.initFrom(this);
    opt.rect = rect().adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
  }
}

// ---- gradient button --------------------------------------------------------------

CGradientButton::CGradientButton(QWidget* parent, int id) : QPushButton(parent) {
  controls::SetControlId(this, id);
  textColor_ = palette().color(QPalette::ButtonText);
}

// Only kToggle makes the button checkable; with other kinds SetCheck is ignored and painting
// treats the button as unchecked.
void CGradientButton::SetButtonKind(int kind) {
  kind_ = kind;
  setCheckable(kind == kToggle);
  if (kind == kPush) setChecked(false);
  update();
}

void CGradientButton::SetTextMode(int mode) {
  if (mode >= 0 && mode <= 3) textMode_ = mode;
  update();
}

void CGradientButton::SetBitmap(const QImage& bitmap, QColor transparent) {
  bitmap_ = bitmap;
  transparent_ = transparent;
  update();
}

void CGradientButton::SetCheck(bool checked) {
  if (kind_ != kToggle) return;
  setChecked(checked);
  update();
}

void CGradientButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.color(QPalette::Button));
  QStyleOptionButton opt;
  opt.initFrom(this);
  const bool checked = kind_ == kToggle && isChecked();
  // Only the held state moves the bitmap and caption by one pixel. A toggle that is checked but
  // not held looks sunken through the style, with its contents in place.
  const bool selected = isDown();
  opt.state |= (checked || selected) ? QStyle::State_Sunken : QStyle::State_Raised;
  if (checked) opt.state |= QStyle::State_On;
  style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);

  // A missing bitmap is passed as 0 by 0, so the layout starts the caption space from the client's
  // left edge.
  const controls::GradientButtonLayout layout = controls::LayOutGradientButton(
      ToBox(rect()), textMode_, bitmap_.isNull() ? 0 : bitmap_.width(), bitmap_.isNull() ? 0 : bitmap_.height(),
      selected);
  if (!bitmap_.isNull()) {
    // Works on a converted copy at each paint, so bitmap_ keeps its original pixels. The
    // comparison ignores alpha, and a match becomes 0, which is fully transparent in ARGB32.
    QImage shown = bitmap_.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if ((shown.pixel(x, y) & 0xFFFFFF) == (transparent_.rgb() & 0xFFFFFF)) shown.setPixel(x, y, 0);
    const QPoint at(layout.bitmap.left, layout.bitmap.top);
    if (!isEnabled())
      DrawEmbossed(p, shown, at, pal);
    else
      p.drawImage(at, shown);
  }
  // Cleared first so that the getters do not report an earlier caption when this paint draws none,
  // as in text mode 0 or when no room is left.
  captionRect_ = QRect();
  shownCaption_.clear();
  captionBold_ = checked;
  if (textMode_ >= 1 && textMode_ <= 3 && layout.captionSpace.width > 0 && !text().isEmpty()) {
    QFont f = font();
    // Set before the metrics are made, so that shortening and measuring use the heavier and wider
    // letters.
    if (checked) f.setWeight(QFont::Black);
    p.setFont(f);
    const QFontMetrics fm(f);
    QRect space = ToRect(layout.captionSpace);
    // The layout has already shifted the bitmap for a held button but not the caption space, so
    // the same pixel is added here.
    if (selected) space.translate(1, 1);
    const int mnemonic = ButtonMnemonicFlag(*this);
    int flags = Qt::AlignVCenter | mnemonic;
    QString shownText;
    // Mode 3 wraps the full text from the left. Modes 1 and 2 stay on one line and are cut with an
    // ellipsis, mode 2 centred and mode 1 at the left.
    if (textMode_ == 3) {
      flags |= Qt::TextWordWrap | Qt::AlignLeft;
      shownText = text();
    } else {
      shownText = fm.elidedText(text(), Qt::ElideRight, space.width(), mnemonic);
      flags |= Qt::TextSingleLine | (textMode_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    }
    captionRect_ = fm.boundingRect(space, flags, shownText);
    // Taken from the shortened text, so a caption that did not fit is reported with its ellipsis.
    shownCaption_ = controls::CaptionWithoutMnemonic(shownText);
    if (!isEnabled())
      DrawEmbossedText(p, space, flags, shownText, pal, pal.color(QPalette::Disabled, QPalette::Text));
    else {
      p.setPen(textColor_);
      p.drawText(space, flags, shownText);
    }
  }
}

// ---- hover button -----------------------------------------------------------------

CHoverButton::CHoverButton(QWidget* parent, int id) : QPushButton(parent) {
  controls::SetControlId(this, id);
  setAttribute(Qt::WA_Hover);
}

bool CHoverButton::LoadBitmap(const QImage& strip) {
  strip_ = strip;
  // strip_ stays as loaded because a later palette change must map the original greys again, not
  // colours that were already replaced.
  mapped_ = controls::MapButtonColors(strip, palette());
  // The division drops any remainder: a strip 50 wide gives pictures of 16, and its last two
  // columns are never shown.
  state_ = QSize(strip.width() / 3, strip.height());
  resize(state_);
  update();
  return true;
}

void CHoverButton::SetToolTipText(const QString& text, bool activate) { setToolTip(activate ? text : QString()); }

// Pressing wins over hovering, so a button held under the pointer shows picture 1.
int CHoverButton::ShownPicture() const { return controls::HoverButtonPicture(isDown(), hovering_); }

// An index outside 0 to 2, or no loaded strip, gives a null image, and paintEvent then leaves the
// plain button face.
QImage CHoverButton::Picture(int index) const {
  if (mapped_.isNull() || index < 0 || index > 2) return {};
  return mapped_.copy(index * state_.width(), 0, state_.width(), state_.height());
}

void CHoverButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  const QImage picture = Picture(ShownPicture());
  if (!picture.isNull()) p.drawImage(0, 0, picture);
}

void CHoverButton::enterEvent(QEnterEvent* e) {
  QPushButton::enterEvent(e);
  hovering_ = true;
  update();
}

void CHoverButton::leaveEvent(QEvent* e) {
  QPushButton::leaveEvent(e);
  hovering_ = false;
  update();
}

void CHoverButton::changeEvent(QEvent* e) {
  QPushButton::changeEvent(e);
  if (e->type() == QEvent::PaletteChange && !strip_.isNull()) mapped_ = controls::MapButtonColors(strip_, palette());
}

// ---- mapped bitmap button ---------------------------------------------------------

CMappedBitmapButton::CMappedBitmapButton(QWidget* parent, int id) : QPushButton(parent) {
  controls::SetControlId(this, id);
}

// Finds the placeholder by its object name, such as "id1005" for 1005, and returns null when there
// is no dialog, no such widget or no parent for it.
CMappedBitmapButton* CMappedBitmapButton::AttachToDlgItem(int itemId, QWidget* dialog, const QImage& strip) {
  if (!dialog) return nullptr;
  QWidget* placeholder = dialog->findChild<QWidget*>(QStringLiteral("id%1").arg(itemId));
  if (!placeholder || !placeholder->parentWidget()) return nullptr;
  // The new button shares the placeholder's parent, so the geometry copied next is in the same
  // coordinates, and that parent owns it under Qt's rules.
  auto* button = new CMappedBitmapButton(placeholder->parentWidget());
  button->setGeometry(placeholder->geometry());
  // Losing its name keeps the hidden placeholder from being found by a later search for this id.
  placeholder->setObjectName(QString());
  placeholder->hide();
  controls::SetControlId(button, itemId);
  if (!button->LoadMappedBitmap(strip)) {
    delete button;
    return nullptr;
  }
  // Keeps the placeholder's position but takes the size of one picture.
  button->SizeToImage();
  // A child added to a dialog that is already visible stays hidden until it is shown explicitly.
  button->show();
  return button;
}

bool CMappedBitmapButton::LoadMappedBitmap(const QImage& strip) {
  strip_ = strip;
  // The old pictures go before the strip is checked, so a rejected strip leaves the button with
  // none. A width of 4 is the least that gives each picture one column.
  pictures_.clear();
  if (strip.isNull() || strip.width() < 4) return false;
  const QImage mapped = controls::MapButtonColors(strip, palette());
  const int w = strip.width() / 4;
  for (int i = 0; i < 4; ++i) pictures_.push_back(mapped.copy(i * w, 0, w, strip.height()));
  update();
  return true;
}

void CMappedBitmapButton::SizeToImage() {
  if (!pictures_.empty()) resize(pictures_[0].size());
}

QImage CMappedBitmapButton::Picture(int index) const {
  if (index < 0 || index >= PictureCount()) return {};
  return pictures_[static_cast<size_t>(index)];
}

int CMappedBitmapButton::ShownPicture() const { return controls::MappedButtonPicture(isDown(), hasFocus(), !isEnabled()); }

void CMappedBitmapButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QImage picture = Picture(ShownPicture());
  if (!picture.isNull()) p.drawImage(0, 0, picture);
}

// A count other than 4 means that no strip is loaded, and then there is nothing to recolour.
void CMappedBitmapButton::changeEvent(QEvent* e) {
  QPushButton::changeEvent(e);
  // Reloaded so that the greys follow the new colours.
  if (e->type() == QEvent::PaletteChange && PictureCount() == 4) LoadMappedBitmap(strip_);
}
