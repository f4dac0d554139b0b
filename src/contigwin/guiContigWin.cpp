// The widgets of an aligned reads window, its menus and buttons with the
// commands they call, the window's own commands (state labels, dimming,
// the show-all-tags switch, the protein translation, the plain consensus
// export) and the installation of the windows into the editor.
#include "guiContigWin.h"

#include <Xm/CascadeB.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <cstring>
#include <vector>

#include "assembly.h"
#include "colorDefaults.h"
#include "contig.h"
#include "contigWin.h"
#include "contigWinHooks.h"
#include "contigWinLabels.h"
#include "contigWinNavigationHooks.h"
#include "contigWinSettings.h"
#include "customTrack.h"
#include "filename.h"
#include "guiApp.h"
#include "phdReaderState.h"
#include "guiChangeColor.h"
#include "guiChoiceOfReadsForAlignedReads.h"
#include "contigWinInformation.h"
#include "guiGetUserDefinedTagInfo.h"
#include "guiHideSomeTagTypes.h"
#include "guiPopupTagInfo.h"
#include "guiShellPolicy.h"
#include "sorvelWindowHooks.h"
#include "guiColorText.h"
#include "guiHowToSortAlignedReads.h"
#include "guiSaveHighlightedReads.h"
#include "guiShowErrorInfoForARegion.h"
#include "guiTeditor.h"
#include "sorvel.h"
#include "tagTypes.h"
#include "vek_exception.h"

