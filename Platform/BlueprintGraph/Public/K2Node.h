#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"

class UBlueprint;

/** Base of the nodes of Blueprint graphs. */
class BLUEPRINTGRAPH_API UK2Node : public UEdGraphNode
{
	DECLARE_CLASS_INTRINSIC(UK2Node, UEdGraphNode, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node() = default;

	/** A pure node has no execution pins. */
	virtual bool IsNodePure() const { return false; }
	/** The Blueprint that holds the node's graph. */
	UBlueprint* GetBlueprint() const;
	UEdGraphPin* GetExecPin() const;
	UEdGraphPin* GetThenPin() const;
};
