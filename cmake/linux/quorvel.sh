#!/bin/sh
# Starts the game from its data folder: it reads data/ relative to the working directory.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../share/quorvel" || exit 1
exec "$here/../lib/quorvel/quorvel" "$@"
