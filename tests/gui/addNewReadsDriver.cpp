// The editor's Add New Reads in one process on a private X server: the
// main window's button opens the dialog, the file of reads is chosen, the
// add-reads script's stand-in aligns the reads (simulated at known places)
// and the engine places them; the report window and the navigator over the
// new reads show, and nothing of the run can be undone or replayed.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <X11/Xutil.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "assembly.h"
#include "assemblyViewSupport.h"
#include "contig.h"
#include "guiApp.h"
#include "guiAssemblyView.h"
#include "guiAssemblySaveHooks.h"
#include "guiContigWin.h"
#include "guiModelWindows.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelWindowHooks.h"
#include "tagTypes.h"

using namespace inProcessGui;

namespace {

guiTopWindow* pTop() { return pApp()->pGuiTopWindow_; }

struct truthLine {
  std::string soRead, soContig, soStrand;
  int nStart = 0, nEnd = 0;
};

std::vector<truthLine> aTruth() {
  std::vector<truthLine> a;
  std::ifstream in("../sim/truth");
  truthLine t;
  int nSubs, nIns, nDels;
  while (in >> t.soRead >> t.soContig >> t.soStrand >> t.nStart >> t.nEnd >> nSubs >> nIns >> nDels) a.push_back(t);
  return a;
}

// The bases of a read's phd file, in lower case.
std::string soPhdBases(const std::string& soRead) {
  std::ifstream in("../phd_dir/" + soRead + ".phd.1");
  std::string so, soLine;
  bool bInDna = false;
  while (std::getline(in, soLine)) {
    if (soLine == "BEGIN_DNA") {
      bInDna = true;
    } else if (soLine == "END_DNA") {
      break;
    } else if (bInDna && !soLine.empty()) {
      so += char(tolower(static_cast<unsigned char>(soLine[0])));
    }
  }
  return so;
}

std::string soReverseComplement(const std::string& so) {
  std::string soResult(so.rbegin(), so.rend());
  for (char& c : soResult) {
    const char* szFrom = "acgtn";
    const char* szTo = "tgcan";
    const char* p = strchr(szFrom, c);
    c = p ? szTo[p - szFrom] : '?';
  }
  return soResult;
}

// A read's unpadded bases as the contig holds them, in lower case.
std::string soUnpaddedBases(LocatedFragment* pRead) {
  std::string so;
  for (int n = 1; n <= pRead->length(); ++n) {
    const char c = (*pRead)[n].cGetBase();
    if (c != '*') so += char(tolower(static_cast<unsigned char>(c)));
  }
  return so;
}

Widget widNavigatorShell() {
  Widget top = pApp()->widGetTopLevel();
  for (Cardinal n = 0; n < top->core.num_popups; ++n) {
    Widget w = top->core.popup_list[n];
    char* szTitle = nullptr;
    XtVaGetValues(w, XmNtitle, &szTitle, nullptr);
    if (szTitle && std::string(szTitle) == "New Reads In Assembly" && bIsViewable(w)) return w;
  }
  return nullptr;
}

void raise(Widget shell) {
  XRaiseWindow(XtDisplay(shell), XtWindow(shell));
  XSync(XtDisplay(shell), False);
}

// Chooses the file in the dialog and presses its OK button, from inside the
// dialog's own wait.
void chooseFileAndPressOK(Widget shell, const char* szFile) {
  Widget box = XtNameToWidget(shell, "*FileSelectionBox");
  ASSERT_NE(box, nullptr);
  XmTextFieldSetString(XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT), const_cast<char*>(szFile));
  screenshot("addNewReadsDialog");
  clickOn(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON), false);
}

