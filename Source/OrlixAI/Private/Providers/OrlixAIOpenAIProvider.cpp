/*
 * Translates a conversation of Anthropic-style content blocks into an OpenAI Responses request,
 * and reads that service's error bodies. BuildRequestBody passes each message through
 * TranslateMessage, which flattens it into zero or more input items: messages, function calls and
 * function call outputs. The configured model id also picks the route, Codex proxy or API.
 * GetEndpointUrl and GetExtraCurlHeaders each make that choice with IsCodexModelId and have to
 * agree, or a key would go to the other route's address.
 */
#include "OrlixAIOpenAIProvider.h"

#include "HAL/PlatformMisc.h"
#include "Internationalization/Regex.h"
#include "Providers/OpenAIResponsesSSEParser.h"
#include "OrlixAIAgent.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonWriter.h"

namespace
{
	constexpr int32 OpenAICacheTtlSeconds = 300;
	const TCHAR* const DefaultOpenAIBaseUrl = TEXT("https://api.openai.com");

	/** The model id the service knows: Codex ids name the model behind the proxy with a "-codex" suffix. */
	FString GetWireModel(const FString& ModelId)
	{
		// The suffix is matched without regard to case and cut by its length: "gpt-5-codex"
		// becomes "gpt-5", while "codex-mini" does not end in it and stays whole.
		const TCHAR* const CodexSuffix = TEXT("-codex");
		return ModelId.EndsWith(CodexSuffix, ESearchCase::IgnoreCase) ? ModelId.LeftChop(FCString::Strlen(CodexSuffix)) : ModelId;
	}

	/** Responses reasoning models take low, medium or high; the extended levels ask for the most there is. */
	const TCHAR* GetReasoningEffort(EEffortLevel Level)
	{
		switch (Level)
		{
		case EEffortLevel::Low:
			return TEXT("low");
		case EEffortLevel::Medium:
			return TEXT("medium");
		default:
			return TEXT("high");
		}
	}

	// Responses takes a function's fields at the top level of the tool, with the schema under
	// "parameters" rather than "input_schema". A tool without a schema gets an empty object, so
	// the field is present either way.
	TSharedPtr<FJsonValue> MakeFunctionTool(const FJsonObject& Schema)
	{
		FString Name;
		FString Description;
		Schema.TryGetStringField(TEXT("name"), Name);
		Schema.TryGetStringField(TEXT("description"), Description);
		const TSharedPtr<FJsonObject>* Parameters = nullptr;

		TSharedPtr<FJsonObject> Tool = MakeShared<FJsonObject>();
		Tool->SetStringField(TEXT("type"), TEXT("function"));
		Tool->SetStringField(TEXT("name"), Name);
		Tool->SetStringField(TEXT("description"), Description);
		Tool->SetObjectField(TEXT("parameters"), Schema.TryGetObjectField(TEXT("input_schema"), Parameters) ? *Parameters : MakeShared<FJsonObject>());
		return MakeShared<FJsonValueObject>(Tool);
	}

	TSharedPtr<FJsonValue> MakeMessageItem(const TCHAR* Role, const FString& Content)
	{
		TSharedPtr<FJsonObject> Item = MakeShared<FJsonObject>();
		Item->SetStringField(TEXT("role"), Role);
		Item->SetStringField(TEXT("content"), Content);
		return MakeShared<FJsonValueObject>(Item);
	}

	// The "call_id" is what ties an output to its call: it repeats the id that
	// MakeFunctionCallItem took from the matching tool_use block, so both must be copied
	// unchanged.
	TSharedPtr<FJsonValue> MakeFunctionCallOutputItem(const FJsonObject& ToolResult)
	{
		FString CallId;
		FString Output;
		ToolResult.TryGetStringField(TEXT("tool_use_id"), CallId);
		ToolResult.TryGetStringField(TEXT("content"), Output);

		TSharedPtr<FJsonObject> Item = MakeShared<FJsonObject>();
		Item->SetStringField(TEXT("type"), TEXT("function_call_output"));
		Item->SetStringField(TEXT("call_id"), CallId);
		Item->SetStringField(TEXT("output"), Output);
		return MakeShared<FJsonValueObject>(Item);
	}

