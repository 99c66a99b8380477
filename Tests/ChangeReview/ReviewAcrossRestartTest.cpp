#include "DoorReviewFixture.h"

#include "AssetTestUtils.h"
#include "EdGraph/EdGraphPin.h"
#include "Editor.h"
#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "Misc/PackageName.h"
#include "Modules/ModuleManager.h"
#include "OrlixAISessionStorage.h"
#include "OrlixAIUtils.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"

#include <algorithm>
#include <ostream>

// The graph tools save what they change at once: the user's answer to the review of their run must be saved as
// well, and a restart (the module started again, the door read back from its file) must show what the user chose.
namespace
{
	using FDiffState = FOrlixAIModule::FDiffState;
	using FLinkTexts = std::vector<std::string>;

	struct FRewiringRun
	{
		const char* Name;
		FOrlixAIModule::FToolHandler Tool;
		/** The tool's arguments; "{BRANCH_THEN}" stands for the pin id of the Branch's "then" output. */
		const TCHAR* Arguments;
		/** The links between the door's own nodes that the run breaks and makes. */
		int32 NumBroken;
		int32 NumMade;
		const char* Why;
	};

	void PrintTo(const FRewiringRun& Run, std::ostream* Out)
	{
		*Out << Run.Name;
	}

	class ReviewAcrossRestartTest : public FDoorReviewTest, public testing::WithParamInterface<FRewiringRun>
	{
	protected:
		/** Baselines the door's event graph for the run's session and makes it current, as a run launch does. */
		void StartRun()
		{
			Module().CurrentSessionId = SessionId;
			Module().DiffStates.FindOrAdd(SessionId) = FDiffState();
			Module().TakeGraphSnapshot(SessionId, DoorPath, TEXT("EventGraph"));
		}

