/*
 * Picks the alignment lines of read-mapper output files whose reads fall on the locations of a
 * locations file, and writes those reads to phd balls. doIt parses the locations, then
 * searchOneTarvexFile reads each mapper file's chromosome list, which turns chromosome positions
 * into genomic ones and must match across files. Each alignment line is first parsed only for its
 * positions; the nearby locations are tested, and the line is parsed in full only when a test
 * needs its bases. A chosen pair goes to its location's own ball, to one single ball, or with an
 * owner to the owner's assembly as well. All outputs take their names together at the end, or
 * later through the owner's calls.
 */
#include "tarvex2PhdBall.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>
#include <string>

#include "assembly.h"
#include "bIsNumeric.h"
#include "bReadLongLine.h"
#include "baseTables.h"
#include "contig.h"
#include "getNextToken.h"
#include "outputsNamedTogether.h"
#include "rwcregexp.h"
#include "sequenceUtilities.h"
#include "soDecodeTarvexBases.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "szGetTime.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "tarvex2PhdBall.cpp";

// How far past its genomic position a read is assumed to reach.
const long lReadReach = 1000;

sorvelParameters& params() { return *sorvelParameters::pGlobalSorvelParameters_; }

// getNextToken gives an inclusive end, hence the +1 in the length; "a  bb" yields "a" and "bb",
// and an empty line yields no words.
void getWords(const RWCString& soLine, std::vector<RWCString>& aWords) {
  aWords.clear();
  int nStart = 0, nTokenStart = 0, nTokenEnd = 0;
  bool bEnd = false;
  while (true) {
    getNextToken(soLine.data(), nStart, nTokenStart, nTokenEnd, bEnd);
    if (bEnd) return;
    aWords.emplace_back(soLine.data() + nTokenStart, static_cast<size_t>(nTokenEnd - nTokenStart + 1));
    nStart = nTokenEnd + 1;
  }
}

// A whole decimal number (optionally negative) that fits a long.
bool bToLong(const RWCString& so, long& l) {
  if (so.isNull()) return false;
  char* pEnd = nullptr;
  errno = 0;
  l = strtol(so.data(), &pEnd, 10);
  // strtol alone would accept " 5" or "+5"; requiring a digit or '-' first rejects both, and the
  // whole string must be used with no overflow.
  return *pEnd == '\0' && errno == 0 && (isdigit(static_cast<unsigned char>(so[0])) || so[0] == '-');
}

// a number of the input as text, however many digits it has
RWCString soNumber(long l) { return RWCString(std::to_string(l).c_str()); }

RWCString soWithoutCommas(const RWCString& so) {
  RWCString soCopy(so);
  soCopy.removeAllCommas();
  return soCopy;
}

// Counts the columns that are not '-'; for a decoded genomic string this is the number of genomic
// bases the alignment spans.
long lCountNonGaps(const RWCString& so) {
  long l = 0;
  for (int n = 0; n < so.length(); ++n)
    if (so.data()[n] != '-') ++l;
  return l;
}

// Closed intervals: [10,20] and [15,30] give 15..20 and true, while [10,20] and [21,30] give
// false.
bool bIntersect(long lLeft1, long lRight1, long lLeft2, long lRight2, long& lLeft, long& lRight) {
  lLeft = std::max(lLeft1, lLeft2);
  lRight = std::min(lRight1, lRight2);
  return lLeft <= lRight;
}

}  // namespace

tarvex2PhdBall::tarvex2PhdBall(const FileName& filFileOfTarvexFiles, const FileName& filLocations,
                               const FileName& filPhdBallFOF)
    : filFileOfTarvexFiles_(filFileOfTarvexFiles), filLocations_(filLocations), filPhdBallFOF_(filPhdBallFOF) {}

tarvex2PhdBall::~tarvex2PhdBall() = default;

// The source line is not used; the message names the mapper file, the count of lines read so far
// and the whole current line.
void tarvex2PhdBall::lineError(const RWCString& soWhat, int /*nSourceLine*/) {
  throw InputDataError("tarvex file " + filCurrentTarvexFile_ + " line " + RWCString(lCurrentLine_) + ": " + soWhat +
                       "\nLine: " + soLine_);
}

void tarvex2PhdBall::doIt() {
  // The ambiguity tables must be set before bAlleleOK compares bases with them.
  setAmbiguityCodeTables();
  conversionInput fileList;
  fileList.open(filFileOfTarvexFiles_, szSource, __LINE__);
  pPhdBallFOFOutput_.reset(new conversionOutput(filPhdBallFOF_));
  pPhdBallFOF_ = pPhdBallFOFOutput_->pFile();

  // An owner always forces one single ball, since its reads are listed through one "phdBall" item.
  bSingleBall_ = pOwner_ || params().bTarvex2PhdBallSinglePhdBall_;
  // A run of this kind killed while naming its files leaves a note where
  // its numbered ball or its list goes; what it named is taken away first.
  soNoteDirectory_ = bSingleBall_ ? RWCString(params().filPhdBallDirectory_) : filPhdBallFOF_.soGetDirectory();
  outputsNamedTogether::nUndoUnfinishedNamings(soNoteDirectory_.data());
  if (bSingleBall_) {
    const FileName filStem(params().filPhdBallDirectory_ + "/" + params().filFastStartupFile_);
    // The single ball takes the next free version of the fast-startup stem in the phd-ball
    // directory.
    filSinglePhdBall_ = filStem.filFindOneHigherThanHighestVersion3();
    pSinglePhdBall_.reset(new conversionOutput(filSinglePhdBall_));
  }
  if (params().bTarvex2PhdBallCalculateNewLocationsFile_) {
    const FileName filNew = filLocations_ + ".new";
    pNewLocationsOutput_.reset(new conversionOutput(filNew));
    pNewLocationsFile_ = pNewLocationsOutput_->pFile();
  }
  // The locations must exist before the first mapper file, whose chromosome list converts them to
  // genomic positions.
  parseLocationsFile();
  soTime_ = szGetTime();
  soDate_ = soGetDateTime(2);

  RWCString soFile;
  while (true) {
    if (!bReadLongLine(soFile, fileList.pFile()))
      throw InputDataError("error reading " + filFileOfTarvexFiles_ + " " + soGetErrno());
    if (soFile.isNull()) break;
    soFile.stripTrailingWhitespaceFast();
    searchOneTarvexFile(soFile);
  }

  // Depth is gathered over every mapper file, so the new locations file can only be written after
  // the last one.
  if (pNewLocationsFile_) {
    writeNewLocationsFile();
    pNewLocationsFile_ = nullptr;
  }
  // the single ball is listed once it is whole
  if (pSinglePhdBall_ && fprintf(pPhdBallFOF_, "%s\n", filSinglePhdBall_.data()) < 0)
    throw SysRequestFailed("could not write file " + filPhdBallFOF_ + " due to error " + soGetErrno());
  // The list's output object stays in pPhdBallFOFOutput_ for naming; only the raw pointer is
  // dropped here.
  pPhdBallFOF_ = nullptr;
  // Every file of the run takes its name only now, the list last.
  pNaming_.reset(new outputsNamedTogether(soNoteDirectory_.data()));
  for (desiredLocation* pDL : aLocationsWithFiles_) pNaming_->add(pDL->pOutput_.get());
  if (pNewLocationsOutput_) pNaming_->add(pNewLocationsOutput_.get());
  if (pSinglePhdBall_) pNaming_->add(pSinglePhdBall_.get());
  pNaming_->add(pPhdBallFOFOutput_.get());
  // With an owner, pNaming_ is kept so that nameOutputsBefore can put the owner's ace file last.
  if (pOwner_) return;
  pNaming_->nameAll();
  pNaming_.reset();
  releaseOutputs();
}

