/*
 * Numbers the conditions that decide when a replicated property is sent, and declares the lookup
 * of the enum's reflection object.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** When a replicated property is sent. */
enum ELifetimeCondition : int
{
	COND_None = 0,
	COND_InitialOnly = 1,
	COND_OwnerOnly = 2,
	COND_SkipOwner = 3,
	COND_SimulatedOnly = 4,
	COND_AutonomousOnly = 5,
	COND_SimulatedOrPhysics = 6,
	COND_InitialOrOwner = 7,
	COND_Custom = 8,
	COND_ReplayOrOwner = 9,
	COND_ReplayOnly = 10,
	COND_SimulatedOnlyNoReplay = 11,
	COND_SimulatedOrPhysicsNoReplay = 12,
	COND_SkipReplay = 13,
	COND_Dynamic = 14,
	COND_Never = 15,
	COND_NetGroup = 16,
	/* Set by hand to one past the last condition (16), so it must rise when one is appended. */
	COND_Max = 17,
};

template <>
COREUOBJECT_API UEnum* StaticEnum<ELifetimeCondition>();
