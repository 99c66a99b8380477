#!/usr/bin/env python3
"""Checks every engine declaration the plug-in uses against the record of its 5.6.0 form.

The record (docs/engine-api-5.6.0.tsv) has one row per engine declaration that Source/ uses, sorted by name and type,
tab-separated, with the columns list-engine-uses.py prints:

    name  kind  header  module  access  qualifiers  type  exported

Against the stand-in (the default), the declarations Source/ uses are listed by list-engine-uses.py from the build
folder's compile commands, and the check fails when one is missing from the record, when the stand-in declares one
differently from it in any column, or when a Source/ file does not parse on its own (its uses would go unlisted).
Against the engine (--engine), Source/ is parsed with the 5.6.0 headers of a real-headers work folder, and the check
fails when that list and the record differ; --write then rewrites the record from that list.

Usage: check-engine-api.py [--build DIR | --engine WORK | --uses FILE] [--write] [--record FILE]
  --build    the configured build folder (default: build/test-debug)
  --engine   the work folder of a run of the real-headers check, which holds the 5.6.0 headers and their flags
  --write    write the record from what Source/ uses in 5.6.0 (with --engine, or --uses with a list made with
             list-engine-uses.py --engine)
  --uses     compare a list list-engine-uses.py printed, instead of making one
  --record   the record (default: docs/engine-api-5.6.0.tsv)
Prints the faults in three groups (missing from the record, declared differently, exported differently), each line
naming the declaration, where it is declared and used, and each differing column; exits 1 when there is any.
"""

import argparse
import importlib.util
import os
import re
import sys

Root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RecordColumns = ["name", "kind", "header", "module", "access", "qualifiers", "type", "exported"]
ListColumns = ["kind", "name", "header", "module", "access", "qualifiers", "type", "exported", "declared-at",
               "first-use", "uses"]


def load_lister():
    Spec = importlib.util.spec_from_file_location("list_engine_uses", os.path.join(Root, "scripts", "list-engine-uses.py"))
    Module = importlib.util.module_from_spec(Spec)
    Spec.loader.exec_module(Module)
    return Module


def read_rows(Path, Columns):
    """The rows of a tab-separated file with a heading line, as dictionaries by column."""
    with open(Path) as Stream:
        Lines = [Line.rstrip("\n") for Line in Stream if Line.strip()]
    if not Lines or Lines[0].split("\t") != Columns:
        sys.exit(f"check-engine-api: {Path} does not start with the heading {' '.join(Columns)}")
    return [dict(zip(Columns, Line.split("\t"))) for Line in Lines[1:]]


def listed_rows(Build, Engine):
    """What Source/ uses, listed now, and the errors of the files that did not parse."""
    Rows, Errors = load_lister().list_uses(Build=Build, Engine=Engine)
    return [dict(zip(ListColumns, [*Fields, DeclaredAt, FirstUse, str(Uses)]))
            for Fields, DeclaredAt, FirstUse, Uses in Rows], Errors


# Names of one type in both the engine and the stand-in. On the engine's Mac and Linux builds TCHAR is a typedef of
# WIDECHAR, which is char16_t (FMacPlatformTypes in Mac/MacPlatform.h, FUnixPlatformTypes in Unix/UnixPlatform.h);
# the stand-in makes both char16_t (HAL/Platform.h).
SameTypes = {"WIDECHAR": "TCHAR"}
SameTypePattern = re.compile(r"\b(" + "|".join(SameTypes) + r")\b")

# The classes FMath inherits members from on the engine's platforms. Math/UnrealMathUtility.h declares FMath over
# FPlatformMath, which it includes (HAL/PlatformMath.h): FLinuxPlatformMath, FMacPlatformMath or FClangPlatformMath,
# over the SSE bases and FGenericPlatformMath. Source/ reaches those members as FMath::X, and the record names the
# base that declares X, in that base's header; the stand-in's FMath declares X itself.
PlatformMathPattern = re.compile(r"^(FGenericPlatformMath|FClangPlatformMath|TUnrealPlatformMathSSEBase|"
                                 r"TUnrealPlatformMathSSE4Base|FLinuxPlatformMath|FMacPlatformMath|FPlatformMath)::")
MathHeader = "Math/UnrealMathUtility.h"
FunctionKinds = {"method", "static-method", "constructor", "conversion", "function"}


def bracket_depths(Text):
    """The bracket depth before each character of a type's spelling (the ">" of "->" closes nothing)."""
    Depth = 0
    for Index, Char in enumerate(Text):
        Closes = Char in ">)]" and not (Char == ">" and Text[Index - 1:Index] == "-")
        Depth -= Closes
        yield Index, Char, Depth + Closes
        Depth += Char in "<(["


def split_parameters(Text):
    """A parameter list cut at its commas outside brackets."""
    Cuts = [Index for Index, Char, Depth in bracket_depths(Text) if Char == "," and Depth == 0]
    return [Text[Start + 1:End].strip() for Start, End in zip([-1] + Cuts, Cuts + [len(Text)])]


def without_own_const(Parameter):
    """A parameter's type without a const of the parameter itself, which is no part of the function's type:
    "const T" is "T", "T *const" is "T *"; "const T &" and "const T *" keep theirs."""
    # A "*" or "&" outside template arguments makes the const one of what the parameter points or refers to.
    Outside = "".join(Char for _Index, Char, Depth in bracket_depths(Parameter.replace("(", " ").replace(")", " "))
                      if Depth == 0)
    if Parameter.endswith("*const"):
        return Parameter[:-len("const")]
    if Parameter.startswith("const ") and "*" not in Outside and "&" not in Outside:
        return Parameter[len("const "):]
    return Parameter


