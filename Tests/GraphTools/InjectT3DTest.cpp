/*
 * Drives the inject_t3d tool from request to saved package. The block builders write node text,
 * Args wraps it in a request, and Post or Inject sends it over loopback HTTP to the server that
 * the fixture's module load brings up; one test calls the handler from a worker thread instead.
 * Tests then compare the JSON reply with the live graph, the undo buffer and, in several cases,
 * the package loaded back from disk. Loaded packages and the editor's transaction buffer belong to
 * the whole process, so SetUp and TearDown both clear them. After a test unloads a package it has
 * to load the Blueprint again before looking at its graph.
 */
#include "AnimGraphNode_StateMachine.h"
#include "AnimationStateMachineGraph.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetTestUtils.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphNode_Comment.h"
#include "EdGraphUtilities.h"
#include "Editor.h"
#include "Editor/Transactor.h"
#include "EditorModules.h"
#include "GameThreadPump.h"
#include "HAL/FileManager.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_Event.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_MacroInstance.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "EdGraphSchema_K2.h"
#include "LoopbackHttp.h"
#include "Misc/FileHelper.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "OrlixAILayout.h"
#include "OrlixAITruncation.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "StringPrinters.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <regex>
#include <thread>

// The import tool on a copy of the sample project, through the real tool server and in process from a worker.
namespace
{
	// Package paths without an object name: the form used for the request's blueprint field and
	// for UnloadTestPackage. LoadObject in SetUp spells out the longer Package.Object form.
	const TCHAR* const InjectDoorPath = TEXT("/Game/Blueprints/BP_Door");
	const TCHAR* const HeroPath = TEXT("/Game/Characters/ABP_Hero");

	// Compared whole and in order for each INVALID_T3D reply, so a change of wording or order in
	// the tool has to be made here too.
	const TArray<FString> InvalidT3DSuggestions = {TEXT("Every pin needs a valid PinId (use LINK_* placeholders) and a non-empty PinName."),
		TEXT("Only use LinkedTo between NEW nodes in this call; wire to existing nodes with edit_graph."),
		TEXT("Read a similar existing node with export_t3d to copy the exact pin format.")};

	/** A Print String call as the model writes it: ids as placeholders, the exec pins linked as given. */
	FString PrintBlock(const TCHAR* Name, const FString& ExecLinks = FString(), const FString& ThenLinks = FString(), const TCHAR* Function = TEXT("PrintString"))
	{
		// The leading comma is part of the result because it is spliced in right after
		// PinCategory. "PrintAgain LINK_PrintAgain_exec" becomes ",LinkedTo=(PrintAgain
		// LINK_PrintAgain_exec,)", while an empty string gives nothing, so an unlinked pin has no
		// LinkedTo field at all.
		const auto Links = [](const FString& Entries) { return Entries.IsEmpty() ? FString() : FString::Printf(TEXT(",LinkedTo=(%s,)"), *Entries); };
		// The placeholders derive from the node name, which is how another block can point at
		// these pins: PrintBlock("PrintAgain") defines LINK_PrintAgain_exec, LINK_PrintAgain_then
		// and LINK_PrintAgain_str. Name is passed five times with Function and the two link lists
		// in between, so the argument order has to follow the format line by line.
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"%s\"\n")
								   TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\",MemberName=\"%s\")\n")
								   TEXT("   NodeGuid=GUID_%s\n")
								   TEXT("   CustomProperties Pin (PinId=LINK_%s_exec,PinName=\"execute\",PinType.PinCategory=\"exec\"%s)\n")
								   TEXT("   CustomProperties Pin (PinId=LINK_%s_then,PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\"%s)\n")
								   TEXT("   CustomProperties Pin (PinId=LINK_%s_str,PinName=\"InString\",PinType.PinCategory=\"string\",DefaultValue=\"Hello\")\n")
								   TEXT("End Object\n"),
			Name, Function, Name, Name, *Links(ExecLinks), Name, *Links(ThenLinks), Name);
	}

	/** A block of the class with no pin records; the node makes its own pins. */
	FString PlainBlock(const TCHAR* ClassPath, const TCHAR* Name, const TCHAR* Properties = TEXT(""))
	{
		// Properties goes in verbatim between the header and NodeGuid, so a caller has to supply
		// its own indentation and closing line break. With the default empty text the NodeGuid
		// line follows the header directly.
		return FString::Printf(TEXT("Begin Object Class=%s Name=\"%s\"\n%s   NodeGuid=GUID_%s\nEnd Object\n"), ClassPath, Name, Properties, Name);
	}

	// A Branch has exec pins, which makes it the impure node that the animation graph cases expect
	// to be refused; the door's event graph accepts it.
	FString BranchBlock(const TCHAR* Name) { return PlainBlock(TEXT("/Script/BlueprintGraph.K2Node_IfThenElse"), Name); }
	FString KnotBlock(const TCHAR* Name) { return PlainBlock(TEXT("/Script/BlueprintGraph.K2Node_Knot"), Name); }
	FString CommentBlock(const TCHAR* Name) { return PlainBlock(TEXT("/Script/UnrealEd.EdGraphNode_Comment"), Name, TEXT("   NodeComment=\"Imported note\"\n")); }
	// The opposite of the Branch: a node for animation graphs only, used to provoke a refusal by
	// the door's event graph.
	FString SequencePlayerBlock(const TCHAR* Name) { return PlainBlock(TEXT("/Script/AnimGraph.AnimGraphNode_SequencePlayer"), Name); }
	// bSelfContext=True makes the reference resolve on the Blueprint pasted into, so that
	// Blueprint needs a variable of this name: bIsInAir on the hero, Scores on the Blueprint built
	// for the engine text.
	FString GetterBlock(const TCHAR* Name, const TCHAR* Variable)
	{
		return PlainBlock(TEXT("/Script/BlueprintGraph.K2Node_VariableGet"), Name,
			*FString::Printf(TEXT("   VariableReference=(MemberName=\"%s\",bSelfContext=True)\n"), Variable));
	}

	/** Every node of the graph as node text, in the graph's order: equal texts mean the same nodes, pins, links and positions. */
	FString GraphText(const UEdGraph* Graph)
	{
		// A set that is only added to iterates in insertion order, so two snapshots of an
		// unchanged graph list their nodes alike and can be compared as plain strings.
		TSet<UObject*> Nodes;
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			Nodes.Add(Node);
		}
		FString Text;
		FEdGraphUtilities::ExportNodesToText(Nodes, Text);
		return Text;
	}

	// Returns null when no node has the name, which tests also use as proof that a node is gone.
	// FString's == ignores case, so names that differ only in case would match.
	UEdGraphNode* FindNode(const UEdGraph* Graph, const FString& Name)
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

	// A field that is absent or not an array gives an empty result. That lets a case with no
	// expected warnings compare against an empty list although the reply leaves import_warnings
	// out; tests that care about the difference ask HasField.
	TArray<FString> Strings(const FJsonObject& Object, const TCHAR* Field)
	{
		TArray<FString> Result;
		const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
		if (Object.TryGetArrayField(Field, Values))
		{
			for (const TSharedPtr<FJsonValue>& Value : *Values)
			{
				Result.Add(Value->AsString());
			}
		}
		return Result;
	}

	/** The compiler's messages of a reply, one per line, for failure output. */
	FString CompileMessages(const FJsonObject& Data)
	{
		FString Text;
		for (const TSharedPtr<FJsonValue>& Message : Data.GetArrayField(TEXT("compile_messages")))
		{
			// Callers stream this into an expectation, and GoogleTest evaluates streamed operands
			// only when the check fails, so a passing test does not build the text.
			Text += Message->AsObject()->GetStringField(TEXT("severity")) + TEXT(": ") + Message->AsObject()->GetStringField(TEXT("message")) + TEXT("\n");
		}
		return Text;
	}

	// Text that is no JSON object marks the test as failed but still yields an empty object, so
	// callers can dereference the result. EXPECT is needed here because ASSERT returns without a
	// value and does not compile in a function that returns one.
	TSharedPtr<FJsonObject> ParseEnvelope(const FString& Text)
	{
		TSharedPtr<FJsonObject> Envelope;
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Envelope)) << TCHAR_TO_UTF8(*Text);
		return Envelope.IsValid() ? Envelope : MakeShared<FJsonObject>();
	}

	// Gives each test a fresh project directory, a server on its own port and newly loaded copies
	// of the two sample Blueprints. GoogleTest builds a new fixture object per test, and the
	// member initialisers run before SetUp, so the environment is in place by the time the module
	// loads. TearDown runs even when an ASSERT in SetUp has failed.
	class InjectT3DTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			// The copy has to come before the asset scan and the LoadObject calls, as both read
			// what is in the project's Content directory at that moment.
			std::filesystem::copy(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content", TCHAR_TO_UTF8(*Project.GetContentDir()),
				std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
			// Other tests of this program may hold the sample's packages; these tests edit and save their own copies.
			UnloadTestPackage(InjectDoorPath);
			UnloadTestPackage(HeroPath);
			// Passing true makes the scan synchronous, so the copied assets are registered before
			// the module is loaded and the first request names one of them.
			FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
			// Loaded only now, after the port and token variables are set and the assets are on
			// disk. Loading the module is what brings the server up, and the next line confirms
			// that it did, so a port problem ends the test here and not in a later request.
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
			ASSERT_TRUE(FOrlixAIModule::Get().bServerRunning);
			Door = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Door.BP_Door"));
			Hero = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Characters/ABP_Hero.ABP_Hero"));
			ASSERT_NE(Door, nullptr);
			ASSERT_NE(Hero, nullptr);
			// The first ubergraph page is the door's event graph. Requests that leave the graph
			// field out, as well as those that name "EventGraph", are expected to change this
			// graph.
			DoorGraph = Door->UbergraphPages[0];
			// Looked up by name, unlike the door's graph, because an Animation Blueprint keeps its
			// anim graph apart from the ubergraph pages. Requests on the hero without a graph
			// field are expected to land here.
			AnimGraph = FindGraphNamed(Hero, TEXT("AnimGraph"));
			ASSERT_NE(AnimGraph, nullptr);
			// Drops whatever loading or an earlier test left in the buffer, so that UndoSteps
			// starts at 0 for the test body.
			GEditor->ResetTransaction(FText::GetEmpty());
		}

		void TearDown() override
		{
			// The module goes before the packages, the reverse of SetUp, so the server is no
			// longer up when the Blueprints it works on are unloaded.
			FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
			// Undo records hold references to the objects they changed, so the buffer is emptied
			// before the packages that own those objects are unloaded.
			GEditor->ResetTransaction(FText::GetEmpty());
			UnloadTestPackage(InjectDoorPath);
			UnloadTestPackage(HeroPath);
		}

		// GetAllGraphs also returns function graphs and nested graphs, so this finds ToggleDoor as
		// well as AnimGraph. FindByPredicate gives a pointer to the array element, which is itself
		// a pointer: hence the extra level, and null when nothing matches.
		static UEdGraph* FindGraphNamed(UBlueprint* Blueprint, const TCHAR* Name)
		{
			TArray<UEdGraph*> Graphs;
			Blueprint->GetAllGraphs(Graphs);
			UEdGraph* const* Found = Graphs.FindByPredicate([Name](const UEdGraph* Graph) { return Graph && Graph->GetName() == Name; });
			return Found ? *Found : nullptr;
		}

		// A null Graph leaves the field out altogether instead of sending an empty string, so the
		// tool picks the graph: the event graph for the door, the anim graph for the hero.
		static TSharedRef<FJsonObject> Args(const TCHAR* Blueprint, const FString& T3D, const TCHAR* Graph = nullptr)
		{
			TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
			Object->SetStringField(TEXT("blueprint"), Blueprint);
			Object->SetStringField(TEXT("t3d"), T3D);
			if (Graph)
			{
				Object->SetStringField(TEXT("graph"), Graph);
			}
			return Object;
		}

		/** The reply envelope of the route for a raw body. */
		TSharedPtr<FJsonObject> Post(const FString& Body) const
		{
			// The header has to carry the same token that TokenVariable puts into the environment.
			// Status 200 is expected for refused requests too: a failure shows only in the
			// envelope's success and error fields, which is why ExpectError works on the envelope.
			const FLoopbackReply Reply = Client.Post("/api/v1/inject_t3d", TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", "graph-tools-token"}});
			EXPECT_EQ(Reply.Status, 200);
			return ParseEnvelope(UTF8_TO_TCHAR(Reply.Body.c_str()));
		}

		TSharedPtr<FJsonObject> Post(const TSharedRef<FJsonObject>& Arguments) const
		{
			FString Body;
			FJsonSerializer::Serialize(Arguments, TJsonWriterFactory<>::Create(&Body));
			return Post(Body);
		}

		/** The data of a successful reply through the route. */
		TSharedPtr<FJsonObject> Inject(const TSharedRef<FJsonObject>& Arguments) const
		{
			const TSharedPtr<FJsonObject> Envelope = Post(Arguments);
			FString Reply;
			// The envelope is written back to text so that a failed expectation prints the error
			// code and message of the reply along with the failure.
			FJsonSerializer::Serialize(Envelope.ToSharedRef(), TJsonWriterFactory<>::Create(&Reply));
			EXPECT_TRUE(Envelope->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Reply);
			const TSharedPtr<FJsonObject>* Data = nullptr;
			// A reply without data yields an empty object instead of null, so the test goes on to
			// its own checks after the failure has been recorded.
			return Envelope->TryGetObjectField(TEXT("data"), Data) ? *Data : MakeShared<FJsonObject>();
		}

		/** The reply of the in-process path, called from a worker thread while this thread pumps the game thread. */
		static FString InjectFromWorker(const TSharedRef<FJsonObject>& Arguments)
		{
			FString Reply;
			// Set only after Reply has been written, and Reply is read only after the join, so the
			// two threads do not touch the string at the same time.
			std::atomic<bool> bDone = false;
			std::thread Worker([&] {
				Reply = FOrlixAIModule::Get().ExecuteHandlerDirect(&FOrlixAIModule::HandleInjectT3D, Arguments);
				bDone = true;
			});
			// Pumping has to come before the join. Joining first would block this thread, and game
			// thread work that the handler waits for would never run.
			EXPECT_TRUE(PumpGameThreadUntil([&] { return bDone.load(); }));
			Worker.join();
			return Reply;
		}

		// Compares the message in full and the suggestions in order. The ASSERT leaves only this
		// helper, not the test that called it, so a loop over cases carries on with its next case
		// after a reply without an error object.
		static void ExpectError(const FJsonObject& Envelope, const TCHAR* Code, const FString& Message, const TArray<FString>& Suggestions)
		{
			EXPECT_FALSE(Envelope.GetBoolField(TEXT("success")));
			const TSharedPtr<FJsonObject>* Error = nullptr;
			ASSERT_TRUE(Envelope.TryGetObjectField(TEXT("error"), Error));
			EXPECT_EQ((*Error)->GetStringField(TEXT("error_code")), Code);
			EXPECT_EQ((*Error)->GetStringField(TEXT("message")), Message);
			EXPECT_EQ(Strings(**Error, TEXT("suggestions")), Suggestions);
		}

		/** The PinId of a pin of an existing node, as node text writes it. */
		static FString PinIdOf(const UEdGraph* Graph, const TCHAR* Node, const TCHAR* Pin)
		{
			// Digits is the form of 32 hex digits without hyphens that LinkedTo lists use. An
			// unknown node or pin gives an empty string, and pasted into a link that would leave a
			// bare node name, so a caller can assert that the result is not empty.
			const UEdGraphNode* Found = FindNode(Graph, Node);
			const UEdGraphPin* FoundPin = Found ? Found->FindPin(Pin) : nullptr;
			return FoundPin ? FoundPin->PinId.ToString(EGuidFormats::Digits) : FString();
		}

		// Counts the transactions in the editor's buffer. Together with the resets this tells
		// whether a request opened an undo step at all, whether or not it changed something.
		static int32 UndoSteps() { return GEditor->Trans->GetQueueLength(); }

		// The directories are declared first and so destroyed last, after TearDown has unloaded
		// the module and the packages that were loaded from them.
		FScopedHomeDirectory Home;
		FScopedTestProject Project;
		// Has to stay above PortVariable and Client: members are initialised in declaration order,
		// and both are built from this value.
		uint32 Port = FindFreeLoopbackPort();
		FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(Port)};
		// The server reads its token once per process; every suite of this program uses the same one.
		FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), TEXT("graph-tools-token")};
		FLoopbackHttpClient Client{Port};
		// Not owned, and valid only until UnloadTestPackage is called for their package. A test
		// that unloads the door in order to read the saved file has to use the newly loaded
		// Blueprint from then on, not these four.
		UBlueprint* Door = nullptr;
		UBlueprint* Hero = nullptr;
		UEdGraph* DoorGraph = nullptr;
		UEdGraph* AnimGraph = nullptr;
	};
}

