#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Get Data Table Row: looks "RowName" up in "DataTable"; "Row Found" runs with the row on "Out Row", else
 * "RowNotFound". The row takes the table's row structure (a chosen table), else the structure wired to it.
 */
class BLUEPRINTGRAPH_API UK2Node_GetDataTableRow : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetDataTableRow, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_GetDataTableRow() = default;

	UEdGraphPin* GetDataTablePin() const { return FindPin(TEXT("DataTable"), EGPD_Input); }
	UEdGraphPin* GetRowNamePin() const { return FindPin(TEXT("RowName"), EGPD_Input); }
	UEdGraphPin* GetResultPin() const { return FindPin(ResultPinName(), EGPD_Output); }
	/** The row structure of the table chosen on the DataTable pin; null when none is chosen. */
	UScriptStruct* GetDataTableRowStructType() const;

	void AllocateDefaultPins() override;
	void PostReconstructNode() override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	void PinDefaultValueChanged(UEdGraphPin* Pin) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
	void EarlyValidation(FCompilerResultsLog& MessageLog) const override;

private:
	static FName ResultPinName() { return TEXT("ReturnValue"); }
	void RefreshOutputPinType();
	/** The pin's tool tip: its type and name, then what it is for. */
	void SetPinToolTip(UEdGraphPin& MutatablePin, const FText& PinDescription) const;
};