namespace {

// Casts Xt client data back to the window. Every callback in this file is registered with the
// GuiContigWin itself as its client data, so this cast holds only for those registrations.
GuiContigWin* pGui(XtPointer p) { return static_cast<GuiContigWin*>(p); }

// Dismissed or closed by the window manager while its export chooser
// waits, the window goes once the export is answered.
void closeWindow(GuiContigWin* p) {
  // The lambda captures p by value and runs ContigWin::deleteIfOK rather than deleting the
  // GuiContigWin directly. p must still point to a live window whenever guiCloseWindow runs it.
  guiCloseWindow(p->widTopLevel_, [p] { p->pContigWin_->deleteIfOK(); });
}

// ---- the menu items and buttons: each calls one operation ----

typedef void (*windowOperation)(GuiContigWin*);

// One row of a menu or button table. The label is used three ways: as the Motif widget name, as
// the key makeForm searches aButtons by, and as the text of the not-available message.
struct windowItem {
  // A label of exactly "separator" makes makeMenus create a separator widget instead of a push
  // button, so that entry never reaches cbWindowItem.
  const char* szLabel;
  windowOperation pfnOperation;  // null: the feature is not in this build
};

// Both flags live in the shared parameters, so a choice made in one window dims every window. For
// example, "Dim Low Quality" calls setDim(true, false). The global refresh then redraws every
// aligned reads window and every teditor with the new dimming.
void setDim(bool bLowQuality, bool bUnaligned) {
  sorvelParameters* pCP = pContigWinParameters();
  pCP->bDimLowQualityEndsOfReads_ = bLowQuality;
  pCP->bDimUnalignedEndsOfReads_ = bUnaligned;
  SorVel::pGlobalSorVel_->refreshAllContigWinsAndAllTeditors();
}

// A sequencing primer picked at the column where the popup menu was
// pressed.
void pickPrimerAtPopupColumn(GuiContigWin* p, bool bTopStrand, bool bWholeCloneTemplate) {
  // When the primer picker is not present, the user gets a message and nothing else happens.
  if (!gSorvelWindowHooks.pfnPickPrimer) {
    popupFeatureNotAvailable("Picking primers");
    return;
  }
  ContigWin* pWin = p->pContigWin_;
  // nPopupPixelX_ is the x pixel recorded when the popup was pressed; nColumnFromPixelX turns it
  // into a screen column. Adding the left edge gives the consensus position: a press over column 5
  // with the window's left edge at consensus 1000 picks at 1005.
  gSorvelWindowHooks.pfnPickPrimer(pWin, p->nColumnFromPixelX(p->nPopupPixelX_) + pWin->nLeftEdgeConsensusPosition_,
                                   bTopStrand, bWholeCloneTemplate);
}

// Shared by Misc "How to Sort Reads" and Sort "Sort Options and Help". The dialog is created with
// new and no pointer to it is kept here; it is told its window before createWindow builds it.
void openHowToSortDialog(GuiContigWin* p) {
  guiHowToSortAlignedReads* pDialog = new guiHowToSortAlignedReads;
  pDialog->pContigWin_ = p->pContigWin_;
  pDialog->createWindow();
}

// Null either when there is no global SorVel or when it has no assembly open. Every caller in this
// file checks the result before using it.
Assembly* pOpenAssembly() { return SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr; }

// A command of the navigation library, when this program has it.
void navigationCommand(void (*pfn)(ContigWin*), GuiContigWin* p) {
  // A null hook means the navigation library's command is absent. The user then sees the generic
  // "This search" message instead of a call.
  if (pfn)
    pfn(p->pContigWin_);
  else
    popupFeatureNotAvailable("This search");
}

// makeMenus walks each table in order, so the order of entries here is the order of the items in
// the pulldown.
const windowItem aFileMenu[] = {
    {"Export consensus sequence", [](GuiContigWin* p) { cbExportConsensus(p->pContigWin_); }},
    {"Export consensus sequence (with options)...", [](GuiContigWin* p) { p->exportConsensusWithOptions(); }},
    {"Save assembly",
     [](GuiContigWin* p) {
       bool bNotSaved = false;  // the window has no use for it
       // With no assembly open, this item does nothing and shows no message.
       if (Assembly* pAssembly = pOpenAssembly()) pAssembly->saveAssembly(bNotSaved, p->widTopLevel_);
     }},
    {"separator", nullptr},
    {"Quit sorvel", [](GuiContigWin*) { SorVel::pGlobalSorVel_->quitSorvel(); }},
};

// Navigate entries are relabelled while the menu is mapped, through widgets that makeMenus picks
// out of this table by position. Inserting, removing or reordering an entry here also means
// changing those indices.
const windowItem aNavigateMenu[] = {
    {"Low Cons/High Qual Discrep/Single Stranded/Single Subclone/Unaligned High",
     [](GuiContigWin* p) { p->pContigWin_->createMultiProblemNavigator(); }},
    {"Low consensus quality", [](GuiContigWin* p) { p->pContigWin_->createLowConsensusQualityNavigator(); }},
    {"High quality discrepancies (in aligned region)",
     [](GuiContigWin* p) { p->pContigWin_->createHighQualityDiscrepancyNavigator(false, false); }},
    {"High quality discrepancies as above, but omitting tagged compressions and G_dropouts",
     [](GuiContigWin* p) { p->pContigWin_->createHighQualityDiscrepancyNavigator(true, false); }},
    {"High quality discrepancies as above, but omitting most pads",
     [](GuiContigWin* p) { p->pContigWin_->createHighQualityDiscrepancyNavigator(true, true); }},
    {"Edits", [](GuiContigWin* p) { p->pContigWin_->createEditedNavigator(); }},
    {"Edits but not n's", [](GuiContigWin* p) { p->pContigWin_->createEditedButNotNsNavigator(); }},
    {"Tags", [](GuiContigWin* p) { p->pContigWin_->createTagsNavigator(); }},
    {"Unaligned High Quality Regions", [](GuiContigWin* p) { p->pContigWin_->createUnalignedHighQualityNavigator2(); }},
    {"Regions covered by only 1 strand and only 1 chemistry (or none at all)",
     [](GuiContigWin* p) { navigationCommand(gContigWinNavigationHooks.pfnSearchForSingleStrandedRegions, p); }},
    {"Regions covered by only 1 subclone (or none at all)",
     [](GuiContigWin* p) { navigationCommand(gContigWinNavigationHooks.pfnSearchForSingleSubcloneRegions, p); }},
    {"Search for open reading frames",
     [](GuiContigWin* p) { navigationCommand(gContigWinNavigationHooks.pfnSearchForOpenReadingFrames, p); }},
    {"Toggles feature: traces popped up when navigate to read location",
     [](GuiContigWin*) {
       // Flips the shared flag for all windows. The item's label shows the new state the next time
       // the Navigate menu is mapped and fixNavigateMenuLabels runs.
       sorvelParameters* pCP = pContigWinParameters();
       pCP->bNavigateAutomaticTracePopup_ = !pCP->bNavigateAutomaticTracePopup_;
     }},
    {"Toggles feature: all traces popped up when navigate to consensus location",
     [](GuiContigWin*) {
       // Same pattern as the trace popup toggle: the shared flag is flipped, and the label is
       // brought up to date on the next map of the menu.
       sorvelParameters* pCP = pContigWinParameters();
       pCP->bNavigateAutomaticAllTracesPopup_ = !pCP->bNavigateAutomaticAllTracesPopup_;
     }},
    {"Compare reads to reference sequence",
     [](GuiContigWin* p) { navigationCommand(gContigWinNavigationHooks.pfnCompareReadsToReference, p); }},
    {"Exons in highlighted reads", [](GuiContigWin* p) { p->pContigWin_->navigateByExonsInHighlightedReads(); }},
};

// Both entries hand the request to the ContigWin that owns this display.
const windowItem aInfoMenu[] = {
    {"Show Contig Information", [](GuiContigWin* p) { p->pContigWin_->showContigInfo(); }},
    {"Show Subclone Template Information", [](GuiContigWin* p) { p->pContigWin_->showTemplateInfo(); }},
};

// Each entry switches the meaning of base colours in this window's ContigWin.
const windowItem aColorMenu[] = {
    {"Color Means Quality And Tags", [](GuiContigWin* p) { p->pContigWin_->colorMeansQualityAndTags(); }},
    {"Color Means Edited And Tags", [](GuiContigWin* p) { p->pContigWin_->colorMeansEditedAndTags(); }},
    {"Color Means Match", [](GuiContigWin* p) { p->pContigWin_->colorMeansMatch(); }},
    {"Color Means Quality", [](GuiContigWin* p) { p->pContigWin_->colorMeansQuality(); }},
    {"Color Means Edited", [](GuiContigWin* p) { p->pContigWin_->colorMeansEdited(); }},
};

// The four entries are the four combinations of the two dim flags. makeMenus keeps their widgets
// by position 0 to 3, and fixDimMenuLabels pairs those widgets with labels.aso[0..3] in the same
// order.
const windowItem aDimMenu[] = {
    {"Dim Nothing", [](GuiContigWin*) { setDim(false, false); }},
    {"Dim Unaligned", [](GuiContigWin*) { setDim(false, true); }},
    {"Dim Low Quality", [](GuiContigWin*) { setDim(true, false); }},
    {"Dim Low Quality or Unaligned", [](GuiContigWin*) { setDim(true, true); }},
};

// The first item creates its dialog with new and hands it this window; no pointer to it is kept
// here.
const windowItem aHighlightMenu[] = {
    {"Save Highlighted Read Names to File", [](GuiContigWin* p) { (new guiSaveHighlightedReads(p))->createWindow(); }},
    {"Unhighlight All Reads in All Contigs",
     [](GuiContigWin*) {
       // Clears the highlight in every contig of the open assembly. With no assembly the loop is
       // skipped, but the refresh below still runs.
       if (Assembly* pAssembly = pOpenAssembly())
         for (int n = 0; n < pAssembly->nNumContigs(); ++n) pAssembly->pGetContig(n)->unhighlightAllReads();
       // The refresh runs for all windows, since any of them may show one of the contigs just
       // changed.
       SorVel::pGlobalSorVel_->refreshAllContigWinsAndAllTeditors();
     }},
    {"Unhighlight All Reads in Just This Contig",
     [](GuiContigWin* p) {
       // A window with no contig skips the unhighlight and only refreshes.
       if (p->pContigWin_->pContig_) p->pContigWin_->pContig_->unhighlightAllReads();
       SorVel::pGlobalSorVel_->refreshAllContigWinsAndAllTeditors();
     }},
    {"Highlight Reads with String at Cursor",
     [](GuiContigWin* p) { p->pContigWin_->maybeHighlightReadsWithStringAtCursor(); }},
    {"Remove Highlighted Reads", [](GuiContigWin* p) { p->pContigWin_->removeHighlightedReads(); }},
    {"Highlight Mates of Highlighted Reads", [](GuiContigWin* p) { p->pContigWin_->highlightMatesOfHighlightedReads(); }},
};

// Both entries act on this window's ContigWin.
const windowItem aTracksMenu[] = {
    {"Add Track", [](GuiContigWin* p) { p->pContigWin_->popupAddTrackWindow(); }},
    {"Remove Track", [](GuiContigWin* p) { p->pContigWin_->removeTrackJustMessage(); }},
};

// The first three entries pass 1, -1 and 0 to showProteinTranslation: top strand, bottom strand,
// none. makeMenus keeps their widgets by position so fixShowProteinTranslationLabels can relabel
// them.
const windowItem aMiscMenu[] = {
    {"Show Top Strand Protein Translation", [](GuiContigWin* p) { p->showProteinTranslation(1); }},
    {"Show Bottom Strand Protein Translation", [](GuiContigWin* p) { p->showProteinTranslation(-1); }},
    {"Dont Show Protein Translation", [](GuiContigWin* p) { p->showProteinTranslation(0); }},
    {"Show Error Info For Region",
     [](GuiContigWin* p) {
       // Only a window showing a contig opens the region dialog. That dialog is parented to this
       // window's shell and gets the contig pointer.
       if (p->pContigWin_->pContig_) (new guiShowErrorInfoForARegion(p->widTopLevel_, p->pContigWin_->pContig_))->display();
     }},
    {"Change Color for Discrepant Bases", [](GuiContigWin* p) { new guiChangeColor(p->pContigWin_); }},
    {"Check Primer",
     [](GuiContigWin* p) {
       // Checked at each press, so a missing checker gives the not-available message rather than a
       // call through a null pointer.
       if (gSorvelWindowHooks.pfnCheckPrimer)
         gSorvelWindowHooks.pfnCheckPrimer(p->pContigWin_);
       else
         popupFeatureNotAvailable("Check Primer");
     }},
    {"Change to X's to Left in All Reads", [](GuiContigWin* p) { p->pContigWin_->changeToXsToLeftInAllReads(); }},
    {"Change to X's to Right in All Reads", [](GuiContigWin* p) { p->pContigWin_->changeToXsToRightInAllReads(); }},
    {"Trim Consensus on Right Starting at Cursor", [](GuiContigWin* p) { p->pContigWin_->trimConsensusOnRight(); }},
    {"Add Clone End Tag with Insert to the Right", [](GuiContigWin* p) { p->pContigWin_->createCloneEndTag(true); }},
    {"Add Clone End Tag with Insert to the Left", [](GuiContigWin* p) { p->pContigWin_->createCloneEndTag(false); }},
    {"Turn On/Off User-Defined Consensus Scale Numbers",
     [](GuiContigWin* p) { p->pContigWin_->turnOnOrOffStartNumberingConsensusStartingAtUserDefinedPosition(); }},
    {"Show Uncalled Peak Info About All Reads", [](GuiContigWin* p) { p->pContigWin_->showUncalledPeakInfo(); }},
    {"Toggle Horizontal Line at Cursor", [](GuiContigWin* p) { p->pContigWin_->toggleHorizontalLineAtCursor(); }},
    {"Toggle Vertical Line at Cursor", [](GuiContigWin* p) { p->pContigWin_->toggleVerticalLineAtCursor(); }},
    {"How to Sort Reads", openHowToSortDialog},
    {"Depth of Coverage at Cursor", [](GuiContigWin* p) { p->pContigWin_->whatIsDepthOfCoverage(); }},
    {"Bam Info at Cursor", [](GuiContigWin* p) { p->pContigWin_->bamInfoAtCursor(); }},
    {"Genotype at Cursor", [](GuiContigWin* p) { p->pContigWin_->genotypeAtCursor(); }},
};

// The same ContigWin call turns sorting by quality at the cursor on with true and off with false.
const windowItem aSortMenu[] = {
    {"Turn on: Sort by Quality at Cursor Position",
     [](GuiContigWin* p) { p->pContigWin_->sortByQualityValuesAtCursor(true); }},
    {"Turn off: Sort by Quality at Cursor Position",
     [](GuiContigWin* p) { p->pContigWin_->sortByQualityValuesAtCursor(false); }},
    {"Sort Options and Help", openHowToSortDialog},
};

// These entries act on the whole program, not on this window.
const windowItem aHelpMenu[] = {
    {"Show Sorvel Version", [](GuiContigWin*) { SorVel::pGlobalSorVel_->showSorvelVersion(); }},
    {"Show Complete Documentation", [](GuiContigWin*) { showCompleteDocumentation(); }},
};

// These become the items of widPopupMenu_. Those that read nPopupPixelX_ depend on it holding the
// press position by the time an item is chosen.
const windowItem aPopupMenu[] = {
    {"Pick --> (Top Strand) Primer from Subclone (M13, plasmid) template", [](GuiContigWin* p) { pickPrimerAtPopupColumn(p, true, false); }},
    {"Pick <-- (Bottom Strand) Primer from Subclone (M13, plasmid) template", [](GuiContigWin* p) { pickPrimerAtPopupColumn(p, false, false); }},
    {"Pick --> (Top Strand) Primer from Clone (BAC, cosmid) template", [](GuiContigWin* p) { pickPrimerAtPopupColumn(p, true, true); }},
    {"Pick <-- (Bottom Strand) Primer from Clone (BAC, cosmid) template", [](GuiContigWin* p) { pickPrimerAtPopupColumn(p, false, true); }},
    {"Tell quelp to not overlap reads discrepant at this location",
     [](GuiContigWin* p) {
       // Passes the screen column under the press, as computed by nColumnFromPixelX, not a
       // consensus position.
       p->pContigWin_->tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(p->nColumnFromPixelX(p->nPopupPixelX_));
     }},
    {"Make all reads N's in this column",
     [](GuiContigWin* p) { p->pContigWin_->makeAllReadsNAtThisLocation(p->nColumnFromPixelX(p->nPopupPixelX_)); }},
    {"Tear contig at this consensus position",
     [](GuiContigWin* p) { p->pContigWin_->tearContigs(p->nColumnFromPixelX(p->nPopupPixelX_)); }},
    {"Display traces for all reads",
     [](GuiContigWin* p) { p->pContigWin_->showAllTraces(p->nColumnFromPixelX(p->nPopupPixelX_)); }},
};

// The buttons of the window, by their names.
const windowItem aButtons[] = {
    {"Search for String", [](GuiContigWin*) { SorVel::pGlobalSorVel_->searchForString(); }},
    {"Find Main Win", [](GuiContigWin*) { GuiApp::pGetGuiApp()->findTopWindow(); }},
    {"Err/10kb:", [](GuiContigWin* p) { p->pContigWin_->displayContigErrorRate(); }},
    {"<<<", [](GuiContigWin* p) { p->pContigWin_->scrollToLeftOrRightEndOfConsensus(true); }},
    {"<<", [](GuiContigWin* p) { p->pContigWin_->scrollLeftLeft(); }},
    {"<", [](GuiContigWin* p) { p->pContigWin_->scrollLeft(); }},
    {"Prev", [](GuiContigWin* p) { p->pContigWin_->navigateToNextOrPreviousItem(false); }},
    {"Next", [](GuiContigWin* p) { p->pContigWin_->navigateToNextOrPreviousItem(true); }},
    {">", [](GuiContigWin* p) { p->pContigWin_->scrollRight(); }},
    {">>", [](GuiContigWin* p) { p->pContigWin_->scrollRightRight(); }},
    {">>>", [](GuiContigWin* p) { p->pContigWin_->scrollToLeftOrRightEndOfConsensus(false); }},
    {"cursor", [](GuiContigWin* p) { p->pContigWin_->scrollToCursor(); }},
    {"Show Some Tags", [](GuiContigWin* p) { p->userPushedShowSomeTagsButton(); }},
    {"dismiss", closeWindow},
};

// widMakeItem stored the address of the windowItem in XmNuserData. Every table is a
// namespace-scope const array, so the pointer read back here stays valid for the life of the
// program.
const windowItem* pItemOfWidget(Widget w) {
  XtPointer pData = nullptr;
  XtVaGetValues(w, XmNuserData, &pData, nullptr);
  return static_cast<const windowItem*>(pData);
}

// Every item and button: its one operation inside the editor's catch
// clauses; an item of a feature not in this build says so.
void cbWindowItem(Widget w, XtPointer pClientData, XtPointer) {
  // Every item and button shares this one callback, which recovers its own table entry from the
  // widget it was called for.
  const windowItem* pItem = pItemOfWidget(w);
  GuiContigWin* p = pGui(pClientData);
  guiRunInCallbackWrapper([&] {
    // A null operation marks a feature not built in. Its label becomes the text of the message, so
    // the user sees which item it was.
    if (pItem->pfnOperation)
      pItem->pfnOperation(p);
    else
      popupFeatureNotAvailable(pItem->szLabel);
  });
}

// With no XmNlabelString given, Motif shows the widget name as the button's label, so szLabel is
// both the name and the visible text. The item passed in must have static storage, because only
// its address is kept in XmNuserData.
Widget widMakeItem(Widget parent, const windowItem& item, GuiContigWin* pThis) {
  Widget w = XtVaCreateManagedWidget(item.szLabel, xmPushButtonWidgetClass, parent, XmNuserData, &item, nullptr);
  XtAddCallback(w, XmNactivateCallback, cbWindowItem, pThis);
  return w;
}

// The Complement and Compare buttons call through their info buttons.
void cbCompareContigs(void* pGuiContigWin, void*) {
  // The client data is the GuiContigWin given to ibCompareContigs_.initialize in makeForm.
  GuiContigWin* p = static_cast<GuiContigWin*>(pGuiContigWin);
  guiRunInCallbackWrapper([p] {
    // The comparison is a hook; without it the press only explains that the feature is absent.
    if (gSorvelWindowHooks.pfnCompareContigs)
      gSorvelWindowHooks.pfnCompareContigs(p->pContigWin_);
    else
      popupFeatureNotAvailable("Compare Contigs");
  });
}

// The client data is the label text itself, which is passed straight to the not-available message.
void cbContigButtonNotAvailable(void* pLabel, void*) {
  popupFeatureNotAvailable(static_cast<const char*>(pLabel));
}

// Two protected steps: the complement, then the label, which shows the
// contig's state whether or not the complement was done.
void cbComplementContig(void* p, void*) {
  // Wrapped on its own, so an exception from complementContig is caught here and the label step
  // below still runs.
  guiRunInCallbackWrapper([p] { pGui(p)->pContigWin_->complementContig(); });
  guiRunInCallbackWrapper([p] { pGui(p)->toggleComplementContigButtonLabel(); });
}

// Registered as a pulldown map callback, so the Navigate labels are rebuilt from the current
// parameters each time the menu opens.
void cbFixNavigateMenuLabels(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pGui(p)->fixNavigateMenuLabels(); });
}
// Runs each time the Dim menu opens, marking whichever combination is currently set.
void cbFixDimMenuLabels(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pGui(p)->fixDimMenuLabels(); });
}
// Runs each time the Misc menu opens, bringing the three translation labels in line with the
// shared setting.
void cbFixShowProteinTranslationLabels(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pGui(p)->fixShowProteinTranslationLabels(); });
}

