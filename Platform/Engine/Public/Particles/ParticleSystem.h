#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** The base of the effect assets (Cascade particle systems and Niagara systems). */
class ENGINE_API UFXSystemAsset : public UObject
{
	DECLARE_CLASS_INTRINSIC(UFXSystemAsset, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UFXSystemAsset() = default;
};
