/*
 * Defines GEngine, null at the start, and registers the Engine module.
 */
#include "Engine/Engine.h"
#include "Modules/ModuleManager.h"
#include "UObject/Class.h"

UEngine* GEngine = nullptr;

IMPLEMENT_CORE_INTRINSIC_CLASS(UEngine, UObject, {})

IMPLEMENT_MODULE(FDefaultModuleImpl, Engine)
