#include "Serialization/JsonReader.h"
#include "Dom/JsonObject.h"
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

// The library's debug checks would abort on text such as a lone low-surrogate escape; outside input must fail softly.
#define RAPIDJSON_ASSERT(Expression) static_cast<void>(0)
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace
{
	using FTextEncoding = rapidjson::UTF16<TCHAR>;

	// The parser's input stream over the text; its end reads as NUL, which is how the parser sees an end.
	class FTextStream
	{
	public:
		using Ch = TCHAR;

		explicit FTextStream(FStringView Text) : Begin(Text.GetData()), Current(Begin), End(Begin + Text.Len()) {}

		TCHAR Peek() const { return Current != End ? *Current : 0; }
		TCHAR Take() { return Current != End ? *Current++ : 0; }
		size_t Tell() const { return static_cast<size_t>(Current - Begin); }
		// The text from Offset on (an offset already passed over).
		const TCHAR* At(int32 Offset) const { return Begin + Offset; }

		// Writing is only asked of streams parsed in place, which this one is not.
		TCHAR* PutBegin() { return nullptr; }
		void Put(TCHAR) {}
		void Flush() {}
		size_t PutEnd(TCHAR*) { return 0; }

	private:
		const TCHAR* Begin;
		const TCHAR* Current;
		const TCHAR* End;
	};

	// The nearest double to number text that is JSON: a number too small for a double reads as zero, one too
	// large fails.
	template <typename CharType>
	bool JsonNumberTextToDouble(const CharType* Chars, int32 Length, double& OutValue)
	{
		constexpr int32 InlineDigits = 64;
		char InlineBuffer[InlineDigits + 1];
		std::string LongBuffer;
		char* Narrow = InlineBuffer;
		if (Length > InlineDigits)
		{
			LongBuffer.resize(Length);
			Narrow = LongBuffer.data();
		}
		for (int32 Index = 0; Index < Length; ++Index)
		{
			Narrow[Index] = static_cast<char>(Chars[Index]);
		}
		Narrow[Length] = 0;
		const std::from_chars_result Result = std::from_chars(Narrow, Narrow + Length, OutValue);
		if (Result.ec == std::errc::result_out_of_range)
		{
			// Out of range either way: strtod tells an underflow (zero or a tiny value) from an overflow.
			OutValue = std::strtod(Narrow, nullptr);
		}
		return std::isfinite(OutValue);
	}

	/**
	 * What every handler of the general parser's events shares: numbers converted as the one-pass lexer converts
	 * them, the nesting limit, and why a handler stopped the parse. Derived handlers add AddNumber.
	 */
	template <typename DerivedType>
	class TJsonParseEvents
	{
	public:
		explicit TJsonParseEvents(const FTextStream& InStream) : Stream(InStream) {}

		// Set when the handler stops the parse: a message of its own, or an error code at an offset of the text.
		FString ErrorMessage;
		rapidjson::ParseErrorCode ErrorCode = rapidjson::kParseErrorNone;
		int32 ErrorOffset = 0;

		// Integers the parser reads exactly. Any other number is read again from the text the parser has just
		// passed over: the parser's own conversion is not correctly rounded, and its full-precision one gives
		// NaN or infinity near the ends of the double range and crashes on long fractions.
		bool Int(int Value) { return Derived().AddNumber(Value); }
		bool Uint(unsigned Value) { return Derived().AddNumber(Value); }
		bool Int64(int64_t Value) { return Derived().AddNumber(static_cast<double>(Value)); }
		bool Uint64(uint64_t Value) { return Derived().AddNumber(static_cast<double>(Value)); }
		bool Double(double)
		{
			const int32 End = static_cast<int32>(Stream.Tell());
			int32 Start = End;
			while (Start > 0 && IsNumberChar(*Stream.At(Start - 1)))
			{
				--Start;
			}
			double Value = 0.0;
			if (!JsonNumberTextToDouble(Stream.At(Start), End - Start, Value))
			{
				ErrorCode = rapidjson::kParseErrorNumberTooBig;
				ErrorOffset = Start;
				return false;
			}
			return Derived().AddNumber(Value);
		}
		bool RawNumber(const TCHAR*, rapidjson::SizeType, bool) { return false; }

	protected:
		// Whether one more array or object may open inside Depth open ones.
		bool CanOpen(int32 Depth)
		{
			if (Depth < UE::Json::Private::MaxNestingDepth)
			{
				return true;
			}
			ErrorMessage = FString::Printf(TEXT("Nesting deeper than %d levels"), UE::Json::Private::MaxNestingDepth);
			return false;
		}

	private:
		DerivedType& Derived() { return static_cast<DerivedType&>(*this); }

		// What a JSON number is written with; the character before a number is never one of them.
		static bool IsNumberChar(TCHAR Char)
		{
			return (Char >= TCHAR('0') && Char <= TCHAR('9')) || Char == TCHAR('-') || Char == TCHAR('+') || Char == TCHAR('.') || Char == TCHAR('e') || Char == TCHAR('E');
		}

		const FTextStream& Stream;
	};

	// Builds the value tree from the parser's events, keeping one frame per open array or object,
	// so neither the parse nor the build recurses.
	class FJsonTreeBuilder : public TJsonParseEvents<FJsonTreeBuilder>
	{
	public:
		using FResult = TSharedPtr<FJsonValue>;

		explicit FJsonTreeBuilder(const FTextStream& InStream) : TJsonParseEvents(InStream) { Stack.Reserve(InitialStackSize); }

		TSharedPtr<FJsonValue> Root;

		FResult TakeResult() { return MoveTemp(Root); }

		bool Null() { return AddValue(MakeShared<FJsonValueNull>()); }
		bool Bool(bool Value) { return AddValue(MakeShared<FJsonValueBoolean>(Value)); }
		bool AddNumber(double Value) { return AddValue(MakeShared<FJsonValueNumber>(Value)); }
		bool String(const TCHAR* Chars, rapidjson::SizeType Length, bool) { return AddValue(MakeShared<FJsonValueString>(FString(static_cast<int32>(Length), Chars))); }

		bool StartObject()
		{
			if (!CanOpen(Stack.Num()))
			{
				return false;
			}
			Stack.AddDefaulted_GetRef().Object = MakeShared<FJsonObject>();
			return true;
		}

		bool Key(const TCHAR* Chars, rapidjson::SizeType Length, bool)
		{
			Stack.Last().Key = FString(static_cast<int32>(Length), Chars);
			return true;
		}

		bool EndObject(rapidjson::SizeType)
		{
			FFrame Done = Stack.Pop();
			return AddValue(MakeShared<FJsonValueObject>(MoveTemp(Done.Object)));
		}

		bool StartArray()
		{
			if (!CanOpen(Stack.Num()))
			{
				return false;
			}
			Stack.AddDefaulted();
			return true;
		}

		bool EndArray(rapidjson::SizeType)
		{
			FFrame Done = Stack.Pop();
			return AddValue(MakeShared<FJsonValueArray>(MoveTemp(Done.Array)));
		}

	private:
		// An open object (Object set, Key the name of the member being read) or array.
		struct FFrame
		{
			TSharedPtr<FJsonObject> Object;
			TArray<TSharedPtr<FJsonValue>> Array;
			FString Key;
		};

		bool AddValue(TSharedPtr<FJsonValue> Value)
		{
			if (Stack.IsEmpty())
			{
				Root = MoveTemp(Value);
				return true;
			}
			FFrame& Top = Stack.Last();
			if (Top.Object.IsValid())
			{
				Top.Object->Values.Add(MoveTemp(Top.Key), MoveTemp(Value));
			}
			else
			{
				Top.Array.Add(MoveTemp(Value));
			}
			return true;
		}

		// Room for the nesting of typical documents in the first allocation.
		static constexpr int32 InitialStackSize = 8;
		TArray<FFrame> Stack;
	};

	// Records the parser's events as the tokens a token reader hands out.
	class FJsonTokenRecorder : public TJsonParseEvents<FJsonTokenRecorder>
	{
	public:
		using FResult = TArray<UE::Json::Private::FJsonRecordedToken>;

		explicit FJsonTokenRecorder(const FTextStream& InStream) : TJsonParseEvents(InStream) {}

		FResult TakeResult() { return MoveTemp(Tokens); }

		bool Null() { return Add(EJsonNotation::Null); }
		bool Bool(bool Value)
		{
			Add(EJsonNotation::Boolean);
			Tokens.Last().bBoolean = Value;
			return true;
		}
		bool AddNumber(double Value)
		{
			Add(EJsonNotation::Number);
			Tokens.Last().Number = Value;
			return true;
		}
		bool String(const TCHAR* Chars, rapidjson::SizeType Length, bool)
		{
			Add(EJsonNotation::String);
			Tokens.Last().String = FString(static_cast<int32>(Length), Chars);
			return true;
		}
		bool StartObject() { return CanOpen(Depth++) && Add(EJsonNotation::ObjectStart); }
		bool Key(const TCHAR* Chars, rapidjson::SizeType Length, bool)
		{
			PendingIdentifier = FString(static_cast<int32>(Length), Chars);
			return true;
		}
		bool EndObject(rapidjson::SizeType)
		{
			--Depth;
			return Add(EJsonNotation::ObjectEnd);
		}
		bool StartArray() { return CanOpen(Depth++) && Add(EJsonNotation::ArrayStart); }
		bool EndArray(rapidjson::SizeType)
		{
			--Depth;
			return Add(EJsonNotation::ArrayEnd);
		}

	private:
		// Adds a token named by the member name just read, if any.
		bool Add(EJsonNotation Notation)
		{
			UE::Json::Private::FJsonRecordedToken& Token = Tokens.AddDefaulted_GetRef();
			Token.Notation = Notation;
			Token.Identifier = MoveTemp(PendingIdentifier);
			PendingIdentifier.Reset();
			return true;
		}

		FResult Tokens;
		FString PendingIdentifier;
		int32 Depth = 0;
	};
}

