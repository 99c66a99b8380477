// Tool turns through the mock: guards, budget notes, nudge, continuations, the output-token choice,
// ask_user, to-dos, plan mode, discovery and dispatch.

#include "AgentTestSupport.h"

#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "StringPrinters.h"

#include <filesystem>
#include <thread>

using namespace AgentTest;
using namespace MockModelReplies;

namespace
{
	const char* const FailingEdit = R"({"blueprint":"/Game/BP_Door","operations":[{"action":"delete_node","node":"Print"}]})";

	// The text of the last message of a request: the tool results and notes the model saw.
	std::string LastMessage(const TSharedPtr<FJsonObject>& Body)
	{
		return Condensed(Body->GetArrayField(TEXT("messages")).Last()->AsObject());
	}
}

TEST_F(FAgentTest, ARepeatedFailedEditIsRefusedAndTurnsWithoutProgressAreNoted)
{
	for (int32 Turn = 0; Turn < 4; ++Turn)
	{
		Mock.Enqueue(AnthropicToolCall("toolu_e" + std::to_string(Turn), "edit_blueprint", FailingEdit));
	}
	Mock.Enqueue(AnthropicText("I cannot edit it."));
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	RunOnWorker(Agent, TEXT("Edit BP_Door"), Events);

	const std::vector<TSharedPtr<FJsonObject>> Bodies = RequestBodies();
	ASSERT_EQ(Bodies.size(), 5u);
	EXPECT_NE(LastMessage(Bodies[1]).find("BLUEPRINT_NOT_FOUND"), std::string::npos) << "the first edit ran";
	for (size_t Turn = 2; Turn < 5; ++Turn)
	{
		SCOPED_TRACE(Turn);
		EXPECT_NE(LastMessage(Bodies[Turn]).find("REPEATED_FAILED_EDIT"), std::string::npos) << "answered without running";
		EXPECT_NE(LastMessage(Bodies[Turn]).find("\"is_error\":true"), std::string::npos);
	}
	EXPECT_EQ(LastMessage(Bodies[2]).find("NO PROGRESS"), std::string::npos);
	EXPECT_NE(LastMessage(Bodies[3]).find("[orchestrator] NO PROGRESS: you have made 3 turns"), std::string::npos) << "from the third turn on";
	EXPECT_NE(LastMessage(Bodies[4]).find("[orchestrator] NO PROGRESS: you have made 4 turns"), std::string::npos) << LastMessage(Bodies[4]);
	EXPECT_EQ(Events.TextsOf("tool_call").size(), 4u) << "guarded calls still count as steps";
	EXPECT_EQ(ParseObject(Events.Last())->GetNumberField(TEXT("steps")), 4);
}

