#!/usr/bin/env python3
"""Checks every engine declaration the plug-in uses against the record of its 5.6.0 form.

The record (docs/engine-api-5.6.0.tsv) has one row per engine declaration that Source/ uses, sorted by name and type,
tab-separated, with the columns list-engine-uses.py prints:

    name  kind  header  module  access  qualifiers  type  exported  template-parameters

Against the stand-in (the default), the declarations Source/ uses are listed by list-engine-uses.py from the build
folder's compile commands; a difference is a declaration missing from the record (a function is paired only with
the record's row of the same overload), one the stand-in declares differently from it in any column, or one
exported differently. The stand-in's known differences (docs/engine-api-known-differences.tsv, one row per
difference: fault, name, kind, type, detail) are allowed; the check fails on any other difference, on a known one
that no longer occurs (its row must leave the list, which can only shrink), and when a Source/ file does not parse on
its own (its uses would go unlisted). Against the engine (--engine), Source/ is parsed with the 5.6.0 headers of a
real-headers work folder, and the check fails when that list and the record differ; --write then rewrites the
record from that list.

Usage: check-engine-api.py [--build DIR | --engine WORK | --uses FILE] [--write | --write-known] [--record FILE]
                           [--known FILE]
  --build        the configured build folder (default: build/test-debug)
  --engine       the work folder of a run of the real-headers check, which holds the 5.6.0 headers and their flags
  --write        write the record from what Source/ uses in 5.6.0 (with --engine, or --uses with a list made with
                 list-engine-uses.py --engine)
  --write-known  write the stand-in's differences as its known differences
  --uses         compare a list list-engine-uses.py printed, instead of making one
  --record       the record (default: docs/engine-api-5.6.0.tsv)
  --known        the stand-in's known differences (default: docs/engine-api-known-differences.tsv)
Prints the differences that are faults in three groups (missing from the record, declared differently, exported
differently), each line naming the declaration, where it is declared and used, and what differs; then the known
differences that no longer occur; exits 1 when there is any fault.
"""

import argparse
import importlib.util
import os
import re
import sys

Root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RecordColumns = ["name", "kind", "header", "module", "access", "qualifiers", "type", "exported", "template-parameters"]
ListColumns = ["kind", "name", "header", "module", "access", "qualifiers", "type", "exported", "template-parameters",
               "declared-at", "first-use", "uses"]
KnownColumns = ["fault", "name", "kind", "type", "detail"]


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

# Member type names that 5.6.0 declares as another type, written as that type ($<list>.<position> is a template
# parameter, see template_placeholders): FString's ElementType and FmtCharType are UE_STRING_CHARTYPE and
# UE_STRING_PRINTF_FMT_CHARTYPE, both TCHAR for FString (Containers/UnrealString.h, UnrealString.h.inl);
# TCString<T>::CharType is T (Misc/CString.h); TStringView<CharType>::ViewType is TStringView<CharType>
# (Containers/StringView.h); TDelegate<InRetValType(ParamTypes...), UserPolicy>::RetValType is InRetValType
# (Delegates/DelegateSignatureImpl.inl, which spells the class by its parameters' positions).
MemberTypes = {
    "FString::ElementType": "TCHAR",
    "FString::FmtCharType": "TCHAR",
    "TCString::CharType": "$0.0",
    "TStringView::ViewType": "TStringView<$0.0>",
    "TDelegate::RetValType": "$0.0",
    "TDelegate<$0.0 ($0.1...), $0.2>::RetValType": "$0.0",
}
MemberTypePattern = re.compile(r"(?<![\w:$])(" + "|".join(re.escape(Name) for Name in MemberTypes) + r")(?![\w$])")

# "class X" and "X" name one type: clang keeps the keyword where a declaration spells it (an elaborated type
# specifier such as TObjectPtr<class UEdGraph>). An unnamed enumeration is spelt with the place that declares it.
UnnamedPattern = re.compile(r"\(unnamed (enum|struct|union|class) at [^)]*\)")
ElaboratedPattern = re.compile(r"(?<![\w$])(?:class|struct|union|enum) (?=[A-Za-z_])")
# "noexcept(false)" says what no exception specification says.
PlainNoexceptPattern = re.compile(r" noexcept\(false\)")
# A template parameter clang spells by its list and position.
CanonicalParameterPattern = re.compile(r"type-parameter-(\d+)-(\d+)")
# A type that is a template parameter, by position (see by_position).
TemplateParameterPattern = re.compile(r"\$\d+\.\d+")

