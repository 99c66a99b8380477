#include "Serialization/JsonReader.h"
#include "Dom/JsonObject.h"
#include <nlohmann/json.hpp>

namespace
{
	// Builds the value tree from the parser's events, keeping one frame per open array or object,
	// so neither the parse nor the build recurses.
	class FJsonTreeBuilder
	{
	public:
		TSharedPtr<FJsonValue> Root;
		FString ErrorMessage;

		bool null() { return AddValue(MakeShared<FJsonValueNull>()); }
		bool boolean(bool Value) { return AddValue(MakeShared<FJsonValueBoolean>(Value)); }
		bool number_integer(nlohmann::json::number_integer_t Value) { return AddNumber(static_cast<double>(Value)); }
		bool number_unsigned(nlohmann::json::number_unsigned_t Value) { return AddNumber(static_cast<double>(Value)); }
		bool number_float(nlohmann::json::number_float_t Value, const std::string&) { return AddNumber(Value); }
		bool string(std::string& Value) { return AddValue(MakeShared<FJsonValueString>(ToFString(Value))); }
		bool binary(nlohmann::json::binary_t&) { return false; }

		bool start_object(std::size_t)
		{
			if (!CanOpen())
			{
				return false;
			}
			Stack.AddDefaulted_GetRef().Object = MakeShared<FJsonObject>();
			return true;
		}

		bool key(std::string& Name)
		{
			Stack.Last().Key = ToFString(Name);
			return true;
		}

		bool end_object()
		{
			FFrame Done = Stack.Pop();
			return AddValue(MakeShared<FJsonValueObject>(MoveTemp(Done.Object)));
		}

		bool start_array(std::size_t)
		{
			if (!CanOpen())
			{
				return false;
			}
			Stack.AddDefaulted();
			return true;
		}

		bool end_array()
		{
			FFrame Done = Stack.Pop();
			return AddValue(MakeShared<FJsonValueArray>(MoveTemp(Done.Array)));
		}

		bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& Error)
		{
			// Drop the library's "[json.exception.parse_error.101] " prefix.
			const std::string Message = Error.what();
			const std::size_t PrefixEnd = Message.find("] ");
			ErrorMessage = ToFString(PrefixEnd == std::string::npos ? Message : Message.substr(PrefixEnd + 2));
			return false;
		}

	private:
		// An open object (Object set, Key the name of the member being read) or array.
		struct FFrame
		{
			TSharedPtr<FJsonObject> Object;
			TArray<TSharedPtr<FJsonValue>> Array;
			FString Key;
		};

		static FString ToFString(const std::string& Utf8)
		{
			return FString(UE::Core::Utf8ToUtf16(Utf8.data(), static_cast<int32>(Utf8.size())));
		}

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

		TArray<FFrame> Stack;
	};
}

bool UE::Json::Private::ParseJsonText(const FString& Text, TSharedPtr<FJsonValue>& OutValue, FString& OutErrorMessage)
{
	const FTCHARToUTF8 Utf8(*Text, Text.Len());
	FJsonTreeBuilder Builder;
	if (!nlohmann::json::sax_parse(Utf8.Get(), Utf8.Get() + Utf8.Length(), &Builder))
	{
		OutErrorMessage = MoveTemp(Builder.ErrorMessage);
		return false;
	}
	OutValue = MoveTemp(Builder.Root);
	return true;
}
