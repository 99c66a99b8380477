// Copyright Orlix. A pickup the demo's hero collects; read by the source tools, not compiled here.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "DemoPickup.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnPickupCollected, ADemoPickup*, Pickup, AActor*, Collector);

/** How a pickup changes the one who collects it. */
UENUM(BlueprintType)
enum class EDemoPickupKind : uint8
{
	Health,
	Ammo,
	Key
};

/** A pickup that hands its amount to the first actor touching it, then hides until it respawns. */
UCLASS(Blueprintable)
class DEMOPROJECT_API ADemoPickup : public AActor
{
	GENERATED_BODY()

public:
	ADemoPickup();

	/** What the pickup gives. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Pickup")
	EDemoPickupKind Kind = EDemoPickupKind::Health;

	/** How much it gives. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Pickup", meta = (ClampMin = "0"))
	int32 Amount = 25;

	/** Seconds until it shows again; 0 never. */
	UPROPERTY(EditAnywhere, Category = "Pickup")
	float RespawnSeconds = 10.f;

	/** Broadcast when an actor collects the pickup. */
	UPROPERTY(BlueprintAssignable, Category = "Pickup")
	FOnPickupCollected OnCollected;

	/** Gives the amount to Collector; false when the pickup is hidden. */
	UFUNCTION(BlueprintCallable, Category = "Pickup")
	bool Collect(AActor* Collector);

	UFUNCTION(BlueprintPure, Category = "Pickup")
	bool IsAvailable() const { return !bCollected; }

private:
	void Respawn();

	bool bCollected = false;
	FTimerHandle RespawnTimer;
};
