// The search for potential joins across one contig-end pair: both ends go
// to FASTA files, the comparison program trindle aligns them, and each
// alignment it finds becomes one annotated line of the run's output file.

#include "contigEndPairJoins.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "assemblyView.h"
#include "contig.h"
#include "contigEndPair.h"
#include "modelParameters.h"
#include "pointerVectorSort.h"
#include "runProgramAndWait.h"
#include "seqMatch.h"
#include "soFormat.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "contigEndPair";

// This word goes into the FASTA file names and headers, the names expected back from trindle, and
// the printed output, so all of them agree.
const char* szFileEndWord(int nWhichEnd) {
  if (nWhichEnd == nLeftGap) return "left";
  if (nWhichEnd == nRightGap) return "right";
  return "unknown";
}

// Builds a suffix for error messages naming this source and the number it is given.
RWCString soSourceLine(int nLine) {
  RWCString so;
  so += soFormat("\n(File '%s', line %d)", szSource, nLine);
  return so;
}

RWCString soSourceLine2(int nLine) {
  RWCString so;
  so += soFormat("\nError from file %s line %d\n", szSource, nLine);
  return so;
}

// The side of the match that lies in the contig (the match's canonical
// order of sides need not be the pair's order of contigs).
int nSideOfContig(const seqMatch* pMatch, Contig* pContig, int nPreferred) {
  // Returns the preferred side if it holds the contig, or else the other side. If neither side
  // holds it, the assertion is thrown.
  if (pMatch->pContig_[nPreferred] == pContig) return nPreferred;
  if (pMatch->pContig_[1 - nPreferred] == pContig) return 1 - nPreferred;
  throwFailedAssertion(szSource, __LINE__, "pSeqMatch->pContig_[ n ] == pContig_[ n ]");
}

// Joins annotation words with underscores: "" plus lowerScore gives "lowerScore", and adding
// discrepancy then gives "lowerScore_discrepancy".
void appendWord(RWCString& soAnnotation, const char* szWord) {
  if (!soAnnotation.isNull()) soAnnotation += "_";
  soAnnotation += szWord;
}

}  // namespace

// Works in two passes. The first finds, for each contig, the span from its gap end to N bases past
// its high-quality edge, and keeps the longer length. The second writes both ends with one common
// length, the longer span plus 500, each clipped to its contig.
void writeContigEndsToFastaFiles(contigEndPair* pPair, const RWCString& soDirectory) {
  const int N = pModelParameters()->nPotentialJoinThisManyHighQualityBases_;
  int aStart[2] = {0, 0}, aEnd[2] = {0, 0};
  int nLongest = 0;
  for (int i = 0; i < 2; ++i) {
    Contig* pContig = pPair->pContig_[i];
    const int U = pContig->nGetUnpaddedEndIndex();
    // A right end runs from N bases before the high-quality end to the last base. A left end runs
    // from base 1 to N bases past the high-quality start.
    if (pPair->nWhichEnd_[i] == nRightGap) {
      aStart[i] = nHighQualityEndOrLength(pContig) - N;
      aEnd[i] = U;
    } else {
      aStart[i] = 1;
      aEnd[i] = nHighQualityStartOr1(pContig) + N;
    }
    aStart[i] = std::max(aStart[i], 1);
    aEnd[i] = std::min(aEnd[i], U);
    if (aEnd[i] < aStart[i])
      throw InputDataError(pContig->soGetName() + " does not appear large enough to do an alignment" + soSourceLine(612));
    nLongest = std::max(nLongest, aEnd[i] - aStart[i] + 1);
  }
  // With N = 300, a right end whose high-quality part ends at 4800 in a 5000-base contig spans
  // 4500..5000, which is 501 bases. A left end starting high quality at 40 spans 1..340. So L =
  // 1001, and the ends written are 4000..5000 and 1..1001.
  const int L = nLongest + 500;
  for (int i = 0; i < 2; ++i) {
    Contig* pContig = pPair->pContig_[i];
    const int U = pContig->nGetUnpaddedEndIndex();
    int nFirst, nLast;
    if (pPair->nWhichEnd_[i] == nRightGap) {
      nFirst = std::max(U - L + 1, 1);
      nLast = U;
    } else {
      nFirst = 1;
      nLast = std::min(L, U);
    }
    if (nLast < nFirst) throwFailedAssertion(szSource, __LINE__, "nUnpaddedStart <= nUnpaddedEnd");
    // The first written base is kept, so that 1-based positions in trindle's output can be turned
    // back into contig positions.
    pPair->nUnpaddedStartOfEnd_[i] = nFirst;
    const char* szEnd = szFileEndWord(pPair->nWhichEnd_[i]);
    pPair->soFastaFile_[i] = soDirectory + pContig->soGetName() + "_" + szEnd + ".fa";
    RWCString soBases;
    pContig->appendPartOfUnpaddedConsensus(soBases, false, nFirst, nLast);
    FILE* pFile = fopen(pPair->soFastaFile_[i].data(), "w");
    if (!pFile)
      throw InputDataError("could not open file " + pPair->soFastaFile_[i] + " due to error " + strerror(errno) +
                           soSourceLine2(668));
    // The header names the contig and end, matching the names the parser checks later. Bases
    // follow at 50 per line.
    bool bOK = fprintf(pFile, ">%s-%s\n", pContig->soGetName().data(), szEnd) >= 0;
    for (int n = 0; bOK && n < soBases.length(); n += 50) {
      const int nChars = std::min(50, soBases.length() - n);
      bOK = fwrite(soBases.data() + n, 1, static_cast<size_t>(nChars), pFile) == static_cast<size_t>(nChars) &&
            fputc('\n', pFile) != EOF;
    }
    // errno is saved before fclose, so a failed write reports its own error rather than one fclose
    // may set.
    const int nErrno = errno;
    if (fclose(pFile) != 0 || !bOK)
      throw SysRequestFailed("could not write file " + pPair->soFastaFile_[i] + ": " + strerror(bOK ? errno : nErrno));
  }
}