// Empties the position field without moving the view.
void cbClearConsensusPosition(Widget, XtPointer p, XtPointer) {
  XmTextSetString(pGui(p)->widGotoConsensusPos_, const_cast<char*>(""));
}

void cbGotoConsensusPosition(Widget w, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([w, p] {
    // XmTextGetString returns an allocated copy, which must be released with XtFree. A null result
    // is treated as an empty string.
    char* sz = XmTextGetString(w);
    // The text is copied into the RWCString first, so the Motif buffer can be freed before
    // userTypedInConsPos runs, even if that call throws.
    const RWCString so(sz ? sz : "");
    XtFree(sz);
    pGui(p)->pContigWin_->userTypedInConsPos(so);
  });
}

// Key and button presses on the drawing area arrive here with their XmDrawingAreaCallbackStruct.
void inputXtCb(Widget, XtPointer p, XtPointer pCallData) {
  guiRunInCallbackWrapper([p, pCallData] {
    pGui(p)->GuiInputCallback(static_cast<XmDrawingAreaCallbackStruct*>(pCallData));
  });
}

// Reports every pointer motion over the drawing area, button held or not, in drawing-area pixel
// coordinates.
void guiContigWinPointerMotionEventHandler(Widget, XtPointer p, XEvent* pEvent, Boolean*) {
  guiRunInCallbackWrapper([p, pEvent] { pGui(p)->pContigWin_->pointerMoved(pEvent->xmotion.x, pEvent->xmotion.y); });
}

// Every motion reaches every motion handler, so each looks at its button.
void guiContigWinButton1MotionXtEventHandler(Widget, XtPointer p, XEvent* pEvent, Boolean*) {
  // When both buttons are held, this handler continues the highlight and the Button2 handler
  // returns early. continueHighlight therefore runs once per motion, not twice.
  if (!(pEvent->xmotion.state & Button1Mask)) return;
  guiRunInCallbackWrapper(
      [p, pEvent] { pGui(p)->pContigWin_->continueHighlight(pEvent->xmotion.x, pEvent->xmotion.y); });
}

