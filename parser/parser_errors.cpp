#include "parser/parser_errors.h"

#include "platform/string_table.h"

namespace velkor::parser {

std::string ErrorMessage(int number, std::string_view arg) {
  return platform::FormatText(kParserTextBase + number, arg);
}

std::string FormatError(ParserErrorFamily family, const CVCalcParserException& error) {
  // The format comes from a translatable catalogue, so it is filled in by
  // substitution, never handed to printf.
  std::string text = platform::LoadText(kParserTextBase + static_cast<int>(family));
  const auto p = text.find("%d");
  if (p != std::string::npos) text.replace(p, 2, std::to_string(error.GetNumber()));
  return platform::FormatText(text, error.GetMessage());
}

}  // namespace velkor::parser
