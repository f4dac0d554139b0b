/*
 * Reads one pelorunExp block of an ace file into a consensus tag. createPelorunExpTag builds the
 * tag, then collect reads every line up to the closing "}", taking out a COMMENT{ block and an ID:
 * line and keeping the rest as data lines. parse then walks the data lines in a fixed order:
 * orientation, purpose, offsets, chemistry, errors (only for weak and extend purposes), an
 * optional single-subclone line, a primer (only for custom primers), and templates. Each step
 * starts from the line the previous step left current. Any malformed or missing line throws
 * InputDataError, and the ID hook and the highest experiment ID are updated along the way.
 */
#include "pelorunExpTag.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bIsNumericDouble.h"
#include "bIsNumericLongMaybeWithWhitespace.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "nAToIWithError.h"
#include "sorvelParameters.h"
#include "tagLineSource.h"
#include "soFormat.h"
#include "tagType.h"
#include "vek_exception.h"

// This is a consensus tag (null read) with an empty comment, not written to phd files; the comment
// and ID are filled in later by createPelorunExpTag.
pelorunExpTag::pelorunExpTag(Contig* pContig, int nPaddedStart, int nPaddedEnd,
                             const RWCString& soSource, const RWCString& soDate)
    : tag(nullptr, pContig, "pelorunExp", nPaddedStart, nPaddedEnd, false, "", soSource, soDate,
          false),
      aTemplateNames_(0, ""),
      aExpID_(0, "") {}

void pelorunExpTag::flipOrientation() {
  bComplementedWithRespectToWayQuelpCreatedContig_ = !bComplementedWithRespectToWayQuelpCreatedContig_;
  // the data text is written back as it stands, so its orientation line
  // must say the same as the flag
  if (soMiscData_.isNull()) return;
  // Only a first character of U or C is swapped; other text is left alone.
  const char c = soMiscData_[0];
  if (c == 'U' || c == 'C') soMiscData_[0] = c == 'U' ? 'C' : 'U';
}

namespace {

// This name is reported as the source in every error message of this reader.
const char* const szSourceFile = "parseAceFile";

// The most data lines a record may have.
const int nMaxTagDataLines = 100;

// A plain blank, used where a line's newline should stay part of the last word.
const char szBlanks[] = " ";
// Blanks and newlines, so that a final word does not carry the line's newline.
const char szBlanksAndLineEnds[] = " \n";
const char szWhiteSpace[] = " \t\n\r\f\v";

// Takes the pieces of a line one at a time, each the next run of characters
// that are not separators; a run of separators counts as one, and the
// separators may change from one piece to the next.
class pieces {
 public:
  // The text is copied, so the pieces do not depend on the caller's buffer.
  explicit pieces(const char* sz) : s_(sz) {}
  bool bNext(const char* szSeparators, std::string& soPiece) {
    while (nPos_ < s_.size() && strchr(szSeparators, s_[nPos_])) ++nPos_;
    if (nPos_ >= s_.size()) return false;
    const size_t nStart = nPos_;
    while (nPos_ < s_.size() && !strchr(szSeparators, s_[nPos_])) ++nPos_;
    soPiece = s_.substr(nStart, nPos_ - nStart);
    // Only the one separator that ended the piece is consumed; the next call skips any that
    // follow, perhaps with a different separator set.
    if (nPos_ < s_.size()) ++nPos_;  // the separator that ended the piece
    return true;
  }
  // the next piece, or empty when none is left
  std::string soNext(const char* szSeparators) {
    std::string so;
    // An empty result cannot be told apart from a missing piece; callers treat empty as missing.
    if (!bNext(szSeparators, so)) so.clear();
    return so;
  }

