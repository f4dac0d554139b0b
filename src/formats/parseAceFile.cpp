#include "parseAceFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "aceFormat1.h"
#include "assembly.h"
#include "bIsNumeric.h"
#include "contig.h"
#include "fileReadAhead.h"
#include "filename.h"
#include "fopenForReading.h"
#include "locatedFragment.h"
#include "modelHooks.h"
#include "nAToIWithError.h"
#include "orderedWork.h"
#include "readingBuffer.h"
#include "soAddCommas.h"
#include "sorvelParameters.h"
#include "toolkitHooks.h"
#include "vek_exception.h"
#include "tag.h"
#include "tagLineSource.h"
#include "tagRecords.h"
#include <functional>
#include "wholeReadItem.h"
#include "bIsNumericLongMaybeWithWhitespace.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include <vector>

aceReaderSettings& getAceReaderSettingDefaults() {
  static aceReaderSettings defaults;
  return defaults;
}

static aceReaderSettings currentAceReaderSettings() {
  aceReaderSettings s = getAceReaderSettingDefaults();
  if (const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_) {
    s.bUsePhdFiles_ = pCP->bUsePhdFiles_;
    s.nMaximumStartupErrorsToReport_ = pCP->nMaximumStartupErrorsToReport_;
  }
  return s;
}


namespace {

const char* const szSource = "parseAceFile";

// A declared count only sizes a first allocation up to this many elements,
// and never beyond the bytes of the file (every base, read or singlet takes
// at least one); beyond it storage grows with the data actually read.
const long nMaxPreallocation = 1 << 20;

// The spare elements a sequence of n bases is given room for: a
// thirty-second of its length more, a read's at most 16 (a short read
// would otherwise grow by a good part of itself).
size_t nRoomForPads(size_t n, bool bRead) {
  const size_t nRoom = n / 32 + 1;
  return bRead ? std::min<size_t>(nRoom, 16) : nRoom;
}

// The fields of a keyword line: separated by runs of blanks (a tab is part
// of a field); the last field ends at the newline.
struct lineFields {
  std::string aField[8];
  int nFields = 0;
  void split(const char* szLine, size_t nLength, int nMax) {
    nFields = 0;
    size_t n = 0;
    if (nLength > 0 && szLine[nLength - 1] == '\n') --nLength;
    while (n < nLength && nFields < nMax) {
      while (n < nLength && szLine[n] == ' ') ++n;
      if (n >= nLength) break;
      const size_t nStart = n;
      while (n < nLength && szLine[n] != ' ') ++n;
      aField[nFields++].assign(szLine + nStart, n - nStart);
    }
  }
  bool bHas(int n) const { return n < nFields; }
  // the field as a whole base-10 integer; a missing field is not numeric
  bool bNumeric(int n, int& nValue) const {
    if (n >= nFields) return false;
    return nAToIWithError(aField[n].c_str(), nValue) == 1;
  }
};

class aceAhead;

class aceFileReader {
 public:
  aceFileReader(Assembly* pAssembly, const FileName& filAceFile)
      : pAssembly_(pAssembly), filAceFile_(filAceFile), settings_(currentAceReaderSettings()) {}
  // A reader of contigs ahead of the one that reads the file in order (see
  // aceAhead): it reads from pStream (not its own) and its contigs belong to
  // no assembly until that reader takes them.
  aceFileReader(FILE* pStream, long nFileSize, const FileName& filAceFile, const aceReaderSettings& settings)
      : pAssembly_(nullptr), filAceFile_(filAceFile), settings_(settings), pFile_(pStream), bAhead_(true) {
    nFileSize_ = nFileSize;
  }
  ~aceFileReader();

  void parse(bool& bNotAceFormat2);
  // The blocks after the contigs of an old-format file, from the byte
  // offset where its first block begins; nLinesBefore lines precede it.
  void parseBlocksAfterContigs(long nOffset, long nLinesBefore);
  void closeFile();
  bool bReadLine();
  [[noreturn]] void parsePanic(const RWCString& soMessage, int nSourceLine,
                               const char* szSourceFile = szSource);
  const FileName& filGetAceFile() const { return filAceFile_; }
  long nGetCurrentLine() const { return nCurrentLine_; }

  char* szLine_ = nullptr;
  size_t nLineLength_ = 0;  // as read, newline included

 private:
  Assembly* pAssembly_;
  FileName filAceFile_;
  aceReaderSettings settings_;
  // a word of a DS line, in the line buffer
  struct dsWord {
    const char* p;
    size_t n;
    std::string s() const { return std::string(p, n); }
    template <size_t nKey>
    bool bStartsWith(const char (&szKey)[nKey]) const {
      return n >= nKey - 1 && memcmp(p, szKey, nKey - 1) == 0;
    }
    // the word as far as a NUL byte in it
    RWCString soUpToNul() const { return RWCString(p, strnlen(p, n)); }
  };
  std::vector<dsWord> aDsWord_;
  readingBuffer buffer_;
  FILE* pFile_ = nullptr;
  FILE* pFileRead_ = nullptr;  // the file, when pFile_ is a stream over it read ahead
  bool bAhead_ = false;
  std::unique_ptr<aceAhead> pAhead_;
  size_t nRawLineLength_ = 0;  // the last line's bytes in the file
  size_t nLineCapacity_ = 0;
  long nCurrentLine_ = 0;
  bool bEndOfFile_ = false;  // a line was asked for after the last one
  std::string soBases_;
  long nReadsReadSoFar_ = 0;
  long nDeclaredReads_ = 0;
  long nFileSize_ = 0;

  long nPreallocationFor(long nDeclared) const {
    return std::max(0L, std::min(nDeclared, std::min(nMaxPreallocation, nFileSize_)));
  }

  // the next line, whole; false at the end of the file
  bool bReadLineInline() {
    const ssize_t n = getline(&szLine_, &nLineCapacity_, pFile_);
    if (n < 0) {
      bEndOfFile_ = true;
      return false;
    }
    nLineLength_ = size_t(n);
    nRawLineLength_ = size_t(n);
    ++nCurrentLine_;
    // a carriage return before the newline ends the line like the newline
    if (nLineLength_ >= 2 && szLine_[nLineLength_ - 1] == '\n' && szLine_[nLineLength_ - 2] == '\r') {
      szLine_[nLineLength_ - 2] = '\n';
      szLine_[nLineLength_ - 1] = '\0';
      --nLineLength_;
    }
    return true;
  }
  bool bLineStartsWith(const char* szKeyword) const {
    return strncmp(szLine_, szKeyword, strlen(szKeyword)) == 0;
  }
  bool bBlankLine() const { return szLine_[0] == '\n'; }
  // characters of the line before its newline
  size_t nContentLength() const {
    return (nLineLength_ > 0 && szLine_[nLineLength_ - 1] == '\n') ? nLineLength_ - 1 : nLineLength_;
  }

