/*
 * Tests the phd-ball to FASTA conversion by driving its record reader directly. readBall opens a
 * ball, reads up to the first BEGIN_SEQUENCE line, then takes one record at a time until the
 * end-of-file flag is set. One test compares names, bases and qualities with Biopython's phd
 * parser on real files. The other checks the header built from comment lines and WR items, and the
 * error message for each kind of malformed input.
 */
#include <gtest/gtest.h>

#include "formatsTestSupport.h"
#include "phdBall2Fasta.h"
#include "vek_exception.h"

namespace {

// One record as the converter yields it; qualities are joined with commas to match Biopython's
// printed form.
struct fastaRecord {
  std::string soHeader, soName, soBases, soQualities;
};

std::vector<fastaRecord> readBall(const std::string& soPath) {
  phdBall2Fasta mode(FileName(soPath.c_str()), FileName("out.fasta"), FileName());
  FILE* p = fopen(soPath.c_str(), "r");
  std::vector<fastaRecord> a;
  // Closes the file on every exit, including when the reader throws InputDataError, which the
  // error cases depend on.
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } c{p};
  bool bEndOfFile = false;
  // Must run before the loop; it passes over leading lines, such as the junk line below, up to the
  // first BEGIN_SEQUENCE.
  mode.readFirstBeginSequenceLine(p, bEndOfFile);
  while (!bEndOfFile) {
    RWCString soHeader, soName, soBases;
    RWTValOrderedVector<int> aQualities(0, (char*)"qualities");
    mode.readFileOfPhdFilesForPhdBall2Fasta(p, soHeader, soName, soBases, aQualities, bEndOfFile);
    fastaRecord r{soHeader.data(), soName.data(), soBases.data(), ""};
    for (int n = 0; n < aQualities.length(); ++n)
      r.soQualities += (n ? "," : "") + std::to_string(aQualities[n]);
    a.push_back(r);
  }
  return a;
}

TEST(phdBall2Fasta, realBallsAgreeWithBiopython) {
  pFormatsTestParameters();
  const std::string soDir = soRealDataDir();
  if (soDir.empty()) GTEST_SKIP() << "no real data directory";
  for (const char* szFile : {"three_reads.phd", "read454.phd"}) {
    const std::string soPath = soDir + "/phd/" + szFile;
    int nStatus = 0;
    std::string soOut = soRunCommand(
        "/usr/bin/python3 -c \"import sys\nfrom Bio import SeqIO\nfor r in SeqIO.parse(sys.argv[1],"
        "'phd'):\n  print(r.id, str(r.seq), ','.join(map(str,r.letter_annotations['phred_quality'])))\" '" +
            soPath + "' 2>/dev/null",
        nStatus);
    // A nonzero status or empty output is read as Biopython missing, so a file Biopython cannot
    // parse also skips the test rather than failing it.
    if (nStatus != 0 || soOut.empty()) GTEST_SKIP() << "Biopython is not available";
    std::vector<fastaRecord> a = readBall(soPath);
    std::istringstream is(soOut);
    // Records are matched by position. The header is not compared, because the script prints only
    // the id.
    for (const fastaRecord& r : a) {
      std::string soName, soBases, soQualities;
      ASSERT_TRUE(bool(is >> soName >> soBases >> soQualities));
      EXPECT_EQ(r.soName, soName);
      EXPECT_EQ(r.soBases, soBases);
      EXPECT_EQ(r.soQualities, soQualities);
    }
    std::string soRest;
    // Biopython must print no more records than readBall returned.
    EXPECT_FALSE(bool(is >> soRest)) << szFile;
  }
}

TEST(phdBall2Fasta, headersFromCommentAndItems) {
  pFormatsTestParameters();
  const std::string soDir = soMakeTempDir();
  const std::string soPath = soDir + "/ball";
  // The first record has a time-zone word in TIME, a DNA line without a peak, a BEGIN_TAG block
  // and two WR items. The second has no version on its BEGIN_SEQUENCE line.
  writeTextFile(soPath,
                "junk\nBEGIN_SEQUENCE r1 2\nBEGIN_COMMENT\nCHROMAT_FILE: r1.scf\n"
                "TIME: Sat Dec 12 13:03:52 PST 2026\nCHEM: term\nEND_COMMENT\nBEGIN_DNA\n"
                "A 30 812\na30\nEND_DNA\nBEGIN_TAG\nTYPE: comment\nEND_TAG\n"
                "WR{\nprimer me 990224:045110\ntype: univ fwd\n}\n\n"
                "WR{\ntemplate me 990224:045110\nname:  tmpl \n}\n\n"
                "BEGIN_SEQUENCE r2\nBEGIN_COMMENT\nEND_COMMENT\nBEGIN_DNA\nEND_DNA\n");
  std::vector<fastaRecord> a = readBall(soPath);
  ASSERT_EQ(a.size(), 2u);
  // The time-zone word is dropped, the primer item's type gives DIRECTION: fwd, the template name
  // is trimmed of spaces, and the tag block adds nothing.
  EXPECT_EQ(a[0].soHeader,
            "r1 VERSION: 2 CHROMAT_FILE: r1.scf TIME: Sat Dec 12 13:03:52 2026 CHEM: term "
            "DIRECTION: fwd TEMPLATE: tmpl");
  EXPECT_EQ(a[0].soBases, "Aa");
  EXPECT_EQ(a[0].soQualities, "30,30");
  // A missing version becomes 1.
  EXPECT_EQ(a[1].soHeader, "r2 VERSION: 1");
  EXPECT_EQ(a[1].soBases, "");

  const std::string soRange = "line should be of form (base) (quality) where quality is in the range of 0 to 99 but it isn't";
  // Each bad ball is paired with the line its message must contain; the range check rejects both
  // -1 and 101.
  const std::pair<std::string, std::string> aBad[] = {
      {"BEGIN_SEQUENCE r1\nEND_COMMENT\nBEGIN_DNA\n5 20\nEND_DNA\n", "line should begin with a base but doesn't"},
      {"BEGIN_SEQUENCE r1\nEND_COMMENT\nBEGIN_DNA\na\nEND_DNA\n", "line should be of form (base) (quality) but it isn't"},
      {"BEGIN_SEQUENCE r1\nEND_COMMENT\nBEGIN_DNA\na -1\nEND_DNA\n", soRange},
      {"BEGIN_SEQUENCE r1\nEND_COMMENT\nBEGIN_DNA\na 101\nEND_DNA\n", soRange},
      {"BEGIN_SEQUENCE\n", "line should have been of the form BEGIN_SEQUENCE (seq_name) (version)"},
      {"BEGIN_SEQUENCE r1\nBEGIN_COMMENT\n", "premature end of file while looking for END_COMMENT"},
      {"BEGIN_SEQUENCE r1\nEND_COMMENT\n", "premature end of file while looking for BEGIN_DNA"},
      {"BEGIN_SEQUENCE r1\nEND_COMMENT\nBEGIN_DNA\na 20\n", "premature end of file while looking for END_DNA"},
  };
  for (const auto& [soBall, soMessage] : aBad) {
    writeTextFile(soPath, soBall);
    std::string soError = "no error";
    try {
      readBall(soPath);
    } catch (const InputDataError& e) {
      soError = e.soMessage_.data();
    }
    // The message must appear as a whole line, with a newline on each side, inside the exception
    // text.
    EXPECT_NE(soError.find("\n" + soMessage + "\n"), std::string::npos) << soBall << "\n" << soError;
  }
}

}  // namespace
