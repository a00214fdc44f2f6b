/*
 * Copies a boolean byte into a check box or back, as the flag directs; with a null box the value
 * stays as it was.
 */
#include "controls/check_box_exchange.h"

#include <QCheckBox>

namespace controls {
std::uint8_t CheckStateToByte(int state) { return state == Qt::Unchecked ? 0 : 1; }
}  // namespace controls

void ExchangeCheckBool(bool saveAndValidate, QCheckBox* box, std::uint8_t& value) {
  if (!box) return;
  if (saveAndValidate)
    value = controls::CheckStateToByte(box->checkState());
  else
    box->setCheckState(value != 0 ? Qt::Checked : Qt::Unchecked);
}
