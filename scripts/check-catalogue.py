#!/usr/bin/env python3
"""Checks the Blueprint-callable functions of the engine catalogue against the 5.6.0 headers that declare them.

The catalogue (Platform/Config/EngineCatalogue.txt) declares, as data, the functions of the engine classes that call
nodes are made from. Each class's header is found in a bare git copy of the 5.6.0 engine (the first header under
Engine/Source or Engine/Plugins with a UCLASS or UINTERFACE before "class U<Name>" or "class A<Name>"), each UFUNCTION
of the class (or of its I class) is read from its declaration (specifiers, meta, UPARAM, the C++ signature with its
defaults), and each function the catalogue has is compared with what the header tool would record for it:

  - the parameters in order: name, keyword (Param; Out for a non-const reference; Ref for UPARAM(ref) or a const
    reference, the latter with ConstParm; a const FString& is a plain Param, as the header tool drops its const; a
    const between an object type and its '*' is no ConstParm), type word (float/double, int, byte, enum:/enumclass:,
    class:, softobject:, array<...>, ...), ConstParm, and the default in the header tool's form (floats "%f",
    FVector "x,y,z", FRotator "p,y,r", FVector2D "(X=,Y=)", FLinearColor "(R=,G=,B=,A=)", FColor "(R=,G=,B=,A=)",
    enums by their name, names "None", a struct's "S()" "()"), recorded only for functions that Blueprints or the
    console can call;
  - the return type;
  - the flags Static, Const, BlueprintCallable, BlueprintPure (after the header tool's rule that a const callable
    function with outputs is pure), BlueprintEvent, Event, Final, Public/Protected/Private, BlueprintAuthorityOnly,
    BlueprintCosmetic, Exec, EditorOnly and the Net flags;
  - the metadata that shapes pins (PinMetaKeys below, and a function's metadata named after a parameter, which the
    editor takes as that parameter's default), by value.
FUNC_HasDefaults is not compared: the header tool sets it for a struct parameter whose struct says HasDefaults, the
catalogue's loader for a parameter with a default; neither shapes a pin.

The mirror is not part of the build or of CI: this is a developer's tool, run by hand after editing the catalogue.

Usage: check-catalogue.py GIT_DIR [--catalogue FILE] [--missing] [--class NAME]
  GIT_DIR      the bare git directory of the 5.6.0 engine (read with git show / git grep at HEAD)
  --catalogue  the catalogue (default: Platform/Config/EngineCatalogue.txt)
  --missing    also list the BlueprintCallable/Pure functions 5.6.0 declares on a catalogued class that the catalogue
               lacks (without it they are counted for the classes that have catalogued functions)
  --class      check only this class (its name without prefix)
Prints one line per difference, "Class.Function (line N): what: catalogue <a> | 5.6.0 <b>", then notes on what could
not be checked (a class whose header was not found, a function the header does not declare as a UFUNCTION, a default or
type the checker cannot convert), then counts; exits 1 when there is any difference.
"""

import argparse
import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ in scripts/
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from engine_headers import git, matching, split_top, strip_comments, unquote  # noqa: E402

Root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

PinMetaKeys = ["AdvancedDisplay", "WorldContext", "DefaultToSelf", "HidePin", "AutoCreateRefTerm", "DeterminesOutputType",
               "DynamicOutputParam", "ExpandEnumAsExecs", "ExpandBoolAsExecs", "ArrayParm", "ArrayTypeDependentParams",
               "CallableWithoutWorldContext", "DisplayName", "CompactNodeTitle", "Latent", "LatentInfo", "NativeMakeFunc",
               "NativeBreakFunc", "DeprecatedFunction", "BlueprintInternalUseOnly", "BlueprintAutocast", "MapParam",
               "SetParam", "CustomStructureParam"]
# Keys whose value does not matter, only that the function has them.
PresenceMetaKeys = {"CallableWithoutWorldContext", "Latent", "NativeMakeFunc", "NativeBreakFunc", "DeprecatedFunction",
                    "BlueprintInternalUseOnly", "BlueprintAutocast"}
ComparedFlags = ["Static", "Const", "BlueprintCallable", "BlueprintPure", "BlueprintEvent", "Event", "Final", "Public",
                 "Protected", "Private", "BlueprintAuthorityOnly", "BlueprintCosmetic", "Exec", "EditorOnly", "Net",
                 "NetMulticast", "NetServer", "NetClient", "NetReliable"]
SimpleTypes = {"bool": "bool", "uint8": "byte", "int32": "int", "int": "int", "int64": "int64", "uint32": "uint32",
               "float": "float", "double": "double", "FName": "name", "FString": "string", "FText": "text"}
# Integer constants the header tool folds in a default (INDEX_NONE is -1 in CoreMiscDefines.h).
IntConstants = {"INDEX_NONE": -1, "MAX_int32": 2147483647}
FloatConstants = {"UE_SMALL_NUMBER": 1.e-8, "SMALL_NUMBER": 1.e-8, "UE_KINDA_SMALL_NUMBER": 1.e-4,
                  "KINDA_SMALL_NUMBER": 1.e-4, "UE_BIG_NUMBER": 3.4e+38, "BIG_NUMBER": 3.4e+38,
                  "UE_PI": 3.1415926535897932, "PI": 3.1415926535897932}


