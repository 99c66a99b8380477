#pragma once

#include "CoreMinimal.h"
#include "SNodePanel.h"

class UEdGraphNode;

/** The widget of one node in a graph panel. Headless: it knows its node and draws its body. */
class GRAPHEDITOR_API SGraphNode : public SNodePanel::SNode
{
public:
	SLATE_BEGIN_ARGS(SGraphNode) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) {}
	UEdGraphNode* GetNodeObj() const { return GraphNode; }
	void SetNodeObj(UEdGraphNode* InNode) { GraphNode = InNode; }

protected:
	UEdGraphNode* GraphNode = nullptr;
};
