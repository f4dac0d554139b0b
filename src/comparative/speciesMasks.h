#ifndef SPECIESMASKS_H
#define SPECIESMASKS_H

// The vocabulary the comparative report's analyses share: species codes and
// the 8-bit masks of sets of species, the rule that says whether a set of
// species is enough to use a column, the combined base of a species' forward
// and reverse reads, the check that the acceptable species agree with the
// consensus at a flanking column, the removal of consensus columns that hold
// only pads, and the CpG dinucleotide table.

#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class autoReport;
class Contig;
class LocatedFragment;

// PPan 1, PTro 2, GGor 4, PPyg 8, MMul 16 by exact equality; 0 otherwise
// (HSap included).
unsigned char ucGetMaskForSpecies(const RWCString& soSpecies);

// The places (from 1) of the five primates in the report's species list:
// the species at place p carries the mask bit 1 << (p - 1).
const int nPPan = 1;
const int nPTro = 2;
const int nGGor = 3;
const int nPPyg = 4;
const int nMMul = 5;

// Whether the species of the mask are enough to use a column, by the rule of
// sorvel.autoReportAllNeededSpeciesCode (1, 2 or 3; another code is refused
// when the report starts, see checkAllNeededSpeciesCode).
bool bAllNeededSpecies(unsigned char ucMask);
// Refuses a rule code other than 1, 2 and 3 with an input error.
void checkAllNeededSpeciesCode();
// The same question under rule 1, whatever the setting says.
bool bAllNeededSpeciesFixedRule(unsigned char ucMask);

// Whether every species of the running report's list whose bit is in the
// mask shows, in the column base string, the string's first character (the
// consensus base). A disagreement is reported on the output file and on
// standard error.
bool bCheckThatFlankingBasesAgree(const RWCString& soColumnOfBases, unsigned char ucAcceptableSpecies);

// The two-tier combined base of one species' forward and reverse reads at a
// column (either read may be absent, and so may its single-signal array).
// Returns the strict tier's verdict; bFlanking tells whether the column may
// serve as a flank. cBase and nQuality hold what the deciding tier found.
bool bGetCombinedReadAtBase3(bool bAddQualities, LocatedFragment* pForwardRead,
                             VEKValOrderedOffsetVector<char>* pForwardReadSingleSignalArray,
                             LocatedFragment* pReverseRead,
                             VEKValOrderedOffsetVector<char>* pReverseReadSingleSignalArray, int nConsPos,
                             char& cBase, int& nQuality, bool& bFlanking);

// The combined base of one species' forward and reverse reads at a column
// (either read may be missing): usable reads are aligned, in their
// high-quality segments and single-signal there; two agreeing bases give
// their summed quality, capped at 90; the result is true when the quality
// reaches sorvel.qualityThresholdForFindingHighQualityDiscrepancies. On
// false, base and quality are written only when the quality fell short.
bool bGetCombinedReadAtBase(LocatedFragment* pForwardRead, VEKValOrderedOffsetVector<char>* pForwardReadSingleSignalArray,
                            LocatedFragment* pReverseRead, VEKValOrderedOffsetVector<char>* pReverseReadSingleSignalArray,
                            int nConsPos, char& cBase, int& nQuality);
// The same, for a column under test (mode 'n') or a flanking column (mode
// 'f': the single-signal test only when
// sorvel.autoReportFlankingBasesMustBeSingleSignal is on, and the threshold
// sorvel.autoReportMinimumQualityOfFlankingBases), saying why a base was
// refused: 'e' accepted, 'q' quality too low, 'd' equal qualities of
// different bases, 'm' not single-signal, 'l' outside the high-quality
// segment, 'u' not aligned. At least one read must be given.
bool bGetCombinedReadAtBaseAndReportProblem(char cMode, LocatedFragment* pForwardRead,
                                            VEKValOrderedOffsetVector<char>* pForwardReadSingleSignalArray,
                                            LocatedFragment* pReverseRead,
                                            VEKValOrderedOffsetVector<char>* pReverseReadSingleSignalArray,
                                            int nConsPos, char& cBase, int& nQuality, char& cProblem);

// The forward and reverse reads of a species among candidate reads: a name
// containing the code and ending ".f" is the forward read, any other name
// containing it the reverse read; the last of several wins.
void findForwardAndReverseReads(const RWCString& soSpecies, const RWTPtrOrderedVector<LocatedFragment>& aCandidates,
                                LocatedFragment*& pForward, LocatedFragment*& pReverse);

// Removes the consensus columns where the human read has a pad and no
// species keeps the column (see the comparative report's notes), from the
// contig and from every single-signal array. The human read must be aligned
// at every column (checked first: contigSkipped, nothing changed).
void deleteColumnsOfPads(Contig* pContig, bool bAddQualities, autoReport* pReport, LocatedFragment* pHumanRead,
                         RWTPtrOrderedVector<LocatedFragment>& aCandidateReads,
                         RWTPtrOrderedVector<LocatedFragment>& aReadsWithSingleSignalArrays,
                         RWTPtrOrderedVector<VEKValOrderedOffsetVector<char>>& aSingleSignalArrays);

// Refuses the contig (contigSkipped) unless the human read is aligned at
// every column 1..L; the message names the first column where it is not.
// For the analyses that may refuse such a contig.
void requireHumanReadAlignedEverywhere(Contig* pContig, LocatedFragment* pHumanRead);
// The same as a failed assertion (ProgramLogicError), which ends the report
// run; the message names the read, the contig and the first such column.
// For the analyses whose rules assert it.
void assertHumanReadAlignedEverywhere(Contig* pContig, LocatedFragment* pHumanRead);

// A read of the species' combined bases: named code + ".comb", first base at
// consensus position 1, one base 'n' of quality 0 per padded column. Never
// added to the contig.
LocatedFragment* pMakeCombinedRead(Contig* pContig, const RWCString& soSpecies);

// ---- CpG table ----
extern unsigned char cCpGMatrix[256][256];
// All cells 0, then ['c']['g'] 1, ['t']['g'] 2, ['c']['a'] 4.
void setCpGMatrix();
// A CpG-family difference between two three-base windows at the left or at
// the right dinucleotide.
bool bIsCpG(char a1, char a2, char a3, char b1, char b2, char b3);

#endif
