#!/usr/bin/env bash
# Which formula functions give the same bits in the browser build as on the
# desktop: tools/web-maths.cpp built with the desktop's compiler and flags
# and with emscripten (run under Node), 200,000 arguments each, compared
# result by result. The figures are in docs/web.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3 PATH=/usr/bin:/bin:$PATH
g++ -std=c++17 -O2 -ffp-contract=off "$root/tools/web-maths.cpp" -o "$tmp/desktop"
em++ -std=c++17 -O3 -ffp-contract=off -sENVIRONMENT=node -sNODERAWFS=1 \
     "$root/tools/web-maths.cpp" -o "$tmp/web.js"
"$tmp/desktop" "$tmp/d.bin"
node --no-experimental-fetch "$tmp/web.js" "$tmp/w.bin"
/usr/bin/python3 - "$tmp/d.bin" "$tmp/w.bin" <<'PY'
import struct, sys
names = ["sin x, |x| < 10", "cos x, |x| < 10", "tan x, |x| < 10", "exp x, |x| < 50",
         "ln x, 2^-40 < x < 2^40", "log x (base 10), likewise", "abs x", "sqrt x",
         "x^2", "x^3", "x^0.5", "x^1.5", "x^-1.5", "x^-0.25", "x^y, 0 < x < 100, |y| < 4"]
count = 200000
a = open(sys.argv[1], "rb").read()
b = open(sys.argv[2], "rb").read()
assert len(a) == len(b) == 8 * count * len(names)
for k, name in enumerate(names):
    differ = 0
    ulps = 0
    for i in range(k * count, (k + 1) * count):
        x = struct.unpack_from("<q", a, 8 * i)[0]
        y = struct.unpack_from("<q", b, 8 * i)[0]
        if x != y:
            differ += 1
            ulps = max(ulps, abs(x - y))
    print(f"| {name} | {differ} | {ulps if differ else 0} |")
print(f"({count} arguments each; the last column is the largest difference in units of the last place)")
PY
