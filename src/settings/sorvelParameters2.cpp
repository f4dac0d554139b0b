// The user manual that the program carries with it, so that it can be
// shown without any file.  It is kept in pieces, one for the tables of
// contents and one per section; joined in order they give the whole text.

#include "sorvelParameters2.h"

namespace {

// Title and both tables of contents, the first piece of the manual. In a raw literal with the
// delimiter ReadMe, everything between "(" and ")ReadMe" is kept exactly as typed, so the title's
// leading spaces, the indents and the blank lines need no escapes. The only text it can never hold
// is ")ReadMe" followed by a double quote. Both lists must match the sections that follow: piece
// n+1 holds section n, so szReadMe12 holds section 11. Nothing derives these lists from the
// headings, and the piece ends with two blank lines before section 1.
const char szReadMe1[] = R"ReadMe(                        SORVEL  Version 26.0 (130828)

CONTENTS:

     1  What is new in this version
     2  Upgrading from the previous version
     3  The versions of the companion programs that are required
     4  Installing the program
     5  Installation notes for 32-bit Linux
     6  Installation notes for 64-bit Linux
     7  Installation notes for Solaris
     8  Installation notes for Mac OS X
     9  A quick tour
    10  A quick tour of the BAM viewer mode
    11  A quick tour of the editor
    12  Reading parts of a BAM file into the editor
    13  The batch features
    14  Using the automatic PCR design mode
    15  Using the report mode
    16  Features for SNP analysis
    17  Less used features
    18  Customization through settings
    19  Creating custom tag types
    20  Extending the program with a little programming
    21  Monitors and mice
    22  The ace file format
    23  A sample phd ball
    24  Time-stamp mismatches between the ace file and a read's phd file
    25  References to cite
    26  Running the base caller and the assembler
    27  What automatic finishing is
    28  Using automatic finishing
    29  Contributed software
    30  Acknowledgements


DETAILED CONTENTS:

1.  What is new in this version
      1.1)  Reading parts of BAM files
      1.2)  Searching BAM files for problems and variants
      1.3)  Custom tracks
      1.4)  Scaffold export
      1.5)  Standalone parameter editor

2.  Upgrading from the previous version
      2.1)  Settings files
      2.2)  Ace files and phd files
      2.3)  Edit history

3.  The versions of the companion programs that are required
      3.1)  trindle
      3.2)  ombry
      3.3)  quelp
      3.4)  tarvex
      3.5)  Pipeline scripts

4.  Installing the program
      4.1)  Unpacking
      4.2)  Setting SORVEL_HOME
      4.3)  Choosing the executable
      4.4)  Placing the companion programs
      4.5)  The screening-sequence files
      4.6)  Memory
      4.7)  Site settings
      4.8)  Testing the installation: starting the program
      4.9)  Testing the installation: traces
      4.10)  Testing the installation: trindle
      4.11)  Testing the installation: batch modes
      4.12)  Adapting the read-type script

5.  Installation notes for 32-bit Linux

6.  Installation notes for 64-bit Linux

7.  Installation notes for Solaris

8.  Installation notes for Mac OS X

9.  A quick tour

10.  A quick tour of the BAM viewer mode
      10.1)  What you need
      10.2)  Starting the BAM viewer
      10.3)  The reference window
      10.4)  Reads vs Reference
      10.5)  Swiping a region
      10.6)  Navigating
      10.7)  Searching for problems and variants

11.  A quick tour of the editor
      11.1)  Starting the editor
      11.2)  Opening a contig
      11.3)  Scrolling
      11.4)  Finding the main window
      11.5)  Colours
      11.6)  Dimming
      11.7)  The cursor
      11.8)  Highlighting reads
      11.9)  Sorting reads
      11.10)  Editing a read base
      11.11)  Editing the consensus
      11.12)  Changing qualities
      11.13)  Undo
      11.14)  Saving
      11.15)  Tags
      11.16)  Traces
      11.17)  Editing in the trace window
      11.18)  Complementing a contig
      11.19)  Comparing contigs
      11.20)  Tearing a contig
      11.21)  Navigation
      11.22)  Whole-assembly navigation
      11.23)  Custom navigation
      11.24)  Searching for a string
      11.25)  Information
      11.26)  Assembly view
      11.27)  Sequence matches
      11.28)  Primers
      11.29)  Adding reads
      11.30)  Removing reads
      11.31)  Miniassembly
      11.32)  Quitting

12.  Reading parts of a BAM file into the editor
      12.1)  From the BAM viewer
      12.2)  In batch
      12.3)  Large regions

13.  The batch features
      13.1)  Adding new reads
      13.2)  Adding reads with existing alignments
      13.3)  Adding an aligned sequence
      13.4)  Removing reads and contigs
      13.5)  Complementing contigs
      13.6)  Joining contigs
      13.7)  Fixing contig ends
      13.8)  Changing the consensus
      13.9)  Automatic editing
      13.10)  Tagging SNPs
      13.11)  Reducing read depth
      13.12)  Conversions to phd balls
      13.13)  Exports
      13.14)  Rewriting references
      13.15)  Listing the settings

14.  Using the automatic PCR design mode

15.  Using the report mode

16.  Features for SNP analysis
      16.1)  Genotypes
      16.2)  Searching for SNPs
      16.3)  Tagging SNPs in batch
      16.4)  SNP genomes

17.  Less used features
      17.1)  Backing out edits
      17.2)  The error rate
      17.3)  Restriction digest
      17.4)  The restriction digest in the assembly view
      17.5)  Trace display options
      17.6)  Protein translation
      17.7)  Open reading frames
      17.8)  Clone ends
      17.9)  Reads fixed at the top
      17.10)  The write lock
      17.11)  Read-only use
      17.12)  Custom tracks
      17.13)  Exporting the consensus

18.  Customization through settings
      18.1)  Listing the settings
      18.2)  The parameter editor
      18.3)  Preferences
      18.4)  Colours and fonts

19.  Creating custom tag types

