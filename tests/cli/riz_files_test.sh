#!/usr/bin/env bash
# riz writing files as a shell tool must: a named output is replaced whole or not
# at all (in place, on a full disk, when killed), and batches answer a co-process
# line by line.
set -u
riz=${RIZ:?path to riz}
passed=0
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pass() { passed=$((passed + 1)); }
fail() {
  failed=$((failed + 1))
  printf 'FAIL %s\n' "$*"
}
# Whatever riz left in a folder besides the files named.
others() {
  local dir=$1 name not=()
  shift
  for name in "$@"; do not+=(-not -name "$name"); done
  find "$dir" -mindepth 1 -maxdepth 1 "${not[@]}" -printf '%f ' 2>/dev/null
}

# DOS 852 text with the letters, a degree sign and a box line, and lines to sort.
printf 'Gy\x8br 12\xf8 \xc9\xcd\r\n\xa0rv\xa1zt\x9br\x8b t\x81k\x94rf\xba r\x82\r\n' >"$work/dos.txt"
printf 'b\n10\na\n9\nb\n' >"$work/lines.txt"

# In place, for every command that writes a file: the same bytes as the command
# writes to standard output, the file's permissions kept, nothing else left.
in_place() {  # NAME FILE ARGS... (with @ standing for the file)
  local name=$1 file=$2
  shift 2
  local args=("${@//@/$work/$file.in-place}")
  cp "$work/$file" "$work/$file.in-place"
  chmod 640 "$work/$file.in-place"
  local want rc
  want=$("$riz" "${@//@/$work/$file}" 2>/dev/null | od -An -tx1)
  "$riz" "${args[@]}" -o "$work/$file.in-place" 2>/dev/null
  rc=$?
  local got mode left
  got=$(od -An -tx1 <"$work/$file.in-place")
  mode=$(stat -c %a "$work/$file.in-place")
  left=$(others "$work" dos.txt lines.txt "$file.in-place")
  if [ "$rc" = 0 ] && [ -n "$want" ] && [ "$got" = "$want" ] && [ "$mode" = 640 ] && [ -z "$left" ]; then
    pass
  else
    fail "in place ($name): exit $rc, mode $mode, left [$left], bytes [$got] (want [$want])"
  fi
  rm -f "$work/$file.in-place"
}
in_place "charset" dos.txt charset --from 852 --to 1250 @
in_place "charset --utf8" dos.txt charset --from 852 --to 1250 --utf8 @
in_place "charset --letters-only" dos.txt charset --from 852 --to 1250 --letters-only @
in_place "dos2win" dos.txt dos2win @
in_place "dos2win --utf8" dos.txt dos2win --utf8 @
in_place "sort" lines.txt sort @
in_place "sort --numeric" lines.txt sort --numeric @
in_place "sort --collate hu" lines.txt sort --collate hu @

# Options and file names in any order; a link is followed, not replaced.
cp "$work/lines.txt" "$work/s.txt"
ln -s s.txt "$work/link.txt"
"$riz" sort -o "$work/link.txt" --numeric "$work/link.txt"
if [ "$(cat "$work/s.txt")" = $'9\n10\na\nb\nb' ] && [ -L "$work/link.txt" ]; then pass; else
  fail "sort -o before its input, through a link: [$(cat "$work/s.txt")]"
fi
rm -f "$work/s.txt" "$work/link.txt"

# A new file gets the umask's permissions; a device is written as it is; a folder
# is refused before anything is read.
(umask 027 && "$riz" sort "$work/lines.txt" -o "$work/new.txt")
mode=$(stat -c %a "$work/new.txt")
if [ "$mode" = 640 ]; then pass; else fail "new file mode $mode"; fi
rm -f "$work/new.txt"
if "$riz" sort "$work/lines.txt" -o /dev/null && [ -c /dev/null ]; then pass; else fail "sort -o /dev/null"; fi
err=$("$riz" dos2win "$work/dos.txt" -o "$work" 2>&1)
rc=$?
if [ "$rc" = 1 ] && [[ "$err" == "riz: cannot write $work: Is a directory" ]]; then pass; else
  fail "output to a folder: exit $rc, [$err]"
fi

# A folder that takes no new file: the reason, and the old file as it was.
if [ "$(id -u)" != 0 ]; then
  mkdir "$work/ro" && echo old >"$work/ro/out.txt" && chmod 555 "$work/ro"
  err=$("$riz" sort "$work/lines.txt" -o "$work/ro/out.txt" 2>&1)
  rc=$?
  if [ "$rc" = 1 ] && [[ "$err" == *"cannot write $work/ro/out.txt: Permission denied" ]] &&
    [ "$(cat "$work/ro/out.txt")" = old ]; then pass; else fail "read-only folder: exit $rc, [$err]"; fi
  chmod 755 "$work/ro"
fi

