# A second copy started while the game runs ends at once with exit code 0, before it opens a
# window or touches the running copy's log; the first copy runs on and quits normally.
source "$(dirname "$0")/harness.sh"
e2e_begin second-copy
start_to_title
first=$GAME_PID
cp "$WORK/AppLog.txt" "$E2E_TMP/first.log"

note "a second copy in the same folder"
start_game
expect_exit 0 15
[ "$(game_windows | wc -l)" -eq 1 ] || fail "$(game_windows | wc -l) windows named Quenloft after the second start"
cmp -s "$WORK/AppLog.txt" "$E2E_TMP/first.log" || fail "the second copy changed the running copy's AppLog.txt"

note "the first copy runs on"
GAME_PID=$first
game_running || fail "the first copy ended when the second started"
press Down
press z
ranking_screen
wait_shows 20 ranking "${RANKING_PICTURE[@]}"
press Left
wait_shows 20 title "${TITLE_SKIP[@]}"
press Escape
expect_exit 0 20
[ ! -e "$WORK/AppLog.txt" ] || fail "AppLog.txt is still there after quitting"