20.  Extending the program with a little programming
      20.1)  Starting sorvel from a script
      20.2)  Controlling sorvel from another program
      20.3)  Custom navigation files
      20.4)  Compressed chromatograms and ace files
      20.5)  Chromatograms from an external database
      20.6)  Tags from other programs
      20.7)  User-defined consensus positions
      20.8)  Keys that call external programs and apply tags
      20.9)  Read prefixes
      20.10)  Files from other operating systems
      20.11)  Writing ace files of your own
      20.12)  The command-line options

21.  Monitors and mice

22.  The ace file format
      22.1)  AS
      22.2)  CO
      22.3)  AF
      22.4)  BS
      22.5)  RD and QA
      22.6)  CT, RT and WA

23.  A sample phd ball

24.  Time-stamp mismatches between the ace file and a read's phd file
      24.1)  Why it happens
      24.2)  What to do

25.  References to cite

26.  Running the base caller and the assembler

27.  What automatic finishing is

28.  Using automatic finishing

29.  Contributed software

30.  Acknowledgements


)ReadMe";

// Section 1. The text starts right after "(", so the string's first characters are "1.  WHAT",
// with no leading newline; a newline put there would add an empty line between the contents and
// this heading. Headings repeat the entries of the detailed contents in capitals, with the same
// numbers and two spaces after them. For example, "1.1)  READING PARTS OF BAM FILES" stands for
// "1.1)  Reading parts of BAM files". The text points at sections 10 and 12, so renumbering those
// sections means editing this piece too.
const char szReadMe2[] = R"ReadMe(1.  WHAT IS NEW IN THIS VERSION

1.1)  READING PARTS OF BAM FILES
The BAM viewer (sorvel -bamview, also -lumrak) shows BAM files
against their reference sequences without any ace file. You can
swipe a region of a reference and open it in the editor: sorvel
converts the reads of that region into a small ace file and phd
ball and starts an editor on it. See sections 10 and 12.

1.2)  SEARCHING BAM FILES FOR PROBLEMS AND VARIANTS
The BAM viewer can search the references for places of too high or
too low read depth, of many inconsistent read pairs and of many
discrepant reads. The same search runs in batch as
-findBamProblems. The settings that begin with
sorvel.BVFindProblems control it.

1.3)  CUSTOM TRACKS
The aligned reads window can show tracks read from BED and wig
files under the consensus (Info menu of the aligned reads window).

1.4)  SCAFFOLD EXPORT
-exportScaffolds writes the scaffolds of an assembly (contigs
ordered and oriented by forward/reverse pairs, joined by N's) as
FASTA or FASTQ.

1.5)  STANDALONE PARAMETER EDITOR
sorvel -editSorvelrc opens the parameter editor without loading an
assembly, so that you can write a settings file before you start.



)ReadMe";

// Section 2, on settings files, ace and phd files and the edit history. Like every section piece,
// it ends with the newline of its last line and three empty lines, four newlines in all. That puts
// three blank lines between this section and the next when the pieces are joined. The setting and
// option names it quotes are plain text, and the compiler does not tie them to the settings, so
// renaming a setting leaves this wording as it was.
const char szReadMe3[] = R"ReadMe(2.  UPGRADING FROM THE PREVIOUS VERSION

2.1)  SETTINGS FILES
Settings files of the previous version keep working. A few settings
have new names; the old names are still read and, where the meaning
changed, sorvel writes a warning that names the setting to use
instead. Run sorvel -printDefaultResources to see every documented
setting with its default and an explanation.

2.2)  ACE FILES AND PHD FILES
The ace format has not changed. Ace files written by the previous
version load as before, and the files written by this version can
be read by the previous one. The old ace format (without the AS
line) is still read; set sorvel.writeThisAceFormat to 1 if you need
to write it.

2.3)  EDIT HISTORY
If the previous version crashed, the edit history file (the ace
file name followed by ".wrk") can be replayed by this version when
you open the same ace file.



)ReadMe";

// Section 3: the companion programs and the setting that holds each one's path. Its five
// subsections match entries 3.1 to 3.5 of the detailed contents. Adding or removing one means
// changing that list in szReadMe1 as well, since the contents are typed by hand and not built from
// these headings.
const char szReadMe4[] = R"ReadMe(3.  THE VERSIONS OF THE COMPANION PROGRAMS THAT ARE REQUIRED

sorvel works together with programs of its own family. It calls
them through the shell, by the full paths given in the settings, and
reads the files they write.

3.1)  TRINDLE
The sequence comparison program. It is used to add new reads, to
find sequence matches for the assembly view, to compare contig ends
and to screen reads. Its path is sorvel.fullPathnameOfTrindle.

3.2)  OMBRY
The base caller. It is used to call bases again, for example by the
single-signal analysis and the miniassembly. Its path is
sorvel.fullPathnameOfOmbry.

3.3)  QUELP
The assembler. sorvel never calls it directly: the miniassembly and
contig-end scripts call it.

3.4)  TARVEX
The read mapper. sorvel reads its output files (-tarvex2PhdBall,
-tarvex2Ace, -compareTarvex) but never runs it.

3.5)  PIPELINE SCRIPTS
The scripts in $SORVEL_HOME/bin that add reads, fix contig ends,
reassemble and find sequence matches. Use the scripts that come with
this version.



)ReadMe";

// Section 4, installation, with twelve subsections (4.1 to 4.12) to match the contents. Example
// commands are indented four spaces and kept on their own lines; the literal keeps them as typed,
// so the indent is what sets them apart from the prose. Subsection 4.7 refers to section 18, so a
// change in section numbering must be followed here. $SORVEL_HOME is literal text, since a raw
// string does no substitution of its own.
const char szReadMe5[] = R"ReadMe(4.  INSTALLING THE PROGRAM

4.1)  UNPACKING
Unpack the distribution into a directory of its own, for example
/usr/local/genome/sorvel. This directory is SORVEL_HOME. It holds
bin (the program and its scripts), lib (screening sequences and
other data) and this documentation.

4.2)  SETTING SORVEL_HOME
Set the environment variable SORVEL_HOME to that directory in the
login file of every user, for example
    setenv SORVEL_HOME /usr/local/genome/sorvel
or, for sh and bash,
    export SORVEL_HOME=/usr/local/genome/sorvel
Settings that name files may contain $SORVEL_HOME; it is replaced by
this directory when sorvel starts.