  // reads lines up to one that starts with the keyword; the tag blocks met
  // on the way are read (other assemblers write read tags after any read,
  // without counting them on its RD line, and consensus tags inside their
  // contig)
  void findLine(const char* szKeyword, const RWCString& soEndOfFileMessage, int nSourceLine) {
    for (;;) {
      if (!bReadLine()) parsePanic(soEndOfFileMessage, nSourceLine);
      if (bLineStartsWith(szKeyword)) return;
      if ((szLine_[0] == 'R' && bLineStartsWith("RT{")) || (szLine_[0] == 'C' && bLineStartsWith("CT{")))
        readTagBlockAmongContigs();
    }
  }
  void readTagBlockAmongContigs();
  LocatedFragment* pReadForTagAmongContigs(const RWCString& soName);
  Contig* pContigForTagAmongContigs(const RWCString& soName);
  // the contig being read, or the last one read or taken
  Contig* pContigInHand_ = nullptr;

  void getAssemblyLine(bool& bNotAceFormat2, int& nContigs, int& nReads);
  Contig* getContigLine(int& nPaddedBases, int& nReads, int& nBaseSegments);
  void readContigAfterItsLine(Contig* pContig, int nPaddedBases, int nContigReads, int nBaseSegments);
  static bool bBigContig(int nPaddedBases, int nContigReads, int nBaseSegments) {
    return nContigReads > 1000000 || nBaseSegments > 1000000 || nPaddedBases > 1000000;
  }

 public:
  // for aceAhead
  Contig* pReadContigAhead(bool& bBig);
  void takeContigReadAhead(Contig* pContig, bool bBig, long nLinesAfterItsLine, const std::string& sLastLine);
  size_t nRawLineLength() const { return nRawLineLength_; }
  Contig* pContigBeingRead_ = nullptr;  // ahead: the contig made so far

