/*
 * Sends requests at, just over and far over the caps to the running tool server and checks that
 * they are refused early, leave the project unchanged and get short replies. The helpers at the
 * top build long JSON lists as text; the fixture posts them and reads the envelope back. List and
 * string caps refuse the whole call with a top-level error, while the widget tree's caps refuse a
 * single operation inside an otherwise answered call. The later tests follow long request values
 * into replies and compile messages, where they must be cut after 160 characters. The last test
 * needs no server and calls the message quoting directly.
 */
#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "Editor/Transactor.h"
#include "Logging/TokenizedMessage.h"
#include "Misc/FileHelper.h"
#include "SampleProjectToolTest.h"
#include "Server/OrlixAIRequestLimits.h"
#include "WidgetBlueprint.h"
#include <functional>
#include <map>
#include <string>
#include <vector>

// The caps of the tools that take lists and the size of batch replies, through the real tool server, on a copy of
// the sample project.
namespace
{
	/** The text as UTF-8, for case-sensitive comparisons. */
	std::string Utf8(const FString& Text)
	{
		// FString's own == ignores case, which would let a wrongly spelled code or message pass.
		// The returned string is a copy, so it outlasts the macro's temporary buffer.
		return TCHAR_TO_UTF8(*Text);
	}

	/** Count entries made by Make, joined with commas. */
	std::string Repeat(int Count, const std::function<std::string(int)>& Make, const char* Separator = ",")
	{
		std::string Text;
		for (int Index = 0; Index < Count; ++Index)
		{
			// The separator goes before each entry but the first, so no comma trails, which JSON
			// would not accept.
			Text += (Index == 0 ? "" : Separator) + Make(Index);
		}
		return Text;
	}

	// Adds raw posting, envelope parsing and a snapshot of the Content folder to the sample
	// project fixture, whose Client, Token and Project it uses.
	class RequestLimitsTest : public FSampleProjectToolTest
	{
	protected:
		/** The raw reply of a tool route, to measure it. */
		FLoopbackReply Post(const std::string& Tool, const std::string& Body) const { return Client.Post("/api/v1/" + Tool, Body, {{"X-Orlix-Token", Token}}); }

		static TSharedPtr<FJsonObject> Parse(const std::string& Body)
		{
			TSharedPtr<FJsonObject> Envelope;
			// Reports a body that is not JSON with at most 400 bytes of it, since some bodies here
			// could be very long.
			EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Body.c_str()))), Envelope)) << Body.substr(0, 400);
			// An empty object stands in for an unreadable reply, so callers can go on to look up
			// fields without a null check; the failure is already recorded above.
			return Envelope.IsValid() ? Envelope : MakeShared<FJsonObject>();
		}

		/** Every file of the project's Content folder with its bytes. */
		std::map<std::string, std::string> ContentFiles() const
		{
			std::map<std::string, std::string> Files;
			// Goes through subfolders too, as the assets lie in folders such as Blueprints,
			// Characters and UI.
			for (const auto& Entry : std::filesystem::recursive_directory_iterator(TCHAR_TO_UTF8(*Project.GetContentDir())))
			{
				if (Entry.is_regular_file())
				{
					FString Text;
					FFileHelper::LoadFileToString(Text, UTF8_TO_TCHAR(Entry.path().c_str()));
					// Keyed by path, so a file that was added or removed makes two snapshots
					// differ whatever the files hold.
					Files[Entry.path().string()] = TCHAR_TO_UTF8(*Text);
				}
			}
			return Files;
		}
	};

	std::string Operations(int Count, const std::function<std::string(int)>& Make)
	{
		// Make gets the zero-based index, so a list of 2001 entries runs from 0 to 2000.
		return "[" + Repeat(Count, Make) + "]";
	}

	std::string AddVariables(int Count)
	{
		// The names differ by index and share the prefix "Capped", which the check after the
		// reload looks for to find a variable that slipped through.
		return Operations(Count, [](int Index) { return R"({"action":"add_variable","name":"Capped)" + std::to_string(Index) + R"(","type":"int"})"; });
	}

	/** Params named parameters of type int. */
	std::string Parameters(int Count)
	{
		return "[" + Repeat(Count, [](int Index) { return R"({"name":"In)" + std::to_string(Index) + R"(","type":"int"})"; }) + "]";
	}

	/** Node text of Count reroute nodes, escaped for a JSON string. */
	std::string Knots(int Count)
	{
		// Joined with nothing, as each block already ends in its own line break. The quotes and
		// line breaks are escaped twice, once for C++ and once for the JSON string the text is put
		// into.
		return Repeat(
			Count,
			[](int Index) {
				return "Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\\\"CappedKnot_" + std::to_string(Index) + "\\\"\\n   NodePosX=" + std::to_string(Index * 40)
					+ "\\nEnd Object\\n";
			},
			"");
	}

	/** The widget operations of a chain of vertical boxes Level1 .. LevelCount below the root canvas. */
	std::string BoxChain(int Count)
	{
		// Level counts from 0 but the names count from 1: index 0 adds Level1 below RootCanvas,
		// index 1 adds Level2 below Level1. Each parent comes before its child, because an
		// operation can only name a widget that is already there. The result has no brackets, so a
		// caller can put more operations behind it.
		return Repeat(Count, [](int Level) {
			const std::string Parent = Level == 0 ? "RootCanvas" : "Level" + std::to_string(Level);
			return R"({"action":"add_widget","class":"VerticalBox","name":"Level)" + std::to_string(Level + 1) + R"(","parent":")" + Parent + "\"}";
		});
	}
}

