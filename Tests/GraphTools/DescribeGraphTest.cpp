/*
 * Checks the text and fields that describe_graph returns, mostly by posting JSON to a server
 * started in the test process and comparing whole descriptions with exact strings. FDescribeServer
 * owns the home folder, port and token variables the module is to find when it loads, plus the
 * client; Call returns the raw envelope and Describe builds on it for requests that must succeed.
 * DescribeGraphTest wires nodes in memory in an emptied event graph, while DescribeSampleTest
 * reads assets copied from disk. In both fixtures the project is set up first and Start comes
 * after it. One test calls the handler from a worker thread while the game thread is pumped.
 */
#include "AnimGraphNode_StateMachine.h"
#include "AnimStateNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationStateMachineSchema.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetTestUtils.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "GameThreadPump.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_IfThenElse.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/BlueprintEditorUtils.h"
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

#include <atomic>
#include <thread>
#include <filesystem>

// The graph description tool through the real tool server with its token, and in process from a worker thread.
namespace
{
	// The server keeps the first token it reads for the process: every suite of this program sends this one.
	const char* const DescribeToken = "graph-tools-token";

	/** The tool server of a loaded module, reached with its token; the module goes with the object. */
	class FDescribeServer
	{
	public:
		// The members declared below are built before this body runs, so the home folder and both
		// environment variables are already in place when the editor modules load.
		FDescribeServer() { LoadEditorModules(); }

		// Separate from the constructor because gtest's ASSERT macros return from the function and
		// so cannot stand in a constructor, and because a fixture may have to prepare its project
		// first, as DescribeSampleTest does with its content copy.
		void Start() const
		{
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
			ASSERT_TRUE(FOrlixAIModule::Get().bServerRunning);
		}

		// The body of a destructor runs before the members are destroyed, so the module is
		// unloaded while its home folder, port and token variables still hold.
		~FDescribeServer() { FModuleManager::Get().UnloadModule(TEXT("OrlixAI")); }

