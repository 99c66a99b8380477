#include "RHI.h"
#include "Modules/ModuleManager.h"

ERHIFeatureLevel::Type GMaxRHIFeatureLevel = ERHIFeatureLevel::SM5;
EShaderPlatform GMaxRHIShaderPlatform = SP_METAL_SM5;

IMPLEMENT_MODULE(FDefaultModuleImpl, RHI)
