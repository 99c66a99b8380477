#include "T3D/T3DText.h"

namespace UE::T3D
{
	namespace
	{
		const TCHAR* const BeginObjectKeyword = TEXT("Begin Object");
		const TCHAR* const EndObjectKeyword = TEXT("End Object");
		const TCHAR* const CustomPropertiesKeyword = TEXT("CustomProperties ");
		const TCHAR* const Indent = TEXT("   ");

		/** True when the line from First to Last starts with Keyword, in any case. */
		bool LineStartsWith(const TCHAR* First, const TCHAR* Last, const TCHAR* Keyword, int32 KeywordLen)
		{
			return Last - First >= KeywordLen && FCString::Strnicmp(First, Keyword, KeywordLen) == 0;
		}

		/** True when the line from First to Last starts with Keyword followed by white space or the end of the line. */
		bool StartsWithKeyword(const TCHAR* First, const TCHAR* Last, const TCHAR* Keyword)
		{
			const int32 KeywordLen = FCString::Strlen(Keyword);
			return LineStartsWith(First, Last, Keyword, KeywordLen) && (Last - First == KeywordLen || FChar::IsWhitespace(First[KeywordLen]));
		}

		/** Index just past the quoted run that starts at Start (a '"'), or Text.Len() when it is not closed. */
		int32 SkipQuoted(const FString& Text, int32 Start)
		{
			int32 Index = Start + 1;
			while (Index < Text.Len())
			{
				if (Text[Index] == '\\')
				{
					Index += 2;
					continue;
				}
				if (Text[Index] == '"')
				{
					return Index + 1;
				}
				++Index;
			}
			return Text.Len();
		}

		/** End of a value starting at Start: the next ',' or ')' outside quotes and outside parentheses opened in it. */
		int32 ScanValue(const FString& Text, int32 Start)
		{
			int32 Depth = 0;
			int32 Index = Start;
			while (Index < Text.Len())
			{
				const TCHAR Char = Text[Index];
				if (Char == '"')
				{
					Index = SkipQuoted(Text, Index);
					continue;
				}
				if (Char == '(')
				{
					++Depth;
				}
				else if (Char == ')')
				{
					if (Depth == 0)
					{
						break;
					}
					--Depth;
				}
				else if (Char == ',' && Depth == 0)
				{
					break;
				}
				++Index;
			}
			return FMath::Min(Index, Text.Len());
		}

		/** The Key=Value attributes of a "Begin Object" line; a value is quoted or runs to the next white space. */
		void ReadBeginAttributes(const FString& Line, FObjectBlock& Block)
		{
			int32 Index = FCString::Strlen(BeginObjectKeyword);
			while (Index < Line.Len())
			{
				while (Index < Line.Len() && FChar::IsWhitespace(Line[Index]))
				{
					++Index;
				}
				const int32 KeyStart = Index;
				while (Index < Line.Len() && Line[Index] != '=' && !FChar::IsWhitespace(Line[Index]))
				{
					++Index;
				}
				const FString Key = Line.Mid(KeyStart, Index - KeyStart);
				if (Index >= Line.Len() || Line[Index] != '=')
				{
					continue;
				}
				const int32 ValueStart = ++Index;
				if (Index < Line.Len() && Line[Index] == '"')
				{
					Index = SkipQuoted(Line, Index);
				}
				else
				{
					while (Index < Line.Len() && !FChar::IsWhitespace(Line[Index]))
					{
						++Index;
					}
				}
				const FString Value = Line.Mid(ValueStart, Index - ValueStart);
				if (Key.Equals(TEXT("Class"), ESearchCase::IgnoreCase))
				{
					Block.ClassName = Unquote(Value);
				}
				else if (Key.Equals(TEXT("Name"), ESearchCase::IgnoreCase))
				{
					Block.ObjectName = Unquote(Value);
				}
				else if (Key.Equals(TEXT("ExportPath"), ESearchCase::IgnoreCase))
				{
					Block.ExportPath = Unquote(Value);
				}
			}
		}

