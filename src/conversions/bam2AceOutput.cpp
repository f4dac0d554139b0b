// What the BAM-to-ace conversion writes: per region the pieces of its contig
// (consensus, AF lines, RD blocks, then the CO line and the BQ block), which
// are joined in turn onto the run's contig file; every chosen read into a
// phd ball; and at the end the ace file (the AS line, the contigs, the
// consensus tags and the whole-assembly items). The phd balls, the mates
// file and the ace file are written through temporary files that replace
// their names only when the run has succeeded.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "bam2Ace.h"
#include "bamView.h"
#include "baseTables.h"
#include "locatedFragment.h"
#include "renameFiles.h"
#include "safeOutputFile.h"
#include "soAddCommas.h"
#include "soFormat.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

#define OUTPUT_NOTE soBamViewSourceNote("bam2AceOutput.cpp", __LINE__)

namespace {

// Characters per line for the consensus and for read bases in RD blocks.
const int nBasesPerLine = 50;

// Handed to safeOutputFile as its failure callback: a failure while opening becomes InputDataError
// with the system's message and errno, any other becomes SysRequestFailed; it never returns.
[[noreturn]] void reportOpenFailure(const char* szPath, bool bOpening, int nErrno) {
  if (bOpening)
    throw InputDataError(RWCString("could not open file ") + szPath + " due to error " +
                         strerror(nErrno) + " (errno = " + RWCString(long(nErrno)) + ")" +
                         soBamViewOpenFailureNote("bam2AceOutput.cpp", __LINE__));
  throw SysRequestFailed(nErrno, (RWCString("could not write file ") + szPath).data());
}

// Opens a piece file or throws, so callers never get null.
FILE* pOpenPiece(const FileName& fil, const char* szMode) {
  FILE* p = fopen(fil.data(), szMode);
  if (!p)
    throw InputDataError("could not open file " + fil + " due to error " + soGetErrno() +
                         soBamViewOpenFailureNote("bam2AceOutput.cpp", __LINE__));
  return p;
}

// Zero bytes are not written; a short write throws.
void writeOrFail(FILE* pFile, const char* p, size_t n, const FileName& fil) {
  if (n && fwrite(p, 1, n, pFile) != n) throw SysRequestFailed("could not write file " + fil, true);
}

void writeOrFail(FILE* pFile, const std::string& s, const FileName& fil) {
  writeOrFail(pFile, s.data(), s.size(), fil);
}

// The pointer is nulled before any throw, so discardUnfinishedOutput will not close it again and a
// second call does nothing; errno is set to EIO when the failure left it at zero, so the error
// carries a reason.
void closeOrFail(FILE*& pFile, const FileName& fil) {
  if (!pFile) return;
  const bool bFailed = ferror(pFile) != 0;
  const int nClosed = fclose(pFile);
  pFile = nullptr;
  if (bFailed || nClosed != 0) {
    if (errno == 0) errno = EIO;
    throw SysRequestFailed("could not write file " + fil, true);
  }
}

// Appends the whole of one file to another.
void appendFile(FILE* pTo, const FileName& filTo, const FileName& filFrom) {
  // Copies in 64 KiB chunks and closes the source on every path; fread returns 0 both at the end
  // and on error, so ferror tells them apart after the loop.
  FILE* pFrom = pOpenPiece(filFrom, "r");
  char aBuffer[1 << 16];
  size_t n;
  while ((n = fread(aBuffer, 1, sizeof(aBuffer), pFrom)) > 0) {
    if (fwrite(aBuffer, 1, n, pTo) != n) {
      fclose(pFrom);
      throw SysRequestFailed("could not write file " + filTo, true);
    }
  }
  const bool bFailed = ferror(pFrom) != 0;
  fclose(pFrom);
  if (bFailed) throw SysRequestFailed("could not read file " + filFrom, true);
}

void appendLines(std::string& s, const char* p, int nLength) {
  // Cuts the text into lines of 50, each followed by a newline: 120 characters give lines of 50,
  // 50 and 20; no characters give nothing.
  for (int n = 0; n < nLength; n += nBasesPerLine) {
    s.append(p + n, static_cast<size_t>(std::min(nBasesPerLine, nLength - n)));
    s += '\n';
  }
}

RWCString soContigName(const region* pRegion) {
  // Example: sequence chr1 from 100 to 200 gives chr1_100_200.
  return pRegion->soSequenceName_ + "_" + RWCString(long(pRegion->n1Start_)) + "_" +
         RWCString(long(pRegion->n1End_));
}

// The region's piece stem: the contig name made fit for a file name.
FileName filPieceStem(const FileName& filDir, const region* pRegion) {
  FileName filName(soContigName(pRegion));
  filName.makeLegalLinuxFilename();
  // A slash would turn the name into a path, so it becomes an underscore.
  filName.translate2('/', '_');
  return filDir + "/edit_dir/" + filName;
}

}  // namespace

