/*
 * Gives concrete textures such as UTexture2D a shared abstract base that stores no data itself.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** An image asset materials sample. */
class UTexture : public UObject
{
	DECLARE_CLASS_INTRINSIC(UTexture, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UTexture() = default;
};
