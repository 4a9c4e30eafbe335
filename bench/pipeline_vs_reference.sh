#!/usr/bin/env bash
# Times our pipelines (through vx_runjob) beside the tools users would pick instead, on the
# same data in the same run, and prints each ratio of our wall time to theirs (below 1: we
# are faster) with the targets we hold ourselves to:
#   big   one large random file: `openssl enc -aes-128-cbc -pbkdf2` file to file, `7zz -mx0 -p`
#   tree  many small files in folders: `tar cf - | openssl enc`, `7zz -mx0 -p`
#   huge  one larger random file, ours only: peak resident memory must not grow with size
#   text  text-like data in a compressed container (-eComp) beside `gzip -6`
# It also times the serial CBC chain alone (cipher_bench, one core): no container of the big
# file can be written faster, so the line "big create / chain alone" says how close we are.
# Absolute times drift on shared machines; ratios measured side by side hold.
#
# Usage: bench/pipeline_vs_reference.sh [path/to/vx_runjob [path/to/cipher_bench]]
# Environment (defaults in brackets):
#   BENCH_BIG_MIB     size of the large file in MiB [1024]
#   BENCH_HUGE_MIB    size of the larger file in MiB; 0 skips it [4096]
#   BENCH_TEXT_MIB    size of the text-like file in MiB; 0 skips it [256]
#   BENCH_FOLDERS     folders in the tree [100]
#   BENCH_FILES       files in the tree, spread over the folders [10000]
#   BENCH_MAX_KIB     largest tree file in KiB; sizes are uniform from 0 [8]
#   BENCH_RUNS        counted runs per measurement, in rounds after one uncounted warm-up
#                     round; the median is shown [3]
#   BENCH_DIR         where the temporary work folder is made [$TMPDIR or /tmp]
# Inputs are read from the page cache (warmed before each run). Nothing is flushed: every
# output is removed before it ages into write-back, so the runs measure the tools and the
# page cache, not the disk (forcing write-back between runs made every tool slower and the
# spread larger on our virtual disks).
# Builds nothing: build the vx_runjob and cipher_bench targets first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runjob=${1:-$here/build/native/bench/vx_runjob}
cipher_bench=${2:-$(dirname "$runjob")/cipher_bench}
big_mib=${BENCH_BIG_MIB:-1024}
huge_mib=${BENCH_HUGE_MIB:-4096}
text_mib=${BENCH_TEXT_MIB:-256}
folders=${BENCH_FOLDERS:-100}
files=${BENCH_FILES:-10000}
max_kib=${BENCH_MAX_KIB:-8}
runs=${BENCH_RUNS:-3}

[[ -x $runjob ]] || { echo "vx_runjob not found at $runjob (build the vx_runjob target)" >&2; exit 1; }
[[ -x $cipher_bench ]] || { echo "cipher_bench not found at $cipher_bench (build the cipher_bench target)" >&2; exit 1; }
for tool in openssl 7zz gzip tar python3 /usr/bin/time; do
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
if ((text_mib > 0)); then
    # Words drawn with a skewed frequency from a fixed vocabulary, in lines of varying
    # length: deflate finds in it what it finds in prose or logs (about 3:1). 16 MiB are
    # made and repeated; deflate's 32 KiB window cannot see the repetition.
    python3 - "$data/text.txt" "$text_mib" <<'EOF'
import random, sys
path, mib = sys.argv[1], int(sys.argv[2])
rng = random.Random(7)
letters = "etaoinshrdlcumwfgypbvkjxqz"
vocab = ["".join(rng.choice(letters[:rng.randint(6, 26)]) for _ in range(rng.randint(1, 11))) for _ in range(20000)]
weights = [1.0 / (rank + 1) for rank in range(len(vocab))]
unit = min(mib, 16) * 1048576
parts, size = [], 0
while size < unit:
    line = " ".join(rng.choices(vocab, weights, k=rng.randint(4, 18))) + ".\n"
    parts.append(line)
    size += len(line)
