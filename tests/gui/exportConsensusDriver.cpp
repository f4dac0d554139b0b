// The Export Consensus dialog of the built editor, opened from the aligned
// reads window's File menu and driven with real clicks and keys on a private
// X server: ranges it refuses, a range written as FASTA with its quality
// file, the whole contig written over an existing file after a question,
// and a phd file. The files written are compared with what the batch
// export (-exportScaffolds, every contig a scaffold of its own here) writes
// for the same contig.
#include <filesystem>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <map>
#include <regex>

#include "editorRun.h"

namespace {

using namespace editorRunSupport;

const char szAce[] = "sample.fasta.screen.ace.1";

struct place {
  int x = 0, y = 0, nWidth = 0, nHeight = 0;
};

// The dialog's widgets where its last opening recorded them.
std::map<std::string, place> widgetPlaces(const std::string& soEvents) {
  std::map<std::string, place> a;
  static const std::regex re(R"(export consensus widget (\S+) (-?\d+) (-?\d+) (\d+) (\d+))");
  for (auto it = std::sregex_iterator(soEvents.begin(), soEvents.end(), re); it != std::sregex_iterator(); ++it)
    a[(*it)[1]] = {std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[5])};
  return a;
}

int nOccurrences(const std::string& so, const std::string& soPart) {
  int n = 0;
  for (size_t at = so.find(soPart); at != std::string::npos; at = so.find(soPart, at + 1)) ++n;
  return n;
}

void keys(const std::string& soKeys) { nRun("xdotool key --delay 100 " + soKeys); }

// Keyboard focus on the first visible window whose name matches.
bool bFocus(const std::string& soNamePattern) {
  return bWaitFor(
      [&] {
        return nRun("timeout 10 xdotool search --onlyvisible --limit 1 --name '" + soNamePattern +
                    "' windowfocus --sync >/dev/null 2>&1") == 0;
      },
      30000);
}

// The batch export's bases (upper case, 50 to a line) and qualities of one
// contig, each contig being a scaffold of its own.
struct exported {
  std::vector<std::string> aBaseLines;
  std::vector<int> aQualities;
};

exported batchExport(const std::string& soEditDir, const std::string& soContig, const std::string& soOut) {
  exported e;
  EXPECT_EQ(nRun("cd " + soEditDir + " && " SORVEL_BINARY " -ace " + szAce + " -exportScaffolds " + soOut +
                 " >/dev/null 2>&1"),
            0);
  const auto records = [](const std::string& soText, const std::string& soName) {
    std::istringstream in(soText);
    std::string soLine;
    std::vector<std::string> a;
    bool bIn = false;
    while (std::getline(in, soLine)) {
      if (!soLine.empty() && soLine[0] == '>') {
        bIn = soLine.rfind(">" + soName + " ", 0) == 0;
        continue;
      }
      if (bIn) a.push_back(soLine);
    }
    return a;
  };
  for (std::string so : records(soReadFile(soOut), soContig)) {
    for (char& c : so) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    e.aBaseLines.push_back(so);
  }
  for (const std::string& so : records(soReadFile(soOut + ".qual"), soContig)) {
    std::istringstream words(so);
    int n = 0;
    while (words >> n) e.aQualities.push_back(n);
  }
  return e;
}

// The lines of a FASTA body, 50 bases each, of the unpadded positions
// nStart to nEnd (1-based) of the batch export's bases.
std::string soFastaBody(const exported& e, int nStart, int nEnd) {
  std::string soAll;
  for (const std::string& so : e.aBaseLines) soAll += so;
  const std::string soPart = soAll.substr(static_cast<size_t>(nStart - 1), static_cast<size_t>(nEnd - nStart + 1));
  std::string so;
  for (size_t n = 0; n < soPart.size(); n += 50) so += soPart.substr(n, 50) + "\n";
  return so;
}

std::string soQualityBody(const exported& e, int nStart, int nEnd) {
  std::string so;
  for (int n = nStart; n <= nEnd; ++n) {
    so += std::to_string(e.aQualities[static_cast<size_t>(n - 1)]);
    so += (n - nStart + 1) % 50 == 0 ? "\n" : " ";
  }
  if ((nEnd - nStart + 1) % 50 != 0) so += "\n";  // a short last line keeps its blank
  return so;
}

class ExportConsensus : public ::testing::Test {
 protected:
  static std::string soTemplate;
  std::string soProject;
  static void SetUpTestSuite() {
    static Display* pDisplay = XOpenDisplay(nullptr);  // the server stays up for the whole run
    ASSERT_NE(pDisplay, nullptr);
    char szDir[] = "/tmp/sorvelExportConsensusXXXXXX";
    soTemplate = std::string(mkdtemp(szDir)) + "/p";
    ASSERT_EQ(nRun(std::string(MAKE_SAMPLE_PROJECT) + " --out " + soTemplate +
                   " --reads 60 --contigs 2 --read-length 300 >/dev/null"),
              0);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    std::filesystem::remove_all(soTemplate.substr(0, soTemplate.rfind('/')), ec);
  }
  void SetUp() override {
    static int nCopy = 0;
    soProject = soTemplate + std::to_string(++nCopy);
    ASSERT_EQ(nRun("cp -r " + soTemplate + " " + soProject), 0);
  }
  std::string soEditDir() const { return soProject + "/edit_dir"; }

