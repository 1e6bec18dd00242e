# The standard close request (WM_DELETE_WINDOW, as a window manager sends for Alt+F4) in the
# given phase (away: in play with the focus on another window) ends the process with exit code 255 (exit(-1)) without the quit path:
# AppLog.txt stays and no ranking file is rewritten.
source "$(dirname "$0")/harness.sh"
phase=$1
e2e_begin "close-$phase"
# Texts that a rewrite would change.
seeded=(+0042 41 ' 40' 39 38 37 36 35 34 '33 points')
seed_ranking "${seeded[@]}"

start_x 640x480
start_game
wait_window
case $phase in
opening)  # in the 1.5 s wait on the whole background
    compose back at 1 0 0
    wait_shows 20 back
    ;;
title)
    title_screen
    wait_shows 30 title "${TITLE_SKIP[@]}"
    ;;
ranking)  # waiting for a key on the ranking screen
    title_screen
    wait_shows 30 title "${TITLE_SKIP[@]}"
    press Down
    press z
    ranking_screen
    wait_shows 20 ranking "${RANKING_PICTURE[@]}"
    sleep 0.3
    ;;
start)  # in the start sequence's waits
    title_screen
    wait_shows 30 title "${TITLE_SKIP[@]}"
    still_field
    press z
    wait_shows 20 still "${STILL_SKIP[@]}"
    ;;
play)
    title_screen
    wait_shows 30 title "${TITLE_SKIP[@]}"
    start_play
    ;;
away)  # in play, while the game waits for the focus to come back
    title_screen
    wait_shows 30 title "${TITLE_SKIP[@]}"
    start_play
    start_other_window
    xdotool windowfocus --sync "$OTHER_WIN"
    sleep 0.3
    stands_still "play without the focus"
    ;;
*) fail "unknown phase $phase" ;;
esac

note "close request during $phase"
"$E2E_TOOLS/e2e_close_window" Quenloft >/dev/null || fail "no window named Quenloft to close"
expect_exit 255 15
[ -e "$WORK/AppLog.txt" ] || fail "AppLog.txt is gone after the window was closed"
ranking_is "${seeded[@]}"