void guiContigWinButton2MotionXtEventHandler(Widget, XtPointer p, XEvent* pEvent, Boolean*) {
  // Acts only when button 2 is held without button 1, leaving the combined case to the Button1
  // handler.
  if (!(pEvent->xmotion.state & Button2Mask) || (pEvent->xmotion.state & Button1Mask)) return;
  guiRunInCallbackWrapper(
      [p, pEvent] { pGui(p)->pContigWin_->continueHighlight(pEvent->xmotion.x, pEvent->xmotion.y); });
}

// Runs when either popup menu is unmapped, so labels changed for one press are put back before the
// next one.
void cbResetPopupMenuLabels(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pGui(p)->resetPopupMenuLabels(); });
}

// The window manager's close request arrives here through handleWindowManagerDelete2 and takes the
// same path as the dismiss button.
void dismissXtCb(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { closeWindow(pGui(p)); });
}

void horizontalScrollBarXtCb(Widget, XtPointer p, XtPointer pCallData) {
  // The value is read from the call data before the wrapper, so the lambda captures a plain int
  // rather than the call-data pointer.
  const int nValue = static_cast<XmScrollBarCallbackStruct*>(pCallData)->value;
  guiRunInCallbackWrapper([p, nValue] {
    // The display's own record of the slider is updated before the ContigWin is told. Anything the
    // ContigWin reads back during the move then matches the widget.
    pGui(p)->horizontalScrollBar_.nValue = nValue;
    pGui(p)->pContigWin_->horizontalScrollBarMoved(nValue);
  });
}

void verticalScrollBarXtCb(Widget, XtPointer p, XtPointer pCallData) {
  const int nValue = static_cast<XmScrollBarCallbackStruct*>(pCallData)->value;
  // The vertical bar's value goes straight to the ContigWin; no copy of it is stored in the
  // display.
  guiRunInCallbackWrapper([p, nValue] { pGui(p)->pContigWin_->verticalScrollBarMoved(nValue); });
}

// Resizes of the drawing area are handled through guiResizeCallback, which checks that the area
// has an X window first.
void resizeXtCb(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pGui(p)->guiResizeCallback(); });
}

// Each expose redraws the bases and consensus through the ContigWin.
void exposureXtCb(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pGui(p)->pContigWin_->drawBasesAndConsensus(false); });
}

// Passes the RWCString's character data to setLabelString.
void setLabelOf(Widget w, const RWCString& so) { setLabelString(w, so.data()); }

// A read-only text field with no visible cursor and no keyboard traversal. It serves as a
// selectable label for the ace file and contig names.
Widget widTextField(const char* szName, Widget parent) {
  return XtVaCreateManagedWidget(szName, xmTextFieldWidgetClass, parent, XmNeditable, False,
                                 XmNcursorPositionVisible, False, XmNtraversalOn, False, nullptr);
}

}  // namespace

// ---- construction ----

GuiContigWin::GuiContigWin(ContigWin* pContigWin)
    : ContigWinDisplay(pContigWin), aPopupMenuDynamicItems_(0, "") {
  // All character geometry in the window comes from the application's one font metrics, copied
  // here before any layout that depends on them.
  GuiApp* pApp = GuiApp::pGetGuiApp();
  nCharWidth_ = pApp->nFontWidth_;
  nCharHeight_ = pApp->nFontHeight_;
  nCharAscent_ = pApp->nFontAscent_;
  nCharDescent_ = pApp->nFontDescent_;

  // XmDO_NOTHING stops Motif from destroying the shell on a window-manager close, so that close
  // goes through dismissXtCb instead. allowShellResize lets resizeContigWindow grow or shrink the
  // shell to fit.
  widTopLevel_ = XtVaCreatePopupShell("Aligned Reads", topLevelShellWidgetClass, pApp->widGetTopLevel(),
                                      XmNdeleteResponse, XmDO_NOTHING, XmNallowShellResize, True, nullptr);
  handleWindowManagerDelete2(widTopLevel_, dismissXtCb, this);
  // Escape is one of the window's keys (a user-defined key may be bound to
  // it); it never dismisses the window.
  keepEscapeForWindow(widTopLevel_);
  // The main window holds the menu bar and the form as its menu and work areas.
  widMainWindow_ = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widTopLevel_, XmNancestorSensitive,
                                           True, nullptr);
  widMenuBar_ = XmCreateMenuBar(widMainWindow_, const_cast<char*>("menubar"), nullptr, 0);
  XtManageChild(widMenuBar_);
  // The menus come before the form; neither refers to the other's widgets.
  makeMenus();
  widForm_ = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMainWindow_, XmNshadowThickness, 0,
                                     XmNborderWidth, 0, nullptr);
  // Builds every widget in the form, including widDrawingArea_, which the popup menus and the
  // resize below need.
  makeForm();

  // The colour records are made through pMakeGuiColorText; the destructor deletes the ones it
  // lists.
  makeColorRecords(pMakeGuiColorText);
  // The direction arrows are scaled to the character height. For h = 16, h2 = -8, h4 = -4 and sh =
  // 16.
  const int h = nCharHeight_;
  const short h2 = static_cast<short>(-static_cast<int>(h * 0.5));
  const short h4 = static_cast<short>(-static_cast<int>(h * 0.25));
  const short sh = static_cast<short>(h);
  // With h = 16 the reverse arrow runs (16,-8) to (16,0) to (0,-4) and back to (16,-8): a triangle
  // one character wide and half a character tall with its tip at the left. The first point is
  // repeated to close the outline.
  const XPoint aReverse[4] = {{sh, h2}, {sh, 0}, {0, h4}, {sh, h2}};
  // The mirror image of the reverse arrow: the flat side at x = 0 and the tip at x = sh, pointing
  // right.
  const XPoint aForward[4] = {{0, h2}, {0, 0}, {sh, h4}, {0, h2}};
  // The arrays are copied into the members so the drawing code can use them after the constructor
  // returns.
  std::memcpy(aReverseArrowPoints_, aReverse, sizeof(aReverse));
  std::memcpy(aForwardArrowPoints_, aForward, sizeof(aForward));

  // The consensus baseline depends on the protein translation setting, so it is set before the
  // first size is computed.
  setConsensusBaselinePixelY(pContigWinParameters()->nShowProteinTranslation_);
  // The starting size is given in characters and converted by resizeContigWindow using the font
  // metrics set above.
  resizeContigWindow(pContigWinParameters()->nAlignedReadsWindowInitialCharsWide_,
                     pContigWinParameters()->nAlignedReadsWindowInitialCharsHigh_);
  // Must follow makeForm, because both popup menus are children of widDrawingArea_.
  makePopupMenus();
  // A track row is two pixels taller than a character. Its descent is kept negated, as the name
  // says.
  nTrackRowHeight_ = h + 2;
  nTrackRowAscent_ = nCharAscent_;
  nTrackRowNegDescent_ = -nCharDescent_;
}

