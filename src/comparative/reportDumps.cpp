// The species alignment dump and the read alignment dump of the comparative
// report.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "assembly.h"
#include "autoReport.h"
#include "comparativeReads.h"
#include "contig.h"
#include "soAddCommas.h"
#include "soGetErrno.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

void autoReport::dumpSpeciesAlignment() {
  // parseSpecies runs once, before any contig is dumped with aArrayOfSpecies_.
  parseSpecies();
  for (int n = 0; n < pAssembly_->nNumContigs(); ++n) dumpSpeciesAlignmentForOneContig(pAssembly_->pGetContig(n));
}

void autoReport::dumpSpeciesAlignmentForOneContig(Contig* pContig) {
  // The previous contig's arrays are dropped first, so index k of each of the five arrays appended
  // below belongs to species k.
  deleteSpeciesArrays();
  const int L = pContig->nGetUnpaddedSeqLength();
  for (int k = 0; k < aArrayOfSpecies_.length(); ++k) {
    const RWCString& soSpecies = aArrayOfSpecies_[k];
    // There is one slot per unpadded consensus position. The start values '0', -1, false, null and
    // -1 mark a position that no read of the species covers, and printThisContig prints them as
    // they are.
    auto* pBases = new RWTValVector<char>((size_t)L, '0', "");
    auto* pQualities = new RWTValVector<signed char>((size_t)L, (signed char)-1, "");
    auto* pHQS = new RWTValVector<bool>((size_t)L, false,
                                        szLastingName(soSpecies + " bit array of high quality segment"));
    auto* pReads = new RWTPtrVector<LocatedFragment>((size_t)L, nullptr, "");
    auto* pPositions = new RWTValVector<int>(
        (size_t)L, -1, szLastingName(soSpecies + " RWTValVectorOfUnpaddedReadPositionsInDirectionOfSequencing"));
    apBasesOfSpecies_.append(pBases);
    apQualitiesOfSpecies_.append(pQualities);
    apHighQualitySegmentOfSpecies_.append(pHQS);
    apReadOfSpecies_.append(pReads);
    apReadPositionsOfSpecies_.append(pPositions);

    for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
      LocatedFragment* pRead = pContig->apLocatedFragment_[r];
      // Reads whose name lacks the species, and wholly unaligned reads, add nothing.
      if (!bNameContains(pRead, soSpecies) || pRead->bWholeReadUnaligned_) continue;
      bool bFirst = true;
      int nPos = 0;
      for (int p = pRead->nAlignClipStart_; p <= pRead->nAlignClipEnd_; ++p) {
        const Ntide nt = ntReadBase(pRead, p);
        // The first aligned column gets the read position from
        // nOrientedUnpaddedFragPosFromConsPos. After that, each non-pad read base steps it by 1,
        // or by -1 for a complemented read. For example, a complemented read starting at 300 gives
        // 299 at its next non-pad base.
        if (bFirst) {
          bFirst = false;
          nPos = pRead->nOrientedUnpaddedFragPosFromConsPos(pRead->nAlignClipStart_);
        } else if (!nt.bIsPad()) {
          nPos += pRead->bComplemented_ ? -1 : 1;
        }
        // Consensus pad columns are skipped only after nPos is updated, so read bases under
        // consensus pads still advance the read position.
        if (pContig->ntGetCons(p).bIsPad()) continue;
        // Subtracting one maps the unpadded index onto the zero-based slots of the L-long arrays.
        const int u = pContig->nUnpaddedIndex(p) - 1;
        const int q = nEffectiveQuality(nt.ucQuality_);
        const bool bA = bIsInHighQualitySegmentOfRead(pRead, p);
        // If the slot is empty, the read takes it. If the base matches, the kept read stays but
        // its quality and flag may rise. If the base differs, a read in its high-quality segment
        // beats one that is not; when both are alike, the higher average quality over an 11-wide
        // window wins, and a tie keeps the existing read.
        bool bTake = false;
        LocatedFragment* pChosen = (*pReads)[u];
        if (!pChosen) {
          bTake = true;
        } else if ((*pBases)[u] == nt.cBase_) {
          // A matching base keeps the chosen read and its position, and only raises the slot's
          // quality to the larger of the two.
          if (q > (*pQualities)[u]) (*pQualities)[u] = (signed char)q;
          if (bA) (*pHQS)[u] = true;
        } else {
          const bool bB = bIsInHighQualitySegmentOfRead(pChosen, p);
          if (bA && !bB)
            bTake = true;
          else if (bA == bB)
            bTake = pRead->fGetAverageQualityInWindow(p, 11) > pChosen->fGetAverageQualityInWindow(p, 11);
        }
        // Taking the slot overwrites all five arrays together, so base, quality, flag, read and
        // position always come from one read.
        if (bTake) {
          (*pBases)[u] = nt.cBase_;
          (*pQualities)[u] = (signed char)q;
          (*pHQS)[u] = bA;
          (*pReads)[u] = pRead;
          (*pPositions)[u] = nPos;
        }
      }
    }
  }
  printThisContig(pContig);
}