namespace
{
	// Where and why one parse of a text stopped.
	struct FJsonParseOutcome
	{
		rapidjson::ParseErrorCode Code = rapidjson::kParseErrorNone;
		int32 Offset = 0;
		FString Message;
	};

	template <typename HandlerType>
	FJsonParseOutcome ParseStrictJson(FStringView Text, typename HandlerType::FResult& OutResult)
	{
		// Iterative, so deep nesting cannot exhaust the stack.
		constexpr unsigned ParseFlags = rapidjson::kParseIterativeFlag;
		FTextStream Stream(Text);
		// The parser copies each string onto its stack; start it with room for the strings of a typical document.
		constexpr size_t ParserStackBytes = 1024;
		rapidjson::GenericReader<FTextEncoding, FTextEncoding> Reader(nullptr, ParserStackBytes);
		HandlerType Handler(Stream);
		const rapidjson::ParseResult Result = Reader.Parse<ParseFlags>(Stream, Handler);
		FJsonParseOutcome Outcome;
		if (Result.IsError())
		{
			Outcome.Message = MoveTemp(Handler.ErrorMessage);
			Outcome.Code = Handler.ErrorCode != rapidjson::kParseErrorNone ? Handler.ErrorCode : Result.Code();
			Outcome.Offset = Handler.ErrorCode != rapidjson::kParseErrorNone ? Handler.ErrorOffset : static_cast<int32>(Result.Offset());
			return Outcome;
		}
		// The reader takes a NUL character for the end of the text; JSON text holds none outside a string.
		if (static_cast<int32>(Stream.Tell()) != Text.Len())
		{
			Outcome.Code = rapidjson::kParseErrorDocumentRootNotSingular;
			Outcome.Offset = static_cast<int32>(Stream.Tell());
			return Outcome;
		}
		OutResult = Handler.TakeResult();
		return Outcome;
	}