		/**
		 * Adds one trimmed, non-empty line of a block body, from First to Last, to the innermost open block. A custom
		 * property's text is copied once, straight out of the line.
		 */
		void ReadBodyLine(const TCHAR* First, const TCHAR* Last, FObjectBlock& Block)
		{
			static const int32 CustomPropertiesKeywordLen = FCString::Strlen(CustomPropertiesKeyword);
			if (LineStartsWith(First, Last, CustomPropertiesKeyword, CustomPropertiesKeywordLen))
			{
				const TCHAR* Custom = First + CustomPropertiesKeywordLen;
				while (Custom < Last && FChar::IsWhitespace(*Custom))
				{
					++Custom;
				}
				Block.CustomProperties.Emplace(static_cast<int32>(Last - Custom), Custom);
				return;
			}
			const FString Line(static_cast<int32>(Last - First), First);
			// Some classes' lines name their property in quotes ("Name"=Value, "Name"(2)=Value): the name is the quoted text.
			const int32 NameEnd = Line.StartsWith(TEXT("\"")) ? SkipQuoted(Line, 0) : 0;
			int32 EqualsIndex = Line.Find(TEXT("="), ESearchCase::CaseSensitive, ESearchDir::FromStart, NameEnd);
			if (EqualsIndex > 0)
			{
				const FString Name = NameEnd > 0 ? Unquote(Line.Left(NameEnd)) + Line.Mid(NameEnd, EqualsIndex - NameEnd).TrimEnd() : Line.Left(EqualsIndex).TrimEnd();
				Block.Properties.Add({Name, Line.RightChop(EqualsIndex + 1)});
			}
		}

		void AppendIndent(FString& Out, int32 Depth)
		{
			for (int32 Level = 0; Level < Depth; ++Level)
			{
				Out += Indent;
			}
		}

		void WriteBlock(const FObjectBlock& Block, int32 Depth, FString& Out)
		{
			WriteBeginObjectLine(Out, Depth, Block.ClassName, Block.ObjectName, Block.ExportPath);
			for (const FObjectBlock& SubObject : Block.SubObjects)
			{
				WriteBlock(SubObject, Depth + 1, Out);
			}
			for (const FPropertyLine& Property : Block.Properties)
			{
				WritePropertyLine(Out, Depth + 1, Property.Name, Property.Value);
			}
			for (const FString& Custom : Block.CustomProperties)
			{
				WriteCustomPropertiesLine(Out, Depth + 1, *Custom, Custom.Len());
			}
			WriteEndObjectLine(Out, Depth);
		}

		TCHAR UnescapeChar(TCHAR Char)
		{
			switch (Char)
			{
			case 'n': return '\n';
			case 'r': return '\r';
			case 't': return '\t';
			default: return Char;
			}
		}
	}

	TArray<FObjectBlock> ReadBlocks(const FString& Text)
	{
		TArray<FObjectBlock> Roots;
		TArray<FObjectBlock> Open;
		int32 SkippedDepth = 0;
		int32 LineStart = 0;
		// Lines are read in place, without the white space around them; only what a block keeps is copied.
		const TCHAR* Chars = *Text;
		const int32 TextLen = Text.Len();
		while (LineStart < TextLen)
		{
			// The units after '\r' end no line: they are passed over with one test each.
			int32 LineEnd = LineStart;
			while (LineEnd < TextLen && (Chars[LineEnd] > '\r' || (Chars[LineEnd] != '\n' && Chars[LineEnd] != '\r')))
			{
				++LineEnd;
			}
			const TCHAR* First = Chars + LineStart;
			const TCHAR* Last = Chars + LineEnd;
			LineStart = LineEnd + 1;
			while (First < Last && FChar::IsWhitespace(*First))
			{
				++First;
			}
			while (Last > First && FChar::IsWhitespace(Last[-1]))
			{
				--Last;
			}

			if (StartsWithKeyword(First, Last, BeginObjectKeyword))
			{
				if (SkippedDepth > 0 || Open.Num() >= MaxBlockDepth)
				{
					++SkippedDepth;
					continue;
				}
				FObjectBlock& Block = Open.AddDefaulted_GetRef();
				ReadBeginAttributes(FString(static_cast<int32>(Last - First), First), Block);
			}
			else if (StartsWithKeyword(First, Last, EndObjectKeyword))
			{
				if (SkippedDepth > 0)
				{
					--SkippedDepth;
					continue;
				}
				if (Open.Num() == 0)
				{
					continue;
				}
				FObjectBlock Closed = Open.Pop();
				TArray<FObjectBlock>& Parent = Open.Num() > 0 ? Open.Last().SubObjects : Roots;
				Parent.Add(MoveTemp(Closed));
			}
			else if (SkippedDepth == 0 && Open.Num() > 0 && First < Last)
			{
				ReadBodyLine(First, Last, Open.Last());
			}
		}
		return Roots;
	}

