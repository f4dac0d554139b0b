// The BAM-to-ace conversion's driver: set-up, the new project's
// directories, the BAM files with their headers checked against the
// reference names, the reference sequences, and the walk over the regions
// and their overlapping subregions.
#include "bam2Ace.h"
#include "fopenForReading.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <htslib/bgzf.h>
#include <htslib/hts.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "bReadLongLine.h"
#include "bamAccess.h"
#include "bamView.h"
#include "batchStartup.h"
#include "commandLine.h"
#include "filGetCurrentDirectory.h"
#include "library.h"
#include "locatedFragment.h"
#include "safeOutputFile.h"
#include "soAddCommas.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "szGetTime.h"
#include "vek_exception.h"

// Expands to a note naming this file and, because __LINE__ expands where the macro is used, the
// line of the throw that appends it to an error message.
#define DRIVER_NOTE soBamViewSourceNote("bam2Ace.cpp", __LINE__)
// Same as DRIVER_NOTE, but used on errors raised when a file or directory cannot be opened.
#define DRIVER_OPEN_NOTE soBamViewOpenFailureNote("bam2Ace.cpp", __LINE__)

namespace {

// Used on sequence lines ("name fastaFile ...") and fasta header text to get just the name.
RWCString soFirstToken(const RWCString& so) {
  RWCString soToken;
  so.getFirstToken(soToken);
  return soToken;
}

// The index of a name that is a prefix of the text, by binary search over
// sorted names, each compared over its own length; -1 when none is found.
int nFindIndexOfFirstMatch(const std::vector<RWCString>& aNames, const RWCString& soText) {
  // An empty name list gives nHigh = -1, so the loop never runs and -1 is returned.
  int nLow = 0, nHigh = static_cast<int>(aNames.size()) - 1;
  while (nLow <= nHigh) {
    const int nMiddle = nLow + (nHigh - nLow) / 2;
    const RWCString& so = aNames[static_cast<size_t>(nMiddle)];
    // Only the list name's own length is compared, so a shorter reference name can match a longer
    // text: "chr1" matches "chr10" because strncmp("chr1", "chr10", 4) is 0. A text shorter than
    // the name stops at its terminator and does not match.
    const int n = strncmp(so.data(), soText.data(), static_cast<size_t>(so.length()));
    if (n == 0) return nMiddle;
    if (n < 0)
      nLow = nMiddle + 1;
    else
      nHigh = nMiddle - 1;
  }
  return -1;
}

// mkdir's mode 0777 is reduced by the process umask; any failure, including an existing directory,
// becomes an InputDataError carrying the errno text.
void makeDirectory(const FileName& fil) {
  if (mkdir(fil.data(), 0777) != 0)
    throw InputDataError("could not make directory " + fil + " due to error " + soGetErrno() + DRIVER_NOTE);
}

}  // namespace

bam2Ace::bam2Ace(const FileName& filBamFile, const FileName& filBamFOF, const FileName& filRegionsFile,
                 const FileName& filNewAceFile, const FileName& filDir)
    : filNewAceFile_(filNewAceFile), filBamFile_(filBamFile), filBamFOF_(filBamFOF),
      filRegionsFile_(filRegionsFile), filDir_(filDir) {
  // Only capacity is set; the vector stays empty until the first subregion's fetch.
  aBamReadsOfSubregion_.reserve(10000);
}

bam2Ace::~bam2Ace() {
  // Runs before the deletes, so partly written output is dealt with even when an exception unwinds
  // the conversion.
  discardUnfinishedOutput();
  for (bamRead* p : aBamReadsOfSubregion_) delete p;
  for (bamRead* p : aReadsBetweenPreviousAndCurrentSubregions_) delete p;
  for (bamRead* p : aReadsBetweenCurrentAndNextSubregions_) delete p;
  // Placed reads go through deletePlacedRead rather than delete, because they own whole-read items
  // as well.
  for (LocatedFragment* p : aReadsCurrentSubregionButNotNext_) deletePlacedRead(p);
  delete pCurrentChromosome_;
  delete pBamFile_;
}