// Two rounds of refusals, first over the request's fields and then over the pin records in the
// text. Both kinds are detected before the import begins, so one graph snapshot and one undo count
// at the end cover all of them.
TEST_F(InjectT3DTest, RequestsThatFailBeforeTheImportChangeNothingAndOpenNoUndoStep)
{
	const TArray<FString> NoSuggestions;
	const TArray<FString> MissingField = {TEXT("Check the required fields in the tool schema")};
	// A GUID made on the spot, so that no pin of the door can have it.
	const FString Unknown = FGuid::NewGuid().ToString(EGuidFormats::Digits);
	const struct
	{
		FString Body;
		const TCHAR* Code;
		FString Message;
		// Binds either to one of the arrays above or to an array written in braces in the case
		// itself. Aggregate initialisation extends the life of such a temporary to that of Cases,
		// so the reference stays valid through the loop.
		const TArray<FString>& Suggestions;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT(""), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), NoSuggestions, TEXT("empty body")},
		{TEXT("[]"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), NoSuggestions, TEXT("an array is no object")},
		{TEXT("{\"t3d\": \"x\"}"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string"), MissingField, TEXT("no blueprint")},
		{TEXT("{\"blueprint\": \"BP_Door\"}"), TEXT("MISSING_FIELD"), TEXT("'t3d' field is required and must be non-empty"), MissingField, TEXT("no t3d")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"t3d\": \"\"}"), TEXT("MISSING_FIELD"), TEXT("'t3d' field is required and must be non-empty"), MissingField, TEXT("empty t3d")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"t3d\": 7}"), TEXT("MISSING_FIELD"), TEXT("'t3d' field is required and must be non-empty"), MissingField, TEXT("t3d not a string")},
		{TEXT("{\"blueprint\": \"BP_Nowhere\", \"t3d\": \"x\"}"), TEXT("BLUEPRINT_NOT_FOUND"), TEXT("Blueprint not found: BP_Nowhere"),
			{TEXT("Check the asset path is correct (e.g. /Game/Blueprints/BP_MyActor)"), TEXT("Use search_assets with class_filter=\"Blueprint\" to find the correct path by name")},
			TEXT("unknown Blueprint, checked after the t3d")},
		{TEXT("{\"blueprint\": \"BP_Door\", \"graph\": \"Nope\", \"t3d\": \"x\"}"), TEXT("GRAPH_NOT_FOUND"), TEXT("Graph not found: Nope"),
			{TEXT("Common graph names: EventGraph, or function/macro names"), TEXT("Read the blueprint with describe_graph to see available graphs")}, TEXT("unknown graph")},
	};
	// Taken once before both loops and compared once after them, so a change made by any one of
	// the requests would show at the end.
	const FString Before = GraphText(DoorGraph);
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		ExpectError(*Post(Case.Body), Case.Code, Case.Message, Case.Suggestions);
	}

	// Ends in the parenthesis that closes the record. The last case chops that one character off,
	// appends ",LinkedTo=(K2Node_Event_0 <id>,))" and so closes first the link list and then the
	// record. The node it names exists in the door and only the pin does not, which is refused; a
	// link to a node that is absent altogether is dropped with a warning instead, as the subset
	// export test shows.
	const FString GoodPin = TEXT("CustomProperties Pin (PinId=LINK_A,PinName=\"execute\",PinType.PinCategory=\"exec\")");
	const struct
	{
		FString Record;
		// Only the beginning is compared, since the messages that end in a colon here go on after
		// it.
		FString MessageStart;
		const TCHAR* Reason;
	} Invalid[] = {
		{TEXT("CustomProperties Pin (PinId=LINK_A,PinName=\"execute\""), TEXT("Unbalanced parentheses in pin record: "), TEXT("unclosed record")},
		{TEXT("CustomProperties Pin (PinId=notaguid,PinName=\"execute\")"), TEXT("Pin record has a missing or invalid PinId ('notaguid'): "), TEXT("bad PinId")},
		{TEXT("CustomProperties Pin (PinId=LINK_A,PinName=\"\",PinType.PinCategory=\"exec\")"), TEXT("Pin record is missing a non-empty PinName=\"...\": "), TEXT("an empty PinName")},
		{GoodPin.LeftChop(1) + FString::Printf(TEXT(",LinkedTo=(K2Node_Event_0 %s,))"), *Unknown),
			FString::Printf(TEXT("LinkedTo references PinId '%s' which is not defined in this write call and does not exist in the graph."), *Unknown),
			TEXT("link to a pin nowhere")},
	};
	for (const auto& Case : Invalid)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// The record becomes the only pin of an otherwise valid Branch block, so the refusal can
		// only come from the record itself.
		const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_IfThenElse Name=\"Bad\"\n   %s\nEnd Object\n"), *Case.Record);
		const TSharedPtr<FJsonObject> Envelope = Post(Args(InjectDoorPath, Text));
		const TSharedPtr<FJsonObject>* Error = nullptr;
		ASSERT_TRUE(Envelope->TryGetObjectField(TEXT("error"), Error));
		EXPECT_EQ((*Error)->GetStringField(TEXT("error_code")), TEXT("INVALID_T3D"));
		EXPECT_TRUE((*Error)->GetStringField(TEXT("message")).StartsWith(Case.MessageStart)) << TCHAR_TO_UTF8(*(*Error)->GetStringField(TEXT("message")));
		EXPECT_EQ(Strings(**Error, TEXT("suggestions")), InvalidT3DSuggestions);
	}
	EXPECT_TRUE(GraphText(DoorGraph) == Before);
	// Nothing reached the import, so no transaction was opened. The next test is the counterpart:
	// its requests fail during the import and leave exactly one step behind.
	EXPECT_EQ(UndoSteps(), 0);
}

