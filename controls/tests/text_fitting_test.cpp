/*
 * Tries the clipped-text check and the growing of controls on real widgets: a dialog of narrow
 * controls, a table of single controls and a property tree. Where a text is expected to be cut,
 * the tests first find it cut and then find it whole after growing. The first test installs a
 * filter on the application that stays for the rest of the process, so a window shown by a later
 * test may already have been grown when it is measured.
 */
#include "controls/text_fitting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include "controls/property_tree.h"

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
    // The holder has no layout, so the check box keeps this rectangle until something resizes it.
    // GrowToTexts has a branch of its own for such controls.
    placed->setGeometry(5, 5, 40, 20);
    free->setFixedSize(60, 30);
    top->addWidget(free);
  }
};

TEST(TextFitting, LongerTextsWidenTheirControlsAndTheDialogWhenShown) {
  const QString longText = QStringLiteral("Schaumstoffblockabmessungen und Lage");
  {
    // Shown before the filter is installed: afterwards the Show event would already have grown
    // this dialog, and there would be no cut texts left to count.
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
  // The text "a" needs less than the room it has, so GrowToTexts passes over the control and the
  // fixed 40 pixels stay.
  EXPECT_EQ(shortOnes.label->width(), 40);
  EXPECT_EQ(shortOnes.placed->width(), 40);
}

// What counts as cut: each line of a label apart, no mnemonic "&", the room
// a check box's indicator takes, a group box's title; wrapped labels never.
TEST(TextFitting, TheCheckMeasuresTheTextAsDrawn) {
  const QString word = QStringLiteral("Beplankungsdicke");
  QWidget window;
  const int advance = window.fontMetrics().horizontalAdvance(word);
  struct Case {
    const char* what;
    std::function<QWidget*(QWidget*)> make;
    bool cut;
  };
  const Case cases[] = {
      {"second line as long as the width",
       [&](QWidget* p) {
         auto* l = new QLabel(word + QLatin1Char('\n') + word, p);
         // Leaves one spare pixel for a single line. If both lines were measured as one, the text
         // would need about twice this width and count as cut.
         l->setFixedWidth(advance + 1);
         return l;
       },
       false},
      {"mnemonic of a label with a buddy",
       [&](QWidget* p) {
         auto* l = new QLabel(QLatin1Char('&') + word, p);
         // The buddy makes the ampersand a mnemonic. Without one, a label draws the "&" and its
         // width has to be counted.
         l->setBuddy(p);
         l->setFixedWidth(advance + 1);
         return l;
       },
       false},
      {"label one pixel short",
       [&](QWidget* p) {
         auto* l = new QLabel(word, p);
         l->setFixedWidth(advance - 1);
         return l;
       },
       true},
      {"check box as wide as its text",
       [&](QWidget* p) {
         auto* c = new QCheckBox(QLatin1Char('&') + word, p);
         // Enough for the bare word, but the style takes the indicator and its gap out of this
         // width first, so the text has less than its advance.
         c->setFixedWidth(advance + 1);
         return c;
       },
       true},
      {"group box narrower than its title",
       [&](QWidget* p) {
         auto* g = new QGroupBox(word, p);
         g->setFixedWidth(advance / 2);
         return g;
       },
       true},
      {"toolbar button showing only its picture",
       [&](QWidget* p) {
         auto* b = new QToolButton(p);
         b->setText(word);
         QPixmap picture(16, 16);
         picture.fill(Qt::red);
         b->setIcon(QIcon(picture));
         // Both conditions matter for the check: the icon-only style and an icon that is not null.
         // With either missing, the text would be measured and found cut.
         b->setToolButtonStyle(Qt::ToolButtonIconOnly);
         b->setFixedWidth(advance / 2);
         return b;
       },
       false},
      {"toolbar button showing its text",
       [&](QWidget* p) {
         auto* b = new QToolButton(p);
         b->setText(word);
         b->setToolButtonStyle(Qt::ToolButtonTextOnly);
         b->setFixedWidth(advance / 2);
         return b;
       },
       true},
      {"wrapped label",
       [&](QWidget* p) {
         auto* l = new QLabel(word + QLatin1Char(' ') + word, p);
         l->setWordWrap(true);
         l->setFixedWidth(advance / 2);
         return l;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget root;
    QWidget* control = c.make(&root);
    control->setObjectName(QStringLiteral("id1500"));
    root.resize(4 * advance, 200);
    // Not shown: the fitting another test installed would grow it first.
    root.ensurePolished();
    control->ensurePolished();
    const auto clipped = controls::ClippedTexts(root);
    // An ASSERT because the lines below read clipped[0]; a failure ends the whole table at this
    // case, which SCOPED_TRACE names.
    ASSERT_EQ(clipped.size(), c.cut ? 1u : 0u) << ::testing::PrintToString(clipped);
    if (!c.cut) continue;
    EXPECT_EQ(clipped[0].rfind("id1500: ", 0), 0u) << clipped[0];
    controls::GrowToTexts(root);
    EXPECT_EQ(controls::ClippedTexts(root), std::vector<std::string>{}) << "grown to its text";
  }
}

// A property tree shortens a name longer than its name column: the check
// names the row, and the fitting widens the column and the window alike, so
// the values keep their room.
TEST(TextFitting, APropertyTreeWidensItsNameColumnToItsLongestName) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* tree = new PropertyTreeCtrl(&dialog);
  tree->setObjectName(QStringLiteral("id1046"));
  layout->addWidget(tree);
  PropertyItem* category = tree->InsertItem(new PropertyItem());
  category->SetLabel("Allgemein");
  PropertyItem* row = tree->InsertItem(new PropertyItem(), category);
  // The name holds UTF-8 bytes and must come back from the check unchanged. The hex escape ends by
  // itself at the "h", which is no hex digit.
  row->SetLabel("Linientyp-Skalierfaktor der gew\xC3\xA4hlten Objekte");
  tree->InsertItem(new PropertyItem(), category)->SetLabel("Farbe");
  category->SetExpanded(true);
  dialog.resize(300, 200);
  dialog.show();
  QApplication::processEvents();
  // Set after the dialog is shown: if the filter is installed, it has already widened the column,
  // and this narrows it again, so the test starts from a cut name either way.
  tree->SetColumn(90);
  const int valueRoom = tree->ClientWidth() - tree->GetColumn();
  EXPECT_EQ(controls::ClippedTexts(dialog), std::vector<std::string>{"id1046: " + row->GetLabel()});
  controls::GrowToTexts(dialog);
  EXPECT_EQ(controls::ClippedTexts(dialog), std::vector<std::string>{});
  // The other rows have shorter names, so this one alone decides the column, which ends five
  // pixels past the name's full right edge.
  EXPECT_EQ(tree->GetColumn(), row->FullLabelRight() + 5);
  EXPECT_EQ(tree->ClientWidth() - tree->GetColumn(), valueRoom);
}

}  // namespace
