// Saving an assembly: the ace writer for both formats, the batch and
// interactive saves, and the backup copy kept before an in-place change.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "assembly.h"
#include "assemblySaveHooks.h"
#include "bIsNumeric.h"
#include "contig.h"
#include "copyFiles.h"
#include "deleteFileIfItExists.h"
#include "locatedFragment.h"
#include "modelServices.h"
#include "orderedWork.h"
#include "phdVersionCache.h"
#include "renameFiles.h"
#include "safeOutputFile.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

assemblySaveHooks& getAssemblySaveHooks() {
  static assemblySaveHooks hooks;
  return hooks;
}

namespace {

const int nItemsPerLine = 50;

// A stream buffer over the file being written. The first failed write is
// remembered (with its errno) and every later write refused, so that the
// caller can check once at the end. Every few megabytes the system is asked
// to start writing what it has to the disk, so that the sync at the end
// waits for little more than the last of it.
class checkedFileBuf : public std::streambuf {
 public:
  explicit checkedFileBuf(FILE* pFile) : pFile_(pFile) { setp(aBuffer_, aBuffer_ + sizeof(aBuffer_)); }
  ~checkedFileBuf() override {}
  bool bFailed() const { return bFailed_; }
  int nErrno() const { return nErrno_; }
  bool bFlushBuffer() {
    const size_t n = size_t(pptr() - pbase());
    if (n && !bFailed_ && fwrite(pbase(), 1, n, pFile_) != n) noteFailure();
    setp(aBuffer_, aBuffer_ + sizeof(aBuffer_));
    nNotWrittenBack_ += n;
    if (nNotWrittenBack_ >= nWriteBackStep && !bFailed_) startWritingBack();
    return !bFailed_;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!bFlushBuffer()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return bFlushBuffer() ? 0 : -1; }
  // A block as large as the buffer goes to the file from where it is.
  std::streamsize xsputn(const char* p, std::streamsize n) override {
    if (n < std::streamsize(sizeof(aBuffer_))) return std::streambuf::xsputn(p, n);
    if (!bFlushBuffer()) return 0;
    if (fwrite(p, 1, size_t(n), pFile_) != size_t(n)) {
      noteFailure();
      return 0;
    }
    nNotWrittenBack_ += size_t(n);
    if (nNotWrittenBack_ >= nWriteBackStep) startWritingBack();
    return bFailed_ ? 0 : n;
  }

