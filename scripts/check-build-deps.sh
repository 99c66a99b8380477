#!/usr/bin/env bash
# Checks the engine build tool's include rule for every plug-in module under Source/:
# a file may include a header of another module only when that module is a dependency in its *.Build.cs,
# and a header in the module's Public/ folder only through a public dependency (its users compile it too).
# Engine headers are those of the engine's 5.6.0 list (module, folder, include path; its Public/, Classes/ and
# Internal/ folders): what the stand-in happens to have does not count, so a header the engine lacks, or has in
# another module, fails here even when it builds against Platform/. Source/<PluginModule>/Public holds the plug-in's
# own. A few headers are reached through the engine's source folder, which every module has on its include path.
# It also checks the stand-in's layout: each header of Platform/<EngineModule>/Public sits at the path and in the
# module that 5.6.0 has it; the stand-in's own helpers live outside Public/.
#
# Usage: check-build-deps.sh [root folder holding Source/ and Platform/, default: this repository]
#                            [engine header list, default: ../shared/engine-5.6/public-headers.tsv beside this repository]
# Prints one line per fault (file:line: include "X" ... ) and exits 1 when there is any.
set -euo pipefail
RepoDir="$(cd "$(dirname "$0")/.." && pwd)"
Root="${1:-$RepoDir}"
EngineHeaders="${2:-$RepoDir/../shared/engine-5.6/public-headers.tsv}"
if [ ! -f "$EngineHeaders" ]; then
  echo "check-build-deps: no engine header list at $EngineHeaders" >&2
  exit 2
fi
EngineHeaders="$(cd "$(dirname "$EngineHeaders")" && pwd)/$(basename "$EngineHeaders")"
cd "$Root"

# Reached through the engine's source folder (Engine/Source), on every module's include path: no dependency needed.
EngineSourceHeaders=("Runtime/Launch/Resources/Version.h")

WorkDir="$(mktemp -d)"
trap 'rm -rf "$WorkDir"' EXIT

# Header index: "<path relative to a Public folder>\t<module>"; a path some modules share has a line for each.
grep -v '^#' "$EngineHeaders" | awk -F '\t' 'NF >= 3 && $2 != "Internal" { print $3 "\t" $1 }' | sort -u > "$WorkDir/engine"
{
  cat "$WorkDir/engine"
  for PublicDir in Source/*/Public; do
    [ -d "$PublicDir" ] || continue
    Module="$(basename "$(dirname "$PublicDir")")"
    (cd "$PublicDir" && find . -type f \( -name '*.h' -o -name '*.inl' \) | sed -e 's#^\./##' -e "s#\$#\t$Module#")
  done
  for Header in "${EngineSourceHeaders[@]}"; do printf '%s\t-\n' "$Header"; done
} > "$WorkDir/headers"

Status=0

# The stand-in's public headers: each at its 5.6.0 path in its 5.6.0 module.
for PublicDir in Platform/*/Public; do
  [ -d "$PublicDir" ] || continue
  Module="$(basename "$(dirname "$PublicDir")")"
  (cd "$PublicDir" && find . -type f \( -name '*.h' -o -name '*.inl' \) | sed -e 's#^\./##' -e "s#\$#\t$Module#")
done | sort > "$WorkDir/standin"
if ! awk -F '\t' '
    FILENAME == ARGV[1] { Has[$1 "\t" $2] = 1; Where[$1] = (Where[$1] == "" ? $2 : Where[$1] ", " $2); next }
    !(($1 "\t" $2) in Has) {
      Fault = "Platform/" $2 "/Public/" $1 ": not a public header of " $2 " in 5.6.0"
      print Fault ($1 in Where ? " (it is " Where[$1] "\047s)" : " (no module has it)")
      Bad = 1
    }
    END { exit Bad }' "$WorkDir/engine" "$WorkDir/standin"; then
  Status=1
fi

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
      FILENAME == ARGV[1] { Owners[$1] = (($1 in Owners) ? Owners[$1] " " : "") $2; next }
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
        if (!(Include in Owners)) { print Where ": no module provides this header in 5.6.0"; Bad = 1; next }
        # Of the modules that have the header, the one the rules name (publicly, if any does).
        N = split(Owners[Include], Candidates, " ")
        Provider = ""; Scope = ""
        for (I = 1; I <= N; ++I) {
          C = Candidates[I]
          if (C == "-" || C == Module) { Provider = C; Scope = "public"; break }
          if ((C in Dep) && (Scope != "public")) { Provider = C; Scope = Dep[C] }
        }
        if (Provider == "") {
          Named = Candidates[1]; for (I = 2; I <= N; ++I) Named = Named " or " Candidates[I]
          print Where ": module " Named " is not a dependency in " BuildCs; Bad = 1; next
        }
        if (index(File, PublicPrefix) == 1 && Scope != "public") {
          print Where ": a public header needs " Provider " in PublicDependencyModuleNames of " BuildCs; Bad = 1
        }
      }
      END { exit Bad }' "$WorkDir/headers" "$WorkDir/deps" "$WorkDir/own" "$WorkDir/includes"; then
    Status=1
  fi
done

if [ "$Status" -ne 0 ]; then
  echo "check-build-deps: include only 5.6.0's public headers, of modules named in the module's *.Build.cs dependencies" >&2
fi
exit "$Status"