	/** The function call item of a tool_use block, or null (logged) when the block cannot be sent back. */
	TSharedPtr<FJsonValue> MakeFunctionCallItem(const FJsonObject& ToolUse)
	{
		FString CallId;
		// The result of a call refers back to it by this id, so a call without one could not be
		// paired with its output and is left out.
		if (!ToolUse.TryGetStringField(TEXT("id"), CallId) || CallId.IsEmpty())
		{
			UE_LOG(LogOrlixAIOpenAIProvider, Error, TEXT("FOpenAIProvider: tool_use block missing 'id' field — skipping (cannot round-trip)"));
			return nullptr;
		}
		FString Name;
		if (!ToolUse.TryGetStringField(TEXT("name"), Name) || Name.IsEmpty())
		{
			UE_LOG(LogOrlixAIOpenAIProvider, Error, TEXT("FOpenAIProvider: tool_use block missing 'name' field — skipping"));
			return nullptr;
		}
		const TSharedPtr<FJsonObject>* Input = nullptr;

		TSharedPtr<FJsonObject> Item = MakeShared<FJsonObject>();
		Item->SetStringField(TEXT("type"), TEXT("function_call"));
		Item->SetStringField(TEXT("call_id"), CallId);
		Item->SetStringField(TEXT("name"), Name);
		// The arguments travel as JSON text inside a string, not as a nested object. A block
		// without "input" passes null, which is written as "{}".
		Item->SetStringField(TEXT("arguments"), FOpenAIProvider::SerializeJsonObject(ToolUse.TryGetObjectField(TEXT("input"), Input) ? *Input : nullptr));
		return MakeShared<FJsonValueObject>(Item);
	}

	/** Calls Visit for every element of a content array that is an object, with its "type". */
	template <typename VisitorType>
	void ForEachBlock(const TArray<TSharedPtr<FJsonValue>>& Content, VisitorType&& Visit)
	{
		// Elements that are null or not objects are passed over. A block without a "type" is still
		// visited, with an empty type that matches none of the visitors' branches.
		for (const TSharedPtr<FJsonValue>& Element : Content)
		{
			const TSharedPtr<FJsonObject>* Block = nullptr;
			if (Element.IsValid() && Element->TryGetObject(Block))
			{
				FString Type;
				(*Block)->TryGetStringField(TEXT("type"), Type);
				Visit(**Block, Type);
			}
		}
	}

	void TranslateUserMessage(const FJsonObject& Message, TArray<TSharedPtr<FJsonValue>>& OutItems)
	{
		FString Text;
		// Content comes either as a plain string, which makes a single user item, or as an array
		// of blocks, handled below. Content in neither form adds nothing.
		if (Message.TryGetStringField(TEXT("content"), Text))
		{
			OutItems.Add(MakeMessageItem(TEXT("user"), Text));
			return;
		}
		const TArray<TSharedPtr<FJsonValue>>* Content = nullptr;
		if (!Message.TryGetArrayField(TEXT("content"), Content))
		{
			return;
		}
		// User blocks keep their order; images are not carried.
		ForEachBlock(*Content, [&OutItems](const FJsonObject& Block, const FString& Type)
		{
			// Blocks are not merged: a tool_result followed by a text gives a function_call_output
			// item and then a separate user message.
			if (Type == TEXT("tool_result"))
			{
				OutItems.Add(MakeFunctionCallOutputItem(Block));
			}
			else if (Type == TEXT("text"))
			{
				FString BlockText;
				Block.TryGetStringField(TEXT("text"), BlockText);
				OutItems.Add(MakeMessageItem(TEXT("user"), BlockText));
			}
		});
	}

