#include "Serialization/JsonReader.h"
#include "Dom/JsonObject.h"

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
		FJsonTreeBuilder() { Stack.Reserve(InitialStackSize); }

		TSharedPtr<FJsonValue> Root;
		FString ErrorMessage;

		bool Null() { return AddValue(MakeShared<FJsonValueNull>()); }
		bool Bool(bool Value) { return AddValue(MakeShared<FJsonValueBoolean>(Value)); }
		bool Int(int Value) { return AddNumber(Value); }
		bool Uint(unsigned Value) { return AddNumber(Value); }
		bool Int64(int64_t Value) { return AddNumber(static_cast<double>(Value)); }
		bool Uint64(uint64_t Value) { return AddNumber(static_cast<double>(Value)); }
		bool Double(double Value) { return AddNumber(Value); }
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
	// Iterative, so deep nesting cannot exhaust the stack; full precision, so numbers round as their text says.
	constexpr unsigned ParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;
	// A byte-order mark left at the start of the text is not part of the JSON.
	const int32 Start = Text.Len() > 0 && Text[0] == TCHAR(0xFEFF) ? 1 : 0;
	FTextStream Stream(Text.RightChop(Start));
	// The parser copies each string onto its stack; start it with room for the strings of a typical document.
	constexpr size_t ParserStackBytes = 1024;
	rapidjson::GenericReader<FTextEncoding, FTextEncoding> Reader(nullptr, ParserStackBytes);
	FJsonTreeBuilder Builder;
	const rapidjson::ParseResult Result = Reader.Parse<ParseFlags>(Stream, Builder);
	if (Result.IsError())
	{
		OutErrorMessage = !Builder.ErrorMessage.IsEmpty() ? MoveTemp(Builder.ErrorMessage)
			: DescribeError(Text, Result.Code(), Start + static_cast<int32>(Result.Offset()));
		return false;
	}
	// The reader takes a NUL character for the end of the text; JSON text holds none outside a string.
	const int32 End = Start + static_cast<int32>(Stream.Tell());
	if (End != Text.Len())
	{
		OutErrorMessage = DescribeError(Text, rapidjson::kParseErrorDocumentRootNotSingular, End);
		return false;
	}
	OutValue = MoveTemp(Builder.Root);
	return true;
}
