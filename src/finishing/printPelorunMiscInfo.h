#ifndef PRINTPELORUNMISCINFO_H
#define PRINTPELORUNMISCINFO_H

// The run header of the automatic-finishing run and of the other batch
// modes that head their output file with it: the command line, the ace file
// with its size and date, the date of the run, the identifier, the version,
// and the settings in force. Everything goes to the run's output stream.

#include "rwcstring.h"

// The header with the changed-from-defaults listing and, in the pelorun run
// or when the setting printAllResources is on, the full listing.
void printPelorunMiscInfo(const RWCString& soAceFileName, const RWCString& soID);
// "PARAMETERS_CHANGED_FROM_DEFAULTS {": every setting whose value in force
// differs from its built-in default, with its present value.
void printChangedPelorunParameters();
// "PARAMETERS {": the annotated default settings with every setting line
// showing its present value.
void printPelorunParameters();

// The setting line "sorvel.<name>: <value>" (without a newline) of the
// setting at this position of the catalogue, with the value the parameter
// object holds now; empty for a setting the parameter object does not hold.
RWCString soPelorunParameterLine(int nPosition);

#endif
