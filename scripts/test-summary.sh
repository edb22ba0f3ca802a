#!/usr/bin/env bash
# Prints the closing line of `make test` over every CTest run it made: "N passed, N failed",
# where each GoogleTest case, each fuzz target, the JVM round trip and the layering check count
# as one. A run whose output is missing or has no CTest result line counts as one failure.
set -u
passed=0; failed=0
for f in "$@"; do
  line=""
  [ -f "$f" ] && line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$f" | tail -n 1)
  if [ -z "$line" ]; then
    echo "no CTest result in ${f}"
    failed=$((failed + 1))
    continue
  fi
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*tests passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  echo "$(basename "$(dirname "$f")"): ${total} tests"
  passed=$((passed + total - bad)); failed=$((failed + bad))
done
echo "${passed} passed, ${failed} failed"
[ "$failed" -eq 0 ]
