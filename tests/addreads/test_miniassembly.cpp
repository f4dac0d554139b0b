// Reassembly of chosen contigs with the pipeline script's stand-in, which
// assembles with MIRA: the chosen contigs of a MIRA project are replaced,
// every read is there once, the other contigs are untouched, and a run
// that cannot be used changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "addReadsTestSupport.h"
#include "assembly.h"
#include "baseTables.h"
#include "childRun.h"
#include "contig.h"
#include "locatedFragment.h"
#include "miniassembly.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "subcloneTTemplate.h"
#include "tagTypes.h"

namespace {

Assembly* pLoadArab(const sorvelTestTree& tree) {
  startRunIn(tree);
  setComplementBaseTable();
  setNumberFromBaseTable();
  setNotACGTTable();
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  saveTagTypes(sorvelResources::pCurrentResources_);
  new SorVel();
  SorVel::pGlobalSorVel_->openAssemblyFile("arab.ace");
  CHILD_CHECK(SorVel::pGlobalSorVel_->pAssembly_ != nullptr);
  return SorVel::pGlobalSorVel_->pAssembly_;
}

// A read's qualities in the direction of sequencing, pads left out.
std::string soQualities(LocatedFragment* p) {
  std::string so;
  for (int n = 1; n <= p->length(); ++n)
    if (!(*p)[n].bIsPad()) so += char((*p)[n].ucGetQuality());
  if (p->bComplemented_) std::reverse(so.begin(), so.end());
  return so;
}
typedef std::map<std::string, std::string> qualitiesByRead;

TEST(MiniassemblyDeathTest, TwoContigsOfAMiraProjectAreReassembledAndNoReadIsLost) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  sorvelTestTree tree;
  soRunCommand("cp -r " SORVEL_TEST_DATA "/mira_arab/edit_dir " SORVEL_TEST_DATA "/mira_arab/phdball_dir '" +
               tree.soRoot_ + "'");
  tree.soWork_ = tree.soRoot_ + "/edit_dir";
  EXPECT_EXIT(
      {
        Assembly* pAssembly = pLoadArab(tree);
        sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
        const int nContigs = pAssembly->nNumContigs();
        Contig* pC5 = pAssembly->pGetContigByName("arab_c5");
        Contig* pC7 = pAssembly->pGetContigByName("arab_c7");
        CHILD_CHECK(pC5 && pC7);
        // a script that leaves no name file: refused, nothing changed
        pCP->filFullPathnameOfMiniassemblyScript_ = "/bin/true";
        miniassembly m;
        CHILD_CHECK(!m.pRunAndLoadNewAssembly());  // nothing chosen
        m.aContigsToReassemble_.append(pC7);
        m.aContigsToReassemble_.append(pC5);
        m.aContigsToReassemble_.append(pC7);
        CHILD_CHECK(!m.bUserEnteredFieldsAreOK("12x", "", "", "", true));
        CHILD_CHECK(m.bUserEnteredFieldsAreOK(" 30 ", "", "", "-x", true));
        CHILD_CHECK(m.soAssemblerOptions_ == "-minscore 30 -x ");
        CHILD_CHECK(!m.pRunAndLoadNewAssembly());
        CHILD_CHECK(pAssembly->nNumContigs() == nContigs && !pAssembly->bChanged_);
        // each contig once, in name order
        CHILD_CHECK(m.aContigsToReassemble_.length() == 2 && m.aContigsToReassemble_[0] == pC5);

        // the other contigs are compared with this program's own writing of them
        pAssembly->saveToFile("arab.before.ace", false);
        pCP->filFullPathnameOfMiniassemblyScript_ = SORVEL_BUILD_DIR "/bin/ombryQuelp";
        CHILD_CHECK(m.bOmbryQuelpVersionIsOK());
        // the template lists are built: the merge deletes the old reads, and
        // no list may point to one of them afterwards (compared, never followed)
        pCP->bTemplateArraysNeedResetting_ = true;
        pAssembly->setContigTemplateArrays();
        std::set<const void*> aOldReads;
        for (Contig* p : {pC5, pC7})
          for (int n = 0; n < p->nGetNumberOfFragsInContig(); ++n) aOldReads.insert(p->pLocatedFragmentGet(n));
        qualitiesByRead aOldQualities;
        for (Contig* p : {pC5, pC7})
          for (int n = 0; n < p->nGetNumberOfFragsInContig(); ++n)
            aOldQualities[p->pLocatedFragmentGet(n)->soGetName().data()] = soQualities(p->pLocatedFragmentGet(n));
        Assembly* pNew = m.pRunAndLoadNewAssembly();
        CHILD_CHECK(pNew != nullptr && pNew->nNumContigs() > 0);
        // the new assembly comes with its reads' phd data: the qualities
        // they had
        for (int c = 0; c < pNew->nNumContigs(); ++c)
          for (int n = 0; n < pNew->pGetContig(c)->nGetNumberOfFragsInContig(); ++n) {
            LocatedFragment* pRead = pNew->pGetContig(c)->pLocatedFragmentGet(n);
            CHILD_CHECK(pRead->bPHDRead_ && !pRead->bReadOnly_);
            CHILD_CHECK(aOldQualities.count(pRead->soGetName().data()) == 1);
            CHILD_CHECK(soQualities(pRead) == aOldQualities[pRead->soGetName().data()]);
          }
        const std::vector<Contig*> aNew = m.aMergeNewAssembly(pNew);
        CHILD_CHECK(!aNew.empty());
        CHILD_CHECK(pAssembly->bChanged_ && !pAssembly->pGetContigByName("arab_c5"));
        int nListedOldReads = 0;
        for (int n = 0; n < pAssembly->apTemplatesSortedByName_.length(); ++n) {
          const subcloneTTemplate* pTemplate = pAssembly->apTemplatesSortedByName_[n];
          for (int r = 0; r < pTemplate->aReads_.length(); ++r) nListedOldReads += int(aOldReads.count(pTemplate->aReads_[r]));
        }
        CHILD_CHECK(nListedOldReads == 0);
        // the next use rebuilds them from the reads now in the assembly
        pAssembly->setContigTemplateArrays();
        pAssembly->saveToFile("arab.ace.2", false);

        // a contig that left the assembly since it was chosen is refused
        miniassembly mStale;
        Contig* pC9 = pAssembly->pGetContigByName("arab_c9");
        mStale.aContigsToReassemble_.append(pC9);
        pAssembly->removeContig(pC9);
        pAssembly->bChanged_ = false;
        CHILD_CHECK(!mStale.pRunAndLoadNewAssembly());
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "cannot be opened.*no longer in the assembly");
  const std::vector<std::string> a =
      aSplitLines(soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/reassembly_check.py '" + tree.soWork_ +
                               "/arab.before.ace' '" + tree.soWork_ + "/arab.ace.2' arab_c5 arab_c7"));
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0], "reads 299 299 0");
  EXPECT_EQ(a[1], "missing -");
  EXPECT_EQ(a[2], "untouched 22 of 22");
  EXPECT_EQ(a[3], "moved 21 of 21");
}

