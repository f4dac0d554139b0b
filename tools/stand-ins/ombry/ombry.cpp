// ombry (stand-in): a base caller's peak report for chromatograms.
//
//   ombry -if <file of chromatogram paths> -dd <directory>
//
// For every chromatogram named in the list file (one path a line) it reads
// the traces and the called bases (ABI, SCF or ESD), and writes
// <directory>/<base name of the chromatogram>.poly: a first line with the
// name, the number of called bases and of trace samples, then one line per
// called base, in the order of the calls, of eight fields:
//
//   called base, its peak position, its peak area, its area relative to the
//   mean called area, the base of the strongest uncalled peak under it ("N"
//   when none), that peak's position (-1), its area (-1) and its area
//   relative to the called peak's (-1.0 when there is no uncalled peak).
//
// An uncalled peak is a local maximum of another channel strictly inside the
// called base's window (half way to each neighbouring call), once the bell
// curves of the neighbouring calls in that channel (their heights, the
// median width of the called peaks) are taken away, that reaches a
// twentieth of the called peak's height. Other options are accepted and ignored.
// The exit status is 0 when every chromatogram gave its poly file, else 1.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "chromatData.h"
#include "readData.h"

namespace {

const char szChannels[] = "ACGT";
const double dUncalledPeakLeastShareOfCalledHeight = 0.05;

struct peak {
  int nChannel = -1;
  int nPosition = -1;
  double dHeight = 0.0;
  double dArea = 0.0;
};

// The area of the peak of one channel at nTop: the samples from nTop down
// each slope while they keep falling, inside [nLo, nHi].
double dPeakArea(const double* pTrace, int nTop, int nLo, int nHi) {
  double dArea = pTrace[nTop];
  for (int i = nTop - 1; i >= nLo && pTrace[i] <= pTrace[i + 1]; --i) dArea += pTrace[i];
  for (int i = nTop + 1; i <= nHi && pTrace[i] <= pTrace[i - 1]; ++i) dArea += pTrace[i];
  return dArea;
}

// The width of the called peaks, as the sigma of a bell curve: the median
// of their widths at half height over 2.355 (at least half a sample).
double dMedianPeakSigma(const ChromatData& data, const std::vector<int>& aChannelOfCall) {
  std::vector<int> aWidths;
  for (int k = 0; k < data.numBases; ++k) {
    const double* pTrace = data.trace[aChannelOfCall[k]];
    const int nTop = std::min(std::max(data.basePos[k], 0), data.numPoints - 1);
    const double dHalf = pTrace[nTop] / 2.0;
    if (dHalf <= 0.0) continue;
    int nLeft = nTop, nRight = nTop;
    while (nLeft > 0 && pTrace[nLeft - 1] > dHalf) --nLeft;
    while (nRight + 1 < data.numPoints && pTrace[nRight + 1] > dHalf) ++nRight;
    aWidths.push_back(nRight - nLeft + 1);
  }
  if (aWidths.empty()) return 1.0;
  std::nth_element(aWidths.begin(), aWidths.begin() + aWidths.size() / 2, aWidths.end());
  return std::max(0.5, aWidths[aWidths.size() / 2] / 2.355);
}

std::string sBaseName(const std::string& sPath) {
  const size_t nSlash = sPath.rfind('/');
  return nSlash == std::string::npos ? sPath : sPath.substr(nSlash + 1);
}

bool bWritePoly(const ChromatData& data, const std::string& sName, const std::string& sDirectory) {
  const int nPoints = data.numPoints;
  const int nBases = data.numBases;
  std::vector<peak> aCalled(static_cast<size_t>(nBases)), aUncalled(static_cast<size_t>(nBases));
  // the channel of each call (an N: the channel highest at the call)
  std::vector<int> aChannelOfCall(static_cast<size_t>(nBases));
  for (int k = 0; k < nBases; ++k) {
    const int nPos = std::min(std::max(data.basePos[k], 0), nPoints - 1);
    const char* pChannel = strchr(szChannels, toupper(static_cast<unsigned char>(data.base[k])));
    int nChannel = 0;
    if (pChannel && *pChannel) {
      nChannel = static_cast<int>(pChannel - szChannels);
    } else {
      for (int c = 1; c < 4; ++c)
        if (data.trace[c][nPos] > data.trace[nChannel][nPos]) nChannel = c;
    }
    aChannelOfCall[k] = nChannel;
  }
  const double dPeakSigma = dMedianPeakSigma(data, aChannelOfCall);
  double dSumOfCalledAreas = 0.0;
  for (int k = 0; k < nBases; ++k) {
    const int nPos = std::min(std::max(data.basePos[k], 0), nPoints - 1);
    // the window of the call: half way to each neighbouring call
    const int nPrev = k > 0 ? data.basePos[k - 1] : 2 * nPos - (k + 1 < nBases ? data.basePos[k + 1] : nPos + 12);
    const int nNext = k + 1 < nBases ? data.basePos[k + 1] : 2 * nPos - nPrev;
    const int nLo = std::max(0, (nPrev + nPos) / 2 + 1);
    const int nHi = std::min(nPoints - 1, std::max(nPos, (nPos + nNext) / 2));

    peak& called = aCalled[k];
    called.nChannel = aChannelOfCall[k];
    const double* pCalledTrace = data.trace[called.nChannel];
    called.nPosition = nPos;  // the call's own position in the chromatogram
    called.dHeight = pCalledTrace[called.nPosition];
    called.dArea = dPeakArea(pCalledTrace, called.nPosition, nLo, nHi);
    dSumOfCalledAreas += called.dArea;

    // Another channel's peak under the call: a local maximum of what is left
    // of that channel once the peaks of the neighbouring calls in it are
    // taken away (so that the slope of a neighbour's peak is no peak).
    peak& uncalled = aUncalled[k];
    for (int c = 0; c < 4; ++c) {
      if (c == called.nChannel) continue;
      const double* pTrace = data.trace[c];
      auto dLeft = [&](int i) {
        double dValue = pTrace[i];
        for (int j = std::max(0, k - 4); j <= std::min(nBases - 1, k + 4); ++j) {
          if (j == k || aChannelOfCall[j] != c) continue;
          const int nPeak = std::min(std::max(data.basePos[j], 0), nPoints - 1);
          const double d = (i - nPeak) / dPeakSigma;
          dValue -= pTrace[nPeak] * std::exp(-0.5 * d * d);
        }
        return dValue;
      };
      for (int i = nLo + 1; i < nHi; ++i) {
        const double dHeight = dLeft(i);
        const bool bLocalMaximum = dHeight > dLeft(i - 1) && dHeight >= dLeft(i + 1);
        if (!bLocalMaximum || dHeight < dUncalledPeakLeastShareOfCalledHeight * called.dHeight ||
            dHeight <= uncalled.dHeight)
          continue;
        uncalled.nChannel = c;
        uncalled.nPosition = i;
        uncalled.dHeight = dHeight;
      }
    }
    if (uncalled.nChannel >= 0)
      uncalled.dArea = dPeakArea(data.trace[uncalled.nChannel], uncalled.nPosition, nLo, nHi);
  }
  const double dMeanCalledArea = nBases > 0 ? dSumOfCalledAreas / nBases : 0.0;

  // written under a temporary name and renamed, so a reader never sees half a file
  const std::string sPoly = sDirectory + "/" + sName + ".poly";
  const std::string sTemporary = sPoly + ".partial";
  FILE* pFile = fopen(sTemporary.c_str(), "w");
  if (!pFile) {
    std::cerr << "ombry: could not write " << sTemporary << ": " << strerror(errno) << std::endl;
    return false;
  }
  bool bOK = fprintf(pFile, "%s %d %d\n", sName.c_str(), nBases, nPoints) > 0;
  for (int k = 0; k < nBases && bOK; ++k) {
    const peak& called = aCalled[k];
    const peak& uncalled = aUncalled[k];
    const double dRelative = dMeanCalledArea > 0.0 ? called.dArea / dMeanCalledArea : 0.0;
    if (uncalled.nChannel < 0)
      bOK = fprintf(pFile, "%c %d %.0f %.4f N -1 -1 -1.0\n", szChannels[called.nChannel],
                    called.nPosition, called.dArea, dRelative) > 0;
    else
      bOK = fprintf(pFile, "%c %d %.0f %.4f %c %d %.0f %.4f\n", szChannels[called.nChannel],
                    called.nPosition, called.dArea, dRelative, szChannels[uncalled.nChannel],
                    uncalled.nPosition, uncalled.dArea,
                    called.dArea > 0.0 ? uncalled.dArea / called.dArea : 0.0) > 0;
  }
  bOK = fclose(pFile) == 0 && bOK;
  if (!bOK || rename(sTemporary.c_str(), sPoly.c_str()) != 0) {
    std::cerr << "ombry: could not write " << sPoly << std::endl;
    unlink(sTemporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sListFile, sDirectory;
  for (int n = 1; n < argc; ++n) {
    const std::string sArg = argv[n];
    if (sArg == "-if" && n + 1 < argc)
      sListFile = argv[++n];
    else if (sArg == "-dd" && n + 1 < argc)
      sDirectory = argv[++n];
  }
  if (sListFile.empty() || sDirectory.empty()) {
    std::cerr << "usage: ombry -if <file of chromatogram paths> -dd <directory for poly files>" << std::endl;
    return 1;
  }
  std::ifstream list(sListFile);
  if (!list) {
    std::cerr << "ombry: could not open " << sListFile << std::endl;
    return 1;
  }
  bool bAllWritten = true;
  std::string sPath;
  while (std::getline(list, sPath)) {
    while (!sPath.empty() && isspace(static_cast<unsigned char>(sPath.back()))) sPath.pop_back();
    if (sPath.empty()) continue;
    int nStatus = 0;
    ChromatData* pData = readData(sPath.c_str(), &nStatus);
    if (!pData || nStatus != nChromatStatusOK || pData->numPoints < 1 || pData->numBases < 1) {
      std::cerr << "ombry: could not read the traces and calls of " << sPath << " (status " << nStatus
                << ")" << std::endl;
      if (pData) freeChromatData(pData);
      bAllWritten = false;
      continue;
    }
    bAllWritten = bWritePoly(*pData, sBaseName(sPath), sDirectory) && bAllWritten;
    freeChromatData(pData);
  }
  return bAllWritten ? 0 : 1;
}
