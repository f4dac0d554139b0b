#ifndef ACEFILELIST_H
#define ACEFILELIST_H

// The ace files of a directory, newest first, for the start-up chooser: a
// name qualifies when it contains ".ace" and does not end with one of the
// endings of the files that accompany an assembly (journals, logs, ...).

#include <sys/stat.h>

#include <string>
#include <vector>

struct filenamePlus {
  std::string soName;
  struct stat stat_ {};
};

bool bIsAceFileName(const std::string& soName);

// Lists the directory; a name whose status cannot be read is reported
// through pfnReportError (with the chooser's text) and left out. Throws
// InputDataError when the directory cannot be read.
std::vector<filenamePlus> aGetListOfAceFiles(const std::string& soDirectory,
                                             void (*pfnReportError)(const std::string&));

// "%H:%M:%S %e-%h-%Y", four blanks and the name.
std::string soAceFileListItem(const filenamePlus& file);

#endif
