/*
 * Drives the graph tools over loopback HTTP against a copy of the sample project and checks their
 * JSON replies. The fixture copies and indexes the content and then loads the module, which brings
 * up the server. Call posts a body and returns the reply envelope, and Data goes one step further
 * and returns the data of a successful one. The tests cover refusals, exports as text with their
 * filter and paging, and compiles. The last test also calls the same handlers in process and
 * compares the hints that the two kinds of caller receive.
 */
#include "AssetRegistry/AssetRegistryModule.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "Engine/Blueprint.h"
#include "K2Node_IfThenElse.h"
#include "LoopbackHttp.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>
#include <filesystem>

// The graph tools on the sample project, through the real tool server with its token.
namespace
{
	// Goes to the server through the environment and into the header of each post. The compile
	// fixture in GraphDiagnosticsTest.cpp sets the same text, and the two have to stay equal
	// because the server keeps the first token it reads in a process.
	const char* const GraphToolToken = "graph-tools-token";

	class GraphToolRoutesTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// A copy of the sample project: the module writes to the project's Saved folder.
			std::filesystem::copy(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content", TCHAR_TO_UTF8(*Project.GetContentDir()),
				std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
			LoadEditorModules();
			// The argument true makes the scan finish before the call returns, so a short name
			// such as BP_Door can be found by the first request. It has to follow the copy, or
			// there would be nothing to index.
			FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
			// Loaded last, because loading starts the server: by now the members have set the port
			// and token, and the content is copied and indexed.
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
			ASSERT_TRUE(FOrlixAIModule::Get().bServerRunning);
		}

		void TearDown() override
		{
			// Runs before the members are destroyed, so the module shuts down while the home
			// folder, the project copy and the variables still exist.
			FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
		}

		/** The reply envelope of a tool, as JSON; fails the test when the reply is not an HTTP 200 JSON object. */
		TSharedPtr<FJsonObject> Call(const char* Tool, const FString& Body) const
		{
			const FLoopbackReply Reply = Client.Post(std::string("/api/v1/") + Tool, TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", GraphToolToken}});
			// Refusals come with status 200 too. Whether the tool succeeded is told only by
			// "success" in the envelope, so the tests of errors also go through here.
			EXPECT_EQ(Reply.Status, 200);
			TSharedPtr<FJsonObject> Envelope;
			EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Reply.Body.c_str()))), Envelope)) << Reply.Body;
			return Envelope.IsValid() ? Envelope : MakeShared<FJsonObject>();
		}

		/** The data of a successful reply. */
		TSharedPtr<FJsonObject> Data(const char* Tool, const FString& Body) const
		{
			const TSharedPtr<FJsonObject> Envelope = Call(Tool, Body);
			EXPECT_TRUE(Envelope->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Body);
			const TSharedPtr<FJsonObject>* Found = nullptr;
			// A reply without data yields an empty object, so a test can go on reading fields
			// after the failure has been recorded.
			return Envelope->TryGetObjectField(TEXT("data"), Found) ? *Found : MakeShared<FJsonObject>();
		}

		FScopedHomeDirectory Home;
		FScopedTestProject Project;
		// Members are initialised in the order they are declared, so Port has to stand above the
		// variable and the client that use it.
		uint32 Port = FindFreeLoopbackPort();
		FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(Port)};
		FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), UTF8_TO_TCHAR(GraphToolToken)};
		FLoopbackHttpClient Client{Port};
	};

	TArray<FString> ErrorSuggestions(const FJsonObject& Error)
	{
		TArray<FString> Suggestions;
		for (const TSharedPtr<FJsonValue>& Value : Error.GetArrayField(TEXT("suggestions")))
		{
			Suggestions.Add(Value->AsString());
		}
		return Suggestions;
	}

	// Counts the exported nodes in a text. A line counts only with exactly three spaces before
	// "Begin Object": one at the left edge does not match, and neither does a deeper one, whose
	// fourth character is another space.
	int32 CountBlocks(const FString& Text)
	{
		int32 Count = 0;
		TArray<FString> Lines;
		Text.ParseIntoArrayLines(Lines);
		for (const FString& Line : Lines)
		{
			Count += Line.StartsWith(TEXT("   Begin Object")) ? 1 : 0;
		}
		return Count;
	}
}

