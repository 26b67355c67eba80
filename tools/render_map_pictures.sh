#!/usr/bin/env bash
# Renders the map pictures of the garage's map list and the loading cover from the race scenes
# themselves (a car on the road with traffic ahead, seen from behind and above), offscreen,
# into assets/pictures/map<N>.jpg. Run from the repository after building.
set -euo pipefail
cd "$(dirname "$0")/.."
preview=build/tools/content_preview/content_preview
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for map in 0 1 2 3; do
  "$preview" --map "$map" --car 5 --at 4 --throttle --traffic --from 2.5,3.2,-7 --look 0,1,12 \
    --size 640x360 --out "$out/map$map.png"
  convert "$out/map$map.png" -strip -quality 86 "assets/pictures/map$map.jpg"
done
