#ifndef FINDQUERYWITHINSUBJECT_H
#define FINDQUERYWITHINSUBJECT_H

// Search for the whole of a short query inside a longer subject: every query
// character is aligned, the subject may start and end
// anywhere. Characters are compared byte for byte (case matters). Subject
// positions are 0-based and the end is inclusive. A gap costs nGap, equal
// characters gain nMatch, different ones cost nMismatch (penalties positive,
// subtracted).

#include <string>
#include <vector>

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

// findQueryWithinSubject for one query and one set of scores against many
// subjects, with the same results whenever the match is found, in a
// fraction of the time. A match that reaches the minimum score holds few
// differences from the query (each one costs at least the smallest of
// match + mismatch, match + gap and gap below a perfect score), so one of as
// many exact pieces of the query as there can be differences, plus one,
// lies in it unchanged; the scores are computed only around the places of
// those pieces in the subject, and only matches whose end lies there can
// reach the minimum. Where the scores allow no such bound (a match score of
// 0 or less, a gap or mismatch that costs nothing, a minimum within the
// reach of the query wholly against gaps, pieces so many that some would be
// shorter than 4 characters) every subject is searched whole.
class queryWithinSubjectFinder {
 public:
  queryWithinSubjectFinder(const RWCString& soQuery, int nGap, int nMatch, int nMismatch, int nMinScore,
                           int nSlop);
  // As findQueryWithinSubject; n0SubjectEnd and nScore are those of the
  // match when it is found, and undefined otherwise.
  void find(const RWCString& soSubject, bool& bFound, int& n0SubjectStart, int& n0SubjectEnd, int& nScore);

 private:
  RWCString soQuery_;
  int nGap_, nMatch_, nMismatch_, nMinScore_, nSlop_;
  bool bPieces_ = false;
  // the pieces: offset in the query and length
  std::vector<std::pair<int, int>> aPieces_;
  // how many subject characters a match that reaches the minimum can hold
  // beyond the query's, and how many differences from the query at most
  int nMostInsertions_ = 0;
  int nMostDifferences_ = 0;
  // The pieces' first nSeedLength_ characters (at most 8) as numbers of 2
  // bits a base (a, c, g, t), when every piece is made of those letters:
  // the subject is then read once, its words looked up in aSeedBits_ and
  // aSeeds_ (the number and the piece, sorted); otherwise each piece is
  // looked for on its own.
  int nSeedLength_ = 0;
  std::vector<unsigned long long> aSeedBits_;
  std::vector<std::pair<unsigned, int>> aSeeds_;
  // For a query of at most 64 characters, which character matches where
  // (a bit per query position, for each byte value): a stretch of the
  // subject is scored only when the query fits some part of it with no
  // more than nMostDifferences_ unit-cost differences.
  std::vector<unsigned long long> aPositionsOfByte_;
  bool bFewDifferencesWithin(int n0From, int n0To, const char* szSubject) const;
  void addWindow(long long llPieceAt, int nPieceOffset, long long llSubjectLength);
  // scratch, kept between subjects
  std::vector<std::pair<int, int>> aWindows_;
  std::vector<long long> aRow_;
};

#endif
