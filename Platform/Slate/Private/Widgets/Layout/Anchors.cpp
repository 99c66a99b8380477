/*
 * Describes FAnchors to the reflection system under /Script/Slate, with Minimum and Maximum as
 * editable properties.
 */
#include "Widgets/Layout/Anchors.h"
#include "UObject/Class.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FAnchors, TEXT("/Script/Slate"), {
	AddNativeProperty(Struct, TEXT("Minimum"), &FAnchors::Minimum, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Maximum"), &FAnchors::Maximum, CPF_Edit);
})