void bam2Ace::openNewPhdBall() {
  // The first ball is phd.ball.1, and each later one is the next version of the last name. Its
  // safeOutputFile stays in aPhdBallFiles_ until commit, and the name is kept for the WA lines.
  filPhdBall_ = filPhdBall_.isNull() ? FileName(filDir_ + "/phdball_dir/phd.ball.1") : filPhdBall_.filGetNextVersion();
  aPhdBallFiles_.emplace_back(new safeOutputFile(filPhdBall_.data(), "", reportOpenFailure));
  pPhdBall_ = aPhdBallFiles_.back()->pFile();
  aPhdBalls_.push_back(filPhdBall_);
  nReadsInCurrentPhdBall_ = 0;
}

void bam2Ace::openOutputFiles(region* pRegion) {
  // A region's three pieces share one stem; the read count starts over for the contig.
  const FileName filStem = filPieceStem(filDir_, pRegion);
  filContigPiece_ = filStem + ".contig";
  filAFLinesPiece_ = filStem + ".aflines";
  filRDLinesPiece_ = filStem + ".rdlines";
  pContigPiece_ = pOpenPiece(filContigPiece_, "w");
  pAFLinesPiece_ = pOpenPiece(filAFLinesPiece_, "w");
  pRDLinesPiece_ = pOpenPiece(filRDLinesPiece_, "w");
  nReadsInContig_ = 0;
}

// Gives each wanted chromosome position in the written consensus its 1-based padded position in
// the contig, counting non-pads only. aWanted must be sorted for lower_bound, and equal entries
// are all filled. Example: "A*CG" written from 100 with 1,600 written before: 101 is the C at
// index 2, so it gets 1,603.
void bam2Ace::recordTagPositions(const RWCString& soWritten, int n1FirstChrPos) {
  const size_t nRegion = nCurrentRegion_;
  const std::vector<int>& aWanted = aTagChrPositions_[nRegion];
  std::vector<int>& aPadded = aTagPaddedPositions_[nRegion];
  auto it = std::lower_bound(aWanted.begin(), aWanted.end(), n1FirstChrPos);
  int n1ChrPos = n1FirstChrPos - 1;
  for (int n = 0; n < soWritten.length() && it != aWanted.end(); ++n) {
    if (soWritten[n] == '*') continue;
    ++n1ChrPos;
    while (it != aWanted.end() && *it == n1ChrPos) {
      aPadded[static_cast<size_t>(it - aWanted.begin())] = nPaddedConsensusWrittenForContig_ + n + 1;
      ++it;
    }
  }
}

