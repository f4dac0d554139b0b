#ifndef SODECODETARVEXBASES_H
#define SODECODETARVEXBASES_H

// Decoders of the read mapper tarvex's encoded alignment strings: one
// character per alignment column stands for both the reference (genomic)
// symbol and the read symbol of that column, a gap being "-" on either
// side. These are the one implementation of the decoding: the read-mapper
// conversions here (-tarvex2PhdBall, -tarvex2Ace) and the mapper comparison
// of the genome tools (-compareTarvex) call them.
//
// The encoding depends on the kind of reference file the mapper used:
//   type 1: the letters "ACGTMmKkRrYySsWwEeFfIiJj": A, C, G and T are
//     matches; the other letters are the ambiguity code of the column's two
//     symbols (M A/C, K G/T, R A/G, Y C/T, S C/G, W A/T, E A/gap, F C/gap,
//     I G/gap, J T/gap), upper case putting the first of the pair (in the
//     order A, C, G, T, gap) on the genomic side, lower case on the read
//     side;
//   type 2: the 85 characters from "!" to "u": character c stands for the
//     genomic symbol (c - 33) / 5 of "ACGTMSKWRYNNEFIJ-" and the read symbol
//     (c - 33) mod 5 of "ACGT-".
// A character outside the type's alphabet comes out unchanged. The result
// has the input's length. A type other than 1 or 2 is an InputDataError.

#include <string>

#include "rwcstring.h"

RWCString soDecodeTarvexBasesToGenomic(const RWCString& soEncoded, int nCrefType);
RWCString soDecodeTarvexBasesToRead(const RWCString& soEncoded, int nCrefType);
// Both decodings of type 1 at once, into strings that keep their room.
void decodeTarvexBases(const char* pEncoded, size_t nLength, std::string& soRead, std::string& soGenomic);

#endif
