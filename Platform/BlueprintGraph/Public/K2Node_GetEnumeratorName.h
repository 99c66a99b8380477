#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Enum to Name: the name of the enumerator wired into "Enumerator"; the input takes the enumeration of its link. */
class UK2Node_GetEnumeratorName : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetEnumeratorName, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GetEnumeratorName() = default;

protected:
	static const FName EnumeratorPinName;

public:
	/** The enumeration of what is wired into the input; null when nothing is (or a plain byte is). */
	BLUEPRINTGRAPH_API UEnum* GetEnum() const;

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	void PostReconstructNode() override;
	void NodeConnectionListChanged() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

protected:
	/** The category of the result: a name here, a string for Enum to String. */
	BLUEPRINTGRAPH_API virtual FName GetReturnCategory() const;

private:
	void UpdatePinType();
};
