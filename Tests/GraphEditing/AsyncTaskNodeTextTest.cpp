/*
 * Checks nodes built on asynchronous proxy objects by pasting them as text into an event graph and
 * then exporting, listing or compiling the result. A small catalogue of made-up proxy classes,
 * registered before the first paste, covers forms that the engine's own proxies lack. The helpers
 * assemble node text from a head, pin lines and an end line, and the same text serves as both
 * input and expected output. The first two tests compare pins as records and other members as
 * lines, the third compares compiler messages, and the last follows links from an old pin to its
 * successor.
 */
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EditorModules.h"
#include "GameFramework/Pawn.h"
#include "K2Node_AsyncAction.h"
#include "NodeTextTestUtils.h"
#include "PinRecords.h"
#include "ScopedTestProject.h"
#include "TestObjectTypes.h"
#include "UObject/UObjectGlobals.h"
#include <gtest/gtest.h>

namespace UE::CoreUObject::Private
{
	// Declared here by hand, so the namespace and parameter types must match the definition or the
	// test will not link.
	bool LoadNativeTypeCatalogueText(const FString& Text, const FString& SourceName);
}

namespace AsyncTaskNodeText
{
	using namespace PinRecords;

	// One field of a pin record: the key, then the value with the quotes it has in the text. The
	// enum output of AI MoveTo is the pin that uses it.
	const TPair<FString, FString> Byte{TEXT("PinType.PinCategory"), TEXT("\"byte\"")};
	// Closes the block that a head opens. Each node's text needs exactly one, after its last pin.
	const FString EndObject = TEXT("End Object\n");

	// Proxies of the forms the engine's own lack: one handed out on a pin of its own, with a factory that has outputs,
	// parameters by reference, advanced parameters and a display name; one that hides "then" and wants a node of its own.
	const TCHAR* const ProxyCatalogue = TEXT(R"Catalogue(
Package /Script/OrlixTests
Delegate AsyncTestDone Multicast
  Param Score int
  Ref Tags array<name> Flags=ConstParm
End
Class AsyncTestAction : BlueprintAsyncActionBase
  Meta ExposedAsyncProxy=Action
  Property OnDone multicastdelegate:AsyncTestDone Flags=BlueprintAssignable
  Property OnFailed multicastdelegate:AsyncTestDone Flags=BlueprintAssignable
  Function StartAsyncTest Flags=Static,BlueprintCallable,Public,Final,HasDefaults
    Meta BlueprintInternalUseOnly=true
    Meta WorldContext=WorldContextObject
    Meta AdvancedDisplay=2
    Meta Category=Async Tests
    Param WorldContextObject object:Object
    Param Target object:Actor
    Ref Offset struct:Vector Flags=ConstParm
    Ref Counter int
    Param Delay float Default=0.500000
      Meta DisplayName="Delay (s)"
    Out Ticket int
    Return object:AsyncTestAction
  End
End
Class AsyncTestQuiet : AsyncTestAction
  Meta HideThen=true
  Meta HasDedicatedAsyncNode=true
  Function StartQuietAsyncTest Flags=Static,BlueprintCallable,Public,Final
    Meta BlueprintInternalUseOnly=true
    Out Ticket int
    Return object:AsyncTestQuiet
  End
End
)Catalogue");

	// Called by every SetUp, but the function's static loads the catalogue once per process, so
	// the classes are not registered twice. The result is remembered too: if the load fails, each
	// later test fails at its SetUp.
	bool RegisterProxyTestTypes()
	{
		// The test module's package exists once one of its C++ classes is registered.
		UTestObject::StaticClass();
		static const bool bLoaded = UE::CoreUObject::Private::LoadNativeTypeCatalogueText(ProxyCatalogue, TEXT("AsyncTaskTestCatalogue"));
		return bLoaded;
	}

