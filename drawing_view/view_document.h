#pragma once
// What a drawing view asks of the document it shows, so that the view core
// stands on a drawing and this, never on a window's own document class.

#include <cstddef>
#include <functional>
#include <string>

#include "geometry/rect_d.h"

class CDrawingList;

namespace drawing_view {

class ViewDocument {
 public:
  virtual ~ViewDocument() = default;
  // The further drawings shown with the view's own.
  virtual CDrawingList& Drawings() = 0;
  // The fixed extents the document keeps its views inside; empty for none.
  virtual CRectD ViewLimits() const { return {}; }
  // The views showing the document now.
  virtual size_t ViewCount() const = 0;
  virtual void RedrawAllViews() = 0;
  // One periodic backup of the document (runs on a worker thread).
  virtual void BackupStep() = 0;
  // Seconds between two periodic backups; 0 for none now (the backup is
  // off, or the document says it must wait). The CAD settings by default.
  virtual int BackupIntervalSeconds() const;
};

// A file name for a document that has none yet: its title up to the first
// character a file name should not hold, with the extension.
std::string ProposedDocumentFileName(const std::string& title, const std::string& extension);

// Before a changed document closes: asks whether to save it, naming its file
// (or its title). True to go on (saved, or not to be saved), false to stay.
bool AskToSaveChanges(const std::string& pathName, const std::string& title, const std::function<bool()>& save);

}  // namespace drawing_view
