/*
 * Holds user messages waiting for an agent run: an ordered list plus one optional steer slot that
 * takes precedence over it. New messages go to the back of the list, and each gets a fresh id by
 * which later calls remove, move, edit or promote it. Promotion fills the steer slot, or the front
 * of the list when the slot is taken. PickNext drains the slot first and then the list, and ToJson
 * writes the entries in that same order.
 */
#include "OrlixAIMessageQueue.h"

#include "Misc/Guid.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonWriter.h"

FString FOrlixAIMessageQueue::MakeId()
{
	return FGuid::NewGuid().ToString(EGuidFormats::Digits);
}

// Linear search by id; gives INDEX_NONE when no list entry matches. A message in the steer slot is
// not searched, so Remove, Move, Edit and PromoteQueuedToSteer return false for it.
int32 FOrlixAIMessageQueue::FindIndex(const FString& Id) const
{
	return Messages.IndexOfByPredicate([&Id](const FQueuedMessage& Message) { return Message.Id == Id; });
}

FString FOrlixAIMessageQueue::Enqueue(const FString& Text, const FString& RefsJson, const FString& ImagesJson)
{
	FQueuedMessage& Message = Messages.AddDefaulted_GetRef();
	Message.Id = MakeId();
	Message.Text = Text;
	Message.RefsJson = RefsJson;
	Message.ImagesJson = ImagesJson;
	return Message.Id;
}

bool FOrlixAIMessageQueue::Remove(const FString& Id)
{
	const int32 Index = FindIndex(Id);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	Messages.RemoveAt(Index);
	return true;
}

bool FOrlixAIMessageQueue::Move(const FString& Id, int32 NewIndex)
{
	const int32 Index = FindIndex(Id);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	// NewIndex is the position the message ends up in, not a gap between neighbours. With [A, B,
	// C], moving A to 2 removes it to leave [B, C] and inserts at 2, giving [B, C, A]; an index of
	// 9 clamps to the same place. The list holds at least the found message here, so the upper
	// bound is never negative.
	const int32 Target = FMath::Clamp(NewIndex, 0, Messages.Num() - 1);
	if (Target != Index)
	{
		FQueuedMessage Message = MoveTemp(Messages[Index]);
		Messages.RemoveAt(Index);
		Messages.Insert(MoveTemp(Message), Target);
	}
	return true;
}

bool FOrlixAIMessageQueue::Edit(const FString& Id, const FString& NewText)
{
	const int32 Index = FindIndex(Id);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	Messages[Index].Text = NewText;
	return true;
}

void FOrlixAIMessageQueue::PromoteToSteer(const FQueuedMessage& Message)
{
	if (PendingSteer.IsSet())
	{
		// The slot keeps the steer that came first. With S1 pending, promoting S2 and then S3
		// makes PickNext return S1, S3, S2, ahead of the ordinary messages.
		Messages.Insert(Message, 0);
		return;
	}
	PendingSteer = Message;
}

bool FOrlixAIMessageQueue::PromoteQueuedToSteer(const FString& Id)
{
	const int32 Index = FindIndex(Id);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	// A copy is taken before RemoveAt, because a reference into the array would no longer point at
	// this message when PromoteToSteer runs.
	const FQueuedMessage Message = Messages[Index];
	Messages.RemoveAt(Index);
	PromoteToSteer(Message);
	return true;
}

TOptional<FQueuedMessage> FOrlixAIMessageQueue::PickNext()
{
	if (PendingSteer.IsSet())
	{
		TOptional<FQueuedMessage> Steer = MoveTemp(PendingSteer);
		// Moving out of a TOptional leaves it set with a moved-from value, so without the reset
		// the next PickNext would return an emptied message.
		PendingSteer.Reset();
		return Steer;
	}
	if (Messages.Num() > 0)
	{
		FQueuedMessage First = MoveTemp(Messages[0]);
		Messages.RemoveAt(0);
		return First;
	}
	return {};
}

bool FOrlixAIMessageQueue::IsEmpty() const
{
	return !PendingSteer.IsSet() && Messages.Num() == 0;
}

bool FOrlixAIMessageQueue::HasPendingSteer() const
{
	return PendingSteer.IsSet();
}

FString FOrlixAIMessageQueue::ToJson() const
{
	// The engine's writer escapes every control character, so the page's JSON.parse takes any text the user typed.
	FString Json;
	const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Json);
	// Only the id and text go out; the references and images of a message stay in the queue.
	const auto WriteMessage = [&Writer](const FQueuedMessage& Message) {
		Writer->WriteObjectStart();
		Writer->WriteValue(TEXT("id"), Message.Id);
		Writer->WriteValue(TEXT("text"), Message.Text);
		Writer->WriteObjectEnd();
	};
	Writer->WriteArrayStart();
	if (PendingSteer.IsSet())
	{
		WriteMessage(PendingSteer.GetValue());
	}
	for (const FQueuedMessage& Message : Messages)
	{
		WriteMessage(Message);
	}
	Writer->WriteArrayEnd();
	Writer->Close();
	return Json;
}
