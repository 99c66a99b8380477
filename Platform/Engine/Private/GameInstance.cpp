#include "Engine/GameInstance.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UGameInstance, UObject, {})

UWorld* UGameInstance::GetWorld() const
{
	// The world comes with the game's world context, which only a running game has (and the stand-in runs none).
	return nullptr;
}