// These texts pass the checks on the request and its pin records, and fail only because the engine
// or the graph's schema keeps none of the nodes. The tool has to clean up after itself here, since
// the import has already started.
TEST_F(InjectT3DTest, AnImportThatKeepsNothingRepliesItsErrorAndLeavesTheGraphAsItWas)
{
	const TArray<FString> ImportFailed = {TEXT("Verify the FunctionReference path is correct. For math: MemberParent=Class'/Script/Engine.KismetMathLibrary'"),
		TEXT("Use export_t3d on a similar existing node to see the correct format"),
		TEXT("UE5 uses DoubleDouble not FloatFloat: Multiply_DoubleDouble, Add_DoubleDouble")};
	// A single suggestion made of two adjacent literals. There is no comma between them; adding
	// one would turn it into two suggestions and fail the comparison.
	const TArray<FString> AnimSuggestion = {TEXT("This is an animation graph: impure (exec) nodes are not legal here \u2014 pure data nodes (variable getters, pure functions, ")
											TEXT("struct breaks, knots) ARE. For pose nodes use insert_node with anim node menu names (e.g. \"Two Way Blend\", \"Play 'Asset'\").")};
	const struct
	{
		const TCHAR* Blueprint;
		// The graph the case is expected to leave alone. The request does not name it, so the case
		// also depends on the tool choosing this graph for the Blueprint.
		UEdGraph* Graph;
		FString Text;
		const TCHAR* Code;
		FString Message;
		const TArray<FString>& Suggestions;
		const TCHAR* Reason;
	} Cases[] = {
		{InjectDoorPath, DoorGraph, PlainBlock(TEXT("/Script/BlueprintGraph.K2Node_NoSuchNode"), TEXT("Ghost_0")) + PlainBlock(TEXT("/Script/Engine.Actor"), TEXT("Actor_1")),
			TEXT("IMPORT_FAILED"), TEXT("ImportNodesFromText produced no nodes from 2 Begin Object block(s). Check T3D format. Requested nodes: Ghost_0, Actor_1"), ImportFailed,
			TEXT("unknown and non-node classes are dropped by the engine")},
		{InjectDoorPath, DoorGraph, SequencePlayerBlock(TEXT("Player_0")), TEXT("IMPORT_FAILED"),
			TEXT("ImportNodesFromText produced no nodes from 1 Begin Object block(s). Check T3D format. Requested nodes: Player_0"), ImportFailed,
			TEXT("the engine refuses an animation node outside an animation graph")},
		{InjectDoorPath, DoorGraph, TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_NoSuchNode\nEnd Object\n"), TEXT("IMPORT_FAILED"),
			TEXT("ImportNodesFromText produced no nodes from 1 Begin Object block(s). Check T3D format."), ImportFailed,
			TEXT("a block without Name= gives no requested name")},
		{HeroPath, AnimGraph, BranchBlock(TEXT("K2Node_IfThenElse_7")), TEXT("SCHEMA_MISMATCH"),
			TEXT("Node(s) rejected by the target graph's schema and not added: K2Node_IfThenElse_7 (K2Node_IfThenElse)."), AnimSuggestion,
			TEXT("an exec node in an animation graph")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// Starts each case with an empty buffer, so that the step count and transaction 0 below
		// belong to this case's import alone.
		GEditor->ResetTransaction(FText::GetEmpty());
		const FString Before = GraphText(Case.Graph);
		// Read from the file on disk, because an unchanged graph in memory does not show whether
		// the package was written again.
		const FString Saved = ReadSavedPackageText(Case.Blueprint);
		const int32 NodeCount = Case.Graph->Nodes.Num();
		ExpectError(*Post(Args(Case.Blueprint, Case.Text)), Case.Code, Case.Message, Case.Suggestions);
		EXPECT_EQ(Case.Graph->Nodes.Num(), NodeCount);
		EXPECT_TRUE(ReadSavedPackageText(Case.Blueprint) == Saved) << "nothing was saved";
		// Checked before the undo as well as after it. The failed import has to restore the graph
		// by itself, and undoing its step must then change nothing more.
		EXPECT_TRUE(GraphText(Case.Graph) == Before);
		// ASSERT, because the next line reads transaction 0, which exists only if the count holds.
		ASSERT_EQ(UndoSteps(), 1) << "the import was attempted inside its undo step";
		EXPECT_EQ(GEditor->Trans->GetTransaction(0)->GetTitle().ToString(), TEXT("Orlix: Inject T3D Nodes"));
		EXPECT_TRUE(GEditor->UndoTransaction());
		EXPECT_TRUE(GraphText(Case.Graph) == Before);
	}
}

// Follows one successful import through its stages: the fields of the reply, the links in the live
// graph, the text read back, and the package on disk.
TEST_F(InjectT3DTest, NodesWiredToBPDoorAreImportedCompiledSavedAndReadBack)
{
	// The overlap event's free exec output feeds the first new Print String, which feeds the second.
	const FString EventThen = PinIdOf(DoorGraph, TEXT("K2Node_Event_1"), TEXT("then"));
	ASSERT_FALSE(EventThen.IsEmpty());
	// A link to an existing pin uses that pin's real id, while links between new nodes use
	// placeholders. The link between the two Print Strings is written at both ends; the one to the
	// event stands only on the new node's side, since the event is not part of the text.
	const FString Text = PrintBlock(TEXT("PrintOpened"), TEXT("K2Node_Event_1 ") + EventThen, TEXT("PrintAgain LINK_PrintAgain_exec"))
		+ PrintBlock(TEXT("PrintAgain"), TEXT("PrintOpened LINK_PrintOpened_then"));
	const int32 NodeCount = DoorGraph->Nodes.Num();
	const TSharedPtr<FJsonObject> Data = Inject(Args(InjectDoorPath, Text, TEXT("EventGraph")));

	TArray<FString> Keys;
	Data->Values.GetKeys(Keys);
	// The comparison is ordered, so besides the set of fields it fixes the order in which the
	// reply lists them. An extra nodes_rejected or import_warnings field would fail it too.
	EXPECT_EQ(Keys, TArray<FString>({TEXT("nodes_requested"), TEXT("nodes_imported"), TEXT("compile_success"), TEXT("compile_messages"), TEXT("imported_nodes"),
						TEXT("readback_t3d")}))
		<< "no nodes_rejected and no import_warnings when everything came in";
	EXPECT_EQ(Data->GetNumberField(TEXT("nodes_requested")), 2);
	EXPECT_EQ(Data->GetNumberField(TEXT("nodes_imported")), 2);
	EXPECT_TRUE(Data->GetBoolField(TEXT("compile_success")));
	EXPECT_EQ(DoorGraph->Nodes.Num(), NodeCount + 2);

	const TArray<TSharedPtr<FJsonValue>>& Nodes = Data->GetArrayField(TEXT("imported_nodes"));
	// The count is asserted first because the lines below index the list, and they rely on
	// imported_nodes following the order of the blocks in the text.
	ASSERT_EQ(Nodes.Num(), 2);
	const TSharedPtr<FJsonObject> First = Nodes[0]->AsObject();
	EXPECT_EQ(First->GetStringField(TEXT("name")), TEXT("PrintOpened"));
	EXPECT_EQ(First->GetStringField(TEXT("class")), TEXT("K2Node_CallFunction"));
	// The expected title is taken from the live node, so the check does not depend on how the
	// engine words the title of a Print String.
	EXPECT_EQ(First->GetStringField(TEXT("title")), FindNode(DoorGraph, TEXT("PrintOpened"))->GetNodeTitle(ENodeTitleType::FullTitle).ToString());
	TMap<FString, TSharedPtr<FJsonObject>> Pins;
	for (const TSharedPtr<FJsonValue>& Pin : First->GetArrayField(TEXT("pins")))
	{
		Pins.Add(Pin->AsObject()->GetStringField(TEXT("name")), Pin->AsObject());
	}
	// Asserted before the lookups below, because TMap's operator[] stops the program on a missing
	// key instead of returning a default.
	ASSERT_TRUE(Pins.Contains(TEXT("execute")) && Pins.Contains(TEXT("then")) && Pins.Contains(TEXT("InString")));
	EXPECT_TRUE(Pins.Contains(TEXT("self"))) << "hidden pins are listed too";
	EXPECT_EQ(Pins[TEXT("execute")]->GetStringField(TEXT("direction")), TEXT("input"));
	EXPECT_EQ(Pins[TEXT("execute")]->GetStringField(TEXT("type")), TEXT("exec"));
	// A link is reported as the other node's name, a dot and the pin's name, seen from the pin
	// that lists it.
	EXPECT_EQ(Strings(*Pins[TEXT("execute")], TEXT("linked_to")), TArray<FString>({TEXT("K2Node_Event_1.then")}));
	EXPECT_EQ(Strings(*Pins[TEXT("then")], TEXT("linked_to")), TArray<FString>({TEXT("PrintAgain.execute")}));
	EXPECT_EQ(Pins[TEXT("InString")]->GetStringField(TEXT("default")), TEXT("Hello"));
	// A pin without a default value has no such field at all, instead of one with an empty string.
	EXPECT_FALSE(Pins[TEXT("then")]->HasField(TEXT("default")));

	const FString Readback = Data->GetStringField(TEXT("readback_t3d"));
	EXPECT_TRUE(Readback.Contains(TEXT("   Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"PrintOpened\"")));
	EXPECT_FALSE(Readback.Contains(TEXT("ExportPath=")));
	EXPECT_FALSE(Readback.Contains(TEXT("LINK_"))) << "the placeholders became GUIDs";

	// The package was saved under the project's Content and loads back with the new nodes and their links.
	UnloadTestPackage(InjectDoorPath);
	// Without the unload, LoadObject would return the Blueprint already in memory and say nothing
	// about the file. Door and DoorGraph are not used from here on.
	UBlueprint* Loaded = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Door.BP_Door"));
	ASSERT_NE(Loaded, nullptr);
	UEdGraph* LoadedGraph = Loaded->UbergraphPages[0];
	const UEdGraphNode* Printed = FindNode(LoadedGraph, TEXT("PrintOpened"));
	ASSERT_NE(Printed, nullptr);
	const UEdGraphPin* Execute = Printed->FindPin(TEXT("execute"));
	ASSERT_EQ(Execute->LinkedTo.Num(), 1);
	EXPECT_EQ(Execute->LinkedTo[0]->GetOwningNode()->GetName(), TEXT("K2Node_Event_1"));
	EXPECT_NE(FindNode(LoadedGraph, TEXT("PrintAgain")), nullptr);
}

TEST_F(InjectT3DTest, AReadBackPastItsCapIsTheWholeExportCutAtWholeNodes)
{
	// Commented knots, so that a few hundred of them pass the read-back cap (100,000 characters) several times over.
	FString Text;
	// The comments alone come to at least 600 * 300 = 180,000 characters, which is past the cap
	// before any other field is counted. Index % 7 varies their length from 300 to 306, so the
	// blocks do not all have the same size.
	for (int32 Index = 0; Index < 600; ++Index)
	{
		Text += PlainBlock(TEXT("/Script/BlueprintGraph.K2Node_Knot"), *FString::Printf(TEXT("LongKnot_%d"), Index),
			*FString::Printf(TEXT("   NodeComment=\"%s\"\n"), *FString::ChrN(300 + Index % 7, 'c')));
	}
	const int32 NodeCount = DoorGraph->Nodes.Num();
	const TSharedPtr<FJsonObject> Data = Inject(Args(InjectDoorPath, Text, TEXT("EventGraph")));
	ASSERT_EQ(Data->GetNumberField(TEXT("nodes_imported")), 600);
	ASSERT_EQ(DoorGraph->Nodes.Num(), NodeCount + 600);

	// What the reply holds is what the export of every pasted node, shortened and cut, makes.
	TSet<UObject*> Pasted;
	// Imported nodes are appended to the graph's array, so everything from the old count onwards
	// is what this request pasted.
	for (int32 Index = NodeCount; Index < DoorGraph->Nodes.Num(); ++Index)
	{
		Pasted.Add(DoorGraph->Nodes[Index]);
	}
	FString Exported;
	FEdGraphUtilities::ExportNodesToText(Pasted, Exported);
	// The order matters: the text is stripped first, and the cap of 100,000 then applies to what
	// is left. Cutting the unstripped export would keep fewer nodes than the reply does.
	const FTruncationResult Expected = FOrlixAITruncation::TruncateT3DByNodeBoundary(FOrlixAIModule::Get().StripT3D(Exported), 100000);
	// Makes sure that the cut really happens, and well inside the text: more than half of the 600
	// nodes have to be left out. Otherwise the comparison below could pass on a text that was
	// never shortened.
	ASSERT_GT(Expected.OmittedItems, 300);
	// Equals with CaseSensitive is spelled out because FString's == ignores case.
	EXPECT_TRUE(Data->GetStringField(TEXT("readback_t3d")).Equals(Expected.Text, ESearchCase::CaseSensitive));
	EXPECT_TRUE(Expected.Text.EndsWith(FString::Printf(TEXT("[truncated: %d more nodes]\n"), Expected.OmittedItems)));
}

TEST_F(InjectT3DTest, OneUndoTakesTheWholeImportBack)
{
	// An existing comment around the event grows to take in nodes placed beside it; auto_layout moves linked existing nodes.
	UEdGraphNode_Comment* Frame = AddTestNode<UEdGraphNode_Comment>(DoorGraph, -40, -40);
	// 400 by 160 is an area of 64,000, the figure that the growth check in the loop compares
	// against.
	Frame->NodeWidth = 400;
	Frame->NodeHeight = 160;
	// Empties the buffer once the comment is in place, so the steps undone below are those of the
	// imports.
	GEditor->ResetTransaction(FText::GetEmpty());
	// Read once and used in both rounds, which works because the undo brings the event back with
	// the same pin id.
	const FString EventThen = PinIdOf(DoorGraph, TEXT("K2Node_Event_0"), TEXT("then"));
	// Both rounds paste the same node names into the same graph. The second can find PrintUndone
	// by that name only because the undo of the first has removed it.
	for (const bool bAutoLayout : {false, true})
	{
		SCOPED_TRACE(bAutoLayout ? "auto_layout" : "placement only");
		const FString Before = GraphText(DoorGraph);
		const TSharedRef<FJsonObject> Arguments = Args(InjectDoorPath, PrintBlock(TEXT("PrintUndone"), TEXT("K2Node_Event_0 ") + EventThen) + KnotBlock(TEXT("KnotUndone")));
		Arguments->SetBoolField(TEXT("auto_layout"), bAutoLayout);
		const TSharedPtr<FJsonObject> Data = Inject(Arguments);
		EXPECT_EQ(Data->GetNumberField(TEXT("nodes_imported")), 2);
		const UEdGraphPin* Then = FindNode(DoorGraph, TEXT("K2Node_Event_0"))->FindPin(TEXT("then"));
		EXPECT_TRUE(Then->LinkedTo.ContainsByPredicate([](const UEdGraphPin* Pin) { return Pin->GetOwningNode()->GetName() == TEXT("PrintUndone"); }))
			<< "the existing pin got its link";
		// The product is taken in 64 bits, so a comment grown very large in both directions cannot
		// overflow the comparison.
		EXPECT_GT(int64(Frame->NodeWidth) * Frame->NodeHeight, 400 * 160) << "the comment around the anchor grew to take in the placed nodes";
		// Guards the check after the undo: had the import changed nothing, equal texts there would
		// prove nothing.
		ASSERT_FALSE(GraphText(DoorGraph) == Before);

		// Exactly one undo is made. If the import, the wiring, the layout and the comment's growth
		// were spread over several steps, part of them would remain and the texts would differ.
		ASSERT_TRUE(GEditor->UndoTransaction());
		EXPECT_TRUE(GraphText(DoorGraph) == Before) << "links on existing pins, the grown comment and moved nodes all came back";
		EXPECT_EQ(FindNode(DoorGraph, TEXT("PrintUndone")), nullptr);
	}
}

// A request that brings in at least one node counts as a success, and what was lost is told in
// nodes_rejected and import_warnings. The cases are not undone, so their nodes pile up in the
// graphs; a new case needs node names that the earlier ones have not used, unless the renaming is
// what it is about.
TEST_F(InjectT3DTest, PartialImportsSucceedWithWarningsThatNameWhatIsMissing)
{
	// The closing part of the warning when no more specific reason is known for the missing nodes.
	// It starts with the full stop that ends the list of names, so it is appended straight after
	// the last one.
	const FString CheckPaths = TEXT(". Check FunctionReference paths. For math: use MemberParent=Class'/Script/Engine.KismetMathLibrary', MemberName=\"Multiply_DoubleDouble\"");
	const struct
	{
		const TCHAR* Blueprint;
		FString Text;
		// Imported and Rejected have to add up to the number of blocks, as the loop checks their
		// sum against nodes_requested: the comment, knot and animation node case has 2 + 1 = 3.
		int32 Imported;
		int32 Rejected;
		// The complete list in order. An empty list means that no warning at all is accepted, not
		// that warnings are left unchecked.
		TArray<FString> Warnings;
		bool bCompiles;
		const TCHAR* Reason;
	} Cases[] = {
		{InjectDoorPath, PrintBlock(TEXT("PrintKept")) + PlainBlock(TEXT("/Script/BlueprintGraph.K2Node_NoSuchNode"), TEXT("Ghost_0")), 1, 1,
			{TEXT("WARNING: 1 of 2 nodes failed to import (silently rejected by UE). Missing: Ghost_0") + CheckPaths}, true,
			TEXT("a block the engine drops is counted and named")},
		{InjectDoorPath, CommentBlock(TEXT("Note_0")) + KnotBlock(TEXT("Knot_0")) + SequencePlayerBlock(TEXT("Player_0")), 2, 1,
			{TEXT("WARNING: 1 of 3 nodes failed to import (silently rejected by UE). Missing: Player_0. Schema rejection: Player_0 (AnimGraphNode_SequencePlayer is an ")
				TEXT("animation node, not legal in a K2 graph). Animation nodes only belong in an Animation Blueprint's anim graph.")},
			true, TEXT("comments and knots stay; an animation node is explained by its class")},
		{InjectDoorPath, TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Knot\nEnd Object\n"), 1, 0, {}, true, TEXT("a block without Name= is named by the engine")},
		{InjectDoorPath, CommentBlock(TEXT("K2Node_Event_0")) + PlainBlock(TEXT("/Script/BlueprintGraph.K2Node_NoSuchNode"), TEXT("Ghost_1")), 1, 1,
			{TEXT("WARNING: 1 of 2 nodes failed to import (silently rejected by UE). Missing: Ghost_1") + CheckPaths}, true,
			TEXT("a node renamed on import because its name was taken is not missing")},
		{InjectDoorPath,
			TEXT("Begin Object Class=/Script/UnrealEd.EdGraphNode_Comment Name=\"K2Node_Event_0\"\nEnd Object\n")
				TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K2Node_CallFunction_1\"\nEnd Object\n")
				TEXT("Begin Object Class=/Script/UnrealEd.EdGraphNode_Comment Name=\"K2Node_IfThenElse_0\"\nEnd Object\n")
				+ PlainBlock(TEXT("/Script/BlueprintGraph.K2Node_NoSuchNode"), TEXT("Ghost_2")),
			3, 1, {TEXT("WARNING: 1 of 4 nodes failed to import (silently rejected by UE). Missing: Ghost_2") + CheckPaths}, true,
			TEXT("nodes renamed on import that have no NodeGuid are matched to the blocks of their class, so are not missing")},
		{InjectDoorPath, PrintBlock(TEXT("PrintBroken"), FString(), FString(), TEXT("NoSuchFunction")), 1, 0,
			{TEXT("WARNING: Node 'PrintBroken' has unresolved function 'NoSuchFunction'. This will cause compilation errors.")}, true,
			TEXT("a call of a missing function stays and is warned about (nothing runs it yet, so the compile leaves it out)")},
		{HeroPath, GetterBlock(TEXT("GetInAir"), TEXT("bIsInAir")) + BranchBlock(TEXT("Branch_0")), 1, 1,
			{TEXT("WARNING: 1 node(s) were rejected by the target graph's schema and NOT added: Branch_0 (K2Node_IfThenElse). In an animation graph, impure (exec) nodes ")
					TEXT("are not legal \u2014 pure data nodes (getters, pure functions, struct breaks) are."),
				TEXT("WARNING: 1 of 2 nodes failed to import (silently rejected by UE). Missing: Branch_0. Schema rejection: Branch_0 (K2Node_IfThenElse is a K2 node, not ")
					TEXT("legal in an animation graph). Use insert_node with anim node menu names (e.g. \"Two Way Blend\", \"Play 'Asset'\") for animation graphs.")},
			true, TEXT("an exec node refused by an animation graph is warned about twice, by the filter and by its class")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		const TSharedPtr<FJsonObject> Data = Inject(Args(Case.Blueprint, Case.Text));
		EXPECT_EQ(Data->GetNumberField(TEXT("nodes_requested")), Case.Imported + Case.Rejected);
		EXPECT_EQ(Data->GetNumberField(TEXT("nodes_imported")), Case.Imported);
		// With nothing rejected the field has to be missing, not present with a 0, so its presence
		// is checked apart from its value.
		EXPECT_EQ(Data->HasField(TEXT("nodes_rejected")), Case.Rejected > 0);
		if (Case.Rejected > 0)
		{
			EXPECT_EQ(Data->GetNumberField(TEXT("nodes_rejected")), Case.Rejected);
		}
		EXPECT_EQ(Strings(*Data, TEXT("import_warnings")), Case.Warnings) << TCHAR_TO_UTF8(*Data->GetStringField(TEXT("readback_t3d")));
		EXPECT_EQ(Data->GetBoolField(TEXT("compile_success")), Case.bCompiles);
	}
}

// The animation graph's schema refuses exec nodes but accepts data nodes, knots and comments. The
// second half pastes a node that carries whole graphs inside it, where counting nested blocks as
// nodes would give a wrong number of requested nodes.
TEST_F(InjectT3DTest, AnAnimationGraphTakesPureDataNodesKnotsAndAStateMachine)
{
	const int32 NodeCount = AnimGraph->Nodes.Num();
	const TSharedPtr<FJsonObject> Pure =
		Inject(Args(HeroPath, GetterBlock(TEXT("GetInAir"), TEXT("bIsInAir")) + KnotBlock(TEXT("Knot_0")) + CommentBlock(TEXT("Note_0")), TEXT("AnimGraph")));
	EXPECT_EQ(Pure->GetNumberField(TEXT("nodes_imported")), 3);
	EXPECT_FALSE(Pure->HasField(TEXT("import_warnings")));
	EXPECT_TRUE(Pure->GetBoolField(TEXT("compile_success")));
	EXPECT_EQ(AnimGraph->Nodes.Num(), NodeCount + 3);

	// A state machine copied in the editor: one node whose sub-objects are its graph, a state and the state's graph.
	FString Copied;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Copied, TEXT(ORLIX_SOURCE_DIR "/Tests/Fuzz/Corpus/T3DImport/state-machine.t3d")));
	const TArray<FString> Blocks = FOrlixAITruncation::SplitT3DIntoNodeBlocks(Copied);
	// The split keeps nested objects inside their node's block, so the text comes apart into just
	// two: the state machine, which is used below, and the root node it was linked to.
	ASSERT_EQ(Blocks.Num(), 2);
	// Without the root node of the copy, the machine's link to it would name a pin this graph does not have.
	FString Machine = Blocks[0];
	// ReplaceInline returns the number of replacements. Requiring exactly 1 makes the test stop
	// here if the text of the corpus file changes and the link is no longer found.
	ASSERT_EQ(Machine.ReplaceInline(TEXT("LinkedTo=(AnimGraphNode_Root_0 01DFC4C49DE54BCEA856217AABC2FC18,),"), TEXT("")), 1);
	const TSharedPtr<FJsonObject> Data = Inject(Args(HeroPath, Machine));
	EXPECT_EQ(Data->GetNumberField(TEXT("nodes_requested")), 1) << "nested blocks are not nodes of their own";
	EXPECT_EQ(Data->GetNumberField(TEXT("nodes_imported")), 1);
	EXPECT_FALSE(Data->HasField(TEXT("import_warnings"))) << "no false report of failed nodes";
	EXPECT_TRUE(Data->GetBoolField(TEXT("compile_success")));
	// The machine was the only node in the text and new nodes are appended, so it is the last one.
	// The cast gives null for a node of another class, which the next line catches.
	const UAnimGraphNode_StateMachine* Imported = Cast<UAnimGraphNode_StateMachine>(AnimGraph->Nodes.Last());
	ASSERT_NE(Imported, nullptr);
	ASSERT_NE(Imported->EditorStateMachineGraph, nullptr);
	EXPECT_TRUE(AnimGraph->SubGraphs.Contains(static_cast<UEdGraph*>(Imported->EditorStateMachineGraph.Get()))) << "the machine's graph is found through its anim graph";
}

