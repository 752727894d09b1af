#!/usr/bin/env bash
# The test run (run_tests, as scripts/test runs it) on suites that GoogleTest
# would report as skipped, discovered as the project's tests are: each fails
# the run with what went wrong in its output, and a suite that passes passes.
# Usage: test_no_skips.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
PROGRAM=$(realpath "$1")
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

cat >"$SCRATCH/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(skipping_suites NONE)
enable_testing()
include(GoogleTest)
add_executable(skipping_suites IMPORTED)
set_target_properties(skipping_suites PROPERTIES IMPORTED_LOCATION "$PROGRAM")
gtest_discover_tests(skipping_suites DISCOVERY_MODE PRE_TEST)
CMAKE
cmake -S "$SCRATCH" -B "$SCRATCH/build" -G Ninja >/dev/null

# SELECTION;VERDICT;TEXT: run_tests -R SELECTION fails ("fails") or passes
# ("passes"), with TEXT in its output.
CASES=(
    '^SetupThrows\.;fails;C++ exception with description "the reference run did not complete" thrown in SetUpTestSuite()'
    '^SetupThrows\.second$;fails;Not run: the setup of SetupThrows failed (above)'
    '^SetupAsserts\.;fails;the reference run showed something else'
    '^SkipsItself\.;fails;Skipped, and no test of this project may skip'
    '^(Disabled|Passes)\.;fails;These tests did not run, and no test of this project may skip:'
    '^Passes\.;passes;100% tests passed, 0 tests failed out of 1'
)

failed=0
for entry in "${CASES[@]}"; do
    IFS=';' read -r selection verdict text <<<"$entry"
    status=0
    output=$(run_tests "$SCRATCH/build" -R "$selection" 2>&1) || status=$?
    case $verdict:$status in
    fails:0) echo "FAILED: $selection passed the run: $output"; failed=1 ;;
    passes:[1-9]*) echo "FAILED: $selection failed the run: $output"; failed=1 ;;
    esac
    if ! grep -qF -- "$text" <<<"$output"; then
        echo "FAILED: $selection: no \"$text\" in: $output"
        failed=1
    fi
done
[ $failed -eq 0 ] && echo "${#CASES[@]} selections checked"
exit $failed
