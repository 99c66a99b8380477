#include "Engine/UserDefinedEnum.h"
#include "Engine/UserDefinedStruct.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UUserDefinedStruct, UScriptStruct, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("EditorData"), &UUserDefinedStruct::EditorData);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Guid"), &UUserDefinedStruct::Guid);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UUserDefinedEnum, UEnum, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("DisplayNameMap"), &UUserDefinedEnum::DisplayNameMap);
})

void UUserDefinedStruct::PostLoad()
{
	UScriptStruct::PostLoad();
	// The members are rebuilt from the editor data when that is post-loaded; users of the structure need them now.
	if (EditorData)
	{
		EditorData->ConditionalPostLoad();
	}
}

FText UUserDefinedEnum::GetDisplayNameTextByIndex(int32 InIndex) const
{
	if (const FText* Shown = DisplayNameMap.Find(*GetNameStringByIndex(InIndex)))
	{
		return *Shown;
	}
	return UEnum::GetDisplayNameTextByIndex(InIndex);
}