	// Opens a node's block and leaves it open, so pins can be appended before EndObject. Members
	// must be whole lines, each indented by three spaces and ended by a newline, because
	// MemberLines picks them out by that indent.
	FString Head(const TCHAR* NodeClass, const TCHAR* Name, const FString& Members = FString())
	{
		return FString::Printf(TEXT("Begin Object Class=%s Name=\"%s\"\n"), NodeClass, Name) + Members;
	}

	/** The members an async action's text names: its factory, the factory's class and the proxy's class. */
	FString ActionMembers(const TCHAR* Factory, const TCHAR* FactoryClass, const TCHAR* Proxy)
	{
		// The order of the three lines matters, since the tests compare member lines in sequence.
		// The strings returned by ClassPath live until the end of the statement, so the pointers
		// taken from them stay valid during Printf.
		return FString::Printf(TEXT("   ProxyFactoryFunctionName=\"%s\"\n   ProxyFactoryClass=%s\n   ProxyClass=%s\n"), Factory, *ClassPath(FactoryClass), *ClassPath(Proxy));
	}

	/** An execution output for an event of the proxy, labelled with the event's display name. */
	FString EventPin(const TCHAR* Id, const TCHAR* Name, const TCHAR* Proxy, const TCHAR* Label)
	{
		// Proxy is the class that declares the event, not always the node's own proxy. For OnDone
		// of AsyncTestAction the label becomes NSLOCTEXT("UObjectDisplayNames",
		// "AsyncTestAction:OnDone", "On Done"), and a node for AsyncTestQuiet uses the same key
		// because it inherits the event.
		return EnginePin(Id, Name,
			{Field(TEXT("PinFriendlyName"), FString::Printf(TEXT("NSLOCTEXT(\"UObjectDisplayNames\", \"%s:%s\", \"%s\")"), Proxy, Name, Label)), Output, Exec});
	}

	// IdPrefix is a pin id without its last two digits. The pair takes 01 and 02, so callers
	// number their further pins from 03; a repeated id would make two pins of one node
	// indistinguishable.
	FString ExecPins(const TCHAR* IdPrefix)
	{
		return EnginePin(*FString::Printf(TEXT("%s01"), IdPrefix), TEXT("execute"), {Exec})
			+ EnginePin(*FString::Printf(TEXT("%s02"), IdPrefix), TEXT("then"), {Output, Exec});
	}

	// The pin is expected in the text although it is hidden, so a node whose factory takes a world
	// context must still write it.
	FString WorldContextPin(const TCHAR* Id)
	{
		return EnginePin(Id, TEXT("WorldContextObject"), {Object, SubObject(*ClassPath(TEXT("/Script/CoreUObject.Object"))), Hidden});
	}

	/** The members a text gives its nodes, but the node's own id, which a paste makes anew. */
	TArray<FString> MemberLines(const FString& Text)
	{
		// Only lines indented by three spaces count, which drops the Begin and End lines. Pin
		// lines start with CustomProperties and are left out because the tests compare them
		// separately as records. Of an async action's text this keeps ProxyFactoryFunctionName,
		// ProxyFactoryClass and ProxyClass, in the order written.
		TArray<FString> Lines;
		Text.ParseIntoArrayLines(Lines);
		return Lines.FilterByPredicate([](const FString& Line) {
			return Line.StartsWith(TEXT("   ")) && !Line.StartsWith(TEXT("   CustomProperties ")) && !Line.StartsWith(TEXT("   NodeGuid="));
		});
	}
}

