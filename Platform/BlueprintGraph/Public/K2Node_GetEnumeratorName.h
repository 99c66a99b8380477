#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Enum to Name: the name of the enumerator wired into "Enumerator"; the input takes the enumeration of its link. */
class UK2Node_GetEnumeratorName : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetEnumeratorName, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GetEnumeratorName() = default;

	BLUEPRINTGRAPH_API static const FName EnumeratorPinName;

	/** The enumeration of what is wired into the input; null when nothing is (or a plain byte is). */
	BLUEPRINTGRAPH_API UEnum* GetEnum() const;

	bool IsNodePure() const override { return true; }
	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API void PostReconstructNode() override;
	void NodeConnectionListChanged() override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;

protected:
	/** The category of the result: a name here, a string for Enum to String. */
	BLUEPRINTGRAPH_API virtual FName GetReturnCategory() const;

private:
	void UpdatePinType();
};
