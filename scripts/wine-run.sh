#!/usr/bin/env bash
# Runs one program of the Windows build under Wine: CTest's emulator for the Windows tests.
# Wine hands no QT_* variable of the environment to the program, so a batch file sets them in
# front of it. A Qt Test program writes its results into a file (Wine loses its console output
# when CTest reads it through a pipe), which is shown once it has run.
# The tests run as on a Chinese Windows (scripts/windows-test.sh).
set -uo pipefail
program=$1
shift
arguments=("$@")
results=""
if [[ $(basename "$program") == tst_* ]]; then
  results=$(mktemp)
  arguments+=(-o "$results,txt")
fi
batch=$(mktemp --suffix=.bat)
{
  echo "@echo off"
  env | grep '^QT_' | sed 's/^/set "/; s/$/"/'
  printf '"%s"' "$(winepath -w "$program" 2>/dev/null)"
  [ ${#arguments[@]} -eq 0 ] || printf ' "%s"' "${arguments[@]}"
  printf '\nexit /b %%ERRORLEVEL%%\n'
} | sed 's/$/\r/' >"$batch"
wine cmd /c "$(winepath -w "$batch" 2>/dev/null)"
status=$?
if [ -n "$results" ]; then
  # Written in the program's code page, Chinese Windows' GBK.
  iconv -c -f GBK -t UTF-8 "$results" | tr -d '\r'
  rm -f "$results"
fi
rm -f "$batch"
exit $status
