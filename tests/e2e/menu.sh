# The title menu with seeded ranking files: Down and Z open the ranking screen, which shows the
# ten values over the title picture; Esc leaves it without quitting; Esc on the title quits
# with exit code 0, deletes AppLog.txt and leaves the ten files holding their values as "%d".
source "$(dirname "$0")/harness.sh"
e2e_begin menu

# Texts the reader accepts beyond "%d", and what each file holds after the quit; 40.dat is
# missing and reads as 0.
seed_ranking 50000 +4000 $' 300\n' 0020 '1 point' -7 '' '' 123456 -2147483648
rm "$WORK/data/40.dat"
shown=(50000 4000 300 20 1 -7 0 0 123456 -2147483648)

start_to_title
press Down
press z

note "the ranking screen"
ranking_screen
# Line k of the ranking stands at (x, y) with a 16-pixel font; the heading text at (290, 95).
xs=(120 120 120 120 120 320 320 320 320 320)
ys=(150 200 250 300 350 150 200 250 300 350)
text_skips=(--skip 290 93 350 22)
for k in $(seq 0 9); do
    text_skips+=(--skip "${xs[k]}" $((ys[k] - 2)) $((xs[k] == 120 ? 200 : 320)) 22)
done
wait_shows 20 ranking "${text_skips[@]}"
screenshot ranking_shown

# Each line's text reaches as far right as its number is long: "1ST" and ten spaces, then the
# value. The widths must fit one character width common to all ten lines.
widths=()
for k in $(seq 0 9); do
    read -r n x0 _ x1 _ < <("$E2E_TOOLS/e2e_screen_picture" diff "$PICS/ranking_shown.ppm" \
        "$PICS/ranking.ppm" --region "${xs[k]}" $((ys[k] - 2)) $((xs[k] == 120 ? 200 : 320)) 22)
    [ "$n" -gt 0 ] || fail "ranking line $((k + 1)) shows no text at (${xs[k]}, ${ys[k]})"
    [ "$x0" -lt $((xs[k] + 5)) ] || fail "ranking line $((k + 1)) starts at x $x0, expected ${xs[k]}"
    widths+=("$((x1 - xs[k] + 1)):$((13 + ${#shown[k]}))")
done
verdict=$(printf '%s\n' "${widths[@]}" | awk -F: '
    { w[NR] = $1; c[NR] = $2; if ($2 > cmax) { cmax = $2; wide = $1 } }
    END {
        cw = (wide + 2) / cmax
        for (i = 1; i <= NR; i++) {
            d = w[i] - c[i] * cw; if (d < 0) d = -d
            if (d > cw / 2 + 2) { printf "line %d is %d px wide, expected about %d for %d characters\n", i, w[i], c[i] * cw, c[i]; exit }
        }
        print "ok"
    }')
[ "$verdict" = ok ] || fail "ranking values: $verdict"

note "Esc leaves the ranking screen and the title comes back"
press Escape
wait_shows 20 title "${TITLE_SKIP[@]}"
sleep 0.5
game_running || fail "Esc on the ranking screen ended the game"

note "Esc on the title quits"
press Escape
expect_exit 0 20
[ ! -e "$WORK/AppLog.txt" ] || fail "AppLog.txt is still there after quitting"
ranking_is "${shown[@]}"
