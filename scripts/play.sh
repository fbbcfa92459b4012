#!/usr/bin/env bash
# Runs the game from a build folder: the window when there is a display, otherwise
# the headless program with a clear message.
set -euo pipefail
build=$1; shift || true
exe="$build/app/ferrowind"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != "offscreen" ]; then
  echo "No display found: running headless for 10 seconds of game time (use a desktop session to see the window)."
  exec "$exe" --headless --seconds 10 "$@"
fi
exec "$exe" "$@"
