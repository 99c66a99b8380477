// Panel runs: launch on a pool worker, event delivery to the panels, completion on the game thread, abort.

#include "OrlixAIModule.h"

#include "Async/Async.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Notifications/NotificationManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/QueuedThreadPool.h"
#include "OrlixAIAgent.h"
#include "OrlixAILLMProvider.h"
#include "OrlixAILog.h"
#include "OrlixAISessionStorage.h"
#include "Panel/OrlixAIPageScript.h"
#include "Panel/SOrlixAIPanel.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "Widgets/Notifications/SNotificationList.h"

namespace
{
	using FRunStatus = TSharedRef<FString, ESPMode::ThreadSafe>;

	// Total time AbortAgent may block, shared by its two waits rather than granted to each.
	constexpr uint32 AbortWaitMs = 5000;
	constexpr const TCHAR* RunStatusCompleted = TEXT("completed");
	constexpr const TCHAR* RunStatusFailed = TEXT("failed");
	constexpr const TCHAR* CompileFailedCue = TEXT("/Engine/EditorSounds/Notifications/CompileFailed_Cue.CompileFailed_Cue");
	constexpr const TCHAR* CompileSuccessCue = TEXT("/Engine/EditorSounds/Notifications/CompileSuccess_Cue.CompileSuccess_Cue");

	/** The provider named in the missing-key error when the configured model's key is empty; empty when the key is set. */
	FString RunLaunchMissingKeyProvider(const FOrlixAIAgentConfig& Config)
	{
		// The order decides the provider: OpenAI models first, then MiniMax, and every other model
		// is held to the Anthropic key. A Codex model is checked against the proxy key, yet an
		// empty one is still reported under the name OpenAI.
		if (IsOpenAIModel(Config.Model))
		{
			const FString& Key = IsCodexModelId(Config.Model) ? Config.CodexProxyKey : Config.OpenAIApiKey;
			return Key.IsEmpty() ? TEXT("OpenAI") : FString();
		}
		if (IsMinimaxModel(Config.Model))
		{
			return Config.MinimaxApiKey.IsEmpty() ? TEXT("MiniMax") : FString();
		}
		return Config.AnthropicApiKey.IsEmpty() ? TEXT("Anthropic") : FString();
	}

	// Builds the refusal as an ordinary "error" agent event, so it reaches the panels through the
	// same page call as the errors of a real run.
	FString RunLaunchMissingKeyScript(const FString& Model, const FString& Provider)
	{
		const TSharedRef<FJsonObject> Error = MakeShared<FJsonObject>();
		Error->SetStringField(TEXT("type"), TEXT("error"));
		// Zero because the refusal is made before any HTTP request is sent.
		Error->SetNumberField(TEXT("http_status"), 0);
		Error->SetStringField(TEXT("model"), Model);
		Error->SetStringField(TEXT("error_code"), TEXT("no_api_key"));
		Error->SetStringField(TEXT("code"), TEXT("no_api_key"));
		Error->SetStringField(TEXT("message"), FString::Printf(TEXT("No %s API key configured. Open Settings to add one."), *Provider));
		Error->SetArrayField(TEXT("suggestions"), TArray<TSharedPtr<FJsonValue>>());
		FString Json;
		FJsonSerializer::Serialize(Error, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Json));
		return OrlixAIPageScript::AgentEventCall(TEXT("error"), Json);
	}

	/** A session id from a caller: text not of the session-id form never reaches a path or a page script. */
	FString RunLaunchCheckedSessionId(const FString& SessionId, const TCHAR* Caller)
	{
		// An empty id is let through without a warning, and a malformed one becomes empty. Callers
		// therefore handle both alike: LaunchAgent falls back to the current session, and
		// SetCurrentSessionId clears it.
		if (SessionId.IsEmpty() || FOrlixAISessionStorage::IsValidSessionId(SessionId))
		{
			return SessionId;
		}
		UE_LOG(LogOrlixAI, Warning, TEXT("%s: ignoring a session id that is not of the session-id form"), Caller);
		return FString();
	}

	/** The "status" of a compact "done" event; empty when it has none. */
	FString RunLaunchDoneStatus(const FString& Json)
	{
		// A plain text search instead of a JSON parse, which relies on the compact form without a
		// space after the colon. In {"status":"max_steps"} the marker starts at 1 and is 10
		// characters long, so the value runs from 11 to the quote at 20 and gives "max_steps".
		static const FString Marker = TEXT("\"status\":\"");
		const int32 Start = Json.Find(Marker, ESearchCase::IgnoreCase);
		if (Start == INDEX_NONE)
		{
			return FString();
		}
		const int32 ValueStart = Start + Marker.Len();
		const int32 End = Json.Find(TEXT("\""), ESearchCase::CaseSensitive, ESearchDir::FromStart, ValueStart);
		return End == INDEX_NONE ? FString() : Json.Mid(ValueStart, End - ValueStart);
	}
}

