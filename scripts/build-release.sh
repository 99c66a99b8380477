#!/usr/bin/env bash
# Builds the targets given in build/release, the editor as a user runs it (optimised, without the tests): run-editor.sh
# builds orlix-editor there, try-agent.sh the same editor and the mock services beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLIX_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target "$@"
