/*
 * Lets other programs send command lines to the running editor over a socket, served from the X
 * event loop. perhapsCreateSocketToControlSorvel opens a listening socket and registers it as an
 * input source. Each accepted connection gets its own connectionRecord and input registration.
 * Each input event reads what has arrived, splits it into lines with the record's remoteLineBuffer
 * and carries out each complete line as a remote command. A connection is closed and its record
 * freed when the peer ends or a read fails.
 */
#include "guiRemoteControl.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "guiApp.h"
#include "remoteControl.h"
#include "sorvelParameters.h"

namespace {

// One accepted connection: its descriptor, its input registration and the
// bytes of a line not yet complete. The editor never waits for the rest of
// a line: the descriptor is non-blocking and each input event takes what
// has arrived.
struct connectionRecord {
  int nSocketFD = -1;
  XtInputId inputId = 0;
  remoteLineBuffer lineBuffer;
};

// Xt stops watching the descriptor before it is closed and the record freed, so no later event
// reaches the freed record.
void closeConnection(connectionRecord* pRecord) {
  XtRemoveInput(pRecord->inputId);
  close(pRecord->nSocketFD);
  delete pRecord;
}

void carryOutLines(const std::vector<std::string>& aLines,
                   const std::vector<std::string>& aTooLongLines) {
  // Over-long lines are not run; each is reported with its beginning.
  for (const std::string& so : aTooLongLines)
    GuiApp::popupErrorMessage(
        "Some other program sent sorvel a command longer than %d characters; it was ignored.  "
        "It began:\n%s",
        static_cast<int>(nMaxRemoteCommandLength), so.c_str());
  // Lines run in the order they arrived, each in its own wrapper call.
  for (const std::string& so : aLines)
    guiRunInCallbackWrapper([&so] { carryOutRemoteCommand(RWCString(so.c_str())); });
}

void someOtherProgramSentACommandToSorvel(XtPointer pClientData, int*, XtInputId*) {
  connectionRecord* pRecord = static_cast<connectionRecord*>(pClientData);
  std::cout << "some other program sent command to sorvel" << std::endl;
  std::vector<std::string> aLines;
  std::vector<std::string> aTooLongLines;
  char aBuffer[4096];
  bool bEnded = false;
  // Take what has arrived now, in pieces of the buffer's size, but never
  // more than a bounded amount per event so other events are served too.
  for (int nPieces = 0; nPieces < 64; ++nPieces) {
    const ssize_t nRead = read(pRecord->nSocketFD, aBuffer, sizeof(aBuffer));
    if (nRead > 0) {
      pRecord->lineBuffer.addBytes(aBuffer, static_cast<size_t>(nRead), aLines, aTooLongLines);
      continue;
    }
    // A read of 0 means the peer closed. EINTR retries. EAGAIN or EWOULDBLOCK means nothing more
    // has arrived, which leaves the loop with the connection open. Any other error ends the
    // connection.
    if (nRead == 0) {
      bEnded = true;
    } else if (errno == EINTR) {
      continue;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
      std::cout << "problem from readline since n = -1" << std::endl;
      bEnded = true;
    }
    break;
  }
  // At the end, an unterminated last line still in the buffer is run too. The record is freed
  // here, so nothing later in this handler may use pRecord.
  if (bEnded) {
    std::string soLast;
    if (pRecord->lineBuffer.bTakeLastLine(soLast)) aLines.push_back(soLast);
    closeConnection(pRecord);
  }
  // The lines are carried out only after the connection is closed, from the local vectors.
  carryOutLines(aLines, aTooLongLines);
}

void procToRunWhenSomeOtherProgramConnectsToSorvel(XtPointer pClientData, int*, XtInputId*) {
  // The listening descriptor is passed as an integer in the client data, not as a pointer.
  const int nListeningFD = static_cast<int>(reinterpret_cast<intptr_t>(pClientData));
  std::cout << "some other program tried to connect" << std::endl;
  const int nNewSocketFD = accept(nListeningFD, nullptr, nullptr);
  // A failed accept is ignored; the listening socket stays registered for the next attempt.
  if (nNewSocketFD < 0) return;
  std::cout << "nNewSocketFD = " << nNewSocketFD << std::endl;
  // Non-blocking, so a read never waits for the rest of a line; close-on-exec, so programs the
  // editor starts do not inherit the connection.
  fcntl(nNewSocketFD, F_SETFL, fcntl(nNewSocketFD, F_GETFL) | O_NONBLOCK);
  fcntl(nNewSocketFD, F_SETFD, FD_CLOEXEC);
  // The record lives until closeConnection frees it when the connection ends.
  connectionRecord* pRecord = new connectionRecord;
  pRecord->nSocketFD = nNewSocketFD;
  pRecord->inputId = XtAppAddInput(GuiApp::pGetGuiApp()->appGetContext(), nNewSocketFD,
                                   reinterpret_cast<XtPointer>(XtInputReadMask),
                                   someOtherProgramSentACommandToSorvel, pRecord);
}

}  // namespace

// Does nothing unless -socket was given. If the socket cannot be created, the error is shown and
// the editor runs on without remote control.
void perhapsCreateSocketToControlSorvel() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (!pCP || !pCP->bSocketRequested_) return;
  int nSocketFD = -1;
  try {
    nSocketFD = nCreateSocket(pCP->nSocketLocalPortNumber_, pCP->nSocketPortNumber_);
  } catch (const ExceptionBase& e) {
    GuiApp::popupErrorMessage("%s", e.szGetMessage());
    return;
  }
  pCP->nSocket_ = nSocketFD;
  fcntl(nSocketFD, F_SETFL, fcntl(nSocketFD, F_GETFL) | O_NONBLOCK);
  fcntl(nSocketFD, F_SETFD, FD_CLOEXEC);
  // A port file that cannot be written is only reported; the socket is still served.
  if (!bWritePortFile(pCP->nSocketPortNumber_))
    GuiApp::popupErrorMessage(
        "Couldn't write file sorvelSocketLocalPortNumber--perhaps no write access to current "
        "directory?");
  XtAppAddInput(GuiApp::pGetGuiApp()->appGetContext(), nSocketFD,
                reinterpret_cast<XtPointer>(XtInputReadMask),
                procToRunWhenSomeOtherProgramConnectsToSorvel,
                reinterpret_cast<XtPointer>(static_cast<intptr_t>(nSocketFD)));
}
