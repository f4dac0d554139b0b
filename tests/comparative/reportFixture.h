#ifndef REPORTFIXTURE_H
#define REPORTFIXTURE_H

// Hand-made contigs in an assembly of their own, a report over them with
// its output going to a temporary file, and the settings a test changes
// restored afterwards.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembly.h"
#include "autoReport.h"
#include "baseTables.h"
#include "contig.h"
#include "modelParameters.h"
#include "modelServices.h"
#include "sorvelParameters.h"

// Qualities written one character per base: a digit d is 10 d, and a few
// letters stand for the values the report treats specially.
inline unsigned char ucQualityOfCode(char c) {
  switch (c) {
    case 'E': return 98;   // edited low
    case 'H': return 99;   // edited high
    case 'X': return 100;
    case 'h': return 45;
    case 'l': return 12;
    case 'm': return 14;
    case 'n': return 15;
    default: return (unsigned char)((c - '0') * 10);
  }
}

inline std::string& sFixturePhdDir() {
  static std::string s;
  return s;
}
inline RWCString soFixturePhdDir() { return RWCString(sFixturePhdDir().c_str()); }

class reportFixture {
 public:
  std::string sDir;  // a private directory: phd_dir and the files a test writes
  std::unique_ptr<Assembly> pAssembly;
  std::vector<std::unique_ptr<Contig>> aContigs;
  std::vector<std::unique_ptr<LocatedFragment>> aReads;
  autoReport report{FileName("/data/hs7-22/edit_dir/test.ace.1")};
  std::vector<std::function<void()>> aRestore;
  FILE* pOut = nullptr;
  FILE* pOldOut = nullptr;
  RWCString (*pOldPhdDir)() = nullptr;
  bool bHadTmpDir = false;
  std::string sOldTmpDir;

  static void removeTree(const std::string& s) {
    if (DIR* p = opendir(s.c_str())) {
      while (const dirent* e = readdir(p)) {
        const std::string sName = e->d_name;
        if (sName == "." || sName == "..") continue;
        const std::string sPath = s + "/" + sName;
        if (e->d_type == DT_DIR)
          removeTree(sPath);
        else
          unlink(sPath.c_str());
      }
      closedir(p);
    }
    rmdir(s.c_str());
  }

  // A file in the private directory; returns its path.
  std::string sWriteFile(const std::string& sName, const std::string& sText) {
    const std::string sPath = sDir + "/" + sName;
    std::ofstream(sPath) << sText;
    return sPath;
  }

  reportFixture() {
    setComplementBaseTable();
    setErrorRateFromQuality();
    pOut = tmpfile();
    pOldOut = pModelParameters()->pOutput_;
    pModelParameters()->pOutput_ = pOut;
    pAssembly.reset(new Assembly(FileName("/data/hs7-22/edit_dir/test.ace.1"), false));
    char szTemplate[] = "/tmp/comparativeTestXXXXXX";
    sDir = mkdtemp(szTemplate);
    sFixturePhdDir() = sDir + "/phd_dir";
    mkdir(sFixturePhdDir().c_str(), 0700);
    pOldPhdDir = getModelServices().pfnGetPhdDirectory;
    getModelServices().pfnGetPhdDirectory = soFixturePhdDir;
    // the scratch directory a report run makes goes with the private one
    if (const char* sz = getenv("TMPDIR")) {
      bHadTmpDir = true;
      sOldTmpDir = sz;
    }
    setenv("TMPDIR", sDir.c_str(), 1);
    // the species analyses read every base: no chromatograms are needed
    set(pModelParameters()->bAutoReportFilterSingleSignal_, false);
  }
  ~reportFixture() {
    for (auto it = aRestore.rbegin(); it != aRestore.rend(); ++it) (*it)();
    pModelParameters()->pOutput_ = pOldOut;
    getModelServices().pfnGetPhdDirectory = pOldPhdDir;
    if (pOut) fclose(pOut);
    if (bHadTmpDir)
      setenv("TMPDIR", sOldTmpDir.c_str(), 1);
    else
      unsetenv("TMPDIR");
    removeTree(sDir);
    aContigs.clear();
    aReads.clear();
  }

  // Sets a parameter for the length of the test.
  template <class T>
  void set(T& member, T value) {
    T old = member;
    T* p = &member;
    aRestore.push_back([p, old] { *p = old; });
    member = value;
  }
  void set(RWCString& member, const char* sz) { set(member, RWCString(sz)); }
  void set(FileName& member, const char* sz) { set(member, FileName(sz)); }

  Contig* pAddContig(const char* szName, const char* szConsensus) {
    auto* p = new Contig(RWCString(szName), pAssembly.get());
    RWCString so(szConsensus);
    p->setSequence(so);
    for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = 60;
    p->updateFirstAndLastDisplayableContigPos();
    p->setUnpaddedPositionsArray();
    aContigs.emplace_back(p);
    pAssembly->addContig(p);
    return p;
  }

  // A read from consensus position nStart on, aligned and of high quality
  // over its whole length; szQualities ("" for all 50) one code per base.
  LocatedFragment* pAddRead(Contig* pContig, const char* szName, const char* szBases, int nStart,
                            bool bComplemented = false, const char* szQualities = "") {
    auto* p = new LocatedFragment(RWCString(szName), bComplemented, pContig, nStart);
    RWCString so(szBases);
    p->setSequence(so);
    const std::string sQ(szQualities);
    for (int n = 1; n <= p->length(); ++n)
      (*p)[n].ucQuality_ = sQ.empty() ? 50 : ucQualityOfCode(sQ[(size_t)n - 1]);
    p->nQualityClipStart_ = p->nAlignClipStart_ = nStart;
    p->nQualityClipEnd_ = p->nAlignClipEnd_ = p->nGetAlignEnd();
    p->bNoHighQualitySegment_ = false;
    p->bWholeReadUnaligned_ = false;
    aReads.emplace_back(p);
    pContig->addLocatedFragment(p);
    pContig->updateFirstAndLastDisplayableContigPos();
    return p;
  }

  // Runs the sections that are on and returns what they wrote.
  std::string sRun() {
    for (auto& p : aContigs) p->apLocatedFragment_.resort();
    report.parseSpecies();
    report.runSections(pAssembly.get());
    return sWritten();
  }
  // Runs the sections, which must end with the exception E; returns its
  // message.
  template <class E>
  std::string sRunEndingWith() {
    try {
      sRun();
    } catch (const E& e) {
      return e.szGetMessage();
    }
    ADD_FAILURE() << "the sections did not end with the exception expected";
    return "";
  }
  std::string sWritten() {
    fflush(pOut);
    rewind(pOut);
    std::string s;
    char sz[4096];
    size_t n;
    while ((n = fread(sz, 1, sizeof(sz), pOut)) > 0) s.append(sz, n);
    return s;
  }
};

#endif
