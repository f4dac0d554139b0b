/*
 * Tests readWholeReadItem, which reads the body of one WR{ block from an open phd file for a read:
 * a header line of type, source and date, then data lines up to a closing brace. Each case writes
 * the body to a temporary file and passes the stream, the name r1.phd.1 used in error messages,
 * and read r1 of a one-read contig to the reader through itemRead. Some item types come back as
 * wholeReadItem objects that itemRead keeps, while primer and template items fill fields of the
 * read and return no item. Bad input throws InputDataError, whose message soError returns, and a
 * missing BAM colour list throws ProgramLogicError. The BAM test changes the global phdReaderHooks
 * and resets them at its end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "contig.h"
#include "formatsTestSupport.h"
#include "phdReaderState.h"
#include "readWholeReadItem.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// Owns the contig, the read and every item returned; the read is shared by all calls, so any field
// one item sets stays for the next.
struct itemRead {
  std::unique_ptr<Contig> pContig{new Contig((char*)"Contig1", 1, 0, false, nullptr)};
  std::unique_ptr<LocatedFragment> pRead{
      new LocatedFragment(RWCString("r1"), false, pContig.get(), 1)};
  std::vector<std::unique_ptr<wholeReadItem>> aItems;

  // Reads one item from text that follows a "WR{" line; the item, if any,
  // is kept by this object.
  wholeReadItem* read(const std::string& soText) {
    const std::string soDir = soMakeTempDir();
    writeTextFile(soDir + "/item", soText);
    FILE* p = fopen((soDir + "/item").c_str(), "r");
    wholeReadItem* pItem = nullptr;
    // The destructor closes the file even when the reader throws, which matters because soError
    // and the assertion test catch the exception outside read.
    struct closer {
      FILE* p;
      ~closer() { fclose(p); }
    } c{p};
    // pItem is an out-parameter that stays null for items that are not kept; the data comes from
    // p, and the file name is what error messages report.
    readWholeReadItem(p, FileName("r1.phd.1"), pRead.get(), pItem);
    // Ownership passes to aItems, so a returned pointer stays valid until the itemRead is
    // destroyed.
    if (pItem) aItems.emplace_back(pItem);
    return pItem;
  }
};

// Returns the InputDataError message, or an empty string when the item is read without error;
// other exception types pass through to the caller.
std::string soError(itemRead& r, const std::string& soText) {
  try {
    r.read(soText);
  } catch (const InputDataError& e) {
    return e.soMessage_.data();
  }
  return "";
}

TEST(readWholeReadItem, keptItemsAndTheirBlocks) {
  pFormatsTestParameters();
  itemRead r;
  // Words after the date are ignored, and blank lines before the brace are dropped from the data;
  // the block text is rebuilt from the three header words, the data, the brace and one blank line.
  wholeReadItem* p = r.read("chimera someone 990224:045110 ignored\nline one\n\n\n}\n\n");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p->soType_.data()), "chimera");
  EXPECT_EQ(std::string(p->soDate_.data()), "990224:045110");
  EXPECT_EQ(std::string(p->soData_.data()), "line one");
  EXPECT_EQ(std::string(p->soGetBlockText().data()),
            "WR{\nchimera someone 990224:045110\nline one\n}\n\n");
  // "}}" and "}x" are data; "} text" closes
  p = r.read("other me 990224:045110\n}}\n}x\n} closing\n");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p->soData_.data()), "}}\n}x");
  p = r.read("empty me 990224:045110\n}\n");
  // An item with no data lines has no data line in its block text.
  EXPECT_EQ(std::string(p->soGetBlockText().data()), "WR{\nempty me 990224:045110\n}\n\n");
  // The assembly item's block text starts with a blank line and ends at its brace, unlike a read
  // item's.
  wholeAssemblyItem wa("phdBall", "sorvel", "990224:045110", "");
  EXPECT_EQ(std::string(wa.soGetBlockText().data()), "\nWA{\nphdBall sorvel 990224:045110\n}\n");

  p = r.read("contigOrientation me 990224:045110\nU\n}\n");
  // appendThyself puts the item on both the read's list and the contig's list; it is taken off
  // both again because aItems is what frees it.
  p->appendThyself();
  EXPECT_EQ(r.pRead->aWholeReadItems_.length(), 1);
  EXPECT_EQ(r.pContig->aContigWholeReadItems_.length(), 1);
  r.pRead->aWholeReadItems_.removeLast();
  r.pContig->aContigWholeReadItems_.removeLast();

  // A referenceSequence item marks the read as fake and makes it the contig's reference read while
  // it is being read, with no appendThyself call.
  p = r.read("referenceSequence me 990224:045110\n}\n");
  EXPECT_TRUE(r.pRead->bFakeRead_);
  EXPECT_EQ(r.pContig->pReferenceRead_, r.pRead.get());
}

TEST(readWholeReadItem, primerAndTemplateItemsSetTheRead) {
  pFormatsTestParameters();
  itemRead r;
  // The type value is trimmed of trailing blanks; univ rev sets both the read type and the primer
  // type to 2, and the item is not kept.
  EXPECT_EQ(r.read("primer me 990224:045110\ntype: univ rev  \nseq: acgt\n}\n"), nullptr);
  EXPECT_EQ(r.pRead->nReadType_, 2);
  EXPECT_EQ(r.pRead->nPrimerType_, 2);
  // Values after the colons are trimmed, and the read records that its template name came from
  // this item.
  EXPECT_EQ(r.read("template me 990224:045110\nname: tmpl1 \ntype: bac\nlib: lib7\n}\n"), nullptr);
  EXPECT_EQ(std::string(r.pRead->soTemplateName_.data()), "tmpl1");
  EXPECT_EQ(std::string(r.pRead->soTemplateType_.data()), "bac");
  EXPECT_EQ(std::string(r.pRead->soLibrary_.data()), "lib7");
  EXPECT_TRUE(r.pRead->bTemplateNameFromWRItem_);

  // Each text must fail with a message containing the given part; the double blank inside "univ
  // rev" is refused rather than collapsed, and the template case with name: t2 sets the name
  // before failing on weight.
  struct badCase {
    const char* szText;
    const char* szMessage;
  } aBad[] = {
      {"primer me 990224:045110\n}\n", "There must be a data line within the WR{"},
      {"primer me 990224:045110\nseq: acgt\n}\n", "first data line must start with type:"},
      {"primer me 990224:045110\ntype:\n}\n", "but instead ended"},
      {"primer me 990224:045110\ntype: univ  rev\n}\n", "after type: there must be one of univ fwd, univ rev, pcr end, or walk\n"},
      {"template me 990224:045110\nname: t2\nweight: 3\n}\n", "unrecognized line"},
      {"template me 990224:045110\nlib:  \n}\n", "nothing follows lib:"},
      {"expid me 990224:045110\n}\n", "there should be exactly 1 data lines"},
      {"expid me 990224:045110\n12a\n}\n", "this line should contain a number"},
      {"onlytwo words\n}\n", "could not find date"},
      {"chimera me 990224:045110\nno end\n", "premature end of file while looking for end of WR{ block"},
      {"", "premature end of file while looking for body of WR{ block"},
      // only blanks separate the header's words, so only a last line of
      // blanks has no type
      {"   ", "could not find whole read info item type"},
      {"onlyone\n}\n", "could not find source"},
      {"template me 990224:045110\nname:\n}\n", "nothing follows name:"},
      {"template me 990224:045110\ntype:\n}\n", "nothing follows type:"},
      {"template me 990224:045110\nsize:\n}\n", "nothing follows size:"},
  };
  // The same itemRead is reused throughout, so any field a failing item sets before its error
  // stays on r1.
  for (const badCase& c : aBad) {
    std::string so = soError(r, c.szText);
    EXPECT_NE(so.find(c.szMessage), std::string::npos) << c.szText << "\n" << so;
  }
  // the report forms of the header, primer, template and expid checks
  const std::pair<const char*, const char*> aForms[] = {
      {"onlytwo words\n}\n", " detected from sorvel source file readWholeReadItem at "},
      {"onlytwo words\n}\n",
       ".  Line:\nonlytwo words\n\nshould be of form: (whole read info item type) (source) (date in form "
       "YYMMDD:HHMISS)\n could not find date\n"},
      {"primer me 990224:045110\nseq: acgt\n}\n",
       "\n primer WR item must look like this:\nWR{\nprimer ombryQuelp 990224:045110\ntype: (primer type)\nseq: "
       "(primer sequence)\nwhere the seq line is optional and (primer type) is one of univ fwd, univ rev, pcr end, "
       "or walk.\ndata:\n"},
      {"template me 990224:045110\nweight: 3\n}\n",
       "\ntemplate WR item must look like this:\nWR{\ntemplate ombryQuelp 990224:045110\ntemplate: (template "
       "name)\ntype: (bac, cosmid, puc, pbc, pcr, etc)\nsize: (template size)\n}\nwhere each of the above lines "
       "is optional\ndata:\n"},
      {"expid me 990224:045110\n12a\n}\n",
       "\nexpid WR item must look like this:\nWR{\nexpid (program name) 990224:045110\n25\n}\nwhere the 25 "
       "should be replaced by the experiment ID from the pelorun output\nLine:\nexpid me 990224:045110\n\n"},
  };
  for (const auto& [szText, szForm] : aForms) {
    std::string so = soError(r, szText);
    // Every message starts with the file name given to the reader, followed by the line number.
    EXPECT_EQ(so.rfind("error in phd file r1.phd.1 at line ", 0), 0u) << so;
    EXPECT_NE(so.find(szForm), std::string::npos) << szText << "\n" << so;
  }
  // the template name of the failing item's first line stays set
  EXPECT_EQ(std::string(r.pRead->soTemplateName_.data()), "t2");
}

TEST(readWholeReadItem, bamItemsAndMappingQualities) {
  pFormatsTestParameters();
  // The hooks are global; holding a reference lets the test set them and reset them all at the
  // end.
  phdReaderHooks& hooks = getPhdReaderHooks();
  itemRead r;
  // With the hooks as they start, a bam item fails because the assembly has no bam WA item.
  EXPECT_NE(soError(r, "bam me 990224:045110\nalign\n0\n}\n").find("but there is no bam WA item"),
            std::string::npos);
  // Two BAM files make 0 and 1 the valid file numbers; file 1's ID carries trailing blanks and a
  // newline, which the reader strips to "second".
  hooks.pfnGetNumberOfBamFiles = [] { return 2; };
  hooks.pfnGetBamFileID = [](int n) { return RWCString(n ? "second  \n" : "first"); };
  hooks.pfnBamColorsExist = [] { return true; };
  // mq and its number may be separated by more than one blank, so "mq  7" gives 7.
  r.read("bam me 990224:045110\nalign\n1\nmq  7\nflag 16\n}\n");
  EXPECT_EQ(std::string(r.pRead->soBamFileID_.data()), "second");
  EXPECT_EQ(r.pRead->ucMappingQuality_, 7);
  // With two files, the number 2 is out of range; mq must be followed by a blank and a number from
  // 0 to 255.
  struct badCase {
    const char* szText;
    const char* szMessage;
  } aBad[] = {
      {"bam me 990224:045110\nalign\n}\n", "there should be exactly 4 data lines for a bam WR item but instead there are 1 for r1"},
      {"bam me 990224:045110\nalign\n2\n}\n", "bam file number should be between 0 and 1 but is 2\n at line"},
      {"bam me 990224:045110\nalign\n0\nmq7\n}\n", "not starting with mq: mq7"},
      {"bam me 990224:045110\nalign\n0\nmq x\n}\n", "non-numeric mapping quality"},
      // refused rather than stored as 44
      {"bam me 990224:045110\nalign\n0\nmq 300\n}\n", "mapping quality outside 0 to 255: mq 300"},
  };
  for (const badCase& c : aBad) {
    std::string so = soError(r, c.szText);
    EXPECT_NE(so.find(c.szMessage), std::string::npos) << c.szText << "\n" << so;
  }
  // The failing items left the quality from the earlier item, so none of the rejected mq lines
  // reached the read.
  EXPECT_EQ(r.pRead->ucMappingQuality_, 7);
  // BAM files without their colours: the assertion names the assembly's list
  hooks.pfnBamColorsExist = [] { return false; };
  // soError does not catch ProgramLogicError, so read is called directly, and the test fails if
  // nothing is thrown.
  try {
    r.read("bam me 990224:045110\nalign\n0\n}\n");
    ADD_FAILURE() << "no assertion";
  } catch (const ProgramLogicError& e) {
    EXPECT_NE(std::string(e.soMessage_.data()).find(" Failed assertion 'SorVel::pGetAssembly()->paGctForBamFiles_' "),
              std::string::npos)
        << e.soMessage_.data();
  }
  // Assigning a default-constructed phdReaderHooks clears every hook set above, so later tests
  // start from the defaults.
  hooks = phdReaderHooks();
}

TEST(readWholeReadItem, longHeaderWordsAndLinesAreReadWhole) {
  pFormatsTestParameters();
  itemRead r;
  // A 5000-character type and a 20000-character data line must come back at full length, so
  // neither may be cut at a fixed buffer size.
  const std::string soType(5000, 't');
  const std::string soData(20000, 'd');
  wholeReadItem* p = r.read(soType + " me 990224:045110\n" + soData + "\n}\n");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->soType_.length(), 5000);
  EXPECT_EQ(p->soData_.length(), 20000);
}

}  // namespace
