// The navigator in the built editor on a private X server: -nav opens a
// navigator titled with the file's title; its Next, Prev and Go buttons,
// pressed through the X server, move the aligned reads window to each
// region (read from $SORVEL_TEST_EVENTS); Save writes exactly the shown
// lines; and every malformed file ends the editor with status 1 and the
// report naming its line.
#include <filesystem>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdarg>
#include <map>
#include <regex>

#include "../navigation/malformedNavFiles.h"
#include "editorRun.h"

namespace {

using namespace editorRunSupport;

// Fixes the aligned reads window at 100 characters by 24 lines, so it and the navigator open at
// the same size on each run.
const char szSettings[] =
    "sorvel.alignedReadsWindowInitialCharsWide: 100\n"
    "sorvel.alignedReadsWindowInitialCharsHigh: 24\n";
// Named relative to edit_dir, which is where each editorRun is started.
const char szAce[] = "sample.fasta.screen.ace.1";
const char szTitle[] = "my places to look at";

// Formats printf-style into a 1000-byte buffer; vsnprintf cuts off anything longer. It builds the
// navigator lines expected in the events and in the saved file.
std::string sFormat(const char* szFormat, ...) {
  char sz[1000];
  va_list args;
  va_start(args, szFormat);
  vsnprintf(sz, sizeof(sz), szFormat, args);
  va_end(args);
  return sz;
}

// The padded consensus of a contig, from the ace file.
std::string sConsensus(const std::string& sAce, const std::string& sContig) {
  // Starts collecting at the line that begins "CO <contig> ". It skips blank lines until some
  // sequence has been read, then stops at the next blank line. It returns an empty string if the
  // contig is never found.
  std::ifstream in(sAce);
  std::string sLine, s;
  bool bIn = false;
  while (std::getline(in, sLine)) {
    if (sLine.compare(0, 3 + sContig.size() + 1, "CO " + sContig + " ") == 0) {
      bIn = true;
      continue;
    }
    if (bIn && sLine.empty()) {
      if (!s.empty()) break;
      continue;
    }
    if (bIn) s += sLine;
  }
  return s;
}

// Counts the non-pad bases at 1-based padded positions 1..nPadded. For example, "AC*G" with 4
// gives 3. nPadded must not exceed the consensus length.
int nUnpadded(const std::string& sCons, int nPadded) {
  int n = 0;
  for (int p = 1; p <= nPadded; ++p)
    if (sCons[static_cast<size_t>(p - 1)] != '*') ++n;
  return n;
}

// The inverse of nUnpadded: the 1-based padded position of the nth non-pad base, or -1 if there
// are fewer bases. For example, "AC*G" with 3 gives 4.
int nPadded(const std::string& sCons, int nUnpaddedPos) {
  int n = 0;
  for (size_t p = 0; p < sCons.size(); ++p)
    if (sCons[p] != '*' && ++n == nUnpaddedPos) return static_cast<int>(p + 1);
  return -1;
}

// A widget's place on the screen and its size, as reported in the events text.
struct place {
  int x = 0, y = 0, w = 0, h = 0;
};

std::map<std::string, place> aWidgets(const std::string& sEvents) {
  // Matches "navigator widget <name> x y w h" lines. A later line for the same name replaces the
  // earlier one.
  static const std::regex re(R"(navigator widget (\S+) (-?\d+) (-?\d+) (\d+) (\d+))");
  std::map<std::string, place> a;
  std::istringstream in(sEvents);
  std::smatch m;
  for (std::string s; std::getline(in, s);)
    if (std::regex_match(s, m, re)) a[m[1]] = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
  return a;
}

// The cursor of the last aligned reads window line, and its contig.
bool bWindowAt(const std::string& sEvents, const std::string& sContig, int nCursor) {
  // Only the last matching line counts. If no line matches, sLastContig stays empty and the result
  // is false.
  static const std::regex re(R"(aligned reads window (\S+) .* cursor (-?\d+) .*)");
  std::istringstream in(sEvents);
  std::smatch m;
  std::string sLastContig;
  int nLastCursor = -1;
  for (std::string s; std::getline(in, s);)
    if (std::regex_match(s, m, re)) {
      sLastContig = m[1];
      nLastCursor = std::stoi(m[2]);
    }
  return sLastContig == sContig && nLastCursor == nCursor;
}

// A click in the middle of a widget, over whatever else is on the screen.
void click(const std::string& sWindow, const place& p, int dy = -1) {
  // Raises the window first, so the click reaches the navigator and not a window over it. The
  // pause gives the raise time to happen.
  nRun("xdotool search --onlyvisible --name '" + sWindow + "' windowraise >/dev/null 2>&1");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // If dy is negative, the click goes to the vertical middle; otherwise it goes dy pixels below
  // the widget's top.
  nRun("xdotool mousemove " + std::to_string(p.x + p.w / 2) + " " +
       std::to_string(p.y + (dy < 0 ? p.h / 2 : dy)) + " click 1");
}

std::string sMakeProject() {
  // mkdtemp replaces the XXXXXX. The project goes in a "p" subdirectory, so teardown can remove
  // the whole temporary directory.
  char szDir[] = "/tmp/sorvelNavigatorXXXXXX";
  const std::string soProject = std::string(mkdtemp(szDir)) + "/p";
  EXPECT_EQ(nRun(std::string(MAKE_SAMPLE_PROJECT) + " --out " + soProject +
                 " --reads 60 --contigs 2 --read-length 300 >/dev/null"),
            0);
  return soProject;
}

class Navigator : public ::testing::Test {
 protected:
  static std::string sProject;
  static void SetUpTestSuite() {
    // Kept static so the connection stays open for the rest of the process.
    static Display* pDisplay = XOpenDisplay(nullptr);  // held open so that the server does not reset
    ASSERT_NE(pDisplay, nullptr);
    sProject = sMakeProject();
  }
  // Removes the parent of sProject, which is the mkdtemp directory. Errors are collected in
  // ecRemove and not checked.
  static void TearDownTestSuite() { { std::error_code ecRemove; std::filesystem::remove_all(sProject.substr(0, sProject.rfind('/')), ecRemove); } }
};
std::string Navigator::sProject;

}  // namespace

