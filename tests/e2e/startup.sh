# Start-up on a screen of the given size: one window named "Quenloft" covering the screen, the
# log written, the opening and the title showing the data files' pictures (scaled with black
# bars where the screen is not 4:3), and Esc on the title ending the run with exit code 0.
source "$(dirname "$0")/harness.sh"
size=${1:-640x480}
e2e_begin "startup-$size"
start_x "$size"
start_game
wait_window

count=$(game_windows | wc -l)
[ "$count" -eq 1 ] || fail "$count windows named Quenloft, expected one"
covers_screen() {
    xwininfo -id "$GAME_WIN" >"$E2E_TMP/xwininfo.txt" 2>&1 || return 1
    local line
    for line in "Absolute upper-left X:  0" "Absolute upper-left Y:  0" "Width: $SCREEN_W" \
        "Height: $SCREEN_H" "Map State: IsViewable"; do
        grep -q "$line" "$E2E_TMP/xwininfo.txt" || return 1
    done
}
# A window manager-less server may take a moment to apply the full-screen geometry.
wait_until 10 "the window to cover the whole screen (see xwininfo.txt)" covers_screen
wait_until 10 "AppLog.txt to be written" test -s "$WORK/AppLog.txt"

note "opening: the whole background, then frame 5 held, then the title"
compose back at 1 0 0
wait_shows 20 back
compose frame5 at 1 0 0 at 9 0 0
wait_shows 10 frame5
title_screen
wait_shows 10 title "${TITLE_SKIP[@]}"

if [ "$SCREEN_W" -ne 640 ] || [ "$SCREEN_H" -ne 480 ]; then
    read -r vx vy vw vh < <(game_view)
    convert -size "${SCREEN_W}x$SCREEN_H" xc:black -depth 8 "ppm:$PICS/black.ppm"
    screenshot bars
    for bar in "0 0 $vx $SCREEN_H" "$((vx + vw)) 0 $((SCREEN_W - vx - vw)) $SCREEN_H" \
        "0 0 $SCREEN_W $vy" "0 $((vy + vh)) $SCREEN_W $((SCREEN_H - vy - vh))"; do
        # shellcheck disable=SC2086
        n=$(changed bars black --region $bar)
        [ "$n" -eq 0 ] || fail "the bar at ($bar) holds $n pixels that are not black"
    done
fi

press Escape
expect_exit 0 20
[ ! -e "$WORK/AppLog.txt" ] || fail "AppLog.txt is still there after quitting"
