#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"
#include "K2Node_StructMemberSet.h"
#include "K2Node_StructOperation.h"

/** Make <Struct>: an input per member, the structure out (named after the structure). */
class UK2Node_MakeStruct : public UK2Node_StructMemberSet
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MakeStruct, UK2Node_StructMemberSet, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_MakeStruct() = default;

	/**
	 * Set on nodes placed or saved by this editor version, which no longer makes override pins for members; a node
	 * pasted without it is reported by the compile until its Blueprint is saved.
	 */
	bool bMadeAfterOverridePinRemoval = false;

	/** A save outside a compile marks the node as made by this version. */
	void PreSave(FObjectPreSaveContext SaveContext) override;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void PostPlacedNewNode() override;
	/** No structure is an error (Set Members in Struct, a Make, has it too). */
	void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const override;

	bool IsNodePure() const override { return true; }
	/** A member's pin also stands for an old one of another name but the same persistent id, as does the structure's. */
	ERedirectType DoPinsMatchForReconstruction(const UEdGraphPin* NewPin, int32 NewPinIndex, const UEdGraphPin* OldPin, int32 OldPinIndex) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

protected:
	/**
	 * Make's list: the members a Blueprint may set, each pin's own default read from a default-made structure
	 * (SampleStructMemory) or the member's "MakeStructureDefaultValue"; advanced members fold away.
	 */
	struct FMakeStructPinManager : public FStructOperationOptionalPinManager
	{
		const uint8* const SampleStructMemory;
		UBlueprint* OwningBP;

	public:
		FMakeStructPinManager(const uint8* InSampleStructMemory, UBlueprint* InOwningBP);

		bool HasAdvancedPins() const { return bHasAdvancedPins; }

	protected:
		virtual void GetRecordDefaults(FProperty* TestProperty, FOptionalPinFromProperty& Record) const override;
		virtual void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex, FProperty* Property) const override;
		virtual bool CanTreatPropertyAsOptional(FProperty* TestProperty) const override;

		/** Whether a listed member is advanced; set as the records and pins are made. */
		mutable bool bHasAdvancedPins;
	};
};
