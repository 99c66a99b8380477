/*
 * Exercises Blueprint timeline nodes as they are placed, pasted, copied, renamed, compiled and
 * saved. Every test starts with an emptied event graph; those that need a timeline with tracks
 * build it in a second Blueprint with MakeSourceTimeline. A pasted node finds the template to copy
 * by its GUID, so that source has to exist before the text is imported. Pins, track names and
 * compiler messages are flattened to strings, so one comparison covers content and order together.
 * Node pins follow the template's tracks only after ReconstructNode, which is why the tests call
 * it after changing tracks.
 */
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "Curves/CurveFloat.h"
#include "Curves/CurveLinearColor.h"
#include "Curves/CurveVector.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "K2Node_CustomEvent.h"
#include "Engine/Blueprint.h"
#include "Engine/TimelineTemplate.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_Timeline.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NodeTextTestUtils.h"
#include "PinRecords.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace
{
	// Links the source template to the node text: MakeSourceTimeline writes it into the template
	// and a pasted node names it. The copying test repeats the same digits in a literal, so the
	// two change together.
	const TCHAR* const TimelineFixtureGuid = TEXT("9E5B3C1A2D4F4A6B8C7D6E5F4A3B2C1D");

	// Gives one line per pin in the node's own order, such as "out Alpha: real/float (orphaned)".
	// There is no newline after the last line, so expectations that append track pins begin theirs
	// with one.
	FString DescribeTimelinePins(const UEdGraphNode* Node)
	{
		TArray<FString> Lines;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			FString Line = FString(Pin->Direction == EGPD_Input ? TEXT("in ") : TEXT("out ")) + Pin->PinName.ToString() + TEXT(": ") + Pin->PinType.PinCategory.ToString();
			// Execution pins have no subcategory and stay "in Play: exec", while a float reads
			// "real/float".
			if (!Pin->PinType.PinSubCategory.IsNone())
			{
				Line += TEXT("/") + Pin->PinType.PinSubCategory.ToString();
			}
			// Set for enums and structures, which gives "byte ETimelineDirection" or "struct
			// Vector".
			if (const UObject* Object = Pin->PinType.PinSubCategoryObject.Get())
			{
				Line += TEXT(" ") + Object->GetName();
			}
			if (Pin->bOrphanedPin)
			{
				Line += TEXT(" (orphaned)");
			}
			Lines.Add(Line);
		}
		return FString::Join(Lines, TEXT("\n"));
	}

	// The ten pins of a timeline without tracks, in node order. DescribeTrackPins also counts
	// these lines to know where the track pins begin, so a line added or lost here shifts its
	// result.
	const TCHAR* const TimelineControlPins = TEXT(
		"in Play: exec\nin PlayFromStart: exec\nin Stop: exec\nin Reverse: exec\nin ReverseFromEnd: exec\nout Update: exec\nout Finished: exec\n"
		"in SetNewTime: exec\nin NewTime: real/float\nout Direction: byte ETimelineDirection");

	FString LoadTimelineFixture()
	{
		FString Text;
		// The load stands outside the check because a build that compiles checks out would drop
		// the call along with it.
		const bool bLoaded = FFileHelper::LoadFileToString(Text, *FPaths::Combine(ORLIX_FIXTURES_DIR, TEXT("T3D"), TEXT("EngineTimelineGraph.t3d")));
		check(bLoaded);
		return Text;
	}

	// Returns null when no timeline of the Blueprint has the name, which the tests use to show
	// that one is gone.
	UTimelineTemplate* FindTimelineTemplate(FName TimelineName, const UBlueprint* Blueprint)
	{
		return Blueprint->FindTimelineTemplateByVariableName(TimelineName);
	}

	/** A pin of a node text: its name and the fields of its record beyond the ones every record has. */
	struct FTextPin
	{
		// Points at the caller's string without copying it, so it is meant for literals.
		const TCHAR* Name;
		PinRecords::FFields Fields;
	};

	/** The text the editor writes for a timeline node playing the template of that identity, whose tracks it lists as TrackPins gives them. */
	FString TimelineNodeText(const TCHAR* Guid, const TArray<FTextPin>& TrackPins)
	{
		using namespace PinRecords;
		// Listed in the order of TimelineControlPins, since the text stands for what the editor
		// writes and pins are compared against it.
		const FTextPin ControlPins[] = {
			{TEXT("Play"), {Exec}},
			{TEXT("PlayFromStart"), {Exec}},
			{TEXT("Stop"), {Exec}},
			{TEXT("Reverse"), {Exec}},
			{TEXT("ReverseFromEnd"), {Exec}},
			{TEXT("Update"), {Output, Exec}},
			{TEXT("Finished"), {Output, Exec}},
			{TEXT("SetNewTime"), {Exec}},
			{TEXT("NewTime"), FFields{Real, Float} + Default(TEXT("0.0"))},
			{TEXT("Direction"), {Output, Field(TEXT("PinType.PinCategory"), Quoted(TEXT("byte"))),
				SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ETimelineDirection'\""))}},
		};
		FString Text = FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Timeline Name=\"K2Node_Timeline_0\"\n")
			TEXT("   TimelineName=\"Timeline_0\"\n   TimelineGuid=%s\n   bCanRenameNode=True\n"), Guid);
		// Runs on through both loops so that no two pins share an id: the ten control pins end in
		// 001 to 010 and the first track pin in 011.
		int32 Id = 0;
		for (const FTextPin& Pin : ControlPins)
		{
			Text += EnginePin(*FString::Printf(TEXT("71000000000000000000000000000%03d"), ++Id), Pin.Name, Pin.Fields);
		}
		for (const FTextPin& Pin : TrackPins)
		{
			Text += EnginePin(*FString::Printf(TEXT("71000000000000000000000000000%03d"), ++Id), Pin.Name, Pin.Fields);
		}
		return Text + TEXT("End Object\n");
	}

	/** Adds a track as the timeline editor does: last of its kind, and last in the list of tracks. */
	template <typename FTrack>
	FTrack& AddTrack(UTimelineTemplate& Template, TArray<FTrack>& Tracks, FTTTrackBase::ETrackType Type, const TCHAR* Name)
	{
		// The list entry holds the index the track is about to get, so it is made before the array
		// grows. With Alpha already in FloatTracks, Num() is 1 and Beta is listed as float track
		// 1.
		Template.AddDisplayTrack(FTTTrackId(Type, Tracks.Num()));
		// The reference points into the array, and adding another track of the same kind may move
		// it. Callers use it within the same statement.
		FTrack& Track = Tracks.AddDefaulted_GetRef();
		Track.SetTrackName(Name, &Template);
		return Track;
	}

	/** The first timeline node of the Blueprint's event graph. */
	UK2Node_Timeline* FindTimelineNode(const UBlueprint* Blueprint)
	{
		// Takes the first match in node order, so it suits graphs that hold a single timeline
		// node. The event graph has to exist.
		for (UEdGraphNode* Node : FBlueprintEditorUtils::FindEventGraph(Blueprint)->Nodes)
		{
			if (UK2Node_Timeline* Timeline = Cast<UK2Node_Timeline>(Node))
			{
				return Timeline;
			}
		}
		return nullptr;
	}

	/** The names of the node's pins after its play controls, in order. */
	FString DescribeTrackPins(const UEdGraphNode* Node)
	{
		// Skips as many pins as TimelineControlPins has lines. A node with those ten followed by
		// Alpha and Offset gives "Alpha, Offset", and one without tracks gives an empty string.
		TArray<FString> ControlPins;
		FString(TimelineControlPins).ParseIntoArrayLines(ControlPins);
		TArray<FString> Names;
		for (int32 Index = ControlPins.Num(); Index < Node->Pins.Num(); ++Index)
		{
			Names.Add(Node->Pins[Index]->PinName.ToString());
		}
		return FString::Join(Names, TEXT(", "));
	}
}

