/*
 * Tests for a set of animation graph nodes, run on a fresh Animation Blueprint that the fixture
 * makes before a test and unloads after it. One test feeds node text in and compares what is
 * written back, and another places nodes from the action database and checks their titles,
 * categories, tooltips and pins. The rest wire nodes together, compile, remove a pose, or save and
 * reload. Two of them share BuildChain, which fills the fixture's node pointers, so those pointers
 * mean something only after it has run. Most checks turn a node's pins, title or compile messages
 * into text and compare whole strings, so wording and order count.
 */
#include "AnimGraphNode_ApplyLimits.h"
#include "AnimGraphNode_BoneDrivenController.h"
#include "AnimGraphNode_ComponentToLocalSpace.h"
#include "AnimGraphNode_CopyBoneDelta.h"
#include "AnimGraphNode_HandIKRetargeting.h"
#include "AnimGraphNode_IdentityPose.h"
#include "AnimGraphNode_LocalRefPose.h"
#include "AnimGraphNode_LocalToComponentSpace.h"
#include "AnimGraphNode_MultiWayBlend.h"
#include "AnimGraphNode_RandomPlayer.h"
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_RotationMultiplier.h"
#include "AnimGraphNode_ScaleChainLength.h"
#include "AnimGraphNode_SpringBone.h"
#include "AnimGraphNode_TwistCorrectiveNode.h"
#include "AnimPinRecords.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimSequence.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "Curves/CurveFloat.h"
#include "EditorModules.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

// Blend Multi, Additive Identity Pose, Scale Chain Length and the further bone controls (Apply a Percentage of
// Rotation, Copy Bone Delta, Spring controller, Hand IK Retargeting, Bone Driven Controller, Apply Limits, Twist
// Corrective Node): pasted from the editor's text and written back, placed from the palette, compiled and saved.
namespace FurtherAnimGraphNodes
{
	using NodeTextTest::DescribePins;
	using NodeTextTest::Link;
	using NodeTextTest::LinkedFrom;

	using namespace AnimPinRecords;

	// Pin type text for a vector, used by the TargetLocation pin of the Scale Chain Length paste
	// case.
	const FString VectorType = StructPinType(TEXT("/Script/CoreUObject.Vector"));

	/** The unlinked pose link a pose input holds as its default. */
	const FString PoseLinkDefault = Default(UnlinkedPose, UnlinkedPose);

	// Gives gtest a std::string it can compare and print. The pointer from TCHAR_TO_UTF8 lives
	// only until the end of its statement, so the text is copied out before returning.
	std::string Utf8(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}




