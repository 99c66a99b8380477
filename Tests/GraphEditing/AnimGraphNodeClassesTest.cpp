/*
 * Exercises animation graph nodes as an editor user would: placing them, connecting their poses,
 * copying them to text and pasting that text back. Each test starts with a fresh Animation
 * Blueprint whose first function graph receives the nodes, directly or through the graph of a
 * state machine placed in it. Results are compared with literal titles, pin lists and text lines,
 * so a changed default or pin order shows up as a string difference. The fixture unloads only the
 * package it made itself; a test that creates further packages unloads those on its own.
 */
#include "AnimGraphNode_ApplyAdditive.h"
#include "AnimGraphNode_BlendListByBool.h"
#include "AnimGraphNode_BlendListByEnum.h"
#include "AnimGraphNode_BlendListByInt.h"
#include "AnimGraphNode_ComponentToLocalSpace.h"
#include "AnimGraphNode_DeadBlending.h"
#include "AnimGraphNode_Inertialization.h"
#include "AnimGraphNode_LayeredBoneBlend.h"
#include "AnimGraphNode_LinkedInputPose.h"
#include "AnimGraphNode_LocalRefPose.h"
#include "AnimGraphNode_LocalToComponentSpace.h"
#include "AnimGraphNode_ModifyBone.h"
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_SaveCachedPose.h"
#include "AnimGraphNode_SequencePlayer.h"
#include "AnimGraphNode_Slot.h"
#include "AnimGraphNode_StateResult.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimGraphNode_UseCachedPose.h"
#include "AnimGraphNode_TwoWayBlend.h"
#include "AnimStateNode.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "AnimationGraphSchema.h"
#include "AnimationStateGraph.h"
#include "AnimationStateMachineGraph.h"
#include "AssetTestUtils.h"
#include "Curves/CurveFloat.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "LogCapture.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include "UObject/UObjectHash.h"
#include <gtest/gtest.h>

namespace
{
	/** Each pin of a node as "<in|out> Name[:local|:component|=Default][ hidden]" in pin order, pose pins with their space. */
	FString DescribeAnimPins(const UEdGraphNode* Node)
	{
		TArray<FString> Parts;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			FString Part = FString(Pin->Direction == EGPD_Input ? TEXT("in ") : TEXT("out ")) + Pin->PinName.ToString();
			// The pose checks come before the default value, so a pose pin shows its space and any
			// default text on it is left out. A pin that is no pose and has an empty default gets
			// no suffix at all, which is why a transition's pins read "in In, out Out".
			if (UAnimationGraphSchema::IsLocalSpacePosePin(Pin->PinType))
			{
				Part += TEXT(":local");
			}
			else if (UAnimationGraphSchema::IsComponentSpacePosePin(Pin->PinType))
			{
				Part += TEXT(":component");
			}
			else if (!Pin->DefaultValue.IsEmpty())
			{
				Part += TEXT("=") + Pin->DefaultValue;
			}
			// Hidden pins are listed with a mark instead of being skipped, so a pin that is
			// missing and one that is merely hidden give different strings.
			if (Pin->bHidden)
			{
				Part += TEXT(" hidden");
			}
			Parts.Add(Part);
		}
		return FString::Join(Parts, TEXT(", "));
	}
}

/** An Animation Blueprint whose anim graph receives the nodes under test. */
class AnimGraphNodeClassesTest : public testing::Test
{
protected:
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/ABP_NodeClasses"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
		// A fatal failure in SetUp keeps googletest from running the test body, so neither the
		// next line nor any test works on a null Blueprint. TearDown still runs.
		ASSERT_NE(Blueprint, nullptr);
		// The tests rely on the anim graph being the first function graph of a new Animation
		// Blueprint; another graph placed ahead of it would send every node to the wrong place.
		AnimGraph = Blueprint->FunctionGraphs[0];
	}

	void TearDown() override { UnloadTestPackage(TEXT("/Game/ABP_NodeClasses")); }

	// As a member it is constructed before SetUp and destroyed after TearDown, so the test project
	// exists for the whole time the Blueprint's package is in use.
	FScopedTestProject Project;
	// Both are plain pointers that the garbage collector does not see. They are set in SetUp and
	// must not be used once TearDown has unloaded the package.
	UBlueprint* Blueprint = nullptr;
	UEdGraph* AnimGraph = nullptr;
};

