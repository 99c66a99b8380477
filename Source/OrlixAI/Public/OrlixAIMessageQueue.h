#pragma once

#include "CoreMinimal.h"
#include "Misc/Optional.h"

/** One user message waiting for the running agent; references and images are passed through unread. */
struct FQueuedMessage
{
	/** A GUID as 32 upper-case hexadecimal digits. */
	FString Id;
	/** The message as the user sent it, without the references block. */
	FString Text;
	FString RefsJson;
	FString ImagesJson;
};

/**
 * The messages the user sent while a panel run was going, plus one optional steer message that runs before
 * all of them. A plain value of the game thread: no lock, no knowledge of agents or panels. Operations by id
 * search Messages only (ids compared ignoring case); a false result means no message had the id and nothing
 * changed.
 */
class ORLIXAI_API FOrlixAIMessageQueue
{
public:
	/** A new message id. */
	static FString MakeId();

	/** Index of the message in Messages, or -1. */
	int32 FindIndex(const FString& Id) const;
	/** Appends a message; returns its new id. */
	FString Enqueue(const FString& Text, const FString& RefsJson, const FString& ImagesJson);
	bool Remove(const FString& Id);
	/** Moves the message to NewIndex, clamped to the list. */
	bool Move(const FString& Id, int32 NewIndex);
	bool Edit(const FString& Id, const FString& NewText);
	/** Makes Message the steer message; an earlier steer message keeps the slot and Message runs right after it. */
	void PromoteToSteer(const FQueuedMessage& Message);
	/** Takes a waiting message out of Messages and promotes it to steer. */
	bool PromoteQueuedToSteer(const FString& Id);
	/** Takes the steer message, else the first waiting message; unset when the queue is empty. */
	TOptional<FQueuedMessage> PickNext();
	bool IsEmpty() const;
	bool HasPendingSteer() const;
	/** The queue as the page shows it: [{"id":...,"text":...},...], the steer message first; no references or images. */
	FString ToJson() const;

	/** Waiting messages; index 0 runs first. */
	TArray<FQueuedMessage> Messages;
	/** Runs before everything in Messages. */
	TOptional<FQueuedMessage> PendingSteer;
};