 private:
  void noteFailure() {
    bFailed_ = true;
    nErrno_ = errno ? errno : EIO;
  }
  void startWritingBack() {
    nNotWrittenBack_ = 0;
#ifdef SYNC_FILE_RANGE_WRITE
    if (fflush(pFile_) != 0) {
      noteFailure();
      return;
    }
    const off_t lWritten = ftello(pFile_);
    // only a request: a failure to write shows in the sync at the end
    if (lWritten > lWrittenBack_ &&
        sync_file_range(fileno(pFile_), lWrittenBack_, lWritten - lWrittenBack_, SYNC_FILE_RANGE_WRITE) == 0)
      lWrittenBack_ = lWritten;
#endif
  }
  static const size_t nWriteBackStep = size_t(8) << 20;
  FILE* pFile_;
  char aBuffer_[1 << 16];
  bool bFailed_ = false;
  int nErrno_ = 0;
  size_t nNotWrittenBack_ = 0;
  off_t lWrittenBack_ = 0;
};

// Bases in the case their quality gives them, 50 to a line.
void appendBaseLines(std::string& s, const Sequence* pSeq) {
  const int nLength = pSeq->length();
  const size_t nLines = size_t(nLength + nItemsPerLine - 1) / nItemsPerLine;
  const size_t nStart = s.size();
  s.resize(nStart + size_t(nLength) + nLines);
  char* p = &s[nStart];
  const Ntide* a = pSeq->pNtides();
  for (int nLineStart = 0; nLineStart < nLength; nLineStart += nItemsPerLine) {
    const int nLineEnd = std::min(nLength, nLineStart + nItemsPerLine);
    for (int n = nLineStart; n < nLineEnd; ++n) *p++ = a[n].cGetBaseUpperOrLowerUnsafe();
    *p++ = '\n';
  }
}

// Writes n in decimal before pEnd; returns where it starts.
char* pDecimalBefore(char* pEnd, long n) {
  unsigned long u = n < 0 ? 0UL - (unsigned long)n : (unsigned long)n;
  do {
    *--pEnd = char('0' + u % 10);
    u /= 10;
  } while (u);
  if (n < 0) *--pEnd = '-';
  return pEnd;
}

void appendInt(std::string& s, long n) {
  char sz[24];
  char* pStart = pDecimalBefore(sz + sizeof(sz), n);
  s.append(pStart, size_t(sz + sizeof(sz) - pStart));
}

// " <quality>" for each base that is not a pad, 50 to a line.
void appendConsensusQualityLines(std::string& s, const Contig* pContig) {
  const int nLength = pContig->length();
  const size_t nStart = s.size();
  // at most 4 characters a quality and a newline for each
  s.resize(nStart + size_t(nLength) * 5 + 1);
  char* p = &s[nStart];
  int nOnLine = 0;
  const Ntide* a = pContig->pNtides();
  for (int n = 0; n < nLength; ++n) {
    const Ntide& nt = a[n];
    if (nt.bIsPad()) continue;
    char sz[4];
    char* pDigits = pDecimalBefore(sz + sizeof(sz), nt.ucGetQuality());
    *p++ = ' ';
    while (pDigits < sz + sizeof(sz)) *p++ = *pDigits++;
    if (++nOnLine == nItemsPerLine) {
      *p++ = '\n';
      nOnLine = 0;
    }
  }
  if (nOnLine) *p++ = '\n';
  s.resize(size_t(p - s.data()));
}

RWCString soInt(long n) { return RWCString(n); }

// The message for clipping numbers the reader would refuse; the file is
// then not written at all.
[[noreturn]] void refuseOutOfBoundsClipping(const LocatedFragment* pLocFrag, bool bQuality, int nStart, int nEnd) {
  RWCString soMessage;
  if (bQuality)
    soMessage = "The ace file you just wrote is corrupted and will not be able to be read by Sorvel.  The QA "
                "(quality) line for read " +
                pLocFrag->soGetName() + " contains out-of-bounds numbers.  (" + soInt(nStart) + ", " +
                soInt(nEnd) + ", " + soInt(pLocFrag->length()) + ").";
  else
    soMessage = "The ace file you just wrote is corrupted and Sorvel will not be able to read it.  The QA "
                "(alignment) line for read " +
                pLocFrag->soGetName() + " contains out-of-bounds numbers.  ( " + soInt(nStart) + ", " +
                soInt(nEnd) + ").  nGetEndIndex = " + soInt(pLocFrag->length());
  soMessage += "\nThe assembly was not saved: no ace file was written.";
  throw InputDataError(soMessage);
}

bool bInReadBounds(const LocatedFragment* pLocFrag, int nStart, int nEnd) {
  return 1 <= nStart && nStart <= nEnd && nEnd <= pLocFrag->length();
}

bool bHasChromatName(const RWCString& so) { return so.length() != 0 && so != "none"; }

// The time the ace reader keeps of a DS line's TIME text: four words and
// the year, a time-zone word before the year left out.
RWCString soTimeKeptFromDSText(const RWCString& soText) {
  std::vector<std::string> aWords;
  const char* p = soText.data();
  const char* pEnd = p + soText.length();
  while (p < pEnd) {
    while (p < pEnd && *p == ' ') ++p;
    const char* pStart = p;
    while (p < pEnd && *p != ' ') ++p;
    if (p > pStart) aWords.emplace_back(pStart, size_t(p - pStart));
  }
  if (aWords.size() < 5) return RWCString();
  std::string so = aWords[0] + " " + aWords[1] + " " + aWords[2] + " " + aWords[3] + " ";
  if (bIsNumeric(RWCString(aWords[4].c_str())))
    so += aWords[4];
  else if (aWords.size() >= 6)
    so += aWords[5];
  else
    return RWCString();
  return RWCString(so.c_str());
}

void appendReadCurrentFormat(std::string& s, LocatedFragment* pLocFrag) {
  s += "RD ";
  s += pLocFrag->soGetName().data();
  s += ' ';
  appendInt(s, pLocFrag->length());
  s += " 0 ";
  appendInt(s, pLocFrag->nGetNumberOfReadTagsToWriteToAceFile());
  s += '\n';
  appendBaseLines(s, pLocFrag);
  s += '\n';

  const int nOffset = pLocFrag->nGetAlignStart() - 1;
  s += "QA ";
  if (pLocFrag->bNoHighQualitySegment_) {
    s += "-1 -1 ";
  } else {
    const int nStart = pLocFrag->nQualityClipStart_ - nOffset;
    const int nEnd = pLocFrag->nQualityClipEnd_ - nOffset;
    if (!bInReadBounds(pLocFrag, nStart, nEnd)) refuseOutOfBoundsClipping(pLocFrag, true, nStart, nEnd);
    appendInt(s, nStart);
    s += ' ';
    appendInt(s, nEnd);
    s += ' ';
  }
  if (pLocFrag->bWholeReadUnaligned_) {
    s += "-1 -1 \n";
  } else {
    const int nStart = pLocFrag->nAlignClipStart_ - nOffset;
    const int nEnd = pLocFrag->nAlignClipEnd_ - nOffset;
    if (!bInReadBounds(pLocFrag, nStart, nEnd)) refuseOutOfBoundsClipping(pLocFrag, false, nStart, nEnd);
    appendInt(s, nStart);
    s += ' ';
    appendInt(s, nEnd);
    s += '\n';
  }

  s += "DS";
  const Fragment::dsLineExtras* pExtras = pLocFrag->pDSExtras_.get();
  auto appendExtra = [&s](const RWCString& so) {
    if (so.length() == 0) return;
    s += ' ';
    s += so.data();
  };
  if (pExtras) appendExtra(pExtras->soItemsBefore);
  if (bHasChromatName(pLocFrag->soChromatFilename_)) {
    s += " CHROMAT_FILE: ";
    s += pLocFrag->soChromatFilename_.data();
  }
  if (pLocFrag->soPHDFilename_.length() != 0) {
    s += " PHD_FILE: ";
    s += pLocFrag->soPHDFilename_.data();
  } else if (pLocFrag->nVersion_ > 0) {
    // a read that never had phd data (read without phd files) has no
    // version to name
    s += " VERSION: ";
    s += std::to_string(pLocFrag->nVersion_);
  }
  if (pExtras) appendExtra(pExtras->soItemsBeforeTime);
  if (pLocFrag->soPHDTimeStamp_.length() != 0) {
    s += " TIME: ";
    // as the file wrote it, unless the read has another time now
    const bool bAsRead = pExtras && pExtras->soTimeAsRead.length() != 0 &&
                         soTimeKeptFromDSText(pExtras->soTimeAsRead) == pLocFrag->soPHDTimeStamp_;
    s += bAsRead ? pExtras->soTimeAsRead.data() : pLocFrag->soPHDTimeStamp_.data();
  }
  if (pExtras) appendExtra(pExtras->soItemsAfter);
  // A description with nothing in it is "DS " with its blank: other readers
  // (Biopython's) take a bare "DS" for no DS line and lose the reads after
  // it.
  if (s.compare(s.size() - 2, 2, "DS") == 0) s += ' ';
  s += '\n';
}

RWCString soOldFormatName(const LocatedFragment* pLocFrag) {
  return pLocFrag->bComplemented_ ? pLocFrag->soGetName() + ".comp" : pLocFrag->soGetName();
}

// The contig's text before its reads: CO, bases, BQ, AF and BS lines.
void appendContigHeadCurrentFormat(std::string& s, Contig* pContig, const std::vector<LocatedFragment*>& aReads) {
  char szLine[200];
  s += "\nCO ";
  s += pContig->soGetName().data();
  snprintf(szLine, sizeof(szLine), " %d %d %d %s\n", pContig->length(), pContig->nGetNumberOfFragsInContig(),
           pContig->baseSegArray_.length(), pContig->bComplemented_ ? "C" : "U");
  s += szLine;
  appendBaseLines(s, pContig);
  s += "\n\nBQ\n";
  appendConsensusQualityLines(s, pContig);
  s += '\n';

  for (const LocatedFragment* pLocFrag : aReads) {
    s += "AF ";
    s += pLocFrag->soGetName().data();
    s += pLocFrag->bComplemented_ ? " C " : " U ";
    appendInt(s, pLocFrag->nGetAlignStart());
    s += '\n';
  }
  for (int n = 0; n < pContig->baseSegArray_.length(); ++n) {
    const BaseSegment* pBs = pContig->baseSegArray_[n];
    s += "BS ";
    appendInt(s, pBs->nStartInConsensus_);
    s += ' ';
    appendInt(s, pBs->nEndInConsensus_);
    s += ' ';
    s += pBs->pLocFrag_->soGetName().data();
    s += '\n';
  }
  s += '\n';
}

std::vector<LocatedFragment*> aReadsOf(Contig* pContig) {
  const int nReads = pContig->nGetNumberOfFragsInContig();
  std::vector<LocatedFragment*> a;
  a.reserve(size_t(nReads));
  for (int n = 0; n < nReads; ++n) a.push_back(pContig->apLocatedFragment_[n]);
  return a;
}

// A read and its tags, as the ace file has them.
void writeReadCurrentFormat(LocatedFragment* pLocFrag, std::string& s, std::ostream& os) {
  s.clear();
  appendReadCurrentFormat(s, pLocFrag);
  os.write(s.data(), std::streamsize(s.size()));
  for (int nTag = 0; nTag < pLocFrag->aTags_.length(); ++nTag)
    if (!pLocFrag->aTags_[nTag]->bWriteToPhdFile_) pLocFrag->aTags_[nTag]->writeTagToAceFile(os);
}

void writeContigCurrentFormat(Contig* pContig, std::ostream& os) {
  std::string s;
  s.reserve(size_t(pContig->length()) * 2 + 256);
  const std::vector<LocatedFragment*> aReads = aReadsOf(pContig);
  appendContigHeadCurrentFormat(s, pContig, aReads);
  os.write(s.data(), std::streamsize(s.size()));
  for (LocatedFragment* pLocFrag : aReads) writeReadCurrentFormat(pLocFrag, s, os);
}

// The phd file name an old-format description names: the read's own, or
// for a read from a phd ball the name its version would have, so that the
// line always carries a phd file and version.
RWCString soOldFormatPhdFile(const LocatedFragment* pLocFrag) {
  if (pLocFrag->soPHDFilename_.length() != 0) return pLocFrag->soPHDFilename_;
  RWCString so = pLocFrag->soGetName() + ".phd." + RWCString(long(pLocFrag->nVersion_));
  so.translate2('/', '.');
  return so;
}

// The contig's text before its reads' own records.
void appendContigHeadOldFormat(std::string& s, Contig* pContig, const std::vector<LocatedFragment*>& aReads) {
  char szLine[200];
  s += "\nDNA ";
  s += pContig->soGetName().data();
  s += '\n';
  appendBaseLines(s, pContig);
  s += "\n\nBaseQuality ";
  s += pContig->soGetName().data();
  s += '\n';
  appendConsensusQualityLines(s, pContig);
  s += "\nSequence ";
  s += pContig->soGetName().data();
  s += '\n';
  for (const LocatedFragment* pLocFrag : aReads) {
    s += "Assembled_from* ";
    s += soOldFormatName(pLocFrag).data();
    snprintf(szLine, sizeof(szLine), "  %d  %d\n", pLocFrag->nGetAlignStart(),
             pLocFrag->nGetAlignStart() + pLocFrag->length() - 1);
    s += szLine;
  }
  for (int n = 0; n < pContig->baseSegArray_.length(); ++n) {
    const BaseSegment* pBs = pContig->baseSegArray_[n];
    const int nReadStart = pBs->pLocFrag_->nGetAlignStart();
    snprintf(szLine, sizeof(szLine), "Base_segment* %d %d  ", pBs->nStartInConsensus_, pBs->nEndInConsensus_);
    s += szLine;
    s += soOldFormatName(pBs->pLocFrag_).data();
    snprintf(szLine, sizeof(szLine), "  %d %d\n", pBs->nStartInConsensus_ - nReadStart + 1,
             pBs->nEndInConsensus_ - nReadStart + 1);
    s += szLine;
  }
}

void appendReadOldFormat(std::string& s, const LocatedFragment* pLocFrag) {
  char szLine[200];
  const RWCString soName = soOldFormatName(pLocFrag);
  s += "\nDNA ";
  s += soName.data();
  s += '\n';
  appendBaseLines(s, pLocFrag);
  s += "\nSequence ";
  s += soName.data();
  int nStart = 0, nEnd = 0;
  if (pLocFrag->bNoHighQualitySegment_) {
    nStart = pLocFrag->nGetStartUnclippedFragPos();
    nEnd = pLocFrag->nGetEndUnclippedFragPos();
  } else {
    nStart = pLocFrag->nQualityClipStart_ - pLocFrag->nGetAlignStart() + 1;
    nEnd = pLocFrag->nQualityClipEnd_ - pLocFrag->nGetAlignStart() + 1;
  }
  snprintf(szLine, sizeof(szLine), "\nClipping* %d %d\n", nStart, nEnd);
  s += szLine;
  // An empty chromatogram name is left out: the empty word would make the
  // reader take the next item's keyword for the name. The time is the last
  // item and is always written, empty or not: the reader, when it reads phd
  // files, requires it.
  s += "Description";
  if (pLocFrag->soChromatFilename_.length() != 0) {
    s += " CHROMAT_FILE: ";
    s += pLocFrag->soChromatFilename_.data();
  }
  s += " PHD_FILE: ";
  s += soOldFormatPhdFile(pLocFrag).data();
  s += " TIME: ";
  s += pLocFrag->soPHDTimeStamp_.data();
  s += '\n';
}

void writeContigOldFormat(Contig* pContig, std::ostream& os) {
  std::string s;
  s.reserve(size_t(pContig->length()) * 2 + 256);
  const std::vector<LocatedFragment*> aReads = aReadsOf(pContig);
  appendContigHeadOldFormat(s, pContig, aReads);
  os.write(s.data(), std::streamsize(s.size()));
  for (const LocatedFragment* pLocFrag : aReads) {
    s.clear();
    appendReadOldFormat(s, pLocFrag);
    os.write(s.data(), std::streamsize(s.size()));
  }
}

}  // namespace

