#ifndef FINDQUERYWITHINSUBJECT_H
#define FINDQUERYWITHINSUBJECT_H

// Search for the whole of a short query inside a longer subject: every query
// character is aligned, the subject may start and end
// anywhere. Characters are compared byte for byte (case matters). Subject
// positions are 0-based and the end is inclusive. A gap costs nGap, equal
// characters gain nMatch, different ones cost nMismatch (penalties positive,
// subtracted).

#include "rwcstring.h"

// Finds the best match. bFound is set when the score reaches nMinScore;
// n0SubjectEnd and nScore are set in every case, n0SubjectStart only when
// the match was found. nSlop is how many subject characters beyond the
// query's length the start is first looked for before the end; a match that
// needs more is still found, by looking further back. The agreement of the
// passes is checked (ProgramLogicError).
void findQueryWithinSubject(const RWCString& soQuery, const RWCString& soSubject, int nGap,
                            int nMatch, int nMismatch, int nMinScore, int nSlop,
                            bool& bFound, int& n0SubjectStart, int& n0SubjectEnd, int& nScore);

// The best end of the query in the subject (0-based; the first of equal
// scores; -1 when no subject character beats the query wholly against gaps)
// and its score.
void findQueryWithinSubjectDownRight(const RWCString& soQuery, const RWCString& soSubject,
                                     int nGap, int nMatch, int nMismatch, int& n0SubjectEnd,
                                     int& nScore);

// With the end fixed at n0SubjectEnd, the best start between n0LowestStart
// and the end (the nearest to the end of equal scores; n0SubjectEnd + 1, an
// empty stretch, when none beats the query wholly against gaps) and its score.
void findStartOfAlignment(const RWCString& soQuery, const RWCString& soSubject,
                          int n0LowestStart, int n0SubjectEnd, int nGap, int nMatch,
                          int nMismatch, int& n0SubjectStart, int& nScore);

#endif