	/** An Animation Blueprint whose anim graph receives the nodes. */
	class FurtherAnimGraphNodesTest : public testing::Test
	{
	protected:
		// The modules are loaded before any blueprint or node is made. A failed assertion here is
		// fatal, so gtest skips the test body and goes on to TearDown.
		void SetUp() override
		{
			LoadEditorModules();
			Blueprint = MakeTestBlueprint(TEXT("/Game/ABP_FurtherNodes"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
			ASSERT_NE(Blueprint, nullptr);
			// The tests take the first function graph as the anim graph; BuildChain also expects
			// to find the output node in it.
			AnimGraph = Blueprint->FunctionGraphs[0];
			// The sequence lives in a package of its own, which gives it the path
			// /Game/A_Idle.A_Idle. The Random Sequence Player paste case names that path in its
			// text, so the object has to exist before the paste.
			Idle = NewObject<UAnimSequence>(CreatePackage(TEXT("/Game/A_Idle")), TEXT("A_Idle"), RF_Public | RF_Standalone);
		}

		// Runs while Project is still alive, since members are destroyed only after TearDown. The
		// names must match the packages the tests create; /Game/C_Drive is made by the save test
		// alone but is named here for all of them.
		void TearDown() override
		{
			UnloadTestPackage(TEXT("/Game/ABP_FurtherNodes"));
			UnloadTestPackage(TEXT("/Game/C_Drive"));
			UnloadTestPackage(TEXT("/Game/A_Idle"));
		}

		/** Pastes the text (one node) into the anim graph, with no warning; the node, or null when the paste did not make one. */
		/**
		 * The chain most tests compile: the local reference pose scaled by Scale Chain Length and the additive identity
		 * pose blended by Blend Multi, taken to component space, through every bone control here, and back to the output.
		 */
		void BuildChain()
		{
			// Nodes that tests adjust later are kept in the fixture's fields; the three conversion
			// and reference nodes further down are needed only for their links and stay local.
			ScaleChain = AddTestNode<UAnimGraphNode_ScaleChainLength>(AnimGraph);
			Identity = AddTestNode<UAnimGraphNode_IdentityPose>(AnimGraph);
			Blend = AddTestNode<UAnimGraphNode_MultiWayBlend>(AnimGraph);
			RotationMultiplier = AddTestNode<UAnimGraphNode_RotationMultiplier>(AnimGraph);
			CopyBoneDelta = AddTestNode<UAnimGraphNode_CopyBoneDelta>(AnimGraph);
			SpringBone = AddTestNode<UAnimGraphNode_SpringBone>(AnimGraph);
			HandIK = AddTestNode<UAnimGraphNode_HandIKRetargeting>(AnimGraph);
			BoneDriven = AddTestNode<UAnimGraphNode_BoneDrivenController>(AnimGraph);
			ApplyLimits = AddTestNode<UAnimGraphNode_ApplyLimits>(AnimGraph);
			Twist = AddTestNode<UAnimGraphNode_TwistCorrectiveNode>(AnimGraph);
			UEdGraphNode* Reference = AddTestNode<UAnimGraphNode_LocalRefPose>(AnimGraph);
			UEdGraphNode* ToComponent = AddTestNode<UAnimGraphNode_LocalToComponentSpace>(AnimGraph);
			UEdGraphNode* ToLocal = AddTestNode<UAnimGraphNode_ComponentToLocalSpace>(AnimGraph);
			// Blend Multi gets two inputs here: the scaled reference pose as Poses_0 and the
			// identity pose as Poses_1. The save test checks both links again after loading.
			Link(Reference, TEXT("Pose"), ScaleChain, TEXT("InputPose"));
			Link(ScaleChain, TEXT("Pose"), Blend, TEXT("Poses_0"));
			Link(Identity, TEXT("Pose"), Blend, TEXT("Poses_1"));
			Link(Blend, TEXT("Pose"), ToComponent, TEXT("LocalPose"));
			// The first control is linked outside the loop because its source pin is called
			// ComponentPose, while the controls pass their result on through a pin called Pose.
			Link(ToComponent, TEXT("ComponentPose"), RotationMultiplier, TEXT("ComponentPose"));
			// The order of this array is the order of the chain. The save test spells out the
			// neighbours of the Spring controller, Copy Bone Delta before it and Hand IK
			// Retargeting after it, so moving an entry changes that expected text.
			UEdGraphNode* const Controls[] = {RotationMultiplier, CopyBoneDelta, SpringBone, HandIK, BoneDriven, ApplyLimits, Twist};
			// Starts at 1 because each step links the previous entry to the current one. With
			// seven controls, Index 1 joins RotationMultiplier to CopyBoneDelta and Index 6 joins
			// ApplyLimits to Twist, which makes six links.
			for (int32 Index = 1; Index < static_cast<int32>(UE_ARRAY_COUNT(Controls)); ++Index)
			{
				Link(Controls[Index - 1], TEXT("Pose"), Controls[Index], TEXT("ComponentPose"));
			}
			Link(Twist, TEXT("Pose"), ToLocal, TEXT("ComponentPose"));
			// The output node is looked up rather than added, since the blueprint's anim graph
			// already holds one.
			Link(ToLocal, TEXT("Pose"), FindTestNode<UAnimGraphNode_Root>(AnimGraph), TEXT("Result"));
		}

		// Declared first, so it is constructed before the other members and destroyed after them.
		FScopedTestProject Project;
		UBlueprint* Blueprint = nullptr;
		UEdGraph* AnimGraph = nullptr;
		// From here to Twist the pointers are null until BuildChain sets them. A test that does
		// not call it has to add its own nodes, as the Blend Multi pose test does.
		UAnimGraphNode_ScaleChainLength* ScaleChain = nullptr;
		UAnimGraphNode_IdentityPose* Identity = nullptr;
		UAnimGraphNode_MultiWayBlend* Blend = nullptr;
		UAnimGraphNode_RotationMultiplier* RotationMultiplier = nullptr;
		UAnimGraphNode_CopyBoneDelta* CopyBoneDelta = nullptr;
		UAnimGraphNode_SpringBone* SpringBone = nullptr;
		UAnimGraphNode_HandIKRetargeting* HandIK = nullptr;
		UAnimGraphNode_BoneDrivenController* BoneDriven = nullptr;
		UAnimGraphNode_ApplyLimits* ApplyLimits = nullptr;
		UAnimGraphNode_TwistCorrectiveNode* Twist = nullptr;
		UAnimSequence* Idle = nullptr;
	};

	// For each case the test assembles the text of one node, pastes it, then hands the same text
	// over as the expected result of writing the node back, together with its two titles.
	TEST_F(FurtherAnimGraphNodesTest, EachNodePastesFromTheEditorsTextAndWritesItBack)
	{
		const struct
		{
			const TCHAR* ClassName;
			// The complete Node=(...) line without indent or line end. It may be empty, as for
			// Additive Identity Pose, and then no such line goes into the text.
			FString Settings;
			// Pin records in the order the node is expected to have them. A setting that is also a
			// visible pin appears in both places: Multiplier is 0.500000 in the settings of the
			// rotation case and again as its pin's default, so the two need to be kept in step.
			FString Pins;
			// The one-line title. Where the full title puts its parts on separate lines, this one
			// joins them with " - ", as in "Spring controller - Bone: tail_03".
			const TCHAR* ListTitle;
			// Titles depend on the settings. The Bone Driven case has bUseRange on and a
			// Multiplier of 2.5, hence "remap(upperarm_l.rotateY) * 2.5"; the save test sets a
			// curve instead and expects "curve(...)".
			const TCHAR* FullTitle;
		} Cases[] = {
			{TEXT("AnimGraphNode_MultiWayBlend"),
				TEXT("Node=(Poses=((),(),()),DesiredAlphas=(0.500000,0.250000,0.000000),AlphaScaleBias=(Scale=2.000000),bAdditiveNode=True,"
					 "bNormalizeAlpha=False)"),
				InputPin(TEXT("10000000000000000000000000000001"), TEXT("Poses_0"), TEXT("Poses 0"), PoseType)
					+ InputPin(TEXT("10000000000000000000000000000002"), TEXT("Poses_1"), TEXT("Poses 1"), PoseType)
					+ InputPin(TEXT("10000000000000000000000000000003"), TEXT("Poses_2"), TEXT("Poses 2"), PoseType)
					+ InputPin(TEXT("10000000000000000000000000000004"), TEXT("DesiredAlphas_0"), TEXT("Desired Alphas 0"), FloatType, Default(TEXT("0.500000"), TEXT("0.0")))
					+ InputPin(TEXT("10000000000000000000000000000005"), TEXT("DesiredAlphas_1"), TEXT("Desired Alphas 1"), FloatType, Default(TEXT("0.250000"), TEXT("0.0")))
					+ InputPin(TEXT("10000000000000000000000000000006"), TEXT("DesiredAlphas_2"), TEXT("Desired Alphas 2"), FloatType, Default(TEXT("0.0"), TEXT("0.0")))
					+ PoseOutput(TEXT("10000000000000000000000000000007"), PoseType),
				TEXT("Blend Multi"), TEXT("Blend Multi")},
			{TEXT("AnimGraphNode_RandomPlayer"),
				TEXT("Node=(Entries=((Sequence=\"/Script/Engine.AnimSequence'/Game/A_Idle.A_Idle'\",ChanceToPlay=2.000000,MaxLoopCount=3,BlendIn=(BlendTime=0.500000,"
					 "BlendOption=Cubic)),(MinPlayRate=0.800000)),bIgnoreForRelevancyTest=True,bShuffleMode=True)"),
				PoseOutput(TEXT("B0000000000000000000000000000001"), PoseType), TEXT("Random Sequence Player"), TEXT("Random Sequence Player")},
			{TEXT("AnimGraphNode_IdentityPose"), FString(), PoseOutput(TEXT("20000000000000000000000000000001"), PoseType), TEXT("Additive Identity Pose"),
				TEXT("Additive Identity Pose")},
			{TEXT("AnimGraphNode_ScaleChainLength"),
				TEXT("Node=(ChainStartBone=(BoneName=\"spine_01\"),ChainEndBone=(BoneName=\"head\"),TargetLocation=(X=0.000000,Y=10.000000,Z=150.000000),Alpha=0.500000,"
					 "AlphaScaleBias=(Bias=0.100000),ChainInitialLength=Distance)"),
				InputPin(TEXT("30000000000000000000000000000001"), TEXT("InputPose"), TEXT("Input Pose"), PoseType, PoseLinkDefault)
					+ InputPin(TEXT("30000000000000000000000000000002"), TEXT("TargetLocation"), TEXT("Target Location"), VectorType,
						Default(TEXT("0.000000,10.000000,150.000000"), TEXT("0.000000,0.000000,0.000000")))
					+ InputPin(TEXT("30000000000000000000000000000003"), TEXT("Alpha"), TEXT("Alpha"), FloatType, Default(TEXT("0.500000"), TEXT("1.000000")))
					+ PoseOutput(TEXT("30000000000000000000000000000004"), PoseType),
				TEXT("Scale Chain Length"), TEXT("Scale Chain Length")},
			{TEXT("AnimGraphNode_RotationMultiplier"),
				TEXT("Node=(TargetBone=(BoneName=\"twist_01_l\"),SourceBone=(BoneName=\"hand_l\"),Multiplier=0.500000,RotationAxisToRefer=BA_Y,bIsAdditive=True)"),
				ControlPins(TEXT("4"), InputPin(TEXT("40000000000000000000000000000000"), TEXT("Multiplier"), TEXT("Multiplier"), FloatType,
										  Default(TEXT("0.500000"), TEXT("0.000000")))),
				TEXT("Apply a Percentage of Rotation - Bone: twist_01_l"), TEXT("Apply a Percentage of Rotation\nBone: twist_01_l")},
			{TEXT("AnimGraphNode_CopyBoneDelta"),
				TEXT("Node=(SourceBone=(BoneName=\"ik_hand_root\"),TargetBone=(BoneName=\"ik_hand_gun\"),bCopyTranslation=True,CopyMode=Copy,RotationMultiplier=0.500000,"
					 "Alpha=0.750000)"),
				ControlPins(TEXT("5"),
					InputPin(TEXT("50000000000000000000000000000000"), TEXT("bCopyTranslation"), TEXT("Copy Translation"), BoolType, Default(TEXT("True"), TEXT("False")))
						+ InputPin(TEXT("5A000000000000000000000000000000"), TEXT("bCopyRotation"), TEXT("Copy Rotation"), BoolType, Default(TEXT("False"), TEXT("False")))
						+ InputPin(TEXT("5B000000000000000000000000000000"), TEXT("bCopyScale"), TEXT("Copy Scale"), BoolType, Default(TEXT("False"), TEXT("False"))),
					TEXT("0.750000")),
				TEXT("Copy Bone Delta - Source Bone: ik_hand_root - Target Bone: ik_hand_gun"), TEXT("Copy Bone Delta\nSource Bone: ik_hand_root\nTarget Bone: ik_hand_gun")},
			{TEXT("AnimGraphNode_SpringBone"),
				TEXT("Node=(SpringBone=(BoneName=\"tail_03\"),MaxDisplacement=5.000000,SpringStiffness=80.000000,SpringDamping=2.500000,ErrorResetThresh=128.000000,"
					 "bLimitDisplacement=True,bTranslateZ=False,bRotateX=True)"),
				ControlPins(TEXT("6"), FString()), TEXT("Spring controller - Bone: tail_03"), TEXT("Spring controller\nBone: tail_03")},
			{TEXT("AnimGraphNode_HandIKRetargeting"),
				TEXT("Node=(RightHandFK=(BoneName=\"hand_r\"),LeftHandFK=(BoneName=\"hand_l\"),RightHandIK=(BoneName=\"ik_hand_r\"),LeftHandIK=(BoneName=\"ik_hand_l\"),"
					 "IKBonesToMove=((BoneName=\"ik_hand_root\"),(BoneName=\"ik_hand_gun\")),PerAxisAlpha=(X=1.000000,Y=0.000000,Z=1.000000),HandFKWeight=1.000000)"),
				ControlPins(TEXT("7"), InputPin(TEXT("70000000000000000000000000000000"), TEXT("HandFKWeight"), TEXT("Hand FKWeight"), FloatType,
										  Default(TEXT("1.000000"), TEXT("0.500000")))),
				TEXT("Hand IK Retargeting"), TEXT("Hand IK Retargeting")},
			{TEXT("AnimGraphNode_BoneDrivenController"),
				TEXT("Node=(SourceBone=(BoneName=\"upperarm_l\"),Multiplier=2.500000,RangeMin=-2.000000,RangeMax=2.000000,RemappedMin=-1.000000,RemappedMax=0.500000,"
					 "ParameterName=\"Flex\",TargetBone=(BoneName=\"bicep_l\"),ModificationMode=ReplaceComponent,SourceComponent=RotationY,bUseRange=True,"
					 "bAffectTargetScaleX=True)"),
				ControlPins(TEXT("8"), FString()), TEXT("bicep_l.scaleX = remap(upperarm_l.rotateY) * 2.5 - Bone Driven Controller"),
				TEXT("bicep_l.scaleX = remap(upperarm_l.rotateY) * 2.5\nBone Driven Controller")},
			{TEXT("AnimGraphNode_ApplyLimits"),
				TEXT("Node=(AngularRangeLimits=((LimitMin=(X=-45.000000,Y=-180.000000,Z=-180.000000),Bone=(BoneName=\"neck_01\")),(LimitMax=(X=180.000000,Y=30.000000,"
					 "Z=180.000000),Bone=(BoneName=\"head\"))),AngularOffsets=((X=0.000000,Y=0.000000,Z=0.000000),(X=0.000000,Y=5.000000,Z=0.000000)))"),
				ControlPins(TEXT("9"), FString()), TEXT("Apply Limits"), TEXT("Apply Limits")},
			{TEXT("AnimGraphNode_TwistCorrectiveNode"),
				TEXT("Node=(BaseFrame=(Bone=(BoneName=\"upperarm_r\"),Axis=(Axis=(X=0.000000,Y=1.000000,Z=0.000000))),TwistFrame=(Bone=(BoneName=\"lowerarm_r\"),"
					 "Axis=(bInLocalSpace=False)),TwistPlaneNormalAxis=(Axis=(X=0.000000,Y=0.000000,Z=1.000000)),RangeMax=60.000000,RemappedMax=0.800000,"
					 "CurveName=\"Elbow_Twist\")"),
				ControlPins(TEXT("A"), FString()), TEXT("Twist Elbow_Twist = upperarm_r:lowerarm_r "), TEXT("Twist Elbow_Twist = upperarm_r:lowerarm_r ")},
		};
		for (const auto& Case : Cases)
		{
			// Adds the class name to any failure below, which would otherwise point at the same
			// source line for all cases.
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.ClassName));
			FString Text = FString::Printf(TEXT("Begin Object Class=/Script/AnimGraph.%s Name=\"%s_0\"\n"), Case.ClassName, Case.ClassName);
			// Skips the line altogether when there are no settings, because a blank indented line
			// would become part of the text that the written-back result is compared with.
			Text += Case.Settings.IsEmpty() ? FString() : TEXT("   ") + Case.Settings + TEXT("\n");
			Text += TEXT("   NodeGuid=0123456789ABCDEF0123456789ABCDEF\n") + Case.Pins + TEXT("End Object\n");
			UEdGraphNode* Node = PasteOne(AnimGraph, Text);
			// A failed paste ends the whole test, not just this case, as the next line
			// dereferences the node.
			ASSERT_NE(Node, nullptr);
			ExpectWrittenBackAsPasted(*Node, Case.ClassName, Text, Case.ListTitle, Case.FullTitle);
			// Removes the node so that the next case pastes into a graph without it; all cases use
			// the same NodeGuid.
			Node->DestroyNode();
		}
	}
}

