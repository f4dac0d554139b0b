#include "rewriteReference.h"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <map>

#include "assemblySaveHooks.h"
#include "bIsNumericAndConvert.h"
#include "bReadLongLine.h"
#include "getNextToken.h"
#include "soAddCommas.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "rewriteReference.cpp";

// Gives the word numbered nWord (from 0) of so, starting at character nStart, or "" when there are
// fewer words. nTokenEnd is inclusive, so "CO Contig1 500" from 3 gives "Contig1".
RWCString soFirstWord(const RWCString& so, int nStart, int nWord = 0) {
  int nTokenStart = 0, nTokenEnd = 0;
  bool bEnd = false;
  for (int n = 0;; ++n) {
    getNextToken(so.data(), nStart, nTokenStart, nTokenEnd, bEnd);
    if (bEnd) return "";
    if (n == nWord) return RWCString(so.data() + nTokenStart, static_cast<size_t>(nTokenEnd - nTokenStart + 1));
    nStart = nTokenEnd + 1;
  }
}

RWCString soCommas(long l) { return soAddCommas(l); }

// Handed to conversionOutput as its failure report for the new list. A write failure is reported
// first, and both cases throw InputDataError with errno restored.
[[noreturn]] void reportNewReferenceFOFFailure(const char* szPath, bool bOpening, int nErrno) {
  if (!bOpening) reportConversionWriteFailure(szPath, nErrno);
  errno = nErrno;
  throw InputDataError(soCouldNotOpenFile("new reference fof: " + RWCString(szPath), szSource, __LINE__));
}

}  // namespace

rewriteReference::rewriteReference(const FileName& filReferenceFOF, const FileName& filNewReferenceFOF,
                                   const FileName& filAce, const FileName& filAceFileFOF)
    : filReferenceFOF_(filReferenceFOF),
      filNewReferenceFOF_(filNewReferenceFOF),
      filAce_(filAce),
      filAceFileFOF_(filAceFileFOF) {}

rewriteReference::~rewriteReference() {
  if (pOldFasta_) fclose(pOldFasta_);
}

void rewriteReference::doIt() {
  // The new list is opened before any FASTA file is read, since processEachFastaFile writes into
  // it. It is committed only after every file has been done.
  pNewReferenceFOF_.reset(new conversionOutput(filNewReferenceFOF_, reportNewReferenceFOFFailure));
  getAceFileNames();
  for (const RWCString& so : aAceFiles_) aceFileToPieceOfChromosomes(so);
  processEachFastaFile();
  pNewReferenceFOF_->commit();
  pNewReferenceFOF_.reset();
  // Runs after the commit, so the new list stays written when an edit whose chromosome no listed
  // FASTA file holds is reported.
  RWCString soNotApplied;
  for (const auto& p : aPieces_)
    if (!p->bApplied_)
      soNotApplied += "\n" + p->soChromosome_ + " " + soCommas(p->n1ChrPosStart_) + " to " + soCommas(p->n1ChrPosEnd_) +
                      " of " + p->filAceFile_;
  if (!soNotApplied.isNull())
    throw InputDataError("these edits were not applied, since no FASTA file of " + filReferenceFOF_ +
                         " holds their reference sequence:" + soNotApplied + soSourcePlace(szSource, __LINE__));
}

void rewriteReference::getAceFileNames() {
  // Exactly one of the single ace file and the ace list must be given.
  VEK_ASSERT(filAceFileFOF_.bIsNull() == !filAce_.bIsNull());
  std::vector<RWCString> aNames;
  if (!filAce_.isNull()) {
    aNames.push_back(filAce_);
  } else {
    conversionInput in;
    in.open(filAceFileFOF_, szSource, __LINE__);
    RWCString soLine;
    while (true) {
      if (!bReadLongLine(soLine, in.pFile())) throw InputDataError("error reading " + filAceFileFOF_ + " " + soGetErrno());
      if (soLine.isNull()) break;
      soLine.stripTrailingWhitespaceFast();
      // Only lines beginning "EDITED " count, and the prefix is removed. Blank and '#' lines are
      // passed over.
      if (soLine.isNull() || soLine[0] == '#' || !soLine.bStartsWithAndRemove("EDITED ")) continue;
      soLine.stripAllWhitespaceExceptInternal();
      if (!soLine.isNull()) aNames.push_back(soLine);
    }
  }
  std::sort(aNames.begin(), aNames.end());
  aNames.erase(std::unique(aNames.begin(), aNames.end()), aNames.end());
  // of the versions of one ace file only the highest
  for (size_t n = 0; n < aNames.size();) {
    const FileName fil(aNames[n]);
    size_t nBest = n;
    size_t k = n + 1;
    for (; k < aNames.size(); ++k) {
      const FileName other(aNames[k]);
      if (other.soGetDirectoryMaybeNull() != fil.soGetDirectoryMaybeNull() ||
          other.soGetBasenameWithoutVersion() != fil.soGetBasenameWithoutVersion())
        break;
      if (other.nGetVersion() > FileName(aNames[nBest]).nGetVersion()) nBest = k;
    }
    aAceFiles_.push_back(aNames[nBest]);
    n = k;
  }
}

