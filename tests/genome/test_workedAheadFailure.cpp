// A failure of work done ahead, which did not report itself, after its
// step is redone on the reporting thread: a redone step that fails throws
// its own (reported) failure; one that succeeds throws the first failure
// again, of its kind, now reported once.
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

#include "vek_exception.h"
#include "workedAheadFailure.h"

namespace {

// The failure the work ahead met, made on a thread that works ahead.
template <class Make>
std::exception_ptr pFailureAhead(Make make) {
  std::exception_ptr p;
  std::thread t([&] {
    workingAheadInThisThread quiet;
    try {
      make();
    } catch (...) {
      p = std::current_exception();
    }
  });
  t.join();
  return p;
}

size_t nCount(const std::string& so, const std::string& soWhat) {
  size_t n = 0;
  for (size_t i = so.find(soWhat); i != std::string::npos; i = so.find(soWhat, i + 1)) ++n;
  return n;
}

TEST(WorkedAheadFailure, ARedoneStepThatSucceedsThrowsTheFirstFailureOfItsKindReportedOnce) {
  const struct {
    const char* szName;
    std::exception_ptr pFirst;
    const char* szKind;
  } aCases[] = {
      {"input", pFailureAhead([] { throw InputDataError("bad pair line"); }), "input"},
      {"system", pFailureAhead([] {
         errno = ENOSPC;
         throw SysRequestFailed("could not write a temporary file", true);
       }),
       "system"},
      {"logic", pFailureAhead([] { throwFailedAssertion("here.cpp", 7, "n == 1"); }), "logic"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szName);
    ASSERT_TRUE(c.pFirst);
    std::string soMessage;
    bool bKind = false;
    int nErrno = 0;
    testing::internal::CaptureStderr();
    try {
      redoAndThrowWorkedAheadFailure(c.pFirst, [] {});
    } catch (const SysRequestFailed& e) {
      bKind = std::string(c.szKind) == "system";
      soMessage = e.soMessage_.data();
      nErrno = e.nErrno_;
    } catch (const InputDataError& e) {
      bKind = std::string(c.szKind) == "input";
      soMessage = e.soMessage_.data();
    } catch (const ProgramLogicError& e) {
      bKind = std::string(c.szKind) == "logic";
      soMessage = e.soMessage_.data();
    }
    const std::string soErr = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(bKind);
    ASSERT_FALSE(soMessage.empty());
    EXPECT_EQ(nCount(soErr, "exception thrown: " + soMessage), 1u) << soErr;
    if (std::string(c.szKind) == "system") {
      EXPECT_EQ(nErrno, ENOSPC);
      EXPECT_EQ(nCount(soMessage, "errno"), 1u) << soMessage;
    }
  }
}

TEST(WorkedAheadFailure, ARedoneStepThatFailsThrowsItsOwnFailure) {
  const std::exception_ptr pFirst = pFailureAhead([] { throw InputDataError("first"); });
  testing::internal::CaptureStderr();
  try {
    redoAndThrowWorkedAheadFailure(pFirst, [] { throw InputDataError("redone"); });
  } catch (const InputDataError& e) {
    EXPECT_STREQ(e.szGetMessage(), "redone");
  }
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(nCount(soErr, "exception thrown: redone"), 1u) << soErr;
  EXPECT_EQ(nCount(soErr, "first"), 0u) << soErr;

  // a failure that is none of the system's own goes on as it is
  const std::exception_ptr pOther = pFailureAhead([] { throw std::length_error("too long"); });
  EXPECT_THROW(redoAndThrowWorkedAheadFailure(pOther, [] {}), std::length_error);
}

}  // namespace
