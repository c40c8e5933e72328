#!/usr/bin/env bash
# The habits the tree is held to, after scripts/test: every C and C++ file in the committed
# format, the project's own code free of pedantic, shadowing and conversion warnings, the unit
# tests clean under AddressSanitizer and UndefinedBehaviorSanitizer, and the sound tests under
# ThreadSanitizer. Run by CI.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"

mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
echo "format: ${#sources[@]} files as .clang-format has them"

[ -f build-asan/CMakeCache.txt ] || cmake --preset asan >/dev/null
cmake --build --preset asan --parallel "$(nproc)"
ctest --preset asan --parallel "$(nproc)" --timeout 600

# The sound side's threads under ThreadSanitizer: the placement, the player and the stress test.
[ -f build-tsan/CMakeCache.txt ] || cmake --preset tsan >/dev/null
cmake --build --preset tsan --parallel "$(nproc)"
ctest --preset tsan --parallel "$(nproc)" --timeout 600
