// The agent's run: construction, the turn loop, its events, its session entries and its turn guards.

#include "OrlixAIAgent.h"

#include "Agent/OrlixAIAgentJson.h"
#include "Agent/OrlixAIPlanFile.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/DateTime.h"
#include "Misc/ScopeLock.h"
#include "OrlixAILLMProvider.h"
#include "OrlixAILog.h"
#include "OrlixAISessionStorage.h"
#include "OrlixAITelemetry.h"
#include "OrlixAITruncation.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	// A control character keeps the tool name and the argument JSON apart inside one key, so the
	// two parts do not run together. A key reads as the name, this character, then the JSON.
	constexpr TCHAR CallKeySeparator = 0x1F;
	constexpr int32 LoggedReplyChars = 200;
	// Counted before the closing note is added: an error of 6000 characters is stored as its first
	// 5000 plus the note and the closing tag.
	constexpr int32 StoredErrorChars = 5000;
	constexpr int32 KeptRecentToolResults = 2;
	// Caps the share of the context window held back for the reply. With max tokens at 8000 the
	// reserve is 8000; at 32000 it is still 20000.
	constexpr int32 MaxOutputReserveTokens = 20000;
	// Share of the effective context limit past which compacting tool results is followed by
	// trimming the conversation. For an effective limit of 180000 that is about 171000 input
	// tokens.
	constexpr float TrimThresholdFactor = 0.95f;
	constexpr int32 NoProgressNoteTurns = 3;
	constexpr int32 BudgetNoteFromRemaining = 5;
	constexpr int32 ReportedToolErrorChars = 500;
	constexpr int32 ReportedApiErrorChars = 2000;

	// Stands in as the text of a cut-off reply that held nothing but thinking, or nothing at all,
	// so that the assistant message put into the history has a text block.
	const TCHAR* const TruncatedPlaceholder = TEXT("[Previous response was cut off by the output token limit.]");
	const TCHAR* const ContinueText = TEXT("Your previous response was cut off by the output token limit before you finished. Continue and complete the task now — make the necessary tool calls. Do not restate your plan or ask for confirmation.");
	const TCHAR* const NudgeText = TEXT("You described what you would do but made no tool calls, and the Blueprint is unchanged. If you intended to make changes, do them NOW with the appropriate tools in this turn. If you are genuinely finished (e.g. this was a read-only question), say so explicitly.");
	const TCHAR* const DuplicateNote = TEXT("DUPLICATE_CALL: you already ran this exact call with identical arguments earlier and got the same result. Don't repeat identical read-only calls — act on what you already know, or change the query/approach.");
	const TCHAR* const RepeatedFailureMessage = TEXT("REPEATED_FAILED_EDIT: you already sent this exact edit and it failed the same way; nothing has changed since, so it will fail again. Do NOT resend it. Re-read the graph with read_blueprint(mode=\"describe\") to get real node/pin names, change your approach, or call ask_user. If the target can't be edited with these tools (e.g. a Material node graph has no edit tool), say so instead of retrying.");

	// Tools whose calls count as edits. A success from this set resets the no-progress count and
	// forgets earlier failures; an exact repeat of a failed call is refused. A new editing tool
	// has to be added here to get any of this. Tools in neither set, such as compile_blueprint, go
	// straight to ExecuteTool each time.
	const TSet<FString>& MutatingToolNames()
	{
		static const TSet<FString> Names = {TEXT("write_blueprint"), TEXT("edit_blueprint"), TEXT("insert_node"), TEXT("manage_blueprint"), TEXT("manage_components"),
			TEXT("manage_state_machine"), TEXT("create_asset"), TEXT("manage_asset"), TEXT("manage_animation"), TEXT("edit_widget")};
		return Names;
	}

	// Tools for which a second call with the same key is answered with a short note instead of
	// being run. A tool belongs here only if it changes nothing, because the repeat has no effect
	// beyond that note.
	const TSet<FString>& ReadOnlyToolNames()
	{
		static const TSet<FString> Names = {TEXT("read_blueprint"), TEXT("read_material"), TEXT("read_widget"), TEXT("search_nodes"), TEXT("search_assets"),
			TEXT("read_source"), TEXT("inspect_class"), TEXT("get_references"), TEXT("discover_tools")};
		return Names;
	}

	// A plain phrase search, used to spot a reply that announces work and then stops. "Let me add
	// a node" matches through "let me ". A wrong match costs one extra turn at most, since
	// RunTurns nudges once per run.
	bool TextDescribesPendingAction(const FString& Text)
	{
		static const TCHAR* const IntentMarkers[] = {TEXT("i'll "), TEXT("i will "), TEXT("let me "), TEXT("let's "), TEXT("i'm going to "), TEXT("i am going to "),
			TEXT("going to add"), TEXT("going to create"), TEXT("going to wire"), TEXT("now i'll"), TEXT("now i will"), TEXT("next, i"), TEXT("i need to add"),
			TEXT("i need to create"), TEXT("i'll add"), TEXT("i'll create"), TEXT("i'll wire"), TEXT("i'll set")};
		// The text is lowered once and then searched case-sensitively, so new markers must be
		// written in lower case or they will not match.
		const FString Lower = Text.ToLower();
		for (const TCHAR* Marker : IntentMarkers)
		{
			if (Lower.Contains(Marker, ESearchCase::CaseSensitive))
			{
				return true;
			}
		}
		return false;
	}

	/** The Blueprint a task's references block names: the focused one, else the first. */
	FString AgentRunBlueprintFromTask(const FString& Task)
	{
		const int32 Open = Task.Find(TEXT("<references>"), ESearchCase::CaseSensitive);
		if (Open == INDEX_NONE)
		{
			return FString();
		}
		const int32 BodyStart = Open + FCString::Strlen(TEXT("<references>"));
		// The search starts behind the opening tag, so a closing tag that stands earlier in the
		// task is not taken as the end. Without a closing tag the block is ignored and the result
		// is empty.
		const int32 Close = Task.Find(TEXT("</references>"), ESearchCase::CaseSensitive, ESearchDir::FromStart, BodyStart);
		if (Close == INDEX_NONE)
		{
			return FString();
		}
		TArray<FString> Lines;
		Task.Mid(BodyStart, Close - BodyStart).ParseIntoArrayLines(Lines, true);
		FString FirstPath;
		for (const FString& RawLine : Lines)
		{
			const FString Line = RawLine.TrimStart();
			if (!Line.StartsWith(TEXT("- blueprint "), ESearchCase::IgnoreCase))
			{
				continue;
			}
			FString Path = Line.Mid(FCString::Strlen(TEXT("- blueprint ")));
			int32 Blank = INDEX_NONE;
			// The path ends at the first blank, which cuts off whatever follows it. "- blueprint
			// /Game/BP_Door (focused)" gives "/Game/BP_Door"; a path containing a blank would be
			// cut there as well.
			if (Path.FindChar(TCHAR(' '), Blank))
			{
				Path.LeftInline(Blank);
			}
			if (Path.IsEmpty())
			{
				continue;
			}
			// The mark is looked for in the whole line because it has already been cut from Path.
			// A focused line wins at once, even when an earlier line has filled FirstPath.
			if (Line.Contains(TEXT("(focused)"), ESearchCase::IgnoreCase))
			{
				return Path;
			}
			if (FirstPath.IsEmpty())
			{
				FirstPath = Path;
			}
		}
		return FirstPath;
	}

	/** The images text as an array when it parses as one. */
	bool AgentRunParseImages(const FString& ImagesJson, TArray<TSharedPtr<FJsonValue>>& OutImages)
	{
		// Empty text is turned away before the parser sees it. On false both callers go on with
		// the text of the task alone, so unusable image data does not stop a run.
		return !ImagesJson.IsEmpty() && FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(ImagesJson), OutImages);
	}

	// Common head of most session entries; the caller adds its own fields and appends the entry.
	// FailRun also sends the object it builds on this head as its error event.
	TSharedPtr<FJsonObject> AgentRunEntry(const TCHAR* Type)
	{
		TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("type"), Type);
		Entry->SetStringField(TEXT("uuid"), OrlixAIAgentJson::NewLowerGuid());
		Entry->SetStringField(TEXT("timestamp"), OrlixAIAgentJson::NowIso8601());
		return Entry;
	}

	TSharedPtr<FJsonValue> AgentRunMessage(const TCHAR* Role, const TArray<TSharedPtr<FJsonValue>>& Content)
	{
		TSharedPtr<FJsonObject> Message = MakeShared<FJsonObject>();
		Message->SetStringField(TEXT("role"), Role);
		Message->SetArrayField(TEXT("content"), Content);
		return MakeShared<FJsonValueObject>(Message);
	}

	TSharedPtr<FJsonValue> AgentRunTextBlock(const FString& Text)
	{
		TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
		Block->SetStringField(TEXT("type"), TEXT("text"));
		Block->SetStringField(TEXT("text"), Text);
		return MakeShared<FJsonValueObject>(Block);
	}

	// Identity of a call for the duplicate and repeated-failure checks. It covers the name and the
	// full arguments, so changing one argument makes a different call. A call without input is
	// keyed as if its arguments were {}.
	FString AgentRunCallKey(const FOrlixAIToolCall& Call)
	{
		return Call.Name + FString::Chr(CallKeySeparator) + (Call.Input.IsValid() ? OrlixAIAgentJson::CondenseJsonObject(Call.Input) : FString(TEXT("{}")));
	}

	/** ORLIXAI_MAX_OUTPUT_TOKENS as a positive count; 0 when unset or unusable (warned). */
	int32 AgentRunOutputTokensOverride()
	{
		const FString Text = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIXAI_MAX_OUTPUT_TOKENS"));
		if (Text.IsEmpty())
		{
			return 0;
		}
		const FString Trimmed = Text.TrimStart();
		const int64 Value = FCString::Strtoi64(*Trimmed, nullptr, 10);
		// The digit check turns away signs and words, so "-5" and "abc" are refused, and "0" fails
		// the lower bound. Parsing stops at the first character that is no digit, so "8000k"
		// counts as 8000.
		if (Trimmed.IsEmpty() || !FChar::IsDigit(Trimmed[0]) || Value < 1)
		{
			UE_LOG(LogOrlixAIAgent, Warning, TEXT("Ignoring ORLIXAI_MAX_OUTPUT_TOKENS='%s': not a positive token count"), *Text);
			return 0;
		}
		// Larger values are held at the int32 maximum instead of wrapping: 3000000000 becomes
		// 2147483647.
		return static_cast<int32>(FMath::Min<int64>(Value, MAX_int32));
	}
}