// n is the last index written. Outside the region's last subregion, writing stops at the
// nWanted-th non-pad, the end of the nonoverlapping part, then takes the pads after it, so the
// insertion columns after that position go with this subregion. Example: nonoverlapping end 1,499
// from start 1,000 gives nWanted 500.
void bam2Ace::writeToFiles(const RWCString& soPaddedReference) {
  int n = soPaddedReference.length() - 1;
  if (!bLastSubregionOfRegion_) {
    const int nWanted = n1CurrentSubregionChrPosEndOfNonoverlappingRegion_ - n1CurrentSubregionChrPosStart_ + 1;
    int nNonPad = 0;
    bool bFoundEnd = false;
    for (int k = 0; k < soPaddedReference.length(); ++k) {
      if (soPaddedReference[k] == '*') continue;
      if (++nNonPad == nWanted) {
        n = k;
        bFoundEnd = true;
        break;
      }
    }
    VEK_ASSERT(bFoundEnd);
    while (n + 1 < soPaddedReference.length() && soPaddedReference[n + 1] == '*') ++n;
  }
  std::string s;
  appendLines(s, soPaddedReference.data(), n + 1);
  // Only the last subregion ends the consensus block with a blank line.
  if (bLastSubregionOfRegion_) s += '\n';
  writeOrFail(pContigPiece_, s, filContigPiece_);
  // Tags are placed from what was written, not from the overlap left for the next subregion.
  recordTagPositions(RWCString(soPaddedReference.data(), static_cast<size_t>(n + 1)), n1CurrentSubregionChrPosStart_);

  std::cerr << " chose " << soAddCommas(static_cast<long>(aReadsCurrentSubregionButNotNext_.size()))
            << " (inc last subregion def) and deferred "
            << soAddCommas(static_cast<long>(aReadsBetweenCurrentAndNextSubregions_.size()))
            << " to next subregion" << std::endl;

  // A setting of zero or less still allows one read per ball.
  const int nMaxPerBall = std::max(1, sorvelParameters::pGlobalSorvelParameters_->nMaxNumberOfReadsPerPhdBall_);
  for (LocatedFragment* pLocFrag : aReadsCurrentSubregionButNotNext_) {
    const RWCString& soName = pLocFrag->soGetName();
    const int nLength = pLocFrag->length();
    // The AF start is 1-based in the contig: align start -50 with 1,600 already written gives
    // 1,551; 'C' marks a complemented read, 'U' any other.
    const RWCString soAF = soFormat("AF %s %c %d\n", soName.data(), pLocFrag->bComplemented_ ? 'C' : 'U',
                                    nPaddedConsensusWrittenForContig_ + pLocFrag->nGetAlignStart() + 1);
    writeOrFail(pAFLinesPiece_, soAF.data(), static_cast<size_t>(soAF.length()), filAFLinesPiece_);

    std::string sRead = soFormat("RD %s %d 0 0\n", soName.data(), nLength).data();
    std::string sBases(static_cast<size_t>(nLength), ' ');
    for (int k = 0; k < nLength; ++k) sBases[static_cast<size_t>(k)] = (*pLocFrag)[k + 1].cGetBase();
    appendLines(sRead, sBases.data(), nLength);
    sRead += '\n';
    bool bFound = false;
    int nUnpaddedStart = 0, nUnpaddedEnd = 0, nPaddedStart = -1, nPaddedEnd = -1;
    // Without a high-quality segment the QA line gets -1 -1, followed by the align clips.
    pLocFrag->findHighQualitySegment(bFound, nUnpaddedStart, nUnpaddedEnd, nPaddedStart, nPaddedEnd);
    if (!bFound) nPaddedStart = nPaddedEnd = -1;
    sRead += soFormat("QA %d %d %d %d\n", nPaddedStart, nPaddedEnd, pLocFrag->nAlignClipStart_,
                      pLocFrag->nAlignClipEnd_)
                 .data();
    sRead += "DS VERSION: 1 TIME: ";
    sRead += soTime_.data();
    sRead += '\n';
    writeOrFail(pRDLinesPiece_, sRead, filRDLinesPiece_);

    // A new ball opens before the read that would pass the limit, so each ball holds at most
    // nMaxPerBall reads.
    if (nReadsInCurrentPhdBall_ >= nMaxPerBall) openNewPhdBall();
    ++nReadsInCurrentPhdBall_;
    std::string sPhd = "BEGIN_SEQUENCE ";
    sPhd += soName.data();
    sPhd += " 1\nBEGIN_COMMENT\nTIME: ";
    sPhd += soTime_.data();
    sPhd += '\n';
    if (!soChemistry_.isNull()) sPhd += std::string("CHEM: ") + soChemistry_.data() + "\n";
    sPhd += "END_COMMENT\nBEGIN_DNA\n";
    // the read as sequenced: a complemented read backwards and complemented
    const bool bComplemented = pLocFrag->bComplemented_;
    // For a complemented read, k = 0 reads the last position, nLength; pads are left out, one base
    // and its quality per line.
    for (int k = 0; k < nLength; ++k) {
      const Ntide nt = (*pLocFrag)[bComplemented ? nLength - k : k + 1];
      if (nt.bIsPad()) continue;
      const char cBase = bComplemented ? cComplementBaseTable[static_cast<unsigned char>(nt.cGetBase())] : nt.cGetBase();
      sPhd += cBase;
      sPhd += ' ';
      sPhd += std::to_string(nt.ucGetQuality());
      sPhd += '\n';
    }
    sPhd += "END_DNA\nEND_SEQUENCE\n\n\n";
    // Whole-read items follow the sequence block.
    for (int k = 0; k < pLocFrag->aWholeReadItems_.length(); ++k)
      sPhd += pLocFrag->aWholeReadItems_[k]->soGetBlockText().data();
    aPhdBallFiles_.back()->write(sPhd.data(), sPhd.size());
  }
  // The offset becomes where this subregion's consensus began and the count moves past it;
  // rechooseRead uses both for reads starting left of the next subregion.
  nReadsInContig_ += static_cast<int>(aReadsCurrentSubregionButNotNext_.size());
  nPaddedOffsetOfCurrentSubregion_ = nPaddedConsensusWrittenForContig_;
  nPaddedConsensusWrittenForContig_ += n + 1;
}