void writeContigToAceFile(Contig* pContig, std::ostream& os, bool bOldFormat) {
  Ntide::setGetBaseUpperOrLowerLookupTableIfNecessary();
  pContig->sortReadsByPosition();
  if (bOldFormat)
    writeContigOldFormat(pContig, os);
  else
    writeContigCurrentFormat(pContig, os);
}

namespace {

// Appends what is written to it to a string.
class stringAppendBuf : public std::streambuf {
 public:
  explicit stringAppendBuf(std::string& s) : s_(s) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) s_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* p, std::streamsize n) override {
    s_.append(p, size_t(n));
    return n;
  }

 private:
  std::string& s_;
};

// Whether a read's tags can be written on another thread. Writing a tag
// strips trailing white space from its comment, a change that must happen in
// file order; a tag of a user-defined type is left to the saving thread too.
bool bTagsWritableAhead(const LocatedFragment* pLocFrag) {
  for (int n = 0; n < pLocFrag->aTags_.length(); ++n) {
    const tag* pTag = pLocFrag->aTags_[n];
    if (pTag->bWriteToPhdFile_) continue;
    if (pTag->pUserDefinedTagType_) return false;
    RWCString so = pTag->soComment_;
    so.stripTrailingWhitespaceFast();
    if (so.length() != pTag->soComment_.length()) return false;
  }
  return true;
}

