/*
 * Checks the helpers that sort node spawners into animation and pure kinds, recognise animation
 * graphs, find pose pins and compare an asset's skeleton with that of an Animation Blueprint. The
 * spawners, graphs and asset records are made in memory, and the skeleton is described by a tag on
 * the asset record. Editor modules have to be loaded first in each test, since the engine classes
 * and functions are looked up afterwards. The skeleton checks share one blueprint and one Error
 * string, so their order matters: the cases without a target skeleton come before it is assigned.
 */
#include "AnimGraphNode_SequencePlayer.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimSequence.h"
#include "Animation/Skeleton.h"
#include "AnimationGraphSchema.h"
#include "AssetTestUtils.h"
#include "BlueprintAssetNodeSpawner.h"
#include "BlueprintFunctionNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GraphTools/OrlixAIAnimSpawnerHelpers.h"
#include "K2Node_IfThenElse.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	// FindObject does not load anything and its result is used unchecked, so the class named by
	// the path must already be in memory.
	const UFunction* LibraryFunction(const TCHAR* ClassPath, const TCHAR* Name)
	{
		return FindObject<UClass>(nullptr, ClassPath)->FindFunctionByName(Name);
	}

	// Null leaves the Skeleton tag out altogether, while an empty string still supplies the tag
	// with an empty value.
	FAssetData SequenceData(const TCHAR* SkeletonTag)
	{
		TMap<FName, FString> Tags;
		if (SkeletonTag)
		{
			Tags.Add(TEXT("Skeleton"), SkeletonTag);
		}
		return FAssetData(TEXT("/Game/Anims/Run"), TEXT("/Game/Anims"), TEXT("Run"), UAnimSequence::StaticClass()->GetClassPathName(), FAssetDataTagMap(Tags));
	}
}

TEST(AnimSpawnerHelpersTest, SpawnersAreToldApartByTheNodesTheyPlace)
{
	LoadEditorModules();
	const struct
	{
		UBlueprintNodeSpawner* Spawner;
		bool bAnim;
		bool bPure;
		const TCHAR* Reason;
	} Cases[] = {
		{UBlueprintNodeSpawner::Create(UAnimGraphNode_SequencePlayer::StaticClass()), true, false, TEXT("an animation node class")},
		{UBlueprintFunctionNodeSpawner::Create(LibraryFunction(TEXT("/Script/Engine.KismetMathLibrary"), TEXT("Not_PreBool"))), false, true, TEXT("a pure library function")},
		{UBlueprintFunctionNodeSpawner::Create(LibraryFunction(TEXT("/Script/Engine.KismetSystemLibrary"), TEXT("PrintString"))), false, false, TEXT("an impure function")},
		{NewObject<UBlueprintFunctionNodeSpawner>(GetTransientPackage()), false, false, TEXT("a function spawner without a function")},
		{UBlueprintNodeSpawner::Create(UK2Node_VariableGet::StaticClass()), false, true, TEXT("a variable getter")},
		{UBlueprintNodeSpawner::Create(UK2Node_VariableSet::StaticClass()), false, false, TEXT("a variable setter")},
		{UBlueprintNodeSpawner::Create(UK2Node_IfThenElse::StaticClass()), false, false, TEXT("Branch")},
		{UBlueprintNodeSpawner::Create(nullptr), false, false, TEXT("no node class")},
	};
	// Both questions are put to each spawner, so the table also shows that an animation node is
	// not reported as pure and that a missing function or node class answers false twice.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		EXPECT_EQ(AnimSpawnerHelpers::IsAnimNodeSpawner(Case.Spawner), Case.bAnim);
		EXPECT_EQ(AnimSpawnerHelpers::IsPureK2Spawner(Case.Spawner), Case.bPure);
	}
}

