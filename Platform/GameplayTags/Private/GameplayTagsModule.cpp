#include "GameplayTagContainer.h"
#include "Modules/ModuleManager.h"
#include "UObject/Class.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// The tag library has no C++ here: it comes from the engine catalogue's "/Script/GameplayTags" section, built once
// this module has registered its package.
IMPLEMENT_INTRINSIC_STRUCT(FGameplayTag, TEXT("/Script/GameplayTags"), {
	AddNativeProperty(Struct, TEXT("TagName"), &FGameplayTag::TagName, CPF_Edit);
})

IMPLEMENT_MODULE(FDefaultModuleImpl, GameplayTags)