// Each list is exactly one over its cap, or over a sum, so a cap that is off by one shows up. The
// whole call must be refused, even where earlier operations in it are valid.
TEST_F(RequestLimitsTest, EveryListOneOverItsCapIsRefusedBeforeAnythingChanges)
{
	const char* const Hero = R"("blueprint":"/Game/Blueprints/BP_Hero")";
	// Three cases test more than one list's length. The valid add_variable named Before stands
	// ahead of a function with 101 inputs, to show that nothing runs before the counting is done.
	// 201 add_function operations stay far below 2000 but pass the cap of 200 for operations other
	// than add_variable and get_class_default. Eleven functions with 100 inputs each keep both the
	// cap per list and the cap on operations, yet their sum, 1100, passes the 1000 a call may
	// hold.
	const struct
	{
		const char* Reason;
		const char* Tool;
		std::string Body;
		// TOO_MANY_OPERATIONS is for the 'operations' list itself; lists inside an operation and
		// lists of other names give TOO_MANY_ENTRIES.
		const TCHAR* Code;
		// Compared in full, as it must name the list, the count that was found and the cap.
		const TCHAR* Message;
	} Cases[] = {
		{"manage_blueprint operations", "manage_blueprint", std::string("{") + Hero + R"(,"operations":)" + AddVariables(2001) + "}", TEXT("TOO_MANY_OPERATIONS"),
			TEXT("'operations' holds 2001 entries; one call runs at most 2000")},
		{"a function's inputs, after an operation that would change the Blueprint", "manage_blueprint",
			std::string("{") + Hero + R"(,"operations":[{"action":"add_variable","name":"Before","type":"int"},{"action":"add_function","name":"Wide","inputs":)" + Parameters(101)
				+ "}]}",
			TEXT("TOO_MANY_ENTRIES"), TEXT("'inputs' holds 101 entries; one call runs at most 100")},
		{"a function's outputs", "manage_blueprint",
			std::string("{") + Hero + R"(,"operations":[{"action":"add_function","name":"Wide","outputs":)" + Parameters(101) + "}]}", TEXT("TOO_MANY_ENTRIES"),
			TEXT("'outputs' holds 101 entries; one call runs at most 100")},
		{"a custom event's params", "manage_blueprint",
			std::string("{") + Hero + R"(,"operations":[{"action":"add_custom_event","name":"Wide","params":)" + Parameters(101) + "}]}", TEXT("TOO_MANY_ENTRIES"),
			TEXT("'params' holds 101 entries; one call runs at most 100")},
		{"operations that rebuild the classes", "manage_blueprint",
			std::string("{") + Hero + R"(,"operations":)"
				+ Operations(201, [](int Index) { return R"({"action":"add_function","name":"Capped)" + std::to_string(Index) + "\"}"; }) + "}",
			TEXT("TOO_MANY_OPERATIONS"), TEXT("'operations' holds 201 operations other than add_variable and get_class_default; one call runs at most 200")},
		{"the parameters of all operations together", "manage_blueprint",
			std::string("{") + Hero + R"(,"operations":)"
				+ Operations(11, [](int Index) { return R"({"action":"add_function","name":"Capped)" + std::to_string(Index) + R"(","inputs":)" + Parameters(100) + "}"; })
				+ "}",
			TEXT("TOO_MANY_ENTRIES"), TEXT("'inputs, outputs and params' holds 1100 entries; one call runs at most 1000")},
		{"manage_components operations", "manage_components",
			std::string("{") + Hero + R"(,"operations":)"
				+ Operations(2001, [](int Index) { return R"({"action":"add_component","class":"SceneComponent","name":"Capped)" + std::to_string(Index) + "\"}"; }) + "}",
			TEXT("TOO_MANY_OPERATIONS"), TEXT("'operations' holds 2001 entries; one call runs at most 2000")},
		{"edit_graph operations", "edit_graph",
			std::string("{") + Hero + R"(,"graph":"EventGraph","operations":)"
				+ Operations(2001, [](int) { return R"({"action":"delete_node","node":"K2Node_CallFunction_2"})"; }) + "}",
			TEXT("TOO_MANY_OPERATIONS"), TEXT("'operations' holds 2001 entries; one call runs at most 2000")},
		{"manage_state_machine operations", "manage_state_machine",
			R"({"blueprint":"/Game/Characters/ABP_Hero","state_machine":"AnimGraph/Locomotion","operations":)"
				+ Operations(1001, [](int Index) { return R"({"action":"add_state","name":"Capped)" + std::to_string(Index) + "\"}"; }) + "}",
			TEXT("TOO_MANY_OPERATIONS"), TEXT("'operations' holds 1001 entries; one call runs at most 1000")},
		{"the states of one alias", "manage_state_machine",
			R"({"blueprint":"/Game/Characters/ABP_Hero","state_machine":"AnimGraph/Locomotion","operations":[{"action":"add_state","name":"Capped"},)"
				+ std::string(R"({"action":"add_state_alias","name":"CappedAlias","aliased_states":[)") + Repeat(2001, [](int) { return std::string("\"Idle\""); }) + "]}]}",
			TEXT("TOO_MANY_ENTRIES"), TEXT("'aliased_states' holds 2001 entries; one call runs at most 2000")},
		{"manage_animation operations", "manage_animation",
			R"({"asset":"/Game/Characters/Animations/A_Walk.A_Walk","operations":)"
				+ Operations(2001, [](int Index) { return R"({"action":"add_notify","name":"Capped)" + std::to_string(Index) + R"(","time":0.1})"; }) + "}",
			TEXT("TOO_MANY_OPERATIONS"), TEXT("'operations' holds 2001 entries; one call runs at most 2000")},
		{"edit_material operations", "edit_material",
			R"({"material":"/Game/Materials/M_Rock","operations":)"
				+ Operations(2001, [](int) { return R"({"action":"delete_node","node":"MaterialExpressionConstant_1"})"; }) + "}",
			TEXT("TOO_MANY_OPERATIONS"), TEXT("'operations' holds 2001 entries; one call runs at most 2000")},
		{"set_material_instance_parameter parameters", "set_material_instance_parameter",
			R"({"instance":"/Game/Materials/MI_Rock_Dark","parameters":)"
				+ Operations(2001, [](int) { return R"({"type":"scalar","name":"Brightness","value":7})"; }) + "}",
			TEXT("TOO_MANY_ENTRIES"), TEXT("'parameters' holds 2001 entries; one call runs at most 2000")},
		{"edit_widget operations", "edit_widget",
			R"({"widget":"/Game/UI/WBP_HUD","operations":)"
				+ Operations(2001, [](int Index) { return R"({"action":"add_widget","class":"TextBlock","name":"Capped)" + std::to_string(Index) + R"(","parent":"RootCanvas"})"; })
				+ "}",
			TEXT("TOO_MANY_OPERATIONS"), TEXT("'operations' holds 2001 entries; one call runs at most 2000")},
		{"a structure's fields", "create_asset",
			R"({"asset_type":"UserDefinedStruct","name":"S_Capped","path":"/Game/Data","fields":)" + Parameters(1001) + "}", TEXT("TOO_MANY_ENTRIES"),
			TEXT("'fields' holds 1001 entries; one call runs at most 1000")},
		{"an enumeration's entries", "create_asset",
			R"({"asset_type":"UserDefinedEnum","name":"E_Capped","path":"/Game/Data","entries":[)"
				+ Repeat(1001, [](int Index) { return "\"Entry" + std::to_string(Index) + "\""; }) + "]}",
			TEXT("TOO_MANY_ENTRIES"), TEXT("'entries' holds 1001 entries; one call runs at most 1000")},
		{"nodes of node text", "inject_t3d", std::string("{") + Hero + R"(,"graph":"EventGraph","t3d":")" + Knots(2001) + "\"}", TEXT("TOO_MANY_ENTRIES"),
			TEXT("'t3d' holds 2001 node blocks; one call runs at most 2000")},
		{"node names to read", "export_t3d",
			std::string("{") + Hero + R"(,"graph":"EventGraph","nodes":[)" + Repeat(2001, [](int) { return std::string("\"K2Node_CallFunction_2\""); }) + "]}",
			TEXT("TOO_MANY_ENTRIES"), TEXT("'nodes' holds 2001 entries; one call runs at most 2000")},
		{"node names to lay out", "layout_graph",
			std::string("{") + Hero + R"(,"graph":"EventGraph","nodes":[)" + Repeat(2001, [](int) { return std::string("\"K2Node_CallFunction_2\""); }) + "]}",
			TEXT("TOO_MANY_ENTRIES"), TEXT("'nodes' holds 2001 entries; one call runs at most 2000")},
	};
	// Taken once before the loop, so the comparison after it covers the refused calls together.
	const std::map<std::string, std::string> Before = ContentFiles();
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const FLoopbackReply Reply = Post(Case.Tool, Case.Body);
		// A refusal is an ordinary reply with status 200; the failure is in its body. Another
		// status would mean that the request never got as far as the caps.
		ASSERT_EQ(Reply.Status, 200);
		const TSharedPtr<FJsonObject> Envelope = Parse(Reply.Body);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject>* Error = nullptr;
		ASSERT_TRUE(Envelope->TryGetObjectField(TEXT("error"), Error)) << Reply.Body.substr(0, 400);
		EXPECT_EQ(Utf8((*Error)->GetStringField(TEXT("error_code"))), Utf8(Case.Code));
		EXPECT_EQ(Utf8((*Error)->GetStringField(TEXT("message"))), Utf8(Case.Message));
		// An edit that was begun and then taken back could leave the files alone and still put an
		// entry in the editor's undo queue.
		EXPECT_EQ(GEditor->Trans->GetQueueLength(), 0) << "no undo step was recorded";
	}
	// EXPECT_TRUE on the comparison and not EXPECT_EQ, which would print the content of both
	// folders on a failure.
	EXPECT_TRUE(ContentFiles() == Before) << "no asset was saved or made";

	// A reload reads what is on disk: the refused batches left the Blueprint and the widget as they were.
	const UBlueprint* Reloaded = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
	ASSERT_NE(Reloaded, nullptr);
	// Looks for both kinds of leftover: variables of the oversized list, by their prefix, and the
	// one named Before from the case with the wide function.
	for (const FBPVariableDescription& Variable : Reloaded->NewVariables)
	{
		EXPECT_FALSE(Variable.VarName.ToString().StartsWith(TEXT("Capped"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Variable.VarName.ToString());
		EXPECT_NE(Utf8(Variable.VarName.ToString()), "Before");
	}
	const UWidgetBlueprint* Hud = LoadObject<UWidgetBlueprint>(nullptr, TEXT("/Game/UI/WBP_HUD.WBP_HUD"));
	ASSERT_NE(Hud, nullptr);
	// Capped0 is the first widget the refused edit_widget list would have added, so it would be
	// there had even one operation run.
	EXPECT_EQ(Hud->WidgetTree->FindWidget(FName(TEXT("Capped0"))), nullptr);
}

// Fills the tree to exactly its limits, tries to go one past them in five ways, and then reads the
// saved file back.
TEST_F(RequestLimitsTest, AWidgetTreeKeepsItsDepthAndChildrenCapsAndTheSavedTreeReloads)
{
	// Level1 .. Level99 below the root canvas and Bottom below Level99: Bottom sits 100 levels deep, the most a tree
	// keeps; Side hangs below Level10. Pair (with one child) stands beside them; Wide takes as many children as one
	// panel holds.
	const std::string Build = R"({"widget":"/Game/UI/WBP_HUD","operations":[)" + BoxChain(99)
		+ R"(,{"action":"add_widget","class":"VerticalBox","name":"Bottom","parent":"Level99"},{"action":"add_widget","class":"VerticalBox","name":"Side","parent":"Level10"},)"
		+ R"({"action":"add_widget","class":"VerticalBox","name":"Pair","parent":"RootCanvas"},{"action":"add_widget","class":"TextBlock","name":"PairChild","parent":"Pair"},)"
		+ R"({"action":"add_widget","class":"VerticalBox","name":"Wide","parent":"RootCanvas"},)"
		+ Repeat(1000, [](int Index) { return R"({"action":"add_widget","class":"TextBlock","name":"Item)" + std::to_string(Index) + R"(","parent":"Wide"})"; }) + "]}";
	const TSharedPtr<FJsonObject> Built = Parse(Post("edit_widget", Build).Body);
	ASSERT_TRUE(Built->GetBoolField(TEXT("success")));
	// The success flag alone is not enough: single operations can fail within a call that
	// succeeds. Any failure here would leave the tree short of its limits and make the refusals
	// below meaningless.
	EXPECT_EQ(Built->GetObjectField(TEXT("data"))->GetNumberField(TEXT("operations_failed")), 0);

	// Depth counts from the root canvas at 0, so Level99 sits at 99 and Bottom at 100. Pair under
	// Level99 would itself fit at 100, but its child would land at 101, so a move has to be judged
	// by the deepest widget it carries. Side sits at 11; Level11 moved below it would go from 11
	// to 12 and push Bottom from 100 to 101. Wide holds Item0 to Item999, so Item1000 and
	// PairChild would each be the 1001st child.
	const struct
	{
		const char* Reason;
		std::string Operation;
		const TCHAR* Code;
		const TCHAR* Message;
		const TCHAR* Widget;
		// The parent the widget must still have after the refusal, or null if the widget must not
		// exist at all because the operation would have added it.
		const TCHAR* ParentAfter;
	} Refusals[] = {
		{"a child 101 levels deep", R"({"action":"add_widget","class":"TextBlock","name":"Below","parent":"Bottom"})", TEXT("WIDGET_TREE_TOO_DEEP"),
			TEXT("a widget would sit 101 levels below the root of the tree; a tree is at most 100 levels deep"), TEXT("Below"), nullptr},
		{"a panel moved so that its child would sit 101 deep", R"({"action":"reparent_widget","name":"Pair","new_parent":"Level99"})", TEXT("WIDGET_TREE_TOO_DEEP"),
			TEXT("a widget would sit 101 levels below the root of the tree; a tree is at most 100 levels deep"), TEXT("Pair"), TEXT("RootCanvas")},
		{"a chain moved one level further down", R"({"action":"reparent_widget","name":"Level11","new_parent":"Side"})", TEXT("WIDGET_TREE_TOO_DEEP"),
			TEXT("a widget would sit 101 levels below the root of the tree; a tree is at most 100 levels deep"), TEXT("Level11"), TEXT("Level10")},
		{"a full panel's new child", R"({"action":"add_widget","class":"TextBlock","name":"Item1000","parent":"Wide"})", TEXT("TOO_MANY_CHILDREN"),
			TEXT("'Wide' already holds 1000 children, the most one panel takes"), TEXT("Item1000"), nullptr},
		{"a widget moved into a full panel", R"({"action":"reparent_widget","name":"PairChild","new_parent":"Wide"})", TEXT("TOO_MANY_CHILDREN"),
			TEXT("'Wide' already holds 1000 children, the most one panel takes"), TEXT("PairChild"), TEXT("Pair")},
	};
	for (const auto& Refusal : Refusals)
	{
		SCOPED_TRACE(Refusal.Reason);
		// One operation per call, so each refusal meets the same full tree and gives a single
		// result.
		const TSharedPtr<FJsonObject> Envelope = Parse(Post("edit_widget", R"({"widget":"/Game/UI/WBP_HUD","operations":[)" + Refusal.Operation + "]}").Body);
		// These caps depend on the tree as it stands, so the refusal appears as the operation's
		// own result under "data" and not as a top-level error like that of an oversized list.
		const TArray<TSharedPtr<FJsonValue>>& Results = Envelope->GetObjectField(TEXT("data"))->GetArrayField(TEXT("results"));
		ASSERT_EQ(Results.Num(), 1);
		EXPECT_EQ(Utf8(Results[0]->AsObject()->GetStringField(TEXT("error_code"))), Utf8(Refusal.Code));
		EXPECT_EQ(Utf8(Results[0]->AsObject()->GetStringField(TEXT("message"))), Utf8(Refusal.Message));
		// Looked up again after each call, so the check sees the tree as that call left it.
		const UWidgetBlueprint* Hud = LoadObject<UWidgetBlueprint>(nullptr, TEXT("/Game/UI/WBP_HUD.WBP_HUD"));
		const UWidget* Widget = Hud->WidgetTree->FindWidget(FName(Refusal.Widget));
		if (!Refusal.ParentAfter)
		{
			EXPECT_EQ(Widget, nullptr) << "nothing was added";
		}
		else
		{
			ASSERT_NE(Widget, nullptr);
			EXPECT_EQ(Utf8(Widget->GetParent()->GetName()), Utf8(Refusal.ParentAfter)) << "nothing was moved";
		}
	}

	// Without unloading, the next load would hand back the object in memory and say nothing about
	// the saved file.
	UnloadTestPackage(TEXT("/Game/UI/WBP_HUD"));
	const UWidgetBlueprint* Saved = LoadObject<UWidgetBlueprint>(nullptr, TEXT("/Game/UI/WBP_HUD.WBP_HUD"));
	ASSERT_NE(Saved, nullptr);
	const UWidget* Bottom = Saved->WidgetTree->FindWidget(FName(TEXT("Bottom")));
	ASSERT_NE(Bottom, nullptr);
	int32 Depth = 0;
	// Counts the panels above Bottom: Level99 up to Level1 are 99, and the root canvas makes 100.
	for (const UPanelWidget* Parent = Bottom->GetParent(); Parent; Parent = Parent->GetParent())
	{
		++Depth;
	}
	EXPECT_EQ(Depth, 100);
	// Still 1000, so neither Item1000 nor PairChild got in, and the full panel survived saving and
	// loading.
	EXPECT_EQ(Cast<UPanelWidget>(Saved->WidgetTree->FindWidget(FName(TEXT("Wide"))))->GetChildrenCount(), 1000);
	EXPECT_EQ(Saved->WidgetTree->FindWidget(FName(TEXT("Below"))), nullptr);
}

// Two bodies per tool, both close to 1 MiB: one with far too many entries, refused as a whole, and
// one with as many entries as the cap allows, each of them useless. Neither may lead to a long
// reply.
TEST_F(RequestLimitsTest, AOneMebibyteBodyOfSmallJunkOperationsGetsABoundedReplyFromEveryBatchTool)
{
	const struct
	{
		const char* Tool;
		std::string Head;
		// The reply's member that lists the results. It differs by tool: edit_material answers
		// under "operations" and set_material_instance_parameter under "parameters".
		const TCHAR* ResultsField;
		// The most entries one call of the tool runs, which sets the size of the second body.
		int Cap;
	} Tools[] = {
		{"manage_blueprint", R"("blueprint":"/Game/Blueprints/BP_Hero")", TEXT("results"), 2000},
		{"manage_components", R"("blueprint":"/Game/Blueprints/BP_Hero")", TEXT("results"), 2000},
		{"edit_graph", R"("blueprint":"/Game/Blueprints/BP_Hero","graph":"EventGraph")", TEXT("results"), 2000},
		{"manage_state_machine", R"("blueprint":"/Game/Characters/ABP_Hero","state_machine":"AnimGraph/Locomotion")", TEXT("results"), 1000},
		{"manage_animation", R"("asset":"/Game/Characters/Animations/A_Walk.A_Walk")", TEXT("results"), 2000},
		{"edit_material", R"("material":"/Game/Materials/M_Rock")", TEXT("operations"), 2000},
		{"edit_widget", R"("widget":"/Game/UI/WBP_HUD")", TEXT("results"), 2000},
		{"set_material_instance_parameter", R"("instance":"/Game/Materials/MI_Rock_Dark")", TEXT("parameters"), 2000},
	};
	for (const auto& Tool : Tools)
	{
		// Two values per operation, long enough that the cap's count of operations nearly fills the body cap.
		const std::string LongAction(460000 / Tool.Cap, 'x');
		SCOPED_TRACE(Tool.Tool);
		// The name of the list in the request. It cannot be taken from ResultsField directly,
		// since edit_material answers under "operations" but the tools that answer under "results"
		// also take "operations".
		const std::string ListField = Utf8(Tool.ResultsField) == "parameters" ? "parameters" : "operations";
		// 520,000 zeros fill the body cap; refused whole, in a short reply.
		const std::string Zeros = "{" + Tool.Head + ",\"" + ListField + "\":[" + Repeat(520000, [](int) { return std::string("0"); }) + "]}";
		// 520,000 zeros and 519,999 commas make 1,039,999 bytes, which leaves room for the head. A
		// larger body would pass the body cap, and the test would no longer reach the list cap.
		ASSERT_LE(Zeros.size(), 1048576u);
		const FLoopbackReply Refused = Post(Tool.Tool, Zeros);
		// A reply that listed or quoted the entries would be far longer than this.
		EXPECT_LT(Refused.Body.size(), 1000u);
		EXPECT_EQ(Utf8(Parse(Refused.Body)->GetObjectField(TEXT("error"))->GetStringField(TEXT("error_code"))),
			ListField == "parameters" ? "TOO_MANY_ENTRIES" : "TOO_MANY_OPERATIONS");

		// As many operations as one call runs, each naming an unknown long action and type: nearly 1 MiB.
		const std::string Junk = "{" + Tool.Head + ",\"" + ListField + "\":["
			+ Repeat(Tool.Cap, [&LongAction](int) { return R"({"action":")" + LongAction + R"(","type":")" + LongAction + R"(","name":"n"})"; }) + "]}";
		// With a cap of 2000 each long value has 460000 / 2000 = 230 characters, so two per entry
		// and about 35 characters of JSON around them give some 990,000 bytes. With a cap of 1000
		// the values have 460 characters and the body comes to about 955,000 bytes.
		ASSERT_LE(Junk.size(), 1048576u);
		const FLoopbackReply Reply = Post(Tool.Tool, Junk);
		EXPECT_LT(Reply.Body.size(), 200000u) << "the reply does not grow with the request";
		const TSharedPtr<FJsonObject> Envelope = Parse(Reply.Body);
		const TSharedPtr<FJsonObject>* Data = nullptr;
		// The entries are junk but their number is allowed, so the call is answered with "data"
		// and the failures are listed inside it.
		ASSERT_TRUE(Envelope->TryGetObjectField(TEXT("data"), Data)) << Reply.Body.substr(0, 400);
		EXPECT_EQ((*Data)->GetArrayField(Tool.ResultsField).Num(), 100);
		// The rest is counted and not dropped in silence: for a cap of 2000 the reply lists 100
		// results and says that 1900 are not listed, for 1000 it says 900.
		EXPECT_EQ((*Data)->GetNumberField(FString(Tool.ResultsField) + TEXT("_not_listed")), Tool.Cap - 100);
		// The shortest long value has 230 characters, so the 161 searched for are always a true
		// part of it.
		EXPECT_EQ(Reply.Body.find(LongAction.substr(0, 161)), std::string::npos) << "no value is quoted past 160 characters";
	}
}

// Names and the like take 1024 characters, values and texts 65,536. The strings are placed at the
// top level, in operations, in a nested list and in a nested object, to show that the check
// reaches them there.
TEST_F(RequestLimitsTest, EveryStringOneOverItsCapIsRefusedBeforeAnyWorkAtAnyDepth)
{
	// One character over the cap for names, paths and queries.
	const std::string Word(1025, 'w');
	// One character over the cap for values and texts.
	const std::string Value(65537, 'v');
	const char* const Hero = R"("blueprint":"/Game/Blueprints/BP_Hero")";
	const struct
	{
		const char* Reason;
		const char* Tool;
		std::string Body;
		// The message starts with the path to the string, so a caller can find it in a long batch.
		// 'operations[1].value' is the second operation: the short value in the first is not to
		// blame. In the last case the string is an element of a list under "value" and gets the
		// value's cap of 65,536, not that of names. The query of 1,048,000 characters still fits a
		// 1 MiB body, so it is the string cap that refuses it.
		const TCHAR* Message;
	} Cases[] = {
		{"a search's query", "search_nodes", R"({"query":")" + std::string(1048000, 'q') + "\"}",
			TEXT("'query' holds 1048000 characters; a name, path, class, word, query or pattern takes at most 1024")},
		{"a Blueprint path", "compile", R"({"blueprint":")" + Word + "\"}", TEXT("'blueprint' holds 1025 characters; a name, path, class, word, query or pattern takes at most 1024")},
		{"a pin default inside an operation", "edit_graph",
			std::string("{") + Hero + R"(,"graph":"EventGraph","operations":[{"action":"set_pin_default","node":"K2Node_CallFunction_2","pin":"InString","value":"ok"},)"
				+ R"({"action":"set_pin_default","node":"K2Node_CallFunction_2","pin":"InString","value":")" + Value + "\"}]}",
			TEXT("'operations[1].value' holds 65537 characters; a value or text takes at most 65536")},
		{"a state named in a list", "manage_state_machine",
			R"({"blueprint":"/Game/Characters/ABP_Hero","state_machine":"AnimGraph/Locomotion","operations":[{"action":"add_state_alias","name":"A","aliased_states":["Idle",")"
				+ Word + "\"]}]}",
			TEXT("'operations[0].aliased_states[1]' holds 1025 characters; a name, path, class, word, query or pattern takes at most 1024")},
		{"a node named in an object", "insert_node",
			std::string("{") + Hero + R"(,"graph":"EventGraph","node":"K2Node_CallFunction","connect_from":{"node":")" + Word + R"(","pin":"then"}})",
			TEXT("'connect_from.node' holds 1025 characters; a name, path, class, word, query or pattern takes at most 1024")},
		{"a string inside a value takes a value's cap", "manage_blueprint",
			std::string("{") + Hero + R"(,"operations":[{"action":"set_class_default","property":"Tags","value":[")" + Value + "\"]}]}",
			TEXT("'operations[0].value[0]' holds 65537 characters; a value or text takes at most 65536")},
	};
	const std::map<std::string, std::string> Before = ContentFiles();
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const FLoopbackReply Reply = Post(Case.Tool, Case.Body);
		ASSERT_EQ(Reply.Status, 200);
		// The refusal gives the string's length and not its text, or the first case would get a
		// reply of about a megabyte.
		EXPECT_LT(Reply.Body.size(), 1000u);
		const TSharedPtr<FJsonObject> Envelope = Parse(Reply.Body);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject>* Error = nullptr;
		ASSERT_TRUE(Envelope->TryGetObjectField(TEXT("error"), Error)) << Reply.Body.substr(0, 400);
		EXPECT_EQ(Utf8((*Error)->GetStringField(TEXT("error_code"))), "STRING_TOO_LONG");
		EXPECT_EQ(Utf8((*Error)->GetStringField(TEXT("message"))), Utf8(Case.Message));
		EXPECT_EQ(GEditor->Trans->GetQueueLength(), 0) << "no undo step was recorded";
	}
	EXPECT_TRUE(ContentFiles() == Before) << "no asset was saved or made";

	// At the cap a string is taken, through the tool server and through the agent's in-process path alike.
	const FLoopbackReply AtCap = Post("search_nodes", R"({"query":")" + std::string(1024, 'q') + "\"}");
	EXPECT_TRUE(Parse(AtCap.Body)->GetBoolField(TEXT("success"))) << AtCap.Body.substr(0, 400);
	// 1024 and 1025 stand on either side of the cap, so the loop shows both that the longest
	// allowed query passes and that the next one does not.
	for (const int Length : {1024, 1025})
	{
		SCOPED_TRACE(Length);
		TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
		Args->SetStringField(TEXT("query"), FString::ChrN(Length, TEXT('q')));
		// Goes past HTTP and gets the reply as text. A cap that was checked just in the server's
		// request handling would be missed on this path.
		const FString Direct = FOrlixAIModule::Get().ExecuteHandlerDirect(&FOrlixAIModule::HandleSearchNodes, Args);
		// Compares two truths: the code must be there for 1025 and must be absent for 1024.
		EXPECT_EQ(Direct.Contains(TEXT("\"STRING_TOO_LONG\""), ESearchCase::CaseSensitive), Length > 1024) << TCHAR_TO_UTF8(*Direct.Left(400));
	}
}

