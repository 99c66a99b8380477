#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"
#include "K2Node_Variable.h"

class FCompilerResultsLog;

/**
 * Base of the nodes that work on the members of a structure, StructType. A variable node: the member get and set
 * nodes name their structure variable in VariableReference, which Make, Break and Set Members in Struct leave empty.
 */
class UK2Node_StructOperation : public UK2Node_Variable
{
	DECLARE_CLASS_INTRINSIC(UK2Node_StructOperation, UK2Node_Variable, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_StructOperation() = default;

	TObjectPtr<UScriptStruct> StructType;

	/** A structure node names its structure; it needs no property of the class, unlike the variable nodes. */
	void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const override;

protected:
	/** The struct nodes' list: every member shown and toggleable, unless it or its structure says it starts hidden. */
	struct FStructOperationOptionalPinManager : public FOptionalPinManager
	{
		BLUEPRINTGRAPH_API virtual void GetRecordDefaults(FProperty* TestProperty, FOptionalPinFromProperty& Record) const override;
		/** A member of a Blueprint structure gives its pin the member's id as the pin's persistent id. */
		BLUEPRINTGRAPH_API virtual void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex, FProperty* Property) const override;
	};

	/**
	 * Whether a pin made again stands for an old pin of another name: the structure's own pin (the structure was
	 * renamed), or a member's pin of the same persistent id (the member was renamed); the types must fit.
	 */
	bool DoRenamedPinsMatch(const UEdGraphPin* NewPin, const UEdGraphPin* OldPin, bool bStructInVariablesOut) const;

	/**
	 * Registers one spawner per Blueprint structure; with a NativeFunctionMetaKey, only for the structures that have no
	 * make or break function of their own under that key.
	 */
	void RegisterStructSpawners(FBlueprintActionDatabaseRegistrar& ActionRegistrar, const TCHAR* NativeFunctionMetaKey) const;
};