// No newline is added, and nothing is written when the global parameters have no log open.
void bam2Ace::writeLogLine(const RWCString& so) {
  FILE* pLog = sorvelParameters::pGlobalSorvelParameters_->pLog_;
  if (pLog) fputs(so.data(), pLog);
}

void bam2Ace::doIt() {
  // an input that is not there is said before the run's log is made
  readBamFileList();
  // Runs before initialization opens the log files, so a missing input ends the run without
  // leaving a log behind.
  checkInputsCanBeRead();
  initialization();
  // The regions file fills aSequencesAndFastaFiles_, which openBamFileAndIndex needs to check the
  // BAM header's sequence names.
  readRegionsFile();
  // With one BAM file it is opened once here and stays open for the whole run. With several,
  // nCurrentBamFile_ keeps -666 and no file is open yet.
  if (aBamFiles_.size() == 1) {
    nCurrentBamFile_ = 0;
    openBamFileAndIndex(0);
  }
  // Only the steps that create project files sit inside the try. Errors raised earlier leave
  // nothing to discard.
  try {
    makeDirectories();
    processAllRegions();
    saveAssembly();
    cleanUpTemporaryFilesAllRegions();
  } catch (...) {
    discardUnfinishedOutput();
    // The original exception is rethrown unchanged after the partial output is removed.
    throw;
  }

  const bam2AceCounters& c = counters_;
  const FileName filAceDirectory = filNewAceFile_.soGetDirectory();
  const RWCString soAceName = filNewAceFile_.soGetBasename();
  std::cerr << "nReadsChosenBecauseMates = " << c.nReadsChosenBecauseMates << "\n"
            << "nReadsChosenForAlleleFrequencies = " << c.nReadsChosenForAlleleFrequencies << "\n"
            << "found mates in " << soAddCommas(c.nFoundMate) << " and tried in "
            << soAddCommas(c.nReadsMappedToSubregion) << "\n"
            << "mates not already chosen: " << c.nMateNotAlreadyChosen << "\n"
            << "mates that don't help with target allele frequencies: " << c.nMatesThatDontHelp << "\n"
            << "nMateIsUnmapped = " << c.nMateIsUnmapped << "\n"
            << "nReadIsUnpaired = " << c.nReadIsUnpaired << "\n"
            << "nMateWrittenToFile = " << c.nMateWrittenToFile << "\n"
            << "nMateChosen = " << c.nMateChosen << "\n"
            << "nMateIsUnmapped + nReadIsUnpaired + nMateWrittenToFile = "
            << c.nMateIsUnmapped + c.nReadIsUnpaired + c.nMateWrittenToFile << "\n"
            << "see " << sorvelParameters::pGlobalSorvelParameters_->soLogFileName_.data() << "\n"
            << "cd " << filAceDirectory.data() << "\n"
            << "ace file: " << soAceName.data() << std::endl;
  writeLogLine("cd " + filAceDirectory + "\n");
  writeLogLine("ace file: " + soAceName + "\n");
  FILE* pLog = sorvelParameters::pGlobalSorvelParameters_->pLog_;
  // fputs results are not checked as lines are written, so a write error on the log only shows up
  // here, through the flush and the stream's error flag.
  if (pLog && (fflush(pLog) != 0 || ferror(pLog)))
    throw SysRequestFailed("could not write the log file " +
                               sorvelParameters::pGlobalSorvelParameters_->soLogFileName_,
                           true);
}

