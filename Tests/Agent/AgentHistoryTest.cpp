// History repair (thinking filter, tool pairing), microcompaction, the trim with its summary request, and plan files.

#include "AgentTestSupport.h"

#include "Agent/OrlixAIAgentJson.h"
#include "Agent/OrlixAIPlanFile.h"
#include "OrlixAILLMProvider.h"
#include "StringPrinters.h"

using namespace AgentTest;
using namespace MockModelReplies;

namespace
{
	TArray<TSharedPtr<FJsonValue>> History(const TCHAR* Json)
	{
		return ParseArray(Json);
	}

	// Comparing condensed JSON text makes each check cover message order, block order, field order
	// and stray elements that are not objects.
	std::string Text(const TArray<TSharedPtr<FJsonValue>>& Messages)
	{
		return Condensed(Messages);
	}
}

TEST(AgentHistoryTest, ThinkingFilterTable)
{
	struct FCase
	{
		const TCHAR* Before;
		const char* After;
		const char* Why;
	};
	// Rows two and four differ in position: a message of nothing but thinking is dropped when a
	// user message follows, but as the last message it stays, with a placeholder text. Row five
	// holds thinking, text, THINKING: just the final block goes, which shows that the type is
	// matched ignoring case and that thinking followed by text is kept. In row seven the number 7
	// does not count as content, so the whole message goes.
	const FCase Cases[] = {
		{TEXT(R"([{"role":"assistant","content":[{"type":"text","text":"Hello"},{"type":"thinking","thinking":"t"}]}])"),
			R"([{"role":"assistant","content":[{"type":"text","text":"Hello"}]}])", "trailing thinking of the last message goes"},
		{TEXT(R"([{"role":"assistant","content":[{"type":"thinking"},{"type":"redacted_thinking"}]},{"role":"user","content":"user input"}])"),
			R"([{"role":"user","content":"user input"}])", "an assistant message of only thinking goes"},
		{TEXT(R"([{"role":"assistant","content":[{"type":"text","text":"a"},{"type":"tool_use","id":"t"}]}])"),
			R"([{"role":"assistant","content":[{"type":"text","text":"a"},{"type":"tool_use","id":"t"}]}])", "text and tool use stay"},
		{TEXT(R"([{"role":"user","content":"go"},{"role":"assistant","content":[{"type":"thinking"}]}])"),
			R"([{"role":"user","content":"go"},{"role":"assistant","content":[{"type":"text","text":"[No message content]"}]}])", "the last message keeps a placeholder"},
		{TEXT(R"([{"role":"assistant","content":[{"type":"thinking"},{"type":"text","text":"x"},{"type":"THINKING"}]}])"),
			R"([{"role":"assistant","content":[{"type":"thinking"},{"type":"text","text":"x"}]}])", "thinking in front of text stays"},
		{TEXT(R"([{"role":"user","content":"a"},{"role":"Assistant","content":[]},{"role":"user","content":"b"}])"),
			R"([{"role":"user","content":"a"},{"role":"user","content":"b"}])", "an empty content array goes wherever it stands"},
		{TEXT(R"([{"role":"assistant","content":[{"type":"thinking"},7]},{"role":"user","content":"b"}])"), R"([{"role":"user","content":"b"}])",
			"a non-object element does not keep a message"},
		{TEXT(R"([{"role":"assistant","content":"plain string"},3])"), R"([{"role":"assistant","content":"plain string"},3])", "string content and non-objects are left"},
		{TEXT("[]"), "[]", "empty"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		TArray<TSharedPtr<FJsonValue>> Messages = History(Case.Before);
		FOrlixAIAgent::FilterThinkingFromHistory(Messages);
		EXPECT_EQ(Text(Messages), Case.After);
	}
}

// Pairing means that the tool_use ids of an assistant message are answered by tool_result blocks
// in the user message right after it. Both directions are covered, calls without answers and
// answers without calls.
TEST(AgentHistoryTest, ToolPairingTable)
{
	struct FCase
	{
		const TCHAR* Before;
		const char* After;
		const char* Why;
	};
	// In the first row toolu_dup is called in two turns; the second call and its answer go, so
	// seven messages become five. The second row calls a and b but answers just a: both messages
	// are removed, including the answer that did match. In the third row the stray answer z goes,
	// while the text block n beside it stays. Row eight shows that a call in the last element is
	// exempt from the rule about missing answers.
	const FCase Cases[] = {
		{TEXT(R"([{"role":"user","content":"go"},
			{"role":"assistant","content":[{"type":"tool_use","id":"toolu_dup","name":"read_blueprint"}]},
			{"role":"user","content":[{"type":"tool_result","tool_use_id":"toolu_dup","content":"ok"}]},
			{"role":"assistant","content":[{"type":"tool_use","id":"toolu_dup","name":"read_blueprint"}]},
			{"role":"user","content":[{"type":"tool_result","tool_use_id":"toolu_dup","content":"ok"}]},
			{"role":"assistant","content":[{"type":"tool_use","id":"toolu_uniq","name":"read_blueprint"}]},
			{"role":"user","content":[{"type":"tool_result","tool_use_id":"toolu_uniq","content":"ok"}]}])"),
			R"([{"role":"user","content":"go"},{"role":"assistant","content":[{"type":"tool_use","id":"toolu_dup","name":"read_blueprint"}]},{"role":"user","content":[{"type":"tool_result","tool_use_id":"toolu_dup","content":"ok"}]},{"role":"assistant","content":[{"type":"tool_use","id":"toolu_uniq","name":"read_blueprint"}]},{"role":"user","content":[{"type":"tool_result","tool_use_id":"toolu_uniq","content":"ok"}]}])",
			"a repeated turn goes with its answers"},
		{TEXT(R"([{"role":"assistant","content":[{"type":"tool_use","id":"a"},{"type":"tool_use","id":"b"}]},{"role":"user","content":[{"type":"tool_result","tool_use_id":"a"}]},{"role":"user","content":"x"}])"),
			R"([{"role":"user","content":"x"}])", "a call without answer removes both messages"},
		{TEXT(R"([{"role":"assistant","content":[{"type":"tool_use","id":"a"}]},{"role":"user","content":[{"type":"tool_result","tool_use_id":"a"},{"type":"tool_result","tool_use_id":"z"},{"type":"text","text":"n"}]}])"),
			R"([{"role":"assistant","content":[{"type":"tool_use","id":"a"}]},{"role":"user","content":[{"type":"tool_result","tool_use_id":"a"},{"type":"text","text":"n"}]}])", "an orphaned answer goes"},
		{TEXT(R"([{"role":"assistant","content":[{"type":"tool_use","id":"a"}]},{"role":"user","content":[{"type":"tool_result","tool_use_id":"z"}]}])"), "[]",
			"the only answer has another id"},
		{TEXT(R"([{"role":"assistant","content":[{"type":"tool_use","id":"a"}]},{"role":"assistant","content":[{"type":"text","text":"t"}]}])"),
			R"([{"role":"assistant","content":[{"type":"text","text":"t"}]}])", "next message is not a user message"},
		{TEXT(R"([{"role":"assistant","content":[{"type":"tool_use","id":"Call_A"}]},{"role":"user","content":[{"type":"tool_result","tool_use_id":"call_a"}]}])"),
			R"([{"role":"assistant","content":[{"type":"tool_use","id":"Call_A"}]},{"role":"user","content":[{"type":"tool_result","tool_use_id":"call_a"}]}])", "ids match ignoring case"},
		{TEXT(R"([{"role":"assistant","content":[{"type":"tool_use","id":"a"},{"type":"tool_use","id":"a"}]},{"role":"user","content":[{"type":"tool_result","tool_use_id":"a"}]}])"),
			R"([{"role":"assistant","content":[{"type":"tool_use","id":"a"},{"type":"tool_use","id":"a"}]},{"role":"user","content":[{"type":"tool_result","tool_use_id":"a"}]}])",
			"the same id twice in one message is no duplicate"},
		{TEXT(R"([{"role":"user","content":"go"},{"role":"assistant","content":[{"type":"tool_use","id":"a"}]}])"),
			R"([{"role":"user","content":"go"},{"role":"assistant","content":[{"type":"tool_use","id":"a"}]}])", "a call as the very last element stays"},
		{TEXT(R"([{"role":"assistant","content":[{"type":"tool_use","id":""}]},{"role":"assistant","content":[{"type":"tool_use"}]},"junk"])"),
			R"([{"role":"assistant","content":[{"type":"tool_use","id":""}]},{"role":"assistant","content":[{"type":"tool_use"}]},"junk"])", "empty ids are ignored"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		TArray<TSharedPtr<FJsonValue>> Messages = History(Case.Before);
		FOrlixAIAgent::ValidateToolPairing(Messages);
		EXPECT_EQ(Text(Messages), Case.After);
	}
}

// The second argument is how many of the newest tool results keep their content. With four results
// and a limit of 2, t0 and t1 lose theirs. Just the content string is replaced; tool_use_id and
// is_error stay, so a cleared result still answers its call.
TEST(AgentHistoryTest, MicrocompactionKeepsTheNewestResults)
{
	TArray<TSharedPtr<FJsonValue>> Messages;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Messages.Append(History(*FString::Printf(TEXT(R"([{"role":"user","content":[{"type":"tool_result","tool_use_id":"t%d","is_error":true,"content":"Large result data %d with lots of content"}]}])"), Index, Index)));
	}
	FOrlixAIAgent::MicrocompactToolResults(Messages, 2);
	EXPECT_EQ(Text(Messages),
		R"([{"role":"user","content":[{"type":"tool_result","tool_use_id":"t0","is_error":true,"content":"[tool result cleared, was 40 chars]"}]},)"
		R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"t1","is_error":true,"content":"[tool result cleared, was 40 chars]"}]},)"
		R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"t2","is_error":true,"content":"Large result data 2 with lots of content"}]},)"
		R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"t3","is_error":true,"content":"Large result data 3 with lots of content"}]}])");
	// A second pass treats its own placeholder like any other content. The text left by the first
	// pass is 35 characters long, so the number changes from 40 to 35 and the length of the
	// original result is gone.
	FOrlixAIAgent::MicrocompactToolResults(Messages, 2);
	EXPECT_EQ(Messages[0]->AsObject()->GetArrayField(TEXT("content"))[0]->AsObject()->GetStringField(TEXT("content")), TEXT("[tool result cleared, was 35 chars]"))
		<< "a placeholder is rewritten with its own length";
}