 private:
  void getBases(long nDeclared, const RWCString& soEndOfFileMessage, bool bContig,
                const RWCString& soName);
  void getContigConsensusBaseQualities(Contig* pContig);
  void processBaseQualityLine(Contig* pContig, int& nPaddedPos);
  void getAssembledFromBlock(Contig* pContig, int nReads);
  void getBaseSegments(int nBaseSegments);
  LocatedFragment* getReadBases(Contig* pContig, int& nWholeReadItems, int& nReadTags);
  void getReadQualAndAlignClipping(LocatedFragment* pLocFrag);
  void getReadDescription(LocatedFragment* pLocFrag);
  void printProgress();
  void readReadTagAfterFirstLine(LocatedFragment* pReadUnder);
  void readConsensusTagAfterFirstLine();
  void getMiscTags();
  void getWAAfterFirstLine();
  void getCommentOfRTOrWA(bool bCurrentLineIsFirst, RWCString& soComment);
  void getSinglets(const RWCString& soData);
};

RWCString soQuoted(const char* szText) { return RWCString("\"") + szText + "\""; }

bool aceFileReader::bReadLine() { return bReadLineInline(); }

void aceFileReader::parsePanic(const RWCString& soMessage, int nSourceLine, const char* szSourceFile) {
  RWCString soError = RWCString("ace file error detected from source file ") + szSourceFile + " at " +
                      RWCString(long(nSourceLine)) + "\nError in file " + filAceFile_ + " at line " +
                      RWCString(nCurrentLine_) + ".  Line:\n";
  if (szLine_ && nCurrentLine_ > 0) soError += RWCString(szLine_, nLineLength_);
  soError += "\n";
  soError += soMessage;
  soError += "\n";
  throw InputDataError(soError);
}

// ---- AS ----

void aceFileReader::getAssemblyLine(bool& bNotAceFormat2, int& nContigs, int& nReads) {
  if (!bReadLine())
    parsePanic(RWCString("premature end of file while expecting AS line for assembly ") + filAceFile_, __LINE__);
  if (!bLineStartsWith("AS ")) {
    bNotAceFormat2 = true;
    return;
  }
  lineFields f;
  f.split(szLine_, nLineLength_, 3);
  const RWCString soHead = "Line should be of form AS <number of contigs> <number of reads> ";
  if (!f.bNumeric(1, nContigs)) parsePanic(soHead + soQuoted("but number of contigs was not numeric"), __LINE__);
  if (!f.bNumeric(2, nReads)) parsePanic(soHead + soQuoted("but number of reads was not numeric"), __LINE__);
}

// ---- CO ----

// The contig of the CO line just read.
Contig* aceFileReader::getContigLine(int& nPaddedBases, int& nReads, int& nBaseSegments) {
  lineFields f;
  f.split(szLine_, nLineLength_, 6);
  const RWCString soHead =
      "Contig line should be:\nCO <contigname> <number of padded bases> <number of reads> <number of base "
      "segs> <U or C whether complemented relative to the way quelp created>\n";
  if (f.nFields < 6) parsePanic(soHead + soQuoted("but there are some missing fields"), __LINE__);
  if (!f.bNumeric(2, nPaddedBases)) parsePanic(soHead + soQuoted("number of bases is not numeric"), __LINE__);
  if (!f.bNumeric(3, nReads)) parsePanic(soHead + soQuoted("number of reads is not numeric"), __LINE__);
  if (!f.bNumeric(4, nBaseSegments))
    parsePanic(soHead + soQuoted("number of base segments is not numeric"), __LINE__);
  bool bComplemented = false;
  if (f.aField[5] == "C")
    bComplemented = true;
  else if (f.aField[5] != "U")
    parsePanic(soHead + soQuoted("complemented flag must be C or U"), __LINE__);
  // the read index is sized by the declaration only up to a limit
  const int nReserve = int(nPreallocationFor(nReads));
  Contig* pContig = new Contig((char*)f.aField[1].c_str(), nReserve, 0, bComplemented, pAssembly_);
  if (bAhead_)
    pContigBeingRead_ = pContig;
  else
    pAssembly_->addContig(pContig);
  return pContig;
}

// ---- bases of the consensus or of a read ----

void aceFileReader::getBases(long nDeclared, const RWCString& soEndOfFileMessage, bool bContig,
                             const RWCString& soName) {
  soBases_.clear();
  soBases_.reserve(size_t(nPreallocationFor(nDeclared)) + 1);
  for (;;) {
    if (!bReadLine()) parsePanic(soEndOfFileMessage, __LINE__);
    if (bBlankLine()) return;
    const size_t nMore = nContentLength();
    const long nSoFar = long(soBases_.size() + nMore);
    if (nSoFar > nDeclared) {
      char szCounts[100];
      if (bContig) {
        snprintf(szCounts, sizeof(szCounts), "Contig line said %ld bases but already finding %ld bases", nDeclared,
                 nSoFar);
        parsePanic(szCounts, __LINE__);
      }
      snprintf(szCounts, sizeof(szCounts), "Read line said %ld bases but already finding %ld bases for read ",
               nDeclared, nSoFar);
      parsePanic(RWCString(szCounts) + soName, __LINE__);
    }
    soBases_.append(szLine_, nMore);
  }
}

// ---- BQ ----

void aceFileReader::getContigConsensusBaseQualities(Contig* pContig) {
  findLine("BQ", "premature end of file while expecting BaseQuality line", __LINE__);
  int nPaddedPos = 1;
  for (;;) {
    if (!bReadLine()) parsePanic("premature end of file while reading BaseQuality lines", __LINE__);
    if (bBlankLine()) break;
    processBaseQualityLine(pContig, nPaddedPos);
  }
  for (int n = nPaddedPos; n <= pContig->length(); ++n)
    if (!(*pContig)[n].bIsPad())
      parsePanic(RWCString("There are not enough BaseQuality values for all non-pad consensus bases for contig ") +
                     pContig->soGetName(),
                 __LINE__);
}

void aceFileReader::processBaseQualityLine(Contig* pContig, int& nPaddedPos) {
  const char* p = szLine_;
  const char* pEnd = szLine_ + nContentLength();
  if (p < pEnd && *p == ' ') ++p;
  const int nPaddedLength = pContig->length();
  while (p < pEnd) {
    long nValue = 0;
    const char* const pValue = p;
    while (p < pEnd && *p != ' ') {
      if (*p < '0' || *p > '9') parsePanic("non-digit and non-space on a base quality line", __LINE__);
      // more digits than any quality has cannot make a smaller number
      if (nValue <= 1000) nValue = nValue * 10 + (*p - '0');
      ++p;
    }
    // a quality is checked before it is narrowed to a byte
    if (nValue > ucQualityMax)
      parsePanic(RWCString("quality ") + RWCString(pValue, size_t(p - pValue)) +
                     " is above the highest quality " + RWCString(long(ucQualityMax)),
                 __LINE__);
    ++p;  // the blank after the value
    while (nPaddedPos <= nPaddedLength && (*pContig)[nPaddedPos].bIsPad()) ++nPaddedPos;
    if (nPaddedPos > nPaddedLength) {
      char szMessage[400];
      snprintf(szMessage, sizeof(szMessage),
               "Fatal:  There must be exactly the same number of quality values as unpadded consensus bases for "
               "contig %s but there are only %d padded bases in the contig and we've already advanced to padded "
               "position %d in attempting to assign the current line to unpadded consensus bases\n",
               "%s", nPaddedLength, nPaddedPos);
      RWCString soMessage(szMessage);
      const int nAt = soMessage.index("%s");
      soMessage.replaceWithPossiblyDifferentSize(size_t(nAt), size_t(nAt + 1), pContig->soGetName());
      parsePanic(soMessage, __LINE__);
    }
    const unsigned char ucQuality = (unsigned char)nValue;
    (*pContig)[nPaddedPos].setQuality(ucQuality);
    ++nPaddedPos;
  }
}

// ---- AF ----

void aceFileReader::getAssembledFromBlock(Contig* pContig, int nReads) {
  const RWCString soHead =
      "line should be of form AF <readname> <C or U for complemented or uncomplemented> <padded align start> ";
  lineFields f;
  for (int n = 0; n < nReads; ++n) {
    findLine("AF ",
             RWCString("premature end of file while looking for AF lines for contig ") + pContig->soGetName(),
             __LINE__);
    f.split(szLine_, nLineLength_, 4);
    bool bComplemented = false;
    if (f.bHas(2) && f.aField[2][0] == 'C')
      bComplemented = true;
    else if (!(f.bHas(2) && f.aField[2][0] == 'U'))
      parsePanic(soHead + "but C or U wasn't there", __LINE__);
    int nAlignStart = 0;
    if (!f.bNumeric(3, nAlignStart)) parsePanic(soHead + "but padded align start wasn't numeric", __LINE__);
    if (!bPositionFitsFiles(nAlignStart))
      parsePanic(soHead + "but padded align start " + RWCString(long(nAlignStart)) + szOutsideFilePositions,
                 __LINE__);
    LocatedFragment* pLocFrag = new LocatedFragment(RWCString(f.aField[1].c_str()), bComplemented, pContig, nAlignStart);
    pContig->addLocatedFragment(pLocFrag);
  }
  // the contig's read index is sorted once, after its last AF line
  readsSortedByReadName& aReads = pContig->apLocatedFragment_;
  aReads.resort();
  for (int n = 0; n + 1 < aReads.length(); ++n) {
    if (aReads[n]->soGetName() == aReads[n + 1]->soGetName())
      throw InputDataError(
          RWCString("there is at least 1 (maybe lots) of reads with the same name.  For example, ") +
          aReads[n]->soGetName() + "\n(File '" + szSource + "', line " + RWCString(long(__LINE__)) + ")");
  }
}

// ---- BS ----

void aceFileReader::getBaseSegments(int nBaseSegments) {
  char szMessage[100];
  snprintf(szMessage, sizeof(szMessage), "premature end of file while looking for %d BS lines", nBaseSegments);
  for (int n = 0; n < nBaseSegments; ++n) findLine("BS", szMessage, __LINE__);
}

// ---- RD ----

LocatedFragment* aceFileReader::getReadBases(Contig* pContig, int& nWholeReadItems, int& nReadTags) {
  findLine("RD ", RWCString("premature end of file while looking for read for contig ") + pContig->soGetName(),
           __LINE__);
  lineFields f;
  f.split(szLine_, nLineLength_, 5);
  const RWCString soHead =
      "Line should be of form RD <readname> <# of bases> <# of whole read infos> <# of read tags> ";
  int nBases = 0;
  if (!f.bNumeric(2, nBases)) parsePanic(soHead + soQuoted("but number of bases isn't numeric"), __LINE__);
  if (!f.bNumeric(3, nWholeReadItems))
    parsePanic(soHead + soQuoted("but # of whole read infos is not numeric"), __LINE__);
  if (!f.bNumeric(4, nReadTags)) parsePanic(soHead + soQuoted("but # of read tags is not numeric"), __LINE__);
  const RWCString soName(f.aField[1].c_str());
  LocatedFragment* pLocFrag = pContig->pLocFragGetByName(soName);
  if (!pLocFrag)
    parsePanic(RWCString("RD line refers to a read that isn't in a AF line for contig ") + pContig->soGetName(),
               __LINE__);
  getBases(nBases, RWCString("premature end of file while read read base for read ") + soName, false, soName);
  // the read's last base, from its AF line's start
  const long nEnd = long(pLocFrag->nGetAlignStart()) + long(soBases_.size()) - 1;
  if (!bPositionFitsFiles(nEnd))
    parsePanic(RWCString("read ") + soName + " would end at padded position " + RWCString(nEnd) +
                   szOutsideFilePositions,
               __LINE__);
  // a read named twice takes the bases of its later record
  pLocFrag->nCurrentLength_ = 0;
  // A little room past the bases: pad columns inserted into the contig
  // (adding reads inserts a few under most reads) then widen the read in
  // place, where an exact fit moved every read they touched to new memory.
  pLocFrag->increaseButNotDecreaseMaxLength(soBases_.size() + nRoomForPads(soBases_.size(), true));
  pLocFrag->setSequence3((char*)soBases_.data(), int(soBases_.size()));
  return pLocFrag;
}

// ---- QA ----

void aceFileReader::getReadQualAndAlignClipping(LocatedFragment* pLocFrag) {
  findLine("QA ", "premature end of file while expecting QA line for read", __LINE__);
  lineFields f;
  f.split(szLine_, nLineLength_, 5);
  const RWCString soHead =
      "Line should be of form QA <qual clip start> <qual clip end> <align clip start> <align clip end> ";
  int nQualStart = 0, nQualEnd = 0, nAlignStart = 0, nAlignEnd = 0;
  if (!f.bNumeric(1, nQualStart)) parsePanic(soHead + soQuoted("but qual clipping start is not numeric"), __LINE__);
  if (!f.bNumeric(2, nQualEnd)) parsePanic(soHead + soQuoted("but qual clipping end is not numeric"), __LINE__);
  if (!f.bNumeric(3, nAlignStart))
    parsePanic(soHead + soQuoted("but align clipping start is not numeric"), __LINE__);
  if (!f.bNumeric(4, nAlignEnd)) parsePanic(soHead + soQuoted("but align clipping end is not numeric"), __LINE__);

  const int nLength = pLocFrag->length();
  const long nPaddedStart = pLocFrag->nGetAlignStart();
  char szBounds[200];
  snprintf(szBounds, sizeof(szBounds), "but pLocFrag->nGetStartIndex() = %d and pLocFrag->nGetEndIndex() = %d ", 1,
           nLength);
  const RWCString soRangeHead =
      "Line should be of form QA <qual clip start> <qual clip end> <align clip start> <align clip end> ";

  if (nQualStart == -1 && nQualEnd == -1) {
    pLocFrag->bNoHighQualitySegment_ = true;
    pLocFrag->nQualityClipStart_ = -1;
    pLocFrag->nQualityClipEnd_ = -1;
  } else {
    if (!(1 <= nQualStart && nQualStart <= nQualEnd && nQualEnd <= nLength))
      parsePanic(soRangeHead + szBounds +
                     "and qual clipping start and end are not within the bounds of the read and in the correct order",
                 __LINE__);
    pLocFrag->bNoHighQualitySegment_ = false;
    pLocFrag->nQualityClipStart_ = int(nPaddedStart + nQualStart - 1);
    pLocFrag->nQualityClipEnd_ = int(nPaddedStart + nQualEnd - 1);
  }

  if (nAlignStart == -1 && nAlignEnd == -1) {
    pLocFrag->bWholeReadUnaligned_ = true;
    pLocFrag->nAlignClipStart_ = -1;
    pLocFrag->nAlignClipEnd_ = -1;
  } else {
    if (!(1 <= nAlignStart && nAlignStart <= nAlignEnd && nAlignEnd <= nLength))
      parsePanic(soRangeHead + szBounds +
                     "but the align clipping start and end are not within the bounds of the read and in the correct "
                     "order",
                 __LINE__);
    pLocFrag->bWholeReadUnaligned_ = false;
    pLocFrag->nAlignClipStart_ = int(nPaddedStart + nAlignStart - 1);
    pLocFrag->nAlignClipEnd_ = int(nPaddedStart + nAlignEnd - 1);
  }
}

// ---- DS ----

void aceFileReader::getReadDescription(LocatedFragment* pLocFrag) {
  findLine("DS", "premature end of file while expecting DS line for read", __LINE__);
  // words of the line after "DS", each ending at a blank or the newline
  std::vector<dsWord>& aWord = aDsWord_;
  aWord.clear();
  {
    size_t n = 2;
    const size_t nLength = nContentLength();
    while (n < nLength) {
      while (n < nLength && szLine_[n] == ' ') ++n;
      if (n >= nLength) break;
      const size_t nStart = n;
      while (n < nLength && szLine_[n] != ' ') ++n;
      aWord.push_back(dsWord{szLine_ + nStart, n - nStart});
    }
  }
  bool bPhdFile = false, bVersion = false, bTime = false;
  const size_t nWords = aWord.size();
  // words of items the program does not use, kept for the save
  std::string soBefore, soBeforeTime, soAfter;
  RWCString soTimeAsRead;
  bool bKnownItemSeen = false;
  auto keep = [&](const dsWord& w) {
    std::string& so = !bKnownItemSeen ? soBefore : (bTime ? soAfter : soBeforeTime);
    if (!so.empty()) so += ' ';
    so.append(w.p, w.n);
  };
  for (size_t n = 0; n < nWords; ++n) {
    const dsWord& w = aWord[n];
    const bool bKnown = w.bStartsWith("CHROMAT_FILE:") || w.bStartsWith("PHD_FILE:") || w.bStartsWith("TIME:") ||
                        w.bStartsWith("VERSION:");
    if (!bKnown) {
      keep(w);
      continue;
    }
    bKnownItemSeen = true;
    if (w.bStartsWith("CHROMAT_FILE:")) {
      if (n + 1 >= nWords) parsePanic("CHROMAT_FILE: must be followed by the chromatogram filename", __LINE__);
      pLocFrag->soChromatFilename_ = aWord[++n].soUpToNul();
    } else if (w.bStartsWith("PHD_FILE:")) {
      if (n + 1 >= nWords) parsePanic("PHD_FILE: must be followed by the phd filename", __LINE__);
      RWCString soPhd = aWord[++n].soUpToNul();
      soPhd.translate2('/', '.');
      pLocFrag->soPHDFilename_ = soPhd;
      bPhdFile = true;
    } else if (w.bStartsWith("TIME:")) {
      const char* szTimeMessage = "TIME: must be followed by something like this:\n Thu Mar 19 18:38:28 2008";
      if (n + 5 >= nWords) parsePanic(szTimeMessage, __LINE__);
      const dsWord& wFirst = aWord[n + 1];
      std::string soTime = aWord[n + 1].s() + " " + aWord[n + 2].s() + " " + aWord[n + 3].s() + " " + aWord[n + 4].s();
      std::string soYear = aWord[n + 5].s();
      n += 5;
      if (!bIsNumeric(RWCString(soYear.c_str()))) {
        // a time-zone word stands before the year
        if (n + 1 >= nWords) parsePanic(szTimeMessage, __LINE__);
        soYear = aWord[++n].s();
      }
      pLocFrag->soPHDTimeStamp_ = (soTime + " " + soYear).c_str();
      // the text as written, from the time's first word to its last
      const RWCString soAsWritten(wFirst.p, size_t(aWord[n].p + aWord[n].n - wFirst.p));
      if (soAsWritten != pLocFrag->soPHDTimeStamp_) soTimeAsRead = soAsWritten;
      bTime = true;
    } else if (w.bStartsWith("VERSION:")) {
      const std::string soValue = n + 1 < nWords ? aWord[n + 1].s() : std::string();
      int nVersion = 0;
      if (soValue.empty() || !bIsNumeric(RWCString(soValue.c_str())) ||
          nAToIWithError(soValue.c_str(), nVersion) != 1) {
        RWCString soMessage = RWCString("VERSION: must be followed by a number but isn't.  It's length is ") +
                              RWCString(long(soValue.size())) + " with ascii values: ";
        for (unsigned char c : soValue) soMessage += RWCString(" ") + RWCString(long(c));
        parsePanic(soMessage, __LINE__);
      }
      ++n;
      pLocFrag->nVersion_ = nVersion;
      bVersion = true;
    }
  }
  if (soBefore.empty() && soBeforeTime.empty() && soAfter.empty() && soTimeAsRead.isNull()) {
    pLocFrag->pDSExtras_.reset();
  } else {
    pLocFrag->pDSExtras_.reset(new Fragment::dsLineExtras);
    pLocFrag->pDSExtras_->soItemsBefore = soBefore.c_str();
    pLocFrag->pDSExtras_->soItemsBeforeTime = soBeforeTime.c_str();
    pLocFrag->pDSExtras_->soItemsAfter = soAfter.c_str();
    pLocFrag->pDSExtras_->soTimeAsRead = soTimeAsRead;
  }
  if (!settings_.bUsePhdFiles_) return;
  const char* szTail =
      " on this DS line.  This may be missing because you didn't use ombryQuelp and wostrel (which is called by "
      "ombryQuelp).  These programs were downloaded with sorvel so you have them";
  if (!bPhdFile && !bVersion) parsePanic(soQuoted("neither VERSION: nor PHD_FILE: not found") + szTail, __LINE__);
  if (!bVersion) pLocFrag->nVersion_ = FileName(pLocFrag->soPHDFilename_).nGetVersion();
  if (pLocFrag->nVersion_ == 0)
    parsePanic(soQuoted("the phd file version is 0 but versions start at 1") + szTail, __LINE__);
  if (!bTime) parsePanic(soQuoted("TIME: not found") + szTail, __LINE__);
}

// ---- read tags ----

void showErrorMessage(const RWCString& soMessage) {
  if (getToolkitHooks().pfnPopupErrorMessage)
    getToolkitHooks().pfnPopupErrorMessage(soMessage.data());
  else
    std::cerr << soMessage << std::endl;
}

// The reader's lines and reports as the tag record readers take them.
class aceTagLineSource : public tagLineSource {
 public:
  explicit aceTagLineSource(aceFileReader& reader) : reader_(reader) {}
  bool bReadLine(RWCString& soLine) override;
  [[noreturn]] void parsePanic(const RWCString& soMessage, int nSourceLine, const char* szSourceFile) override;
  RWCString soGetFileName() const override { return reader_.filGetAceFile(); }
  long nGetLineNumber() const override { return reader_.nGetCurrentLine(); }

