#pragma once

#include "CoreMinimal.h"

class SGraphNode;
class UEdGraphNode;

/** Makes node widgets for graph panels. */
class GRAPHEDITOR_API FNodeFactory
{
public:
	/** The first registered visual node factory's widget for the node, else a default node widget. */
	static TSharedPtr<SGraphNode> CreateNodeWidget(UEdGraphNode* InNode);
};
