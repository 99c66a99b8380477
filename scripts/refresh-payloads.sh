#!/usr/bin/env bash
# Regenerates the payload table compiled into the editor module from the files in Config/, after inlining the
# chat page's Markdown library into Config/ui.html.
# Run it after changing any file in Config/ and commit the result with the change (every build checks the
# committed table against Config/ and stops when they differ).
set -euo pipefail
cd "$(dirname "$0")/.."
# The chat page carries markdown-it at the version pinned in Tests/WebUI (installed there by setup.sh's npm ci).
node Tools/InlinePageLibrary/InlinePageLibrary.mjs
Table=Source/OrlixAI/Private/Module/OrlixAIEmbeddedConfig_Generated.inl
WorkDir="$(mktemp -d)"
trap 'rm -rf "$WorkDir"' EXIT
"${CXX:-c++}" -std=c++20 -O1 -o "$WorkDir/EmbedConfig" Tools/EmbedConfig/EmbedConfig.cpp
# The same order as the build's sorted file list.
mapfile -t Payloads < <(find Config -maxdepth 1 -type f | LC_ALL=C sort)
"$WorkDir/EmbedConfig" "$WorkDir/Table.inl" "${Payloads[@]}"
cp "$WorkDir/Table.inl" "$Table"
echo "Refreshed $Table from ${#Payloads[@]} files in Config/"
