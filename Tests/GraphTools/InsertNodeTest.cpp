/*
 * These tests send JSON requests to the insert_node handler, mostly through Data for a request
 * that should succeed and Error for one that should be refused, and compare the reply with the
 * state of the graph. Many then unload the Blueprint's package and fetch its graph again, so that
 * the saved file is checked and not just the objects in memory. The tests share a fixture that
 * finds graphs and nodes by name; the editor's undo buffer and the module's diff session carry
 * state between requests. Because an insertion is saved, a table whose cases must not see each
 * other's nodes unloads the package and copies the sample file back after each case.
 */
#include "AnimGraphNode_Base.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimSequence.h"
#include "Animation/Skeleton.h"
#include "Components/ActorComponent.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "Editor/TransBuffer.h"
#include "GameFramework/Actor.h"
#include "GameThreadPump.h"
#include "K2Node_CallFunction.h"
#include "K2Node_Event.h"
#include "K2Node_Select.h"
#include "K2Node_Variable.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "OrlixAILayout.h"
#include "OrlixAIUtils.h"
#include "UObject/UnrealType.h"
#include "SampleProjectToolTest.h"
#include "StringPrinters.h"
#include <atomic>
#include <thread>

// insert_node on copies of the sample project's Blueprints, through the real route.
namespace
{
	// The graph getters look the graph up anew on each call, so a call after UnloadTestPackage
	// gives the newly loaded graph. Graph and node pointers taken before an unload must not be
	// used after it; the tests carry names, GUIDs and positions across instead.
	class InsertNodeTest : public FSampleProjectToolTest
	{
	protected:
		/** The node of the Blueprint's graph named Name, or null. */
		static UEdGraphNode* FindNode(const UEdGraph* Graph, const FString& Name)
		{
			for (UEdGraphNode* Node : Graph->Nodes)
			{
				// FString's == ignores letter case, so a lookup here does not prove how a name is
				// capitalised. Null entries in Nodes are passed over.
				if (Node && Node->GetName() == Name)
				{
					return Node;
				}
			}
			// A null result also serves as a check: after an undo, it shows that the inserted node
			// is gone.
			return nullptr;
		}

		// Takes a snapshot by value, keyed by node name, so it stays as it was while the nodes
		// themselves move. FindRef on it gives a default point for a name it does not hold, so
		// compare only names known to be in the snapshot.
		static TMap<FString, FIntPoint> Positions(const UEdGraph* Graph)
		{
			TMap<FString, FIntPoint> Out;
			for (const UEdGraphNode* Node : Graph->Nodes)
			{
				Out.Add(Node->GetName(), FIntPoint(Node->NodePosX, Node->NodePosY));
			}
			return Out;
		}

		// Gives null when the Blueprint or its EventGraph cannot be found. Several tests keep the
		// returned pointer over a request and look for the new node through it, which works
		// because the handler edits the Blueprint that is already loaded.
		UEdGraph* DoorGraph() const
		{
			UBlueprint* Door = LoadSample(TEXT("/Game/Blueprints/BP_Door.BP_Door"));
			return Door ? OrlixAIUtils::FindGraph(Door, TEXT("EventGraph")) : nullptr;
		}

		// The counterpart of DoorGraph for the animation cases, with the same null result on
		// failure. It goes through FindAnimGraph and not through a lookup by name.
		UEdGraph* HeroAnimGraph() const
		{
			UBlueprint* Hero = LoadSample(TEXT("/Game/Characters/ABP_Hero.ABP_Hero"));
			return Hero ? OrlixAIUtils::FindAnimGraph(Hero) : nullptr;
		}
	};
}

// Each refusal is checked for its code, its full message and its suggestions. The node counts and
// the undo buffer are then checked once for all cases together, so a change made by any one of
// them would show.
TEST_F(InsertNodeTest, BadRequestsAreRefusedBeforeAnythingIsLookedUpOrChanged)
{
	const TArray<FString> None;
	const TArray<FString> MissingField = {TEXT("Check the required fields in the tool schema")};
	// At 10,000 characters this is far over the limit of 1024 that the expected message quotes.
	// The message gives the length and not the name itself.
	const FString LongName = FString::ChrN(10000, TEXT('x'));
	// Body is the whole request text, so a row can hold something that is not a JSON object at
	// all. Rows written without Printf send "%s" as it stands: the node name Zz %s \"q\" (x is
	// unescaped by the JSON parser and must come back in the message as Zz %s "q" (x. Reason
	// appears only in the trace of a failing case.
	const struct
	{
		FString Body;
		const TCHAR* Code;
		FString Message;
		TArray<FString> Suggestions;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT(""), TEXT("INVALID_JSON"), TEXT("Could not parse request body"), None, TEXT("empty body")},
		{TEXT("[1]"), TEXT("INVALID_JSON"), TEXT("Could not parse request body"), None, TEXT("an array")},
		{TEXT("{\"node\": \"Branch\"}"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required"), MissingField, TEXT("no blueprint")},
		{TEXT("{\"blueprint\": \"BP_Nowhere\", \"node\": \"\"}"), TEXT("MISSING_FIELD"),
			TEXT("'node' field is required (the node's menu name, e.g. \"ForEachLoop\", \"Branch\", \"Print String\")"), MissingField,
			TEXT("both fields are checked before the Blueprint is looked up")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"node\": 7}"), TEXT("MISSING_FIELD"),
			TEXT("'node' field is required (the node's menu name, e.g. \"ForEachLoop\", \"Branch\", \"Print String\")"), MissingField, TEXT("a node that is no string")},
		{TEXT("{\"blueprint\": \"BP_Nowhere\", \"node\": \"Branch\"}"), TEXT("BLUEPRINT_NOT_FOUND"), TEXT("Blueprint not found: BP_Nowhere"),
			{TEXT("Use search_assets to find the correct asset path")}, TEXT("unknown Blueprint")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"graph\": \"Nope\", \"node\": \"Branch\"}"), TEXT("GRAPH_NOT_FOUND"), TEXT("Graph not found: Nope"),
			{TEXT("Common graph names: EventGraph, or function/macro names"), TEXT("Read the blueprint with describe_graph to see available graphs")}, TEXT("unknown graph")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"Zz %s \\\"q\\\" (x\"}"), TEXT("NODE_NOT_FOUND"), TEXT("No spawnable node matches 'Zz %s \"q\" (x'."),
			{TEXT("Try search_nodes to find the exact menu name first."), TEXT("For a class member, pass the class filter, e.g. {\"node\":\"GetActorLocation\",\"class\":\"Actor\"}.")},
			TEXT("format characters, quotes and parentheses are plain text")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"Branch\", \"class\": \"Actor\"}"), TEXT("NODE_NOT_FOUND"),
			TEXT("No spawnable node matches 'Branch' (class filter 'Actor')."),
			{TEXT("Try search_nodes to find the exact menu name first."), TEXT("For a class member, pass the class filter, e.g. {\"node\":\"GetActorLocation\",\"class\":\"Actor\"}.")},
			TEXT("a class filter keeps only function calls")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"Print String\", \"class\": \"NoSuchClassAnywhere\"}"), TEXT("NODE_NOT_FOUND"),
			TEXT("No spawnable node matches 'Print String' (class filter 'NoSuchClassAnywhere')."),
			{TEXT("Try search_nodes to find the exact menu name first."), TEXT("For a class member, pass the class filter, e.g. {\"node\":\"GetActorLocation\",\"class\":\"Actor\"}.")},
			TEXT("a class filter matching nothing")},
		{FString::Printf(TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"%s\"}"), *LongName), TEXT("STRING_TOO_LONG"),
			TEXT("'node' holds 10000 characters; a name, path, class, word, query or pattern takes at most 1024"),
			{TEXT("Shorten 'node' to at most 1024 characters")}, TEXT("a name of 10,000 characters, before any lookup")},
		{TEXT("{\"blueprint\": \"ABP_Hero\", \"node\": \"Zzq Blend\"}"), TEXT("NODE_NOT_FOUND"), TEXT("No spawnable node matches 'Zzq Blend' in this animation graph."),
			{TEXT("This is an animation graph. Use anim node menu names like \"Blend\", \"Two Way Blend\", \"Layered blend per bone\", \"State Machine\", \"Slot 'DefaultSlot'\", or \"Play 'AssetName'\" for an asset player."),
				TEXT("Pure data nodes are also legal here (a variable Get, a pure function like \"NOT Boolean\"); impure (exec) nodes are not."),
				TEXT("Run search_nodes with this blueprint+graph to list the nodes available here.")},
			TEXT("an animation graph has suggestions of its own")},
		{TEXT("{\"blueprint\": \"ABP_Hero\", \"node\": \"branch\"}"), TEXT("SCHEMA_MISMATCH"),
			TEXT("'branch' is an impure (exec) node, which is not legal in an animation graph \u2014 pure getters/functions are."),
			{TEXT("Anim graphs are pose-flow data graphs: they accept pure data nodes (variable getters, pure functions, struct breaks) and anim pose nodes, but not exec nodes."),
				TEXT("If you need a value here, use a pure node (e.g. a variable Get, or a pure KismetMathLibrary function like \"NOT Boolean\").")},
			TEXT("an exec node in an animation graph")},
		{TEXT("{\"blueprint\": \"ABP_Hero\", \"node\": \"ForEachLoop\"}"), TEXT("SCHEMA_MISMATCH"),
			TEXT("'ForEachLoop' is an impure (exec) node, which is not legal in an animation graph \u2014 pure getters/functions are."),
			{TEXT("Anim graphs are pose-flow data graphs: they accept pure data nodes (variable getters, pure functions, struct breaks) and anim pose nodes, but not exec nodes."),
				TEXT("If you need a value here, use a pure node (e.g. a variable Get, or a pure KismetMathLibrary function like \"NOT Boolean\").")},
			TEXT("a macro is never inserted into an animation graph; its spawner names it impure")},
	};
	// Both graphs are loaded before the loop, so the counts taken here are those from before the
	// first request.
	UEdGraph* Door = DoorGraph();
	UEdGraph* Anim = HeroAnimGraph();
	ASSERT_NE(Door, nullptr);
	ASSERT_NE(Anim, nullptr);
	const int32 DoorNodes = Door->Nodes.Num();
	const int32 AnimNodes = Anim->Nodes.Num();
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// The local variable hides the fixture's method of the same name from its own initialiser
		// onwards, so the call needs "this->".
		const TSharedRef<FJsonObject> Error = this->Error("insert_node", Case.Body);
		EXPECT_EQ(Error->GetStringField(TEXT("error_code")), Case.Code);
		EXPECT_EQ(Error->GetStringField(TEXT("message")), Case.Message);
		// The arrays are compared whole, so an extra suggestion, a missing one or a different
		// order fails as well. Rows with None demand that there are no suggestions.
		EXPECT_EQ(Strings(*Error, TEXT("suggestions")), Case.Suggestions);
	}
	EXPECT_EQ(Door->Nodes.Num(), DoorNodes);
	EXPECT_EQ(Anim->Nodes.Num(), AnimNodes);
	// The buffer is expected to be empty and not merely unchanged, so this relies on the test
	// starting with no transactions in it.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 0) << "no transaction was opened";
}

