/*
 * Sends JSON requests to the asset tools and compares each outcome with the places an asset can
 * live: objects in memory, package files on disk, and records of the asset registry. A typical
 * test makes assets with Create, acts on them through Manage, and hands the reply to DataOf when
 * it should succeed or to ExpectError when it should be refused. Most groups of similar requests
 * are tables run in a loop, and several tables carry state from row to row, so their order
 * matters. Packages are unloaded before a load that has to read the file, because LoadObject
 * otherwise returns the object already in memory.
 */
#include "AssetToolsTestFrame.h"

#include "AssetTestUtils.h"
#include "Engine/Blueprint.h"
#include "EdGraphSchema_K2.h"
#include "Engine/UserDefinedEnum.h"
#include "Engine/UserDefinedStruct.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "LogCapture.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Kismet2/StructureEditorUtils.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceConstant.h"
#include "NiagaraEmitter.h"
#include "NiagaraSystem.h"
#include "ScopedTempDirectory.h"
#include "ScopedWriteFailure.h"
#include "StringPrinters.h"
#include "TestObjectTypes.h"
#include "UObject/UnrealType.h"
#include "OrlixAIBlueprintSave.h"
#include "Templates/Casts.h"
#include "UObject/ObjectRedirector.h"
#include "UserDefinedStructure/UserDefinedStructEditorData.h"

#include <unistd.h>

// manage_asset through the real tool server on assets made by create_asset: copies, renames and moves with their
// files and redirectors, deletion guarded by referencers, saving, and the refusals.
using namespace AssetToolsTestFrame;

namespace
{
	// Adds request builders and a folder listing to the shared frame. The request helpers paste
	// their arguments into JSON text without escaping, so names and paths passed to them must not
	// contain quotes or backslashes.
	class ManageAssetTest : public AssetToolsTest
	{
	protected:
		// Extra is raw JSON placed after the path field and must begin with its own comma. With
		// Extra set to ,"parent_class":"Pawn" the body ends in
		// "path":"/Game/Src","parent_class":"Pawn"}, and with the empty default it ends right
		// after the path.
		void Create(const char* AssetType, const char* Folder, const char* Name, const char* Extra = "")
		{
			const TSharedPtr<FJsonObject> Made = Data("create_asset",
				std::string(R"({"asset_type":")") + AssetType + R"(","name":")" + Name + R"(","path":")" + Folder + "\"" + Extra + "}");
			// ASSERT_TRUE returns from this helper alone; the test that called Create records a
			// failure but runs on, so later checks on the same asset may fail as a consequence.
			ASSERT_TRUE(Made->HasField(TEXT("asset_path")));
		}

		// Returns the whole envelope without judging it, so that the same call serves both a
		// success read through DataOf and a refusal checked by ExpectError. Extra follows the same
		// leading-comma rule as in Create.
		TSharedPtr<FJsonObject> Manage(const char* Action, const char* AssetPath, const char* Extra = "")
		{
			return Call("manage_asset", std::string(R"({"action":")") + Action + R"(","asset_path":")" + AssetPath + "\"" + Extra + "}");
		}

		// Unwraps the data object of a reply that should have succeeded. Tests also call it and
		// drop the result, which is how a save or rename used as a preparation step is still
		// checked for success.
		static TSharedPtr<FJsonObject> DataOf(const TSharedPtr<FJsonObject>& Envelope)
		{
			// A function that returns a value cannot use the ASSERT macros, since they return
			// void. The failure is recorded here and the code goes on to give the caller something
			// it can use.
			EXPECT_TRUE(Envelope->GetBoolField(TEXT("success")));
			const TSharedPtr<FJsonObject>* Found = nullptr;
			// A reply without data yields an empty object instead of a null pointer, so a caller
			// that reads a field at once gets a failed comparison and not a crash.
			return Envelope->TryGetObjectField(TEXT("data"), Found) ? *Found : MakeShared<FJsonObject>();
		}

		/** The names of the files in a folder under Content, sorted with letter case. */
		FString FilesIn(const TCHAR* Folder) const
		{
			TArray<FString> Files;
			// Looks at the folder itself and not below it, and gives bare file names. A folder
			// that holds no file yields an empty string, which tests use to show that nothing was
			// written.
			IFileManager::Get().FindFiles(Files, *(Project.GetContentDir() / Folder), TEXT("*"));
			// The file system promises no order, so the names are sorted to compare as one string.
			// The comparison goes by character code: '.' comes before '_', so M_Rock.uasset
			// precedes M_Rock_Dark.uasset, and 'I' comes before '_', so MI_Kept.uasset precedes
			// M_Base.uasset.
			Files.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
			return FString::Join(Files, TEXT(","));
		}
	};

	// One refused request to a named tool, with the error expected back. Body and Message own
	// their text because some rows assemble them at run time; the other fields point at string
	// literals, which outlive the table.
	struct FRefusalCase
	{
		const char* Reason;
		const char* Tool;
		std::string Body;
		const TCHAR* Code;
		FString Message;
		// Holds the suggestions in one text, with a vertical bar between one and the next.
		const TCHAR* Suggestions;
	};

	/** A text of Count letters. */
	std::string Letters(int32 Count, char Letter = 'A')
	{
		// The parentheses matter: with braces, std::string would prefer its initializer list and
		// make a text of two characters instead of Count repeated ones.
		return std::string(static_cast<size_t>(Count), Letter);
	}
}

// Follows one Blueprint from copy to rename to move. Each step starts at the path the step before
// produced, and the Duplicate pointer is held throughout to show that the same object travels
// along.
TEST_F(ManageAssetTest, DuplicateRenameAndMoveKeepTheAssetWhole)
{
	Create("Blueprint", "/Game/Src", "BP_Source", R"(,"parent_class":"Pawn")");

	// The destination ends in a slash on purpose: the reply must hold /Game/Copies/BP_Copy with no
	// doubled slash. A duplicate answers with the full object path, Package.Name, while the
	// renames and moves below answer with the package path alone.
	const TSharedPtr<FJsonObject> Copy = DataOf(Manage("duplicate", "/Game/Src/BP_Source.BP_Source", R"(,"new_name":"BP_Copy","new_path":"/Game/Copies/")"));
	EXPECT_EQ(Copy->GetStringField(TEXT("result_path")), TEXT("/Game/Copies/BP_Copy.BP_Copy"));
	EXPECT_EQ(Copy->GetStringField(TEXT("message")), TEXT("Duplicated '/Game/Src/BP_Source.BP_Source' to '/Game/Copies/BP_Copy.BP_Copy'"));
	const UBlueprint* Source = FindObject<UBlueprint>(nullptr, TEXT("/Game/Src/BP_Source.BP_Source"));
	UBlueprint* Duplicate = FindObject<UBlueprint>(nullptr, TEXT("/Game/Copies/BP_Copy.BP_Copy"));
	ASSERT_NE(Duplicate, nullptr);
	// A Blueprint's class is a second object in the package, named after the Blueprint with _C
	// added. A copy that still pointed at the class of BP_Source would pass a null check, so the
	// path is compared as well.
	ASSERT_NE(Duplicate->GeneratedClass.Get(), nullptr);
	EXPECT_EQ(Duplicate->GeneratedClass->GetPathName(), TEXT("/Game/Copies/BP_Copy.BP_Copy_C")) << "the copy has a class of its own";
	EXPECT_EQ(Duplicate->ParentClass->GetName(), TEXT("Pawn"));
	EXPECT_EQ(Source->GeneratedClass->GetPathName(), TEXT("/Game/Src/BP_Source.BP_Source_C"));
	EXPECT_FALSE(Duplicate->UbergraphPages.IsEmpty());
	// GetOutermost gives the package an object lives in. Equal packages show that the event graph
	// belongs to the copy; a graph merely referenced from the source would report
	// /Game/Src/BP_Source.
	EXPECT_EQ(Duplicate->UbergraphPages[0]->GetOutermost(), Duplicate->GetOutermost()) << "the graphs were copied, not shared";

	struct FMoveCase
	{
		const char* Reason;
		const char* Action;
		const char* AssetPath;
		const char* Extra;
		const TCHAR* ResultPath;
		const TCHAR* Message;
	};
	// The second row begins where the first one ends, so the rows cannot be reordered or run
	// alone. The second also sends the action in capitals, which the tool must accept.
	const FMoveCase Cases[] = {
		{"rename with only a name stays in its folder", "rename", "/Game/Copies/BP_Copy.BP_Copy", R"(,"new_name":"BP_Renamed")", TEXT("/Game/Copies/BP_Renamed"),
			TEXT("Renamed '/Game/Copies/BP_Copy.BP_Copy' to '/Game/Copies/BP_Renamed'")},
		{"move with only a folder keeps the name, in the content root's own spelling", "MOVE", "/Game/Copies/BP_Renamed.BP_Renamed",
			R"(,"new_path":"/game/Moved")", TEXT("/Game/Moved/BP_Renamed"), TEXT("Moved '/Game/Copies/BP_Renamed.BP_Renamed' to '/Game/Moved/BP_Renamed'")},
	};
	for (const FMoveCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const TSharedPtr<FJsonObject> Moved = DataOf(Manage(Case.Action, Case.AssetPath, Case.Extra));
		EXPECT_EQ(Moved->GetStringField(TEXT("action")), UTF8_TO_TCHAR(Case.Action));
		EXPECT_EQ(Moved->GetStringField(TEXT("result_path")), Case.ResultPath);
		EXPECT_EQ(Moved->GetStringField(TEXT("message")), Case.Message);
	}
	// Duplicate was looked up before both steps and is not looked up again. Its changed path shows
	// that the tool renamed the existing object rather than making a new one.
	EXPECT_EQ(Duplicate->GetPathName(), TEXT("/Game/Moved/BP_Renamed.BP_Renamed"));
	EXPECT_EQ(Duplicate->GeneratedClass->GetPathName(), TEXT("/Game/Moved/BP_Renamed.BP_Renamed_C")) << "the class moved with its Blueprint";
	// The lookup asks for a plain UObject, so a redirector left at the first path would be found
	// too. The copy was never saved and nothing refers to it, so nothing may remain there.
	EXPECT_EQ(FindObject<UObject>(nullptr, TEXT("/Game/Copies/BP_Copy.BP_Copy")), nullptr);

	// BP_Source has stayed in place since the start and now blocks the name. The refusal of a
	// rename names the asset that holds the place, whereas that of a duplicate names just the
	// wanted path.
	ExpectError(Manage("rename", "/Game/Moved/BP_Renamed.BP_Renamed", R"(,"new_name":"BP_Source","new_path":"/Game/Src")"), TEXT("ASSET_ALREADY_EXISTS"),
		TEXT("'/Game/Src/BP_Source' is taken by '/Game/Src/BP_Source.BP_Source'; nothing was renamed"), TEXT("Use a different new_name or new_path|Use search_assets to check what exists at this location"));
	// Without new_path the copy goes to the folder of its source, so giving it the source's own
	// name makes it collide with the very asset being copied.
	ExpectError(Manage("duplicate", "/Game/Src/BP_Source.BP_Source", R"(,"new_name":"BP_Source")"), TEXT("ASSET_ALREADY_EXISTS"),
		TEXT("Asset already exists at '/Game/Src/BP_Source'; nothing was duplicated"),
		TEXT("Use a different new_name or new_path|Use search_assets to check what exists at this location"));
}

// Saves a parent and two children, renames the parent, then drops all of them from memory. The
// children were written while the parent still had its old name, so loading one exercises the
// redirector in the old file.
TEST_F(ManageAssetTest, ARenamedParentLeavesARedirectorSoItsSavedChildStillLoads)
{
	Create("Blueprint", "/Game/Ref", "BP_Parent");
	const TSharedPtr<FJsonObject> Saved = DataOf(Manage("save", "/Game/Ref/BP_Parent.BP_Parent"));
	EXPECT_EQ(Saved->GetStringField(TEXT("file_path")), Project.PackageFile(TEXT("/Game/Ref/BP_Parent")));
	EXPECT_TRUE(Saved->GetStringField(TEXT("file_path")).EndsWith(TEXT(".uasset")));
	// The parent is given by its package path, without .BP_Parent or the _C of the class; the tool
	// has to find the generated class from that.
	Create("Blueprint", "/Game/Ref", "BP_Child", R"(,"parent_class":"/Game/Ref/BP_Parent")");
	DataOf(Manage("save", "/Game/Ref/BP_Child.BP_Child"));
	Create("Blueprint", "/Game/Ref", "BP_Sibling", R"(,"parent_class":"/Game/Ref/BP_Parent")");
	DataOf(Manage("save", "/Game/Ref/BP_Sibling.BP_Sibling"));

	// Runs before the rename so that the guard is tested on plain references. With two children
	// saved, the message must count 2 and list both packages in order of name.
	ExpectError(Manage("delete", "/Game/Ref/BP_Parent.BP_Parent"), TEXT("HAS_REFERENCERS"),
		TEXT("Cannot delete '/Game/Ref/BP_Parent.BP_Parent': 2 asset(s) reference it. Referencers: /Game/Ref/BP_Child, /Game/Ref/BP_Sibling"),
		TEXT("Use get_references to understand the full dependency graph|Remove references before deleting"));

	DataOf(Manage("rename", "/Game/Ref/BP_Parent.BP_Parent", R"(,"new_name":"BP_Base")"));
	// No save request follows the rename: the tool itself has to write the new file and replace
	// the old one, because the saved children depend on both.
	EXPECT_TRUE(FPaths::FileExists(Project.PackageFile(TEXT("/Game/Ref/BP_Base"))));
	EXPECT_NE(ReadSavedPackageText(TEXT("/Game/Ref/BP_Parent")).Find(TEXT("Class=/Script/CoreUObject.ObjectRedirector")), INDEX_NONE)
		<< "the old file now holds the redirector";

	// Both names of the parent have to go. If BP_Base or the redirector stayed in memory, the
	// child could resolve its parent without reading either file and the check would say nothing
	// about what is on disk.
	for (const TCHAR* Package : {TEXT("/Game/Ref/BP_Child"), TEXT("/Game/Ref/BP_Sibling"), TEXT("/Game/Ref/BP_Base"), TEXT("/Game/Ref/BP_Parent")})
	{
		UnloadTestPackage(Package);
	}
	const UBlueprint* Child = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Ref/BP_Child.BP_Child"));
	ASSERT_NE(Child, nullptr);
	ASSERT_NE(Child->ParentClass.Get(), nullptr);
	// The old name was BP_Parent_C, so this path can come about just by following the redirector
	// from the old package to the new one.
	EXPECT_EQ(Child->ParentClass->GetPathName(), TEXT("/Game/Ref/BP_Base.BP_Base_C"));
	EXPECT_TRUE(Child->GeneratedClass->IsChildOf(Child->ParentClass.Get()));
}