		/** Runs a tool in process as the agent does; false (with the reply) when it did not succeed. */
		testing::AssertionResult RunTool(FOrlixAIModule::FToolHandler Tool, const FString& Arguments)
		{
			TSharedPtr<FJsonObject> Args;
			if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Arguments), Args) || !Args.IsValid())
			{
				return testing::AssertionFailure() << "arguments are no JSON object: " << TCHAR_TO_UTF8(*Arguments);
			}
			const FString Reply = Module().ExecuteHandlerDirect(Tool, Args);
			TSharedPtr<FJsonObject> Envelope;
			bool bSuccess = false;
			if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Reply), Envelope) || !Envelope.IsValid()
				|| !Envelope->TryGetBoolField(TEXT("success"), bSuccess) || !bSuccess)
			{
				return testing::AssertionFailure() << TCHAR_TO_UTF8(*Reply);
			}
			return testing::AssertionSuccess();
		}

		/** Quits and starts the editor: the module starts afresh and the door is read from its file; the page opens the run's session again. */
		void Restart()
		{
			FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
			GEditor->ResetTransaction(FText::GetEmpty());
			UnloadTestPackage(DoorPath);
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
			Door = OrlixAIUtils::FindBlueprint(DoorPath);
			ASSERT_NE(Door, nullptr);
			ASSERT_NE(DoorGraph(), nullptr);
			Module().SetCurrentSessionId(SessionId);
		}

		/** Every link of the door's event graph as "<node GUID>.<pin> -> <node GUID>.<pin>", sorted: what a reload must bring back. */
		FLinkTexts Links() const
		{
			FLinkTexts Texts;
			for (const UEdGraphNode* Node : DoorGraph()->Nodes)
			{
				for (const UEdGraphPin* Pin : Node->Pins)
				{
					if (Pin->Direction != EGPD_Output)
					{
						continue;
					}
					for (const UEdGraphPin* Linked : Pin->LinkedTo)
					{
						Texts.push_back(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s.%s -> %s.%s"), *Node->NodeGuid.ToString(), *Pin->PinName.ToString(),
							*Linked->GetOwningNode()->NodeGuid.ToString(), *Linked->PinName.ToString())));
					}
				}
			}
			std::sort(Texts.begin(), Texts.end());
			return Texts;
		}

		/** The GUIDs of the door's event graph's nodes, sorted, each as often as a node has it. */
		std::vector<std::string> NodeGuids() const
		{
			std::vector<std::string> Guids;
			for (const UEdGraphNode* Node : DoorGraph()->Nodes)
			{
				Guids.push_back(TCHAR_TO_UTF8(*Node->NodeGuid.ToString()));
			}
			std::sort(Guids.begin(), Guids.end());
			return Guids;
		}

		FString Arguments(const FRewiringRun& Run) const
		{
			const UEdGraphPin* Then = FindDoorNode(TEXT("K2Node_IfThenElse_0"))->FindPin(TEXT("then"), EGPD_Output);
			return FString(Run.Arguments).Replace(TEXT("{BRANCH_THEN}"), *Then->PinId.ToString(EGuidFormats::Digits));
		}

		const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
	};

	class ReapplyAfterALostRejectTest : public ReviewAcrossRestartTest
	{
	};

	// BP_Door: [Branch K2Node_IfThenElse_0].then --> [PrintString K2Node_CallFunction_1], [get bIsOpen].bIsOpen --> Branch.Condition.
	const FRewiringRun RewiringRuns[] = {
		{"InsertOnALinkedExecOutput", &FOrlixAIModule::HandleInsertNode,
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Door", "node": "Print String", "connect_from": {"node": "K2Node_IfThenElse_0", "pin": "then"}})"), 1, 0,
			"the Branch's output gives its link to the Print String up for the new node"},
		{"InsertSplicedIntoAnExecLink", &FOrlixAIModule::HandleInsertNode,
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Door", "node": "Print String", "connect_from": {"node": "K2Node_IfThenElse_0", "pin": "then", "splice": true}})"), 1, 0,
			"the link is re-routed through the new node"},
		{"InsertOnALinkedDataInput", &FOrlixAIModule::HandleInsertNode,
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Door", "node": "Get bIsOpen", "connect_to": {"node": "K2Node_IfThenElse_0", "pin": "Condition"}})"), 1, 0,
			"a data input holds one link: the door's own getter loses it"},
		{"ImportLinkedFromAnExecOutput", &FOrlixAIModule::HandleInjectT3D,
			TEXT("{\"blueprint\": \"/Game/Blueprints/BP_Door\", \"t3d\": \"")
			TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\\\"PrintImported\\\"\\n")
			TEXT("   FunctionReference=(MemberParent=\\\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\\\",MemberName=\\\"PrintString\\\")\\n")
			TEXT("   NodeGuid=GUID_imported\\n")
			TEXT("   CustomProperties Pin (PinId=LINK_exec,PinName=\\\"execute\\\",PinType.PinCategory=\\\"exec\\\",LinkedTo=(K2Node_IfThenElse_0 {BRANCH_THEN},))\\n")
			TEXT("   CustomProperties Pin (PinId=LINK_then,PinName=\\\"then\\\",Direction=\\\"EGPD_Output\\\",PinType.PinCategory=\\\"exec\\\")\\n")
			TEXT("End Object\\n\"}"),
			1, 0, "an imported node linked from an output that was linked already"},
		{"EditRewiresTheDoorsOwnNodes", &FOrlixAIModule::HandleEditGraph,
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Door", "operations": [)")
			TEXT(R"({"action": "disconnect", "source_node": "K2Node_IfThenElse_0", "source_pin": "then", "target_node": "K2Node_CallFunction_1", "target_pin": "execute"},)")
			TEXT(R"({"action": "connect", "source_node": "K2Node_IfThenElse_0", "source_pin": "else", "target_node": "K2Node_CallFunction_1", "target_pin": "execute"}]})"),
			1, 1, "no node added, only links changed"},
	};
}

INSTANTIATE_TEST_SUITE_P(Tools, ReviewAcrossRestartTest, testing::ValuesIn(RewiringRuns),
	[](const testing::TestParamInfo<FRewiringRun>& Info) { return std::string(Info.param.Name); });

