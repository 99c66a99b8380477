// The references block against the asset registry of a project with saved Blueprints, a data table and a texture.

#include "RunControlTestSupport.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetTestUtils.h"
#include "Engine/Blueprint.h"
#include "Engine/DataTable.h"
#include "Engine/Texture2D.h"
#include "LogCapture.h"
#include "Misc/PackageName.h"
#include "OrlixAISessionStorage.h"
#include "StringPrinters.h"
#include "UObject/Package.h"

using namespace RunControlTest;
using namespace MockModelReplies;

namespace
{
	// Creates an asset named after the last part of its package path, as in
	// /Game/Data/DT_Items.DT_Items. Fill runs before the save because the registry reads its facts
	// from the saved file. The returned pointer is no longer valid once the package has been
	// unloaded.
	template <typename T>
	T* MakeSavedAsset(const TCHAR* LongPackageName, TFunctionRef<void(T&)> Fill)
	{
		UPackage* Package = CreatePackage(LongPackageName);
		// RF_Public and RF_Standalone make the object a proper asset of its package, which is kept
		// although nothing refers to it.
		T* Asset = NewObject<T>(Package, FName(*FPackageName::GetShortName(LongPackageName)), RF_Public | RF_Standalone);
		Fill(*Asset);
		EXPECT_TRUE(SaveTestAsset(Asset));
		return Asset;
	}

	/**
	 * The project: /Game/Blueprints/BP_Enemy and BP_Ally (parent Character), /Game/Data/DT_Items (rows of
	 * Vector), /Game/Textures/T_Rock (256x128), saved and unloaded, then scanned by the registry.
	 */
	class ReferencesBlockTest : public FRunControlTest
	{
	protected:
		void SetUp() override
		{
			FRunControlTest::SetUp();
			UClass* Character = FindObject<UClass>(nullptr, TEXT("/Script/Engine.Character"));
			// A fatal failure here leaves SetUp early and the test body is then not run, so no
			// test works on a half-built project.
			ASSERT_NE(Character, nullptr);
			for (const TCHAR* Name : {TEXT("/Game/Blueprints/BP_Enemy"), TEXT("/Game/Blueprints/BP_Ally")})
			{
				ASSERT_TRUE(SaveTestAsset(MakeTestBlueprint(Name, Character)));
				// With the package unloaded, the facts in the block have to come from the registry
				// and not from an object in memory.
				UnloadTestPackage(Name);
			}
			MakeSavedAsset<UDataTable>(TEXT("/Game/Data/DT_Items"), [](UDataTable& Table) { Table.RowStruct = TBaseStructure<FVector>::Get(); });
			UnloadTestPackage(TEXT("/Game/Data/DT_Items"));
			MakeSavedAsset<UTexture2D>(TEXT("/Game/Textures/T_Rock"), [](UTexture2D& Texture) { Texture.SetImportedSize(FIntPoint(256, 128)); });
			UnloadTestPackage(TEXT("/Game/Textures/T_Rock"));
			// The search is synchronous and comes after the last save, so the tests find all the
			// assets registered.
			FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
		}
	};

	// A single object without the array brackets, so that the tests can join it with further
	// references.
	const FString EnemyRef = TEXT("{\"path\":\"/Game/Blueprints/BP_Enemy.BP_Enemy\",\"name\":\"BP_Enemy\",\"class\":\"Blueprint\"}");
}