4.3)  CHOOSING THE EXECUTABLE
The distribution holds one executable per kind of machine. Copy the
one for your machine to $SORVEL_HOME/bin/sorvel and put
$SORVEL_HOME/bin on every user's PATH.

4.4)  PLACING THE COMPANION PROGRAMS
Put trindle, ombry and quelp into $SORVEL_HOME/bin, or set
sorvel.fullPathnameOfTrindle and sorvel.fullPathnameOfOmbry to
where they are.

4.5)  THE SCREENING-SEQUENCE FILES
Primers are screened against the files named by
sorvel.primersSubcloneFullPathnameOfFileOfSequencesForScreening and
sorvel.primersCloneFullPathnameOfFileOfSequencesForScreening (by
default in $SORVEL_HOME/lib/screenLibs). Put your own vector
sequences there.

4.6)  MEMORY
sorvel holds the whole assembly in memory, about twice the size of
the ace file plus the phd data. A large project needs a machine with
enough memory; when memory runs out sorvel says so and stops the
action that needed it.

4.7)  SITE SETTINGS
Put settings for your whole site into one file and set the
environment variable SORVEL_PARAMETERS to its name (see section 18).

4.8)  TESTING THE INSTALLATION: STARTING THE PROGRAM
Go to the edit_dir of the sample project in
$SORVEL_HOME/sampleProject and type
    sorvel
The ace file chooser opens. Choose the newest ace file. The main
window shows the list of contigs.

4.9)  TESTING THE INSTALLATION: TRACES
Open a contig, click the middle mouse button on a read: its traces
must appear. If they do not, check that chromat_dir holds the
chromatograms.

4.10)  TESTING THE INSTALLATION: TRINDLE
Push "Add New Reads" in the main window and add a read of the
sample project. If it fails, the path of trindle is wrong.

4.11)  TESTING THE INSTALLATION: BATCH MODES
Type
    sorvel -ace <ace file> -autoReport
in edit_dir. The report must be written without errors.

4.12)  ADAPTING THE READ-TYPE SCRIPT
The type of a read (forward, reverse, walk, PCR end) is taken from
the primer item of its phd file or from its name. If your read names
follow other rules than the sample project's, adapt the naming rules
of your base-calling pipeline so that the types come out right.
sorvel warns while loading when too many reads look like walks
(sorvel.checkIfTooManyWalks).



)ReadMe";

// Section 5, notes for 32-bit Linux. Sections 5 to 8 have no subsections, which matches their bare
// entries in the detailed contents. Section 6 builds on this one ("Everything said for 32-bit
// Linux applies"), so moving or dropping this section changes the meaning of the next.
const char szReadMe6[] = R"ReadMe(5.  INSTALLATION NOTES FOR 32-BIT LINUX

Use the executable for 32-bit Linux. The kernel must be at least
version 2.4.2; sorvel checks this when it starts. Motif (libXm) and
the X libraries must be installed. If keys such as the arrow keys do
not work, the X keysym database is missing: sorvel sets XKEYSYMDB to
the first of sorvel.maybeXKEYSYMDBPath and
sorvel.maybeXKEYSYMDBPath2 that exists.



)ReadMe";

// Section 6, notes for 64-bit Linux. It is short and refers to section 5 without repeating it. Its
// trailing three blank lines are the same as every other section's, so the joined text keeps an
// even gap whatever the length of a piece.
const char szReadMe7[] = R"ReadMe(6.  INSTALLATION NOTES FOR 64-BIT LINUX

Use the executable for 64-bit Linux. Everything said for 32-bit
Linux applies. The program can hold larger assemblies in memory on
a 64-bit machine.



)ReadMe";

// Section 7, notes for Solaris. Each piece is its own array of const char sized by its
// initializer, so sizeof gives its length plus one for the terminating zero. A piece can be
// lengthened or shortened without touching any declared size.
const char szReadMe8[] = R"ReadMe(7.  INSTALLATION NOTES FOR SOLARIS

Use the executable for Solaris. The X and Motif libraries of the
system are used. Put the companion programs for Solaris into
$SORVEL_HOME/bin.



)ReadMe";

// Section 8, notes for Mac OS X. The pieces are defined in an unnamed namespace, so their names
// are visible only in this file; the table aszReadMe at the end is the only way other code reaches
// them.
const char szReadMe9[] = R"ReadMe(8.  INSTALLATION NOTES FOR MAC OS X

Install an X server and Motif (OpenMotif) first. Start the X server
before sorvel and run sorvel from an X terminal. Use the executable
for Mac OS X.



)ReadMe";

// Section 9, which introduces the two tours in sections 10 and 11. It calls them "the first" (the
// BAM viewer) and "the second" (the editor), so swapping the order of those sections also means
// rewording this piece.
const char szReadMe10[] = R"ReadMe(9.  A QUICK TOUR

The two tours that follow show the program step by step. The first
shows the BAM viewer, which looks at reads mapped to a reference.
The second shows the editor with the sample project: scrolling,
colours, editing, tags, traces, navigation and the assembly view.
Work through them with the sample project in front of you: each step
says what to click and what you should see.



)ReadMe";

// Section 10, the tour of the BAM viewer. Its command in 10.2 shows the option names on one
// indented line. In 10.7, the bracketed line repeats the name of the search dialog and what it
// needs; the brackets are plain characters of the text. The settings are quoted with their sorvel.
// prefix. The text sends readers to -printDefaultResources (section 2.1) to look them up.
const char szReadMe11[] = R"ReadMe(10.  A QUICK TOUR OF THE BAM VIEWER MODE

10.1)  WHAT YOU NEED
One or more sorted and indexed BAM files (each with its ".bai"
index) and the FASTA files of the reference sequences the reads were
mapped to. List the BAM files in a file of file names, one per line,
and the reference files in another.

10.2)  STARTING THE BAM VIEWER
Type
    sorvel -bamview -bamFilesFOF bams.fof -referenceFOF refs.fof
(or give one BAM file with -bamFile). No ace file is needed. The
reference list window opens with one line per reference sequence.

