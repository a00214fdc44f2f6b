#pragma once
// What the dialogs with a drawing canvas share: Escape ends the canvas's
// operation and never closes the dialog, the green strip along the top, the
// hover buttons of the canvas tools and the OK, Cancel and Help buttons.

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <vector>

class CChildViewCanvas;
class CHoverButton;
class QBoxLayout;
class QDialogButtonBox;

namespace wing_editors {
// The text of a string id.
QString UiText(int id);
// The widget named by its control id ("id1188").
template <class W>
W* WithId(W* widget, int id) {
  widget->setObjectName(QStringLiteral("id%1").arg(id));
  return widget;
}
}  // namespace wing_editors

class CCanvasDialog : public QDialog {
  Q_OBJECT
 protected:
  CCanvasDialog(int dialogId, const QString& caption, bool greenStrip, QWidget* parent);
  // Escape: the canvases' CancelOperation.
  virtual void CancelCanvasOperation() = 0;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

  struct Tool {
    int id;
    const char* text;
    int tip;
    std::function<void()> run;
  };
  std::map<int, CHoverButton*> AddTools(QBoxLayout* into, const std::vector<Tool>& tools);
  // Fit, zoom in, zoom out and measure, run on each canvas given.
  static std::vector<Tool> ZoomTools(const std::function<std::vector<CChildViewCanvas*>()>& canvases);
  // Cancel's question 64072 when something changed: true when the dialog may close.
  static bool MayDiscard(bool changed);
  // OK (1), Cancel (2) and Help (9), tied to accept and reject.
  QDialogButtonBox* AddOkCancelHelp(QBoxLayout* into);

 private:
  bool greenStrip_;
};