// Googletest does not allow TEST and TEST_F in one suite, and AgentHistoryTest is built with TEST.
// The tests that need the FAgentTest fixture therefore use a class of their own, which adds
// nothing to it.
class AgentCompactionTest : public FAgentTest
{
};

// An assistant message opens a new group, and the first user message is a group of its own. The
// six messages split into [0], [1, 2], [3] and [4, 5]. The first group and the last two stay and
// [1, 2] gives way to one summary message, so five remain: 0, the summary, 3, 4, 5.
TEST_F(AgentCompactionTest, ATrimKeepsTheFirstMessageAndTheLastTwoGroupsAroundTheSummary)
{
	FOrlixAIAgent Agent(Module, MakeConfig());
	// Loads the compact prompt that the summary request needs. Without this call the trim would
	// send nothing and use its fallback text, as the next test shows.
	Agent.LoadConfigFiles();
	// Must be queued before the trim, which sends its request from within the call. The analysis
	// tags mix upper and lower case and the summary is padded with spaces; the expected message
	// below has neither the scratch part nor the padding.
	Mock.Enqueue(AnthropicText("<ANALYSIS>scratch</analysis><summary> The user wants a PrintString. </summary>"));
	TArray<TSharedPtr<FJsonValue>> Messages = History(TEXT(R"([{"role":"user","content":"Add PrintString to BP_Test"},
		{"role":"assistant","content":"Turn 1 content"},{"role":"user","content":"Turn 2 content"},{"role":"assistant","content":"Turn 3 content"},
		{"role":"assistant","content":"Most recent assistant response"},{"role":"user","content":"Most recent tool result"}])"));
	Agent.TrimConversation(Messages);
	ASSERT_EQ(Messages.Num(), 5);
	EXPECT_EQ(U8(Messages[0]->AsObject()->GetStringField(TEXT("content"))), "Add PrintString to BP_Test");
	EXPECT_EQ(U8(Messages[1]->AsObject()->GetStringField(TEXT("content"))),
		"This conversation was summarized to stay within the model's context limit. The summary below covers earlier turns:\n\nThe user wants a PrintString.\n\nRecent messages are preserved verbatim below.");
	EXPECT_EQ(U8(Messages[4]->AsObject()->GetStringField(TEXT("content"))), "Most recent tool result");

	// The summary request: the compact prompt, 4000 tokens, no thinking, and the dropped turns between fillers.
	ASSERT_EQ(Mock.GetRequestCount(), 1u);
	const TSharedPtr<FJsonObject> Body = RequestBodies()[0];
	EXPECT_EQ(Body->GetNumberField(TEXT("max_tokens")), 4000);
	EXPECT_FALSE(Body->HasField(TEXT("thinking")));
	EXPECT_NE(U8(Body->GetArrayField(TEXT("system"))[0]->AsObject()->GetStringField(TEXT("text"))).find("<analysis>"), std::string::npos) << "the compact prompt";
	// Content can be a plain string or an array of blocks. Both are flattened to role:text, using
	// the first block of an array, so the comparison checks roles, order and wording whichever
	// form the body uses.
	std::vector<std::string> Contents;
	for (const TSharedPtr<FJsonValue>& Message : Body->GetArrayField(TEXT("messages")))
	{
		const TSharedPtr<FJsonValue> Content = Message->AsObject()->TryGetField(TEXT("content"));
		FString ContentText;
		if (Content->TryGetString(ContentText))
		{
			Contents.push_back(U8(Message->AsObject()->GetStringField(TEXT("role"))) + ":" + U8(ContentText));
		}
		else
		{
			Contents.push_back(U8(Message->AsObject()->GetStringField(TEXT("role"))) + ":" + U8(Content->AsArray()[0]->AsObject()->GetStringField(TEXT("text"))));
		}
	}
	// The dropped messages begin with an assistant turn. The opening filler puts a user message in
	// front, so the roles of the request alternate user, assistant, user.
	EXPECT_EQ(Contents, (std::vector<std::string>{"user:Summarize the following Blueprint editing conversation. The conversation messages follow.", "assistant:Turn 1 content",
							"user:Turn 2 content"}))
		<< "the dropped group [1, 2] ends with a user message, so no closing request is added";
	EXPECT_EQ(U8(Messages[2]->AsObject()->GetStringField(TEXT("content"))), "Turn 3 content");
}