		/** The reply envelope of describe_graph for a body. */
		TSharedPtr<FJsonObject> Call(const FString& Body) const
		{
			// Refused requests come through here too: the bad-request test uses Call and still
			// gets status 200, with the failure told by "success" and "error" inside the envelope.
			const FLoopbackReply Reply = Client.Post("/api/v1/describe_graph", TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", DescribeToken}});
			EXPECT_EQ(Reply.Status, 200);
			TSharedPtr<FJsonObject> Envelope;
			EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Reply.Body.c_str()))), Envelope)) << Reply.Body;
			// A reply that does not parse has already failed the test above. The empty object
			// keeps callers, which dereference the result without a check, from crashing on a null
			// pointer.
			return Envelope.IsValid() ? Envelope : MakeShared<FJsonObject>();
		}

		/** The data of a successful describe_graph reply. */
		TSharedPtr<FJsonObject> Describe(const FString& Blueprint, const FString& Graph = FString()) const
		{
			TSharedRef<FJsonObject> Args = MakeShared<FJsonObject>();
			Args->SetStringField(TEXT("blueprint"), Blueprint);
			// An empty name leaves the field out of the request rather than sending "", so the
			// tool picks the graph itself. The sample cases show its choice: EventGraph for
			// BP_Door and WBP_HUD, AnimGraph for ABP_Hero.
			if (!Graph.IsEmpty())
			{
				Args->SetStringField(TEXT("graph"), Graph);
			}
			FString Body;
			FJsonSerializer::Serialize(Args, TJsonWriterFactory<>::Create(&Body));
			const TSharedPtr<FJsonObject> Envelope = Call(Body);
			EXPECT_TRUE(Envelope->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Body);
			const TSharedPtr<FJsonObject>* Data = nullptr;
			// When "data" is missing an empty object is returned, so later field checks report
			// failures instead of dereferencing null.
			return Envelope->TryGetObjectField(TEXT("data"), Data) ? *Data : MakeShared<FJsonObject>();
		}

	private:
		// The order of these members matters. Port is read by PortVariable and Client, which
		// therefore follow it, and destruction runs in reverse, giving back the home folder last.
		FScopedHomeDirectory Home;
		uint32 Port = FindFreeLoopbackPort();
		FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(Port)};
		FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), UTF8_TO_TCHAR(DescribeToken)};
		FLoopbackHttpClient Client{Port};
	};

	// Copies the suggestions into an array of strings so that a test can compare number, order and
	// text in one EXPECT_EQ.
	TArray<FString> DescribeSuggestions(const FJsonObject& Error)
	{
		TArray<FString> Suggestions;
		for (const TSharedPtr<FJsonValue>& Value : Error.GetArrayField(TEXT("suggestions")))
		{
			Suggestions.Add(Value->AsString());
		}
		return Suggestions;
	}

	/** An Actor Blueprint of the test project whose event graph each test fills. */
	class DescribeGraphTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			Server.Start();
			Blueprint = MakeTestBlueprint(TEXT("/Game/Tests/BP_Describe"), AActor::StaticClass());
			ASSERT_NE(Blueprint, nullptr);
			// The getters the tests add refer to bReady as a member of this Blueprint; without the
			// variable their reconstruction would have no property to take the output pin from.
			FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("bReady"), MakeTestPinType(UEdGraphSchema_K2::PC_Boolean));
			Graph = Blueprint->UbergraphPages[0];
			// Whatever nodes the new Blueprint came with are dropped, so the node counts and lists
			// the tests expect hold only what they add themselves.
			Graph->Nodes.Reset();
		}

		void TearDown() override { UnloadTestPackage(TEXT("/Game/Tests/BP_Describe")); }

		// Builds a call node with a fixed object name. The function is set before the pins are
		// allocated, because the pins come from its parameters. Rename matters as well: the
		// description lists nodes by object name, as in "Wait: Delay", so the expected text needs
		// names that do not depend on numbering. Library and Function must exist, since neither
		// lookup is checked.
		UK2Node_CallFunction* AddCall(const TCHAR* Function, const TCHAR* Name, const TCHAR* Library = TEXT("/Script/Engine.KismetSystemLibrary"))
		{
			UK2Node_CallFunction* Call = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
			Call->SetFromFunction(FindObject<UClass>(nullptr, Library)->FindFunctionByName(Function));
			Call->CreateNewGuid();
			Call->AllocateDefaultPins();
			Call->Rename(Name);
			return Call;
		}

		// The object name and the event's name are kept different on purpose of the listing:
		// AddEvent("Start") is written "Event_Start: Start", with the second line of its title,
		// "Custom Event", below it.
		UK2Node_CustomEvent* AddEvent(const TCHAR* Name)
		{
			UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Graph);
			Event->CustomFunctionName = Name;
			Event->Rename(*FString::Printf(TEXT("Event_%s"), Name));
			return Event;
		}

		template <typename T>
		T* AddNode(const TCHAR* Name)
		{
			T* Node = AddTestNode<T>(Graph);
			Node->Rename(Name);
			return Node;
		}

		// Links the pins directly instead of asking the schema, so nothing is refused and no
		// earlier link is broken. That lets a test build wirings the editor would not make. A
		// missing pin, or one of the wrong direction, stops at FindPinChecked.
		static void Wire(UEdGraphNode* From, const TCHAR* FromPin, UEdGraphNode* To, const TCHAR* ToPin)
		{
			From->FindPinChecked(FromPin, EGPD_Output)->MakeLinkTo(To->FindPinChecked(ToPin, EGPD_Input));
		}

		// Declared before Server and so destroyed after it: the module is unloaded while the test
		// project is still the current one.
		FScopedTestProject Project;
		FDescribeServer Server;
		UBlueprint* Blueprint = nullptr;
		UEdGraph* Graph = nullptr;
	};
}

