/*
 * Converts the reads of one SFF file into a phd ball, splitting reads that hold a paired-end
 * linker into two mates and screening the rest with an external script. doIt runs every step in
 * order: it reads the optional list of read names, the linkers, and then the SFF reads; it
 * searches every read for linkers; it cuts single-hit reads into mates.
 * filterNonPairedReadsAgainstPuc19 then writes the unpaired reads to a FASTA file, runs the script
 * and reads its two outputs, and writePhdBall writes the result. aOwnedReads_ owns every read, raw
 * or cut; aRawSffReads_ and aDesiredReads_ only point into it, and aNonPairedReads_ holds indices
 * into aRawSffReads_. soFileNameStem_ is set in doIt and names every work file, so doIt must run
 * before the screening methods.
 */
#include "sff2PhdBall.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "bReadLongLine.h"
#include "findQueryWithinSubject.h"
#include "getNextToken.h"
#include "readOneSffFile.h"
#include "helperProgram.h"
#include "runProgramAndWait.h"
#include "runTemporaryDirectory.h"
#include "rwtvalorderedvector_inc.h"
#include "sequenceUtilities.h"
#include "soAddCommas.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "szGetTime.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "sff2PhdBall.cpp";

// The work folders that earlier versions of this mode made beside the phd
// ball for the screening; a run removes those that killed runs left.
const char szWorkPrefix[] = "sff2PhdBall.tmp.";

// Dereferences the global settings pointer unchecked, so the settings must exist before any method
// here runs.
sorvelParameters& params() { return *sorvelParameters::pGlobalSorvelParameters_; }


// The whitespace-separated words of a line.
void getWords(const RWCString& soLine, std::vector<RWCString>& aWords) {
  // getNextToken gives an inclusive token end, hence the +1 length and the restart one past it;
  // for "ALIGNMENT 12 x" the words are "ALIGNMENT", "12" and "x", and a blank line leaves the
  // vector empty.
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

// A 1-based position of an alignment line.
int nPositionOfAlignmentLine(const RWCString& soWord, const RWCString& soFile, const RWCString& soLine) {
  // Base-10 strtol; the word is rejected if it is empty, has trailing characters ("12a" leaves
  // pEnd on 'a'), overflows (errno set) or is outside 1 to INT_MAX.
  char* pEnd = nullptr;
  errno = 0;
  const long l = strtol(soWord.data(), &pEnd, 10);
  if (soWord.isNull() || *pEnd != '\0' || errno != 0 || l < 1 || l > INT_MAX)
    throw InputDataError("the trindle output file " + soFile + " has a position " + soWord +
                         " that is not a number from 1 on in the line " + soLine);
  return static_cast<int>(l);
}

// The FASTA file of the unpaired reads that cannot be made: "could not open
// file <name> for screening against puc19 due to error ..."; a write that
// fails is reported as for any output of a conversion.
[[noreturn]] void reportFastaForTrindleFailure(const char* szPath, bool bOpening, int nErrno) {
  // Restores the failure's code so that soGetErrno below describes nErrno rather than whatever
  // later calls left in errno.
  errno = nErrno;
  if (bOpening)
    throw InputDataError("could not open file " + RWCString(szPath) + " for screening against puc19 due to error " +
                         soGetErrno() + "\nError from file " + szSource + " line " +
                         RWCString(static_cast<long>(__LINE__)));
  // Must not return, as the function is [[noreturn]]; write failures take the common conversion
  // report.
  reportConversionWriteFailure(szPath, nErrno);
}

}  // namespace

// Only stores the arguments; all work happens in doIt.
sff2PhdBall::sff2PhdBall(const FileName& filSffFile, const FileName& filPhdBall, bool bReadsListedInFile,
                         const FileName& filFileOfReadNames)
    : filSffFile_(filSffFile),
      filPhdBall_(filPhdBall),
      bReadsListedInFile_(bReadsListedInFile),
      filFileOfReadNames_(filFileOfReadNames),
      aReadsToExtract_(64, "aReadsToExtract_"),
      aNonPairedReads_(0, "aNonPairedReads_"),
      aRawSffReads_(0, "aRawSffReads_"),
      aDesiredReads_(0, "aDesiredReads_") {}

// aOwnedReads_ deletes every raw read and every mate here, so pointers taken from aRawSffReads_ or
// aDesiredReads_ must not outlive the object.
sff2PhdBall::~sff2PhdBall() = default;

// The new read is owned by aOwnedReads_; callers get a non-owning pointer and must not delete it.
basesAndQualitiesAndPeaks* sff2PhdBall::pNewRead() {
  aOwnedReads_.emplace_back(new basesAndQualitiesAndPeaks);
  return aOwnedReads_.back().get();
}