	void TranslateAssistantMessage(const FJsonObject& Message, TArray<TSharedPtr<FJsonValue>>& OutItems)
	{
		const TArray<TSharedPtr<FJsonValue>>* Content = nullptr;
		if (!Message.TryGetArrayField(TEXT("content"), Content))
		{
			return;
		}
		// All of the message's text goes out as one item ahead of its function calls, whatever the block order.
		FString JoinedText;
		// First of two passes over the same blocks. With text "A", a tool_use and text "B", this
		// pass builds "A\nB" and the second adds the call after it. The separator is added only
		// once there is text before it, so a leading empty block leaves no blank line.
		ForEachBlock(*Content, [&JoinedText](const FJsonObject& Block, const FString& Type)
		{
			if (Type == TEXT("text"))
			{
				FString BlockText;
				Block.TryGetStringField(TEXT("text"), BlockText);
				if (!JoinedText.IsEmpty())
				{
					JoinedText += TEXT("\n");
				}
				JoinedText += BlockText;
			}
		});
		if (!JoinedText.IsEmpty())
		{
			OutItems.Add(MakeMessageItem(TEXT("assistant"), JoinedText));
		}
		// Second pass: the calls keep their order among themselves, and one that
		// MakeFunctionCallItem turned down is dropped without affecting the others.
		ForEachBlock(*Content, [&OutItems](const FJsonObject& Block, const FString& Type)
		{
			if (Type == TEXT("tool_use"))
			{
				if (TSharedPtr<FJsonValue> Item = MakeFunctionCallItem(Block))
				{
					OutItems.Add(Item);
				}
			}
		});
	}

	/** First capture group of a case-sensitive pattern as a number, when the pattern matches. */
	void ReadCapturedNumber(const TCHAR* Pattern, const FString& Text, int32& OutNumber)
	{
		FRegexMatcher Matcher(FRegexPattern(Pattern), Text);
		// Without a match OutNumber keeps the value the caller had in it, so a limit that is not
		// in the text is not overwritten with zero.
		if (Matcher.FindNext())
		{
			OutNumber = FCString::Atoi(*Matcher.GetCaptureGroup(1));
		}
	}
}

FString FOpenAIProvider::GetName() const
{
	return TEXT("openai");
}

int32 FOpenAIProvider::CacheTtlSeconds() const
{
	return OpenAICacheTtlSeconds;
}

TSharedPtr<FJsonObject> FOpenAIProvider::BuildRequestBody(const FOrlixAIAgentConfig& Config, const TArray<TSharedPtr<FJsonValue>>& Messages,
	const TArray<TSharedPtr<FJsonValue>>& Tools, const FString& SystemPrompt, FLLMRequestShape& OutShape) const
{
	TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	// Only the body carries the shortened id. The reasoning test below and the route choice
	// elsewhere use the configured one, since the "-codex" ending is lost here.
	Body->SetStringField(TEXT("model"), GetWireModel(Config.Model));
	Body->SetBoolField(TEXT("stream"), true);
	Body->SetNumberField(TEXT("max_output_tokens"), Config.MaxTokens);
	Body->SetStringField(TEXT("instructions"), SystemPrompt);
	Body->SetStringField(TEXT("tool_choice"), TEXT("auto"));

	// The shape tells later steps what this request asked for. Thinking is reported off for every
	// model on this provider, and bEffortEnabled is true exactly when the body gets a "reasoning"
	// object.
	OutShape.bThinkingEnabled = false;
	OutShape.bEffortEnabled = IsReasoningModel(Config.Model);
	if (OutShape.bEffortEnabled)
	{
		TSharedPtr<FJsonObject> Reasoning = MakeShared<FJsonObject>();
		Reasoning->SetStringField(TEXT("effort"), GetReasoningEffort(Config.EffortLevel));
		Reasoning->SetStringField(TEXT("summary"), TEXT("auto"));
		Body->SetObjectField(TEXT("reasoning"), Reasoning);
	}
	else
	{
		// A body carries either "reasoning" or "temperature", never both, because OpenAI's
		// reasoning models generally do not accept a custom temperature.
		Body->SetNumberField(TEXT("temperature"), static_cast<double>(Config.Temperature));
	}

	TArray<TSharedPtr<FJsonValue>> FunctionTools;
	for (const TSharedPtr<FJsonValue>& Schema : Tools)
	{
		const TSharedPtr<FJsonObject>* SchemaObject = nullptr;
		// Entries that are not objects are dropped here without a log line, unlike messages below.
		if (Schema.IsValid() && Schema->TryGetObject(SchemaObject))
		{
			FunctionTools.Add(MakeFunctionTool(**SchemaObject));
		}
	}
	Body->SetArrayField(TEXT("tools"), FunctionTools);

	TArray<TSharedPtr<FJsonValue>> Input;
	// Items are appended in conversation order. One message can add several items or none, so
	// positions in Input do not correspond to positions in Messages.
	for (const TSharedPtr<FJsonValue>& Message : Messages)
	{
		const TSharedPtr<FJsonObject>* MessageObject = nullptr;
		if (Message.IsValid() && Message->TryGetObject(MessageObject))
		{
			TranslateMessage(*MessageObject, Input);
		}
		else
		{
			UE_LOG(LogOrlixAIOpenAIProvider, Warning, TEXT("FOpenAIProvider::BuildRequestBody: skipping non-object message value"));
		}
	}
	Body->SetArrayField(TEXT("input"), Input);
	return Body;
}