// The loop does not restore the Blueprint, so the nodes of earlier rows stay in the graph. Each
// compile result therefore covers the nodes inserted so far, and a row that broke the Blueprint
// would also show up in the rows after it.
TEST_F(InsertNodeTest, MenuNamesMatchInAnyCaseAndSpacingAndFallBackToMacrosAndGetters)
{
	// Args is the part of the request after the blueprint field. Matched is the menu name the
	// handler must settle on, which can differ from what was asked: "  get   door panel " has to
	// end as "Get DoorPanel".
	const struct
	{
		const TCHAR* Args;
		const TCHAR* Matched;
		const TCHAR* NodeClass;
		const TCHAR* Reason;
		// The rows leave this out and so expect a clean compile. A row that sets it to false would
		// make the loop demand an "errors" array instead.
		bool bCompiles = true;
	} Cases[] = {
		{TEXT("\"node\": \"print string\""), TEXT("Print String"), TEXT("K2Node_CallFunction"), TEXT("letter case")},
		{TEXT("\"node\": \"PrintString\""), TEXT("Print String"), TEXT("K2Node_CallFunction"), TEXT("spaces")},
		{TEXT("\"node\": \"Branch\""), TEXT("Branch"), TEXT("K2Node_IfThenElse"), TEXT("flow control")},
		{TEXT("\"node\": \"GetActorLocation\", \"class\": \"actor\""), TEXT("Get Actor Location"), TEXT("K2Node_CallFunction"), TEXT("a function of a class, spaces ignored")},
		{TEXT("\"node\": \"  get   door panel \""), TEXT("Get DoorPanel"), TEXT("K2Node_VariableGet"), TEXT("a component variable, spaces and case ignored")},
		// Its array pin has nothing wired to tell its type, but nothing runs it yet: the compile leaves it out.
		{TEXT("\"node\": \"ForEachLoop\""), TEXT("ForEachLoop"), TEXT("K2Node_MacroInstance"), TEXT("a standard macro")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		const TSharedRef<FJsonObject> Result = Data("insert_node", FString::Printf(TEXT("{\"blueprint\": \"/Game/Blueprints/BP_Door\", %s}"), Case.Args));
		EXPECT_EQ(Result->GetStringField(TEXT("matched_menu_name")), Case.Matched);
		EXPECT_EQ(Result->GetStringField(TEXT("node_class")), Case.NodeClass);
		EXPECT_EQ(Result->GetBoolField(TEXT("compile_success")), Case.bCompiles) << TCHAR_TO_UTF8(*ToText(Result));
		// The field has to be present exactly when the compile failed, so a successful reply with
		// an empty "errors" array would not pass.
		EXPECT_EQ(Result->HasField(TEXT("errors")), !Case.bCompiles);
		const TArray<TSharedPtr<FJsonValue>>* Errors = nullptr;
		if (Result->TryGetArrayField(TEXT("errors"), Errors))
		{
			// The assertion guards the reads of element 0 below.
			ASSERT_FALSE(Errors->IsEmpty());
			EXPECT_EQ((*Errors)[0]->AsObject()->GetStringField(TEXT("severity")), TEXT("error"));
			EXPECT_FALSE((*Errors)[0]->AsObject()->GetStringField(TEXT("message")).IsEmpty());
		}
		// No row asks for wiring, and the reply must then leave both result fields out altogether,
		// not send them empty.
		EXPECT_FALSE(Result->HasField(TEXT("connect_from_result")));
		EXPECT_FALSE(Result->HasField(TEXT("connect_to_result")));
		EXPECT_EQ(Result->GetStringField(TEXT("note")),
			TEXT("Node spawned with real pins. Wire it to other nodes with edit_graph using the pin NAMES above. Do not re-create it with inject_t3d."));
		// The reply gives the node's name, and the graph is asked for the node itself, so the
		// class and pin count below are compared with a real node and not with the reply alone.
		UEdGraphNode* Node = FindNode(DoorGraph(), Result->GetStringField(TEXT("node_name")));
		ASSERT_NE(Node, nullptr);
		EXPECT_EQ(Node->GetClass()->GetName(), Case.NodeClass);
		// Pins holds hidden pins as well, so the reply has to list those too. The next test relies
		// on this when it looks for the hidden "self" pin.
		EXPECT_EQ(Result->GetArrayField(TEXT("pins")).Num(), Node->Pins.Num());
	}
}

// Checks one reply pin by pin, then follows the node into the undo buffer, the saved file and
// finally a fresh load of that file.
TEST_F(InsertNodeTest, ThePinsOfTheNewNodeAreReportedAndTheNodeIsSavedToTheBlueprintsFile)
{
	const TSharedRef<FJsonObject> Result = Data("insert_node", TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"Print String\"}"));
	const FString NodeName = Result->GetStringField(TEXT("node_name"));
	// This refers to the array inside Result, so Result has to outlive it.
	const TArray<TSharedPtr<FJsonValue>>& Pins = Result->GetArrayField(TEXT("pins"));
	// The lines below read element 0 directly. The four pins asked for at least cover "execute",
	// "then", "self" and "InString"; others may follow.
	ASSERT_GE(Pins.Num(), 4);
	EXPECT_EQ(Pins[0]->AsObject()->GetStringField(TEXT("name")), TEXT("execute"));
	EXPECT_EQ(Pins[0]->AsObject()->GetStringField(TEXT("category")), TEXT("exec"));
	// Optional fields are left out when they do not apply: an exec pin has no subcategory and
	// carries no pose.
	EXPECT_FALSE(Pins[0]->AsObject()->HasField(TEXT("subcategory")));
	EXPECT_FALSE(Pins[0]->AsObject()->HasField(TEXT("pose")));
	TSharedPtr<FJsonObject> InString;
	TSharedPtr<FJsonObject> Self;
	for (const TSharedPtr<FJsonValue>& Pin : Pins)
	{
		const FString Name = Pin->AsObject()->GetStringField(TEXT("name"));
		// Each assignment keeps the earlier find when the name differs, so the loop ends with the
		// matching pin, or with null if there was none. The assertions after the loop catch the
		// null case.
		InString = Name == TEXT("InString") ? Pin->AsObject() : InString;
		Self = Name == TEXT("self") ? Pin->AsObject() : Self;
	}
	ASSERT_TRUE(InString.IsValid());
	EXPECT_EQ(InString->GetStringField(TEXT("direction")), TEXT("input"));
	EXPECT_EQ(InString->GetStringField(TEXT("category")), TEXT("string"));
	EXPECT_EQ(InString->GetStringField(TEXT("default")), TEXT("Hello"));
	ASSERT_TRUE(Self.IsValid());
	// For the hidden "self" pin, this names the class that declares the function, so it differs
	// from the class of the Blueprint the node sits in.
	EXPECT_EQ(Self->GetStringField(TEXT("subcategory_object")), TEXT("KismetSystemLibrary"));
	EXPECT_TRUE(Self->GetBoolField(TEXT("hidden")));

	// One request must make exactly one transaction. Its title is what the editor shows in its
	// undo history.
	ASSERT_EQ(GEditor->Trans->GetQueueLength(), 1);
	EXPECT_EQ(GEditor->Trans->GetTransaction(0)->GetTitle().ToString(), TEXT("Orlix: Insert Node"));
	// This is read while the Blueprint is still loaded, so it shows that the request itself wrote
	// the file and that the unload below did not.
	EXPECT_TRUE(ReadSavedPackageText(TEXT("/Game/Blueprints/BP_Door")).Contains(FString::Printf(TEXT("Name=\"%s\""), *NodeName)));
	// Without the unload, the lookup below could find the node that is still in memory and would
	// prove nothing about the file.
	UnloadTestPackage(TEXT("/Game/Blueprints/BP_Door"));
	UEdGraph* Reloaded = DoorGraph();
	ASSERT_NE(Reloaded, nullptr);
	EXPECT_NE(FindNode(Reloaded, NodeName), nullptr) << "the saved file loads back with the node";
}

