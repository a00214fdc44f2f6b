#pragma once
// Stand-ins for the drawing windows in the program tests: an empty window
// (object name "id278" or "id469") that owns its document.

#include <QWidget>
#include <string>

#include "app/document_templates.h"

namespace app::testing {

class PlaceholderDocumentView : public QWidget {
 public:
  PlaceholderDocumentView(int resourceId, const std::string& path, QWidget* parent = nullptr);
  CMyDocument& Document() { return document_; }

 private:
  CMyDocument document_;
};

// Both document kinds open placeholders; Remove puts the empty kinds back.
void InstallPlaceholderDocuments();
void RemovePlaceholderDocuments();

}  // namespace app::testing
