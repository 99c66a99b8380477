#include "DoorReviewFixture.h"

#include "AssetTestUtils.h"
#include "EditorModules.h"
#include "OrlixAIUtils.h"
#include "RunControl/OrlixAIDiffNodeFactory.h"
#include <filesystem>

void FDoorReviewTest::SetUp()
{
	std::filesystem::copy(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content", TCHAR_TO_UTF8(*Project.GetContentDir()),
		std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
	LoadEditorModules();
	Module.DiffNodeFactory = MakeShared<FOrlixAIDiffNodeFactory>();
	Door = OrlixAIUtils::FindBlueprint(DoorPath);
	ASSERT_NE(Door, nullptr);
	ASSERT_NE(DoorGraph(), nullptr);
}

void FDoorReviewTest::TearDown()
{
	UnloadTestPackage(DoorPath);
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
