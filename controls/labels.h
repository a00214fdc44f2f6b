#pragma once
// Static labels with a chosen font and colour: CFontLabel paints its text
// itself; CLinkLabel supplies font, colour and cursor and reports clicks.

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <optional>
#include <string>

class CFontLabel : public QLabel {
  Q_OBJECT
 public:
  explicit CFontLabel(QWidget* parent = nullptr, int id = 0);

  void SetFontAndColor(const std::string& face, int height, QColor color, int flags);
  // 0x01 bold, 0x02 italic, 0x04 underline, 0x08 strike-out, 0x10 antialiased
  // (only ever switched on); 0x20 centred, else 0x80 right, else left.
  void SetStyleFlags(int flags);

  // The font the label paints with; the default font when the requested
  // one cannot be made.
  QFont PaintFont() const;
  Qt::Alignment TextAlignment() const;
  QColor TextColor() const { return color_; }
  bool IsBold() const { return bold_; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  bool bold_ = false, italic_ = false, underline_ = false, strikeOut_ = false, antialiased_ = false;
  enum class Align { Left, Center, Right } align_ = Align::Left;
  std::string face_ = "MS Sans Serif";
  QColor color_ = Qt::black;
  int height_ = 8;
};

class CLinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit CLinkLabel(QWidget* parent = nullptr, int id = 0);

  void SetText(const std::string& text);
  void SetTextColor(QColor color);
  // A character height in pixels.
  void SetFontSize(int size);
  // Off: clicks no longer reach the parent.
  void SetLink(bool on) { link_ = on; }
  bool IsLink() const { return link_; }
  // No cursor: the default one.
  void SetLinkCursor(std::optional<QCursor> cursor);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  bool link_ = true;
};

namespace controls {
// A font from a face name and a logical height (negative: character height,
// positive: cell height, 0: the default size); the default font when no
// usable font can be made from them.
QFont MakeLabelFont(const std::string& face, int height, bool bold, bool italic, bool underline, bool strikeOut,
                    bool antialiased);
}  // namespace controls
