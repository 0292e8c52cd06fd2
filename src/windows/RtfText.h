#pragma once

#include <string>

// The readable text of a Rich Text document, as UTF-8 with a blank line ("\r\n\r\n") between
// paragraphs and "\r\n" for a line break: the words and
// the paragraph, line and tab breaks, with the characters that control words and escapes name (\'hh
// in Windows-1252, \uN, the dashes, quotes and spaces); fonts, colours, styles, the document's
// information and pictures are left out. Text that is not Rich Text is returned as it is.
std::string RtfToText(const std::string& rtf);
