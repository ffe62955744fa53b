#!/usr/bin/env bash
# `make run`: starts the program in a folder of the user's own, Talven in the documents
# folder the desktop names (~/Documents when it names none), made if missing, so that
# circuits are saved there and never among the sources.
#   run_folder.sh TALVEN [ARG...]
set -eu
talven=$(realpath "$1")
shift
documents=$(xdg-user-dir DOCUMENTS 2>/dev/null || true)
# xdg-user-dir answers the home folder itself when no documents folder is named.
if [ -z "$documents" ] || [ "$documents" = "$HOME" ]; then
    documents=$HOME/Documents
fi
folder=$documents/Talven
mkdir -p "$folder"
echo "Talven runs in $folder: File, Save and File, Open work there."
cd "$folder"
exec "$talven" "$@"
