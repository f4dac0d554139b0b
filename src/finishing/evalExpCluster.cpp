/*
 * Reports what became of one pelorunExp tag left by an earlier run. installExperimentEvaluation
 * registers a callback that fills an evalExpCluster with one entry per returned experiment id, in
 * the order given: a read in the assembly, a singlet, or nothing. It then calls evaluate. evaluate
 * first prints the purpose-level judgement, using the errors, extension and single subclone bases
 * over the tag's expected high-quality region. It then checks each entry against the tag's id
 * list, read type, template, contig, strand and position, and hands flank-gap tags to a comparison
 * with the earlier reads named in the tag's text. Output goes to the run's output file, or stderr
 * when none is set.
 */
#include "evalExpCluster.h"

#include <cstdio>
#include <cstdlib>

#include "assembly.h"
#include "contig.h"
#include "contigFinishing.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "pelorunAssembly.h"
#include "pelorunExpTag.h"
#include "rwcregexp.h"
#include "rwctokenizer.h"
#include "singletInfo.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

FILE* pOut() {
  FILE* p = pModelParameters()->pOutput_;
  return p ? p : stderr;
}

// Names read kinds 1 to 4 as stored in nPrimerKind_ and nReadType_; any other value prints as
// unknown.
const char* szReadTypeName(int nReadType) {
  switch (nReadType) {
    case 1:
      return "universal forward";
    case 2:
      return "universal reverse";
    case 3:
      return "pcr end";
    case 4:
      return "walk";
    default:
      return "unknown";
  }
}

int nReadTypeOf(LocatedFragment* pRead) {
  pRead->bIsUniversalPrimerRead();  // works the type out from the name when not known
  return pRead->nReadType_;
}

bool bTagOnTopStrand(pelorunExpTag* pTag) {
  // The tag lies on the top strand of the contig as it now stands when its written strand flag
  // equals the contig's current complemented flag.
  return pTag->bComplementedWithRespectToWayQuelpCreatedContig_ == pTag->pContig_->bComplemented_;
}

const char* szStrand(bool bTop) { return bTop ? "top" : "bottom"; }

RWCString soTemplateOf(pelorunExpTag* pTag, size_t n) {
  // Gives an empty string when the tag lists fewer template names than experiment ids, so index n
  // never runs past the template list.
  return int(n) < pTag->aTemplateNames_.length() ? pTag->aTemplateNames_[int(n)] : RWCString();
}

}  // namespace

// Maps the tag's padded start to an unpadded base P, then lays the high-quality offsets out from P
// in the read's direction. Top strand, P=100, offsets 10 and 400 give 110..500; bottom strand,
// P=500, give 100..490. The clipped pair limits that region to 1..length, and bOffConsensus is set
// when nothing of it overlaps.
void getUnpaddedHighQualityRegion(pelorunExpTag* pTag, int& nStart, int& nEnd, int& nStartClipped, int& nEndClipped,
                                  bool& bOffConsensus) {
  Contig* pContig = pTag->pContig_;
  const bool bTop = bTagOnTopStrand(pTag);
  int P = pContig->nUnpaddedIndex(pTag->nPaddedConsPosStart_);
  // A nonzero offset moves P left by it on the top strand and right by it on the bottom strand.
  if (pTag->nOffset_ != 0) P = bTop ? P - pTag->nOffset_ : P + pTag->nOffset_;
  if (bTop) {
    nStart = P + pTag->nHighQualityStart_;
    nEnd = P + pTag->nHighQualityEnd_;
  } else {
    // On the bottom strand the read runs leftward from P, so the offsets are subtracted and swap
    // roles to keep nStart <= nEnd.
    nStart = P - pTag->nHighQualityEnd_;
    nEnd = P - pTag->nHighQualityStart_;
  }
  nStartClipped = std::max(1, nStart);
  nEndClipped = std::min(pContig->nGetUnpaddedSeqLength(), nEnd);
  // For example, nStart=-300 and nEnd=-10 clip to 1 and -10; start past end marks the region as
  // entirely off the consensus.
  bOffConsensus = nStartClipped > nEndClipped;
}

