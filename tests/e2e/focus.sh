# Focus taken by another window stops the game where it stands (the screen stays the same),
# and giving it back lets it go on: in the start sequence, whose marker bounces every 125 ms,
# and in play, where the arrow keys move the figure again once the focus is back.
source "$(dirname "$0")/harness.sh"
e2e_begin focus
start_to_title

start_other_window

note "the start sequence stands still without the focus"
still_field
press z
wait_until 20 "the start sequence's marker" eval 'screenshot seq && [ -n "$(marker_at seq)" ]'
xdotool windowfocus --sync "$OTHER_WIN"
sleep 0.3
stands_still "start sequence"
xdotool windowfocus --sync "$GAME_WIN"
wait_shows 20 still --region 160 120 320 240 --allow 20
game_running || fail "the game ended after the focus came back"

note "play stands still without the focus and goes on with it"
xdotool windowfocus --sync "$OTHER_WIN"
sleep 0.3
stands_still "play"
screenshot away
read -r x _ _ < <(find_player away 8 --region 0 0 100 100)
[ -n "${x:-}" ] || fail "no figure near its start place while the focus was elsewhere"
xdotool windowfocus --sync "$GAME_WIN"
press Right 0.4
screenshot back
read -r x2 _ _ < <(find_player back 4 --region 0 0 640 100)
[ -n "${x2:-}" ] && [ "$x2" -gt "$x" ] || fail "Right did not move the figure once the focus was back (from $x to ${x2:-nowhere})"

press Escape
expect_exit 0 20
