#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "listedContigs.h"

namespace {

Contig* pAddEmptyContig(Assembly& assembly, const char* szName) {
  Contig* pContig = new Contig(RWCString(szName), &assembly);
  assembly.addContig(pContig);
  return pContig;
}

std::vector<std::string> aNamesOf(const std::vector<RWCString>& a) {
  std::vector<std::string> aNames;
  for (const RWCString& so : a) aNames.push_back(so.data());
  return aNames;
}

// A list of Contig1, Contig2 and Contig3; then Contig1 goes, and Contig2
// goes while a new contig of the same name is made at its very address.
// The list finds Contig3 wherever it now stands and says the other two are
// gone; the new Contig2 is not the one listed.
TEST(ListedContigs, FindTheVeryContigsListedAndNameThoseGone) {
  Assembly assembly(FileName("a.ace"));
  Contig* p1 = pAddEmptyContig(assembly, "Contig1");
  Contig* p2 = pAddEmptyContig(assembly, "Contig2");
  Contig* p3 = pAddEmptyContig(assembly, "Contig3");
  listedContigs listed;
  for (Contig* p : {p1, p2, p3}) listed.append(p);

  delete p1;
  p2->~Contig();
  Contig* pNew2 = new (p2) Contig(RWCString("Contig2"), &assembly);
  assembly.addContig(pNew2);
  ASSERT_EQ(assembly.nNumContigs(), 2);
  ASSERT_EQ(assembly.pGetContig(0), p3);
  ASSERT_EQ(assembly.pGetContigByName("Contig2"), pNew2);

  std::vector<Contig*> aFound;
  std::vector<RWCString> aGone;
  listed.findAgain(&assembly, {2, 0, 1, 3, -1}, aFound, aGone);
  EXPECT_EQ(aFound, std::vector<Contig*>{p3});
  EXPECT_EQ(aNamesOf(aGone), (std::vector<std::string>{"Contig1", "Contig2"}));

  aFound.clear();
  aGone.clear();
  listedContigs relisted;
  relisted.append(pNew2);
  relisted.findAgain(&assembly, {0}, aFound, aGone);
  EXPECT_EQ(aFound, std::vector<Contig*>{pNew2});
  EXPECT_TRUE(aGone.empty());
}

}  // namespace
