#ifndef REMOTECONTROL_H
#define REMOTECONTROL_H

// Another program on this machine may steer a running editor through a TCP
// socket: one text line per command ("Scroll <contig> <position>" or
// "PopupTraces <read> <position>"), nothing sent back. These are the parts
// without windows: the socket, the line assembly and the commands.

#include <string>
#include <vector>

#include "rwcstring.h"

// The longest command line taken, without its newline.
const size_t nMaxRemoteCommandLength = 499;

// Makes a TCP socket listening on 127.0.0.1 only, on the port asked for or
// the first free one above it (1000 tries at most, never past 65535); port
// 0 lets the system choose. nPortBound is the port really bound. Throws
// SysRequestFailed.
int nCreateSocket(int nPortAskedFor, int& nPortBound);

// Writes the bound port ("%d", no end of line) to the port file in the
// current directory; false when that fails. When the process ends by exit
// (quitting the editor), the file goes with it, unless by then it holds
// another port (another editor started in the same directory).
bool bWritePortFile(int nPortBound);

// Collects the bytes of one connection into lines. Bytes arrive in any
// pieces; a line is complete at its newline (kept), or at the end of input.
// A line longer than nMaxRemoteCommandLength is refused whole: its bytes
// are dropped up to its newline and it is reported once.
class remoteLineBuffer {
 public:
  // Adds the bytes; complete lines go to aLines, and one entry to
  // aTooLongLines (its first bytes) for each line refused.
  void addBytes(const char* pBytes, size_t nBytes, std::vector<std::string>& aLines,
                std::vector<std::string>& aTooLongLines);
  // The end of input: a last line without newline, when there is one.
  bool bTakeLastLine(std::string& soLine);

 private:
  std::string soPending_;
  bool bDiscarding_ = false;
};

// Carries out one command line (the text as read, newline included);
// problems are shown in message boxes.
void carryOutRemoteCommand(const RWCString& soLine);

#endif
