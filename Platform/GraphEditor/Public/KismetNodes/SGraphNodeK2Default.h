#pragma once

#include "CoreMinimal.h"
#include "SGraphNode.h"

class UK2Node;

/** The default widget of a Blueprint (K2) node. */
class GRAPHEDITOR_API SGraphNodeK2Default : public SGraphNode
{
public:
	SLATE_BEGIN_ARGS(SGraphNodeK2Default) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, UK2Node* InNode);
};
