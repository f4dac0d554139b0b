/*
 * Parses the process's arguments in two passes: nChooseRunMode picks at most one run mode (the
 * graphical viewer when no argument chooses one), then nParseOptions matches each argument against
 * a table of option words and records which were given and any value that follows. After matching,
 * nParseOptions runs three groups of consistency checks. The option-word table drives matching,
 * value handling and the usage text. The tie table limits options to run modes, and the ace table
 * says which words need or refuse -ace. The run-mode check reads nWhatIsRunning_, which in this
 * file only nChooseRunMode sets, so that call comes first; both passes return 255 after writing a
 * fatal message and nGoOn when the caller may go on.
 */
#include "commandLine.h"

#include <cstring>

// Written to out by -v, after which nParseOptions returns 0 without reading later arguments.
const char szSorvelVersion[] = "Version 26.0 (130828)";

namespace {

// One row per word the parser knows. An argument is matched by the first row that fits it, so
// table order decides which row wins. Several rows may share a row number: -newAceFile and
// -newAceFileName both set eOptNewAceFileName, and the listing aliases all set eOptListingAlias.
struct optionWord {
  const char* szWord;
  // Index into abGiven_ and asoValue_, and the key by which the tie and ace tables refer back to
  // the word.
  int nRow;
  bool bExact;           // compared byte for byte; otherwise without regard to case
  bool bHasValue;        // takes the next argument as its value
  // Hidden rows still match arguments; they are only left out of soBuildUsage, and
  // aListOptionWords still reports them along with this flag.
  bool bInUsage;         // listed in the usage text
  // Every row that takes a value has one, because it is printed both in the usage text and in the
  // fatal message when the value is missing. Rows without a value leave it null, and it is then
  // never read.
  const char* szValue;   // description of the value, after "Fatal Error: "
};

// Short names so each table row fits on a line: the first pair fills bExact, the second bHasValue,
// the third bInUsage. X, V and U are all true and A, N and H are all false, so only the column
// gives a letter its meaning.
const bool X = true;   // exact match
const bool A = false;  // any case
const bool V = true;   // has a value
const bool N = false;  // no value
const bool U = true;   // in the usage text
const bool H = false;  // hidden from it

// In the order in which an argument is tested against them.
const optionWord aOptionWords[] = {
    {"-noBaseSeg", eOptNoBaseSeg, X, N, H, nullptr},
    {"-help", eOptHelp, X, N, H, nullptr},
    {"-unsortedBaseSegArray", eOptUnsortedBaseSegArray, X, N, H, nullptr},
    {"-noSetSequence", eOptNoSetSequence, X, N, H, nullptr},
    {"-noFragments", eOptNoFragments, X, N, H, nullptr},
    {"-noListOfFragments", eOptNoListOfFragments, X, N, H, nullptr},
    {"-v", eOptV, A, N, H, nullptr},
    {"-newPhdBall", eOptNewPhdBall, A, N, H, nullptr},
    {"-ace", eOptAce, A, V, U, "-ace must be followed by a space and then the ace filename"},
    {"-socket", eOptSocket, A, V, U,
     "-socket must be followed by a space and then a number (the local port number)"},
    {"-nophd", eOptNophd, A, N, U, nullptr},
    {"-pelorun", eOptPelorun, A, N, U, nullptr},
    {"-doExperiments", eOptDoExperiments, A, N, U, nullptr},
    {"-autoPCRAmplify", eOptAutoPCRAmplify, A, V, U,
     "-autoPCRAmplify must be followed by a space and then the name of the file of primer regions"},
    {"-justCheckPelorunReads", eOptJustCheckPelorunReads, A, N, U, nullptr},
    {"-id", eOptId, A, V, U, "-id must be followed by a space and then the id"},
    {"-contig", eOptContig, A, V, U, "-contig must be followed by a space and then the contig name"},
    {"-fileNamesFile", eOptFileNamesFile, A, V, U,
     "-filenamesFile must be followed by a space and then the name of the file to contain the "
     "filenames"},
    {"-fileOfPhdFiles", eOptFileOfPhdFiles, A, V, H,
     "-fileOfPhdFiles must be followed by a space and then the name of the file of phd files"},
    {"-terminate", eOptTerminate, A, N, H, nullptr},
    {"-read_only", eOptReadOnly, A, N, U, nullptr},
    {"-addNewReads", eOptAddNewReads, A, V, U,
     "-addNewReads must be followed by a space and then the name of the file containing the reads "
     "to be added"},
    {"-addReads", eOptAddReads, A, V, U,
     "-addReads must be followed by a space and then the name of the file containing a list of "
     "the trindle alignment files"},
    {"-addNewReadsFromPhdBall", eOptAddNewReadsFromPhdBall, A, N, U, nullptr},
    {"-readsList", eOptReadsList, A, V, U,
     "-readsList must be followed by a space and then the name of a file containing a list of "
     "reads and (optionally) the approximate location to align the reads in the format (contig) "
     "(start pos) (end pos)"},
    {"-chem", eOptChem, A, V, U,
     "-chem must be followed by a space and then the chemistry which can be one of solexa, 454, "
     "or Sanger"},
    {"-autoEdit", eOptAutoEdit, A, N, U, nullptr},
    {"-newAceFileName", eOptNewAceFileName, A, V, U,
     "-newAceFilename must be followed by a space and then the name of the ace file to be "
     "created"},
    {"-newAceFile", eOptNewAceFileName, A, V, H,
     "-newAceFilename must be followed by a space and then the name of the ace file to be "
     "created"},
    {"-addAlignedSequence", eOptAddAlignedSequence, A, V, H,
     "-addAlignedSequence must be followed by a space and then the name of the fasta file "
     "created by skeffin.perl"},
    {"-tagSNPs", eOptTagSNPs, A, V, H,
     "-tagSNPs must be followed by a space and then the name of the fof of SNP reads"},
    {"-phdWithWRItem", eOptPhdWithWRItem, A, V, H,
     "-phdWithWRItem must be followed by a space and then the name of the phd file containing "
     "the WR Item specifying the genomic region of the assembly"},
    {"-autoReport", eOptAutoReport, A, N, U, nullptr},
    {"-nav", eOptNav, A, V, U,
     "-nav must be followed by a space and then the name of the custom navigation file"},
    {"-allowTimestampMismatch", eOptAllowTimestampMismatch, A, N, U, nullptr},
    {"-singleSignal", eOptSingleSignal, A, V, H,
     "-singleSignal must be followed by a space and then the unpadded consensus position"},
    {"-mainContigPos", eOptMainContigPos, A, V, U,
     "-maincontigpos must be followed by a space and then the unpadded consensus position of the "
     "main contig"},
    {"-solexa2PhdBall", eOptSolexa2PhdBall, A, V, U,
     "-solexa2PhdBall must be followed by a space and then the name of a file containing the "
     "name of the solexa fastq files."},
    {"-phdBallFOF", eOptPhdBallFOF, A, V, U,
     "-phdBallFOF must be followed by a space and then the name of the phdballfof. This file "
     "contains a list of phdballs."},
    {"-phdBall", eOptPhdBall, A, V, U,
     "-phdBall must be followed by a space and then the full path of the phd ball"},
    {"-selectRegions", eOptSelectRegions, A, V, U,
     "-selectRegions must be followed by a space and then the name of the regions file"},
    {"-alignments", eOptAlignments, A, V, U,
     "-alignments must be followed by a space and then the name of an fof of alignments files for "
     "-selectRegions"},
    {"-alignmentFile", eOptAlignmentFile, A, V, U,
     "-alignmentFile must be followed by a space and then the name of a trindle alignment file "
     "suitable for -addReads"},
    {"-phdBall2Fasta", eOptPhdBall2Fasta, A, V, U,
     "-phdBall2Fasta must be followed by a space and then the name of the phd ball"},
    {"-fasta", eOptFasta, A, V, U,
     "-fasta must be followed by a space and then the name of the output fasta file"},
    {"-fastq", eOptFastq, A, V, U,
     "-fastq must be followed by a space and then the name of the output fastq file"},
    {"-testReadPhdBall", eOptTestReadPhdBall, A, V, U,
     "-testReadPhdBall must be followed by a space and then the phdball to be read for testing "
     "purposes"},
    {"-removeReads", eOptRemoveReads, A, V, U,
     "-removeReads must be followed by a space and then the file containing the reads to be "
     "removed.  Use sorvel.removeReadsWhatToDoWithReads: removeTogether, delete, or "
     "eachIntoOwnContig to determine whether the removed reads that overlap stay together in new "
     "contigs, are completely removed, or are each put into a contig of its own"},
    {"-removeContigs", eOptRemoveContigs, A, V, U,
     "-removeContigs must be followed by a space and then the file containing the contigs to be "
     "removed.  Use sorvel.removeReadsWhatToDoWithReads: removeTogether, delete, or "
     "eachIntoOwnContig to determine whether the removed reads that overlap stay together in new "
     "contigs, are completely removed, or are each put into a contig of its own"},
    {"-printDefaultResources", eOptPrintDefaultResources, A, N, U, nullptr},
    {"-sff2PhdBall", eOptSff2PhdBall, A, V, U,
     "-sff2PhdBall must be followed by a space and then full path of the sff file"},
    {"-fof", eOptFof, A, V, U,
     "-fof must be followed by a space and then the name of a file containing read names"},
    {"-editSorvelrc", eOptEditSorvelrc, A, N, U, nullptr},
    {"-changeConsensus", eOptChangeConsensus, A, V, U,
     "-changeConsensus must be followed by a space and then the name of the file with lines like "
     "this:  Contig21 28-30 x where Contig21 is the contig, 28-30 are the unpadded positions and x "
     "is the new base.  To change a pad (let's say at padded position 35, specify this as *35 as "
     "in Contig21 *35-*40 c"},
    {"-snpGenome", eOptSnpGenome, A, V, U,
     "-snpGenome must be followed by a space and then the full path of the snp table in ucsc "
     "format"},
    {"-genome", eOptGenome, A, V, U,
     "-genome is used by -snpGenome.  It must be followed by a space and then a file that has 3 "
     "columns for each chromosome:  the name of the chromosome in the snp file, the full path of "
     "the corresponding chromosome in fasta format, and the full path of the snp-annotated "
     "chromosome to be created."},
    {"-valid", eOptValid, A, V, U,
     "-valid is used by -snpGenome.  It must be followed by a space and then a file that lists, "
     "one per line, each validation combination for which *no* snps are to be used."},
    {"-diffChromosomes", eOptDiffChromosomes, A, V, U,
     "-diffChromosomes must be followed by a space and then the full or relative path of the "
     "other directory containing the chromosome files"},
    {"-addFlowcells", eOptAddFlowcells, A, V, U,
     "-addFlowcells must be followed by a space and then the full or relative path of file "
     "containing flowcell lines"},
    {"-controlFile", eOptControlFile, A, V, U,
     "-controlFile must be followed by a space and then the full or relative path of the control "
     "file"},
    {"-fixContigEnds", eOptFixContigEnds, A, N, U, nullptr},
    {"-contigEndsFOF", eOptContigEndsFOF, A, V, U,
     "-contigEndsFOF must be followed by a space and then the full or relative path of a file "
     "which each line having (contig name) (left or right)"},
    {"-geneClassifications", eOptGeneClassifications, A, V, U,
     "-geneClassifications must be followed by a space and then the full or relative path of the "
     "list of genomic locations in the format chr1 345671"},
    {"-chromosomesFOF", eOptChromosomesFOF, A, V, U,
     "-chromosomesFOF must be followed by a space and then the full or relative path of a file "
     "containing the full or relative paths of the chromosomes in fasta format"},
    {"-knownGene", eOptKnownGene, A, V, U,
     "-knownGene must be followed by a space and then the full or relative path of a file "
     "containing the full or relative paths of the knownGene.txt file"},
    {"-tarvex2PhdBall", eOptTarvex2PhdBall, A, V, U,
     "-tarvex2PhdBall must be followed by a space and then the full or relative path of a file "
     "containing a list of tarvex output files (assumes cref2 and -report_type:2 )"},
    {"-tarvexLocations", eOptTarvexLocations, A, V, U,
     "-tarvexLocations must be followed by a space and then the full or relative path of a file "
     "containing a list of locations in the form (full tarvex genomic location) (chromosome) "
     "(1-based chromosome position)"},
    {"-phyloFOF", eOptPhyloFOF, A, V, U,
     "-phyloFOF must be followed by a space and then the full or relative path of a file "
     "containing the full or relative path of phyloP conservation score files in wig format such "
     "as chr11.phyloP44way.wigFix.gz"},
    {"-miscProgram", eOptMiscProgram, A, N, U, nullptr},
    {"-miscOption", eOptMiscOption, A, V, U,
     "-miscOption must be followed by a space and then a string which will be passed to "
     "miscProgram"},
    {"-tarvoutFile", eOptTarvoutFile, A, V, U,
     "-tarvoutFile must be followed by a space and then the name of the tarvex output file"},
    {"-samFile", eOptSamFile, A, V, U,
     "-samFile must be followed by a space and then the name of the same output file"},
    {"-tarvex2Ace", eOptTarvex2Ace, A, V, U,
     "-tarvex2Ace must be followed by a space and then the full or relative path of a file "
     "containing a list of tarvex output files (assumes cref2 and -report_type:2 )"},
    {"-exportScaffolds", eOptExportScaffolds, A, V, U,
     "-exportScaffolds must be followed by a space and then the full or relative path of a file "
     "that will be written to with the scaffolds"},
    {"-displayMatches", eOptDisplayMatches, A, V, U,
     "-displayMatches must be followed by a space and then the full or relative path of a file "
     "that contains the matches"},
    {"-makeJoins", eOptMakeJoins, A, V, U,
     "-makeJoins must be followed by a space and then the full or relative path of a file that "
     "contains the matches"},
    {"-complementContigs", eOptComplementContigs, A, V, U,
     "-complementContigs must be followed by a space and then the full or relative path of a "
     "file that contains a list of contigs to be complemented"},
    {"-shallowerDepth", eOptShallowerDepth, A, N, U, nullptr},
    {"-bam2Ace", eOptBam2Ace, A, N, U, nullptr},
    {"-bamFile", eOptBamFile, A, V, U,
     "-bamFile must be followed by a space and then the full or relative path of a BAM file"},
    {"-bamFilesFOF", eOptBamFilesFOF, A, V, U,
     "-bamFilesFOF must be followed by a space and then the full or relative path of an fof of "
     "bam files"},
    {"-regionsFile", eOptRegionsFile, A, V, U,
     "-regionsFile must be  followed by a space and then the full or relative path of a regions "
     "file"},
    {"-lumrak", eOptLumrak, A, N, U, nullptr},
    {"-referenceFOF", eOptReferenceFOF, A, V, U,
     "-referenceFOF must be followed by a space and then the full or relative path of a file of "
     "filenames of reference sequences"},
    {"-exomicRegionsFile", eOptExomicRegionsFile, A, V, U,
     "-exomicRegionsFile must be followed by a space and then the full or relative path of a file "
     "which contains lines of the form: chrX:99032-99156 which indicates that positions 99,032 to "
     "99,156 on chrX "},
    {"-fixConsensus", eOptFixConsensus, A, N, U, nullptr},
    {"-dir", eOptDir, A, V, U,
     "-dir must be followed by a space and then the full or relative path of a directory"},
    {"-compareTarvex", eOptCompareTarvex, A, N, U, nullptr},
    {"-sam2Trindle", eOptSam2Trindle, A, N, U, nullptr},
    {"-trindleFile", eOptTrindleFile, A, V, U,
     "-trindleFile must be followed by a space and then the full or relative path of the trindle "
     "file"},
    {"-rewriteReference", eOptRewriteReference, A, N, U, nullptr},
    {"-newReferenceFOF", eOptNewReferenceFOF, A, V, U,
     "-newReferenceFOF must be followed by a space and then the full or relative path of a file "
     "to put the new reference filenames"},
    {"-findBamProblems", eOptFindBamProblems, A, N, U, nullptr},
    {"-aceFileFOF", eOptAceFileFOF, A, V, U,
     "-aceFileFOF must be followed by a space and then the full or relative path of a file to "
     "contain a list of ace file names"},
    {"-calledFromLumrak", eOptCalledFromLumrak, A, V, U,
     "-calledFromLumrak must be followed by a space and then the full (not relative) path of a "
     "file to be append the name of the ace file after editing.  Typically it will end with "
     "rewriteReference.fof"},
    {"-bamview", eOptBamview, A, N, H, nullptr},
    {"-dumpdefaultresources", eOptListingAlias, A, N, H, nullptr},
    {"-printsorvelresources", eOptListingAlias, A, N, H, nullptr},
    {"-printsorvelrcresources", eOptListingAlias, A, N, H, nullptr},
    {"-printsorvelparameters", eOptListingAlias, A, N, H, nullptr},
    {"-printsorvelrcparameters", eOptListingAlias, A, N, H, nullptr},
    {"-printparameters", eOptListingAlias, A, N, H, nullptr},
    {"-dumpparameters", eOptListingAlias, A, N, H, nullptr},
    {"-printsorvelrc", eOptListingAlias, A, N, H, nullptr},
    {"-sorvelrc", eOptListingAlias, A, N, H, nullptr},
    {"-dumpsorvelrc", eOptListingAlias, A, N, H, nullptr},
};

// Row count derived from the array, so it follows edits to the table; here it only reserves room
// in aListOptionWords.
const int nNumberOfOptionWords = sizeof(aOptionWords) / sizeof(aOptionWords[0]);

// The word written for a row in the rules' messages.
const char* szWordOfRow(int nRow) {
  // Linear search that returns the first word with that row, so a shared row shows its earlier
  // spelling: eOptNewAceFileName gives "-newAceFileName", not "-newAceFile".
  for (const optionWord& w : aOptionWords)
    if (w.nRow == nRow) return w.szWord;
  // A row with no word gives an empty string, so a message naming it prints a blank rather than
  // failing.
  return "";
}

// Builds the usage text in table order: each listed word on its own line, and for a word that
// takes a value, its description on the next line indented three spaces. For example, the -ace row
// adds "-ace", a newline, then "   -ace must be followed by ..." and a newline.
std::string soBuildUsage() {
  std::string so;
  for (const optionWord& w : aOptionWords) {
    // Hidden rows add nothing, not even their value description.
    if (!w.bInUsage) continue;
    so += w.szWord;
    so += '\n';
    if (w.bHasValue) {
      so += "   ";
      so += w.szValue;
      so += '\n';
    }
  }
  return so;
}

// Options that belong to some run modes only, tested in this order.
struct optionTie {
  // Ties are checked in table order, and only the first one broken is reported.
  int nRow;
  // Slots after the last listed mode are zero from aggregate initialisation, so a zero ends the
  // list and a run mode whose value is zero could not be listed. The longest list, for
  // -newAceFileName, uses fifteen of the sixteen slots.
  int anRunModes[16];  // ended by 0
};

// Only options named here are limited. Any other option passes this check in every run mode; -ace,
// for example, appears nowhere here.
const optionTie aOptionTies[] = {
    {eOptSocket, {nRunModeGraphicalSorvel}},
    {eOptDoExperiments, {nRunModePelorun}},
    {eOptJustCheckPelorunReads, {nRunModePelorun}},
    {eOptId, {nRunModePelorun}},
    {eOptContig, {nRunModePelorun}},
    {eOptFileNamesFile, {nRunModePelorun}},
    {eOptReadsList, {nRunModeAddNewReadsFromPhdBall, nRunModeSolexa2PhdBall}},
    {eOptChem, {nRunModeAddReads, nRunModeSam2Trindle}},
    {eOptNewAceFileName,
     {nRunModeAutoEdit, nRunModeAddAlignedSequence, nRunModeTagSNPs, nRunModeAddReads,
      nRunModeAddNewReads, nRunModeRemoveReads, nRunModeRemoveContigs, nRunModeChangeConsensus,
      nRunModeTarvex2Ace, nRunModeMakeJoins, nRunModeComplementContigs, nRunModeShallowerDepth,
      nRunModeBam2Ace, nRunModeFixConsensus, nRunModeAddNewReadsFromPhdBall}},
    {eOptPhdWithWRItem, {nRunModeAddAlignedSequence}},
    {eOptNav, {nRunModeGraphicalSorvel, nRunModeLumrak, nRunModeFindBamProblems}},
    {eOptMainContigPos, {nRunModeGraphicalSorvel}},
    {eOptPhdBallFOF,
     {nRunModeSolexa2PhdBall, nRunModeSff2PhdBall, nRunModeTarvex2PhdBall,
      nRunModeAddNewReadsFromPhdBall}},
    {eOptPhdBall, {nRunModeSff2PhdBall, nRunModeAddNewReadsFromPhdBall, nRunModeSam2Trindle}},
    {eOptAlignments, {nRunModeSelectRegions}},
    {eOptAlignmentFile, {nRunModeSam2Trindle}},
    {eOptFasta, {nRunModePhdBall2Fasta}},
    {eOptFastq, {nRunModePhdBall2Fasta}},
    {eOptFof, {nRunModeSff2PhdBall}},
    {eOptGenome, {nRunModeSnpGenome}},
    {eOptValid, {nRunModeSnpGenome}},
    {eOptControlFile, {nRunModeAddFlowcells}},
    {eOptContigEndsFOF, {nRunModeFixContigEnds}},
    {eOptChromosomesFOF, {nRunModeGeneClassifications}},
    {eOptKnownGene, {nRunModeGeneClassifications}},
    {eOptTarvexLocations, {nRunModeTarvex2PhdBall, nRunModeTarvex2Ace}},
    {eOptPhyloFOF, {nRunModeGeneClassifications}},
    {eOptMiscOption, {nRunModeMiscProgram}},
    {eOptTarvoutFile, {nRunModeMiscProgram, nRunModeCompareTarvex}},
    {eOptSamFile, {nRunModeMiscProgram, nRunModeCompareTarvex, nRunModeSam2Trindle}},
    {eOptBamFile, {nRunModeBam2Ace, nRunModeLumrak, nRunModeFindBamProblems}},
    {eOptBamFilesFOF, {nRunModeBam2Ace, nRunModeLumrak}},
    {eOptRegionsFile, {nRunModeBam2Ace}},
    {eOptReferenceFOF,
     {nRunModeLumrak, nRunModeCompareTarvex, nRunModeRewriteReference, nRunModeFindBamProblems}},
    {eOptExomicRegionsFile, {nRunModeCompareTarvex}},
    {eOptDir, {nRunModeBam2Ace}},
    {eOptTrindleFile, {nRunModeSam2Trindle}},
    {eOptNewReferenceFOF, {nRunModeRewriteReference}},
    {eOptAceFileFOF, {nRunModeRewriteReference}},
    {eOptCalledFromLumrak, {nRunModeGraphicalSorvel}},
};

// Words that need -ace (true) or refuse it (false), tested in this order.
struct aceRule {
  // Every rule is tested against the same single fact, whether -ace was given, and the first rule
  // broken in table order is the one reported.
  int nRow;
  // True when the word is refused without -ace, false when it is refused with it. A word absent
  // from the table may be given either way.
  bool bNeedsAce;
};

// Names for the second column of aAceRules, so each row reads as a sentence.
const bool NEEDS = true;
const bool REFUSES = false;

// Some words appear in both this table and the tie table, and both must pass: -fasta, for example,
// is tied to the phdBall2Fasta mode and also refuses -ace.
const aceRule aAceRules[] = {
    {eOptPelorun, NEEDS},
    {eOptAutoPCRAmplify, NEEDS},
    {eOptAddNewReads, NEEDS},
    {eOptAddReads, NEEDS},
    {eOptAddNewReadsFromPhdBall, NEEDS},
    {eOptAutoEdit, NEEDS},
    {eOptAddAlignedSequence, NEEDS},
    {eOptTagSNPs, NEEDS},
    {eOptAutoReport, NEEDS},
    {eOptSingleSignal, NEEDS},
    {eOptMainContigPos, NEEDS},
    {eOptSolexa2PhdBall, REFUSES},
    {eOptSelectRegions, NEEDS},
    {eOptAlignments, NEEDS},
    {eOptAlignmentFile, REFUSES},
    {eOptPhdBall2Fasta, REFUSES},
    {eOptFasta, REFUSES},
    {eOptFastq, REFUSES},
    {eOptTestReadPhdBall, REFUSES},
    {eOptRemoveReads, NEEDS},
    {eOptRemoveContigs, NEEDS},
    {eOptPrintDefaultResources, REFUSES},
    {eOptSff2PhdBall, REFUSES},
    {eOptEditSorvelrc, REFUSES},
    {eOptChangeConsensus, NEEDS},
    {eOptSnpGenome, REFUSES},
    {eOptGenome, REFUSES},
    {eOptValid, REFUSES},
    {eOptDiffChromosomes, REFUSES},
    {eOptAddFlowcells, REFUSES},
    {eOptControlFile, REFUSES},
    {eOptFixContigEnds, NEEDS},
    {eOptContigEndsFOF, NEEDS},
    {eOptGeneClassifications, REFUSES},
    {eOptChromosomesFOF, REFUSES},
    {eOptKnownGene, REFUSES},
    {eOptTarvex2PhdBall, REFUSES},
    {eOptPhyloFOF, REFUSES},
    {eOptMiscProgram, REFUSES},
    {eOptMiscOption, REFUSES},
    {eOptTarvoutFile, REFUSES},
    {eOptSamFile, REFUSES},
    {eOptTarvex2Ace, NEEDS},
    {eOptExportScaffolds, NEEDS},
    {eOptDisplayMatches, NEEDS},
    {eOptMakeJoins, NEEDS},
    {eOptComplementContigs, NEEDS},
    {eOptShallowerDepth, NEEDS},
    {eOptBam2Ace, REFUSES},
    {eOptBamFile, REFUSES},
    {eOptBamFilesFOF, REFUSES},
    {eOptRegionsFile, REFUSES},
    {eOptLumrak, REFUSES},
    {eOptExomicRegionsFile, REFUSES},
    {eOptFixConsensus, NEEDS},
    {eOptDir, REFUSES},
    {eOptCompareTarvex, REFUSES},
    {eOptSam2Trindle, REFUSES},
    {eOptTrindleFile, REFUSES},
    {eOptFindBamProblems, REFUSES},
    {eOptAceFileFOF, REFUSES},
    {eOptCalledFromLumrak, NEEDS},
};

}  // namespace