block = "".join(parts).encode()[:unit]
with open(path, "wb") as f:
    for _ in range(mib * 1048576 // unit):
        f.write(block)
EOF
fi

# The data just made goes to the disk now, before anything is timed, rather than in
# write-back during the first runs.
sync

# Reads every file below the paths once, so that the next run finds them in the page cache.
# This machine's memory manager reclaims pages left cold for a while, page cache included,
# so an input written minutes earlier may have to come from the disk again.
# A missing input (its producer failed) is left to the measured command to report.
warm() { find "$@" -type f -exec cat {} + >/dev/null 2>&1 || true; }

# measure NAME INPUT OUTPUT COMMAND...: runs COMMAND once and, outside the warm-up round,
# adds its wall time and peak RSS to the samples of NAME; a failed run marks NAME as failed.
# Before the run INPUT is warmed and OUTPUT cleared: a path ending in "/" is a folder made
# anew and empty, any other path a file removed.
declare -A walls rsses failed result
measure() {
    local name=$1 input=$2 output=$3
    shift 3
    [[ -n ${failed[$name]:-} ]] && return
    if [[ $output == */ ]]; then
        rm -rf -- "$output" && mkdir -- "$output"
    else
        rm -f -- "$output"
    fi
    warm "$input"
    # Wall time in microseconds from the shell's clock (/usr/bin/time rounds to 10 ms, too
    # coarse for the small-file runs); peak RSS from /usr/bin/time.
    local start=$EPOCHREALTIME
    if ! /usr/bin/time -f '%M' -o "$work/time" "$@" >"$work/stdout" 2>"$work/stderr"; then
        echo "$name failed: $(head -c 300 "$work/stdout" "$work/stderr" | tr '\n' ' ')" >&2
        failed[$name]=1
        return
    fi
    local end=$EPOCHREALTIME
    ((round >= 0)) || return 0
    walls[$name]+="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }') "
    rsses[$name]+="$(tail -n 1 "$work/time") "
}

# Stores "wall_s rss_mib" medians of every measured NAME in result[NAME] ("n/a" if failed).
summarize() {
    local name median='{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
    for name in "${!walls[@]}" "${!failed[@]}"; do
        if [[ -n ${failed[$name]:-} ]]; then
            result[$name]="n/a n/a"
            continue
        fi
        local wall rss
        wall=$(tr ' ' '\n' <<<"${walls[$name]}" | grep . | sort -g | awk "$median")
        rss=$(tr ' ' '\n' <<<"${rsses[$name]}" | grep . | sort -g | awk "$median" | awk '{ printf "%.1f", $1 / 1024 }')
        result[$name]="$wall $rss"
    done
}

# Quoted path inside a job command (inner quotes doubled).
q() { printf '"%s"' "${1//\"/\"\"}"; }
ossl=(openssl enc -aes-128-cbc -pbkdf2 -pass pass:x)

# Our create and extract of SRC as container SET.lock (extra create switches in $3); the
# warm-up round also checks that the extraction gives back what went in.
measure_ours() {
    local set=$1 src=$2 switches=${3:-}
    measure "$set vaultrix create" "$src" "$out/$set.lock" \
        "$runjob" "a -etAES -ekl16 -ebl16 $switches -p\"x\" $(q "$out/$set.lock") $(q "$src")"
    measure "$set vaultrix extract" "$out/$set.lock" "$out/vx/" \
        "$runjob" "e -p\"x\" -edir$(q "$out/vx") -ao1 -edo0 $(q "$out/$set.lock")"
    if ((round < 0)) && [[ -z ${failed["$set vaultrix extract"]:-} ]]; then
        diff -r -q "$src" "$out/vx/$(basename "$src")" >/dev/null ||
            echo "WARNING: extracted $(basename "$src") differs from the source" >&2
    fi
    rm -rf "$out/vx" "$out/$set.lock"
}

# The tools take turns round by round, so that a slow spell of a shared machine falls on
# all of them rather than on the runs of one. Round -1 is a warm-up that is not counted: on
# this virtual machine memory that was handed back to the host is slow to touch again, and
# the first tool to write a large output would pay for it alone.
for set in big tree; do
    if [[ $set == big ]]; then src=$data/big.bin; else src=$data/tree; fi
    for ((round = -1; round < runs; ++round)); do
        measure_ours "$set" "$src"
        if [[ $set == big ]]; then
            measure "$set openssl create" "$src" "$out/big.enc" "${ossl[@]}" -in "$src" -out "$out/big.enc"
            measure "$set openssl extract" "$out/big.enc" "$out/big.dec" "${ossl[@]}" -d -in "$out/big.enc" -out "$out/big.dec"
        else
            measure "$set openssl create" "$src" "$out/tree.enc" \
                bash -c 'set -o pipefail; tar cf - -C "$1" tree | "${@:3}" -out "$2"' _ "$data" "$out/tree.enc" "${ossl[@]}"
            measure "$set openssl extract" "$out/tree.enc" "$out/ossl/" \
                bash -c 'set -o pipefail; "${@:3}" -d -in "$1" | tar xf - -C "$2"' _ "$out/tree.enc" "$out/ossl" "${ossl[@]}"
        fi
        measure "$set 7zz create" "$src" "$out/$set.7z" 7zz a -mx0 -pX "$out/$set.7z" "$src"
        measure "$set 7zz extract" "$out/$set.7z" "$out/7z/" 7zz x -pX -y "-o$out/7z" "$out/$set.7z"
        rm -rf "$out/ossl" "$out/7z" "$out/big.dec" "$out/$set.enc" "$out/$set.7z"
    done
done
rm -f "$data/big.bin"

if ((huge_mib > 0)); then
    echo "making a ${huge_mib} MiB random file" >&2
    head -c $((huge_mib * 1048576)) /dev/urandom >"$data/huge.bin"
    sync
    for ((round = -1; round < runs; ++round)); do measure_ours huge "$data/huge.bin"; done
    rm -f "$data/huge.bin"
fi
if ((text_mib > 0)); then
    for ((round = -1; round < runs; ++round)); do
        measure_ours text "$data/text.txt" -eComp
        measure "text gzip create" "$data/text.txt" "$out/text.gz" bash -c 'gzip -6 -c "$1" >"$2"' _ "$data/text.txt" "$out/text.gz"
        measure "text gzip extract" "$out/text.gz" "$out/text.out" bash -c 'gzip -d -c "$1" >"$2"' _ "$out/text.gz" "$out/text.out"
        rm -f "$out/text.gz" "$out/text.out"
    done
fi
summarize

# The chain alone: our fastest AES-128-CBC encryption (AES-NI where the processor has it) in
# bytes per second of one core, turned into seconds for the big file.
chain_bps=$("$cipher_bench" --benchmark_format=csv --benchmark_min_time=2 \
    --benchmark_filter='AES128_CBC_Encrypt' 2>/dev/null | awk -F, '
    /^name,/ { for (i = 1; i <= NF; ++i) if ($i == "bytes_per_second") col = i; next }
    col && $col + 0 > best { best = $col + 0 }
    END { print best + 0 }')
chain_s=$(awk -v b="$chain_bps" -v m="$big_mib" 'BEGIN { if (b > 0) printf "%.2f", m * 1048576 / b; else print "n/a" }')

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "n/a" }'; }
wall_of() { local v=${result["$1"]:-n/a n/a}; echo "${v%% *}"; }
rss_of() { local v=${result["$1"]:-n/a n/a}; echo "${v#* }"; }
sum() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a + b; else print "n/a" }'; }

