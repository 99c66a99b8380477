/*
 * Registers the AnimationCore module and gives FAxis its reflected struct, with both of its
 * members exposed as editable properties.
 */
#include "CommonAnimTypes.h"
#include "Modules/ModuleManager.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_MODULE(FDefaultModuleImpl, AnimationCore)

IMPLEMENT_INTRINSIC_STRUCT(FAxis, TEXT("/Script/AnimationCore"), {
	AddNativeProperty(Struct, TEXT("Axis"), &FAxis::Axis, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bInLocalSpace"), &FAxis::bInLocalSpace, CPF_Edit);
})
