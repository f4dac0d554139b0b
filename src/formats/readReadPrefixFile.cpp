/*
 * Reads the read-prefix file line by line through a phdLineBuffer, splits each line into read
 * name, prefix and colour-name tokens, and stores them on the matching read. Reads are found
 * through the caller's findRead; an empty findRead finds nothing, so every line then only warns.
 */
#include "readReadPrefixFile.h"

#include <cstdio>
#include <iostream>

#include "fopenForReading.h"
#include "locatedFragment.h"
#include "phdReaderState.h"
#include "rwctokenizer.h"
#include "sorvelParameters.h"

void readAndProcessReadPrefixFile(const std::function<LocatedFragment*(const RWCString&)>& findRead) {
  sorvelParameters* pCP = pGetPhdReaderParameters();
  const RWCString soFile = pCP->filReadPrefixesFile_;
  FILE* pFile = fopenForReading(soFile.data());
  if (!pFile) {
    std::cerr << "no sorvel.readPrefixesFile: " << soFile.data() << " that's ok" << std::endl;
    return;
  }
  // Closes the file on every way out, including an exception thrown by findRead or the colour
  // hook.
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } closeFile{pFile};

  GuiColorText* (*pfnColor)(const RWCString&) = getPhdReaderHooks().pfnGetReadPrefixColor;
  phdLineBuffer line;
  while (line.bRead(pFile)) {
    RWCTokenizer tokNext(RWCString(line.sz()));
    const RWCString soReadName = tokNext();
    const RWCString soPrefix = tokNext();
    const RWCString soColor = tokNext();
    LocatedFragment* pRead = findRead ? findRead(soReadName) : nullptr;
    if (!pRead) {
      std::cerr << "Warning:  read " << soReadName.data() << " in file " << soFile.data()
                << " does not exist in assembly " << std::endl;
      continue;
    }
    // A read that already has a prefix is left unchanged and reported as repeated.
    if (!pRead->soReadPrefix_.isNull()) {
      std::cerr << "Warning:  read " << soReadName.data() << " is twice in file " << soFile.data()
                << std::endl;
      continue;
    }
    // A line with no prefix token takes the configured default prefix.
    pRead->soReadPrefix_ = soPrefix.isNull() ? pCP->soDefaultReadPrefix_ : soPrefix;
    pRead->soReadPrefixColorName_ = soColor;  // empty: the default colour
    // an empty name asks the windows for the default colour record
    pRead->pReadPrefixColor_ = pfnColor ? pfnColor(soColor) : nullptr;
  }
}