// Deletion has to take away three things, the object, the registry record and the file, and the
// test looks at the last two after deleting an asset that was not loaded.
TEST_F(ManageAssetTest, DeleteRemovesObjectRecordAndFileAndReportsWhenNothingWent)
{
	Create("Material", "/Game/Del", "M_Lonely");
	DataOf(Manage("save", "/Game/Del/M_Lonely.M_Lonely"));
	const FString File = Project.PackageFile(TEXT("/Game/Del/M_Lonely"));
	ASSERT_TRUE(FPaths::FileExists(File));

	// Leaves the asset known to its file and the registry alone, so the delete request must find
	// it without an object in memory.
	UnloadTestPackage(TEXT("/Game/Del/M_Lonely"));
	// The package name alone finds a saved asset through the registry.
	const TSharedPtr<FJsonObject> Deleted = DataOf(Manage("Delete", "/Game/Del/M_Lonely"));
	EXPECT_EQ(Deleted->GetNumberField(TEXT("deleted_count")), 1);
	EXPECT_EQ(Deleted->GetStringField(TEXT("message")), TEXT("Deleted '/Game/Del/M_Lonely'"));
	EXPECT_FALSE(FPaths::FileExists(File));
	TArray<FAssetData> Left;
	// Asks the registry directly instead of going through search_assets. A record that outlived
	// its file would show up here as a leftover entry.
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().GetAssetsByPackageName(TEXT("/Game/Del/M_Lonely"), Left);
	EXPECT_TRUE(Left.IsEmpty());
	// The same asset a second time: a delete that removes nothing must say so as an error and not
	// answer with a count of zero.
	ExpectError(Manage("delete", "/Game/Del/M_Lonely.M_Lonely"), TEXT("ASSET_NOT_FOUND"), TEXT("Asset not found: '/Game/Del/M_Lonely.M_Lonely'"),
		TEXT("Use search_assets to find the correct asset path"));
	// The name must be free again. Create checks for asset_path in the reply, so a leftover
	// object, record or file that still blocked the name would fail here.
	Create("Material", "/Game/Del", "M_Lonely");

	// A path naming a part of a Blueprint names no asset: nothing is deleted.
	Create("Blueprint", "/Game/Del", "BP_Unsaved");
	// The colon separates an asset from an object inside it. Cutting the path at the colon would
	// delete the whole Blueprint although the request named just its graph, hence the refusal and
	// the lookup that follows.
	ExpectError(Manage("delete", "/Game/Del/BP_Unsaved.BP_Unsaved:EventGraph"), TEXT("ASSET_NOT_FOUND"),
		TEXT("'/Game/Del/BP_Unsaved.BP_Unsaved:EventGraph' names a subobject, not an asset"),
		TEXT("Give the asset's own path: /Game/Folder/Asset or /Game/Folder/Asset.Asset"));
	EXPECT_NE(FindObject<UBlueprint>(nullptr, TEXT("/Game/Del/BP_Unsaved.BP_Unsaved")), nullptr);
}

// Sends malformed, out-of-range and unknown requests at one unsaved material and then checks that
// it is still in memory and still without a file.
TEST_F(ManageAssetTest, RefusalsComeBeforeAnyChange)
{
	// Left unsaved deliberately: the absence of its file at the end shows that none of the refused
	// save requests reached the disk.
	Create("Material", "/Game/Keep", "M_Keep");
	// Carries a complete request body instead of the pieces Manage takes, since one row is no JSON
	// at all and others need a field that is normally left out.
	struct FErrorCase
	{
		const char* Reason;
		std::string Body;
		const TCHAR* Code;
		const TCHAR* Message;
		const TCHAR* Suggestions;
	};
	// The rows also pin down which check wins. An outside new_path is refused even for delete,
	// which has no use for it, and paths climbing out with two dots are refused by the text of the
	// path, so they need not lead to anything.
	const FErrorCase Cases[] = {
		{"not a JSON object", "", TEXT("INVALID_JSON"), TEXT("Could not parse request body"), TEXT("")},
		{"the bare content root", R"({"action":"save","asset_path":"/Game"})", TEXT("OUT_OF_SCOPE"), TEXT("Only /Game/ assets can be managed (got '/Game')"),
			TEXT("Engine, plugin, and script content is read-only via this tool")},
		{"an asset path climbing out", R"({"action":"delete","asset_path":"/Game/../Engine/X.X"})", TEXT("OUT_OF_SCOPE"),
			TEXT("Only /Game/ assets can be managed (got '/Game/../Engine/X.X')"), TEXT("Engine, plugin, and script content is read-only via this tool")},
		{"a new path outside /Game, even for delete", R"({"action":"delete","asset_path":"/Game/Keep/M_Keep.M_Keep","new_path":"/Engine/X"})", TEXT("OUT_OF_SCOPE"),
			TEXT("new_path must stay inside /Game/ (got '/Engine/X')"), TEXT("Pick a destination under /Game/")},
		{"a new path climbing out", R"({"action":"move","asset_path":"/Game/Keep/M_Keep.M_Keep","new_path":"/Game/.."})", TEXT("OUT_OF_SCOPE"),
			TEXT("new_path must stay inside /Game/ (got '/Game/..')"), TEXT("Pick a destination under /Game/")},
		{"nothing at the path", R"({"action":"save","asset_path":"/Game/Keep/M_None"})", TEXT("ASSET_NOT_FOUND"), TEXT("Asset not found: '/Game/Keep/M_None'"),
			TEXT("Use search_assets to find the correct asset path")},
		{"a subobject of the asset is no asset to save", R"({"action":"save","asset_path":"/Game/Keep/M_Keep.M_Keep:Sub"})", TEXT("ASSET_NOT_FOUND"),
			TEXT("'/Game/Keep/M_Keep.M_Keep:Sub' names a subobject, not an asset"), TEXT("Give the asset's own path: /Game/Folder/Asset or /Game/Folder/Asset.Asset")},
		{"an object path naming another object of the package", R"({"action":"save","asset_path":"/Game/Keep/M_Keep.M_Other"})", TEXT("ASSET_NOT_FOUND"),
			TEXT("Asset not found: '/Game/Keep/M_Keep.M_Other'"), TEXT("Use search_assets to find the correct asset path")},
		{"an unknown action", R"({"action":"destroy","asset_path":"/Game/Keep/M_Keep.M_Keep"})", TEXT("UNKNOWN_ACTION"), TEXT("Unknown action 'destroy'"),
			TEXT("action must be one of: duplicate, rename, move, delete, save")},
		{"a duplicate without a name", R"({"action":"duplicate","asset_path":"/Game/Keep/M_Keep.M_Keep"})", TEXT("INVALID_NAME"), TEXT("Invalid asset name ''"),
			TEXT("Use a name of letters, digits and underscores")},
		{"a rename to a name with a dot", R"({"action":"rename","asset_path":"/Game/Keep/M_Keep.M_Keep","new_name":"M.Keep"})", TEXT("INVALID_NAME"),
			TEXT("Invalid asset name 'M.Keep'"), TEXT("Use a name of letters, digits and underscores")},
	};
	for (const FErrorCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		ExpectError(Call("manage_asset", Case.Body), Case.Code, Case.Message, Case.Suggestions);
	}
	EXPECT_NE(FindObject<UObject>(nullptr, TEXT("/Game/Keep/M_Keep.M_Keep")), nullptr);
	EXPECT_FALSE(FPaths::FileExists(Project.PackageFile(TEXT("/Game/Keep/M_Keep")))) << "no refused save wrote the asset";
}

// Levels differ from other assets in their file extension. The test saves one through manage_asset
// and again through AutoSaveAsset, and after each save makes sure that no .uasset file appeared
// next to the .umap file.
TEST_F(ManageAssetTest, ALevelIsSavedToItsMapFileAndFoundThere)
{
	// Reuses a world already in memory under this path, because constructing a second object with
	// the same name in the same package would build over the first.
	UWorld* Level = FindObject<UWorld>(nullptr, TEXT("/Game/Maps/L_Arena.L_Arena"));
	if (!Level)
	{
		// RF_Public lets other packages refer to the world, and RF_Standalone keeps it from being
		// garbage collected while nothing refers to it.
		Level = NewObject<UWorld>(CreatePackage(TEXT("/Game/Maps/L_Arena")), UWorld::StaticClass(), TEXT("L_Arena"), RF_Public | RF_Standalone);
	}
	Level->MarkPackageDirty();
	// PackageFile gives the name with .uasset, so the map's name is made by swapping the
	// extension. The plain form is used again below as the file that must not exist.
	const FString MapFile = Project.PackageFile(TEXT("/Game/Maps/L_Arena")).Replace(TEXT(".uasset"), TEXT(".umap"));
	const TSharedPtr<FJsonObject> Saved = DataOf(Manage("save", "/Game/Maps/L_Arena.L_Arena"));
	EXPECT_EQ(Saved->GetStringField(TEXT("file_path")), MapFile);
	EXPECT_TRUE(FPaths::FileExists(MapFile));
	EXPECT_FALSE(FPaths::FileExists(Project.PackageFile(TEXT("/Game/Maps/L_Arena")))) << "no stray asset file beside the map";

	// The true argument makes the scan run to its end before the call returns, so the search below
	// sees a finished registry.
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
	UnloadTestPackage(TEXT("/Game/Maps/L_Arena"));
	// The world has just been unloaded, so the search must answer from the scanned map file. The
	// comparison covers the complete result: a second world in the project would show up after a
	// comma.
	EXPECT_EQ(JoinField(*Data("search_assets", R"({"class_filter":"World"})"), TEXT("assets"), TEXT("asset_name")), TEXT("L_Arena")) << "the scan reads map files";
	UWorld* Loaded = LoadObject<UWorld>(nullptr, TEXT("/Game/Maps/L_Arena.L_Arena"));
	ASSERT_NE(Loaded, nullptr);
	Loaded->MarkPackageDirty();
	FString SaveError;
	// This second path is the save that runs after edits rather than on request. It reports
	// failure through its return value and fills SaveError, which is printed if the check fails.
	EXPECT_TRUE(AutoSaveAsset(Loaded, SaveError)) << TCHAR_TO_UTF8(*SaveError);
	EXPECT_FALSE(FPaths::FileExists(Project.PackageFile(TEXT("/Game/Maps/L_Arena")))) << "the automatic save writes the map file too";
	// A package still marked as changed after a successful save would be offered for saving again,
	// so the flag has to be cleared along with the write.
	EXPECT_FALSE(Loaded->GetOutermost()->IsDirty());
}

// Puts two more objects into a material's package, one with RF_Standalone and one without, to show
// which objects a save treats as roots. The kept one survives by its flag alone, as the material
// refers to neither.
TEST_F(ManageAssetTest, ASaveKeepsThePackagesOtherStandaloneObjectsAsTheEditorsSaveDoes)
{
	Create("Material", "/Game/Pair", "M_Pair");
	UPackage* Package = FindPackage(nullptr, TEXT("/Game/Pair/M_Pair"));
	ASSERT_NE(Package, nullptr);
	// Nothing the material references: a save from the asset alone would leave both out.
	NewObject<UTestObject>(Package, TEXT("Extra"), RF_Standalone)->Count = 5;
	// No flag is given here, and that is the single difference from Extra that decides whether the
	// object is written.
	NewObject<UTestObject>(Package, TEXT("Loose"))->Count = 6;
	DataOf(Manage("save", "/Game/Pair/M_Pair.M_Pair"));

	UnloadTestPackage(TEXT("/Game/Pair/M_Pair"));
	ASSERT_NE(LoadObject<UObject>(nullptr, TEXT("/Game/Pair/M_Pair.M_Pair")), nullptr);
	// FindObject does not load anything. Finding Extra now means that it came into memory together
	// with the material, out of the same file.
	const UTestObject* Extra = FindObject<UTestObject>(nullptr, TEXT("/Game/Pair/M_Pair.Extra"));
	ASSERT_NE(Extra, nullptr) << "a standalone object is kept, the asset referencing it or not";
	EXPECT_EQ(Extra->Count, 5);
	EXPECT_EQ(FindObject<UTestObject>(nullptr, TEXT("/Game/Pair/M_Pair.Loose")), nullptr) << "an object without the flag that nothing reaches is not";
}

