/*
 * Converts between the parsed RTF model and a QTextDocument, and builds the editing control on top
 * of that pair. Bytes come in through OpenFile, Read or SetRtf, are parsed into an rtf::Document
 * and poured into the widget's document; FetchRtf goes the opposite way for saving and for Write.
 * Commands arrive as numbers at ExecuteCommand, which first asks IsCommandEnabled, so both
 * switches must know a number before it has an effect. The modified flag lives in the
 * QTextDocument, while a failed parse, open or save leaves its message in error_.
 */
#include "styles/ui/managers/rich_text_control.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/string_table.h"
#include "platform/qt/qt_user_interaction.h"

namespace styles::ui {

namespace {

// A kept group rides on this property of its object character.
constexpr int kKeptGroupProperty = QTextFormat::UserProperty + 1;
// Qt itself puts U+FFFC into the text for inline objects such as images, so DocumentFromQt tells a
// kept group by the property and not by the character.
constexpr QChar kObjectCharacter(0xFFFC);

QTextCharFormat ToQtFormat(const rtf::Document& d, const rtf::CharFormat& f) {
  QTextCharFormat q;
  if (f.font >= 0 && f.font < static_cast<int>(d.fonts.size()))
    q.setFontFamilies({platform::qt::ToQ(d.fonts[static_cast<size_t>(f.font)].name)});
  q.setFontPointSize(f.halfPoints / 2.0);
  q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  q.setFontItalic(f.italic);
  q.setFontUnderline(f.underline);
  // Colour 0 and automatic entries set no foreground, and DocumentFromQt relies on that absence to
  // write the text back without a colour of its own.
  if (f.colour > 0 && f.colour < static_cast<int>(d.colours.size()) && !d.colours[static_cast<size_t>(f.colour)].automatic) {
    const rtf::Colour& c = d.colours[static_cast<size_t>(f.colour)];
    q.setForeground(QColor(c.red, c.green, c.blue));
  }
  return q;
}

Qt::Alignment ToQt(rtf::Alignment a) {
  switch (a) {
    case rtf::Alignment::Centre: return Qt::AlignHCenter;
    case rtf::Alignment::Right: return Qt::AlignRight;
    case rtf::Alignment::Justify: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
  }
}

rtf::Alignment FromQt(Qt::Alignment a) {
  if (a & Qt::AlignHCenter) return rtf::Alignment::Centre;
  if (a & Qt::AlignRight) return rtf::Alignment::Right;
  if (a & Qt::AlignJustify) return rtf::Alignment::Justify;
  return rtf::Alignment::Left;
}

}  // namespace

void DocumentToQt(const rtf::Document& d, QTextDocument& into) {
  into.clear();
  QTextCursor cursor(&into);
  bool first = true;
  for (const rtf::Paragraph& p : d.paragraphs) {
    QTextBlockFormat block;
    block.setAlignment(ToQt(p.alignment));
    // A cleared QTextDocument still holds one empty block, so the first paragraph formats that
    // block; inserting one here would put a blank paragraph in front of the text.
    if (first) {
      cursor.setBlockFormat(block);
      first = false;
    } else {
      cursor.insertBlock(block);
    }
    for (const rtf::Run& r : p.runs) {
      QTextCharFormat f = ToQtFormat(d, r.format);
      if (!r.opaque.empty()) {
        f.setProperty(kKeptGroupProperty, QByteArray(r.opaque.data(), static_cast<qsizetype>(r.opaque.size())));
        cursor.insertText(QString(kObjectCharacter), f);
      } else {
        cursor.insertText(platform::qt::ToQ(r.text), f);
      }
    }
  }
}

rtf::Document DocumentFromQt(const QTextDocument& q) {
  rtf::Document d;
  std::map<std::string, int> fonts;
  std::map<unsigned, int> colours;
  // Entry 0 stands for the automatic colour, so real colours are numbered from 1: with red as the
  // first colour found, the map stores 1 for key 0xFF0000.
  d.colours.push_back({0, 0, 0, true});
  const auto fontIndex = [&](const QTextCharFormat& f) {
    const QStringList families = f.fontFamilies().toStringList();
    const std::string name = families.isEmpty() ? "Arial" : platform::qt::FromQ(families.front());
    // The table size before the push is the index of a new name, and a known name keeps its old
    // one: Arial, Courier, Arial gives 0, 1, 0.
    const auto [it, added] = fonts.emplace(name, static_cast<int>(d.fonts.size()));
    if (added) d.fonts.push_back({name, "nil", 0});
    return it->second;
  };
  for (QTextBlock b = q.begin(); b.isValid(); b = b.next()) {
    rtf::Paragraph p;
    p.alignment = FromQt(b.blockFormat().alignment());
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat f = frag.charFormat();
      rtf::CharFormat c;
      c.font = fontIndex(f);
      // A format without a point size reports 0 and is written as 24 half points, which is 12 pt.
      c.halfPoints = f.fontPointSize() > 0 ? static_cast<int>(std::lround(f.fontPointSize() * 2)) : 24;
      c.bold = f.fontWeight() >= QFont::Bold;
      c.italic = f.fontItalic();
      c.underline = f.fontUnderline();
      if (f.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor col = f.foreground().color();
        const unsigned key = (unsigned(col.red()) << 16) | (unsigned(col.green()) << 8) | unsigned(col.blue());
        const auto [ci, added] = colours.emplace(key, static_cast<int>(d.colours.size()));
        if (added)
          d.colours.push_back({static_cast<uint8_t>(col.red()), static_cast<uint8_t>(col.green()),
                               static_cast<uint8_t>(col.blue()), false});
        c.colour = ci->second;
      }
      if (f.hasProperty(kKeptGroupProperty)) {
        // One object character per kept group.
        const QByteArray kept = f.property(kKeptGroupProperty).toByteArray();
        // Qt joins neighbours of equal format into one fragment, so two identical groups side by
        // side arrive as one fragment of length 2 and must yield two runs.
        for (int k = 0; k < frag.length(); ++k) p.runs.push_back({{}, c, std::string(kept.constData(), kept.size())});
        continue;
      }
      QString text = frag.text();
      // Object characters without the property have no bytes to write back and are dropped; a
      // fragment made of nothing else adds no run.
      text.remove(kObjectCharacter);
      if (text.isEmpty()) continue;
      // Fragments can differ in Qt properties that CharFormat does not hold, so neighbours with
      // equal formats are joined into one run. A kept group ends the joining, since the text after
      // it must stay behind it.
      if (!p.runs.empty() && p.runs.back().opaque.empty() && p.runs.back().format == c)
        p.runs.back().text += platform::qt::FromQ(text);
      else
        p.runs.push_back({platform::qt::FromQ(text), c, {}});
    }
    d.paragraphs.push_back(std::move(p));
  }
  if (d.colours.size() == 1) d.colours.clear();
  return d;
}

