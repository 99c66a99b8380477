#include "Engine/UserDefinedEnum.h"
#include "Engine/UserDefinedStruct.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UUserDefinedStruct, UScriptStruct, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("EditorData"), &UUserDefinedStruct::EditorData);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UUserDefinedEnum, UEnum, {})
