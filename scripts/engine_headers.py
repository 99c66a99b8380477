"""Reads C++ declarations of the engine's headers from a git mirror, for the catalogue checks.

Shared by check-catalogue.py (functions) and check-catalogue-types.py (properties, structures, enumerations): running
git on the bare mirror, stripping comments, and cutting declarations at brackets, commas and quotes.
"""

import re
import subprocess
import sys


def git(GitDir, *Arguments):
    """The output of a git command on the mirror. Exits 2, with git's message, when git fails: any status but 0 and 1
    (1 is git grep's "no match", whose output is empty)."""
    Result = subprocess.run(["git", "--git-dir", GitDir, *Arguments], capture_output=True, text=True, errors="replace")
    if Result.returncode not in (0, 1):
        sys.stderr.write(Result.stderr)
        sys.stderr.write("git %s failed (exit %d) on %s\n" % (Arguments[0], Result.returncode, GitDir))
        sys.exit(2)
    return Result.stdout


def strip_comments(Text):
    """The text with comments turned into spaces (newlines kept) and string literals, escapes included, kept whole."""
    Out = []
    Index = 0
    Length = len(Text)
    while Index < Length:
        Char = Text[Index]
        if Text.startswith("//", Index):
            End = Text.find("\n", Index)
            End = Length if End < 0 else End
            Out.append(" " * (End - Index))
            Index = End
        elif Text.startswith("/*", Index):
            End = Text.find("*/", Index + 2)
            End = Length if End < 0 else End + 2
            Out.append(re.sub(r"[^\n]", " ", Text[Index:End]))
            Index = End
        elif Char == '"':
            End = Index + 1
            while End < Length and Text[End] != '"':
                End += 2 if Text[End] == "\\" else 1
            Out.append(Text[Index:End + 1])
            Index = End + 1
        else:
            Out.append(Char)
            Index += 1
    return "".join(Out)


def matching(Text, Start, Open, Close):
    """The index after the bracket that closes the one at Start, skipping string literals (and their escapes); the
    text's length when it is not closed."""
    Depth, Index, InString = 0, Start, False
    while Index < len(Text):
        Char = Text[Index]
        if InString:
            if Char == "\\":
                Index += 1
            elif Char == '"':
                InString = False
        elif Char == '"':
            InString = True
        elif Char == Open:
            Depth += 1
        elif Char == Close:
            Depth -= 1
            if Depth == 0:
                return Index + 1
        Index += 1
    return len(Text)


def split_top(Text, Separator=",", Angles=False):
    """Text cut at the separators outside brackets and strings (and outside <> with Angles: template arguments),
    without the empty parts."""
    Parts, Depth, Start, InString, Escaped = [], 0, 0, False, False
    for Index, Char in enumerate(Text):
        if Escaped:
            Escaped = False
        elif InString:
            Escaped = Char == "\\"
            InString = Char != '"'
        elif Char == '"':
            InString = True
        elif Char in "([{" or (Angles and Char == "<"):
            Depth += 1
        elif Char in ")]}" or (Angles and Char == ">"):
            Depth -= 1
        elif Char == Separator and Depth == 0:
            Parts.append(Text[Start:Index])
            Start = Index + 1
    Parts.append(Text[Start:])
    return [Part.strip() for Part in Parts if Part.strip()]


def unquote(Value):
    """A value without its surrounding quotes, with its escaped quotes unescaped."""
    Value = Value.strip()
    if len(Value) >= 2 and Value[0] == '"' and Value[-1] == '"':
        return Value[1:-1].replace('\\"', '"')
    return Value
