/*
 * Holds a tool call's arguments and the texts and lists in its reply to set sizes. CheckStrings
 * walks the argument tree before a handler runs, each string measured against the cap of its
 * nearest listed key, and turns the call down at the first one too long. CheckCount and
 * CheckOperationLists do the same for the number of entries. A check that fails has already sent
 * the error through OnComplete, so its caller must stop without answering again. The Quote
 * functions shorten what is echoed back, and FListedResults stops storing results at a limit but
 * goes on counting them.
 */
#include "Server/OrlixAIRequestLimits.h"

#include "Dom/JsonValue.h"
#include "Logging/TokenizedMessage.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIModule.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	/** A kind of string argument and its cap. */
	struct FStringCap
	{
		// Worded to stand before "takes at most N" in CheckStrings's message.
		const TCHAR* What;
		int32 Max;
	};

	constexpr FStringCap WordCap{TEXT("a name, path, class, word, query or pattern"), OrlixAIRequestLimits::MaxWordChars};
	constexpr FStringCap ValueCap{TEXT("a value or text"), OrlixAIRequestLimits::MaxValueChars};

	/** A key whose strings, and every string below it, take more than a word. */
	struct FKeyCap
	{
		const TCHAR* Key;
		FStringCap Cap;
	};

	// A key without an entry takes the cap of the key around it, and WordCap at the top level. A
	// new argument meant for long text therefore needs an entry here, or CheckStrings refuses the
	// call before its handler sees it.
	const FKeyCap StringCaps[] = {
		{TEXT("t3d"), {TEXT("node text"), OrlixAIRequestLimits::MaxNodeTextChars}},
		{TEXT("value"), ValueCap},
		{TEXT("default_value"), ValueCap},
		{TEXT("tooltip"), ValueCap},
		{TEXT("description"), ValueCap},
		{TEXT("text"), ValueCap},
		{TEXT("comment"), ValueCap},
		// A widget's or component's properties by name, each a value.
		{TEXT("properties"), ValueCap},
	};

	/** The cap of the strings under Key: its own, else the one they sit under. Keys are read without regard to case, as a JSON object finds them. */
	const FStringCap& CapUnder(const FString& Key, const FStringCap& Inherited)
	{
		for (const FKeyCap& Entry : StringCaps)
		{
			if (Key.Equals(Entry.Key, ESearchCase::IgnoreCase))
			{
				return Entry.Cap;
			}
		}
		// In {"properties": {"Title": "..."}} the key Title has no entry, so its string keeps the
		// value cap handed down from properties.
		return Inherited;
	}

	/** The first string over its cap at or below Value: its path below Value (built only once one is found), length and cap. */
	struct FOverlongString
	{
		FString Path;
		int32 Length = 0;
		const FStringCap* Cap = nullptr;
	};

	// Declared ahead because the two searches call each other, one level of nesting per call. Out
	// is written only on a find, and its Path must start empty.
	bool FindOverlongString(const FJsonValue& Value, const FStringCap& Cap, FOverlongString& Out);

	bool FindOverlongField(const FJsonObject& Object, const FStringCap& Cap, FOverlongString& Out)
	{
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : Object.Values)
		{
			if (Field.Value.IsValid() && FindOverlongString(*Field.Value, CapUnder(Field.Key, Cap), Out))
			{
				// The path grows from the inside out as the calls return. For a long name in
				// {"operations": [{"name": "..."}]} it is "name", then "[0].name", then
				// "operations[0].name"; no dot goes before an index.
				Out.Path = Out.Path.IsEmpty() || Out.Path[0] == TEXT('[') ? Field.Key + Out.Path : Field.Key + TEXT(".") + Out.Path;
				return true;
			}
		}
		return false;
	}

	bool FindOverlongString(const FJsonValue& Value, const FStringCap& Cap, FOverlongString& Out)
	{
		switch (Value.Type)
		{
		case EJson::String:
		{
			const int32 Length = Value.AsString().Len();
			if (Length <= Cap.Max)
			{
				return false;
			}
			Out.Length = Length;
			// The pointer stays good after the search: a cap passed down from CheckStrings is
			// WordCap or sits in StringCaps, both of static lifetime.
			Out.Cap = &Cap;
			return true;
		}
		case EJson::Array:
		{
			const TArray<TSharedPtr<FJsonValue>>& Items = Value.AsArray();
			for (int32 Index = 0; Index < Items.Num(); ++Index)
			{
				if (Items[Index].IsValid() && FindOverlongString(*Items[Index], Cap, Out))
				{
					Out.Path = FString::Printf(TEXT("[%d]"), Index) + (Out.Path.IsEmpty() || Out.Path[0] == TEXT('[') ? Out.Path : TEXT(".") + Out.Path);
					return true;
				}
			}
			return false;
		}
		case EJson::Object:
		{
			const TSharedPtr<FJsonObject> Object = Value.AsObject();
			return Object.IsValid() && FindOverlongField(*Object, Cap, Out);
		}
		default:
			return false;
		}
	}

	bool IsOpeningMark(TCHAR Char)
	{
		return Char == TEXT('\'') || Char == TEXT('"') || Char == TEXT('(');
	}

	bool IsClosingMark(TCHAR Char)
	{
		return Char == TEXT('\'') || Char == TEXT('"') || Char == TEXT(')');
	}

	/** Text with what lies between its first opening mark and its last closing mark quoted. */
	FString QuoteMarkedRun(const FString& Text)
	{
		int32 First = 0;
		while (First < Text.Len() && !IsOpeningMark(Text[First]))
		{
			++First;
		}
		const int32 Last = Text.FindLastCharByPredicate(IsClosingMark);
		// In "Pin 'abc'" First is 4 and Last is 8, a run of 3 characters. With no opening mark
		// First is the text's length, and with no closing mark Last is -1; the difference is then
		// negative and the text comes back unchanged, as it does for a lone quote mark.
		if (Last - First - 1 <= OrlixAIRequestLimits::MaxQuotedChars)
		{
			return Text;
		}
		return Text.Left(First + 1) + OrlixAIRequestLimits::Quote(Text.Mid(First + 1, Last - First - 1)) + Text.Mid(Last);
	}
}