// Saves a structure, an enumeration and a Blueprint with a variable of each type, then loads just
// the Blueprint. The two types must come in through its references with members, defaults, GUIDs
// and display names intact.
TEST_F(ManageAssetTest, ASavedStructureAndEnumerationKeepTheirContentsForTheBlueprintThatUsesThem)
{
	Create("UserDefinedStruct", "/Game/Types", "S_Loot",
		R"(,"fields":[{"name":"Weight","type":"float","default_value":"2.5"},{"name":"Label","type":"string","default_value":"gem"}])");
	Create("UserDefinedEnum", "/Game/Types", "E_Rarity", R"(,"entries":["Common","Rare","Epic"],"is_bitflags":true)");
	UUserDefinedStruct* Struct = FindObject<UUserDefinedStruct>(nullptr, TEXT("/Game/Types/S_Loot.S_Loot"));
	UUserDefinedEnum* Enum = FindObject<UUserDefinedEnum>(nullptr, TEXT("/Game/Types/E_Rarity.E_Rarity"));
	ASSERT_NE(Struct, nullptr);
	ASSERT_NE(Enum, nullptr);
	// Turns the members into one text of name:category=default@GUID entries, so that a single
	// comparison covers their number, order and contents. It is called before saving and again
	// after loading.
	auto DescribeMembers = [](UUserDefinedStruct* Of) {
		TArray<FString> Members;
		for (const FStructVariableDescription& Member : FStructureEditorUtils::GetVarDesc(Of))
		{
			Members.Add(FString::Printf(TEXT("%s:%s=%s@%s"), *Member.VarName.ToString(), *Member.PinType.PinCategory.ToString(), *Member.DefaultValue,
				*Member.VarGuid.ToString()));
		}
		return FString::Join(Members, TEXT(","));
	};
	// Taken as text, and the GUID below as a value, because the structure itself is unloaded
	// before the comparison and its pointer must not be used after that.
	const FString Members = DescribeMembers(Struct);
	const FGuid StructGuid = Struct->Guid;

	UBlueprint* Chest = MakeTestBlueprint(TEXT("/Game/Types/BP_Chest"), AActor::StaticClass());
	// The structure travels as the sub-category object of the pin type. The enumeration on the
	// next line does the same with the byte category, which is how a Blueprint variable of an
	// enumeration type is described.
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Chest, TEXT("Loot"), MakeTestPinType(UEdGraphSchema_K2::PC_Struct, NAME_None, Struct)));
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Chest, TEXT("Rarity"), MakeTestPinType(UEdGraphSchema_K2::PC_Byte, NAME_None, Enum)));
	// Adding a variable changes the Blueprint's description; compiling turns it into properties on
	// the generated class, which the checks on Loot and Rarity read after the reload.
	FKismetEditorUtilities::CompileBlueprint(Chest);
	for (const char* Asset : {"/Game/Types/S_Loot.S_Loot", "/Game/Types/E_Rarity.E_Rarity", "/Game/Types/BP_Chest.BP_Chest"})
	{
		DataOf(Manage("save", Asset));
	}
	for (const TCHAR* Package : {TEXT("/Game/Types/S_Loot"), TEXT("/Game/Types/E_Rarity"), TEXT("/Game/Types/BP_Chest")})
	{
		UnloadTestPackage(Package);
	}

	// Nothing else is loaded by hand, so any type found from here on was brought in by the
	// Blueprint.
	const UBlueprint* Loaded = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Types/BP_Chest.BP_Chest"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_EQ(Loaded->NewVariables.Num(), 2);
	// NewVariables keeps the order in which the variables were added: Loot at 0, Rarity at 1. Cast
	// gives null for a wrong type as well as for a missing one, so the two asserts below cover
	// both.
	UUserDefinedStruct* LoadedStruct = Cast<UUserDefinedStruct>(Loaded->NewVariables[0].VarType.PinSubCategoryObject.Get());
	const UUserDefinedEnum* LoadedEnum = Cast<UUserDefinedEnum>(Loaded->NewVariables[1].VarType.PinSubCategoryObject.Get());
	ASSERT_NE(LoadedStruct, nullptr);
	ASSERT_NE(LoadedEnum, nullptr);
	EXPECT_EQ(LoadedStruct->GetPathName(), TEXT("/Game/Types/S_Loot.S_Loot")) << "the variable's type is the structure read from its file";
	EXPECT_EQ(LoadedEnum->GetPathName(), TEXT("/Game/Types/E_Rarity.E_Rarity"));

	EXPECT_EQ(DescribeMembers(LoadedStruct), Members) << "names, types, defaults and GUIDs as saved";
	EXPECT_EQ(LoadedStruct->Guid, StructGuid);
	// The request named the fields Weight and Label; MemberVar_0 is expected beside them as a
	// third property. Finding all three on the loaded structure shows that its properties were
	// built, and not just its member descriptions read.
	for (const TCHAR* Member : {TEXT("MemberVar_0"), TEXT("Weight"), TEXT("Label")})
	{
		EXPECT_NE(LoadedStruct->FindPropertyByName(Member), nullptr) << "compiled again on load: " << TCHAR_TO_UTF8(Member);
	}
	const FStructProperty* LootProperty = CastField<FStructProperty>(Loaded->GeneratedClass->FindPropertyByName(TEXT("Loot")));
	ASSERT_NE(LootProperty, nullptr);
	// Compares pointers: the compiled property and the variable's description must share one
	// structure object. Two objects with equal contents would not do.
	EXPECT_EQ(LootProperty->Struct, LoadedStruct);

	// NumEnums counts the closing _MAX entry as well, so the entries Common, Rare and Epic make 3
	// + 1 = 4.
	ASSERT_EQ(LoadedEnum->NumEnums(), 4) << "three enumerators and the _MAX";
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_EQ(LoadedEnum->GetDisplayNameTextByIndex(Index).ToString(), (TArray<FString>{TEXT("Common"), TEXT("Rare"), TEXT("Epic")})[Index]);
		// Value and index agree even though the enumeration was made with is_bitflags: Epic has
		// the value 2 and not 4. The flag is kept as metadata and does not turn the stored values
		// into powers of two.
		EXPECT_EQ(LoadedEnum->GetValueByIndex(Index), Index);
	}
	// Enumerators carry generated names counted from zero, and the entry texts are display names
	// stored beside them. Epic is therefore found as NewEnumerator2, at index 2.
	EXPECT_EQ(LoadedEnum->GetIndexByName(TEXT("NewEnumerator2")), 2);
	// One display name per entry; the _MAX enumerator has none, so this is one less than NumEnums.
	EXPECT_EQ(LoadedEnum->DisplayNameMap.Num(), 3);
	EXPECT_TRUE(LoadedEnum->HasMetaData(TEXT("Bitflags")));
	const FByteProperty* RarityProperty = CastField<FByteProperty>(Loaded->GeneratedClass->FindPropertyByName(TEXT("Rarity")));
	ASSERT_NE(RarityProperty, nullptr);
	EXPECT_EQ(RarityProperty->Enum, LoadedEnum);

	// A copy goes through the same text: its enumerators take the copy's name.
	DataOf(Manage("duplicate", "/Game/Types/E_Rarity.E_Rarity", R"(,"new_name":"E_Grade")"));
	const UUserDefinedEnum* Copy = FindObject<UUserDefinedEnum>(nullptr, TEXT("/Game/Types/E_Grade.E_Grade"));
	ASSERT_NE(Copy, nullptr);
	// The full name starts with the name of the enumeration, so it has to change from E_Rarity to
	// E_Grade in the copy, while the display name of the same entry stays Rare.
	EXPECT_EQ(Copy->GetNameByIndex(1).ToString(), TEXT("E_Grade::NewEnumerator1"));
	EXPECT_EQ(Copy->GetDisplayNameTextByIndex(1).ToString(), TEXT("Rare"));
	// Compared as std::string because equality of FString ignores letter case. The map is read by
	// the short name NewEnumerator1, without the E_Grade:: prefix, which is why a copy needs no
	// new keys.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Copy->DisplayNameMap.FindRef(TEXT("NewEnumerator1")).ToString())), "Rare") << "display names keyed by short name";
}

