/*
 * Tests four animation graph nodes along the ways they enter and leave a graph: pasted text, the
 * palette, the compiler and a saved package. Every test starts from a new Animation Blueprint and
 * an in-memory mirror table without a skeleton. The paste and palette tests run tables of cases,
 * comparing titles and pins as text. The compile and save tests first call BuildChain, which fills
 * the node members, and then change settings step by step. Since later expectations rest on
 * earlier edits, the order of steps within those two tests matters.
 */
#include "AnimGraphNode_ComponentToLocalSpace.h"
#include "AnimGraphNode_Fabrik.h"
#include "AnimGraphNode_LocalToComponentSpace.h"
#include "AnimGraphNode_Mirror.h"
#include "AnimGraphNode_PoseSnapshot.h"
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_Trail.h"
#include "AnimPinRecords.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/MirrorDataTable.h"
#include "Animation/Skeleton.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EditorModules.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "Templates/Casts.h"
#include <gtest/gtest.h>

// FABRIK, Mirror, Pose Snapshot and the Trail controller: pasted from the editor's text and written back, placed from
// the palette, compiled with the editor's messages and kept through a save.
namespace FabrikMirrorSnapshotTrailNodes
{
	using NodeTextTest::DescribePins;
	using NodeTextTest::Link;
	using NodeTextTest::LinkedFrom;

	using namespace AnimPinRecords;

	const FString TransformType = StructPinType(TEXT("/Script/CoreUObject.Transform"));

	/** The identity as a transform pin's default: the rotation's roll comes out of the quaternion as -0. */
	const TCHAR* const IdentityTransform = TEXT("0.000000,0.000000,0.000000|0.000000,0.000000,-0.000000|1.000000,1.000000,1.000000");

	std::string Utf8(const FString& Text)
	{
		// Copies the text out of the conversion's temporary buffer, and lets gtest print readable
		// strings when a comparison fails.
		return std::string(TCHAR_TO_UTF8(*Text));
	}




	/** An Animation Blueprint whose anim graph receives the nodes, and a mirror data table. */
	class FabrikMirrorSnapshotTrailNodesTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			Blueprint = MakeTestBlueprint(TEXT("/Game/ABP_MirrorNodes"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
			ASSERT_NE(Blueprint, nullptr);
			// A new Animation Blueprint is expected to carry its anim graph as its first function
			// graph; the reloaded asset is read the same way.
			AnimGraph = Blueprint->FunctionGraphs[0];
			// Package and object names must match the path in the Mirror case's pasted text, or
			// that reference would not resolve. RF_Standalone keeps the table from being garbage
			// collected while nothing refers to it.
			MirrorTable = NewObject<UMirrorDataTable>(CreatePackage(TEXT("/Game/MDT_Mannequin")), TEXT("MDT_Mannequin"), RF_Public | RF_Standalone);
		}

		void TearDown() override
		{
			UnloadTestPackage(TEXT("/Game/ABP_MirrorNodes"));
			UnloadTestPackage(TEXT("/Game/MDT_Mannequin"));
		}

		/** Pastes the text (one node) into the anim graph, with no warning; the node, or null when the paste did not make one. */
		/** The pose snapshot, mirrored, taken to component space, through FABRIK and the trail controller and back to the output. */
		void BuildChain()
		{
			// These four go into members because the tests edit them afterwards. The two space
			// converters stay local, as nothing but the links below needs them.
			Snapshot = AddTestNode<UAnimGraphNode_PoseSnapshot>(AnimGraph);
			Mirror = AddTestNode<UAnimGraphNode_Mirror>(AnimGraph);
			Fabrik = AddTestNode<UAnimGraphNode_Fabrik>(AnimGraph);
			Trail = AddTestNode<UAnimGraphNode_Trail>(AnimGraph);
			UEdGraphNode* ToComponent = AddTestNode<UAnimGraphNode_LocalToComponentSpace>(AnimGraph);
			UEdGraphNode* ToLocal = AddTestNode<UAnimGraphNode_ComponentToLocalSpace>(AnimGraph);
			Link(Snapshot, TEXT("Pose"), Mirror, TEXT("Source"));
			Link(Mirror, TEXT("Pose"), ToComponent, TEXT("LocalPose"));
			// FABRIK and the trail controller work on component space poses while the snapshot,
			// the mirror and the output use local ones, so a converter stands on each side of the
			// pair.
			Link(ToComponent, TEXT("ComponentPose"), Fabrik, TEXT("ComponentPose"));
			Link(Fabrik, TEXT("Pose"), Trail, TEXT("ComponentPose"));
			Link(Trail, TEXT("Pose"), ToLocal, TEXT("ComponentPose"));
			// The output node already exists in a new anim graph, so it is looked up rather than
			// added.
			Link(ToLocal, TEXT("Pose"), FindTestNode<UAnimGraphNode_Root>(AnimGraph), TEXT("Result"));
		}

		FScopedTestProject Project;
		UBlueprint* Blueprint = nullptr;
		UEdGraph* AnimGraph = nullptr;
		UMirrorDataTable* MirrorTable = nullptr;
		// Null until BuildChain runs; only tests that call it may use these four.
		UAnimGraphNode_PoseSnapshot* Snapshot = nullptr;
		UAnimGraphNode_Mirror* Mirror = nullptr;
		UAnimGraphNode_Fabrik* Fabrik = nullptr;
		UAnimGraphNode_Trail* Trail = nullptr;
	};

