#!/usr/bin/env bash
# scripts/check-layers on small trees of its own: it passes includes that go down
# or stay level, and names file and line of each that goes up, sideways into an
# area it does not build on, or to a header the tree does not have.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/scripts" "$work/tree/ra_riz/model" "$work/tree/ra_riz/services" \
    "$work/tree/ra_riz/text" "$work/tree/ra_riz/geometry" "$work/tree/ra_riz/files" \
    "$work/tree/ra_riz/classes"
  cp "$top/scripts/layers.txt" "$work/tree/scripts/"
  echo '#pragma once' >"$work/tree/ra_riz/model/types.h"
  printf '#include "ra_riz/model/types.h"\n#include <vector>\n' >"$work/tree/ra_riz/services/ui.h"
  printf '#include "ra_riz/services/ui.h"\n' >"$work/tree/ra_riz/text/helpers.h"
  printf '#include "ra_riz/text/helpers.h"\n' >"$work/tree/ra_riz/geometry/angles.h"
  printf '#include "helpers.h"\n' >"$work/tree/ra_riz/text/charset.h"
  printf '#include "ra_riz/model/types.h"\n' >"$work/tree/ra_riz/files/names.h"
  printf '#include "ra_riz/geometry/angles.h"\n' >"$work/tree/ra_riz/classes/mix.h"
  git -C "$work/tree" init -q
}
fail() {
  echo "check_layers_test: $*" >&2
  exit 1
}

tree
out=$("$top/scripts/check-layers" "$work/tree") || fail "a sound tree failed: $out"

# Each planted include, and the line the check must print for it.
while IFS='|' read -r file line include expected; do
  tree
  sed -i "${line}i $include" "$work/tree/$file"
  if out=$("$top/scripts/check-layers" "$work/tree" 2>&1); then
    fail "$file: '$include' passed"
  fi
  grep -qF "$expected" <<<"$out" || fail "$file: expected '$expected' in: $out"
done <<'CASES'
ra_riz/model/types.h|1|#include "ra_riz/services/ui.h"|ra_riz/model/types.h:1: model includes ra_riz/services/ui.h of services
ra_riz/services/ui.h|2|#include "ra_riz/classes/mix.h"|ra_riz/services/ui.h:2: services includes ra_riz/classes/mix.h of classes
ra_riz/files/names.h|1|#include "ra_riz/geometry/angles.h"|ra_riz/files/names.h:1: files includes ra_riz/geometry/angles.h of geometry
ra_riz/text/helpers.h|1|#include "../geometry/angles.h"|ra_riz/text/helpers.h:1: text includes ra_riz/geometry/angles.h of geometry
ra_riz/text/helpers.h|1|#include "ra_riz/platform/types.h"|ra_riz/text/helpers.h:1: includes ra_riz/platform/types.h, which is no file of the tree
CASES
echo "check_layers_test: passed"