TEST_F(GraphToolRoutesTest, ThePreambleRefusesBadRequestsWithItsExactErrors)
{
	const TArray<FString> NoSuggestions;
	const TArray<FString> MissingField = {TEXT("Check the required fields in the tool schema")};
	const TArray<FString> BlueprintNotFound = {TEXT("Check the asset path is correct (e.g. /Game/Blueprints/BP_MyActor)"),
		TEXT("Use search_assets with class_filter=\"Blueprint\" to find the correct path by name")};
	const TArray<FString> GraphNotFound = {TEXT("Common graph names: EventGraph, or function/macro names"), TEXT("Read the blueprint with describe_graph to see available graphs")};
	// The table also fixes rules that are easy to miss. A top-level array is valid JSON but is
	// refused as INVALID_JSON, since the body has to be an object. The number 12 is not converted
	// to a name and counts as a missing field. The BP_Gate case has both a wrong Blueprint and a
	// wrong graph, and the Blueprint error wins. Suggestions refers to the arrays above, so they
	// have to outlive the table.
	const struct
	{
		const char* Tool;
		const TCHAR* Body;
		const TCHAR* Code;
		const TCHAR* Message;
		const TArray<FString>& Suggestions;
	} Cases[] = {
		{"export_t3d", TEXT(""), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), NoSuggestions},
		{"compile", TEXT("not json"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), NoSuggestions},
		{"export_t3d", TEXT("[{\"blueprint\": \"BP_Door\"}]"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), NoSuggestions},
		{"compile", TEXT("{}"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string"), MissingField},
		{"export_t3d", TEXT("{\"blueprint\": \"\"}"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string"), MissingField},
		{"compile", TEXT("{\"blueprint\": 12}"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string"), MissingField},
		{"compile", TEXT("{\"blueprint\": \"BP_Nowhere\"}"), TEXT("BLUEPRINT_NOT_FOUND"), TEXT("Blueprint not found: BP_Nowhere"), BlueprintNotFound},
		{"export_t3d", TEXT("{\"blueprint\": \"/Game/Blueprints/BP_Gate\", \"graph\": \"X\"}"), TEXT("BLUEPRINT_NOT_FOUND"), TEXT("Blueprint not found: /Game/Blueprints/BP_Gate"), BlueprintNotFound},
		{"export_t3d", TEXT("{\"blueprint\": \"BP_Door\", \"graph\": \"NoSuchGraph\"}"), TEXT("GRAPH_NOT_FOUND"), TEXT("Graph not found: NoSuchGraph"), GraphNotFound},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Tool) + " " + TCHAR_TO_UTF8(Case.Body));
		const TSharedPtr<FJsonObject> Envelope = Call(Case.Tool, Case.Body);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject>* Error = nullptr;
		// Stops the test when there is no error object, because the pointer is dereferenced below.
		ASSERT_TRUE(Envelope->TryGetObjectField(TEXT("error"), Error));
		EXPECT_EQ((*Error)->GetStringField(TEXT("error_code")), Case.Code);
		EXPECT_EQ((*Error)->GetStringField(TEXT("message")), Case.Message);
		EXPECT_EQ(ErrorSuggestions(**Error), Case.Suggestions);
	}
}

TEST_F(GraphToolRoutesTest, WithoutAGraphTheDefaultGraphOfEachKindOfBlueprintIsExported)
{
	// The three cases also use the three accepted ways to name an asset: short name, package path
	// and full object path. The reply repeats the name as it was sent, not a resolved form.
	const struct
	{
		const TCHAR* Blueprint;
		const TCHAR* Graph;
	} Cases[] = {
		{TEXT("BP_Door"), TEXT("EventGraph")},
		{TEXT("/Game/Characters/ABP_Hero"), TEXT("AnimGraph")},
		{TEXT("/Game/UI/WBP_HUD.WBP_HUD"), TEXT("EventGraph")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Blueprint));
		const TSharedPtr<FJsonObject> Result = Data("export_t3d", FString::Printf(TEXT("{\"blueprint\": \"%s\"}"), Case.Blueprint));
		EXPECT_EQ(Result->GetStringField(TEXT("blueprint")), Case.Blueprint);
		EXPECT_EQ(Result->GetStringField(TEXT("graph")), Case.Graph);
	}
}

TEST_F(GraphToolRoutesTest, ExportOfBPDoorListsEveryNodeAndStripsByDefault)
{
	const TSharedPtr<FJsonObject> Stripped = Data("export_t3d", TEXT("{\"blueprint\": \"BP_Door\"}"));
	const TSharedPtr<FJsonObject> Raw = Data("export_t3d", TEXT("{\"blueprint\": \"BP_Door\", \"strip\": false}"));
	const FString Text = Stripped->GetStringField(TEXT("t3d"));
	const TArray<TSharedPtr<FJsonValue>> Nodes = Stripped->GetArrayField(TEXT("nodes"));
	// The list needs an entry before Nodes[0] is read below, so a shorter one ends the test here.
	ASSERT_GE(Nodes.Num(), 2);
	EXPECT_EQ(Stripped->GetNumberField(TEXT("node_count")), Nodes.Num());
	// The text and the node list are checked against each other: one block for each listed node.
	EXPECT_EQ(CountBlocks(Text), Nodes.Num());
	EXPECT_FALSE(Text.Contains(TEXT("ExportPath=")));
	EXPECT_FALSE(Text.Contains(TEXT("bHidden=True")));
	// The raw text has to contain the marker that the stripped one lacks. Otherwise the check
	// above would also pass for a graph that never had it.
	EXPECT_TRUE(Raw->GetStringField(TEXT("t3d")).Contains(TEXT("ExportPath=")));
	EXPECT_LT(Text.Len(), Raw->GetStringField(TEXT("t3d")).Len());
	EXPECT_FALSE(Stripped->HasField(TEXT("total_nodes"))) << "no paging without offset or limit";

	const TSharedPtr<FJsonObject> First = Nodes[0]->AsObject();
	for (const TCHAR* Key : {TEXT("name"), TEXT("class"), TEXT("title"), TEXT("x"), TEXT("y")})
	{
		EXPECT_TRUE(First->HasField(Key)) << TCHAR_TO_UTF8(Key);
	}
	// Ties the list to the text and shows that stripping keeps node names, which callers need to
	// address nodes.
	EXPECT_TRUE(Text.Contains(FString::Printf(TEXT("Name=\"%s\""), *First->GetStringField(TEXT("name")))));
}

TEST_F(GraphToolRoutesTest, ALargeGraphExportsAsTheEditorWritesAllItsNodesAtOnce)
{
	// More nodes than one export step takes, the last step a partial one, each node wired to the next so that links
	// cross the steps' bounds.
	UBlueprint* Door = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Door.BP_Door"));
	ASSERT_NE(Door, nullptr);
	UEdGraph* Graph = Door->UbergraphPages[0];
	UEdGraphPin* Then = nullptr;
	// The bound is the total, nodes already in the graph included, so a graph that starts with 10
	// nodes gets 1224 more.
	while (Graph->Nodes.Num() < 1234)
	{
		FGraphNodeCreator<UK2Node_IfThenElse> Creator(*Graph);
		UK2Node_IfThenElse* Branch = Creator.CreateNode(false);
		// Finalize creates the pins that GetExecPin and FindPin look up below, so it has to come
		// first. The creator also asserts on destruction that it was called.
		Creator.Finalize();
		// Then is null only for the first new node, so the added chain starts there and is not
		// linked to the nodes that were in the graph before.
		if (Then)
		{
			Then->MakeLinkTo(Branch->GetExecPin());
		}
		Then = Branch->FindPin(UEdGraphSchema_K2::PN_Then);
	}
	// Filled in graph order. A TSet that has had nothing removed iterates in the order of
	// insertion, so the reference text lists the nodes as the graph does.
	TSet<UObject*> Nodes;
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		Nodes.Add(Node);
	}
	FString Whole;
	// The reference result, written by the editor's own export in a single call. The added nodes
	// exist only in memory, and the requests below see them because the server runs in this
	// process and works on the loaded Blueprint.
	FEdGraphUtilities::ExportNodesToText(Nodes, Whole);

	// The JSON object is left open on purpose: each request closes it, one of them after adding
	// "strip".
	const FString Body = FString::Printf(TEXT("{\"blueprint\": \"BP_Door\", \"graph\": \"%s\""), *Graph->GetName());
	const TSharedPtr<FJsonObject> Stripped = Data("export_t3d", Body + TEXT("}"));
	const TSharedPtr<FJsonObject> Raw = Data("export_t3d", Body + TEXT(", \"strip\": false}"));
	EXPECT_EQ(Stripped->GetNumberField(TEXT("node_count")), Graph->Nodes.Num());
	// Compared as std::string because the == of FString ignores case. Putting the comparison
	// inside EXPECT_TRUE also keeps a mismatch from printing two texts of more than a thousand
	// nodes.
	EXPECT_TRUE(TCHAR_TO_UTF8(*Stripped->GetStringField(TEXT("t3d"))) == std::string(TCHAR_TO_UTF8(*FOrlixAIModule::Get().StripT3D(Whole))))
		<< "the stripped text is the strip of the whole export";
	EXPECT_TRUE(TCHAR_TO_UTF8(*Raw->GetStringField(TEXT("t3d"))) == std::string(TCHAR_TO_UTF8(*Whole))) << "the unstripped text is the whole export";
}

TEST_F(GraphToolRoutesTest, TheNodeFilterSelectsNamedNodesAndOptionallyTheirNeighbours)
{
	const TSharedPtr<FJsonObject> Whole = Data("export_t3d", TEXT("{\"blueprint\": \"BP_Door\"}"));
	const int32 NodeCount = Whole->GetArrayField(TEXT("nodes")).Num();
	// The event of BP_Door is wired to the rest of its graph.
	FString EventName;
	for (const TSharedPtr<FJsonValue>& Node : Whole->GetArrayField(TEXT("nodes")))
	{
		// The IsEmpty test keeps the first event found, and later ones do not replace it.
		if (Node->AsObject()->GetStringField(TEXT("class")) == TEXT("K2Node_Event") && EventName.IsEmpty())
		{
			EventName = Node->AsObject()->GetStringField(TEXT("name"));
		}
	}
	ASSERT_FALSE(EventName.IsEmpty());
	const FString Upper = EventName.ToUpper();
	// A missing, empty or malformed list means no filter at all, but a list with one unknown name
	// is still a filter. So [] gives NodeCount blocks, while ["NoSuchNode"] gives 0.
	const struct
	{
		FString Body;
		int32 ExpectedBlocks;
		const TCHAR* Reason;
	} Cases[] = {
		{FString::Printf(TEXT("{\"blueprint\": \"BP_Door\", \"nodes\": [\"%s\"]}"), *Upper), 1, TEXT("names compare without case")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"nodes\": []}"), NodeCount, TEXT("an empty list exports the whole graph")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"nodes\": \"K2Node_Event_0\"}"), NodeCount, TEXT("a list that is not an array exports the whole graph")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"include_linked\": true}"), NodeCount, TEXT("include_linked alone changes nothing")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"nodes\": [\"NoSuchNode\"]}"), 0, TEXT("unknown names export nothing")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		const TSharedPtr<FJsonObject> Result = Data("export_t3d", Case.Body);
		EXPECT_EQ(CountBlocks(Result->GetStringField(TEXT("t3d"))), Case.ExpectedBlocks);
		EXPECT_EQ(Result->GetArrayField(TEXT("nodes")).Num(), NodeCount) << "the node list always covers the whole graph";
	}
	const TSharedPtr<FJsonObject> Linked = Data("export_t3d", FString::Printf(TEXT("{\"blueprint\": \"BP_Door\", \"nodes\": [\"%s\"], \"include_linked\": true}"), *EventName));
	// The same node without include_linked gave exactly 1 block in the table, so whatever exceeds
	// 1 has come in through its links.
	EXPECT_GT(CountBlocks(Linked->GetStringField(TEXT("t3d"))), 1) << "the event's direct neighbours come along";
}

