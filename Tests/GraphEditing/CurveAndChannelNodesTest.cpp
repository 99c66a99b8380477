/*
 * Takes three animation graph nodes through what an editor user does with them: pasting from text,
 * placing from the palette, and saving and reloading a compiled blueprint. The fixture makes an
 * Animation Blueprint for a test and hands over its anim graph, where the test puts its nodes. The
 * first two tests run tables that hold input and expected text side by side. The last one wires
 * the three nodes in a chain, records their pins as strings before the save and compares the
 * reloaded nodes with those strings.
 */
#include "AnimGraphNode_BlendBoneByChannel.h"
#include "AnimGraphNode_CurveSource.h"
#include "AnimGraphNode_ModifyCurve.h"
#include "AnimGraphNode_Root.h"
#include "AnimPinRecords.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EditorModules.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "Templates/Casts.h"
#include <gtest/gtest.h>

// Modify Curve, Curve Source and Blend Bone By Channel: pasted from the editor's text and written back, placed from the palette,
// compiled and kept through a save.
namespace CurveAndChannelNodes
{
	using NodeTextTest::DescribePins;
	using NodeTextTest::Link;
	using NodeTextTest::LinkedFrom;

	using namespace AnimPinRecords;

	std::string Utf8(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	/** The runtime node of a Modify Curve, which keeps it to itself as in the engine. */
	FAnimNode_ModifyCurve& ModifyCurveNode(const UAnimGraphNode_ModifyCurve* Node)
	{
		// The cast is unchecked and holds because the parameter type fixes which runtime node is
		// inside. The reference is mutable although the node is const, so the same helper serves
		// to edit a node before the save and to read the loaded one.
		return *static_cast<FAnimNode_ModifyCurve*>(Node->GetFNodeMemory());
	}

	/** An Animation Blueprint whose anim graph receives the nodes. */
	class CurveAndChannelNodesTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			Blueprint = MakeTestBlueprint(TEXT("/Game/ABP_CurveNodes"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
			// A fatal failure in SetUp makes the test framework skip the test body, so the tests
			// can use AnimGraph without a null check. TearDown still runs.
			ASSERT_NE(Blueprint, nullptr);
			AnimGraph = Blueprint->FunctionGraphs[0];
		}

		void TearDown() override
		{
			// The tests of this fixture share one package path, so the package has to go before
			// the next SetUp makes its blueprint under the same name.
			UnloadTestPackage(TEXT("/Game/ABP_CurveNodes"));
		}

		// A member rather than a local of SetUp, so it outlives TearDown: the package is unloaded
		// while the project still exists.
		FScopedTestProject Project;
		UBlueprint* Blueprint = nullptr;
		UEdGraph* AnimGraph = nullptr;
	};

	TEST_F(CurveAndChannelNodesTest, EachNodePastesFromTheEditorsTextAndWritesItBack)
	{
		// Settings and Pins describe the same node twice and have to agree. In the Modify Curve
		// case, CurveValues=(0.5,0.25) with CurveNames=(Smile,Blink) goes with a pin CurveValues_0
		// labelled Smile at 0.500000 and a pin CurveValues_1 labelled Blink at 0.250000.
		const struct
		{
			const TCHAR* ClassName;
			FString Settings;
			FString Pins;
			const TCHAR* Title;
		} Cases[] = {
			{TEXT("AnimGraphNode_ModifyCurve"), TEXT("Node=(CurveValues=(0.500000,0.250000),CurveNames=(\"Smile\",\"Blink\"),Alpha=0.750000,ApplyMode=Add)"),
				InputPin(TEXT("10000000000000000000000000000001"), TEXT("SourcePose"), TEXT("Source Pose"), PoseType, Default(UnlinkedPose, UnlinkedPose))
					+ InputPin(TEXT("10000000000000000000000000000002"), TEXT("CurveValues_0"), TEXT("Smile"), FloatType, Default(TEXT("0.500000"), TEXT("0.0")))
					+ InputPin(TEXT("10000000000000000000000000000003"), TEXT("CurveValues_1"), TEXT("Blink"), FloatType, Default(TEXT("0.250000"), TEXT("0.0")))
					+ InputPin(TEXT("10000000000000000000000000000004"), TEXT("Alpha"), TEXT("Alpha"), FloatType, Default(TEXT("0.750000"), TEXT("1.000000")))
					+ PoseOutput(TEXT("10000000000000000000000000000005"), PoseType),
				TEXT("Modify Curve")},
			{TEXT("AnimGraphNode_BlendBoneByChannel"),
				TEXT("BlendNode=(BoneDefinitions=((SourceBone=(BoneName=\"spine_03\"),TargetBone=(BoneName=\"spine_03\"),bBlendScale=False),(SourceBone=(BoneName=\"head\"),"
					 "TargetBone=(BoneName=\"neck_01\"),bBlendTranslation=False)),Alpha=0.500000,AlphaScaleBias=(Scale=2.000000),TransformsSpace=BCS_ComponentSpace)"),
				InputPin(TEXT("20000000000000000000000000000001"), TEXT("A"), TEXT("A"), PoseType, Default(UnlinkedPose, UnlinkedPose))
					+ InputPin(TEXT("20000000000000000000000000000002"), TEXT("B"), TEXT("B"), PoseType, Default(UnlinkedPose, UnlinkedPose))
					+ InputPin(TEXT("20000000000000000000000000000003"), TEXT("Alpha"), TEXT("Alpha"), FloatType, Default(TEXT("0.500000"), TEXT("0.000000")))
					+ PoseOutput(TEXT("20000000000000000000000000000004"), PoseType),
				TEXT("Blend Bone By Channel")},
			{TEXT("AnimGraphNode_CurveSource"), TEXT("Node=(SourceBinding=\"Speech\",Alpha=0.500000)"),
				InputPin(TEXT("30000000000000000000000000000001"), TEXT("SourcePose"), TEXT("Source Pose"), PoseType, Default(UnlinkedPose, UnlinkedPose))
					+ InputPin(TEXT("30000000000000000000000000000002"), TEXT("Alpha"), TEXT("Alpha"), FloatType, Default(TEXT("0.500000"), TEXT("1.000000")))
					+ PoseOutput(TEXT("30000000000000000000000000000003"), PoseType),
				TEXT("Curve Source: Speech")},
			// The binding on a pin: the title no longer names it.
			{TEXT("AnimGraphNode_CurveSource"),
				TEXT("ShowPinForProperties(0)=(PropertyName=\"SourcePose\",PropertyFriendlyName=\"Source Pose\",PropertyTooltip=\"Source Pose\",CategoryName=\"Links\",bShowPin=True)\n"
					 "   ShowPinForProperties(1)=(PropertyName=\"SourceBinding\",PropertyFriendlyName=\"Source Binding\",PropertyTooltip=\"Source Binding\",CategoryName=\"CurveSource\","
					 "bShowPin=True,bCanToggleVisibility=True)\n"
					 "   ShowPinForProperties(2)=(PropertyName=\"Alpha\",PropertyFriendlyName=\"Alpha\",PropertyTooltip=\"Alpha\",CategoryName=\"CurveSource\",bShowPin=True,"
					 "bCanToggleVisibility=True)"),
				InputPin(TEXT("40000000000000000000000000000001"), TEXT("SourcePose"), TEXT("Source Pose"), PoseType, Default(UnlinkedPose, UnlinkedPose))
					+ InputPin(TEXT("40000000000000000000000000000002"), TEXT("SourceBinding"), TEXT("Source Binding"), NameType, Default(TEXT("Speech"), TEXT("Default")))
					+ InputPin(TEXT("40000000000000000000000000000003"), TEXT("Alpha"), TEXT("Alpha"), FloatType, Default(TEXT("1.000000"), TEXT("1.000000")))
					+ PoseOutput(TEXT("40000000000000000000000000000004"), PoseType),
				TEXT("Curve Source")},
		};
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.Title));
			// The class name goes in twice, so a case yields a node name such as
			// AnimGraphNode_ModifyCurve_0. No line break stands between the pins and End Object,
			// so the pin text has to end its own last line.
			const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/AnimGraph.%s Name=\"%s_0\"\n   %s\n   NodeGuid=0123456789ABCDEF0123456789ABCDEF\n%sEnd Object\n"),
				Case.ClassName, Case.ClassName, *Case.Settings, *Case.Pins);
			UEdGraphNode* Node = PasteOne(AnimGraph, Text);
			ASSERT_NE(Node, nullptr);
			ExpectWrittenBackAsPasted(*Node, Case.ClassName, Text, Case.Title, Case.Title);
			// The cases share one NodeGuid, and the two Curve Source cases share a name as well,
			// so the node is removed before the next one is pasted.
			Node->DestroyNode();
		}
	}

	TEST_F(CurveAndChannelNodesTest, ThePaletteOffersEachNodeWithTheEditorsTitleCategoryAndTooltip)
	{
		const struct
		{
			UClass* NodeClass;
			const char* Title;
			const char* Category;
			const char* Tooltip;
			// The pins of a freshly placed node, one per line with type and default. Modify Curve
			// lists no curve values here, since those pins come with the curves added to it.
			const char* Pins;
			// Set where the placed node's title differs from the menu's; null means they are the
			// same. Curve Source appends its binding, so the menu's "Curve Source" becomes "Curve
			// Source: Default" on the graph.
			const char* PlacedTitle = nullptr;
		} Cases[] = {
			{UAnimGraphNode_ModifyCurve::StaticClass(), "Modify Curve", "Animation|Curves", "Modify Curve",
				"in SourcePose: struct PoseLink = (LinkID=-1,SourceLinkID=-1)\nin Alpha: real/float = 1.000000\nout Pose: struct PoseLink"},
			{UAnimGraphNode_BlendBoneByChannel::StaticClass(), "Blend Bone By Channel", "Animation|Blends", "Blend bones by channel from two poses together.",
				"in A: struct PoseLink = (LinkID=-1,SourceLinkID=-1)\nin B: struct PoseLink = (LinkID=-1,SourceLinkID=-1)\nin Alpha: real/float = 0.000000\nout Pose: struct PoseLink"},
			{UAnimGraphNode_CurveSource::StaticClass(), "Curve Source", "Animation|Curves",
				"A programmatic source for curves.\nBinds by name to an object that implements ICurveSourceInterface.\nFirst we check the actor that owns this (if any), then we check "
				"each of its components to see if we should bind to the source that matches this name.",
				"in SourcePose: struct PoseLink = (LinkID=-1,SourceLinkID=-1)\nin Alpha: real/float = 1.000000\nout Pose: struct PoseLink", "Curve Source: Default"},
		};
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(Case.Title);
			// FindRef gives an empty list when the class has no entry, so an unregistered node
			// fails at the count below instead of at a missing key.
			const FBlueprintActionDatabase::FActionList Actions = FBlueprintActionDatabase::Get().GetAllActions().FindRef(FObjectKey(Case.NodeClass));
			TArray<UBlueprintNodeSpawner*> Found = Actions.FilterByPredicate([&Case](const UBlueprintNodeSpawner* Spawner) { return Spawner->NodeClass.Get() == Case.NodeClass; });
			ASSERT_EQ(Found.Num(), 1) << "offered once";
			const FBlueprintActionUiSpec& Spec = Found[0]->PrimeDefaultUiSpec();
			EXPECT_EQ(Utf8(Spec.MenuName.ToString()), Case.Title);
			EXPECT_EQ(Utf8(Spec.Category.ToString()), Case.Category);
			EXPECT_EQ(Utf8(Spec.Tooltip.ToString()), Case.Tooltip);
			UEdGraphNode* Placed = Found[0]->Invoke(AnimGraph, {}, FVector2D::ZeroVector);
			ASSERT_NE(Placed, nullptr);
			EXPECT_EQ(Placed->GetClass(), Case.NodeClass);
			EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Placed)), Case.Pins);
			EXPECT_EQ(Utf8(Placed->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), Case.PlacedTitle ? Case.PlacedTitle : Case.Title);
		}
	}

	/**
	 * The nodes on the way to the output; the channels' poses are left unwired:
	 *
	 *   BlendBoneByChannel --> CurveSource --> ModifyCurve --> Output Pose
	 */
	TEST_F(CurveAndChannelNodesTest, AnAnimBlueprintKeepsTheNodesTheirCurvesChannelsAndLinksThroughASave)
	{
		UAnimGraphNode_BlendBoneByChannel* Channels = AddTestNode<UAnimGraphNode_BlendBoneByChannel>(AnimGraph, -900, 0);
		UAnimGraphNode_CurveSource* Source = AddTestNode<UAnimGraphNode_CurveSource>(AnimGraph, -600, 0);
		UAnimGraphNode_ModifyCurve* Modify = AddTestNode<UAnimGraphNode_ModifyCurve>(AnimGraph, -300, 0);
		Link(Channels, TEXT("Pose"), Source, TEXT("SourcePose"));
		Link(Source, TEXT("Pose"), Modify, TEXT("SourcePose"));
		// Curve Source starts with no pin for its binding, so the pin has to be shown first:
		// FindPinChecked on the next line insists on finding it.
		ShowTestAnimNodePin(Source, TEXT("SourceBinding"));
		Source->FindPinChecked(TEXT("SourceBinding"))->DefaultValue = TEXT("Speech");
		Link(Modify, TEXT("Pose"), FindTestNode<UAnimGraphNode_Root>(AnimGraph), TEXT("Result"));
		// A curve added gives a value pin named after it, as the node's menu does.
		ModifyCurveNode(Modify).AddCurve(TEXT("Smile"), 0.f);
		// The order of the calls sets the pin numbers: Smile becomes CurveValues_0 and Blink
		// CurveValues_1.
		ModifyCurveNode(Modify).AddCurve(TEXT("Blink"), 0.f);
		ModifyCurveNode(Modify).ApplyMode = EModifyCurveApplyMode::WeightedMovingAverage;
		// The curves were added to the runtime node directly; rebuilding the editor node gives it
		// their pins. Without this the lookup of CurveValues_1 would fail. The links made earlier
		// have to survive the rebuild, which the pin text below confirms.
		Modify->ReconstructNode();
		Modify->FindPinChecked(TEXT("CurveValues_1"))->DefaultValue = TEXT("0.800000");
		FBlendBoneByChannelEntry Entry;
		Entry.SourceBone.BoneName = TEXT("head");
		Entry.TargetBone.BoneName = TEXT("neck_01");
		Entry.bBlendRotation = false;
		Channels->BlendNode.BoneDefinitions.Add(Entry);
		Channels->BlendNode.TransformsSpace = BCS_WorldSpace;
		Channels->FindPinChecked(TEXT("Alpha"))->DefaultValue = TEXT("0.250000");
		ASSERT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "");
		const FString ModifyPins = DescribePins(Modify);
		const FString ChannelPins = DescribePins(Channels);
		const FString SourcePins = DescribePins(Source);
		EXPECT_EQ(Utf8(Source->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), "Curve Source");
		// A pin reads as name, label, default and then its link if it has one. Blink shows the 0.8
		// set on its pin, while Smile keeps the 0 given to AddCurve. The Curve Source name is
		// taken from the node; the root's is spelled out.
		EXPECT_EQ(Utf8(ModifyPins), "in SourcePose 'Source Pose'=(LinkID=-1,SourceLinkID=-1) -> " + Utf8(Source->GetName())
				+ ".Pose, in CurveValues_0 'Smile'=0.000000, in CurveValues_1 'Blink'=0.800000, in Alpha 'Alpha'=1.000000, out Pose 'Pose' -> AnimGraphNode_Root_0.Result");

		UAnimBlueprint* Reloaded = SaveAndReload(CastChecked<UAnimBlueprint>(Blueprint));
		ASSERT_NE(Reloaded, nullptr);
		const UEdGraph* Graph = Reloaded->FunctionGraphs[0];
		const UAnimGraphNode_ModifyCurve* LoadedModify = FindTestNode<UAnimGraphNode_ModifyCurve>(Graph);
		const UAnimGraphNode_BlendBoneByChannel* LoadedChannels = FindTestNode<UAnimGraphNode_BlendBoneByChannel>(Graph);
		ASSERT_TRUE(LoadedModify && LoadedChannels);
		// The pin text also names the linked nodes, so this comparison covers node names, links
		// and defaults at once.
		EXPECT_EQ(Utf8(DescribePins(LoadedModify)), Utf8(ModifyPins));
		EXPECT_EQ(Utf8(DescribePins(LoadedChannels)), Utf8(ChannelPins));
		const UAnimGraphNode_CurveSource* LoadedSource = FindTestNode<UAnimGraphNode_CurveSource>(Graph);
		ASSERT_NE(LoadedSource, nullptr);
		EXPECT_EQ(Utf8(DescribePins(LoadedSource)), Utf8(SourcePins));
		// The comparison above would also pass if the binding had been missing both before and
		// after the save, so its presence is checked separately.
		EXPECT_TRUE(SourcePins.Contains(TEXT("in SourceBinding 'Source Binding'=Speech"), ESearchCase::CaseSensitive)) << Utf8(SourcePins);
		EXPECT_EQ(Utf8(LoadedSource->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), "Curve Source") << "the binding stays on its pin";
		const FAnimNode_ModifyCurve& LoadedCurves = ModifyCurveNode(LoadedModify);
		ASSERT_EQ(LoadedCurves.CurveNames.Num(), 2);
		EXPECT_EQ(Utf8(LoadedCurves.CurveNames[0].ToString() + TEXT(",") + LoadedCurves.CurveNames[1].ToString()), "Smile,Blink");
		EXPECT_EQ(LoadedCurves.CurveValues.Num(), 2);
		EXPECT_EQ(LoadedCurves.ApplyMode, EModifyCurveApplyMode::WeightedMovingAverage);
		ASSERT_EQ(LoadedChannels->BlendNode.BoneDefinitions.Num(), 1);
		const FBlendBoneByChannelEntry& LoadedEntry = LoadedChannels->BlendNode.BoneDefinitions[0];
		EXPECT_EQ(Utf8(LoadedEntry.SourceBone.BoneName.ToString() + TEXT(">") + LoadedEntry.TargetBone.BoneName.ToString()), "head>neck_01");
		EXPECT_TRUE(LoadedEntry.bBlendTranslation);
		EXPECT_FALSE(LoadedEntry.bBlendRotation);
		EXPECT_TRUE(LoadedEntry.bBlendScale);
		EXPECT_EQ(LoadedChannels->BlendNode.TransformsSpace, BCS_WorldSpace);
		// Follows the links backwards from their receiving ends: ModifyCurve to CurveSource,
		// CurveSource to BlendBoneByChannel, then the root to ModifyCurve. These are pointer
		// comparisons, so the links must lead to the very nodes found in the loaded graph.
		EXPECT_EQ(LinkedFrom(LoadedModify, TEXT("SourcePose")), LoadedSource);
		EXPECT_EQ(LinkedFrom(LoadedSource, TEXT("SourcePose")), LoadedChannels);
		EXPECT_EQ(LinkedFrom(FindTestNode<UAnimGraphNode_Root>(Graph), TEXT("Result")), LoadedModify);
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Reloaded)), "");
	}
}