 private:
  std::string s_;
  size_t nPos_ = 0;
};

bool bBeginsWith(const std::string& so, const char* szPrefix) {
  // This is a prefix test, so "weakly" counts as "weak"; a string shorter than the prefix,
  // including an empty one, fails.
  return so.compare(0, strlen(szPrefix), szPrefix) == 0;
}


// The test for a nonzero character is needed because strchr finds a string's terminating zero,
// which would otherwise count as white space.
bool bIsWhite(char c) { return c && strchr(szWhiteSpace, c) != nullptr; }

// Removes white space at both ends; an all-white string becomes empty.
void trimWhitespace(RWCString& so) {
  std::string s = so.data();
  size_t nStart = 0;
  while (nStart < s.size() && bIsWhite(s[nStart])) ++nStart;
  size_t nEnd = s.size();
  while (nEnd > nStart && bIsWhite(s[nEnd - 1])) --nEnd;
  so = RWCString(s.substr(nStart, nEnd - nStart).c_str());
}

// The lines of a COMMENT{ block after its first line, up to "C}".
RWCString soGetComment(tagLineSource& source) {
  // An end line is "C}" alone or followed by white space; a line such as "C}x" stays part of the
  // comment. A missing end line ends the input and is reported through nextLineOrPanic.
  RWCString soComment;
  RWCString soLine;
  while (true) {
    source.nextLineOrPanic("premature end of file while in comment part of tag", __LINE__,
                           szSourceFile, soLine);
    if (soLine.length() >= 2 && soLine[0] == 'C' && soLine[1] == '}' &&
        (soLine.length() == 2 || bIsWhite(soLine[2])))
      break;
    soComment.append(soLine);
    if (soLine.cGetLastChar() != '\n') soComment.append('\n');
  }
  // Trailing white space, including the last newline, is dropped from the returned comment.
  soComment.stripTrailingWhitespaceFast();
  return soComment;
}

// Reads one block's data lines and turns them into the tag's fields.
class pelorunExpRecordReader {
 public:
  // The reader holds the tag without owning it; createPelorunExpTag keeps ownership.
  pelorunExpRecordReader(tagLineSource& source, pelorunExpTag* pTag)
      : source_(source), pTag_(pTag) {}

  void collect(RWCString& soComment, long& nID);
  void parse();

 private:
  tagLineSource& source_;
  pelorunExpTag* pTag_;
  // These are the data lines as read, newlines included; nTagDataLine_ indexes the current one.
  std::vector<std::string> aTagDataLines_;
  RWCString soTagData_;
  int nTagDataLine_ = 0;

  // the report of a missing data line
  [[noreturn]] void panicA(const RWCString& soMessage, int nSourceLine);
  // the report of a wrong data line
  [[noreturn]] void panicB(const RWCString& soMessage, int nSourceLine);
  RWCString soFirstLine(int nSourceLine) const {
    return soFormat("ace file error detected from source file %s at %d\n", szSourceFile,
                       nSourceLine);
  }
  // moves to the next data line; false when there is none
  bool bNextDataLine() { return ++nTagDataLine_ < (int)aTagDataLines_.size(); }
  const std::string& soLine() const { return aTagDataLines_[(size_t)nTagDataLine_]; }

