#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "UObject/Object.h"

struct FBodyInstance;

/** One named collision preset: the settings a body takes when it uses the profile. */
struct FCollisionResponseTemplate
{
	FName Name;
	TEnumAsByte<ECollisionEnabled::Type> CollisionEnabled = ECollisionEnabled::NoCollision;
	TEnumAsByte<ECollisionChannel> ObjectType = ECC_WorldStatic;
	FName ObjectTypeName;
	/** The channels whose response differs from the channel's default response. */
	TArray<FResponseChannel> CustomResponses;
	FString HelpMessage;
	bool bCanModify = false;
	/** The full responses: every channel's default with CustomResponses applied. */
	FCollisionResponseContainer ResponseToChannels;
};

/**
 * The collision profiles of the project: the engine's default presets (NoCollision, BlockAll, OverlapAll,
 * BlockAllDynamic, OverlapAllDynamic, IgnoreOnlyPawn, OverlapOnlyPawn, Pawn, Spectator, CharacterMesh,
 * PhysicsActor, Destructible, InvisibleWall, InvisibleWallDynamic, Trigger, Ragdoll, Vehicle, UI), as the
 * engine's base configuration declares them.
 */
class UCollisionProfile : public UObject
{
	DECLARE_CLASS_INTRINSIC(UCollisionProfile, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UCollisionProfile() = default;

	ENGINE_API static UCollisionProfile* Get();

	/** Copies the profile of that name into OutTemplate; false when there is none. */
	ENGINE_API bool GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const;
	/** Gives BodyInstance the profile's enabled state, object type and responses; false when there is no such profile. */
	bool ReadConfig(FName ProfileName, FBodyInstance& BodyInstance) const;

	ENGINE_API static const FName CustomCollisionProfileName;
	ENGINE_API static const FName PhysicsActor_ProfileName;
	ENGINE_API static const FName BlockAllDynamic_ProfileName;
	ENGINE_API static const FName Pawn_ProfileName;
};
