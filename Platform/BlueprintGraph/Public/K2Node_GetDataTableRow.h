#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Get Data Table Row: looks "RowName" up in "DataTable"; "Row Found" runs with the row on "Out Row", else
 * "RowNotFound". The row takes the table's row structure (a chosen table), else the structure wired to it.
 */
class UK2Node_GetDataTableRow : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetDataTableRow, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GetDataTableRow() = default;

	UEdGraphPin* GetDataTablePin() const { return FindPin(TEXT("DataTable"), EGPD_Input); }
	UEdGraphPin* GetRowNamePin() const { return FindPin(TEXT("RowName"), EGPD_Input); }
	UEdGraphPin* GetResultPin() const { return FindPin(ResultPinName(), EGPD_Output); }
	/** The row structure of the table chosen on the DataTable pin; null when none is chosen. */
	BLUEPRINTGRAPH_API UScriptStruct* GetDataTableRowStructType() const;

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API void PostReconstructNode() override;
	BLUEPRINTGRAPH_API void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	BLUEPRINTGRAPH_API void PinDefaultValueChanged(UEdGraphPin* Pin) override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;

private:
	static FName ResultPinName() { return TEXT("ReturnValue"); }
	void RefreshOutputPinType();
};
