#!/usr/bin/env python3
"""Checks the properties, structures and enumerations of the engine catalogue against the 5.6.0 headers.

Platform/Config/EngineCatalogue.txt declares, as data, engine types that node text names: the properties of classes
and structures (Property lines with their Flags and Meta lines), structures' own flags and metadata, enumerations'
values (Value lines with their numbers and metadata). This tool reads those blocks (not Function or Delegate blocks),
finds each type's declaration in the 5.6.0 headers of a bare git mirror of the engine (USTRUCT, UCLASS or UENUM and
the C++ name, under Engine/Source and Engine/Plugins), and reads what the header tool would make of it:

  - a UPROPERTY's C++ type as the catalogue's type word (float and double, int32, uint8 bit fields as bool,
    TEnumAsByte, TObjectPtr and raw pointers, TSubclassOf, soft and weak pointers, TArray, TSet, TMap, FName,
    FString, FText, structures, enumerations, delegates, interfaces);
  - its specifiers as the catalogue's Flags words (EditAnywhere is Edit, BlueprintReadOnly is BlueprintVisible and
    BlueprintReadOnly, VisibleAnywhere is Edit and EditConst, a protected member is Protected, ...);
  - the metadata that shapes pins (Category, DisplayName, EditCondition, MakeStructureDefaultValue, ...): each such
    key is compared both ways; any other key the catalogue gives must be in the header (ToolTip, which the header tool
    takes from comments, excepted);
  - an in-class default initialiser, only where the catalogue records Default=;
  - a structure's super structure, Immutable/Atomic and BlueprintType, HasNativeMake, HasNativeBreak; a class's super
    class, Abstract, MinimalAPI, BlueprintType and IsBlueprintBase;
  - an enumeration's form (Regular, Namespaced, EnumClass), values in order, explicit numbers, each value's
    DisplayName and Hidden, and BlueprintType.

It prints one line per difference, "Type.Member: what: catalogue X, 5.6.0 Y", then the Blueprint-visible members
5.6.0 declares on a catalogued type that the catalogue lacks (a structure's Break and Make nodes have one pin per
member, in the members' order, so a structure's missing members and members out of order are differences too; a
class's properties that the stand-in declares in C++ with AddNativeProperty count as present). Types the stand-in
defines in C++ (IMPLEMENT_INTRINSIC_STRUCT, IMPLEMENT_INTRINSIC_ENUM) take no catalogue members and are not checked.

A developer's tool: the engine mirror is not on the build machines, so CI never runs it.

Usage: check-catalogue-types.py GIT_DIR [--catalogue FILE] [--type NAME ...] [--summary]
  GIT_DIR      the bare git directory of the engine mirror (its HEAD is 5.6.0)
  --catalogue  the catalogue (default: Platform/Config/EngineCatalogue.txt)
  --type       check only these catalogue types (by their catalogue names)
  --summary    print the counts of differences by kind after the lines
Exits 1 when there is any difference.
"""

import argparse
import collections
import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ in scripts/
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine_headers  # noqa: E402
from engine_headers import matching, split_top, unquote  # noqa: E402

Root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Metadata that shapes a member's pins or whether a node offers it, compared both ways.
PinMetaKeys = {"Category", "DisplayName", "EditCondition", "EditConditionHides", "InlineEditConditionToggle",
               "MakeStructureDefaultValue", "ExposeOnSpawn", "BlueprintGetter", "BlueprintSetter", "AllowPrivateAccess",
               "DeprecatedProperty", "DeprecationMessage", "BlueprintProtected", "NeverAsPin", "PinShownByDefault",
               "AlwaysAsPin", "PinHiddenByDefault", "BlueprintCompilerGeneratedDefaults"}
# Metadata the header tool makes from comments, not from the declaration.
CommentMetaKeys = {"ToolTip", "Comment", "ShortToolTip"}
# Metadata keys are names, which ignore case: "displayname" is DisplayName.
CanonicalMetaKeys = {Key.lower(): Key for Key in PinMetaKeys | CommentMetaKeys | {
    "BlueprintType", "NotBlueprintType", "IsBlueprintBase", "BlueprintInternalUseOnly", "HasNativeMake", "HasNativeBreak",
    "DisableSplitPin", "Hidden", "Bitflags", "UseEnumValuesAsMaskValuesInEditor", "FriendlyName"}}


def canonical_key(Key):
    return CanonicalMetaKeys.get(Key.strip().lower(), Key.strip())