// Unsaved edits stop the run before the dialog; Cancel ends it without a
// word and without a change.
TEST(AddNewReads, UnsavedChangesAndCancelChangeNothing) {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  const int nReads = pAssembly->nNumberOfReads_;
  pAssembly->bChanged_ = true;
  const std::string so = soMessagesOf([] { activate(pTop()->widAddNewReadsButton_); });
  EXPECT_NE(so.find("You have made unsaved changes.  You must save the assembly before adding new reads"),
            std::string::npos)
      << so;
  destroyShells("error");
  pAssembly->bChanged_ = false;
  whenShown("Add New Reads", [](Widget shell) {
    Widget box = XtNameToWidget(shell, "*FileSelectionBox");
    clickOn(XmFileSelectionBoxGetChild(box, XmDIALOG_CANCEL_BUTTON), false);
  });
  const std::string soCancel = soMessagesOf([] { activate(pTop()->widAddNewReadsButton_); });
  EXPECT_EQ(soCancel.find("error"), std::string::npos) << soCancel;
  EXPECT_EQ(widFindShell("Add New Reads"), nullptr);
  EXPECT_EQ(pAssembly->nNumberOfReads_, nReads);
  EXPECT_FALSE(pAssembly->bChanged_);
}

// OK with a directory and no file name asks for a file name, and OK with a
// file that is not there says so; both keep the dialog for another choice.
TEST(AddNewReads, OKWithoutAFileNameOrWithAMissingFileAsksAgain) {
  char* szCwd = getcwd(nullptr, 0);
  const std::string soDirectory = std::string(szCwd ? szCwd : ".") + "/";
  free(szCwd);
  const struct {
    std::string soChosen, soMessage, soScreenshot;
  } aCases[] = {
      {soDirectory, "You must specify a filename", "add_new_reads_message"},
      {soDirectory + "no-such-reads.fof", "File " + soDirectory + "no-such-reads.fof does not exist",
       "add_new_reads_missing_file"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.soChosen);
    Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
    const int nReads = pAssembly->nNumberOfReads_;
    bool bAskedAgain = false;
    whenShown("Add New Reads", [&bAskedAgain, &c](Widget shell) {
      Widget box = XtNameToWidget(shell, "*FileSelectionBox");
      XmTextFieldSetString(XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT), const_cast<char*>(c.soChosen.c_str()));
      whenShown("error", [shell, box, &bAskedAgain, &c](Widget error) {
        // the message is the dialog's transient, over it, so it is seen
        Window transientFor = 0;
        XGetTransientForHint(XtDisplay(error), XtWindow(error), &transientFor);
        EXPECT_EQ(transientFor, XtWindow(shell));
        screenshot(c.soScreenshot, 300);
        XtDestroyWidget(error);
        bAskedAgain = bWaitFor([shell] { return bIsViewable(shell); });
        clickOn(XmFileSelectionBoxGetChild(box, XmDIALOG_CANCEL_BUTTON), false);
      });
      clickOn(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON), false);
    });
    const std::string so = soMessagesOf([] { activate(pTop()->widAddNewReadsButton_); });
    EXPECT_NE(so.find(c.soMessage), std::string::npos) << so;
    EXPECT_TRUE(bAskedAgain);
    EXPECT_EQ(widFindShell("Add New Reads"), nullptr);
    EXPECT_EQ(pAssembly->nNumberOfReads_, nReads);
  }
}

// An add-reads script that ends well but writes no alignments: a box names
// the file that should have held them, and nothing is added.
TEST(AddNewReads, AnAlignmentsFileThatCannotBeOpenedIsSaidInABox) {
  const std::vector<truthLine> aExpected = aTruth();
  ASSERT_FALSE(aExpected.empty());
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const FileName filScript = pCP->filFullPathnameOfAddReads2SorvelScript_;
  pCP->filFullPathnameOfAddReads2SorvelScript_ = "/bin/true";
  std::ofstream("one.fof") << aExpected.front().soRead << "\n";
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  const int nReads = pAssembly->nNumberOfReads_;
  whenShown("Add New Reads", [](Widget shell) { chooseFileAndPressOK(shell, "one.fof"); });
  soMessagesOf([] { activate(pTop()->widAddNewReadsButton_); });
  pCP->filFullPathnameOfAddReads2SorvelScript_ = filScript;
  Widget box = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (box = widFindShell("error")) != nullptr; }));
  // (a long message is shown in lines broken at blanks)
  const std::string so = soWithoutBlanks(soMessageBoxText(box));
  EXPECT_NE(so.find(soWithoutBlanks("Can't open file that should have contained the alignments of the new reads with "
                                    "the existing contigs: addReadsAlignments")),
            std::string::npos)
      << so;
  EXPECT_NE(so.find(soWithoutBlanks(" Error 2 ( No such file or directory )")), std::string::npos) << so;
  screenshot("add_new_reads_no_alignments");
  destroyShells("error");
  EXPECT_EQ(pAssembly->nNumberOfReads_, nReads);
  EXPECT_EQ(widFindShell("Reads Added"), nullptr);
}