TEST_F(GraphToolRoutesTest, PagingReadsOffsetAndLimitTruncatedAndSaturated)
{
	const int32 Total = Data("export_t3d", TEXT("{\"blueprint\": \"BP_Door\"}"))->GetArrayField(TEXT("nodes")).Num();
	// The last case expects 2 nodes back, so the graph needs at least that many. The cases that
	// page by 50 and expect Total also rely on BP_Door having no more than 50 nodes.
	ASSERT_GE(Total, 2);
	// Offset and Limit are the values the reply reports after adjustment, not those sent. An
	// offset of -7 comes back as 0, and a limit of 0 or -3 as 50. 1.9 becomes 1, so one node is
	// returned from position 1. 1e300 becomes MAX_int32, which as an offset lies past the end and
	// returns nothing.
	const struct
	{
		const TCHAR* Paging;
		int32 Offset;
		int32 Limit;
		int32 Returned;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT("\"limit\": 0"), 0, 50, Total, TEXT("limit 0 alone pages 50 from the start")},
		{TEXT("\"offset\": 1"), 1, 50, Total - 1, TEXT("offset alone pages 50")},
		{TEXT("\"offset\": 1.9, \"limit\": 1.9"), 1, 1, 1, TEXT("fractions truncate toward zero")},
		{TEXT("\"offset\": -7, \"limit\": 1"), 0, 1, 1, TEXT("a negative offset with a limit starts at 0")},
		{TEXT("\"offset\": 0, \"limit\": -3"), 0, 50, Total, TEXT("a negative limit means 50")},
		{TEXT("\"offset\": 1e300, \"limit\": 1e300"), MAX_int32, MAX_int32, 0, TEXT("huge numbers saturate")},
		{TEXT("\"offset\": -1e300, \"limit\": 2"), 0, 2, 2, TEXT("hugely negative offsets saturate")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		const TSharedPtr<FJsonObject> Result = Data("export_t3d", FString::Printf(TEXT("{\"blueprint\": \"BP_Door\", %s}"), Case.Paging));
		EXPECT_EQ(Result->GetNumberField(TEXT("total_nodes")), Total);
		EXPECT_EQ(Result->GetNumberField(TEXT("offset")), Case.Offset);
		EXPECT_EQ(Result->GetNumberField(TEXT("limit")), Case.Limit);
		EXPECT_EQ(Result->GetNumberField(TEXT("returned_nodes")), Case.Returned);
		EXPECT_EQ(CountBlocks(Result->GetStringField(TEXT("t3d"))), Case.Returned);
	}
	// A negative offset pages only together with a limit: -7 with limit 1 pages in the table
	// above, while -1 alone gives a plain export without the paging fields.
	EXPECT_FALSE(Data("export_t3d", TEXT("{\"blueprint\": \"BP_Door\", \"offset\": -1}"))->HasField(TEXT("total_nodes"))) << "offset -1 alone does not page";
}

