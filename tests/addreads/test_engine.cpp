// The add-reads engine in memory: pad columns for the new reads'
// insertions, the padded new reads, the re-padding of the reads already in
// the contig, and the read mapper's rows turned into alignment records.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addNewReads.h"
#include "baseTables.h"
#include "contig.h"
#include "contigEndPair.h"
#include "defaultResources.h"
#include "locatedFragment.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

// Joins the bases at positions 1 through length(), so pad characters '*' are kept and the result
// is the padded sequence as stored.
std::string sBases(const Sequence* p) {
  std::string so;
  for (int n = 1; n <= p->length(); ++n) so += (*p)[n].cGetBase();
  return so;
}

// Holds one contig and every read made for it. aReads owns the old reads and, once the destructor
// has run, the new reads that the engine's records point to. The engine uses the
// existing-alignments mode and no file name.
struct engineFixture {
  std::unique_ptr<Contig> pContig;
  std::vector<std::unique_ptr<LocatedFragment>> aReads;
  addNewReads engine{addNewReads::nExistingAlignments, FileName()};

  // Gives each consensus base quality 30 and builds the position arrays only after the sequence is
  // set, so the padded and unpadded mappings describe this consensus.
  explicit engineFixture(const char* szConsensus) {
    // Is called before any read is made, because pAddNewRead complements bases with
    // cComplementBase.
    setComplementBaseTable();
    pContig.reset(new Contig((char*)"Contig1", 4, 1, false, nullptr));
    RWCString so(szConsensus);
    pContig->setSequence(so);
    for (int n = 1; n <= pContig->length(); ++n) (*pContig)[n].ucQuality_ = 30;
    pContig->updateFirstAndLastDisplayableContigPos();
    pContig->setUnpaddedPositionsArray();
    pContig->setPaddedPositionsArray();
  }
  // Hands the fragments of the engine's records to aReads and frees the contig in the body. Member
  // destruction then runs in reverse order: engine, then aReads (which deletes the reads), then
  // the already-empty pContig.
  ~engineFixture() {
    for (int n = 0; n < engine.aTrindleInfoForReads_.length(); ++n)
      aReads.emplace_back(engine.aTrindleInfoForReads_[n]->pLocFrag_);
    pContig.reset();
  }
  // Places an already-assembled read at padded column nStart. Each base gets quality 10 + position
  // (11, 12, ...), so a pad's quality shows which neighbour it copied. Both clip ranges cover the
  // whole read in contig columns.
  LocatedFragment* pAddOldRead(const char* szName, const char* szBases, int nStart) {
    auto* p = new LocatedFragment(RWCString(szName), false, pContig.get(), nStart);
    RWCString so(szBases);
    p->setSequence(so);
    for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = (unsigned char)(10 + n);
    p->nQualityClipStart_ = p->nAlignClipStart_ = nStart;
    // nGetAlignEnd() is in contig columns. For example, "tacgt" at 16 ends at 20, and that becomes
    // both clip ends.
    p->nQualityClipEnd_ = p->nAlignClipEnd_ = p->nGetAlignEnd();
    aReads.emplace_back(p);
    pContig->addLocatedFragment(p);
    // the first read supplies the consensus
    if (aReads.size() == 1)
      pContig->baseSegArray_.insert(new BaseSegment(p, std::max(nStart, 1), std::min(p->nGetAlignEnd(), pContig->length())));
    return p;
  }
  // a new read from the mapper's rows (read row over genomic row), its
  // bases as sequenced
  LocatedFragment* pAddNewRead(const char* szName, const std::string& soReadRow, const std::string& soGenomicRow,
                               int nConsStart, bool bComplemented = false) {
    // Dropping '-' from the read row gives the read's bases in the contig's direction.
    std::string soBases;
    for (char c : soReadRow)
      if (c != '-') soBases += c;
    // For a complemented read the bases are reversed and complemented, so they run as sequenced.
    // For example, "aac" becomes "gtt".
    if (bComplemented) {
      std::string so(soBases.rbegin(), soBases.rend());
      for (char& c : so) c = cComplementBase(c);
      soBases = so;
    }
    RWTValOrderedVector<int> aQualities;
    // Qualities are 20, 21, ... in sequencing order, so later checks can tell which end of a read
    // came first.
    for (size_t n = 0; n < soBases.size(); ++n) aQualities.append(int(20 + n));
    // The end is the start plus the non-gap genomic bases, minus one. For example, "gta-cgtac"
    // from 3 has 8 bases, so it ends at 10.
    int nConsEnd = nConsStart - 1;
    for (char c : soGenomicRow)
      if (c != '-') ++nConsEnd;
    engine.addTarvexRead(szName, bComplemented, soReadRow.c_str(), soGenomicRow.c_str(), soBases.c_str(), aQualities,
                         pContig.get(), nConsStart, nConsEnd, 1, "time");
    // The read just added is the last record, so its fragment is returned.
    return engine.aTrindleInfoForReads_[engine.aTrindleInfoForReads_.length() - 1]->pLocFrag_;
  }
  // Pad columns are first inserted into the consensus and the old reads. Only then are the new
  // reads padded to fit those columns, because the second step reads the widths that the first
  // step chose.
  void place() {
    engine.insertPadsInOneContig(pContig.get());
    engine.insertPadsInNewReadsAndSetReadBases();
  }
  // the read's padded bases as they lie under the consensus, '.' outside
  std::string sLine(const LocatedFragment* p) const {
    std::string so;
    for (int c = 1; c <= pContig->length(); ++c) {
      const int i = c - p->nGetAlignStart() + 1;
      // The read may start before column 1 or end past the consensus, and only indices inside
      // 1..length() print a base.
      so += i >= 1 && i <= p->length() ? (*p)[i].cGetBase() : '.';
    }
    return so;
  }
};