# The Flags words the catalogue's loader knows for a property, and the specifiers that set them (the header tool's
# property member specifiers, EpicGames.UHT/Specifiers/UhtPropertyMemberSpecifiers.cs).
SpecifierFlags = {
    "editanywhere": {"Edit"},
    "editinstanceonly": {"Edit", "DisableEditOnTemplate"},
    "editdefaultsonly": {"Edit", "DisableEditOnInstance"},
    "visibleanywhere": {"Edit", "EditConst"},
    "visibleinstanceonly": {"Edit", "EditConst", "DisableEditOnTemplate"},
    "visibledefaultsonly": {"Edit", "EditConst", "DisableEditOnInstance"},
    "blueprintreadwrite": {"BlueprintVisible"},
    "blueprintreadonly": {"BlueprintVisible", "BlueprintReadOnly"},
    "blueprintsetter": {"BlueprintVisible"},
    "blueprintgetter": {"BlueprintVisible"},
    "config": {"Config"},
    "globalconfig": {"Config"},
    "transient": {"Transient"},
    "export": {"ExportObject"},
    "noclear": {"NoClear"},
    "replicated": {"Net"},
    "replicatedusing": {"Net", "RepNotify"},
    "interp": {"Edit", "BlueprintVisible", "Interp"},
    "instanced": {"ExportObject", "InstancedReference"},
    "blueprintassignable": {"BlueprintAssignable"},
    "blueprintcallable": {"BlueprintCallable"},
    "simpledisplay": {"SimpleDisplay"},
    "advanceddisplay": {"AdvancedDisplay"},
    "savegame": {"SaveGame"},
}
# Property specifiers that set metadata of their own name and value.
MetaSpecifiers = {"blueprintsetter": "BlueprintSetter", "blueprintgetter": "BlueprintGetter"}

# FLargeWorldCoordinatesReal is double (the header tool's own alias); "int" is int32 to it.
IntegerWords = {"bool": "bool", "uint8": "byte", "int32": "int", "int": "int", "int64": "int64", "uint32": "uint32",
                "uint64": "uint64", "int8": "int8", "int16": "int16", "uint16": "uint16", "float": "float",
                "double": "double", "FLargeWorldCoordinatesReal": "double", "FName": "name", "FString": "string",
                "FText": "text"}
PointerTemplates = {"TObjectPtr": "object", "TSubclassOf": "class", "TSoftObjectPtr": "softobject",
                    "TSoftClassPtr": "softclass", "TWeakObjectPtr": "weakobject", "TScriptInterface": "interface"}
ContainerTemplates = {"TArray": "array", "TSet": "set", "TMap": "map"}


# ---------------------------------------------------------------------------------------------------------------
# The catalogue

Type = collections.namedtuple("Type", "kind name super words flags meta members line")
Member = collections.namedtuple("Member", "name type flags default meta attributes line")


def read_meta(Text):
    """The key and value of a Meta line's text ("Key", "Key=", "Key=value" or "Key=\"quoted value\"")."""
    Key, _, Value = Text.partition("=")
    Value = Value.strip()
    if Value.startswith('"') and Value.endswith('"') and len(Value) >= 2:
        Value = Value[1:-1].replace('\\"', '"').replace("\\\\", "\\")
    return Key.strip(), Value


def split_attributes(Words):
    """Words of a line without its Key=value attributes, and the attributes."""
    Plain, Attributes = [], {}
    for Word in Words:
        if "=" in Word:
            Key, Value = read_meta(Word)
            Attributes[Key] = Value
        else:
            Plain.append(Word)
    return Plain, Attributes


def read_catalogue(Path):
    """The Class, Struct and Enum blocks of the catalogue, with their Property and Value members."""
    Types, Current, Item, InFunction = [], None, None, False
    with open(Path) as Stream:
        for Number, Raw in enumerate(Stream, 1):
            Line = Raw.rstrip("\n")
            if not Line.strip() or Line.lstrip().startswith("#"):
                continue
            Indent = len(Line) - len(Line.lstrip(" "))
            Text = Line.strip()
            Keyword, _, Rest = Text.partition(" ")
            if Indent == 0:
                if Keyword in ("Class", "Struct", "Enum"):
                    Words, Attributes = split_attributes(Rest.split())
                    Super = Words[2] if len(Words) > 2 and Words[1] == ":" else None
                    Flags = set(filter(None, Attributes.get("Flags", "").split(",")))
                    Current = Type(Keyword, Words[0], Super, Words[1:], Flags, [], [], Number)
                    Types.append(Current)
                elif Keyword == "End":
                    Current = None
                elif Keyword in ("Delegate",):
                    Current = None
                Item, InFunction = None, False
                continue
            if Current is None:
                continue
            if Indent == 2:
                Item = None
                if InFunction:
                    InFunction = Keyword != "End"
                    continue
                if Keyword in ("Function", "Delegate"):
                    InFunction = True
                elif Keyword == "Meta":
                    Current.meta.append(read_meta(Rest))
                elif Keyword == "Property":
                    Head, _, Default = Rest.partition(" Default=")
                    Words, Attributes = split_attributes(Head.split())
                    Flags = set(filter(None, Attributes.get("Flags", "").split(",")))
                    Item = Member(Words[0], Words[1], Flags, Default.strip() if " Default=" in Rest else None, [],
                                  Attributes, Number)
                    Current.members.append(Item)
                elif Keyword == "Value":
                    Words, Attributes = split_attributes(Rest.split())
                    Item = Member(Words[0], Words[1] if len(Words) > 1 else None, set(), None, [], Attributes, Number)
                    Current.members.append(Item)
            elif Indent >= 4 and Item is not None and not InFunction and Keyword == "Meta":
                Item.meta.append(read_meta(Rest))
    return Types


