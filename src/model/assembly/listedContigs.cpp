/*
 * Records contigs by name and serial number, then looks them up again in the assembly by serial
 * number alone. A later contig that reuses a listed contig's name or address is therefore not
 * mistaken for it.
 */
#include "listedContigs.h"

#include <unordered_map>

#include "assembly.h"
#include "contig.h"

void listedContigs::append(const Contig* pContig) {
  aEntries_.push_back(entry{pContig->soName_, pContig->lSerialNumber_});
}

void listedContigs::findAgain(Assembly* pAssembly, const std::vector<int>& aIndexes, std::vector<Contig*>& aFound,
                              std::vector<RWCString>& aGone) const {
  // With a null assembly the map stays empty, so the name of every valid index goes to aGone.
  std::unordered_map<long, Contig*> aBySerialNumber;
  for (int n = 0; pAssembly && n < pAssembly->nNumContigs(); ++n) {
    Contig* p = pAssembly->pGetContig(n);
    aBySerialNumber[p->lSerialNumber_] = p;
  }
  for (int nIndex : aIndexes) {
    if (nIndex < 0 || nIndex >= length()) continue;
    const entry& e = aEntries_[static_cast<size_t>(nIndex)];
    const auto it = aBySerialNumber.find(e.lSerialNumber_);
    if (it != aBySerialNumber.end())
      aFound.push_back(it->second);
    else
      aGone.push_back(e.soName_);
  }
}
