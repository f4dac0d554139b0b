// The restriction-enzyme list of the digest dialog: the built-in enzymes
// plus those of the optional additional-enzymes file, sorted by name, and
// the common enzymes named by a setting.

#include <cstdio>
#include <iostream>
#include <string>

#include "bReadLongLine.h"
#include "fopenForReading.h"
#include "restrictionEnzymeTable.h"
#include "rwctokenizer.h"
#include "sorvelParameters.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

namespace {

// The message box formats into a buffer of this size (NUL included).
const size_t nMessageBufferSize = 10000;

// Letters a site may use: the IUPAC codes of the built-in table.
const char szAllowedSiteLetters[] = "acgkmnrtwysdh";

// Shows one message: in a message box when the application shell has
// installed one, else on stderr.
void showMessage(const std::string& soText) {
  toolkitHooks& hooks = getToolkitHooks();
  if (hooks.pfnPopupErrorMessage) {
    hooks.pfnPopupErrorMessage(soText.c_str());
  } else {
    std::cerr << soText << std::endl;
  }
}

// Joins fixed texts and user texts (pieces alternate: fixed, user, fixed,
// user, ...). The user texts are shortened, each to an equal share of the
// room the fixed texts leave, so that the whole fits the message buffer.
std::string soFitMessage(std::initializer_list<std::string> aPieces) {
  size_t nFixed = 0;
  size_t nUser = 0;
  size_t nUserTexts = 0;
  size_t i = 0;
  for (const std::string& so : aPieces) {
    if (i++ % 2 == 0) {
      nFixed += so.size();
    } else {
      nUser += so.size();
      ++nUserTexts;
    }
  }
  const size_t nRoom = nMessageBufferSize - 1;
  size_t nShare = nUserTexts == 0 || nFixed >= nRoom ? 0 : (nRoom - nFixed) / nUserTexts;
  bool bShorten = nFixed + nUser > nRoom;

  std::string soResult;
  i = 0;
  for (const std::string& so : aPieces) {
    if (i++ % 2 == 1 && bShorten && so.size() > nShare) {
      const std::string soMark = "...";
      soResult += nShare > soMark.size() ? so.substr(0, nShare - soMark.size()) + soMark
                                         : so.substr(0, nShare);
    } else {
      soResult += so;
    }
  }
  return soResult;
}

std::string soBadLineMessage(int nLine, const std::string& soFile, const std::string& soLineText,
                             bool bBadLetters) {
  std::string soEnding = " with just 2 words separated by whitespace";
  if (bBadLetters) {
    soEnding += std::string(" where the second word should contist just of the characters ") +
                szAllowedSiteLetters;
  }
  return soFitMessage({"line " + std::to_string(nLine) + " in file ", soFile, " contains ",
                       soLineText, " but should be of the form \"EcoRI GAATTC\"" + soEnding});
}

}  // namespace

void sorvelParameters::makeListOfRestrictionEnzymes() {
  apRestrictionEnzymes_.clearAndDestroy();
  aCommonRestrictionEnzymes_.nCurrentLength_ = 0;

  const std::string soFile = filFileOfAdditionalRestrictionEnzymes_.data();
  FILE* pFile = nullptr;
  int nFileLines = 0;
  if (!soFile.empty()) {
    pFile = fopenForReading(soFile.c_str());
    if (!pFile) {
      showMessage(soFitMessage({"the resource sorvel.fileOfAdditionalRestrictionEnzymes: ", soFile,
                                " could not open ", soFile,
                                " for reading so not including these resources"}));
    } else {
      RWCString soFileLine;
      while (bReadLongLine(soFileLine, pFile) && !soFileLine.isNull()) ++nFileLines;
      rewind(pFile);
    }
  }

  apRestrictionEnzymes_.increaseButNotDecreaseMaxLength(
      static_cast<size_t>(nNumberOfBuiltInRestrictionEnzymes) + static_cast<size_t>(nFileLines));

  for (int n = 0; aszRestrictionEnzymes[n]; ++n) {
    RWCTokenizer tokNext(aszRestrictionEnzymes[n]);
    RWCString soName = tokNext();
    RWCString soBases = tokNext();
    VEK_ASSERT(!soName.isNull() && !soBases.isNull());
    apRestrictionEnzymes_.append(new restrictionEnzyme(soName, soBases));
  }

  if (pFile) {
    // Lines are read whole and numbered from 1.
    RWCString soFileLine;
    int nLine = 0;
    while (bReadLongLine(soFileLine, pFile) && !soFileLine.isNull()) {
      ++nLine;
      RWCTokenizer tokNext(soFileLine);
      RWCString soName = tokNext();
      RWCString soBases = tokNext();
      if (soName.isNull() || soBases.isNull()) {
        showMessage(soBadLineMessage(nLine, soFile, soFileLine.data(), false));
        continue;
      }
      soBases.toLower();
      if (!soBases.bContainsOnlyTheseCharacters(szAllowedSiteLetters)) {
        showMessage(soBadLineMessage(nLine, soFile, soFileLine.data(), true));
        continue;
      }
      apRestrictionEnzymes_.append(new restrictionEnzyme(soName, soBases));
    }
    fclose(pFile);
  }

  apRestrictionEnzymes_.resort();

  RWCTokenizer tokNext(soCommonRestrictionEnzymes_);
  RWCString soCommon;
  while (!(soCommon = tokNext()).isNull()) {
    restrictionEnzyme key(soCommon, RWCString());
    int nIndex = apRestrictionEnzymes_.nFindIndexOfMatchOrSuccessor(&key);
    if (nIndex >= 0 && apRestrictionEnzymes_[nIndex]->soName_ == soCommon) {
      aCommonRestrictionEnzymes_.append(soCommon);
    } else {
      showMessage(soFitMessage(
          {"sorvel.commonRestrictionEnzymes: ", soCommonRestrictionEnzymes_.data(), " but ",
           soCommon.data(),
           " was not found in complete list of enzymes, neither in Sorvel's internal list nor in "
           "the file supplied with sorvel.fileOfAdditionalRestrictionEnzymes (if any)"}));
    }
  }
}
