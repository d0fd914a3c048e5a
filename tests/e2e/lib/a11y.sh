# shellcheck shell=bash
# What users of a screen reader, of a dark theme or of a large scale meet,
# for the scenarios that check it; sourced after lib.sh.

# Runs this scenario again inside a private D-Bus session, where the
# accessibility bus is started on demand; call before e2e_init. Its runtime
# folder is private too, so parallel runs do not share a bus socket.
own_session_bus() {
    [[ -n ${QS_E2E_OWN_BUS:-} ]] && return 0
    local tool
    for tool in dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
        command -v "$tool" >/dev/null || { echo "$tool is missing (tools/install-deps.sh)" >&2 && exit 1; }
    done
    local runtime status=0
    runtime=$(mktemp -d "${TMPDIR:-/tmp}/qs-bus.XXXXXX")
    QS_E2E_OWN_BUS=1 XDG_RUNTIME_DIR=$runtime timeout -k 5 170 \
        dbus-run-session -- bash "$0" "$@" || status=$?
    rm -rf "$runtime"
    exit "$status"
}

# Starts the accessibility bus before the program, so Qt's bridge finds it at
# start-up instead of racing its activation.
start_accessibility_bus() {
    timeout 20 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >"$E2E_LOGS/a11y-bus" 2>&1 ||
        fail "the accessibility bus did not start (see $E2E_LOGS/a11y-bus)"
    say "accessibility bus: $(grep -o 'unix:[^"]*' "$E2E_LOGS/a11y-bus")"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# atspi <command> [args]: the AT-SPI client on the running program.
atspi() { timeout 30 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi_client.py" "$APP_PID" "$@"; }

ATSPI_EVENTS=
# Records focus and showing events into logs/events until the run ends.
listen_events() {
    ATSPI_EVENTS=$E2E_LOGS/events
    # It ends by itself with the program.
    atspi_listener >"$ATSPI_EVENTS" 2>&1 &
    wait_until 20 "the AT-SPI listener" grep -qx ready "$ATSPI_EVENTS"
}
atspi_listener() { exec timeout 100 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi_client.py" "$APP_PID" listen; }

# event_heard <grep -E pattern>: a line of logs/events matches.
event_heard() { grep -Eq "$1" "$ATSPI_EVENTS"; }

# --- colours measured on screenshots -------------------------------------

# Relative luminance of "RRGGBB", for any awk.
readonly LUMINANCE_AWK='
    function hex(d) { return index("0123456789abcdef", tolower(d)) - 1 }
    function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
    function chan(h, i) { return lin(hex(substr(h, i, 1)) * 16 + hex(substr(h, i + 1, 1))) }
    function lum(h) { return 0.2126 * chan(h, 1) + 0.7152 * chan(h, 3) + 0.0722 * chan(h, 5) }'

# contrast_ratio <RRGGBB> <RRGGBB>
contrast_ratio() {
    awk -v a="$1" -v b="$2" "$LUMINANCE_AWK"'
        BEGIN { la = lum(a); lb = lum(b); if (la < lb) { t = la; la = lb; lb = t }; printf "%.2f\n", (la + 0.05) / (lb + 0.05) }'
}

# text_colours <shot> <area>: "<background> <text>" of the text in an area:
# the background is its most frequent colour, the text the colour that differs
# most from it (glyph stems are drawn in the full text colour).
text_colours() {
    convert "$E2E_SHOTS/$1.png" -crop "$2" +repage -depth 8 txt:- | awk "$LUMINANCE_AWK"'
        NR > 1 { c = substr($3, 2, 6); n[c]++ }
        END {
            for (c in n) if (n[c] > most) { most = n[c]; back = c }
            lb = lum(back)
            for (c in n) {
                l = lum(c); r = l > lb ? (l + 0.05) / (lb + 0.05) : (lb + 0.05) / (l + 0.05)
                if (r > best) { best = r; text = c }
            }
            print back, text
        }'
}

# expect_readable <what> <shot> <area> <minimum ratio>
expect_readable() {
    local colours back text ratio
    colours=$(text_colours "$2" "$3")
    back=${colours% *} text=${colours#* }
    [[ -n $back && $back != "$text" ]] || fail "$1: no text in $3 of shots/$2.png"
    ratio=$(contrast_ratio "$back" "$text")
    say "$1: text #$text on #$back, $ratio:1 (at least $4)"
    awk -v r="$ratio" -v m="$4" 'BEGIN { exit !(r >= m) }' ||
        fail "$1 reads at $ratio:1 (#$text on #$back), below $4:1 (shots/$2.png, $3)"
}

# focus_mark_contrast <without> <with> <area>: the lowest contrast against
# white of the pixels that changed when the focus came; "none" if none did.
focus_mark_contrast() {
    local a b
    a=$(convert "$E2E_SHOTS/$1.png" -crop "$3" +repage -depth 8 txt:- | awk 'NR > 1 { print $1, $3 }')
    b=$(convert "$E2E_SHOTS/$2.png" -crop "$3" +repage -depth 8 txt:- | awk 'NR > 1 { print $1, $3 }')
    join <(sort <<<"$a") <(sort <<<"$b") | awk "$LUMINANCE_AWK"'
        $2 != $3 { changed++; r = 1.05 / (lum(substr($3, 2, 6)) + 0.05); if (!low || r < low) low = r }
        END { if (changed < 8) print "none"; else printf "%.2f %d\n", low, changed }'
}

# --- scale ---------------------------------------------------------------

# Sets WIN_X, WIN_Y, WIN_W, WIN_H: the window on the screen, in screen pixels.
window_geometry() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$APP_WIN" | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9]+$')"
    WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
    say "window at $WIN_X,$WIN_Y, ${WIN_W}x$WIN_H"
}
