#include "DoorReviewFixture.h"

#include "OrlixAIAuth.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "EdGraph/EdGraphPin.h"
#include "GameThreadPump.h"
#include "LoopbackHttp.h"
#include "MockModelService.h"
#include "Modules/ModuleManager.h"
#include "Panel/SOrlixAIPanel.h"
#include "StringPrinters.h"

#include <algorithm>

// Runs that edit BP_Door, through the real curl against the mock model service: the graph is snapshotted before the
// run and the run's edit is offered for review when it ends, for a panel run and for a run over the agent route.
namespace
{
	class PanelRunReviewTest : public FDoorReviewTest
	{
	protected:
		void SetUp() override
		{
			FDoorReviewTest::SetUp();
			FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
			FOrlixAIModule& Loaded = Module();
			Loaded.Config.Model = TEXT("claude-sonnet-4-6");
			Loaded.Config.AnthropicApiKey = TEXT("sk-ant-review");
			Loaded.Config.AnthropicBaseUrl = UTF8_TO_TCHAR(Mock.GetBaseUrl().c_str());
			Loaded.Config.ThinkingMode = EThinkingMode::Disabled;
			Loaded.Config.RetryBaseDelayMs = 1.0;
			Loaded.Config.RetryJitter = 0.0;
		}

		void TearDown() override
		{
			Mock.ReleaseHeld();
			FDoorReviewTest::TearDown();
		}

		FMockModelService Mock;
		FScopedEnvironmentVariable BackendVariable{TEXT("ORLIX_BACKEND_URL"), TEXT("")};
		// With a stored sign-in telemetry would post to the production origin: these tests keep it to the mirror.
		FScopedEnvironmentVariable TelemetryVariable{TEXT("ORLIX_TELEMETRY_DISABLE"), TEXT("1")};
	};
}

TEST_F(PanelRunReviewTest, ARunThatEditsTheDoorEndsInAReviewThatCanBeRejectedAndReapplied)
{
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	FMockModelReply Reply = MockModelReplies::AnthropicText("The door now says hello.");
	Reply.bHold = true;
	Mock.Enqueue(Reply);

	Module().LaunchAgent(TEXT("Make the door say hello"), TEXT(""), TEXT(""),
		TEXT("[{\"path\":\"/Game/Blueprints/BP_Door\",\"name\":\"BP_Door\",\"class\":\"Blueprint\",\"focused\":true}]"));
	ASSERT_TRUE(Module().bAgentRunning);
	ASSERT_TRUE(Mock.WaitUntilHeld(30000));
	// While the model's reply is held, the graph changes on the game thread as the agent's edit would change it.
	UEdGraphPin* InString = FindDoorNode(TEXT("K2Node_CallFunction_1"))->FindPin(TEXT("InString"), EGPD_Input);
	InString->DefaultValue = TEXT("Hello");
	Mock.ReleaseHeld();
	ASSERT_TRUE(PumpGameThreadUntil([this] { return !Module().bAgentRunning; }, 60000));

	const std::vector<std::string> Seen = Scripts(Panel);
	const auto Assigned = std::find_if(Seen.begin(), Seen.end(), [](const std::string& Script) { return Script.rfind("window.onSessionIdAssigned", 0) == 0; });
	ASSERT_NE(Assigned, Seen.end());
	ASSERT_NE(Assigned + 1, Seen.end());
	EXPECT_EQ(*(Assigned + 1), "window.onDiffReady && window.onDiffReady(1, false)") << "right after the session id, before the stop";
	const FOrlixAIModule::FDiffState* State = Module().GetActiveDiffState();
	ASSERT_NE(State, nullptr) << "the run's session is current";
	EXPECT_EQ(State->BlueprintPath, DoorPath);
	EXPECT_TRUE(State->bHasPendingDiff);

	Module().RejectChanges();
	EXPECT_EQ(InString->DefaultValue, TEXT("The door starts open"));
	EXPECT_EQ(Scripts(Panel).back(), "window.onDiffResolved && window.onDiffResolved('rejected', true)");
	Module().ReapplyChanges();
	EXPECT_EQ(InString->DefaultValue, TEXT("Hello"));
	EXPECT_EQ(Scripts(Panel).back(), "window.onDiffReady && window.onDiffReady(1, false)");
}

TEST_F(PanelRunReviewTest, ARunOverTheAgentRouteThatImportsANodeIsOfferedForReview)
{
	FOrlixAIAuthSession SignIn;
	SignIn.Token = TEXT("orlix-session-token");
	SignIn.Email = TEXT("dev@example.com");
	ASSERT_TRUE(OrlixAIAuth::SaveSession(SignIn));
	const TSharedRef<SOrlixAIPanel> Panel = AddPanel();
	const std::string PrintNode = "Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\\\"K2Node_CallFunction_40\\\"\\n"
		"   FunctionReference=(MemberParent=\\\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\\\",MemberName=\\\"PrintString\\\")\\n"
		"   NodeGuid=GUID_print\\n"
		"End Object\\n";
	Mock.Enqueue(MockModelReplies::AnthropicToolCall("t1", "write_blueprint",
		"{\"blueprint\":\"/Game/Blueprints/BP_Door\",\"graph\":\"EventGraph\",\"t3d\":\"" + PrintNode + "\"}"));
	Mock.Enqueue(MockModelReplies::AnthropicText("Added a print."));
	const int32 NodesBefore = DoorGraph()->Nodes.Num();

	const FLoopbackHttpClient Client(Port);
	const FLoopbackReply Reply = Client.Post("/api/v1/agent/run", "{\"input\":\"add a print\",\"blueprint\":\"/Game/Blueprints/BP_Door\"}",
		{{"X-Orlix-Token", ServerToken}});
	ASSERT_EQ(Reply.Status, 200);
	ASSERT_EQ(DoorGraph()->Nodes.Num(), NodesBefore + 1) << Reply.Body;
	const UEdGraphNode* Imported = DoorGraph()->Nodes.Last();
	const FOrlixAIModule::FDiffState* State = Module().GetActiveDiffState();
	ASSERT_NE(State, nullptr) << "the run's session is current";
	EXPECT_TRUE(State->bHasPendingDiff);
	EXPECT_EQ(State->AddedNodeGuids, TArray<FGuid>({Imported->NodeGuid}));
	EXPECT_EQ(Imported->NodeComment, TEXT("Added by Orlix"));
	EXPECT_EQ(Scripts(Panel).back(), "window.onDiffReady && window.onDiffReady(1, false)");
}