TEST_F(DescribeGraphTest, ChainsBranchesSharedNodesAndLoopsAreWrittenExactly)
{
	// Start --> Greet("Hi") --> Wait
	//               \--> Branch(Condition <- Get bReady) --then--> Greet (an exec loop)
	// Check -----------/                                 \--else--> Greet
	// Stray (a Delay) has an exec output and no wired input; the node list ends with a null entry.
	UK2Node_CustomEvent* Start = AddEvent(TEXT("Start"));
	UK2Node_CustomEvent* Check = AddEvent(TEXT("Check"));
	UK2Node_CallFunction* Greet = AddCall(TEXT("PrintString"), TEXT("Greet"));
	UK2Node_CallFunction* Wait = AddCall(TEXT("Delay"), TEXT("Wait"));
	UK2Node_IfThenElse* Branch = AddNode<UK2Node_IfThenElse>(TEXT("Branch"));
	UK2Node_VariableGet* Ready = AddNode<UK2Node_VariableGet>(TEXT("GetReady"));
	Ready->VariableReference.SetSelfMember(TEXT("bReady"));
	// The getter got its pins before it knew its variable. Reconstructing it creates the bReady
	// output that Wire looks up below.
	Ready->ReconstructNode();
	AddCall(TEXT("Delay"), TEXT("Stray"));
	// Stands for an entry whose node is gone. The tool has to step over it when it writes nodes,
	// yet the total of 8 is the seven nodes above plus this one.
	Graph->Nodes.Add(nullptr);

	Greet->FindPinChecked(TEXT("InString"))->DefaultValue = TEXT("Hi");
	Wire(Start, TEXT("then"), Greet, TEXT("execute"));
	Wire(Greet, TEXT("then"), Wait, TEXT("execute"));
	Wire(Check, TEXT("then"), Branch, TEXT("execute"));
	Wire(Ready, TEXT("bReady"), Branch, TEXT("Condition"));
	Wire(Branch, TEXT("then"), Greet, TEXT("execute"));
	Wire(Branch, TEXT("else"), Greet, TEXT("execute"));
	// Gives the exec output of Greet a second link. The Blueprint schema keeps an exec output to
	// one target, so only a direct link can make this fork and the loop through Branch.
	Wire(Greet, TEXT("then"), Branch, TEXT("execute"));

	const TSharedPtr<FJsonObject> Data = Server.Describe(TEXT("/Game/Tests/BP_Describe"));
	// In the execution flow a call is written with its filled-in defaults, even unchanged ones.
	// The node list below repeats only the value that was changed, InString="Hi".
	const FString Greeting = TEXT("Print String(InString=\"Hi\", bPrintToScreen=\"true\", bPrintToLog=\"true\", TextColor=\"(R=0.000000,G=0.660000,B=1.000000,A=1.000000)\", "
								  "Duration=\"2.000000\", Key=\"None\")");
	// Both outputs of the branch are labelled, its true output "then" as much as "else", and their targets stand
	// two levels below the branch. Every chain has its own visited set: Greet is written under Start and again
	// under Check, and the loop back into Branch stops at the repeated node. The label of a target written before
	// stands alone.
	const FString Expected = FString(TEXT("## BP_Describe / EventGraph\n\n### Execution Flow\n\n"))
		+ TEXT("Start\n  ") + Greeting + TEXT("\n    Delay(Duration=\"0.2\")\n    Branch(Condition=Get Ready)\n      [then]:\n      [else]:\n\n")
		+ TEXT("Check\n  Branch(Condition=Get Ready)\n    [then]:\n      ") + Greeting + TEXT("\n        Delay(Duration=\"0.2\")\n    [else]:\n\n")
		+ TEXT("Delay(Duration=\"0.2\")\n\n")
		+ TEXT("### Nodes (8 total)\n\n")
		+ TEXT("Event_Start: Start\nCustom Event\nEvent_Check: Check\nCustom Event\nGreet: Print String (InString=\"Hi\")\nWait: Delay\nBranch: Branch\n")
		+ TEXT("GetReady: Ready\nStray: Delay\n");
	// Indentation is two spaces a level. Under Start the Branch stands at 4 and its labels at 6,
	// with nothing below them because Greet was already written. Under Check the Branch stands at
	// 2, its labels at 4, Greet at 6 and Wait's Delay at 8.
	EXPECT_EQ(Data->GetStringField(TEXT("description")), Expected);
	// The three are Start, Check and Stray. Stray counts although it is no event, because it has
	// an exec output and nothing wired into its exec input.
	EXPECT_EQ(Data->GetNumberField(TEXT("entry_points")), 3);
	EXPECT_EQ(Data->GetNumberField(TEXT("node_count")), 8) << "the null entry counts, unwritten";
	EXPECT_EQ(Data->GetStringField(TEXT("graph")), TEXT("EventGraph"));
	EXPECT_EQ(Data->GetStringField(TEXT("blueprint")), TEXT("/Game/Tests/BP_Describe"));
}