TEST_F(InjectT3DTest, FromAWorkerOnTheAgentsRunPathAnUnwiredImportIsParkedForReview)
{
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	// Has to run before the import: the diff state read below is that of the session armed here,
	// and the import records the node's position in it.
	Module.ArmDiffSessionForRun(FString(), InjectDoorPath);
	// The block has no links at all, which is what makes the node count as unwired.
	const FString Reply = InjectFromWorker(Args(InjectDoorPath, PrintBlock(TEXT("PrintParked"))));
	const TSharedPtr<FJsonObject> Envelope = ParseEnvelope(Reply);
	ASSERT_TRUE(Envelope->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Reply);
	const UEdGraphNode* Parked = FindNode(DoorGraph, TEXT("PrintParked"));
	ASSERT_NE(Parked, nullptr);
	const FOrlixAIModule::FDiffState* State = Module.GetActiveDiffState();
	ASSERT_NE(State, nullptr);
	// Keyed by the NodeGuid the node has in the graph, not by the placeholder from the text. The
	// recorded value is compared with the node's position after the import, so it has to be the
	// final one.
	const FIntPoint* Recorded = State->UnanchoredSpawns.Find(Parked->NodeGuid);
	ASSERT_NE(Recorded, nullptr) << "the agent's unwired node waits for its first wire";
	EXPECT_EQ(*Recorded, FIntPoint(Parked->NodePosX, Parked->NodePosY));

	const FString Failed = InjectFromWorker(Args(InjectDoorPath, PlainBlock(TEXT("/Script/BlueprintGraph.K2Node_NoSuchNode"), TEXT("Ghost_0"))));
	// On this path a failure comes back as marked text and not as a JSON envelope, so it is
	// checked as a string and not handed to ParseEnvelope.
	EXPECT_TRUE(Failed.StartsWith(TEXT("<tool_use_error>"))) << "a failure is marked for the agent";
	EXPECT_TRUE(Failed.Contains(TEXT("IMPORT_FAILED")));
}