TEST(AddReadsEngine, InsertionsOfTwoReadsAfterOneBaseShareTheWidestColumnsAndRepadTheOldReads) {
  // Columns 5 and 6 get qualities 40 and 99, so the new pad columns fall between two known
  // qualities.
  engineFixture f("acgtacgtacgtacgtacgt");
  (*f.pContig)[5].ucQuality_ = 40;
  (*f.pContig)[6].ucQuality_ = 99;
  // "old" covers the whole consensus and supplies the only base segment. "before" ends ahead of
  // the insertion and "after" starts beyond it.
  LocatedFragment* pOld = f.pAddOldRead("old", "acgtacgtacgtacgtacgt", 1);
  LocatedFragment* pBefore = f.pAddOldRead("before", "acg", 1);
  LocatedFragment* pAfter = f.pAddOldRead("after", "tacgt", 16);
  // The tag covers columns 17..18 of "after" and must move with it.
  tag* pTag = new tag(pAfter, nullptr, "comment", 17, 18, false, "", "sorvel", "date", false);
  pAfter->addTag(pTag);
  // Two bases, TT, come after consensus base 5. "one" puts a single G after the same base,
  // starting from base 3. The wider insertion sets two columns, and G fills the first of them
  // while a pad fills the second.
  LocatedFragment* p2 = f.pAddNewRead("two", "acgtaTTcgtac", "acgta--cgtac", 1);
  LocatedFragment* p1 = f.pAddNewRead("one", "gtaGcgtac", "gta-cgtac", 3);
  f.place();
  EXPECT_EQ(sBases(f.pContig.get()), "acgta**cgtacgtacgtacgt");
  // pads between qualities 40 and 99 (counted as 60) get 50
  EXPECT_EQ((*f.pContig)[6].ucGetQuality(), 50);
  EXPECT_EQ((*f.pContig)[7].ucGetQuality(), 50);
  EXPECT_EQ(f.sLine(pOld), "acgta**cgtacgtacgtacgt");
  // the old read's pads take the quality of the base on their left
  EXPECT_EQ((*pOld)[6].ucGetQuality(), (*pOld)[5].ucGetQuality());
  EXPECT_EQ(f.sLine(p2), "acgtattcgtac..........");
  EXPECT_EQ(f.sLine(p1), "..gtag*cgtac..........");
  EXPECT_EQ(f.sLine(pBefore), "acg...................");
  // Everything after the insertion moves right by 2. Start 16 becomes 18, clip end 20 becomes 22,
  // and tag start 17 becomes 19.
  EXPECT_EQ(pAfter->nGetAlignStart(), 18);
  EXPECT_EQ(pAfter->nAlignClipEnd_, 22);
  EXPECT_EQ(pTag->nPaddedConsPosStart_, 19);
  // "one" spans consensus bases 3..10. With the two new columns in between, that is columns 3..12.
  EXPECT_EQ(p1->nAlignClipStart_, 3);
  EXPECT_EQ(p1->nAlignClipEnd_, 12);
  // Three old reads plus two new reads.
  EXPECT_EQ(f.pContig->nGetNumberOfFragsInContig(), 5);
  EXPECT_TRUE(f.pContig->baseSegArray_.bGetDataStructureOk(false));
}

TEST(AddReadsEngine, PadColumnsAlreadyThereAreUsedFirst) {
  // Column 6 is already a pad, and the old read has an 'a' in it.
  engineFixture f("acgta*cgtacgt");
  f.pAddOldRead("old", "acgtaacgtacgt", 1);
  // The genomic row counts unpadded bases, so "acgta-cgtac" from 1 covers consensus bases 1..10.
  // Its G lands in the existing pad column, and the read without an insertion gets '*' there.
  LocatedFragment* pOne = f.pAddNewRead("one", "acgtaGcgtac", "acgta-cgtac", 1);
  LocatedFragment* pNone = f.pAddNewRead("none", "acgtacgtac", "acgtacgtac", 1);
  f.place();
  EXPECT_EQ(sBases(f.pContig.get()), "acgta*cgtacgt");
  EXPECT_EQ(f.sLine(pOne), "acgtagcgtac..");
  EXPECT_EQ(f.sLine(pNone), "acgta*cgtac..");
  // two inserted bases need one column more
  engineFixture g("acgta*cgtacgt");
  LocatedFragment* pTwo = g.pAddNewRead("two", "acgtaGGcgtac", "acgta--cgtac", 1);
  g.place();
  EXPECT_EQ(sBases(g.pContig.get()), "acgta**cgtacgt");
  EXPECT_EQ(g.sLine(pTwo), "acgtaggcgtac..");
}

TEST(AddReadsEngine, ADeletionAcrossAPadColumnAndAComplementedReadWithAnInsertion) {
  // Sixteen bases, with a pad column after the sixth.
  engineFixture f("acgtac*gtacgtacgt");
  // three consensus bases deleted across the pad column: four pads
  LocatedFragment* pDel = f.pAddNewRead("del", "acgt---tacgtac", "acgtacgtacgtac", 1);
  // a complemented read: its rows are given in the contig's direction
  LocatedFragment* pComp = f.pAddNewRead("comp", "gtacgtaCCcgtacg", "gtacgta--cgtacg", 3, true);
  f.place();
  EXPECT_EQ(sBases(f.pContig.get()), "acgtac*gta**cgtacgt");
  EXPECT_EQ(f.sLine(pDel), "acgt****ta**cgtac..");
  EXPECT_EQ(f.sLine(pComp), "..gtac*gtacccgtacg.");
  EXPECT_TRUE(pComp->bComplemented_);
}