void bam2Ace::initialization() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Without an ace name the base name is a date-time string. It names the log, the default ace
  // file and the mates file.
  if (filNewAceFile_.isNull()) {
    soBaseName_ = soGetDateTime(3);
  } else {
    soBaseName_ = filNewAceFile_.soGetBasename();
    // Removes ".ace" through the end of the name, so the log and mates file get the ace file's
    // stem.
    soBaseName_.bContainsAndRemoveToEnd(".ace");
  }
  openLogFiles(FileName(soBaseName_));
  pCP->bUsingGraphicalInterface_ = false;
  pCP->bInteractive_ = false;
  // A global SorVel is created only when none exists yet.
  if (!SorVel::pGlobalSorVel_) new SorVel();
  // The library file is parsed only when no list has been set up already.
  if (!pCP->pListOfLibraries_) {
    pCP->pListOfLibraries_ = new listOfLibraries("pCP->pListOfLibraries_->aLibraries_ in bam2Ace");
    pCP->pListOfLibraries_->parseLibraryFile();
  }
  nReadsInAssembly_ = 0;

  nSubregionSize_ = pCP->nBam2AceSubregionSize_;
  nSubregionOverlap_ = pCP->nBam2AceSubregionOverlapSize_;
  // The doubling is done in long so a large overlap cannot overflow int. Each subregion loses an
  // overlap at both ends, so its non-overlapping middle must keep a position: size 2000 with
  // overlap 1000 is refused, size 2001 is accepted.
  if (nSubregionOverlap_ < 0 || nSubregionSize_ <= 2 * static_cast<long>(nSubregionOverlap_))
    throw InputDataError("sorvel.bam2AceSubregionSize: " + RWCString(long(nSubregionSize_)) +
                         "\nsorvel.bam2AceSubregionOverlapSize: " + RWCString(long(nSubregionOverlap_)) +
                         " but sorvel.bam2AceSubregionSize must be more than twice "
                         "sorvel.bam2AceSubregionOverlapSize.  Why not use the default values?" +
                         DRIVER_NOTE);
  nMaxQuality_ = pCP->nBam2AceMaxQualityLevel_;
  // The range of an unsigned char, the element type of aMinimumReadQualities_.
  if (nMaxQuality_ < 0 || nMaxQuality_ > 255)
    throw InputDataError("sorvel.bam2AceMaxQualityLevel: " + RWCString(long(nMaxQuality_)) +
                         " must be from 0 to 255" + DRIVER_NOTE);
  bIgnoreTrimmed_ = pCP->bBam2AceIgnoreTrimmedPartsOfReadsDoNotConsiderInsertion_;
  soTime_ = szGetTime();
  soDateTimeForTags_ = soGetDateTime(2);
  // With shallower depth off, a target depth of 1,000,000,000 and a minimum allele fraction of 0
  // leave no practical coverage above the target and no allele below the fraction.
  if (!pCP->bBam2AceShallowerDepth_) {
    pCP->nShallowerDepthTargetDepth_ = 1000000000;
    pCP->dShallowerDepthMinAlleleFraction_ = 0.0;
  }
  nTargetDepth_ = pCP->nShallowerDepthTargetDepth_;
  dMinAlleleFraction_ = pCP->dShallowerDepthMinAlleleFraction_;
}

void bam2Ace::readBamFileList() {
  // A single BAM file given directly takes precedence; the list file is then never read.
  if (!filBamFile_.isNull()) {
    aBamFiles_.push_back(filBamFile_);
    aBamFileHeaderRead_.push_back(false);
    return;
  }
  VEK_ASSERT(!filBamFOF_.bIsNull());
  FILE* pFof = fopenForReading(filBamFOF_.data());
  if (!pFof) throw InputDataError("could not open file " + filBamFOF_ + " due to error " + soGetErrno() + DRIVER_OPEN_NOTE);
  RWCString soLine;
  while (bReadLongLine2(soLine, pFof)) {
    // Only the first token of each line names a file. Blank lines are skipped, so they add no
    // entry to aBamFiles_ or aBamFileHeaderRead_, which stay the same length.
    soLine.stripTrailingWhitespaceFast();
    const RWCString soToken = soFirstToken(soLine);
    if (soToken.isNull()) continue;
    aBamFiles_.push_back(FileName(soToken));
    aBamFileHeaderRead_.push_back(false);
  }
  fclose(pFof);
  // A list that names no BAM file gives contigs of the reference alone.
}

