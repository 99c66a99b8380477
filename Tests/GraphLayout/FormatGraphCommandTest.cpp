/*
 * Runs graph formatting on real Blueprint assets inside a loaded editor, where the layout has to
 * cooperate with input bindings, transactions and packages. The fixture builds a throwaway project
 * from the sample content and starts the plug-in before each test, then unloads it afterwards. One
 * test goes the user's way, from key chord to command to toolkit, and compares position snapshots
 * across undo and redo. The other calls the module's entry point directly and checks that a second
 * run leaves the positions alone.
 */
#include "LayoutTestGraph.h"
#include "OrlixAIModule.h"
#include "EditorModules.h"
#include "GameThreadPump.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"

#include "Animation/AnimBlueprint.h"
#include "BlueprintEditor.h"
#include "BlueprintEditorModule.h"
#include "EdGraph/EdGraph.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Engine/Blueprint.h"
#include "Framework/Commands/InputBindingManager.h"
#include "HAL/FileManager.h"
#include "Interfaces/IPluginManager.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAILayout.h"
#include "OrlixAIUtils.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>
#include <filesystem>

// Format Graph on the sample project's Blueprints, loaded from their files, through a Blueprint editor's commands.
namespace
{
	class FormatGraphCommandTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// Both paths have to be in place before the plug-in's module is loaded by name below.
			FModuleManager::Get().SetBinariesDirectory(TEXT(ORLIX_BINARIES_DIR));
			IPluginManager::Get().AddPluginSearchPath(TEXT(ORLIX_SOURCE_DIR));
			// A copy of the sample project: the module writes to the project's Saved folder.
			std::filesystem::copy(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content", TCHAR_TO_UTF8(*Project.GetContentDir()),
				std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
			// The editor's modules come last, so a first test starts the plug-in without them; in
			// a later test they are already loaded.
			FModuleManager::Get().LoadModule(TEXT("ToolMenus"));
			FModuleManager::LoadModuleChecked<FOrlixAIModule>(TEXT("OrlixAI"));
			PumpGameThreadOnce();
			LoadEditorModules();
		}
		// Only the plug-in's module, which SetUp starts, and the search path it is found by: the editor's modules stay for
		// the program's next test.
		void TearDown() override
		{
			FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
			IPluginManager::Get().RemovePluginSearchPath(TEXT(ORLIX_SOURCE_DIR));
		}

		// Members are constructed before SetUp runs, so the project's content folder can be asked
		// for there, and they are destroyed after TearDown, Project first.
		FScopedHomeDirectory Home;
		FScopedTestProject Project;
	};
}

TEST_F(FormatGraphCommandTest, TheChordLaysOutTheFocusedGraphAsOneUndoStep)
{
	UBlueprint* Door = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Door.BP_Door"));
	ASSERT_NE(Door, nullptr);
	UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Door);
	ASSERT_NE(Graph, nullptr);
	const FString File = FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Blueprints/BP_Door.uasset"));
	FString FileBefore;
	ASSERT_TRUE(FFileHelper::LoadFileToString(FileBefore, *File));
	// A clean status, a clean package and an empty undo buffer give the later checks a known
	// start: loading alone could have left any of them changed.
	Door->Status = BS_UpToDate;
	Door->GetOutermost()->SetDirtyFlag(false);
	GEditor->ResetTransaction(INVTEXT("set up"));
	const FString Before = DescribePositions(Graph);

	FBlueprintEditorModule& Kismet = FModuleManager::LoadModuleChecked<FBlueprintEditorModule>(TEXT("Kismet"));
	const TSharedRef<FBlueprintEditor> Editor = StaticCastSharedRef<FBlueprintEditor>(Kismet.CreateBlueprintEditor(EToolkitMode::Standalone, nullptr, Door));
	Editor->OpenGraphAndBringToFront(Graph);
	// The lookup goes by chord, so a lost or changed key binding fails here; false asks for the
	// active chord, not the default one.
	const TSharedPtr<FUICommandInfo> Command = FInputBindingManager::Get().GetCommandInfoFromInputChord(
		TEXT("OrlixAILayout"), FInputChord(EModifierKey::Control | EModifierKey::Shift, EKeys::L), false);
	ASSERT_TRUE(Command.IsValid());
	ASSERT_TRUE(Editor->GetToolkitCommands()->ExecuteAction(Command.ToSharedRef()));

	const FString After = DescribePositions(Graph);
	EXPECT_NE(After, Before) << "nodes moved";
	for (const UEdGraphNode* Node : Graph->Nodes)
	{
		// The remainder is 0 for negative multiples too: -32 passes, 40 leaves 8 and fails.
		EXPECT_EQ(Node->NodePosY % 16, 0) << TCHAR_TO_UTF8(*Node->GetName());
	}
	// However many nodes moved, they share one transaction, so the single undo below must restore
	// every position.
	ASSERT_EQ(GEditor->Trans->GetQueueLength(), 1);
	EXPECT_EQ(GEditor->Trans->GetTransaction(0)->GetTitle().ToString(), FString(TEXT("Format Graph")));
	EXPECT_EQ(Door->Status, BS_Dirty) << "modified, not compiled";
	EXPECT_TRUE(Door->GetOutermost()->IsDirty());
	FString FileAfter;
	ASSERT_TRUE(FFileHelper::LoadFileToString(FileAfter, *File));
	EXPECT_EQ(FileAfter, FileBefore) << "not saved";

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(DescribePositions(Graph), Before);
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(DescribePositions(Graph), After);
	Editor->CloseWindow();
}

TEST_F(FormatGraphCommandTest, FormattingTheSampleAnimGraphTwiceChangesNothingTheSecondTime)
{
	UBlueprint* Hero = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Characters/ABP_Hero.ABP_Hero"));
	ASSERT_NE(Hero, nullptr);
	UEdGraph* AnimGraph = OrlixAIUtils::FindAnimGraph(Hero);
	ASSERT_NE(AnimGraph, nullptr);
	// The profile is checked first, so that the runs below are known to exercise the pose layout.
	EXPECT_EQ(FOrlixAILayout::SelectProfile(AnimGraph), EGraphLayoutProfile::AnimPose);
	FOrlixAIModule::FormatFocusedGraph(AnimGraph);
	const FString First = DescribePositions(AnimGraph);
	FOrlixAIModule::FormatFocusedGraph(AnimGraph);
	EXPECT_EQ(DescribePositions(AnimGraph), First);
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 2);
}
