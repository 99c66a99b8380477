#include "Serialization/JsonReader.h"
#include "Dom/JsonObject.h"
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

	// Builds the value tree from the parser's events, keeping one frame per open array or object,
	// so neither the parse nor the build recurses.
	class FJsonTreeBuilder
	{
	public:
		explicit FJsonTreeBuilder(const FTextStream& InStream) : Stream(InStream) { Stack.Reserve(InitialStackSize); }

		TSharedPtr<FJsonValue> Root;
		// Set when the builder stops the parse: a message of its own, or an error code at an offset of the text.
		FString ErrorMessage;
		rapidjson::ParseErrorCode ErrorCode = rapidjson::kParseErrorNone;
		int32 ErrorOffset = 0;

		bool Null() { return AddValue(MakeShared<FJsonValueNull>()); }
		bool Bool(bool Value) { return AddValue(MakeShared<FJsonValueBoolean>(Value)); }
		// Integers the parser reads exactly. Any other number is read again from the text the parser has just
		// passed over: the parser's own conversion is not correctly rounded, and its full-precision one gives
		// NaN or infinity near the ends of the double range and crashes on long fractions.
		bool Int(int Value) { return AddNumber(Value); }
		bool Uint(unsigned Value) { return AddNumber(Value); }
		bool Int64(int64_t Value) { return AddNumber(static_cast<double>(Value)); }
		bool Uint64(uint64_t Value) { return AddNumber(static_cast<double>(Value)); }
		bool Double(double)
		{
			const int32 End = static_cast<int32>(Stream.Tell());
			int32 Start = End;
			while (Start > 0 && IsNumberChar(*Stream.At(Start - 1)))
			{
				--Start;
			}
			double Value = 0.0;
			if (!ConvertNumber(Stream.At(Start), End - Start, Value))
			{
				ErrorCode = rapidjson::kParseErrorNumberTooBig;
				ErrorOffset = Start;
				return false;
			}
			return AddNumber(Value);
		}
		bool RawNumber(const TCHAR*, rapidjson::SizeType, bool) { return false; }
		bool String(const TCHAR* Chars, rapidjson::SizeType Length, bool) { return AddValue(MakeShared<FJsonValueString>(FString(static_cast<int32>(Length), Chars))); }

		bool StartObject()
		{
			if (!CanOpen())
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
			if (!CanOpen())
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

		bool CanOpen()
		{
			if (Stack.Num() < UE::Json::Private::MaxNestingDepth)
			{
				return true;
			}
			ErrorMessage = FString::Printf(TEXT("Nesting deeper than %d levels"), UE::Json::Private::MaxNestingDepth);
			return false;
		}

		bool AddNumber(double Value) { return AddValue(MakeShared<FJsonValueNumber>(Value)); }

		// What a JSON number is written with; the character before a number is never one of them.
		static bool IsNumberChar(TCHAR Char)
		{
			return (Char >= TCHAR('0') && Char <= TCHAR('9')) || Char == TCHAR('-') || Char == TCHAR('+') || Char == TCHAR('.') || Char == TCHAR('e') || Char == TCHAR('E');
		}

		// The nearest double to the number text, which the parser has checked is JSON: a number too small
		// for a double reads as zero, one too large fails.
		static bool ConvertNumber(const TCHAR* Chars, int32 Length, double& OutValue)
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

		const FTextStream& Stream;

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

	FJsonParseOutcome ParseStrictJson(FStringView Text, TSharedPtr<FJsonValue>& OutValue)
	{
		// Iterative, so deep nesting cannot exhaust the stack.
		constexpr unsigned ParseFlags = rapidjson::kParseIterativeFlag;
		FTextStream Stream(Text);
		// The parser copies each string onto its stack; start it with room for the strings of a typical document.
		constexpr size_t ParserStackBytes = 1024;
		rapidjson::GenericReader<FTextEncoding, FTextEncoding> Reader(nullptr, ParserStackBytes);
		FJsonTreeBuilder Builder(Stream);
		const rapidjson::ParseResult Result = Reader.Parse<ParseFlags>(Stream, Builder);
		FJsonParseOutcome Outcome;
		if (Result.IsError())
		{
			Outcome.Message = MoveTemp(Builder.ErrorMessage);
			Outcome.Code = Builder.ErrorCode != rapidjson::kParseErrorNone ? Builder.ErrorCode : Result.Code();
			Outcome.Offset = Builder.ErrorCode != rapidjson::kParseErrorNone ? Builder.ErrorOffset : static_cast<int32>(Result.Offset());
			return Outcome;
		}
		// The reader takes a NUL character for the end of the text; JSON text holds none outside a string.
		if (static_cast<int32>(Stream.Tell()) != Text.Len())
		{
			Outcome.Code = rapidjson::kParseErrorDocumentRootNotSingular;
			Outcome.Offset = static_cast<int32>(Stream.Tell());
			return Outcome;
		}
		OutValue = MoveTemp(Builder.Root);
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

bool UE::Json::Private::ParseJsonText(FStringView Text, TSharedPtr<FJsonValue>& OutValue, FString& OutErrorMessage)
{
	// A byte-order mark left at the start of the text is not part of the JSON.
	const int32 Start = Text.Len() > 0 && Text[0] == TCHAR(0xFEFF) ? 1 : 0;
	const FStringView Body = Text.RightChop(Start);
	FJsonParseOutcome Outcome = ParseStrictJson(Body, OutValue);
	if (Outcome.Code == rapidjson::kParseErrorNone)
	{
		return true;
	}
	// Text the strict parser refuses only for the engine's leniencies is rare: it alone pays for a second pass.
	if (Outcome.Message.IsEmpty() && FLenientJsonText::MayBeLenientCase(Body, Outcome.Offset))
	{
		const FLenientJsonText Lenient(Body);
		Outcome = ParseStrictJson(Lenient.GetText(), OutValue);
		if (Outcome.Code == rapidjson::kParseErrorNone)
		{
			return true;
		}
		Outcome.Offset = Lenient.ToSourceOffset(Outcome.Offset);
	}
	OutErrorMessage = !Outcome.Message.IsEmpty() ? MoveTemp(Outcome.Message) : DescribeError(Text, Outcome.Code, Start + Outcome.Offset);
	return false;
}
