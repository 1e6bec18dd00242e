# Shared by the end-to-end scenarios: an X server of the scenario's own, a fresh working
# directory with the data files, the game started and driven there, and checks on what it shows.
# Source it, then call e2e_begin NAME. Needs QUENLOFT, QUENLOFT_DATA and E2E_TOOLS (set by ctest).
set -uo pipefail

: "${QUENLOFT:?path of the game executable}"
: "${QUENLOFT_DATA:?folder of the built data files}"
: "${E2E_TOOLS:?folder of the e2e helper programs}"
E2E_ARTIFACTS=${E2E_ARTIFACTS:-/tmp}

E2E_PIDS=()   # everything this scenario started, ended at exit
GAME_PID=''
GAME_WIN=''
GAME_AUDIO=dummy

e2e_begin() {
    E2E_NAME=$1
    E2E_TMP=$(mktemp -d "/tmp/quenloft-e2e-$E2E_NAME.XXXXXX")
    WORK=$E2E_TMP/work
    PICS=$E2E_TMP/pictures
    mkdir -p "$WORK/data" "$PICS" "$E2E_TMP/xdg"
    chmod 700 "$E2E_TMP/xdg"
    for n in $(seq 1 32); do
        [ -e "$QUENLOFT_DATA/$n.dat" ] || fail "data file $QUENLOFT_DATA/$n.dat is missing (build the data target)"
        ln -s "$QUENLOFT_DATA/$n.dat" "$WORK/data/$n.dat"
    done
    trap e2e_end EXIT
}

e2e_end() {
    local status=$?
    local pid
    # Newest first, so that the game goes before its X server; whatever does not end on
    # SIGTERM within two seconds gets SIGKILL.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    if [ "$status" -eq 0 ]; then
        rm -rf "$E2E_TMP"
        echo "PASS: $E2E_NAME"
    else
        # Keep the screenshots, the log and the files for whoever reads the failure.
        rm -rf "${E2E_ARTIFACTS:?}/$E2E_NAME"
        mkdir -p "$E2E_ARTIFACTS"
        mv "$E2E_TMP" "$E2E_ARTIFACTS/$E2E_NAME" && echo "kept in $E2E_ARTIFACTS/$E2E_NAME" >&2
    fi
    exit "$status"
}

fail() {
    echo "FAIL: $E2E_NAME: $*" >&2
    exit 1
}

note() { echo "-- $*"; }

# Polls a command until it succeeds: wait_until SECONDS "what we wait for" command...
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "timed out after ${seconds}s waiting for $what"
        sleep 0.05
    done
}

# ---- The X server -------------------------------------------------------------------------