# The classes FMath inherits members from on the engine's platforms. Math/UnrealMathUtility.h declares FMath over
# FPlatformMath, which it includes (HAL/PlatformMath.h): FLinuxPlatformMath, FMacPlatformMath or FClangPlatformMath,
# over the SSE bases and FGenericPlatformMath. Source/ reaches those members as FMath::X, and the record names the
# base that declares X, in that base's header; the stand-in's FMath declares X itself.
PlatformMathPattern = re.compile(r"^(FGenericPlatformMath|FClangPlatformMath|TUnrealPlatformMathSSEBase|"
                                 r"TUnrealPlatformMathSSE4Base|FLinuxPlatformMath|FMacPlatformMath|FPlatformMath)::")
MathHeader = "Math/UnrealMathUtility.h"
FunctionKinds = {"method", "static-method", "constructor", "conversion", "function"}
MemberKinds = {"field", "static-field", "enumerator"}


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


def parameter_span(Type):
    """The positions of the brackets around a function type's parameters, or None for a type that is no function."""
    Open = next((Index for Index, Char, Depth in bracket_depths(Type) if Char == "(" and Depth == 0), None)
    if Open is None:
        return None
    return Open, next(Index for Index, Char, Depth in bracket_depths(Type) if Index > Open and Char == ")" and Depth == 1)


def with_plain_parameters(Type):
    """A function type with each parameter's own const left out."""
    Span = parameter_span(Type)
    if Span is None:
        return Type
    Open, Close = Span
    Inside = Type[Open + 1:Close]
    Parameters = ", ".join(without_own_const(Parameter) for Parameter in split_parameters(Inside)) if Inside else ""
    return f"{Type[:Open + 1]}{Parameters}{Type[Close:]}"


def template_placeholders(Parameters):
    """{name: placeholder} of a template-parameters column: "$<list>.<position>" for each name of each parameter,
    the lists counted from the outermost template as clang counts them."""
    Placeholders = {}
    if Parameters and Parameters != "-":
        for Depth, List in enumerate(Parameters.split(";")):
            for Position, Names in enumerate(List.split(",") if List else []):
                for Name in Names.split("/"):
                    Placeholders.setdefault(Name.rstrip("."), f"${Depth}.{Position}")
    return Placeholders


def by_position(Text, Placeholders):
    """A spelling with each template parameter named by its position: the names a template's parameters have in one
    declaration are no part of what it declares (TArray<T, Allocator> is TArray<InElementType, InAllocator>)."""
    Text = CanonicalParameterPattern.sub(lambda Match: f"${Match.group(1)}.{Match.group(2)}", Text)
    if not Placeholders:
        return Text
    Names = re.compile(r"(?<![\w:$])(" + "|".join(re.escape(Name) for Name in Placeholders if Name) + r")(?![\w$])")
    return Names.sub(lambda Match: Placeholders[Match.group(1)], Text)


def without_constructor_arguments(Name):
    """A qualified name without the template parameters clang spells after a class template's constructor."""
    Head, _Colons, Last = Name.rpartition("::")
    if Head and Last.split("<")[0] == Head.rpartition("::")[2]:
        return f"{Head}::{Last.split('<')[0]}"
    return Name


def meaning(Row):
    """A row spelt as the same declaration is spelt on either side: one name for each type that has two (and for a
    member type 5.6.0 declares as another), no "class" before a class's name, a template parameter by its position,
    a function's parameters without their own const, no "noexcept(false)", FMath's inherited members as FMath's."""
    Meant = dict(Row)
    Placeholders = template_placeholders(Row.get("template-parameters"))
    Type = SameTypePattern.sub(lambda Match: SameTypes[Match.group(1)], Row["type"])
    Type = placeless(Type)
    Type = ElaboratedPattern.sub("", Type)
    Type = PlainNoexceptPattern.sub("", by_position(Type, Placeholders))
    Type = MemberTypePattern.sub(lambda Match: MemberTypes[Match.group(1)], Type)
    Meant["type"] = with_plain_parameters(Type) if Row["kind"] in FunctionKinds else Type
    Meant["name"] = without_constructor_arguments(Row["name"])
    if PlatformMathPattern.match(Row["name"]):
        Meant["name"] = PlatformMathPattern.sub("FMath::", Row["name"])
        Meant["header"] = MathHeader
    return Meant


def overload(Meant):
    """What tells a function's overloads apart: its parameters and the const and reference that qualify it (the
    return type and the exception specification do not)."""
    Span = parameter_span(Meant["type"])
    if Span is None:
        return Meant["type"]
    Open, Close = Span
    After = Meant["type"][Close + 1:].split("->")[0]
    Qualifiers = " ".join(Word for Word in After.split() if not Word.startswith("noexcept"))
    return f"{Meant['type'][Open:Close + 1]} {Qualifiers}".strip()


