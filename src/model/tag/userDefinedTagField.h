#ifndef USERDEFINEDTAGFIELD_H
#define USERDEFINEDTAGFIELD_H

// One value of a declared field of a user-defined tag type, and the parser
// of the field lines inside tag records.

#include <cstdio>
#include <ostream>

#include "rwcstring.h"

class tag;
class tagLineSource;
class userDefinedTagType;
class userDefinedTagFieldType;

class userDefinedTagField {
 public:
  userDefinedTagFieldType* pUserDefinedTagFieldType_ = nullptr;

  virtual int eWhatType() const = 0;
  // The field's record, the same in ace files, phd files and phd balls
  // (apart from the form of a floating value).
  virtual void writeThyselfToAceFile(std::ostream& os) = 0;
  virtual void writeThyselfToAceFile(FILE* pFile) = 0;

  bool bIsPointerTypeWithThisID(long nID) const;
  const RWCString& soGetFieldName() const;

 protected:
  // Field objects are owned by their tag's list and never deleted through
  // this class.
  ~userDefinedTagField() = default;
};

class userDefinedIntegerTagField final : public userDefinedTagField {
 public:
  long nValue_ = 0;
  int eWhatType() const override { return 1; }
  void writeThyselfToAceFile(std::ostream& os) override;
  void writeThyselfToAceFile(FILE* pFile) override;
};

class userDefinedFloatingTagField final : public userDefinedTagField {
 public:
  double dValue_ = 0.0;
  int eWhatType() const override { return 2; }
  void writeThyselfToAceFile(std::ostream& os) override;
  void writeThyselfToAceFile(FILE* pFile) override;
};

class userDefinedStringTagField final : public userDefinedTagField {
 public:
  RWCString soValue_;
  int eWhatType() const override { return 4; }
  void writeThyselfToAceFile(std::ostream& os) override;
  void writeThyselfToAceFile(FILE* pFile) override;
};

class userDefinedPointerTagField final : public userDefinedTagField {
 public:
  long nPointedToID_ = -666;
  tag* pPointedToTag_ = nullptr;
  int eWhatType() const override { return 8; }
  void writeThyselfToAceFile(std::ostream& os) override;
  void writeThyselfToAceFile(FILE* pFile) override;

  // Finds the tag of the ID in the open assembly; appends an explanation
  // to soErrors when there is none or it has the wrong type.
  void resolvePointer(tag* pOwner, RWCString& soErrors);
};

// Deletes a field of any kind (the base has no virtual destructor).
void deleteUserDefinedTagField(userDefinedTagField* pField);

// The text that opens the message about an unrecognised field line.
extern const char* const soUserDefinedTypeLineMessage;

// Turns one field line into a field of the declared kind. nFieldIndex is the
// index of the field type the previous field line of the same tag matched
// (0 before the first). A string field pulls its further lines from the
// source; soLine then holds the last line read. Errors end the read through
// the source.
void parseUserDefinedTagTypeLine(RWCString& soLine, userDefinedTagType* pType,
                                 userDefinedTagField*& pField, int& nFieldIndex,
                                 tagLineSource& source);

#endif
