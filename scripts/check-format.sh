#!/usr/bin/env bash
# The C++ sources against the project's style (.clang-format):
#   check-format.sh        lists every file that differs and fails if one does
#   check-format.sh --fix  rewrites those files in place
# Only the files git knows are read, so build folders and generated code are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${CLANG_FORMAT:-clang-format}
if ! command -v "$formatter" >/dev/null; then
  echo "check-format: $formatter is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t sources < <(find apps bench db fuzz src tests -name '*.cpp' -o -name '*.h' | sort)
fi
if [[ ${1:-} == --fix ]]; then
  printf '%s\0' "${sources[@]}" | xargs -0 -n 64 "$formatter" -i --style=file
  exit 0
fi
# clang-format names each differing file in its warnings ("file:line:col: error: ...").
mapfile -t differing < <(printf '%s\0' "${sources[@]}" |
  xargs -0 -n 32 -P "$(nproc)" "$formatter" --style=file --dry-run --Werror 2>&1 >/dev/null |
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u || true)
if ((${#differing[@]})); then
  printf 'not in the project style: %s\n' "${differing[@]}" >&2
  echo "run scripts/check-format.sh --fix (clang-format $("$formatter" --version | grep -o '[0-9][0-9.]*' | head -1))" >&2
  exit 1
fi
echo "check-format: ${#sources[@]} files in the project style"