TEST_F(ReferencesBlockTest, ReferencesBecomeOneLinePerAssetWithOneFactFromTheRegistry)
{
	struct FBlockCase
	{
		FString RefsJson;
		std::string Block;
		std::vector<std::string> BlueprintPaths;
		const char* Why;
	};
	// The class is taken from the reference and not from the registry: BP_Ally given as StaticMesh
	// becomes a staticmesh line without a parent and is left out of the Blueprint paths. Without a
	// class the line keeps an empty place, hence the two spaces after the hyphen. Missing
	// Blueprints are listed in the block but not in the paths.
	const FBlockCase Cases[] = {
		{TEXT(""), "", {}, "no references"},
		{TEXT("[]"), "", {}, "an empty list"},
		{TEXT("[1,\"x\",null,[],{\"name\":\"no path\"},{\"path\":\"\"}]"), "", {}, "non-objects and objects without a path are skipped"},
		{TEXT("[{\"path\":\"/Game/Blueprints/BP_Enemy.BP_Enemy\",\"name\":\"BP_Enemy\",\"class\":\"Blueprint\",\"focused\":true}]"),
			"<references>\n- blueprint /Game/Blueprints/BP_Enemy.BP_Enemy (focused) (parent: Character)\n</references>\n\n",
			{"/Game/Blueprints/BP_Enemy.BP_Enemy"}, "the focused Blueprint with its parent from a quoted class path"},
		{TEXT("[") + EnemyRef + TEXT(",{\"path\":\"/Game/Data/DT_Items.DT_Items\",\"class\":\"DataTable\"},{\"path\":\"/game/blueprints/bp_enemy.BP_Enemy\",\"class\":\"Blueprint\"}]"),
			"<references>\n- blueprint /Game/Blueprints/BP_Enemy.BP_Enemy (parent: Character)\n- datatable /Game/Data/DT_Items.DT_Items (row: Vector)\n</references>\n\n",
			{"/Game/Blueprints/BP_Enemy.BP_Enemy"}, "a path twice in other letter case is one line, written as first given"},
		{TEXT("[{\"path\":\"/Game/Blueprints/BP_Deleted.BP_Deleted\",\"class\":\"Blueprint\",\"focused\":true}]"),
			"<references>\n- (missing) /Game/Blueprints/BP_Deleted.BP_Deleted\n</references>\n\n", {}, "a missing reference: no class, focus or summary"},
		{TEXT("[{\"path\":\"/Game/Blueprints/BP_Ally.BP_Ally\",\"class\":\"blueprint\"}]"),
			"<references>\n- blueprint /Game/Blueprints/BP_Ally.BP_Ally (parent: Character)\n</references>\n\n",
			{"/Game/Blueprints/BP_Ally.BP_Ally"}, "the class in lower case still counts as a Blueprint"},
		{TEXT("[{\"path\":\"/Game/Textures/T_Rock.T_Rock\",\"class\":\"Texture2D\"},{\"path\":\"/Game/Blueprints/BP_Ally\",\"class\":\"StaticMesh\"}]"),
			"<references>\n- texture2d /Game/Textures/T_Rock.T_Rock (256x128)\n- staticmesh /Game/Blueprints/BP_Ally\n</references>\n\n", {},
			"a texture's dimensions; a package path is found through its package, and a class without a fact has no parentheses"},
		{TEXT("[{\"path\":\"/Game/Data/DT_Items.DT_Items\"}]"), "<references>\n-  /Game/Data/DT_Items.DT_Items\n</references>\n\n", {}, "no class at all"},
	};
	for (const FBlockCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The old entry shows that the output array is emptied first, even when there are no
		// references.
		TArray<FString> BlueprintPaths = {TEXT("stale")};
		EXPECT_EQ(U8(FOrlixAIModule::BuildReferencesBlock(Case.RefsJson, BlueprintPaths)), Case.Block);
		std::vector<std::string> Paths;
		for (const FString& Path : BlueprintPaths)
		{
			Paths.push_back(U8(Path));
		}
		EXPECT_EQ(Paths, Case.BlueprintPaths);
	}
}

TEST_F(ReferencesBlockTest, ReferencesThatAreNotAJsonArrayGiveNoBlockAndAWarning)
{
	// The inputs are plain text, an object in place of an array, an array that is cut off, and a
	// JSON string whose content only looks like an array.
	for (const TCHAR* Bad : {TEXT("not json"), TEXT("{\"path\":\"/Game/Blueprints/BP_Enemy.BP_Enemy\"}"), TEXT("[{\"path\":"), TEXT("\"[]\"")})
	{
		SCOPED_TRACE(U8(Bad));
		// A new capture for each input makes the count of 1 apply to that input alone.
		FLogCapture Log;
		TArray<FString> BlueprintPaths;
		EXPECT_TRUE(FOrlixAIModule::BuildReferencesBlock(Bad, BlueprintPaths).IsEmpty());
		EXPECT_EQ(BlueprintPaths.Num(), 0);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("ResolveRefs: failed to parse RefsJson — treating as empty refs")), 1);
	}
	// An empty list must not leave an empty pair of tags in front of the message.
	EXPECT_TRUE(FOrlixAIModule::FormatReferencesBlock({}).IsEmpty());
}