void GuiContigWin::makeMenus() {
  // One entry per pulldown. pfnMap, when set, is added as the pulldown's map callback to refresh
  // its labels.
  struct menu {
    const char* szName;
    const windowItem* pItems;
    size_t nItems;
    XtCallbackProc pfnMap;
  };
  const menu aMenus[] = {
      {"File", aFileMenu, XtNumber(aFileMenu), nullptr},
      {"Navigate", aNavigateMenu, XtNumber(aNavigateMenu), cbFixNavigateMenuLabels},
      {"Info", aInfoMenu, XtNumber(aInfoMenu), nullptr},
      {"Color", aColorMenu, XtNumber(aColorMenu), nullptr},
      {"Dim", aDimMenu, XtNumber(aDimMenu), cbFixDimMenuLabels},
      {"Highlight", aHighlightMenu, XtNumber(aHighlightMenu), nullptr},
      {"Tracks", aTracksMenu, XtNumber(aTracksMenu), nullptr},
      {"Misc", aMiscMenu, XtNumber(aMiscMenu), cbFixShowProteinTranslationLabels},
      {"Sort", aSortMenu, XtNumber(aSortMenu), nullptr},
      {"Help", aHelpMenu, XtNumber(aHelpMenu), nullptr},
  };
  // For each menu, a pulldown and the cascade button that opens it are made on the menu bar.
  for (const menu& m : aMenus) {
    Widget widPulldown = XmCreatePulldownMenu(widMenuBar_, const_cast<char*>(m.szName), nullptr, 0);
    // XmNsubMenuId ties the cascade to its pulldown, so pressing the title opens that menu.
    Widget widCascade = XtVaCreateManagedWidget(m.szName, xmCascadeButtonWidgetClass, widMenuBar_, XmNsubMenuId,
                                                widPulldown, nullptr);
    // Only Navigate, Dim and Misc have map callbacks, since only they show state in their labels.
    if (m.pfnMap) XtAddCallback(widPulldown, XmNmapCallback, m.pfnMap, this);
    // Motif places the menuHelpWidget cascade at the right end of the menu bar.
    if (strcmp(m.szName, "Help") == 0) XtVaSetValues(widMenuBar_, XmNmenuHelpWidget, widCascade, nullptr);
    // Collects one widget per table entry, separators included, so an index here equals the
    // entry's index in its table.
    std::vector<Widget> aItems;
    for (size_t n = 0; n < m.nItems; ++n) {
      // A separator keeps its slot in aItems, so the indices after it still line up with the
      // table.
      if (strcmp(m.pItems[n].szLabel, "separator") == 0) {
        aItems.push_back(XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, widPulldown, nullptr));
        continue;
      }
      aItems.push_back(widMakeItem(widPulldown, m.pItems[n], this));
    }
    // The indices 0, 1, 2, 8, 9, 10, 12 and 13 are positions in aNavigateMenu; a change to that
    // table's order must be mirrored here.
    if (m.pItems == aNavigateMenu) {
      widNavigateMultiProblem_ = aItems[0];
      widNavigateLowConsensusQuality_ = aItems[1];
      widNavigateHighQualityDiscrepancies_ = aItems[2];
      widNavigateUnalignedHighQuality_ = aItems[8];
      widNavigateSingleStranded_ = aItems[9];
      widNavigateSingleSubclone_ = aItems[10];
      widToggleAutomaticTracePopup_ = aItems[12];
      widToggleAutomaticAllTracesPopup_ = aItems[13];
    } else if (m.pItems == aDimMenu) {
      widDimNothing_ = aItems[0];
      widDimUnaligned_ = aItems[1];
      widDimLowQuality_ = aItems[2];
      widDimLowQualityOrUnaligned_ = aItems[3];
    } else if (m.pItems == aMiscMenu) {
      widShowTopStrandProtein_ = aItems[0];
      widShowBottomStrandProtein_ = aItems[1];
      widDontShowProtein_ = aItems[2];
    }
  }
}

// Lays out the form with Motif attachments. A widget named as another's top, left, right or bottom
// widget must already exist, so the order of creation below matches the layout.
void GuiContigWin::makeForm() {
  // The match is held in a variable outside the lambda, and the search keeps the last entry whose
  // label equals the name.
  const windowItem* pButtonItem = nullptr;
  // Each name asked for must equal an aButtons label exactly, character for character.
  auto itemNamed = [&](const char* szName) -> const windowItem& {
    for (const windowItem& item : aButtons)
      if (strcmp(item.szLabel, szName) == 0) pButtonItem = &item;
    return *pButtonItem;
  };
  // Every form button is made with traversal off, so keyboard traversal passes them by.
  auto button = [&](const char* szName) {
    Widget w = widMakeItem(widForm_, itemNamed(szName), this);
    XtVaSetValues(w, XmNtraversalOn, False, nullptr);
    return w;
  };

  // Row 1: the ace file, the contig, Show Some Tags and the position field.
  const char* szAceFile = pOpenAssembly() ? nullptr : "(no assembly open)";
  // The ace file field runs from the form's left edge to 45% of the form's width.
  widAceFileName_ = widTextField("assemblyName", widForm_);
  XtVaSetValues(widAceFileName_, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 45, nullptr);
  // With an assembly open, the field shows only the basename of its ace file; otherwise it shows
  // the placeholder.
  setAceFileLabel(szAceFile ? RWCString(szAceFile) : FileName(pOpenAssembly()->soAceFileName_).soGetBasename());
  // The contig field starts where the ace file field ends and reaches 65% of the width.
  widContigName_ = widTextField("contigName", widForm_);
  XtVaSetValues(widContigName_, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET,
                XmNleftWidget, widAceFileName_, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 65,
                nullptr);
  setContigLabel("(no contig selected)");
  // The button's bottom is tied to the contig field's bottom, and XmNrecomputeSize lets it change
  // width when setLabelOfShowSomeTagsButton changes its text.
  widShowSomeTagsButton_ = button("Show Some Tags");
  XtVaSetValues(widShowSomeTagsButton_, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widContigName_, XmNleftAttachment, XmATTACH_WIDGET,
                XmNleftWidget, widContigName_, XmNleftOffset, 10, XmNrecomputeSize, True, nullptr);
  setLabelOfShowSomeTagsButton();
  // The label's top and bottom follow the contig field, keeping row 1 one line high.
  Widget widPos = XtVaCreateManagedWidget("Pos:", xmLabelWidgetClass, widForm_, XmNtopAttachment,
                                          XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widContigName_,
                                          XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget,
                                          widContigName_, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
                                          widShowSomeTagsButton_, nullptr);
  // The clear button sits against the right edge of the form. It is created before the position
  // field because that field attaches to it.
  widClearConsensusPosButton_ = XtVaCreateManagedWidget(
      "clear", xmPushButtonWidgetClass, widForm_, XmNtraversalOn, False, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET,
      XmNtopWidget, widContigName_, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widContigName_,
      XmNrightAttachment, XmATTACH_FORM, nullptr);
  XtAddCallback(widClearConsensusPosButton_, XmNactivateCallback, cbClearConsensusPosition, this);
  // The position field stretches between the "Pos:" label and the clear button. Pressing Enter in
  // it fires the activate callback.
  widGotoConsensusPos_ = XtVaCreateManagedWidget(
      "goto consensus pos", xmTextWidgetClass, widForm_, XmNeditMode, XmSINGLE_LINE_EDIT, XmNcolumns, 8,
      XmNmarginHeight, 0, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widContigName_,
      XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widContigName_, XmNleftAttachment,
      XmATTACH_WIDGET, XmNleftWidget, widPos, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget,
      widClearConsensusPosButton_, nullptr);
  XtAddCallback(widGotoConsensusPos_, XmNactivateCallback, cbGotoConsensusPosition, this);

  // Row 2: the string search, Complement and Compare, the main window and the error rate.
  Widget widSearch = button("Search for String");
  // Row 2 starts under the ace file field at the left edge of the form.
  XtVaSetValues(widSearch, XmNalignment, XmALIGNMENT_BEGINNING, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                widAceFileName_, XmNleftAttachment, XmATTACH_FORM, nullptr);
  ibComplementContig_.initialize(widForm_, cbComplementContig, this, nullptr, "Complement Contig", true, false);
  XtVaSetValues(ibComplementContig_.widGetButton(), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widAceFileName_,
                XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widSearch, XmNleftOffset, 10, nullptr);
  // Both strings are made once and kept for swapping the Complement button's label; the destructor
  // frees them.
  xmsComplementContig_ = XmStringCreateLocalized(const_cast<char*>("Compl Cont"));
  xmsUncomplement_ = XmStringCreateLocalized(const_cast<char*>("Uncompl"));
  XtVaSetValues(ibComplementContig_.widGetButton(), XmNlabelString, xmsComplementContig_, nullptr);
  // Placed just right of the Complement button on the same row.
  ibCompareContigs_.initialize(widForm_, cbCompareContigs, this, nullptr,
                               "Compare Cont", true, false);
  XtVaSetValues(ibCompareContigs_.widGetButton(), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widAceFileName_,
                XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, ibComplementContig_.widGetButton(),
                XmNleftOffset, 10, nullptr);
  // Follows the Compare button on row 2.
  Widget widFindMain = button("Find Main Win");
  XtVaSetValues(widFindMain, XmNalignment, XmALIGNMENT_BEGINNING, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                widAceFileName_, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, ibCompareContigs_.widGetButton(),
                XmNleftOffset, 10, nullptr);
  // The button's top and bottom follow the Compare button, keeping the row even.
  widErrorRateButton_ = button("Err/10kb:");
  XtVaSetValues(widErrorRateButton_, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
                ibCompareContigs_.widGetButton(), XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget,
                ibCompareContigs_.widGetButton(), XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widFindMain,
                XmNleftOffset, 10, nullptr);
  // A read-only six-column field showing the error rate, attached out to the form's right edge.
  widErrorRate_ = XtVaCreateManagedWidget(
      "error rate", xmTextWidgetClass, widForm_, XmNeditMode, XmSINGLE_LINE_EDIT, XmNcolumns, 6, XmNmarginHeight, 0,
      XmNeditable, False, XmNtraversalOn, False, XmNcursorPositionVisible, False, XmNtopAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, ibCompareContigs_.widGetButton(), XmNbottomAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, ibCompareContigs_.widGetButton(), XmNleftAttachment,
      XmATTACH_WIDGET, XmNleftWidget, widErrorRateButton_, XmNleftOffset, 10, XmNrightAttachment, XmATTACH_FORM,
      nullptr);

  // The reads fixed at the top.
  widFixedReadsFrame_ = XtVaCreateManagedWidget(
      "fixedFrame", xmFrameWidgetClass, widForm_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      ibComplementContig_.widGetButton(), XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
      XmNshadowType, XmSHADOW_IN, nullptr);
  // Created only one pixel high; setUpFixedReadsArea takes over the area afterwards.
  widFixedReadsDrawingArea_ = XtVaCreateManagedWidget("fixedDrawing", xmDrawingAreaWidgetClass,
                                                      widFixedReadsFrame_, XmNheight, 1, nullptr);
  setUpFixedReadsArea();

  // The bottom row: dismiss on the right, the scroll buttons from the left.
  widDismissButton_ = button("dismiss");
  // Dismiss is pinned to the bottom right corner, 15 pixels in from the edge.
  XtVaSetValues(widDismissButton_, XmNbottomAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                XmNrightOffset, 15, nullptr);
  // Chains the scroll and navigation buttons left to right along the bottom edge, each attached to
  // the one before.
  Widget widPrevious = nullptr;
  for (const char* szName : {"<<<", "<<", "<", "Prev", "Next", ">", ">>", ">>>", "cursor"}) {
    Widget w = button(szName);
    XtVaSetValues(w, XmNbottomAttachment, XmATTACH_FORM, nullptr);
    if (widPrevious)
      XtVaSetValues(w, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widPrevious, nullptr);
    else
      XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, nullptr);
    // Only ">", ">>" and ">>>" begin with '>'; only those also have their top tied to the dismiss
    // button's top.
    if (szName[0] == '>')
      XtVaSetValues(w, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widDismissButton_, nullptr);
    // After the loop this holds the "cursor" button, which the message line attaches to.
    widPrevious = w;
  }
  // The message line fills the space between the last navigation button and the dismiss button. It
  // is read-only but shows a cursor.
  widMessages_ = XtVaCreateManagedWidget(
      "messages", xmTextWidgetClass, widForm_, XmNeditMode, XmSINGLE_LINE_EDIT, XmNeditable, False,
      XmNcursorPositionVisible, True, XmNmarginHeight, 0, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
      widDismissButton_, XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
      widPrevious, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, widDismissButton_, nullptr);

  // The scrolled drawing area of the bases.
  widScrolledWindow_ = XtVaCreateManagedWidget(
      "scrolled", xmScrolledWindowWidgetClass, widForm_, XmNscrollingPolicy, XmAPPLICATION_DEFINED,
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widFixedReadsFrame_, XmNbottomAttachment, XmATTACH_WIDGET,
      XmNbottomWidget, widDismissButton_, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
      nullptr);
  // With application-defined scrolling, the scroll bars only report values; the ContigWin decides
  // what to draw for them.
  widHorizontalScrollBar_ = XtVaCreateManagedWidget("scrollbar", xmScrollBarWidgetClass, widScrolledWindow_,
                                                    XmNorientation, XmHORIZONTAL, XmNminimum, 0, nullptr);
  widVerticalScrollBar_ = XtVaCreateManagedWidget("verticalScrollbar", xmScrollBarWidgetClass, widScrolledWindow_,
                                                  XmNorientation, XmVERTICAL, XmNminimum, 0, nullptr);
  // Both callbacks are registered, so the view follows the slider while it is dragged as well as
  // when it is released.
  for (const char* szCallback : {XmNvalueChangedCallback, XmNdragCallback}) {
    XtAddCallback(widHorizontalScrollBar_, szCallback, horizontalScrollBarXtCb, this);
    XtAddCallback(widVerticalScrollBar_, szCallback, verticalScrollBarXtCb, this);
  }
  // The drawing area where the bases are drawn. The expose, resize, input and motion handlers
  // below are all attached to it.
  widDrawingArea_ = XtVaCreateManagedWidget("contigwin", xmDrawingAreaWidgetClass, widScrolledWindow_, nullptr);
  XtAddCallback(widDrawingArea_, XmNresizeCallback, resizeXtCb, this);
  XtAddCallback(widDrawingArea_, XmNexposeCallback, exposureXtCb, this);
  // Keys, buttons and pointer motion over the drawing area.
  XtVaSetValues(widDrawingArea_, XmNtraversalOn, True, nullptr);
  // Traversal is switched on so the drawing area can take keyboard focus, and its input callback
  // receives key and button events.
  XtAddCallback(widDrawingArea_, XmNinputCallback, inputXtCb, this);
  // Three handlers see the same motion events; the two button handlers each filter by the button
  // state.
  XtAddEventHandler(widDrawingArea_, PointerMotionMask, False, guiContigWinPointerMotionEventHandler, this);
  XtAddEventHandler(widDrawingArea_, Button1MotionMask, False, guiContigWinButton1MotionXtEventHandler, this);
  XtAddEventHandler(widDrawingArea_, Button2MotionMask, False, guiContigWinButton2MotionXtEventHandler, this);
  // Registers the scroll bars and the drawing area as the scrolled window's parts.
  XmScrolledWindowSetAreas(widScrolledWindow_, widHorizontalScrollBar_, widVerticalScrollBar_, widDrawingArea_);
}

