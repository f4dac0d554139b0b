// The batch mode -selectRegions: an assembly of regions of large reference
// sequences is filled with the reads that the comparison program aligned
// against the whole references.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "addNewReads.h"
#include "addReadsRun.h"
#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "bIsNumericAndConvert.h"
#include "contig.h"
#include "locatedFragment.h"
#include "nAToIWithError.h"
#include "readLists.h"
#include "readPhdBall.h"
#include "safeOutputFile.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "terminateIfDirectoryIsNotWritable.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// Fills an assembly of reference regions with aligned reads through a fixed order of steps. Each
// contig's region is read from the referenceSequence item of its reference read into aRegions_,
// which is then sorted. The regions file is checked against that list, and every alignment header
// is binary-searched in it. Each listed alignment file contributes its phd balls and its
// alignments. A header that meets a region makes or refreshes the read's record, and the
// DISCREPANCY lines after it become indels in contig positions. Bases and qualities then go from
// those balls into a new phd ball, pads are inserted, and the next ace version is saved.
const char szSource[] = "selectRegions.cpp";

const char soRegionUsage[] = "(seq name) (start pos) (end pos) such as chr1 125,201,573 125,201,764 (commas optional)";

// Ends the run with an InputDataError that names the file, the errno text and the caller's
// __LINE__ in this file.
[[noreturn]] void throwCannotOpen(const RWCString& soName, int nLine) {
  throw InputDataError("could not open file " + soName + " due to error " + soGetErrno() + "\nError from file " +
                       szSource + " line " + RWCString(long(nLine)) + "\n");
}

// Words separated by white space.
std::vector<RWCString> aWordsOf(const RWCString& soLine) {
  // soGetNextToken moves nPos past each token, and the first null token ends the list. So "  chr1
  // 125 " gives {"chr1", "125"}, and a blank line gives none.
  std::vector<RWCString> a;
  size_t nPos = 0;
  for (;;) {
    RWCString so = soLine.soGetNextToken(nPos);
    if (so.isNull()) break;
    a.push_back(so);
  }
  return a;
}

// A whole number, commas removed; an empty text is not one.
bool bNumberWithoutCommas(RWCString so, int& n) {
  // "125,201,573" becomes "125201573" and then 125201573. A number without commas passes through
  // unchanged, and text that is still not numeric makes this false.
  so.removeAllCommas();
  return bIsNumericAndConvert(so, n);
}

// Lets the phd ball reader look up reads by name in the open assembly and get its read count; it
// reports every chromatogram file as absent.
class phdBallsOfTheAssembly : public phdBallAssembly {
 public:
  explicit phdBallsOfTheAssembly(Assembly& a) : a_(a) {}
  LocatedFragment* pGetLocatedFragmentByName(const RWCString& soName) override {
    return a_.pGetLocatedFragmentByName(soName);
  }
  int nGetNumberOfReads() override { return a_.nNumberOfReads_; }
  bool bIsChromatFilePresent(const RWCString&) override { return false; }

 private:
  Assembly& a_;
};

}  // namespace

void addNewReads::doItSelectRegions() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bUsingGraphicalInterface_ = false;
  pCP->bInteractive_ = false;
  new SorVel();
  // Both checks run before the ace file is opened, so a refused run loads nothing.
  maybeTerminateIfAnotherReadWriteSorvel();
  terminateIfDirectoryIsNotWritable();
  SorVel::pGlobalSorVel_->openAssemblyFile(filAceFile_.data());
  // The order matters: regions must be known before alignment headers are matched to them, and
  // reads need their bases before pads go into contigs and reads.
  readAndProcessRegions();
  parseAndSelectAlignments();
  readBasesAndQualitiesForSelectRegions();
  insertPadsInContigs();
  insertPadsInNewReadsAndSetReadBases();
  convertVectorTagsToXsInNewReads();
  Assembly* pAssembly = pGetAssembly();
  // The added reads change the read count, so it is made accurate again before saving.
  pAssembly->setNumberOfReadsInAssemblyAccurate();
  // The journal brackets the save and is ended only once the save has returned the new file's
  // name.
  batchRunJournal journal(pAssembly);
  const FileName filNew = pAssembly->filSaveAssemblyToUserSpecifiedOrNextAvailableVersionOfAceFile();
  journal.endAfterSave();
  writeNewAceFileNameToFile(filNew);
}