// The process-wide instance pointer starts null; nothing in this file sets it.
commandLineOptions* commandLineOptions::pGlobalCommandLineOptions_ = nullptr;

// Built on the first call and kept in a function-local static, whose initialisation C++ performs
// once; every later call returns the same string.
const std::string& soGetUsage() {
  static const std::string soUsage = soBuildUsage();
  return soUsage;
}

// Copies the word, row and usage flag of every row, hidden ones included, in table order, so
// callers can list or look up words without reaching into the table.
std::vector<optionWordListing> aListOptionWords() {
  std::vector<optionWordListing> a;
  a.reserve(nNumberOfOptionWords);
  for (const optionWord& w : aOptionWords) a.push_back({w.szWord, w.nRow, w.bInUsage});
  return a;
}

// Each argument, argv[0] included, is followed by one space, so the result ends with a space:
// {"sorvel", "-ace", "a.ace"} gives "sorvel -ace a.ace ". An argc of zero gives an empty string.
std::string commandLineOptions::soJoinCommandLine(int argc, const char* const* argv) {
  std::string so;
  for (int n = 0; n < argc; ++n) {
    so += argv[n];
    so += ' ';
  }
  return so;
}

// Sets the default mode first, so the graphical viewer is chosen when no argument names a run
// mode.
int commandLineOptions::nChooseRunMode(int argc, const char* const* argv, std::ostream& err) {
  nWhatIsRunning_ = nRunModeGraphicalSorvel;
  // Starts at 1 to skip the program name. nFindRunModeWord gives a negative number for arguments
  // that choose no run mode, and those are skipped.
  for (int n = 1; n < argc; ++n) {
    const int nMode = nFindRunModeWord(argv[n]);
    if (nMode < 0) continue;
    // Once a mode is set it is no longer graphical, so any second run-mode word is refused, even
    // the same word repeated. The message names the mode already chosen and the argument that
    // clashed.
    if (nWhatIsRunning_ != nRunModeGraphicalSorvel) {
      err << "Fatal Error: arguments " << aszWhatIsRunning[nWhatIsRunning_] << " and " << argv[n]
          << " are mutually incompatible" << std::endl;
      return 255;
    }
    nWhatIsRunning_ = nMode;
  }
  // Announced before the -bamview pass, so a run chosen only through -bamview is not announced.
  if (nWhatIsRunning_ != nRunModeGraphicalSorvel)
    err << aszWhatIsRunning[nWhatIsRunning_] << " will be run." << std::endl;

  // -bamview is a second word for the BAM viewer.
  for (int n = 1; n < argc; ++n) {
    // Compared lowercased, so "-BamView" counts as well.
    if (soLowerCase(argv[n]) != "-bamview") continue;
    // -bamview turns the graphical default into the lumrak mode and is also accepted when that
    // mode was already chosen. With any other run mode it is fatal.
    if (nWhatIsRunning_ == nRunModeGraphicalSorvel || nWhatIsRunning_ == nRunModeLumrak) {
      nWhatIsRunning_ = nRunModeLumrak;
    } else {
      err << "Fatal Error: arguments " << aszWhatIsRunning[nWhatIsRunning_] << " and " << argv[n]
          << " are mutually incompatible" << std::endl;
      return 255;
    }
  }
  // Tells the caller that the run mode is settled and nParseOptions may follow.
  return nGoOn;
}

