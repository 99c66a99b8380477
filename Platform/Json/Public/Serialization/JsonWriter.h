#pragma once

#include "CoreMinimal.h"
#include "Containers/ContainersFwd.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonTypes.h"
#include <charconv>
#include <type_traits>

// Streaming JSON writer with the engine's layout rules. Under the pretty policy:
// - every object member goes on its own line: `"key": value`; an object value opens on the next line;
// - an array value opens on the key's line (`"key": [`); numbers, booleans and nulls in an array share
//   one line (`[ 1, 2 ]`), strings, objects and arrays inside an array each get their own line;
// - an empty array is `[]`, an empty object `{` and `}` on two lines;
// - a member named by WriteIdentifierPrefix is `"key": ` (with the space), its value then on the next line.
// The text goes to the target as it is written: TCHAR text is appended to an FString, UTF8CHAR text is written
// to an archive as UTF-8 bytes (such as an FMemoryWriter over a byte array).
template <class CharType, class PrintPolicy>
class TJsonWriterFactory;

template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriter
{
	static_assert(std::is_same_v<CharType, TCHAR> || std::is_same_v<CharType, UTF8CHAR>,
		"JSON text is written as TCHAR into an FString or as UTF8CHAR into an archive");
	using FStream = std::conditional_t<std::is_same_v<CharType, TCHAR>, FString, FArchive>;
	friend class TJsonWriterFactory<CharType, PrintPolicy>;

public:
	virtual ~TJsonWriter() = default;

	int32 GetIndentLevel() const { return IndentLevel; }
	bool CanWriteObjectStart() const { return CanWriteObjectWithoutIdentifier(); }
	EJsonToken GetLastToken() const { return PreviousTokenWritten; }

	void WriteObjectStart()
	{
		check(CanWriteObjectWithoutIdentifier());
		if (PreviousTokenWritten != EJsonToken::None)
		{
			WriteCommaIfNeeded();
			WriteNewLine();
		}
		OpenScope(CharType('{'), EJson::Object, EJsonToken::CurlyOpen);
	}

	template <typename IdentifierType>
	void WriteObjectStart(IdentifierType&& Identifier)
	{
		WriteIdentifier(Forward<IdentifierType>(Identifier));
		WriteNewLine();
		OpenScope(CharType('{'), EJson::Object, EJsonToken::CurlyOpen);
	}

	void WriteObjectEnd()
	{
		check(IsInScope(EJson::Object) && PreviousTokenWritten != EJsonToken::Identifier);
		--IndentLevel;
		WriteNewLine();
		CloseScope(CharType('}'), EJsonToken::CurlyClose);
	}

	void WriteArrayStart()
	{
		check(CanWriteValueWithoutIdentifier());
		if (PreviousTokenWritten != EJsonToken::None)
		{
			WriteCommaIfNeeded();
			WriteNewLine();
		}
		OpenScope(CharType('['), EJson::Array, EJsonToken::SquareOpen);
	}

	template <typename IdentifierType>
	void WriteArrayStart(IdentifierType&& Identifier)
	{
		WriteIdentifier(Forward<IdentifierType>(Identifier));
		PrintPolicy::WriteSpace(Stream);
		OpenScope(CharType('['), EJson::Array, EJsonToken::SquareOpen);
	}

	void WriteArrayEnd()
	{
		check(IsInScope(EJson::Array));
		--IndentLevel;
		if (EJsonToken_IsShortValue(PreviousTokenWritten))
		{
			PrintPolicy::WriteSpace(Stream);
		}
		else if (PreviousTokenWritten != EJsonToken::SquareOpen)
		{
			WriteNewLine();
		}
		CloseScope(CharType(']'), EJsonToken::SquareClose);
	}

	// Writes an array element, the value after WriteIdentifierPrefix, or a lone top-level value.
	template <class FValue>
	void WriteValue(FValue Value)
	{
		check(CanWriteValueWithoutIdentifier());
		WriteValuePrefix(std::is_arithmetic_v<FValue> || std::is_null_pointer_v<FValue>);
		PreviousTokenWritten = WriteValueOnly(Value);
	}

	// A string is written from where it stands.
	void WriteValue(const FString& Value)
	{
		check(CanWriteValueWithoutIdentifier());
		WriteValuePrefix(false);
		PreviousTokenWritten = WriteValueOnly(Value);
	}

	template <class FValue, typename IdentifierType>
	void WriteValue(IdentifierType&& Identifier, FValue Value)
	{
		WriteIdentifier(Forward<IdentifierType>(Identifier));
		PrintPolicy::WriteSpace(Stream);
		PreviousTokenWritten = WriteValueOnly(Value);
	}

	void WriteNull() { WriteValue(nullptr); }
	void WriteNull(const FString& Identifier) { WriteValue(Identifier, nullptr); }

	// Writes a member name, its colon and a space; the next value, object or array written without a name is its
	// value, and starts a line of its own.
	template <typename IdentifierType>
	void WriteIdentifierPrefix(IdentifierType&& Identifier)
	{
		WriteIdentifier(Forward<IdentifierType>(Identifier));
		PrintPolicy::WriteSpace(Stream);
		PreviousTokenWritten = EJsonToken::Identifier;
	}

	// Writes already formed JSON text as it is.
	void WriteRawJSONValue(FStringView Value)
	{
		check(CanWriteValueWithoutIdentifier());
		WriteValuePrefix(false);
		PrintPolicy::WriteString(Stream, Value);
		PreviousTokenWritten = EJsonToken::String;
	}

	void WriteRawJSONValue(FStringView Identifier, FStringView Value)
	{
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Stream);
		PrintPolicy::WriteString(Stream, Value);
		PreviousTokenWritten = EJsonToken::String;
	}

	// True when every opened object and array has been closed.
	virtual bool Close() { return Stack.Num() == 0 && PreviousTokenWritten != EJsonToken::Identifier; }