	TEST_F(FabrikMirrorSnapshotTrailNodesTest, EachNodePastesFromTheEditorsTextAndWritesItBack)
	{
		const struct
		{
			const TCHAR* ClassName;
			// The values differ from the defaults so that a lost setting shows up. Trail's arrays
			// agree with its ChainLength of 3: three rotation limits, where () stands for an
			// untouched one, and three offsets.
			FString Settings;
			// Pin values must agree with Settings. FABRIK's quaternion (0,0,1,0) is a half turn
			// about Z, so its pin reads 0,180,-0 in the rotation part. The second argument of
			// Default is what an untouched node has, such as True for bMirror, which this case
			// turns off.
			FString Pins;
			// The two titles differ only for the trail controller, which puts its bone after a
			// dash in the list title and on a second line in the full one.
			const TCHAR* ListTitle;
			const TCHAR* FullTitle;
		} Cases[] = {
			{TEXT("AnimGraphNode_Fabrik"),
				TEXT("Node=(EffectorTransform=(Rotation=(X=0.000000,Y=0.000000,Z=1.000000,W=0.000000),Translation=(X=10.000000,Y=0.000000,Z=50.000000)),"
					 "EffectorTarget=(bUseSocket=True,SocketReference=(SocketName=\"hand_target\")),TipBone=(BoneName=\"hand_r\"),RootBone=(BoneName=\"upperarm_r\"),"
					 "Precision=0.500000,MaxIterations=20,EffectorTransformSpace=BCS_BoneSpace,EffectorRotationSource=BRS_CopyFromTarget,bEnableDebugDraw=True)"),
				ControlPins(TEXT("1"), InputPin(TEXT("10000000000000000000000000000000"), TEXT("EffectorTransform"), TEXT("Effector Transform"), TransformType,
										   Default(TEXT("10.000000,0.000000,50.000000|0.000000,180.000000,-0.000000|1.000000,1.000000,1.000000"), IdentityTransform))),
				TEXT("FABRIK"), TEXT("FABRIK")},
			{TEXT("AnimGraphNode_Mirror"),
				TEXT("Node=(bMirror=False,MirrorDataTable=\"/Script/Engine.MirrorDataTable'/Game/MDT_Mannequin.MDT_Mannequin'\",BlendTime=0.200000,bResetChild=True,"
					 "bCurveMirroring=False)"),
				InputPin(TEXT("20000000000000000000000000000002"), TEXT("Source"), TEXT("Source"), PoseType, Default(UnlinkedPose, UnlinkedPose))
					+ InputPin(TEXT("20000000000000000000000000000001"), TEXT("bMirror"), TEXT("Mirror"), BoolType, Default(TEXT("False"), TEXT("True")))
					+ PoseOutput(TEXT("20000000000000000000000000000003"), PoseType),
				TEXT("Mirror with MDT_Mannequin"), TEXT("Mirror with MDT_Mannequin")},
			{TEXT("AnimGraphNode_PoseSnapshot"), TEXT("Node=(SnapshotName=\"Crouch\",Mode=SnapshotPin)"),
				InputPin(TEXT("30000000000000000000000000000001"), TEXT("SnapshotName"), TEXT("Snapshot Name"), NameType, Default(TEXT("Crouch"), TEXT("None")))
					+ PoseOutput(TEXT("30000000000000000000000000000002"), PoseType),
				TEXT("Pose Snapshot"), TEXT("Pose Snapshot")},
			{TEXT("AnimGraphNode_Trail"),
				TEXT("Node=(TrailBone=(BoneName=\"tail_05\"),ChainLength=3,ChainBoneAxis=Z,bLimitRotation=True,bShowTrailLocation=True,MaxDeltaTime=0.033000,"
					 "TrailRelaxationSpeed=(EditorCurveData=(Keys=((Value=10.000000),(Time=1.000000,Value=2.000000)))),RelaxationSpeedScaleInputProcessor=(bClampResult=True),"
					 "RotationLimits=((),(LimitMin=(X=-30.000000,Y=-180.000000,Z=-180.000000)),()),RotationOffsets=((X=0.000000,Y=0.000000,Z=0.000000),"
					 "(X=0.000000,Y=0.000000,Z=0.000000),(X=0.000000,Y=5.000000,Z=0.000000)),PlanarLimits=((DrivingBone=(BoneName=\"pelvis\"),"
					 "PlaneTransform=(Translation=(X=0.000000,Y=0.000000,Z=10.000000)))),FakeVelocity=(X=0.000000,Y=0.000000,Z=-5.000000),"
					 "LastBoneRotationAnimAlphaBlend=0.500000)"),
				ControlPins(TEXT("4"), FString()), TEXT("Trail controller - Bone: tail_05"), TEXT("Trail controller\nBone: tail_05")},
		};
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.ClassName));
			// The class name serves twice, giving for example Name="AnimGraphNode_Trail_0". No
			// newline stands between the pins and "End Object", so the pin text has to bring its
			// own.
			const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/AnimGraph.%s Name=\"%s_0\"\n   %s\n   NodeGuid=0123456789ABCDEF0123456789ABCDEF\n%sEnd Object\n"),
				Case.ClassName, Case.ClassName, *Case.Settings, *Case.Pins);
			UEdGraphNode* Node = PasteOne(AnimGraph, Text);
			ASSERT_NE(Node, nullptr);
			ExpectWrittenBackAsPasted(*Node, Case.ClassName, Text, Case.ListTitle, Case.FullTitle);
			// All cases share one graph and one NodeGuid, so each node is removed before the next
			// is pasted.
			Node->DestroyNode();
		}
	}

	TEST_F(FabrikMirrorSnapshotTrailNodesTest, ThePaletteOffersEachNodeAndAMirrorPerMirrorDataTable)
	{
		// The table has not been saved, so the registry must be told about it. This and the
		// synchronous search come before the palette is read, because the entry "Mirror with
		// MDT_Mannequin" depends on the table being known.
		FAssetRegistryModule::AssetCreated(MirrorTable);
		IAssetRegistry::GetChecked().SearchAllAssets(true);
		// Shared by both skeletal controls. It ends in a newline so that a control's own pins, or
		// the output directly, can follow; ControlOutput has none because it closes the text.
		const FString ControlInputsShown = TEXT("in ComponentPose: struct ComponentSpacePoseLink = (LinkID=-1,SourceLinkID=-1)\nin bAlphaBoolEnabled: bool = True (hidden)\n"
												"in Alpha: real/float = 1.000000\nin AlphaCurveName: name (hidden)\n");
		const FString ControlOutput = TEXT("out Pose: struct ComponentSpacePoseLink");
		const struct
		{
			UClass* NodeClass;
			const TCHAR* MenuName;
			// Differs from the menu name for the trail controller: a placed node also shows its
			// bone, which is None until one is chosen.
			const TCHAR* FullTitle;
			const TCHAR* Category;
			const TCHAR* Tooltip;
			FString Pins;
			// Left out by all rows but the first Mirror one, so the bare Mirror entry is expected
			// to place a node with no table.
			UMirrorDataTable* Table = nullptr;
		} Cases[] = {
			{UAnimGraphNode_Fabrik::StaticClass(), TEXT("FABRIK"), TEXT("FABRIK"), TEXT("Animation|Skeletal Controls"), TEXT("FABRIK"),
				ControlInputsShown + TEXT("in EffectorTransform: struct Transform = ") + IdentityTransform + TEXT("\n") + ControlOutput},
			{UAnimGraphNode_Mirror::StaticClass(), TEXT("Mirror with MDT_Mannequin"), TEXT("Mirror with MDT_Mannequin"), TEXT("Animation|Misc."), TEXT("Mirror Pose"),
				TEXT("in Source: struct PoseLink = (LinkID=-1,SourceLinkID=-1)\nin bMirror: bool = True\nout Pose: struct PoseLink"), MirrorTable},
			{UAnimGraphNode_Mirror::StaticClass(), TEXT("Mirror"), TEXT("Mirror"), TEXT("Animation|Misc."), TEXT("Mirror Pose"),
				TEXT("in Source: struct PoseLink = (LinkID=-1,SourceLinkID=-1)\nin bMirror: bool = True\nout Pose: struct PoseLink")},
			{UAnimGraphNode_PoseSnapshot::StaticClass(), TEXT("Pose Snapshot"), TEXT("Pose Snapshot"), TEXT("Animation|Poses"), TEXT("Returns local space pose snapshot."),
				TEXT("in SnapshotName: name\nout Pose: struct PoseLink")},
			{UAnimGraphNode_Trail::StaticClass(), TEXT("Trail controller"), TEXT("Trail controller\nBone: None"), TEXT("Animation|Skeletal Controls"), TEXT("The Trail Controller."), ControlInputsShown + ControlOutput},
		};
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.MenuName));
			TArray<UBlueprintNodeSpawner*> Found;
			// Actions are filed under the node class, so only this class's entries are searched.
			// Comparing whole names keeps "Mirror" from also matching "Mirror with MDT_Mannequin".
			for (UBlueprintNodeSpawner* Spawner : FBlueprintActionDatabase::Get().GetAllActions().FindRef(FObjectKey(Case.NodeClass)))
			{
				if (Spawner->PrimeDefaultUiSpec().MenuName.ToString().Equals(Case.MenuName, ESearchCase::CaseSensitive))
				{
					Found.Add(Spawner);
				}
			}
			// Both a missing and a doubled entry stop the test here, before Found[0] is read.
			ASSERT_EQ(Found.Num(), 1) << "offered once";
			const FBlueprintActionUiSpec& Spec = Found[0]->PrimeDefaultUiSpec();
			EXPECT_EQ(Utf8(Spec.Category.ToString()), Utf8(Case.Category));
			EXPECT_EQ(Utf8(Spec.Tooltip.ToString()), Utf8(Case.Tooltip));
			UEdGraphNode* Placed = Found[0]->Invoke(AnimGraph, {}, FVector2D::ZeroVector);
			ASSERT_NE(Placed, nullptr);
			EXPECT_EQ(Placed->GetClass(), Case.NodeClass);
			EXPECT_EQ(Utf8(Placed->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), Utf8(Case.FullTitle));
			EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Placed)), Utf8(Case.Pins));
			if (const UAnimGraphNode_Mirror* PlacedMirror = Cast<UAnimGraphNode_Mirror>(Placed))
			{
				EXPECT_EQ(PlacedMirror->Node.GetMirrorDataTable(), Case.Table);
			}
		}
		// Counts every entry of the class, whatever its name, so an extra one that the cases above
		// do not look for is caught too.
		EXPECT_EQ(FBlueprintActionDatabase::Get().GetAllActions().FindRef(FObjectKey(UAnimGraphNode_Mirror::StaticClass())).Num(), 2) << "one per table and the bare node";
	}

	TEST_F(FabrikMirrorSnapshotTrailNodesTest, AWiredGraphCompilesWithTheEditorsMirrorTableMessages)
	{
		BuildChain();
		// The message starts with the node's title, so it reads "Mirror" here and "Mirror with
		// MDT_Mannequin" once a table is set. The double spaces belong to the expected text.
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "Mirror  does not have a mirror data table selected.  Please select a table or delete the node.");

		Mirror->Node.SetMirrorDataTable(MirrorTable);
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "") << "without a target skeleton the table's skeleton is not checked";

		UAnimBlueprint* AnimBlueprint = CastChecked<UAnimBlueprint>(Blueprint);
		// Only the Blueprint gets a skeleton at this step. The table's own is still null, which is
		// what brings up the missing skeleton message.
		AnimBlueprint->TargetSkeleton = NewObject<USkeleton>(AnimBlueprint, TEXT("SK_Mannequin"));
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)),
			"Mirror with MDT_Mannequin  has a mirror data table that has a missing skeleton. Please update the table or create a new table for the skeleton.");

		// Both sides now name the same skeleton object, which settles the message above.
		MirrorTable->Skeleton = AnimBlueprint->TargetSkeleton;
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "");
		EXPECT_EQ(Blueprint->Status, BS_UpToDate);
	}

	TEST_F(FabrikMirrorSnapshotTrailNodesTest, AnAnimBlueprintKeepsTheNodesTheirSettingsPinsAndLinksThroughASave)
	{
		BuildChain();
		Mirror->Node.SetMirrorDataTable(MirrorTable);
		// The table gets a package on disk before the Blueprint that refers to it is saved and
		// reloaded.
		ASSERT_TRUE(SaveTestAsset(MirrorTable));
		Mirror->FindPinChecked(TEXT("bMirror"))->DefaultValue = TEXT("false");
		// BlendTime has no pin until it is shown, and FindPinChecked asserts on a missing pin, so
		// showing comes first. The same holds for RelaxationSpeedScale below.
		ShowTestAnimNodePin(Mirror, TEXT("BlendTime"));
		Mirror->FindPinChecked(TEXT("BlendTime"))->DefaultValue = TEXT("0.250000");
		// Set on the node before the Mode pin is shown. Nothing writes that pin's default, yet the
		// description below expects Mode=SnapshotPin, so the pin has to take over the member's
		// value.
		Snapshot->Node.Mode = ESnapshotSourceMode::SnapshotPin;
		ShowTestAnimNodePin(Snapshot, TEXT("Snapshot"));
		ShowTestAnimNodePin(Snapshot, TEXT("Mode"));
		Snapshot->FindPinChecked(TEXT("SnapshotName"))->DefaultValue = TEXT("Crouch");
		Fabrik->Node.TipBone.BoneName = TEXT("hand_r");
		Fabrik->Node.RootBone.BoneName = TEXT("clavicle_r");
		Fabrik->Node.EffectorTransformSpace = BCS_WorldSpace;
		Fabrik->Node.EffectorRotationSource = BRS_KeepComponentSpaceRotation;
		Fabrik->ReconstructNode();
		// A shown member's value is its pin's, as the details panel sets it.
		Fabrik->FindPinChecked(TEXT("EffectorTransform"))->DefaultValue = TEXT("0.000000,20.000000,100.000000|0.000000,0.000000,-0.000000|1.000000,1.000000,1.000000");
		// A longer chain gets a rotation limit and an offset per bone once edited, or else when loaded.
		Trail->Node.TrailBone.BoneName = TEXT("tail_05");
		Trail->Node.ChainLength = 3;
		// Writing ChainLength directly tells the node nothing. This event names the changed
		// property, as an edit in the details panel would, and the node answers by resizing its
		// per-bone arrays to 3.
		FPropertyChangedEvent ChainChanged(FAnimNode_Trail::StaticStruct()->FindPropertyByName(TEXT("ChainLength")));
		Trail->PostEditChangeProperty(ChainChanged);
		EXPECT_EQ(Trail->Node.RotationLimits.Num(), 3);
		EXPECT_EQ(Trail->Node.RotationOffsets.Num(), 3);
		// Raised again, this time without an event, so that the count of 4 expected after the
		// reload tests the resizing done on load.
		Trail->Node.ChainLength = 4;
		Trail->Node.TrailRelaxationSpeed.GetRichCurve()->Keys[1].Value = 2.f;
		// Must be set before the pin is shown, as the pin's label is expected to spell out the
		// clamp.
		Trail->Node.RelaxationSpeedScaleInputProcessor.bClampResult = true;
		ShowTestAnimNodePin(Trail, TEXT("RelaxationSpeedScale"));
		Trail->FindPinChecked(TEXT("RelaxationSpeedScale"))->DefaultValue = TEXT("2.000000");
		ASSERT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "");

		// Keyed by node name, which has to survive the save. The texts are copies, so they stay
		// usable once the nodes they describe have been replaced.
		TMap<FString, FString> Described;
		for (const UEdGraphNode* Node : AnimGraph->Nodes)
		{
			Described.Add(Node->GetName(), Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString() + TEXT(": ") + DescribePins(Node));
		}
		EXPECT_EQ(Utf8(Described.FindRef(Snapshot->GetName())),
			"Pose Snapshot: in SnapshotName 'Snapshot Name'=Crouch, in Snapshot 'Snapshot'=(LocalTransforms=,BoneNames=,SkeletalMeshName=\"\",SnapshotName=\"\",bIsValid=False), in Mode 'Mode'=SnapshotPin, out Pose 'Pose' -> "
				+ Utf8(Mirror->GetName()) + ".Source");
		// A control's own pins follow its base's alpha pins.
		const auto OwnPinsOf = [&Described](const UEdGraphNode* Node)
		{
			const FString& Pins = Described.FindRef(Node->GetName());
			const int32 Start = Pins.Find(TEXT("'Alpha Curve Name'=None hidden, "), ESearchCase::CaseSensitive);
			const int32 End = Pins.Find(TEXT(", out Pose"), ESearchCase::CaseSensitive);
			// 32 is the length of the marker searched for above, ", " included. With the marker at
			// 100 and 50 characters of own pins, ", out Pose" is found at 182 and 182 - 100 - 32 =
			// 50 are taken. If either marker is missing the full text is returned, so the failed
			// comparison shows what was there.
			return Start == INDEX_NONE || End == INDEX_NONE ? Pins : Pins.Mid(Start + 32, End - Start - 32);
		};
		EXPECT_EQ(Utf8(OwnPinsOf(Fabrik)), "in EffectorTransform 'Effector Transform'=0.000000,20.000000,100.000000|0.000000,0.000000,-0.000000|1.000000,1.000000,1.000000");
		EXPECT_EQ(Utf8(OwnPinsOf(Trail)), "in RelaxationSpeedScale 'Clamp(Relaxation Speed Scale, 0, 1)'=2.000000")
			<< "the shown scale is labelled with the clamp its value gets";

		UAnimBlueprint* Reloaded = SaveAndReload(CastChecked<UAnimBlueprint>(Blueprint));
		ASSERT_NE(Reloaded, nullptr);
		const UEdGraph* Graph = Reloaded->FunctionGraphs[0];
		// Equal counts, together with each reloaded name being found below, mean that no node was
		// lost, added or renamed.
		ASSERT_EQ(Graph->Nodes.Num(), Described.Num());
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*Node->GetName()));
			// Has to come before the lookup by operator[], which asserts when the key is absent.
			ASSERT_TRUE(Described.Contains(Node->GetName()));
			EXPECT_EQ(Utf8(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString() + TEXT(": ") + DescribePins(Node)), Utf8(Described[Node->GetName()]));
		}
		// Searching by class is unambiguous because BuildChain adds one node of each kind.
		const UAnimGraphNode_Fabrik* LoadedFabrik = FindTestNode<UAnimGraphNode_Fabrik>(Graph);
		const UAnimGraphNode_Mirror* LoadedMirror = FindTestNode<UAnimGraphNode_Mirror>(Graph);
		const UAnimGraphNode_PoseSnapshot* LoadedSnapshot = FindTestNode<UAnimGraphNode_PoseSnapshot>(Graph);
		const UAnimGraphNode_Trail* LoadedTrail = FindTestNode<UAnimGraphNode_Trail>(Graph);
		ASSERT_TRUE(LoadedFabrik && LoadedMirror && LoadedSnapshot && LoadedTrail);
		EXPECT_EQ(Utf8(LoadedFabrik->Node.TipBone.BoneName.ToString()), "hand_r");
		EXPECT_EQ(Utf8(LoadedFabrik->Node.RootBone.BoneName.ToString()), "clavicle_r");
		EXPECT_EQ(LoadedFabrik->Node.EffectorTransformSpace, BCS_WorldSpace);
		EXPECT_EQ(LoadedFabrik->Node.EffectorRotationSource, BRS_KeepComponentSpaceRotation);
		EXPECT_EQ(Utf8(LoadedFabrik->FindPinChecked(TEXT("EffectorTransform"))->DefaultValue),
			"0.000000,20.000000,100.000000|0.000000,0.000000,-0.000000|1.000000,1.000000,1.000000") << "a shown member keeps its pin's value";
		ASSERT_NE(LoadedMirror->Node.GetMirrorDataTable(), nullptr);
		// Compared by path, so the check does not depend on the reload handing back the same table
		// object.
		EXPECT_EQ(Utf8(LoadedMirror->Node.GetMirrorDataTable()->GetPathName()), "/Game/MDT_Mannequin.MDT_Mannequin");
		EXPECT_EQ(LoadedSnapshot->Node.Mode, ESnapshotSourceMode::SnapshotPin);
		EXPECT_EQ(LoadedTrail->Node.ChainLength, 4);
		// Saved with a chain of 4 after the arrays had been sized to 3.
		EXPECT_EQ(LoadedTrail->Node.RotationLimits.Num(), 4) << "sized to the chain when loaded";
		EXPECT_EQ(LoadedTrail->Node.RotationOffsets.Num(), 4);
		// Guards the read of Keys[1]; the edited value 2 has to come back in the same key.
		ASSERT_EQ(LoadedTrail->Node.TrailRelaxationSpeed.GetRichCurveConst()->Keys.Num(), 2);
		EXPECT_EQ(LoadedTrail->Node.TrailRelaxationSpeed.GetRichCurveConst()->Keys[1].Value, 2.f);
		EXPECT_TRUE(LoadedTrail->Node.RelaxationSpeedScaleInputProcessor.bClampResult);
		// Follows links upstream, from an input pin to the node feeding it. The links not checked
		// here are covered by the description comparison, whose text includes each output's
		// target.
		EXPECT_EQ(LinkedFrom(LoadedMirror, TEXT("Source")), LoadedSnapshot);
		EXPECT_EQ(LinkedFrom(LoadedTrail, TEXT("ComponentPose")), LoadedFabrik);
		EXPECT_EQ(LinkedFrom(LoadedFabrik, TEXT("ComponentPose")), FindTestNode<UAnimGraphNode_LocalToComponentSpace>(Graph));
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Reloaded)), "");
	}
}
