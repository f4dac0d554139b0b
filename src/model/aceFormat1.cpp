// The old ace format reader.
#include "assembly.h"
#include "vek_exception.h"

// Reads nothing: every call throws an input-data error that names the ace file.
void Assembly::tryParsingUsingAceFileFormat1(const FileName& filAceFile, bool&, long&) {
  throw InputDataError("the old ace format cannot be read yet: " + filAceFile);
}
// Does nothing, whatever file or offset it is given.
void Assembly::parseConsensusTagsInAceFileFormat1(const FileName&, long) {}
