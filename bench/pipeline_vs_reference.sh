#!/usr/bin/env bash
# Times our pipelines (through vx_runjob) beside `openssl enc -aes-128-cbc -pbkdf2` and
# `7zz -mx0 -p` on the same data: one large random file, and a tree of many small files
# in folders. Prints wall time and peak RSS per tool and operation, and the ratio of each
# reference tool's wall time to ours (above 1: we are faster).
#
# Usage: bench/pipeline_vs_reference.sh [path/to/vx_runjob]
# Environment (defaults in brackets):
#   BENCH_BIG_MIB     size of the large file in MiB [1024]
#   BENCH_FOLDERS     folders in the tree [100]
#   BENCH_FILES       files in the tree, spread over the folders [10000]
#   BENCH_MAX_KIB     largest tree file in KiB; sizes are uniform from 0 [8]
#   BENCH_RUNS        runs per measurement; the median is shown [1]
#   BENCH_DIR         where the temporary work folder is made [$TMPDIR or /tmp]
# Files are read from the page cache (the data was just written); nothing is flushed.
# Builds nothing: build the vx_runjob target first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runjob=${1:-$here/build/native/bench/vx_runjob}
big_mib=${BENCH_BIG_MIB:-1024}
folders=${BENCH_FOLDERS:-100}
files=${BENCH_FILES:-10000}
max_kib=${BENCH_MAX_KIB:-8}
runs=${BENCH_RUNS:-1}

[[ -x $runjob ]] || { echo "vx_runjob not found at $runjob (build the vx_runjob target)" >&2; exit 1; }
for tool in openssl 7zz python3 /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/vx-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
data=$work/data
out=$work/out
mkdir -p "$data" "$out"

echo "making data in $work: ${big_mib} MiB random file; $files files of 0-${max_kib} KiB in $folders folders" >&2
head -c $((big_mib * 1048576)) /dev/urandom >"$data/big.bin"
python3 - "$data/tree" "$folders" "$files" "$max_kib" <<'EOF'
import os, random, sys
base, folders, files, max_kib = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
sizes = random.Random(1)
for i in range(files):
    folder = os.path.join(base, "d%03d" % (i % folders))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "f%05d.bin" % i), "wb") as f:
        f.write(os.urandom(sizes.randint(0, max_kib * 1024)))
EOF
tree_bytes=$(du -sb "$data/tree" | cut -f1)

# measure NAME CLEANUP COMMAND...: runs COMMAND `runs` times (CLEANUP before each run) and
# stores "wall_s rss_mib" medians in result[NAME]; "n/a" when a run fails.
declare -A result
measure() {
    local name=$1 cleanup=$2
    shift 2
    local walls=() rsses=() i stats
    for ((i = 0; i < runs; ++i)); do
        eval "$cleanup"
        if ! /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/stdout" 2>"$work/stderr"; then
            echo "$name failed: $(head -c 300 "$work/stdout" "$work/stderr" | tr '\n' ' ')" >&2
            result[$name]="n/a n/a"
            return
        fi
        stats=$(tail -n 1 "$work/time")
        walls+=("${stats% *}")
        rsses+=("${stats#* }")
    done
    local wall rss
    wall=$(printf '%s\n' "${walls[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    rss=$(printf '%s\n' "${rsses[@]}" | sort -g | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1024 }')
    result[$name]="$wall $rss"
}

# Quoted path inside a job command (inner quotes doubled).
q() { printf '"%s"' "${1//\"/\"\"}"; }
ossl=(openssl enc -aes-128-cbc -pbkdf2 -pass pass:x)

for set in big tree; do
    if [[ $set == big ]]; then src=$data/big.bin; else src=$data/tree; fi

    measure "$set vaultrix create" "rm -f $out/$set.lock" \
        "$runjob" "a -etAES -ekl16 -ebl16 -p\"x\" $(q "$out/$set.lock") $(q "$src")"
    measure "$set vaultrix extract" "rm -rf $out/vx && mkdir $out/vx" \
        "$runjob" "e -p\"x\" -edir$(q "$out/vx") -ao1 -edo0 $(q "$out/$set.lock")"

    if [[ $set == big ]]; then
        measure "$set openssl create" "rm -f $out/big.enc" "${ossl[@]}" -in "$src" -out "$out/big.enc"
        measure "$set openssl extract" "rm -f $out/big.dec" "${ossl[@]}" -d -in "$out/big.enc" -out "$out/big.dec"
    else
        measure "$set openssl create" "rm -f $out/tree.enc" \
            bash -c 'tar cf - -C "$1" tree | "${@:3}" -out "$2"' _ "$data" "$out/tree.enc" "${ossl[@]}"
        measure "$set openssl extract" "rm -rf $out/ossl && mkdir $out/ossl" \
            bash -c '"${@:3}" -d -in "$1" | tar xf - -C "$2"' _ "$out/tree.enc" "$out/ossl" "${ossl[@]}"
    fi

    measure "$set 7zz create" "rm -f $out/$set.7z" 7zz a -mx0 -pX "$out/$set.7z" "$src"
    measure "$set 7zz extract" "rm -rf $out/7z && mkdir $out/7z" 7zz x -pX -y "-o$out/7z" "$out/$set.7z"

    # Our extraction must give back what went in.
    if [[ ${result["$set vaultrix extract"]} != "n/a n/a" ]]; then
        if [[ $set == big ]]; then
            cmp -s "$src" "$out/vx/big.bin" || echo "WARNING: extracted big.bin differs from the source" >&2
        else
            diff -r -q "$src" "$out/vx/tree" >/dev/null || echo "WARNING: extracted tree differs from the source" >&2
        fi
    fi
    rm -rf "$out/vx" "$out/ossl" "$out/7z" "$out/big.dec"
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "n/a" }'; }

echo
echo "big: ${big_mib} MiB random file; tree: $files files of 0-${max_kib} KiB in $folders folders ($((tree_bytes / 1048576)) MiB)"
echo "median of $runs run(s); ratio = that tool's wall time / ours (above 1: we are faster)"
printf '%-14s %-9s %10s %14s %8s\n' "operation" "tool" "wall s" "peak RSS MiB" "ratio"
for set in big tree; do
    for op in create extract; do
        ours=${result["$set vaultrix $op"]%% *}
        for tool in vaultrix openssl 7zz; do
            read -r wall rss <<<"${result["$set $tool $op"]}"
            if [[ $tool == vaultrix ]]; then r="1.00"; [[ $wall == n/a ]] && r="n/a"; else r=$(ratio "$wall" "$ours"); fi
            printf '%-14s %-9s %10s %14s %8s\n' "$set $op" "$tool" "$wall" "$rss" "$r"
        done
    done
done
