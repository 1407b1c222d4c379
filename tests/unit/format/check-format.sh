#!/usr/bin/env bash
# Every C++ file git tracks follows the tree's .clang-format; names the files that do not.
# SOURCE_DIR is the checkout.
set -u
cd "${1:?usage: check-format.sh SOURCE_DIR}" || exit 2
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "no C++ files found under $PWD"; exit 2; }
bad=$(for f in "${files[@]}"; do clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done)
if [ -n "$bad" ]; then
  echo "Not formatted as .clang-format says (clang-format -i FILE mends it):"
  echo "$bad"
  exit 1
fi
echo "${#files[@]} files follow .clang-format"