void addNewReads::readAndProcessRegions() {
  Assembly* pAssembly = pGetAssembly();
  // aRegions_ is rebuilt from scratch with one entry per referenceSequence item, so a contig may
  // give several regions or none; the reserve only guesses one per contig.
  aRegions_.clear();
  aRegions_.reserve(size_t(pAssembly->nNumContigs()));
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
    Contig* pContig = pAssembly->pGetContig(n);
    bool bFound = false;
    if (LocatedFragment* pRef = pContig->pReferenceRead_) {
      for (int i = 0; i < pRef->aWholeReadItems_.length(); ++i) {
        const wholeReadItem* pItem = pRef->aWholeReadItems_[i];
        if (pItem->soType_ != "referenceSequence") continue;
        const std::vector<RWCString> aWords = aWordsOf(pItem->soData_);
        regionOfSequenceInContig r;
        // Example: "chr1 125,201,573 125,201,764" gives sequence chr1, start 125201573 and end
        // 125201764. Fewer than three words, or a non-numeric position, stops the run.
        if (aWords.size() < 3 || !bNumberWithoutCommas(aWords[1], r.nStart_) ||
            !bNumberWithoutCommas(aWords[2], r.nEnd_))
          throw InputDataError("contig " + pContig->soName_ + ": the referenceSequence item of read " +
                               pRef->soName_ + " should be " + soRegionUsage + " but is " + pItem->soData_ + "\n");
        r.soSequenceName_ = aWords[0];
        r.pContig_ = pContig;
        aRegions_.push_back(r);
        bFound = true;
      }
    }
    // A contig without the item gets only a warning, and no alignment can ever select it.
    if (!bFound) std::cerr << "warning:  " << pContig->soName_.data() << " has no reference sequence" << std::endl;
  }
  // The binary searches below key on sequence name and start, so they depend on this ordering.
  std::stable_sort(aRegions_.begin(), aRegions_.end());

  FILE* pFile = fopen(filRegionsFile_.data(), "r");
  if (!pFile) throwCannotOpen(filRegionsFile_, __LINE__);
  // Closes the file on every way out, the throws below included.
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } close{pFile};
  RWCString soLine;
  int nLine = 0;
  // Set for the line reader and the messages; nLine takes nLineNumber_ after each read.
  filAlignmentsFile_ = filRegionsFile_;
  nLineNumber_ = 0;
  bool bRegionLines = false;
  while (bReadLine(pFile, soLine)) {
    nLine = nLineNumber_;
    // Every line up to and including the one starting with END_SEQ_FASTA is skipped; only the
    // lines after it are region lines.
    if (!bRegionLines) {
      bRegionLines = soLine.bStartsWith("END_SEQ_FASTA");
      continue;
    }
    soLine.stripTrailingWhitespaceFast();
    if (soLine.isNull()) continue;
    const std::vector<RWCString> aWords = aWordsOf(soLine);
    if (aWords.size() < 3)
      throw InputDataError("line " + RWCString(long(nLine)) + " with contents: " + soLine +
                           " should be of form (seq name) (start) (end) but it doesn't have 3 tokens\n(File '" +
                           szSource + "', line " + RWCString(long(__LINE__)) + ")");
    int nStart = 0, nEnd = 0;
    if (!bNumberWithoutCommas(aWords[1], nStart))
      throw InputDataError("Fatal Error: " + soLine + " has start position " + aWords[1] + " which is not numeric " +
                           soRegionUsage + "\n");
    if (!bNumberWithoutCommas(aWords[2], nEnd))
      throw InputDataError("Fatal Error: " + soLine + " has end position " + aWords[2] + " which is not numeric " +
                           soRegionUsage + "\n");
    regionOfSequenceInContig key;
    key.soSequenceName_ = aWords[0];
    key.nStart_ = nStart;
    // A line must match a contig's region exactly in sequence name and start; a start that merely
    // falls inside a region is not found.
    auto it = std::lower_bound(aRegions_.begin(), aRegions_.end(), key);
    if (it == aRegions_.end() || it->soSequenceName_ != key.soSequenceName_ || it->nStart_ != nStart)
      throw InputDataError("could not find contig corresponding with sequence with WR item indicating it came from "
                           "sequence " +
                           aWords[0] + " at position " + RWCString(long(nStart)) + "\n");
    // The inclusive length is computed in long long so the subtraction cannot overflow int. For
    // example, 125,201,573 to 125,201,764 gives 192, which must equal the contig's unpadded
    // length; the end itself is checked only through this length.
    const long long llLength = (long long)nEnd - nStart + 1;
    if (llLength != it->pContig_->nGetUnpaddedSeqLength())
      throw InputDataError("Fatal error: region " + soLine + " has length " + RWCString(long(llLength)) +
                           " while existing contig " + it->pContig_->soName_ + " has length " +
                           RWCString(long(it->pContig_->nGetUnpaddedSeqLength())) + "\n");
  }
}

