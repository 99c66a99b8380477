#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** A reference to the object running the graph ("self"). */
class UK2Node_Self : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Self, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_Self() = default;

	bool IsNodePure() const override { return true; }
	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
};