// Clears both location queues before the outputs they point into are reset.
void tarvex2PhdBall::releaseOutputs() {
  aOpenLocationFiles_.clear();
  aLocationsWithFiles_.clear();
  for (auto& pDL : aDesiredLocations_) pDL->pOutput_.reset();
  pNewLocationsOutput_.reset();
  pSinglePhdBall_.reset();
  pPhdBallFOFOutput_.reset();
}

// Does nothing when doIt has not prepared a naming. Marking the outputs as named lets
// takeAwayOutputs remove their final paths if the run fails later.
void tarvex2PhdBall::nameOutputsBefore(const FileName& filLastFile) {
  if (!pNaming_) return;
  pNaming_->setLastFile(filLastFile.data());
  pNaming_->nameAll();
  bOutputsNamed_ = true;
}

// Called after the last file is saved: the naming is finished, and the outputs are let go of.
void tarvex2PhdBall::lastFileWritten() {
  if (pNaming_) pNaming_->finished();
  pNaming_.reset();
  bOutputsNamed_ = false;
  releaseOutputs();
}

void tarvex2PhdBall::takeAwayOutputs() {
  if (bOutputsNamed_) {
    // Only named outputs are unlinked, by their target paths; before naming they exist only as
    // temporaries.
    for (desiredLocation* pDL : aLocationsWithFiles_) unlink(pDL->pOutput_->sTargetPath().c_str());
    for (conversionOutput* p : {pNewLocationsOutput_.get(), pSinglePhdBall_.get(), pPhdBallFOFOutput_.get()})
      if (p) unlink(p->sTargetPath().c_str());
  }
  bOutputsNamed_ = false;
  // the note goes last: up to here it still tells the next run what to undo
  pNaming_.reset();
  // and whatever was not named is dropped with its temporary
  releaseOutputs();
}

void tarvex2PhdBall::searchOneTarvexFile(const FileName& filTarvexFile) {
  std::cerr << "searching tarvex file " << filTarvexFile << std::endl;
  filCurrentTarvexFile_ = filTarvexFile;
  lCurrentLine_ = 0;
  conversionInput in;
  in.open(filTarvexFile, szSource, __LINE__);
  // Returns false at the end of the file, and throws on a read error. Each line read is counted
  // for lineError and stripped.
  auto bRead = [&]() {
    if (!bReadLongLine(soLine_, in.pFile())) throw InputDataError("error reading " + filTarvexFile + " " + soGetErrno());
    if (soLine_.isNull()) return false;
    ++lCurrentLine_;
    soLine_.stripTrailingWhitespaceFast();
    return true;
  };
  // Skips lines until the test holds; running out of lines is an error naming what was sought.
  auto findLine = [&](const char* szWhat, auto bIsIt) {
    while (true) {
      if (!bRead())
        throw InputDataError(RWCString("couldn't find \"") + szWhat + "\" in " + filTarvexFile +
                             soSourcePlace(szSource, __LINE__));
      if (bIsIt()) return;
    }
  };
  findLine("max used read length", [&] {
    if (soLine_.isNull() || soLine_[0] != 'S') return false;
    const int n = soLine_.index("max used read length ");
    int nLength = 0;
    // The offset 21 is the length of "max used read length ", so this requires a comma after the
    // number.
    return n >= 0 && sscanf(soLine_.data() + n, "max used read length %d,", &nLength) == 1 &&
           strchr(soLine_.data() + n + 21, ',') != nullptr;
  });
  findLine(".cref file:", [&] { return soLine_.bStartsWith(".cref file:"); });
  findLine("# Run date:time ", [&] { return soLine_.bStartsWith("# Run date:time "); });

  // the chromosome list
  int nEntry = 0;
  bool bLineLeft = false;  // the line that ended the list is still to be looked at
  std::vector<RWCString> aWords;
  while (bRead()) {
    getWords(soLine_, aWords);
    size_t n = 0;
    // A line may hold several pairs, such as ">chr1 COORDS:1-1000 >chr2 COORDS:1001-3000", giving
    // chr1 genomic 1..1000 and chr2 1001..3000. A blank line has no words and is passed over.
    for (; n + 1 < aWords.size(); n += 2) {
      long lStart = 0, lEnd = 0;
      const RWCString& soName = aWords[n];
      const RWCString& soCoords = aWords[n + 1];
      if (soName.length() < 2 || soName[0] != '>' || !soCoords.bStartsWith("COORDS:")) break;
      // The dash is searched for only after the 7 characters of "COORDS:".
      const int nDash = soCoords.index("-", 7);
      if (nDash < 0 || !bToLong(soCoords(7, static_cast<size_t>(nDash - 7)), lStart) ||
          !bToLong(soCoords.soGetRestOfString(static_cast<size_t>(nDash + 1)), lEnd))
        break;
      if (lStart < 1 || lEnd < lStart)
        lineError("chromosome " + soName.soGetRestOfString(1) + " has coordinates " + soCoords.soGetRestOfString(7) +
                      " but they must be from 1 on and in order",
                  __LINE__);
      const RWCString soChromosome = soName.soGetRestOfString(1);
      // The first file fills the table; every later file must repeat each entry at the same index
      // with the same name and coordinates.
      if (!bChromosomesSet_) {
        aChromosomeNames_.push_back(soChromosome);
        aChromosomeStarts_.push_back(lStart);
        aChromosomeEnds_.push_back(lEnd);
      } else if (static_cast<size_t>(nEntry) >= aChromosomeNames_.size()) {
        throw InputDataError("tarvex output file " + filTarvexFile +
                             " uses a different cref file than the first tarvex output file" +
                             soSourcePlace(szSource, __LINE__));
      } else if (aChromosomeNames_[static_cast<size_t>(nEntry)] != soChromosome ||
                 aChromosomeStarts_[static_cast<size_t>(nEntry)] != lStart ||
                 aChromosomeEnds_[static_cast<size_t>(nEntry)] != lEnd) {
        throw InputDataError("tarvex file " + filTarvexFile +
                             " uses a different cref file than the first tarvex output file" +
                             soSourcePlace(szSource, __LINE__));
      }
      ++nEntry;
    }
    // A leftover word, or one that does not fit the pattern, ends the list; that line is looked at
    // again below in case it is "START_ALIGNMENTS".
    if (n < aWords.size()) {
      bLineLeft = true;
      break;
    }
  }

  // Only after the first file's list is known can the locations be given genomic positions and
  // depth maps.
  if (!bChromosomesSet_) {
    setGenomicLocationsOfDesiredLocations();
    if (params().bTarvex2PhdBallCalculateNewLocationsFile_) setReadDepthArrays();
  }
  // The order by genomic start is what the binary searches in nFirstLocationNotAfter and
  // setDesiredLocationsContigs rely on.
  std::stable_sort(aDesiredLocations_.begin(), aDesiredLocations_.end(),
                   [](const std::unique_ptr<desiredLocation>& a, const std::unique_ptr<desiredLocation>& b) {
                     return a->lGenomicLocationA_ < b->lGenomicLocationA_;
                   });
  checkThatLocationsDoNotOverlap();
  bChromosomesSet_ = true;

  // -1 means the START_ALIGNMENTS line was never found. A count that does not parse becomes 0, and
  // the file then contributes no alignments.
  long lCount = -1;
  while (bLineLeft || bRead()) {
    bLineLeft = false;
    if (soLine_.bStartsWith("START_ALIGNMENTS ")) {
      if (sscanf(soLine_.data() + 17, "%ld", &lCount) != 1) lCount = 0;
      break;
    }
  }
  if (lCount == -1)
    throw InputDataError("couldn't find \"START_ALIGNMENTS \" in " + filTarvexFile + soSourcePlace(szSource, __LINE__));
  if (lCount == 0) return;

  long lHits = 0;
  while (bRead()) {
    if (soLine_.bStartsWith("END_ALIGNMENTS")) break;
    parseTarvexLineCrudely();
    bool bSaved = false;
    considerEachSnpForThisReadPair(bSaved);
    if (bSaved) ++lHits;
  }
  in.close();
  std::cerr << lHits << " hits this tarvex file" << std::endl;
}