/** What one call of RunTask keeps besides the agent's members. */
struct FOrlixAIAgent::FRunState
{
	/** Names the run in every telemetry record. */
	FString ClientRunId = OrlixAIAgentJson::NewLowerGuid();
	FDateTime StartedAt = FDateTime::UtcNow();
	/** Index of the next telemetry message record; the user's message is 0. */
	int32 MessageIndex = 0;
	/** Tool calls finished, counted after each call's telemetry record. */
	int32 ToolCallCount = 0;
	// Keeps the run-end record to one per run; ReportRunEndTelemetry sets it on its first call and
	// returns early after that.
	bool bRunEndReported = false;
	// The conversation as sent to the model. Each turn appends to it, and the steps that prepare a
	// call or make room work on this same array.
	TArray<TSharedPtr<FJsonValue>> History;
	// Text of the latest reply, replaced on each successful turn. It is what the caller gets back
	// unless a plan was finished or the call to the model failed.
	FString FinalText;
	// Zero-based count of turns, checked against Config.MaxSteps. Continuations and the nudge use
	// up turns too.
	int32 TurnIndex = 0;
	int32 RunTokens = 0;
	// True while streamed text has been announced with text_start and not withdrawn. The stream
	// callbacks and the retry callback share it by reference.
	bool bTextStarted = false;
	// Counts tool calls begun, not turns, and numbers the tool_call and tool_result events so that
	// a listener can pair them. One turn with three calls raises it by three.
	int32 StepCount = 0;
	// Keys of edits that failed since the last successful one. Any successful edit empties the
	// set, because a call that failed before may work on the changed asset.
	TSet<FString> FailedEditKeys;
	TSet<FString> SeenReadOnlyCalls;
	// Continuations in a row. A finished round of tool calls sets it back to zero, so the
	// configured limit applies to each unbroken series and not to the whole run.
	int32 TruncationContinuations = 0;
	int32 NoProgressTurns = 0;
	bool bPrematureEndNudged = false;
	// Set as soon as an edit is asked for, even one that fails or is refused. From then on the
	// premature-end nudge is off.
	bool bAnyMutatingCall = false;
	bool bThinkingActive = false;
	bool bMutationSucceededThisTurn = false;
};

// The provider is chosen from the model in the given configuration. Config is the agent's own
// copy: RunTask and the turn loop change its MaxTokens, and that change lasts beyond the run.
FOrlixAIAgent::FOrlixAIAgent(FOrlixAIModule& InModule, const FOrlixAIAgentConfig& InConfig)
	: Module(InModule)
	, Config(InConfig)
	, Provider(MakeProviderForModel(InConfig.Model))
{
}

FOrlixAIAgent::~FOrlixAIAgent() = default;

// Asks the run to stop and cuts short what it may be waiting for. The loop itself ends at its next
// check: at the start of a turn, before a tool call, or after a failed model call.
void FOrlixAIAgent::Abort()
{
	// The flag is set before the event fires, so a thread woken by the event already finds the
	// abort requested.
	bAbortRequested = true;
	AnswerEvent->Trigger();
	// Checking the handle and ending the process happen under one lock, so code that takes the
	// same lock cannot replace the handle in between.
	FScopeLock Lock(&ProcessLock);
	if (CurrentProcess.IsValid())
	{
		// The second argument ends the child processes as well, not just the process itself.
		FPlatformProcess::TerminateProc(CurrentProcess, true);
	}
}

// Waits for the signal that RunTask gives as its very last step. False means that the time ran out
// first.
bool FOrlixAIAgent::WaitForCompletion(uint32 TimeoutMs)
{
	return CompletionEvent->Wait(TimeoutMs);
}

// Without a listener the call does nothing, so the run works the same with or without one.
void FOrlixAIAgent::SendEvent(const FString& Type, const FString& Json) const
{
	if (OnEvent.IsBound())
	{
		OnEvent.Execute(Type, Json);
	}
}

FString FOrlixAIAgent::RunTask(const FString& Task, FOnAgentEvent InOnEvent, const FString& ImagesJson, const FString& InSessionId)
{
	LoadConfigFiles();
	// The abort flag is cleared only by construction: an Abort that came before the run still stops it.
	bPlanMode = false;
	bPlanReady = false;
	PlanBody.Empty();
	PlanTitle.Empty();
	PlanDescription.Empty();
	PlanFilePath.Empty();
	PlanSlug.Empty();
	Todos.Empty();
	// Clears the signal of an earlier run; otherwise a caller waiting on this one could be
	// released at once.
	CompletionEvent->Reset();
	OnEvent = MoveTemp(InOnEvent);
	{
		// An answer left from an earlier run must not be taken as the reply to a question of this
		// one, so the id, the text and the ready flag are cleared together under the lock.
		FScopeLock Lock(&AnswerLock);
		PendingQuestionId.Empty();
		PendingAnswer.Empty();
		bAnswerReady = false;
	}
	AnswerEvent->Reset();

	FRunState Run;
	// For an OpenAI model thinking counts as active whatever ThinkingMode says. For other models
	// both the setting and the model must allow it.
	Run.bThinkingActive = (Config.ThinkingMode != EThinkingMode::Disabled && ModelSupportsThinking(Config.Model)) || IsOpenAIModel(Config.Model);
	if (Run.bThinkingActive)
	{
		// Raises the output limit to the thinking minimum and never lowers it: 8000 with a minimum
		// of 16000 becomes 16000, while 32000 stays.
		Config.MaxTokens = FMath::Max(Config.MaxTokens, Config.ThinkingMinMaxTokens);
	}

	FString RequestedSessionId = InSessionId;
	// An unusable id does not fail the run. It is logged, cut to a bounded length, and then
	// dropped, which leads to a new session below.
	if (!RequestedSessionId.IsEmpty() && !FOrlixAISessionStorage::IsValidSessionId(RequestedSessionId))
	{
		UE_LOG(LogOrlixAIAgent, Warning, TEXT("Ignoring session id '%s': not a session id; starting a new session"), *RequestedSessionId.Left(LoggedReplyChars));
		RequestedSessionId.Empty();
	}
	SessionId = RequestedSessionId.IsEmpty() ? FOrlixAISessionStorage::CreateSessionId() : RequestedSessionId;
	// Must be set before the session entries and the start telemetry are written, since they read
	// the Blueprint from this member.
	Blueprint = AgentRunBlueprintFromTask(Task);

	if (OnEvent.IsBound())
	{
		TSharedPtr<FJsonObject> Start = MakeShared<FJsonObject>();
		Start->SetStringField(TEXT("type"), TEXT("session_start"));
		Start->SetStringField(TEXT("session_id"), SessionId);
		Start->SetStringField(TEXT("model"), Config.Model);
		SendEvent(TEXT("session_start"), OrlixAIAgentJson::CondenseJsonObject(Start));
	}
	// The test is on the requested id, not on SessionId, which is filled in either way by now. A
	// resumed session loads its earlier messages and gets no second start entry.
	if (RequestedSessionId.IsEmpty())
	{
		WriteSessionStartEntry();
	}
	else
	{
		Run.History = FOrlixAISessionStorage::LoadMessages(SessionId);
		UE_LOG(LogOrlixAIAgent, Log, TEXT("Resumed session %s with %d previous messages"), *SessionId, Run.History.Num());
	}
	// The history is loaded before the new user entry is written, so the task is not among the
	// loaded messages and enters the history once.
	Run.History.Add(MakeUserMessage(Task, ImagesJson));
	WriteUserMessageEntry(Task, ImagesJson);
	ReportRunStartTelemetry(Run, Task);

	// A step limit below 1 ends the run without calling the model. It still passes through
	// FinishRun, so the done event, the summary and the telemetry are produced as usual.
	const FString Result = Config.MaxSteps < 1 ? FinishRun(Run, TEXT("max_steps"), TEXT("max_steps"), TEXT("max_steps"), Run.FinalText) : RunTurns(Run);
	// Both ways out of the run have sent their last event by now. The listener is dropped before
	// the completion signal, so a caller released by WaitForCompletion gets no more events from
	// this run.
	OnEvent.Unbind();
	CompletionEvent->Trigger();
	return Result;
}

