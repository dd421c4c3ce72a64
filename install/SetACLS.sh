#!/bin/sh
# Opens a written output to every user of the machine: read and write for
# all, and entry into folders.
#
#   SetACLS.sh PATH
set -u
if [ "$#" -ne 1 ]; then
  echo "usage: SetACLS.sh PATH" >&2
  exit 2
fi
# A link is left alone: what it leads to is no output of the run.
if [ -L "$1" ]; then
  echo "SetACLS.sh: [$1] is a link and was left as it is." >&2
  exit 1
fi
exec chmod -R a+rwX -- "$1"
