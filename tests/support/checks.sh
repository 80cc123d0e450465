# The shell tests' one assertion, sourced by them: check DESCRIPTION COMMAND... runs
# the command and counts a failure, named on the standard output, where it fails.
# A test ends with `[ "$failures" -eq 0 ]`, so that every check runs and the status
# tells whether one failed.
failures=0
check() {
  description=$1
  shift
  if ! "$@"; then
    echo "FAILED: $description"
    failures=$((failures + 1))
  fi
}