CTer::CTer(QWidget* parent, int id) : QTextEdit(parent) {
  if (id) setObjectName(QString("id%1").arg(id));
  setAcceptRichText(true);
  // A caret move sends the style notice first, then the font notice; nothing is sent until
  // SetNotify has supplied a receiver.
  connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
    if (!notify_) return;
    notify_(ter::kCaretChange, ter::kStyleChange, 0);
    notify_(ter::kCaretChange, ter::kFontChange, 0);
  });
}

bool CTer::IsCommandEnabled(int command) const {
  const bool selection = textCursor().hasSelection();
  switch (command) {
    case ter::kUndo: return document()->isUndoAvailable();
    case ter::kRedo: return document()->isRedoAvailable();
    case ter::kCut: return selection && !isReadOnly();
    case ter::kCopy: return selection;
    case ter::kPaste: return canPaste();
    case ter::kLineBegin: case ter::kLineEnd: case ter::kFileBegin: case ter::kFileEnd:
    case ter::kNextWord: case ter::kPreviousWord: case ter::kSelectAll: case ter::kNew: case ter::kOpen:
    case ter::kSaveAs: case ter::kNormal: case ter::kBold: case ter::kUnderline: case ter::kItalic:
    case ter::kParagraphNormal: case ter::kCentre: case ter::kRightJustify: case ter::kJustifyBoth:
    case ter::kPageMode: case ter::kRuler: case ter::kToolbar: case ter::kStatusBar:
      return true;
    default:
      // Tables, pictures, objects, frames and the rest are not offered here.
      return false;
  }
}

