#ifndef TERMINATEIFDIRECTORYISNOTWRITABLE_H
#define TERMINATEIFDIRECTORYISNOTWRITABLE_H

// Creates and deletes a test file (test.txt.1, or the first such number
// that is free) in the current directory. When the file cannot be made,
// writes "Fatal error: directory is not writable" on stderr and ends the
// process with status 255.
void terminateIfDirectoryIsNotWritable();

#endif
