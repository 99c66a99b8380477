/*
 * Answers what a field can tell from its owner and its metadata: the structure, class or package
 * it belongs to, its path, and the texts shown for it. The owner lookups start from the object
 * GetOwnerUObject returns and give null when there is none, or when it is not of the kind asked
 * for. The texts fall back in steps: short tooltip, tooltip, display name, then a name derived
 * from the field's own.
 */
#include "CoreUObjectPrivate.h"
#include "UObject/Field.h"

FFieldClass::FFieldClass(const TCHAR* InName, uint64 InCastFlags, FFieldClass* InSuperClass) : Name(InName), CastFlags(InCastFlags), SuperClass(InSuperClass)
{
}

FField::FField(FFieldVariant InOwner, const FName& InName, EObjectFlags InFlags) : Owner(InOwner), NamePrivate(InName), FlagsPrivate(InFlags)
{
}

UStruct* FField::GetOwnerStruct() const
{
	UObject* Object = GetOwnerUObject();
	return Object && Object->IsA(UStruct::StaticClass()) ? static_cast<UStruct*>(Object) : nullptr;
}

UClass* FField::GetOwnerClass() const
{
	UObject* Object = GetOwnerUObject();
	return Object && Object->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Object) : nullptr;
}

UPackage* FField::GetOutermost() const
{
	UObject* Object = GetOwnerUObject();
	return Object ? Object->GetOutermost() : nullptr;
}

FString FField::GetPathName() const
{
	// The path is built recursively through owning fields up to an object, so a field Tags of
	// /Script/Engine.Actor gives "/Script/Engine.Actor:Tags".
	const FString OwnerPath = Owner.IsUObject() ? Owner.ToUObject()->GetPathName() : (Owner.IsValid() ? Owner.ToField()->GetPathName() : FString());
	return OwnerPath.IsEmpty() ? GetName() : OwnerPath + TEXT(":") + GetName();
}

FString FField::GetFullName() const
{
	return GetClass()->GetName() + TEXT(" ") + GetPathName();
}

const FString& FField::GetMetaData(const TCHAR* Key) const
{
	return GetMetaData(FName(Key, FNAME_Find));
}

const FString& FField::GetMetaData(const FName& Key) const
{
	// Static because the result is a reference: it must outlive the call.
	static const FString Empty;
	const FString* Found = FindMetaData(Key);
	return Found ? *Found : Empty;
}

FText FField::GetDisplayNameText() const
{
	if (const FString* DisplayName = FindMetaData(TEXT("DisplayName")))
	{
		return FText::FromString(*DisplayName);
	}
	return FText::FromString(FName::NameToDisplayString(GetName(), GetClass()->GetFName() == FName(TEXT("BoolProperty"))));
}

FText FField::GetToolTipText(bool bShortTooltip) const
{
	const FString* ToolTip = bShortTooltip ? FindMetaData(TEXT("ShortToolTip")) : nullptr;
	if (!ToolTip)
	{
		ToolTip = FindMetaData(TEXT("ToolTip"));
	}
	return ToolTip ? FText::FromString(*ToolTip) : GetDisplayNameText();
}

