#pragma once
// The project sheet's pages on the built two-panel wing: controls found by id.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "controls/tests/field_range_road.h"
#include "platform/value_range.h"
#include "project/tests/element_wing_fixture.h"
#include "wing_wizard/ui/project_sheet.h"

namespace wing_wizard {

class PageWidgetTest : public ElementWingTest {
 protected:
  void SetUp() override {
    ElementWingTest::SetUp();
    project->SetName("Pages");
    project->NewMainDrawing();
  }
  template <class T>
  T* Control(CProjectSheet& sheet, int id) {
    return sheet.GetActivePage()->findChild<T*>(QStringLiteral("id%1").arg(id));
  }
  void Click(CProjectSheet& sheet, int id) {
    auto* b = Control<QPushButton>(sheet, id);
    ASSERT_NE(b, nullptr) << id;
    ASSERT_TRUE(b->isEnabled()) << id;
    b->click();
  }
  // Clicks the button and answers the modal dialog it opens: `answer` gets
  // it as D and accepts or rejects it. Another dialog is rejected; none
  // opened, or another kind, fails the test.
  template <class D = QDialog>
  void ClickAndAnswer(CProjectSheet& sheet, int id, const std::function<void(std::type_identity_t<D>&)>& answer) {
    bool answered = false;
    QTimer::singleShot(0, [&] {
      QWidget* open = QApplication::activeModalWidget();
      if (auto* d = qobject_cast<D*>(open)) {
        answered = true;
        answer(*d);
      } else if (auto* other = qobject_cast<QDialog*>(open)) {
        other->reject();
      }
    });
    Click(sheet, id);
    // Without a dialog the timer fires here, while this frame still lives.
    QCoreApplication::processEvents();
    EXPECT_TRUE(answered) << "button " << id << " opened no " << D::staticMetaObject.className();
  }
  // The active page's ranged fields typed as a user types them, each left
  // for the control `elsewhereId` (field_range_road), on the shown sheet.
  void ExpectPageRangesHold(CProjectSheet& sheet, int elsewhereId, const std::vector<platform::FieldRange>& ranges) {
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QWidget* page = sheet.GetActivePage();
    field_range_road::RevealFields(*page, ranges);
    QWidget* elsewhere = Control<QWidget>(sheet, elsewhereId);
    ASSERT_NE(elsewhere, nullptr) << elsewhereId;
    field_range_road::ExpectRangesHold(*page, *elsewhere, ranges, env.ui);
  }
  template <class T>
  static T* Child(QWidget& dialog, int id) {
    return dialog.findChild<T*>(QStringLiteral("id%1").arg(id));
  }
};

}  // namespace wing_wizard
