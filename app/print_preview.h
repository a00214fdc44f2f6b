#pragma once
// The multi-page print preview: up to 30 sheets of a print job side by side
// in a grid chosen from the "Pages number" menu, and nine zoom states up to
// 32 : 1. The pages come from a source, so any print job can be shown.

#include <QImage>
#include <QWidget>
#include <functional>

#include "app/preview_layout.h"

class QMenu;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QPrinter;
class CQvxCurve;

struct PreviewSource {
  int pageCount = 1;
  double paperWidth = 210.0, paperHeight = 297.0;  // printable millimetres
  // Draws page p (from 1) into an image of the page's shape.
  std::function<void(QImage& image, int page)> render;
  std::function<void()> print;  // the bar's print button; closes the preview
};

class CMultiPagePreviewView : public QWidget {
  Q_OBJECT
 public:
  explicit CMultiPagePreviewView(PreviewSource source, QWidget* parent = nullptr);

  // The pages per screen a new preview starts with (kept for the next one).
  static int& RememberedPages();
  // The size a preview opens at: the one the user left the last preview at
  // (in the profile), no larger than the screen, else most of the screen.
  static QSize OpeningSize(const QSize& remembered, const QSize& screen);

  PreviewLayout& Layout() { return layout_; }
  // Takes a "Pages number" command (kPreviewPages1 to kPreviewPages30).
  bool OnPagesCommand(int command);
  QMenu* PagesMenu() const { return pagesMenu_; }
  // The screen rectangles of the pages shown, in the canvas.
  std::vector<QRect> PageRects() const;
  // A click on the canvas (a page moves to the next zoom state).
  void ClickAt(const QPoint& canvasPoint);
  QWidget* Canvas() const { return canvas_; }

 signals:
  void closed();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The pages fit the scroll area once its layout has given it its size.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class PreviewCanvas;
  void Relayout();
  void UpdateButtons();
  void PaintPages(QPainter& painter);
  QPushButton* Button(int id, const QString& text);

  PreviewSource source_;
  PreviewLayout layout_;
  QScrollArea* scroll_ = nullptr;
  QWidget* canvas_ = nullptr;
  QScrollBar* pageBar_ = nullptr;
  QMenu* pagesMenu_ = nullptr;
  QPushButton *first_ = nullptr, *previous_ = nullptr, *next_ = nullptr, *last_ = nullptr, *zoomIn_ = nullptr,
              *zoomOut_ = nullptr, *oneToOne_ = nullptr, *pages_ = nullptr;
};

// The preview of a print area's job on the printer; null (with "Command
// failed.") when the entity is no print area.
// print is the bar's Print button. A parent keeps the preview as its own
// window for as long as the parent lives.
CMultiPagePreviewView* OpenPrintPreview(QPrinter& printer, const CQvxCurve& area,
                                        std::function<void(QImage&, int)> render, QWidget* parent,
                                        std::function<void()> print = {});