namespace OrlixAIRequestLimits
{
	FString TooManyMessage(const TCHAR* Field, int32 Count, int32 Max, const TCHAR* Items)
	{
		return FString::Printf(TEXT("'%s' holds %d %s; one call runs at most %d"), Field, Count, Items, Max);
	}

	// True when Count is at most Max, with nothing sent.
	bool CheckCount(const FHttpResultCallback& OnComplete, const TCHAR* ErrorCode, const TCHAR* Field, int32 Count, int32 Max, const TCHAR* Items)
	{
		if (Count <= Max)
		{
			return true;
		}
		FOrlixAIModule::SendError(OnComplete, ErrorCode, TooManyMessage(Field, Count, Max, Items),
			{FString::Printf(TEXT("Split '%s' over several calls"), Field)});
		return false;
	}

	// Measures each list on its own, so two lists of Max entries in one operation both pass;
	// CountOperationListEntries gives the sum. It stops at the first list over Max, which keeps
	// the call to one reply.
	bool CheckOperationLists(const FHttpResultCallback& OnComplete, const TArray<TSharedPtr<FJsonValue>>& Operations, std::initializer_list<const TCHAR*> Fields, int32 Max)
	{
		for (const TSharedPtr<FJsonValue>& Entry : Operations)
		{
			const TSharedPtr<FJsonObject>* Operation = nullptr;
			if (!Entry.IsValid() || !Entry->TryGetObject(Operation))
			{
				// Entries that are no object, and fields that are absent or no array, are passed
				// over here without an error.
				continue;
			}
			for (const TCHAR* Field : Fields)
			{
				const TArray<TSharedPtr<FJsonValue>>* List = nullptr;
				if ((*Operation)->TryGetArrayField(Field, List) && !CheckCount(OnComplete, OrlixAIErrorCodes::TooManyEntries, Field, List->Num(), Max))
				{
					return false;
				}
			}
		}
		return true;
	}

