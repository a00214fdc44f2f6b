#pragma once
// The empty MDI client area: a light fill, "Sfondo.bmp" of the program
// folder when there is one, the product title in large italics, and two
// links (the web site and the user forum) that open in the browser.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QRect>
#include <functional>
#include <memory>
#include <string>

class QMdiArea;
class QWidget;
namespace imaging {
class Image;
}

// Where things go on a client area of width w and height h.
struct MdiBackgroundLayout {
  int titleHeight = 0, titleWidth = 0;  // the title font's height and character width
  QPoint titleShadow, title;            // right-aligned anchors (x is the right end)
  QPoint forumCaption, forumAddress;    // centred anchors
  QRect forumLink, webLink;             // edges included
  QPoint webAddress;                    // right-aligned anchor
};
MdiBackgroundLayout ComputeMdiBackgroundLayout(int w, int h);
// Inside a link rectangle, its edges included.
bool InLink(const QRect& link, const QPoint& point);

class CMdiBackground : public QObject {
 public:
  // Program INI file, section "Links": the addresses shown and opened.
  static std::string WebSiteAddress();
  static std::string ForumAddress();

  explicit CMdiBackground(QMdiArea* client);
  ~CMdiBackground() override;

  // Opens an address (default: the desktop's browser); tests record it.
  std::function<void(const std::string&)> openAddress;
  const MdiBackgroundLayout& LastLayout() const { return layout_; }
  bool HasPicture() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Paint(QWidget* viewport);

  QMdiArea* client_;
  QPointer<QWidget> viewport_;
  std::unique_ptr<imaging::Image> picture_;
  bool pictureTried_ = false;
  MdiBackgroundLayout layout_;
};
