#ifndef FILENAME_H
#define FILENAME_H

#include "rwcstring.h"

// A path held as a string. The parts (directory, base name, extension,
// version) are taken from the text alone; the questions to the file system
// follow symbolic links. A numbered version is the name, a dot and digits:
// proj.ace.1, proj.ace.2, ...
class FileName : public RWCString {
 public:
  FileName() {}
  FileName(const char* sz) : RWCString(sz) {}
  FileName(const char* sz, size_t nLength) : RWCString(sz, nLength) {}
  FileName(const RWCString& so) : RWCString(so) {}
  FileName(const RWCSubString& sub) : RWCString(sub) {}
  FileName(const FileName& fil) = default;
  FileName& operator=(const FileName& fil) = default;

  // Parts of the name.
  RWCString soGetDirectory() const;            // "./" when there is no "/"
  RWCString soGetDirectoryMaybeNull() const;   // "" when there is no "/"
  RWCString soGetBasename() const;
  RWCString soGetBasenameWithoutExtension() const;
  RWCString soGetBasenameWithoutVersion() const;
  RWCString soGetExtension() const;
  int nGetVersion() const;                     // -1 when the name has none
  RWCString soGetReadNameFromPhdFileName() const;

  // Derived names.
  FileName filGetNextVersion() const;
  FileName filFindOneHigherThanHighestVersion(const FileName& filDirectory, int nMin) const;
  FileName filFindOneHigherThanHighestVersion2(const FileName& filDirectory, int nMin,
                                               int& nVersion) const;
  FileName filFindOneHigherThanHighestVersion3() const;
  FileName filThisOrOneHigherThanHighestVersion(const FileName& filDirectory) const;
  FileName filReplaceExtension(const RWCString& soExtension) const;
  RWCString soGetProjectFromAceFilename() const;
  RWCString soGetProjectBeforeEditDir() const;
  FileName filGetFullPathname() const;
  void makeLegalLinuxFilename();

  // Questions to the file system.
  bool bFileByThisNameExists() const;
  bool bFileExistsAndGetInode(unsigned long& ulInode) const;
  bool bIsExecutable() const;
  long lGetFileSize() const;
  bool bCreateFile() const;
};

#endif
