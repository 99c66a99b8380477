#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraphSchema_K2.h"
#include "ScopedTestProject.h"

class UBlueprint;
class UEdGraphNode_Comment;
class UK2Node_CallFunction;
class UK2Node_CustomEvent;

// A throw-away project with one Actor Blueprint whose graphs the layout tests build. Nodes are placed as the
// editor places them (FGraphNodeCreator, spawners); the plain nodes get the names and pins a test asks for.
class FLayoutTestGraph
{
public:
	FLayoutTestGraph();

	// A new, empty graph of the Blueprint with the given schema (K2 by default).
	UEdGraph* NewGraph(const TCHAR* Name, TSubclassOf<UEdGraphSchema> Schema = UEdGraphSchema_K2::StaticClass());

	// A node of no special class named Name, with Inputs input and Outputs output pins of one category
	// ("In0"..., "Out0"...), at (X, Y). Its title is short, so it is estimated 220 wide.
	static UEdGraphNode* AddPlain(UEdGraph* Graph, const TCHAR* Name, int32 Inputs, int32 Outputs, int32 X = 0, int32 Y = 0,
		FName Category = UEdGraphSchema_K2::PC_Exec);
	// Links output OutIndex of From to input InIndex of To (counting pins of each direction), both ways.
	static void Link(UEdGraphNode* From, int32 OutIndex, UEdGraphNode* To, int32 InIndex);
	static UEdGraphPin* Output(UEdGraphNode* Node, int32 Index);
	static UEdGraphPin* Input(UEdGraphNode* Node, int32 Index);

	// Real K2 nodes, placed by the editor's spawners.
	static UK2Node_CustomEvent* AddCustomEvent(UEdGraph* Graph, const TCHAR* EventName, int32 X = 0, int32 Y = 0);
	static UK2Node_CallFunction* AddPrintString(UEdGraph* Graph, int32 X = 0, int32 Y = 0);
	static UEdGraphNode_Comment* AddComment(UEdGraph* Graph, int32 X, int32 Y, int32 Width, int32 Height);

	// Every node's position, by node name.
	static TMap<FString, FIntPoint> Positions(const UEdGraph* Graph);

	UBlueprint* Blueprint = nullptr;

private:
	FScopedTestProject Project;
};

// Whether the estimated rectangles of two nodes overlap (touching edges do not).
bool LayoutNodesOverlap(const UEdGraphNode* A, const UEdGraphNode* B);
// "Name (X, Y)" of every node in graph order, one per line.
FString DescribePositions(const UEdGraph* Graph);
// Every node of the graph, as the layout takes node sets.
TSet<UEdGraphNode*> NodeSetOf(const UEdGraph* Graph);
// Number of the graph's nodes of a class.
int32 CountNodesOf(const UEdGraph* Graph, const UClass* Class);
