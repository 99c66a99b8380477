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
	/** One record per member the node kind lists; a member whose record has bShowPin off gets no pin. */
	TArray<FOptionalPinFromProperty> ShowPinForProperties;

	bool IsNodePure() const override { return true; }
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;

protected:
	/** The struct nodes' list: every member shown and toggleable, unless it or its structure says it starts hidden. */
	struct FStructOperationOptionalPinManager : public FOptionalPinManager
	{
		BLUEPRINTGRAPH_API virtual void GetRecordDefaults(FProperty* TestProperty, FOptionalPinFromProperty& Record) const override;
	};

	/**
	 * Registers one spawner per Blueprint structure; with a NativeFunctionMetaKey, only for the structures that have no
	 * make or break function of their own under that key.
	 */
	BLUEPRINTGRAPH_API void RegisterStructSpawners(FBlueprintActionDatabaseRegistrar& ActionRegistrar, const TCHAR* NativeFunctionMetaKey) const;
};
