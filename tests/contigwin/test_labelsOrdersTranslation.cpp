// The texts of the window's state-showing menu items, the read order taken
// from the read-order file, and the protein translation of a whole
// consensus checked against EMBOSS transeq on the exported consensus.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "contigWinLabels.h"
#include "locatedFragment.h"
#include "windowTestSupport.h"

namespace {

// The labels are read first with the parameters as they stand, then with the two search flags set
// to each of their four combinations, each combination giving the subclone and strand labels their
// own suffix.
TEST(WindowLabels, NavigateMenuFollowsTheSearchSettings) {
  windowSettings keep;
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  navigateMenuLabels labels = getNavigateMenuLabels(pCP);
  EXPECT_EQ(labels.soLowConsensusQuality, "Low consensus quality (<=25 or 98)");
  EXPECT_EQ(labels.soHighQualityDiscrepancies, "High quality (>=40) discrepancies, > 5 bp from unaligned region");
  EXPECT_EQ(labels.soUnalignedHighQuality, "Unaligned high quality regions with >= 20 bases outside chimera tag");
  EXPECT_EQ(labels.soAutomaticTracePopup,
            "Toggle feature: when navigating to position on a read, pop up the trace (currently off)");
  EXPECT_EQ(labels.soAutomaticAllTracesPopup,
            "Toggle feature:  when navigating to consensus location, pop up all traces (currently off)");
  const struct {
    bool bLowQuality, bUnaligned;
    const char* szSuffix;
  } aCases[] = {
      {true, false, " (not counting unaligned ends of reads)"},  // the defaults
      {true, true, ""},
      {false, true, " (not counting low quality ends of reads)"},
      {false, false, " (not counting low quality ends of reads nor unaligned ends of reads)"},
  };
  // The loop overwrites both search flags, so they are saved here and put back after it, and the
  // trace-popup label below is read under the starting flags.
  const bool bSavedLow = pCP->bSearchFunctionsUseLowQualityEndsOfReads_;
  const bool bSavedUnaligned = pCP->bSearchFunctionsUseUnalignedEndsOfReads_;
  for (const auto& c : aCases) {
    pCP->bSearchFunctionsUseLowQualityEndsOfReads_ = c.bLowQuality;
    pCP->bSearchFunctionsUseUnalignedEndsOfReads_ = c.bUnaligned;
    labels = getNavigateMenuLabels(pCP);
    EXPECT_EQ(labels.soSingleSubclone, RWCString("Regions covered by only 1 subclone (or none at all)") + c.szSuffix);
    EXPECT_EQ(labels.soSingleStranded,
              RWCString("Regions covered by only 1 strand and only 1 chemistry (or none at all)") + c.szSuffix);
  }
  pCP->bSearchFunctionsUseLowQualityEndsOfReads_ = bSavedLow;
  pCP->bSearchFunctionsUseUnalignedEndsOfReads_ = bSavedUnaligned;
  // Setting the popup flag turns the label's trailing "(currently off)" into "(currently on)". The
  // flag is cleared again afterwards to match the off state checked above.
  pCP->bNavigateAutomaticTracePopup_ = true;
  EXPECT_EQ(getNavigateMenuLabels(pCP).soAutomaticTracePopup,
            "Toggle feature: when navigating to position on a read, pop up the trace (currently on)");
  pCP->bNavigateAutomaticTracePopup_ = false;
}

TEST(WindowLabels, DimProteinAndShowTagsLabelsMarkTheStateInForce) {
  windowSettings keep;
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const struct {
    bool bLow, bUnaligned;
    int nMarked;
  } aDim[] = {{false, true, 1}, {false, false, 0}, {true, false, 2}, {true, true, 3}};
  const char* aszPlain[] = {"Dim Nothing", "Dim Unaligned", "Dim Low Quality", "Dim Low Quality or Unaligned"};
  for (const auto& c : aDim) {
    pCP->bDimLowQualityEndsOfReads_ = c.bLow;
    pCP->bDimUnalignedEndsOfReads_ = c.bUnaligned;
    const dimMenuLabels labels = getDimMenuLabels(pCP);
    for (int n = 0; n < 4; ++n)
      EXPECT_EQ(labels.aso[n], (n == c.nMarked ? RWCString(">") : RWCString("")) + aszPlain[n]);
  }
  const struct {
    int nShow;
    const char* asz[3];
  } aProtein[] = {
      {0, {"Show Top Strand Protein Translation", "Show Bottom Strand Protein Translation",
           ">Don't Show Protein Translation"}},
      {1, {">Show Top Strand Protein Translation", "Show Bottom Strand Protein Translation",
           "Don't Show Protein Translation"}},
      {-1, {"Show Top Strand Protein Translation", ">Show Bottom Strand Protein Translation",
            "Don't Show Protein Translation"}},
  };
  // For the protein menu, 0 marks the "Don't Show" item, 1 the top strand and -1 the bottom
  // strand.
  for (const auto& c : aProtein) {
    const proteinMenuLabels labels = getProteinMenuLabels(c.nShow);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(labels.aso[n], c.asz[n]);
  }
  EXPECT_EQ(soShowSomeTagsLabel(true), "Some   Tags");
  EXPECT_EQ(soShowSomeTagsLabel(false), "Sh All Tags");
  RWCString soFilter, soProposed;
  // The filter and the proposed name both go in the ace file's directory, and the proposed file is
  // named after the contig. A bare file name, as in the next call, falls back to "./".
  getConsensusExportNames("/data/proj/p.ace.1", "c1", soFilter, soProposed);
  EXPECT_EQ(soFilter, "/data/proj/*.fasta");
  EXPECT_EQ(soProposed, "/data/proj/c1.fasta");
  getConsensusExportNames("p.ace.1", "c1", soFilter, soProposed);
  EXPECT_EQ(soProposed, "./c1.fasta");
}

TEST(WindowReadOrder, ReadsFollowTheReadOrderFileThenTheirNames) {
  windowFixture f("acgtacgtacgtacgtacgtacgtacgt");
  // mkdtemp replaces the XXXXXX in place, so the array has to be writable.
  char szDir[] = "/tmp/sorvelReadOrderXXXXXX";
  ASSERT_NE(mkdtemp(szDir), nullptr);
  const std::string soFile = std::string(szDir) + "/readOrder.txt";
  // The first line matches reads ending ".g1" and the second matches names starting "ref1". Reads
  // matching neither come after both groups.
  std::ofstream(soFile) << "*.g1\nref[1]*\n";
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->filShowReadsInAlignedReadsWindowOrderedByThisFile_ = soFile.c_str();
  // The regexps are built from whichever file is named at the time of the call, so the name has to
  // be set first.
  pCP->readFileToOrderReadsInAlignedReadsWindow();
  pCP->bShowReadsInAlignedReadsWindowOrderedByFile_ = true;
  // (in "ref[1]*" the brackets make a class: the line stands for ref1...)
  for (const char* sz : {"b.b1", "ref1x", "z.g1", "a.b1", "a.g1"}) f.model.pAddRead(sz, "acgt", 2);
  f.pOpen(5);
  ContigView* pView = f.pWin->pContigView_;
  std::vector<std::string> aNames;
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n)
    aNames.push_back(pView->pLocatedFragmentGet(n)->soGetName().data());
  // Within each group and among the unmatched reads, order is by name: a.g1 comes before z.g1, and
  // a.b1 before b.b1.
  EXPECT_EQ(aNames, (std::vector<std::string>{"a.g1", "z.g1", "ref1x", "a.b1", "b.b1"}));
  EXPECT_EQ(pView->cHowSorted_, 'f');
  EXPECT_EQ(std::string(f.pDisplay()->soMessageAtBottom_.data()), "reads are sorted by file " + soFile);
  // The compiled patterns live in the global parameters, so they are destroyed here so that no
  // other test sees this order.
  pCP->apReadOrderRegexp_.clearAndDestroy();
  unlink(soFile.c_str());
  rmdir(szDir);
}