	bool IsJsonWordChar(TCHAR Char)
	{
		return (Char >= TCHAR('a') && Char <= TCHAR('z')) || (Char >= TCHAR('A') && Char <= TCHAR('Z')) || (Char >= TCHAR('0') && Char <= TCHAR('9'));
	}

	bool IsRawControlChar(TCHAR Char)
	{
		return Char > 0 && Char < TCHAR(0x20);
	}

	/**
	 * The engine's reader takes the literals true, false and null in any case, and control characters
	 * unescaped inside strings. The strict parser refuses both; this copy of the text spells such literals in
	 * lower case and escapes such characters, and maps offsets in the copy back to the text.
	 */
	class FLenientJsonText
	{
	public:
		explicit FLenientJsonText(FStringView Text)
		{
			Normalized.Reserve(Text.Len() + 16);
			bool bInString = false;
			for (int32 Index = 0; Index < Text.Len(); ++Index)
			{
				const TCHAR Char = Text[Index];
				if (bInString)
				{
					if (Char == TCHAR('\\') && Index + 1 < Text.Len())
					{
						Normalized.AppendChar(Char);
						Normalized.AppendChar(Text[++Index]);
					}
					else if (IsRawControlChar(Char))
					{
						Expansions.Add(Normalized.Len());
						Normalized += FString::Printf(TEXT("\\u%04x"), static_cast<uint32>(Char));
					}
					else
					{
						bInString = Char != TCHAR('"');
						Normalized.AppendChar(Char);
					}
				}
				else if (IsJsonWordChar(Char))
				{
					int32 End = Index;
					while (End < Text.Len() && IsJsonWordChar(Text[End]))
					{
						++End;
					}
					const FString Word(End - Index, Text.GetData() + Index);
					const bool bLiteral = Word == TEXT("true") || Word == TEXT("false") || Word == TEXT("null");
					Normalized += bLiteral ? Word.ToLower() : Word;
					Index = End - 1;
				}
				else
				{
					bInString = Char == TCHAR('"');
					Normalized.AppendChar(Char);
				}
			}
		}

		/** Whether the strict parser stopping at Offset of Text may have met one of those cases (a letter of a literal or a raw control character). */
		static bool MayBeLenientCase(FStringView Text, int32 Offset)
		{
			return Offset >= 0 && Offset < Text.Len() && (IsRawControlChar(Text[Offset]) || IsJsonWordChar(Text[Offset]));
		}

		FStringView GetText() const { return Normalized; }

		int32 ToSourceOffset(int32 Offset) const
		{
			constexpr int32 ExtraPerEscape = 5;
			int32 Shift = 0;
			for (const int32 Start : Expansions)
			{
				if (Start >= Offset)
				{
					break;
				}
				Shift += FMath::Min(ExtraPerEscape, Offset - Start);
			}
			return Offset - Shift;
		}

	private:
		FString Normalized;
		// Where each escaped control character starts in Normalized, in order.
		TArray<int32> Expansions;
	};

	// "<what went wrong> at line L, column C", counting lines and columns from one in UTF-16 units.
	FString DescribeError(FStringView Text, rapidjson::ParseErrorCode Code, int32 Offset)
	{
		int32 Line = 1;
		int32 LineStart = 0;
		for (int32 Index = 0; Index < Offset && Index < Text.Len(); ++Index)
		{
			if (Text[Index] == TCHAR('\n'))
			{
				++Line;
				LineStart = Index + 1;
			}
		}
		return FString::Printf(TEXT("%hs at line %d, column %d"), rapidjson::GetParseError_En(Code), Line, Offset - LineStart + 1);
	}
}

namespace
{
	/**
	 * A new value held by a shared pointer to its base, made without the passing reference of a shared reference:
	 * a document has a value per member, and each passing reference costs two atomic counts.
	 */
	template <typename ValueType, typename... ArgTypes>
	TSharedPtr<FJsonValue> MakeJsonValue(ArgTypes&&... Args)
	{
		return UE::Core::Private::FSharedAccess::MakePtr<FJsonValue, ESPMode::ThreadSafe>(std::make_shared<ValueType>(Forward<ArgTypes>(Args)...));
	}

	// Deep enough for the documents the plug-in reads, shallow enough that the one-pass reader's recursion stays small.
	constexpr int32 MaxFastDepth = 64;

	/** Sixteen bytes compared at a time, as bytes or as 16-bit units. */
	using FByteLanes = uint8 __attribute__((vector_size(16)));
	using FWordLanes = uint16 __attribute__((vector_size(16)));