TEST_F(FAgentTest, ARepeatedReadIsAnsweredAsADuplicateAndAChangedOneRuns)
{
	Mock.Enqueue(AnthropicToolCall("toolu_r1", "read_blueprint", R"({"blueprint":"/Game/BP_Door"})"));
	Mock.Enqueue(AnthropicToolCall("toolu_r2", "read_blueprint", R"({"blueprint":"/Game/BP_Door"})"));
	Mock.Enqueue(AnthropicToolCall("toolu_r3", "read_blueprint", R"({"blueprint":"/Game/BP_Door","mode":"t3d"})"));
	Mock.Enqueue(AnthropicText("Read."));
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	RunOnWorker(Agent, TEXT("Read"), Events);
	const std::vector<TSharedPtr<FJsonObject>> Bodies = RequestBodies();
	ASSERT_EQ(Bodies.size(), 4u);
	EXPECT_NE(LastMessage(Bodies[2]).find(R"(\"duplicate\":true)"), std::string::npos);
	EXPECT_EQ(LastMessage(Bodies[2]).find("is_error"), std::string::npos) << "a duplicate is no error";
	EXPECT_NE(LastMessage(Bodies[3]).find("Blueprint not found: /Game/BP_Door"), std::string::npos) << "the changed call ran, in t3d mode";
	EXPECT_EQ(Events.TextsOf("tool_result")[1],
		R"({"type":"tool_result","step":2,"result":{"success":true,"duplicate":true,"note":"DUPLICATE_CALL: you already ran this exact call with identical arguments earlier and got the same result. Don't repeat identical read-only calls — act on what you already know, or change the query/approach."}})");
}

TEST_F(FAgentTest, AnAnnouncedButUndoneActionIsNudgedOnce)
{
	Mock.Enqueue(AnthropicText("OK, I'LL ADD a Print String node."));
	Mock.Enqueue(AnthropicText("Let me think about it."));
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	EXPECT_EQ(U8(RunOnWorker(Agent, TEXT("Add a node"), Events)), "Let me think about it.");
	ASSERT_EQ(Mock.GetRequestCount(), 2u);
	EXPECT_NE(LastMessage(RequestBodies()[1]).find("You described what you would do but made no tool calls"), std::string::npos);
	EXPECT_EQ(Events.TextsOf("done").size(), 1u);
	EXPECT_EQ(EntryTypes(SessionEntries(Agent.GetSessionId())),
		(std::vector<std::string>{"session_start", "user_message", "token_stats", "token_stats", "assistant_message", "session_meta"}))
		<< "the nudge writes no entry";
}

TEST_F(FAgentTest, CutOffRepliesAreContinuedWithADoublingLimitUpToTheCeiling)
{
	for (int32 Reply = 0; Reply < 4; ++Reply)
	{
		Mock.Enqueue(AnthropicText("part " + std::to_string(Reply), "max_tokens"));
	}
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	EXPECT_EQ(U8(RunOnWorker(Agent, TEXT("Long task"), Events)), "part 3") << "the fourth cut-off reply ends the run";
	const std::vector<TSharedPtr<FJsonObject>> Bodies = RequestBodies();
	ASSERT_EQ(Bodies.size(), 4u);
	const int32 Expected[] = {4096, 8192, 16384, 32000};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_EQ(Bodies[Index]->GetNumberField(TEXT("max_tokens")), Expected[Index]);
	}
	EXPECT_NE(LastMessage(Bodies[1]).find("Your previous response was cut off by the output token limit"), std::string::npos);
	const TArray<TSharedPtr<FJsonObject>> Entries = SessionEntries(Agent.GetSessionId());
	EXPECT_TRUE(Entries[3]->GetBoolField(TEXT("truncated")));
	EXPECT_TRUE(Entries[4]->GetBoolField(TEXT("synthetic")));
}