// One mapper alignment and the record expected from it. Read positions count along the read as
// sequenced.
struct tarvexCase {
  std::string soWhat, soReadRow, soGenomicRow;
  bool bComplemented;
  int nReadStart, nReadEnd;
  std::string soIndels;  // type read-position consensus-position count, ...
};

TEST(AddReadsEngine, TheReadMappersRowsGiveTheRecordsTheComparisonProgramWould) {
  // Every read starts at consensus base 100. In "the example", A is 100 and C is 101, so the
  // inserted G (read base 3) is recorded at 101. The deleted A at 102 follows read base 3. For
  // "three deleted" (forward), GGG is 105..107 and the record says 107 after read base 5.
  // Complemented, read base 5 becomes 9 + 1 - 6 = 4 and the deletion is recorded at 105.
  const std::vector<tarvexCase> aCases = {
      {"the example", "ACG-T", "AC-AT", false, 1, 4, "I 3 101 1, D 3 102 1"},
      {"no gaps", "ACGTACGTAC", "ACGTACGTAC", false, 1, 10, ""},
      {"leading and trailing gaps", "ACGTACGTACGTACGTACGT", "--GTACGTACGTACGTACG-", false, 3, 19, ""},
      {"the same complemented", "ACGTACGTACGTACGTACGT", "--GTACGTACGTACGTACG-", true, 2, 18, ""},
      {"three deleted", "ACGTA---CGTA", "ACGTAGGGCGTA", false, 1, 9, "D 5 107 3"},
      {"three deleted, complemented", "ACGTA---CGTA", "ACGTAGGGCGTA", true, 1, 9, "D 4 105 3"},
      {"a run of three inserted", "ACGTTTTACG", "ACG---TACG", false, 1, 10, "I 4 102 3"},
  };
  // Each case gets a fresh fixture and engine, so record 0 is always the read just added. The
  // 24-base consensus is never padded, because only records are made here.
  for (const tarvexCase& c : aCases) {
    engineFixture f("acgtacgtacgtacgtacgtacgt");
    f.pAddNewRead("r", c.soReadRow, c.soGenomicRow, 100, c.bComplemented);
    const trindleInfoForRead* p = f.engine.aTrindleInfoForReads_[0];
    // For a complemented read the range is mirrored. For example, 3..19 of 20 bases becomes 21 -
    // 19 = 2 to 21 - 3 = 18.
    EXPECT_EQ(p->nUnpaddedReadStart_, c.nReadStart) << c.soWhat;
    EXPECT_EQ(p->nUnpaddedReadEnd_, c.nReadEnd) << c.soWhat;
    std::string so;
    for (int i = 0; i < p->nGetNumberOfIndels(); ++i) {
      const trindleIndel* q = p->pGetIndel(i);
      so += (so.empty() ? "" : ", ") + std::string(q->soType_.data()) + " " + std::to_string(q->nUnpaddedReadPos_) +
            " " + std::to_string(q->nUnpaddedContigPos_) + " " + std::to_string(q->nMultiplicity_);
    }
    EXPECT_EQ(so, c.soIndels) << c.soWhat;
  }
  // wrong numbers of qualities and rows of different lengths are program errors
  engineFixture f("acgtacgt");
  RWTValOrderedVector<int> aQualities;
  aQualities.append(30);
  // One quality for two bases.
  EXPECT_THROW(f.engine.addTarvexRead("q", false, "AC", "AC", "AC", aQualities, f.pContig.get(), 1, 2, 1, "t"),
               ProgramLogicError);
  aQualities.append(30);
  // The read row has 2 characters and the genomic row has 3.
  EXPECT_THROW(f.engine.addTarvexRead("rows", false, "AC", "ACG", "AC", aQualities, f.pContig.get(), 1, 2, 1, "t"),
               ProgramLogicError);
  // and leave no half-made record behind
  EXPECT_EQ(f.engine.aTrindleInfoForReads_.length(), 0);
}

TEST(AddReadsEngine, AnIgnoredAlignmentAddsNoColumnsAndIsNotPlaced) {
  engineFixture f("acgtacgtacgt");
  // This insertion would add two columns if the read were placed.
  f.pAddNewRead("ignored", "acgtAAcgtac", "acgt--cgtac", 1);
  // The flag is set between adding the read and placing it, so place() leaves out this record. The
  // destructor still adopts its fragment.
  f.engine.aTrindleInfoForReads_[0]->bIgnoreThisAlignment_ = true;
  f.place();
  EXPECT_EQ(sBases(f.pContig.get()), "acgtacgtacgt");
  EXPECT_EQ(f.pContig->nGetNumberOfFragsInContig(), 0);
}