protected:
	TJsonWriter(FStream* const InStream, int32 InitialIndentLevel) : Stream(InStream), IndentLevel(InitialIndentLevel) { check(Stream); }

	bool IsInScope(EJson Scope) const { return Stack.Num() > 0 && Stack.Top() == Scope; }

	bool CanWriteValueWithoutIdentifier() const
	{
		return Stack.Num() == 0 || Stack.Top() == EJson::Array || PreviousTokenWritten == EJsonToken::Identifier;
	}

	bool CanWriteObjectWithoutIdentifier() const { return CanWriteValueWithoutIdentifier(); }

	void WriteCommaIfNeeded()
	{
		if (PreviousTokenWritten != EJsonToken::None && PreviousTokenWritten != EJsonToken::CurlyOpen
			&& PreviousTokenWritten != EJsonToken::SquareOpen && PreviousTokenWritten != EJsonToken::Identifier)
		{
			PrintPolicy::WriteChar(Stream, CharType(','));
		}
	}

	void WriteNewLine()
	{
		PrintPolicy::WriteLineTerminator(Stream);
		PrintPolicy::WriteTabs(Stream, IndentLevel);
	}

	void WriteIdentifier(FStringView Identifier)
	{
		check(IsInScope(EJson::Object) && PreviousTokenWritten != EJsonToken::Identifier);
		WriteCommaIfNeeded();
		WriteNewLine();
		WriteStringValue(Identifier);
		PrintPolicy::WriteChar(Stream, CharType(':'));
	}

	// Separates an unnamed value from what precedes it: short values (numbers, booleans, null)
	// follow an array's opening or another short value on the same line.
	void WriteValuePrefix(bool bShortValue)
	{
		if (PreviousTokenWritten == EJsonToken::None)
		{
			return;
		}
		WriteCommaIfNeeded();
		if (bShortValue && (PreviousTokenWritten == EJsonToken::SquareOpen || EJsonToken_IsShortValue(PreviousTokenWritten)))
		{
			PrintPolicy::WriteSpace(Stream);
		}
		else
		{
			WriteNewLine();
		}
	}

	void OpenScope(CharType Bracket, EJson Scope, EJsonToken Token)
	{
		PrintPolicy::WriteChar(Stream, Bracket);
		++IndentLevel;
		Stack.Push(Scope);
		PreviousTokenWritten = Token;
	}

	void CloseScope(CharType Bracket, EJsonToken Token)
	{
		PrintPolicy::WriteChar(Stream, Bracket);
		Stack.Pop();
		PreviousTokenWritten = Token;
	}

	EJsonToken WriteValueOnly(bool Value)
	{
		PrintPolicy::WriteString(Stream, Value ? TEXT("true") : TEXT("false"));
		return Value ? EJsonToken::True : EJsonToken::False;
	}

	EJsonToken WriteValueOnly(float Value)
	{
		PrintPolicy::WriteFloat(Stream, Value);
		return EJsonToken::Number;
	}

	EJsonToken WriteValueOnly(double Value)
	{
		PrintPolicy::WriteDouble(Stream, Value);
		return EJsonToken::Number;
	}

	template <typename IntegerType, typename = std::enable_if_t<std::is_integral_v<IntegerType>>>
	EJsonToken WriteValueOnly(IntegerType Value)
	{
		char Buffer[24];
		const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
		for (const char* Digit = Buffer; Digit != Result.ptr; ++Digit)
		{
			PrintPolicy::WriteChar(Stream, static_cast<CharType>(*Digit));
		}
		return EJsonToken::Number;
	}

	EJsonToken WriteValueOnly(std::nullptr_t)
	{
		PrintPolicy::WriteString(Stream, TEXT("null"));
		return EJsonToken::Null;
	}

	EJsonToken WriteValueOnly(const FString& Value)
	{
		WriteStringValue(Value);
		return EJsonToken::String;
	}

	EJsonToken WriteValueOnly(FStringView Value)
	{
		WriteStringValue(Value);
		return EJsonToken::String;
	}

	EJsonToken WriteValueOnly(const TCHAR* Value)
	{
		WriteStringValue(FStringView(Value));
		return EJsonToken::String;
	}

	// Narrow text would otherwise be written as a boolean.
	EJsonToken WriteValueOnly(const ANSICHAR* Value) = delete;

	// Quotes and escapes a string: \" \\ \b \f \n \r \t, \u00XX for the other control characters
	// (NUL included); everything else, "/" and non-ASCII included, is copied as it is.
	void WriteStringValue(FStringView String)
	{
		static constexpr char HexDigits[] = "0123456789abcdef";
		PrintPolicy::WriteChar(Stream, CharType('"'));
		const TCHAR* Text = String.GetData();
		const int32 Length = String.Len();
		int32 RunStart = 0;
		for (int32 Index = 0; Index < Length; ++Index)
		{
			// Units copied as they are, most of a text, are passed over four at a time.
			while (Index + UnitsPerWord <= Length && !HasEscapedUnit(Text + Index))
			{
				Index += UnitsPerWord;
			}
			if (Index == Length)
			{
				break;
			}
			const TCHAR Char = Text[Index];
			if (Char >= 0x20 && Char != '"' && Char != '\\')
			{
				continue;
			}
			PrintPolicy::WriteString(Stream, FStringView(Text + RunStart, Index - RunStart));
			RunStart = Index + 1;
			PrintPolicy::WriteChar(Stream, CharType('\\'));
			switch (Char)
			{
			case '"': PrintPolicy::WriteChar(Stream, CharType('"')); break;
			case '\\': PrintPolicy::WriteChar(Stream, CharType('\\')); break;
			case '\b': PrintPolicy::WriteChar(Stream, CharType('b')); break;
			case '\f': PrintPolicy::WriteChar(Stream, CharType('f')); break;
			case '\n': PrintPolicy::WriteChar(Stream, CharType('n')); break;
			case '\r': PrintPolicy::WriteChar(Stream, CharType('r')); break;
			case '\t': PrintPolicy::WriteChar(Stream, CharType('t')); break;
			default:
				PrintPolicy::WriteString(Stream, TEXT("u00"));
				PrintPolicy::WriteChar(Stream, CharType(HexDigits[Char >> 4]));
				PrintPolicy::WriteChar(Stream, CharType(HexDigits[Char & 0xF]));
				break;
			}
		}
		PrintPolicy::WriteString(Stream, FStringView(Text + RunStart, Length - RunStart));
		PrintPolicy::WriteChar(Stream, CharType('"'));
	}

	static constexpr int32 UnitsPerWord = 4;

	/** True when one of the UnitsPerWord units at Units is escaped: a control character, a quote or a backslash. */
	static bool HasEscapedUnit(const TCHAR* Units)
	{
		static_assert(sizeof(TCHAR) == 2, "four units of text fill 64 bits");
		constexpr uint64 Ones = 0x0001000100010001ull;
		constexpr uint64 Highs = 0x8000800080008000ull;
		uint64 Word;
		FMemory::Memcpy(&Word, Units, sizeof(Word));
		// A unit below the bound borrows, setting its high bit where the unit's own was clear; an equal unit leaves
		// zero behind the XOR, which then does the same.
		const uint64 Quote = Word ^ (Ones * '"');
		const uint64 Backslash = Word ^ (Ones * '\\');
		return ((((Word - Ones * 0x20) & ~Word) | ((Quote - Ones) & ~Quote) | ((Backslash - Ones) & ~Backslash)) & Highs) != 0;
	}

	FStream* Stream;
	TArray<EJson> Stack;
	EJsonToken PreviousTokenWritten = EJsonToken::None;
	int32 IndentLevel;
};

