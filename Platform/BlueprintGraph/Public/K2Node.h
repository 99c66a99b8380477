#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"

class FBlueprintActionDatabaseRegistrar;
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

	/** Registers the node spawners through which the editor's menus offer nodes of this class. */
	virtual void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const {}
	/** The menu category the node is listed under, levels separated by "|". */
	virtual FText GetMenuCategory() const { return FText::GetEmpty(); }
	/** K2 nodes belong in graphs whose schema is the K2 schema or derives from it. */
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
};
