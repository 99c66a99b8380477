#pragma once

// What the edit sessions of one fuzzing process have reached, for the run's statistics (libFuzzer's count inputs and
// edges, not what the tools did): how often each tool the decoder calls, and each action of its batch tools and of
// manage_asset, was sent and succeeded, and how many of the calls were distinct.
#include "CoreMinimal.h"
#include "EditSessionCall.h"
#include <unordered_set>

class FEditSessionReach
{
public:
	/** Vocabulary: every tool and "tool action" the decoder sends. */
	explicit FEditSessionReach(const TArray<FString>& InVocabulary) : Vocabulary(InVocabulary) {}

	/**
	 * Counts a call and its reply: the tool, and for a batch each operation's action, with whether it succeeded (a
	 * batch tool when one of its operations did).
	 */
	void Record(const FEditSessionCall& Call, const FEditSessionReply& Reply);
	/** The tools and actions that succeeded for the first time since the last call of this. */
	TArray<FString> TakeFirstSuccesses();
	/**
	 * One line: the calls and how many were distinct, how many of the vocabulary's tools and actions succeeded at
	 * least once, and those sent but never successful and those never sent.
	 */
	FString Summary() const;
	/** One line: each tool and action of the vocabulary as "key succeeded/sent". */
	FString SuccessCounts() const;

private:
	struct FCount
	{
		int32 Sent = 0;
		int32 Succeeded = 0;
	};
	void Count(const FString& Key, bool bSucceeded);

	TArray<FString> Vocabulary;
	TMap<FString, FCount> Counts;
	TArray<FString> FirstSuccesses;
	std::unordered_set<size_t> CallHashes;
	int32 Calls = 0;
};
