#!/usr/bin/env bash
# Compiles the sources a Windows build compiles (the build names them: the Windows files of the
# platform layer instead of the other system's) with MinGW's cross compiler, syntax only, against
# the installed Qt and curl headers. It proves that the Windows code compiles; it does not link or
# run anything for Windows.
#
# Usage: tools/windows_syntax_check.sh <generated folder> <source>...
# (the generated folder holds settings_defaults.h)
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# < 2)); then
  echo "usage: $0 <generated folder> <source>..." >&2
  exit 1
fi
generated=$1
shift
cxx=x86_64-w64-mingw32-g++-posix
if ! command -v "$cxx" >/dev/null; then
  echo "$cxx not found (Debian package g++-mingw-w64-x86-64-posix)" >&2
  exit 1
fi

qt=/usr/include/x86_64-linux-gnu/qt6
# curl's headers sit in the multiarch folder beside glibc's; the cross compiler gets a folder that
# holds only curl/, since glibc's own headers would break the Windows build.
curl_dir=$(mktemp -d)
trap 'rm -rf "$curl_dir"' EXIT
ln -s /usr/include/x86_64-linux-gnu/curl "$curl_dir/curl"

flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Wno-attributes -Werror -fPIC
       -DUNICODE -D_UNICODE -DWIN32 -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB
       -Isrc -I"$generated" -I"$curl_dir"
       -isystem "$qt" -isystem "$qt/QtCore" -isystem "$qt/QtGui" -isystem "$qt/QtWidgets")

# One compiler per core; each prints its own errors, and xargs exits non-zero if any failed.
count=$#
if printf '%s\0' "$@" | xargs -0 -n 1 -P "$(nproc)" "$cxx" "${flags[@]}"; then
  echo "windows syntax check: all $count sources compile"
else
  echo "windows syntax check: some of the $count sources do not compile (errors above)" >&2
  exit 1
fi