// Sums the current per-base error probabilities over the clipped region and prints them beside the
// tag's recorded original errors. "Actually fixed" is original minus current, which comes out
// negative if errors grew.
void howWellDidExpClusterFixErrors(pelorunExpTag* pTag) {
  int nStart, nEnd, nStartClipped, nEndClipped;
  bool bOff = false;
  getUnpaddedHighQualityRegion(pTag, nStart, nEnd, nStartClipped, nEndClipped, bOff);
  if (bOff) {
    fprintf(pOut(), "this read should have been completely off the consensus\n");
    fprintf(pOut(), "original errors: %.2f supposed to fix: %.2f\n", pTag->dOriginalConsensusErrors_,
            pTag->dErrorsFixed_);
    return;
  }
  contigFinishing* pFinishing = contigFinishing::pGet(pTag->pContig_);
  // The unpadded error probabilities are computed on first need; they are indexed by unpadded
  // base, the same units as the clipped bounds.
  if (pFinishing->pUnpaddedErrorProbabilities_.bEmpty()) pFinishing->setUnpaddedErrorProbabilitiesAndMore();
  double dCurrent = 0.0;
  for (int n = nStartClipped; n <= nEndClipped; ++n) dCurrent += pFinishing->pUnpaddedErrorProbabilities_[n];
  fprintf(pOut(), "original errors: %.2f current errors: %.2f supposed to fix: %.2f actually fixed: %.2f\n",
          pTag->dOriginalConsensusErrors_, dCurrent, pTag->dErrorsFixed_, pTag->dOriginalConsensusErrors_ - dCurrent);
}

// Judges only tags with a positive extension length. If the expected high-quality region now lies
// wholly inside 1..length, the extension is taken as done; otherwise the part still outside gives
// the shortfall.
void howWellDidExpClusterExtendContig(pelorunExpTag* pTag) {
  if (pTag->nExtensionLength_ <= 0) return;
  int nStart, nEnd, nStartClipped, nEndClipped;
  bool bOff = false;
  getUnpaddedHighQualityRegion(pTag, nStart, nEnd, nStartClipped, nEndClipped, bOff);
  const int nLength = pTag->pContig_->nGetUnpaddedSeqLength();
  const int nBases = pTag->nExtensionLength_;
  if (nStart > 0 && nEnd <= nLength) {
    fprintf(pOut(),
            "The high quality portion of this read is now completely contained within the consensus.  It was supposed "
            "to extend the consensus by %d bases.  It must have done so.\n",
            nBases);
    return;
  }
  // A region still starting before base 1 is judged as a left extension; anything else is judged
  // as a right extension.
  const bool bLeft = nStart < 1;
  // Left: 100 bases wanted and nStart=-29 leave 30 bases outside, so 70 were achieved. Right:
  // length 1000, nEnd=1050, 100 wanted gives 1000-950=50.
  const int nAchieved = bLeft ? nStart + nBases - 1 : nLength - (nEnd - nBases);
  fprintf(pOut(), "Purpose: extend consensus %d bp to %s but did only %d bp\n", nBases, bLeft ? "left" : "right",
          nAchieved);
}

// Counts single subclone bases over the unclipped expected region and compares them with the tag's
// original count. A recorded count of -1 prints as "?".
void howWellDidExpClusterCoverSingleSubcloneBases(pelorunExpTag* pTag) {
  int nStart, nEnd, nStartClipped, nEndClipped;
  bool bOff = false;
  getUnpaddedHighQualityRegion(pTag, nStart, nEnd, nStartClipped, nEndClipped, bOff);
  const RWCString soSupposed =
      pTag->nSingleSubcloneBasesFixed_ == -1 ? RWCString("?") : RWCString(long(pTag->nSingleSubcloneBasesFixed_));
  if (bOff) {
    fprintf(pOut(), "this read should have been completely off the consensus in this assembly\n");
    fprintf(pOut(), "but was supposed to fix %s single subclone bases\n", soSupposed.data());
    fprintf(pOut(), "Thus the previous and current assemblies are not consistent with each other.\n");
    return;
  }
  const int nCurrent = pTag->pContig_->nGetCurrentSingleSubcloneBases(nStart, nEnd);
  fprintf(pOut(), "single subclone bases:  original: %d current:  %d supposed to fix: %s actually fixed: %d\n",
          pTag->nOriginalSingleSubcloneBases_, nCurrent, soSupposed.data(),
          pTag->nOriginalSingleSubcloneBases_ - nCurrent);
}

