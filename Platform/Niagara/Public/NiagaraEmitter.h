#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** A Niagara emitter asset, which systems use. The stand-in keeps only the class. */
class UNiagaraEmitter : public UObject
{
	DECLARE_CLASS_INTRINSIC(UNiagaraEmitter, UObject, CLASS_Native, TEXT("/Script/Niagara"), NIAGARA_API)

public:
	UNiagaraEmitter() = default;
};
