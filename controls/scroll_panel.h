#pragma once
// The scrollable child on which dialog canvases are built. It knows the
// content size in device pixels, shows a scroll bar only where the content
// does not fit, and hands the derived canvas a painter whose origin already
// follows the scroll offset.

#include <QAbstractScrollArea>
#include <QPoint>

#include "controls/scroll_panel_rules.h"

class QPainter;

// The system's scroll-bar thickness.
int GetVScrollBarWidth();
int GetHScrollBarHeight();

class ScrollPanel : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ScrollPanel(QWidget* parent = nullptr, int id = 0);

  // Lays the panel over the parent's child "id<placeholder>" and takes its
  // size (less the bars) as content size; id 0 parks the panel out of sight.
  bool PlaceOverControl(int placeholderId);
  void SetContentSize(controls::PanelSize total, controls::PanelSize page = {}, controls::PanelSize line = {});
  controls::PanelSize GetContentSize() const { return steps_.total; }
  controls::ScrollSteps GetScrollSteps() const { return steps_; }
  QPoint GetScrollOffset() const;
  void ScrollTo(int x, int y);
  // Takes the keyboard focus unless a neighbouring control is being typed into.
  void ClaimFocus();

  // Low byte: horizontal scroll code, high byte: vertical one (0xFF none).
  bool HandleScrollCode(int codes, bool scroll);
  bool ScrollByOffset(int dx, int dy, bool scroll);
  // Moves the origin to minus the scroll offset unless printing.
  void PrepareDC(QPainter& painter, bool printing) const;

  bool HorizontalBarShown() const { return hShown_; }
  bool VerticalBarShown() const { return vShown_; }
  // When false (the default) the canvas paints every pixel itself.
  void SetEraseBackground(bool on);
  void RefreshScrollBars();

 protected:
  // Draws the content in content coordinates; the base draws nothing.
  virtual void DrawContent(QPainter& painter);

  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  controls::PanelSize FullClientSize() const;
  int BarThickness(Qt::Orientation o) const;
  void ShowBar(Qt::Orientation o, bool show);
  void OnBarAction(Qt::Orientation o, int action);

  bool eraseBackground_ = false;
  controls::ScrollSteps steps_;
  bool inRefresh_ = false;
  bool hShown_ = false;
  bool vShown_ = false;
};