void rewriteReference::aceFileToPieceOfChromosomes(const FileName& filAce) {
  FILE* p = fopen(filAce.data(), "r");
  if (!p) throw InputDataError(soCouldNotOpenFile("ace file: " + filAce, szSource, __LINE__));
  conversionInput in(p);
  RWCString soLine;
  auto bRead = [&]() {
    if (!bReadLongLine(soLine, in.pFile())) throw InputDataError("error reading " + filAce + " " + soGetErrno());
    return !soLine.isNull();
  };
  while (bRead()) {
    if (!soLine.bStartsWith("CO ")) continue;
    const RWCString soName = soFirstWord(soLine, 3);
    auto refuse = [&](const char* szWhy) {
      throw InputDataError("all contig names must be of the form (reference sequence name)_(start pos)_(end pos) "
                           "but this one is not, " +
                           RWCString(szWhy) + soName + soSourcePlace(szSource, __LINE__));
    };
    // The split is at the last two underscores, so the chromosome may hold underscores itself:
    // "chr1_random_1000_2000" gives "chr1_random", 1000 and 2000. With no second underscore before
    // the last one, nSecond is negative and the name is refused.
    const int nLast = soName.last('_');
    if (nLast < 0) refuse("can't find underscore: ");
    const int nSecond = nLast == 0 ? -1 : soName.rindex("_", 1, static_cast<size_t>(nLast - 1));
    if (nSecond < 0) refuse("can't find second to last underscore: ");
    const RWCString soChromosome = soName(0, static_cast<size_t>(nSecond));
    const RWCString soStart = soName(static_cast<size_t>(nSecond + 1), static_cast<size_t>(nLast - nSecond - 1));
    const RWCString soEnd = soName.soGetRestOfString(static_cast<size_t>(nLast + 1));
    if (soChromosome.isNull() || soStart.isNull() || soEnd.isNull()) refuse("since one of these fields is length 0: ");
    int n1ChrPosStart = 0, n1ChrPosEnd = 0;
    if (!bIsNumericAndConvert(soStart, n1ChrPosStart)) refuse("since (start pos) is not numeric: ");
    if (!bIsNumericAndConvert(soEnd, n1ChrPosEnd)) refuse("since (end pos) is not numeric: ");
    std::unique_ptr<pieceOfChromosome> pPiece(new pieceOfChromosome);
    // The contig's bases run from the line after CO to the first blank line. Whitespace is
    // dropped, and '*' pads are removed after the loop, so only real bases replace the reference.
    while (bRead()) {
      soLine.stripAllWhitespaceIncludingInternal();
      if (soLine.isNull()) break;
      pPiece->soBases_ += soLine;
    }
    pPiece->soBases_.removeSingleCharacterAllOccurrences('*');
    // an impossible range is bad input, refused like the other names
    if (n1ChrPosStart < 1) refuse("since (start pos) is below 1: ");
    if (n1ChrPosStart > n1ChrPosEnd) refuse("since (start pos) is after (end pos): ");
    pPiece->soChromosome_ = soChromosome;
    pPiece->n1ChrPosStart_ = n1ChrPosStart;
    pPiece->n1ChrPosEnd_ = n1ChrPosEnd;
    pPiece->filAceFile_ = filAce;
    // aChangedChromosomes_ holds each chromosome once, in the order first seen.
    if (std::find(aChangedChromosomes_.begin(), aChangedChromosomes_.end(), soChromosome) == aChangedChromosomes_.end())
      aChangedChromosomes_.push_back(soChromosome);
    aPieces_.push_back(std::move(pPiece));
  }
}

