#ifndef ASSEMBLYVIEWTESTSUPPORT_H
#define ASSEMBLYVIEWTESTSUPPORT_H

// Assembly views without a display, for the tests and the benchmark: a
// screen layer of a given pixel size that records what the view draws, the
// process set-up of the editor without X (from the aligned reads window's
// tests), the messages shown to the user, and generated sample projects
// with mate pairs, tags and a planted 2 kb repeat, loaded as the editor's
// assembly.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assembly.h"
#include "baseTables.h"
#include "assemblyView.h"
#include "assemblyViewDisplay.h"
#include "headlessDisplay.h"
#include "library.h"
#include "loadSaveTestSupport.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelParameters.h"

class headlessViewDisplay : public assemblyViewDisplay {
 public:
  int nWidth_ = 1000;
  int nHeight_ = 802;
  bool bRecording_ = true;
  long nCalls_ = 0;
  std::vector<std::string> aCalls_;
  std::string soMessageLine_;
  std::string soHideOrShowTagsLabel_, soDigestLabel_, soGotoLabel_;
  std::string soContigNameField_;
  viewScrollBar horizontal_, vertical_;
  int nClickMenus_ = 0;
  int nSleeps_ = 0;
  static int nInitialWidth_;
  static int nInitialHeight_;

  explicit headlessViewDisplay(assemblyView* pView) : assemblyViewDisplay(pView) {
    nWidth_ = nInitialWidth_;
    nHeight_ = nInitialHeight_;
  }

  static std::string n(long long nValue) { return std::to_string(nValue); }
  template <class Text>
  void record(Text text) {
    ++nCalls_;
    if (bRecording_) aCalls_.push_back(text());
  }
  std::vector<std::string> aCallsStartingWith(const std::string& soStart) const {
    std::vector<std::string> a;
    for (const std::string& so : aCalls_)
      if (so.compare(0, soStart.size(), soStart) == 0) a.push_back(so);
    return a;
  }

  GuiColorText* pMakeColor(const RWCString& soForeground, const RWCString& soBackground) override {
    return pMakeHeadlessColor(soForeground, soBackground);
  }
  int nGetDrawingAreaWidth() const override { return nWidth_; }
  int nGetDrawingAreaHeight() const override { return nHeight_; }
  void popUp() override {}
  void showBusy(bool) override {}
  void windowComplete() override {}
  void raiseWindow() override { record([] { return std::string("raise"); }); }
  void setMessageLine(const RWCString& so) override { soMessageLine_ = so.data(); }
  void setHorizontalScrollBar(const viewScrollBar& bar, bool) override { horizontal_ = bar; }
  void setVerticalScrollBar(const viewScrollBar& bar, bool) override { vertical_ = bar; }
  void setMenuItemLabel(eViewMenuItem e, const RWCString& so) override {
    (e == eHideOrShowTagsItem ? soHideOrShowTagsLabel_ : e == eDigestFragmentsItem ? soDigestLabel_ : soGotoLabel_) =
        so.data();
  }
  RWCString soGetContigNameField() override { return soContigNameField_.c_str(); }
  void showClickPopupMenu() override { ++nClickMenus_; }
  void waitUntilVisibleAndSleep(int) override { ++nSleeps_; }
  void flush() override {}
  void showDocumentation(const RWCString&, int nAt) override {
    record([&] { return "documentation " + n(nAt); });
  }
  void clearDrawingArea() override { record([] { return std::string("clear"); }); }
  void fillRectangle(GuiColorText* p, bool bBackground, int x, int y, int w, int h) override {
    record([&] {
      return "fill " + soColorName(p) + (bBackground ? " bg " : " fg ") + n(x) + " " + n(y) + " " + n(w) + " " + n(h);
    });
  }
  void drawRectangle(GuiColorText* p, int x, int y, int w, int h) override {
    record([&] { return "rectangle " + soColorName(p) + " " + n(x) + " " + n(y) + " " + n(w) + " " + n(h); });
  }
  void drawLine(GuiColorText* p, int x1, int y1, int x2, int y2) override {
    record([&] { return "line " + soColorName(p) + " " + n(x1) + " " + n(y1) + " " + n(x2) + " " + n(y2); });
  }
  void drawLines(GuiColorText* p, const std::vector<viewPoint>& a) override {
    record([&] {
      std::string so = "lines " + soColorName(p);
      for (const viewPoint& point : a) so += " " + n(point.x) + "," + n(point.y);
      return so;
    });
  }
  void fillPolygon(GuiColorText* p, const std::vector<viewPoint>& a) override {
    record([&] {
      std::string so = "polygon " + soColorName(p);
      for (const viewPoint& point : a) so += " " + n(point.x) + "," + n(point.y);
      return so;
    });
  }
  void drawImageString(GuiColorText* p, bool bReverse, int x, int y, const RWCString& so) override {
    record([&] {
      return std::string("image ") + (bReverse ? "reversed " : "") + soColorName(p) + " " + n(x) + " " + n(y) + " " +
             so.data();
    });
  }
  void drawString(GuiColorText* p, int x, int y, const RWCString& so) override {
    record([&] { return "string " + soColorName(p) + " " + n(x) + " " + n(y) + " " + so.data(); });
  }
};

