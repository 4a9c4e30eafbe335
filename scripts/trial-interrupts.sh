#!/usr/bin/env bash
# Interrupts `vaultrix create` and `vaultrix extract` at random moments, with kill -9 and with
# Ctrl-C (SIGINT), and checks what they leave: every file under a restored name must equal its
# source, a container under its name must pass `test`, and nothing else may be left beside
# them. Prints each fault it finds and a summary; exits 1 when there was any.
#
# Usage: scripts/trial-interrupts.sh [VAULTRIX [ROUNDS]]
#   VAULTRIX  the tool to try [build/native/cli/vaultrix]
#   ROUNDS    rounds of four interruptions each [10]
set -uo pipefail

vaultrix=$(realpath "${1:-build/native/cli/vaultrix}")
rounds=${2:-10}
work=$(mktemp -d "${TMPDIR:-/tmp}/vaultrix-trial.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "trial password" > password
mkdir src
for ((i = 1; i <= 40; i++)); do head -c $((RANDOM * 200)) /dev/urandom > "src/f$i.bin"; done
head -c 300000000 /dev/urandom > src/big.bin
"$vaultrix" create -q --password-file password whole.lock src || exit 1

incomplete=0
leftovers=0
interrupt_after_random_moment() {  # signal, command...
    local signal=$1
    shift
    "$@" 2> /dev/null &
    local pid=$!
    sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
    kill "-$signal" "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
}

for ((round = 1; round <= rounds; round++)); do
    for signal in KILL INT; do
        rm -rf out
        interrupt_after_random_moment "$signal" "$vaultrix" extract -q --password-file password -o out whole.lock
        for restored in out/whole/src/* out/src/*; do
            [ -e "$restored" ] || continue
            name=$(basename "$restored")
            if [ ! -f "src/$name" ]; then
                echo "round $round, extract, $signal: left over: $restored"
                leftovers=$((leftovers + 1))
            elif ! cmp -s "$restored" "src/$name"; then
                echo "round $round, extract, $signal: incomplete under its name: $restored"
                incomplete=$((incomplete + 1))
            fi
        done

        rm -f new.lock new.lock.*
        interrupt_after_random_moment "$signal" "$vaultrix" create -q --password-file password new.lock src
        if [ -e new.lock ] && ! "$vaultrix" test -q --password-file password new.lock > /dev/null 2>&1; then
            echo "round $round, create, $signal: new.lock is there but does not pass test"
            incomplete=$((incomplete + 1))
        fi
        for temporary in new.lock.*; do
            [ -e "$temporary" ] || continue
            echo "round $round, create, $signal: left over: $temporary"
            leftovers=$((leftovers + 1))
        done
    done
done

echo "interruptions: $((rounds * 4)), incomplete files under their names: $incomplete, leftovers: $leftovers"
[ "$incomplete" -eq 0 ] && [ "$leftovers" -eq 0 ]