// Blank lines and '#' lines are skipped. A word "unmapped" anywhere marks the location and is
// removed before the format is judged by word count. Two words give a window ("chr1 1,000-2,000")
// or one position; three give a position and a one-letter allele, or two positions; five give
// position, allele, position, allele. Two positions are stored in ascending order.
void tarvex2PhdBall::parseLocationsFile() {
  conversionInput in;
  in.open(filLocations_, szSource, __LINE__);
  RWCString soLine;
  std::vector<RWCString> aWords;
  static const RWCRegexp regWindow("^[0-9,]+-[0-9,]+$");
  while (true) {
    if (!bReadLongLine(soLine, in.pFile())) throw InputDataError("error reading " + filLocations_ + " " + soGetErrno());
    if (soLine.isNull()) break;
    soLine.stripTrailingWhitespaceFast();
    if (soLine.isNull() || soLine[0] == '#') continue;
    getWords(soLine, aWords);
    std::unique_ptr<desiredLocation> pDL(new desiredLocation);
    auto error = [&](const char* szText) {
      // Every format error names the whole line and stops the run.
      throw InputDataError(szText + soLine + soSourcePlace(szSource, __LINE__));
    };
    if (!bSingleBall_) {
      // The file name is built from every word, "unmapped" included, before that word is removed:
      // "chr1 100-200" becomes "chr1_100-200.phdball".
      for (size_t n = 0; n < aWords.size(); ++n) pDL->soFileName_ += (n ? "_" : "") + aWords[n];
      pDL->soFileName_ += ".phdball";
    }
    if (aWords.size() < 2) error("not enough tokens in location line: ");
    for (size_t n = 0; n < aWords.size(); ++n)
      if (aWords[n] == "unmapped") {
        pDL->bMateUnmapped_ = true;
        aWords.erase(aWords.begin() + static_cast<long>(n));
        break;
      }
    pDL->soChromosome_ = aWords[0];
    // a position: digits and commas, from 1 on
    auto bPosition = [&](const RWCString& so, long& l) {
      const RWCString soDigits = soWithoutCommas(so);
      if (soDigits.isNull() || !bIsNumeric(soDigits) || soDigits[0] == '-' || !bToLong(soDigits, l)) return false;
      if (l < 1) error("a position must be 1 or more in ");
      return true;
    };
    auto bAllele = [](const RWCString& so) {
      return so.length() == 1 && (isalpha(static_cast<unsigned char>(so[0])) || so[0] == '-');
    };
    if (aWords.size() == 2) {
      if (aWords[1].bContains(regWindow)) {
        const int nDash = aWords[1].index("-");
        long lLeft = 0, lRight = 0;
        if (!bPosition(aWords[1](0, static_cast<size_t>(nDash)), lLeft) ||
            !bPosition(aWords[1].soGetRestOfString(static_cast<size_t>(nDash + 1)), lRight))
          error("2nd token is not numeric in ");
        if (lRight < lLeft) error("a window must not end before it starts in ");
        pDL->cTypeOfMatch_ = desiredLocation::cMatchWindow;
        pDL->l1ChrPosA_ = lLeft;
        pDL->l1ChrPosB_ = lRight;
      } else {
        if (!bPosition(aWords[1], pDL->l1ChrPosA_)) error("2nd token is not numeric in ");
        // A single position is a window of one base and keeps the default match type of
        // desiredLocation.
        pDL->l1ChrPosB_ = pDL->l1ChrPosA_;
      }
    } else if (aWords.size() == 3) {
      if (bAllele(aWords[2])) {
        if (!bPosition(aWords[1], pDL->l1ChrPosA_)) error("2nd token is not numeric in ");
        pDL->l1ChrPosB_ = pDL->l1ChrPosA_;
        pDL->cAlleleA_ = aWords[2][0];
      } else {
        long l1 = 0, l2 = 0;
        if (!bPosition(aWords[1], l1)) error("unrecognized format A: ");
        if (!bPosition(aWords[2], l2)) error("unrecognized format B: ");
        pDL->cTypeOfMatch_ = desiredLocation::cMatchBoth;
        pDL->l1ChrPosA_ = std::min(l1, l2);
        pDL->l1ChrPosB_ = std::max(l1, l2);
      }
    } else if (aWords.size() == 5) {
      long l1 = 0, l2 = 0;
      if (!bPosition(aWords[1], l1) || !bPosition(aWords[3], l2) || aWords[2].length() != 1 ||
          aWords[4].length() != 1)
        error("5 tokens but unrecognized format a: ");
      if (!isalpha(static_cast<unsigned char>(aWords[2][0])) || !isalpha(static_cast<unsigned char>(aWords[4][0])))
        error("5 tokens but unrecognized format b: ");
      pDL->cTypeOfMatch_ = desiredLocation::cMatchBoth;
      // Each allele stays with its own position when the two are swapped: "chr1 500 A 300 G" gives
      // A=300 with allele G and B=500 with allele A.
      const bool bFirstIsA = l1 <= l2;
      pDL->l1ChrPosA_ = bFirstIsA ? l1 : l2;
      pDL->l1ChrPosB_ = bFirstIsA ? l2 : l1;
      pDL->cAlleleA_ = bFirstIsA ? aWords[2][0] : aWords[4][0];
      pDL->cAlleleB_ = bFirstIsA ? aWords[4][0] : aWords[2][0];
    } else {
      error("unrecognized format--wrong # of tokens: ");
    }
    aDesiredLocations_.push_back(std::move(pDL));
  }
}