# ---------------------------------------------------------------------------------------------------------------------
# The catalogue

class CatalogueFunction:
    def __init__(self, ClassName, Name, Line):
        self.ClassName = ClassName
        self.Name = Name
        self.Line = Line
        self.Flags = set()
        self.ForcedImpure = False
        self.Meta = {}
        self.Params = []  # dicts: keyword, name, type, flags, default (None when absent), meta
        self.Return = None


def parse_meta_line(Text):
    Key, _, Value = Text.partition("=")
    return Key.strip(), unquote(Value.strip())


def parse_param_line(Keyword, Rest):
    """'Name type [Flags=...] [Default=to the end]' (a Return line has no name)."""
    Default = None
    Match = re.search(r"(^|\s)Default=", Rest)
    if Match:
        Default = Rest[Match.end():]
        Rest = Rest[:Match.start()]
    Words = Rest.split()
    Flags = set()
    Kept = []
    for Word in Words:
        if Word.startswith("Flags="):
            Flags = set(Word[len("Flags="):].split(","))
        else:
            Kept.append(Word)
    if Keyword == "Return":
        return {"keyword": Keyword, "name": "ReturnValue", "type": Kept[0], "flags": Flags, "default": Default, "meta": {}}
    return {"keyword": Keyword, "name": Kept[0], "type": Kept[1], "flags": Flags, "default": Default, "meta": {}}


def read_catalogue(Path):
    """The Function blocks of every Class block, by class name, and the catalogue's enumerations and delegates."""
    Classes = {}
    Enums = {}
    Delegates = {}
    ClassName = None
    Function = None
    LastParam = None
    with open(Path) as Stream:
        for Number, Raw in enumerate(Stream, 1):
            Line = Raw.rstrip("\n")
            Stripped = Line.strip()
            if not Stripped or Stripped.startswith("#"):
                continue
            Indent = len(Line) - len(Line.lstrip(" "))
            Words = Stripped.split()
            if Indent == 0:
                ClassName = None
                if Words[0] == "Class":
                    ClassName = Words[1]
                    Classes.setdefault(ClassName, [])
                elif Words[0] == "Enum":
                    Enums[Words[1]] = Words[2] if len(Words) > 2 else "Regular"
                elif Words[0] == "Delegate":
                    Delegates[Words[1]] = Words[2]
                continue
            if ClassName is None:
                continue
            if Indent == 2 and Words[0] == "Delegate":
                Delegates[Words[1]] = Words[2]
            elif Indent == 2 and Words[0] == "Function":
                Function = CatalogueFunction(ClassName, Words[1], Number)
                for Word in Words[2:]:
                    if Word.startswith("Flags="):
                        Function.Flags = set(Word[len("Flags="):].split(","))
                    elif Word == "BlueprintPure=false":
                        Function.ForcedImpure = True
                Classes[ClassName].append(Function)
                LastParam = None
            elif Indent == 2 and Words[0] == "End":
                Function = None
            elif Function and Indent == 4 and Words[0] == "Meta":
                Key, Value = parse_meta_line(Stripped[len("Meta "):])
                Function.Meta[Key] = Value
            elif Function and Indent == 4 and Words[0] in ("Param", "Out", "Ref", "Return"):
                Param = parse_param_line(Words[0], Stripped[len(Words[0]) + 1:])
                if Words[0] == "Return":
                    Function.Return = Param
                else:
                    Function.Params.append(Param)
                LastParam = Param
            elif Function and Indent == 6 and Words[0] == "Meta" and LastParam:
                Key, Value = parse_meta_line(Stripped[len("Meta "):])
                LastParam["meta"][Key] = Value
    return Classes, Enums, Delegates


# ---------------------------------------------------------------------------------------------------------------------
# The headers

def find_headers(GitDir, Names):
    """The header that declares each class (by name without prefix): a 'class [X_API] U|AName' line after a UCLASS."""
    Found = {}
    Names = sorted(Names)
    for Start in range(0, len(Names), 60):
        Chunk = Names[Start:Start + 60]
        Pattern = r"^\s*class\s+(\w+_API\s+)?[UAI](" + "|".join(Chunk) + r")\b[^;]*$"
        Output = git(GitDir, "grep", "-nE", "-B4", Pattern, "HEAD", "--", "Engine/Source/*.h", "Engine/Plugins/*.h")
        Before = []
        for Line in Output.splitlines():
            if Line == "--":
                Before = []
                continue
            Match = re.match(r"HEAD:(.*?)([:-])(\d+)\2(.*)$", Line)
            if not Match:
                continue
            Path, Separator, Text = Match.group(1), Match.group(2), Match.group(4)
            if Separator == ":":
                Class = re.match(r"^\s*class\s+(?:\w+_API\s+)?[UAI](\w+)", Text)
                Declared = any("UCLASS" in Previous or "UINTERFACE" in Previous for Previous in Before)
                if Class and Declared and Class.group(1) not in Found:
                    Found[Class.group(1)] = Path
            Before = (Before + [Text])[-4:]
    return Found


