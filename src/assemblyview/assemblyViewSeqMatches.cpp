// The sequence matches of the assembly view, read from the comparison
// output beside the ace file (the ace file's full path name followed by
// ".aview"), after checking that the FASTA file that was compared still
// holds the assembly's consensus.
//
// A file that is missing, stale or malformed leaves the view's list of
// matches as it was and says why in a message box over the view (it goes
// with the view); the view stays usable. The views rebuilt after edits do
// not say it again while the file is the same.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assembly.h"
#include "assemblyView.h"
#include "bIsNumericFloat.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "filename.h"
#include "pointerVectorSort.h"
#include "popupMessages.h"
#include "seqMatch.h"
#include "soFormat.h"
#include "vek_exception.h"

namespace {

// Loads sequence matches for the assembly view from the comparison output file. parseTrindleOutput
// records the file's stat state, checks its title line's FASTA file against the consensus through
// bFastaFileMatchesAceFile, and parses ALIGNMENT lines into a temporary list. Only after every
// line passes are the matches sorted, freed of duplicates and swapped into aSeqMatches_. Every
// problem goes through tellOfSeqMatchFileProblem, whose set is shared by all views. That set is
// keyed by file state and message, so a message repeats only after the file changes or
// forgetToldSeqMatchFileProblems clears it.
const char szInstructions[] =
    "\nThis may be caused by editing of the assembly since trindle was run.  To fix this problem, click on \"What to "
    "show: sequence matches\" and then \"Run Trindlex\"\n";

// The next line of the file without its line end; false at the end.
bool bGetLine(std::istream& in, std::string& soLine) {
  if (!std::getline(in, soLine)) return false;
  // Dropping a trailing carriage return lets files with Windows line ends parse the same way.
  if (!soLine.empty() && soLine.back() == '\r') soLine.pop_back();
  return true;
}

// Splits on any run of whitespace; an empty or blank line gives no words.
std::vector<std::string> aWords(const std::string& soLine) {
  std::vector<std::string> a;
  std::istringstream is(soLine);
  std::string soWord;
  while (is >> soWord) a.push_back(soWord);
  return a;
}

// A failure of one line: the message says the file and the line, and the
// reading ends with the view's list unchanged.
struct lineFailure {
  RWCString soMessage;
};

// The problems told, each with the state of the file it was found in.
std::set<std::string>& aToldProblems() {
  // A function-local static, so every view shares it until forgetToldSeqMatchFileProblems clears
  // it.
  static std::set<std::string> a;
  return a;
}

// The name of the file with its time of change and size; a missing file
// has neither.
RWCString soFileState(const FileName& fil) {
  struct stat st;
  // Modification time to the nanosecond plus size, so rewriting the file makes every old message
  // new again.
  if (stat(fil.data(), &st) != 0) return fil + " (none)";
  return fil + " " + RWCString(long(st.st_mtim.tv_sec)) + "." + RWCString(long(st.st_mtim.tv_nsec)) + " " +
         RWCString(long(st.st_size));
}

}  // namespace

void assemblyView::tellOfSeqMatchFileProblem(const RWCString& soMessage, bool bNameAceFile, bool bError) {
  // set::insert reports false for a key already present; that message has been shown for this file
  // state.
  if (!aToldProblems().insert(std::string(soSeqMatchFileState_.data()) + "\n" + soMessage.data()).second) return;
  popupInfoOrErrorMessageNoFormat(pDisplay_ ? pDisplay_->widTopLevel_ : nullptr, bError, soMessage, bNameAceFile);
}

void assemblyView::forgetToldSeqMatchFileProblems() { aToldProblems().clear(); }

