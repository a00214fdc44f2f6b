#pragma once
// The command side of a CAM view: the core's interpreter and its shared
// edit commands, with the CAM rule that the stock is never selected.

#include <cstdint>

#include "drawing_view/edit_commands.h"

class CQvxCurve;

class CViewCamCommands : public drawing_view::CEditCommands {
 public:
  // The stock region is always the drawing's first entity.
  static constexpr int32_t kStockId = 1;

  CViewCamCommands(drawing_view::CommandHost& host, CadCamSettings& settings);

  bool NeverSelected(const CQvxCurve& entity) const override;
  // SELMODE0, SELMODE1, REGEN and LWEIGHT_T are CAD words only.
  bool LacksWord(const std::string& word) const override;
};