// Each '>' line starts a linker named by its first word; the sequence lines after it are stripped
// and lower-cased and joined onto the last linker, so the bases can span lines.
void sff2PhdBall::readLinkerSequencesAndComplement(RWTPtrOrderedVector<seqJustBases>& aLinkers) {
  const FileName filLinkers = params().fil454LinkerSequences_;
  conversionInput in;
  in.open(filLinkers, szSource, __LINE__);
  RWCString soLine;
  bool bFirstLine = true;
  while (true) {
    // The loop stops when bReadLongLine gives a null line; a false return is a read error.
    if (!bReadLongLine(soLine, in.pFile())) throw InputDataError("error reading " + filLinkers + " " + soGetErrno());
    if (soLine.isNull()) break;
    if (bFirstLine && soLine[0] != '>')
      throw InputDataError(filLinkers + " did not start with > so it must not be in fasta format");
    bFirstLine = false;
    if (soLine[0] == '>') {
      int nTokenStart = 0, nTokenEnd = 0;
      bool bEnd = false;
      // The token search starts at index 1, past the '>'.
      getNextToken(soLine.data(), 1, nTokenStart, nTokenEnd, bEnd);
      if (bEnd)
        throw InputDataError(filLinkers +
                             " (linker sequence) has nothing following the > but there should be a sequence name");
      // aLinkers takes the raw pointer; doIt deletes it if this method throws and adopts it
      // otherwise.
      seqJustBases* pLinker = new seqJustBases;
      pLinker->soName_ = RWCString(soLine.data() + nTokenStart, static_cast<size_t>(nTokenEnd - nTokenStart + 1));
      aLinkers.append(pLinker);
      continue;
    }
    soLine.stripTrailingWhitespaceFast();
    soLine.toLower();
    // A linker exists here, because the first line has been checked to be a header.
    aLinkers[aLinkers.length() - 1]->soBases_.append(soLine);
  }
  // Still true only when the file gave no line at all.
  if (bFirstLine) throw InputDataError(filLinkers + " did not start with > so it must not be in fasta format");

  // Fixed before the loop, so complements appended below are not themselves complemented or
  // checked for empty bases.
  const int nFromFile = aLinkers.length();
  for (int n = 0; n < nFromFile; ++n) {
    const seqJustBases* pLinker = aLinkers[n];
    // an empty linker would be found in every read
    if (pLinker->soBases_.isNull())
      throw InputDataError(filLinkers + " (linker sequence) has no bases for linker " + pLinker->soName_);
    const RWCString soComplement = soComplementSO(pLinker->soBases_);
    // A palindromic linker equals its own reverse complement, as "acgt" does, so adding it would
    // only repeat a search.
    if (soComplement == pLinker->soBases_) {
      std::cerr << "not complementing " << pLinker->soName_ << " because it is palindromic" << std::endl;
      continue;
    }
    // a linker whose reverse complement is in the file already is searched
    // once in each orientation, so that one hit is not counted twice
    int nSame = -1;
    // The search includes complements already appended; for a file holding A and its reverse
    // complement B, A finds B and B finds A, so neither is added again.
    for (int k = 0; k < aLinkers.length() && nSame == -1; ++k)
      if (aLinkers[k]->soBases_ == soComplement) nSame = k;
    if (nSame != -1) {
      std::cerr << "not complementing " << pLinker->soName_ << " because its reverse complement is "
                << aLinkers[nSame]->soName_ << std::endl;
      continue;
    }
    std::cerr << "complementing " << pLinker->soName_ << " because it is not palindromic" << std::endl;
    seqJustBases* pComplement = new seqJustBases;
    pComplement->soBases_ = soComplement;
    pComplement->soName_ = pLinker->soName_ + ".comp";
    aLinkers.append(pComplement);
  }
}

void sff2PhdBall::setMinScoreForLinkers(const RWTPtrOrderedVector<seqJustBases>& aLinkers,
                                        RWTValOrderedVector<int>& aMinScores) {
  // One minimum per linker, in linker order: the length minus five times the indel score, so a
  // 40-base linker with an indel score of 3 needs 40 − 15 = 25.
  for (int n = 0; n < aLinkers.length(); ++n)
    aMinScores.append(aLinkers[n]->soBases_.length() - 5 * params().n454LinkerAlignmentIndelScore_);
}

std::vector<queryWithinSubjectFinder> sff2PhdBall::aLinkerFinders(const RWTPtrOrderedVector<seqJustBases>& aLinkers,
                                                                 const RWTValOrderedVector<int>& aMinScores) {
  std::vector<queryWithinSubjectFinder> aFinders;
  // Finder j belongs to aLinkers[j], so the index in a matchLinker names the linker.
  for (int j = 0; j < aLinkers.length(); ++j)
    aFinders.emplace_back(aLinkers[j]->soBases_, params().n454LinkerAlignmentIndelScore_,
                          params().n454LinkerAlignmentMatchScore_, params().n454LinkerAlignmentMismatchScore_,
                          aMinScores[j], 5);
  return aFinders;
}