def find_enum_forms(GitDir, Names):
    """Each enumeration's C++ form (EnumClass, Namespaced or Regular) from its UENUM declaration."""
    Forms = {}
    Names = sorted(Names)
    for Start in range(0, len(Names), 80):
        Chunk = Names[Start:Start + 80]
        Pattern = r"^\s*(enum\s+(class\s+)?|namespace\s+)(" + "|".join(Chunk) + r")\b[^;]*$"
        Output = git(GitDir, "grep", "-hE", "-B2", Pattern, "HEAD", "--", "Engine/Source/*.h", "Engine/Plugins/*.h")
        Before = []
        for Text in Output.splitlines():
            Match = re.match(r"^\s*(enum\s+class|enum|namespace)\s+(\w+)", Text)
            if Match and Match.group(2) in Chunk:
                Keyword = " ".join(Match.group(1).split())
                Form = {"enum class": "EnumClass", "enum": "Regular", "namespace": "Namespaced"}[Keyword]
                if Form == "Namespaced" or any("UENUM" in Previous for Previous in Before):
                    Forms.setdefault(Match.group(2), Form)
            Before = (Before + [Text])[-2:]
    return Forms


def blank_preprocessor(Text):
    """Preprocessor lines blanked; returns the text and, per line, whether it is inside an editor-only #if."""
    Lines = Text.split("\n")
    Stack = []
    EditorOnly = []
    Continued = False
    for Index, Line in enumerate(Lines):
        Directive = Line.strip()
        if Continued or Directive.startswith("#"):
            Continued = Directive.endswith("\\")
            Word = re.match(r"#\s*(\w+)", Directive)
            Word = Word.group(1) if Word else ""
            if Word in ("if", "ifdef", "ifndef"):
                # Only WITH_EDITOR makes a function editor-only; WITH_EDITORONLY_DATA does not.
                Stack.append(re.search(r"\bWITH_EDITOR\b", Directive) is not None and "!" not in Directive and Word != "ifndef")
            elif Word in ("else", "elif") and Stack:
                Stack[-1] = False
            elif Word == "endif" and Stack:
                Stack.pop()
            Lines[Index] = ""
        EditorOnly.append(any(Stack))
    return "\n".join(Lines), EditorOnly


def parse_specifiers(Text):
    """UFUNCTION(...) or UPARAM(...) contents: specifiers {key: value or None} and meta {key: value}."""
    Specifiers = {}
    Meta = {}
    for Part in split_top(Text, Angles=True):
        Key, Equals, Value = Part.partition("=")
        Key = Key.strip()
        Value = Value.strip()
        if Key.lower() == "meta":
            Inner = Value[1:-1] if Value.startswith("(") else Value
            for Item in split_top(Inner, Angles=True):
                MetaKey, MetaEquals, MetaValue = Item.partition("=")
                MetaValue = MetaValue.strip()
                if MetaValue in ("true", "false") :
                    MetaValue = MetaValue.upper()
                Meta[MetaKey.strip()] = unquote(MetaValue) if MetaEquals else ""
        elif Key:
            Specifiers[Key] = unquote(Value) if Equals else None
    return Specifiers, Meta


class HeaderFunction:
    def __init__(self):
        self.Name = ""
        self.Specifiers = {}
        self.Meta = {}
        self.Access = "Private"
        self.Static = False
        self.Virtual = False
        self.Const = False
        self.ExplicitFinal = False
        self.EditorOnly = False
        self.ReturnType = ""
        self.ReturnMeta = {}
        self.Params = []  # dicts: name, type (C++), default (C++ text or None), uparam specifiers, uparam meta


DeclarationMacros = re.compile(r"\b(UE_DEPRECATED|UE_DEPRECATED_FORGAME|UE_EXPERIMENTAL|UE_INTERNAL|DEPRECATED)\s*\(")


def parse_declaration(Declaration, Function):
    Declaration = " ".join(Declaration.split())
    while True:
        Match = DeclarationMacros.search(Declaration)
        if not Match:
            break
        End = matching(Declaration, Match.end() - 1, "(", ")")
        Declaration = Declaration[:Match.start()] + Declaration[End:]
    Declaration = re.sub(r"\b(\w+_API|FORCEINLINE|inline|explicit|UE_NODISCARD|\[\[nodiscard\]\])\s*", " ", Declaration)
    Match = re.search(r"\bUPARAM\s*\(", Declaration)
    if Match and Match.start() < Declaration.find("("):
        End = matching(Declaration, Match.end() - 1, "(", ")")
        Specifiers, Meta = parse_specifiers(Declaration[Match.end():End - 1])
        Function.ReturnMeta = dict(Meta, **{Key: Value for Key, Value in Specifiers.items() if Value is not None})
        Declaration = Declaration[:Match.start()] + Declaration[End:]
    Words = Declaration.split()
    while Words and Words[0] in ("static", "virtual"):
        if Words[0] == "static":
            Function.Static = True
        else:
            Function.Virtual = True
        Words.pop(0)
    Declaration = " ".join(Words)
    Open = Declaration.find("(")
    if Open < 0:
        return False
    Head = Declaration[:Open].strip()
    Match = re.match(r"(.*?)(\w+)$", Head)
    if not Match:
        return False
    Function.ReturnType = Match.group(1).strip()
    Function.Name = Match.group(2)
    Close = matching(Declaration, Open, "(", ")")
    Tail = Declaration[Close:]
    Function.Const = re.match(r"\s*const\b", Tail) is not None
    Function.ExplicitFinal = re.search(r"\bfinal\b", Tail) is not None
    for Text in split_top(Declaration[Open + 1:Close - 1], Angles=True):
        if not Text or Text == "void":
            continue
        Param = {"uparam": {}, "uparam_meta": {}}
        Match = re.search(r"\bUPARAM\s*\(", Text)
        if Match:
            End = matching(Text, Match.end() - 1, "(", ")")
            Param["uparam"], Param["uparam_meta"] = parse_specifiers(Text[Match.end():End - 1])
            Text = (Text[:Match.start()] + Text[End:]).strip()
        Parts = split_top(Text, "=", Angles=True)
        Param["default"] = "=".join(Parts[1:]).strip() if len(Parts) > 1 else None
        Match = re.match(r"(.*?)(\w+)\s*$", Parts[0])
        if not Match:
            return False
        Param["type"] = Match.group(1).strip()
        Param["name"] = Match.group(2)
        Function.Params.append(Param)
    return True


