#pragma once
// The project sheet's pages on the built two-panel wing: controls found by id.

#include <QPushButton>
#include <QString>
#include <gtest/gtest.h>

#include "wing_geometry/tests/element_wing_fixture.h"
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
};

}  // namespace wing_wizard
