#include "runSystem.h"

#include <cerrno>
#include <cstdio>

#include "bamView.h"
#include "rwcstring.h"
#include "runProgramAndWait.h"
#include "soGetErrno.h"
#include "vek_exception.h"

namespace {

int nWaitStatusOf(const programEnd& end) {
  switch (end.eKind) {
    case programEnd::eExited:
      return end.nStatus << 8;
    case programEnd::eSignalled:
      return end.nStatus;
    case programEnd::eNotStarted:
      break;
  }
  return -1;
}

}  // namespace

void runSystem(const std::vector<std::string>& aArgv) {
  VEK_ASSERT(!aArgv.empty());
  std::string soCommand;
  for (const std::string& so : aArgv) soCommand += (soCommand.empty() ? "" : " ") + so;
  fprintf(stderr, "about to run %s\n", soCommand.c_str());
  fflush(stderr);
  const programEnd end = runProgramAndWaitForItsEnd(aArgv);
  if (end.bSucceeded()) return;
  // the system error text tells why a program could not be started; after
  // a program that ran it has nothing to say
  errno = end.eKind == programEnd::eNotStarted ? end.nErrno : 0;
  throw InputDataError(RWCString("command: ") + soCommand.c_str() + " failed with nReturnStatus = " +
                       RWCString(long(nWaitStatusOf(end))) + " or " + soGetErrno() +
                       soBamViewSourceNote("runSystem.cpp", __LINE__));
}
