/*
 * Checks that edit_graph applies a batch of operations to a Blueprint graph, reports a result for
 * each, and compiles and saves afterwards. Tests send JSON through Edit, or through Call when the
 * request itself is to be refused, compare the replies with ExpectResults, and then look at the
 * graph in memory. Several also unload the package and load it again, which shows what reached the
 * file. Atomic batches are compared before and after by node text, undo queue and file content.
 * The last test joins the tool with the module's record of parked nodes and runs it from a worker
 * thread.
 */
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_SequencePlayer.h"
#include "AnimGraphNode_StateMachine.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetTestUtils.h"
#include "EdGraphNode_Comment.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Editor.h"
#include "Editor/Transactor.h"
#include "EditorModules.h"
#include "GameThreadPump.h"
#include "K2Node_CallFunction.h"
#include "K2Node_Event.h"
#include "K2Node_MathExpression.h"
#include "K2Node_Select.h"
#include "K2Node_VariableGet.h"
#include "LoopbackHttp.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAILayout.h"
#include "OrlixAIModule.h"
#include "SampleProjectToolTest.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "ScopedTransaction.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

// The graph edit tool on a copy of the sample project, through the real tool server with its token.
namespace
{
	// Full package paths, needed for loading and for reading the saved file. Requests may use the
	// short name instead, as the tests that send "BP_Door" or "WBP_HUD" do.
	const TCHAR* const DoorPath = TEXT("/Game/Blueprints/BP_Door");
	const TCHAR* const HeroAnimPath = TEXT("/Game/Characters/ABP_Hero");
	const TCHAR* const HudPath = TEXT("/Game/UI/WBP_HUD");

	class EditGraphTest : public FSampleProjectToolTest
	{
	protected:
		/** The reply envelope of edit_graph; fails the test when the reply is not an HTTP 200 JSON object. */
		TSharedPtr<FJsonObject> Call(const FString& Body) const
		{
			const FLoopbackReply Reply = Client.Post("/api/v1/edit_graph", TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", Token}});
			EXPECT_EQ(Reply.Status, 200);
			TSharedPtr<FJsonObject> Envelope;
			EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Reply.Body.c_str()))), Envelope)) << Reply.Body;
			// Never null, so callers can read fields without a check; an unparsable reply has
			// already been recorded as a failure.
			return Envelope.IsValid() ? Envelope : MakeShared<FJsonObject>();
		}

		/** The data of a successful edit of Blueprint with the operations (a JSON array text) and extra arguments. */
		TSharedPtr<FJsonObject> Edit(const TCHAR* Blueprint, const FString& Operations, const FString& Extra = FString()) const
		{
			// The parts are pasted in as they are, without escaping. Operations has to be a
			// complete JSON array, and Extra has to begin with its own comma, as in ", \"atomic\":
			// true".
			const FString Body = FString::Printf(TEXT("{\"blueprint\": \"%s\", \"operations\": %s%s}"), Blueprint, *Operations, *Extra);
			const TSharedPtr<FJsonObject> Envelope = Call(Body);
			// Only the envelope is judged here. It reports success for a batch that ran, even when
			// operations in it failed; those show in the results and counters of the data.
			EXPECT_TRUE(Envelope->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Body);
			const TSharedPtr<FJsonObject>* Found = nullptr;
			return Envelope->TryGetObjectField(TEXT("data"), Found) ? *Found : MakeShared<FJsonObject>();
		}

		// Builds the object path from the package path: "/Game/UI/WBP_HUD" becomes
		// "/Game/UI/WBP_HUD.WBP_HUD". A Blueprint that is already in memory is returned as it is,
		// so a test that wants the file's content calls UnloadTestPackage first.
		static UBlueprint* Load(const TCHAR* Path) { return LoadObject<UBlueprint>(nullptr, *(FString(Path) + TEXT(".") + FPaths::GetBaseFilename(Path))); }

		// Looks a node up by object name, not by the title shown in the editor. The comparison of
		// FString ignores case, null entries are skipped, and the result is null when nothing
		// matches.
		static UEdGraphNode* FindNode(const UEdGraph* Graph, const TCHAR* Name)
		{
			for (UEdGraphNode* Node : Graph->Nodes)
			{
				if (Node && Node->GetName() == Name)
				{
					return Node;
				}
			}
			return nullptr;
		}

		// Adds a Print String call. The function is set before AllocateDefaultPins because the
		// pins are made from its parameters, and the guid is created because parked nodes are
		// recorded under it.
		static UK2Node_CallFunction* AddPrint(UEdGraph* Graph, int32 X, int32 Y)
		{
			UFunction* Print = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"))->FindFunctionByName(TEXT("PrintString"));
			UK2Node_CallFunction* Call = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
			Call->SetFromFunction(Print);
			Call->NodePosX = X;
			Call->NodePosY = Y;
			Call->CreateNewGuid();
			Call->PostPlacedNewNode();
			Call->AllocateDefaultPins();
			return Call;
		}

		/** Every node of the graph as the editor's node text, in graph order. */
		static FString GraphText(const UEdGraph* Graph)
		{
			TSet<UObject*> Nodes;
			for (UEdGraphNode* Node : Graph->Nodes)
			{
				Nodes.Add(Node);
			}
			// The export writes properties, pins and links, so two equal texts mean that wires,
			// defaults and positions are the same. The atomic test relies on this for its before
			// and after comparison.
			FString Text;
			FEdGraphUtilities::ExportNodesToText(Nodes, Text);
			return Text;
		}
	};

	/** The result objects of a batch reply. */
	TArray<TSharedPtr<FJsonObject>> ResultsOf(const FJsonObject& Data)
	{
		TArray<TSharedPtr<FJsonObject>> Results;
		for (const TSharedPtr<FJsonValue>& Value : Data.GetArrayField(TEXT("results")))
		{
			Results.Add(Value->AsObject());
		}
		return Results;
	}

	// Gives an empty string both when the field is missing and when the array is empty, which lets
	// a row of expected results leave its suggestion out.
	FString FirstSuggestion(const FJsonObject& Result)
	{
		const TArray<TSharedPtr<FJsonValue>>* Suggestions = nullptr;
		return Result.TryGetArrayField(TEXT("suggestions"), Suggestions) && !Suggestions->IsEmpty() ? (*Suggestions)[0]->AsString() : FString();
	}

	/** One expected operation result: success, or the error code with the message (and first suggestion when given). */
	struct FExpectedResult
	{
		// Null marks an operation that must succeed.
		const TCHAR* Code;
		// For a failure this is the exact message. For a success it is compared with nothing and
		// only labels the trace, so the tables use it to say what the row is about.
		FString Error;
		// Left out, it demands that the result has no suggestion, or an empty first one; it does
		// not mean that the suggestion is ignored.
		FString Suggestion;
	};

	// Compares the results position by position, since the tool answers in the order of the
	// operations. The count is asserted first because the loop indexes both arrays with the same
	// number. That ASSERT returns from this helper only, and the calling test goes on.
	void ExpectResults(const FJsonObject& Data, const TArray<FExpectedResult>& Expected)
	{
		const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(Data);
		ASSERT_EQ(Results.Num(), Expected.Num());
		for (int32 Index = 0; Index < Expected.Num(); ++Index)
		{
			SCOPED_TRACE(testing::Message() << "result " << Index << ": " << TCHAR_TO_UTF8(*Expected[Index].Error));
			const FJsonObject& Result = *Results[Index];
			const bool bSuccess = Expected[Index].Code == nullptr;
			EXPECT_EQ(Result.GetBoolField(TEXT("success")), bSuccess);
			if (!bSuccess)
			{
				EXPECT_EQ(Result.GetStringField(TEXT("error_code")), Expected[Index].Code);
				EXPECT_EQ(Result.GetStringField(TEXT("error")), Expected[Index].Error);
				EXPECT_EQ(FirstSuggestion(Result), Expected[Index].Suggestion);
			}
		}
	}

	const TCHAR* const DescribeHint = TEXT("Use describe_graph to see available node names");
	const TCHAR* const PinNamesHint = TEXT("Use export_t3d to see exact pin names");
	const TCHAR* const PropertyPathHint = TEXT("Use export_t3d to see the node's serialized property names. The runtime struct is usually named 'Node' "
											   "(or 'BlendNode' on TwoWayBlend); address fields inside it as 'Node.FieldName'.");
}

