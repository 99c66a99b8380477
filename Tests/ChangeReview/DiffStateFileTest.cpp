#include "DoorReviewFixture.h"

#include "EdGraphUtilities.h"
#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "RunControl/OrlixAIDiffNodeFactory.h"
#include "StringPrinters.h"

// "diff_state.json": the reviews that still ask for an answer, written at every change and read back at start-up.
namespace
{
	using FDiffState = FOrlixAIModule::FDiffState;

	class DiffStateFileTest : public FDoorReviewTest
	{
	protected:
		FString ReadStateFile() const
		{
			FString Text;
			FFileHelper::LoadFileToString(Text, *FOrlixAIModule::GetDiffStateFilePath());
			return Text;
		}

		void WriteStateFile(const FString& Text) const
		{
			IFileManager::Get().MakeDirectory(*FPaths::GetPath(FOrlixAIModule::GetDiffStateFilePath()), true);
			ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *FOrlixAIModule::GetDiffStateFilePath(), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
		}

		/** A module started afresh on the same project: the states as start-up reads them back. */
		TMap<FString, FDiffState> LoadInFreshModule() const
		{
			FOrlixAIModule Restarted;
			Restarted.LoadDiffStates();
			return MoveTemp(Restarted.DiffStates);
		}
	};

	const FGuid GuidA(0x0A0B0C0D, 0x11223344, 0x55667788, 0x99AABBCC);
	const FGuid GuidB(1, 2, 3, 4);
}