TEST_F(FAgentTest, TheOutputLimitIsChosenFromTheTurnsTools)
{
	struct FCase
	{
		const char* Tool;
		const char* Input;
		const TCHAR* Override;
		bool bThinking;
		int32 Expected;
		const char* Why;
	};
	const FCase Cases[] = {
		{"read_blueprint", R"({"blueprint":"/Game/A"})", nullptr, false, 8192, "a read asks for more"},
		{"write_blueprint", R"({"blueprint":"/Game/A","t3d":"x"})", nullptr, false, 2048, "a write asks for less"},
		{"update_todos", R"({"todos":[]})", nullptr, false, 4096, "any other tool"},
		{"write_blueprint", R"({"blueprint":"/Game/A","t3d":"x"})", nullptr, true, 16384, "thinking keeps its floor"},
		{"write_blueprint", R"({"blueprint":"/Game/A","t3d":"x"})", TEXT("6000"), true, 6000, "the variable wins"},
		{"read_blueprint", R"({"blueprint":"/Game/A"})", TEXT("abc"), false, 8192, "text without digits is ignored"},
		{"read_blueprint", R"({"blueprint":"/Game/A"})", TEXT("0"), false, 8192, "zero is ignored"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FScopedEnvironmentVariable Override(TEXT("ORLIXAI_MAX_OUTPUT_TOKENS"), Case.Override ? Case.Override : TEXT(""));
		FMockModelService Service;
		Service.Enqueue(AnthropicToolCall("toolu_1", Case.Tool, Case.Input));
		Service.Enqueue(AnthropicText("done"));
		FOrlixAIAgentConfig Config = MakeConfig();
		Config.AnthropicBaseUrl = FromU8(Service.GetBaseUrl());
		Config.ThinkingMode = Case.bThinking ? EThinkingMode::Enabled : EThinkingMode::Disabled;
		FOrlixAIAgent Agent(Module, Config);
		FRecordedEvents Events;
		RunOnWorker(Agent, TEXT("task"), Events);
		ASSERT_EQ(Service.GetRequestCount(), 2u);
		EXPECT_EQ(ParseObject(Service.GetRequests()[1].Body)->GetNumberField(TEXT("max_tokens")), Case.Expected);
	}
}

TEST_F(FAgentTest, BudgetNotesCountDownTheLastTurns)
{
	for (int32 Turn = 0; Turn < 3; ++Turn)
	{
		Mock.Enqueue(AnthropicToolCall("toolu_t" + std::to_string(Turn), "update_todos", R"({"todos":[{"content":"x","status":"pending"}]})"));
	}
	FOrlixAIAgentConfig Config = MakeConfig();
	Config.MaxSteps = 3;
	FOrlixAIAgent Agent(Module, Config);
	FRecordedEvents Events;
	RunOnWorker(Agent, TEXT("task"), Events);
	const std::vector<TSharedPtr<FJsonObject>> Bodies = RequestBodies();
	ASSERT_EQ(Bodies.size(), 3u);
	EXPECT_NE(LastMessage(Bodies[1]).find("[orchestrator] BUDGET: 2 working turns remain."), std::string::npos);
	EXPECT_NE(LastMessage(Bodies[2]).find("[orchestrator] BUDGET — FINAL TURN NEXT"), std::string::npos);
	EXPECT_EQ(Events.Last(), R"({"type":"done","steps":3,"tokens":0,"status":"max_steps"})");
}

TEST_F(FAgentTest, AskUserWaitsForTheAnswerOrTheAbort)
{
	const char* const Questions = R"({"questions":[{"question":"Which door?","options":["Front","Back"]}]})";
	Mock.Enqueue(AnthropicToolCall("toolu_q", "ask_user", Questions));
	Mock.Enqueue(AnthropicText("Front it is."));
	FOrlixAIAgent Agent(Module, MakeConfig());
	Agent.bUserAvailable = true;
	EXPECT_FALSE(Agent.SubmitAnswer(TEXT(""), TEXT("{}"))) << "no question waits yet";
	FRecordedEvents Events;
	std::atomic<bool> bDone{false};
	Async(EAsyncExecution::ThreadPool, [&]() {
		Agent.RunTask(TEXT("Open a door"), Events.MakeDelegate(), FString(), FString());
		bDone = true;
	});
	ASSERT_TRUE(PumpGameThreadUntil([&Events] { return Events.Has("question"); }, 20000));
	const TSharedPtr<FJsonObject> Question = ParseObject(Events.TextsOf("question")[0]);
	const FString QuestionId = Question->GetStringField(TEXT("question_id"));
	EXPECT_EQ(QuestionId.Len(), 32);
	EXPECT_EQ(Condensed(Question->GetArrayField(TEXT("questions"))), R"([{"question":"Which door?","options":["Front","Back"]}])");
	EXPECT_FALSE(Agent.SubmitAnswer(TEXT("other"), TEXT("{}")));
	EXPECT_TRUE(Agent.SubmitAnswer(QuestionId.ToLower(), TEXT(R"({"Which door?":"Front"})"))) << "ids match ignoring case";
	ASSERT_TRUE(PumpGameThreadUntil([&bDone] { return bDone.load(); }, 20000));
	EXPECT_NE(LastMessage(RequestBodies()[1]).find(R"(\"answered\":true,\"answers\":{\"Which door?\":\"Front\"})"), std::string::npos);

	// Aborted while waiting: the ABORTED result, then the aborted end at the next turn.
	Mock.Enqueue(AnthropicToolCall("toolu_q2", "ask_user", Questions));
	FOrlixAIAgent Waiting(Module, MakeConfig());
	Waiting.bUserAvailable = true;
	FRecordedEvents WaitingEvents;
	std::atomic<bool> bWaitingDone{false};
	Async(EAsyncExecution::ThreadPool, [&]() {
		Waiting.RunTask(TEXT("Open a door"), WaitingEvents.MakeDelegate(), FString(), FString());
		bWaitingDone = true;
	});
	ASSERT_TRUE(PumpGameThreadUntil([&WaitingEvents] { return WaitingEvents.Has("question"); }, 20000));
	Waiting.Abort();
	ASSERT_TRUE(PumpGameThreadUntil([&bWaitingDone] { return bWaitingDone.load(); }));
	EXPECT_NE(WaitingEvents.TextsOf("tool_result")[0].find("ABORTED"), std::string::npos);
	EXPECT_EQ(WaitingEvents.Last(), R"({"type":"done","steps":1,"tokens":0,"status":"aborted"})");
	EXPECT_FALSE(Waiting.SubmitAnswer(ParseObject(WaitingEvents.TextsOf("question")[0])->GetStringField(TEXT("question_id")), TEXT("{}")))
		<< "no question is left pending";
}

TEST_F(FAgentTest, AgentToolRepliesTable)
{
	FOrlixAIAgent Agent(Module, MakeConfig());
	Agent.LoadConfigFiles();
	struct FCase
	{
		const TCHAR* Tool;
		const char* Args;
		const char* Expected;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("ask_user"), R"({"questions":[{"question":"q","options":["a","b"]}]})",
			R"({"success":true,"answered":false,"user_available":false,"message":"No interactive user is available in this session. Proceed using your best judgment and state the assumptions you made."})",
			"no user attached"},
		{TEXT("ask_user"), R"({"questions":[]})",
			R"(<tool_use_error>{"success":false,"error":{"error_code":"QUESTIONS_REQUIRED","message":"ask_user requires a non-empty 'questions' array, each with a 'question' and 2-4 'options'."}}</tool_use_error>)",
			"an empty question list"},
		{TEXT("update_todos"), R"({"todos":[{"status":"completed"},{"status":"in_progress"},{"status":"pending"}]})",
			R"({"success":true,"count":3,"completed":1,"message":"Todo list updated."})", "counts"},
		{TEXT("UPDATE_TODOS"), R"({"todos":[{"status":"In_Progress"},{"status":"in_progress"},{"status":"Completed"},"plain"]})",
			R"({"success":true,"count":4,"completed":1,"warning":"Keep exactly one todo 'in_progress' at a time.","message":"Todo list updated."})", "two in progress"},
		{TEXT("update_todos"), R"({})",
			R"(<tool_use_error>{"success":false,"error":{"error_code":"TODOS_REQUIRED","message":"update_todos requires a 'todos' array of {content, activeForm, status} items."}}</tool_use_error>)",
			"no list"},
		{TEXT("exit_plan_mode"), R"({"body":"x"})",
			R"(<tool_use_error>{"success":false,"error":{"error_code":"NOT_IN_PLAN_MODE","message":"exit_plan_mode can only be used after enter_plan_mode."}}</tool_use_error>)",
			"not planning"},
		{TEXT("no_such\"tool"), R"({})",
			R"(<tool_use_error>{"success":false,"error":{"error_code":"UNKNOWN_TOOL","message":"Unknown tool: no_such\"tool","suggestions":["Available tools: read_blueprint, write_blueprint, compile_blueprint, edit_blueprint, search_assets, discover_tools"]}}</tool_use_error>)",
			"an unknown name, escaped"},
		{TEXT("discover_tools"), R"({"tool_name":"nope"})",
			R"(<tool_use_error>{"success":false,"error":{"error_code":"UNKNOWN_EXTENDED_TOOL","message":"Unknown extended tool: nope","suggestions":["Available tools: manage_blueprint, manage_components, manage_state_machine, layout_graph, get_references, create_asset, manage_asset, manage_animation, search_nodes, inspect_class. Categories: blueprint_tools, project_tools, discovery_tools"]}}</tool_use_error>)",
			"an unknown extended tool"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(U8(Agent.ExecuteTool(Case.Tool, ParseObject(std::string(Case.Args)))), Case.Expected);
	}
	EXPECT_EQ(U8(Agent.ExecuteTool(TEXT("read_blueprint"), nullptr)).find("<tool_use_error>{\n\t\"success\": false"), 0u) << "no input: the validator's reply";
	EXPECT_NE(U8(Agent.ExecuteTool(TEXT("discover_tools"), nullptr)).find("UNKNOWN_EXTENDED_TOOL"), std::string::npos);
}

