// The bridge's run path: the sign-in gate, sending, stopping, the agent's questions, status and the message queue.

#include "Panel/OrlixAIBridge.h"

#include "OrlixAIAuth.h"
#include "OrlixAIModule.h"
#include "Panel/SOrlixAIPanel.h"

namespace
{
	/** A gate check younger than this is reused without asking the backend. */
	constexpr double BridgeGateMaxAgeSeconds = 60.0;

	/**
	 * The gate shared by both send paths: Launch runs on the panel once the sign-in holds (or the backend cannot be
	 * reached); a missing or rejected sign-in sends the page a fresh initial state instead.
	 */
	void BridgeGate(TWeakPtr<SOrlixAIPanel> Panel, TFunction<void(SOrlixAIPanel&)> Launch)
	{
		if (!OrlixAIAuth::HasSession())
		{
			if (const TSharedPtr<SOrlixAIPanel> Pinned = Panel.Pin())
			{
				Pinned->PushInitialState();
			}
			return;
		}
		OrlixAIAuth::EnsureFreshValidSession(BridgeGateMaxAgeSeconds,
			[Panel = MoveTemp(Panel), Launch = MoveTemp(Launch)](OrlixAIAuth::EValidateResult Result, const FOrlixAIAuthSession&) {
				const TSharedPtr<SOrlixAIPanel> Pinned = Panel.Pin();
				if (!Pinned.IsValid())
				{
					return;
				}
				if (Result == OrlixAIAuth::EValidateResult::Invalid)
				{
					Pinned->PushInitialState();
					return;
				}
				Launch(*Pinned);
			});
	}
}

void GateAndLaunch(TWeakPtr<SOrlixAIPanel> Panel, FString Text, bool bIncludeBlueprint, FString ImagesJson)
{
	BridgeGate(MoveTemp(Panel), [Text = MoveTemp(Text), bIncludeBlueprint, ImagesJson = MoveTemp(ImagesJson)](SOrlixAIPanel& Pinned) {
		Pinned.LaunchAgentFromWeb(Text, bIncludeBlueprint, ImagesJson);
	});
}

void GateAndLaunchWithRefs(TWeakPtr<SOrlixAIPanel> Panel, FString Text, FString RefsJson, FString ImagesJson)
{
	BridgeGate(MoveTemp(Panel), [Text = MoveTemp(Text), RefsJson = MoveTemp(RefsJson), ImagesJson = MoveTemp(ImagesJson)](SOrlixAIPanel& Pinned) {
		Pinned.LaunchAgentWithRefs(Text, RefsJson, ImagesJson);
	});
}

void UOrlixAIBridge::SendMessage(const FString& Text, bool bIncludeBlueprint)
{
	GateAndLaunch(Panel, Text, bIncludeBlueprint, FString());
}

void UOrlixAIBridge::SendMessageWithImages(const FString& Text, bool bIncludeBlueprint, const FString& ImagesJson)
{
	GateAndLaunch(Panel, Text, bIncludeBlueprint, ImagesJson);
}

void UOrlixAIBridge::SendMessageWithRefs(const FString& Text, const FString& RefsJson, const FString& ImagesJson)
{
	GateAndLaunchWithRefs(Panel, Text, RefsJson, ImagesJson);
}

void UOrlixAIBridge::Abort()
{
	if (const TSharedPtr<SOrlixAIPanel> Pinned = Panel.Pin())
	{
		Pinned->AbortAgent();
	}
}

void UOrlixAIBridge::AnswerQuestion(const FString& QuestionId, const FString& AnswersJson)
{
	FOrlixAIModule::Get().SubmitAgentAnswer(QuestionId, AnswersJson);
}

FString UOrlixAIBridge::GetActiveBlueprintPath()
{
	const TSharedPtr<SOrlixAIPanel> Pinned = Panel.Pin();
	return Pinned.IsValid() ? Pinned->ActiveBlueprintPath : FString();
}

bool UOrlixAIBridge::GetServerStatus()
{
	return FOrlixAIModule::Get().bServerRunning;
}

void UOrlixAIBridge::EnqueueMessage(const FString& Text, const FString& RefsJson, const FString& ImagesJson)
{
	if (FOrlixAIModule::Get().bAgentRunning)
	{
		FOrlixAIModule::Get().EnqueueUserMessage(Text, RefsJson, ImagesJson);
		return;
	}
	// Idle, the message would start a run at once, so it passes the sign-in gate as a send does.
	BridgeGate(Panel, [Text, RefsJson, ImagesJson](SOrlixAIPanel&) { FOrlixAIModule::Get().EnqueueUserMessage(Text, RefsJson, ImagesJson); });
}

void UOrlixAIBridge::SteerNow(const FString& Text, const FString& RefsJson, const FString& ImagesJson)
{
	if (FOrlixAIModule::Get().bAgentRunning)
	{
		FOrlixAIModule::Get().SteerNow(Text, RefsJson, ImagesJson);
		return;
	}
	BridgeGate(Panel, [Text, RefsJson, ImagesJson](SOrlixAIPanel&) { FOrlixAIModule::Get().SteerNow(Text, RefsJson, ImagesJson); });
}

void UOrlixAIBridge::SteerQueued(const FString& Id)
{
	if (FOrlixAIModule::Get().bAgentRunning)
	{
		FOrlixAIModule::Get().SteerQueued(Id);
		return;
	}
	BridgeGate(Panel, [Id](SOrlixAIPanel&) { FOrlixAIModule::Get().SteerQueued(Id); });
}

void UOrlixAIBridge::RemoveQueued(const FString& Id)
{
	FOrlixAIModule::Get().RemoveQueued(Id);
}

void UOrlixAIBridge::MoveQueued(const FString& Id, int32 NewIndex)
{
	FOrlixAIModule::Get().MoveQueued(Id, NewIndex);
}

void UOrlixAIBridge::EditQueued(const FString& Id, const FString& NewText)
{
	FOrlixAIModule::Get().EditQueued(Id, NewText);
}

FString UOrlixAIBridge::GetQueueJson()
{
	return FOrlixAIModule::Get().GetQueueJson();
}