	/**
	 * Reads the tokens of strict JSON text for the one-pass reader and the token reader: white space, punctuation,
	 * strings, literals in lower case, numbers. It gives up, returning false, on anything else: a raw control
	 * character in a string, an escaped surrogate, an integer of more than 18 digits, a number that does not
	 * convert. Such text is left to the general parser, which reads it from the start. CharType is TCHAR or UTF8CHAR;
	 * UTF-8 strings are kept as they stand, escapes encoded in UTF-8.
	 */
	template <typename CharType>
	class TJsonLexer
	{
	public:
		TJsonLexer(const CharType* InCurrent, const CharType* InEnd)
			: Current(InCurrent)
			, End(InEnd)
		{
		}

		const CharType* Current;
		const CharType* End;

		// An integer of at most this many digits fits an int64 exactly.
		static constexpr int32 MaxExactIntegerDigits = 18;

		// One compare and one bit test instead of four compares: the lexer asks this several times per token.
		static bool IsWhiteSpace(CharType Char)
		{
			constexpr uint64 WhiteSpaceBits = (uint64(1) << ' ') | (uint64(1) << '\n') | (uint64(1) << '\r') | (uint64(1) << '\t');
			return Char <= CharType(' ') && (WhiteSpaceBits >> Char & 1) != 0;
		}
		static bool IsDigit(CharType Char) { return Char >= CharType('0') && Char <= CharType('9'); }

		// Both run once or more per token, so they are inlined into the readers.
		__attribute__((always_inline)) void SkipWhiteSpace()
		{
			while (Current != End && IsWhiteSpace(*Current))
			{
				++Current;
			}
		}

		__attribute__((always_inline)) bool Consume(CharType Expected)
		{
			SkipWhiteSpace();
			if (Current != End && *Current == Expected)
			{
				++Current;
				return true;
			}
			return false;
		}

		bool ReadLiteral(const ANSICHAR* Literal, int32 Length)
		{
			if (End - Current < Length)
			{
				return false;
			}
			for (int32 Index = 0; Index < Length; ++Index)
			{
				if (Current[Index] != static_cast<CharType>(Literal[Index]))
				{
					return false;
				}
			}
			Current += Length;
			return true;
		}

		/**
		 * The first character from Current on that ends a run of plain string characters (a quote, a backslash or
		 * a control character), or End. Sixteen bytes are compared at a time (UTF-8 bytes of multi-byte characters are
		 * all above the control characters).
		 */
		__attribute__((always_inline)) static const CharType* FindStringRunEnd(const CharType* Current, const CharType* End)
		{
			// The vector types are named outside the template: GCC drops a vector attribute given to a dependent type.
			using FLane = std::conditional_t<sizeof(CharType) == 1, uint8, uint16>;
			using FLanes = std::conditional_t<sizeof(CharType) == 1, FByteLanes, FWordLanes>;
			constexpr int32 LanesPerChunk = 16 / sizeof(CharType);
			constexpr int32 LanesPerHalf = LanesPerChunk / 2;
			constexpr int32 BitsPerLane = 8 * sizeof(CharType);
			const FLanes Quotes = FLanes{} + FLane('"');
			const FLanes Backslashes = FLanes{} + FLane('\\');
			const FLanes FirstPrintable = FLanes{} + FLane(0x20);
			for (; End - Current >= LanesPerChunk; Current += LanesPerChunk)
			{
				FLanes Chunk;
				FMemory::Memcpy(&Chunk, Current, sizeof(Chunk));
				const auto Flagged = (Chunk == Quotes) | (Chunk == Backslashes) | (Chunk < FirstPrintable);
				uint64 Halves[2];
				FMemory::Memcpy(Halves, &Flagged, sizeof(Halves));
				// Each flagged lane is all ones; lanes are in memory order on little-endian machines.
				if (Halves[0] != 0)
				{
					return Current + std::countr_zero(Halves[0]) / BitsPerLane;
				}
				if (Halves[1] != 0)
				{
					return Current + LanesPerHalf + std::countr_zero(Halves[1]) / BitsPerLane;
				}
			}
			while (Current != End && *Current != CharType('"') && *Current != CharType('\\') && *Current >= CharType(0x20))
			{
				++Current;
			}
			return Current;
		}

		/** How a string with escapes is given room for what it decodes to. */
		enum class EStringRoom
		{
			// Measured to its closing quote first, so that a new string is allocated once, at its size.
			Measured,
			// Decoded straight away into a string kept from token to token, which has room already or grows.
			Kept,
		};

		/**
		 * Reads the string that starts at the current quote into OutString, replacing what it held in its buffer. A
		 * string without escapes is copied in one piece; one with escapes is decoded run by run, given room as Room
		 * says. Inlined into both readers, as each reads several strings per text.
		 */
		template <EStringRoom Room, typename StringType>
		__attribute__((always_inline)) bool ReadString(StringType& OutString)
		{
			++Current;
			const CharType* const RunStart = Current;
			Current = FindStringRunEnd(Current, End);
			if (Current != End && *Current == CharType('"'))
			{
				OutString.Reset();
				OutString.Append(RunStart, static_cast<int32>(Current - RunStart));
				++Current;
				return true;
			}
			if constexpr (Room == EStringRoom::Measured)
			{
				return ReadMeasuredStringWithEscapes(RunStart, OutString);
			}
			else
			{
				OutString.Reset();
				return ReadEscapedString(RunStart, OutString);
			}
		}