def read_header_class(GitDir, Path, ClassName, Cache):
    """The UFUNCTIONs of one class of a header, by name."""
    if Path not in Cache:
        Text = strip_comments(git(GitDir, "show", "HEAD:" + Path))
        Cache[Path] = blank_preprocessor(Text)
    Text, EditorOnlyLines = Cache[Path]
    Functions = None
    for Match in re.finditer(r"\bclass\s+(?:\w+_API\s+)?[UAI]" + ClassName + r"\b[^;{()*]*\{", Text):
        # An interface declares its functions on its I class, beside the U class of its UINTERFACE.
        Functions = Functions or {}
        Functions.update(read_class_body(Text, EditorOnlyLines, Match))
    return Functions


def read_class_body(Text, EditorOnlyLines, Match):
    BodyStart = Match.end() - 1
    BodyEnd = matching(Text, BodyStart, "{", "}")
    Functions = {}
    Access = "Private"
    Index = BodyStart + 1
    Depth = 0
    Pattern = re.compile(r"\b(public|protected|private)\s*:(?!:)|\bUFUNCTION\s*\(|\bGENERATED_[UI]\w*_BODY\b|[{}]")
    while True:
        Match = Pattern.search(Text, Index, BodyEnd - 1)
        if not Match:
            break
        Index = Match.end()
        Token = Match.group(0)
        if Token == "{":
            Depth += 1
            continue
        if Token == "}":
            Depth -= 1
            continue
        if Depth != 0:
            continue
        if Token.startswith("GENERATED_"):
            # The older body macros end in a public section.
            Access = "Public"
        elif Match.group(1):
            Access = Match.group(1).capitalize()
        else:
            End = matching(Text, Match.end() - 1, "(", ")")
            Function = HeaderFunction()
            Function.Specifiers, Function.Meta = parse_specifiers(Text[Match.end():End - 1])
            for Key, Value in Function.Specifiers.items():
                if Key in ("DisplayName", "FriendlyName") and Value is not None:
                    Function.Meta.setdefault(Key, Value)
                elif Key in ("BlueprintInternalUseOnly", "CallInEditor"):
                    Function.Meta.setdefault(Key, "true")
            Function.Access = Access
            Function.EditorOnly = EditorOnlyLines[Text.count("\n", 0, Match.start())]
            Stop = End
            ParenDepth = 0
            while Stop < BodyEnd:
                Char = Text[Stop]
                if Char == "(":
                    ParenDepth += 1
                elif Char == ")":
                    ParenDepth -= 1
                elif Char in ";{" and ParenDepth == 0:
                    break
                Stop += 1
            if parse_declaration(Text[End:Stop], Function):
                Functions[Function.Name] = Function
            if Stop < BodyEnd and Text[Stop] == "{":
                Stop = matching(Text, Stop, "{", "}")
            Index = Stop
    return Functions


# ---------------------------------------------------------------------------------------------------------------------
# The header tool's rules

def strip_prefix(Name):
    return Name[1:] if len(Name) > 1 and Name[0] in "UAFIE" and Name[1].isupper() else Name


def split_type(CppType):
    """(core type, const, reference, pointer) of a C++ parameter type."""
    Text = " ".join(CppType.split())
    Reference = Pointer = False
    while Text and Text[-1] in "&*" or Text.endswith(" const"):
        if Text.endswith("const"):
            Text = Text[:-len("const")]
        else:
            Reference = Reference or Text[-1] == "&"
            Pointer = Pointer or Text[-1] == "*"
            Text = Text[:-1]
        Text = Text.strip()
    Words = Text.split()
    # A const between an object type and its '*' is only the C++ type's (the header tool keeps it as NativeConst); one
    # before the type, after the '*' or before a '&' makes the parameter const.
    Const = Words[:1] == ["const"] or bool(re.search(r"(\*\s*const|\bconst\s*&?)\s*$", CppType))
    Core = " ".join(Word for Word in Words if Word not in ("const", "class", "struct", "enum", "typename"))
    Core = re.sub(r"\b(class|struct|enum|typename)\s+", "", Core)
    Core = re.sub(r"\s*([<>,:*])\s*", r"\1", Core)
    return Core, Const, Reference, Pointer


