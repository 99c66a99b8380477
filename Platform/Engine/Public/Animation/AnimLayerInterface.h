#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"

/** The class object of animation layer interfaces: Blueprint interfaces whose functions are anim layers. */
class UAnimLayerInterface : public UInterface
{
	DECLARE_CLASS_INTRINSIC(UAnimLayerInterface, UInterface, CLASS_Abstract | CLASS_Interface | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimLayerInterface() = default;
};

/** Implemented by Animation Blueprints that provide the layers of an animation layer interface. */
class IAnimLayerInterface
{
public:
	using UClassType = UAnimLayerInterface;

	virtual ~IAnimLayerInterface() = default;
};
