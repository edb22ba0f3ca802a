#!/usr/bin/env bash
# Plays `zq-host bench` twice, its temporary folders once in a folder whose path sorts before the
# built assets' and once in one that sorts after, and fails (status 1) unless both print the same
# signature: what the runs do must not depend on where their files are.
#
#   bench-anywhere.sh ZQ_HOST BUILD_DIR
set -uo pipefail
[[ $# -eq 2 ]] || { echo "usage: bench-anywhere.sh ZQ_HOST BUILD_DIR" >&2; exit 2; }
host=$1
build=$2

signature_in() {
    local folder=$1 out
    mkdir -p "$folder" || return 1
    out=$(TMPDIR=$folder "$host" bench) || { echo "$out" >&2; return 1; }
    echo "$out" | sed 's/^/    /' >&2
    sed -n 's/^signature: \([0-9a-f]\{16\}\)$/\1/p' <<<"$out"
}

# The assets are in BUILD_DIR/resources/assets: "aa" sorts before "resources", "zz" after.
before=$(signature_in "$build/aa-bench-anywhere")
after=$(signature_in "$build/zz-bench-anywhere")
rm -rf "$build/aa-bench-anywhere" "$build/zz-bench-anywhere"
if [[ -z $before || -z $after ]]; then
    echo "bench-anywhere: a bench failed or printed no signature" >&2
    exit 1
fi
if [[ $before != "$after" ]]; then
    echo "bench-anywhere: the signature depends on where the run's folders are: $before, $after"
    exit 1
fi
echo "bench-anywhere: $before in both places"