// A piece of the ace file: the head of a contig, some of its reads, or a
// run of whole small contigs.
struct savePiece {
  size_t nContig = 0;
  bool bHead = false;
  size_t nFirst = 0;  // the reads [nFirst, nEnd) in the contig's order
  size_t nEnd = 0;
  size_t nContigEnd = 0;          // a run: the contigs [nContig, nContigEnd)
  std::vector<size_t> anTextEnd;  // a run: where each contig's text ends
  bool bMade = false;  // sText holds the piece; else the saving thread writes it
  std::string sText;
  bool bRun() const { return nContigEnd > nContig; }
};

// Reads of a piece: about this many padded bases, so that pieces are worth a
// thread and few are held at once. Contigs smaller than that go together
// into pieces of about as many bases: an assembly of many one-read contigs
// is not written a piece, and a hand-over between threads, per read.
const long nBasesInAPiece = 1 << 17;

long nBasesOfContig(Contig* pContig, const std::vector<LocatedFragment*>& aReads) {
  long nBases = pContig->length();
  for (const LocatedFragment* pLocFrag : aReads) nBases += pLocFrag->length();
  return nBases;
}

// The contigs' text as the one-thread loop writes it, made in pieces on
// nThreads threads and written in order. Everything the loop changes in
// the assembly (the contigs' read order) changes in the same order, and
// where a piece fails the saving thread writes it the one-thread way, with
// its messages.
void writeContigsAhead(RWTPtrOrderedVector<Contig>& apContigs, std::ostream& os, const checkedFileBuf& buf,
                       bool bOldFormat, unsigned nThreads) {
  const size_t nContigs = size_t(apContigs.length());
  std::vector<std::vector<LocatedFragment*>> aOrders(nContigs);
  // a task is a run of contigs of about nBasesInAPiece padded bases
  std::vector<size_t> anOrderTaskStart = {0};
  {
    long nBases = 0;
    for (size_t n = 0; n < nContigs; ++n) {
      Contig* pContig = apContigs[n];
      nBases += pContig->length();
      for (int nRead = 0; nRead < pContig->nGetNumberOfFragsInContig(); ++nRead)
        nBases += pContig->apLocatedFragment_[nRead]->length();
      if (nBases >= nBasesInAPiece || n + 1 == nContigs) {
        anOrderTaskStart.push_back(n + 1);
        nBases = 0;
      }
    }
  }
  const size_t nOrderTasks = anOrderTaskStart.size() - 1;
  // (the saving thread is one of the threads)
  runInOrder(
      nOrderTasks, nThreads - 1, nOrderTasks,
      [&](size_t nTask, unsigned) {
        for (size_t n = anOrderTaskStart[nTask]; n < anOrderTaskStart[nTask + 1]; ++n)
          aOrders[n] = apContigs[n]->aReadsByPosition();
      },
      [](size_t) {});

  std::vector<savePiece> aPieces;
  for (size_t nContig = 0; nContig < nContigs;) {
    if (nBasesOfContig(apContigs[nContig], aOrders[nContig]) < nBasesInAPiece) {
      savePiece run;
      run.nContig = nContig;
      long nBases = 0;
      while (nContig < nContigs && nBases < nBasesInAPiece) {
        const long nOfContig = nBasesOfContig(apContigs[nContig], aOrders[nContig]);
        if (nOfContig >= nBasesInAPiece) break;
        nBases += nOfContig;
        ++nContig;
      }
      run.nContigEnd = nContig;
      aPieces.push_back(std::move(run));
      continue;
    }
    savePiece head;
    head.nContig = nContig;
    head.bHead = true;
    aPieces.push_back(std::move(head));
    const std::vector<LocatedFragment*>& aReads = aOrders[nContig];
    for (size_t n = 0; n < aReads.size();) {
      savePiece piece;
      piece.nContig = nContig;
      piece.nFirst = n;
      for (long nBases = 0; n < aReads.size() && nBases < nBasesInAPiece; ++n) nBases += aReads[n]->length();
      piece.nEnd = n;
      aPieces.push_back(std::move(piece));
    }
    ++nContig;
  }

  auto appendHead = [&](std::string& sText, size_t nContig) {
    if (bOldFormat)
      appendContigHeadOldFormat(sText, apContigs[nContig], aOrders[nContig]);
    else
      appendContigHeadCurrentFormat(sText, apContigs[nContig], aOrders[nContig]);
  };
  // false where a read's tags must be written by the saving thread
  auto bAppendReads = [&](std::string& sText, size_t nContig, size_t nFirst, size_t nEnd) {
    const std::vector<LocatedFragment*>& aReads = aOrders[nContig];
    if (bOldFormat) {
      for (size_t n = nFirst; n < nEnd; ++n) appendReadOldFormat(sText, aReads[n]);
      return true;
    }
    stringAppendBuf appendToText(sText);
    std::ostream osText(&appendToText);
    for (size_t n = nFirst; n < nEnd; ++n) {
      LocatedFragment* pLocFrag = aReads[n];
      if (!bTagsWritableAhead(pLocFrag)) return false;
      appendReadCurrentFormat(sText, pLocFrag);
      for (int nTag = 0; nTag < pLocFrag->aTags_.length(); ++nTag)
        if (!pLocFrag->aTags_[nTag]->bWriteToPhdFile_) pLocFrag->aTags_[nTag]->writeTagToAceFile(osText);
    }
    return bool(osText);
  };

  auto makePiece = [&](size_t nPiece, unsigned) {
    workingAheadInThisThread quiet;
    savePiece& piece = aPieces[nPiece];
    try {
      if (piece.bRun()) {
        for (size_t nContig = piece.nContig; nContig < piece.nContigEnd; ++nContig) {
          appendHead(piece.sText, nContig);
          if (!bAppendReads(piece.sText, nContig, 0, aOrders[nContig].size())) {
            piece.sText.clear();
            piece.anTextEnd.clear();
            return;
          }
          piece.anTextEnd.push_back(piece.sText.size());
        }
      } else if (piece.bHead) {
        appendHead(piece.sText, piece.nContig);
      } else if (!bAppendReads(piece.sText, piece.nContig, piece.nFirst, piece.nEnd)) {
        piece.sText.clear();
        return;
      }
      piece.bMade = true;
    } catch (...) {
      piece.sText.clear();
      piece.anTextEnd.clear();
    }
  };

  // the one-thread way, for a piece that could not be made ahead
  std::string s;
  auto writeHead = [&](size_t nContig) {
    s.clear();
    appendHead(s, nContig);
    os.write(s.data(), std::streamsize(s.size()));
  };
  auto writeReads = [&](size_t nContig, size_t nFirst, size_t nEnd) {
    const std::vector<LocatedFragment*>& aReads = aOrders[nContig];
    for (size_t n = nFirst; n < nEnd; ++n) {
      if (bOldFormat) {
        s.clear();
        appendReadOldFormat(s, aReads[n]);
        os.write(s.data(), std::streamsize(s.size()));
      } else {
        writeReadCurrentFormat(aReads[n], s, os);
      }
    }
  };

  // the saving thread writes while the others make pieces
  const unsigned nWorkers = nThreads - 1;
  orderedWork work(aPieces.size(), nWorkers, 2 * size_t(nWorkers) + 2, makePiece);
  for (size_t nPiece = 0; nPiece < aPieces.size(); ++nPiece) {
    savePiece& piece = aPieces[nPiece];
    // the one-thread loop stops before the contig after a failed write
    if ((piece.bHead || piece.bRun()) && buf.bFailed()) break;
    work.waitFor(nPiece);
    if (piece.bRun()) {
      bool bFailed = false;
      size_t nTextStart = 0;
      for (size_t nContig = piece.nContig; nContig < piece.nContigEnd; ++nContig) {
        if (nContig > piece.nContig && buf.bFailed()) {
          bFailed = true;
          break;
        }
        apContigs[nContig]->setReadsByPosition(aOrders[nContig]);
        if (piece.bMade) {
          const size_t nTextEnd = piece.anTextEnd[nContig - piece.nContig];
          os.write(piece.sText.data() + nTextStart, std::streamsize(nTextEnd - nTextStart));
          nTextStart = nTextEnd;
        } else {
          writeHead(nContig);
          writeReads(nContig, 0, aOrders[nContig].size());
        }
      }
      if (bFailed) break;
    } else {
      if (piece.bHead) apContigs[piece.nContig]->setReadsByPosition(aOrders[piece.nContig]);
      if (piece.bMade)
        os.write(piece.sText.data(), std::streamsize(piece.sText.size()));
      else if (piece.bHead)
        writeHead(piece.nContig);
      else
        writeReads(piece.nContig, piece.nFirst, piece.nEnd);
    }
    std::string().swap(piece.sText);
    work.release(nPiece + 1);
  }
}

}  // namespace