// Walks the arguments once, marking each matched word in abGiven_ and storing its value in
// asoValue_. It then runs the companion, run-mode and -ace checks in that order and returns the
// status of the first that fails. An unrecognised argument without a leading dash is reported only
// after all three checks pass.
int commandLineOptions::nParseOptions(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
  for (int n = 1; n < argc; ++n) {
    const std::string soArgument = argv[n];
    const std::string soLower = soLowerCase(soArgument);

    const optionWord* pWord = nullptr;
    for (const optionWord& w : aOptionWords) {
      // Exact rows compare the argument as typed, and the others compare lowercased forms. So
      // "-ACE" matches -ace, but "-HELP" matches nothing and is fatal as an unknown dash word.
      if (w.bExact ? soArgument == w.szWord : soLower == soLowerCase(w.szWord)) {
        pWord = &w;
        break;
      }
    }

    if (!pWord) {
      const std::string soSentence =
          "Error:  do not recognize argument " + soArgument + " lowercase: " + soLower;
      // Unknown dash words stop parsing at once, printing the usage to out and the error to err.
      // Other unknown arguments, an empty one included, are only remembered, and each overwrites
      // the last, so only the final one is reported.
      if (!soLower.empty() && soLower[0] == '-') {
        out << soGetUsage() << std::endl;
        err << soSentence << std::endl;
        return 255;
      }
      soUnrecognizedArgument_ = soSentence;
      continue;
    }

    // A few words act at once: -help and -v print and return 0 before later arguments are read or
    // any check runs, and -newPhdBall is always fatal. Words that return here are never marked as
    // given.
    switch (pWord->nRow) {
      case eOptNoBaseSeg:
        out << "bNoBaseSeg" << std::endl;
        bNoBaseSeg = true;
        break;
      case eOptHelp:
        out << soGetUsage() << std::endl;
        out << "for more help, bring up Sorvel and click on 'Help' or else see the README.txt file"
            << std::endl;
        return 0;
      case eOptUnsortedBaseSegArray:
        out << "bUnsortedBaseSegArray" << std::endl;
        break;
      case eOptNoSetSequence:
        out << "bNoSetSequence" << std::endl;
        bNoSetSequence = true;
        break;
      case eOptNoFragments:
        out << "bNoFragments" << std::endl;
        bNoFragments = true;
        break;
      case eOptNoListOfFragments:
        out << "bNoListOfFragments" << std::endl;
        bNoListOfFragments = true;
        break;
      case eOptV:
        out << szSorvelVersion << std::endl;
        return 0;
      case eOptNewPhdBall:
        err << "Fatal error:  -newPhdBall is no longer supported.  phdballs go into "
               "../phdball_dir and are labelled phd.ball.1 phd.ball.2 ..."
            << std::endl;
        return 255;
      default:
        break;
    }

    // Repeating a word just sets the same mark again; for a value word, the later value replaces
    // the earlier one.
    abGiven_[pWord->nRow] = true;
    // -bamview and the listing aliases share the mark of the word they stand for.
    if (pWord->nRow == eOptBamview) abGiven_[eOptLumrak] = true;
    // Likewise, every listing alias counts as -printDefaultResources for the checks, so each of
    // them refuses -ace.
    if (pWord->nRow == eOptListingAlias) abGiven_[eOptPrintDefaultResources] = true;

    // The next argument is taken as the value whatever it looks like, even one starting with a
    // dash, and the ++n skips it so it is never matched as a word: "-ace -help" sets the ace value
    // to "-help".
    if (pWord->bHasValue) {
      // A value word given as the last argument is fatal; "-ace" alone prints "Fatal Error: "
      // followed by the -ace description.
      if (n + 1 >= argc) {
        err << "Fatal Error: " << pWord->szValue << std::endl;
        return 255;
      }
      ++n;
      asoValue_[pWord->nRow] = argv[n];
    }
  }

  // Each check returns nGoOn or writes its message and returns 255; the first failure ends
  // parsing, so later checks are not run.
  int nStatus = nCheckCompanions(out, err);
  if (nStatus != nGoOn) return nStatus;
  nStatus = nCheckOptionsTiedToRunModes(err);
  if (nStatus != nGoOn) return nStatus;
  nStatus = nCheckOptionsTiedToAce(err);
  if (nStatus != nGoOn) return nStatus;

  // Reached only when every check passed. A stray non-dash word such as a misplaced filename is
  // then reported with the usage on err, whereas for unknown dash words the usage goes to out.
  if (!soUnrecognizedArgument_.empty()) {
    err << soGetUsage() << std::endl;
    err << soUnrecognizedArgument_ << std::endl;
    return 255;
  }
  return nGoOn;
}

