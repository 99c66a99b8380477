/*
 * Declares the native class for animation Blueprints, which adds no data or behaviour of its own
 * to its base.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/BlueprintGeneratedClass.h"

/** The class an animation Blueprint generates. */
class UAnimBlueprintGeneratedClass : public UBlueprintGeneratedClass
{
	DECLARE_CLASS_INTRINSIC(UAnimBlueprintGeneratedClass, UBlueprintGeneratedClass, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimBlueprintGeneratedClass() = default;
};
