#include "controls/text_fitting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// A dialog as the templates make them: a label and buttons of fixed widths
// sized for the English texts, one in a layout, one placed by coordinates.
struct NarrowDialog {
  QDialog dialog;
  QLabel* label = nullptr;
  QPushButton* button = nullptr;
  QCheckBox* placed = nullptr;
  explicit NarrowDialog(const QString& text) {
    auto* row = new QWidget(&dialog);
    auto* layout = new QHBoxLayout(row);
    label = new QLabel(text, row);
    label->setObjectName(QStringLiteral("id1001"));
    label->setFixedWidth(40);
    button = new QPushButton(text, row);
    button->setObjectName(QStringLiteral("id1002"));
    button->setFixedWidth(40);
    layout->addWidget(label);
    layout->addWidget(button);
    auto* top = new QHBoxLayout(&dialog);
    top->addWidget(row);
    auto* free = new QWidget(&dialog);
    placed = new QCheckBox(text, free);
    placed->setObjectName(QStringLiteral("id1003"));
    placed->setGeometry(5, 5, 40, 20);
    free->setFixedSize(60, 30);
    top->addWidget(free);
  }
};

TEST(TextFitting, LongerTextsWidenTheirControlsAndTheDialogWhenShown) {
  const QString longText = QStringLiteral("Schaumstoffblockabmessungen und Lage");
  {
    NarrowDialog plain(longText);
    plain.dialog.show();
    QApplication::processEvents();
    const auto clipped = controls::ClippedTexts(plain.dialog);
    EXPECT_EQ(clipped.size(), 3u) << "the check must see cut texts";
  }
  controls::InstallTextFitting(*qApp);
  NarrowDialog fitted(longText);
  fitted.dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(controls::ClippedTexts(fitted.dialog), std::vector<std::string>{});
  EXPECT_GE(fitted.label->width(), fitted.label->fontMetrics().horizontalAdvance(longText));
  EXPECT_GE(fitted.dialog.width(), fitted.label->width() + fitted.button->width());
  // Short texts keep the widths the dialog gave them.
  NarrowDialog shortOnes(QStringLiteral("a"));
  shortOnes.dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(shortOnes.label->width(), 40);
  EXPECT_EQ(shortOnes.placed->width(), 40);
}

}  // namespace
