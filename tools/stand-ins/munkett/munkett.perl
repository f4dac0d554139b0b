#!/usr/bin/perl
# munkett.perl (stand-in): screens 454 reads against the paired-end linkers
# and the cloning vector, for -sff2PhdBall.
#
#   munkett.perl <reads fasta> <linker fasta> <vector fasta> <linker output> <vector output>
#
# Runs trindle (with an argument vector, no shell) twice and writes its
# output: the reads against the linkers into <linker output> (the reads are
# the first sequence of each ALIGNMENT line, in the order of the reads
# file), and the vector against the reads into <vector output> (the reads
# are the second sequence). trindle's log of the first run is
# <reads fasta>.log; the second run works on a copy of the vector file
# beside the reads file, so that its log goes there too and is removed with
# the copy. trindle is $SORVEL_HOME/bin/trindle when SORVEL_HOME is set,
# else the trindle beside this script. An output appears only when its
# trindle run succeeded. Exit status 0 on success, 1 otherwise, with the
# reason on standard error.

use strict;
use warnings;
use File::Basename qw(dirname);
use File::Copy qw(copy);

sub fail { print STDERR "munkett.perl: @_\n"; exit 1; }

fail("usage: munkett.perl <reads fasta> <linker fasta> <vector fasta> <linker output> <vector output>")
  unless @ARGV == 5;
my ($reads, $linkers, $vector, $linkerOutput, $vectorOutput) = @ARGV;

my $trindle = defined $ENV{SORVEL_HOME} && $ENV{SORVEL_HOME} ne "" && -x "$ENV{SORVEL_HOME}/bin/trindle"
  ? "$ENV{SORVEL_HOME}/bin/trindle" : dirname($0) . "/trindle";

# Runs trindle with the arguments and writes its standard output to the
# file, which appears whole or not at all.
sub runTrindle {
  my ($output, @args) = @_;
  my $temporary = "$output.partial.$$";
  open(my $out, '>', $temporary) or fail("cannot write $temporary: $!");
  open(my $pipe, '-|', $trindle, @args) or fail("cannot run $trindle: $!");
  while (my $line = <$pipe>) { print $out $line or fail("cannot write $temporary: $!"); }
  my $ok = close($pipe);
  close($out) or fail("cannot write $temporary: $!");
  if (!$ok) { unlink $temporary; fail("$trindle @args failed with status " . ($? >> 8)); }
  rename($temporary, $output) or fail("cannot rename $temporary to $output: $!");
}

# a linker is found even with a few errors: short words, a low score
runTrindle($linkerOutput, $reads, $linkers, "-minmatch", "10", "-minscore", "20", "-masklevel", "101");

my $vectorCopy = "$reads.vector.$$.fa";
copy($vector, $vectorCopy) or fail("cannot copy $vector to $vectorCopy: $!");
runTrindle($vectorOutput, $vectorCopy, $reads, "-minmatch", "14", "-minscore", "30");
unlink $vectorCopy, "$vectorCopy.log";
exit 0;
