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

		/** Index just past the quoted run that starts at Start (a '"') in Chars, Len units long, or Len when it is not closed. */
		int32 SkipQuoted(const TCHAR* Chars, int32 Len, int32 Start)
		{
			int32 Index = Start + 1;
			while (Index < Len)
			{
				if (Chars[Index] == '\\')
				{
					Index += 2;
					continue;
				}
				if (Chars[Index] == '"')
				{
					return Index + 1;
				}
				++Index;
			}
			return Len;
		}

		int32 SkipQuoted(const FString& Text, int32 Start)
		{
			return SkipQuoted(*Text, Text.Len(), Start);
		}

		/** End of a value starting at Start: the next ',' or ')' outside quotes and outside parentheses opened in it. */
		int32 ScanValue(const TCHAR* Chars, int32 Len, int32 Start)
		{
			int32 Depth = 0;
			int32 Index = Start;
			while (Index < Len)
			{
				const TCHAR Char = Chars[Index];
				if (Char == '"')
				{
					Index = SkipQuoted(Chars, Len, Index);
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
			return FMath::Min(Index, Len);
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
				return;
			}
			FString ArrayName;
			int32 RemovedIndex = 0;
			if (ParseRemoveIndexLine(Line, ArrayName, RemovedIndex))
			{
				Block.Properties.Add({Line, FString(), true});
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
				if (Property.bIsArrayOperation)
				{
					AppendIndent(Out, Depth + 1);
					Out += Property.Name;
					Out += TEXT("\n");
					continue;
				}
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

	int32 FindLineBreak(const TCHAR* Text, int32 From, int32 TextLen)
	{
		// Any unit below the carriage return's successor is sought, the two breaks being the highest such units; only a
		// block that has one (a break, or a rare tab) is read unit by unit.
		static_assert(sizeof(TCHAR) == 2, "four units of text fill 64 bits");
		constexpr uint64 Ones = 0x0001000100010001ull;
		constexpr uint64 Highs = 0x8000800080008000ull;
		constexpr uint64 BelowBreaks = Ones * ('\r' + 1);
		constexpr int32 BlockUnits = 8;
		int32 Index = From;
		while (Index < TextLen)
		{
			for (; Index + BlockUnits <= TextLen; Index += BlockUnits)
			{
				uint64 Words[2];
				FMemory::Memcpy(Words, Text + Index, sizeof(Words));
				// A unit below the bound borrows, setting its high bit where the unit's own was clear.
				if ((((Words[0] - BelowBreaks) & ~Words[0]) | ((Words[1] - BelowBreaks) & ~Words[1])) & Highs)
				{
					break;
				}
			}
			for (const int32 BlockEnd = FMath::Min(Index + BlockUnits, TextLen); Index < BlockEnd; ++Index)
			{
				if (Text[Index] == '\n' || Text[Index] == '\r')
				{
					return Index;
				}
			}
		}
		return TextLen;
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
			const int32 LineEnd = FindLineBreak(Chars, LineStart, TextLen);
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

	void WriteRemoveIndexLine(FString& Out, int32 Depth, const FString& Name, int32 Index)
	{
		AppendIndent(Out, Depth);
		Out += Name;
		Out += TEXT(".RemoveIndex(");
		Out.AppendInt(Index);
		Out += TEXT(")\n");
	}

	bool ParseRemoveIndexLine(const FString& Line, FString& OutName, int32& OutIndex)
	{
		static const TCHAR* const Operation = TEXT(".RemoveIndex(");
		const int32 At = Line.Find(Operation, ESearchCase::CaseSensitive);
		const int32 IndexStart = At + FCString::Strlen(Operation);
		if (At <= 0 || !Line.EndsWith(TEXT(")")) || IndexStart >= Line.Len() - 1)
		{
			return false;
		}
		const FString Digits = Line.Mid(IndexStart, Line.Len() - 1 - IndexStart).TrimStartAndEnd();
		if (Digits.IsEmpty() || Digits.Len() > 9 || !Digits.IsNumeric() || Digits.Contains(TEXT(".")) || Digits.StartsWith(TEXT("-")))
		{
			return false;
		}
		OutName = Line.Left(At).TrimEnd();
		OutIndex = FCString::Atoi(*Digits);
		return true;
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

	void VisitFields(const TCHAR* Chars, int32 Len, const TFunctionRef<bool(FStringView Key, FStringView Value)>& Visit)
	{
		// Read where it stands: a key and a value are the text between their bounds, without the white space around it.
		auto Trimmed = [Chars](int32 Start, int32 End)
		{
			while (Start < End && FChar::IsWhitespace(Chars[Start]))
			{
				++Start;
			}
			while (End > Start && FChar::IsWhitespace(Chars[End - 1]))
			{
				--End;
			}
			return FStringView(Chars + Start, End - Start);
		};
		int32 Index = 0;
		while (Index < Len && FChar::IsWhitespace(Chars[Index]))
		{
			++Index;
		}
		if (Index < Len && Chars[Index] == '(')
		{
			++Index;
		}
		while (Index < Len && Chars[Index] != ')')
		{
			const int32 KeyStart = Index;
			while (Index < Len && Chars[Index] != '=' && Chars[Index] != ',' && Chars[Index] != ')')
			{
				++Index;
			}
			FStringView Key;
			FStringView Value;
			if (Index < Len && Chars[Index] == '=')
			{
				Key = Trimmed(KeyStart, Index);
				const int32 ValueStart = ++Index;
				Index = ScanValue(Chars, Len, ValueStart);
				Value = Trimmed(ValueStart, Index);
			}
			else
			{
				Value = Trimmed(KeyStart, Index);
			}
			if ((!Key.IsEmpty() || !Value.IsEmpty()) && !Visit(Key, Value))
			{
				return;
			}
			if (Index < Len && Chars[Index] == ',')
			{
				++Index;
			}
		}
	}

	TArray<FField> ReadFields(const FString& Record)
	{
		// Each key and value is copied once.
		TArray<FField> Fields;
		VisitFields(*Record, Record.Len(), [&Fields](FStringView Key, FStringView Value)
			{
				Fields.Add({FString(Key.Len(), Key.GetData()), FString(Value.Len(), Value.GetData())});
				return true;
			});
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
		// The runs between escapes are copied whole.
		const TCHAR* Chars = *Value;
		const int32 Len = Value.Len();
		FString Result;
		Result.Reserve(Len);
		int32 RunStart = 1;
		int32 Index = 1;
		for (; Index < Len && Chars[Index] != '"'; ++Index)
		{
			if (Chars[Index] == '\\' && Index + 1 < Len)
			{
				Result.AppendChars(Chars + RunStart, Index - RunStart);
				Result.AppendChar(UnescapeChar(Chars[++Index]));
				RunStart = Index + 1;
			}
		}
		Result.AppendChars(Chars + RunStart, Index - RunStart);
		return Result;
	}
}