// Takes a Niagara system and an emitter through save, rescan, search and copy. The assets are
// built with NewObject instead of create_asset, so what is tested is how the tools treat classes
// that come from a plugin module.
TEST_F(ManageAssetTest, NiagaraAssetsAreSavedFoundByClassAndCopied)
{
	struct FNiagaraCase
	{
		const char* Reason;
		UClass* Class;
		const TCHAR* Package;
		// One row gives the class name in lower case, so the filter must ignore letter case.
		const char* ClassFilter;
		const char* ObjectPath;
		const TCHAR* CopyPath;
	};
	const FNiagaraCase Cases[] = {
		{"a system", UNiagaraSystem::StaticClass(), TEXT("/Game/FX/NS_Sparks"), "niagarasystem", "/Game/FX/NS_Sparks.NS_Sparks", TEXT("/Game/FX/NS_Sparks_Copy.NS_Sparks_Copy")},
		{"an emitter", UNiagaraEmitter::StaticClass(), TEXT("/Game/FX/NE_Burst"), "NiagaraEmitter", "/Game/FX/NE_Burst.NE_Burst", TEXT("/Game/FX/NE_Burst_Copy.NE_Burst_Copy")},
	};
	for (const FNiagaraCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		if (!FindObject<UObject>(nullptr, UTF8_TO_TCHAR(Case.ObjectPath)))
		{
			// The object must bear the last part of its package path to count as the package's
			// asset: /Game/FX/NS_Sparks holds NS_Sparks. Marking the package as changed afterwards
			// records that it has something to save.
			NewObject<UObject>(CreatePackage(Case.Package), Case.Class, *FPackageName::GetShortName(Case.Package), RF_Public | RF_Standalone)->MarkPackageDirty();
		}
		EXPECT_EQ(DataOf(Manage("save", Case.ObjectPath))->GetStringField(TEXT("file_path")), Project.PackageFile(Case.Package));
		// The saved file has to name the exact class, because that name is what a later load uses
		// to construct the object.
		EXPECT_NE(ReadSavedPackageText(Case.Package).Find(Case.Class->GetPathName()), INDEX_NONE);
		// Unloaded before the scan so that the search below and the copy after it depend on the
		// file rather than on the object just made.
		UnloadTestPackage(Case.Package);
		FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
		EXPECT_EQ(JoinField(*Data("search_assets", std::string(R"({"class_filter":")") + Case.ClassFilter + R"("})"), TEXT("assets"), TEXT("asset_path")),
			UTF8_TO_TCHAR(Case.ObjectPath));

		const FString NewName = FPackageName::GetShortName(Case.Package) + TEXT("_Copy");
		// Assembled into a std::string of its own, since the text made by TCHAR_TO_UTF8 lives just
		// until the end of the statement that creates it.
		const std::string CopyName = std::string(R"(,"new_name":")") + TCHAR_TO_UTF8(*NewName) + R"(")";
		DataOf(Manage("duplicate", Case.ObjectPath, CopyName.c_str()));
		const UObject* Copy = FindObject<UObject>(nullptr, Case.CopyPath);
		ASSERT_NE(Copy, nullptr) << "the copy loads the saved asset, whose class the Niagara module provides";
		// Asks for the same class and not a base of it; a copy that had fallen back to some
		// general object type would fail here.
		EXPECT_EQ(Copy->GetClass(), Case.Class);
	}
}

// Two names that differ in nothing but letter case count as the same name for objects, while a
// case-sensitive disk would hold two files. Each way of making or moving an asset therefore has to
// refuse such a name.
TEST_F(ManageAssetTest, ANameThatDiffersFromAnAssetOnlyInLetterCaseIsTakenEverywhere)
{
	Create("Material", "/Game/Mat", "M_Rock_Dark");
	DataOf(Manage("save", "/Game/Mat/M_Rock_Dark.M_Rock_Dark"));
	// Kept to show after the refusals that the file's contents are unchanged; the listing of the
	// folder alone would miss a file that was overwritten in place.
	const FString DarkText = ReadSavedPackageText(TEXT("/Game/Mat/M_Rock_Dark"));
	// Only its file and the asset registry know it now, as after a restart.
	UnloadTestPackage(TEXT("/Game/Mat/M_Rock_Dark"));
	// M_Rock is the beginning of M_Rock_Dark and must still count as free, so the check has to
	// compare whole names and not prefixes.
	Create("Material", "/Game/Mat", "M_Rock");
	DataOf(Manage("save", "/Game/Mat/M_Rock.M_Rock"));

	const TCHAR* const RenameSuggestions = TEXT("Use a different new_name or new_path|Use search_assets to check what exists at this location");
	// A refusal repeats the requested name in the letters it was given, while the folder comes
	// back as it really exists: /game/mat is reported as /Game/Mat. The last row renames an asset
	// to its own name in other letters, which is refused too, the asset itself being the holder.
	const FRefusalCase Cases[] = {
		{"create_asset", "create_asset", R"({"asset_type":"Material","name":"m_rock_dark","path":"/Game/Mat"})", TEXT("ASSET_ALREADY_EXISTS"),
			TEXT("Asset already exists at '/Game/Mat/m_rock_dark'"), TEXT("Use a different name or path|Use search_assets to check what exists at this location")},
		{"a copy onto it", "manage_asset", R"({"action":"duplicate","asset_path":"/Game/Mat/M_Rock.M_Rock","new_name":"m_rock_dark"})", TEXT("ASSET_ALREADY_EXISTS"),
			TEXT("Asset already exists at '/Game/Mat/m_rock_dark'; nothing was duplicated"),
			TEXT("Use a different new_name or new_path|Use search_assets to check what exists at this location")},
		{"a rename onto it names the asset there", "manage_asset", R"({"action":"rename","asset_path":"/Game/Mat/M_Rock.M_Rock","new_name":"m_ROCK_dark"})",
			TEXT("ASSET_ALREADY_EXISTS"), TEXT("'/Game/Mat/m_ROCK_dark' is taken by '/Game/Mat/M_Rock_Dark.M_Rock_Dark'; nothing was renamed"), RenameSuggestions},
		{"a move onto it through the folder in other letters", "manage_asset",
			R"({"action":"move","asset_path":"/Game/Mat/M_Rock.M_Rock","new_name":"M_ROCK_DARK","new_path":"/game/mat"})", TEXT("ASSET_ALREADY_EXISTS"),
			TEXT("'/Game/Mat/M_ROCK_DARK' is taken by '/Game/Mat/M_Rock_Dark.M_Rock_Dark'; nothing was moved"), RenameSuggestions},
		{"the asset's own name in other letters", "manage_asset", R"({"action":"rename","asset_path":"/Game/Mat/M_Rock.M_Rock","new_name":"m_rock"})",
			TEXT("ASSET_ALREADY_EXISTS"), TEXT("'/Game/Mat/m_rock' is taken by '/Game/Mat/M_Rock.M_Rock'; nothing was renamed"), RenameSuggestions},
	};
	for (const FRefusalCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		ExpectError(Call(Case.Tool, Case.Body), Case.Code, *Case.Message, Case.Suggestions);
	}

	// M_Rock.uasset and M_Rock_Dark.uasset have to be the complete list: no third file in other
	// letters, and neither of the two gone.
	EXPECT_EQ(FilesIn(TEXT("Mat")), TEXT("M_Rock.uasset,M_Rock_Dark.uasset"));
	EXPECT_EQ(ReadSavedPackageText(TEXT("/Game/Mat/M_Rock_Dark")), DarkText);
	const UObject* Rock = FindObject<UObject>(nullptr, TEXT("/Game/Mat/M_Rock.M_Rock"));
	ASSERT_NE(Rock, nullptr);
	EXPECT_EQ(Rock->GetName(), TEXT("M_Rock"));
	// With M_Rock unloaded as well, the search has no loaded asset to go by and must list both
	// from the registry.
	UnloadTestPackage(TEXT("/Game/Mat/M_Rock"));
	EXPECT_EQ(JoinField(*Data("search_assets", R"({"path":"/Game/Mat"})"), TEXT("assets"), TEXT("asset_path")),
		TEXT("/Game/Mat/M_Rock.M_Rock,/Game/Mat/M_Rock_Dark.M_Rock_Dark"));
	const UObject* Dark = LoadObject<UObject>(nullptr, TEXT("/Game/Mat/M_Rock_Dark.M_Rock_Dark"));
	ASSERT_NE(Dark, nullptr);
	EXPECT_EQ(Dark->GetClass()->GetName(), TEXT("Material"));
}

// Makes the write of the new file fail and expects the whole rename to be undone or never begun.
// The object, the old file and the registry record are each checked, as a half-finished rename
// could leave any one of them changed.
TEST_F(ManageAssetTest, ARenameWhoseNewFileCannotBeWrittenChangesNothing)
{
	Create("Material", "/Game/Unwritten", "M_Keep");
	DataOf(Manage("save", "/Game/Unwritten/M_Keep.M_Keep"));
	Create("Blueprint", "/Game/Unwritten", "BP_Base");
	DataOf(Manage("save", "/Game/Unwritten/BP_Base.BP_Base"));
	Create("Blueprint", "/Game/Unwritten", "BP_Derived", R"(,"parent_class":"/Game/Unwritten/BP_Base")");
	DataOf(Manage("save", "/Game/Unwritten/BP_Derived.BP_Derived"));
	// A file where the destination folder should be: the new package cannot be written, as on a full disk.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("not a folder"), *(Project.GetContentDir() / TEXT("Blocked"))));

	struct FWriteCase
	{
		const char* Reason;
		const TCHAR* ObjectPath;
		const TCHAR* Package;
	};
	// The two rows take different ways through a successful rename: the unreferenced material's
	// old file would be removed, the parent's overwritten with a redirector. Either step done
	// before the new file is on disk would lose the asset.
	const FWriteCase Cases[] = {
		{"an asset nothing refers to, whose old file would go", TEXT("/Game/Unwritten/M_Keep.M_Keep"), TEXT("/Game/Unwritten/M_Keep")},
		{"a parent, whose old file would become a redirector", TEXT("/Game/Unwritten/BP_Base.BP_Base"), TEXT("/Game/Unwritten/BP_Base")},
	};
	for (const FWriteCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const FString Before = ReadSavedPackageText(Case.Package);
		// The slash operator binds tighter than the plus, so the extension is joined to the
		// finished path: Blocked/M_Keep and then .uasset. The same text is expected inside the
		// error message.
		const FString NewFile = Project.GetContentDir() / TEXT("Blocked") / FPackageName::GetShortName(Case.Package) + TEXT(".uasset");
		// With new_path and no new_name, a rename keeps the asset's name and changes its folder,
		// so the collision is with the blocked folder and not with a name.
		ExpectError(Manage("rename", TCHAR_TO_UTF8(Case.ObjectPath), R"(,"new_path":"/Game/Blocked")"), TEXT("RENAME_FAILED"),
			*FString::Printf(TEXT("Failed to rename asset: '%s' could not be written, so nothing was changed"), *NewFile),
			TEXT("Check that the folder is writable and the disk has room"));
		EXPECT_NE(FindObject<UObject>(nullptr, Case.ObjectPath), nullptr) << "the asset is where it was";
		EXPECT_EQ(ReadSavedPackageText(Case.Package), Before) << "its file is untouched";
		// The registry is asked by the old object path. A record moved too early would leave the
		// asset in memory and on disk but out of reach of searches.
		EXPECT_TRUE(FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().GetAssetByObjectPath(FSoftObjectPath(Case.ObjectPath)).IsValid());
	}
	EXPECT_EQ(FilesIn(TEXT("Unwritten")), TEXT("BP_Base.uasset,BP_Derived.uasset,M_Keep.uasset"));

	// Drops the objects so that the loads below judge the files. The derived Blueprint matters
	// most: it finds its parent again just if the file of BP_Base still holds the Blueprint.
	for (const TCHAR* Package : {TEXT("/Game/Unwritten/M_Keep"), TEXT("/Game/Unwritten/BP_Base"), TEXT("/Game/Unwritten/BP_Derived")})
	{
		UnloadTestPackage(Package);
	}
	EXPECT_NE(LoadObject<UObject>(nullptr, TEXT("/Game/Unwritten/M_Keep.M_Keep")), nullptr);
	const UBlueprint* Derived = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Unwritten/BP_Derived.BP_Derived"));
	ASSERT_NE(Derived, nullptr);
	ASSERT_NE(Derived->ParentClass.Get(), nullptr);
	EXPECT_EQ(Derived->ParentClass->GetPathName(), TEXT("/Game/Unwritten/BP_Base.BP_Base_C"));
}

// A file name may take 255 bytes and .uasset takes 7 of them, which leaves 248 for the asset. The
// test refuses 249, 252 and 300 letters through different requests and then carries out a rename
// to exactly 248.
TEST_F(ManageAssetTest, NamesPastTheFileSystemsLimitsAreRefusedBeforeAnyChange)
{
	Create("Material", "/Game/Long", "M_Short");
	DataOf(Manage("save", "/Game/Long/M_Short.M_Short"));
	// These texts are compared with names built by Letters, so count and letter must agree with
	// the rows below: 249 times A, 252 times B, 300 times C.
	const FString Name249 = FString::ChrN(249, TEXT('A'));
	const FString Name252 = FString::ChrN(252, TEXT('B'));
	const FString Name300 = FString::ChrN(300, TEXT('C'));
	// Builds the expected message, with the name in it twice. For the copy it reports 249 + 7 =
	// 256 bytes, one over the limit. Length in characters equals length in bytes here because the
	// names are plain ASCII letters.
	const auto TooLong = [](const FString& Name) {
		return FString::Printf(TEXT("Asset name '%s' is too long: its file '%s.uasset' would take %d bytes, and a file name may take at most 255"), *Name, *Name,
			Name.Len() + 7);
	};
	const TCHAR* const Suggestion = TEXT("Use a shorter name or a folder nearer the content root");
	// The animation row also names a skeleton that this test does not make. The answer has to be
	// about the name, so the length is judged before the skeleton is looked for.
	const FRefusalCase Cases[] = {
		{"an animation asset, saved at once", "create_asset",
			R"({"asset_type":"AnimSequence","name":")" + Letters(300, 'C') + R"(","path":"/Game/Long","skeleton":"/Game/Anim/SK_None"})", TEXT("NAME_TOO_LONG"),
			TooLong(Name300), Suggestion},
		{"a rename", "manage_asset", R"({"action":"rename","asset_path":"/Game/Long/M_Short.M_Short","new_name":")" + Letters(252, 'B') + R"("})",
			TEXT("NAME_TOO_LONG"), TooLong(Name252), Suggestion},
		{"a copy", "manage_asset", R"({"action":"duplicate","asset_path":"/Game/Long/M_Short.M_Short","new_name":")" + Letters(249) + R"("})",
			TEXT("NAME_TOO_LONG"), TooLong(Name249), Suggestion},
	};
	for (const FRefusalCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		ExpectError(Call(Case.Tool, Case.Body), Case.Code, *Case.Message, Case.Suggestions);
	}
	EXPECT_EQ(FilesIn(TEXT("Long")), TEXT("M_Short.uasset"));
	EXPECT_NE(FindObject<UObject>(nullptr, TEXT("/Game/Long/M_Short.M_Short")), nullptr);

	// The longest name a file can carry is renamed to, written and read back.
	const FString Name248 = FString::ChrN(248, TEXT('D'));
	// The body is a temporary std::string; its c_str() stays valid until the whole statement ends,
	// which covers the call. At 248 + 7 = 255 bytes the file name is exactly as long as allowed.
	DataOf(Manage("rename", "/Game/Long/M_Short.M_Short", (R"(,"new_name":")" + Letters(248, 'D') + "\"").c_str()));
	// Just the new file is left: nothing refers to the material, so the rename removes
	// M_Short.uasset and leaves no redirector.
	EXPECT_EQ(FilesIn(TEXT("Long")), Name248 + TEXT(".uasset"));
	UnloadTestPackage(*(FString(TEXT("/Game/Long/")) + Name248));
	EXPECT_NE(LoadObject<UObject>(nullptr, *FString::Printf(TEXT("/Game/Long/%s.%s"), *Name248, *Name248)), nullptr);
}

// A folder in the project's content is a symbolic link to a directory elsewhere. Asset paths
// through it look ordinary, so the tools must judge the place where the file would really land,
// both for new files and for ones already behind the link.
TEST_F(ManageAssetTest, WritesThatALinkWouldLeadOutOfTheProjectAreRefused)
{
	FScopedTempDirectory Outside;
	// The first argument is where the link leads and the second is the link itself. Zero means
	// that it was made; without it /Game/Linked would be a plain folder and none of the refusals
	// could be expected.
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*Outside.GetPath()), TCHAR_TO_UTF8(*(Project.GetContentDir() / TEXT("Linked")))), 0);
	Create("Material", "/Game/Here", "M_Here");
	DataOf(Manage("save", "/Game/Here/M_Here.M_Here"));
	// An asset whose file already lies behind the link: reading it is fine, writing or removing it is not.
	UObject* There = NewObject<UMaterial>(CreatePackage(TEXT("/Game/Linked/M_There")), TEXT("M_There"), RF_Public | RF_Standalone);
	// Saved by the test helper and not through manage_asset, which is expected to refuse this very
	// write below.
	ASSERT_TRUE(SaveTestAsset(There));
	const FString ThereText = ReadSavedPackageText(TEXT("/Game/Linked/M_There"));

	const auto Outward = [](const TCHAR* Package) { return FString::Printf(TEXT("The file of '%s' lies outside the project: a symbolic link in its folder leads out of it"), Package); };
	// Which of the two suggestions is expected depends on the side that lies outside: this one
	// when the destination does, the next one when the asset already does.
	const TCHAR* const NewSuggestion = TEXT("Pick a folder whose files stay inside the project");
	const TCHAR* const OldSuggestion = TEXT("Only files inside the project are written by this tool");
	// The row with /Game/Linked/Anim names a folder that does not exist yet, so the link has to be
	// noticed in a parent of the path. Moving M_There into the project is refused although its
	// destination is fine, because a move also removes the file behind the link.
	const FRefusalCase Cases[] = {
		{"a new asset", "create_asset", R"({"asset_type":"Material","name":"M_New","path":"/Game/Linked"})", TEXT("OUT_OF_SCOPE"), Outward(TEXT("/Game/Linked/M_New")),
			NewSuggestion},
		{"a new asset in a folder not made yet", "create_asset", R"({"asset_type":"AnimSequence","name":"A_New","path":"/Game/Linked/Anim","skeleton":"/Game/X"})",
			TEXT("OUT_OF_SCOPE"), Outward(TEXT("/Game/Linked/Anim/A_New")), NewSuggestion},
		{"a new material instance", "create_material_instance", R"({"name":"MI_New","path":"/Game/Linked","parent":"/Game/Here/M_Here"})",
			TEXT("OUT_OF_SCOPE"), Outward(TEXT("/Game/Linked/MI_New")), NewSuggestion},
		{"a move", "manage_asset", R"({"action":"move","asset_path":"/Game/Here/M_Here.M_Here","new_path":"/Game/Linked"})", TEXT("OUT_OF_SCOPE"),
			Outward(TEXT("/Game/Linked/M_Here")), NewSuggestion},
		{"a rename into the folder", "manage_asset", R"({"action":"rename","asset_path":"/Game/Here/M_Here","new_name":"M_Renamed","new_path":"/Game/Linked"})",
			TEXT("OUT_OF_SCOPE"), Outward(TEXT("/Game/Linked/M_Renamed")), NewSuggestion},
		{"a copy", "manage_asset", R"({"action":"duplicate","asset_path":"/Game/Here/M_Here.M_Here","new_name":"M_Copy","new_path":"/Game/Linked/"})",
			TEXT("OUT_OF_SCOPE"), Outward(TEXT("/Game/Linked/M_Copy")), NewSuggestion},
		{"saving an asset behind the link", "manage_asset", R"({"action":"save","asset_path":"/Game/Linked/M_There.M_There"})", TEXT("OUT_OF_SCOPE"),
			Outward(TEXT("/Game/Linked/M_There")), OldSuggestion},
		{"deleting it", "manage_asset", R"({"action":"delete","asset_path":"/Game/Linked/M_There.M_There"})", TEXT("OUT_OF_SCOPE"),
			Outward(TEXT("/Game/Linked/M_There")), OldSuggestion},
		{"moving it into the project", "manage_asset", R"({"action":"move","asset_path":"/Game/Linked/M_There.M_There","new_path":"/Game/Here"})",
			TEXT("OUT_OF_SCOPE"), Outward(TEXT("/Game/Linked/M_There")), OldSuggestion},
	};
	for (const FRefusalCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		ExpectError(Call(Case.Tool, Case.Body), Case.Code, *Case.Message, Case.Suggestions);
	}
	TArray<FString> OutsideFiles;
	// The two true arguments ask for files and for directories, so an Anim folder created before
	// its request was refused would appear in the list as well.
	IFileManager::Get().FindFilesRecursive(OutsideFiles, *Outside.GetPath(), TEXT("*"), true, true);
	EXPECT_EQ(OutsideFiles, TArray<FString>({Outside / TEXT("M_There.uasset")}));
	EXPECT_EQ(ReadSavedPackageText(TEXT("/Game/Linked/M_There")), ThereText);
	EXPECT_EQ(FilesIn(TEXT("Here")), TEXT("M_Here.uasset"));
	EXPECT_NE(FindObject<UObject>(nullptr, TEXT("/Game/Linked/M_There.M_There")), nullptr);
	// A refused creation must leave no object in memory either; such an object would block the
	// name and could be written by a later save.
	EXPECT_EQ(FindObject<UObject>(nullptr, TEXT("/Game/Linked/M_New.M_New")), nullptr);
	EXPECT_EQ(FindObject<UObject>(nullptr, TEXT("/Game/Linked/MI_New.MI_New")), nullptr);

	// An edit of a Blueprint behind the link is made in memory; the save that follows each batch leaves its file alone
	// and the reply says the edit is not on disk.
	UBlueprint* Behind = MakeTestBlueprint(TEXT("/Game/Linked/BP_There"), AActor::StaticClass());
	ASSERT_TRUE(SaveTestAsset(Behind));
	const FString BehindText = ReadSavedPackageText(TEXT("/Game/Linked/BP_There"));
	// Capturing starts here, after the refusals, so that the count below concerns the one save
	// that follows the Blueprint edit.
	FLogCapture Log;
	// The same sentence is expected in two places, in the reply with advice added and in the log
	// behind the AutoSave prefix, so it is built once.
	const FString NotSaved = FString::Printf(TEXT("Could not save /Game/Linked/BP_There to '%s': %s"), *Project.PackageFile(TEXT("/Game/Linked/BP_There")),
		*Outward(TEXT("/Game/Linked/BP_There")));
	// An error that does not mean nothing happened: the variable exists in memory, and just the
	// save failed. The wording matters because a caller that took it for a plain failure would add
	// the variable a second time.
	ExpectError(Call("manage_blueprint", R"({"blueprint":"/Game/Linked/BP_There","operations":[{"action":"add_variable","name":"Count","type":"int"}]})"),
		TEXT("SAVE_FAILED"), *(NotSaved + TEXT(". The change was made in the editor but is not on disk: it stays there unsaved and is lost when the editor closes")),
		TEXT("Do not repeat the change: it is already made in the editor|Make the file's folder writable (or free disk space), then save the asset with manage_asset save"));
	EXPECT_EQ(Behind->NewVariables.Num(), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("AutoSave: ") + NotSaved), 1);
	EXPECT_EQ(ReadSavedPackageText(TEXT("/Game/Linked/BP_There")), BehindText);
}

