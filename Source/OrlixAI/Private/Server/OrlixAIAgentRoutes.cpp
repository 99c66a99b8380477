// The agent routes of the tool server: a whole run as one event stream, answers to the panel run's question,
// and stored sessions.

#include "OrlixAIModule.h"

#include "OrlixAIAuth.h"
#include "Dom/JsonValue.h"
#include "HttpServerResponse.h"
#include "OrlixAIAgent.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAILLMProvider.h"
#include "OrlixAISessionStorage.h"
#include "OrlixAIUtils.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	constexpr int32 AgentRouteMaxSteps = 128;
	/** The product's web domain, named in the sign-in refusal. */
	constexpr const TCHAR* AgentRouteWebDomain = TEXT("orlix.ai");

	/** The step limit a run request asks for: truncated toward zero, saturated, then clamped to 1..128. */
	int32 AgentRouteClampSteps(double Requested)
	{
		// Converting a double outside the int32 range is undefined, so the value is bounded before
		// the cast. 2.9 gives 2, 1e12 saturates and ends at 128, and NaN becomes 0 and then 1, as
		// does -5.
		const double Saturated = FMath::IsNaN(Requested) ? 0.0 : FMath::Clamp(Requested, static_cast<double>(MIN_int32), static_cast<double>(MAX_int32));
		return FMath::Clamp(static_cast<int32>(Saturated), 1, AgentRouteMaxSteps);
	}

	/** The key refusal of the run route for the configured model; empty when the run may start. */
	FString AgentRouteMissingKeyMessage(const FOrlixAIAgentConfig& Config)
	{
		// Checks in the same provider order as the panel launch, with Anthropic for every model
		// that is neither OpenAI nor MiniMax.
		if (IsOpenAIModel(Config.Model))
		{
			// A Codex model runs through the proxy: no key of the user's is needed.
			return IsCodexModelId(Config.Model) || !Config.OpenAIApiKey.IsEmpty()
				? FString()
				: TEXT("No OpenAI API key configured. Open Settings in the Orlix panel (or set the OPENAI_API_KEY environment variable).");
		}
		if (IsMinimaxModel(Config.Model))
		{
			return !Config.MinimaxApiKey.IsEmpty()
				? FString()
				: TEXT("No MiniMax API key configured. Open Settings in the Orlix panel (or set the MINIMAX_API_KEY environment variable).");
		}
		return !Config.AnthropicApiKey.IsEmpty()
			? FString()
			: TEXT("No Anthropic API key configured. Open Settings in the Orlix panel (or set the ANTHROPIC_API_KEY environment variable).");
	}

	/** The chunk name of an event: its own name for the text and end events, "step" for every other. */
	FString AgentRouteChunkName(const FString& Type)
	{
		// Matching ignores case but returns the type as the agent spelled it. A "session_start"
		// event, for example, goes out under the name "step".
		for (const TCHAR* Named : {TEXT("done"), TEXT("error"), TEXT("plan_ready"), TEXT("text_start"), TEXT("text_delta"), TEXT("text_end")})
		{
			if (Type.Equals(Named, ESearchCase::IgnoreCase))
			{
				return Type;
			}
		}
		return TEXT("step");
	}
}

// Runs an agent to its end inside the handler and answers with all of its events in one body.
// Every check comes before the diff session is armed, so a refused request changes no session
// state. Each path calls OnComplete once, directly or through SendError, and returns true because
// the request was handled even when the answer is an error.
bool FOrlixAIModule::HandleAgentRun(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const TSharedPtr<FJsonObject> Body = ParseRequestBody(Request);
	if (!Body.IsValid())
	{
		SendError(OnComplete, OrlixAIErrorCodes::AgentInvalidJson, TEXT("Failed to parse request body"));
		return true;
	}
	const TSharedPtr<FJsonValue> InputValue = Body->TryGetField(TEXT("input"));
	// The type is tested so that a number or boolean is not converted to text; such an input
	// counts as missing.
	const FString Input = InputValue.IsValid() && InputValue->Type == EJson::String ? InputValue->AsString() : FString();
	if (Input.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::AgentMissingInput, TEXT("Request must include 'input' field"));
		return true;
	}
	if (!OrlixAIAuth::HasSession())
	{
		SendError(OnComplete, OrlixAIErrorCodes::AgentNoOrlixSession,
			FString::Printf(TEXT("Sign in to %s required. Open the Orlix panel to sign in."), AgentRouteWebDomain));
		return true;
	}
	const FString MissingKeyMessage = AgentRouteMissingKeyMessage(Config);
	if (!MissingKeyMessage.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::AgentNoApiKey, MissingKeyMessage);
		return true;
	}

	// A copy, so that max_steps applies to this run only and the module's configuration keeps its
	// own limit.
	FOrlixAIAgentConfig RunConfig = Config;
	if (const TSharedPtr<FJsonValue> StepsValue = Body->TryGetField(TEXT("max_steps")))
	{
		double RequestedSteps = 0.0;
		// Leaving max_steps out keeps the configured limit, but a value that cannot be read as a
		// number is refused instead of replaced by a default.
		if (!StepsValue->TryGetNumber(RequestedSteps))
		{
			SendError(OnComplete, OrlixAIErrorCodes::AgentInvalidMaxSteps, TEXT("'max_steps' must be a number"));
			return true;
		}
		RunConfig.MaxSteps = AgentRouteClampSteps(RequestedSteps);
	}
	FString SessionId;
	Body->TryGetStringField(TEXT("session_id"), SessionId);
	// The id is optional. An empty one goes on to ArmDiffSessionForRun, whose return value is the
	// id used for the run.
	if (!SessionId.IsEmpty() && !FOrlixAISessionStorage::IsValidSessionId(SessionId))
	{
		SendError(OnComplete, OrlixAIErrorCodes::AgentInvalidSessionId, TEXT("'session_id' must be a session id such as the one a run's session_start event names"));
		return true;
	}
	FString BlueprintPath;
	Body->TryGetStringField(TEXT("blueprint"), BlueprintPath);
	// The Blueprint is optional too, but a named one must exist, since its path is handed to the
	// diff session.
	if (!BlueprintPath.IsEmpty() && !OrlixAIUtils::FindBlueprint(BlueprintPath))
	{
		SendError(OnComplete, OrlixAIErrorCodes::BlueprintNotFound, FString::Printf(TEXT("Blueprint not found: %s"), *BlueprintPath));
		return true;
	}

	const FString RunSessionId = ArmDiffSessionForRun(SessionId, BlueprintPath);
	FString Stream;
	// Each event becomes a server-sent event such as "event: step", a "data:" line and the blank
	// line that ends it. The lambda holds Stream by reference, so Stream is declared outside the
	// block that contains the agent and outlives it.
	const FOrlixAIAgent::FOnAgentEvent OnEvent = FOrlixAIAgent::FOnAgentEvent::CreateLambda([&Stream](const FString& Type, const FString& Json) {
		Stream += FString::Printf(TEXT("event: %s\ndata: %s\n\n"), *AgentRouteChunkName(Type), *Json);
	});
	{
		// An HTTP run's questions cannot be answered: its agent keeps bUserAvailable false.
		FOrlixAIAgent Agent(*this, RunConfig);
		// Called directly instead of through the pool, so the handler's thread is occupied until
		// the run ends. The empty string stands for no images.
		Agent.RunTask(Input, OnEvent, FString(), RunSessionId);
		// The id must be read while the agent still exists, and set before
		// ComputeDiffAndMarkNodes, which works on the current session. An HTTP run therefore also
		// moves the module to its session.
		CurrentSessionId = Agent.GetSessionId().IsEmpty() ? RunSessionId : Agent.GetSessionId();
	}
	ComputeDiffAndMarkNodes();
	OnComplete(FHttpServerResponse::Create(Stream, FString(TEXT("text/event-stream"))));
	return true;
}

