#ifndef FEATURES_FEATURESTESTSUPPORT_H
#define FEATURES_FEATURESTESTSUPPORT_H

// Small BAM projects written by the tests themselves: a reference FASTA, a
// reference FOF and an indexed BAM file made from SAM text lines through
// htslib, and the one parameter object of the test process.

#include "../removedAtExit.h"
#include <htslib/sam.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "baseTables.h"
#include "popupMessages.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelSettingsTable.h"

inline sorvelParameters* pFeaturesTestParameters() {
  static sorvelParameters* pCP = [] {
    static sorvelResources record;
    for (int i = 0; aszFallbackSorvelResources[i]; ++i)
      sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true,
                                         false);
    record.filShowReadsInAlignedReadsWindowOrderedByThisFile_ = "/nonexistent-dir/readOrder.txt";
    setComplementBaseTable();
    return new sorvelParameters(&record);
  }();
  return pCP;
}

// Restores every setting the finder and the scans read when it goes.
class parameterRestorer {
 public:
  parameterRestorer() : p_(pFeaturesTestParameters()) { save(); }
  ~parameterRestorer() { restore(); }

 private:
  sorvelParameters* p_;
  bool ab_[6];
  int an_[11];
  double d_;
  void save() {
    ab_[0] = p_->bBVFindProblemsTooHighDepthOfCoverage_;
    ab_[1] = p_->bBVFindProblemsTooLowDepthOfCoverage_;
    ab_[2] = p_->bBVFindProblemsInconsistentReads_;
    ab_[3] = p_->bBVFindProblemsDiscrepancyRate_;
    ab_[4] = p_->bBVFindProblemsDiscrepancyIgnoreSoftTrimmed_;
    ab_[5] = p_->bBVFindProblemsIgnoreReadsWithAverageBaseQualityTooLow_;
    an_[0] = p_->nBVFindProblemsDepthOfCoverageAboveThisNumber_;
    an_[1] = p_->nBVFindProblemsDepthOfCoverageBelowThisNumber_;
    an_[2] = p_->nBVFindProblemsNumberOfInconsistentReadsAboveThisNumber_;
    an_[3] = p_->nBVFindProblemsDiscrepancyRateIsAboveThisNumber_;
    an_[4] = p_->nBVFindProblemsDiscrepancyNumberOfReadsIsAboveThisNumber_;
    an_[5] = p_->nBVFindProblemsNumberOfDiscrepantSitesInAWindow_;
    an_[6] = p_->nBVFindProblemsWindowSizeForDiscrepancies_;
    an_[7] = p_->nBVFindProblemsIgnoreReadsWithAverageBaseQualityBelowThisNumber_;
    an_[8] = p_->nBVHighQualityDiscrepancyMinimum_;
    an_[9] = p_->nBVSubregionSizeForDiscrepancies_;
    an_[10] = p_->nBVReadsInReferenceWindowWidth_;
    d_ = p_->dBVFindProblemsPerCentInconsistentReadsAboveThisNumber_;
  }
  void restore() {
    p_->bBVFindProblemsTooHighDepthOfCoverage_ = ab_[0];
    p_->bBVFindProblemsTooLowDepthOfCoverage_ = ab_[1];
    p_->bBVFindProblemsInconsistentReads_ = ab_[2];
    p_->bBVFindProblemsDiscrepancyRate_ = ab_[3];
    p_->bBVFindProblemsDiscrepancyIgnoreSoftTrimmed_ = ab_[4];
    p_->bBVFindProblemsIgnoreReadsWithAverageBaseQualityTooLow_ = ab_[5];
    p_->nBVFindProblemsDepthOfCoverageAboveThisNumber_ = an_[0];
    p_->nBVFindProblemsDepthOfCoverageBelowThisNumber_ = an_[1];
    p_->nBVFindProblemsNumberOfInconsistentReadsAboveThisNumber_ = an_[2];
    p_->nBVFindProblemsDiscrepancyRateIsAboveThisNumber_ = an_[3];
    p_->nBVFindProblemsDiscrepancyNumberOfReadsIsAboveThisNumber_ = an_[4];
    p_->nBVFindProblemsNumberOfDiscrepantSitesInAWindow_ = an_[5];
    p_->nBVFindProblemsWindowSizeForDiscrepancies_ = an_[6];
    p_->nBVFindProblemsIgnoreReadsWithAverageBaseQualityBelowThisNumber_ = an_[7];
    p_->nBVHighQualityDiscrepancyMinimum_ = an_[8];
    p_->nBVSubregionSizeForDiscrepancies_ = an_[9];
    p_->nBVReadsInReferenceWindowWidth_ = an_[10];
    p_->dBVFindProblemsPerCentInconsistentReadsAboveThisNumber_ = d_;
  }
};

// The messages shown to the user while it lives.
class messageCatcher {
 public:
  messageCatcher() {
    pSaved_ = pfnShowMessageBox_;
    aMessages().clear();
    nNumberOfErrorWindowsCurrentlyUp = 0;
    pfnShowMessageBox_ = [](Widget, bool, const RWCString& so) {
      aMessages().push_back(so.data());
    };
  }
  ~messageCatcher() { pfnShowMessageBox_ = pSaved_; }
  static std::vector<std::string>& aMessages() {
    static std::vector<std::string> a;
    return a;
  }

 private:
  void (*pSaved_)(Widget, bool, const RWCString&);
};