/** A Pawn Blueprint whose event graph starts empty, for the text of the nodes built on a proxy object. */
class AsyncTaskNodeTextTest : public testing::Test
{
protected:
	void SetUp() override
	{
		LoadEditorModules();
		// Comes before any paste, since the pasted text names these classes by path and they must
		// exist by then.
		ASSERT_TRUE(AsyncTaskNodeText::RegisterProxyTestTypes());
		Blueprint = MakeTestBlueprint(TEXT("/Game/Async/BP_Runner"), APawn::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		// Starting from an empty graph keeps the default event nodes of a new blueprint away from
		// the pasted ones, whose names, such as K2Node_Event_0, could otherwise collide.
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
		ASSERT_NE(Graph, nullptr);
	}

	void TearDown() override
	{
		// TearDown also runs after a SetUp that failed before the blueprint was made, when there
		// is no package to unload.
		if (Blueprint)
		{
			UnloadTestPackage(*Blueprint->GetOutermost()->GetName());
		}
	}

	// Outlives SetUp and TearDown, so the blueprint's package is unloaded before the project goes
	// away.
	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

// Each case goes through a full round trip: paste, check the title, export, compare. Some inputs
// hold values that differ from their defaults, such as 40 for an acceptance radius whose default
// is 5, so a node that reset its pins while being rebuilt would fail.
TEST_F(AsyncTaskNodeTextTest, ProxyNodesTheEditorWrotePasteWholeAndAreWrittenBackFieldByField)
{
	using namespace AsyncTaskNodeText;
	// These paths are held in named strings because the rows pass raw pointers to their
	// characters.
	const FString Vector = StructPath(TEXT("/Script/CoreUObject.Vector"));
	const FString PrimaryAssetId = StructPath(TEXT("/Script/CoreUObject.PrimaryAssetId"));
	const FString AssetListAction = TEXT("/Script/Engine.AsyncActionLoadPrimaryAssetList");
	const struct
	{
		// Name labels the failure trace and matches the name in the text's head. Title is what the
		// node must show once it is pasted, and Text is both what goes in and what must come out.
		const TCHAR* Name;
		const char* Title;
		FString Text;
	} Cases[] = {
		// The editor leaves out the proxy members a node class sets for itself.
		{TEXT("K2Node_AIMoveTo_0"), "AI MoveTo",
			Head(TEXT("/Script/AIGraph.K2Node_AIMoveTo"), TEXT("K2Node_AIMoveTo_0")) + ExecPins(TEXT("E10000000000000000000000000000"))
				+ EventPin(TEXT("E1000000000000000000000000000003"), TEXT("OnSuccess"), TEXT("AIAsyncTaskBlueprintProxy"), TEXT("On Success"))
				+ EventPin(TEXT("E1000000000000000000000000000004"), TEXT("OnFail"), TEXT("AIAsyncTaskBlueprintProxy"), TEXT("On Fail"))
				+ EnginePin(TEXT("E1000000000000000000000000000005"), TEXT("MovementResult"),
					{Output, Byte, SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/AIModule.EPathFollowingResult'\""))})
				+ WorldContextPin(TEXT("E1000000000000000000000000000006"))
				+ EnginePin(TEXT("E1000000000000000000000000000007"), TEXT("Pawn"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.Pawn")))})
				+ EnginePin(TEXT("E1000000000000000000000000000008"), TEXT("Destination"), FFields{Struct, SubObject(*Vector)} + Default(TEXT("120, 0, 0"), TEXT("0, 0, 0")))
				+ EnginePin(TEXT("E1000000000000000000000000000009"), TEXT("TargetActor"),
					{Object, SubObject(*ClassPath(TEXT("/Script/Engine.Actor"))), Field(TEXT("AutogeneratedDefaultValue"), Quoted(TEXT("None")))})
				+ EnginePin(TEXT("E100000000000000000000000000000A"), TEXT("AcceptanceRadius"), FFields{Real, Float} + Default(TEXT("40.000000"), TEXT("5.000000")))
				+ EnginePin(TEXT("E100000000000000000000000000000B"), TEXT("bStopOnOverlap"), FFields{Bool} + Default(TEXT("false")))
				+ EndObject},
		{TEXT("K2Node_PlayMontage_0"), "Play Montage",
			Head(TEXT("/Script/AnimGraph.K2Node_PlayMontage"), TEXT("K2Node_PlayMontage_0")) + ExecPins(TEXT("E20000000000000000000000000000"))
				+ EventPin(TEXT("E2000000000000000000000000000003"), TEXT("OnCompleted"), TEXT("PlayMontageCallbackProxy"), TEXT("On Completed"))
				+ EventPin(TEXT("E2000000000000000000000000000004"), TEXT("OnBlendOut"), TEXT("PlayMontageCallbackProxy"), TEXT("On Blend Out"))
				+ EventPin(TEXT("E2000000000000000000000000000005"), TEXT("OnInterrupted"), TEXT("PlayMontageCallbackProxy"), TEXT("On Interrupted"))
				+ EventPin(TEXT("E2000000000000000000000000000006"), TEXT("OnNotifyBegin"), TEXT("PlayMontageCallbackProxy"), TEXT("On Notify Begin"))
				+ EventPin(TEXT("E2000000000000000000000000000007"), TEXT("OnNotifyEnd"), TEXT("PlayMontageCallbackProxy"), TEXT("On Notify End"))
				+ EnginePin(TEXT("E2000000000000000000000000000008"), TEXT("NotifyName"), {Output, Name})
				+ EnginePin(TEXT("E2000000000000000000000000000009"), TEXT("InSkeletalMeshComponent"),
					{Object, SubObject(*ClassPath(TEXT("/Script/Engine.SkeletalMeshComponent")))})
				+ EnginePin(TEXT("E200000000000000000000000000000A"), TEXT("MontageToPlay"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.AnimMontage")))})
				+ EnginePin(TEXT("E200000000000000000000000000000B"), TEXT("PlayRate"), FFields{Real, Float} + Default(TEXT("1.000000")))
				+ EnginePin(TEXT("E200000000000000000000000000000C"), TEXT("StartingPosition"), FFields{Real, Float} + Default(TEXT("0.000000")))
				+ EnginePin(TEXT("E200000000000000000000000000000D"), TEXT("StartingSection"), FFields{Name} + Default(TEXT("Loop"), TEXT("None")))
				+ EnginePin(TEXT("E200000000000000000000000000000E"), TEXT("bShouldStopAllMontages"), FFields{Bool} + Default(TEXT("true")))
				+ EndObject},
		// An async action names its factory and proxy; "Activate" is the class's own default, left out too.
		{TEXT("K2Node_AsyncAction_0"), "Async Load Primary Asset List",
			Head(TEXT("/Script/BlueprintGraph.K2Node_AsyncAction"), TEXT("K2Node_AsyncAction_0"),
				ActionMembers(TEXT("AsyncLoadPrimaryAssetList"), *AssetListAction, *AssetListAction))
				+ ExecPins(TEXT("E30000000000000000000000000000"))
				+ EventPin(TEXT("E3000000000000000000000000000003"), TEXT("Completed"), TEXT("AsyncActionLoadPrimaryAssetList"), TEXT("Completed"))
				+ EnginePin(TEXT("E3000000000000000000000000000004"), TEXT("Loaded"),
					{Output, Object, SubObject(*ClassPath(TEXT("/Script/CoreUObject.Object"))), Array, Reference, Const})
				+ WorldContextPin(TEXT("E3000000000000000000000000000005"))
				+ EnginePin(TEXT("E3000000000000000000000000000006"), TEXT("PrimaryAssetList"), {Struct, SubObject(*PrimaryAssetId), Array, Reference, Const, Ignored})
				+ EnginePin(TEXT("E3000000000000000000000000000007"), TEXT("LoadBundles"), {Name, Array, Reference, Const, Ignored})
				+ EndObject},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		// The node is taken from what this paste returned, not from the graph, so nodes left by
		// earlier cases cannot be mistaken for it.
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Case.Text);
		ASSERT_EQ(Pasted.Num(), 1);
		UEdGraphNode* Node = Pasted.Array()[0];
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), Case.Title);
		const FString Written = NodeTextTest::ExportText({Node});
		// An empty description means that the pin records agree. The conversion to std::string
		// lets gtest print the differences as readable text when they do not.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Case.Text), RecordsOf(Written)))), "");
		// Compares whole lines in order, so an extra member fails as well as a missing one. AI
		// MoveTo and Play Montage have no member lines in their text, so writing out a proxy name
		// that their class already sets would show up here.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(MemberLines(Written), TEXT("\n")))), std::string(TCHAR_TO_UTF8(*FString::Join(MemberLines(Case.Text), TEXT("\n")))));
	}
}

// The expected pins follow from the catalogue. StartAsyncTest yields the proxy and its Ticket
// output, then come the two events, then Score and Tags once although both events carry them, and
// last the factory's inputs. AdvancedDisplay=2 leaves the first two parameters plain, so Offset,
// Counter and Delay are the ones marked Advanced.
TEST_F(AsyncTaskNodeTextTest, AProxyNodeLaysOutTheProxyTheFactorysOutputsTheEventsAndTheInputsInTheEnginesOrder)
{
	using namespace AsyncTaskNodeText;
	// The class paths are named once here because each serves as factory class, proxy class and
	// type of the AsyncTaskProxy pin.
	const FString Action = TEXT("/Script/OrlixTests.AsyncTestAction");
	const FString Quiet = TEXT("/Script/OrlixTests.AsyncTestQuiet");
	const FString Text = Head(TEXT("/Script/BlueprintGraph.K2Node_AsyncAction"), TEXT("K2Node_AsyncAction_0"),
							 ActionMembers(TEXT("StartAsyncTest"), *Action, *Action) + TEXT("   AdvancedPinDisplay=Hidden\n"))
		+ ExecPins(TEXT("F10000000000000000000000000000"))
		+ EnginePin(TEXT("F1000000000000000000000000000003"), TEXT("AsyncTaskProxy"),
			{Field(TEXT("PinFriendlyName"), TEXT("INVTEXT(\"Action\")")), Output, Object, SubObject(*ClassPath(*Action))})
		+ EnginePin(TEXT("F1000000000000000000000000000004"), TEXT("Ticket"), {Output, Int})
		+ EventPin(TEXT("F1000000000000000000000000000005"), TEXT("OnDone"), TEXT("AsyncTestAction"), TEXT("On Done"))
		+ EventPin(TEXT("F1000000000000000000000000000006"), TEXT("OnFailed"), TEXT("AsyncTestAction"), TEXT("On Failed"))
		+ EnginePin(TEXT("F1000000000000000000000000000007"), TEXT("Score"), {Output, Int})
		+ EnginePin(TEXT("F1000000000000000000000000000008"), TEXT("Tags"), {Output, Name, Array, Reference, Const})
		+ WorldContextPin(TEXT("F1000000000000000000000000000009"))
		+ EnginePin(TEXT("F100000000000000000000000000000A"), TEXT("Target"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.Actor")))})
		+ EnginePin(TEXT("F100000000000000000000000000000B"), TEXT("Offset"),
			FFields{Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.Vector"))), Reference, Const, Ignored, Advanced} + Default(TEXT("0, 0, 0")))
		+ EnginePin(TEXT("F100000000000000000000000000000C"), TEXT("Counter"), FFields{Int, Reference, Advanced} + Default(TEXT("0")))
		+ EnginePin(TEXT("F100000000000000000000000000000D"), TEXT("Delay"),
			FFields{Field(TEXT("PinFriendlyName"), TEXT("INVTEXT(\"Delay (s)\")")), Real, Float, Advanced} + Default(TEXT("0.500000")))
		+ EndObject
		// A proxy that hides "then" hides the factory's outputs with it; it still hands itself out.
		+ Head(TEXT("/Script/BlueprintGraph.K2Node_AsyncAction"), TEXT("K2Node_AsyncAction_1"), ActionMembers(TEXT("StartQuietAsyncTest"), *Quiet, *Quiet))
		+ EnginePin(TEXT("F2000000000000000000000000000001"), TEXT("execute"), {Exec})
		+ EnginePin(TEXT("F2000000000000000000000000000002"), TEXT("AsyncTaskProxy"),
			{Field(TEXT("PinFriendlyName"), TEXT("INVTEXT(\"Action\")")), Output, Object, SubObject(*ClassPath(*Quiet))})
		+ EventPin(TEXT("F2000000000000000000000000000003"), TEXT("OnDone"), TEXT("AsyncTestAction"), TEXT("On Done"))
		+ EventPin(TEXT("F2000000000000000000000000000004"), TEXT("OnFailed"), TEXT("AsyncTestAction"), TEXT("On Failed"))
		+ EnginePin(TEXT("F2000000000000000000000000000005"), TEXT("Score"), {Output, Int})
		+ EnginePin(TEXT("F2000000000000000000000000000006"), TEXT("Tags"), {Output, Name, Array, Reference, Const})
		+ EndObject;
	// Both nodes are pasted in one go, and the set that comes back promises no order.
	TArray<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text).Array();
	ASSERT_EQ(Pasted.Num(), 2);
	// Sorting by name puts K2Node_AsyncAction_0 first, which fits the order of the text and lets
	// index 0 below mean the node for StartAsyncTest. TArray's Sort dereferences pointer elements,
	// so the predicate takes references.
	Pasted.Sort([](const UEdGraphNode& A, const UEdGraphNode& B) { return A.GetName() < B.GetName(); });
	const FString Written = NodeTextTest::ExportText(Pasted);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Text), RecordsOf(Written)))), "");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(MemberLines(Written), TEXT("\n")))), std::string(TCHAR_TO_UTF8(*FString::Join(MemberLines(Text), TEXT("\n")))));
	// Reads the value from the node itself, so the setting must have been applied and not merely
	// carried through the text.
	EXPECT_EQ(Pasted[0]->AdvancedPinDisplay, ENodeAdvancedPins::Hidden);

