// The built-in user manual: layout, sections and the places that help
// buttons search for.

#include "sorvelParameters2.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Joins the null-terminated aszReadMe pieces into one text.
std::string wholeManual() {
  std::string s;
  for (int n = 0; aszReadMe[n]; ++n) s += aszReadMe[n];
  return s;
}

// Splits on newlines; getline drops each newline, and a final newline adds no empty last line.
std::vector<std::string> linesOf(const std::string& s) {
  std::vector<std::string> a;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) a.push_back(l);
  return a;
}

// Expected starts of the thirty upper-case section titles in body order; they are matched with
// rfind at position 0, so a title may run on past its prefix.
const char* const aszSectionStarts[30] = {
    "WHAT IS NEW",  "UPGRADING",         "THE VERSIONS OF THE COMPANION",
    "INSTALLING",   "INSTALLATION NOTES FOR 32-BIT LINUX",
    "INSTALLATION NOTES FOR 64-BIT LINUX", "INSTALLATION NOTES FOR SOLARIS",
    "INSTALLATION NOTES FOR MAC OS X",     "A QUICK TOUR",
    "A QUICK TOUR OF THE BAM VIEWER",      "A QUICK TOUR OF THE EDITOR",
    "READING PARTS OF A BAM FILE",         "THE BATCH FEATURES",
    "USING THE AUTOMATIC PCR",             "USING THE REPORT MODE",
    "FEATURES FOR SNP",                    "LESS USED FEATURES",
    "CUSTOMIZATION",                       "CREATING CUSTOM TAG TYPES",
    "EXTENDING THE PROGRAM",               "MONITORS AND MICE",
    "THE ACE FILE FORMAT",                 "A SAMPLE PHD BALL",
    "TIME-STAMP MISMATCHES",               "REFERENCES TO CITE",
    "RUNNING THE BASE CALLER",             "WHAT AUTOMATIC FINISHING IS",
    "USING AUTOMATIC FINISHING",           "CONTRIBUTED SOFTWARE",
    "ACKNOWLEDGEMENTS"};

TEST(Manual, PlainTextEndingEveryLine) {
  const std::string s = wholeManual();
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.back(), '\n');
  // Only printable ASCII and the newline may appear, so a tab or carriage return fails here.
  for (char c : s) ASSERT_TRUE(c == '\n' || (c >= 32 && c < 127)) << int(c);
  EXPECT_EQ(linesOf(s)[0].find_first_not_of(' ') > 0, true);  // centred title
  EXPECT_NE(linesOf(s)[0].find("Version"), std::string::npos);
}

TEST(Manual, ThirtySectionsInOrderWithMatchingContents) {
  const std::vector<std::string> a = linesOf(wholeManual());
  // A body section is "N.  TITLE" and an entry "N.M)  text", both at column 0; the contents list
  // indents its entries, and the short contents gives each section as an indented "N  title".
  const std::regex section("^([0-9]+)\\.  (.*)$");
  const std::regex entry("^([0-9]+)\\.([0-9]+)\\)  (.*)$");
  const std::regex tocEntry("^ +([0-9]+)\\.([0-9]+)\\)  (.*)$");
  const std::regex shortToc("^ +([0-9]+)  (.*)$");
  std::vector<std::string> tocEntries, bodyEntries, bodySections, shortEntries;
  int nContentsLines = 0;
  for (const std::string& l : a) {
    std::smatch m;
    if (std::regex_match(l, m, entry)) {
      bodyEntries.push_back(m[1].str() + "." + m[2].str() + " " + m[3].str());
    } else if (std::regex_match(l, m, tocEntry)) {
      std::string t = m[3].str();
      // Contents entries are upper-cased so they can equal the body entries, which hold the same
      // text in upper case: an indented "11.3)  Reading" becomes "11.3 READING".
      for (char& c : t) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
      tocEntries.push_back(m[1].str() + "." + m[2].str() + " " + t);
    } else if (std::regex_match(l, m, section)) {
      const std::string t = m[2].str();
      // The long contents also lists each section as "N.  Title" at column 0; any lower-case
      // letter sends such a line to nContentsLines rather than bodySections.
      bool bUpper = true;
      for (char c : t) bUpper = bUpper && !islower(static_cast<unsigned char>(c));
      if (bUpper) bodySections.push_back(t);
      else ++nContentsLines;
    } else if (std::regex_match(l, m, shortToc)) {
      shortEntries.push_back(m[1].str());
    }
  }
  ASSERT_EQ(bodySections.size(), 30u);
  EXPECT_EQ(nContentsLines, 30);
  ASSERT_EQ(shortEntries.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(bodySections[i].rfind(aszSectionStarts[i], 0), 0u) << bodySections[i];
    EXPECT_EQ(shortEntries[i], std::to_string(i + 1));
  }
  EXPECT_FALSE(bodyEntries.empty());
  // Every numbered entry of the body must appear in the contents with the same number and text, in
  // the same order.
  EXPECT_EQ(tocEntries, bodyEntries);
}

// The assembly view's help looks, from the start, for "ASSEMBLY VIEW"
// preceded on its line only by an entry number such as "11.71)".
TEST(Manual, AnchorsAreFoundWhereTheHelpButtonsLook) {
  const std::string s = wholeManual();
  const std::regex number("^[0-9]+\\.?[0-9]*\\)$");
  size_t nFound = std::string::npos;
  for (size_t p = s.find("ASSEMBLY VIEW"); p != std::string::npos;
       p = s.find("ASSEMBLY VIEW", p + 1)) {
    // Finds the newline before the match's line; a match on the first line, or on the line after a
    // newline at position 0, is skipped.
    const size_t nl = s.rfind('\n', p - 1);
    if (nl == std::string::npos || nl == 0) continue;
    std::string before = s.substr(nl + 1, p - nl - 1);
    // Trailing blanks are trimmed, so "11.71)  " becomes "11.71)"; the number pattern also accepts
    // a bare "17)".
    before.erase(before.find_last_not_of(" \t") + 1);
    if (std::regex_match(before, number)) {
      nFound = p;
      break;
    }
  }
  ASSERT_NE(nFound, std::string::npos);
  // The first match that qualifies must come after section 11's heading.
  EXPECT_GT(nFound, s.find("\n11.  A QUICK TOUR OF THE EDITOR\n"));

  const size_t nDigest = s.find("RESTRICTION DIGEST");
  ASSERT_NE(nDigest, std::string::npos);
  EXPECT_GT(nDigest, s.find("\n17.  LESS USED FEATURES\n"));
  // nLine is the start of the line holding the digest, and that whole line must be exactly one
  // entry of section 17.
  const size_t nLine = s.rfind('\n', nDigest) + 1;
  EXPECT_TRUE(std::regex_match(s.substr(nLine, s.find('\n', nDigest) - nLine),
                               std::regex("^17\\.[0-9]+\\)  RESTRICTION DIGEST$")));

  // The leading newline makes the bracketed button label count only where it opens a line.
  const size_t nSearch = s.find("\n[SEARCH FOR PROBLEMS/VARIANTS] (needed");
  ASSERT_NE(nSearch, std::string::npos);
  EXPECT_GT(nSearch, s.find("\n10.  A QUICK TOUR OF THE BAM VIEWER MODE\n"));
}

}  // namespace
