/*
 * Each test puts a write restriction in force inside an inner block, calls a tool that changes an
 * asset, and compares the error code and the whole message text. Three states are then checked
 * apart: the object in the editor's memory, the file on disk, and what a load finds once the
 * packages are unloaded, which plays the part of an editor restart. The file path is taken from
 * Project first, because both the restricted folder and the expected message are built from it.
 * The block must end before a retry or a later save, since those need to write again.
 */
#include "AssetTestUtils.h"
#include "Engine/Blueprint.h"
#include "HAL/FileManager.h"
#include "K2Node_CallFunction.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Misc/Paths.h"
#include "SampleProjectToolTest.h"
#include "ScopedWriteFailure.h"

// What the tools answer when the file of what they changed cannot be written or deleted: the folder refuses writes
// (for root too), or a write stops part-way as on a full disk. A change is reported as done only once it is on disk.
namespace
{
	const TCHAR* const DoorPackage = TEXT("/Game/Blueprints/BP_Door");
	const TCHAR* const DoorObject = TEXT("/Game/Blueprints/BP_Door.BP_Door");
	// Opens with a full stop because it is appended straight after the errno text. The failed
	// edits and the failed creation carry it; the explicit save through manage_asset ends at the
	// errno text.
	const TCHAR* const UnsavedTail =
		TEXT(". The change was made in the editor but is not on disk: it stays there unsaved and is lost when the editor closes");

	class SaveFailureTest : public FSampleProjectToolTest
	{
	protected:
		/** The file names in a folder of the project's content, sorted and joined by ",". */
		FString FilesIn(const FString& Folder) const
		{
			TArray<FString> Names;
			// Asks for files and leaves out folders, so a stray temporary file would change the
			// returned text. The listing order is up to the file system, which is why the names
			// are sorted before they are joined and compared.
			IFileManager::Get().FindFiles(Names, *(Project.GetContentDir() / Folder), true, false);
			Names.Sort();
			return FString::Join(Names, TEXT(","));
		}

		/** The door's Print String default, its node count and whether it has the "Unsaved" variable, as one text. */
		static FString DoorEdits(const UBlueprint* Door)
		{
			// Reads the first event graph page only, so the Blueprint must have one, and nodes in
			// other graphs do not enter the count.
			const UEdGraph* Graph = Door->UbergraphPages[0];
			FString Print;
			for (const UEdGraphNode* Node : Graph->Nodes)
			{
				// The same node name is addressed by the set_pin_default case below. If no node
				// bears it, Print stays empty and the text shows "print=;".
				if (Node->GetName() == TEXT("K2Node_CallFunction_1"))
				{
					Print = Node->FindPin(TEXT("InString"))->DefaultValue;
				}
			}
			// A door with "Hello" in the pin, 5 nodes and no such variable gives
			// "print=Hello;nodes=5;variable=no". One comparison of this text therefore covers the
			// effects of all three tools.
			return FString::Printf(TEXT("print=%s;nodes=%d;variable=%s"), *Print, Graph->Nodes.Num(),
				FBlueprintEditorUtils::FindNewVariableIndex(Door, TEXT("Unsaved")) == INDEX_NONE ? TEXT("no") : TEXT("yes"));
		}

		/** The door as a restarted editor reads it from its file. */
		UBlueprint* RestartAndLoadDoor() const
		{
			// The unload has to come first: an object still in memory could be handed back with
			// its unsaved edits. Pointers to the door taken earlier must not be used after this.
			UnloadSamplePackages();
			return LoadSample(DoorObject);
		}
	};
}

