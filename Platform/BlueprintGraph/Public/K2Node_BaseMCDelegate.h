#pragma once

#include "CoreMinimal.h"
#include "Engine/MemberReference.h"
#include "K2Node.h"

/**
 * Base of the nodes that work on a multicast delegate (an event dispatcher or a component's event) of the
 * object on "self" (Target): execution in and out, the target, and what the kind adds.
 */
class UK2Node_BaseMCDelegate : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_BaseMCDelegate, UK2Node, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_BaseMCDelegate() = default;

	/** The delegate: a member of its owner class, or of the Blueprint's own class (self). */
	FMemberReference DelegateReference;

	BLUEPRINTGRAPH_API FName GetPropertyName() const { return DelegateReference.GetMemberName(); }
	/** The delegate's display name ("On Component Hit"), or its name once the owner no longer has it. */
	BLUEPRINTGRAPH_API FText GetPropertyDisplayName() const;
	/** The delegate's property; null when the owner no longer has a multicast delegate of that name. */
	BLUEPRINTGRAPH_API FProperty* GetProperty() const;
	/** The function a bound event must match. */
	BLUEPRINTGRAPH_API UFunction* GetDelegateSignature() const;
	/** Points the node at Property of OwnerClass (a self member when bSelfContext). */
	BLUEPRINTGRAPH_API void SetFromProperty(const FProperty* Property, bool bSelfContext, UClass* OwnerClass);
	/** The input that takes the event to bind or unbind, "Delegate"; null on nodes without one. */
	BLUEPRINTGRAPH_API UEdGraphPin* GetDelegatePin() const;

	void AllocateDefaultPins() override;
	FText GetMenuCategory() const override;

protected:
	/** Adds the input that takes an event matching the signature. */
	void CreateDelegatePin();
};
