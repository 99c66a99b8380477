// Repair of the conversation before each model call (thinking filter, tool pairing) and context compaction.

#include "OrlixAIAgent.h"

#include "Agent/OrlixAIAgentJson.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "OrlixAILog.h"

namespace
{
	constexpr int32 MinMessagesToTrim = 6;
	// One opening group, two kept trailing groups and at least one group to drop make four; with
	// three there would be nothing to summarize.
	constexpr int32 MinGroupsToTrim = 4;
	constexpr int32 KeptTrailingGroups = 2;
	constexpr int32 TrimKeepRecentResults = 2;
	constexpr int32 SummaryMaxTokens = 4000;
	// The limits count characters, and the cut marker comes on top of them.
	constexpr int32 SummaryToolResultChars = 2000;
	constexpr int32 SummaryTextChars = 3000;
	const TCHAR* const SummaryCutMarker = TEXT("\n...[truncated for summary]");
	const TCHAR* const FallbackSummary = TEXT("[Conversation summarized: earlier turns removed to save context]");

	bool HistoryIsThinkingType(const FString& Type)
	{
		return Type.Equals(TEXT("thinking"), ESearchCase::IgnoreCase) || Type.Equals(TEXT("redacted_thinking"), ESearchCase::IgnoreCase);
	}

	bool HistoryIsBlockObject(const TSharedPtr<FJsonValue>& Block)
	{
		return Block.IsValid() && Block->Type == EJson::Object;
	}

	/** The non-empty values of a field of the blocks of one type, as a case-insensitive set. */
	TSet<FString> HistoryCollectIds(const TSharedPtr<FJsonValue>& Message, const TCHAR* BlockType, const TCHAR* Field)
	{
		TSet<FString> Ids;
		// FString sets ignore case, so the Difference calls in ValidateToolPairing match ids
		// regardless of case. Empty ids are left out and can neither demand an answer nor count as
		// one.
		if (const TArray<TSharedPtr<FJsonValue>>* Content = OrlixAIAgentJson::GetContentArray(Message))
		{
			for (const TSharedPtr<FJsonValue>& Block : *Content)
			{
				FString Id;
				if (OrlixAIAgentJson::GetBlockType(Block).Equals(BlockType, ESearchCase::IgnoreCase) && Block->AsObject()->TryGetStringField(Field, Id) && !Id.IsEmpty())
				{
					Ids.Add(Id);
				}
			}
		}
		return Ids;
	}

	/** The call ids of a message's tool_use blocks in block order, duplicates kept. */
	TArray<FString> HistoryCallIdsInOrder(const TSharedPtr<FJsonValue>& Message)
	{
		TArray<FString> Ids;
		if (const TArray<TSharedPtr<FJsonValue>>* Content = OrlixAIAgentJson::GetContentArray(Message))
		{
			for (const TSharedPtr<FJsonValue>& Block : *Content)
			{
				FString Id;
				if (OrlixAIAgentJson::GetBlockType(Block).Equals(TEXT("tool_use"), ESearchCase::IgnoreCase) && Block->AsObject()->TryGetStringField(TEXT("id"), Id) && !Id.IsEmpty())
				{
					Ids.Add(Id);
				}
			}
		}
		return Ids;
	}

	/** Removes the tool_result blocks answering any of Ids from a message's content; returns the blocks left. */
	int32 HistoryRemoveResults(const TSharedPtr<FJsonValue>& Message, const TSet<FString>& Ids)
	{
		// The message must have a content array, since the pointer is used unchecked; both callers
		// establish that first. Content points into the message, so the kept blocks are gathered
		// in a separate array before the field is replaced.
		const TArray<TSharedPtr<FJsonValue>>* Content = OrlixAIAgentJson::GetContentArray(Message);
		TArray<TSharedPtr<FJsonValue>> Kept;
		for (const TSharedPtr<FJsonValue>& Block : *Content)
		{
			FString Id;
			const bool bRemoved = OrlixAIAgentJson::GetBlockType(Block).Equals(TEXT("tool_result"), ESearchCase::IgnoreCase)
				&& Block->AsObject()->TryGetStringField(TEXT("tool_use_id"), Id) && !Id.IsEmpty() && Ids.Contains(Id);
			if (!bRemoved)
			{
				Kept.Add(Block);
			}
		}
		const int32 Left = Kept.Num();
		Message->AsObject()->SetArrayField(TEXT("content"), Kept);
		return Left;
	}

