#ifndef DGETPRIMERMELTINGTEMPERATURE_H
#define DGETPRIMERMELTINGTEMPERATURE_H

// The melting temperature of a primer by the nearest-neighbour method
// (Breslauer et al. 1986), with the salt and DNA concentrations of the
// settings sorvel.primersSaltConcentrationMillimolar and
// sorvel.primersDNAConcentrationNanomolar. Bases run 5' to 3'; any letter
// other than a, c, g, t counts as the base the base-number table gives it.

// Degrees Celsius.
double dGetPrimerMeltingTemperature(const char* szBases, int nLength);

// Enthalpy in kcal/mol and entropy in cal/(K mol), both negative.
double dGetEnthalpy(const char* szBases, int nLength);
double dGetEntropy(const char* szBases, int nLength);

#endif
