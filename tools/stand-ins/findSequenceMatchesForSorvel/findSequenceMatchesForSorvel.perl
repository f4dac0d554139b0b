#!/usr/bin/perl
# findSequenceMatchesForSorvel.perl (stand-in): the sequence matches of an
# assembly's contigs, for the assembly view.
#
#   findSequenceMatchesForSorvel.perl <ace file> [trindle options ...]
#
# Writes the unpadded consensus of every contig of the ace file (current or
# old format) to <ace base name>.aview.fasta in the current directory, one
# record per contig named as in the ace file, then compares the contigs with
# each other and with themselves with trindle (run with an argument vector,
# no shell) and writes its output to <ace file>.aview: the first line is
# trindle's command line, whose second word is the FASTA file's path, and
# every match is one ALIGNMENT line. The options given (for example
# -minmatch 30 -minscore 60) are passed on to trindle after "-tags
# -masklevel 101". trindle is $SORVEL_HOME/bin/trindle when SORVEL_HOME is
# set, else the trindle beside this script. The output appears only when
# trindle succeeded (it is written to a temporary file in the same directory
# and renamed). Exit status 0 on success, 1 otherwise, with the reason on
# standard error.

use strict;
use warnings;
use File::Basename qw(basename dirname);
use Cwd qw(abs_path);
use File::Temp qw(tempfile);

sub fail { print STDERR "findSequenceMatchesForSorvel.perl: @_\n"; exit 1; }

my $ace = shift @ARGV;
fail("usage: findSequenceMatchesForSorvel.perl <ace file> [trindle options ...]") unless defined $ace && $ace ne "";
my @options = grep { $_ ne "" } @ARGV;

open(my $in, "<", $ace) or fail("cannot open $ace: $!");
my @contigs;     # [name, bases]
my $current;     # the record being read, until a blank line
while (my $line = <$in>) {
    $line =~ s/[\r\n]+$//;
    if ($line =~ /^CO\s+(\S+)/ || $line =~ /^DNA\s+(\S+)/) {
        $current = [$1, ""];
        push @contigs, $current;
        next;
    }
    if (defined $current) {
        if ($line =~ /^\s*$/) { undef $current; next; }
        (my $bases = $line) =~ s/[\s*]//g;
        $current->[1] .= lc $bases;
    }
}
close($in);
fail("no contigs in $ace") unless @contigs;

my $fasta = basename($ace) . ".aview.fasta";
open(my $out, ">", $fasta) or fail("cannot write $fasta: $!");
for my $c (@contigs) {
    print $out ">$c->[0]\n";
    for (my $i = 0; $i < length($c->[1]); $i += 50) { print $out substr($c->[1], $i, 50), "\n"; }
}
close($out) or fail("cannot write $fasta: $!");

my $trindle = defined $ENV{SORVEL_HOME} && $ENV{SORVEL_HOME} ne ""
    ? "$ENV{SORVEL_HOME}/bin/trindle"
    : dirname(abs_path($0)) . "/trindle";
fail("cannot run $trindle") unless -x $trindle;

my $aview = "$ace.aview";
my ($tmp, $tmpName) = tempfile(".aview.XXXXXX", DIR => dirname($aview));
my $pid = fork();
fail("cannot fork: $!") unless defined $pid;
if ($pid == 0) {
    open(STDOUT, ">&", $tmp) or die "cannot redirect output: $!";
    exec { $trindle } $trindle, abs_path($fasta), "-tags", "-masklevel", "101", @options;
    die "cannot run $trindle: $!";
}
close($tmp);
waitpid($pid, 0);
if ($? != 0) {
    unlink $tmpName;
    fail("$trindle failed (status " . ($? >> 8) . ")");
}
chmod(0666 & ~umask(), $tmpName);
unlink "$fasta.log";
rename($tmpName, $aview) or do { unlink $tmpName; fail("cannot write $aview: $!"); };
exit 0;