// Five ways for a trim to end without a model summary, in order: too few messages, too few groups,
// no prompt, a failed request and an empty reply. The first two leave the number of messages as it
// was; the other three put a fixed text at index 1, where the summary would stand.
TEST_F(AgentCompactionTest, ShortHistoriesAndFailedSummariesFallBack)
{
	FOrlixAIAgent Agent(Module, MakeConfig());
	TArray<TSharedPtr<FJsonValue>> Five = History(TEXT(R"([{"role":"user","content":"a"},{"role":"assistant","content":"b"},
		{"role":"user","content":[{"type":"tool_result","tool_use_id":"x","content":"keep me"}]},{"role":"assistant","content":"d"},{"role":"user","content":"e"}])"));
	const std::string Before = Text(Five);
	Agent.TrimConversation(Five);
	EXPECT_EQ(Text(Five), Before) << "fewer than six messages: not even microcompacted";

	// Three groups only: microcompaction, no summary.
	TArray<TSharedPtr<FJsonValue>> ThreeGroups = History(TEXT(R"([{"role":"user","content":"a"},{"role":"assistant","content":"b"},{"role":"user","content":"c"},
		{"role":"user","content":"d"},{"role":"assistant","content":"e"},{"role":"user","content":"f"}])"));
	// The groups here are [0], [1, 2, 3] and [4, 5], as two user messages in a row share a group.
	// Keeping the first and the last two leaves nothing to summarize, although six messages pass
	// the length check.
	Agent.TrimConversation(ThreeGroups);
	EXPECT_EQ(ThreeGroups.Num(), 6);
	EXPECT_EQ(Mock.GetRequestCount(), 0u);

	// No compact prompt loaded (the agent never loaded its payloads): the fallback text, no request.
	TArray<TSharedPtr<FJsonValue>> Six = History(TEXT(R"([{"role":"user","content":"a"},{"role":"assistant","content":"b"},{"role":"user","content":"c"},
		{"role":"assistant","content":"d"},{"role":"assistant","content":"e"},{"role":"user","content":"f"}])"));
	// The same order of roles as in the test above, so there are four groups and this history does
	// reach the summary step. What is missing is the prompt.
	Agent.TrimConversation(Six);
	EXPECT_EQ(U8(Six[1]->AsObject()->GetStringField(TEXT("content"))), "[Conversation summarized: earlier turns removed to save context]");
	EXPECT_EQ(Mock.GetRequestCount(), 0u);

	// A failed summary request, and a summary that is empty once cleaned.
	FOrlixAIAgent Loaded(Module, MakeConfig());
	Loaded.LoadConfigFiles();
	// One reply for each pass of the loop, in this order: the first pass meets the 400 error, the
	// second a summary that is blank after trimming. A retry in the first pass would use up the
	// reply meant for the second.
	Mock.Enqueue(AnthropicError(400, "invalid_request_error", "bad"));
	Mock.Enqueue(AnthropicText("<summary> </summary>"));
	for (int32 Attempt = 0; Attempt < 2; ++Attempt)
	{
		TArray<TSharedPtr<FJsonValue>> Messages = History(TEXT(R"([{"role":"user","content":"a"},{"role":"assistant","content":"b"},{"role":"user","content":"c"},
			{"role":"assistant","content":"d"},{"role":"assistant","content":"e"},{"role":"user","content":"f"}])"));
		Loaded.TrimConversation(Messages);
		EXPECT_EQ(U8(Messages[1]->AsObject()->GetStringField(TEXT("content"))), "[Conversation summarized: earlier turns removed to save context]");
	}
	// The count covers the whole test. The first agent sent nothing, so 2 means one request per
	// attempt and no retry after the 400.
	EXPECT_EQ(Mock.GetRequestCount(), 2u);
}