	// The menu offers the action's factory, not the one of a proxy that asks for a node of its own. The test's types may
	// have come after the menu listed the async actions: the node class's actions are listed again, as the editor does
	// when a module's classes load.
	FBlueprintActionDatabase::Get().RefreshClassActions(UK2Node_AsyncAction::StaticClass());
	// Find returns a pointer into the database's map, or null when the class has no entry, so it
	// is checked before use and is good only while the map stays unchanged.
	const FBlueprintActionDatabase::FActionList* Actions = FBlueprintActionDatabase::Get().GetAllActions().Find(FObjectKey(UK2Node_AsyncAction::StaticClass()));
	ASSERT_NE(Actions, nullptr);
	TArray<FString> Offered;
	for (UBlueprintNodeSpawner* Spawner : *Actions)
	{
		// Asks each spawner to prepare its menu entry first, since the name may not have been
		// filled in until then.
		Offered.Add(Spawner->PrimeDefaultUiSpec().MenuName.ToString());
	}
	// The name must match to the letter, capitals included, because it is derived from the
	// function name: StartAsyncTest becomes Start Async Test.
	EXPECT_TRUE(Offered.ContainsByPredicate([](const FString& Name) { return Name.Equals(TEXT("Start Async Test"), ESearchCase::CaseSensitive); }));
	// A looser match than the one above: any entry containing the word counts, so the quiet
	// factory cannot slip by under a differently formed name.
	EXPECT_FALSE(Offered.ContainsByPredicate([](const FString& Name) { return Name.Contains(TEXT("Quiet")); }));
}