// Enough old reads that they are re-padded in several pieces on threads:
// every one still lies base for base under the consensus, a read with
// peaks gives its pads the peak of the base on their left, and the longest
// widened read, in the last piece, is what the contig knows as its longest.
TEST(AddReadsEngine, ManyOldReadsAreRepaddedOnThreadsAsOnOne) {
  // The thread setting is saved here and restored before any assertion, so an early ASSERT return
  // cannot leave SORVEL_THREADS set to 4.
  const char* szThreads = getenv("SORVEL_THREADS");
  const std::string soThreadsBefore = szThreads ? szThreads : "";
  setenv("SORVEL_THREADS", "4", 1);
  std::string soConsensus;
  // A fixed, pad-free pattern, so a substring gives any stretch of the consensus.
  for (int n = 0; n < 3000; ++n) soConsensus += "acgt"[(n * 7 + n / 5) % 4];
  engineFixture f(soConsensus.c_str());
  const int nOld = 600;
  std::vector<LocatedFragment*> apOld;
  for (int n = 0; n < nOld; ++n) {
    // The last old read is 700 bases from column 900 and covers the insertion at 1020, so it grows
    // to 701. The others are 400 bases and start no later than 2600, so all of them end by base
    // 3000.
    const int nLength = n == nOld - 1 ? 700 : 400;
    const int nStart = n == nOld - 1 ? 900 : 1 + (n * 37) % 2600;
    LocatedFragment* p = f.pAddOldRead(("old" + std::to_string(n)).c_str(),
                                       soConsensus.substr(size_t(nStart - 1), size_t(nLength)).c_str(), nStart);
    for (int i = 1; i <= nLength; ++i) (*p)[i].ucQuality_ = 30;
    if (n % 2 == 0) {
      // Even reads get point positions 10, 20, ..., one per base, so pads added later can be
      // checked against their left neighbour.
      p->createPointPosArray2('l', (unsigned long)nLength, false);
      for (int i = 1; i <= nLength; ++i) p->appendPointPos(10 * i);
    }
    apOld.push_back(p);
  }
  // one base inserted after consensus base 1020, two after 2500
  const std::string soRow1 = soConsensus.substr(999, 21) + "A" + soConsensus.substr(1020, 20);
  const std::string soGenomic1 = soConsensus.substr(999, 21) + "-" + soConsensus.substr(1020, 20);
  f.pAddNewRead("new1", soRow1, soGenomic1, 1000);
  // Bases 2480..2500, then CC, then bases 2501..2520.
  const std::string soRow2 = soConsensus.substr(2479, 21) + "CC" + soConsensus.substr(2500, 20);
  const std::string soGenomic2 = soConsensus.substr(2479, 21) + "--" + soConsensus.substr(2500, 20);
  f.pAddNewRead("new2", soRow2, soGenomic2, 2480);
  f.place();
  // The variable is restored right after placing, before any ASSERT can return early.
  if (soThreadsBefore.empty())
    unsetenv("SORVEL_THREADS");
  else
    setenv("SORVEL_THREADS", soThreadsBefore.c_str(), 1);

  const std::string soPadded = sBases(f.pContig.get());
  // 3000 bases plus one pad column plus two.
  ASSERT_EQ(soPadded.size(), 3003u);
  // Indices 1018..1022 are columns 1019..1023: bases 1019 and 1020, the pad, then 1021 and 1022.
  EXPECT_EQ(soPadded.substr(1018, 5), soConsensus.substr(1018, 2) + "*" + soConsensus.substr(1020, 2));
  // After the first pad, index 2500 is unpadded base 2500. The two pads follow it, then base 2501.
  EXPECT_EQ(soPadded.substr(2500, 4), soConsensus.substr(2499, 1) + "**" + soConsensus.substr(2500, 1));
  for (int n = 0; n < nOld; ++n) {
    const LocatedFragment* p = apOld[size_t(n)];
    const std::string soLine = f.sLine(p);
    const int nStart = p->nGetAlignStart();
    // Over the read's own span, its line must equal the padded consensus.
    ASSERT_EQ(soLine.substr(size_t(nStart - 1), size_t(p->length())), soPadded.substr(size_t(nStart - 1), size_t(p->length())))
        << "old" << n;
    if (n % 2 == 0) {
      ASSERT_EQ(p->nGetNumberOfPointPositions(), p->length()) << "old" << n;
      int nBases = 0;
      for (int i = 1; i <= p->length(); ++i) {
        if ((*p)[i].cGetBase() != '*') ++nBases;
        // Each pad repeats the peak of the base on its left, so the value is 10 times the count of
        // non-pad bases so far.
        ASSERT_EQ(p->nGetPointPos(i), 10 * nBases) << "old" << n << " position " << i;
      }
    }
  }
  EXPECT_EQ(apOld.back()->length(), 701);
  // The contig's longest-read value must come from the widened last read, not from a 400-base one.
  EXPECT_EQ(f.pContig->nLongestReadInLeftEndList_, 701);
  EXPECT_TRUE(f.pContig->baseSegArray_.bGetDataStructureOk(false));
}

