#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Base of the nodes that make or break a structure: StructType is the structure. */
class UK2Node_StructOperation : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_StructOperation, UK2Node, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_StructOperation() = default;

	TObjectPtr<UScriptStruct> StructType;
	/** One entry per Blueprint-visible member; a member whose entry has bShowPin off gets no pin. */
	TArray<FOptionalPinFromProperty> ShowPinForProperties;

	bool IsNodePure() const override { return true; }
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;

protected:
	/**
	 * One pin per Blueprint-visible member of the structure that ShowPinForProperties shows, in Direction; inputs take
	 * the member's default. Rebuilds ShowPinForProperties for the structure's members, keeping each member's choice.
	 */
	BLUEPRINTGRAPH_API void CreateMemberPins(EEdGraphPinDirection Direction);
	/** Whether a member without an entry in ShowPinForProperties shows as a pin (Set Members shows none until asked). */
	virtual bool ShowsMemberPinsByDefault() const { return true; }
	/** The member's choice in ShowPinForProperties, or bShownByDefault for a member without an entry. */
	BLUEPRINTGRAPH_API bool IsMemberPinShown(FName MemberName, bool bShownByDefault) const;
	/**
	 * Registers one spawner per Blueprint structure; with a NativeFunctionMetaKey, only for the structures that have no
	 * make or break function of their own under that key.
	 */
	BLUEPRINTGRAPH_API void RegisterStructSpawners(FBlueprintActionDatabaseRegistrar& ActionRegistrar, const TCHAR* NativeFunctionMetaKey) const;
};
