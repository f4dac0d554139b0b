#ifndef SNPCODES_H
#define SNPCODES_H

// The code alphabet of SNP-annotated chromosomes: A C G T for the reference
// base, n for a reference N, the IUPAC letters M R W S Y K V H D B N for
// two to four bases (lower case when the reference base falls later in the
// set), E F I J for a deleted A C G T and e f i j for an inserted one. The
// tables are indexed by the character's byte value; fill them with the
// seven set functions, in the order listed, before any use.

#include <string>

// In a namespace of their own: the model has tables of similar names for
// its consensus letters.
namespace snpCodes {

const unsigned char ucNOT_INSERTION_BASE = 2;
const int nAmbiguityCodeFromNumberTableSize = 16;

extern char cAmbiguityTable[256][256];
extern char cInsertionTable[256];
extern char cDeletionTable[256];
extern unsigned char ucIfInsertionTable[256];
extern bool bIsModifiedTable[256];
extern bool bIsDeletion[256];
extern int nAmbiguityCodeToNumber[256];
extern char cAmbiguityCodeFromNumber[nAmbiguityCodeFromNumberTableSize];

void setAmbiguityTable();
void setAmbiguityCodeTables();
void setInsertionTable();
void setDeletionTable();
void setIfInsertionTable();
void setIsModifiedTable();
void setIsDeletionTable();

// All seven, in that order.
void setSnpCodeTables();

inline bool bIsModified(char c) { return bIsModifiedTable[(unsigned char)c]; }
inline bool bIsDeletionLetter(char c) { return bIsDeletion[(unsigned char)c]; }

// The letter of one single-base record: cReference (upper case) and the
// alleles soAlleles (upper case, no slashes, on the chromosome's strand),
// the reference among them. Three or more alleles that are not one of the
// IUPAC sets throw InputDataError naming soRecordLine.
char cCodeOfSingleBaseRecord(char cReference, const std::string& soAlleles, const std::string& soRecordLine);

// The letter to keep where cOldBase stands when a record with letter
// cNewBase over the reference base cReference arrives; bCombined tells
// whether the two were merged.
char cCombineBases(char cOldBase, char cNewBase, char cReference, bool& bCombined);

}  // namespace snpCodes

#endif
