#!/usr/bin/env bash
# What a headless report run loads:   headless_libraries.sh RELATORIOS
# `relatorios r203 --pdf` writes a PDF without a window: neither its program
# file nor anything it loads while it runs may bring in Qt Widgets, Qt Print
# Support or the printing system. Qt Gui, which lays out and draws the pages,
# itself needs OpenGL, D-Bus and xkbcommon on Debian; those may come in only
# through it.
set -uo pipefail
relatorios=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen RELATORIOS_PASSWORD=demo
"$relatorios" demo-db "$work/db" --lots 2000 >/dev/null || exit 1
LD_DEBUG=files "$relatorios" r203 --db "$work/db" --user demo --company 1 --from 01/01/2026 --to 30/06/2026 \
  --pdf "$work/r203.pdf" >/dev/null 2>"$work/loads" || { grep -v '^ *[0-9]*:' "$work/loads"; exit 1; }

# "file=libX.so.1 [0];  needed by /path/libY.so [0]" or "... dynamically loaded by ..."
loads=$(grep -oE 'file=[^ ]+ \[0\];  (needed by|dynamically loaded by) [^ ]+' "$work/loads" |
        sed -E 's/file=([^ ]+) \[0\];  (needed by|dynamically loaded by) ([^ ]+)/\1 \3/')
[[ -n $loads ]] || { echo "FAIL: LD_DEBUG=files reported nothing"; exit 1; }
failed=0
window=$(grep -E 'libQt6Widgets|libQt6PrintSupport|libcups' <<<"$loads")
[[ -z $window ]] || { echo "FAIL: a headless run loads window or printing libraries:"; echo "$window"; failed=1; }
# Graphics and message-bus libraries only as far as Qt Gui itself needs them.
# Who asks for them does not matter: a sanitizer build also names GLX and
# OpenGL in the program itself, as Qt's CMake package lists them beside Qt Gui.
gui=$(ldd "$relatorios" | awk '$1 ~ /^libQt6Gui\.so/ {print $3}')
gui_needs=$([[ -n $gui ]] && ldd "$gui" | awk '{print $1}')
while read -r file by; do
  grep -qxF "$file" <<<"$gui_needs" || { echo "FAIL: $file (loaded by $by) is not a library Qt Gui needs"; failed=1; }
done < <(grep -E '^(libEGL|libGLX|libGL\.|libOpenGL|libGLdispatch|libQt6DBus|libdbus-1|libxkbcommon)' <<<"$loads")
[[ $failed -eq 0 ]] && echo "headless R203: $(wc -l <<<"$loads") libraries loaded, none of the windows or printing"
exit $failed