def instance_member(Row, Types):
    """Whether a record row is a field or enumerator of one instance of a class template (listed because Source/
    instantiated the template): the same name with other types in other rows, or an unnamed enumeration of an
    instance (TIsArrayOrRefOfTypeByPredicate<...>::Value). The template's own member is the declaration."""
    return Row["kind"] in MemberKinds and (len(Types[Row["name"]]) > 1 or ">::(unnamed " in Row["type"])


def instance_of(TemplateType, InstanceType):
    """Whether a type spelt by its template's parameters ($<list>.<position>) is, with arguments put for them, the
    type of an instance: "T<const $0.0 (&)[$0.1], $0.2>::(unnamed enum)" of "T<const char16_t (&)[6], P>::(unnamed
    enum)". A parameter that is a whole template argument may stand for nothing: clang spells a template template
    parameter of a partial specialisation's own type without its name ("T<const $0.0 (&)[$0.1], >")."""
    Pattern, Whole = re.subn(r"(?:(?<=<)|(?<=,\\ ))\\\$\d+\\\.\d+(?=>|,)", "(.*)", re.escape(TemplateType))
    Pattern, Count = re.subn(r"\\\$\d+\\\.\d+", "(.+)", Pattern)
    return Whole + Count > 0 and re.fullmatch(Pattern, InstanceType) is not None


def differing(UsedMeaning, RecordedMeaning):
    """The columns in which a used declaration means other than a record row, export last."""
    return [Column for Column in RecordColumns[1:RecordColumns.index("exported") + 1]
            if UsedMeaning[Column] != RecordedMeaning[Column]]


def placeless(Text):
    """A spelling without the place of an unnamed enumeration, which depends on where the sources are."""
    return UnnamedPattern.sub(lambda Match: f"(unnamed {Match.group(1)})", Text)


def fault(Group, Used, Detail):
    """A fault: its group, the declaration (name, kind, type as listed) and what is wrong, apart from where."""
    return {"fault": Group, "name": Used["name"], "kind": Used["kind"], "type": placeless(Used["type"]),
            "detail": placeless(Detail), "where": f"{Used['declared-at']}, used at {Used['first-use']}"}


def compare(UsedRows, Record, Here):
    """The faults of the used declarations against the record, and the record rows no longer used; Here names the
    side listed. A used function is paired with the record row of the same overload only: one the record lacks is
    missing (the side listed declares an overload 5.6.0 lacks, or the record lacks a row), and the record's
    overloads of its name are told with it."""
    Types = {}
    for Row in Record:
        Types.setdefault(Row["name"], set()).add(Row["type"])
    Instances = {}
    for Row in Record:
        if instance_member(Row, Types):
            Instances.setdefault(Row["name"], []).append((Row, meaning(Row)))
    Record = [Row for Row in Record if not instance_member(Row, Types)]
    ByName = {}
    for Row in Record:
        Meant = meaning(Row)
        ByName.setdefault(Meant["name"], []).append((Row, Meant))
    Faults, Matched, Seen = [], set(), set()
    for Used in UsedRows:
        # The members the compiler declares in each instance of a template are listed once for each instance.
        Declaration = tuple(Used[Column] for Column in RecordColumns)
        if Declaration in Seen:
            continue
        Seen.add(Declaration)
        UsedMeaning = meaning(Used)
        Candidates = ByName.get(UsedMeaning["name"], [])
        if Used["kind"] in FunctionKinds:
            Same = [Candidate for Candidate in Candidates if Candidate[1]["kind"] in FunctionKinds
                    and overload(Candidate[1]) == overload(UsedMeaning)]
        elif not Candidates and TemplateParameterPattern.fullmatch(UsedMeaning["type"]) and UsedMeaning["name"] in Instances:
            # The template's own field, of its parameter's type, where the record lists the field of each instance
            # (TTupleBaseElement<T, 0, 2>::Key, a pair's key, for each pair Source/ uses): that field stands for them.
            Instance, InstanceMeaning = Instances[UsedMeaning["name"]][0]
            Same = [(Instance, dict(InstanceMeaning, type=UsedMeaning["type"]))]
        else:
            Same = sorted(Candidates, key=lambda Candidate: Candidate[1]["type"] != UsedMeaning["type"])[:1]
        if not Same and Used["kind"] in MemberKinds:
            # The record may list a template's member by the members of its instances (one row for each array
            # length of TIsArrayOrRefOfTypeByPredicate<const char16_t (&)[N], ...>::Value): the template's member
            # is theirs when their type is its type with arguments for its parameters.
            Same = [(Row, {**Meant, "type": UsedMeaning["type"]}) for Row, Meant in Instances.get(UsedMeaning["name"], [])
                    if instance_of(UsedMeaning["type"], Meant["type"])][:1]
        if not Same:
            Declared = "; ".join(Row["type"] for Row, _Meant in Candidates)
            Faults.append(fault("missing", Used, f"5.6.0 declares: {Declared}" if Declared else ""))
            continue
        Recorded, RecordedMeaning = min(Same, key=lambda Candidate: len(differing(UsedMeaning, Candidate[1])))
        Matched.add(id(Recorded))
        Columns = differing(UsedMeaning, RecordedMeaning)
        Described = "; ".join(f"{Column}: {Here} \"{Used[Column]}\", 5.6.0 \"{Recorded[Column]}\""
                              for Column in Columns if Column != "exported")
        if Described:
            Faults.append(fault("declared", Used, Described))
        if "exported" in Columns:
            Faults.append(fault("exported", Used, f"exported {Here} {Used['exported']}, 5.6.0 {Recorded['exported']}"))
    Unused = [f"  {Row['name']}  {Row['type']}" for Row in Record if id(Row) not in Matched]
    return Faults, Unused, len(Seen)