// Every row must succeed as a request, even when its wiring is skipped, since a wiring problem is
// reported in a result string and not as an error. The checks cover these strings, the links that
// were lost and the node count.
TEST_F(InsertNodeTest, WiringReportsWhatItMadeAndLeavesTheNodeInTheGraphWhateverHappens)
{
	// BP_Door: K2Node_Event_0 (BeginPlay) -> K2Node_IfThenElse_0 -then-> K2Node_CallFunction_1 (Print String, "then" free);
	// K2Node_VariableGet_1 (bIsOpen) feeds the branch's condition.
	const struct
	{
		const TCHAR* Args;
		const TCHAR* FromResult;
		const TCHAR* ToResult;
		const TCHAR* Reason;
		/** The links the wiring took away, as "output -> input" joined by ", "; empty when none. */
		const TCHAR* Broken = TEXT("");
	} Cases[] = {
		{TEXT("\"node\": \"Print String\", \"connect_from\": {\"node\": \"k2node_callfunction_1\"}"), TEXT("wired k2node_callfunction_1.then -> %s.execute"), nullptr,
			TEXT("\"then\" by default, node names without case")},
		{TEXT("\"node\": \"Print String\", \"connect_from\": {\"node\": \"K2Node_CallFunction_1\", \"splice\": true}"),
			TEXT("wired K2Node_CallFunction_1.then -> %s.execute; splice: source pin had no existing link (plain append)"), nullptr, TEXT("splice on a free output")},
		{TEXT("\"node\": \"Print String\", \"connect_from\": {\"node\": \"K2Node_IfThenElse_0\", \"pin\": \"then\"}"),
			TEXT("wired K2Node_IfThenElse_0.then -> %s.execute; note: K2Node_IfThenElse_0.then previously linked to K2Node_CallFunction_1.execute and is now disconnected (pass splice=true to re-route it through the new node)"),
			nullptr, TEXT("an exec output holds one link"), TEXT("K2Node_IfThenElse_0.then -> K2Node_CallFunction_1.execute")},
		{TEXT("\"node\": \"Print String\", \"connect_from\": {\"node\": \"K2Node_IfThenElse_0\", \"pin\": \"then\", \"splice\": true}"),
			TEXT("wired K2Node_IfThenElse_0.then -> %s.execute; spliced: %s.then -> K2Node_CallFunction_1.execute (previous link re-routed through the new node)"), nullptr,
			TEXT("splice re-routes the earlier link"), TEXT("K2Node_IfThenElse_0.then -> K2Node_CallFunction_1.execute")},
		{TEXT("\"node\": \"Get bIsOpen\", \"connect_from\": {\"node\": \"K2Node_CallFunction_1\"}"),
			TEXT("connect_from skipped: inserted node has no exec input (it may be a pure node)"), nullptr, TEXT("a pure node")},
		{TEXT("\"node\": \"Print String\", \"connect_from\": {\"pin\": \"then\"}"), TEXT("connect_from skipped: node '' not found in graph"), nullptr, TEXT("no node named")},
		{TEXT("\"node\": \"Print String\", \"connect_from\": {\"node\": \"K2Node_CallFunction_1\", \"pin\": \"Nope\"}"),
			TEXT("connect_from skipped: output pin 'Nope' not found on 'K2Node_CallFunction_1'"), nullptr, TEXT("unknown output pin")},
		{TEXT("\"node\": \"Print String\", \"connect_to\": {\"node\": \"K2Node_CallFunction_1\"}"), nullptr, TEXT("wired %s.then -> K2Node_CallFunction_1.execute"),
			TEXT("the first input that accepts an output")},
		{TEXT("\"node\": \"Print String\", \"connect_to\": {\"node\": \"K2Node_Event_0\"}"), nullptr,
			TEXT("connect_to skipped: 'K2Node_Event_0' has no input pins \u2014 node still inserted, wire it with edit_graph"), TEXT("an event has no inputs")},
		{TEXT("\"node\": \"Print String\", \"connect_to\": {\"node\": \"K2Node_VariableGet_1\"}"), nullptr,
			TEXT("connect_to skipped: no compatible output on the inserted node fits any input of 'K2Node_VariableGet_1' \u2014 node still inserted, wire it with edit_graph"),
			TEXT("a getter's only input is its hidden self pin (hidden pins count), which nothing fits")},
		{TEXT("\"node\": \"Get bIsOpen\", \"connect_to\": {\"node\": \"K2Node_CallFunction_1\", \"pin\": \"Nope\"}"), nullptr,
			TEXT("connect_to skipped: input pin 'Nope' not found on 'K2Node_CallFunction_1' \u2014 node still inserted, wire it with edit_graph"), TEXT("unknown input pin")},
		{TEXT("\"node\": \"Get bIsOpen\", \"connect_to\": {\"node\": \"K2Node_IfThenElse_0\", \"pin\": \"Condition\"}"), nullptr,
			TEXT("wired %s.bIsOpen -> K2Node_IfThenElse_0.Condition"), TEXT("a data input takes the new link in place of its old one"),
			TEXT("K2Node_VariableGet_1.bIsOpen -> K2Node_IfThenElse_0.Condition")},
		{TEXT("\"node\": \"Print String\", \"connect_to\": {\"pin\": \"execute\"}"), nullptr, TEXT("connect_to skipped: 'node' (target) is required"), TEXT("no target")},
		{TEXT("\"node\": \"Print String\", \"connect_to\": {\"node\": \"Ghost\"}"), nullptr,
			TEXT("connect_to skipped: node 'Ghost' not found in graph \u2014 node still inserted, wire it with edit_graph"), TEXT("unknown target")},
		{TEXT("\"node\": \"Print String\", \"connect_from\": \"K2Node_CallFunction_1\", \"connect_to\": [1]"), nullptr, nullptr, TEXT("values that are not objects are ignored")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// The count is taken inside the loop, after the previous case was undone by restoring the
		// file, so it is the count of the sample's own graph.
		const int32 NodesBefore = DoorGraph()->Nodes.Num();
		const TSharedRef<FJsonObject> Result = Data("insert_node", FString::Printf(TEXT("{\"blueprint\": \"BP_Door\", %s}"), Case.Args));
		const FString Name = Result->GetStringField(TEXT("node_name"));
		// Replace puts the name in at every "%s", which the splice pattern needs because it names
		// the new node twice. For a node called N, "wired %s.then ->
		// K2Node_CallFunction_1.execute" becomes "wired N.then -> K2Node_CallFunction_1.execute".
		const auto Expected = [&Name](const TCHAR* Pattern) { return FString(Pattern).Replace(TEXT("%s"), *Name); };
		// Presence is checked apart from the text, so a row with null fails if the handler reports
		// on wiring that nobody asked for. The last row uses this: its connect_from is a string
		// and its connect_to an array, and neither may produce a result.
		EXPECT_EQ(Result->HasField(TEXT("connect_from_result")), Case.FromResult != nullptr);
		EXPECT_EQ(Result->HasField(TEXT("connect_to_result")), Case.ToResult != nullptr);
		if (Case.FromResult)
		{
			EXPECT_EQ(Result->GetStringField(TEXT("connect_from_result")), Expected(Case.FromResult));
		}
		if (Case.ToResult)
		{
			EXPECT_EQ(Result->GetStringField(TEXT("connect_to_result")), Expected(Case.ToResult));
		}
		TArray<FString> Broken;
		const TArray<TSharedPtr<FJsonValue>>* BrokenLinks = nullptr;
		// A missing array leaves Broken empty. It then joins to an empty string, which equals the
		// default of Case.Broken.
		if (Result->TryGetArrayField(TEXT("broken_links"), BrokenLinks))
		{
			EXPECT_FALSE(BrokenLinks->IsEmpty()) << "the array is left out when no link broke";
			for (const TSharedPtr<FJsonValue>& Link : *BrokenLinks)
			{
				// Builds the same "output -> input" form that the rows use, so that a whole list
				// can be compared as a single string.
				Broken.Add(Link->AsObject()->GetStringField(TEXT("output")) + TEXT(" -> ") + Link->AsObject()->GetStringField(TEXT("input")));
			}
		}
		EXPECT_EQ(FString::Join(Broken, TEXT(", ")), Case.Broken);
		EXPECT_EQ(DoorGraph()->Nodes.Num(), NodesBefore + 1) << "the node stays whatever the wiring did";
		// Each case starts from the sample's own graph.
		UnloadTestPackage(TEXT("/Game/Blueprints/BP_Door"));
		// Unloading alone is not enough, because insert_node has already saved the new node to the
		// project's copy. The file is there already, so copy_file would fail without
		// overwrite_existing. Both steps have to come before the next DoorGraph call, which loads
		// the file again.
		std::filesystem::copy_file(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content/Blueprints/BP_Door.uasset",
			TCHAR_TO_UTF8(*Project.PackageFile(TEXT("/Game/Blueprints/BP_Door"))), std::filesystem::copy_options::overwrite_existing);
	}
}

// A Select node makes a good witness here, because it changes its own pins in answer to a new
// link. If the wiring only joined the two pins and told nobody, the link would be there but the
// options would not fit the enumeration.
TEST_F(InsertNodeTest, ANodeWiredInTellsBothNodesTheirLinksChangedAsTheEditorsAutowiringDoes)
{
	UBlueprint* Door = LoadSample(TEXT("/Game/Blueprints/BP_Door.BP_Door"));
	ASSERT_NE(Door, nullptr);
	// The path is complete, so no outer object is passed. The enumeration becomes the subtype of
	// the byte variable below, which is what gives the Select its entries.
	UEnum* ScaleMethod = FindObject<UEnum>(nullptr, TEXT("/Script/Engine.ESpawnActorScaleMethod"));
	ASSERT_NE(ScaleMethod, nullptr);
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Door, TEXT("ScaleMethod"), MakeTestPinType(UEdGraphSchema_K2::PC_Byte, NAME_None, ScaleMethod)));
	// Only the name is kept, as the node itself does not outlive the unload further down.
	const FString SelectName = AddTestNode<UK2Node_Select>(DoorGraph(), 300, 600)->GetName();

	// The Select takes the enumeration at its index, and makes its options for it once it hears of the new link.
	const TSharedRef<FJsonObject> Result = Data("insert_node", FString::Printf(
		TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"Get ScaleMethod\", \"connect_to\": {\"node\": \"%s\", \"pin\": \"Index\"}}"), *SelectName));
	// Going through std::string makes the comparison exact in letter case, which FString's == is
	// not.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Result->GetStringField(TEXT("connect_to_result")))),
		std::string(TCHAR_TO_UTF8(*FString::Printf(TEXT("wired %s.ScaleMethod -> %s.Index"), *Result->GetStringField(TEXT("node_name")), *SelectName))));

	// The options are read after a reload, so the Select must have rebuilt them before the request
	// saved the Blueprint.
	UnloadTestPackage(TEXT("/Game/Blueprints/BP_Door"));
	const UK2Node_Select* Saved = Cast<UK2Node_Select>(FindNode(DoorGraph(), SelectName));
	ASSERT_NE(Saved, nullptr);
	TArray<UEdGraphPin*> Options;
	Saved->GetOptionPins(Options);
	TArray<FString> Names;
	for (const UEdGraphPin* Option : Options)
	{
		Names.Add(Option->PinName.ToString());
	}
	// The option pins are named after the enumeration's entries and must come in their order. This
	// too is compared with letter case.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Names, TEXT(",")))), "OverrideRootScale,MultiplyWithRoot");
	// The rebuilding of the options must not have cost the Select the link that set it off.
	EXPECT_EQ(Saved->GetIndexPin()->LinkedTo.Num(), 1);
}

