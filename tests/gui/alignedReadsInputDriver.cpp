// The aligned reads window of the built editor driven with real key
// presses, clicks and drags on a private X server, on a generated project:
// typing over a consensus base and undoing it, the bases of a drag in the
// X primary selection, a middle drag tagging the consensus, the popup menu
// of a read name, the cursor keys, a tag with user-defined fields shown in
// its window and deleted, and a primer picked and accepted that comes back
// after the editor is killed and its journal replayed. Results are read from the journal, the saved
// ace file, the X selection and the window's state lines. Pixel positions
// come from the layout the window records (font and size pinned here).
#include <filesystem>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <map>
#include <regex>

#include "editorRun.h"

namespace {

using namespace editorRunSupport;

const char szAce[] = "sample.fasta.screen.ace.1";

struct layout {
  std::string soWindow;
  int nX0 = 0, nBaseline = 0, nCharWidth = 0, nCharHeight = 0, nAscent = 0, nFirstReadBaseline = 0;
  std::string soCursor;  // "none", "consensus base b" or "read <name> base b"
  int nLeft = 0, nCursor = 0;
  int x(int nColumn) const { return nX0 + nColumn * nCharWidth + nCharWidth / 2; }
  int yConsensus() const { return nBaseline - nAscent / 2; }
  int yFirstRead() const { return nFirstReadBaseline - nAscent / 2; }
  int column(int nConsPos) const { return nConsPos - nLeft; }
};

// The last state of the window: its state line and the layout line after it.
bool bLastLayout(const std::string& soEvents, layout& l) {
  static const std::regex reState(R"(aligned reads window \S+ left (-?\d+) top \d+ columns \d+ reads \d+ cursor (-?\d+) mode .*)");
  static const std::regex reLayout(
      R"(aligned reads layout window (0x[0-9a-f]+) x0 (\d+) baseline (\d+) charwidth (\d+) charheight (\d+) ascent (\d+) descent \d+ firstread (-?\d+) cursor (.*))");
  std::istringstream in(soEvents);
  std::string soLine;
  std::smatch m;
  bool bFound = false;
  while (std::getline(in, soLine)) {
    if (std::regex_match(soLine, m, reState)) {
      l.nLeft = std::stoi(m[1]);
      l.nCursor = std::stoi(m[2]);
    } else if (std::regex_match(soLine, m, reLayout)) {
      l.soWindow = m[1];
      l.nX0 = std::stoi(m[2]);
      l.nBaseline = std::stoi(m[3]);
      l.nCharWidth = std::stoi(m[4]);
      l.nCharHeight = std::stoi(m[5]);
      l.nAscent = std::stoi(m[6]);
      l.nFirstReadBaseline = std::stoi(m[7]);
      l.soCursor = m[8];
      bFound = true;
    }
  }
  return bFound;
}

// Waits until the window's last state satisfies the condition.
bool bWaitForLayout(editorRun& r, const std::function<bool(const layout&)>& bWanted, layout& l,
                    int nMilliseconds = 30000) {
  return bWaitFor([&] { return bLastLayout(r.soEventsText(), l) && bWanted(l); }, nMilliseconds);
}

std::string soQuoted(const std::string& so) { return "'" + so + "'"; }

void mouse(const layout& l, int x, int y, const std::string& soAction) {
  nRun("xdotool mousemove --window " + l.soWindow + " " + std::to_string(x) + " " + std::to_string(y) + " " +
       soAction);
}

void keys(const std::string& soKeys) { nRun("xdotool key --delay 120 " + soKeys); }

// Window geometry by name: (width, height).
std::pair<int, int> windowSize(const std::string& soName) {
  const std::string soFile = "/tmp/sorvelGeometry" + std::to_string(getpid());
  nRun("timeout 30 xdotool search --sync --onlyvisible --name " + soQuoted(soName) + " getwindowgeometry --shell %1 > " +
       soFile);
  const std::string so = soReadFile(soFile);
  unlink(soFile.c_str());
  std::smatch m;
  std::regex_search(so, m, std::regex(R"(WIDTH=(\d+)\s+HEIGHT=(\d+))"));
  return m.size() == 3 ? std::make_pair(std::stoi(m[1]), std::stoi(m[2])) : std::make_pair(0, 0);
}

// A click at a place of a window found by name.
void clickInWindow(const std::string& soName, int x, int y) {
  nRun("timeout 30 xdotool search --sync --onlyvisible --name " + soQuoted(soName) + " mousemove --window %1 " +
       std::to_string(x) + " " + std::to_string(y) + " click 1");
}

// The OK-like button of a dialog whose buttons stand 10 pixels above its
// bottom between the given percentages of its width.
void clickBottomButton(const std::string& soName, int nLeftPercent, int nRightPercent) {
  const auto size = windowSize(soName);
  clickInWindow(soName, size.first * (nLeftPercent + nRightPercent) / 200, size.second - 22);
}

std::string soPrimarySelection() {
  const std::string soFile = "/tmp/sorvelPrimary" + std::to_string(getpid());
  nRun("xclip -o -selection primary > " + soFile + " 2>/dev/null");
  const std::string so = soReadFile(soFile);
  unlink(soFile.c_str());
  return so;
}

// The padded consensus of a contig and the reads' padded starts and lengths,
// from the ace file.
struct aceFacts {
  std::string soConsensus;
  std::map<std::string, std::pair<int, int>> aReads;  // start, padded length
};

aceFacts factsOf(const std::string& soAce, const std::string& soContig) {
  aceFacts f;
  std::istringstream in(soReadFile(soAce));
  std::string soLine;
  bool bInContig = false, bInConsensus = false;
  while (std::getline(in, soLine)) {
    if (soLine.rfind("CO ", 0) == 0) {
      bInContig = soLine.rfind("CO " + soContig + " ", 0) == 0;
      bInConsensus = bInContig;
      continue;
    }
    if (!bInContig) continue;
    if (bInConsensus) {
      if (soLine.empty()) {
        if (!f.soConsensus.empty()) bInConsensus = false;
        continue;
      }
      f.soConsensus += soLine;
      continue;
    }
    std::istringstream words(soLine);
    std::string soKey, soName, soStrand;
    int n = 0;
    words >> soKey >> soName;
    if (soKey == "AF" && (words >> soStrand >> n)) f.aReads[soName].first = n;
    if (soKey == "RD" && (words >> n)) f.aReads[soName].second = n;
  }
  return f;
}

std::string soLower(std::string so) {
  for (char& c : so) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return so;
}

// The tag-type file of the test: a consensus type with user-defined fields.
const char szTagTypes[] =
    "TAG_TYPE\n"
    "NAME: geneModel\n"
    "CONS_OR_READ: consensus\n"
    "USER_CAN_ADD: yes\n"
    "COLOR: orange\n"
    "FIELD: remark String ?\n"
    "FIELD: exons Integer ?\n"
    "END_TAG_TYPE\n";

class AlignedReadsInput : public ::testing::Test {
 protected:
  static std::string soTemplate;
  std::string soProject;
  static void SetUpTestSuite() {
    // Held open for the whole run, so that the server does not reset.
    static Display* pDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(pDisplay, nullptr);
    char szDir[] = "/tmp/sorvelInputXXXXXX";
    soTemplate = std::string(mkdtemp(szDir)) + "/p";
    ASSERT_EQ(nRun(std::string(MAKE_SAMPLE_PROJECT) + " --out " + soTemplate +
                   " --reads 60 --contigs 2 --read-length 300 >/dev/null"),
              0);
    std::ofstream(soTemplate + "/tagTypes.txt") << szTagTypes;
  }
  // The projects of the tests go with them.
  static void TearDownTestSuite() { { std::error_code ecRemove; std::filesystem::remove_all(soTemplate.substr(0, soTemplate.rfind('/')), ecRemove); } }
  // Each test works on its own copy: edits write journals and saves.
  void SetUp() override {
    static int nCopy = 0;
    soProject = soTemplate + std::to_string(++nCopy);
    ASSERT_EQ(nRun("cp -r " + soTemplate + " " + soProject), 0);
  }
  std::string soEditDir() const { return soProject + "/edit_dir"; }
  std::string soJournal() const { return soEditDir() + "/" + szAce + ".wrk"; }
  std::string soSettings(const std::string& soMore = "") const {
    return "sorvel.alignedReadsWindowInitialCharsWide: 60\n"
           "sorvel.alignedReadsWindowInitialCharsHigh: 20\n"
           "sorvel.fileOfTagTypes: " +
           soTemplate + "/tagTypes.txt\n" + soMore;
  }
  // The window open at an unpadded position of Contig1 (the contig with
  // the most reads comes first), with its layout.
  layout openAt(editorRun& r) {
    layout l;
    EXPECT_TRUE(bWaitForLayout(r, [](const layout& x) { return x.soCursor.rfind("consensus", 0) == 0; }, l))
        << soReadFile(r.soErr);
    EXPECT_EQ(nRun("timeout 60 xdotool search --sync --onlyvisible --name 'Aligned Reads' >/dev/null"), 0);
    // Off the main window (no window manager places windows), so that its
    // buttons can be clicked.
    nRun("xdotool search --onlyvisible --name 'Aligned Reads' windowmove --sync %1 500 0 >/dev/null 2>&1");
    return l;
  }
  void focusAlignedReads() {
    nRun("xdotool search --onlyvisible --name 'Aligned Reads' windowfocus --sync %1 >/dev/null 2>&1");
  }
  void undoLastEdit() {
    // No window manager: the main window stands at the screen's corner,
    // its "Undo Edit..." button in the first row of buttons.
    for (int nTry = 0; nTry < 3; ++nTry) {
      nRun("xdotool search --name 'Sorvel Main Window' windowraise %@ >/dev/null 2>&1");
      nRun("xdotool mousemove 180 76 click 1");
      if (nRun("timeout 20 xdotool search --sync --onlyvisible --name 'Undo Edits' >/dev/null") == 0) break;
    }
    nRun("xdotool search --onlyvisible --name 'Undo Edits' windowfocus --sync %1 >/dev/null");
    keys("space");  // the Undo button has the keyboard focus
  }
  void saveAssembly() {
    focusAlignedReads();
    keys("F10 Down Down Down Return");  // File > Save assembly
    nRun("timeout 30 xdotool search --sync --onlyvisible --name 'Save assembly' windowfocus --sync %1 >/dev/null");
    keys("Return");  // the proposed next version
  }
};
std::string AlignedReadsInput::soTemplate;

TEST_F(AlignedReadsInput, TypingOverAConsensusBaseIsJournalledAndUndone) {
  editorRun r(soEditDir(), {"-ace", szAce, "-mainContigPos", "100"},
              soSettings("sorvel.okToAskIfSureWhenOverstrikingConsensus: false\n"));
  layout l = openAt(r);
  const aceFacts facts = factsOf(soEditDir() + "/" + szAce, "Contig1");
  const int nPos = l.nLeft + 5;
  const char cOld = static_cast<char>(tolower(facts.soConsensus[static_cast<size_t>(nPos - 1)]));
  const char cNew = cOld == 't' ? 'a' : 't';
  mouse(l, l.x(5), l.yConsensus(), "click 1");
  ASSERT_TRUE(bWaitForLayout(r, [&](const layout& x) { return x.nCursor == nPos; }, l)) << r.soEventsText();
  EXPECT_EQ(l.soCursor, std::string("consensus base ") + cOld);
  keys(std::string(1, static_cast<char>(toupper(cNew))));  // either case
  EXPECT_TRUE(bWaitFor([&] {
    return soReadFile(soJournal()).find("overstrikeConsensus Contig1 padded: " + std::to_string(nPos) + " " + cNew) !=
           std::string::npos;
  })) << soReadFile(soJournal()) << soReadFile(r.soErr);
  EXPECT_TRUE(bWaitForLayout(r, [&](const layout& x) { return x.soCursor == std::string("consensus base ") + cNew; }, l));
  undoLastEdit();
  EXPECT_TRUE(bWaitFor([&] { return soReadFile(soJournal()).find("\nundo\n") != std::string::npos; }))
      << soReadFile(soJournal());
  EXPECT_TRUE(bWaitForLayout(r, [&](const layout& x) { return x.soCursor == std::string("consensus base ") + cOld; }, l))
      << r.soEventsText();
  EXPECT_FALSE(r.bEnded());
}

TEST_F(AlignedReadsInput, ADragPutsTheBasesWithoutPadsInThePrimarySelection) {
  const aceFacts facts = factsOf(soTemplate + "/edit_dir/" + szAce, "Contig1");
  // the first pad of the consensus past the window's first half
  const size_t nPad = facts.soConsensus.find('*', 40);
  ASSERT_NE(nPad, std::string::npos);
  const int nPadPos = static_cast<int>(nPad) + 1;
  int nUnpadded = 0;
  for (size_t n = 0; n < nPad; ++n) nUnpadded += facts.soConsensus[n] != '*' ? 1 : 0;
  editorRun r(soEditDir(), {"-ace", szAce, "-mainContigPos", std::to_string(nUnpadded)}, soSettings());
  layout l = openAt(r);
  ASSERT_LE(l.nLeft, nPadPos - 4);
  const std::string soWanted = [&] {
    std::string so;
    for (int p = nPadPos - 4; p <= nPadPos + 3; ++p)
      if (facts.soConsensus[static_cast<size_t>(p - 1)] != '*') so += facts.soConsensus[static_cast<size_t>(p - 1)];
    return soLower(so);
  }();
  // right to left, through the pad
  const int y = l.yConsensus();
  mouse(l, l.x(l.column(nPadPos + 3)), y, "mousedown 1");
  mouse(l, l.x(l.column(nPadPos)), y, "");
  mouse(l, l.x(l.column(nPadPos - 4)), y, "mouseup 1");
  EXPECT_TRUE(bWaitFor([&] { return soPrimarySelection() == soWanted; })) << soPrimarySelection() << " " << soWanted;
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  screenshotWindow("aligned_reads_selection", "Aligned Reads");
  // a click on a read's name puts the name there
  mouse(l, l.nCharWidth, l.yFirstRead(), "click 1");
  EXPECT_TRUE(bWaitFor([&] {
    const std::string so = soPrimarySelection();
    return !so.empty() && facts.aReads.count(so) == 1;
  })) << soPrimarySelection();
}

TEST_F(AlignedReadsInput, AMiddleDragTagsTheConsensusThroughTheTagTypeDialog) {
  editorRun r(soEditDir(), {"-ace", szAce, "-mainContigPos", "100"}, soSettings("sorvel.defaultTagType: repeat\n"));
  layout l = openAt(r);
  const int nFrom = l.nLeft + 10, nTo = l.nLeft + 20;
  const int y = l.yConsensus();
  mouse(l, l.x(10), y, "mousedown 2");
  mouse(l, l.x(15), y, "");
  mouse(l, l.x(20), y, "mouseup 2");
  ASSERT_EQ(nRun("timeout 60 xdotool search --sync --onlyvisible --name 'Select Tag Type' >/dev/null"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  screenshot("aligned_reads_select_tag_type");
  clickBottomButton("Select Tag Type", 35, 45);  // OK, with the default type chosen
  const std::string soRecord = "addConsensusTag repeat sorvel Contig1 " + std::to_string(nFrom) + " " +
                               std::to_string(nTo) + " ";
  EXPECT_TRUE(bWaitFor([&] { return soReadFile(soJournal()).find(soRecord) != std::string::npos; }))
      << soReadFile(soJournal()) << soReadFile(r.soErr);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  screenshotWindow("aligned_reads_tag", "Aligned Reads");
  saveAssembly();
  const std::string soSaved = soEditDir() + "/sample.fasta.screen.ace.2";
  EXPECT_TRUE(bWaitFor([&] {
    return soReadFile(soSaved).find("CT{\nContig1 repeat sorvel " + std::to_string(nFrom) + " " + std::to_string(nTo)) !=
           std::string::npos;
  })) << soReadFile(r.soErr);
}

TEST_F(AlignedReadsInput, ARightClickOnAReadNameShowsThatReadsItems) {
  editorRun r(soEditDir(), {"-ace", szAce, "-mainContigPos", "100"}, soSettings());
  layout l = openAt(r);
  // The menu is taken while the button is held: it goes when the button is
  // let go outside it, as xdotool's instant click does at once.
  mouse(l, l.nCharWidth, l.yFirstRead(), "mousedown 3");
  ASSERT_TRUE(r.bWaitForEvent("popup menu: ")) << r.soEventsText();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  screenshot("aligned_reads_popup_menu");
  nRun("xdotool mouseup 3");
  const std::string soEvents = r.soEventsText();
  const std::string soMenu = soEvents.substr(soEvents.rfind("popup menu: "));
  const std::string soItems = soMenu.substr(0, soMenu.find('\n'));
  // the two read-list items at the top, the eight static items, the PCR
  // items, then those of the read's name
  EXPECT_TRUE(std::regex_search(soItems, std::regex(R"(^popup menu: add (\S+) to file sample_read_list.txt \|   as above but with options\.\.\. \| Pick --> \(Top Strand\) Primer from Subclone \(M13, plasmid\) template \| )")))
      << soItems;
  EXPECT_NE(soItems.find("Display traces for all reads | Pick --> (Top Strand) First PCR Primer | Pick <-- (Bottom "
                         "Strand) First PCR Primer | Remove read "),
            std::string::npos)
      << soItems;
  EXPECT_TRUE(std::regex_search(soItems, std::regex(R"(\| Remove read (\S+) from this contig \| high quality from \d+ to \d+; aligned region from \d+ to \d+[^|]* \| Fix read (\S+) at top of this window \| Jump to next splice site \| Jump to previous splice site$)")))
      << soItems;
  EXPECT_EQ(soItems.find("Tag:"), std::string::npos);
  EXPECT_EQ(soItems.find("make all reads"), std::string::npos);
  keys("Escape");
}

TEST_F(AlignedReadsInput, CursorKeysMoveAlongTheReadAndToItsEnds) {
  editorRun r(soEditDir(), {"-ace", szAce, "-mainContigPos", "100"}, soSettings());
  layout l = openAt(r);
  const aceFacts facts = factsOf(soEditDir() + "/" + szAce, "Contig1");
  mouse(l, l.x(30), l.yFirstRead(), "click 1");
  ASSERT_TRUE(bWaitForLayout(r, [](const layout& x) { return x.soCursor.rfind("read ", 0) == 0; }, l));
  const std::string soRead = l.soCursor.substr(5, l.soCursor.find(" base ") - 5);
  ASSERT_EQ(facts.aReads.count(soRead), 1u) << l.soCursor;
  const int nStart = facts.aReads.at(soRead).first;
  const int nEnd = nStart + facts.aReads.at(soRead).second - 1;
  const int nPos = l.nCursor;
  ASSERT_GE(nPos - 10, nStart);
  ASSERT_LE(nPos + 11, nEnd);
  const struct {
    const char* szKeys;
    int nWanted;
  } aSteps[] = {
      {"Right", nPos + 1}, {"greater", nPos + 11}, {"less", nPos + 1}, {"Left", nPos},
      {"ctrl+e", nEnd},    {"ctrl+a", nStart},
  };
  for (const auto& s : aSteps) {
    keys(s.szKeys);
    EXPECT_TRUE(bWaitForLayout(r, [&](const layout& x) { return x.nCursor == s.nWanted; }, l)) << s.szKeys;
    EXPECT_EQ(l.soCursor.rfind("read " + soRead + " ", 0), 0u) << s.szKeys;
  }
  // from the consensus down to the first read over the column, and up again
  mouse(l, l.x(30), l.yConsensus(), "click 1");
  const int nConsPos = l.nLeft + 30;
  ASSERT_TRUE(bWaitForLayout(r, [&](const layout& x) { return x.nCursor == nConsPos; }, l));
  keys("Down");
  EXPECT_TRUE(bWaitForLayout(r, [&](const layout& x) { return x.soCursor.rfind("read ", 0) == 0; }, l));
  EXPECT_EQ(l.nCursor, nConsPos);
  keys("Up");
  EXPECT_TRUE(bWaitForLayout(r, [&](const layout& x) { return x.soCursor.rfind("consensus", 0) == 0; }, l));
  EXPECT_EQ(l.nCursor, nConsPos);
}

TEST_F(AlignedReadsInput, TheTagWindowShowsUserDefinedFieldsAndDeletesTheTagUndoably) {
  // a consensus tag with two field values, at padded 90 to 95 of Contig1
  std::ofstream(soEditDir() + "/" + szAce, std::ios::app)
      << "\nCT{\nContig1 geneModel sorvel 90 95 130828:140509\nremark 1{\nfirst exon\nS}\nexons 3\n}\n\n";
  editorRun r(soEditDir(), {"-ace", szAce, "-mainContigPos", "100"}, soSettings());
  layout l = openAt(r);
  ASSERT_LE(l.nLeft, 90);
  // Control with the right button: the tag windows of the place
  mouse(l, l.x(l.column(92)), l.yConsensus(), "keydown ctrl click 3 keyup ctrl");
  ASSERT_EQ(nRun("timeout 60 xdotool search --sync --onlyvisible --name geneModel >/dev/null"), 0)
      << soReadFile(r.soErr);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  screenshotWindow("tag_info_user_defined_fields", "geneModel");
  clickBottomButton("geneModel", 10, 30);  // Delete Tag
  const std::string soRecord = "deleteConsensusTag geneModel sorvel Contig1 90 95 130828:140509";
  EXPECT_TRUE(bWaitFor([&] { return soReadFile(soJournal()).find(soRecord) != std::string::npos; }))
      << soReadFile(soJournal()) << soReadFile(r.soErr);
  undoLastEdit();
  EXPECT_TRUE(bWaitFor([&] { return soReadFile(soJournal()).find(soRecord + "\nundo\n") != std::string::npos; }))
      << soReadFile(soJournal());
  // the tag is back, fields and all
  saveAssembly();
  const std::string soSaved = soEditDir() + "/sample.fasta.screen.ace.2";
  EXPECT_TRUE(bWaitFor([&] {
    return soReadFile(soSaved).find("CT{\nContig1 geneModel sorvel 90 95 130828:140509\nremark 1{\nfirst exon\nS}\n"
                                    "exons 3\n}") != std::string::npos;
  })) << soReadFile(soSaved).substr(0, 0) << soReadFile(r.soErr);
}

// The place of a widget recorded by the window (prefix, name, then x y
// width height on the screen), the last one recorded.
bool bWidgetPlace(const std::string& soEvents, const std::string& soPrefix, const std::string& soName, int& x,
                  int& y, int& nWidth, int& nHeight) {
  const std::string soStart = soPrefix + " " + soName + " ";
  std::istringstream in(soEvents);
  std::string soLine;
  bool bFound = false;
  while (std::getline(in, soLine)) {
    if (soLine.rfind(soStart, 0) != 0) continue;
    std::istringstream words(soLine.substr(soStart.size()));
    bFound = static_cast<bool>(words >> x >> y >> nWidth >> nHeight);
  }
  return bFound;
}

// Picking a whole-clone primer from the popup menu of the consensus and
// accepting it from the "Primers" list with a comment; the editor is then
// killed, started again on the same ace file, the replay accepted and the
// assembly saved: the saved file holds the oligo tag with every item of the
// journal's record (place, date, name, bases, melting temperature, strand,
// templates, comment), and its bases are the consensus there.
TEST_F(AlignedReadsInput, AnAcceptedPrimerSurvivesAKillAndAReplay) {
  const std::string soScreening = "sorvel.primersCloneFullPathnameOfFileOfSequencesForScreening: " SORVEL_SOURCE_DIR
                                  "/lib/screenLibs/primerCloneScreen.seq\n"
                                  "sorvel.primersSubcloneFullPathnameOfFileOfSequencesForScreening: " SORVEL_SOURCE_DIR
                                  "/lib/screenLibs/primerSubcloneScreen.seq\n";
  const std::string soItem = "Pick --> (Top Strand) Primer from Clone (BAC, cosmid) template";
  std::string soRecord;
  {
    editorRun r(soEditDir(), {"-ace", szAce, "-mainContigPos", "900"}, soSettings(soScreening));
    layout l = openAt(r);
    // the button held until the item is up, let go over it
    mouse(l, l.x(30), l.yConsensus(), "mousedown 3");
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(bWaitFor([&] { return bWidgetPlace(r.soEventsText(), "popup menu item", soItem, x, y, w, h); }))
        << r.soEventsText();
    nRun("xdotool mousemove " + std::to_string(x + w / 2) + " " + std::to_string(y + h / 2) + " mouseup 3");
    static const std::regex reShown(R"(navigator shown: Primers \([1-9]\d* entries\))");
    ASSERT_TRUE(bWaitFor([&] { return std::regex_search(r.soEventsText(), reShown); }, 60000))
        << r.soEventsText() << soReadFile(r.soErr);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    screenshot("primer_list_before_kill");
    // the first primer of the list, then Accept Primer
    ASSERT_TRUE(bWidgetPlace(r.soEventsText(), "navigator widget", "list", x, y, w, h));
    nRun("xdotool mousemove " + std::to_string(x + w / 3) + " " + std::to_string(y + 10) + " click 1");
    ASSERT_TRUE(bWidgetPlace(r.soEventsText(), "navigator widget", "user", x, y, w, h));
    nRun("xdotool mousemove " + std::to_string(x + w / 2) + " " + std::to_string(y + h / 2) + " click 1");
    ASSERT_EQ(nRun("timeout 30 xdotool search --sync --onlyvisible --name 'Enter Comment' windowfocus --sync %1 "
                   ">/dev/null"),
              0)
        << soReadFile(r.soErr);
    nRun("xdotool type --delay 60 'primer for the gap'");
    clickBottomButton("Enter Comment", 35, 45);  // OK
    ASSERT_TRUE(bWaitFor([&] {
      const std::string so = soReadFile(soJournal());
      const size_t n = so.find("addConsensusTag oligo ");
      return n != std::string::npos && so.find("\n}", n) != std::string::npos;
    })) << soReadFile(soJournal()) << soReadFile(r.soErr);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    screenshotWindow("aligned_reads_accepted_primer", "Aligned Reads");
    soRecord = soReadFile(soJournal());
    kill(r.pid, SIGKILL);
    EXPECT_EQ(r.nExitStatus(), 128 + SIGKILL);
  }
  static const std::regex reRecord(
      R"(addConsensusTag oligo (\S+) (Contig1) (\d+) (\d+) (\S+)( NoTrans)?\nBEGIN_COMMENT\n([^\n]*)\nEND_COMMENT\n)"
      R"(\{ (\S+) (\S+) (-?\d+) ([UC])\n([^\n]*)\n\})");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(soRecord, m, reRecord)) << soRecord;
  EXPECT_EQ(m[7].str(), "primer for the gap");
  EXPECT_EQ(m[11].str(), "U");
  EXPECT_EQ(m[12].str(), "clone");

  // started again: the replay accepted, then saved
  std::ofstream(soProject + "/save") << "save sample.fasta.screen.ace.2\nquit\n";
  {
    editorRun r(soEditDir(), {"-ace", szAce}, soSettings(soScreening), {"SORVEL_TEST_EDIT_COMMANDS=" + soProject + "/save"});
    ASSERT_TRUE(r.bWaitForEvent("edit history offered", 60000)) << soReadFile(r.soErr);
    ASSERT_EQ(nRun("timeout 30 xdotool search --sync --name '^Question$' >/dev/null"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    nRun("xdotool search --sync --limit 1 --name '^Question$' windowfocus --sync");
    nRun("xdotool key Return");
    ASSERT_EQ(r.nExitStatus(), 0) << soReadFile(r.soErr);
    EXPECT_TRUE(r.bWaitForEvent("edit history applied")) << r.soEventsText();
    EXPECT_TRUE(r.bWaitForEvent("saved sample.fasta.screen.ace.2")) << r.soEventsText();
  }
  const std::string soSaved = soReadFile(soEditDir() + "/sample.fasta.screen.ace.2");
  const std::string soHeader = "CT{\nContig1 oligo " + m[1].str() + " " + m[3].str() + " " + m[4].str() + " " +
                               m[5].str() + m[6].str() + "\n";
  const size_t nTag = soSaved.find(soHeader);
  ASSERT_NE(nTag, std::string::npos) << soHeader << soRecord;
  EXPECT_EQ(soSaved.find("CT{\nContig1 oligo ", nTag + 1), std::string::npos) << "one oligo tag, not two";
  const std::string soBlock = soSaved.substr(nTag, soSaved.find("\n}\n", nTag) + 3 - nTag);
  EXPECT_NE(soBlock.find("\n" + m[8].str() + " " + m[9].str() + " " + m[10].str() + " U\nclone\n"), std::string::npos)
      << soBlock;
  EXPECT_NE(soBlock.find("COMMENT{\nprimer for the gap\nC}\n"), std::string::npos) << soBlock;
  // a top-strand primer: its bases are the consensus under the tag
  const aceFacts facts = factsOf(soEditDir() + "/sample.fasta.screen.ace.2", "Contig1");
  const int nStart = std::stoi(m[3]), nEnd = std::stoi(m[4]);
  std::string soUnder;
  for (int n = nStart; n <= nEnd; ++n)
    if (facts.soConsensus.at(static_cast<size_t>(n - 1)) != '*') soUnder += facts.soConsensus[static_cast<size_t>(n - 1)];
  EXPECT_EQ(soLower(soUnder), soLower(m[9].str()));
}

}  // namespace
