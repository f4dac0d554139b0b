// The primer window of an installed editor (the program named by
// SORVEL_UNDER_TEST, SORVEL_HOME from SORVEL_HOME_UNDER_TEST) on the
// project in SORVEL_PROJECT_UNDER_TEST, on a private X server: a primer
// picked from the aligned reads window's popup menu (once the load's note
// on tag types is dismissed) with the default screening files, whose list
// shows primers; then the editor quits through its File menu with status 0.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <regex>

namespace {
const char* szFromEnvironment(const char* szName) {
  const char* sz = std::getenv(szName);
  return sz ? sz : "";
}
}  // namespace

#define SORVEL_BINARY szFromEnvironment("SORVEL_UNDER_TEST")
#include "../../gui/editorRun.h"

namespace {

using namespace editorRunSupport;

// The place of the last recorded widget of that prefix and name: x y width
// height on the screen.
bool bWidgetPlace(const std::string& soEvents, const std::string& soStart, int& x, int& y, int& w, int& h) {
  std::istringstream in(soEvents);
  std::string soLine;
  bool bFound = false;
  while (std::getline(in, soLine)) {
    if (soLine.rfind(soStart, 0) != 0) continue;
    std::istringstream words(soLine.substr(soStart.size()));
    bFound = static_cast<bool>(words >> x >> y >> w >> h);
  }
  return bFound;
}

TEST(InstalledPrimerWindow, PicksAPrimerWithTheDefaultScreeningFilesAndQuits) {
  static Display* pDisplay = XOpenDisplay(nullptr);
  ASSERT_NE(pDisplay, nullptr);
  const std::string soEditDir = szFromEnvironment("SORVEL_PROJECT_UNDER_TEST") + std::string("/edit_dir");
  const std::string soHome = std::string("SORVEL_HOME=") + szFromEnvironment("SORVEL_HOME_UNDER_TEST");
  editorRun r(soEditDir, {"-ace", "arab.ace", "-mainContigPos", "3000"},
              "sorvel.alignedReadsWindowInitialCharsWide: 60\nsorvel.alignedReadsWindowInitialCharsHigh: 20\n",
              {soHome});
  // the window's layout: its id, where the bases start, the consensus line
  static const std::regex reLayout(
      R"(aligned reads layout window (0x[0-9a-f]+) x0 (\d+) baseline (\d+) charwidth (\d+) charheight \d+ ascent (\d+) .*cursor consensus.*)");
  std::smatch m;
  std::string soLayout;
  ASSERT_TRUE(bWaitFor(
      [&] {
        std::istringstream in(r.soEventsText());
        for (std::string so; std::getline(in, so);)
          if (std::regex_match(so, reLayout)) soLayout = so;
        return !soLayout.empty();
      },
      60000))
      << soReadFile(r.soErr);
  ASSERT_TRUE(std::regex_match(soLayout, m, reLayout));
  // the load's note on the tag types it added stands over the aligned reads
  // window: dismissed with Escape, so that the click below reaches the reads
  // (xdotool's search fails now and then while windows come and go, so the
  // note is looked for until it is seen, and its Escape goes to the note's
  // own window: one sent to the focus could close the aligned reads window)
  const auto bNoteShown = [] { return nRun("xdotool search --onlyvisible --name '^info$' >/dev/null 2>&1") == 0; };
  ASSERT_TRUE(bWaitFor(bNoteShown)) << "no note on tag types";
  nRun("xdotool search --onlyvisible --name '^info$' key --window %1 Escape >/dev/null 2>&1");
  ASSERT_TRUE(bWaitFor([&] { return !bNoteShown() && !bNoteShown(); })) << "the note on tag types stayed";
  const std::string soWindow = m[1];
  const int x = std::stoi(m[2]) + 30 * std::stoi(m[4]), y = std::stoi(m[3]) - std::stoi(m[5]) / 2;
  nRun("xdotool mousemove --window " + soWindow + " " + std::to_string(x) + " " + std::to_string(y) + " mousedown 3");
  const std::string soItem = "popup menu item Pick --> (Top Strand) Primer from Clone (BAC, cosmid) template ";
  int nX = 0, nY = 0, nW = 0, nH = 0;
  ASSERT_TRUE(bWaitFor([&] { return bWidgetPlace(r.soEventsText(), soItem, nX, nY, nW, nH); }))
      << r.soEventsText() << soReadFile(r.soErr);
  nRun("xdotool mousemove " + std::to_string(nX + nW / 2) + " " + std::to_string(nY + nH / 2) + " mouseup 3");
  static const std::regex reShown(R"(navigator shown: Primers \([1-9]\d* entries\))");
  EXPECT_TRUE(bWaitFor([&] { return std::regex_search(r.soEventsText(), reShown); }, 60000))
      << r.soEventsText() << soReadFile(r.soErr);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  screenshot("installed_primer_list");
  EXPECT_EQ(soReadFile(r.soErr).find("Could not open primer screen file"), std::string::npos) << soReadFile(r.soErr);
  // the main window's Quit Sorvel button, with the aligned reads window
  // (which no window manager placed) moved off it
  nRun("xdotool search --onlyvisible --name 'Aligned Reads' windowmove --sync %1 600 0 >/dev/null 2>&1");
  nRun("xdotool search --name 'Sorvel Main Window' windowraise %@ >/dev/null 2>&1");
  ASSERT_TRUE(bWidgetPlace(r.soEventsText(), "main window widget Quit ", nX, nY, nW, nH)) << r.soEventsText();
  nRun("xdotool mousemove " + std::to_string(nX + nW / 2) + " " + std::to_string(nY + nH / 2) + " click 1");
  EXPECT_EQ(r.nExitStatus(), 0) << soReadFile(r.soErr);
}

}  // namespace
