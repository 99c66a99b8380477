#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"
#include "Templates/SubclassOf.h"

/** Cast To: the object as TargetType, continuing through "then" or "CastFailed". */
class UK2Node_DynamicCast : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_DynamicCast, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_DynamicCast() = default;

	TSubclassOf<UObject> TargetType;

protected:
	bool bIsPureCast = false;

public:
	BLUEPRINTGRAPH_API UEdGraphPin* GetCastSourcePin() const;
	BLUEPRINTGRAPH_API UEdGraphPin* GetCastResultPin() const;
	BLUEPRINTGRAPH_API UEdGraphPin* GetInvalidCastPin() const;

	bool IsNodePure() const override { return bIsPureCast; }
	void AllocateDefaultPins() override;
	void PostReconstructNode() override;
	/** The object input takes the kind of what is wired into it. */
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetMenuCategory() const override;
	BLUEPRINTGRAPH_API FText GetKeywords() const override;
	FText GetTooltipText() const override;
};
