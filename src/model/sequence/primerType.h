#ifndef PRIMERTYPE_H
#define PRIMERTYPE_H

#include <vector>

// The 4-mer match table of one strand of a contig (or of a screening
// sequence), and the primer candidate record. Both are plain records: the
// table's storage is allocated with malloc by its builders and released by
// Contig::freeContigMatchTables.

class Contig;
class subcloneTTemplate;

struct blockOfLocationsOfA4Mer {
  int nCount_;         // 0..10
  int nLocations_[10];  // 1-based positions of the first base of each occurrence
  blockOfLocationsOfA4Mer* pNext_;
};

struct contigMatchTablesStruct {
  blockOfLocationsOfA4Mer aFirstBlocks_[256];
  blockOfLocationsOfA4Mer* pCurrentBlock_[256];  // the last block of each chain
  int nLength_;
  char* pBases_;                // nLength_ bases (and one byte more)
  unsigned char* pQualities_;  // one per base; null for screening sequences
  // A contig's two tables share a number that every rebuild makes new, so
  // that a primer made from older tables is known as such even when the
  // new tables happen to lie where the old ones did. 0 for screening tables.
  unsigned long nGeneration_;
  // every block after the first of each chain, in one allocation made by
  // setMatchLookupTable (null when none); freeing it frees the chains.
  // A chain's further blocks lie next to each other in it, from
  // nFirstSlabBlock_ on, all full but the last.
  blockOfLocationsOfA4Mer* pBlockSlab_;
  int nChainLength_[256];    // the occurrences of each 4-mer
  int nFirstSlabBlock_[256];
};

// Frees the chain blocks of a table (not the table, bases or qualities).
void freeMatchLookupTable(contigMatchTablesStruct* pTable);

// The block of the chain of nCode that holds its first location at or
// after nLocation, with that location's index in the block; null when the
// chain has none. The chains are in increasing position, so a search of a
// window starts here and stops past the window's end: its cost follows the
// occurrences in the window, not the length of the sequence.
const blockOfLocationsOfA4Mer* pFirstBlockAtOrAfter(const contigMatchTablesStruct* pTable, int nCode,
                                                    int nLocation, int& nIndexInBlock);

// Primer rejection reasons that the contig's problems array gives.
const unsigned int nPrimerInSingleSubcloneRegion = 9;
const unsigned int nPrimerAtHighQualityDiscrepancy = 10;
const unsigned int nPrimerAtUnalignedHighQualityRegion = 11;

struct primerType {
  char* pBases_ = nullptr;  // the 5' base inside the strand table's bases; not terminated
  unsigned char* pQualities_ = nullptr;
  contigMatchTablesStruct* pContigMatchTables_ = nullptr;
  unsigned long nMatchTablesGeneration_ = 0;  // of the tables it was made from
  Contig* pContig_ = nullptr;
  int nUnpaddedStart_ = 0;
  int nPrimerLength_ = 0;
  int nUnpaddedEnd_ = 0;
  bool bTopStrandNotBottomStrand_ = true;
  double dMeltingTemperature_ = 0.0;
  unsigned char ucMinQuality_ = 0;
  unsigned char ucMinQualityOf3PrimeEnd_ = 0;
  int n3Prime4MerCode_ = 0;
  int nScoreOfStickiestFalseMatch_ = 0;
  Contig* pContigOfStickiestFalseMatch_ = nullptr;
  int nUnpaddedStartOfStickiestFalseMatch_ = 0;
  bool bStickiestFalseMatchOnComplementedStrand_ = false;
  int nScoreOfStickiestSelfMatch_ = 0;
  int nSelfMatchOffsetOfComplementedPrimer_ = 0;
  int nSelfMatchPosOf3PrimeSubOligo_ = 0;
  int nScoreOfStickiestScreenMatch_ = 0;
  int nScreenSequenceOfStickiestMatch_ = 0;
  int nScreenPosOfStickiestMatch_ = 0;
  bool bScreenMatchOnComplementedSequence_ = false;
  int nLongestMononucleotideRepeat_ = -1;
  bool bAcceptable_ = true;
  unsigned int nWhyNotAcceptable_ = 0;
  int nUnpaddedDistanceFromCursor_ = 0;
  subcloneTTemplate* pSubcloneTemplates_[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};

// The 4-mer code of four bases (the leftmost first): n(b0) + 4 n(b1) +
// 16 n(b2) + 64 n(b3) with the base-number table.
int n4MerCode(const char* pBases);

// Builds the 4-mer index of a table whose bases and length are set. An
// allocation failure is a ProgramLogicError.
void setMatchLookupTable(contigMatchTablesStruct* pTable);

// The position-weighted score table of the primer being searched: +3 for a
// matching g or c, +2 for a matching a or t, -6 for a mismatch. It is
// made when a score below first needs it.
const int nMaxPrimerLengthForScoring = 300;
extern thread_local int nPrimerFalseMatchScoreArray[nMaxPrimerLengthForScoring][4];
void setPrimerFalseMatchScoreArray(primerType* pPrimer);

// The best running sum of the score table laid against szSubject (the base
// facing the primer's 5' base first), summed from the primer's 3' end; the
// position where it was reached goes to nBestPos.
int nFindScoreOfMatch(int nLength, char* szSubject, int& nBestPos);
// The same score when it exceeds nFloor; otherwise some value no greater
// than nFloor (never less than the score of the 3'-terminal four bases). It
// stops as soon as the bases left cannot lift the running sum above nFloor,
// which is all a search for the stickiest match needs.
int nFindScoreOfMatchAbove(int nLength, const char* szSubject, int nFloor);

#endif
