/*
 * Numbers the material domains and declares the lookup of their reflected enum.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

enum EMaterialDomain : int
{
	MD_Surface,
	MD_DeferredDecal,
	MD_LightFunction,
	MD_Volume,
	MD_PostProcess,
	MD_UI,
	MD_RuntimeVirtualTexture,
	/* Equals 7, the count of domains above, while values stay implicit and new ones precede it. */
	MD_MAX,
};

template <>
ENGINE_API UEnum* StaticEnum<EMaterialDomain>();
