#!/usr/bin/env python3
"""Lists every declaration of the stand-in engine (Platform/) that the plug-in's modules (Source/) use.

Each Source/ file is parsed by libclang with the flags its module is built with (from the build folder's
compile_commands.json), and every name an expression or initializer of Source/ refers to is resolved to its
declaration. One row per declaration, tab-separated:

    kind  qualified-name  header  module  access  qualifiers  type  exported  template-parameters  declared-at
    first-use  uses

kind is field, method, static-field, static-method, constructor, conversion, enumerator, function or variable;
header is the declaring header as an include names it (from the module's Public/ or Classes/ folder; a header of
another folder keeps the folder's name in front, Private/... or Internal/...), module the engine module holding
it; access is public, protected or private (none for a namespace-level name); qualifiers lists const, static and
virtual as they apply; type is the field's type, or the function's return and parameter types (and its const);
exported is yes when the declaration or a class around it carries default visibility (the module's "*_API"
macro), no when not, and - for a field or an enumerator (nothing to link); template-parameters names the
parameters of each template the declaration is in or is, outermost first: the lists separated by ";", the
parameters by ",", and the other names a redeclaration gives a parameter after a "/" (so a type spelt with either
name, or with clang's "type-parameter-<list>-<position>", reads as that parameter), - when there is none. A member
of a template's instance is listed as the template declares it; one the compiler declares in the instance itself (an
implicit constructor or assignment) names the instance by the template's parameters. declared-at is the declaring file and
line; first-use is the first Source/ file and line that uses it. The list tells which stand-in declarations must
match the engine's access, constness, type and export.

Usage: list-engine-uses.py [--build DIR | --engine WORK] [--module NAME] [--kinds KIND,...] [--under FOLDER]
  --build    the configured build folder (default: build/test-debug; configure.sh makes it)
  --engine   parse Source/ against the engine's own 5.6.0 headers instead of the stand-in: WORK is the work folder
             of a run of the real-headers check (its env/<Module>.cpp.rsp flags and precompiled headers, its ue/
             headers and its gen/ header-tool stand-ins); declarations there count as the engine's
  --module   only the Source/ module NAME (default: every module with a compile command)
  --kinds    only these kinds (for instance field,static-field,enumerator)
  --under    only declarations under this folder (for instance Platform/UMG)
Needs libclang (Debian package libclang1) and a build that has generated its headers (cmake --build). A Source/
file that does not compile on its own (it leans on an include of another file of its unity batch) is named on
standard error with the compiler's message, and the script then exits 1 after printing the list.
"""

import argparse
import ctypes
import ctypes.util
import glob
import json
import os
import re
import shlex
import sys
from concurrent.futures import ThreadPoolExecutor

Root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SourceDir = os.path.join(Root, "Source") + os.sep
PlatformDir = os.path.join(Root, "Platform") + os.sep


class CXString(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("private_flags", ctypes.c_uint)]


class CXCursor(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int), ("xdata", ctypes.c_int), ("data", ctypes.c_void_p * 3)]


class CXType(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int), ("data", ctypes.c_void_p * 2)]


class CXSourceLocation(ctypes.Structure):
    _fields_ = [("ptr_data", ctypes.c_void_p * 2), ("int_data", ctypes.c_uint)]


VisitorType = ctypes.CFUNCTYPE(ctypes.c_int, CXCursor, CXCursor, ctypes.c_void_p)

# Cursor kinds and other values of clang-c/Index.h.
EnumDecl, FieldDecl, EnumConstantDecl, FunctionDecl, VarDecl = 5, 6, 7, 8, 9
CXXMethod, Constructor, Destructor, ConversionFunction = 21, 24, 25, 26
TemplateParameterKinds = {27, 28, 29}  # type, non-type and template template parameters
FunctionTemplate = 30
MemberRef, OverloadedDeclRef = 47, 49
DeclRefExpr, MemberRefExpr, CallExpr = 101, 102, 103
StructDecl, UnionDecl, ClassDecl, ClassTemplate, PartialSpecialization = 2, 3, 4, 31, 32
RecordKinds = {StructDecl, UnionDecl, ClassDecl, ClassTemplate, PartialSpecialization}
TemplateKinds = {FunctionTemplate, ClassTemplate, PartialSpecialization}
TranslationUnit = 300
VisibilityAttr = 417
VisitBreak, VisitContinue, VisitRecurse = 0, 1, 2
AccessNames = {1: "public", 2: "protected", 3: "private"}
ReferenceKinds = {MemberRef, DeclRefExpr, MemberRefExpr, CallExpr}
ParseSkipFunctionBodiesOff = 0
DiagnosticLocation = 0x3  # file, line and column