def write_rows(Path, Columns, Rows):
    with open(Path, "w") as Stream:
        Stream.write("\t".join(Columns) + "\n")
        for Row in Rows:
            Stream.write("\t".join(Row) + "\n")


def write_record(Path, UsedRows):
    write_rows(Path, RecordColumns, sorted({tuple(Row[Column] for Column in RecordColumns) for Row in UsedRows},
                                           key=lambda Row: (Row[0], Row[6])))


def known_key(Fault):
    return tuple(Fault[Column] for Column in KnownColumns)


def report(Faults, Here):
    """The fault lines in three groups."""
    Lines = []
    for Group, Title in (("missing", "used by Source/ and missing from the record"),
                         ("declared", f"declared differently ({Here} against the record)"),
                         ("exported", f"exported differently ({Here} against the record)")):
        InGroup = [Fault for Fault in Faults if Fault["fault"] == Group]
        if InGroup:
            Lines.append(f"{len(InGroup)} {Title}:")
            Lines += [f"  {Fault['name']}  {Fault['kind']}  {Fault['type']}  ({Fault['where']})"
                      + (f": {Fault['detail']}" if Fault["detail"] else "") for Fault in InGroup]
    return Lines


def main():
    Parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    Parser.add_argument("--build", default=os.path.join(Root, "build", "test-debug"))
    Parser.add_argument("--engine")
    Parser.add_argument("--write", action="store_true")
    Parser.add_argument("--uses")
    Parser.add_argument("--record", default=os.path.join(Root, "docs", "engine-api-5.6.0.tsv"))
    Parser.add_argument("--known", default=os.path.join(Root, "docs", "engine-api-known-differences.tsv"))
    Parser.add_argument("--write-known", action="store_true")
    Options = Parser.parse_args()
    if Options.write and not (Options.engine or Options.uses):
        sys.exit("check-engine-api: --write needs --engine, or --uses with a list made against 5.6.0")
    if Options.write_known and (Options.engine or Options.write):
        sys.exit("check-engine-api: --write-known lists the stand-in's differences, not with --engine or --write")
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
    Faults, Unused, Used = compare(UsedRows, read_rows(Options.record, RecordColumns), Here)
    Lines = report(Faults, Here)
    if Options.write_known:
        write_rows(Options.known, KnownColumns, sorted({known_key(Fault) for Fault in Faults}))
        print("\n".join(Lines))
        print(f"wrote {len(Faults)} known differences to {Options.known}")
        return 1 if Errors else 0
    # The engine is checked against the record alone; the stand-in's known differences are its own.
    Known = set() if Options.engine or not os.path.isfile(Options.known) else \
        {tuple(Row[Column] for Column in KnownColumns) for Row in read_rows(Options.known, KnownColumns)}
    New = [Fault for Fault in Faults if known_key(Fault) not in Known]
    Mended = sorted(Known - {known_key(Fault) for Fault in Faults})
    if Known:
        print(f"{len(Faults) - len(New)} known differences ({os.path.relpath(Options.known)}) still occur")
    print("\n".join(report(New, Here)))
    if Mended:
        print(f"{len(Mended)} known differences no longer occur (take their rows out of {os.path.relpath(Options.known)}):")
        print("\n".join("  " + "  ".join(Row) for Row in Mended))
    if Unused:
        # Not a fault: a row outlives its last use until the record is next written.
        print(f"note: {len(Unused)} in the record no longer used by Source/:")
        print("\n".join(Unused))
    Count = len(New) + len(Mended) + len(Errors)
    print(f"{Used} engine declarations used, {len(Faults)} differences, {len(Faults) - len(New)} of them known, "
          f"{Count} faults")
    return 1 if Count else 0


if __name__ == "__main__":
    sys.exit(main())
