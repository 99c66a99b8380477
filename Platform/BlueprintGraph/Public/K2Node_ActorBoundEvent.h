#pragma once

#include "CoreMinimal.h"
#include "K2Node_Event.h"

class AActor;
class FMulticastDelegateProperty;

/** "<Delegate> (<Actor>)": a level Blueprint's event bound to a multicast delegate of one actor of the level. */
class UK2Node_ActorBoundEvent : public UK2Node_Event
{
	DECLARE_CLASS_INTRINSIC(UK2Node_ActorBoundEvent, UK2Node_Event, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	BLUEPRINTGRAPH_API UK2Node_ActorBoundEvent();

	FName DelegatePropertyName;
	TObjectPtr<UClass> DelegateOwnerClass;
	TObjectPtr<AActor> EventOwner;

	/** Binds the event to the delegate of InEventOwner. */
	BLUEPRINTGRAPH_API void InitializeActorBoundEventParams(AActor* InEventOwner, const FMulticastDelegateProperty* InDelegateProperty);
	/** The delegate the event is bound to; null when its class no longer has it. */
	BLUEPRINTGRAPH_API FMulticastDelegateProperty* GetTargetDelegateProperty() const;

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
};
