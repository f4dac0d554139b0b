#ifndef PELORUNPRIMERSERVICES_H
#define PELORUNPRIMERSERVICES_H

// What the custom-primer search of automatic finishing needs of the primer
// engine: the engine's own functions, held here so that a test can put
// others in their place.

struct primerType;
class Contig;

struct pelorunPrimerServices {
  // every candidate whose 3' end is at the position (a buffer of the
  // calling thread that its next call overwrites)
  void (*pfnCreatePrimerCandidatesWith3PrimeEnd)(Contig* pContig, int nUnpaddedPos, bool bTopStrand,
                                                 primerType*& pCandidates, int& nCandidates,
                                                 bool& bSomeAcceptable) = nullptr;
  primerType* (*pfnFindShortestAcceptablePrimer)(primerType* pCandidates, int nCandidates) = nullptr;
  bool (*pfnPrimerHasMatchesElsewhere)(primerType* p, bool bTopStrand, bool bWholeCloneTemplate) = nullptr;
  bool (*pfnPrimerHasMatchesAgainstSequencesInFile)(primerType* p, bool bWholeCloneTemplate) = nullptr;
  void (*pfnCopyPrimerMatchesFromShorterToLongerPrimers)(primerType* p, int n, bool bTopStrand) = nullptr;
  void (*pfnWhichPrimersHaveAcceptableMeltingTemp)(primerType* p, int n, bool& bSomeAcceptable) = nullptr;
  void (*pfnWhichPrimersHaveAcceptableSelfMatch)(primerType* p, int n, bool& bSomeAcceptable) = nullptr;
  void (*pfnCheckPrimersForMononucleotideRepeats)(primerType* p, int n, int& nAcceptable) = nullptr;
  void (*pfnCheckPrimersForACGT)(primerType* p, int n, int& nAcceptable) = nullptr;

  bool bInstalled() const {
    return pfnCreatePrimerCandidatesWith3PrimeEnd && pfnFindShortestAcceptablePrimer && pfnPrimerHasMatchesElsewhere &&
           pfnPrimerHasMatchesAgainstSequencesInFile && pfnWhichPrimersHaveAcceptableMeltingTemp &&
           pfnWhichPrimersHaveAcceptableSelfMatch && pfnCheckPrimersForMononucleotideRepeats && pfnCheckPrimersForACGT;
  }
};

pelorunPrimerServices& getPelorunPrimerServices();

#endif
