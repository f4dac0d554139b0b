#!/usr/bin/perl
# addReads2Sorvel.perl (stand-in): aligns new reads against the contigs of an
# assembly, for sorvel's Add New Reads, -addNewReads and -tagSNPs.
#
#   addReads2Sorvel.perl <ace file> [<file of reads>] <alignment file>
#
# The file of reads names one read per line: a read name (its phd file is
# ../phd_dir/<read>.phd.1) or a phd file (<read>.phd.<version>, in
# ../phd_dir unless the line gives a directory). Without it, every phd file
# of ../phd_dir whose read is not in the ace file is a new read. The reads'
# bases come from their phd files, the contigs' unpadded consensus from the
# ace file; trindle (the one beside this script, else
# $SORVEL_HOME/bin/trindle) compares the reads with the contigs with
# "-tags -discrep_lists -masklevel 0 -minscore 25" (run from an argument
# vector, no shell), and its output becomes the alignment file in the
# current directory: trindle's command line first, then one ALIGNMENT line
# with its DISCREPANCY lines for every alignment. The working files live in
# a private temporary directory that is removed; the alignment file appears
# only when trindle succeeded. Exit status 0 on success, 1 otherwise, with
# the reason on standard error.

use strict;
use warnings;
use File::Basename qw(basename dirname);
use File::Temp qw(tempdir tempfile);
use Cwd qw(abs_path);

sub fail { print STDERR "addReads2Sorvel.perl: @_\n"; exit 1; }

fail("usage: addReads2Sorvel.perl <ace file> [<file of reads>] <alignment file>") unless @ARGV == 2 || @ARGV == 3;
my $ace = $ARGV[0];
my $fileOfReads = @ARGV == 3 ? $ARGV[1] : undef;
my $alignments = $ARGV[-1];
my $phdDir = "../phd_dir";

open(my $in, "<", $ace) or fail("cannot open $ace: $!");
my @contigs;
my %readsOfAce;
my $current;
while (my $line = <$in>) {
    $line =~ s/[\r\n]+$//;
    if ($line =~ /^CO\s+(\S+)/) {
        $current = [$1, ""];
        push @contigs, $current;
        next;
    }
    if ($line =~ /^RD\s+(\S+)/) { $readsOfAce{$1} = 1; undef $current; next; }
    if (defined $current) {
        if ($line =~ /^\s*$/) { undef $current; next; }
        (my $bases = $line) =~ s/[\s*]//g;
        $current->[1] .= lc $bases;
    }
}
close($in);
fail("no contigs in $ace") unless @contigs;

# the phd files of the new reads, as [read name, path]
my @reads;
if (defined $fileOfReads) {
    open(my $f, "<", $fileOfReads) or fail("cannot open $fileOfReads: $!");
    while (my $line = <$f>) {
        $line =~ s/^\s+|\s+$//g;
        next if $line eq "";
        if ($line =~ /^(.*?)\.phd\.\d+$/) {
            my $name = basename($1);
            push @reads, [$name, $line =~ m{/} ? $line : "$phdDir/$line"];
        } else {
            push @reads, [$line, "$phdDir/$line.phd.1"];
        }
    }
    close($f);
} else {
    opendir(my $d, $phdDir) or fail("cannot read $phdDir: $!");
    for my $file (sort readdir($d)) {
        next unless $file =~ /^(.*)\.phd\.1$/;
        push @reads, [$1, "$phdDir/$file"] unless $readsOfAce{$1};
    }
    closedir($d);
}

my $work = tempdir("addReads2Sorvel.XXXXXX", TMPDIR => 1, CLEANUP => 1);
open(my $q, ">", "$work/reads.fa") or fail("cannot write $work/reads.fa: $!");
for my $r (@reads) {
    open(my $phd, "<", $r->[1]) or fail("cannot open $r->[1]: $!");
    my ($inDna, $bases) = (0, "");
    while (my $line = <$phd>) {
        if ($line =~ /^BEGIN_DNA/) { $inDna = 1; next; }
        last if $line =~ /^END_DNA/;
        $bases .= lc substr($line, 0, 1) if $inDna && $line =~ /^\S/;
    }
    close($phd);
    fail("$r->[1] has no DNA") if $bases eq "";
    print $q ">$r->[0]\n";
    for (my $i = 0; $i < length($bases); $i += 50) { print $q substr($bases, $i, 50), "\n"; }
}
close($q) or fail("cannot write $work/reads.fa: $!");
open(my $s, ">", "$work/contigs.fa") or fail("cannot write $work/contigs.fa: $!");
for my $c (@contigs) {
    print $s ">$c->[0]\n";
    for (my $i = 0; $i < length($c->[1]); $i += 50) { print $s substr($c->[1], $i, 50), "\n"; }
}
close($s) or fail("cannot write $work/contigs.fa: $!");

my $trindle = dirname(abs_path($0)) . "/trindle";
$trindle = "$ENV{SORVEL_HOME}/bin/trindle" unless -x $trindle || !defined $ENV{SORVEL_HOME};
fail("cannot run $trindle") unless -x $trindle;

my ($tmp, $tmpName) = tempfile(".addReadsAlignments.XXXXXX", DIR => dirname($alignments));
my $pid = fork();
fail("cannot fork: $!") unless defined $pid;
if ($pid == 0) {
    open(STDOUT, ">&", $tmp) or die "cannot redirect output: $!";
    exec { $trindle } $trindle, "$work/reads.fa", "$work/contigs.fa", "-tags", "-discrep_lists", "-masklevel", "0",
        "-minscore", "25";
    die "cannot run $trindle: $!";
}
close($tmp);
waitpid($pid, 0);
if ($? != 0) {
    unlink $tmpName;
    fail("$trindle failed (status " . ($? >> 8) . ")");
}
chmod(0666 & ~umask(), $tmpName);
rename($tmpName, $alignments) or do { unlink $tmpName; fail("cannot write $alignments: $!"); };
exit 0;