FString FOpenAIProvider::GetEndpointUrl(const FOrlixAIAgentConfig& Config) const
{
	FString BaseUrl;
	if (IsCodexModelId(Config.Model))
	{
		// An empty setting falls back to the value of a freshly constructed config, which keeps
		// the default proxy address in one place, the config type itself.
		BaseUrl = Config.CodexProxyUrl.IsEmpty() ? FOrlixAIAgentConfig().CodexProxyUrl : Config.CodexProxyUrl;
	}
	else
	{
		// The environment variable overrides the API route only; Codex ids take their address from
		// the config. Either base is joined as it stands to a path that brings its own leading
		// slash and "v1".
		BaseUrl = FPlatformMisc::GetEnvironmentVariable(TEXT("OPENAI_BASE_URL"));
		if (BaseUrl.IsEmpty())
		{
			BaseUrl = DefaultOpenAIBaseUrl;
		}
	}
	return FString::Printf(TEXT("%s/v1/responses"), *BaseUrl);
}

TArray<FString> FOpenAIProvider::GetExtraCurlHeaders(const FOrlixAIAgentConfig& Config, const FLLMRequestShape& Shape) const
{
	// The OpenAI key never leaves the process on the Codex route, nor the proxy key on the API route.
	const FString& ApiKey = IsCodexModelId(Config.Model) ? Config.CodexProxyKey : Config.OpenAIApiKey;
	TArray<FString> Headers;
	Headers.Add(FString::Printf(TEXT("Authorization: Bearer %s"), *ApiKey));
	// Organization and project are optional: an unset variable reads as empty, and its header is
	// then left out rather than sent without a value.
	const FString Organization = FPlatformMisc::GetEnvironmentVariable(TEXT("OPENAI_ORG_ID"));
	if (!Organization.IsEmpty())
	{
		Headers.Add(FString::Printf(TEXT("OpenAI-Organization: %s"), *Organization));
	}
	const FString Project = FPlatformMisc::GetEnvironmentVariable(TEXT("OPENAI_PROJECT_ID"));
	if (!Project.IsEmpty())
	{
		Headers.Add(FString::Printf(TEXT("OpenAI-Project: %s"), *Project));
	}
	return Headers;
}

TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> FOpenAIProvider::CreateStreamState() const
{
	return MakeShared<FOpenAIStreamState, ESPMode::ThreadSafe>();
}