// The limit is the model's context window less a reserve for the reply. With 4096 tokens the full
// amount comes off: 200000 - 4096 = 195904. With 32000 the result is 180000 and not 168000, so
// just 20000 are held back there.
TEST_F(AgentCompactionTest, CompactionThresholds)
{
	struct FCase
	{
		const TCHAR* Model;
		int32 MaxTokens;
		int32 ExpectedLimit;
	};
	const FCase Cases[] = {{TEXT("claude-sonnet-4-20250514"), 4096, 200000 - 4096}, {TEXT("claude-opus-4-6"), 4096, 1000000 - 4096},
		{TEXT("claude-sonnet-4-20250514"), 32000, 180000}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Model));
		FOrlixAIAgentConfig Config = MakeConfig();
		Config.Model = Case.Model;
		Config.MaxTokens = Case.MaxTokens;
		const FOrlixAIAgent Agent(Module, Config);
		EXPECT_EQ(Agent.GetEffectiveContextLimit(), Case.ExpectedLimit);
		EXPECT_FALSE(Agent.ShouldTrimConversation()) << "no call yet";
	}
}

TEST(AgentPlanFileTest, SlugsNamesAndText)
{
	// Each run of characters other than ASCII letters and digits becomes one underscore, and runs
	// at either end disappear. If nothing is left, as with an empty title or pure punctuation, the
	// slug is plan, so a file name can still be formed.
	EXPECT_EQ(U8(FOrlixAIPlanFile::Slugify(TEXT("Hello World Blueprint"))), "hello_world_blueprint");
	EXPECT_EQ(U8(FOrlixAIPlanFile::Slugify(TEXT("  -- Hello!!World --  "))), "hello_world");
	EXPECT_EQ(U8(FOrlixAIPlanFile::Slugify(TEXT(""))), "plan");
	EXPECT_EQ(U8(FOrlixAIPlanFile::Slugify(TEXT("---!!!---"))), "plan");
	// Here ü becomes an underscore between t and r, while the space and the ö after the 2 form one
	// run and give a single underscore.
	EXPECT_EQ(U8(FOrlixAIPlanFile::Slugify(TEXT("Tür 2 öffnen"))), "t_r_2_ffnen") << "only ASCII letters and digits are kept";
	EXPECT_EQ(U8(FOrlixAIPlanFile::MakeFileName(TEXT("hello_world_blueprint"), TEXT("8d454f27"))), "hello_world_blueprint_8d454f27.plan.md");

	const TArray<TSharedPtr<FJsonValue>> Todos = ParseArray(TEXT(R"([{"content":"Design the system","status":"completed"},{"content":"Implement it","status":"pending"}])"));
	EXPECT_EQ(U8(FOrlixAIPlanFile::BuildMarkdown(TEXT("My Plan"), TEXT("A short description."), TEXT("Step 1: do the thing."), Todos, TEXT("my_plan"), TEXT("2026-06-08T00:00:00Z"))),
		"---\ntitle: My Plan\nslug: my_plan\ncreated: 2026-06-08T00:00:00Z\n---\n\n# My Plan\n\nA short description.\n\n## To-dos\n- [x] Design the system\n- [ ] Implement it\n\n## Plan\nStep 1: do the thing.");
	// An empty description and an empty to-do list leave out their paragraph and heading
	// altogether.
	EXPECT_EQ(U8(FOrlixAIPlanFile::BuildMarkdown(TEXT("T"), TEXT(""), TEXT("B"), {}, TEXT("t"), TEXT("c"))), "---\ntitle: T\nslug: t\ncreated: c\n---\n\n# T\n\n## Plan\nB");
	// Three of the four entries are unusable: a string, an object without content, and null. They
	// are skipped, and the valid one still gets its section.
	const TArray<TSharedPtr<FJsonValue>> Mixed = ParseArray(TEXT(R"([{"content":"Valid entry","status":"pending"},"plain",{"status":"completed"},null])"));
	EXPECT_EQ(U8(FOrlixAIPlanFile::BuildMarkdown(TEXT("T"), TEXT(""), TEXT("B"), Mixed, TEXT("t"), TEXT("c"))),
		"---\ntitle: T\nslug: t\ncreated: c\n---\n\n# T\n\n## To-dos\n- [ ] Valid entry\n\n## Plan\nB");

	// Unlike the Markdown, the event keeps an empty description as a field. The to-dos go in as
	// JSON objects, not as ticked lines.
	const TSharedPtr<FJsonObject> Event = FOrlixAIPlanFile::BuildPlanReadyEvent(TEXT("My Blueprint Plan"), TEXT(""), TEXT("Step A, Step B, Step C."), Todos,
		TEXT("/p/Saved/OrlixAI/plans/my_blueprint_plan_1.plan.md"), TEXT("my_blueprint_plan"));
	EXPECT_EQ(Condensed(Event),
		R"({"type":"plan_ready","plan":"Step A, Step B, Step C.","title":"My Blueprint Plan","description":"","file_path":"/p/Saved/OrlixAI/plans/my_blueprint_plan_1.plan.md","slug":"my_blueprint_plan","todos":[{"content":"Design the system","status":"completed"},{"content":"Implement it","status":"pending"}]})");
}