// Alignments pass through FromQt, so one without a horizontal flag counts as left and exactly one
// of the four paragraph commands is checked.
bool CTer::IsCommandChecked(int command) const {
  const QTextCharFormat f = currentCharFormat();
  const Qt::Alignment a = alignment();
  switch (command) {
    case ter::kBold: return f.fontWeight() >= QFont::Bold;
    case ter::kItalic: return f.fontItalic();
    case ter::kUnderline: return f.fontUnderline();
    case ter::kParagraphNormal: return FromQt(a) == rtf::Alignment::Left;
    case ter::kCentre: return FromQt(a) == rtf::Alignment::Centre;
    case ter::kRightJustify: return FromQt(a) == rtf::Alignment::Right;
    case ter::kJustifyBoth: return FromQt(a) == rtf::Alignment::Justify;
    case ter::kPageMode: return pageMode_;
    case ter::kRuler: return ruler_;
    case ter::kToolbar: return toolbar_;
    case ter::kStatusBar: return statusBar_;
    default: return false;
  }
}

// Puts just the changed properties into an otherwise empty format and merges it, so font, size and
// colour survive. Weights from QFont::Bold up count as bold: a weight of 900 toggles to Normal.
// With a selection, the state at the caret decides for the whole of it.
void CTer::ToggleFormat(int command) {
  QTextCharFormat f;
  const QTextCharFormat now = currentCharFormat();
  if (command == ter::kBold) f.setFontWeight(now.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
  if (command == ter::kItalic) f.setFontItalic(!now.fontItalic());
  if (command == ter::kUnderline) f.setFontUnderline(!now.fontUnderline());
  if (command == ter::kNormal) {
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
  }
  mergeCurrentCharFormat(f);
}

void CTer::Align(Qt::Alignment a) { setAlignment(a); }

int CTer::ExecuteCommand(int command) {
  if (!IsCommandEnabled(command)) return 0;
  QTextCursor c = textCursor();
  // textCursor() returns a copy, so the moved cursor has to be handed back to take effect. The
  // default move mode also drops a selection.
  const auto move = [&](QTextCursor::MoveOperation op) {
    c.movePosition(op);
    setTextCursor(c);
  };
  switch (command) {
    case ter::kLineBegin: move(QTextCursor::StartOfLine); break;
    case ter::kLineEnd: move(QTextCursor::EndOfLine); break;
    case ter::kFileBegin: move(QTextCursor::Start); break;
    case ter::kFileEnd: move(QTextCursor::End); break;
    case ter::kNextWord: move(QTextCursor::NextWord); break;
    case ter::kPreviousWord: move(QTextCursor::PreviousWord); break;
    case ter::kSelectAll: selectAll(); break;
    case ter::kNew: Clear(); break;
    case ter::kOpen: {
      const std::string path = chooser_ ? chooser_(false) : std::string();
      if (!path.empty()) OpenFile(path);
      break;
    }
    case ter::kSaveAs: {
      const std::string path = chooser_ ? chooser_(true) : std::string();
      if (path.empty()) break;
      QFile file(platform::qt::ToQ(path));
      const std::string rtf = FetchRtf();
      if (!file.open(QIODevice::WriteOnly) || file.write(rtf.data(), static_cast<qint64>(rtf.size())) < 0) {
        error_ = platform::FormatText(platform::text_id::kRtfCannotWrite, path);
        return 0;
      }
      break;
    }
    case ter::kCut: cut(); break;
    case ter::kCopy: copy(); break;
    case ter::kPaste: paste(); break;
    case ter::kUndo: undo(); break;
    case ter::kRedo: redo(); break;
    case ter::kNormal: case ter::kBold: case ter::kUnderline: case ter::kItalic: ToggleFormat(command); break;
    case ter::kParagraphNormal: Align(Qt::AlignLeft); break;
    case ter::kCentre: Align(Qt::AlignHCenter); break;
    case ter::kRightJustify: Align(Qt::AlignRight); break;
    case ter::kJustifyBoth: Align(Qt::AlignJustify); break;
    case ter::kPageMode: pageMode_ = !pageMode_; break;
    case ter::kRuler: ruler_ = !ruler_; break;
    case ter::kToolbar: toolbar_ = !toolbar_; break;
    case ter::kStatusBar: statusBar_ = !statusBar_; break;
    default: return 0;
  }
  return 1;
}

std::string CTer::FetchRtf() const { return rtf::WriteRtf(DocumentFromQt(*document())); }

// Parses into a local document first, so a failed read leaves the shown text as it was. Pouring in
// the text disturbs the modified flag, so the earlier value is put back; a caller that treats the
// load as an edit or as a fresh start must set the flag itself.
bool CTer::SetRtf(std::string_view bytes) {
  rtf::Document d;
  std::string error;
  if (!rtf::ReadRtf(bytes, d, &error)) {
    error_ = error;
    return false;
  }
  const bool modified = IsModified();
  DocumentToQt(d, *document());
  SetModified(modified);
  return true;
}

void CTer::Clear() {
  document()->clear();
  SetModified(true);
}

void CTer::SetFontName(const std::string& face) {
  QTextCharFormat f;
  f.setFontFamilies({platform::qt::ToQ(face)});
  mergeCurrentCharFormat(f);
}

void CTer::SetPointSize(int points) {
  if (points <= 0) return;
  QTextCharFormat f;
  f.setFontPointSize(points);
  mergeCurrentCharFormat(f);
}

// Returns the count whatever the index, so a caller can learn it from a first call; an index other
// than 0 gives an empty name.
int CTer::GetStyleName(int index, std::string& name) const {
  // The text knows one paragraph style.
  name = index == 0 ? platform::LoadText(platform::text_id::kRtfStyleNormal) : std::string();
  return 1;
}

void CTer::ApplyStyle(int index) {
  if (index != 0) return;
  QTextCursor c = textCursor();
  QTextBlockFormat b;
  b.setAlignment(Qt::AlignLeft);
  // setBlockFormat replaces the whole paragraph format rather than merging, so indents and spacing
  // are reset along with the alignment.
  c.setBlockFormat(b);
}

void CTer::SetZoom(int percent) {
  if (percent <= 0 || percent == zoom_) return;
  // The view scales; the text keeps its sizes.
  const double factor = percent / static_cast<double>(zoom_);
  QFont f = font();
  f.setPointSizeF(std::max(1.0, f.pointSizeF() * factor));
  setFont(f);
  zoom_ = percent;
}

bool CTer::IsModified() const { return document()->isModified(); }
void CTer::SetModified(bool modified) { document()->setModified(modified); }

bool CTer::OpenFile(const std::string& path) {
  QFile file(platform::qt::ToQ(path));
  if (!file.open(QIODevice::ReadOnly)) {
    error_ = platform::FormatText(platform::text_id::kRtfCannotOpen, path);
    return false;
  }
  const QByteArray bytes = file.readAll();
  return SetRtf(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Storing the text this way counts as saving it, so the modified flag is cleared, unlike with
// FetchRtf.
void CTer::Write(platform::ByteWriter& out) {
  const std::string rtf = FetchRtf();
  out.WriteI32(static_cast<int32_t>(rtf.size()));
  out.WriteBytes(rtf.data(), rtf.size());
  SetModified(false);
}

bool CTer::Read(platform::ByteReader& in) {
  int32_t n = 0;
  // The count is checked before the buffer is allocated, so a negative or refused count costs no
  // memory. A count of 0 reads no bytes and passes an empty text to SetRtf.
  if (!in.ReadI32(n) || n < 0 || !in.CheckCount(n, 1)) return false;
  std::string bytes(static_cast<size_t>(n), '\0');
  if (n > 0 && !in.ReadBytes(bytes.data(), bytes.size())) return false;
  return SetRtf(bytes);
}

}  // namespace styles::ui