// Enough new reads that they are placed in several runs on threads: each
// lies as it would one read after another, and a read that cannot be
// placed stops the rest where it stands (the reads before it are in the
// contig, in their order, and none after it).
TEST(AddReadsEngine, ManyNewReadsArePlacedOnThreadsInTheirOrder) {
  const char* szThreads = getenv("SORVEL_THREADS");
  const std::string soThreadsBefore = szThreads ? szThreads : "";
  std::string soConsensus;
  for (int n = 0; n < 3000; ++n) soConsensus += "acgt"[(n * 7 + n / 5) % 4];
  const int nNew = 400;
  // each new read 60 bases, every third with a base inserted after its 30th
  auto addNewReads = [&](engineFixture& f) {
    for (int n = 0; n < nNew; ++n) {
      // Starts run from 1 to 2900, so a 60-base read ends by base 2959.
      const int nStart = 1 + (n * 53) % 2900;
      std::string soRow = soConsensus.substr(size_t(nStart - 1), 60), soGenomic = soRow;
      // The insertion is always after the 30th base. The columns differ from read to read because
      // the starts differ.
      if (n % 3 == 0) {
        soRow.insert(30, "g");
        soGenomic.insert(30, "-");
      }
      // Odd reads are complemented, so both directions run on threads.
      f.pAddNewRead(("new" + std::to_string(n)).c_str(), soRow, soGenomic, nStart, n % 2 == 1);
    }
  };
  std::vector<std::string> aOneByOne;
  // The one-thread run comes first and its placements become the reference. The two four-thread
  // runs are checked against it or against the failure rule.
  for (const char* szRun : {"1", "4", "4 failing"}) {
    SCOPED_TRACE(szRun);
    setenv("SORVEL_THREADS", szRun[0] == '1' ? "1" : "4", 1);
    engineFixture f(soConsensus.c_str());
    addNewReads(f);
    // Pads are inserted before record 250 is changed, so the columns match those of the other
    // runs.
    f.engine.insertPadsInOneContig(f.pContig.get());
    if (std::string(szRun) == "4 failing") {
      // read 250's alignment now reaches past its bases
      f.engine.aTrindleInfoForReads_[250]->nUnpaddedReadEnd_ += 5;
      try {
        f.engine.insertPadsInNewReadsAndSetReadBases();
        ADD_FAILURE() << "no exception";
      } catch (const InputDataError& e) {
        EXPECT_NE(std::string(e.szGetMessage()).find("cannot place read new250"), std::string::npos)
            << e.szGetMessage();
      }
      // Exactly reads 0..249 are in the contig, in order. None from after the failing read is
      // there.
      ASSERT_EQ(f.pContig->nGetNumberOfFragsInContig(), 250);
      for (int n = 0; n < 250; ++n)
        EXPECT_EQ(std::string(f.pContig->apLocatedFragment_[n]->soName_.data()), "new" + std::to_string(n));
      continue;
    }
    f.engine.insertPadsInNewReadsAndSetReadBases();
    ASSERT_EQ(f.pContig->nGetNumberOfFragsInContig(), nNew);
    std::vector<std::string> aPlaced;
    for (int n = 0; n < nNew; ++n) {
      const LocatedFragment* p = f.pContig->apLocatedFragment_[n];
      aPlaced.push_back(std::string(p->soName_.data()) + " " + std::to_string(p->nGetAlignStart()) + " " +
                        std::to_string(p->nAlignClipStart_) + "-" + std::to_string(p->nAlignClipEnd_) + " " +
                        std::to_string(p->nQualityClipStart_) + "-" + std::to_string(p->nQualityClipEnd_) + " " +
                        sBases(p));
    }
    // A run's placements (start, both clip ranges, padded bases) must match the one-thread run
    // line for line.
    if (aOneByOne.empty())
      aOneByOne = aPlaced;
    else
      EXPECT_EQ(aPlaced, aOneByOne);
  }
  if (soThreadsBefore.empty())
    unsetenv("SORVEL_THREADS");
  else
    setenv("SORVEL_THREADS", soThreadsBefore.c_str(), 1);
}

// A reassembled contig end as an ace file: the padded consensus, the reads
// (name, complemented, first column, padded bases in the contig's
// direction) and the base segments (first column, last column, read).
struct reassembledRead {
  std::string soName;
  bool bComplemented;
  int nStart;
  std::string soBases;
};
struct aceSegment {
  int nStart, nEnd;
  std::string soRead;
};
// The text has an AS header with the read count, then one CO contig with the padded length and the
// read and segment counts. Next come one BQ value of 30 per unpadded consensus base, then AF and
// BS lines, then an RD, QA and DS block per read, where QA covers the whole read. The text is
// written to reassembly.ace in soDir, and that path is returned.
std::string soWriteReassembly(const std::string& soDir, const std::string& soConsensus,
                              const std::vector<reassembledRead>& aReads, const std::vector<aceSegment>& aSegments) {
  std::string s = "AS 1 " + std::to_string(aReads.size()) + "\n\nCO Contig77 " + std::to_string(soConsensus.size()) +
                  " " + std::to_string(aReads.size()) + " " + std::to_string(aSegments.size()) + " U\n" +
                  soConsensus + "\n\nBQ\n";
  // Pads have no quality, so '*' is skipped.
  for (char c : soConsensus)
    if (c != '*') s += "30 ";
  s += "\n\n";
  for (const reassembledRead& r : aReads)
    s += "AF " + r.soName + (r.bComplemented ? " C " : " U ") + std::to_string(r.nStart) + "\n";
  for (const aceSegment& b : aSegments)
    s += "BS " + std::to_string(b.nStart) + " " + std::to_string(b.nEnd) + " " + b.soRead + "\n";
  s += "\n";
  for (const reassembledRead& r : aReads) {
    const std::string n = std::to_string(r.soBases.size());
    s += "RD " + r.soName + " " + n + " 0 0\n" + r.soBases + "\n\nQA 1 " + n + " 1 " + n + "\nDS CHROMAT_FILE: " +
         r.soName + " PHD_FILE: " + r.soName + ".phd.1 TIME: Thu Jan  1 00:00:00 2009\n\n";
  }
  const std::string soPath = soDir + "/reassembly.ace";
  FILE* pFile = fopen(soPath.c_str(), "w");
  fputs(s.c_str(), pFile);
  fclose(pFile);
  return soPath;
}

// Keeps every character but '*'.
std::string sUnpadded(const std::string& s) {
  std::string so;
  for (char c : s)
    if (c != '*') so += c;
  return so;
}