inline int headlessViewDisplay::nInitialWidth_ = 1000;
inline int headlessViewDisplay::nInitialHeight_ = 802;

inline headlessViewDisplay* pHeadless(assemblyView* pView) {
  return static_cast<headlessViewDisplay*>(pView->pDisplay_);
}

// The editor's process without a display, assembly views included.
inline void setUpHeadlessAssemblyViews() {
  setComplementBaseTable();
  setNumberFromBaseTable();
  setNotACGTTable();
  setUpHeadlessWindows();
  assemblyView::pfnMakeAssemblyViewDisplay_ = [](assemblyView* p) -> assemblyViewDisplay* {
    return new headlessViewDisplay(p);
  };
}

// The messages shown to the user while it lives.
class messageCatcher {
 public:
  messageCatcher() {
    pSaved_ = pfnShowMessageBox_;
    aMessages().clear();
    nNumberOfErrorWindowsCurrentlyUp = 0;
    pfnShowMessageBox_ = [](Widget, bool, const RWCString& so) { aMessages().push_back(so.data()); };
  }
  ~messageCatcher() { pfnShowMessageBox_ = pSaved_; }
  messageCatcher(const messageCatcher&) = delete;
  messageCatcher& operator=(const messageCatcher&) = delete;
  static std::vector<std::string>& aMessages() {
    static std::vector<std::string> a;
    return a;
  }
  bool bSaw(const std::string& soPart) const {
    for (const std::string& so : aMessages())
      if (so.find(soPart) != std::string::npos) return true;
    return false;
  }

 private:
  void (*pSaved_)(Widget, bool, const RWCString&) = nullptr;
};

// A generated project loaded as the editor's assembly, in its edit_dir for
// the life of the object.
class loadedProject {
 public:
  std::string soTop_, soEditDir_;
  std::unique_ptr<workIn> pHere_;
  Assembly* pAssembly_ = nullptr;

  explicit loadedProject(const std::string& soArguments) {
    setUpHeadlessAssemblyViews();
    char szTemplate[] = "/tmp/sorvelAssemblyViewXXXXXX";
    const char* sz = mkdtemp(szTemplate);
    soTop_ = sz ? sz : "";
    soEditDir_ = soMakeSampleProject(soTop_ + "/project", soArguments);
    if (soEditDir_.empty()) return;
    pHere_.reset(new workIn(soEditDir_));
    // each project reads its own libraries file
    sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
    pCP->pListOfLibraries_ = nullptr;
    pCP->bTemplateArraysNeedResetting_ = true;
    pAssembly_ = new Assembly(szSampleAce(), true, false);
    SorVel::pGlobalSorVel_->pAssembly_ = pAssembly_;
  }
  ~loadedProject() {
    SorVel* pSorVel = SorVel::pGlobalSorVel_;
    if (pSorVel->pAssemblyView_) delete pSorVel->pAssemblyView_;
    pSorVel->pAssembly_ = nullptr;
    delete pAssembly_;
    // the list of this project's libraries; the default record stays the
    // parameters' own
    sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
    if (listOfLibraries* pList = pCP->pListOfLibraries_) {
      for (int n = pList->aLibraries_.length() - 1; n >= 0; --n)
        if (pList->aLibraries_[n] == pCP->pDefaultLibrary_) pList->aLibraries_.removeAt(n);
      delete pList;
      pCP->pListOfLibraries_ = nullptr;
    }
    pHere_.reset();
    if (!soTop_.empty()) {
      int nStatus = 0;
      soRunCommand("rm -rf '" + soTop_ + "'", nStatus);
    }
  }
  loadedProject(const loadedProject&) = delete;
  loadedProject& operator=(const loadedProject&) = delete;
  bool bOk() const { return pAssembly_ != nullptr; }
};

// The generator's arguments of the projects most tests use: two scaffolds
// of three contigs with mate pairs of two libraries, planted inconsistent
// pairs, and the last contig's first 2 kb a copy of contig 1's last 2 kb.
inline const char* szMateProjectArguments() {
  return "--reads 1500 --contigs 6 --scaffolds 2 --library lib1:3000:300 --library lib2:8000:800 "
         "--inconsistent-pairs 6 --planted-repeat 2000";
}

#endif
