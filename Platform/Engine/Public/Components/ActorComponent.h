#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class AActor;

/** A component of an actor; Blueprint construction scripts hold component templates of these classes. */
class ENGINE_API UActorComponent : public UObject
{
	DECLARE_CLASS_INTRINSIC(UActorComponent, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UActorComponent() = default;

	/** The actor that holds the component (its outer), when it is one. */
	AActor* GetOwner() const;
};