void bam2Ace::checkInputsCanBeRead() {
  // Each file is only opened and closed, to test that it can be read.
  for (const FileName& filBam : aBamFiles_) {
    FILE* pFile = fopenForReading(filBam.data());
    if (!pFile)
      throw InputDataError("could not open file " + filBam + " which is a bam file due to error " + soGetErrno() +
                           DRIVER_OPEN_NOTE);
    fclose(pFile);
  }
  FILE* pFile = fopenForReading(filRegionsFile_.data());
  if (!pFile)
    throw InputDataError("could not open file " + filRegionsFile_ + " due to error " + soGetErrno() + DRIVER_OPEN_NOTE);
  fclose(pFile);
}

void bam2Ace::makeDirectories() {
  // Without -dir, the current directory is scanned for entries named "sorvel<N>" and the next
  // number is used. For example, sorvel3 and sorvel12 lead to sorvel13.
  if (filDir_.isNull()) {
    DIR* pDir = opendir(".");
    if (!pDir) throw InputDataError("could not open file . as directory due to error " + soGetErrno() + DRIVER_OPEN_NOTE);
    long lHighest = 0;
    while (const dirent* pEntry = readdir(pDir)) {
      if (strncmp(pEntry->d_name, "sorvel", 6) != 0) continue;
      // A name with no digits after "sorvel" gives 0, and is ignored because only values above 0
      // count.
      const long l = strtol(pEntry->d_name + 6, nullptr, 10);
      if (l > lHighest && l < INT_MAX) lHighest = l;
    }
    closedir(pDir);
    const FileName filCurrent = filGetCurrentDirectory();
    // a directory made meanwhile by another run moves this one on
    for (long lNext = lHighest + 1;; ++lNext) {
      filDir_ = filCurrent + "/sorvel" + RWCString(lNext);
      if (mkdir(filDir_.data(), 0777) == 0) break;
      // On EEXIST the next number is tried. Any other error, or running more than 1000 numbers
      // past the highest seen, goes to makeDirectory, which retries the mkdir and throws if it
      // fails.
      if (errno != EEXIST || lNext > lHighest + 1000) makeDirectory(filDir_);
    }
  } else {
    struct stat statBuf;
    // lstat does not follow links, so a dangling symbolic link with the name also counts as
    // existing.
    if (lstat(filDir_.data(), &statBuf) == 0)
      throw InputDataError("fatal: " + filDir_ +
                           " already exists.  If you use -dir, you must specify a directory that doesn't "
                           "already exist." +
                           DRIVER_NOTE);
    makeDirectory(filDir_);
  }
  makeDirectory(filDir_ + "/edit_dir");
  makeDirectory(filDir_ + "/phdball_dir");
  makeDirectory(filDir_ + "/phd_dir");
  // The phd ball is opened only after phdball_dir exists.
  openNewPhdBall();

  // The ace file always goes into the new edit_dir. Any directory part of the name that was given
  // is dropped, and only its basename is kept.
  filNewAceFile_ = filDir_ + "/edit_dir/" +
                   (filNewAceFile_.isNull() ? FileName(soBaseName_ + ".ace") : FileName(filNewAceFile_.soGetBasename()));
  filTempAceFile_ = filNewAceFile_ + ".tmp";
  // The contigs are written to the .tmp file; per bam2Ace.h, the ace file appears only when the
  // whole run has succeeded.
  pTempAceFile_ = fopen(filTempAceFile_.data(), "w");
  if (!pTempAceFile_)
    throw InputDataError("could not open file " + filTempAceFile_ + " due to error " + soGetErrno() + DRIVER_OPEN_NOTE);
  filMatesFile_ = filDir_ + "/edit_dir/" + soBaseName_ + ".mates";
  pMatesFile_.reset(new safeOutputFile(filMatesFile_.data(), ("could not write file " + filMatesFile_).data()));
}