TEST(AgentHistoryTest, RequestsWithThinkingOnCarryTheFilteredConversation)
{
	struct FCase
	{
		const TCHAR* History;
		// Short notation built by the loop below: messages are separated by a bar, and each is its
		// role, a colon, and then either its plain string content or its block types joined with
		// commas. Of the block texts, just the placeholder is spelled out.
		const char* SentBlocks;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT(R"([{"role":"user","content":"q"},{"role":"assistant","content":[{"type":"text","text":"a"},{"type":"thinking","thinking":"t","signature":"s"}]}])"),
			"user:q|assistant:text", "a trailing thinking block is cut off"},
		{TEXT(R"([{"role":"user","content":"q"},{"role":"assistant","content":[{"type":"thinking","thinking":"t","signature":"s"}]}])"), "user:q|assistant:text=[No message content]",
			"thinking only, last: the placeholder"},
		{TEXT(R"([{"role":"assistant","content":[{"type":"thinking","thinking":"t","signature":"s"},{"type":"redacted_thinking","data":"d"}]},{"role":"user","content":"user input"}])"),
			"user:text", "thinking only, followed by the user: not sent (the user message alone, as a cached text block)"},
		{TEXT(R"([{"role":"user","content":"q"},{"role":"assistant","content":[{"type":"text","text":"a"},{"type":"tool_use","id":"t","name":"n","input":{}}]}])"),
			"user:q|assistant:text,tool_use", "text and tool use go out whole"},
	};
	for (const EThinkingMode Mode : {EThinkingMode::Enabled, EThinkingMode::Adaptive})
	{
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Why);
			TArray<TSharedPtr<FJsonValue>> Messages = History(Case.History);
			FOrlixAIAgent::FilterThinkingFromHistory(Messages);
			FOrlixAIAgentConfig Config;
			Config.Model = TEXT("claude-opus-4-6");
			Config.ThinkingMode = Mode;
			FLLMRequestShape Shape;
			const TSharedPtr<FJsonObject> Body = MakeProviderForModel(Config.Model)->BuildRequestBody(Config, Messages, {}, TEXT("s"), Shape);
			std::string Sent;
			for (const TSharedPtr<FJsonValue>& Message : Body->GetArrayField(TEXT("messages")))
			{
				Sent += (Sent.empty() ? "" : "|") + U8(Message->AsObject()->GetStringField(TEXT("role"))) + ":";
				FString Plain;
				if (Message->AsObject()->TryGetStringField(TEXT("content"), Plain))
				{
					Sent += U8(Plain);
					continue;
				}
				std::string Blocks;
				for (const TSharedPtr<FJsonValue>& Block : Message->AsObject()->GetArrayField(TEXT("content")))
				{
					Blocks += (Blocks.empty() ? "" : ",") + U8(Block->AsObject()->GetStringField(TEXT("type")));
					// Blocks are otherwise recorded by type alone. Without this mark the second
					// row would read assistant:text whatever the text said.
					if (Block->AsObject()->GetStringField(TEXT("text")) == TEXT("[No message content]"))
					{
						Blocks += "=[No message content]";
					}
				}
				Sent += Blocks;
			}
			EXPECT_EQ(Sent, Case.SentBlocks);
		}
	}
}