// Covers graphs without exec pins: the flow heading stays with nothing under it, and the node list
// shows a default only when it was changed. Fed is listed bare because its input A is wired, not
// typed in.
TEST_F(DescribeGraphTest, PureNodesListOnlyWithTheFirstChangedDefault)
{
	// Get bReady --> NOT(A)   and a NOT whose A was set: no entry point at all.
	UK2Node_VariableGet* Ready = AddNode<UK2Node_VariableGet>(TEXT("GetReady"));
	Ready->VariableReference.SetSelfMember(TEXT("bReady"));
	Ready->ReconstructNode();
	UK2Node_CallFunction* Fed = AddCall(TEXT("Not_PreBool"), TEXT("Fed"), TEXT("/Script/Engine.KismetMathLibrary"));
	UK2Node_CallFunction* Set = AddCall(TEXT("Not_PreBool"), TEXT("Set"), TEXT("/Script/Engine.KismetMathLibrary"));
	Wire(Ready, TEXT("bReady"), Fed, TEXT("A"));
	Set->FindPinChecked(TEXT("A"))->DefaultValue = TEXT("true");
	UK2Node_CallFunction* SameText = AddCall(TEXT("Not_PreBool"), TEXT("SameText"), TEXT("/Script/Engine.KismetMathLibrary"));
	// Both texts are set by hand, "false" against "FALSE", so that they differ in case alone.
	SameText->FindPinChecked(TEXT("A"))->AutogeneratedDefaultValue = TEXT("false");
	SameText->FindPinChecked(TEXT("A"))->DefaultValue = TEXT("FALSE");

	const TSharedPtr<FJsonObject> Data = Server.Describe(TEXT("/Game/Tests/BP_Describe"), TEXT("EventGraph"));
	EXPECT_EQ(Data->GetStringField(TEXT("description")), FString(TEXT("## BP_Describe / EventGraph\n\n### Execution Flow\n\n### Nodes (4 total)\n\n"))
		+ TEXT("GetReady: Ready\nFed: NOT Boolean\nSet: NOT Boolean (A=\"true\")\nSameText: NOT Boolean\n"))
		<< "a default that differs from the autogenerated one only in case is no change";
	EXPECT_EQ(Data->GetNumberField(TEXT("entry_points")), 0);
}