	TSharedPtr<FJsonValue> HistoryTextMessage(const TCHAR* Role, const FString& Text)
	{
		TSharedPtr<FJsonObject> Message = MakeShared<FJsonObject>();
		Message->SetStringField(TEXT("role"), Role);
		Message->SetStringField(TEXT("content"), Text);
		return MakeShared<FJsonValueObject>(Message);
	}

	/** A message as the summary request carries it: thinking left out, long results and texts cut. */
	TSharedPtr<FJsonValue> HistoryPrepareForSummary(const TSharedPtr<FJsonValue>& Message)
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (!Message.IsValid() || !Message->TryGetObject(Object))
		{
			// Anything that is not an object goes back unchanged, and SummarizeConversation then
			// skips it.
			return Message;
		}
		FString Role;
		(*Object)->TryGetStringField(TEXT("role"), Role);
		const TArray<TSharedPtr<FJsonValue>>* Content = nullptr;
		FString Text;
		if ((*Object)->TryGetArrayField(TEXT("content"), Content))
		{
			TArray<TSharedPtr<FJsonValue>> Blocks;
			for (const TSharedPtr<FJsonValue>& Block : *Content)
			{
				const FString Type = OrlixAIAgentJson::GetBlockType(Block);
				if (HistoryIsThinkingType(Type))
				{
					continue;
				}
				FString ResultText;
				if (Type.Equals(TEXT("tool_result"), ESearchCase::IgnoreCase) && Block->AsObject()->TryGetStringField(TEXT("content"), ResultText)
					&& ResultText.Len() > SummaryToolResultChars)
				{
					const TSharedPtr<FJsonObject>& Source = Block->AsObject();
					// The block is shared with the live conversation, so a new one is built
					// instead of shortening the original. A result of 5000 characters becomes its
					// first 2000 plus the marker, while one of exactly 2000 is passed on whole.
					TSharedPtr<FJsonObject> Cut = MakeShared<FJsonObject>();
					Cut->SetStringField(TEXT("type"), TEXT("tool_result"));
					FString ToolUseId;
					Source->TryGetStringField(TEXT("tool_use_id"), ToolUseId);
					Cut->SetStringField(TEXT("tool_use_id"), ToolUseId);
					Cut->SetStringField(TEXT("content"), ResultText.Left(SummaryToolResultChars) + SummaryCutMarker);
					// The error flag is carried over so that the summarizing model can still tell
					// a failed call from a successful one.
					if (const TSharedPtr<FJsonValue> IsError = Source->TryGetField(TEXT("is_error")))
					{
						Cut->SetField(TEXT("is_error"), IsError);
					}
					Blocks.Add(MakeShared<FJsonValueObject>(Cut));
					continue;
				}
				Blocks.Add(Block);
			}
			TSharedPtr<FJsonObject> Prepared = MakeShared<FJsonObject>();
			Prepared->SetStringField(TEXT("role"), Role);
			Prepared->SetArrayField(TEXT("content"), Blocks);
			return MakeShared<FJsonValueObject>(Prepared);
		}
		// Content given as a plain string takes this path. Up to 3000 characters the original
		// message is returned as it is; beyond that a shortened copy is made.
		if ((*Object)->HasTypedField<EJson::String>(TEXT("content")) && (*Object)->TryGetStringField(TEXT("content"), Text) && Text.Len() > SummaryTextChars)
		{
			TSharedPtr<FJsonObject> Prepared = MakeShared<FJsonObject>();
			Prepared->SetStringField(TEXT("role"), Role);
			Prepared->SetStringField(TEXT("content"), Text.Left(SummaryTextChars) + SummaryCutMarker);
			return MakeShared<FJsonValueObject>(Prepared);
		}
		return Message;
	}

	/** Removes every occurrence of Marker, ignoring case. */
	void HistoryRemoveAll(FString& Text, const TCHAR* Marker)
	{
		Text.ReplaceInline(Marker, TEXT(""), ESearchCase::IgnoreCase);
	}
}