// Builds the message in one of two forms: plain string content when there is no usable image,
// otherwise a block list. Two images and a task give three blocks, the text last.
TSharedPtr<FJsonValue> FOrlixAIAgent::MakeUserMessage(const FString& Task, const FString& ImagesJson) const
{
	TSharedPtr<FJsonObject> Message = MakeShared<FJsonObject>();
	Message->SetStringField(TEXT("role"), TEXT("user"));
	TArray<TSharedPtr<FJsonValue>> Images;
	TArray<TSharedPtr<FJsonValue>> Blocks;
	if (AgentRunParseImages(ImagesJson, Images))
	{
		for (const TSharedPtr<FJsonValue>& Image : Images)
		{
			const TSharedPtr<FJsonObject>* ImageObject = nullptr;
			// Array elements that are not objects are skipped. If none is left, the message falls
			// back to plain text.
			if (!Image.IsValid() || !Image->TryGetObject(ImageObject))
			{
				continue;
			}
			FString MediaType;
			FString Data;
			(*ImageObject)->TryGetStringField(TEXT("media_type"), MediaType);
			(*ImageObject)->TryGetStringField(TEXT("data"), Data);
			TSharedPtr<FJsonObject> Source = MakeShared<FJsonObject>();
			Source->SetStringField(TEXT("type"), TEXT("base64"));
			Source->SetStringField(TEXT("media_type"), MediaType);
			Source->SetStringField(TEXT("data"), Data);
			TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
			Block->SetStringField(TEXT("type"), TEXT("image"));
			Block->SetObjectField(TEXT("source"), Source);
			Blocks.Add(MakeShared<FJsonValueObject>(Block));
		}
	}
	if (Blocks.IsEmpty())
	{
		Message->SetStringField(TEXT("content"), Task);
	}
	else
	{
		UE_LOG(LogOrlixAIAgent, Log, TEXT("User message with %d image(s)"), Blocks.Num());
		Blocks.Add(AgentRunTextBlock(Task));
		Message->SetArrayField(TEXT("content"), Blocks);
	}
	return MakeShared<FJsonValueObject>(Message);
}

// Records the settings the session began with. Only the names of the core tools are kept, not
// their definitions, and a tool without a string name is left out.
void FOrlixAIAgent::WriteSessionStartEntry() const
{
	TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
	Entry->SetStringField(TEXT("type"), TEXT("session_start"));
	Entry->SetNumberField(TEXT("v"), 1);
	Entry->SetStringField(TEXT("uuid"), OrlixAIAgentJson::NewLowerGuid());
	Entry->SetStringField(TEXT("timestamp"), OrlixAIAgentJson::NowIso8601());
	Entry->SetStringField(TEXT("model"), Config.Model);
	Entry->SetStringField(TEXT("blueprint"), Blueprint);
	Entry->SetNumberField(TEXT("max_steps"), Config.MaxSteps);
	Entry->SetBoolField(TEXT("fast_mode"), Config.bFastMode);
	Entry->SetNumberField(TEXT("thinking_mode"), static_cast<int32>(Config.ThinkingMode));
	Entry->SetStringField(TEXT("system_prompt"), SystemPrompt);
	TArray<TSharedPtr<FJsonValue>> ToolNames;
	for (const TSharedPtr<FJsonValue>& Tool : CoreTools)
	{
		const TSharedPtr<FJsonObject>* ToolObject = nullptr;
		FString Name;
		if (Tool.IsValid() && Tool->TryGetObject(ToolObject) && (*ToolObject)->HasTypedField<EJson::String>(TEXT("name")))
		{
			(*ToolObject)->TryGetStringField(TEXT("name"), Name);
			ToolNames.Add(MakeShared<FJsonValueString>(Name));
		}
	}
	Entry->SetArrayField(TEXT("tools"), ToolNames);
	FOrlixAISessionStorage::AppendEntry(SessionId, Entry);
}

// The session stores the images array as it was passed in, not the image blocks that
// MakeUserMessage builds for the model.
void FOrlixAIAgent::WriteUserMessageEntry(const FString& Task, const FString& ImagesJson) const
{
	TSharedPtr<FJsonObject> Entry = AgentRunEntry(TEXT("user_message"));
	Entry->SetStringField(TEXT("content"), Task);
	if (!Blueprint.IsEmpty())
	{
		Entry->SetStringField(TEXT("blueprint"), Blueprint);
	}
	TArray<TSharedPtr<FJsonValue>> Images;
	if (AgentRunParseImages(ImagesJson, Images) && !Images.IsEmpty())
	{
		Entry->SetArrayField(TEXT("images"), Images);
	}
	FOrlixAISessionStorage::AppendEntry(SessionId, Entry);
}

// Leaves the three callbacks empty when nobody listens. Otherwise they hold this and, for text, a
// reference to Run, so they must not outlive the run. They call OnEvent without checking it again,
// which works because RunTask unbinds it only after the turns are over.
void FOrlixAIAgent::MakeStreamCallbacks(FRunState& Run, FStreamCallback& OutOnTextDelta, FStreamCallback& OutOnThinking, FStreamCallback& OutOnThinkingDelta) const
{
	if (!OnEvent.IsBound())
	{
		return;
	}
	OutOnTextDelta = [this, &Run](const FString& Delta) {
		// The start event waits for the first piece of text, so a reply made only of tool calls
		// announces no text.
		if (!Run.bTextStarted)
		{
			Run.bTextStarted = true;
			OnEvent.Execute(TEXT("text_start"), TEXT("{\"type\":\"text_start\"}"));
		}
		// The JSON is put together by hand, so the text has to be escaped first; a quote or line
		// break in it would otherwise break the event.
		OnEvent.Execute(TEXT("text_delta"), FString::Printf(TEXT("{\"type\":\"text_delta\",\"text\":\"%s\"}"), *OrlixAIAgentJson::EscapeStreamText(Delta)));
	};
	OutOnThinking = [this](const FString& Thinking) {
		OnEvent.Execute(TEXT("thinking"), FString::Printf(TEXT("{\"type\":\"thinking\",\"text\":\"%s\"}"), *OrlixAIAgentJson::EscapeStreamText(Thinking)));
	};
	OutOnThinkingDelta = [this](const FString& Piece) {
		OnEvent.Execute(TEXT("thinking_delta"), FString::Printf(TEXT("{\"type\":\"thinking_delta\",\"text\":\"%s\"}"), *OrlixAIAgentJson::EscapeStreamText(Piece)));
	};
}