TEST_F(AnimGraphNodeClassesTest, EachNodeHasTheEngineClassPathTitlesAndPins)
{
	// One row per node class. The pin strings also fix each pin's order and default value, so a
	// change to a default in the runtime node must be matched here.
	const struct
	{
		UClass* NodeClass;
		const TCHAR* ClassPath;
		const TCHAR* ListTitle;
		const TCHAR* MenuTitle;
		const TCHAR* Pins;
		// A narrow string, unlike the others, because it goes straight into the googletest trace.
		const char* Why;
		/** The title on the node, when it is not the list's. */
		const TCHAR* FullTitle = nullptr;
	} Cases[] = {
		{UAnimGraphNode_TwoWayBlend::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_TwoWayBlend"), TEXT("Blend"), TEXT("Two Way Blend"),
			TEXT("in A:local, in B:local, in bAlphaBoolEnabled=True hidden, in Alpha=0.000000, in AlphaCurveName=None hidden, out Pose:local"),
			"two poses and the float alpha; the bool and curve alphas are there, hidden; the menu names it apart from other blends"},
		{UAnimGraphNode_BlendListByBool::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_BlendListByBool"), TEXT("Blend Poses by bool"),
			TEXT("Blend Poses by bool"), TEXT("in BlendPose_0:local, in BlendPose_1:local, in BlendTime_0=0.100000, in BlendTime_1=0.100000, in bActiveValue=False, out Pose:local"),
			"one pose and one blend time per array element, then the own member: members go in the order they lie in the runtime node"},
		{UAnimGraphNode_LayeredBoneBlend::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_LayeredBoneBlend"), TEXT("Layered blend per bone"),
			TEXT("Layered blend per bone"), TEXT("in BasePose:local, in BlendPoses_0:local, in BlendWeights_0=1.000000, out Pose:local"), "a base pose and one layer at full weight"},
		{UAnimGraphNode_Slot::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_Slot"), TEXT("Slot 'DefaultSlot'"), TEXT("Slot 'DefaultSlot'"),
			TEXT("in Source:local, out Pose:local"), "titled after its slot, which is no pin; on the node, the slot's group below it (the default one without a skeleton)",
			TEXT("Slot 'DefaultSlot'\nGroup 'DefaultGroup'")},
		{UAnimGraphNode_SaveCachedPose::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_SaveCachedPose"), TEXT("Save cached pose 'SavedPose1'"),
			TEXT("Save cached pose 'SavedPose1'"), TEXT("in Pose:local"), "titled after its cache; it ends its branch, so it has no output"},
		{UAnimGraphNode_UseCachedPose::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_UseCachedPose"), TEXT("Use cached pose ''"), TEXT("Use cached pose ''"),
			TEXT("out Pose:local"), "the link to its cache is no pin; no cache named yet"},
		{UAnimGraphNode_BlendListByInt::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_BlendListByInt"), TEXT("Blend Poses by int"), TEXT("Blend Poses by int"),
			TEXT("in BlendPose_0:local, in BlendPose_1:local, in BlendTime_0=0.100000, in BlendTime_1=0.100000, in ActiveChildIndex=0, out Pose:local"),
			"a placed list starts with two poses"},
		{UAnimGraphNode_BlendListByEnum::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_BlendListByEnum"), TEXT("Blend Poses by enum"), TEXT("Blend Poses by enum"),
			TEXT("in BlendPose_0:local, in BlendTime_0=0.100000, in ActiveEnumValue=0, out Pose:local"), "bound to no enum: the default pose only"},
		{UAnimGraphNode_Inertialization::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_Inertialization"), TEXT("Inertialization"), TEXT("Inertialization"),
			TEXT("in Source:local, out Pose:local"), "its settings are no pins"},
		{UAnimGraphNode_DeadBlending::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_DeadBlending"), TEXT("Dead Blending"), TEXT("Dead Blending"),
			TEXT("in Source:local, out Pose:local"), "its settings are no pins"},
		{UAnimGraphNode_LocalRefPose::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_LocalRefPose"), TEXT("Local Space Ref Pose"), TEXT("Local Space Ref Pose"),
			TEXT("out Pose:local"), "no input"},
		{UAnimGraphNode_ApplyAdditive::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_ApplyAdditive"), TEXT("Apply Additive"), TEXT("Apply Additive"),
			TEXT("in Base:local, in Additive:local, in Alpha=1.000000, in AlphaCurveName=None hidden, in bAlphaBoolEnabled=True hidden, out Pose:local"),
			"two poses and the float alpha at full weight; the bool and curve alphas are there, hidden"},
		{UAnimGraphNode_LocalToComponentSpace::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_LocalToComponentSpace"), TEXT("Local To Component"),
			TEXT("Local To Component"), TEXT("in LocalPose:local, out ComponentPose:component"), "the output is in component space"},
		{UAnimGraphNode_ComponentToLocalSpace::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_ComponentToLocalSpace"), TEXT("Component To Local"),
			TEXT("Component To Local"), TEXT("in ComponentPose:component, out Pose:local"), "the input is in component space"},
		{UAnimGraphNode_LinkedInputPose::StaticClass(), TEXT("/Script/AnimGraph.AnimGraphNode_LinkedInputPose"), TEXT("Input Pose"), TEXT("Input Pose"),
			TEXT("out Pose:local"), "an input of the graph: its name, which is no pin, below the title on the node", TEXT("Input Pose\nInPose")},
	};
	// All rows place their node in the same graph, so the nodes pile up. 'SavedPose1' in the table
	// holds because a single row places a cache; with another cache placed earlier, the number
	// would move on.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.ClassPath));
		EXPECT_EQ(Case.NodeClass->GetPathName(), Case.ClassPath);
		// The path is checked in both directions: the class must report it, and looking it up must
		// lead back to the same class. Node text names its class by this path, so pasting depends
		// on the lookup.
		EXPECT_EQ(FindObject<UClass>(nullptr, Case.ClassPath), Case.NodeClass);
		const UEdGraphNode* Node = AddTestNode(AnimGraph, Case.NodeClass);
		// This ends the whole test, not just the row, since the lines below dereference the node.
		// The EXPECT checks let the remaining rows run.
		ASSERT_NE(Node, nullptr);
		EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::ListView).ToString(), Case.ListTitle);
		// A row without a FullTitle expects the list title on the node too: the two way blend
		// expects "Blend", while the slot expects its group on a second line. Comparing as
		// std::string makes case count, which FString's own == ignores.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), TCHAR_TO_UTF8(Case.FullTitle ? Case.FullTitle : Case.ListTitle));
		EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::MenuTitle).ToString(), Case.MenuTitle);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeAnimPins(Node))), std::string(TCHAR_TO_UTF8(Case.Pins)));
	}
}