TEST_F(DiffStateFileTest, PendingAndReappliableReviewsSurviveARestart)
{
	UEdGraphNode* Print = FindDoorNode(TEXT("K2Node_CallFunction_1"));
	UEdGraphNode* Branch = FindDoorNode(TEXT("K2Node_IfThenElse_0"));
	FDiffState& Pending = Module().DiffStates.Add(TEXT("Pending-Session"));
	Pending.BlueprintPath = DoorPath;
	Pending.GraphName = TEXT("EventGraph");
	Pending.bHasPendingDiff = true;
	Pending.AddedNodeGuids = {Print->NodeGuid, Branch->NodeGuid};
	Pending.AddedNodeNames = {TEXT("K2Node_CallFunction_1"), TEXT("K2Node_IfThenElse_0")};
	Pending.ModifiedNodeGuids = {GuidA};
	Pending.AddedNodesT3D = TEXT("Begin Object Class=\"X\"\n\tEnd Object\n");
	Pending.PinModifications = {{TEXT("K2Node_CallFunction_1"), TEXT("InString"), TEXT("Hello \"door\""), TEXT("Bye\\now")}};
	Pending.Baseline.AddDefaulted();
	FDiffState& Rejected = Module().DiffStates.Add(TEXT("rejected"));
	Rejected.BlueprintPath = TEXT("/Game/Missing/BP_Gone");
	Rejected.GraphName = TEXT("EventGraph");
	Rejected.bCanReapply = true;
	Rejected.PinModifications = {{TEXT("N"), TEXT("P"), TEXT(""), TEXT("1")}};
	FDiffState& Settled = Module().DiffStates.Add(TEXT("settled"));
	Settled.BlueprintPath = DoorPath;
	Settled.AddedNodeNames = {TEXT("kept only in memory")};

	Module().SaveDiffStates();
	const FString Text = ReadStateFile();
	const FString Expected = FString(UTF8_TO_TCHAR(R"JSON({
	"sessions":
	{
		"Pending-Session":
		{
			"blueprint": "/Game/Blueprints/BP_Door",
			"graph": "EventGraph",
			"has_pending_diff": true,
			"can_reapply": false,
			"added_nodes_t3d": "Begin Object Class=\"X\"\n\tEnd Object\n",
			"added_node_guids": [
				"{PRINT}",
				"{BRANCH}"
			],
			"added_node_names": [
				"K2Node_CallFunction_1",
				"K2Node_IfThenElse_0"
			],
			"pin_modifications": [
				{
					"node": "K2Node_CallFunction_1",
					"pin": "InString",
					"old": "Hello \"door\"",
					"new": "Bye\\now"
				}
			]
		},
		"rejected":
		{
			"blueprint": "/Game/Missing/BP_Gone",
			"graph": "EventGraph",
			"has_pending_diff": false,
			"can_reapply": true,
			"added_node_guids": [],
			"added_node_names": [],
			"pin_modifications": [
				{
					"node": "N",
					"pin": "P",
					"old": "",
					"new": "1"
				}
			]
		}
	}
})JSON"))
		.Replace(TEXT("{PRINT}"), *Print->NodeGuid.ToString(EGuidFormats::Digits))
		.Replace(TEXT("{BRANCH}"), *Branch->NodeGuid.ToString(EGuidFormats::Digits));
	EXPECT_EQ(Text, Expected)
		<< "only the two states that ask for an answer, members in order, GUIDs as 32 upper-case digits";
	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *FOrlixAIModule::GetDiffStateFilePath()));
	EXPECT_NE(Bytes[0], 0xEF) << "no byte-order mark";

	TMap<FString, FDiffState> Loaded = LoadInFreshModule();
	ASSERT_EQ(Loaded.Num(), 2);
	const FDiffState* ReadPending = Loaded.Find(TEXT("pending-session"));
	ASSERT_NE(ReadPending, nullptr) << "ids are found again ignoring case";
	EXPECT_TRUE(ReadPending->bHasPendingDiff);
	EXPECT_FALSE(ReadPending->bCanReapply);
	EXPECT_EQ(ReadPending->BlueprintPath, Pending.BlueprintPath);
	EXPECT_EQ(ReadPending->AddedNodeGuids, Pending.AddedNodeGuids);
	EXPECT_EQ(ReadPending->AddedNodeNames, Pending.AddedNodeNames);
	EXPECT_EQ(ReadPending->AddedNodesT3D, Pending.AddedNodesT3D);
	ASSERT_EQ(ReadPending->PinModifications.Num(), 1);
	EXPECT_EQ(ReadPending->PinModifications[0].OldValue, TEXT("Hello \"door\""));
	EXPECT_EQ(ReadPending->PinModifications[0].NewValue, TEXT("Bye\\now"));
	EXPECT_TRUE(ReadPending->Baseline.IsEmpty() && ReadPending->ModifiedNodeGuids.IsEmpty()) << "neither is stored";
	const FDiffState* ReadRejected = Loaded.Find(TEXT("rejected"));
	ASSERT_NE(ReadRejected, nullptr);
	EXPECT_TRUE(ReadRejected->bCanReapply) << "a Blueprint that does not resolve leaves the state as read";
	EXPECT_EQ(ReadRejected->PinModifications[0].NewValue, TEXT("1"));

	// Once nothing asks for an answer, the file keeps an empty "sessions" object.
	Pending.bHasPendingDiff = false;
	Rejected.bCanReapply = false;
	Module().SaveDiffStates();
	EXPECT_EQ(ReadStateFile(), TEXT("{\n\t\"sessions\":\n\t{\n\t}\n}"));
}