// The loader reads an assembly as the program's parameters say.
void makeTheParameters() {
  // Returns at once when the global parameters already exist, so only the first call parses the
  // resources.
  if (sorvelParameters::pGlobalSorvelParameters_) return;
  // The record is static so it lives as long as the parameters built from it.
  static sorvelResources record;
  // The fallback list ends at a null entry.
  for (int i = 0; aszFallbackSorvelResources[i]; ++i)
    sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true, false);
  new sorvelParameters(&record);
}

struct scratch {
  std::string soDir;
  scratch() {
    makeTheParameters();
    // mkdtemp rewrites the X's in place, so the template has to be a writable array rather than a
    // literal.
    char sz[] = "/tmp/contigEndXXXXXX";
    soDir = mkdtemp(sz);
  }
  // Removes the directory and the ace file in it.
  ~scratch() { std::filesystem::remove_all(soDir); }
};

const std::string soBefore = "ttgacctgaacagtgttcca";  // the contig before its end
const std::string soStretch = "gcatgcaatc";           // the end the reference read was cut from
const std::string soBeyond = "ggatccgtacgattgcaagt";  // what the reassembly adds

// The reads that came from a reassembly belong to the test from then on.
void adoptMovedReads(engineFixture& f) {
  std::set<const LocatedFragment*> aOwned;
  for (const auto& p : f.aReads) aOwned.insert(p.get());
  for (int n = 0; n < f.engine.aTrindleInfoForReads_.length(); ++n)
    aOwned.insert(f.engine.aTrindleInfoForReads_[n]->pLocFrag_);
  for (int n = 0; n < f.pContig->nGetNumberOfFragsInContig(); ++n)
    if (!aOwned.count(f.pContig->pLocatedFragmentGet(n))) f.aReads.emplace_back(f.pContig->pLocatedFragmentGet(n));
}

// The list of a contig end: its records, sorted by read name, and the
// reference read's stretch.
std::unique_ptr<contigEndReadList> pEndList(engineFixture& f, int nEnd, int nStart, int nEnd2) {
  // The list shares the engine's record pointers as they stand now, so records added later are not
  // in it. The reference read is "ref", and the stretch runs over unpadded consensus bases
  // nStart..nEnd2.
  std::unique_ptr<contigEndReadList> p(new contigEndReadList(f.pContig.get(), nEnd));
  for (int n = 0; n < f.engine.aTrindleInfoForReads_.length(); ++n) p->aTrindleInfoForReads_.append(f.engine.aTrindleInfoForReads_[n]);
  p->soReferenceReadName_ = "ref";
  p->nUnpaddedConsPosStart_ = nStart;
  p->nUnpaddedConsPosEnd_ = nEnd2;
  return p;
}

// The right end of a contig, with a pad column after the stretch's sixth
// base, reassembled with a pad column after its third: both get both.
TEST(ContigEndReassembly, TheReassemblyExtendsTheRightEndAndItsReadsMoveWithTheirEarlierCalls) {
  scratch dir;
  // Twenty bases before the stretch, then the stretch with a pad after its sixth base.
  engineFixture f((soBefore + "gcatgc*aatc").c_str());
  f.pAddOldRead("old", (soBefore + "gcatgc*aatc").c_str(), 1);
  // The reassembly has a pad after the stretch's third base, followed by the 20 new bases.
  const std::string soNew = "gca*tgcaatc" + soBeyond;
  const std::string soR1 = soNew.substr(4, 17), soR2 = soNew.substr(8);
  f.pAddNewRead("r1", sUnpadded(soR1), sUnpadded(soR1), 25);
  // Both records' rows are the unpadded bases without gaps. Only the ace file decides where the
  // reads go. r2 is complemented.
  f.pAddNewRead("r2", sUnpadded(soR2), sUnpadded(soR2), 29, true);
  std::unique_ptr<contigEndReadList> pList = pEndList(f, nRightGap, 21, 30);
  // Segments: ref covers 1..8, r1 covers 9..20 and r2 covers 21..31 of the reassembly.
  const std::string soAce = soWriteReassembly(
      dir.soDir, soNew, {{"ref", false, 1, "gca*tgcaatc"}, {"r1", false, 5, soR1}, {"r2", true, 9, soR2}},
      {{1, 8, "ref"}, {9, 20, "r1"}, {21, 31, "r2"}});
  // stderr is captured to check the progress line naming the end and the ace file.
  testing::internal::CaptureStderr();
  f.engine.openAceFileAndAlignReads(FileName(soAce.c_str()), pList.get());
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(soErr.find("processing right end of Contig1 using ace file " + soAce + "\n"), std::string::npos) << soErr;

  // The contig now has both pad columns and the 20 new bases.
  EXPECT_EQ(sBases(f.pContig.get()), soBefore + "gca*tgc*aatc" + soBeyond);
  ASSERT_EQ(f.pContig->nGetNumberOfFragsInContig(), 3);
  LocatedFragment* pR1 = f.pContig->pLocFragGetByName("r1");
  LocatedFragment* pR2 = f.pContig->pLocFragGetByName("r2");
  ASSERT_TRUE(pR1 && pR2);
  // The read in the contig is a different object from the record's fragment.
  EXPECT_NE(pR1, f.engine.aTrindleInfoForReads_[0]->pLocFrag_);
  EXPECT_EQ(f.sLine(pR1), std::string(24, '.') + "tgc*aatcggatccgtac" + std::string(10, '.'));
  EXPECT_EQ(f.sLine(pR2), std::string(29, '.') + "atc" + soBeyond);
  EXPECT_TRUE(pR2->bComplemented_);
  // the qualities of the calls sent, as sequenced: 20, 21, ...
  EXPECT_EQ((*pR1)[1].ucGetQuality(), 20);
  EXPECT_EQ((*pR1)[pR1->length()].ucGetQuality(), 20 + 16);
  EXPECT_EQ((*pR2)[1].ucGetQuality(), 20 + 22);
  EXPECT_EQ((*pR2)[pR2->length()].ucGetQuality(), 20);
  // Both records are marked so that placing reads later does not place them again.
  EXPECT_TRUE(f.engine.aTrindleInfoForReads_[0]->bIgnoreThisAlignment_);
  EXPECT_TRUE(f.engine.aTrindleInfoForReads_[1]->bIgnoreThisAlignment_);
  EXPECT_EQ(pList->nNumberOfBasesAdded_, 20);
  EXPECT_EQ(pList->nOffset_, 0);
  EXPECT_TRUE(f.pContig->baseSegArray_.bGetDataStructureOk(false));
  adoptMovedReads(f);
}

