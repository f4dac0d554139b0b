#ifndef GENOMEFILES_H
#define GENOMEFILES_H

// The file handling the genome tools share: opening with the tools' own
// message, whole lines of any length, and their data errors.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class safeOutputFile;

// "could not open file <path> due to error <the system's text>" and the
// line "Error from file <szSource> line <nLine>", as an InputDataError.
[[noreturn]] void throwCouldNotOpen(const std::string& soPath, const char* szSource, int nLine);

// soMessage, a line end and "(File '<szSource>', line <nLine>)", as an
// InputDataError.
[[noreturn]] void throwGenomeDataError(const std::string& soMessage, const char* szSource, int nLine);

// fopen that refuses a directory, or the error above.
FILE* pOpenOrThrow(const std::string& soPath, const char* szMode, const char* szSource, int nLine);

// The next line of any length without its line feed; false at the end of
// the file. A last line without a line feed is read like the others;
// bEndedWithLineFeed tells which it was. A read error throws.
bool bReadWholeLine(FILE* pFile, std::string& soLine, bool* pEndedWithLineFeed = nullptr);

// Removes blanks, tabs, carriage returns and other white space at the end.
void stripTrailingWhitespace(std::string& so);

// The whitespace-separated fields of a line.
std::vector<std::string> aSplitWords(const std::string& soLine);

// A file written beside its target that replaces it only on commit(): a
// failed run leaves no half-written file and the old one as it was. Not
// being able to create it is reported like pOpenOrThrow's failure; a failed
// write or commit throws SysRequestFailed naming the file.
std::unique_ptr<safeOutputFile> pOpenOutputOrThrow(const std::string& soPath, const char* szSource, int nLine);

// Where the mapper comparison's printed lines and the messages it prints
// before a failure go on the calling thread: standard output and standard
// error unless set otherwise (a null pointer restores them), so that work
// done on another thread can be printed later in its turn.
FILE* pMapperOut();
FILE* pMapperMessages();
void setMapperStreams(FILE* pOut, FILE* pMessages);

// Closes a file that was written; a failed write or close throws
// SysRequestFailed naming the file.
void closeWrittenFile(FILE* pFile, const std::string& soPath);

#endif
