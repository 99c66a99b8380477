#pragma once

#include "CoreMinimal.h"
#include "K2Node_StructOperation.h"

/** Break <Struct>: the structure in (by const reference, named after the structure), an output per member. */
class UK2Node_BreakStruct : public UK2Node_StructOperation
{
	DECLARE_CLASS_INTRINSIC(UK2Node_BreakStruct, UK2Node_StructOperation, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_BreakStruct() = default;

	/** Set on nodes placed by this editor version, which no longer makes override pins for members. */
	bool bMadeAfterOverridePinRemoval = false;

	void PostPlacedNewNode() override;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
};
