#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UPackage;

/** A level as an asset: its package is a map, saved to and read from a ".umap" file. */
class UWorld : public UObject
{
	DECLARE_CLASS_INTRINSIC(UWorld, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UWorld() = default;

	/** The world directly in the package, or null. */
	ENGINE_API static UWorld* FindWorldInPackage(UPackage* Package);

	/** A world is its own. */
	ENGINE_API virtual UWorld* GetWorld() const override;
};