# A full file system: a tmpfs of a few hundred KiB in a mount namespace of its own.
head -c 3000000 /dev/urandom >"$work/big.bin"
full_disk() {
  local dir=$work/small
  mkdir -p "$dir"
  # shellcheck disable=SC2016 # expanded by the inner shell
  unshare -m bash -c '
    mount -t tmpfs -o size=400k tmpfs "$1" || exit 77
    printf "old\n" >"$1/out.txt"; chmod 604 "$1/out.txt"
    err=$("$2" charset --from 852 --to 1250 "$3" -o "$1/out.txt" 2>&1); rc=$?
    err2=$("$2" sort "$3" -o "$1/out.txt" 2>&1); rc2=$?
    printf "%s|%s|%s|%s|%s|%s|%s\n" "$rc" "$err" "$rc2" "$err2" "$(cat "$1/out.txt")" \
      "$(stat -c %a "$1/out.txt")" "$(ls -A "$1" | tr "\n" " ")"
  ' _ "$dir" "$riz" "$work/big.bin"
}
result=$(full_disk 2>/dev/null)
status=$?
# Without a mount namespace of its own (no privilege for one) unshare itself fails.
unshare -m true 2>/dev/null || status=77
case $status in
  77) echo "skip: no tmpfs can be mounted here (full-disk checks)" ;;
  *)
    said="riz: cannot write $work/small/out.txt: No space left on device"
    want="1|$said|1|$said|old|604|out.txt "
    if [ "$result" = "$want" ]; then pass; else fail "full disk: [$result] (want [$want])"; fi
    ;;
esac

# Killed mid-write: the target stays byte for byte. TERM and HUP remove the
# temporary; after KILL at most a temporary of a recognisable name is left.
for sig in TERM HUP KILL; do
  printf 'old\n' >"$work/target.txt"
  fifo=$work/feed
  mkfifo "$fifo"
  "$riz" charset --from 852 --to 1250 "$fifo" -o "$work/target.txt" 2>/dev/null &
  pid=$!
  exec 3>"$fifo"
  head -c 2000000 "$work/big.bin" >&3
  # The temporary exists once riz has written: then the signal.
  for _ in $(seq 100); do [ -n "$(others "$work" dos.txt lines.txt big.bin feed target.txt small)" ] && break; sleep 0.05; done
  kill -s "$sig" "$pid"
  wait "$pid" 2>/dev/null
  rc=$?
  exec 3>&-
  rm -f "$fifo"
  left=$(others "$work" dos.txt lines.txt big.bin target.txt small)
  want_rc=$((128 + $(kill -l "$sig")))
  if [ "$rc" = "$want_rc" ] && [ "$(cat "$work/target.txt")" = old ] &&
    { [ -z "$left" ] || { [ "$sig" = KILL ] && [[ "$left" == .ra_riz-??????" " ]]; }; }; then
    pass
  else
    fail "killed by $sig mid-write: exit $rc, target [$(head -c 20 "$work/target.txt")], left [$left]"
  fi
  find "$work" -maxdepth 1 -name '.ra_riz-*' -delete
done

# A signal riz was started to ignore (nohup) stays ignored: the command finishes.
printf 'old\n' >"$work/target.txt"
mkfifo "$work/feed"
(trap '' HUP && exec "$riz" dos2win "$work/feed" -o "$work/target.txt") &
pid=$!
exec 3>"$work/feed"
printf 'new' >&3
sleep 0.2
kill -HUP "$pid" 2>/dev/null
exec 3>&-
wait "$pid"
rc=$?
rm -f "$work/feed"
if [ "$rc" = 0 ] && [ "$(cat "$work/target.txt")" = new ]; then pass; else
  fail "an ignored HUP ended the command: exit $rc, [$(cat "$work/target.txt")]"
fi

# A co-process gets each answer before it sends the next line.
coprocess() {  # NAME LINE WANT ARGS...
  local name=$1 line=$2 want=$3
  shift 3
  coproc RIZ { "$riz" "$@" 2>/dev/null; }
  local answers=() a
  for _ in 1 2; do
    printf '%s\n' "$line" >&"${RIZ[1]}"
    if IFS= read -r -t 5 a <&"${RIZ[0]}"; then answers+=("$a"); else answers+=("(none)"); fi
  done
  eval "exec ${RIZ[1]}>&-"
  wait "$RIZ_PID" 2>/dev/null
  if [ "${answers[0]}" = "$want" ] && [ "${answers[1]}" = "$want" ]; then pass; else
    fail "co-process ($name): [${answers[*]}] (want [$want] twice)"
  fi
}
coprocess polar "10 20 50 5" "13.536 23.536" polar --gon --decimals 3 -
coprocess bearing "0 0 3 -4" "2.498091544796509 5 143° 07' 48.37\"" bearing --dot -
coprocess angle "1" "57° 17' 44.81\"" angle --dms --dot -

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
