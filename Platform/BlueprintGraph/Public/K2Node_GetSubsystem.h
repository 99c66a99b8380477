#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Get <Subsystem>: the game instance or world subsystem of class CustomClass; in a Blueprint whose class has no world
 * of its own (marked ShowWorldContextPin), of the world of the object on its "WorldContext" input.
 */
class BLUEPRINTGRAPH_API UK2Node_GetSubsystem : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetSubsystem, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_GetSubsystem() = default;

	/** Makes the node get the subsystem of class NodeClass (a menu entry's class). */
	void Initialize(UClass* NodeClass);

	bool IsNodePure() const override { return true; }
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

protected:
	TSubclassOf<UObject> CustomClass;
};

/** Get <Subsystem> from a player controller: the local player subsystem of class CustomClass of "PlayerController"'s player. */
class UK2Node_GetSubsystemFromPC : public UK2Node_GetSubsystem
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetSubsystemFromPC, UK2Node_GetSubsystem, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_GetSubsystemFromPC() = default;

	void AllocateDefaultPins() override;
	FText GetTooltipText() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
};