/**
 * A fresh Actor Blueprint with an empty event graph, and a second one ("the source") whose timeline Timeline_0 has a
 * float track Alpha (keys 0 -> 0, 1 -> 1), a vector track Offset, a colour track Tint and an event track Ping.
 */
class TimelineNodeTest : public testing::Test
{
protected:
	// A failed assertion here makes gtest skip the test body, so tests can use Blueprint without
	// checking it again.
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/BP_Timeline"), AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		// Walks a copy of the array, because DestroyNode takes the node out of Graph->Nodes while
		// the loop runs.
		for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
		{
			Node->DestroyNode();
		}
	}

	// Both paths are used again by other tests, so neither package may stay loaded. The source
	// path is unloaded even by tests that never made it.
	void TearDown() override
	{
		UnloadTestPackage(TEXT("/Game/BP_Timeline"));
		UnloadTestPackage(TEXT("/Game/BP_TimelineSource"));
	}

	// Goes through the palette's spawner instead of constructing the node, so the node arrives
	// with its timeline as it does for a user. Returns null when the target graph does not take
	// timelines, which the first test relies on for a function graph and a Blueprint that is no
	// actor.
	UK2Node_Timeline* PlaceTimeline(UEdGraph* Target)
	{
		for (const auto& Pair : FBlueprintActionDatabase::Get().GetAllActions())
		{
			for (UBlueprintNodeSpawner* Spawner : Pair.Value)
			{
				if (Spawner->NodeClass == UK2Node_Timeline::StaticClass())
				{
					return Cast<UK2Node_Timeline>(Spawner->Invoke(Target, IBlueprintNodeBinder::FBindingSet(), FVector2D(0.0, 0.0)));
				}
			}
		}
		return nullptr;
	}

	/** The source Blueprint's timeline node, its template carrying the identity the fixture's node names. */
	UK2Node_Timeline* MakeSourceTimeline()
	{
		// Kept in the fixture so that tests can reach the template and save the Blueprint
		// afterwards.
		Source = MakeTestBlueprint(TEXT("/Game/BP_TimelineSource"), AActor::StaticClass());
		UK2Node_Timeline* Node = PlaceTimeline(FBlueprintEditorUtils::FindEventGraph(Source));
		check(Node);
		UTimelineTemplate* Template = FindTimelineTemplate(Node->TimelineName, Source);
		check(Template);
		// Replaces the GUID the template got on placement; without this, text naming the fixture's
		// GUID would find nothing to copy.
		FGuid::Parse(TimelineFixtureGuid, Template->TimelineGuid);
		// The Blueprint owns the curve, and its name matters: the copying test expects the
		// duplicate to be called CurveFloat_0_1 because CurveFloat_0 is taken.
		UCurveFloat* AlphaCurve = NewObject<UCurveFloat>(Source, TEXT("CurveFloat_0"), RF_Public | RF_Transactional);
		// Two keys whose value equals their time. The tests compare them after a paste and count
		// them after a reload.
		AlphaCurve->FloatCurve.Keys = {FRichCurveKey(0.f, 0.f), FRichCurveKey(1.f, 1.f)};
		// The order of these four AddTrack calls is the order of the track pins: Alpha, Offset,
		// Tint, Ping.
		AddTrack(*Template, Template->FloatTracks, FTTTrackBase::TT_FloatInterp, TEXT("Alpha")).CurveFloat = AlphaCurve;
		AddTrack(*Template, Template->VectorTracks, FTTTrackBase::TT_VectorInterp, TEXT("Offset")).CurveVector =
			NewObject<UCurveVector>(Source, TEXT("CurveVector_0"), RF_Public | RF_Transactional);
		AddTrack(*Template, Template->LinearColorTracks, FTTTrackBase::TT_LinearColorInterp, TEXT("Tint")).CurveLinearColor =
			NewObject<UCurveLinearColor>(Source, TEXT("CurveLinearColor_0"), RF_Public | RF_Transactional);
		AddTrack(*Template, Template->EventTracks, FTTTrackBase::TT_Event, TEXT("Ping"));
		// Set on the template and not on the node, so a test that finds it on a pasted node or a
		// reloaded copy knows it travelled with the timeline.
		Template->bLoop = true;
		// Until this call the node still has the pins of the empty timeline it was placed with.
		Node->ReconstructNode();
		return Node;
	}

	/**
	 * Pastes the text into the event graph: the nodes by what they are ("Event", "Timeline", "Lerp", "PrintString Fading"),
	 * as the names the paste gives depend on what the graph held before.
	 */
	TMap<FString, UEdGraphNode*> Paste(const FString& Text, int32& OutSkipped)
	{
		// OutSkipped is handed on from the import, so a caller can tell a dropped block from one
		// that became a node.
		TSet<UEdGraphNode*> Imported;
		FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported, OutSkipped);
		TMap<FString, UEdGraphNode*> ByKind;
		for (UEdGraphNode* Node : Imported)
		{
			// K2Node_Event becomes "Event" and K2Node_Timeline becomes "Timeline".
			FString Kind = Node->GetClass()->GetName().Replace(TEXT("K2Node_"), TEXT(""));
			if (const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Node))
			{
				// Tells calls of the same function apart by what they print: "PrintString Fading"
				// and "PrintString Hello". A function without this pin, such as Lerp, goes by its
				// name alone.
				const UEdGraphPin* InString = Call->FindPin(TEXT("InString"));
				Kind = Call->GetFunctionName().ToString() + (InString ? TEXT(" ") + InString->DefaultValue : FString());
			}
			// A second node of the same kind would replace the first, so the map's size equals the
			// number of nodes only while their kinds differ.
			ByKind.Add(Kind, Node);
		}
		return ByKind;
	}

	// Returns every message, whatever its severity, one per line in the order logged. An empty
	// string therefore means the compiler had nothing at all to say.
	FString Compile()
	{
		FCompilerResultsLog Results;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
		TArray<FString> Lines;
		for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
		{
			Lines.Add(Message->ToText().ToString());
		}
		return FString::Join(Lines, TEXT("\n"));
	}

	// As a member it is constructed before SetUp and destroyed after TearDown, so the project
	// outlasts the packages made in it.
	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	// Null until MakeSourceTimeline runs.
	UBlueprint* Source = nullptr;
	UEdGraph* Graph = nullptr;
};