TEST_F(DiffStateFileTest, APendingReviewKeepsOnlyTheAddedNodesStillInItsGraph)
{
	const FString Print = FindDoorNode(TEXT("K2Node_CallFunction_1"))->NodeGuid.ToString(EGuidFormats::Digits);
	const FString Branch = FindDoorNode(TEXT("K2Node_IfThenElse_0"))->NodeGuid.ToString(EGuidFormats::DigitsWithHyphens);
	const FString Gone = GuidA.ToString();
	const FString Door = TEXT("\"blueprint\": \"/Game/Blueprints/BP_Door\", \"graph\": \"EventGraph\"");
	WriteStateFile(FString::Printf(TEXT("{\"sessions\": {")
		TEXT("\"partly\": {%s, \"has_pending_diff\": true, \"added_node_guids\": [\"%s\", \"%s\", \"not a guid\", 7, \"%s\"], \"added_node_names\": [\"A\", \"B\"]},")
		TEXT("\"all gone\": {%s, \"has_pending_diff\": true, \"can_reapply\": true, \"added_node_guids\": [\"%s\"]},")
		TEXT("\"pins only\": {%s, \"has_pending_diff\": true, \"added_node_guids\": [], \"pin_modifications\": [{\"node\": \"K2Node_CallFunction_1\", \"pin\": \"InString\", \"new\": \"x\"}]},")
		TEXT("\"no graph\": {\"blueprint\": \"/Game/Blueprints/BP_Door\", \"graph\": \"NoSuchGraph\", \"has_pending_diff\": true, \"added_node_guids\": [\"%s\"]}")
		TEXT("}}"),
		*Door, *Gone, *Print, *Branch, *Door, *Gone, *Door, *Gone));
	FLogCapture Log;
	const TMap<FString, FDiffState> Loaded = LoadInFreshModule();
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Loaded diff states for 4 sessions")), 1);

	const FDiffState& Partly = Loaded.FindChecked(TEXT("partly"));
	EXPECT_TRUE(Partly.bHasPendingDiff);
	ASSERT_EQ(Partly.AddedNodeGuids.Num(), 2) << "the vanished node and the elements that are no GUID are dropped";
	EXPECT_EQ(Partly.AddedNodeGuids[0].ToString(), Print) << "in the file's order";
	EXPECT_EQ(Partly.AddedNodeGuids[1], FindDoorNode(TEXT("K2Node_IfThenElse_0"))->NodeGuid) << "any GUID format the parser reads";
	EXPECT_EQ(Partly.AddedNodeNames.Num(), 2) << "names are never filtered";

	const FDiffState& AllGone = Loaded.FindChecked(TEXT("all gone"));
	EXPECT_FALSE(AllGone.bHasPendingDiff);
	EXPECT_TRUE(AllGone.bCanReapply) << "re-apply stays as read";

	const FDiffState& PinsOnly = Loaded.FindChecked(TEXT("pins only"));
	EXPECT_FALSE(PinsOnly.bHasPendingDiff) << "no added node left to answer for";
	ASSERT_EQ(PinsOnly.PinModifications.Num(), 1);
	EXPECT_EQ(PinsOnly.PinModifications[0].OldValue, TEXT("")) << "a missing member reads as empty";

	EXPECT_TRUE(Loaded.FindChecked(TEXT("no graph")).bHasPendingDiff) << "a graph that does not resolve leaves the state as read";
}

