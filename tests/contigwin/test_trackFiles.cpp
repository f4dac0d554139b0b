// The reader of BED and wig fixedStep track files: what it keeps of each
// file and every message it refuses one with, and the scan for example
// sequence names.
#include <filesystem>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "customTrack.h"
#include "headlessDisplay.h"
#include "trackFile.h"
#include "vek_exception.h"

namespace {

// A file of a private directory, removed with the directory.
struct trackDir {
  // Directory made by mkdtemp; every file soWrite creates lies in it, so the destructor's
  // remove_all cleans up after every case of a test.
  std::string soDir;
  trackDir() {
    // mkdtemp overwrites the trailing XXXXXX in place, so the template must be a writable char
    // array rather than a string literal.
    char sz[] = "/tmp/sorvelTracksXXXXXX";
    soDir = mkdtemp(sz);
  }
  // The error_code overload of remove_all reports failure through ecRemove instead of throwing, so
  // the destructor cannot throw while a test is unwinding.
  ~trackDir() { { std::error_code ecRemove; std::filesystem::remove_all(soDir, ecRemove); } }
  // Writes soText to soName inside the directory and returns the full path; a second call with the
  // same name truncates and replaces the earlier file.
  std::string soWrite(const std::string& soName, const std::string& soText) const {
    const std::string so = soDir + "/" + soName;
    // Binary mode keeps the bytes exactly as given, including "\n" line ends and the byte 255. The
    // temporary stream is flushed and closed at the end of this statement, so the file is complete
    // before the path is returned.
    std::ofstream(so, std::ios::binary) << soText;
    return so;
  }
};

// The message without its source location.
std::string soWithoutLocation(const RWCString& so) {
  std::string s = so.data();
  // The reader appends its source location after this marker; cutting at the first match keeps the
  // expected strings independent of line numbers in trackFile.cpp. A message without the marker is
  // returned whole.
  const size_t n = s.find("\n(File 'trackFile.cpp', line ");
  return n == std::string::npos ? s : s.substr(0, n);
}

// What a read track holds, in one line per kept item.
std::string soSummary(const customTrack& t) {
  std::ostringstream os;
  // The first line of the summary is the track type as a number; the expectations show 1 for BED
  // and 2 for wig fixedStep.
  os << "type " << t.nTrackType_ << " name '" << t.soTrackName_ << "'";
  // useScore and itemRgb are printed only for BED tracks, so wig expectations have no such fields.
  if (t.nTrackType_ == customTrack::nBED) os << " useScore " << t.bUseScore_ << " itemRgb " << t.bItemRgbOn_;
  os << "\n";
  // Positions print as stored, and the expectations show them 1-based: "chr1 0 10" becomes 1-10.
  // Blocks print as start:size. "(no end)" marks a line whose thickEnd was not given, and the
  // expectations show its thick part spanning the whole line in that case.
  for (const auto& p : t.apBedLines_) {
    os << p->nStart_ << "-" << p->nEnd_ << " " << p->soName_ << " score " << p->nScore_ << " strand '" << p->cStrand_
       << "' thick " << p->nThickStart_ << "-" << p->nThickEnd_ << (p->bThickEndPresent_ ? "" : " (no end)")
       << " blocks";
    for (const bedBlock& b : p->aBedBlock_) os << " " << b.nStart_ << ":" << b.nSize_;
    os << " color " << soColorName(p->pGuiColorText_) << "\n";
  }
  // Data points follow the BED lines. In the expectations a wig file fills only these, and a BED
  // file only the lines above.
  for (const dataPoint& d : t.aDataPoints_) os << d.nStart_ << "-" << d.nEnd_ << " " << d.fValue_ << "\n";
  return os.str();
}

// One table row. szSequence is the sequence name handed to the track, nRefStart..nRefEnd is the
// reference range, and szWhat is streamed on failure to name the case.
struct readerCase {
  const char* szWhat;
  std::string soFile;
  const char* szSequence;
  int nRefStart, nRefEnd;
  std::string soExpected;  // the summary, or the message (path written as PATH)
};

// Runs one case and returns either the summary or the refusal message, so both outcomes compare
// against a single expected string.
std::string soRead(const trackDir& dir, const readerCase& c) {
  // Every case writes to the same name, so each case overwrites the file of the case before it.
  const std::string soPath = dir.soWrite("track.txt", c.soFile);
  customTrack track(50, nullptr, FileName(soPath.c_str()), c.szSequence, c.nRefStart, c.nRefEnd);
  try {
    // The contig name "Contig7" is what the wig chrom check compares against; the "another
    // chromosome" case shows chrom=chr8 refused with 7 as the expected name.
    readTrackFile(&track, "Contig7");
    return soSummary(track);
  } catch (const InputDataError& e) {
    std::string so = soWithoutLocation(e.getMessage());
    // The directory name differs on every run, so each occurrence of the path becomes PATH. The
    // loop ends because "PATH" cannot contain soPath again; n is assigned in the condition before
    // it is used.
    for (size_t n; (n = so.find(soPath)) != std::string::npos;) so.replace(n, soPath.size(), "PATH");
    return so;
  }
}

const std::string soTenLines = "browser position chr1\n# comment\n\n\n\n\n\n\n\n";  // nine lines
// The refusal raised when the format check accepts neither type; both the BED table and the
// example-sequence scan expect it.
const std::string soNeither =
    "this file appears to be neither BED format nor wig fixedStep--these are the only supported file types at this "
    "time";

TEST(TrackFiles, BedLinesKeptAndEveryMessageOfABedFile) {
  // Each test sets up the headless windows before any customTrack is built.
  setUpHeadlessWindows();
  trackDir dir;
  // Spliced into one expectation through std::string, since adding two raw pointers would not
  // concatenate them.
  const char* szGrey91 = "grey91/grey91";
  const readerCase aCases[] = {
      {"track line on line 11", soTenLines + "\ntrack name=x\nchr1 0 10\n", "1", 1, 100,
       "could not find a track line in file PATH"},
      {"the last of two track lines names the track; the second is a line of another sequence",
       "track name=first\ntrack name=\"second\" useScore=1\nchr1 10 20 a 0\n", "chr1", 1, 100,
       "type 1 name 'second' useScore 1 itemRgb 0\n11-20 a score 0 strand ' ' thick 11-20 (no end) blocks 0:10 "
       "color grey91/grey91\n"},
      {"a quoted name of two words keeps the first without its quote",
       "track name=\"two words\" itemRgb=On\n1 0 5\n", "1", 1, 100,
       "type 1 name 'two' useScore 0 itemRgb 1\n1-5  score 0 strand ' ' thick 1-5 (no end) blocks 0:5 color "
       "green/red\n"},
      {"browser and comment lines are accepted in the first ten lines", soTenLines + "track x\nchr1 0 10\n", "1", 1, 5,
       "type 1 name '' useScore 0 itemRgb 0\n1-10  score 0 strand ' ' thick 1-10 (no end) blocks 0:10 color "
       "green/red\n"},
      {"a comment at line 11 refuses the file", "track x\n" + soTenLines + "# late comment\n", "1", 1, 5, soNeither},
      {"a line of another sequence with non-numeric positions after line 1,009 is skipped",
       "track x\n" + soTenLines + [] {
         std::string so;
         for (int n = 0; n < 999; ++n) so += "chr1 0 1\n";
         return so;
       }() + "chr2 a b\n",
       "chr1", 1, 1, "type 1 name '' useScore 0 itemRgb 0\n" + [] {
         // With the range 1 to 1, each "chr1 0 1" becomes 1-1 and touches the range, so all 999
         // are kept.
         std::string so;
         for (int n = 0; n < 999; ++n) so += "1-1  score 0 strand ' ' thick 1-1 (no end) blocks 0:1 color green/red\n";
         return so;
       }()},
      {"an empty sequence name makes an empty line a line of the sequence", "track x\n\n", "", 1, 5,
       "BED line \n doesn't even have the first 3 required tokens"},
      {"the name 1 reads 1 and chr1", "track x\n1 0 1 a\nchr1 1 2 b\nchr11 2 3 c\n", "1", 1, 5,
       "type 1 name '' useScore 0 itemRgb 0\n1-1 a score 0 strand ' ' thick 1-1 (no end) blocks 0:1 color green/red\n"
       "2-2 b score 0 strand ' ' thick 2-2 (no end) blocks 0:1 color green/red\n"},
      {"the name chr1 does not read 1", "track x\n1 0 1 a\n", "chr1", 1, 5,
       "There were no BED lines in this file for sequence chr1  Perhaps this is not the naming convention used in "
       "this track file.\n"},
      {"a feature of length 0 is refused with the 0-based reminder", "track x\nchr1 100 100\n", "1", 1, 500,
       "in the following line, start > end where start = 101 (in 1-based coordinates) and end = 100 The BED format "
       "specifies that start positions be 0-based (the 1st base in the reference should be counted as 0) and the "
       "end position be the base after the interval. : chr1 100 100\n"},
      {"start after end without the reminder", "track x\nchr1 100 90\n", "1", 1, 500,
       "in the following line, start > end where start = 101 (in 1-based coordinates) and end = 90 : chr1 100 90\n"},
      {"kept whole when touching the range; not kept when ending before it",
       "track x\nchr1 1999 2000 last\nchr1 0 1000 before\nchr1 899 1100 across\n", "1", 1001, 2000,
       "type 1 name '' useScore 0 itemRgb 0\n900-1100 across score 0 strand ' ' thick 900-1100 (no end) blocks "
       "0:201 color green/red\n2000-2000 last score 0 strand ' ' thick 2000-2000 (no end) blocks 0:1 color "
       "green/red\n"},
      {"strand, thick part and score colour bands",
       "track x\nchr1 0 100 g 945 - 10 90\nchr1 5 100 h 166 +\n", "1", 1, 500,
       "type 1 name '' useScore 0 itemRgb 0\n1-100 g score 945 strand 'b' thick 11-90 blocks 0:100 color "
       "grey39/grey39\n6-100 h score 166 strand 't' thick 6-100 (no end) blocks 0:95 color " +
           std::string(szGrey91) + "\n"},
      {"a strand of a point is refused", "track x\nchr1 0 10 a 0 .\n", "1", 1, 500,
       "in BED line chr1 0 10 a 0 .\n the strand field is . which is not + or -"},
      {"itemRgb with two items", "track x\nchr1 0 10 a 0 + 0 10 255,0\n", "1", 1, 500,
       "in BED line chr1 0 10 a 0 + 0 10 255,0\n with soItemRgb = 255,0 the B value  is not numeric but should be"},
      {"itemRgb colours a line without itemRgb=On; 0 leaves the default",
       "track x\nchr1 0 10 a 0 + 0 10 255,0,9\nchr1 0 10 b 0 + 0 10 0\n", "1", 1, 500,
       "type 1 name '' useScore 0 itemRgb 0\n1-10 a score 0 strand 't' thick 1-10 blocks 0:10 color rgb 255,0,9/\n"
       "1-10 b score 0 strand 't' thick 1-10 blocks 0:10 color green/red\n"},
      {"an itemRgb value out of range is refused", "track x\nchr1 0 10 a 0 + 0 10 0,300,0\n", "1", 1, 500,
       "in BED line chr1 0 10 a 0 + 0 10 0,300,0\n with soItemRgb = 0,300,0 the G value 300 is not between 0 and "
       "255"},
      {"trailing commas after the blocks", "track x\nchr1 100 250 a 0 + 100 250 0 2 50,50, 0,100,\n", "1", 1, 500,
       "type 1 name '' useScore 0 itemRgb 0\n101-250 a score 0 strand 't' thick 101-250 blocks 0:50 100:50 color "
       "green/red\n"},
      {"fewer block sizes than blocks", "track x\nchr1 100 250 a 0 + 100 250 0 2 50 0,100\n", "1", 1, 500,
       "in BED line chr1 100 250 a 0 + 100 250 0 2 50 0,100\n there are fewer block sizes or block starts than the "
       "block count 2"},
      {"more block sizes than blocks", "track x\nchr1 100 250 a 0 + 100 250 0 1 50,50 0,100\n", "1", 1, 500,
       "in BED line chr1 100 250 a 0 + 100 250 0 1 50,50 0,100\n there are more block sizes or block starts than "
       "the block count 1"},
      {"a line without blocks is refused", "track x\nchr1 100 250 a 0 + 100 250 0 0\n", "1", 1, 500,
       "in BED line chr1 100 250 a 0 + 100 250 0 0\n the block count 0 should be at least 1"},
      {"a block past the line's end is refused", "track x\nchr1 100 250 a 0 + 100 250 0 1 200 0\n", "1", 1, 500,
       "in BED line chr1 100 250 a 0 + 100 250 0 1 200 0\n block 1 (start 0, size 200) does not lie within the "
       "line after the blocks before it"},
      {"overlapping blocks are refused", "track x\nchr1 100 250 a 0 + 100 250 0 2 50,50 0,20\n", "1", 1, 500,
       "in BED line chr1 100 250 a 0 + 100 250 0 2 50,50 0,20\n block 2 (start 20, size 50) does not lie within "
       "the line after the blocks before it"},
      {"block count not numeric", "track x\nchr1 0 9 a 0 + 0 9 0 x\n", "1", 1, 500,
       "line: chr1 0 9 a 0 + 0 9 0 x\n has block count non-numeric but it should be\n"},
      {"block size not numeric", "track x\nchr1 0 9 a 0 + 0 9 0 1 q 0\n", "1", 1, 500,
       "in BED line chr1 0 9 a 0 + 0 9 0 1 q 0\n block size q is not numeric but should be"},
      {"block start not numeric", "track x\nchr1 0 9 a 0 + 0 9 0 1 9 q\n", "1", 1, 500,
       "in BED line chr1 0 9 a 0 + 0 9 0 1 9 q\n block start q is not numeric but should be"},
      {"chromStart not numeric (a line the format check does not see)", "track x\nchr1 1x 9\n", "1", 1, 500,
       "in BED line chr1 1x 9\n the chromStart field is 1x which is not numeric"},
      {"chromEnd beyond an int", "track x\nchr1 1 99999999999\n", "1", 1, 500,
       "in BED line chr1 1 99999999999\n the chromEnd field is 99999999999 which is not numeric"},
      {"a negative chromStart", "track x\nchr1 -5 9\n", "1", 1, 500,
       "in BED line chr1 -5 9\n the chromStart field is -5 which is negative"},
      {"score not numeric", "track x\nchr1 1 9 a s\n", "1", 1, 500,
       " in BEDLine chr1 1 9 a s\n the score field is s which is not numeric"},
      {"thickStart not numeric", "track x\nchr1 1 9 a 0 + t\n", "1", 1, 500,
       "in BED line chr1 1 9 a 0 + t\n the thickStart field is t which is not numeric but should be"},
      {"thickEnd not numeric", "track x\nchr1 1 9 a 0 + 1 t\n", "1", 1, 500,
       "in BED line chr1 1 9 a 0 + 1 t\n the thickEnd field is t which is not numeric but should be"},
      {"the last line without a line end is read", "track x\nchr1 0 10 a\nchr1 10 20 b", "1", 1, 500,
       "type 1 name '' useScore 0 itemRgb 0\n1-10 a score 0 strand ' ' thick 1-10 (no end) blocks 0:10 color "
       "green/red\n11-20 b score 0 strand ' ' thick 11-20 (no end) blocks 0:10 color green/red\n"},
      {"a byte 255 is data", "track x\nchr1 0 10 a\xff" "b\nchr1 10 20 c\n", "1", 1, 500,
       "type 1 name '' useScore 0 itemRgb 0\n1-10 a\xff" "b score 0 strand ' ' thick 1-10 (no end) blocks 0:10 "
       "color green/red\n11-20 c score 0 strand ' ' thick 11-20 (no end) blocks 0:10 color green/red\n"},
      {"lines sorted by start", "track x\nchr1 50 60 b\nchr1 10 20 a\n", "1", 1, 500,
       "type 1 name '' useScore 0 itemRgb 0\n11-20 a score 0 strand ' ' thick 11-20 (no end) blocks 0:10 color "
       "green/red\n51-60 b score 0 strand ' ' thick 51-60 (no end) blocks 0:10 color green/red\n"},
  };
  // Every case runs even after one fails, so a single run reports every mismatched message.
  for (const readerCase& c : aCases) EXPECT_EQ(soRead(dir, c), c.soExpected) << c.szWhat;
}

TEST(TrackFiles, WigValuesAndEveryMessageOfAWigFile) {
  setUpHeadlessWindows();
  trackDir dir;
  const std::string soSeven = "found in\ntrack type=wiggle_0 name=\"signal\"\n";
  // Worked example: start=100, step=10, span=5 places the values 1.5, 2 and 3 at 100-104, 110-114
  // and 120-124, as the first case expects.
  const std::string soHeader = "fixedStep chrom=chr7 start=100 step=10 span=5";
  const readerCase aCases[] = {
      {"each block placed by its own header, whatever the contig's range",
       soSeven + soHeader + "\n1.5\n2 3\nfixedStep chrom=chr7 start=1000 step=1\n4\n", "7", 1, 5,
       "type 2 name 'signal'\n100-104 1.5\n110-114 2\n120-124 3\n1000-1000 4\n"},
      {"out-of-order blocks come out sorted; the last value has no line end",
       soSeven + "fixedStep chrom=7 start=50 step=1\n9\nfixedStep chrom=7 start=10 step=1\n8", "7", 1, 5,
       "type 2 name 'signal'\n10-10 8\n50-50 9\n"},
      {"a variableStep header after the data", soSeven + soHeader + "\n1\nvariableStep chrom=chr7\n", "7", 1, 5,
       "Invalid argument (errno = 22) on line 5 of file PATH"},
      {"a value that is not finite", soSeven + soHeader + "\n1\nnan\n", "7", 1, 5,
       "Invalid argument (errno = 22) on line 5 of file PATH"},
      {"positions beyond an int", soSeven + "fixedStep chrom=7 start=2147483647 step=1\n1\n2\n", "7", 1, 5,
       "Invalid argument (errno = 22) on line 5 of file PATH"},
      {"an unknown keyword", soSeven + soHeader + " by=2\n1\n", "7", 1, 5,
       "do not recognize keyword: by=2 in fixedStep line: " + soHeader + " by=2\n"},
      {"no chrom", soSeven + "fixedStep start=1 step=1\n", "7", 1, 5,
       "missing chrom=... in fixedStep line fixedStep start=1 step=1\n"},
      {"no start", soSeven + "fixedStep chrom=7 step=1\n", "7", 1, 5,
       "missing start=... in fixedStep line fixedStep chrom=7 step=1\n"},
      {"no step", soSeven + "fixedStep chrom=7 start=1\n", "7", 1, 5,
       "missing step=... in fixedStep line fixedStep chrom=7 start=1\n"},
      {"another chromosome", soSeven + "fixedStep chrom=chr8 start=1 step=1\n", "7", 1, 5,
       "in fixedStep line fixedStep chrom=chr8 start=1 step=1\n keyword chrom says the chromosome is chr8 but this "
       "Contig is Contig7 so presumably the chromosome is 7.  You can only display a track that is labeled as this "
       "contig"},
      {"start not numeric", soSeven + "fixedStep chrom=7 start=x step=1\n", "7", 1, 5,
       "in fixedStep line fixedStep chrom=7 start=x step=1\n keyword start=... has value x which should be numeric "
       "but is not"},
      {"step not numeric", soSeven + "fixedStep chrom=7 start=1 step=\n", "7", 1, 5,
       "in fixedStep line fixedStep chrom=7 start=1 step=\n keyword step=... has value  which should be numeric "
       "but is not"},
      {"span not numeric", soSeven + "fixedStep chrom=7 start=1 step=1 span=-\n", "7", 1, 5,
       "in fixedStep line fixedStep chrom=7 start=1 step=1 span=-\n keyword span=... has value - which should be "
       "numeric but is not"},
      {"a span of 0", soSeven + "fixedStep chrom=7 start=1 step=1 span=0\n", "7", 1, 5,
       "in fixedStep line fixedStep chrom=7 start=1 step=1 span=0\n keyword span=... has value 0 which should be at "
       "least 1"},
  };
  for (const readerCase& c : aCases) EXPECT_EQ(soRead(dir, c), c.soExpected) << c.szWhat;

  // No file is written at this path, so opening it fails.
  customTrack track(50, nullptr, FileName((dir.soDir + "/missing").c_str()), "7", 1, 5);
  try {
    readTrackFile(&track, "Contig7");
    ADD_FAILURE() << "a missing file was read";
  } catch (const InputDataError& e) {
    // The message ends in a source line number in a different format from the one
    // soWithoutLocation cuts at, so only a prefix is compared: find must return 0.
    EXPECT_EQ(std::string(e.szGetMessage()).find("could not open file " + dir.soDir +
                                                 "/missing due to error No such file or directory (errno = 2)\n"
                                                 "Error from file trackFile.cpp line "),
              0u)
        << e.szGetMessage();
  }
}

TEST(TrackFiles, ExampleSequencesOfBedAndWigFiles) {
  setUpHeadlessWindows();
  trackDir dir;
  // Writes the text to the file "t", overwriting the previous call's file, and joins the reported
  // names with a trailing space each for a one-string comparison.
  auto aNames = [&](const std::string& soText) {
    std::vector<RWCString> a;
    readFileForExampleSequences(FileName(dir.soWrite("t", soText).c_str()), a);
    std::string so;
    for (const RWCString& s : a) so += std::string(s.data()) + " ";
    return so;
  };
  // Only chrX is expected, though the second header names chrY.
  EXPECT_EQ(aNames("track x\nfixedStep chrom=chrX start=1 step=1\n1\nfixedStep chrom=chrY start=1 step=1\n"), "chrX ");
  // chr2 appears twice but is reported once, and names keep the order in which they are first
  // seen.
  EXPECT_EQ(aNames("track x\nchr2 0 1\nchr1 5 9\nchr2 7 9\n"), "chr2 chr1 ");
  std::string soLong = "track x\n";
  for (int n = 0; n < 60; ++n) soLong += (n == 55 ? "late 1 2\n" : "chr1 0 1\n");
  EXPECT_EQ(aNames(soLong), "chr1 late ");
  try {
    // A bad strand is expected to make the scan fail with the generic format refusal, not with the
    // reader's strand message.
    aNames("track x\nchr1 0 1 a 0 .\n");
    ADD_FAILURE() << "a bad strand was accepted";
  } catch (const InputDataError& e) {
    EXPECT_EQ(soWithoutLocation(e.getMessage()), soNeither);
  }
}

}  // namespace
