/*
 * Registers the post-process types with reflection, from the single weighted blendable up to the
 * components that carry the settings. The types nest: a component holds FPostProcessSettings,
 * which holds FWeightedBlendables, whose Array pairs each object with its weight. Each registered
 * property can be edited and is visible to Blueprints.
 */
#include "Engine/Scene.h"

#include "Components/PostProcessComponent.h"
#include "Components/SceneCaptureComponent.h"
#include "Components/SceneCaptureComponent2D.h"
#include "Engine/BlendableInterface.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// The AllowedClasses metadata on Object below names this class by its path as text, so renaming
// the class means changing that string too.
IMPLEMENT_CORE_INTRINSIC_CLASS(UBlendableInterface, UInterface, {})
IMPLEMENT_INTRINSIC_STRUCT(FWeightedBlendable, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("Weight"), &FWeightedBlendable::Weight, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("Object"), &FWeightedBlendable::Object, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("AllowedClasses"), TEXT("/Script/Engine.BlendableInterface"));
})
IMPLEMENT_INTRINSIC_STRUCT(FWeightedBlendables, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("Array"), &FWeightedBlendables::Array, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_INTRINSIC_STRUCT(FPostProcessSettings, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("WeightedBlendables"), &FPostProcessSettings::WeightedBlendables, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UPostProcessComponent, USceneComponent, {
	AddNativeProperty(Class, TEXT("Settings"), &UPostProcessComponent::Settings, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(USceneCaptureComponent, USceneComponent, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(USceneCaptureComponent2D, USceneCaptureComponent, {
	AddNativeProperty(Class, TEXT("PostProcessSettings"), &USceneCaptureComponent2D::PostProcessSettings, CPF_Edit | CPF_BlueprintVisible);
})
