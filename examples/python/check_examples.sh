#!/usr/bin/env bash
# Runs the Python examples against the ra_riz package on PYTHONPATH: traverse.py on
# its sample (the legs must be those the C++ traverse prints) and, unless --no-qt,
# point_entry.py --self-test on Qt's offscreen platform. ctest (python_examples)
# and scripts/test-install call it.
#
#   PYTHONPATH=build/python examples/python/check_examples.sh [--no-qt]
set -euo pipefail
here=$(dirname "$0")
python=${PYTHON:-/usr/bin/python3}
export PYTHONDONTWRITEBYTECODE=1
log=$(mktemp)
trap 'rm -f "$log"' EXIT

expected='652 -> 653  75.680 m  36° 40'"'"' 23.01"  40g 74c 78.42cc
653 -> 654  79.876 m  106° 12'"'"' 41.14"  118g 01c 26.97cc
654 -> 652  127.805 m  252° 30'"'"' 53.75"  280g 57c 21.46cc
total 283.362 m over 4 stations
Győr, Szőlő utca 12.
Árvíztűrő tükörfúrógép: ő ű á é ü'
out=$("$python" "$here/traverse.py" 2>"$log") || {
  echo "check_examples: traverse.py failed" >&2
  cat "$log" >&2
  exit 1
}
if [ "$out" != "$expected" ]; then
  printf 'check_examples: traverse.py printed\n%s\n' "$out" >&2
  exit 1
fi
# The sample's point 65x is refused with the library's message.
grep -q '65x' "$log" || {
  echo "check_examples: traverse.py did not refuse 65x" >&2
  exit 1
}

if [ "${1:-}" != "--no-qt" ]; then
  QT_QPA_PLATFORM=offscreen "$python" "$here/point_entry.py" --self-test 2>"$log" || {
    echo "check_examples: point_entry.py --self-test failed" >&2
    cat "$log" >&2
    exit 1
  }
fi
