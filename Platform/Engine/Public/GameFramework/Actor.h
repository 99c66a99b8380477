#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class USceneComponent;
class UWorld;

/** An object that can be placed in a level; Blueprints of actors have a construction script of components. */
class AActor : public UObject
{
	DECLARE_CLASS_INTRINSIC(AActor, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API AActor() = default;

protected:
	TObjectPtr<USceneComponent> RootComponent;

public:
	USceneComponent* GetRootComponent() const { return RootComponent; }

	/** The world the actor was placed or spawned in; none for a class default object. */
	ENGINE_API virtual UWorld* GetWorld() const override final;
};
