#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UWorld;

/** A node of a behavior tree: the base of its tasks, decorators and services, and of their Blueprints. */
class UBTNode : public UObject
{
	DECLARE_CLASS_INTRINSIC(UBTNode, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/AIModule"), AIMODULE_API)

public:
	UBTNode() = default;

	/** The world of what runs the node; for a node held directly by a package, the world that holds the package. */
	AIMODULE_API virtual UWorld* GetWorld() const override;
};