def native_properties():
    """The properties the stand-in's C++ classes declare with AddNativeProperty, by class name without prefix."""
    Pattern = re.compile(r'AddNativeProperty\(\s*\w+\s*,\s*TEXT\("(\w+)"\)\s*,\s*&[UA](\w+)::')
    Found = collections.defaultdict(set)
    for Folder, _Dirs, Files in os.walk(os.path.join(Root, "Platform")):
        for File in Files:
            if File.endswith((".cpp", ".h")):
                with open(os.path.join(Folder, File), errors="replace") as Stream:
                    for Name, Class in Pattern.findall(Stream.read()):
                        Found[Class].add(Name)
    return Found


# ---------------------------------------------------------------------------------------------------------------
# The engine's headers

class Engine:
    """Reads the engine's headers from the bare git mirror, each once."""

    def __init__(self, GitDir):
        self.GitDir = GitDir
        self.Files = {}

    def git(self, *Arguments):
        return engine_headers.git(self.GitDir, *Arguments)

    def show(self, Path):
        if Path not in self.Files:
            self.Files[Path] = strip_preprocessor(engine_headers.strip_comments(self.git("show", "HEAD:" + Path)))
        return self.Files[Path]

    def find_declarations(self, CppNames):
        """Where each name is declared as a struct, class, enum or namespace in a header: name -> [(path, line)]."""
        Found = collections.defaultdict(list)
        Names = sorted(CppNames)
        for Start in range(0, len(Names), 400):
            Alternation = "|".join(Names[Start:Start + 400])
            Pattern = (r"^\s*(struct|class|enum|enum class|namespace)\s+(alignas\([^)]*\)\s+|\[\[\w+\]\]\s+)?(\w+_API\s+)?"
                       r"(" + Alternation + r")\b")
            Output = self.git("grep", "-n", "-E", "-e", Pattern, "HEAD", "--", "Engine/Source/*.h",
                              "Engine/Plugins/*.h")
            for Line in Output.splitlines():
                Match = re.match(r"HEAD:([^:]+):(\d+):(.*)$", Line)
                if not Match:
                    continue
                Name = re.search(r"(?:struct|class|enum\s+class|enum|namespace)\s+(?:alignas\([^)]*\)\s+|\[\[\w+\]\]\s+)?(?:\w+_API\s+)?(\w+)",
                                 Match.group(3))
                if Name and Name.group(1) in CppNames and not Match.group(3).rstrip().endswith(";"):
                    Found[Name.group(1)].append((Match.group(1), int(Match.group(2))))
        return Found


def strip_preprocessor(Text):
    """The text without preprocessor lines, keeping one branch of each conditional, line by line: the #else of
    "#if CPP" and "#if 0" (the header tool's branch), the first branch of any other (an editor build's)."""
    Lines = []
    Levels = []  # per open #if: [skipping, a branch was taken]
    for Line in Text.split("\n"):
        Directive = Line.strip()
        Word = re.match(r"#\s*(\w*)", Directive)
        Word = Word.group(1) if Word else ""
        if Word.startswith("if"):
            Skipping = Directive in ("#if CPP", "#if 0", "#ifdef CPP")
            Levels.append([Skipping, not Skipping])
        elif Word.startswith("el") and Levels:
            Level = Levels[-1]
            Level[0] = Level[1] or (Word == "elif" and re.match(r"#\s*elif\s+(0|CPP)\s*$", Directive) is not None)
            Level[1] = Level[1] or not Level[0]
        elif Word == "endif" and Levels:
            Levels.pop()
        Lines.append("" if Directive.startswith("#") or any(Level[0] for Level in Levels) else Line)
    return "\n".join(Lines)


def line_offset(Text, LineNumber):
    return sum(len(Line) + 1 for Line in Text.split("\n")[:LineNumber - 1])


def macro_before(Text, Offset):
    """The U-macro (USTRUCT, UCLASS, UINTERFACE, UENUM) and its arguments right before a declaration, or None."""
    Before = Text[:Offset].rstrip()
    if not Before.endswith(")"):
        return None
    Depth, Index = 0, len(Before) - 1
    while Index >= 0:
        if Before[Index] == ")":
            Depth += 1
        elif Before[Index] == "(":
            Depth -= 1
            if Depth == 0:
                break
        Index -= 1
    Match = re.search(r"(USTRUCT|UCLASS|UINTERFACE|UENUM)\s*$", Before[:Index])
    return (Match.group(1), Before[Index + 1:-1]) if Match else None