// Follows the name counter through one graph: Timeline_0 and Timeline_1 are placed, a variable
// takes Timeline_2, so the third node gets Timeline_3. The later refusals return null and log no
// warning.
TEST_F(TimelineNodeTest, PlacingATimelineAddsATimelineOfAFreeNameThatGoesWithTheNode)
{
	FLogCapture Log;
	UK2Node_Timeline* First = PlaceTimeline(Graph);
	UK2Node_Timeline* Second = PlaceTimeline(Graph);
	ASSERT_TRUE(First && Second);
	EXPECT_EQ(First->GetNodeTitle(ENodeTitleType::MenuTitle).ToString(), TEXT("Add Timeline..."));
	EXPECT_EQ(First->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Timeline_0"));
	EXPECT_EQ(Second->TimelineName, FName(TEXT("Timeline_1")));
	EXPECT_EQ(DescribeTimelinePins(First), TimelineControlPins) << "a new timeline has no tracks";
	ASSERT_EQ(Blueprint->Timelines.Num(), 2);
	// The template object is named after the timeline with "_Template" added, so it differs from
	// the name the node shows.
	EXPECT_EQ(Blueprint->Timelines[0]->GetName(), TEXT("Timeline_0_Template"));
	EXPECT_EQ(Blueprint->Timelines[0]->GetOuter(), Blueprint->GeneratedClass.Get()) << "templates live in the generated class";
	EXPECT_NE(Blueprint->Timelines[0]->TimelineGuid, Blueprint->Timelines[1]->TimelineGuid);

	FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Timeline_2"), FEdGraphPinType(UEdGraphSchema_K2::PC_Boolean, NAME_None, nullptr, EPinContainerType::None, false, FEdGraphTerminalType()));
	EXPECT_EQ(PlaceTimeline(Graph)->TimelineName, FName(TEXT("Timeline_3"))) << "a name a variable has is taken";

	// Three timelines exist here, numbered 0, 1 and 3. Removing the node of number 1 must take its
	// template along and leave two.
	Second->DestroyNode();
	EXPECT_EQ(FindTimelineTemplate(TEXT("Timeline_1"), Blueprint), nullptr) << "the timeline goes with its node";
	EXPECT_EQ(Blueprint->Timelines.Num(), 2);

	UEdGraph* Function = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("MyFunction"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Function, true, nullptr);
	EXPECT_EQ(PlaceTimeline(Function), nullptr) << "timelines play in event graphs only";
	// Uses the source's path so that TearDown unloads this Blueprint as well.
	UBlueprint* Library = MakeTestBlueprint(TEXT("/Game/BP_TimelineSource"), UObject::StaticClass());
	EXPECT_EQ(PlaceTimeline(FBlueprintEditorUtils::FindEventGraph(Library)), nullptr) << "only actors have timelines";
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
}

TEST_F(TimelineNodeTest, NodeTextTheEditorWroteForATimelinePastesWithACopyOfItsTimelineAndCompiles)
{
	// Has to come before the paste: the text holds only the template's GUID, and with no such
	// template loaded the paste would end as in the next test.
	const UK2Node_Timeline* SourceNode = MakeSourceTimeline();
	const UTimelineTemplate* SourceTemplate = FindTimelineTemplate(SourceNode->TimelineName, Source);
	FLogCapture Log;
	// Starts at -1 so that a 0 afterwards shows the import wrote the count.
	int32 Skipped = -1;
	TMap<FString, UEdGraphNode*> Nodes = Paste(LoadTimelineFixture(), Skipped);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	EXPECT_EQ(Skipped, 0);
	// The five kinds are Event, Timeline, Lerp and the two PrintString calls, all different, so
	// none hides another in the map.
	ASSERT_EQ(Nodes.Num(), 5) << "every block is a node";
	UK2Node_Timeline* Timeline = Cast<UK2Node_Timeline>(Nodes.FindRef(TEXT("Timeline")));
	ASSERT_NE(Timeline, nullptr);
	EXPECT_EQ(DescribeTimelinePins(Timeline), FString(TimelineControlPins)
		+ TEXT("\nout Alpha: real/float\nout Offset: struct Vector\nout Tint: struct LinearColor\nout Ping: exec"));
	EXPECT_TRUE(Timeline->bLoop) << "the node reads the play settings of its timeline";

	// Each row runs from an output to an input and uses the names that Paste gives the nodes. The
	// rows cover execution links, among them the one from the event track Ping, and data links.
	const struct
	{
		const TCHAR* FromNode;
		const TCHAR* FromPin;
		const TCHAR* ToNode;
		const TCHAR* ToPin;
	} Links[] = {
		{TEXT("Event"), TEXT("then"), TEXT("Timeline"), TEXT("PlayFromStart")},
		{TEXT("Timeline"), TEXT("Update"), TEXT("PrintString Fading"), TEXT("execute")},
		{TEXT("Timeline"), TEXT("Tint"), TEXT("PrintString Fading"), TEXT("TextColor")},
		{TEXT("Timeline"), TEXT("Finished"), TEXT("PrintString Hello"), TEXT("execute")},
		{TEXT("Timeline"), TEXT("Ping"), TEXT("PrintString Hello"), TEXT("execute")},
		{TEXT("Timeline"), TEXT("Alpha"), TEXT("Lerp"), TEXT("Alpha")},
	};
	for (const auto& Link : Links)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s.%s -> %s.%s"), Link.FromNode, Link.FromPin, Link.ToNode, Link.ToPin)));
		UEdGraphNode* From = Nodes.FindRef(Link.FromNode);
		UEdGraphNode* To = Nodes.FindRef(Link.ToNode);
		// Both nodes are checked before their pins, as FindRef gives null for a kind that was not
		// pasted.
		ASSERT_TRUE(From && To);
		ASSERT_TRUE(From->FindPin(Link.FromPin) && To->FindPin(Link.ToPin));
		EXPECT_TRUE(From->FindPin(Link.FromPin)->LinkedTo.Contains(To->FindPin(Link.ToPin)));
	}
	TArray<UEdGraphNode*> Pasted;
	Nodes.GenerateValueArray(Pasted);
	// The direction output is made without a default.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribeNotWrittenBack(LoadTimelineFixture(), NodeTextTest::ExportText(Pasted), {TEXT("7A11E000000000000000C0DE0000000C")}))), "");

	// The destination has its own copy: own identity and own curves, same tracks and keys.
	const UTimelineTemplate* Template = FindTimelineTemplate(TEXT("Timeline_0"), Blueprint);
	ASSERT_NE(Template, nullptr);
	EXPECT_NE(Template, SourceTemplate);
	EXPECT_NE(Template->TimelineGuid, SourceTemplate->TimelineGuid);
	ASSERT_EQ(Template->FloatTracks.Num(), 1);
	// The curve must be a separate object owned by the destination yet hold equal keys. A shared
	// curve would let an edit in one Blueprint change the other.
	const UCurveFloat* Curve = Template->FloatTracks[0].CurveFloat.Get();
	ASSERT_NE(Curve, nullptr);
	EXPECT_EQ(Curve->GetOuter(), Blueprint);
	EXPECT_TRUE(Curve->FloatCurve == SourceTemplate->FloatTracks[0].CurveFloat->FloatCurve);

	EXPECT_EQ(Compile(), FString());
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
	// Read after Compile, since the properties looked up below are generated by it.
	const UClass* Generated = Blueprint->GeneratedClass.Get();
	const FObjectProperty* Component = CastField<FObjectProperty>(Generated->FindPropertyByName(TEXT("Timeline_0")));
	ASSERT_NE(Component, nullptr) << "the compiled class holds the timeline component";
	EXPECT_EQ(Component->PropertyClass->GetName(), TEXT("TimelineComponent"));
	// The template supplies the names of its direction and track properties, so the test does not
	// repeat how they are formed.
	EXPECT_NE(Generated->FindPropertyByName(Template->GetDirectionPropertyName()), nullptr);
	EXPECT_TRUE(CastField<FFloatProperty>(Generated->FindPropertyByName(Template->GetTrackPropertyName(TEXT("Alpha")))));
	EXPECT_TRUE(CastField<FStructProperty>(Generated->FindPropertyByName(Template->GetTrackPropertyName(TEXT("Tint")))));
}

