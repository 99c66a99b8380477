#pragma once

#include "CoreMinimal.h"
#include "Engine/MemberReference.h"
#include "K2Node.h"

/** A call of a function: pins for execution (unless pure), the target object (unless static) and each parameter. */
class UK2Node_CallFunction : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CallFunction, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	/** A call keeps every pin it loses, its execution pins too. */
	UK2Node_CallFunction() { OrphanedPinSaveMode = ESaveOrphanPinMode::SaveAll; }

	FMemberReference FunctionReference;
	bool bIsPureFunc = false;
	bool bIsConstFunc = false;
	/** Whether the function belongs to an interface (the calls of interface messages among them). */
	bool bIsInterfaceCall = false;
	/** Whether the node was placed as a pure call of a function that can be shown either way. */
	bool bDefaultsToPureFunc = false;

	/** The function the node calls; null when its reference does not resolve. */
	BLUEPRINTGRAPH_API UFunction* GetTargetFunction() const;
	/** Sets the node up to call Function (does not keep the function itself). */
	BLUEPRINTGRAPH_API virtual void SetFromFunction(const UFunction* Function);
	FName GetFunctionName() const { return FunctionReference.GetMemberName(); }

	/** An impure call that returns nothing and is not latent may run on several targets. */
	BLUEPRINTGRAPH_API static bool CanFunctionSupportMultipleTargets(const UFunction* Function);

	BLUEPRINTGRAPH_API bool AllowMultipleSelfs(bool bInputAsArray) const override;
	bool IsNodePure() const override { return bIsPureFunc; }
	/** A function whose output type follows an input ("DeterminesOutputType") narrows the output to what is wired in. */
	BLUEPRINTGRAPH_API void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	/** The pins the function's metadata hides in this Blueprint are hidden, and lose what a pasted text gave them. */
	BLUEPRINTGRAPH_API void PostPasteNode() override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	/** The target pin: typed by the class that first declares the function, "self" for one the Blueprint declares. */
	BLUEPRINTGRAPH_API virtual UEdGraphPin* CreateSelfPin(const UFunction* Function);
};
