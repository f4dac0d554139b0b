#ifndef REPORTWORKFILE_H
#define REPORTWORKFILE_H

class Assembly;

// Writes the assembly as the report's sections have changed it to the work
// file "temp_no_columns.ace" of a private scratch directory of the run,
// with new phd files of the changed reads beside it in its phd_dir, and says
// where on the output file and standard error. The project (the ace file,
// its phd directory, the current directory) gets nothing, and the assembly
// keeps its own ace file name.
void writeReportWorkFile(Assembly* pAssembly);

// A new run of the sections makes a new scratch directory when it needs one.
void forgetReportWorkFileDirectory();

#endif