// ---- the translation against EMBOSS ----

std::string soRunWithStatus(const std::string& soCommand, int& nStatus) {
  // popen runs the command through /bin/sh. nStatus is -1 when the pipe cannot be opened;
  // otherwise it is pclose's wait status, which is nonzero when the command fails or is not found.
  FILE* p = popen(soCommand.c_str(), "r");
  std::string so;
  if (!p) {
    nStatus = -1;
    return so;
  }
  char sz[4096];
  size_t n = 0;
  while ((n = fread(sz, 1, sizeof(sz), p)) > 0) so.append(sz, n);
  nStatus = pclose(p);
  return so;
}

// The sequences of a FASTA text, by name.
std::map<std::string, std::string> aFastaRecords(const std::string& soText) {
  // Sequence lines are joined under the most recent header, and any lines before the first header
  // go under the empty name.
  std::map<std::string, std::string> a;
  std::istringstream in(soText);
  std::string soLine, soName;
  while (std::getline(in, soLine)) {
    if (soLine.empty()) continue;
    if (soLine[0] == '>') {
      // The record's name is the text after '>' up to the first space. For example, ">Contig1_2 x"
      // has its space at 10, so it takes 9 characters and gives "Contig1_2".
      soName = soLine.substr(1, soLine.find(' ') == std::string::npos ? std::string::npos : soLine.find(' ') - 1);
      continue;
    }
    a[soName] += soLine;
  }
  return a;
}