// The refusals of a run, each with its message word for word and nothing
// changed. The script's stand-in here is a small script named ombryQuelp
// (so that its version is asked) that says the version of the row and,
// asked to assemble, leaves the file of the new ace file's name empty.
struct refusal {
  const char* szWhat;
  const char* szVersion;   // what the script's -V says
  const char* szMinscore;  // the -minscore field
  bool bChooseContig;
  const char* szScript;    // "" for the ombryQuelp stand-in of the row
  const char* szExpected;  // the message; "%s" stands for the name file
};

TEST(MiniassemblyDeathTest, EveryRefusalSaysWhyInItsOwnWordsAndChangesNothing) {
  const refusal aRows[] = {
      {"empty list", "130828", "", false, "",
       "You have not specified any contigs to be reassembled.  Do so by adding contigs to the right list."},
      {"bad -minscore", "130828", " 12x ", true, "",
       "The -minscore box must either be left empty or else must have a whole number but instead it has 12x\n"},
      {"version too old", "120311", "", true, "",
       "To run miniassemblies, you must have ombryQuelp version 120312 or better.  Instead you have version 120311 "
       "The ombryQuelp script is part of the Sorvel distribution which you can get from http://www.sorvel.org/"},
      {"version compared as text", "9", "", true, "",
       "To run miniassemblies, you must have ombryQuelp version 120312 or better.  Instead you have version 9 "
       "The ombryQuelp script is part of the Sorvel distribution which you can get from http://www.sorvel.org/"},
      {"no name file", "", "", true, "/bin/true",
       "ombryQuelp was supposed to put the name of the new ace file in a file called %s.  However, this file "
       "cannot be opened.  Thus we cannot merge this new assembly.  See the xterm for what went wrong."},
      {"empty name file", "800000", "", true, "",
       "The file %s was supposed to contain the name of the new ace file but instead it is empty. (If you "
       "terminated the assembly, that would be the cause, so don't worry.)"},
  };
  sorvelTestTree tree;
  soRunCommand("cp -r " SORVEL_TEST_DATA "/mira_arab/edit_dir " SORVEL_TEST_DATA "/mira_arab/phdball_dir '" +
               tree.soRoot_ + "'");
  tree.soWork_ = tree.soRoot_ + "/edit_dir";
  soRunCommand("mkdir -p '" + tree.soRoot_ + "/bin'");
  tree.writeFile("bin/ombryQuelp",
                 "#!/bin/sh\nif [ \"$1\" = -V ]; then cat \"$(dirname \"$0\")/version\"; exit 0; fi\n"
                 "while [ $# -gt 0 ]; do\n  if [ \"$1\" = -file_with_new_ace_file_name ]; then : > \"$2\"; fi\n"
                 "  shift\ndone\n");
  chmod((tree.soRoot_ + "/bin/ombryQuelp").c_str(), 0755);
  EXPECT_EXIT(
      {
        Assembly* pAssembly = pLoadArab(tree);
        sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
        static std::string soShown;
        pfnShowMessageBox_ = [](Widget, bool, const RWCString& so) { soShown += so.data(); };
        const int nContigs = pAssembly->nNumContigs();
        int nRow = 0;
        for (const refusal& row : aRows) {
          std::ofstream(tree.soRoot_ + "/bin/version") << row.szVersion << "\n";
          pCP->filFullPathnameOfMiniassemblyScript_ =
              *row.szScript ? FileName(row.szScript) : FileName((tree.soRoot_ + "/bin/ombryQuelp").c_str());
          soShown.clear();
          miniassembly m;
          if (row.bChooseContig) m.aContigsToReassemble_.append(pAssembly->pGetContigByName("arab_c5"));
          if (m.bUserEnteredFieldsAreOK(row.szMinscore, "", "", "", true)) CHILD_CHECK(!m.pRunAndLoadNewAssembly());
          std::ofstream(tree.soRoot_ + "/shown." + std::to_string(nRow)) << soShown;
          std::ofstream(tree.soRoot_ + "/nameFile." + std::to_string(nRow++)) << m.filNewAceFileNameFile_.data();
          CHILD_CHECK(pAssembly->nNumContigs() == nContigs && !pAssembly->bChanged_);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  for (size_t n = 0; n < sizeof aRows / sizeof aRows[0]; ++n) {
    std::string soExpected = aRows[n].szExpected;
    const size_t nAt = soExpected.find("%s");
    if (nAt != std::string::npos)
      soExpected.replace(nAt, 2, soReadFile(tree.soRoot_ + "/nameFile." + std::to_string(n)));
    EXPECT_EQ(soReadFile(tree.soRoot_ + "/shown." + std::to_string(n)), soExpected) << aRows[n].szWhat;
  }
}

}  // namespace
