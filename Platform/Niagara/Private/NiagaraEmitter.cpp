#include "NiagaraEmitter.h"

#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UNiagaraEmitter, UObject, {})