// Works in two steps: thinking blocks at the very end of a final assistant message are cut off,
// then assistant messages that hold nothing but thinking are removed. Thinking that stands beside
// other blocks elsewhere is kept.
void FOrlixAIAgent::FilterThinkingFromHistory(TArray<TSharedPtr<FJsonValue>>& Messages)
{
	if (Messages.IsEmpty())
	{
		return;
	}
	const TSharedPtr<FJsonValue>& Last = Messages.Last();
	if (OrlixAIAgentJson::IsMessageOfRole(Last, TEXT("assistant")))
	{
		const TArray<TSharedPtr<FJsonValue>>* Content = OrlixAIAgentJson::GetContentArray(Last);
		if (Content && !Content->IsEmpty())
		{
			int32 Keep = Content->Num();
			// Counts back from the end and stops at the first block that is not thinking. With
			// text, thinking, redacted_thinking, Keep goes from 3 to 1; with thinking followed by
			// text it stays at 2 and nothing is cut.
			while (Keep > 0 && HistoryIsBlockObject((*Content)[Keep - 1]) && HistoryIsThinkingType(OrlixAIAgentJson::GetBlockType((*Content)[Keep - 1])))
			{
				--Keep;
			}
			if (Keep < Content->Num())
			{
				TArray<TSharedPtr<FJsonValue>> Front(Content->GetData(), Keep);
				// If the message was all thinking, a text block takes its place. It also counts as
				// another block in the loop below, which would otherwise delete the message.
				if (Front.IsEmpty())
				{
					TSharedPtr<FJsonObject> Placeholder = MakeShared<FJsonObject>();
					Placeholder->SetStringField(TEXT("type"), TEXT("text"));
					Placeholder->SetStringField(TEXT("text"), TEXT("[No message content]"));
					Front.Add(MakeShared<FJsonValueObject>(Placeholder));
				}
				Last->AsObject()->SetArrayField(TEXT("content"), Front);
			}
		}
	}
	// Runs backwards so that RemoveAt does not shift messages still to be visited.
	for (int32 Index = Messages.Num() - 1; Index >= 0; --Index)
	{
		if (!OrlixAIAgentJson::IsMessageOfRole(Messages[Index], TEXT("assistant")))
		{
			continue;
		}
		const TArray<TSharedPtr<FJsonValue>>* Content = OrlixAIAgentJson::GetContentArray(Messages[Index]);
		// Messages whose content is not an array are left alone. An empty array, however, has no
		// other block either, so that message is removed.
		if (!Content)
		{
			continue;
		}
		const bool bHasOtherBlock = Content->ContainsByPredicate([](const TSharedPtr<FJsonValue>& Block) {
			return HistoryIsBlockObject(Block) && !HistoryIsThinkingType(OrlixAIAgentJson::GetBlockType(Block));
		});
		if (!bHasOtherBlock)
		{
			Messages.RemoveAt(Index);
		}
	}
}

