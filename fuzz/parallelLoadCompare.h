#ifndef FUZZ_PARALLELLOADCOMPARE_H
#define FUZZ_PARALLELLOADCOMPARE_H

// What the parallel-load fuzz targets share: the project's fuzz.ace loaded
// and saved on a number of threads, described as text (the messages, the
// reads' phd data and the saved file), and the check that several threads
// give what one gives.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <set>
#include <string>

#include "assembly.h"
#include "contig.h"
#include "fileReadAhead.h"
#include "fuzzSupport.h"
#include "locatedFragment.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "tagTypes.h"
#include "wholeReadItem.h"

inline std::string soDescribe(Assembly& assembly) {
  std::ostringstream os;
  for (int nContig = 0; nContig < assembly.dapContigs_.length(); ++nContig) {
    Contig* pContig = assembly.dapContigs_[nContig];
    os << "CO " << pContig->soGetName().data() << " " << pContig->length() << "\n";
    for (int nRead = 0; nRead < pContig->nGetNumberOfFragsInContig(); ++nRead) {
      LocatedFragment* p = pContig->apLocatedFragment_[nRead];
      os << p->soGetName().data() << " " << p->bPHDRead_ << " " << p->bPHDHasTraceArrayIndexes_ << " "
         << p->nTraceArrayMinIndex_ << " " << p->nTraceArrayMaxIndex_ << " [" << p->soChemistry_.data() << "] ["
         << p->soDye_.data() << "] [" << p->soCallMethod_.data() << "] " << p->nQualityLevels_ << " "
         << p->nReadType_ << " [" << p->soTemplateName_.data() << "] [" << p->soPhdBallFilename_.data() << "]\n";
      for (int n = 1; n <= p->length(); ++n) os << (*p)[n].cGetBase() << int((*p)[n].ucGetQuality());
      os << "\n" << p->cWhichPeakPositionsAreUsed_;
      for (int n = 1; n <= p->nGetNumberOfPointPositions(); ++n) os << " " << p->nGetPointPos(n);
      os << "\n";
      for (int n = 0; n < p->aWholeReadItems_.length(); ++n) os << p->aWholeReadItems_[n]->soGetBlockText().data();
      for (int n = 0; n < p->aTags_.length(); ++n)
        os << "tag " << p->aTags_[n]->soType_.data() << " " << p->aTags_[n]->nPaddedConsPosStart_ << "\n";
      if (p->pSeqOmbryCalledBases_) os << "calls " << p->pSeqOmbryCalledBases_->length() << "\n";
    }
  }
  return os.str();
}
// A load adds the tag types it did not know for the rest of the session;
// each load compared here starts from the types known before the first.
inline void forgetTagTypesAddedSince(const std::set<tagType*>& aBefore) {
  RWTPtrSortedVector<tagType>& a = tagTypes::pGlobalTagTypes_->dapTagTypes_;
  for (int n = a.length(); n-- > 0;)
    if (!aBefore.count(a[size_t(n)])) delete a.removeAt(size_t(n));
}

// The messages of a load and a save, the assembly and the saved file.
inline std::string soLoadAndSave(unsigned nThreads, size_t nChunkBytes) {
  std::set<tagType*> aTypesBefore;
  for (int n = 0; n < tagTypes::pGlobalTagTypes_->dapTagTypes_.length(); ++n)
    aTypesBefore.insert(tagTypes::pGlobalTagTypes_->dapTagTypes_[size_t(n)]);
  setenv("SORVEL_THREADS", std::to_string(nThreads).c_str(), 1);
  fileReadAhead::setChunkBytes(nChunkBytes);
  sorvelParameters::pGlobalSorvelParameters_->nNumberOfErrors_ = 0;
  const std::string soSaved = soFuzzPath("saved.ace");
  unlink(soSaved.c_str());
  std::string soResult;
  fflush(stdout);
  fflush(stderr);
  FILE* pTemp = tmpfile();
  const int nOut = dup(1), nErr = dup(2);
  dup2(fileno(pTemp), 1);
  dup2(fileno(pTemp), 2);
  try {
    Assembly assembly(soFuzzPath("fuzz.ace").c_str(), false, true);
    soResult = soDescribe(assembly);
    assembly.saveToFile(soSaved.c_str(), false);
  } catch (const ExceptionBase& e) {
    soResult += std::string("failed: ") + e.soMessage_.data() + "\n";
  } catch (const fuzzEndOfProcess& e) {
    soResult += "ended: " + std::to_string(e.nStatus) + "\n";
  }
  fflush(stdout);
  fflush(stderr);
  dup2(nOut, 1);
  dup2(nErr, 2);
  close(nOut);
  close(nErr);
  rewind(pTemp);
  char a[4096];
  std::string soMessages;
  for (size_t n; (n = fread(a, 1, sizeof(a), pTemp)) > 0;) soMessages.append(a, n);
  fclose(pTemp);
  // the one message that tells a time, which a load crossing a second
  // boundary words differently; the input may quote its words before it,
  // so every line that holds them loses its rest
  const std::string soTime = "Finished setting quality values in ";
  for (size_t nAt = 0; (nAt = soMessages.find(soTime, nAt)) != std::string::npos;) {
    const size_t nEnd = soMessages.find('\n', nAt);
    soMessages.erase(nAt + soTime.size(), nEnd == std::string::npos ? std::string::npos : nEnd - nAt - soTime.size());
    nAt += soTime.size();
  }
  if (FILE* pSaved = fopen(soSaved.c_str(), "r")) {
    soResult += "saved:\n";
    for (size_t n; (n = fread(a, 1, sizeof(a), pSaved)) > 0;) soResult.append(a, n);
    fclose(pSaved);
  }
  unsetenv("SORVEL_THREADS");
  fileReadAhead::setChunkBytes(0);
  forgetTagTypesAddedSince(aTypesBefore);
  return soMessages + "----\n" + soResult;
}

// Loads and saves on one thread, then on four with chunks of a size
// fitting nSize and of 997 bytes; aborts, with both sides, on a difference.
inline void requireSameOnSeveralThreads(size_t nSize) {
  const std::string soOne = soLoadAndSave(1, 0);
  for (size_t nChunkBytes : {std::max<size_t>(61, nSize / 40), size_t(997)}) {
    const std::string soMany = soLoadAndSave(4, nChunkBytes);
    if (soMany != soOne) {
      fprintf(stderr, "one thread and four (chunks of %zu bytes) differ\n--- one thread:\n%s\n--- four:\n%s\n",
              nChunkBytes, soOne.c_str(), soMany.c_str());
      abort();
    }
  }
}

#endif
