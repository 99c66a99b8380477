/*
 * Builds the graphs that the layout tests run on and reads them back as positions, sets, counts
 * and text. Plain and comment nodes come from a node creator, while K2 nodes come from a spawner
 * looked up by its menu name. Construction comes first, since it loads the editor modules and
 * makes the Blueprint to which NewGraph adds; the node helpers then need only a graph.
 */
#include "LayoutTestGraph.h"

#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphNode_Comment.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "OrlixAILayout.h"
#include <gtest/gtest.h>

namespace
{
	// Scans the whole action database and returns the first spawner whose menu name matches
	// exactly, case included, or null when none does. The name is read through the primed UI spec
	// because it may not be filled in before that.
	UBlueprintNodeSpawner* FindLayoutSpawner(const TCHAR* MenuName)
	{
		for (const TPair<FObjectKey, FBlueprintActionDatabase::FActionList>& Entry : FBlueprintActionDatabase::Get().GetAllActions())
		{
			for (UBlueprintNodeSpawner* Spawner : Entry.Value)
			{
				if (Spawner->PrimeDefaultUiSpec().MenuName.ToString().Equals(MenuName, ESearchCase::CaseSensitive))
				{
					return Spawner;
				}
			}
		}
		return nullptr;
	}

	UEdGraphNode* SpawnLayoutNode(UEdGraph* Graph, const TCHAR* MenuName, int32 X, int32 Y)
	{
		UBlueprintNodeSpawner* Spawner = FindLayoutSpawner(MenuName);
		// EXPECT records the failure but lets the code run on, so a missing spawner reaches the
		// caller as null.
		EXPECT_NE(Spawner, nullptr) << TCHAR_TO_UTF8(MenuName);
		return Spawner ? Spawner->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(X, Y)) : nullptr;
	}

	UEdGraphPin* NthPin(UEdGraphNode* Node, EEdGraphPinDirection Direction, int32 Index)
	{
		for (UEdGraphPin* Pin : Node->Pins)
		{
			// The short circuit makes Index count down only on pins of the wanted direction: for
			// pins In0, Out0, In1, input index 1 gives In1. Hidden pins count too, and running out
			// of pins gives null.
			if (Pin->Direction == Direction && Index-- == 0)
			{
				return Pin;
			}
		}
		return nullptr;
	}
}

FLayoutTestGraph::FLayoutTestGraph()
{
	LoadEditorModules();
	Blueprint = MakeTestBlueprint(TEXT("/Game/BP_Layout"), AActor::StaticClass());
}

UEdGraph* FLayoutTestGraph::NewGraph(const TCHAR* Name, TSubclassOf<UEdGraphSchema> Schema)
{
	UEdGraph* Graph = FBlueprintEditorUtils::CreateNewGraph(Blueprint, FName(Name), UEdGraph::StaticClass(), Schema);
	// The exact class is compared, so graphs with a derived schema, such as animation graphs, or
	// with no schema do not become event pages.
	if (Schema.Get() == UEdGraphSchema_K2::StaticClass())
	{
		// An event graph page, where events may be placed.
		FBlueprintEditorUtils::AddUbergraphPage(Blueprint, Graph);
	}
	return Graph;
}

UEdGraphNode* FLayoutTestGraph::AddPlain(UEdGraph* Graph, const TCHAR* Name, int32 Inputs, int32 Outputs, int32 X, int32 Y, FName Category)
{
	FGraphNodeCreator<UEdGraphNode> Creator(*Graph);
	UEdGraphNode* Node = Creator.CreateNode(false);
	// Positions keys its result by this name, so names must differ within a graph.
	Node->Rename(Name);
	for (int32 Index = 0; Index < Inputs; ++Index)
	{
		Node->CreatePin(EGPD_Input, Category, FName(*FString::Printf(TEXT("In%d"), Index)));
	}
	for (int32 Index = 0; Index < Outputs; ++Index)
	{
		Node->CreatePin(EGPD_Output, Category, FName(*FString::Printf(TEXT("Out%d"), Index)));
	}
	Node->NodePosX = X;
	Node->NodePosY = Y;
	Creator.Finalize();
	return Node;
}

