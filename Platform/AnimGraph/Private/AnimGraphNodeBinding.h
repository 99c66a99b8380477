#pragma once

#include "CoreMinimal.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/Object.h"

/**
 * What an anim graph node binds its pins to (property access and the like), kept as the node's sub-object. The
 * editor gives every node it places one; nothing here binds pins, so a binding carries no bindings of its own.
 */
class UAnimGraphNodeBinding : public UObject
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNodeBinding, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNodeBinding() = default;
};

/** The binding an Animation Blueprint gives its nodes by default. */
class UAnimGraphNodeBinding_Base : public UAnimGraphNodeBinding
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNodeBinding_Base, UAnimGraphNodeBinding, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNodeBinding_Base() = default;
};