def load_libclang():
    Candidates = sorted(glob.glob("/usr/lib/llvm-*/lib/libclang.so.1"), reverse=True)
    Found = ctypes.util.find_library("clang")
    if Found:
        Candidates.append(Found)
    for Candidate in Candidates:
        try:
            return ctypes.CDLL(Candidate)
        except OSError:
            continue
    sys.exit("list-engine-uses: libclang not found (install the Debian package libclang1)")


Lib = load_libclang()


def declare(Name, ResType, *ArgTypes):
    Function = getattr(Lib, Name)
    Function.restype = ResType
    Function.argtypes = list(ArgTypes)


declare("clang_createIndex", ctypes.c_void_p, ctypes.c_int, ctypes.c_int)
declare("clang_disposeIndex", None, ctypes.c_void_p)
declare("clang_parseTranslationUnit", ctypes.c_void_p, ctypes.c_void_p, ctypes.c_char_p,
        ctypes.POINTER(ctypes.c_char_p), ctypes.c_int, ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint)
declare("clang_disposeTranslationUnit", None, ctypes.c_void_p)
declare("clang_getNumDiagnostics", ctypes.c_uint, ctypes.c_void_p)
declare("clang_getDiagnostic", ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint)
declare("clang_getDiagnosticSeverity", ctypes.c_int, ctypes.c_void_p)
declare("clang_formatDiagnostic", CXString, ctypes.c_void_p, ctypes.c_uint)
declare("clang_disposeDiagnostic", None, ctypes.c_void_p)
declare("clang_getTranslationUnitCursor", CXCursor, ctypes.c_void_p)
declare("clang_visitChildren", ctypes.c_uint, CXCursor, VisitorType, ctypes.c_void_p)
declare("clang_getCursorReferenced", CXCursor, CXCursor)
declare("clang_getCanonicalCursor", CXCursor, CXCursor)
declare("clang_Cursor_isNull", ctypes.c_int, CXCursor)
declare("clang_getCursorLocation", CXSourceLocation, CXCursor)
declare("clang_getExpansionLocation", None, CXSourceLocation, ctypes.POINTER(ctypes.c_void_p),
        ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint))
declare("clang_getFileName", CXString, ctypes.c_void_p)
declare("clang_getCString", ctypes.c_char_p, CXString)
declare("clang_disposeString", None, CXString)
declare("clang_getCXXAccessSpecifier", ctypes.c_int, CXCursor)
declare("clang_CXXMethod_isConst", ctypes.c_uint, CXCursor)
declare("clang_CXXMethod_isStatic", ctypes.c_uint, CXCursor)
declare("clang_CXXMethod_isVirtual", ctypes.c_uint, CXCursor)
declare("clang_getCursorType", CXType, CXCursor)
declare("clang_getTypeSpelling", CXString, CXType)
declare("clang_getCursorSemanticParent", CXCursor, CXCursor)
declare("clang_getCursorSpelling", CXString, CXCursor)
declare("clang_getCursorUSR", CXString, CXCursor)
declare("clang_getCursorKind", ctypes.c_int, CXCursor)
declare("clang_getSpecializedCursorTemplate", CXCursor, CXCursor)
declare("clang_getCursorDefinition", CXCursor, CXCursor)


def text(String):
    Value = Lib.clang_getCString(String)
    Lib.clang_disposeString(String)
    return Value.decode("utf-8", "replace") if Value else ""


def location(Cursor):
    File = ctypes.c_void_p()
    Line = ctypes.c_uint()
    Lib.clang_getExpansionLocation(Lib.clang_getCursorLocation(Cursor), ctypes.byref(File), ctypes.byref(Line), None, None)
    return (text(Lib.clang_getFileName(File)) if File.value else ""), Line.value


