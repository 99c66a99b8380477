#pragma once

#include "CoreMinimal.h"
#include "K2Node_Event.h"

class FMulticastDelegateProperty;
class FObjectProperty;

/**
 * "<Delegate> (<Component>)": an event bound to a multicast delegate (On Component Begin Overlap, ...) of one
 * of the Blueprint's components, named by its variable. Its function implements the delegate's signature.
 */
class UK2Node_ComponentBoundEvent : public UK2Node_Event
{
	DECLARE_CLASS_INTRINSIC(UK2Node_ComponentBoundEvent, UK2Node_Event, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	BLUEPRINTGRAPH_API UK2Node_ComponentBoundEvent();

	FName DelegatePropertyName;
	TObjectPtr<UClass> DelegateOwnerClass;
	FName ComponentPropertyName;

	/** Binds the event to the delegate of the component held in ComponentVariableName. */
	BLUEPRINTGRAPH_API void InitializeComponentBoundEventParams(FName ComponentVariableName, const FMulticastDelegateProperty* InDelegateProperty);
	/** The delegate the event is bound to; null when its class no longer has it. */
	BLUEPRINTGRAPH_API FMulticastDelegateProperty* GetTargetDelegateProperty() const;

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	/** A Blueprint binds a component's delegate once: a copy of an event it has for them is not pasted. */
	bool CanPasteHere(const UEdGraph* TargetGraph) const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	/** Warns when the Blueprint no longer has the component (or its class the delegate). */
	void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const override;

private:
	/** Whether the delegate exists and the Blueprint has the component. */
	bool IsDelegateValid() const;
};