// Makes the history satisfy the API's rule that each tool_use is answered by a tool_result in the
// next message. The first pass drops repeated assistant messages and the second checks the pairs;
// duplicates go first so that the pairs are judged on the remaining neighbours.
void FOrlixAIAgent::ValidateToolPairing(TArray<TSharedPtr<FJsonValue>>& Messages)
{
	TSet<FString> Seen;
	int32 Index = 0;
	while (Index < Messages.Num())
	{
		if (!OrlixAIAgentJson::IsMessageOfRole(Messages[Index], TEXT("assistant")))
		{
			++Index;
			continue;
		}
		const TArray<FString> CallIds = HistoryCallIdsInOrder(Messages[Index]);
		// One id already used by an earlier kept message is enough to drop the whole message. Its
		// other ids are not added to Seen, so they do not count against later messages.
		const bool bDuplicate = CallIds.ContainsByPredicate([&Seen](const FString& Id) { return Seen.Contains(Id); });
		if (!bDuplicate)
		{
			Seen.Append(CallIds);
			++Index;
			continue;
		}
		UE_LOG(LogOrlixAIAgent, Warning, TEXT("ValidateToolPairing: dropping duplicate assistant message at index %d (%d tool_use id(s) already seen)"), Index, CallIds.Num());
		// Index stays put after the removal because the next message moves into this slot.
		Messages.RemoveAt(Index);
		if (Index < Messages.Num() && OrlixAIAgentJson::IsMessageOfRole(Messages[Index], TEXT("user")) && OrlixAIAgentJson::GetContentArray(Messages[Index]))
		{
			// The results that answered the dropped message must go too, or they would have no
			// call. If the user message also holds text, that text stays; if nothing is left, the
			// message is removed.
			if (HistoryRemoveResults(Messages[Index], TSet<FString>(CallIds)) == 0)
			{
				Messages.RemoveAt(Index);
			}
		}
	}

	// Starts at the second-to-last message, so calls in a final assistant message are not treated
	// as unanswered at the outset. Going backwards keeps the lower indices valid while messages
	// are removed.
	for (int32 Current = Messages.Num() - 2; Current >= 0; --Current)
	{
		if (Current >= Messages.Num() || !OrlixAIAgentJson::IsMessageOfRole(Messages[Current], TEXT("assistant")))
		{
			continue;
		}
		const TSet<FString> CallIds = HistoryCollectIds(Messages[Current], TEXT("tool_use"), TEXT("id"));
		if (CallIds.IsEmpty())
		{
			continue;
		}
		// Reached only when removals have made this message the last one. With calling assistants
		// at 1 and 2 and an incomplete answer at 3, messages 3 and 2 are removed, and then 1
		// stands at the end without an answer.
		if (Current == Messages.Num() - 1)
		{
			UE_LOG(LogOrlixAIAgent, Warning, TEXT("ValidateToolPairing: Removing assistant message at index %d — tool_use at end with no tool_result"), Current);
			Messages.RemoveAt(Current);
			continue;
		}
		const TSharedPtr<FJsonValue>& Next = Messages[Current + 1];
		if (!OrlixAIAgentJson::IsMessageOfRole(Next, TEXT("user")))
		{
			UE_LOG(LogOrlixAIAgent, Warning, TEXT("ValidateToolPairing: Removing assistant message at index %d — next message is not user role"), Current);
			Messages.RemoveAt(Current);
			continue;
		}
		const TSet<FString> AnswerIds = HistoryCollectIds(Next, TEXT("tool_result"), TEXT("tool_use_id"));
		// A partial answer is not enough: with calls a and b and a result only for a, b remains
		// unanswered and both messages go, including the result for a.
		const TSet<FString> Unanswered = CallIds.Difference(AnswerIds);
		if (!Unanswered.IsEmpty())
		{
			UE_LOG(LogOrlixAIAgent, Warning, TEXT("ValidateToolPairing: Removing assistant+user at index %d,%d — %d tool_use without matching tool_result"), Current, Current + 1,
				Unanswered.Num());
			// The later message is removed first so that Current still points at the assistant
			// message.
			Messages.RemoveAt(Current + 1);
			Messages.RemoveAt(Current);
			continue;
		}
		const TSet<FString> Orphans = AnswerIds.Difference(CallIds);
		if (!Orphans.IsEmpty())
		{
			UE_LOG(LogOrlixAIAgent, Warning, TEXT("ValidateToolPairing: Removing %d orphaned tool_result blocks at index %d"), Orphans.Num(), Current + 1);
			// Every call has an answer at this point and CallIds is not empty, so at least one
			// result remains and the returned count can be ignored.
			HistoryRemoveResults(Next, Orphans);
		}
	}
}