// A new read whose phd file the placing step cannot read: the error is
// shown, the assembly is as it was, and the assembly view that was open
// is open again.
TEST(AddNewReads, AnUnreadablePhdFileLeavesTheAssemblyAsItWasAndTheViewOpen) {
  const std::vector<truthLine> aExpected = aTruth();
  ASSERT_FALSE(aExpected.empty());
  const std::string soPhd = "../phd_dir/" + aExpected.front().soRead + ".phd.1";
  std::string soGood;
  {
    std::ifstream in(soPhd);
    std::stringstream ss;
    ss << in.rdbuf();
    soGood = ss.str();
  }
  // the first base's quality above any quality
  const size_t nDna = soGood.find("BEGIN_DNA\n");
  ASSERT_NE(nDna, std::string::npos);
  const size_t nLine = nDna + 10, nBlank = soGood.find(' ', nLine);
  const size_t nBlank2 = soGood.find(' ', nBlank + 1);
  ASSERT_LT(nBlank2, soGood.find('\n', nLine));
  std::ofstream(soPhd) << soGood.substr(0, nBlank + 1) + "999" + soGood.substr(nBlank2);
  std::ofstream("bad.fof") << aExpected.front().soRead << "\n";

  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  const int nReads = pAssembly->nNumberOfReads_;
  std::vector<int> aLengths;
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) aLengths.push_back(pAssembly->pGetContig(n)->length());
  gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  ASSERT_TRUE(bWaitFor(assemblyViewSupport::bAssemblyViewOnScreen));
  whenShown("Add New Reads", [](Widget shell) { chooseFileAndPressOK(shell, "bad.fof"); });
  const std::string so = soMessagesOf([] { activate(pTop()->widAddNewReadsButton_); });
  std::ofstream(soPhd) << soGood;
  EXPECT_NE(so.find("quality 999"), std::string::npos) << so;
  EXPECT_EQ(so.find("partly added"), std::string::npos) << so;
  destroyShells("error");
  EXPECT_TRUE(bWaitFor(assemblyViewSupport::bAssemblyViewOnScreen, 5000));
  EXPECT_EQ(pAssembly->nNumberOfReads_, nReads);
  EXPECT_EQ(pAssembly->pGetLocatedFragmentByName(aExpected.front().soRead.c_str()), nullptr);
  std::vector<int> aLengthsAfter;
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) aLengthsAfter.push_back(pAssembly->pGetContig(n)->length());
  EXPECT_EQ(aLengthsAfter, aLengths);
  EXPECT_FALSE(pAssembly->bChanged_);
  EXPECT_EQ(widFindShell("Reads Added"), nullptr);
}

