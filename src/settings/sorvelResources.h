#ifndef SORVELRESOURCES_H
#define SORVELRESOURCES_H

// The settings record: one public member per setting, in the order of the
// built-in default lines (sorvelSettings.def), the line parser, and the
// layered records loaded at start-up.

#include "rwcstring.h"
#include "filename.h"
#include "sorvelSettingsTable.h"

// C++ type of each kind token of sorvelSettings.def.
#define SORVEL_SETTING_TYPE_BOOL bool
#define SORVEL_SETTING_TYPE_INT int
#define SORVEL_SETTING_TYPE_DOUBLE double
#define SORVEL_SETTING_TYPE_TEXT RWCString
#define SORVEL_SETTING_TYPE_FILENAME FileName

class sorvelResources {
 public:
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  SORVEL_SETTING_TYPE_##kind member{};
#include "sorvelSettings.def"
#undef SORVEL_SETTING

  // Text members start empty, all others false or 0. A record is complete
  // once the built-in lines are parsed into it or a complete record is
  // assigned to it.
  sorvelResources() = default;
  sorvelResources(const sorvelResources&) = default;
  // Copies all members, in member order.
  sorvelResources& operator=(const sorvelResources&) = default;

  // Parses one settings line into *pResources. Returns when the value was
  // stored, or the line was skipped, or after a warning; every error is
  // reported on stderr and ends the process with status 1.
  static void parseResourceLine(sorvelResources* pResources, const RWCString& soResourceLine,
                                bool bSkipBlankAndCommentLines, bool bIgnoreLinesWithoutPrefix);

  // Start-up: builds the four layers and the record in force; ends the
  // process with status 1 on any error.
  static void getSorvelResources();
  static void setSorvelHome();
  static void loadDefaultResources();
  static void loadEnvVariableResources();
  static void loadUsersHomeResources();
  static void loadCurrentDirectoryResources();

  void translateSORVEL_HOMEForAllResources();
  void translateSORVEL_HOMEForOneResource(RWCString& soResource);
  void additionalChecksOnResources();

  // The listing of the settings in force as the lines of a settings file.
  RWCString soGetResources() const;

  static sorvelResources* pDefaultResources_;          // built-in lines
  static sorvelResources* pEnvVariableResources_;      // + $SORVEL_PARAMETERS file
  static sorvelResources* pUsersHomeResources_;        // + home directory's file
  static sorvelResources* pCurrentDirectoryResources_; // + current directory's file
  static sorvelResources* pCurrentResources_;          // the record in force (layer 4)
  static RWCString soSorvelHome_;                      // replaces $SORVEL_HOME
};

// Where each setting lives in the record: exactly one pointer is set, the
// one of the setting's kind. Indexed by position, parallel to
// aSorvelSettings.
struct sorvelResourceField {
  bool sorvelResources::*pb;
  int sorvelResources::*pn;
  double sorvelResources::*pd;
  RWCString sorvelResources::*pso;
  FileName sorvelResources::*pfil;
};

extern const sorvelResourceField aSorvelResourceFields[];

// The text member of a text or file-name setting (null for other kinds).
RWCString* pSorvelResourceText(sorvelResources& res, int nPosition);
const RWCString* pSorvelResourceText(const sorvelResources& res, int nPosition);

// True when the setting has the same value in both records.
bool bSameSorvelResourceValue(const sorvelResources& a, const sorvelResources& b, int nPosition);

// True when a line naming this setting may have nothing after the colon
// (the line is then accepted and changes nothing).
bool bSorvelSettingMayBeEmpty(const char* szFullName);

// State the parser's reports read; the file reader sets them.
extern RWCString soFilenameStatic;  // name of the settings file being read
extern int nCurrentLineStatic;      // number of the line being read, from 1
extern char* szLine;                // the raw line as read, NUL-terminated

#endif