10.3)  THE REFERENCE WINDOW
Double-click a reference to open its window. It shows the read
depth along the reference and the places where reads disagree with
it at high quality (sorvel.BVHighQualityDiscrepancyMinimum). The
reference is scanned in pieces of
sorvel.BVSubregionSizeForDiscrepancies bases.

10.4)  READS VS REFERENCE
The "Reads vs Reference" window shows the reads along the
reference; its width is sorvel.BVReadsInReferenceWindowWidth.

10.5)  SWIPING A REGION
Drag the mouse over a region of the reference window. A dialog asks
what to do with the region: open it in the editor. sorvel converts
the reads of the region into an ace file and phd ball (as -bam2Ace
does) and starts a new editor on them. When the editor has loaded
the region its temporary files are removed
(sorvel.BVCleanUpAfterStartingSorvel).

10.6)  NAVIGATING
Give -nav with a navigation file to open a navigator that steps from
one listed place to the next.

10.7)  SEARCHING FOR PROBLEMS AND VARIANTS
The button "Search for Problems/Variants" opens the problem search.
[SEARCH FOR PROBLEMS/VARIANTS] (needed: the BAM files and their
references, as for the BAM viewer)
The search looks at every reference and lists the places that match
the criteria you choose: read depth above
sorvel.BVFindProblemsDepthOfCoverageAboveThisNumber or below
sorvel.BVFindProblemsDepthOfCoverageBelowThisNumber; many
inconsistent reads (mates missing, wrongly oriented or too far
away); and a high rate of discrepant reads, which finds SNPs and
small indels. Reads of low average quality can be ignored. The
places found are shown in a navigator; double-click one to go there,
then swipe it to open it in the editor. The batch mode
-findBamProblems runs the same search and writes the places to the
file given with -nav.



)ReadMe";

// Section 11, the tour of the editor, with the most subsections (11.1 to 11.32). Quoted button and
// menu labels sit in plain double quotes; in a raw literal these need no backslash, which would
// otherwise appear in the text itself. The example in 11.14 shows how saved versions are numbered:
// project.fasta.screen.ace.2 is followed by .ace.3. Subsection 11.23 points to section 20.
const char szReadMe12[] = R"ReadMe(11.  A QUICK TOUR OF THE EDITOR

11.1)  STARTING THE EDITOR
Go to the project's edit_dir and type sorvel. Choose an ace file in
the chooser, or give it on the command line with -ace. The main
window lists the contigs with their numbers of reads and bases.

11.2)  OPENING A CONTIG
Double-click a contig in the "Contig List", or select it and push
"Show Contig". The aligned reads window opens: the consensus on top,
the reads under it, each with its name on the left.

11.3)  SCROLLING
Use the scroll bar at the bottom, or the buttons "<" and ">" and
the arrow keys when the cursor is in the window. When you drag a
selection past the edge of the window it scrolls by itself.

11.4)  FINDING THE MAIN WINDOW
"Find Main Win" brings the main window to the front.

11.5)  COLOURS
Bases are shown in upper case when their quality is good and in
lower case when it is poor. The Color menu chooses what the
background colour of a base means: "Color Means Quality" (darker is
worse), "Color Means Edited", "Color Means Match" (bases that
disagree with the consensus stand out), and combinations with tags.

11.6)  DIMMING
The Dim menu dims the unaligned or low-quality ends of the reads,
so that the aligned, good parts stand out.

11.7)  THE CURSOR
Click the left mouse button on a base to put the edit cursor there.
"Pos:" shows the padded and unpadded consensus position.

11.8)  HIGHLIGHTING READS
The Highlight menu marks reads in colour: the reads with the string
at the cursor, the mates of highlighted reads, or the reads listed in
a file (sorvel.highlightedReadsFile). Highlighted reads can be
removed from the contig in one step.

11.9)  SORTING READS
"How to Sort Reads" decides the order of the reads: by position, by
name, by a file of names
(sorvel.showReadsInAlignedReadsWindowOrderedByThisFile), or by
quality or base at the cursor.

11.10)  EDITING A READ BASE
Put the cursor on a read base and type the new base; type "*" to make
it a pad. The new base gets an edited quality and an "edit" tag.
Edits go to the edit history file at once.

11.11)  EDITING THE CONSENSUS
With the cursor on the consensus, typing a base overstrikes the
consensus base. When no read has that base at that column, sorvel
asks "Are you sure?" first (sorvel.okToAskIfSureWhenOverstrikingConsensus).

11.12)  CHANGING QUALITIES
Select bases by dragging the left mouse button, then use the popup
menu (right mouse button) to raise or lower their qualities.

11.13)  UNDO
"Undo Edit..." in the main window lists the edits since the assembly
was last saved; you can undo them one by one, newest first.

11.14)  SAVING
"Save assembly" writes a new version of the ace file, with the next
number (for example project.fasta.screen.ace.2 becomes .ace.3). The
old version is never overwritten.

11.15)  TAGS
Select a region with the left mouse button and choose a tag type from
the popup menu. Tags on reads are saved in the phd files, tags on
the consensus in the ace file. Click on a tag to see its type, its
source and its comment. "Show Some Tags" hides and shows tag types.

11.16)  TRACES
Click the middle mouse button on a read to see its traces (the
chromatogram) in the trace window, aligned to the aligned reads
window. Several reads can be shown at once
(sorvel.maximumNumberOfTracesShown). "Display traces for all reads"
in the popup menu shows the traces of every read at the cursor.

11.17)  EDITING IN THE TRACE WINDOW
Bases can be edited in the trace window too; the edit appears in
both windows.

11.18)  COMPLEMENTING A CONTIG
"Compl Cont" shows the contig from the other strand. The contig is
saved complemented.

11.19)  COMPARING CONTIGS
"Compare Cont" aligns this contig with another and shows where they
agree; from there you can join them.

11.20)  TEARING A CONTIG
"Tear contig at this consensus position" in the popup menu splits
the reads of the contig at the cursor into two contigs.

11.21)  NAVIGATION
The Navigate menu finds problems and steps through them in a
navigator window: low consensus quality, high-quality discrepancies,
edits, tags, unaligned high-quality regions and regions covered by
only one subclone. Push "Next" and "Prev" to go from one problem to
the next.

