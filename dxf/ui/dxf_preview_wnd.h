#pragma once
// A child window that shows a DXF store as the DXF painter draws it and
// pans it while the left or the middle mouse button drags.

#include <QPoint>
#include <QWidget>

struct DxfStore;

class DxfPreviewWnd : public QWidget {
 public:
  explicit DxfPreviewWnd(QWidget* parent = nullptr);

  // The store shown (not owned; null shows nothing). A drawing object hands
  // over its store.
  void SetDrawing(DxfStore* store);
  DxfStore* Drawing() const { return store_; }
  bool Dragging() const { return dragging_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  DxfStore* store_ = nullptr;
  QPoint last_;
  bool dragging_ = false;
};
