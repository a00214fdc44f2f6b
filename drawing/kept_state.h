#pragma once
// The building operations reset an entity; an operation that rebuilds one
// carries its selection flags, erased mark and CAM data across with this
// guard (they belong to the entity, not to its geometry).

#include <cstdint>
#include <memory>

#include "drawing/qvx_curve.h"

namespace drawing {

class KeptState {
 public:
  explicit KeptState(CQvxCurve& e)
      : e_(e), flags_(e.GetFlags()), erased_(e.GetErasedMark()), cam_(e.DetachCamData()) {}
  ~KeptState() {
    e_.RestoreFlags(flags_);
    e_.SetErasedMark(erased_);
    if (cam_) e_.AttachCamData(std::move(cam_));
  }
  KeptState(const KeptState&) = delete;
  KeptState& operator=(const KeptState&) = delete;

 private:
  CQvxCurve& e_;
  uint16_t flags_;
  int16_t erased_;
  std::unique_ptr<CQvxCurveCamData> cam_;
};

}  // namespace drawing
