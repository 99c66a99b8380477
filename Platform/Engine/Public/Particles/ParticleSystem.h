#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** The base of the effect assets (Cascade particle systems and Niagara systems). */
class UFXSystemAsset : public UObject
{
	DECLARE_CLASS_INTRINSIC(UFXSystemAsset, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UFXSystemAsset() = default;
};
