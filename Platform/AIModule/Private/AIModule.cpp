#include "AITypes.h"
#include "Modules/ModuleManager.h"
#include "UObject/Class.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// The controller, behavior tree, blackboard and task base classes have no C++ here (the behavior tree node's base
// aside): they come from the engine catalogue's "/Script/AIModule" section, built once this module has registered its
// package.
IMPLEMENT_INTRINSIC_STRUCT(FAIRequestID, TEXT("/Script/AIModule"), {
	AddNativeProperty(Struct, TEXT("RequestID"), &FAIRequestID::RequestID, CPF_None);
})

IMPLEMENT_MODULE(FDefaultModuleImpl, AIModule)
