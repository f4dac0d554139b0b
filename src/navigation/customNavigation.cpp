/*
 * Reads a custom navigation file and appends one goto item per region to a goto list for the
 * current assembly. The file has an optional TITLE: line followed by regions, each made of TYPE:,
 * CONTIG:, READ:, position and COMMENT: lines and ending with END_REGION. readCustomNavigationFile
 * makes two passes: the first counts BEGIN_REGION lines to reserve room in the list, and the
 * second calls parseSingleRegion for each region and checks and converts its positions against the
 * contig or the read. The open FILE, the current line and its number, and the remembered name and
 * position lines are file-scope state shared by bGetNextLine, parseSingleRegion and the error
 * reporters.
 */
#include "customNavigation.h"
#include "fopenForReading.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "assembly.h"
#include "bReadLongLine.h"
#include "contig.h"
#include "gotoList.h"
#include "popupMessages.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// The reader's state: one file at a time.
FileName filCustomNavigation;
FILE* pCustomNavigationFile = nullptr;
// This is the number of the line last read, counted from 1; each pass resets it to 0, and error
// reports print it.
int nCurLine = 0;

namespace {

// This name appears in every error report.
FileName filBeingRead;

const char szWhitespace[] = " \t\r\n\f\v";

// NUL never counts as whitespace.
bool bIsWhitespace(char c) { return c != '\0' && std::string(szWhitespace).find(c) != std::string::npos; }

// The n-th (from 0) token of the line, empty when there is none.
RWCString soToken(const RWCString& soText, int nWanted) {
  const char* p = soText.data();
  const char* pEnd = p + soText.length();
  int nToken = 0;
  while (p < pEnd) {
    while (p < pEnd && bIsWhitespace(*p)) ++p;
    if (p == pEnd) break;
    const char* pStart = p;
    while (p < pEnd && !bIsWhitespace(*p)) ++p;
    // Tokens are counted from 0; e.g. in "TYPE:  READ", token 1 is "READ" however many blanks
    // separate the two.
    if (nToken++ == nWanted) return RWCString(pStart, static_cast<size_t>(p - pStart));
  }
  return RWCString();
}

void stripTrailingWhitespace(RWCString& so) {
  size_t n = so.length();
  while (n > 0 && bIsWhitespace(so[n - 1])) --n;
  // The string is rebuilt only when something was actually stripped.
  if (n < static_cast<size_t>(so.length())) so = RWCString(so.data(), n);
}

bool bIsBlank(const RWCString& so) { return soToken(so, 0).isNull(); }

// The line that named the region's contig or read, for a report about that
// name after the region has been read.
int nNameLine = 0;
// For a read region this ends up holding the READ: line, because that line is recorded after the
// CONTIG: line.
RWCString soNameLine;
// and the line of the region's positions
int nPositionLine = 0;
RWCString soPositionLine;

// The report of a problem with the file's content, with the source location
// nWhere, the file, the line and its number. No system call failed: the
// report carries no system error text.
[[noreturn]] void throwFileError(int nWhere, const RWCString& soMessage) {
  const RWCString soText = "Error detected from source file customNavigation at " +
                           RWCString(static_cast<long>(nWhere)) + "\nError in file " + filBeingRead +
                           " at line " + RWCString(static_cast<long>(nCurLine)) + ".  \nLine: " + soLine + "\n" +
                           soMessage + "\n";
  throw InputDataError(soText);
}

// The same about an earlier line of the region.
[[noreturn]] void throwEarlierLineError(int nWhere, int nLine, const RWCString& soThatLine,
                                        const RWCString& soMessage) {
  // The current line and its number are overwritten, so the report points at the earlier line
  // instead of the one being read.
  nCurLine = nLine;
  soLine = soThatLine;
  throwFileError(nWhere, soMessage);
}
[[noreturn]] void throwNameLineError(int nWhere, const RWCString& soMessage) {
  throwEarlierLineError(nWhere, nNameLine, soNameLine, soMessage);
}

// A whole decimal number, optionally after one minus sign (any size).
bool bIsWholeNumber(const RWCString& so) {
  const char* p = so.data();
  if (*p == '-') ++p;
  if (*p == '\0') return false;
  for (const char* q = p; *q; ++q)
    if (*q < '0' || *q > '9') return false;
  return true;
}

// A whole decimal number, optionally after one minus sign, that fits an int.
bool bIsPositionNumber(const RWCString& so, int& nValue) {
  const char* p = so.data();
  if (*p == '-') ++p;
  if (*p == '\0') return false;
  for (const char* q = p; *q; ++q)
    if (*q < '0' || *q > '9') return false;
  errno = 0;
  const long long ll = strtoll(so.data(), nullptr, 10);
  // A number outside int is rejected, e.g. "3000000000" gives a value above INT_MAX and the
  // function returns false.
  if (errno == ERANGE || ll < INT_MIN || ll > INT_MAX) return false;
  nValue = static_cast<int>(ll);
  return true;
}

// Closes the file on every path out of the reading.
struct closeOnExit {
  ~closeOnExit() {
    if (pCustomNavigationFile) fclose(pCustomNavigationFile);
    pCustomNavigationFile = nullptr;
  }
};

}  // namespace

