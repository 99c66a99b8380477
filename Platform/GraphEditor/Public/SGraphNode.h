#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class UEdGraphNode;

/** The widget of one node in a graph panel. Headless: it only knows its node. */
class GRAPHEDITOR_API SGraphNode : public SCompoundWidget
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