// Turns text written by the engine into what a model would send, and imports it into a Blueprint
// prepared to fit it. The preparation comes first: the variables and the getter have to exist
// before the text refers to them.
TEST_F(InjectT3DTest, EngineWrittenTextWithItsGuidsAsPlaceholdersImportsWiresAndCompiles)
{
	FString Engine;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Engine, TEXT(ORLIX_FIXTURES_DIR "/T3D/EngineEventGraph.t3d")));
	// The editor's copy names a node it did not copy; the model writes only links it can keep.
	ASSERT_EQ(Engine.ReplaceInline(TEXT("K2Node_CallFunction_3 B54025C214FD4643AC0548995BFB3581,"), TEXT("")), 1);
	// Every non-zero GUID becomes a placeholder token, as the model writes ids.
	const std::regex Guid("\\b(?!0{32}\\b)[0-9A-F]{32}\\b");
	// $& stands for the whole match, so each id becomes LINK_ followed by itself. The same id
	// gives the same token wherever it occurs, and therefore a link still names the pin it
	// belonged to. The word boundaries accept only runs of exactly 32 upper-case hex digits, and
	// the lookahead leaves the all-zero ids as they are.
	FString Text = UTF8_TO_TCHAR(std::regex_replace(std::string(TCHAR_TO_UTF8(*Engine)), Guid, "LINK_$&").c_str());

	// The target has the variables the nodes use and an array getter already in its graph, which the loop's
	// "Array" input is wired to by pin id.
	const TCHAR* const Path = TEXT("/Game/Tests/BP_EngineText.BP_EngineText");
	UBlueprint* Target = MakeTestBlueprint(TEXT("/Game/Tests/BP_EngineText"), Door->ParentClass);
	// The text brings its own BeginPlay, which the editor pastes only into a Blueprint without one.
	RemoveStartingEvents(Target);
	// Both variables are added before anything is imported, since the getters that read them refer
	// to this Blueprint itself.
	FBlueprintEditorUtils::AddMemberVariable(Target, TEXT("bIsInAir"), MakeTestPinType(UEdGraphSchema_K2::PC_Boolean));
	FBlueprintEditorUtils::AddMemberVariable(Target, TEXT("Scores"), MakeTestPinType(UEdGraphSchema_K2::PC_Int, NAME_None, nullptr, EPinContainerType::Array));
	UEdGraph* Graph = Target->UbergraphPages[0];
	TSet<UEdGraphNode*> Existing;
	// Uses the engine's importer directly, so the getter is an existing node by the time the tool
	// runs. Replacing placeholders is the tool's work, not the engine's, so the block's
	// GUID_GetScores has to be turned into a real GUID here.
	FEdGraphUtilities::ImportNodesFromText(Graph, GetterBlock(TEXT("GetScores"), TEXT("Scores")).Replace(TEXT("GUID_GetScores"), *FGuid::NewGuid().ToString()), Existing);
	const FString ScoresPin = PinIdOf(Graph, TEXT("GetScores"), TEXT("Scores"));
	ASSERT_FALSE(ScoresPin.IsEmpty());
	// Adds the link right after the pin's name. The required count of 1 ensures that the text has
	// a single "Array" pin, so no second pin gets wired to the getter by accident.
	ASSERT_EQ(Text.ReplaceInline(TEXT("PinName=\"Array\","), *FString::Printf(TEXT("PinName=\"Array\",LinkedTo=(GetScores %s,),"), *ScoresPin)), 1);

	const TSharedPtr<FJsonObject> Data = Inject(Args(Path, Text));
	EXPECT_EQ(Data->GetNumberField(TEXT("nodes_requested")), 9);
	EXPECT_EQ(Data->GetNumberField(TEXT("nodes_imported")), 9);
	EXPECT_FALSE(Data->HasField(TEXT("import_warnings")));
	EXPECT_TRUE(Data->GetBoolField(TEXT("compile_success"))) << TCHAR_TO_UTF8(*CompileMessages(*Data));
	// The text names this link only on the loop's side; the pin of the existing getter has to list
	// it as well.
	EXPECT_EQ(FindNode(Graph, TEXT("GetScores"))->FindPin(TEXT("Scores"))->LinkedTo.Num(), 1) << "the existing getter got its link back";
	EXPECT_TRUE(IFileManager::Get().FileExists(*Project.PackageFile(TEXT("/Game/Tests/BP_EngineText"))));
	// TearDown unloads only the two sample Blueprints, so a test that makes a package of its own
	// unloads it itself.
	UnloadTestPackage(TEXT("/Game/Tests/BP_EngineText"));
}

// Exporting strips fields and importing rewrites text, and both have to tell a pin's value from
// the syntax around it. Each value here looks like something one of those steps might edit:
// separators, quotes, escapes, or whole fields written inside a string.
TEST_F(InjectT3DTest, ExportStripAndImportKeepEveryPinDefaultByteForByte)
{
	const struct
	{
		FString Value;
		const TCHAR* Why;
	} Cases[] = {
		{TEXT("two  spaces,  and  more"), TEXT("doubled spaces")},
		{TEXT(" padded "), TEXT("spaces around the value")},
		{TEXT("a,,b,)"), TEXT("doubled commas and a comma before a parenthesis")},
		{TEXT("( x (y,) )"), TEXT("parentheses")},
		{TEXT("say \"hi\""), TEXT("quotes")},
		{TEXT("C:\\"), TEXT("a trailing backslash")},
		{TEXT("a\\\\b\\\"c"), TEXT("backslashes before a quote")},
		{TEXT("line\nnext\ttab"), TEXT("a line break and a tab")},
		{TEXT("bHidden=True"), TEXT("the hidden flag")},
		{TEXT(",PinType.bIsConst=False,bAdvancedView=True"), TEXT("default-valued fields")},
		{TEXT("LinkedTo=(K2Node_Event_0 0123456789ABCDEF0123456789ABCDEF,)"), TEXT("a link list")},
		{TEXT("PinToolTip=\"Tip\",PinFriendlyName=INVTEXT(\"F\")"), TEXT("fields the stripping removes")},
		{TEXT("x\" ExportPath=/Game/Elsewhere.Elsewhere"), TEXT("an export path after a quote")},
		{TEXT("AutogeneratedDefaultValue=\"Hello\""), TEXT("the repeated default's field")},
	};
	// The door's Print String, unwired so that its text imports anywhere.
	UEdGraphNode* Print = FindNode(DoorGraph, TEXT("K2Node_CallFunction_1"));
	ASSERT_NE(Print, nullptr);
	Print->BreakAllNodeLinks();
	// The pin is kept across the loop, and each case simply overwrites its value in the live
	// graph.
	UEdGraphPin* InString = Print->FindPin(TEXT("InString"));
	const TCHAR* const TargetPath = TEXT("/Game/Tests/BP_RoundTrip");
	UEdGraph* TargetGraph = MakeTestBlueprint(TargetPath, Door->ParentClass)->UbergraphPages[0];
	// The copies are not removed between cases, so from the second case on the copied name is
	// already taken in the target graph and the new node gets another one.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
		// Written straight to the pin, without going through the schema, so the value reaches the
		// exporter exactly as it stands in the table.
		InString->DefaultValue = Case.Value;
		TSharedRef<FJsonObject> Export = MakeShared<FJsonObject>();
		Export->SetStringField(TEXT("blueprint"), DoorPath);
		// Limits the export to this one node, so the text has one block and the import below has
		// to report one node.
		Export->SetArrayField(TEXT("nodes"), {MakeShared<FJsonValueString>(TEXT("K2Node_CallFunction_1"))});
		FString Body;
		FJsonSerializer::Serialize(Export, TJsonWriterFactory<>::Create(&Body));
		const FLoopbackReply Reply = Client.Post("/api/v1/export_t3d", TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", "graph-tools-token"}});
		const TSharedPtr<FJsonObject> Exported = ParseEnvelope(UTF8_TO_TCHAR(Reply.Body.c_str()))->GetObjectField(TEXT("data"));
		const FString Text = Exported->GetStringField(TEXT("t3d"));

		const TSharedPtr<FJsonObject> Data = Inject(Args(TargetPath, Text));
		// Stops before the next line takes element 0 of imported_nodes, and prints the exported
		// text, which is what shows where a value was damaged.
		ASSERT_EQ(Data->GetNumberField(TEXT("nodes_imported")), 1) << TCHAR_TO_UTF8(*Text);
		// The copy is looked up by the name in the reply, because a search for the original name
		// would find the copy made by the first case.
		const UEdGraphNode* Copy = FindNode(TargetGraph, Data->GetArrayField(TEXT("imported_nodes"))[0]->AsObject()->GetStringField(TEXT("name")));
		ASSERT_NE(Copy, nullptr);
		EXPECT_EQ(Copy->FindPin(TEXT("InString"))->DefaultValue, Case.Value) << TCHAR_TO_UTF8(*Text);
	}
	UnloadTestPackage(TargetPath);
}