11.22)  WHOLE-ASSEMBLY NAVIGATION
The main window's Navigate menu searches the whole assembly: tags in
all contigs, editable low-quality regions, high-quality discrepancies
in all reads, highly discrepant positions, depth of coverage,
questionable consensus bases and SNPs.

11.23)  CUSTOM NAVIGATION
A custom navigation file lists places of your own; open it with
"Custom Navigation" or with -nav on the command line (see section
20).

11.24)  SEARCHING FOR A STRING
"Search for String" looks for a sequence in the consensus or in the
reads, exactly or with mismatches
(sorvel.inexactSearchForStringMaxPerCentMismatch).

11.25)  INFORMATION
The Info menus show contig information, subclone templates, the
reads' chemistries, libraries and template insert sizes, the error
estimate of the contig ("Err/10kb:") and the current settings.

11.26)  ASSEMBLY VIEW
The assembly view (button "Assembly View" of the main window) shows
the whole assembly at once: every contig as a line, its read depth,
the forward/reverse pairs that link contigs and those that are
inconsistent, sequence matches (repeats) between and within contigs,
and chosen tags. Contigs are grouped into scaffolds. Zoom with the
zoom buttons and point at an item with the mouse to see what it is;
click on a contig to open it. What the view shows is chosen in its
"What to Show" dialog and by the settings that begin with
sorvel.assemblyView. Inconsistent pairs that are confirmed by several
other pairs point at mis-assemblies; gap-spanning pairs tell you
which contig ends belong together.

11.27)  SEQUENCE MATCHES
Sequence matches come from the file named after the ace file with
".aview" added, which the script
sorvel.assemblyViewFindSequenceMatchesForSorvelScript writes. A
match between two contig ends suggests a join: pick it and sorvel
opens both contigs for comparison.

11.28)  PRIMERS
Put the cursor where a new read should begin and choose "pick
primer" from the popup menu. sorvel lists the acceptable primers with
their melting temperatures and the templates to use. "Check Primer"
tests a primer of your own. PCR primers are picked the same way for a
region to amplify.

11.29)  ADDING READS
"Add New Reads" adds reads that you list by name to the assembly:
trindle aligns them to the consensus and sorvel places them.

11.30)  REMOVING READS
"Remove Reads" takes the reads you list out of their contigs; what
happens to them depends on sorvel.removeReadsWhatToDoWithReads.

11.31)  MINIASSEMBLY
"Miniassembly" reassembles the reads of chosen contigs with quelp
and shows the result.

11.32)  QUITTING
"Quit Sorvel" asks whether to save when there are unsaved edits.



)ReadMe";

const char szReadMe13[] = R"ReadMe(12.  READING PARTS OF A BAM FILE INTO THE EDITOR

12.1)  FROM THE BAM VIEWER
Swipe a region in the BAM viewer (section 10) and open it in the
editor.

12.2)  IN BATCH
    sorvel -bam2Ace -bamFile reads.bam -regionsFile regions.txt
        -newAceFile region.ace -dir regionDir
converts the reads of the listed regions into an ace file and a phd
ball. Regions closer than sorvel.bam2AceCoalesceRegionsIfThisClose
are made into one contig. The reference is the consensus; reads are
padded where they have insertions. With sorvel.bam2AceShallowerDepth
the read depth is reduced while converting. Then open the new ace
file with sorvel -ace region.ace in the directory given with -dir.

12.3)  LARGE REGIONS
Regions are converted in pieces of sorvel.bam2AceSubregionSize bases
that overlap by sorvel.bam2AceSubregionOverlapSize. sorvel warns when
a region holds more than sorvel.bam2AceWarnUsersAfterThisNumberOfReads
reads.



)ReadMe";

// Section 13, the batch features. Its opening paragraph gives the exit statuses, 0 on success and
// 1 on failure, and the log file naming. Each subsection then names one or more run-mode words.
// There are fifteen subsections, matching entries 13.1 to 13.15 in the contents.
const char szReadMe14[] = R"ReadMe(13.  THE BATCH FEATURES

Each batch feature is chosen by one run-mode word on the command
line. It opens no window, writes its messages to a log file named
after the ace file with the date and time and ".out" (listed in
auto.fof), and ends with status 0 when it succeeds and status 1 when
it fails. A batch feature that writes a new ace file takes its name
from -newAceFile.

13.1)  ADDING NEW READS
    sorvel -ace old.ace -addNewReads readsFile -newAceFile new.ace
adds the reads listed in readsFile (their phd files must exist). The
reads are aligned to the consensus with trindle and placed where they
match. What happens to a read that matches nowhere is set by
sorvel.addNewReadsPutReadIntoItsOwnContig.

13.2)  ADDING READS WITH EXISTING ALIGNMENTS
-addReads adds reads whose alignments are already in alignment
files; -addNewReadsFromPhdBall adds reads listed with -readsList from
a phd ball; -selectRegions adds only the reads of chosen regions.

13.3)  ADDING AN ALIGNED SEQUENCE
-addAlignedSequence adds a sequence from a FASTA file as a read, with
the quality sorvel.addAlignedSequenceQualityOfBases.

13.4)  REMOVING READS AND CONTIGS
-removeReads takes the reads listed in a file out of the assembly;
-removeContigs removes whole contigs.

13.5)  COMPLEMENTING CONTIGS
-complementContigs complements the contigs listed in a file.

13.6)  JOINING CONTIGS
-makeJoins joins the contigs named in a file of sequence matches.

13.7)  FIXING CONTIG ENDS
-fixContigEnds reassembles the reads at the contig ends listed with
-contigEndsFOF and joins the new pieces on.

13.8)  CHANGING THE CONSENSUS
-changeConsensus applies a list of consensus changes; -fixConsensus
recalculates the consensus of every contig and tags each changed
base "automatedEdit".

13.9)  AUTOMATIC EDITING
-autoEdit edits the consensus where the reads agree, marks clone
ends and tags problem regions (settings sorvel.autoEdit...).

13.10)  TAGGING SNPS
-tagSNPs puts tags on the SNPs listed in a file.

13.11)  REDUCING READ DEPTH
-shallowerDepth keeps only enough reads to reach
sorvel.shallowerDepthTargetDepth everywhere.

