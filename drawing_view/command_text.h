#pragma once
// The text of the command line without its widget: the history of prompts,
// messages and echoes, and the line being typed after the last prompt.

#include <string>

class CommandLineText {
 public:
  static constexpr int kLimit = 1000;

  CommandLineText();

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  std::string GetLastLine() const;
  // After the last colon of the last line, trimmed (upper-cased with the
  // flag); empty when the line holds a carriage return.
  std::string GetTypedText() const;
  void NewLine() { text_ += "\r\n"; }
  void WritePrompt(const std::string& text, bool colon, int limit = kLimit);
  void AppendText(const std::string& text, int limit = kLimit);
  void CloseEchoLine();
  void RepeatPrompt() { WritePrompt(currentPrompt_, false, kLimit); }
  // Typing: a character at the end (upper-cased with the flag) and Backspace
  // that never erases into the prompt. caret is the caret's position.
  void Type(char c);
  // Returns the caret position after the key.
  size_t Backspace(size_t caret);

  const std::string& CurrentPrompt() const { return currentPrompt_; }
  const std::string& IdlePrompt() const { return idlePrompt_; }
  bool uppercase = true;

 private:
  void Trim(int limit);

  std::string text_;
  std::string currentPrompt_;
  std::string idlePrompt_;
};
