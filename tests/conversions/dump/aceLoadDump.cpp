// Loads an ace file with its phd balls as the program does, and writes what
// it holds: a line "CONTIG name padded-consensus" per contig, then a line
// "READ name C|U padded-start align-clip-start align-clip-end bases" per
// read (bases padded, as loaded), then "TAG type start end" per consensus
// tag. Run in the project's edit_dir.
// Usage: aceLoadDump <ace file>
#include <cctype>
#include <cstdio>
#include <string>

#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "locatedFragment.h"
#include "phdReaderState.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelSettingsTable.h"
#include "tag.h"
#include "tagTypes.h"
#include "vek_exception.h"

namespace {

std::string soBases(const Sequence* p) {
  std::string so;
  for (int n = 1; n <= p->length(); ++n) so += static_cast<char>(toupper((*p)[n].cGetBase()));
  return so;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: aceLoadDump <ace file>\n");
    return 2;
  }
  static sorvelResources record;
  for (int i = 0; aszFallbackSorvelResources[i]; ++i)
    sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true, false);
  sorvelResources::pCurrentResources_ = &record;
  setComplementBaseTable();
  setNumberFromBaseTable();
  setErrorRateFromQuality();
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  sorvelParameters* pCP = new sorvelParameters(&record);
  saveTagTypes(&record);
  pCP->pOutput_ = stderr;
  installPhdReaderServices();
  try {
    Assembly assembly(argv[1], false, true);
    for (int nContig = 0; nContig < assembly.nNumContigs(); ++nContig) {
      Contig* pContig = assembly.pGetContig(nContig);
      printf("CONTIG %s %s\n", pContig->soGetName().data(), soBases(pContig).c_str());
      for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n) {
        LocatedFragment* p = pContig->pLocatedFragmentGet(n);
        printf("READ %s %c %d %d %d %s\n", p->soGetName().data(), p->bComplemented_ ? 'C' : 'U', p->nGetAlignStart(),
               p->nGetAlignClipStart() - p->nGetAlignStart() + 1, p->nGetAlignClipEnd() - p->nGetAlignStart() + 1,
               soBases(p).c_str());
      }
      for (int n = 0; n < pContig->aConsensusTags_.length(); ++n) {
        const tag* p = pContig->aConsensusTags_[n];
        printf("TAG %s %d %d\n", p->soType_.data(), p->nPaddedConsPosStart_, p->nPaddedConsPosEnd_);
      }
    }
  } catch (const ExceptionBase& e) {
    fprintf(stderr, "%s\n", e.szGetMessage());
    return 1;
  }
  return 0;
}
