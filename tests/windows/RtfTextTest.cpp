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
  // The windows and the ways of play beyond the board each have their section, after the board's.
  size_t at = text.find("\r\n\r\nScores\r\n\r\n");
  ASSERT_NE(at, std::string::npos);
  for (const char* heading : {"The red frame of a mistake", "Reviews: Game > Review Due", "Your Weak Symbols",
                              "Your Progress", "Write the Symbols", "Type the Answers", "Fit the Schedule to Me"}) {
    const size_t found = text.find("\r\n\r\n" + std::string(heading) + "\r\n\r\n", at);
    EXPECT_NE(found, std::string::npos) << heading;
    if (found != std::string::npos) at = found;
  }
  for (const char* key : {"Practise These", "Write These", "Type These", "Backspace", "Listen"})
    EXPECT_NE(text.find(key), std::string::npos) << key;
}

}  // namespace
