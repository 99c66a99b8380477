#!/usr/bin/env bash
# Prints the path of the sample project's working copy, build/release/DemoProject, after making it from
# Samples/DemoProject if it does not exist yet: the editor scripts run on it, so that what the tools change never
# touches the checkout. Remove the folder to start over.
set -euo pipefail
cd "$(dirname "$0")/.."
Project=build/release/DemoProject
if [ ! -e "$Project/DemoProject.uproject" ]; then
  # Copied into a fresh folder first, so that an interrupted copy is never taken for a working copy.
  rm -rf "$Project" "$Project.new"
  mkdir -p "$Project.new"
  cp -R Samples/DemoProject/DemoProject.uproject Samples/DemoProject/Content Samples/DemoProject/Source "$Project.new"/
  mv "$Project.new" "$Project"
  echo "made a working copy of the sample project in $PWD/$Project" >&2
fi
echo "$PWD/$Project"