// No source Blueprint is made here, so the GUID in the text matches no template and the paste has
// to start an empty one.
TEST_F(TimelineNodeTest, APasteWhoseTimelineIsGoneGetsANewEmptyTimelineAndKeepsTheWiredTrackPins)
{
	FLogCapture Log;
	int32 Skipped = -1;
	TMap<FString, UEdGraphNode*> Nodes = Paste(LoadTimelineFixture(), Skipped);
	UK2Node_Timeline* Timeline = Cast<UK2Node_Timeline>(Nodes.FindRef(TEXT("Timeline")));
	ASSERT_NE(Timeline, nullptr);
	const UTimelineTemplate* Template = FindTimelineTemplate(TEXT("Timeline_0"), Blueprint);
	ASSERT_NE(Template, nullptr);
	EXPECT_TRUE(Template->FloatTracks.IsEmpty());
	// Of the four track pins in the text, Alpha and Tint are linked data pins and stay. Offset has
	// no link and Ping is an execution pin, so both go.
	EXPECT_EQ(DescribeTimelinePins(Timeline), FString(TimelineControlPins)
		+ TEXT("\nout Alpha: real/float (orphaned)\nout Tint: struct LinearColor (orphaned)"))
		<< "wired data track pins stay as orphans; the unwired one and an event track's execution pin go, as the editor keeps no orphaned execution pin of a timeline";
	// A linked orphan is a compile error, so the lost timeline is reported instead of the link
	// being dropped in silence. Only part of the message is searched for.
	EXPECT_NE(Compile().Find(TEXT("no longer exists on node")), INDEX_NONE);
	EXPECT_EQ(Blueprint->Status, BS_Error);
}