// A pin named None has no PinName in the engine's text, unlike a pin with an empty PinName="",
// which the first test expects to be refused. The import has to accept the former and the export
// must not add a name to it.
TEST_F(InjectT3DTest, APinTheEditorWritesWithoutANameImportsWiredAndIsExportedAsTheEditorWritesIt)
{
	// The editor leaves PinName out for a pin named None, as Flip Flop's input is.
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, TEXT(ORLIX_FIXTURES_DIR "/T3D/EngineFlowControlPins.t3d")));
	const TCHAR* const Unnamed = TEXT("CustomProperties Pin (PinId=0F0FF1A0C0DE0F0F0F0F0F0F0F0F0F0F,PinType.PinCategory=\"exec\"");
	// Confirms that the fixture still has the record in question: PinType follows PinId directly,
	// with no PinName between them.
	ASSERT_TRUE(Text.Contains(Unnamed, ESearchCase::CaseSensitive));
	const TCHAR* const Path = TEXT("/Game/Tests/BP_UnnamedPin");
	UEdGraph* Graph = MakeTestBlueprint(Path, Door->ParentClass)->UbergraphPages[0];

	const TSharedPtr<FJsonObject> Data = Inject(Args(Path, Text));
	ASSERT_TRUE(Data.IsValid());
	EXPECT_EQ(Data->GetNumberField(TEXT("nodes_imported")), 9) << "every block of the text";
	UEdGraphNode* FlipFlop = nullptr;
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		const UK2Node_MacroInstance* Macro = Cast<UK2Node_MacroInstance>(Node);
		// Macro instances share one class, so the node is recognised by the graph of the macro it
		// stands for. The null check on GetMacroGraph covers an instance whose macro could not be
		// resolved.
		if (Macro && Macro->GetMacroGraph() && Macro->GetMacroGraph()->GetName() == TEXT("FlipFlop"))
		{
			FlipFlop = Node;
		}
	}
	ASSERT_NE(FlipFlop, nullptr);
	// Taken by position because it has no name to search for; the next line confirms that this is
	// the unnamed one.
	const UEdGraphPin* Input = FlipFlop->Pins[0];
	EXPECT_TRUE(Input->PinName.IsNone());
	ASSERT_EQ(Input->LinkedTo.Num(), 1) << "the unnamed input keeps its wire";
	// Compared as std::string, because == on FString ignores case and this checks the exact
	// spelling.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Input->LinkedTo[0]->PinName.ToString())), "Out 1");

	TSharedRef<FJsonObject> Export = MakeShared<FJsonObject>();
	Export->SetStringField(TEXT("blueprint"), Path);
	Export->SetArrayField(TEXT("nodes"), {MakeShared<FJsonValueString>(FlipFlop->GetName())});
	FString Body;
	FJsonSerializer::Serialize(Export, TJsonWriterFactory<>::Create(&Body));
	const FLoopbackReply Reply = Client.Post("/api/v1/export_t3d", TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", "graph-tools-token"}});
	const FString Exported = ParseEnvelope(UTF8_TO_TCHAR(Reply.Body.c_str()))->GetObjectField(TEXT("data"))->GetStringField(TEXT("t3d"));
	TArray<FString> Lines;
	Exported.ParseIntoArrayLines(Lines);
	// Records are indented, hence the trim. The first pin record belongs to the node's first pin,
	// which is the unnamed input checked above. The result points into Lines, so that array has to
	// stay unchanged while First is used.
	const FString* First = Lines.FindByPredicate([](const FString& Line) { return Line.TrimStart().StartsWith(TEXT("CustomProperties Pin ("), ESearchCase::CaseSensitive); });
	ASSERT_NE(First, nullptr) << TCHAR_TO_UTF8(*Exported);
	EXPECT_FALSE(First->Contains(TEXT("PinName="), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(**First);
	UnloadTestPackage(Path);
}

TEST_F(InjectT3DTest, APastedNodeWhoseNameIsTakenKeepsEveryLink)
{
	// Tick --> PrintBefore --> "K2Node_CallFunction_1" --> the door's Branch. That name is the door's own Print
	// String's, so the paste gives the node another; its links to existing nodes still come from its own records.
	const FString TickThen = PinIdOf(DoorGraph, TEXT("K2Node_Event_2"), TEXT("then"));
	const FString BranchExecute = PinIdOf(DoorGraph, TEXT("K2Node_IfThenElse_0"), TEXT("execute"));
	// In this text "K2Node_CallFunction_1" means the pasted node, although the door has a node of
	// that name. The placeholder id beside the name tells the two apart; going by name alone would
	// wire the door's own Print String.
	const FString Text = PrintBlock(TEXT("K2Node_CallFunction_1"), TEXT("PrintBefore LINK_PrintBefore_then"), TEXT("K2Node_IfThenElse_0 ") + BranchExecute)
		+ PrintBlock(TEXT("PrintBefore"), TEXT("K2Node_Event_2 ") + TickThen, TEXT("K2Node_CallFunction_1 LINK_K2Node_CallFunction_1_exec"));
	const TSharedPtr<FJsonObject> Data = Inject(Args(DoorPath, Text));
	ASSERT_EQ(Data->GetNumberField(TEXT("nodes_imported")), 2);
	// Nothing was replaced: Tick's exec output was free, and the Branch's exec input accepts a
	// second link next to the one it has.
	EXPECT_FALSE(Data->HasField(TEXT("broken_links")));
	const TArray<TSharedPtr<FJsonValue>>& Imported = Data->GetArrayField(TEXT("imported_nodes"));
	const FString Renamed = Imported[0]->AsObject()->GetStringField(TEXT("name"));
	// Makes sure the name clash took place. If the node had kept its name, the link checks below
	// would not test the renaming.
	ASSERT_NE(Renamed, TEXT("K2Node_CallFunction_1"));

	// Every link the text names, checked on the saved Blueprint loaded back.
	UnloadTestPackage(DoorPath);
	const UEdGraph* Graph = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Door.BP_Door"))->UbergraphPages[0];
	// Lists a pin's links as "Node.Pin". It dereferences the node and the pin without a check, so
	// it may be called only with names that exist in the loaded graph.
	const auto LinksOf = [Graph](const FString& Node, const TCHAR* Pin)
	{
		TArray<FString> Links;
		for (const UEdGraphPin* Linked : FindNode(Graph, Node)->FindPin(Pin)->LinkedTo)
		{
			Links.Add(Linked->GetOwningNode()->GetName() + TEXT(".") + Linked->PinName.ToString());
		}
		return Links;
	};
	EXPECT_EQ(LinksOf(TEXT("PrintBefore"), TEXT("execute")), TArray<FString>({TEXT("K2Node_Event_2.then")}));
	EXPECT_EQ(LinksOf(TEXT("PrintBefore"), TEXT("then")), TArray<FString>({Renamed + TEXT(".execute")}));
	EXPECT_EQ(LinksOf(Renamed, TEXT("then")), TArray<FString>({TEXT("K2Node_IfThenElse_0.execute")}));
	EXPECT_EQ(LinksOf(TEXT("K2Node_CallFunction_1"), TEXT("execute")), TArray<FString>({TEXT("K2Node_IfThenElse_0.then")})) << "the door's own node is untouched";
	// The pasted node's link to the Branch was written under this same name, so an empty list
	// shows that it did not land on the door's own node.
	EXPECT_EQ(LinksOf(TEXT("K2Node_CallFunction_1"), TEXT("then")), TArray<FString>());
}

TEST_F(InjectT3DTest, WiringThatReplacesALinkOrConvertsATypeSaysSoAndPlacesTheConversionNode)
{
	// BeginPlay's exec output already feeds the Branch: the new Print String takes it over. Its string input is fed
	// by the door's bool getter, which takes a conversion node the schema makes.
	const FString Text = PrintBlock(TEXT("PrintOpened"), TEXT("K2Node_Event_0 ") + PinIdOf(DoorGraph, TEXT("K2Node_Event_0"), TEXT("then")))
							 .Replace(TEXT("DefaultValue=\"Hello\""), *(TEXT("LinkedTo=(K2Node_VariableGet_1 ") + PinIdOf(DoorGraph, TEXT("K2Node_VariableGet_1"), TEXT("bIsOpen")) + TEXT(",)")));
	const TSharedPtr<FJsonObject> Data = Inject(Args(DoorPath, Text));
	ASSERT_EQ(Data->GetNumberField(TEXT("nodes_imported")), 1);
	EXPECT_TRUE(Data->GetBoolField(TEXT("compile_success"))) << TCHAR_TO_UTF8(*CompileMessages(*Data));

	// The event's exec output can hold one link, so wiring it to PrintOpened has to remove the one
	// to the Branch. The reply gives both ends of the removed link, which is what is needed to
	// restore it.
	const TArray<TSharedPtr<FJsonValue>>& Broken = Data->GetArrayField(TEXT("broken_links"));
	ASSERT_EQ(Broken.Num(), 1);
	EXPECT_EQ(Broken[0]->AsObject()->GetStringField(TEXT("output")), TEXT("K2Node_Event_0.then"));
	EXPECT_EQ(Broken[0]->AsObject()->GetStringField(TEXT("input")), TEXT("K2Node_IfThenElse_0.execute"));
	const TArray<TSharedPtr<FJsonValue>>& Created = Data->GetArrayField(TEXT("created_nodes"));
	ASSERT_EQ(Created.Num(), 1);
	// Taken from the reply, because the schema makes the conversion node and its name is not known
	// in advance. The expected warning below is built from it.
	const FString ConversionName = Created[0]->AsObject()->GetStringField(TEXT("name"));
	EXPECT_EQ(Created[0]->AsObject()->GetStringField(TEXT("class")), TEXT("K2Node_CallFunction"));
	// Ordered: the broken link is reported before the added node.
	EXPECT_EQ(Strings(*Data, TEXT("import_warnings")),
		TArray<FString>({TEXT("WARNING: Wiring the new nodes broke 1 link(s) that were there before: K2Node_Event_0.then -> K2Node_IfThenElse_0.execute. An exec ")
							 TEXT("output holds one link, so a new one replaces it; reconnect what is still needed with edit_graph."),
			FString::Printf(TEXT("WARNING: Wiring the new nodes added 1 node(s) of its own to convert between pin types: %s (K2Node_CallFunction)."), *ConversionName)}));

	// The conversion node links the getter to the new node, halfway between them, and overlaps no node.
	const UEdGraphNode* Conversion = FindNode(DoorGraph, ConversionName);
	const UEdGraphNode* Getter = FindNode(DoorGraph, TEXT("K2Node_VariableGet_1"));
	const UEdGraphNode* Printed = FindNode(DoorGraph, TEXT("PrintOpened"));
	ASSERT_TRUE(Conversion && Getter && Printed);
	EXPECT_EQ(Printed->FindPin(TEXT("InString"))->LinkedTo[0]->GetOwningNode(), Conversion);
	const FOrlixAILayout::FRect Box = FOrlixAILayout::NodeRect(Conversion);
	const int32 Centre = (Box.MinX + Box.MaxX) / 2;
	// The centre has to lie between the getter's right edge and the Print String's left edge, give
	// or take 16. With edges at 200 and 600 it may lie anywhere from 184 to 616. Min here and Max
	// below make the range hold even if the getter stands to the right of the new node.
	EXPECT_GE(Centre, FMath::Min(FOrlixAILayout::NodeRect(Getter).MaxX, FOrlixAILayout::NodeRect(Printed).MinX) - 16);
	EXPECT_LE(Centre, FMath::Max(FOrlixAILayout::NodeRect(Getter).MaxX, FOrlixAILayout::NodeRect(Printed).MinX) + 16);
	for (const UEdGraphNode* Other : DoorGraph->Nodes)
	{
		// Comment nodes are skipped because they are frames meant to lie around other nodes, so
		// overlapping one is normal.
		if (Other && Other != Conversion && !FOrlixAILayout::IsCommentNode(Other))
		{
			const FOrlixAILayout::FRect OtherBox = FOrlixAILayout::NodeRect(Other);
			// Strict comparisons, so boxes that merely touch do not count as overlapping: a right
			// edge at 100 against a left edge at 100 passes.
			const bool bOverlaps = Box.MinX < OtherBox.MaxX && OtherBox.MinX < Box.MaxX && Box.MinY < OtherBox.MaxY && OtherBox.MinY < Box.MaxY;
			EXPECT_FALSE(bOverlaps) << TCHAR_TO_UTF8(*Other->GetName());
		}
	}
}

TEST_F(InjectT3DTest, ASubsetExportPastesIntoAnotherBlueprintWithoutTheLinksToNodesLeftOut)
{
	// The door's Branch alone: its links to BeginPlay, the getter and the Print String name nodes the text left out.
	TSharedRef<FJsonObject> Export = MakeShared<FJsonObject>();
	Export->SetStringField(TEXT("blueprint"), DoorPath);
	Export->SetArrayField(TEXT("nodes"), {MakeShared<FJsonValueString>(TEXT("K2Node_IfThenElse_0"))});
	FString Body;
	FJsonSerializer::Serialize(Export, TJsonWriterFactory<>::Create(&Body));
	const FLoopbackReply Reply = Client.Post("/api/v1/export_t3d", TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", "graph-tools-token"}});
	const FString Text = ParseEnvelope(UTF8_TO_TCHAR(Reply.Body.c_str()))->GetObjectField(TEXT("data"))->GetStringField(TEXT("t3d"));
	// The export keeps links to nodes that it leaves out. This confirms that such a link is in the
	// text, as there would otherwise be nothing for the import to drop.
	ASSERT_TRUE(Text.Contains(TEXT("LinkedTo=(K2Node_Event_0 "))) << TCHAR_TO_UTF8(*Text);

	const TCHAR* const TargetPath = TEXT("/Game/Tests/BP_Subset");
	// An Object Blueprint's event graph starts empty, so none of the nodes the links name is there. (An Actor
	// Blueprint has its own BeginPlay by the same name: a link to it is kept, and one to a pin it lacks is refused.)
	UEdGraph* TargetGraph = MakeTestBlueprint(TargetPath, UObject::StaticClass())->UbergraphPages[0];
	ASSERT_TRUE(TargetGraph->Nodes.IsEmpty());
	const TSharedPtr<FJsonObject> Data = Inject(Args(TargetPath, Text));
	EXPECT_EQ(Data->GetNumberField(TEXT("nodes_imported")), 1);
	EXPECT_EQ(Strings(*Data, TEXT("import_warnings")),
		TArray<FString>({TEXT("WARNING: 3 link(s) to nodes that are neither in this text nor in the graph were dropped. Wire the new nodes to existing ones with ")
						 TEXT("edit_graph where they need it.")}));
	const UEdGraphNode* Branch = FindNode(TargetGraph, TEXT("K2Node_IfThenElse_0"));
	ASSERT_NE(Branch, nullptr);
	for (const UEdGraphPin* Pin : Branch->Pins)
	{
		EXPECT_TRUE(Pin->LinkedTo.IsEmpty()) << TCHAR_TO_UTF8(*Pin->PinName.ToString());
	}
	UnloadTestPackage(TargetPath);
}

TEST_F(InjectT3DTest, AWholeFunctionPastedIntoAnotherFunctionLeavesItsEntryOutAndSaysSo)
{
	// BP_Door's ToggleDoor, entry and result included, into a function of another Blueprint.
	TSharedRef<FJsonObject> Export = MakeShared<FJsonObject>();
	Export->SetStringField(TEXT("blueprint"), DoorPath);
	Export->SetStringField(TEXT("graph"), TEXT("ToggleDoor"));
	FString Body;
	FJsonSerializer::Serialize(Export, TJsonWriterFactory<>::Create(&Body));
	const FLoopbackReply Exported = Client.Post("/api/v1/export_t3d", TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", "graph-tools-token"}});
	const FString Text = ParseEnvelope(UTF8_TO_TCHAR(Exported.Body.c_str()))->GetObjectField(TEXT("data"))->GetStringField(TEXT("t3d"));
	// The entry node has to be in the text, or its being left out below would prove nothing.
	ASSERT_TRUE(Text.Contains(TEXT("Name=\"K2Node_FunctionEntry_1\""))) << TCHAR_TO_UTF8(*Text);

	const TCHAR* const TargetPath = TEXT("/Game/Tests/BP_Functions");
	UBlueprint* Target = MakeTestBlueprint(TargetPath, Door->ParentClass);
	FBlueprintEditorUtils::AddMemberVariable(Target, TEXT("bIsOpen"), MakeTestPinType(UEdGraphSchema_K2::PC_Boolean));
	UEdGraph* Function = FBlueprintEditorUtils::CreateNewGraph(Target, TEXT("Other"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	// Passing true marks the function as made by the user, and null means that it takes no
	// signature from elsewhere. This also gives the graph its own entry node, the one counted
	// below.
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(Target, Function, true, nullptr);

	const TSharedPtr<FJsonObject> Data = Inject(Args(TargetPath, Text, TEXT("Other")));
	EXPECT_EQ(Data->GetNumberField(TEXT("nodes_rejected")), 1);
	const TArray<FString> Warnings = Strings(*Data, TEXT("import_warnings"));
	// Looks for one warning among those returned, without fixing the rest of the list.
	EXPECT_TRUE(Warnings.Contains(TEXT("WARNING: 1 node(s) were not pasted because the editor does not paste them into this graph: K2Node_FunctionEntry_1 ")
									  TEXT("(K2Node_FunctionEntry). Their links were dropped; wire the pasted nodes to this graph's own nodes (such as its entry node) ")
									  TEXT("with edit_graph.")))
		<< TCHAR_TO_UTF8(*FString::Join(Warnings, TEXT("\n")));
	TArray<UK2Node_FunctionEntry*> Entries;
	Function->GetNodesOfClass(Entries);
	// ASSERT, since Entries[0] is used in the loop and again for the second entry made further
	// down.
	ASSERT_EQ(Entries.Num(), 1) << "the function keeps its one entry";
	for (const UEdGraphPin* Pin : Entries[0]->Pins)
	{
		EXPECT_TRUE(Pin->LinkedTo.IsEmpty()) << "nothing hangs off the entry: " << TCHAR_TO_UTF8(*Pin->PinName.ToString());
	}
	EXPECT_TRUE(Data->GetBoolField(TEXT("compile_success"))) << TCHAR_TO_UTF8(*CompileMessages(*Data));

	// A function that has two entries all the same does not compile.
	AddTestNode<UK2Node_FunctionEntry>(Function)->FunctionReference = Entries[0]->FunctionReference;
	// The control for the compile check above: with a second entry added by hand the compile has
	// to fail, so the earlier success does say that no second entry came in.
	const FLoopbackReply Compiled = Client.Post("/api/v1/compile", "{\"blueprint\": \"/Game/Tests/BP_Functions\"}", {{"X-Orlix-Token", "graph-tools-token"}});
	const TSharedPtr<FJsonObject> Compile = ParseEnvelope(UTF8_TO_TCHAR(Compiled.Body.c_str()))->GetObjectField(TEXT("data"));
	// This success field is the compile's own result inside data. It is separate from the
	// envelope's field of the same name, which tells whether the request was carried out.
	EXPECT_FALSE(Compile->GetBoolField(TEXT("success")));
	EXPECT_EQ(Compile->GetStringField(TEXT("status")), TEXT("error"));
	UnloadTestPackage(TargetPath);
}

TEST_F(InjectT3DTest, APasteIntoItsOwnGraphPastesTheEventsAsCustomEventsWithTheirLinksAndSaysSo)
{
	// Every pasted node's name is taken by the node it was copied from, so each comes in renamed. The door has its
	// enabled event already, so that one comes in as a custom event; a copy of a disabled starting event takes its place.
	TSet<FString> DoorNames;
	// Names, ids and counts are copied before the import, since the paste removes the disabled
	// events and the later unload takes away the rest of the nodes.
	TArray<FString> EnabledEvents;
	TArray<TPair<FString, FGuid>> DisabledEvents;
	// Counts ends and not links: a link is listed by the pins at both of its ends and so adds 2.
	// The pasted nodes are counted the same way, so the two totals can be compared directly.
	int32 DoorLinkEnds = 0;
	for (const UEdGraphNode* Node : DoorGraph->Nodes)
	{
		DoorNames.Add(Node->GetName());
		// UK2Node_CustomEvent derives from UK2Node_Event, so a custom event in the door would be
		// counted here as well.
		if (Node->IsA<UK2Node_Event>() && Node->IsNodeEnabled())
		{
			EnabledEvents.Add(Node->GetName());
		}
		else if (Node->IsA<UK2Node_Event>())
		{
			DisabledEvents.Add({Node->GetName(), Node->NodeGuid});
		}
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			DoorLinkEnds += Pin->LinkedTo.Num();
		}
	}
	// Both kinds have to be present, or one of the two behaviours would go untested without
	// notice.
	ASSERT_FALSE(EnabledEvents.IsEmpty());
	ASSERT_FALSE(DisabledEvents.IsEmpty());
	TMap<FString, FGuid> EnabledGuids;
	for (const FString& Name : EnabledEvents)
	{
		// The copies carry the NodeGuid from the text, which is that of their original, so these
		// ids are what links a renamed copy to the event it came from.
		EnabledGuids.Add(Name, FindNode(DoorGraph, Name)->NodeGuid);
	}
	const TSharedPtr<FJsonObject> Data = Inject(Args(InjectDoorPath, GraphText(DoorGraph)));
	EXPECT_EQ(static_cast<int32>(Data->GetNumberField(TEXT("nodes_requested"))), DoorNames.Num());
	EXPECT_EQ(static_cast<int32>(Data->GetNumberField(TEXT("nodes_imported"))), DoorNames.Num()) << "every block made a node";
	EXPECT_FALSE(Data->HasField(TEXT("nodes_rejected")));

	TArray<UEdGraphNode*> Pasted;
	for (UEdGraphNode* Node : DoorGraph->Nodes)
	{
		// Since each original name was taken, a node with an unknown name has to be a copy. The
		// count below confirms that none kept its old name.
		if (!DoorNames.Contains(Node->GetName()))
		{
			Pasted.Add(Node);
		}
	}
	ASSERT_EQ(Pasted.Num(), DoorNames.Num());
	// Searches only the pasted nodes. An original that is still in the graph has the same NodeGuid
	// as its copy, so a search of the whole graph could return the wrong one.
	const auto CopyOf = [&Pasted](const FGuid& Guid) -> UEdGraphNode* {
		UEdGraphNode* const* Copy = Pasted.FindByPredicate([&Guid](const UEdGraphNode* Node) { return Node->NodeGuid == Guid; });
		return Copy ? *Copy : nullptr;
	};
	for (const TPair<FString, FGuid>& Disabled : DisabledEvents)
	{
		EXPECT_EQ(FindNode(DoorGraph, Disabled.Key), nullptr) << TCHAR_TO_UTF8(*Disabled.Key) << " gave way to its copy";
		const UEdGraphNode* Copy = CopyOf(Disabled.Value);
		// Compares the exact class instead of using IsA, because a custom event is also a
		// UK2Node_Event and would pass the looser test.
		EXPECT_TRUE(Copy && Copy->GetClass() == UK2Node_Event::StaticClass()) << TCHAR_TO_UTF8(*Disabled.Key);
	}
	// Each copy of an enabled event is named with the custom event it became; nothing is called missing.
	TArray<FString> Expected;
	TArray<FString> Functions;
	for (const FString& Name : EnabledEvents)
	{
		// The cast is the check itself: a copy that had stayed a plain event, or was not found,
		// gives null.
		const UK2Node_CustomEvent* Custom = Cast<UK2Node_CustomEvent>(CopyOf(EnabledGuids[Name]));
		ASSERT_NE(Custom, nullptr) << TCHAR_TO_UTF8(*Name);
		Functions.Add(Custom->CustomFunctionName.ToString());
		Expected.Add(FString::Printf(TEXT("%s (K2Node_Event) as custom event '%s' (node %s)"), *Name, *Functions.Last(), *Custom->GetName()));
	}
	// Expected was filled in the graph's order, which is also the order of the blocks in the
	// exported text, so the names have to appear in that order in the warning.
	const FString Warning = FString::Printf(TEXT("WARNING: %d event node(s) were pasted as custom events, as the editor pastes an event this Blueprint cannot ")
												TEXT("take as it is (it has that event already, or a function or variable of that name, or its parent class and interfaces do not offer that event): %s. Their pins and links were kept, ")
												TEXT("but a custom event runs only when something calls it; delete or rename it with edit_graph."),
		EnabledEvents.Num(), *FString::Join(Expected, TEXT(", ")));
	const TArray<FString> Warnings = Strings(*Data, TEXT("import_warnings"));
	ASSERT_EQ(Warnings.Num(), 1) << TCHAR_TO_UTF8(*FString::Join(Warnings, TEXT("\n")));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Warnings[0])), TCHAR_TO_UTF8(*Warning));
	int32 PastedLinkEnds = 0;
	for (const UEdGraphNode* Node : Pasted)
	{
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			PastedLinkEnds += Pin->LinkedTo.Num();
			for (const UEdGraphPin* Linked : Pin->LinkedTo)
			{
				// A link from a copy to an original would still be counted in the total, so each
				// end is checked to be among the copies.
				EXPECT_TRUE(Pasted.Contains(Linked->GetOwningNode())) << "the copies link among themselves: " << TCHAR_TO_UTF8(*Node->GetName());
			}
		}
	}
	EXPECT_EQ(PastedLinkEnds, DoorLinkEnds) << "every link of the text came back";
	EXPECT_TRUE(Data->GetBoolField(TEXT("compile_success"))) << TCHAR_TO_UTF8(*CompileMessages(*Data));

	UnloadTestPackage(InjectDoorPath);
	const UBlueprint* Saved = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Door.BP_Door"));
	ASSERT_NE(Saved, nullptr);
	// Each original has a copy, but the disabled events were replaced by theirs. With 10 nodes of
	// which 2 are disabled events, the saved graph holds 2 * 10 - 2 = 18.
	EXPECT_EQ(Saved->UbergraphPages[0]->Nodes.Num(), 2 * DoorNames.Num() - DisabledEvents.Num()) << "the saved door holds what the reply says was pasted";
	TArray<UK2Node_CustomEvent*> SavedCustomEvents;
	Saved->UbergraphPages[0]->GetNodesOfClass(SavedCustomEvents);
	TArray<FString> SavedFunctions;
	for (const UK2Node_CustomEvent* Custom : SavedCustomEvents)
	{
		SavedFunctions.Add(Custom->CustomFunctionName.ToString());
	}
	// An ordered comparison with the complete list, so it also fails if the door has a custom
	// event besides the ones the paste made.
	EXPECT_EQ(SavedFunctions, Functions);
}

TEST_F(InjectT3DTest, AnEventTheDoorCannotTakeComesInAsACustomEventWiredAsWrittenAndSavedSo)
{
	// The door has Begin Play and a function ToggleDoor: a second Begin Play and a custom event of that name each come
	// in as a custom event, one wired to the door's own branch, the other to a pasted Print String.
	const FString BranchExecute = PinIdOf(DoorGraph, TEXT("K2Node_IfThenElse_0"), TEXT("execute"));
	ASSERT_FALSE(BranchExecute.IsEmpty());
	// BeginAgain names the Branch by its real pin id and only from its own side, as the Branch is
	// not in the text. OpenLater and PrintLater name each other by placeholder. The literals join
	// into one format string whose only argument is the Branch's pin id.
	const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Event Name=\"BeginAgain\"\n")
											 TEXT("   EventReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.Actor'\",MemberName=\"ReceiveBeginPlay\")\n")
											 TEXT("   bOverrideFunction=True\n   NodeGuid=GUID_BeginAgain\n")
											 TEXT("   CustomProperties Pin (PinId=LINK_BeginAgain_then,PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",")
											 TEXT("LinkedTo=(K2Node_IfThenElse_0 %s,))\n")
											 TEXT("End Object\n")
											 TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CustomEvent Name=\"OpenLater\"\n")
											 TEXT("   CustomFunctionName=\"ToggleDoor\"\n   NodeGuid=GUID_OpenLater\n")
											 TEXT("   CustomProperties Pin (PinId=LINK_OpenLater_then,PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",")
											 TEXT("LinkedTo=(PrintLater LINK_PrintLater_exec,))\n")
											 TEXT("End Object\n"),
		*BranchExecute)
		+ PrintBlock(TEXT("PrintLater"), TEXT("OpenLater LINK_OpenLater_then"));
	const TSharedPtr<FJsonObject> Data = Inject(Args(InjectDoorPath, Text));
	EXPECT_EQ(Data->GetNumberField(TEXT("nodes_imported")), 3);
	EXPECT_FALSE(Data->HasField(TEXT("nodes_rejected")));
	// Two kinds of name appear here. The nodes keep their names from the text, which were free in
	// the door, while the functions get new ones: CustomEvent for the first and, that being taken
	// by then, CustomEvent_1 for the second.
	EXPECT_EQ(Strings(*Data, TEXT("import_warnings")),
		TArray<FString>{TEXT("WARNING: 2 event node(s) were pasted as custom events, as the editor pastes an event this Blueprint cannot take as it is (it has that ")
						TEXT("event already, or a function or variable of that name, or its parent class and interfaces do not offer that event): BeginAgain ")
						TEXT("(K2Node_Event) as custom event 'CustomEvent' (node BeginAgain), ")
						TEXT("OpenLater (K2Node_CustomEvent) as custom event 'CustomEvent_1' (node OpenLater). Their pins and links were kept, but a custom event ")
						TEXT("runs only when something calls it; delete or rename it with edit_graph.")});
	EXPECT_TRUE(Data->GetBoolField(TEXT("compile_success"))) << TCHAR_TO_UTF8(*CompileMessages(*Data));

	UnloadTestPackage(InjectDoorPath);
	const UBlueprint* Saved = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Door.BP_Door"));
	ASSERT_NE(Saved, nullptr);
	const UEdGraph* SavedGraph = Saved->UbergraphPages[0];
	const struct
	{
		const TCHAR* Node;
		// Plain char strings, so that the comparison with std::string below is exact in case,
		// which == on FString is not.
		const char* Function;
		const char* Then;
	} Cases[] = {
		{TEXT("BeginAgain"), "CustomEvent", "K2Node_IfThenElse_0.execute"},
		{TEXT("OpenLater"), "CustomEvent_1", "PrintLater.execute"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Node));
		const UK2Node_CustomEvent* Custom = Cast<UK2Node_CustomEvent>(FindNode(SavedGraph, Case.Node));
		ASSERT_NE(Custom, nullptr);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Custom->CustomFunctionName.ToString())), Case.Function);
		EXPECT_TRUE(Custom->bIsEditable);
		const UEdGraphPin* Then = Custom->FindPin(UEdGraphSchema_K2::PN_Then);
		// Checks the pin and the count together before the next line reads LinkedTo[0].
		ASSERT_TRUE(Then && Then->LinkedTo.Num() == 1);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*(Then->LinkedTo[0]->GetOwningNode()->GetName() + TEXT(".") + Then->LinkedTo[0]->PinName.ToString()))), Case.Then);
	}
	const UK2Node_Event* BeginPlay = Cast<UK2Node_Event>(FindNode(SavedGraph, TEXT("K2Node_Event_0")));
	ASSERT_NE(BeginPlay, nullptr);
	EXPECT_EQ(BeginPlay->FindPin(UEdGraphSchema_K2::PN_Then)->LinkedTo.Num(), 1) << "the door's own Begin Play still runs the branch";
}

