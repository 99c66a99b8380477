#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraph.h"
#include "Engine/Blueprint.h"
#include "LoopbackHttp.h"
#include "OrlixAIModule.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

class SOrlixAIPanel;

// The editor module loaded as the editor loads it on a copy of the sample project, with BP_Door loaded and chat
// panels on the recording browser to see the page scripts.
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

	FOrlixAIModule& Module() const;
	UEdGraph* DoorGraph() const;
	// The first node of the event graph whose object name is Name.
	UEdGraphNode* FindDoorNode(const TCHAR* Name) const;
	// Makes a node of NodeClass in the door's event graph, as the editor places one.
	UEdGraphNode* AddDoorNode(UClass* NodeClass, int32 X = 0, int32 Y = 0) const;
	// A chat panel whose page has loaded, registered with the module.
	TSharedRef<SOrlixAIPanel> AddPanel();
	// The scripts the panel's page has run, in order.
	static std::vector<std::string> Scripts(const TSharedRef<SOrlixAIPanel>& Panel);

	FScopedHomeDirectory Home;
	FScopedTestProject Project;
	uint32 Port = FindFreeLoopbackPort();
	FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(static_cast<int32>(Port))};
	// The server keeps the first token it reads for the process: every suite of this program loads it with this one.
	static constexpr const char* ServerToken = "review-token";
	FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), UTF8_TO_TCHAR(ServerToken)};
	UBlueprint* Door = nullptr;
	TArray<TSharedRef<SOrlixAIPanel>> Panels;
};