// Pastes one event and four proxy nodes in a chain, compiles once and compares the whole list of
// messages. A message too many therefore fails like one too few, which also proves that the nodes
// and pins not named in the list compile without complaint.
TEST_F(AsyncTaskNodeTextTest, ACompiledProxyNodeAsksForTheWiresItsFactoryCallNeedsAndForAFactoryAndProxyThatExist)
{
	using namespace AsyncTaskNodeText;
	using NodeTextTest::PinLine;
	// A ready-made field for the pin lines. The lambda below captures it by reference, so it must
	// stay alive for as long as the lambda is called.
	const FString ExecType = TEXT("PinType.PinCategory=\"exec\"");
	const FString AssetListAction = TEXT("/Script/Engine.AsyncActionLoadPrimaryAssetList");
	const FString Action = TEXT("/Script/OrlixTests.AsyncTestAction");
	// Each node runs after the one before it, each with its inputs left as the node made them.
	const auto Chained = [&ExecType](const FString& Head, const TCHAR* IdPrefix, const TCHAR* From, const TCHAR* To) {
		// IdPrefix lacks only the last digit of the id, where ExecPins expects two to be missing.
		// From and To each hold a node name and a pin id, and an empty To ends the chain. Inside
		// the lambda, Head is the text passed in and hides the function of that name.
		return Head + PinLine(*FString::Printf(TEXT("%s1"), IdPrefix), TEXT("execute"), TEXT(""), ExecType, From)
			+ PinLine(*FString::Printf(TEXT("%s2"), IdPrefix), TEXT("then"), TEXT("EGPD_Output"), ExecType, To) + EndObject;
	};
	const FString Text = NodeTextTest::EventHead(TEXT("K2Node_Event_0"), TEXT("/Script/Engine.Actor"), TEXT("ReceiveBeginPlay"))
		+ PinLine(TEXT("A0000000000000000000000000000002"), TEXT("then"), TEXT("EGPD_Output"), ExecType, TEXT("K2Node_AIMoveTo_0 A1000000000000000000000000000001")) + EndObject
		+ Chained(Head(TEXT("/Script/AIGraph.K2Node_AIMoveTo"), TEXT("K2Node_AIMoveTo_0")), TEXT("A100000000000000000000000000000"),
			TEXT("K2Node_Event_0 A0000000000000000000000000000002"), TEXT("K2Node_AsyncAction_0 A2000000000000000000000000000001"))
		+ Chained(Head(TEXT("/Script/BlueprintGraph.K2Node_AsyncAction"), TEXT("K2Node_AsyncAction_0"),
					  ActionMembers(TEXT("AsyncLoadPrimaryAssetList"), *AssetListAction, *AssetListAction)),
			TEXT("A200000000000000000000000000000"), TEXT("K2Node_AIMoveTo_0 A1000000000000000000000000000002"),
			TEXT("K2Node_AsyncAction_1 A3000000000000000000000000000001"))
		+ Chained(Head(TEXT("/Script/BlueprintGraph.K2Node_AsyncAction"), TEXT("K2Node_AsyncAction_1"), ActionMembers(TEXT("StartAsyncTest"), *Action, *Action)),
			TEXT("A300000000000000000000000000000"), TEXT("K2Node_AsyncAction_0 A2000000000000000000000000000002"),
			TEXT("K2Node_AsyncAction_2 A4000000000000000000000000000001"))
		+ Chained(Head(TEXT("/Script/BlueprintGraph.K2Node_AsyncAction"), TEXT("K2Node_AsyncAction_2"), ActionMembers(TEXT("StartGoneAsyncTest"), *Action, *Action)),
			TEXT("A400000000000000000000000000000"), TEXT("K2Node_AsyncAction_1 A3000000000000000000000000000002"), TEXT(""));
	// The event and four proxy nodes. The node whose factory StartGoneAsyncTest is not in the
	// catalogue must paste as well, because its absence is to be reported by the compiler.
	ASSERT_EQ(NodeTextTest::Paste(Graph, Text).Num(), 5);
	TArray<FString> Messages;
	// One message per line, so the result can be split and sorted. The comparison then does not
	// depend on the order in which the compiler visits the nodes.
	NodeTextTest::Compile(Blueprint).ParseIntoArrayLines(Messages);
	Messages.Sort();
	// AI MoveTo takes every input by value; of the asset list's, the bundles are made for it when unwired, the list is not.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Messages, TEXT("\n")))),
		"BaseAsyncTask: Missing function StartGoneAsyncTest from class AsyncTestAction for async task  Async Task: Missing Function\n"
		"The current value (0) of the ' Counter ' pin is invalid: 'Counter' in action 'Start Async Test' must have an input wired into it "
		"(\"by ref\" params expect a valid input to operate on).\n"
		"The current value (0, 0, 0) of the ' Offset ' pin is invalid: 'Offset' in action 'Start Async Test' must have an input wired into it "
		"(\"by ref\" params expect a valid input to operate on).\n"
		"The current value of the ' Primary Asset List ' pin is invalid: Array inputs (like 'Primary Asset List') must have an input wired into them "
		"(try connecting a MakeArray node).");
}

