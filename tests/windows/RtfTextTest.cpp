#include <gtest/gtest.h>

#include <string>

#include "support/TestPaths.h"
#include "support/TestFiles.h"
#include "windows/RtfText.h"

namespace {

// What a reader of the text needs from the document's markup; the rest of it is not text.
TEST(RtfToText, KeepsTheWordsAndBreaksAndDropsTheMarkup) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\\rtf1 one\\par two\\line three\\tab four}", "one\r\n\r\ntwo\r\nthree\tfour"},
      {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0;}{\\*\\generator Writer;}{\\info{\\title T}}Hi}", "Hi"},
      {"{\\rtf1\\uc1 \\u12354?\\u-4064? x}", "\xE3\x81\x82\xEF\x80\xA0 x"},  // the stand-ins are skipped
      {"{\\rtf1 \\{braces\\} and \\\\ and \\'93quotes\\'94}", "{braces} and \\ and \xE2\x80\x9Cquotes\xE2\x80\x9D"},
      {"{\\rtf1 a{\\b bold}b\\par\\par}", "abold"
                                          "b"},
      {"plain text, not Rich Text", "plain text, not Rich Text"},
  };
  for (const auto& [rtf, text] : cases) EXPECT_EQ(RtfToText(rtf), text) << rtf;
}

// The shipped instructions read as text: their heading first, no markup left.
TEST(RtfToText, TheShippedInstructionsReadAsText) {
  const std::string text = RtfToText(ReadAll(SourceDir() + "/content/Instructions.rtf"));
  EXPECT_EQ(text.rfind("Tessora\r\n\r\n", 0), 0u) << text.substr(0, 80);
  EXPECT_NE(text.find("\r\n\r\nStarting a game\r\n\r\n"), std::string::npos);
  EXPECT_EQ(text.find('\\'), std::string::npos);
  EXPECT_EQ(text.find('{'), std::string::npos);
  EXPECT_EQ(text.find("Arial"), std::string::npos);
}

}  // namespace
