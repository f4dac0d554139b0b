// -fixContigEnds on a small hand-made project whose right end three reads
// stick out of, with a repair script that hands back a reassembly written
// by the test: a column the join would change stands only when the reads
// that will lie there favour it by their qualities; a base carried by one
// read against pads in the others, a tie, or a base the reassembled reads
// favour against the contig's other reads refuses the repair and leaves the
// contig as it was, while a change all the reads hold goes through.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "joinsTestSupport.h"

namespace {

using namespace joinsTest;

const char szTime[] = "Thu Mar 19 18:38:28 2008";
const int nLength = 150;   // unpadded bases of the contig
const int nQuality = 35;   // of every read base

// the contig's true bases, 1-based; 110 t, 120 c, 121 g, 130 t
std::string soGenome() {
  std::string so(1, ' ');
  unsigned int x = 12345;
  for (int n = 1; n <= nLength; ++n) {
    x = x * 1103515245u + 12345u;
    so += "acgt"[(x >> 16) & 3];
  }
  so[120] = 'c';
  so[121] = 'g';
  so[110] = 't';
  so[130] = 't';
  return so;
}

struct read {
  std::string soName;
  int nStart;          // padded position of its first base
  std::string soBases; // padded, in the contig's direction
  int nClipEnd;        // last aligned read index (0: the whole read)
};

std::string soRead(const read& r) {
  std::string so = "RD " + r.soName + " " + std::to_string(r.soBases.size()) + " 0 0\n" + r.soBases + "\n\nQA 1 " +
                   std::to_string(r.soBases.size()) + " 1 " +
                   std::to_string(r.nClipEnd ? r.nClipEnd : static_cast<int>(r.soBases.size())) + "\n";
  return so + "DS CHROMAT_FILE: " + r.soName + " PHD_FILE: " + r.soName + ".phd.1 TIME: " + szTime + "\n\n";
}

// an ace file of one contig
std::string soAce(const std::string& soConsensus, const std::vector<int>& aQualities, const std::vector<read>& aReads) {
  std::string so = "AS 1 " + std::to_string(aReads.size()) + "\n\nCO Contig1 " + std::to_string(soConsensus.size()) +
                   " " + std::to_string(aReads.size()) + " 0 U\n" + soConsensus + "\n\nBQ\n";
  for (int q : aQualities) so += " " + std::to_string(q);
  so += "\n\n";
  for (const read& r : aReads) so += "AF " + r.soName + " U " + std::to_string(r.nStart) + "\n";
  so += "\n";
  for (const read& r : aReads) so += soRead(r);
  return so;
}

std::string soPhd(const read& r) {
  std::string so = "BEGIN_SEQUENCE " + r.soName + "\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: " + r.soName +
                   "\nTIME: " + szTime + "\n\nEND_COMMENT\n\nBEGIN_DNA\n";
  int nPeak = 10;
  for (char c : r.soBases)
    if (c != '*') so += std::string(1, c) + " " + std::to_string(nQuality) + " " + std::to_string(nPeak += 12) + "\n";
  return so + "END_DNA\n\nEND_SEQUENCE\n";
}

std::string soUnpadded(const std::string& so) {
  std::string s;
  for (char c : so)
    if (c != '*') s += c;
  return s;
}

// The project and the reassembly of one case. The contig's bases 1 to 125
// are of high quality, so the three reads that run to its end (r3, r4 from
// 61, r5 from 70) stick out and are reassembled; r1, r2 and r6 end before.
// Each case changes the reads of one column, the contig's consensus there
// and the reassembly's.
struct repairCase {
  const char* szCase;
  int nColumn;               // padded position of the column in the contig
  bool bInsertion;           // a pad column after base 120, where r3 alone has a base
  char cConsensus;           // the contig's consensus at the column
  char cR3, cR4, cR5;        // the reads' bases there
  int nR5ClipEnd;            // 0: r5 aligned to its end
  char cMini;                // the reassembly's consensus there
  bool bWithoutR5;           // the reassembly leaves r5 out
  bool bRepaired;
};

class contigEndRepairVotes : public ::testing::Test {
 protected:
  void SetUp() override {
    soEdit_ = dir_.soPath_ + "/edit_dir";
    soHome_ = dir_.soPath_ + "/home";
    int nStatus = 0;
    soRunCommand("mkdir -p " + soQuote(soEdit_) + " " + soQuote(dir_.soPath_ + "/phd_dir") + " " +
                     soQuote(soHome_ + "/bin"),
                 nStatus);
  }

