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

void UUserDefinedEnum::PostLoad()
{
	UEnum::PostLoad();
	TMap<FName, FText> Rekeyed;
	for (const TPair<FName, FText>& Entry : DisplayNameMap)
	{
		FString ShortName = Entry.Key.ToString();
		const int32 Separator = ShortName.Find(TEXT("::"), ESearchCase::CaseSensitive);
		ShortName = Separator == INDEX_NONE ? ShortName : ShortName.RightChop(Separator + 2);
		const int32 Index = GetIndexByName(FName(*ShortName));
		Rekeyed.Add(Index == INDEX_NONE ? Entry.Key : GetNameByIndex(Index), Entry.Value);
	}
	DisplayNameMap = MoveTemp(Rekeyed);
}