// BP_Door's event graph (sample project):
//   K2Node_Event_0.then -> K2Node_IfThenElse_0.execute, .then -> K2Node_CallFunction_1 (Print String).execute
//   K2Node_VariableGet_1.bIsOpen -> K2Node_IfThenElse_0.Condition; K2Node_Event_1 and K2Node_Event_2 unwired.

TEST_F(EditGraphTest, RequestsThatCannotRunAreRefusedWithoutAnUndoStep)
{
	// Taken before the requests and compared after them: a transaction opened for a refused
	// request would lengthen the queue, and the user would find an undo step that does nothing.
	const int32 UndoSteps = GEditor->Trans->GetQueueLength();
	const struct
	{
		const TCHAR* Body;
		const TCHAR* Code;
		const TCHAR* Message;
	} Cases[] = {
		{TEXT("[]"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON")},
		{TEXT("{\"operations\": []}"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string")},
		{TEXT("{\"blueprint\": \"BP_Nowhere\", \"operations\": []}"), TEXT("BLUEPRINT_NOT_FOUND"), TEXT("Blueprint not found: BP_Nowhere")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"graph\": \"Nope\", \"operations\": []}"), TEXT("GRAPH_NOT_FOUND"), TEXT("Graph not found: Nope")},
		{TEXT("{\"blueprint\": \"BP_Door\"}"), TEXT("MISSING_FIELD"), TEXT("'operations' array is required")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"operations\": {\"action\": \"connect\"}}"), TEXT("MISSING_FIELD"), TEXT("'operations' array is required")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Body));
		const TSharedPtr<FJsonObject> Envelope = Call(Case.Body);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject>* Error = nullptr;
		ASSERT_TRUE(Envelope->TryGetObjectField(TEXT("error"), Error));
		EXPECT_EQ((*Error)->GetStringField(TEXT("error_code")), Case.Code);
		EXPECT_EQ((*Error)->GetStringField(TEXT("message")), Case.Message);
	}
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), UndoSteps);
}

// Sends good and bad operations in one batch and expects an answer for each. An empty object, a
// number and an empty action are all treated as a missing action.
TEST_F(EditGraphTest, EveryOperationGetsItsResultAndTheBatchGoesOnPastFailures)
{
	const TSharedPtr<FJsonObject> Empty = Edit(TEXT("BP_Door"), TEXT("[]"));
	EXPECT_EQ(Empty->GetArrayField(TEXT("results")).Num(), 0);
	EXPECT_EQ(Empty->GetNumberField(TEXT("operations_succeeded")), 0);
	EXPECT_TRUE(Empty->GetBoolField(TEXT("compile_success"))) << "an empty batch still compiles";
	EXPECT_TRUE(Empty->HasField(TEXT("compile_messages")));
	EXPECT_FALSE(Empty->HasField(TEXT("orphaned_node_warnings"))) << "the door's two unwired starting events are no orphans";

	// The pin named "%s" checks that request text is not used as a format string: the error
	// message has to repeat it unchanged. Edit passes this text as an argument of its own Printf,
	// so it reaches the server as written.
	const TCHAR* const Operations = TEXT(R"JSON([
		{},
		42,
		{"action": ""},
		{"action": "explode"},
		{"action": "CONNECT", "source_node": "k2node_event_1", "source_pin": "THEN", "target_node": "K2Node_CallFunction_1", "target_pin": "execute"},
		{"action": "connect", "source_node": "K2Node_CallFunction_1", "source_pin": "execute", "target_node": "K2Node_Event_2", "target_pin": "then"},
		{"action": "connect", "source_node": "Print String", "source_pin": "then", "target_node": "K2Node_Event_2", "target_pin": "then"},
		{"action": "disconnect", "source_node": "K2Node_Event_2", "source_pin": "then", "target_node": "Nowhere", "target_pin": "execute"},
		{"action": "connect", "source_node": "K2Node_Event_2", "source_pin": "then", "target_node": "K2Node_CallFunction_1", "target_pin": "%s"},
		{"action": "connect", "source_node": "K2Node_VariableGet_1", "source_pin": "bIsOpen", "target_node": "K2Node_CallFunction_1", "target_pin": "execute"},
		{"action": "disconnect", "source_node": "K2Node_Event_2", "source_pin": "then", "target_node": "K2Node_CallFunction_1", "target_pin": "execute"}
	])JSON");
	const TSharedPtr<FJsonObject> Data = Edit(TEXT("BP_Door"), Operations);
	const TArray<FExpectedResult> Expected = {
		{TEXT("MISSING_FIELD"), TEXT("'action' field is required")},
		{TEXT("MISSING_FIELD"), TEXT("'action' field is required")},
		{TEXT("MISSING_FIELD"), TEXT("'action' field is required")},
		{TEXT("UNKNOWN_ACTION"), TEXT("Unknown action: explode"), TEXT("Valid actions: connect, disconnect, set_pin_default, set_node_property, set_pin_visibility, delete_node")},
		{nullptr, TEXT("names match without case")},
		{TEXT("PIN_NOT_FOUND"), TEXT("Source pin not found: K2Node_CallFunction_1.execute (output)"), PinNamesHint},
		{TEXT("NODE_NOT_FOUND"), TEXT("Source node not found: Print String"), DescribeHint},
		{TEXT("NODE_NOT_FOUND"), TEXT("Target node not found: Nowhere"), DescribeHint},
		{TEXT("PIN_NOT_FOUND"), TEXT("Target pin not found: K2Node_CallFunction_1.%s (input)"), PinNamesHint},
		{TEXT("CONNECTION_FAILED"), TEXT("Connection failed: Boolean is not compatible with Exec."),
			TEXT("Check pin types/direction. A conversion node may be needed (e.g. Conv_DoubleToString).")},
		{TEXT("LINK_NOT_FOUND"), TEXT("No link to disconnect: K2Node_Event_2.then is not linked to K2Node_CallFunction_1.execute"), DescribeHint},
	};
	// The direction of a pin is part of its address: "execute" exists on the print node, but as an
	// input, so it is not found as a source. "Print String" fails as well, because nodes are
	// addressed by object name and not by title.
	ExpectResults(*Data, Expected);
	// Results and operations share their index: 0 is the empty object and 4 the "CONNECT" that
	// worked.
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Data);
	EXPECT_FALSE(Results[0]->HasField(TEXT("action"))) << "no action, no echo";
	EXPECT_EQ(Results[4]->GetStringField(TEXT("action")), TEXT("CONNECT")) << "the action as given";
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_succeeded")), 1);
	// Eleven operations, of which only the one at index 4 succeeds: 1 and 10.
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_failed")), 10);

	const UEdGraph* Graph = Load(DoorPath)->UbergraphPages[0];
	const UEdGraphPin* Execute = FindNode(Graph, TEXT("K2Node_CallFunction_1"))->FindPin(UEdGraphSchema_K2::PN_Execute, EGPD_Input);
	// An exec input takes several wires, so the new link must not replace the one from the branch.
	EXPECT_EQ(Execute->LinkedTo.Num(), 2) << "the event's wire joins the branch's";
	EXPECT_FALSE(Data->HasField(TEXT("orphaned_node_warnings"))) << "the starting event left unwired is no orphan";

	// A batch where everything fails is still a batch that ran: compiled, saved and counted.
	FindNode(Graph, TEXT("K2Node_CallFunction_1"))->NodeComment = TEXT("Changed in memory only");
	const TSharedPtr<FJsonObject> AllFailed = Edit(TEXT("BP_Door"), TEXT(R"JSON([{"action": "delete_node", "node": "Nobody"}, {"action": "wire"}])JSON"));
	EXPECT_EQ(AllFailed->GetNumberField(TEXT("operations_succeeded")), 0);
	EXPECT_EQ(AllFailed->GetNumberField(TEXT("operations_failed")), 2);
	EXPECT_TRUE(AllFailed->HasField(TEXT("compile_success")));
	EXPECT_TRUE(ReadSavedPackageText(DoorPath).Contains(TEXT("Changed in memory only"))) << "saved all the same";
}