// Shortens old tool results in place. Only the content text is replaced; the blocks and their
// tool_use_id stay, so the pairing with the calls is unaffected.
void FOrlixAIAgent::MicrocompactToolResults(TArray<TSharedPtr<FJsonValue>>& Messages, int32 KeepRecent)
{
	TArray<TSharedPtr<FJsonObject>> Results;
	for (const TSharedPtr<FJsonValue>& Message : Messages)
	{
		if (const TArray<TSharedPtr<FJsonValue>>* Content = OrlixAIAgentJson::GetContentArray(Message))
		{
			for (const TSharedPtr<FJsonValue>& Block : *Content)
			{
				if (OrlixAIAgentJson::GetBlockType(Block).Equals(TEXT("tool_result"), ESearchCase::IgnoreCase))
				{
					Results.Add(Block->AsObject());
				}
			}
		}
	}
	// KeepRecent counts result blocks, not messages. Seven results with KeepRecent 2 leave the
	// first five to clear; two or fewer are untouched.
	const int32 Cleared = Results.Num() - KeepRecent;
	if (Cleared <= 0)
	{
		return;
	}
	for (int32 Index = 0; Index < Cleared; ++Index)
	{
		// Content that is not a string, such as an array of blocks, leaves Former empty; it is
		// replaced all the same and reported as 0 chars.
		FString Former;
		Results[Index]->TryGetStringField(TEXT("content"), Former);
		Results[Index]->SetStringField(TEXT("content"), FString::Printf(TEXT("[tool result cleared, was %d chars]"), Former.Len()));
	}
	UE_LOG(LogOrlixAIAgent, Log, TEXT("Microcompacted %d old tool results (kept %d recent)"), Cleared, KeepRecent);
}