TEST_F(RequestLimitsTest, NoReplyRepeatsMoreThanItsQuoteOfALongRequestValueOnSuccessOrError)
{
	// Each value is within its string cap, so the call runs; its reply quotes it, cut, and says how much was cut.
	const std::string Value = "1" + std::string(60000, 'v');
	// Holds no digit, unlike Value, which starts with "1"; it is given to NodePosX, where the case
	// needs a value the property does not take.
	const std::string Unreadable(60000, 'v');
	// 1000 characters, and 1002 with the "A." in front below: both within the 1024 a name may
	// have, so the calls get past the string cap.
	const std::string Name = "Long" + std::string(996, 'n');
	const std::string DottedName = "A." + Name;
	const struct
	{
		const char* Reason;
		const char* Tool;
		std::string Body;
		// Refers to one of the strings above, which therefore must be declared before the table
		// and live as long as it does.
		const std::string& Long;
	} Cases[] = {
		{"a pin's default, answered as its previous and new values", "edit_graph",
			R"({"blueprint":"/Game/Blueprints/BP_Hero","graph":"EventGraph","operations":[{"action":"set_pin_default","node":"K2Node_CallFunction_2","pin":"InString","value":")" + Value
				+ R"("},{"action":"set_pin_default","node":"K2Node_CallFunction_2","pin":"InString","value":"short"}]})",
			Value},
		{"a node property that does not take the value", "edit_graph",
			R"({"blueprint":"/Game/Blueprints/BP_Hero","graph":"EventGraph","operations":[{"action":"set_node_property","node":"K2Node_CallFunction_2","property":"NodePosX","value":")"
				+ Unreadable + R"("}]})",
			Unreadable},
		{"a class default", "manage_blueprint",
			R"({"blueprint":"/Game/Blueprints/BP_Hero","operations":[{"action":"set_class_default","property":"InitialLifeSpan","value":")" + Value + R"("}]})", Value},
		{"a widget's text, in the tree the reply shows", "edit_widget",
			R"({"widget":"/Game/UI/WBP_HUD","operations":[{"action":"set_widget_property","name":"HealthText","properties":{"Text":")" + Value + R"("}}]})", Value},
		{"a montage section's name", "manage_animation",
			R"({"asset":"/Game/Characters/Animations/AM_Hero_Dash.AM_Hero_Dash","operations":[{"action":"add_section","name":")" + Name + R"(","start_time":0}]})", Name},
		{"a state's refused name", "manage_state_machine",
			R"({"blueprint":"/Game/Characters/ABP_Hero","state_machine":"AnimGraph/Locomotion","operations":[{"action":"add_state","name":")" + DottedName + R"("}]})",
			DottedName},
		{"a material parameter's name", "create_material_expression",
			R"({"material":"/Game/Materials/M_Rock","node":"ScalarParameter","parameter_name":")" + Name + R"("})", Name},
	};
	// The first case sets the same pin twice, so the long value comes up once as the new value and
	// once as the previous one; both places have to cut it.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const FLoopbackReply Reply = Post(Case.Tool, Case.Body);
		ASSERT_EQ(Reply.Status, 200);
		// The quote is checked from both sides: its first 160 characters must be there, and the
		// first 161 must not.
		EXPECT_NE(Reply.Body.find(Case.Long.substr(0, 160)), std::string::npos) << "the value is quoted: " << Reply.Body.substr(0, 600);
		EXPECT_EQ(Reply.Body.find(Case.Long.substr(0, 161)), std::string::npos) << "no more than 160 characters of it";
		// The count is what is left after the quote: 60,001 - 160 = 59,841 for Value and 1000 -
		// 160 = 840 for Name.
		const std::string Cut = "... (" + std::to_string(Case.Long.size() - 160) + " more characters)";
		EXPECT_NE(Reply.Body.find(Cut), std::string::npos) << "the reply says how much was cut: " << Reply.Body.substr(0, 600);
	}
}

