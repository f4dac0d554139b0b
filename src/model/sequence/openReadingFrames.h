#ifndef OPENREADINGFRAMES_H
#define OPENREADINGFRAMES_H

// Open reading frames of a contig's unpadded consensus: runs of whole codons
// in one frame from an ATG to the first stop codon (TAA, TAG, TGA) after it,
// the stop included; on both strands, in the three frames of each. A frame
// still open at the end of the sequence is not one.

#include <vector>

class Contig;
class gotoList;

struct openReadingFrame {
  int nFrame;  // 1, 2, 3 on the forward strand; -1, -2, -3 on the reverse
  int nStart;  // 1-based forward positions of the A of the ATG ...
  int nEnd;    // ... and of the stop's last base (start > end on the reverse)
};

// In order: forward frames 1-3, each from left to right, then the reverse
// frames 1-3, each in the order found along the reverse complement. Letters
// match in either case; any other character matches neither start nor stop.
void findOpenReadingFrames(const char* szSequence, int nLength, std::vector<openReadingFrame>& aFrames);

// The frames of the contig as navigation entries in the order found, each
// with the line "%5d bp    %2d      %6d   to  %6d" (length, frame, start,
// end) as its whole display line and the padded positions of its ends.
void appendOpenReadingFrames(Contig* pContig, gotoList* pList);

#endif
