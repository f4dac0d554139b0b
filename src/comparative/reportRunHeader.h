#ifndef REPORTRUNHEADER_H
#define REPORTRUNHEADER_H

#include "rwcstring.h"

// The run header of the report's output file: the command line, the ace
// file with its size and date, the date of the run, the version and the
// settings that differ from their built-in defaults.
void writeReportRunHeader(const RWCString& soAceFileName);

#endif