TEST(AddNewReads, TheButtonAddsTheListedReadsAtTheirPlacesAndShowsTheReportAndTheNavigator) {
  const std::vector<truthLine> aExpected = aTruth();
  ASSERT_FALSE(aExpected.empty());
  // with the assembly view open: it stays, rebuilt on the contigs with the new reads
  gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  ASSERT_TRUE(bWaitFor(assemblyViewSupport::bAssemblyViewOnScreen));
  whenShown("Add New Reads", [](Widget shell) { chooseFileAndPressOK(shell, "new.fof"); });
  XtCallCallbacks(pTop()->widAddNewReadsButton_, XmNactivateCallback, nullptr);
  ASSERT_TRUE(bWaitFor([] { return widFindShell("Reads Added") != nullptr; }));
  EXPECT_TRUE(bWaitFor(assemblyViewSupport::bAssemblyViewOnScreen, 5000));
  EXPECT_EQ(assemblyViewSupport::aContigsInAssemblyView(), assemblyViewSupport::aContigsOfAssembly());
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  for (const truthLine& t : aExpected) {
    LocatedFragment* pRead = pAssembly->pGetLocatedFragmentByName(t.soRead.c_str());
    ASSERT_NE(pRead, nullptr) << t.soRead;
    EXPECT_EQ(std::string(pRead->pContig_->soName_.data()), t.soContig) << t.soRead;
    EXPECT_EQ(pRead->bComplemented_, t.soStrand == "C") << t.soRead;
    EXPECT_EQ(pRead->pContig_->nUnpaddedIndex(pRead->nAlignClipStart_), t.nStart) << t.soRead;
    EXPECT_EQ(pRead->pContig_->nUnpaddedIndex(pRead->nAlignClipEnd_), t.nEnd) << t.soRead;
    // the bases of its phd file, complemented where the read is
    const std::string soPhd = soPhdBases(t.soRead);
    ASSERT_FALSE(soPhd.empty()) << t.soRead;
    EXPECT_EQ(soUnpaddedBases(pRead), pRead->bComplemented_ ? soReverseComplement(soPhd) : soPhd) << t.soRead;
  }
  Widget report = widFindShell("Reads Added");
  Widget text = XtNameToWidget(report, "*text");
  if (text) {
    char* sz = XmTextGetString(text);
    const std::string so = sz ? sz : "";
    XtFree(sz);
    EXPECT_NE(so.find("Warning--you must now save the assembly before doing any\nedits or the .wrk file will not be "
                      "usable.\n\nAll reads were successfully added\n"),
              std::string::npos)
        << so;
  }
  // adding reads cannot be undone
  EXPECT_EQ(SorVel::pGlobalSorVel_->apEditAction_.length(), 0);
  // the navigator over the new reads, one line per read, and the navigation file
  ASSERT_TRUE(bWaitFor([] { return widNavigatorShell() != nullptr; }));
  Widget navigator = widNavigatorShell();
  Widget list = XtNameToWidget(navigator, "*ItemsList");
  ASSERT_NE(list, nullptr);
  int nItems = 0;
  XmStringTable aItems = nullptr;
  XtVaGetValues(list, XmNitemCount, &nItems, XmNitems, &aItems, nullptr);
  ASSERT_EQ(nItems, int(aExpected.size()));
  // each line names its contig and read
  std::string soLines;
  for (int n = 0; n < nItems; ++n) {
    char* sz = nullptr;
    if (XmStringGetLtoR(aItems[n], (char*)XmFONTLIST_DEFAULT_TAG, &sz) && sz) soLines += std::string(sz) + "\n";
    XtFree(sz);
  }
  for (const truthLine& t : aExpected)
    EXPECT_TRUE(std::regex_search(soLines, std::regex(t.soContig + " +" + t.soRead + " +[0-9]+-[0-9]+ *\n")))
        << t.soRead << "\n" << soLines;
  raise(navigator);
  screenshot("addNewReadsNavigator", 300);
  std::ifstream fof("navFileForAddedReads.fof");
  std::string soNav;
  std::getline(fof, soNav);
  std::ifstream nav(soNav);
  std::stringstream ss;
  ss << nav.rdbuf();
  EXPECT_EQ(ss.str().substr(0, 22), "TITLE: " + std::to_string(aExpected.size()) + " reads added\n");
  raise(report);
  screenshot("addNewReadsReport", 300);
}

// The run cannot be undone: Undo Edit finds nothing to undo and the reads
// stay; the journal holds nothing a replay would act on (comment lines
// only, if any).
TEST(AddNewReads, TheAddedReadsCannotBeUndoneOrReplayed) {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  ASSERT_NE(pAssembly->pGetLocatedFragmentByName(aTruth().front().soRead.c_str()), nullptr);
  const int nReads = pAssembly->nNumberOfReads_;
  activate(pTop()->widUndoEditButton_);
  ASSERT_TRUE(bWaitFor([] { return widFindShell("Undo Edits") != nullptr; }));
  Widget undo = widFindShell("Undo Edits");
  EXPECT_EQ(soTextOf(XtNameToWidget(undo, "*text of next edit to undo")), "(no edits so far)");
  const std::string so = soMessagesOf([undo] { activate(XtNameToWidget(undo, "*Undo")); });
  EXPECT_NE(so.find("There is no edit to undo."), std::string::npos) << so;
  destroyShells("error");
  activate(XtNameToWidget(undo, "*Dismiss"));
  EXPECT_EQ(pAssembly->nNumberOfReads_, nReads);
  EXPECT_NE(pAssembly->pGetLocatedFragmentByName(aTruth().front().soRead.c_str()), nullptr);
  std::ifstream journal(std::string(pAssembly->soAceFileName_.data()) + ".wrk");
  std::string soLine;
  while (std::getline(journal, soLine)) EXPECT_EQ(soLine.substr(0, 1), "!") << soLine;
}