void addNewReads::parseAndSelectAlignments() {
  // Each line of the list names one alignment file, with trailing white space stripped; the list
  // is closed before any of those files is opened.
  FILE* pFile = fopen(filAlignmentsFOF_.data(), "r");
  if (!pFile) throwCannotOpen(filAlignmentsFOF_, __LINE__);
  std::vector<RWCString> aFiles;
  {
    struct closer {
      FILE* p;
      ~closer() { fclose(p); }
    } close{pFile};
    // Error messages during this read point at the list file.
    filAlignmentsFile_ = filAlignmentsFOF_;
    nLineNumber_ = 0;
    RWCString soLine;
    while (bReadLine(pFile, soLine)) {
      soLine.stripTrailingWhitespaceFast();
      aFiles.push_back(soLine);
    }
  }
  for (const RWCString& so : aFiles) parseAndSelectAlignmentsFromOneFile(so);
}

void addNewReads::parseAndSelectAlignmentsFromOneFile(const RWCString& soAlignmentFile) {
  // From here on, errors name this alignment file and count its lines from zero.
  filAlignmentsFile_ = soAlignmentFile;
  FILE* pFile = fopen(soAlignmentFile.data(), "r");
  if (!pFile) throwCannotOpen(soAlignmentFile, __LINE__);
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } close{pFile};
  nLineNumber_ = 0;
  // The header names the phd balls this file's reads come from; they are gathered across all files
  // for readBasesAndQualitiesForSelectRegions.
  readAlignmentFileHeaderToGetPhdBalls(pFile);
  for (int n = 0; n < aPhdBallsOfAlignmentFile_.length(); ++n)
    aPhdBallsOfAllAlignmentFiles_.append(aPhdBallsOfAlignmentFile_[size_t(n)]);
  // bSelected and pRecord carry over from an ALIGNMENT header to the DISCREPANCY lines after it. A
  // header that selects nothing makes those lines ignored until the next header.
  bool bSelected = false;
  trindleInfoForRead* pRecord = nullptr;
  while (bReadLine(pFile, soLine_)) {
    if (strncmp(soLine_.data(), "ALIGNMENT", 9) == 0) {
      parseAlignmentHeaderLineSelectRegions(soLine_, pRecord, bSelected);
    } else if (strncmp(soLine_.data(), "SPLICED ALIGNMENT", 17) == 0) {
      // not read: its discrepancies are not those of the last alignment
      bSelected = false;
    } else if (bSelected && strncmp(soLine_.data(), "DISCREPANCY", 11) == 0) {
      parseOneDiscrepancyForOneAlignmentSelectRegions(soLine_, pCurrentRegion_, pRecord);
    }
  }
}