void Assembly::saveToFile(const char* szOutFilePath, bool bOldFormat) {
  VEK_ASSERT(szOutFilePath);
  const FileName filOut(szOutFilePath);

  // New phd files for the edited reads come first, so that the ace file
  // names them.
  {
    phdVersionCache cache(soModelPhdDirectory());
    for (int nContig = 0; nContig < dapContigs_.length(); ++nContig) {
      Contig* pContig = dapContigs_[nContig];
      for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n) {
        LocatedFragment* pLocFrag = pContig->apLocatedFragment_[n];
        if (pLocFrag->bChanged_) pLocFrag->writePHDAndMore(&cache);
      }
    }
  }

  std::cerr << "writing " << filOut.data() << std::endl;

  const RWCString soOpenError = "Unable to open file " + filOut + " for writing\n";
  safeOutputFile file(filOut.data(), soOpenError.data());
  const RWCString soWriteError = "Unable to write file " + filOut + "\n";
  file.setErrorText(soWriteError.data());

  checkedFileBuf buf(file.pFile());
  std::ostream os(&buf);
  if (!bOldFormat) {
    setNumberOfReadsInAssemblyAccurate();
    os << "AS " << dapContigs_.length() << " " << nNumberOfReads_ << "\n";
  }
  unsigned nThreads = nLoadSaveThreads();
  if (nThreads > 1) {
    // a small assembly is written sooner than threads start
    size_t nBases = 0;
    for (int n = 0; n < dapContigs_.length() && nBases < nLeastBytesForThreads(); ++n) {
      Contig* pContig = dapContigs_[n];
      nBases += size_t(pContig->length());
      for (int nRead = 0; nRead < pContig->nGetNumberOfFragsInContig(); ++nRead)
        nBases += size_t(pContig->apLocatedFragment_[nRead]->length());
    }
    if (nBases < nLeastBytesForThreads()) nThreads = 1;
  }
  if (nThreads > 1 && dapContigs_.length() > 0) {
    Ntide::setGetBaseUpperOrLowerLookupTableIfNecessary();
    writeContigsAhead(dapContigs_, os, buf, bOldFormat, nThreads);
  } else {
    for (int n = 0; n < dapContigs_.length() && !buf.bFailed(); ++n)
      writeContigToAceFile(dapContigs_[n], os, bOldFormat);
  }
  for (int n = 0; n < dapContigs_.length() && !buf.bFailed(); ++n) dapContigs_[n]->writeConsensusTagsToAceFile(os);
  if (!bOldFormat)
    for (int n = 0; n < apWholeAssemblyItems_.length() && !buf.bFailed(); ++n)
      apWholeAssemblyItems_[n]->writeWholeAssemblyItemToAceFile(os);
  os.flush();
  if (buf.bFailed() || !os) {
    errno = buf.nErrno() ? buf.nErrno() : EIO;
    throw SysRequestFailed(soWriteError, true);
  }
  file.commit();
  soAceFileName_ = filOut;
}