// Moves the print node's wire from the true output of the branch to the false one and changes its
// text, then checks positions, the undo title and the file.
TEST_F(EditGraphTest, WiringEditsMoveNoNodeAndTheSavedBlueprintLoadsBackWithThem)
{
	UBlueprint* Door = Load(DoorPath);
	// Keyed by node name, since the comparison below walks the graph a second time and must not
	// depend on the order of its nodes. FindChecked there also stops on a node that was not
	// present before.
	TMap<FString, FIntPoint> Positions;
	for (const UEdGraphNode* Node : Door->UbergraphPages[0]->Nodes)
	{
		Positions.Add(Node->GetName(), {Node->NodePosX, Node->NodePosY});
	}
	const TSharedPtr<FJsonObject> Data = Edit(DoorPath, TEXT(R"JSON([
		{"action": "disconnect", "source_node": "K2Node_IfThenElse_0", "source_pin": "then", "target_node": "K2Node_CallFunction_1", "target_pin": "execute"},
		{"action": "connect", "source_node": "K2Node_IfThenElse_0", "source_pin": "else", "target_node": "K2Node_CallFunction_1", "target_pin": "execute"},
		{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "InString", "value": "The door is shut"}
	])JSON"));
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_succeeded")), 3);
	EXPECT_TRUE(Data->GetBoolField(TEXT("compile_success")));
	for (const UEdGraphNode* Node : Door->UbergraphPages[0]->Nodes)
	{
		EXPECT_EQ(FIntPoint(Node->NodePosX, Node->NodePosY), Positions.FindChecked(Node->GetName())) << TCHAR_TO_UTF8(*Node->GetName());
	}
	FText UndoTitle;
	// The title is that of the newest undo step, so the whole batch has to be one step under the
	// tool's own name.
	ASSERT_TRUE(GEditor->Trans->CanUndo(&UndoTitle));
	EXPECT_EQ(UndoTitle.ToString(), TEXT("Orlix: Edit Graph"));

	// Without this the next Load would hand back the object in memory and the checks would say
	// nothing about the file.
	UnloadTestPackage(DoorPath);
	const UEdGraph* Saved = Load(DoorPath)->UbergraphPages[0];
	ASSERT_NE(Saved, Door->UbergraphPages[0]) << "read from the file";
	const UEdGraphNode* Branch = FindNode(Saved, TEXT("K2Node_IfThenElse_0"));
	const UEdGraphNode* Print = FindNode(Saved, TEXT("K2Node_CallFunction_1"));
	// Both sides of the move are checked: the old output must have lost its wire, and the new one
	// must hold exactly one, leading to the print node.
	EXPECT_TRUE(Branch->FindPin(TEXT("then"), EGPD_Output)->LinkedTo.IsEmpty());
	ASSERT_EQ(Branch->FindPin(TEXT("else"), EGPD_Output)->LinkedTo.Num(), 1);
	EXPECT_EQ(Branch->FindPin(TEXT("else"), EGPD_Output)->LinkedTo[0]->GetOwningNode(), Print);
	EXPECT_EQ(Print->FindPin(TEXT("InString"))->DefaultValue, TEXT("The door is shut"));
}

// Prepares a print node with a typed-in text and a leftover pin, then wires the first and unwires
// the second in one batch. The outcome is checked in memory and again after loading the saved
// file.
TEST_F(EditGraphTest, AWiredInputGoesBackToItsOwnDefaultAndAnOrphanedPinGoesWithItsLastWire)
{
	UBlueprint* Door = Load(DoorPath);
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Door, TEXT("Greeting"), MakeTestPinType(UEdGraphSchema_K2::PC_String)));
	UEdGraph* Graph = Door->UbergraphPages[0];
	UK2Node_VariableGet* Getter = AddTestNode<UK2Node_VariableGet>(Graph, 0, 600);
	Getter->VariableReference.SetSelfMember(TEXT("Greeting"));
	// The variable was set after the node got its pins, so it is reconstructed to create the
	// "Greeting" output used below.
	Getter->ReconstructNode();
	UEdGraphNode* Print = FindNode(Graph, TEXT("K2Node_CallFunction_1"));
	ASSERT_NE(Print, nullptr);
	Print->FindPinChecked(TEXT("InString"))->DefaultValue = TEXT("The door is shut");
	// A pin the node's function no longer has, kept for the wire still on it, as a reconstruction leaves it.
	UEdGraphPin* Orphan = Print->CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_String, TEXT("OldMessage"));
	Orphan->bOrphanedPin = true;
	Orphan->bNotConnectable = true;
	// Linked directly, because the pin is marked as not connectable and the schema would refuse
	// it. The output may feed several inputs, so this wire remains while the first operation adds
	// the one to InString.
	Getter->FindPinChecked(TEXT("Greeting"))->MakeLinkTo(Orphan);
	// Set by hand so that the check below can see the edit clear it.
	Print->bHasCompilerMessage = true;

	const FString GetterName = Getter->GetName();
	const TSharedPtr<FJsonObject> Data = Edit(DoorPath, FString::Printf(TEXT(R"JSON([
		{"action": "connect", "source_node": "%s", "source_pin": "Greeting", "target_node": "K2Node_CallFunction_1", "target_pin": "InString"},
		{"action": "disconnect", "source_node": "%s", "source_pin": "Greeting", "target_node": "K2Node_CallFunction_1", "target_pin": "OldMessage"}
	])JSON"), *GetterName, *GetterName));
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_succeeded")), 2);
	const UEdGraphPin* InString = Print->FindPinChecked(TEXT("InString"));
	// Compared as std::string because the equality of FString ignores case, and here the exact
	// spelling of the function's own default counts.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*InString->DefaultValue)), "Hello") << "the wire feeds it now: the value typed in goes";
	EXPECT_EQ(Print->FindPin(TEXT("OldMessage")), nullptr) << "nothing holds the orphaned pin any more";
	EXPECT_FALSE(Print->bHasCompilerMessage);

	UnloadTestPackage(DoorPath);
	const UEdGraph* Saved = Load(DoorPath)->UbergraphPages[0];
	const UEdGraphNode* SavedPrint = FindNode(Saved, TEXT("K2Node_CallFunction_1"));
	ASSERT_NE(SavedPrint, nullptr);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*SavedPrint->FindPinChecked(TEXT("InString"))->DefaultValue)), "Hello");
	EXPECT_EQ(SavedPrint->FindPinChecked(TEXT("InString"))->LinkedTo.Num(), 1);
	EXPECT_EQ(SavedPrint->FindPin(TEXT("OldMessage")), nullptr);
}

// The index of a new Select node has no enumeration yet. Wiring one in has to replace the option
// pins with one pin per offered value, and the saved node must keep them.
TEST_F(EditGraphTest, AWireIntoASelectsIndexGivesItTheOptionsOfTheEnumerationAsTheEditorsDragDoes)
{
	UBlueprint* Door = Load(DoorPath);
	UEnum* ScaleMethod = FindObject<UEnum>(nullptr, TEXT("/Script/Engine.ESpawnActorScaleMethod"));
	ASSERT_NE(ScaleMethod, nullptr);
	// In a Blueprint pin type an enumeration is a byte with the UEnum as its sub-object; without
	// that object the variable would be a plain number and offer no option names.
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Door, TEXT("ScaleMethod"), MakeTestPinType(UEdGraphSchema_K2::PC_Byte, NAME_None, ScaleMethod)));
	UEdGraph* Graph = Door->UbergraphPages[0];
	UK2Node_VariableGet* Getter = AddTestNode<UK2Node_VariableGet>(Graph, 0, 600);
	Getter->VariableReference.SetSelfMember(TEXT("ScaleMethod"));
	Getter->ReconstructNode();
	const UK2Node_Select* Select = AddTestNode<UK2Node_Select>(Graph, 300, 600);
	// Kept as text because the node pointer belongs to the package that is unloaded below; the
	// reloaded node is found by this name.
	const FString SelectName = Select->GetName();
	const TSharedPtr<FJsonObject> Data = Edit(DoorPath, FString::Printf(TEXT(R"JSON([
		{"action": "connect", "source_node": "%s", "source_pin": "ScaleMethod", "target_node": "%s", "target_pin": "Index"}
	])JSON"), *Getter->GetName(), *SelectName));
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_succeeded")), 1);
	// Writes the options as "name=label" joined by commas, so number, order, internal names and
	// labels are compared at once. The result is a std::string, which makes the comparison case
	// sensitive.
	const auto OptionNames = [](const UEdGraphNode* Node) {
		TArray<FString> Names;
		TArray<UEdGraphPin*> Options;
		Cast<UK2Node_Select>(Node)->GetOptionPins(Options);
		for (const UEdGraphPin* Pin : Options)
		{
			Names.Add(Pin->PinName.ToString() + TEXT("=") + Pin->PinFriendlyName.ToString());
		}
		return std::string(TCHAR_TO_UTF8(*FString::Join(Names, TEXT(", "))));
	};
	const std::string Expected = "OverrideRootScale=Override Root Component Scale, MultiplyWithRoot=Multiply Scale With Root Component Scale";
	EXPECT_EQ(OptionNames(Select), Expected);

	UnloadTestPackage(DoorPath);
	const UEdGraphNode* Saved = FindNode(Load(DoorPath)->UbergraphPages[0], *SelectName);
	ASSERT_NE(Saved, nullptr);
	EXPECT_EQ(OptionNames(Saved), Expected);
	EXPECT_EQ(Cast<UK2Node_Select>(Saved)->GetIndexPin()->LinkedTo.Num(), 1);
}