void assemblyView::parseTrindleOutput() {
  const FileName filAview = pAssembly_->filGetAceFileFullPathname() + ".aview";
  // Recorded first so every message from this call is keyed by the current file state.
  soSeqMatchFileState_ = soFileState(filAview);
  // a note, not a fault: it tells how to get the matches
  const RWCString soNoFileNote =
      soFormat("Sequence matches will not be shown in Assembly View because there is no file %s.  If you want "
               "sequence matches to be shown, click on \"What to show: Sequence Matches\" and then \"run trindle\"",
               filAview.data());
  if (!filAview.bFileByThisNameExists()) {
    // A missing file is reported as information, naming the ace file, rather than as an error.
    tellOfSeqMatchFileProblem(soNoFileNote, true, false);
    return;
  }
  // the file is there now: a note that said it was not no longer holds
  withdrawMessage(soNoFileNote);
  std::ifstream in(filAview.data());
  if (!in) {
    tellOfSeqMatchFileProblem(soFormat("could not open %s because %s\n", filAview.data(), strerror(errno)));
    return;
  }
  fprintf(stderr, "reading %s\n", filAview.data());

  std::string soLine;
  if (!bGetLine(in, soLine)) {
    RWCString so = "failed reading title line";
    so += "\nerror in assembly view file " + filAview + "\nError detected from source file assemblyView at line ";
    so += RWCString(static_cast<long>(__LINE__));
    tellOfSeqMatchFileProblem(so, false);
    return;
  }
  const std::vector<std::string> aTitle = aWords(soLine);
  // The second word of the title is the FASTA path. Only its last component is kept, so the file
  // is opened relative to the working directory. Example: "/data/run/contigs.fa" becomes
  // "contigs.fa".
  RWCString soFasta = aTitle.size() > 1 ? aTitle[1].c_str() : "";
  const int nSlash = soFasta.last('/');
  if (nSlash >= 0) soFasta = soFasta.soGetRestOfString(nSlash + 1);
  if (!bFastaFileMatchesAceFile(FileName(soFasta))) return;

  RWTPtrOrderedVector<seqMatch> aTemp(0, "assemblyView::parseTrindleOutput aTempSeqMatches");
  try {
    while (bGetLine(in, soLine)) {
      // The prefix test lets other lines through quietly; the word test below still rejects a word
      // like "ALIGNMENTS".
      if (soLine.compare(0, 9, "ALIGNMENT") != 0) continue;
      const RWCString soWholeLine = soLine.c_str();
      const std::vector<std::string> t = aWords(soLine);
      // Missing words read as empty strings, so short lines can be tested without going out of
      // range.
      auto word = [&](size_t n) { return n < t.size() ? RWCString(t[n].c_str()) : RWCString(); };
      if (word(0) != "ALIGNMENT")
        throw lineFailure{"the line does not begin with the word ALIGNMENT: " + soWholeLine};
      float fSubstitutions = 0, fDeletions = 0, fInsertions = 0;
      // A non-numeric percentage skips only this line; the other lines are still read.
      if (!bIsNumericFloat(word(2), fSubstitutions)) {
        tellOfSeqMatchFileProblem(soFormat("trindle output line has percent substitutions not numeric: %s on line %s",
                                           word(2).data(), soWholeLine.data()));
        continue;
      }
      if (!bIsNumericFloat(word(3), fDeletions)) {
        tellOfSeqMatchFileProblem(soFormat("trindle output line has percent deletions not numeric: %s on line %s",
                                           word(3).data(), soWholeLine.data()));
        continue;
      }
      if (!bIsNumericFloat(word(4), fInsertions)) {
        tellOfSeqMatchFileProblem(soFormat("trindle output line has percent insertions not numeric: %s on line %s",
                                           word(4).data(), soWholeLine.data()));
        continue;
      }
      const RWCString soQuery = word(5), soQueryStart = word(6), soQueryEnd = word(7);
      // A "C" in word 9 shifts the subject fields right by one, and its remainder field then comes
      // before the positions.
      const bool bComplemented = word(9) == "C";
      RWCString soSubject, soSubjectAtStart, soSubjectAtEnd, soSubjectRemainder;
      if (bComplemented) {
        soSubject = word(10);
        soSubjectRemainder = word(11);
        soSubjectAtStart = word(12);
        soSubjectAtEnd = word(13);
      } else {
        soSubject = word(9);
        soSubjectAtStart = word(10);
        soSubjectAtEnd = word(11);
        soSubjectRemainder = word(12);
      }
      // An empty remainder means the line ran out of words.
      if (soSubjectRemainder.isNull()) throw lineFailure{"the line is too short: " + soWholeLine};
      Contig* pQuery = pAssembly_->pGetContigByName(soQuery);
      Contig* pSubject = pAssembly_->pGetContigByName(soSubject);
      // Matches on unknown contigs, or on contigs placed in no scaffold, are skipped silently
      // because they cannot be drawn.
      if (!pQuery || !pSubject || nGetScaffoldForContig(pQuery) == -1 || nGetScaffoldForContig(pSubject) == -1)
        continue;
      int nQueryStart = 0, nQueryEnd = 0, nSubjectAtStart = 0, nSubjectAtEnd = 0;
      const struct {
        const RWCString& soText;
        const char* szWhich;
        const RWCString& soContig;
        int& nValue;
      } aPositions[] = {{soQueryStart, "start", soQuery, nQueryStart},
                        {soQueryEnd, "end", soQuery, nQueryEnd},
                        {soSubjectAtStart, "start", soSubject, nSubjectAtStart},
                        {soSubjectAtEnd, "end", soSubject, nSubjectAtEnd}};
      for (const auto& position : aPositions) {
        if (bIsNumericMaybeWithWhitespace(position.soText, position.nValue)) continue;
        tellOfSeqMatchFileProblem(soFormat("%s position %s of %s was not numeric on line %s\n", position.szWhich,
                                           position.soText.data(), position.soContig.data(), soWholeLine.data()));
        aTemp.clearAndDestroy();
        // A non-numeric position discards every match read so far, and the file's matches are not
        // loaded.
        return;
      }
      // A contig matching itself at the same place is ignored.
      if (pQuery == pSubject && nQueryStart == nSubjectAtStart && nQueryEnd == nSubjectAtEnd) continue;
      // positions outside their contigs cannot be shown
      if (std::min({nQueryStart, nQueryEnd, nSubjectAtStart, nSubjectAtEnd}) < 1 ||
          std::max(nQueryStart, nQueryEnd) > pQuery->nGetUnpaddedEndIndex() ||
          std::max(nSubjectAtStart, nSubjectAtEnd) > pSubject->nGetUnpaddedEndIndex())
        throw lineFailure{"the line has positions outside its contigs: " + soWholeLine};
      // Similarity is what the three percentages leave of 100. Example: 2.0, 0.5 and 0.5 give
      // 97.0.
      const double dSimilarity = 100.0 - fSubstitutions - fDeletions - fInsertions;
      try {
        aTemp.append(new seqMatch(pQuery, pSubject, nQueryStart, nSubjectAtStart, nQueryEnd, nSubjectAtEnd,
                                  bComplemented, static_cast<float>(dSimilarity), 0, 0));
      } catch (const ExceptionBase& e) {
        // Errors from building a match become line failures, so the message names the offending
        // line.
        throw lineFailure{e.soMessage_ + "\non line " + soWholeLine};
      }
    }
  } catch (const lineFailure& failure) {
    aTemp.clearAndDestroy();
    RWCString so = "error in assembly view file " + filAview + ": " + failure.soMessage;
    so += "\nNo sequence matches were read from it.";
    tellOfSeqMatchFileProblem(so, false);
    return;
  }

  // Stable sorting puts equal matches next to each other, so the pass below only compares each
  // match with the last one kept.
  stableSortPointerVector(aTemp, [](const seqMatch* a, const seqMatch* b) { return nCompareSeqMatches(&a, &b) < 0; });
  // The view's old matches are replaced only here, after the whole file has been read without
  // failure.
  aSeqMatches_.clearAndDestroy();
  aSeqMatches_.increaseButNotDecreaseMaxLength(static_cast<size_t>(aTemp.length() / 2));
  for (int n = 0; n < aTemp.length(); ++n) {
    seqMatch* p = aTemp[n];
    if (aSeqMatches_.length() > 0) {
      const seqMatch* pLast = aSeqMatches_[aSeqMatches_.length() - 1];
      const seqMatch* pThis = p;
      if (nCompareSeqMatches(&pThis, &pLast) == 0) {
        // Duplicates are freed, since only kept matches enter aSeqMatches_.
        delete p;
        continue;
      }
    }
    aSeqMatches_.append(p);
  }
}