// Starts a panel run and returns while it is still working; the result arrives later in
// CompleteAgentRun. A call during a run is ignored, and a missing key is reported to the panels.
// The caller can recognise the key refusal by bAgentRunning still being false, which
// CompleteAgentRun uses to put a message back.
void FOrlixAIModule::LaunchAgent(const FString& Text, const FString& ImagesJson, const FString& SessionId, const FString& RefsJson)
{
	if (bAgentRunning)
	{
		return;
	}
	const FString MissingKeyProvider = RunLaunchMissingKeyProvider(Config);
	if (!MissingKeyProvider.IsEmpty())
	{
		BroadcastJS(RunLaunchMissingKeyScript(Config.Model, MissingKeyProvider));
		return;
	}
	// Set only after the key check, since no completion would follow a refused launch to clear it
	// again.
	bAgentRunning = true;

	TArray<FString> BlueprintPaths;
	const FString ReferencesBlock = BuildReferencesBlock(RefsJson, BlueprintPaths);
	// The agent gets the references block in front of the text, while the panels are sent only
	// what the user typed.
	const FString TaskText = ReferencesBlock.IsEmpty() ? Text : ReferencesBlock + Text;
	BroadcastJS(OrlixAIPageScript::UserMessageBroadcastCall(Text));

	// The session is chosen in order: a valid id from the caller, the current session, then a
	// newly created one, which also becomes current.
	FString RunSessionId = RunLaunchCheckedSessionId(SessionId, TEXT("LaunchAgent"));
	if (RunSessionId.IsEmpty())
	{
		RunSessionId = CurrentSessionId;
	}
	if (RunSessionId.IsEmpty())
	{
		RunSessionId = FOrlixAISessionStorage::CreateSessionId();
		CurrentSessionId = RunSessionId;
	}
	if (BlueprintPaths.Num() > 0)
	{
		// Starts from an empty diff state and takes the snapshots before the worker is started, so
		// they show the graphs as they were before the agent could change them. A message without
		// Blueprint references leaves the session's earlier diff state alone.
		DiffStates.FindOrAdd(RunSessionId) = FDiffState();
		for (const FString& BlueprintPath : BlueprintPaths)
		{
			TakeGraphSnapshot(RunSessionId, BlueprintPath, TEXT("EventGraph"));
		}
	}
	BroadcastJS(TEXT("window.onAgentStarted && window.onAgentStarted()"));

	CurrentAgent = MakeShared<FOrlixAIAgent, ESPMode::ThreadSafe>(*this, Config);
	// Questions from a panel run can be answered, because SubmitAgentAnswer reaches this agent
	// through CurrentAgent.
	CurrentAgent->bUserAvailable = true;

	// Shared by the event forwarder and the completion task, so it outlives this call. It starts
	// as "completed", which stands unless a "done" event carries a status or an "error" event
	// marks the run as failed.
	const FRunStatus RunStatus = MakeShared<FString, ESPMode::ThreadSafe>(RunStatusCompleted);
	// The tasks below hold a plain module pointer, which does not keep the module alive. They pin
	// this token on the game thread before using the pointer and do nothing once the module's
	// token is gone.
	const TWeakPtr<uint8, ESPMode::ThreadSafe> WeakAlive = AliveToken;
	// The future is kept so that AbortAgent can wait for the worker itself, not just for the agent
	// to report that it has finished.
	CurrentRunTask = AsyncPool(*GThreadPool,
		[Module = this, WeakAlive, Agent = CurrentAgent, TaskText, ImagesJson, RunSessionId, RunStatus]() mutable {
			// The forwarder touches nothing of the module: it copies, records the status and posts a task.
			const FOrlixAIAgent::FOnAgentEvent OnEvent = FOrlixAIAgent::FOnAgentEvent::CreateLambda(
				[Module, WeakAlive, RunStatus](const FString& Type, const FString& Json) {
					if (Type.Equals(TEXT("done"), ESearchCase::IgnoreCase))
					{
						const FString DoneStatus = RunLaunchDoneStatus(Json);
						if (!DoneStatus.IsEmpty())
						{
							*RunStatus = DoneStatus;
						}
					}
					else if (Type.Equals(TEXT("error"), ESearchCase::IgnoreCase))
					{
						// A run whose model call failed for good ends with "error" and no "done".
						*RunStatus = RunStatusFailed;
					}
					// Panels are reached from the game thread only, so Type and Json are captured
					// by value; the worker's references may be gone by the time the task runs.
					AsyncTask(ENamedThreads::GameThread, [Module, WeakAlive, Type, Json]() {
						if (WeakAlive.Pin().IsValid())
						{
							Module->BroadcastJS(OrlixAIPageScript::AgentEventCall(Type, Json));
						}
					});
				});
			// Blocks this pool worker until the run ends, so the completion below is posted after
			// the events raised during the call.
			Agent->RunTask(TaskText, OnEvent, ImagesJson, RunSessionId);
			// Read before the agent is released below. The agent may have ended in a session of
			// its own, and the launch id is the fallback.
			const FString FinalSessionId = Agent->GetSessionId().IsEmpty() ? RunSessionId : Agent->GetSessionId();
			// The agent is freed here, before the task's future is set, so no agent code runs after a waiting shut-down.
			Agent.Reset();
			AsyncTask(ENamedThreads::GameThread, [Module, WeakAlive, FinalSessionId, RunStatus]() {
				if (WeakAlive.Pin().IsValid())
				{
					Module->CompleteAgentRun(FinalSessionId, *RunStatus);
				}
			});
		});
}

