#pragma once
// What the foam cutting wizard's widget tests share: controls found by id,
// clicked and typed into; the wizard state a saved job must give back; and
// the G-code read by LinuxCNC's interpreter against the point files.

// Before any Qt header: it names a variable as Qt names a keyword.
#include "foam_cutting/tests/outside_readers.h"
#include "foam_cutting/ui/foam_cutting_wizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foam_cutting/gcode_format.h"
#include "platform/qt/qt_user_interaction.h"
#include "project/progetto.h"

namespace foam_road {

template <class T>
T* Find(QWidget* parent, int id) {
  T* c = parent->findChild<T*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(c, nullptr) << "control " << id;
  return c;
}

inline void Click(QWidget* parent, int id) {
  auto* b = Find<QAbstractButton>(parent, id);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->isEnabled()) << "button " << id << " is disabled";
  b->click();
}

inline void Type(QWidget* parent, int id, const QString& text) {
  auto* e = Find<QLineEdit>(parent, id);
  ASSERT_NE(e, nullptr);
  e->selectAll();
  QTest::keyClicks(e, text);
}

// The next modal dialog, handled as soon as it runs.
template <class D>
void OnModal(std::function<void(D*)> act) {
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr) << "the expected dialog is not open";
    act(d);
  });
}

inline std::vector<std::string> Rows(QTreeWidget* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    rows.push_back(platform::qt::FromQ(list->topLevelItem(i)->text(0)));
  return rows;
}

// A mouse click on the row, as a user selects it.
inline void ClickItem(QTreeWidget* list, QTreeWidgetItem* item) {
  ASSERT_NE(item, nullptr);
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  ASSERT_EQ(list->currentItem(), item) << "the click missed the row";
}

inline void SelectRow(QTreeWidget* list, int row) {
  QTreeWidgetItem* item = list->topLevelItem(row);
  ASSERT_NE(item, nullptr) << "row " << row;
  list->setCurrentItem(item);
  item->setSelected(true);
}

// What a saved job must open into: the picked blocks, their order, the foam
// and its place between the carriages.
struct WizardState {
  std::vector<std::string> selected;
  std::vector<int32_t> order;
  double foam[3]{};
  double gaps[2]{};
};

inline WizardState StateOf(const CFoamCuttingWizardSheet& sheet) {
  WizardState s;
  s.selected = Rows(Find<QTreeWidget>(sheet.GetPage(0), 1801));
  const CProgetto& p = *sheet.project;
  s.order = p.FoamJob.IndiciBlocchiToCut;
  s.foam[0] = p.FoamValues.FoamSizeXMM;
  s.foam[1] = p.FoamValues.FoamSizeYMM;
  s.foam[2] = p.FoamValues.FoamSizeZMM;
  s.gaps[0] = p.FoamValues.DLeftMM;
  s.gaps[1] = p.FoamValues.DRightMM;
  return s;
}

inline void ExpectSameState(const WizardState& seen, const WizardState& reopened) {
  EXPECT_EQ(reopened.selected, seen.selected);
  EXPECT_EQ(reopened.order, seen.order);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(reopened.foam[i], seen.foam[i], 1e-6) << "foam size " << i;
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(reopened.gaps[i], seen.gaps[i], 1e-6) << "gap " << i;
}

// The G-code reads in LinuxCNC's interpreter with no complaint, move by move
// as the two point files say; work names the interpreter's scratch files.
inline void ExpectGCodeFollowsDat(const std::string& nc, const std::string& left, const std::string& right,
                                  const std::string& work) {
  CPointArray dat[2];
  for (int side = 0; side < 2; ++side) {
    std::istringstream in(foam_test::ReadBytes(side == 0 ? left : right));
    std::string title;
    std::getline(in, title);
    double x, y;
    while (in >> x >> y) dat[side].AddPoint(x, y);
    ASSERT_GT(dat[side].GetSize(), 10) << (side == 0 ? left : right);
  }
  ASSERT_EQ(dat[0].GetSize(), dat[1].GetSize());
  ASSERT_TRUE(foam_test::HaveRs274()) << "LinuxCNC's rs274 is not installed";
  const CDialGCode4Assi format;
  const foam_test::Rs274Result run = foam_test::RunRs274(nc, format, work);
  ASSERT_TRUE(run.ok) << run.log;
  // Every move is a point of both files, in order; the writer leaves out
  // only moves too short to matter (under a micrometre on the foam faces).
  const auto near = [](const CPoint2D& p, double x, double y) {
    return std::abs(p.x - x) <= 6e-5 && std::abs(p.y - y) <= 6e-5;
  };
  size_t m = 0;
  int last = -1;
  for (int i = 0; i < dat[0].GetSize() && m < run.moves.size(); ++i) {
    const auto& move = run.moves[m];
    if (near(dat[0][i], move[0], move[1]) && near(dat[1][i], move[2], move[3])) {
      last = i;
      ++m;
      continue;
    }
    ASSERT_GE(last, 0) << "the first move is not the first point";
    for (int s = 0; s < 2; ++s)
      ASSERT_LT(std::hypot(dat[s][i].x - dat[s][last].x, dat[s][i].y - dat[s][last].y), 0.01)
          << "point " << i << " is no move of the G-code";
  }
  EXPECT_EQ(m, run.moves.size());
  EXPECT_EQ(last, dat[0].GetSize() - 1);
}

}  // namespace foam_road