TEST_F(GraphToolRoutesTest, CompilingTheSampleBlueprintsSucceedsWithoutWarnings)
{
	for (const TCHAR* Blueprint : {TEXT("BP_Door"), TEXT("ABP_Hero"), TEXT("WBP_HUD")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Blueprint));
		const TSharedPtr<FJsonObject> Result = Data("compile", FString::Printf(TEXT("{\"blueprint\": \"%s\"}"), Blueprint));
		// Data has already checked the envelope's flag. This one is inside the data and tells
		// whether the Blueprint itself compiled.
		EXPECT_TRUE(Result->GetBoolField(TEXT("success")));
		EXPECT_EQ(Result->GetStringField(TEXT("status")), TEXT("compiled"));
		EXPECT_EQ(Result->GetNumberField(TEXT("errors")), 0);
		// The field is left out when there is nothing to report, so its absence is the check.
		EXPECT_FALSE(Result->HasField(TEXT("unreachable_node_warnings")));
	}
}

namespace
{
	/** Every string of a JSON value, however deep. */
	void CollectStrings(const TSharedPtr<FJsonValue>& Value, TArray<FString>& Out)
	{
		// Parsed stays unset when the reply is not JSON. ReplyStrings then returns an empty list
		// after recording the failure.
		if (!Value.IsValid())
		{
			return;
		}
		if (Value->Type == EJson::String)
		{
			Out.Add(Value->AsString());
		}
		else if (Value->Type == EJson::Array)
		{
			for (const TSharedPtr<FJsonValue>& Item : Value->AsArray())
			{
				CollectStrings(Item, Out);
			}
		}
		else if (Value->Type == EJson::Object)
		{
			// Only the values are visited, so a tool name used as a field name is not collected.
			// Numbers, booleans and nulls match none of the branches and are skipped.
			for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : Value->AsObject()->Values)
			{
				CollectStrings(Field.Value, Out);
			}
		}
	}

	/** Every string of a reply's text (the agent's failed calls come wrapped in their tags). */
	TArray<FString> ReplyStrings(FString Reply)
	{
		// Reply is a copy, so trimming it leaves the caller's text alone. A reply without the tags
		// passes through both calls unchanged.
		Reply.RemoveFromStart(TEXT("<tool_use_error>"), ESearchCase::CaseSensitive);
		Reply.RemoveFromEnd(TEXT("</tool_use_error>"), ESearchCase::CaseSensitive);
		TSharedPtr<FJsonValue> Parsed;
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Reply), Parsed)) << TCHAR_TO_UTF8(*Reply);
		TArray<FString> Strings;
		CollectStrings(Parsed, Strings);
		return Strings;
	}

	bool HasString(const TArray<FString>& Strings, const TCHAR* Wanted)
	{
		// The hint has to be a complete JSON string, not a part of a longer one. Equals is used
		// with an explicit case rule because the == of FString would accept a different case.
		return Strings.ContainsByPredicate([Wanted](const FString& String) { return String.Equals(Wanted, ESearchCase::CaseSensitive); });
	}
}

