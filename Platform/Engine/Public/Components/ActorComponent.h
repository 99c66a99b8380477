#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class AActor;
class UWorld;

/** A component of an actor; Blueprint construction scripts hold component templates of these classes. */
class UActorComponent : public UObject
{
	DECLARE_CLASS_INTRINSIC(UActorComponent, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UActorComponent() = default;

	/** The actor that holds the component (its outer), when it is one. */
	AActor* GetOwner() const;

	virtual UWorld* GetWorld() const override final { return GetWorld_Uncached(); }

private:
	/** The world of the actor that holds the component, else the world the component was made in directly. */
	ENGINE_API UWorld* GetWorld_Uncached() const;
};
