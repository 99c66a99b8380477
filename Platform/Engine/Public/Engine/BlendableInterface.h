#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"

/** The class object of the blendable interface: what a post-process setting can blend in (materials implement it). */
class UBlendableInterface : public UInterface
{
	DECLARE_CLASS_INTRINSIC(UBlendableInterface, UInterface, CLASS_Abstract | CLASS_Interface | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UBlendableInterface() = default;
};

/** Implemented by objects that post-process settings can blend in by weight. */
class IBlendableInterface
{
public:
	using UClassType = UBlendableInterface;

	virtual ~IBlendableInterface() = default;
};