// The references are checked in two ways: as text from export_t3d while the Blueprint is loaded,
// and as the GUID held by each node after the saved file has been loaded again.
TEST_F(InsertNodeTest, ANodeForAMemberOfTheBlueprintWritesTheMembersIdAsTheEditorDoes)
{
	UBlueprint* Door = LoadSample(TEXT("/Game/Blueprints/BP_Door.BP_Door"));
	ASSERT_NE(Door, nullptr);
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Door, TEXT("Greeting"), MakeTestPinType(UEdGraphSchema_K2::PC_String)));
	// The new variable's id is read back from the Blueprint and not written down here, as
	// AddMemberVariable gives it out while the test runs. The ids of bIsOpen and ToggleDoor belong
	// to the sample and can be constants.
	const FGuid GreetingGuid = FBlueprintEditorUtils::FindMemberVariableGuidByName(Door, TEXT("Greeting"));
	ASSERT_TRUE(GreetingGuid.IsValid());

	// A Blueprint's own variable carries its VarGuid (found by its menu entry, or by its bare name) and its own function
	// its graph's id; a library function has none.
	const struct
	{
		const TCHAR* Node;
		FString Reference;
	} Cases[] = {
		{TEXT("Get bIsOpen"), TEXT("VariableReference=(MemberName=\"bIsOpen\",MemberGuid=9745DC1294A042A9B224A93A5D7B9A73,bSelfContext=True)")},
		{TEXT("greeting"), FString::Printf(TEXT("VariableReference=(MemberName=\"Greeting\",MemberGuid=%s,bSelfContext=True)"), *GreetingGuid.ToString())},
		{TEXT("Toggle Door"), TEXT("FunctionReference=(MemberName=\"ToggleDoor\",MemberGuid=7170F7F5D9BD4485871B5A7F26ABF893,bSelfContext=True)")},
		{TEXT("Print String"), TEXT("FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\",MemberName=\"PrintString\")")},
	};
	// The names are added in the order of Cases. The loop after the reload uses one index for
	// NodeNames, Cases and Expected, so a row added to Cases needs an entry at the same place in
	// Expected.
	TArray<FString> NodeNames;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Node));
		NodeNames.Add(Data("insert_node", FString::Printf(TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"%s\"}"), Case.Node))->GetStringField(TEXT("node_name")));
		// Only the node just inserted is exported, so a reference that belongs to another node of
		// the graph cannot satisfy the check.
		const FString Text = Data("export_t3d", FString::Printf(TEXT("{\"blueprint\": \"BP_Door\", \"nodes\": [\"%s\"]}"), *NodeNames.Last()))->GetStringField(TEXT("t3d"));
		// Contains ignores letter case unless told otherwise. The exact form matters for
		// "greeting", which must be written as "Greeting", the name of the variable.
		EXPECT_TRUE(Text.Contains(Case.Reference, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Text);
	}

	UnloadTestPackage(TEXT("/Game/Blueprints/BP_Door"));
	const UEdGraph* Saved = DoorGraph();
	ASSERT_NE(Saved, nullptr);
	// The two constants are the ids from the text above, cut into four groups of eight hex digits:
	// 9745DC1294A042A9B224A93A5D7B9A73 becomes 9745DC12, 94A042A9, B224A93A and 5D7B9A73. The last
	// entry is the invalid GUID, for the library function that has no id.
	const FGuid Expected[] = {FGuid(0x9745DC12, 0x94A042A9, 0xB224A93A, 0x5D7B9A73), GreetingGuid, FGuid(0x7170F7F5, 0xD9BD4485, 0x871B5A7F, 0x26ABF893), FGuid()};
	for (int32 Index = 0; Index < NodeNames.Num(); ++Index)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Cases[Index].Node));
		const UEdGraphNode* Node = FindNode(Saved, NodeNames[Index]);
		ASSERT_NE(Node, nullptr);
		const UK2Node_Variable* Variable = Cast<UK2Node_Variable>(Node);
		const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Node);
		// A node that is not a variable node is read through Call, so each row of Cases has to
		// insert either a variable node or a function call.
		EXPECT_EQ(Variable ? Variable->VariableReference.GetMemberGuid() : Call->FunctionReference.GetMemberGuid(), Expected[Index]) << "as saved";
	}
}

