#include "NiagaraSystem.h"

#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UNiagaraSystem, UFXSystemAsset, {})