def template_argument(Core, Template):
    Match = re.match(Template + r"<(.*)>$", Core)
    return Match.group(1) if Match else None


def type_word(Core, Pointer, Enums, Delegates):
    """The catalogue's word for a C++ type (without const and &), or None when the checker does not know it."""
    if Core in SimpleTypes and not Pointer:
        return SimpleTypes[Core]
    if Core == "FScriptInterface":
        return "interface:Interface"
    for Template, Word in (("TSubclassOf", "class"), ("TSoftObjectPtr", "softobject"), ("TSoftClassPtr", "softclass"),
                           ("TWeakObjectPtr", "weakobject"), ("TObjectPtr", "object"), ("TScriptInterface", "interface")):
        Argument = template_argument(Core, Template)
        if Argument is not None:
            return Word + ":" + strip_prefix(Argument.split("::")[0])
    Argument = template_argument(Core, "TEnumAsByte")
    if Argument is not None:
        return "enum:" + Argument.split("::")[0]
    for Template, Word in (("TArray", "array"), ("TSet", "set")):
        Argument = template_argument(Core, Template)
        if Argument is not None:
            Inner = split_type(Argument)
            InnerWord = type_word(Inner[0], Inner[3], Enums, Delegates)
            return None if InnerWord is None else Word + "<" + InnerWord + ">"
    Argument = template_argument(Core, "TMap")
    if Argument is not None:
        Parts = split_top(Argument, Angles=True)
        Words = [type_word(split_type(Part)[0], split_type(Part)[3], Enums, Delegates) for Part in Parts]
        return None if None in Words or len(Words) != 2 else "map<" + Words[0] + "," + Words[1] + ">"
    if Core.endswith("::Type"):
        return "enum:" + Core[:-len("::Type")]
    if Core == "UClass" and Pointer:
        return "class:Object"
    if Pointer and re.match(r"^[UA][A-Z]\w*$", Core):
        return "object:" + strip_prefix(Core)
    if re.match(r"^E[A-Z]\w*$", Core) or Core in Enums:
        Form = Enums.get(Core)
        return ("enumclass:" if Form == "EnumClass" else "enum:") + Core
    if re.match(r"^F[A-Z]\w*$", Core) and not Pointer:
        Name = strip_prefix(Core)
        if Name in Delegates:
            Kind = Delegates[Name]
            return {"Single": "delegate:", "Multicast": "multicastdelegate:", "Sparse": "sparsedelegate:"}[Kind] + Name
        return "struct:" + Name
    return None


def parameter_form(Param, Core, Const, Reference, Pointer):
    """(keyword, ConstParm) the header tool gives a parameter."""
    ByRef = "ref" in {Key.lower() for Key in Param["uparam"]}
    if Reference:
        if Const:
            if Core == "FString" or Core == "FAnsiString" or Core == "FUtf8String":
                return "Param", False
            return "Ref", True
        return ("Ref" if ByRef else "Out"), False
    return "Param", Const


def const_number(Text, Constants):
    """The value of a constant numeric expression, or None."""
    Expression = Text.strip()
    for Name, Value in Constants.items():
        Expression = re.sub(r"\b" + Name + r"\b", repr(Value), Expression)
    Expression = re.sub(r"(?<=[0-9.])[fF]\b", "", Expression)
    Expression = re.sub(r"(\d)\.(?!\d)", r"\1.0", Expression)
    Expression = re.sub(r"\b(\d+)[uU]?[lL]*\b", r"\1", Expression)
    if not re.match(r"^[-+*/() 0-9.eE]+$", Expression):
        return None
    try:
        return eval(Expression, {"__builtins__": {}})
    except Exception:
        return None


def string_literal(Text):
    """The contents of "x", TEXT("x"), or None."""
    Text = Text.strip()
    Match = re.match(r'^(?:TEXT\s*\(\s*)?"((?:[^"\\]|\\.)*)"\s*\)?$', Text)
    return Match.group(1) if Match else None


