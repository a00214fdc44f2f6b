/*
 * Shows the command line as plain text whose last block is the line being typed, with the history
 * above it. Text arrives as single messages or as a whole CommandLineText, and the caret then goes
 * to the end so typing continues in the last line. Enter, Esc and Backspace go to their handlers
 * when these are set.
 */
#include "drawing_view/ui/command_line_pane.h"

#include <QKeyEvent>
#include <QTextBlock>

#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/command_text.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

CViewCad_EditPanel::CViewCad_EditPanel(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("idCommandLine"));
  // Long prompts wrap instead of scrolling sideways.
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  UpdateFontAndBrush(TheCadCamSettings());
}

void CViewCad_EditPanel::ShowMessage(const std::string& text) {
  if (text.empty()) return;
  const std::string typed = GetCurrentText();
  QString all = toPlainText();
  // The message goes in above the typed line: "A\nLI" with the message "Hi" becomes "A\nHi\nLI".
  // Without a break the whole text is the typed line and there is no history to keep.
  const int lastBreak = all.lastIndexOf('\n');
  all = lastBreak < 0 ? QString() : all.left(lastBreak + 1);
  all += ToQ(text) + '\n' + ToQ(typed);
  // Cut from the front, so the newest text and the typed line survive; the oldest line left may be
  // a partial one.
  if (all.size() > kMostHistory) all = all.right(kMostHistory);
  setPlainText(all);
  moveCursor(QTextCursor::End);
}

void CViewCad_EditPanel::ShowCommandText(const CommandLineText& text) {
  // The widget keeps one kind of line break.
  QString shown = ToQ(text.GetText());
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setPlainText(shown);
  moveCursor(QTextCursor::End);
  ensureCursorVisible();
}

void CViewCad_EditPanel::ShowMessage(int textId) { ShowMessage(platform::LoadText(textId)); }

std::string CViewCad_EditPanel::GetCurrentText() const {
  return FromQ(document()->lastBlock().text());
}

void CViewCad_EditPanel::SetInputText(const std::string& text) {
  QTextCursor cursor(document()->lastBlock());
  cursor.select(QTextCursor::BlockUnderCursor);
  // The two moves select just the characters of the line. The break before it stays outside the
  // selection, so the insertion cannot join the line to the history.
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(ToQ(text));
  moveCursor(QTextCursor::End);
}

void CViewCad_EditPanel::UpdateFontAndBrush(const CadCamSettings& s) {
  QPalette p = palette();
  const auto colour = [](ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); };
  p.setColor(QPalette::Base, colour(s.cadCommandBackgroundColour));
  p.setColor(QPalette::Text, colour(s.cadCommandTextColour));
  setPalette(p);
  QFont font(ToQ(s.commandFontName));
  // Qt accepts only pixel sizes above zero, hence the lower bound of 1.
  font.setPixelSize(std::max(1, s.commandFontHeight));
  font.setWeight(s.CommandFontBold() ? QFont::Black : QFont::Normal);
  font.setItalic(s.CommandFontItalic());
  setFont(font);
}

void CViewCad_EditPanel::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Returning here keeps the base widget from adding a line break of its own.
  if (enter && onEnter) return onEnter();
  if (event->key() == Qt::Key_Escape && onEscape) return onEscape();
  // The caret counts positions in the shown text, where a line break is one character.
  if (event->key() == Qt::Key_Backspace && onBackspace) return onBackspace(static_cast<size_t>(textCursor().position()));
  if (!event->text().isEmpty() && event->text()[0].isPrint()) {
    // Typing always goes after the prompt, upper-cased.
    moveCursor(QTextCursor::End);
    insertPlainText(event->text().toUpper());
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

std::string CViewCad_EditPanel::CommandText() const {
  const std::string shown = toPlainText().toStdString();
  std::string text;
  text.reserve(shown.size() + shown.size() / 16);
  for (char c : shown) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}