// One of five operations fails in an atomic batch, so nothing may remain: not in the graph, the
// undo queue or the file. Afterwards the flag is tried without a failure, and a failure without
// the flag.
TEST_F(EditGraphTest, AnAtomicBatchWithAFailureIsTakenBackWholeAndLeavesNoUndoStep)
{
	UBlueprint* Door = Load(DoorPath);
	const UEdGraph* Graph = Door->UbergraphPages[0];
	const FString Before = GraphText(Graph);
	const int32 UndoSteps = GEditor->Trans->GetQueueLength();
	FString FileBefore;
	// The file is read before the batch because a save would be the one effect that cancelling the
	// transaction could not take back.
	ASSERT_TRUE(FFileHelper::LoadFileToString(FileBefore, *Project.PackageFile(DoorPath)));

	// The failure is the fourth operation, with real changes before it and one after it: a
	// default, a deleted node and a new wire have to be restored, and the later disconnect shows
	// that the batch does not stop at the error.
	const TSharedPtr<FJsonObject> Data = Edit(DoorPath, TEXT(R"JSON([
		{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "InString", "value": "changed"},
		{"action": "delete_node", "node": "K2Node_VariableGet_1"},
		{"action": "connect", "source_node": "K2Node_Event_2", "source_pin": "then", "target_node": "K2Node_CallFunction_1", "target_pin": "execute"},
		{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "Duration", "value": "abc"},
		{"action": "disconnect", "source_node": "K2Node_Event_0", "source_pin": "then", "target_node": "K2Node_IfThenElse_0", "target_pin": "execute"}
	])JSON"), TEXT(", \"atomic\": true"));
	const TArray<FExpectedResult> Expected = {
		{nullptr, TEXT("set")},
		{nullptr, TEXT("deleted")},
		{nullptr, TEXT("connected")},
		{TEXT("INVALID_DEFAULT"), TEXT("Invalid default for K2Node_CallFunction_1.Duration: Expected a valid number for an float property"),
			TEXT("Pin type is 'real' \u2014 format the value to match. Struct pins use parenthesized literals, e.g. LinearColor: (R=1.000000,G=0.000000,B=0.000000,A=1.000000)")},
		{nullptr, TEXT("every operation is attempted")},
	};
	ExpectResults(*Data, Expected);
	// The results above still report four successes, since each tells how its own operation went.
	// The counter tells what remains, and after the rollback that is 0 with 1 failure.
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_succeeded")), 0);
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_failed")), 1);
	EXPECT_TRUE(Data->GetBoolField(TEXT("rolled_back")));
	EXPECT_EQ(Data->GetStringField(TEXT("message")),
		TEXT("atomic mode: 1 operation(s) failed; all changes rolled back, graph unchanged. Fix the failing operations and resend the full batch."));
	EXPECT_FALSE(Data->HasField(TEXT("compile_success"))) << "not compiled";

	// Graph still points to the object from before the call, so the content has to come back in
	// place and not in a new graph.
	EXPECT_EQ(GraphText(Graph), Before) << "links, defaults and the deleted node are back";
	EXPECT_NE(FindNode(Graph, TEXT("K2Node_VariableGet_1")), nullptr);
	// An undo would have left a redo step behind. Equal length together with CanRedo being false
	// shows that the transaction left no trace in the queue.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), UndoSteps) << "no undo step and no redo step";
	EXPECT_FALSE(GEditor->Trans->CanRedo());
	FString FileAfter;
	ASSERT_TRUE(FFileHelper::LoadFileToString(FileAfter, *Project.PackageFile(DoorPath)));
	EXPECT_EQ(FileAfter, FileBefore) << "not saved";

	// Without a failure the atomic flag changes nothing; without it a failure keeps the other edits.
	const TSharedPtr<FJsonObject> Clean = Edit(DoorPath, TEXT(R"JSON([{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "InString", "value": "clean"}])JSON"),
		TEXT(", \"atomic\": true"));
	EXPECT_FALSE(Clean->HasField(TEXT("rolled_back")));
	EXPECT_FALSE(Clean->HasField(TEXT("message")));
	EXPECT_TRUE(Clean->HasField(TEXT("compile_success")));
	const TSharedPtr<FJsonObject> Mixed = Edit(DoorPath, TEXT(R"JSON([
		{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "InString", "value": "kept"},
		{"action": "delete_node", "node": "NoSuchNode"}
	])JSON"), TEXT(", \"atomic\": false"));
	EXPECT_EQ(Mixed->GetNumberField(TEXT("operations_succeeded")), 1);
	EXPECT_EQ(Mixed->GetNumberField(TEXT("operations_failed")), 1);
	EXPECT_EQ(FindNode(Graph, TEXT("K2Node_CallFunction_1"))->FindPin(TEXT("InString"))->DefaultValue, TEXT("kept"));
}

// When a transaction is already open, the edits of the batch cannot be separated from it. The tool
// then keeps what succeeded, compiles and saves it, and says so in the message.
TEST_F(EditGraphTest, AnAtomicBatchThatCannotBeTakenBackSaysSoAndWhatStaysApplied)
{
	const UEdGraph* Graph = Load(DoorPath)->UbergraphPages[0];
	const FString EarlierBefore = FindNode(Graph, TEXT("K2Node_CallFunction_1"))->FindPin(TEXT("InString"))->DefaultValue;
	// Declared outside the block so that the outer transaction is closed before the reply is
	// examined.
	TSharedPtr<FJsonObject> Data;
	{
		// Another edit's transaction is open around the call: the batch's edits become part of it and cannot be
		// undone on their own.
		const FScopedTransaction Outer(INVTEXT("Someone else's edit"));
		Data = Edit(DoorPath, TEXT(R"JSON([
			{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "InString", "value": "stays"},
			{"action": "delete_node", "node": "NoSuchNode"}
		])JSON"), TEXT(", \"atomic\": true"));
	}
	// This is a second "success" inside the data. The envelope, checked in Edit, still reports
	// true because the batch ran, while this one is false because the atomic promise could not be
	// kept.
	EXPECT_FALSE(Data->GetBoolField(TEXT("success")));
	EXPECT_FALSE(Data->GetBoolField(TEXT("rolled_back")));
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_succeeded")), 1) << "the edit that was made is counted as made";
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_failed")), 1);
	EXPECT_EQ(Data->GetStringField(TEXT("message")),
		TEXT("atomic mode: 1 operation(s) failed, but the batch could not be rolled back: another undo transaction is still open around this call, and the batch's ")
		TEXT("edits belong to it. The 1 operation(s) that succeeded stay applied, and the Blueprint was compiled and saved with them. Undo them in the editor, or ")
		TEXT("fix the failing operations and send only those."));
	EXPECT_TRUE(Data->HasField(TEXT("compile_success")));

	// What the reply says stays applied is in the graph and in the saved file.
	UnloadTestPackage(DoorPath);
	const UEdGraph* Reloaded = Load(DoorPath)->UbergraphPages[0];
	EXPECT_EQ(FindNode(Reloaded, TEXT("K2Node_CallFunction_1"))->FindPin(TEXT("InString"))->DefaultValue, TEXT("stays"));
	// Guards the check above: if the sample had held "stays" from the beginning, finding it in the
	// file would prove nothing.
	EXPECT_NE(EarlierBefore, TEXT("stays"));
}

