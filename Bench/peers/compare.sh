#!/usr/bin/env bash
# Peer comparison of the layered layout: the same generated graphs laid out by ours, ELK layered
# (elkjs), dagre (@dagrejs/dagre) and Graphviz dot, scored the same way; prints a Markdown table.
#   Bench/peers/compare.sh [SIZE...]      (default sizes: 100 1000 10000)
# FAMILIES (default "blueprint dag chain") limits the graph families; PEERS (default "elk dagre dot") the
# peer engines; PEER_BUDGET_MS (default 20000) bounds the repeated runs of one engine on one graph. Peers are
# installed here, never committed; only the named ones are installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
Sizes=("$@")
[ ${#Sizes[@]} -gt 0 ] || Sizes=(100 1000 10000)
Families="${FAMILIES:-blueprint dag chain}"
export PEERS="${PEERS:-elk dagre dot}"
Wants() { [[ " $PEERS " == *" $1 "* ]]; }

Sudo=""
[ "$(id -u)" -eq 0 ] || Sudo="sudo"
if Wants dot && ! dpkg -s graphviz libgraphviz-dev >/dev/null 2>&1; then
  $Sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $Sudo apt-get install -y -qq graphviz libgraphviz-dev
fi
Packages=()
Wants elk && [ ! -d Bench/peers/node_modules/elkjs ] && Packages+=(elkjs@0.12)
Wants dagre && [ ! -d Bench/peers/node_modules/@dagrejs/dagre ] && Packages+=(@dagrejs/dagre@3)
[ ${#Packages[@]} -eq 0 ] || npm install --prefix Bench/peers --no-save --no-package-lock --silent "${Packages[@]}"

BuildDir=build/bench-release
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B "$BuildDir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORLIX_BUILD_BENCH=ON -DORLIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$BuildDir" --target LayoutPeers >/dev/null

Graphs=Bench/peers/graphs
rm -rf "$Graphs"
"$BuildDir/Binaries/LayoutPeers" generate "$Graphs" "${Sizes[@]}"
for File in "$Graphs"/*.graph.json; do
  Family="$(basename "$File")"
  [[ " $Families " == *" ${Family%%-*} "* ]] || rm "$File"
done
# Each engine on one core, one after another, so that they do not share it.
taskset -c 1 "$BuildDir/Binaries/LayoutPeers" ours "$Graphs" >/dev/null
! Wants dot || taskset -c 1 "$BuildDir/Binaries/LayoutPeers" dot "$Graphs" >/dev/null
! Wants elk && ! Wants dagre || taskset -c 1 node Bench/peers/peers.mjs "$Graphs" >/dev/null
"$BuildDir/Binaries/LayoutPeers" score "$Graphs"