// Writes the two ends, runs trindle on them, and sends its standard output to a .cross file named
// after both contigs and the run's date-time setting.
void runTrindleOnThisCEP(contigEndPair* pPair, const RWCString& soDirectory) {
  sorvelParameters* p = pModelParameters();
  pPair->soTrindleOutputFile_ = soDirectory + pPair->pContig_[0]->soGetName() + "_" + pPair->pContig_[1]->soGetName() +
                                "_" + p->soContigEndRepairDateTime_ + ".cross";
  writeContigEndsToFastaFiles(pPair, soDirectory);
  // This string is used only for the log line and the error message; the program is actually run
  // from the word list below.
  const RWCString soCommand = p->filFullPathnameOfTrindle_ + " " + pPair->soFastaFile_[0] + " " +
                              pPair->soFastaFile_[1] + " -tags " + p->soPotentialJoinTrindleOptions_ + " >" +
                              pPair->soTrindleOutputFile_;
  fprintf(stderr, "about to run %s\n", soCommand.data());
  // the same words as the command, given to the program without a shell
  std::vector<std::string> aArgv = aWordsOfProgramSetting(p->filFullPathnameOfTrindle_.data());
  aArgv.push_back(pPair->soFastaFile_[0].data());
  aArgv.push_back(pPair->soFastaFile_[1].data());
  aArgv.push_back("-tags");
  for (const std::string& so : aWordsOfProgramSetting(p->soPotentialJoinTrindleOptions_.data())) aArgv.push_back(so);
  // A nonzero status throws, and the message includes the command so it can be rerun by hand.
  const int nStatus = nRunProgramAndWaitWithOutputTo(aArgv, pPair->soTrindleOutputFile_.data());
  if (nStatus != 0)
    throw InputDataError("Something went wrong running " + soCommand + "  Gave error code " + soGetErrno() +
                         " To debug, try running this command from the command line" + soSourceLine(216));
}