		/**
		 * Reads the rest of a string from RunStart whose first run ends at the current character, short of the
		 * closing quote: measures it to its closing quote, whose distance bounds what it decodes to (every escape is
		 * longer than the character it stands for), and decodes it into that much room. Kept out of line, so that
		 * the plain strings' path above stays small enough to inline.
		 */
		template <typename StringType>
		FORCENOINLINE bool ReadMeasuredStringWithEscapes(const CharType* RunStart, StringType& OutString)
		{
			if (Current == End || *Current != CharType('\\'))
			{
				return false;
			}
			const CharType* Close = Current;
			while (Close != End && *Close == CharType('\\'))
			{
				// The escaped character cannot end the string; a \u escape's digits are plain characters.
				Close = End - Close > 2 ? FindStringRunEnd(Close + 2, End) : End;
			}
			if (Close == End || *Close != CharType('"'))
			{
				return false;
			}
			OutString.Reset();
			OutString.Reserve(static_cast<int32>(Close - RunStart));
			return ReadEscapedString(RunStart, OutString);
		}

		/**
		 * Decodes the rest of a string from RunStart, whose first run ends at the current character, onto
		 * OutString, run by run and escape by escape, to its closing quote. The end of the text, a control character
		 * or an escape the lexer does not read ends the read.
		 */
		template <typename StringType>
		FORCENOINLINE bool ReadEscapedString(const CharType* RunStart, StringType& OutString)
		{
			for (;;)
			{
				if (Current == End || *Current < CharType(0x20))
				{
					return false;
				}
				OutString.Append(RunStart, static_cast<int32>(Current - RunStart));
				if (*Current == CharType('"'))
				{
					++Current;
					return true;
				}
				uint32 Escaped = 0;
				if (!ReadEscape(Escaped))
				{
					return false;
				}
				AppendCodePoint(OutString, Escaped);
				RunStart = Current;
				Current = FindStringRunEnd(Current, End);
			}
		}

		// A character of the Basic Multilingual Plane other than a surrogate, as a TCHAR.
		static void AppendCodePoint(FString& OutString, uint32 CodePoint) { OutString.AppendChar(static_cast<TCHAR>(CodePoint)); }

		// The same character encoded in UTF-8: one to three bytes.
		static void AppendCodePoint(FUtf8String& OutString, uint32 CodePoint)
		{
			if (CodePoint < 0x80)
			{
				OutString.AppendChar(static_cast<UTF8CHAR>(CodePoint));
				return;
			}
			if (CodePoint < 0x800)
			{
				OutString.AppendChar(static_cast<UTF8CHAR>(0xC0 | CodePoint >> 6));
			}
			else
			{
				OutString.AppendChar(static_cast<UTF8CHAR>(0xE0 | CodePoint >> 12));
				OutString.AppendChar(static_cast<UTF8CHAR>(0x80 | (CodePoint >> 6 & 0x3F)));
			}
			OutString.AppendChar(static_cast<UTF8CHAR>(0x80 | (CodePoint & 0x3F)));
		}

		// Reads the escape that starts at the current backslash into OutChar, the character it stands for.
		bool ReadEscape(uint32& OutChar)
		{
			++Current;
			if (Current == End)
			{
				return false;
			}
			const CharType Escaped = *Current++;
			switch (Escaped)
			{
			case CharType('"'):
			case CharType('\\'):
			case CharType('/'):
				OutChar = Escaped;
				return true;
			case CharType('b'):
				OutChar = CharType('\b');
				return true;
			case CharType('f'):
				OutChar = CharType('\f');
				return true;
			case CharType('n'):
				OutChar = CharType('\n');
				return true;
			case CharType('r'):
				OutChar = CharType('\r');
				return true;
			case CharType('t'):
				OutChar = CharType('\t');
				return true;
			case CharType('u'):
				return ReadUnicodeEscape(OutChar);
			default:
				return false;
			}
		}

		bool ReadUnicodeEscape(uint32& OutChar)
		{
			constexpr int32 HexDigits = 4;
			if (End - Current < HexDigits)
			{
				return false;
			}
			uint32 CodeUnit = 0;
			for (int32 Digit = 0; Digit < HexDigits; ++Digit)
			{
				const CharType Char = *Current++;
				uint32 Nibble = 0;
				if (IsDigit(Char))
				{
					Nibble = Char - CharType('0');
				}
				else if (Char >= CharType('a') && Char <= CharType('f'))
				{
					Nibble = Char - CharType('a') + 10;
				}
				else if (Char >= CharType('A') && Char <= CharType('F'))
				{
					Nibble = Char - CharType('A') + 10;
				}
				else
				{
					return false;
				}
				CodeUnit = CodeUnit * 16 + Nibble;
			}
			// Surrogates, paired or not, are left to the general parser.
			if (CodeUnit >= 0xD800 && CodeUnit <= 0xDFFF)
			{
				return false;
			}
			OutChar = CodeUnit;
			return true;
		}

		// A number in strict JSON form. An integer is exact, as the general parser reads it (so "-0" is 0); any
		// other number is converted from its text, as there.
		__attribute__((always_inline)) bool ReadNumber(double& OutValue)
		{
			const CharType* const Start = Current;
			const bool bNegative = *Current == CharType('-');
			if (bNegative)
			{
				++Current;
			}
			const CharType* const DigitsStart = Current;
			if (Current == End || !IsDigit(*Current))
			{
				return false;
			}
			uint64 Integer = 0;
			if (*Current == CharType('0'))
			{
				++Current;
			}
			else
			{
				while (Current != End && IsDigit(*Current))
				{
					Integer = Integer * 10 + static_cast<uint64>(*Current++ - CharType('0'));
					if (Current - DigitsStart > MaxExactIntegerDigits)
					{
						return false;
					}
				}
			}
			bool bInteger = true;
			if (Current != End && *Current == CharType('.'))
			{
				bInteger = false;
				++Current;
				if (!SkipDigits())
				{
					return false;
				}
			}
			if (Current != End && (*Current == CharType('e') || *Current == CharType('E')))
			{
				bInteger = false;
				++Current;
				if (Current != End && (*Current == CharType('+') || *Current == CharType('-')))
				{
					++Current;
				}
				if (!SkipDigits())
				{
					return false;
				}
			}
			if (bInteger)
			{
				OutValue = bNegative ? static_cast<double>(-static_cast<int64>(Integer)) : static_cast<double>(Integer);
				return true;
			}
			return JsonNumberTextToDouble(Start, static_cast<int32>(Current - Start), OutValue);
		}