def qualified_name(Cursor):
    Parts = []
    while not Lib.clang_Cursor_isNull(Cursor) and Lib.clang_getCursorKind(Cursor) != TranslationUnit:
        Name = text(Lib.clang_getCursorSpelling(Cursor))
        if Name:
            Parts.append(Name)
        Cursor = Lib.clang_getCursorSemanticParent(Cursor)
    return "::".join(reversed(Parts))


def describe(Decl):
    """The row fields of a declaration, or None for one that is not a member, function or variable."""
    Kind = Lib.clang_getCursorKind(Decl)
    Parent = Lib.clang_getCursorSemanticParent(Decl)
    ParentKind = Lib.clang_getCursorKind(Parent)
    InRecord = ParentKind in RecordKinds
    Qualifiers = []
    if Kind == FieldDecl:
        if not text(Lib.clang_getCursorSpelling(Decl)):
            return None  # an anonymous union's slot: Source/ names the members inside it
        Name = "field"
    elif Kind == EnumConstantDecl:
        Name = "enumerator"
    elif Kind in (CXXMethod, ConversionFunction) or Kind == FunctionTemplate and InRecord:
        Name = "conversion" if Kind == ConversionFunction else "method"
        if Lib.clang_CXXMethod_isStatic(Decl):
            Name = "static-method"
            Qualifiers.append("static")
        if Lib.clang_CXXMethod_isConst(Decl):
            Qualifiers.append("const")
        if Lib.clang_CXXMethod_isVirtual(Decl):
            Qualifiers.append("virtual")
    elif Kind in (Constructor, Destructor):
        Name = "constructor" if Kind == Constructor else "destructor"
    elif Kind == VarDecl:
        Name = "static-field" if InRecord else "variable"
    elif Kind in (FunctionDecl, FunctionTemplate):
        Name = "function"
    else:
        return None
    Access = AccessNames.get(Lib.clang_getCXXAccessSpecifier(Decl), "none") if InRecord or Kind == EnumConstantDecl else "none"
    if Kind == EnumConstantDecl:
        # An enumerator takes its enumeration's access.
        Access = AccessNames.get(Lib.clang_getCXXAccessSpecifier(Parent), "none")
    Type = text(Lib.clang_getTypeSpelling(Lib.clang_getCursorType(Decl)))
    Instance = pattern_of(Parent) if ParentKind in (StructDecl, ClassDecl) else None
    if Instance:
        # Declared by the compiler in the instance (its own member was mapped to the template's): the instance's
        # name reads as the template's, whatever the arguments.
        Type = name_instances(Type, text(Lib.clang_getCursorSpelling(Instance)), first_names(parameter_names(Instance)))
    Exported = "-" if Kind in (FieldDecl, EnumConstantDecl) else "yes" if exported(Decl) else "no"
    return (Name, qualified_name(Decl), Access, ",".join(Qualifiers) or "-", Type, Exported,
            template_parameters(Decl))


def children(Cursor):
    Found = []

    def visit(Child, _Parent, _Data):
        Found.append(Child)
        return VisitContinue

    Lib.clang_visitChildren(Cursor, VisitorType(visit), None)
    return Found


def pattern_of(Cursor):
    """The template (or partial specialization) a class is an instance of, or None (also for a class member of a
    template's instance, whose pattern is the template's member class)."""
    Pattern = Lib.clang_getSpecializedCursorTemplate(Cursor)
    return None if Lib.clang_Cursor_isNull(Pattern) or Lib.clang_getCursorKind(Pattern) not in TemplateKinds else Pattern


def parameter_names(Template):
    """The names of a template's parameters by position, each with the names its other declarations give it."""
    Positions = []
    for Declaration in (Lib.clang_getCanonicalCursor(Template), Lib.clang_getCursorDefinition(Template), Template):
        if Lib.clang_Cursor_isNull(Declaration):
            continue
        Parameters = [Child for Child in children(Declaration) if Lib.clang_getCursorKind(Child) in TemplateParameterKinds]
        for Position, Parameter in enumerate(Parameters):
            if Position == len(Positions):
                Positions.append([])
            Name = text(Lib.clang_getCursorSpelling(Parameter))
            if Name and Name not in Positions[Position]:
                Positions[Position].append(Name)
    return Positions


def first_names(Positions):
    return [Names[0] if Names else "" for Names in Positions]