// Node names are looked up for each operation as its turn comes, so a node deleted by the first is
// unknown to the rest, in whatever case it is written. In the connect the missing source is
// reported although the target exists.
TEST_F(EditGraphTest, ADeletedNodeCannotBeNamedAgainInTheSameBatch)
{
	const TSharedPtr<FJsonObject> Data = Edit(DoorPath, TEXT(R"JSON([
		{"action": "delete_node", "node": "k2node_variableget_1"},
		{"action": "set_pin_default", "node": "K2Node_VariableGet_1", "pin": "self", "value": "None"},
		{"action": "delete_node", "node": "K2Node_VariableGet_1"},
		{"action": "connect", "source_node": "K2Node_VariableGet_1", "source_pin": "bIsOpen", "target_node": "K2Node_IfThenElse_0", "target_pin": "Condition"}
	])JSON"));
	const TArray<FExpectedResult> Expected = {
		{nullptr, TEXT("deleted")},
		{TEXT("NODE_NOT_FOUND"), TEXT("Node not found: K2Node_VariableGet_1"), DescribeHint},
		{TEXT("NODE_NOT_FOUND"), TEXT("Node not found: K2Node_VariableGet_1"), DescribeHint},
		{TEXT("NODE_NOT_FOUND"), TEXT("Source node not found: K2Node_VariableGet_1"), DescribeHint},
	};
	ExpectResults(*Data, Expected);
	EXPECT_EQ(FindNode(Load(DoorPath)->UbergraphPages[0], TEXT("K2Node_VariableGet_1")), nullptr);
}

// Ten values for pins of one node cover a structure, a number, an object and a name. Six are
// refused and four stored, and the results give the value before and after.
TEST_F(EditGraphTest, PrintStringDefaultsAreCheckedByTheSchemaAndStoredInItsForm)
{
	const TSharedPtr<FJsonObject> Data = Edit(DoorPath, TEXT(R"JSON([
		{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "TextColor", "value": "not-a-color"},
		{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "textcolor", "value": "(R=0.000000,G=1.000000,B=0.000000,A=1.000000)"},
		{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "Duration", "value": "abc"},
		{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "then", "value": "x"},
		{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "WorldContextObject", "value": "/Game/Nowhere/Thing.Thing"},
		{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "WorldContextObject", "value": "/Game/../Outside.Outside"},
		{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "WorldContextObject", "value": "/Game/Blueprints/BP_Door.BP_Door"},
		{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "WorldContextObject", "value": "none"},
		{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "Key", "value": "MessageKey"},
		{"action": "set_pin_default", "node": "Missing", "pin": "InString", "value": "x"}
	])JSON"));
	// The hint names the category of the pin, so the other texts are derived from this one. The
	// quotes are part of the search text; without them "Struct pins" later in the sentence would
	// be replaced as well.
	const FString ColorHint =
		TEXT("Pin type is 'struct' \u2014 format the value to match. Struct pins use parenthesized literals, e.g. LinearColor: (R=1.000000,G=0.000000,B=0.000000,A=1.000000)");
	const FString ObjectHint = ColorHint.Replace(TEXT("'struct'"), TEXT("'object'"));
	const TArray<FExpectedResult> Expected = {
		{TEXT("INVALID_DEFAULT"), TEXT("Invalid default for K2Node_CallFunction_1.TextColor: Invalid value for an FLinearColor"), ColorHint},
		{nullptr, TEXT("a valid colour")},
		{TEXT("INVALID_DEFAULT"), TEXT("Invalid default for K2Node_CallFunction_1.Duration: Expected a valid number for an float property"),
			ColorHint.Replace(TEXT("'struct'"), TEXT("'real'"))},
		{TEXT("PIN_NOT_FOUND"), TEXT("Pin not found: K2Node_CallFunction_1.then (input)"), PinNamesHint},
		{TEXT("INVALID_DEFAULT"),
			TEXT("Invalid default for K2Node_CallFunction_1.WorldContextObject: Object not found: '/Game/Nowhere/Thing.Thing' (expected a full object path, or 'None' to clear)"),
			ObjectHint},
		{TEXT("INVALID_DEFAULT"),
			TEXT("Invalid default for K2Node_CallFunction_1.WorldContextObject: Object not found: '/Game/../Outside.Outside' (expected a full object path, or 'None' to clear)"),
			ObjectHint},
		{nullptr, TEXT("an object that loads")},
		{nullptr, TEXT("None clears the object")},
		{nullptr, TEXT("a name")},
		{TEXT("NODE_NOT_FOUND"), TEXT("Node not found: Missing"), DescribeHint},
	};
	// The "then" pin exists but is an output, and defaults belong to inputs, so it is reported as
	// not found. For the object pin a value has to name something that loads, or be "None" in any
	// case.
	ExpectResults(*Data, Expected);
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_succeeded")), 4);
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_failed")), 6);
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Data);
	EXPECT_EQ(Results[1]->GetStringField(TEXT("previous_value")), TEXT("(R=0.000000,G=0.660000,B=1.000000,A=1.000000)"));
	EXPECT_EQ(Results[1]->GetStringField(TEXT("new_value")), TEXT("(R=0.000000,G=1.000000,B=0.000000,A=1.000000)"));
	// An object pin is reported by the full path of the object it refers to, and as empty text
	// once it is cleared. The next operation therefore sees this same path as its previous value.
	EXPECT_EQ(Results[6]->GetStringField(TEXT("new_value")), TEXT("/Game/Blueprints/BP_Door.BP_Door"));
	EXPECT_EQ(Results[7]->GetStringField(TEXT("previous_value")), TEXT("/Game/Blueprints/BP_Door.BP_Door"));
	EXPECT_EQ(Results[7]->GetStringField(TEXT("new_value")), TEXT(""));

	const UEdGraphNode* Print = FindNode(Load(DoorPath)->UbergraphPages[0], TEXT("K2Node_CallFunction_1"));
	EXPECT_EQ(Print->FindPin(TEXT("TextColor"))->DefaultValue, TEXT("(R=0.000000,G=1.000000,B=0.000000,A=1.000000)"));
	EXPECT_EQ(Print->FindPin(TEXT("Duration"))->DefaultValue, TEXT("2.000000")) << "a refused value leaves the pin as it was";
	// An object default is kept as a reference and not as text, so clearing is checked on
	// DefaultObject.
	EXPECT_EQ(Print->FindPin(TEXT("WorldContextObject"))->DefaultObject, nullptr);
}