namespace FurtherAnimGraphNodes
{
	// For each class the test finds its spawner in the action database, checks the menu texts,
	// then invokes the spawner and checks the node it places with nothing configured.
	TEST_F(FurtherAnimGraphNodesTest, ThePaletteOffersEachNodeWithTheEditorsTitleCategoryTooltipAndPins)
	{
		// A skeletal control's own pins come after its base's pose input and alphas, as its members lie after theirs.
		const FString ControlInputsShown = TEXT("in ComponentPose: struct ComponentSpacePoseLink = (LinkID=-1,SourceLinkID=-1)\nin bAlphaBoolEnabled: bool = True (hidden)\n"
												"in Alpha: real/float = 1.000000\nin AlphaCurveName: name (hidden)\n");
		// Kept apart from the inputs so that a control's own pins can be put between the two.
		// ControlInputsShown ends with a line break for the same reason: Hand IK Retargeting adds
		// its HandFKWeight line right after it and then this one.
		const FString ControlOutputShown = TEXT("out Pose: struct ComponentSpacePoseLink");
		// For the controls that show no pin of their own when first placed, such as Spring
		// controller and Apply Limits.
		const FString ControlPinsShown = ControlInputsShown + ControlOutputShown;
		const struct
		{
			// Serves both as the key into the action database and as the class the placed node
			// must have.
			UClass* NodeClass;
			// Expected twice, as the menu entry's name and as the list title of the placed node.
			const TCHAR* MenuName;
			// With nothing set, bone names read "None" and missing components "(none)", so an
			// unset Bone Driven Controller is titled "None.(none) = None.(none)".
			const TCHAR* FullTitle;
			const TCHAR* Category;
			const TCHAR* Tooltip;
			FString Pins;
		} Cases[] = {
			{UAnimGraphNode_MultiWayBlend::StaticClass(), TEXT("Blend Multi"), TEXT("Blend Multi"), TEXT("Animation|Blends"), TEXT("Blend multiple poses together by Alpha"),
				TEXT("in Poses_0: struct PoseLink\nin Poses_1: struct PoseLink\nin DesiredAlphas_0: real/float = 0.000000\nin DesiredAlphas_1: real/float = 0.000000\n"
					 "out Pose: struct PoseLink")},
			{UAnimGraphNode_RandomPlayer::StaticClass(), TEXT("Random Sequence Player"), TEXT("Random Sequence Player"), TEXT("Animation|Sequences"),
				TEXT("Plays sequences picked from a provided list in random orders."), TEXT("out Pose: struct PoseLink")},
			{UAnimGraphNode_IdentityPose::StaticClass(), TEXT("Additive Identity Pose"), TEXT("Additive Identity Pose"), TEXT("Animation|Poses"), TEXT("Returns identity pose."),
				TEXT("out Pose: struct PoseLink")},
			{UAnimGraphNode_ScaleChainLength::StaticClass(), TEXT("Scale Chain Length"), TEXT("Scale Chain Length"), TEXT("Animation|Misc."),
				TEXT("Scales a bone chain based on distance from StartBone to TargetLocation"),
				TEXT("in InputPose: struct PoseLink = (LinkID=-1,SourceLinkID=-1)\nin TargetLocation: struct Vector = 0.000000,0.000000,0.000000\n"
					 "in Alpha: real/float = 1.000000\nout Pose: struct PoseLink")},
			{UAnimGraphNode_RotationMultiplier::StaticClass(), TEXT("Apply a Percentage of Rotation"), TEXT("Apply a Percentage of Rotation\nBone: None"),
				TEXT("Animation|Skeletal Controls"),
				TEXT("The Apply a Percentage of Rotation control drives the Rotation of a target bone at some specified percentage of the Rotation of another bone within the "
					 "Skeleton."),
				ControlInputsShown + TEXT("in Multiplier: real/float = 0.000000\n") + ControlOutputShown},
			{UAnimGraphNode_CopyBoneDelta::StaticClass(), TEXT("Copy Bone Delta"), TEXT("Copy Bone Delta\nSource Bone: None\nTarget Bone: None"),
				TEXT("Animation|Skeletal Controls"),
				TEXT("This node accumulates or copies the transform of the source bone relative to it's ref pose position. Whereas the copy bone node will copy the "
					 "absolute position"),
				ControlInputsShown + TEXT("in bCopyTranslation: bool = False\nin bCopyRotation: bool = False\nin bCopyScale: bool = False\n") + ControlOutputShown},
			{UAnimGraphNode_SpringBone::StaticClass(), TEXT("Spring controller"), TEXT("Spring controller\nBone: None"), TEXT("Animation|Skeletal Controls"),
				TEXT("The Spring Controller applies a spring solver that can be used to limit how far a bone can stretch from its reference pose position and apply a "
					 "force in the opposite direction."),
				ControlPinsShown},
			{UAnimGraphNode_HandIKRetargeting::StaticClass(), TEXT("Hand IK Retargeting"), TEXT("Hand IK Retargeting"), TEXT("Animation|Skeletal Controls"),
				TEXT("Handle re-targeting of IK Bone chain. Moves IK bone chain to meet FK hand bones, based on HandFKWeight (to favor either side). (0 = favor left "
					 "hand, 1 = favor right hand, 0.5 = equal weight)."),
				ControlInputsShown + TEXT("in HandFKWeight: real/float = 0.500000\n") + ControlOutputShown},
			{UAnimGraphNode_BoneDrivenController::StaticClass(), TEXT("Bone Driven Controller"), TEXT("None.(none) = None.(none)\nBone Driven Controller"),
				TEXT("Animation|Skeletal Controls"), TEXT("Drives the transform of a bone or morph target using the transform of another bone"), ControlPinsShown},
			{UAnimGraphNode_ApplyLimits::StaticClass(), TEXT("Apply Limits"), TEXT("Apply Limits"), TEXT("Animation|Skeletal Controls"), TEXT("Apply Limits."), ControlPinsShown},
			{UAnimGraphNode_TwistCorrectiveNode::StaticClass(), TEXT("Twist Corrective Node"), TEXT("Twist None = None:None "), TEXT("Animation|Skeletal Controls"),
				TEXT("Drives curve value (of usually morph target) using the transform of delta angle between base and twist frame to the direction of twist plane. "),
				ControlPinsShown},
		};
		// The database lists the engine's macro libraries the registry knows when first built, as the menu tests expect.
		IAssetRegistry::GetChecked().SearchAllAssets(true);
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.MenuName));
			TArray<UBlueprintNodeSpawner*> Found;
			// FindRef yields an empty list when the class has no entry, so a node missing from the
			// palette shows up as a count of 0 in the assertion below.
			for (UBlueprintNodeSpawner* Spawner : FBlueprintActionDatabase::Get().GetAllActions().FindRef(FObjectKey(Case.NodeClass)))
			{
				Found.Add(Spawner);
			}
			// Fatal because Found[0] is read next. A count of 0 means the node is not offered and
			// 2 or more that it is offered more than once.
			ASSERT_EQ(Found.Num(), 1) << "offered once";
			// These texts come from the spawner alone, before any node is placed in the graph.
			const FBlueprintActionUiSpec& Spec = Found[0]->PrimeDefaultUiSpec();
			EXPECT_EQ(Utf8(Spec.MenuName.ToString()), Utf8(Case.MenuName));
			EXPECT_EQ(Utf8(Spec.Category.ToString()), Utf8(Case.Category));
			EXPECT_EQ(Utf8(Spec.Tooltip.ToString()), Utf8(Case.Tooltip));
			EXPECT_EQ(Utf8(Spec.Keywords.ToString()), "");
			// Places the node at the origin with no bindings. Placed nodes stay in the graph for
			// the remaining cases, which is harmless to the checks because they look only at the
			// node just placed and nothing is compiled.
			const UEdGraphNode* Placed = Found[0]->Invoke(AnimGraph, {}, FVector2D::ZeroVector);
			ASSERT_NE(Placed, nullptr);
			EXPECT_EQ(Placed->GetClass(), Case.NodeClass);
			EXPECT_EQ(Utf8(Placed->GetNodeTitle(ENodeTitleType::ListView).ToString()), Utf8(Case.MenuName)) << "the list title names no bone while none is set";
			EXPECT_EQ(Utf8(Placed->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), Utf8(Case.FullTitle));
			// The pins are compared as one text, so a change in their order, type, default or
			// hidden mark fails the case.
			EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Placed)), Utf8(Case.Pins));
		}
	}

	// Compiles the same chain four times, changing settings in between, and compares the complete
	// message text each time. An empty string stands for a compile with no messages.
	TEST_F(FurtherAnimGraphNodesTest, AWiredGraphOfTheNodesCompilesWithTheEditorsWarningsAndCleanOnceSet)
	{
		BuildChain();
		// With nothing configured, only the Bone Driven Controller and the Twist Corrective Node
		// report anything. The other controls also have no bone set, and the exact comparison
		// requires them to stay silent.
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)),
			"Bone Driven Controller  - You must pick a source bone as the Driver joint\n"
			"Bone Driven Controller  - You must pick a source component on the Driver joint\n"
			"Bone Driven Controller  - You must pick a target bone as the Driven joint\n"
			"Bone Driven Controller  - You must pick one or more target components on the Driven joint\n"
			"Twist Corrective Node  has missing Curve Name.");

		// The next three settings answer three of the five messages: source bone, source component
		// and curve name. The two about the driven side are left for the destination mode.
		BoneDriven->Node.SourceBone.BoneName = TEXT("upperarm_l");
		BoneDriven->Node.SourceComponent = EComponentType::RotationX;
		Twist->Node.CurveName = TEXT("Elbow_Twist");
		// A controller that drives a morph target needs no driven bone.
		BoneDriven->Node.DestinationMode = EDrivenDestinationMode::MorphTarget;
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "");
		// Going back to a bone destination makes the driven side count again. With the target bone
		// named but no component flag set, exactly one of the two earlier messages returns, now
		// led by a title built from the bones that are set.
		BoneDriven->Node.DestinationMode = EDrivenDestinationMode::Bone;
		BoneDriven->Node.TargetBone.BoneName = TEXT("bicep_l");
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "bicep_l.(none) = upperarm_l.rotateX - Bone Driven Controller  - You must pick one or more target components on the Driven joint")
			<< "a driven bone with no component to drive";
		// One component flag is enough to satisfy the check; the others can stay off.
		BoneDriven->Node.bAffectTargetRotationZ = true;
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "");
		// The status has a separate value for a compile that left warnings, so this confirms the
		// last result beyond the empty text.
		EXPECT_EQ(Blueprint->Status, BS_UpToDate);
	}
}