start_x() {  # WIDTHxHEIGHT
    local size=$1
    : >"$E2E_TMP/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
        3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    # Xvfb writes the number of the display it picked, and a newline, once it is ready.
    wait_until 30 "Xvfb to report its display" eval '[ "$(wc -l <"$E2E_TMP/display")" -ge 1 ]'
    DISPLAY=:$(tr -dc 0-9 <"$E2E_TMP/display")
    export DISPLAY
    SCREEN_W=${size%x*}
    SCREEN_H=${size#*x}
    note "Xvfb on $DISPLAY, $size"
}

# ---- The game -----------------------------------------------------------------------------

# The game in $WORK with a runtime folder of its own and the audio driver of $GAME_AUDIO.
start_game() {
    (cd "$WORK" && exec env XDG_RUNTIME_DIR="$E2E_TMP/xdg" SDL_AUDIODRIVER="$GAME_AUDIO" \
        "$QUENLOFT" >>"$E2E_TMP/game.out" 2>&1) &
    GAME_PID=$!
    E2E_PIDS+=("$GAME_PID")
}

game_windows() { xdotool search --name '^Quenloft$' 2>/dev/null; }

game_running() { kill -0 "$GAME_PID" 2>/dev/null; }

# Waits for the game's window and gives it the keyboard focus: Xvfb runs no window manager,
# which would otherwise do that. The kit may replace its first window while it picks a
# renderer, so the window counts once the same one has stood for a moment.
wait_window() {
    local seen='' now
    local deadline=$((SECONDS + 30))
    while :; do
        game_running || fail "the game ended before showing its window ($(game_out))"
        now=$(game_windows | head -n 1)
        [ -n "$now" ] && [ "$now" = "$seen" ] && break
        [ "$SECONDS" -lt "$deadline" ] || fail "no window named Quenloft within 30s"
        seen=$now
        sleep 0.3
    done
    GAME_WIN=$now
    xdotool windowfocus --sync "$GAME_WIN" || fail "cannot focus the game's window"
}

game_out() { tail -n 5 "$E2E_TMP/game.out" 2>/dev/null | tr '\n' ' '; }

# expect_exit CODE SECONDS: the game ends by itself within the time, with this exit code.
expect_exit() {
    local code=$1 seconds=$2
    wait_until "$seconds" "the game to end" eval '! game_running'
    wait "$GAME_PID"
    local status=$?
    [ "$status" -eq "$code" ] || fail "exit code $status, expected $code ($(game_out))"
}

# Another program's window, off the visible screen so that it hides nothing of the game;
# focusing it takes the focus away from the game.
start_other_window() {
    xmessage -geometry +3000+3000 elsewhere &
    E2E_PIDS+=($!)
    wait_until 20 "the other window" eval \
        'OTHER_WIN=$(xdotool search --name "^xmessage$" 2>/dev/null | head -n 1); [ -n "$OTHER_WIN" ]'
}

stands_still() {  # WHAT: two screenshots a second apart are the same
    screenshot still_a
    sleep 1
    screenshot still_b
    local n
    n=$(changed still_a still_b)
    [ "$n" -eq 0 ] || fail "$1: $n pixels changed within a second while the focus was elsewhere"
}

# ---- Keys: the game reads keys as levels once per frame, so each press is held a while ------

press() {  # KEY [seconds held]
    xdotool keydown "$1"
    sleep "${2:-0.1}"
    xdotool keyup "$1"
}

# ---- Pictures -----------------------------------------------------------------------------

screenshot() {  # NAME: the whole screen into $PICS/NAME.ppm
    import -window root -depth 8 "ppm:$PICS/$1.ppm" 2>/dev/null
}

data_picture() {  # N: data/N.dat decoded into $PICS/dN.ppm, once
    [ -e "$PICS/d$1.ppm" ] || convert "$QUENLOFT_DATA/$1.dat" -depth 8 "ppm:$PICS/d$1.ppm" ||
        fail "ImageMagick cannot decode data/$1.dat"
    echo "$PICS/d$1.ppm"
}

picture_size() {  # N: "width height" of data/N.dat
    identify -format '%w %h' "$(data_picture "$1")"
}

# compose NAME DRAWING...: what the game draws, with file numbers in place of paths:
#   at N X Y | cell N X Y CX CY CW CH | stretch N X1 Y1 X2 Y2
compose() {
    local name=$1
    shift
    local args=()
    while [ $# -gt 0 ]; do
        case $1 in
        at) args+=(at "$(data_picture "$2")" "$3" "$4"); shift 4 ;;
        cell) args+=(cell "$(data_picture "$2")" "${@:3:6}"); shift 8 ;;
        stretch) args+=(stretch "$(data_picture "$2")" "${@:3:4}"); shift 6 ;;
        *) fail "compose: unknown drawing $1" ;;
        esac
    done
    "$E2E_TOOLS/e2e_screen_picture" compose "$PICS/$name.ppm" 640 480 "${args[@]}" || fail "compose $name"
}

# The game's 640 x 480 picture on this screen: scaled with its aspect kept, centred.
game_view() {
    local w=$SCREEN_W h=$SCREEN_H
    if [ $((w * 3)) -gt $((h * 4)) ]; then
        local vw=$((h * 4 / 3))
        echo "$(((w - vw) / 2)) 0 $vw $h"
    else
        local vh=$((w * 3 / 4))
        echo "0 $(((h - vh) / 2)) $w $vh"
    fi
}

