/*
 * Helpers for the load and save tests. workIn changes the working directory for one scope, and
 * installLoadSaveTestTagTypes makes every tag type valid. soMakeSampleProject runs the
 * sample-project maker and gives back the project's edit_dir. soDescribeAssembly turns an
 * Assembly's contigs, reads, tags and items into text, and pLoad builds an Assembly from a path
 * for that purpose.
 */
#ifndef FORMATS_LOADSAVETESTSUPPORT_H
#define FORMATS_LOADSAVETESTSUPPORT_H

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "formatsTestSupport.h"
#include "locatedFragment.h"
#include "tag.h"
#include "tagType.h"
#include "wholeReadItem.h"

// Works in a directory for the life of the object.
class workIn {
 public:
  // When getcwd fails the directory to return to is ".", so the destructor stays where it is. When
  // chdir fails, bOk() is false and the directory is unchanged.
  explicit workIn(const std::string& soDir) {
    char sz[4096];
    soOld_ = getcwd(sz, sizeof(sz)) ? sz : ".";
    bOk_ = chdir(soDir.c_str()) == 0;
  }
  ~workIn() {
    if (chdir(soOld_.c_str()) != 0) perror("chdir");
  }
  // Copying is deleted so the old directory is restored exactly once.
  workIn(const workIn&) = delete;
  workIn& operator=(const workIn&) = delete;
  bool bOk() const { return bOk_; }

 private:
  std::string soOld_;
  bool bOk_ = false;
};

inline void installLoadSaveTestTagTypes() {
  // pFormatsTestParameters sets the tag hook to three types only on its first call. Calling it
  // here first keeps that call from later replacing the accept-everything hook below.
  pFormatsTestParameters();
  // the generated projects use the built-in tag types
  getTagHooks().pfnIsAValidTagType = [](const RWCString&) { return true; };
}

// Makes a sample project under soDir; returns its edit_dir.
inline std::string soMakeSampleProject(const std::string& soDir, const std::string& soArguments) {
  int nStatus = 0;
  // The status is the shell's, and an empty string means the project could not be made. soDir is
  // single-quoted for the shell.
  soRunCommand(std::string(MAKE_SAMPLE_PROJECT) + " --out '" + soDir + "' --no-chromats " + soArguments +
                   " >/dev/null 2>&1",
               nStatus);
  return nStatus == 0 ? soDir + "/edit_dir" : "";
}

inline const char* szSampleAce() { return "sample.fasta.screen.ace.1"; }

// Everything a saved file must keep, as text, so that two assemblies can be
// compared in one assertion. Reads are listed by name. Without
// bCurrentFormatOnly the reads' file names and tags and the whole-assembly
// items are left out: the old format does not keep them all.
inline std::string soDescribeAssembly(Assembly& assembly, bool bCurrentFormatOnly = true) {
  std::ostringstream os;
  os << "contigs " << assembly.dapContigs_.length() << "\n";
  for (int nContig = 0; nContig < assembly.dapContigs_.length(); ++nContig) {
    Contig* pContig = assembly.dapContigs_[nContig];
    os << "CO " << pContig->soGetName().data() << " " << pContig->length() << " "
       << (pContig->bComplemented_ ? "C" : "U") << "\n";
    // Bases are numbered from 1 to length, each written with its quality right after it.
    for (int n = 1; n <= pContig->length(); ++n)
      os << (*pContig)[n].cGetBase() << int((*pContig)[n].ucGetQuality()) << " ";
    os << "\n";
    std::vector<LocatedFragment*> aReads;
    for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n) aReads.push_back(pContig->apLocatedFragment_[n]);
    // Sorting by name makes the text independent of the order of the reads in the contig.
    std::sort(aReads.begin(), aReads.end(),
              [](LocatedFragment* a, LocatedFragment* b) { return a->soGetName() < b->soGetName(); });
    for (LocatedFragment* p : aReads) {
      os << "RD " << p->soGetName().data() << " " << (p->bComplemented_ ? "C" : "U") << " " << p->nGetAlignStart()
         << " q " << p->bNoHighQualitySegment_ << " " << p->nQualityClipStart_ << " " << p->nQualityClipEnd_
         << " a " << p->bWholeReadUnaligned_ << " " << p->nAlignClipStart_ << " " << p->nAlignClipEnd_ << " ["
         << p->soChromatFilename_.data() << "] [" << p->soPHDTimeStamp_.data() << "]";
      // The phd file name and version are compared only for the current format.
      if (bCurrentFormatOnly) os << " [" << p->soPHDFilename_.data() << "] v" << p->nVersion_;
      os << "\n";
      for (int n = 1; n <= p->length(); ++n) os << (*p)[n].cGetBase() << int((*p)[n].ucGetQuality()) << " ";
      os << "\n";
      for (int n = 0; bCurrentFormatOnly && n < p->aTags_.length(); ++n) {
        tag* pTag = p->aTags_[n];
        os << "RT " << pTag->soType_.data() << " " << pTag->nPaddedConsPosStart_ << " " << pTag->nPaddedConsPosEnd_
           << " [" << pTag->soComment_.data() << "]\n";
      }
    }
    for (int n = 0; n < pContig->aConsensusTags_.length(); ++n) {
      tag* pTag = pContig->aConsensusTags_[n];
      os << "CT " << pTag->soType_.data() << " " << pTag->soSource_.data() << " " << pTag->nPaddedConsPosStart_
         << " " << pTag->nPaddedConsPosEnd_ << " " << pTag->soDate_.data() << " [" << pTag->soComment_.data()
         << "] [" << pTag->soMiscData_.data() << "] " << pTag->nID_ << "\n";
    }
  }
  // bCurrentFormatOnly in the loop condition skips the whole-assembly items for the old format.
  for (int n = 0; bCurrentFormatOnly && n < assembly.apWholeAssemblyItems_.length(); ++n) {
    const wholeAssemblyItem* p = assembly.apWholeAssemblyItems_[n];
    os << "WA " << p->soType_.data() << " " << p->soSource_.data() << " " << p->soDate_.data() << " ["
       << p->soData_.data() << "]\n";
  }
  return os.str();
}

inline std::unique_ptr<Assembly> pLoad(const std::string& soPath) {
  // The caller owns the Assembly, which is deleted with the unique_ptr.
  return std::unique_ptr<Assembly>(new Assembly(soPath.c_str(), false, false));
}

#endif
