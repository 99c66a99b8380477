#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** An event with a start and an end, active while the animation is between them. */
class UAnimNotifyState : public UObject
{
	DECLARE_CLASS_INTRINSIC(UAnimNotifyState, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimNotifyState() = default;

	/** The class name without "AnimNotifyState_". */
	ENGINE_API virtual FString GetNotifyName() const;
};