inline std::string soMakeTempDir() {
  char szTemplate[] = "/tmp/sorvelFeaturesXXXXXX";
  const char* sz = mkdtemp(szTemplate);
  if (sz) removedAtExit::add(sz);
  return sz ? sz : "";
}

inline void writeTextFile(const std::string& soPath, const std::string& soText) {
  std::ofstream os(soPath);
  os << soText;
}

inline std::string soReadTextFile(const std::string& soPath) {
  std::ifstream in(soPath);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One reference sequence, named in the header of the BAM file and in the
// reference FOF.
struct testReference {
  std::string soName;
  std::string soBases;
};

// A directory with ref.fa (every reference), refs.fof and, from SAM lines,
// a.bam with its index. The SAM lines need not be sorted.
class bamProject {
 public:
  std::string soDir;
  std::string soBam, soFof, soFasta;

  bamProject(const std::vector<testReference>& aReferences, std::vector<std::string> aSamLines,
             const std::string& soBamName = "a.bam")
      : soDir(soMakeTempDir()) {
    pFeaturesTestParameters();
    soBam = soDir + "/" + soBamName;
    soFof = soDir + "/refs.fof";
    soFasta = soDir + "/ref.fa";
    std::string soFastaText, soFofText, soHeader = "@HD\tVN:1.6\tSO:coordinate\n";
    for (const testReference& r : aReferences) {
      soFastaText += ">" + r.soName + "\n";
      for (size_t n = 0; n < r.soBases.size(); n += 60) soFastaText += r.soBases.substr(n, 60) + "\n";
      soFofText += r.soName + " " + soFasta + "\n";
      soHeader += "@SQ\tSN:" + r.soName + "\tLN:" + std::to_string(r.soBases.size()) + "\n";
    }
    writeTextFile(soFasta, soFastaText);
    writeTextFile(soFof, soFofText);
    writeBam(soBam, soHeader, aSamLines);
  }

  // Writes an indexed BAM file (records sorted by reference and position).
  // A CIGAR written "5M!3M" is stored as 5M on a record parsed with 3M: a
  // record whose bases do not cover its CIGAR, which htslib would neither
  // parse nor index; the index is made from the file with the parsed CIGAR,
  // whose records have the same sizes.
  static void writeBam(const std::string& soPath, const std::string& soHeader,
                       const std::vector<std::string>& aSamLines) {
    writeRecords(soPath, soHeader, aSamLines, false);
    if (sam_index_build(soPath.c_str(), 0) < 0) abort();
    for (const std::string& so : aSamLines)
      if (so.find('!') != std::string::npos) {
        writeRecords(soPath, soHeader, aSamLines, true);
        break;
      }
  }

  static void writeRecords(const std::string& soPath, const std::string& soHeader,
                           const std::vector<std::string>& aSamLines, bool bStoredCigars) {
    sam_hdr_t* pHeader = sam_hdr_parse(soHeader.size(), soHeader.c_str());
    std::vector<bam1_t*> aRecords;
    for (std::string soLine : aSamLines) {
      std::string soStoredCigar;
      const size_t nBang = soLine.find('!');
      if (nBang != std::string::npos) {
        const size_t nStart = soLine.rfind('\t', nBang) + 1;
        soStoredCigar = soLine.substr(nStart, nBang - nStart);
        soLine.erase(nStart, nBang - nStart + 1);
      }
      kstring_t ks = {0, 0, nullptr};
      kputsn(soLine.c_str(), soLine.size(), &ks);
      bam1_t* p = bam_init1();
      if (sam_parse1(&ks, pHeader, p) < 0) abort();
      free(ks.s);
      if (bStoredCigars && !soStoredCigar.empty()) {
        uint32_t* pCigar = nullptr;
        size_t nSize = 0;
        const ssize_t nOps = sam_parse_cigar(soStoredCigar.c_str(), nullptr, &pCigar, &nSize);
        if (nOps != static_cast<ssize_t>(p->core.n_cigar)) abort();
        std::copy(pCigar, pCigar + nOps, bam_get_cigar(p));
        free(pCigar);
      }
      aRecords.push_back(p);
    }
    std::stable_sort(aRecords.begin(), aRecords.end(), [](const bam1_t* a, const bam1_t* b) {
      const uint32_t ta = static_cast<uint32_t>(a->core.tid), tb = static_cast<uint32_t>(b->core.tid);
      return ta != tb ? ta < tb : a->core.pos < b->core.pos;
    });
    samFile* pOut = sam_open(soPath.c_str(), "wb");
    if (sam_hdr_write(pOut, pHeader) < 0) abort();
    for (bam1_t* p : aRecords) {
      if (sam_write1(pOut, pHeader, p) < 0) abort();
      bam_destroy1(p);
    }
    sam_close(pOut);
    sam_hdr_destroy(pHeader);
  }
};

// A SAM line: name, flag, reference, 1-based position, CIGAR, bases and
// qualities (both may be "*"); mates are on the same reference unless given.
inline std::string soSam(const std::string& soName, int nFlag, const std::string& soReference,
                         int nPos, const std::string& soCigar, const std::string& soBases,
                         const std::string& soQualities, const std::string& soMateReference = "*",
                         int nMatePos = 0) {
  return soName + "\t" + std::to_string(nFlag) + "\t" + soReference + "\t" + std::to_string(nPos) +
         "\t60\t" + soCigar + "\t" + soMateReference + "\t" + std::to_string(nMatePos) + "\t0\t" +
         soBases + "\t" + soQualities;
}

// n copies of one quality character.
inline std::string soQualities(size_t n, char c = 'I') { return std::string(n, c); }

#endif