		bool SkipDigits()
		{
			const CharType* const DigitsStart = Current;
			while (Current != End && IsDigit(*Current))
			{
				++Current;
			}
			return Current != DigitsStart;
		}
	};
	/**
	 * Reads the JSON text of everyday documents in one pass, straight into the value tree: no copy of each string
	 * onto a parser stack, no event per value. It gives up, keeping nothing, where the lexer does, on any error and
	 * on nesting deeper than MaxFastDepth. The general parser then reads the text from the start, so what it
	 * accepts comes out as the same tree and what it refuses gets the same error.
	 */
	template <typename CharType>
	class TJsonOnePassReader : private TJsonLexer<CharType>
	{
		using FLexer = TJsonLexer<CharType>;
		using typename FLexer::EStringRoom;
		using FLexer::Current;
		using FLexer::End;
		using FLexer::Consume;
		using FLexer::ReadLiteral;
		using FLexer::ReadNumber;
		using FLexer::SkipWhiteSpace;

	public:
		TJsonOnePassReader(TStringView<CharType> Text, TArray<TPair<FString, TSharedPtr<FJsonValue>>>& InPendingMembers)
			: FLexer(Text.GetData(), Text.GetData() + Text.Len())
			, PendingMembers(InPendingMembers)
		{
		}

		bool Read(TSharedPtr<FJsonValue>& OutValue)
		{
			TSharedPtr<FJsonValue> Value;
			if (!ReadValue(Value, 0))
			{
				return false;
			}
			SkipWhiteSpace();
			if (Current != End)
			{
				return false;
			}
			OutValue = MoveTemp(Value);
			return true;
		}

	private:
		// The members of the objects being read, innermost last, in the order they were read.
		TArray<TPair<FString, TSharedPtr<FJsonValue>>>& PendingMembers;
		// Where a member name of UTF-8 text is read before it is decoded; kept from name to name.
		FUtf8String NameBuffer;

		bool ReadValue(TSharedPtr<FJsonValue>& OutValue, int32 Depth)
		{
			SkipWhiteSpace();
			if (Current == End)
			{
				return false;
			}
			switch (*Current)
			{
			case CharType('{'):
				return ReadObject(OutValue, Depth + 1);
			case CharType('['):
				return ReadArray(OutValue, Depth + 1);
			case CharType('"'):
			{
				TString<CharType> String;
				if (!this->template ReadString<EStringRoom::Measured>(String))
				{
					return false;
				}
				OutValue = MakeJsonValue<TJsonValueString<CharType>>(MoveTemp(String));
				return true;
			}
			case CharType('t'):
				return ReadLiteral("true", 4) && (OutValue = MakeJsonValue<FJsonValueBoolean>(true), true);
			case CharType('f'):
				return ReadLiteral("false", 5) && (OutValue = MakeJsonValue<FJsonValueBoolean>(false), true);
			case CharType('n'):
				return ReadLiteral("null", 4) && (OutValue = MakeJsonValue<FJsonValueNull>(), true);
			default:
			{
				double Number = 0.0;
				return ReadNumber(Number) && (OutValue = MakeJsonValue<FJsonValueNumber>(Number), true);
			}
			}
		}

		// Member names are FStrings whatever the text is: a UTF-8 name is decoded.
		bool ReadMemberName(FString& OutName)
		{
			if constexpr (std::is_same_v<CharType, TCHAR>)
			{
				return this->template ReadString<EStringRoom::Measured>(OutName);
			}
			else
			{
				if (!this->template ReadString<EStringRoom::Kept>(NameBuffer))
				{
					return false;
				}
				OutName = UE::Json::Private::ToTCharString(NameBuffer);
				return true;
			}
		}

		bool ReadObject(TSharedPtr<FJsonValue>& OutValue, int32 Depth)
		{
			if (Depth > MaxFastDepth)
			{
				return false;
			}
			++Current;
			// The members wait on the shared stack until the object is read, so that its map is made at its size at once.
			const int32 FirstMember = PendingMembers.Num();
			if (!Consume(CharType('}')))
			{
				do
				{
					// The name is read into its place on the stack; the value into a local, as the stack may move
					// while a nested object's members go on it.
					const int32 Member = PendingMembers.AddDefaulted();
					TSharedPtr<FJsonValue> Value;
					SkipWhiteSpace();
					if (Current == End || *Current != CharType('"') || !ReadMemberName(PendingMembers[Member].Key) || !Consume(CharType(':')) || !ReadValue(Value, Depth))
					{
						return false;
					}
					PendingMembers[Member].Value = MoveTemp(Value);
				} while (Consume(CharType(',')));
				if (!Consume(CharType('}')))
				{
					return false;
				}
			}
			TSharedPtr<FJsonObject> Object = UE::Core::Private::FSharedAccess::MakePtr<FJsonObject, ESPMode::ThreadSafe>(std::make_shared<FJsonObject>());
			const int32 NumMembers = PendingMembers.Num() - FirstMember;
			Object->Values.Reserve(NumMembers);
			for (int32 Index = FirstMember; Index < PendingMembers.Num(); ++Index)
			{
				Object->Values.Add(MoveTemp(PendingMembers[Index].Key), MoveTemp(PendingMembers[Index].Value));
			}
			PendingMembers.RemoveAt(FirstMember, NumMembers, EAllowShrinking::No);
			OutValue = MakeJsonValue<FJsonValueObject>(MoveTemp(Object));
			return true;
		}