 private:
  aceFileReader& reader_;
};

bool aceTagLineSource::bReadLine(RWCString& soLine) {
  if (!reader_.bReadLine()) return false;
  soLine = RWCString(reader_.szLine_, reader_.nLineLength_);
  return true;
}

void aceTagLineSource::parsePanic(const RWCString& soMessage, int nSourceLine, const char* szSourceFile) {
  reader_.parsePanic(soMessage, nSourceLine, szSourceFile);
}

void aceFileReader::readReadTagAfterFirstLine(LocatedFragment* pReadUnder) {
  aceTagLineSource source(*this);
  Assembly* pAssembly = pAssembly_;
  tag* pTag = pReadAceReadTag(source, pReadUnder, [pAssembly](const RWCString& soName) {
    return pAssembly->pGetLocatedFragmentByName(soName);
  });
  pTag->pLocFrag_->addTag(pTag);
}

LocatedFragment* aceFileReader::pReadForTagAmongContigs(const RWCString& soName) {
  if (pContigInHand_)
    if (LocatedFragment* pRead = pContigInHand_->pLocFragGetByName(soName)) return pRead;
  // ahead, only the contig in hand is known: the reader in order reads it
  return bAhead_ ? nullptr : pAssembly_->pGetLocatedFragmentByName(soName);
}

Contig* aceFileReader::pContigForTagAmongContigs(const RWCString& soName) {
  if (pContigInHand_ && pContigInHand_->soGetName() == soName) return pContigInHand_;
  if (bAhead_) return nullptr;
  for (int n = 0; n < pAssembly_->dapContigs_.length(); ++n)
    if (pAssembly_->dapContigs_[size_t(n)]->soGetName() == soName) return pAssembly_->dapContigs_[size_t(n)];
  return nullptr;
}

// A tag block among the contigs, its first line just read. A faulty block
// is shown and the load goes on, as after the contigs; ahead, the fault
// makes the reader in order read the contig.
void aceFileReader::readTagBlockAmongContigs() {
  const bool bReadTag = bLineStartsWith("RT{");
  try {
    aceTagLineSource source(*this);
    if (bReadTag) {
      tag* pTag = pReadAceReadTag(source, nullptr,
                                  [this](const RWCString& soName) { return pReadForTagAmongContigs(soName); });
      pTag->pLocFrag_->addTag(pTag);
    } else {
      tag* pTag = pReadAceConsensusTag(
          source, [this](const RWCString& soName) { return pContigForTagAmongContigs(soName); });
      pTag->pContig_->addConsensusTag(pTag);
    }
  } catch (InputDataError& e) {
    if (bAhead_) throw;
    showErrorMessage(e.soMessage_);
    e.bAlreadyShown_ = true;
  }
}

void aceFileReader::readConsensusTagAfterFirstLine() {
  aceTagLineSource source(*this);
  Assembly* pAssembly = pAssembly_;
  tag* pTag = pReadAceConsensusTag(
      source, [pAssembly](const RWCString& soName) { return pAssembly->pGetContigByNameFast(soName); });
  pTag->pContig_->addConsensusTag(pTag);
}

void aceFileReader::getCommentOfRTOrWA(bool bCurrentLineIsFirst, RWCString& soComment) {
  std::string soText;
  bool bUseCurrent = bCurrentLineIsFirst;
  for (;;) {
    if (!bUseCurrent && !bReadLine())
      parsePanic("premature end of file while expecting } line to close a commentTag", __LINE__);
    bUseCurrent = false;
    if (szLine_[0] == '}' && (szLine_[1] == ' ' || szLine_[1] == '\t' || szLine_[1] == '\n' || szLine_[1] == '\0'))
      break;
    soText.append(szLine_, nLineLength_);
    if (nLineLength_ == 0 || szLine_[nLineLength_ - 1] != '\n') soText += '\n';
  }
  if (soText.size() >= 9) {
    if (soText.compare(0, 9, "COMMENT{\n") == 0) soText.erase(0, 9);
    if (soText.size() > 2 && soText.size() >= 3 && soText.compare(soText.size() - 3, 3, "C}\n") == 0)
      soText.erase(soText.size() - 3);
  }
  while (!soText.empty() && soText.back() == '\n') soText.pop_back();
  soComment = soText.c_str();
}

// ---- whole-assembly items ----

void aceFileReader::getWAAfterFirstLine() {
  if (!bReadLine()) parsePanic("premature end of file in the middle of a WA{", __LINE__);
  lineFields f;
  f.split(szLine_, nLineLength_, 3);
  if (f.nFields < 3)
    parsePanic(RWCString("WA line should be:\n<type> <source> <date YYMMDD:HH24MISS>\n") +
                   soQuoted("but not all these fields are present"),
               __LINE__);
  const RWCString soType(f.aField[0].c_str());
  const RWCString soSourceProgram(f.aField[1].c_str());
  const RWCString soDate(f.aField[2].c_str());
  RWCString soData;
  getCommentOfRTOrWA(false, soData);
  pAssembly_->apWholeAssemblyItems_.append(new wholeAssemblyItem(soType, soSourceProgram, soDate, soData));

  if (soType == "bam_files") {
    delete pAssembly_->paBamFiles_;
    delete pAssembly_->paBamFileIDs_;
    delete pAssembly_->paGctForBamFiles_;
    pAssembly_->paBamFiles_ = new RWTValOrderedVector<RWCString>(100, "Assembly::paBamFiles_");
    pAssembly_->paBamFileIDs_ = new RWTValOrderedVector<RWCString>(100, "Assembly::paBamFileIDs_");
    pAssembly_->paGctForBamFiles_ = new RWTPtrOrderedVector<GuiColorText>(100, "Assembly::paGctForBamFiles_");
    size_t nPos = 0;
    const std::string soAll(soData.data(), size_t(soData.length()));
    while (nPos <= soAll.size()) {
      size_t nEndOfLine = soAll.find('\n', nPos);
      if (nEndOfLine == std::string::npos) nEndOfLine = soAll.size();
      const std::string soDataLine = soAll.substr(nPos, nEndOfLine - nPos);
      nPos = nEndOfLine + 1;
      RWCString soBamLine(soDataLine.c_str());
      RWCString soFile, soID;
      size_t nTokenPos = 0;
      soBamLine.getNextToken(nTokenPos, soFile);
      if (soFile.length() == 0) continue;
      soBamLine.getNextToken(nTokenPos, soID);
      if (soID.length() == 0) {
        std::cerr << "bam WA item should have data of the form (bam file) (bam id), but this line did not have both "
                     "fields: "
                  << soBamLine << std::endl;
      }
      if (soID.length() == 0 || soID == "(none)") soID = RWCString(long(pAssembly_->paBamFileIDs_->length()));
      pAssembly_->paBamFiles_->append(soFile);
      pAssembly_->paBamFileIDs_->append(soID);
      // the colour of the polyOmbryRank type at (files so far) modulo 6;
      // no colours exist without a display
      pAssembly_->paGctForBamFiles_->append(nullptr);
    }
  }
  if (soType.length() >= 8 && strncmp(soType.data(), "singlets", 8) == 0) getSinglets(soData);
}

void aceFileReader::getSinglets(const RWCString& soData) {
  std::vector<std::string> aLines;
  {
    const std::string soAll(soData.data(), size_t(soData.length()));
    size_t nPos = 0;
    while (nPos < soAll.size()) {
      size_t nEnd = soAll.find('\n', nPos);
      if (nEnd == std::string::npos) nEnd = soAll.size();
      if (nEnd > nPos) aLines.push_back(soAll.substr(nPos, nEnd - nPos));
      nPos = nEnd + 1;
    }
  }
  size_t nLine = 0;
  if (nLine < aLines.size() && aLines[nLine].compare(0, 20, "ORIG ACEFILE PREFIX:") == 0) ++nLine;
  const std::string soSN = nLine < aLines.size() ? aLines[nLine] : std::string();
  if (soSN.compare(0, 3, "SN ") != 0)
    parsePanic(RWCString("singlets WA block should start with SN but instead has ") + soSN.c_str(), __LINE__);
  const RWCString soCount(soSN.substr(3).c_str());
  int nSinglets = 0;
  if (!bIsNumericMaybeWithWhitespace(soCount, nSinglets))
    parsePanic(RWCString("singlets block should start with SN <number of singlets> but ") + soCount +
                   " was not numeric in line " + soSN.c_str(),
               __LINE__);
  if (nSinglets < 0)
    parsePanic(RWCString("singlets block had negative number of singlets ") + RWCString(long(nSinglets)), __LINE__);
  if (nSinglets == 0) return;
  const size_t nReserve = size_t(nPreallocationFor(nSinglets));
  pAssembly_->aSingletReadNames_.increaseButNotDecreaseMaxLength(pAssembly_->aSingletReadNames_.length() + nReserve);
  pAssembly_->aSingletPhdFiles_.increaseButNotDecreaseMaxLength(pAssembly_->aSingletPhdFiles_.length() + nReserve);
  long nFound = 0;
  for (++nLine; nLine < aLines.size(); ++nLine) {
    const std::string& soSinglet = aLines[nLine];
    ++nFound;
    RWCString soReadName;
    RWCString(soSinglet.c_str()).getFirstToken(soReadName);
    const size_t nAt = soSinglet.find("PHD_FILE: ");
    if (nAt == std::string::npos) continue;
    size_t nStart = nAt + 10;
    while (nStart < soSinglet.size() && soSinglet[nStart] == ' ') ++nStart;
    size_t nEnd = nStart;
    while (nEnd < soSinglet.size() && soSinglet[nEnd] != ' ') ++nEnd;
    if (nEnd == nStart) continue;
    pAssembly_->aSingletReadNames_.append(soReadName);
    pAssembly_->aSingletPhdFiles_.append(RWCString(soSinglet.substr(nStart, nEnd - nStart).c_str()));
  }
  if (nFound != nSinglets) {
    char szMessage[200];
    snprintf(szMessage, sizeof(szMessage),
             "In SN block.  There were supposed to be %d singlets but got to end of file after only %ld singlets",
             nSinglets, nFound);
    parsePanic(szMessage, __LINE__);
  }
}

// ---- blocks after the contigs ----

void aceFileReader::getMiscTags() {
  pAssembly_->prepareForGetContigByNameFast();
  long nUnrecognised = 0;
  const long nLimit = settings_.nMaximumStartupErrorsToReport_;
  while (bReadLine()) {
    const long nBlockLine = nCurrentLine_;
    try {
      if (bLineStartsWith("CT{")) {
        readConsensusTagAfterFirstLine();
        continue;
      }
      if (bLineStartsWith("WA{")) {
        getWAAfterFirstLine();
        continue;
      }
      if (bLineStartsWith("RT{")) {
        readReadTagAfterFirstLine(nullptr);
        continue;
      }
    } catch (InputDataError& e) {
      showErrorMessage(e.soMessage_);
      e.bAlreadyShown_ = true;
      // a block the end of the file cut short: nothing may be appended
      // after it
      if (bEndOfFile_) pAssembly_->nLineOfBlockCutByEndOfFile_ = nBlockLine;
      continue;
    }
    if (bBlankLine()) continue;
    ++nUnrecognised;
    if (nUnrecognised == nLimit)
      std::cerr << "now " << nUnrecognised
                << " unrecognized misc tag lines so will not report any more.  This is probably due to missing the "
                   "tagTypes.txt file needed by this assembly.  The path of tagTypes.txt is refered to in .sorvelrc "
                   "or sorvelrc file."
                << std::endl;
    else if (nUnrecognised < nLimit)
      std::cerr << "unrecognized line (or trying to recover from unrecognized tag type): "
                << std::string(szLine_, nLineLength_) << std::flush;
  }
  pAssembly_->freeContigsSortedByName();
}

// ---- progress ----

void aceFileReader::printProgress() {
  if (bAhead_) return;  // the reader in order shows the contig's reads when it takes it
  ++nReadsReadSoFar_;
  const long n = nReadsReadSoFar_;
  const bool bPrint = n <= 19 || (n % 1000 == 0 && n <= 9999) || (n % 10000 == 0 && n <= 99999) || n % 100000 == 0;
  if (!bPrint) return;
  // 64-bit arithmetic; an assembly line declaring no reads shows 50%
  const long long nPercent = nDeclaredReads_ > 0 ? (long long)n * 100 / (2LL * nDeclaredReads_) : 50;
  printf("%lld%% done.  %s reads read so far...\n", nPercent, soAddCommas(n).data());
  fflush(stdout);
}

// ---- reading ahead ----

// Reading the contigs of an ace file ahead on several threads (see
// fileReadAhead.h): a thread reads each contig from its CO line with a
// reader of its own, exceptions kept quiet, into a contig of no assembly.
// The reader in order, having read a CO line, takes the contig read from
// there, if that went without fault, instead of reading it: it gets the
// same contig and the same messages (the progress lines), and its stream,
// line counter and last line are as reading would have left them. A
// contig that failed it reads itself, with its messages.
std::atomic<long> nTaken{0};

class aceAhead : public fileReadAhead {
 public:
  static std::unique_ptr<aceAhead> pStart(FILE* pFile, const FileName& filAceFile, const aceReaderSettings& settings,
                                          unsigned nThreads) {
    const int nFd = fileno(pFile);
    struct stat st;
    if (nThreads < 2 || nFd < 0 || fstat(nFd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    const size_t nChunkBytes = nChunkBytesFor(long(st.st_size), nThreads);
    if (!nChunkBytes) return nullptr;
    return std::unique_ptr<aceAhead>(
        new aceAhead(nFd, long(st.st_size), nChunkBytes, nThreads, filAceFile, settings));
  }
  ~aceAhead() override {
    stop();
    for (size_t n = nCursor(); n < aContigs_.size(); ++n) chunkPassed(n);
  }

  // With the reader's CO line just read: gives it the contig read ahead from
  // there; false, with nothing done, when there is none.
  bool bTakeContig(aceFileReader& reader) {
    size_t nChunk = 0, nEntry = 0;
    if (!bEntryOfLineJustRead(reader.nRawLineLength(), nChunk, nEntry) || nEntry >= aContigs_[nChunk].size())
      return false;
    contigAhead& r = aContigs_[nChunk][nEntry];
    if (!r.pContig || fseek(pStream(), r.lAfter, SEEK_SET) != 0) return false;
    Contig* pContig = r.pContig;
    r.pContig = nullptr;
    reader.takeContigReadAhead(pContig, r.bBig, r.nLinesAfterItsLine, r.sLastLine);
    ++nTaken;
    return true;
  }

 private:
  struct contigAhead {
    Contig* pContig = nullptr;  // read without fault, not yet taken
    Contig* pFailed = nullptr;  // what was made of it when reading failed
    bool bBig = false;
    long lAfter = 0;
    long nLinesAfterItsLine = 0;
    std::string sLastLine;
  };

  aceAhead(int nFd, long lSize, size_t nChunkBytes, unsigned nThreads, const FileName& filAceFile,
           const aceReaderSettings& settings)
      : fileReadAhead(nFd, lSize, nChunkBytes, "CO "), nFileSize_(lSize), filAceFile_(filAceFile),
        settings_(settings), aContigs_(nChunks()) {
    // The reader in order reads only the CO line of a contig taken: the
    // bytes go, and the threads may read far ahead (what they make is the
    // assembly's anyway).
    start(nThreads, 8, false);
  }

  void readEntriesAhead(size_t nChunk, unsigned, FILE* pChunkStream) override {
    const chunk& c = chunkAt(nChunk);
    std::vector<contigAhead>& a = aContigs_[nChunk];
    a.resize(c.aStarts.size());
    aceFileReader reader(pChunkStream, nFileSize_, filAceFile_, settings_);
    for (size_t n = 0; n < a.size(); ++n) {
      if (!bMoveStreamTo(pChunkStream, c.aStarts[n])) continue;
      try {
        bool bBig = false;
        Contig* pContig = reader.pReadContigAhead(bBig);
        const long lAfter = ftell(pChunkStream);
        if (!pContig || lAfter < 0) {
          a[n].pFailed = pContig;
          continue;
        }
        a[n].pContig = pContig;
        a[n].bBig = bBig;
        a[n].lAfter = lAfter;
        a[n].nLinesAfterItsLine = reader.nGetCurrentLine() - 1;
        a[n].sLastLine.assign(reader.szLine_, reader.nLineLength_);
      } catch (...) {
        a[n].pFailed = reader.pContigBeingRead_;
        reader.pContigBeingRead_ = nullptr;
      }
    }
  }

  // Contigs not taken go, on the reading thread (a contig's going tells the
  // windows).
  void chunkPassed(size_t nChunk) override {
    for (contigAhead& r : aContigs_[nChunk]) {
      discard(r.pContig);
      discard(r.pFailed);
    }
    std::vector<contigAhead>().swap(aContigs_[nChunk]);
  }

  static void discard(Contig*& pContig) {
    if (!pContig) return;
    for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
      pContig->apLocatedFragment_[n]->aWholeReadItems_.clearAndDestroy();
      delete pContig->apLocatedFragment_[n];
    }
    pContig->aConsensusTags_.clearAndDestroy();
    delete pContig;
    pContig = nullptr;
  }

  const long nFileSize_;
  FileName filAceFile_;
  aceReaderSettings settings_;
  std::vector<std::vector<contigAhead>> aContigs_;  // for each entry of each chunk
};

aceFileReader::~aceFileReader() {
  free(szLine_);
  if (!bAhead_) closeFile();
}

void aceFileReader::closeFile() {
  if (pAhead_) {
    // the stream goes with it
    pAhead_.reset();
    pFile_ = pFileRead_;
    pFileRead_ = nullptr;
  }
  if (pFile_) fclose(pFile_);
  pFile_ = nullptr;
}

// ---- the whole file ----

void aceFileReader::parse(bool& bNotAceFormat2) {
  bNotAceFormat2 = false;
  nHighestOligoNumber = 0;
  pFile_ = fopenForReading(filAceFile_.data());
  if (!pFile_) throw SysRequestFailed(RWCString("Unable to open file ") + filAceFile_ + "\n", true);
  struct stat st;
  nFileSize_ = fstat(fileno(pFile_), &st) == 0 ? long(st.st_size) : 0;
  pAhead_ = aceAhead::pStart(pFile_, filAceFile_, settings_, nLoadSaveThreads());
  if (pAhead_) {
    pFileRead_ = pFile_;
    pFile_ = pAhead_->pStream();
  } else {
    buffer_.attachTo(pFile_);
  }
  aceAhead* const pAhead = pAhead_.get();

  int nContigs = 0, nReads = 0;
  getAssemblyLine(bNotAceFormat2, nContigs, nReads);
  if (bNotAceFormat2) {
    closeFile();
    return;
  }
  pAssembly_->nNumberOfReads_ = nReads;
  nDeclaredReads_ = nReads;

  for (int nContig = 0; nContig < nContigs; ++nContig) {
    findLine("CO ", "premature end of file while expecting CO line", __LINE__);
    if (pAhead && pAhead->bTakeContig(*this)) continue;
    int nPaddedBases = 0, nContigReads = 0, nBaseSegments = 0;
    Contig* pContig = getContigLine(nPaddedBases, nContigReads, nBaseSegments);
    if (bBigContig(nPaddedBases, nContigReads, nBaseSegments)) {
      printf("big contig %s--please wait...\n", pContig->soGetName().data());
      fflush(stdout);
    }
    readContigAfterItsLine(pContig, nPaddedBases, nContigReads, nBaseSegments);
  }
  getMiscTags();
  closeFile();
  pAssembly_->nLastUsedOligoNumber_ = nHighestOligoNumber;
}

void aceFileReader::parseBlocksAfterContigs(long nOffset, long nLinesBefore) {
  pFile_ = fopenForReading(filAceFile_.data());
  if (!pFile_) throw SysRequestFailed(RWCString("Unable to open file ") + filAceFile_ + "\n", true);
  buffer_.attachTo(pFile_);
  if (fseek(pFile_, nOffset, SEEK_SET) != 0)
    throw SysRequestFailed(RWCString("Unable to read file ") + filAceFile_ + "\n", true);
  nCurrentLine_ = nLinesBefore;
  getMiscTags();
  closeFile();
  pAssembly_->nLastUsedOligoNumber_ = nHighestOligoNumber;
}

// The contig's records after its CO line, through its reads.
void aceFileReader::readContigAfterItsLine(Contig* pContig, int nPaddedBases, int nContigReads, int nBaseSegments) {
  pContigInHand_ = pContig;
  getBases(nPaddedBases,
           RWCString("premature end of file while reading Contig bases for contig ") + pContig->soGetName(), true,
           pContig->soGetName());
  // room for pad columns, as for a read's bases
  pContig->increaseButNotDecreaseMaxLength(soBases_.size() + nRoomForPads(soBases_.size(), false));
  pContig->setSequence3((char*)soBases_.data(), int(soBases_.size()));
  pContig->setUnpaddedPositionsArray();
  getContigConsensusBaseQualities(pContig);
  getAssembledFromBlock(pContig, nContigReads);
  getBaseSegments(nBaseSegments);
  for (int nRead = 0; nRead < nContigReads; ++nRead) {
    int nWholeReadItems = 0, nReadTags = 0;
    LocatedFragment* pLocFrag = getReadBases(pContig, nWholeReadItems, nReadTags);
    getReadQualAndAlignClipping(pLocFrag);
    getReadDescription(pLocFrag);
    for (int nTag = 0; nTag < nReadTags; ++nTag) {
      findLine("RT{", "premature end of file while expecting RT line", __LINE__);
      readReadTagAfterFirstLine(pLocFrag);
    }
    printProgress();
  }
  pContig->updateFirstAndLastDisplayableContigPos();
  throwErrorIfReadsAreNotOnConsensus(pContig);
}

// Ahead: the contig whose CO line is the next line, read as the reader in
// order would (exceptions are quiet on the thread).
Contig* aceFileReader::pReadContigAhead(bool& bBig) {
  pContigBeingRead_ = nullptr;
  nCurrentLine_ = 0;
  if (!bReadLine()) return nullptr;
  int nPaddedBases = 0, nContigReads = 0, nBaseSegments = 0;
  Contig* pContig = getContigLine(nPaddedBases, nContigReads, nBaseSegments);
  bBig = bBigContig(nPaddedBases, nContigReads, nBaseSegments);
  readContigAfterItsLine(pContig, nPaddedBases, nContigReads, nBaseSegments);
  pContigBeingRead_ = nullptr;
  return pContig;
}

// In order: what reading the contig gives, with a contig read ahead from
// the CO line just read to the last line given.
void aceFileReader::takeContigReadAhead(Contig* pContig, bool bBig, long nLinesAfterItsLine,
                                        const std::string& sLastLine) {
  pAssembly_->addContig(pContig);
  pContigInHand_ = pContig;
  // each read's joining its contig says that the assembly's read index is out of date
  if (pContig->nGetNumberOfFragsInContig() > 0 && getModelHooks().pfnSetAssemblyReadIndexStale)
    getModelHooks().pfnSetAssemblyReadIndexStale(pAssembly_);
  if (bBig) {
    printf("big contig %s--please wait...\n", pContig->soGetName().data());
    fflush(stdout);
  }
  for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n) printProgress();
  nCurrentLine_ += nLinesAfterItsLine;
  if (nLineCapacity_ < sLastLine.size() + 1) {
    char* sz = static_cast<char*>(realloc(szLine_, sLastLine.size() + 1));
    if (!sz) throw std::bad_alloc();
    szLine_ = sz;
    nLineCapacity_ = sLastLine.size() + 1;
  }
  memcpy(szLine_, sLastLine.data(), sLastLine.size());
  szLine_[sLastLine.size()] = 0;
  nLineLength_ = sLastLine.size();
}

}  // namespace

