#ifndef EXITSORVEL_H
#define EXITSORVEL_H

// Ends the process with the status, after flushing every output stream so
// that no line written before is lost.
[[noreturn]] void exitSorvel(int nStatus);

#endif