TEST_F(DiffStateFileTest, MalformedFilesLoadWhatIsWellFormedAndNothingElse)
{
	const struct
	{
		const TCHAR* Text;
		int32 Sessions;
		const char* Why;
	} Cases[] = {
		{TEXT(""), -1, "empty file"},
		{TEXT("{\"sessions\": {"), -1, "cut short"},
		{TEXT("[{\"sessions\": {}}]"), -1, "top level is an array"},
		{TEXT("{\"Sessions2\": {\"s\": {}}}"), -1, "no \"sessions\""},
		{TEXT("{\"sessions\": [{\"blueprint\": \"x\"}]}"), -1, "\"sessions\" is not an object"},
		{TEXT("{\"sessions\": {}}"), 0, "no session"},
		{TEXT("{\"sessions\": {\"a\": 1, \"b\": \"x\", \"c\": null, \"d\": [], \"e\": {}}}"), 1, "only object values are sessions"},
		{TEXT("{\"sessions\": {\"s\": {\"blueprint\": 5, \"graph\": [], \"has_pending_diff\": \"yes\", \"can_reapply\": 1, \"added_nodes_t3d\": {}}}}"), 1,
			"mistyped members keep their defaults"},
		{TEXT("{\"sessions\": {\"s\": {\"added_node_guids\": \"x\", \"added_node_names\": {}, \"pin_modifications\": [1, \"x\", null, [], {\"pin\": \"P\"}]}}}"), 1,
			"mistyped arrays are skipped, non-object pin changes dropped"},
		{TEXT("{\"sessions\": {\"s\": {\"has_pending_diff\": true}, \"S\": {\"can_reapply\": true}}}"), 1, "the same id in another case replaces the first"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		WriteStateFile(Case.Text);
		FLogCapture Log;
		const TMap<FString, FDiffState> Loaded = LoadInFreshModule();
		EXPECT_EQ(Loaded.Num(), FMath::Max(Case.Sessions, 0));
		EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Loaded diff states")), Case.Sessions < 0 ? 0 : 1);
		if (const FDiffState* State = Loaded.Find(TEXT("s")))
		{
			EXPECT_TRUE(State->BlueprintPath.IsEmpty() && State->GraphName.IsEmpty() && State->AddedNodesT3D.IsEmpty());
			EXPECT_FALSE(State->bHasPendingDiff);
			EXPECT_TRUE(State->AddedNodeGuids.IsEmpty() && State->AddedNodeNames.IsEmpty());
			EXPECT_LE(State->PinModifications.Num(), 1);
		}
	}
	const TMap<FString, FDiffState> Last = LoadInFreshModule();
	EXPECT_TRUE(Last.FindChecked(TEXT("s")).bCanReapply);

	IFileManager::Get().Delete(*FOrlixAIModule::GetDiffStateFilePath());
	EXPECT_EQ(LoadInFreshModule().Num(), 0) << "no file";
}

TEST_F(DiffStateFileTest, AFailedWriteIsLoggedAndLeavesTheStatesAsTheyAre)
{
	FDiffState& Pending = Module().DiffStates.Add(TEXT("s"));
	Pending.bHasPendingDiff = true;
	// The state file in place of a folder that cannot be made: a file already holds the folder's name.
	const FString Folder = FPaths::GetPath(FOrlixAIModule::GetDiffStateFilePath());
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("not a folder"), *Folder));
	FLogCapture Log;
	Module().SaveDiffStates();
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Failed to write diff states to")), 1);
	EXPECT_TRUE(Module().DiffStates.FindChecked(TEXT("s")).bHasPendingDiff);

	// A folder where the file should be: the rename over it fails and the folder stays.
	IFileManager::Get().Delete(*Folder);
	const FString Blocker = FOrlixAIModule::GetDiffStateFilePath() / TEXT("inside");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *Blocker));
	Module().SaveDiffStates();
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Failed to write diff states to")), 2);
	EXPECT_TRUE(IFileManager::Get().FileExists(*Blocker));
}

TEST_F(DiffStateFileTest, ShutDownUnregistersTheFactoryAndStartUpRegistersItAndReadsTheStatesBack)
{
	Module().DiffStates.Add(TEXT("kept")).bCanReapply = true;
	Module().SaveDiffStates();
	const TSharedPtr<FGraphPanelNodeFactory> FirstFactory = Module().DiffNodeFactory;
	ASSERT_TRUE(FEdGraphUtilities::GetVisualNodeFactories().Contains(FirstFactory));

	FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
	EXPECT_FALSE(FEdGraphUtilities::GetVisualNodeFactories().Contains(FirstFactory));
	ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
	ASSERT_TRUE(Module().DiffNodeFactory);
	EXPECT_TRUE(FEdGraphUtilities::GetVisualNodeFactories().Contains(StaticCastSharedPtr<FGraphPanelNodeFactory>(Module().DiffNodeFactory)));
	EXPECT_TRUE(Module().DiffStates.FindChecked(TEXT("kept")).bCanReapply);
	EXPECT_TRUE(Module().CurrentSessionId.IsEmpty()) << "loading makes no session current";
}

