/*
 * Compares each SNP-annotated chromosome text in the current directory with the file of the same
 * name in another directory, printing a window around every difference next to a reference text.
 * Each file is read into a string where index 1 holds the first base. One pass collects runs of
 * deletion letters in each text, a second pairs runs that are the same deletion shifted, and a
 * third prints the differences not covered by a paired run. The deletion table is filled first, in
 * doIt.
 */
#include "diffChromosomes.h"

#include <algorithm>
#include <cstdio>

#include "commandLine.h"
#include "genomeFiles.h"
#include "soAddCommas.h"

namespace {

const char szSource[] = "diffChromosomes";

// This tool's own table of deletion letters.
bool bIsDeletionHere[256];

// The header line is skipped and the other lines are joined after a leading space, so base i sits
// at soText[i].
void readChromosomeText(const std::string& soPath, std::string& soText, int nLine) {
  FILE* pFile = pOpenOrThrow(soPath, "r", szSource, nLine);
  soText.assign(1, ' ');
  std::string soLine;
  bool bFirst = true;
  while (bReadWholeLine(pFile, soLine)) {
    if (bFirst) {
      bFirst = false;
      continue;
    }
    stripTrailingWhitespace(soLine);
    soText += soLine;
  }
  std::fclose(pFile);
}

typedef std::vector<diffChromosomes::deletion> deletionList;

// Records [n1RunStart, nEnd) as a run: a run opened at 10 and closed at 13 has length 3 and covers
// 10 to 12.
void closeRun(bool& bInRun, int& n1RunStart, int nEnd, deletionList& aList) {
  if (!bInRun) return;
  diffChromosomes::deletion d;
  d.n1Start = n1RunStart;
  d.nLength = nEnd - n1RunStart;
  aList.push_back(d);
  bInRun = false;
}

// Advances the cursor past runs that cannot cover position i; true when the
// run under the cursor is matched and covers i.
bool bCoveredByMatchedRun(const deletionList& aList, size_t& nCursor, int i) {
  // Runs are sorted and never overlap, and i only grows between calls, so the cursor never moves
  // back.
  while (nCursor < aList.size() &&
         (!aList[nCursor].bMatched || aList[nCursor].n1Start + aList[nCursor].nLength - 1 < i))
    ++nCursor;
  if (nCursor >= aList.size()) return false;
  const diffChromosomes::deletion& d = aList[nCursor];
  return d.n1Start <= i && i <= d.n1Start + d.nLength - 1;
}

void printWindowLine(const std::string& soMine, const std::string& soOther, int nFrom, int nTo) {
  for (int n = nFrom; n <= nTo; ++n) {
    const char c = soMine[(size_t)n];
    if (c == soOther[(size_t)n])
      std::fputc(c, stdout);
    else
      std::printf("%s%c%s", "\033[35m", c, "\033[m\033(B");
  }
  std::fputc('\n', stdout);
}

}  // namespace

void diffChromosomes::setDeletionTable() {
  for (bool& b : bIsDeletionHere) b = false;
  for (const char c : std::string("EFIJ")) bIsDeletionHere[(unsigned char)c] = true;
}

void diffChromosomes::doIt() {
  setDeletionTable();
  std::vector<std::string> aChromosomes;
  // Chromosomes 1 to 22 are compared first, then M, X and Y.
  for (int n = 1; n <= 22; ++n) aChromosomes.push_back("snp_chr" + std::to_string(n) + ".fa");
  for (const char* sz : {"snp_chrM.fa", "snp_chrX.fa", "snp_chrY.fa"}) aChromosomes.push_back(sz);
  for (const std::string& soName : aChromosomes) compareOneChromosome(soName);
  std::fflush(stdout);
}

