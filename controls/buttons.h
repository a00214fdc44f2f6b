#pragma once
// Owner-drawn buttons: the icon button (an icon left of its caption, flat
// with a hover highlight or classic 3D, optionally a check box), the gradient
// button (a transparent bitmap and a caption, push or toggle), the hover
// button (three pictures: normal, pressed, hover) and the mapped bitmap
// button (four pictures whose greys follow the user's button colours).

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <vector>

class CIconButton : public QPushButton {
  Q_OBJECT
 public:
  // checkBoxMode: the button was made from a check box and keeps a checked look.
  explicit CIconButton(QWidget* parent = nullptr, int id = 0, bool checkBoxMode = false);

  // The first icon shows while pressed or hovering (always without a second one).
  void SetIcon(const QIcon& first, const QIcon& second = QIcon(), QSize size = QSize(32, 32));
  void SetFlat(bool flat, bool repaint = true);
  bool IsFlat() const { return flat_; }
  bool IsHovering() const { return hovering_; }
  bool IsCheckBoxMode() const { return checkBoxMode_; }
  // True for 1 and 2, in check-box mode only.
  void SetCheck(int state);
  int GetCheck() const { return checked_ ? 1 : 0; }
  void SetDrawBorder(bool on) { drawBorder_ = on; }
  void SetDrawFlatFocus(bool on) { drawFlatFocus_ = on; }
  void SetAlwaysTrack(bool on) { alwaysTrack_ = on; }
  // Where the last paint put the icon and the caption.
  QRect IconRect() const { return iconRect_; }
  QRect CaptionRect() const { return captionRect_; }
  // The caption as the last paint showed it (its key marker read, not drawn).
  QString ShownCaption() const { return shownCaption_; }
  bool ShowsSecondIcon() const { return showsSecond_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;
  void nextCheckState() override;

 private:
  bool flat_ = true;
  bool hovering_ = false;
  bool checkBoxMode_;
  bool checked_ = false;
  bool drawBorder_ = true;
  bool drawFlatFocus_ = false;
  bool alwaysTrack_ = true;
  QIcon first_, second_;
  QSize iconSize_;
  QRect iconRect_, captionRect_;
  QString shownCaption_;
  bool showsSecond_ = false;
};

class CGradientButton : public QPushButton {
  Q_OBJECT
 public:
  static constexpr int kPush = 1;
  static constexpr int kToggle = 7;

  explicit CGradientButton(QWidget* parent = nullptr, int id = 0);
  void SetButtonKind(int kind);
  int GetButtonKind() const { return kind_; }
  // 0..3; others keep the mode.
  void SetTextMode(int mode);
  int GetTextMode() const { return textMode_; }
  // Pixels of the transparent colour leave the button face visible.
  void SetBitmap(const QImage& bitmap, QColor transparent = QColor(255, 0, 255));
  void SetCheck(bool checked);
  bool GetCheck() const { return isChecked(); }
  void SetTextColor(QColor c) { textColor_ = c; update(); }
  // What the last paint did with the caption.
  QRect CaptionRect() const { return captionRect_; }
  QString ShownCaption() const { return shownCaption_; }
  bool CaptionBold() const { return captionBold_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int kind_ = kPush;
  int textMode_ = 2;
  QColor textColor_;
  QImage bitmap_;
  QColor transparent_{255, 0, 255};
  QRect captionRect_;
  QString shownCaption_;
  bool captionBold_ = false;
};

class CHoverButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CHoverButton(QWidget* parent = nullptr, int id = 0);
  // Three pictures side by side (normal, pressed, hover); the button takes the size of one.
  bool LoadBitmap(const QImage& strip);
  void SetToolTipText(const QString& text, bool activate);
  bool IsHovering() const { return hovering_; }
  int ShownPicture() const;
  QImage Picture(int index) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  QImage strip_;
  QImage mapped_;
  QSize state_;
  bool hovering_ = false;
};

class CMappedBitmapButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CMappedBitmapButton(QWidget* parent = nullptr, int id = 0);
  // Takes the place of the dialog's placeholder control of that id.
  static CMappedBitmapButton* AttachToDlgItem(int itemId, QWidget* dialog, const QImage& strip);
  // Four pictures side by side: normal, pressed, focused, disabled.
  bool LoadMappedBitmap(const QImage& strip);
  void SizeToImage();
  int PictureCount() const { return static_cast<int>(pictures_.size()); }
  QImage Picture(int index) const;
  int ShownPicture() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  QImage strip_;
  std::vector<QImage> pictures_;
};

namespace controls {
// What a caption reads as where "&" marks the key letter: the markers go,
// "&&" stays as one "&".
QString CaptionWithoutMnemonic(const QString& caption);
// The greys of a button picture in the user's button colours.
QImage MapButtonColors(const QImage& image, const QPalette& palette);
}  // namespace controls
