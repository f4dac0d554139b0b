#!/usr/bin/perl
# drolvane.perl (stand-in): the contig-end repair script. Assembles the reads
# that stick out of a contig end into a small assembly with a real
# assembler, Debian's MIRA (mira-assembler).
#
#   drolvane.perl <reads fasta> <list file>
#
# Reads the FASTA file and its quality file (the FASTA file's name followed
# by ".qual"), assembles them with MIRA (job genome,denovo,draft, Sanger
# reads) in a private directory that is removed afterwards, and writes
#   <reads fasta>.ace       the assembly, an ace file of the current format
#                           (first line "AS <contigs> <reads>"), the reads
#                           under their own names with their bases unchanged
#   <stem>.quelp.out        MIRA's log (<stem> is the FASTA name without
#                           ".fasta")
#   <list file>             one line: the name of the ace file
# The ace file and the list appear only when the assembly succeeded. A read
# whose bases the assembler changed, or a read it renamed, makes the run
# fail: the caller relies on its reads coming back as they were. Exit
# status 0 on success, 1 otherwise, with the reason on standard error.
# MIRA is `mira` on the PATH, or $SORVEL_MIRA.

use strict;
use warnings;
use Cwd qw(abs_path getcwd);
use File::Basename qw(basename);
use File::Copy qw(copy);
use File::Temp qw(tempdir);

sub fail { print STDERR "drolvane.perl: @_\n"; exit 1; }

my ($fasta, $fof) = @ARGV;
fail("usage: drolvane.perl <reads fasta> <list file>") unless defined $fof && $fasta ne "" && $fof ne "";
my $qual = "$fasta.qual";
-r $fasta or fail("cannot read $fasta");
-r $qual or fail("cannot read $qual");
(my $stem = $fasta) =~ s/\.fasta$//;
my $ace = "$fasta.ace";
my $log = "$stem.quelp.out";

# the reads as given: name -> bases (upper case)
sub readFasta {
    my ($file) = @_;
    my (%seq, @order, $name);
    open(my $in, "<", $file) or fail("cannot read $file: $!");
    while (my $line = <$in>) {
        $line =~ s/[\r\n]+$//;
        if ($line =~ /^>(\S+)/) { $name = $1; push @order, $name; $seq{$name} = ""; next; }
        next unless defined $name;
        (my $b = $line) =~ s/\s//g;
        $seq{$name} .= uc $b;
    }
    close($in);
    return (\%seq, \@order);
}
my ($given, $order) = readFasta($fasta);
fail("no reads in $fasta") unless @$order;

my $here = getcwd();
my $work = tempdir("drolvaneXXXXXX", TMPDIR => 1, CLEANUP => 1);
copy($fasta, "$work/reads.fasta") or fail("cannot copy $fasta: $!");
copy($qual, "$work/reads.fasta.qual") or fail("cannot copy $qual: $!");
open(my $manifest, ">", "$work/manifest.conf") or fail("cannot write the MIRA manifest: $!");
print $manifest "project = mini\n",
    "job = genome,denovo,draft\n",
    # no editing or clipping that would change a read's bases; read names
    # are not taken for template names
    "parameters = -GE:not=2 -OUT:ora=yes:orc=no:orm=no:orw=no -NW:cmrnl=no:cac=warn:cdrn=no:ctp=no -CO:fnic=yes",
    " -ED:mace=no:gbre=no:eks=no SANGER_SETTINGS -ED:ehpo=no -CL:pec=no\n",
    "readgroup = reads\n",
    "technology = sanger\n",
    "data = reads.fasta\n";
close($manifest) or fail("cannot write the MIRA manifest: $!");

my $mira = defined $ENV{SORVEL_MIRA} && $ENV{SORVEL_MIRA} ne "" ? $ENV{SORVEL_MIRA} : "mira";
my $pid = fork();
fail("cannot fork: $!") unless defined $pid;
if ($pid == 0) {
    chdir($work) or die "cannot enter $work: $!";
    open(STDOUT, ">", "$here/$log") or die "cannot write $log: $!";
    open(STDERR, ">&", \*STDOUT) or die "cannot redirect errors: $!";
    # MIRA sets up k-mer tables of about half a gigabyte however few the
    # reads, several times a run; faulted in page by page they cost more
    # than the assembly itself. Huge pages, where the kernel gives them on
    # request, change nothing of the result. A choice the user made stays.
    my $tunables = $ENV{GLIBC_TUNABLES} // "";
    $ENV{GLIBC_TUNABLES} = $tunables eq "" ? "glibc.malloc.hugetlb=1" : "$tunables:glibc.malloc.hugetlb=1"
        unless $tunables =~ /glibc\.malloc\.hugetlb/;
    exec { $mira } $mira, "manifest.conf";
    die "cannot run $mira: $!";
}
waitpid($pid, 0);
fail("$mira failed (" . ($? & 127 ? "signal " . ($? & 127) : "status " . ($? >> 8)) . "), see $log") if $? != 0;

my $result = "$work/mini_assembly/mini_d_results/mini_out.ace";
# reads that make no contig give MIRA no ace file: an assembly of no contigs
if (!-e $result) {
    open(my $none, ">", $ace) or fail("cannot write $ace: $!");
    print $none "AS 0 0\n\n";
    close($none) or fail("cannot write $ace: $!");
    open(my $list, ">", $fof) or fail("cannot write $fof: $!");
    print $list "$ace\n";
    close($list) or fail("cannot write $fof: $!");
    exit 0;
}

# every read of the assembly must be one of the given reads, unchanged
open(my $in, "<", $result) or fail("cannot read $result: $!");
my ($read, $bases, $inRead) = (undef, "", 0);
my $check = sub {
    return unless defined $read;
    fail("the assembler renamed or invented read $read") unless exists $given->{$read};
    (my $b = uc $bases) =~ s/\*//g;
    my $g = $given->{$read};
    my $rc = reverse $g;
    $rc =~ tr/ACGT/TGCA/;
    fail("the assembler changed the bases of read $read") unless $b eq $g || $b eq $rc;
};
while (my $line = <$in>) {
    $line =~ s/[\r\n]+$//;
    if ($line =~ /^RD\s+(\S+)/) { $check->(); $read = $1; $bases = ""; $inRead = 1; next; }
    if ($inRead) {
        if ($line =~ /^\s*$/) { $inRead = 0; next; }
        $bases .= $line;
    }
}
$check->();
close($in);

# the assembler's own tags (RT{, CT{ and WA{ blocks) name tag types the
# caller does not know: the ace file keeps the contigs and reads only
open(my $from, "<", $result) or fail("cannot read $result: $!");
open(my $to, ">", $ace) or fail("cannot write $ace: $!");
my $inTag = 0;
while (my $line = <$from>) {
    if (!$inTag && $line =~ /^(RT|CT|WA)\{/) { $inTag = 1; next; }
    if ($inTag) { $inTag = 0 if $line =~ /^\}/; next; }
    print $to $line or fail("cannot write $ace: $!");
}
close($from);
close($to) or fail("cannot write $ace: $!");
open(my $out, ">", $fof) or fail("cannot write $fof: $!");
print $out "$ace\n";
close($out) or fail("cannot write $fof: $!");
exit 0;
