#!/usr/bin/env bash
# scripts/check-abi on a small library of its own, built here in a scratch folder:
# it passes the same ABI and one that only adds, and fails a changed layout or a
# removed function under the same soname, and a new soname whose baseline was not
# renewed.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export RA_RIZ_ABI_DIR=$work/abi RA_RIZ_ABI_LIBS=lib/libsurvey.so

# build SONAME_NUMBER [DEFINES...]: the library as a host would see it in the build.
build() {
  local abi=$1
  shift
  mkdir -p "$work/build/lib"
  rm -f "$work/build/lib"/libsurvey.so*
  mkdir -p "$work/build/src"
  cat >"$work/build/src/survey.cpp" <<'CPP'
struct Point {
  double y;
#ifdef WITH_HEIGHT
  double z;  // a member more: the layout a host compiled in no longer holds
#endif
  double x;
};
double distance(const Point& a, const Point& b) { return (a.y - b.y) + (a.x - b.x); }
#ifndef WITHOUT_MIDPOINT
Point midpoint(const Point& a, const Point& b) {
  Point m{};
  m.y = (a.y + b.y) / 2;
  m.x = (a.x + b.x) / 2;
  return m;
}
#endif
#ifdef WITH_BEARING
double bearing(const Point& a, const Point& b) { return a.y - b.x; }
#endif
CPP
  g++ -g -O0 -shared -fPIC "$@" -Wl,-soname,libsurvey.so."$abi" \
    -o "$work/build/lib/libsurvey.so.$abi" "$work/build/src/survey.cpp"
  ln -s "libsurvey.so.$abi" "$work/build/lib/libsurvey.so"
}
fail() {
  echo "check_abi_test: $*" >&2
  exit 1
}
passes() { # WHAT EXPECTED-LINE-PART
  local out
  out=$("$top/scripts/check-abi" "$work/build" 2>&1) || fail "$1 failed: $out"
  grep -qF "$2" <<<"$out" || fail "$1: expected '$2' in: $out"
}
fails() { # WHAT EXPECTED-LINE-PART
  local out
  if out=$("$top/scripts/check-abi" "$work/build" 2>&1); then fail "$1 passed: $out"; fi
  grep -qF "$2" <<<"$out" || fail "$1: expected '$2' in: $out"
}

build 1
"$top/scripts/check-abi" --update "$work/build" >/dev/null
xz -dc "$work/abi/libsurvey.xml.xz" >"$work/baseline.xml"
grep -q "soname='libsurvey.so.1'" "$work/baseline.xml" || fail "the baseline names no soname"
if grep -qF "$work" "$work/baseline.xml"; then fail "the baseline names a path of this machine"; fi
passes "the same library" "matches its baseline"

build 1 -DWITH_BEARING
passes "an added function" "only adds to its ABI"

build 1 -DWITH_HEIGHT
fails "a changed layout under the same soname" "breaks the ABI of libsurvey.so.1"

build 1 -DWITHOUT_MIDPOINT
fails "a removed function under the same soname" "breaks the ABI of libsurvey.so.1"

build 2 -DWITH_HEIGHT
fails "a new soname with the old baseline" "renew the baseline"
"$top/scripts/check-abi" --update "$work/build" >/dev/null
passes "a new soname with its baseline renewed" "matches its baseline"

rm "$work/abi/libsurvey.xml.xz"
fails "a library without a baseline" "has no baseline"
echo "check_abi_test: passed"
