#ifndef CHECKINPUTFILE_H
#define CHECKINPUTFILE_H

// Checks of a user's input file made before and while a batch mode reads
// it, so that a wrong file ends the run with a message that names the file
// (and the line) instead of a run that finds nothing and reports success.

#include <cstddef>

// Throws InputDataError when szPath is a directory or another file that is
// not a regular file, or when it is empty: szWhat (a description that ends
// with its separator, such as "regions file ") and the path, then " is a
// directory, not a file", " is not a regular file" or " is empty". A path
// that does not exist is left to the reader's own message.
void checkInputFileIsNotEmpty(const char* szPath, const char* szWhat);

// The same checks for an input that may be empty: only a directory or
// another file that is not a regular file is refused.
void checkInputFileIsAFile(const char* szPath, const char* szWhat);

// The column (from 1) of the first byte of the line that no text holds (a
// control character other than tab, line feed, carriage return, vertical
// tab and form feed); 0 when there is none.
size_t nColumnOfNonTextByte(const char* szLine, size_t nLength);

// Throws InputDataError when the line holds a byte that is no text:
// "line <n> of <path> holds a byte that is not text (0x.. at column <c>):
// is <path> the right file?"
void checkLineIsText(const char* szLine, size_t nLength, const char* szPath, long nLine);

#endif
