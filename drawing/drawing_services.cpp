/*
 * Holds the one installed record in a function-local static, empty until the first install, and
 * moves whole records in and out of it.
 */
#include "drawing/drawing_services.h"

#include <utility>

namespace drawing {

namespace {
Services& Installed() {
  static Services services;
  return services;
}
}  // namespace

void Services::SetDimensionKind(int kind, DimensionKindHandlers handlers) {
  if (kind < kKindDimensionFirst || kind > kKindDimensionLast) return;
  dimensionKinds[static_cast<size_t>(kind - kKindDimensionFirst)] = std::move(handlers);
}

// The reference names the same object for good; its contents change with each install.
const Services& GetServices() { return Installed(); }

void InstallServices(Services services) { Installed() = std::move(services); }

// The previous record moves into saved_ as the new one goes in, so nested scopes must end in
// reverse order.
ScopedServices::ScopedServices(Services services) : saved_(std::exchange(Installed(), std::move(services))) {}

ScopedServices::~ScopedServices() { Installed() = std::move(saved_); }

}  // namespace drawing