// The asset registry learns of references from saved files, so an unsaved child or instance is
// invisible to it. Deleting its parent would break the child, hence the guard has to look at
// loaded objects as well.
TEST_F(ManageAssetTest, DeleteCountsReferencersThatExistOnlyInMemory)
{
	Create("Material", "/Game/Held", "M_Parent");
	DataOf(Manage("save", "/Game/Held/M_Parent.M_Parent"));
	// Not saved, and neither is BP_Kid below. The parents of both are saved, so the references
	// exist in memory alone.
	ASSERT_TRUE(Data("create_material_instance", R"({"name":"MI_Child","path":"/Game/Held","parent":"/Game/Held/M_Parent.M_Parent"})")->HasField(TEXT("asset_path")));
	Create("Blueprint", "/Game/Held", "BP_Base");
	DataOf(Manage("save", "/Game/Held/BP_Base.BP_Base"));
	Create("Blueprint", "/Game/Held", "BP_Kid", R"(,"parent_class":"/Game/Held/BP_Base")");
	Create("Material", "/Game/Held", "M_Loose");
	// A copy in the transient package, as an editor's preview holds one, is no asset referring to it.
	UMaterialInstanceConstant* Preview = NewObject<UMaterialInstanceConstant>(GetTransientPackage());
	// A real reference to M_Loose from the transient package, which is never saved. Counting it
	// would keep a material from being deleted for as long as some preview is open.
	Preview->Parent = FindObject<UMaterial>(nullptr, TEXT("/Game/Held/M_Loose.M_Loose"));

	struct FDeleteCase
	{
		const char* Reason;
		const char* AssetPath;
		const TCHAR* Message;
	};
	const FDeleteCase Refused[] = {
		{"an unsaved material instance holds its parent", "/Game/Held/M_Parent.M_Parent",
			TEXT("Cannot delete '/Game/Held/M_Parent.M_Parent': 1 asset(s) reference it. Referencers: /Game/Held/MI_Child")},
		{"an unsaved Blueprint derives from its class", "/Game/Held/BP_Base.BP_Base",
			TEXT("Cannot delete '/Game/Held/BP_Base.BP_Base': 1 asset(s) reference it. Referencers: /Game/Held/BP_Kid")},
	};
	for (const FDeleteCase& Case : Refused)
	{
		SCOPED_TRACE(Case.Reason);
		// Each message must name one referencer, the unsaved asset itself. The lookup after it
		// makes sure that the parent was not removed before the refusal.
		ExpectError(Manage("delete", Case.AssetPath), TEXT("HAS_REFERENCERS"), Case.Message,
			TEXT("Use get_references to understand the full dependency graph|Remove references before deleting"));
		EXPECT_NE(FindObject<UObject>(nullptr, UTF8_TO_TCHAR(Case.AssetPath)), nullptr);
	}
	// Succeeds in spite of the preview instance, which still points at the material when the
	// request is made.
	EXPECT_EQ(DataOf(Manage("delete", "/Game/Held/M_Loose.M_Loose"))->GetNumberField(TEXT("deleted_count")), 1);
	// MI_Child and BP_Kid are missing because they have no files yet, which confirms that the
	// refusals above did not rest on anything saved.
	EXPECT_EQ(FilesIn(TEXT("Held")), TEXT("BP_Base.uasset,M_Parent.uasset"));

	// The instance, saved and read back as after a restart, still has its parent.
	DataOf(Manage("save", "/Game/Held/MI_Child.MI_Child"));
	// The parent is unloaded too, so the instance has to bring it in from its file through the
	// saved reference.
	UnloadTestPackage(TEXT("/Game/Held/MI_Child"));
	UnloadTestPackage(TEXT("/Game/Held/M_Parent"));
	const UMaterialInstanceConstant* Child = LoadObject<UMaterialInstanceConstant>(nullptr, TEXT("/Game/Held/MI_Child.MI_Child"));
	ASSERT_NE(Child, nullptr);
	ASSERT_NE(Child->Parent.Get(), nullptr);
	EXPECT_EQ(Child->Parent->GetPathName(), TEXT("/Game/Held/M_Parent.M_Parent"));
}

// A second rename must not build a chain of redirectors. The one at the first path has to be
// pointed at the final place, and the name in between, which no saved file mentions, must leave no
// file.
TEST_F(ManageAssetTest, TwoRenamesOfAReferencedParentLeaveRedirectorsThatLoadAfterARestart)
{
	struct FChainCase
	{
		const char* Reason;
		const TCHAR* Folder;
		/** The path the second rename names the parent by. */
		const TCHAR* SecondPath;
	};
	// Each row works in a folder of its own, so the files of one cannot affect the other. The
	// second addresses the parent by a path that holds a redirector by then, which the tool must
	// follow to the Blueprint.
	const FChainCase Cases[] = {
		{"the second rename names the parent at its new path", TEXT("/Game/ChainA"), TEXT("/Game/ChainA/BP_Hero2.BP_Hero2")},
		{"the second rename names it by the path the first one left behind", TEXT("/Game/ChainB"), TEXT("/Game/ChainB/BP_Hero.BP_Hero")},
	};
	for (const FChainCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const FString Folder = Case.Folder;
		// Copied into a std::string because the converted text lives just until the end of this
		// statement, while the folder is needed throughout the loop.
		const std::string FolderText = TCHAR_TO_UTF8(*Folder);
		Create("Blueprint", FolderText.c_str(), "BP_Hero", R"(,"parent_class":"Character")");
		DataOf(Manage("save", (FolderText + "/BP_Hero.BP_Hero").c_str()));
		// The pieces join to ,"parent_class":"/Game/ChainA/BP_Hero" for the first row, naming the
		// parent by its package path.
		Create("Blueprint", FolderText.c_str(), "BP_HeroScout", (R"(,"parent_class":")" + FolderText + R"(/BP_Hero")").c_str());
		DataOf(Manage("save", (FolderText + "/BP_HeroScout.BP_HeroScout").c_str()));

		DataOf(Manage("rename", (FolderText + "/BP_Hero.BP_Hero").c_str(), R"(,"new_name":"BP_Hero2")"));
		const TSharedPtr<FJsonObject> Second = DataOf(Manage("rename", TCHAR_TO_UTF8(Case.SecondPath), R"(,"new_name":"BP_Hero3")"));
		EXPECT_EQ(Second->GetStringField(TEXT("result_path")), Folder + TEXT("/BP_Hero3"));

		// The old path keeps one redirector per object it named, each leading straight to the asset's last place.
		const FString FolderName = FPackageName::GetShortName(Folder);
		// BP_Hero2.uasset is absent although the Blueprint bore that name between the renames. The
		// child's file still says BP_Hero, so that is the one old name worth keeping.
		EXPECT_EQ(FilesIn(*FolderName), TEXT("BP_Hero.uasset,BP_Hero3.uasset,BP_HeroScout.uasset"));
		TArray<FString> Lines;
		// Keeps two kinds of line from the saved text, the object headers and the destinations,
		// and ignores the rest. The check then does not depend on other properties or on
		// indentation.
		ReadSavedPackageText(*(Folder + TEXT("/BP_Hero"))).ParseIntoArrayLines(Lines);
		TArray<FString> Objects;
		for (const FString& Line : Lines)
		{
			if (Line.TrimStart().StartsWith(TEXT("Begin Object"), ESearchCase::CaseSensitive) || Line.TrimStart().StartsWith(TEXT("DestinationObject"), ESearchCase::CaseSensitive))
			{
				Objects.Add(Line.TrimStartAndEnd());
			}
		}
		// Sorting by character code puts the two headers before the two destinations. Among the
		// headers, the quote after BP_Hero comes before the underscore of BP_Hero_C, which gives
		// the order written below.
		Objects.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
		// Two redirectors are needed, one for the Blueprint and one for its class: a child refers
		// to the class BP_Hero_C, other users may refer to the Blueprint. Both must lead to
		// BP_Hero3 and not to BP_Hero2.
		EXPECT_EQ(FString::Join(Objects, TEXT("\n")),
			FString::Printf(TEXT("Begin Object Class=/Script/CoreUObject.ObjectRedirector Name=\"BP_Hero\" Flags=Public|Standalone\n")
							TEXT("Begin Object Class=/Script/CoreUObject.ObjectRedirector Name=\"BP_Hero_C\" Flags=Public|Standalone\n")
							TEXT("DestinationObject=\"/Script/Engine.Blueprint'%s/BP_Hero3.BP_Hero3'\"\n")
							TEXT("DestinationObject=\"/Script/Engine.BlueprintGeneratedClass'%s/BP_Hero3.BP_Hero3_C'\""),
				*Folder, *Folder));

		// A restart: nothing of the folder is left in memory, and the child loads its parent through the redirector.
		for (const TCHAR* Name : {TEXT("BP_Hero"), TEXT("BP_Hero2"), TEXT("BP_Hero3"), TEXT("BP_HeroScout")})
		{
			UnloadTestPackage(*(Folder / Name));
		}
		const UBlueprint* Child = LoadObject<UBlueprint>(nullptr, *(Folder + TEXT("/BP_HeroScout.BP_HeroScout")));
		ASSERT_NE(Child, nullptr);
		ASSERT_NE(Child->ParentClass.Get(), nullptr);
		EXPECT_EQ(Child->ParentClass->GetPathName(), Folder + TEXT("/BP_Hero3.BP_Hero3_C"));
		ASSERT_NE(Child->GeneratedClass.Get(), nullptr);
		// The parent pointer alone is not enough: the child's generated class must really derive
		// from the parent's, which ties the two classes together after the reload.
		EXPECT_TRUE(Child->GeneratedClass->IsChildOf(Child->ParentClass.Get()));
	}
}