// The residues are copied one by one from the view's array for this frame. Reversing them puts a
// bottom-strand frame in the order transeq writes it.
std::string soFrame(const ContigView& view, int nFrame, bool bReversed) {
  std::string so;
  for (int n = 0; n < view.apProteinTranslationArray_[nFrame]->length(); ++n)
    so += (*view.apProteinTranslationArray_[nFrame])[n];
  if (bReversed) so = std::string(so.rbegin(), so.rend());
  return so;
}

TEST(WindowTranslation, AllSixFramesEqualTranseqOnTheExportedConsensus) {
  int nStatus = 0;
  soRunWithStatus("transeq -h >/dev/null 2>&1", nStatus);
  // Without transeq the test is skipped rather than failed, since the probe's status is nonzero
  // when the command is missing.
  if (nStatus != 0) GTEST_SKIP() << "EMBOSS transeq is not installed";
  // Consensus lengths of each remainder by 3, with pads.
  for (int nUnpadded : {1201, 1202, 1203}) {
    // Seeding with the length makes each consensus the same on every run.
    std::mt19937 rng(static_cast<unsigned>(nUnpadded));
    std::string sCons;
    for (int n = 0; n < nUnpadded; ++n) {
      // About one position in nine gets a pad before its base. Pads are not counted in nUnpadded
      // and are left out of the exported FASTA.
      if (rng() % 9 == 0) sCons += '*';
      sCons += "acgt"[rng() % 4];
    }
    windowFixture f(sCons.c_str());
    char szDir[] = "/tmp/sorvelTranseqXXXXXX";
    ASSERT_NE(mkdtemp(szDir), nullptr);
    const std::string soFasta = std::string(szDir) + "/Contig1.fasta";
    f.model.pContig->writeUnpaddedSeqToFastaFile(soFasta.c_str(), "Contig1");
    const std::map<std::string, std::string> aTranseq =
        aFastaRecords(soRunWithStatus("transeq -sequence " + soFasta + " -outseq stdout -frame 6 -auto 2>/dev/null", nStatus));
    ASSERT_EQ(nStatus, 0);
    ASSERT_EQ(aTranseq.size(), 6u);
    unlink(soFasta.c_str());
    rmdir(szDir);

    const int L = nUnpadded;
    for (int nStrand : {1, -1}) {
      // The strand is read from the global parameter when the view is built, so a new view is made
      // for each strand.
      sorvelParameters::pGlobalSorvelParameters_->nShowProteinTranslation_ = nStrand;
      std::unique_ptr<ContigView> pView(f.model.pContig->pGetContigView(1, f.model.pContig->length()));
      for (int k = 1; k <= 3; ++k) {
        // transeq's frame k reads the triplets whose first base is at k, 3 + k, ...;
        // its frame -k the same triplets reverse-complemented, from the right.
        std::string soTop = aTranseq.at("Contig1_" + std::to_string(k));
        std::string soBottom = aTranseq.at("Contig1_" + std::to_string(3 + k));
        // transeq ends a frame with what it makes of a partial codon
        if ((L - (k - 1)) % 3 != 0) soTop.pop_back();
        // For reverse frames 2 and 3 the test always drops transeq's last residue.
        if (k > 1) soBottom.pop_back();
        if (nStrand == 1) {
          EXPECT_EQ(soFrame(*pView, k, false), soTop) << "frame " << k << " length " << L;
        } else {
          // our bottom frame -m holds the triplets whose right end is m from the contig's end
          int m = (L - (k + 2) + 1) % 3;
          if (m == 0) m = 3;
          EXPECT_EQ(soFrame(*pView, m, true), soBottom) << "frame -" << m << " length " << L;
        }
      }
    }
  }
}

}  // namespace