// The wiring test above checks the reply in memory; this one follows the same replacement into the
// file and looks at both ends of the old link.
TEST_F(InsertNodeTest, ALinkTheNewNodeTakesFromAnInputIsNamedInTheReplyAndGoneFromTheSavedFile)
{
	const TSharedRef<FJsonObject> Result = Data("insert_node",
		TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"Get bIsOpen\", \"connect_to\": {\"node\": \"K2Node_IfThenElse_0\", \"pin\": \"Condition\"}}"));
	const FString NodeName = Result->GetStringField(TEXT("node_name"));
	const TArray<TSharedPtr<FJsonValue>>* BrokenLinks = nullptr;
	ASSERT_TRUE(Result->TryGetArrayField(TEXT("broken_links"), BrokenLinks));
	// Exactly one link may be lost. The input held a single link, from K2Node_VariableGet_1, and
	// the new getter takes its place.
	ASSERT_EQ(BrokenLinks->Num(), 1);
	EXPECT_EQ((*BrokenLinks)[0]->AsObject()->GetStringField(TEXT("output")), TEXT("K2Node_VariableGet_1.bIsOpen"));
	EXPECT_EQ((*BrokenLinks)[0]->AsObject()->GetStringField(TEXT("input")), TEXT("K2Node_IfThenElse_0.Condition"));

	UnloadTestPackage(TEXT("/Game/Blueprints/BP_Door"));
	UEdGraph* Reloaded = DoorGraph();
	ASSERT_NE(Reloaded, nullptr);
	const UEdGraphPin* Condition = FindNode(Reloaded, TEXT("K2Node_IfThenElse_0"))->FindPin(TEXT("Condition"), EGPD_Input);
	// A data input keeps one link, so a second entry here would mean that the new link was added
	// beside the old one.
	ASSERT_EQ(Condition->LinkedTo.Num(), 1);
	EXPECT_EQ(Condition->LinkedTo[0]->GetOwningNode()->GetName(), NodeName);
	// Links are stored on both pins, so the old getter has to be looked at as well. An entry left
	// on its side alone would not show on the Condition pin.
	EXPECT_TRUE(FindNode(Reloaded, TEXT("K2Node_VariableGet_1"))->FindPin(TEXT("bIsOpen"), EGPD_Output)->LinkedTo.IsEmpty()) << "the link the reply named is gone";
}

// A Boolean output cannot feed a string input directly, so the wiring has to put a third node
// between the getter and Print String. The caller asked for one node and got two, which is why the
// reply has to name the other one.
TEST_F(InsertNodeTest, AConversionNodeTheWiringNeedsIsNamedInTheReplyPlacedBetweenAndSaved)
{
	const TSharedRef<FJsonObject> Result = Data("insert_node",
		TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"Get bIsOpen\", \"connect_to\": {\"node\": \"K2Node_CallFunction_1\", \"pin\": \"InString\"}}"));
	const FString NodeName = Result->GetStringField(TEXT("node_name"));
	const TArray<TSharedPtr<FJsonValue>>* Created = nullptr;
	// Without "created_nodes" the name of the conversion node would be unknown, and the checks
	// after the reload could not find it.
	ASSERT_TRUE(Result->TryGetArrayField(TEXT("created_nodes"), Created));
	ASSERT_EQ(Created->Num(), 1);
	const FString ConversionName = (*Created)[0]->AsObject()->GetStringField(TEXT("name"));
	EXPECT_EQ((*Created)[0]->AsObject()->GetStringField(TEXT("class")), TEXT("K2Node_CallFunction"));
	// Putting a node in between adds links but takes none away, so nothing may be reported as
	// broken here.
	EXPECT_FALSE(Result->HasField(TEXT("broken_links"))) << "the string input was free";

	UnloadTestPackage(TEXT("/Game/Blueprints/BP_Door"));
	UEdGraph* Reloaded = DoorGraph();
	ASSERT_NE(Reloaded, nullptr);
	const UEdGraphNode* Getter = FindNode(Reloaded, NodeName);
	const UEdGraphNode* Conversion = FindNode(Reloaded, ConversionName);
	const UEdGraphNode* Print = FindNode(Reloaded, TEXT("K2Node_CallFunction_1"));
	ASSERT_NE(Getter, nullptr);
	ASSERT_NE(Conversion, nullptr);
	const UEdGraphPin* InString = Print->FindPin(TEXT("InString"), EGPD_Input);
	ASSERT_EQ(InString->LinkedTo.Num(), 1);
	// The two checks together prove the path from the getter through the conversion to InString,
	// with no direct link left beside it.
	EXPECT_EQ(InString->LinkedTo[0]->GetOwningNode(), Conversion);
	ASSERT_EQ(Getter->FindPin(TEXT("bIsOpen"), EGPD_Output)->LinkedTo.Num(), 1);
	EXPECT_EQ(Getter->FindPin(TEXT("bIsOpen"), EGPD_Output)->LinkedTo[0]->GetOwningNode(), Conversion);
	// The positions come from the reloaded graph, so they also show that the conversion node was
	// placed before the save.
	EXPECT_GT(Conversion->NodePosX, Getter->NodePosX) << "placed between the two nodes it links";
	EXPECT_LT(Conversion->NodePosX, Print->NodePosX);
}

// Checks the real links behind the "spliced" message, and that making room for the node did not
// shift the rest of the graph.
TEST_F(InsertNodeTest, TheSplicedNodeSitsInTheChainAndPlacementMovesNoExistingNode)
{
	UEdGraph* Graph = DoorGraph();
	ASSERT_NE(Graph, nullptr);
	// The snapshot has to be taken before the request, because Graph is the live graph that the
	// request changes.
	const TMap<FString, FIntPoint> Before = Positions(Graph);
	const TSharedRef<FJsonObject> Result = Data("insert_node",
		TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"Print String\", \"connect_from\": {\"node\": \"K2Node_IfThenElse_0\", \"pin\": \"then\", \"splice\": true}}"));
	UEdGraphNode* New = FindNode(Graph, Result->GetStringField(TEXT("node_name")));
	ASSERT_NE(New, nullptr);
	UEdGraphNode* Branch = FindNode(Graph, TEXT("K2Node_IfThenElse_0"));
	UEdGraphNode* Print = FindNode(Graph, TEXT("K2Node_CallFunction_1"));
	UEdGraphPin* BranchThen = Branch->FindPin(TEXT("then"), EGPD_Output);
	// An exec output holds one link, so a single entry that leads to the new node also means that
	// the old direct link to Print is gone.
	ASSERT_EQ(BranchThen->LinkedTo.Num(), 1);
	EXPECT_EQ(BranchThen->LinkedTo[0]->GetOwningNode(), New);
	ASSERT_EQ(New->FindPin(TEXT("then"), EGPD_Output)->LinkedTo.Num(), 1);
	EXPECT_EQ(New->FindPin(TEXT("then"), EGPD_Output)->LinkedTo[0]->GetOwningNode(), Print);

	// Goes through the old names only, so the new node, which has no earlier position, is left
	// out.
	for (const TPair<FString, FIntPoint>& Entry : Before)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Entry.Key));
		const UEdGraphNode* Node = FindNode(Graph, Entry.Key);
		EXPECT_EQ(FIntPoint(Node->NodePosX, Node->NodePosY), Entry.Value);
	}
	EXPECT_GT(New->NodePosX, Branch->NodePosX);
	// The limit is generous on purpose of the check: it asks for a place near the branch's row and
	// not for an exact offset, so small changes to the spacing do not fail the test.
	EXPECT_LT(FMath::Abs(New->NodePosY - Branch->NodePosY), 600);
}

// Covers both directions: a node wired from an existing one goes to its right, and a node wired to
// an existing one goes to its left, in keeping with links that run from left to right.
TEST_F(InsertNodeTest, PlacementPutsTheNodeBesideWhatItIsWiredTo)
{
	const struct
	{
		const TCHAR* Args;
		const TCHAR* Anchor;
		bool bRightOfAnchor;
		// The limit applies to a different axis in each direction. The connect_from row needs a
		// vertical distance below 600, and the connect_to row a horizontal one below 700.
		int32 MaxDistance;
	} Cases[] = {
		{TEXT("\"connect_from\": {\"node\": \"K2Node_CallFunction_1\", \"pin\": \"then\"}"), TEXT("K2Node_CallFunction_1"), true, 600},
		{TEXT("\"connect_to\": {\"node\": \"K2Node_CallFunction_1\"}"), TEXT("K2Node_CallFunction_1"), false, 700},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Args));
		UEdGraph* Graph = DoorGraph();
		const TMap<FString, FIntPoint> Before = Positions(Graph);
		const TSharedRef<FJsonObject> Result = Data("insert_node", FString::Printf(TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"Print String\", %s}"), Case.Args));
		const UEdGraphNode* New = FindNode(Graph, Result->GetStringField(TEXT("node_name")));
		const UEdGraphNode* Anchor = FindNode(Graph, Case.Anchor);
		ASSERT_NE(New, nullptr);
		// For the connect_to row this asks only that the new node is not to the right. An equal X
		// would pass here, but the overlap check below rejects it if the two rectangles meet.
		EXPECT_EQ(New->NodePosX > Anchor->NodePosX, Case.bRightOfAnchor);
		EXPECT_LT(Case.bRightOfAnchor ? FMath::Abs(New->NodePosY - Anchor->NodePosY) : FMath::Abs(New->NodePosX - Anchor->NodePosX), Case.MaxDistance);
		// The rectangle is taken after the request, when the node has its final place and its
		// pins.
		const FOrlixAILayout::FRect NewRect = FOrlixAILayout::NodeRect(New);
		for (const UEdGraphNode* Other : Graph->Nodes)
		{
			if (Other != New)
			{
				const FOrlixAILayout::FRect Rect = FOrlixAILayout::NodeRect(Other);
				// Two rectangles overlap when their ranges meet on both axes. The comparisons are
				// strict, so touching edges are allowed: with X ranges 0 to 100 and 100 to 200,
				// the test 100 < 100 is false and there is no overlap.
				EXPECT_FALSE(NewRect.MinX < Rect.MaxX && Rect.MinX < NewRect.MaxX && NewRect.MinY < Rect.MaxY && Rect.MinY < NewRect.MaxY)
					<< "overlaps " << TCHAR_TO_UTF8(*Other->GetName());
				EXPECT_EQ(FIntPoint(Other->NodePosX, Other->NodePosY), Before.FindRef(Other->GetName())) << TCHAR_TO_UTF8(*Other->GetName());
			}
		}
		UnloadTestPackage(TEXT("/Game/Blueprints/BP_Door"));
		// The first row leaves its node in the saved file and takes up the free "then" output, so
		// the second row needs the sample's file back.
		std::filesystem::copy_file(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content/Blueprints/BP_Door.uasset",
			TCHAR_TO_UTF8(*Project.PackageFile(TEXT("/Game/Blueprints/BP_Door"))), std::filesystem::copy_options::overwrite_existing);
	}
}