namespace
{
	/** Every string of Value, at any depth, in order. */
	void CollectStrings(const TSharedPtr<FJsonValue>& Value, TArray<FString>& Out)
	{
		// Calls itself for the elements of lists and the fields of objects, so strings are found
		// however deep they lie. Value must not be null, as it is used unchecked.
		switch (Value->Type)
		{
		case EJson::String:
			Out.Add(Value->AsString());
			break;
		case EJson::Array:
			for (const TSharedPtr<FJsonValue>& Element : Value->AsArray())
			{
				CollectStrings(Element, Out);
			}
			break;
		case EJson::Object:
			// Takes the values of the fields; the field names themselves are not collected.
			for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : Value->AsObject()->Values)
			{
				CollectStrings(Field.Value, Out);
			}
			break;
		// Numbers, booleans and null hold no text to check.
		default:
			break;
		}
	}
}

// Puts two expressions that do not parse into event graphs, then calls seven tools whose replies
// carry the compile messages. Each reply must hold the short message unchanged and the long one
// with both its quotes cut.
TEST_F(RequestLimitsTest, NoCompileMessageRepeatsMoreThanItsQuoteOfAnExpressionThatDoesNotParse)
{
	const FString Short = TEXT("(a");
	// Parsing stops after "a": the rest is the unhandled trailing text the parse error words in.
	const FString Long = TEXT("a)") + FString::ChrN(2499, TEXT('+')).Replace(TEXT("+"), TEXT("+b"));
	// The counts expected below depend on this length. The title is cut after 160 characters and
	// leaves 5000 - 160 = 4840. The second run starts behind the quote mark that closes the title,
	// so the 22 characters of ": Unhandled trailing '" belong to it: 22 + 138 characters of the
	// expression make 160. The trailing text is Long without its first character, 4999 characters,
	// so the run has 5021 and leaves 4861.
	ASSERT_EQ(Long.Len(), 5000);
	// Every 161 characters in a row of Long: it repeats "+b" from its third character on.
	const FString Windows[] = {Long.Left(161), Long.Mid(1, 161), Long.Mid(2, 161), Long.Mid(3, 161)};
	// The short message is the engine's; the long one quotes the title (the expression) and the run from the
	// quote mark that closes it to the one that closes the trailing text, each to 160 characters.
	const std::vector<std::string> Expected = {
		"PARSE ERROR in ' (a ': Missing ')' in group closing",
		Utf8(TEXT("PARSE ERROR in ' ") + Long.Left(160) + TEXT("... (4840 more characters) ': Unhandled trailing '") + Long.Mid(1, 138)
			+ TEXT("... (4861 more characters)' at the end of the expression")),
	};

	// In each Blueprint's event graph a new Math Expression node for each expression, set as the details panel sets it.
	const auto AddExpressions = [&](const TCHAR* Blueprint) {
		// Set anew for each expression, so the caller gets the reply to the second edit, made when
		// the graph holds both nodes and can report both messages.
		TSharedPtr<FJsonObject> Reply;
		for (const FString& Expression : {Short, Long})
		{
			const FString Insert = FString::Printf(TEXT(R"({"blueprint":"%s","graph":"EventGraph","node":"Add Math Expression..."})"), Blueprint);
			// The name of the new node is known only from the reply, and the edit below needs it
			// to address the node.
			const FString Node = Data("insert_node", Insert)->GetStringField(TEXT("node_name"));
			const TSharedRef<FJsonObject> Operation = MakeShared<FJsonObject>();
			Operation->SetStringField(TEXT("action"), TEXT("set_node_property"));
			Operation->SetStringField(TEXT("node"), Node);
			Operation->SetStringField(TEXT("property"), TEXT("Expression"));
			// Set as a field of an object and not pasted into a JSON text, so the writer takes
			// care of any escaping.
			Operation->SetStringField(TEXT("value"), Expression);
			const TSharedRef<FJsonObject> Edit = MakeShared<FJsonObject>();
			Edit->SetStringField(TEXT("blueprint"), Blueprint);
			Edit->SetStringField(TEXT("graph"), TEXT("EventGraph"));
			Edit->SetArrayField(TEXT("operations"), {MakeShared<FJsonValueObject>(Operation)});
			Reply = Call("edit_graph", ToText(Edit));
		}
		// The loop has run twice by now, so the reply is set and the conversion to a reference
		// holds.
		return Reply.ToSharedRef();
	};
	// Puts the long expression in as node text and so reaches the node by another way than
	// set_node_property.
	const auto InjectLong = [&] {
		const TSharedRef<FJsonObject> Inject = MakeShared<FJsonObject>();
		Inject->SetStringField(TEXT("blueprint"), TEXT("/Game/Blueprints/BP_Hero"));
		Inject->SetStringField(TEXT("graph"), TEXT("EventGraph"));
		Inject->SetStringField(TEXT("t3d"),
			TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_MathExpression Name=\"K2Node_MathExpression_9\"\n   Expression=\"") + Long + TEXT("\"\nEnd Object\n"));
		return Call("inject_t3d", ToText(Inject));
	};
	// The order matters: edit_graph comes first and puts the two nodes into BP_Hero, and
	// inject_t3d, compile, insert_node and manage_blueprint then find them there. The last two
	// cases work on other Blueprints and add the nodes themselves before their call.
	const struct
	{
		const char* Tool;
		// A function and not a finished reply, so the call is made when the loop reaches the case
		// and not while the table is built.
		std::function<TSharedRef<FJsonObject>()> Run;
	} Cases[] = {
		{"edit_graph", [&] { return AddExpressions(TEXT("/Game/Blueprints/BP_Hero")); }},
		// Its reply names the pasted node by its title, the expression too.
		{"inject_t3d", InjectLong},
		{"compile", [&] { return Call("compile", TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero"})")); }},
		{"insert_node", [&] { return Call("insert_node", TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero","graph":"EventGraph","node":"Print String"})")); }},
		{"manage_blueprint", [&] {
			 return Call("manage_blueprint", TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero","operations":[{"action":"add_variable","name":"Quoted","type":"int"}]})"));
		 }},
		{"manage_state_machine", [&] {
			 // The reply is dropped: this call is here for the two nodes it leaves in the graph.
			 AddExpressions(TEXT("/Game/Characters/ABP_Hero"));
			 // The action is unknown on purpose. The call changes no state machine but is still
			 // expected to answer with the compile messages.
			 return Call("manage_state_machine",
				 TEXT(R"({"blueprint":"/Game/Characters/ABP_Hero","state_machine":"AnimGraph/Locomotion","operations":[{"action":"frobnicate"}]})"));
		 }},
		{"edit_widget", [&] {
			 AddExpressions(TEXT("/Game/UI/WBP_HUD"));
			 // Again an unknown action, so the messages in the reply come from the nodes just
			 // added and not from a change to the widget.
			 return Call("edit_widget", TEXT(R"({"widget":"/Game/UI/WBP_HUD","operations":[{"action":"frobnicate"}]})"));
		 }},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Tool);
		const TSharedRef<FJsonObject> Envelope = Case.Run();
		// A compile error in the graph does not make the call itself fail, so success is expected
		// even with broken nodes. The test stops at the first failure, as later cases build on
		// earlier ones.
		ASSERT_TRUE(Envelope->GetBoolField(TEXT("success"))) << Utf8(ToText(Envelope).Left(600));
		// inject_t3d reads the pasted nodes back whole: that is what it is asked for.
		Envelope->GetObjectField(TEXT("data"))->RemoveField(TEXT("readback_t3d"));
		TArray<FString> Strings;
		CollectStrings(MakeShared<FJsonValueObject>(Envelope), Strings);
		std::vector<std::string> Messages;
		for (const FString& String : Strings)
		{
			// Picks the messages by how the engine's text begins, which leaves out other strings
			// of the reply, such as node titles.
			if (String.StartsWith(TEXT("PARSE ERROR"), ESearchCase::CaseSensitive))
			{
				Messages.push_back(Utf8(String));
			}
			// Checked on each string and not just on the messages, because a title or a property
			// value could repeat the expression as well.
			for (const FString& Window : Windows)
			{
				EXPECT_FALSE(String.Contains(Window, ESearchCase::CaseSensitive)) << Utf8(String.Left(400));
			}
		}
		// Exactly these two, in this order. That also holds after the injection has added a
		// further node with the long expression: its message is not expected a second time.
		EXPECT_EQ(Messages, Expected);
	}
}