// Each rule is a condition on which words were given. All conditions are evaluated when the rule
// array is built, and the first true one in array order is reported with status 255.
int commandLineOptions::nCheckCompanions(std::ostream& out, std::ostream& err) const {
  struct companionRule {
    bool bFails;
    const char* szMessage;
  };
  // Short name so each rule reads as a formula over given words.
  auto g = [this](int nRow) { return bGiven(nRow); };

  const companionRule aFirstRules[] = {
      {g(eOptAddReads) && !g(eOptChem),
       "Fatal Error:  if you specify -addReads, you must also specify -chem to give the type of "
       "chemistry of reads being added.  At this time, each chemistry of reads must be added one "
       "at a time."},
      {g(eOptSolexa2PhdBall) && !g(eOptPhdBallFOF),
       "Fatal Error: if you specify -solexa2PhdBall, you must also specify -phdBallFOF (file for "
       "this program to write the phdball filenames)"},
      {g(eOptSelectRegions) && !g(eOptAlignments),
       "Fatal Error: if you specify -selectRegions, you must also specify -alignments (alignments "
       "file)"},
      {g(eOptPhdBall2Fasta) && !g(eOptFasta) && !g(eOptFastq),
       "Fatal Error:  if you specify -phdBall2Fasta, you must also specify -fasta (fasta file) or "
       "-fastq (fastq file)"},
      {g(eOptSff2PhdBall) && !g(eOptPhdBall),
       "Fatal Error:  if you specify -sff2PhdBall, must also specify -phdBall (phdball full path)"},
      {g(eOptSnpGenome) && !g(eOptGenome),
       "Fatal Error:  if you specify -snpGenome, you must also specify -genome"},
      {g(eOptSnpGenome) && !g(eOptValid),
       "Fatal Error:  if you specify -snpGenome, you must also specify -valid"},
      {g(eOptGeneClassifications) && !g(eOptChromosomesFOF),
       "Fatal Error:  if you specify -geneClassifications, you must also specify -chromosomesFOF"},
      {g(eOptGeneClassifications) && !g(eOptKnownGene),
       "Fatal Error:  if you specify -geneClassifications, you must also specify -knownGene"},
      {g(eOptTarvex2PhdBall) && !g(eOptTarvexLocations),
       "Fatal Error: if you specify -tarvex2PhdBall, you must also specify -tarvexLocations"},
      {g(eOptTarvex2PhdBall) && !g(eOptPhdBallFOF),
       "Fatal Error:  if you specify -tarvex2PhdBall, you must also specify -phdBallFOF (file for "
       "this program to write the phdball filenames)"},
  };
  // Only the first failing rule is reported, so fixing it may reveal the next one.
  for (const companionRule& r : aFirstRules) {
    if (r.bFails) {
      err << r.szMessage << std::endl;
      return 255;
    }
  }

  // Printed only after the first group passes and before the second is tried, so it still appears
  // when a later rule then fails.
  if (g(eOptNophd)) out << "Not using phd files" << std::endl;

  // Not all of these are requirements. -bamFile together with -bamFilesFOF fails on its own. The
  // -compareTarvex rule fails when exactly one of -samFile and -tarvoutFile is given, since the
  // two flags then differ.
  const companionRule aLaterRules[] = {
      {g(eOptAddFlowcells) && !g(eOptControlFile),
       "Fatal Error:  if you specify -addFlowCell, you must also specify -controlFile"},
      {g(eOptBam2Ace) && !g(eOptRegionsFile),
       "Fatal Error:  if you specify -bam2Ace, you must also specify -regionsFile"},
      {g(eOptBam2Ace) && !g(eOptBamFile) && !g(eOptBamFilesFOF),
       "Fatal Error:  if you specify -bam2Ace, you must also specify -bamFile or -bamFilesFOF"},
      {g(eOptBamFile) && g(eOptBamFilesFOF),
       "Fatal Error:  you cannot specify both -bamFile and -bamFilesFOF"},
      {g(eOptLumrak) && !g(eOptBamFile) && !g(eOptBamFilesFOF),
       "Fatal Error:  if you specify -lumrak, you must also specify -bamFile or -bamFilesFOF"},
      {g(eOptLumrak) && !g(eOptReferenceFOF),
       "Fatal Error:  if you specify -lumrak, you must also specify -referenceFOF"},
      {g(eOptCompareTarvex) && (g(eOptSamFile) != g(eOptTarvoutFile)),
       "Fatal Error:  if you specify -compareTarvex, you must either specify both -samFile and "
       "-tarvoutFile or you must specify neither.  You can't specify one and not the other"},
      {g(eOptAddNewReadsFromPhdBall) && !g(eOptReadsList),
       "Fatal Error:  if you specify -addNewReadsFromPhdBall, you must also specify -readsList"},
      {g(eOptAddNewReadsFromPhdBall) && !g(eOptPhdBall) && !g(eOptPhdBallFOF),
       "Fatal Error:  if you specify -addNewReadsFromPhdBall, you must also specify -phdBall or "
       "-phdBallFOF"},
      {g(eOptAddNewReadsFromPhdBall) && g(eOptPhdBall) && g(eOptPhdBallFOF),
       "Fatal Error:  use either -phdBall or -phdBallFOF but not both"},
      {g(eOptSam2Trindle) && !g(eOptChem),
       "Fatal Error:  if you specify -sam2Trindle, you must also specify -chemistry"},
      {g(eOptSam2Trindle) && !g(eOptAlignmentFile),
       "Fatal Error:  if you specify -sam2Trindle, you must also specify -alignmentFile"},
      {g(eOptRewriteReference) && !g(eOptReferenceFOF),
       "Fatal Error:  if you specify -rewriteReference, you must specify -referenceFOF (the old "
       "reference)"},
      {g(eOptRewriteReference) && !g(eOptNewReferenceFOF),
       "Fatal Error:  if you specify -rewriteReference, you must specify -newReferenceFOF (the "
       "name of the file to be created with the new reference file of filenames)"},
      {g(eOptRewriteReference) && !g(eOptAce) && !g(eOptAceFileFOF),
       "Fatal Error: if you specify -rewriteReference, you must specify -aceFileFOF (fof of ace "
       "files) or -ace (ace file of that contains the edited parts of the reference sequence.  "
       "These parts must have been created with lumrak so that the contig names are of the form "
       "(chromosome)_(chromosome start)_(chromosome end)"},
      {g(eOptRewriteReference) && g(eOptAce) && g(eOptAceFileFOF),
       "Fatal Error:  specify -ace or -aceFileFOF but not both"},
      {g(eOptFindBamProblems) && !g(eOptNav),
       "Fatal Error:  if you specify -findBamProblems, you must also specify -nav for the problems "
       "output file"},
      {g(eOptFindBamProblems) && !g(eOptBamFile),
       "Fatal Error:  if you specify -findBamProblems, you must also specify -bamFile (bamFile)"},
      {g(eOptFindBamProblems) && !g(eOptReferenceFOF),
       "Fatal Error:  if you specify -findBamProblems, you must also specify -referenceFOF "
       "(reference fof)"},
  };
  for (const companionRule& r : aLaterRules) {
    if (r.bFails) {
      err << r.szMessage << std::endl;
      return 255;
    }
  }
  return nGoOn;
}