void autoReport::printThisContig(Contig* pContig) {
  const sorvelParameters* pCP = pModelParameters();
  FILE* pOut = pAutoReportOutput();
  // The user-defined start number is set before it is read. For example, nStart 1000 makes row i 0
  // print as "1,000", padded on the left to 12 characters.
  pContig->setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
  const int nStart = pContig->nUserDefinedStartNumber_;
  fprintf(pOut, "\n\nAutoReportPrintSpeciesAlignment {\n");
  fprintf(pOut, "CONTIG: %s\n\n", pContig->soGetName().data());
  const int nSpecies = aArrayOfSpecies_.length();
  // The species names head the columns, right-aligned in 10 characters.
  for (int k = 0; k < nSpecies; ++k) fprintf(pOut, " %10s", aArrayOfSpecies_[k].data());
  fprintf(pOut, "\n");
  const int L = pContig->nGetUnpaddedSeqLength();
  const int nNameChars = pCP->nAutoReportNumbersOfCharactersOfChosenReadNameToBePrinted_;
  char szNumber[32];
  for (int i = 0; i < L; ++i) {
    RWCString soLine = pCP->soAutoReportPrefix_ + " " + soAddCommas((long)i + nStart);
    soLine.padOnLeft(12);
    for (int k = 0; k < nSpecies; ++k) {
      const char c = (*apBasesOfSpecies_[k])[i];
      soLine += ' ';
      // Pad bases print as '-'.
      soLine += c == '*' ? '-' : c;
    }
    for (int k = 0; k < nSpecies; ++k) {
      // Empty slots keep their start quality of -1 and print it.
      snprintf(szNumber, sizeof(szNumber), " %2d", (int)(*apQualitiesOfSpecies_[k])[i]);
      soLine += szNumber;
    }
    // The columns always come in this order: bases, qualities, high-quality flags, then the
    // optional read positions, then the optional read names.
    for (int k = 0; k < nSpecies; ++k) soLine += (*apHighQualitySegmentOfSpecies_[k])[i] ? " 1" : " 0";
    if (pCP->bAutoReportPrintReadPositions_)
      for (int k = 0; k < nSpecies; ++k) {
        snprintf(szNumber, sizeof(szNumber), " %d", (*apReadPositionsOfSpecies_[k])[i]);
        soLine += szNumber;
      }
    if (pCP->bAutoReportPrintChosenReadName_)
      for (int k = 0; k < nSpecies; ++k) {
        LocatedFragment* pRead = (*apReadOfSpecies_[k])[i];
        soLine += ' ';
        // A negative name length is taken as 0, and an empty slot prints "0" in place of a name.
        soLine += pRead ? pRead->soName_.soGetLastPart(nNameChars < 0 ? 0 : (size_t)nNameChars) : RWCString("0");
      }
    fprintf(pOut, "%s\n", soLine.data());
  }
  fprintf(pOut, "\n} AutoReportPrintSpeciesAlignment\n\n");
}

// ---- read alignment ----

void autoReport::printReadAlignment() {
  readReadFile();
  for (int n = 0; n < pAssembly_->nNumContigs(); ++n) printReadAlignmentForOneContig(pAssembly_->pGetContig(n));
}

void autoReport::readReadFile() {
  while (aReadNamesToPrint_.length() > 0) aReadNamesToPrint_.removeLast();
  const RWCString soFile = pModelParameters()->filAutoReportPrintTheseReads_;
  FILE* pFile = fopen(soFile.data(), "r");
  if (!pFile)
    throw InputDataError("could not open sorvel.autoReportPrintTheseReads: " + soFile + soGetErrno() + "\n");
  char szBuffer[10000];
  while (fgets(szBuffer, sizeof(szBuffer), pFile)) {
    RWCString soName(szBuffer);
    // Every line is appended after its outer whitespace is stripped, blank lines included.
    soName.stripAllWhitespaceExceptInternal();
    aReadNamesToPrint_.append(soName);
    // Appending keeps file order, so the vector is marked unsorted.
    aReadNamesToPrint_.bSorted_ = false;
  }
  // The error state is read before fclose, because the stream cannot be queried after it is
  // closed.
  const bool bError = ferror(pFile) != 0;
  fclose(pFile);
  if (bError)
    throw InputDataError("could not read sorvel.autoReportPrintTheseReads: " + soFile + soGetErrno() + "\n");
  // A file with no lines at all is an input error.
  if (aReadNamesToPrint_.length() == 0)
    throw InputDataError("there are no reads in sorvel.autoReportPrintTheseReads: " + soFile + "\n");
}

void autoReport::findListOfReadsInThisContig(Contig* pContig, RWTPtrOrderedVector<LocatedFragment>* pList) {
  pList->clear();
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[r];
    // The output follows the contig's read order, not the file's. A name listed twice in the file
    // appends its read twice.
    for (int n = 0; n < aReadNamesToPrint_.length(); ++n)
      if (pRead->soName_ == aReadNamesToPrint_[n]) pList->append(pRead);
  }
}