void Assembly::clearAllChangedFlags() {
  bChanged_ = false;
  for (int nContig = 0; nContig < dapContigs_.length(); ++nContig) {
    Contig* pContig = dapContigs_[nContig];
    pContig->bChanged_ = false;
    for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n) pContig->apLocatedFragment_[n]->bChanged_ = false;
  }
}

static bool bWriteOldAceFormat() {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  return pCP && pCP->nWriteThisAceFormat_ == 1;
}

void Assembly::saveAssemblyToUserSpecifiedOrNextAvailableVersionOfAceFile(const FileName& filNewAceFile) {
  const FileName filTarget =
      filNewAceFile.isNull() ? filGetAceFileFullPathname().filFindOneHigherThanHighestVersion3() : filNewAceFile;
  saveToFile(filTarget.data(), bWriteOldAceFormat());
}

FileName Assembly::filSaveAssemblyToUserSpecifiedOrNextAvailableVersionOfAceFile() {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const FileName filWanted = pCP ? pCP->filUserWantsToSaveToThisAceFile_ : FileName();
  const FileName filTarget =
      filWanted.isNull() ? filGetAceFileFullPathname().filFindOneHigherThanHighestVersion3() : filWanted;
  saveToFile(filTarget.data(), bWriteOldAceFormat());
  return filTarget;
}