// A phd file whose tags only the placing step reads, cut short after its
// bases were placed: the error says the assembly in memory is incomplete
// and is not to be saved, and the view is open again.
TEST(AddNewReads, AFailureAfterTheContigsChangedSaysTheAssemblyMustNotBeSaved) {
  const std::string soFrom = "../phd_dir/" + aTruth().front().soRead + ".phd.1";
  std::ifstream in(soFrom);
  std::stringstream ss;
  ss << in.rdbuf();
  std::ofstream("../phd_dir/cutShort.phd.1") << ss.str() << "BEGIN_TAG\nTYPE: comment\n";
  std::ofstream("cutShort.fof") << "cutShort\n";
  destroyShells("Reads Added");
  SorVel::pGlobalSorVel_->pAssembly_->bChanged_ = false;  // as if saved
  gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  ASSERT_TRUE(bWaitFor(assemblyViewSupport::bAssemblyViewOnScreen));
  whenShown("Add New Reads", [](Widget shell) { chooseFileAndPressOK(shell, "cutShort.fof"); });
  const std::string so = soMessagesOf([] { activate(pTop()->widAddNewReadsButton_); });
  EXPECT_NE(so.find("cutShort.phd.1"), std::string::npos) << so;
  EXPECT_NE(so.find("The new reads were only partly added"), std::string::npos) << so;
  EXPECT_NE(so.find("Do not save this assembly"), std::string::npos) << so;
  destroyShells("error");
  EXPECT_TRUE(bWaitFor(assemblyViewSupport::bAssemblyViewOnScreen, 5000));
  EXPECT_EQ(widFindShell("Reads Added"), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string soHome = inProcessGui::soStartDriver("AddNewReads", 240);
  if (soHome.empty()) return 2;
  // a generated project with reads simulated at known places, their phd
  // files in its phd_dir, listed in new.fof
  const std::string soProject = soHome + "/project";
  const std::string soMake = std::string(MAKE_SAMPLE_PROJECT) + " --out '" + soProject +
                             "' --reads 150 --contigs 2 --read-length 500 --no-chromats >/dev/null 2>&1 && mkdir -p '" +
                             soProject + "/phd_dir' && /usr/bin/python3 " SORVEL_ADDREADS_TESTS
                             "/simulate_added_reads.py '" + soProject +
                             "/edit_dir/sample.fasta.screen.ace.1' '" + soProject +
                             "/sim' --reads 12 --seed 51 --phd-files --phd-dir '" + soProject + "/phd_dir' && cp '" +
                             soProject + "/sim/readNames.fof' '" + soProject + "/edit_dir/new.fof'";
  if (system(soMake.c_str()) != 0 || chdir((soProject + "/edit_dir").c_str()) != 0) return 2;
  {
    std::ofstream rc(".sorvelrc");
    rc << "sorvel.fullPathnameOfAddReads2SorvelScript: " SORVEL_BUILD_DIR "/bin/addReads2Sorvel.perl\n";
  }
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  installAssemblyView();
  saveTagTypes(sorvelResources::pCurrentResources_);
  installMainWindowMaker();
  installAssemblySaveHooks();
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  installModelWindows();
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  pSorVel->openAssemblyFile("sample.fasta.screen.ace.1");
  pGuiApp->pGuiTopWindow_->setAssemblyName("sample.fasta.screen.ace.1");
  pSorVel->updateContigListOnMainSorvelWindow();
  if (!bWaitForMainWindow()) return 2;
  return inProcessGui::nRunAllTests();
}