void bam2Ace::openBamFileAndIndex(int nBamFile) {
  const FileName& filBam = aBamFiles_[static_cast<size_t>(nBamFile)];
  pBamFile_ = bamInputFile::pOpen(filBam.data());
  if (!pBamFile_)
    throw InputDataError("could not open file " + filBam + " which is a bam file due to error " + soGetErrno() +
                         DRIVER_OPEN_NOTE);
  // a BAM file cut short loses its end-of-file block: its reads would end
  // early without a word
  samFile* pSam = pBamFile_->pFile_;
  // In htslib, bgzf_check_EOF returns 0 only when the end-of-file block is absent. Results meaning
  // the check could not be made (2, or negative) do not stop the run.
  if (hts_get_format(pSam)->format == bam && pSam->is_bgzf && bgzf_check_EOF(pSam->fp.bgzf) == 0) {
    // The file is closed before the throw so that pBamFile_ is not left open.
    closeBamFileAndIndex();
    throw InputDataError("the bam file " + filBam +
                         " is truncated: it ends without the end-of-file block every whole BAM file has");
  }
  if (!pBamFile_->bLoadIndex()) {
    // errno is captured before the close, which could change it.
    const RWCString soError = soGetErrno();
    closeBamFileAndIndex();
    throw InputDataError("could not open file " + filBam + " indexing file could not be loaded due to error " +
                         soError + DRIVER_OPEN_NOTE);
  }
  // Reopening a file whose header was already read only reloads its index. Its sample ID and the
  // chemistry are not set again.
  if (aBamFileHeaderRead_[static_cast<size_t>(nBamFile)]) return;
  aBamFileHeaderRead_[static_cast<size_t>(nBamFile)] = true;

  soSampleName_ = "";
  RWCString soPlatform;
  const RWCString soHeader = pBamFile_->soGetHeaderText();
  const char* p = soHeader.data();
  while (*p) {
    const char* pEnd = strchr(p, '\n');
    const size_t nLength = pEnd ? static_cast<size_t>(pEnd - p) : strlen(p);
    const RWCString soLine(p, nLength);
    p += nLength + (pEnd ? 1 : 0);
    if (!soLine.bStartsWith("@RG")) continue;
    size_t nPos = 0;
    for (RWCString soField = soLine.soGetNextToken(nPos); !soField.isNull(); soField = soLine.soGetNextToken(nPos)) {
      // Across several @RG lines, the last SM and PL fields seen are the ones kept.
      if (soField.bStartsWithAndRemove("SM:")) soSampleName_ = soField;
      if (soField.bStartsWithAndRemove("PL:")) soPlatform = soField;
    }
  }
  // A file without SM is identified by the count of IDs recorded so far; for example, the first
  // such file becomes "0".
  aBamFileIDs_.push_back(soSampleName_.isNull() ? RWCString(long(aBamFileIDs_.size())) : soSampleName_);
  // Any other platform leaves soChemistry_ as the previous file, or its initial value, set it.
  if (soPlatform == "CAPILLARY") soChemistry_ = "term";
  if (soPlatform == "LS454") soChemistry_ = "454";
  if (soPlatform == "ILLUMINA") soChemistry_ = "solexa";

  std::vector<RWCString> aReferenceNames;
  // The names come from the sorted sequence lines, which keeps them sorted for
  // nFindIndexOfFirstMatch.
  for (const RWCString& so : aSequencesAndFastaFiles_) aReferenceNames.push_back(soFirstToken(so));
  bool bAnyMatch = false;
  const int nTargets = pBamFile_->nGetNumberOfTargets();
  for (int n = 0; n < nTargets; ++n) {
    const RWCString soBamName = pBamFile_->szGetTargetName(n);
    if (nFindIndexOfFirstMatch(aReferenceNames, soBamName) >= 0) {
      // cChrPrefixState_ is a member, so the choice between direct and "chr"-prefixed matches must
      // agree across every target of every BAM file in the run.
      if (cChrPrefixState_ == 'w')
        throw InputDataError("BAM sequence name and reference sequence name match: " + soBamName +
                             " but there was some other sequence in which the BAM file did not have a chr prefix "
                             "but the sequence in the fasta file did" +
                             DRIVER_NOTE);
      cChrPrefixState_ = 'm';
      bAnyMatch = true;
      continue;
    }
    // For example, a BAM name "1" finds a reference "chr1" here and sets the state to 'w'.
    const int nWithChr = nFindIndexOfFirstMatch(aReferenceNames, "chr" + soBamName);
    if (nWithChr < 0) continue;
    if (cChrPrefixState_ == 'm')
      throw InputDataError("BAM has " + soBamName + " while reference fasta has " +
                           aReferenceNames[static_cast<size_t>(nWithChr)] +
                           " but there are other cases in which the BAM file sequence matches precisely the "
                           "reference file sequence name" +
                           DRIVER_NOTE);
    cChrPrefixState_ = 'w';
    bAnyMatch = true;
  }
  // A file none of whose targets matches either way is refused, and the message lists both name
  // sets.
  if (!bAnyMatch) {
    RWCString soMessage = "bam file " + filBam + " does not contain any of the " +
                          RWCString(long(aSequencesAndFastaFiles_.size())) +
                          " sequences specified in the regions file.  The bam file contains these " +
                          RWCString(long(nTargets)) + " sequences: ";
    for (int n = 0; n < nTargets; ++n) soMessage += RWCString(pBamFile_->szGetTargetName(n)) + " ";
    soMessage += " while the regions file contains these sequences: ";
    for (const RWCString& so : aReferenceNames) soMessage += so + " ";
    throw InputDataError(soMessage + DRIVER_NOTE);
  }
}

