// The Add Track dialog.
#include "guiAddTrack.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/Scale.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <memory>
#include <vector>

#include "breakIntoShorterLines.h"
#include "contig.h"
#include "contigWin.h"
#include "contigWinSettings.h"
#include "customTrack.h"
#include "guiApp.h"
#include "guiContigWin.h"
#include "guiDialogSupport.h"
#include "guiFileSelector.h"
#include "guiQuestions.h"
#include "guiUtilities.h"
#include "popupMessages.h"
#include "trackFile.h"

namespace {

// Every callback below gets the dialog back from its client data, which is always the dialog's
// this pointer as registered in createWindow, and runs the member inside guiRunInCallbackWrapper.
guiAddTrack* pDialog(XtPointer p) { return static_cast<guiAddTrack*>(p); }

// OK may delete the dialog, so the lambda does nothing after the member call.
void cbUserPushedOK(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userPushedOK(); });
}
void cbUserPushedCancel(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userPushedCancel(); });
}
// Browse may open its own file selector; the member checks afterwards that the dialog still
// exists.
void cbUserPushedBrowse(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userPushedBrowse(); });
}
// Registered both for Return in the file field and for that field losing focus, so the examples
// follow whatever the user typed or pasted.
void cbDisplayExampleSequences(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->displayExampleSequences(); });
}
// Registered for both the scale's drag and value-changed callbacks, so the height text follows the
// slider while it moves as well as when it stops.
void cbTrackHeightScaleValueChanged(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->trackHeightScaleValueChanged(); });
}

// Asked only when the contig has no start-numbering consensus tag; a No answer ends createWindow
// before any widget is made.
const char szQuestion[] =
    "Sorvel must know the reference position of the start of this contig.  This information is missing.  Thus "
    "sorvel will assume for the purposes of the track that position 1 of the Contig corresponds to position 1 in "
    "the track file you are supplying.  Is this what you intend?  (If not, you should start over using the script "
    "fubwick.perl (which comes with sorvel) or else create a startNumberingConsensus consensus tag as described "
    "under USER-DEFINED CONSENSUS POSITIONS in README.txt which also comes with Sorvel.) (Y/N)";

// Shown in the read-only scrolled text under the position field, after being broken into shorter
// lines.
const char szWarning[] =
    "warning: if you specify an incorrect sequence name or incorrect position in the sequence, or if you provide a "
    "file for a different version of the human genome (e.g., hg18 vs hg19) than that used to create the contig, "
    "your genes/annotations will be in the wrong position.";

// A label attached only at the form's left; every caller here then passes it to
// attachLabelToTextField, which places it beside its field.
Widget widLabel(const char* szText, Widget form) {
  return XtVaCreateManagedWidget(szText, xmLabelWidgetClass, form, XmNleftAttachment, XmATTACH_FORM, nullptr);
}

// A text field the user can neither edit nor place a cursor in; every caller here passes false for
// bTraversal, so keyboard focus skips these fields too.
Widget widReadOnlyField(const char* szName, Widget form, int nColumns, bool bTraversal) {
  return XtVaCreateManagedWidget(szName, xmTextFieldWidgetClass, form, XmNcolumns, nColumns, XmNeditable, False,
                                 XmNcursorPositionVisible, False, XmNtraversalOn, bTraversal ? True : False, nullptr);
}


}  // namespace

// Every path that ends the dialog reaches here: OK after a successful read and Cancel use delete
// this, and the window manager's close is routed to Cancel.
guiAddTrack::~guiAddTrack() { destroyDialogShell(this); }