TEST(AnimSpawnerHelpersTest, GraphsPosePinsAndSkeletons)
{
	LoadEditorModules();
	UObject* Outer = NewObject<UBlueprint>(GetTransientPackage());
	EXPECT_TRUE(AnimSpawnerHelpers::IsAnimNodeGraph(FBlueprintEditorUtils::CreateNewGraph(Outer, TEXT("Anim"), UEdGraph::StaticClass(), UAnimationGraphSchema::StaticClass())));
	EXPECT_FALSE(AnimSpawnerHelpers::IsAnimNodeGraph(FBlueprintEditorUtils::CreateNewGraph(Outer, TEXT("Event"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass())));
	EXPECT_FALSE(AnimSpawnerHelpers::IsAnimNodeGraph(NewObject<UEdGraph>(Outer))) << "a graph without a schema";

	UAnimGraphNode_SequencePlayer* Player = NewObject<UAnimGraphNode_SequencePlayer>(Outer);
	// NewObject alone gives a node without pins; the pose output searched for below exists only
	// after this call.
	Player->AllocateDefaultPins();
	UEdGraphPin* Pose = AnimSpawnerHelpers::GetFirstPoseOutputPin(Player);
	ASSERT_NE(Pose, nullptr);
	EXPECT_TRUE(UAnimationGraphSchema::IsPosePin(Pose->PinType));
	EXPECT_EQ(AnimSpawnerHelpers::GetFirstPoseInputPin(Player), nullptr) << "a player has no pose input";
	EXPECT_EQ(AnimSpawnerHelpers::GetFirstPoseInputPin(nullptr), nullptr);

	// Package and object share the name, which makes the skeleton's path
	// /Game/Anims/SK_Hero.SK_Hero, the very path used in the matching tag below.
	USkeleton* Hero = NewObject<USkeleton>(CreatePackage(TEXT("/Game/Anims/SK_Hero")), TEXT("SK_Hero"));
	UAnimBlueprint* AnimBlueprint = NewObject<UAnimBlueprint>(GetTransientPackage());
	bool bIsAnim = false;
	const FAssetData Run = AnimSpawnerHelpers::GetAnimAssetDataFromSpawner(UBlueprintAssetNodeSpawner::Create(UAnimGraphNode_SequencePlayer::StaticClass(), SequenceData(TEXT("/Game/Anims/SK_Other.SK_Other"))), bIsAnim);
	EXPECT_TRUE(bIsAnim);
	EXPECT_EQ(Run.AssetName, FName(TEXT("Run")));
	// bIsAnim is still true from the call before, so this also proves that the helper resets the
	// flag instead of just leaving it alone.
	AnimSpawnerHelpers::GetAnimAssetDataFromSpawner(UBlueprintNodeSpawner::Create(UAnimGraphNode_SequencePlayer::StaticClass()), bIsAnim);
	EXPECT_FALSE(bIsAnim) << "no asset spawner";

	// A marker text: the checks that succeed must not write to Error, which is compared with it
	// once they are done.
	FString Error = TEXT("untouched");
	EXPECT_TRUE(AnimSpawnerHelpers::CheckSkeletonCompatible(nullptr, Run, Error));
	EXPECT_TRUE(AnimSpawnerHelpers::CheckSkeletonCompatible(AnimBlueprint, Run, Error)) << "no target skeleton";
	// From here on there is something to compare with. Run, accepted a moment ago, carries
	// SK_Other and is refused below.
	AnimBlueprint->TargetSkeleton = Hero;
	EXPECT_TRUE(AnimSpawnerHelpers::CheckSkeletonCompatible(AnimBlueprint, FAssetData(), Error)) << "no asset";
	EXPECT_EQ(Error, TEXT("untouched"));
	// The tag may hold the export form, with the class in front and the path in quotes; it has to
	// match the plain object path inside.
	EXPECT_TRUE(AnimSpawnerHelpers::CheckSkeletonCompatible(AnimBlueprint, SequenceData(TEXT("/Script/Engine.Skeleton'/Game/Anims/SK_Hero.SK_Hero'")), Error));
	EXPECT_FALSE(AnimSpawnerHelpers::CheckSkeletonCompatible(AnimBlueprint, Run, Error));
	EXPECT_EQ(Error, TEXT("Skeleton mismatch: asset 'Run' uses skeleton '/Game/Anims/SK_Other.SK_Other' but this Animation Blueprint targets 'SK_Hero'. ")
					 TEXT("Pick an asset built for the compatible skeleton."));
	// An asset that exists but names no skeleton is refused, unlike the empty FAssetData above,
	// which counts as no asset at all.
	EXPECT_FALSE(AnimSpawnerHelpers::CheckSkeletonCompatible(AnimBlueprint, SequenceData(TEXT("")), Error));
	EXPECT_TRUE(Error.Contains(TEXT("uses skeleton '(unknown)'")));
}