void Assembly::saveAssembly(bool& bNotSaved, void* pParentWidget) {
  bNotSaved = true;
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (pCP && pCP->bReadOnly_)
    throw InputDataError("Sorry, you can't save the assembly since you started sorvel -read_only");

  assemblySaveHooks& hooks = getAssemblySaveHooks();
  if (!hooks.pfnChooseFile || !hooks.pfnAskYesNo) {
    modelPopupErrorMessage("The assembly cannot be saved here: there is no way to choose a file name.");
    return;
  }
  const RWCString soMask = soAceFileName_.soGetDirectory() + "*.ace*";
  FileName filProposal = soAceFileName_.filGetNextVersion();
  while (filProposal.bFileByThisNameExists()) filProposal = filProposal.filGetNextVersion();

  const FileName filChosen = hooks.pfnChooseFile("Save assembly to file", soMask, filProposal);
  if (filChosen.isNull()) return;
  if (filChosen.bFileByThisNameExists()) {
    char szFormat[] = "File %s exists.  Save anyway?";
    RWCString soQuestion(szFormat);
    const int nAt = soQuestion.index("%s");
    soQuestion.replaceWithPossiblyDifferentSize(size_t(nAt), size_t(nAt + 1), filChosen);
    if (!hooks.pfnAskYesNo(soQuestion)) return;
  }

  void* pWait = nullptr;
  struct waitBox {
    void*& pHandle;
    ~waitBox() {
      if (pHandle && getAssemblySaveHooks().pfnRemovePleaseWait) getAssemblySaveHooks().pfnRemovePleaseWait(pHandle);
    }
  } removeWaitBox{pWait};
  try {
    // The journal stays open until the new file is safely written: a
    // failed save keeps every line of the edits that are still unsaved.
    const bool bOldFormat = bWriteOldAceFormat();
    if (hooks.pfnPopupPleaseWait) pWait = hooks.pfnPopupPleaseWait(pParentWidget);
    saveToFile(filChosen.data(), bOldFormat);
    recordSaveInEditHistoryFile(filChosen.soGetBasename());
    closeEditHistoryFile();
    if (pWait && hooks.pfnRemovePleaseWait) hooks.pfnRemovePleaseWait(pWait);
    pWait = nullptr;
    deleteFileIfItExists(filChosen + ".wrk");
    clearAllChangedFlags();
    if (hooks.pfnAfterInteractiveSave) hooks.pfnAfterInteractiveSave(filChosen.soGetBasename());
  } catch (const SysRequestFailed& e) {
    modelPopupErrorMessage(e.soMessage_);
    return;
  }
  bNotSaved = false;
  if (pCP && pCP->bCalledFromLumrak_ &&
      hooks.pfnAskYesNo("Do you want to append this ace file to the list of ace files that will be applied with "
                        "sorvel -rewriteReference?") &&
      hooks.pfnWriteToRewriteReferenceFile)
    hooks.pfnWriteToRewriteReferenceFile(filChosen);
}