void GuiContigWin::makePopupMenus() {
  // The window posts the menus itself at a right-button press.
  Arg args[1];
  XtSetArg(args[0], XmNpopupEnabled, XmPOPUP_DISABLED);
  // The main popup gets one button per aPopupMenu entry.
  widPopupMenu_ = XmCreatePopupMenu(widDrawingArea_, const_cast<char*>("popup"), args, 1);
  for (const windowItem& item : aPopupMenu) widMakeItem(widPopupMenu_, item, this);
  // The fixed-reads popup gets no items here.
  widPopupMenuFixedReads_ = XmCreatePopupMenu(widDrawingArea_, const_cast<char*>("popup"), args, 1);
  // Both popups restore their labels when they close.
  XtAddCallback(widPopupMenu_, XmNunmapCallback, cbResetPopupMenuLabels, this);
  XtAddCallback(widPopupMenuFixedReads_, XmNunmapCallback, cbResetPopupMenuLabels, this);
}

GuiContigWin::~GuiContigWin() {
  // A pending scroll timer would call a window that is gone.
  stopAutomaticScrollingIfNecessary();
  // Removed before the shell is destroyed, so no expose or resize during the destruction calls
  // back into this half-destroyed object.
  XtRemoveCallback(widDrawingArea_, XmNexposeCallback, exposureXtCb, this);
  XtRemoveCallback(widDrawingArea_, XmNresizeCallback, resizeXtCb, this);
  // Destroying the shell also destroys every widget created under it.
  XtPopdown(widTopLevel_);
  XtDestroyWidget(widTopLevel_);
  // The two label strings belong to this window and are not freed anywhere else in this file.
  XmStringFree(xmsComplementContig_);
  XmStringFree(xmsUncomplement_);
  // The colour records were made for this window alone.
  for (GuiColorText* p : {pGuiColorTextScale_, pGuiColorTextScaleOnBackground_, pGuiColorTextHighlightedReadName_,
                          pGuiColorTextConsensusLabel_, pGuiColorTextEditCursor_, pGuiColorTextDirectionArrow_,
                          pGuiColorTextDirectionArrowTracesUp_, pGuiColorTextHighlight_,
                          pGuiColorTextProteinTranslation_, pGuiColorTextProteinTranslationLabels_,
                          pGuiColorTextProteinStartCodon_, pGuiColorTextProteinStopCodon_,
                          pGuiColorTextHorizontalLineAtCursor_, pGuiColorTextVerticalLineAtCursor_,
                          pGuiColorTextProteinTranslationBED_, pGuiColorTextGreen_})
    delete p;
}

// ---- the window ----

Display* GuiContigWin::pDisplay() const { return XtDisplay(widDrawingArea_); }

// The X window of the drawing area, which has none before the area is realized.
Window GuiContigWin::window() const { return XtWindow(widDrawingArea_); }

// The widget size is a Dimension, an unsigned short, widened here to int.
int GuiContigWin::nGetContigWindowPixelWidth() const {
  Dimension n = 0;
  XtVaGetValues(widDrawingArea_, XmNwidth, &n, nullptr);
  return n;
}

int GuiContigWin::nGetContigWindowPixelHeight() const {
  Dimension n = 0;
  XtVaGetValues(widDrawingArea_, XmNheight, &n, nullptr);
  return n;
}

