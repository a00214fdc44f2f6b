#include "cam_window/cam_commands.h"

#include <array>
#include <string_view>

#include "cad_window/cad_shell.h"
#include "drawing/qvx_curve.h"

CViewCamCommands::CViewCamCommands(drawing_view::CommandHost& host, CadCamSettings& settings)
    : CEditCommands(host, settings) {
  cad_window::InstallCadShell();
}

bool CViewCamCommands::LacksWord(const std::string& word) const {
  static constexpr std::array<std::string_view, 4> kCadOnly{"SELMODE0", "SELMODE1", "REGEN", "LWEIGHT_T"};
  for (std::string_view w : kCadOnly)
    if (word == w) return true;
  return false;
}

bool CViewCamCommands::NeverSelected(const CQvxCurve& entity) const { return entity.GetId() == kStockId; }
