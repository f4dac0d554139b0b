#pragma once

// The built-in user manual: plain ASCII text, every line ended by a single
// newline.  It is stored in pieces; joining them in the order of this
// table, which ends with a null entry, gives the whole text.  The text has
// a title line, a short and a detailed table of contents, then 30 numbered
// sections whose entries begin at the start of a line with
// "<section>.<entry>)  TITLE".
extern const char* const aszReadMe[];