13.12)  CONVERSIONS TO PHD BALLS
-sff2PhdBall converts 454 SFF files, -solexa2PhdBall FASTQ files,
-tarvex2PhdBall read-mapper output and -sam2Trindle SAM alignments.
-phdBall2Fasta writes the reads of a phd ball as FASTA or FASTQ.
-testReadPhdBall checks that a phd ball can be read.

13.13)  EXPORTS
-exportScaffolds writes the scaffolds as FASTA or FASTQ. The main
window's "Write all contigs to fasta file" writes each contig's
consensus.

13.14)  REWRITING REFERENCES
-rewriteReference writes new reference sequences from edited ace
files of regions of them.

13.15)  LISTING THE SETTINGS
-printDefaultResources writes every documented setting with its
default and an explanation.



)ReadMe";

// Section 14, the automatic PCR design mode: a single paragraph with one indented command. A
// section without subsections has only its top line in the detailed contents, so adding a
// subsection here means adding an indented 14.1 entry there.
const char szReadMe15[] = R"ReadMe(14.  USING THE AUTOMATIC PCR DESIGN MODE

    sorvel -ace project.ace -autoPCRAmplify regionsFile
designs PCR primer pairs for every region listed in regionsFile
(one region per line: contig and the positions to amplify). For each
region sorvel looks for primers on both sides, checks melting
temperatures, self-matches, primer dimers and matches elsewhere in
the assembly, and reports the best pairs. False products larger than
sorvel.autoPCRAmplifyFalseProductsOKIfLargerThanThis are accepted.
The output begins with the settings in force.



)ReadMe";

// Section 15, the report mode. It names only the prefix sorvel.autoReportPrint, not each setting,
// so settings added under that prefix need no change here.
const char szReadMe16[] = R"ReadMe(15.  USING THE REPORT MODE

    sorvel -ace project.ace -autoReport
writes a report about the assembly without opening a window. The
settings that begin with sorvel.autoReportPrint choose what it
holds: assembly summary, scaffolds, high-quality discrepancies,
low-quality regions, single-subclone and single-strand regions,
linking and inconsistent pairs, potential joins and genotypes.
Turn on the parts you need in your settings file.



)ReadMe";

const char szReadMe17[] = R"ReadMe(16.  FEATURES FOR SNP ANALYSIS

16.1)  GENOTYPES
"Genotype at Cursor" in the aligned reads window calls the genotype
at the cursor column and explains the call. The report mode does it
for all positions (sorvel.autoReportCalculateGenotypes).

16.2)  SEARCHING FOR SNPS
"Search for SNPs" in the main window's Navigate menu lists candidate
SNPs for the navigator.

16.3)  TAGGING SNPS IN BATCH
-tagSNPs tags the SNPs of a file of SNP reads.

16.4)  SNP GENOMES
-snpGenome, -diffChromosomes and -geneClassifications work with
chromosomes annotated with SNPs and with gene models.



)ReadMe";

// Section 17, less used features, with thirteen subsections. 17.4 follows from 17.3: it only makes
// sense after the digest described there. 17.12 gives the detail of the custom tracks announced in
// 1.3.
const char szReadMe18[] = R"ReadMe(17.  LESS USED FEATURES

17.1)  BACKING OUT EDITS
"Undo Edit..." undoes edits back to the last save. To go further
back, open an older numbered version of the ace file.

17.2)  THE ERROR RATE
"Err/10kb:" shows the expected number of errors in 10,000 bases of
the consensus, from its qualities. "Show Error Info For Region" gives
it for a selected region.

17.3)  RESTRICTION DIGEST
"Digests" in the main window digests contigs with restriction
enzymes in the computer and shows the fragments on a virtual gel,
beside the fragments you measured on a real gel
(sorvel.restrictionEnzymesActualFragmentsFile). Choose the enzymes
and contigs in the set-up dialog; the clone's vector
(sorvel.defaultVectorPathnameForRestrictionFragments) is digested
with the insert. A fragment of the virtual digest that has no
partner on the real gel points at a mis-assembly: the digest's
problem navigator lists such places and scrolls to them.

17.4)  THE RESTRICTION DIGEST IN THE ASSEMBLY VIEW
With sorvel.assemblyViewShowRestrictionDigestCutSites the cut sites
of the digest are drawn in the assembly view too.

17.5)  TRACE DISPLAY OPTIONS
Traces are scaled to the window automatically
(sorvel.automaticallyScaleTraces); the bases called by the
sequencing machine can be shown under the ombry bases
(sorvel.showABIBasesInTraceWindow).

17.6)  PROTEIN TRANSLATION
The Misc menu shows the protein translation of the top or bottom
strand under the consensus.

17.7)  OPEN READING FRAMES
"Search for open reading frames" lists the open reading frames of
the contig.

17.8)  CLONE ENDS
"Add Clone End Tag with Insert to the Right" (or Left) marks where
the clone's insert ends.

17.9)  READS FIXED AT THE TOP
Reads can be fixed at the top of the window so that they stay in
view while you scroll.

17.10)  THE WRITE LOCK
When several people work on one project, set
sorvel.onlyAllowOneReadWriteSorvelAtATime to true. The first sorvel
that opens the project for editing holds the file
".sorvel_write_lock_do_not_delete"; a second one stops. Use
-read_only to look at a project that someone else is editing.

17.11)  READ-ONLY USE
sorvel -read_only opens the assembly so that nothing can be saved
and no edit history is written.

17.12)  CUSTOM TRACKS
"Add Track" in the Tracks menu of the aligned reads window shows a
BED or wig file as a track under the consensus (for example genes or
conservation scores); "Remove Track" takes it away. Its height is
sorvel.customTrackHeight.

17.13)  EXPORTING THE CONSENSUS
"Export consensus sequence" writes the consensus of the contig as
FASTA; "Export consensus sequence (with options)..." lets you choose
the region, padded or unpadded bases and the qualities.



)ReadMe";

// Section 18, customization through settings. Its first paragraph gives the order in which
// settings are read, each overriding the one before. The order is: built-in defaults, the file
// named by SORVEL_PARAMETERS, .sorvelrc in the home directory, then .sorvelrc in the current
// directory. Subsection 4.7 sends the reader here for site settings, so this number is tied to
// that cross-reference.
const char szReadMe19[] = R"ReadMe(18.  CUSTOMIZATION THROUGH SETTINGS