TEST_F(ReferencesBlockTest, ALaunchPutsTheBlockBeforeTheMessageAndSnapshotsTheReferencedBlueprints)
{
	Mock.Enqueue(AnthropicText("seen"));
	FOrlixAIModule& Run = Module();
	const FString Refs = TEXT("[") + EnemyRef
		+ TEXT(",{\"path\":\"/Game/Textures/T_Rock.T_Rock\",\"class\":\"Texture2D\"},{\"path\":\"/Game/Blueprints/BP_Ally.BP_Ally\",\"class\":\"Blueprint\"}]");
	const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
	// The flag marks the old state, so finding it cleared after the launch proves that the state
	// was replaced and not merely updated.
	Run.DiffStates.FindOrAdd(SessionId).bHasPendingDiff = true;

	Run.LaunchAgent(TEXT("Make them fight"), TEXT(""), SessionId, Refs);
	// The pointer leads into the map, where a later insert may move the entries, so it is used
	// straight after the launch.
	const FOrlixAIModule::FDiffState* State = Run.DiffStates.Find(SessionId);
	ASSERT_NE(State, nullptr);
	EXPECT_FALSE(State->bHasPendingDiff) << "an earlier state of the session is replaced";
	// The first Blueprint in the list becomes the main one and later ones go to
	// AdditionalBlueprints. From Enemy, Rock and Ally this gives Enemy as the main one and Ally as
	// the only addition.
	EXPECT_EQ(State->BlueprintPath, TEXT("/Game/Blueprints/BP_Enemy.BP_Enemy"));
	EXPECT_EQ(State->GraphName, TEXT("EventGraph"));
	EXPECT_TRUE(State->AdditionalBlueprints.Contains(TEXT("/Game/Blueprints/BP_Ally.BP_Ally")));
	EXPECT_EQ(State->AdditionalBlueprints.Num(), 1) << "two snapshots: the texture is not snapshotted";
	EXPECT_TRUE(Run.CurrentSessionId.IsEmpty()) << "a given session id does not change the current one at launch";
	ASSERT_TRUE(WaitUntilIdle());

	const std::string Body = Mock.GetRequests().front().Body;
	// The request body is JSON, so the line breaks of the block appear as a backslash and an n.
	EXPECT_TRUE(Contains(Body, "\"text\":\"<references>\\n- blueprint /Game/Blueprints/BP_Enemy.BP_Enemy (parent: Character)\\n- texture2d "
								"/Game/Textures/T_Rock.T_Rock (256x128)\\n- blueprint /Game/Blueprints/BP_Ally.BP_Ally (parent: Character)\\n</references>\\n\\nMake them fight\""))
		<< "the task text is the block followed directly by the message";
	// The given id becomes the current one by the time the run has completed.
	EXPECT_EQ(U8(Run.CurrentSessionId), U8(SessionId));

	Mock.Enqueue(AnthropicText("plain"));
	Run.DiffStates.FindOrAdd(SessionId).bHasPendingDiff = true;
	// An empty session id goes on in the current session, which is SessionId after the first run,
	// so the entry checked next is the one this launch could have replaced.
	Run.LaunchAgent(TEXT("no refs"), TEXT(""), TEXT(""), TEXT(""));
	EXPECT_TRUE(Run.DiffStates.FindChecked(SessionId).bHasPendingDiff) << "without Blueprints the state is not touched";
	ASSERT_TRUE(WaitUntilIdle());
	EXPECT_TRUE(Contains(Mock.GetRequests().back().Body, "\"text\":\"no refs\"")) << "the task text is the bare message";
}