// Shrinks the conversation by replacing its middle with a summary, keeping the first message and
// the last two groups. With nine messages, a user message followed by four assistant and user
// pairs, the groups start at 0, 1, 3, 5 and 7. Messages 1 to 4 are summarized, and the result is
// message 0, the summary and messages 5 to 8, six in all.
void FOrlixAIAgent::TrimConversation(TArray<TSharedPtr<FJsonValue>>& Messages)
{
	struct FMessageGroup
	{
		int32 StartIndex = 0;
		// One past the last message of the group.
		int32 EndIndex = 0;
		int32 ToolUseCount = 0;
	};

	if (Messages.Num() < MinMessagesToTrim)
	{
		return;
	}
	// Clearing old results comes before the group count, so it takes effect even when there are
	// too few groups to drop. It also means the summary request sees the cleared placeholders
	// rather than the full old results.
	MicrocompactToolResults(Messages, TrimKeepRecentResults);

	TArray<FMessageGroup> Groups;
	// The first message forms a group of its own, which is never dropped.
	Groups.Add({0, 1, 0});
	int32 Start = 1;
	for (int32 Index = 1; Index < Messages.Num(); ++Index)
	{
		// A group runs from one assistant message up to the next, so tool calls and the user
		// message answering them fall in the same group and a cut cannot separate them. Start <
		// Index avoids an empty group when message 1 is from the assistant.
		if (OrlixAIAgentJson::IsMessageOfRole(Messages[Index], TEXT("assistant")) && Start < Index)
		{
			Groups.Add({Start, Index, 0});
			Start = Index;
		}
	}
	// The loop closes a group only when another one begins, so the last is added here.
	if (Start < Messages.Num())
	{
		Groups.Add({Start, Messages.Num(), 0});
	}
	for (FMessageGroup& Group : Groups)
	{
		for (int32 Index = Group.StartIndex; Index < Group.EndIndex; ++Index)
		{
			if (const TArray<TSharedPtr<FJsonValue>>* Content = OrlixAIAgentJson::GetContentArray(Messages[Index]))
			{
				for (const TSharedPtr<FJsonValue>& Block : *Content)
				{
					Group.ToolUseCount += OrlixAIAgentJson::GetBlockType(Block).Equals(TEXT("tool_use"), ESearchCase::IgnoreCase) ? 1 : 0;
				}
			}
		}
	}
	if (Groups.Num() < MinGroupsToTrim)
	{
		return;
	}

	const int32 FirstKeptGroup = Groups.Num() - KeptTrailingGroups;
	// The opening group is not among the dropped ones, hence the subtraction: five groups give
	// FirstKeptGroup 3 and two dropped groups.
	const int32 DroppedGroups = FirstKeptGroup - 1;
	int32 DroppedToolCalls = 0;
	for (int32 GroupIndex = 1; GroupIndex < FirstKeptGroup; ++GroupIndex)
	{
		DroppedToolCalls += Groups[GroupIndex].ToolUseCount;
	}
	const int32 DropStart = Groups[1].StartIndex;
	const int32 DropEnd = Groups[FirstKeptGroup].StartIndex;
	const TArray<TSharedPtr<FJsonValue>> Dropped(Messages.GetData() + DropStart, DropEnd - DropStart);
	// A failed model call yields the fallback text rather than an error, so the trimming goes
	// ahead either way.
	const FString Summary = SummarizeConversation(Dropped);
	UE_LOG(LogOrlixAIAgent, Log, TEXT("AI summarization of %d dropped groups (%d tool calls) complete"), DroppedGroups, DroppedToolCalls);

	TArray<TSharedPtr<FJsonValue>> Trimmed;
	Trimmed.Add(Messages[0]);
	Trimmed.Add(HistoryTextMessage(TEXT("user"), Summary));
	for (int32 Index = DropEnd; Index < Messages.Num(); ++Index)
	{
		Trimmed.Add(Messages[Index]);
	}
	UE_LOG(LogOrlixAIAgent, Warning, TEXT("Trimmed conversation: dropped %d groups (%d tool calls), %d -> %d messages"), DroppedGroups, DroppedToolCalls, Messages.Num(),
		Trimmed.Num());
	// Messages is replaced only now because the trimmed list is built from its entries.
	Messages = MoveTemp(Trimmed);
}