TEST_F(TimelineNodeTest, CopyingATimelineInItsBlueprintMakesASecondTimelineThatSurvivesSaving)
{
	UK2Node_Timeline* SourceNode = MakeSourceTimeline();
	FString Text;
	// Comes before the export so that the node's text carries the template's current GUID, which
	// the next check looks for.
	SourceNode->PrepareForCopying();
	FEdGraphUtilities::ExportNodesToText({SourceNode}, Text);
	EXPECT_NE(Text.Find(TEXT("TimelineGuid=9E5B3C1A2D4F4A6B8C7D6E5F4A3B2C1D")), INDEX_NONE) << "the copy names its template";
	// As the text lacks it, the copy can have bLoop only by way of the duplicated template; the
	// reload below checks for it.
	EXPECT_EQ(Text.Find(TEXT("bLoop")), INDEX_NONE) << "the play settings are not part of the node's text";

	TSet<UEdGraphNode*> Imported;
	// Imported into the graph it came from, where Timeline_0 is still in use, so the copy becomes
	// Timeline_1.
	FEdGraphUtilities::ImportNodesFromText(SourceNode->GetGraph(), Text, Imported);
	ASSERT_EQ(Imported.Num(), 1);
	const UK2Node_Timeline* Copy = Cast<UK2Node_Timeline>(*Imported.CreateConstIterator());
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->TimelineName, FName(TEXT("Timeline_1")));
	ASSERT_EQ(Source->Timelines.Num(), 2);
	const UTimelineTemplate* CopiedTemplate = FindTimelineTemplate(TEXT("Timeline_1"), Source);
	ASSERT_NE(CopiedTemplate, nullptr);
	EXPECT_EQ(CopiedTemplate->EventTracks.Num(), 1);
	const UCurveFloat* CopiedCurve = CopiedTemplate->FloatTracks[0].CurveFloat.Get();
	EXPECT_EQ(CopiedCurve->GetName(), TEXT("CurveFloat_0_1")) << "the copied curve gets a free name in the Blueprint";

	// From here on the test reads only objects of the reloaded Blueprint, which shows that they
	// came from the saved package.
	UBlueprint* Reloaded = SaveAndReload(Source);
	ASSERT_NE(Reloaded, nullptr);
	ASSERT_EQ(Reloaded->Timelines.Num(), 2);
	const UTimelineTemplate* ReloadedTemplate = FindTimelineTemplate(TEXT("Timeline_1"), Reloaded);
	ASSERT_NE(ReloadedTemplate, nullptr);
	ASSERT_EQ(ReloadedTemplate->FloatTracks.Num(), 1);
	ASSERT_NE(ReloadedTemplate->FloatTracks[0].CurveFloat.Get(), nullptr);
	EXPECT_EQ(ReloadedTemplate->FloatTracks[0].CurveFloat->FloatCurve.GetNumKeys(), 2);
	EXPECT_TRUE(ReloadedTemplate->bLoop);
	// The graph holds the original and the copy, so the node is picked by name; FindTimelineNode
	// would return whichever comes first.
	UK2Node_Timeline* ReloadedNode = nullptr;
	for (UEdGraphNode* Node : FBlueprintEditorUtils::FindEventGraph(Reloaded)->Nodes)
	{
		UK2Node_Timeline* TimelineNode = Cast<UK2Node_Timeline>(Node);
		// Keeps the earlier find when the current node is not a match, so a later node cannot
		// reset it to null.
		ReloadedNode = TimelineNode && TimelineNode->TimelineName == FName(TEXT("Timeline_1")) ? TimelineNode : ReloadedNode;
	}
	ASSERT_NE(ReloadedNode, nullptr);
	EXPECT_NE(ReloadedNode->GetTrackPin(TEXT("Alpha")), nullptr);
}

