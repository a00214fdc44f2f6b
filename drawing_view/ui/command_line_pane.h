#pragma once
// The command line below the drawing of a drawing window: the lines shown so far
// and the line being typed. Colours and font follow the CAD settings. The
// text it shows is kept by the view's commands (CommandLineText).

#include <QPlainTextEdit>
#include <functional>
#include <string>

class CadCamSettings;
class CommandLineText;

class CViewCad_EditPanel : public QPlainTextEdit {
  Q_OBJECT
 public:
  // The pane keeps at most this many characters of history.
  static constexpr int kMostHistory = 1000;

  explicit CViewCad_EditPanel(QWidget* parent = nullptr);

  // A new line with the text; an empty text adds nothing.
  void ShowMessage(const std::string& text);
  void ShowMessage(int textId);
  // The line being typed, and typing into it.
  std::string GetCurrentText() const;
  void SetInputText(const std::string& text);
  // Shows the command line's text (history, prompt and typed text) with the
  // caret at the end, so typing goes after the prompt.
  void ShowCommandText(const CommandLineText& text);
  // The text shown, with the command line's "\r\n" line breaks (what the
  // user typed included).
  std::string CommandText() const;
  // Enter runs the typed line and Esc cancels (set by the frame).
  std::function<void()> onEnter, onEscape;
  // Backspace with the caret position; never erases into the prompt.
  std::function<void(size_t caret)> onBackspace;
  // Brush and font from "ColoreSfondoTestoEditViewCad", "ColoreTestoEditViewCad",
  // "NomeFontEditView", "StileTestoEditView" and "AltezzaTestoEditView".
  void UpdateFontAndBrush(const CadCamSettings& settings);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