// Game-thread end of a panel run: it settles the session and diff, then either starts the next
// queued message or tells the user that the work is over. The running flag must be cleared before
// LaunchAgent is called, or that launch would return at once.
void FOrlixAIModule::CompleteAgentRun(const FString& FinalSessionId, const FString& Status)
{
	CurrentSessionId = FinalSessionId;
	BroadcastJS(OrlixAIPageScript::SessionIdAssignedCall(CurrentSessionId));
	bAgentRunning = false;
	CurrentAgent.Reset();
	// Works on the state of CurrentSessionId, set above.
	ComputeDiffAndMarkNodes();

	// Taken before the panels are notified, so that NotifyAgentStopped can be told whether another
	// run follows directly.
	TOptional<FQueuedMessage> Next = MessageQueue.PickNext();
	for (SOrlixAIPanel* Panel : Panels)
	{
		if (Panel)
		{
			Panel->NotifyAgentStopped(Next.IsSet());
		}
	}
	if (!Next.IsSet())
	{
		NotifyAgentRunComplete(Status);
		return;
	}
	// Sent after the pick, so the panels stop listing the message that is about to run.
	BroadcastQueueState();
	LaunchAgent(Next->Text, Next->ImagesJson, CurrentSessionId, Next->RefsJson);
	if (!bAgentRunning)
	{
		// Refused (its provider's key was removed meanwhile): the message goes back to the front, not lost.
		MessageQueue.Messages.Insert(Next.GetValue(), 0);
		for (SOrlixAIPanel* Panel : Panels)
		{
			if (Panel)
			{
				Panel->NotifyAgentStopped(false);
			}
		}
		BroadcastQueueState();
	}
}