// Each pass prepares the history, calls the model, accounts for the reply and then acts on its
// stop reason. The loop is left through FinishRun or FailRun, and the text of either becomes the
// result of RunTask.
FString FOrlixAIAgent::RunTurns(FRunState& Run)
{
	for (;;)
	{
		// Tested before the call, so a run that was aborted before it began ends without a request
		// to the model.
		if (bAbortRequested)
		{
			return FinishRun(Run, TEXT("aborted"), TEXT("aborted"), TEXT("aborted"), Run.FinalText);
		}
		UE_LOG(LogOrlixAIAgent, Verbose, TEXT("--- Turn %d ---"), Run.TurnIndex + 1);
		Run.bTextStarted = false;
		FStreamCallback OnTextDelta;
		FStreamCallback OnThinking;
		FStreamCallback OnThinkingDelta;
		MakeStreamCallbacks(Run, OnTextDelta, OnThinking, OnThinkingDelta);
		// The session keeps only the attempt that succeeds: text a failed attempt streamed is withdrawn before the next.
		const TFunction<void()> OnRetryStart = [this, &Run]() {
			if (Run.bTextStarted)
			{
				// With the flag cleared, the first text of the next attempt sends a new
				// text_start.
				Run.bTextStarted = false;
				SendEvent(TEXT("text_withdraw"), TEXT("{\"type\":\"text_withdraw\"}"));
			}
		};

		if (Config.ThinkingMode != EThinkingMode::Disabled)
		{
			FilterThinkingFromHistory(Run.History);
		}
		// Pairing is checked on the history as it is about to be sent, and the tools array is then
		// composed from that same history. After a trim both are repeated, because the history
		// they were based on has changed.
		ValidateToolPairing(Run.History);
		ComposeToolsArray(Run.History);
		FAnthropicCallOutcome Outcome = CallLLMWithRetry(Run.History, OnTextDelta, OnThinking, OnThinkingDelta, OnRetryStart);
		if (Run.bTextStarted)
		{
			SendEvent(TEXT("text_end"), TEXT("{\"type\":\"text_end\"}"));
		}
		// A prompt that is too long gets one more try with a trimmed history. If that call fails
		// as well, even for the same reason, the run ends below.
		if (Outcome.Result == EAnthropicCallResult::PromptTooLong)
		{
			TrimConversation(Run.History);
			ValidateToolPairing(Run.History);
			ComposeToolsArray(Run.History);
			Outcome = CallLLMWithRetry(Run.History, OnTextDelta, OnThinking, OnThinkingDelta, OnRetryStart);
			SendEvent(TEXT("text_end"), TEXT("{\"type\":\"text_end\"}"));
		}
		// A success without a response object counts as a failure, so the code below can rely on
		// having one. The abort flag is looked at first, so a call that failed after an abort is
		// reported as aborted and not as an error.
		if (Outcome.Result != EAnthropicCallResult::Success || !Outcome.Response.IsValid())
		{
			if (bAbortRequested)
			{
				return FinishRun(Run, TEXT("aborted"), TEXT("aborted"), TEXT("aborted"), Run.FinalText);
			}
			return FailRun(Run, Outcome);
		}

		// Usage is booked before the message telemetry, which reads the token counts of the latest
		// reply from the members set there.
		const TSharedPtr<FJsonObject>* Usage = nullptr;
		if (Outcome.Response->TryGetObjectField(TEXT("usage"), Usage))
		{
			AccountUsage(Run, *Usage);
		}

		TArray<TSharedPtr<FJsonValue>> KeptBlocks;
		TArray<FOrlixAIToolCall> ToolCalls;
		FString ReplyText;
		ReadReplyBlocks(Outcome.Response, KeptBlocks, ToolCalls, ReplyText);
		Run.FinalText = ReplyText;
		ReportMessageTelemetry(Run, TEXT("assistant"), KeptBlocks);
		if (!ReplyText.IsEmpty())
		{
			UE_LOG(LogOrlixAIAgent, Verbose, TEXT("Assistant: %s"), *ReplyText.Left(LoggedReplyChars));
		}

		FString StopReason;
		Outcome.Response->TryGetStringField(TEXT("stop_reason"), StopReason);
		switch (DecideTurnAction(StopReason, ToolCalls.Num(), Run.TruncationContinuations, Config.MaxTruncationContinuations))
		{
		case ETurnAction::ExecuteTools:
			// False means that an abort came between two calls; tool failures do not end the run,
			// they go back to the model as results.
			if (!ExecuteToolCalls(Run, KeptBlocks, ToolCalls))
			{
				return FinishRun(Run, TEXT("aborted"), TEXT("aborted"), TEXT("aborted"), Run.FinalText);
			}
			// A finished plan ends the run at once and returns the plan's body instead of the
			// reply text. The listener sees the status plan_ready, while the session summary
			// records completed.
			if (bPlanReady)
			{
				SendEvent(TEXT("plan_ready"),
					OrlixAIAgentJson::CondenseJsonObject(FOrlixAIPlanFile::BuildPlanReadyEvent(PlanTitle, PlanDescription, PlanBody, Todos, PlanFilePath, PlanSlug)));
				return FinishRun(Run, TEXT("plan_ready"), TEXT("completed"), TEXT("plan_ready"), PlanBody);
			}
			break;
		case ETurnAction::ContinueTruncated:
			ContinueTruncatedReply(Run, KeptBlocks);
			break;
		case ETurnAction::Done:
		{
			// Asks the model once to act when it stops after announcing work. Plan mode is exempt,
			// and so is a run that has already asked for an edit. The test for tool calls matters
			// because a reply with calls also lands here when its stop reason is end_turn.
			const bool bNudge = !Run.bPrematureEndNudged && !bPlanMode && !Run.bAnyMutatingCall && StopReason.Equals(TEXT("end_turn"), ESearchCase::IgnoreCase)
				&& ToolCalls.IsEmpty() && !ReplyText.IsEmpty() && TextDescribesPendingAction(ReplyText);
			if (!bNudge)
			{
				// An empty reply leaves no entry in the session.
				if (!KeptBlocks.IsEmpty())
				{
					TSharedPtr<FJsonObject> Entry = AgentRunEntry(TEXT("assistant_message"));
					Entry->SetArrayField(TEXT("content"), KeptBlocks);
					FOrlixAISessionStorage::AppendEntry(SessionId, Entry);
				}
				// The real stop reason is passed on, so a run that used up its continuations ends
				// as completed with max_tokens as the reason.
				return FinishRun(Run, TEXT("completed"), TEXT("completed"), StopReason, Run.FinalText);
			}
			// The reply goes in before the nudge, so the roles keep alternating and the model sees
			// what the nudge refers to.
			Run.History.Add(AgentRunMessage(TEXT("assistant"), KeptBlocks));
			Run.History.Add(AgentRunMessage(TEXT("user"), {AgentRunTextBlock(NudgeText)}));
			UE_LOG(LogOrlixAIAgent, Log, TEXT("R6: nudged premature end_turn (action described, none taken)"));
			Run.bPrematureEndNudged = true;
			break;
		}
		}

		// Each turn that does not end the run counts, whatever it did. With MaxSteps at 3, the
		// turns with index 0, 1 and 2 run, and the loop ends when the index reaches 3.
		++Run.TurnIndex;
		if (Run.TurnIndex >= Config.MaxSteps)
		{
			return FinishRun(Run, TEXT("max_steps"), TEXT("max_steps"), TEXT("max_steps"), Run.FinalText);
		}
	}
}