def struct_default(Name, Text):
    """The header tool's text for a default of a struct parameter, or None when it cannot be converted."""
    Text = " ".join(Text.split())
    Match = re.match(r"^F" + Name + r"\s*::\s*(\w+)$", Text)
    Named = Match.group(1) if Match else None
    Arguments = None
    Match = re.match(r"^F" + Name + r"\s*\((.*)\)$", Text)
    if Match:
        Arguments = split_top(Match.group(1), Angles=True) if Match.group(1).strip() else []
    if Arguments == ["ForceInit"] or Arguments == ["EForceInit::ForceInit"]:
        return ""
    Numbers = None
    if Arguments:
        Numbers = [const_number(Argument, FloatConstants) for Argument in Arguments]
        if None in Numbers:
            return None
    if Name == "Vector":
        Names = {"ZeroVector": (), "UpVector": (0, 0, 1), "ForwardVector": (1, 0, 0), "RightVector": (0, 1, 0)}
        if Named is not None:
            # The zero vector is written as nothing.
            return ",".join("%f" % V for V in Names[Named]) if Named in Names else None
        if Numbers and len(Numbers) in (1, 3):
            Numbers = Numbers * 3 if len(Numbers) == 1 else Numbers
            return ",".join("%f" % V for V in Numbers)
    elif Name == "Rotator":
        if Named is not None:
            return "" if Named == "ZeroRotator" else None
        if Numbers and len(Numbers) == 3:
            return ",".join("%f" % V for V in Numbers)
    elif Name == "Vector2D":
        if Named is not None:
            return {"ZeroVector": "", "UnitVector": "(X=1.000,Y=1.000)"}.get(Named)
        if Numbers and len(Numbers) == 2:
            return "(X=%.3f,Y=%.3f)" % tuple(Numbers)
    elif Name == "LinearColor":
        Colours = {"White": (1, 1, 1, 1), "Gray": (.5, .5, .5, 1), "Black": (0, 0, 0, 1), "Transparent": (0, 0, 0, 0),
                   "Red": (1, 0, 0, 1), "Green": (0, 1, 0, 1), "Blue": (0, 0, 1, 1), "Yellow": (1, 1, 0, 1)}
        Values = Colours.get(Named) if Named is not None else (Numbers + [1.0] if Numbers and len(Numbers) == 3 else Numbers)
        if Values and len(Values) == 4:
            return "(R=%f,G=%f,B=%f,A=%f)" % tuple(Values)
    elif Name == "Color":
        Colours = {"White": (255, 255, 255, 255), "Black": (0, 0, 0, 255), "Red": (255, 0, 0, 255),
                   "Green": (0, 255, 0, 255), "Blue": (0, 0, 255, 255), "Yellow": (255, 255, 0, 255),
                   "Cyan": (0, 255, 255, 255), "Magenta": (255, 0, 255, 255)}
        Values = Colours.get(Named) if Named is not None else (Numbers + [255] if Numbers and len(Numbers) == 3 else Numbers)
        if Values and len(Values) == 4:
            return "(R=%d,G=%d,B=%d,A=%d)" % tuple(int(V) for V in Values)
    elif Arguments == []:
        return "()"
    return None


def default_text(Word, Text):
    """The header tool's CPP_Default_ text for a C++ default of a parameter of catalogue type Word, or None."""
    Text = " ".join(Text.split())
    Kind, _, Name = Word.partition(":")
    if Word == "bool":
        return Text if Text in ("true", "false") else None
    if Word in ("float", "double"):
        Value = const_number(Text, FloatConstants)
        return None if Value is None else "%f" % Value
    if Word in ("int", "int64", "uint32", "byte"):
        Value = const_number(Text, IntConstants)
        return None if Value is None or Value != int(Value) else str(int(Value))
    if Word == "name":
        if Text == "NAME_None":
            return "None"
        Match = re.match(r"^FName\s*\((.*)\)$", Text)
        return string_literal(Match.group(1) if Match else Text)
    if Word == "string":
        Match = re.match(r"^FString\s*\((.*)\)$", Text)
        return string_literal(Match.group(1) if Match else Text)
    if Word == "text":
        if re.match(r"^FText\s*(\(\s*\)|::\s*GetEmpty\s*\(\s*\))$", Text):
            return ""
        Match = re.match(r"^FText\s*::\s*FromString\s*\((.*)\)$", Text)
        if Match:
            return None if string_literal(Match.group(1)) is None else '"' + string_literal(Match.group(1)) + '"'
        return Text if re.match(r"^(INVTEXT|NSLOCTEXT|LOCGEN_\w+)\s*\(", Text) else None
    if Kind in ("object", "class", "interface", "softobject", "softclass", "weakobject"):
        return "None" if Text in ("nullptr", "NULL", "0") else None
    if Kind in ("enum", "enumclass"):
        # The header tool keeps what follows the first scope: "E::Type::None" is written "Type::None".
        Parts = [Part.strip() for Part in Text.split("::")]
        if not all(re.match(r"^\w+$", Part) for Part in Parts):
            return None
        return "::".join(Parts[1:] if len(Parts) > 1 else Parts)
    if Kind == "struct":
        return struct_default(Name, Text)
    return None


# ---------------------------------------------------------------------------------------------------------------------
# Comparison

def expected_flags(Function, HasOutputs):
    Specifiers = {Key.lower(): Value for Key, Value in Function.Specifiers.items()}
    Flags = {Function.Access}
    Pure = "blueprintpure" in Specifiers
    if Pure or "blueprintcallable" in Specifiers or "blueprintgetter" in Specifiers or "blueprintsetter" in Specifiers:
        Flags.add("BlueprintCallable")
    ForcedImpure = Pure and (Specifiers["blueprintpure"] or "").lower() == "false"
    if (Pure and not ForcedImpure) or "blueprintgetter" in Specifiers:
        Flags.add("BlueprintPure")
    Event = "blueprintimplementableevent" in Specifiers or "blueprintnativeevent" in Specifiers
    if Event:
        Flags.update({"BlueprintEvent", "Event"})
    Net = False
    for Specifier, Flag in (("server", "NetServer"), ("client", "NetClient"), ("netmulticast", "NetMulticast")):
        if Specifier in Specifiers:
            Flags.update({"Net", Flag, "Event"})
            Net = True
    if "reliable" in Specifiers:
        Flags.add("NetReliable")
    for Specifier, Flag in (("blueprintauthorityonly", "BlueprintAuthorityOnly"), ("blueprintcosmetic", "BlueprintCosmetic"),
                            ("exec", "Exec")):
        if Specifier in Specifiers:
            Flags.add(Flag)
    if Function.Static:
        Flags.add("Static")
    if Function.Const:
        Flags.add("Const")
        if "BlueprintCallable" in Flags and HasOutputs and not ForcedImpure:
            Flags.add("BlueprintPure")
    if Function.Access == "Private" or Function.ExplicitFinal or not (Function.Virtual or Event or Net):
        Flags.add("Final")
    if Function.EditorOnly:
        Flags.add("EditorOnly")
    return Flags, ForcedImpure


