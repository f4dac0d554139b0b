/*
 * A fixed table of navigation files that each break the reader's format in one way, with the line
 * number, line text and message its error report must contain, handed out by one inline function.
 * NAV_BLOCK builds a whole region from string literals by literal concatenation, so an entry can
 * put other text before or after a complete block. A caller gets the array and its length in one
 * call; the test writes each szText to a file named after szName and checks the reader's report
 * against the other three fields.
 */
#ifndef MALFORMEDNAVFILES_H
#define MALFORMEDNAVFILES_H

// Custom navigation files that break one rule each, with the line the
// reader must name and its message. Contig1 and the read template000004.b1
// exist in the assemblies they are read against (the unit tests' and the
// generated sample project); Contig9 and nosuchread do not.

struct malformedNavFile {
  // Used by the test as the stem of the file name, as szName plus ".nav", so each entry needs a
  // distinct name.
  const char* szName;
  // Written to the file exactly as given; line numbers in nLine count its "\n"-ended lines from 1.
  const char* szText;
  int nLine;             // the line number the report names
  // When the file ends too early this is empty and nLine is the file's last line, e.g.
  // end_after_begin has three lines, so 3 and "" are expected.
  const char* szLine;    // the text after "Line: "
  // Matched as the final part of the report, followed by a line end, so its wording must agree
  // with the reader's word for word.
  const char* szMessage;
};

// Every argument is a string literal; contig, position and comment must each end in "\n" or be "",
// as no_such_read passes "" for contig so that its READ line comes straight after TYPE.
#define NAV_BLOCK(kind, contig, position, comment) \
  "BEGIN_REGION\nTYPE: " kind "\n" contig position comment "END_REGION\n"

// Sets nFiles to the entry count and returns the first entry; the function-local static array is
// built once and shared by every call, so the pointer stays valid for the whole run.
inline const malformedNavFile* aMalformedNavFiles(int& nFiles) {
  static const malformedNavFile a[] = {
      {"title_token", "TITLEX: a\n" NAV_BLOCK("CONSENSUS", "CONTIG: Contig1\n", "UNPADDED_CONS_POS: 1 5\n", "COMMENT: c\n"),
       1, "TITLEX: a",
       "Are you sure this is a navigation file?  The first line in a navigation file must start with TITLE:"},
      {"title_between_blocks",
       NAV_BLOCK("CONSENSUS", "CONTIG: Contig1\n", "UNPADDED_CONS_POS: 1 5\n", "COMMENT: c\n") "TITLE: late\n", 7,
       "TITLE: late", "Are you sure this is navigation file?  At this point there should be BEGIN_REGION"},
      {"begin_with_blanks", "  BEGIN_REGION\n", 1, "  BEGIN_REGION",
       "Are you sure this is navigation file?  At this point there should be BEGIN_REGION"},
      {"end_after_begin", "TITLE: t\n\nBEGIN_REGION\n", 3, "",
       "premature end of file while looking for TYPE:"},
      {"type_keyword", "BEGIN_REGION\nTYPE CONSENSUS\n", 2, "TYPE CONSENSUS",
       "Expected this line to start with TYPE:"},
      {"type_kind", "BEGIN_REGION\nTYPE: CONTIG\n", 2, "TYPE: CONTIG",
       "Expected this line to be TYPE: CONSENSUS or TYPE: READ"},
      {"blank_before_contig", "BEGIN_REGION\nTYPE: CONSENSUS\n\nCONTIG: Contig1\n", 3, "",
       "Expected this line to start with CONTIG:"},
      {"end_before_contig", "BEGIN_REGION\nTYPE: CONSENSUS\n", 2, "",
       "premature end of file while looking for CONTIG:"},
      {"end_before_read", "BEGIN_REGION\nTYPE: READ\nCONTIG: Contig1\n", 3, "",
       "premature end of file while looking for READ:"},
      {"no_read_line", "BEGIN_REGION\nTYPE: READ\nUNPADDED_CONS_POS: 1 5\n", 3, "UNPADDED_CONS_POS: 1 5",
       "Expected this line to start with READ:"},
      {"read_in_consensus",
       "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\nREAD: template000004.b1\n", 4, "READ: template000004.b1",
       "Expected this line to start with UNPADDED_CONS_POS: or UNPADDED_READ_POS: or PADDED_CONS_POS:"},
      {"read_positions_in_consensus",
       "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\nUNPADDED_READ_POS: 1 5\n", 4, "UNPADDED_READ_POS: 1 5",
       "TYPE: CONSENSUS cannot be used with UNPADDED_READ_POS: only with UNPADDED_CONS_POS:"},
      {"one_position", "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\nUNPADDED_CONS_POS: 5\n", 4,
       "UNPADDED_CONS_POS: 5", "UNPADDED_CONS_POS: must be followed by the start and end of the region"},
      {"end_not_a_number", "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\nPADDED_CONS_POS: 5 9x\n", 4,
       "PADDED_CONS_POS: 5 9x", "UNPADDED_CONS_POS: must be followed by two numbers--the start and end of the region"},
      {"two_minus_signs", "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\nUNPADDED_CONS_POS: --5 9\n", 4,
       "UNPADDED_CONS_POS: --5 9",
       "UNPADDED_CONS_POS: must be followed by two numbers--the start and end of the region"},
      {"too_big", "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\nUNPADDED_CONS_POS: 1 99999999999\n", 4,
       "UNPADDED_CONS_POS: 1 99999999999",
       "the position 99999999999 is out of range: positions go from -2147483648 to 2147483647"},
      {"end_before_comment", "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\nUNPADDED_CONS_POS: 1 5\n", 4, "",
       "premature end of file while looking for COMMENT:"},
      {"comment_keyword",
       "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\nUNPADDED_CONS_POS: 1 5\nCOMMENTS: c\nEND_REGION\n", 5,
       "COMMENTS: c", "Expected this line to start with COMMENT:"},
      {"no_end_region",
       "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\nUNPADDED_CONS_POS: 1 5\nCOMMENT: c\nmore\n", 6, "",
       "premature end of file while looking for END_REGION"},
      {"no_such_contig", NAV_BLOCK("CONSENSUS", "CONTIG: Contig9\n", "UNPADDED_CONS_POS: 1 5\n", "COMMENT: c\n"), 3,
       "CONTIG: Contig9", "Could not find contig Contig9"},
      {"no_such_read", NAV_BLOCK("READ", "", "READ: nosuchread\nUNPADDED_CONS_POS: 1 5\n", "COMMENT: c\n"), 3,
       "READ: nosuchread", "Could not find read nosuchread in contig (not specified)"},
  };
  // The count comes from the array's own size at compile time, so adding an entry needs no other
  // change.
  nFiles = static_cast<int>(sizeof(a) / sizeof(a[0]));
  return a;
}

#endif
