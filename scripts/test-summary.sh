#!/usr/bin/env bash
# Prints one closing line over every CTest run of `make test`: "N passed, N failed".
set -u
passed=0; failed=0
for f in "$@"; do
  [ -f "$f" ] || continue
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$f" | tail -n 1)
  [ -n "$line" ] || continue
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*tests passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  passed=$((passed + total - bad)); failed=$((failed + bad))
done
echo "${passed} passed, ${failed} failed"
[ "$failed" -eq 0 ]