void rewriteReference::processEachFastaFile() {
  FILE* p = fopen(filReferenceFOF_.data(), "r");
  if (!p) throw InputDataError(soCouldNotOpenFile("old reference fof: " + filReferenceFOF_, szSource, __LINE__));
  conversionInput in(p);
  // the lines by the inode of their FASTA file, blank lines left out
  struct listLine {
    RWCString soName, soPath;
    unsigned long ulInode;
  };
  std::vector<listLine> aLines;
  RWCString soLine;
  while (true) {
    if (!bReadLongLine(soLine, in.pFile())) throw InputDataError("error reading " + filReferenceFOF_ + " " + soGetErrno());
    if (soLine.isNull()) break;
    soLine.stripTrailingWhitespaceFast();
    const RWCString soName = soFirstWord(soLine, 0), soPath = soFirstWord(soLine, 0, 1);
    if (soName.isNull()) continue;
    // The inode groups list lines that name the same file, so a file holding several sequences is
    // read and rewritten once.
    unsigned long ulInode = 0;
    if (!FileName(soPath).bFileExistsAndGetInode(ulInode))
      throw InputDataError(soPath + " does not exist, even though it is listed in the referenceFOF file" +
                           soSourcePlace(szSource, __LINE__));
    aLines.push_back({soName, soPath, ulInode});
  }
  // stable_sort keeps the listed order among lines of one inode, so the first line's path is the
  // one opened.
  std::stable_sort(aLines.begin(), aLines.end(),
                   [](const listLine& a, const listLine& b) { return a.ulInode < b.ulInode; });
  for (size_t n = 0; n < aLines.size();) {
    size_t k = n;
    bool bChanged = false;
    for (; k < aLines.size() && aLines[k].ulInode == aLines[n].ulInode; ++k)
      if (std::find(aChangedChromosomes_.begin(), aChangedChromosomes_.end(), aLines[k].soName) !=
          aChangedChromosomes_.end())
        bChanged = true;
    if (bChanged) {
      processChangedFastaFile(aLines[n].soPath);
    } else {
      for (size_t j = n; j < k; ++j) pNewReferenceFOF_->write(aLines[j].soName + " " + aLines[j].soPath + "\n");
    }
    n = k;
  }
}

// The last character is kept in nLastCharacter_ so that writeUnchangedBases can tell whether its
// copy ended on a line break. EOF with ferror set is a read error, not the end of the file.
int rewriteReference::nNextCharacter() {
  nLastCharacter_ = getc(pOldFasta_);
  if (nLastCharacter_ == EOF && ferror(pOldFasta_)) throw InputDataError("error reading a reference FASTA file " + soGetErrno());
  return nLastCharacter_;
}

void rewriteReference::processChangedFastaFile(const FileName& filFasta) {
  pOldFasta_ = fopen(filFasta.data(), "r");
  if (!pOldFasta_) throw InputDataError(soCouldNotOpenFile(filFasta, szSource, __LINE__));
  n1ChrPosLastRead_ = 0;
  const FileName filNew = filFasta + ".new";
  // An existing .new file is never overwritten.
  if (filNew.bFileByThisNameExists())
    throw InputDataError(filNew +
                         " already exists.  If you really want to overwrite it, then delete it and run this again.  "
                         "However, it may contain edits that you don't want to lose.  In this case, you might want to "
                         "rename it and put its name in the -referenceFOF file so that the edits are applied in "
                         "addition to the edits from the existing .new file\n");
  pNewFasta_.reset(new conversionOutput(filNew));
  RWCString soHeader;
  // Lines before the first '>' header are dropped from the new file.
  while (true) {
    if (!bReadLongLine(soHeader, pOldFasta_)) throw InputDataError("error reading " + filFasta + " " + soGetErrno());
    if (soHeader.isNull())
      throw InputDataError("couldn't find fasta header line in " + filFasta + soSourcePlace(szSource, __LINE__));
    if (soHeader[0] == '>') break;
  }
  // handleChromosome reads one sequence and leaves the next header in soHeader, or "" at end of
  // file, which ends the loop.
  while (!soHeader.isNull()) {
    const RWCString soName = soFirstWord(soHeader, 1);
    const bool bChanged = std::find(aChangedChromosomes_.begin(), aChangedChromosomes_.end(), soName) !=
                          aChangedChromosomes_.end();
    handleChromosome(soName, soHeader, bChanged);
    pNewReferenceFOF_->write(soName + " " + filNew + "\n");
  }
  // pOldFasta_ is set to null after closing, so the destructor closes it only when an exception
  // left it open.
  fclose(pOldFasta_);
  pOldFasta_ = nullptr;
  std::cerr << "closing new fasta, " << filNew << std::endl;
  pNewFasta_->commit();
  pNewFasta_.reset();
  std::cerr << "done" << std::endl;
}

