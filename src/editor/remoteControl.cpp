/*
 * Lets another local program drive the editor: it opens a loopback listening socket, records the
 * bound port in a file that is removed at exit, cuts incoming bytes into bounded lines and carries
 * out Scroll and PopupTraces commands. Each command checks its words one at a time, and every
 * failure shows a message box and returns without acting. bWritePortFile stores the file's full
 * path and port text, and the exit handler reads them back, so removal works even after the
 * current directory changes.
 */
#include "remoteControl.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "assembly.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelWindowHooks.h"
#include "vek_exception.h"

namespace {

// A relative name, so the file is created in whatever directory is current when bWritePortFile
// runs.
const char szPortFile[] = "sorvelSocketLocalPortNumber";

// The words of a line, split at the C library's white space.
std::vector<RWCString> aWordsOf(const RWCString& soLine) {
  std::vector<RWCString> aWords;
  const char* p = soLine.data();
  const char* pEnd = p + soLine.length();
  while (p < pEnd) {
    while (p < pEnd && isspace(static_cast<unsigned char>(*p))) ++p;
    const char* pStart = p;
    while (p < pEnd && !isspace(static_cast<unsigned char>(*p))) ++p;
    // The trailing newline counts as white space, so "  Scroll  c1 12\n" gives the three words
    // "Scroll", "c1" and "12".
    if (p > pStart) aWords.emplace_back(std::string(pStart, p).c_str());
  }
  return aWords;
}

void scroll(const RWCString& soLine, const std::vector<RWCString>& aWords) {
  // The contig is looked up before the position is checked, so "Scroll c9" reports an unknown
  // contig before it reports the missing position.
  if (aWords.size() < 2) {
    popupErrorMessage(
        "Some other program sent an incomplete scroll command to sorvel.  Should be of "
        "form:\nScroll (contig) (base position)");
    return;
  }
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // When no assembly is open, every contig counts as not found.
  Contig* pContig = pAssembly ? pAssembly->pGetContigByName(aWords[1]) : nullptr;
  if (!pContig) {
    popupErrorMessageNoFormat(
        "Some other program sent following command but contig not found by sorvel:\n" + soLine);
    return;
  }
  if (aWords.size() < 3) {
    popupErrorMessage(
        "Some other program sent an incomplete scrol command to sorvel (missing base position).  "
        "Should be of form:\nScroll (contig) (base position)");
    return;
  }
  int nUnpaddedPos = 0;
  if (!bIsNumericMaybeWithWhitespace(aWords[2], nUnpaddedPos)) {
    popupErrorMessageNoFormat(
        "Some other program sent a message with a non-numeric consensus position:\n" + soLine);
    return;
  }
  // Valid positions run from 1 to the unpadded end index; for example, with an end index of 800,
  // both 0 and 801 are refused.
  const int nLength = pContig->nGetUnpaddedEndIndex();
  if (nUnpaddedPos < 1 || nUnpaddedPos > nLength) {
    popupErrorMessageNoFormat(
        "Some other program told sorvel to scroll to a location that is out of range.  Command "
        "to sorvel is\n" +
        soLine + soFormat(" but range is %d to %d", 1, nLength));
    return;
  }
  // The window calls take padded positions, so the unpadded position given is converted first.
  const int nPaddedPos = pContig->nPaddedIndex(nUnpaddedPos);
  ContigWin* pContigWin =
      SorVel::pGlobalSorVel_->pScrollExistingContigWinOrMakeNewContigWin(pContig, nPaddedPos);
  // Both window hooks are optional, and each one is called only when it is set.
  if (!pContigWin) return;
  if (gSorvelWindowHooks.pfnMoveCursorToConsPos) gSorvelWindowHooks.pfnMoveCursorToConsPos(pContigWin, nPaddedPos);
  if (gSorvelWindowHooks.pfnRaiseWindow) gSorvelWindowHooks.pfnRaiseWindow(pContigWin);
}

void popupTraces(const std::vector<RWCString>& aWords) {
  if (aWords.size() < 3) {
    popupErrorMessage(
        "Some other program sent incomplete PopupTraces command to sorvel.  Should be of the "
        "form:\nPopupTraces (read name) (read position)");
    return;
  }
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  LocatedFragment* pRead = pAssembly ? pAssembly->pGetLocatedFragmentByName(aWords[1]) : nullptr;
  if (!pRead) {
    popupErrorMessageNoFormat("Some other program sent command " + aWords[0] +
                              " but couldn't find read " + aWords[1]);
    return;
  }
  int nReadPos = 0;
  if (!bIsNumericMaybeWithWhitespace(aWords[2], nReadPos)) {
    popupErrorMessageNoFormat("Some other program sent command " + aWords[0] +
                              " but read position " + aWords[2] + " wasn't numeric");
    return;
  }
  const int nLength = pRead->nGetUnpaddedSeqLength();
  if (nReadPos < 1 || nReadPos > nLength) {
    popupErrorMessage("Some other program sent command %s but position must be between %d and %d",
                      aWords[0].data(), 1, nLength);
    return;
  }
  // The padded index within the read is offset by the read's alignment start; for example, align
  // start 100 and padded index 5 give consensus position 104.
  const int nConsPos =
      pRead->nGetAlignStart() + pRead->nUnorientedPaddedFromOrientedUnpadded(nReadPos) - 1;
  SorVel::pGlobalSorVel_->pScrollExistingContigWinOrMakeNewContigWin(pRead->pContig_, nConsPos);
  std::cout << "popupTracesByConsensusPosition " << aWords[1].data()
            << " padded consensus position " << nConsPos << std::endl;
  SorVel::pGlobalSorVel_->popupTracesByConsensusPosition(pRead, nConsPos);
}

}  // namespace