long nContigsTakenAhead() { return nTaken; }

namespace {

// The assembly that the readers' tag IDs go to while no other is current.
class assemblyBeingRead {
 public:
  explicit assemblyBeingRead(Assembly* p) : pPrevious_(Assembly::pAssemblyBeingRead_) {
    Assembly::pAssemblyBeingRead_ = p;
  }
  ~assemblyBeingRead() { Assembly::pAssemblyBeingRead_ = pPrevious_; }
  assemblyBeingRead(const assemblyBeingRead&) = delete;
  assemblyBeingRead& operator=(const assemblyBeingRead&) = delete;

 private:
  Assembly* pPrevious_;
};

}  // namespace

void Assembly::parseAceFile(const FileName& filAceFile, bool& bNotAceFormat2) {
  assemblyBeingRead marker(this);
  aceFileReader reader(this, filAceFile);
  reader.parse(bNotAceFormat2);
}

void Assembly::parseConsensusTagsInAceFileFormat1(const FileName& filAceFile, long nOffset, long nLinesBefore) {
  // tags need their contigs' bases
  if (bNoFragments || bNoSetSequence) return;
  assemblyBeingRead marker(this);
  aceFileReader reader(this, filAceFile);
  reader.parseBlocksAfterContigs(nOffset, nLinesBefore);
}
