#!/bin/sh
# Runs an output compiler (the help compiler, the PDF writer) in the output
# folder and leaves everything it prints in a log file.
#
#   BuildOutput.sh PROGRAM LOG FOLDER [ARGUMENT...]
#
# PROGRAM runs with the ARGUMENTs, each handed on exactly as given (no word
# splitting, no globbing) in place of this script, so that it dies with the
# run that waits for it; its standard output and error go to LOG, a new
# file (whatever was at its place, a link too, is removed first and never
# written through); the exit status is the program's. A folder that cannot
# be entered gives 126 and a line in LOG.
set -u
if [ "$#" -lt 3 ]; then
  echo "usage: BuildOutput.sh PROGRAM LOG FOLDER [ARGUMENT...]" >&2
  exit 2
fi
program=$1
log=$2
folder=$3
shift 3
rm -f -- "$log"
# No redirection below may open a file that is already there.
set -C
if ! cd -- "$folder" 2>/dev/null; then
  echo "The output folder [$folder] could not be entered." >"$log"
  exit 126
fi
exec "$program" "$@" >"$log" 2>&1