namespace FurtherAnimGraphNodes
{
	// Grows a Blend Multi to three poses, removes the middle one and checks that pins, links and
	// the node's arrays all close the gap together.
	TEST_F(FurtherAnimGraphNodesTest, PosesAddedToAndTakenOutOfABlendMultiKeepTheirLinksAndAlphas)
	{
		UAnimGraphNode_MultiWayBlend* Multi = AddTestNode<UAnimGraphNode_MultiWayBlend>(AnimGraph);
		// A new node has two poses, as the palette test shows, so this call is what makes Poses_2
		// and DesiredAlphas_2 available below.
		Multi->AddPinToBlendNode();
		// Second and Third count from one while pins count from zero: Second feeds Poses_1 and
		// Third feeds Poses_2.
		UEdGraphNode* Second = AddTestNode<UAnimGraphNode_LocalRefPose>(AnimGraph);
		UEdGraphNode* Third = AddTestNode<UAnimGraphNode_IdentityPose>(AnimGraph);
		Link(Second, TEXT("Pose"), Multi, TEXT("Poses_1"));
		Link(Third, TEXT("Pose"), Multi, TEXT("Poses_2"));
		Multi->FindPinChecked(TEXT("DesiredAlphas_2"))->DefaultValue = TEXT("0.700000");

		// The second pose goes with its link; the third takes its place, link and alpha along.
		Multi->RemovePinFromBlendNode(Multi->FindPinChecked(TEXT("Poses_1")));
		// Traced for three poses with index 1 removed: Poses_0 stays unlinked at 0.0, and the old
		// Poses_2 becomes Poses_1, still linked to Third and with its 0.700000 now on
		// DesiredAlphas_1. No pin with index 2 may remain.
		EXPECT_EQ(Utf8(DescribePins(Multi)), Utf8(FString::Printf(TEXT("in Poses_0 'Poses 0', in Poses_1 'Poses 1' -> %s.Pose, in DesiredAlphas_0 'Desired Alphas 0'=0.0, "
																		"in DesiredAlphas_1 'Desired Alphas 1'=0.700000, out Pose 'Pose'"),
												  *Third->GetName())));
		// The link must be gone from the other end too; otherwise Second would still point to a
		// pin that was removed.
		EXPECT_TRUE(Second->FindPinChecked(TEXT("Pose"), EGPD_Output)->LinkedTo.IsEmpty());
		// Poses and DesiredAlphas run in parallel by index, so both have to shrink from 3 to 2.
		EXPECT_EQ(Multi->Node.Poses.Num(), 2);
		EXPECT_EQ(Multi->Node.DesiredAlphas.Num(), 2);
	}