TEST_P(ReviewAcrossRestartTest, ARejectedRunStaysRejectedAfterARestartAndAReapplyIsSavedOnce)
{
	const FRewiringRun& Run = GetParam();
	SCOPED_TRACE(Run.Why);
	const FLinkTexts LinksBefore = Links();
	const std::vector<std::string> NodesBefore = NodeGuids();
	StartRun();
	ASSERT_TRUE(RunTool(Run.Tool, Arguments(Run)));
	const FLinkTexts LinksOfTheRun = Links();
	const std::vector<std::string> NodesOfTheRun = NodeGuids();
	ASSERT_NE(LinksOfTheRun, LinksBefore);

	Module().ComputeDiffAndMarkNodes();
	const FDiffState* State = Module().GetActiveDiffState();
	ASSERT_TRUE(State && State->bHasPendingDiff);
	EXPECT_EQ(State->BrokenLinks.Num(), Run.NumBroken);
	EXPECT_EQ(State->MadeLinks.Num(), Run.NumMade);
	Module().RejectChanges();
	EXPECT_EQ(Links(), LinksBefore) << "every link the run broke or made is put back";
	EXPECT_EQ(NodeGuids(), NodesBefore);

	ASSERT_NO_FATAL_FAILURE(Restart());
	EXPECT_EQ(Links(), LinksBefore) << "the rejection was saved";
	EXPECT_EQ(NodeGuids(), NodesBefore) << "the rejected node stays gone";
	State = Module().GetActiveDiffState();
	ASSERT_NE(State, nullptr);
	EXPECT_FALSE(State->bHasPendingDiff);
	ASSERT_TRUE(State->bCanReapply) << "the rejected change can still be re-applied";

	Module().ReapplyChanges();
	EXPECT_EQ(Links(), LinksOfTheRun) << "re-applied with every link of the run";
	EXPECT_EQ(NodeGuids(), NodesOfTheRun) << "each added node once";
	EXPECT_TRUE(Module().GetActiveDiffState()->bHasPendingDiff);
	Module().ReapplyChanges();
	EXPECT_EQ(NodeGuids(), NodesOfTheRun) << "nothing to re-apply: the change is pending review again";

	ASSERT_NO_FATAL_FAILURE(Restart());
	EXPECT_EQ(Links(), LinksOfTheRun) << "the re-apply was saved";
	EXPECT_EQ(NodeGuids(), NodesOfTheRun);
	EXPECT_FALSE(DoorGraph()->Nodes.ContainsByPredicate([](const UEdGraphNode* Node) { return Node->NodeComment.Contains(TEXT("Added by Orlix")); }))
		<< "the review's marks were not saved with it";
}

TEST_F(ReapplyAfterALostRejectTest, AReapplyAddsOnceANodeTheGraphHoldsAgain)
{
	const FRewiringRun& Run = RewiringRuns[0];
	const FString AssetFile = FPackageName::LongPackageNameToFilename(DoorPath, FPackageName::GetAssetPackageExtension());
	const FString RunFile = AssetFile + TEXT(".run");
	const std::vector<std::string> NodesBefore = NodeGuids();
	StartRun();
	ASSERT_TRUE(RunTool(Run.Tool, Arguments(Run)));
	const FLinkTexts LinksOfTheRun = Links();
	const std::vector<std::string> NodesOfTheRun = NodeGuids();
	ASSERT_EQ(NodesOfTheRun.size(), NodesBefore.size() + 1);
	ASSERT_EQ(IFileManager::Get().Copy(*RunFile, *AssetFile), COPY_OK);
	Module().ComputeDiffAndMarkNodes();
	Module().RejectChanges();

	// The saved rejection is lost (source control puts the run's file back): the editor starts with the run's node.
	ASSERT_EQ(IFileManager::Get().Copy(*AssetFile, *RunFile), COPY_OK);
	ASSERT_NO_FATAL_FAILURE(Restart());
	ASSERT_EQ(NodeGuids(), NodesOfTheRun);
	ASSERT_TRUE(Module().GetActiveDiffState()->bCanReapply);
	FLogCapture Log;
	Module().ReapplyChanges();
	EXPECT_EQ(NodeGuids(), NodesOfTheRun) << "the node the graph holds is not pasted a second time";
	EXPECT_EQ(Links(), LinksOfTheRun);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Reapply: 1 node(s) already in the graph were not added again")), 1);
	ASSERT_NO_FATAL_FAILURE(Restart());
	EXPECT_EQ(NodeGuids(), NodesOfTheRun);
}
