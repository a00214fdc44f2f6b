#pragma once
// The services the drawing model and its display take from the layers above
// them: the drawing model's own (drawing::Services), the off-screen bitmaps,
// text measuring, the rich-text layout and the drawing of dimensions. The
// program fills one record at start-up and installs it once; a test installs
// the record it needs the same way, or for a scope with ScopedServices.

#include "display/entity_drawing.h"
#include "drawing/drawing_services.h"

namespace display {

class BitmapFactory;
class RichTextRenderer;
class TextMeasurer;

struct Services {
  drawing::Services drawing;
  // Without a factory no bitmap is made (symbol thumbnails, style previews).
  BitmapFactory* bitmaps = nullptr;
  // Without a measurer texts are measured from their height alone.
  TextMeasurer* textMeasurer = nullptr;
  // Without a renderer rich-text boxes show their frame only.
  RichTextRenderer* richText = nullptr;
  // Without a drawer dimensions are not drawn.
  DimensionDrawer dimensionDrawer;
};

// The installed record, with the drawing model's part as installed.
Services CurrentServices();
// Installs the record and its drawing part.
void InstallServices(Services services);

class ScopedServices {
 public:
  explicit ScopedServices(Services services);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services saved_;
};

// The parts the display's own readers use.
BitmapFactory* InstalledBitmapFactory();
TextMeasurer* InstalledTextMeasurer();
RichTextRenderer* InstalledRichTextRenderer();
const DimensionDrawer& InstalledDimensionDrawer();

}  // namespace display
