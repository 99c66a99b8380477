#pragma once

#include "CoreMinimal.h"
#include "K2Node_StructOperation.h"

/** Make <Struct>: an input per member, the structure out (named after the structure). */
class BLUEPRINTGRAPH_API UK2Node_MakeStruct : public UK2Node_StructOperation
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MakeStruct, UK2Node_StructOperation, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_MakeStruct() = default;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
};
