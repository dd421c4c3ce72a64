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
exec chmod -R a+rwX -- "$1"
