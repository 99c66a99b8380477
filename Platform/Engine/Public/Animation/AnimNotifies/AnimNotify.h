#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** An event fired once when an animation passes its time; Blueprint notify classes derive from it. */
class ENGINE_API UAnimNotify : public UObject
{
	DECLARE_CLASS_INTRINSIC(UAnimNotify, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UAnimNotify() = default;

	/** The class name without "AnimNotify_" (the engine's editor name of a notify). */
	virtual FString GetNotifyName() const;
};