TEST_F(TimelineNodeTest, ATimelineNodeWithoutItsTimelineDoesNotCompile)
{
	UK2Node_Timeline* Node = PlaceTimeline(Graph);
	ASSERT_NE(Node, nullptr);
	// Drops the templates but leaves the node, which then names a timeline that the Blueprint does
	// not have.
	Blueprint->Timelines.Reset();
	// A timeline is no event: one keeps the event graphs' function, whose nodes are then validated.
	AddTestNode<UK2Node_CustomEvent>(Graph);
	// The whole output is compared, so this must be the only message. The doubled spaces surround
	// the node's title inside the message.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Compile())), "Timeline  Timeline_0  has no timeline named Timeline_0 in this Blueprint");
}

TEST_F(TimelineNodeTest, RenamingATimelineNodeRenamesItsTimelineWhenTheNameIsFree)
{
	UK2Node_Timeline* Node = PlaceTimeline(Graph);
	UK2Node_Timeline* Other = PlaceTimeline(Graph);
	ASSERT_TRUE(Node && Other);
	FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("bIsOpen"), MakeTestPinType(UEdGraphSchema_K2::PC_Boolean));
	// The rows run in order on one node and each starts from the name the row before it left.
	// After the first row the node is DoorSwing, the three refused names leave it so, and the last
	// changes only its letter case. Moving a row changes what the others expect.
	const struct
	{
		const TCHAR* NewName;
		const TCHAR* Expected;
		const char* Why;
	} Cases[] = {
		{TEXT("DoorSwing"), TEXT("DoorSwing"), "a free name"},
		{TEXT("Timeline_1"), TEXT("DoorSwing"), "the other timeline's name"},
		{TEXT("bIsOpen"), TEXT("DoorSwing"), "a variable's name"},
		{TEXT(""), TEXT("DoorSwing"), "no name"},
		{TEXT("DOORSWING"), TEXT("DOORSWING"), "its own name in other letter case"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		Node->OnRenameNode(Case.NewName);
		EXPECT_EQ(Node->TimelineName.ToString(), Case.Expected);
		const UTimelineTemplate* Template = FindTimelineTemplate(Node->TimelineName, Blueprint);
		ASSERT_NE(Template, nullptr) << "the timeline follows the node";
		EXPECT_EQ(Template->GetName(), FString(Case.Expected) + TEXT("_Template"));
		EXPECT_EQ(Other->TimelineName, FName(TEXT("Timeline_1"))) << "the other timeline keeps its name";
		// Still two, so a rename moves the existing template and leaves no second one behind.
		EXPECT_EQ(Blueprint->Timelines.Num(), 2);
	}
	EXPECT_EQ(Compile(), TEXT(""));

	UBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	ASSERT_NE(FindTimelineTemplate(TEXT("DOORSWING"), Reloaded), nullptr);
	const UK2Node_Timeline* ReloadedNode = nullptr;
	for (UEdGraphNode* Each : FBlueprintEditorUtils::FindEventGraph(Reloaded)->Nodes)
	{
		const UK2Node_Timeline* TimelineNode = Cast<UK2Node_Timeline>(Each);
		// FName comparison ignores letter case and would accept DoorSwing too, so the saved
		// spelling is checked as a case-sensitive string.
		ReloadedNode = TimelineNode && TimelineNode->TimelineName.ToString().Equals(TEXT("DOORSWING"), ESearchCase::CaseSensitive) ? TimelineNode : ReloadedNode;
	}
	EXPECT_NE(ReloadedNode, nullptr);
}

