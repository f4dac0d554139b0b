#ifndef REPORTWORKFILE_H
#define REPORTWORKFILE_H

class Assembly;

// Writes the assembly as the report's sections have changed it to the work
// file "temp_no_columns.ace" of a private scratch directory of the run
// ("sorvelAutoReport." in $TMPDIR or /tmp), with new phd files of the
// changed reads beside it in its phd_dir, and says where on the output file
// and standard error. The project (the ace file, its phd directory, the
// current directory) gets nothing, and the assembly keeps its own ace file
// name.
void writeReportWorkFile(Assembly* pAssembly);

// Removes the run's scratch directory with everything in it (a run of the
// sections does when it ends, well or not); the next work file makes a new
// one.
void forgetReportWorkFileDirectory();

#endif
