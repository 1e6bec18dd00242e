# Esc held through the start sequence does not shorten it (no key is read there): the marker
# still bounces, play begins, and Esc then ends the run through the quit path, exit code 0.
source "$(dirname "$0")/harness.sh"
e2e_begin held-escape
seed_ranking ' 77' 66 55 44 33 22 11 0 0 -1
start_to_title
still_field
press z
wait_shows 20 still "${STILL_SKIP[@]}"
xdotool keydown Escape
heights=' '
deadline=$((SECONDS + 20))
while game_running; do
    screenshot seq
    y=$(marker_at seq)
    [ -n "$y" ] && [[ $heights != *" $y "* ]] && heights+="$y "
    [ "$SECONDS" -lt "$deadline" ] || fail "the game did not quit within 20s of Esc"
done
xdotool keyup Escape
count=$(wc -w <<<"$heights")
[ "$count" -ge 3 ] || fail "with Esc held the marker was seen at $count heights ($heights), expected the whole bounce"
expect_exit 0 5
[ ! -e "$WORK/AppLog.txt" ] || fail "AppLog.txt is still there after quitting"
ranking_is 77 66 55 44 33 22 11 0 0 -1
