#!/bin/sh
# junit_schema_test.sh VEXMOR_RUN SCHEMA CART_DIR OUTPUT_DIR: the JUnit reports of vexmor-run
# validated against the common JUnit schema: one with a passing and a failing expectation, a
# picture that cannot be read and a bad opcode; one for faulty script lines; one for a cartridge
# that cannot be read.
set -eu
run=$1 schema=$2 carts=$3 out=$4
mkdir -p "$out"
cd "$out"
fail() {
    echo "junit schema test: $*" >&2
    exit 1
}
check() {
    report=$1 expected_status=$2
    shift 2
    status=0
    "$run" "$@" --junit "$report" > /dev/null 2>&1 || status=$?
    [ "$status" -eq "$expected_status" ] || fail "$report: exit status $status, not $expected_status"
    xmllint --noout --schema "$schema" "$report" || fail "$report does not follow the schema"
}

# The cartridge's first frame ends on its bad opcode; the picture that cannot be read makes the
# exit status 1.
cat > full.script <<'SCRIPT'
frames 1
expect status == bad-opcode # holds
expect lines == 1           # fails
png "first#frame.png"
expect picture == "first#frame.png"
expect picture == no_such_picture.png
SCRIPT
check full.xml 1 --script full.script "$carts/runner_bad_opcode.bin"
grep -q '<error type="bad opcode"' full.xml || fail "the bad opcode is no error: $(cat full.xml)"
grep -q '<error type="unreadable input"' full.xml || fail "the missing picture is no error"
grep -q '<failure type="expectation"' full.xml || fail "the failing expectation is no failure"
grep -q 'testsuite name="full.script" tests="5" failures="1" errors="2" time="' full.xml ||
    fail "the counts are wrong: $(grep '<testsuite ' full.xml)"

printf 'frames 0\nexpect ram[100] == 00\n' > faulty.script
check faulty.xml 2 --script faulty.script "$carts/runner_bad_opcode.bin"
check unreadable.xml 1 --script full.script no_such_cartridge.bin
echo "the reports follow junit-10.xsd"
