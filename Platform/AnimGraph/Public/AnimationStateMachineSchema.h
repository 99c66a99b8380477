#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphSchema.h"

/** Places a state, conduit, alias or transition node made beforehand (the template) in a state machine graph. */
struct ANIMGRAPH_API FEdGraphSchemaAction_NewStateNode : public FEdGraphSchemaAction
{
	FEdGraphSchemaAction_NewStateNode() = default;
	FEdGraphSchemaAction_NewStateNode(FText InNodeCategory, FText InMenuDesc, FText InToolTip, const int32 InGrouping)
		: FEdGraphSchemaAction(MoveTemp(InNodeCategory), MoveTemp(InMenuDesc), MoveTemp(InToolTip), InGrouping)
	{
	}

	/** The node to place; it is moved into the graph. */
	class UEdGraphNode* NodeTemplate = nullptr;

	UEdGraphNode* PerformAction(UEdGraph* ParentGraph, UEdGraphPin* FromPin, const FVector2D Location, bool bSelectNewNode = true) override;

	template <typename NodeType>
	static NodeType* SpawnNodeFromTemplate(UEdGraph* ParentGraph, NodeType* InTemplateNode, const FVector2D Location = FVector2D(0.0, 0.0), bool bSelectNewNode = true)
	{
		FEdGraphSchemaAction_NewStateNode Action;
		Action.NodeTemplate = InTemplateNode;
		return static_cast<NodeType*>(Action.PerformAction(ParentGraph, nullptr, Location, bSelectNewNode));
	}
};

/**
 * The schema of state machine graphs: the entry links to one state, and states are linked through transition
 * nodes (linking two states makes the transition between them). A new graph starts with its entry.
 */
class UAnimationStateMachineSchema : public UEdGraphSchema
{
	DECLARE_CLASS_INTRINSIC(UAnimationStateMachineSchema, UEdGraphSchema, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimationStateMachineSchema() = default;

	/** The category of the pins that transitions link. */
	ANIMGRAPH_API static const FName PC_Exec;

	void CreateDefaultNodesForGraph(UEdGraph& Graph) const override;
	const FPinConnectionResponse CanCreateConnection(const UEdGraphPin* PinA, const UEdGraphPin* PinB) const override;
	/** Places a transition from the state of the output pin to the state of the input pin. */
	bool CreateAutomaticConversionNodeAndConnections(UEdGraphPin* PinA, UEdGraphPin* PinB) const override;
};
