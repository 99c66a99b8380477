#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"
#include "K2Node_StructMemberGet.h"

/** Break <Struct>: the structure in (by const reference, named after the structure), an output per member. */
class UK2Node_BreakStruct : public UK2Node_StructMemberGet
{
	DECLARE_CLASS_INTRINSIC(UK2Node_BreakStruct, UK2Node_StructMemberGet, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_BreakStruct() = default;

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
	void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const override;

	bool IsNodePure() const override { return true; }
	/** A member's pin also stands for an old one of another name but the same persistent id, as does the structure's. */
	ERedirectType DoPinsMatchForReconstruction(const UEdGraphPin* NewPin, int32 NewPinIndex, const UEdGraphPin* OldPin, int32 OldPinIndex) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
};
