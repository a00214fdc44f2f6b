/*
 * Holds the installed record in one static object, while its drawing part is handed to the drawing
 * model on install and fetched back from there whenever the whole record is read.
 */
#include "display/display_services.h"

#include <utility>

namespace display {

namespace {
// The display's part; the drawing part lives in the drawing model's record.
Services& Installed() {
  static Services services;
  return services;
}
}  // namespace

Services CurrentServices() {
  Services s = Installed();
  s.drawing = drawing::GetServices();
  return s;
}

void InstallServices(Services services) {
  drawing::InstallServices(std::move(services.drawing));
  services.drawing = {};
  Installed() = std::move(services);
}

// The running record is saved before the new one replaces it, so nested scopes must end in reverse
// order.
ScopedServices::ScopedServices(Services services) : saved_(CurrentServices()) { InstallServices(std::move(services)); }

ScopedServices::~ScopedServices() { InstallServices(std::move(saved_)); }

BitmapFactory* InstalledBitmapFactory() { return Installed().bitmaps; }
TextMeasurer* InstalledTextMeasurer() { return Installed().textMeasurer; }
RichTextRenderer* InstalledRichTextRenderer() { return Installed().richText; }
const DimensionDrawer& InstalledDimensionDrawer() { return Installed().dimensionDrawer; }

}  // namespace display
