#!/usr/bin/env bash
# SigtermUnderXvfb.sh's walk with the level ended by killing the walk's own
# X server: status 1, one line saying the display was lost, the level kept
# and resumed on a new server.
# Usage: DisplayLostUnderXvfb.sh PROGRAM.
exec bash "$(dirname "$0")/SigtermUnderXvfb.sh" "${1:?usage: DisplayLostUnderXvfb.sh PROGRAM}" display