// The chromosome "genomic" takes positions as they are; it is the form writeNewLocationsFile
// writes. The last chromosome found is remembered to spare the linear search. For chr2 listed as
// COORDS:1001-3000, position 5 becomes 1005, and any position above 2000 is an error.
long tarvex2PhdBall::lConvertToGenomic(const RWCString& soChromosome, long l1Position) {
  if (soChromosome == "genomic") return l1Position;
  if (soChromosome != soLastChromosome_) {
    nLastChromosome_ = -1;
    for (size_t n = 0; n < aChromosomeNames_.size(); ++n)
      if (aChromosomeNames_[n] == soChromosome) {
        nLastChromosome_ = static_cast<int>(n);
        break;
      }
    if (nLastChromosome_ == -1) {
      std::cerr << "dump of chromosomes: " << std::endl;
      for (const RWCString& so : aChromosomeNames_) std::cerr << so << std::endl;
      throw InputDataError("cannot find chromosome " + soChromosome + " in cref list" + soSourcePlace(szSource, __LINE__));
    }
    soLastChromosome_ = soChromosome;
  }
  const size_t n = static_cast<size_t>(nLastChromosome_);
  // compared before adding: a position from the file may be near the largest long
  const long lLargest = aChromosomeEnds_[n] - aChromosomeStarts_[n] + 1;
  if (l1Position > lLargest)
    throw InputDataError(soChromosome + " cannot go to pos " + soNumber(l1Position) + " largest is " +
                         soNumber(lLargest) + soSourcePlace(szSource, __LINE__));
  return aChromosomeStarts_[n] + l1Position - 1;
}

void tarvex2PhdBall::setGenomicLocationsOfDesiredLocations() {
  for (auto& pDL : aDesiredLocations_) {
    pDL->lGenomicLocationA_ = lConvertToGenomic(pDL->soChromosome_, pDL->l1ChrPosA_);
    pDL->lGenomicLocationB_ = lConvertToGenomic(pDL->soChromosome_, pDL->l1ChrPosB_);
    std::cerr << "desired location: " << pDL->soChromosome_ << " " << pDL->l1ChrPosA_ << " to " << pDL->l1ChrPosB_
              << " genomic: " << pDL->lGenomicLocationA_ << " to " << pDL->lGenomicLocationB_ << std::endl;
  }
}

// Relies on the sort by genomic start, so only neighbouring locations need to be compared.
void tarvex2PhdBall::checkThatLocationsDoNotOverlap() {
  for (size_t n = 1; n < aDesiredLocations_.size(); ++n) {
    const desiredLocation* p = aDesiredLocations_[n - 1].get();
    const desiredLocation* q = aDesiredLocations_[n].get();
    if (p->lGenomicEnd() <= q->lGenomicLocationA_) continue;
    std::cerr << "regions overlap because region at " << n - 1 << " " << p->soChromosome_ << " " << p->l1ChrPosA_
              << " to " << p->l1ChrPosB_ << " and region at " << n << " " << q->soChromosome_ << " " << q->l1ChrPosA_
              << " to " << q->l1ChrPosB_ << std::endl;
    throw InputDataError("the locations " + p->soChromosome_ + " " + soNumber(p->l1ChrPosA_) + " to " +
                         soNumber(p->l1ChrPosB_) + " and " + q->soChromosome_ + " " + soNumber(q->l1ChrPosA_) +
                         " to " + soNumber(q->l1ChrPosB_) + " of " + filLocations_ + " overlap" +
                         soSourcePlace(szSource, __LINE__));
  }
}

void tarvex2PhdBall::setReadDepthArrays() {
  for (auto& pDL : aDesiredLocations_)
    pDL->paReadDepth = new std::map<long, int>();
}

// Builds a difference map over the part of the read inside the location: for location 100..200 and
// read 150..260 it adds +1 at 150 and -1 at 201.
void tarvex2PhdBall::countDepth(desiredLocation* pDL, long lLeft, long lRight) {
  long lL = 0, lR = 0;
  if (!pDL->paReadDepth || !bIntersect(pDL->lGenomicLocationA_, pDL->lGenomicLocationB_, lLeft, lRight, lL, lR))
    return;
  ++(*pDL->paReadDepth)[lL];
  --(*pDL->paReadDepth)[lR + 1];
}

// With the changes {150:+1, 180:+1, 201:-1, 230:-1} the depth goes 1, 2, 1, 0, giving "genomic
// 150-229 unmapped 2".
void tarvex2PhdBall::writeNewLocationsFile() {
  // each stretch of positive depth, with its greatest depth; the changes
  // are walked in order, so the time goes with the reads, not the bases
  for (size_t nLoc = 0; nLoc < aDesiredLocations_.size(); ++nLoc) {
    desiredLocation* pDL = aDesiredLocations_[nLoc].get();
    if (!pDL->paReadDepth) continue;
    int nDepth = 0, nMax = 0;
    long lFirst = 0;
    for (const auto& change : *pDL->paReadDepth) {
      const int nBefore = nDepth;
      nDepth += change.second;
      if (nBefore <= 0 && nDepth > 0) {
        lFirst = change.first;
        nMax = nDepth;
      } else if (nBefore > 0 && nDepth <= 0) {
        if (fprintf(pNewLocationsFile_, "genomic %ld-%ld unmapped %d\n", lFirst, change.first - 1, nMax) < 0)
          throw SysRequestFailed("could not write file " + filLocations_ + ".new due to error " + soGetErrno());
      } else if (nDepth > nMax) {
        nMax = nDepth;
      }
    }
    // Every +1 in countDepth has a matching -1, so the running depth must return to zero.
    if (nDepth != 0) {
      std::cerr << "read depth at end should be zero but was " << nDepth << std::endl;
      std::cerr << "nLoc = " << nLoc << std::endl;
      VEK_ASSERT(false);
    }
  }
}

