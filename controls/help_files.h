#pragma once
// Where help addresses lead. A compiled help file name "<dir>/<name>.chm"
// stands for the help folder "<dir>/help/<name>/" shipped beside the program:
// its pages are the topics ("<name>.chm::/ACR.MOVE.htm" is the page
// "ACR.MOVE.htm" there), "index.htm" is its contents, "help_map.tsv" maps topic
// numbers to pages and a topics file holds the controls' popup texts.

#include <cstdint>
#include <string>

namespace controls::help {

// A dialog's general topic is this plus its template id.
inline constexpr unsigned kDialogTopicFlag = 0x20000;
// A control's popup topic: the dialog's template id high, the control's id low.
uint32_t ControlTopic(int templateId, int controlId);

// The help folder of a compiled help file name, ending with "/"; a language's
// file ("cshelp_it.chm") falls back to the English folder ("cshelp") while the
// language has no pages of its own. Empty when neither folder exists.
std::string HelpFolderOf(const std::string& compiledFile);
// The English folder of a language's help file ("cshelp_it.chm" -> "cshelp/");
// empty for an English file or when it does not exist.
std::string EnglishHelpFolderOf(const std::string& compiledFile);
bool HelpFileExists(const std::string& compiledFile);

// What a help address opens: the page file (with "#fragment" split off), or
// what is missing (the help file or the page, named for the user). A page the
// language's folder lacks is the English folder's page.
struct HelpTarget {
  std::string file;
  std::string fragment;
  std::string missing;
};
// The address names a compiled help file (with or without "::/page").
bool IsHelpAddress(const std::string& address);
HelpTarget ResolveHelpAddress(const std::string& address);

// The page of a topic number in the help file's map; empty when none.
std::string MappedPage(const std::string& compiledFile, unsigned topic);
// The popup text of a topic in a topics file ("topic<TAB>text" lines, "\n"
// for a line break); empty when the topic has none.
std::string TopicText(const std::string& topicsFile, uint32_t topic);

}  // namespace controls::help
