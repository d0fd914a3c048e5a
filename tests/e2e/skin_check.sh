#!/usr/bin/env bash
# The check before OK, as a user and a screen reader meet it. The simulator
# on D: with its usual bitmaps (memory.bmp and CARD.BMP among them); skins:
#   cut      blue with keys.bmp cut in half and display.bmp empty
#   wide     blue with a card.bmp of another size (display.bmp's, 336 x 40)
#   part     keys.bmp of blue and extra.bmp, which the simulator lacks
# Variants:
#   broken       cut opened: the status line says OK is refused and why;
#                Alt+O: a message names both files and what is wrong, the
#                bitmap folder is unchanged, the program stays
#   differs-cancel, differs-escape, differs-apply
#                wide opened: the status line names card.bmp; Alt+O asks,
#                listing card.bmp with both sizes, Cancel the default.
#                Enter or Esc change nothing; Alt+A applies wide, status 0
#   partial      part opened: the status line says what it replaces, adds
#                and keeps; Alt+O applies it without a question
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/a11y.sh
source "$(dirname "$0")/lib/a11y.sh"
own_session_bus "$@"
e2e_init "$@"

add_drive c
add_drive d
put_simulator_on_d blue
cp -r "$skins/blue" "$skins/cut"
truncate -s "$(($(stat -c %s "$skins/cut/keys.bmp") / 2))" "$skins/cut/keys.bmp"
: >"$skins/cut/display.bmp"
cp -r "$skins/blue" "$skins/wide"
cp "$skins/blue/display.bmp" "$skins/wide/card.bmp"
mkdir "$skins/part"
cp "$skins/blue/keys.bmp" "$skins/part/"
cp "$skins/blue/card.bmp" "$skins/part/extra.bmp"

# open <skin>: from the keyboard, as a user does; OK then turns on.
open() {
    # shellcheck disable=SC2046 # one key per word
    press Tab $(downs_to "$skins" "$1") Return
    wait_until 10 "OK to be enabled by opening $1" ok_enabled
}

# expect_status <line>: what a screen reader reads of the status line, and
# the line's whole text (its description) holds each further argument.
expect_status() {
    local line=$1 described
    shift
    described=$(atspi find label "$line") || fail "no label reads \"$line\" (atspi tree: $(atspi tree | grep label))"
    say "status line: $line"
    local detail
    for detail in "$@"; do
        [[ $described == *"$detail"* ]] || fail "the status line's description lacks \"$detail\": $described"
    done
}

# The message box or question, read through AT-SPI: its text must hold each
# argument.
expect_said() {
    atspi tree >"$E2E_LOGS/tree" || fail "the AT-SPI client could not read the program"
    local text
    for text in "$@"; do
        grep -qF "$text" "$E2E_LOGS/tree" || fail "nothing reads \"$text\" (see $E2E_LOGS/tree)"
    done
}

question_gone() { ! app_running || dialog_gone; }

answer() {
    say "$1 on the question"
    timeout 10 xdotool windowfocus --sync "$DIALOG_WIN" key "$1" || fail "could not answer the question"
    wait_until 10 "the question to close" question_gone
}

expect_unchanged() {
    snapshot "$E2E_WORLD" >"$E2E_LOGS/world-after"
    expect_same "$1" "$E2E_LOGS/world-before" "$E2E_LOGS/world-after"
}

start_accessibility_bus
snapshot "$E2E_WORLD" >"$E2E_LOGS/world-before"
start_app "$(drive c)" "$skins/quvex-skins"

case $E2E_VARIANT in
broken)
    open cut
    expect_status "OK is refused: display.bmp and keys.bmp do not decode as bitmaps" \
        "display.bmp: too short for a bitmap" "keys.bmp: the pixel data is cut short"
    press alt+o
    wait_dialog refused
    expect_said "keys.bmp: the pixel data is cut short" "display.bmp: too short for a bitmap" \
        "nothing has been written"
    expect_unchanged "the refused skin changed files"
    dismiss_dialog
    expect_running
    press alt+e
    expect_exit_status 0
    expect_unchanged "the refused skin changed files"
    ;;
differs-*)
    open wide
    expect_status "Replaces 4 bitmaps; card.bmp differs in size. Keeps 1 bitmap of the current look." \
        "card.bmp: 336 × 40, 24-bit, replacing 330 × 60, 24-bit" "Kept from the current look: memory.bmp"
    expected_after_apply "$bmps" "$skins/wide" "$E2E_TMP/expected-bmps"
    press alt+o
    wait_dialog question
    expect_said "alert 'Bitmaps differ from the current ones'" "push button 'Apply anyway'" \
        "card.bmp: 336 × 40, 24-bit in this skin, 330 × 60, 24-bit now"
    grep -Eq "push button 'Cancel' \(.*is default" "$E2E_LOGS/tree" ||
        fail "Cancel is not the question's default button (see $E2E_LOGS/tree)"
    expect_unchanged "the question changed files before its answer"
    case $E2E_VARIANT in
    differs-cancel | differs-escape)
        answer "$([[ $E2E_VARIANT == differs-cancel ]] && echo Return || echo Escape)"
        expect_running
        ok_enabled || fail "OK is no longer usable after the question"
        press alt+e
        expect_exit_status 0
        expect_unchanged "Cancel changed files"
        ;;
    differs-apply)
        answer alt+a
        expect_applied
        contents "$E2E_TMP/expected-bmps" >"$E2E_LOGS/bmps-expected"
        contents "$bmps" >"$E2E_LOGS/bmps-actual"
        expect_same "the bitmap folder is not wide" "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-actual"
        ;;
    *) fail "unknown variant $E2E_VARIANT" ;;
    esac
    ;;
partial)
    open part
    expect_status "Replaces 1 bitmap, adds 1. Keeps 4 bitmaps of the current look." \
        "Added: extra.bmp" "Kept from the current look: CARD.BMP, display.bmp, memory.bmp, ti59-6.bmp"
    expected_after_apply "$bmps" "$skins/part" "$E2E_TMP/expected-bmps"
    press alt+o
    expect_applied
    contents "$E2E_TMP/expected-bmps" >"$E2E_LOGS/bmps-expected"
    contents "$bmps" >"$E2E_LOGS/bmps-actual"
    expect_same "the bitmap folder is not blue's keys over the old look" \
        "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-actual"
    ;;
*) fail "unknown variant $E2E_VARIANT" ;;
esac
e2e_pass
