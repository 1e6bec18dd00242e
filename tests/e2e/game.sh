# A game: Z on the title starts the start sequence and then play; the arrow keys move the
# figure and turn it, Z fires a shot in the direction it faces; Esc during play quits with
# exit code 0 and leaves the ranking files as they were loaded (the game is not entered).
# With AUDIO-DRIVER "none" SDL gets a driver that cannot open: the game runs silent, the same.
source "$(dirname "$0")/harness.sh"
audio=${1:-dummy}
e2e_begin "game-$audio"
# shellcheck disable=SC2034  # read by start_game
[ "$audio" = none ] && GAME_AUDIO=no-such-audio-driver

# As loaded, and as the quit path writes them back.
seed_ranking +900 800 $'700\n' 600 500 400 300 200 100 0
start_to_title
if [ "$audio" = none ]; then
    grep -qi 'no audio device' "$WORK/AppLog.txt" ||
        fail "AppLog.txt does not report the missing audio device: $(cat "$WORK/AppLog.txt")"
fi
start_play

note "the first frame of play: the figure at (29, 29) in cell 9"
screenshot play0
at=$(find_figure play0 9 --region 0 0 100 100 | cut -d' ' -f1,2)
[ "$at" = "29 29" ] || fail "first frame of play: figure found at '$at', expected 29 29"

# The enemy may come early and hit the figure, which knocks it back 25 px: then only the
# direction of the walk is checked, not its whole 3-pixel steps.
steps_of_3() {  # FROM TO SHOT
    [ $((($2 - $1) % 3)) -eq 0 ] || [ "$(lives_shown "$3")" -lt 3 ]
}

note "Right walks the figure to the right along its row"
press Right 0.4
screenshot right
read -r x y cell < <(find_player right 4 --region 0 0 640 80)
[ -n "${x:-}" ] || fail "after Right: no figure facing right near the top of the field"
[ "$y" -eq 29 ] && [ "$x" -gt 29 ] && steps_of_3 29 "$x" right ||
    fail "after Right: figure at ($x, $y), expected (29 + 3n, 29) with n > 0"

note "Down walks it down its column"
press Down 0.4
screenshot down
read -r x2 y2 cell < <(find_player down 8 --region $((x - 30)) 0 60 480)
[ -n "${x2:-}" ] || fail "after Down: no figure facing down near column $x"
[ "$x2" -eq "$x" ] && [ "$y2" -gt 29 ] && steps_of_3 29 "$y2" down ||
    fail "after Down: figure at ($x2, $y2), expected ($x, 29 + 3n) with n > 0"

note "Z fires a shot downwards from the figure"
read -r shot_w shot_h < <(picture_size 13)
xdotool keydown z
sleep 0.1
screenshot fired
xdotool keyup z
shot=$(find_cell fired 13 0 0 "$shot_w" "$shot_h" --region $((x2 - 2)) $((y2 + 1)) 1 480 | cut -d' ' -f1,2)
[ -n "$shot" ] || fail "after Z: no shot below the figure at ($x2, $y2)"
note "shot at ($shot)"

press Escape
expect_exit 0 20
[ ! -e "$WORK/AppLog.txt" ] || fail "AppLog.txt is still there after quitting"
ranking_is 900 800 700 600 500 400 300 200 100 0