void bam2Ace::closeBamFileAndIndex() {
  delete pBamFile_;
  pBamFile_ = nullptr;
}

void bam2Ace::processAllRegions() {
  delete pCurrentChromosome_;
  pCurrentChromosome_ = new oneChromosome;
  pCurrentChromosome_->soName_ = "dummy";

  // the reference positions of the consensus tags' ends, cut at the
  // regions' ends
  aTagChrPositions_.assign(aRegions_.size(), std::vector<int>());
  aTagPaddedPositions_.assign(aRegions_.size(), std::vector<int>());
  // The ends of each tag are clamped into their region, then sorted and deduplicated. For a region
  // 100..500, a tag 50..200 gives 100 and 200. The padded positions start at 0 and are filled in
  // as the consensus is written.
  for (size_t n = 0; n < aRegions_.size(); ++n) {
    const region* pRegion = aRegions_[n].get();
    std::vector<int>& a = aTagChrPositions_[n];
    for (const regionTag& t : aTagGroupsOf(pRegion->soTags_)) {
      a.push_back(std::max(t.n1Start, pRegion->n1Start_));
      a.push_back(std::min(t.n1End, pRegion->n1End_));
    }
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    aTagPaddedPositions_[n].assign(a.size(), 0);
  }

  const size_t nRegions = aRegions_.size();
  for (size_t n = 0; n < nRegions; ++n) {
    nCurrentRegion_ = n;
    pCurrentRegion_ = aRegions_[n].get();
    // Progress is shown for each of the first 50 regions, then for every hundredth one and for the
    // last.
    if (n < 50 || n % 100 == 0 || n + 1 == nRegions)
      std::cerr << "working on region " << n << " (last is " << static_cast<long>(nRegions) - 1 << ") "
                << pCurrentRegion_->soSequenceName_.data() << " " << soAddCommas(pCurrentRegion_->n1Start_)
                << " to " << soAddCommas(pCurrentRegion_->n1End_) << std::endl;
    // A sequence is reloaded only when its name differs from the one already in memory.
    if (pCurrentRegion_->soSequenceName_ != pCurrentChromosome_->soName_)
      loadChromosome(pCurrentRegion_->soSequenceName_, pCurrentChromosome_);
    // The leading blank is not a base, so the length minus one is the last valid 1-based position.
    const long lBases = pCurrentChromosome_->soSequence_.length() - 1;
    if (pCurrentRegion_->n1End_ > lBases)
      throw InputDataError(pCurrentRegion_->soSequenceName_ + " has only " + soAddCommas(lBases) +
                           " bases so this is the largest position that can be specified but there is a region "
                           "that ends with position " +
                           soAddCommas(pCurrentRegion_->n1End_) + DRIVER_NOTE);
    addReadsToRegion(pCurrentRegion_);
  }
}