void autoReport::printReadAlignmentForOneContig(Contig* pContig) {
  const sorvelParameters* pCP = pModelParameters();
  FILE* pOut = pAutoReportOutput();
  fprintf(pOut, "\n\nAutoReportPrintReadAlignment {\n");
  fprintf(pOut, "CONTIG: %s\n\n", pContig->soGetName().data());
  fprintf(pOut, "Columns {\n");
  fprintf(pOut, "prefix (typically chromosome)\n");
  fprintf(pOut, "user-defined position\n");
  fprintf(pOut, "bases (0 if unaligned)\n");
  fprintf(pOut, "qualities (-1 if unaligned)\n");
  fprintf(pOut, "high quality segment flags\n");
  fprintf(pOut, "read position in direction of sequencing (-1 if unaligned)\n");
  fprintf(pOut, "} Columns\n");
  RWTPtrOrderedVector<LocatedFragment> aReads(0, "autoReport::aReadsToPrint");
  findListOfReadsInThisContig(pContig, &aReads);
  fprintf(pOut, "Reads {\n");
  for (int n = 0; n < aReads.length(); ++n) fprintf(pOut, "%s\n", aReads[n]->soName_.data());
  fprintf(pOut, "} Reads\n");

  const int nReads = aReads.length();
  // The rows span the union of the listed reads' aligned ranges. With no reads, nLast -1 is below
  // nFirst 0 and no rows are printed.
  int nFirst = 0, nLast = -1;
  for (int n = 0; n < nReads; ++n) {
    if (n == 0 || aReads[n]->nAlignClipStart_ < nFirst) nFirst = aReads[n]->nAlignClipStart_;
    if (n == 0 || aReads[n]->nAlignClipEnd_ > nLast) nLast = aReads[n]->nAlignClipEnd_;
  }
  // -666 is never printed, because aLastReadPositionSet guards the first use of each entry.
  RWTValVector<int> aLastReadPositions((size_t)nReads, -666, "autoReport::aLastReadPositions");
  RWTValVector<bool> aLastReadPositionSet((size_t)nReads, false, "autoReport::aLastReadPositionSet");
  if (pCP->bNumberUnpaddedConsensusAtUserDefined_ && nReads > 0)
    pContig->setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
  char szNumber[32];
  for (int m = nFirst; nReads > 0 && m <= nLast; ++m) {
    // With user-defined numbering, the row number is the unpadded index plus the start minus one.
    // For example, index 5 with start 1000 gives 1004; otherwise the plain index is used.
    const long lNumber = pCP->bNumberUnpaddedConsensusAtUserDefined_
                             ? (long)pContig->nUnpaddedIndex(m) + pContig->nUserDefinedStartNumber_ - 1
                             : (long)pContig->nUnpaddedIndex(m);
    RWCString soLine = pCP->soAutoReportPrefix_ + " " + soAddCommas(lNumber);
    for (int n = 0; n < nReads; ++n) {
      if (bIsInAlignedPartOfRead(aReads[n], m)) {
        soLine += ' ';
        soLine += cReadBase(aReads[n], m);
      } else {
        // Columns outside a read's aligned part print "0" for the base and "-1" for quality and
        // position.
        soLine += " 0";
      }
    }
    for (int n = 0; n < nReads; ++n) {
      if (bIsInAlignedPartOfRead(aReads[n], m)) {
        snprintf(szNumber, sizeof(szNumber), " %2d", nEffectiveQuality(nReadQuality(aReads[n], m)));
        soLine += szNumber;
      } else {
        soLine += " -1";
      }
    }
    for (int n = 0; n < nReads; ++n)
      soLine += bIsInHighQualitySegmentOfRead(aReads[n], m) && bIsInAlignedPartOfRead(aReads[n], m) ? " 1" : " 0";
    for (int n = 0; n < nReads; ++n) {
      LocatedFragment* pRead = aReads[n];
      if (!bIsInAlignedPartOfRead(pRead, m)) {
        soLine += " -1";
        continue;
      }
      // This counts the same way as the species dump, except that a pad is judged by the read's
      // own '*' base and consensus pad columns are not skipped.
      if (!aLastReadPositionSet[n]) {
        aLastReadPositionSet[n] = true;
        aLastReadPositions[n] = pRead->nOrientedUnpaddedFragPosFromConsPos(m);
      } else if (cReadBase(pRead, m) != '*') {
        aLastReadPositions[n] += pRead->bComplemented_ ? -1 : 1;
      }
      snprintf(szNumber, sizeof(szNumber), " %d", aLastReadPositions[n]);
      soLine += szNumber;
    }
    fprintf(pOut, "%s\n", soLine.data());
  }
  fprintf(pOut, "} AutoReportPrintReadAlignment\n\n");
}
