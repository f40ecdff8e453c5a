#!/usr/bin/env bash
# Fails when a source file strays from the tree's one style (.clang-format); `clang-format -i FILE` mends it.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
