#!/usr/bin/env bash
# Builds the plug-in and the headless editor, then runs the editor until Ctrl+C on the project folder given as the
# first argument, used as it is, or else on the sample project's working copy (scripts/sample-working-copy.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-release.sh orlix-editor
Project="${1:-}"
if [ -z "$Project" ]; then
  Project="$(./scripts/sample-working-copy.sh)"
  echo "run-editor: the editor works on $Project; remove that folder to start over from Samples/DemoProject"
fi
exec build/release/Binaries/orlix-editor --project "$Project"
