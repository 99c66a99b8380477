#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

/** The responses of a body to every channel. */
struct FCollisionResponse
{
	ENGINE_API static UScriptStruct* StaticStruct();

	ENGINE_API FCollisionResponse() = default;

	/** Sets one channel; returns whether its response changed. */
	ENGINE_API bool SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse) { return ResponseToChannels.SetResponse(Channel, NewResponse); }
	ENGINE_API void SetAllChannels(ECollisionResponse NewResponse) { ResponseToChannels.SetAllChannels(NewResponse); }
	ECollisionResponse GetResponse(ECollisionChannel Channel) const { return ResponseToChannels.GetResponse(Channel); }
	const FCollisionResponseContainer& GetResponseContainer() const { return ResponseToChannels; }
	ENGINE_API void SetCollisionResponseContainer(const FCollisionResponseContainer& InResponseToChannels) { ResponseToChannels = InResponseToChannels; }

	ENGINE_API bool operator==(const FCollisionResponse& Other) const { return ResponseToChannels == Other.ResponseToChannels; }

private:
	FCollisionResponseContainer ResponseToChannels;
};

/**
 * The collision and physics settings of a primitive component. A named collision profile fills the enabled
 * state, the object type and the responses; changing any of those afterwards turns the profile name into
 * "Custom", as the editor shows it.
 */
struct FBodyInstance
{
	ENGINE_API static UScriptStruct* StaticStruct();

	ENGINE_API FBodyInstance();

	ENGINE_API FName GetCollisionProfileName() const { return CollisionProfileName; }
	/** Takes the profile's settings; an unknown profile name leaves the settings and becomes "Custom". */
	ENGINE_API void SetCollisionProfileName(FName InCollisionProfileName);
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	ENGINE_API void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	ECollisionChannel GetObjectType() const { return ObjectType; }
	ENGINE_API void SetObjectType(ECollisionChannel Channel);
	ECollisionResponse GetResponseToChannel(ECollisionChannel Channel) const { return CollisionResponses.GetResponse(Channel); }
	ENGINE_API void SetResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	const FCollisionResponseContainer& GetResponseToChannels() const { return CollisionResponses.GetResponseContainer(); }
	ENGINE_API void SetResponseToChannels(const FCollisionResponseContainer& NewResponses) { CollisionResponses.SetCollisionResponseContainer(NewResponses); }

	bool operator==(const FBodyInstance& Other) const
	{
		return ObjectType == Other.ObjectType && CollisionEnabled == Other.CollisionEnabled && CollisionProfileName == Other.CollisionProfileName
			&& CollisionResponses == Other.CollisionResponses;
	}

private:
	/** A profile's settings are read into the body as they are, without turning its profile name into "Custom". */
	friend class UCollisionProfile;

	TEnumAsByte<ECollisionChannel> ObjectType = ECC_WorldStatic;
	TEnumAsByte<ECollisionEnabled::Type> CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	FName CollisionProfileName;
	FCollisionResponse CollisionResponses;

	ENGINE_API void InvalidateCollisionProfileName();
};
