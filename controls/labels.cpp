#include "controls/labels.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

#include "controls/color_ctrl.h"
#include "platform/qt/qt_user_interaction.h"

namespace controls {

QFont MakeLabelFont(const std::string& face, int height, bool bold, bool italic, bool underline, bool strikeOut,
                    bool antialiased) {
  // Sizes the font engine cannot render sensibly count as a font that could not be made.
  constexpr int kLargest = 2000;
  QFont font = QApplication::font();
  if (std::abs(height) > kLargest) return font;
  if (!face.empty()) font.setFamily(platform::qt::ToQ(face));
  if (height != 0) font.setPixelSize(std::abs(height));
  font.setWeight(bold ? QFont::Black : QFont::Normal);
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setStrikeOut(strikeOut);
  font.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::PreferDefault);
  return font;
}

}  // namespace controls

CFontLabel::CFontLabel(QWidget* parent, int id) : QLabel(parent) { controls::SetControlId(this, id); }

void CFontLabel::SetFontAndColor(const std::string& face, int height, QColor color, int flags) {
  face_ = face;
  height_ = height;
  color_ = color;
  SetStyleFlags(flags);
}

void CFontLabel::SetStyleFlags(int flags) {
  if (flags & 0x01) bold_ = true;
  if (flags & 0x02) italic_ = true;
  if (flags & 0x04) underline_ = true;
  if (flags & 0x08) strikeOut_ = true;
  if (flags & 0x10) antialiased_ = true;
  align_ = (flags & 0x20) ? Align::Center : (flags & 0x80) ? Align::Right : Align::Left;
}

QFont CFontLabel::PaintFont() const {
  return controls::MakeLabelFont(face_, height_, bold_, italic_, underline_, strikeOut_, antialiased_);
}

Qt::Alignment CFontLabel::TextAlignment() const {
  switch (align_) {
    case Align::Center: return Qt::AlignHCenter | Qt::AlignTop;
    case Align::Right: return Qt::AlignRight | Qt::AlignTop;
    case Align::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignTop;
}

void CFontLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  p.setPen(color_);
  p.setFont(PaintFont());
  p.drawText(rect(), static_cast<int>(TextAlignment()) | Qt::TextWordWrap, text());
}

void CFontLabel::mousePressEvent(QMouseEvent* e) {
  QLabel::mousePressEvent(e);
  if (e->button() == Qt::LeftButton) emit clicked();
}

CLinkLabel::CLinkLabel(QWidget* parent, int id) : QLabel(parent) {
  controls::SetControlId(this, id);
  SetTextColor(palette().color(QPalette::WindowText));
}

void CLinkLabel::SetText(const std::string& text) { setText(platform::qt::ToQ(text)); }

void CLinkLabel::SetTextColor(QColor color) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, color);
  setPalette(p);
  repaint();
}

void CLinkLabel::SetFontSize(int size) {
  QFont f = font();
  if (size > 0 && size <= 2000) f.setPixelSize(size);
  setFont(f);
  update();
}

void CLinkLabel::SetLinkCursor(std::optional<QCursor> cursor) {
  if (cursor)
    setCursor(*cursor);
  else
    unsetCursor();
}

void CLinkLabel::mousePressEvent(QMouseEvent* e) {
  QLabel::mousePressEvent(e);
  if (link_ && e->button() == Qt::LeftButton) emit clicked();
}