void addNewReads::parseAlignmentHeaderLineSelectRegions(const RWCString& soLine, trindleInfoForRead*& pRecord,
                                                        bool& bSelected) {
  const std::vector<RWCString> a = aWordsOf(soLine);
  // A missing column reads as empty text, which then fails the numeric checks below.
  auto word = [&](size_t n) { return n < a.size() ? a[n] : RWCString(); };
  // Column 5 is the read name, and column 9 is "C" when the read is complemented. A complemented
  // read shifts the subject name to column 10 and takes the subject start and end from columns 13
  // and 12 instead of 10 and 11.
  soCurrentReadName_ = word(5);
  bCurrentReadComplemented_ = word(9) == "C";
  const RWCString soSubject = bCurrentReadComplemented_ ? word(10) : word(9);
  const RWCString soSubjectStart = bCurrentReadComplemented_ ? word(13) : word(10);
  const RWCString soSubjectEnd = bCurrentReadComplemented_ ? word(12) : word(11);
  RWCString soShown = soLine;
  soShown.stripTrailingWhitespaceFast();
  int nSubjectStart = 0, nSubjectEnd = 0;
  if (!bIsNumericAndConvert(soSubjectStart, nSubjectStart))
    throw InputDataError("Fatal error: line " + soShown + " has subject start = " + soSubjectStart +
                         " which is not numeric\n");
  if (!bIsNumericAndConvert(soSubjectEnd, nSubjectEnd))
    throw InputDataError("Fatal error: line " + soShown + " has subject end = " + soSubjectEnd +
                         " which is not numeric\n");

  // the region of this sequence that the subject interval meets
  pCurrentRegion_ = nullptr;
  regionOfSequenceInContig key;
  key.soSequenceName_ = soSubject;
  key.nStart_ = nSubjectStart;
  // upper_bound finds the first region after (subject, start), and stepping back one lets a
  // same-sequence region that starts earlier still be met. Example: with regions chr1 100-199 and
  // 200-299 and subject 150-250, upper_bound gives 200-299, the step back gives 100-199, and its
  // end 199 ≥ 150 selects it.
  auto it = std::upper_bound(aRegions_.begin(), aRegions_.end(), key);
  if (it != aRegions_.begin() && (it - 1)->soSequenceName_ == soSubject) --it;
  for (; it != aRegions_.end() && it->soSequenceName_ == soSubject && it->nStart_ <= nSubjectEnd; ++it) {
    if (it->nEnd_ >= nSubjectStart) {
      pCurrentRegion_ = &*it;
      break;
    }
  }
  // An alignment that meets no region of the assembly is dropped together with its discrepancies.
  if (!pCurrentRegion_) {
    bSelected = false;
    return;
  }
  // Read positions count from 1 and may not run backwards.
  int nReadStart = 0, nReadEnd = 0;
  if (!bIsNumericAndConvert(word(6), nReadStart) || !bIsNumericAndConvert(word(7), nReadEnd) || nReadStart < 1 ||
      nReadEnd < nReadStart)
    throwFormatError(__LINE__, "the read's aligned bases " + word(6) + " to " + word(7) +
                                   " are not a range of read positions from 1 on");
  Contig* pContig = pCurrentRegion_->pContig_;
  pCurrentContig_ = pContig;
  // Subject positions become unpadded contig positions: region start 100 and subject position 150
  // give 51.
  const int nConsStart = nSubjectStart - pCurrentRegion_->nStart_ + 1;
  const int nConsEnd = nSubjectEnd - pCurrentRegion_->nStart_ + 1;

  // a read aligned in several places is added once, where it scores best
  char* pEnd = nullptr;
  const RWCString soScore = word(1);
  const double dScore = strtod(soScore.data(), &pEnd);
  // The score counts as known only when all of column 1 parses; otherwise 0 is stored.
  const bool bScoreKnown = !soScore.isNull() && pEnd && *pEnd == '\0';
  bSkippingDiscrepancies_ = false;
  LocatedFragment* pRead = nullptr;
  // pTakeAlignment returns the read's earlier record, if any, and sets pRead. It sets
  // bSkippingDiscrepancies_ when this alignment is not to be taken.
  trindleInfoForRead* pOld =
      pTakeAlignment(soCurrentReadName_, dScore, bScoreKnown, pRead, pContig, bCurrentReadComplemented_);
  if (bSkippingDiscrepancies_) {
    bSelected = false;
    return;
  }
  if (!pOld) {
    // A read name new to this run must also be new to the assembly.
    if (pGetAssembly()->pGetLocatedFragmentByName(soCurrentReadName_))
      throwFormatError(__LINE__, "read " + soCurrentReadName_ +
                                     " is already in the assembly: a second read of the same name cannot be added");
    // The read starts out in the region's contig at version 1; aRecordByReadName_ lets a later
    // alignment of the same name find this record.
    pRead = new LocatedFragment(soCurrentReadName_, bCurrentReadComplemented_, pContig, 1);
    pRead->nVersion_ = 1;
    pRecord = new trindleInfoForRead(pRead, nReadStart, nReadEnd, nConsStart, nConsEnd, bCurrentReadComplemented_);
    aTrindleInfoForReads_.append(pRecord);
    aRecordByReadName_[std::string(soCurrentReadName_.data())] = pRecord;
  } else {
    // An earlier record is reused, and its read, positions and strand are overwritten with this
    // alignment's.
    pRecord = pOld;
    pRecord->pLocFrag_ = pRead;
    pRecord->nUnpaddedReadStart_ = nReadStart;
    pRecord->nUnpaddedReadEnd_ = nReadEnd;
    pRecord->nUnpaddedContigStart_ = nConsStart;
    pRecord->nUnpaddedContigEnd_ = nConsEnd;
    pRecord->bComplemented_ = bCurrentReadComplemented_;
  }
  pRecord->dScore_ = bScoreKnown ? dScore : 0;
  pCurrentLocFrag_ = pRead;
  // Counts every alignment taken for the contig, replacements included.
  ++aReadsBeingAdded_[pContig];
  bSelected = true;
}

