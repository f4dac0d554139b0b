// Reading tokens and lines into strings.
#include "bReadLongLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// Writes the text into an anonymous temporary file and rewinds it so the first read starts at byte
// zero; the caller must fclose the result, which also deletes the file.
FILE* fileHolding(const std::string& so) {
  FILE* pFile = tmpfile();
  fwrite(so.data(), 1, so.size(), pFile);
  rewind(pFile);
  return pFile;
}

// A last line without a newline still comes back with true; only the read after it returns false,
// and that read empties the string. A trailing newline produces no extra empty line, so "a\n"
// gives one line and then false.
TEST(StreamReaders, ReadLineDeliversLastLineWithoutNewline) {
  std::istringstream is("a\nb");
  RWCString so;
  EXPECT_TRUE(so.readLine(is, false));
  EXPECT_EQ(so, "a");
  EXPECT_TRUE(so.readLine(is, false));
  EXPECT_EQ(so, "b");
  EXPECT_FALSE(so.readLine(is, false));
  EXPECT_EQ(so, "");

  std::istringstream isEnded("a\n");
  so.readLine(isEnded, false);
  EXPECT_FALSE(so.readLine(isEnded, false));
}

// The counter caps the loop at ten reads, so a reader that stopped advancing at the NUL would end
// the test rather than hang. The expected three pieces, each read through data() as C text, show
// that reading carries on past the NUL.
TEST(StreamReaders, NulByteCannotStallReading) {
  std::istringstream is(std::string("ab\0cd\nef", 8));
  RWCString so;
  std::string soAll;
  int nLines = 0;
  while (so.readLine(is, false) && nLines < 10) {
    soAll += std::string(so.data()) + "|";
    ++nLines;
  }
  EXPECT_EQ(soAll, "ab|cd|ef|");
}

// With no delimiter present, readToDelim returns everything up to the end with true and then false
// with an empty string. operator>> skips leading blanks, stops before the tab and leaves it
// unread, fails on blank input and empties the string, and keeps a byte above 127 inside the
// token.
TEST(StreamReaders, ReadToDelimAndToken) {
  std::istringstream is("abc");
  RWCString so;
  EXPECT_TRUE(so.readToDelim(is, ';'));
  EXPECT_EQ(so, "abc");
  EXPECT_FALSE(so.readToDelim(is, ';'));
  EXPECT_EQ(so, "");

  std::istringstream isTok("  abc\tdef");
  isTok >> so;
  EXPECT_EQ(so, "abc");
  EXPECT_EQ(isTok.peek(), '\t');
  so.readToken(isTok);
  EXPECT_EQ(so, "def");
  std::istringstream isBlank("   ");
  EXPECT_FALSE(isBlank >> so);
  EXPECT_EQ(so, "");
  std::istringstream isHigh("\xa0x y");
  isHigh >> so;
  EXPECT_EQ(so, "\xa0x");
}

// bSecondForm picks bReadLongLine2. On an empty file the first form returns true with "" and the
// second returns false. Both keep the newline on "x", and both store "y" for the unterminated last
// line. Only the first form returns true there and again at end of file.
TEST(LongLineReaders, EndOfFile) {
  struct {
    std::string soContent;
    bool bSecondForm;
    bool bFirst;
    const char* szFirst;
    bool bSecond;
  } cases[] = {
      {"", false, true, "", true},     {"", true, false, "", false},
      {"x\ny", false, true, "x\n", true}, {"x\ny", true, true, "x\n", false},
  };
  for (const auto& c : cases) {
    FILE* pFile = fileHolding(c.soContent);
    RWCString so;
    // Both readers share one signature, so a single function pointer can hold either.
    auto read = c.bSecondForm ? bReadLongLine2 : bReadLongLine;
    EXPECT_EQ(read(so, pFile), c.bFirst);
    EXPECT_EQ(so, c.szFirst);
    if (!c.soContent.empty()) {
      EXPECT_EQ(read(so, pFile), c.bSecond);
      EXPECT_EQ(so, "y");  // the last line is stored either way
      if (!c.bSecondForm) {
        EXPECT_TRUE(read(so, pFile));
        EXPECT_EQ(so, "");
      }
    }
    fclose(pFile);
  }
}

// The buffer starts at 1000 and triples, and each growth is reported on stderr. The newline counts
// toward the length: 999+1 fits in 1000, 1000+1 needs 3000, 2500+1 still fits 3000, and 3000+1
// grows twice, to 3000 and then to 9000.
TEST(LongLineReaders, GrowthMessagesAndOddBytes) {
  struct {
    size_t nLength;
    const char* szMessages;
  } cases[] = {{999, ""},
               {1000, "resizing from 1000 to 3000\n"},
               {2500, "resizing from 1000 to 3000\n"},
               {3000, "resizing from 1000 to 3000\nresizing from 3000 to 9000\n"}};
  for (const auto& c : cases) {
    std::string soLine;
    // Cycling through the alphabet makes a shifted or dropped byte show up in the comparison
    // below.
    for (size_t i = 0; i < c.nLength; ++i) soLine += static_cast<char>('a' + i % 26);
    FILE* pFile = fileHolding(soLine + "\n");
    RWCString so;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(bReadLongLine(so, pFile));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.szMessages) << c.nLength;
    EXPECT_EQ(std::string(so.data(), so.length()), soLine + "\n");
    fclose(pFile);
  }

  // A string made with room for 5000 takes the 4001-byte line without growing or printing
  // anything. The second line keeps its high byte, NUL and CR exactly, and the capacity stays at
  // 5000.
  FILE* pFile = fileHolding(std::string(4000, 'q') + "\n" + std::string("\xff\0\r\n", 4));
  RWCString so(static_cast<size_t>(5000));
  testing::internal::CaptureStderr();
  EXPECT_TRUE(bReadLongLine(so, pFile));
  EXPECT_EQ(so.length(), 4001);
  EXPECT_TRUE(bReadLongLine(so, pFile));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(std::string(so.data(), so.length()), std::string("\xff\0\r\n", 4));
  EXPECT_EQ(so.nMaxLength_, 5000);
  fclose(pFile);
}

}  // namespace
