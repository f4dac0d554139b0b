#ifndef SUBCLONETEMPLATEQUERIES_H
#define SUBCLONETEMPLATEQUERIES_H

// The questions the finishing engine asks of a subclone template's reads:
// which universal-primer reads it has and how they lie in a contig, whether
// the missing read of a pair may be called, how a new read would read, and
// whether an earlier automatic-finishing read of a kind exists.

class Contig;
class LocatedFragment;
class subcloneTTemplate;
struct primerType;

// Which universal-primer reads the template has, and for each kind whether
// one lies in pContig and whether it is complemented (the last one of the
// kind in pContig decides; the complemented outputs are written only when
// the matching "in contig" output becomes true).
void inventoryUniversalPrimerReadsForGapFlanking(subcloneTTemplate* pTemplate, bool& bFwd, bool& bFwdInContig,
                                                 bool& bFwdComplemented, bool& bRev, bool& bRevInContig,
                                                 bool& bRevComplemented, Contig* pContig);
// Whether the missing read of a forward/reverse pair may be called in
// pContig; if so, which kind (nReadType) on which strand (bTopStrand).
bool bOKToCallDeNovoUniversalPrimerRead(subcloneTTemplate* pTemplate, bool& bTopStrand, int& nReadType,
                                        Contig* pContig);
// Whether a read on the given strand of pContig is a forward read of the
// template (true when no universal-primer read of it lies in pContig).
bool bIsForwardNotReverseStrand(subcloneTTemplate* pTemplate, bool bTopStrand, Contig* pContig);
// The first universal-primer read of that kind that an earlier
// automatic-finishing experiment made (it carries an "expid" item).
bool bThereIsAlreadySuchAnPelorunUniversalPrimerRead(subcloneTTemplate* pTemplate, bool bForward,
                                                     LocatedFragment*& pRead);

// The subclone templates a custom primer's read can be made on, up to five,
// most preferred first, in the primer's template slots; false (and the
// primer marked unacceptable, reason 8 or 12) with too few.
bool bFindTemplatesForPrimer(Contig* pContig, primerType* pPrimer, unsigned char ucStrandAndChemistry);
// The primer picking and Check Primer of the aligned reads window find
// their primers' templates with bFindTemplatesForPrimer from then on.
void installTemplateFindingForPrimers();
// Offers a template to the primer's five slots.
void tryToAddTemplateToPrimer(subcloneTTemplate* pTemplate, primerType* pPrimer);
// Whether pSelf ranks before pOther among the primer's templates.
bool bPreferSelfTemplate(subcloneTTemplate* pSelf, primerType* pPrimer, subcloneTTemplate* pOther);

#endif
