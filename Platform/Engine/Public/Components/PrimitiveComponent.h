#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "PhysicsEngine/BodyInstance.h"

class UMaterialInterface;

/** A scene component that renders or collides; collision and materials live here. */
class UPrimitiveComponent : public USceneComponent
{
	DECLARE_CLASS_INTRINSIC(UPrimitiveComponent, USceneComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UPrimitiveComponent() = default;

	/** The collision settings; change them through the setters below. */
	FBodyInstance BodyInstance;

	/** Takes the named collision profile's settings; without a world there are no overlaps to update. */
	ENGINE_API virtual void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
	ENGINE_API FName GetCollisionProfileName() const { return BodyInstance.GetCollisionProfileName(); }
	ENGINE_API virtual void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	ENGINE_API ECollisionEnabled::Type GetCollisionEnabled() const { return BodyInstance.GetCollisionEnabled(); }
	ENGINE_API virtual void SetCollisionObjectType(ECollisionChannel Channel);
	ENGINE_API ECollisionChannel GetCollisionObjectType() const { return BodyInstance.GetObjectType(); }
	ENGINE_API virtual void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	ENGINE_API ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const { return BodyInstance.GetResponseToChannel(Channel); }

	/** Puts a material into a slot; a primitive without material slots ignores it. */
	ENGINE_API virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
	ENGINE_API virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
};
