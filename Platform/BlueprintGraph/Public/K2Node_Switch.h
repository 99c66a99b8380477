#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"
#include "Templates/SubclassOf.h"

/**
 * Base of the switch nodes: runs the output pin whose case matches "Selection", else "Default". A hidden input
 * names the comparison function (FunctionName of FunctionClass) the compiled switch calls.
 */
class BLUEPRINTGRAPH_API UK2Node_Switch : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Switch, UK2Node, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_Switch() = default;

	bool bHasDefaultPin = true;
	FName FunctionName;
	TSubclassOf<UObject> FunctionClass;

	static const FName DefaultPinName;
	static const FName SelectionPinName;

	UEdGraphPin* GetSelectionPin() const { return FindPin(SelectionPinName, EGPD_Input); }
	UEdGraphPin* GetDefaultPin() const { return bHasDefaultPin ? FindPin(DefaultPinName, EGPD_Output) : nullptr; }
	UEdGraphPin* GetFunctionPin() const { return FunctionName.IsNone() ? nullptr : FindPin(FunctionName, EGPD_Input); }
	/** The case output pins, in order. */
	TArray<UEdGraphPin*> GetCasePins() const;
	/** Adds the next case output (switches whose cases the user adds). */
	virtual void AddPinToSwitchNode();

	void AllocateDefaultPins() override;
	FText GetMenuCategory() const override;

protected:
	virtual void CreateSelectionPin() {}
	virtual void CreateCasePins() {}
	/** The name of the next case the user adds. */
	virtual FName GetUniquePinName() { return NAME_None; }
	virtual FEdGraphPinType GetPinType() const;
	/** Records a case the user added (switches that keep their case list). */
	virtual void AddCase(FName CaseName) {}
	void CreateFunctionPin();
	/** Registers one spawner of the node's class. */
	void RegisterSwitchSpawner(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const;
};
