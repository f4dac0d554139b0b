/*
 * Turns a -chem code into a read's chemistry name with a switch; any unlisted code gives empty
 * text.
 */
#include "soGetChemistry.h"

RWCString soGetChemistry(int nChemistryCode) {
  switch (nChemistryCode) {
    case nChemistrySolexa:
      return "solexa";
    case nChemistry454:
      return "454";
    case nChemistryUnknown:
      return "unknown";
    default:
      return "";
  }
}
