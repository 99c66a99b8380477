#pragma once

#include "CoreMinimal.h"
#include "K2Node_ConstructObjectFromClass.h"

/** Spawn Actor from Class: spawns an actor of the chosen class at SpawnTransform and returns it. */
class UK2Node_SpawnActorFromClass : public UK2Node_ConstructObjectFromClass
{
	DECLARE_CLASS_INTRINSIC(UK2Node_SpawnActorFromClass, UK2Node_ConstructObjectFromClass, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_SpawnActorFromClass() = default;

	UEdGraphPin* GetSpawnTransformPin() const { return FindPin(TEXT("SpawnTransform"), EGPD_Input); }

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API void PostPlacedNewNode() override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API FText GetKeywords() const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;

protected:
	BLUEPRINTGRAPH_API UClass* GetClassPinBaseClass() const override;
	BLUEPRINTGRAPH_API FText GetBaseNodeTitle() const override;
	BLUEPRINTGRAPH_API FText GetDefaultNodeTitle() const override;
	BLUEPRINTGRAPH_API FText GetNodeTitleFormat() const override;
};
