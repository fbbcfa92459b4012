#!/usr/bin/env bash
# Runs the game from a build folder: the window when there is a display, otherwise
# (no display variable, or the program finds none: exit status 3) the headless program
# with a clear message.
set -uo pipefail
build=$1; shift || true
exe="$build/app/ferrowind"
headless() {
  echo "No display found: running headless for 10 seconds of game time (use a desktop session to see the window)."
  exec "$exe" --headless --seconds 10 "$@"
}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != "offscreen" ]; then
  headless "$@"
fi
"$exe" "$@"
status=$?
[ "$status" -eq 3 ] && headless "$@"
exit "$status"