namespace
{
	/** A token naming a node, a pin or another object, as the compiler's log makes one for "@@". */
	class FNamedToken : public IMessageToken
	{
	public:
		// CachedText is the base class's text, which a message shows for its token.
		explicit FNamedToken(const FString& Name) { CachedText = FText::FromString(Name); }
		// Any type other than plain text would mark the token as a name; this is the one for graph
		// objects.
		EMessageToken::Type GetType() const override { return EMessageToken::EdGraph; }
	};
}

// Builds messages token by token, without a compile, to check the cutting rules one at a time. The
// tool's own words stay; names and marked runs are what gets cut.
TEST(RequestLimitsQuoteMessageTest, ACompilerMessageQuotesItsLongNamesAndMarkedRunsAndKeepsItsOwnWords)
{
	// 300 characters, so a quote of 160 leaves 140 to be counted.
	const FString Value = FString::ChrN(300, TEXT('v'));
	// A run holding quote marks of its own is still one run, from the text's first mark to its last.
	const FString Quoting = FString::ChrN(100, TEXT('\'')).Replace(TEXT("'"), TEXT("b'"));
	// 800 characters, five times the quote's length, but without a quote mark or bracket. Nothing
	// marks them as a quoted value, so they must stay whole.
	const FString Words = FString::ChrN(100, TEXT('w')).Replace(TEXT("w"), TEXT("no mark "));
	// The runs of 160 and 161 characters stand on either side of the limit. The longer one loses a
	// single character and gets "... (1 more characters)", which makes the message longer than
	// before: the rule is a strict limit on the quote and not a way to save space. Quoting has 200
	// characters and holds 100 quote marks; if the run ended at the next mark it would look short
	// and never be cut.
	const struct
	{
		const char* Why;
		// True makes the token a name, which is cut as a whole; false makes it message text, in
		// which just a marked run is cut.
		TArray<TPair<bool, FString>> Tokens;
		// Tokens are joined with a space, which is why the title stands as ' (a ' with a space
		// inside each quote mark.
		FString Expected;
	} Cases[] = {
		{"a short message is the engine's text", {{false, TEXT("PARSE ERROR in '")}, {true, TEXT("(a")}, {false, TEXT("': Missing ')' in group closing")}},
			TEXT("PARSE ERROR in ' (a ': Missing ')' in group closing")},
		{"a long name", {{true, Value}, {false, TEXT("has no value")}}, Value.Left(160) + TEXT("... (140 more characters) has no value")},
		{"a run of 160 characters stays whole", {{false, TEXT("Missing '") + Value.Left(160) + TEXT("' in group")}},
			TEXT("Missing '") + Value.Left(160) + TEXT("' in group")},
		{"a run of 161 characters", {{false, TEXT("Missing '") + Value.Left(161) + TEXT("' in group")}},
			TEXT("Missing '") + Value.Left(160) + TEXT("... (1 more characters)' in group")},
		{"a quoted run holding quote marks", {{false, TEXT("Unhandled trailing '") + Quoting + TEXT("' at the end of the expression")}},
			TEXT("Unhandled trailing '") + Quoting.Left(160) + TEXT("... (40 more characters)' at the end of the expression")},
		{"a bracketed run", {{false, TEXT("Unterminated quoted string (") + Value + TEXT(")")}},
			TEXT("Unterminated quoted string (") + Value.Left(160) + TEXT("... (140 more characters))")},
		{"long words without marks", {{false, Words}}, Words},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedRef<FTokenizedMessage> Message = FTokenizedMessage::Create(EMessageSeverity::Error);
		for (const TPair<bool, FString>& Token : Case.Tokens)
		{
			// The cast gives both branches a common token type, which the conditional expression
			// needs.
			Message->AddToken(Token.Key ? StaticCastSharedRef<IMessageToken>(MakeShared<FNamedToken>(Token.Value)) : FTextToken::Create(FText::FromString(Token.Value)));
		}
		EXPECT_EQ(Utf8(OrlixAIRequestLimits::QuoteMessage(*Message)), Utf8(Case.Expected));
	}
}