TEST_F(InjectT3DTest, AnEventWithoutItsIdRenamedOnPasteIsNamedAsTheCustomEventItBecameNotAsMissing)
{
	// The door's K2Node_Event_0 is its Begin Play: a second one of that name and without a NodeGuid comes in renamed, as
	// a custom event. Neither its id nor its name finds it, so it is known as the custom event made in place of an event.
	const FString Text = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Event Name=\"K2Node_Event_0\"\n")
						 TEXT("   EventReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.Actor'\",MemberName=\"ReceiveBeginPlay\")\n")
						 TEXT("   bOverrideFunction=True\n")
						 TEXT("End Object\n")
		+ PlainBlock(TEXT("/Script/BlueprintGraph.K2Node_NoSuchNode"), TEXT("Ghost_3"));
	// The text holds two blocks. The one that cannot be imported is there to bring up the warning
	// about missing nodes, so that a false report of the event would have a place to show.
	const TSharedPtr<FJsonObject> Data = Inject(Args(InjectDoorPath, Text));
	ASSERT_EQ(Data->GetNumberField(TEXT("nodes_imported")), 1);
	const FString Custom = Data->GetArrayField(TEXT("imported_nodes"))[0]->AsObject()->GetStringField(TEXT("name"));
	// The node has to have been renamed, since only then is it found by neither its name nor an
	// id.
	ASSERT_NE(std::string(TCHAR_TO_UTF8(*Custom)), "K2Node_Event_0");
	const TArray<FString> Expected = {
		FString::Printf(TEXT("WARNING: 1 event node(s) were pasted as custom events, as the editor pastes an event this Blueprint cannot take as it is (it has that ")
							TEXT("event already, or a function or variable of that name, or its parent class and interfaces do not offer that event): ")
							TEXT("K2Node_Event_0 (K2Node_Event) as custom event 'CustomEvent' (node %s). Their ")
							TEXT("pins and links were kept, but a custom event runs only when something calls it; delete or rename it with edit_graph."),
			*Custom),
		TEXT("WARNING: 1 of 2 nodes failed to import (silently rejected by UE). Missing: Ghost_3. Check FunctionReference paths. For math: use ")
			TEXT("MemberParent=Class'/Script/Engine.KismetMathLibrary', MemberName=\"Multiply_DoubleDouble\"")};
	const TArray<FString> Warnings = Strings(*Data, TEXT("import_warnings"));
	// Stops on a different number of warnings, because the loop reads Warnings by the indices of
	// Expected.
	ASSERT_EQ(Warnings.Num(), Expected.Num()) << TCHAR_TO_UTF8(*FString::Join(Warnings, TEXT("\n")));
	for (int32 Index = 0; Index < Expected.Num(); ++Index)
	{
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Warnings[Index])), TCHAR_TO_UTF8(*Expected[Index]));
	}
}

