#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Base of the nodes that make or break a structure: StructType is the structure. */
class BLUEPRINTGRAPH_API UK2Node_StructOperation : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_StructOperation, UK2Node, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_StructOperation() = default;

	TObjectPtr<UScriptStruct> StructType;

	bool IsNodePure() const override { return true; }
	FText GetMenuCategory() const override;

protected:
	/** One pin per Blueprint-visible member of the structure, in Direction; inputs take the member's default. */
	void CreateMemberPins(EEdGraphPinDirection Direction);
	/** Registers one spawner per Blueprint structure that has no make or break function of its own (MetaKey). */
	void RegisterStructSpawners(FBlueprintActionDatabaseRegistrar& ActionRegistrar, const TCHAR* NativeFunctionMetaKey) const;
};
