#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

/** An actor a player or an AI can control. */
class APawn : public AActor
{
	DECLARE_CLASS_INTRINSIC(APawn, AActor, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API APawn() = default;
};