	// Configures the chain, records a text description of all its nodes, saves and reloads, and
	// compares. Settings that neither a title nor a pin shows are then read from the loaded nodes
	// directly.
	TEST_F(FurtherAnimGraphNodesTest, AnAnimBlueprintKeepsTheNodesTheirSettingsPinsAndLinksThroughASave)
	{
		BuildChain();
		// Adds Poses_2, which the Random Sequence Player is linked to below.
		Blend->AddPinToBlendNode();
		Blend->FindPinChecked(TEXT("DesiredAlphas_1"))->DefaultValue = TEXT("0.250000");
		UAnimGraphNode_RandomPlayer* Random = AddTestNode<UAnimGraphNode_RandomPlayer>(AnimGraph);
		// Entry 0 is left untouched and entry 1 is filled in, so the reload can be checked for
		// both a default entry and a changed one.
		Random->Node.Entries.AddDefaulted(2);
		Random->Node.Entries[1].Sequence = Idle;
		// Differs from the default blend time of 0.2 that entry 0 keeps, so a value lost in saving
		// could not pass unnoticed.
		Random->Node.Entries[1].BlendIn = FAlphaBlend(0.4f);
		Random->Node.bShuffleMode = true;
		Link(Random, TEXT("Pose"), Blend, TEXT("Poses_2"));
		Blend->Node.bNormalizeAlpha = false;
		ScaleChain->Node.ChainStartBone.BoneName = TEXT("spine_01");
		ScaleChain->Node.ChainInitialLength = EScaleChainInitialLength::ChainLength;
		RotationMultiplier->Node.TargetBone.BoneName = TEXT("twist_01_l");
		RotationMultiplier->Node.RotationAxisToRefer = BA_Z;
		// Multiplier is a visible pin, so its value is written to the pin and not to the Node
		// struct. The recorded descriptions include pin defaults and cover it after the reload.
		RotationMultiplier->FindPinChecked(TEXT("Multiplier"))->DefaultValue = TEXT("0.500000");
		CopyBoneDelta->Node.CopyMode = CopyBoneDeltaMode::Copy;
		CopyBoneDelta->Node.SourceBone.BoneName = TEXT("ik_hand_root");
		// A pin hidden by default, shown by the user, keeps its value through the save.
		SpringBone->Node.SpringBone.BoneName = TEXT("tail_03");
		SpringBone->Node.bRotateY = true;
		// FindByPredicate returns null when no entry matches, so this relies on the node listing
		// SpringStiffness among its optional pins.
		SpringBone->ShowPinForProperties.FindByPredicate([](const FOptionalPinFromProperty& Entry) { return Entry.PropertyName == TEXT("SpringStiffness"); })->bShowPin = true;
		// Setting bShowPin only marks the property. The pin exists once the node has been
		// reconstructed, which has to happen before FindPinChecked asks for it.
		SpringBone->ReconstructNode();
		SpringBone->FindPinChecked(TEXT("SpringStiffness"))->DefaultValue = TEXT("75.000000");
		HandIK->Node.IKBonesToMove = {FBoneReference(TEXT("ik_hand_gun"))};
		BoneDriven->Node.SourceBone.BoneName = TEXT("upperarm_l");
		// A source component of Scale appears in the title as "scaleMax".
		BoneDriven->Node.SourceComponent = EComponentType::Scale;
		BoneDriven->Node.TargetBone.BoneName = TEXT("bicep_l");
		// Two target components are switched on, which is why the title checked below says
		// "bicep_l.multiple" and does not name one of them.
		BoneDriven->Node.bAffectTargetTranslationX = true;
		BoneDriven->Node.bAffectTargetScaleY = true;
		// The curve has its own package, so the blueprint refers to it by path and the reload has
		// to resolve /Game/C_Drive.C_Drive. With a curve set, the title reads "curve(...)".
		BoneDriven->Node.DrivingCurve = NewObject<UCurveFloat>(CreatePackage(TEXT("/Game/C_Drive")), TEXT("C_Drive"), RF_Public | RF_Standalone);
		// Each limit added gets its offset; shown, the offsets are a pin each.
		ApplyLimits->Node.AngularRangeLimits.SetNum(2);
		ApplyLimits->Node.AngularRangeLimits[1].Bone.BoneName = TEXT("head");
		// Resizing the array directly does not notify the node, so the change event is sent by
		// hand, naming the property that changed. The assertion after it checks that
		// AngularOffsets has followed to 2 entries.
		FPropertyChangedEvent LimitsChanged(FAnimNode_ApplyLimits::StaticStruct()->FindPropertyByName(TEXT("AngularRangeLimits")));
		ApplyLimits->PostEditChangeProperty(LimitsChanged);
		ASSERT_EQ(ApplyLimits->Node.AngularOffsets.Num(), 2);
		ApplyLimits->ShowPinForProperties.FindByPredicate([](const FOptionalPinFromProperty& Entry) { return Entry.PropertyName == TEXT("AngularOffsets"); })->bShowPin = true;
		// Rebuilds the pins now that the offsets are shown. An array gets one pin per element,
		// named by index, so two offsets give AngularOffsets_0 and AngularOffsets_1; resizing must
		// therefore come first.
		ApplyLimits->ReconstructNode();
		ApplyLimits->FindPinChecked(TEXT("AngularOffsets_1"))->DefaultValue = TEXT("0.000000,15.000000,0.000000");
		Twist->Node.CurveName = TEXT("Elbow_Twist");
		Twist->Node.TwistFrame.Bone.BoneName = TEXT("lowerarm_r");
		Twist->Node.TwistPlaneNormalAxis.bInLocalSpace = false;
		// The graph must compile without messages before it is recorded, so that any message from
		// the reloaded blueprint at the end can be put down to the save.
		ASSERT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "");

