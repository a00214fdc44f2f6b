#include "controls/property_tree_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/text.h"

namespace controls {

int ClampPropertyColumn(int x, int clientWidth) {
  x = std::max(x, 16);
  if (clientWidth > 0) x = std::min(x, std::max(16, clientWidth - 16));
  return x;
}

int SplitterDropColumn(int x, int clientWidth) { return x > 40 ? std::max(41, std::min(x, clientWidth - 25)) : 41; }

int ClassifyPropertyHit(bool onItem, bool isCategory, int x, int column, bool inExpandBox) {
  if (!onItem) return kHitNothing;
  if (!isCategory && x >= column - 5 && x <= column + 5) return kHitSplitter;
  if (x > column + 5) return kHitValue;
  if (inExpandBox) return kHitExpandBox;
  return kHitLabel;
}

bool AcceptRealNumberChar(char32_t c, std::u32string_view text, int selectionStart) {
  if (c < 0x20 || c == 0x7F) return true;
  if (c >= U'0' && c <= U'9') return true;
  if (c == U'.') return text.find(U'.') == std::u32string_view::npos;
  if (c == U'-') return text.empty() || (text.find(U'-') == std::u32string_view::npos && selectionStart == 0);
  return false;
}

namespace {
// No letters or punctuation at all (so no exponents, "inf" or "nan"), and at
// least one digit, point or sign.
bool LooksNumeric(std::string_view text) {
  constexpr std::string_view kNeeded = "-.1234567890";
  constexpr std::string_view kRefused =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ`~[]{}_=+\\|'/?>,<";
  return text.find_first_of(kNeeded) != std::string_view::npos &&
         text.find_first_of(kRefused) == std::string_view::npos;
}
}  // namespace

bool ReadPropertyReal(std::string_view text, double& value) {
  value = 0;
  double v = 0;
  if (!LooksNumeric(text) || !platform::text::ParseDoubleStrict(text, v) || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool ReadPropertyInt(std::string_view text, int& value) {
  value = 0;
  int v = 0;
  if (!LooksNumeric(text) || !platform::text::ParseIntStrict(text, v)) return false;
  value = v;
  return true;
}

}  // namespace controls
