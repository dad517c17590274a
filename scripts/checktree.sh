#!/bin/sh
# Checks on the source tree for CI.
#   names: every tracked file name is made of [A-Za-z0-9._/-] only.
#   clean: nothing in the tree changed or appeared (a test or run that
#          writes into the source tree fails here).
set -e
cd "$(dirname "$0")/.."
case "$1" in
names)
  BAD=$(git ls-files -z | tr '\0' '\n' | LC_ALL=C grep -v '^[A-Za-z0-9._/-]*$' || true)
  if [ -n "$BAD" ]; then
    echo "Tracked file names outside [A-Za-z0-9._/-]:"
    echo "$BAD"
    exit 1
  fi
  echo "Tracked file names are plain."
  ;;
clean)
  DIRTY=$(git status --porcelain --untracked-files=all)
  if [ -n "$DIRTY" ]; then
    echo "The run left the source tree changed:"
    echo "$DIRTY"
    exit 1
  fi
  echo "The source tree is unchanged."
  ;;
*)
  echo "usage: $0 names|clean" >&2
  exit 2
  ;;
esac