void rewriteReference::handleChromosome(const RWCString& soName, RWCString& soHeader, bool bChanged) {
  std::cerr << soName << (bChanged ? " changed" : " unchanged") << std::endl;
  n1ChrPosLastRead_ = 0;
  pNewFasta_->write(soHeader);
  // A header that is the file's last line may lack its newline.
  if (!soHeader.bEndsWith("\n")) pNewFasta_->write("\n");
  soHeader = "";
  // An unchanged sequence is copied line by line until the next '>' line, which becomes soHeader.
  if (!bChanged) {
    RWCString soLine;
    while (true) {
      if (!bReadLongLine(soLine, pOldFasta_)) throw InputDataError("error reading a reference FASTA file " + soGetErrno());
      if (soLine.isNull()) return;
      if (soLine[0] == '>') {
        soHeader = soLine;
        return;
      }
      pNewFasta_->write(soLine);
    }
  }
  std::vector<pieceOfChromosome*> aPieces;
  for (auto& p : aPieces_)
    if (p->soChromosome_ == soName) aPieces.push_back(p.get());
  std::stable_sort(aPieces.begin(), aPieces.end(),
                   [](const pieceOfChromosome* a, const pieceOfChromosome* b) { return *a < *b; });
  // Neighbouring pieces overlap when each starts no later than the other ends: 100–200 and 150–300
  // are refused, 100–200 and 201–300 are not.
  for (size_t n = 1; n < aPieces.size(); ++n) {
    const pieceOfChromosome* a = aPieces[n - 1];
    const pieceOfChromosome* b = aPieces[n];
    if (b->n1ChrPosEnd_ >= a->n1ChrPosStart_ && a->n1ChrPosEnd_ >= b->n1ChrPosStart_)
      throw InputDataError("You have edited the same region more than once. " + soName + " is edited from " +
                           soCommas(a->n1ChrPosStart_) + " to " + soCommas(a->n1ChrPosEnd_) + " by ace file " +
                           a->filAceFile_ + " and from " + soCommas(b->n1ChrPosStart_) + " to " +
                           soCommas(b->n1ChrPosEnd_) + " by ace file " + b->filAceFile_ +
                           ".\nThis must be due to you swiping and editing 2 overlapping regions.  You should avoid "
                           "swiping overlapping regions." +
                           soSourcePlace(szSource, __LINE__));
  }
  // n1LastWritten is the last reference base written or replaced. The bases a piece replaces are
  // not read when it is written: n1ChrPosLastRead_ stays at its start - 1, and the next skip
  // consumes them. For example, with pieces 101–200 and 301–400, the copy of 201–300 first skips
  // old bases 101–200.
  int n1LastWritten = 0;
  for (pieceOfChromosome* pPiece : aPieces) {
    VEK_ASSERT(n1LastWritten < pPiece->n1ChrPosStart_);
    // When the piece follows right on, there is no gap to copy, but the old bases of the previous
    // piece are still skipped.
    if (n1LastWritten + 1 < pPiece->n1ChrPosStart_)
      writeUnchangedBases(n1LastWritten + 1, pPiece->n1ChrPosStart_ - 1);
    else
      skipBasesTo(pPiece->n1ChrPosStart_ - 1, "premature end of file while trying to write bases from ",
                  "premature > (next sequence) while trying to write bases from ", n1LastWritten + 1,
                  pPiece->n1ChrPosStart_ - 1);
    writePieceOfChromosome(pPiece);
    pPiece->bApplied_ = true;
    n1LastWritten = pPiece->n1ChrPosEnd_;
  }
  // Skips the old bases of the last piece and copies the rest of the sequence, leaving the next
  // header in soHeader.
  writeUnchangedBasesToEnd(n1LastWritten + 1, soHeader);
}

void rewriteReference::skipBasesTo(int n1Last, const char* szEndOfFile, const char* szNextSequence, int n1First,
                                   int n1ShownLast) {
  // Only non-whitespace characters count as bases, so line breaks in the old FASTA do not shift
  // positions. A negative n1ShownLast is shown as "the end".
  while (n1ChrPosLastRead_ < n1Last) {
    const int c = nNextCharacter();
    if (c == EOF || c == '>')
      throw InputDataError(RWCString(c == EOF ? szEndOfFile : szNextSequence) + soCommas(n1First) + " to " +
                           (n1ShownLast < 0 ? RWCString("the end") : soCommas(n1ShownLast)) + " but stopped at " +
                           soCommas(n1ChrPosLastRead_) + "\n");
    if (!isspace(c)) ++n1ChrPosLastRead_;
  }
}