// Sets properties of a comment node through dotted paths and gives wrong names, wrong paths and
// malformed values their separate errors.
TEST_F(EditGraphTest, NodePropertiesAreSetByPathAndABadValueChangesNothing)
{
	UEdGraph* Graph = Load(DoorPath)->UbergraphPages[0];
	UEdGraphNode_Comment* Comment = static_cast<UEdGraphNode_Comment*>(AddTestNode(Graph, UEdGraphNode_Comment::StaticClass(), -400, -400));
	// Four different numbers, so a channel that was overwritten by mistake would show in the final
	// comparison.
	Comment->CommentColor = FLinearColor(0.25f, 0.5f, 0.75f, 1.f);
	const FString CommentName = Comment->GetName();
	// A value of 64 opening brackets and nothing else: deeply nested and never closed, it has to
	// come back as an ordinary error.
	const FString Deep = FString::ChrN(64, TEXT('('));
	// NAME and DEEP are placeholders filled in at the end. Replace ignores case, so neither word
	// may occur elsewhere in the text, not even in lower case.
	const FString Operations = FString(TEXT(R"JSON([
		{"action": "set_node_property", "node": "NAME", "property": "CommentColor", "value": "(R=0.100000,G=oops)"},
		{"action": "set_node_property", "node": "NAME", "property": "CommentColor.G", "value": "1.0"},
		{"action": "set_node_property", "node": "NAME", "property": "NodeComment", "value": "\"Door logic"},
		{"action": "set_node_property", "node": "NAME", "property": "NoSuchProp", "value": "x"},
		{"action": "set_node_property", "node": "NAME", "property": ".", "value": "x"},
		{"action": "set_node_property", "node": "NAME", "property": "CommentColor..Q", "value": "x"},
		{"action": "set_node_property", "node": "NAME", "property": "NodePosX.Inner", "value": "x"},
		{"action": "set_node_property", "node": "NAME", "property": "", "value": "x"},
		{"action": "set_node_property", "node": "Nobody", "property": "NodeComment", "value": "x"},
		{"action": "set_node_property", "node": "NAME", "property": "CommentColor", "value": "DEEP"}
	])JSON")).Replace(TEXT("NAME"), *CommentName).Replace(TEXT("DEEP"), *Deep);
	const TSharedPtr<FJsonObject> Data = Edit(DoorPath, Operations);
	// Empty parts of a path are skipped: "." leaves no part to resolve, while "CommentColor..Q" is
	// read as CommentColor and then Q. A plain integer such as NodePosX has no members to descend
	// into.
	TArray<FExpectedResult> Expected = {
		{TEXT("INVALID_PROPERTY_VALUE"), FString::Printf(TEXT("Could not set %s.CommentColor = '(R=0.100000,G=oops)': "), *CommentName)},
		{nullptr, TEXT("into a structure member")},
		{TEXT("INVALID_PROPERTY_VALUE"), FString::Printf(TEXT("Could not set %s.NodeComment = '\"Door logic': "), *CommentName)},
		{TEXT("PROPERTY_NOT_FOUND"), TEXT("Property 'NoSuchProp' not found on EdGraphNode_Comment"), PropertyPathHint},
		{TEXT("PROPERTY_NOT_FOUND"), TEXT("Property path '.' did not resolve"), PropertyPathHint},
		{TEXT("PROPERTY_NOT_FOUND"), TEXT("Property 'Q' not found on CommentColor"), PropertyPathHint},
		{TEXT("PROPERTY_NOT_FOUND"), TEXT("Property 'NodePosX' is not a struct; cannot descend into 'Inner'"), PropertyPathHint},
		{TEXT("MISSING_FIELD"), TEXT("'property' is required for set_node_property")},
		{TEXT("NODE_NOT_FOUND"), TEXT("Node not found: Nobody")},
		{TEXT("INVALID_PROPERTY_VALUE"), FString::Printf(TEXT("Could not set %s.CommentColor = '%s': "), *CommentName, *Deep)},
	};
	// The import's own complaint follows the colon; only that there is one is fixed here.
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Data);
	ASSERT_EQ(Results.Num(), Expected.Num());
	// The rows at 0, 2 and 9 hold only the start of their message. Each is checked as a prefix
	// followed by more text and is then overwritten with the actual message, so that ExpectResults
	// can compare the remaining fields as usual.
	for (const int32 Index : {0, 2, 9})
	{
		const FString Error = Results[Index]->GetStringField(TEXT("error"));
		EXPECT_TRUE(Error.StartsWith(Expected[Index].Error)) << TCHAR_TO_UTF8(*Error);
		EXPECT_GT(Error.Len(), Expected[Index].Error.Len());
		Expected[Index].Error = Error;
	}
	ExpectResults(*Data, Expected);
	EXPECT_EQ(Results[1]->GetStringField(TEXT("property")), TEXT("CommentColor.G"));
	// Read after the failed operation before it: 0.500000 shows that the refused colour had not
	// touched G.
	EXPECT_EQ(Results[1]->GetStringField(TEXT("previous_value")), TEXT("0.500000"));
	EXPECT_EQ(Results[1]->GetStringField(TEXT("new_value")), TEXT("1.000000"));
	// The refused value began with a valid R=0.1, so R still being 0.25 shows that nothing is
	// stored from a value that fails halfway. G is 1 because of the second operation.
	EXPECT_EQ(Comment->CommentColor, FLinearColor(0.25f, 1.f, 0.75f, 1.f)) << "the half-valid colour changed nothing";
}

// Setting the expression is a success for the operation even if the text cannot be parsed; the
// problem then appears in the compile result of the batch.
TEST_F(EditGraphTest, AMathExpressionTakesItsTextAsAPropertyAndTheCompileGivesItsErrors)
{
	UEdGraph* Graph = Load(DoorPath)->UbergraphPages[0];
	const UK2Node_MathExpression* Math = static_cast<UK2Node_MathExpression*>(AddTestNode(Graph, UK2Node_MathExpression::StaticClass(), 0, 400));
	const FString MathName = Math->GetName();
	// The order of the rows matters, because both are applied to the same node and each expects
	// the stored text of the one before as its previous value: empty, then "(a + 2)".
	const struct
	{
		const TCHAR* Value;
		const TCHAR* Stored;
		bool bCompiles;
		FString Messages;
	} Cases[] = {
		// The node builds its graph from the text and keeps it as its tree writes it.
		{TEXT("a+2"), TEXT("(a + 2)"), true, TEXT("")},
		// Text that does not parse is kept as sent, and the compile says why it builds nothing.
		{TEXT("(a"), TEXT("(a"), false, TEXT("error: PARSE ERROR in ' (a ': Missing ')' in group closing\n")},
	};
	FString Previous;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Value));
		const FString Operations =
			FString::Printf(TEXT("[{\"action\": \"set_node_property\", \"node\": \"%s\", \"property\": \"Expression\", \"value\": \"%s\"}]"), *MathName, Case.Value);
		const TSharedPtr<FJsonObject> Data = Edit(DoorPath, Operations);
		ExpectResults(*Data, {{nullptr, TEXT("the expression")}});
		const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Data);
		// The ASSERT inside ExpectResults leaves only that helper, so the count is asserted here
		// again before the first result is read.
		ASSERT_EQ(Results.Num(), 1);
		EXPECT_EQ(Results[0]->GetStringField(TEXT("previous_value")), Previous);
		EXPECT_EQ(Results[0]->GetStringField(TEXT("new_value")), Case.Stored);
		EXPECT_EQ(Math->Expression, Case.Stored);
		EXPECT_EQ(Data->GetBoolField(TEXT("compile_success")), Case.bCompiles);
		FString Messages;
		// Puts severity and text of all messages into one string, a line for each, so that an
		// unexpected extra message fails the comparison too.
		for (const TSharedPtr<FJsonValue>& Message : Data->GetArrayField(TEXT("compile_messages")))
		{
			Messages += Message->AsObject()->GetStringField(TEXT("severity")) + TEXT(": ") + Message->AsObject()->GetStringField(TEXT("message")) + TEXT("\n");
		}
		EXPECT_EQ(Messages, Case.Messages);
		Previous = Case.Stored;
	}
}

