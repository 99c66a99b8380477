#!/usr/bin/env bash
# Builds the plug-in and the headless editor, then runs the editor until Ctrl+C on the project folder given as the
# first argument, used as it is, or else on a working copy of the sample project in the build folder: made from
# Samples/DemoProject on the first start and kept between starts, so that what the tools change never touches the
# checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
BuildDir=build/release
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B "$BuildDir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$BuildDir" --target orlix-editor
Project="${1:-}"
if [ -z "$Project" ]; then
  Project="$BuildDir/DemoProject"
  if [ ! -e "$Project/DemoProject.uproject" ]; then
    # Copied into a fresh folder first, so that an interrupted copy is never taken for a working copy.
    rm -rf "$Project" "$Project.new"
    mkdir -p "$Project.new"
    cp -R Samples/DemoProject/DemoProject.uproject Samples/DemoProject/Content Samples/DemoProject/Source "$Project.new"/
    mv "$Project.new" "$Project"
    echo "run-editor: made a working copy of the sample project in $PWD/$Project"
  fi
  echo "run-editor: the editor works on $PWD/$Project; remove that folder to start over from Samples/DemoProject"
fi
exec "$BuildDir/Binaries/orlix-editor" --project "$Project"