// Passes an answer to the panel run that is waiting for it. The question id must be a non-empty
// string; the answers are optional here and reach SubmitAgentAnswer as text.
bool FOrlixAIModule::HandleAgentAnswer(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const TSharedPtr<FJsonObject> Body = ParseRequestBody(Request);
	if (!Body.IsValid())
	{
		SendError(OnComplete, OrlixAIErrorCodes::InvalidBody, TEXT("Request body must be a JSON object with 'question_id' and 'answers'."));
		return true;
	}
	const TSharedPtr<FJsonValue> QuestionValue = Body->TryGetField(TEXT("question_id"));
	const FString QuestionId = QuestionValue.IsValid() && QuestionValue->Type == EJson::String ? QuestionValue->AsString() : FString();
	if (QuestionId.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'question_id' is required."));
		return true;
	}
	FString Answers;
	if (const TSharedPtr<FJsonValue> AnswersValue = Body->TryGetField(TEXT("answers")))
	{
		const TSharedPtr<FJsonObject>* AnswersObject = nullptr;
		// An object is written back to JSON text, and a string is passed as it is. A missing
		// value, or one with no text form such as an array, leaves the answers empty.
		if (AnswersValue->TryGetObject(AnswersObject))
		{
			FJsonSerializer::Serialize(AnswersObject->ToSharedRef(), TJsonWriterFactory<>::Create(&Answers));
		}
		else
		{
			AnswersValue->TryGetString(Answers);
		}
	}
	if (!SubmitAgentAnswer(QuestionId, Answers))
	{
		SendError(OnComplete, OrlixAIErrorCodes::NoPendingQuestion, TEXT("No agent is currently waiting for an answer to this question_id."));
		return true;
	}
	SendSuccess(OnComplete, nullptr);
	return true;
}

// Returns all stored entries of one session. The id has to pass the session-id check before it is
// given to the storage functions.
bool FOrlixAIModule::HandleGetSession(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const FString* IdParameter = Request.QueryParams.Find(TEXT("id"));
	const FString SessionId = IdParameter ? *IdParameter : FString();
	if (SessionId.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::AgentMissingId, TEXT("Request must include an 'id' query parameter"));
		return true;
	}
	if (!FOrlixAISessionStorage::IsValidSessionId(SessionId))
	{
		SendError(OnComplete, OrlixAIErrorCodes::AgentInvalidSessionId, TEXT("'id' must be a session id such as the one a run's session_start event names"));
		return true;
	}
	// Asked before loading, so that a session the storage declines to load is answered with its
	// explanation and its entries are never read.
	const FString Refusal = FOrlixAISessionStorage::DescribeLoadRefusal(SessionId);
	if (!Refusal.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::AgentSessionTooLarge, Refusal);
		return true;
	}
	TArray<TSharedPtr<FJsonValue>> Entries;
	for (const TSharedPtr<FJsonObject>& Entry : FOrlixAISessionStorage::LoadAllEntries(SessionId))
	{
		Entries.Add(MakeShared<FJsonValueObject>(Entry));
	}
	const TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("session_id"), SessionId);
	Data->SetNumberField(TEXT("count"), Entries.Num());
	Data->SetArrayField(TEXT("entries"), Entries);
	SendSuccess(OnComplete, Data);
	return true;
}