// Returns false, with no widget made, when the window shows no contig or the question is refused.
bool guiAddTrack::createWindow() {
  ContigWin* pContigWin = pGuiContigWin_->pContigWin_;
  Contig* pContig = pContigWin->pContig_;
  if (!pContig) return false;
  if (!pContig->bIsThereAStartNumberingConsensusTag()) {
    const bool bYes = bGuiGetAnswerYesNoTitled("Add Track", szQuestion);
    // The window may have closed, or shown another contig, meanwhile.
    if (!bYes || !bContigWinIsOpen(pContigWin) || pContigWin->pContig_ != pContig) return false;
  }
  // Both values come from the contig shown now; they only fill fields, and OK computes the start
  // position again rather than reading the position field.
  const RWCString soProposed = soProposedSequenceName(pContig->soGetName());
  const int nPosition = nReferencePositionOfContigStart(pContig);

  // XmDO_NOTHING keeps the window manager's close from destroying the shell directly;
  // handleWindowManagerDelete2 routes that close to cbUserPushedCancel, which deletes the dialog
  // and so its shell.
  widPopupShell_ = XtVaCreatePopupShell("Add Track", topLevelShellWidgetClass, pGuiContigWin_->widTopLevel_,
                                        XmNtitle, "Add Track", XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbUserPushedCancel, this);
  deleteDialogWithItsShell(this);
  Widget form = XtVaCreateManagedWidget("top form", xmFormWidgetClass, widPopupShell_, XmNshadowThickness, 0,
                                        XmNborderWidth, 0, nullptr);
  widOKButton_ = widBottomButton("OK", form, 10, 30, cbUserPushedOK, this);
  widCancelButton_ = widBottomButton("Cancel", form, 70, 90, cbUserPushedCancel, this);

  Widget widFileLabel = widLabel("File containing track information:", form);
  // The only field whose contents drive the example list: its activate and losing-focus callbacks
  // both refresh the examples.
  widFilenameText_ = XtVaCreateManagedWidget("filename", xmTextFieldWidgetClass, form, XmNtopAttachment,
                                             XmATTACH_FORM, XmNcolumns, 40, XmNeditable, True, nullptr);
  attachLabelToTextField(widFileLabel, widFilenameText_, 10, 10);
  XtAddCallback(widFilenameText_, XmNactivateCallback, cbDisplayExampleSequences, this);
  XtAddCallback(widFilenameText_, XmNlosingFocusCallback, cbDisplayExampleSequences, this);
  widBrowseButton_ = XtVaCreateManagedWidget(
      "Browse", xmPushButtonWidgetClass, form, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widFilenameText_,
      XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widFilenameText_, XmNbottomAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widFilenameText_, nullptr);
  XtAddCallback(widBrowseButton_, XmNactivateCallback, cbUserPushedBrowse, this);

  Widget widExamplesLabel = widLabel("Examples of sequences in this file:", form);
  widExampleSequencesText_ = widReadOnlyField("example sequences", form, 30, false);
  XtVaSetValues(widExampleSequencesText_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widFilenameText_, nullptr);
  attachLabelToTextField(widExamplesLabel, widExampleSequencesText_, 10, 10);

  Widget widSequenceLabel = widLabel("enter sequence", form);
  widSequenceText_ = XtVaCreateManagedWidget("sequence", xmTextFieldWidgetClass, form, XmNcolumns, 30,
                                             XmNeditable, True, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                                             widExampleSequencesText_, XmNtopOffset, 20, nullptr);
  attachLabelToTextField(widSequenceLabel, widSequenceText_, 10, 10);
  // Filled only when a name was proposed; the user can still change it, and OK takes whatever the
  // field then holds, even an empty name.
  if (!soProposed.isNull()) XmTextFieldSetString(widSequenceText_, const_cast<char*>(soProposed.data()));
  XtVaCreateManagedWidget("in the (above) file that", xmLabelWidgetClass, form, XmNleftAttachment, XmATTACH_WIDGET,
                          XmNleftWidget, widSequenceText_, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
                          widSequenceText_, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget,
                          widSequenceText_, nullptr);

  Widget widContigLabel = widLabel("corresponds to this contig in the Aligned Reads Window:", form);
  Widget widContigText = widReadOnlyField("contig", form, 30, false);
  XtVaSetValues(widContigText, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widSequenceText_, nullptr);
  attachLabelToTextField(widContigLabel, widContigText, 10, 10);
  XmTextFieldSetString(widContigText, const_cast<char*>(pContig->soGetName().data()));

  Widget widPositionLabel1 = XtVaCreateManagedWidget(
      "Position 1 in this Aligned Reads Window corresponds to what", xmLabelWidgetClass, form, XmNtopAttachment,
      XmATTACH_WIDGET, XmNtopWidget, widContigText, XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM, nullptr);
  Widget widPositionLabel2 = widLabel("position in the sequence in the file (above):", form);
  widPositionText_ = widReadOnlyField("position", form, 20, false);
  XtVaSetValues(widPositionText_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widPositionLabel1, nullptr);
  attachLabelToTextField(widPositionLabel2, widPositionText_, 10, 10);
  // For information only: OK computes the position again from the contig.
  XmTextFieldSetString(widPositionText_, const_cast<char*>(RWCString(static_cast<long>(nPosition)).data()));

  // Ten of the twelve slots are used.
  Arg args[12];
  int n = 0;
  XtSetArg(args[n], XmNrows, 3); ++n;
  XtSetArg(args[n], XmNcolumns, 80); ++n;
  XtSetArg(args[n], XmNeditable, False); ++n;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT); ++n;
  XtSetArg(args[n], XmNcursorPositionVisible, False); ++n;
  XtSetArg(args[n], XmNtraversalOn, False); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNtopWidget, widPositionText_); ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  // XmCreateScrolledText puts the text inside a scrolled window; the form attachments in args
  // apply to that window, the form's real child.
  Widget widInstructions = XmCreateScrolledText(form, const_cast<char*>("instructions"), args, n);
  XtManageChild(widInstructions);
  RWCString soWarning = szWarning;
  breakIntoShorterLines(soWarning, 50);
  XmTextSetString(widInstructions, const_cast<char*>(soWarning.data()));

  // Attached below XtParent of the text, the scrolled window, because that is the widget the form
  // lays out.
  Widget widScaleLabel = XtVaCreateManagedWidget(
      "Move vertical slider to change track height:", xmLabelWidgetClass, form, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, XtParent(widInstructions), XmNtopOffset, 10, XmNleftAttachment, XmATTACH_FORM, nullptr);
  // The remembered height is clamped into the scale's range of 1 to 300: 500 becomes 300, and 0 or
  // a negative value becomes 1.
  const int nHeight = std::max(1, std::min(300, pContigWinParameters()->nCustomTrackHeight_));
  widHeightScale_ = XtVaCreateManagedWidget(
      "trackHeightScale", xmScaleWidgetClass, form, XmNminimum, 1, XmNmaximum, 300, XmNvalue, nHeight,
      XmNshowValue, False, XmNtraversalOn, False, XmNorientation, XmVERTICAL, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widScaleLabel, XmNleftAttachment, XmATTACH_FORM, nullptr);
  XtAddCallback(widHeightScale_, XmNvalueChangedCallback, cbTrackHeightScaleValueChanged, this);
  XtAddCallback(widHeightScale_, XmNdragCallback, cbTrackHeightScaleValueChanged, this);
  widHeightText_ = XtVaCreateManagedWidget(
      "height", xmTextFieldWidgetClass, form, XmNcolumns, 10, XmNeditable, False, XmNcursorPositionVisible, False,
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widHeightScale_, XmNleftAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widCancelButton_, nullptr);
  // Called once by hand so the height text shows the starting value before the slider is ever
  // moved.
  trackHeightScaleValueChanged();
  XtPopup(widPopupShell_, XtGrabNone);
  return true;
}

