#pragma once
// DXF text codes: the %% specials of TEXT and MTEXT, and the paragraph and
// formatting codes of MTEXT.

#include <string>
#include <string_view>
#include <vector>

// "%%d", "%%p", "%%c" and "%%%" become the degree, plus-minus, diameter and
// percent signs; "%%u" and "%%o" (underline, overline switches) are dropped.
std::string DxfTranslateControlCodes(std::string_view text);

// The lines of an MTEXT: split at "\P" and at line ends; formatting codes
// are removed and only they ("\fArial;" goes, the text after it stays),
// grouping braces are dropped, "\~" is a blank and "\\", "\{", "\}" are the
// characters themselves.
std::vector<std::string> DxfSplitMTextLines(std::string_view text);