// Reads only tokens 5 and 11, the genomic positions of read 1 and read 2, where 0 means unmapped.
// Each reach is the position plus lReadReach, and lFurthestReach_ is the largest reach of a mapped
// read: read 1 at 5000 with read 2 at 0 gives 6000.
void tarvex2PhdBall::parseTarvexLineCrudely() {
  bFinelyParsed_ = false;
  std::vector<RWCString> aWords;
  getWords(soLine_, aWords);
  lGenomicRead1_ = lGenomicRead2_ = 0;
  if (aWords.size() < 5 || !bToLong(aWords[4], lGenomicRead1_) || lGenomicRead1_ < 0)
    lineError("an alignment line has the genomic position of read 1 (a number from 0 on) as its 5th token", __LINE__);
  bPair_ = false;
  if (aWords.size() >= 11) {
    if (!bToLong(aWords[10], lGenomicRead2_) || lGenomicRead2_ < 0)
      lineError("the genomic position of read 2 (token 11) must be a number from 0 on", __LINE__);
    bPair_ = true;
  }
  lReachRead1_ = lGenomicRead1_ + lReadReach;
  lReachRead2_ = lGenomicRead2_ + lReadReach;
  lFurthestReach_ = 0;
  if (lGenomicRead1_ != 0) lFurthestReach_ = std::max(lFurthestReach_, lReachRead1_);
  if (bPair_ && lGenomicRead2_ != 0) lFurthestReach_ = std::max(lFurthestReach_, lReachRead2_);
}

// Runs at most once per line, and only when a test or a save needs bases. A single read has 7
// words and a pair 13: the pair name, read 1's coordinates in words 3 and 4, its encoded alignment
// and qualities in words 6 and 7, and the same for read 2 in words 9, 10, 12 and 13.
void tarvex2PhdBall::parseTarvexLineFinely() {
  if (bFinelyParsed_) return;
  std::vector<RWCString> aWords;
  getWords(soLine_, aWords);
  if (aWords.size() != 7 && aWords.size() != 13) {
    // The message counts one word fewer than the line has, and two fewer from eight words on.
    const size_t nFields = aWords.size() - (aWords.size() >= 2 ? 1 : 0) - (aWords.size() >= 8 ? 1 : 0);
    lineError("there should have been 6 or 11 tokens but there were " + RWCString(static_cast<long>(nFields)) +
                  " (the line has " + RWCString(static_cast<long>(aWords.size())) +
                  " words: a single read has 7 and a pair 13)",
              __LINE__);
  }
  bPair_ = aWords.size() == 13;
  auto coordinate = [&](const RWCString& so, int& n) {
    long l = 0;
    if (!bToLong(so, l) || l < 0 || l > INT_MAX) lineError("the alignment coordinate " + so + " is not a number", __LINE__);
    n = static_cast<int>(l);
  };
  soPairName_ = aWords[0];
  coordinate(aWords[2], n1Read1Coord1_);
  coordinate(aWords[3], n1Read1Coord2_);
  soEncodedRead1_ = aWords[5];
  soQualitiesRead1_ = aWords[6];
  if (bPair_) {
    coordinate(aWords[8], n1Read2Coord1_);
    coordinate(aWords[9], n1Read2Coord2_);
    soEncodedRead2_ = aWords[11];
    soQualitiesRead2_ = aWords[12];
  }
  lReachRead1_ = lGenomicRead1_ + lReadReach;
  lReachRead2_ = lGenomicRead2_ + lReadReach;
  soDecodedBasesRead1_ = soDecodeTarvexBasesToRead(soEncodedRead1_, 2);
  soDecodedGenomicRead1_ = soDecodeTarvexBasesToGenomic(soEncodedRead1_, 2);
  // The right end spans the genomic bases that the alignment covers: position 1000 with 36 non-gap
  // genomic columns gives 1035.
  lGenomicRightRead1_ = lGenomicRead1_ + lCountNonGaps(soDecodedGenomicRead1_) - 1;
  if (bPair_) {
    soDecodedBasesRead2_ = soDecodeTarvexBasesToRead(soEncodedRead2_, 2);
    soDecodedGenomicRead2_ = soDecodeTarvexBasesToGenomic(soEncodedRead2_, 2);
    lGenomicRightRead2_ = lGenomicRead2_ + lCountNonGaps(soDecodedGenomicRead2_) - 1;
  }
  bFinelyParsed_ = true;
}

// Walks the columns, counting only those where the genomic string has a base, until the count
// reaches the target position. The read's base in that column matches the allele when their
// ambiguity-table values share a bit. The result is false when the read does not cover the target.
bool tarvex2PhdBall::bAlleleOK(desiredLocation* pDL, char cRead, char cAllele) {
  parseTarvexLineFinely();
  const RWCString& soGenomic = cRead == '1' ? soDecodedGenomicRead1_ : soDecodedGenomicRead2_;
  const RWCString& soRead = cRead == '1' ? soDecodedBasesRead1_ : soDecodedBasesRead2_;
  const long lPosition = cRead == '1' ? lGenomicRead1_ : lGenomicRead2_;
  const long lTarget = cAllele == 'a' ? pDL->lGenomicLocationA_ : pDL->lGenomicLocationB_;
  const char cCode = cAllele == 'a' ? pDL->cAlleleA_ : pDL->cAlleleB_;
  long lPassed = 0;
  for (int n = 0; n < soGenomic.length() && n < soRead.length(); ++n) {
    if (soGenomic.data()[n] == '-') continue;
    if (lPosition + lPassed == lTarget)
      return (nAmbiguityCodeToNumber2[static_cast<unsigned char>(soRead.data()[n])] &
              nAmbiguityCodeToNumber2[static_cast<unsigned char>(cCode)]) != 0;
    ++lPassed;
  }
  return false;
}

// With location starts 100, 500 and 900, a key of 600 gives index 1, and a key of 50 gives 0.
int tarvex2PhdBall::nFirstLocationNotAfter(long lGenomic) const {
  // the last location whose genomic A is not after the key, else the first
  auto it = std::upper_bound(aDesiredLocations_.begin(), aDesiredLocations_.end(), lGenomic,
                             [](long l, const std::unique_ptr<desiredLocation>& p) { return l < p->lGenomicLocationA_; });
  return it == aDesiredLocations_.begin() ? 0 : static_cast<int>(it - aDesiredLocations_.begin()) - 1;
}

// A read reaches a position when it is mapped and the position lies between its start and
// lReadReach past it.
bool tarvex2PhdBall::bReadReaches(int nRead, long lGenomic) const {
  const long lPosition = nRead == 1 ? lGenomicRead1_ : lGenomicRead2_;
  if (nRead == 2 && !bPair_) return false;
  return lPosition != 0 && lPosition <= lGenomic && lGenomic <= lPosition + lReadReach;
}

