#!/usr/bin/env bash
# Sets our AES-128-CBC throughput (16 KiB buffers through CCrypter, portable and AES-NI)
# beside `openssl speed -evp aes-128-cbc` on the same buffer size, in MB/s (10^6 bytes per
# second of CPU time), with the ratio of our AES-NI path to OpenSSL.
# Usage: bench/cipher_vs_openssl.sh [path/to/cipher_bench] [seconds per measurement]
# Builds nothing: build the cipher_bench target first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$here/build/native/bench/cipher_bench}
seconds=${2:-2}
bytes=16384

[[ -x $bench ]] || { echo "cipher_bench not found at $bench (build the cipher_bench target)" >&2; exit 1; }
command -v openssl >/dev/null || { echo "openssl is not installed" >&2; exit 1; }

# bench name -> MB/s, from the bytes_per_second column of the CSV report.
ours=$("$bench" --benchmark_format=csv --benchmark_min_time="$seconds" 2>/dev/null | awk -F, '
    /^name,/ { for (i = 1; i <= NF; ++i) if ($i == "bytes_per_second") col = i; next }
    col && $col != "" { gsub(/"/, "", $1); printf "%s %.1f\n", $1, $col / 1e6 }')
ours_mbs() { awk -v n="$1" '$1 == n { print $2; found = 1 } END { if (!found) print "n/a" }' <<<"$ours"; }

# `openssl speed` reports thousands of bytes per second on its AES-128-CBC line.
openssl_mbs() {
    openssl speed -evp aes-128-cbc -bytes "$bytes" -seconds "$seconds" "$@" 2>/dev/null |
        awk '/^AES-128-CBC/ { v = $NF; sub(/k$/, "", v); printf "%.1f\n", v / 1000 }'
}
ossl_enc=$(openssl_mbs)
if openssl speed -help 2>&1 | grep -q -- '-decrypt'; then
    ossl_dec=$(openssl_mbs -decrypt)
else
    ossl_dec="n/a"
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "n/a" }'; }

echo "AES-128-CBC, $bytes-byte buffers, MB/s ($(openssl version | cut -d' ' -f1-2))"
printf '%-9s %12s %12s %12s %16s\n' "" "portable" "AES-NI" "openssl" "AES-NI/openssl"
for direction in Encrypt Decrypt; do
    portable=$(ours_mbs "AES128_CBC_$direction/Portable")
    accelerated=$(ours_mbs "AES128_CBC_$direction/AesNi")
    [[ $direction == Encrypt ]] && reference=$ossl_enc || reference=$ossl_dec
    printf '%-9s %12s %12s %12s %16s\n' "${direction,,}" "$portable" "$accelerated" "${reference:-n/a}" \
        "$(ratio "$accelerated" "$reference")"
done
