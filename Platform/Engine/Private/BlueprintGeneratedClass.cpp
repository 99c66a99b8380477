/*
 * Builds reflected properties from editor pin types, and finds the class a blueprint currently
 * stands behind. CreatePropertyForPinType is the way in: it picks the container, makes the values
 * inside through CreateTerminalProperty and passes single delegates to CreateDelegateProperty.
 * Parts of a container are created without an owner and then attached to it. A pin type that has
 * no matching property gives null, which callers have to expect.
 */
#include "Engine/BlueprintGeneratedClass.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/Blueprint.h"
#include "Engine/MemberReference.h"
#include "UObject/Interface.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UBlueprintGeneratedClass, UClass, {})

UClass* UBlueprintGeneratedClass::GetAuthoritativeClass()
{
	// The blueprint's own GeneratedClass wins over this object, so a class the blueprint has since
	// replaced still leads to the current one. Without a blueprint, or while its GeneratedClass is
	// unset, the class answers with itself.
	const UBlueprint* GeneratingBlueprint = Cast<UBlueprint>(ClassGeneratedBy);
	return GeneratingBlueprint && GeneratingBlueprint->GeneratedClass ? GeneratingBlueprint->GeneratedClass.Get() : this;
}

namespace
{
	/** Pin categories by name: names compare as their texts do ignoring case, without spelling the category out. */
	struct FPinCategoryNames
	{
		FName Bool{TEXT("bool")};
		FName Byte{TEXT("byte")};
		FName Enum{TEXT("enum")};
		FName Int{TEXT("int")};
		FName Int64{TEXT("int64")};
		FName Real{TEXT("real")};
		FName Float{TEXT("float")};
		FName Double{TEXT("double")};
		FName Name{TEXT("name")};
		FName String{TEXT("string")};
		FName Text{TEXT("text")};
		FName Object{TEXT("object")};
		FName Interface{TEXT("interface")};
		FName Class{TEXT("class")};
		FName SoftObject{TEXT("softobject")};
		FName SoftClass{TEXT("softclass")};
		FName Struct{TEXT("struct")};
		FName Delegate{TEXT("delegate")};
		FName MulticastDelegate{TEXT("mcdelegate")};
	};

	// The names are built on the first call and shared from then on, so they don't depend on the
	// order of static initialisation.
	const FPinCategoryNames& PinCategories()
	{
		static const FPinCategoryNames Names;
		return Names;
	}

	/** The property of one value (no container) of a pin category; null for categories without one. */
	FProperty* CreateTerminalProperty(FFieldVariant Owner, FName Name, FName Category, FName SubCategory, UObject* SubCategoryObject, EPropertyFlags Flags)
	{
		const FPinCategoryNames& Is = PinCategories();
		if (Category == Is.Bool)
		{
			return new FBoolProperty(Owner, Name, RF_Public, 0, Flags);
		}
		if (Category == Is.Byte || Category == Is.Enum)
		{
			// Both categories share one property class; without an enum in SubCategoryObject the
			// cast gives null and the result is a plain byte.
			return new FByteProperty(Owner, Name, RF_Public, 0, Flags, Cast<UEnum>(SubCategoryObject));
		}
		if (Category == Is.Int)
		{
			return new FIntProperty(Owner, Name, RF_Public, 0, Flags);
		}
		if (Category == Is.Int64)
		{
			return new FInt64Property(Owner, Name, RF_Public, 0, Flags);
		}
		if (Category == Is.Real || Category == Is.Float || Category == Is.Double)
		{
			// The category "real" takes its width from the subcategory: "real" with "float" makes
			// a float property, "real" with "double" or with no subcategory makes a double.
			const bool bFloat = Category == Is.Float || SubCategory == Is.Float;
			// The casts give both branches one type, which the conditional operator needs.
			return bFloat ? static_cast<FProperty*>(new FFloatProperty(Owner, Name, RF_Public, 0, Flags))
						  : static_cast<FProperty*>(new FDoubleProperty(Owner, Name, RF_Public, 0, Flags));
		}
		if (Category == Is.Name)
		{
			return new FNameProperty(Owner, Name, RF_Public, 0, Flags);
		}
		if (Category == Is.String)
		{
			return new FStrProperty(Owner, Name, RF_Public, 0, Flags);
		}
		if (Category == Is.Text)
		{
			return new FTextProperty(Owner, Name, RF_Public, 0, Flags);
		}
		// Null when the pin names no class; the object and class branches below then fall back to
		// UObject, the interface branch to UInterface.
		UClass* Class = Cast<UClass>(SubCategoryObject);
		if (Category == Is.Object)
		{
			return new FObjectProperty(Owner, Name, RF_Public, 0, Flags, Class ? Class : UObject::StaticClass());
		}
		if (Category == Is.Interface)
		{
			return new FInterfaceProperty(Owner, Name, RF_Public, 0, Flags, Class ? Class : UInterface::StaticClass());
		}
		if (Category == Is.Class)
		{
			return new FClassProperty(Owner, Name, RF_Public, 0, Flags, Class ? Class : UObject::StaticClass());
		}
		if (Category == Is.SoftObject)
		{
			return new FSoftObjectProperty(Owner, Name, RF_Public, 0, Flags, Class ? Class : UObject::StaticClass());
		}
		if (Category == Is.SoftClass)
		{
			return new FSoftClassProperty(Owner, Name, RF_Public, 0, Flags, Class ? Class : UObject::StaticClass());
		}
		if (Category == Is.Struct)
		{
			// Unlike a class, a struct has no general base to fall back on: without it the size
			// and layout of the value are unknown, so the result is null.
			UScriptStruct* Struct = Cast<UScriptStruct>(SubCategoryObject);
			return Struct ? new FStructProperty(Owner, Name, RF_Public, 0, Flags, Struct) : nullptr;
		}
		// Delegate categories end here too, so an array, set or map of delegates yields no
		// property.
		return nullptr;
	}
}