		// Maps each node's name to its full title and pins. Names are the key because they can be
		// matched after the reload, when the nodes are different objects; links are also described
		// by node name. The lambda is called at once so that the map can be const.
		const TMap<FString, FString> Described = [this]()
		{
			TMap<FString, FString> Result;
			for (const UEdGraphNode* Node : AnimGraph->Nodes)
			{
				Result.Add(Node->GetName(), Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString() + TEXT(": ") + DescribePins(Node));
			}
			return Result;
		}();
		// Checks one description against literal text. Without this, the comparison after the
		// reload would show only that both sides agree, not that the shown pin, its 75.000000 and
		// the links were there to begin with.
		EXPECT_EQ(Utf8(Described.FindRef(SpringBone->GetName())),
			"Spring controller\nBone: tail_03: in ComponentPose 'Component Pose'=(LinkID=-1,SourceLinkID=-1) -> " + Utf8(CopyBoneDelta->GetName())
				+ ".Pose, in bAlphaBoolEnabled 'Enabled'=True hidden, in Alpha 'Alpha'=1.000000, in AlphaCurveName 'Alpha Curve Name'=None hidden, "
				"in SpringStiffness 'Spring Stiffness'=75.000000, out Pose 'Pose' -> " + Utf8(HandIK->GetName()) + ".ComponentPose");
		// Cuts the description at its first colon to leave the title. This works because this
		// title has no colon; the Spring controller's, with "Bone: tail_03", would be cut short.
		EXPECT_EQ(Utf8(Described.FindRef(BoneDriven->GetName()).Left(Described.FindRef(BoneDriven->GetName()).Find(TEXT(":")))),
			"bicep_l.multiple = curve(upperarm_l.scaleMax)\nBone Driven Controller");