bool assemblyView::bFastaFileMatchesAceFile(const FileName& filFasta) {
  std::ifstream in(filFasta.data());
  if (!in) {
    tellOfSeqMatchFileProblem(soFormat("could not open %s because %s\n", filFasta.data(), strerror(errno)));
    return false;
  }
  std::string soLine;
  if (!bGetLine(in, soLine)) {
    tellOfSeqMatchFileProblem(soFormat("could not read first line of fasta file %s because %s\n", filFasta.data(),
                                       "it is empty"));
    return false;
  }
  Contig* pContig = nullptr;
  std::string soGathered;
  // the contig's consensus against what the file gave for it
  auto bCompare = [&]() -> bool {
    // Lines before the first header are gathered too, but with no contig yet they are accepted and
    // then cleared at the header.
    if (!pContig) return true;
    RWCString soConsensus = pContig->soGetUnpaddedConsensus();
    soConsensus.toLower();
    const int nFileLength = static_cast<int>(soGathered.size());
    // Case is ignored on both sides; the FASTA text was lowercased as it was gathered.
    if (soConsensus.length() == nFileLength && soGathered.compare(0, std::string::npos, soConsensus.data()) == 0)
      return true;
    RWCString so = "Cannot show sequence matches because " + pContig->soGetName() +
                   " in Sorvel does not match that in the fasta file " + filFasta;
    if (soConsensus.length() == nFileLength)
      so += soFormat(" both have length %d", nFileLength);
    else
      so += soFormat(" unpadded length of contig in sorvel is %d unpadded length of contig in fasta file is %d",
                      soConsensus.length(), nFileLength);
    so += "\n";
    const int nShorter = std::min(soConsensus.length(), nFileLength);
    int nShown = 0;
    // At most 10 differing bases are listed, with positions counting from 0.
    for (int i = 0; i < nShorter && nShown < 10; ++i) {
      if (soConsensus[i] == soGathered[static_cast<size_t>(i)]) continue;
      so += soFormat("at position %d sorvel says %c but fasta file says %c\n", i, soConsensus[i],
                      soGathered[static_cast<size_t>(i)]);
      ++nShown;
    }
    so += szInstructions;
    tellOfSeqMatchFileProblem(so, false);
    return false;
  };
  do {
    if (!soLine.empty() && soLine[0] == '>') {
      if (!bCompare()) return false;
      // The contig name is the rest of the header line with trailing whitespace removed, so any
      // words after the name stay part of it.
      RWCString soName = soLine.c_str() + 1;
      soName.stripTrailingWhitespaceFast();
      pContig = pAssembly_->pGetContigByName(soName);
      if (!pContig) {
        RWCString so = "fasta file had contig " + soName + " but couldn't find this contig in Sorvel";
        so += szInstructions;
        tellOfSeqMatchFileProblem(so, false);
        return false;
      }
      soGathered.clear();
      // Reserving the contig's unpadded length avoids regrowth while gathering; max(0, …) guards
      // against a negative index.
      soGathered.reserve(static_cast<size_t>(std::max(0, pContig->nGetUnpaddedEndIndex())));
      continue;
    }
    RWCString so = soLine.c_str();
    so.stripTrailingWhitespaceFast();
    so.toLower();
    // Sequence lines are joined without their trailing whitespace, so line width in the file does
    // not matter.
    soGathered += so.data();
  } while (bGetLine(in, soLine));
  if (!pContig) {
    // A file with no header line at all fails here.
    tellOfSeqMatchFileProblem(soFormat("fasta file %s has no contig in it%s", filFasta.data(), szInstructions));
    return false;
  }
  // The last contig in the file is compared here, as no further header triggers it.
  return bCompare();
}