  // writes the project and the script; returns the contig's consensus
  std::string soMake(const repairCase& c) {
    const std::string g = soGenome();
    const int nColumn = c.nColumn;
    // the padded consensus and the bases of a read over it
    std::string soCons = g.substr(1);
    if (c.bInsertion) soCons.insert(120, "*");
    soCons[nColumn - 1] = c.cConsensus;
    auto bases = [&](int nFrom, int nTo, char cAtColumn) {
      std::string so = soCons.substr(nFrom - 1, nTo - nFrom + 1);
      if (nColumn >= nFrom && nColumn <= nTo) so[nColumn - nFrom] = cAtColumn;
      return so;
    };
    const int nPadded = static_cast<int>(soCons.size());
    const char cTrue = c.bInsertion ? '*' : 't';
    std::vector<read> aBig = {
        {"r1", 1, bases(1, 100, cTrue), 0},
        {"r2", 1, bases(1, 110, cTrue), 0},
        {"r6", 30, bases(30, 118, cTrue), 0},
        {"r3", 61, bases(61, nPadded, c.cR3), 0},
        {"r4", 61, bases(61, nPadded, c.cR4), 0},
        {"r5", 70, bases(70, nPadded, c.cR5), c.nR5ClipEnd},
    };
    std::vector<int> aQualities;
    for (int n = 1; n <= nLength; ++n) aQualities.push_back(n <= 125 ? 40 : 5);
    writeTextFile(soEdit_ + "/p.ace", soAce(soCons, aQualities, aBig));
    for (const read& r : aBig) writeTextFile(dir_.soPath_ + "/phd_dir/" + r.soName + ".phd.1", soPhd(r));

    // the reassembly: the three reads (or r3 and r4) from the contig's
    // column 61 on, its consensus theirs but for the case's column
    std::string soMini = soCons.substr(60);
    soMini[nColumn - 61] = c.cMini;
    std::vector<read> aMini;
    for (size_t n = 3; n < aBig.size(); ++n) {
      read r = aBig[n];
      if (c.bWithoutR5 && r.soName == "r5") continue;
      r.nStart -= 60;
      aMini.push_back(r);
    }
    std::vector<int> aMiniQualities(soUnpadded(soMini).size(), 60);
    writeTextFile(dir_.soPath_ + "/mini.ace", soAce(soMini, aMiniQualities, aMini));
    writeTextFile(soHome_ + "/bin/drolvane.perl", "#!/bin/sh\ncp " + soQuote(dir_.soPath_ + "/mini.ace") +
                                                      " \"$1.ace\" && echo \"$1.ace\" >\"$2\"\n");
    soRunCommand("chmod +x " + soQuote(soHome_ + "/bin/drolvane.perl"), nStatus_);
    writeTextFile(soEdit_ + "/ends.txt", "Contig1 right\n");
    return soUnpadded(soCons);
  }

  // the unpadded consensus of Contig1 in an ace file
  std::string soConsensusIn(const std::string& soPath) {
    const std::string so = soReadTextFile(soPath);
    const size_t nAt = so.find("CO Contig1 ");
    if (nAt == std::string::npos) return "";
    const size_t nFrom = so.find('\n', nAt) + 1;
    std::string soCons;
    for (size_t n = nFrom; n < so.size() && !(so[n] == '\n' && n + 1 < so.size() && so[n + 1] == '\n'); ++n)
      if (so[n] != '\n' && so[n] != '*') soCons += static_cast<char>(tolower(static_cast<unsigned char>(so[n])));
    return soCons;
  }

  scratchDirectory dir_;
  std::string soEdit_, soHome_;
  int nStatus_ = 0;
};

TEST_F(contigEndRepairVotes, aChangeStandsOnlyWhenTheReadsThereFavourIt) {
  const repairCase aCases[] = {
      // r3 alone has a base where r4 and r5 have pads: 35 against 70
      {"an inserted base of one read against two pads", 121, true, '*', 'a', '*', '*', 0, 'a', false, false},
      // r3's g against r4's t, 35 each; r5's g lies outside its aligned
      // region and does not count
      {"a substitution at a tie", 130, false, 't', 'g', 't', 'g', 56, 'g', false, false},
      // r3 and r4 have g, the reads the reassembly left out (r5) or never
      // had (r2, r6) t: 70 against 105
      {"a base the reassembled reads favour against the others", 110, false, 't', 'g', 'g', 't', 0, 'g', true,
       false},
      // every read has the t the contig's consensus lacks
      {"a substitution all the reads hold", 130, false, 'g', 't', 't', 't', 0, 't', false, true},
  };
  for (const repairCase& c : aCases) {
    SCOPED_TRACE(c.szCase);
    int nStatus = 0;
    soRunCommand("rm -f " + soQuote(soEdit_) + "/*", nStatus);
    const std::string soBefore = soMake(c);
    const programRun r = runSorvel(soEdit_, soHome_, "-fixContigEnds -ace p.ace -contigEndsFOF ends.txt");
    ASSERT_EQ(r.nStatus, 0) << r.soOutput;
    const std::string soNewAce = soEdit_ + "/p.ace.1";
    ASSERT_TRUE(bFileExists(soNewAce)) << r.soOutput;
    const std::string soAfter = soConsensusIn(soNewAce);
    const bool bJoined = soReadTextFile(soNewAce).find("join sorvel") != std::string::npos;
    EXPECT_EQ(bJoined, c.bRepaired) << r.soOutput;
    if (c.bRepaired) {
      // the contig's base is now the reads' one, and nothing else changed
      std::string soExpected = soBefore;
      soExpected[129] = 't';
      EXPECT_EQ(soAfter, soExpected) << r.soOutput;
      EXPECT_EQ(r.soOutput.find("refusing the repair"), std::string::npos) << r.soOutput;
    } else {
      EXPECT_EQ(soAfter, soBefore) << r.soOutput;
      EXPECT_NE(r.soOutput.find("cannot use miniassembly for Contig1 right refusing the repair"), std::string::npos)
          << r.soOutput;
    }
  }
}

}  // namespace