// Removes the parent's file behind the editor's back. The child has to load without it, show the
// loss in its overview and in its compile result, and keep its own file as it was.
TEST_F(ManageAssetTest, AChildWhoseParentBlueprintFileIsGoneLoadsAndReportsTheMissingParent)
{
	Create("Blueprint", "/Game/Orphan", "BP_Base", R"(,"parent_class":"Character")");
	DataOf(Manage("save", "/Game/Orphan/BP_Base.BP_Base"));
	Create("Blueprint", "/Game/Orphan", "BP_Child", R"(,"parent_class":"/Game/Orphan/BP_Base")");
	DataOf(Manage("save", "/Game/Orphan/BP_Child.BP_Child"));
	// Compared again at the very end: neither loading the damaged child nor compiling it may write
	// a version without the parent over the file.
	const FString ChildText = ReadSavedPackageText(TEXT("/Game/Orphan/BP_Child"));

	// The parent's file is deleted outside the editor, then the editor starts again.
	UnloadTestPackage(TEXT("/Game/Orphan/BP_Child"));
	UnloadTestPackage(TEXT("/Game/Orphan/BP_Base"));
	ASSERT_TRUE(IFileManager::Get().Delete(*Project.PackageFile(TEXT("/Game/Orphan/BP_Base"))));
	// The file was deleted without telling the registry, so a scan is needed before its records
	// agree with the disk.
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);

	const UBlueprint* Child = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Orphan/BP_Child.BP_Child"));
	ASSERT_NE(Child, nullptr);
	EXPECT_EQ(Child->ParentClass.Get(), nullptr) << "the parent shows as missing";

	ASSERT_NE(Child->GeneratedClass.Get(), nullptr) << "the class read from its file is kept";
	EXPECT_EQ(Child->GeneratedClass->GetPathName(), TEXT("/Game/Orphan/BP_Child.BP_Child_C"));

	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("blueprint"), TEXT("/Game/Orphan/BP_Child"));
	// Calls the handler directly instead of through the server and gets the reply back as raw
	// text.
	const FString Overview = FOrlixAIModule::Get().ExecuteHandlerDirect(&FOrlixAIModule::HandleBlueprintOverview, Args);
	// The doubled backslashes stand for a backslash and an n in the reply, because line breaks
	// inside a JSON string are escaped. The search must therefore look for those two characters
	// and not for a real line break.
	EXPECT_NE(Overview.Find(TEXT("### Parent Class\\nNone\\n"), ESearchCase::CaseSensitive), INDEX_NONE) << TCHAR_TO_UTF8(*Overview);

	// DataOf requires success here: the compile request was carried out, and the compiler's
	// verdict is reported separately in the status field.
	const TSharedPtr<FJsonObject> Compiled = DataOf(Call("compile", R"({"blueprint":"/Game/Orphan/BP_Child"})"));
	EXPECT_EQ(Compiled->GetStringField(TEXT("status")), TEXT("error"));
	// Compared as std::string so that letter case counts, including the double spaces around the
	// Blueprint's name.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*JoinField(*Compiled, TEXT("messages"), TEXT("message")))), "Blueprint  BP_Child  has missing or NULL parent class.");
	EXPECT_EQ(ReadSavedPackageText(TEXT("/Game/Orphan/BP_Child")), ChildText) << "loading and compiling change no file";
}

// A path ending in _C names the generated class, which is an object inside the Blueprint's
// package. Acting on that object alone would tear it from its Blueprint, so the tool has to step
// up to the Blueprint first.
TEST_F(ManageAssetTest, AnAssetPathNamingTheClassABlueprintGeneratesActsOnTheWholeBlueprint)
{
	Create("Blueprint", "/Game/ByClass", "BP_Walker", R"(,"parent_class":"Character")");
	DataOf(Manage("save", "/Game/ByClass/BP_Walker.BP_Walker"));

	struct FClassPathCase
	{
		const char* Reason;
		const char* Action;
		const char* AssetPath;
		const char* Extra;
		const TCHAR* ResultPath;
	};
	// The rows depend on each other: the copy is taken before BP_Walker moves away, and the third
	// row renames the copy that the first one made. As before, a duplicate answers with an object
	// path and the others with a package path.
	const FClassPathCase Cases[] = {
		{"a copy made from the class is a copy of the Blueprint", "duplicate", "/Game/ByClass/BP_Walker.BP_Walker_C",
			R"(,"new_name":"BP_Runner","new_path":"/Game/ByClassCopies")", TEXT("/Game/ByClassCopies/BP_Runner.BP_Runner")},
		{"a saved Blueprint moved by its class", "move", "/Game/ByClass/BP_Walker.BP_Walker_C", R"(,"new_path":"/Game/ByClassMoved/")",
			TEXT("/Game/ByClassMoved/BP_Walker")},
		{"an unsaved copy renamed by its class", "rename", "/Game/ByClassCopies/BP_Runner.BP_Runner_C", R"(,"new_name":"BP_Sprinter")",
			TEXT("/Game/ByClassCopies/BP_Sprinter")},
	};
	for (const FClassPathCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		EXPECT_EQ(DataOf(Manage(Case.Action, Case.AssetPath, Case.Extra))->GetStringField(TEXT("result_path")), Case.ResultPath);
	}
	DataOf(Manage("save", "/Game/ByClassCopies/BP_Sprinter.BP_Sprinter"));
	// The saved BP_Walker was moved and nothing refers to it, so neither a file nor a redirector
	// may remain in its first folder.
	EXPECT_EQ(FilesIn(TEXT("ByClass")), TEXT("")) << "nothing is left behind where the Blueprint was";
	// BP_Walker was not saved again after its move, so this file was written by the move itself.
	// BP_Sprinter, which had no file before, is there because of the save just above.
	EXPECT_EQ(FilesIn(TEXT("ByClassMoved")), TEXT("BP_Walker.uasset"));
	EXPECT_EQ(FilesIn(TEXT("ByClassCopies")), TEXT("BP_Sprinter.uasset"));

	// A restart: each Blueprint loads from its file with its parent, graph and class.
	for (const TCHAR* Package : {TEXT("/Game/ByClass/BP_Walker"), TEXT("/Game/ByClassMoved/BP_Walker"), TEXT("/Game/ByClassCopies/BP_Runner"),
			 TEXT("/Game/ByClassCopies/BP_Sprinter")})
	{
		UnloadTestPackage(Package);
	}
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
	for (const TCHAR* Path : {TEXT("/Game/ByClassMoved/BP_Walker.BP_Walker"), TEXT("/Game/ByClassCopies/BP_Sprinter.BP_Sprinter")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Path));
		const UBlueprint* Loaded = LoadObject<UBlueprint>(nullptr, Path);
		ASSERT_NE(Loaded, nullptr);
		ASSERT_NE(Loaded->ParentClass.Get(), nullptr);
		EXPECT_EQ(Loaded->ParentClass->GetName(), TEXT("Character"));
		EXPECT_FALSE(Loaded->UbergraphPages.IsEmpty());
		ASSERT_NE(Loaded->GeneratedClass.Get(), nullptr);
		// For BP_Walker this asks for /Game/ByClassMoved/BP_Walker.BP_Walker_C: the class has to
		// follow its Blueprint in folder and in name.
		EXPECT_EQ(Loaded->GeneratedClass->GetPathName(), FString(Path) + TEXT("_C"));
	}
	// The path filter works as a prefix: /Game/ByClass also takes in ByClassCopies and
	// ByClassMoved. One search therefore covers all three folders, and anything left in the first
	// would be listed too.
	EXPECT_EQ(JoinField(*Data("search_assets", R"({"path":"/Game/ByClass"})"), TEXT("assets"), TEXT("asset_path")),
		TEXT("/Game/ByClassCopies/BP_Sprinter.BP_Sprinter,/Game/ByClassMoved/BP_Walker.BP_Walker"));
}

// Object paths ignore letter case but folders on many disks do not. A request for /game/casekept
// must use the existing CaseKept, or one asset folder would become two on disk.
TEST_F(ManageAssetTest, AFolderNamedInOtherLetterCaseIsTheFolderThatExists)
{
	// "CaseKept" is a folder on disk; "CaseFresh" holds an asset only in memory, made and not saved yet.
	Create("Material", "/Game/CaseKept", "M_Kept");
	DataOf(Manage("save", "/Game/CaseKept/M_Kept.M_Kept"));
	Create("Material", "/Game/CaseSource", "M_Source");
	DataOf(Manage("save", "/Game/CaseSource/M_Source.M_Source"));
	Create("Material", "/Game/CaseFresh", "M_Fresh");

	// Field names the reply entry to read, since the creating tools answer in asset_path and
	// manage_asset in result_path.
	struct FFolderCase
	{
		const char* Reason;
		const char* Tool;
		std::string Body;
		const TCHAR* Field;
		const TCHAR* Expected;
	};
	// The order is part of the test. The second row makes Sub, which the copy then asks for as
	// SUB; the move brings M_Source into CaseKept, from where the last row takes it on to
	// CaseFresh as M_F.
	const FFolderCase Cases[] = {
		{"a new asset in the folder on disk", "create_asset", R"({"asset_type":"Material","name":"M_A","path":"/game/casekept"})", TEXT("asset_path"),
			TEXT("/Game/CaseKept/M_A.M_A")},
		{"a new folder below it keeps the spelling it was given", "create_asset", R"({"asset_type":"Material","name":"M_B","path":"/GAME/CASEKEPT/Sub/"})",
			TEXT("asset_path"), TEXT("/Game/CaseKept/Sub/M_B.M_B")},
		{"a folder that only holds an unsaved asset", "create_asset", R"({"asset_type":"Blueprint","name":"BP_C","path":"/game/CASEfresh"})",
			TEXT("asset_path"), TEXT("/Game/CaseFresh/BP_C.BP_C")},
		{"a material instance", "create_material_instance", R"({"name":"MI_D","path":"/game/casekept/","parent":"/Game/CaseKept/M_Kept"})",
			TEXT("asset_path"), TEXT("/Game/CaseKept/MI_D.MI_D")},
		{"a copy into a new folder made in another spelling", "manage_asset",
			R"({"action":"duplicate","asset_path":"/Game/CaseSource/M_Source.M_Source","new_name":"M_E","new_path":"/Game/casekept/SUB"})", TEXT("result_path"),
			TEXT("/Game/CaseKept/Sub/M_E.M_E")},
		{"a move of a saved asset", "manage_asset", R"({"action":"move","asset_path":"/Game/CaseSource/M_Source.M_Source","new_path":"/game/casekept"})",
			TEXT("result_path"), TEXT("/Game/CaseKept/M_Source")},
		{"a rename into another folder", "manage_asset",
			R"({"action":"rename","asset_path":"/Game/CaseKept/M_Source.M_Source","new_name":"M_F","new_path":"/GAME/CaseFRESH"})", TEXT("result_path"),
			TEXT("/Game/CaseFresh/M_F")},
	};
	for (const FFolderCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		EXPECT_EQ(Data(Case.Tool, Case.Body)->GetStringField(Case.Field), Case.Expected);
	}

	// The assets with their final paths, which are saved, unloaded and loaded again below. M_Kept
	// is left out since it was saved at the start, and is unloaded separately.
	const TCHAR* const Packages[] = {TEXT("/Game/CaseKept/M_A"), TEXT("/Game/CaseKept/Sub/M_B"), TEXT("/Game/CaseFresh/BP_C"), TEXT("/Game/CaseKept/MI_D"),
		TEXT("/Game/CaseKept/Sub/M_E"), TEXT("/Game/CaseFresh/M_F"), TEXT("/Game/CaseFresh/M_Fresh")};
	for (const TCHAR* Package : Packages)
	{
		const FString ObjectPath = FString(Package) + TEXT(".") + FPackageName::GetShortName(Package);
		DataOf(Manage("save", TCHAR_TO_UTF8(*ObjectPath)));
	}
	TArray<FString> Folders;
	// The arguments false and true ask for directories and not files. The second call adds to the
	// same array, so the folders of the content root and those inside CaseKept are compared
	// together.
	IFileManager::Get().FindFiles(Folders, *(Project.GetContentDir() / TEXT("*")), false, true);
	IFileManager::Get().FindFiles(Folders, *(Project.GetContentDir() / TEXT("CaseKept/*")), false, true);
	Folders.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
	// CaseSource is still there although its one asset was moved out: the file is gone and the
	// folder remains.
	EXPECT_EQ(FString::Join(Folders, TEXT(",")), TEXT("CaseFresh,CaseKept,CaseSource,Sub")) << "no second folder in other letters";
	EXPECT_EQ(FilesIn(TEXT("CaseKept")), TEXT("MI_D.uasset,M_A.uasset,M_Kept.uasset"));
	EXPECT_EQ(FilesIn(TEXT("CaseFresh")), TEXT("BP_C.uasset,M_F.uasset,M_Fresh.uasset"));

	// A restart: the registry reads the files, and lists each asset at the path its tool replied.
	for (const TCHAR* Package : Packages)
	{
		UnloadTestPackage(Package);
	}
	UnloadTestPackage(TEXT("/Game/CaseKept/M_Kept"));
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
	// The expected list follows asset names and not folders, so M_B from Sub stands between M_A
	// and M_E. M_Kept comes before MI_D because the underscore sorts before a lower-case i when
	// letter case is ignored. The filter /Game/Case is again a prefix, covering CaseKept, its Sub
	// and CaseFresh.
	EXPECT_EQ(JoinField(*Data("search_assets", R"({"path":"/Game/Case"})"), TEXT("assets"), TEXT("asset_path")),
		TEXT("/Game/CaseFresh/BP_C.BP_C,/Game/CaseKept/M_A.M_A,/Game/CaseKept/Sub/M_B.M_B,/Game/CaseKept/Sub/M_E.M_E,/Game/CaseFresh/M_F.M_F,")
			TEXT("/Game/CaseFresh/M_Fresh.M_Fresh,/Game/CaseKept/M_Kept.M_Kept,/Game/CaseKept/MI_D.MI_D"));
	for (const TCHAR* Package : Packages)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Package));
		const UObject* Loaded = LoadObject<UObject>(nullptr, *(FString(Package) + TEXT(".") + FPackageName::GetShortName(Package)));
		ASSERT_NE(Loaded, nullptr);
		EXPECT_EQ(Loaded->GetPathName(), FString(Package) + TEXT(".") + FPackageName::GetShortName(Package));
	}
}