// Turns each ALIGNMENT line of the trindle output into a seqMatch in contig coordinates. Any line
// it cannot read, or whose names or positions do not fit this pair, throws.
void parseTrindleOutputToFindPotentialJoins(contigEndPair* pPair, RWTPtrOrderedVector<seqMatch>& aMatches) {
  std::ifstream in(pPair->soTrindleOutputFile_.data());
  if (!in)
    throw InputDataError("could not open file " + pPair->soTrindleOutputFile_ + " due to error " + strerror(errno) +
                         soSourceLine2(230));
  const RWCString soQueryName =
      pPair->pContig_[0]->soGetName() + "-" + szFileEndWord(pPair->nWhichEnd_[0]);
  const RWCString soSubjectName =
      pPair->pContig_[1]->soGetName() + "-" + szFileEndWord(pPair->nWhichEnd_[1]);
  std::string soLine;
  while (std::getline(in, soLine)) {
    if (soLine.compare(0, 9, "ALIGNMENT") != 0) continue;
    char szToken[100] = "";
    // The first scan only reads the token after the query's parenthesised count. A "C" there means
    // the subject side is complemented.
    if (sscanf(soLine.c_str(), "ALIGNMENT %*d %*f %*f %*f %*s %*d %*d (%*d) %99s", szToken) != 1)
      throw InputDataError(RWCString("line should have been trindle format starting with ALIGNMENT but instead was: ") +
                           soLine.c_str() + "\n");
    const bool bComplemented = strcmp(szToken, "C") == 0;
    int nScore = 0, nQueryStart = 0, nQueryEnd = 0, nQueryAfter = 0, nSubjectAfter = 0, nP1 = 0, nP2 = 0;
    float fSubs = 0, fDels = 0, fIns = 0;
    char szQuery[100] = "", szSubject[100] = "";
    int nFields = 0;
    // The two layouts differ in the subject part: complemented lines give "(count) start end", and
    // plain lines give "start end (count)". Both layouts fill twelve fields when complete.
    if (bComplemented)
      nFields = sscanf(soLine.c_str(), "ALIGNMENT %d %f %f %f %99s %d %d (%d) C %99s (%d) %d %d", &nScore, &fSubs,
                       &fDels, &fIns, szQuery, &nQueryStart, &nQueryEnd, &nQueryAfter, szSubject, &nSubjectAfter,
                       &nP1, &nP2);
    else
      nFields = sscanf(soLine.c_str(), "ALIGNMENT %d %f %f %f %99s %d %d (%d) %99s %d %d (%d)", &nScore, &fSubs,
                       &fDels, &fIns, szQuery, &nQueryStart, &nQueryEnd, &nQueryAfter, szSubject, &nP1, &nP2,
                       &nSubjectAfter);
    if (nFields != 12) {
      RWCString so = RWCString("line should have been trindle format starting with ALIGNMENT but instead was: ") +
                     soLine.c_str();
      so += soFormat(" which only had %d tokens\n", nFields < 0 ? 0 : nFields);
      throw InputDataError(so);
    }
    // The names must be the FASTA headers written for this pair, in this order, query first.
    if (soQueryName != szQuery) throwFailedAssertion(szSource, __LINE__, "soQueryName == soContig1Name");
    if (soSubjectName != szSubject) throwFailedAssertion(szSource, __LINE__, "soSubjectName == soContig2Name");
    // positions must lie in the contig ends that were compared
    const int nQueryRoom = pPair->pContig_[0]->nGetUnpaddedEndIndex() - pPair->nUnpaddedStartOfEnd_[0] + 1;
    const int nSubjectRoom = pPair->pContig_[1]->nGetUnpaddedEndIndex() - pPair->nUnpaddedStartOfEnd_[1] + 1;
    if (std::min({nQueryStart, nQueryEnd, nP1, nP2}) < 1 || std::max(nQueryStart, nQueryEnd) > nQueryRoom ||
        std::max(nP1, nP2) > nSubjectRoom)
      throw InputDataError(RWCString("the comparison gave positions outside the contig ends on line: ") +
                           soLine.c_str() + "\n");
    // The three rates are treated as percentages: 1.2, 0.4 and 0.0 give 98.4.
    const double dSimilarity = 100.0 - fSubs - fDels - fIns;
    seqMatch* pMatch = nullptr;
    try {
      // Positions become contig positions as first written base + position - 1. With the end
      // written from 4000, position 950 becomes 4949.
      pMatch = new seqMatch(pPair->pContig_[0], pPair->pContig_[1], pPair->nUnpaddedStartOfEnd_[0] + nQueryStart - 1,
                            pPair->nUnpaddedStartOfEnd_[1] + nP1 - 1, pPair->nUnpaddedStartOfEnd_[0] + nQueryEnd - 1,
                            pPair->nUnpaddedStartOfEnd_[1] + nP2 - 1, bComplemented,
                            static_cast<float>(dSimilarity), 0, 0);
    } catch (const ExceptionBase& e) {
      // start and end in an order the match cannot take
      throw InputDataError(e.soMessage_ + "\non line: " + soLine.c_str() + "\n");
    }
    pMatch->nScore_ = nScore;
    const bool bSameKind = pPair->nWhichEnd_[0] == pPair->nWhichEnd_[1];
    // Joining two ends of the same kind (left to left, or right to right) needs a complemented
    // match, and ends of different kinds need a plain one. Any other match is marked
    // wrongOrientation.
    if ((!bComplemented && bSameKind) || (bComplemented && !bSameKind)) pMatch->soComment_ = "wrongOrientation";
    aMatches.append(pMatch);
  }
}