TEST_F(AnimGraphNodeClassesTest, PosesChangeSpaceOnlyThroughTheConversionNodes)
{
	// Slot -> Local To Component -> Component To Local -> Output Pose
	const UEdGraphSchema* Schema = AnimGraph->GetSchema();
	UEdGraphNode* Slot = AddTestNode<UAnimGraphNode_Slot>(AnimGraph);
	UEdGraphNode* ToComponent = AddTestNode<UAnimGraphNode_LocalToComponentSpace>(AnimGraph);
	UEdGraphNode* ToLocal = AddTestNode<UAnimGraphNode_ComponentToLocalSpace>(AnimGraph);
	// The output node is looked up, not added, because the new graph already has one.
	UEdGraphPin* Result = FindTestNode<UAnimGraphNode_Root>(AnimGraph)->FindPinChecked(TEXT("Result"), EGPD_Input);
	const struct
	{
		UEdGraphPin* From;
		UEdGraphPin* To;
		// Whether the schema lets the two pins be joined, in whatever way it would do so.
		bool bAllowed;
		const char* Why;
	} Cases[] = {
		{Slot->FindPin(TEXT("Pose"), EGPD_Output), ToComponent->FindPin(TEXT("LocalPose")), true, "local into local"},
		{ToComponent->FindPin(TEXT("ComponentPose"), EGPD_Output), ToLocal->FindPin(TEXT("ComponentPose"), EGPD_Input), true, "component into component"},
		{ToLocal->FindPin(TEXT("Pose"), EGPD_Output), Result, true, "back in local space to the output"},
		{ToComponent->FindPin(TEXT("ComponentPose"), EGPD_Output), Result, false, "component space never reaches the output directly"},
		{Slot->FindPin(TEXT("Pose"), EGPD_Output), ToLocal->FindPin(TEXT("ComponentPose"), EGPD_Input), false, "local into component"},
	};
	// The schema is only asked and no link is made, so the rows do not affect each other. Two of
	// them use the Result pin, one expecting yes and the other no, and it is unconnected both
	// times.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// FindPin gives null for a name or direction that does not exist, so a renamed pin stops
		// the test here instead of reaching the schema as a null pointer.
		ASSERT_NE(Case.From, nullptr);
		ASSERT_NE(Case.To, nullptr);
		// Any answer but a refusal counts as allowed, including an offer to break other links or
		// to insert a conversion node. The rows with false therefore demand an outright refusal.
		EXPECT_EQ(Schema->CanCreateConnection(Case.From, Case.To).Response != CONNECT_RESPONSE_DISALLOW, Case.bAllowed);
	}
}

