#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

/** An actor a player or an AI can control. */
class ENGINE_API APawn : public AActor
{
	DECLARE_CLASS_INTRINSIC(APawn, AActor, CLASS_Native, TEXT("/Script/Engine"))

public:
	APawn() = default;
};