TEST_F(Navigator, NavOpensTheFileAndItsButtonsMoveTheWindow) {
  const std::string sEditDir = sProject + "/edit_dir";
  const std::string sCons1 = sConsensus(sEditDir + "/" + szAce, "Contig1");
  const std::string sCons2 = sConsensus(sEditDir + "/" + szAce, "Contig2");
  ASSERT_GT(sCons1.size(), 300u);
  ASSERT_GT(sCons2.size(), 600u);
  // The first region gives unpadded positions and the other two give padded ones. The last two
  // regions have no blank line between them.
  std::ofstream(sEditDir + "/good.nav") << "TITLE: " << szTitle
                                        << "\nBEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\n"
                                           "UNPADDED_CONS_POS: 100 120\nCOMMENT: first place\nEND_REGION\n\n"
                                           "BEGIN_REGION\nTYPE: READ\nREAD: template000004.b1\n"
                                           "PADDED_CONS_POS: 200 205\nCOMMENT: a read place\nEND_REGION\n"
                                           "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig2\n"
                                           "PADDED_CONS_POS: 600 600\nCOMMENT: contig two\nEND_REGION\n";
  // the display lines, from the line formats and the consensus read here
  const std::vector<std::string> aLines = {
      sFormat("%-11s (consensus)         %7d-%-7d %s", "Contig1", 100, 120, "first place"),
      sFormat("%-11s %-19s %7d-%-7d %s", "Contig1", "template000004.b1", nUnpadded(sCons1, 200),
              nUnpadded(sCons1, 205), "a read place"),
      sFormat("%-11s (consensus)         %7d         %s", "Contig2", nUnpadded(sCons2, 600), "contig two")};
  const struct {
    const char* szContig;
    int nCursor;
  } aTargets[] = {{"Contig1", nPadded(sCons1, 100)}, {"Contig1", 200}, {"Contig2", 600}};

  editorRun r(sEditDir, {"-ace", szAce, "-nav", "good.nav"}, szSettings);
  ASSERT_TRUE(r.bWaitForEvent(std::string("navigator shown: ") + szTitle + " (3 entries)")) << soReadFile(r.soErr);
  EXPECT_EQ(nRun(std::string("xdotool search --sync --onlyvisible --name '") + szTitle + "' >/dev/null"), 0);
  const std::map<std::string, place> a = aWidgets(r.soEventsText());
  // The events must report six widgets: Next, Prev, Go, Save, list and one more.
  ASSERT_EQ(6u, a.size());

  // Next three times, a fourth that does nothing, Prev twice.
  const int aSteps[][2] = {{1, 0}, {2, 1}, {3, 2}, {3, -1}, {2, 1}, {1, 0}};
  for (const auto& step : aSteps) {
    // The step's index, taken by pointer difference: the first four steps are Next, the last two
    // Prev.
    const bool bNext = &step - aSteps < 4;
    // Records the length of the events text, so only events after this click are searched.
    const size_t nBefore = r.soEventsText().size();
    click(szTitle, a.at(bNext ? "Next" : "Prev"));
    if (step[1] < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      EXPECT_EQ(std::string::npos, r.soEventsText().find("navigator goes to", nBefore));
      continue;
    }
    const int nEntry = step[0];
    EXPECT_TRUE(r.bWaitForEvent("navigator goes to " + std::to_string(nEntry) + ": " + aLines[nEntry - 1]))
        << r.soEventsText();
    EXPECT_TRUE(bWaitFor([&] {
      return bWindowAt(r.soEventsText(), aTargets[nEntry - 1].szContig, aTargets[nEntry - 1].nCursor);
    })) << nEntry << "\n"
        << r.soEventsText();
    // Runs once, when Next first reaches entry 3. The fourth Next also names entry 3, but it left
    // the loop at its continue.
    if (nEntry == 3 && bNext) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
      // the navigator below the aligned reads window for the picture, then back
      const std::string sFind = std::string("xdotool search --onlyvisible --name '") + szTitle + "' ";
      nRun(sFind + "windowmove %1 0 560 windowraise >/dev/null 2>&1");
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      screenshot("navigator_custom_navigation");
      nRun(sFind + "windowmove %1 0 0 >/dev/null 2>&1");
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  }

  // Go on the third line, selected by a click on it.
  click(szTitle, a.at("list"), a.at("list").h * 5 / 2 / 15 + 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  click(szTitle, a.at("Go"));
  EXPECT_TRUE(r.bWaitForEvent("navigator goes to 3: " + aLines[2])) << r.soEventsText();

  // Save: the file chooser proposes list.txt; OK writes the shown lines.
  click(szTitle, a.at("Save"));
  // Waits for the chooser and gives it focus, so the Return that follows goes to its OK.
  ASSERT_EQ(nRun("xdotool search --sync --onlyvisible --name 'Save list to file' windowfocus --sync %1 "
                 ">/dev/null 2>&1"),
            0);
  nRun("xdotool key Return");
  ASSERT_TRUE(r.bWaitForEvent("navigator saved 3 lines to ")) << r.soEventsText();
  const std::string sEvents = r.soEventsText();
  // The path runs from just after the message to the end of its line.
  const size_t n = sEvents.find("navigator saved 3 lines to ") + strlen("navigator saved 3 lines to ");
  std::string sSaved = sEvents.substr(n, sEvents.find('\n', n) - n);
  // A relative path is resolved against edit_dir, where the editor runs.
  if (sSaved[0] != '/') sSaved = sEditDir + "/" + sSaved;  // the editor runs in edit_dir
  EXPECT_EQ(aLines[0] + "\n" + aLines[1] + "\n" + aLines[2] + "\n", soReadFile(sSaved)) << sSaved;
  // A successful save must leave the editor running.
  EXPECT_FALSE(r.bEnded());
}

TEST_F(Navigator, EveryMalformedFileEndsTheEditorWithItsReport) {
  const std::string sEditDir = sProject + "/edit_dir";
  int nFiles = 0;
  // Fills nFiles with the number of files in the table.
  const malformedNavFile* a = aMalformedNavFiles(nFiles);
  std::vector<std::unique_ptr<editorRun>> aRuns;
  // Starts every editor before waiting on any, so they run side by side.
  for (int i = 0; i < nFiles; ++i) {
    std::ofstream(sEditDir + "/" + a[i].szName + ".nav") << a[i].szText;
    aRuns.emplace_back(new editorRun(sEditDir, {"-ace", szAce, "-nav", std::string(a[i].szName) + ".nav"}));
  }
  // A file that does not exist must also end the editor with status 1.
  editorRun missing(sEditDir, {"-ace", szAce, "-nav", "missing.nav"});
  for (int i = 0; i < nFiles; ++i) {
    EXPECT_EQ(1, aRuns[i]->nExitStatus(120000)) << a[i].szName;
    const std::string sErr = soReadFile(aRuns[i]->soErr);
    const std::string sReport = "Error in file " + std::string(a[i].szName) + ".nav at line " +
                                std::to_string(a[i].nLine) + ".  \nLine: " + a[i].szLine + "\n" + a[i].szMessage +
                                "\n";
    // Each report must also name customNavigation as its source.
    EXPECT_NE(std::string::npos, sErr.find("Error detected from source file customNavigation at ")) << sErr;
    EXPECT_NE(std::string::npos, sErr.find(sReport)) << a[i].szName << ":\n" << sErr;
    // A parse error must not carry an errno report of 0.
    EXPECT_EQ(std::string::npos, sErr.find("errno = 0")) << a[i].szName << ":\n" << sErr;
  }
  // The missing file gives errno 2 with its system message.
  EXPECT_EQ(1, missing.nExitStatus(120000));
  EXPECT_NE(std::string::npos,
            soReadFile(missing.soErr).find("Unable to open file missing.nav\n\nerrno = 2: No such file or directory\n"))
      << soReadFile(missing.soErr);
}
