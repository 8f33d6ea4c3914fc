#!/usr/bin/env bash
# Builds the game (the program, its sound library and its data folder, no
# test) and starts it on the bundled data folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target quillmarsh
exec "$build/bin/quillmarsh" "$@"
