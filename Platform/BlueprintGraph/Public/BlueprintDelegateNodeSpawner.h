#pragma once

#include "CoreMinimal.h"
#include "BlueprintNodeSpawner.h"
#include "UObject/WeakObjectPtrTemplates.h"

class FMulticastDelegateProperty;
class UK2Node_BaseMCDelegate;

/** Makes the nodes (NodeClass) that bind, unbind, clear or call one multicast delegate of a class. */
class BLUEPRINTGRAPH_API UBlueprintDelegateNodeSpawner : public UBlueprintNodeSpawner
{
	DECLARE_CLASS_INTRINSIC(UBlueprintDelegateNodeSpawner, UBlueprintNodeSpawner, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UBlueprintDelegateNodeSpawner() = default;

	/**
	 * A spawner of NodeClass nodes for Property of its owner class, listed under "Event Dispatchers|<category>"
	 * and named after the node's title.
	 */
	static UBlueprintDelegateNodeSpawner* Create(TSubclassOf<UK2Node_BaseMCDelegate> NodeClass, const FMulticastDelegateProperty* Property, UObject* Outer = nullptr);

	/** The delegate's property; null once the class no longer has it. */
	const FMulticastDelegateProperty* GetDelegateProperty() const;

	UEdGraphNode* Invoke(UEdGraph* ParentGraph, const FBindingSet& Bindings, const FVector2D Location) const override;

protected:
	void CustomizeNode(UEdGraphNode* NewNode, bool bIsTemplateNode) const override;

private:
	TWeakObjectPtr<UClass> OwnerClass;
	FName PropertyName;
};
