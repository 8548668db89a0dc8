#!/usr/bin/env bash
# Takes a picture of every dialog in English and German, at the default interface font,
# at a 12 pt interface font, at twice the scale and on a dark theme, and puts one sheet
# of them per case beside the pictures: build/dialog-shots/CASE-LANGUAGE.png.
set -euo pipefail
cd "$(dirname "$0")/.."

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target dialogshots >/dev/null
out=build/dialog-shots
rm -rf "$out"

shoot() { # case language [options...]
  local case=$1 language=$2
  shift 2
  local folder="$out/$case-$language"
  local flag=()
  [ "$language" = de ] && flag=(--german)
  QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' build/tests/dialogshots "$folder" "${flag[@]}" "$@"
  montage "$folder"/*.png -tile 4x -geometry +6+6 -background '#808080' "$folder.png"
  echo "$folder.png"
}

for language in en de; do
  shoot default "$language"
  shoot font12 "$language" --font-size 12
  QT_SCALE_FACTOR=2 shoot scale2 "$language"
  shoot dark "$language" --dark
done
