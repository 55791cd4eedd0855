#!/usr/bin/env bash
# Configures the tree as scripts/run does for a new build/ (VORNIX_TESTS=OFF) while the
# libraries that only the tests use are kept out of reach, as on a machine where
# `scripts/setup` ran without --test: GoogleTest, Google Benchmark and zlib. The configure
# must succeed and offer the program's target.
# Usage: program_configure_test.sh SOURCE_DIR
set -euo pipefail
source="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "program_configure_test: $*" >&2; exit 1; }

cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORNIX_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON \
  >"$work/configure.log" 2>&1 ||
  fail "the configure without the tests fails: $(cat "$work/configure.log")"
ninja -C "$work/build" -t targets all >"$work/targets"
grep -q '^vornix: phony' "$work/targets" || fail "there is no vornix target"
echo "program_configure_test: configures without GoogleTest, Google Benchmark and zlib"
