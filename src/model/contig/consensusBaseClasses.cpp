/*
 * Defines the class letters, indexed by the class numbers from nNumberFromBase3.
 */
#include "consensusBaseClasses.h"

const char cBaseFromNumber[7] = "acgt?*";
const char cBaseFromNumber3[7] = "acgtn*";
