#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraph.h"
#include "Engine/Blueprint.h"
#include "OrlixAIModule.h"
#include "ScopedTestProject.h"
#include <gtest/gtest.h>

class FOrlixAIDiffNodeFactory;

// A copy of the sample project with its BP_Door loaded, and a module object that is not started: the change-review
// members run on it directly, with its diff node factory made (not registered) as start-up makes it.
//
// BP_Door's event graph:
//
//   [BeginPlay K2Node_Event_0] --> [Branch K2Node_IfThenElse_0] --> [PrintString K2Node_CallFunction_1
//   [get bIsOpen K2Node_VariableGet_1] --^                              InString "The door starts open"]
//   [ActorBeginOverlap K2Node_Event_1]   [Tick K2Node_Event_2]
class FDoorReviewTest : public testing::Test
{
protected:
	static constexpr const TCHAR* DoorPath = TEXT("/Game/Blueprints/BP_Door");

	void SetUp() override;
	void TearDown() override;

	UEdGraph* DoorGraph() const;
	// The first node of the event graph whose object name is Name.
	UEdGraphNode* FindDoorNode(const TCHAR* Name) const;
	// Makes a node of NodeClass in the door's event graph, as the editor places one.
	UEdGraphNode* AddDoorNode(UClass* NodeClass, int32 X = 0, int32 Y = 0) const;

	FScopedTestProject Project;
	FOrlixAIModule Module;
	UBlueprint* Door = nullptr;
};
