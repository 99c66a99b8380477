#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** GET: the item of "Array" at "Dimension 1", as a reference ("Get (a ref)") or a copy ("Get (a copy)"). */
class UK2Node_GetArrayItem : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetArrayItem, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GetArrayItem() = default;

private:
	bool bReturnByRefDesired = true;

public:
	UEdGraphPin* GetTargetArrayPin() const { return FindPin(TEXT("Array"), EGPD_Input); }
	UEdGraphPin* GetIndexPin() const { return FindPin(TEXT("Dimension 1"), EGPD_Input); }
	UEdGraphPin* GetResultPin() const { return FindPin(TEXT("Output"), EGPD_Output); }

private:
	/** Whether the item is handed out by reference: asked for, and of a type that is not an object or class. */
	bool IsSetToReturnRef() const;

public:
	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	void PostReconstructNode() override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API FText GetKeywords() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

private:
	/** The array and the item take the type of what is wired to either (wildcards when nothing is). */
	void PropagatePinType();
};
