/*
 * Narrows the general construct-object node to actors: the base carries the class-driven
 * construction, while the overrides here limit the class choice, extend the pins and supply the
 * wording.
 */
#pragma once

#include "CoreMinimal.h"
#include "K2Node_ConstructObjectFromClass.h"

/** Spawn Actor from Class: spawns an actor of the chosen class at SpawnTransform and returns it. */
class BLUEPRINTGRAPH_API UK2Node_SpawnActorFromClass : public UK2Node_ConstructObjectFromClass
{
	DECLARE_CLASS_INTRINSIC(UK2Node_SpawnActorFromClass, UK2Node_ConstructObjectFromClass, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_SpawnActorFromClass() = default;

private:
	/* Looked up by name and direction on each call, not cached, because reconstruction replaces
	   pins; null when no such input exists. */
	UEdGraphPin* GetSpawnTransformPin() const { return FindPin(TEXT("SpawnTransform"), EGPD_Input); }

public:
	void AllocateDefaultPins() override;
	void PostPlacedNewNode() override;
	FText GetTooltipText() const override;
	FText GetKeywords() const override;
	FText GetMenuCategory() const override;

protected:
	UClass* GetClassPinBaseClass() const override;
	FText GetBaseNodeTitle() const override;
	FText GetDefaultNodeTitle() const override;
	FText GetNodeTitleFormat() const override;
};
