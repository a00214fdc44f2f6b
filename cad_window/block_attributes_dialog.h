#pragma once
// "Input attribute values": the values of a block's attributes typed when
// the block is inserted, ten attributes a page. AttributeValuesModel is the
// dialog without its widgets.
//
// In an attribute's data the input mark is `fixed` (1: asks for no input),
// the maximum length is `optionWord` (0: no limit) and the value-entered
// byte is `instance`.

#include <string>
#include <string_view>
#include <vector>

#include "app/context_dialog.h"
#include "platform/file_utilities.h"

class CQvxCurves;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cad_window {

inline constexpr int kAttributeRowsPerPage = 10;

enum AttributeValueType : int { kAttributeText = 0, kAttributeInteger = 1, kAttributeReal = 2, kAttributeDate = 3 };

// The label of a prompt: ":" appended unless it is empty or ends with one.
std::string AttributeLabel(std::string_view prompt);
// What an attribute's edit keeps of a typed or pasted text: integers keep
// digits; reals keep digits, "." and the user's decimal separator, and a
// "-" only in front; texts keep everything.
std::string FilterAttributeText(int valueType, std::string_view text, char separator);
// The value stored for a kept text: integers "%li" (empty reads 0), reals
// "%lf" (the separator read as the decimal point), texts as typed.
std::string StoredAttributeValue(int valueType, std::string_view text, char separator);

struct AttributeRowView {
  bool shown = false;
  std::string label;
  int valueType = kAttributeText;
  int maxLength = 0;  // 0: no limit
  std::string text;   // the edit's text (not for dates)
  CalendarDate date;
};

class AttributeValuesModel {
 public:
  // The attributes are not owned; today is the date rows start with.
  AttributeValuesModel(std::string blockName, CQvxCurves& attributes, CalendarDate today,
                       char separator);

  const std::string& BlockName() const { return blockName_; }
  // -1 when no attribute asks for input (the dialog is then not run).
  int FirstShown() const { return first_; }
  int PageCount() const { return pageCount_; }
  int Page() const { return page_; }
  bool CanGoBack() const { return page_ > 0; }
  bool CanGoOn() const { return page_ < pageCount_ - 1; }

  // The ten rows of the current page.
  std::vector<AttributeRowView> PageRows() const;
  // Writes what the rows hold into the shown attributes.
  void KeepPage(const std::vector<AttributeRowView>& rows);
  void NextPage(const std::vector<AttributeRowView>& rows);
  void PreviousPage(const std::vector<AttributeRowView>& rows);
  // Keeps the page and marks every attribute's value entered.
  void Ok(const std::vector<AttributeRowView>& rows);

 private:
  std::string blockName_;
  CQvxCurves& attributes_;
  int first_ = -1;
  int pageCount_ = 0;
  int page_ = 0;
  std::vector<CalendarDate> dates_;
  char separator_;
};

// Dialog 463: block name (id2037), rows of label 2063 + 3i, edit 2064 + 3i and
// date picker 2065 + 3i, "<- Previous page" (id2062), "Next page ->"
// (id1008), OK (id1), Help (id9).
class CDialAttributeValues : public ContextDialog {
  Q_OBJECT
 public:
  CDialAttributeValues(AttributeValuesModel& model, QWidget* parent = nullptr);

 protected:
  void accept() override;

 private:
  void ShowPage();
  std::vector<AttributeRowView> ReadRows() const;

  AttributeValuesModel& model_;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
  std::vector<QLabel*> labels_;
  std::vector<QLineEdit*> edits_;
  std::vector<QDateEdit*> dates_;
  std::vector<int> types_;
};

// Block insertion: asks for the values when any attribute wants input.
// Returns whether the dialog was shown.
bool RunAttributeValuesDialog(const std::string& blockName, CQvxCurves& attributes, QWidget* parent = nullptr);

}  // namespace cad_window
