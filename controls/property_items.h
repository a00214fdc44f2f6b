#pragma once
// The kinds of property rows that edit their value in place with a child
// control over the value area: a drop-down list, the owner-drawn drop-down
// list, an edit box (optionally numeric, password or multi-line), a push
// button that sends a command and a small table.

#include <QObject>
#include <functional>
#include <string>

#include "controls/property_tree.h"

class CComboBoxSuper;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ReportList;

namespace controls {
// Watches a child control's focus and keys for its item.
class PropertyControlWatcher;
}

// Shared behaviour of the kinds: focus tracking, placing and hiding.
class PropertyWindowItem : public PropertyItem {
 public:
  ~PropertyWindowItem() override;
  QWidget* Window() const override { return window_; }
  bool HasFocus() const { return hasFocus_; }

 protected:
  // Takes a new child of the pane as the item's control; false when one exists already.
  bool AdoptWindow(QWidget* w);
  // Places the control on the value rectangle with extra height added.
  void PlaceWindow(int extraHeight = 0);
  void OnDestroyWindow() override;
  // Key events of the control; true when used.
  virtual bool OnControlKey(QKeyEvent* e) { (void)e; return false; }
  void DrawWindowText(QPainter& p, const QRect& r, const QString& text, bool multiLine);

  QWidget* window_ = nullptr;
  bool hasFocus_ = false;

 private:
  friend class controls::PropertyControlWatcher;
  void OnFocusIn();
  void OnFocusOut();
  controls::PropertyControlWatcher* watcher_ = nullptr;
};

class PropertyComboItem : public PropertyWindowItem {
 public:
  PropertyComboItem() { SetKind(4); }
  bool CreateComboBox();
  QComboBox* Combo() const;
  void SetDropDownHeight(int h) { dropDownHeight_ = h; }

 protected:
  void DrawAttribute(QPainter& p, const QRect& valueRect) override;
  void OnActivate() override;
  void OnRefresh() override;
  void OnMove() override { PlaceWindow(); }
  void OnCommit() override;
  void OnDeselect() override;

 private:
  int dropDownHeight_ = 100;
};

class PropertySuperComboItem : public PropertyWindowItem {
 public:
  PropertySuperComboItem() { SetKind(13); }
  bool CreateComboBox();
  CComboBoxSuper* Combo() const;
  void SetDropDownHeight(int h) { dropDownHeight_ = h; }
  void SetSelectionHeight(int h);

 protected:
  void DrawAttribute(QPainter& p, const QRect& valueRect) override;
  void OnActivate() override;
  void OnRefresh() override;
  void OnMove() override { PlaceWindow(); }
  void OnCommit() override;
  void OnDeselect() override;

 private:
  int dropDownHeight_ = 100;
};

class PropertyEditItem : public PropertyWindowItem {
 public:
  PropertyEditItem() { SetKind(6); }
  // flags: kEditInteger, kEditPassword, kEditReal, kEditMultiLine;
  // extraStyle may hold kEditWantReturn.
  bool CreateEditBox(int valueFlags, int extraStyle = 0);
  int GetValueFlags() const { return valueFlags_; }

  std::string GetText() const;
  void SetText(const std::string& text);
  void SetValueReal(double value, int decimals);
  void SetValueInt(int n);
  void SetValueLong(long n);
  // False (and 0) unless the text is one whole number and the flags allow the read.
  bool GetValueReal(double& out) const;
  bool GetValueInt(int& out) const;
  QLineEdit* LineEdit() const;
  QPlainTextEdit* TextEdit() const;

 protected:
  void DrawAttribute(QPainter& p, const QRect& valueRect) override;
  void OnActivate() override;
  void OnRefresh() override;
  void OnMove() override { PlaceWindow(); }
  void OnCommit() override;
  void OnDeselect() override;
  bool OnControlKey(QKeyEvent* e) override;

 private:
  int valueFlags_ = 0;
  int extraStyle_ = 0;
  std::string savedText_;
};

// Sends a command when clicked: (command id, parameter) to the target.
class PropertyButtonItem : public PropertyWindowItem {
 public:
  using CommandTarget = std::function<void(int commandId, int parameter)>;
  PropertyButtonItem() { SetKind(14); }
  bool CreateButton(int value);
  QPushButton* Button() const;
  void SetCommand(CommandTarget target, int commandId, int parameter);
  int GetValue() const { return value_; }

 protected:
  void OnActivate() override;
  void OnRefresh() override { PlaceWindow(); }
  void OnMove() override { PlaceWindow(); }
  void OnDeselect() override { Commit(); }
  void OnSelect() override { Commit(); }
  void OnShow(bool visible) override;

 private:
  int value_ = 0;
  int commandId_ = 0;
  int parameter_ = 0;
  CommandTarget target_;
};

class PropertyListItem : public PropertyWindowItem {
 public:
  PropertyListItem() { SetKind(15); }
  bool CreateList(int value);
  ReportList* List() const;
  int GetValue() const { return value_; }

 protected:
  void OnActivate() override;
  void OnRefresh() override { PlaceWindow(); }
  void OnMove() override { PlaceWindow(); }
  void OnDeselect() override { Commit(); }
  void OnSelect() override { Commit(); }
  void OnShow(bool visible) override;

 private:
  int value_ = 0;
};
