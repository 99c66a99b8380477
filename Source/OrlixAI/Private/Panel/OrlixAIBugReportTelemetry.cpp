#include "Panel/OrlixAIBugReportTelemetry.h"

#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace OrlixAIBugReportTelemetry
{
	FString JsonArrayToString(const TArray<TSharedPtr<FJsonValue>>& Values)
	{
		FString Output;
		const TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Output);
		FJsonSerializer::Serialize(Values, Writer);
		return Output;
	}

	int32 DropOldestToFit(TArray<TSharedPtr<FJsonValue>>& Entries, int32 MaxChars)
	{
		const int32 Count = Entries.Num();
		if (Count == 0)
		{
			return 0;
		}
		// Length of a one-entry array for each entry; an array of several is their sum less SeamChars per seam
		// (two brackets and line breaks are shared, a comma is added), as the writer lays every entry out alike.
		TArray<int64> SingleLengths;
		SingleLengths.Reserve(Count);
		int64 TotalOfSingles = 0;
		for (const TSharedPtr<FJsonValue>& Entry : Entries)
		{
			SingleLengths.Add(JsonArrayToString({Entry}).Len());
			TotalOfSingles += SingleLengths.Last();
		}
		const int64 SeamChars = Count > 1 ? SingleLengths[0] + SingleLengths[1] - JsonArrayToString({Entries[0], Entries[1]}).Len() : 0;
		auto LengthAfterDropping = [&](int32 Dropped) -> int64 {
			return TotalOfSingles - SeamChars * (Count - Dropped - 1);
		};

		int32 Dropped = 0;
		int64 Length = LengthAfterDropping(0);
		while (Length > MaxChars && Dropped < Count)
		{
			const int32 Step = FMath::Min(DropStep, Count - Dropped);
			for (int32 Index = Dropped; Index < Dropped + Step; ++Index)
			{
				TotalOfSingles -= SingleLengths[Index];
			}
			Dropped += Step;
			Length = LengthAfterDropping(Dropped);
		}
		Entries.RemoveAt(0, Dropped);
		return Dropped;
	}
}