// Has the model condense the dropped messages under the compact prompt. The result is never empty:
// each failure path returns FallbackSummary, which TrimConversation can insert like a real
// summary.
FString FOrlixAIAgent::SummarizeConversation(const TArray<TSharedPtr<FJsonValue>>& Messages)
{
	if (CompactPrompt.IsEmpty())
	{
		UE_LOG(LogOrlixAIAgent, Warning, TEXT("No compact prompt loaded, using fallback summary"));
		return FallbackSummary;
	}
	TArray<TSharedPtr<FJsonValue>> Request;
	Request.Add(HistoryTextMessage(TEXT("user"), TEXT("Summarize the following Blueprint editing conversation. The conversation messages follow.")));
	// Tracks whose turn came last so that roles alternate. The request opens with a user message,
	// so a first dropped message from the user is preceded by an assistant "[continued]"; two
	// assistant messages in a row get a user one between them.
	bool bLastIsUser = true;
	for (const TSharedPtr<FJsonValue>& Message : Messages)
	{
		const TSharedPtr<FJsonValue> Prepared = HistoryPrepareForSummary(Message);
		if (!Prepared.IsValid() || Prepared->Type != EJson::Object)
		{
			continue;
		}
		const bool bUser = OrlixAIAgentJson::IsMessageOfRole(Prepared, TEXT("user"));
		if (bUser && bLastIsUser)
		{
			Request.Add(HistoryTextMessage(TEXT("assistant"), TEXT("[continued]")));
		}
		else if (OrlixAIAgentJson::IsMessageOfRole(Prepared, TEXT("assistant")) && !bLastIsUser)
		{
			Request.Add(HistoryTextMessage(TEXT("user"), TEXT("[continued]")));
		}
		Request.Add(Prepared);
		bLastIsUser = bUser;
	}
	// The request has to end on a user turn so that the model answers with the summary instead of
	// continuing an assistant message.
	if (!bLastIsUser)
	{
		Request.Add(HistoryTextMessage(TEXT("user"), TEXT("Now provide the summary.")));
	}

	// Prompt, token limit and thinking mode are members, not arguments of CallLLMOnce, so they are
	// swapped for the duration of the call. Other code that reads them meanwhile would see the
	// summary's values.
	const FString SavedPrompt = SystemPrompt;
	const int32 SavedMaxTokens = Config.MaxTokens;
	const EThinkingMode SavedThinking = Config.ThinkingMode;
	SystemPrompt = CompactPrompt;
	Config.MaxTokens = SummaryMaxTokens;
	Config.ThinkingMode = EThinkingMode::Disabled;
	const FAnthropicCallOutcome Outcome = CallLLMOnce(Request, nullptr, nullptr, nullptr);
	// Restored before the outcome is examined, so the early return on failure also leaves the
	// agent with its normal settings.
	SystemPrompt = SavedPrompt;
	Config.MaxTokens = SavedMaxTokens;
	Config.ThinkingMode = SavedThinking;

	if (Outcome.Result != EAnthropicCallResult::Success || !Outcome.Response.IsValid())
	{
		UE_LOG(LogOrlixAIAgent, Warning, TEXT("Summarization API call failed, using fallback"));
		return FallbackSummary;
	}
	FString Text;
	const TArray<TSharedPtr<FJsonValue>>* Content = nullptr;
	if (Outcome.Response->TryGetArrayField(TEXT("content"), Content))
	{
		for (const TSharedPtr<FJsonValue>& Block : *Content)
		{
			// Only the first text block is used; the search stops there.
			if (OrlixAIAgentJson::GetBlockType(Block).Equals(TEXT("text"), ESearchCase::IgnoreCase))
			{
				Block->AsObject()->TryGetStringField(TEXT("text"), Text);
				break;
			}
		}
	}
	const int32 AnalysisOpen = Text.Find(TEXT("<analysis>"), ESearchCase::IgnoreCase);
	const int32 AnalysisClose = Text.Find(TEXT("</analysis>"), ESearchCase::IgnoreCase);
	// The analysis section is cut only when both tags are found. From
	// "<analysis>x</analysis><summary>y</summary>" the summary part remains, and removing its tags
	// leaves "y".
	if (AnalysisOpen != INDEX_NONE && AnalysisClose != INDEX_NONE)
	{
		Text = Text.Left(AnalysisOpen) + Text.Mid(AnalysisClose + FCString::Strlen(TEXT("</analysis>")));
	}
	HistoryRemoveAll(Text, TEXT("<summary>"));
	HistoryRemoveAll(Text, TEXT("</summary>"));
	Text.TrimStartAndEndInline();
	// Covers a response without a text block as well as one that held nothing but an analysis
	// section.
	if (Text.IsEmpty())
	{
		return FallbackSummary;
	}
	// The wording relies on where TrimConversation puts this text: directly before the trailing
	// groups it keeps.
	return FString::Printf(TEXT("This conversation was summarized to stay within the model's context limit. The summary below covers earlier turns:\n\n%s\n\nRecent messages are preserved verbatim below."), *Text);
}