// Gives the user a toast, a window highlight and a sound for a finished run. An aborted run gets
// none of them. CompleteAgentRun calls this only when no message is waiting, so a chain of queued
// runs is announced once, at its end.
void FOrlixAIModule::NotifyAgentRunComplete(const FString& Status)
{
	check(IsInGameThread());
	if (Status.Equals(TEXT("aborted"), ESearchCase::IgnoreCase))
	{
		return;
	}
	const bool bStepLimit = Status.Equals(TEXT("max_steps"), ESearchCase::IgnoreCase);
	const bool bFailed = Status.Equals(RunStatusFailed, ESearchCase::IgnoreCase);
	// Failure and the step limit have their own texts; any other status, including one not known
	// here, reads as a completed generation. The step limit shares the failure icon and sound.
	const TCHAR* Message = bFailed ? TEXT("Orlix — run failed") : bStepLimit ? TEXT("Orlix — stopped at step limit") : TEXT("Orlix — generation complete");
	const bool bFailState = bFailed || bStepLimit;

	FNotificationInfo Info(FText::FromString(Message));
	Info.ExpireDuration = 4.0f;
	Info.bFireAndForget = true;
	Info.bUseSuccessFailIcons = true;
	if (TSharedPtr<SNotificationItem> Notification = FSlateNotificationManager::Get().AddNotification(Info))
	{
		Notification->SetCompletionState(bFailState ? SNotificationItem::CS_Fail : SNotificationItem::CS_Success);
	}

	if (FSlateApplication::IsInitialized())
	{
		TSharedPtr<SWindow> Window = FSlateApplication::Get().GetActiveTopLevelWindow();
		// Without an active top-level window, the loop takes the first panel whose window can be
		// found. It stops at the first valid window and skips null panels.
		for (int32 Index = 0; !Window.IsValid() && Index < Panels.Num(); ++Index)
		{
			if (Panels[Index])
			{
				Window = FSlateApplication::Get().FindWidgetWindow(Panels[Index]->AsShared());
			}
		}
		if (Window.IsValid())
		{
			Window->DrawAttention(FWindowDrawAttentionParameters());
		}
	}

	if (GEditor)
	{
		GEditor->PlayEditorSound(bFailState ? CompileFailedCue : CompileSuccessCue);
	}
}

// Asks the current run to stop and blocks the caller until it has ended or the time is used up. It
// leaves bAgentRunning and CurrentAgent alone; CompleteAgentRun resets them when its posted task
// runs, and also picks up a pending steer. Does nothing without a current agent.
void FOrlixAIModule::AbortAgent()
{
	if (!CurrentAgent.IsValid())
	{
		return;
	}
	// This second reference keeps the agent alive through the wait, even if CurrentAgent is reset.
	const TSharedPtr<FOrlixAIAgent, ESPMode::ThreadSafe> Agent = CurrentAgent;
	// One deadline covers both waits: if the agent takes 3 of the 5 seconds to finish, the run
	// task gets the remaining 2, and never less than zero.
	const double Deadline = FPlatformTime::Seconds() + AbortWaitMs / 1000.0;
	Agent->Abort();
	bool bEnded = Agent->WaitForCompletion(AbortWaitMs);
	if (bEnded && CurrentRunTask.IsValid())
	{
		// The run task itself ends right after RunTask; waiting for it keeps plug-in code from outliving a shut-down.
		bEnded = CurrentRunTask.WaitFor(FTimespan::FromSeconds(FMath::Max(0.0, Deadline - FPlatformTime::Seconds())));
	}
	if (!bEnded)
	{
		UE_LOG(LogOrlixAI, Warning, TEXT("Agent did not exit within 5s of abort — proceeding"));
	}
}

void FOrlixAIModule::SetCurrentSessionId(const FString& NewId)
{
	const FString PreviousId = CurrentSessionId;
	CurrentSessionId = RunLaunchCheckedSessionId(NewId, TEXT("SetCurrentSessionId"));
	// The graph editors' change markers follow the session now shown.
	if (CurrentSessionId != PreviousId)
	{
		SyncFactoryWithDiffState();
	}
}

// False when no panel run is active or the agent does not accept the answer. Agents of HTTP runs
// are local to their handler and never stored in CurrentAgent, so they cannot be answered here.
bool FOrlixAIModule::SubmitAgentAnswer(const FString& QuestionId, const FString& AnswersJson)
{
	return CurrentAgent.IsValid() && CurrentAgent->SubmitAnswer(QuestionId, AnswersJson);
}
