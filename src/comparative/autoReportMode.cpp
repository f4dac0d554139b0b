#include "autoReportMode.h"

#include "autoReport.h"
#include "commandLine.h"

void runAutoReport(const commandLineOptions& options) {
  // made once and never destroyed: the process ends after the run
  autoReport* pReport = new autoReport(FileName(options.soValue(eOptAce).c_str()));
  pReport->doIt();
}
