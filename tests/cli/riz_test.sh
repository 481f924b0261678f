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
check "double ok" 0 "650000.25" -- parse double 650000.25 --min 0 --max 1e6
check "double range" 1 "failure 4: Out of min./max. range :0-360" -- parse double 400.5 --max 360 --lang en
check "double decimals" 1 "failure 4: Min/max. tartományon kivüli érték:0.00-360.00" -- parse double 1.255 --max 360 --decimals 2
check "double no decimals" 1 "failure 3: You must enter an integer number." -- parse double 1.5 --decimals 0 --lang en
check "vietnamese as stored" 1 "failure 0: §Ò nghÞ nhËp d÷ liÖu vµo miÒn!" -- parse long "" --lang vi
check "unknown language" 2 "" -- parse long 1 --lang xx
check "unknown kind" 2 "" -- parse float 1

# Angles: each single form flag prints exactly that form.
check "angle dms" 0 "57° 17' 44.81\"" -- angle 1 --dms --dot
check "angle gon" 0 "63g 66c 19.77cc" -- angle 1 --gon --dot
check "angle packed" 0 "57.174481" -- angle 1 --packed --dot
check "angle from gon" 0 "0g 50c 00.00cc" -- angle --from gon 0.5 --gon --dot
check "angle negative" 0 "-57° 17' 44.81\"" -- angle -1 --dms --dot
check "angle negative floored" 0 "-58° 42' 15.19\"" -- angle -1 --dms --dot --floored
check "angle from deg" 0 "90° 00' 00.00\"" -- angle 90 --from deg --dms --dot
check "angle overflow" 1 "" -- angle 200 --dms
check "angle all" 0 "dms         57° 17' 44.81\"
gon         63g 66c 19.77cc
packed      57.174481
gon decimal 63.661977
split deg   57 17 44.81
split gon   63 66 19.77
rad         1
deg         57.29577951308232" -- angle 1 --dot