void FOpenAIProvider::ParseErrorBody(const TSharedPtr<FJsonObject>& Body, FAnthropicCallOutcome& Outcome) const
{
	if (!Body.IsValid())
	{
		return;
	}
	const TSharedPtr<FJsonObject>* Error = nullptr;
	if (!Body->TryGetObjectField(TEXT("error"), Error))
	{
		UE_LOG(LogOrlixAIOpenAIProvider, Warning, TEXT("FOpenAIProvider::ParseErrorBody: no 'error' object in response body"));
		return;
	}
	// Read into locals first because the code takes precedence over the type: with type
	// "invalid_request_error" and code "context_length_exceeded", ErrorType becomes the code. If
	// both are missing, ErrorType keeps what it had, whereas ErrorMessage is replaced even by an
	// empty text.
	FString Message;
	FString Type;
	FString Code;
	(*Error)->TryGetStringField(TEXT("message"), Message);
	(*Error)->TryGetStringField(TEXT("type"), Type);
	(*Error)->TryGetStringField(TEXT("code"), Code);

	Outcome.ErrorMessage = Message;
	if (!Code.IsEmpty())
	{
		Outcome.ErrorType = Code;
	}
	else if (!Type.IsEmpty())
	{
		Outcome.ErrorType = Type;
	}
	// An overflow is recognised by its code or, failing that, by the wording of the message. From
	// "maximum context length is 128000 tokens ... resulted in 130500 tokens" the limit becomes
	// 128000 and the input 130500. The two numbers are read independently, so a message with only
	// one of them still fills that one.
	if (Code.Equals(TEXT("context_length_exceeded"), ESearchCase::IgnoreCase) || Message.Contains(TEXT("maximum context length")))
	{
		ReadCapturedNumber(TEXT("maximum context length is (\\d+)"), Message, Outcome.OverflowContextLimit);
		ReadCapturedNumber(TEXT("resulted in (\\d+) tokens"), Message, Outcome.OverflowInputTokens);
	}
}

// Matches by how the id begins, so "o4-mini" counts and "gpt-4o" does not. The answer decides
// between reasoning effort and temperature in BuildRequestBody, so a new reasoning family has to
// be added here to get an effort.
bool FOpenAIProvider::IsReasoningModel(const FString& ModelId)
{
	return ModelId.StartsWith(TEXT("gpt-5")) || ModelId.StartsWith(TEXT("gpt5")) || ModelId.StartsWith(TEXT("o1")) || ModelId.StartsWith(TEXT("o3"))
		|| ModelId.StartsWith(TEXT("o4")) || ModelId.StartsWith(TEXT("codex"));
}

void FOpenAIProvider::TranslateMessage(const TSharedPtr<FJsonObject>& Message, TArray<TSharedPtr<FJsonValue>>& OutItems)
{
	if (!Message.IsValid())
	{
		return;
	}
	// Stays empty when the field is missing, which ends in the warning below like any other
	// unknown role. A "system" role is skipped there too, as the system prompt goes out separately
	// in "instructions".
	FString Role;
	Message->TryGetStringField(TEXT("role"), Role);
	if (Role == TEXT("user"))
	{
		TranslateUserMessage(*Message, OutItems);
	}
	else if (Role == TEXT("assistant"))
	{
		TranslateAssistantMessage(*Message, OutItems);
	}
	else
	{
		UE_LOG(LogOrlixAIOpenAIProvider, Warning, TEXT("FOpenAIProvider::TranslateMessage: unknown role '%s' — skipping"), *Role);
	}
}

FString FOpenAIProvider::SerializeJsonObject(const TSharedPtr<FJsonObject>& Object)
{
	if (!Object.IsValid())
	{
		// Function arguments have to be a JSON object even when there are none, so null becomes an
		// empty object rather than an empty string.
		return TEXT("{}");
	}
	FString Text;
	// The condensed policy writes no indentation or line breaks, which keeps the arguments short
	// inside the request.
	const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
	FJsonSerializer::Serialize(Object.ToSharedRef(), Writer);
	return Text;
}
