#!/bin/sh
# Starts the game from its data folder: it reads data/ relative to the working directory.
# The game's own program stays out of the PATH, in /usr/lib/games/quorvel.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../share/games/quorvel" || exit 1
exec "$here/../lib/games/quorvel/quorvel" "$@"
