// The application object's undo stack.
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

#include "assembly.h"
#include "chooseContig.h"
#include "childRun.h"
#include "contig.h"
#include "editAction.h"
#include "exitSorvel.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"
#include "vek_exception.h"

namespace {

// An edit whose steps are recorded; it can be told to fail in a step.
class recordedEdit : public EditAction {
 public:
  // Shared log that every step appends to; the test owns the vector and compares it with expected
  // step sequences.
  std::vector<std::string>* pLog;
  std::string soFailIn;
  recordedEdit(std::vector<std::string>* p, const std::string& soFailing) : pLog(p), soFailIn(soFailing) {}
  // Logs the step before any throw, so a failing step still shows in the log and the log records
  // how far the edit got.
  void step(const std::string& so) {
    pLog->push_back(so);
    // The InputDataError message names the step, so each refusal can be told apart by its text.
    if (so == soFailIn) throw InputDataError(("refused in " + so).c_str());
  }
  void doEditSpecific() override { step("do"); }
  RWCString soGetDescriptionOfEdit() override { return "recorded"; }
  void undoEditSpecific() override { step("undo"); }
  void setChangedIfNecessary() override { step("changed"); }
  void undoSetChangedIfNecessary() override { step("unchanged"); }
  void writeEditToEditHistoryFile() override { step("journal"); }
};

// Alias used to spell out expected step sequences, such as do, changed, journal for a successful
// edit.
typedef std::vector<std::string> logType;

// Runs in a child process because exitSorvel ends the process; the child must exit with code 0 and
// its stderr must contain the matched text.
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
          // An empty stack throws an ExceptionBase flagged as already shown; nothing is logged,
          // since no edit exists yet.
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
          // Each failing round starts from an empty log, so after the loop the log holds only the
          // journal round: do, changed and journal, then undo and unchanged taking the change
          // back.
          aLog.clear();
          // The first round fails in "do", the second in "journal".
          recordedEdit* pFailing = new recordedEdit(&aLog, szStep);
          bShown = false;
          try {
            pSorVel->doEditAction(pFailing, true);
          } catch (const ExceptionBase& e) {
            bShown = e.bAlreadyShown_;
          }
          // The exception reaches the caller flagged as already displayed.
          CHILD_CHECK(bShown);
          // The failed edit was not pushed, so the first edit is still on top of the stack.
          CHILD_CHECK(pSorVel->pGetLastEditAction() == pFirst);
          // The edit was never stacked, so the test deletes it itself.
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
          // With bReadOnly_ set, an edit of the default type is refused before any step runs.
          // After nEditType_ is set to 1, the same edit runs do and changed but no journal step.
          pSorVel->doEditActionNoRefresh(pRefused, false);
          CHILD_CHECK(false);
        } catch (const ExceptionBase& e) {
          // The whole message is compared, not just a part of it.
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

}  // namespace
