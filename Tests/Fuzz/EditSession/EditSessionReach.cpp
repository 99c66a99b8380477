#include "EditSessionReach.h"

#include <functional>
#include <string>

void FEditSessionReach::Count(const FString& Key, bool bSucceeded)
{
	FCount& Entry = Counts.FindOrAdd(Key);
	++Entry.Sent;
	if (bSucceeded && Entry.Succeeded++ == 0)
	{
		FirstSuccesses.Add(Key);
	}
}

void FEditSessionReach::Record(const FEditSessionCall& Call, const FEditSessionReply& Reply)
{
	++Calls;
	CallHashes.insert(std::hash<std::string>()(TCHAR_TO_UTF8(*Call.ToJsonLine())));
	// A batch answers with a success envelope whatever its operations did: an operation succeeded when its own result
	// says so and the batch was not taken back, and the batch tool succeeded when one of its operations did.
	const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
	const bool bKept = Reply.bSuccess && !Reply.SaysRolledBack();
	bool bAnyOperationSucceeded = false;
	for (int32 Index = 0; Index < Operations.Num(); ++Index)
	{
		// Actions are read without regard to case: "CONNECT" is a connect.
		FString Action;
		Operations[Index]->TryGetStringField(TEXT("action"), Action);
		const bool bSucceeded = bKept && Reply.OperationSucceeded(Index);
		bAnyOperationSucceeded |= bSucceeded;
		Count(Call.Tool + TEXT(" ") + Action.ToLower(), bSucceeded);
	}
	Count(Call.Tool, Operations.IsEmpty() ? Reply.bSuccess : bAnyOperationSucceeded);
	if (Operations.IsEmpty() && Call.Tool.Equals(TEXT("manage_asset"), ESearchCase::CaseSensitive))
	{
		Count(Call.Tool + TEXT(" ") + Call.Text(TEXT("action")).ToLower(), Reply.bSuccess);
	}
}

TArray<FString> FEditSessionReach::TakeFirstSuccesses()
{
	return MoveTemp(FirstSuccesses);
}

FString FEditSessionReach::Summary() const
{
	TArray<FString> NeverSucceeded;
	TArray<FString> NeverSent;
	for (const FString& Key : Vocabulary)
	{
		const FCount* Entry = Counts.Find(Key);
		if (!Entry)
		{
			NeverSent.Add(Key);
		}
		else if (Entry->Succeeded == 0)
		{
			NeverSucceeded.Add(Key);
		}
	}
	return FString::Printf(TEXT("calls %d (%d distinct); %d of %d tools and actions succeeded at least once; sent, never successful: [%s]; never sent: [%s]"),
		Calls, static_cast<int32>(CallHashes.size()), Vocabulary.Num() - NeverSucceeded.Num() - NeverSent.Num(), Vocabulary.Num(),
		*FString::Join(NeverSucceeded, TEXT(", ")), *FString::Join(NeverSent, TEXT(", ")));
}

FString FEditSessionReach::SuccessCounts() const
{
	TArray<FString> Entries;
	for (const FString& Key : Vocabulary)
	{
		const FCount* Entry = Counts.Find(Key);
		Entries.Add(FString::Printf(TEXT("%s %d/%d"), *Key, Entry ? Entry->Succeeded : 0, Entry ? Entry->Sent : 0));
	}
	return FString::Join(Entries, TEXT(", "));
}