TEST_F(GraphToolRoutesTest, AHintNamesTheRouteToAClientOfTheToolServerAndTheToolToTheAgent)
{
	// The agent's own names, which a client of the tool server cannot post to.
	const TCHAR* const AgentOnlyNames[] = {TEXT("read_blueprint"), TEXT("write_blueprint"), TEXT("edit_blueprint"), TEXT("compile_blueprint"), TEXT("read_widget"),
		TEXT("read_material"), TEXT("discover_tools"), TEXT("describe mode")};
	// ForRoute and ForAgent are two wordings of one hint, and Handler has to be the one that
	// serves Route, since both get the same Body. The bodies are raw literals, so the \n and \" in
	// the inject_t3d case reach the JSON reader as escapes and turn into line breaks and quotes
	// only there.
	const struct
	{
		const char* Route;
		FOrlixAIModule::FToolHandler Handler;
		const TCHAR* Body;
		const TCHAR* ForRoute;
		const TCHAR* ForAgent;
	} Cases[] = {
		{"edit_graph", &FOrlixAIModule::HandleEditGraph,
			TEXT(R"({"blueprint": "BP_Door", "operations": [{"action": "connect", "source_node": "Nowhere", "source_pin": "then", "target_node": "K2Node_IfThenElse_0", "target_pin": "execute"}]})"),
			TEXT("Use describe_graph to see available node names"), TEXT("Use read_blueprint(mode=\"describe\") to see available node names")},
		{"edit_graph", &FOrlixAIModule::HandleEditGraph,
			TEXT(R"({"blueprint": "BP_Door", "operations": [{"action": "set_pin_default", "node": "K2Node_IfThenElse_0", "pin": "Nowhere", "value": "true"}]})"),
			TEXT("Use export_t3d to see exact pin names"), TEXT("Use read_blueprint(mode=\"t3d\") to see exact pin names")},
		{"layout_graph", &FOrlixAIModule::HandleLayoutGraph, TEXT(R"({"blueprint": "BP_Door", "graph": "EventGraph", "nodes": ["Nowhere"]})"),
			TEXT("Use describe_graph to see available node names"), TEXT("Use read_blueprint(mode=\"describe\") to see available node names")},
		{"export_t3d", &FOrlixAIModule::HandleExportT3D, TEXT(R"({"blueprint": "BP_Door", "graph": "NoSuchGraph"})"),
			TEXT("Read the blueprint with describe_graph to see available graphs"), TEXT("Read the blueprint with describe mode to see available graphs")},
		{"inject_t3d", &FOrlixAIModule::HandleInjectT3D,
			TEXT(R"({"blueprint": "BP_Door", "graph": "EventGraph", "t3d": "Begin Object Class=/Script/BlueprintGraph.K2Node_IfThenElse Name=\"Bad\"\n   CustomProperties Pin (PinId=LINK_A,PinName=\"\",PinType.PinCategory=\"exec\")\nEnd Object\n"})"),
			TEXT("Read a similar existing node with export_t3d to copy the exact pin format."),
			TEXT("Read a similar existing node with read_blueprint(mode='t3d') to copy the exact pin format.")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Route) + " " + TCHAR_TO_UTF8(Case.Body));
		// Posts directly instead of using Call, because ReplyStrings wants the raw text. It
		// searches the whole reply, so an agent-only name is found in a message as well as in a
		// suggestion.
		const FLoopbackReply Reply = Client.Post(std::string("/api/v1/") + Case.Route, TCHAR_TO_UTF8(Case.Body), {{"X-Orlix-Token", GraphToolToken}});
		const TArray<FString> RouteStrings = ReplyStrings(UTF8_TO_TCHAR(Reply.Body.c_str()));
		EXPECT_TRUE(HasString(RouteStrings, Case.ForRoute)) << Reply.Body;
		for (const TCHAR* Name : AgentOnlyNames)
		{
			// Here a partial match is enough to fail, unlike in HasString, because the name may
			// stand inside a sentence: "read_blueprint" is found in "Use
			// read_blueprint(mode=\"t3d\") to see exact pin names".
			EXPECT_FALSE(RouteStrings.ContainsByPredicate([Name](const FString& String) { return String.Contains(Name, ESearchCase::CaseSensitive); }))
				<< TCHAR_TO_UTF8(Name) << " in " << Reply.Body;
		}

		// The agent's call of the same handler, in process.
		TSharedPtr<FJsonObject> Args;
		// The in-process call takes parsed arguments, so the body the route received as text is
		// parsed here first. ASSERT ends the test when that fails, before the handler is given
		// unset arguments.
		ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(Case.Body)), Args));
		const FString AgentReply = FOrlixAIModule::Get().ExecuteHandlerDirect(Case.Handler, Args);
		EXPECT_TRUE(HasString(ReplyStrings(AgentReply), Case.ForAgent)) << TCHAR_TO_UTF8(*AgentReply);
	}
}