TEST_F(SaveFailureTest, EditsWhoseSaveFailsAnswerSaveFailedAndStayInTheEditorUnsaved)
{
	const FString File = Project.PackageFile(DoorPackage);
	const FString SavedBefore = ReadSavedPackageText(DoorPackage);
	UBlueprint* Door = LoadSample(DoorObject);
	ASSERT_NE(Door, nullptr);
	// Taken before any tool runs, this is what a reload must give after the failed saves, and the
	// base for the expected text at the end of the test.
	const FString EditsBefore = DoorEdits(Door);
	const int32 NodesBefore = Door->UbergraphPages[0]->Nodes.Num();
	const FString FolderBefore = FilesIn(TEXT("Blueprints"));

	struct FCase
	{
		const char* Why;
		const char* Tool;
		const TCHAR* Body;
	};
	// The cases run in order on the same loaded door, so their edits add up: a variable, a pin
	// default and one more node. Cases[0] is used again for the write that stops part-way, so it
	// must stay the one that adds the variable.
	const FCase Cases[] = {
		{"a Blueprint batch", "manage_blueprint",
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Door", "operations": [{"action": "add_variable", "name": "Unsaved", "type": "bool"}]})")},
		{"a graph edit", "edit_graph",
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Door", "operations": [{"action": "set_pin_default", "node": "K2Node_CallFunction_1", "pin": "InString", "value": "Unsaved"}]})")},
		{"a node insertion", "insert_node", TEXT(R"({"blueprint": "/Game/Blueprints/BP_Door", "node": "Print String"})")},
	};
	{
		FScopedUnwritableFolder Unwritable(FPaths::GetPath(File));
		// If the folder still took writes the tools would succeed, and the failures below would
		// not show the real cause.
		ASSERT_TRUE(Unwritable.IsInForce());
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Why);
			const TSharedRef<FJsonObject> Failure = Error(Case.Tool, Case.Body);
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Failure->GetStringField(TEXT("error_code")))), "SAVE_FAILED");
			// The path stands twice, once from the tool's own sentence and once from the
			// SavePackage error inside it.
			const FString Expected = FString::Printf(TEXT("Could not save %s to '%s': SavePackage: cannot write %s: errno=13 (Permission denied)%s"), DoorPackage, *File, *File, UnsavedTail);
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Failure->GetStringField(TEXT("message")))), std::string(TCHAR_TO_UTF8(*Expected)));
			// The dirty flag belongs to the package, not the Blueprint, so it is read from the
			// outermost object.
			EXPECT_TRUE(Door->GetOutermost()->IsDirty()) << "the change is in the editor, marked unsaved";
			EXPECT_EQ(ReadSavedPackageText(DoorPackage), SavedBefore) << "the file is untouched";
		}
		// Runs while the folder still refuses writes, on the package the three edits left dirty.
		// Its message wraps the same reason in "Failed to save" and names the object path as well
		// as the package.
		const TSharedRef<FJsonObject> Explicit = Error("manage_asset", TEXT(R"({"action": "save", "asset_path": "/Game/Blueprints/BP_Door.BP_Door"})"));
		const FString Expected = FString::Printf(TEXT("Failed to save '%s': Could not save %s to '%s': SavePackage: cannot write %s: errno=13 (Permission denied)"), DoorObject,
			DoorPackage, *File, *File);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Explicit->GetStringField(TEXT("message")))), std::string(TCHAR_TO_UTF8(*Expected))) << "an explicit save says why too";
	}
	// Only insert_node adds a node, hence the plus one: a graph of 5 nodes must now have 6.
	EXPECT_EQ(DoorEdits(Door), FString::Printf(TEXT("print=Unsaved;nodes=%d;variable=yes"), NodesBefore + 1)) << "every edit is in the editor";
	EXPECT_EQ(FilesIn(TEXT("Blueprints")), FolderBefore) << "no temporary file is left";
	// This unloads the package that Door points into, so Door is loaded again before the next part
	// uses it.
	EXPECT_EQ(DoorEdits(RestartAndLoadDoor()), EditsBefore) << "a restart finds none of the edits";

	// A write that stops part-way, as on a full disk, answers the same; the file keeps its earlier content whole.
	Door = LoadSample(DoorObject);
	{
		// The save must need more than 4096 bytes for the limit to stop it. The folder is writable
		// here, so the expected error is 27, file too large, instead of 13.
		const FScopedFileSizeLimit FullDisk(4096);
		const TSharedRef<FJsonObject> Failure = Error("manage_blueprint", Cases[0].Body);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Failure->GetStringField(TEXT("error_code")))), "SAVE_FAILED");
		const FString Expected = FString::Printf(TEXT("Could not save %s to '%s': SavePackage: cannot write %s: errno=27 (File too large)%s"), DoorPackage, *File, *File, UnsavedTail);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Failure->GetStringField(TEXT("message")))), std::string(TCHAR_TO_UTF8(*Expected)));
	}
	// The part-written data must not have reached the real file, nor be left beside it under
	// another name, which the folder listing checks next.
	EXPECT_EQ(ReadSavedPackageText(DoorPackage), SavedBefore);
	EXPECT_EQ(FilesIn(TEXT("Blueprints")), FolderBefore);

	// The change waits in the editor: once the disk has room, saving it keeps it across a restart.
	Data("manage_asset", TEXT(R"({"action": "save", "asset_path": "/Game/Blueprints/BP_Door.BP_Door"})"));
	// Only the variable differs from the starting text: the restart above dropped the pin default
	// and the inserted node, and just add_variable ran after it.
	EXPECT_EQ(DoorEdits(RestartAndLoadDoor()), EditsBefore.Replace(TEXT("variable=no"), TEXT("variable=yes")));
}