		bool ReadArray(TSharedPtr<FJsonValue>& OutValue, int32 Depth)
		{
			if (Depth > MaxFastDepth)
			{
				return false;
			}
			++Current;
			TArray<TSharedPtr<FJsonValue>> Elements;
			if (!Consume(CharType(']')))
			{
				do
				{
					TSharedPtr<FJsonValue> Element;
					if (!ReadValue(Element, Depth))
					{
						return false;
					}
					Elements.Add(MoveTemp(Element));
				} while (Consume(CharType(',')));
				if (!Consume(CharType(']')))
				{
					return false;
				}
			}
			OutValue = MakeJsonValue<FJsonValueArray>(MoveTemp(Elements));
			return true;
		}
	};

}

namespace
{
	// A byte-order mark left at the start of the text is not part of the JSON: where the JSON starts.
	int32 GetBodyStart(FStringView Text)
	{
		return Text.Len() > 0 && Text[0] == TCHAR(0xFEFF) ? 1 : 0;
	}

	/**
	 * Reads the text from Start with the general parser into what HandlerType makes of it. On failure OutResult is
	 * left alone and OutErrorMessage says why, placed in the whole text.
	 */
	template <typename HandlerType>
	bool ParseGeneral(FStringView Text, int32 Start, typename HandlerType::FResult& OutResult, FString& OutErrorMessage)
	{
		const FStringView Body = Text.RightChop(Start);
		FJsonParseOutcome Outcome = ParseStrictJson<HandlerType>(Body, OutResult);
		if (Outcome.Code == rapidjson::kParseErrorNone)
		{
			return true;
		}
		// Text the strict parser refuses only for the engine's leniencies is rare: it alone pays for a second pass.
		if (Outcome.Message.IsEmpty() && FLenientJsonText::MayBeLenientCase(Body, Outcome.Offset))
		{
			const FLenientJsonText Lenient(Body);
			Outcome = ParseStrictJson<HandlerType>(Lenient.GetText(), OutResult);
			if (Outcome.Code == rapidjson::kParseErrorNone)
			{
				return true;
			}
			Outcome.Offset = Lenient.ToSourceOffset(Outcome.Offset);
		}
		OutErrorMessage = !Outcome.Message.IsEmpty() ? MoveTemp(Outcome.Message) : DescribeError(Text, Outcome.Code, Start + Outcome.Offset);
		return false;
	}
}

namespace
{
	// Reads the text after any byte-order mark with the one-pass reader; false where it gives up.
	template <typename CharType>
	bool ReadOnePass(TStringView<CharType> Body, TSharedPtr<FJsonValue>& OutValue)
	{
		// The one-pass reader's stack of members keeps its room from one text to the next on this thread (a model
		// stream parses a short text per event), unless a large document made it grow past what everyday text needs.
		constexpr int32 MaxKeptPendingMembers = 256;
		thread_local TArray<TPair<FString, TSharedPtr<FJsonValue>>> PendingMembers;
		const bool bRead = TJsonOnePassReader<CharType>(Body, PendingMembers).Read(OutValue);
		// A text read only in part leaves members behind; they are dropped here, not kept until the next text.
		if (PendingMembers.Max() > MaxKeptPendingMembers)
		{
			PendingMembers.Empty();
		}
		else
		{
			PendingMembers.Reset();
		}
		return bRead;
	}
}

bool UE::Json::Private::ParseJsonText(FStringView Text, TSharedPtr<FJsonValue>& OutValue, FString& OutErrorMessage)
{
	const int32 Start = GetBodyStart(Text);
	return ReadOnePass(Text.RightChop(Start), OutValue) || ParseGeneral<FJsonTreeBuilder>(Text, Start, OutValue, OutErrorMessage);
}

bool UE::Json::Private::ParseJsonText(TStringView<UTF8CHAR> Text, TSharedPtr<FJsonValue>& OutValue, FString& OutErrorMessage)
{
	static constexpr uint8 ByteOrderMark[] = {0xEF, 0xBB, 0xBF};
	const bool bMarked = Text.Len() >= 3 && Text[0] == ByteOrderMark[0] && Text[1] == ByteOrderMark[1] && Text[2] == ByteOrderMark[2];
	if (ReadOnePass(Text.RightChop(bMarked ? 3 : 0), OutValue))
	{
		return true;
	}
	const FUTF8ToTCHAR Decoded(Text.GetData(), Text.Len());
	return ParseJsonText(FStringView(Decoded.Get(), Decoded.Length()), OutValue, OutErrorMessage);
}

bool UE::Json::Private::FJsonTokenReader::ReadNext(FStringView Text, EJsonNotation& OutNotation, FString& OutErrorMessage)
{
	if (!OutErrorMessage.IsEmpty())
	{
		OutNotation = EJsonNotation::Error;
		return false;
	}
	Identifier.Reset();
	if (bRecorded)
	{
		return HandOutRecorded(OutNotation);
	}
	switch (ReadFast(Text))
	{
	case EStep::Token:
		++TokensRead;
		OutNotation = Notation;
		return true;
	case EStep::End:
		return false;
	default:
		return ReadRecorded(Text, OutNotation, OutErrorMessage);
	}
}

