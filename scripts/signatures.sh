#!/usr/bin/env bash
# The pinned signatures of the seeded benches (bench/signatures.txt): `zq-host bench`,
# `zq-battle-sim bench` and `zq-battle-sim bench --autoplay` each print one signature of what the
# game did; a change that should alter nothing keeps all three.
#
#   signatures.sh check  FILE ZQ_HOST ZQ_BATTLE_SIM   fails (status 1) when one differs from FILE,
#                                                     printing its old and new value
#   signatures.sh update FILE ZQ_HOST ZQ_BATTLE_SIM   writes the current values into FILE, printing
#                                                     each old and new value (for the commit message)
#   signatures.sh print  ZQ_HOST ZQ_BATTLE_SIM        prints the current values
set -uo pipefail

mode=${1:-}
if [[ $mode == print ]]; then
    [[ $# -eq 3 ]] || { echo "usage: signatures.sh print ZQ_HOST ZQ_BATTLE_SIM" >&2; exit 2; }
    file=""
    host=$2
    sim=$3
elif [[ $mode == check || $mode == update ]]; then
    [[ $# -eq 4 ]] || { echo "usage: signatures.sh check|update FILE ZQ_HOST ZQ_BATTLE_SIM" >&2; exit 2; }
    file=$2
    host=$3
    sim=$4
else
    echo "usage: signatures.sh check|update FILE ZQ_HOST ZQ_BATTLE_SIM | print ZQ_HOST ZQ_BATTLE_SIM" >&2
    exit 2
fi

# The names, in the file's order, and the command each stands for.
names=("zq-host bench" "zq-battle-sim bench" "zq-battle-sim bench --autoplay")
# Runs the command of name: its whole output in last_out, its signature (empty when none) in
# last_value. The output is printed when the signature changed, so that a run elsewhere shows
# which of the bench's runs moved.
run_one() {
    last_out=""
    last_value=""
    case $1 in
        "zq-host bench") last_out=$("$host" bench) || return 1
            last_value=$(sed -n 's/^signature: \([0-9a-f]\{16\}\)$/\1/p' <<<"$last_out") ;;
        "zq-battle-sim bench") last_out=$("$sim" bench) || return 1
            last_value=$(sed -n 's/^bench: .*signature \([0-9a-f]\{16\}\)$/\1/p' <<<"$last_out") ;;
        "zq-battle-sim bench --autoplay") last_out=$("$sim" bench --autoplay) || return 1
            last_value=$(sed -n 's/^bench: .*signature \([0-9a-f]\{16\}\)$/\1/p' <<<"$last_out") ;;
    esac
}
pinned() {
    [[ -f $file ]] || return 0
    sed -n "s/^$1 = \([0-9a-f]*\)$/\1/p" "$file" | head -n 1
}

declare -A now
declare -A output
for name in "${names[@]}"; do
    run_one "$name"
    value=$last_value
    output[$name]=$last_out
    if [[ -z $value ]]; then
        echo "signatures: \`$name\` failed or printed no signature" >&2
        exit 1
    fi
    now[$name]=$value
done

if [[ $mode == print ]]; then
    for name in "${names[@]}"; do echo "$name = ${now[$name]}"; done
    exit 0
fi

status=0
for name in "${names[@]}"; do
    old=$(pinned "$name")
    if [[ $old != "${now[$name]}" ]]; then
        echo "signature of \`$name\` changed: old ${old:-(none)}, new ${now[$name]}"
        sed 's/^/    /' <<<"${output[$name]}"
        status=1
    else
        echo "signature of \`$name\`: ${now[$name]} (as pinned)"
    fi
done

if [[ $mode == update ]]; then
    {
        echo "# The signatures of the seeded benches, checked by the \"signatures\" test. A change that means"
        echo "# to change what the game does updates them (make signatures) and gives each old and new"
        echo "# value in its commit message."
        for name in "${names[@]}"; do echo "$name = ${now[$name]}"; done
    } >"$file.tmp" && mv "$file.tmp" "$file" || { echo "signatures: cannot write $file" >&2; exit 1; }
    echo "written: $file"
    exit 0
fi
if [[ $status -ne 0 ]]; then
    echo "If the change means to change behaviour, run \`make signatures\` (or scripts/signatures.sh update)"
    echo "and give the old and new values in the commit message."
fi
exit $status