UEdGraphPin* FLayoutTestGraph::Output(UEdGraphNode* Node, int32 Index)
{
	return NthPin(Node, EGPD_Output, Index);
}

UEdGraphPin* FLayoutTestGraph::Input(UEdGraphNode* Node, int32 Index)
{
	return NthPin(Node, EGPD_Input, Index);
}

void FLayoutTestGraph::Link(UEdGraphNode* From, int32 OutIndex, UEdGraphNode* To, int32 InIndex)
{
	UEdGraphPin* Out = Output(From, OutIndex);
	UEdGraphPin* In = Input(To, InIndex);
	// A failed ASSERT leaves only this function; the calling test runs on without the link.
	ASSERT_NE(Out, nullptr);
	ASSERT_NE(In, nullptr);
	Out->MakeLinkTo(In);
}

UK2Node_CustomEvent* FLayoutTestGraph::AddCustomEvent(UEdGraph* Graph, const TCHAR* EventName, int32 X, int32 Y)
{
	UK2Node_CustomEvent* Event = Cast<UK2Node_CustomEvent>(SpawnLayoutNode(Graph, TEXT("Add Custom Event..."), X, Y));
	if (Event)
	{
		Event->CustomFunctionName = FName(EventName);
	}
	return Event;
}

UK2Node_CallFunction* FLayoutTestGraph::AddPrintString(UEdGraph* Graph, int32 X, int32 Y)
{
	return Cast<UK2Node_CallFunction>(SpawnLayoutNode(Graph, TEXT("Print String"), X, Y));
}

UEdGraphNode_Comment* FLayoutTestGraph::AddComment(UEdGraph* Graph, int32 X, int32 Y, int32 Width, int32 Height)
{
	FGraphNodeCreator<UEdGraphNode_Comment> Creator(*Graph);
	UEdGraphNode_Comment* Comment = Creator.CreateNode(false);
	Comment->NodePosX = X;
	Comment->NodePosY = Y;
	// Stored as given, even when zero or negative, so that a test can check how the layout treats
	// such sizes.
	Comment->NodeWidth = Width;
	Comment->NodeHeight = Height;
	Creator.Finalize();
	return Comment;
}

TMap<FString, FIntPoint> FLayoutTestGraph::Positions(const UEdGraph* Graph)
{
	TMap<FString, FIntPoint> Result;
	for (const UEdGraphNode* Node : Graph->Nodes)
	{
		Result.Add(Node->GetName(), FIntPoint(Node->NodePosX, Node->NodePosY));
	}
	return Result;
}

bool LayoutNodesOverlap(const UEdGraphNode* A, const UEdGraphNode* B)
{
	const FOrlixAILayout::FRect RA = FOrlixAILayout::NodeRect(A);
	const FOrlixAILayout::FRect RB = FOrlixAILayout::NodeRect(B);
	// The comparisons are strict: X ranges 0 to 220 and 220 to 440 are apart, because 220 < 220
	// fails.
	return RA.MinX < RB.MaxX && RB.MinX < RA.MaxX && RA.MinY < RB.MaxY && RB.MinY < RA.MaxY;
}

FString DescribePositions(const UEdGraph* Graph)
{
	FString Text;
	for (const UEdGraphNode* Node : Graph->Nodes)
	{
		Text += FString::Printf(TEXT("%s (%d, %d)\n"), *Node->GetName(), Node->NodePosX, Node->NodePosY);
	}
	return Text;
}

TSet<UEdGraphNode*> NodeSetOf(const UEdGraph* Graph)
{
	TSet<UEdGraphNode*> Nodes;
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		Nodes.Add(Node);
	}
	return Nodes;
}

int32 CountNodesOf(const UEdGraph* Graph, const UClass* Class)
{
	// IsA also accepts subclasses of Class, and null entries are not counted.
	return Graph->Nodes.FilterByPredicate([Class](const UEdGraphNode* Node) { return Node && Node->IsA(Class); }).Num();
}