// An asset without a file has no saved record to be found by, so a package path such as
// /Game/Fresh/M_Base has to be resolved through the package in memory. Saving, renaming and saving
// after the rename are all tried that way.
TEST_F(ManageAssetTest, AnAssetMadeInThisSessionIsFoundByItsPackagePathAndSavedThere)
{
	Create("Material", "/Game/Fresh", "M_Base");
	for (const char* Name : {"MI_Kept", "MI_Moved"})
	{
		const std::string Body = std::string(R"({"name":")") + Name + R"(","path":"/Game/Fresh","parent":"/Game/Fresh/M_Base"})";
		ASSERT_TRUE(Data("create_material_instance", Body)->HasField(TEXT("asset_path")));
	}

	// The package path every tool took to make them names the unsaved assets as it names saved ones.
	struct FPathCase
	{
		const char* Reason;
		const char* Action;
		const char* AssetPath;
		const char* Extra;
		const TCHAR* Field;
		FString Expected;
	};
	// M_Base appears twice on purpose, first as an asset without a file and later as a saved one
	// that is still loaded. MI_Renamed can be saved just after the row that gives it that name.
	const FPathCase Cases[] = {
		{"a new material saved by its package path", "save", "/Game/Fresh/M_Base", "", TEXT("file_path"), Project.PackageFile(TEXT("/Game/Fresh/M_Base"))},
		{"a new instance saved by its package path", "save", "/Game/Fresh/MI_Kept", "", TEXT("file_path"), Project.PackageFile(TEXT("/Game/Fresh/MI_Kept"))},
		{"a new instance renamed by its package path", "rename", "/Game/Fresh/MI_Moved", R"(,"new_name":"MI_Renamed")", TEXT("result_path"),
			TEXT("/Game/Fresh/MI_Renamed")},
		{"a saved and loaded asset by its package path", "save", "/Game/Fresh/M_Base", "", TEXT("file_path"), Project.PackageFile(TEXT("/Game/Fresh/M_Base"))},
		{"the renamed one saved by its new package path", "save", "/Game/Fresh/MI_Renamed", "", TEXT("file_path"),
			Project.PackageFile(TEXT("/Game/Fresh/MI_Renamed"))},
	};
	for (const FPathCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		EXPECT_EQ(DataOf(Manage(Case.Action, Case.AssetPath, Case.Extra))->GetStringField(Case.Field), Case.Expected);
	}
	// The rename of an asset that never had a file leaves no empty package behind that a later save of every changed
	// package would try to write.
	const UPackage* Left = FindPackage(nullptr, TEXT("/Game/Fresh/MI_Moved"));
	// Either outcome is accepted: the package may be gone or may linger, as long as it is not
	// marked as changed.
	EXPECT_TRUE(!Left || !Left->IsDirty()) << "the old package holds nothing to save";
	// MI_Moved.uasset is missing, as the instance had no file when it was renamed and so no saved
	// file could refer to the old name.
	EXPECT_EQ(FilesIn(TEXT("Fresh")), TEXT("MI_Kept.uasset,MI_Renamed.uasset,M_Base.uasset"));

	// A restart: each instance loads from its file with its parent.
	for (const TCHAR* Package : {TEXT("/Game/Fresh/M_Base"), TEXT("/Game/Fresh/MI_Kept"), TEXT("/Game/Fresh/MI_Renamed")})
	{
		UnloadTestPackage(Package);
	}
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
	for (const TCHAR* Path : {TEXT("/Game/Fresh/MI_Kept"), TEXT("/Game/Fresh/MI_Renamed")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Path));
		// The path has no object part; LoadObject takes the last part of the package name for it,
		// so /Game/Fresh/MI_Kept loads MI_Kept.MI_Kept.
		const UMaterialInstanceConstant* Loaded = LoadObject<UMaterialInstanceConstant>(nullptr, Path);
		ASSERT_NE(Loaded, nullptr);
		ASSERT_NE(Loaded->Parent.Get(), nullptr);
		EXPECT_EQ(Loaded->Parent->GetPathName(), TEXT("/Game/Fresh/M_Base.M_Base"));
	}
	// The load is meant to fail, so the two flags keep the expected miss out of the log. A
	// redirector under the old name would be found here and fail the check.
	EXPECT_EQ(StaticLoadObject(UObject::StaticClass(), nullptr, TEXT("/Game/Fresh/MI_Moved"), nullptr, LOAD_NoWarn | LOAD_Quiet), nullptr);
}

// After a rename the old name is held by a redirector, which normally counts as taken. The asset
// that the redirector leads to may have it back, and the redirector must then give way to the real
// Blueprint.
TEST_F(ManageAssetTest, ARenameBackTakesTheNameItsOwnRedirectorHolds)
{
	Create("Blueprint", "/Game/Back", "BP_Hero", R"(,"parent_class":"Character")");
	DataOf(Manage("save", "/Game/Back/BP_Hero"));
	Create("Blueprint", "/Game/Back", "BP_Scout", R"(,"parent_class":"/Game/Back/BP_Hero")");
	DataOf(Manage("save", "/Game/Back/BP_Scout"));
	Create("Blueprint", "/Game/Back", "BP_Other", R"(,"parent_class":"Character")");
	DataOf(Manage("save", "/Game/Back/BP_Other"));

	DataOf(Manage("rename", "/Game/Back/BP_Hero", R"(,"new_name":"BP_HeroX")"));
	// Confirms the starting point: without a redirector in the old file, the rename back would be
	// an ordinary rename to a free name.
	ASSERT_NE(ReadSavedPackageText(TEXT("/Game/Back/BP_Hero")).Find(TEXT("Class=/Script/CoreUObject.ObjectRedirector")), INDEX_NONE);
	// Another asset may not take the name: the redirector leads to the renamed Blueprint, not to it.
	ExpectError(Manage("rename", "/Game/Back/BP_Other", R"(,"new_name":"BP_Hero")"), TEXT("ASSET_ALREADY_EXISTS"),
		TEXT("'/Game/Back/BP_Hero' is taken by '/Game/Back/BP_Hero.BP_Hero'; nothing was renamed"), TEXT("Use a different new_name or new_path|Use search_assets to check what exists at this location"));

	const TSharedPtr<FJsonObject> Back = DataOf(Manage("rename", "/Game/Back/BP_HeroX", R"(,"new_name":"BP_Hero")"));
	EXPECT_EQ(Back->GetStringField(TEXT("result_path")), TEXT("/Game/Back/BP_Hero"));
	// BP_HeroX has no file of its own left. BP_Scout was saved under the first name and reads
	// BP_Hero, so a redirector for the name in between would serve nobody.
	EXPECT_EQ(FilesIn(TEXT("Back")), TEXT("BP_Hero.uasset,BP_Other.uasset,BP_Scout.uasset")) << "nothing refers to the passing name";
	const FString HeroText = ReadSavedPackageText(TEXT("/Game/Back/BP_Hero"));
	// Both checks are needed: the redirector must be gone from the file, and the Blueprint must be
	// in it. An emptied file would pass the first of them.
	EXPECT_EQ(HeroText.Find(TEXT("ObjectRedirector")), INDEX_NONE) << TCHAR_TO_UTF8(*HeroText);
	EXPECT_NE(HeroText.Find(TEXT("Begin Object Class=/Script/Engine.Blueprint Name=\"BP_Hero\"")), INDEX_NONE);

	// A restart: the Blueprint and its child load at the name they started with.
	for (const TCHAR* Package : {TEXT("/Game/Back/BP_Hero"), TEXT("/Game/Back/BP_HeroX"), TEXT("/Game/Back/BP_Scout"), TEXT("/Game/Back/BP_Other")})
	{
		UnloadTestPackage(Package);
	}
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
	const UBlueprint* Scout = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Back/BP_Scout.BP_Scout"));
	ASSERT_NE(Scout, nullptr);
	ASSERT_NE(Scout->ParentClass.Get(), nullptr);
	// The child was not touched by either rename, and its parent now stands at the saved path
	// again, without a redirector in between.
	EXPECT_EQ(Scout->ParentClass->GetPathName(), TEXT("/Game/Back/BP_Hero.BP_Hero_C"));
	EXPECT_EQ(JoinField(*Data("search_assets", R"({"path":"/Game/Back"})"), TEXT("assets"), TEXT("asset_path")),
		TEXT("/Game/Back/BP_Hero.BP_Hero,/Game/Back/BP_Other.BP_Other,/Game/Back/BP_Scout.BP_Scout"));
}

// Types can be held in less obvious ways than by a parent class: by a variable, a function
// parameter, a class default or a Blueprint that is not saved. Each such use must count as a
// reference, stop a delete and survive a rename of the type.
TEST_F(ManageAssetTest, AStructureOrEnumerationUsedAsATypeIsReferencedSavedOrNot)
{
	Create("UserDefinedStruct", "/Game/Kinds", "S_Stats", R"(,"fields":[{"name":"Weight","type":"float","default_value":"2.5"}])");
	for (const char* Name : {"E_Mood", "E_Param", "E_Fresh"})
	{
		Create("UserDefinedEnum", "/Game/Kinds", Name, R"(,"entries":["Calm","Angry"])");
	}
	Create("Material", "/Game/Kinds", "M_Skin");
	for (const char* Asset : {"/Game/Kinds/S_Stats", "/Game/Kinds/E_Mood", "/Game/Kinds/E_Param", "/Game/Kinds/E_Fresh", "/Game/Kinds/M_Skin"})
	{
		DataOf(Manage("save", Asset));
	}
	// The batch saves the Blueprint: a variable of each kind, one whose class default alone names M_Skin, and a
	// function whose parameter alone names E_Param.
	Create("Blueprint", "/Game/Kinds", "BP_User");
	// The row with (Weight=7.5) uses the json delimiter because the text contains a closing
	// parenthesis followed by a quote, which would end a plain raw string early.
	const TSharedPtr<FJsonObject> Batch = Data("manage_blueprint", R"({"blueprint":"/Game/Kinds/BP_User","operations":[)"
		R"json({"action":"add_variable","name":"Stats","type":"struct:/Game/Kinds/S_Stats","default_value":"(Weight=7.5)"},)json"
		R"({"action":"add_variable","name":"Mood","type":"enum:/Game/Kinds/E_Mood","default_value":"NewEnumerator1"},)"
		R"({"action":"add_variable","name":"Skin","type":"object:/Script/Engine.MaterialInterface","default_value":"/Game/Kinds/M_Skin.M_Skin"},)"
		R"({"action":"add_function","name":"Judge","inputs":[{"name":"Verdict","type":"enum:/Game/Kinds/E_Param"}]}]})");
	// Data hands back the data part of the reply; its own success field tells whether the batch of
	// operations went through.
	EXPECT_TRUE(Batch->GetBoolField(TEXT("success")));
	const UBlueprint* User = FindObject<UBlueprint>(nullptr, TEXT("/Game/Kinds/BP_User.BP_User"));
	ASSERT_NE(User, nullptr);
	// Three variables were added; the function Judge belongs to the graphs and does not count
	// here.
	ASSERT_EQ(User->NewVariables.Num(), 3);
	const FString StatsDefault = User->NewVariables[0].DefaultValue;
	// An unsaved Blueprint holds E_Fresh only in memory, through its class's variable.
	UBlueprint* Unsaved = MakeTestBlueprint(TEXT("/Game/Kinds/BP_Unsaved"), AActor::StaticClass());
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Unsaved, TEXT("Fresh"),
		MakeTestPinType(UEdGraphSchema_K2::PC_Byte, NAME_None, FindObject<UUserDefinedEnum>(nullptr, TEXT("/Game/Kinds/E_Fresh.E_Fresh")))));
	// Compiling puts the variable Fresh on the generated class, which gives the unsaved Blueprint
	// an actual property of type E_Fresh.
	FKismetEditorUtilities::CompileBlueprint(Unsaved);

	// The saved Blueprint names every type it uses among its imports, so the registry knows it refers to each.
	const FString UserText = ReadSavedPackageText(TEXT("/Game/Kinds/BP_User"));
	IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
	// E_Fresh is left out because its one user has no file, so the registry cannot know of that
	// reference. The delete table below includes it.
	for (const TCHAR* Type : {TEXT("/Game/Kinds/S_Stats"), TEXT("/Game/Kinds/E_Mood"), TEXT("/Game/Kinds/E_Param"), TEXT("/Game/Kinds/M_Skin")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Type));
		// Searched with letter case, since the import line is what the registry's dependencies are
		// drawn from and has to name the package as it is spelled.
		EXPECT_NE(UserText.Find(FString::Printf(TEXT("Import Package=\"%s\""), Type), ESearchCase::CaseSensitive), INDEX_NONE);
		TArray<FName> Referencers;
		Registry.GetReferencers(FName(Type), Referencers);
		TArray<FString> Names;
		for (const FName& Referencer : Referencers)
		{
			Names.Add(Referencer.ToString());
		}
		// Exactly one referencer per type: a repeated entry or a stray package would lengthen the
		// text.
		EXPECT_EQ(FString::Join(Names, TEXT(",")), TEXT("/Game/Kinds/BP_User"));
	}

	struct FInUseCase
	{
		const char* Reason;
		const char* AssetPath;
		const TCHAR* Referencer;
	};
	// Covers the kinds of use one by one. E_Fresh is the row that depends on looking at objects in
	// memory; for the others the file of BP_User already names the type.
	const FInUseCase InUse[] = {
		{"a saved Blueprint's variable", "/Game/Kinds/E_Mood", TEXT("/Game/Kinds/BP_User")},
		{"a saved Blueprint's function parameter", "/Game/Kinds/E_Param", TEXT("/Game/Kinds/BP_User")},
		{"an unsaved Blueprint's variable", "/Game/Kinds/E_Fresh", TEXT("/Game/Kinds/BP_Unsaved")},
		{"a structure a saved Blueprint's variable uses", "/Game/Kinds/S_Stats", TEXT("/Game/Kinds/BP_User")},
		{"a material a saved Blueprint's class default holds", "/Game/Kinds/M_Skin", TEXT("/Game/Kinds/BP_User")},
	};
	for (const FInUseCase& Case : InUse)
	{
		SCOPED_TRACE(Case.Reason);
		ExpectError(Manage("delete", Case.AssetPath), TEXT("HAS_REFERENCERS"),
			*FString::Printf(TEXT("Cannot delete '%s': 1 asset(s) reference it. Referencers: %s"), UTF8_TO_TCHAR(Case.AssetPath), Case.Referencer),
			TEXT("Use get_references to understand the full dependency graph|Remove references before deleting"));
	}
	EXPECT_EQ(FilesIn(TEXT("Kinds")), TEXT("BP_User.uasset,E_Fresh.uasset,E_Mood.uasset,E_Param.uasset,M_Skin.uasset,S_Stats.uasset"));

	// Renamed, the structure leaves a redirector for the Blueprint's file.
	DataOf(Manage("rename", "/Game/Kinds/S_Stats", R"(,"new_name":"S_Vitals")"));
	// BP_User was saved with the old name of the structure, so the old file must lead on to
	// S_Vitals until the Blueprint is saved again.
	EXPECT_NE(ReadSavedPackageText(TEXT("/Game/Kinds/S_Stats")).Find(TEXT("Class=/Script/CoreUObject.ObjectRedirector")), INDEX_NONE);

	// A restart: the Blueprint keeps its variable, its type (through the redirector) and its default.
	for (const TCHAR* Package : {TEXT("/Game/Kinds/BP_User"), TEXT("/Game/Kinds/BP_Unsaved"), TEXT("/Game/Kinds/S_Stats"), TEXT("/Game/Kinds/S_Vitals"),
			 TEXT("/Game/Kinds/E_Mood"), TEXT("/Game/Kinds/E_Param"), TEXT("/Game/Kinds/E_Fresh"), TEXT("/Game/Kinds/M_Skin")})
	{
		UnloadTestPackage(Package);
	}
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
	// Set up just before the load, so that the count covers this load alone. A type that could not
	// be resolved is the kind of problem that should turn up as a warning.
	FLogCapture Log;
	const UBlueprint* Loaded = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Kinds/BP_User.BP_User"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	ASSERT_EQ(Loaded->NewVariables.Num(), 3);
	EXPECT_EQ(Loaded->NewVariables[0].VarName.ToString(), TEXT("Stats"));
	const UObject* StatsType = Loaded->NewVariables[0].VarType.PinSubCategoryObject.Get();
	ASSERT_NE(StatsType, nullptr);
	// The file asked for S_Stats; the answer S_Vitals shows that the redirector was followed and
	// not just tolerated.
	EXPECT_EQ(StatsType->GetPathName(), TEXT("/Game/Kinds/S_Vitals.S_Vitals"));
	EXPECT_EQ(Loaded->NewVariables[0].DefaultValue, StatsDefault);
	const FStructProperty* StatsProperty = CastField<FStructProperty>(Loaded->GeneratedClass->FindPropertyByName(TEXT("Stats")));
	ASSERT_NE(StatsProperty, nullptr);
	EXPECT_EQ(StatsProperty->Struct, StatsType);
	FString StatsValue;
	// Reads the value out of the class default object. The variable's description already matched
	// above, but the default must also have reached the compiled class as Weight=7.5.
	StatsProperty->ExportTextItem_InContainer(StatsValue, Loaded->GeneratedClass->GetDefaultObject(), nullptr, nullptr, PPF_None);
	EXPECT_NE(StatsValue.Find(TEXT("Weight=7.5"), ESearchCase::CaseSensitive), INDEX_NONE) << TCHAR_TO_UTF8(*StatsValue);
	EXPECT_EQ(Loaded->NewVariables[1].VarType.PinSubCategoryObject->GetPathName(), TEXT("/Game/Kinds/E_Mood.E_Mood"));
}

