#pragma once

#include "CoreMinimal.h"
#include "K2Node_MakeStruct.h"

/**
 * Set members in <Struct>: writes the members shown as inputs into the structure wired by reference into
 * "StructRef", and passes it on as "StructOut". No member shows until the user picks it in ShowPinForProperties.
 */
class UK2Node_SetFieldsInStruct : public UK2Node_MakeStruct
{
	DECLARE_CLASS_INTRINSIC(UK2Node_SetFieldsInStruct, UK2Node_MakeStruct, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_SetFieldsInStruct() = default;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	/** Offered for every Blueprint structure, also one that has a make function of its own. */
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;

	bool IsNodePure() const override { return false; }
	/** The structure to set must be wired in. */
	void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const override;

protected:
	/** Make's list with every member hidden until the user picks it. */
	struct FSetFieldsInStructPinManager : public FMakeStructPinManager
	{
	public:
		FSetFieldsInStructPinManager(const uint8* InSampleStructMemory, UBlueprint* BP) : FMakeStructPinManager(InSampleStructMemory, BP) {}

		virtual void GetRecordDefaults(FProperty* TestProperty, FOptionalPinFromProperty& Record) const override;
	};
};