void Assembly::saveACopyOfAceFileToBack(std::vector<std::unique_ptr<safeOutputFile>>& aBackups) {
  const FileName filBack = soAceFileName_ + ".back";
  const FileName filOrig = filBack + "_orig";
  // The first backup ever made stays as <ace>.back_orig; <ace>.back is the
  // ace file before the latest change. The ace file itself is only read.
  auto copyInto = [&aBackups](const FileName& filFrom, const FileName& filTarget) {
    const RWCString soError = "could not make the backup copy " + filTarget + " of " + filFrom;
    aBackups.emplace_back(new safeOutputFile(filTarget.data(), soError.data()));
    nCopyWholeFileInto(filFrom.data(), *aBackups.back());
  };
  if (filOrig.bFileByThisNameExists()) {
    copyInto(soAceFileName_, filBack);
  } else if (filBack.bFileByThisNameExists()) {
    copyInto(filBack, filOrig);
    copyInto(soAceFileName_, filBack);
  } else {
    copyInto(soAceFileName_, filOrig);
  }
}

void Assembly::checkNothingCutAtEndOfAceFile() const {
  if (nLineOfBlockCutByEndOfFile_ <= 0) return;
  throw InputDataError("The ace file " + soAceFileName_ + " ends inside the block that begins at line " +
                       RWCString(nLineOfBlockCutByEndOfFile_) +
                       " (premature end of file), so what was appended to it would be read as part of that "
                       "block.  Nothing was backed up or tagged: mend the end of the file first.");
}
