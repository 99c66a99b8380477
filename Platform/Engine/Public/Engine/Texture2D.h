#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"

/** A two-dimensional texture. */
class ENGINE_API UTexture2D : public UTexture
{
	DECLARE_CLASS_INTRINSIC(UTexture2D, UTexture, CLASS_Native, TEXT("/Script/Engine"))

public:
	UTexture2D() = default;
};