# shows SHOT EXPECTED [options]: the screenshot shows the composed picture (16-bit colours).
shows() {
    local shot=$1 expected=$2
    shift 2
    local view
    view=$(game_view)
    local near=()
    [ "$SCREEN_W" -eq 640 ] && [ "$SCREEN_H" -eq 480 ] || near=(--near 1)
    "$E2E_TOOLS/e2e_screen_picture" match "$PICS/$shot.ppm" "$PICS/$expected.ppm" \
        --view $view "${near[@]}" "$@" >"$PICS/last_match.txt"
}

# Screenshots until the screen shows the picture: wait_shows SECONDS EXPECTED [options]
wait_shows() {
    local seconds=$1 expected=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until screenshot "wait_$expected" && shows "wait_$expected" "$expected" "$@"; do
        game_running || fail "the game ended while waiting for $expected ($(game_out))"
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "the screen never showed $expected within ${seconds}s: $(cat "$PICS/last_match.txt")"
    done
}

# changed A B [options]: number of pixels that differ between two screenshots
changed() {
    "$E2E_TOOLS/e2e_screen_picture" diff "$PICS/$1.ppm" "$PICS/$2.ppm" "${@:3}" | cut -d' ' -f1
}

# ---- Ranking files ------------------------------------------------------------------------

seed_ranking() {  # ten texts for data/33.dat .. data/42.dat, written without a newline
    local k=33 text
    for text in "$@"; do
        printf '%s' "$text" >"$WORK/data/$k.dat"
        k=$((k + 1))
    done
}

ranking_is() {  # ten texts: every ranking file holds exactly its text
    local k=33 text
    for text in "$@"; do
        [ -f "$WORK/data/$k.dat" ] || fail "data/$k.dat is missing"
        local held
        held=$(cat "$WORK/data/$k.dat"; echo .)
        held=${held%.}
        [ "$held" = "$text" ] || fail "data/$k.dat holds '$held', expected '$text'"
        k=$((k + 1))
    done
}

# find_cell SHOT N CX CY CW CH [options]: "X Y PERCENT" of that cell of data/N.dat on the screenshot
find_cell() {
    local shot=$1 n=$2
    shift 2
    "$E2E_TOOLS/e2e_screen_picture" find "$PICS/$shot.ppm" "$(data_picture "$n")" "$@"
}

player_cell() {  # CELL: the rectangle of that cell in data/14.dat, 4 x 4 cells of 16 x 25
    echo "$(($1 % 4 * 16)) $(($1 / 4 * 25)) 16 25"
}

# The title menu as the game draws it; the blinking cursor's column is left out of comparisons.
title_screen() {
    compose title at 1 0 0 at 10 0 0 at 2 91 285 at 3 47 345 at 4 119 405
    local cursor_w cursor_h
    read -r cursor_w cursor_h < <(picture_size 11)
    TITLE_SKIP=(--skip 32 272 "$cursor_w" $((128 + cursor_h)))
}

# The ranking screen's pictures: the title picture with the menu entries under it and the
# heading. Its texts are skipped: the ten lines (from y 148 down) and "HI-SCORE" at (290, 95).
ranking_screen() {
    compose ranking at 1 0 0 at 2 91 285 at 3 47 345 at 4 119 405 at 10 0 0 at 12 111 80
    # shellcheck disable=SC2034  # used by the scenarios
    RANKING_PICTURE=(--region 0 0 640 148 --skip 290 93 350 22)
}

# Start-up up to the title menu, on a 640 x 480 screen unless given.
start_to_title() {
    start_x "${1:-640x480}"
    start_game
    wait_window
    title_screen
    wait_shows 30 title "${TITLE_SKIP[@]}"
}

# The still field of the start sequence: field, figure at (29, 29) in cell 9, panel, three full
# and two empty life icons, frame overlay. The texts' row and the marker's column are skipped.
still_field() {
    # shellcheck disable=SC2046
    compose still at 17 0 0 cell 14 29 29 $(player_cell 9) at 21 9 428 \
        at 19 13 435 at 19 43 435 at 19 73 435 at 20 103 435 at 20 133 435 at 22 0 0
    local marker_w marker_h
    read -r marker_w marker_h < <(picture_size 25)
    MARKER_RECT="245 200 $marker_w $((40 + marker_h))"
    # shellcheck disable=SC2206
    STILL_SKIP=(--skip 0 6 640 26 --skip $MARKER_RECT)
}