// Books one reply: the latest counts, the running totals, the cost and the context share, then
// passes the figures to the listener and the session. Fields missing from the usage object count
// as zero.
void FOrlixAIAgent::AccountUsage(FRunState& Run, const TSharedPtr<FJsonObject>& Usage)
{
	double InputNumber = 0.0;
	double OutputNumber = 0.0;
	Usage->TryGetNumberField(TEXT("input_tokens"), InputNumber);
	Usage->TryGetNumberField(TEXT("output_tokens"), OutputNumber);
	const int32 Input = static_cast<int32>(InputNumber);
	const int32 Output = static_cast<int32>(OutputNumber);
	int32 CacheRead = 0;
	int32 CacheWrite = 0;
	Usage->TryGetNumberField(TEXT("cache_read_input_tokens"), CacheRead);
	Usage->TryGetNumberField(TEXT("cache_creation_input_tokens"), CacheWrite);

	// The last counts are replaced with each reply and drive the context checks and the message
	// telemetry. The totals add up, and RunTask does not reset them, whereas Run.RunTokens starts
	// at zero for each run.
	LastInputTokens = Input;
	LastOutputTokens = Output;
	TotalInputTokens += Input;
	TotalOutputTokens += Output;
	TotalCacheReadTokens += CacheRead;
	TotalCacheWriteTokens += CacheWrite;
	++TurnCount;
	const FModelCost Prices = GetModelCost(Config.Model, Config.bFastMode);
	// The cost is worked out afresh from the totals, not added up per reply. Prices are per
	// million tokens: 200000 input tokens at 3 and 10000 output tokens at 15 give 0.60 + 0.15 =
	// 0.75.
	CostUsd = TotalInputTokens * Prices.InputPerMillion / 1000000.0 + TotalOutputTokens * Prices.OutputPerMillion / 1000000.0
		+ TotalCacheReadTokens * Prices.CacheReadPerMillion / 1000000.0 + TotalCacheWriteTokens * Prices.CacheWritePerMillion / 1000000.0;
	// How cached tokens count towards the input depends on the provider, hence its name in the
	// call. The output is added because the reply becomes part of the next prompt.
	const int32 ContextUsed = ComputeContextInputTokens(Provider->GetName(), Input, CacheRead, CacheWrite) + FMath::Max(Output, 0);
	const int32 ContextWindow = GetModelContextLimit(Config.Model);
	// An unknown window of 0 gives 0 percent instead of a division by zero. 50000 used of 200000
	// gives 25.
	ContextPercent = ContextWindow < 1 ? 0.0f : static_cast<float>(ContextUsed) / static_cast<float>(ContextWindow) * 100.0f;
	const int32 TtlSeconds = Provider->CacheTtlSeconds();
	Run.RunTokens += Input + Output;

	SendEvent(TEXT("token_stats"),
		FString::Printf(TEXT("{\"type\":\"token_stats\",\"input\":%d,\"output\":%d,\"cache_read\":%d,\"cache_write\":%d,\"cost_usd\":%.6f,\"context_pct\":%.1f,\"turn\":%d,\"ttl_seconds\":%d,\"context_used\":%d,\"context_window\":%d}"),
			Input, Output, CacheRead, CacheWrite, CostUsd, static_cast<double>(ContextPercent), TurnCount, TtlSeconds, ContextUsed, ContextWindow));

	// Holds the same figures as the event, but the cost and percentage are not rounded here as
	// they are in the event's text.
	TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
	Entry->SetStringField(TEXT("type"), TEXT("token_stats"));
	Entry->SetStringField(TEXT("timestamp"), OrlixAIAgentJson::NowIso8601());
	Entry->SetNumberField(TEXT("input"), Input);
	Entry->SetNumberField(TEXT("output"), Output);
	Entry->SetNumberField(TEXT("cache_read"), CacheRead);
	Entry->SetNumberField(TEXT("cache_write"), CacheWrite);
	Entry->SetNumberField(TEXT("cost_usd"), CostUsd);
	Entry->SetNumberField(TEXT("context_pct"), ContextPercent);
	Entry->SetNumberField(TEXT("turn"), TurnCount);
	Entry->SetNumberField(TEXT("ttl_seconds"), TtlSeconds);
	Entry->SetNumberField(TEXT("context_used"), ContextUsed);
	Entry->SetNumberField(TEXT("context_window"), ContextWindow);
	FOrlixAISessionStorage::AppendEntry(SessionId, Entry);
}

// Keeps the cut-off reply, asks the model to go on, and allows it more output. Nothing is run
// here; the request goes out with the next turn of the loop.
void FOrlixAIAgent::ContinueTruncatedReply(FRunState& Run, const TArray<TSharedPtr<FJsonValue>>& KeptBlocks)
{
	++Run.TruncationContinuations;
	TArray<TSharedPtr<FJsonValue>> Copy = KeptBlocks;
	// True also for an empty list, since no block then differs from thinking. In both cases the
	// placeholder is added, so the assistant message does not go out empty.
	const bool bOnlyThinking = !Copy.ContainsByPredicate([](const TSharedPtr<FJsonValue>& Block) {
		const FString Type = OrlixAIAgentJson::GetBlockType(Block);
		return !Type.Equals(TEXT("thinking"), ESearchCase::IgnoreCase) && !Type.Equals(TEXT("redacted_thinking"), ESearchCase::IgnoreCase);
	});
	if (bOnlyThinking)
	{
		Copy.Add(AgentRunTextBlock(TruncatedPlaceholder));
	}
	Run.History.Add(AgentRunMessage(TEXT("assistant"), Copy));
	Run.History.Add(AgentRunMessage(TEXT("user"), {AgentRunTextBlock(ContinueText)}));

	TSharedPtr<FJsonObject> AssistantEntry = AgentRunEntry(TEXT("assistant_message"));
	AssistantEntry->SetBoolField(TEXT("truncated"), true);
	AssistantEntry->SetArrayField(TEXT("content"), Copy);
	FOrlixAISessionStorage::AppendEntry(SessionId, AssistantEntry);
	TSharedPtr<FJsonObject> UserEntry = AgentRunEntry(TEXT("user_message"));
	// Marks the message as written by the agent, so a reader of the session can tell it from what
	// the user typed.
	UserEntry->SetBoolField(TEXT("synthetic"), true);
	UserEntry->SetStringField(TEXT("content"), ContinueText);
	FOrlixAISessionStorage::AppendEntry(SessionId, UserEntry);

	// Doubles the limit up to the ceiling and never lowers it. With a ceiling of 32000, 8000
	// becomes 16000, then 32000, and stays there; a limit already at 64000 is left alone.
	Config.MaxTokens = FMath::Max(Config.MaxTokens, FMath::Min(2 * Config.MaxTokens, Config.TruncationMaxTokensCeiling));
	UE_LOG(LogOrlixAIAgent, Warning, TEXT("Turn truncated at output cap before a tool call; continuing (%d/%d), max_tokens -> %d"), Run.TruncationContinuations,
		Config.MaxTruncationContinuations, Config.MaxTokens);
}