bool bGetNextLine() {
  // The line keeps its line end; only the end of the file leaves it empty.
  if (!pCustomNavigationFile || !bReadLongLine(soLine, pCustomNavigationFile) || soLine.length() == 0) {
    soLine = "";
    return false;
  }
  stripTrailingWhitespace(soLine);
  ++nCurLine;
  return true;
}

void parseSingleRegion(RWCString& soKind, RWCString& soContigName, RWCString& soReadName,
                       bool& bUnpaddedReadPositions, bool& bPaddedConsPositions, int& nStart, int& nEnd,
                       RWCString& soComment) {
  bUnpaddedReadPositions = false;
  bPaddedConsPositions = false;
  if (!bGetNextLine()) throwFileError(1, "premature end of file while looking for TYPE:");
  if (soToken(soLine, 0) != "TYPE:") throwFileError(2, "Expected this line to start with TYPE:");
  soKind = soToken(soLine, 1);
  soKind.toUpper();
  if (soKind != "CONSENSUS" && soKind != "READ")
    throwFileError(3, "Expected this line to be TYPE: CONSENSUS or TYPE: READ");
  const bool bRead = soKind == "READ";

  if (!bGetNextLine()) throwFileError(4, "premature end of file while looking for CONTIG:");
  bool bLineHeldBack = false;
  if (soToken(soLine, 0) == "CONTIG:") {
    soContigName = soToken(soLine, 1);
    nNameLine = nCurLine;
    soNameLine = soLine;
  } else if (bRead) {
    bLineHeldBack = true;
    soContigName = "(not specified)";
  } else {
    throwFileError(5, "Expected this line to start with CONTIG:");
  }

  soReadName = "";
  if (bRead) {
    if (!bLineHeldBack && !bGetNextLine()) throwFileError(6, "premature end of file while looking for READ:");
    if (soToken(soLine, 0) != "READ:") throwFileError(7, "Expected this line to start with READ:");
    soReadName = soToken(soLine, 1);
    nNameLine = nCurLine;
    soNameLine = soLine;
  }

  if (!bGetNextLine()) throwFileError(8, "premature end of file while looking for UNPADDED_CONS_POS:");
  const RWCString soKeyword = soToken(soLine, 0);
  nPositionLine = nCurLine;
  soPositionLine = soLine;
  if (soKeyword == "UNPADDED_READ_POS:")
    bUnpaddedReadPositions = true;
  else if (soKeyword == "PADDED_CONS_POS:")
    bPaddedConsPositions = true;
  else if (soKeyword != "UNPADDED_CONS_POS:")
    throwFileError(9, "Expected this line to start with UNPADDED_CONS_POS: or UNPADDED_READ_POS: or PADDED_CONS_POS:");
  if (!bRead && bUnpaddedReadPositions)
    throwFileError(10, "TYPE: CONSENSUS cannot be used with UNPADDED_READ_POS: only with UNPADDED_CONS_POS:");
  const RWCString soStart = soToken(soLine, 1);
  const RWCString soEnd = soToken(soLine, 2);
  if (soStart.isNull() || soEnd.isNull())
    throwFileError(11, "UNPADDED_CONS_POS: must be followed by the start and end of the region");
  // A token made only of digits but too large for an int gets the out-of-range message; any other
  // malformed token falls through to the general message below.
  for (const RWCString& so : {soStart, soEnd})
    if (bIsWholeNumber(so) && !bIsPositionNumber(so, nStart))
      throwFileError(12, "the position " + so + " is out of range: positions go from " +
                             RWCString(static_cast<long>(INT_MIN)) + " to " + RWCString(static_cast<long>(INT_MAX)));
  if (!bIsPositionNumber(soStart, nStart) || !bIsPositionNumber(soEnd, nEnd))
    throwFileError(12, "UNPADDED_CONS_POS: must be followed by two numbers--the start and end of the region");

  if (!bGetNextLine()) throwFileError(13, "premature end of file while looking for COMMENT:");
  if (soToken(soLine, 0) != "COMMENT:") throwFileError(14, "Expected this line to start with COMMENT:");
  soComment = "";
  // The comment is the text from the tenth character on, after any spaces and tabs; e.g. "COMMENT:
  // low quality" gives "low quality".
  if (soLine.length() > 9) {
    const char* p = soLine.data() + 9;
    while (*p == ' ' || *p == '\t') ++p;
    soComment = p;
  }

  // Any lines between COMMENT: and END_REGION are skipped.
  for (;;) {
    if (!bGetNextLine()) throwFileError(15, "premature end of file while looking for END_REGION");
    if (soToken(soLine, 0) == "END_REGION") return;
  }
}

