#!/usr/bin/env bash
# Regenerates the payload table compiled into the editor module from the files in Config/.
# Run it after changing any file in Config/ and commit the result with the change.
# --check: only compare, and fail when the committed table no longer matches Config/.
set -euo pipefail
cd "$(dirname "$0")/.."
Table=Source/OrlixAI/Private/Module/OrlixAIEmbeddedConfig_Generated.inl
WorkDir="$(mktemp -d)"
trap 'rm -rf "$WorkDir"' EXIT
"${CXX:-c++}" -std=c++20 -O1 -o "$WorkDir/EmbedConfig" Tools/EmbedConfig/EmbedConfig.cpp
# The same order as the build's sorted file list.
mapfile -t Payloads < <(find Config -maxdepth 1 -type f | LC_ALL=C sort)
"$WorkDir/EmbedConfig" "$WorkDir/Table.inl" "${Payloads[@]}"
if [ "${1:-}" = "--check" ]; then
  if ! cmp -s "$WorkDir/Table.inl" "$Table"; then
    echo "$Table does not match Config/: run scripts/refresh-payloads.sh and commit the result" >&2
    exit 1
  fi
  exit 0
fi
cp "$WorkDir/Table.inl" "$Table"
echo "Refreshed $Table from ${#Payloads[@]} files in Config/"