// Accumulates into match, so the caller passes a fresh one for each read; match counts hits (up to
// two per linker), while the return counts linkers that hit.
int sff2PhdBall::findLinkers(const RWCString& soBases, std::vector<queryWithinSubjectFinder>& aFinders,
                             matchLinker& match) {
  int nLinkersFound = 0;
  RWCString soMasked;
  for (size_t j = 0; j < aFinders.size(); ++j) {
    bool bFound = false;
    int n0Start = 0, n0End = 0, nScore = 0;
    aFinders[j].find(soBases, bFound, n0Start, n0End, nScore);
    if (!bFound) continue;
    ++nLinkersFound;
    // The first hit is taken whatever its score; later ones replace it only with a strictly higher
    // score, so ties keep the earlier linker.
    if (match.nNumberOfMatches_ == 0 || nScore > match.nScore_) {
      match.nScore_ = nScore;
      match.nLinker_ = static_cast<int>(j);
      match.n0Start_ = n0Start;
      match.n0End_ = n0End;
    }
    ++match.nNumberOfMatches_;
    // the same linker once more, with this hit masked
    soMasked = soBases;
    // Masks the hit with 'x' so that a second copy of the same linker in the read is found and
    // counted too; a read holding a linker and also its complement thus gets two matches and is
    // dropped.
    for (int n = n0Start; n <= n0End; ++n) soMasked[n] = 'x';
    bool bFoundAgain = false;
    int n0Start2 = 0, n0End2 = 0, nScore2 = 0;
    aFinders[j].find(soMasked, bFoundAgain, n0Start2, n0End2, nScore2);
    if (bFoundAgain) ++match.nNumberOfMatches_;
  }
  return nLinkersFound;
}

// Strips trailing slashes but keeps a lone "/": "out//" gives "out", and a ball with no directory
// gives ".".
std::string sff2PhdBall::soWorkParent() const {
  std::string so = FileName(filPhdBall_).soGetDirectoryMaybeNull().data();
  while (so.size() > 1 && so.back() == '/') so.pop_back();
  return so.empty() ? std::string(".") : so;
}

