#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** The running game, from its start to its end across levels; Blueprints of it keep what outlives a level. */
class UGameInstance : public UObject
{
	DECLARE_CLASS_INTRINSIC(UGameInstance, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UGameInstance() = default;

	/** The world the game plays in; none while no game runs. */
	ENGINE_API virtual class UWorld* GetWorld() const final;
};