FProperty* UBlueprintGeneratedClass::CreateDelegateProperty(FFieldVariant Owner, FName Name, const FEdGraphPinType& PinType, EPropertyFlags Flags)
{
	// A member reference without an owner names a signature of the class the property is made for.
	UObject* OwnerObject = Owner.IsUObject() ? Owner.ToUObject() : nullptr;
	// The scope is the owner itself when that is a class, or the class of the owning function for
	// a parameter or local. Any other owner leaves it null.
	UClass* SelfScope = Cast<UClass>(OwnerObject);
	if (const UFunction* OwnerFunction = Cast<UFunction>(OwnerObject))
	{
		SelfScope = OwnerFunction->GetOwnerClass();
	}
	UFunction* Signature = FMemberReference::ResolveSimpleMemberReference<UFunction>(PinType.PinSubCategoryMemberReference, SelfScope);
	if (PinType.PinCategory == PinCategories().Delegate)
	{
		return new FDelegateProperty(Owner, Name, RF_Public, 0, Flags, Signature);
	}
	// The caller lets in only the two delegate categories, so whatever isn't a single delegate is
	// multicast here.
	return new FMulticastInlineDelegateProperty(Owner, Name, RF_Public, 0, Flags, Signature);
}

// Flags go to the outermost property only; the values inside a container are made with CPF_None.
FProperty* UBlueprintGeneratedClass::CreatePropertyForPinType(FFieldVariant Owner, FName Name, const FEdGraphPinType& PinType, EPropertyFlags Flags)
{
	UObject* SubCategoryObject = PinType.PinSubCategoryObject.Get();
	switch (PinType.ContainerType)
	{
	case EPinContainerType::Array:
	{
		// The element is made before the array, so an unsupported type returns early with nothing
		// to clean up.
		FProperty* Inner = CreateTerminalProperty(nullptr, Name, PinType.PinCategory, PinType.PinSubCategory, SubCategoryObject, CPF_None);
		if (!Inner)
		{
			return nullptr;
		}
		FArrayProperty* Array = new FArrayProperty(Owner, Name, RF_Public, 0, Flags);
		// Attaching hands the element to the array, which owns it from here on.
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
		// For a map, the pin's own category describes the key and PinValueType describes the
		// value.
		const FEdGraphTerminalType& ValueType = PinType.PinValueType;
		// The suffix keeps the two inner names apart: a map named Scores gets the key Scores_Key
		// and the value Scores.
		FProperty* Key = CreateTerminalProperty(nullptr, FName(Name.ToString() + TEXT("_Key")), PinType.PinCategory, PinType.PinSubCategory, SubCategoryObject, CPF_None);
		FProperty* Value = Key ? CreateTerminalProperty(nullptr, Name, ValueType.TerminalCategory, ValueType.TerminalSubCategory,
									 ValueType.TerminalSubCategoryObject.Get(), CPF_None)
							   : nullptr;
		// One test covers both failures, because the value is tried only if the key exists. A key
		// without a value has no owner yet and must be deleted here; deleting null does nothing.
		if (!Value)
		{
			delete Key;
			return nullptr;
		}
		FMapProperty* Map = new FMapProperty(Owner, Name, RF_Public, 0, Flags, nullptr);
		// The key has to be added first, since the map tells its two parts apart by the order they
		// arrive in.
		Map->AddCppProperty(Key);
		Map->AddCppProperty(Value);
		return Map;
	}
	default:
		// Delegates are caught before the terminal path because their signature comes from the
		// member reference in PinType, which CreateTerminalProperty doesn't receive.
		if (PinType.PinCategory == PinCategories().Delegate || PinType.PinCategory == PinCategories().MulticastDelegate)
		{
			return CreateDelegateProperty(Owner, Name, PinType, Flags);
		}
		return CreateTerminalProperty(Owner, Name, PinType.PinCategory, PinType.PinSubCategory, SubCategoryObject, Flags);
	}
}