// The saved load node has a single output, "then", wired to the destroy call. After the paste it
// must have both "then" and "Completed", with the old link on "Completed". Left on "then", the
// link would let the actor be destroyed without waiting for the load.
TEST_F(AsyncTaskNodeTextTest, AnAsyncLoadSavedWhenItsCompletedPinWasCalledThenKeepsItsLinksOnCompleted)
{
	using namespace AsyncTaskNodeText;
	using NodeTextTest::PinLine;
	// Every pin line in this text is an execution pin, so they all share this field.
	const FString ExecType = TEXT("PinType.PinCategory=\"exec\"");
	// The only "then" of the old node was the one that runs once the asset is loaded.
	const FString Text = NodeTextTest::EventHead(TEXT("K2Node_Event_0"), TEXT("/Script/Engine.Actor"), TEXT("ReceiveBeginPlay"))
		+ PinLine(TEXT("B0000000000000000000000000000002"), TEXT("then"), TEXT("EGPD_Output"), ExecType, TEXT("K2Node_LoadAsset_0 B1000000000000000000000000000001"))
		+ EndObject + Head(TEXT("/Script/BlueprintGraph.K2Node_LoadAsset"), TEXT("K2Node_LoadAsset_0"))
		+ PinLine(TEXT("B1000000000000000000000000000001"), TEXT("execute"), TEXT(""), ExecType, TEXT("K2Node_Event_0 B0000000000000000000000000000002"))
		+ PinLine(TEXT("B1000000000000000000000000000002"), TEXT("then"), TEXT("EGPD_Output"), ExecType, TEXT("K2Node_CallFunction_0 B2000000000000000000000000000001"))
		+ EndObject + NodeTextTest::CallHead(TEXT("K2Node_CallFunction_0"), TEXT("/Script/Engine.Actor"), TEXT("K2_DestroyActor"), false)
		+ PinLine(TEXT("B2000000000000000000000000000001"), TEXT("execute"), TEXT(""), ExecType, TEXT("K2Node_LoadAsset_0 B1000000000000000000000000000002"))
		+ EndObject;
	// The links are written at both ends, the event to the load and the load to the destroy call,
	// as an export would write them.
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
	ASSERT_EQ(Pasted.Num(), 3);
	// The nodes are looked up by the names in the text, since the returned set has no useful
	// order.
	const UEdGraphNode* Load = NodeTextTest::FindNamed(Pasted, TEXT("K2Node_LoadAsset_0"));
	const UEdGraphNode* Destroy = NodeTextTest::FindNamed(Pasted, TEXT("K2Node_CallFunction_0"));
	ASSERT_TRUE(Load && Destroy);
	const UEdGraphPin* Completed = Load->FindPin(TEXT("Completed"), EGPD_Output);
	const UEdGraphPin* Then = Load->FindPin(TEXT("then"), EGPD_Output);
	// Both outputs must exist before their links are read. Finding only "then" would mean that the
	// node kept its old shape.
	ASSERT_TRUE(Completed && Then);
	// Comparing the whole array proves two things at once: the link reaches the destroy call's
	// execute pin, and no second link was added beside it.
	EXPECT_EQ(Completed->LinkedTo, TArray<UEdGraphPin*>{Destroy->FindPin(TEXT("execute"), EGPD_Input)});
	EXPECT_TRUE(Then->LinkedTo.IsEmpty());
	// A saved pin that fits none of the rebuilt node's pins can be kept as an orphan to preserve
	// its links. Having none shows that the old "then" was matched to a real pin.
	EXPECT_FALSE(Load->Pins.ContainsByPredicate([](const UEdGraphPin* Pin) { return Pin->bOrphanedPin; }));
}