echo
echo "big: ${big_mib} MiB random file; tree: $files files of 0-${max_kib} KiB in $folders folders ($((tree_bytes / 1048576)) MiB)"
((huge_mib > 0)) && echo "huge: ${huge_mib} MiB random file"
((text_mib > 0)) && echo "text: ${text_mib} MiB text-like file, compressed container (-eComp)"
echo "median of $runs run(s); ratio = our wall time / that tool's (below 1: we are faster)"
echo "serial CBC chain alone for the big file (one core, no file work): $chain_s s"
printf '%-14s %-9s %10s %14s %8s\n' "operation" "tool" "wall s" "peak RSS MiB" "ratio"
row() {  # SET OP TOOLS...
    local set=$1 op=$2 tool
    shift 2
    local ours
    ours=$(wall_of "$set vaultrix $op")
    for tool in vaultrix "$@"; do
        [[ -n ${result["$set $tool $op"]:-} ]] || continue
        local wall r
        wall=$(wall_of "$set $tool $op")
        if [[ $tool == vaultrix ]]; then r="1.00"; [[ $wall == n/a ]] && r="n/a"; else r=$(ratio "$ours" "$wall"); fi
        printf '%-14s %-9s %10s %14s %8s\n' "$set $op" "$tool" "$wall" "$(rss_of "$set $tool $op")" "$r"
    done
}
for set in big tree; do for op in create extract; do row "$set" "$op" openssl 7zz; done; done
if ((huge_mib > 0)); then for op in create extract; do row huge "$op"; done; fi
if ((text_mib > 0)); then for op in create extract; do row text "$op" gzip; done; fi