# Angle text read back: as people type it, and as riz prints it.
check "angle from dms" 0 "100g 00c 00.00cc" -- angle "90 0 0" --from dms --gon --dot
check "angle from dms minus" 0 "-0° 30' 00.00\"" -- angle "-0° 30' 00.00\"" --from dms --dms --dot
check "angle from dms minus floored" 0 "-0.5" -- angle "-1° 30' 00.00\"" --from dms --deg --dot --floored
check "angle from gon text" 0 "90° 00' 00.00\"" -- angle "100g 00c 00.00cc" --from gon-text --dms --dot
check "angle from packed" 0 "57° 17' 44.81\"" -- angle 57.174481 --from packed --dms --dot
check "angle from dms range" 1 "" -- angle "57° 60'" --from dms
check "angle from dms garbage" 1 "" -- angle abc --from dms
printed=$(printf '1\n-1\n0.5\n-1e-7\n104.1\n' | "$riz" angle - --dms --dot)
batch=$(printf '%s\n57 60\n' "$printed" | "$riz" angle - --from dms --dms --dot 2>/dev/null)
rc=$?
if [ "$rc" = 1 ] && [ "$batch" = "$printed"$'\nERROR: not degree angle text (failure 7: minutes or seconds out of range): 57 60' ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAIL angle dms batch read back: exit %s, output [%s] (want [%s])\n' "$rc" "$batch" "$printed"
fi

# Survey computations, one line per input and a report for each bad line.
check "bearing" 0 "2.498091544796509 5 143° 07' 48.37\"" -- bearing 0 0 3 -4 --dot
check "bearing mat" 0 "5.35589008918 5 306° 52' 11.63\"" -- bearing 0 0 3 -4 --system mat --digits 12 --dot
check "bearing coincide" 1 "" -- bearing 1 1 1 1
check "polar" 0 "10 25" -- polar 10 20 0 5
check "arc" 0 "1 1 1.4142135623730951" -- arc 0 0 2 0 0 2
check "arc collinear" 1 "" -- arc 0 0 1 1 2 2
check "isect outside" 0 "5 0" -- isect 0 0 1 0 5 -1 5 1
check "isect parallel" 1 "" -- isect 0 0 1 0 0 1 1 1
check "orto" 0 "3 2" -- orto 0 0 10 0 3 2
check "proj" 0 "-3 0 -3 -2 off" -- proj 0 0 10 0 -3 -2
check "circles" 0 "3.6 4.8" -- circles 0 0 10 0 6 8
check "wrong count" 1 "" -- circles 0 0 10 0 6

# Line N of a batch's output answers line N of its input: blank and comment lines
# come back as they are, a line without an answer as an ERROR line.
out=$(printf '0 0 10 0 6 8\n\n# a comment\n0 0 10 0 3 4\n0 0 10 0 4 6\n1 2\n' | "$riz" circles - 2>/dev/null)
rc=$?
if [ "$rc" = 1 ] && [ "$out" = $'3.6 4.8\n\n# a comment\nERROR: the circles do not meet\n4 0\nERROR: expected 6 numbers, got 2' ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAIL batch: exit %s output [%s]\n' "$rc" "$out"
fi

# --show draws the box on stderr, never waits without a terminal.
box=$("$riz" parse long 150 --min 1 --max 99 --show 2>&1 >/dev/null </dev/null)
if [[ "$box" == *" 150 "* && "$box" == *"érték:1-99"* && "$box" == *"OK"* ]]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAIL show: stderr was [%s]\n' "$box"
fi

# Sorting lines: text by code units; --numeric puts numbers first, lines kept as typed.
sort_check() {  # sort_check NAME INPUT EXPECTED-STDOUT [ARGS...]
  local name=$1 input=$2 want=$3
  shift 3
  local out rc
  out=$(printf '%s' "$input" | "$riz" sort "$@" 2>/dev/null)
  rc=$?
  if [ "$rc" = 0 ] && [ "$out" = "$want" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s: exit %s output [%s] (want [%s])\n' "$name" "$rc" "$out" "$want"
  fi
}
sort_check "sort text" $'b\na\nB\nA\n' $'A\nB\na\nb'
sort_check "sort digits as text" $'9\n10\n007\n' $'007\n10\n9'
sort_check "sort numeric" $'x\n10\n007\nB\n-2.5\n3\n' $'-2.5\n3\n007\n10\nB\nx' --numeric
sort_check "sort code units" $'Zirc\nÁgfalva\nGyőr-2\nGyőr-10\n' $'Győr-10\nGyőr-2\nZirc\nÁgfalva'
sort_check "sort collate hu" $'Zirc\nÜröm\nGyőr-10\nÖttevény\nÉrd\nGyőr-2\nCsorna\nÁgfalva\nCegléd\n' \
  $'Ágfalva\nCegléd\nCsorna\nÉrd\nGyőr-2\nGyőr-10\nÖttevény\nÜröm\nZirc' --collate hu
sort_check "sort collate numbers first" $'b\n10\n9\na\n' $'9\n10\na\nb' --collate hu --numeric
sort_list=$(mktemp)
printf 'pear\r\napple\r\nPlum\r\n' >"$sort_list"
check "sort file" 0 $'Plum\napple\npear' -- sort "$sort_list"
rm -f "$sort_list"
# More lines than one run of the sorter takes: runs merged, ties and shared
# prefixes everywhere, the same order as byte order for these letters.
awk 'BEGIN { srand(7); split("a b c é", letter, " ");
  for (i = 0; i < 150000; ++i) { n = int(rand() * 6); s = "";
    for (j = 0; j < n; ++j) s = s letter[1 + int(rand() * 4)]; print s } }' >"$sort_list"
if "$riz" sort "$sort_list" 2>/dev/null | cmp -s - <(LC_ALL=C sort "$sort_list"); then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  echo "FAIL sort runs merged: not the order of LC_ALL=C sort"
fi
# On a terminal the runs, sorted on several threads, count into one bar that
# reaches every line; the sorted lines are the same.
if command -v script >/dev/null; then
  sorted=$(mktemp)
  terminal=$(script -qec "'$riz' sort '$sort_list' >'$sorted'" /dev/null </dev/null)
  if [[ "$terminal" == *"150000/150000"* ]] && cmp -s "$sorted" <(LC_ALL=C sort "$sort_list"); then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL sort progress on a terminal: [${terminal: -80}]"
  fi
  rm -f "$sorted"
fi
rm -f "$sort_list"

# Settings: values written by one run are read by the next, in a store of our own.
settings_dir=$(mktemp -d)
export RA_RIZ_SETTINGS=$settings_dir/ra_riz/settings.sqlite3
check "settings set" 0 "" -- settings set --app "Test App" greeting "héllo; 'x' -- ő"
check "settings get" 0 "héllo; 'x' -- ő" -- settings get --app "Test App" greeting
check "settings number" 0 "" -- settings set-number --app "Test App" ratio 2.25
check "settings bool" 0 "" -- settings set-bool --app "Test App" shown true
check "settings bool off" 0 "" -- settings set-bool --app "Test App" hidden off
check "settings overwrite" 0 "" -- settings set --app "Test App" greeting "szia"
check "settings other app" 0 "" -- settings set --app "Other App" greeting other
check "settings read back" 0 "2.25" -- settings get --app "Test App" ratio
check "settings list" 0 $'greeting=szia\nhidden=0\nratio=2.25\nshown=-1' -- settings list --app "Test App"
check "settings list empty" 0 "" -- settings list --app "Nobody"
out=$("$riz" settings get --app "Test App" Greeting 2>&1 </dev/null; echo "exit $?")
if [ "$out" = $'\nexit 0' ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAIL settings never written: output [%s] (want an empty line and exit 0)\n' "$out"
fi
mode=$(stat -c %a "$settings_dir/ra_riz")
if [ "$mode" = 700 ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAIL settings folder mode %s (want 700)\n' "$mode"
fi
# A damaged store is reported and left as it is, whatever the action.
head -c 5000 /dev/urandom >"$settings_dir/damaged.sqlite3"
cp "$settings_dir/damaged.sqlite3" "$settings_dir/copy"
for action in "get --app A key" "set --app A key value" "set-bool --app A key true" "list --app A"; do
  # shellcheck disable=SC2086
  err=$(RA_RIZ_SETTINGS=$settings_dir/damaged.sqlite3 "$riz" settings $action 2>&1 >/dev/null </dev/null)
  rc=$?
  if [ "$rc" = 1 ] && [[ "$err" == *"$settings_dir/damaged.sqlite3"* ]] &&
    cmp -s "$settings_dir/damaged.sqlite3" "$settings_dir/copy"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL settings damaged %s: exit %s, stderr [%s]\n' "$action" "$rc" "$err"
  fi
done
unset RA_RIZ_SETTINGS
rm -rf "$settings_dir"

# Calls by name: the result, then the arguments the call wrote back.
check "call angle text" 0 "57° 17' 44.81\"" -- call clsMix.fvRadFok 1 true
check "call unchanged flag" 0 $'0\nARG1=False' -- call clsMix.fStr2Long false 12a 0 0 false
check "call written flag" 0 $'0\nARG1=False' -- call clsMix.fStr2Long true 12a 0 0 false
check "call outputs only" 0 $'\nARG2=57\nARG3=17\nARG4=44.81' -- call clsMix.fRadFokPercMp 1 0 0 0
check "call quoted text" 0 '"a b"' -- call clsMix.fsQuote '"a b"'
check "call negative swap" 0 $'\nARG1=2.5\nARG2=-1' -- call clsMix.fSwap_dbl -1 2.5
check "call other class" 0 "RA_Riz" -- call clsDebug.sComponentName
# The declarations every view of a member shares.
check "call member help" 0 $'fbAngleFromText(sText: String, eKind: EAngleText, out dRad: Double, bFloored: Boolean = false, out iFailure?: Integer, bShowErr: Boolean = false, dMin?: Double, dMax?: Double) -> Boolean\n    True and the angle in dRad when sText is an angle of the kind (within dMin to dMax when either is given).' -- call --list clsMix.fbangleFromText
enums=$("$riz" call --enums </dev/null)
case $enums in
  *$'enumKoordinataSystem: Where a direction angle starts and which way it turns.\n    KOORDSYS_MAT = 0\n'*) passed=$((passed + 1)) ;;
  *) failed=$((failed + 1)); printf 'FAIL call enums: [%s]\n' "$enums" ;;
esac
check "call unknown listing" 1 "" -- call --list clsMix.nope
err=$("$riz" call clsMix.fNoSuchMember 1 2>&1 >/dev/null </dev/null)
rc=$?
if [ "$rc" = 1 ] && [ "$err" = "riz call: Object doesn't support this property or method (438)" ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAIL call unknown member: exit %s, stderr [%s]\n' "$rc" "$err"
fi
check "call wrong count" 1 "" -- call clsMix.fvRadFok

# Output that cannot be written is a failure with a message, for every command.
for args in "angle 1" "guid" "path name /a/b.txt" "dos2win" "charset --from 852 --to 1250" "sort"; do
  # shellcheck disable=SC2086
  err=$("$riz" $args 2>&1 >/dev/full <<<"abc")
  rc=$?
  if [ "$rc" = 1 ] && [[ "$err" == *"cannot write"* ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL write to a full disk (%s): exit %s, stderr [%s]\n' "$args" "$rc" "$err"
  fi
done

# nan and inf measure nothing.
check "polar nan" 1 "" -- polar 0 0 nan 1
check "bearing inf" 1 "" -- bearing 0 0 inf 1
batch=$(printf '10 20 0 5\n0 0 nan 1\n' | "$riz" polar - 2>/dev/null)
rc=$?
if [ "$rc" = 1 ] && [ "$batch" = $'10 25\nERROR: not a finite number: nan' ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAIL polar batch with nan: exit %s, output [%s]\n' "$rc" "$batch"
fi

# Memory limits: AddressSanitizer reserves far more address space than any limit here.
if [ "${RIZ_SANITIZED:-0}" != 1 ]; then
  # A line that cannot be read (too long for the memory allowed) is reported, not
  # dropped: the batch fails.
  err=$( (ulimit -v 400000; { echo "0 0 3 4"; head -c 300000000 /dev/zero | tr '\0' 1; echo; echo "0 0 1 1"; } |
    "$riz" polar - 2>&1 >/dev/null) )
  rc=$?
  if [ "$rc" = 1 ] && [[ "$err" == *"line 2"* ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL unreadable long line: exit %s, stderr [%s]\n' "$rc" "${err:0:200}"
  fi

  # Conversion goes through in pieces: a large input needs no more memory than a small one.
  converted=$( (ulimit -v 200000; head -c 100000000 /dev/zero | "$riz" dos2win | wc -c) )
  if [ "$converted" = 100000000 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL dos2win in pieces: %s bytes out\n' "$converted"
  fi

  # Sorting under tightening limits, where a thread or a run's values may not fit:
  # the whole order, or a clear failure, never a signal or a part.
  lines=$(mktemp)
  awk 'BEGIN { srand(3); for (i = 0; i < 400000; ++i) print int(rand() * 1e9) "x" i }' >"$lines"
  want=$(LC_ALL=C sort "$lines" | cksum)
  for limit in 60000 120000 170000 190000 240000; do
    err=$( (ulimit -v "$limit"; "$riz" sort "$lines" 2>&1 >"$lines.out") )
    rc=$?
    if { [ "$rc" = 0 ] && [ "$(cksum <"$lines.out")" = "$want" ]; } ||
      { [ "$rc" = 1 ] && [[ "$err" == *"out of memory"* ]]; }; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      printf 'FAIL sort under %s KiB: exit %s, stderr [%s]\n' "$limit" "$rc" "${err:0:200}"
    fi
  done
  rm -f "$lines" "$lines.out"
fi

err=$("$riz" charset --from 852 --to 1250 /nonexistent/input 2>&1 >/dev/null)
rc=$?
if [ "$rc" = 1 ] && [[ "$err" == *"cannot read /nonexistent/input"* ]]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAIL charset missing input: exit %s, stderr [%s]\n' "$rc" "$err"
fi

# The manual page shows every command of --help, and its examples; the completion
# offers the commands and each command's options.
if [ -n "${RIZ_MAN:-}" ]; then
  page=$(MANWIDTH=100 man -l "$RIZ_MAN" 2>&1)
  missing=""
  for cmd in $("$riz" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z0-9-]*\) .*/\1/p'); do
    grep -q "^   $cmd\$" <<<"$page" || missing="$missing $cmd"
  done
  if [ -z "$missing" ] && [[ "$page" == *EXAMPLES*'$ riz bearing - --dot < traverse.txt'* ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL manual page: missing [%s]\n%s\n' "$missing" "${page:0:300}"
  fi
  words=$(bash -c 'source "$1"; COMP_WORDS=(riz po); COMP_CWORD=1; _riz; echo "${COMPREPLY[*]}";
    COMP_WORDS=(riz polar --d); COMP_CWORD=2; _riz; echo "${COMPREPLY[*]}"' _ "$RIZ_COMPLETION")
  if [ "$words" = $'polar\n--digits --decimals --deg' ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL completion: [%s]\n' "$words"
  fi
fi

# The version and the tour for newcomers.
check "version" 0 "1.7.0.3" -- --version
tour_box=$(mktemp)
tour=$("$riz" tour 2>"$tour_box" </dev/null)
if [ $? = 0 ] && [[ "$tour" == *"TŐKÖRÓS"* && "$tour" == *"restored at 1500, 900"* && "$tour" == *"A20 K7 P1 P12 P2 P3"* ]]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAIL tour: [%s]\n' "$tour"
fi
# Its box is the one every command shows, on stderr; riz links no test double.
if grep -q -- "- 65231o -" "$tour_box" && ! ldd "$riz" | grep -q ra_riz_testing; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAIL tour: box [%s], links [%s]\n' "$(cat "$tour_box")" "$(ldd "$riz" | grep ra_riz)"
fi
rm -f "$tour_box"

# A surveyor's day: each case the way a person meets it, with the sound answer.
expect() {  # expect NAME EXPECTED-EXIT EXPECTED-STDOUT EXPECTED-STDERR-PART -- ARGS...
  local name=$1 want_rc=$2 want_out=$3 want_err=$4
  shift 5
  local out err rc errfile
  errfile=$(mktemp)
  out=$("$riz" "$@" 2>"$errfile" </dev/null)
  rc=$?
  err=$(cat "$errfile")
  rm -f "$errfile"
  if [ "$rc" = "$want_rc" ] && [ "$out" = "$want_out" ] && [[ "$err" == *"$want_err"* ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s: exit %s (want %s), output [%s] (want [%s]), stderr [%s] (want [%s])\n' \
      "$name" "$rc" "$want_rc" "$out" "$want_out" "$err" "$want_err"
  fi
}
expect "twelve seconds below zero" 0 "dms         -0° 00' 12.00\"
gon         -0g 00c 37.04cc
packed      -0.0012
gon decimal -0.003704
split deg   -0 0 12.00
split gon   -0 0 37.04
rad         -5.8177641733144315e-05
deg         -0.003333333333333333" "" -- angle "-0 00 12" --from dms --dot
expect "floored print" 0 "-1° 59' 48.00\"" "" -- angle -5.8177641733144315e-05 --dms --floored --dot
expect "floored read" 0 "-0.003333" "" -- angle "-1° 59' 48.00\"" --from dms --floored --deg --decimals 6 --dot
expect "gon with units" 0 "90° 00' 00.00\"" "" -- angle "100g 00c 00cc" --from gon --dms --dot
expect "decimal gon" 0 "90° 00' 00.00\"" "" -- angle 100 --from gon --dms --dot
expect "radians" 0 "1.5708" "" -- angle 90 --from deg --rad --decimals 4 --dot
expect "decimal degrees" 0 "-0.003333" "" -- angle "-0 0 12" --from dms --deg --decimals 6 --dot
expect "not a number" 1 "" "not a finite number: abc" -- angle abc
expect "infinity" 1 "" "not a finite number: inf" -- angle inf
expect "dms without --from" 1 "" "reads with --from dms" -- angle "36 52 11.63"
expect "polar millimetres" 0 "10.000 0.000" "" -- polar 0 0 90 10 --deg --decimals 3
expect "polar dms bearing" 0 "6.000 8.000" "" -- polar 0 0 "36 52 11.63" 10 --from dms --decimals 3
expect "polar gon text" 0 "10.000 0.000" "" -- polar 0 0 "100g" 10 --from gon-text --decimals 3
expect "polar packed" 0 "6.000 8.000" "" -- polar 0 0 36.521163 10 --from packed --decimals 3
expect "polar bad bearing" 1 "" "not degree angle text" -- polar 0 0 "36 61" 10 --from dms
# East first everywhere: north first gives the mirror point, so the order is the
# one the help names (E1 N1 E2 N2).
expect "by name: which argument" 1 "" "argument 4, yd" -- call clsMix.fIsect_ar 0 0 10 ten 6 8 0 0
expect "circles east first" 0 "3.6 4.8" "" -- circles 0 0 10 0 6 8
expect "circles north first is the mirror" 0 "-4.800 3.600" "" -- circles 0 0 0 10 6 8 --decimals 3
expect "bearing east first" 0 "0.6435011087932844 5 36° 52' 11.63\"" "" -- bearing 0 0 3 4 --dot
for command in bearing polar arc isect orto proj circles; do
  help=$("$riz" $command --help)
  if [[ "$help" == *"E1 N1"* || "$help" == *"E N "* || "$help" == *"E_BEG N_BEG"* ]] &&
    [[ "$help" == *"E is east"* && "$help" == *"N is north"* ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s --help does not say which value is east and which north\n' "$command"
  fi
done

# Every negative angle riz prints reads back, without a flag, to the same text.
for value in -1 -0.5 -0.001 -5.8177641733144315e-05 -1e-7 -2e-9 -3.141592653589793 -104.1; do
  for pair in dms:--dms gon-text:--gon packed:--packed dms:--floored; do
    from=${pair%%:*} flag=${pair#*:}
    [ "$flag" = --floored ] && flag="--dms --floored"
    shown=$("$riz" angle $flag --dot -- "$value")
    back=$("$riz" angle --from "$from" $flag --dot -- "$shown")
    if [ -n "$shown" ] && [ "$back" = "$shown" ]; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      printf 'FAIL round trip %s %s: printed [%s], read back as [%s]\n' "$value" "$pair" "$shown" "$back"
    fi
  done
done

# The whole code page, byte by byte, as iconv converts it; "?" where 1250 lacks
# the character, and a count on stderr.
all_bytes=$(mktemp)
for i in $(seq 0 255); do printf "\\$(printf %03o "$i")"; done >"$all_bytes"
want=$(for i in $(seq 0 255); do
  byte=$(printf "\\$(printf %03o "$i")" | iconv -f CP852 -t CP1250 2>/dev/null | od -An -tx1 | tr -d ' \n')
  printf '%s\n' "${byte:-3f}"
done)
got=$("$riz" charset --from 852 --to 1250 "$all_bytes" 2>/dev/null | od -An -v -tx1 | tr -s ' \n' '\n' | sed '/^$/d')
lacking=$(printf '%s\n' "$want" | grep -c '^3f$')
if [ "$got" = "$want" ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAIL charset 852 -> 1250 differs from iconv:\n%s\n' "$(diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") | head)"
fi
want_utf8=$(iconv -f CP852 -t UTF-8 "$all_bytes" | od -An -v -tx1)
got_utf8=$("$riz" charset --from 852 --to 1250 --utf8 "$all_bytes" | od -An -v -tx1)
[ "$got_utf8" = "$want_utf8" ] && passed=$((passed + 1)) || {
  failed=$((failed + 1))
  printf 'FAIL charset 852 --utf8 differs from iconv\n'
}
expect "charset says what it lacks" 0 "" "$((lacking - 1)) characters that code page 1250 does not have" \
  -- charset --from 852 --to 1250 "$all_bytes" -o /dev/null
expect "charset --strict" 1 "" "does not have" -- charset --from 852 --to 1250 --strict "$all_bytes" -o /dev/null
expect "degree sign" 0 "180°00'00\"" "" -- charset --from 852 --to 1250 --utf8 <(printf '180\xf800\x2700"')
expect "letters only keeps the member's map" 0 "$(printf '\xf8\xe9')" "" -- charset --from 852 --to 1250 --letters-only <(printf '\xf8\x82')
expect "dos2win shows the DOS page" 0 "Győr ╔═ 12°" "" -- dos2win --utf8 <(printf 'Gy\x8br \xc9\xcd 12\xf8')
expect "dos2win keeps the member's bytes" 0 "$(printf 'Gy\xf5r \xf8')" "" -- dos2win <(printf 'Gy\x8br \xf8')
rm -f "$all_bytes"

# Reading a store that is not there makes nothing; the first write makes it.
fresh=$(mktemp -d)
RA_RIZ_SETTINGS=$fresh/ra_riz/settings.sqlite3 expect "get on a missing store" 0 "" "" -- settings get --app A key
RA_RIZ_SETTINGS=$fresh/ra_riz/settings.sqlite3 expect "list on a missing store" 0 "" "" -- settings list --app A
if [ -z "$(ls -A "$fresh")" ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAIL reading a missing store left: %s\n' "$(find "$fresh" -mindepth 1)"
fi
RA_RIZ_SETTINGS=$fresh/ra_riz/settings.sqlite3 expect "first write makes it" 0 "" "" -- settings set --app A key v
[ -f "$fresh/ra_riz/settings.sqlite3" ] && passed=$((passed + 1)) || {
  failed=$((failed + 1))
  printf 'FAIL the first write made no store\n'
}
rm -rf "$fresh"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