		// From here on the test reads only the reloaded blueprint and the recorded strings, not
		// the fixture's node pointers, which belong to the blueprint that was saved.
		UAnimBlueprint* Reloaded = SaveAndReload(CastChecked<UAnimBlueprint>(Blueprint));
		ASSERT_NE(Reloaded, nullptr);
		const UEdGraph* Graph = Reloaded->FunctionGraphs[0];
		// An equal count, together with the name lookup in the loop, means that no node was lost
		// and none was added.
		ASSERT_EQ(Graph->Nodes.Num(), Described.Num());
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*Node->GetName()));
			// Fatal because the lookup by key below requires the name to be present.
			ASSERT_TRUE(Described.Contains(Node->GetName()));
			EXPECT_EQ(Utf8(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString() + TEXT(": ") + DescribePins(Node)), Utf8(Described[Node->GetName()]));
		}
		// The loaded nodes are found by class, which is unambiguous as long as the graph holds a
		// single node of each class looked up here.
		const UAnimGraphNode_MultiWayBlend* LoadedBlend = FindTestNode<UAnimGraphNode_MultiWayBlend>(Graph);
		const UAnimGraphNode_ScaleChainLength* LoadedScaleChain = FindTestNode<UAnimGraphNode_ScaleChainLength>(Graph);
		const UAnimGraphNode_RotationMultiplier* LoadedRotation = FindTestNode<UAnimGraphNode_RotationMultiplier>(Graph);
		const UAnimGraphNode_CopyBoneDelta* LoadedDelta = FindTestNode<UAnimGraphNode_CopyBoneDelta>(Graph);
		const UAnimGraphNode_SpringBone* LoadedSpring = FindTestNode<UAnimGraphNode_SpringBone>(Graph);
		const UAnimGraphNode_HandIKRetargeting* LoadedHandIK = FindTestNode<UAnimGraphNode_HandIKRetargeting>(Graph);
		const UAnimGraphNode_BoneDrivenController* LoadedDriven = FindTestNode<UAnimGraphNode_BoneDrivenController>(Graph);
		const UAnimGraphNode_ApplyLimits* LoadedLimits = FindTestNode<UAnimGraphNode_ApplyLimits>(Graph);
		const UAnimGraphNode_TwistCorrectiveNode* LoadedTwist = FindTestNode<UAnimGraphNode_TwistCorrectiveNode>(Graph);
		// One fatal check for all nine pointers, since the expectations below dereference them
		// freely.
		ASSERT_TRUE(LoadedBlend && LoadedScaleChain && LoadedRotation && LoadedDelta && LoadedSpring && LoadedHandIK && LoadedDriven && LoadedLimits && LoadedTwist);
		EXPECT_FALSE(LoadedBlend->Node.bNormalizeAlpha);
		// Two poses to start with and one added before the save.
		EXPECT_EQ(LoadedBlend->Node.Poses.Num(), 3);
		const UAnimGraphNode_RandomPlayer* LoadedRandom = FindTestNode<UAnimGraphNode_RandomPlayer>(Graph);
		ASSERT_NE(LoadedRandom, nullptr);
		EXPECT_EQ(LinkedFrom(LoadedBlend, TEXT("Poses_2")), LoadedRandom);
		ASSERT_EQ(LoadedRandom->Node.Entries.Num(), 2);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*LoadedRandom->Node.Entries[1].Sequence->GetPathName())), "/Game/A_Idle.A_Idle");
		// An exact float comparison is right here: the value was set from the same literal and is
		// only stored and read back, with no arithmetic on it.
		EXPECT_EQ(LoadedRandom->Node.Entries[1].BlendIn.GetBlendTime(), 0.4f);
		EXPECT_EQ(LoadedRandom->Node.Entries[0].BlendIn.GetBlendTime(), 0.2f) << "an entry left at its defaults";
		EXPECT_TRUE(LoadedRandom->Node.bShuffleMode);
		EXPECT_EQ(LoadedScaleChain->Node.ChainInitialLength, EScaleChainInitialLength::ChainLength);
		EXPECT_EQ(LoadedRotation->Node.RotationAxisToRefer, BA_Z);
		EXPECT_EQ(LoadedDelta->Node.CopyMode, CopyBoneDeltaMode::Copy);
		EXPECT_TRUE(LoadedSpring->Node.bRotateY);
		EXPECT_TRUE(LoadedSpring->Node.bTranslateX) << "a switch left at its default";
		EXPECT_TRUE(LoadedHandIK->Node.IKBonesToMove == TArray<FBoneReference>{FBoneReference(TEXT("ik_hand_gun"))});
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*LoadedDriven->Node.DrivingCurve->GetPathName())), "/Game/C_Drive.C_Drive");
		EXPECT_TRUE(LoadedDriven->Node.bAffectTargetScaleY);
		EXPECT_EQ(LoadedLimits->Node.AngularRangeLimits.Num(), 2);
		// Entry 1 is the one that was named, so this shows the limits kept their order as well as
		// their number.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*LoadedLimits->Node.AngularRangeLimits[1].Bone.BoneName.ToString())), "head");
		EXPECT_FALSE(LoadedTwist->Node.TwistPlaneNormalAxis.bInLocalSpace);
		// The chain is whole, from the output back to the reference pose.
		EXPECT_EQ(LinkedFrom(LoadedSpring, TEXT("ComponentPose")), LoadedDelta);
		// Both of BuildChain's inputs to the blend are checked beside the Random Sequence Player
		// link above, so all three poses are known to come from the right node.
		EXPECT_EQ(LinkedFrom(LoadedBlend, TEXT("Poses_0")), LoadedScaleChain);
		EXPECT_EQ(LinkedFrom(LoadedBlend, TEXT("Poses_1")), FindTestNode<UAnimGraphNode_IdentityPose>(Graph));
		// The reloaded graph must compile without messages as well. Losing the curve name, the
		// source bone or the target components would bring back the messages listed in the compile
		// test.
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Reloaded)), "");
	}
}