// Copies the slider's integer value into the read-only height field as decimal text.
void guiAddTrack::trackHeightScaleValueChanged() {
  int nValue = 0;
  XmScaleGetValue(widHeightScale_, &nValue);
  XmTextFieldSetString(widHeightText_, const_cast<char*>(RWCString(static_cast<long>(nValue)).data()));
}

// The file is read with the name of the contig the window shows now, not the one the dialog was
// opened for.
void guiAddTrack::readDataFile(customTrack* pTrack) {
  readTrackFile(pTrack, pGuiContigWin_->pContigWin_->pContig_->soGetName());
}

// With no contig in the window the click is ignored and the dialog stays open.
void guiAddTrack::userPushedOK() {
  if (!pGuiContigWin_->pContigWin_->pContig_) return;
  int nHeight = 0;
  XmScaleGetValue(widHeightScale_, &nHeight);
  const RWCString soFile = soTextOfField(widFilenameText_);
  // An empty file name throws before delete this, so the dialog stays open.
  if (soFile.isNull()) throw InputDataError("You must enter a data file\n");
  const RWCString soSequence = soTextOfField(widSequenceText_);
  ContigWin* pContigWin = pGuiContigWin_->pContigWin_;
  Contig* pContig = pContigWin->pContig_;
  const int nStart = nReferencePositionOfContigStart(pContig);
  // The range covers the contig's unpadded bases from the reference start: a start of 1000 and 500
  // unpadded bases give 1000 to 1499.
  auto pTrack = std::make_unique<customTrack>(nHeight, pGuiContigWin_, FileName(soFile), soSequence, nStart,
                                              nStart + pContig->nGetUnpaddedSeqLength() - 1);
  // On a read failure the message is shown unless already shown, the unique_ptr frees the track,
  // and the dialog stays open for another try.
  try {
    readDataFile(pTrack.get());
  } catch (ExceptionBase& e) {
    if (!e.bAlreadyShown_) popupErrorMessage2(pGuiContigWin_->widTopLevel_, "%s", e.szGetMessage());
    return;
  }
  // The window takes the track only after a successful read; delete this must stay the last
  // statement, since no member may be touched after it.
  pContigWin->addTrack(pTrack.release());
  delete this;
}

void guiAddTrack::userPushedCancel() { delete this; }

// The file selector can run while the dialog is deleted, so bDialogIsAlive is checked before any
// widget is touched; a null path leaves the field as it was.
void guiAddTrack::userPushedBrowse() {
  const RWCString soPath = filePopupAndGetFilename("*", "", "%s", "Select a file in WIG or BED format");
  if (!bDialogIsAlive(this) || soPath.isNull()) return;
  XmTextFieldSetString(widFilenameText_, const_cast<char*>(soPath.data()));
  displayExampleSequences();
}

// An empty field, or the same name as last time, does nothing, so repeated focus changes don't
// reread the file. The name is recorded before the read, so a file whose read throws is not read
// again until the field changes. Names are joined by single spaces: chr1 and chr2 show as "chr1
// chr2".
void guiAddTrack::displayExampleSequences() {
  const RWCString soFile = soTextOfField(widFilenameText_);
  if (soFile.isNull() || soFile == soLastFileReadForExamples_) return;
  soLastFileReadForExamples_ = soFile;
  std::vector<RWCString> aNames;
  readFileForExampleSequences(FileName(soFile), aNames);
  RWCString soShown;
  for (size_t n = 0; n < aNames.size(); ++n) {
    if (n > 0) soShown += " ";
    soShown += aNames[n];
  }
  XmTextFieldSetString(widExampleSequencesText_, const_cast<char*>(soShown.data()));
}
