#pragma once

#include "CoreMinimal.h"
#include "Particles/ParticleSystem.h"

/** A Niagara effect asset. The stand-in keeps only the class, so that such assets are found, loaded and saved. */
class UNiagaraSystem : public UFXSystemAsset
{
	DECLARE_CLASS_INTRINSIC(UNiagaraSystem, UFXSystemAsset, CLASS_Native, TEXT("/Script/Niagara"), NIAGARA_API)

public:
	NIAGARA_API UNiagaraSystem() = default;
};