namespace {

bool bContainsIgnoringCase(RWCString soText, RWCString soPhrase) {
  soText.toLower();
  soPhrase.toLower();
  return soText.index(soPhrase) != -1;
}

}  // namespace

void readCustomNavigationFile(const FileName& filNavigation, RWCString& soTitle, gotoList* pGotoList) {
  Assembly* pAssembly = Assembly::pGetCurrentAssembly();
  if (!pAssembly) throw InputDataError("There is no assembly open to navigate.\n");
  std::vector<Contig*> aContigsAlreadySetUnpaddedPositionsArray;
  aContigsAlreadySetUnpaddedPositionsArray.reserve(static_cast<size_t>(pAssembly->nNumContigs()));

  filBeingRead = filNavigation;
  // The closer is declared before the file is opened, so its destructor closes the file on every
  // return and every throw.
  closeOnExit closer;
  pCustomNavigationFile = fopenForReading(filNavigation.data());
  if (!pCustomNavigationFile) throw SysRequestFailed("Unable to open file " + filNavigation + "\n", true);

  // First pass: how many regions, so that the list grows once.
  nCurLine = 0;
  bool bTitleLine = false;
  int nRegions = 0;
  // The first line is counted as a region only when it is not a title, because the loop below
  // starts reading from the second line.
  if (bGetNextLine()) {
    bTitleLine = soLine.bStartsWith("TITLE");
    if (!bTitleLine && soLine == "BEGIN_REGION") nRegions = 1;
    while (bGetNextLine())
      if (soLine == "BEGIN_REGION") ++nRegions;
  }
  // The second pass restarts from the top, and nEntriesBefore marks where this call's items begin
  // in the list.
  rewind(pCustomNavigationFile);
  nCurLine = 0;
  const int nEntriesBefore = pGotoList->nGetNumGotoItems();
  pGotoList->apGotoItem_.increaseButNotDecreaseMaxLength(static_cast<size_t>(nEntriesBefore + nRegions));

  try {
    soTitle = "";
    bool bUserDefined = false;
    if (bTitleLine) {
      if (!bGetNextLine()) throwFileError(20, "Premature end of file");
      if (soToken(soLine, 0) != "TITLE:")
        throwFileError(21,
                       "Are you sure this is a navigation file?  The first line in a navigation file must start "
                       "with TITLE:");
      // Skips the seven characters of "TITLE: ", so the title is the rest of the line.
      if (soLine.length() > 7) soTitle = soLine.data() + 7;
      bUserDefined = bContainsIgnoringCase(soTitle, "user-defined positions");
      std::cerr << "using user-defined positions: " << (bUserDefined ? "true" : "false") << std::endl;
    }

    bool bSomeRegion = false;
    for (;;) {
      if (!bGetNextLine()) {
        // A file with no regions is reported in a popup but returns normally, without throwing.
        if (!bSomeRegion) popupErrorMessageNoFormat("There were no regions in the custom navigation file.");
        return;
      }
      if (bIsBlank(soLine)) continue;
      if (soLine != "BEGIN_REGION")
        throwFileError(22, "Are you sure this is navigation file?  At this point there should be BEGIN_REGION");

      RWCString soKind, soContigName, soReadName, soComment;
      bool bUnpaddedReadPositions = false, bPaddedConsPositions = false;
      int nStart = 0, nEnd = 0;
      parseSingleRegion(soKind, soContigName, soReadName, bUnpaddedReadPositions, bPaddedConsPositions, nStart,
                        nEnd, soComment);
      bSomeRegion = true;
      const bool bRead = soKind == "READ";

      Contig* pContig = nullptr;
      LocatedFragment* pRead = nullptr;
      if (bRead) {
        pRead = pAssembly->pGetLocatedFragmentByName(soReadName);
        if (!pRead) throwNameLineError(23, "Could not find read " + soReadName + " in contig " + soContigName);
        pContig = pRead->pContig_;
      } else {
        pContig = pAssembly->pGetContigByName(soContigName);
        if (!pContig) throwNameLineError(24, "Could not find contig " + soContigName);
      }
      bool bAlreadySet = false;
      // Each contig's unpadded positions array is set up only once per file, however many regions
      // use that contig.
      for (Contig* p : aContigsAlreadySetUnpaddedPositionsArray) bAlreadySet = bAlreadySet || p == pContig;
      if (!bAlreadySet) {
        pContig->setUnpaddedPositionsArray();
        aContigsAlreadySetUnpaddedPositionsArray.push_back(pContig);
      }

      if (bUnpaddedReadPositions) {
        // Read positions outside the read have no consensus position.
        const int nReadLength = pRead->nGetUnpaddedSeqLength();
        for (int nPos : {nStart, nEnd})
          if (nPos < 1 || nPos > nReadLength)
            throwEarlierLineError(25, nPositionLine, soPositionLine, "UNPADDED_READ_POS: " + RWCString(static_cast<long>(nPos)) + " is not within read " +
                                   soReadName + ", whose unpadded positions are 1 to " +
                                   RWCString(static_cast<long>(nReadLength)));
        // The two consensus positions can come out in reverse order, so they are sorted.
        const int n1 = pRead->nUnpaddedConsPosFromOrientedUnpaddedFragPos(nStart);
        const int n2 = pRead->nUnpaddedConsPosFromOrientedUnpaddedFragPos(nEnd);
        nStart = std::min(n1, n2);
        nEnd = std::max(n1, n2);
      }

      pContig->setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
      const int F = pContig->nUserDefinedStartNumber_;
      // User-defined numbering is what the title asks for the consensus
      // numbers of UNPADDED_CONS_POS: lines; read and padded positions keep
      // their own numbering.
      const bool bShift = bUserDefined && !bUnpaddedReadPositions && !bPaddedConsPositions;
      // A read region may use any displayable position of the contig; a consensus region is
      // limited to the contig's own unpadded span, from padded position 1 to its length.
      int nLow = bRead ? pContig->nUnpaddedIndex(pContig->nGetFirstDisplayableContigPos()) : pContig->nUnpaddedIndex(1);
      int nHigh = bRead ? pContig->nUnpaddedIndex(pContig->nGetLastDisplayableContigPos())
                        : pContig->nUnpaddedIndex(pContig->length());
      // With a user-defined start F, the allowed range moves by F - 1; e.g. F = 101 and a contig
      // of unpadded positions 1 to 500 allow 101 to 600.
      if (bShift) {
        nLow += F - 1;
        nHigh += F - 1;
      }

      // Padded positions are checked against 1 to the contig's padded length, without the unpadded
      // bounds or any shift.
      if (bPaddedConsPositions) {
        if (!(1 <= nStart && nStart <= nEnd && nEnd <= pContig->length()))
          throw InputDataError(soFormat("Range of region (%d to %d padded) must be in order and within the padded "
                                        "range %d to %d of %s\n\n",
                                        nStart, nEnd, 1, pContig->length(), pContig->soGetName().data()));
      } else if (!(nLow <= nStart && nStart <= nEnd && nEnd <= nHigh)) {
        RWCString soText = soFormat("Range of region (%d to %d) must be in order and within the range of the "
                                    "contig (%d to %d) %s",
                                    nStart, nEnd, nLow, nHigh, pContig->soGetName().data());
        if (bShift) soText += " trying to use user-defined positions from tag ";
        soText += " and contig starts at ";
        if (F != 1) soText += "(user-defined) ";
        soText += RWCString(static_cast<long>(F));
        if (!bUserDefined && F != 1)
          soText += ".  Put \"(user-defined positions)\" in the title of the .nav file if you want to use "
                    "user-defined consensus positions rather than 1-based consensus positions.";
        throw InputDataError(soText + "\n");
      }
      // The shift is undone so positions are 1-based again; e.g. with F = 101, 150 becomes 50.
      if (bShift) {
        nStart = nStart - F + 1;
        nEnd = nEnd - F + 1;
      }

      int nPaddedStart = 0, nPaddedEnd = 0, nUnpaddedStart = 0, nUnpaddedEnd = 0;
      // Both padded and unpadded ends are filled in, whichever kind the file gave.
      if (bPaddedConsPositions) {
        nPaddedStart = nStart;
        nPaddedEnd = nEnd;
        nUnpaddedStart = pContig->nUnpaddedIndex(nStart);
        nUnpaddedEnd = pContig->nUnpaddedIndex(nEnd);
      } else {
        nUnpaddedStart = nStart;
        nUnpaddedEnd = nEnd;
        nPaddedStart = pContig->nPaddedIndex(nStart);
        nPaddedEnd = pContig->nPaddedIndex(nEnd);
      }

      if (bRead) {
        const int nReadFirst = pRead->nGetAlignStart();
        const int nReadLast = pRead->nGetAlignEnd();
        // The region must lie within the read's aligned span in padded coordinates.
        if (!(nReadFirst <= nPaddedStart && nPaddedStart <= nPaddedEnd && nPaddedEnd <= nReadLast)) {
          popupErrorMessage("Range of the region (%d to %d in padded coordinates) of read %s must be in order and "
                            "lie within the range of the read (%d to %d)",
                            nPaddedStart, nPaddedEnd, soReadName.data(), nReadFirst, nReadLast);
          // The text has already been shown in the popup, so the exception is marked as shown.
          SysRequestFailed e("");
          e.bAlreadyShown_ = true;
          throw e;
        }
      }

      pGotoList->apGotoItem_.append(new gotoItem(pContig, pRead, nPaddedStart, nPaddedEnd, nUnpaddedStart,
                                                 nUnpaddedEnd, soComment, true, nullptr));
    }
  } catch (...) {
    // Items added by this call are deleted from the end back to the list's earlier length before
    // the exception is rethrown, so a failed read adds nothing.
    while (pGotoList->nGetNumGotoItems() > nEntriesBefore) {
      delete pGotoList->apGotoItem_[static_cast<size_t>(pGotoList->nGetNumGotoItems() - 1)];
      pGotoList->apGotoItem_.removeLast();
    }
    throw;
  }
}