TEST_F(FAgentTest, DispatchReachesTheRouteOfEachToolAfterItsValidator)
{
	FOrlixAIAgent Agent(Module, MakeConfig());
	struct FCase
	{
		const TCHAR* Tool;
		const char* Args;
		const char* Route;
	};
	const FCase Cases[] = {
		{TEXT("READ_BLUEPRINT"), R"({"blueprint":"/Game/A","mode":"T3D"})", "export_t3d"},
		{TEXT("read_blueprint"), R"({"blueprint":"/Game/A","mode":"overview"})", "blueprint_overview"},
		{TEXT("read_blueprint"), R"({"blueprint":"/Game/A"})", "describe_graph"},
		{TEXT("read_material"), R"({"material":"/Game/M","mode":"overview"})", "material_overview"},
		{TEXT("read_material"), R"({"material":"/Game/M"})", "describe_material"},
		{TEXT("read_widget"), R"({"widget":"/Game/W","mode":"overview"})", "widget_overview"},
		{TEXT("read_widget"), R"({"widget":"/Game/W"})", "describe_widget"},
		{TEXT("write_blueprint"), R"({"blueprint":"/Game/A","t3d":"Begin Object End Object"})", "inject_t3d"},
		{TEXT("compile_blueprint"), R"({"blueprint":"/Game/A"})", "compile"},
		{TEXT("edit_blueprint"), R"({"blueprint":"/Game/A","operations":[{"action":"delete_node","node":"Print"}]})", "edit_graph"},
		{TEXT("edit_blueprint"), R"({"blueprint":"/Game/A","operations":"  [{\"action\":\"delete_node\",\"node\":\"N\"}]"})", "edit_graph"},
		{TEXT("insert_node"), R"({"blueprint":"/Game/A","node":"Print String"})", "insert_node"},
		{TEXT("compile_material"), R"({"material":"/Game/M"})", "compile_material"},
		{TEXT("create_material_expression"), R"({"material":"/Game/M","node":"Multiply","pos_x":10})", "create_material_expression"},
		{TEXT("edit_material"), R"({"material":"/Game/M","operations":[{"action":"delete_node","node":"N"}],"atomic":true})", "edit_material"},
		{TEXT("manage_components"), R"({"blueprint":"/Game/A","operations":[{"action":"remove_component","name":"Mesh"}]})", "manage_components"},
		{TEXT("manage_animation"), R"({"asset":"/Game/A.A","operations":[{"action":"get"}]})", "manage_animation"},
		{TEXT("manage_material"), R"({"material":"/Game/M","two_sided":true})", "manage_material"},
		{TEXT("set_material_instance_parameter"), R"({"instance":"/Game/MI","parameters":[{"type":"scalar","name":"Rough","value":1}]})",
			"set_material_instance_parameter"},
		{TEXT("create_material_instance"), R"({"name":"MI_New","path":"/Game/Materials","parent":"/Game/M"})", "create_material_instance"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Route);
		const std::string Reply = U8(Agent.ExecuteTool(Case.Tool, ParseObject(std::string(Case.Args))));
		EXPECT_EQ(Reply.rfind("<tool_use_error>", 0), 0u);
		EXPECT_NE(Reply.find(" not found"), std::string::npos) << Reply;
		EXPECT_NE(Reply.find(": /Game/"), std::string::npos) << Reply;
	}
	const std::string Search = U8(Agent.ExecuteTool(TEXT("search_nodes"), ParseObject(std::string(R"({"query":"print"})"))));
	EXPECT_EQ(Search.find("<tool_use_error>"), std::string::npos) << "the search needs no Blueprint: " << Search;
	EXPECT_NE(Search.find("\"name\": \"Print String\""), std::string::npos) << Search;
	const std::string Inspect = U8(Agent.ExecuteTool(TEXT("inspect_class"), ParseObject(std::string(R"({"class_name":"Actor"})"))));
	EXPECT_EQ(Inspect.find("<tool_use_error>"), std::string::npos) << Inspect;
	EXPECT_NE(Inspect.find("\"full_path\": \"/Script/Engine.Actor\""), std::string::npos) << Inspect;
	const std::string Manage = U8(Agent.ExecuteTool(TEXT("manage_asset"), ParseObject(std::string(R"({"action":"save","asset_path":"/Game/Missing"})"))));
	EXPECT_NE(Manage.find("Asset not found: '/Game/Missing'"), std::string::npos) << "manage_asset reaches its handler: " << Manage;
	const std::string Create = U8(Agent.ExecuteTool(TEXT("create_asset"), ParseObject(std::string(R"({"asset_type":"Blueprint","name":"BP_A","path":"/Game/../Engine"})"))));
	EXPECT_NE(Create.find("VALIDATION_ERROR"), std::string::npos) << "a folder climbing out of /Game fails validation: " << Create;
	const std::string Invalid = U8(Agent.ExecuteTool(TEXT("edit_blueprint"), ParseObject(std::string(R"({"blueprint":"/Game/A","operations":"{\"action\":1}"})"))));
	EXPECT_NE(Invalid.find("VALIDATION_ERROR"), std::string::npos) << "an object text stays a string and fails validation: " << Invalid;
}

TEST_F(FAgentTest, PlanModeEndsTheRunWithASavedPlan)
{
	Mock.Enqueue(AnthropicToolCall("toolu_p1", "enter_plan_mode", "{}"));
	FAnthropicStream Second;
	Second.ToolUse("toolu_p2", "compile_blueprint", R"({"blueprint":"/Game/BP_Door"})")
		.ToolUse("toolu_p3", "update_todos", R"({"todos":[{"content":"Add the node","status":"completed"},{"content":"Compile","status":"pending"}]})")
		.ToolUse("toolu_p4", "exit_plan_mode", R"({"body":"# Door plan\nStep 1.","description":"Opens the door."})");
	Mock.Enqueue(FMockModelReply{200, "text/event-stream", Second.Finish("tool_use")});
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	EXPECT_EQ(U8(RunOnWorker(Agent, TEXT("Plan a door"), Events)), "# Door plan\nStep 1.");
	EXPECT_EQ(Mock.GetRequestCount(), 2u) << "no call after the plan";
	const std::vector<std::string> Results = Events.TextsOf("tool_result");
	ASSERT_EQ(Results.size(), 4u);
	EXPECT_NE(Results[1].find("PLAN_MODE_READ_ONLY"), std::string::npos);
	EXPECT_NE(Results[1].find("Tool 'compile_blueprint' is not allowed in plan mode"), std::string::npos);
	const TSharedPtr<FJsonObject> Plan = ParseObject(Events.TextsOf("plan_ready")[0]);
	EXPECT_EQ(U8(Plan->GetStringField(TEXT("title"))), "Door plan");
	EXPECT_EQ(U8(Plan->GetStringField(TEXT("slug"))), "door_plan");
	EXPECT_EQ(Plan->GetArrayField(TEXT("todos")).Num(), 2);
	EXPECT_EQ(Events.Last(), R"({"type":"done","steps":4,"tokens":0,"status":"plan_ready"})");

	FString Markdown;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Markdown, *Plan->GetStringField(TEXT("file_path"))));
	EXPECT_TRUE(Markdown.Contains(TEXT("\n# Door plan\n\nOpens the door.\n\n## To-dos\n- [x] Add the node\n- [ ] Compile\n\n## Plan\n# Door plan\nStep 1.")));
	const TSharedPtr<FJsonObject> Meta = SessionEntries(Agent.GetSessionId()).Last();
	EXPECT_EQ(U8(Meta->GetStringField(TEXT("status")) + TEXT("/") + Meta->GetStringField(TEXT("stop_reason"))), "completed/plan_ready");
}

TEST_F(FAgentTest, DiscoveredToolsJoinTheNextRequest)
{
	Mock.Enqueue(AnthropicToolCall("toolu_d", "discover_tools", R"({"tool_name":"BLUEPRINT_TOOLS"})"));
	Mock.Enqueue(AnthropicText("ok"));
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	RunOnWorker(Agent, TEXT("task"), Events);
	const std::vector<TSharedPtr<FJsonObject>> Bodies = RequestBodies();
	ASSERT_EQ(Bodies.size(), 2u);
	std::vector<std::string> FirstTools;
	std::vector<std::string> SecondTools;
	for (const TSharedPtr<FJsonValue>& Tool : Bodies[0]->GetArrayField(TEXT("tools")))
	{
		FirstTools.push_back(U8(Tool->AsObject()->GetStringField(TEXT("name"))));
	}
	for (const TSharedPtr<FJsonValue>& Tool : Bodies[1]->GetArrayField(TEXT("tools")))
	{
		SecondTools.push_back(U8(Tool->AsObject()->GetStringField(TEXT("name"))));
	}
	ASSERT_FALSE(FirstTools.empty());
	EXPECT_EQ(std::vector<std::string>(SecondTools.begin(), SecondTools.begin() + FirstTools.size()), FirstTools) << "core tools first";
	EXPECT_EQ(std::vector<std::string>(SecondTools.begin() + FirstTools.size(), SecondTools.end()),
		(std::vector<std::string>{"manage_blueprint", "manage_components", "manage_state_machine", "layout_graph"}));
	EXPECT_TRUE(Bodies[1]->GetArrayField(TEXT("tools")).Last()->AsObject()->HasField(TEXT("cache_control"))) << "the last tool carries the cache mark";
	EXPECT_EQ(Events.TextsOf("tool_result")[0].find(R"("not_yet_available")"), std::string::npos) << "every tool of the category has a schema";
}

TEST_F(FAgentTest, TheDoorEditRunsThroughTheLoopOnTheGameThread)
{
	// A copy of the sample project.
	std::filesystem::copy(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content", U8(Project.GetContentDir()),
		std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
	const FString DoorFile = Project.PackageFile(TEXT("/Game/Blueprints/BP_Door"));
	TArray<uint8> Before;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Before, *DoorFile));

	Mock.Enqueue(AnthropicToolCall("toolu_1", "read_blueprint", R"({"blueprint":"/Game/Blueprints/BP_Door"})"));
	Mock.Enqueue(AnthropicToolCall("toolu_2", "edit_blueprint",
		R"({"blueprint":"/Game/Blueprints/BP_Door","operations":[{"action":"set_pin_default","node":"K2Node_CallFunction_1","pin":"InString","value":"Door opened"}]})"));
	Mock.Enqueue(AnthropicToolCall("toolu_3", "compile_blueprint", R"({"blueprint":"/Game/Blueprints/BP_Door"})"));
	Mock.Enqueue(AnthropicText("done"));
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	EXPECT_EQ(U8(Agent.RunTask(TEXT("Make BP_Door print 'Door opened'"), Events.MakeDelegate(), FString(), FString())), "done");

	// The description reads the graph, the edit sets the default and saves the Blueprint, and the compile runs.
	const std::vector<std::string> Results = Events.TextsOf("tool_result");
	ASSERT_EQ(Results.size(), 3u);
	EXPECT_NE(Results[0].find("## BP_Door / EventGraph"), std::string::npos) << Results[0];
	EXPECT_EQ(Results[0].find("<tool_use_error>"), std::string::npos) << Results[0];
	EXPECT_EQ(Results[1].rfind("<tool_use_error>", 0), std::string::npos) << Results[1];
	EXPECT_NE(Results[1].find(R"("new_value":"Door opened")"), std::string::npos) << Results[1];
	EXPECT_NE(Results[2].find("compiled"), std::string::npos) << "the compile ran: " << Results[2];
	EXPECT_EQ(Events.Last(), R"({"type":"done","steps":3,"tokens":0,"status":"completed"})");
	FString After;
	ASSERT_TRUE(FFileHelper::LoadFileToString(After, *DoorFile));
	EXPECT_TRUE(After.Contains(TEXT("DefaultValue=\"Door opened\""))) << "the edit was saved";
}

TEST_F(FAgentTest, AFailedEditSentAsArrayTextIsRecognisedWhenResent)
{
	const std::string AsText = R"({"blueprint":"/Game/BP_Door","operations":"[{\"action\":\"delete_node\",\"node\":\"Print\"}]"})";
	Mock.Enqueue(AnthropicToolCall("toolu_1", "edit_blueprint", AsText));
	Mock.Enqueue(AnthropicToolCall("toolu_2", "edit_blueprint", AsText));
	Mock.Enqueue(AnthropicText("stopped"));
	FOrlixAIAgent Agent(Module, MakeConfig());
	FRecordedEvents Events;
	RunOnWorker(Agent, TEXT("Edit"), Events);
	const std::vector<std::string> Results = Events.TextsOf("tool_result");
	ASSERT_EQ(Results.size(), 2u);
	EXPECT_NE(Results[0].find("BLUEPRINT_NOT_FOUND"), std::string::npos) << "the array text was parsed, passed validation and reached the edit: " << Results[0];
	EXPECT_NE(Results[1].find("REPEATED_FAILED_EDIT"), std::string::npos) << "the same call as sent is the same key";
}
