#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

/** The responses of a body to every channel. */
struct ENGINE_API FCollisionResponse
{
	static UScriptStruct* StaticStruct();

	FCollisionResponse() = default;

	/** Sets one channel; returns whether its response changed. */
	bool SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse) { return ResponseToChannels.SetResponse(Channel, NewResponse); }
	void SetAllChannels(ECollisionResponse NewResponse) { ResponseToChannels.SetAllChannels(NewResponse); }
	ECollisionResponse GetResponse(ECollisionChannel Channel) const { return ResponseToChannels.GetResponse(Channel); }
	const FCollisionResponseContainer& GetResponseContainer() const { return ResponseToChannels; }
	void SetCollisionResponseContainer(const FCollisionResponseContainer& InResponseToChannels) { ResponseToChannels = InResponseToChannels; }

	bool operator==(const FCollisionResponse& Other) const { return ResponseToChannels == Other.ResponseToChannels; }

	FCollisionResponseContainer ResponseToChannels;
};

/**
 * The collision and physics settings of a primitive component. A named collision profile fills the enabled
 * state, the object type and the responses; changing any of those afterwards turns the profile name into
 * "Custom", as the editor shows it.
 */
struct ENGINE_API FBodyInstance
{
	static UScriptStruct* StaticStruct();

	FBodyInstance();

	FName GetCollisionProfileName() const { return CollisionProfileName; }
	/** Takes the profile's settings; an unknown profile name leaves the settings and becomes "Custom". */
	void SetCollisionProfileName(FName InCollisionProfileName);
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	ECollisionChannel GetObjectType() const { return ObjectType; }
	void SetObjectType(ECollisionChannel Channel);
	ECollisionResponse GetResponseToChannel(ECollisionChannel Channel) const { return CollisionResponses.GetResponse(Channel); }
	void SetResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	const FCollisionResponseContainer& GetResponseToChannels() const { return CollisionResponses.GetResponseContainer(); }
	void SetResponseToChannels(const FCollisionResponseContainer& NewResponses) { CollisionResponses.SetCollisionResponseContainer(NewResponses); }

	bool operator==(const FBodyInstance& Other) const
	{
		return ObjectType == Other.ObjectType && CollisionEnabled == Other.CollisionEnabled && CollisionProfileName == Other.CollisionProfileName
			&& CollisionResponses == Other.CollisionResponses;
	}

	TEnumAsByte<ECollisionChannel> ObjectType = ECC_WorldStatic;
	TEnumAsByte<ECollisionEnabled::Type> CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	FName CollisionProfileName;
	FCollisionResponse CollisionResponses;

private:
	void InvalidateCollisionProfileName();
};