void diffChromosomes::compareOneChromosome(const std::string& soName) {
  std::fprintf(stderr, "working on %s\n", soName.c_str());
  readChromosomeText(soName, soHere_, 100);
  readChromosomeText(soOtherDirectory_ + "/" + soName, soThere_, 101);
  // Dropping the first four characters gives the reference name, so snp_chr1.fa is read from
  // ../../chr1.fa.
  readChromosomeText("../../" + soName.substr(4), soOrig_, 102);
  if (soHere_.size() != soThere_.size() || soHere_.size() != soOrig_.size())
    std::printf("warning:  length difference.  here: %s there: %s orig: %s\n",
                soAddCommas((long)soHere_.size()).data(), soAddCommas((long)soThere_.size()).data(),
                soAddCommas((long)soOrig_.size()).data());
  const int L = (int)std::min(soHere_.size(), soThere_.size());
  // The loops read index L, one past the last base of the shorter text, so this sentinel is read
  // there. When the lengths agree, both texts hold 'N' there, which closes any run still open.
  soHere_ += 'N';
  soThere_ += 'N';

  deletionList aHere, aThere;
  bool bInHere = false, bInThere = false;
  int nHereStart = 0, nThereStart = 0;
  for (int i = 1; i <= L; ++i) {
    const char cHere = soHere_[(size_t)i];
    const char cThere = soThere_[(size_t)i];
    // A run covers only positions where the texts differ, so a matching position ends both runs.
    if (cHere == cThere) {
      closeRun(bInHere, nHereStart, i, aHere);
      closeRun(bInThere, nThereStart, i, aThere);
      continue;
    }
    if (!bInHere && bIsDeletionHere[(unsigned char)cHere]) {
      bInHere = true;
      nHereStart = i;
    } else if (bInHere && !bIsDeletionHere[(unsigned char)cHere]) {
      closeRun(bInHere, nHereStart, i, aHere);
    }
    if (!bInThere && bIsDeletionHere[(unsigned char)cThere]) {
      bInThere = true;
      nThereStart = i;
    } else if (bInThere && !bIsDeletionHere[(unsigned char)cThere]) {
      closeRun(bInThere, nThereStart, i, aThere);
    }
  }
  auto byStart = [](const deletion& a, const deletion& b) { return a.n1Start < b.n1Start; };
  std::stable_sort(aHere.begin(), aHere.end(), byStart);
  std::stable_sort(aThere.begin(), aThere.end(), byStart);

  auto soWithoutDeletions = [](const std::string& so) {
    std::string soOut;
    for (const char c : so)
      if (!bIsDeletionHere[(unsigned char)c]) soOut += c;
    return soOut;
  };
  for (size_t h = 0; h < aHere.size(); ++h) {
    deletion& H = aHere[h];
    // the there-run with the largest start not after H's
    auto it = std::upper_bound(aThere.begin(), aThere.end(), H, byStart);
    if (it == aThere.begin()) continue;
    deletion& T = *(it - 1);
    if (T.nLength != H.nLength || H.n1Start - T.n1Start > 50 || T.bMatched) continue;
    // The piece spans from T's start to H's end. For example, T at 100 and H at 104, both of
    // length 3, give n = 7, positions 100 to 106. If the pieces are equal once deletion letters
    // are removed, both texts hold the same deletion placed differently.
    const int n = H.n1Start + H.nLength - T.n1Start;
    const std::string soHerePiece = soHere_.substr((size_t)T.n1Start, (size_t)n);
    const std::string soTherePiece = soThere_.substr((size_t)T.n1Start, (size_t)n);
    if (soWithoutDeletions(soHerePiece) != soWithoutDeletions(soTherePiece)) continue;
    H.bMatched = T.bMatched = true;
    H.nMatchingIndex = (int)(it - 1 - aThere.begin());
    T.nMatchingIndex = (int)h;
  }

  size_t nHereCursor = 0, nThereCursor = 0;
  for (int i = 1; i <= L; ++i) {
    if (soHere_[(size_t)i] == soThere_[(size_t)i]) continue;
    const bool bHereCovered = bCoveredByMatchedRun(aHere, nHereCursor, i);
    const bool bThereCovered = bCoveredByMatchedRun(aThere, nThereCursor, i);
    if (bHereCovered || bThereCovered) continue;
    const int nFrom = std::max(1, i - 25);
    const int nTo = std::min(L, i + 25);
    std::printf("\ndiscrepancy at %s %s\n", soName.c_str(), soAddCommas((long)i).data());
    printWindowLine(soHere_, soThere_, nFrom, nTo);
    printWindowLine(soThere_, soHere_, nFrom, nTo);
    // The reference has no sentinel and may be shorter, so its slice stops at its last index; a
    // blank line is printed when it ends at or before nFrom.
    if ((int)soOrig_.size() > nFrom) {
      const int nOrigTo = std::min(nTo, (int)soOrig_.size() - 1);
      std::printf("%.*s\n", nOrigTo - nFrom + 1, soOrig_.data() + nFrom);
    } else {
      std::printf("\n");
    }
    // Scanning resumes after the window, so differences already shown are not reported again.
    i = nTo;
  }
}

void runDiffChromosomes(const commandLineOptions& options) {
  // The option's value names the other directory.
  diffChromosomes mode(options.soValue(eOptDiffChromosomes));
  mode.doIt();
}