int nCreateSocket(int nPortAskedFor, int& nPortBound) {
  const int nSocket = socket(AF_INET, SOCK_STREAM, 0);
  if (nSocket < 0) throw SysRequestFailed("server:  can't open stream socket");
  const int nReuse = 1;
  // The result is ignored; with reuse allowed, a restarted editor can bind a port the last one
  // left in TIME_WAIT.
  setsockopt(nSocket, SOL_SOCKET, SO_REUSEADDR, &nReuse, sizeof(nReuse));

  // Only programs on this machine may steer the editor.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  nPortBound = nPortAskedFor;
  // A busy port moves the search up by one, so asking for 5000 with 5000 and 5001 taken ends bound
  // to 5002; asking for 0 gets no second try.
  for (int nTries = 0;; ++nTries) {
    address.sin_port = htons(static_cast<uint16_t>(nPortBound));
    if (nPortBound >= 0 && nPortBound <= 65535 &&
        bind(nSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
      break;
    ++nPortBound;
    if (nTries >= 1000 || nPortBound > 65535 || nPortAskedFor == 0) {
      close(nSocket);
      throw SysRequestFailed(
          "Tried Too Many Times to bind to socket--sorvel will not be able to be controlled by "
          "another program");
    }
  }
  // With port 0 the system chose one.
  socklen_t nLength = sizeof(address);
  // If getsockname fails, nPortBound keeps the port that was asked for and bound.
  if (getsockname(nSocket, reinterpret_cast<sockaddr*>(&address), &nLength) == 0)
    nPortBound = ntohs(address.sin_port);
  std::cout << "success bind to local port number: " << nPortBound << std::endl;
  if (listen(nSocket, 5) != 0) {
    close(nSocket);
    throw SysRequestFailed("server:  can't listen on the stream socket");
  }
  return nSocket;
}

namespace {

// The port file this process wrote last, by its full path, and the port in
// it; removed when the process exits.
std::string soWrittenPortFile;
std::string soWrittenPort;

void removeOwnPortFile() {
  if (soWrittenPortFile.empty()) return;
  // The file is removed only if it still holds this process's port, so a newer editor's file in
  // the same directory survives.
  FILE* pFile = fopen(soWrittenPortFile.c_str(), "r");
  if (!pFile) return;
  char szText[32] = {};
  const size_t nRead = fread(szText, 1, sizeof(szText) - 1, pFile);
  fclose(pFile);
  if (std::string(szText, nRead) == soWrittenPort) unlink(soWrittenPortFile.c_str());
}

}  // namespace

bool bWritePortFile(int nPortBound) {
  FILE* pFile = fopen(szPortFile, "w");
  if (!pFile) return false;
  const bool bWritten = fprintf(pFile, "%d", nPortBound) > 0;
  const bool bClosed = fclose(pFile) == 0;
  char szDirectory[4096];
  if (getcwd(szDirectory, sizeof(szDirectory))) {
    static bool bRemovalRegistered = false;
    // The handler is registered at most once; if atexit fails, the flag stays false and the next
    // call tries again.
    if (!bRemovalRegistered) bRemovalRegistered = std::atexit(removeOwnPortFile) == 0;
    soWrittenPortFile = std::string(szDirectory) + "/" + szPortFile;
    soWrittenPort = std::to_string(nPortBound);
  }
  return bClosed && bWritten;
}

void remoteLineBuffer::addBytes(const char* pBytes, size_t nBytes, std::vector<std::string>& aLines,
                                std::vector<std::string>& aTooLongLines) {
  for (size_t n = 0; n < nBytes; ++n) {
    const char c = pBytes[n];
    // After a refused line, bytes are skipped up to and including its newline, and then normal
    // collection resumes.
    if (bDiscarding_) {
      if (c == '\n') bDiscarding_ = false;
      continue;
    }
    soPending_ += c;
    if (c == '\n') {
      aLines.push_back(soPending_);
      soPending_.clear();
    } else if (soPending_.size() > nMaxRemoteCommandLength) {
      aTooLongLines.push_back(soPending_.substr(0, 40));
      soPending_.clear();
      bDiscarding_ = true;
    }
  }
}

bool remoteLineBuffer::bTakeLastLine(std::string& soLine) {
  // Nothing is returned while discarding, so the tail of a refused line never runs as a command.
  if (bDiscarding_ || soPending_.empty()) return false;
  // After the swap, the clear drops whatever the caller's string held, so no old text is left
  // behind in the buffer.
  soLine.swap(soPending_);
  soPending_.clear();
  return true;
}

void carryOutRemoteCommand(const RWCString& soLine) {
  std::cout << "# of chars = " << soLine.length() << " " << soLine.data() << std::endl;
  const std::vector<RWCString> aWords = aWordsOf(soLine);
  // A line that is empty or holds only white space ends up here.
  if (aWords.empty()) {
    popupErrorMessageNoFormat("Some other program sent a null command to sorvel:  " + soLine);
  } else if (aWords[0] == "Scroll") {
    scroll(soLine, aWords);
  } else if (aWords[0] == "PopupTraces") {
    popupTraces(aWords);
  } else {
    popupErrorMessageNoFormat("unrecognized command: " + aWords[0] +
                              " acceptable commands are Scroll and PopupTraces");
  }
}
