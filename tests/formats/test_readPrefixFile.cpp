// The read-prefix colour file: prefixes and colours given to the reads it
// names, with warnings for unknown and repeated reads.
#include <gtest/gtest.h>

#include <memory>

#include "contig.h"
#include "formatsTestSupport.h"
#include "locatedFragment.h"
#include "phdReaderState.h"
#include "readReadPrefixFile.h"
#include "sorvelParameters.h"

namespace {

// Four reads, r1 to r4, placed in one contig; r3 is never named in any text, so its prefix shows
// what an unnamed read keeps, and r4 is left for the second test.
struct prefixFixture {
  std::unique_ptr<Contig> pContig{new Contig((char*)"Contig1", 3, 0, false, nullptr)};
  std::vector<std::unique_ptr<LocatedFragment>> aReads;
  prefixFixture() {
    pFormatsTestParameters();
    for (const char* sz : {"r1", "r2", "r3", "r4"})
      aReads.emplace_back(new LocatedFragment(RWCString(sz), false, pContig.get(), 1));
  }
  // A linear search by name; returning nullptr for a name that is not in aReads is what makes the
  // reader warn that the read does not exist in the assembly.
  LocatedFragment* pFind(const RWCString& so) {
    for (auto& p : aReads)
      if (p->soGetName() == so) return p.get();
    return nullptr;
  }
  // runs the reader on the text; returns what it wrote on standard error
  std::string sRun(const std::string* pText) {
    sorvelParameters* pCP = pFormatsTestParameters();
    const std::string sPath = soMakeTempDir() + "/readPrefixes.txt";
    // With a null text no file is written, so the missing-file test depends on nothing already
    // existing at this path.
    if (pText) writeTextFile(sPath, *pText);
    // The configured path is saved and put back after the run so that later tests see the old
    // setting.
    const FileName filOld = pCP->filReadPrefixesFile_;
    pCP->filReadPrefixesFile_ = sPath.c_str();
    testing::internal::CaptureStderr();
    // The lambda is the reader's lookup from a name in the file to a read, backed here by pFind.
    readAndProcessReadPrefixFile([this](const RWCString& so) { return pFind(so); });
    pCP->filReadPrefixesFile_ = filOld;
    return testing::internal::GetCapturedStderr();
  }
};

// These pointers are never dereferenced here; they are only compared with what the reader stores,
// so all they need is to differ from each other and from null.
GuiColorText* const pDefaultColor = reinterpret_cast<GuiColorText*>(0x10);
GuiColorText* const pGreen = reinterpret_cast<GuiColorText*>(0x20);

TEST(readPrefixFile, prefixesColoursAndWarnings) {
  // The test runs once without the colour hook, where every stored colour stays null, and once
  // with it.
  for (bool bWindows : {false, true}) {
    SCOPED_TRACE(bWindows ? "with windows" : "batch");
    prefixFixture f;
    // The hook maps a null colour name to pDefaultColor and any other name to pGreen, so r1, which
    // has no colour name, tells the two paths apart.
    GuiColorText* (*pfnColor)(const RWCString&) = [](const RWCString& so) {
      return so.isNull() ? pDefaultColor : pGreen;
    };
    // The hook is global, so it is cleared right after the run to keep it from reaching later
    // tests.
    getPhdReaderHooks().pfnGetReadPrefixColor = bWindows ? pfnColor : nullptr;
    // r1 takes the default prefix, "*" under the test parameters; r2's fields are split on tabs
    // and runs of blanks, and the words after the colour are ignored; nobody and the blank line,
    // read as an empty name, each warn; the two later r1 lines warn as repeats.
    const std::string sText =
        "r1\n"
        "r2\t>>  green  extra words\n"
        "nobody x red\n"
        "\n"
        "r1 again blue\n"
        "r1 third\n";
    const std::string sErr = f.sRun(&sText);
    getPhdReaderHooks().pfnGetReadPrefixColor = nullptr;
    const std::string sFile = "/readPrefixes.txt";
    EXPECT_NE(sErr.find("Warning:  read nobody in file "), std::string::npos) << sErr;
    EXPECT_NE(sErr.find("Warning:  read  in file "), std::string::npos);
    EXPECT_NE(sErr.find(sFile + " does not exist in assembly \n"), std::string::npos);
    // the third line for r1 warns again
    const std::string sTwice = "Warning:  read r1 is twice in file ";
    ASSERT_NE(sErr.find(sTwice), std::string::npos);
    EXPECT_NE(sErr.find(sTwice, sErr.find(sTwice) + 1), std::string::npos);

    LocatedFragment* r1 = f.pFind("r1");
    LocatedFragment* r2 = f.pFind("r2");
    // The first line naming r1 wins: its default prefix and empty colour name survive the later
    // lines that give blue.
    EXPECT_STREQ(r1->soReadPrefix_.data(), "*");
    EXPECT_STREQ(r1->soReadPrefixColorName_.data(), "");
    EXPECT_STREQ(r2->soReadPrefix_.data(), ">>");
    EXPECT_STREQ(r2->soReadPrefixColorName_.data(), "green");
    EXPECT_EQ(r1->pReadPrefixColor_, bWindows ? pDefaultColor : nullptr);
    EXPECT_EQ(r2->pReadPrefixColor_, bWindows ? pGreen : nullptr);
    EXPECT_STREQ(f.pFind("r3")->soReadPrefix_.data(), "");
  }
}

TEST(readPrefixFile, missingFileAndEmptyDefaultPrefix) {
  prefixFixture f;
  const std::string sErr = f.sRun(nullptr);
  // rfind from position 0 checks that the message starts with this text.
  EXPECT_EQ(sErr.rfind("no sorvel.readPrefixesFile: ", 0), 0u);
  EXPECT_NE(sErr.find("readPrefixes.txt that's ok\n"), std::string::npos);
  // With no file nothing is assigned, so r1 keeps an empty prefix.
  EXPECT_STREQ(f.pFind("r1")->soReadPrefix_.data(), "");

  // with an empty default a read named twice without a prefix is never set,
  // so it gives no warning
  sorvelParameters* pCP = pFormatsTestParameters();
  // The default prefix is restored after the run so the shared parameters stay as other tests
  // expect them.
  const RWCString soOld = pCP->soDefaultReadPrefix_;
  pCP->soDefaultReadPrefix_ = "";
  const std::string sText = "r4\nr4\n";
  const std::string sErr2 = f.sRun(&sText);
  pCP->soDefaultReadPrefix_ = soOld;
  // Empty output means neither a warning nor the missing-file note was printed.
  EXPECT_EQ(sErr2, "");
  EXPECT_STREQ(f.pFind("r4")->soReadPrefix_.data(), "");
}

}  // namespace