Every setting is a line "sorvel.name: value". sorvel reads the
built-in defaults first, then, each overriding the one before, the
file named by the environment variable SORVEL_PARAMETERS (for your
site), .sorvelrc (or sorvelrc) in your home directory and .sorvelrc
(or sorvelrc) in the current directory (the project's edit_dir). A
wrong line stops sorvel with a message that names the file and the
line.

18.1)  LISTING THE SETTINGS
sorvel -printDefaultResources lists every documented setting with
its default and explanation; "Show Current Sorvel Parameters" in the
Info menu shows the values in force.

18.2)  THE PARAMETER EDITOR
"Edit Sorvel/Pelorun Parameters" in the Options menu (or sorvel
-editSorvelrc) shows every documented setting in a window. Values
that differ from the defaults are coloured. Save writes the values
that differ from the defaults into the file you choose; they take
effect when sorvel starts again. The "?" button of each row explains
the setting.

18.3)  PREFERENCES
"General Preferences" and "Primer Picking Preferences" in the Options
menu change some settings at once, for the running program only.

18.4)  COLOURS AND FONTS
Colours are settings too (sorvel.color...). sorvel can also take X
resources for its windows.



)ReadMe";

// Section 19, creating custom tag types: one paragraph with no subsections. It names
// sorvel.fileOfTagTypes as the file that lists tag types besides the built-in ones.
const char szReadMe20[] = R"ReadMe(19.  CREATING CUSTOM TAG TYPES

Tag types besides the built-in ones are read from the file named by
sorvel.fileOfTagTypes. Each entry gives the tag type's name, its
colour, whether it may go on reads, on the consensus or both, and
optional fields of your own that are asked for when the tag is made.
New tag types appear in the tag menus and can be searched for and
hidden like the built-in ones.



)ReadMe";

// Section 20, extending the program, with twelve subsections. 20.2 spells out the two socket
// commands, "Scroll" and "PopupTraces", and the file name sorvelSocketLocalPortNumber. These are
// quoted as the text a user must send or look for, so changing them elsewhere leaves this text
// behind. 20.11 points to section 22.
const char szReadMe21[] = R"ReadMe(20.  EXTENDING THE PROGRAM WITH A LITTLE PROGRAMMING

20.1)  STARTING SORVEL FROM A SCRIPT
A script can start sorvel on an ace file with -ace and scroll it to a
place with -mainContigPos, or open a navigator with -nav.

20.2)  CONTROLLING SORVEL FROM ANOTHER PROGRAM
Start sorvel with -socket port. Another program can connect to that
TCP port and send one line per command: "Scroll" with a contig name
and an unpadded position, or "PopupTraces" with a read name and a
position in the read. The port in use is written to the file
sorvelSocketLocalPortNumber.

20.3)  CUSTOM NAVIGATION FILES
A custom navigation file lists places to visit, one per item, with
the contig or read, the positions and a comment. Many batch features
write such files; open one with -nav or "Custom Navigation".

20.4)  COMPRESSED CHROMATOGRAMS AND ACE FILES
Chromatograms may be compressed (sorvel.compressedChromatExtension);
they are uncompressed into sorvel.uncompressedChromatDirectory when
needed.

20.5)  CHROMATOGRAMS FROM AN EXTERNAL DATABASE
sorvel.programToRunToGetChromats names a program that fetches a
chromatogram into chromat_dir (sorvel.alwaysRunProgramToGetChromats
says when).

20.6)  TAGS FROM OTHER PROGRAMS
Other programs can put tags into an assembly through the ace file's
tag records or through the phd files; sorvel reads them when it
loads.

20.7)  USER-DEFINED CONSENSUS POSITIONS
"Turn On/Off User-Defined Consensus Scale Numbers" numbers the
consensus from a position of your choice.

20.8)  KEYS THAT CALL EXTERNAL PROGRAMS AND APPLY TAGS
sorvel.userDefinedKeys, sorvel.programsForUserDefinedKeys,
sorvel.argumentsToPassToUserDefinedPrograms and
sorvel.tagsToApplyWithUserDefinedKeys bind keys to programs of your
own and to tags.

20.9)  READ PREFIXES
sorvel.readPrefixesFile gives colours to reads by the beginning of
their names.

20.10)  FILES FROM OTHER OPERATING SYSTEMS
Text files written on other systems may end their lines with
carriage returns; convert them before sorvel reads them.

20.11)  WRITING ACE FILES OF YOUR OWN
Programs that write ace files for sorvel must follow the format of
section 22; each read needs its phd file or phd ball entry.

20.12)  THE COMMAND-LINE OPTIONS
sorvel -help lists every option.



)ReadMe";

// Section 21, monitors and mice. It gives the roles of the three mouse buttons that the tour in
// section 11 relies on: left to select, middle for traces, right for popup menus.
const char szReadMe22[] = R"ReadMe(21.  MONITORS AND MICE

sorvel needs a three-button mouse: left to select and place the
cursor, middle for traces, right for popup menus. A screen of at
least 1280 by 1024 pixels is recommended. On a two-button mouse,
configure the X server to emulate the middle button.



)ReadMe";

// Section 22, the ace file format, with one subsection per record kind. The record names AS, CO,
// AF, BS, RD, QA, CT, RT and WA are quoted as they appear in an ace file. 22.5 also describes the
// DS line, which section 24 mentions without giving this number.
const char szReadMe23[] = R"ReadMe(22.  THE ACE FILE FORMAT

An ace file holds the assembly as text records:

22.1)  AS
"AS" with the number of contigs and reads: the first line.

22.2)  CO
One per contig: "CO", the contig name, its number of bases, reads
and base segments and U or C; then the padded consensus, then "BQ"
and the qualities of the unpadded consensus bases.

22.3)  AF
One per read: "AF", the read name, U or C (complemented) and the
padded consensus position of its first base.

22.4)  BS
Base segments: which read supplies the consensus over a range.

