#pragma once
// The command line below the drawing of a CAD window: the lines shown so far
// and the line being typed. Colours and font follow the CAD settings. The
// interpreter behind it comes with the commands of the view.

#include <QPlainTextEdit>
#include <string>

class CadCamSettings;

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
  // Brush and font from "ColoreSfondoTestoEditViewCad", "ColoreTestoEditViewCad",
  // "NomeFontEditView", "StileTestoEditView" and "AltezzaTestoEditView".
  void UpdateFontAndBrush(const CadCamSettings& settings);
};