void bam2Ace::loadChromosome(const RWCString& soSequenceName, oneChromosome* pChromosome) {
  std::cerr << "loading " << soSequenceName.data() << std::endl;
  // The lines begin with the sequence name, so this lands on the first line not below the name.
  // The exact first-token check then rejects a neighbour such as "chr10" when "chr1" is asked for.
  auto it = std::lower_bound(aSequencesAndFastaFiles_.begin(), aSequencesAndFastaFiles_.end(), soSequenceName,
                             [](const RWCString& a, const RWCString& b) { return strcmp(a.data(), b.data()) < 0; });
  if (it == aSequencesAndFastaFiles_.end() || soFirstToken(*it) != soSequenceName)
    throw InputDataError("a region requests sequence " + soSequenceName +
                         " but this sequence is not listed in the BEGIN_SEQ_FASTA/END_SEQ_FASTA block in " +
                         filRegionsFile_ + DRIVER_NOTE);
  size_t nPos = 0;
  // The first token, the name, is skipped; the second token is the fasta path.
  it->soGetNextToken(nPos);
  const FileName filFasta = it->soGetNextToken(nPos);
  FILE* pFasta = fopenForReading(filFasta.data());
  if (!pFasta) throw InputDataError("could not open file " + filFasta + " due to error " + soGetErrno() + DRIVER_OPEN_NOTE);
  RWCString soLine;
  bool bFound = false;
  while (bReadLongLine2(soLine, pFasta)) {
    if (soLine[0] != '>') continue;
    if (soFirstToken(soLine.soGetRestOfString(1)) == soSequenceName) {
      bFound = true;
      break;
    }
  }
  if (!bFound) {
    fclose(pFasta);
    throw InputDataError("could not find sequence " + soSequenceName + " in fasta file " + filFasta + DRIVER_NOTE);
  }
  pChromosome->soName_ = soSequenceName;
  RWCString& soSequence = pChromosome->soSequence_;
  // The leading blank makes soSequence_[p] the base at 1-based position p.
  soSequence = " ";
  while (bReadLongLine2(soLine, pFasta)) {
    // Reading stops at the next header, so only the requested record is kept.
    if (soLine[0] == '>') break;
    soLine.stripTrailingWhitespaceFast();
    soSequence += soLine;
  }
  fclose(pFasta);
  std::cerr << "loaded " << soSequenceName.data() << " with " << soAddCommas(soSequence.length() - 1) << " bases"
            << std::endl;
}

