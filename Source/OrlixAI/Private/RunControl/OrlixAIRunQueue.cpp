// The message queue's module operations: launch or queue, steer by abort, and the queue state on every panel.

#include "OrlixAIModule.h"

// Launches directly when idle; otherwise the message waits until CompleteAgentRun picks it. Note
// that LaunchAgent takes the images before the session and references, unlike the queue calls.
void FOrlixAIModule::EnqueueUserMessage(const FString& Text, const FString& RefsJson, const FString& ImagesJson)
{
	if (!bAgentRunning)
	{
		LaunchAgent(Text, ImagesJson, CurrentSessionId, RefsJson);
		return;
	}
	MessageQueue.Enqueue(Text, RefsJson, ImagesJson);
	BroadcastQueueState();
}

void FOrlixAIModule::SteerNow(const FString& Text, const FString& RefsJson, const FString& ImagesJson)
{
	if (!bAgentRunning)
	{
		LaunchAgent(Text, ImagesJson, CurrentSessionId, RefsJson);
		return;
	}
	// The steer must be in place before the abort, because the completion of the aborted run picks
	// the next message and would otherwise take an ordinary one or find nothing.
	MessageQueue.PromoteToSteer({FOrlixAIMessageQueue::MakeId(), Text, RefsJson, ImagesJson});
	BroadcastQueueState();
	AbortAgent();
}

void FOrlixAIModule::SteerQueued(const FString& Id)
{
	const bool bWasRunning = bAgentRunning;
	// An unknown id ends here, so a stale click on a message that has already been picked does not
	// abort the run.
	if (!MessageQueue.PromoteQueuedToSteer(Id))
	{
		return;
	}
	if (bWasRunning)
	{
		BroadcastQueueState();
		AbortAgent();
		return;
	}
	// With no run to abort, no completion will pick the steer up, so it is taken and launched
	// here. If an older steer was still pending, PickNext returns that one and the promoted
	// message stays first in the list.
	const TOptional<FQueuedMessage> Next = MessageQueue.PickNext();
	BroadcastQueueState();
	if (Next.IsSet())
	{
		LaunchAgent(Next->Text, Next->ImagesJson, CurrentSessionId, Next->RefsJson);
	}
}

void FOrlixAIModule::RemoveQueued(const FString& Id)
{
	if (MessageQueue.Remove(Id))
	{
		BroadcastQueueState();
	}
}

void FOrlixAIModule::MoveQueued(const FString& Id, int32 NewIndex)
{
	if (MessageQueue.Move(Id, NewIndex))
	{
		BroadcastQueueState();
	}
}

void FOrlixAIModule::EditQueued(const FString& Id, const FString& NewText)
{
	if (MessageQueue.Edit(Id, NewText))
	{
		BroadcastQueueState();
	}
}

void FOrlixAIModule::BroadcastQueueState()
{
	// The JSON array is placed in the script as a literal argument. The check in front makes the
	// call a no-op on a page that has not defined the handler.
	BroadcastJS(FString::Printf(TEXT("window.onQueueState && window.onQueueState(%s)"), *MessageQueue.ToJson()));
}

FString FOrlixAIModule::GetQueueJson() const
{
	return MessageQueue.ToJson();
}
