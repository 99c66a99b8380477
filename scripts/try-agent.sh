#!/usr/bin/env bash
# Tries the agent here, without the product's backend or a model service's key: builds, in build/release, the editor
# run-editor.sh builds and the tests' mock services beside it, starts them on loopback, signs in to the mock backend in
# a temporary home and opens the chat panel's page in Chromium wired to the editor. The demo model answers any message
# by adding a Print String node to BP_Door in the sample project's working copy (scripts/sample-working-copy.sh), or
# in the project folder given as the argument.
# Usage: try-agent.sh [--headless] [project folder]
#   The page opens in a Chromium window (it needs a display) until Ctrl+C.
#   --headless: no window; each line of standard input is sent as a message, and the run's transcript and the review's
#   outcome (accepted) are printed and a screenshot of the page saved, until the input ends.
# Ctrl+C or SIGTERM stops the editor, the mock services and the browser (status 130 or 143).
set -euo pipefail
cd "$(dirname "$0")/.."
Mode=()
if [ "${1:-}" = "--headless" ]; then
  Mode=(--headless)
  shift
fi
./scripts/build-release.sh orlix-editor orlix-e2e-services
Project="${1:-}"
[ -n "$Project" ] || Project="$(./scripts/sample-working-copy.sh)"
export ORLIX_EDITOR="$PWD/build/release/Binaries/orlix-editor" ORLIX_E2E_SERVICES="$PWD/build/release/Binaries/orlix-e2e-services"
exec node Tests/WebUI/EndToEnd/TryAgent.mjs --project "$Project" "${Mode[@]}"
