#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Ease: from "A" to "B" by "Alpha" along the easing function chosen on "Function". A, B and "Result" take the
 * type wired to one of them (a float, vector, rotator or transform) and keep it while A or B holds a value;
 * "BlendExp" shows for the ease curves, "Steps" for the step function and "ShortestPath" for rotations; an option
 * hidden loses its wires.
 */
class UK2Node_EaseFunction : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_EaseFunction, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_EaseFunction() = default;

private:
	UEdGraphPin* GetEaseFuncPin() const { return FindPin(TEXT("Function"), EGPD_Input); }

public:
	UEdGraphPin* GetResultPin() const { return FindPin(TEXT("Result"), EGPD_Output); }

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	void PostReconstructNode() override;
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	void PinDefaultValueChanged(UEdGraphPin* Pin) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API FText GetKeywords() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

private:
	/** The math library's function the node calls, after the type wired to it. */
	FName EaseFunctionName;

	bool IsValuePin(const UEdGraphPin& Pin) const;
	/**
	 * After the links of a value pin changed: A, B and Result take the type of what it is wired to, and the node the
	 * math library's function for it; with nothing wired to any of them and no value in A or B, they go back to
	 * wildcards. True when the type changed.
	 */
	bool UpdateValueType(const UEdGraphPin& ChangedPin);
	/** Gives the pin the type; false when it had it already. */
	bool SetValuePinType(UEdGraphPin& Pin, const FEdGraphPinType& Type);
	/** "ShortestPath" shows for rotators. */
	void RefreshShortestPathPin();
	/** "BlendExp" shows for the ease in and out functions, "Steps" for the step function, both while the function is wired. */
	void RefreshPinVisibility();
	/** Shows the option, or hides it and breaks its links. */
	void ShowOptionalPin(FName PinName, bool bShown);
	/** The pin's tool tip: its type and name, then what it is for. */
	void SetPinToolTip(UEdGraphPin& MutatablePin, const FText& PinDescription) const;
	/** The tool tips of A, B and Result, which name their type. */
	void SetValuePinToolTips();
};