// The key is the smaller mapped position of the pair; a pair with no mapped read is not looked at.
// The scan starts at the last location at or before the key and stops once a location starts past
// the furthest reach. The first location that the pair satisfies takes it, so each line is saved
// at most once. Locations marked unmapped take only pairs that lack a mapped mate.
void tarvex2PhdBall::considerEachSnpForThisReadPair(bool& bSaved) {
  bSaved = false;
  long lKey = 0;
  if (!bPair_)
    lKey = lGenomicRead1_;
  else if (lGenomicRead1_ != 0 && lGenomicRead2_ != 0)
    lKey = std::min(lGenomicRead1_, lGenomicRead2_);
  else
    lKey = std::max(lGenomicRead1_, lGenomicRead2_);
  if (lKey == 0 || aDesiredLocations_.empty()) return;
  const bool bBothMapped = bPair_ && lGenomicRead1_ != 0 && lGenomicRead2_ != 0;
  for (size_t n = static_cast<size_t>(nFirstLocationNotAfter(lKey)); n < aDesiredLocations_.size(); ++n) {
    desiredLocation* pDL = aDesiredLocations_[n].get();
    if (pDL->lGenomicLocationA_ > lFurthestReach_) break;
    if (pDL->bMateUnmapped_ && bBothMapped) continue;
    auto bPositionSatisfied = [&](long lTarget, char cAllele) {
      return (bReadReaches(1, lTarget) && bAlleleOK(pDL, '1', cAllele)) ||
             (bReadReaches(2, lTarget) && bAlleleOK(pDL, '2', cAllele));
    };
    bool bSatisfied = false;
    if (pDL->cTypeOfMatch_ == desiredLocation::cMatchOne) {
      bSatisfied = bPositionSatisfied(pDL->lGenomicLocationA_, 'a');
    } else if (pDL->cTypeOfMatch_ == desiredLocation::cMatchBoth) {
      bSatisfied = bPositionSatisfied(pDL->lGenomicLocationA_, 'a') && bPositionSatisfied(pDL->lGenomicLocationB_, 'b');
    } else if (pDL->cTypeOfMatch_ == desiredLocation::cMatchWindow) {
      // The cheap bounds from the crude parse are checked first, so a line is parsed in full only
      // when the read's start and reach straddle the window's start.
      auto bReadInWindow = [&](int nRead) {
        const long lPosition = nRead == 1 ? lGenomicRead1_ : lGenomicRead2_;
        const long lReach = nRead == 1 ? lReachRead1_ : lReachRead2_;
        if ((nRead == 2 && !bPair_) || lPosition == 0 || lPosition > pDL->lGenomicLocationB_ ||
            lReach < pDL->lGenomicLocationA_)
          return false;
        parseTarvexLineFinely();
        return (nRead == 1 ? lGenomicRightRead1_ : lGenomicRightRead2_) >= pDL->lGenomicLocationA_;
      };
      bSatisfied = bReadInWindow(1) || bReadInWindow(2);
    }
    if (!bSatisfied) continue;
    saveReadPair(static_cast<int>(n));
    bSaved = true;
    ++lPairsSaved_;
    return;
  }
}

// Qualities are offset by 33, so '!' is 0 and '~' is 93.
void tarvex2PhdBall::convertQualities(const RWCString& soQualities, RWTValOrderedVector<int>& aQualities) {
  for (int n = 0; n < soQualities.length(); ++n) {
    const int nQuality = static_cast<unsigned char>(soQualities.data()[n]) - 33;
    if (nQuality < 0 || nQuality > 93) lineError("a quality character is outside ! to ~", __LINE__);
    aQualities.append(nQuality);
  }
}

void tarvex2PhdBall::saveReadPair(int nLocation) {
  desiredLocation* pDL = aDesiredLocations_[static_cast<size_t>(nLocation)].get();
  parseTarvexLineFinely();
  // Depth is counted once per pair: through read 1 if it overlaps the location, otherwise through
  // read 2 when it is mapped.
  if (pDL->paReadDepth) {
    // the read through which the pair covers the location
    long lL = 0, lR = 0;
    if (lGenomicRead1_ != 0 &&
        bIntersect(pDL->lGenomicLocationA_, pDL->lGenomicLocationB_, lGenomicRead1_, lGenomicRightRead1_, lL, lR))
      countDepth(pDL, lGenomicRead1_, lGenomicRightRead1_);
    else if (bPair_ && lGenomicRead2_ != 0)
      countDepth(pDL, lGenomicRead2_, lGenomicRightRead2_);
  }
  // This mode copies the raw line into the location's own file, with no phd header.
  if (params().bTarvex2PhdBallSaveInTarvexFormat_) {
    if (pDL->soFileName_.isNull())
      throw InputDataError("alignment lines cannot be saved in tarvex format with a single phd ball: the locations "
                           "have no files of their own" + soSourcePlace(szSource, __LINE__));
    conversionOutput& out = locationFile(pDL, false);
    out.write(soLine_);
    out.put('\n');
    return;
  }

  // the template: the mapper output file's base name up to its first "."
  // and the pair name, whole even when the pair name ends in ".2"
  RWCString soStem = FileName(filCurrentTarvexFile_).soGetBasename();
  const int nDot = soStem.first('.');
  if (nDot >= 0) soStem = soStem(0, static_cast<size_t>(nDot));
  soStem = soStem + "_" + soPairName_;

  // For the file "run7.sorted.out" and the pair "p12", the reads are named "run7_p12" and
  // "run7_p12.2".
  for (int nRead = 1; nRead <= (bPair_ ? 2 : 1); ++nRead) {
    const RWCString& soDecoded = nRead == 1 ? soDecodedBasesRead1_ : soDecodedBasesRead2_;
    RWTValOrderedVector<int> aQualities(0, "aQualities");
    convertQualities(nRead == 1 ? soQualitiesRead1_ : soQualitiesRead2_, aQualities);
    if (aQualities.length() != soDecoded.length())
      lineError("read " + RWCString(static_cast<long>(nRead)) + " has " + RWCString(static_cast<long>(soDecoded.length())) +
                    " alignment columns but " + RWCString(static_cast<long>(aQualities.length())) + " qualities",
                __LINE__);
    RWCString soBases;
    RWTValOrderedVector<int> aBaseQualities(static_cast<size_t>(soDecoded.length()), "aBaseQualities");
    // Gap columns of the decoded read are dropped together with their qualities, keeping bases and
    // qualities the same length.
    for (int n = 0; n < soDecoded.length(); ++n)
      if (soDecoded.data()[n] != '-') {
        if (!bIsPhdBallBase(soDecoded.data()[n]))
          lineError("alignment column " + RWCString(static_cast<long>(n + 1)) + " of read " +
                        RWCString(static_cast<long>(nRead)) + " decodes to " + soShownByte(soDecoded.data()[n]) +
                        ", which is not a base",
                    __LINE__);
        soBases.append(soDecoded.data()[n]);
        aBaseQualities.append(aQualities[n]);
      }
    // A read whose second coordinate is below its first lies on the other strand: its bases go
    // through soComplementSO and its qualities are reversed to keep them in step.
    const bool bReverse = nRead == 1 ? n1Read1Coord2_ < n1Read1Coord1_ : n1Read2Coord2_ < n1Read2Coord1_;
    if (bReverse) {
      soBases = soComplementSO(soBases);
      aBaseQualities.reverseElementOrder();
    }
    saveRead(nLocation, static_cast<char>('0' + nRead), nRead == 1 ? soStem : soStem + ".2", soBases, aBaseQualities);
  }
  (void)pDL;
}