def parse_specifiers(Text):
    """A U-macro's specifiers: (lowercase specifier -> value), metadata (key -> value). The metadata includes what the
    header tool's default specifiers set, in their order (EpicGames.UHT/Specifiers/UhtDefaultSpecifiers.cs)."""
    Specifiers, Meta = {}, {}
    for Part in split_top(Text):
        Key, Equals, Value = Part.partition("=")
        Key = Key.strip()
        Lower = Key.lower()
        if Lower == "meta":
            Inner = Value.strip()
            Inner = Inner[1:-1] if Inner.startswith("(") else Inner
            for Entry in split_top(Inner):
                MetaKey, MetaEquals, MetaValue = Entry.partition("=")
                Meta[canonical_key(MetaKey)] = unquote(MetaValue) if MetaEquals else ""
            continue
        Specifiers[Lower] = unquote(Value) if Equals else None
        if Lower in ("displayname", "friendlyname", "category"):
            Meta[{"displayname": "DisplayName", "friendlyname": "FriendlyName", "category": "Category"}[Lower]] = \
                unquote(Value)
        elif Lower == "blueprintinternaluseonly":
            Meta.update(BlueprintInternalUseOnly="true", BlueprintType="true")
        elif Lower == "blueprinttype":
            Meta["BlueprintType"] = "true"
        elif Lower == "notblueprinttype":
            Meta["NotBlueprintType"] = "true"
            Meta.pop("BlueprintType", None)
        elif Lower == "blueprintable":
            Meta.update(IsBlueprintBase="true", BlueprintType="true")
        elif Lower == "notblueprintable":
            Meta["IsBlueprintBase"] = "false"
            Meta.pop("BlueprintType", None)
    return Specifiers, Meta


EngineProperty = collections.namedtuple("EngineProperty", "name cpp_type bits default flags meta")
EngineValue = collections.namedtuple("EngineValue", "name number meta")
EngineType = collections.namedtuple("EngineType", "kind cpp_name path super specifiers meta form members")


def find_type(Engine, Candidates, Package):
    """The declaration a U-macro marks, preferring the catalogue package's module."""
    Module = Package.rsplit("/", 1)[-1]
    Ranked = sorted(Candidates, key=lambda Place: (f"/{Module}/" not in Place[0], "/Runtime/" not in Place[0],
                                                   Place[0]))
    for Path, Line in Ranked:
        Text = Engine.show(Path)
        Offset = line_offset(Text, Line)
        Macro = macro_before(Text, Offset)
        if Macro:
            return Path, Text, Offset, Macro
    return None


def parse_type(Engine, CppName, Candidates, Package):
    Found = find_type(Engine, Candidates, Package)
    if not Found:
        return None
    Path, Text, Offset, (Macro, Arguments) = Found
    Specifiers, Meta = parse_specifiers(Arguments)
    Open = Text.index("{", Offset)
    Head = Text[Offset:Open]
    Close = matching(Text, Open, "{", "}")
    Body = Text[Open + 1:Close - 1]
    if Macro == "UENUM":
        return parse_enum(CppName, Path, Head, Body, Specifiers, Meta)
    Super = re.search(r":\s*(?:public|protected|private)?\s*([\w:]+)", Head)
    Members = parse_properties(Body, DefaultAccess="private" if Head.lstrip().startswith("class") else "public")
    return EngineType(Macro, CppName, Path, Super.group(1) if Super else None, Specifiers, Meta, None, Members)


def parse_properties(Body, DefaultAccess):
    """The UPROPERTY members of a class or structure body, in order, with their access."""
    Members, Depth, Index, Access = [], 0, 0, DefaultAccess
    while Index < len(Body):
        Char = Body[Index]
        if Char == '"':
            Index = string_end(Body, Index)
            continue
        if Char in "{(":
            Depth += 1
        elif Char in "})":
            Depth -= 1
        elif Depth == 0:
            Access_ = re.match(r"(public|protected|private)\s*:(?!:)", Body[Index:])
            if Access_ and (Index == 0 or not (Body[Index - 1].isalnum() or Body[Index - 1] == "_")):
                Access = Access_.group(1)
                Index += Access_.end()
                continue
            if Body.startswith("UPROPERTY", Index) and not (Body[Index - 1].isalnum() or Body[Index - 1] == "_"):
                Open = Body.index("(", Index)
                Close = matching(Body, Open, "(", ")")
                End = declaration_end(Body, Close)
                Members.append(parse_property(Body[Open + 1:Close - 1], Body[Close:End], Access))
                Index = End + 1
                continue
        Index += 1
    return Members


def string_end(Text, Start):
    """The index after the string literal that starts at Start."""
    Index = Start + 1
    while Index < len(Text) and Text[Index] != '"':
        Index += 2 if Text[Index] == "\\" else 1
    return Index + 1


def declaration_end(Body, Start):
    """The index of the ";" that ends a member declaration (outside brackets)."""
    Depth, Index = 0, Start
    while Index < len(Body):
        Char = Body[Index]
        if Char in "({[":
            Depth += 1
        elif Char in ")}]":
            Depth -= 1
        elif Char == ";" and Depth == 0:
            return Index
        Index += 1
    return len(Body)