// The tool follows the limits of the editor: a node the user could not delete and a property the
// details panel does not show are refused, while the other operations of the same batch go
// through.
TEST_F(EditGraphTest, NodesTheEditorKeepsAndPropertiesItsPanelDoesNotOfferAreRefused)
{
	// ABP_Hero's anim graph: the state machine AnimGraphNode_StateMachine_0 feeds the output pose AnimGraphNode_Root_0.
	const TSharedPtr<FJsonObject> Anim = Edit(HeroAnimPath, TEXT(R"JSON([
		{"action": "delete_node", "node": "AnimGraphNode_Root_0"},
		{"action": "set_node_property", "node": "AnimGraphNode_StateMachine_0", "property": "EditorStateMachineGraph", "value": "None"},
		{"action": "set_node_property", "node": "AnimGraphNode_StateMachine_0", "property": "Node.MaxTransitionsPerFrame", "value": "5"}
	])JSON"));
	ExpectResults(*Anim, {
		{TEXT("DELETE_FAILED"), TEXT("Node 'AnimGraphNode_Root_0' (AnimGraphNode_Root) cannot be deleted: the editor does not let users delete it")},
		{TEXT("INVALID_PROPERTY_VALUE"), TEXT("Could not set AnimGraphNode_StateMachine_0.EditorStateMachineGraph = 'None': 'EditorStateMachineGraph' is not editable ")
											 TEXT("(the node's details panel does not offer it)")},
		{nullptr, TEXT("a member the details panel shows")},
	});
	EXPECT_TRUE(Anim->GetBoolField(TEXT("compile_success")));

	// BP_Door's function ToggleDoor: its entry stays, a return node may go.
	const TSharedPtr<FJsonObject> Function = Edit(DoorPath, TEXT(R"JSON([
		{"action": "delete_node", "node": "K2Node_FunctionEntry_1"},
		{"action": "delete_node", "node": "K2Node_FunctionResult_1"}
	])JSON"), TEXT(", \"graph\": \"ToggleDoor\""));
	ExpectResults(*Function, {
		{TEXT("DELETE_FAILED"), TEXT("Node 'K2Node_FunctionEntry_1' (K2Node_FunctionEntry) cannot be deleted: the editor does not let users delete it")},
		{nullptr, TEXT("a function's return node")},
	});

	// What was refused is still there after a reload of what was saved.
	UnloadTestPackage(HeroAnimPath);
	UnloadTestPackage(DoorPath);
	UEdGraph* AnimGraph = nullptr;
	for (UEdGraph* Graph : Load(HeroAnimPath)->FunctionGraphs)
	{
		// Keeps the graph whose name matches and otherwise the one found so far, so the result is
		// null when no graph has that name.
		AnimGraph = Graph->GetName() == TEXT("AnimGraph") ? Graph : AnimGraph;
	}
	ASSERT_NE(AnimGraph, nullptr);
	EXPECT_NE(FindNode(AnimGraph, TEXT("AnimGraphNode_Root_0")), nullptr);
	const UAnimGraphNode_StateMachine* Machine = Cast<UAnimGraphNode_StateMachine>(FindNode(AnimGraph, TEXT("AnimGraphNode_StateMachine_0")));
	ASSERT_NE(Machine, nullptr);
	EXPECT_NE(Machine->EditorStateMachineGraph, nullptr);
	// The allowed operation came after two refused ones in the batch, and its value was saved.
	EXPECT_EQ(Machine->Node.MaxTransitionsPerFrame, 5);
	UEdGraph* Toggle = nullptr;
	for (UEdGraph* Graph : Load(DoorPath)->FunctionGraphs)
	{
		Toggle = Graph->GetName() == TEXT("ToggleDoor") ? Graph : Toggle;
	}
	ASSERT_NE(Toggle, nullptr);
	EXPECT_NE(FindNode(Toggle, TEXT("K2Node_FunctionEntry_1")), nullptr);
	EXPECT_EQ(FindNode(Toggle, TEXT("K2Node_FunctionResult_1")), nullptr);
}

// Works through the operations an animation node accepts, in one batch of thirteen whose order
// matters: some of them need a pin that an earlier one has shown, or a value that it has set.
TEST_F(EditGraphTest, AnimationNodesTakeDefaultsPropertiesAndOptionalPins)
{
	UBlueprint* Hero = Load(HeroAnimPath);
	UEdGraph* AnimGraph = nullptr;
	for (UEdGraph* Graph : Hero->FunctionGraphs)
	{
		AnimGraph = Graph->GetName() == TEXT("AnimGraph") ? Graph : AnimGraph;
	}
	ASSERT_NE(AnimGraph, nullptr);
	UAnimGraphNode_SequencePlayer* Player = static_cast<UAnimGraphNode_SequencePlayer*>(AddTestNode(AnimGraph, UAnimGraphNode_SequencePlayer::StaticClass(), -300, 200));
	// A player is placed with its play rate folded away; the user showed it.
	ShowTestAnimNodePin(Player, TEXT("PlayRate"));
	// The variable is set before the pins are allocated, so this getter needs no reconstruction to
	// have its bIsInAir output.
	UK2Node_VariableGet* InAir = AddEmptyTestNode<UK2Node_VariableGet>(AnimGraph);
	InAir->VariableReference.SetSelfMember(TEXT("bIsInAir"));
	InAir->CreateNewGuid();
	InAir->AllocateDefaultPins();
	const UEdGraphNode* Root = FindTestNode<UAnimGraphNode_Root>(AnimGraph);
	const UEdGraphPin* Result = Root->FindPin(TEXT("Result"), EGPD_Input);
	ASSERT_EQ(Result->LinkedTo.Num(), 1);
	// Remembers the node that feeds the output pose now. The first operation has to push its wire
	// out, and the check at the end needs the node to see that.
	UEdGraphNode* Machine = Result->LinkedTo[0]->GetOwningNode();

	// The loop pin is shown in the fourth operation and wired in the fifth, so a shown pin has to
	// exist at once and not only after the compile. PlayRate gets 0.75 through its pin first and
	// is hidden last. The capitalised words are placeholders filled in below.
	const FString Operations = FString(TEXT(R"JSON([
		{"action": "connect", "source_node": "PLAYER", "source_pin": "Pose", "target_node": "ROOT", "target_pin": "Result"},
		{"action": "set_pin_default", "node": "PLAYER", "pin": "PlayRate", "value": "0.75"},
		{"action": "set_node_property", "node": "PLAYER", "property": "Node.bLoopAnimation", "value": "False"},
		{"action": "set_pin_visibility", "node": "PLAYER", "property": "bloopanimation"},
		{"action": "connect", "source_node": "GETTER", "source_pin": "bIsInAir", "target_node": "PLAYER", "target_pin": "bLoopAnimation"},
		{"action": "set_pin_visibility", "node": "PLAYER", "property": "Sequence", "visible": false},
		{"action": "set_pin_visibility", "node": "PLAYER", "property": "Blend"},
		{"action": "set_pin_visibility", "node": "ROOT", "property": "Anything"},
		{"action": "set_pin_visibility", "node": "GETTER", "property": "bIsInAir"},
		{"action": "set_pin_visibility", "node": "PLAYER", "property": ""},
		{"action": "set_pin_visibility", "node": "PLAYER", "property": "GroupName", "visible": true},
		{"action": "set_pin_visibility", "node": "PLAYER", "property": "GroupName", "visible": false},
		{"action": "set_pin_visibility", "node": "PLAYER", "property": "PlayRate", "visible": false}
	])JSON"))
		.Replace(TEXT("PLAYER"), *Player->GetName())
		.Replace(TEXT("ROOT"), *Root->GetName())
		.Replace(TEXT("GETTER"), *InAir->GetName());
	const TSharedPtr<FJsonObject> Data = Edit(HeroAnimPath, Operations);
	const TArray<FExpectedResult> Expected = {
		{nullptr, TEXT("a second pose into the root")},
		{nullptr, TEXT("a float input")},
		{nullptr, TEXT("a member of the runtime node")},
		{nullptr, TEXT("an optional pin shown")},
		{nullptr, TEXT("the new pin is wired in the same batch")},
		{nullptr, TEXT("hiding what is hidden")},
		// Every member of the runtime node is listed, the ones that cannot be toggled too.
		{TEXT("PROPERTY_NOT_FOUND"), FString::Printf(TEXT("No toggleable pin property 'Blend' on '%s'. Available: BlendWeight, InternalTimeAccumulator, GroupName, GroupRole, bOverridePositionWhenJoiningSyncGroupAsLeader, Method, ")
										 TEXT("bIgnoreForRelevancyTest, Sequence, PlayRateBasis, PlayRate, PlayRateScaleBiasClampConstants, StartPosition, bLoopAnimation, bStartFromMatchingPose"),
										 *Player->GetName())},
		{TEXT("PROPERTY_NOT_FOUND"), FString::Printf(TEXT("No toggleable pin property 'Anything' on '%s'. Available: (none)"), *Root->GetName())},
		{TEXT("NOT_AN_ANIM_NODE"), FString::Printf(TEXT("set_pin_visibility only applies to animation nodes; '%s' is a K2Node_VariableGet"), *InAir->GetName())},
		{TEXT("MISSING_FIELD"), TEXT("'property' is required for set_pin_visibility")},
		// A member listed without the pin metadata is never a pin.
		{TEXT("PIN_NOT_TOGGLEABLE"), FString::Printf(TEXT("Pin 'GroupName' on '%s' cannot toggle visibility"), *Player->GetName())},
		{nullptr, TEXT("asking for the state it has is not refused")},
		{nullptr, TEXT("an optional pin hidden")},
	};
	// GroupName appears in both directions: showing it is refused because it cannot become a pin,
	// but hiding it succeeds because it is hidden already. Sequence, hidden from the start, is
	// accepted for the same reason.
	ExpectResults(*Data, Expected);
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Data);
	EXPECT_EQ(Results[2]->GetStringField(TEXT("previous_value")), TEXT("True"));
	EXPECT_EQ(Results[2]->GetStringField(TEXT("new_value")), TEXT("False"));
	EXPECT_TRUE(Results[3]->GetBoolField(TEXT("visible"))) << "an absent flag reads as true";

	// A pose input holds a single link, so connecting the player replaces the state machine's
	// wire. An exec input would have kept both.
	ASSERT_EQ(Result->LinkedTo.Num(), 1) << "the pose input holds one link";
	EXPECT_EQ(Result->LinkedTo[0]->GetOwningNode(), Player);
	EXPECT_TRUE(Machine->FindPin(TEXT("Pose"), EGPD_Output)->LinkedTo.IsEmpty());
	EXPECT_EQ(Player->FindPin(TEXT("PlayRate")), nullptr) << "the hidden pin is gone at once";
	// The default was typed into the pin, and the pin no longer exists. Its value has to be
	// carried over into the node's own field, or hiding the pin would silently reset the rate.
	EXPECT_EQ(Player->Node.GetPlayRate(), 0.75f) << "and the node keeps the default it was given";
	const UEdGraphPin* Loop = Player->FindPin(TEXT("bLoopAnimation"));
	ASSERT_NE(Loop, nullptr);
	EXPECT_EQ(Loop->LinkedTo.Num(), 1);
}

