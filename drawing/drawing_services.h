#pragma once
// What the drawing model needs from the layers above it, which it cannot
// call: the dimension kinds' records, transforms and cache drop, the glyph
// outlines of texts, the grip edits the undo history replays and the
// calibrated pixel size of background pictures. One record, installed once
// at start-up (the display layer's record carries it); a test installs its
// own record the same way, or for a scope with ScopedServices.

#include <array>
#include <functional>
#include <string>

#include "drawing/entity_explode.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "drawing/undo_manager.h"

namespace drawing {

struct Services {
  // By kind, from kKindDimensionFirst; a kind without a writer and a reader
  // is neither written nor read, and a transform maps only its curve.
  std::array<DimensionKindHandlers, kKindDimensionLast - kKindDimensionFirst + 1> dimensionKinds;
  // Without it a text explodes to nothing.
  TextExploder textExploder;
  // Without them steps of kinds 2 and 10 cannot be undone.
  GripEditHooks gripEdits;
  // The calibrated size of a picture's pixel in millimetres ("Calibrazioni.ini"
  // of the program), given the size its resolution implies; without it the
  // picture keeps that size.
  std::function<double(const std::string& picturePath, double defaultSize)> pixelCalibration;

  // Fills the handlers of one dimension kind; other kinds are ignored.
  void SetDimensionKind(int kind, DimensionKindHandlers handlers);
};

const Services& GetServices();
void InstallServices(Services services);

// Installs a record for its lifetime and puts the one before it back.
class ScopedServices {
 public:
  explicit ScopedServices(Services services);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services saved_;
};

}  // namespace drawing
