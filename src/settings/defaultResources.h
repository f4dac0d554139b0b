#pragma once

// The documented default settings: a commented settings file held as a
// table of text lines.  Each entry is one line with its own newline; a
// null entry ends the table.  Besides comment lines ("!") and empty lines
// it holds one line "sorvel.<name>: <default>" per documented setting, in
// the order of the parameter editor's rows.
extern const char* aszDefaultResources[];

// Writes every line of aszDefaultResources, in order, to standard output
// and flushes it.  Returns false when standard output did not take
// everything (a full disk, a closed pipe); the caller must then not end
// the run as a success.
bool printDefaultResources();