// Prints the tag's start, contig and purpose, then dispatches. Purposes 1 and 3 get the error and
// extension checks, and every purpose except 4 gets the single subclone check. Purpose values
// outside 1..4 print as "unknown" through slot 0 of the table.
void evaluateExperimentCluster(pelorunExpTag* pTag) {
  static const char* const aszPurpose[] = {"unknown", "fix weak region", "cover single subclone bases",
                                           "extend contig", "flank gap"};
  const int nPurpose = pTag->nPurpose_ >= 1 && pTag->nPurpose_ <= 4 ? pTag->nPurpose_ : 0;
  fprintf(pOut(), "\n\neval exp.  supposed to start: %d contig %s purpose: %s\n",
          pTag->pContig_->nUnpaddedIndex(pTag->nPaddedConsPosStart_), pTag->pContig_->soGetName().data(),
          aszPurpose[nPurpose]);
  if (nPurpose == 1 || nPurpose == 3) {
    howWellDidExpClusterFixErrors(pTag);
    howWellDidExpClusterExtendContig(pTag);
  }
  if (nPurpose != 4) howWellDidExpClusterCoverSingleSubcloneBases(pTag);
}

// Each add pushes onto all four vectors, so one index names one experiment and the pointer slot
// that does not apply holds null. Status 2 marks a read in the assembly.
void evalExpCluster::addFoundReadInAssembly(int nExpID, LocatedFragment* pRead) {
  apFoundReads_.push_back(pRead);
  aExpID_.push_back(nExpID);
  aExpStatus_.push_back(2);
  apFoundSinglets_.push_back(nullptr);
}

// Status 4 marks a singlet; only the singlet pointer is set.
void evalExpCluster::addFoundReadInSinglets(int nExpID, singletInfo* pSinglet) {
  apFoundReads_.push_back(nullptr);
  aExpID_.push_back(nExpID);
  aExpStatus_.push_back(4);
  apFoundSinglets_.push_back(pSinglet);
}

// Status 1 marks an experiment for which nothing came back.
void evalExpCluster::addNotFoundRead(int nExpID) {
  apFoundReads_.push_back(nullptr);
  aExpID_.push_back(nExpID);
  aExpStatus_.push_back(1);
  apFoundSinglets_.push_back(nullptr);
}

void evalExpCluster::evaluate() {
  pelorunExpTag* pTag = pPelorunExpTag_;
  evaluateExperimentCluster(pTag);
  FILE* pFile = pOut();
  for (size_t n = 0; n < aExpID_.size(); ++n) {
    // Entry n must carry the tag's nth experiment id, because templates are matched to entries by
    // position; a missing or reordered entry throws.
    if (!(int(n) < pTag->aExpID_.length() && aExpID_[n] == pTag->aExpID_[int(n)]))
      throwFailedAssertion("evalExpCluster.cpp", __LINE__, "aExpID_[ nExp ] == pPelorunExpTag_->aExpID_[ nExp ]");
    const RWCString soTemplate = soTemplateOf(pTag, n);
    // The type printed is the one the tag asked for, not the type of whatever read came back.
    fprintf(pFile, "expid: %d type: %s template: %s\n", aExpID_[n], szReadTypeName(pTag->nPrimerKind_),
            soTemplate.data());
    if (aExpStatus_[n] == 1) {
      fprintf(pFile, "this experiment was not found!\n");
    } else if (aExpStatus_[n] == 4) {
      const singletInfo* p = apFoundSinglets_[n];
      // A singlet whose high-quality start is -1 counts zero high-quality bases; otherwise the
      // count is inclusive, so 20..519 gives 500.
      const int nHighQuality = p->nHighQualityStart_ == -1 ? 0 : p->nHighQualityEnd_ - p->nHighQualityStart_ + 1;
      fprintf(pFile, "phd file: %s found in singlets file.   Bases: %d High quality bases: %d start: %d end: %d\n",
              p->soPhdFile_.data(), p->nNumberOfBases_, nHighQuality, p->nHighQualityStart_, p->nHighQualityEnd_);
    } else if (aExpStatus_[n] == 2) {
      LocatedFragment* R = apFoundReads_[n];
      fprintf(pFile, "read name: %s found in assembly\n", R->soGetName().data());
      // The read's type is worked out on demand and compared with the kind the tag recorded.
      if (nReadTypeOf(R) != pTag->nPrimerKind_)
        fprintf(pFile,
                "Error:  pelorun read %s expid %d was supposed to be read type %s but was %s.  Possible mislabelling "
                "of expids in phd file\n",
                R->soGetName().data(), aExpID_[n], szReadTypeName(pTag->nPrimerKind_), szReadTypeName(nReadTypeOf(R)));
      // Whole-clone experiments have no subclone template, so only named templates are compared
      // with the read's own.
      if (soTemplate != "whole clone" && soTemplate != R->soGetTemplateName())
        fprintf(pFile,
                "Error: pelorun read %s expid %d was supposed to be with template %s but was %s.  Possible "
                "mislabelling of expids in phd file\n",
                R->soGetName().data(), aExpID_[n], soTemplate.data(), R->soGetTemplateName().data());
      // Flank-gap reads are judged against the earlier reads of their template, not against the
      // tag's contig and place.
      if (pTag->nPurpose_ == 4) {
        evaluateFlankGapExperiment(int(n));
      } else if (R->pContig_ != pTag->pContig_) {
        fprintf(pFile, "exp was supposed to go into contig %s but instead was assembled into contig %s\n",
                pTag->pContig_->soGetName().data(), R->pContig_->soGetName().data());
      } else {
        const bool bTop = bTagOnTopStrand(pTag);
        // A read counts as top strand when it is not complemented in the current contig, the same
        // frame that bTagOnTopStrand uses.
        const bool bReadTop = !R->bIsComplemented();
        if (bTop == bReadTop)
          fprintf(pFile, "correct strand: %s\n", szStrand(bReadTop));
        else
          fprintf(pFile, "incorrect strand.  Should have been %s but is %s\n", szStrand(bTop), szStrand(bReadTop));
        // Closeness is measured in padded positions with a tolerance of 49, while the two printed
        // positions are unpadded.
        const int D = std::abs(pTag->nPaddedConsPosStart_ - R->nGetAlignStart());
        const int nTagStart = pTag->pContig_->nUnpaddedIndex(pTag->nPaddedConsPosStart_);
        if (D <= 49)
          fprintf(pFile, "read went %d close to where it was supposed to go %d.\n", nTagStart,
                  R->nGetAlignStartUnpadded());
        else
          fprintf(pFile, "read did not go %d where it was supposed to go %d\n", nTagStart, R->nGetAlignStartUnpadded());
      }
    } else {
      // Any status other than 1, 2 or 4 throws.
      throwFailedAssertion("evalExpCluster.cpp", __LINE__, "false");
    }
  }
}