namespace
{
	/**
	 * The most room the token reader's string value asks for ahead of the strings still to come: enough for the rest
	 * of a short text such as a stream's event, small beside a large document.
	 */
	constexpr int32 MaxStringRoomAhead = 256;
}

// Inline, so that its only caller, ReadNext, takes it in: it runs once per token, and an exported function would be
// called through the library's table.
inline UE::Json::Private::FJsonTokenReader::EStep UE::Json::Private::FJsonTokenReader::ReadFast(FStringView Text)
{
	TJsonLexer<TCHAR> Lexer(Text.GetData() + Position, Text.GetData() + Text.Len());
	if (Depth > 0)
	{
		const bool bInObject = (OpenObjects >> (Depth - 1) & 1) != 0;
		if (Lexer.Consume(bInObject ? TCHAR('}') : TCHAR(']')))
		{
			Notation = bInObject ? EJsonNotation::ObjectEnd : EJsonNotation::ArrayEnd;
			--Depth;
			bFirstInContainer = false;
			bRootRead = Depth == 0;
			Position = static_cast<int32>(Lexer.Current - Text.GetData());
			return EStep::Token;
		}
		if (!bFirstInContainer && !Lexer.Consume(TCHAR(',')))
		{
			return EStep::GiveUp;
		}
		if (bInObject)
		{
			Lexer.SkipWhiteSpace();
			if (Lexer.Current == Lexer.End || *Lexer.Current != TCHAR('"') || !Lexer.ReadString<TJsonLexer<TCHAR>::EStringRoom::Kept>(Identifier) || !Lexer.Consume(TCHAR(':')))
			{
				return EStep::GiveUp;
			}
		}
	}
	else if (bRootRead)
	{
		// Only white space may follow the root value.
		Lexer.SkipWhiteSpace();
		return Lexer.Current == Lexer.End ? EStep::End : EStep::GiveUp;
	}
	else
	{
		// The root value comes next: the first token, read after any byte-order mark.
		Lexer.Current += GetBodyStart(Text);
	}
	Lexer.SkipWhiteSpace();
	if (Lexer.Current == Lexer.End)
	{
		return EStep::GiveUp;
	}
	bool bRead = true;
	switch (*Lexer.Current)
	{
	case TCHAR('{'):
	case TCHAR('['):
	{
		// The one-pass reader's limit, so that the lexer alone decides what the general parser reads.
		if (Depth == MaxFastDepth)
		{
			return EStep::GiveUp;
		}
		const bool bObject = *Lexer.Current++ == TCHAR('{');
		OpenObjects = bObject ? OpenObjects | uint64(1) << Depth : OpenObjects & ~(uint64(1) << Depth);
		++Depth;
		Notation = bObject ? EJsonNotation::ObjectStart : EJsonNotation::ArrayStart;
		bFirstInContainer = true;
		Position = static_cast<int32>(Lexer.Current - Text.GetData());
		return EStep::Token;
	}
	case TCHAR('"'):
		Notation = EJsonNotation::String;
		// The value's string is kept from token to token: the first one read makes room for the rest of a short text,
		// so that the strings after it do not grow it again.
		if (!bStringRoomMade)
		{
			StringValue.Reserve(static_cast<int32>(FMath::Min<int64>(Lexer.End - Lexer.Current, MaxStringRoomAhead)));
			bStringRoomMade = true;
		}
		bRead = Lexer.ReadString<TJsonLexer<TCHAR>::EStringRoom::Kept>(StringValue);
		break;
	case TCHAR('t'):
		Notation = EJsonNotation::Boolean;
		bBooleanValue = true;
		bRead = Lexer.ReadLiteral("true", 4);
		break;
	case TCHAR('f'):
		Notation = EJsonNotation::Boolean;
		bBooleanValue = false;
		bRead = Lexer.ReadLiteral("false", 5);
		break;
	case TCHAR('n'):
		Notation = EJsonNotation::Null;
		bRead = Lexer.ReadLiteral("null", 4);
		break;
	default:
		Notation = EJsonNotation::Number;
		bRead = Lexer.ReadNumber(NumberValue);
		break;
	}
	if (!bRead)
	{
		return EStep::GiveUp;
	}
	bFirstInContainer = false;
	bRootRead = Depth == 0;
	Position = static_cast<int32>(Lexer.Current - Text.GetData());
	return EStep::Token;
}

bool UE::Json::Private::FJsonTokenReader::ReadRecorded(FStringView Text, EJsonNotation& OutNotation, FString& OutErrorMessage)
{
	if (!ParseGeneral<FJsonTokenRecorder>(Text, GetBodyStart(Text), Recorded, OutErrorMessage))
	{
		// The error token names no member, whatever the lexer had read of one.
		Identifier.Reset();
		Notation = EJsonNotation::Error;
		OutNotation = EJsonNotation::Error;
		return true;
	}
	// The lexer read the tokens so far as the general parser did; the rest come from the parser's.
	bRecorded = true;
	NextRecorded = TokensRead;
	return HandOutRecorded(OutNotation);
}

bool UE::Json::Private::FJsonTokenReader::HandOutRecorded(EJsonNotation& OutNotation)
{
	if (NextRecorded == Recorded.Num())
	{
		return false;
	}
	FJsonRecordedToken& Token = Recorded[NextRecorded++];
	Notation = Token.Notation;
	Identifier = MoveTemp(Token.Identifier);
	StringValue = MoveTemp(Token.String);
	NumberValue = Token.Number;
	bBooleanValue = Token.bBoolean;
	OutNotation = Notation;
	return true;
}