  // The editor with Contig1's aligned reads window open (moved off the
  // main window: no window manager places windows) and the dialog opened
  // from its File menu.
  std::map<std::string, place> openDialog(editorRun& r) {
    const int nOpenedBefore = nOccurrences(r.soEventsText(), "export consensus dialog open for Contig1");
    EXPECT_EQ(nRun("timeout 60 xdotool search --sync --onlyvisible --name 'Aligned Reads' >/dev/null"), 0)
        << soReadFile(r.soErr);
    nRun("xdotool search --onlyvisible --name 'Aligned Reads' windowmove --sync %1 500 0 >/dev/null 2>&1");
    bFocus("Aligned Reads");
    keys("F10 Down Down Return");  // File > Export consensus sequence (with options)...
    EXPECT_TRUE(bWaitFor([&] {
      return nOccurrences(r.soEventsText(), "export consensus dialog open for Contig1") > nOpenedBefore;
    })) << r.soEventsText() << soReadFile(r.soErr);
    const std::string soEvents = r.soEventsText();
    return widgetPlaces(soEvents.substr(soEvents.rfind("export consensus widget whole")));
  }
  static void click(const place& p) {
    nRun("xdotool mousemove " + std::to_string(p.x + p.nWidth / 2) + " " + std::to_string(p.y + p.nHeight / 2) +
         " click 1");
  }
  // Replaces a position field's text.
  static void typeInto(const place& p, const std::string& soText) {
    // the keyboard focus may have stayed with an earlier window
    bFocus("^Export Consensus$");
    click(p);
    keys("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
    nRun("xdotool type --delay 50 '" + soText + "'");
  }
  // OK with a range the dialog refuses: its message, then the error box
  // dismissed (it stands over the dialog).
  static void expectRefusal(editorRun& r, const std::map<std::string, place>& a, const std::string& soMessage) {
    const int nBefore = nOccurrences(r.soEventsText(), "export consensus error: " + soMessage);
    click(a.at("OK"));
    EXPECT_TRUE(bWaitFor([&] { return nOccurrences(r.soEventsText(), "export consensus error: " + soMessage) > nBefore; }))
        << soMessage << "\n"
        << r.soEventsText();
    EXPECT_TRUE(bFocus("^error$"));
    keys("Return");
    bWaitFor([] { return nRun("xdotool search --onlyvisible --name '^error$' >/dev/null 2>&1") != 0; }, 10000);
  }
  // The file selector's proposed name taken.
  static void acceptProposedFile() {
    ASSERT_TRUE(bFocus("Save consensus bases to file"));
    keys("Return");
  }
};
std::string ExportConsensus::soTemplate;

std::string soSettings() {
  return "sorvel.alignedReadsWindowInitialCharsWide: 60\n"
         "sorvel.alignedReadsWindowInitialCharsHigh: 20\n";
}

// The unpadded length of a contig in the ace file.
int nUnpaddedLength(const std::string& soAce, const std::string& soContig) {
  std::istringstream in(soReadFile(soAce));
  std::string soLine;
  bool bIn = false;
  int n = 0;
  while (std::getline(in, soLine)) {
    if (soLine.rfind("CO ", 0) == 0) {
      bIn = soLine.rfind("CO " + soContig + " ", 0) == 0;
      continue;
    }
    if (bIn && soLine.empty() && n > 0) break;
    if (bIn)
      for (char c : soLine) n += c != '*' ? 1 : 0;
  }
  return n;
}

TEST_F(ExportConsensus, RefusesBadRangesThenWritesARangeWithItsQualities) {
  const exported e = batchExport(soEditDir(), "Contig1", soProject + "/batch.fa");
  const int nLength = nUnpaddedLength(soEditDir() + "/" + szAce, "Contig1");
  ASSERT_GT(nLength, 200);
  ASSERT_EQ(static_cast<int>(e.aQualities.size()), nLength);
  editorRun r(soEditDir(), {"-ace", szAce, "-mainContigPos", "100"}, soSettings());
  std::map<std::string, place> a = openDialog(r);
  ASSERT_EQ(a.size(), 10u) << r.soEventsText();

  // opens with "part" and empty fields
  expectRefusal(r, a, "start field must be numeric");
  const struct {
    const char* szStart;
    std::string soEnd;
    std::string soMessage;
  } aRefused[] = {
      {"12a", "20", "start field must be numeric"},
      {"12", "", "end field must be numeric"},
      {"30", "20", "start position must be <= end position"},
      {"0", "20", "The contig has positions from 1 to " + std::to_string(nLength) +
                      " but the start position 0 is not on the contig"},
      {"5", std::to_string(nLength + 1), "The contig has positions from 1 to " + std::to_string(nLength) +
                                             " but the end position " + std::to_string(nLength + 1) +
                                             " is not on the contig"},
  };
  for (const auto& c : aRefused) {
    typeInto(a.at("start"), c.szStart);
    typeInto(a.at("end"), c.soEnd);
    expectRefusal(r, a, c.soMessage);
  }

  // blanks around a number are taken; the end may be the contig's last base
  const int nStart = 12, nEnd = nLength;
  typeInto(a.at("start"), " 12 ");
  typeInto(a.at("end"), std::to_string(nEnd));
  click(a.at("BothFiles"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  screenshotWindow("export_consensus_range", "Export Consensus");
  click(a.at("OK"));
  acceptProposedFile();
  ASSERT_TRUE(r.bWaitForEvent("export consensus wrote ./Contig1.fasta")) << r.soEventsText() << soReadFile(r.soErr);
  ASSERT_TRUE(r.bWaitForEvent("export consensus dialog ended"));
  const std::string soHeader = std::string(">Contig1 ") + szAce + " from " + std::to_string(nStart) + " to " +
                               std::to_string(nEnd) + "\n";
  EXPECT_EQ(soReadFile(soEditDir() + "/Contig1.fasta"), soHeader + soFastaBody(e, nStart, nEnd));
  EXPECT_EQ(soReadFile(soEditDir() + "/Contig1.fasta.qual"), soHeader + soQualityBody(e, nStart, nEnd));
  EXPECT_FALSE(r.bEnded());
}

TEST_F(ExportConsensus, AsksBeforeOverwritingAndWritesTheWholeContigOrAPhdFile) {
  const exported e = batchExport(soEditDir(), "Contig1", soProject + "/batch.fa");
  const int nLength = nUnpaddedLength(soEditDir() + "/" + szAce, "Contig1");
  const std::string soOld = "an older file\n";
  std::ofstream(soEditDir() + "/Contig1.fasta") << soOld;
  editorRun r(soEditDir(), {"-ace", szAce, "-mainContigPos", "100"}, soSettings());

  // Cancel writes nothing
  std::map<std::string, place> a = openDialog(r);
  click(a.at("Cancel"));
  ASSERT_TRUE(r.bWaitForEvent("export consensus dialog ended"));

  a = openDialog(r);
  click(a.at("whole"));  // the position fields are not read
  click(a.at("OK"));
  acceptProposedFile();
  // "No" to the question brings the file selector back; cancelling it ends
  // the dialog with the old file untouched
  ASSERT_TRUE(bFocus("Sorvel: Question|DecisionBox_popup"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  screenshot("export_consensus_overwrite_question");
  keys("Escape");
  ASSERT_TRUE(bFocus("Save consensus bases to file"));
  keys("Escape");
  ASSERT_TRUE(bWaitFor([&] { return nOccurrences(r.soEventsText(), "export consensus dialog ended") == 2; }))
      << r.soEventsText();
  EXPECT_EQ(soReadFile(soEditDir() + "/Contig1.fasta"), soOld);

  // again, and "Yes"
  a = openDialog(r);
  click(a.at("whole"));
  click(a.at("OK"));
  acceptProposedFile();
  ASSERT_TRUE(bFocus("Sorvel: Question|DecisionBox_popup"));
  keys("Return");
  ASSERT_TRUE(r.bWaitForEvent("export consensus wrote ./Contig1.fasta")) << r.soEventsText() << soReadFile(r.soErr);
  EXPECT_EQ(soReadFile(soEditDir() + "/Contig1.fasta"),
            std::string(">Contig1 ") + szAce + " (whole contig)\n" + soFastaBody(e, 1, nLength));

  // a phd file of a range, proposed as <contig>.c1.phd.1
  a = openDialog(r);
  click(a.at("Phd"));
  typeInto(a.at("start"), "3");
  typeInto(a.at("end"), "7");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  screenshotWindow("export_consensus_phd", "Export Consensus");
  click(a.at("OK"));
  acceptProposedFile();
  ASSERT_TRUE(r.bWaitForEvent("export consensus wrote ./Contig1.c1.phd.1")) << r.soEventsText() << soReadFile(r.soErr);
  const std::string soPhd = soReadFile(soEditDir() + "/Contig1.c1.phd.1");
  std::string soDna;
  for (int n = 3; n <= 7; ++n)
    soDna += std::string(1, static_cast<char>(tolower(soFastaBody(e, n, n)[0]))) + " " +
             std::to_string(e.aQualities[static_cast<size_t>(n - 1)]) + " 0\n";
  EXPECT_EQ(soPhd.rfind("BEGIN_SEQUENCE Contig1.c1\n", 0), 0u) << soPhd;
  EXPECT_NE(soPhd.find("BEGIN_DNA\n" + soDna + "END_DNA\n"), std::string::npos) << soPhd;
  EXPECT_FALSE(r.bEnded());
}

}  // namespace