void bam2Ace::closePieces() {
  closeOrFail(pContigPiece_, filContigPiece_);
  closeOrFail(pAFLinesPiece_, filAFLinesPiece_);
  closeOrFail(pRDLinesPiece_, filRDLinesPiece_);
}

// The CO line needs the padded length and the read count, known only now, so it is its own piece;
// the pieces are then appended in the order CO, consensus, BQ, AF lines, RD blocks.
void bam2Ace::closeAndCatOutputFilesForRegion(region* pRegion) {
  closePieces();
  const FileName filStem = filPieceStem(filDir_, pRegion);
  const FileName filCO = filStem + ".co", filBQ = filStem + ".bq";
  {
    FILE* p = pOpenPiece(filCO, "w");
    const RWCString so = soFormat("CO %s %d %d 0 U\n", soContigName(pRegion).data(),
                                  nPaddedConsensusWrittenForContig_, nReadsInContig_);
    // On a failed write the raw file is closed before rethrowing, since closeOrFail is not
    // reached.
    try {
      writeOrFail(p, so.data(), static_cast<size_t>(so.length()), filCO);
    } catch (...) {
      fclose(p);
      throw;
    }
    closeOrFail(p, filCO);
  }
  nReadsInAssembly_ += nReadsInContig_;
  {
    std::string s = "BQ\n";
    // One " 50" per region position, unpadded, with a newline after every 51 values and one more
    // when the last line is partial: 102 positions make two full lines, and 103 add a third.
    const long lValues = static_cast<long>(pRegion->n1End_) - pRegion->n1Start_ + 1;
    for (long n = 1; n <= lValues; ++n) {
      s += " 50";
      if (n % 51 == 0) s += '\n';
    }
    if (lValues % 51 != 0) s += '\n';
    s += '\n';
    FILE* p = pOpenPiece(filBQ, "w");
    try {
      writeOrFail(p, s, filBQ);
    } catch (...) {
      fclose(p);
      throw;
    }
    closeOrFail(p, filBQ);
  }
  for (const FileName& fil : {filCO, filContigPiece_, filBQ, filAFLinesPiece_, filRDLinesPiece_})
    appendFile(pTempAceFile_, filTempAceFile_, fil);
  // Pieces are removed only after all five have been appended.
  if (sorvelParameters::pGlobalSorvelParameters_->bBam2AceCleanUpTemporaryFiles_)
    for (const FileName& fil : {filCO, filContigPiece_, filBQ, filAFLinesPiece_, filRDLinesPiece_})
      unlink(fil.data());
}