def catalogue_flags(Function):
    Flags = set(Function.Flags) & set(ComparedFlags)
    HasOutputs = Function.Return is not None or any(
        Param["keyword"] in ("Out", "Ref") and "ConstParm" not in Param["flags"] for Param in Function.Params)
    if {"BlueprintCallable", "Const"} <= Flags and HasOutputs and not Function.ForcedImpure:
        Flags.add("BlueprintPure")
    return Flags


def catalogue_type(Word):
    """A catalogue type word with the package paths of its types left out (the header names types without them)."""
    return re.sub(r"/Script/\w+\.", "", Word)


def meta_value(Meta, Key):
    if Key not in Meta:
        return None
    if Key in PresenceMetaKeys:
        return "(set)"
    Value = Meta[Key]
    # The header tool writes an unquoted true as "TRUE"; whether a pin's default keeps that case is not settled here.
    if Value in ("TRUE", "FALSE"):
        Value = Value.lower()
    if Key in ("AutoCreateRefTerm", "HidePin", "ArrayParm", "ArrayTypeDependentParams", "AdvancedDisplay"):
        Value = ",".join(Part.strip() for Part in Value.split(","))
    return Value


def compare_function(Catalogued, Declared, Enums, Delegates, Report, Notes):
    Where = "%s.%s (line %d)" % (Catalogued.ClassName, Catalogued.Name, Catalogued.Line)

    def differ(What, Ours, Theirs):
        Report.append("%s: %s: catalogue %s | 5.6.0 %s" % (Where, What, Ours, Theirs))

    Specifiers = {Key.lower() for Key in Declared.Specifiers}
    # The header tool records C++ defaults only of functions Blueprints or the console can call.
    KeepsDefaults = bool(Specifiers & {"blueprintcallable", "blueprintpure", "exec"})
    Expected = []
    for Param in Declared.Params:
        Core, Const, Reference, Pointer = split_type(Param["type"])
        Word = type_word(Core, Pointer, Enums, Delegates)
        Keyword, ConstParm = parameter_form(Param, Core, Const, Reference, Pointer)
        Default = None
        CppDefault = Declared.Meta.get("CPP_Default_" + Param["name"])
        if CppDefault is not None:
            Default = CppDefault
        elif Param["default"] is not None and KeepsDefaults:
            Default = default_text(Word or "", Param["default"]) if Word else None
            if Default is None:
                Notes.append("%s: default of %s not converted: %s" % (Where, Param["name"], Param["default"]))
                Default = "?"
        Expected.append({"keyword": Keyword, "name": Param["name"], "type": Word or "?" + Core, "const": ConstParm,
                         "default": Default, "display": Param["uparam"].get("DisplayName")})
    Ours = [Param["name"] for Param in Catalogued.Params]
    Theirs = [Param["name"] for Param in Expected]
    if Ours != Theirs:
        differ("parameters", " ".join(Ours) or "(none)", " ".join(Theirs) or "(none)")
    ByName = {Param["name"]: Param for Param in Catalogued.Params}
    for Param in Expected:
        Mine = ByName.get(Param["name"])
        if not Mine:
            continue
        Name = Param["name"]
        if Mine["keyword"] != Param["keyword"]:
            differ(Name + " keyword", Mine["keyword"], Param["keyword"])
        if Param["type"].startswith("?"):
            Notes.append("%s: type of %s not known to the checker: %s" % (Where, Name, Param["type"][1:]))
        elif catalogue_type(Mine["type"]) != Param["type"]:
            differ(Name + " type", Mine["type"], Param["type"])
        if ("ConstParm" in Mine["flags"]) != Param["const"]:
            differ(Name + " ConstParm", "ConstParm" in Mine["flags"], Param["const"])
        # A default the catalogue cannot write on a Param line (one with spaces at its ends) is a CPP_Default_ Meta line.
        MyDefault = Mine["default"] if Mine["default"] is not None else Catalogued.Meta.get("CPP_Default_" + Name)
        if Param["default"] != "?" and MyDefault != Param["default"]:
            differ(Name + " default", "(none)" if MyDefault is None else repr(MyDefault),
                   "(none)" if Param["default"] is None else repr(Param["default"]))
        if Mine["meta"].get("DisplayName") != Param["display"]:
            differ(Name + " DisplayName", Mine["meta"].get("DisplayName"), Param["display"])
    ReturnCore, _, _, ReturnPointer = split_type(Declared.ReturnType)
    ReturnWord = None if ReturnCore == "void" else type_word(ReturnCore, ReturnPointer, Enums, Delegates)
    OurReturn = catalogue_type(Catalogued.Return["type"]) if Catalogued.Return else None
    if ReturnCore != "void" and ReturnWord is None:
        Notes.append("%s: return type not known to the checker: %s" % (Where, Declared.ReturnType))
    elif OurReturn != ReturnWord:
        differ("return", OurReturn or "(none)", ReturnWord or "(none)")
    if Catalogued.Return and Catalogued.Return["meta"].get("DisplayName") != Declared.ReturnMeta.get("DisplayName"):
        differ("return DisplayName", Catalogued.Return["meta"].get("DisplayName"), Declared.ReturnMeta.get("DisplayName"))
    HasOutputs = ReturnCore != "void" or any(Param["keyword"] in ("Out", "Ref") and not Param["const"] for Param in Expected)
    Flags, ForcedImpure = expected_flags(Declared, HasOutputs)
    OurFlags = catalogue_flags(Catalogued)
    for Flag in ComparedFlags:
        if (Flag in OurFlags) != (Flag in Flags):
            differ("flag " + Flag, Flag in OurFlags, Flag in Flags)
    if Catalogued.ForcedImpure != ForcedImpure:
        differ("BlueprintPure=false", Catalogued.ForcedImpure, ForcedImpure)
    # A function's metadata named after a parameter is that parameter's default on the node (bIgnoreSelf="true").
    for Key in PinMetaKeys + [Param["name"] for Param in Expected]:
        Mine = meta_value(Catalogued.Meta, Key)
        Theirs = meta_value(Declared.Meta, Key)
        if Mine != Theirs:
            differ("meta " + Key, Mine, Theirs)