// Without an owner, a read with no genomic position is always written, and a mapped one only when
// the setting is "both". With an owner, unmapped reads are dropped. A mapped read must overlap the
// chosen location or another window, and it is placed in that window's contig.
void tarvex2PhdBall::saveRead(int nLocation, char cRead, const RWCString& soName, const RWCString& soBases,
                              const RWTValOrderedVector<int>& aQualities) {
  const long lPosition = cRead == '1' ? lGenomicRead1_ : lGenomicRead2_;
  if (!pOwner_) {
    if (lPosition == 0 || params().soTarvex2PhdBallSaveWhichMate_ == "both")
      writeReadToPhdBall(nLocation, soName, soBases, aQualities, cRead);
    return;
  }
  if (lPosition == 0) return;
  const long lRight = cRead == '1' ? lGenomicRightRead1_ : lGenomicRightRead2_;
  const desiredLocation* pDL = aDesiredLocations_[static_cast<size_t>(nLocation)].get();
  long lL = 0, lR = 0;
  int nUsed = nLocation;
  if (!bIntersect(pDL->lGenomicLocationA_, pDL->lGenomicLocationB_, lPosition, lRight, lL, lR) &&
      !bDoesIntervalIntersectAnyDesiredLocation(lPosition, lRight, nUsed))
    return;
  Contig* pContig = nullptr;
  int nUnpaddedStart = 0, nUnpaddedEnd = 0, nPaddedStart = 0;
  getContigAndPos(nUsed, lPosition, lRight, pContig, nUnpaddedStart, nUnpaddedEnd, nPaddedStart);
  const bool bReverse = cRead == '1' ? n1Read1Coord2_ < n1Read1Coord1_ : n1Read2Coord2_ < n1Read2Coord1_;
  pOwner_->addTarvexRead(soName, bReverse, cRead == '1' ? soDecodedBasesRead1_ : soDecodedBasesRead2_,
                         cRead == '1' ? soDecodedGenomicRead1_ : soDecodedGenomicRead2_, soBases, aQualities, pContig,
                         nUnpaddedStart, nUnpaddedEnd, nPaddedStart, soTime_);
  writeReadToPhdBall(nUsed, soName, soBases, aQualities, cRead);
}

// Each location is listed once, when a read is first written to its ball.
void tarvex2PhdBall::writePhdBallFOF(desiredLocation* pDL) {
  if (pDL->bWrittenToPhdBallFOF_) return;
  if (fprintf(pPhdBallFOF_, "%s\n", pDL->soFileName_.data()) < 0)
    throw SysRequestFailed("could not write file " + filPhdBallFOF_ + " due to error " + soGetErrno());
  pDL->bWrittenToPhdBallFOF_ = true;
}

void tarvex2PhdBall::writeReadToPhdBall(int nLocation, const RWCString& soReadName, const RWCString& soBases,
                                        const RWTValOrderedVector<int>& aQualities, char cRead) {
  VEK_ASSERT(soBases.length() == aQualities.length());
  const long lPosition = cRead == '1' ? lGenomicRead1_ : lGenomicRead2_;
  RWCString soTemplate(soReadName);
  // The template is the read name without the ".2" of read 2, so both mates share it.
  if (cRead == '2') soTemplate.bEndsWithAndRemove(".2");
  sEntry_.clear();
  sEntry_ += "BEGIN_SEQUENCE ";
  sEntry_ += soReadName.data();
  sEntry_ += " 1\nBEGIN_COMMENT\nTIME: ";
  sEntry_ += soTime_.data();
  sEntry_ += "\nCHEM: solexa\nEND_COMMENT\nBEGIN_DNA\n";
  for (int n = 0; n < soBases.length(); ++n) {
    sEntry_ += soBases.data()[n];
    sEntry_ += ' ';
    appendDecimal(sEntry_, aQualities[n]);
    sEntry_ += '\n';
  }
  sEntry_ += "END_DNA\nEND_SEQUENCE\n\nWR{\ntemplate tarvex2PhdBall ";
  sEntry_ += soDate_.data();
  sEntry_ += "\nname: ";
  sEntry_ += soTemplate.data();
  sEntry_ += "\n}\n\nWR{\nprimer tarvex2PhdBall ";
  sEntry_ += soDate_.data();
  sEntry_ += cRead == '1' ? "\ntype: univ fwd\n}\n\n" : "\ntype: univ rev\n}\n\n";
  if (lPosition == 0) {
    sEntry_ += "WR{\nunmapped tarvex2PhdBall ";
    sEntry_ += soDate_.data();
    sEntry_ += "\n}\n\n";
  }
  // A single ball takes every entry; otherwise the entry goes to the location's own file, opened
  // with a header.
  if (bSingleBall_) {
    pSinglePhdBall_->write(sEntry_);
    return;
  }
  desiredLocation* pDL = aDesiredLocations_[static_cast<size_t>(nLocation)].get();
  writePhdBallFOF(pDL);
  locationFile(pDL, true).write(sEntry_);
}

// A file already open is returned without changing its place in the queue. Once 64 are open, the
// one queued longest ago is parked, and a parked file is opened again on its next write.
conversionOutput& tarvex2PhdBall::locationFile(desiredLocation* pDL, bool bHeader) {
  if (pDL->pOutput_ && !pDL->pOutput_->bParked()) return *pDL->pOutput_;
  // A run may feed very many locations: only the files written most
  // recently are kept open, the others put aside until written again.
  const size_t nFilesKeptOpen = 64;
  if (aOpenLocationFiles_.size() >= nFilesKeptOpen) {
    aOpenLocationFiles_.front()->pOutput_->park();
    aOpenLocationFiles_.pop_front();
  }
  aOpenLocationFiles_.push_back(pDL);
  // Each location joins aLocationsWithFiles_ only when it first gets an output, so doIt names each
  // file once.
  if (!pDL->pOutput_) aLocationsWithFiles_.push_back(pDL);
  return pDL->openThyself(bHeader);
}

