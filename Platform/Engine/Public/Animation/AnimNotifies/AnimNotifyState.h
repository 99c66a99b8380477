#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** An event with a start and an end, active while the animation is between them. */
class ENGINE_API UAnimNotifyState : public UObject
{
	DECLARE_CLASS_INTRINSIC(UAnimNotifyState, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UAnimNotifyState() = default;

	/** The class name without "AnimNotifyState_". */
	virtual FString GetNotifyName() const;
};