TEST_F(TimelineNodeTest, TrackPinsFollowTheOrderTheTimelineListsItsTracksInWhereverItGoes)
{
	using namespace PinRecords;
	UK2Node_Timeline* SourceNode = MakeSourceTimeline();
	UTimelineTemplate* SourceTemplate = FindTimelineTemplate(SourceNode->TimelineName, Source);
	ASSERT_NE(SourceTemplate, nullptr);
	AddTrack(*SourceTemplate, SourceTemplate->FloatTracks, FTTTrackBase::TT_FloatInterp, TEXT("Beta"));
	SourceNode->ReconstructNode();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeTrackPins(SourceNode))), "Alpha, Offset, Tint, Ping, Beta") << "as the tracks were added, not by kind";

	// Entry 3 is Ping; moving it up by one gives Alpha, Offset, Ping, Tint, Beta. Removing entry 0
	// then leaves Offset, Ping, Tint, Beta.
	SourceTemplate->MoveDisplayTrack(3, -1);
	// The timeline editor deletes a track from the list first, then from its kind's array.
	SourceTemplate->RemoveDisplayTrack(0);
	// Beta moves from index 1 to 0 in FloatTracks, so its list entry has to refer to float track 0
	// for the pin to remain.
	SourceTemplate->FloatTracks.RemoveAt(0);
	SourceNode->ReconstructNode();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeTrackPins(SourceNode))), "Offset, Ping, Tint, Beta") << "Beta, now the first float track, keeps its place";

	// The editor's text for a node playing that timeline: a paste copies the timeline, and the node's pins come back in its order.
	const FString Text = TimelineNodeText(TimelineFixtureGuid, {
		{TEXT("Offset"), {Output, Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.Vector")))}},
		{TEXT("Ping"), {Output, Exec}},
		{TEXT("Tint"), {Output, Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.LinearColor")))}},
		{TEXT("Beta"), {Output, Real, Float}},
	});
	// Goes into the fixture's own Blueprint, so the timeline and its order have to cross from one
	// Blueprint to another.
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
	ASSERT_EQ(Pasted.Num(), 1);
	UK2Node_Timeline* Timeline = Cast<UK2Node_Timeline>(*Pasted.CreateConstIterator());
	ASSERT_NE(Timeline, nullptr);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Text), RecordsOf(NodeTextTest::ExportText({Timeline}))))), "");

	UBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	UK2Node_Timeline* ReloadedNode = FindTimelineNode(Reloaded);
	ASSERT_NE(ReloadedNode, nullptr);
	// Rebuilds the pins from the loaded template. Without it the check could pass on pins saved
	// with the node even if the template had lost its order.
	ReloadedNode->ReconstructNode();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeTrackPins(ReloadedNode))), "Offset, Ping, Tint, Beta") << "the order is saved with the timeline";
}

