#include "DoorReviewFixture.h"

#include "AssetTestUtils.h"
#include "EditorModules.h"
#include "GameThreadPump.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIUtils.h"
#include "Panel/SOrlixAIPanel.h"
#include "SWebBrowser.h"
#include <filesystem>

void FDoorReviewTest::SetUp()
{
	std::filesystem::copy(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content", TCHAR_TO_UTF8(*Project.GetContentDir()),
		std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
	LoadEditorModules();
	ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
	Door = OrlixAIUtils::FindBlueprint(DoorPath);
	ASSERT_NE(Door, nullptr);
	ASSERT_NE(DoorGraph(), nullptr);
}

void FDoorReviewTest::TearDown()
{
	Panels.Empty();
	FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
	UnloadTestPackage(DoorPath);
}

FOrlixAIModule& FDoorReviewTest::Module() const
{
	return FOrlixAIModule::Get();
}

UEdGraph* FDoorReviewTest::DoorGraph() const
{
	return Door ? OrlixAIUtils::FindGraph(Door, TEXT("EventGraph")) : nullptr;
}

UEdGraphNode* FDoorReviewTest::FindDoorNode(const TCHAR* Name) const
{
	for (UEdGraphNode* Node : DoorGraph()->Nodes)
	{
		if (Node && Node->GetName() == Name)
		{
			return Node;
		}
	}
	return nullptr;
}

UEdGraphNode* FDoorReviewTest::AddDoorNode(UClass* NodeClass, int32 X, int32 Y) const
{
	return AddTestNode(DoorGraph(), NodeClass, X, Y);
}

TSharedRef<SOrlixAIPanel> FDoorReviewTest::AddPanel()
{
	TSharedRef<SOrlixAIPanel> Panel = SNew(SOrlixAIPanel);
	Panel->WebBrowser->NotifyLoadCompleted();
	PumpGameThreadOnce();
	Panels.Add(Panel);
	return Panel;
}

std::vector<std::string> FDoorReviewTest::Scripts(const TSharedRef<SOrlixAIPanel>& Panel)
{
	std::vector<std::string> Result;
	for (const FString& Script : Panel->WebBrowser->GetExecutedScripts())
	{
		// The panel's own initial-state pushes at load are not the review's.
		if (!Script.StartsWith(TEXT("window.onInitialState && ")))
		{
			Result.push_back(TCHAR_TO_UTF8(*Script));
		}
	}
	return Result;
}