def parse_property(SpecifierText, Declaration, Access):
    Specifiers, Meta = parse_specifiers(SpecifierText)
    Declaration = " ".join(Declaration.split())
    Declaration = re.sub(r"\bUE_DEPRECATED\w*\([^)]*\)\s*", "", Declaration)
    Default = None
    Initialiser = re.search(r"(=|\{)(.*)$", Declaration)
    if Initialiser and not re.search(r"<[^>]*$", Declaration[:Initialiser.start()]):
        Default = Initialiser.group(2).rstrip("}").strip() if Initialiser.group(1) == "{" else Initialiser.group(2).strip()
        Declaration = Declaration[:Initialiser.start()].strip()
    Bits = None
    BitField = re.search(r"^(.*\w)\s*:\s*(\d+)$", Declaration)
    if BitField:
        Declaration, Bits = BitField.group(1), int(BitField.group(2))
    Array = re.search(r"\[([^\]]*)\]$", Declaration)
    if Array:
        Declaration = Declaration[:Array.start()].strip()
    Name = re.search(r"(\w+)$", Declaration).group(1)
    CppType = Declaration[:-len(Name)].strip()
    Flags = set()
    for Specifier in Specifiers:
        Flags |= SpecifierFlags.get(Specifier, set())
    if "blueprintgetter" in Specifiers and not ({"blueprintsetter", "blueprintreadwrite"} & set(Specifiers)):
        Flags.add("BlueprintReadOnly")
    if "ExposeOnSpawn" in Meta:
        Flags.add("ExposeOnSpawn")
    if Access == "protected":
        Flags.add("Protected")
    if says_wrapper(CppType):
        Flags.add("UObjectWrapper")
    if "_DEPRECATED" in Name:
        Flags.add("Deprecated")
        Name = Name[:Name.index("_DEPRECATED")]
    for Specifier, Key in MetaSpecifiers.items():
        if Specifier in Specifiers and Specifiers[Specifier] is not None:
            Meta.setdefault(Key, Specifiers[Specifier])
    if Array:
        CppType += f"[{Array.group(1)}]"
    return EngineProperty(Name, CppType, Bits, Default, Flags, Meta)


def parse_enum(CppName, Path, Head, Body, Specifiers, Meta):
    """An enumeration's form and values. A namespaced one's body holds "enum Type { ... }"."""
    Form = "EnumClass" if re.search(r"\benum\s+class\b", Head) else "Regular"
    if Head.lstrip().startswith("namespace"):
        Form = "Namespaced"
        Inner = Body.index("{")
        Body = Body[Inner + 1:matching(Body, Inner, "{", "}") - 1]
    Values, Next, Known = [], 0, {}
    for Entry in split_top(Body):
        Entry = Entry.strip()
        if not Entry:
            continue
        ValueMeta = {}
        Umeta = re.search(r"UMETA\s*\((.*)\)\s*$", Entry, re.S)
        if Umeta:
            # UMETA holds metadata only: each Key or Key=Value.
            for Part in split_top(Umeta.group(1)):
                Key, Equals, Value = Part.partition("=")
                ValueMeta[canonical_key(Key)] = unquote(Value) if Equals else ""
            Entry = Entry[:Umeta.start()].strip()
        Name, Equals, Expression = Entry.partition("=")
        Name = Name.strip()
        if not re.fullmatch(r"\w+", Name):
            continue
        Number = evaluate(Expression.strip(), Known) if Equals else Next
        Known[Name] = Number
        Values.append(EngineValue(Name, Number, ValueMeta))
        Next = (Number if Number is not None else 0) + 1
    return EngineType("UENUM", CppName, Path, None, Specifiers, Meta, Form, Values)


def evaluate(Expression, Known):
    """The value of an enumerator's initialiser (numbers, earlier enumerators, casts, shifts and bitwise operators)."""
    Text = re.sub(r"\b(?:static_cast\s*<[^>]*>|uint8|int32|uint32|int64|uint64)\s*\(", "(", Expression)
    Text = re.sub(r"\b\w+::", "", Text)
    Text = re.sub(r"\b(0x[0-9a-fA-F]+|\d+)[uUlL]*\b", r"\1", Text)
    Text = re.sub(r"[A-Za-z_]\w*", lambda Match: str(Known[Match.group(0)]) if Match.group(0) in Known else "?",
                  Text)
    if "?" in Text or not re.fullmatch(r"[\s\d xa-fA-F()|&<>~+\-*]+", Text):
        return None
    try:
        return eval(Text, {"__builtins__": {}})
    except (SyntaxError, TypeError, ValueError):
        return None


# ---------------------------------------------------------------------------------------------------------------
# Mapping C++ to the catalogue's words

def split_template(Text):
    """"TArray<FName>" as ("TArray", ["FName"]); a plain type as (type, None)."""
    Match = re.fullmatch(r"([\w:]+)\s*<(.*)>", Text.strip())
    if not Match:
        return Text.strip(), None
    return Match.group(1), split_top(Match.group(2), Angles=True)


def plain_name(Name):
    """A C++ type name without its F/U/A/I prefix, as the catalogue names the type."""
    Name = Name.strip().replace("class ", "").replace("struct ", "").strip()
    return Name[1:] if re.match(r"[FUAI][A-Z0-9]", Name) else Name


