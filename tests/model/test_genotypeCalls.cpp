/*
 * Checks how a contig turns its read columns into genotype calls. It covers the reasons a column
 * is refused, the base quality a disagreeing base needs before a column is examined, how indels
 * are merged and anchored, and a full run whose VCF is checked by bcftools and compared with
 * bcftools' own caller. pAddRead and sReason work on a single column, and contigCalls runs
 * calculateGenotypes twice, once into a gotoList and once into an in-memory FILE. The tests change
 * fields of the sorvelParameters returned by pModelParameters and set them back after each check.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gotoList.h"
#include "modelParameters.h"
#include "modelTestFixture.h"
#include "modelTestHelpers.h"
#include "snpInfo.h"
#include "sorvelParameters.h"
#include "syntheticContig.h"

namespace {

// Adds the read through the fixture, then gives every one of its bases the same quality, so a test
// controls quality with a single number.
LocatedFragment* pAddRead(modelFixture& f, const char* szName, const char* szBases, int nStart, int nQuality,
                          bool bComplemented = false) {
  LocatedFragment* p = f.pAddRead(szName, szBases, nStart, bComplemented);
  // Read positions are 1-based and run up to and including length().
  for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = (unsigned char)nQuality;
  return p;
}

// Asks the contig for the genotype at one consensus position and returns only the reason text. The
// snpInfo goes to the caller when ppSnp is given, and is deleted here otherwise, so nothing leaks
// in either case.
std::string sReason(modelFixture& f, int nConsPos, snpInfo** ppSnp = nullptr) {
  RWCString soReason;
  snpInfo* pSnp = nullptr;
  f.pContig->calculateGenotypeAtConsPos(nConsPos, false, false, soReason, pSnp);
  if (ppSnp)
    *ppSnp = pSnp;
  else
    delete pSnp;
  return s(soReason);
}

// Runs the calls of a contig into a list and into VCF text.
struct contigCalls {
  // One full description per goto item, in the order calculateGenotypes produced them.
  std::vector<std::string> aLines;
  // Padded start and end of each item, index-aligned with aLines.
  std::vector<std::pair<int, int>> aPadded;
  // VCF data lines exactly as written to the stream, without any header.
  std::string sVcf;
  // The first run fills a list and writes no file. The second writes only the file, so the two
  // outputs come from separate calls on the same contig state.
  explicit contigCalls(Contig* pContig) {
    gotoList l;
    pContig->calculateGenotypes(&l, nullptr);
    for (int n = 0; n < l.nGetNumGotoItems(); ++n) {
      aLines.push_back(s(l.apGotoItem_[n]->soFullDescription_));
      aPadded.push_back({l.apGotoItem_[n]->nPaddedStart_, l.apGotoItem_[n]->nPaddedEnd_});
    }
    // The list holds the items it was given, so they are destroyed here before the list goes out
    // of scope.
    l.apGotoItem_.clearAndDestroy();
    char* pBuffer = nullptr;
    size_t nSize = 0;
    // open_memstream lets calculateGenotypes write VCF text through an ordinary FILE* without
    // touching the disk.
    FILE* pFile = open_memstream(&pBuffer, &nSize);
    pContig->calculateGenotypes(nullptr, pFile);
    fclose(pFile);
    // pBuffer and nSize are only final after the fclose above, so the copy must come after it.
    sVcf.assign(pBuffer, nSize);
    // The memstream buffer is malloc'd and belongs to the caller once the stream is closed.
    free(pBuffer);
  }
};

}  // namespace

TEST(GenotypeColumn, ReasonsForColumnsThatCannotBeCalled) {
  sorvelParameters* pCP = pModelParameters();
  {
    modelFixture f("acgtacgtac");
    // Three reads with g at column 5 against the consensus a.
    for (int n = 0; n < 3; ++n) pAddRead(f, ("r" + std::to_string(n)).c_str(), "acgtgcgtac", 1, 30);
    EXPECT_EQ("only covered by 3 with quality 10 or better bases", sReason(f, 5));
    // Quality 9 is under the threshold named in the message, so the count stays at 3.
    pAddRead(f, "low", "acgtgcgtac", 1, 9);  // below the minimum base quality
    EXPECT_EQ("only covered by 3 with quality 10 or better bases", sReason(f, 5));
    (*f.pContig)[5].ucQuality_ = 5;
    // With column 5's consensus quality set to 5 above, a minimum of 10 makes consensus quality
    // the reported reason. The minimum is set back to 0 afterwards so the 10 does not carry into
    // later cases.
    pCP->nCalculateGenotypesMinimumConsensusQuality_ = 10;
    EXPECT_EQ("consensus quality is only 5", sReason(f, 5));
    pCP->nCalculateGenotypesMinimumConsensusQuality_ = 0;
  }
  {
    modelFixture f("acgtacgtac");
    for (int n = 0; n < 5; ++n) pAddRead(f, ("r" + std::to_string(n)).c_str(), "acgtacgtac", 1, 30);
    // All five reads agree with the reference, so there is nothing to call.
    EXPECT_EQ("there is no base type other than the reference", sReason(f, 5));
    // Every read gets 10 + 5 = 15, and read 2 is then raised to 19, so the highest mapping quality
    // is still below 20.
    for (auto& p : f.aReads) p->ucMappingQuality_ = (unsigned char)(10 + f.aReads.size());
    f.aReads[2]->ucMappingQuality_ = 19;
    EXPECT_EQ("no read at this location has mapping quality 20 or better.  The highest is: 19", sReason(f, 5));
  }
  {
    modelFixture f("acgtncgtac");
    const char* aszReads[] = {"acgtccgtac", "acgtccgtac", "acgtncgtac", "acgtncgtac", "acgtccgtac"};
    for (int n = 0; n < 5; ++n) pAddRead(f, ("r" + std::to_string(n)).c_str(), aszReads[n], 1, 30);
    // Column 5 has three c and two n, and the consensus there is n. Because n is one of the two
    // leading bases, the column is refused.
    EXPECT_EQ("most common bases at this position are: n and c but can only calculate genotypes of A, C, G, T, and *",
              sReason(f, 5));
  }
}

TEST(GenotypeColumn, CandidatesNeedAGoodDisagreeingBase) {
  sorvelParameters* pCP = pModelParameters();
  modelFixture f("acgtacgtacgtacgtacgt");
  // n % 2 alternates strands, giving three forward and three reverse reads. That is where DP4 =
  // 0,0,3,3 comes from below (no reference reads, three alt forward, three alt reverse).
  for (int n = 0; n < 6; ++n) pAddRead(f, ("r" + std::to_string(n)).c_str(), "acgtacgtacgtgcgtacgt", 1, 19, n % 2);
  EXPECT_TRUE(contigCalls(f.pContig.get()).aLines.empty());  // quality 19: never examined
  // Raising only column 13 to quality 20 is enough for it to be examined.
  for (auto& p : f.aReads) (*p)[13].ucQuality_ = 20;
  contigCalls calls(f.pContig.get());
  ASSERT_EQ(1u, calls.aLines.size());
  EXPECT_EQ("sub homo-alt 15   6 A G     0,0,3,3         Contig1              13 13", calls.aLines[0]);
  EXPECT_EQ("Contig1\t13\t.\tA\tG\t65\tPASS\tDP4=0,0,3,3\tGT:DP:GQ\t1/1:6:15\n", calls.sVcf);

  // with debugging on, every examined column is reported, homozygous reference included
  for (int n = 0; n < 4; ++n) pAddRead(f, ("ref" + std::to_string(n)).c_str(), "acgtacgtacgtacgtacgt", 1, 40);
  // After four reference reads at quality 40 are added, read 0 keeps g and reads 1 to 5 are turned
  // back to a. Column 13 then holds nine a and one g, which gives no call without debugging.
  for (int n = 0; n < 6; ++n) (*f.aReads[n])[13].cBase_ = n == 0 ? 'g' : 'a';
  EXPECT_TRUE(contigCalls(f.pContig.get()).aLines.empty());
  // The flag is restored straight after the run so later tests do not report homozygous-reference
  // columns.
  pCP->bCalculateGenotypeDebugging_ = true;
  contigCalls debug(f.pContig.get());
  pCP->bCalculateGenotypeDebugging_ = false;
  ASSERT_EQ(1u, debug.aLines.size());
  EXPECT_EQ("sub homo-ref", debug.aLines[0].substr(0, 12));
}

// Adjacent insertions merge into one call; an indel with no base left of it
// is anchored on the base after it, so that REF is a base and never a pad.
TEST(GenotypeColumn, IndelsMergeAndAreAnchoredOnABase) {
  // Each case gives a consensus, the read used six times, the expected padded span of the single
  // call, and the expected start of its VCF line. For example, the read "**gtacgtac" under
  // "ccgtacgtac" deletes padded 1-2, which is written at position 1 as CCG>G.
  struct {
    const char* szCons;
    const char* szRead;
    std::pair<int, int> padded;
    const char* szVcfStart;
  } aCases[] = {
      {"acgta**cgtac", "acgtaagcgtac", {6, 7}, "Contig1\t5\t.\tA\tAAG\t"},
      {"acgtaccgtac", "acgt**cgtac", {5, 6}, "Contig1\t4\t.\tTAC\tT\t"},
      {"**cgtacgtac", "gacgtacgtac", {1, 2}, "Contig1\t1\t.\tC\tGAC\t"},
      {"ccgtacgtac", "**gtacgtac", {1, 2}, "Contig1\t1\t.\tCCG\tG\t"},
  };
  for (auto& c : aCases) {
    modelFixture f(c.szCons);
    for (int n = 0; n < 6; ++n) pAddRead(f, ("r" + std::to_string(n)).c_str(), c.szRead, 1, 30, n % 2);
    contigCalls calls(f.pContig.get());
    ASSERT_EQ(1u, calls.aPadded.size()) << c.szCons;
    EXPECT_EQ(c.padded, calls.aPadded[0]) << c.szCons;
    // find returning 0 means the VCF text begins with the expected CHROM, POS, ID, REF and ALT
    // fields.
    EXPECT_EQ(0u, calls.sVcf.find(c.szVcfStart)) << calls.sVcf;
    // No pad character may reach the VCF in either REF or ALT.
    EXPECT_EQ(std::string::npos, calls.sVcf.find('*')) << calls.sVcf;
  }
}

namespace {

// Runs a program with its arguments (no shell); its standard output goes to
// sStdoutFile when one is named. Returns the exit status; standard error is
// handed back.
int nRunCapturing(const std::vector<std::string>& aArgs, const std::string& sStdoutFile, std::string& sStderr,
         const std::string& sDir) {
  // Standard error always goes to the same file in sDir, so each call overwrites what the previous
  // one left there.
  const std::string sErrFile = sDir + "/stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    // When sStdoutFile is empty, the child keeps the parent's standard output.
    if (!sStdoutFile.empty()) freopen(sStdoutFile.c_str(), "w", stdout);
    freopen(sErrFile.c_str(), "w", stderr);
    std::vector<char*> aArgv;
    // execvp takes char* const[]. The strings in aArgs stay alive until exec replaces the process
    // image, so pointing into them is enough.
    for (auto& a : aArgs) aArgv.push_back(const_cast<char*>(a.c_str()));
    aArgv.push_back(nullptr);
    execvp(aArgv[0], aArgv.data());
    // This is reached only if execvp fails. _exit avoids running the parent's atexit handlers and
    // flushing its copied stdio buffers, and 127 is the usual status for a command that could not
    // be run.
    _exit(127);
  }
  int nStatus = 0;
  waitpid(pid, &nStatus, 0);
  std::ifstream is(sErrFile);
  std::stringstream ss;
  ss << is.rdbuf();
  sStderr = ss.str();
  // A child killed by a signal has no exit status, and is reported as -1 so it never equals the 0
  // the tests expect.
  return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

void writeFile(const std::string& sPath, const std::string& sText) {
  std::ofstream os(sPath);
  os << sText;
}

struct vcfCall {
  std::string sRef, sAlt, sGenotype;
};

// position -> call, from the data lines of a VCF file
std::map<int, vcfCall> readVcf(const std::string& sPath) {
  // Keyed by POS, so a later line at the same position replaces an earlier one. Lines with fewer
  // than ten tab-separated fields are skipped. The genotype is the sample field up to its first
  // ':', or the whole field if it has none.
  std::map<int, vcfCall> m;
  std::ifstream is(sPath);
  std::string sLine;
  while (std::getline(is, sLine)) {
    if (sLine.empty() || sLine[0] == '#') continue;
    std::vector<std::string> a;
    std::stringstream ss(sLine);
    std::string sField;
    while (std::getline(ss, sField, '\t')) a.push_back(sField);
    if (a.size() < 10) continue;
    m[std::stoi(a[1])] = {a[3], a[4], a[9].substr(0, a[9].find(':'))};
  }
  return m;
}

// REF>ALT with the bases common to both ends dropped down to one
std::string sTrimmed(vcfCall c) {
  // Only trailing bases are trimmed, and each side keeps at least one. For example, TACAC>TAC
  // becomes TACA>TA and then TAC>T, the same change as written shorter by another caller.
  while (c.sRef.size() > 1 && c.sAlt.size() > 1 && c.sRef.back() == c.sAlt.back()) {
    c.sRef.pop_back();
    c.sAlt.pop_back();
  }
  return c.sRef + ">" + c.sAlt;
}

// mkdtemp replaces the XXXXXX in place. An empty sPath marks failure and stops the destructor from
// removing anything.
struct tempDir {
  std::string sPath;
  tempDir() {
    char sz[] = "/tmp/sorvelGenotypesXXXXXX";
    sPath = mkdtemp(sz) ? sz : "";
  }
  ~tempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing if removal fails.
    if (!sPath.empty()) std::filesystem::remove_all(sPath, ec);
  }
};

}  // namespace

// Planted variants of a generated contig (qualities 20-40, depths 4-60):
// the calls are the planted ones with the planted genotypes, the VCF lines
// are valid for bcftools and name the reference's bases, and bcftools'
// own caller, run on a BAM of the same reads, finds the same variant columns.
TEST(GenotypeCalls, PlantedVariantsAgreeWithAnIndependentCaller) {
  // nBase = nStretch * 1000 puts each stretch's variants at +200 and +400 (substitutions) and, for
  // depths of 15 or more, at +600 and +800 (indels). The alt bases rotate through szAlt, so
  // stretch 1 gets t at 1200 and c at 1400. Insertion or deletion alternates with the stretch's
  // parity.
  std::vector<depthStretch> aDepths = {{1000, 4}, {2000, 8}, {3000, 15}, {4000, 30}, {5000, 60}, {6000, 20}};
  std::vector<plantedVariant> aVariants;
  const char* szAlt = "gtca";
  for (int nStretch = 0; nStretch < 6; ++nStretch) {
    const int nBase = nStretch * 1000;
    aVariants.push_back({nBase + 200, 's', false, szAlt[nStretch % 4]});
    aVariants.push_back({nBase + 400, 's', true, szAlt[(nStretch + 1) % 4]});
    if (aDepths[nStretch].nDepth >= 15) {
      aVariants.push_back({nBase + 600, nStretch % 2 ? 'i' : 'd', false, 'c'});
      aVariants.push_back({nBase + 800, nStretch % 2 ? 'd' : 'i', true, 'g'});
    }
  }
  syntheticContig sc;
  sc.build(6000, aDepths, aVariants, 19, 100, 1000);

  tempDir dir;
  ASSERT_FALSE(dir.sPath.empty());
  const std::string sRef = dir.sPath + "/ref.fa";
  const std::string sOurs = dir.sPath + "/sorvel.vcf";
  writeFile(sRef, ">Contig1\n" + sc.sReference + "\n");
  FILE* pVcf = fopen(sOurs.c_str(), "w");
  ASSERT_TRUE(pVcf);
  // The header is written before calculateGenotypes appends its data lines. It declares DP4, GT,
  // DP and GQ and the contig length, which bcftools needs to parse the file.
  fprintf(pVcf, "##fileformat=VCFv4.0\n##fileDate=20240101\n"
                "##INFO=<ID=DP4,Number=4,Type=Integer,Description=\"reads: ref forward, ref reverse, alt forward, "
                "alt reverse\">\n"
                "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">\n"
                "##FORMAT=<ID=DP,Number=1,Type=Integer,Description=\"Read depth\">\n"
                "##FORMAT=<ID=GQ,Number=1,Type=Integer,Description=\"Genotype quality\">\n"
                "##contig=<ID=Contig1,length=%d>\n"
                "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tSAMPLEID\n",
          (int)sc.sReference.size());
  sc.pContig->calculateGenotypes(nullptr, pVcf);
  ASSERT_EQ(0, fclose(pVcf));

  std::string sErr;
  // view must both succeed and print nothing on standard error, so warnings about the VCF also
  // fail the test.
  ASSERT_EQ(0, nRunCapturing({"bcftools", "view", "-Ov", "-o", dir.sPath + "/view.vcf", sOurs}, "", sErr, dir.sPath)) << sErr;
  EXPECT_EQ("", sErr);
  // norm with -c e and the reference fails when a REF does not match the reference bases at its
  // position.
  ASSERT_EQ(0, nRunCapturing({"bcftools", "norm", "-c", "e", "-f", sRef, "-Ov", "-o", dir.sPath + "/norm.vcf", sOurs}, "", sErr,
                    dir.sPath))
      << sErr;

  writeFile(dir.sPath + "/reads.sam", sc.sSam());
  const std::string sBam = dir.sPath + "/reads.bam";
  // mpileup needs a sorted, indexed BAM and an indexed reference, hence sort, index and faidx
  // before it.
  ASSERT_EQ(0, nRunCapturing({"samtools", "sort", "-o", sBam, dir.sPath + "/reads.sam"}, "", sErr, dir.sPath)) << sErr;
  ASSERT_EQ(0, nRunCapturing({"samtools", "index", sBam}, "", sErr, dir.sPath)) << sErr;
  ASSERT_EQ(0, nRunCapturing({"samtools", "faidx", sRef}, "", sErr, dir.sPath)) << sErr;
  ASSERT_EQ(0, nRunCapturing({"bcftools", "mpileup", "-f", sRef, "-Ou", "-o", dir.sPath + "/pile.bcf", sBam}, "", sErr,
                    dir.sPath))
      << sErr;
  const std::string sTheirs = dir.sPath + "/bcftools.vcf";
  // call -mv uses the multiallelic caller and writes only variant sites.
  ASSERT_EQ(0, nRunCapturing({"bcftools", "call", "-mv", "-Ov", "-o", sTheirs, dir.sPath + "/pile.bcf"}, "", sErr, dir.sPath))
      << sErr;

  std::map<int, vcfCall> ours = readVcf(sOurs);
  std::map<int, vcfCall> theirs = readVcf(sTheirs);
  // the VCF position of a planted variant: its base, or the base before an insertion or deletion
  std::map<int, const plantedVariant*> planted;
  // A deletion's VCF line is anchored on the base before it, so its key is nUnpadded - 1, while
  // substitutions and insertions keep nUnpadded.
  for (auto& v : aVariants) planted[v.cKind == 's' || v.cKind == 'i' ? v.nUnpadded : v.nUnpadded - 1] = &v;

  printf("%8s %4s %5s %5s  %-12s %-12s\n", "position", "kind", "depth", "want", "sorvel", "bcftools");
  // The union of positions called by either tool or planted, so a call at an unplanted position is
  // still seen and reported.
  std::map<int, int> all;
  for (auto& m : {ours, theirs})
    for (auto& c : m) all[c.first] = 1;
  for (auto& p : planted) all[p.first] = 1;
  int nAgree = 0;
  for (auto& a : all) {
    const int nPos = a.first;
    const plantedVariant* pV = planted.count(nPos) ? planted[nPos] : nullptr;
    // The genotype and REF>ALT at this position in the given map, or "-" when the map has none
    // there.
    auto text = [&](std::map<int, vcfCall>& m) {
      return m.count(nPos) ? m[nPos].sGenotype + " " + m[nPos].sRef + ">" + m[nPos].sAlt : std::string("-");
    };
    printf("%8d %4c %5d %5s  %-12s %-12s\n", nPos, pV ? pV->cKind : '-', pV ? pV->nDepth : 0,
           pV ? (pV->bHomozygous ? "1/1" : "0/1") : "-", text(ours).c_str(), text(theirs).c_str());
    // Agreement means both tools call the column or neither does. Alleles and genotypes are
    // checked separately below.
    const bool bAgree = (ours.count(nPos) > 0) == (theirs.count(nPos) > 0);
    if (bAgree) ++nAgree;
    // Every position in the union, including those only bcftools called, must be a planted one.
    EXPECT_TRUE(pV) << "unplanted call at " << nPos;
    if (!pV || pV->nDepth < 8) continue;  // at depth 4 a homozygous call is below the minimum SNP quality
    // at depth 8 and more: every planted variant is called with its genotype, as bcftools calls it
    EXPECT_TRUE(bAgree) << nPos;
    ASSERT_TRUE(ours.count(nPos)) << "planted variant not called at " << nPos;
    EXPECT_EQ(pV->bHomozygous ? "1/1" : "0/1", ours[nPos].sGenotype) << nPos;
    // the same change (an indel in a run may be written longer)
    if (theirs.count(nPos)) { EXPECT_EQ(sTrimmed(theirs[nPos]), sTrimmed(ours[nPos])) << nPos; }
  }
  printf("agreement on variant columns: %d of %d\n", nAgree, (int)all.size());
}