def name_instances(Type, TemplateName, Parameters):
    """A type with each instance of a class template spelt by the template's parameters."""
    Spelt = f"{TemplateName}<{', '.join(Parameters)}>"
    Result, Index = "", 0
    for Match in re.finditer(rf"(?<![\w:]){re.escape(TemplateName)}<", Type):
        if Match.start() < Index:
            continue
        Depth, End = 0, Match.end() - 1
        for End in range(Match.end() - 1, len(Type)):
            Depth += {"<": 1, ">": -1}.get(Type[End], 0)
            if Depth == 0:
                break
        Result += Type[Index:Match.start()] + Spelt
        Index = End + 1
    return Result + Type[Index:]


def template_parameters(Decl):
    """The template-parameters column: the parameter lists of the templates around a declaration and its own."""
    Lists = []
    Cursor = Decl
    while not Lib.clang_Cursor_isNull(Cursor) and Lib.clang_getCursorKind(Cursor) != TranslationUnit:
        Kind = Lib.clang_getCursorKind(Cursor)
        Template = Cursor if Kind in TemplateKinds else pattern_of(Cursor) if Kind in (StructDecl, ClassDecl) else None
        if Template:
            Lists.insert(0, ",".join("/".join(Names) for Names in parameter_names(Template)))
        Cursor = Lib.clang_getCursorSemanticParent(Cursor)
    return ";".join(Lists) or "-"


def template_member(Decl):
    """For a field or enumerator of a template's instance, the template's own member of that name (an enumerator
    may sit in an unnamed enumeration); else the declaration itself."""
    Kind = Lib.clang_getCursorKind(Decl)
    if Kind not in (FieldDecl, EnumConstantDecl):
        return Decl
    Record = Lib.clang_getCursorSemanticParent(Decl)
    if Kind == EnumConstantDecl:
        Record = Lib.clang_getCursorSemanticParent(Record)
    Pattern = pattern_of(Record) if Lib.clang_getCursorKind(Record) in (StructDecl, ClassDecl) else None
    if not Pattern:
        return Decl
    Name = text(Lib.clang_getCursorSpelling(Decl))
    for Child in children(Pattern):
        Candidates = children(Child) if Lib.clang_getCursorKind(Child) == EnumDecl else [Child]
        for Candidate in Candidates:
            if Lib.clang_getCursorKind(Candidate) == Kind and text(Lib.clang_getCursorSpelling(Candidate)) == Name:
                return Candidate
    return Decl


def visibility(Cursor):
    """The visibility attribute written on a declaration (default or hidden), or "" when it has none."""
    Found = []

    def visit(Child, _Parent, _Data):
        if Lib.clang_getCursorKind(Child) == VisibilityAttr:
            Found.append(text(Lib.clang_getCursorSpelling(Child)))
            return VisitBreak
        return VisitContinue

    Lib.clang_visitChildren(Cursor, VisitorType(visit), None)
    return Found[0] if Found else ""


def exported(Decl):
    """Whether the declaration, or the nearest class around it that says, has default visibility: what a module's
    "*_API" macro gives a member or a whole class."""
    Cursor = Decl
    while not Lib.clang_Cursor_isNull(Cursor) and Lib.clang_getCursorKind(Cursor) != TranslationUnit:
        Written = visibility(Cursor)
        if Written:
            return Written == "default"
        if Cursor != Decl and Lib.clang_getCursorKind(Cursor) not in RecordKinds:
            return False
        Cursor = Lib.clang_getCursorSemanticParent(Cursor)
    return False


HeaderFolders = ("Public", "Classes", "Internal", "Private")

# A body that several headers include, each for a class of its own (the string body X.h.inl, made into FString,
# FUtf8String and FAnsiString by a class-name macro): a member belongs to the header of its class.
SharedBodyHeaders = {"FUtf8String": "Containers/Utf8String.h", "FAnsiString": "Containers/AnsiString.h"}


def header_and_module(Path):
    """The header as an include names it and its module, from a declaring file's path: <Module>/Public/<header>
    (Classes/ alike; Internal/ and Private/ keep the folder's name), or a header-tool file gen/<Module>/<header>. The
    body of a header kept in a file of its own (X.h.inl, included by X.h only) counts as that header."""
    Parts = Path.split(os.sep)
    if Parts[-1].endswith(".h.inl"):
        Parts[-1] = Parts[-1][:-len(".inl")]
    for Index in range(len(Parts) - 2, 0, -1):
        if Parts[Index] in HeaderFolders:
            Folder = [] if Parts[Index] in ("Public", "Classes") else [Parts[Index]]
            return "/".join(Folder + Parts[Index + 1:]), Parts[Index - 1]
    if len(Parts) > 2 and Parts[-3] == "gen":
        return Parts[-1], Parts[-2]
    return Parts[-1], "-"


