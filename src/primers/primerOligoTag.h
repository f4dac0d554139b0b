#ifndef PRIMEROLIGOTAG_H
#define PRIMEROLIGOTAG_H

// The oligo tag that records a chosen primer on its contig.

#include "primerType.h"
#include "rwcstring.h"

class oligoTag;

// A new consensus tag of type "oligo" over the primer's site: its name the
// assembly's next oligo name when nOligoNumber is -1, else the name of that
// number; the primer's bases, its melting temperature rounded, the strand
// letter of bComplemented, and as templates "clone" for a whole-clone
// primer or the names of its templates. The tag is not added to the contig.
// bMakePaddedPositions false: the caller has made the contig's padded
// positions since its last edit (tagging many primers of one contig makes
// them once, not once a primer).
oligoTag* pMakeOligoTagForPrimer(primerType* pPrimer, bool bWholeCloneTemplate, bool bComplemented,
                                 int nOligoNumber, const RWCString& soComment, bool bMakePaddedPositions = true);

#endif
