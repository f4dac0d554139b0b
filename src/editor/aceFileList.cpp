/*
 * Lists a directory's ace files for the chooser. bIsAceFileName filters entries by name,
 * aGetListOfAceFiles stats the ones that pass and sorts them newest first, and soAceFileListItem
 * turns one entry into the line the list shows.
 */
#include "aceFileList.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "vek_exception.h"

bool bIsAceFileName(const std::string& soName) {
  // A name passes only when it contains ".ace" somewhere and ends in none of the endings below:
  // "x.ace.1" passes, while "x.ace.wrk" and "x.ace.log" do not.
  if (soName.find(".ace") == std::string::npos) return false;
  static const char* const aszEndings[] = {".wrk",   ".out",
                                           ".err",   ".aview",
                                           ".fasta", ".unpadded_transfer_table",
                                           ".log"};
  for (const char* szEnding : aszEndings) {
    const size_t nEnding = strlen(szEnding);
    // The size check keeps compare from starting before the first character when the name is
    // shorter than the ending.
    if (soName.size() >= nEnding && soName.compare(soName.size() - nEnding, nEnding, szEnding) == 0)
      return false;
  }
  return true;
}

std::vector<filenamePlus> aGetListOfAceFiles(const std::string& soDirectory,
                                             void (*pfnReportError)(const std::string&)) {
  std::vector<filenamePlus> aFiles;
  aFiles.reserve(30);
  DIR* pDir = opendir(soDirectory.c_str());
  if (!pDir)
    throw InputDataError(RWCString("could not open directory ") + soDirectory.c_str() +
                         "\n(File 'filePopupAndGetAceFilename.cpp', line 132)");
  while (const dirent* pEntry = readdir(pDir)) {
    const std::string soName = pEntry->d_name;
    if (!bIsAceFileName(soName)) continue;
    filenamePlus file;
    file.soName = soName;
    const std::string soPath = soDirectory + "/" + soName;
    // Each entry is stat'ed by its path under soDirectory. On failure, errno's text and number are
    // reported and the entry is dropped, so every listed file has a modification time.
    if (stat(soPath.c_str(), &file.stat_) != 0) {
      const int nError = errno;
      if (pfnReportError)
        pfnReportError("error trying to get date/time for file " + soName + " error = " +
                       strerror(nError) + " (" + std::to_string(nError) + ")");
      continue;
    }
    aFiles.push_back(file);
  }
  closedir(pDir);
  // The stable sort keeps readdir's order among files modified in the same second.
  std::stable_sort(aFiles.begin(), aFiles.end(), [](const filenamePlus& a, const filenamePlus& b) {
    return a.stat_.st_mtime > b.stat_.st_mtime;
  });
  return aFiles;
}

std::string soAceFileListItem(const filenamePlus& file) {
  char szTime[100];
  struct tm tmLocal {};
  localtime_r(&file.stat_.st_mtime, &tmLocal);
  strftime(szTime, sizeof(szTime), "%H:%M:%S %e-%h-%Y", &tmLocal);
  return std::string(szTime) + "    " + file.soName;
}