marker_at() {  # SHOT: y of the start sequence's marker, or nothing
    local marker_w marker_h
    read -r marker_w marker_h < <(picture_size 25)
    find_cell "$1" 25 0 0 "$marker_w" "$marker_h" --region 245 200 1 41 | cut -d' ' -f2
}

# From the title: Z, then the start sequence until play has begun. The sequence shows the
# still field, then its marker bouncing (seen at three heights at least); play has begun once
# the middle of the field shows neither the marker nor the start picture (an enemy may stand
# there, hence the small allowance).
start_play() {
    still_field
    press z
    local started=$SECONDS
    wait_shows 20 still "${STILL_SKIP[@]}"
    local heights=' ' y
    local deadline=$((SECONDS + 20))
    while :; do
        screenshot seq
        y=$(marker_at seq)
        if [ -n "$y" ]; then
            [[ $heights == *" $y "* ]] || heights+="$y "
        elif [ "$heights" != " " ] && shows seq still --region 160 120 320 240 --allow 20; then
            break
        fi
        game_running || fail "the game ended in the start sequence ($(game_out))"
        [ "$SECONDS" -lt "$deadline" ] || fail "play did not begin within 20s of the still field"
    done
    local count
    count=$(wc -w <<<"$heights")
    [ "$count" -ge 3 ] || fail "the marker was seen at $count heights ($heights) before play, expected a bounce"
    note "start sequence: marker seen at heights$heights; play after about $((SECONDS - started))s"
}

# find_figure SHOT CELL [options]: "X Y" of the figure drawn in that cell; the frame overlay
# hides part of it near the field's edges, so seven tenths of its pixels suffice
find_figure() {
    local shot=$1 cell=$2
    shift 2
    # shellcheck disable=SC2046
    find_cell "$shot" 14 $(player_cell "$cell") --least 70 "$@"
}

# find_player SHOT FIRST-CELL [options]: the figure in the best matching of the four cells of
# the row that begins with FIRST-CELL (0 up, 4 right, 8 down, 12 left): "X Y CELL"
find_player() {
    local shot=$1 first=$2 cell x y percent best=-1 found=''
    shift 2
    for cell in $(seq "$first" $((first + 3))); do
        read -r x y percent < <(find_figure "$shot" "$cell" "$@")
        if [ -n "${percent:-}" ] && [ "$percent" -gt "$best" ]; then
            best=$percent
            found="$x $y $cell"
        fi
    done
    echo "$found"
}

# ---- Sound through SDL's disk driver: 16-bit stereo at 44.1 kHz, written as it plays -------

use_disk_audio() {
    GAME_AUDIO=disk
    AUDIO_FILE=$E2E_TMP/audio.raw
    export SDL_DISKAUDIOFILE=$AUDIO_FILE
}

audio_bytes() { stat -c %s "$AUDIO_FILE" 2>/dev/null || echo 0; }

# rms FROM TO: RMS amplitude (0 to 1) of the recording between two byte positions
rms() {
    local from=$(($1 / 4)) to=$(($2 / 4))
    sox -t raw -r 44100 -e signed -b 16 -c 2 -L "$AUDIO_FILE" -n trim "${from}s" "$((to - from))s" stat 2>&1 |
        awk '/^RMS +amplitude/ { print $3 }'
}

# louder A B FACTOR: A > B * FACTOR, for amplitudes as sox prints them
louder() { awk -v a="$1" -v b="$2" -v f="$3" 'BEGIN { exit !(a > b * f) }'; }

lives_shown() {  # SHOT: how many of the five life icons at y 435 are full
    local x count=0
    for x in 13 43 73 103 133; do
        [ -n "$(find_cell "$1" 19 0 0 24 24 --region "$x" 435 1 1 --least 70)" ] && count=$((count + 1))
    done
    echo "$count"
}
