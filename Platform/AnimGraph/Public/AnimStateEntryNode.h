#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"

/** The entry of a state machine: its "Entry" output is linked to the state the machine starts in. */
class UAnimStateEntryNode : public UEdGraphNode
{
	DECLARE_CLASS_INTRINSIC(UAnimStateEntryNode, UEdGraphNode, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimStateEntryNode() = default;

	/** The node the entry leads to, or null. */
	ANIMGRAPH_API UEdGraphNode* GetOutputNode() const;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override { return FText::FromString(TEXT("Entry")); }
	bool CanUserDeleteNode() const override { return false; }
	/** The entry belongs in state machine graphs. */
	ANIMGRAPH_API bool CanCreateUnderSpecifiedSchema(const UEdGraphSchema* DesiredSchema) const override;
};
