/*
 * Tests the Assembly class on contigs and reads built in memory, with no ace file read. The tests
 * cover lookups of contigs and reads by their various name forms, sorting of contigs by name or by
 * read count, contig removal and destruction, read-only state, and oligo and tag numbering. The
 * last test checks the binary searches of the template and singlet indexes. Most tests build their
 * contigs with pAddContig, which registers each contig with the assembly before any lookup runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly.h"
#include "assemblyIndexes.h"
#include "contig.h"
#include "locatedFragment.h"
#include "singletInfo.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

namespace {

// Every contig gets the same ten bases. When nReads is 2, the reads are named Contig1_r0 and
// Contig1_r1, and each holds the same ten bases at position 1, so read names are unique across
// contigs of different names.
Contig* pAddContig(Assembly& assembly, const char* szName, int nReads = 0) {
  Contig* pContig = new Contig(RWCString(szName), &assembly);
  RWCString soBases("acgtacgtac");
  pContig->setSequence(soBases);
  assembly.addContig(pContig);
  for (int n = 0; n < nReads; ++n) {
    LocatedFragment* pRead = new LocatedFragment(RWCString(szName) + "_r" + RWCString(long(n)), false, pContig, 1);
    pRead->setSequence(soBases);
    pContig->addLocatedFragment(pRead);
  }
  return pContig;
}

// Lists the names in the assembly's current order of contigs, so that a test can compare an order
// after sorting.
std::vector<std::string> names(Assembly& assembly) {
  std::vector<std::string> a;
  for (int n = 0; n < assembly.nNumContigs(); ++n) a.push_back(assembly.pGetContig(n)->soGetName().data());
  return a;
}

TEST(Assembly, EmptyAssemblyLookupsAndNames) {
  Assembly assembly(FileName("proj.fasta.screen.ace.3"));
  EXPECT_EQ(assembly.pGetContigByName("Contig1"), nullptr);
  EXPECT_EQ(assembly.pGetLocatedFragmentByName("r"), nullptr);
  assembly.prepareForGetContigByNameFast();
  EXPECT_EQ(assembly.pGetContigByNameFast("Contig1"), nullptr);
  EXPECT_EQ(assembly.soGetNewContigName(), "Contig1");
  assembly.sortContigsByName();
  // cContigOrder_ records the last sort: 'n' after sorting by name and 'u' after sorting by number
  // of reads.
  EXPECT_EQ(assembly.cContigOrder_, 'n');
  assembly.sortContigsByNumberOfReads();
  EXPECT_EQ(assembly.cContigOrder_, 'u');
  // The expected "proj.5" and "proj_read_list.txt" show the prefix "proj" being taken from the
  // front of the ace file name.
  EXPECT_EQ(assembly.soGetOligoNameFromOligoNumber(5), "proj.5");
  assembly.nLastUsedOligoNumber_ = 5;
  // The number in "proj.12" is larger than the last used 5, so it is raised to 12. With 20 already
  // used, the same name leaves 20 and the next oligo is proj.21.
  assembly.perhapsIncreaseLastUsedOligoNumber("proj.12");
  EXPECT_EQ(assembly.nLastUsedOligoNumber_, 12);
  assembly.nLastUsedOligoNumber_ = 20;
  assembly.perhapsIncreaseLastUsedOligoNumber("proj.12");
  EXPECT_EQ(assembly.soGetNextOligoName(), "proj.21");
  EXPECT_EQ(assembly.filGetReadListFilename(), "proj_read_list.txt");
}

TEST(Assembly, ContigLookupsByVariousNames) {
  Assembly assembly(FileName("a.ace"));
  Contig* p12 = pAddContig(assembly, "Contig12");
  Contig* pChr = pAddContig(assembly, "chr1_piece");
  Contig* pLower = pAddContig(assembly, "contig");
  // The abbreviated lookup takes only the number. "12" finds Contig12, and the full name
  // "Contig12" finds nothing.
  EXPECT_EQ(assembly.pGetContigByAbbreviatedName("Contig12"), nullptr);
  EXPECT_EQ(assembly.pGetContigByAbbreviatedName("12"), p12);
  for (const char* sz : {"12", "contig12", "CONTIG12", "Contig12"})
    EXPECT_EQ(assembly.pGetContigByVariousNames(sz), p12) << sz;
  EXPECT_EQ(assembly.pGetContigByVariousNames("chr1_piece"), pChr);
  EXPECT_EQ(assembly.pGetContigByVariousNames("contig"), pLower);
  EXPECT_EQ(assembly.pGetContigByNameCaseInsensitive("CHR1_PIECE"), pChr);
  EXPECT_EQ(assembly.pGetContigByVariousNamesCaseInsensitive("CHR1_piece"), pChr);
  // A new contig name is one past the largest contig number present: Contig12 gives Contig13.
  EXPECT_EQ(assembly.soGetNewContigName(), "Contig13");
  EXPECT_EQ(assembly.nGetContigIndexByContig(pChr), 1);

  // The fast lookup searches a name-sorted copy that prepareForGetContigByNameFast builds.
  // freeContigsSortedByName releases that copy afterwards.
  assembly.prepareForGetContigByNameFast();
  EXPECT_EQ(assembly.pGetContigByNameFast("contig"), pLower);  // the largest name
  EXPECT_EQ(assembly.pGetContigByNameFast("Contig12"), p12);
  EXPECT_EQ(assembly.pGetContigByNameFast("Contig13"), nullptr);  // between two names
  EXPECT_EQ(assembly.pGetContigByNameFast("A"), nullptr);         // below all
  assembly.freeContigsSortedByName();
}

TEST(Assembly, ContigOrderIsNumericAwareAndTotal) {
  Assembly assembly(FileName("a.ace"));
  // Contig9 < Contig10 by number, but the plain comparison of names alone
  // would put Contig10 < Contig1x < Contig9: the order must stay total.
  for (const char* sz : {"Contig10", "Contig1x", "Contig9", "Contig1", "foo", "Contig007", "Contig7", "Contig"})
    pAddContig(assembly, sz);
  assembly.sortContigsByName();
  const std::vector<std::string> a = names(assembly);
  EXPECT_EQ(a, (std::vector<std::string>{"Contig", "Contig1", "Contig007", "Contig7", "Contig9", "Contig10",
                                         "Contig1x", "foo"}));
  // every pair agrees with the sorted order (no cycle)
  for (int i = 0; i < assembly.nNumContigs(); ++i)
    for (int j = i + 1; j < assembly.nNumContigs(); ++j) {
      Contig* p1 = assembly.pGetContig(i);
      Contig* p2 = assembly.pGetContig(j);
      // The comparison takes pointers to the Contig pointers, in the manner of a qsort comparator.
      EXPECT_LE(nCompareContigsByName(&p1, &p2), 0) << a[i] << " " << a[j];
    }
}

TEST(Assembly, SortByNumberOfReadsThenName) {
  Assembly assembly(FileName("a.ace"));
  pAddContig(assembly, "Contig10", 10);
  pAddContig(assembly, "Contig9", 2);
  pAddContig(assembly, "Contig1", 1);
  pAddContig(assembly, "Contig2", 2);
  // Contigs with fewer reads come first. Contig9 and Contig2 both have 2 reads, and the tie is
  // broken by name, so Contig2 comes before Contig9.
  assembly.sortContigsByNumberOfReads();
  EXPECT_EQ(names(assembly), (std::vector<std::string>{"Contig1", "Contig2", "Contig9", "Contig10"}));
  assembly.sortContigsByName();
  EXPECT_EQ(names(assembly), (std::vector<std::string>{"Contig1", "Contig2", "Contig9", "Contig10"}));
}

TEST(Assembly, ReadIndexRebuiltAfterAReadIsAdded) {
  Assembly assembly(FileName("a.ace"));
  Contig* pContig = pAddContig(assembly, "Contig1", 2);
  EXPECT_NE(assembly.pGetLocatedFragmentByName("Contig1_r1"), nullptr);
  // Read lookup is case-sensitive: "contig1_r1" does not find Contig1_r1.
  EXPECT_EQ(assembly.pGetLocatedFragmentByName("contig1_r1"), nullptr);
  LocatedFragment* pNew = new LocatedFragment("late", false, pContig, 1);
  pContig->addLocatedFragment(pNew);
  // A read added after the first lookup is still found, so the read index is rebuilt rather than
  // left stale.
  EXPECT_EQ(assembly.pGetLocatedFragmentByName("late"), pNew);
  EXPECT_FALSE(assembly.bAreThereDuplicateReads());
  // A second read named "late" makes a duplicate, which the throwing check reports as
  // InputDataError.
  pContig->addLocatedFragment(new LocatedFragment("late", false, pContig, 1));
  EXPECT_THROW(assembly.throwErrorIfThereAreDuplicateReads(), InputDataError);
}

TEST(Assembly, RemovingAndDestroyingContigs) {
  Assembly assembly(FileName("a.ace"));
  Assembly other(FileName("b.ace"));
  Contig* p1 = pAddContig(assembly, "Contig1");
  pAddContig(assembly, "Contig2");
  Contig* p3 = pAddContig(assembly, "Contig3");
  Contig* pOther = pAddContig(other, "Contig1");
  Assembly::setCurrentAssembly(&assembly);
  // Removing the same contig a second time throws, and the message starts with the fixed text
  // checked below.
  assembly.removeContig(p1);
  EXPECT_EQ(names(assembly), (std::vector<std::string>{"Contig2", "Contig3"}));
  try {
    assembly.removeContig(p1);
    FAIL();
  } catch (const InputDataError& e) {
    EXPECT_EQ(std::string(e.soMessage_.data()).rfind("Assembly::removeContig tried to remove ", 0), 0u);
  }
  EXPECT_EQ(assembly.nNumContigs(), 2);
  // a destroyed contig leaves its own assembly, not the current one
  delete pOther;
  EXPECT_EQ(other.nNumContigs(), 0);
  EXPECT_EQ(assembly.nNumContigs(), 2);
  delete p3;
  EXPECT_EQ(names(assembly), (std::vector<std::string>{"Contig2"}));
  // a contig already out of the list is destroyed without a throw
  p1->pAssembly_ = &assembly;
  EXPECT_NO_THROW(delete p1);
  // The current assembly is reset because the local assembly is destroyed at the end of the test.
  Assembly::setCurrentAssembly(nullptr);
}

TEST(Assembly, ReadOnlyStateAndTagIDs) {
  Assembly assembly(FileName("a.ace"));
  EXPECT_FALSE(assembly.bIsReadOnly());
  assembly.setReadOnly("busy");
  EXPECT_TRUE(assembly.bIsReadOnly());
  EXPECT_EQ(assembly.soReadOnlyReason_, "busy");
  assembly.clearReadOnly();
  EXPECT_FALSE(assembly.bIsReadOnly());
  assembly.findLargestTagIDSoFar(7);
  // The negative ID and the smaller 3 leave the largest ID at 7.
  assembly.findLargestTagIDSoFar(-666);
  assembly.findLargestTagIDSoFar(3);
  EXPECT_EQ(assembly.nHighestTagID_, 7);
}

TEST(AssemblyIndexes, TemplateAndSingletSearches) {
  subcloneTTemplate t1("t1"), t3("t3"), t5("t5");
  templatesSortedByName templates(0, "templates");
  templates.append(&t1);
  templates.append(&t3);
  templates.append(&t5);
  // The search returns the index of the exact match, else the index of the first larger name, else
  // -1. So t2 gives 1 (t3), t0 gives 0, and t6 gives -1.
  EXPECT_EQ(templates.nFindIndexOfMatchOrSuccessor2("t3"), 1);
  EXPECT_EQ(templates.nFindIndexOfMatchOrSuccessor2("t2"), 1);
  EXPECT_EQ(templates.nFindIndexOfMatchOrSuccessor2("t0"), 0);
  EXPECT_EQ(templates.nFindIndexOfMatchOrSuccessor2("t6"), -1);

  std::vector<singletInfo> a(5);
  const char* aTemplates[] = {"b", "a", "b", "c", "b"};
  const char* aReads[] = {"r3", "r0", "r1", "r9", "r2"};
  singletsSortedByTemplateName singlets(0, "singlets");
  for (int n = 0; n < 5; ++n) {
    a[n].soTemplate_ = aTemplates[n];
    a[n].soReadName_ = aReads[n];
    singlets.append(&a[n]);
  }
  // resort2 orders the singlets by template name and then by read name. "a" is at index 0, so the
  // first "b" is at index 1. A name with no exact match, such as "bb", gives -1.
  singlets.resort2();
  EXPECT_EQ(singlets.nFindFirstOccurrenceOfMatch("b"), 1);
  EXPECT_EQ(singlets.nFindFirstOccurrenceOfMatch("bb"), -1);
  // same template: by read name, whatever the order of appending
  EXPECT_EQ(singlets[1]->soReadName_, "r1");
  EXPECT_EQ(singlets[2]->soReadName_, "r2");
  EXPECT_EQ(singlets[3]->soReadName_, "r3");
}

}  // namespace
