#!/usr/bin/env bash
# Times two builds of the `vaultrix` tool against each other on the same data in the same
# run, alternating them so that drift on a shared machine hits both alike, and prints the
# median wall time of each for create and extract of many small files and of one big file.
# Use it before and after a change to the engines: a change that slows a common job shows
# up side by side instead of against figures from another day.
#
# Usage: bench/compare_builds.sh OLD_VAULTRIX NEW_VAULTRIX [ROUNDS]
# Environment (defaults in brackets):
#   BENCH_FILES     small files in the tree, 0-8 KiB each, over 50 folders [5000]
#   BENCH_BIG_MIB   size of the big random file in MiB [512]
set -euo pipefail

old=$(realpath "${1:?give the old vaultrix binary}")
new=$(realpath "${2:?give the new vaultrix binary}")
rounds=${3:-5}
files=${BENCH_FILES:-5000}
big_mib=${BENCH_BIG_MIB:-512}

work=$(mktemp -d "${TMPDIR:-/tmp}/vaultrix-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "bench password" > password
mkdir tree big
for ((i = 1; i <= files; i++)); do
    mkdir -p "tree/d$((i % 50))"
    head -c $((RANDOM % 8192)) /dev/urandom > "tree/d$((i % 50))/f$i"
done
head -c $((big_mib * 1048576)) /dev/urandom > big/big.bin

seconds() {  # runs the command, prints its wall time in seconds
    local start end
    sync  # earlier writes go to the disk now, not during this timing
    start=$(date +%s%N)
    "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    echo "scale=3; ($end - $start) / 1000000000" | bc
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for input in tree big; do
    for build in old new; do : > "$build.$input.create"; : > "$build.$input.extract"; done
    for ((r = 1; r <= rounds; r++)); do
        for build in old new; do
            binary=${!build}
            rm -rf "$build.lock" "out.$build"
            seconds "$binary" create -q --password-file password "$build.lock" "$input" >> "$build.$input.create"
            seconds "$binary" extract -q --password-file password -o "out.$build" "$build.lock" >> "$build.$input.extract"
        done
    done
    for build in old new; do
        printf '%-5s %-4s create %6s s   extract %6s s\n' "$input" "$build" \
            "$(median < "$build.$input.create")" "$(median < "$build.$input.extract")"
    done
done