// The HUD is addressed by its short name, and the new print node exists only in memory: the tool
// has to work on the loaded Blueprint, since the file does not have this node yet.
TEST_F(EditGraphTest, AWidgetBlueprintsEventGraphIsEditedLikeAnyOther)
{
	UBlueprint* Hud = Load(HudPath);
	UEdGraph* Graph = Hud->UbergraphPages[0];
	const UEdGraphNode* Event = FindTestNode<UK2Node_Event>(Graph);
	UK2Node_CallFunction* Print = AddPrint(Graph, 400, 0);
	const FString Operations = FString::Printf(TEXT(R"JSON([
		{"action": "connect", "source_node": "%s", "source_pin": "then", "target_node": "%s", "target_pin": "execute"},
		{"action": "set_pin_default", "node": "%s", "pin": "InString", "value": "HUD ready"}
	])JSON"), *Event->GetName(), *Print->GetName(), *Print->GetName());
	const TSharedPtr<FJsonObject> Data = Edit(TEXT("WBP_HUD"), Operations);
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_succeeded")), 2);
	EXPECT_EQ(Print->FindPin(UEdGraphSchema_K2::PN_Execute, EGPD_Input)->LinkedTo.Num(), 1);
}

// Removing the two unwired events leaves one connected chain: event, branch and print, with the
// getter feeding the condition. With nothing to report the warning keys are left out entirely, not
// sent as empty lists.
TEST_F(EditGraphTest, AGraphWithoutDeadNodesHasNoWarningKeys)
{
	const TSharedPtr<FJsonObject> Data = Edit(DoorPath, TEXT(R"JSON([
		{"action": "delete_node", "node": "K2Node_Event_1"},
		{"action": "delete_node", "node": "K2Node_Event_2"}
	])JSON"));
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_succeeded")), 2);
	EXPECT_FALSE(Data->HasField(TEXT("orphaned_node_warnings")));
	EXPECT_FALSE(Data->HasField(TEXT("unreachable_node_warnings")));
}

// A node placed without a connection is parked, and its first wire moves it next to its neighbour.
// A rollback must restore the module's record together with the graph, or the repeated wire would
// no longer move the node.
TEST_F(EditGraphTest, AParkedPrintStringMovesOnItsFirstConnectAndARollbackKeepsItParked)
{
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	// Armed before the print node is added. Nodes already in the baseline are not recorded as
	// parked, so a later arming would leave nothing to test.
	Module.ArmDiffSessionForRun(TEXT("edit-run"), DoorPath);
	UEdGraph* Graph = Load(DoorPath)->UbergraphPages[0];
	UEdGraphNode* Consumer = FindNode(Graph, TEXT("K2Node_IfThenElse_0"));
	const FIntPoint ConsumerAt(Consumer->NodePosX, Consumer->NodePosY);
	UK2Node_CallFunction* Print = AddPrint(Graph, 0, 0);
	TSet<UEdGraphNode*> Unanchored;
	// Places the new node and collects in Unanchored those for which no neighbour was found. An
	// unwired print node is such a case, and the record made next keeps its position and guid.
	FOrlixAILayout::PlaceNewNodes(Graph, {Print}, &Unanchored, false);
	Module.RecordUnanchoredSpawns(DoorPath, Unanchored);
	const FIntPoint ParkedAt(Print->NodePosX, Print->NodePosY);
	ASSERT_TRUE(Module.GetActiveDiffState()->UnanchoredSpawns.Contains(Print->NodeGuid));

	// Print -> branch, with a failing operation after it: the whole batch is taken back.
	const FString Wires = FString::Printf(TEXT(R"JSON(
		{"action": "connect", "source_node": "%s", "source_pin": "then", "target_node": "K2Node_IfThenElse_0", "target_pin": "execute"})JSON"), *Print->GetName());
	const TSharedPtr<FJsonObject> RolledBack = Edit(DoorPath, TEXT("[") + Wires + TEXT(R"JSON(, {"action": "delete_node", "node": "Nobody"}])JSON"), TEXT(", \"atomic\": true"));
	EXPECT_TRUE(RolledBack->GetBoolField(TEXT("rolled_back")));
	EXPECT_EQ(FIntPoint(Print->NodePosX, Print->NodePosY), ParkedAt);
	EXPECT_TRUE(Module.GetActiveDiffState()->UnanchoredSpawns.Contains(Print->NodeGuid)) << "the records come back with the nodes";

	// The same wire through the in-process path from a worker thread, as the agent calls it.
	TSharedPtr<FJsonObject> Args;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString::Printf(TEXT("{\"blueprint\": \"%s\", \"operations\": [%s]}"), DoorPath, *Wires)), Args));
	FString Reply;
	std::atomic<bool> bDone = false;
	// Reply, Args and bDone are used by reference and stay alive until the join. The flag follows
	// the assignment of Reply, so the text is complete once the flag is seen.
	std::thread Worker([&] {
		Reply = Module.ExecuteHandlerDirect(&FOrlixAIModule::HandleEditGraph, Args);
		bDone = true;
	});
	// The game thread has to keep running while the worker waits for its call; joining first could
	// leave both waiting for each other.
	EXPECT_TRUE(PumpGameThreadUntil([&bDone] { return bDone.load(); }));
	Worker.join();
	EXPECT_FALSE(Reply.StartsWith(TEXT("<tool_use_error>"))) << TCHAR_TO_UTF8(*Reply);
	// Searches the reply as text, including the space after the colon, so the check depends on the
	// spacing of the JSON writer.
	EXPECT_TRUE(Reply.Contains(TEXT("\"operations_succeeded\": 1"))) << TCHAR_TO_UTF8(*Reply);

	EXPECT_NE(FIntPoint(Print->NodePosX, Print->NodePosY), ParkedAt);
	EXPECT_LT(Print->NodePosX, Consumer->NodePosX) << "left of the node it feeds";
	// The exact place is left to the layout; fixed here are only the side, left of the branch, and
	// a distance below 700 units. The branch itself must not move.
	EXPECT_LT(FVector2D(Consumer->NodePosX - Print->NodePosX, Consumer->NodePosY - Print->NodePosY).Size(), 700.0);
	EXPECT_EQ(FIntPoint(Consumer->NodePosX, Consumer->NodePosY), ConsumerAt);
	// The record goes once the node has found its place, which is what limits the move to the
	// first connect.
	EXPECT_FALSE(Module.GetActiveDiffState()->UnanchoredSpawns.Contains(Print->NodeGuid));
}