// The sizes are cast to Dimension, so callers must pass values from 0 to 65535.
void GuiContigWin::setDrawingAreaSize(int nWidth, int nHeight) {
  XtVaSetValues(widDrawingArea_, XmNwidth, static_cast<Dimension>(nWidth), XmNheight, static_cast<Dimension>(nHeight),
                nullptr);
}

// All five values are set in one call, because Motif checks them together: the value must lie
// between the minimum and the maximum minus the slider size.
void GuiContigWin::setHorizontalScrollBar(const scrollBarValues& v) {
  XtVaSetValues(widHorizontalScrollBar_, XmNminimum, v.nMinimum, XmNmaximum, v.nMaximum, XmNvalue, v.nValue,
                XmNsliderSize, v.nSliderSize, XmNpageIncrement, v.nPageIncrement, nullptr);
}

void GuiContigWin::setVerticalScrollBar(const scrollBarValues& v) {
  XtVaSetValues(widVerticalScrollBar_, XmNminimum, v.nMinimum, XmNmaximum, v.nMaximum, XmNvalue, v.nValue,
                XmNsliderSize, v.nSliderSize, XmNpageIncrement, v.nPageIncrement, nullptr);
}

// The first call records the bar's normal shadow colours and works out the highlight shadows;
// later calls only switch between the two saved pairs.
void GuiContigWin::highlightVerticalScrollBar(bool bHighlight) {
  if (!bScrollBarColorsSaved_) {
    if (!pGuiColorTextGreen_) pGuiColorTextGreen_ = new GuiColorText("Green", "Black");
    Colormap colormap = 0;
    XtVaGetValues(widVerticalScrollBar_, XmNcolormap, &colormap, XmNtopShadowColor, &ulNormalTopShadow_,
                  XmNbottomShadowColor, &ulNormalBottomShadow_, nullptr);
    const RWCString& soColor = ColorDefaults::pGlobalColorDefaults_->soColorVerticalScrollbarScrolledDown_;
    XColor screen, exact;
    // The configured colour name is allocated in the scroll bar's own colormap. On failure the
    // exception leaves bScrollBarColorsSaved_ false, so the next call tries again.
    if (!XAllocNamedColor(XtDisplay(widVerticalScrollBar_), colormap, soColor.data(), &screen, &exact))
      throw SysRequestFailed(RWCString("Could not allocate colormap entry for color \"") + soColor + "\"." +
                             "This may be due to a spelling error in your color name.  Or this may be because "
                             "some other application is a hog.  " +
                             "If it is netscape, run netscape via netscape -install");
    Pixel ulForeground = 0, ulSelect = 0;
    // XmGetColors derives a foreground, top shadow, bottom shadow and select colour from the
    // allocated pixel. Only the two shadows are kept.
    XmGetColors(XtScreen(widVerticalScrollBar_), colormap, screen.pixel, &ulForeground, &ulHighlightTopShadow_,
                &ulHighlightBottomShadow_, &ulSelect);
    bScrollBarColorsSaved_ = true;
  }
  // Only the shadow colours change; the rest of the bar keeps its look.
  XtVaSetValues(widVerticalScrollBar_, XmNtopShadowColor, bHighlight ? ulHighlightTopShadow_ : ulNormalTopShadow_,
                XmNbottomShadowColor, bHighlight ? ulHighlightBottomShadow_ : ulNormalBottomShadow_, nullptr);
}

// XtGrabNone pops the window up without a modal grab, so other windows still take input.
void GuiContigWin::makeVisible() { XtPopup(widTopLevel_, XtGrabNone); }

void GuiContigWin::raiseWindow() {
  // A shell not yet realized has no X window, so raising is skipped until it has one.
  if (XtIsRealized(widTopLevel_)) XMapRaised(XtDisplay(widTopLevel_), XtWindow(widTopLevel_));
}

// A volume of 0 rings the bell at the display's base volume.
void GuiContigWin::ringBell() { XBell(XtDisplay(widTopLevel_), 0); }

// Motif's setters take char*, hence the const_cast; the text is not modified.
void GuiContigWin::setAceFileLabel(const RWCString& soName) {
  XmTextFieldSetString(widAceFileName_, const_cast<char*>(soName.data()));
}

void GuiContigWin::setContigLabel(const RWCString& soName) {
  XmTextFieldSetString(widContigName_, const_cast<char*>(soName.data()));
}

void GuiContigWin::showMessageLine(const RWCString& soText) {
  XmTextSetString(widMessages_, const_cast<char*>(soText.data()));
}

void GuiContigWin::displayErrorRate(const RWCString& soText) {
  XmTextSetString(widErrorRate_, const_cast<char*>(soText.data()));
}

// Complement and Compare are enabled or disabled together.
void GuiContigWin::setContigButtonsSensitive(bool bSensitive) {
  setSensitive(ibComplementContig_.widGetButton(), bSensitive);
  setSensitive(ibCompareContigs_.widGetButton(), bSensitive);
}

// The blink state is one application-wide flag, so every window's cursor blinks in step.
bool GuiContigWin::bBlinkCursorShown() const { return GuiApp::pGetGuiApp()->bBlinkOn_; }

void GuiContigWin::guiResizeCallback() {
  // Resize callbacks can arrive before the drawing area is realized; those are ignored until it
  // has an X window.
  if (XtWindow(widDrawingArea_)) pContigWin_->windowResized();
}

// ---- state labels and the window's own commands ----

void GuiContigWin::fixNavigateMenuLabels() {
  // The labels are computed from the shared parameters, so they show the same state in every
  // window.
  const navigateMenuLabels labels = getNavigateMenuLabels(pContigWinParameters());
  setLabelOf(widNavigateLowConsensusQuality_, labels.soLowConsensusQuality);
  setLabelOf(widNavigateHighQualityDiscrepancies_, labels.soHighQualityDiscrepancies);
  setLabelOf(widNavigateUnalignedHighQuality_, labels.soUnalignedHighQuality);
  setLabelOf(widNavigateSingleStranded_, labels.soSingleStranded);
  setLabelOf(widNavigateSingleSubclone_, labels.soSingleSubclone);
  setLabelOf(widToggleAutomaticTracePopup_, labels.soAutomaticTracePopup);
  setLabelOf(widToggleAutomaticAllTracesPopup_, labels.soAutomaticAllTracesPopup);
}

// Puts back the four plain labels, clearing any marker an earlier map left.
void GuiContigWin::resetDimMenuLabels() {
  setLabelOf(widDimNothing_, "Dim Nothing");
  setLabelOf(widDimUnaligned_, "Dim Unaligned");
  setLabelOf(widDimLowQuality_, "Dim Low Quality");
  setLabelOf(widDimLowQualityOrUnaligned_, "Dim Low Quality or Unaligned");
}

// After the reset, only labels starting with '>' are applied. Each entry not so marked keeps its
// plain text, so the marker never stays on an old choice.
void GuiContigWin::fixDimMenuLabels() {
  resetDimMenuLabels();
  const dimMenuLabels labels = getDimMenuLabels(pContigWinParameters());
  const Widget aw[4] = {widDimNothing_, widDimUnaligned_, widDimLowQuality_, widDimLowQualityOrUnaligned_};
  for (int n = 0; n < 4; ++n)
    if (labels.aso[n].length() > 0 && labels.aso[n][0] == '>') setLabelOf(aw[n], labels.aso[n]);
}

// Labels for the three translation choices are computed from the one shared setting and applied in
// menu order.
void GuiContigWin::fixShowProteinTranslationLabels() {
  const proteinMenuLabels labels = getProteinMenuLabels(pContigWinParameters()->nShowProteinTranslation_);
  setLabelOf(widShowTopStrandProtein_, labels.aso[0]);
  setLabelOf(widShowBottomStrandProtein_, labels.aso[1]);
  setLabelOf(widDontShowProtein_, labels.aso[2]);
}

// Without a global tag-types record, the label is the one for showing all tags.
void GuiContigWin::setLabelOfShowSomeTagsButton() {
  const tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  setLabelOf(widShowSomeTagsButton_, soShowSomeTagsLabel(pTypes ? pTypes->bShowAllTags_ : true));
}

// The flag is global, so every window's drawing changes. This window's button label is set here
// and all windows are refreshed.
void GuiContigWin::userPushedShowSomeTagsButton() {
  tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  if (pTypes) pTypes->bShowAllTags_ = !pTypes->bShowAllTags_;
  setLabelOfShowSomeTagsButton();
  SorVel::pGlobalSorVel_->refreshAllContigWinsAndAllTeditors();
}

