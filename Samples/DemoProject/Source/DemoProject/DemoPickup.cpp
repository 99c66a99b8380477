// Copyright Orlix.
#include "DemoPickup.h"
#include "TimerManager.h"

ADemoPickup::ADemoPickup()
{
	PrimaryActorTick.bCanEverTick = false;
}

bool ADemoPickup::Collect(AActor* Collector)
{
	if (bCollected || !Collector)
	{
		return false;
	}
	// Set before the broadcast, so a handler that calls Collect again on this pickup gets false.
	bCollected = true;
	SetActorHiddenInGame(true);
	OnCollected.Broadcast(this, Collector);
	// Zero or a negative value starts no timer, and the pickup stays collected.
	if (RespawnSeconds > 0.f)
	{
		GetWorldTimerManager().SetTimer(RespawnTimer, this, &ADemoPickup::Respawn, RespawnSeconds);
	}
	return true;
}

void ADemoPickup::Respawn()
{
	bCollected = false;
	SetActorHiddenInGame(false);
}