// Runs the calls of one reply in order and answers them in a single user message. The reply is put
// into the history and the session before the first call runs. Returns false when an abort is seen
// before a call, and true otherwise, also when calls failed.
bool FOrlixAIAgent::ExecuteToolCalls(FRunState& Run, const TArray<TSharedPtr<FJsonValue>>& KeptBlocks, const TArray<FOrlixAIToolCall>& ToolCalls)
{
	Run.History.Add(AgentRunMessage(TEXT("assistant"), KeptBlocks));
	TSharedPtr<FJsonObject> AssistantEntry = AgentRunEntry(TEXT("assistant_message"));
	AssistantEntry->SetArrayField(TEXT("content"), KeptBlocks);
	FOrlixAISessionStorage::AppendEntry(SessionId, AssistantEntry);

	Run.bMutationSucceededThisTurn = false;
	TArray<TSharedPtr<FJsonValue>> Results;
	for (const FOrlixAIToolCall& Call : ToolCalls)
	{
		if (bAbortRequested)
		{
			return false;
		}
		++Run.StepCount;
		if (OnEvent.IsBound())
		{
			TSharedPtr<FJsonObject> CallEvent = MakeShared<FJsonObject>();
			CallEvent->SetStringField(TEXT("type"), TEXT("tool_call"));
			CallEvent->SetNumberField(TEXT("step"), Run.StepCount);
			CallEvent->SetStringField(TEXT("tool"), Call.Name);
			CallEvent->SetObjectField(TEXT("args"), Call.Input.IsValid() ? Call.Input : MakeShared<FJsonObject>());
			SendEvent(TEXT("tool_call"), OrlixAIAgentJson::CondenseJsonObject(CallEvent));
		}
		UE_LOG(LogOrlixAIAgent, Verbose, TEXT("[tool] %s"), *Call.Name);

		// The key is taken before the call runs: dispatch may rewrite batch arguments in place.
		const FString CallKey = AgentRunCallKey(Call);
		bool bShortCircuited = false;
		const double CallStartSeconds = FPlatformTime::Seconds();
		const FString RawResult = RunOneToolCall(Run, Call, CallKey, bShortCircuited);
		// Judged on the full result, so shortening cannot hide a failure from the telemetry. The
		// flag in the message is judged again below, on the text that is stored for the model.
		const bool bRawFailed = IsToolResultError(RawResult);
		OrlixAITelemetry::ReportToolCall(Run.ClientRunId, Call.Name, !bRawFailed, RawResult.Len(),
			static_cast<int32>((FPlatformTime::Seconds() - CallStartSeconds) * 1000.0), bRawFailed ? RawResult.Left(ReportedToolErrorChars) : FString());
		++Run.ToolCallCount;
		const FString Capped = CapToolResult(Call.Name, Call.Input, RawResult);
		if (OnEvent.IsBound())
		{
			// A result that is still a JSON object is embedded as one. Anything else, including
			// JSON that was cut in the middle and no longer parses, is sent as an escaped string
			// so that the event stays valid.
			const TSharedPtr<FJsonObject> ResultObject = OrlixAIAgentJson::ParseObject(Capped);
			SendEvent(TEXT("tool_result"), ResultObject.IsValid()
				? FString::Printf(TEXT("{\"type\":\"tool_result\",\"step\":%d,\"result\":%s}"), Run.StepCount, *OrlixAIAgentJson::CondenseJsonObject(ResultObject))
				: FString::Printf(TEXT("{\"type\":\"tool_result\",\"step\":%d,\"result\":\"%s\"}"), Run.StepCount, *OrlixAIAgentJson::EscapeStreamText(Capped)));
		}
		UE_LOG(LogOrlixAIAgent, Verbose, TEXT("[result] %s"), *Capped.Left(LoggedReplyChars));

		FString Stored = Capped;
		if (Stored.Len() > StoredErrorChars && Stored.Contains(TEXT("<tool_use_error>"), ESearchCase::IgnoreCase))
		{
			// Cutting the text loses its closing tag, so the tag is put back behind the note and
			// the error block stays closed.
			Stored = Stored.Left(StoredErrorChars) + TEXT("\n... [error truncated]</tool_use_error>");
		}
		const bool bIsError = IsToolResultError(Stored);
		TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
		Block->SetStringField(TEXT("type"), TEXT("tool_result"));
		Block->SetStringField(TEXT("tool_use_id"), Call.Id);
		Block->SetStringField(TEXT("content"), Stored);
		if (bIsError)
		{
			Block->SetBoolField(TEXT("is_error"), true);
		}
		// A failed edit is remembered by the key taken before it ran; a successful one clears all
		// remembered failures. Read-only calls and refused repeats change neither.
		switch (ClassifyMutationOutcome(MutatingToolNames().Contains(Call.Name), bShortCircuited, bIsError))
		{
		case EMutationOutcome::FailedRecord:
			Run.FailedEditKeys.Add(CallKey);
			break;
		case EMutationOutcome::SucceededClear:
			Run.FailedEditKeys.Empty();
			Run.bMutationSucceededThisTurn = true;
			break;
		case EMutationOutcome::NotAMutation:
			break;
		}
		Results.Add(MakeShared<FJsonValueObject>(Block));
	}

	// One successful edit in the turn is enough to reset the count. Turns with only reads, or with
	// edits that failed, add one.
	Run.NoProgressTurns = Run.bMutationSucceededThisTurn ? 0 : Run.NoProgressTurns + 1;
	// The notes join the results before the message and the session entry are built, so both
	// contain them. With a plan ready the run is about to end, and no model turn would read them.
	if (!bPlanReady)
	{
		AppendBudgetNotes(Run, Results);
	}
	Run.History.Add(AgentRunMessage(TEXT("user"), Results));
	TSharedPtr<FJsonObject> ResultsEntry = AgentRunEntry(TEXT("tool_result_message"));
	ResultsEntry->SetArrayField(TEXT("results"), Results);
	FOrlixAISessionStorage::AppendEntry(SessionId, ResultsEntry);
	ReportMessageTelemetry(Run, TEXT("tool_result"), Results);
	if (bPlanReady)
	{
		return true;
	}
	// Comes before the context check, because the effective limit used there depends on the output
	// limit chosen here.
	if (Config.bAdaptiveMaxTokens)
	{
		ChooseOutputTokens(Run, ToolCalls);
	}
	CheckContextAfterToolTurn(Run.History);
	Run.TruncationContinuations = 0;
	return true;
}

// Answers repeats without running them and passes the rest to ExecuteTool. bOutShortCircuited
// tells the caller that the tool did not run, so the outcome is not booked as an edit.
FString FOrlixAIAgent::RunOneToolCall(FRunState& Run, const FOrlixAIToolCall& Call, const FString& Key, bool& bOutShortCircuited)
{
	bOutShortCircuited = false;
	if (ReadOnlyToolNames().Contains(Call.Name))
	{
		if (Run.SeenReadOnlyCalls.Contains(Key))
		{
			bOutShortCircuited = true;
			TSharedPtr<FJsonObject> Reply = MakeShared<FJsonObject>();
			Reply->SetBoolField(TEXT("success"), true);
			Reply->SetBoolField(TEXT("duplicate"), true);
			Reply->SetStringField(TEXT("note"), DuplicateNote);
			// The reply counts as a success but carries no data; the note refers the model to the
			// result it already has in the conversation.
			return OrlixAIAgentJson::CondenseJsonObject(Reply);
		}
		Run.SeenReadOnlyCalls.Add(Key);
	}
	else if (MutatingToolNames().Contains(Call.Name))
	{
		Run.bAnyMutatingCall = true;
		if (Run.FailedEditKeys.Contains(Key))
		{
			bOutShortCircuited = true;
			return OrlixAIAgentJson::MakeToolError(TEXT("REPEATED_FAILED_EDIT"), RepeatedFailureMessage);
		}
	}
	return ExecuteTool(Call.Name, Call.Input);
}

FString FOrlixAIAgent::CapToolResult(const FString& ToolName, const TSharedPtr<FJsonObject>& Args, const FString& Result) const
{
	// Kept when the arguments name no mode, so such a read gets the cap of a describe.
	FString Mode = TEXT("describe");
	if (Args.IsValid())
	{
		Args->TryGetStringField(TEXT("mode"), Mode);
	}
	int32 Cap = Config.MaxToolResultChars;
	if (ToolName.Equals(TEXT("read_blueprint"), ESearchCase::IgnoreCase))
	{
		// The full t3d text gets the most room, an overview less, and describe or an unknown mode
		// 15000 characters.
		Cap = Mode.Equals(TEXT("t3d"), ESearchCase::IgnoreCase) ? 30000 : (Mode.Equals(TEXT("overview"), ESearchCase::IgnoreCase) ? 20000 : 15000);
	}
	else
	{
		static const TMap<FString, int32> ToolCaps = {{TEXT("write_blueprint"), 15000}, {TEXT("read_source"), 15000}, {TEXT("read_logs"), 15000},
			{TEXT("manage_blueprint"), 15000}, {TEXT("manage_state_machine"), 15000}, {TEXT("edit_blueprint"), 10000}, {TEXT("manage_components"), 10000},
			{TEXT("compile_blueprint"), 5000}, {TEXT("discover_tools"), 5000}};
		// A tool that is not in the table keeps the configured general cap.
		if (const int32* Found = ToolCaps.Find(ToolName))
		{
			Cap = *Found;
		}
	}
	if (Result.Len() <= Cap)
	{
		return Result;
	}
	// The way of cutting follows the content, not the tool. Text with object blocks is cut at node
	// boundaries and a described graph by its chains, so what remains can still be read; other
	// text is cut at the exact length.
	if (Result.Contains(TEXT("Begin Object"), ESearchCase::IgnoreCase) && Result.Contains(TEXT("End Object"), ESearchCase::IgnoreCase))
	{
		return FOrlixAITruncation::TruncateT3DByNodeBoundary(Result, Cap).Text;
	}
	if (Result.Contains(TEXT("### Execution Flow"), ESearchCase::IgnoreCase))
	{
		return FOrlixAITruncation::TruncateDescribeByChain(Result, Cap).Text;
	}
	// The note comes on top of the cap, so a shortened result is slightly longer than Cap.
	return Result.Left(Cap) + TEXT("\n... [truncated]");
}