// The escaped text goes between the quotes of a hand-built JSON event, so the function adds no
// quotes itself. Each row is checked twice: against the exact escape sequences, and by parsing an
// event built around the text, which has to give back the original.
TEST(AgentHistoryTest, StreamEscapingTable)
{
	struct FCase
	{
		const TCHAR* Text;
		const char* Escaped;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("word\"\n\t"), R"(word\"\n\t)", "quote, line feed and tab"},
		{TEXT("back\\slash\r"), R"(back\\slash\r)", "backslash and carriage return"},
		{TEXT("bell\u0007 nul-free \u001f"), R"(bell\u0007 nul-free \u001f)", "other control characters as \\u00XX"},
		{TEXT("Tür ✓ </script>"), "Tür ✓ </script>", "everything else unchanged"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FString Escaped = OrlixAIAgentJson::EscapeStreamText(Case.Text);
		EXPECT_EQ(U8(Escaped), Case.Escaped);
		// The text is inserted without further escaping. A bare quote would end the string early
		// and a raw line feed is not allowed inside a JSON string, so a missed escape shows up as
		// a failed parse or a changed text.
		const TSharedPtr<FJsonObject> Event = ParseObject(FString::Printf(TEXT("{\"type\":\"text_delta\",\"text\":\"%s\"}"), *Escaped));
		ASSERT_TRUE(Event.IsValid()) << "the event stays valid JSON";
		EXPECT_EQ(Event->GetStringField(TEXT("text")), FString(Case.Text));
	}
}
