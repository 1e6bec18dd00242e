# Sound recorded through SDL's disk audio driver. "music": the title plays audible music.
# "shot": with the music file emptied, so that play is silent, a shot's sound is heard when
# Z fires and not before.
source "$(dirname "$0")/harness.sh"
what=$1
e2e_begin "sound-$what"
use_disk_audio
silence=0.003  # about -50 dB of full scale

case $what in
music)
    start_to_title
    wait_until 20 "two seconds of recorded sound" eval '[ "$(audio_bytes)" -gt $((2 * 44100 * 4)) ]'
    sleep 2
    end=$(audio_bytes)
    level=$(rms $((end - 2 * 44100 * 4)) "$end")
    note "music at the title: RMS $level"
    louder "$level" "$silence" 3 || fail "the title's music is not audible: RMS $level over two seconds"
    ;;
shot)
    rm "$WORK/data/30.dat"
    : >"$WORK/data/30.dat"
    start_to_title
    start_play
    sleep 1.5  # the start picture's sound plays on into the game
    before=$(audio_bytes)
    sleep 0.5
    fired=$(audio_bytes)
    press z
    sleep 0.5
    after=$(audio_bytes)
    quiet=$(rms "$before" "$fired")
    shot=$(rms "$fired" "$after")
    note "before the shot: RMS $quiet; with the shot: RMS $shot"
    louder "$shot" "$silence" 3 || fail "the shot is not audible: RMS $shot"
    louder "$shot" "$quiet" 4 || fail "the shot is not louder than the half second before it: RMS $shot against $quiet"
    ;;
*) fail "unknown sound check $what" ;;
esac
press Escape
expect_exit 0 20