void bam2Ace::saveAssembly() {
  closeOrFail(pTempAceFile_, filTempAceFile_);

  // An existing ace file is moved to .bu, replacing any earlier backup.
  if (FileName(filNewAceFile_).bFileByThisNameExists()) {
    const FileName filBackup = filNewAceFile_ + ".bu";
    unlink(filBackup.data());
    renameFiles(filNewAceFile_, filBackup);
  }
  safeOutputFile ace(filNewAceFile_.data(), "", reportOpenFailure);
  FILE* pAce = ace.pFile();
  // The AS line counts the regions and every read written; the contigs then come from the
  // temporary ace file.
  writeOrFail(pAce, soFormat("AS %d %lld\n\n", static_cast<int>(aRegions_.size()), nReadsInAssembly_).data(), filNewAceFile_);
  appendFile(pAce, filNewAceFile_, filTempAceFile_);

  std::string s;
  for (size_t nRegion = 0; nRegion < aRegions_.size(); ++nRegion) {
    const region* pRegion = aRegions_[nRegion].get();
    const RWCString soContig = soContigName(pRegion);
    s += soFormat("CT{\n%s startNumberingConsensus bam2Ace 1 1 %s\n%d\n}\n\n", soContig.data(),
                  soDateTimeForTags_.data(), pRegion->n1Start_)
             .data();
    // each tag at the padded consensus positions of its ends, cut at the
    // region's ends
    const std::vector<int>& aWanted = aTagChrPositions_[nRegion];
    const std::vector<int>& aPadded = aTagPaddedPositions_[nRegion];
    // Every tag end must be a position recorded by recordTagPositions with a padded value above
    // zero, or the assertion fails.
    auto nPaddedOf = [&](int n1ChrPos) {
      const size_t n = static_cast<size_t>(std::lower_bound(aWanted.begin(), aWanted.end(), n1ChrPos) - aWanted.begin());
      VEK_ASSERT(n < aWanted.size() && aWanted[n] == n1ChrPos && aPadded[n] > 0);
      return aPadded[n];
    };
    for (const regionTag& t : aTagGroupsOf(pRegion->soTags_)) {
      // Tags are cut at the region's ends before their padded positions are looked up.
      const int n1Start = std::max(t.n1Start, pRegion->n1Start_);
      const int n1End = std::min(t.n1End, pRegion->n1End_);
      s += soFormat("CT{\n%s %s bam2Ace %d %d %s\n}\n\n", soContig.data(), t.soType.data(), nPaddedOf(n1Start),
                    nPaddedOf(n1End), soDateTimeForTags_.data())
               .data();
    }
  }
  for (const FileName& fil : aPhdBalls_)
    s += std::string("WA{\nphdBall bam2Ace ") + soDateTimeForTags_.data() + "\n../phdball_dir/" +
         fil.soGetBasename().data() + "\n}\n\n";
  s += std::string("WA{\nbam_files bam2Ace ") + soDateTimeForTags_.data() + "\n";
  // Each BAM file is listed with its ID, or with its index when there are fewer IDs.
  for (size_t n = 0; n < aBamFiles_.size(); ++n)
    s += std::string(aBamFiles_[n].data()) + " " +
         (n < aBamFileIDs_.size() ? aBamFileIDs_[n].data() : std::to_string(n)) + "\n";
  s += "}\n\n";
  writeOrFail(pAce, s, filNewAceFile_);
  // The phd balls and the mates file get their names first: the ace file
  // names them, and it is the last file to appear.
  pPhdBall_ = nullptr;
  for (std::unique_ptr<safeOutputFile>& p : aPhdBallFiles_) p->commit();
  pMatesFile_->commit();
  ace.commit();
}

// Only the temporary ace file is removed here.
void bam2Ace::cleanUpTemporaryFilesAllRegions() {
  if (!filTempAceFile_.isNull()) unlink(filTempAceFile_.data());
}

// Open files are closed without checks, since the output is being thrown away; pieces are removed
// only when they were open and the cleanup setting is on.
void bam2Ace::discardUnfinishedOutput() {
  const bool bPiecesOpen = pContigPiece_ || pAFLinesPiece_ || pRDLinesPiece_;
  for (FILE** pp : {&pContigPiece_, &pAFLinesPiece_, &pRDLinesPiece_, &pTempAceFile_})
    if (*pp) {
      fclose(*pp);
      *pp = nullptr;
    }
  if (bPiecesOpen && sorvelParameters::pGlobalSorvelParameters_->bBam2AceCleanUpTemporaryFiles_)
    for (const FileName& fil : {filContigPiece_, filAFLinesPiece_, filRDLinesPiece_}) unlink(fil.data());
  cleanUpTemporaryFilesAllRegions();
  // the temporaries of files not committed go with them
  pPhdBall_ = nullptr;
  aPhdBallFiles_.clear();
  pMatesFile_.reset();
}
