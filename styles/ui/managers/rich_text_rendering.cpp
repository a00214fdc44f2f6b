/*
 * Lays RTF out once with a QTextDocument and draws the result at whatever size the caller's box
 * has. Render parses, lays out and returns an object that keeps the document and its page size;
 * Play takes that object back and draws it through the QPainter behind a QtPainter. The renderer
 * itself holds no state, so one shared instance serves.
 */
#include "styles/ui/managers/rich_text_rendering.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <string_view>

#include "display/qt/qt_painter.h"
#include "styles/rtf_document.h"
#include "styles/ui/managers/rich_text_control.h"

namespace styles::ui {

namespace {

// The laid-out document; replaying draws it again under a scale.
class QtRichTextRendering : public CRichTextRendering {
 public:
  QTextDocument document;
  double pageWidth = 0, pageHeight = 0;
};

}  // namespace

std::shared_ptr<CRichTextRendering> QtRichTextRenderer::Render(std::span<const uint8_t> rtf, int widthMm,
                                                               int heightMm) {
  // Positive sizes are required, because Play divides by the page width and height.
  if (widthMm <= 0 || heightMm <= 0) return nullptr;
  rtf::Document parsed;
  const std::string_view bytes(reinterpret_cast<const char*>(rtf.data()), rtf.size());
  if (!rtf::ReadRtf(bytes, parsed)) return nullptr;
  auto rendering = std::make_shared<QtRichTextRendering>();
  DocumentToQt(parsed, rendering->document);
  // Qt's default margin would move the text away from the box's edges.
  rendering->document.setDocumentMargin(0);
  rendering->pageWidth = widthMm * kLayoutPixelsPerMm;
  rendering->pageHeight = heightMm * kLayoutPixelsPerMm;
  rendering->document.setPageSize(QSizeF(rendering->pageWidth, rendering->pageHeight));
  rendering->document.documentLayout();  // lays it out now, not at the first paint
  return rendering;
}

void QtRichTextRenderer::Play(const CRichTextRendering& rendering, display::Painter& painter, int left, int top,
                              int right, int bottom) {
  const auto* r = dynamic_cast<const QtRichTextRendering*>(&rendering);
  auto* qt = dynamic_cast<display::qt::QtPainter*>(&painter);
  if (!r || !qt || right <= left || bottom <= top) return;
  QPainter& p = qt->Raw();
  p.save();
  p.translate(left, top);
  // Scaling comes after the translation, so left and top stay in the painter's units. A 100 mm
  // page is about 378 pixels wide; in a box 756 wide the factor is 2.
  p.scale((right - left) / r->pageWidth, (bottom - top) / r->pageHeight);
  const QRectF page(0, 0, r->pageWidth, r->pageHeight);
  p.setClipRect(page, Qt::IntersectClip);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = page;
  r->document.documentLayout()->draw(&p, context);
  p.restore();
}

display::RichTextRenderer* QtRichText() {
  static QtRichTextRenderer renderer;
  return &renderer;
}

}  // namespace styles::ui
