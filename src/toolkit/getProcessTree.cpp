/*
 * Runs ps through popen and parses its listing into a processTable. The header line fixes which
 * word positions hold PID, PPID and CMD. Each later line is split into whitespace words and read
 * at those positions.
 */
#include "getProcessTree.h"

#include <iostream>
#include <string>

#include "bIsNumericMaybeWithWhitespace.h"
#include "rwctokenizer.h"
#include "vek_exception.h"

namespace {

// One whole line, with its line end when it has one; false at the end.
bool bReadWholeLine(FILE* pFile, std::string& soLine) {
  // The line end is kept, so messages that print the line show it before their own endl.
  soLine.clear();
  int c;
  while ((c = fgetc(pFile)) != EOF) {
    soLine += static_cast<char>(c);
    if (c == '\n') break;
  }
  // A last line without a newline is still returned; only a read that yields nothing means the
  // end.
  return !soLine.empty();
}

std::vector<RWCString> aWordsOf(const std::string& soLine) {
  std::vector<RWCString> aWords;
  // The tokenizer called without arguments splits at whitespace.
  RWCTokenizer tokenizer{RWCString(soLine.data(), soLine.size())};
  for (;;) {
    RWCString soWord(tokenizer());
    if (soWord.length() == 0) break;
    aWords.push_back(soWord);
  }
  return aWords;
}

class pipeCloser {
 public:
  explicit pipeCloser(FILE* pPipe) : pPipe_(pPipe) {}
  ~pipeCloser() {
    if (pPipe_) pclose(pPipe_);
  }
  pipeCloser(const pipeCloser&) = delete;
  pipeCloser& operator=(const pipeCloser&) = delete;

 private:
  FILE* pPipe_;
};

// The location-last form of a message raised in this file.
RWCString soLocationLast(const char* szBody, int nLine) {
  return RWCString(szBody) + "\n(File '" + vekBaseName(__FILE__) + "', line " +
         RWCString(static_cast<long>(nLine)) + ")";
}

}  // namespace

void readProcessListing(FILE* pListing, processTable& table) {
  std::string soLine;
  if (!bReadWholeLine(pListing, soLine)) {
    std::cerr << "could not read header line of ps so can't terminate ombryQuelp" << std::endl;
    throw InputDataError(soLocationLast("could not read header line of ps so can't terminate ombryQuelp", __LINE__));
  }

  int nPidPos = -1;
  int nPPidPos = -1;
  int nCmdPos = -1;
  const std::vector<RWCString> aHeader = aWordsOf(soLine);
  // A header word that is repeated keeps its last position.
  for (size_t n = 0; n < aHeader.size(); ++n) {
    if (aHeader[n] == "PID") nPidPos = static_cast<int>(n);
    if (aHeader[n] == "PPID") nPPidPos = static_cast<int>(n);
    if (aHeader[n] == "CMD") nCmdPos = static_cast<int>(n);
  }
  if (nPidPos == -1 || nPPidPos == -1)
    throw InputDataError(soLocationLast(
        "could not find PID or PPID in ps header so can't terminate processes", __LINE__));

  // The larger of the two positions: a line needs more words than this to hold both fields.
  const size_t nNeeded = static_cast<size_t>(nPidPos > nPPidPos ? nPidPos : nPPidPos);
  while (bReadWholeLine(pListing, soLine)) {
    const std::vector<RWCString> aWords = aWordsOf(soLine);
    if (aWords.size() <= nNeeded) {
      std::cerr << "problem:  couldn't find PID and PPID fields on this line: " << soLine
                << std::endl;
      continue;
    }
    int nPid = 0;
    // A line with a non-numeric PID or PPID adds nothing, so the three vectors always stay the
    // same length.
    if (!bIsNumericMaybeWithWhitespace(aWords[nPidPos], nPid)) {
      std::cerr << "error:  couldn't understand field " << nPidPos << " in line " << soLine
                << std::endl;
      continue;
    }
    int nPPid = 0;
    if (!bIsNumericMaybeWithWhitespace(aWords[nPPidPos], nPPid)) {
      std::cerr << "error: couldn't understand field " << nPPidPos << " in line " << soLine
                << std::endl;
      continue;
    }
    table.aPids_.push_back(nPid);
    table.aParentPids_.push_back(nPPid);
    // Without a CMD column the name is a fixed text. When a line is shorter than the CMD position,
    // its last word is used. Only one word is taken, so a command name with spaces keeps just its
    // first word.
    if (nCmdPos == -1)
      table.aNames_.push_back(RWCString("couldn't find"));
    else if (static_cast<size_t>(nCmdPos) < aWords.size())
      table.aNames_.push_back(aWords[nCmdPos]);
    else
      table.aNames_.push_back(aWords.back());
  }
}

void readProcessTable(processTable& table) {
  // Every process of the machine, with the header words spelled out, so
  // the listing works without a controlling terminal.
  const char* szCommand = "ps -e -o pid=PID,ppid=PPID,comm=CMD 2>/dev/null";
  FILE* pPipe = popen(szCommand, "r");
  if (pPipe == nullptr) {
    RWCString soMessage = RWCString("command ") + szCommand + " failed.\n";
    throw SysRequestFailed(soMessage.data(), true);
  }
  // From here the pipe is closed on every way out, including the throws of readProcessListing.
  pipeCloser closer(pPipe);
  readProcessListing(pPipe, table);
}