	FString WriteBlocks(const TArray<FObjectBlock>& Blocks)
	{
		FString Out;
		for (const FObjectBlock& Block : Blocks)
		{
			WriteBlock(Block, 0, Out);
		}
		return Out;
	}

	void WriteBeginObjectLine(FString& Out, int32 Depth, const FString& ClassName, const FString& ObjectName, const FString& ExportPath)
	{
		AppendIndent(Out, Depth);
		Out += BeginObjectKeyword;
		if (!ClassName.IsEmpty())
		{
			Out += TEXT(" Class=");
			Out += ClassName;
		}
		// Object names and paths hold no quotes or control characters, so the engine writes them as they are.
		Out += TEXT(" Name=\"");
		Out += ObjectName;
		Out += TEXT("\"");
		if (!ExportPath.IsEmpty())
		{
			Out += TEXT(" ExportPath=\"");
			Out += ExportPath;
			Out += TEXT("\"");
		}
		Out += TEXT("\n");
	}

	void WritePropertyLine(FString& Out, int32 Depth, const FString& Name, const FString& Value)
	{
		// Appended piece by piece: a chain of + would copy a long value several times.
		AppendIndent(Out, Depth);
		Out += Name;
		Out += TEXT("=");
		Out += Value;
		Out += TEXT("\n");
	}

	void WriteCustomPropertiesLine(FString& Out, int32 Depth, const TCHAR* Record, int32 RecordLen)
	{
		AppendIndent(Out, Depth);
		Out += CustomPropertiesKeyword;
		Out.AppendChars(Record, RecordLen);
		Out += TEXT("\n");
	}

	void WriteEndObjectLine(FString& Out, int32 Depth)
	{
		AppendIndent(Out, Depth);
		Out += EndObjectKeyword;
		Out += TEXT("\n");
	}

	TArray<FField> ReadFields(const FString& Record)
	{
		TArray<FField> Fields;
		int32 Index = 0;
		while (Index < Record.Len() && FChar::IsWhitespace(Record[Index]))
		{
			++Index;
		}
		if (Index < Record.Len() && Record[Index] == '(')
		{
			++Index;
		}
		while (Index < Record.Len() && Record[Index] != ')')
		{
			const int32 KeyStart = Index;
			while (Index < Record.Len() && Record[Index] != '=' && Record[Index] != ',' && Record[Index] != ')')
			{
				++Index;
			}
			FField Field;
			if (Index < Record.Len() && Record[Index] == '=')
			{
				Field.Key = Record.Mid(KeyStart, Index - KeyStart).TrimStartAndEnd();
				const int32 ValueStart = ++Index;
				Index = ScanValue(Record, ValueStart);
				Field.Value = Record.Mid(ValueStart, Index - ValueStart).TrimStartAndEnd();
			}
			else
			{
				Field.Value = Record.Mid(KeyStart, Index - KeyStart).TrimStartAndEnd();
			}
			if (!Field.Key.IsEmpty() || !Field.Value.IsEmpty())
			{
				Fields.Add(MoveTemp(Field));
			}
			if (Index < Record.Len() && Record[Index] == ',')
			{
				++Index;
			}
		}
		return Fields;
	}

	const FString* FindField(const TArray<FField>& Fields, const TCHAR* Key)
	{
		const FField* Found = Fields.FindByPredicate([Key](const FField& Field) { return Field.Key.Equals(Key, ESearchCase::IgnoreCase); });
		return Found ? &Found->Value : nullptr;
	}

	TArray<FString> ReadList(const FString& Value)
	{
		TArray<FString> Items;
		for (const FField& Field : ReadFields(Value))
		{
			const FString Item = Field.Key.IsEmpty() ? Field.Value : Field.Key + TEXT("=") + Field.Value;
			if (!Item.IsEmpty())
			{
				Items.Add(Item);
			}
		}
		return Items;
	}

	FString Quote(const FString& Text)
	{
		return TEXT("\"") + Text.ReplaceCharWithEscapedChar() + TEXT("\"");
	}

	FString Unquote(const FString& Value)
	{
		if (Value.IsEmpty() || Value[0] != '"')
		{
			return Value;
		}
		FString Result;
		Result.Reserve(Value.Len());
		for (int32 Index = 1; Index < Value.Len(); ++Index)
		{
			const TCHAR Char = Value[Index];
			if (Char == '"')
			{
				break;
			}
			if (Char == '\\' && Index + 1 < Value.Len())
			{
				Result.AppendChar(UnescapeChar(Value[++Index]));
				continue;
			}
			Result.AppendChar(Char);
		}
		return Result;
	}
}
