#pragma once

#include "CoreMinimal.h"
#include "BlueprintNodeSpawner.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UBlueprint;
class UFunction;
class UK2Node_Event;

/** Makes event nodes: the implementation of a class's Blueprint event, or a custom event. */
class BLUEPRINTGRAPH_API UBlueprintEventNodeSpawner : public UBlueprintNodeSpawner
{
	DECLARE_CLASS_INTRINSIC(UBlueprintEventNodeSpawner, UBlueprintNodeSpawner, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UBlueprintEventNodeSpawner() = default;

	/** A spawner of the event that implements EventFunc: "Event %s" in the "Add Event" category. */
	static UBlueprintEventNodeSpawner* Create(const UFunction* EventFunc, UObject* Outer = nullptr);
	/** A spawner of custom events of NodeClass named CustomEventName (a fresh name in the Blueprint when none). */
	static UBlueprintEventNodeSpawner* Create(TSubclassOf<UK2Node_Event> NodeClass, FName CustomEventName, UObject* Outer = nullptr);

	/** The function the event implements; null for a custom event, or once the function no longer exists. */
	const UFunction* GetEventFunction() const { return EventFunc.Get(); }
	/** The event of this spawner that the Blueprint has already (an event is implemented once), or null. */
	UK2Node_Event* FindPreExistingEvent(UBlueprint* Blueprint, const FBindingSet& Bindings) const;

	UEdGraphNode* Invoke(UEdGraph* ParentGraph, const FBindingSet& Bindings, const FVector2D Location) const override;

protected:
	void CustomizeNode(UEdGraphNode* NewNode, bool bIsTemplateNode) const override;

private:
	TWeakObjectPtr<UFunction> EventFunc;
	FName CustomEventName;
};
