#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** An event fired once when an animation passes its time; Blueprint notify classes derive from it. */
class UAnimNotify : public UObject
{
	DECLARE_CLASS_INTRINSIC(UAnimNotify, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimNotify() = default;

	/** The class name without "AnimNotify_" (the engine's editor name of a notify). */
	ENGINE_API virtual FString GetNotifyName() const;
	/** The world of the mesh the notify fires for, while it fires. */
	ENGINE_API virtual class UWorld* GetWorld() const override;
};
