#pragma once

#include "K2Node_CallFunction.h"

class UEdGraphPin;
class FBlueprintActionDatabaseRegistrar;

/**
 * The call node of MakeInstancedStruct(), SetInstancedStructValue() and GetInstancedStructValue(): their Value pin is a
 * wildcard that only a structure may be wired to.
 */
class UK2Node_InstancedStruct : public UK2Node_CallFunction
{
	DECLARE_CLASS_INTRINSIC(UK2Node_InstancedStruct, UK2Node_CallFunction, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_InstancedStruct() = default;

	// Private, as the engine declares them: the node is used through its base classes.
private:
	/** One palette entry per function, each a node of this class calling it. */
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	/** The Value pin, while a wildcard, takes only a structure. */
	bool IsConnectionDisallowed(const UEdGraphPin* MyPin, const UEdGraphPin* OtherPin, FString& OutReason) const override;
};