void rewriteReference::writeUnchangedBases(int n1First, int n1Last) {
  const char* szEnd = "premature end of file while trying to write bases from ";
  const char* szNext = "premature > (next sequence) while trying to write bases from ";
  skipBasesTo(n1First - 1, szEnd, szNext, n1First, n1Last);
  sOut_.clear();
  // Characters are copied as read, line breaks included, so the old line layout is kept up to base
  // n1Last.
  while (n1ChrPosLastRead_ < n1Last) {
    const int c = nNextCharacter();
    if (c == EOF || c == '>')
      throw InputDataError(RWCString(c == EOF ? szEnd : szNext) + soCommas(n1First) + " to " + soCommas(n1Last) +
                           " but stopped at " + soCommas(n1ChrPosLastRead_) + "\n");
    sOut_ += static_cast<char>(c);
    if (!isspace(c)) ++n1ChrPosLastRead_;
  }
  // Ends the copy on a line of its own so that the piece written next starts a new line.
  if (nLastCharacter_ != '\n') sOut_ += '\n';
  pNewFasta_->write(sOut_);
}

void rewriteReference::writeUnchangedBasesToEnd(int n1First, RWCString& soHeader) {
  skipBasesTo(n1First - 1, "premature end of file while trying to write bases from ",
              "premature end of sequence (found > character) while trying to write bases from ", n1First, -1);
  sOut_.clear();
  while (true) {
    const int c = nNextCharacter();
    if (c == EOF) break;
    // The '>' has been taken by getc, so it is put back in front of the rest of the line to make
    // the next header.
    if (c == '>') {
      RWCString soRest;
      if (!bReadLongLine(soRest, pOldFasta_)) throw InputDataError("error reading a reference FASTA file " + soGetErrno());
      soHeader = ">" + soRest;
      break;
    }
    sOut_ += static_cast<char>(c);
    // Written out in blocks of about 64 KB, so a whole chromosome is never held in memory.
    if (sOut_.size() > 65536) {
      pNewFasta_->write(sOut_);
      sOut_.clear();
    }
  }
  pNewFasta_->write(sOut_);
}

void rewriteReference::writePieceOfChromosome(const pieceOfChromosome* pPiece) {
  // Reading must stand just before the piece's first base, which the caller's skip or copy
  // ensures.
  VEK_ASSERT(n1ChrPosLastRead_ == ( pPiece->n1ChrPosStart_ - 1 ));
  sOut_.clear();
  const int nLength = pPiece->soBases_.length();
  // Piece bases are written 50 to a line: 120 bases give lines of 50, 50 and 20.
  for (int n = 0; n < nLength; n += 50) {
    sOut_.append(pPiece->soBases_.data() + n, static_cast<size_t>(std::min(50, nLength - n)));
    sOut_ += '\n';
  }
  pNewFasta_->write(sOut_);
}

void writeToRewriteReferenceFile(const FileName& filSavedAceFile, const FileName& filList) {
  // A relative list path is taken two directories above the working directory.
  const FileName filPath = filList.bStartsWith("/") ? filList : FileName("../../" + filList);
  FILE* p = fopen(filPath.data(), "a");
  if (!p) throw InputDataError(soCouldNotOpenFile(filPath, szSource, __LINE__));
  // The line has the "EDITED " form that getAceFileNames reads, with the saved ace file's full
  // path.
  const RWCString soLine = "EDITED " + filSavedAceFile.filGetFullPathname() + "\n";
  const bool bWritten = fputs(soLine.data(), p) != EOF;
  if (fclose(p) != 0 || !bWritten)
    throw SysRequestFailed("could not write file " + filPath + " due to error " + soGetErrno());
}

void installRewriteReferenceHook() {
  // The hook reads the global sorvelParameters when it runs, so pGlobalSorvelParameters_ must be
  // set by then.
  getAssemblySaveHooks().pfnWriteToRewriteReferenceFile = [](const RWCString& soAceFile) {
    writeToRewriteReferenceFile(FileName(soAceFile),
                                sorvelParameters::pGlobalSorvelParameters_->filFileToAppendNewAceFileName_);
  };
}