void sff2PhdBall::doIt() {
  // The stem, the SFF basename plus date and time, names the FASTA file and the script outputs; it
  // is set first because the screening reads it.
  soFileNameStem_ = FileName(filSffFile_).soGetBasename() + "." + soGetDateTime(3);
  pPhdBall_.reset(new conversionOutput(filPhdBall_));
  // the work folders that killed runs of earlier versions left beside their
  // balls, and those of the old form in $TMPDIR, whose name tells no
  // process: gone when nothing in them changed for a day
  runTemporaryDirectory::nRemoveDirectoriesOfEndedRuns(soWorkParent(), szWorkPrefix);
  runTemporaryDirectory::nRemoveOldFormDirectories(runTemporaryDirectory::soSystemTemporaryDirectory(),
                                                   "sorvelSff2PhdBall.",
                                                   runTemporaryDirectory::nOldFormSecondsUnchanged);

  // One read name per line, trailing whitespace stripped; readOneSffFile uses the list only when
  // the flag is set.
  if (bReadsListedInFile_) {
    conversionInput in;
    in.open(filFileOfReadNames_, szSource, __LINE__);
    RWCString soLine;
    while (true) {
      if (!bReadLongLine(soLine, in.pFile()))
        throw InputDataError("error reading " + filFileOfReadNames_ + " " + soGetErrno());
      if (soLine.isNull()) break;
      soLine.stripTrailingWhitespaceFast();
      aReadsToExtract_.append(soLine);
    }
  }

  RWTPtrOrderedVector<seqJustBases> aLinkers(0, "aLinkers");
  std::vector<std::unique_ptr<seqJustBases>> aOwnedLinkers;
  // While the linkers are read, aLinkers holds bare pointers, so a throw deletes those read so far
  // before passing on.
  try {
    readLinkerSequencesAndComplement(aLinkers);
  } catch (...) {
    for (int n = 0; n < aLinkers.length(); ++n) delete aLinkers[n];
    throw;
  }
  // aOwnedLinkers frees the linkers when doIt ends; aLinkers keeps pointing to them until then.
  for (int n = 0; n < aLinkers.length(); ++n) aOwnedLinkers.emplace_back(aLinkers[n]);
  RWTValOrderedVector<int> aMinScores(0, "aMinScores");
  setMinScoreForLinkers(aLinkers, aMinScores);

  if (bReadsListedInFile_)
    std::cerr << "extracting reads from sff file " << filSffFile_ << " that are listed in file " << filFileOfReadNames_
              << std::endl;
  else
    std::cerr << "extracting all reads from sff file " << filSffFile_ << std::endl;
  readOneSffFile(filSffFile_.data(), aRawSffReads_, bReadsListedInFile_, aReadsToExtract_);
  // aOwnedReads_ takes ownership of every read that readOneSffFile made.
  for (int n = 0; n < aRawSffReads_.length(); ++n) aOwnedReads_.emplace_back(aRawSffReads_[n]);
  const int nRawReads = aRawSffReads_.length();
  std::cerr << "found " << nRawReads << " reads" << std::endl;
  std::cerr << "now looking for matches with linkers..." << std::endl;

  std::vector<queryWithinSubjectFinder> aFinders = aLinkerFinders(aLinkers, aMinScores);
  // One default (zero-match) result per read, indexed like aRawSffReads_.
  std::vector<matchLinker> aMatches(static_cast<size_t>(nRawReads));
  long lHits = 0;
  for (int i = 0; i < nRawReads; ++i) {
    // Every 10000 reads; dividing by nRawReads + 1 and i + 1 avoids division by zero, e.g. i = 0
    // of 50000 reads prints 0%.
    if (i % 10000 == 0)
      std::cerr << 100L * (i + 1) / (nRawReads + 1) << "% done.  Matches so far: " << soAddCommas(lHits) << " out of "
                << soAddCommas(i + 1) << " or " << lHits * 100 / (i + 1) << "%" << std::endl;
    // Adds linkers found, not reads, so a read can add more than one hit.
    lHits += findLinkers(aRawSffReads_[i]->soBases_, aFinders, aMatches[i]);
  }

  // statistics: the scores may be any the linkers allow, so they are counted
  // by value
  std::vector<int> aLinkerHistogram(4, 0);
  // Score keys are counted by value; aLinkerHistogram starts with four slots and grows when a
  // linker index is larger.
  std::map<int, int> aScoreHistogram;
  int nWithMatches = 0;
  for (const matchLinker& m : aMatches) {
    if (m.nNumberOfMatches_ == 0) continue;
    ++nWithMatches;
    if (static_cast<size_t>(m.nLinker_) >= aLinkerHistogram.size())
      aLinkerHistogram.resize(static_cast<size_t>(m.nLinker_) + 1, 0);
    ++aLinkerHistogram[static_cast<size_t>(m.nLinker_)];
    ++aScoreHistogram[m.nScore_];
  }
  printf("number with matches: %d number without matches: %d\n", nWithMatches, nRawReads - nWithMatches);
  printf("scores:\n");
  for (const auto& e : aScoreHistogram) printf("%d: %d\n", e.first, e.second);
  printf("linkers:\n");
  for (size_t n = 0; n < aLinkerHistogram.size(); ++n) printf("%d: %d\n", static_cast<int>(n), aLinkerHistogram[n]);
  printf("number of deletions in linker: %s\n", soAddCommas(params().nDebugging_).data());
  printf("number of deletions in reads: %s\n", soAddCommas(params().nDebugging2_).data());
  printf("number of mismatches: %s\n", soAddCommas(params().nDebugging3_).data());
  fflush(stdout);

  // 2 × nRawReads + 1 bounds what the lists can receive: two mates per paired read, or one entry
  // for each other read.
  aDesiredReads_.resize(2 * static_cast<size_t>(nRawReads) + 1);
  aNonPairedReads_.resize(2 * static_cast<size_t>(nRawReads) + 1);
  const RWCString aReadExtensions[2] = {params().soPaired454LeftReadExtension_,
                                        params().soPaired454RightReadExtension_};
  for (int i = 0; i < nRawReads; ++i) {
    const matchLinker& m = aMatches[i];
    basesAndQualitiesAndPeaks* pRaw = aRawSffReads_[i];
    if (m.nNumberOfMatches_ == 0) {
      aNonPairedReads_.append(i);
      continue;
    }
    // A read with two or more hits is neither written nor screened.
    if (m.nNumberOfMatches_ >= 2) {
      std::cerr << "dropping read " << pRaw->soReadName_ << " because it has " << m.nNumberOfMatches_
                << " linker matches" << std::endl;
      continue;
    }
    // Worked example with clips 5..200 (1-based) over 210 bases and a linker at 0-based 90..133:
    // n0Low 4, n0High 199, left 4..89 (86 bases) and right 134..199 (66 bases), so both mates are
    // made.
    const int n0Low = std::max(0, pRaw->n1ClipLeft_ - 1);
    const int n0High = std::min(pRaw->soBases_.length() - 1, pRaw->n1ClipRight_ - 1);
    const int n0LeftStart = n0Low, n0LeftEnd = std::min(m.n0Start_ - 1, n0High);
    const int n0RightStart = std::max(m.n0End_ + 1, n0Low), n0RightEnd = n0High;
    const int nLeftLength = n0LeftEnd - n0LeftStart + 1, nRightLength = n0RightEnd - n0RightStart + 1;
    // With the linker at 10..53 instead, the left side is 4..9 (6 bases), so the whole read goes
    // to screening; a linker outside the clipped region gives a length of zero or less and the
    // same result.
    if (nLeftLength <= 14 || nRightLength <= 14) {
      aNonPairedReads_.append(i);
      continue;
    }
    const int an0Start[2] = {n0LeftStart, n0RightStart};
    const int anLength[2] = {nLeftLength, nRightLength};
    for (int nSide = 0; nSide < 2; ++nSide) {
      basesAndQualitiesAndPeaks* pPiece = pNewRead();
      pPiece->soReadName_ = pRaw->soReadName_ + aReadExtensions[nSide];
      pPiece->soBases_ = pRaw->soBases_(static_cast<size_t>(an0Start[nSide]), static_cast<size_t>(anLength[nSide]));
      // The mate is already cut to its clipped bases, so its clip covers it whole.
      pPiece->n1ClipLeft_ = 1;
      pPiece->n1ClipRight_ = anLength[nSide];
      pPiece->aQualities_.substring(pRaw->aQualities_, an0Start[nSide], anLength[nSide]);
      pPiece->setPointPosArraySubstring(pRaw, an0Start[nSide], anLength[nSide]);
      pPiece->nTraceArrayMaxIndex_ = pRaw->nTraceArrayMaxIndex_;
      // Side 0 is the left mate and carries the left extension; only it is reverse-complemented.
      if (nSide == 0) pPiece->reverseComplementThyself();
      // Mates go in pairs, left then right, before any screened read that the screening appends.
      aDesiredReads_.append(pPiece);
    }
  }

  // The screening appends the surviving unpaired reads to aDesiredReads_, so it must run before
  // the ball is written.
  filterNonPairedReadsAgainstPuc19();
  writePhdBall(aDesiredReads_);
}

