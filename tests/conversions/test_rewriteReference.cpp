// -rewriteReference run by the built program: edited regions of small ace
// files written into new reference FASTA files.
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include "conversionsTestSupport.h"
#include "runSorvel.h"

namespace {

// A FASTA sequence of n bases, 60 to a line.
std::string soFasta(const std::string& soName, const std::string& soBases) {
  // The header is the name, a space and a description, so a reader must take the name only up to
  // the first space. Bases wrap at 60 a line, so 130 bases give lines of 60, 60 and 10, and empty
  // bases give the header alone.
  std::string s = ">" + soName + " some description\n";
  for (size_t n = 0; n < soBases.size(); n += 60) s += soBases.substr(n, 60) + "\n";
  return s;
}
// Gives a fixed but uneven base string: each base indexes "ACGT" with (k * 7 + seed + k / 13) % 4.
// With seed 1, k = 0 gives index 1 ('C') and k = 1 gives 8 % 4 = 0 ('A').
std::string soBases(size_t n, unsigned nSeed) {
  std::string s;
  for (size_t k = 0; k < n; ++k) s += "ACGT"[(k * 7 + nSeed + k / 13) % 4];
  return s;
}
// An ace file of contigs (name, padded consensus).
std::string soAce(const std::vector<std::pair<std::string, std::string>>& aContigs) {
  // Builds a minimal ace file: an AS line with the contig count and 0 reads, then for each contig
  // a CO line with fixed fields, the consensus text exactly as given (it may hold newlines, spaces
  // and '*' pads), and an empty BQ block.
  std::string s = "AS " + std::to_string(aContigs.size()) + " 0\n\n";
  for (const auto& c : aContigs) s += "CO " + c.first + " 10 0 0 U\n" + c.second + "\n\nBQ\n\n";
  return s;
}
// The bases of a FASTA sequence of a file.
std::string soSequence(const std::string& soFile, const std::string& soName) {
  // Joins the lines of the sequence whose header name matches, so the 60-base wrapping does not
  // matter. Each header line turns bIn on or off. A name absent from the file gives an empty
  // string.
  std::string s, soLine;
  std::istringstream in(soFile);
  bool bIn = false;
  while (std::getline(in, soLine)) {
    if (!soLine.empty() && soLine[0] == '>') {
      // When the header has no space, find returns npos and npos - 1 is clamped by substr, so the
      // whole rest of the line becomes the name.
      bIn = soLine.substr(1, soLine.find(' ') - 1) == soName;
      continue;
    }
    if (bIn) s += soLine;
  }
  return s;
}

// Test fixture whose work/ref.fa holds chrX (300 bases), chr_Un_gl1 (200) and chrZ (100), and
// whose work/other.fa holds chrO (50). The three sequences differ because each comes from soBases
// with its own seed.
class referenceTree : public sorvelTestTree {
 public:
  std::string soX = soBases(300, 1), soY = soBases(200, 2), soZ = soBases(100, 3);
  referenceTree() {
    writeFile("work/ref.fa", soFasta("chrX", soX) + soFasta("chr_Un_gl1", soY) + soFasta("chrZ", soZ));
    writeFile("work/other.fa", soFasta("chrO", soBases(50, 4)));
    // ref.fa is listed both as "ref.fa" and as "./ref.fa", with a blank line between, so the
    // program must treat the two spellings as one file.
    writeFile("work/refs.fof", "chrX ref.fa\n\nchr_Un_gl1 ./ref.fa\nchrZ ref.fa\nchrO other.fa\n");
  }
  // Lists each ace file as "EDITED <path under work>", then runs the conversion.
  sorvelRun rewrite(const std::vector<std::string>& aAceFiles) const {
    std::string s = "# edited\n\n";
    for (const std::string& so : aAceFiles) s += "EDITED " + soWork_ + "/" + so + "\n";
    // A comment line, a blank line and a trailing line without EDITED surround the edit lines; the
    // run must pass over all of them.
    writeFile("work/aces.fof", s + "not an edit line\n");
    return run({"-rewriteReference", "-referenceFOF", "refs.fof", "-newReferenceFOF", "new.fof", "-aceFileFOF",
                "aces.fof"});
  }
};

TEST(RewriteReference, EditedRegionsReplaceTheirBases) {
  referenceTree tree;
  // This version is superseded by a.ace.2, so its "ggggg" must not appear in the output.
  tree.writeFile("work/a.ace.1", soAce({{"chrX_100_199", "ggggg"}}));
  // a later version of a.ace replaces the first
  tree.writeFile("work/a.ace.2", soAce({{"chrX_100_199", "AC GT\n*A"}, {"chrX_200_210", "cc"}}));
  // The two regions are listed out of order; they must still land by position.
  tree.writeFile("work/b.ace.1", soAce({{"chr_Un_gl1_5_10", "t"}, {"chr_Un_gl1_1_4", "aaaa"}}));
  const sorvelRun r = tree.rewrite({"a.ace.1", "a.ace.2", "b.ace.1"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  const std::string soNew = soReadWholeFile(tree.soWork_ + "/ref.fa.new");
  // Region 100..199 is 1-based and inclusive, so bases 1..99 (substr(0, 99)) stay. The padded
  // consensus "AC GT\n*A" loses its space, newline and '*' to become "ACGTA". Region 200..210
  // becomes "cc", and the original resumes at base 211 (substr(210)).
  EXPECT_EQ(soSequence(soNew, "chrX"), tree.soX.substr(0, 99) + "ACGTA" + "cc" + tree.soX.substr(210));
  // Each edited region is written on its own line or lines, not rewrapped into 60-base lines with
  // its neighbours.
  EXPECT_NE(soNew.find("\nACGTA\ncc\n"), std::string::npos) << soNew;
  // The name has underscores of its own; only the last two separate start and end. Here 1..4
  // becomes "aaaa" and 5..10 becomes "t", and the original resumes at base 11.
  EXPECT_EQ(soSequence(soNew, "chr_Un_gl1"), "aaaat" + tree.soY.substr(10));
  EXPECT_EQ(soSequence(soNew, "chrZ"), tree.soZ);
  // The header keeps its description, and the edits appear in reference order even though the ace
  // file lists 5..10 first.
  EXPECT_NE(soNew.find(">chr_Un_gl1 some description\naaaa\nt\n"), std::string::npos) << soNew;
  // both spellings of ref.fa are one file: its three sequences name the new
  // file once each; the unedited file keeps its name.  The files come in the
  // order of their inode numbers.
  struct stat statRef {}, statOther {};
  // Inode numbers decide which file's lines come first in new.fof, so both are read here rather
  // than assumed.
  ASSERT_EQ(stat((tree.soWork_ + "/ref.fa").c_str(), &statRef), 0);
  ASSERT_EQ(stat((tree.soWork_ + "/other.fa").c_str(), &statOther), 0);
  const std::string soRefLines = "chrX ref.fa.new\nchr_Un_gl1 ref.fa.new\nchrZ ref.fa.new\n";
  const std::string soOtherLine = "chrO other.fa\n";
  EXPECT_EQ(soReadWholeFile(tree.soWork_ + "/new.fof"),
            statRef.st_ino < statOther.st_ino ? soRefLines + soOtherLine : soOtherLine + soRefLines);
  // A file with no edits gets no .new copy.
  EXPECT_FALSE(bPathExists(tree.soWork_ + "/other.fa.new"));
  // Each sequence of an edited file is reported as changed or unchanged, in file order, before the
  // new file is closed.
  EXPECT_NE(r.soErr.find("chrX changed\nchr_Un_gl1 changed\nchrZ unchanged\nclosing new fasta, ref.fa.new\ndone"),
            std::string::npos)
      << r.soErr;

  // a second run while the new file exists is refused
  const sorvelRun rAgain = tree.rewrite({"b.ace.1"});
  // The existing ref.fa.new makes the run stop with status 1 rather than overwrite it.
  EXPECT_EQ(rAgain.nStatus, 1);
  EXPECT_NE(rAgain.soErr.find("ref.fa.new already exists.  If you really want to overwrite it"), std::string::npos);
}

// Each case gets a fresh tree and one ace file, and must end with status 1 and its message. A
// contig name must read <reference>_<start>_<end> with nonempty fields, a numeric start and 1 <=
// start <= end. Regions 100..200 and 150..250 overlap. Region 290..310 runs past the 300 bases of
// chrX. chrQ is in no listed file, and it is reported even though chrZ_1_2 could be applied.
TEST(RewriteReference, RefusedContigNamesOverlapsAndEditsItCannotApply) {
  struct badCase {
    std::vector<std::pair<std::string, std::string>> aContigs;
    const char* szMessage;
  };
  const badCase aCases[] = {
      {{{"chrX", "a"}}, "but this one is not, can't find underscore: chrX"},
      {{{"chr1_5", "a"}}, "can't find second to last underscore: chr1_5"},
      {{{"_5_10", "a"}}, "since one of these fields is length 0: _5_10"},
      {{{"chr1__10", "a"}}, "since one of these fields is length 0: chr1__10"},
      {{{"chr1_x_10", "a"}}, "since (start pos) is not numeric: chr1_x_10"},
      {{{"chrX_10_5", "a"}}, "since (start pos) is after (end pos): chrX_10_5"},
      {{{"chrX_0_5", "a"}}, "since (start pos) is below 1: chrX_0_5"},
      {{{"chrX_100_200", "a"}, {"chrX_150_250", "c"}},
       "You have edited the same region more than once. chrX is edited from 100 to 200 by ace file"},
      {{{"chrX_290_310", "a"}}, "premature end of sequence (found > character) while trying to write bases from 311 "
                                "to the end but stopped at 300"},
      // an edit of a sequence no listed file holds is reported, not lost
      {{{"chrQ_1_5", "a"}, {"chrZ_1_2", "g"}},
       "these edits were not applied, since no FASTA file of refs.fof holds their reference sequence:\nchrQ 1 to 5 of "},
  };
  for (const badCase& c : aCases) {
    referenceTree tree;
    tree.writeFile("work/e.ace", soAce(c.aContigs));
    const sorvelRun r = tree.rewrite({"e.ace"});
    SCOPED_TRACE(c.szMessage);
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find(c.szMessage), std::string::npos) << r.soErr;
  }
}

}  // namespace

#include "assemblySaveHooks.h"
#include "rewriteReference.h"

namespace {

// The save hook goes through pConversionsTestParameters, whose filFileToAppendNewAceFileName_
// names the list to append to. Two calls with the same file give two lines, so nothing is merged.
TEST(RewriteReference, TheSaveAppendsTheAceFileToTheList) {
  sorvelParameters* pCP = pConversionsTestParameters();
  sorvelTestTree tree;
  mkdir((tree.soRoot_ + "/p").c_str(), 0700);
  mkdir((tree.soRoot_ + "/p/q").c_str(), 0700);
  const std::string soSaved = tree.soRoot_ + "/p/q/x.ace.2";
  tree.writeFile("p/q/x.ace.2", "saved\n");
  tree.writeFile("p/q/x.ace.3", "saved\n");
  // Sets the list file that the hook installed on the next line appends to.
  pCP->filFileToAppendNewAceFileName_ = (tree.soRoot_ + "/edited.fof").c_str();
  installRewriteReferenceHook();
  getAssemblySaveHooks().pfnWriteToRewriteReferenceFile(soSaved.c_str());
  getAssemblySaveHooks().pfnWriteToRewriteReferenceFile(soSaved.c_str());
  EXPECT_EQ(soReadWholeFile(tree.soRoot_ + "/edited.fof"), "EDITED " + soSaved + "\nEDITED " + soSaved + "\n");
  // a relative list name is taken from two directories up
  const std::string soHere = tree.soRoot_ + "/p/q";
  char szOld[4096];
  ASSERT_TRUE(getcwd(szOld, sizeof(szOld)));
  ASSERT_EQ(chdir(soHere.c_str()), 0);
  // Called directly with a relative ace name and a relative list name. The ace path is made
  // absolute from the current directory p/q, and rel.fof lands two directories up, at the root.
  writeToRewriteReferenceFile("x.ace.3", "rel.fof");
  // Restores the working directory before the checks, so a failed expectation cannot leave later
  // tests in p/q.
  ASSERT_EQ(chdir(szOld), 0);
  EXPECT_EQ(soReadWholeFile(tree.soRoot_ + "/rel.fof"), "EDITED " + soHere + "/x.ace.3\n");
}

}  // namespace

namespace {

// A reference list that cannot be opened for writing (its directory does not exist) and one that
// does not exist for reading are each named in the error. Neither case may leave new.fof behind.
TEST(RewriteReference, ListsThatCannotBeOpenedAreNamed) {
  struct listCase {
    const char* szReferenceFOF;
    const char* szNewReferenceFOF;
    const char* szMessage;
  };
  const listCase aCases[] = {
      {"refs.fof", "no_such_dir/new.fof", "could not open file new reference fof: no_such_dir/new.fof due to error "},
      {"missing.fof", "new.fof", "could not open file old reference fof: missing.fof due to error "},
  };
  for (const listCase& c : aCases) {
    SCOPED_TRACE(c.szMessage);
    referenceTree tree;
    tree.writeFile("work/e.ace", soAce({{"chrX_1_5", "a"}}));
    // aces.fof is written here because these runs pass their own list names instead of going
    // through rewrite.
    tree.writeFile("work/aces.fof", "EDITED " + tree.soWork_ + "/e.ace\n");
    const sorvelRun r = tree.run({"-rewriteReference", "-referenceFOF", c.szReferenceFOF, "-newReferenceFOF",
                                  c.szNewReferenceFOF, "-aceFileFOF", "aces.fof"});
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find(c.szMessage), std::string::npos) << r.soErr;
    EXPECT_FALSE(bPathExists(tree.soWork_ + "/new.fof"));
  }
}

}  // namespace
