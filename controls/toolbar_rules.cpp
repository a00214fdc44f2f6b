/*
 * Turns toolbar state into a flat record of 32-bit integers and back, and works out small display
 * values for bars and buttons. Encoding checks nothing while decoding is strict, so a state that
 * repeats a command can be written but does not read back. The functions share no state and need
 * no order of calls.
 */
#include "controls/toolbar_rules.h"

#include "platform/byte_stream.h"

namespace controls {

int ToolBarImageSize(int iconOption) { return iconOption == LargeIcons ? 24 : 20; }

std::vector<uint8_t> EncodeToolBarState(const ToolBarState& state) {
  platform::ByteWriter out;
  out.WriteI32(state.iconOption);
  out.WriteI32(state.textOption);
  out.WriteI32(static_cast<int32_t>(state.commands.size()));
  for (int32_t c : state.commands) out.WriteI32(c);
  return out.Buffer();
}

std::optional<ToolBarState> DecodeToolBarState(const std::vector<uint8_t>& bytes,
                                               const std::set<int32_t>& knownCommands) {
  if (bytes.size() < 12 || bytes.size() % 4 != 0) return std::nullopt;
  platform::ByteReader in(bytes);
  ToolBarState s;
  int32_t count = 0;
  // The sign of the count is tested before the cast to size_t, which would make a negative count
  // huge. Two commands, for instance, need exactly 20 bytes.
  if (!in.ReadI32(s.iconOption) || !in.ReadI32(s.textOption) || !in.ReadI32(count) || s.iconOption < SmallIcons || s.iconOption > LargeIcons || s.textOption < TextLabels ||
      s.textOption > NoTextLabels || count < 0 || bytes.size() != 12 + 4 * static_cast<size_t>(count))
    return std::nullopt;
  std::set<int32_t> seen;
  for (int32_t i = 0; i < count; ++i) {
    int32_t c = 0;
    if (!in.ReadI32(c)) return std::nullopt;
    // Each button once; separators as often as wanted.
    if (c != 0 && (!knownCommands.count(c) || !seen.insert(c).second)) return std::nullopt;
    s.commands.push_back(c);
  }
  return s;
}

std::string ToolButtonText(std::string_view commandString) {
  // Without a break the whole text comes back; a break at the very end gives an empty string.
  const size_t cut = commandString.rfind('\n');
  return std::string(cut == std::string_view::npos ? commandString : commandString.substr(cut + 1));
}

int VerticalBlockWidth(int floatingWidth) {
  // Integer halving: 450 becomes 225, then 112.
  int w = floatingWidth;
  while (w > 200) w /= 2;
  return w;
}

uint32_t MapSysColor(uint32_t rgb, const ButtonColors& colors) {
  switch (rgb & 0xFFFFFF) {
    case 0x000000: return colors.text;
    case 0x808080: return colors.shadow;
    case 0xC0C0C0: return colors.face;
    case 0xFFFFFF: return colors.highlight;
    default: return rgb & 0xFFFFFF;
  }
}

}  // namespace controls
