#pragma once
// The plain document base of the CAD and CAM documents, and the two document
// kinds the program registers at start-up (CAD first, CAM second). The
// drawing windows install their factories (SetDocumentFactory) before the
// application starts.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "geometry/rect_d.h"

class QMdiArea;
class QMdiSubWindow;

class CMyDocument {
 public:
  CMyDocument();
  virtual ~CMyDocument();
  CMyDocument(const CMyDocument&) = delete;
  CMyDocument& operator=(const CMyDocument&) = delete;

  // 1 for the first document of the run.
  int32_t SerialNumber() const { return serialNumber_; }
  int32_t viewCount = 0;
  CRectD viewRect;
  std::string pathName;
  std::string title;

 private:
  int32_t serialNumber_;
};

class CDocTemplate {
 public:
  // Opens a document in the MDI area: an empty new one for an empty path.
  // Null when it cannot be opened (the factory has told the user).
  using Factory = std::function<QMdiSubWindow*(QMdiArea& area, const std::string& path)>;

  // documentStrings: "\nKV1\nKV1\nOrmalt Cad file KV1 (*.kv1)\n.kv1\n..."
  CDocTemplate(int resourceId, std::string documentStrings, Factory factory);

  int ResourceId() const { return resourceId_; }
  const std::string& DocumentStrings() const { return strings_; }
  // Field 4 of the document strings (".kv1").
  std::string Extension() const;
  // Field 3 ("Ormalt Cad file KV1 (*.kv1)").
  std::string FilterName() const;
  QMdiSubWindow* OpenDocumentFile(QMdiArea& area, const std::string& path) const;

 private:
  int resourceId_;
  std::string strings_;
  Factory factory_;
};

inline constexpr int kCadTemplateResource = 278;
inline constexpr int kCamTemplateResource = 469;
// The two templates' document strings are texts of the table (their filter
// names are shown): platform::text_id::kCadDocumentStrings and kCamDocumentStrings.

// The factory of document kind n (1 CAD, 2 CAM) that start-up registers;
// empty (nothing opens) until one is set.
void SetDocumentFactory(int templateNumber, CDocTemplate::Factory factory);
CDocTemplate::Factory DocumentFactory(int templateNumber);