	int32 CountOperationListEntries(const TArray<TSharedPtr<FJsonValue>>& Operations, std::initializer_list<const TCHAR*> Fields)
	{
		int32 Count = 0;
		for (const TSharedPtr<FJsonValue>& Entry : Operations)
		{
			const TSharedPtr<FJsonObject>* Operation = nullptr;
			for (const TCHAR* Field : Fields)
			{
				const TArray<TSharedPtr<FJsonValue>>* List = nullptr;
				if (Entry.IsValid() && Entry->TryGetObject(Operation) && (*Operation)->TryGetArrayField(Field, List))
				{
					Count += List->Num();
				}
			}
		}
		return Count;
	}

	bool CheckStrings(const FHttpResultCallback& OnComplete, const FJsonObject& Args)
	{
		FOverlongString Found;
		if (!FindOverlongField(Args, WordCap, Found))
		{
			return true;
		}
		FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::StringTooLong,
			FString::Printf(TEXT("'%s' holds %d characters; %s takes at most %d"), *Found.Path, Found.Length, Found.Cap->What, Found.Cap->Max),
			{FString::Printf(TEXT("Shorten '%s' to at most %d characters"), *Found.Path, Found.Cap->Max)});
		return false;
	}

	FString Quote(const FString& Value)
	{
		if (Value.Len() <= MaxQuotedChars)
		{
			return Value;
		}
		// The note comes on top of MaxQuotedChars: a value 7 characters over ends in "... (7 more
		// characters)".
		return Value.Left(MaxQuotedChars) + FString::Printf(TEXT("... (%d more characters)"), Value.Len() - MaxQuotedChars);
	}

	// The cut falls on the finished JSON text, so a shortened result may end inside a string or
	// bracket and is for reading, not parsing.
	FString QuoteJson(const TSharedPtr<FJsonValue>& Value)
	{
		FString Text;
		const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
		FJsonSerializer::Serialize(Value, FString(), Writer);
		return Quote(Text);
	}

	FString QuoteMessage(const FTokenizedMessage& Message)
	{
		// The message is made again from its cut tokens so that its text joins them as the engine's does.
		const TSharedRef<FTokenizedMessage> Quoted = FTokenizedMessage::Create(Message.GetSeverity());
		for (const TSharedRef<IMessageToken>& Token : Message.GetMessageTokens())
		{
			// The new message begins with its own severity token.
			if (Token->GetType() == EMessageToken::Severity)
			{
				continue;
			}
			const FString Text = Token->ToText().ToString();
			// A text token may be a sentence with a long value between marks, so its wording on
			// both sides is kept; a token of another kind is cut as one value. Each becomes a
			// plain text token.
			Quoted->AddToken(FTextToken::Create(FText::FromString(Token->GetType() == EMessageToken::Text ? QuoteMarkedRun(Text) : Quote(Text))));
		}
		return Quoted->ToText().ToString();
	}

	void FListedResults::Add(const TSharedRef<FJsonObject>& Result)
	{
		if (Count < MaxListedResults)
		{
			// Holds the same object the caller has, so later changes to Result show in the list.
			Listed.Add(MakeShared<FJsonValueObject>(Result));
		}
		++Count;
	}

	void FListedResults::WriteTo(FJsonObject& Data, const TCHAR* Field) const
	{
		Data.SetArrayField(Field, Listed);
		// Three results beyond the limit under the field "results" add "results_not_listed": 3;
		// the member is left out when the list is complete.
		if (Count > Listed.Num())
		{
			Data.SetNumberField(FString(Field) + TEXT("_not_listed"), Count - Listed.Num());
		}
	}
}
