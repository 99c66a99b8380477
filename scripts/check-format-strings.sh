#!/usr/bin/env bash
# Shows that printf-style formats are checked at compile time (FString::Printf, Appendf, UE_LOG): each line of the
# table below must fail to compile with the named check, and the well-formed calls must compile.
# Usage: check-format-strings.sh [C++ compiler, default: c++]
set -euo pipefail
cd "$(dirname "$0")/.."
Compiler="${1:-${CXX:-c++}}"
WorkDir="$(mktemp -d)"
trap 'rm -rf "$WorkDir"' EXIT

# <expected diagnostic>|<statement>; in scope: FString S, int32 I, int64 L, uint32 U, double D, const TCHAR* Runtime.
Cases=(
  'TCheckedFormatString|FString::Printf(Runtime, I)'
  'TCheckedFormatString|S.Appendf(Runtime)'
  'FormatStringSan_DNeedsInt32OrSmallerIntegral|FString::Printf(TEXT("%d"), L)'
  'FormatStringSan_LLNeeds64BitIntegral|FString::Printf(TEXT("%lld"), I)'
  'FormatStringSan_UNeedsUInt32OrSmallerUnsigned|FString::Printf(TEXT("%u"), I)'
  'FormatStringSan_SNeedsTCHARPointer|UE_LOG(LogTemp, Log, TEXT("%s"), "narrow")'
  'FormatStringSan_ArgumentTypeCannotBeFormatted|FString::Printf(TEXT("%s"), S)'
  'FormatStringSan_FNeedsFloatOrDouble|FString::Printf(TEXT("%.2f"), I)'
  'FormatStringSan_PNeedsPointer|FString::Printf(TEXT("%p"), U)'
  'FormatStringSan_StarWidthOrPrecisionNeedsInt32|FString::Printf(TEXT("%*d"), D, I)'
  'FormatStringSan_NotEnoughArguments|S.Appendf(TEXT("%d and %d"), I)'
  'FormatStringSan_TooManyArguments|UE_LOG(LogTemp, Log, TEXT("done"), I)'
  'FormatStringSan_UnknownConversionOrLengthModifier|FString::Printf(TEXT("%ld"), L)'
  'FormatStringSan_FormatEndsInsideAConversion|FString::Printf(TEXT("100%"))'
)
Good='S = FString::Printf(TEXT("%s %d %i %lld %llu %u %x %08X %f %.3g %e %c %hs %p %% %-4d %*d %.*f"), *S, I, I, L, static_cast<uint64>(L), U, U, U, D, D, D, static_cast<TCHAR>(U), "n", &I, I, 3, I, 2, D); S.Appendf(TEXT("%d"), static_cast<uint8>(U)); UE_LOG(LogTemp, Log, TEXT("%s"), *S)'

compile_case() {
  printf '#include "CoreMinimal.h"\nvoid Check(FString S, int32 I, int64 L, uint32 U, double D, const TCHAR* Runtime)\n{\n\t(void)S; (void)I; (void)L; (void)U; (void)D; (void)Runtime;\n\t%s;\n}\n' "$2" > "$WorkDir/$1.cpp"
  "$Compiler" -std=c++20 -fsyntax-only -IPlatform/Core/Public -DCORE_API= "$WorkDir/$1.cpp" > "$WorkDir/$1.log" 2>&1
}

Status=0
if ! compile_case good "$Good"; then
  echo "well-formed formats fail to compile:" >&2
  cat "$WorkDir/good.log" >&2
  Status=1
fi
Pids=()
for Index in "${!Cases[@]}"; do
  compile_case "bad$Index" "${Cases[$Index]#*|}" &
  Pids+=($!)
done
for Index in "${!Cases[@]}"; do
  Expected="${Cases[$Index]%%|*}"
  if wait "${Pids[$Index]}"; then
    echo "compiles but must not: ${Cases[$Index]#*|}" >&2
    Status=1
  elif ! grep -q "$Expected" "$WorkDir/bad$Index.log"; then
    echo "fails without naming $Expected: ${Cases[$Index]#*|}" >&2
    head -5 "$WorkDir/bad$Index.log" >&2
    Status=1
  fi
done
exit "$Status"