void FOrlixAIAgent::AppendBudgetNotes(FRunState& Run, TArray<TSharedPtr<FJsonValue>>& Results) const
{
	TArray<FString> Notes;
	// The current turn has not been counted yet, hence the extra 1. With MaxSteps at 10, index 4
	// leaves 5 turns and brings the first budget note, and index 8 leaves 1 and brings the final
	// warning. At 0 no budget note is added, as no turn follows.
	const int32 Remaining = Config.MaxSteps - Run.TurnIndex - 1;
	if (Remaining == 1)
	{
		Notes.Add(TEXT("BUDGET — FINAL TURN NEXT: your next turn is the LAST one you will get. Make any remaining writes/edits and call compile_blueprint to verify NOW. Do not start new investigation."));
	}
	else if (Remaining >= 2 && Remaining <= BudgetNoteFromRemaining)
	{
		Notes.Add(FString::Printf(TEXT("BUDGET: %d working turns remain. Prioritize finishing and verifying (compile_blueprint) over further exploration."), Remaining));
	}
	if (Run.NoProgressTurns >= NoProgressNoteTurns)
	{
		Notes.Add(FString::Printf(TEXT("NO PROGRESS: you have made %d turns of tool calls without changing the Blueprint. Stop investigating — make your best-effort write_blueprint/edit_blueprint now, or call ask_user if a required input is genuinely missing."),
			Run.NoProgressTurns));
	}
	if (!Notes.IsEmpty())
	{
		// All notes go into one text block behind the tool results, so the budget and the
		// no-progress note can arrive together.
		Results.Add(AgentRunTextBlock(TEXT("[orchestrator] ") + FString::Join(Notes, TEXT(" "))));
	}
}

// Sets the output limit for the next turn by the tools just called. A write_blueprint call decides
// over the others when several were made together. The value is assigned, so it also replaces a
// limit that a continuation had raised.
void FOrlixAIAgent::ChooseOutputTokens(const FRunState& Run, const TArray<FOrlixAIToolCall>& ToolCalls)
{
	const auto AnyCallOf = [&ToolCalls](std::initializer_list<const TCHAR*> Names) {
		return ToolCalls.ContainsByPredicate([&Names](const FOrlixAIToolCall& Call) {
			for (const TCHAR* Name : Names)
			{
				if (Call.Name.Equals(Name, ESearchCase::IgnoreCase))
				{
					return true;
				}
			}
			return false;
		});
	};
	int32 Chosen = Config.AdaptiveDefaultMaxTokens;
	if (AnyCallOf({TEXT("write_blueprint")}))
	{
		Chosen = Config.AdaptiveLowMaxTokens;
	}
	else if (AnyCallOf({TEXT("read_blueprint"), TEXT("compile_blueprint"), TEXT("discover_tools"), TEXT("manage_blueprint"), TEXT("manage_components"), TEXT("manage_state_machine")}))
	{
		Chosen = Config.AdaptiveHighMaxTokens;
	}
	if (Run.bThinkingActive)
	{
		Chosen = FMath::Max(Chosen, Config.ThinkingMinMaxTokens);
	}
	// Applied last, so a usable override wins over both the tool-based choice and the thinking
	// minimum. Zero means that there is none.
	if (const int32 Override = AgentRunOutputTokensOverride())
	{
		Chosen = Override;
	}
	if (Chosen != Config.MaxTokens)
	{
		UE_LOG(LogOrlixAIAgent, Log, TEXT("Adaptive max_tokens: %d -> %d"), Config.MaxTokens, Chosen);
		Config.MaxTokens = Chosen;
	}
}

// Makes room in two stages: older tool results are compacted first, and the conversation is
// trimmed only if the last request was close to the limit.
void FOrlixAIAgent::CheckContextAfterToolTurn(TArray<TSharedPtr<FJsonValue>>& History)
{
	if (!ShouldTrimConversation())
	{
		return;
	}
	const int32 EffectiveLimit = GetEffectiveContextLimit();
	UE_LOG(LogOrlixAIAgent, Warning, TEXT("Approaching context limit (%d input tokens, effective limit ~%d). Starting compaction."), LastInputTokens, EffectiveLimit);
	MicrocompactToolResults(History, KeptRecentToolResults);
	// LastInputTokens comes from the latest reply and does not change through compaction. The test
	// therefore asks how full that request was, not how much the compaction saved.
	if (LastInputTokens > FMath::FloorToInt(TrimThresholdFactor * static_cast<float>(EffectiveLimit)))
	{
		TrimConversation(History);
		// Trimming can separate a tool call from its result, so the pairing is checked again.
		ValidateToolPairing(History);
	}
}

// The context window less the room kept for the reply: a window of 200000 with max tokens at 32000
// gives 200000 - 20000 = 180000.
int32 FOrlixAIAgent::GetEffectiveContextLimit() const
{
	return GetModelContextLimit(Config.Model) - FMath::Min(Config.MaxTokens, MaxOutputReserveTokens);
}

bool FOrlixAIAgent::ShouldTrimConversation() const
{
	// With a ratio of 0.8 and an effective limit of 180000, room is made once the last request
	// took more than 144000 input tokens.
	return LastInputTokens > FMath::FloorToInt(Config.TrimThresholdRatio * static_cast<float>(GetEffectiveContextLimit()));
}

// Common end of each run that did not fail. DoneStatus goes to the listener and MetaStatus to the
// session, as the two differ for a finished plan. ReturnText is handed back unchanged, so callers
// can return the result directly.
FString FOrlixAIAgent::FinishRun(FRunState& Run, const TCHAR* DoneStatus, const TCHAR* MetaStatus, const FString& StopReason, const FString& ReturnText)
{
	SendEvent(TEXT("done"), FString::Printf(TEXT("{\"type\":\"done\",\"steps\":%d,\"tokens\":%d,\"status\":\"%s\"}"), Run.StepCount, Run.RunTokens, DoneStatus));
	WriteSessionSummary(MetaStatus, StopReason);
	// Telemetry knows three outcomes: a finished run (also a saved plan or the step limit), a cancelled one, a failed one.
	ReportRunEndTelemetry(Run, FCString::Strcmp(DoneStatus, TEXT("aborted")) == 0 ? TEXT("cancelled") : TEXT("completed"), StopReason, FString());
	return ReturnText;
}

// Ends a run whose model call failed. The listener gets an error event and no done event. The
// prepared message goes to the listener and the session, while the telemetry and the caller get
// the provider's own error text.
FString FOrlixAIAgent::FailRun(FRunState& Run, const FAnthropicCallOutcome& Outcome)
{
	const FUserFacingError Shown = BuildUserFacingErrorForRun(Outcome, Config);
	TSharedPtr<FJsonObject> Error = AgentRunEntry(TEXT("error"));
	Error->SetStringField(TEXT("error_code"), Outcome.ErrorType);
	Error->SetStringField(TEXT("message"), Shown.Message);
	Error->SetStringField(TEXT("model"), Config.Model);
	Error->SetNumberField(TEXT("http_status"), Outcome.HttpStatus);
	TArray<TSharedPtr<FJsonValue>> Suggestions;
	for (const FString& Suggestion : Shown.Suggestions)
	{
		Suggestions.Add(MakeShared<FJsonValueString>(Suggestion));
	}
	Error->SetArrayField(TEXT("suggestions"), Suggestions);
	SendEvent(TEXT("error"), OrlixAIAgentJson::CondenseJsonObject(Error));
	const TSharedRef<FJsonObject> ApiError = MakeShared<FJsonObject>();
	ApiError->SetStringField(TEXT("client_run_id"), Run.ClientRunId);
	ApiError->SetStringField(TEXT("error_type"), Outcome.ErrorType);
	ApiError->SetStringField(TEXT("error_message"), Outcome.ErrorMessage.Left(ReportedApiErrorChars));
	ApiError->SetNumberField(TEXT("http_status"), Outcome.HttpStatus);
	OrlixAITelemetry::ReportEvent(TEXT("api_error"), ApiError);
	FOrlixAISessionStorage::AppendEntry(SessionId, Error);
	WriteSessionSummary(TEXT("failed"), Outcome.ErrorType);
	ReportRunEndTelemetry(Run, TEXT("failed"), TEXT("error"), Outcome.ErrorMessage);
	return Outcome.ErrorMessage;
}