// Orders higher scores first; equal scores compare as 0.
int nCompareSeqMatchesByScore(seqMatch** ppA, seqMatch** ppB) {
  if ((*ppA)->nScore_ < (*ppB)->nScore_) return 1;
  if ((*ppA)->nScore_ > (*ppB)->nScore_) return -1;
  return 0;
}

// Ranks the matches by score and marks every match but the best as lowerScore. It adds
// matchNotToGap, once per match, when a match fails to span the high-quality edge at either
// contig's gap end, and discrepancy when the match has a serious one. The best match is marked
// "do" only if it gained no other word. An empty list is left untouched.
void annotatePotentialJoins(contigEndPair* pPair, RWTPtrOrderedVector<seqMatch>& aMatches) {
  if (aMatches.length() == 0) return;
  // The stable sort keeps trindle's order among equal scores, so the first of several ties is the
  // one that can become "do".
  stableSortPointerVector(aMatches, [](seqMatch* a, seqMatch* b) { return nCompareSeqMatchesByScore(&a, &b) < 0; });
  for (int n = 1; n < aMatches.length(); ++n) appendWord(aMatches[n]->soComment_, "lowerScore");
  for (int n = 0; n < aMatches.length(); ++n) {
    seqMatch* pMatch = aMatches[n];
    for (int j = 0; j < 2; ++j) {
      Contig* pContig = pPair->pContig_[j];
      const int nSide = nSideOfContig(pMatch, pContig, j);
      const int e = pPair->nWhichEnd_[j] == nLeftGap ? nHighQualityStartOr1(pContig) : nHighQualityEndOrLength(pContig);
      const int a = pMatch->nUnpaddedStartConsPos_[nSide], b = pMatch->nUnpaddedEndConsPos_[nSide];
      if (e < std::min(a, b) || e > std::max(a, b)) {
        appendWord(pMatch->soComment_, "matchNotToGap");
        break;
      }
    }
    if (pMatch->bHasASeriousDiscrepancy()) appendWord(pMatch->soComment_, "discrepancy");
  }
  if (aMatches[0]->soComment_.isNull()) aMatches[0]->soComment_ = "do";
}