TEST_F(DescribeGraphTest, BadRequestsGetTheirErrorsAndAnAmbiguousNameItsCandidates)
{
	// Two state machines each with a state "Idle": the name alone fits both state graphs.
	UBlueprint* Anim = MakeTestBlueprint(TEXT("/Game/Tests/ABP_TwoIdles"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
	for (int32 Machine = 0; Machine < 2; ++Machine)
	{
		UAnimationStateMachineGraph* MachineGraph = AddTestNode<UAnimGraphNode_StateMachine>(Anim->FunctionGraphs[0])->EditorStateMachineGraph;
		// A state's name is the name of the graph it owns, so renaming the node names that graph.
		// Both become "Idle", and since they lie in different machine graphs neither has to be
		// made unique.
		FEdGraphSchemaAction_NewStateNode::SpawnNodeFromTemplate<UAnimStateNode>(MachineGraph, NewObject<UAnimStateNode>(MachineGraph), FVector2D(0.0, 0.0), false)
			->OnRenameNode(TEXT("Idle"));
	}
	// These arrays are named variables because the Suggestions member of the table is a reference:
	// they have to outlive the loop over Cases.
	const TArray<FString> None;
	const TArray<FString> MissingField = {TEXT("Check the required fields in the tool schema")};
	const TArray<FString> BlueprintNotFound = {TEXT("Check the asset path is correct (e.g. /Game/Blueprints/BP_MyActor)"),
		TEXT("Use search_assets with class_filter=\"Blueprint\" to find the correct path by name")};
	const TArray<FString> GraphNotFound = {TEXT("Common graph names: EventGraph, or function/macro names"), TEXT("Read the blueprint with describe_graph to see available graphs")};
	const TArray<FString> Ambiguous = {TEXT("Ambiguous name \u2014 address one by path: AnimGraph/New State Machine/Idle, AnimGraph/New State Machine_1/Idle")};
	const struct
	{
		const TCHAR* Body;
		const TCHAR* Code;
		const TCHAR* Message;
		const TArray<FString>& Suggestions;
		const char* Why;
	} Cases[] = {
		{TEXT(""), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), None, "an empty body"},
		{TEXT("[{\"blueprint\": \"BP_Describe\"}]"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), None, "an array"},
		{TEXT("{\"graph\": \"EventGraph\"}"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string"), MissingField, "no blueprint"},
		{TEXT("{\"blueprint\": \"BP_Nowhere\"}"), TEXT("BLUEPRINT_NOT_FOUND"), TEXT("Blueprint not found: BP_Nowhere"), BlueprintNotFound, "an unknown Blueprint"},
		{TEXT("{\"blueprint\": \"BP_Describe\", \"graph\": \"Nope\"}"), TEXT("GRAPH_NOT_FOUND"), TEXT("Graph not found: Nope"), GraphNotFound, "an unknown graph"},
		{TEXT("{\"blueprint\": \"/Game/Tests/ABP_TwoIdles\", \"graph\": \"idle\"}"), TEXT("GRAPH_NOT_FOUND"), TEXT("Graph not found: idle"), Ambiguous,
			"a name two nested graphs answer to"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Uses Call rather than Describe, which would itself fail the test on a reply without
		// success. The bodies are sent as raw text, so broken JSON can be sent too.
		const TSharedPtr<FJsonObject> Envelope = Server.Call(Case.Body);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject>* Error = nullptr;
		// Must be an ASSERT: the lines below dereference Error, which stays null when the field is
		// missing.
		ASSERT_TRUE(Envelope->TryGetObjectField(TEXT("error"), Error));
		EXPECT_EQ((*Error)->GetStringField(TEXT("error_code")), Case.Code);
		EXPECT_EQ((*Error)->GetStringField(TEXT("message")), Case.Message);
		EXPECT_EQ(DescribeSuggestions(**Error), Case.Suggestions);
	}
	// TearDown unloads only BP_Describe, so this second Blueprint is unloaded here.
	UnloadTestPackage(TEXT("/Game/Tests/ABP_TwoIdles"));
}

// Runs the handler through ExecuteHandlerDirect, without HTTP, and checks that the description
// equals the one the server gives. Failures look different on this path: a text starting with
// <tool_use_error> that contains the error code, instead of an envelope with "success" false.
TEST_F(DescribeGraphTest, TheAgentPathFromAWorkerGivesTheSameReply)
{
	Wire(AddEvent(TEXT("Start")), TEXT("then"), AddCall(TEXT("Delay"), TEXT("Wait")), TEXT("execute"));
	auto FromWorker = [](const TCHAR* BlueprintPath)
	{
		TSharedRef<FJsonObject> Args = MakeShared<FJsonObject>();
		Args->SetStringField(TEXT("blueprint"), BlueprintPath);
		FString Reply;
		std::atomic<bool> bDone = false;
		// The thread writes Reply and reads Args by reference, which holds because it is joined
		// before the lambda returns. The flag is raised only after Reply is assigned, so a true
		// flag means the text is complete.
		std::thread Worker([&] {
			Reply = FOrlixAIModule::Get().ExecuteHandlerDirect(&FOrlixAIModule::HandleDescribeGraph, Args);
			bDone = true;
		});
		// The test occupies the game thread. Pumping it until the flag is up lets work that the
		// call sends there run; joining straight away could leave both threads waiting for each
		// other.
		EXPECT_TRUE(PumpGameThreadUntil([&] { return bDone.load(); }));
		Worker.join();
		return Reply;
	};
	const FString Reply = FromWorker(TEXT("BP_Describe"));
	TSharedPtr<FJsonObject> Envelope;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Reply), Envelope)) << TCHAR_TO_UTF8(*Reply);
	EXPECT_EQ(Envelope->GetObjectField(TEXT("data"))->GetStringField(TEXT("description")),
		Server.Describe(TEXT("BP_Describe"))->GetStringField(TEXT("description")));
	// The line break may appear in the reply as a real one or as the two characters of a JSON
	// escape, so either form is accepted.
	EXPECT_TRUE(Reply.Contains(TEXT("Start\n  Delay")) || Reply.Contains(TEXT("Start\\n  Delay"))) << TCHAR_TO_UTF8(*Reply);

	const FString Failure = FromWorker(TEXT("BP_Nowhere"));
	EXPECT_TRUE(Failure.StartsWith(TEXT("<tool_use_error>")) && Failure.Contains(TEXT("BLUEPRINT_NOT_FOUND"))) << TCHAR_TO_UTF8(*Failure);
}

/** The sample project's Blueprints, read from their files. */
class DescribeSampleTest : public testing::Test
{
protected:
	// Order matters: the files are copied first, the asset registry then scans them, and the
	// module starts last. The argument true makes the scan synchronous, so it has finished before
	// the first request asks for a Blueprint by its short name.
	void SetUp() override
	{
		// A copy of the sample project: the module writes to the project's Saved folder.
		std::filesystem::copy(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content", TCHAR_TO_UTF8(*Project.GetContentDir()),
			std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
		LoadEditorModules();
		FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
		Server.Start();
	}

	void TearDown() override
	{
		// The module shuts down on the project copy before the previous project comes back.
		FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
	}

	FScopedTestProject Project;
	FDescribeServer Server;
};

// Describes real assets of several graph kinds and compares every character. In BP_Door the
// unwired false output of the branch writes no label at all, unlike a wired output whose target
// was written before, which keeps its label.
TEST_F(DescribeSampleTest, TheSampleBlueprintsAreDescribedByTheirKind)
{
	const FString DoorPrint = TEXT("Print String(InString=\"The door starts open\", bPrintToScreen=\"true\", bPrintToLog=\"true\", ")
							  TEXT("TextColor=\"(R=0.000000,G=0.660000,B=1.000000,A=1.000000)\", Duration=\"2.000000\", Key=\"None\")");
	const struct
	{
		const TCHAR* Blueprint;
		// Empty means the request carries no graph, and the tool's own choice is what GraphName
		// checks.
		const TCHAR* Graph;
		// The name the reply must carry, which can differ from the one asked for: "locomotion"
		// comes back as "Locomotion", and the path ending in "Idle->Walk" as "Transition".
		const TCHAR* GraphName;
		FString Description;
		// INDEX_NONE stands for a reply that must not have the field at all; 0 would instead
		// demand the field with the value zero.
		int32 EntryPoints;
		const char* Why;
	} Cases[] = {
		{TEXT("/Game/Blueprints/BP_Door"), TEXT(""), TEXT("EventGraph"),
			FString(TEXT("## BP_Door / EventGraph\n\n### Execution Flow\n\nEvent BeginPlay\n  Branch(Condition=Get Is Open)\n    [then]:\n      ")) + DoorPrint
				+ TEXT("\n\nEvent ActorBeginOverlap\n\nEvent Tick\n\n### Nodes (6 total)\n\nK2Node_Event_0: Event BeginPlay\nK2Node_Event_1: Event ActorBeginOverlap\n")
				+ TEXT("K2Node_Event_2: Event Tick\nK2Node_IfThenElse_0: Branch\nK2Node_VariableGet_1: Is Open\n")
				+ TEXT("K2Node_CallFunction_1: Print String (InString=\"The door starts open\")\n"),
			3, "an Actor Blueprint's event graph: the branch's true output is labelled, its unwired false output writes nothing"},
		{TEXT("WBP_HUD"), TEXT(""), TEXT("EventGraph"),
			TEXT("## WBP_HUD / EventGraph\n\n### Execution Flow\n\nEvent Pre Construct\n\nEvent Construct\n\nEvent Tick\n\n### Nodes (3 total)\n\n")
			TEXT("K2Node_Event_6: Event Pre Construct\nK2Node_Event_7: Event Construct\nK2Node_Event_8: Event Tick\n"),
			3, "a Widget Blueprint without a graph: its event graph"},
		{TEXT("ABP_Hero"), TEXT(""), TEXT("AnimGraph"),
			TEXT("## ABP_Hero / AnimGraph\n\nPose tree (sink first, inputs indented):\n\nOutput Pose\n  Locomotion\n\nNodes (2 total)\n")
			TEXT("AnimGraphNode_Root_0: Output Pose\nAnimGraphNode_StateMachine_0: Locomotion\n"),
			INDEX_NONE, "an Animation Blueprint without a graph: its anim graph's pose tree"},
		{TEXT("ABP_Hero"), TEXT("locomotion"), TEXT("Locomotion"),
			TEXT("## ABP_Hero / Locomotion (state machine)\n\nEntry -> Idle\n\nStates (3):\n- Idle: Sequence Player [A_Idle]\n- Walk: Sequence Player [A_Walk]\n- InAir: (empty)\n\n")
			TEXT("Aliases (1):\n- Grounded -> Idle, Walk\n\nTransitions (4):\n")
			TEXT("- Idle -> Walk [crossfade=0.20s, priority=1] rule: float > float [rule: AnimGraph/Locomotion/Idle->Walk]\n")
			TEXT("- Walk -> Idle [crossfade=0.30s, priority=1] rule: float < float [rule: AnimGraph/Locomotion/Walk->Idle]\n")
			TEXT("- Grounded -> InAir [crossfade=0.20s, priority=1] rule: Get Is in Air [rule: AnimGraph/Locomotion/Grounded->InAir]\n")
			TEXT("- InAir -> Idle [crossfade=0.20s, priority=1] rule: NOT Boolean [rule: AnimGraph/Locomotion/InAir->Idle]\n"),
			INDEX_NONE, "the state machine, addressed by its name in any case"},
		{TEXT("ABP_Hero"), TEXT("AnimGraph/Locomotion/Idle->Walk"), TEXT("Transition"),
			TEXT("## ABP_Hero / Transition\n\nPose tree (sink first, inputs indented):\n\nResult (bCanEnterTransition<-float > float)\n\nNodes (3 total)\n")
			TEXT("AnimGraphNode_TransitionResult_0: Result\nK2Node_VariableGet_2: Get Speed\nK2Node_CallFunction_4: float > float\n"),
			INDEX_NONE, "a transition's rule graph by the address the machine's description gives"},
		{TEXT("ABP_Hero"), TEXT("AnimGraph/Locomotion/Idle"), TEXT("Idle"),
			TEXT("## ABP_Hero / Idle\n\nPose tree (sink first, inputs indented):\n\nOutput Animation Pose\n  Sequence Player [A_Idle]\n\nNodes (2 total)\n")
			TEXT("AnimGraphNode_StateResult_0: Output Animation Pose\nAnimGraphNode_SequencePlayer_0: Sequence Player\n"),
			INDEX_NONE, "a state's graph: the sequence it plays"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedPtr<FJsonObject> Data = Server.Describe(Case.Blueprint, Case.Graph);
		EXPECT_EQ(Data->GetStringField(TEXT("description")), Case.Description);
		// The Blueprint is echoed as it was requested: "WBP_HUD" stays the short name and is not
		// replaced by the full asset path.
		EXPECT_EQ(Data->GetStringField(TEXT("blueprint")), Case.Blueprint);
		EXPECT_EQ(Data->GetStringField(TEXT("graph")), Case.GraphName);
		if (Case.EntryPoints == INDEX_NONE)
		{
			EXPECT_FALSE(Data->HasField(TEXT("entry_points"))) << "anim graph descriptions count no entry points";
		}
		else
		{
			EXPECT_EQ(Data->GetNumberField(TEXT("entry_points")), Case.EntryPoints);
		}
	}
}
