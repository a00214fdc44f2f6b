#pragma once
// Where a large window opens: the size and place the user left it at, kept in
// the program's profile, or the first time a share of the screen. A
// maximised window keeps a usable normal size too, so that it opens usable
// where the desktop does not maximise it.

#include <QRect>
#include <QSize>
#include <string>

class QScreen;
class QWidget;

namespace platform::qt {

// Three quarters of the screen's available area, at least minimum (as far as
// the screen allows), centred.
QRect DefaultWindowGeometry(const QScreen* screen, QSize minimum);

// Puts the window at its remembered placement (profile section: "Left",
// "Top", "Width", "Height", "Maximized"), or at the default one when there
// is none or it no longer lies on a screen, and keeps the placement in the
// profile each time the window is hidden. Without a profile only the default
// applies. maximizedFirst: the first opening is maximised.
void RememberWindowPlacement(QWidget& window, const std::string& section, QSize minimum, bool maximizedFirst);

}  // namespace platform::qt
