/*
 * Loads the edits.ace fixture into a process-wide SorVel and gives tests name lookups and a text
 * dump of the loaded assembly. loadEditsFixture must run first, since every other helper reaches
 * the assembly through SorVel::pGlobalSorVel_. pReloadEditsFixture replaces that assembly by
 * reading the same file again. soDumpAssembly prints the records that the save writers produce,
 * followed by state that those records leave out.
 */
#include "editTestHelpers.h"

#include <sstream>

#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "locatedFragment.h"
#include "oligoTag.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tag.h"
#include "tagTypes.h"
#include "wholeReadItem.h"

void loadEditsFixture(const sorvelTestTree& tree) {
  tree.writeFile("work/edits.ace", soFileContents(SORVEL_TEST_DATA "/edits.ace"));
  startRunIn(tree);
  setComplementBaseTable();
  setNumberFromBaseTable();
  setNotACGTTable();
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  saveTagTypes(sorvelResources::pCurrentResources_);
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = false;
  // The pointer is not kept here; the object is reached afterwards only through
  // SorVel::pGlobalSorVel_.
  new SorVel();
  SorVel::pGlobalSorVel_->openAssemblyFile("edits.ace");
  CHILD_CHECK(SorVel::pGlobalSorVel_->pAssembly_ != nullptr);
}

// pAssembly_ is cleared before the open, so if the open sets no assembly the caller gets nullptr
// rather than the old one.
Assembly* pReloadEditsFixture() {
  SorVel::pGlobalSorVel_->disallowUndos();
  SorVel::pGlobalSorVel_->pAssembly_ = nullptr;
  SorVel::pGlobalSorVel_->openAssemblyFile("edits.ace");
  return SorVel::pGlobalSorVel_->pAssembly_;
}

void setBaseSegments() {
  Contig* pContig1 = pContig("Contig1");
  pContig1->baseSegArray_.insert(new BaseSegment(pRead("r1"), 1, 15));
  pContig1->baseSegArray_.insert(new BaseSegment(pRead("r3"), 16, 30));
  pContig1->baseSegArray_.insert(new BaseSegment(pRead("r2"), 31, 40));
}

// pContig and pRead both look up names in whatever assembly was loaded or reloaded last.
Contig* pContig(const char* szName) { return SorVel::pGlobalSorVel_->pAssembly_->pGetContigByName(szName); }

LocatedFragment* pRead(const char* szName) {
  return SorVel::pGlobalSorVel_->pAssembly_->pGetLocatedFragmentByName(szName);
}

// Keeps the order of aNames.
RWTPtrOrderedVector<LocatedFragment> aReads(const std::vector<const char*>& aNames) {
  RWTPtrOrderedVector<LocatedFragment> a;
  for (const char* sz : aNames) a.append(pRead(sz));
  return a;
}

namespace {

// Writes one line per tag. Brackets mark string fields so that empty ones still show. The date is
// left blank only when suppression is asked for and the tag is a read tag of type "edit"; a
// consensus "edit" tag keeps its date. Oligo tags get their extra fields through the dynamic_cast.
void dumpTag(std::ostream& os, tag* p, bool bWithoutReadEditTagDates) {
  const bool bDate = !(bWithoutReadEditTagDates && p->bReadTag_ && p->soType_ == "edit");
  os << "  tag " << p->soType_.data() << " " << p->soSource_.data() << " " << p->nPaddedConsPosStart_ << "-"
     << p->nPaddedConsPosEnd_ << " [" << (bDate ? p->soDate_.data() : "") << "] phd " << p->bWriteToPhdFile_ << " notrans "
     << p->bNoTrans_ << " id " << p->nID_ << " comment [" << p->soComment_.data() << "] misc ["
     << p->soMiscData_.data() << "]";
  if (const oligoTag* pOligo = dynamic_cast<const oligoTag*>(p))
    os << " oligo " << pOligo->soOligoName_.data() << " " << pOligo->soOligoBases_.data() << " "
       << pOligo->nMeltingTemperature_ << " " << pOligo->cGetStrandLetter() << " [" << pOligo->soTemplates_.data()
       << "]";
  os << "\n";
}

}  // namespace

std::string soDumpAssembly(bool bWithoutReadEditTagDates) {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  std::ostringstream os;
  // the ace file as a save writes it
  pAssembly->setNumberOfReadsInAssemblyAccurate();
  os << "AS " << pAssembly->dapContigs_.length() << " " << pAssembly->nNumberOfReads_ << "\n";
  // The contigs come first, then all consensus tags after them, then the whole-assembly items.
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) writeContigToAceFile(pAssembly->pGetContig(n), os, false);
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) pAssembly->pGetContig(n)->writeConsensusTagsToAceFile(os);
  for (int n = 0; n < pAssembly->apWholeAssemblyItems_.length(); ++n)
    pAssembly->apWholeAssemblyItems_[n]->writeWholeAssemblyItemToAceFile(os);
  // and what it does not hold
  os << "---- beyond the ace file\nassembly changed " << pAssembly->bChanged_ << "\n";
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
    Contig* p = pAssembly->pGetContig(n);
    os << "contig " << p->soGetName().data() << " changed " << p->bChanged_ << " unpadded length "
       << p->nGetUnpaddedEndIndex() << " displayable " << p->nGetFirstDisplayableContigPos() << ".."
       << p->nGetLastDisplayableContigPos() << "\n  unpadded:";
    // Each padded position from 1 to length gives its unpadded index.
    for (int c = 1; c <= p->length(); ++c) os << " " << p->nUnpaddedIndex(c);
    os << "\n";
    for (int t = 0; t < p->aConsensusTags_.length(); ++t) dumpTag(os, p->aConsensusTags_[t], bWithoutReadEditTagDates);
    for (int r = 0; r < p->nGetNumberOfFragsInContig(); ++r) {
      LocatedFragment* pRead = p->apLocatedFragment_[r];
      os << "read " << pRead->soGetName().data() << " changed " << pRead->bChanged_ << " align clip "
         << pRead->nAlignClipStart_ << ".." << pRead->nAlignClipEnd_ << " unaligned "
         << pRead->bWholeReadUnaligned_ << "\n  qualities:";
      // Cast to int so each quality prints as a number.
      for (int i = 1; i <= pRead->length(); ++i) os << " " << int((*pRead)[i].ucQuality_);
      os << "\n";
      for (int t = 0; t < pRead->aTags_.length(); ++t) dumpTag(os, pRead->aTags_[t], bWithoutReadEditTagDates);
    }
  }
  return os.str();
}

// The path is relative, so this reads from whatever directory is current.
std::string soJournal() { return soFileContents("edits.ace.wrk"); }