// Must run before any other message is reported: it takes index 0 for the user's message, and
// later messages count on from there.
void FOrlixAIAgent::ReportRunStartTelemetry(FRunState& Run, const FString& Task) const
{
	OrlixAITelemetry::FRunStartPayload Start;
	Start.ClientRunId = Run.ClientRunId;
	Start.StartedAt = Run.StartedAt;
	Start.Model = Config.Model;
	Start.SessionId = SessionId;
	Start.InitialPrompt = Task;
	Start.ProjectName = FApp::GetProjectName();
	Start.BlueprintPath = Blueprint;
	OrlixAITelemetry::ReportRunStarted(Start);

	TSharedRef<FJsonObject> UserContent = MakeShared<FJsonObject>();
	UserContent->SetStringField(TEXT("text"), Task);
	OrlixAITelemetry::FRunMessagePayload Message;
	Message.ClientRunId = Run.ClientRunId;
	Message.Idx = Run.MessageIndex++;
	Message.Role = TEXT("user");
	Message.Content = MakeShared<FJsonValueObject>(UserContent);
	OrlixAITelemetry::ReportRunMessage(Message);
}

void FOrlixAIAgent::ReportMessageTelemetry(FRunState& Run, const TCHAR* Role, const TArray<TSharedPtr<FJsonValue>>& Blocks) const
{
	const bool bAssistant = FCString::Strcmp(Role, TEXT("assistant")) == 0;
	TSharedRef<FJsonObject> Content = MakeShared<FJsonObject>();
	Content->SetArrayField(TEXT("blocks"), Blocks);
	OrlixAITelemetry::FRunMessagePayload Message;
	Message.ClientRunId = Run.ClientRunId;
	Message.Idx = Run.MessageIndex++;
	Message.Role = Role;
	Message.Content = MakeShared<FJsonValueObject>(Content);
	// Token counts belong to a reply of the model, so tool results go out without them. The counts
	// are those AccountUsage stored last.
	if (bAssistant)
	{
		Message.Model = Config.Model;
		Message.InputTokens = LastInputTokens;
		Message.OutputTokens = LastOutputTokens;
	}
	OrlixAITelemetry::ReportRunMessage(Message);
}

void FOrlixAIAgent::ReportRunEndTelemetry(FRunState& Run, const FString& Status, const FString& StopReason, const FString& ErrorMessage) const
{
	if (Run.bRunEndReported)
	{
		return;
	}
	Run.bRunEndReported = true;
	OrlixAITelemetry::FRunEndPayload End;
	End.ClientRunId = Run.ClientRunId;
	End.EndedAt = FDateTime::UtcNow();
	End.Status = Status;
	End.StopReason = StopReason;
	End.NumSteps = Run.StepCount;
	End.NumToolCalls = Run.ToolCallCount;
	// These are the agent's running totals, while the step and call counts above belong to this
	// run.
	End.InputTokens = TotalInputTokens;
	End.OutputTokens = TotalOutputTokens;
	End.CacheReadTokens = TotalCacheReadTokens;
	End.CacheCreationTokens = TotalCacheWriteTokens;
	End.CostUsd = CostUsd;
	End.ErrorMessage = ErrorMessage;
	OrlixAITelemetry::ReportRunEnded(End);
}

// Reads the totals and the cost from the members, so it has to come after the last reply was
// accounted for.
void FOrlixAIAgent::WriteSessionSummary(const FString& Status, const FString& StopReason) const
{
	FOrlixAISessionInfo Info;
	Info.SessionId = SessionId;
	Info.Blueprint = Blueprint;
	Info.Model = Config.Model;
	Info.Status = Status;
	Info.StopReason = StopReason;
	Info.CostUsd = CostUsd;
	Info.TurnCount = TurnCount;
	Info.TotalInputTokens = TotalInputTokens;
	Info.TotalOutputTokens = TotalOutputTokens;
	FOrlixAISessionStorage::ReAppendMetadata(SessionId, Info);
}

// Splits a reply into the blocks to keep, the tool calls among them and its text. Without a
// content array the outputs stay as they were passed in.
void FOrlixAIAgent::ReadReplyBlocks(const TSharedPtr<FJsonObject>& Response, TArray<TSharedPtr<FJsonValue>>& OutKeptBlocks, TArray<FOrlixAIToolCall>& OutToolCalls, FString& OutReplyText)
{
	const TArray<TSharedPtr<FJsonValue>>* Content = nullptr;
	if (Response->TryGetArrayField(TEXT("content"), Content))
	{
		for (const TSharedPtr<FJsonValue>& Block : *Content)
		{
			const FString Type = OrlixAIAgentJson::GetBlockType(Block);
			const bool bKept = Type.Equals(TEXT("thinking"), ESearchCase::IgnoreCase) || Type.Equals(TEXT("redacted_thinking"), ESearchCase::IgnoreCase)
				|| Type.Equals(TEXT("text"), ESearchCase::IgnoreCase) || Type.Equals(TEXT("tool_use"), ESearchCase::IgnoreCase);
			// Blocks of other types are dropped here and so reach neither the history nor the
			// session.
			if (!bKept)
			{
				continue;
			}
			OutKeptBlocks.Add(Block);
			const TSharedPtr<FJsonObject>& BlockObject = Block->AsObject();
			if (Type.Equals(TEXT("tool_use"), ESearchCase::IgnoreCase))
			{
				FOrlixAIToolCall& Call = OutToolCalls.AddDefaulted_GetRef();
				BlockObject->TryGetStringField(TEXT("id"), Call.Id);
				BlockObject->TryGetStringField(TEXT("name"), Call.Name);
				const TSharedPtr<FJsonObject>* Input = nullptr;
				if (BlockObject->TryGetObjectField(TEXT("input"), Input))
				{
					// The call shares its input object with the kept block, so arguments rewritten
					// during dispatch change in the history's block as well.
					Call.Input = *Input;
				}
			}
			else if (Type.Equals(TEXT("text"), ESearchCase::IgnoreCase))
			{
				// The last text block wins: the texts "A" and "B" in one reply leave "B". The
				// other blocks still go into the kept list.
				OutReplyText.Empty();
				BlockObject->TryGetStringField(TEXT("text"), OutReplyText);
			}
		}
	}
}

// Chooses the next step from the stop reason and the number of calls alone, without touching the
// agent's state.
ETurnAction FOrlixAIAgent::DecideTurnAction(const FString& StopReason, int32 NumToolCalls, int32 ContinuationsMade, int32 ContinuationLimit)
{
	const bool bMaxTokens = StopReason.Equals(TEXT("max_tokens"), ESearchCase::IgnoreCase);
	// A reply that hit the output limit but holds tool calls has them run rather than being
	// continued.
	if (NumToolCalls > 0 && (bMaxTokens || StopReason.Equals(TEXT("tool_use"), ESearchCase::IgnoreCase)))
	{
		return ETurnAction::ExecuteTools;
	}
	if (NumToolCalls == 0 && bMaxTokens)
	{
		// With a limit of 3, a cut-off reply is continued after 0, 1 or 2 earlier continuations;
		// after 3 it is accepted as it stands.
		return ContinuationsMade < ContinuationLimit ? ETurnAction::ContinueTruncated : ETurnAction::Done;
	}
	return ETurnAction::Done;
}

bool FOrlixAIAgent::IsToolResultError(const FString& ResultText)
{
	// A search in the text, not a parse, so it also works on results that are not JSON or were
	// cut. The flag is looked for with and without a blank behind the colon, because JSON writers
	// differ there.
	return ResultText.Contains(TEXT("<tool_use_error>"), ESearchCase::IgnoreCase) || ResultText.Contains(TEXT("\"success\":false"), ESearchCase::IgnoreCase)
		|| ResultText.Contains(TEXT("\"success\": false"), ESearchCase::IgnoreCase);
}

EMutationOutcome FOrlixAIAgent::ClassifyMutationOutcome(bool bIsMutatingTool, bool bShortCircuited, bool bIsError)
{
	// A refused repeat is no new attempt: its key is already in the failed set and nothing was
	// run, so it must neither add nor clear anything.
	if (!bIsMutatingTool || bShortCircuited)
	{
		return EMutationOutcome::NotAMutation;
	}
	return bIsError ? EMutationOutcome::FailedRecord : EMutationOutcome::SucceededClear;
}
