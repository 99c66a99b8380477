#!/usr/bin/env bash
# Tries the agent here, without the product's backend or a model service's key: builds orlix-editor and the mock
# services of the tests (build/test-debug), starts them on loopback, signs in to the mock backend in a temporary home
# and opens the chat panel's page in a Chromium window wired to the editor. The demo model answers any message by
# adding a Print String node to BP_Door in the sample project's working copy (scripts/sample-working-copy.sh), or in
# the project folder given as the first argument. Ctrl+C stops it all. Needs a display for the window.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
BuildDir="$(./scripts/configure.sh OFF)"
cmake --build "$BuildDir" --target orlix-editor orlix-e2e-services
Project="${1:-}"
[ -n "$Project" ] || Project="$(./scripts/sample-working-copy.sh)"
export ORLIX_EDITOR="$PWD/$BuildDir/Binaries/orlix-editor" ORLIX_E2E_SERVICES="$PWD/$BuildDir/Binaries/orlix-e2e-services"
exec node Tests/WebUI/EndToEnd/TryAgent.mjs --project "$Project"
