#ifndef WORKEDAHEADFAILURE_H
#define WORKEDAHEADFAILURE_H

// A failure of work done ahead of the reporting thread
// (workingAheadInThisThread) did not report itself. The reporting thread
// redoes the step that failed, where a failure reports itself; when the
// redone step fails too, that failure goes on. When it succeeds, the work
// after the step was given up all the same, so the first failure stands:
// it is thrown as a copy of its kind that reports itself.

#include <exception>

#include "vek_exception.h"

// Throws the failure again; one of the system's own exceptions as a copy
// that reports itself.
[[noreturn]] inline void rethrowWorkedAheadFailure(const std::exception_ptr& pFailure) {
  try {
    std::rethrow_exception(pFailure);
  } catch (const SysRequestFailed& e) {
    SysRequestFailed copy(e.soMessage_);  // the message holds its system-error tail
    copy.nErrno_ = e.nErrno_;
    throw copy;
  } catch (const InputDataError& e) {
    throw InputDataError(e.soMessage_);
  } catch (const ProgramLogicError& e) {
    throw ProgramLogicError(e.soMessage_);
  } catch (const RWInternalError& e) {
    throw RWInternalError(e.soMessage_);
  } catch (const ExceptionBase& e) {
    throw ExceptionBase(e.soMessage_);
  }
}

// Redoes the failed step (which must not be working ahead) and throws.
template <class Step>
[[noreturn]] void redoAndThrowWorkedAheadFailure(const std::exception_ptr& pFailure, Step redo) {
  redo();
  rethrowWorkedAheadFailure(pFailure);
}

#endif