// Checks that a copied, renamed or moved Blueprint holds no path of where it came from, and that
// its file is stable: loading it and saving it again must give the same text.
TEST_F(ManageAssetTest, ACopiedRenamedOrMovedBlueprintNamesNothingOfItsSourceAndSavesAlikeAfterALoad)
{
	struct FCopyCase
	{
		const char* Reason;
		const char* Folder;
		const char* Action;
		const char* Extra;
		const TCHAR* Source;
		const TCHAR* Result;
	};
	// Each row has a source folder of its own, so that BP_Door can be made anew without meeting
	// the remains of the row before.
	const FCopyCase Cases[] = {
		{"a copy", "/Game/CopySource", "duplicate", R"(,"new_name":"BP_Copy","new_path":"/Game/CopyTarget")", TEXT("/Game/CopySource/BP_Door"),
			TEXT("/Game/CopyTarget/BP_Copy")},
		{"a rename", "/Game/RenameSource", "rename", R"(,"new_name":"BP_Gate")", TEXT("/Game/RenameSource/BP_Door"), TEXT("/Game/RenameSource/BP_Gate")},
		{"a move", "/Game/MoveSource", "move", R"(,"new_path":"/Game/MoveTarget")", TEXT("/Game/MoveSource/BP_Door"), TEXT("/Game/MoveTarget/BP_Door")},
	};
	for (const FCopyCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const std::string Source = TCHAR_TO_UTF8(Case.Source);
		Create("Blueprint", Case.Folder, "BP_Door", R"(,"parent_class":"Actor")");
		// A variable with a default gives the class default object a value of its own.
		Data("manage_blueprint", R"({"blueprint":")" + Source + R"(","operations":[{"action":"add_variable","name":"Width","type":"float","default_value":"2.5"}]})");
		DataOf(Manage("save", (Source + ".BP_Door").c_str()));

		// Turns the package path into an object path, for instance /Game/CopyTarget/BP_Copy into
		// /Game/CopyTarget/BP_Copy.BP_Copy.
		const std::string ResultPath = std::string(TCHAR_TO_UTF8(Case.Result)) + "." + TCHAR_TO_UTF8(*FPackageName::GetShortName(Case.Result));
		DataOf(Manage(Case.Action, (Source + ".BP_Door").c_str(), Case.Extra));
		const UBlueprint* Result = FindObject<UBlueprint>(nullptr, UTF8_TO_TCHAR(ResultPath.c_str()));
		ASSERT_NE(Result, nullptr);
		ASSERT_NE(Result->GeneratedClass.Get(), nullptr);
		const UObject* Defaults = Result->GeneratedClass->GetDefaultObject();
		// The class default object is named Default__ followed by the class name, for instance
		// /Game/CopyTarget/BP_Copy.Default__BP_Copy_C. It is a separate object and has to be
		// renamed along with the class.
		const FString DefaultsPath = FString(Case.Result) + TEXT(".Default__") + Result->GeneratedClass->GetName();
		// Compared as std::string, so that a difference in letter case alone would count as a
		// failure too.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Defaults->GetPathName())), std::string(TCHAR_TO_UTF8(*DefaultsPath))) << "the class's defaults went with it";
		DataOf(Manage("save", ResultPath.c_str()));
		const FString First = ReadSavedPackageText(Case.Result);
		ASSERT_FALSE(First.IsEmpty());
		// Looks for the full package path of the source. In the move the name BP_Door stays the
		// same and just the folder differs, so a search for the bare name would report a false
		// hit.
		EXPECT_EQ(First.Find(Case.Source, ESearchCase::CaseSensitive), INDEX_NONE) << "the saved copy names its source:\n" << TCHAR_TO_UTF8(*First);

		// A restart: the copy loads from its file alone and saves the same text again.
		UnloadTestPackage(Case.Source);
		// The source is dropped as well, since a copy that still leaned on it would otherwise find
		// it in memory and load without complaint.
		UnloadTestPackage(Case.Result);
		UBlueprint* Loaded = LoadObject<UBlueprint>(nullptr, UTF8_TO_TCHAR(ResultPath.c_str()));
		ASSERT_NE(Loaded, nullptr);
		ASSERT_TRUE(SaveTestAsset(Loaded));
		// The Width variable with its default of 2.5 makes this more than a comparison of empty
		// Blueprints: its value must be read and written back unchanged.
		EXPECT_TRUE(ReadSavedPackageText(Case.Result).Equals(First, ESearchCase::CaseSensitive)) << "saved again, the copy writes the same file";
	}
}

// A Blueprint's file is of no use without the types its variables name. Saving it must therefore
// first save new types that have no file yet, and when one of those cannot be written the
// Blueprint's file has to stay as it was.
TEST_F(ManageAssetTest, ABlueprintIsSavedWithTheNewTypesItUsesOrNotAtAll)
{
	// An enumeration and a structure made in this session and never saved, used by a new Blueprint's variables.
	Create("UserDefinedEnum", "/Game/Fresh", "E_New", R"(,"entries":["Calm","Angry"])");
	Create("UserDefinedStruct", "/Game/Fresh", "S_New", R"(,"fields":[{"name":"Weight","type":"float","default_value":"2.5"}])");
	Create("Blueprint", "/Game/Fresh", "BP_User");
	// The starting point: nothing has a file yet, so the files found after the batch were all
	// written by it.
	EXPECT_EQ(FilesIn(TEXT("Fresh")), TEXT(""));
	const TSharedPtr<FJsonObject> Batch = Data("manage_blueprint", R"({"blueprint":"/Game/Fresh/BP_User","operations":[)"
		R"({"action":"add_variable","name":"Mood","type":"enum:/Game/Fresh/E_New","default_value":"NewEnumerator1"},)"
		R"({"action":"add_variable","name":"Stats","type":"struct:/Game/Fresh/S_New"}]})");
	EXPECT_TRUE(Batch->GetBoolField(TEXT("success")));
	// No save was requested for the enumeration or the structure; the save that follows the batch
	// has to take them along.
	EXPECT_EQ(FilesIn(TEXT("Fresh")), TEXT("BP_User.uasset,E_New.uasset,S_New.uasset")) << "the types are saved with the Blueprint";

	// A restart: the variables load with their types and the default.
	for (const TCHAR* Package : {TEXT("/Game/Fresh/BP_User"), TEXT("/Game/Fresh/E_New"), TEXT("/Game/Fresh/S_New")})
	{
		UnloadTestPackage(Package);
	}
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
	{
		// The braces end the log capture before the second half, in which a failed save is
		// provoked.
		FLogCapture Log;
		const UBlueprint* Loaded = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Fresh/BP_User.BP_User"));
		ASSERT_NE(Loaded, nullptr);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
		ASSERT_EQ(Loaded->NewVariables.Num(), 2);
		EXPECT_EQ(Loaded->NewVariables[0].VarType.PinSubCategoryObject->GetPathName(), TEXT("/Game/Fresh/E_New.E_New"));
		EXPECT_EQ(Loaded->NewVariables[0].DefaultValue, TEXT("NewEnumerator1"));
		EXPECT_EQ(Loaded->NewVariables[1].VarType.PinSubCategoryObject->GetPathName(), TEXT("/Game/Fresh/S_New.S_New"));
	}

	// A new type whose file cannot be written: the Blueprint is not written either, and the reply names the type's file.
	Create("UserDefinedEnum", "/Game/Blocked", "E_Blocked", R"(,"entries":["On","Off"])");
	const FString BlockedFile = Project.PackageFile(TEXT("/Game/Blocked/E_Blocked"));
	// The folder has to exist before it can be made unwritable. The true argument creates missing
	// parents as well.
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*FPaths::GetPath(BlockedFile), true));
	const FString UserBefore = ReadSavedPackageText(TEXT("/Game/Fresh/BP_User"));
	{
		// Restricted to the inner block, so that the folder is released again before the files are
		// read and listed below.
		FScopedUnwritableFolder Unwritable(FPaths::GetPath(BlockedFile));
		// If the restriction did not take hold, the enumeration would simply be saved and the
		// expected refusal could not come.
		ASSERT_TRUE(Unwritable.IsInForce());
		// The request names BP_User, yet the error names E_Blocked and its file, because that is
		// the write that failed. The expected text contains the file's path twice, once from the
		// tool and once from the save itself.
		ExpectError(Call("manage_blueprint", R"({"blueprint":"/Game/Fresh/BP_User","operations":[{"action":"add_variable","name":"Switch","type":"enum:/Game/Blocked/E_Blocked"}]})"),
			TEXT("SAVE_FAILED"),
			*FString::Printf(TEXT("Could not save /Game/Blocked/E_Blocked to '%s': SavePackage: cannot write %s: errno=13 (Permission denied). ")
							 TEXT("The change was made in the editor but is not on disk: it stays there unsaved and is lost when the editor closes"),
				*BlockedFile, *BlockedFile),
			TEXT("Do not repeat the change: it is already made in the editor|Make the file's folder writable (or free disk space), then save the asset with manage_asset save"));
	}
	// The variable Switch exists in memory, as the message says, but writing it would leave a file
	// that refers to an enumeration not on disk.
	EXPECT_EQ(ReadSavedPackageText(TEXT("/Game/Fresh/BP_User")), UserBefore) << "the Blueprint's file keeps no variable its type's file would not back";
	EXPECT_EQ(FilesIn(TEXT("Blocked")), TEXT(""));
}