22.5)  RD AND QA
One per read: "RD", the read name and the padded bases; "QA" with
the quality-clip and alignment-clip ranges; "DS" with the
chromatogram and phd file names, the time and the chemistry.

22.6)  CT, RT AND WA
Consensus tags, read tags and whole-assembly items, each in braces.



)ReadMe";

// Section 23, a phd ball. The layout is described in prose: entries are bounded by BEGIN_SEQUENCE
// and END_SEQUENCE, with the comment, DNA and tag blocks inside.
const char szReadMe24[] = R"ReadMe(23.  A SAMPLE PHD BALL

A phd ball is many phd files joined in one file; each begins with
"BEGIN_SEQUENCE" and the read name and ends with "END_SEQUENCE".
Inside: the comment block (chromatogram file, call times, trace
array size, chemistry), the DNA block (one line per base: the base,
its quality and its peak position) and tags.



)ReadMe";

// Section 24, time-stamp mismatches. The message it quotes uses "..." for the parts that vary, and
// those three dots are part of the text. 24.2 names -allowTimestampMismatch for the case where the
// new phd files belong to the same calls.
const char szReadMe25[] = R"ReadMe(24.  TIME-STAMP MISMATCHES BETWEEN THE ACE FILE AND A READ'S PHD FILE

The DS line of every read in the ace file holds the TIME of the phd
file the assembly was made from. When sorvel reads the phd file (or
the read's entry in a phd ball) and finds another time, it stops
loading with a message such as "PHD file timestamp mismatch: ace
file says ... but PHD file says ... for read ...".

24.1)  WHY IT HAPPENS
The phd file was made again after the assembly: usually the reads
were base-called a second time without being reassembled, or a
phd file of another project was copied over. The qualities and peak
positions in the new phd file may not fit the bases in the ace file.

24.2)  WHAT TO DO
Reassemble with the new phd files (the pipeline scripts do this),
or bring back the old phd files. If you are sure the new phd files
belong to the same calls, start sorvel with -allowTimestampMismatch:
the times are then not compared, and the next save writes the
assembly with the phd files as they are.



)ReadMe";

// Section 25, references to cite: one short paragraph that names no paper.
const char szReadMe26[] = R"ReadMe(25.  REFERENCES TO CITE

If you publish work done with sorvel, cite the paper that describes
it and the papers of the base caller and assembler you used.



)ReadMe";

// Section 26, the usual pipeline from chromatograms to an ace file. The steps run in order: base
// calling, screening, assembly, then editing. The directories it names, phd_dir and edit_dir, are
// the ones the earlier sections use.
const char szReadMe27[] = R"ReadMe(26.  RUNNING THE BASE CALLER AND THE ASSEMBLER

The usual pipeline: call the bases of the chromatograms with ombry
(phd files in phd_dir), screen out vector with trindle, assemble with
quelp (which writes the ace file into edit_dir), then open the ace
file with sorvel. The scripts in $SORVEL_HOME/bin run these steps.



)ReadMe";

// Section 27, what automatic finishing is. It introduces pelorun and gives
// sorvel.pelorunMaxAcceptableErrorsPerMegabase as the goal a contig is brought to. Section 28,
// next in the table, tells how to run it.
const char szReadMe28[] = R"ReadMe(27.  WHAT AUTOMATIC FINISHING IS

Automatic finishing (pelorun) looks at every contig and chooses the
experiments that will make it good enough: new reads with universal
or custom primers on subclones or on the whole clone, resequencing
with another chemistry, PCR and minilibraries to close gaps. It
models where the errors in the consensus are, how much each
experiment would fix and what it would cost, and chooses the cheapest
set of experiments that brings the contig to
sorvel.pelorunMaxAcceptableErrorsPerMegabase.



)ReadMe";

// Section 28, using automatic finishing, with the -pelorun command and the options -doExperiments
// and -contig. The names sorvel.pelorunCostOf... and sorvel.pelorunAllow... stand for families of
// settings, written with literal dots.
const char szReadMe29[] = R"ReadMe(28.  USING AUTOMATIC FINISHING

    sorvel -ace project.ace -pelorun
writes its choices to output files named after the project: a list
of the experiments, the primers and templates to use, and a summary.
-doExperiments also puts the chosen reads into the assembly as tags.
-contig limits the run to one contig. The output begins with every
setting in force; adjust the costs
(sorvel.pelorunCostOf...), the kinds of experiments allowed
(sorvel.pelorunAllow...) and the redundancy to your laboratory.



)ReadMe";

// Section 29, contributed software, which the text places in $SORVEL_HOME/contrib.
const char szReadMe30[] = R"ReadMe(29.  CONTRIBUTED SOFTWARE

Scripts contributed by users are in $SORVEL_HOME/contrib. They are
not supported; read each script before you use it.



)ReadMe";

// Section 30, acknowledgements, the last piece. It ends with the same three blank lines as the
// other sections, so the joined text ends with them too.
const char szReadMe31[] = R"ReadMe(30.  ACKNOWLEDGEMENTS

We thank the many users who reported problems, suggested features
and tested new versions.



)ReadMe";

}  // namespace

// The pieces in reading order, ended by a null pointer, so a reader can walk the table until it
// meets nullptr with no separate count. The 31 pieces and the null give 32 entries, a size taken
// from the initializer. Each name decays to a pointer to its array's first character. The arrays
// have static storage, so the pointers stay valid for the whole run. A new section must be added
// both as a piece and here, in its place before the nullptr.
const char* const aszReadMe[] = {
    szReadMe1,
    szReadMe2,
    szReadMe3,
    szReadMe4,
    szReadMe5,
    szReadMe6,
    szReadMe7,
    szReadMe8,
    szReadMe9,
    szReadMe10,
    szReadMe11,
    szReadMe12,
    szReadMe13,
    szReadMe14,
    szReadMe15,
    szReadMe16,
    szReadMe17,
    szReadMe18,
    szReadMe19,
    szReadMe20,
    szReadMe21,
    szReadMe22,
    szReadMe23,
    szReadMe24,
    szReadMe25,
    szReadMe26,
    szReadMe27,
    szReadMe28,
    szReadMe29,
    szReadMe30,
    szReadMe31,
    nullptr
};
