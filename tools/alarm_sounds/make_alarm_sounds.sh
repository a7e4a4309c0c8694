#!/usr/bin/env bash
# Makes the alarm sounds and the two alarm sound lists of data/ with sox: small 8 kHz mono WAV files.
set -eu
out=${1:-$(dirname "$0")/../../data}
make() { sox -D -V1 -n -r 8000 -c 1 -b 16 "$out/$1.wav" "${@:2}"; }
make siren synth 0.8 sine 600-1200 gain -4 fade h 0.02 0.8 0.05
make bell synth 1.0 sine 880 sine 1320 remix 1,2 gain -6 fade q 0.005 1.0 0.9
make beep synth 0.3 square 1000 gain -14 fade h 0.01 0.3 0.02
# Sound lists: names separated by one newline, none after the last.
printf 'siren\nbeep' > "$out/alarm1.sqs"
printf 'bell' > "$out/alarm2.sqs"
