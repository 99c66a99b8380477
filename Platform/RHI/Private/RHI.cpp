#include "RHI.h"
#include "Modules/ModuleManager.h"

ERHIFeatureLevel::Type GMaxRHIFeatureLevel = ERHIFeatureLevel::SM5;

IMPLEMENT_MODULE(FDefaultModuleImpl, RHI)
