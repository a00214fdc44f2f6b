#pragma once
// The rich-text control of the RTF editor and of rich-text boxes: a text
// edit that runs numbered editing commands, reports their enabled and
// checked states and exchanges its whole text as RTF bytes.

#include <QTextEdit>
#include <functional>
#include <string>
#include <string_view>

#include "platform/byte_stream.h"
#include "styles/rtf_document.h"

class QTextDocument;

namespace styles::ui {

// The control's commands the program uses (the numbering is the stored one).
namespace ter {
inline constexpr int kLineBegin = 610, kLineEnd = 611, kFileBegin = 612, kFileEnd = 613;
inline constexpr int kNextWord = 620, kPreviousWord = 621, kSelectAll = 625, kNew = 626, kOpen = 627;
inline constexpr int kCut = 628, kCopy = 629, kPaste = 630, kUndo = 638, kSaveAs = 641;
inline constexpr int kNormal = 647, kBold = 648, kUnderline = 649, kItalic = 650;
inline constexpr int kParagraphNormal = 656, kCentre = 657, kRightJustify = 658, kJustifyBoth = 663;
inline constexpr int kPageMode = 674, kRuler = 680, kToolbar = 681, kStatusBar = 682, kRedo = 747;
// Notifications: a message request, and a change at the caret (type 5 the
// paragraph style, type 7 the font).
inline constexpr int kMessageRequest = 2726, kCaretChange = 2731;
inline constexpr int kStyleChange = 5, kFontChange = 7;
}  // namespace ter

// Into the Qt text and back; groups kept as they came ride on object
// characters and are written back unchanged.
void DocumentToQt(const rtf::Document& document, QTextDocument& into);
rtf::Document DocumentFromQt(const QTextDocument& document);

class CTer : public QTextEdit {
 public:
  // Notification code, type and data; true when handled.
  using Notify = std::function<bool(int code, int type, long data)>;
  // Picks the file of the open and save-as commands; empty when cancelled.
  using FileChooser = std::function<std::string(bool save)>;

  explicit CTer(QWidget* parent = nullptr, int id = 0);

  bool IsCommandEnabled(int command) const;
  bool IsCommandChecked(int command) const;
  // 0 when the command is disabled or unknown, else 1.
  int ExecuteCommand(int command);

  // The whole text as RTF bytes.
  std::string FetchRtf() const;
  // Loads RTF (or plain) bytes; false, with the text unchanged, when they
  // cannot be read.
  bool SetRtf(std::string_view bytes);
  // A single empty paragraph.
  void Clear();
  void SetFontName(const std::string& face);
  void SetPointSize(int points);
  void ApplyStyle(int index);
  void SetZoom(int percent);
  int Zoom() const { return zoom_; }
  // The number of paragraph styles; name gets the one at index.
  int GetStyleName(int index, std::string& name) const;
  bool IsModified() const;
  void SetModified(bool modified);
  bool OpenFile(const std::string& path);

  // A 32-bit byte count, then the RTF bytes.
  void Write(platform::ByteWriter& out);
  bool Read(platform::ByteReader& in);

  void SetNotify(Notify notify) { notify_ = std::move(notify); }
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
  std::string LastError() const { return error_; }

 private:
  void ToggleFormat(int command);
  void Align(Qt::Alignment alignment);

  Notify notify_;
  FileChooser chooser_;
  int zoom_ = 100;
  bool pageMode_ = false, ruler_ = false, toolbar_ = true, statusBar_ = false;
  std::string error_;
};

}  // namespace styles::ui