// With auto_layout the request also moves nodes that were there before. Insertion, wiring and
// formatting must therefore share one transaction, or a single undo would leave part of the change
// behind.
TEST_F(InsertNodeTest, OneUndoOfAnAutoLayoutInsertionRestoresTheNodesItMoved)
{
	UEdGraph* Graph = DoorGraph();
	ASSERT_NE(Graph, nullptr);
	const TMap<FString, FIntPoint> Before = Positions(Graph);
	const TSharedRef<FJsonObject> Result = Data("insert_node",
		TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"Print String\", \"auto_layout\": true, \"connect_from\": {\"node\": \"K2Node_CallFunction_1\"}}"));
	const FString Name = Result->GetStringField(TEXT("node_name"));
	ASSERT_NE(FindNode(Graph, Name), nullptr);
	// Makes sure that there is something to restore. If the layout had left every node in place,
	// the position checks after the undo would pass without proving anything.
	EXPECT_NE(Positions(Graph).FindRef(TEXT("K2Node_IfThenElse_0")), Before.FindRef(TEXT("K2Node_IfThenElse_0"))) << "the formatting moved the chain";

	ASSERT_EQ(GEditor->Trans->GetQueueLength(), 1);
	// The undo works on the live objects, so Graph stays usable and is looked at again below.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(FindNode(Graph, Name), nullptr);
	// Together with the missing new node, this shows that the undo took away no other node.
	EXPECT_EQ(Graph->Nodes.Num(), Before.Num());
	for (const TPair<FString, FIntPoint>& Entry : Positions(Graph))
	{
		EXPECT_EQ(Entry.Value, Before.FindRef(Entry.Key)) << TCHAR_TO_UTF8(*Entry.Key);
	}
	// The link was made on a pin of an old node, so removing the new node is not enough: the old
	// pin must also have been restored to having no link.
	EXPECT_TRUE(FindNode(Graph, TEXT("K2Node_CallFunction_1"))->FindPin(TEXT("then"), EGPD_Output)->LinkedTo.IsEmpty());
}

// Actors and components both offer an "Event BeginPlay", so the name alone does not decide which
// one is meant; the Blueprint's parent class has to. The second half asks for an event that the
// graph already holds.
TEST_F(InsertNodeTest, EventsComeOnlyFromTheBlueprintsClassesAndAnImplementedEventStaysWhereItIs)
{
	UBlueprint* Component = MakeBlueprint(TEXT("/Game/Insert/BPC_Health"), UActorComponent::StaticClass());
	ASSERT_NE(Component, nullptr);
	const TSharedRef<FJsonObject> ComponentEvent = Data("insert_node", TEXT("{\"blueprint\": \"/Game/Insert/BPC_Health\", \"node\": \"Event BeginPlay\"}"));
	const UK2Node_Event* Made = Cast<UK2Node_Event>(FindNode(Component->UbergraphPages[0], ComponentEvent->GetStringField(TEXT("node_name"))));
	ASSERT_NE(Made, nullptr);
	// A match on the menu name alone could have picked the Actor's event of the same title. The
	// parent class in the event's reference tells the two apart.
	EXPECT_EQ(Made->EventReference.GetMemberParentClass(), UActorComponent::StaticClass()) << "the component's own event";

	UEdGraph* Graph = DoorGraph();
	UEdGraphNode* BeginPlay = FindNode(Graph, TEXT("K2Node_Event_0"));
	ASSERT_NE(BeginPlay, nullptr);
	const FIntPoint Where(BeginPlay->NodePosX, BeginPlay->NodePosY);
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	// The session is armed so that the last check has a record to look at. Without one there would
	// be no diff state, and nothing could be recorded in any case.
	Module.ArmDiffSessionForRun(TEXT(""), TEXT("BP_Door"));
	const int32 NodesBefore = Graph->Nodes.Num();
	const TSharedRef<FJsonObject> DoorEvent = Data("insert_node", TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"Event BeginPlay\"}"));
	EXPECT_EQ(DoorEvent->GetStringField(TEXT("node_name")), TEXT("K2Node_Event_0")) << "the Actor's event, which BP_Door implements";
	EXPECT_EQ(DoorEvent->GetStringField(TEXT("matched_menu_name")), TEXT("Event BeginPlay"));
	// The reply names the existing node, and the count confirms that no second one was made beside
	// it.
	EXPECT_EQ(Graph->Nodes.Num(), NodesBefore);
	EXPECT_EQ(FIntPoint(BeginPlay->NodePosX, BeginPlay->NodePosY), Where);
	ASSERT_NE(Module.GetActiveDiffState(), nullptr);
	// An event that was already there is not a new node waiting for a place, so it must not be
	// recorded, or a later wiring could move it.
	EXPECT_TRUE(Module.GetActiveDiffState()->UnanchoredSpawns.IsEmpty());
}

