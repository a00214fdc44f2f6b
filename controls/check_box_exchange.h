#pragma once
// Exchange of a one-byte boolean with a check box.

#include <cstdint>

class QAbstractButton;
class QCheckBox;

namespace controls {
// Any state but unchecked reads as 1, so a partly checked box counts as on.
std::uint8_t CheckStateToByte(int qtCheckState);
}  // namespace controls

// saveAndValidate false: fills the box from value; true: reads value back.
void ExchangeCheckBool(bool saveAndValidate, QCheckBox* box, std::uint8_t& value);
