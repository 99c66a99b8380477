/*
 * The process is pointed at the sample project, its modules are loaded and its assets scanned, all
 * before each test. One test then goes through the asset registry by object path, the other
 * through the OrlixAIUtils lookups with the kinds of names they accept. The project path is global
 * state, so it has to be set before the scan and is put back afterwards. The tests only read the
 * content and save nothing.
 */
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "EdGraph/EdGraph.h"
#include "EditorModules.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "GameFramework/Character.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Misc/Paths.h"
#include "OrlixAIUtils.h"
#include "StringPrinters.h"
#include "WidgetBlueprint.h"
#include <gtest/gtest.h>

// The sample project's Content, as committed, is what the editor opens: every asset registers, loads and is found
// by the shared lookups.
namespace
{
	class SampleProjectTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// The path is asked for only when one is set. Otherwise an empty string is kept, and
			// TearDown hands that back.
			PreviousProjectFile = FPaths::IsProjectFilePathSet() ? FPaths::GetProjectFilePath() : FString();
			FPaths::SetProjectFilePath(TEXT(ORLIX_SOURCE_DIR "/Samples/DemoProject/DemoProject.uproject"));
			LoadEditorModules();
			// Passing true makes the scan synchronous, so the tests find a filled registry.
			Registry().SearchAllAssets(true);
		}
		void TearDown() override { FPaths::SetProjectFilePath(PreviousProjectFile); }
		static IAssetRegistry& Registry() { return FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get(); }

		FString PreviousProjectFile;
	};
}

TEST_F(SampleProjectTest, EveryAssetRegistersWithItsClass)
{
	// The last row is engine content, not the sample's: the standard macros must be reachable as
	// well.
	const struct
	{
		const TCHAR* ObjectPath;
		const TCHAR* ClassPath;
	} Cases[] = {
		{TEXT("/Game/Blueprints/BP_Door.BP_Door"), TEXT("/Script/Engine.Blueprint")},
		{TEXT("/Game/Blueprints/BP_Hero.BP_Hero"), TEXT("/Script/Engine.Blueprint")},
		{TEXT("/Game/Blueprints/BP_HeroScout.BP_HeroScout"), TEXT("/Script/Engine.Blueprint")},
		{TEXT("/Game/Blueprints/BP_GameMode.BP_GameMode"), TEXT("/Script/Engine.Blueprint")},
		{TEXT("/Game/Blueprints/BPI_Interactable.BPI_Interactable"), TEXT("/Script/Engine.Blueprint")},
		{TEXT("/Game/Characters/ABP_Hero.ABP_Hero"), TEXT("/Script/Engine.AnimBlueprint")},
		{TEXT("/Game/Characters/SK_Hero.SK_Hero"), TEXT("/Script/Engine.Skeleton")},
		{TEXT("/Game/Materials/M_Rock.M_Rock"), TEXT("/Script/Engine.Material")},
		{TEXT("/Game/Materials/MI_Rock_Dark.MI_Rock_Dark"), TEXT("/Script/Engine.MaterialInstanceConstant")},
		{TEXT("/Game/UI/WBP_HUD.WBP_HUD"), TEXT("/Script/UMGEditor.WidgetBlueprint")},
		{TEXT("/Engine/EditorBlueprintResources/StandardMacros.StandardMacros"), TEXT("/Script/Engine.Blueprint")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.ObjectPath));
		const FAssetData Asset = Registry().GetAssetByObjectPath(FSoftObjectPath(Case.ObjectPath));
		ASSERT_TRUE(Asset.IsValid());
		// The class is read from the registry entry before the asset is loaded, so it checks what
		// the scan recorded. GetAsset then does the loading.
		EXPECT_EQ(Asset.AssetClassPath.ToString(), Case.ClassPath);
		UObject* Loaded = Asset.GetAsset();
		ASSERT_NE(Loaded, nullptr);
		// Loading must give the object at the very path that was asked for, not one reached under
		// another name.
		EXPECT_EQ(Loaded->GetPathName(), Case.ObjectPath);
	}
}

TEST_F(SampleProjectTest, TheLookupsFindTheSampleContent)
{
	UBlueprint* Door = OrlixAIUtils::FindBlueprint(TEXT("BP_Door"));
	ASSERT_NE(Door, nullptr);
	UEdGraph* Toggle = OrlixAIUtils::FindGraph(Door, TEXT("toggledoor"));
	ASSERT_NE(Toggle, nullptr);
	EXPECT_EQ(Toggle->Nodes.Num(), 5);

	// This is the path of the generated class, with its "_C" ending, and it still has to lead to
	// the Blueprint.
	UBlueprint* Hero = OrlixAIUtils::FindBlueprint(TEXT("/Game/Blueprints/BP_Hero.BP_Hero_C"));
	ASSERT_NE(Hero, nullptr);
	EXPECT_EQ(Hero->ParentClass, ACharacter::StaticClass());
	TArray<FString> ComponentNames;
	for (const USCS_Node* Node : Hero->SimpleConstructionScript->GetAllNodes())
	{
		ComponentNames.Add(Node->GetVariableName().ToString());
	}
	// The array comparison fixes the order and also rules out further components.
	EXPECT_EQ(ComponentNames, (TArray<FString>{TEXT("CameraBoom"), TEXT("FollowCamera")}));

	UBlueprint* Anim = OrlixAIUtils::FindBlueprint(TEXT("ABP_Hero"));
	ASSERT_NE(Anim, nullptr);
	// The address goes down level by level: the graph, the state machine in it, then the
	// transition, whose rule graph is the result.
	UEdGraph* Rule = OrlixAIUtils::FindGraph(Anim, TEXT("AnimGraph/Locomotion/Idle->Walk"));
	ASSERT_NE(Rule, nullptr);
	EXPECT_NE(OrlixAIUtils::FindGraph(Anim, TEXT("Grounded->InAir")), nullptr) << "transitions from an alias are addressed by its name";

	// The cast gives null both when nothing is found and when the material found is not an
	// instance, so one check covers both.
	UMaterialInstanceConstant* Dark = Cast<UMaterialInstanceConstant>(OrlixAIUtils::FindMaterialInterface(TEXT("/Game/Materials/MI_Rock_Dark")));
	ASSERT_NE(Dark, nullptr);
	// Compares pointers, so the instance's parent and the lookup must arrive at the same loaded
	// material.
	EXPECT_EQ(Dark->Parent, OrlixAIUtils::FindMaterial(TEXT("/Game/Materials/M_Rock")));
	EXPECT_NE(OrlixAIUtils::FindWidgetBlueprint(TEXT("WBP_HUD")), nullptr);
	// The short name of a widget Blueprint must resolve to the class generated from it, not to the
	// Blueprint asset.
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(TEXT("WBP_HUD")), OrlixAIUtils::FindWidgetBlueprint(TEXT("WBP_HUD"))->GeneratedClass);
}