// Matches each contig to the location that starts where it does, once per run. The name is split
// on '_', dropping empty parts; the last two parts are the start and end, and the rest rejoins as
// the chromosome. "chr_Un_5001_6000" gives chromosome "chr_Un" and start 5001. The contig's
// unpadded length must equal the window's, and every location must receive a contig.
void tarvex2PhdBall::setDesiredLocationsContigs() {
  if (bDesiredLocationsContigsSet_) return;
  Assembly* pAssembly = pOwner_ ? pOwner_->pGetAssembly() : nullptr;
  if (!pAssembly)
    throw InputDataError("there is no assembly--this shouldn't have been called" + soSourcePlace(szSource, __LINE__));
  checkThatLocationsDoNotOverlap();
  for (int nContig = 0; nContig < pAssembly->nNumContigs(); ++nContig) {
    Contig* pContig = pAssembly->pGetContig(nContig);
    const RWCString& soName = pContig->soGetName();
    // chromosome_start_end: the chromosome may itself hold "_"
    std::vector<RWCString> aParts;
    RWCString soPart;
    for (int n = 0; n <= soName.length(); ++n) {
      if (n == soName.length() || soName[n] == '_') {
        if (!soPart.isNull()) aParts.push_back(soPart);
        soPart = "";
      } else {
        soPart.append(soName[n]);
      }
    }
    if (aParts.size() < 3)
      throw InputDataError("contig name " + soName + " is not of the form chromosome_start_end" +
                           soSourcePlace(szSource, __LINE__));
    RWCString soChromosome;
    for (size_t n = 0; n + 2 < aParts.size(); ++n) soChromosome += (n ? "_" : "") + aParts[n];
    long lStart = 0;
    if (!bIsNumeric(aParts[aParts.size() - 2]) || !bToLong(aParts[aParts.size() - 2], lStart) || lStart < 1)
      throw InputDataError("parsing contig name " + soName + " as chromosome_start_end but start is " +
                           aParts[aParts.size() - 2] + " which isn't numeric" + soSourcePlace(szSource, __LINE__));
    const long lGenomic = lConvertToGenomic(soChromosome, lStart);
    // The binary search relies on the locations being sorted by genomic start.
    auto it = std::lower_bound(aDesiredLocations_.begin(), aDesiredLocations_.end(), lGenomic,
                               [](const std::unique_ptr<desiredLocation>& p, long l) { return p->lGenomicLocationA_ < l; });
    if (it == aDesiredLocations_.end() || (*it)->lGenomicLocationA_ != lGenomic)
      throw InputDataError("contig " + soName + " starts at " + soChromosome + " " + soNumber(lStart) +
                           " where no location of " + filLocations_ + " starts" + soSourcePlace(szSource, __LINE__));
    desiredLocation* pDL = it->get();
    const long lLength = pDL->lGenomicLocationB_ - pDL->lGenomicLocationA_ + 1;
    if (pContig->nGetUnpaddedSeqLength() != lLength)
      throw InputDataError(soName + " has length " + RWCString(static_cast<long>(pContig->nGetUnpaddedSeqLength())) +
                           " which does not match desiredLocation with length " + soNumber(lLength) +
                           soSourcePlace(szSource, __LINE__));
    pDL->pContig_ = pContig;
  }
  for (auto& pDL : aDesiredLocations_)
    if (!pDL->pContig_)
      throw InputDataError("the location " + pDL->soChromosome_ + " " + RWCString(pDL->l1ChrPosA_) + " of " +
                           filLocations_ + " has no contig named after it in the assembly" +
                           soSourcePlace(szSource, __LINE__));
  bDesiredLocationsContigsSet_ = true;
}

// Unpadded positions count from the window's start: a window starting at genomic 1000 places a
// read at 1010..1045 on 11..46.
void tarvex2PhdBall::getContigAndPos(int nLocation, long lFirst, long lLast, Contig*& pContig, int& nUnpaddedStart,
                                     int& nUnpaddedEnd, int& nPaddedStart) {
  setDesiredLocationsContigs();
  const desiredLocation* pDL = aDesiredLocations_[static_cast<size_t>(nLocation)].get();
  pContig = pDL->pContig_;
  nUnpaddedStart = static_cast<int>(lFirst - pDL->lGenomicLocationA_ + 1);
  nUnpaddedEnd = static_cast<int>(lLast - pDL->lGenomicLocationA_ + 1);
  pContig->setPaddedPositionsArray();
  // a read may begin outside its window: it is placed as far from the
  // window's end as it lies
  const int nLength = pContig->nGetUnpaddedSeqLength();
  // A start outside the window is measured from the nearest end: an unpadded start of -2 lies 3
  // before the padded index of base 1.
  if (nUnpaddedStart < 1)
    nPaddedStart = pContig->nPaddedIndex(1) - (1 - nUnpaddedStart);
  else if (nUnpaddedStart > nLength)
    nPaddedStart = pContig->nPaddedIndex(nLength) + (nUnpaddedStart - nLength);
  else
    nPaddedStart = pContig->nPaddedIndex(nUnpaddedStart);
}

// Looks from the last location not after lFirst onward and returns the first window whose end is
// at or after lFirst. It gives up once a location starts past lLast. nLocation changes only when
// true is returned.
bool tarvex2PhdBall::bDoesIntervalIntersectAnyDesiredLocation(long lFirst, long lLast, int& nLocation) {
  for (size_t n = static_cast<size_t>(nFirstLocationNotAfter(lFirst)); n < aDesiredLocations_.size(); ++n) {
    const desiredLocation* pDL = aDesiredLocations_[n].get();
    if (pDL->lGenomicLocationA_ > lLast) return false;
    // Reads go only into the contigs of windows that are not kept for
    // unmapped mates: a location of another kind on the way stops the run
    // rather than have reads pass over it unsaid.
    if (pDL->bMateUnmapped_ || pDL->cTypeOfMatch_ != desiredLocation::cMatchWindow)
      lineError("a read at genomic " + soNumber(lFirst) + "-" + soNumber(lLast) +
                    " lies outside the location that chose its pair, and the search for the window it lies in "
                    "came to the location " + pDL->soChromosome_ + " " + soNumber(pDL->l1ChrPosA_) +
                    (pDL->cTypeOfMatch_ == desiredLocation::cMatchOne ? RWCString()
                                                                       : " to " + soNumber(pDL->l1ChrPosB_)) +
                    " of " + filLocations_ + ", which " +
                    (pDL->bMateUnmapped_ ? "is marked unmapped" : "is not a window (chromosome start-end)") +
                    ": -tarvex2Ace adds reads only to windows, each the contig named after it",
                __LINE__);
    if (lFirst <= pDL->lGenomicLocationB_) {
      nLocation = static_cast<int>(n);
      return true;
    }
  }
  return false;
}