// Prints one line per match to the run output. Each line gives the annotation, score and
// similarity, then each contig's name, end and low..high positions in the pair's contig order,
// then C or U for complemented or not.
void printPotentialJoins(contigEndPair* pPair, RWTPtrOrderedVector<seqMatch>& aMatches) {
  FILE* pOut = pModelRunOutput();
  for (int n = 0; n < aMatches.length(); ++n) {
    const seqMatch* pMatch = aMatches[n];
    char szSimilarity[32];
    snprintf(szSimilarity, sizeof(szSimilarity), "%3.0f", pMatch->fPercentSimilarity_);
    // Rounding could print 100 for a match that is not exact, such as 99.6. Such a value is shown
    // as " 99", so "100" appears only for a perfect match.
    if (pMatch->fPercentSimilarity_ < 100.0f && strcmp(szSimilarity, "100") == 0) strcpy(szSimilarity, " 99");
    // Sides are matched to the pair's contigs, so the first contig is printed first whatever the
    // match's own side order.
    const int nSide0 = nSideOfContig(pMatch, pPair->pContig_[0], 0);
    const int nSide1 = 1 - nSide0;
    const int a0 = pMatch->nUnpaddedStartConsPos_[nSide0], b0 = pMatch->nUnpaddedEndConsPos_[nSide0];
    const int a1 = pMatch->nUnpaddedStartConsPos_[nSide1], b1 = pMatch->nUnpaddedEndConsPos_[nSide1];
    fprintf(pOut, "ALIGNMENT %s %d %3s %s %s %d %d %s %s %d %d %c\n", pMatch->soComment_.data(), pMatch->nScore_,
            szSimilarity, pPair->pContig_[0]->soGetName().data(), szFileEndWord(pPair->nWhichEnd_[0]),
            std::min(a0, b0), std::max(a0, b0), pPair->pContig_[1]->soGetName().data(),
            szFileEndWord(pPair->nWhichEnd_[1]), std::min(a1, b1), std::max(a1, b1),
            pMatch->bComplemented_ ? 'C' : 'U');
  }
}

// Does nothing unless cleanup is set. Otherwise it removes the two FASTA files, trindle's output,
// and a .log file beside the first FASTA file. Names left empty are skipped. rmdir removes the
// directory only once it is empty.
void cleanUpFromTrindle(contigEndPair* pPair, const RWCString& soDirectory) {
  if (!pModelParameters()->bPotentialJoinCleanUpTemporaryFiles_) return;
  for (const RWCString& so : {pPair->soFastaFile_[0], pPair->soFastaFile_[1], pPair->soTrindleOutputFile_})
    if (!so.isNull()) remove(so.data());
  if (!pPair->soFastaFile_[0].isNull()) remove((pPair->soFastaFile_[0] + ".log").data());
  if (!soDirectory.isNull()) rmdir(soDirectory.data());
}

void printPotentialJoinsOfContigEndPair(contigEndPair* pPair) {
  // Files that are removed afterwards go to a private directory; kept ones
  // (for looking into a comparison) to the current directory.
  RWCString soDirectory;
  // mkdtemp replaces the trailing XXXXXX in the template in place and creates the directory. The
  // result, with a slash added, becomes the prefix of every file name.
  if (pModelParameters()->bPotentialJoinCleanUpTemporaryFiles_) {
    char szTemplate[] = "/tmp/sorvelPotentialJoinsXXXXXX";
    if (!mkdtemp(szTemplate))
      throw SysRequestFailed(RWCString("could not make a directory for the comparison of contig ends: ") +
                             strerror(errno));
    soDirectory = RWCString(szTemplate) + "/";
  }
  // names of this run only, so that a failure part-way removes nothing else
  pPair->soFastaFile_[0] = pPair->soFastaFile_[1] = pPair->soTrindleOutputFile_ = "";
  RWTPtrOrderedVector<seqMatch> aMatches(0, "contigEndPair::printPotentialJoinsThisContigEndPair aMatches");
  // The steps must run in this order: the parser needs the output file and the written-end starts
  // set by the run, and printing needs the annotations.
  try {
    runTrindleOnThisCEP(pPair, soDirectory);
    parseTrindleOutputToFindPotentialJoins(pPair, aMatches);
    annotatePotentialJoins(pPair, aMatches);
    printPotentialJoins(pPair, aMatches);
  } catch (...) {
    // a failed comparison leaves no files or directory behind either
    aMatches.clearAndDestroy();
    cleanUpFromTrindle(pPair, soDirectory);
    throw;
  }
  aMatches.clearAndDestroy();
  cleanUpFromTrindle(pPair, soDirectory);
}

// Installs this function as the hook used for printing the potential joins of one contig-end pair.
void installContigEndPairJoins() { pfnPrintPotentialJoinsThisContigEndPair = printPotentialJoinsOfContigEndPair; }