// A left end is extended in front: the reads placed before the merge are
// shifted by the bases added.
TEST(ContigEndReassembly, TheReassemblyExtendsTheLeftEndAndShiftsTheOtherAlignments) {
  scratch dir;
  // The stretch is the first 10 bases and is followed by soBefore.
  engineFixture f((soStretch + soBefore).c_str());
  f.pAddOldRead("old", (soStretch + soBefore).c_str(), 1);
  const std::string soR3 = soBeyond + soStretch.substr(0, 5);
  // r3 is the 20 new bases plus the first five of the stretch.
  f.pAddNewRead("r3", soR3, soR3, 1);
  std::unique_ptr<contigEndReadList> pList = pEndList(f, nLeftGap, 1, 10);
  // another read of the contig, aligned before the merge, with an insertion
  f.pAddNewRead("r9", "acgTTacg", "acg--acg", 5);
  f.engine.aContigEndReadLists_.push_back(pList.get());
  const std::string soAce = soWriteReassembly(dir.soDir, soBeyond + soStretch,
                                              {{"r3", false, 1, soR3}, {"ref", false, 21, soStretch}},
                                              {{1, 22, "r3"}, {23, 30, "ref"}});
  testing::internal::CaptureStderr();
  f.engine.openAceFileAndAlignReads(FileName(soAce.c_str()), pList.get());
  testing::internal::GetCapturedStderr();
  // Twenty bases are added in front of the old consensus.
  EXPECT_EQ(sBases(f.pContig.get()), soBeyond + soStretch + soBefore);
  LocatedFragment* pR3 = f.pContig->pLocFragGetByName("r3");
  ASSERT_TRUE(pR3);
  EXPECT_EQ(f.sLine(pR3), soR3 + std::string(25, '.'));
  EXPECT_FALSE(pR3->bComplemented_);
  EXPECT_EQ((*pR3)[1].ucGetQuality(), 20);
  EXPECT_EQ(pList->nOffset_, 20);
  EXPECT_FALSE(f.pContig->bComplemented_);
  EXPECT_TRUE(f.pContig->baseSegArray_.bGetDataStructureOk(false));

  // Shifts the engine's records by the list's offset of 20.
  f.engine.fixTrindleOutputCoordinates();
  const trindleInfoForRead* pR9 = f.engine.aTrindleInfoForReads_[1];
  // "acg--acg" from 5 covers 6 bases (5..10), which become 25..30. The insertion follows base 7,
  // which becomes 27.
  EXPECT_EQ(pR9->nUnpaddedContigStart_, 25);
  EXPECT_EQ(pR9->nUnpaddedContigEnd_, 30);
  ASSERT_EQ(pR9->nGetNumberOfIndels(), 1);
  EXPECT_EQ(pR9->pGetIndel(0)->nUnpaddedContigPos_, 27);
  // the moved read's own alignment is left as it was
  EXPECT_EQ(f.engine.aTrindleInfoForReads_[0]->nUnpaddedContigStart_, 1);
  adoptMovedReads(f);
}

