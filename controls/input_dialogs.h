#pragma once
// Two small modal prompts for one number or one name. The caller sets the
// texts, the starting answer and whether the user may cancel, runs exec()
// and reads the answer after OK.

#include <QDialog>
#include <string>

class CEditDouble;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
// The layout both prompts share; the edit sits between the first line and
// the text right of it.
class InputPromptBase : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kQuestionId = 1443;
  static constexpr int kEditId = 1444;
  static constexpr int kUnitId = 1445;
  static constexpr int kSecondLineId = 1446;

  std::string Message1;  // the question
  std::string MessageUnit;  // right of the edit
  std::string Message2;  // second line
  bool CancelAllowed = true;

  void SetTexts(std::string question, std::string unit = {}, std::string secondLine = {});
  // Shows the texts and the answer; exec() calls it.
  void Prepare();
  int exec() override;

 public slots:
  void reject() override;

 protected:
  InputPromptBase(QWidget* parent, int templateId, int titleTextId, QWidget* edit);
  virtual void ShowAnswer() = 0;
  QWidget* AnswerWidget() const { return answer_; }
  void closeEvent(QCloseEvent* e) override;

 private:
  QWidget* answer_;
  QLabel* question_;
  QLabel* unit_;
  QLabel* second_;
  QPushButton* cancel_;
};
}  // namespace controls

class CDialInputValue : public controls::InputPromptBase {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 219;
  explicit CDialInputValue(QWidget* parent = nullptr);

  double Value = 0.0;
  int Decimals = 2;

  CEditDouble* Edit() const { return edit_; }

 public slots:
  void accept() override;

 protected:
  void ShowAnswer() override;

 private:
  CEditDouble* edit_;
};

class CDialInputName : public controls::InputPromptBase {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 601;
  explicit CDialInputName(QWidget* parent = nullptr);

  std::string Name;

  QLineEdit* Edit() const { return edit_; }

 public slots:
  void accept() override;

 protected:
  void ShowAnswer() override;

 private:
  QLineEdit* edit_;
};
