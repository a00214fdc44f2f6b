#pragma once
// Labels and buttons grow with their texts: a translated text longer than
// the English one must not be cut where a dialog fixed a control's width.

#include <string>
#include <vector>

class QApplication;
class QWidget;

namespace controls {

// The visible labels (not word-wrapped, each line apart), buttons and group
// box titles under root whose text is wider than the room the control gives
// it ("objectName: text", the class name for a control without one), for
// the layout tests.
std::vector<std::string> ClippedTexts(const QWidget& root);
// Widens each such control past its fixed or maximum width, and its window with it.
void GrowToTexts(QWidget& root);
// Every window the program shows is fitted once, before it first appears.
void InstallTextFitting(QApplication& app);

}  // namespace controls
