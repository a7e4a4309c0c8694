#!/usr/bin/env bash
# Makes the artwork of the animated buttons and the control panel in data/ with ImageMagick and sox:
# the clips clip171.gif (SCOPE), clip172.gif (GENERO) and clip308.gif (the panel's Scope button), the
# panel's button faces panel_<NAME>.png (U up, D down, F focused), its background panel307.png and the
# click sound clicks.wav.
set -eu
out=${1:-$(dirname "$0")/../../data}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
font=DejaVu-Sans-Bold

# A clip of eight frames: a trace that moves across a small screen, with the button's word under it.
clip() {  # name width height word colour kind
    local name=$1 w=$2 h=$3 word=$4 colour=$5 kind=$6 frames=()
    for f in 0 1 2 3 4 5 6 7; do
        local points="" x y
        for ((x = 4; x <= w - 4; x += 2)); do
            if [ "$kind" = sine ]; then
                y=$(awk -v x="$x" -v f="$f" -v h="$h" 'BEGIN { printf "%d", (h - 14) / 2 + 2 + ((h - 20) / 2) * sin((x + f * 4) / 5) }')
            else
                y=$(awk -v x="$x" -v f="$f" -v h="$h" 'BEGIN { printf "%d", (int((x + f * 4) / 10) % 2) ? 6 : h - 20 }')
            fi
            points+="$x,$y "
        done
        convert -size "${w}x${h}" xc:'#202020' -fill none -stroke '#505050' -draw "rectangle 1,1 $((w - 2)),$((h - 14))" \
            -stroke "$colour" -strokewidth 2 -draw "polyline $points" \
            -stroke none -fill white -font "$font" -pointsize 10 -gravity south -annotate +0+1 "$word" \
            "$tmp/$name-$f.png"
        frames+=("$tmp/$name-$f.png")
    done
    convert -delay 10 -loop 0 "${frames[@]}" "$out/$name.gif"
}
clip clip171 64 40 SCOPE '#00ff00' sine
clip clip172 64 40 GENERO '#ffb000' pulse
clip clip308 58 62 Scope '#00ff00' sine

# A panel button in three faces: up (raised), down (pressed) and focused (a yellow ring).
face() {  # name width height label
    local name=$1 w=$2 h=$3 text=$4
    convert -size "${w}x${h}" xc:'#c8c8c8' -fill none -stroke white -draw "line 0,0 $((w - 1)),0" -draw "line 0,0 0,$((h - 1))" \
        -stroke '#606060' -draw "line 0,$((h - 1)) $((w - 1)),$((h - 1))" -draw "line $((w - 1)),0 $((w - 1)),$((h - 1))" \
        -stroke none -fill black -font "$font" -pointsize 9 -gravity center -annotate +0+0 "$text" "$out/panel_${name}U.png"
    convert -size "${w}x${h}" xc:'#a0a0a0' -fill none -stroke '#606060' -draw "rectangle 0,0 $((w - 1)),$((h - 1))" \
        -stroke none -fill black -font "$font" -pointsize 9 -gravity center -annotate +1+1 "$text" "$out/panel_${name}D.png"
    convert "$out/panel_${name}U.png" -fill none -stroke '#ffd000' -strokewidth 2 -draw "rectangle 1,1 $((w - 2)),$((h - 2))" \
        "$out/panel_${name}F.png"
}
face ON 36 34 ON
face OFF 38 34 OFF
face CLEAR 58 34 CLEAR
face IN 36 34 IN
face OUT 36 34 OUT
face POS 36 34 POS
face INY 36 34 INY
face DURATION 78 58 Duration
face GEN 78 58 Generator
face PLAYBACK 78 58 Playback
face ALARM 78 58 Alarm
face PERIOD 78 58 Period
face ANALOG 78 58 Analog
# The two-face buttons have no focused face.
rm -f "$out"/panel_{DURATION,GEN,PLAYBACK,ALARM,PERIOD,ANALOG}F.png

# The background: a dark panel with a well behind each of the three read-outs (edits at 4,13 4,50
# 4,77 dialog units, 85 x 18, two pixels each), a label above each.
convert -size 190x1040 gradient:'#30506e'-'#10202e' -fill '#000000' -stroke '#8090a0' \
    -draw "rectangle 6,24 181,63" -draw "rectangle 6,98 181,137" -draw "rectangle 6,152 181,191" \
    -stroke none -fill '#c0d0e0' -font "$font" -pointsize 10 -annotate +8+20 'Channel 1' \
    -annotate +8+94 'Channel 2' -annotate +8+149 'Channel 3' "$out/panel307.png"

# The click: a short tick.
sox -D -V1 -n -r 22050 -c 1 -b 16 "$out/clicks.wav" synth 0.03 square 2000 gain -12 fade h 0 0.03 0.02