def with_plain_parameters(Type):
    """A function type with each parameter's own const left out."""
    Open = next((Index for Index, Char, Depth in bracket_depths(Type) if Char == "(" and Depth == 0), None)
    if Open is None:
        return Type
    Close = next(Index for Index, Char, Depth in bracket_depths(Type) if Index > Open and Char == ")" and Depth == 1)
    Inside = Type[Open + 1:Close]
    Parameters = ", ".join(without_own_const(Parameter) for Parameter in split_parameters(Inside)) if Inside else ""
    return f"{Type[:Open + 1]}{Parameters}{Type[Close:]}"


def meaning(Row):
    """A row spelt as the same declaration is spelt on either side: one name for each type that has two, a
    function's parameters without their own const, FMath's inherited members as FMath's."""
    Meant = dict(Row)
    Meant["type"] = SameTypePattern.sub(lambda Match: SameTypes[Match.group(1)], Row["type"])
    if Row["kind"] in FunctionKinds:
        Meant["type"] = with_plain_parameters(Meant["type"])
    if PlatformMathPattern.match(Row["name"]):
        Meant["name"] = PlatformMathPattern.sub("FMath::", Row["name"])
        Meant["header"] = MathHeader
    return Meant


def differing(Used, Recorded):
    """The columns in which a used declaration means other than a record row, export last."""
    UsedMeaning, RecordedMeaning = meaning(Used), meaning(Recorded)
    return [Column for Column in RecordColumns[1:] if UsedMeaning[Column] != RecordedMeaning[Column]]


def nearest(Used, Candidates):
    """The record row that stands for a used declaration among the rows of its name: the one of the same type, else
    the one that differs in the fewest columns (an overload's parameters are then the difference to report)."""
    return min(Candidates, key=lambda Row: (meaning(Row)["type"] != meaning(Used)["type"], len(differing(Used, Row))))


def compare(UsedRows, Record, Here):
    """The fault lines, in three groups, of the used declarations against the record; Here names the side listed."""
    ByName = {}
    for Row in Record:
        ByName.setdefault(meaning(Row)["name"], []).append(Row)
    Missing, Different, Exports = [], [], []
    Matched = set()
    for Used in UsedRows:
        Where = f"{Used['declared-at']}, used at {Used['first-use']}"
        Candidates = ByName.get(meaning(Used)["name"])
        if not Candidates:
            Missing.append(f"  {Used['name']}  {Used['kind']}  {Used['type']}  ({Where})")
            continue
        Recorded = nearest(Used, Candidates)
        Matched.add(id(Recorded))
        Columns = differing(Used, Recorded)
        Described = [f"{Column}: {Here} \"{Used[Column]}\", 5.6.0 \"{Recorded[Column]}\""
                     for Column in Columns if Column != "exported"]
        if Described:
            Different.append(f"  {Used['name']} ({Where}): " + "; ".join(Described))
        if "exported" in Columns:
            Exports.append(f"  {Used['name']}  {Used['type']} ({Where}): exported {Here} {Used['exported']}, "
                           f"5.6.0 {Recorded['exported']}")
    Unused = [f"  {Row['name']}  {Row['type']}" for Row in Record if id(Row) not in Matched]
    return Missing, Different, Exports, Unused


def write_record(Path, UsedRows):
    Rows = sorted({tuple(Row[Column] for Column in RecordColumns) for Row in UsedRows}, key=lambda Row: (Row[0], Row[6]))
    with open(Path, "w") as Stream:
        Stream.write("\t".join(RecordColumns) + "\n")
        for Row in Rows:
            Stream.write("\t".join(Row) + "\n")


def main():
    Parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    Parser.add_argument("--build", default=os.path.join(Root, "build", "test-debug"))
    Parser.add_argument("--engine")
    Parser.add_argument("--write", action="store_true")
    Parser.add_argument("--uses")
    Parser.add_argument("--record", default=os.path.join(Root, "docs", "engine-api-5.6.0.tsv"))
    Options = Parser.parse_args()
    if Options.write and not (Options.engine or Options.uses):
        sys.exit("check-engine-api: --write needs --engine, or --uses with a list made against 5.6.0")
    if Options.uses:
        UsedRows, Errors = read_rows(Options.uses, ListColumns), []
    else:
        UsedRows, Errors = listed_rows(Options.build, Options.engine)
    Here = "5.6.0 now" if Options.engine else "stand-in"
    for Error in Errors:
        print(f"does not parse, its uses may be missing: {Error}")
    if Options.write:
        write_record(Options.record, UsedRows)
        print(f"wrote {Options.record}")
        return 1 if Errors else 0
    Missing, Different, Exports, Unused = compare(UsedRows, read_rows(Options.record, RecordColumns), Here)
    Groups = [("used by Source/ and missing from the record", Missing),
              (f"declared differently ({Here} against the record)", Different),
              (f"exported differently ({Here} against the record)", Exports)]
    for Title, Lines in Groups:
        if Lines:
            print(f"{len(Lines)} {Title}:")
            print("\n".join(Lines))
    if Unused:
        # Not a fault: a row outlives its last use until the record is next written.
        print(f"note: {len(Unused)} in the record no longer used by Source/:")
        print("\n".join(Unused))
    Faults = sum(len(Lines) for _Title, Lines in Groups) + len(Errors)
    print(f"{len(UsedRows)} engine declarations used, {Faults} faults")
    return 1 if Faults else 0


if __name__ == "__main__":
    sys.exit(main())
