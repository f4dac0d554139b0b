// The trace window in the built editor on a private X server, on a project
// made here from the real chromatograms of tests/data/realdata: a one-read
// contig for each ABI and SCF file (made from its phd file), one contig of
// four copies of the 3730 read (ABI and SCF), and one contig holding the
// 3730 read complemented. The remote
// PopupTraces command opens "Trace Window: <contig>" on the read with the
// cursor at the base; four panes scroll together when the master's scroll
// bar is clicked; a show-all-traces window pages through its reads. The
// panes' state after each redraw is read from $SORVEL_TEST_EVENTS; a
// screenshot of each window is kept. Escape bound to a program runs it in
// the trace window and in the aligned reads window, which both stay.
#include <filesystem>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cctype>
#include <cstring>
#include <map>
#include <regex>

#include "editorRun.h"

namespace {

using namespace editorRunSupport;

const char szSettings[] =
    "sorvel.alignedReadsWindowInitialCharsWide: 100\n"
    "sorvel.alignedReadsWindowInitialCharsHigh: 10\n"
    "sorvel.showAllTracesMaxNumberOfTracesToShowAtOnce: 2\n";

// ---- the project ----

struct phdRead {
  std::string soHeader;  // the phd file up to BEGIN_DNA
  std::string soBases;
  std::vector<int> anQualities;
  std::string soTime;
  int nTrimStart = -1, nTrimEnd = -1;
};

phdRead readPhd(const std::string& soPath) {
  phdRead r;
  std::ifstream in(soPath);
  std::string soLine;
  bool bInDna = false;
  while (std::getline(in, soLine)) {
    if (soLine == "BEGIN_DNA") {
      bInDna = true;
      continue;
    }
    if (soLine == "END_DNA") bInDna = false;
    if (bInDna) {
      std::istringstream is(soLine);
      char c = 0;
      int q = 0;
      if (is >> c >> q) {
        r.soBases += c;
        r.anQualities.push_back(q);
      }
    }
    if (soLine.compare(0, 6, "TIME: ") == 0) r.soTime = soLine.substr(6);
    if (soLine.compare(0, 6, "TRIM: ") == 0) std::istringstream(soLine.substr(6)) >> r.nTrimStart >> r.nTrimEnd;
  }
  return r;
}

// The phd file of a read of another name: its name and chromatogram changed.
void writeRenamedPhd(const std::string& soFrom, const std::string& soTo, const std::string& soRead) {
  std::ifstream in(soFrom);
  std::ofstream out(soTo);
  std::string soLine;
  while (std::getline(in, soLine)) {
    if (soLine.compare(0, 15, "BEGIN_SEQUENCE ") == 0) soLine = "BEGIN_SEQUENCE " + soRead;
    if (soLine.compare(0, 14, "CHROMAT_FILE: ") == 0) soLine = "CHROMAT_FILE: " + soRead;
    out << soLine << "\n";
  }
}

std::string soReverseComplement(const std::string& so) {
  std::string s(so.rbegin(), so.rend());
  for (char& c : s) {
    const char* szFrom = "acgtnACGTN*";
    const char* szTo = "tgcanTGCAN*";
    const char* p = std::strchr(szFrom, c);
    c = p ? szTo[p - szFrom] : c;
  }
  return s;
}

void writeWrapped(std::ofstream& out, const std::string& so) {
  for (size_t k = 0; k < so.size(); k += 50) out << so.substr(k, 50) << "\n";
}

struct placedRead {
  std::string soName;
  bool bComplemented;
  phdRead phd;
};

void writeContig(std::ofstream& out, int nContig, const std::vector<placedRead>& aReads) {
  const phdRead& first = aReads[0].phd;
  const std::string soCons = aReads[0].bComplemented ? soReverseComplement(first.soBases) : first.soBases;
  out << "CO Contig" << nContig << " " << soCons.size() << " " << aReads.size() << " 1 U\n";
  writeWrapped(out, soCons);
  out << "\nBQ\n";
  for (size_t k = 0; k < first.anQualities.size(); k += 50) {
    for (size_t j = k; j < std::min(k + 50, first.anQualities.size()); ++j) out << " " << first.anQualities[j];
    out << "\n";
  }
  out << "\n";
  for (const placedRead& r : aReads) out << "AF " << r.soName << (r.bComplemented ? " C 1\n" : " U 1\n");
  out << "BS 1 " << soCons.size() << " " << aReads[0].soName << "\n\n";
  for (const placedRead& r : aReads) {
    const int n = static_cast<int>(r.phd.soBases.size());
    out << "RD " << r.soName << " " << n << " 0 0\n";
    writeWrapped(out, r.bComplemented ? soReverseComplement(r.phd.soBases) : r.phd.soBases);
    int t0 = r.phd.nTrimStart >= 0 ? r.phd.nTrimStart + 1 : 1;
    int t1 = r.phd.nTrimEnd >= 0 ? r.phd.nTrimEnd + 1 : n;
    if (r.bComplemented) {
      const int nOld0 = t0;
      t0 = n - t1 + 1;
      t1 = n - nOld0 + 1;
    }
    out << "\nQA " << t0 << " " << t1 << " " << t0 << " " << t1 << "\n";
    out << "DS CHROMAT_FILE: " << r.soName << " PHD_FILE: " << r.soName << ".phd.1 TIME: " << r.phd.soTime << "\n\n";
  }
}

// The project's directory (its edit_dir holds real.ace), or "" without the
// real data.
std::string soMakeRealProject() {
  const std::string soReal = SORVEL_REALDATA;
  if (access((soReal + "/abi/310.ab1").c_str(), R_OK) != 0) return "";
  char szDir[] = "/tmp/sorvelTraceWindowXXXXXX";
  const std::string soProject = mkdtemp(szDir);
  for (const char* sz : {"/edit_dir", "/phd_dir", "/chromat_dir"}) mkdir((soProject + sz).c_str(), 0755);
  struct file {
    const char* szRead;
    const char* szChromat;
    const char* szPhd;
  } aFiles[] = {{"310.ab1", "abi/310.ab1", "310.ab1.phd.1"},
                {"3730.ab1", "abi/3730.ab1", "3730.ab1.phd.1"},
                {"310.v3.scf", "scf/310.v3.scf", "310.ab1.phd.1"},
                {"310.v2.scf", "scf/310.v2.scf", "310.ab1.phd.1"},
                {"3730.v3.scf", "scf/3730.v3.scf", "3730.ab1.phd.1"},
                {"3730.v2.scf", "scf/3730.v2.scf", "3730.ab1.phd.1"},
                {"m3730.ab1", "abi/3730.ab1", "3730.ab1.phd.1"},
                {"m3730.v2.scf", "scf/3730.v2.scf", "3730.ab1.phd.1"},
                {"m3730.v3.scf", "scf/3730.v3.scf", "3730.ab1.phd.1"},
                {"m3730b.ab1", "abi/3730.ab1", "3730.ab1.phd.1"},
                {"rc3730.ab1", "abi/3730.ab1", "3730.ab1.phd.1"}};
  std::map<std::string, phdRead> phd;
  for (const file& f : aFiles) {
    EXPECT_EQ(nRun("cp '" + soReal + "/" + f.szChromat + "' '" + soProject + "/chromat_dir/" + f.szRead + "'"), 0);
    writeRenamedPhd(soReal + "/phd/" + f.szPhd, soProject + "/phd_dir/" + f.szRead + ".phd.1", f.szRead);
    phd[f.szRead] = readPhd(soReal + "/phd/" + f.szPhd);
  }
  std::ofstream out(soProject + "/edit_dir/real.ace");
  out << "AS 8 11\n\n";
  int nContig = 0;
  for (const char* sz : {"310.ab1", "3730.ab1", "310.v3.scf", "310.v2.scf", "3730.v3.scf", "3730.v2.scf"})
    writeContig(out, ++nContig, {{sz, false, phd[sz]}});
  writeContig(out, ++nContig,
              {{"m3730.ab1", false, phd["m3730.ab1"]},
               {"m3730.v2.scf", false, phd["m3730.v2.scf"]},
               {"m3730.v3.scf", false, phd["m3730.v3.scf"]},
               {"m3730b.ab1", false, phd["m3730b.ab1"]}});
  writeContig(out, ++nContig, {{"rc3730.ab1", true, phd["rc3730.ab1"]}});
  return soProject;
}

// ---- the panes' state ----

struct paneState {
  std::string soRead, soBases;
  int nRow = 0, nLeft = 0, nPoints = 0, nFirst = 0, nLast = 0, nCentre = 0, nCursor = 0;
  bool bMaster = false, bUndoActive = false;
  int nBarX = -1, nBarY = -1, nBarWidth = 0, nBarHeight = 0;
  int nUndoX = -1, nUndoY = -1, nUndoWidth = 0, nUndoHeight = 0;
  // the base shown at a column
  char cBaseAt(int nConsPos) const {
    return nFirst <= nConsPos && nConsPos <= nLast ? soBases[static_cast<size_t>(nConsPos - nFirst)] : '?';
  }
};

std::vector<paneState> aPaneStates(const std::string& soEvents) {
  static const std::regex re(
      R"(trace pane (\S+) row (\d+) left (-?\d+) points (\d+) columns (-?\d+) (-?\d+) centre (-?\d+) cursor (-?\d+) )"
      R"(master (yes|no) undo (on|off) bases (\S+) ?(.*))");
  static const std::regex reBar(R"(scrollbar (-?\d+) (-?\d+) (\d+) (\d+))");
  static const std::regex reUndo(R"(undo (-?\d+) (-?\d+) (\d+) (\d+))");
  std::vector<paneState> a;
  std::istringstream in(soEvents);
  std::string soLine;
  std::smatch m, g;
  while (std::getline(in, soLine)) {
    if (!std::regex_match(soLine, m, re)) continue;
    paneState s;
    s.soRead = m[1];
    s.nRow = std::stoi(m[2]);
    s.nLeft = std::stoi(m[3]);
    s.nPoints = std::stoi(m[4]);
    s.nFirst = std::stoi(m[5]);
    s.nLast = std::stoi(m[6]);
    s.nCentre = std::stoi(m[7]);
    s.nCursor = std::stoi(m[8]);
    s.bMaster = m[9] == "yes";
    s.bUndoActive = m[10] == "on";
    s.soBases = m[11];
    const std::string soGeometry = m[12];
    if (std::regex_search(soGeometry, g, reBar)) {
      s.nBarX = std::stoi(g[1]);
      s.nBarY = std::stoi(g[2]);
      s.nBarWidth = std::stoi(g[3]);
      s.nBarHeight = std::stoi(g[4]);
    }
    if (std::regex_search(soGeometry, g, reUndo)) {
      s.nUndoX = std::stoi(g[1]);
      s.nUndoY = std::stoi(g[2]);
      s.nUndoWidth = std::stoi(g[3]);
      s.nUndoHeight = std::stoi(g[4]);
    }
    a.push_back(s);
  }
  return a;
}

// The last state of each read's pane.
std::map<std::string, paneState> lastPaneStates(const std::string& soEvents) {
  std::map<std::string, paneState> m;
  for (const paneState& s : aPaneStates(soEvents)) m[s.soRead] = s;
  return m;
}

void sendLine(int nPort, const std::string& soLine) {
  const int fd = nConnect(nPort);
  ASSERT_GE(fd, 0);
  sendAll(fd, soLine);
  close(fd);
}

// The position and size of the first visible window of that name.
bool bWindowGeometry(const std::string& soName, int& x, int& y, int& w, int& h) {
  FILE* p = popen(("xdotool search --onlyvisible --name '" + soName + "' getwindowgeometry --shell %1 2>/dev/null").c_str(),
                  "r");
  if (!p) return false;
  char sz[200];
  std::map<std::string, int> m;
  while (fgets(sz, sizeof(sz), p)) {
    std::string so(sz);
    const size_t n = so.find('=');
    if (n != std::string::npos) m[so.substr(0, n)] = std::atoi(so.c_str() + n + 1);
  }
  pclose(p);
  if (!m.count("WIDTH")) return false;
  x = m["X"];
  y = m["Y"];
  w = m["WIDTH"];
  h = m["HEIGHT"];
  return true;
}

// The trace window opens under the aligned reads window; there is no
// window manager to keep it on the screen, so it is moved to the top.
void moveToTop(const std::string& soName) {
  nRun("xdotool search --onlyvisible --name '" + soName + "' windowmove --sync %1 0 0 >/dev/null 2>&1");
}

class TraceWindow : public ::testing::Test {
 protected:
  static std::string soProject;
  static void SetUpTestSuite() {
    static Display* pDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(pDisplay, nullptr);
    soProject = soMakeRealProject();
  }
  static void TearDownTestSuite() {
    if (!soProject.empty()) { std::error_code ecRemove; std::filesystem::remove_all(soProject, ecRemove); }
  }
  void SetUp() override {
    if (soProject.empty()) GTEST_SKIP() << "the real-data directory tests/data/realdata is missing";
    // the port file of an earlier editor in the same directory
    unlink((soProject + "/edit_dir/sorvelSocketLocalPortNumber").c_str());
  }
};
std::string TraceWindow::soProject;

TEST_F(TraceWindow, PopupTracesOpensThePaneOnTheBaseAndFourPanesScrollTogether) {
  editorRun r(soProject + "/edit_dir", {"-ace", "real.ace", "-socket", "0"}, szSettings);
  const int nPort = r.nPort();
  ASSERT_GT(nPort, 0) << soReadFile(r.soErr);

  // One pane of an ABI read and one of an SCF read, each centred on the
  // base asked for, with the cursor on it.
  const struct {
    const char* szRead;
    const char* szContig;
    int nReadPos;
    int nConsPos;  // the padded consensus position of that base
    const char* szPicture;
  } aOnePane[] = {{"3730.ab1", "Contig2", 300, 300, "trace_window_one_pane_abi"},
                  {"310.v3.scf", "Contig3", 60, 60, "trace_window_one_pane_scf"},
                  {"rc3730.ab1", "Contig8", 300, 1183 - 300 + 1, "trace_window_one_pane_complemented"}};
  for (const auto& c : aOnePane) {
    sendLine(nPort, std::string("PopupTraces ") + c.szRead + " " + std::to_string(c.nReadPos) + "\n");
    const std::string soRead = c.szRead;
    ASSERT_TRUE(bWaitFor([&] {
      const auto m = lastPaneStates(r.soEventsText());
      return m.count(soRead) && m.at(soRead).nCursor == c.nConsPos;
    })) << r.soEventsText();
    const paneState s = lastPaneStates(r.soEventsText()).at(soRead);
    EXPECT_LE(s.nFirst, c.nConsPos);
    EXPECT_GE(s.nLast, c.nConsPos);
    EXPECT_NEAR(s.nCentre, c.nConsPos, 2);  // centred on the base
    EXPECT_GT(s.nLeft, 0);
    const std::string soTitle = std::string("Trace Window: ") + c.szContig;
    EXPECT_EQ(nRun("xdotool search --sync --onlyvisible --name '" + soTitle + "' >/dev/null"), 0);
    moveToTop(soTitle);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    screenshotWindow(c.szPicture, soTitle);
  }

  // Four panes of Contig7: copies of the 3730 read from its ABI and SCF files.
  for (const char* sz : {"m3730.ab1 300", "m3730.v2.scf 302", "m3730.v3.scf 304", "m3730b.ab1 306"})
    sendLine(nPort, std::string("PopupTraces ") + sz + "\n");
  ASSERT_TRUE(bWaitFor([&] {
    const auto m = lastPaneStates(r.soEventsText());
    return m.count("m3730b.ab1") && r.soEventsText().find("trace window Contig7 panes 4") != std::string::npos;
  })) << r.soEventsText();
  ASSERT_EQ(nRun("xdotool search --sync --onlyvisible --name 'Trace Window: Contig7' >/dev/null"), 0);
  moveToTop("Trace Window: Contig7");
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  screenshotWindow("trace_window_four_panes", "Trace Window: Contig7");

  // The newest pane is the master, at the top. A click in its scroll bar's
  // trough right of the slider pages it right; the others follow.
  const paneState master = lastPaneStates(r.soEventsText()).at("m3730b.ab1");
  ASSERT_TRUE(master.bMaster);
  ASSERT_GE(master.nBarX, 0);
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(bWindowGeometry("Trace Window: Contig7", x, y, w, h));
  const size_t nBefore = r.soEventsText().size();
  nRun("xdotool mousemove --sync " + std::to_string(x + master.nBarX + master.nBarWidth - 30) + " " +
       std::to_string(y + master.nBarY + master.nBarHeight / 2) + " click 1");
  ASSERT_TRUE(bWaitFor([&] {
    const std::string so = r.soEventsText();
    const auto m = lastPaneStates(so.substr(nBefore));
    return m.size() == 4 && m.at("m3730b.ab1").nLeft > master.nLeft;
  })) << r.soEventsText().substr(nBefore);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto m = lastPaneStates(r.soEventsText().substr(nBefore));
  const paneState& scrolled = m.at("m3730b.ab1");
  EXPECT_GT(scrolled.nCentre, master.nCentre + 20);  // a page is hundreds of points
  for (const char* sz : {"m3730.ab1", "m3730.v2.scf", "m3730.v3.scf"}) {
    EXPECT_NEAR(m.at(sz).nCentre, scrolled.nCentre, 1) << sz;
    EXPECT_FALSE(m.at(sz).bMaster);
  }
  screenshotWindow("trace_window_four_panes_scrolled", "Trace Window: Contig7");
  EXPECT_FALSE(r.bEnded());
}

TEST_F(TraceWindow, ShowAllTracesPagesThroughTheReadsAtThePosition) {
  // -mainContigPos on the contig with the most reads (Contig7), all traces there
  editorRun r(soProject + "/edit_dir", {"-ace", "real.ace", "-mainContigPos", "400"},
              std::string(szSettings) + "sorvel.navigateAutomaticAllTracesPopup: true\n");
  ASSERT_TRUE(r.bWaitForEvent("trace window Contig7 all 2 together yes lines 0-1")) << r.soEventsText();
  ASSERT_EQ(nRun("xdotool search --sync --onlyvisible --name 'Trace Window: Contig7' >/dev/null"), 0);
  moveToTop("Trace Window: Contig7");
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  screenshotWindow("trace_window_show_all_page1", "Trace Window: Contig7");

  // "next 2 traces" is the button at 71 .. 85 hundredths of the bottom row
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(bWindowGeometry("Trace Window: Contig7", x, y, w, h));
  nRun("xdotool mousemove --sync " + std::to_string(x + w * 78 / 100) + " " + std::to_string(y + h - 12) + " click 1");
  ASSERT_TRUE(r.bWaitForEvent("trace window Contig7 all 2 together yes lines 2-3")) << r.soEventsText();
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  screenshotWindow("trace_window_show_all_page2", "Trace Window: Contig7");
  EXPECT_FALSE(r.bEnded());
}

// A base overstruck in a pane is journalled as the aligned reads window
// journals it; the pane's Undo button takes it back.
TEST_F(TraceWindow, OverstrikeInAPaneIsJournalledAndUndoneFromThePane) {
  const std::string soJournal = soProject + "/edit_dir/real.ace.wrk";
  unlink(soJournal.c_str());
  struct removeJournal {  // the other tests' editors must not be offered it
    std::string so;
    ~removeJournal() { unlink(so.c_str()); }
  } remove{soJournal};
  editorRun r(soProject + "/edit_dir", {"-ace", "real.ace", "-socket", "0"}, szSettings);
  const int nPort = r.nPort();
  ASSERT_GT(nPort, 0) << soReadFile(r.soErr);
  sendLine(nPort, "PopupTraces 3730.ab1 300\n");
  ASSERT_TRUE(bWaitFor([&] {
    const auto m = lastPaneStates(r.soEventsText());
    return m.count("3730.ab1") && m.at("3730.ab1").nCursor == 300 && m.at("3730.ab1").nBarX >= 0;
  })) << r.soEventsText();
  const paneState before = lastPaneStates(r.soEventsText()).at("3730.ab1");
  const char cOld = before.cBaseAt(300);
  const char cNew = std::tolower(cOld) == 'g' ? 'c' : 'g';
  moveToTop("Trace Window: Contig2");
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(bWindowGeometry("Trace Window: Contig2", x, y, w, h));

  // the key, typed with the pointer over the pane's traces
  nRun("xdotool mousemove --sync " + std::to_string(x + before.nBarX + 100) + " " +
       std::to_string(y + before.nBarY - 25) + " key " + std::string(1, cNew));
  const std::string soRecord = std::string("overstrike Contig2 3730.ab1 300 ") + cNew + "\n";
  ASSERT_TRUE(bWaitFor([&] { return soReadFile(soJournal) == soRecord; })) << soReadFile(soJournal);
  ASSERT_TRUE(bWaitFor([&] {
    const paneState s = lastPaneStates(r.soEventsText()).at("3730.ab1");
    return s.cBaseAt(300) == cNew && s.nCursor == 301 && s.bUndoActive;
  })) << r.soEventsText();
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  screenshotWindow("trace_window_overstruck", "Trace Window: Contig2");

  const paneState edited = lastPaneStates(r.soEventsText()).at("3730.ab1");
  ASSERT_GE(edited.nUndoX, 0);
  nRun("xdotool mousemove --sync " + std::to_string(x + edited.nUndoX + edited.nUndoWidth / 2) + " " +
       std::to_string(y + edited.nUndoY + edited.nUndoHeight / 2) + " click 1");
  ASSERT_TRUE(bWaitFor([&] { return soReadFile(soJournal) == soRecord + "undo\n"; })) << soReadFile(soJournal);
  ASSERT_TRUE(bWaitFor([&] {
    const paneState s = lastPaneStates(r.soEventsText()).at("3730.ab1");
    return s.cBaseAt(300) == cOld && !s.bUndoActive;
  })) << r.soEventsText();
  EXPECT_FALSE(r.bEnded());
}

// Escape bound to a program (its code, 27, the one user-defined key) is a
// key of the trace window and of the aligned reads window like any other:
// in each it runs the program, and neither window closes.
TEST_F(TraceWindow, EscapeBoundToAProgramRunsItAndLeavesBothWindowsOpen) {
  const std::string soScript = soProject + "/escapeKey", soRecord = soProject + "/escapeKeyRan";
  unlink(soRecord.c_str());
  std::ofstream(soScript) << "#!/bin/sh\necho \"$@\" >> '" << soRecord << "'\n";
  chmod(soScript.c_str(), 0755);
  editorRun r(soProject + "/edit_dir", {"-ace", "real.ace", "-socket", "0"},
              std::string(szSettings) + "sorvel.userDefinedKeys: 27\nsorvel.programsForUserDefinedKeys: " + soScript +
                  "\nsorvel.argumentsToPassToUserDefinedPrograms: escape\n"
                  "sorvel.tagsToApplyWithUserDefinedKeys: none\n");
  const int nPort = r.nPort();
  ASSERT_GT(nPort, 0) << soReadFile(r.soErr);
  sendLine(nPort, "PopupTraces 3730.ab1 300\n");
  ASSERT_TRUE(bWaitFor([&] {
    const auto m = lastPaneStates(r.soEventsText());
    return m.count("3730.ab1") && m.at("3730.ab1").nCursor == 300 && m.at("3730.ab1").nBarX >= 0;
  })) << r.soEventsText();
  const paneState pane = lastPaneStates(r.soEventsText()).at("3730.ab1");

  // the trace window: Escape with the pointer over the pane's traces
  moveToTop("Trace Window: Contig2");
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(bWindowGeometry("Trace Window: Contig2", x, y, w, h));
  nRun("xdotool mousemove --sync " + std::to_string(x + pane.nBarX + 100) + " " + std::to_string(y + pane.nBarY - 25) +
       " key Escape");
  EXPECT_TRUE(bWaitFor([&] { return soReadFile(soRecord).find("\n") != std::string::npos; }, 10000))
      << "the program did not run\n"
      << soReadFile(r.soErr);
  EXPECT_TRUE(std::regex_match(soReadFile(soRecord),
                               std::regex(R"(escape 3730\.ab1 300 Contig2 300 300 \S \d+ /\S+/real\.ace tr\.window\n)")))
      << soReadFile(soRecord);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const bool bTracesOpen = nRun("xdotool search --onlyvisible --name '^Trace Window: Contig2$' >/dev/null") == 0;
  EXPECT_TRUE(bTracesOpen) << "Escape closed the trace window";
  if (bTracesOpen) screenshotWindow("trace_window_escape_bound_to_a_program", "Trace Window: Contig2");

  // the aligned reads window, over the trace window: a click on the
  // consensus, then Escape
  ASSERT_EQ(nRun("xdotool search --onlyvisible --name '^Aligned Reads$' windowraise >/dev/null"), 0);
  const std::string soEvents = r.soEventsText();
  std::string soWindow;
  int nX0 = 0, nBaseline = 0, nCharWidth = 0, nAscent = 0;
  static const std::regex reLayout(
      R"(aligned reads layout window (0x[0-9a-f]+) x0 (\d+) baseline (\d+) charwidth (\d+) charheight \d+ ascent (\d+))");
  for (auto it = std::sregex_iterator(soEvents.begin(), soEvents.end(), reLayout); it != std::sregex_iterator(); ++it) {
    soWindow = (*it)[1];
    nX0 = std::stoi((*it)[2]);
    nBaseline = std::stoi((*it)[3]);
    nCharWidth = std::stoi((*it)[4]);
    nAscent = std::stoi((*it)[5]);
  }
  ASSERT_FALSE(soWindow.empty()) << soEvents;
  nRun("xdotool mousemove --sync --window " + soWindow + " " + std::to_string(nX0 + 5 * nCharWidth + nCharWidth / 2) +
       " " + std::to_string(nBaseline - nAscent / 2) + " click 1");
  nRun("xdotool key Escape");
  ASSERT_TRUE(bWaitFor([&] { return soReadFile(soRecord).find("a.r.window") != std::string::npos; }))
      << "the program did not run\n"
      << soReadFile(soRecord) << soReadFile(r.soErr);
  const std::string soLines = soReadFile(soRecord);
  EXPECT_NE(soLines.find("\nescape consensus -1 Contig2 "), std::string::npos) << soLines;
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_EQ(nRun("xwininfo -id " + soWindow + " | grep -q 'Map State: IsViewable'"), 0)
      << "Escape closed the aligned reads window";
  if (nRun("xdotool search --onlyvisible --name '^Aligned Reads$' >/dev/null") == 0)
    screenshotWindow("aligned_reads_escape_bound_to_a_program", "Aligned Reads");
  EXPECT_FALSE(r.bEnded());
}

}  // namespace
