// The batch mode -tagSNPs with the add-reads script's stand-in: a SNP read's
// polymorphism tag and its base go onto the genome-region read, tags outside
// that read and of other types stay behind, and the SNP reads leave again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addReadsTestSupport.h"

namespace {

struct snpProject {
  sorvelTestTree tree;
  std::string soAce;
  std::string soGenomeRead, soPosition, soNewBase;
  explicit snpProject(bool bGenomeRegion = true) {
    soAce = soMakeProject(tree, 120, 2, 500);
    const std::string so = soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/tagsnps_fixture.py make '" +
                                        tree.soRoot_ + "'");
    char szRead[100], szBase[4];
    int nPos = 0;
    if (sscanf(so.c_str(), "G %99s %d %3s", szRead, &nPos, szBase) == 3) {
      soGenomeRead = szRead;
      soPosition = std::to_string(nPos);
      soNewBase = szBase;
    }
    if (!bGenomeRegion) soRunCommand("sed -i 's/^genomeRegion /notTheRegion /' '" + tree.soRoot_ + "/phdball_dir/phd.ball.1'");
    tree.writeFile("edit_dir/.sorvelrc",
                   "sorvel.fullPathnameOfAddReads2SorvelScript: " SORVEL_BUILD_DIR "/bin/addReads2Sorvel.perl\n");
  }
  sorvelRun run() { return tree.run({"-tagSNPs", "snps.fof", "-ace", soAce}); }
};

TEST(TagSNPs, APolymorphismTagAndItsBaseGoOntoTheGenomeRegionRead) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  snpProject p;
  ASSERT_FALSE(p.soGenomeRead.empty());
  const sorvelRun r = p.run();
  ASSERT_EQ(r.nStatus, 0) << r.soErr.substr(r.soErr.size() > 3000 ? r.soErr.size() - 3000 : 0);
  EXPECT_TRUE(bContains(r.soOut, "about to execute " SORVEL_BUILD_DIR "/bin/addReads2Sorvel.perl "));
  EXPECT_TRUE(bContains(r.soErr, "Wrote new ace file: ./sample.fasta.screen.ace.2\n"));
  const std::string soCheck = soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/tagsnps_fixture.py check '" +
                                           p.tree.soWork_ + "/sample.fasta.screen.ace.2' " + p.soGenomeRead + " " +
                                           p.soPosition);
  // the base changed and no SNP read is left
  EXPECT_EQ(soCheck, "BASE " + p.soNewBase + "\n");
  // the genome-region read's new phd file carries the one polymorphism tag
  const std::string soPhd = soReadFile(p.tree.soRoot_ + "/phd_dir/" + p.soGenomeRead + ".phd.2");
  size_t nTags = 0;
  for (size_t n = soPhd.find("TYPE: "); n != std::string::npos; n = soPhd.find("TYPE: ", n + 1)) ++nTags;
  EXPECT_EQ(nTags, 1u) << soPhd;
  EXPECT_TRUE(bContains(soPhd, "BEGIN_TAG\nTYPE: polymorphism\nSOURCE: sorvel\n")) << soPhd;
}

TEST(TagSNPs, WithoutAGenomeRegionReadTheRunFailsAndSavesNothing) {
  snpProject p(false);
  const sorvelRun r = p.run();
  EXPECT_EQ(r.nStatus, 1);
  EXPECT_TRUE(bContains(r.soErr, "Fatal sorvel error: could not find the read to use to transfer all SNP tags to "
                                 "because there was no read with a genomeRegion WR item"))
      << r.soErr.substr(r.soErr.size() > 2000 ? r.soErr.size() - 2000 : 0);
  EXPECT_FALSE(bFileExists(p.tree.soWork_ + "/sample.fasta.screen.ace.2"));
}

}  // namespace
