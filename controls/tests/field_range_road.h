#pragma once
// A page's numeric fields typed as a user types them: for each field a value
// beyond its range, its limit and a good value, each left for another
// control. The beyond value is refused with the range and gives way to the
// value before; the limit stands (asked about when it is unusual, answered
// Yes); the good value stands without a word.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "controls/filter_edits.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/value_range.h"

namespace field_range_road {

// The field's text after typing text into it and moving the focus elsewhere.
inline QString TypeAndLeave(QLineEdit& edit, QWidget& elsewhere, const QString& text) {
  edit.setFocus();
  edit.selectAll();
  QTest::keyClicks(&edit, text);
  elsewhere.setFocus();
  return edit.text();
}

// Fields a page shows or enables by its choices, all of them at once.
inline void RevealFields(QWidget& page, const std::vector<platform::FieldRange>& ranges) {
  for (const auto& [id, range] : ranges) {
    if (auto* field = page.findChild<QWidget*>(QStringLiteral("id%1").arg(id))) {
      field->setVisible(true);
      field->setEnabled(true);
    }
  }
}

// Values are shown with two decimals at least.
inline constexpr double kShownStep = 0.005;

inline void ExpectRangesHold(QWidget& page, QWidget& elsewhere, const std::vector<platform::FieldRange>& ranges,
                             platform::testing::RecordingUserInteraction& ui) {
  ASSERT_FALSE(ranges.empty());
  for (const auto& [id, range] : ranges) {
    SCOPED_TRACE("field " + std::to_string(id));
    auto* edit = page.findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isEnabled());
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus()) << "typing needs the focus in the field";
    ASSERT_TRUE(std::isfinite(range.max));
    const bool whole = dynamic_cast<CEditInt*>(edit) != nullptr;
    const auto typed = [whole](double v) {
      return whole ? QString::number(std::llround(v)) : QString::number(v, 'g', 12);
    };
    const double usualTop = std::min(range.max, range.unusualAbove);
    const double good = (usualTop + std::max(range.min, 0.0)) / 2.0;

    const QString before = edit->text();
    ui.messages.clear();
    EXPECT_EQ(TypeAndLeave(*edit, elsewhere, typed(whole ? std::floor(range.max) + 1 : range.max + 1)), before);
    ASSERT_EQ(ui.messages.size(), 1u) << "beyond the range";
    EXPECT_NE(ui.messages[0].text.find(" from "), std::string::npos) << ui.messages[0].text;

    ui.messages.clear();
    const bool unusual = range.unusualAbove < range.max;
    ui.answers = {platform::Answer::Yes};
    // A page may show a value it took in its own format: the value stands.
    EXPECT_NEAR(TypeAndLeave(*edit, elsewhere, typed(range.max)).toDouble(), range.max, kShownStep);
    EXPECT_EQ(ui.messages.size(), unusual ? 1u : 0u) << "the limit";

    ui.messages.clear();
    ui.answers.clear();
    EXPECT_NEAR(TypeAndLeave(*edit, elsewhere, typed(good)).toDouble(), typed(good).toDouble(), kShownStep);
    EXPECT_TRUE(ui.messages.empty()) << "a good value: " << ui.messages.front().text;
  }
}

// Clicks opener and, in the modal dialog it opens, types the ranged fields
// as ExpectRangesHold does, each left for the dialog's first enabled button;
// then cancels the dialog.
inline void ExpectDialogRangesHold(QAbstractButton& opener, const std::vector<platform::FieldRange>& ranges,
                                   platform::testing::RecordingUserInteraction& ui) {
  bool reached = false;
  QTimer::singleShot(0, &opener, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no dialog opened";
    reached = true;
    // The window below stays the active one until the dialog asks.
    dialog->windowHandle()->requestActivate();
    const bool active = QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; });
    QAbstractButton* elsewhere = nullptr;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
      if (!elsewhere && b->isEnabled() && b->focusPolicy() != Qt::NoFocus) elsewhere = b;
    if (active && elsewhere) {
      RevealFields(*dialog, ranges);
      ExpectRangesHold(*dialog, *elsewhere, ranges, ui);
    }
    dialog->reject();
    ASSERT_TRUE(active);
    ASSERT_NE(elsewhere, nullptr);
  });
  opener.click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(reached);
}

}  // namespace field_range_road
