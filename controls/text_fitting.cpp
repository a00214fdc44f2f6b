/*
 * Measures whether the text of a control fits the room its style leaves, names the texts that are
 * cut and widens their controls. One function works out text width, room and wanted width for a
 * single control; the check and the growing both decide by its result, so they agree on what is
 * cut. Property trees are treated apart, by the rows they shortened. An event filter on the
 * application fits each window when it is first shown, and properties set on the application and
 * the window keep this from being done twice.
 */
#include "controls/text_fitting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QToolButton>

#include <algorithm>

#include "controls/property_tree.h"

namespace controls {

namespace {

// A mnemonic's "&" is not drawn ("&&" is one "&").
QString FittingShownText(const QString& text) {
  QString shown = text;
  // The match takes the "&" together with the character after it and goes on behind both, so "Save
  // && &Exit" becomes "Save & Exit". An "&" at the very end has nothing after it and stays.
  shown.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
  return shown;
}

// The width of the widest line.
int FittingTextAdvance(const QFontMetrics& metrics, const QString& shown) {
  int widest = 0;
  for (const QString& line : shown.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

struct FittingNeed {
  int text = 0;   // the widest line of the text as drawn
  int room = 0;   // the width the control gives it now
  int grown = 0;  // the control's width that shows it whole with its usual padding
};

// What a control with a one-line (or broken into fixed lines) text needs;
// text 0 when it wraps, shows no text or draws rich text.
FittingNeed FittingNeedOf(const QWidget& w) {
  // An early return leaves text and room at 0, which both callers take as nothing to do.
  FittingNeed need;
  if (const auto* label = qobject_cast<const QLabel*>(&w)) {
    // Wrapped text moves to further lines instead of being cut, and the font metrics would count
    // the tags of rich text as letters.
    if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
      return need;
    const QString shown = label->buddy() ? FittingShownText(label->text()) : label->text();
    need.text = FittingTextAdvance(label->fontMetrics(), shown);
    // A negative indent asks Qt to choose one itself and is counted as 0 here; without the max()
    // it would add to the room.
    need.room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    // Keeps what the label loses to frame, margin and indent: 40 wide with a room of 38 and a text
    // of 100 gives 100 + 40 - 38 = 102.
    need.grown = need.text + label->width() - need.room;
    return need;
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(&w)) {
    if (box->title().isEmpty()) return need;
    // The option is filled by hand because the widget's own initStyleOption() is protected.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel;
    if (box->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    need.text = FittingTextAdvance(box->fontMetrics(), FittingShownText(box->title()));
    need.room = box->width() - label.left();
    // Leaves the same distance on the right as the title has on the left: a left edge of 9 and a
    // text of 120 give 138.
    need.grown = label.left() + need.text + label.left();
    return need;
  }
  const auto* button = qobject_cast<const QAbstractButton*>(&w);
  if (!button || button->text().isEmpty()) return need;
  // A toolbar button that shows only its picture draws no text.
  if (const auto* tool = qobject_cast<const QToolButton*>(button);
      tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
    return need;
  need.text = FittingTextAdvance(button->fontMetrics(), FittingShownText(button->text()));
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  QStyle* style = button->style();
  if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
    const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
    const QRect contents =
        style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
    // An icon takes its width and a gap of 4 pixels from the text's room.
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    need.room = contents.width() - icon;
    need.grown = need.text + button->width() - need.room;
    return need;
  }
  if (const auto* push = qobject_cast<const QPushButton*>(button)) {
    const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    need.room = contents.width() - icon;
    const int padding = 2 * style->pixelMetric(QStyle::PM_ButtonMargin, &option, push);
    // Adds the style's button margin on both sides to the text: text 100, margin 6, a button 40
    // wide with contents of 36 and no icon give 100 + 12 + 40 - 36 = 116.
    need.grown = need.text + padding + button->width() - contents.width() + icon;
    return need;
  }
  need.room = button->contentsRect().width();
  // Tool buttons and other buttons come here. Their size hint wins if it is larger than the text
  // plus what lies outside the contents.
  need.grown = std::max(need.text + button->width() - need.room, button->sizeHint().width());
  return need;
}

QString FittingText(const QWidget& w) {
  if (const auto* label = qobject_cast<const QLabel*>(&w)) return label->text();
  if (const auto* box = qobject_cast<const QGroupBox*>(&w)) return box->title();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) return button->text();
  return {};
}

class TextFittingFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      // Show events of child widgets pass by, since the window's pass covers its children. The
      // mark on the window means that showing it again does not fit it again.
      if (w->isWindow() && !w->property("velkorTextsFitted").toBool()) {
        w->setProperty("velkorTextsFitted", true);
        GrowToTexts(*w);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

// The rows of a property tree whose names the tree shortened, as last laid out.
std::vector<const PropertyItem*> FittingShortenedRows(const PropertyTreeCtrl& tree) {
  std::vector<const PropertyItem*> rows;
  for (const PropertyItem* item : tree.VisibleItems()) {
    const QRect label = item->LabelRect();
    // Left plus width is the edge just past the rectangle; QRect::right() would be one pixel less.
    // A null rectangle is skipped, as there is no label to compare.
    if (!label.isNull() && label.left() + label.width() < item->FullLabelRight()) rows.push_back(item);
  }
  return rows;
}

}  // namespace

std::vector<std::string> ClippedTexts(const QWidget& root) {
  std::vector<std::string> clipped;
  for (const QWidget* w : root.findChildren<QWidget*>()) {
    // Asks relative to the root, so the check also works on a root that is not shown itself, and
    // leaves out controls hidden inside it.
    if (!w->isVisibleTo(&root)) continue;
    if (const auto* tree = qobject_cast<const PropertyTreeCtrl*>(w)) {
      const std::string name = w->objectName().isEmpty() ? "PropertyTreeCtrl" : w->objectName().toStdString();
      for (const PropertyItem* row : FittingShortenedRows(*tree)) clipped.push_back(name + ": " + row->GetLabel());
      continue;
    }
    const FittingNeed need = FittingNeedOf(*w);
    if (need.text <= need.room) continue;
    std::string name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
    clipped.push_back(name + ": " + FittingText(*w).toStdString());
  }
  return clipped;
}

// Unlike the check, this does not ask for visibility: hidden controls grow too, so a page shown
// later already has its widths.
void GrowToTexts(QWidget& root) {
  bool grew = false;
  for (QWidget* w : root.findChildren<QWidget*>()) {
    const FittingNeed fit = FittingNeedOf(*w);
    if (fit.text == 0 || fit.text <= fit.room) continue;
    // Never less than the present width plus the missing pixels, even if the usual padding comes
    // out smaller: width 40, room 20 and text 100 need at least 120.
    const int need = std::max(fit.grown, w->width() + fit.text - fit.room);
    // Has to come first, because Qt holds a widget to its maximum width and a fixed width would
    // block the growth below.
    if (w->maximumWidth() < need) w->setMaximumWidth(QWIDGETSIZE_MAX);
    // A fixed width is a minimum as well.
    if (w->minimumWidth() > 0 && w->minimumWidth() < need) w->setMinimumWidth(need);
    // Controls placed by coordinates: the control and its parent widen.
    if (!w->parentWidget() || !w->parentWidget()->layout()) {
      if (w->width() < need) w->resize(need, w->height());
      // QRect::right() is the last pixel inside: a control at 5 that is 100 wide ends at 104, so
      // its parent needs a width of 105.
      if (QWidget* parent = w->parentWidget(); parent && w->geometry().right() >= parent->width())
        parent->resize(w->geometry().right() + 1, parent->height());
    }
    grew = true;
  }
  if (grew) {
    // Applies the new minimum widths before the size hint is read. A root without a layout usually
    // has a hint of -1 and so keeps its size.
    if (QLayout* layout = root.layout()) layout->activate();
    const QSize hint = root.sizeHint();
    if (hint.width() > root.width()) root.resize(std::min(hint.width(), root.maximumWidth()), root.height());
  }
  // A property tree's name column widens to its longest name; the window
  // widens as much, so the values keep their room.
  for (PropertyTreeCtrl* tree : root.findChildren<PropertyTreeCtrl*>()) {
    if (FittingShortenedRows(*tree).empty()) continue;
    const int deficit = tree->LabelsColumn() - tree->GetColumn();
    if (deficit <= 0) continue;
    // The window is widened and laid out before the column, so the tree already has the extra
    // pixels when its column takes them. If the window's maximum forbids this, the column still
    // widens and the values lose that room.
    if (QWidget* window = tree->window(); window->width() + deficit <= window->maximumWidth()) {
      window->resize(window->width() + deficit, window->height());
      if (QLayout* layout = window->layout()) layout->activate();
    }
    tree->FitColumnToLabels();
  }
}

void InstallTextFitting(QApplication& app) {
  if (app.property("velkorTextFitting").toBool()) return;  // once per program
  app.setProperty("velkorTextFitting", true);
  // The application is the filter's parent and deletes it at the end.
  app.installEventFilter(new TextFittingFilter(&app));
}

}  // namespace controls