def catalogue_word(CppType, Bits, Delegates):
    """The catalogue's type word for a C++ member type, as the header tool would reflect it."""
    Text = re.sub(r"\b(const|mutable|class|struct|enum|volatile)\s+", "", CppType).strip()
    if Bits is not None:
        return "bool"
    if Text.endswith("]"):
        return "fixed array " + Text
    if Text.endswith("*"):
        Inner = Text[:-1].strip()
        return "class:Object" if Inner == "UClass" else "object:" + plain_name(Inner)
    if Text in IntegerWords:
        return IntegerWords[Text]
    Base, Arguments = split_template(Text)
    if Arguments is not None:
        if Base == "TEnumAsByte":
            return "enum:" + re.sub(r"::Type$", "", Arguments[0].strip())
        if Base in PointerTemplates:
            Target = Arguments[0].strip().rstrip("*").strip()
            if Base == "TObjectPtr" and Target == "UClass":
                return "class:Object"
            return PointerTemplates[Base] + ":" + plain_name(Target)
        if Base in ContainerTemplates:
            Words = [catalogue_word(Argument, None, Delegates) for Argument in Arguments[:2 if Base == "TMap" else 1]]
            return f"{ContainerTemplates[Base]}<{','.join(Words)}>"
        return "template " + Text
    if Text in Delegates:
        return Delegates[Text] + ":" + plain_name(Text)
    if re.match(r"E[A-Z]", Text) or "::" in Text:
        return "enumclass:" + Text
    return "struct:" + plain_name(Text)


def says_wrapper(CppType):
    """Whether a member's line must say UObjectWrapper: a TObjectPtr, or a TSubclassOf<UObject> (the element of an array
    or set, a map's value). The catalogue's loader marks the other wrapper types from their type words."""
    Text = re.sub(r"\b(const|mutable|class|struct)\s+", "", CppType).strip()
    Base, Arguments = split_template(Text)
    if Arguments is not None and Base in ("TArray", "TSet", "TMap"):
        Base, Arguments = split_template(Arguments[-1 if Base == "TMap" else 0].strip())
    if Arguments is None:
        return False
    Target = Arguments[0].strip().rstrip("*").strip()
    return Base == "TObjectPtr" or (Base == "TSubclassOf" and Target == "UObject")


def delegate_kinds(Text):
    """The delegate types a header declares, by C++ name: delegate, multicastdelegate or sparsedelegate."""
    Kinds = {}
    for Macro, Name in re.findall(r"\bDECLARE_DYNAMIC_(\w+?)\s*\(\s*(\w+)", Text):
        if "SPARSE" in Macro:
            Kinds[Name] = "sparsedelegate"
        elif "MULTICAST" in Macro:
            Kinds[Name] = "multicastdelegate"
        else:
            Kinds[Name] = "delegate"
    return Kinds


# ---------------------------------------------------------------------------------------------------------------
# Comparing

def flags_text(Flags):
    return ",".join(sorted(Flags)) or "(none)"


def normalise_default(Text):
    """A default's text in one form: numbers without a float suffix or trailing zeros, booleans as true/false."""
    Text = Text.strip().strip('"')
    Text = re.sub(r"^TEXT\(\"(.*)\"\)$", r"\1", Text)
    Text = re.sub(r"^\w+::", "", Text)
    if Text.lower() in ("true", "false"):
        return Text.lower()
    Number = re.fullmatch(r"([+-]?\d*\.?\d*(?:e[+-]?\d+)?)f?", Text, re.I)
    if Number and Number.group(1) not in ("", ".", "+", "-"):
        Value = float(Number.group(1))
        return repr(int(Value)) if Value == int(Value) else repr(Value)
    return Text


def is_literal(Default):
    """Whether an initialiser is a number, a boolean or a string, which this tool can compare."""
    return re.fullmatch(r'[+-]?[\d.]+(e[+-]?\d+)?f?|true|false|"[^"]*"|TEXT\("[^"]*"\)', Default.strip(), re.I) is not None


def compare_meta(Where, CatalogueMeta, EngineMeta, Out):
    Catalogue = {canonical_key(Key): Value for Key, Value in CatalogueMeta}
    for Key in sorted(set(Catalogue) | set(EngineMeta)):
        if Key in CommentMetaKeys:
            continue
        InCatalogue, InEngine = Key in Catalogue, Key in EngineMeta
        if Key not in PinMetaKeys and not InCatalogue:
            continue
        if InCatalogue and InEngine and Catalogue[Key] == EngineMeta[Key]:
            continue
        if InCatalogue and InEngine and Key not in PinMetaKeys:
            continue
        Out.append((Where, f"meta {Key}", repr(Catalogue[Key]) if InCatalogue else "(none)",
                    repr(EngineMeta[Key]) if InEngine else "(none)"))


def without_packages(Word):
    """A catalogue type word with its targets' package paths left out ("object:/Script/X.Y" is "object:Y")."""
    return re.sub(r"/Script/\w+\.", "", Word)


def compare_property(TypeName, Member, Property, Delegates, Out):
    Where = f"{TypeName}.{Member.name}"
    Word = catalogue_word(Property.cpp_type, Property.bits, Delegates)
    if Word != without_packages(Member.type) and not (Word.startswith("struct:") and Member.type.endswith("delegate:" + Word[7:])):
        Out.append((Where, "type", Member.type, f"{Word} ({Property.cpp_type})"))
    if Member.flags != Property.flags:
        Out.append((Where, "flags", flags_text(Member.flags), flags_text(Property.flags)))
    compare_meta(Where, Member.meta, Property.meta, Out)
    if Member.default is not None and Property.default is not None and is_literal(Property.default):
        if normalise_default(Member.default) != normalise_default(Property.default):
            Out.append((Where, "default", Member.default, Property.default))


