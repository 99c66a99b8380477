#include "Server/OrlixAIRequestLimits.h"

#include "Dom/JsonValue.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIModule.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace OrlixAIRequestLimits
{
	FString TooManyMessage(const TCHAR* Field, int32 Count, int32 Max, const TCHAR* Items)
	{
		return FString::Printf(TEXT("'%s' holds %d %s; one call runs at most %d"), Field, Count, Items, Max);
	}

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

	bool CheckOperationLists(const FHttpResultCallback& OnComplete, const TArray<TSharedPtr<FJsonValue>>& Operations, std::initializer_list<const TCHAR*> Fields, int32 Max)
	{
		for (const TSharedPtr<FJsonValue>& Entry : Operations)
		{
			const TSharedPtr<FJsonObject>* Operation = nullptr;
			if (!Entry.IsValid() || !Entry->TryGetObject(Operation))
			{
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

	FString Quote(const FString& Value)
	{
		if (Value.Len() <= MaxQuotedChars)
		{
			return Value;
		}
		return Value.Left(MaxQuotedChars) + FString::Printf(TEXT("... (%d more characters)"), Value.Len() - MaxQuotedChars);
	}

	FString QuoteJson(const TSharedPtr<FJsonValue>& Value)
	{
		FString Text;
		const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
		FJsonSerializer::Serialize(Value, FString(), Writer);
		return Quote(Text);
	}

	void FListedResults::Add(const TSharedRef<FJsonObject>& Result)
	{
		if (Count < MaxListedResults)
		{
			Listed.Add(MakeShared<FJsonValueObject>(Result));
		}
		++Count;
	}

	void FListedResults::WriteTo(FJsonObject& Data, const TCHAR* Field) const
	{
		Data.SetArrayField(Field, Listed);
		if (Count > Listed.Num())
		{
			Data.SetNumberField(FString(Field) + TEXT("_not_listed"), Count - Listed.Num());
		}
	}
}