// A function graph takes no events, not even as custom events, so the node is dropped where the
// event graph would have converted it. The rest of the text still comes in.
TEST_F(InjectT3DTest, AnEventPastedIntoAFunctionIsLeftOutAndNamedAsNotPasted)
{
	// The link between the event and the Print String is written at both ends, so the record of
	// the node that stays names one that is left out.
	const FString Text = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Event Name=\"BeginInFunction\"\n")
		TEXT("   EventReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.Actor'\",MemberName=\"ReceiveBeginPlay\")\n")
		TEXT("   bOverrideFunction=True\n   NodeGuid=GUID_BeginInFunction\n")
		TEXT("   CustomProperties Pin (PinId=LINK_BeginInFunction_then,PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",")
		TEXT("LinkedTo=(PrintInFunction LINK_PrintInFunction_exec,))\n")
		TEXT("End Object\n")
		+ PrintBlock(TEXT("PrintInFunction"), TEXT("BeginInFunction LINK_BeginInFunction_then"));
	const TSharedPtr<FJsonObject> Data = Inject(Args(InjectDoorPath, Text, TEXT("ToggleDoor")));
	EXPECT_EQ(Data->GetNumberField(TEXT("nodes_imported")), 1);
	EXPECT_EQ(Data->GetNumberField(TEXT("nodes_rejected")), 1);
	const TArray<FString> Warnings = Strings(*Data, TEXT("import_warnings"));
	// The same event is reported twice: once in the general count of missing nodes and once with
	// the reason why it was not pasted. Only the start of each warning is compared below.
	ASSERT_EQ(Warnings.Num(), 2) << TCHAR_TO_UTF8(*FString::Join(Warnings, TEXT("\n")));
	EXPECT_TRUE(Warnings[0].StartsWith(TEXT("WARNING: 1 of 2 nodes failed to import (silently rejected by UE). Missing: BeginInFunction."), ESearchCase::CaseSensitive))
		<< TCHAR_TO_UTF8(*Warnings[0]);
	EXPECT_TRUE(Warnings[1].StartsWith(TEXT("WARNING: 1 node(s) were not pasted because the editor does not paste them into this graph: BeginInFunction (K2Node_Event)."),
		ESearchCase::CaseSensitive))
		<< TCHAR_TO_UTF8(*Warnings[1]);
	// Looked up in the live function graph, not in DoorGraph, because the request named
	// ToggleDoor.
	const UEdGraphNode* Print = FindNode(FindGraphNamed(Door, TEXT("ToggleDoor")), TEXT("PrintInFunction"));
	ASSERT_NE(Print, nullptr);
	EXPECT_TRUE(Print->FindPin(UEdGraphSchema_K2::PN_Execute)->LinkedTo.IsEmpty()) << "its link to the event was dropped with it";
}