def compare_members(Type, Engine_, Delegates, Native, Out, Missing):
    Properties = {Property.name: Property for Property in Engine_.members}
    Order = [Property.name for Property in Engine_.members]
    Present = []
    for Member in Type.members:
        Property = Properties.get(Member.name)
        if Property is None:
            Out.append((f"{Type.name}.{Member.name}", "member", "declared", "not a UPROPERTY of " + Engine_.cpp_name))
            continue
        Present.append(Member.name)
        compare_property(Type.name, Member, Property, Delegates, Out)
    if Type.kind == "Struct" and Present != sorted(Present, key=Order.index):
        Out.append((Type.name, "member order", " ".join(Present), " ".join(sorted(Present, key=Order.index))))
    Have = set(Present) | Native.get(Type.name, set())
    for Property in Engine_.members:
        if Property.name in Have or "Deprecated" in Property.flags:
            continue
        if Property.flags & {"BlueprintVisible", "BlueprintAssignable"}:
            After = Order[:Order.index(Property.name)]
            Previous = next((Name for Name in reversed(After) if Name in Have), None)
            Missing.append((Type.name, Property.name, catalogue_word(Property.cpp_type, Property.bits, Delegates),
                            flags_text(Property.flags), Previous))


def compare_struct_head(Type, Engine_, Out):
    Specifiers, Meta = Engine_.specifiers, dict(Engine_.meta)
    # Immutable is atomic too, in the header tool and in the catalogue's loader.
    Flags = {"Immutable"} if "immutable" in Specifiers else {"Atomic"} if "atomic" in Specifiers else set()
    if Type.flags != Flags:
        Out.append((Type.name, "struct flags", flags_text(Type.flags), flags_text(Flags)))
    Super = plain_name(Engine_.super) if Engine_.super else None
    if Super != Type.super:
        Out.append((Type.name, "super", Type.super or "(none)", Super or "(none)"))
    compare_head_meta(Type, Meta, {"BlueprintType", "HasNativeMake", "HasNativeBreak", "BlueprintInternalUseOnly",
                                   "DisableSplitPin"}, Out)


def compare_class_head(Type, Engine_, Out):
    Specifiers, Meta = Engine_.specifiers, dict(Engine_.meta)
    Flags = {Word for Word, Specifier in (("Abstract", "abstract"), ("MinimalAPI", "minimalapi"))
             if Specifier in Specifiers}
    Compared = Type.flags & {"Abstract", "MinimalAPI"}
    if Compared != Flags:
        Out.append((Type.name, "class flags", flags_text(Compared), flags_text(Flags)))
    Super = plain_name(Engine_.super) if Engine_.super else None
    if Super != Type.super:
        Out.append((Type.name, "super", Type.super or "(none)", Super or "(none)"))
    compare_head_meta(Type, Meta, {"BlueprintType", "IsBlueprintBase", "NotBlueprintType"}, Out, Inherited=True)


def compare_head_meta(Type, EngineMeta, Keys, Out, Inherited=False):
    """A type's own metadata of the given keys. A class's BlueprintType and IsBlueprintBase also come from its super
    classes, so there only what the header says is compared."""
    Catalogue = {canonical_key(Key): Value for Key, Value in Type.meta}
    for Key in sorted(Keys):
        InCatalogue, InEngine = Key in Catalogue, Key in EngineMeta
        if Inherited and not InEngine:
            continue
        if InCatalogue != InEngine or (InEngine and Catalogue[Key] != EngineMeta[Key]):
            Out.append((Type.name, f"meta {Key}", repr(Catalogue[Key]) if InCatalogue else "(none)",
                        repr(EngineMeta[Key]) if InEngine else "(none)"))


def compare_enum(Type, Engine_, Out):
    Form = Type.words[0] if Type.words else "Regular"
    if Form != Engine_.form:
        Out.append((Type.name, "form", Form, Engine_.form))
    compare_head_meta(Type, dict(Engine_.meta), {"BlueprintType", "Bitflags", "UseEnumValuesAsMaskValuesInEditor"}, Out)
    Values = {Value.name: Value for Value in Engine_.members}
    Names = [Member.name for Member in Type.members]
    EngineNames = [Value.name for Value in Engine_.members]
    if Names != EngineNames:
        Out.append((Type.name, "values", " ".join(Names), " ".join(EngineNames)))
    Next = 0
    for Member in Type.members:
        Number = int(Member.type) if Member.type is not None else Next
        Next = Number + 1
        Value = Values.get(Member.name)
        if Value is None:
            continue
        Where = f"{Type.name}.{Member.name}"
        if Value.number is not None and Value.number != Number:
            Out.append((Where, "number", str(Number), str(Value.number)))
        Catalogue = {canonical_key(Key): Value for Key, Value in list(Member.meta) + list(Member.attributes.items())}
        for Key in ("DisplayName", "Hidden"):
            if Catalogue.get(Key) != Value.meta.get(Key):
                Out.append((Where, f"meta {Key}", repr(Catalogue[Key]) if Key in Catalogue else "(none)",
                            repr(Value.meta[Key]) if Key in Value.meta else "(none)"))