def scan(Args, SourceFile, EngineDirs):
    """{usr: (row fields, declared-at, first-use, uses)} for one Source/ file, and its errors."""
    # Declarations of a precompiled header are left out of the walk: none of them is Source/'s.
    Index = Lib.clang_createIndex(1, 0)
    Argv = (ctypes.c_char_p * len(Args))(*[A.encode() for A in Args])
    Unit = Lib.clang_parseTranslationUnit(Index, SourceFile.encode(), Argv, len(Args), None, 0, ParseSkipFunctionBodiesOff)
    if not Unit:
        Lib.clang_disposeIndex(Index)
        return {}, [f"{SourceFile}: libclang could not parse the file"]
    Errors = []
    for Number in range(Lib.clang_getNumDiagnostics(Unit)):
        Diagnostic = Lib.clang_getDiagnostic(Unit, Number)
        if Lib.clang_getDiagnosticSeverity(Diagnostic) >= 3:
            Errors.append(text(Lib.clang_formatDiagnostic(Diagnostic, DiagnosticLocation)))
        Lib.clang_disposeDiagnostic(Diagnostic)
    Found = {}

    def visit(Cursor, _Parent, _Data):
        File, Line = location(Cursor)
        if not File.startswith(SourceDir):
            # An expression the compiler adds has no place of its own (the member a conversion calls): what it
            # holds, such as the call whose result it converts, is still the code around it.
            return VisitRecurse if not File else VisitContinue
        if Lib.clang_getCursorKind(Cursor) in ReferenceKinds:
            Decl = Lib.clang_getCursorReferenced(Cursor)
            if not Lib.clang_Cursor_isNull(Decl):
                # A member of a template's instance is listed once, as the template declares it.
                Pattern = Lib.clang_getSpecializedCursorTemplate(Decl)
                while not Lib.clang_Cursor_isNull(Pattern):
                    Decl = Pattern
                    Pattern = Lib.clang_getSpecializedCursorTemplate(Decl)
                Decl = Lib.clang_getCanonicalCursor(template_member(Decl))
                DeclFile, DeclLine = location(Decl)
                if DeclFile.startswith(EngineDirs):
                    Usr = text(Lib.clang_getCursorUSR(Decl))
                    if Usr in Found:
                        Found[Usr][3] += 1
                    else:
                        Fields = describe(Decl)
                        if Fields:
                            Header, Module = header_and_module(DeclFile)
                            if DeclFile.endswith(".h.inl"):
                                Header = SharedBodyHeaders.get(Fields[1].split("::")[0], Header)
                            Fields = (*Fields[:2], Header, Module, *Fields[2:])
                            Found[Usr] = [Fields, f"{declared_in(DeclFile, EngineDirs)}:{DeclLine}",
                                          f"{os.path.relpath(File, Root)}:{Line}", 1]
        return VisitRecurse

    Lib.clang_visitChildren(Lib.clang_getTranslationUnitCursor(Unit), VisitorType(visit), None)
    Lib.clang_disposeTranslationUnit(Unit)
    Lib.clang_disposeIndex(Index)
    return Found, Errors


def module_arguments(BuildDir):
    """{module name: compiler arguments} from the compile commands of the Source/ modules."""
    with open(os.path.join(BuildDir, "compile_commands.json")) as Stream:
        Commands = json.load(Stream)
    Arguments = {}
    for Module in sorted(os.listdir(os.path.join(Root, "Source"))):
        for Command in Commands:
            if f"/CMakeFiles/{Module}.dir/" not in Command["file"]:
                continue
            Words = shlex.split(Command["command"]) if "command" in Command else Command["arguments"]
            Kept = []
            Skip = False
            for Word in Words[1:]:
                if Skip:
                    Skip = False
                elif Word in ("-o", "-c"):
                    Skip = Word == "-o"
                elif Word != Command["file"] and not Word.startswith("-W"):
                    Kept.append(Word)
            Arguments[Module] = Kept + ["-Wno-everything"]
            break
    return Arguments


