#!/usr/bin/env bash
# Checks the engine build tool's include rule for every plug-in module under Source/:
# a file may include a header of another module only when that module is a dependency in its *.Build.cs,
# and a header in the module's Public/ folder only through a public dependency (its users compile it too).
# Header owners come from the module folders: Platform/<EngineModule>/Public mirrors the engine's, and
# Source/<PluginModule>/Public holds the plug-in's own. A quoted include that no module provides fails as well.
#
# Usage: check-build-deps.sh [root folder holding Source/ and Platform/, default: this repository]
# Prints one line per fault (file:line: include "X" ... ) and exits 1 when there is any.
set -euo pipefail
Root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$Root"

WorkDir="$(mktemp -d)"
trap 'rm -rf "$WorkDir"' EXIT

# Header index: "<path relative to a Public folder>\t<module>".
for PublicDir in Platform/*/Public Source/*/Public; do
  [ -d "$PublicDir" ] || continue
  Module="$(basename "$(dirname "$PublicDir")")"
  (cd "$PublicDir" && find . -type f \( -name '*.h' -o -name '*.inl' \) | sed -e 's#^\./##' -e "s#\$#\t$Module#")
done > "$WorkDir/headers"

# Dependencies of one Build.cs: "<module>\tpublic|private", from the (Public|Private)DependencyModuleNames statements.
read_build_cs() {
  awk '
    { sub(/\/\/.*/, "") }
    /PublicDependencyModuleNames/ { Scope = "public" }
    /PrivateDependencyModuleNames/ { Scope = "private" }
    Scope != "" {
      Line = $0
      while (match(Line, /"[^"]*"/)) {
        print substr(Line, RSTART + 1, RLENGTH - 2) "\t" Scope
        Line = substr(Line, RSTART + RLENGTH)
      }
      if (index($0, ";")) Scope = ""
    }' "$1"
}

Status=0
for ModuleDir in Source/*/; do
  Module="$(basename "$ModuleDir")"
  BuildCs="$ModuleDir$Module.Build.cs"
  if [ ! -f "$BuildCs" ]; then
    echo "$ModuleDir: no $Module.Build.cs"
    Status=1
    continue
  fi
  read_build_cs "$BuildCs" > "$WorkDir/deps"
  # Every quoted include: "<file>\t<line>\t<include>".
  find "$ModuleDir" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inl' \) -print0 | sort -z |
    xargs -0 -r awk '
      match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]+"/) {
        Text = substr($0, RSTART, RLENGTH)
        sub(/^[^"]*"/, "", Text); sub(/"$/, "", Text)
        print FILENAME "\t" FNR "\t" Text
      }' > "$WorkDir/includes"
  find "$ModuleDir" -type f > "$WorkDir/own"
  if ! awk -F '\t' -v Module="$Module" -v BuildCs="$BuildCs" -v ModuleDir="$ModuleDir" -v PublicPrefix="${ModuleDir}Public/" '
      FILENAME == ARGV[1] { Owner[$1] = $2; next }
      FILENAME == ARGV[2] { Dep[$1] = (Dep[$1] == "public" ? "public" : $2); next }
      FILENAME == ARGV[3] { OwnFile[$0] = 1; next }
      {
        File = $1; Line = $2; Include = $3
        # Found beside the including file or in the Public/Private folder of this module: its own header.
        Dir = File; sub("[^/]*$", "", Dir)
        if ((Dir Include) in OwnFile || (ModuleDir "Public/" Include) in OwnFile || (ModuleDir "Private/" Include) in OwnFile) next
        # "<Header>.generated.h" is what the header tool writes for the header of that name beside it.
        if (Include ~ /\.generated\.h$/) { Stem = Include; sub(/\.generated\.h$/, ".h", Stem); if ((Dir Stem) in OwnFile) next }
        Where = File ":" Line ": include \"" Include "\""
        if (!(Include in Owner)) { print Where ": no module provides this header"; Bad = 1; next }
        Provider = Owner[Include]
        if (Provider == Module) next
        if (!(Provider in Dep)) {
          print Where ": module " Provider " is not a dependency in " BuildCs; Bad = 1; next
        }
        if (index(File, PublicPrefix) == 1 && Dep[Provider] != "public") {
          print Where ": a public header needs " Provider " in PublicDependencyModuleNames of " BuildCs; Bad = 1
        }
      }
      END { exit Bad }' "$WorkDir/headers" "$WorkDir/deps" "$WorkDir/own" "$WorkDir/includes"; then
    Status=1
  fi
done

if [ "$Status" -ne 0 ]; then
  echo "check-build-deps: add the modules named above to the module's *.Build.cs dependencies" >&2
fi
exit "$Status"
