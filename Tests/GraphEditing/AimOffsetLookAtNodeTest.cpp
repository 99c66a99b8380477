/*
 * Drives one anim graph node through paste, palette placement, compile, and save and reload. The
 * fixture builds an Animation Blueprint and two blend spaces before each test, and each test puts
 * the node into that Blueprint's first function graph by pasting, invoking a spawner or adding it
 * directly. Titles, pin lists and compiler messages are compared as exact UTF-8 strings, so a
 * changed space fails a test. Packages are unloaded after each test, and the paths, axis names and
 * asset names set up here recur in the expected strings.
 */
#include "AnimGraphNode_AimOffsetLookAt.h"
#include "AnimGraphNode_Root.h"
#include "AnimPinRecords.h"
#include "Animation/AimOffsetBlendSpace.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/BlendSpace.h"
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EditorModules.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "Templates/Casts.h"
#include <gtest/gtest.h>

// The LookAt AimOffset node: pasted from the editor's text and written back, offered once per aim offset, compiled
// with the editor's messages and kept through a save.
namespace AimOffsetLookAtNode
{
	using NodeTextTest::DescribePins;
	using NodeTextTest::Link;

	using namespace AnimPinRecords;

	// Copies into a std::string because the buffer behind TCHAR_TO_UTF8 is a temporary that dies
	// with the full expression.
	std::string Utf8(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	/** A blend space of its own package under /Game/, its two axes named as given (as a load of the asset sets them). */
	template <typename T>
	T* MakeBlendSpace(const TCHAR* Name, const TCHAR* XName, const TCHAR* YName)
	{
		// Object and package share the name, so AO_Aim has the path /Game/AO_Aim.AO_Aim, which the
		// pasted text and the reload check spell out. RF_Standalone keeps the object alive in the
		// editor while only plain pointers refer to it.
		T* BlendSpace = NewObject<T>(CreatePackage(*(FString(TEXT("/Game/")) + Name)), Name, RF_Public | RF_Standalone);
		// The property is found by reflection on the UBlendSpace base class, so the lookup also
		// serves a derived T. The pointer addresses the first element of a fixed array: index 0 is
		// the X axis, 1 the Y axis.
		FBlendParameter* Axes = UBlendSpace::StaticClass()->FindPropertyByName(TEXT("BlendParameters"))->ContainerPtrToValuePtr<FBlendParameter>(BlendSpace);
		Axes[0].DisplayName = XName;
		Axes[1].DisplayName = YName;
		return BlendSpace;
	}

	/** An Animation Blueprint, an aim offset AO_Aim (yaw and pitch) and a plain blend space BS_Walk. */
	class AimOffsetLookAtNodeTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			Blueprint = MakeTestBlueprint(TEXT("/Game/ABP_LookAt"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
			// A fatal failure in SetUp makes gtest skip the test body, so the tests use Blueprint
			// without checking it again.
			ASSERT_NE(Blueprint, nullptr);
			AnimGraph = Blueprint->FunctionGraphs[0];
			Aim = MakeBlendSpace<UAimOffsetBlendSpace>(TEXT("AO_Aim"), TEXT("Yaw"), TEXT("Pitch"));
			Walk = MakeBlendSpace<UBlendSpace>(TEXT("BS_Walk"), TEXT("Speed"), TEXT("Direction"));
		}

		void TearDown() override
		{
			// Keep this list in step with SetUp: the palette test counts aim offsets exactly, and
			// a leftover one could upset it.
			for (const TCHAR* Package : {TEXT("/Game/ABP_LookAt"), TEXT("/Game/AO_Aim"), TEXT("/Game/BS_Walk")})
			{
				UnloadTestPackage(Package);
			}
		}

		// As a member it is constructed before SetUp and destroyed after TearDown, so its scope
		// encloses the making and unloading of the packages.
		FScopedTestProject Project;
		UBlueprint* Blueprint = nullptr;
		UEdGraph* AnimGraph = nullptr;
		UAimOffsetBlendSpace* Aim = nullptr;
		UBlendSpace* Walk = nullptr;
	};

	TEST_F(AimOffsetLookAtNodeTest, ItPastesFromTheEditorsTextWithItsAxisPinsHiddenAndWritesItBack)
	{
		// Alpha (0.500000) and LookAtLocation (100, 0, 150) stand both in Node= and in their pins,
		// so change the two together. Yaw and Pitch on pins X and Y are the axis names given in
		// SetUp.
		const FString Text = FString(TEXT("Begin Object Class=/Script/AnimGraph.AnimGraphNode_AimOffsetLookAt Name=\"AnimGraphNode_AimOffsetLookAt_0\"\n"
										  "   Node=(SourceSocketName=\"head\",PivotSocketName=\"neck_01\",LookAtLocation=(X=100.000000,Y=0.000000,Z=150.000000),"
										  "SocketAxis=(X=0.000000,Y=1.000000,Z=0.000000),Alpha=0.500000,BlendSpace=\"/Script/Engine.AimOffsetBlendSpace'/Game/AO_Aim.AO_Aim'\")\n"
										  "   NodeGuid=0123456789ABCDEF0123456789ABCDEF\n"))
			+ InputPin(TEXT("10000000000000000000000000000001"), TEXT("X"), TEXT("Yaw"), FloatType, Default(TEXT("0.000000"), TEXT("0.000000")), true)
			+ InputPin(TEXT("10000000000000000000000000000002"), TEXT("Y"), TEXT("Pitch"), FloatType, Default(TEXT("0.000000"), TEXT("0.000000")), true)
			+ InputPin(TEXT("10000000000000000000000000000003"), TEXT("BasePose"), TEXT("Base Pose"), PoseType, Default(UnlinkedPose, UnlinkedPose))
			+ InputPin(TEXT("10000000000000000000000000000004"), TEXT("LookAtLocation"), TEXT("Look at Location"), StructPinType(TEXT("/Script/CoreUObject.Vector")),
				Default(TEXT("100.000000,0.000000,150.000000"), TEXT("0.000000,0.000000,0.000000")))
			+ InputPin(TEXT("10000000000000000000000000000005"), TEXT("Alpha"), TEXT("Alpha"), FloatType, Default(TEXT("0.500000"), TEXT("1.000000")))
			+ PoseOutput(TEXT("10000000000000000000000000000006"), PoseType) + TEXT("End Object\n");
		UEdGraphNode* Node = PasteOne(AnimGraph, Text);
		ASSERT_NE(Node, nullptr);
		// Text is both the input and the expected output.
		ExpectWrittenBackAsPasted(*Node, TEXT("AnimGraphNode_AimOffsetLookAt"), Text, TEXT("LookAt AimOffset 'AO_Aim'"), TEXT("AO_Aim\nLookAt AimOffset"));
		const UAnimGraphNode_AimOffsetLookAt* LookAt = CastChecked<UAnimGraphNode_AimOffsetLookAt>(Node);
		EXPECT_EQ(LookAt->Node.GetBlendSpace(), Aim);
		EXPECT_EQ(Utf8(LookAt->GetTooltipText().ToString()), "LookAt AimOffset 'AO_Aim'");
	}

	TEST_F(AimOffsetLookAtNodeTest, ThePaletteOffersOneNodePerLoadedAimOffsetAndNoBareOne)
	{
		// Refreshed first so that the database takes in the assets SetUp has just made.
		FBlueprintActionDatabase::Get().RefreshAll();
		TArray<UBlueprintNodeSpawner*> Found;
		for (const TPair<FObjectKey, FBlueprintActionDatabase::FActionList>& Entry : FBlueprintActionDatabase::Get().GetAllActions())
		{
			// Matches are gathered across all keys, and the class must be equal, so a spawner for
			// a derived node class would not count.
			Found.Append(Entry.Value.FilterByPredicate([](const UBlueprintNodeSpawner* Spawner) { return Spawner->NodeClass.Get() == UAnimGraphNode_AimOffsetLookAt::StaticClass(); }));
		}
		// A bare entry or one for BS_Walk would raise the count to 2. Stopping here also protects
		// the Found[0] accesses below.
		ASSERT_EQ(Found.Num(), 1) << "AO_Aim's; BS_Walk is no aim offset";
		const FBlueprintActionUiSpec& Spec = Found[0]->PrimeDefaultUiSpec();
		EXPECT_EQ(Utf8(Spec.MenuName.ToString()), "LookAt AimOffset 'AO_Aim'");
		EXPECT_EQ(Utf8(Spec.Category.ToString()), "Animation|Blend Spaces");
		EXPECT_EQ(Utf8(Spec.Tooltip.ToString()), "LookAt AimOffset 'AO_Aim'");
		const UAnimGraphNode_AimOffsetLookAt* Placed = Cast<UAnimGraphNode_AimOffsetLookAt>(Found[0]->Invoke(AnimGraph, {}, FVector2D::ZeroVector));
		ASSERT_NE(Placed, nullptr);
		EXPECT_EQ(Placed->Node.GetBlendSpace(), Aim);
		EXPECT_EQ(Utf8(Placed->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), "AO_Aim\nLookAt AimOffset");
		FString Pins;
		for (const UEdGraphPin* Pin : Placed->Pins)
		{
			// A space follows each entry, giving "X (hidden) " or "Alpha ", so the expected string
			// ends in a space and depends on pin order.
			Pins += Pin->PinName.ToString() + (Pin->bHidden ? TEXT(" (hidden) ") : TEXT(" "));
		}
		EXPECT_EQ(Utf8(Pins), "X (hidden) Y (hidden) BasePose LookAtLocation Alpha Pose ") << "the axes come from the look-at";
	}

	TEST_F(AimOffsetLookAtNodeTest, AWiredNodeCompilesWithTheEditorsBlendSpaceAndSocketAxisMessages)
	{
		UAnimGraphNode_AimOffsetLookAt* LookAt = AddTestNode<UAnimGraphNode_AimOffsetLookAt>(AnimGraph);
		Link(LookAt, TEXT("Pose"), FindTestNode<UAnimGraphNode_Root>(AnimGraph), TEXT("Result"));
		// Each failing case breaks one rule only, so a single message is expected: BS_Walk, for
		// instance, is paired with a valid Z axis. The double spaces around the node title belong
		// to the messages.
		const struct
		{
			UBlendSpace* BlendSpace;
			FVector SocketAxis;
			const char* Expected;
		} Cases[] = {
			{Aim, FVector(1.0, 0.0, 0.0), ""},
			{nullptr, FVector(1.0, 0.0, 0.0), "LookAt AimOffset '(None)'  references an unknown Blend Space"},
			{Walk, FVector(0.0, 0.0, 1.0), "LookAt AimOffset 'BS_Walk'  references an invalid blend space (one that is not an aim offset)"},
			{Aim, FVector(0.0, 0.0, 0.0), "Socket axis for node  LookAt AimOffset 'AO_Aim'  is zero."},
		};
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(Case.Expected);
			// One node serves all cases, so both fields are overwritten each time and nothing
			// carries over from the case before.
			LookAt->Node.SetBlendSpace(Case.BlendSpace);
			LookAt->Node.SocketAxis = Case.SocketAxis;
			EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), Case.Expected);
		}
	}

	TEST_F(AimOffsetLookAtNodeTest, AnAnimBlueprintKeepsTheNodeItsAimOffsetSettingsAndShownPinsThroughASave)
	{
		UAnimGraphNode_AimOffsetLookAt* LookAt = AddTestNode<UAnimGraphNode_AimOffsetLookAt>(AnimGraph);
		Link(LookAt, TEXT("Pose"), FindTestNode<UAnimGraphNode_Root>(AnimGraph), TEXT("Result"));
		LookAt->SetAnimationAsset(Aim);
		LookAt->Node.SourceSocketName = TEXT("head");
		LookAt->Node.LODThreshold = 2;
		// Rebuilds the pins after the aim offset is set and before the pin edits below.
		LookAt->ReconstructNode();
		// The pin has to be shown first, since FindPinChecked on the next line asserts that it
		// exists.
		ShowTestAnimNodePin(LookAt, TEXT("PivotSocketName"));
		LookAt->FindPinChecked(TEXT("PivotSocketName"))->DefaultValue = TEXT("neck_01");
		LookAt->FindPinChecked(TEXT("LookAtLocation"))->DefaultValue = TEXT("0.000000,50.000000,170.000000");
		// The aim offset is saved before the Blueprint that refers to it, so the reference has an
		// asset on disk to resolve to.
		ASSERT_TRUE(SaveTestAsset(Aim));
		ASSERT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "");
		// Kept as text, so the comparison after the reload does not need the old node.
		const FString Pins = DescribePins(LookAt);

		UAnimBlueprint* Reloaded = SaveAndReload(CastChecked<UAnimBlueprint>(Blueprint));
		ASSERT_NE(Reloaded, nullptr);
		const UAnimGraphNode_AimOffsetLookAt* Loaded = FindTestNode<UAnimGraphNode_AimOffsetLookAt>(Reloaded->FunctionGraphs[0]);
		ASSERT_NE(Loaded, nullptr);
		EXPECT_EQ(Utf8(DescribePins(Loaded)), Utf8(Pins));
		// Equal descriptions would also result if the pin were missing from both, so its presence
		// and value are checked separately.
		EXPECT_TRUE(Pins.Contains(TEXT("in PivotSocketName 'Pivot Socket Name'=neck_01"), ESearchCase::CaseSensitive)) << Utf8(Pins);
		ASSERT_NE(Loaded->Node.GetBlendSpace(), nullptr);
		// Compared by path, so the check holds whether or not the reload yields the same object as
		// Aim.
		EXPECT_EQ(Utf8(Loaded->Node.GetBlendSpace()->GetPathName()), "/Game/AO_Aim.AO_Aim");
		EXPECT_EQ(Utf8(Loaded->Node.SourceSocketName.ToString()), "head");
		EXPECT_EQ(Loaded->Node.LODThreshold, 2);
		EXPECT_EQ(Utf8(Loaded->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), "AO_Aim\nLookAt AimOffset");
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Reloaded)), "");
	}
}