void sff2PhdBall::filterNonPairedReadsAgainstPuc19() {
  printf("number of non-paired reads: %d\n", aNonPairedReads_.length());
  fflush(stdout);
  // With no unpaired reads the script does not run and no work file is made.
  if (aNonPairedReads_.length() == 0) return;
  // The work files are made in the current directory under the run's stem.
  // The FASTA file takes its name whole, before the script reads it, and
  // stays; the script's outputs and log go when the settings say so, also
  // when the run fails once they may be there.
  openFastaForTrindle();
  // Reads are written in aNonPairedReads_ order; reading the linker output depends on the script
  // keeping that order.
  for (int n = 0; n < aNonPairedReads_.length(); ++n) writeToFastaForTrindle(aRawSffReads_[aNonPairedReads_[n]]);
  pFastaForTrindle_->commit();
  pFastaForTrindle_.reset();
  try {
    runTrindle();
    readTrindleOutputAndAddToDesiredReads();
  } catch (...) {
    // A failure deletes the outputs silently when the setting asks; the FASTA file stays either
    // way.
    if (params().bMunkettDeleteTrindleOutput_) removeTrindleOutput(false);
    throw;
  }
}

void sff2PhdBall::openFastaForTrindle() {
  filFastaForTrindle_ = soFileNameStem_ + ".fa";
  // Open and write failures of this file go to the reporter above instead of the default one.
  pFastaForTrindle_.reset(new conversionOutput(filFastaForTrindle_, reportFastaForTrindleFailure));
}

// Writes the whole bases, not just the clipped part, 50 per line: 120 bases give lines of 50, 50
// and 20, and empty bases give the header alone.
void sff2PhdBall::writeToFastaForTrindle(basesAndQualitiesAndPeaks* pRead) {
  std::string s = ">";
  s.append(pRead->soReadName_.data(), static_cast<size_t>(pRead->soReadName_.length()));
  s += '\n';
  const int nLength = pRead->soBases_.length();
  for (int n = 0; n < nLength; n += 50) {
    s.append(pRead->soBases_.data() + n, static_cast<size_t>(std::min(50, nLength - n)));
    s += '\n';
  }
  pFastaForTrindle_->write(s);
}

void sff2PhdBall::runTrindle() {
  // The output names are set before anything can fail, so a failure afterwards can still remove
  // whatever the script left.
  filLinkerTrindleOutput_ = soFileNameStem_ + ".linker.cross";
  filPucTrindleOutput_ = soFileNameStem_ + ".puc.cross";
  const std::string soMunkett = params().filFullPathnameOfMunkettScript_.data();
  const std::string soWhyNot = soWhyProgramCannotBeRun(soMunkett);
  if (!soWhyNot.empty())
    throw InputDataError(soCannotRunHelperMessage("sorvel.fullPathnameOfMunkettScript", soMunkett, soWhyNot));
  // The setting's words, then five arguments in this order: the unpaired FASTA, the linker file,
  // the file to screen against, the linker output and the pUC output.
  std::vector<std::string> aArgv = aWordsOfProgramSetting(soMunkett);
  for (const RWCString* p : {&filFastaForTrindle_, &params().fil454LinkerSequences_, &params().filMunkettAgainstThis_,
                             &filLinkerTrindleOutput_, &filPucTrindleOutput_})
    aArgv.push_back(p->data());
  std::string sCommand;
  // Joined only for the log line and the error text; the program gets aArgv.
  for (const std::string& s : aArgv) sCommand += (sCommand.empty() ? "" : " ") + s;
  std::cerr << sCommand << std::endl;
  const programEnd end = runProgramAndWaitForItsEnd(aArgv);
  if (!end.bSucceeded())
    throw InputDataError(RWCString("Something went wrong running ") + sCommand.c_str() + "  Gave error code " +
                         end.soDescription().c_str() +
                         "\nSee xterm for more detail on what went wrong or trying running the command directly "
                         "from the command line.\n");
}

