#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"
#include "Templates/SubclassOf.h"

/** Cast To: the object as TargetType, continuing through "then" or "CastFailed". */
class BLUEPRINTGRAPH_API UK2Node_DynamicCast : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_DynamicCast, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_DynamicCast() = default;

	TSubclassOf<UObject> TargetType;
	bool bIsPureCast = false;

	UEdGraphPin* GetCastSourcePin() const;
	UEdGraphPin* GetCastResultPin() const;
	UEdGraphPin* GetInvalidCastPin() const;

	bool IsNodePure() const override { return bIsPureCast; }
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetMenuCategory() const override;
	FText GetKeywords() const override;
	FText GetTooltipText() const override;
};
