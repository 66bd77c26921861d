#!/usr/bin/env bash
# The browser build's numbers against the desktop's: every example's batch
# table (1000 steps, every step, with the particles) by each method, from
# the desktop program and from the browser build's program run under Node,
# compared number by number. Prints one line per run and a summary; the
# figures are in docs/web.md.
#   tools/web-numbers.sh [STEPS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
steps=${1:-1000}
desktop="${KINEMAX_BUILD_DIR:-$root/build}/src/kinemax"
web="${KINEMAX_WEB_DIR:-$root/build-web}/en"
[ -x "$desktop" ] || KINEMAX_BUILD_TARGET=kinemax "$root/scripts/build"
KINEMAX_WEB_LANGS=en "$root/scripts/web" >/dev/null
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3 PATH=/usr/bin:/bin:$PATH
cmake --build "$web" -j"${KINEMAX_JOBS:-$(nproc)}" --target kinemax-node >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for model in "$root"/examples/*.kmx; do
  name=$(basename "$model" .kmx)
  for method in euler modified rk4 adaptive; do
    args=(--batch "$model" --steps "$steps" --particles --method "$method")
    "$desktop" "${args[@]}" >"$tmp/d.csv" 2>"$tmp/d.err" || true
    # The toolkit reads its glyph set as the program starts, from the
    # current directory here (the page mounts it at /data).
    (cd "$web/data" && node --no-experimental-fetch "$web/web/kinemax-node.js" "${args[@]}") \
      >"$tmp/w.csv" 2>"$tmp/w.err" || true
    /usr/bin/python3 - "$name" "$method" "$tmp/d.csv" "$tmp/w.csv" <<'PY'
import math, sys
name, method, a, b = sys.argv[1:5]
da = open(a).read().splitlines()
db = open(b).read().splitlines()
if not da or not db:
    sys.exit(f"{name} {method}: no table ({'desktop' if not da else 'browser build'})")
if da == db:
    print(f"{name:11} {method:9} same text, {len(da)} rows")
    sys.exit(0)
cells = differ = 0
worst = 0.0
first = None
for row, (x, y) in enumerate(zip(da, db)):
    for u, v in zip(x.split(','), y.split(',')):
        cells += 1
        try:
            fu, fv = float(u), float(v)
        except ValueError:
            if u != v:
                differ += 1
            continue
        if fu != fv and not (math.isnan(fu) and math.isnan(fv)):
            differ += 1
            first = row if first is None else first
            scale = max(abs(fu), abs(fv))
            worst = max(worst, abs(fu - fv) / scale if scale else 0.0)
same_bits = differ == 0 and len(da) == len(db)
what = "same numbers" if same_bits else f"{differ} of {cells} cells differ from row {first}, worst relative {worst:.1e}"
print(f"{name:11} {method:9} {what}")
PY
  done
done
