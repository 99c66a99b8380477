#include "Engine/BlueprintGeneratedClass.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/MemberReference.h"
#include "UObject/Interface.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UBlueprintGeneratedClass, UClass, {})

namespace
{
	/** The property of one value (no container) of a pin category; null for categories without one. */
	FProperty* CreateTerminalProperty(FFieldVariant Owner, FName Name, FName Category, FName SubCategory, UObject* SubCategoryObject, EPropertyFlags Flags)
	{
		const FString CategoryText = Category.ToString();
		auto Is = [&CategoryText](const TCHAR* Word) { return CategoryText.Equals(Word, ESearchCase::IgnoreCase); };
		if (Is(TEXT("bool")))
		{
			return new FBoolProperty(Owner, Name, RF_Public, 0, Flags);
		}
		if (Is(TEXT("byte")) || Is(TEXT("enum")))
		{
			return new FByteProperty(Owner, Name, RF_Public, 0, Flags, Cast<UEnum>(SubCategoryObject));
		}
		if (Is(TEXT("int")))
		{
			return new FIntProperty(Owner, Name, RF_Public, 0, Flags);
		}
		if (Is(TEXT("int64")))
		{
			return new FInt64Property(Owner, Name, RF_Public, 0, Flags);
		}
		if (Is(TEXT("real")) || Is(TEXT("float")) || Is(TEXT("double")))
		{
			const bool bFloat = Is(TEXT("float")) || SubCategory == FName(TEXT("float"));
			return bFloat ? static_cast<FProperty*>(new FFloatProperty(Owner, Name, RF_Public, 0, Flags))
						  : static_cast<FProperty*>(new FDoubleProperty(Owner, Name, RF_Public, 0, Flags));
		}
		if (Is(TEXT("name")))
		{
			return new FNameProperty(Owner, Name, RF_Public, 0, Flags);
		}
		if (Is(TEXT("string")))
		{
			return new FStrProperty(Owner, Name, RF_Public, 0, Flags);
		}
		if (Is(TEXT("text")))
		{
			return new FTextProperty(Owner, Name, RF_Public, 0, Flags);
		}
		UClass* Class = Cast<UClass>(SubCategoryObject);
		if (Is(TEXT("object")))
		{
			return new FObjectProperty(Owner, Name, RF_Public, 0, Flags, Class ? Class : UObject::StaticClass());
		}
		if (Is(TEXT("interface")))
		{
			return new FInterfaceProperty(Owner, Name, RF_Public, 0, Flags, Class ? Class : UInterface::StaticClass());
		}
		if (Is(TEXT("class")))
		{
			return new FClassProperty(Owner, Name, RF_Public, 0, Flags, Class ? Class : UObject::StaticClass());
		}
		if (Is(TEXT("softobject")))
		{
			return new FSoftObjectProperty(Owner, Name, RF_Public, 0, Flags, Class ? Class : UObject::StaticClass());
		}
		if (Is(TEXT("softclass")))
		{
			return new FSoftClassProperty(Owner, Name, RF_Public, 0, Flags, Class ? Class : UObject::StaticClass());
		}
		if (Is(TEXT("struct")))
		{
			UScriptStruct* Struct = Cast<UScriptStruct>(SubCategoryObject);
			return Struct ? new FStructProperty(Owner, Name, RF_Public, 0, Flags, Struct) : nullptr;
		}
		return nullptr;
	}
}

FProperty* UBlueprintGeneratedClass::CreateDelegateProperty(FFieldVariant Owner, FName Name, const FEdGraphPinType& PinType, EPropertyFlags Flags)
{
	// A member reference without an owner names a signature of the class the property is made for.
	UObject* OwnerObject = Owner.IsUObject() ? Owner.ToUObject() : nullptr;
	UClass* SelfScope = Cast<UClass>(OwnerObject);
	if (const UFunction* OwnerFunction = Cast<UFunction>(OwnerObject))
	{
		SelfScope = OwnerFunction->GetOwnerClass();
	}
	UFunction* Signature = FMemberReference::ResolveSimpleMemberReference<UFunction>(PinType.PinSubCategoryMemberReference, SelfScope);
	if (PinType.PinCategory == FName(TEXT("delegate")))
	{
		return new FDelegateProperty(Owner, Name, RF_Public, 0, Flags, Signature);
	}
	return new FMulticastInlineDelegateProperty(Owner, Name, RF_Public, 0, Flags, Signature);
}

FProperty* UBlueprintGeneratedClass::CreatePropertyForPinType(FFieldVariant Owner, FName Name, const FEdGraphPinType& PinType, EPropertyFlags Flags)
{
	UObject* SubCategoryObject = PinType.PinSubCategoryObject.Get();
	switch (PinType.ContainerType)
	{
	case EPinContainerType::Array:
	{
		FProperty* Inner = CreateTerminalProperty(nullptr, Name, PinType.PinCategory, PinType.PinSubCategory, SubCategoryObject, CPF_None);
		if (!Inner)
		{
			return nullptr;
		}
		FArrayProperty* Array = new FArrayProperty(Owner, Name, RF_Public, 0, Flags);
		Array->AddCppProperty(Inner);
		return Array;
	}
	case EPinContainerType::Set:
	{
		FProperty* Element = CreateTerminalProperty(nullptr, Name, PinType.PinCategory, PinType.PinSubCategory, SubCategoryObject, CPF_None);
		if (!Element)
		{
			return nullptr;
		}
		FSetProperty* Set = new FSetProperty(Owner, Name, RF_Public, 0, Flags, nullptr);
		Set->AddCppProperty(Element);
		return Set;
	}
	case EPinContainerType::Map:
	{
		const FEdGraphTerminalType& ValueType = PinType.PinValueType;
		FProperty* Key = CreateTerminalProperty(nullptr, FName(Name.ToString() + TEXT("_Key")), PinType.PinCategory, PinType.PinSubCategory, SubCategoryObject, CPF_None);
		FProperty* Value = Key ? CreateTerminalProperty(nullptr, Name, ValueType.TerminalCategory, ValueType.TerminalSubCategory,
									 ValueType.TerminalSubCategoryObject.Get(), CPF_None)
							   : nullptr;
		if (!Value)
		{
			delete Key;
			return nullptr;
		}
		FMapProperty* Map = new FMapProperty(Owner, Name, RF_Public, 0, Flags, nullptr);
		Map->AddCppProperty(Key);
		Map->AddCppProperty(Value);
		return Map;
	}
	default:
		if (PinType.PinCategory == FName(TEXT("delegate")) || PinType.PinCategory == FName(TEXT("mcdelegate")))
		{
			return CreateDelegateProperty(Owner, Name, PinType, Flags);
		}
		return CreateTerminalProperty(Owner, Name, PinType.PinCategory, PinType.PinSubCategory, SubCategoryObject, Flags);
	}
}