void sff2PhdBall::readTrindleOutputAndAddToDesiredReads() {
  RWCString soLine;
  std::vector<RWCString> aWords;
  // Returns the open FILE*, which is handed to a conversionInput at once.
  auto pOpenOutput = [&](const FileName& fil) {
    FILE* p = fopen(fil.data(), "r");
    if (!p)
      throw InputDataError("could not open file " + fil + " trindle output file due to error " + soGetErrno() +
                           "\nError from file " + szSource + " line " + RWCString(static_cast<long>(__LINE__)));
    std::cerr << "reading " << fil << std::endl;
    return p;
  };
  // True while a line was read; a null line is the end of the file.
  auto readLine = [&](FILE* p, const FileName& fil) {
    if (!bReadLongLine(soLine, p)) throw InputDataError("error reading " + fil + " " + soGetErrno());
    return !soLine.isNull();
  };

  // the reads that match pUC19: the second sequence of each alignment
  vekValOrderedVectorOfRWCString aPucNames(0, "aPucNames");
  {
    conversionInput puc(pOpenOutput(filPucTrindleOutput_));
    while (readLine(puc.pFile(), filPucTrindleOutput_)) {
      if (!soLine.bStartsWith("ALIGNMENT")) continue;
      getWords(soLine, aWords);
      size_t nName = 9;
      // When word 9 is "C", the read name moves to word 10.
      if (aWords.size() > 9 && aWords[9] == "C") nName = 10;
      if (aWords.size() <= nName)
        throw InputDataError("the trindle output file " + filPucTrindleOutput_ + " has too few words in the line " +
                             soLine);
      aPucNames.append(aWords[nName]);
    }
  }
  std::cerr << "start sorting" << std::endl;
  // The lookup below gives a match or the index before where the name would sort, −1 if none, so
  // the names must be sorted and the equality test after it decides.
  aPucNames.resort();
  std::cerr << "done sorting" << std::endl;
  const int nNonPaired = aNonPairedReads_.length();
  // Flags parallel to aNonPairedReads_: entry k tells whether unpaired read k matched pUC19.
  aNonPairedReadMatchesPuc19_.assign(static_cast<size_t>(nNonPaired), false);
  int nMatchingPuc = 0;
  for (int k = 0; k < nNonPaired; ++k) {
    const RWCString& soName = aRawSffReads_[aNonPairedReads_[k]]->soReadName_;
    const int n = aPucNames.nFindIndexOfMatchOrPredecessor(soName);
    if (n != -1 && aPucNames[n] == soName) {
      aNonPairedReadMatchesPuc19_[static_cast<size_t>(k)] = true;
      ++nMatchingPuc;
    }
  }
  std::cerr << nNonPaired - nMatchingPuc << " unpaired reads not matching puc19" << std::endl;
  std::cerr << nMatchingPuc << " unpaired reads matching puc19" << std::endl;
  std::cerr << "done passing through the full list of nonpaired reads" << std::endl;

  {
    conversionInput linker(pOpenOutput(filLinkerTrindleOutput_));
    // −1 so that the first step lands on unpaired read 0; the cursor only moves forward.
    int nCursor = -1;
    RWCString soPrevious;
    long lLine = 0;
    while (readLine(linker.pFile(), filLinkerTrindleOutput_)) {
      ++lLine;
      if (!soLine.bStartsWith("ALIGNMENT")) continue;
      getWords(soLine, aWords);
      if (aWords.size() < 8)
        throw InputDataError("the trindle output file " + filLinkerTrindleOutput_ + " has too few words in the line " +
                             soLine);
      const RWCString& soName = aWords[5];
      // Only the first of consecutive alignment lines for a read is used.
      if (soName == soPrevious) {
        std::cerr << "duplicated read " << soName << " line " << lLine << std::endl;
        continue;
      }
      // Words 6 and 7 are the first and last 1-based positions of the linker in the read.
      const int n1First = nPositionOfAlignmentLine(aWords[6], filLinkerTrindleOutput_, soLine);
      const int n1Last = nPositionOfAlignmentLine(aWords[7], filLinkerTrindleOutput_, soLine);
      // Reads passed over had no linker alignment, so each one not matching pUC19 is kept whole;
      // running past the last read means the output order differs from the FASTA file.
      while (true) {
        ++nCursor;
        if (nCursor >= nNonPaired)
          throw InputDataError("could not find read " + soName +
                               " in list aNonPairedReads_.  This might be due to someone editing the perl script "
                               "munkett.perl--the list of reads must come before the linker sequence. " +
                               RWCString(lLine));
        basesAndQualitiesAndPeaks* pRead = aRawSffReads_[aNonPairedReads_[nCursor]];
        if (pRead->soReadName_ == soName) break;
        if (!aNonPairedReadMatchesPuc19_[static_cast<size_t>(nCursor)]) aDesiredReads_.append(pRead);
      }
      soPrevious = soName;
      // A pUC19 match drops the read even when it also holds a linker.
      if (aNonPairedReadMatchesPuc19_[static_cast<size_t>(nCursor)]) continue;
      basesAndQualitiesAndPeaks* pRead = aRawSffReads_[aNonPairedReads_[nCursor]];
      // Worked example with clips 1..250 and an alignment at 101..140: left 1..100 (100 bases),
      // right 141..250 (110 bases), so the right side is kept; a tie also keeps the right.
      const int nLeftStart = std::max(1, pRead->n1ClipLeft_);
      const int nLeftEnd = std::min(n1First - 1, pRead->n1ClipRight_);
      const int nRightStart = std::max(n1Last + 1, pRead->n1ClipLeft_);
      const int nRightEnd = std::min(pRead->soBases_.length(), pRead->n1ClipRight_);
      const int nLeftLength = std::max(0, nLeftEnd - nLeftStart + 1);
      const int nRightLength = std::max(0, nRightEnd - nRightStart + 1);
      if (nLeftLength > nRightLength) {
        // Changes the raw read's clips in place; writePhdBall writes only the clipped bases.
        pRead->n1ClipLeft_ = nLeftStart;
        pRead->n1ClipRight_ = nLeftEnd;
      } else {
        pRead->n1ClipLeft_ = nRightStart;
        pRead->n1ClipRight_ = nRightEnd;
      }
      // A read left with 14 bases or fewer is dropped.
      if (pRead->n1ClipRight_ - pRead->n1ClipLeft_ + 1 > 14) aDesiredReads_.append(pRead);
    }
    // The reads after the last linker hit had no linker, so they are kept unless they match pUC19.
    for (++nCursor; nCursor < nNonPaired; ++nCursor)
      if (!aNonPairedReadMatchesPuc19_[static_cast<size_t>(nCursor)])
        aDesiredReads_.append(aRawSffReads_[aNonPairedReads_[nCursor]]);
  }
  // Deletes with warnings only after the outputs were read in full.
  if (params().bMunkettDeleteTrindleOutput_) removeTrindleOutput(true);
}