  void parseOrientation();
  void parsePurpose();
  void parseOffsetsAndMoveToChemistry();
  void parseChemistry();
  void parseErrors();
  void parseSingleSubcloneBases();
  void getPrimerOnNextLine();
  void getTemplates();
  void parseOneExpIDAndTemplatePair(const std::string& soPair);
};

// The message reports how many data lines there were and which index was needed, followed by the
// data text.
void pelorunExpRecordReader::panicA(const RWCString& soMessage, int nSourceLine) {
  RWCString so = soFirstLine(nSourceLine);
  so += "Error in file " + source_.soGetFileName() + " before line " +
        RWCString(source_.nGetLineNumber()) + " in pelorunTag with only" +
        RWCString((long)aTagDataLines_.size()) + " data lines but needed line " +
        RWCString((long)nTagDataLine_) + "\n contents: \n";
  so += soTagData_;
  so += soMessage;
  so += "\n";
  throw InputDataError(so);
}

void pelorunExpRecordReader::panicB(const RWCString& soMessage, int nSourceLine) {
  RWCString so = soFirstLine(nSourceLine);
  so += "Error in file " + source_.soGetFileName() + " before line " +
        RWCString(source_.nGetLineNumber()) + " in pelorunExpTag:\n with " +
        RWCString((long)aTagDataLines_.size()) + " lines\nError in pelorunExpTag\nfound: \n";
  so += soTagData_;
  so += soMessage;
  so += "\n";
  throw InputDataError(so);
}

// Reads until a line that is "}" once white space is trimmed, either at the line start or
// indented; a line such as "}x" is kept as data.
void pelorunExpRecordReader::collect(RWCString& soComment, long& nID) {
  RWCString soLine;
  while (true) {
    source_.nextLineOrPanic("premature end of file while in pelorunExp tag", __LINE__, szSourceFile,
                            soLine);
    if (soLine.length() > 0 && soLine[0] == '}') {
      trimWhitespace(soLine);
      if (soLine == "}") break;
    } else if (soLine.length() > 0 && bIsWhite(soLine[0])) {
      // the end line may be indented
      RWCString soTrimmed = soLine;
      trimWhitespace(soTrimmed);
      if (soTrimmed == "}") break;
    }
    // "COMMENT{" starts the comment only as a word of its own, so the line
    // must go on with white space (its newline at least)
    if (soLine.length() >= 9 && soLine.bStartsWith("COMMENT{") && bIsWhite(soLine[8])) {
      soComment = soGetComment(source_);
    } else if (soLine.bStartsWith("ID:")) {
      long n = 0;
      const RWCString soRest = soLine.soGetRestOfString(3);
      // The rest of the line after "ID:" must be a number, possibly surrounded by white space.
      if (!bIsNumericLongMaybeWithWhitespace(soRest, n))
        source_.parsePanic("ID: line in pelorunExp tag not followed by a number but rather by: " +
                               soRest,
                           __LINE__, szSourceFile);
      nID = n;
      // The largest-ID hook is optional and is only called when it is installed.
      if (getTagHooks().pfnFindLargestTagIDSoFar) getTagHooks().pfnFindLargestTagIDSoFar(n);
    } else {
      // every line of the text keeps its own line, so the text is written
      // back as it was read
      soTagData_.append(soLine);
      if (soLine.cGetLastChar() != '\n') soTagData_.append('\n');
      aTagDataLines_.push_back(soLine.data());
    }
  }
  // the whole block has been read, so only this block fails
  if ((int)aTagDataLines_.size() > nMaxTagDataLines) {
    nTagDataLine_ = nMaxTagDataLines;
    panicB(soFormat("a pelorunExp tag may have at most %d data lines", nMaxTagDataLines),
           __LINE__);
  }
}

void pelorunExpRecordReader::parse() {
  // The raw data text is kept in soMiscData_ so it can be written back unchanged; flipOrientation
  // edits its first character.
  pTag_->soMiscData_ = soTagData_;
  nTagDataLine_ = 0;
  parseOrientation();
  parsePurpose();
  parseOffsetsAndMoveToChemistry();
  parseChemistry();
  // Only weak and extend-contig records have an errors line.
  if (pTag_->nPurpose_ == pelorunExpTag::nPurposeWeak ||
      pTag_->nPurpose_ == pelorunExpTag::nPurposeExtendContig)
    parseErrors();
  parseSingleSubcloneBases();
  // Only custom-primer records have a primer line.
  if (pTag_->nPrimerKind_ == pelorunExpTag::nCustomPrimer) getPrimerOnNextLine();
  getTemplates();
}

void pelorunExpRecordReader::parseOrientation() {
  if (aTagDataLines_.empty()) panicA("while looking for U or C line", __LINE__);
  // Only the first character is tested, so any line starting with U or C passes; an empty line
  // yields a zero character and fails.
  const char c = soLine()[0];
  if (c == 'C')
    pTag_->bComplementedWithRespectToWayQuelpCreatedContig_ = true;
  else if (c == 'U')
    pTag_->bComplementedWithRespectToWayQuelpCreatedContig_ = false;
  else
    panicB(RWCString("an pelorunExp tag should have its first data line be just U or C indicating "
                     "whether the tag is complemented or not with respect to the way that quelp "
                     "created the contig but the first character not C or U but ") +
               soLine().c_str(),
           __LINE__);
}

void pelorunExpRecordReader::parsePurpose() {
  if (!bNextDataLine())
    panicA("while reading next line which should be purpose: (extend contig) or (weak) or (single "
           "subclone) or (flank gap)",
           __LINE__);
  if (!bBeginsWith(soLine(), "purpose:"))
    panicB(RWCString("and line after pelorun id does not contain purpose: but instead ") +
               soLine().c_str(),
           __LINE__);
  pieces words(soLine().c_str() + strlen("purpose:"));
  const std::string soWord = words.soNext(szBlanks);
  // Examples: "purpose: weak", "purpose: extend contig 300" (extension length 300), "purpose:
  // single subclone bases fixed: 12", "purpose: flank gap"; each word is matched by prefix.
  if (bBeginsWith(soWord, "weak")) {
    pTag_->nPurpose_ = pelorunExpTag::nPurposeWeak;
  } else if (bBeginsWith(soWord, "extend")) {
    pTag_->nPurpose_ = pelorunExpTag::nPurposeExtendContig;
    const std::string soContig = words.soNext(szBlanks);
    if (!bBeginsWith(soContig, "contig") || soContig.empty())
      panicB(RWCString("but extend was followed by ") + soContig.c_str() + " instead of \"contig\"",
             __LINE__);
    const std::string soLength = words.soNext(szBlanks);
    // nAToIWithError is treated as failing when it returns anything other than 1.
    if (soLength.empty() || nAToIWithError(soLength.c_str(), pTag_->nExtensionLength_) != 1)
      panicB(RWCString("but expected ") + soLength.c_str() + " to be numeric but it wasn't",
             __LINE__);
  } else if (bBeginsWith(soWord, "single")) {
    pTag_->nPurpose_ = pelorunExpTag::nPurposeSingleSubclone;
    const char* aszExpected[] = {"subclone", "bases", "fixed:"};
    const char* aszMessages[] = {
        "but after \"single\" expected \"subclone\" but instead found ",
        "but after \"single subclone\" expected \"bases\" but instead found ",
        "but after \"single subclone bases\" expected \"fixed:\" but instead found "};
    for (int n = 0; n < 3; ++n) {
      const std::string so = words.soNext(szBlanks);
      if (so.empty() || !bBeginsWith(so, aszExpected[n]))
        panicB(RWCString(aszMessages[n]) + so.c_str(), __LINE__);
    }
    // The number is split on blanks and newlines so that the line's newline is not part of it.
    const std::string soNumber = words.soNext(szBlanksAndLineEnds);
    if (soNumber.empty() ||
        nAToIWithError(soNumber.c_str(), pTag_->nSingleSubcloneBasesFixed_) != 1)
      panicB(RWCString("but after \"single subclone bases fixed:\" expected numeric but instead "
                       "found ") +
                 soNumber.c_str(),
             __LINE__);
  } else if (bBeginsWith(soWord, "flank") && !soWord.empty()) {
    pTag_->nPurpose_ = pelorunExpTag::nPurposeFlankGap;
  } else {
    panicB(RWCString("but unrecognized purpose ") + soWord.c_str(), __LINE__);
  }
}

// The line is either "start end" or "start end offset", for example "50 350" or "50 350 -20"; the
// offset defaults to 0.
void pelorunExpRecordReader::parseOffsetsAndMoveToChemistry() {
  if (!bNextDataLine()) panicA("while reading offsets line--should look like 50 350", __LINE__);
  const RWCString soHead =
      "an pelorunExp tag should have a data line U or C followed by a line with 1 number on it (the "
      "experiment id) followed by a line with just 3 numbers on it--the start and end of the high "
      "quality portion of the read to be made ";
  pieces words(soLine().c_str());
  const std::string soStart = words.soNext(szWhiteSpace);
  const std::string soEnd = words.soNext(szWhiteSpace);
  const std::string soOffset = words.soNext(szWhiteSpace);
  if (soStart.empty() || nAToIWithError(soStart.c_str(), pTag_->nHighQualityStart_) != 1) {
    // A flank-gap record may leave out this line; its first word is then not a number and the line
    // is read as the chemistry line, so the step returns without advancing.
    if (pTag_->nPurpose_ == pelorunExpTag::nPurposeFlankGap) {
      // no offsets: this line is the chemistry line
      pTag_->nHighQualityStart_ = 0;
      pTag_->nHighQualityEnd_ = 0;
      pTag_->nOffset_ = 0;
      return;
    }
    panicB(soHead + "but high quality part of read start must be numeric but instead was " +
               soStart.c_str(),
           __LINE__);
  }
  if (soEnd.empty() || nAToIWithError(soEnd.c_str(), pTag_->nHighQualityEnd_) != 1)
    panicB(soHead + "but high quality part of read end must be numeric but instead was " +
               soEnd.c_str(),
           __LINE__);
  // a high-quality part of one base starts and ends at the same place
  if (pTag_->nHighQualityStart_ > pTag_->nHighQualityEnd_)
    panicB(soHead + "but high quality part of read start must be < high quality part of read end: " +
               soLine().c_str(),
           __LINE__);
  pTag_->nOffset_ = 0;
  if (!soOffset.empty() && nAToIWithError(soOffset.c_str(), pTag_->nOffset_) != 1)
    panicB(soHead + "and an offset of the beginning of the read from the location of the tag but "
                    "the this offset is not numeric: " +
               soOffset.c_str(),
           __LINE__);
  // This leaves the chemistry line current for parseChemistry, which does not advance on its own.
  if (!bNextDataLine())
    panicA("expecting line: dyeTerm univ fwd or univ rev or customPrimer of pelorunExp tag",
           __LINE__);
}

void pelorunExpRecordReader::parseChemistry() {
  // Accepted forms are "dyeTerm univ fwd", "dyeTerm univ rev", "dyeTerm customPrimer" and "dyeTerm
  // pcr end", and the same forms starting with "dyePrimer".
  pieces words(soLine().c_str());
  const std::string soChemistry = words.soNext(szBlanks);
  // dye-primer experiments are recorded with "dyePrimer"
  if (soChemistry != "dyeTerm" && soChemistry != "dyePrimer")
    panicB(RWCString("the chemistry line should be dyeTerm followed by univ fwd, univ rev, or "
                     "customPrimer but instead started with ") +
               soChemistry.c_str(),
           __LINE__);
  const std::string soSecond = words.soNext(szBlanksAndLineEnds);
  if (soSecond.empty())
    panicB("the chemistry line ended after its first word but should go on with univ fwd, univ "
           "rev, or customPrimer",
           __LINE__);
  if (soSecond == "customPrimer") {
    pTag_->nPrimerKind_ = pelorunExpTag::nCustomPrimer;
  } else if (soSecond == "univ") {
    const std::string soThird = words.soNext(szBlanksAndLineEnds);
    if (soThird == "fwd")
      pTag_->nPrimerKind_ = pelorunExpTag::nUnivFwd;
    else if (soThird == "rev")
      pTag_->nPrimerKind_ = pelorunExpTag::nUnivRev;
    else
      panicB(RWCString("unrecognized word ") + soThird.c_str() +
                 " after univ but should be fwd or rev",
             __LINE__);
  } else if (soSecond == "pcr" && words.soNext(szBlanksAndLineEnds) == "end") {
    pTag_->nPrimerKind_ = pelorunExpTag::nPcrEnd;
  } else {
    panicB(RWCString("couldn't recognize words after dyeTerm: ") + soSecond.c_str(), __LINE__);
  }
}

void pelorunExpRecordReader::parseErrors() {
  if (!bNextDataLine())
    panicA("while looking for pelorunExp line with \"fix cons errors:\"", __LINE__);
  pieces words(soLine().c_str());
  // Eight words are taken, and any that are missing are empty; for example, "fix cons errors: 5.2
  // original cons errors: 6.2" fills all eight.
  std::string aso[8];
  for (std::string& so : aso) so = words.soNext(szWhiteSpace);
  if (aso[0] != "fix" || aso[1] != "cons" || aso[2] != "errors:")
    panicB(RWCString("expecting \"fix cons errors:\" line but found ") + soLine().c_str(),
           __LINE__);
  const char* szForm =
      "while trying to convert line which should be of form fix cons errors: 5.2 original cons "
      "errors: 6.2 but the ";
  if (!bIsNumericDouble(RWCString(aso[3].c_str()), pTag_->dErrorsFixed_))
    panicB(RWCString(szForm) + "fix cons errors number " + aso[3].c_str() + " wasn't numeric",
           __LINE__);
  if (aso[4] == "original" && aso[5] == "cons" && aso[6] == "errors:") {
    if (!bIsNumericDouble(RWCString(aso[7].c_str()), pTag_->dOriginalConsensusErrors_))
      panicB(RWCString(szForm) + "original cons errors number " + aso[7].c_str() +
                 " wasn't numeric",
             __LINE__);
  } else {
    // Without the "original cons errors:" part, the original count is -1.
    pTag_->dOriginalConsensusErrors_ = -1.0;
  }
}

void pelorunExpRecordReader::parseSingleSubcloneBases() {
  if (!bNextDataLine())
    panicA("while looking for line with \"original single subclone bases:\"", __LINE__);
  const char* szKey = "original single subclone bases:";
  // This line is optional; when it is absent the count is -1.
  if (!bBeginsWith(soLine(), szKey)) {
    pTag_->nOriginalSingleSubcloneBases_ = -1;
    // The index is stepped back because the next reader advances before it reads, and it must see
    // this same line.
    --nTagDataLine_;  // the line is the next item's
    return;
  }
  const RWCString soRest(soLine().c_str() + strlen(szKey));
  if (!bIsNumericMaybeWithWhitespace(soRest, pTag_->nOriginalSingleSubcloneBases_))
    panicB(RWCString("while trying to convert line which should be of form \"original single "
                     "subclone bases: 5\" but the number ") +
               soRest + " was not numeric",
           __LINE__);
}

void pelorunExpRecordReader::getPrimerOnNextLine() {
  if (!bNextDataLine())
    panicA("while looking for primer line of this form: primer:  gatgatacaagcaaggga temp: 51 id: "
           "37",
           __LINE__);
  pieces words(soLine().c_str());
  const std::string soKey = words.soNext(szBlanks);
  if (soKey.empty() || !bBeginsWith(soKey, "primer:"))
    panicB(RWCString("expected primer line of this form:\nprimer: gatgatacaagcaaggga temp: 51 id: "
                     "37\n but found ") +
               soLine().c_str() +
               " instead which had trouble with the primer: keyword at the beginning",
           __LINE__);
  const std::string soBases = words.soNext(szBlanksAndLineEnds);
  if (soBases.empty())
    panicB("expected primer line of this form:\nprimer: gatgatacaagcaaggga temp: 51 id: 37\n but "
           "the line ended after primer:",
           __LINE__);
  // Only the bases are kept; any "temp:" and "id:" words that follow are not read.
  pTag_->soCustomPrimer_ = soBases.c_str();
}

// The line looks like "expID_and_template: 5 t1, 6 t2": pairs are separated by commas, and within
// a pair the experiment ID and the template name are separated by white space.
void pelorunExpRecordReader::getTemplates() {
  if (!bNextDataLine())
    panicA("while looking for line of this form:\ntemplate: trolm74_1304", __LINE__);
  const char* szForm = "expected line of this form:\nexpID_and_template: 5 trolm74_1304\n";
  pieces words(soLine().c_str());
  const std::string soKey = words.soNext(szBlanks);
  if (soKey.empty() || !bBeginsWith(soKey, "expID_and_template:"))
    panicB(RWCString(szForm) + "but couldn't find expID_and_template: at beginning but instead found " +
               soKey.c_str(),
           __LINE__);
  std::string soPair;
  // Blanks are not separators here, so the pair keeps its inner space and is split later by
  // parseOneExpIDAndTemplatePair.
  if (!words.bNext(",\n", soPair))
    panicB(RWCString(szForm) + "but found nothing after expID_and_template:\nLine was:\n" +
               soLine().c_str(),
           __LINE__);
  // Custom-primer records may list several pairs; other records must list exactly one.
  if (pTag_->nPrimerKind_ == pelorunExpTag::nCustomPrimer) {
    do {
      parseOneExpIDAndTemplatePair(soPair);
    } while (words.bNext(",\n", soPair));
  } else {
    parseOneExpIDAndTemplatePair(soPair);
    std::string soMore;
    // Trailing commas, blanks and newlines are skipped, so only some other character after the
    // single pair is an error.
    if (words.bNext(", \n", soMore))
      panicB(RWCString(szForm) + "but there was something following", __LINE__);
  }
}

void pelorunExpRecordReader::parseOneExpIDAndTemplatePair(const std::string& soPair) {
  const char* szForm = "expected line of this form:\nexpID_and_template: 5 trolm74_1304\n";
  pieces words(soPair.c_str());
  const std::string soID = words.soNext(szWhiteSpace);
  if (soID.empty())
    panicB(RWCString("2") + szForm + "but found nothing after expID_and_template:\nLine was:\n" +
               soLine().c_str(),
           __LINE__);
  std::string soTemplate = words.soNext(szWhiteSpace);
  if (soTemplate.empty())
    panicB(RWCString(szForm) + "but found only 1 word after the expID_and_template:\nLine was:\n" +
               soLine().c_str(),
           __LINE__);
  // "whole clone" is joined into one name; any other third word in the pair is ignored.
  if (soTemplate == "whole" && words.soNext(szWhiteSpace) == "clone") soTemplate = "whole clone";
  int nID = 0;
  if (nAToIWithError(soID.c_str(), nID) != 1)
    panicB(RWCString(szForm) + "but 1st word " + soID.c_str() + " was not numeric", __LINE__);
  // new experiments must not reuse an id found in the ace file
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // The global highest experiment ID is only ever raised, and only when the parameter object
  // exists.
  if (pCP && nID > pCP->nHighestExperimentID_) pCP->nHighestExperimentID_ = nID;
  pTag_->aTemplateNames_.append(RWCString(soTemplate.c_str()));
  pTag_->aExpID_.append(nID);
}

}  // namespace

// Returns a new tag that the caller owns. If any read step throws, the unique_ptr deletes the
// partly built tag. A block without an ID: line leaves the ID at -666, the same as a tag's
// default.
pelorunExpTag* createPelorunExpTag(tagLineSource& source, Contig* pContig, int nPaddedStart,
                                   int nPaddedEnd, const RWCString& soSource,
                                   const RWCString& soDate) {
  RWCString soComment;
  long nID = -666;
  std::unique_ptr<pelorunExpTag> pTag(
      new pelorunExpTag(pContig, nPaddedStart, nPaddedEnd, soSource, soDate));
  pelorunExpRecordReader reader(source, pTag.get());
  reader.collect(soComment, nID);
  pTag->nID_ = nID;
  // The comment and ID are set before parse, so a parse error still leaves them in the tag, which
  // is then deleted along with it.
  pTag->soComment_ = soComment;
  reader.parse();
  return pTag.release();
}