TEST_F(AnimGraphNodeClassesTest, NodeTextCarriesSettingsAndCacheNamesStayApart)
{
	UAnimGraphNode_TwoWayBlend* Blend = AddTestNode<UAnimGraphNode_TwoWayBlend>(AnimGraph);
	UAnimGraphNode_Slot* Slot = AddTestNode<UAnimGraphNode_Slot>(AnimGraph);
	UAnimGraphNode_SaveCachedPose* FirstCache = AddTestNode<UAnimGraphNode_SaveCachedPose>(AnimGraph);
	UAnimGraphNode_SaveCachedPose* SecondCache = AddTestNode<UAnimGraphNode_SaveCachedPose>(AnimGraph);
	// The names are given on placement and counted up in the order the nodes were added, so these
	// two checks must come before the rename below.
	EXPECT_EQ(FirstCache->CacheName, TEXT("SavedPose1"));
	EXPECT_EQ(SecondCache->CacheName, TEXT("SavedPose2")) << "a placed cache takes a name no other cache has";
	// The alpha, the slot name and the cache name are all moved away from what a new node starts
	// with (0.000000, DefaultSlot, SavedPose1). A paste that lost a setting and fell back to its
	// default would fail the checks below.
	Blend->FindPinChecked(TEXT("Alpha"))->DefaultValue = TEXT("0.5");
	Slot->Node.SlotName = TEXT("UpperBody");
	Slot->FindPinChecked(TEXT("Pose"), EGPD_Output)->MakeLinkTo(Blend->FindPinChecked(TEXT("A")));
	FirstCache->CacheName = TEXT("Locomotion");

	// The second cache is left out on purpose, which is why three nodes are expected after the
	// paste.
	TSet<UObject*> Selected = {Blend, Slot, FirstCache};
	FString Text;
	FEdGraphUtilities::ExportNodesToText(Selected, Text);
	EXPECT_TRUE(Text.Contains(TEXT("Class=/Script/AnimGraph.AnimGraphNode_TwoWayBlend"))) << TCHAR_TO_UTF8(*Text);

	// Pasting goes into a second Blueprint, where no cache is called Locomotion yet, so the pasted
	// one can keep its name.
	UBlueprint* Other = MakeTestBlueprint(TEXT("/Game/ABP_NodeClassesCopy"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
	TSet<UEdGraphNode*> Pasted;
	FEdGraphUtilities::ImportNodesFromText(Other->FunctionGraphs[0], Text, Pasted);
	ASSERT_EQ(Pasted.Num(), 3);
	UAnimGraphNode_TwoWayBlend* PastedBlend = nullptr;
	UAnimGraphNode_Slot* PastedSlot = nullptr;
	UAnimGraphNode_SaveCachedPose* PastedCache = nullptr;
	// A set promises no useful order, so each node is recognised by its class. Cast gives null for
	// the other classes, and once a pointer is filled it keeps its first match.
	for (UEdGraphNode* Node : Pasted)
	{
		PastedBlend = PastedBlend ? PastedBlend : Cast<UAnimGraphNode_TwoWayBlend>(Node);
		PastedSlot = PastedSlot ? PastedSlot : Cast<UAnimGraphNode_Slot>(Node);
		PastedCache = PastedCache ? PastedCache : Cast<UAnimGraphNode_SaveCachedPose>(Node);
	}
	ASSERT_TRUE(PastedBlend && PastedSlot && PastedCache);
	EXPECT_EQ(PastedBlend->FindPinChecked(TEXT("Alpha"))->DefaultValue, TEXT("0.5"));
	EXPECT_EQ(PastedSlot->GetNodeTitle(ENodeTitleType::ListView).ToString(), TEXT("Slot 'UpperBody'"));
	EXPECT_EQ(PastedCache->GetNodeTitle(ENodeTitleType::ListView).ToString(), TEXT("Save cached pose 'Locomotion'"));
	// The link has to join the two copies. Comparing the owner with PastedSlot, not Slot, catches
	// a paste that ties the new blend back to the original graph.
	ASSERT_EQ(PastedBlend->FindPinChecked(TEXT("A"))->LinkedTo.Num(), 1);
	EXPECT_EQ(PastedBlend->FindPinChecked(TEXT("A"))->LinkedTo[0]->GetOwningNode(), PastedSlot);
	// TearDown knows only the fixture's own package. The pasted nodes live in this one, so it goes
	// last, after their final use.
	UnloadTestPackage(TEXT("/Game/ABP_NodeClassesCopy"));
}

TEST_F(AnimGraphNodeClassesTest, AShownAlphaPinIsLabelledWithTheShapingItsValueGets)
{
	// Scale, then clamp: the float alpha's label says both; a curve alpha says only its clamp.
	UAnimGraphNode_TwoWayBlend* Blend = AddTestNode<UAnimGraphNode_TwoWayBlend>(AnimGraph);
	Blend->BlendNode.AlphaScaleBias.Scale = 2.f;
	Blend->BlendNode.AlphaScaleBiasClamp.bClampResult = true;
	// The settings above are written straight into the runtime struct, which leaves the existing
	// pins as they were. Reconstructing rebuilds the pins, and with them their labels and
	// visibility; without it the old labels would be read below.
	Blend->ReconstructNode();
	UAnimGraphNode_ApplyAdditive* Additive = AddTestNode<UAnimGraphNode_ApplyAdditive>(AnimGraph);
	// Choosing the curve swaps which alpha pin is shown: AlphaCurveName appears and Alpha becomes
	// hidden. The checks below use both, the first with the clamp in its label and the second
	// without.
	Additive->Node.AlphaInputType = EAnimAlphaInputType::Curve;
	Additive->Node.AlphaScaleBiasClamp.bClampResult = true;
	Additive->ReconstructNode();
	UAnimGraphNode_ModifyBone* Control = AddTestNode<UAnimGraphNode_ModifyBone>(AnimGraph);
	Control->Node.AlphaScaleBias.Scale = 0.5f;
	Control->ReconstructNode();

	// Reads the label a user sees, not the pin's internal name: AlphaCurveName is displayed as
	// "Alpha Curve Name". The " hidden" suffix lets one comparison cover both text and visibility.
	// A wrong pin name stops in FindPinChecked.
	const auto Label = [](const UEdGraphNode* Node, const TCHAR* PinName)
	{
		const UEdGraphPin* Pin = Node->FindPinChecked(PinName);
		return std::string(TCHAR_TO_UTF8(*Pin->PinFriendlyName.ToString())) + (Pin->bHidden ? " hidden" : "");
	};
	EXPECT_EQ(Label(Blend, TEXT("Alpha")), "2 * Clamp(Alpha, 0, 1)");
	EXPECT_EQ(Label(Additive, TEXT("AlphaCurveName")), "Clamp(Alpha Curve Name, 0, 1)");
	EXPECT_EQ(Label(Additive, TEXT("Alpha")), "Alpha hidden") << "a hidden alpha keeps its plain label";
	EXPECT_EQ(Label(Control, TEXT("Alpha")), "0.5 * Alpha") << "a skeletal control's alpha too";
}

TEST_F(AnimGraphNodeClassesTest, ANodeCarriesItsBindingAsTheEditorWritesItAndAPasteKeepsIt)
{
	// Text as the editor writes a node it placed: its binding as a sub-object, named relative to the node.
	const FString Text = TEXT(
		"Begin Object Class=/Script/AnimGraph.AnimGraphNode_TwoWayBlend Name=\"AnimGraphNode_TwoWayBlend_3\" ExportPath=\"/Script/AnimGraph.AnimGraphNode_TwoWayBlend'/Game/ABP_X.ABP_X:AnimGraph.AnimGraphNode_TwoWayBlend_3'\"\n"
		"   Begin Object Class=/Script/AnimGraph.AnimGraphNodeBinding_Base Name=\"AnimGraphNodeBinding_Base_0\" ExportPath=\"/Script/AnimGraph.AnimGraphNodeBinding_Base'/Game/ABP_X.ABP_X:AnimGraph.AnimGraphNode_TwoWayBlend_3.AnimGraphNodeBinding_Base_0'\"\n"
		"   End Object\n"
		"   Begin Object Name=\"AnimGraphNodeBinding_Base_0\" ExportPath=\"/Script/AnimGraph.AnimGraphNodeBinding_Base'/Game/ABP_X.ABP_X:AnimGraph.AnimGraphNode_TwoWayBlend_3.AnimGraphNodeBinding_Base_0'\"\n"
		"   End Object\n"
		"   Binding=\"/Script/AnimGraph.AnimGraphNodeBinding_Base'AnimGraphNodeBinding_Base_0'\"\n"
		"   NodeGuid=11111111111111111111111111111111\n"
		"End Object\n");
	// Has to exist before the import, so that warnings raised while the text is read are counted.
	FLogCapture Log;
	TSet<UEdGraphNode*> Pasted;
	// The text opens the binding twice: the block with Class= creates the object, and the later
	// one, with just a name, is where its properties would go. The Blueprint in the ExportPath is
	// never made by this test, so the binding must be found by its name within the pasted node.
	FEdGraphUtilities::ImportNodesFromText(AnimGraph, Text, Pasted);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	ASSERT_EQ(Pasted.Num(), 1);
	// The binding is made inside the pasted node and the node holds it; a node placed here gets one as well.
	const auto ExpectOwnBinding = [](UEdGraphNode* Node)
	{
		TArray<UObject*> Inner;
		// The false limits the search to direct children. Exactly one is expected, so a node that
		// kept a default binding beside the pasted one would fail as well as a node with none.
		GetObjectsWithOuter(Node, Inner, false);
		// An ASSERT inside a lambda leaves only the lambda, which must return void for it to
		// compile. The test then goes on to the next call.
		ASSERT_EQ(Inner.Num(), 1);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Inner[0]->GetClass()->GetPathName())), "/Script/AnimGraph.AnimGraphNodeBinding_Base");
		// Read through reflection under the name "Binding", the same name the text uses for the
		// property.
		const FObjectProperty* Binding = CastField<FObjectProperty>(Node->GetClass()->FindPropertyByName(TEXT("Binding")));
		ASSERT_NE(Binding, nullptr);
		EXPECT_EQ(Binding->GetObjectPropertyValue_InContainer(Node), Inner[0]);
		FString Written;
		FEdGraphUtilities::ExportNodesToText(TSet<UObject*>{Node}, Written);
		// The leading line break and three spaces require the block to sit directly inside the
		// node. The name ends in _0 for the pasted and the placed node alike, which is possible
		// because object names need to be unique only within their outer.
		EXPECT_TRUE(Written.Contains(TEXT("\n   Begin Object Class=/Script/AnimGraph.AnimGraphNodeBinding_Base Name=\"AnimGraphNodeBinding_Base_0\""), ESearchCase::CaseSensitive))
			<< TCHAR_TO_UTF8(*Written);
		// Named relative to the node that holds it, as copied text names what it copies along.
		EXPECT_TRUE(Written.Contains(TEXT("\n   Binding=\"/Script/AnimGraph.AnimGraphNodeBinding_Base'AnimGraphNodeBinding_Base_0'\"\n"), ESearchCase::CaseSensitive))
			<< TCHAR_TO_UTF8(*Written);
	};
	ExpectOwnBinding(*Pasted.CreateConstIterator());
	ExpectOwnBinding(AddTestNode<UAnimGraphNode_Slot>(AnimGraph));

	// So is a state machine's graph; what lies outside the copied graph keeps its full path.
	UAnimGraphNode_StateMachine* Machine = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph);
	FString MachineText;
	FEdGraphUtilities::ExportNodesToText(TSet<UObject*>{Machine}, MachineText);
	// The graph's name is taken from the machine, not written out, since the test did not choose
	// it. Only that name may stand between the quotes; a full path through the Blueprint would not
	// match.
	EXPECT_TRUE(MachineText.Contains(FString::Printf(TEXT("\n   EditorStateMachineGraph=\"/Script/AnimGraph.AnimationStateMachineGraph'%s'\"\n"),
		*Machine->EditorStateMachineGraph->GetName()), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*MachineText);
}