void sff2PhdBall::removeTrindleOutput(bool bWarn) {
  // The log's name is the FASTA name plus ".log".
  const FileName filLog = filFastaForTrindle_ + ".log";
  const struct {
    const FileName* pFile;
    const char* szWarning;
  } aFiles[] = {{&filLinkerTrindleOutput_, "Warning:  could not delete trindle output file "},
                {&filPucTrindleOutput_, "Warning:  could not delete trindle output file "},
                {&filLog, "Warning: could not delete trindle log file "}};
  for (const auto& f : aFiles) {
    // A name never set is skipped, and a file already gone (ENOENT) is not a failure.
    if (f.pFile->isNull() || unlink(f.pFile->data()) == 0 || errno == ENOENT) continue;
    if (!bWarn) continue;
    // Read before the stream output, which could change errno.
    const RWCString soError = soGetErrno();
    std::cerr << f.szWarning << *f.pFile << "\n" << soError << std::endl;
  }
}

// Writes each read's clipped bases, qualities and peak positions as one entry, and mates also get
// template and primer items.
void sff2PhdBall::writePhdBall(RWTPtrOrderedVector<basesAndQualitiesAndPeaks> aReads) {
  std::cerr << "writing phd ball" << std::endl;
  const RWCString soSffBaseName = FileName(filSffFile_).soGetBasename();
  const RWCString soTime = szGetTime();
  const RWCString soDate = soGetDateTime(2);
  const RWCString& soLeft = params().soPaired454LeftReadExtension_;
  const RWCString& soRight = params().soPaired454RightReadExtension_;
  // the entries are gathered and written a megabyte or so at a time
  const size_t nWriteAt = 1 << 20;
  std::string s;
  s.reserve(nWriteAt + 4096);
  auto appendText = [&s](const RWCString& so) { s.append(so.data(), static_cast<size_t>(so.length())); };
  for (int n = 0; n < aReads.length(); ++n) {
    if (n % 10000 == 0) {
      std::cerr << "." << std::flush;
    }
    basesAndQualitiesAndPeaks* pSeqRead = aReads[n];
    RWCString soBaseName = pSeqRead->soReadName_;
    char cMate = ' ';
    // The mate extension is removed only from soBaseName; the entry's own name keeps it.
    if (soBaseName.bEndsWithAndRemove(soLeft))
      cMate = 'l';
    else if (soBaseName.bEndsWithAndRemove(soRight))
      cMate = 'r';
    // Clips must lie within the bases: left at least 1, right at most the length.
    VEK_ASSERT(0 <= pSeqRead->n1ClipLeft_ - 1);
    VEK_ASSERT(pSeqRead->n1ClipRight_ <= pSeqRead->soBases_.length());
    s += "BEGIN_SEQUENCE ";
    appendText(pSeqRead->soReadName_);
    s += " 1\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: sff:";
    // Only left mates get "-f:" in their chromat path.
    if (cMate == 'l') s += "-f:";
    appendText(soSffBaseName);
    s += ':';
    appendText(soBaseName);
    s += "\nTIME: ";
    appendText(soTime);
    s += "\nCHEM: 454\nTRACE_ARRAY_MIN_INDEX: 0\nTRACE_ARRAY_MAX_INDEX: ";
    appendDecimal(s, pSeqRead->nTraceArrayMaxIndex_);
    s += "\n\nEND_COMMENT\n\nBEGIN_DNA\n";
    // A right clip below the left gives an empty DNA block.
    const int n0First = pSeqRead->n1ClipLeft_ - 1, n0Last = pSeqRead->n1ClipRight_ - 1;
    if (n0First <= n0Last) {
      // one line a base: the base, its quality (up to 3 digits) and its
      // peak position (up to 11 characters), 18 characters at most
      const char* pBases = pSeqRead->soBases_.data();
      // Equals &aQualities_[n0First], reached through the last index, so pQualities[i − n0First]
      // is the quality of base i.
      const unsigned char* pQualities = &pSeqRead->aQualities_[static_cast<size_t>(n0Last)] - (n0Last - n0First);
      // 'l' means short peaks, 'b' int peaks; anything else fetches each position through
      // nGetPointPos.
      const char cPeaks = pSeqRead->cWhichPeakPositionsAreUsed_;
      if (cPeaks == 'l' || cPeaks == 'b') {
        // the peak array must cover the last base written
        (void)pSeqRead->nGetPointPos(n0Last);
      }
      const short* pLittle =
          cPeaks == 'l' ? &(*pSeqRead->pLittlePeakPositions_)[static_cast<size_t>(n0First)] : nullptr;
      const int* pBig = cPeaks == 'b' ? &(*pSeqRead->pBigPeakPositions_)[static_cast<size_t>(n0First)] : nullptr;
      const size_t nOld = s.size();
      // Room for 18 characters per base, shrunk afterwards to what was written; a 100-base read
      // reserves 1800, and "a 40 12345\n" uses 11.
      s.resize(nOld + 18 * static_cast<size_t>(n0Last - n0First + 1));
      char* p = &s[nOld];
      for (int i = n0First; i <= n0Last; ++i) {
        *p++ = static_cast<char>(aucLowerCase[static_cast<unsigned char>(pBases[i])]);
        *p++ = ' ';
        // pWriteDecimal returns the position past the digits it wrote.
        p = pWriteDecimal(p, pQualities[i - n0First]);
        *p++ = ' ';
        long lPeak = 0;
        if (pLittle)
          lPeak = pLittle[i - n0First];
        else if (pBig)
          lPeak = pBig[i - n0First];
        else
          lPeak = pSeqRead->nGetPointPos(i);  // reports the missing array
        p = pWriteDecimal(p, lPeak);
        *p++ = '\n';
      }
      s.resize(static_cast<size_t>(p - s.data()));
    }
    s += "END_DNA\n\nEND_SEQUENCE\n\n";
    if (cMate != ' ') {
      // Mates get a template item named by the read name without its extension, and a primer item:
      // univ fwd for the left, univ rev for the right.
      s += "WR{\ntemplate sorvel-sff2PhdBall ";
      appendText(soDate);
      s += "\nname: ";
      appendText(soBaseName);
      s += "\nlib: 454PairedRead\n}\n\nWR{\nprimer sorvel-sff2PhdBall ";
      appendText(soDate);
      s += cMate == 'l' ? "\ntype: univ fwd\n}\n\n" : "\ntype: univ rev\n}\n\n";
    }
    // Gathered text is written once it reaches 1 MiB, and the buffer is reused.
    if (s.size() >= nWriteAt) {
      pPhdBall_->write(s);
      s.clear();
    }
  }
  pPhdBall_->write(s);
  std::cerr << std::endl;
  // Commit comes only after the last write, so the ball takes its name only when it is whole.
  pPhdBall_->commit();
  pPhdBall_.reset();
}