// Finds the "existing reads:" line in the tag's text and looks each named read up in the tag's
// contig's assembly, skipping walking reads. The first universal-primer read becomes E, and later
// ones are compared with it. The new read N is then checked against E: opposite direction,
// orientation and distance when both share a contig, and pointing out of contig ends when they do
// not.
void evalExpCluster::evaluateFlankGapExperiment(int nIndex) {
  pelorunExpTag* pTag = pPelorunExpTag_;
  FILE* pFile = pOut();
  LocatedFragment* N = apFoundReads_[size_t(nIndex)];
  RWCRegexp reExisting("existing reads: [^\n]*\n");
  // Takes the first match of the "existing reads:" line, which ends at its newline; no match
  // yields a null string.
  RWCString soLine = RWCString(pTag->soMiscData_(reExisting));
  if (soLine.isNull()) {
    fprintf(pFile, "error:  flank gap experiment with info %s did not have \"existing reads:\" line in the PelorunExpTag",
            pTag->soMiscData_.data());
    return;
  }
  Assembly* pAssembly = pTag->pContig_->pAssembly_;
  RWCTokenizer next(soLine);
  // The line's first two tokens must be the words of its label; the read names follow.
  RWCString soWord = next();
  VEK_ASSERT(soWord == "existing");
  soWord = next();
  VEK_ASSERT(soWord == "reads:");
  LocatedFragment* E = nullptr;
  for (RWCString soName = next(); !soName.isNull(); soName = next()) {
    LocatedFragment* X = pAssembly ? pAssembly->pGetLocatedFragmentByName(soName) : nullptr;
    if (!X) {
      fprintf(pFile,
              "warning: the read %s which was present when pelorun ran before is no longer present.  Thus Pelorun "
              "cannot evaluate how well related reads did\n",
              soName.data());
      // One read that has vanished from the assembly ends the whole evaluation, because the
      // pairing can no longer be judged.
      return;
    }
    if (X->bIsWalkingNotUniversalPrimerRead()) continue;
    if (!E) {
      E = X;
      // E counts as bottom strand, in the frame the contig was created in, when its complemented
      // flag differs from its contig's.
      const bool bBottom = E->bIsComplemented() != E->pContig_->bComplemented_;
      const bool bShouldBeTop = pTag->bComplementedWithRespectToWayQuelpCreatedContig_;
      // A set tag flag expects E on the top strand, so the warning fires when E is on the bottom;
      // a clear flag expects the bottom strand.
      if (bBottom == bShouldBeTop)
        fprintf(pFile,
                "warning:  pelorun tag indicates that existing read %s should be on %s strand but read is on %s strand "
                "as created by quelp\n",
                E->soGetName().data(), szStrand(bShouldBeTop), szStrand(!bBottom));
      continue;
    }
    // Each later universal read is tested against E in this order: same contig, same orientation,
    // then start positions within the configured tolerance. Only the first failing test is
    // reported.
    if (X->pContig_ != E->pContig_)
      fprintf(pFile, "warning--universal primer reads %s and %s are in different contigs\n", X->soGetName().data(),
              E->soGetName().data());
    else if (X->bIsComplemented() != E->bIsComplemented())
      fprintf(pFile, "warning--universal primer reads %s and %s are in opposite strands\n", X->soGetName().data(),
              E->soGetName().data());
    else if (std::abs(X->nGetAlignStartUnpadded() - E->nGetAlignStartUnpadded()) >
             pModelParameters()->nPrimersToleranceForDifferentBeginningLocationOfUniversalPrimerReads_)
      fprintf(pFile,
              "warning--universal primer read %s starts at %d while universal primer read %s starts at %d--too much "
              "discrepancy: %d\n",
              X->soGetName().data(), X->nGetAlignStartUnpadded(), E->soGetName().data(), E->nGetAlignStartUnpadded(),
              std::abs(X->nGetAlignStartUnpadded() - E->nGetAlignStartUnpadded()));
  }
  // Without any universal-primer existing read there is nothing to pair N with.
  if (!E) return;
  const int nID = aExpID_[size_t(nIndex)];
  // N must be a universal-primer read running in the opposite direction to E; either error is
  // printed but the checks below still run.
  if (N->bIsWalkingNotUniversalPrimerRead())
    fprintf(pFile,
            "error: read %s expid %d was supposed to be a flank gap experiment so it should be a universal primer read "
            "but is a walk\n",
            N->soGetName().data(), nID);
  else if (N->bIsForwardNotReverseRead() == E->bIsForwardNotReverseRead())
    fprintf(pFile,
            "error: read %s expid %d was a %s read but existing read %s was also a %s read but they should have been "
            "opposites",
            N->soGetName().data(), nID, szReadTypeName(nReadTypeOf(N)), E->soGetName().data(),
            szReadTypeName(nReadTypeOf(E)));
  const char* szN = N->soGetName().data();
  const char* szE = E->soGetName().data();
  if (N->pContig_ == E->pContig_) {
    const bool bNC = N->bIsComplemented(), bEC = E->bIsComplemented();
    // The read further left in padded order should be uncomplemented (pointing right) and the
    // other complemented, giving --> <--.
    if (N->nGetAlignStart() < E->nGetAlignStart()) {
      if (!bNC && bEC)
        fprintf(pFile, "Reads %s and %s are consistent: --> <--\n", szN, szE);
      else if (!bNC && !bEC)
        fprintf(pFile, "Error:  reads %s and %s should be like --> <--- but are like this ---> --->\n", szN, szE);
      else if (bNC && !bEC)
        fprintf(pFile, "Error:  reads %s and %s should be like --> <--- but are like this <--- --->\n", szN, szE);
      else
        fprintf(pFile, "Error: reads %s and %s should be like ---> <--- but are like this <--- <---\n", szN, szE);
    } else {
      if (!bEC && bNC)
        fprintf(pFile, "Reads %s and %s are consistent: --> <--\n", szE, szN);
      else if (bEC && !bNC)
        fprintf(pFile, "Error: reads %s and %s should be like ---> <--- but are like <--- --->\n", szE, szN);
      else if (!bEC && !bNC)
        fprintf(pFile, "Error: reads %s and %s should be like ---> <--- but are like ---> --->\n", szE, szN);
      else
        fprintf(pFile, "Error: reads %s and %s should be like ---> <--- but are like this <--- <---\n", szE, szN);
    }
    // The distance spans the outer ends of the pair. If E is complemented it is the right read, so
    // N start to E end; for example N 100..600 and E 1500..2000 give 1900. It is then compared
    // with the user's maximum subclone insert size.
    const int d = bEC ? std::abs(N->nGetAlignStartUnpadded() - E->nGetAlignEndUnpadded())
                      : std::abs(E->nGetAlignStartUnpadded() - N->nGetAlignEndUnpadded());
    const int nMax = pModelParameters()->nPrimersMaxInsertSizeOfASubclone_;
    if (d > nMax)
      fprintf(pFile, "Error:  reads %s and %s are %d apart but the maximum size of a subclone (specified by you) is %d\n",
              szE, szN, d, nMax);
    else
      fprintf(pFile, "distance %d between reads within limits\n", d);
    return;
  }
  int nEndN = 0, nEndE = 0;
  // When the reads sit in different contigs, each should lie near an end of its contig pointing
  // outward. The end number each call sets chooses which diagram of the joined contigs is printed.
  const bool bNOut = N->bIsReadNearEndOfContigAndPointingOut(nEndN);
  const bool bEOut = E->bIsReadNearEndOfContigAndPointingOut(nEndE);
  const char* szNC = N->pContig_->soGetName().data();
  const char* szEC = E->pContig_->soGetName().data();
  if (bNOut && bEOut) {
    if (nEndE == 2 && nEndN == 1) {
      fprintf(pFile, "( %s ->)(<- %s )\n", szEC, szNC);
      fprintf(pFile, "(%s->) (<-%s)\n", szE, szN);
    } else if (nEndE == 2 && nEndN == 2) {
      fprintf(pFile, "( %s ->)(<- %s complemented )\n", szEC, szNC);
      fprintf(pFile, "( %s ->)(<- %s )\n", szE, szN);
    } else if (nEndE == 1 && nEndN == 1) {
      fprintf(pFile, "( %s complemented ->)(<- %s )\n", szNC, szEC);
      fprintf(pFile, "( %s ->)(<- %s )\n", szN, szE);
    } else {
      fprintf(pFile, "( %s ->)(<- %s )\n", szNC, szEC);
      fprintf(pFile, "( %s ->)(<- %s )\n", szN, szE);
    }
    return;
  }
  // Gives a read's start and end in its reading direction and its distance to the contig end it
  // points at. Uncomplemented 800..1300 in a 2000-base contig gives 701; complemented, the
  // distance is its start.
  auto numbers = [](LocatedFragment* p, int& nFrom, int& nTo, int& nLength, int& nDistance) {
    nLength = p->pContig_->nGetUnpaddedSeqLength();
    if (p->bIsComplemented()) {
      nFrom = p->nGetAlignEndUnpadded();
      nTo = p->nGetAlignStartUnpadded();
      nDistance = nTo;
    } else {
      nFrom = p->nGetAlignStartUnpadded();
      nTo = p->nGetAlignEndUnpadded();
      nDistance = nLength - nTo + 1;
    }
  };
  int a, b, c, d;
  if (!bNOut) {
    numbers(N, a, b, c, d);
    fprintf(pFile,
            "Problem with new read:  it is pointing from base %d to %d in a contig %d long\nso it is %d from the end "
            "of the contig which is too far for the possible\n insert size of this template.  There must be a "
            "misassembly, \none of the reads must be misnamed, or the expid in this read is incorrect.\n",
            a, b, c, d);
    // Draws N's direction inside a contig box; E's problem gets no drawing.
    fprintf(pFile, N->bIsComplemented() ? "(         <- )\n" : "(  ->        )\n");
  }
  if (!bEOut) {
    numbers(E, a, b, c, d);
    fprintf(pFile,
            "Problem with existing read from this template:  it \nis pointing from base %d to %d in a contig %d long "
            "\nso it is %d from the end of the contig which is too \nfar for the possible insert size of this "
            "template.  \nThere must be a misassembly, one of the reads must \nbe misnamed, or the expid in the read "
            "must be incorrect.\n",
            a, b, c, d);
  }
}

// Registers the evaluation callback. Each returned item becomes one entry in the given order; a
// read in the assembly takes precedence over a singlet when both are set.
void installExperimentEvaluation() {
  setEvaluateExperimentTag([](pelorunExpTag* pTag, const RWTPtrOrderedVector<pelorunExpReturn>& aReturns) {
    evalExpCluster cluster(pTag);
    for (int n = 0; n < aReturns.length(); ++n) {
      const pelorunExpReturn* p = aReturns[n];
      if (p->pRead)
        cluster.addFoundReadInAssembly(p->nExpID, p->pRead);
      else if (p->pSinglet)
        cluster.addFoundReadInSinglets(p->nExpID, p->pSinglet);
      else
        cluster.addNotFoundRead(p->nExpID);
    }
    cluster.evaluate();
  });
}
