# Sourced by the benchmarks that compare with lv_font_conv: sets LV to its program, installing
# lv_font_conv 1.5.2 (npm) into a cache folder when missing, and Node.js from apt when that is
# missing too. The tests never need it.
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/glyphmill-bench"
if ! command -v npm >/dev/null; then
    SUDO=""
    [ "$(id -u)" = 0 ] || SUDO=sudo
    $SUDO apt-get install -y nodejs npm >/dev/null
fi
if [ ! -x "$CACHE/node_modules/.bin/lv_font_conv" ]; then
    mkdir -p "$CACHE"
    (cd "$CACHE" && npm install --no-audit --no-fund lv_font_conv@1.5.2 >/dev/null)
fi
LV="$CACHE/node_modules/.bin/lv_font_conv"
