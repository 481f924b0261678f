#!/usr/bin/env bash
# The command line as scripts use it: output, exit codes, languages.
set -u
riz=${RIZ:?path to riz}
passed=0
failed=0

check() {  # check NAME EXPECTED-EXIT EXPECTED-STDOUT -- ARGS...
  local name=$1 want_rc=$2 want_out=$3
  shift 4
  local out rc
  out=$("$riz" "$@" 2>/dev/null </dev/null)
  rc=$?
  if [ "$rc" = "$want_rc" ] && [ "$out" = "$want_out" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s: exit %s (want %s), output [%s] (want [%s])\n' "$name" "$rc" "$want_rc" "$out" "$want_out"
  fi
}

check "long ok" 0 "42" -- parse long 42 --min 1 --max 99
check "long empty" 1 "failure 0: Nem lehet üresen hagyni a mezőt!" -- parse long "" --lang hu
check "long last char" 1 "failure 2: The last char is wrong. It must be a number!" -- parse long 12a --lang en
check "long trailing blank" 1 "failure 2: Hibás az utolsó karakter! Számot kell megadni!" -- parse long "12 "
check "long fraction" 1 "failure 3: Trebuie introdus număr întreg!" -- parse long 2.5 --lang ro
check "long zero fraction" 0 "3" -- parse long 3.0
check "long range" 1 "failure 4: Vrednost izvan min/maks.intervala:1-10" -- parse long 11 --min 1 --max 10 --lang sr
check "code range edge" 0 "10" -- parse code 10 --min 1 --max 10
check "byte 255" 0 "255" -- parse byte 255
check "byte 256" 1 "failure 4: Out of min./max. range :0-255" -- parse byte 256 --lang en
check "longlong big" 0 "123456789012345678" -- parse longlong 123456789012345678
check "longlong zeros" 0 "7" -- parse longlong 007
check "longlong default max" 1 "failure 4: Out of min./max. range :0-1E+20" -- parse longlong 200000000000000000000 --lang en
check "longlong comma" 1 "failure 3: You must enter an integer number." -- parse longlong 1,000 --lang en
check "vietnamese as stored" 1 "failure 0: §Ò nghÞ nhËp d÷ liÖu vµo miÒn!" -- parse long "" --lang vi
check "unknown language" 2 "" -- parse long 1 --lang xx
check "unknown kind" 2 "" -- parse float 1

# --show draws the box on stderr, never waits without a terminal.
box=$("$riz" parse long 150 --min 1 --max 99 --show 2>&1 >/dev/null </dev/null)
if [[ "$box" == *" 150 "* && "$box" == *"érték:1-99"* && "$box" == *"OK"* ]]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAIL show: stderr was [%s]\n' "$box"
fi

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