TEST_F(DiffStateFileTest, TheLinksARunBrokeAndMadeSurviveARestartAndMalformedOnesAreDropped)
{
	FDiffState& Rejected = Module().DiffStates.Add(TEXT("rejected"));
	Rejected.BlueprintPath = DoorPath;
	Rejected.GraphName = TEXT("EventGraph");
	Rejected.bCanReapply = true;
	Rejected.BrokenLinks = {{GuidA, TEXT("then"), GuidB, TEXT("execute")}};
	Rejected.MadeLinks = {{GuidB, TEXT("else"), GuidA, TEXT("execute")}, {GuidA, TEXT("ReturnValue"), GuidB, TEXT("Condition")}};
	Rejected.BaselineLinks = Rejected.BrokenLinks;
	Module().SaveDiffStates();
	const FString Text = ReadStateFile();
	EXPECT_TRUE(Text.Contains(TEXT("\"broken_links\": [\n\t\t\t\t{\n\t\t\t\t\t\"output_node\": \"0A0B0C0D112233445566778899AABBCC\",\n")
								 TEXT("\t\t\t\t\t\"output_pin\": \"then\",\n\t\t\t\t\t\"input_node\": \"00000001000000020000000300000004\",\n")
								 TEXT("\t\t\t\t\t\"input_pin\": \"execute\"\n\t\t\t\t}\n\t\t\t],"),
		ESearchCase::CaseSensitive))
		<< TCHAR_TO_UTF8(*Text);
	EXPECT_FALSE(Text.Contains(TEXT("baseline"))) << "the baseline's links are not stored, as its nodes are not";

	const TMap<FString, FDiffState> Loaded = LoadInFreshModule();
	const FDiffState& Read = Loaded.FindChecked(TEXT("rejected"));
	EXPECT_EQ(Read.BrokenLinks, Rejected.BrokenLinks);
	ASSERT_EQ(Read.MadeLinks, Rejected.MadeLinks);
	EXPECT_TRUE(Read.MadeLinks[1].OutputPinName.Equals(TEXT("ReturnValue"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Read.BaselineLinks.IsEmpty());

	const FString Good = TEXT("{\"output_node\": \"0A0B0C0D112233445566778899AABBCC\", \"output_pin\": \"then\", \"input_node\": \"00000001-0002-0003-0004-000000000000\", \"input_pin\": \"execute\"}");
	WriteStateFile(FString::Printf(TEXT("{\"sessions\": {\"s\": {\"can_reapply\": true, \"broken_links\": [1, null, \"x\", %s, ")
									   TEXT("{\"output_node\": \"not a guid\", \"output_pin\": \"then\", \"input_node\": \"0A0B0C0D112233445566778899AABBCC\", \"input_pin\": \"execute\"}, ")
									   TEXT("{\"output_node\": \"0A0B0C0D112233445566778899AABBCC\", \"output_pin\": \"\", \"input_node\": \"0A0B0C0D112233445566778899AABBCC\", \"input_pin\": \"execute\"}, ")
									   TEXT("{\"output_node\": \"0A0B0C0D112233445566778899AABBCC\", \"output_pin\": \"then\", \"input_node\": \"0A0B0C0D112233445566778899AABBCC\"}], ")
									   TEXT("\"made_links\": {\"output_node\": \"0A0B0C0D112233445566778899AABBCC\"}}}}"),
		*Good));
	const TMap<FString, FDiffState> Reloaded = LoadInFreshModule();
	const FDiffState& Malformed = Reloaded.FindChecked(TEXT("s"));
	ASSERT_EQ(Malformed.BrokenLinks.Num(), 1) << "non-objects, unparsable GUIDs and missing or empty pin names are dropped";
	EXPECT_EQ(Malformed.BrokenLinks[0].InputNodeGuid, FGuid(1, 0x00020003, 0x00040000, 0)) << "any GUID format the parser reads";
	EXPECT_TRUE(Malformed.MadeLinks.IsEmpty()) << "a list that is no array";
}