// For each tied option that was given, the current run mode must appear in its list. Otherwise err
// names the option, the current mode and every allowed mode, and 255 is returned. For example,
// -fasta in the graphical mode fails and lists the one mode its tie allows.
int commandLineOptions::nCheckOptionsTiedToRunModes(std::ostream& err) const {
  for (const optionTie& t : aOptionTies) {
    if (!bGiven(t.nRow)) continue;
    bool bAllowed = false;
    // Range-for over all sixteen slots, stopped at the first zero.
    for (int nMode : t.anRunModes) {
      if (nMode == 0) break;
      if (nMode == nWhatIsRunning_) bAllowed = true;
    }
    if (bAllowed) continue;
    // For a shared row, the first spelling in the word table is the one printed.
    const char* szOption = szWordOfRow(t.nRow);
    err << szOption << " cannot be used with " << aszWhatIsRunning[nWhatIsRunning_] << std::endl;
    err << szOption << " must only be used with: " << std::endl;
    for (int nMode : t.anRunModes) {
      if (nMode == 0) break;
      err << "   " << aszWhatIsRunning[nMode] << std::endl;
    }
    return 255;
  }
  return nGoOn;
}

// A rule is broken when its word was given and its need for -ace differs from whether -ace was
// given: a needing word without -ace, or a refusing word with it. For example, -bam2Ace with -ace
// prints "Error:  If you specify -bam2Ace, you must not also specify -ace (ace file)".
int commandLineOptions::nCheckOptionsTiedToAce(std::ostream& err) const {
  const bool bAce = bGiven(eOptAce);
  for (const aceRule& r : aAceRules) {
    // Words not given, and given words whose need matches the presence of -ace, are skipped.
    if (!bGiven(r.nRow) || r.bNeedsAce == bAce) continue;
    err << "Error:  If you specify " << szWordOfRow(r.nRow)
        << (r.bNeedsAce ? ", you must also specify -ace (ace file)"
                        : ", you must not also specify -ace (ace file)")
        << std::endl;
    return 255;
  }
  return nGoOn;
}
