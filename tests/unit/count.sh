#!/usr/bin/env bash
# The count scripts/check prints, and its exit status, from canned ctest
# runs: each case runs the real counting (scripts/count) in a shell of its
# own, with ctest stood in for by one that writes a given JUnit report and
# exits with a given status, and compares the last line and the status
# with what the README promises.
# usage: count.sh SOURCE_DIR
set -uo pipefail
top="$1"
. "$top/tests/lib.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/build"
# The stand-in ctest: notes its options, writes $CANNED_REPORT where
# --output-junit asks, and exits with $CANNED_STATUS.
cat >"$work/bin/ctest" <<'EOF'
#!/bin/sh
printf '%s\n' "$@" >"$CANNED_ARGS"
while [ $# -gt 0 ]; do
  [ "$1" = --output-junit ] && [ -n "$CANNED_REPORT" ] && cp "$CANNED_REPORT" "$2"
  shift
done
exit "$CANNED_STATUS"
EOF
chmod +x "$work/bin/ctest"

# A JUnit report as ctest writes one, of the test cases given as
# NAME:STATUS:OUTPUT (STATUS run, fail, or notrun:MESSAGE).
report() {
  local file="$work/report-$RANDOM.xml" case name status out
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo "<testsuite name=\"soinsu\" tests=\"$#\">"
    for case in "$@"; do
      IFS=: read -r name status out <<<"$case"
      echo "<testcase name=\"$name\" classname=\"$name\" time=\"1\" status=\"${status%%;*}\">"
      case "$status" in
      fail) echo '<failure message=""/>' ;;
      notrun\;*) echo "<skipped message=\"${status#notrun;}\"/>" ;;
      esac
      echo "<system-out>$(printf '%b' "$out")</system-out></testcase>"
    done
    echo "</testsuite>"
  } >"$file"
  echo "$file"
}

# counted STATUS STAGE...: runs scripts/check's counting on stages given as
# shell commands, with the stand-in ctest answering STATUS; prints the last
# line and the exit status, and leaves the whole output in $work/out.
counted() {
  local status="$1"
  shift
  (
    export PATH="$work/bin:$PATH" CANNED_STATUS="$status" CANNED_ARGS="$work/args"
    jobs=1
    . "$top/scripts/count"
    for command in "$@"; do stage "stage" eval "$command"; done
    summary
  ) >"$work/out" 2>&1
  status=$?
  echo "$(tail -n 1 "$work/out") / exit $status"
}
in_build() { printf 'run_ctest %q build' "$work/build"; }

export CANNED_REPORT
CANNED_REPORT="$(report "a:run:PASS   : a" "b:run:PASS   : b")"
[ "$(counted 0 "$(in_build)")" = "check: 2 passed, 0 failed, 0 skipped / exit 0" ]
check "all passed: counted as passed, exit 0"
grep -qx -- "--no-tests=error" "$work/args"
check "ctest is asked to fail when it finds no tests"

CANNED_REPORT="$(report "a:run:PASS   : a" "b:fail:FAIL!  : b")"
[ "$(counted 8 "$(in_build)")" = "check: 1 passed, 1 failed, 0 skipped / exit 1" ] &&
  grep -qx "failed: b (build)" "$work/out"
check "a failure: counted and named, exit 1"

CANNED_REPORT="$(report "a:run:SKIP   : a(row) needs root" "b:fail:SKIP   : b(row) needs root\nFAIL!  : b(other)")"
[ "$(counted 8 "$(in_build)")" = "check: 0 passed, 1 failed, 1 skipped / exit 1" ] &&
  grep -qx "failed: b (build)" "$work/out" && grep -qx "skipped: a (build): a(row) needs root" "$work/out" &&
  grep -qx "skipped: b (build): b(row) needs root" "$work/out"
check "a failed test that also skipped a row: failed, not skipped; both rows listed"

CANNED_REPORT="$(report "package:fail:" "desktop:notrun;Fixture dependency failed:Failed test dependencies: package" \
  "autopkgtest:notrun;Fixture dependency failed:Failed test dependencies: package" \
  "skipper:notrun;SKIP_RETURN_CODE=77:")"
[ "$(counted 8 "$(in_build)")" = "check: 0 passed, 1 failed, 1 skipped, 2 not run / exit 1" ] &&
  grep -qx "failed: package (build)" "$work/out" && ! grep -q "failed: desktop" "$work/out" &&
  grep -qx "not run: desktop (build): Failed test dependencies: package" "$work/out" &&
  grep -qx "skipped: skipper (build): SKIP_RETURN_CODE=77" "$work/out"
check "tests not run for a failed fixture: listed apart as not run, one failure, exit 1"

CANNED_REPORT="$(report "skipper:notrun;SKIP_RETURN_CODE=77:checked the dependencies it needs: none here")"
[ "$(counted 0 "$(in_build)")" = "check: 0 passed, 0 failed, 1 skipped / exit 0" ] &&
  ! grep -q "not run" "$work/out"
check "a skipped test that speaks of its dependencies is skipped, not taken for a failed fixture"

CANNED_REPORT="$(report "a:notrun;Fixture dependency failed:Failed test dependencies: setup")"
[ "$(counted 8 "$(in_build)")" = "check: 0 passed, 0 failed, 0 skipped, 1 not run / exit 1" ]
check "a test not run alone still fails the run"

CANNED_REPORT="$(report)"
[ "$(counted 8 "$(in_build)")" = "check: 0 passed, 1 failed, 0 skipped / exit 1" ] &&
  grep -qx "failed: stage" "$work/out"
check "no tests at all: the stage fails, exit 1"
[ "$(counted 0 "$(in_build)")" = "check: 0 passed, 1 failed, 0 skipped / exit 1" ]
check "an empty report fails the stage even where ctest said nothing"

CANNED_REPORT=""
[ "$(counted 2 "$(in_build)")" = "check: 0 passed, 1 failed, 0 skipped / exit 1" ]
check "ctest that wrote no report: the stage fails, exit 1"

CANNED_REPORT="$(report "a:run:PASS   : a")"
[ "$(counted 0 "false" "$(in_build)")" = "check: 1 passed, 1 failed, 0 skipped / exit 1" ] &&
  grep -qx "failed: stage" "$work/out"
check "a stage that fails before its tests (a build) counts as one failure, exit 1"
[ "$(counted 8 "$(in_build)")" = "check: 1 passed, 1 failed, 0 skipped / exit 1" ]
check "ctest failing where its report says all passed: the stage fails, exit 1"

finish