TEST_F(InsertNodeTest, MembersComeOnlyFromTheBlueprintAndItsParentsWhateverElseIsLoaded)
{
	// ABP_Hero (bIsInAir) and BP_Hero (Health, bIsSprinting) are loaded, so the action database holds their getters.
	ASSERT_NE(HeroAnimGraph(), nullptr);
	UBlueprint* Hero = LoadSample(TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
	ASSERT_NE(Hero, nullptr);
	// The child is built on the generated class, so its inherited variables come from a Blueprint
	// and not from a native class.
	ASSERT_NE(MakeBlueprint(TEXT("/Game/Insert/BP_HeroChild"), Hero->GeneratedClass.Get()), nullptr);
	UEdGraph* Door = DoorGraph();
	const int32 DoorNodes = Door->Nodes.Num();
	// Variable is the member that the getter must read, or null where the request has to be
	// refused.
	const struct
	{
		const TCHAR* Blueprint;
		const TCHAR* Node;
		const TCHAR* Variable;
		const char* Why;
	} Cases[] = {
		{TEXT("BP_Door"), TEXT("Get bIsInAir"), nullptr, "an Animation Blueprint's variable is no member of BP_Door"},
		{TEXT("BP_Door"), TEXT("Get bIsSprinting"), nullptr, "nor is another actor Blueprint's"},
		{TEXT("/Game/Insert/BP_HeroChild"), TEXT("Get bIsSprinting"), TEXT("bIsSprinting"), "a parent Blueprint's variable is a member of its child"},
		{TEXT("/Game/Insert/BP_HeroChild"), TEXT("Get Is Sprinting"), TEXT("bIsSprinting"), "a Boolean is also found by the title its nodes show"},
		{TEXT("BP_Hero"), TEXT("Get Health"), TEXT("Health"), "and of the Blueprint itself"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FString Body = FString::Printf(TEXT("{\"blueprint\": \"%s\", \"node\": \"%s\"}"), Case.Blueprint, Case.Node);
		// A refused row has no node to look at, so it ends here, with the same error that an
		// unknown name gets: the reply does not hint that the member exists elsewhere.
		if (!Case.Variable)
		{
			const TSharedRef<FJsonObject> Refused = Error("insert_node", Body);
			EXPECT_EQ(Refused->GetStringField(TEXT("error_code")), TEXT("NODE_NOT_FOUND"));
			EXPECT_EQ(Refused->GetStringField(TEXT("message")), FString::Printf(TEXT("No spawnable node matches '%s'."), Case.Node));
			continue;
		}
		const TSharedRef<FJsonObject> Inserted = Data("insert_node", Body);
		EXPECT_EQ(Inserted->GetStringField(TEXT("node_class")), TEXT("K2Node_VariableGet"));
		// The reply uses the variable's own name whichever way it was found: "Get Is Sprinting"
		// must come back as "Get bIsSprinting".
		EXPECT_EQ(Inserted->GetStringField(TEXT("matched_menu_name")), FString::Printf(TEXT("Get %s"), Case.Variable));
		EXPECT_TRUE(Inserted->GetBoolField(TEXT("compile_success"))) << TCHAR_TO_UTF8(*ToText(Inserted));
	}
	EXPECT_EQ(Door->Nodes.Num(), DoorNodes) << "nothing was inserted into the door";
}

// A node without a wire has no neighbour to be placed beside, so the session notes its GUID and
// position in UnanchoredSpawns. The last test in the document shows what this record is used for.
TEST_F(InsertNodeTest, AnUnwiredNodeIsParkedAndRecordedForRepositioning)
{
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	const struct
	{
		bool bArmed;
		const TCHAR* Args;
		bool bRecorded;
		const TCHAR* Reason;
	} Cases[] = {
		{true, TEXT("\"node\": \"Print String\""), true, TEXT("unwired in an armed session")},
		{true, TEXT("\"node\": \"Print String\", \"connect_from\": {\"node\": \"K2Node_CallFunction_1\"}"), false, TEXT("anchored by its wire")},
		{false, TEXT("\"node\": \"Print String\""), false, TEXT("no session")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// The module outlives each case, so a session armed by an earlier row would still be
		// active. The row without a session depends on this reset.
		Module.CurrentSessionId.Reset();
		if (Case.bArmed)
		{
			Module.ArmDiffSessionForRun(TEXT(""), TEXT("/Game/Blueprints/BP_Door"));
		}
		const TSharedRef<FJsonObject> Result = Data("insert_node", FString::Printf(TEXT("{\"blueprint\": \"/Game/Blueprints/BP_Door\", %s}"), Case.Args));
		const UEdGraphNode* New = FindNode(DoorGraph(), Result->GetStringField(TEXT("node_name")));
		ASSERT_NE(New, nullptr);
		const FOrlixAIModule::FDiffState* State = Module.GetActiveDiffState();
		// State is null when no session is active, which counts as "not recorded". Recorded points
		// into the session's map, so it is read before anything else can change that map.
		const FIntPoint* Recorded = State ? State->UnanchoredSpawns.Find(New->NodeGuid) : nullptr;
		EXPECT_EQ(Recorded != nullptr, Case.bRecorded);
		if (Recorded)
		{
			// The recorded position has to equal the node's real one.
			EXPECT_EQ(*Recorded, FIntPoint(New->NodePosX, New->NodePosY));
		}
	}
}

// Covers what an animation graph accepts and how the pose wiring explains itself when it is
// skipped. The refusal of exec nodes is tested with the bad requests at the top.
TEST_F(InsertNodeTest, AnimationGraphsTakePoseNodesAndPureDataNodesOnly)
{
	UEdGraph* Graph = HeroAnimGraph();
	ASSERT_NE(Graph, nullptr);
	// The rows with a getter also fix the order of the checks. A getter has no pose input, yet
	// with the missing "Ghost" pin or with the root node the message is about the source, so the
	// source's pose output is looked for first.
	const struct
	{
		const TCHAR* Args;
		const TCHAR* NodeClass;
		const TCHAR* FromResult;
		const TCHAR* ToResult;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT("\"node\": \"NOT Boolean\""), TEXT("K2Node_CallFunction"), nullptr, nullptr, TEXT("a pure library function")},
		{TEXT("\"node\": \"Get bIsInAir\""), TEXT("K2Node_VariableGet"), nullptr, nullptr, TEXT("a getter")},
		{TEXT("\"node\": \"Get bIsInAir\", \"connect_from\": {\"node\": \"AnimGraphNode_StateMachine_0\"}"), TEXT("K2Node_VariableGet"),
			TEXT("connect_from skipped: inserted node '%s' has no pose input (it is a pure data node) \u2014 wire its value output with edit_graph"), nullptr,
			TEXT("a data node has no pose input")},
		{TEXT("\"node\": \"Get bIsInAir\", \"connect_from\": {\"node\": \"AnimGraphNode_StateMachine_0\", \"pin\": \"Ghost\"}"), TEXT("K2Node_VariableGet"),
			TEXT("connect_from skipped: no pose output 'Ghost' found on 'AnimGraphNode_StateMachine_0'"), nullptr, TEXT("a named pose output that is missing")},
		{TEXT("\"node\": \"Get bIsInAir\", \"connect_from\": {\"node\": \"AnimGraphNode_Root_0\"}"), TEXT("K2Node_VariableGet"),
			TEXT("connect_from skipped: no pose output found on 'AnimGraphNode_Root_0'"), nullptr, TEXT("the sink has no pose output")},
		{TEXT("\"node\": \"state machine\", \"connect_to\": {\"node\": \"AnimGraphNode_Root_0\"}"), TEXT("AnimGraphNode_StateMachine"), nullptr,
			TEXT("wired %s.Pose -> AnimGraphNode_Root_0.Result"), TEXT("a pose node into the sink")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		const TSharedRef<FJsonObject> Result = Data("insert_node", FString::Printf(TEXT("{\"blueprint\": \"ABP_Hero\", %s}"), Case.Args));
		const FString Name = Result->GetStringField(TEXT("node_name"));
		EXPECT_EQ(Result->GetStringField(TEXT("node_class")), Case.NodeClass);
		const UEdGraphNode* New = FindNode(HeroAnimGraph(), Name);
		ASSERT_NE(New, nullptr) << "inserted into the AnimGraph";
		// A null here only skips the comparison. Unlike the wiring test, this one does not demand
		// that the field is missing.
		if (Case.FromResult)
		{
			EXPECT_EQ(Result->GetStringField(TEXT("connect_from_result")), FString(Case.FromResult).Replace(TEXT("%s"), *Name));
		}
		if (Case.ToResult)
		{
			EXPECT_EQ(Result->GetStringField(TEXT("connect_to_result")), FString(Case.ToResult).Replace(TEXT("%s"), *Name));
		}
		if (FString(Case.NodeClass).StartsWith(TEXT("AnimGraphNode")))
		{
			bool bPose = false;
			for (const TSharedPtr<FJsonValue>& Pin : Result->GetArrayField(TEXT("pins")))
			{
				// The first condition guards the second, so pose_space is read only on pins that
				// have a pose. One matching pin is enough, as the flag is only ever turned on.
				bPose |= Pin->AsObject()->HasField(TEXT("pose")) && Pin->AsObject()->GetStringField(TEXT("pose_space")) == TEXT("local");
			}
			EXPECT_TRUE(bPose) << "a local-space pose pin is reported";
		}
	}
}

// Makes two sequences that differ in nothing but name and skeleton. Walk is the control: since it
// is accepted, the refusal of Crawl must come from the skeleton.
TEST_F(InsertNodeTest, AssetPlayersOfAnotherSkeletonAreRefusedWithTheSkeletonMessage)
{
	UBlueprint* Hero = LoadSample(TEXT("/Game/Characters/ABP_Hero.ABP_Hero"));
	ASSERT_NE(Hero, nullptr);
	USkeleton* HeroSkeleton = CastChecked<UAnimBlueprint>(Hero)->TargetSkeleton;
	ASSERT_NE(HeroSkeleton, nullptr);
	MadePackages.Append({TEXT("/Game/Insert/SK_Other"), TEXT("/Game/Insert/Walk"), TEXT("/Game/Insert/Crawl")});
	// RF_Standalone keeps the object from being garbage collected while nothing refers to it, and
	// RF_Public lets other packages refer to it.
	USkeleton* Other = NewObject<USkeleton>(CreatePackage(TEXT("/Game/Insert/SK_Other")), TEXT("SK_Other"), RF_Public | RF_Standalone);
	const TPair<const TCHAR*, USkeleton*> Sequences[] = {{TEXT("Walk"), HeroSkeleton}, {TEXT("Crawl"), Other}};
	for (const TPair<const TCHAR*, USkeleton*>& Sequence : Sequences)
	{
		UAnimSequence* Asset = NewObject<UAnimSequence>(CreatePackage(*FString::Printf(TEXT("/Game/Insert/%s"), Sequence.Key)), Sequence.Key, RF_Public | RF_Standalone);
		// The skeleton is set before the asset is announced, so whoever hears of the new asset
		// already sees the right one.
		Asset->SetSkeleton(Sequence.Value);
		// Objects made in memory are not known to the asset registry by themselves; this call
		// announces them.
		FAssetRegistryModule::AssetCreated(Asset);
	}

	const TSharedRef<FJsonObject> Walk = Data("insert_node", TEXT("{\"blueprint\": \"ABP_Hero\", \"node\": \"Play 'Walk'\"}"));
	EXPECT_EQ(Walk->GetStringField(TEXT("node_class")), TEXT("AnimGraphNode_SequencePlayer"));
	const TSharedRef<FJsonObject> Crawl = Error("insert_node", TEXT("{\"blueprint\": \"ABP_Hero\", \"node\": \"Play 'Crawl'\"}"));
	EXPECT_EQ(Crawl->GetStringField(TEXT("error_code")), TEXT("SKELETON_MISMATCH"));
	// The two skeletons are named in different forms: the asset's by its export path and the
	// Animation Blueprint's by its bare name.
	EXPECT_EQ(Crawl->GetStringField(TEXT("message")),
		FString::Printf(TEXT("Skeleton mismatch: asset 'Crawl' uses skeleton '%s' but this Animation Blueprint targets '%s'. Pick an asset built for the compatible skeleton."),
			*FObjectPropertyBase::GetExportPath(Other), *HeroSkeleton->GetName()));
	// The parentheses around the array are needed because the preprocessor would otherwise take
	// the commas inside the braces as separators between macro arguments.
	EXPECT_EQ(Strings(*Crawl, TEXT("suggestions")), (TArray<FString>{TEXT("Use search_assets to find an animation asset built for the compatible skeleton."),
		TEXT("Check the Animation Blueprint's target skeleton.")}));
}

// Calls the handler without the HTTP route, from a thread that may not touch editor objects. The
// work has to be handed to the game thread, which is the one running this test.
TEST_F(InsertNodeTest, TheAgentsInProcessCallFromAWorkerInsertsThroughTheGameThread)
{
	TSharedPtr<FJsonObject> Args;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("{\"blueprint\": \"BP_Hero\", \"node\": \"Get Health\"}")), Args));
	// The flag is read by one thread while the other writes it, so it has to be atomic.
	std::atomic<bool> bDone = false;
	FString Reply;
	// The worker captures the locals by reference, so it has to be joined before the test returns.
	// It writes Reply first and sets the flag after it, so a set flag means that the reply is
	// complete.
	std::thread Worker([&] {
		Reply = FOrlixAIModule::Get().ExecuteHandlerDirect(&FOrlixAIModule::HandleInsertNode, Args);
		bDone = true;
	});
	// The pumping has to come before the join: the worker waits for work that only this thread can
	// do, so joining first would block both. EXPECT is used and not ASSERT, because leaving the
	// test with an unjoined std::thread would end the program.
	EXPECT_TRUE(PumpGameThreadUntil([&bDone] { return bDone.load(); }));
	Worker.join();
	// The direct call returns text and not a parsed object, so success is shown by the missing
	// error tag and by looking for the fields as they are printed.
	EXPECT_FALSE(Reply.Contains(TEXT("<tool_use_error>"))) << TCHAR_TO_UTF8(*Reply);
	EXPECT_TRUE(Reply.Contains(TEXT("\"matched_menu_name\": \"Get Health\""))) << TCHAR_TO_UTF8(*Reply);
	EXPECT_TRUE(Reply.Contains(TEXT("\"node_class\": \"K2Node_VariableGet\""))) << TCHAR_TO_UTF8(*Reply);
}