def intrinsic_types():
    """The catalogue names of the structures and enumerations the stand-in defines in C++."""
    Pattern = re.compile(r"IMPLEMENT_INTRINSIC_STRUCT\(\s*F(\w+)|IMPLEMENT_INTRINSIC_ENUM\([^,]+,[^,]+,\s*\"(\w+)\"")
    Found = set()
    for Folder, _Dirs, Files in os.walk(os.path.join(Root, "Platform")):
        for File in Files:
            if File.endswith(".cpp"):
                with open(os.path.join(Folder, File), errors="replace") as Stream:
                    for Struct, Enum in Pattern.findall(Stream.read()):
                        Found.add(Struct or Enum)
    return Found


def cpp_names(Type):
    if Type.kind == "Struct":
        return ["F" + Type.name]
    if Type.kind == "Class":
        return ["U" + Type.name, "A" + Type.name]
    return [Type.name]


def package_of(Path, Types):
    """Each catalogue type's package, by the Package lines above it."""
    Packages, Current = {}, "/Script/Engine"
    Lines = {Type.line: Type for Type in Types}
    with open(Path) as Stream:
        for Number, Line in enumerate(Stream, 1):
            if Line.startswith("Package "):
                Current = Line.split()[1]
            elif Number in Lines:
                Packages[Lines[Number].name] = Current
    return Packages


def find_delegate(Mirror, CppName):
    """A delegate type declared in another header."""
    Output = Mirror.git("grep", "-h", "-E", r"DECLARE_DYNAMIC_\w*\(\s*" + CppName + r"\b", "HEAD", "--",
                        "Engine/Source/*.h", "Engine/Plugins/*.h")
    return delegate_kinds(Output)


def main():
    Parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    Parser.add_argument("git_dir")
    Parser.add_argument("--catalogue", default=os.path.join(Root, "Platform", "Config", "EngineCatalogue.txt"))
    Parser.add_argument("--type", nargs="*")
    Parser.add_argument("--summary", action="store_true")
    Arguments = Parser.parse_args()

    Types = read_catalogue(Arguments.catalogue)
    Packages = package_of(Arguments.catalogue, Types)
    Intrinsic = intrinsic_types()
    Types = [Type for Type in Types if not (Type.kind != "Class" and Type.name in Intrinsic)]
    if Arguments.type:
        Types = [Type for Type in Types if Type.name in Arguments.type]
    Mirror = Engine(Arguments.git_dir)
    Declarations = Mirror.find_declarations({Name for Type in Types for Name in cpp_names(Type)})
    Native = native_properties()
    Out, Missing, NotFound = [], [], []
    for Type in Types:
        Candidates = [Place for Name in cpp_names(Type) for Place in Declarations.get(Name, [])]
        CppName = next((Name for Name in cpp_names(Type) if Declarations.get(Name)), cpp_names(Type)[0])
        Engine_ = parse_type(Mirror, CppName, Candidates, Packages.get(Type.name, "/Script/Engine"))
        if Engine_ is None:
            NotFound.append(Type.name)
            continue
        if Type.kind == "Enum":
            compare_enum(Type, Engine_, Out)
            continue
        Delegates = delegate_kinds(Mirror.show(Engine_.path))
        for Member in Type.members:
            Word = Member.type.split(":", 1)
            if Word[0].endswith("delegate") and "F" + Word[1] not in Delegates:
                Delegates.update(find_delegate(Mirror, "F" + Word[1]))
        if Type.kind == "Struct":
            compare_struct_head(Type, Engine_, Out)
        else:
            compare_class_head(Type, Engine_, Out)
        compare_members(Type, Engine_, Delegates, Native, Out, Missing)
    for Where, What, Catalogue, Engine_ in Out:
        print(f"{Where}: {What}: catalogue {Catalogue}, 5.6.0 {Engine_}")
    for TypeName, Name, Word, Flags, Previous in Missing:
        print(f"{TypeName}.{Name}: missing: catalogue (none), 5.6.0 {Word} Flags={Flags}"
              f" (after {Previous or 'the first member'})")
    for Name in NotFound:
        print(f"{Name}: declaration: catalogue declared, 5.6.0 not found")
    if Arguments.summary:
        Counts = collections.Counter(What.split(" ")[0] if What.startswith("meta") else What for _W, What, _C, _E in Out)
        Counts["missing"] = len(Missing)
        Counts["not found"] = len(NotFound)
        print("summary: " + ", ".join(f"{Kind} {Count}" for Kind, Count in sorted(Counts.items())) +
              f"; total {len(Out) + len(Missing) + len(NotFound)}")
    return 1 if Out or Missing or NotFound else 0


if __name__ == "__main__":
    sys.exit(main())