TEST_F(SaveFailureTest, AMontageWhoseFileCannotBeWrittenIsNotReportedCreated)
{
	const TCHAR* const Body =
		TEXT(R"({"asset_type": "AnimMontage", "name": "AM_Unsaved", "path": "/Game/Characters/Animations", "skeleton": "/Game/Characters/SK_Hero"})");
	const FString File = Project.PackageFile(TEXT("/Game/Characters/Animations/AM_Unsaved"));
	{
		FScopedUnwritableFolder Unwritable(FPaths::GetPath(File));
		ASSERT_TRUE(Unwritable.IsInForce());
		const TSharedRef<FJsonObject> Failure = Error("create_asset", Body);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Failure->GetStringField(TEXT("error_code")))), "SAVE_FAILED");
		const FString Expected = FString::Printf(TEXT("Could not save /Game/Characters/Animations/AM_Unsaved to '%s': SavePackage: cannot write %s: errno=13 (Permission denied)%s"),
			*File, *File, UnsavedTail);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Failure->GetStringField(TEXT("message")))), std::string(TCHAR_TO_UTF8(*Expected)));
	}
	// FindObject looks in memory and loads nothing, so a result here proves that the montage
	// exists in the editor even though it has no file.
	EXPECT_NE(FindObject<UObject>(nullptr, TEXT("/Game/Characters/Animations/AM_Unsaved.AM_Unsaved")), nullptr) << "made in the editor";
	EXPECT_FALSE(FPaths::FileExists(File));

	MadePackages.Add(TEXT("/Game/Characters/Animations/AM_Unsaved"));
	// The montage has to leave memory before the LoadObject below, which would otherwise return
	// the live object and say nothing about the disk.
	UnloadTestPackage(TEXT("/Game/Characters/Animations/AM_Unsaved"));
	// Passing true makes the search synchronous, so the registry has finished scanning when the
	// load is tried.
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
	EXPECT_EQ(LoadObject<UObject>(nullptr, TEXT("/Game/Characters/Animations/AM_Unsaved.AM_Unsaved")), nullptr) << "a restart finds no montage";
}

TEST_F(SaveFailureTest, ADeleteWhoseFileStaysIsAnErrorAndTheAssetComesBackAfterARestart)
{
	// The same body is sent twice, first with the folder locked and then with it writable, so the
	// restriction is the only difference between the two requests.
	const TCHAR* const Body = TEXT(R"({"action": "delete", "asset_path": "/Game/Creatures/A_Creature_Idle"})");
	const FString File = Project.PackageFile(TEXT("/Game/Creatures/A_Creature_Idle"));
	{
		FScopedUnwritableFolder Unwritable(FPaths::GetPath(File));
		ASSERT_TRUE(Unwritable.IsInForce());
		const TSharedRef<FJsonObject> Failure = Error("manage_asset", Body);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Failure->GetStringField(TEXT("error_code")))), "DELETE_FAILED");
		// The asset has already left the editor when the file deletion fails, so the message has
		// to tell of both halves.
		const FString Expected = FString::Printf(TEXT("'/Game/Creatures/A_Creature_Idle' left the editor, but its file '%s' could not be deleted: errno=13 (Permission denied). ")
			TEXT("The file is unchanged and the asset comes back when the editor starts again"), *File);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Failure->GetStringField(TEXT("message")))), std::string(TCHAR_TO_UTF8(*Expected)));
	}
	EXPECT_TRUE(FPaths::FileExists(File));
	UnloadSamplePackages();
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
	// LoadObject has to read the file here, because the asset is no longer in memory. This shows
	// that the failed delete left a file that still loads.
	EXPECT_NE(LoadObject<UObject>(nullptr, TEXT("/Game/Creatures/A_Creature_Idle.A_Creature_Idle")), nullptr) << "back after a restart";

	// With the folder writable again the same delete goes through, file and all.
	EXPECT_EQ(Data("manage_asset", Body)->GetNumberField(TEXT("deleted_count")), 1);
	EXPECT_FALSE(FPaths::FileExists(File));
	UnloadSamplePackages();
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
	// The packages are unloaded and the folders scanned again first, so neither a live object nor
	// an old registry entry can make the asset seem present.
	EXPECT_EQ(LoadObject<UObject>(nullptr, TEXT("/Game/Creatures/A_Creature_Idle.A_Creature_Idle")), nullptr) << "gone after a restart";
}