def callable_in_blueprints(Function):
    Keys = {Key.lower() for Key in Function.Specifiers}
    return bool(Keys & {"blueprintcallable", "blueprintpure"})


def main():
    Parser = argparse.ArgumentParser(description="Checks the catalogue's functions against the 5.6.0 headers.")
    Parser.add_argument("gitdir")
    Parser.add_argument("--catalogue", default=os.path.join(Root, "Platform", "Config", "EngineCatalogue.txt"))
    Parser.add_argument("--missing", action="store_true")
    Parser.add_argument("--class", dest="only")
    Arguments = Parser.parse_args()

    Classes, Enums, Delegates = read_catalogue(Arguments.catalogue)
    Classes = {Name: Functions for Name, Functions in Classes.items() if Functions or Arguments.missing}
    if Arguments.only:
        Classes = {Arguments.only: Classes.get(Arguments.only, [])}
    Headers = find_headers(Arguments.gitdir, list(Classes))
    Report = []
    Notes = []
    Missing = []
    Checked = 0
    Cache = {}
    DeclaredByClass = {}
    for ClassName in sorted(Classes):
        if ClassName not in Headers:
            if Classes[ClassName]:
                Notes.append("%s: no 5.6.0 header found" % ClassName)
            continue
        Declared = read_header_class(Arguments.gitdir, Headers[ClassName], ClassName, Cache)
        if Declared is None:
            Notes.append("%s: class body not found in %s" % (ClassName, Headers[ClassName]))
            continue
        DeclaredByClass[ClassName] = Declared
    EnumNames = set()
    for Declared in DeclaredByClass.values():
        for Function in Declared.values():
            for CppType in [Param["type"] for Param in Function.Params] + [Function.ReturnType]:
                EnumNames.update(Name for Name in re.findall(r"\b(\w+)\b", CppType)
                                 if re.match(r"^E[A-Z]", Name) or Name in Enums)
    Enums = dict(Enums)
    Enums.update(find_enum_forms(Arguments.gitdir, EnumNames))
    for ClassName, Declared in sorted(DeclaredByClass.items()):
        Named = {Function.Name for Function in Classes[ClassName]}
        for Function in Classes[ClassName]:
            if Function.Name not in Declared:
                Notes.append("%s.%s: not declared by a UFUNCTION in %s" % (ClassName, Function.Name, Headers[ClassName]))
                continue
            compare_function(Function, Declared[Function.Name], Enums, Delegates, Report, Notes)
            Checked += 1
        for Name, Function in sorted(Declared.items()):
            if Name not in Named and callable_in_blueprints(Function):
                Missing.append("%s.%s" % (ClassName, Name))
    for Line in Report:
        print(Line)
    if Notes:
        print("\nNot checked:")
        for Line in Notes:
            print("  " + Line)
    if Arguments.missing and Missing:
        print("\nBlueprint-callable in 5.6.0, not in the catalogue:")
        for Line in Missing:
            print("  " + Line)
    print("\n%d functions checked, %d differences, %d notes, %d Blueprint-callable functions not catalogued"
          % (Checked, len(Report), len(Notes), len(Missing)))
    if not Checked and any(Classes.values()):
        print("check-catalogue: no function was checked; is %s the engine's git directory?" % Arguments.gitdir,
              file=sys.stderr)
        return 1
    return 1 if Report else 0


if __name__ == "__main__":
    sys.exit(main())