void bam2Ace::addReadsToRegion(region* pRegion) {
  nPaddedConsensusWrittenForContig_ = 0;
  nPaddedOffsetOfCurrentSubregion_ = 0;
  openOutputFiles(pRegion);
  // For example, size 10000 with overlap 1000 over a region 1..25000 gives the subregions
  // 1..10000, 9001..19000 and 17001..25000.
  const int nIncrement = nSubregionSize_ - nSubregionOverlap_;
  VEK_ASSERT(nIncrement > 0);
  long s = pRegion->n1Start_;
  for (;;) {
    long e = std::min<long>(s + nSubregionSize_ - 1, pRegion->n1End_);
    // a next subregion of a single position (possible without overlap)
    // joins this one
    if (e < pRegion->n1End_ && s + nIncrement >= pRegion->n1End_) e = pRegion->n1End_;
    bLastSubregionOfRegion_ = e == pRegion->n1End_;
    bFirstSubregionOfRegion_ = s == pRegion->n1Start_;
    n1CurrentSubregionChrPosStart_ = static_cast<int>(s);
    n1CurrentSubregionChrPosEnd_ = static_cast<int>(e);
    // The outer ends of the first and last subregions keep their overlap. For example, the middle
    // subregion 9001..19000 has 10001..18000 as its non-overlapping part.
    n1CurrentSubregionChrPosEndOfNonoverlappingRegion_ =
        static_cast<int>(bLastSubregionOfRegion_ ? e : e - nSubregionOverlap_);
    n1CurrentSubregionChrPosStartOfNonoverlappingRegion_ =
        static_cast<int>(bFirstSubregionOfRegion_ ? s : s + nSubregionOverlap_);
    // The size-over-twice-overlap check in initialization keeps this true.
    VEK_ASSERT(n1CurrentSubregionChrPosStartOfNonoverlappingRegion_ <=
               n1CurrentSubregionChrPosEndOfNonoverlappingRegion_);
    addReadsToSubregion();
    if (bLastSubregionOfRegion_) break;
    s += nIncrement;
  }
  closeAndCatOutputFilesForRegion(pRegion);
}

void bam2Ace::addReadsToSubregion() {
  // Reads carried forward out of the last subregion become this one's "previous and current" set;
  // the set they replace is deleted.
  std::swap(aReadsBetweenPreviousAndCurrentSubregions_, aReadsBetweenCurrentAndNextSubregions_);
  for (bamRead* p : aReadsBetweenCurrentAndNextSubregions_) delete p;
  aReadsBetweenCurrentAndNextSubregions_.clear();
  // The names passed on by the last subregion are rotated in the same way, so each set lives for
  // exactly one following subregion.
  std::swap(aReadsToNotBeChosenAgainFromLastTime_, aReadsToNotBeChosenAgainNextTime_);
  aReadsToNotBeChosenAgainNextTime_.clear();
  for (LocatedFragment* p : aReadsCurrentSubregionButNotNext_) deletePlacedRead(p);
  aReadsCurrentSubregionButNotNext_.clear();

  // The order matters. Insertions fix the padded columns, the allele table is laid out on those
  // columns, and the counts and target frequencies must exist before reads are chosen.
  prepareToGetInsertionsInReference();
  fetchReadsInSubregion();
  countInsertionsInSubregion();
  createTableForCountingAlleles();
  countAlleles();
  calculateTargetAlleleFrequencies();
  chooseReads();

  RWCString soReference;
  getPaddedReferenceSequenceForSubregion(soReference);
  // Removing all-pad columns changes the reference and the reads together, so their columns stay
  // aligned for writing.
  removeColumnsOfPadsFromReferenceAndReads(soReference);
  writeToFiles(soReference);
}

void runBam2Ace(const commandLineOptions& options) {
  bam2Ace conversion(FileName(options.soValue(eOptBamFile).c_str()), FileName(options.soValue(eOptBamFilesFOF).c_str()),
                     FileName(options.soValue(eOptRegionsFile).c_str()),
                     FileName(options.soValue(eOptNewAceFileName).c_str()), FileName(options.soValue(eOptDir).c_str()));
  // Exceptions from doIt reach the caller; the conversion's destructor runs as they leave this
  // function.
  conversion.doIt();
}