// Works through three requests on one graph: a blend wired by pose, a blend that needs an extra
// pin shown, and a getter that feeds this pin.
TEST_F(InsertNodeTest, BlendNodesAreWiredAlongThePoseFlowAndFedByGettersOnTheirLeft)
{
	const TSharedRef<FJsonObject> Blend = Data("insert_node",
		TEXT("{\"blueprint\": \"ABP_Hero\", \"node\": \"two way blend\", \"connect_from\": {\"node\": \"AnimGraphNode_StateMachine_0\"}}"));
	const FString BlendName = Blend->GetStringField(TEXT("node_name"));
	EXPECT_TRUE(Blend->GetStringField(TEXT("node_class")).Contains(TEXT("TwoWayBlend")));
	EXPECT_EQ(Blend->GetStringField(TEXT("matched_menu_name")), TEXT("Two Way Blend"));
	// No target pin can be named in connect_from, so the handler chooses; the pose has to go to A
	// and not to B.
	EXPECT_EQ(Blend->GetStringField(TEXT("connect_from_result")), FString::Printf(TEXT("wired pose AnimGraphNode_StateMachine_0.Pose -> %s.A"), *BlendName));
	int32 PosePins = 0;
	for (const TSharedPtr<FJsonValue>& Pin : Blend->GetArrayField(TEXT("pins")))
	{
		// The conditional applies to the whole condition before it, so each local-space pose pin
		// adds 1 and any other pin adds 0.
		PosePins += Pin->AsObject()->HasField(TEXT("pose")) && Pin->AsObject()->GetStringField(TEXT("pose_space")) == TEXT("local") ? 1 : 0;
	}
	EXPECT_EQ(PosePins, 3) << "A, B and the output";

	// A blend by bool whose "bActiveValue" is shown as a pin.
	const TSharedRef<FJsonObject> ByBool = Data("insert_node", TEXT("{\"blueprint\": \"ABP_Hero\", \"node\": \"Blend Poses by bool\"}"));
	UAnimGraphNode_Base* ByBoolNode = Cast<UAnimGraphNode_Base>(FindNode(HeroAnimGraph(), ByBool->GetStringField(TEXT("node_name"))));
	ASSERT_NE(ByBoolNode, nullptr);
	// The result points into the node's own array, so the change made through it below acts on the
	// node itself.
	FOptionalPinFromProperty* Active = ByBoolNode->ShowPinForProperties.FindByPredicate(
		[](const FOptionalPinFromProperty& Entry) { return Entry.PropertyName == TEXT("bActiveValue"); });
	ASSERT_NE(Active, nullptr);
	Active->bShowPin = true;
	// Setting the flag does not create the pin. The node builds its pins from these flags when it
	// is reconstructed, so the order of the two steps matters.
	ByBoolNode->ReconstructNode();
	ASSERT_NE(ByBoolNode->FindPin(TEXT("bActiveValue"), EGPD_Input), nullptr);

	const TSharedRef<FJsonObject> Getter = Data("insert_node", FString::Printf(
		TEXT("{\"blueprint\": \"ABP_Hero\", \"node\": \"Get bIsInAir\", \"connect_to\": {\"node\": \"%s\", \"pin\": \"bActiveValue\"}}"), *ByBoolNode->GetName()));
	const UEdGraphNode* GetterNode = FindNode(HeroAnimGraph(), Getter->GetStringField(TEXT("node_name")));
	ASSERT_NE(GetterNode, nullptr);
	// The full reply is printed on failure, because a skipped wiring would give its reason there.
	EXPECT_TRUE(Getter->GetStringField(TEXT("connect_to_result")).StartsWith(TEXT("wired "))) << TCHAR_TO_UTF8(*Getter->GetStringField(TEXT("connect_to_result")));
	const UEdGraphPin* ActivePin = ByBoolNode->FindPin(TEXT("bActiveValue"), EGPD_Input);
	ASSERT_EQ(ActivePin->LinkedTo.Num(), 1);
	EXPECT_EQ(ActivePin->LinkedTo[0]->GetOwningNode(), GetterNode);
	// Together with the next check, this puts the getter between 0 and 600 units to the left of
	// the node it feeds.
	EXPECT_LT(GetterNode->NodePosX, ByBoolNode->NodePosX);
	EXPECT_LT(ByBoolNode->NodePosX - GetterNode->NodePosX, 600);
}

// Shows the whole life of a parked node: inserted without a wire, recorded, then moved once
// edit_graph gives it a neighbour. The session has to be armed before the insertion, or there
// would be no record for edit_graph to act on.
TEST_F(InsertNodeTest, AParkedNodeMovesBesideWhatItIsFirstWiredToByEditGraph)
{
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	Module.ArmDiffSessionForRun(TEXT(""), TEXT("BP_Door"));
	const TSharedRef<FJsonObject> Inserted = Data("insert_node", TEXT("{\"blueprint\": \"BP_Door\", \"node\": \"Print String\"}"));
	const FString Name = Inserted->GetStringField(TEXT("node_name"));
	UEdGraph* Graph = DoorGraph();
	const UEdGraphNode* New = FindNode(Graph, Name);
	const UEdGraphNode* Print = FindNode(Graph, TEXT("K2Node_CallFunction_1"));
	ASSERT_NE(New, nullptr);
	ASSERT_TRUE(Module.GetActiveDiffState()->UnanchoredSpawns.Contains(New->NodeGuid)) << "parked";
	// A copy of the numbers, since New is the live node and its position changes below.
	const FIntPoint Parked(New->NodePosX, New->NodePosY);
	for (const UEdGraphNode* Other : Graph->Nodes)
	{
		// Compares the right edge of each other node with the parked node's X, so the new node
		// must clear the full width of the others and not just their left corners.
		EXPECT_TRUE(Other == New || FOrlixAILayout::NodeRect(Other).MaxX <= Parked.X) << "parked right of everything: " << TCHAR_TO_UTF8(*Other->GetName());
	}

	// The new node is the target of this link and an existing node its source, so the move has to
	// go to the right of Print.
	Data("edit_graph", FString::Printf(TEXT("{\"blueprint\": \"BP_Door\", \"operations\": [{\"action\": \"connect\", \"source_node\": \"K2Node_CallFunction_1\", ")
		TEXT("\"source_pin\": \"then\", \"target_node\": \"%s\", \"target_pin\": \"execute\"}]}"), *Name));
	// The record is used up by the first wire, which leaves the node an ordinary one with a place
	// of its own.
	EXPECT_FALSE(Module.GetActiveDiffState()->UnanchoredSpawns.Contains(New->NodeGuid));
	EXPECT_GT(New->NodePosX, Print->NodePosX);
	EXPECT_LT(New->NodePosX - Print->NodePosX, 600) << "beside the node it was wired to";
	// The parked place was to the right of Print as well, so this check is needed to show that the
	// node really moved.
	EXPECT_NE(FIntPoint(New->NodePosX, New->NodePosY), Parked);
}