void addNewReads::parseOneDiscrepancyForOneAlignmentSelectRegions(const RWCString& soLine,
                                                                   const regionOfSequenceInContig* pRegion,
                                                                   trindleInfoForRead* pRecord) {
  // Both values come from a selecting header, so reaching here without them is an internal error.
  if (!pRecord || !pRegion) throwFailedAssertion(szSource, __LINE__, "pTrindleInfoForRead");
  const std::vector<RWCString> a = aWordsOf(soLine);
  int nReadPos = 0, nSubjectPos = 0;
  // Column 1 is the type, column 2 the read position and column 4 the subject position; both
  // positions must convert.
  if (a.size() < 5 || nAToIWithError(a[2].data(), nReadPos) != 1 || nAToIWithError(a[4].data(), nSubjectPos) != 1)
    throwFormatError(__LINE__, " should have been a DISCREPANCY line but wrong number of tokens");
  const RWCString& soType = a[1];
  if (soType.length() > 63) throwFormatError(__LINE__, "the discrepancy type " + soType + " is too long");
  // S lines add no indel.
  if (soType == "S") return;
  if (soType[0] != 'D' && soType[0] != 'I')
    throwFormatError(__LINE__, "the discrepancy type " + soType + " is none of S, D and I");
  int nMultiplicity = 1;
  // A type longer than one letter must be D-<count> or I-<count>. "D-3" gives 3, while "D-3x"
  // fills szRest, makes sscanf return 2 and is refused.
  if (soType.length() > 1) {
    char szRest[2];
    if (soType[1] != '-' || sscanf(soType.data() + 2, "%d%1s", &nMultiplicity, szRest) != 1)
      throwFormatError(__LINE__, "the discrepancy type " + soType + " is not of the form D-<count> or I-<count>");
  }
  if (nMultiplicity < 1) throwFormatError(__LINE__, "the discrepancy type " + soType + " has no bases");
  // The subject position is moved into contig positions from the region's start, the same way as
  // the header's positions.
  pRecord->appendIndel(new trindleIndel(soType, nReadPos, nSubjectPos - pRegion->nStart_ + 1, nMultiplicity));
}

void addNewReads::readBasesAndQualitiesForSelectRegions() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // The new ball takes the next version number in the phd ball directory, and the assembly records
  // it in a phdBall whole-assembly item.
  const FileName filBall =
      FileName(pCP->filPhdBallDirectory_ + "/" + pCP->filFastStartupFile_).filFindOneHigherThanHighestVersion3();
  pCP->filNewPhdBall_ = filBall;
  // the ball appears under its name only once it is whole; a failure leaves none
  safeOutputFile newBall(filBall.data(), ("could not write " + filBall).data());
  Assembly* pAssembly = pGetAssembly();
  pAssembly->apWholeAssemblyItems_.append(new wholeAssemblyItem("phdBall", "sorvel", soGetDateTime(2), filBall));
  readsSortedByReadName aReads(0, (char*)"addNewReadsWithExistingAlignments::aAlignedReads");
  gatherReadsWithoutBases(aReads);
  phdBallsOfTheAssembly assembly(*pAssembly);
  // Every ball named by any alignment file header is read in turn, in the order the files were
  // listed.
  for (int n = 0; n < aPhdBallsOfAllAlignmentFiles_.length(); ++n) {
    const FileName& fil = aPhdBallsOfAllAlignmentFiles_[size_t(n)];
    std::cerr << "reading phdball " << fil.data() << "...\n";
    readFileOfPhdFilesForAddedReads(aReads, fil, true, newBall.pFile(), &assembly);
  }
  // Only after every ball has been read does the new ball take its name.
  newBall.commit();
  std::cerr << "done\n";
}