// nWhich is 1 for the top strand, -1 for the bottom strand and 0 for none. A repeat of the current
// choice returns at once, with no refresh.
void GuiContigWin::showProteinTranslation(int nWhich) {
  sorvelParameters* pCP = pContigWinParameters();
  if (pCP->nShowProteinTranslation_ == nWhich) return;
  pCP->nShowProteinTranslation_ = nWhich;
  // Every window moves its consensus and reads for the frames.
  for (int n = 0; n < SorVel::pGlobalSorVel_->apContigWin_.length(); ++n)
    SorVel::pGlobalSorVel_->apContigWin_[static_cast<size_t>(n)]->pGuiContigWin_->setConsensusBaselinePixelY(nWhich);
  SorVel::pGlobalSorVel_->getNewContigViewsForAllContigWins();
  SorVel::pGlobalSorVel_->refreshAllContigWinsAndAllTeditors();
}

// Takes the ContigWin as a void pointer and is shared by this window's File menu item.
void cbExportConsensus(void* pVoidContigWin) {
  ContigWin* pContigWin = static_cast<ContigWin*>(pVoidContigWin);
  Assembly* pAssembly = pOpenAssembly();
  // With no assembly or no contig, the message is shown here. The exception is flagged as already
  // shown so it is not reported a second time.
  if (!pAssembly || !pContigWin->pContig_) {
    const char szText[] = "There is no contig being edited.";
    popupErrorMessage2(pContigWin->pGuiContigWin_->widTopLevel_, "%s", szText);
    InputDataError e(szText);
    e.bAlreadyShown_ = true;
    throw e;
  }
  RWCString soFilter, soProposed;
  // The file chooser's filter and proposed name are derived from the ace file name and the contig
  // name.
  getConsensusExportNames(pAssembly->soAceFileName_, pContigWin->pContig_->soGetName(), soFilter, soProposed);
  // The user may close the window while the chooser and the question wait:
  // it goes once they are answered. A window that went some other way
  // (its contig torn or joined, all windows closed) writes nothing.
  const GuiWindowInUse inUse(pContigWin->pGuiContigWin_->widTopLevel_);
  const RWCString soPath = GuiApp::popupFileSelector("Save consensus to file", soFilter.data(), soProposed.data());
  // A null path means the chooser was cancelled. A window gone while the chooser waited also stops
  // the export.
  if (soPath.isNull() || inUse.bWindowWent()) return;
  // An existing file is overwritten only after the user agrees.
  if (FileName(soPath).bFileByThisNameExists() &&
      !GuiApp::popupDecisionMessage("File %s exists.  Save anyway?", soPath.data()))
    return;
  // Checked again because the window can go while the overwrite question is open.
  if (inUse.bWindowWent()) return;
  // Writes the unpadded consensus in FASTA form, with the contig name as the record name.
  pContigWin->pContig_->writeUnpaddedSeqToFastaFile(soPath.data(), pContigWin->pContig_->soGetName().data());
}

void GuiContigWin::exportConsensusWithOptions() {
  // The options dialog is a hook; without it the item only explains that the feature is absent.
  if (gSorvelWindowHooks.pfnExportConsensusWithOptions)
    gSorvelWindowHooks.pfnExportConsensusWithOptions(pContigWin_);
  else
    popupFeatureNotAvailable("Exporting the consensus with options");
}

// ---- installation ----

namespace {

// grey70 in the colormap the drawing area draws with (the program's own
// when the default one was too full)
Pixel ulGrey70ForDrawingArea(Widget widDrawingArea) {
  // The colour is allocated in whichever colormap the drawing area uses, so the pixel suits that
  // area's drawing.
  Colormap colormap = 0;
  XtVaGetValues(widDrawingArea, XmNcolormap, &colormap, nullptr);
  XColor screen, exact;
  const Status status = XAllocNamedColor(XtDisplay(widDrawingArea), colormap, "grey70", &screen, &exact);
  // A failed allocation stops at the assertion; no fallback colour is chosen.
  VEK_ASSERT(status != 0);
  return screen.pixel;
}

// The light background changes the colours that every window draws its
// scale, label and arrows with.
void lightBackgroundForOpenWindows(GuiApp*) {
  const ColorDefaults* pColors = ColorDefaults::pGlobalColorDefaults_;
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  // With no SorVel there are no windows to change.
  if (!pSorVel) return;
  for (int n = 0; n < pSorVel->apContigWin_.length(); ++n) {
    GuiContigWin* p = static_cast<GuiContigWin*>(pSorVel->apContigWin_[static_cast<size_t>(n)]->pGuiContigWin_);
    // Each window gets its own grey pixel, since each drawing area's colormap may differ.
    const Pixel ulGrey = ulGrey70ForDrawingArea(p->widDrawingArea_);
    XtVaSetValues(p->widDrawingArea_, XmNbackground, ulGrey, nullptr);
    XtVaSetValues(p->widFixedReadsDrawingArea_, XmNbackground, ulGrey, nullptr);
    // Each replaced record is deleted and rebuilt with the new colours.
    auto replace = [](GuiColorText*& pRecord, const RWCString& soForeground, const RWCString& soBackground) {
      delete pRecord;
      pRecord = new GuiColorText(soForeground, soBackground);
    };
    replace(p->pGuiColorTextScaleOnBackground_, pColors->soColorScale_, pColors->soColorScaleBackground_);
    // The read-name record is the same object as the scale-on-background record. The destructor's
    // list omits it, so that object is deleted only once.
    p->pGuiColorTextReadName_ = p->pGuiColorTextScaleOnBackground_;
    replace(p->pGuiColorTextScale_, pColors->soColorScale_, "Black");
    replace(p->pGuiColorTextConsensusLabel_, pColors->soColorConsensusLabel_, pColors->soColorConsensusLabelBackground_);
    replace(p->pGuiColorTextDirectionArrow_, pColors->soColorSequencingDirectionArrow_, "Black");
  }
}

}  // namespace

// Fills the editor's hook tables with this GUI's windows, dialogs and colour makers.
void installContigWins() {
  installContigWinShellHooks();
  installTraceWindows();
  installTagInfoWindowHooks();
  getTagHooks().pfnAskUserForExtraTagInformation = askUserForExtraTagInformationInForm;
  gSorvelWindowHooks.pfnHideSomeTagTypes = [] { new guiHideSomeTagTypes(GuiApp::pGetGuiApp()->widGetTopLevel()); };
  // Each ContigWin gets a new GuiContigWin as its display.
  ContigWin::pfnMakeContigWinDisplay_ = [](ContigWin* p) -> ContigWinDisplay* { return new GuiContigWin(p); };
  // Closing from the core deletes the ContigWin itself through guiCloseWindow, where the window's
  // own dismiss path calls deleteIfOK instead.
  gSorvelWindowHooks.pfnCloseContigWin = [](ContigWin* p) {
    guiCloseWindow(static_cast<GuiContigWin*>(p->pGuiContigWin_)->widTopLevel_, [p] { delete p; });
  };
  // Tag colours are made with the same factory this window uses for its records.
  getTagHooks().pfnMakeGuiColorText = [](const char* szForeground, const char* szBackground) {
    return pMakeGuiColorText(szForeground, szBackground);
  };
  GuiApp::pfnLightBackgroundForOpenWindows_ = lightBackgroundForOpenWindows;
  // The new list window gets the chooser; its header holds the chooser in a unique_ptr.
  gSorvelWindowHooks.pfnShowChoiceOfReads = [](ChooseContig* pChooser) {
    (new guiChoiceOfReadsForAlignedReads(pChooser))->popup();
  };
  // a read prefix's own colour; none named: the default read-prefix colour
  getPhdReaderHooks().pfnGetReadPrefixColor = [](const RWCString& soColor) -> GuiColorText* {
    // With no GUI application there is no colour to give, so the hook returns null.
    GuiApp* pGuiApp = GuiApp::pGetGuiApp();
    if (!pGuiApp) return nullptr;
    // A null colour name gets the shared default read-prefix colour; any other name is looked up
    // in the application's per-colour records.
    return soColor.isNull() ? pGuiApp->pGuiColorTextReadPrefixDefault_ : pGuiApp->pGetGuiColorTextForReadPrefixColor(soColor);
  };
  // Track colours can be made by name or by RGB, and are released with delete through pfnFree.
  trackColorMakers& makers = getTrackColorMakers();
  makers.pfnByName = pMakeGuiColorText;
  makers.pfnByRGB = [](int nRed, int nGreen, int nBlue) { return new GuiColorText(nRed, nGreen, nBlue); };
  makers.pfnFree = [](GuiColorText* p) { delete p; };
}
