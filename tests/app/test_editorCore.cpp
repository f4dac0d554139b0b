// The editor's parts that need no window: the remote-control line assembly
// and commands, the ace-file list of the chooser, the read list of the main
// window, the undo stack and the gel scale.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "aceFileList.h"
#include "assembly.h"
#include "chooseContig.h"
#include "childRun.h"
#include "contig.h"
#include "editAction.h"
#include "exitSorvel.h"
#include "locatedFragment.h"
#include "remoteControl.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"
#include "vek_exception.h"

namespace {

struct fedLines {
  std::vector<std::string> aLines;
  std::vector<std::string> aTooLong;
};

TEST(RemoteLineBuffer, LinesAcrossPiecesAndTheEndOfInput) {
  remoteLineBuffer buffer;
  fedLines f;
  for (const char* sz : {"Scro", "ll Contig1 5\r", "\nPopupTraces r 1\nScroll", " c 2"})
    buffer.addBytes(sz, strlen(sz), f.aLines, f.aTooLong);
  EXPECT_EQ(f.aLines, (std::vector<std::string>{"Scroll Contig1 5\r\n", "PopupTraces r 1\n"}));
  std::string soLast;
  ASSERT_TRUE(buffer.bTakeLastLine(soLast));
  EXPECT_EQ(soLast, "Scroll c 2");
  EXPECT_FALSE(buffer.bTakeLastLine(soLast));
  EXPECT_TRUE(f.aTooLong.empty());
}

TEST(RemoteLineBuffer, ALineTooLongIsRefusedWholeAndOnce) {
  remoteLineBuffer buffer;
  fedLines f;
  const std::string soLongest(nMaxRemoteCommandLength, 'a');
  const std::string soBytes = soLongest + "\n" + std::string(300000, 'x');
  buffer.addBytes(soBytes.data(), soBytes.size(), f.aLines, f.aTooLong);
  // still inside the refused line in the next piece
  const std::string soRest = std::string(1000, 'y') + "\nScroll c 1\n";
  buffer.addBytes(soRest.data(), soRest.size(), f.aLines, f.aTooLong);
  EXPECT_EQ(f.aLines, (std::vector<std::string>{soLongest + "\n", "Scroll c 1\n"}));
  ASSERT_EQ(f.aTooLong.size(), 1u);
  EXPECT_EQ(f.aTooLong[0].substr(0, 3), "xxx");

  // a refused line that the other side ends without newline gives nothing
  remoteLineBuffer other;
  const std::string soHuge(nMaxRemoteCommandLength + 1, 'z');
  other.addBytes(soHuge.data(), soHuge.size(), f.aLines, f.aTooLong);
  std::string soLast;
  EXPECT_FALSE(other.bTakeLastLine(soLast));
}

TEST(AceFileList, NamesThatQualify) {
  const struct {
    const char* szName;
    bool bQualifies;
  } aCases[] = {{"x.ace", true},          {"x.ace.12", true},       {"x.ace.12.wrk", false},
                {"x.ace.out", false},     {"x.ace.err", false},     {"x.ace.aview", false},
                {"x.ace.fasta", false},   {"x.fasta.ace", true},    {"x.ace.log", false},
                {"a.aceb", true},         {"x.ace.unpadded_transfer_table", false},
                {"xace", false},          {"notes.txt", false}};
  for (const auto& c : aCases) EXPECT_EQ(bIsAceFileName(c.szName), c.bQualifies) << c.szName;
}

TEST(AceFileList, NewestFirstAndAnUnreadableDirectory) {
  char szDir[] = "/tmp/aceFileListXXXXXX";
  const std::string soDir = mkdtemp(szDir);
  const struct {
    const char* szName;
    time_t tModified;
  } aFiles[] = {{"b.ace", 1000}, {"a.ace.1", 3000}, {"a.ace.1.wrk", 4000}, {"c.ace", 2000}};
  for (const auto& f : aFiles) {
    const std::string soPath = soDir + "/" + f.szName;
    std::ofstream(soPath) << "x";
    utimbuf times{f.tModified, f.tModified};
    ASSERT_EQ(utime(soPath.c_str(), &times), 0);
  }
  std::vector<std::string> aNames;
  for (const filenamePlus& f : aGetListOfAceFiles(soDir, nullptr)) aNames.push_back(f.soName);
  EXPECT_EQ(aNames, (std::vector<std::string>{"a.ace.1", "c.ace", "b.ace"}));
  EXPECT_THROW(aGetListOfAceFiles(soDir + "/missing", nullptr), InputDataError);
  filenamePlus f;
  f.soName = "a.ace";
  f.stat_.st_mtime = 0;
  const std::string soItem = soAceFileListItem(f);
  EXPECT_EQ(soItem.substr(soItem.size() - 9), "    a.ace");
}

// An edit whose steps are recorded; it can be told to fail in a step.
class recordedEdit : public EditAction {
 public:
  std::vector<std::string>* pLog;
  std::string soFailIn;
  recordedEdit(std::vector<std::string>* p, const std::string& soFailing) : pLog(p), soFailIn(soFailing) {}
  void step(const std::string& so) {
    pLog->push_back(so);
    if (so == soFailIn) throw InputDataError(("refused in " + so).c_str());
  }
  void doEditSpecific() override { step("do"); }
  RWCString soGetDescriptionOfEdit() override { return "recorded"; }
  void undoEditSpecific() override { step("undo"); }
  void setChangedIfNecessary() override { step("changed"); }
  void undoSetChangedIfNecessary() override { step("unchanged"); }
  void writeEditToEditHistoryFile() override { step("journal"); }
};

typedef std::vector<std::string> logType;

TEST(UndoStackDeathTest, EditsStackAndUndoInOrderAndFailuresLeaveNothing) {
  sorvelTestTree tree;
  EXPECT_EXIT(
      {
        startRunIn(tree);
        SorVel* pSorVel = new SorVel();
        logType aLog;
        // an empty stack is an error, shown and passed on
        bool bShown = false;
        try {
          pSorVel->undoLastEditAction(true);
        } catch (const ExceptionBase& e) {
          bShown = e.bAlreadyShown_;
        }
        CHILD_CHECK(bShown && aLog.empty());

        recordedEdit* pFirst = new recordedEdit(&aLog, "");
        pSorVel->doEditAction(pFirst, true);
        CHILD_CHECK((aLog == logType{"do", "changed", "journal"}));
        // a failed change sets no flag and writes nothing; a failed journal
        // takes the change back: neither is stacked
        for (const char* szStep : {"do", "journal"}) {
          aLog.clear();
          recordedEdit* pFailing = new recordedEdit(&aLog, szStep);
          bShown = false;
          try {
            pSorVel->doEditAction(pFailing, true);
          } catch (const ExceptionBase& e) {
            bShown = e.bAlreadyShown_;
          }
          CHILD_CHECK(bShown);
          CHILD_CHECK(pSorVel->pGetLastEditAction() == pFirst);
          delete pFailing;
        }
        CHILD_CHECK((aLog == logType{"do", "changed", "journal", "undo", "unchanged"}));

        aLog.clear();
        pSorVel->undoLastEditAction(true);
        CHILD_CHECK(pSorVel->pGetLastEditAction() == nullptr);
        CHILD_CHECK((aLog == logType{"undo", "unchanged"}));

        // -read_only refuses every edit but those that may run there
        sorvelParameters::pGlobalSorvelParameters_->bReadOnly_ = true;
        aLog.clear();
        recordedEdit* pRefused = new recordedEdit(&aLog, "");
        try {
          pSorVel->doEditActionNoRefresh(pRefused, false);
          CHILD_CHECK(false);
        } catch (const ExceptionBase& e) {
          CHILD_CHECK(e.soMessage_ == "This process was started -read_only but now you are trying to edit it.");
        }
        CHILD_CHECK(aLog.empty());
        pRefused->nEditType_ = 1;
        pSorVel->doEditActionNoRefresh(pRefused, false);
        CHILD_CHECK((aLog == logType{"do", "changed"}));
        pSorVel->disallowUndos();
        CHILD_CHECK(pSorVel->pGetLastEditAction() == nullptr);
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "more undo's than edits");
}

// Loads the small test assembly in a child: reads read1 and read2 in
// Contig1, read3 alone in Contig2.
void loadSmallAssembly(const sorvelTestTree& tree) {
  startRunIn(tree);
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  saveTagTypes(sorvelResources::pCurrentResources_);
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = false;
  new SorVel();
  SorVel::pGlobalSorVel_->openAssemblyFile(SORVEL_TEST_DATA "/small.ace");
  CHILD_CHECK(SorVel::pGlobalSorVel_->pAssembly_ != nullptr);
}

TEST(ChooseContigDeathTest, ListsReadsByNameWithPatternsAndTheLimit) {
  sorvelTestTree tree;
  EXPECT_EXIT(
      {
        loadSmallAssembly(tree);
        Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
        ChooseContig all(pAssembly, "");
        all.fillThyself(true);
        CHILD_CHECK(all.nGetNumberOfEntries() == 3);
        CHILD_CHECK(all.daFragmentAndContig_[0]->soFragmentName_ == "read1");
        Contig* pContig = nullptr;
        LocatedFragment* pRead = nullptr;
        all.getChosenContig(2, true, pContig, pRead);
        CHILD_CHECK(pRead && pRead->soGetName() == "read2");
        all.getChosenContig(1, false, pContig, pRead);
        CHILD_CHECK(pContig == pAssembly->pGetContig(0) && pRead == nullptr);
        bool bRefused = false;
        try {
          all.getChosenContig(4, true, pContig, pRead);
        } catch (const RWInternalError&) {
          bRefused = true;
        }
        CHILD_CHECK(bRefused);

        ChooseContig anchored(pAssembly, "^read2");
        CHILD_CHECK(anchored.nGetNumberOfReadsMatchingPattern() == 1);
        anchored.fillThyself(false);
        CHILD_CHECK(anchored.nGetNumberOfEntries() == 1);
        ChooseContig inside(pAssembly, "ad");
        CHILD_CHECK(inside.nGetNumberOfReadsMatchingPattern() == 3);

        // one read more than the setting allows: an empty list, marked
        sorvelParameters::pGlobalSorvelParameters_->nMaximumReadsInReadList_ = 2;
        ChooseContig limited(pAssembly, "");
        limited.fillThyself(true);
        CHILD_CHECK(limited.nGetNumberOfEntries() == 0 && limited.bTooManyReadsToList_);
        sorvelParameters::pGlobalSorvelParameters_->nMaximumReadsInReadList_ = 3;
        ChooseContig exact(pAssembly, "");
        exact.fillThyself(true);
        CHILD_CHECK(exact.nGetNumberOfEntries() == 3 && !exact.bTooManyReadsToList_);

        bool bAsserted = false;
        try {
          ChooseContig wrong(pAssembly, "r");
          wrong.fillThyself(true);
        } catch (const ProgramLogicError&) {
          bAsserted = true;
        }
        CHILD_CHECK(bAsserted);
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Runs each refused command and checks its message on stderr; then the
// first and last base of the contig and a read's first base, which are
// carried out.
void checkRemoteMessages(const std::string& soErrFile) {
  const int nLength = SorVel::pGlobalSorVel_->pAssembly_->pGetContig(0)->nGetUnpaddedEndIndex();
  const std::string soLength = std::to_string(nLength);
  const std::pair<std::string, std::string> aCases[] = {
      {"   \n", "Some other program sent a null command to sorvel:  "},
      {"scroll Contig1 1\n",
       "unrecognized command: scroll acceptable commands are Scroll and PopupTraces"},
      {"Scroll\n", "incomplete scroll command"},
      {"Scroll Nope 1\n", "contig not found by sorvel:\nScroll Nope 1\n"},
      {"Scroll Contig1\n", "incomplete scrol command to sorvel (missing base position)"},
      {"Scroll Contig1 1x\n", "non-numeric consensus position:\nScroll Contig1 1x\n"},
      {"Scroll Contig1 0\n",
       "out of range.  Command to sorvel is\nScroll Contig1 0\n but range is 1 to " + soLength},
      {"Scroll Contig1 " + std::to_string(nLength + 1) + "\n", " but range is 1 to " + soLength},
      {"PopupTraces read1\n", "Some other program sent incomplete PopupTraces command"},
      {"PopupTraces nope 1\n",
       "Some other program sent command PopupTraces but couldn't find read nope"},
      {"PopupTraces read1 x\n", "but read position x wasn't numeric"},
      {"PopupTraces read1 9\n", "but position must be between 1 and 7"},
  };
  for (const auto& c : aCases) {
    CHILD_CHECK(freopen(soErrFile.c_str(), "w", stderr) != nullptr);
    carryOutRemoteCommand(c.first.c_str());
    fflush(stderr);
    if (soFileContents(soErrFile).find(c.second) == std::string::npos) {
      fprintf(stdout, "missing message for %s: %s\n", c.first.c_str(),
              soFileContents(soErrFile).c_str());
      _Exit(2);
    }
  }
  CHILD_CHECK(freopen(soErrFile.c_str(), "w", stderr) != nullptr);
  carryOutRemoteCommand("Scroll Contig1 1\n");
  carryOutRemoteCommand(("Scroll Contig1 " + soLength + "\n").c_str());
  carryOutRemoteCommand("PopupTraces read2 1\n");
  fflush(stderr);
  const std::string soMessages = soFileContents(soErrFile);
  CHILD_CHECK(soMessages.find("range") == std::string::npos);
  CHILD_CHECK(soMessages.find("The traces window is not available") != std::string::npos);
}

TEST(RemoteCommandDeathTest, EachRefusalHasItsMessage) {
  sorvelTestTree tree;
  const std::string soErrFile = tree.soRoot_ + "/messages";
  EXPECT_EXIT(
      {
        loadSmallAssembly(tree);
        checkRemoteMessages(soErrFile);
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
}

void checkGelScale() {
  SorVel* pSorVel = new SorVel();
  const struct {
    int nLength;
    float fPosition;
  } aTable[] = {{448, 3776.04f}, {508, 3698.35f}, {533, 3673.01f},
                {21093, 941.87f}, {36137, 870.73f}, {44952, 845.86f}};
  for (const auto& c : aTable)
    CHILD_CHECK(std::fabs(pSorVel->fGetPositionOnGelFromRestrictionFragmentSize(c.nLength) -
                          c.fPosition) < 0.1f);
  // beyond the ends the curves through the last two entries go on
  CHILD_CHECK(pSorVel->fGetPositionOnGelFromRestrictionFragmentSize(44953) < 845.86f);
  CHILD_CHECK(pSorVel->fGetPositionOnGelFromRestrictionFragmentSize(447) > 3776.04f);

  int nLength = 0;
  // between two neighbouring lengths: the shorter
  const float fBetween = (pSorVel->fGetPositionOnGelFromRestrictionFragmentSize(1000) +
                          pSorVel->fGetPositionOnGelFromRestrictionFragmentSize(1001)) / 2;
  CHILD_CHECK(pSorVel->bCouldGetFragmentSizeFromGelPosition(fBetween, nLength));
  CHILD_CHECK(nLength == 1000);
  CHILD_CHECK(!pSorVel->bCouldGetFragmentSizeFromGelPosition(
      pSorVel->fGetPositionOnGelFromRestrictionFragmentSize(98304000) - 1.0f, nLength));

  int nBelow = 0, nAbove = 0;
  pSorVel->getRangeOfFragmentIndicesForFragmentSize(44952, nBelow, nAbove);
  CHILD_CHECK(nBelow == 181 && nAbove == 182);
  bool bAsserted = false;
  try {
    pSorVel->getRangeOfFragmentIndicesForFragmentSize(447, nBelow, nAbove);
  } catch (const ProgramLogicError&) {
    bAsserted = true;
  }
  CHILD_CHECK(bAsserted);
}

TEST(GelScaleDeathTest, TablePointsInterpolationAndTheWayBack) {
  EXPECT_EXIT(
      {
        checkGelScale();
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

TEST(RemoteSocket, TakesTheNextFreePortOnLoopbackAndWritesIt) {
  int nFirstPort = 0;
  const int fdFirst = nCreateSocket(0, nFirstPort);  // the system's choice
  ASSERT_GE(fdFirst, 0);
  int nBound = 0;
  const int fdSecond = nCreateSocket(nFirstPort, nBound);  // held: one up or further
  EXPECT_GT(nBound, nFirstPort);
  EXPECT_LE(nBound, nFirstPort + 1000);
  sockaddr_in address{};
  socklen_t nLength = sizeof(address);
  ASSERT_EQ(getsockname(fdSecond, reinterpret_cast<sockaddr*>(&address), &nLength), 0);
  EXPECT_EQ(ntohl(address.sin_addr.s_addr), INADDR_LOOPBACK);
  close(fdFirst);
  close(fdSecond);

  char szDir[] = "/tmp/portFileXXXXXX";
  char szOld[4096];
  ASSERT_NE(getcwd(szOld, sizeof(szOld)), nullptr);
  const std::string soOld = szOld;
  ASSERT_EQ(chdir(mkdtemp(szDir)), 0);
  EXPECT_TRUE(bWritePortFile(nBound));
  EXPECT_EQ(soFileContents("sorvelSocketLocalPortNumber"), std::to_string(nBound));
  ASSERT_EQ(chdir(soOld.c_str()), 0);
}

}  // namespace
