#ifndef NTIDE_H
#define NTIDE_H

// One base of a read or of a consensus: its letter and its quality.

const unsigned char ucQualityMax = 100;
const unsigned char ucQualityLowEdited = 98;
const unsigned char ucQualityHighEdited = 99;

// The quality as it enters arithmetic: an edited-low base counts as 0 and an
// edited-high base as 60.
inline int nQualityForArithmetic(unsigned char ucQuality) {
  if (ucQuality == ucQualityLowEdited) return 0;
  if (ucQuality == ucQualityHighEdited) return 60;
  return ucQuality;
}

class Ntide {
 public:
  char cBase_;
  unsigned char ucQuality_;

  Ntide() : cBase_(0), ucQuality_(20) {}
  Ntide(char cBase, unsigned char ucQuality);

  char cGetBase() const { return cBase_; }
  void setBase(char c) { cBase_ = c; }
  bool bIsPad() const { return cBase_ == '*'; }
  unsigned char ucGetQuality() const { return ucQuality_; }
  void setQuality(const unsigned char& ucQuality);
  void initQualFromChar(char c);

  // The letter as shown: lower case up to the low-quality threshold (and at
  // 98), upper case above it (and at 99); x always lower case; pads and
  // other characters unchanged.
  char cGetBaseUpperOrLower() const {
    setGetBaseUpperOrLowerLookupTableIfNecessary();
    return cGetBaseUpperOrLowerUnsafe();
  }
  char cGetBaseUpperOrLowerUnsafe() const {
    // the table has rows 0..99; a quality of 100 shows like 99 (upper case)
    unsigned char q = ucQuality_ > 99 ? 99 : ucQuality_;
    return cGetBaseUpperOrLowerLookup_[(unsigned char)cBase_][q];
  }

  Ntide& operator=(const Ntide& nt) {
    cBase_ = nt.cBase_;
    ucQuality_ = nt.ucQuality_;
    return *this;
  }
  Ntide(const Ntide& nt) = default;
  bool operator==(const Ntide& nt) const {
    return cBase_ == nt.cBase_ && ucQuality_ == nt.ucQuality_;
  }

  static void setGetBaseUpperOrLowerLookupTableIfNecessary();

  static char cGetBaseUpperOrLowerLookup_[256][100];
  static unsigned char ucGetBaseUpperOrLowerSetQualityThreshold_;
};

#endif
