#!/bin/sh
# Writes every shipped set-up of data/ from its source: vantiro-setup composes the text and
# vantiro-datafile writes the file.  usage: write_shipped_setups.sh VANTIRO_SETUP VANTIRO_DATAFILE OUT_DIR
set -eu
setup=$1
datafile=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
sources=$here/sources
sensors=$here/../../data/KPX50/sensors.txt
find "$sources" -name '*.txt' | sort | while IFS= read -r source; do
    relative=${source#"$sources"/}
    target=$out/${relative%.txt}.vq6
    mkdir -p "$(dirname "$target")"
    "$setup" compose "$source" "$sensors" | "$datafile" write - "$target"
done
