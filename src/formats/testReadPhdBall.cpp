/*
 * Runs findQueryWithinSubject once on a fixed query and subject with fixed gap, match, mismatch,
 * minimum score and slop values, then prints the found flag, the 0-based subject start and end,
 * and the score on one line of standard error.
 */
#include "testReadPhdBall.h"

#include <cstdio>

#include "findQueryWithinSubject.h"

void testReadPhdBall::doIt() {
  const RWCString soQuery = "ttcaaagcaccat";
  const RWCString soSubject =
      "ttcaaagcacttcacaatgggtcccacacacctcctaattcaaggcaccattttcagagtccaacccccagcgggctgcatcct"
      "gccctggggcccactaagtagctacttcaaagcaccat";
  const int nGap = 3;
  const int nMatch = 1;
  const int nMismatch = 2;
  const int nMinScore = 5;
  // subject characters allowed beyond the query's length when the start is sought
  const int nSlop = 10;

  // The outputs start as false, -1, -1 and 0, so if the search leaves any of them unset, the
  // printed line shows these values.
  bool bFoundMatch = false;
  int n0SubjectStart = -1;
  int n0SubjectEnd = -1;
  int nScore = 0;
  findQueryWithinSubject(soQuery, soSubject, nGap, nMatch, nMismatch, nMinScore, nSlop,
                         bFoundMatch, n0SubjectStart, n0SubjectEnd, nScore);

  fprintf(stderr, "bFoundMatch = %s n0SubjectStart = %d n0SubjectEnd = %d nScore = %d\n",
          bFoundMatch ? "true" : "false", n0SubjectStart, n0SubjectEnd, nScore);
  fflush(stderr);
}
