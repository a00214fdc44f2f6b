#pragma once
// The program's texts by number. The English texts are built in (each
// folder lists its own in strings_en.tsv and names the ones the code uses;
// their ids are platform::text_id::kName in the generated
// "platform/string_ids.h"); a language catalogue file of the same layout,
// loaded at start-up, overrides them. An unknown number gives an empty text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/string_ids.h"

namespace platform {

namespace detail {
struct BuiltinString {
  int id;
  const char* text;
};
extern const BuiltinString kBuiltinStrings[];
}  // namespace detail

std::string LoadText(int id);
// The English built-in text, whatever catalogue is loaded.
const std::string& BuiltinText(int id);
bool HasText(int id);
// Replaces the first "%s" of text number id with arg.
std::string FormatText(int id, std::string_view arg);
std::string FormatText(std::string_view format, std::string_view arg);

// Catalogue: lines "number<TAB>text" or "number<TAB>Name<TAB>text" (the layout
// of strings_en.tsv; the name is not part of the text), "#" comments; texts
// keep the \n, \t and \\ escapes.
// Returns false (and the reason) when the file cannot be read. A line without
// a tab, with a number the English table lacks or with placeholders unlike
// the English text's is refused alone (the trace log names it): that text
// stays English.
bool LoadCatalogue(const std::string& path, std::string* error = nullptr);
// Where the programs keep a language's catalogue: programFolder +
// "Languages/VelkorFoam" + suffix + ".tsv" (suffix "_it", "_de", ...).
std::string CatalogueFileName(const std::string& programFolder, std::string_view suffix);
void ClearCatalogue();

// The language of the interface: the stored language code (0 Italian,
// 1 English, 2 German, 3 French, 4 Spanish, 5 Portuguese), -1 until the
// program has chosen one. Files that come in two languages follow it.
void SetInterfaceLanguage(int code);
int InterfaceLanguage();

// The placeholders of a text in their order: printf directives ("%s", "%.1f",
// "%lld"; "%%" is none) and numbered arguments ("%1"). A translation keeps them.
std::vector<std::string> TextPlaceholders(std::string_view text);

}  // namespace platform
