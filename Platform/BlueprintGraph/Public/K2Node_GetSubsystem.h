#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Get <Subsystem>: the game instance or world subsystem of class CustomClass; in a Blueprint whose class has no world
 * of its own (marked ShowWorldContextPin), of the world of the object on its "WorldContext" input.
 */
class UK2Node_GetSubsystem : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetSubsystem, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GetSubsystem() = default;

	TSubclassOf<UObject> CustomClass;

	bool IsNodePure() const override { return true; }
	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;
};

/** Get <Subsystem> from a player controller: the local player subsystem of class CustomClass of "PlayerController"'s player. */
class UK2Node_GetSubsystemFromPC : public UK2Node_GetSubsystem
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetSubsystemFromPC, UK2Node_GetSubsystem, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GetSubsystemFromPC() = default;

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
};
