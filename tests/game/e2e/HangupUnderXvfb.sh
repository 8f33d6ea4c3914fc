#!/usr/bin/env bash
# SigtermUnderXvfb.sh's walk with the level ended by SIGHUP (a closed
# terminal, a logout): status 0, the level kept and resumed.
# Usage: HangupUnderXvfb.sh PROGRAM.
exec bash "$(dirname "$0")/SigtermUnderXvfb.sh" "${1:?usage: HangupUnderXvfb.sh PROGRAM}" hup