// The writer over an FString target; the text is appended to the target as it is written.
template <class PrintPolicy = TPrettyJsonPrintPolicy<TCHAR>>
class TJsonStringWriter : public TJsonWriter<TCHAR, PrintPolicy>
{
public:
	static TSharedRef<TJsonStringWriter> Create(FString* const InStream, int32 InitialIndent = 0)
	{
		return TSharedRef<TJsonStringWriter>(new TJsonStringWriter(InStream, InitialIndent));
	}

protected:
	TJsonStringWriter(FString* const InStream, int32 InitialIndent) : TJsonWriter<TCHAR, PrintPolicy>(InStream, InitialIndent) {}
};

// The stand-in writes TCHAR text into a string and UTF-8 text into an archive; the other two targets are not offered.
template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriterFactory
{
public:
	using StringType = TString<CharType>;

	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FArchive* const Stream, int32 InitialIndent = 0)
		requires(!std::is_same_v<CharType, TCHAR>)
	{
		return TSharedRef<TJsonWriter<CharType, PrintPolicy>>(new TJsonWriter<CharType, PrintPolicy>(Stream, InitialIndent));
	}

	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(StringType* const Stream, int32 InitialIndent = 0)
		requires std::is_same_v<CharType, TCHAR>
	{
		return TJsonStringWriter<PrintPolicy>::Create(Stream, InitialIndent);
	}
};