// Fills the track arrays directly instead of through AddTrack, so the timeline holds three tracks
// while its list of tracks stays empty.
TEST_F(TimelineNodeTest, TracksGivenNoPlaceInTheListAreListedByKindOnceTheTimelineIsSaved)
{
	UK2Node_Timeline* Node = PlaceTimeline(Graph);
	ASSERT_NE(Node, nullptr);
	UTimelineTemplate* Template = FindTimelineTemplate(Node->TimelineName, Blueprint);
	ASSERT_NE(Template, nullptr);
	Template->FloatTracks.AddDefaulted_GetRef().SetTrackName(TEXT("Alpha"), Template);
	Template->LinearColorTracks.AddDefaulted_GetRef().SetTrackName(TEXT("Tint"), Template);
	Template->EventTracks.AddDefaulted_GetRef().SetTrackName(TEXT("Ping"), Template);
	Node->ReconstructNode();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeTrackPins(Node))), "") << "the node shows the tracks the timeline lists";

	UBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	UK2Node_Timeline* ReloadedNode = FindTimelineNode(Reloaded);
	ASSERT_NE(ReloadedNode, nullptr);
	// The node was saved without track pins, so they appear only once it is rebuilt from the
	// template's filled list.
	ReloadedNode->ReconstructNode();
	// The tracks were added as float, colour and event, so this order comes from their kinds and
	// not from when they were added.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeTrackPins(ReloadedNode))), "Ping, Alpha, Tint") << "events, floats, vectors, then colours";
}
