#ifndef PRIMERTESTSUPPORT_H
#define PRIMERTESTSUPPORT_H

// Contigs made from unpadded text for the primer tests, in an assembly of
// their own, and a random sequence maker.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../model/settingFor.h"
#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "modelParameters.h"
#include "sorvelParameters.h"

inline void setPrimerBaseTables() {
  setComplementBaseTable();
  setNumberFromBaseTable();
  setNotACGTTable();
  setErrorRateFromQuality();
}

inline std::string sRandomBases(std::mt19937& rng, int nLength) {
  static const char szBases[] = "acgt";
  std::string s((size_t)nLength, 'a');
  for (char& c : s) c = szBases[rng() % 4];
  return s;
}

inline std::string sReverseComplement(const std::string& s) {
  std::string r(s.rbegin(), s.rend());
  for (char& c : r) c = cComplementBase(c);
  return r;
}

// Contigs of an assembly that is never made current; the contigs and the
// assembly live until the process ends, as in a run.
struct primerTestAssembly {
  Assembly* pAssembly;
  primerTestAssembly() : pAssembly(new Assembly(FileName("primerTest.ace"))) { setPrimerBaseTables(); }
  ~primerTestAssembly() { delete pAssembly; }
  primerTestAssembly(const primerTestAssembly&) = delete;
  primerTestAssembly& operator=(const primerTestAssembly&) = delete;
  // every base of quality nQuality; '*' makes a pad column
  Contig* pAddContig(const std::string& sBases, const char* szName, int nQuality = 40) {
    auto* pContig = new Contig((char*)szName, 0, 0, false, nullptr);
    RWCString so(sBases.c_str());
    pContig->setSequence(so);
    for (int n = 1; n <= pContig->length(); ++n) (*pContig)[n].ucQuality_ = (unsigned char)nQuality;
    pContig->updateFirstAndLastDisplayableContigPos();
    pContig->setUnpaddedPositionsArray();
    pContig->setPaddedPositionsArray();
    pAssembly->addContig(pContig);
    pContig->setContigMatchTables();
    return pContig;
  }
};

// The primer limits in use for the length of a test, restored afterwards.
struct primerLimitsFor {
  sorvelParameters saved;
  explicit primerLimitsFor(bool bSequencing) {
    saved.copyPrimerPickingParametersToSelf(pModelParameters());
    pModelParameters()->setParametersForSequencingPrimersNotPCRPrimers(bSequencing);
  }
  ~primerLimitsFor() { pModelParameters()->copyPrimerPickingParametersToSelf(&saved); }
};

#endif