def engine_arguments(Work):
    """{module name: compiler arguments} of a real-headers work folder, with its Source/ folders moved to this tree."""
    Arguments = {}
    for Module in sorted(os.listdir(os.path.join(Root, "Source"))):
        Path = os.path.join(Work, "env", f"{Module}.cpp.rsp")
        if not os.path.isfile(Path):
            continue
        with open(Path) as Stream:
            Words = shlex.split(Stream.read())  # a response file quotes and escapes as a shell does
        OldRoots = [Word[2:-len("/Source")] for Word in Words if Word.startswith("-I") and Word.endswith("/Source")]
        Kept = []
        for Word in Words:
            if OldRoots and Word.startswith(f"-I{OldRoots[0]}/Source"):
                Word = "-I" + Root + Word[2 + len(OldRoots[0]):]
            if Word and not Word.startswith("-W"):
                Kept.append(Word)
        Arguments[Module] = Kept + ["-Wno-everything"]
    return Arguments


def declared_in(File, EngineDirs):
    """A declaring file's path from the folder that holds the engine's (Platform/, or ue/ and gen/ of a work folder)."""
    Dir = next(Dir for Dir in EngineDirs if File.startswith(Dir))
    return os.path.relpath(File, os.path.dirname(Dir.rstrip(os.sep)))


def list_uses(Build=None, Engine=None, Module=None):
    """The rows of every engine declaration Source/ uses ((fields, declared-at, first-use, uses), sorted) and the
    parse errors, against the stand-in of the build folder Build or the 5.6.0 headers of the work folder Engine."""
    if Engine:
        Arguments = engine_arguments(os.path.abspath(Engine))
        EngineDirs = tuple(os.path.realpath(os.path.join(Engine, Dir)) + os.sep for Dir in ("ue", "gen"))
    else:
        Arguments = module_arguments(os.path.abspath(Build))
        EngineDirs = (PlatformDir,)
    if Module:
        Arguments = {Module: Arguments[Module]} if Module in Arguments else {}
    if not Arguments:
        sys.exit("list-engine-uses: no compile command of a Source/ module (run configure.sh and build, or the real-headers check)")
    Jobs = [(Args, File, EngineDirs) for Module, Args in Arguments.items()
            for File in sorted(glob.glob(os.path.join(Root, "Source", Module, "**", "*.cpp"), recursive=True))]
    Merged = {}
    AllErrors = []
    # libclang parses in parallel threads, one for each core the process may run on (ctypes releases the
    # interpreter lock during each call).
    with ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as Pool:
        for Found, Errors in Pool.map(lambda Job: scan(*Job), Jobs):
            AllErrors += Errors
            for Usr, Row in Found.items():
                if Usr in Merged:
                    Merged[Usr][3] += Row[3]
                    Merged[Usr][2] = min(Merged[Usr][2], Row[2])
                else:
                    Merged[Usr] = Row
    return sorted(Merged.values(), key=lambda Row: (Row[1], Row[0][1])), AllErrors


Columns = "kind\tname\theader\tmodule\taccess\tqualifiers\ttype\texported\ttemplate-parameters\tdeclared-at\tfirst-use\tuses"


def main():
    Parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    Parser.add_argument("--build", default=os.path.join(Root, "build", "test-debug"))
    Parser.add_argument("--engine")
    Parser.add_argument("--module")
    Parser.add_argument("--kinds")
    Parser.add_argument("--under")
    Options = Parser.parse_args()
    Rows, Errors = list_uses(Options.build, Options.engine, Options.module)
    for Error in Errors:
        print(Error, file=sys.stderr)
    Kinds = set(Options.kinds.split(",")) if Options.kinds else None
    Under = Options.under.rstrip("/") + "/" if Options.under else None
    print(Columns)
    for Fields, DeclaredAt, FirstUse, Uses in Rows:
        if Kinds and Fields[0] not in Kinds or Under and not DeclaredAt.startswith(Under):
            continue
        print("\t".join([*Fields, DeclaredAt, FirstUse, str(Uses)]))
    return 1 if Errors else 0


if __name__ == "__main__":
    sys.exit(main())
