#!/bin/sh
# -autoReport with every section this version has turned on (the mutation
# counting and the column filters of the mutation analysis among them), and
# then with the mutation sections alone, over generated
# comparative projects of 100 and 1,000 contigs of 2 kb (a human read and a
# forward and reverse read of five other primates in each): wall time and
# peak memory of each, and the ratios of processor time, which stay near 10
# while the report is linear in contigs. The projects are made once in the work directory.
# Usage: bench/comparative_report_bench.sh <sorvel> [work dir]
set -eu
sorvel=$(readlink -f "$1")
work=${2:-/tmp/sorvelComparativeBench}
here=$(dirname "$(readlink -f "$0")")
mkdir -p "$work"
settings="
sorvel.autoReportFilterSingleSignal: false
sorvel.autoReportGoodHitReads: goodHitReads.txt
sorvel.autoReportPrintTheseReads: readsToPrint.txt
sorvel.autoReportTopStrandPinnedPosition: 100
sorvel.autoReportBottomStrandPinnedPosition: 100
sorvel.autoReportSpecies: PPan PTro GGor PPyg MMul HSap
"
for setting in PrintSpeciesAlignment PrintReadAlignment PrintDiscrepantRegions PrintBasesInDiscrepantRegions \
  PrintMinimumQualityHistogram PrintNumberOfIsolatedPads PrintNumberOfIsolatedPadsForEachSpecies \
  PrintAgreeDisagreeBetweenPairsOfSpecies PrintAgreeDisagreeBetweenPairsOfSpecies2 PrintScaffolds \
  CalculateErrorProbabilitiesByComparingPTroPPan PrintIfReadsAreCorrectlyAligned \
  PrintLengthsOfUnalignedHighQualitySegmentsOfReads PrintLengthsOfAlignedSegmentsOfReads \
  CompareTopAndBottomStrands CompareTopAndBottomStrands2 CompareTopAndBottomStrands3 CompareTopAndBottomStrands4 \
  SingleSignalInfo SingleSignalInfo2 CompareTopAndBottomStrandsWithHuman DiscrepancyRateInFlankedRegions4 \
  PrintHighQualityDiscrepancies PrintLowConsensusQualityRegions PrintSingleSubcloneRegions \
  PrintHighlyDiscrepantRegions PrintAssemblySummary CountColumnsForGroupsOfSpecies DiscrepancyRateInFlankedRegions \
  DiscrepancyRateInFlankedRegions2 DiscrepancyRateInFlankedRegions5 PrintFlankedColumns PrintToCompareToTovik \
  CountAllMutations CountAllMutationsML PrintMutationsWithContext PrintFlankedColumns4 PrintCrudeChimpHumanMutations \
  HighQualitySegmentData GoodReadsBug; do
  settings="$settings
sorvel.autoReport$setting: true"
done
measure() {
  name=$1
  shift
  /usr/bin/time -f "%e %M %U %S" -o "$work/time.txt" "$@" >/dev/null 2>&1 || { echo "$name failed"; exit 1; }
  read -r seconds kilobytes user system <"$work/time.txt"
  cpu=$(echo "$user + $system" | bc -l)
  printf '%-40s %8.2f s %8.2f s cpu %8d MB\n' "$name" "$seconds" "$cpu" $((kilobytes / 1024))
  # on a shared machine the processor time is the steadier measure
  echo "$cpu" >"$work/seconds.txt"
}
echo "nproc $(nproc)"
for contigs in 100 1000; do
  project="$work/p$contigs"
  if [ ! -f "$project/edit_dir/comparative.ace.1" ]; then
    python3 "$here/../tools/make-comparative-project/make_comparative_project.py" --out "$project" \
      --contigs "$contigs" --length 2000 --seed 7
  fi
  cd "$project/edit_dir"
  rm -f ./*.out temp_no_columns.ace
  echo "$settings" >sorvelrc
  # the fixed good-read file of two sections lies in SORVEL_HOME/lib
  mkdir -p lib && cp goodHitReads.txt lib/goodReads.txt
  printf 'Contig1.PTro.f\nContig1.PTro.r\n' >readsToPrint.txt
  measure "-autoReport, $contigs contigs of 2 kb" env HOME="$project/edit_dir" SORVEL_HOME="$project/edit_dir" \
    "$sorvel" -autoReport -ace comparative.ace.1
  eval "seconds$contigs=$(cat "$work/seconds.txt")"
  echo "  output: $(wc -l <"$(ls ./*.out)") lines; phd versions written: $(ls ../phd_dir | grep -vc '\.phd\.1$')"
  rm -f ./*.out
  printf '%s\n' "sorvel.autoReportFilterSingleSignal: false" "sorvel.autoReportGoodHitReads: goodHitReads.txt" \
    sorvel.autoReportCountAllMutations:\ true sorvel.autoReportCountAllMutationsML:\ true \
    sorvel.autoReportPrintMutationsWithContext:\ true sorvel.autoReportPrintFlankedColumns4:\ true \
    sorvel.autoReportPrintCrudeChimpHumanMutations:\ true >sorvelrc
  measure "  the mutation sections alone" env HOME="$project/edit_dir" SORVEL_HOME="$project/edit_dir" \
    "$sorvel" -autoReport -ace comparative.ace.1
  eval "mutationSeconds$contigs=$(cat "$work/seconds.txt")"
  rm -f ./*.out
done
echo "ratio 1000/100: $(echo "$seconds1000 / $seconds100" | bc -l | cut -c1-5)"
echo "ratio 1000/100, mutation sections: $(echo "$mutationSeconds1000 / $mutationSeconds100" | bc -l | cut -c1-5)"
