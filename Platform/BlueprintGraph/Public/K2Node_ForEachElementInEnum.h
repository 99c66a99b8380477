#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * ForEach <Enum>: runs "LoopBody" once per enumerator, giving it as "EnumValue", then "Completed"; the advanced
 * "SkipHidden" input leaves out the enumerators hidden from Blueprints.
 */
class UK2Node_ForEachElementInEnum : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_ForEachElementInEnum, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_ForEachElementInEnum() = default;

	TObjectPtr<UEnum> Enum;

	BLUEPRINTGRAPH_API static const FName InsideLoopPinName;
	BLUEPRINTGRAPH_API static const FName EnumOuputPinName;
	BLUEPRINTGRAPH_API static const FName SkipHiddenPinName;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
};