// A reassembly without the reference read changes nothing; one whose
// reference read is not the consensus sent stops before any change.
TEST(ContigEndReassembly, AReassemblyThatCannotServeChangesNothing) {
  // Each case names the reference read, its bases, and the expected stderr text or error text (an
  // empty string expects none), and says whether an old read named r1 is already in the contig.
  struct badCase {
    const char* szWhat;
    std::string soReferenceName, soReferenceBases;
    const char* szStderr;
    const char* szError;
    bool bReadAlreadyInTheContig;
  };
  const badCase aCases[] = {
      {"no reference read", "other", "gca*tgcaatc",
       "Error:  right end of contig Contig1 did not assemble correctly (reference read was not part of the assembly) "
       "so cannot extend this contig end\n",
       "", false},
      {"reference read changed", "ref", "gca*tgcattc", "",
       "the reference read coming from quelp's output doesn't match the read sent to quelp that was part of the "
       "consensus",
       false},
      {"a read of the contig again", "ref", "gca*tgcaatc", "", "read r1 of ", true},
  };
  for (const badCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    scratch dir;
    engineFixture f((soBefore + "gcatgc*aatc").c_str());
    // Puts a read named r1 in the contig, so the reassembly's r1 clashes with it.
    if (c.bReadAlreadyInTheContig) f.pAddOldRead("r1", "ttgac", 1);
    const std::string soNew = "gca*tgcaatc" + soBeyond;
    const std::string soR1 = soNew.substr(4);
    f.pAddNewRead("r1", sUnpadded(soR1), sUnpadded(soR1), 25);
    std::unique_ptr<contigEndReadList> pList = pEndList(f, nRightGap, 21, 30);
    const std::string soAce = soWriteReassembly(dir.soDir, soNew,
                                                {{c.soReferenceName, false, 1, c.soReferenceBases}, {"r1", false, 5, soR1}},
                                                {{1, 8, c.soReferenceName}, {9, 31, "r1"}});
    std::string soError;
    testing::internal::CaptureStderr();
    try {
      f.engine.openAceFileAndAlignReads(FileName(soAce.c_str()), pList.get());
    } catch (const InputDataError& e) {
      soError = e.szGetMessage();
    }
    const std::string soErr = testing::internal::GetCapturedStderr();
    EXPECT_NE(soErr.find(c.szStderr), std::string::npos) << soErr;
    EXPECT_NE(soError.find(c.szError), std::string::npos) << soError;
    // An error message must appear exactly when the case expects one.
    EXPECT_EQ(c.szError[0] != 0, !soError.empty());
    // In every case the consensus stays as it was, and record 0 is not marked ignored.
    EXPECT_EQ(sBases(f.pContig.get()), soBefore + "gcatgc*aatc");
    EXPECT_FALSE(f.engine.aTrindleInfoForReads_[0]->bIgnoreThisAlignment_);
  }
}

}  // namespace

namespace {

// A record of a read already placed over the padded columns nLeft..nRight.
void addPlacedRecord(addNewReads& engine, Contig* pContig, const char* szName, int nLeft, int nRight,
                     std::vector<std::unique_ptr<LocatedFragment>>& aOwned) {
  // A read of all 'a' as wide as the columns, with both clip ranges over nLeft..nRight. It is
  // owned by aOwned, and its record is appended straight to the engine.
  auto* p = new LocatedFragment(RWCString(szName), false, pContig, nLeft);
  RWCString so(std::string(size_t(nRight - nLeft + 1), 'a').c_str());
  p->setSequence(so);
  p->nAlignClipStart_ = p->nQualityClipStart_ = nLeft;
  p->nAlignClipEnd_ = p->nQualityClipEnd_ = nRight;
  aOwned.emplace_back(p);
  engine.aTrindleInfoForReads_.append(new trindleInfoForRead(p, 1, nRight - nLeft + 1, nLeft, nRight, false));
}

}  // namespace

TEST(AddReadsEngine, OverlappingStretchesOfOneContigAreRecalculatedOnceInNameOrder) {
  setComplementBaseTable();
  std::unique_ptr<Contig> p9(new Contig((char*)"Contig9", 1, 1, false, nullptr));
  std::unique_ptr<Contig> p10(new Contig((char*)"Contig10", 1, 1, false, nullptr));
  for (Contig* p : {p9.get(), p10.get()}) {
    // 600 unpadded bases each, which is enough for every record's columns.
    RWCString so(std::string(600, 'c').c_str());
    p->setSequence(so);
    p->setUnpaddedPositionsArray();
  }
  std::vector<std::unique_ptr<LocatedFragment>> aReads;
  addNewReads engine(addNewReads::nExistingAlignments, FileName());
  // On Contig9, "c" (10..200) overlaps "d" (150..400). "a" starts at 401, just touching "d".
  addPlacedRecord(engine, p9.get(), "a", 401, 500, aReads);
  addPlacedRecord(engine, p10.get(), "b", 1, 50, aReads);
  addPlacedRecord(engine, p9.get(), "c", 10, 200, aReads);
  addPlacedRecord(engine, p9.get(), "d", 150, 400, aReads);
  engine.recalculateConsensusQualityValues();
  std::vector<std::string> aInUse;
  for (int n = 0; n < engine.aContigIntervals_.length(); ++n) {
    const contigInterval* p = engine.aContigIntervals_[n];
    if (p->bInUse_)
      aInUse.push_back(std::string(p->pContig_->soName_.data()) + " " + std::to_string(p->nConsPosLeft_) + "-" +
                       std::to_string(p->nConsPosRight_));
  }
  // string order puts Contig10 first; touching stretches stay apart
  EXPECT_EQ(aInUse, (std::vector<std::string>{"Contig10 1-50", "Contig9 10-400", "Contig9 401-500"}));
}

TEST(AddReadsEngine, TheReportNamesTheReadsThatCouldNotBeEntered) {
  engineFixture f("acgtacgtacgtacgtacgt");
  // The names are added out of order, and the report lists them sorted.
  f.engine.aTryingToAddTheseReads_.append("x2");
  f.engine.aTryingToAddTheseReads_.append("x1");
  RWCString soNone;
  f.engine.tellUserAllAboutIt2(soNone);
  EXPECT_EQ(std::string(soNone.data()), "No reads could be entered at all:\n    x1\n    x2\n\n");
  // x1 covers 10 bases from consensus base 3, so it is reported at 3..12. x2 is still listed as
  // not entered.
  f.pAddNewRead("x1", "acgtacgtac", "acgtacgtac", 3);
  f.place();
  RWCString soSome;
  f.engine.tellUserAllAboutIt2(soSome);
  EXPECT_EQ(std::string(soSome.data()),
            "The following 1 reads could not be entered:\nx2\n\nThe following 1  read(s) were added:\n"
            "                                        start      end\n"
            "                                          pos      pos\n\n\n"
            "x1                   Contig1                3       12\n");
}