# target NAME VALUE LIMIT: one line of the targets table.
echo
printf '%-46s %8s %8s  %s\n' "target" "value" "limit" "met"
target() {
    local met
    met=$(awk -v v="$2" -v l="$3" 'BEGIN { if (v == "n/a") print "n/a"; else if (v + 0 <= l + 0) print "yes"; else print "NO" }')
    printf '%-46s %8s %8s  %s\n' "$1" "$2" "$3" "$met"
}
target "big create / openssl enc" "$(ratio "$(wall_of 'big vaultrix create')" "$(wall_of 'big openssl create')")" 0.45
target "big extract / openssl enc -d" "$(ratio "$(wall_of 'big vaultrix extract')" "$(wall_of 'big openssl extract')")" 0.50
target "big create / 7zz a" "$(ratio "$(wall_of 'big vaultrix create')" "$(wall_of 'big 7zz create')")" 0.40
target "tree create / tar | openssl enc" "$(ratio "$(wall_of 'tree vaultrix create')" "$(wall_of 'tree openssl create')")" 1.5
target "tree create+extract / 7zz a + x" \
    "$(ratio "$(sum "$(wall_of 'tree vaultrix create')" "$(wall_of 'tree vaultrix extract')")" \
        "$(sum "$(wall_of 'tree 7zz create')" "$(wall_of 'tree 7zz extract')")")" 0.15
for set in big huge; do
    [[ $set == huge ]] && ((huge_mib == 0)) && continue
    for op in create extract; do target "$set $op peak RSS MiB" "$(rss_of "$set vaultrix $op")" 16; done
done
if ((text_mib > 0)); then
    target "text compressed create / gzip -6" "$(ratio "$(wall_of 'text vaultrix create')" "$(wall_of 'text gzip create')")" 1.1
fi

# How close the big create is to what the chain allows, and the best ratio to openssl that
# the chain alone would give in this run.
echo
printf '%-46s %8s\n' "big create / chain alone" "$(ratio "$(wall_of 'big vaultrix create')" "$chain_s")"
printf '%-46s %8s\n' "chain alone / openssl enc (best possible)" "$(ratio "$chain_s" "$(wall_of 'big openssl create')")"

# Every run's wall time, in the order of the rounds, to show the spread behind each median.
echo
echo "wall times of the single runs (s):"
while IFS= read -r name; do
    printf '  %-24s %s\n' "$name" "${walls[$name]}"
done < <(printf '%s\n' "${!walls[@]}" | sort)