TEST_F(AnimGraphNodeClassesTest, PastedNodesKeepTheSettingsTheEditorWritesAndWriteThemBack)
{
	// The blend list and transition rows refer to this curve by path, so it must exist before they
	// are pasted, or the reference would have nothing to resolve to. Only the path matters, hence
	// the dropped return value. RF_Public allows references from other packages and RF_Standalone
	// keeps the curve alive without any.
	NewObject<UCurveFloat>(CreatePackage(TEXT("/Game/C_Ease")), TEXT("C_Ease"), RF_Public | RF_Standalone);
	// States and transitions belong in a state machine's graph, so the last two rows are pasted
	// here and not into the anim graph.
	UEdGraph* MachineGraph = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph)->EditorStateMachineGraph;
	// A transition stays only between states pasted with it.
	const TCHAR* States = TEXT(
		"Begin Object Class=/Script/AnimGraph.AnimStateNode Name=\"AnimStateNode_0\"\n"
		"   NodeGuid=A0000000000000000000000000000000\n"
		"   CustomProperties Pin (PinId=A1000000000000000000000000000000,PinName=\"In\",PinType.PinCategory=\"Transition\",)\n"
		"   CustomProperties Pin (PinId=A2000000000000000000000000000000,PinName=\"Out\",Direction=\"EGPD_Output\",PinType.PinCategory=\"Transition\","
		"LinkedTo=(AnimStateTransitionNode_0 C1000000000000000000000000000000,),)\n"
		"End Object\n"
		"Begin Object Class=/Script/AnimGraph.AnimStateNode Name=\"AnimStateNode_1\"\n"
		"   NodeGuid=B0000000000000000000000000000000\n"
		"   CustomProperties Pin (PinId=B1000000000000000000000000000000,PinName=\"In\",PinType.PinCategory=\"Transition\","
		"LinkedTo=(AnimStateTransitionNode_0 C2000000000000000000000000000000,),)\n"
		"   CustomProperties Pin (PinId=B2000000000000000000000000000000,PinName=\"Out\",Direction=\"EGPD_Output\",PinType.PinCategory=\"Transition\",)\n"
		"End Object\n");
	// Each link is written on both ends with matching pin ids. The first state's Out (A2...) names
	// the transition's In (C1...) and is named by it; the transition's Out (C2...) and the second
	// state's In (B1...) do the same. Changing an id here means changing it in the states' text
	// too.
	const TCHAR* TransitionPins = TEXT(
		"   CustomProperties Pin (PinId=C1000000000000000000000000000000,PinName=\"In\",PinType.PinCategory=\"Transition\","
		"LinkedTo=(AnimStateNode_0 A2000000000000000000000000000000,),)\n"
		"   CustomProperties Pin (PinId=C2000000000000000000000000000000,PinName=\"Out\",Direction=\"EGPD_Output\",PinType.PinCategory=\"Transition\","
		"LinkedTo=(AnimStateNode_1 B1000000000000000000000000000000,),)\n");
	const struct
	{
		UEdGraph* Graph;
		UClass* NodeClass;
		// Text of other nodes that goes in front of the tested one; only the transition needs it,
		// for its two states.
		const TCHAR* PastedAlong;
		const TCHAR* PinLines;
		// Used twice, as input for the paste and as the lines expected back. They must therefore
		// be exactly what the exporter writes, with its member order and its six decimals, and
		// hold no value equal to the default, since export leaves defaults out.
		TArray<const TCHAR*> Lines;
		const TCHAR* Pins;
	} Cases[] = {
		{AnimGraph, UAnimGraphNode_TwoWayBlend::StaticClass(), TEXT(""), TEXT(""),
			{TEXT("BlendNode=(AlphaInputType=Curve,bAlphaBoolEnabled=False,bAlwaysUpdateChildren=True,AlphaScaleBias=(Scale=2.000000),"
				  "AlphaBoolBlend=(BlendInTime=0.200000,BlendOption=Cubic),AlphaCurveName=\"Curve_Alpha\",AlphaScaleBiasClamp=(bMapRange=True,InRange=(Max=2.000000)))"),
				TEXT("InitialUpdateFunction=(MemberName=\"OnInitialUpdate\",MemberGuid=11111111111111111111111111111111,bSelfContext=True)"),
				TEXT("BecomeRelevantFunction=(MemberName=\"OnBecomeRelevant\",MemberGuid=22222222222222222222222222222222,bSelfContext=True)"),
				TEXT("UpdateFunction=(MemberName=\"OnUpdate\",MemberGuid=33333333333333333333333333333333,bSelfContext=True)"), TEXT("Tag=\"Legs\""),
				TEXT("AlwaysDynamicProperties=(\"Alpha\")")},
			TEXT("in A:local, in B:local, in bAlphaBoolEnabled=False hidden, in Alpha=0.000000 hidden, in AlphaCurveName=Curve_Alpha, out Pose:local")},
		{AnimGraph, UAnimGraphNode_SequencePlayer::StaticClass(), TEXT(""), TEXT(""),
			{TEXT("Node=(GroupName=\"Feet\",GroupRole=AlwaysFollower,bOverridePositionWhenJoiningSyncGroupAsLeader=True,Method=SyncGroup,bIgnoreForRelevancyTest=True,"
				  "PlayRateBasis=100.000000,PlayRateScaleBiasClampConstants=(bClampResult=True,ClampMax=2.000000),StartPosition=0.500000,bStartFromMatchingPose=True)")},
			TEXT("out Pose:local")},
		{AnimGraph, UAnimGraphNode_BlendListByBool::StaticClass(), TEXT(""), TEXT(""),
			{TEXT("Node=(TransitionType=Inertialization,BlendType=Custom,ChildUpateMode=AlwaysTickChildren,"
				  "CustomBlendCurve=\"/Script/Engine.CurveFloat'/Game/C_Ease.C_Ease'\")")},
			TEXT("in BlendPose_0:local, in BlendPose_1:local, in BlendTime_0=0.100000, in BlendTime_1=0.100000, in bActiveValue=False, out Pose:local")},
		{AnimGraph, UAnimGraphNode_LayeredBoneBlend::StaticClass(), TEXT(""), TEXT(""),
			{TEXT("Node=(LayerSetup=((BranchFilters=((BoneName=\"spine_01\",BlendDepth=1)))),PerBoneBlendWeights=((SourceIndex=1,BlendWeight=1.000000)),"
				  "SkeletonGuid=44444444444444444444444444444444,VirtualBoneGuid=55555555555555555555555555555555,LODThreshold=2,bMeshSpaceRotationBlend=True,"
				  "bRootSpaceRotationBlend=True,CurveBlendOption=BlendByWeight,bBlendRootMotionBasedOnRootBone=False)")},
			TEXT("in BasePose:local, in BlendPoses_0:local, in BlendWeights_0=1.000000, out Pose:local")},
		{AnimGraph, UAnimGraphNode_StateMachine::StaticClass(), TEXT(""), TEXT(""), {TEXT("Node=(bCreateNotifyMetaData=False,bAllowConduitEntryStates=True)")},
			TEXT("out Pose:local")},
		{MachineGraph, UAnimStateNode::StaticClass(), TEXT(""),
			TEXT("   CustomProperties Pin (PinId=D1000000000000000000000000000000,PinName=\"In\",PinType.PinCategory=\"Transition\",)\n"
				 "   CustomProperties Pin (PinId=D2000000000000000000000000000000,PinName=\"Out\",Direction=\"EGPD_Output\",PinType.PinCategory=\"Transition\",)\n"),
			{TEXT("StateType=AST_BlendGraph"), TEXT("StateEntered=(NotifyName=\"Entered\")"), TEXT("StateLeft=(NotifyName=\"Left\")"),
				TEXT("StateFullyBlended=(NotifyName=\"Blended\")")},
			TEXT("in In, out Out")},
		{MachineGraph, UAnimStateTransitionNode::StaticClass(), States, TransitionPins,
			{TEXT("CustomBlendCurve=\"/Script/Engine.CurveFloat'/Game/C_Ease.C_Ease'\""), TEXT("SyncGroupNameToRequireValidMarkersRule=\"Feet\""),
				TEXT("TransitionInterrupt=(NotifyName=\"Interrupted\")"), TEXT("SharedRulesGuid=66666666666666666666666666666666"),
				TEXT("SharedColor=(R=0.500000,G=0.250000,B=1.000000,A=1.000000)"), TEXT("SharedCrossfadeGuid=77777777777777777777777777777777"),
				TEXT("SharedCrossfadeIdx=3")},
			TEXT("in In, out Out")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.NodeClass->GetName()));
		// The name is the class name plus _0. For the transition this gives
		// AnimStateTransitionNode_0, the very name the links in the states' text refer to.
		FString Text = FString(Case.PastedAlong) + TEXT("Begin Object Class=") + Case.NodeClass->GetPathName() + TEXT(" Name=\"") + Case.NodeClass->GetName()
			+ TEXT("_0\"\n");
		for (const TCHAR* Line : Case.Lines)
		{
			Text += FString(TEXT("   ")) + Line + TEXT("\n");
		}
		Text += FString(TEXT("   NodeGuid=C0000000000000000000000000000000\n")) + Case.PinLines + TEXT("End Object\n");
		FLogCapture Log;
		TSet<UEdGraphNode*> Pasted;
		// Names in the text need not be free in the target graph: the state row and the transition
		// row both paste an AnimStateNode_0 into the same one.
		FEdGraphUtilities::ImportNodesFromText(Case.Graph, Text, Pasted);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
		UEdGraphNode* Node = nullptr;
		for (UEdGraphNode* Candidate : Pasted)
		{
			// Picks the tested node by exact class, because the transition row pastes two states
			// as well. If the transition was not kept, Node stays null and the check below ends
			// the test.
			Node = Candidate->GetClass() == Case.NodeClass ? Candidate : Node;
		}
		ASSERT_NE(Node, nullptr);
		// Where a row has no pin lines, the pins come from the pasted settings. In the first row
		// AlphaInputType=Curve hides Alpha and shows AlphaCurveName, and the defaults Curve_Alpha
		// and False are taken from BlendNode.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeAnimPins(Node))), std::string(TCHAR_TO_UTF8(Case.Pins)));
		FString Written;
		FEdGraphUtilities::ExportNodesToText(TSet<UObject*>{Node}, Written);
		for (const TCHAR* Line : Case.Lines)
		{
			// With the line breaks and the indent around it, the whole line has to match. A member
			// that is lost, added or moved within the parentheses fails, not just a wrong value.
			EXPECT_TRUE(Written.Contains(FString(TEXT("\n   ")) + Line + TEXT("\n"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(Line) << "\n" << TCHAR_TO_UTF8(*Written);
		}
	}
	UnloadTestPackage(TEXT("/Game/C_Ease"));
}

TEST_F(AnimGraphNodeClassesTest, ACopiedStateKeepsTheFunctionsItsResultCalls)
{
	UEdGraph* MachineGraph = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph)->EditorStateMachineGraph;
	UAnimStateNode* State = AddTestNode<UAnimStateNode>(MachineGraph);
	// The functions are stored on the result node inside the state's own graph, not on the state.
	// Copying the state must therefore bring that inner graph along with its settings.
	UAnimGraphNode_StateResult* Result = Cast<UAnimationStateGraph>(State->GetBoundGraph())->GetResultNode();
	ASSERT_NE(Result, nullptr);
	// The Blueprint gets no functions with these names; the test is about the stored references
	// surviving, not about resolving them.
	Result->StateEntryFunction.SetSelfMember(TEXT("OnEnterIdle"));
	Result->StateFullyBlendedOutFunction.SetSelfMember(TEXT("OnIdleGone"));
	FString Text;
	FEdGraphUtilities::ExportNodesToText(TSet<UObject*>{State}, Text);
	TSet<UEdGraphNode*> Pasted;
	FEdGraphUtilities::ImportNodesFromText(MachineGraph, Text, Pasted);
	// Only the state itself counts as pasted. The result node in its inner graph is not part of
	// the set and is reached through the copy's bound graph instead.
	ASSERT_EQ(Pasted.Num(), 1);
	const UAnimStateNode* Copy = Cast<UAnimStateNode>(*Pasted.CreateConstIterator());
	ASSERT_TRUE(Copy && Copy->GetBoundGraph());
	const UAnimGraphNode_StateResult* CopiedResult = Cast<UAnimationStateGraph>(Copy->GetBoundGraph())->GetResultNode();
	ASSERT_NE(CopiedResult, nullptr);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*CopiedResult->StateEntryFunction.GetMemberName().ToString())), "OnEnterIdle");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*CopiedResult->StateFullyBlendedOutFunction.GetMemberName().ToString())), "OnIdleGone");
	// The exit function was never set. Finding it still empty shows that the two names arrived in
	// their own properties and did not spill into a neighbouring one.
	EXPECT_TRUE(CopiedResult->StateExitFunction.GetMemberName().IsNone());
}
