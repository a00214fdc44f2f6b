#include "controls/text_fitting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>

#include <algorithm>

namespace controls {

namespace {

// The width a control needs to show its whole text on one line; 0 when it
// wraps or shows no text.
int TextNeed(const QWidget& w) {
  if (const auto* label = qobject_cast<const QLabel*>(&w)) {
    if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText) return 0;
    QString shown = label->text();
    if (label->buddy()) shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const QMargins m = label->contentsMargins();
    return label->fontMetrics().horizontalAdvance(shown) + m.left() + m.right() + 2 * label->margin() +
           std::max(0, label->indent());
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
    return button->text().isEmpty() ? 0 : button->sizeHint().width();
  return 0;
}

class TextFittingFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->isWindow() && !w->property("velkorTextsFitted").toBool()) {
        w->setProperty("velkorTextsFitted", true);
        GrowToTexts(*w);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

std::vector<std::string> ClippedTexts(const QWidget& root) {
  std::vector<std::string> clipped;
  for (const QWidget* w : root.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&root)) continue;
    const int need = TextNeed(*w);
    if (need > w->width())
      clipped.push_back(w->objectName().toStdString() + ": " +
                        (qobject_cast<const QLabel*>(w) ? static_cast<const QLabel*>(w)->text()
                                                        : static_cast<const QAbstractButton*>(w)->text())
                            .toStdString());
  }
  return clipped;
}

void GrowToTexts(QWidget& root) {
  bool grew = false;
  for (QWidget* w : root.findChildren<QWidget*>()) {
    const int need = TextNeed(*w);
    if (need == 0 || need <= w->width()) continue;
    if (w->maximumWidth() < need) w->setMaximumWidth(QWIDGETSIZE_MAX);
    // A fixed width is a minimum as well.
    if (w->minimumWidth() > 0 && w->minimumWidth() < need) w->setMinimumWidth(need);
    // Controls placed by coordinates: the control and its parent widen.
    if (!w->parentWidget() || !w->parentWidget()->layout()) {
      if (w->width() < need) w->resize(need, w->height());
      if (QWidget* parent = w->parentWidget(); parent && w->geometry().right() >= parent->width())
        parent->resize(w->geometry().right() + 1, parent->height());
    }
    grew = true;
  }
  if (!grew) return;
  if (QLayout* layout = root.layout()) layout->activate();
  const QSize hint = root.sizeHint();
  if (hint.width() > root.width()) root.resize(std::min(hint.width(), root.maximumWidth()), root.height());
}

void InstallTextFitting(QApplication& app) {
  if (app.property("velkorTextFitting").toBool()) return;  // once per program
  app.setProperty("velkorTextFitting", true);
  app.installEventFilter(new TextFittingFilter(&app));
}

}  // namespace controls
